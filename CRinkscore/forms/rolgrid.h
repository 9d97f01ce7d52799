// The look shared by the selection grids: read-only cells, whole rows
// selected one at a time, text 2 pixels from the left edge and vertically
// centred, and every other data row (the first, third, ...) in a red font
// on yellow, the yellow giving way to the selection colour.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>
#include <QVector>

class QTableWidget;

class TRolGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

namespace rol {

// Columns with their titles and widths in pixels; with bStretchLast the last
// column takes the rest of the grid's width.
void SetupSelectionGrid(QTableWidget *pGrid, const QStringList &titles, const QVector<int> &widths, bool bStretchLast);
// Fills one row with read-only cells in the grid's row colours.
void SetSelectionGridRow(QTableWidget *pGrid, int iRow, const QStringList &texts);
// One empty row, the grid disabled: what a grid with nothing to choose shows.
void SetSelectionGridEmpty(QTableWidget *pGrid);
// Whether row iRow (0-based) is drawn in the highlighted colours.
bool IsHighlightedGridRow(int iRow);

} // namespace rol
