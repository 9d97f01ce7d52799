/*
 * Moves entries between two list widgets and builds the paired-list group of widgets around them.
 * MoveAndReselect does each move: it remembers the first selected row, MoveListEntries takes the
 * entries out back to front and appends them to the target, and SelectListRow then selects
 * whatever entry now sits at the remembered row. DualList creates the lists, labels and four
 * buttons as children of the parent widget and places them in a three-column grid that the caller
 * adds to its own layout. Every button runs through include or exclude to move, which updates the
 * buttons and then emits moved.
 */
#include "CRinkscore/widgets/rolduallist.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rol::gui {

// Scans the rows in order. The -1 for no selection is later clamped to row 0 by SelectListRow.
int FirstSelectedRow(const QListWidget *pList)
{
    for (int i = 0; i < pList->count(); ++i) {
        if (pList->item(i)->isSelected())
            return i;
    }
    return -1;
}

void MoveListEntries(QListWidget *pSource, QListWidget *pTarget, bool bAll)
{
    // From the last entry to the first, so the rows still to visit stay put.
    QList<QListWidgetItem *> moved;
    for (int i = pSource->count() - 1; i >= 0; --i) {
        if (bAll || pSource->item(i)->isSelected())
            moved.prepend(pSource->takeItem(i));
    }
    // Because each entry was prepended, moved holds the entries in their source order. Selected
    // rows 1 and 3 therefore arrive as row 1's entry, then row 3's.
    for (QListWidgetItem *pItem : moved) {
        pItem->setSelected(false);
        // The source list sorts, so an entry coming back lands at its sorted place; the unsorted
        // target puts it at the end.
        pTarget->addItem(pItem);
    }
}

void SelectListRow(QListWidget *pList, int iRow)
{
    // The early return also keeps std::clamp valid, since it needs count - 1 to be at least 0.
    if (pList->count() == 0)
        return;
    pList->setFocus();
    // With 5 rows, an iRow of 7 becomes 4 and an iRow of -1 becomes 0.
    const int i = std::clamp(iRow, 0, pList->count() - 1);
    // Cleared first so that row i ends up as the only selected entry.
    pList->clearSelection();
    pList->setCurrentRow(i);
    pList->item(i)->setSelected(true);
}

void MoveAndReselect(QListWidget *pSource, QListWidget *pTarget, bool bAll)
{
    // Read before the move, which takes the entries out. With 6 rows and rows 2 and 3 moved, row 2
    // then holds the entry that was in row 4.
    const int iFirst = FirstSelectedRow(pSource);
    MoveListEntries(pSource, pTarget, bAll);
    SelectListRow(pSource, iFirst);
}

namespace {

QToolButton *moveButton(const char *pszName, const QString &text, const QString &tip, QWidget *pParent)
{
    auto *pButton = new QToolButton(pParent);
    pButton->setObjectName(QLatin1String(pszName));
    pButton->setText(text);
    pButton->setToolTip(tip);
    pButton->setMinimumSize(32, 26);
    return pButton;
}

QListWidget *entryList(const char *pszName, bool bSorted, QWidget *pParent)
{
    auto *pList = new QListWidget(pParent);
    pList->setObjectName(QLatin1String(pszName));
    // Extended selection lets Shift and Ctrl select several entries for one ">" or "<".
    pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pList->setSortingEnabled(bSorted);
    pList->setUniformItemSizes(true);
    pList->setMinimumSize(220, 220);
    return pList;
}

QLabel *listLabel(const char *pszName, const QString &text, QListWidget *pList, QWidget *pParent)
{
    auto *pLabel = new QLabel(text, pParent);
    pLabel->setObjectName(QLatin1String(pszName));
    // As the buddy, the label's mnemonic gives the focus to the list.
    pLabel->setBuddy(pList);
    return pLabel;
}

} // namespace

QBoxLayout *AddOkCancelHelpRow(QWidget *pParent, QPushButton *&pOk, QPushButton *&pCancel, QPushButton *&pHelp)
{
    pOk = new QPushButton(QStringLiteral("OK"), pParent);
    pOk->setObjectName(QStringLiteral("OKBtn"));
    pOk->setDefault(true);
    pCancel = new QPushButton(QStringLiteral("Cancel"), pParent);
    pCancel->setObjectName(QStringLiteral("CancelBtn"));
    pHelp = new QPushButton(QStringLiteral("Help"), pParent);
    pHelp->setObjectName(QStringLiteral("HelpBtn"));
    // The row layout has no parent; the caller must add it. The leading stretch pushes the buttons
    // to the right.
    auto *pRow = new QHBoxLayout;
    pRow->addStretch();
    pRow->addWidget(pOk);
    pRow->addWidget(pCancel);
    pRow->addWidget(pHelp);
    return pRow;
}

// The widgets belong to pParent rather than to this object, and m_pLayout is only placed once the
// caller adds layout().
DualList::DualList(QWidget *pParent, const sDualListTexts &texts)
    : QObject(pParent)
{
    SrcList = entryList("SrcList", true, pParent);
    DstList = entryList("DstList", false, pParent);
    SrcLabel = listLabel("SrcLabel", texts.source, SrcList, pParent);
    DstLabel = listLabel("DstLabel", texts.target, DstList, pParent);
    IncludeBtn = moveButton("IncludeBtn", QStringLiteral(">"), texts.includeTip, pParent);
    IncAllBtn = moveButton("IncAllBtn", QStringLiteral(">>"), texts.includeAllTip, pParent);
    ExcludeBtn = moveButton("ExcludeBtn", QStringLiteral("<"), texts.excludeTip, pParent);
    ExAllBtn = moveButton("ExAllBtn", QStringLiteral("<<"), texts.excludeAllTip, pParent);

    auto *pMoves = new QVBoxLayout;
    pMoves->addStretch();
    for (QToolButton *pButton : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        pMoves->addWidget(pButton);
    pMoves->addStretch();
    m_pLayout = new QGridLayout;
    m_pLayout->addWidget(SrcLabel, 0, 0);
    m_pLayout->addWidget(DstLabel, 0, 2);
    m_pLayout->addWidget(SrcList, 1, 0);
    m_pLayout->addLayout(pMoves, 1, 1);
    m_pLayout->addWidget(DstList, 1, 2);

    connect(IncludeBtn, &QToolButton::clicked, this, [this] { include(false); });
    connect(IncAllBtn, &QToolButton::clicked, this, [this] { include(true); });
    connect(ExcludeBtn, &QToolButton::clicked, this, [this] { exclude(false); });
    connect(ExAllBtn, &QToolButton::clicked, this, [this] { exclude(true); });
    // Both lists are still empty here, so all four buttons start disabled. Code that fills the
    // lists must call updateButtons afterwards.
    updateButtons();
}

void DualList::include(bool bAll)
{
    move(SrcList, DstList, bAll);
}

void DualList::exclude(bool bAll)
{
    move(DstList, SrcList, bAll);
}

void DualList::move(QListWidget *pSource, QListWidget *pTarget, bool bAll)
{
    MoveAndReselect(pSource, pTarget, bAll);
    // Buttons are updated before the signal, so receivers see the new states.
    updateButtons();
    emit moved();
}

void DualList::updateButtons()
{
    // After ">>" empties the source, IncludeBtn and IncAllBtn are disabled while the other two are
    // enabled.
    const bool bSrc = SrcList->count() > 0;
    const bool bDst = DstList->count() > 0;
    IncludeBtn->setEnabled(bSrc);
    IncAllBtn->setEnabled(bSrc);
    ExcludeBtn->setEnabled(bDst);
    ExAllBtn->setEnabled(bDst);
}

} // namespace rol::gui
