#include "CRinkscore/forms/rolgrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

void TRolGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool bSelected = option.state.testFlag(QStyle::State_Selected);
    const QPalette &pal = option.palette;
    const QVariant background = index.data(Qt::BackgroundRole);
    const QVariant foreground = index.data(Qt::ForegroundRole);

    painter->save();
    if (bSelected)
        painter->fillRect(option.rect, pal.brush(QPalette::Highlight));
    else if (background.canConvert<QBrush>())
        painter->fillRect(option.rect, background.value<QBrush>());
    else
        painter->fillRect(option.rect, pal.brush(QPalette::Base));

    QColor textColour = bSelected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
    if (foreground.canConvert<QBrush>())
        textColour = foreground.value<QBrush>().color();
    if (!option.state.testFlag(QStyle::State_Enabled))
        textColour = pal.color(QPalette::Disabled, QPalette::Text);
    painter->setPen(textColour);
    painter->setFont(option.font);
    const QRect textRect = option.rect.adjusted(2, 0, -2, 0);
    const QString text =
        painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

namespace rol {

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
        auto *pItem = new QTableWidgetItem(col < texts.size() ? texts[col] : QString());
        pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (IsHighlightedGridRow(iRow)) {
            pItem->setForeground(QBrush(Qt::red));
            pItem->setBackground(QBrush(Qt::yellow));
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
        pItem->setFlags(Qt::ItemIsEnabled);
        pGrid->setItem(0, col, pItem);
    }
    pGrid->setEnabled(false);
}

} // namespace rol
