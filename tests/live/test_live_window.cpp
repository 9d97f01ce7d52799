// The "Live Results" window: off until started, the address and its QR code
// while serving, refusals shown in the window.
#include "CRinkscore/live/TFormLiveResults.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "livetesthelp.h"

#include "config/roltexts.h"
#include "model/competition/rolchampionship.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

using namespace rol::test;

namespace {

// A GET from another thread while this one keeps the window's event loop going.
HttpReply getWhileServing(quint16 port, const std::string &path)
{
    // Polling with a zero timeout and qWait(10) keeps Qt events flowing on this thread while
    // httpGet runs on the other. A plain reply.get() here would block this thread's event loop
    // until the reply came, so a server driven by that loop could not answer and the wait would
    // never end.
    auto reply = std::async(std::launch::async, [port, path] { return httpGet(port, path); });
    while (reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(10);
    return reply.get();
}

quint16 portOf(const QString &address)
{
    return static_cast<quint16>(address.section(':', 2).section('/', 0, 0).toUInt());
}

// The pages read the built-in text tables, which the program fills at start.
class LiveWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The comma operator runs LoadBuiltinTables inside the initializer of a function-local
        // static. The tables are therefore loaded once per process, however many times the suite
        // is set up.
        static const bool bLoaded = (LoadBuiltinTables(), true);
        (void)bLoaded;
    }
};

} // namespace

TEST_F(LiveWindow, StartsOnThisComputerShowsTheAddressAndStops)
{
    TempDir dir;
    copyDemo(dir);
    // setChampHome changes the shared singleton. Each test that sets a folder sets it back to ""
    // at its end, so later tests do not find a stale folder.
    ASSERT_TRUE(_Championship::instance().setChampHome(dir.path().string().c_str()));
    TFormLiveResults form(_Championship::instance());
    form.show();
    EXPECT_FALSE(form.isServing());
    EXPECT_TRUE(form.RadioLocal->isChecked());
    EXPECT_EQ(form.SpinPort->value(), 8080);
    EXPECT_TRUE(form.LabelAddress->text().isEmpty());

    // Port 0 lets the system choose a free port, so the test does not depend on 8080 being free.
    // The real port is read back from address().
    form.SpinPort->setValue(0);
    QTest::mouseClick(form.BtnStart, Qt::LeftButton);
    ASSERT_TRUE(form.isServing()) << form.LabelStatus->text().toStdString();
    const QString address = form.address();
    EXPECT_TRUE(address.startsWith("http://127.0.0.1:")) << address.toStdString();
    EXPECT_TRUE(form.LabelAddress->text().contains(address));
    EXPECT_FALSE(form.LabelQr->pixmap().isNull());
    // While serving, the port and the choice between local and LAN are locked.
    EXPECT_FALSE(form.SpinPort->isEnabled());
    EXPECT_FALSE(form.RadioLan->isEnabled());

    const quint16 port = portOf(address);
    const HttpReply page = getWhileServing(port, "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Nordwind-Pokal 2024"), std::string::npos);

    // Another championship folder opened meanwhile: the window says what it serves.
    TempDir other;
    // The singleton now points at an empty folder. Hiding and showing the window again makes it
    // re-read its state. The status must warn about the other folder, and the folder label must
    // still name dir, the folder being served.
    ASSERT_TRUE(_Championship::instance().setChampHome(other.path().string().c_str()));
    form.hide();
    form.show();
    EXPECT_TRUE(form.LabelStatus->text().startsWith("Another championship folder"));
    EXPECT_EQ(form.LabelFolder->text().toStdString(), dir.path().string());

    // BtnStart also stops the server: clicking it while serving must clear the address and the QR
    // image and free the port.
    QTest::mouseClick(form.BtnStart, Qt::LeftButton);
    EXPECT_FALSE(form.isServing());
    EXPECT_TRUE(form.LabelAddress->text().isEmpty());
    EXPECT_TRUE(form.LabelQr->pixmap().isNull());
    EXPECT_EQ(connectTo(port, 500), -1) << "the port still answers after Stop";
    _Championship::instance().setChampHome("");
}

TEST_F(LiveWindow, APortInUseIsShownAndNothingRuns)
{
    TempDir dir;
    copyDemo(dir);
    ASSERT_TRUE(_Championship::instance().setChampHome(dir.path().string().c_str()));
    // The blocker holds a local port, so the window's attempt to listen on that same port fails.
    QTcpServer blocker;
    ASSERT_TRUE(blocker.listen(QHostAddress::LocalHost, 0));
    TFormLiveResults form(_Championship::instance());
    form.show();
    form.SpinPort->setValue(blocker.serverPort());
    QTest::mouseClick(form.BtnStart, Qt::LeftButton);
    EXPECT_FALSE(form.isServing());
    EXPECT_TRUE(form.LabelStatus->text().contains(QString("cannot start on port %1").arg(blocker.serverPort())))
        << form.LabelStatus->text().toStdString();
    // After the refusal the port stays editable, so a different port can be tried.
    EXPECT_TRUE(form.SpinPort->isEnabled());
    _Championship::instance().setChampHome("");
}

TEST_F(LiveWindow, NoChampionshipFolderNoServer)
{
    _Championship::instance().setChampHome("");
    TFormLiveResults form(_Championship::instance());
    form.show();
    // Port 0 would always be free, so only the missing folder can cause the refusal.
    form.SpinPort->setValue(0);
    QTest::mouseClick(form.BtnStart, Qt::LeftButton);
    EXPECT_FALSE(form.isServing());
    EXPECT_EQ(form.LabelStatus->text(), QString("Choose a championship folder first."));
}

TEST_F(LiveWindow, QrImageHasAQuietZoneAndDarkModules)
{
    const QImage image = TFormLiveResults::qrImage("http://10.0.0.2:8080/", 4);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    // The quiet zone is white; the top-left finder pattern starts right after it.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    // Read as four pixels per module with a quiet zone four modules wide, the first 4 x 4 = 16
    // pixels are white. Pixel (17, 17) then lies inside the dark outer ring of the finder pattern.
    EXPECT_EQ(image.pixelColor(4 * 4 + 1, 4 * 4 + 1), QColor(Qt::black));
}

TEST_F(LiveWindow, TheExtraMenuOpensTheWindowWithTheServerOff)
{
    TempDir dir;
    copyDemo(dir);
    // A local _Championship instead of the singleton. The check at 160 shows that the window
    // opened from the menu follows the championship given to TFormApplication.
    _Championship champ;
    ASSERT_TRUE(champ.setChampHome(dir.path().string().c_str()));
    TFormApplication app(champ);
    app.show();
    // Both the menu and the action are found by object name, so renaming either one breaks these
    // lookups.
    auto *pExtra = app.menuBar()->findChild<QMenu *>("Extra1");
    auto *pEntry = app.findChild<QAction *>("LiveResults1");
    ASSERT_NE(pExtra, nullptr);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_TRUE(pExtra->actions().contains(pEntry));
    EXPECT_EQ(pEntry->text(), QString("Live Results..."));
    EXPECT_TRUE(pEntry->isEnabled());

    pEntry->trigger();
    // Triggering the action must create the window as a child of the main window, with this object
    // name.
    auto *pForm = app.findChild<TFormLiveResults *>("TFormLiveResults");
    ASSERT_NE(pForm, nullptr);
    EXPECT_TRUE(pForm->isVisible());
    EXPECT_FALSE(pForm->isServing());
    // The window serves the main window's championship folder.
    EXPECT_EQ(pForm->LabelFolder->text().toStdString(), dir.path().string());
    pForm->SpinPort->setValue(0);
    QTest::mouseClick(pForm->BtnStart, Qt::LeftButton);
    ASSERT_TRUE(pForm->isServing());
    // Closing the window leaves the server running; the entry shows it again.
    pForm->close();
    EXPECT_TRUE(pForm->isServing());
    pEntry->trigger();
    EXPECT_TRUE(pForm->isVisible());
    // The same object is shown again and its server still answers, so closing the window did not
    // stop it.
    EXPECT_EQ(getWhileServing(portOf(pForm->address()), "/c/3").status, 200);
}
