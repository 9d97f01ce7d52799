// The remote controller window, the judges' forms dialog and the backup
// dialog reached through the real main window's menu: the hand-over timer
// runs while a link is connected, the main window and the served
// competition's tab stay open then, and the dialogs do their work.
#include "../launcher/launchertesthelp.h"
#include "CRinkscore/backup/TFrmDlgBackup.h"
#include "CRinkscore/judgesforms/TFormGenJudgesForms.h"
#include "CRinkscore/remote/TFrmRemoteController.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "mainwindowfixture.h"
#include "model/competition/rolchampionship.h"
#include "remote/remotetesthelp.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using rol::test::LoopbackController;

namespace {

// Builds a competition file in dir, lets MainWindowFixture start the main window, then opens that
// file in it; dir, app, hooks and champ all come from the fixture.
class MainWindowTools : public rol::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        LoadBuiltinTables();
        rol::test::CompSetup setup;
        rol::test::makeCompetition(dir.file("DATA001B.ROL"), setup);
        MainWindowFixture::SetUp();
        // ASSERT_TRUE inside the base SetUp only returns from that function, so its fatal failure
        // is checked here before app is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(app->openCompetition(dir.file("DATA001B.ROL").c_str()));
    }
    void TearDown() override
    {
        // Links are dropped before the base tear-down because the main window refuses to close
        // while a remote link is connected, as the first test checks.
        if (app)
            app->FrmRemoteController->disconnectAll();
        MainWindowFixture::TearDown();
    }
    // Runs fn inside the next modal dialog once it is shown.
    template <typename Fn> void inNextModal(Fn fn)
    {
        // The zero-delay timer fires on the next pass of an event loop, which is the loop of the
        // dialog the caller's trigger() then opens; fn is copied into the lambda so it outlives
        // this call.
        QTimer::singleShot(0, [fn] {
            // Waits up to 5 s for a modal widget to appear and records a failure if none does.
            if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000)) {
                ADD_FAILURE() << "no dialog was shown";
                return;
            }
            // An ASSERT failing inside fn returns from fn alone, not from the test.
            fn(QApplication::activeModalWidget());
        });
    }

    // Second temporary folder, apart from the fixture's dir that holds the competition: it
    // receives the CSheetgen script and the backup archive.
    rol::test::TempDir app_dir;
};

TEST_F(MainWindowTools, RemoteControllerRunsTheTimerAndKeepsTheWindowOpen)
{
    // The menu entry is enabled and the hand-over timer is idle before any link exists.
    ASSERT_TRUE(app->RemoteController1->isEnabled());
    EXPECT_FALSE(app->Timer1->isActive());
    app->RemoteController1->trigger();
    TFrmRemoteController *pRemote = app->FrmRemoteController;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pRemote));
    // Opening the window writes remctrl.xml into the competition folder.
    EXPECT_TRUE(fs::exists(dir.path() / "remctrl.xml"));
    // The one open competition is chosen for link 1.
    EXPECT_EQ(pRemote->ComboBoxCompetition1->currentText(), "Ladies");

    // The LoopbackController listens on a local port, which goes into link 1's host and port
    // fields.
    LoopbackController controller;
    pRemote->EditHost1->setText("127.0.0.1");
    pRemote->EditPort1->setText(QString::number(controller.port()));
    QTest::mouseClick(pRemote->ButtonConnect1, Qt::LeftButton);
    // The button reads Disconnect once the link is up; then accept() takes the connection and the
    // timer must be running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pRemote->ButtonConnect1->text() == "Disconnect"; }, 10000));
    ASSERT_TRUE(controller.accept());
    EXPECT_TRUE(app->Timer1->isActive());

    // Neither the main window nor the served competition's tab closes now.
    EXPECT_FALSE(app->close());
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text,
              "The remote controller is still connected!\rTo close Rinkscore you have to stop the remote controller!");
    EXPECT_FALSE(app->closeActiveTab());
    ASSERT_EQ(hooks.messages().size(), 2u);
    EXPECT_EQ(hooks.messages()[1].caption, "Error");
    EXPECT_EQ(champ.count(), 1);

    // A second click on the same button disconnects, which stops the timer and lets the tab close.
    QTest::mouseClick(pRemote->ButtonConnect1, Qt::LeftButton);
    EXPECT_FALSE(app->Timer1->isActive());
    EXPECT_TRUE(app->closeActiveTab());
    EXPECT_EQ(champ.count(), 0);
}

TEST_F(MainWindowTools, FormsOfTheSelectedCompetition)
{
    // A CSheetgen script in app_dir writes its arguments into args.txt; the main program path
    // points into that folder so the dialog starts the script.
    const fs::path args = app_dir.path() / "args.txt";
    rol::test::writeScript(app_dir.path() / "CSheetgen", rol::test::recordArgsScript(args));
    app->FormGenJudgesForms->setMainProgramPath((app_dir.path() / "CRinkscore").string());
    ASSERT_TRUE(app->Forms1->isEnabled());
    inNextModal([](QWidget *pModal) {
        auto *pDialog = qobject_cast<TFormGenJudgesForms *>(pModal);
        ASSERT_NE(pDialog, nullptr);
        // The row of form type 3 is scrolled into view first so that its visual rect lies inside
        // the viewport when it is clicked.
        const int iRow = pDialog->forms().indexOfFormType(3);
        QListWidgetItem *pItem = pDialog->ListBoxForms->item(iRow);
        pDialog->ListBoxForms->scrollToItem(pItem);
        QTest::mouseClick(pDialog->ListBoxForms->viewport(), Qt::LeftButton, {},
                          pDialog->ListBoxForms->visualItemRect(pItem).center());
        QTest::mouseClick(pDialog->BitBtnOk, Qt::LeftButton);
    });
    app->Forms1->trigger();
    const fs::path order = dir.path() / "rurada.sod";
    // The generator gets one argument, rurada.sod in the competition folder, which the script
    // writes followed by a newline; waitUntil polls because the script writes its file after it
    // has been started.
    ASSERT_TRUE(rol::test::waitUntil([&] { return rol::test::readText(args) == order.string() + "\n"; }));
    // The order file names kuer as the sheet for the chosen form.
    EXPECT_NE(rol::test::readText(order).find("sheetgen          = kuer;"), std::string::npos);
}

TEST_F(MainWindowTools, BackupOfTheChampionshipFolder)
{
    const std::string chosen = (app_dir.path() / "backup").string();
    // The save-file chooser is replaced so the dialog gets app_dir/backup without a file dialog;
    // it is removed again right after trigger() returns, before any assertion can stop the test.
    TFrmDlgBackup::setSaveFileChooser([chosen](QWidget *, const QString &, const QString &, const QString &) {
        return QString::fromStdString(chosen);
    });
    ASSERT_TRUE(app->Backup1->isEnabled());
    inNextModal([](QWidget *pModal) {
        auto *pDialog = qobject_cast<TFrmDlgBackup *>(pModal);
        ASSERT_NE(pDialog, nullptr);
        // Including every entry and pressing OK runs the backup inside the dialog's own loop.
        QTest::mouseClick(pDialog->IncAllBtn, Qt::LeftButton);
        QTest::mouseClick(pDialog->OKBtn, Qt::LeftButton);
    });
    app->Backup1->trigger();
    TFrmDlgBackup::setSaveFileChooser(nullptr);
    ASSERT_EQ(hooks.messages().size(), 1u);
    // The success message names the chosen path with .zip added, and that archive exists.
    EXPECT_EQ(hooks.messages()[0].text, "Backup success!\r\r" + chosen + ".zip");
    EXPECT_TRUE(fs::exists(chosen + ".zip"));
}

} // namespace
