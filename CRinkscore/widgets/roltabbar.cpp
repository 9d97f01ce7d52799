/*
 * A tab bar that paints itself, with a close box on each tab and a guard that can refuse tab
 * changes. paintEvent draws each tab's shape without text, then its text and close box, and
 * records the box of the tab drawn last, which is the active one. mouseReleaseEvent reports
 * whether the release hit that stored box, and currentChanged forgets it until the next paint.
 * Mouse presses, the Left, Right, Home and End keys and the wheel all consult the guard first.
 * Keys and the wheel ask with -2, since they give no target tab.
 */
#include "CRinkscore/widgets/roltabbar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QWheelEvent>

namespace {

// tabSizeHint uses the same offset, so each tab is wide enough for its text.
constexpr int kTabTextLeft = 10;

} // namespace

TRolTabBar::TRolTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setObjectName(QStringLiteral("TabControl1"));
    setDrawBase(true);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    connect(this, &QTabBar::currentChanged, this, [this] { forgetCloseBox(); });
}

QRect TRolTabBar::closeBoxRect(int i) const
{
    const QRect tab = tabRect(i);
    // With the tab's right edge at 99, the active box spans x 88 to 96 and y top+4 to top+12, 9
    // pixels square. Inactive boxes are 8 pixels.
    if (i == currentIndex())
        return QRect(QPoint(tab.right() + 1 - 12, tab.top() + 4), QPoint(tab.right() + 1 - 4, tab.top() + 12));
    return QRect(QPoint(tab.right() + 1 - 8, tab.top() + 2), QPoint(tab.right() + 1 - 1, tab.top() + 9));
}

QSize TRolTabBar::tabSizeHint(int index) const
{
    const QSize base = QTabBar::tabSizeHint(index);
    // A text 60 pixels wide gives 10 + 60 + 18 = 88.
    const int width = kTabTextLeft + fontMetrics().horizontalAdvance(tabText(index)) + 18;
    return QSize(width, qMax(base.height(), fontMetrics().height() + 10));
}

void TRolTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int current = currentIndex();
    // The active tab is drawn last, so the box stored is the one the user
    // sees on the active tab.
    auto drawTab = [&](int i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        // The text is cleared so that the style draws only the tab shape.
        option.text.clear();
        style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, this);
        const QRect tab = tabRect(i);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(tab.left() + kTabTextLeft, tab.top(), tab.width() - kTabTextLeft, tab.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tabText(i));
        const QRect box = closeBoxRect(i);
        const bool bActive = i == current;
        painter.fillRect(box, bActive ? QColor(Qt::red) : QColor(Qt::gray));
        painter.setPen(QPen(bActive ? Qt::white : Qt::black, 1));
        painter.drawLine(box.topLeft() + QPoint(1, 1), box.bottomRight() - QPoint(1, 1));
        painter.drawLine(box.topRight() + QPoint(-1, 1), box.bottomLeft() + QPoint(1, -1));
        m_closeBox = box;
        m_bBoxDrawn = true;
    };
    for (int i = 0; i < count(); ++i) {
        if (i != current)
            drawTab(i);
    }
    if (current >= 0)
        drawTab(current);
}

bool TRolTabBar::mayChangeTo(int index) const
{
    // A press on no tab (-1) or on the current tab is always allowed, and so is any press when no
    // guard is set.
    return index < 0 || index == currentIndex() || !m_mayChange || m_mayChange(index);
}

void TRolTabBar::mousePressEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() == Qt::LeftButton && !mayChangeTo(tabAt(pEvent->position().toPoint()))) {
        // Accepting without calling the base keeps QTabBar from switching tabs.
        pEvent->accept();
        return;
    }
    QTabBar::mousePressEvent(pEvent);
}

void TRolTabBar::keyPressEvent(QKeyEvent *pEvent)
{
    const int key = pEvent->key();
    if ((key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End) && m_mayChange &&
        !m_mayChange(-2)) {
        pEvent->accept();
        return;
    }
    QTabBar::keyPressEvent(pEvent);
}

void TRolTabBar::wheelEvent(QWheelEvent *pEvent)
{
    if (m_mayChange && !m_mayChange(-2)) {
        pEvent->accept();
        return;
    }
    QTabBar::wheelEvent(pEvent);
}

void TRolTabBar::mouseReleaseEvent(QMouseEvent *pEvent)
{
    // The base handles the release first; then the signal reports the hit test.
    QTabBar::mouseReleaseEvent(pEvent);
    const QPoint pos = pEvent->position().toPoint();
    // Edges included: QRect::contains counts its right and bottom edges.
    emit released(m_bBoxDrawn && m_closeBox.contains(pos));
}
