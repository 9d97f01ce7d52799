// The remote controller window: two links, each with its competition, host
// and port, connected and disconnected here, and the log of both links'
// conversations. The window is created once and shown without being modal;
// while a link is connected it cannot be closed.
#pragma once

#include "remote/rolremlink.h"

#include <QWidget>

#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class _Championship;
class _Competition;
class ModelRemoteMgmr;
class AdaptorRinkscoreExt;

class TFrmRemoteController : public QWidget
{
    Q_OBJECT
public:
    // The most lines the log keeps; older ones are dropped.
    static constexpr int MaxLogLines = 10000;

    // The program's mapping, championship and settings.
    explicit TFrmRemoteController(QWidget *parent = nullptr);
    // settingsFile: an INI file instead of the program's settings (tests).
    TFrmRemoteController(ModelRemoteMgmr &mgmr, _Championship &championship, const std::string &settingsFile,
                         QWidget *parent = nullptr);
    ~TFrmRemoteController() override;

    bool isLinkConnected(int iLink) const;
    bool isAnyLinkConnected() const;
    // True while a link is connected (or connecting) for the competition.
    bool servesCompetition(const _Competition *pCompetition) const;
    // Fills both competition choices with the open competitions (done on
    // every activation of the window).
    void fillCompetitions();
    // Disconnects both links (the program's end).
    void disconnectAll();

    QComboBox *ComboBoxCompetition1 = nullptr;
    QComboBox *ComboBoxCompetition2 = nullptr;
    QLineEdit *EditHost1 = nullptr;
    QLineEdit *EditPort1 = nullptr;
    QLineEdit *EditHost2 = nullptr;
    QLineEdit *EditPort2 = nullptr;
    QPushButton *ButtonConnect1 = nullptr;
    QPushButton *ButtonConnect2 = nullptr;
    QPlainTextEdit *MemoLog = nullptr;
    QPushButton *ButtonClearLog = nullptr;
    QPushButton *ButtonClose = nullptr;

signals:
    // Sent when the first link connects (true) and when the last one is
    // disconnected or lost (false): the main window runs its hand-over timer
    // only while a remote controller is connected.
    void remoteConnectedChanged(bool bAnyConnected);

public slots:
    void ButtonConnect1Click();
    void ButtonConnect2Click();
    void ButtonClearLogClick();
    // Appends what the links have logged since the last call.
    void pollLog();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Link;

    void toggleLink(int iLink);
    void connectLink(int iLink);
    void competitionChosen(int iLink);
    void linkStateChanged(int iLink, bool bConnected);
    void updateControls();
    void saveSettings() const;
    Link &link(int iLink) const;

    ModelRemoteMgmr &m_mgmr;
    _Championship &m_championship;
    std::string m_settingsFile;
    std::unique_ptr<AdaptorRinkscoreExt> m_adaptor;
    cRemoteLogQueue m_logQueue;
    std::unique_ptr<Link> m_links[2];
    QTimer *m_logTimer = nullptr;
    bool m_bWasConnected = false;
    int m_iConnecting = 0;                                 // the link being connected, 0 when none
    const _Competition *m_pServed[2] = {nullptr, nullptr}; // per link, while connected or connecting
};

// What the main window's "Remote Controller..." does: reloads the event
// mapping of the championship folder (remctrl.xml, written from the folder's
// competitions when missing) and shows the window. While a link is connected
// the mapping with its bindings is kept as it is.
void OpenRemoteController(TFrmRemoteController &window, ModelRemoteMgmr &mgmr, const _Championship &championship);
