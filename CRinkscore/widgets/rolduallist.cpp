#include "CRinkscore/widgets/rolduallist.h"

#include <QListWidget>

#include <algorithm>

namespace rol::gui {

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
    for (QListWidgetItem *pItem : moved) {
        pItem->setSelected(false);
        pTarget->addItem(pItem);
    }
}

void SelectListRow(QListWidget *pList, int iRow)
{
    if (pList->count() == 0)
        return;
    pList->setFocus();
    const int i = std::clamp(iRow, 0, pList->count() - 1);
    pList->clearSelection();
    pList->setCurrentRow(i);
    pList->item(i)->setSelected(true);
}

void MoveAndReselect(QListWidget *pSource, QListWidget *pTarget, bool bAll)
{
    const int iFirst = FirstSelectedRow(pSource);
    MoveListEntries(pSource, pTarget, bAll);
    SelectListRow(pSource, iFirst);
}

} // namespace rol::gui
