// The look shared by the selection grids: read-only cells, whole rows
// selected one at a time, text 2 pixels from the left edge and vertically
// centred, and every other data row (the first, third, ...) in a red font
// on yellow. A selected row is drawn on a dark selection colour; a
// highlighted one keeps its meaning there with yellow text. Every text is at
// least 4.5 times as bright or dark as its background, selected or not.
#pragma once

#include <QColor>
#include <QPalette>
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

// The colours of the grids: the highlighted rows' text and background, and
// the selection's background and its texts on plain and highlighted rows.
QColor HighlightedRowText();
QColor HighlightedRowBackground();
QColor SelectedRowBackground(const QPalette &palette);
QColor SelectedRowText();
QColor SelectedHighlightedRowText();

// The contrast ratio of two colours as the readability guidelines compute it
// (1 to 21).
double ContrastRatio(const QColor &a, const QColor &b);

} // namespace rol
