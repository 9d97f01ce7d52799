// Two lists between which the user moves entries with ">", ">>", "<" and "<<"
// (the backup dialog's competitions, the remote controller's competitions).
#pragma once

class QListWidget;

namespace rol::gui {

// Row of the first selected entry, -1 when none is selected.
int FirstSelectedRow(const QListWidget *pList);
// Moves the selected entries (all with bAll) to the end of pTarget, in their
// order, unselected.
void MoveListEntries(QListWidget *pSource, QListWidget *pTarget, bool bAll);
// Focuses the list and selects the entry at iRow, clamped to the last one
// (-1 selects the first); nothing for an empty list.
void SelectListRow(QListWidget *pList, int iRow);
// One move as the buttons make it: the first selected row is remembered and,
// after the move, the entry now at that row is selected in the source.
void MoveAndReselect(QListWidget *pSource, QListWidget *pTarget, bool bAll);

} // namespace rol::gui
