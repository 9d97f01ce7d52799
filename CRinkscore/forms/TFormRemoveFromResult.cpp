/*
 * Builds a modal dialog for removing a competitor from a result. It has a competitor box with a
 * filter and a grid, six component check boxes, a reason combo box, and Reset, Help, Cancel and OK
 * buttons. The competitor box sits to the left of a column holding the components and reason
 * boxes, and the buttons run along the bottom. Only OK and Cancel are connected, to accept and
 * reject. run() shows the dialog modally and then passes to rol::AnswerRemoveFromResult whether it
 * was accepted.
 */
#include "CRinkscore/forms/TFormRemoveFromResult.h"

#include "CRinkscore/forms/rolwithdraw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormRemoveFromResult::TFormRemoveFromResult(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("TFormRemoveFromResult");
    setWindowTitle(QStringLiteral("Remove Competitor from the Result"));

    GroupBoxCompetitor = new QGroupBox(QStringLiteral("Competitor"), this);
    GroupBoxCompetitor->setObjectName("GroupBoxCompetitor");
    EdFilter = new QLineEdit(GroupBoxCompetitor);
    EdFilter->setObjectName("EdFilter");
    StringGrid1 = new QTableWidget(GroupBoxCompetitor);
    StringGrid1->setObjectName("StringGrid1");
    // Rows 15 pixels high: the minimum goes first, as the default size is held above it.
    StringGrid1->verticalHeader()->setMinimumSectionSize(15);
    StringGrid1->verticalHeader()->setDefaultSectionSize(15);
    auto *pFilterRow = new QHBoxLayout;
    pFilterRow->addWidget(new QLabel(QStringLiteral("Filter"), GroupBoxCompetitor));
    pFilterRow->addWidget(EdFilter);
    auto *pCompetitor = new QVBoxLayout(GroupBoxCompetitor);
    pCompetitor->addLayout(pFilterRow);
    pCompetitor->addWidget(StringGrid1);

    GroupBoxComponents = new QGroupBox(QStringLiteral("Competition Components"), this);
    GroupBoxComponents->setObjectName("GroupBoxComponents");
    // The titles fill CheckBox[0..5] in this order, so the array size here, the loop bound and the
    // member array must stay equal at 6.
    static const char *const s_components[6] = {"Compulsory Figures",
                                                "Short Program",
                                                "Long Program",
                                                "Figures and Short",
                                                "Free Program (Short and Long)",
                                                "Combined"};
    auto *pComponents = new QVBoxLayout(GroupBoxComponents);
    for (int i = 0; i < 6; ++i) {
        CheckBox[i] = new QCheckBox(QLatin1String(s_components[i]), GroupBoxComponents);
        // Object names count from 1, so index 0 ("Compulsory Figures") becomes "CheckBox1".
        CheckBox[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        pComponents->addWidget(CheckBox[i]);
    }

    GroupBoxReason = new QGroupBox(QStringLiteral("Reason "), this);
    GroupBoxReason->setObjectName("GroupBoxReason");
    ComboBox1 = new QComboBox(GroupBoxReason);
    ComboBox1->setObjectName("ComboBox1");
    auto *pReason = new QVBoxLayout(GroupBoxReason);
    pReason->addWidget(ComboBox1);

    BtnReset = new QPushButton(QStringLiteral("Reset"), this);
    BtnReset->setObjectName("BtnReset");
    BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BtnHelp->setObjectName("BtnHelp");
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName("BtnCancel");
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName("BtnOk");
    // With auto-default off on the other three buttons, pressing Enter anywhere in the dialog
    // presses OK, the only default button.
    BtnReset->setAutoDefault(false);
    BtnHelp->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);
    BtnOk->setDefault(true);

    auto *pButtons = new QHBoxLayout;
    pButtons->addWidget(BtnReset);
    pButtons->addWidget(BtnHelp);
    pButtons->addStretch();
    pButtons->addWidget(BtnCancel);
    pButtons->addWidget(BtnOk);
    auto *pRight = new QVBoxLayout;
    pRight->addWidget(GroupBoxComponents);
    pRight->addWidget(GroupBoxReason);
    // The stretch packs the components and reason boxes at the top of the right column.
    pRight->addStretch();
    auto *pTop = new QHBoxLayout;
    // Stretch factor 1 gives the competitor box all the extra width; the right column keeps its
    // preferred width.
    pTop->addWidget(GroupBoxCompetitor, 1);
    pTop->addLayout(pRight);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addLayout(pButtons);

    // Reset and Help have no action in this version; the controls are neither
    // filled nor read.
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TFormRemoveFromResult::run()
{
    // exec() blocks until OK, Cancel or a close; closing through Escape or the title bar counts as
    // Rejected.
    const int result = exec();
    // Only an accepted dialog passes true, so Cancel and closing both pass false.
    rol::AnswerRemoveFromResult(result == QDialog::Accepted);
    return result;
}
