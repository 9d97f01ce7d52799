// The console launcher run as a program with a fake Java runtime, and the
// main program's executor starting a fake CSheetgen.
#include "launcher/rolprocess.h"
#include "launcher/rolsheetgenexec.h"
#include "launchertesthelp.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using rol::test::EnvGuard;
using rol::test::readLines;
using rol::test::readText;
using rol::test::runProgram;
using rol::test::RunResult;
using rol::test::touchFile;
using rol::test::writeScript;

namespace {

// A folder with the console launcher and its archive, a Java runtime that
// records its arguments and prints a line on each stream, and a default PDF
// application whose path has blanks.
struct Sheetgen : ::testing::Test {
    rol::test::TempDir tmp;
    EnvGuard env;
    // These paths are shared by every test of the fixture and set again by SetUp; the order file
    // itself is never created, since only its path is handed on to the recording Java script.
    fs::path app, launcher, archive, jdk, java, args, viewer, order;

    void SetUp() override
    {
        app = tmp.path() / "app";
        launcher = app / "sheetgen";
        archive = app / "jsheetgen.jar";
        jdk = tmp.path() / "jdk";
        java = jdk / "bin" / "java";
        args = tmp.path() / "args.txt";
        viewer = tmp.path() / "My Viewer" / "view";
        order = tmp.path() / "My Championship" / "rurada.sod";

        fs::create_directories(app);
        // The launcher is a link placed beside an empty archive; the "no archive" case expects the
        // archive to be looked for at app/jsheetgen.jar, beside this link.
        fs::create_symlink(SHEETGEN_PROGRAM, launcher);
        touchFile(archive);
        // The fake runtime exits with 3, yet RunsTheGeneratorOnTheConsoleAndWaitsForIt expects 0
        // from the launcher, so Java's exit code is not passed on.
        writeScript(java, rol::test::recordArgsScript(args) +
                              "echo 'generator line 1'\necho 'generator error line' >&2\nexit 3\n");
        // The viewer is never run here; the debug trace shows its path is only searched for and
        // checked.
        writeScript(viewer, "exit 0\n");
        writeScript(tmp.path() / "bin" / "xdg-mime", "echo viewer.desktop\n");
        // The Exec line quotes the viewer path because it has a blank; the launcher passes that
        // path on without the quotes and without %U.
        touchFile(tmp.path() / "share" / "applications" / "viewer.desktop",
                  "[Desktop Entry]\nExec=\"" + viewer.string() + "\" %U\n");
        // PATH holds only the fake xdg-mime, and XDG_DATA_DIRS names a folder that does not exist,
        // so the desktop entry can only come from XDG_DATA_HOME.
        env.set("PATH", (tmp.path() / "bin").string());
        env.set("XDG_DATA_HOME", (tmp.path() / "share").string());
        env.set("XDG_DATA_DIRS", (tmp.path() / "sys").string());
        env.set("JAVA_HOME", jdk.string());
    }
    // Table cases remove the archive or change permissions, so each one wipes the folder and
    // rebuilds the same starting state; the env.set calls in SetUp overwrite the values of the
    // previous case.
    void SetUpFresh()
    {
        for (const auto &entry : fs::directory_iterator(tmp.path()))
            fs::remove_all(entry.path());
        SetUp();
    }
    RunResult run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), launcher.string());
        return runProgram(arguments, tmp.path());
    }
    // The arguments as the recording script writes them, one per line, without the Java path
    // itself and with the viewer path unquoted.
    std::vector<std::string> generatorArgs(const std::string &viewerPath) const
    {
        return {"-Dpdf.viewer=" + viewerPath, "-jar", archive.string(), order.string()};
    }
    // The line the launcher prints with -d: every path in double quotes, so an empty viewer gives
    // -Dpdf.viewer="".
    std::string commandLine(const std::string &viewerPath) const
    {
        return "\"" + java.string() + "\" -Dpdf.viewer=\"" + viewerPath + "\" -jar \"" + archive.string() + "\" \"" +
               order.string() + "\"";
    }
};

// Both streams of the generator reach the launcher's own streams unchanged.
TEST_F(Sheetgen, RunsTheGeneratorOnTheConsoleAndWaitsForIt)
{
    const RunResult r = run({order.string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "generator line 1\n");
    EXPECT_EQ(r.err, "generator error line\n");
    EXPECT_EQ(readLines(args), generatorArgs(viewer.string()));
}

TEST_F(Sheetgen, DebugOutputAndTheFileNotTheOptionReachesTheGenerator)
{
    // With -d the option is consumed: argc 3 counts the program, -d and the file, and optind 2
    // points at the file, which is the only thing passed to Java.
    const RunResult r = run({"-d", order.string()});
    EXPECT_EQ(r.exitCode, 0);
    const std::string v = viewer.string();
    EXPECT_EQ(r.out, "Debuggin enabled...\nargc 3\noptind 2\n" + order.string() +
                         "\n.pdf = viewer.desktop\nviewer.desktop\n\"" + v + "\" %U\nszAcroHelper2 \"" + v +
                         "\"\nSearching for file " + v + " ...\nMimeType for .pdf is valid " + v +
                         " ...\njava.exe is defined " + java.string() + " ...\n" + commandLine(v) +
                         "\ngenerator line 1\n");
    EXPECT_EQ(readLines(args), generatorArgs(v));
}

TEST_F(Sheetgen, MissingViewerIsNoError)
{
    // Without the desktop entry the generator still runs, with an empty viewer; without xdg-mime
    // the .pdf key itself is not found.
    fs::remove(tmp.path() / "share" / "applications" / "viewer.desktop");
    RunResult r = run({order.string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "KEY viewer.desktop NOT FOUND\ngenerator line 1\n");
    EXPECT_EQ(readLines(args), generatorArgs(""));

    fs::remove(tmp.path() / "bin" / "xdg-mime");
    r = run({"-d", order.string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\nKey .pdf NOT FOUND\nszAcroHelper2 \"\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n" + commandLine("") + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(readLines(args), generatorArgs(""));
}

TEST_F(Sheetgen, WrongArgumentsPrintTheUsage)
{
    // Every case must fail before Java is started, so the recorded-arguments file must never
    // appear.
    const std::string usage = "Usage: sheetgen.exe [-d] <Filename>\n       -d : enables debug information.\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{}, usage},
        {{"a.sod", "b.sod"}, usage},
        {{"-d"}, "Debuggin enabled...\nargc 2\noptind 2\n" + usage},
        // Options end at the first file name.
        {{"rurada.sod", "-d"}, usage},
    };
    for (const Case &c : cases) {
        const RunResult r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 1) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_FALSE(fs::exists(args));
}

// Failures print on standard error with nothing on standard output; for a runtime without execute
// permission the message has no trailing newline.
TEST_F(Sheetgen, FailuresGoToStandardErrorWithExitCode1)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::string err;
    };
    const Case cases[] = {
        {"no Java", [&] { env.set("JAVA_HOME", (tmp.path() / "nojdk").string()); },
         "JAVA.EXE 1.4.x not found!\n" + (tmp.path() / "nojdk" / "bin" / "java").string() + "\n"},
        {"no archive", [&] { fs::remove(archive); }, "Java library " + archive.string() + " not found!\n"},
        {"Java cannot be started", [&] { fs::permissions(java, fs::perms::owner_read | fs::perms::owner_write); },
         "CreateProcess failed."},
    };
    for (const Case &c : cases) {
        SetUpFresh();
        c.arrange();
        const RunResult r = run({order.string()});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_FALSE(fs::exists(args)) << c.name;
    }
}

// An unknown option gets a diagnostic on standard error, but the run goes on and exits with 0.
TEST_F(Sheetgen, UnknownOptionsAreReportedAndIgnored)
{
    const RunResult r = run({"-x", order.string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("invalid option -- 'x'"), std::string::npos) << r.err;
    EXPECT_EQ(readLines(args), generatorArgs(viewer.string()));
}

// ---- the main program's executor ----------------------------------------------

struct Executor : ::testing::Test {
    rol::test::TempDir tmp;
    fs::path mainProgram, launcher, args, marker, trigger, order;

    void SetUp() override
    {
        // The main program is never created; only its path is used to find CSheetgen in the same
        // folder, which has a blank in its name.
        mainProgram = tmp.path() / "Rink Score" / "CRinkscore";
        launcher = tmp.path() / "Rink Score" / "CSheetgen";
        args = tmp.path() / "args.txt";
        marker = tmp.path() / "ended";
        trigger = tmp.path() / "go";
        order = tmp.path() / "My Championship" / "rurada.sod";
    }
    // A CSheetgen that records its arguments, waits for the test's go (or
    // until its folder is gone, so a failed test leaves nothing running) and
    // marks its end.
    void writeLauncher()
    {
        // Paths go in single quotes because they contain blanks; the loop polls every 10 ms.
        writeScript(launcher, rol::test::recordArgsScript(args) + "while [ ! -e '" + trigger.string() +
                                  "' ] && [ -d '" + tmp.path().string() + "' ]; do sleep 0.01; done\necho done > '" +
                                  marker.string() + "'\n");
    }
};

TEST_F(Executor, StartsCSheetgenBesideTheMainProgramAndWaitsForIt)
{
    writeLauncher();
    rol::test::HookRecorder hooks;
    // The launcher is started by the constructor, since its arguments appear before WaitFor is
    // called.
    rol::TSheetgenExecutor executor(false, order.string(), mainProgram.string());
    ASSERT_TRUE(rol::test::waitUntil([&] { return readLines(args).size() == 1; }));
    // The order file path is one argument, blanks and all.
    EXPECT_EQ(readLines(args), std::vector<std::string>{order.string()});
    // The marker is still missing until the trigger exists, which shows that WaitFor really waits
    // for the child to end.
    EXPECT_FALSE(fs::exists(marker));
    touchFile(trigger);
    executor.WaitFor();
    EXPECT_TRUE(fs::exists(marker));
    // The debug line quotes the launcher but not the order path, while the arguments file shows
    // that the path arrives as one argument.
    EXPECT_EQ(hooks.debugText(),
              "TSheetgenExecutor::Execute: \n\"" + launcher.string() + "\" " + order.string() + "\n");
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_EQ(hooks.errorText(), "");
}

// The inner block destroys the executor before the checks, so its destructor is covered too; a
// missing launcher still writes the debug line but no message or error.
TEST_F(Executor, WithoutCSheetgenNothingHappens)
{
    rol::test::HookRecorder hooks;
    {
        rol::TSheetgenExecutor executor(false, order.string(), mainProgram.string());
        executor.WaitFor();
    }
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_EQ(hooks.errorText(), "");
    EXPECT_EQ(hooks.debugText(),
              "TSheetgenExecutor::Execute: \n\"" + launcher.string() + "\" " + order.string() + "\n");
    EXPECT_FALSE(fs::exists(args));
}

TEST_F(Executor, DetachedExecutorRunsOnItsOwn)
{
    writeLauncher();
    // The trigger exists before the start, so the script ends at once; with no handle to wait on,
    // the test polls for the marker.
    touchFile(trigger);
    rol::startSheetgenExecutor(order.string(), mainProgram.string());
    EXPECT_TRUE(rol::test::waitUntil([&] { return fs::exists(marker); }));
    EXPECT_EQ(readLines(args), std::vector<std::string>{order.string()});
}

TEST(ExecutorPaths, LauncherBesideTheMainProgram)
{
    // The last path component is replaced; a bare name gives ./CSheetgen.
    EXPECT_EQ(rol::TSheetgenExecutor::launcherPath("/opt/Rink Score/CRinkscore"), "/opt/Rink Score/CSheetgen");
    EXPECT_EQ(rol::TSheetgenExecutor::launcherPath("CRinkscore"), "./CSheetgen");
    rol::TSheetgenExecutor executor(true, std::string(2000, 'p'), "/opt/rs/CRinkscore");
    // A 2000-character order path is cut to SHEETGEN_MAX_ORDER_PATH, and the cut path is what the
    // launcher receives.
    EXPECT_EQ(executor.OrderFilePath().size(), rol::SHEETGEN_MAX_ORDER_PATH);
    EXPECT_EQ(executor.launcherArguments(),
              (std::vector<std::string>{"/opt/rs/CSheetgen", std::string(rol::SHEETGEN_MAX_ORDER_PATH, 'p')}));
}

} // namespace
