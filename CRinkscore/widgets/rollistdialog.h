// Dialogs built around a list (a grid of competitions or competitors) can be
// resized, never cut a column or its title, show no scroll bar that has
// nothing to scroll, and open at the size the user last gave them.
#pragma once

#include <QString>

class QDialog;
class QTableView;

namespace rol {

// The width the grid needs to show every column at its present width beside
// a vertical scroll bar, frame included.
int gridWidthForColumns(const QTableView *pGrid);

// Makes the dialog resizable (with a size grip), keeps its grid at least as
// wide as its columns with column iStretch taking what is left, and keeps
// the size under key in the program's settings. Call it once the grid has
// its columns.
void makeListDialogResizable(QDialog *pDialog, QTableView *pGrid, int iStretch, const QString &key);

} // namespace rol
