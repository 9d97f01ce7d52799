// The window of the windowed forms launcher: it starts the forms generator,
// shows the generator's console output and closes itself after a countdown.
#pragma once

#include "CSheetgen/cdemoredirector.h"
#include "launcher/rollookups.h"

#include <QWidget>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TFormSheetgen : public QWidget
{
    Q_OBJECT

public:
    // The generator is started for orderFilePath; launcherPath is this
    // program's own path (the archive lies beside it). The window closes
    // after iCountdown ticks of Timer1, which ticks every iTickMs.
    TFormSheetgen(const std::string &orderFilePath, const std::string &launcherPath, rol::ILauncherLookups &lookups,
                  int iTickMs = 1000, int iCountdown = 90, QWidget *parent = nullptr);
    ~TFormSheetgen() override;

    QPlainTextEdit *Memo1;
    QWidget *Panel1;
    QPushButton *BitBtn1;
    QTimer *Timer1;
    // Tells when the window closes itself; a click into the window keeps it open.
    QLabel *LabelCountdown;

    CDemoRedirector &redirector() { return m_redirector; }
    int countdown() const { return m_iCountdown; }
    // Whether the user stopped the self-closing.
    bool keptOpen() const { return m_bKeptOpen; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void StartGenerator();
    void Timer1Timer();
    void BitBtn1Click();
    void writeLine(const std::string &line);
    void keepOpen();
    void showCountdown();

    std::string m_orderFilePath;
    std::string m_launcherPath;
    rol::ILauncherLookups &m_lookups;
    int m_iCountdown;
    bool m_bShown = false;
    bool m_bKeptOpen = false;
    int m_iTickMs;
    CDemoRedirector m_redirector;
};
