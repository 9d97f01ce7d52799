/*
 * Draws fallback tool bar pictures. drawn renders a drawing function, written for a 24-unit
 * square, into 16, 24 and 32 pixel pixmaps, and adds a faded copy of each for the disabled state.
 * PrintIcon and CopyIcon return the theme's icon when it has one and the drawing otherwise.
 */
#include "CRinkscore/widgets/rolicons.h"

#include <QPainter>
#include <QPixmap>

namespace rol::gui {

namespace {

QIcon drawn(void (*draw)(QPainter &))
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // At 16 pixels the scale is 16/24, so a point at 12 units lands at 8 pixels.
        painter.scale(size / 24.0, size / 24.0);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
        // Disabled: the same picture, faded.
        QPixmap faded(size, size);
        faded.fill(Qt::transparent);
        QPainter fade(&faded);
        fade.setOpacity(0.35);
        fade.drawPixmap(0, 0, pixmap);
        fade.end();
        icon.addPixmap(faded, QIcon::Disabled);
    }
    return icon;
}

void drawPage(QPainter &painter, const QRectF &page)
{
    painter.setPen(QPen(QColor(60, 60, 60), 1.2));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    painter.setPen(QPen(QColor(90, 120, 170), 1.0));
    // For the printer's page (top 2.5, bottom 11.5), lines fall at 5.5 and 8.5 only, because 11.5
    // is not below 9.5.
    for (qreal y = page.top() + 3; y < page.bottom() - 2; y += 3)
        painter.drawLine(QPointF(page.left() + 2.5, y), QPointF(page.right() - 2.5, y));
}

void drawPrinter(QPainter &painter)
{
    drawPage(painter, QRectF(7, 2.5, 10, 9));
    painter.setPen(QPen(QColor(50, 50, 50), 1.2));
    painter.setBrush(QColor(150, 150, 155));
    painter.drawRoundedRect(QRectF(2.5, 10, 19, 8.5), 2, 2);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(6.5, 15.5, 11, 6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 200, 90));
    painter.drawEllipse(QPointF(18.5, 12.5), 1.1, 1.1);
}

void drawCopy(QPainter &painter)
{
    drawPage(painter, QRectF(3, 2.5, 11, 14));
    // The second page is drawn last, so it covers part of the first.
    drawPage(painter, QRectF(10, 7.5, 11, 14));
}

} // namespace

QIcon PrintIcon()
{
    return QIcon::fromTheme(QStringLiteral("document-print"), drawn(drawPrinter));
}

QIcon CopyIcon()
{
    return QIcon::fromTheme(QStringLiteral("edit-copy"), drawn(drawCopy));
}

} // namespace rol::gui
