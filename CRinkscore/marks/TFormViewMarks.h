// "View Marks": every mark and sum of one competitor in the data pane. The
// main window's move buttons step through the competitors and its seek
// button picks one (handler TTVHFormViewMarks). "Why This Place..." (the
// button, the context menu or F8) tells the competitor's places in words.
#pragma once

#include "CRinkscore/shell/TTreeViewHandler.h"

#include <QWidget>

class QPushButton;
class TMarksPanel;
class _Competition;

class TFormViewMarks : public QWidget
{
    Q_OBJECT
public:
    explicit TFormViewMarks(QWidget *parent = nullptr);

    void setCompetition(_Competition *pComp);
    // Called before a competition is closed.
    void forgetCompetition(_Competition *pComp);
    void setCompetitor(int iNumber);
    int competitor() const;
    void updateForm();

    void first();
    void previous();
    void next();
    void last();
    void seek();

    TMarksPanel *panel() const { return m_pPanel; }
    QPushButton *ExplainButton;

    // The explanation dialog for the competitor shown.
    void explain();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TMarksPanel *m_pPanel;
};

class TTVHFormViewMarks : public TTreeViewHandler
{
public:
    explicit TTVHFormViewMarks(TFormViewMarks *pForm)
        : m_pForm(pForm)
    {
    }
    void doBefore(_Competition *pComp) override;
    void doAfter(_Competition *pComp) override;
    void doPrint(_Competition *pComp) override;
    void doCopy(_Competition *pComp) override;
    bool canSelect(_Competition *pComp) override;
    void moveFirst(_Competition *pComp) override;
    void movePrev(_Competition *pComp) override;
    void moveNext(_Competition *pComp) override;
    void moveLast(_Competition *pComp) override;
    bool canMove() override;
    void doSeek(_Competition *pComp) override;
    bool canSeek() override;

private:
    TFormViewMarks *m_pForm;
};
