/*
 * Shows every mark and sum of one competitor through a TMarksPanel and steps through the
 * competitors for the tree handler. The handler's doBefore hands the competition to the panel,
 * starts at competitor 1 and redraws. The move methods change only the panel's competitor number
 * and then redraw, while seek leaves the choice and the redraw to the panel. The place explanation
 * can be reached from the button, the context menu or F8, but it opens only while the panel has a
 * competition and a competitor above zero.
 */
#include "CRinkscore/marks/TFormViewMarks.h"

#include "CRinkscore/forms/TFormExplain.h"
#include "CRinkscore/marks/TMarksPanel.h"
#include "model/competition/rolcompetition.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TFormViewMarks::TFormViewMarks(QWidget *parent)
    : QWidget(parent)
    , m_pPanel(new TMarksPanel(86, 12, this))
{
    setObjectName("TFormViewMarks");
    setWindowTitle(QStringLiteral("View Marks"));
    ExplainButton = new QPushButton(QStringLiteral("Why This Place..."), this);
    ExplainButton->setObjectName(QStringLiteral("ExplainButton"));
    ExplainButton->setToolTip(QStringLiteral("The competitor's place in words and numbers (F8)"));
    connect(ExplainButton, &QPushButton::clicked, this, &TFormViewMarks::explain);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pPanel);
    auto *pRow = new QHBoxLayout;
    pRow->addWidget(ExplainButton);
    pRow->addStretch();
    pLayout->addLayout(pRow);
    pLayout->addStretch();
}

void TFormViewMarks::explain()
{
    // With no competition, or with competitor 0 after last() on an empty list, nothing opens.
    if (m_pPanel->competition() != nullptr && competitor() > 0)
        rol::ExplainPlace(this, m_pPanel->competition(), 0, competitor());
}

void TFormViewMarks::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F8) {
        explain();
        return;
    }
    // Keys other than F8 go on to QWidget, so their default handling still happens.
    QWidget::keyPressEvent(event);
}

void TFormViewMarks::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    QAction *pWhy = menu.addAction(QStringLiteral("Why This Place...\tF8"));
    pWhy->setObjectName(QStringLiteral("WhyThisPlace1"));
    connect(pWhy, &QAction::triggered, this, &TFormViewMarks::explain);
    // exec blocks until the menu closes, so the stack menu and its action outlive the click.
    menu.exec(event->globalPos());
}

void TFormViewMarks::setCompetition(_Competition *pComp)
{
    m_pPanel->setCompetition(pComp);
}

void TFormViewMarks::forgetCompetition(_Competition *pComp)
{
    // Another competition closing leaves the panel's own competition in place.
    if (pComp != nullptr && m_pPanel->competition() == pComp)
        m_pPanel->setCompetition(nullptr);
}

void TFormViewMarks::setCompetitor(int iNumber)
{
    m_pPanel->setCompetitor(iNumber);
}

int TFormViewMarks::competitor() const
{
    return m_pPanel->competitor();
}

void TFormViewMarks::updateForm()
{
    m_pPanel->updateForm();
}

void TFormViewMarks::first()
{
    // No count check is needed here: with no competitors, 1 is above the count of 0 and the panel
    // draws no record.
    m_pPanel->setCompetitor(1);
    updateForm();
}

void TFormViewMarks::previous()
{
    // Stops at 1, and the view is still redrawn.
    if (competitor() > 1)
        m_pPanel->setCompetitor(competitor() - 1);
    updateForm();
}

void TFormViewMarks::next()
{
    // Stops at the count: competitor 12 of 12 stays 12.
    if (competitor() < m_pPanel->competitorCount())
        m_pPanel->setCompetitor(competitor() + 1);
    updateForm();
}

void TFormViewMarks::last()
{
    // Without a competition the count is 0, so the number becomes 0 and the panel's updateForm
    // returns after the headers.
    const int n = m_pPanel->competitorCount();
    if (competitor() != n)
        m_pPanel->setCompetitor(n);
    updateForm();
}

void TFormViewMarks::seek()
{
    m_pPanel->seek();
}

void TTVHFormViewMarks::doBefore(_Competition *pComp)
{
    m_pForm->setCompetition(pComp);
    m_pForm->setCompetitor(1);
    m_pForm->updateForm();
}

void TTVHFormViewMarks::doAfter(_Competition *) {}

void TTVHFormViewMarks::doPrint(_Competition *) {}

void TTVHFormViewMarks::doCopy(_Competition *) {}

bool TTVHFormViewMarks::canSelect(_Competition *pComp)
{
    if (!pComp)
        return false;
    // The node can be chosen only once the competition has at least one skater.
    return pComp->data().cntSkater >= 1;
}

void TTVHFormViewMarks::moveFirst(_Competition *)
{
    m_pForm->first();
}

void TTVHFormViewMarks::movePrev(_Competition *)
{
    m_pForm->previous();
}

void TTVHFormViewMarks::moveNext(_Competition *)
{
    m_pForm->next();
}

void TTVHFormViewMarks::moveLast(_Competition *)
{
    m_pForm->last();
}

bool TTVHFormViewMarks::canMove()
{
    // Always allowed, because previous, next and last clamp the number themselves.
    return true;
}

void TTVHFormViewMarks::doSeek(_Competition *)
{
    m_pForm->seek();
}

bool TTVHFormViewMarks::canSeek()
{
    return true;
}
