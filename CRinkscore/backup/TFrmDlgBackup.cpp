/*
 * Lets the user pick competitions of the championship and writes their files into a zip archive.
 * Each showing runs FormShow, which fills the source list from the championship's competition
 * files; every item shows the competition's name and keeps its file name in FILE_NAME_ROLE. The
 * DualList moves items between the two lists. OKBtnClick turns the target list into backup items
 * and locks the lists. It asks for the archive path through a replaceable chooser and hands
 * everything to WriteBackupArchive, whose callbacks move the progress bar and collect failure
 * texts. lastArchive and lastFailures keep the outcome of the last run.
 */
#include "CRinkscore/backup/TFrmDlgBackup.h"

#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/widgets/rolduallist.h"
#include "backup/rolbackup.h"
#include "model/competition/rolchampionship.h"
#include "platform/codepage.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {

// Item data role that holds the competition's file name, while the item's text holds the
// competition's name; OKBtnClick reads the file name back from here.
constexpr int FILE_NAME_ROLE = Qt::UserRole;

// Default chooser: a save dialog that starts at the proposed path and appends ".zip" to a name
// typed without a suffix. It returns an empty string when the dialog is cancelled or yields no
// file, and OKBtnClick takes that as a cancel.
QString chooseWithDialog(QWidget *parent, const QString &title, const QString &proposed, const QString &filter)
{
    QFileDialog dialog(parent, title, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// A function-local static, so the chooser is built on first use and shared by every dialog;
// setSaveFileChooser replaces it for all later backups.
TFrmDlgBackup::SaveFileChooser &saveFileChooser()
{
    static TFrmDlgBackup::SaveFileChooser chooser = chooseWithDialog;
    return chooser;
}

} // namespace

void TFrmDlgBackup::setSaveFileChooser(SaveFileChooser chooser)
{
    // An empty function brings back the save dialog, so the call in OKBtnClick always has a
    // target.
    saveFileChooser() = chooser ? std::move(chooser) : SaveFileChooser(chooseWithDialog);
}

// Works on the championship singleton.
TFrmDlgBackup::TFrmDlgBackup(QWidget *parent)
    : TFrmDlgBackup(_Championship::instance(), parent)
{
}

TFrmDlgBackup::TFrmDlgBackup(_Championship &championship, QWidget *parent)
    : QDialog(parent)
    , m_championship(championship)
{
    setObjectName("TFrmDlgBackup");
    setWindowTitle(QStringLiteral("Backup Competition"));

    // DualList builds both lists, their labels and the four move buttons; the public members below
    // point at its widgets so that callers reach them by these names.
    m_pLists = new rol::gui::DualList(
        this, {QStringLiteral("Available Competitions:"), QStringLiteral("Competitions to Backup:"),
               QStringLiteral("Back up the selected competitions"), QStringLiteral("Back up all competitions"),
               QStringLiteral("Leave out the selected competitions"), QStringLiteral("Leave out all competitions")});
    SrcLabel = m_pLists->SrcLabel;
    DstLabel = m_pLists->DstLabel;
    SrcList = m_pLists->SrcList;
    DstList = m_pLists->DstList;
    IncludeBtn = m_pLists->IncludeBtn;
    IncAllBtn = m_pLists->IncAllBtn;
    ExcludeBtn = m_pLists->ExcludeBtn;
    ExAllBtn = m_pLists->ExAllBtn;
    // Progress is mapped onto whatever range the bar has, so 0..100 is only the scale; the bar
    // stays hidden until a backup starts.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    QBoxLayout *pButtons = rol::gui::AddOkCancelHelpRow(this, OKBtn, CancelBtn, HelpBtn);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(m_pLists->layout(), 1);
    pLayout->addWidget(ProgressBar1);
    pLayout->addLayout(pButtons);

    // Every second entry stands out after each move.
    connect(m_pLists, &rol::gui::DualList::moved, this, [this] {
        colourItems(SrcList);
        colourItems(DstList);
    });
    // A double-click moves an item, as the include and exclude buttons do.
    connect(SrcList, &QListWidget::itemDoubleClicked, this, &TFrmDlgBackup::IncludeBtnClick);
    connect(DstList, &QListWidget::itemDoubleClicked, this, &TFrmDlgBackup::ExcludeBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TFrmDlgBackup::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmDlgBackup::showEvent(QShowEvent *event)
{
    // Filled before the base class shows the dialog, so every showing lists the folder's current
    // competitions.
    FormShow();
    QDialog::showEvent(event);
    // Centred on the screen.
    if (const QScreen *pScreen = screen())
        move(pScreen->availableGeometry().center() - rect().center());
}

// Each showing starts afresh: the championship fields and both lists are cleared, and the lists
// are enabled again because OKBtnClick disables them while it writes.
void TFrmDlgBackup::FormShow()
{
    m_szChampionship.clear();
    m_szVenue.clear();
    m_szDate.clear();
    SrcList->clear();
    DstList->clear();
    SrcList->setEnabled(true);
    DstList->setEnabled(true);

    std::vector<sRolFileSearchRec> files;
    // Buffers and their sizes go to the championship, which writes into them; fieldStr turns the
    // char fields into strings.
    char szChampionship[256] = "", szVenue[256] = "", szDate[256] = "";
    m_championship.listCompetitionFiles(files, szChampionship, sizeof szChampionship, szVenue, sizeof szVenue, szDate,
                                        sizeof szDate);
    m_szChampionship = rol::fieldStr(szChampionship);
    m_szVenue = rol::fieldStr(szVenue);
    m_szDate = rol::fieldStr(szDate);
    for (const sRolFileSearchRec &file : files) {
        // The name is converted for display here; OKBtnClick converts it back to CP1252 before it
        // goes into the archive.
        auto *pItem = new QListWidgetItem(rol::recordTextToWidget(rol::fieldStr(file.szCompetition)));
        pItem->setData(FILE_NAME_ROLE, QString::fromStdString(rol::fieldStr(file.szFileName)));
        pItem->setToolTip(QString::fromStdString(rol::fieldStr(file.szFileName)));
        SrcList->addItem(pItem);
    }
    colourItems(SrcList);
    // A current row is set only when there is one, since row 0 of an empty list does not exist.
    if (SrcList->count() > 0)
        SrcList->setCurrentRow(0);
    ProgressBar1->setVisible(false);
    ProgressBar1->setValue(ProgressBar1->minimum());
    SetButtons();
}

void TFrmDlgBackup::SetButtons()
{
    m_pLists->updateButtons();
}

// Every second item stands out in red on yellow, so long lists read easily.
void TFrmDlgBackup::colourItems(QListWidget *pList)
{
    // Rows 1, 3, 5 … get the highlight and rows 0, 2, 4 … get default brushes. The default brushes
    // matter: a moved item can change parity and must lose its earlier colours.
    for (int i = 0; i < pList->count(); ++i) {
        QListWidgetItem *pItem = pList->item(i);
        const bool bOdd = (i % 2) == 1;
        pItem->setForeground(bOdd ? QBrush(rol::HighlightedRowText()) : QBrush());
        pItem->setBackground(bOdd ? QBrush(rol::HighlightedRowBackground()) : QBrush());
    }
}

void TFrmDlgBackup::IncludeBtnClick()
{
    m_pLists->include(false);
}

void TFrmDlgBackup::IncAllBtnClick()
{
    m_pLists->include(true);
}

void TFrmDlgBackup::ExcludeBtnClick()
{
    m_pLists->exclude(false);
}

void TFrmDlgBackup::ExcAllBtnClick()
{
    m_pLists->exclude(true);
}

// Gathers the target list, locks the lists and move buttons, proposes an archive name beside the
// championship folder, then writes the archive and reports the result. A cancelled chooser unlocks
// everything and keeps the dialog open; after a write the dialog closes whatever the outcome.
void TFrmDlgBackup::OKBtnClick()
{
    debugPrint("TFrmDlgBackup::OKBtnClick started\n");
    m_lastArchive.clear();
    m_lastFailures.clear();

    std::vector<rol::sBackupItem> items;
    for (int i = 0; i < DstList->count(); ++i) {
        const QListWidgetItem *pItem = DstList->item(i);
        rol::sBackupItem item;
        std::string competition;
        // When the text does not convert to CP1252, the UTF-8 text is kept as it is.
        if (!rol::utf8ToCp1252(pItem->text().toStdString(), competition))
            competition = pItem->text().toStdString();
        item.competition = competition;
        item.fileName = pItem->data(FILE_NAME_ROLE).toString().toStdString();
        debugPrint("Item... %s %s\n", item.competition.c_str(), item.fileName.c_str());
        items.push_back(item);
    }
    ProgressBar1->setValue(ProgressBar1->minimum());
    ProgressBar1->setVisible(true);
    SrcList->setEnabled(false);
    DstList->setEnabled(false);
    // The move buttons stay off while the archive is written; the cancel path turns them back on
    // through SetButtons.
    for (QToolButton *pButton : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        pButton->setEnabled(false);

    char szHome[CHAMP_PATH_BUFFER] = "";
    m_championship.getChampHome(szHome, sizeof szHome);
    // The name is built from the championship's name in UTF-8.
    std::string proposedName = rol::DefaultBackupArchiveName(rol::cp1252ToUtf8(m_szChampionship));
    // A championship name is no path: a slash in it must not name a folder.
    std::replace(proposedName.begin(), proposedName.end(), '/', '-');
    std::replace(proposedName.begin(), proposedName.end(), '\\', '-');
    // Proposed beside the championship folder, not inside it.
    const std::filesystem::path home(szHome);
    // For example, home /data/champ proposes /data/<name>. A home with no parent part, such as a
    // bare folder name, is used as the folder itself.
    const std::filesystem::path proposed = (home.has_parent_path() ? home.parent_path() : home) / proposedName;
    const QString chosen =
        saveFileChooser()(this, QStringLiteral("Save Backup As ..."), QString::fromStdString(proposed.string()),
                          QStringLiteral("ZIP-Files (*.zip);;all files (*)"));
    if (chosen.isEmpty()) {
        // Cancelled: the user may choose again.
        ProgressBar1->setVisible(false);
        SrcList->setEnabled(true);
        DstList->setEnabled(true);
        // SetButtons lets the DualList enable the move buttons again to fit the lists' contents.
        SetButtons();
        debugPrint("TFrmDlgBackup::OKBtnClick ended\n");
        return;
    }

    rol::sBackupOptions options;
    // Steps become a share of the bar: with range 100, step 3 of 8 gives 0 + 300 / 8 = 37. A step
    // count of 0 fills the bar.
    options.progress = [this](int iStep, int cntSteps) {
        const int range = ProgressBar1->maximum() - ProgressBar1->minimum();
        ProgressBar1->setValue(ProgressBar1->minimum() + (cntSteps > 0 ? range * iStep / cntSteps : range));
        // The bar moves while the archive is written.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Only failure notes are kept. Each one ends with one newline: "x" becomes "x\n", "y\n" stays
    // as it is, and an empty text adds nothing.
    options.diagnostic = [this](rol::eBackupNote kind, const std::string &text) {
        if (kind == rol::eBackupNote::Failure)
            m_lastFailures += text + (text.empty() || text.back() == '\n' ? "" : "\n");
    };
    // The archive path is kept even when the backup fails.
    const rol::sBackupResult result = rol::WriteBackupArchive(szHome, items, chosen.toStdString(), options);
    m_lastArchive = result.archivePath;
    // The bar shows full before either message box, whatever the last reported step was.
    ProgressBar1->setValue(ProgressBar1->maximum());
    if (result.bSuccess) {
        rol::messageBox(std::string(rol::BACKUP_SUCCESS_TEXT) + "\r\r" + rol::utf8ToMessageText(result.archivePath),
                        rol::BACKUP_SUCCESS_CAPTION, rol::MsgButtons::Ok, rol::MsgIcon::Information);
    } else {
        // Trailing newlines go, and inner ones become '\r' to match the "\r\r" separator: "a\nb\n"
        // becomes "a\rb".
        std::string failures = m_lastFailures;
        while (!failures.empty() && failures.back() == '\n')
            failures.pop_back();
        for (char &c : failures) {
            if (c == '\n')
                c = '\r';
        }
        rol::messageBox(std::string(rol::BACKUP_FAILURE_TEXT) + "\r\r" + rol::utf8ToMessageText(failures),
                        rol::BACKUP_FAILURE_CAPTION, rol::MsgButtons::Ok, rol::MsgIcon::Error);
    }
    SrcList->setEnabled(true);
    DstList->setEnabled(true);
    debugPrint("TFrmDlgBackup::OKBtnClick ended\n");
    // The dialog closes after success and after failure alike; lastArchive and lastFailures can
    // still be read afterwards.
    accept();
}
