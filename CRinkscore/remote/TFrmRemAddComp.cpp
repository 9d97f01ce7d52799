/*
 * Lets the user pick competitions of the championship into a two-list chooser and hands back their
 * data file names. Each show rebuilds both lists from the championship's competition files, so a
 * choice made in an earlier showing is dropped. The dual list moves the items between the lists,
 * and chosenFiles reads the file names stored on the right list's items.
 */
#include "CRinkscore/remote/TFrmRemAddComp.h"

#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/widgets/rolduallist.h"
#include "model/competition/rolchampionship.h"
#include "platform/fixedstr.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Item data role that carries a competition's file name alongside its shown name; chosenFiles
// reads it back from this role.
constexpr int FILE_NAME_ROLE = Qt::UserRole;

} // namespace

TFrmRemAddComp::TFrmRemAddComp(QWidget *parent)
    : TFrmRemAddComp(_Championship::instance(), parent)
{
}

TFrmRemAddComp::TFrmRemAddComp(_Championship &championship, QWidget *parent)
    : QDialog(parent)
    , m_championship(championship)
{
    setObjectName("TFrmRemAddComp");
    setWindowTitle(QStringLiteral("Select all Competitions for Remote Control"));
    // The dual list owns both lists and the four move buttons; the public pointers below only
    // alias them.
    m_pLists = new rol::gui::DualList(
        this, {QStringLiteral("&Competitions:"), QStringLiteral("For &Remote Control:"), {}, {}, {}, {}});
    SrcList = m_pLists->SrcList;
    DstList = m_pLists->DstList;
    IncludeBtn = m_pLists->IncludeBtn;
    IncAllBtn = m_pLists->IncAllBtn;
    ExcludeBtn = m_pLists->ExcludeBtn;
    ExAllBtn = m_pLists->ExAllBtn;
    QBoxLayout *pButtons = rol::gui::AddOkCancelHelpRow(this, OKBtn, CancelBtn, HelpBtn);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(m_pLists->layout(), 1);
    pLayout->addLayout(pButtons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmRemAddComp::showEvent(QShowEvent *event)
{
    // Filling on every show picks up competitions added to the folder since the last showing.
    fill();
    QDialog::showEvent(event);
}

void TFrmRemAddComp::fill()
{
    SrcList->clear();
    DstList->clear();
    std::vector<sRolFileSearchRec> files;
    m_championship.listCompetitionFiles(files);
    for (const sRolFileSearchRec &file : files) {
        auto *pItem = new QListWidgetItem(rol::recordTextToWidget(rol::fieldStr(file.szCompetition)));
        pItem->setData(FILE_NAME_ROLE, QString::fromStdString(rol::fieldStr(file.szFileName)));
        SrcList->addItem(pItem);
    }
    // Selects the first competition, then updateButtons sets the move buttons' states for the
    // refilled lists.
    rol::gui::SelectListRow(SrcList, 0);
    m_pLists->updateButtons();
}

std::vector<std::string> TFrmRemAddComp::chosenFiles() const
{
    std::vector<std::string> files;
    // The order follows the right list's rows, not the folder's order.
    for (int i = 0; i < DstList->count(); ++i)
        files.push_back(DstList->item(i)->data(FILE_NAME_ROLE).toString().toStdString());
    return files;
}
