/*
 * A window that shows one competitor's marks and sums in a TMarksPanel tab, beside a read-only
 * results memo. The setters and getters pass straight through to the panel. showFor sets
 * competition and competitor, refreshes the panel, then shows the window in front. The window is
 * modeless. keyPressEvent and the event filter on the grid and memo make Esc hide it rather than
 * close it.
 */
#include "CRinkscore/marks/TFormGDS.h"

#include "CRinkscore/marks/TMarksPanel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TFormGDS::TFormGDS(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("TFormGDS");
    setWindowTitle(QStringLiteral("Marks and Sums"));
    // Modeless, so the main window and the mark input keep taking input while this window is open.
    setModal(false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    m_pPanel = new TMarksPanel(96, 8, PageControl1);
    PageControl1->addTab(m_pPanel, QStringLiteral("Marks and Sums"));
    Memo1 = new QPlainTextEdit(PageControl1);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    PageControl1->addTab(Memo1, QStringLiteral("Results"));

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(PageControl1);

    // Esc in the grid or the memo hides the window as it does on the window.
    m_pPanel->StringGrid1->installEventFilter(this);
    Memo1->installEventFilter(this);
    adjustSize();
    // Fixing the size to the laid-out size hint is what keeps the window from being resized.
    setFixedSize(sizeHint());
}

void TFormGDS::setCompetition(_Competition *pComp)
{
    m_pPanel->setCompetition(pComp);
}

void TFormGDS::setCompetitor(int iNumber)
{
    m_pPanel->setCompetitor(iNumber);
}

_Competition *TFormGDS::competition() const
{
    return m_pPanel->competition();
}

int TFormGDS::competitor() const
{
    return m_pPanel->competitor();
}

void TFormGDS::updateForm()
{
    m_pPanel->updateForm();
}

void TFormGDS::forgetCompetition(_Competition *pComp)
{
    if (pComp == nullptr || competition() != pComp)
        return;
    // The window hides first, so it never shows an empty panel before the competition it displayed
    // is closed.
    hide();
    setCompetition(nullptr);
    setCompetitor(0);
}

void TFormGDS::showFor(_Competition *pComp, int iNumber)
{
    setCompetition(pComp);
    setCompetitor(iNumber);
    updateForm();
    show();
    raise();
}

bool TFormGDS::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    // Returning true keeps Esc from reaching the grid or memo once the window has hidden itself.
    if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(pEvent)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TFormGDS::keyPressEvent(QKeyEvent *pEvent)
{
    // QDialog would reject on Esc; hiding is all that is wanted, and Enter
    // must not close the window either.
    if (pEvent->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(pEvent);
}
