#include "CRinkscore/remote/TFrmRemAddComp.h"

#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/widgets/rolduallist.h"
#include "model/src/rolchampionship.h"
#include "platform/fixedstr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int FILE_NAME_ROLE = Qt::UserRole;

QToolButton *moveButton(const char *pszName, const QString &text, QWidget *parent)
{
    auto *pButton = new QToolButton(parent);
    pButton->setObjectName(pszName);
    pButton->setText(text);
    pButton->setMinimumSize(32, 26);
    return pButton;
}

QListWidget *competitionList(const char *pszName, bool bSorted, QWidget *parent)
{
    auto *pList = new QListWidget(parent);
    pList->setObjectName(pszName);
    pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pList->setSortingEnabled(bSorted);
    pList->setMinimumSize(220, 220);
    return pList;
}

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
    SrcList = competitionList("SrcList", true, this);
    DstList = competitionList("DstList", false, this);
    IncludeBtn = moveButton("IncludeBtn", QStringLiteral(">"), this);
    IncAllBtn = moveButton("IncAllBtn", QStringLiteral(">>"), this);
    ExcludeBtn = moveButton("ExcludeBtn", QStringLiteral("<"), this);
    ExAllBtn = moveButton("ExAllBtn", QStringLiteral("<<"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName("CancelBtn");
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setObjectName("HelpBtn");

    auto *pMoves = new QVBoxLayout;
    pMoves->addStretch();
    for (QToolButton *pButton : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        pMoves->addWidget(pButton);
    pMoves->addStretch();
    auto *pLists = new QGridLayout;
    auto *pSrcLabel = new QLabel(QStringLiteral("&Competitions:"), this);
    pSrcLabel->setBuddy(SrcList);
    auto *pDstLabel = new QLabel(QStringLiteral("For &Remote Control:"), this);
    pDstLabel->setBuddy(DstList);
    pLists->addWidget(pSrcLabel, 0, 0);
    pLists->addWidget(pDstLabel, 0, 2);
    pLists->addWidget(SrcList, 1, 0);
    pLists->addLayout(pMoves, 1, 1);
    pLists->addWidget(DstList, 1, 2);
    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(OKBtn);
    pButtons->addWidget(CancelBtn);
    pButtons->addWidget(HelpBtn);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pLists, 1);
    pLayout->addLayout(pButtons);

    connect(IncludeBtn, &QToolButton::clicked, this, [this] { moveEntries(SrcList, DstList, false); });
    connect(IncAllBtn, &QToolButton::clicked, this, [this] { moveEntries(SrcList, DstList, true); });
    connect(ExcludeBtn, &QToolButton::clicked, this, [this] { moveEntries(DstList, SrcList, false); });
    connect(ExAllBtn, &QToolButton::clicked, this, [this] { moveEntries(DstList, SrcList, true); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmRemAddComp::showEvent(QShowEvent *event)
{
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
    rol::gui::SelectListRow(SrcList, 0);
    setButtons();
}

void TFrmRemAddComp::setButtons()
{
    IncludeBtn->setEnabled(SrcList->count() > 0);
    IncAllBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
    ExAllBtn->setEnabled(DstList->count() > 0);
}

void TFrmRemAddComp::moveEntries(QListWidget *pSource, QListWidget *pTarget, bool bAll)
{
    rol::gui::MoveAndReselect(pSource, pTarget, bAll);
    setButtons();
}

std::vector<std::string> TFrmRemAddComp::chosenFiles() const
{
    std::vector<std::string> files;
    for (int i = 0; i < DstList->count(); ++i)
        files.push_back(DstList->item(i)->data(FILE_NAME_ROLE).toString().toStdString());
    return files;
}
