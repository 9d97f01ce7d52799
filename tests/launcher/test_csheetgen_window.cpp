// The windowed launcher's window, driven for real: the generator (a fake Java
// runtime) writes into it, the countdown closes it while the generator goes
// on, and missing pieces are reported in message boxes.
#include "CSheetgen/tformsheetgen.h"
#include "launcher/rollauncher.h"
#include "launchertesthelp.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>

namespace fs = std::filesystem;
using rol::test::readLines;
using rol::test::touchFile;
using rol::test::writeScript;

namespace {

// Upper limit, in milliseconds, for each condition the tests wait for.
constexpr int kWaitMs = 20000;

// Lays out an application folder, a Java runtime, a viewer and an order file with spaces in their
// paths, so the command line's quoting is exercised.
struct Window : ::testing::Test {
    rol::test::TempDir tmp;
    rol::test::FakeLookups lookups;
    fs::path app = tmp.path() / "Rink Score";
    fs::path launcher = app / "CSheetgen";
    fs::path archive = app / "jsheetgen.jar";
    fs::path java = tmp.path() / "jre" / "bin" / "java";
    fs::path viewer = tmp.path() / "My Viewer" / "view";
    fs::path args = tmp.path() / "args.txt";
    fs::path trigger = tmp.path() / "go";
    fs::path marker = tmp.path() / "ended";
    // Passed through to the generator as its last argument.
    std::string order = (tmp.path() / "My Championship" / "rurada.sod").string();

    void SetUp() override
    {
        touchFile(archive);
        writeScript(viewer, "exit 0\n");
        // The generator prints two lines, then runs until the test says go
        // (or its folder is gone, so no test leaves it running).
        writeScript(java, rol::test::recordArgsScript(args) + "echo 'generator line 1'\necho 'generator line 2'\n" +
                              "while [ ! -e '" + trigger.string() + "' ] && [ -d '" + tmp.path().string() +
                              "' ]; do sleep 0.01; done\necho done > '" + marker.string() + "'\n");
        // Lookups ask the real file system, so removing the viewer or the archive makes it
        // missing.
        lookups.bRealFiles = true;
        lookups.dotPdf = "viewer.desktop";
        // Registered open command with the viewer quoted and "%U" after it. The arguments the
        // tests expect carry the bare viewer path.
        lookups.openCommands["viewer.desktop"] = "\"" + viewer.string() + "\" %U";
        // Java is expected at bin/java under this home.
        lookups.javaHomes[rol::JavaKey::CurrentVersion] = (tmp.path() / "jre").string();
    }
    void TearDown() override
    {
        // Whatever generator a test started ends now.
        touchFile(trigger);
    }
    static QString text(const TFormSheetgen &form) { return form.Memo1->toPlainText(); }
    // Expected "Run:" line, with each path and the order file in double quotes.
    std::string commandLine() const
    {
        return "\"" + java.string() + "\" -Dpdf.viewer=\"" + viewer.string() + "\" -jar \"" + archive.string() +
               "\" \"" + order + "\"";
    }
};

TEST_F(Window, ShowsTheGeneratorsOutput)
{
    // Created before the form, so any message box shown while it opens is caught.
    rol::test::HookRecorder hooks;
    TFormSheetgen form(order, launcher.string(), lookups);
    EXPECT_EQ(form.windowTitle(), "Sheetgen");
    // The countdown timer starts when the window is shown, not when it is built.
    EXPECT_FALSE(form.Timer1->isActive());
    form.show();
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(form).contains("generator line 2"); }, kWaitMs))
        << text(form).toStdString();

    const QStringList lines = text(form).split('\n');
    ASSERT_GE(lines.size(), 3);
    // The window's first line names the launcher module.
    EXPECT_EQ(lines.first().toStdString(), "Module " + launcher.string());
    EXPECT_TRUE(lines.contains(QString::fromStdString("Run: " + commandLine()))) << text(form).toStdString();
    EXPECT_TRUE(lines.contains(QString::fromStdString("Java library " + archive.string() + " found!")));
    // The generator receives each part as a separate argument, without the quotes of the "Run:"
    // line.
    EXPECT_EQ(readLines(args),
              (std::vector<std::string>{"-Dpdf.viewer=" + viewer.string(), "-jar", archive.string(), order}));
    EXPECT_TRUE(hooks.messages().empty());

    // The generator's end shows in the window.
    touchFile(trigger);
    // The trigger lets the script end, and the window reports the end of the child.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(form).contains("<TEST INFO>: Child process ended"); }, kWaitMs));

    // Clicking BitBtn1 hides the window.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Window, ClosesAfterTheCountdownAndTheGeneratorGoesOn)
{
    // The fourth argument is the tick length in milliseconds: 5 here, so the default 90 ticks pass
    // in under half a second.
    TFormSheetgen form(order, launcher.string(), lookups, 5);
    QSignalSpy ticks(form.Timer1, &QTimer::timeout);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(form).contains("generator line 1"); }, kWaitMs));
    // Taken before the window closes, because after closing childProcess reports 0.
    const pid_t generator = form.redirector().childProcess();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, kWaitMs));
    // Exactly 90 timeouts, after which the timer stops and the window closes.
    EXPECT_EQ(ticks.count(), 90);
    EXPECT_EQ(form.countdown(), 0);
    EXPECT_FALSE(form.Timer1->isActive());
    // The reader has stopped; the generator has not.
    EXPECT_EQ(form.redirector().childProcess(), 0);
    EXPECT_EQ(form.redirector().readerResult(), 1);
    touchFile(trigger);
    // The marker appears only after the trigger, so the generator outlived the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(marker); }, kWaitMs));
    if (generator > 0) {
        int status;
        // Reaps the generator, which ends on the trigger, so it does not linger after the test.
        waitpid(generator, &status, 0);
    }
}

TEST_F(Window, ShowsTheCountdownAndAClickKeepsItOpen)
{
    // Ticks of 5 ms: 1,000 of them leave the click time to come, then pass quickly.
    TFormSheetgen form(order, launcher.string(), lookups, 5, 1000);
    // The label's seconds are the tick length times the tick count: 5 ms × 1,000 = 5 s, and for
    // slow below 1,000 ms × 90 = 90 s.
    EXPECT_EQ(form.LabelCountdown->text(), "Closes in 5 s - click into the window to keep it open.");
    // The window can be made larger than it opens and its output wraps.
    EXPECT_EQ(form.minimumSize(), QSize(339, 213));
    EXPECT_GT(form.maximumWidth(), 1000);
    // Output lines wrap at the widget's width.
    EXPECT_EQ(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    TFormSheetgen slow(order, launcher.string(), lookups, 1000, 90);
    EXPECT_EQ(slow.LabelCountdown->text(), "Closes in 90 s - click into the window to keep it open.");

    QSignalSpy ticks(form.Timer1, &QTimer::timeout);
    form.show();
    // Waits for a first tick, so the click lands while the countdown is running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 1; }, kWaitMs));
    // A click into the text area of Memo1 counts as a click into the window.
    QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
    EXPECT_TRUE(form.keptOpen());
    EXPECT_EQ(form.LabelCountdown->text(), "The window stays open.");
    // The countdown stands still and the window stays.
    const int left = form.countdown();
    // Another 20 ticks pass without the countdown moving.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 20; }, kWaitMs));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.countdown(), left);
    // Kept open, the window has to be closed by hand.
    form.close();
}

TEST_F(Window, MissingPiecesAreReportedAndNothingStarts)
{
    // General message, shown after the specific ones.
    const std::string general =
        "Can't build the command line to execute!\rEither the Java Runtime or the PDF Reader or both could not be "
        "found!";
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::vector<std::string> boxes;
    };
    // Each case takes one piece away. "nothing" takes all three away, which gives three specific
    // boxes in a fixed order (Java, viewer, archive) before the general one.
    const Case cases[] = {
        {"no Java", [&] { lookups.javaHomes.clear(); }, {"Java Runtime could not be found!", general}},
        {"no viewer", [&] { fs::remove(viewer); }, {"PDF Viewer (Adobe Acrobat Reader) could not be found!", general}},
        {"no archive", [&] { fs::remove(archive); }, {"jsheetgen.jar could not be found!", general}},
        {"nothing",
         [&] {
             lookups.javaHomes.clear();
             // Without a .pdf program id, no viewer can be found.
             lookups.dotPdf.reset();
             fs::remove(archive);
         },
         {"Java Runtime could not be found!", "PDF Viewer (Adobe Acrobat Reader) could not be found!",
          "jsheetgen.jar could not be found!", general}},
    };
    for (const Case &c : cases) {
        // Calling SetUp again recreates the archive and viewer and refills the lookups, undoing
        // the previous case's removals.
        SetUp();
        c.arrange();
        rol::test::HookRecorder hooks;
        TFormSheetgen form(order, launcher.string(), lookups);
        form.show();
        std::vector<std::string> boxes;
        for (const rol::test::RecordedMessage &m : hooks.messages()) {
            boxes.push_back(m.text);
            EXPECT_EQ(m.caption, "Error") << c.name;
            EXPECT_EQ(m.icon, rol::MsgIcon::Warning) << c.name;
        }
        // The boxes are already recorded once show returns, in the order given by the case.
        EXPECT_EQ(boxes, c.boxes) << c.name;
        EXPECT_TRUE(text(form).split('\n').contains("Can't create command line to run sheetgen!")) << c.name;
        EXPECT_FALSE(text(form).contains("Run: ")) << c.name;
        // No child process was started.
        EXPECT_EQ(form.redirector().childProcess(), 0) << c.name;
        // The window stays until the countdown or "&Close".
        EXPECT_TRUE(form.isVisible()) << c.name;
        EXPECT_TRUE(form.Timer1->isActive()) << c.name;
        // The args file is written only by the fake Java, so its absence shows the generator never
        // ran.
        EXPECT_FALSE(fs::exists(args)) << c.name;
    }
}

TEST_F(Window, GeneratorThatCannotStartIsShownInTheWindow)
{
    // Without the execute permission, starting the fake Java fails.
    fs::permissions(java, fs::perms::owner_read | fs::perms::owner_write);
    TFormSheetgen form(order, launcher.string(), lookups);
    form.show();
    // The failure to start ends up as the last lines of the window's text, not in a message box.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return text(form).endsWith("\nError message: \nRedirect console error: d"); }, kWaitMs))
        << text(form).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    // The forms need a QApplication, so it exists before any test runs.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
