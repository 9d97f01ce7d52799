// The remote controller window with two real links: a controller played by
// the test on 127.0.0.1, the captions and enabling on connect, loss and
// disconnect, the log, the competition choices and the settings.
#include "CRinkscore/remote/TFrmRemoteController.h"
#include "model/competition/rolchampionship.h"
#include "remote/remotetesthelp.h"
#include "remote/rolmodremctrl.h"
#include "remote/rolremsettings.h"
#include "screenshot.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using rol::test::LoopbackController;

namespace {

// Waits, with the window's events running, until the condition holds.
template <typename Condition> bool waitFor(Condition condition, int iMillis = 10000)
{
    return QTest::qWaitFor(condition, iMillis);
}

class RemoteWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadBuiltinTables();
        rol::test::CompSetup ladies;
        rol::test::makeCompetition(dir.file("DATA001B.ROL"), ladies);
        rol::test::CompSetup men;
        men.name = "Men";
        rol::test::makeCompetition(dir.file("DATA002B.ROL"), men);
        ASSERT_TRUE(championship.setChampHome(dir.path().c_str()));
    }
    void TearDown() override
    {
        if (window)
            window->disconnectAll();
        window.reset();
    }
    void open(int cntCompetitions)
    {
        for (int i = 1; i <= cntCompetitions; ++i)
            championship.open(dir.file("DATA00" + std::to_string(i) + "B.ROL").c_str());
        window = std::make_unique<TFrmRemoteController>(mgmr, championship, settings);
        OpenRemoteController(*window, mgmr, championship);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Picks a competition the way the keyboard does: the choice is "activated".
    void choose(QComboBox *pCombo, int iIndex)
    {
        pCombo->setFocus();
        if (iIndex == pCombo->count() - 1) {
            QTest::keyClick(pCombo, Qt::Key_End);
            return;
        }
        QTest::keyClick(pCombo, Qt::Key_Home);
        for (int i = 0; i < iIndex; ++i)
            QTest::keyClick(pCombo, Qt::Key_Down);
    }
    QString log() const { return window->MemoLog->toPlainText(); }
    bool logHas(const QString &line) const { return log().split('\n').contains(line); }

    rol::test::HookRecorder hooks{false};
    rol::test::TempDir dir;
    rol::test::TempDir settingsDir;
    std::string settings = settingsDir.file("remote.ini");
    _Championship championship;
    ModelRemoteMgmr mgmr;
    std::unique_ptr<TFrmRemoteController> window;
};

TEST_F(RemoteWindow, ConnectConversationLossAndDisconnect)
{
    open(2);
    EXPECT_EQ(window->windowTitle(), "Remote Controller");
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // fixed size
    // The mapping of the folder was written on opening.
    EXPECT_TRUE(fs::exists(dir.path() / "remctrl.xml"));
    EXPECT_EQ(mgmr.count(), 4); // two events per competition

    LoopbackController controller;
    QSignalSpy spy(window.get(), &TFrmRemoteController::remoteConnectedChanged);
    EXPECT_FALSE(window->ButtonConnect1->isEnabled()); // no competition chosen yet
    choose(window->ComboBoxCompetition1, 1);           // "Men"
    ASSERT_TRUE(window->ButtonConnect1->isEnabled());
    window->EditHost1->setText("127.0.0.1");
    window->EditPort1->setText(QString::number(controller.port()));
    QTest::mouseClick(window->ButtonConnect1, Qt::LeftButton);

    ASSERT_TRUE(waitFor([&] { return window->ButtonConnect1->text() == "Disconnect"; }));
    ASSERT_TRUE(controller.accept());
    EXPECT_TRUE(window->ButtonConnect1->isEnabled());
    EXPECT_FALSE(window->ComboBoxCompetition1->isEnabled());
    EXPECT_FALSE(window->EditHost1->isEnabled());
    EXPECT_FALSE(window->EditPort1->isEnabled());
    EXPECT_TRUE(window->ComboBoxCompetition2->isEnabled());
    EXPECT_FALSE(window->ButtonClose->isEnabled());
    EXPECT_TRUE(ModelRemoteCtrl());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
    // Link 1 serves the competition chosen: its events are bound to controller 1.
    EXPECT_EQ(mgmr.event(2)->getControllerNo(), 1);
    EXPECT_EQ(mgmr.event(0)->getControllerNo(), 0);

    // The window refuses to close while connected.
    window->close();
    EXPECT_TRUE(window->isVisible());

    ASSERT_TRUE(controller.sendLine("WHO?"));
    std::string line;
    ASSERT_TRUE(controller.readLine(line));
    EXPECT_EQ(line, "ID-RINKSCORE");
    const QString peer = QString("127.0.0.1:%1").arg(controller.port());
    ASSERT_TRUE(waitFor([&] { return logHas("Send ID-RINKSCORE, waiting for Response"); })) << log().toStdString();
    EXPECT_TRUE(logHas("Connected to " + peer));
    EXPECT_TRUE(logHas("[" + peer + "] <WHO?>"));

    const auto answer = controller.ask("SKATER,3,1", 1);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].rfind("SKATER,3,1,Skater ", 0), 0u) << answer[0];
    ASSERT_TRUE(waitFor([&] { return logHas("SEND: " + QString::fromStdString(answer[0])); })) << log().toStdString();
    rol::test::saveScreenshot(window.get(), "remote-controller");

    // The controller goes away: the link is lost.
    controller.close();
    ASSERT_TRUE(waitFor([&] { return window->ButtonConnect1->text() == "Connect"; }));
    ASSERT_TRUE(waitFor([&] { return logHas("Worker Thread ended!"); })) << log().toStdString();
    EXPECT_TRUE(window->ComboBoxCompetition1->isEnabled());
    EXPECT_TRUE(window->ButtonClose->isEnabled());
    EXPECT_FALSE(ModelRemoteCtrl());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toBool(), false);
    EXPECT_EQ(mgmr.event(2)->getControllerNo(), 0);

    // Connected again, then disconnected by the user.
    QTest::mouseClick(window->ButtonConnect1, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return window->ButtonConnect1->text() == "Disconnect"; }));
    ASSERT_TRUE(controller.accept());
    QTest::mouseClick(window->ButtonConnect1, Qt::LeftButton);
    EXPECT_EQ(window->ButtonConnect1->text(), "Connect");
    EXPECT_TRUE(controller.waitClosed());
    EXPECT_FALSE(ModelRemoteCtrl());
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(3).at(0).toBool(), false);

    // "Clear Log" empties the log; the window closes now and keeps the settings.
    QTest::mouseClick(window->ButtonClearLog, Qt::LeftButton);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(window->close());
    const sRemoteSettings stored = ReadRemoteSettings(settings);
    EXPECT_EQ(stored.link[0].host, "127.0.0.1");
    EXPECT_EQ(stored.link[0].port, std::to_string(controller.port()));
    EXPECT_EQ(stored.link[1].port, REMOTE_DEFAULT_PORT_2);
}

TEST_F(RemoteWindow, SecondLinkHasItsOwnCaptionAndCompetition)
{
    open(2);
    LoopbackController controller;
    EXPECT_EQ(window->ButtonConnect2->text(), "Connect 2");
    choose(window->ComboBoxCompetition1, 0);
    // The competition of link 1 cannot be chosen for link 2 as well.
    choose(window->ComboBoxCompetition2, 0);
    EXPECT_EQ(window->ComboBoxCompetition2->currentIndex(), -1);
    EXPECT_EQ(hooks.beeps(), 1);
    EXPECT_FALSE(window->ButtonConnect2->isEnabled());

    choose(window->ComboBoxCompetition2, 1);
    window->EditHost2->setText("127.0.0.1");
    window->EditPort2->setText(QString::number(controller.port()));
    QTest::mouseClick(window->ButtonConnect2, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return window->ButtonConnect2->text() == "Disconnect"; }));
    ASSERT_TRUE(controller.accept());
    EXPECT_EQ(window->ButtonConnect1->text(), "Connect");
    EXPECT_TRUE(window->isLinkConnected(2));
    EXPECT_EQ(mgmr.event(2)->getControllerNo(), 2);
    // Opening the window again keeps the mapping of the connected link.
    OpenRemoteController(*window, mgmr, championship);
    EXPECT_EQ(mgmr.event(2)->getControllerNo(), 2);
    QTest::mouseClick(window->ButtonConnect2, Qt::LeftButton);
    EXPECT_EQ(window->ButtonConnect2->text(), "Connect 2");
    EXPECT_EQ(mgmr.event(2)->getControllerNo(), 0);
}

TEST_F(RemoteWindow, OneOpenCompetitionIsChosenForLinkOne)
{
    open(1);
    EXPECT_EQ(window->ComboBoxCompetition1->currentText(), "Ladies");
    EXPECT_EQ(window->ComboBoxCompetition2->currentIndex(), -1);
    EXPECT_TRUE(window->ButtonConnect1->isEnabled());
    // A competition opened later is offered when the window is shown again.
    championship.open(dir.file("DATA002B.ROL").c_str());
    window->hide();
    window->show();
    EXPECT_EQ(window->ComboBoxCompetition2->count(), 2);
    EXPECT_EQ(window->ComboBoxCompetition1->currentText(), "Ladies");
}

// A controller that is not there: the window stays usable and says why.
TEST_F(RemoteWindow, RefusedConnectionIsLoggedAndShown)
{
    open(1);
    int iPort = 0;
    {
        LoopbackController gone; // its port is free again afterwards
        iPort = gone.port();
    }
    window->EditHost1->setText("127.0.0.1");
    window->EditPort1->setText(QString::number(iPort));
    QTest::mouseClick(window->ButtonConnect1, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !hooks.messages().empty(); }));
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_NE(hooks.messages()[0].text.find("Can't connect the remote controller:\rcannot connect to 127.0.0.1:" +
                                            std::to_string(iPort)),
              std::string::npos)
        << hooks.messages()[0].text;
    EXPECT_TRUE(log().contains("Can't connect: cannot connect to 127.0.0.1:" + QString::number(iPort)));
    EXPECT_EQ(window->ButtonConnect1->text(), "Connect");
    EXPECT_TRUE(window->ButtonConnect1->isEnabled());
    EXPECT_TRUE(window->EditPort1->isEnabled());
    EXPECT_FALSE(ModelRemoteCtrl());

    // A port that is no number is refused before anything is tried.
    hooks.clear();
    window->EditPort1->setText("80a");
    QTest::mouseClick(window->ButtonConnect1, Qt::LeftButton);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "The port must be a number from 1 to 65535.");
}

// A controller whose host does not answer: connecting waits in the
// background, the window keeps working meanwhile, and the failure is logged
// when the wait ends.
TEST_F(RemoteWindow, HostThatDoesNotAnswerLeavesTheWindowUsable)
{
    open(1);
    // A listener whose queue is full takes no further connection: the
    // handshake of the link goes unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        fillers.push_back(fd);
    }
    QTest::qWait(200);

    window->EditHost1->setText("127.0.0.1");
    window->EditPort1->setText(QString::number(ntohs(addr.sin_port)));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window->ButtonConnect1, Qt::LeftButton);
    EXPECT_LT(clock.elapsed(), 1000); // the click returns at once
    EXPECT_FALSE(window->ButtonConnect1->isEnabled());
    EXPECT_FALSE(window->ButtonClose->isEnabled());
    EXPECT_FALSE(window->EditPort1->isEnabled());
    // The window answers meanwhile.
    QTest::qWait(300);
    QTest::mouseClick(window->ButtonClearLog, Qt::LeftButton);
    EXPECT_TRUE(log().isEmpty());
    window->close();
    EXPECT_TRUE(window->isVisible()); // not while connecting

    ASSERT_TRUE(waitFor([&] { return !hooks.messages().empty(); }, 15000));
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_TRUE(log().contains("Can't connect: cannot connect to 127.0.0.1:")) << log().toStdString();
    EXPECT_TRUE(window->ButtonConnect1->isEnabled());
    EXPECT_TRUE(window->ButtonClose->isEnabled());
    EXPECT_FALSE(ModelRemoteCtrl());
    for (int fd : fillers)
        ::close(fd);
    ::close(listener);
}

} // namespace
