/*
 * Lets the user pick one competition data file from the championship's folder. Each time the
 * dialog is shown, fillGrid asks the championship for the file list and the championship, venue
 * and date texts. It fills the read-only header fields and the grid, and keeps each row's bare
 * file name in m_fileNames at the same index. OK, a double-click and Enter in the grid all go
 * through BitBtnOkClick, which joins the home folder and the current row's file name, stores that
 * path in the championship and accepts. When the folder holds no files, a timer reports it after
 * the show and rejects the dialog.
 */
#include "CRinkscore/forms/TFormSelCompetition.h"

#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/forms/rolselection.h"
#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/widgets/rollistdialog.h"
#include "model/competition/rolchampionship.h"
#include "platform/codepage.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The header fields only show the championship's data; the user cannot edit them.
QLineEdit *readOnlyEdit(const char *pszName, QWidget *parent)
{
    auto *pEdit = new QLineEdit(parent);
    pEdit->setObjectName(pszName);
    pEdit->setReadOnly(true);
    return pEdit;
}

} // namespace

// Without an explicit championship the dialog works on _Championship::instance().
TFormSelCompetition::TFormSelCompetition(QWidget *parent)
    : TFormSelCompetition(_Championship::instance(), parent)
{
}

TFormSelCompetition::TFormSelCompetition(_Championship &championship, QWidget *parent)
    : QDialog(parent)
    , m_championship(championship)
{
    setObjectName("TFormSelCompetition");
    setWindowTitle(QStringLiteral("Select Competition"));

    EditChampionship = readOnlyEdit("EditChampionship", this);
    EditVenue = readOnlyEdit("EditVenue", this);
    EditDate = readOnlyEdit("EditDate", this);
    LabelChampionship = new QLabel(QStringLiteral("Championship"), this);
    LabelVenue = new QLabel(QStringLiteral("Venue"), this);
    LabelDate = new QLabel(QStringLiteral("Date"), this);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    // The three columns (Index, Competition, Filename) are 50, 400 and 100 pixels wide.
    rol::SetupSelectionGrid(StringGrid1,
                            {QStringLiteral("Index"), QStringLiteral("Competition"), QStringLiteral("Filename")},
                            {50, 400, 100}, true);
    StringGrid1->setMinimumHeight(300);
    // The filter lets eventFilter see Enter before the grid handles it.
    StringGrid1->installEventFilter(this);

    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName("BitBtnOk");
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName("BitBtnCancel");
    // Enter is handled by the grid itself; a default button would answer it a second time.
    BitBtnOk->setAutoDefault(false);
    BitBtnCancel->setAutoDefault(false);

    auto *pHeader = new QFormLayout;
    pHeader->addRow(LabelChampionship, EditChampionship);
    pHeader->addRow(LabelVenue, EditVenue);
    pHeader->addRow(LabelDate, EditDate);
    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtnOk);
    pButtons->addWidget(BitBtnCancel);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pHeader);
    pLayout->addWidget(StringGrid1);
    pLayout->addLayout(pButtons);
    rol::makeListDialogResizable(this, StringGrid1, 2, QStringLiteral("SelectCompetition"));

    connect(BitBtnOk, &QPushButton::clicked, this, &TFormSelCompetition::BitBtnOkClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click takes the same path as OK; BitBtnOkClick reads the grid's current row, so the
    // cell arguments are ignored.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { BitBtnOkClick(); });
    connect(StringGrid1, &QTableWidget::itemSelectionChanged, this, &TFormSelCompetition::updateOk);
    // OK starts disabled; updateOk enables it once a row is selected.
    BitBtnOk->setEnabled(false);
}

int TFormSelCompetition::fillGrid()
{
    std::vector<sRolFileSearchRec> files;
    char szChampionship[256] = {};
    char szVenue[256] = {};
    char szDate[256] = {};
    // Each buffer's size is passed along with it; the three texts fill the header fields below.
    m_championship.listCompetitionFiles(files, szChampionship, sizeof szChampionship, szVenue, sizeof szVenue, szDate,
                                        sizeof szDate);

    // Clearing first means a second show does not keep rows or file names from the earlier
    // listing. OK is disabled because the selection is gone.
    StringGrid1->clearSelection();
    StringGrid1->setRowCount(0);
    m_fileNames.clear();
    BitBtnOk->setEnabled(false);
    EditChampionship->setText(rol::recordTextToWidget(szChampionship));
    EditVenue->setText(rol::recordTextToWidget(szVenue));
    EditDate->setText(rol::recordTextToWidget(szDate));

    if (files.empty()) {
        rol::SetSelectionGridEmpty(StringGrid1);
        return 0;
    }
    // An earlier empty listing left the grid disabled, so it is enabled again here.
    StringGrid1->setEnabled(true);
    StringGrid1->setRowCount(static_cast<int>(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int iRow = static_cast<int>(i);
        // m_fileNames[i] belongs to grid row i, and BitBtnOkClick depends on that match.
        m_fileNames.emplace_back(files[i].szFileName);
        // The file name as the folder holds it; Linux file names are UTF-8.
        rol::SetSelectionGridRow(StringGrid1, iRow,
                                 {QString::number(iRow + 1),
                                  rol::recordTextToWidget(rol::fieldStr(files[i].szCompetition)),
                                  QString::fromLocal8Bit(files[i].szFileName)});
    }
    // The keyboard starts on the first row; nothing is chosen until a row is
    // clicked or moved to.
    StringGrid1->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    // A nonzero count tells showEvent that there is something to choose.
    return static_cast<int>(files.size());
}

void TFormSelCompetition::updateOk()
{
    // Both conditions are needed: the disabled grid of an empty folder has a blank row, but
    // choosing it must not enable OK.
    BitBtnOk->setEnabled(StringGrid1->isEnabled() && !StringGrid1->selectedItems().isEmpty());
}

void TFormSelCompetition::BitBtnOkClick()
{
    const int iRow = StringGrid1->currentRow();
    // The current row is checked against m_fileNames rather than the row count. The empty grid's
    // blank row (row 0 with no file names) therefore does nothing, and neither does -1 when no row
    // is current.
    if (!StringGrid1->isEnabled() || iRow < 0 || iRow >= static_cast<int>(m_fileNames.size()))
        return;
    char szHome[CHAMP_PATH_BUFFER] = {};
    m_championship.getChampHome(szHome, sizeof szHome);
    // The stored path is the home folder joined with the bare name kept for that row.
    const std::string fileName = rol::JoinFolderAndFile(szHome, m_fileNames[static_cast<std::size_t>(iRow)]);
    m_championship.setCompToSwitchOrLoad(fileName.c_str());
    debugPrint("TFormSelCompetition::BitBtnOkClick: Select file %s\n", fileName.c_str());
    // The choice is already stored in the championship when exec() returns Accepted.
    accept();
}

void TFormSelCompetition::reportEmptyFolder()
{
    // The timer may fire after the dialog has been closed or hidden; then neither the message nor
    // the reject happens.
    if (!isVisible())
        return;
    char szHome[CHAMP_PATH_BUFFER] = {};
    m_championship.getChampHome(szHome, sizeof szHome);
    // Message texts are Windows-1252; the folder's name is in the file system's UTF-8.
    std::string home;
    // If the conversion fails, the folder name is shown in its raw bytes.
    if (!rol::utf8ToCp1252(szHome, home))
        home = szHome;
    rol::messageBox("The directory " + home +
                        "\rdoes not contain any competition data files at all!\rYou have to select another "
                        "directory to proceed or\rcreate new competitions within this directory!",
                    "Information", rol::MsgButtons::Ok, rol::MsgIcon::Information);
    // Rejecting ends the modal loop, so the caller sees no choice.
    reject();
}

void TFormSelCompetition::showEvent(QShowEvent *event)
{
    // The base handler runs first; the listing follows on every show.
    QDialog::showEvent(event);
    if (fillGrid() == 0) {
        // Closing from within the show would come before a modal loop has
        // started and leave it waiting; tell the user once the loop runs.
        QTimer::singleShot(0, this, &TFormSelCompetition::reportEmptyFolder);
        return;
    }
    StringGrid1->setFocus();
}

bool TFormSelCompetition::eventFilter(QObject *watched, QEvent *event)
{
    // Enter first selects the current row, which fillGrid set without a selection, and then takes
    // it. For example, Enter right after a show chooses the first file. Returning true keeps the
    // grid from handling the key as well.
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        auto *pKey = static_cast<QKeyEvent *>(event);
        if (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) {
            const int iRow = StringGrid1->currentRow();
            if (iRow >= 0)
                StringGrid1->selectRow(iRow);
            BitBtnOkClick();
            return true;
        }
    }
    // Every other event gets the dialog's default handling.
    return QDialog::eventFilter(watched, event);
}
