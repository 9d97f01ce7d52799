/*
 * Sets up, fills and paints the selection grids. TRolGridDelegate paints every cell itself, and
 * the rol functions pick the colours and fill the grids. SetupSelectionGrid installs the delegate
 * and makes whole rows selectable one at a time. SetSelectionGridRow gives each highlighted row
 * its text and background brushes, and paint reads them back, telling a highlighted row by its
 * yellow background. SelectedRowBackground starts from the palette and darkens it, using
 * ContrastRatio, until both selected text colours can be read on it.
 */
#include "CRinkscore/forms/rolgrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

void TRolGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool bSelected = option.state.testFlag(QStyle::State_Selected);
    const QPalette &pal = option.palette;
    const QVariant background = index.data(Qt::BackgroundRole);
    const QVariant foreground = index.data(Qt::ForegroundRole);

    // Only a cell whose background brush equals the highlight yellow counts as highlighted, so
    // that it keeps yellow text when selected.
    const bool bHighlighted =
        background.canConvert<QBrush>() && background.value<QBrush>().color() == rol::HighlightedRowBackground();

    painter->save();
    // A selection hides the cell's own background. Otherwise the item's brush is used, and the
    // palette's base colour when the item has none.
    if (bSelected)
        painter->fillRect(option.rect, rol::SelectedRowBackground(pal));
    else if (background.canConvert<QBrush>())
        painter->fillRect(option.rect, background.value<QBrush>());
    else
        painter->fillRect(option.rect, pal.brush(QPalette::Base));

    QColor textColour = pal.color(QPalette::Text);
    if (bSelected)
        textColour = bHighlighted ? rol::SelectedHighlightedRowText() : rol::SelectedRowText();
    else if (foreground.canConvert<QBrush>())
        textColour = foreground.value<QBrush>().color();
    // Checked last, so a disabled grid (see SetSelectionGridEmpty) greys the text even of a
    // selected or highlighted row.
    if (!option.state.testFlag(QStyle::State_Enabled))
        textColour = pal.color(QPalette::Disabled, QPalette::Text);
    painter->setPen(textColour);
    painter->setFont(option.font);
    // The 2-pixel inset on both sides keeps the text off the cell edges. Text too wide for that
    // space is cut off with an ellipsis on the right.
    const QRect textRect = option.rect.adjusted(2, 0, -2, 0);
    const QString text =
        painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

namespace rol {

namespace {

double relativeLuminance(const QColor &c)
{
    // Each channel (0..1) is linearised as in sRGB and weighted by how bright it looks. White
    // gives 1 and black gives 0, so their ratio is 1.05 / 0.05 = 21.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Luminance is about 0.075 against 0.928 for yellow, which gives a ratio of about 7.8 to 1.
QColor HighlightedRowText()
{
    // A dark red: pure red on yellow is too faint to read (3.7 to 1).
    return QColor(160, 0, 0);
}

QColor HighlightedRowBackground()
{
    return QColor(Qt::yellow);
}

QColor SelectedRowText()
{
    return QColor(Qt::white);
}

QColor SelectedHighlightedRowText()
{
    return QColor(Qt::yellow);
}

QColor SelectedRowBackground(const QPalette &palette)
{
    // The style's selection colour, darkened until white and yellow text on
    // it read well.
    QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    // Each step darkens by 15 percent. The loop stops after 20 steps even if 7 to 1 has not been
    // reached.
    for (int i = 0; i < 20 && (ContrastRatio(colour, SelectedRowText()) < 7.0 ||
                               ContrastRatio(colour, SelectedHighlightedRowText()) < 7.0);
         ++i)
        colour = colour.darker(115);
    // As drawn: 8 bits a channel.
    return QColor(colour.rgb());
}

void SetupSelectionGrid(QTableWidget *pGrid, const QStringList &titles, const QVector<int> &widths, bool bStretchLast)
{
    pGrid->setColumnCount(static_cast<int>(titles.size()));
    pGrid->setHorizontalHeaderLabels(titles);
    pGrid->verticalHeader()->setVisible(false);
    pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    pGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    pGrid->setTabKeyNavigation(false);
    pGrid->setItemDelegate(new TRolGridDelegate(pGrid));
    // Widths beyond the number of titles are ignored, and columns without a width keep the
    // default.
    for (int i = 0; i < widths.size() && i < titles.size(); ++i)
        pGrid->setColumnWidth(i, widths[i]);
    pGrid->horizontalHeader()->setStretchLastSection(bStretchLast);
    pGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

bool IsHighlightedGridRow(int iRow)
{
    // Counted from the first data row as 1: the odd ones.
    return (iRow + 1) % 2 == 1;
}

void SetSelectionGridRow(QTableWidget *pGrid, int iRow, const QStringList &texts)
{
    for (int col = 0; col < pGrid->columnCount(); ++col) {
        // Missing texts give empty cells, and texts beyond the column count are dropped. The flags
        // leave out editing.
        auto *pItem = new QTableWidgetItem(col < texts.size() ? texts[col] : QString());
        pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (IsHighlightedGridRow(iRow)) {
            pItem->setForeground(QBrush(HighlightedRowText()));
            pItem->setBackground(QBrush(HighlightedRowBackground()));
        }
        pGrid->setItem(iRow, col, pItem);
    }
}

void SetSelectionGridEmpty(QTableWidget *pGrid)
{
    pGrid->clearSelection();
    pGrid->setRowCount(1);
    for (int col = 0; col < pGrid->columnCount(); ++col) {
        auto *pItem = new QTableWidgetItem(QString());
        // This cell is enabled but not selectable, so the placeholder row can never be chosen.
        pItem->setFlags(Qt::ItemIsEnabled);
        pGrid->setItem(0, col, pItem);
    }
    pGrid->setEnabled(false);
}

} // namespace rol
