/*
 * Runs two remote controller links side by side and shows what both links log. Each link has a
 * competition choice, host, port and a connect button. A connect validates the fields, saves them,
 * marks the link as connecting and calls cRemoteLink::connect on a thread of its own. The result,
 * and every later state report from the link, is queued back to the window's thread, where
 * linkStateChanged refreshes the controls and emits remoteConnectedChanged when the any-connected
 * state flips. m_iConnecting allows one connect at a time and, with the connected state, locks a
 * link's fields and the closing of the window.
 */
#include "CRinkscore/remote/TFrmRemoteController.h"

#include "CRinkscore/forms/roltextedge.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/rolplatform.h"
#include "remote/roladaptor.h"
#include "remote/rolmodremctrl.h"
#include "remote/rolremsettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

#define ROL_MODULE "CRinkscore/remote/TFrmRemoteController"

namespace {

constexpr int WINDOW_WIDTH = 600;
constexpr int WINDOW_HEIGHT = 480;

// The combo's item data holds the competition's address as a quintptr; with no current item (index
// -1) there is no competition.
_Competition *competitionOf(const QComboBox *pCombo)
{
    if (pCombo->currentIndex() < 0)
        return nullptr;
    return reinterpret_cast<_Competition *>(pCombo->currentData().value<quintptr>());
}

} // namespace

// Everything of one controller: its widgets, the caption the button returns to after Disconnect,
// the link object and the thread of a pending connect.
struct TFrmRemoteController::Link {
    int iNumber = 0;
    QComboBox *pCombo = nullptr;
    QLineEdit *pHost = nullptr;
    QLineEdit *pPort = nullptr;
    QPushButton *pButton = nullptr;
    QString connectCaption;
    std::unique_ptr<cRemoteLink> link;
    std::thread connecting; // runs connect, which waits for the controller
};

TFrmRemoteController::TFrmRemoteController(QWidget *parent)
    : TFrmRemoteController(ModelRemoteMgmr::instance(), _Championship::instance(), std::string(), parent)
{
}

TFrmRemoteController::TFrmRemoteController(ModelRemoteMgmr &mgmr, _Championship &championship,
                                           const std::string &settingsFile, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_mgmr(mgmr)
    , m_championship(championship)
    , m_settingsFile(settingsFile)
    , m_adaptor(std::make_unique<AdaptorRinkscoreExt>(mgmr))
{
    setObjectName("TFrmRemoteController");
    setWindowTitle(QStringLiteral("Remote Controller"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    // Host and port of both links start from the saved settings; link n reads entry n - 1.
    const sRemoteSettings settings = ReadRemoteSettings(m_settingsFile);
    auto *pLinks = new QHBoxLayout;
    for (int n = 1; n <= 2; ++n) {
        m_links[n - 1] = std::make_unique<Link>();
        Link &l = *m_links[n - 1];
        l.iNumber = n;
        auto *pBox = new QGroupBox(QStringLiteral("Remote Controller %1").arg(n), this);
        l.pCombo = new QComboBox(pBox);
        l.pCombo->setObjectName(QStringLiteral("ComboBoxCompetition%1").arg(n));
        l.pCombo->setMinimumWidth(160);
        l.pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        l.pHost = new QLineEdit(QString::fromStdString(settings.link[n - 1].host), pBox);
        l.pHost->setObjectName(QStringLiteral("EditHost%1").arg(n));
        l.pPort = new QLineEdit(QString::fromStdString(settings.link[n - 1].port), pBox);
        l.pPort->setObjectName(QStringLiteral("EditPort%1").arg(n));
        l.connectCaption = n == 1 ? QStringLiteral("Connect") : QStringLiteral("Connect 2");
        l.pButton = new QPushButton(l.connectCaption, pBox);
        l.pButton->setObjectName(QStringLiteral("ButtonConnect%1").arg(n));
        auto *pGrid = new QGridLayout(pBox);
        auto *pCompLabel = new QLabel(QStringLiteral("&Competition:"), pBox);
        pCompLabel->setBuddy(l.pCombo);
        auto *pHostLabel = new QLabel(QStringLiteral("&Host:"), pBox);
        pHostLabel->setBuddy(l.pHost);
        auto *pPortLabel = new QLabel(QStringLiteral("&Port:"), pBox);
        pPortLabel->setBuddy(l.pPort);
        pGrid->addWidget(pCompLabel, 0, 0);
        pGrid->addWidget(l.pCombo, 0, 1);
        pGrid->addWidget(pHostLabel, 1, 0);
        pGrid->addWidget(l.pHost, 1, 1);
        pGrid->addWidget(pPortLabel, 2, 0);
        pGrid->addWidget(l.pPort, 2, 1);
        pGrid->addWidget(l.pButton, 3, 1, Qt::AlignRight);
        pLinks->addWidget(pBox);

        // Each link gets its number, the shared mapping, adaptor and championship, and the log
        // queue's sink; pollLog drains what the links write there.
        l.link = std::make_unique<cRemoteLink>(
            n, m_mgmr, *m_adaptor, m_championship, m_logQueue.sink(), [this](int iController, bool bConnected) {
                // From the connecting thread or a worker: handled on the window's thread.
                QMetaObject::invokeMethod(
                    this, [this, iController, bConnected] { linkStateChanged(iController, bConnected); },
                    Qt::QueuedConnection);
            });
        // activated is sent only for a user's choice, not for setCurrentIndex, so the refills in
        // fillCompetitions don't run the duplicate check.
        connect(l.pCombo, QOverload<int>::of(&QComboBox::activated), this, [this, n] { competitionChosen(n); });
    }
    ComboBoxCompetition1 = m_links[0]->pCombo;
    ComboBoxCompetition2 = m_links[1]->pCombo;
    EditHost1 = m_links[0]->pHost;
    EditPort1 = m_links[0]->pPort;
    EditHost2 = m_links[1]->pHost;
    EditPort2 = m_links[1]->pPort;
    ButtonConnect1 = m_links[0]->pButton;
    ButtonConnect2 = m_links[1]->pButton;

    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName("MemoLog");
    MemoLog->setReadOnly(true);
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoLog->setMaximumBlockCount(MaxLogLines);
    ButtonClearLog = new QPushButton(QStringLiteral("Clear Log"), this);
    ButtonClearLog->setObjectName("ButtonClearLog");
    ButtonClose = new QPushButton(QStringLiteral("Close"), this);
    ButtonClose->setObjectName("ButtonClose");

    auto *pButtons = new QHBoxLayout;
    pButtons->addWidget(ButtonClearLog);
    pButtons->addStretch();
    pButtons->addWidget(ButtonClose);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pLinks);
    pLayout->addWidget(MemoLog, 1);
    pLayout->addLayout(pButtons);
    setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);

    connect(ButtonConnect1, &QPushButton::clicked, this, &TFrmRemoteController::ButtonConnect1Click);
    connect(ButtonConnect2, &QPushButton::clicked, this, &TFrmRemoteController::ButtonConnect2Click);
    connect(ButtonClearLog, &QPushButton::clicked, this, &TFrmRemoteController::ButtonClearLogClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);

    // Links log from other threads into m_logQueue; this timer appends the queued lines every 100
    // ms. pollLog is also called directly before the window's own log lines, so the order stays
    // right.
    m_logTimer = new QTimer(this);
    m_logTimer->setInterval(100);
    connect(m_logTimer, &QTimer::timeout, this, &TFrmRemoteController::pollLog);
    m_logTimer->start();

    fillCompetitions();
    updateControls();
}

// Each pending connect thread is joined first, so connect has returned before the links are
// disconnected.
TFrmRemoteController::~TFrmRemoteController()
{
    for (auto &l : m_links) {
        if (l->connecting.joinable())
            l->connecting.join();
    }
    disconnectAll();
}

TFrmRemoteController::Link &TFrmRemoteController::link(int iLink) const
{
    // iLink is 1 or 2, while m_links is indexed from 0.
    ROL_ASSERT(iLink == 1 || iLink == 2);
    return *m_links[iLink - 1];
}

bool TFrmRemoteController::isLinkConnected(int iLink) const
{
    return link(iLink).link->isConnected();
}

bool TFrmRemoteController::isAnyLinkConnected() const
{
    return isLinkConnected(1) || isLinkConnected(2);
}

bool TFrmRemoteController::servesCompetition(const _Competition *pCompetition) const
{
    for (int n = 1; n <= 2; ++n) {
        // m_pServed keeps its entry after a link drops; the connected-or-connecting test keeps
        // such a stale entry from counting.
        if (pCompetition != nullptr && m_pServed[n - 1] == pCompetition && (isLinkConnected(n) || m_iConnecting == n))
            return true;
    }
    return false;
}

void TFrmRemoteController::fillCompetitions()
{
    const int cntOpen = m_championship.count();
    for (auto &l : m_links) {
        // A connected link keeps its competition; the choice is locked anyway.
        if (l->link->isConnected() || m_iConnecting == l->iNumber)
            continue;
        // The chosen competition is remembered by address and found again after the refill. If it
        // is no longer open, findData gives -1 and the combo is left empty.
        _Competition *pChosen = competitionOf(l->pCombo);
        l->pCombo->clear();
        for (int i = 0; i < cntOpen; ++i) {
            _Competition *pComp = m_championship.get(i);
            // Empty slots of the championship are skipped, so combo indexes need not match
            // championship indexes.
            if (pComp == nullptr)
                continue;
            char szName[256] = "";
            pComp->getCompName(szName, sizeof szName);
            l->pCombo->addItem(rol::recordTextToWidget(szName), QVariant::fromValue(reinterpret_cast<quintptr>(pComp)));
        }
        l->pCombo->setCurrentIndex(
            pChosen ? l->pCombo->findData(QVariant::fromValue(reinterpret_cast<quintptr>(pChosen))) : -1);
    }
    // With exactly one open competition it is preselected for link 1. This is skipped if link 1 is
    // locked or link 2 already holds that competition. isEnabled still reflects the lock from the
    // last updateControls.
    if (cntOpen == 1 && ComboBoxCompetition1->isEnabled() && competitionOf(ComboBoxCompetition2) == nullptr)
        ComboBoxCompetition1->setCurrentIndex(0);
    updateControls();
}

void TFrmRemoteController::competitionChosen(int iLink)
{
    Link &l = link(iLink);
    const Link &other = link(iLink == 1 ? 2 : 1);
    _Competition *pComp = competitionOf(l.pCombo);
    // The other link keeps its choice and this one is cleared, so updateControls then disables
    // this link's Connect button.
    if (pComp != nullptr && pComp == competitionOf(other.pCombo)) {
        // One competition answers one controller.
        l.pCombo->setCurrentIndex(-1);
        rol::beep();
    }
    updateControls();
}

void TFrmRemoteController::ButtonConnect1Click()
{
    toggleLink(1);
}

void TFrmRemoteController::ButtonConnect2Click()
{
    toggleLink(2);
}

void TFrmRemoteController::ButtonClearLogClick()
{
    MemoLog->clear();
}

void TFrmRemoteController::toggleLink(int iLink)
{
    Link &l = link(iLink);
    // While either link is connecting, both buttons do nothing.
    if (m_iConnecting != 0)
        return;
    if (l.link->isConnected()) {
        // A manual disconnect updates the window at once instead of waiting for a callback from
        // the link.
        l.link->disconnect();
        linkStateChanged(iLink, false);
        return;
    }
    connectLink(iLink);
}

void TFrmRemoteController::connectLink(int iLink)
{
    Link &l = link(iLink);
    _Competition *pComp = competitionOf(l.pCombo);
    // updateControls disables the button when no competition is chosen, so this only guards.
    if (pComp == nullptr)
        return;
    const std::string host = l.pHost->text().trimmed().toStdString();
    const std::string portText = l.pPort->text().trimmed().toStdString();
    int iPort = 0;
    if (host.empty()) {
        rol::messageBox("Please enter the host of the remote controller.", "Error", rol::MsgButtons::Ok,
                        rol::MsgIcon::Error);
        l.pHost->setFocus();
        return;
    }
    // Both checks come before any state change, so a rejected entry leaves the link idle and the
    // settings unsaved.
    if (!ParseRemotePort(portText, iPort)) {
        rol::messageBox("The port must be a number from 1 to 65535.", "Error", rol::MsgButtons::Ok,
                        rol::MsgIcon::Error);
        l.pPort->setFocus();
        return;
    }
    // Saved only after the checks pass and before the connect, so the entries persist even if the
    // connect fails.
    saveSettings();

    // The connection is made on a thread of its own, so the window stays
    // responsive while the controller does not answer (at most the link's
    // connect timeout).
    m_iConnecting = iLink;
    // Set before the thread starts, so servesCompetition and updateControls already treat the link
    // as busy.
    m_pServed[iLink - 1] = pComp;
    // Pending log lines go out first so they stay ahead of the line, e.g. "Connecting to host:4000
    // ...".
    pollLog();
    MemoLog->appendPlainText(QStringLiteral("Connecting to %1:%2 ...").arg(QString::fromStdString(host)).arg(iPort));
    updateControls();
    // A thread from an earlier attempt that is still joinable must be joined before reassignment;
    // assigning to a joinable std::thread calls std::terminate.
    if (l.connecting.joinable())
        l.connecting.join();
    cRemoteLink *pLink = l.link.get();
    // The thread gets copies of host and port and raw pointers to the link and the competition;
    // only connect runs there.
    l.connecting = std::thread([this, pLink, pComp, host, iPort, iLink] {
        std::string error;
        const bool bOk = pLink->connect(pComp, host, iPort, &error);
        QMetaObject::invokeMethod(
            this,
            [this, bOk, error, iLink] {
                // Runs on the window's thread after connect has returned, so the join only waits
                // for the thread to finish queuing this call.
                Link &done = link(iLink);
                if (done.connecting.joinable())
                    done.connecting.join();
                // Cleared before any reporting, so updateControls and linkStateChanged no longer
                // see the link as connecting.
                m_iConnecting = 0;
                // On failure, only the log, the controls and an error box are updated;
                // remoteConnectedChanged is not sent.
                if (!bOk) {
                    MemoLog->appendPlainText(QString::fromStdString("Can't connect: " + error));
                    updateControls();
                    rol::messageBox("Can't connect the remote controller:\r" + error, "Error", rol::MsgButtons::Ok,
                                    rol::MsgIcon::Error);
                    return;
                }
                pollLog();
                // Passes the link's current state, which can differ from bOk by the time this
                // queued call runs.
                linkStateChanged(iLink, link(iLink).link->isConnected());
            },
            Qt::QueuedConnection);
    });
}

void TFrmRemoteController::linkStateChanged(int iLink, bool bConnected)
{
    Link &l = link(iLink);
    // A link that is still being connected is left alone here; connectLink's queued call handles
    // its outcome.
    if (!bConnected && !l.link->isConnected() && m_iConnecting != iLink) {
        // A lost connection: the worker has ended or is ending; release it and
        // the link's events.
        l.link->disconnect();
    }
    pollLog();
    updateControls();
    const bool bAny = isAnyLinkConnected();
    // Sent only when the any-link state flips. With link 1 connected, connecting link 2 sends
    // nothing, and losing link 1 afterwards sends nothing either.
    if (bAny != m_bWasConnected) {
        m_bWasConnected = bAny;
        emit remoteConnectedChanged(bAny);
    }
}

void TFrmRemoteController::updateControls()
{
    for (auto &l : m_links) {
        const bool bConnected = l->link->isConnected();
        const bool bConnecting = m_iConnecting == l->iNumber;
        // A connected or connecting link keeps its competition, host and port fixed.
        const bool bLocked = bConnected || bConnecting;
        l->pCombo->setEnabled(!bLocked);
        l->pHost->setEnabled(!bLocked);
        l->pPort->setEnabled(!bLocked);
        l->pButton->setText(bConnected ? QStringLiteral("Disconnect") : l->connectCaption);
        // A connected link's button stays usable for Disconnect; to connect, it needs a chosen
        // competition and no connect in progress on either link.
        l->pButton->setEnabled(bConnected || (m_iConnecting == 0 && competitionOf(l->pCombo) != nullptr));
    }
    // Close is possible only with both links idle.
    ButtonClose->setEnabled(!isAnyLinkConnected() && m_iConnecting == 0);
}

void TFrmRemoteController::pollLog()
{
    // take empties the queue, so each line is appended once.
    for (const cRemoteLogQueue::Entry &e : m_logQueue.take())
        MemoLog->appendPlainText(QString::fromStdString(e.line));
}

void TFrmRemoteController::disconnectAll()
{
    for (auto &l : m_links) {
        if (l->link->isConnected())
            l->link->disconnect();
    }
    // Sends false only if a true was sent before.
    if (m_bWasConnected) {
        m_bWasConnected = false;
        emit remoteConnectedChanged(false);
    }
}

void TFrmRemoteController::saveSettings() const
{
    sRemoteSettings settings;
    for (int n = 0; n < 2; ++n) {
        // Both links are written, including the one that is not being connected.
        settings.link[n].host = m_links[n]->pHost->text().trimmed().toStdString();
        settings.link[n].port = m_links[n]->pPort->text().trimmed().toStdString();
    }
    WriteRemoteSettings(settings, m_settingsFile);
}

void TFrmRemoteController::closeEvent(QCloseEvent *event)
{
    // Closing is refused while anything is connected or connecting; the settings are saved only on
    // an accepted close.
    if (isAnyLinkConnected() || m_iConnecting != 0) {
        event->ignore();
        rol::beep();
        return;
    }
    saveSettings();
    event->accept();
}

void TFrmRemoteController::changeEvent(QEvent *event)
{
    // Refilling on activation shows the competitions that are open now, since they may have
    // changed while the window was inactive.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        fillCompetitions();
    QWidget::changeEvent(event);
}

void TFrmRemoteController::showEvent(QShowEvent *event)
{
    fillCompetitions();
    QWidget::showEvent(event);
}

void OpenRemoteController(TFrmRemoteController &window, ModelRemoteMgmr &mgmr, const _Championship &championship)
{
    if (window.isAnyLinkConnected()) {
        // Reloading would unbind the connected links' events.
        debugPrint("TFormApplication::RemoteController1Click: working directory is unchanged\n");
    } else {
        OpenRemoteMapping(mgmr, championship);
    }
    // The window is shown, raised and activated either way; the activation also refills the
    // competition choices through changeEvent.
    window.show();
    window.raise();
    window.activateWindow();
}
