// The main window's tab bar, one tab per open competition.
#pragma once

#include <QRect>
#include <QTabBar>

#include <functional>

// The tab bar, drawn by the program: the name single-line and vertically
// centred 10 pixels from the left edge, a close box with an X at the right
// end (red on the active tab, grey on the others).
class TRolTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit TRolTabBar(QWidget *parent = nullptr);

    // The close box of tab i as it is drawn.
    QRect closeBoxRect(int i) const;
    // The close box of the active tab as last drawn; null after a tab change
    // until the next drawing.
    QRect storedCloseBox() const { return m_closeBox; }
    bool hasStoredCloseBox() const { return m_bBoxDrawn; }
    void forgetCloseBox() { m_bBoxDrawn = false; }
    // Asked before the user moves to another tab; false refuses the change.
    void setChangeGuard(std::function<bool(int)> mayChange) { m_mayChange = std::move(mayChange); }

signals:
    // Mouse released on the bar: inside the stored close box or not.
    void released(bool bOnCloseBox);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void wheelEvent(QWheelEvent *pEvent) override;
    QSize tabSizeHint(int index) const override;

private:
    bool mayChangeTo(int index) const;

    std::function<bool(int)> m_mayChange;
    QRect m_closeBox;
    bool m_bBoxDrawn = false;
};
