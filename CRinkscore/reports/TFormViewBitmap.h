// The preview window of the reports: one A4 page, drawn at the screen's
// resolution as the printer would draw it (without the page headlines), in
// a scroll box. One window serves every report node; the report handlers
// draw into it when their node is shown.
//
// Arrow keys scroll the page by one step. Every key press sounds the beep.
// On the result and place-marks pages F8 and the context menu's "Why This
// Place..." ask for the decision in words (explainRequested).
#pragma once

#include "reports/rolreportpage.h"

#include <QWidget>

#include <string>

class QLabel;
class QScrollArea;
class _Competition;

class TFormViewBitmap : public QWidget
{
    Q_OBJECT

public:
    explicit TFormViewBitmap(QWidget *parent = nullptr);
    ~TFormViewBitmap() override;

    // Draws page iPage of the report onto a new A4 picture at the resolution
    // of Image1, shows it and scrolls to its top left corner.
    void showReport(_Competition *pComp, eReportKind kind, int iArg, int iPage);
    // Shows no picture.
    void clearReport();
    // Instead of the report: the message that its result cannot be read.
    void showUnreadable(const std::string &error);

    QScrollArea *ScrollBox1;
    QLabel *Image1;

    // The result kind (1..10) whose decision the page can explain; 0 when
    // the page shows no result.
    int explainableResultKind() const { return m_iExplainKind; }

signals:
    void explainRequested(int iResultKind);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void FormKeyDown(QKeyEvent *event);
    void FormKeyPress(QKeyEvent *event);

    int m_iExplainKind = 0;
};
