// The judges' forms dialog: the forms that fit, the order file it writes into
// the championship folder, the launcher it starts (a stand-in, and once the
// real chain CSheetgen, Java and jsheetgen.jar up to the viewer), and what it
// says when the launcher is missing or the skating order is empty.
#include "../launcher/launchertesthelp.h"
#include "CRinkscore/judgesforms/TFormGenJudgesForms.h"
#include "model/competition/rolchampionship.h"
#include "remote/remotetesthelp.h"
#include "screenshot.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;
using rol::test::readText;
using rol::test::writeScript;

namespace {

class JudgesFormsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadBuiltinTables();
        rol::test::CompSetup setup; // singles, short and long programme, 4 skaters, 3 judges
        rol::test::makeCompetition(dir.file("DATA001B.ROL"), setup);
        ASSERT_TRUE(championship.setChampHome(dir.path().c_str()));
        championship.open(dir.file("DATA001B.ROL").c_str());
        comp = championship.get(0);
        dialog.setCompetition(comp);
        dialog.setMainProgramPath((app.path() / "CRinkscore").string());
    }
    void showAndPick(int iFormType)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_FALSE(dialog.BitBtnOk->isEnabled());
        const int iRow = dialog.forms().indexOfFormType(iFormType);
        ASSERT_GE(iRow, 0);
        QListWidgetItem *pItem = dialog.ListBoxForms->item(iRow);
        dialog.ListBoxForms->scrollToItem(pItem);
        QTest::mouseClick(dialog.ListBoxForms->viewport(), Qt::LeftButton, {},
                          dialog.ListBoxForms->visualItemRect(pItem).center());
        EXPECT_TRUE(dialog.BitBtnOk->isEnabled());
    }

    rol::test::HookRecorder hooks{false};
    rol::test::TempDir dir;
    rol::test::TempDir app;
    _Championship championship;
    _Competition *comp = nullptr;
    TFormGenJudgesForms dialog{championship};
};

TEST_F(JudgesFormsDialog, WritesTheOrderFileAndStartsTheLauncher)
{
    const fs::path args = app.path() / "args.txt";
    writeScript(app.path() / "CSheetgen", rol::test::recordArgsScript(args));
    EXPECT_EQ(dialog.windowTitle(), "Create Judges Forms");
    EXPECT_EQ(dialog.LabelHeading->text(), "Select form to print");
    EXPECT_FALSE(dialog.BitBtnHelp->isEnabled());
    // The list is the forms that fit the competition, in their order.
    ASSERT_EQ(dialog.ListBoxForms->count(), dialog.forms().count());
    EXPECT_EQ(dialog.ListBoxForms->item(dialog.forms().count() - 1)->text(), QString::fromUtf8("Kür (FIRS)"));

    showAndPick(3);
    rol::test::saveScreenshot(&dialog, "judges-forms");
    QTest::mouseClick(dialog.BitBtnOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    const fs::path order = dir.path() / "rurada.sod";
    EXPECT_EQ(dialog.orderFilePath(), order.string());
    const std::string text = readText(order);
    EXPECT_NE(text.find("sheetgen          = kuer;"), std::string::npos) << text;
    EXPECT_NE(text.find("skater   3  = { 4, \"Skater 4\", \"\"};"), std::string::npos) << text;
    ASSERT_TRUE(rol::test::waitUntil([&] { return readText(args) == order.string() + "\n"; })) << readText(args);
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(JudgesFormsDialog, DoubleClickActsAsOk)
{
    const fs::path args = app.path() / "args.txt";
    writeScript(app.path() / "CSheetgen", rol::test::recordArgsScript(args));
    showAndPick(2);
    QListWidgetItem *pItem = dialog.ListBoxForms->currentItem();
    QTest::mouseDClick(dialog.ListBoxForms->viewport(), Qt::LeftButton, {},
                       dialog.ListBoxForms->visualItemRect(pItem).center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NE(readText(dir.path() / "rurada.sod").find("sheetgen          = kurzkuer;"), std::string::npos);
    ASSERT_TRUE(rol::test::waitUntil([&] { return !readText(args).empty(); }));
}

TEST_F(JudgesFormsDialog, MissingLauncherIsReported)
{
    showAndPick(3);
    QTest::mouseClick(dialog.BitBtnOk, Qt::LeftButton);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_EQ(hooks.messages()[0].text, "The forms launcher " + (app.path() / "CSheetgen").string() +
                                            " was not found.\rThe order file " + (dir.path() / "rurada.sod").string() +
                                            " has been written, but no sheets can be made.");
    EXPECT_TRUE(fs::exists(dir.path() / "rurada.sod"));
}

// An order file that cannot be written: one message with the file and the
// reason, no question about the skating order, no generator started.
TEST_F(JudgesFormsDialog, AnOrderFileThatCannotBeWrittenIsReportedWithItsReason)
{
    writeScript(app.path() / "CSheetgen", "touch '" + (app.path() / "started").string() + "'\n");
    const fs::path blocked = dir.path() / ".rurada.sod.lock";
    fs::create_directory(blocked); // the order file cannot be locked
    showAndPick(3);
    QTest::mouseClick(dialog.BitBtnOk, Qt::LeftButton);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_EQ(hooks.messages()[0].text,
              "Can't create the file RERIZI.SOD\r" + blocked.string() + ": is a directory; nothing was changed");
    EXPECT_FALSE(fs::exists(dir.path() / "rurada.sod"));
    QTest::qWait(200);
    EXPECT_FALSE(fs::exists(app.path() / "started"));
}

TEST_F(JudgesFormsDialog, EmptySkatingOrderWritesNothing)
{
    writeScript(app.path() / "CSheetgen", "touch '" + (app.path() / "started").string() + "'\n");
    KDA *pKda = &comp->data();
    for (auto &slot : pKda->SkatingOrder[2])
        slot = 0;
    showAndPick(3);
    QTest::mouseClick(dialog.BitBtnOk, Qt::LeftButton);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, FORMS_FAILED_TEXT);
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_FALSE(fs::exists(dir.path() / "rurada.sod"));
    QTest::qWait(200);
    EXPECT_FALSE(fs::exists(app.path() / "started"));
}

// From the dialog through the real launcher CSheetgen and java -jar
// jsheetgen.jar to the PDF, which the desktop's viewer (a stand-in) opens.
TEST_F(JudgesFormsDialog, EndToEndToThePdfViewer)
{
    rol::test::EnvGuard env;
    const fs::path viewer = app.path() / "viewer" / "view";
    const fs::path args = app.path() / "viewer-args.txt";
    writeScript(viewer, rol::test::recordArgsScript(args));
    writeScript(app.path() / "bin" / "xdg-mime", "echo viewer.desktop\n");
    rol::test::touchFile(app.path() / "share" / "applications" / "viewer.desktop",
                         "[Desktop Entry]\nExec=\"" + viewer.string() + "\" %f\n");
    env.set("PATH", (app.path() / "bin").string());
    env.set("XDG_DATA_HOME", (app.path() / "share").string());
    env.set("XDG_DATA_DIRS", (app.path() / "none").string());
    env.set("JAVA_HOME", ROL_JAVA_HOME);
    env.set("QT_QPA_PLATFORM", "offscreen");
    // The real launcher, started through a script that notes its process id:
    // the launcher's window stays for a while after the sheets are made, and
    // the test closes it when done.
    const fs::path pidFile = app.path() / "launcher.pid";
    writeScript(app.path() / "CSheetgen", "'" + (fs::path(ROL_PROGRAM_DIR) / "CSheetgen").string() +
                                              "' \"$@\" </dev/null >/dev/null 2>&1 &\necho $! > '" + pidFile.string() +
                                              "'\nwait\n");

    showAndPick(3);
    QTest::mouseClick(dialog.BitBtnOk, Qt::LeftButton);
    const fs::path pdf = dir.path() / "rurada.pdf";
    ASSERT_TRUE(rol::test::waitUntil([&] { return readText(args) == pdf.string() + "\n"; }, std::chrono::seconds(60)))
        << readText(args);
    EXPECT_TRUE(hooks.messages().empty());
    ASSERT_TRUE(rol::test::waitUntil([&] { return !readText(pidFile).empty(); }));
    const pid_t launcher = std::stoi(readText(pidFile));
    ASSERT_GT(launcher, 1);
    ::kill(launcher, SIGTERM);
    const auto r = rol::test::runProgram({ROL_PDFTOTEXT, pdf.string(), "-"}, app.path());
    EXPECT_NE(r.out.find("Judge 3:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Skater 4"), std::string::npos) << r.out;
}

} // namespace
