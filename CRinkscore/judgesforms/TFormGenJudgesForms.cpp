/*
 * Dialog that lists the judges' forms for a competition and starts making the chosen one.
 * setCompetition has to come first: it builds m_forms, and row i of the list box stands for form
 * i. OK, or a double click on a selected row, writes the order file into the championship's home
 * folder. It then checks that the sheet launcher next to the main program can be run and starts
 * it. Every path past the guards closes the dialog with accept, including the failures that have
 * been reported.
 */
#include "CRinkscore/judgesforms/TFormGenJudgesForms.h"

#include "CRinkscore/forms/roltextedge.h"
#include "launcher/rolsheetgenexec.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/rolplatform.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <unistd.h>

// Without an explicit championship, the dialog works on the _Championship singleton.
TFormGenJudgesForms::TFormGenJudgesForms(QWidget *parent)
    : TFormGenJudgesForms(_Championship::instance(), parent)
{
}

TFormGenJudgesForms::TFormGenJudgesForms(_Championship &championship, QWidget *parent)
    : QDialog(parent)
    , m_championship(championship)
{
    setObjectName("TFormGenJudgesForms");
    setWindowTitle(QStringLiteral("Create Judges Forms"));

    LabelHeading = new QLabel(QStringLiteral("Select form to print"), this);
    LabelHeading->setObjectName("LabelHeading");
    QFont heading = LabelHeading->font();
    heading.setBold(true);
    LabelHeading->setFont(heading);
    ListBoxForms = new QListWidget(this);
    ListBoxForms->setObjectName("ListBoxForms");
    ListBoxForms->setMinimumSize(420, 300);
    LabelHeading->setBuddy(ListBoxForms);
    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName("BitBtnOk");
    BitBtnOk->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName("BitBtnCancel");
    BitBtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BitBtnHelp->setObjectName("BitBtnHelp");
    // Help is shown but disabled and has no slot connected.
    BitBtnHelp->setEnabled(false);

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtnOk);
    pButtons->addWidget(BitBtnCancel);
    pButtons->addWidget(BitBtnHelp);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(LabelHeading);
    pLayout->addWidget(ListBoxForms, 1);
    pLayout->addLayout(pButtons);

    // Selecting a row only enables OK; activating a row (double click or Enter) acts like OK.
    connect(ListBoxForms, &QListWidget::itemSelectionChanged, this, &TFormGenJudgesForms::ListBoxFormsClick);
    connect(ListBoxForms, &QListWidget::itemActivated, this, &TFormGenJudgesForms::ListBoxFormsDblClick);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFormGenJudgesForms::BitBtnOkClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGenJudgesForms::setCompetition(_Competition *pCompetition)
{
    m_pCompetition = pCompetition;
    m_forms.clear();
    ListBoxForms->clear();
    if (pCompetition == nullptr)
        return;
    // A null competition leaves the list and m_forms empty, so OK can do nothing.
    m_forms.build(&pCompetition->data());
    for (int i = 0; i < m_forms.count(); ++i)
        ListBoxForms->addItem(rol::recordTextToWidget(m_forms.getLabel(i)));
}

std::string TFormGenJudgesForms::orderFilePath() const
{
    char szHome[CHAMP_PATH_BUFFER] = "";
    m_championship.getChampHome(szHome, sizeof szHome);
    return (std::filesystem::path(szHome) / ORDER_FILE_NAME).string();
}

void TFormGenJudgesForms::showEvent(QShowEvent *event)
{
    ListBoxForms->clearSelection();
    ListBoxForms->setFocus();
    QDialog::showEvent(event);
    // Disabled after the base showEvent and after the selection is cleared, so OK stays off until
    // a row is clicked.
    BitBtnOk->setEnabled(false);
}

void TFormGenJudgesForms::ListBoxFormsClick()
{
    BitBtnOk->setEnabled(!ListBoxForms->selectedItems().isEmpty());
}

void TFormGenJudgesForms::ListBoxFormsDblClick()
{
    if (ListBoxForms->selectedItems().isEmpty())
        return;
    BitBtnOkClick();
}

void TFormGenJudgesForms::BitBtnOkClick()
{
    const QList<QListWidgetItem *> selected = ListBoxForms->selectedItems();
    // No selection gives -1, which the guard below rejects just like a row outside m_forms or a
    // missing competition.
    const int iRow = selected.isEmpty() ? -1 : ListBoxForms->row(selected.constFirst());
    if (iRow < 0 || iRow >= m_forms.count() || m_pCompetition == nullptr)
        return;
    const std::string path = orderFilePath();
    bool bWriteFailed = false;
    if (!WriteOrderFile(&m_pCompetition->data(), m_pCompetition->competitors(), m_forms.getFormType(iRow), path.c_str(),
                        &bWriteFailed)) {
        // A file that could not be written was reported with its reason.
        if (!bWriteFailed)
            rol::messageBox(FORMS_FAILED_TEXT, FORMS_FAILED_CAPTION, rol::MsgButtons::Ok, rol::MsgIcon::Error);
        // The dialog closes after a failure as well; the user opens it again to retry.
        accept();
        return;
    }

    // A main-program path set beforehand overrides this executable's path when finding the
    // launcher.
    const std::string mainProgram =
        m_mainProgramPath.empty() ? QCoreApplication::applicationFilePath().toStdString() : m_mainProgramPath;
    const std::string launcher = rol::TSheetgenExecutor::launcherPath(mainProgram);
    // X_OK checks that the file exists and can be executed by this process.
    if (::access(launcher.c_str(), X_OK) != 0) {
        // Without the launcher the sheets cannot be made; say so instead of
        // leaving the user waiting for a window that never comes.
        rol::messageBox("The forms launcher " + rol::utf8ToMessageText(launcher) + " was not found.\rThe order file " +
                            rol::utf8ToMessageText(path) + " has been written, but no sheets can be made.",
                        "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
        accept();
        return;
    }
    // The launcher gets the order file's path and the main program's path.
    rol::startSheetgenExecutor(path, mainProgram);
    accept();
}
