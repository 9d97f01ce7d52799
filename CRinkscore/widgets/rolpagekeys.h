// The keys that move between the navigation tree and the page beside it, and
// Enter on a page: pages are plain widgets, not dialogs, so Qt gives them
// neither a default button nor buttons that answer Enter.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QPushButton;
class QWidget;

namespace rol::gui {

// The control of the page that takes the focus when the page is entered from
// outside: the first one in the tab order that is shown, enabled and takes
// the focus by Tab. Null when the page has none.
QWidget *FirstPageField(QWidget *pPage);

// Every push button of the page answers Enter (and Return) while it has the
// focus, as Space does.
void ButtonsAnswerEnter(QWidget *pPage);

// Enter in a field of the page that leaves the key unused (a line edit, a
// check box, a list closed) clicks the default button when it is enabled. Only
// for pages without a grid that takes Enter itself. Includes
// ButtonsAnswerEnter.
void SetPageDefaultButton(QWidget *pPage, QPushButton *pDefault);

// F6 moves the focus from the tree to the page shown beside it (to the
// control that had it last there, else to the page's first field) and from
// anywhere else in the window back to the tree; Esc on the page's first field
// goes back to the tree as well. The tree's selection does not change.
class TRolPaneFocus : public QObject
{
public:
    // pWindow: the window whose F6 is taken; pPaneHost: the widget that holds
    // the pages; page: the page shown now (may be null).
    TRolPaneFocus(QWidget *pWindow, QWidget *pTree, QWidget *pPaneHost, std::function<QWidget *()> page);

    // What F6 does.
    void toggle();
    // Gives the focus to the page; false when it has no control to take it.
    bool focusPage();
    void focusTree();

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    QPointer<QWidget> m_pTree;
    QPointer<QWidget> m_pPaneHost;
    std::function<QWidget *()> m_page;
};

} // namespace rol::gui
