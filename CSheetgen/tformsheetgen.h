// The window of the windowed forms launcher: it starts the forms generator,
// shows the generator's console output and closes itself after a countdown.
#pragma once

#include "CSheetgen/cdemoredirector.h"
#include "launcher/rollookups.h"

#include <QWidget>
#include <string>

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

    CDemoRedirector &redirector() { return m_redirector; }
    int countdown() const { return m_iCountdown; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void StartGenerator();
    void Timer1Timer();
    void BitBtn1Click();
    void writeLine(const std::string &line);

    std::string m_orderFilePath;
    std::string m_launcherPath;
    rol::ILauncherLookups &m_lookups;
    int m_iCountdown;
    bool m_bShown = false;
    CDemoRedirector m_redirector;
};
