/*
 * Keyboard handling for pages that sit beside a navigation tree. isEnter accepts an unmodified
 * Return or Enter. TDefaultButtonFilter, installed on a page, turns such a key into a click on the
 * default button after moving the focus to it, then returns the focus to where it was.
 * FirstPageField walks the focus chain for the page's first usable control. TRolPaneFocus owns an
 * F6 shortcut for the whole window and filters the pane host for Esc. Both use FirstPageField to
 * decide where the focus goes or when it leaves.
 */
#include "CRinkscore/widgets/rolpagekeys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace rol::gui {

namespace {

bool isEnter(const QEvent *pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return false;
    const auto *pKey = static_cast<const QKeyEvent *>(pEvent);
    // The keypad flag is masked out, so the keypad's Enter counts as Enter.
    const Qt::KeyboardModifiers mods = pKey->modifiers() & ~Qt::KeypadModifier;
    return (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// Clicks the page's default button on an Enter that no control of the page
// used: the key reaches the page only when the focused control left it.
class TDefaultButtonFilter : public QObject
{
public:
    TDefaultButtonFilter(QWidget *pPage, QPushButton *pDefault)
        : QObject(pPage)
        , m_pDefault(pDefault)
    {
    }

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        // Every other event passes on unchanged.
        if (!isEnter(pEvent) || m_pDefault == nullptr)
            return false;
        Q_UNUSED(pWatched);
        if (!m_pDefault->isEnabled() || !m_pDefault->isVisible())
            return false;
        // As with a click on the button, the focused control is left first:
        // a page takes some choices when a control loses the focus. The
        // focus then goes back to where the user was typing.
        QPointer<QWidget> pFrom = QApplication::focusWidget();
        m_pDefault->setFocus(Qt::OtherFocusReason);
        // Checked again because the focus change can run page code that disables the button.
        if (m_pDefault->isEnabled())
            m_pDefault->click();
        // The QPointer is null if the click deleted the former focus widget.
        if (pFrom && pFrom != m_pDefault && pFrom->isVisible() && pFrom->isEnabled())
            pFrom->setFocus(Qt::OtherFocusReason);
        // Returning true consumes the Enter.
        return true;
    }

private:
    QPointer<QPushButton> m_pDefault;
};

} // namespace

QWidget *FirstPageField(QWidget *pPage)
{
    if (pPage == nullptr)
        return nullptr;
    // The walk stops when it comes back round to the page or reaches a null widget.
    for (QWidget *pNext = pPage->nextInFocusChain(); pNext && pNext != pPage; pNext = pNext->nextInFocusChain()) {
        // The TabFocus bit is set for both the Tab and the Strong focus policies.
        if (pPage->isAncestorOf(pNext) && pNext->isVisibleTo(pPage) && pNext->isEnabled() &&
            (pNext->focusPolicy() & Qt::TabFocus))
            return pNext;
    }
    return nullptr;
}

void ButtonsAnswerEnter(QWidget *pPage)
{
    // findChildren searches all descendants, not only direct children.
    for (QPushButton *pButton : pPage->findChildren<QPushButton *>())
        pButton->setAutoDefault(true);
}

void SetPageDefaultButton(QWidget *pPage, QPushButton *pDefault)
{
    ButtonsAnswerEnter(pPage);
    pPage->installEventFilter(new TDefaultButtonFilter(pPage, pDefault));
}

TRolPaneFocus::TRolPaneFocus(QWidget *pWindow, QWidget *pTree, QWidget *pPaneHost, std::function<QWidget *()> page)
    : QObject(pWindow)
    , m_pTree(pTree)
    , m_pPaneHost(pPaneHost)
    , m_page(std::move(page))
{
    auto *pShortcut = new QShortcut(QKeySequence(Qt::Key_F6), pWindow);
    pShortcut->setObjectName(QStringLiteral("ShortcutPaneFocus"));
    // The window context makes F6 work wherever the focus is in the window.
    pShortcut->setContext(Qt::WindowShortcut);
    connect(pShortcut, &QShortcut::activated, this, [this] { toggle(); });
    // Esc that no control of a page used arrives here on its way up.
    pPaneHost->installEventFilter(this);
}

void TRolPaneFocus::toggle()
{
    if (m_pTree && m_pTree->hasFocus()) {
        focusPage();
        return;
    }
    focusTree();
}

bool TRolPaneFocus::focusPage()
{
    QWidget *pPage = m_page ? m_page() : nullptr;
    if (pPage == nullptr || !pPage->isVisible())
        return false;
    QWidget *pFocus = pPage->focusWidget();
    // The remembered control is dropped when it is gone, hidden, disabled or outside the page.
    if (pFocus == nullptr || pFocus == pPage || !pPage->isAncestorOf(pFocus) || !pFocus->isVisibleTo(pPage) ||
        !pFocus->isEnabled())
        pFocus = FirstPageField(pPage);
    if (pFocus == nullptr)
        return false;
    pFocus->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void TRolPaneFocus::focusTree()
{
    if (m_pTree)
        m_pTree->setFocus(Qt::ShortcutFocusReason);
}

bool TRolPaneFocus::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pWatched == m_pPaneHost && pEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(pEvent)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent *>(pEvent)->modifiers() == Qt::NoModifier) {
        QWidget *pPage = m_page ? m_page() : nullptr;
        QWidget *pFocus = QApplication::focusWidget();
        // Esc elsewhere on the page passes on for other handlers.
        if (pPage != nullptr && pFocus != nullptr && pFocus == FirstPageField(pPage)) {
            focusTree();
            return true;
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

} // namespace rol::gui
