// The marks-and-sums window: the grid of one competitor's marks and sums in
// a window of its own that stays open beside the main window. The mark input
// gives it the competitor just entered, the main window the competitor whose
// marks a remote controller has sent. It cannot be resized; closing it or
// Esc only hides it.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QTabWidget;
class TMarksPanel;
class _Competition;

class TFormGDS : public QDialog
{
    Q_OBJECT
public:
    explicit TFormGDS(QWidget *parent = nullptr);

    void setCompetition(_Competition *pComp);
    void setCompetitor(int iNumber);
    _Competition *competition() const;
    int competitor() const;
    void updateForm();
    // Called before a competition is closed: the window no longer shows it
    // and hides when it did.
    void forgetCompetition(_Competition *pComp);
    // Refreshes and shows the window (not modally) in front.
    void showFor(_Competition *pComp, int iNumber);

    TMarksPanel *panel() const { return m_pPanel; }
    QTabWidget *PageControl1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;

private:
    TMarksPanel *m_pPanel;
};
