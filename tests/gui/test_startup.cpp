// The start-up steps of the main program and the menu entries' work on a
// competition without a window: the command line, the home folder, the
// updater, the demo championship, a damaged abbreviations file, sorting by
// nation and the Debug entries' questions.
#include "CRinkscore/shell/TFormAbout.h"
#include "CRinkscore/shell/rolmainactions.h"
#include "CRinkscore/shell/rolstartup.h"
#include "config/rolabbrv.h"
#include "formsfixture.h"
#include "model/competition/rolchampionship.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using rol::MsgAnswer;
using rol::MsgButtons;
using rol::test::FixtureSkater;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the text byte for byte, and an existing file is overwritten.
void writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Sets an environment variable for one test.
class EnvGuard
{
public:
    // Whether the variable existed is kept apart from its value, so an unset variable is unset
    // again afterwards instead of being left as an empty string.
    EnvGuard(const char *pszName, const std::string &value)
        : m_name(pszName)
    {
        if (const char *pszOld = std::getenv(pszName)) {
            m_old = pszOld;
            m_bHadOld = true;
        }
        setenv(pszName, value.c_str(), 1);
    }
    // Restoring in the destructor also runs when an assertion leaves the test early.
    ~EnvGuard()
    {
        if (m_bHadOld)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_bHadOld = false;
};

// Runs a test in a folder of its own as the current directory.
class CurrentDir
{
public:
    // The old directory is taken before changing, and the destructor returns to it, so relative
    // file lookups resolve inside the test's folder only while the guard lives.
    explicit CurrentDir(const fs::path &path)
        : m_old(fs::current_path())
    {
        fs::current_path(path);
    }
    ~CurrentDir() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

TEST(StartupOptions, DebugModeByGetoptRules)
{
    // Each case pairs an argument list with the expected debug flag. The joined line only labels a
    // failing case.
    const struct {
        std::vector<std::string> args;
        bool bDebug;
    } cases[] = {
        {{}, false},
        {{"-d"}, true},
        {{"-D"}, true},
        {{"-xd"}, true},
        {{"-x"}, false},
        {{"file.rol"}, false},
        {{"file.rol", "-d"}, false}, // options end at the first other argument
        {{"--", "-d"}, false},
        {{"-x", "-D"}, true},
        {{"-"}, false},
        {{"--debug"}, true}, // "-" followed by letters: each letter an option, d among them
    };
    // An unknown option such as -x neither sets debug nor stops the scan, while a plain argument
    // or "--" stops it.
    for (const auto &c : cases) {
        std::string line;
        for (const auto &a : c.args)
            line += a + " ";
        EXPECT_EQ(rol::ParseDebugOptions(c.args), c.bDebug) << line;
    }
}

// Unlike debug parsing, which stops at the first file, options after a file are still dropped from
// the file list: "-D" between a.ROL and b.ROL is not a file. After "--", even a name starting with
// "-" is a file.
TEST(StartupOptions, DataFilesAreTheArgumentsAfterTheOptions)
{
    using Args = std::vector<std::string>;
    const struct {
        Args args;
        Args files;
    } cases[] = {
        {{}, {}},
        {{"DATA001B.ROL"}, {"DATA001B.ROL"}},
        {{"-d", "/champ/DATA001B.ROL"}, {"/champ/DATA001B.ROL"}},
        {{"-x", "a.ROL", "-D", "b.ROL"}, {"a.ROL", "b.ROL"}},
        {{"--", "-odd name.ROL"}, {"-odd name.ROL"}},
        {{"-dD"}, {}},
    };
    for (const auto &c : cases) {
        std::string line;
        for (const auto &a : c.args)
            line += a + " ";
        EXPECT_EQ(rol::FileArguments(c.args), c.files) << line;
    }
}

TEST(StartupOptions, VersionLines)
{
    // An empty build hash is replaced by "unknown" rather than leaving a trailing dot.
    EXPECT_EQ(rol::MakeVersionText("0.1.0", "3a593bd"), "0.1.0.3a593bd");
    EXPECT_EQ(rol::MakeVersionText("0.1.0", ""), "0.1.0.unknown");
    EXPECT_EQ(VersionLine(QStringLiteral("0.1.0.3a593bd")), "Version: 0.1.0 [build 3a593bd]");
    // An empty version text keeps both parts empty but still gives the full layout.
    EXPECT_EQ(VersionLine(QString()), "Version:  [build ]");
    EXPECT_EQ(CreatedLine(QStringLiteral("Jan  3 2010"), QStringLiteral("22:24:56")), "Created: Jan  3 2010 22:24:56");
}

// The championship home is a process-wide singleton, so SetUp saves it and TearDown puts it back
// for later tests.
class StartupFolders : public ::testing::Test
{
protected:
    void TearDown() override { _Championship::instance().setChampHome(m_oldHome.c_str()); }
    void SetUp() override
    {
        char sz[CHAMP_PATH_BUFFER];
        _Championship::instance().getChampHome(sz, sizeof sz);
        m_oldHome = sz;
    }

    TempDir dir;
    HookRecorder hooks{true};
    std::string m_oldHome;
};

TEST_F(StartupFolders, HomeFolderBelowTheDocumentsFolderIsCreated)
{
    EnvGuard home("HOME", dir.path().string());
    EnvGuard config("XDG_CONFIG_HOME", (dir.path() / "config").string());
    // The path is only worked out here, under HOME's Documents folder; nothing exists on disk
    // until CreateChampionshipFolder runs.
    const std::string folder = rol::SetUpHomeFolder();
    EXPECT_EQ(folder, (dir.path() / "Documents" / "rurada").string());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(rol::CreateChampionshipFolder());
    EXPECT_TRUE(fs::is_directory(folder));
    // Both trace lines must name the same folder, each ending with a newline.
    EXPECT_NE(hooks.debugText().find("Rerizi home: " + folder + "\n"), std::string::npos);
    EXPECT_NE(hooks.debugText().find("CRinkscore::WinMain: Home " + folder + "\n"), std::string::npos);
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(StartupFolders, AHomeFolderThatCannotBeCreatedIsShownAndStartUpGoesOn)
{
    // A file stands where the documents folder should be.
    writeFile(dir.path() / "Documents", "not a folder");
    EnvGuard home("HOME", dir.path().string());
    EnvGuard config("XDG_CONFIG_HOME", (dir.path() / "config").string());
    // With a file in place of the documents folder, creating the folder fails. The result is false
    // and one Error message names the intended path, instead of the program ending.
    rol::SetUpHomeFolder();
    EXPECT_FALSE(rol::CreateChampionshipFolder());
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_NE(hooks.messages()[0].text.find((dir.path() / "Documents" / "rurada").string()), std::string::npos);
}

TEST_F(StartupFolders, WithoutDocumentsFolderTheUserIsTold)
{
    // An empty HOME gives an empty path and exactly one error message.
    EnvGuard home("HOME", "");
    EXPECT_EQ(rol::SetUpHomeFolder(), "");
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "Can't get Rinkscore Data Directory");
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
}

TEST_F(StartupFolders, TheDemoChampionshipIsCopiedOnceAndNeverOverwrites)
{
    const fs::path source = dir.path() / "demo";
    fs::create_directory(source);
    writeFile(source / "DATA001B.ROL", "one");
    writeFile(source / "DATA002B.ROL", "two");
    const fs::path home = dir.path() / "home";
    fs::create_directory(home);
    _Championship::instance().setChampHome(home.string().c_str());

    // The first call copies both files and returns how many it copied.
    EXPECT_EQ(rol::InstallDemoChampionship(source.string()), 2);
    EXPECT_TRUE(fs::exists(home / "Demo" / "DATA002B.ROL"));
    // The user's own changes stay: the folder exists, nothing is copied.
    writeFile(home / "Demo" / "DATA001B.ROL", "mine");
    fs::remove(home / "Demo" / "DATA002B.ROL");
    // Once the Demo folder exists, nothing is copied, not even the removed file, so the count is
    // 0.
    EXPECT_EQ(rol::InstallDemoChampionship(source.string()), 0);
    std::ifstream in(home / "Demo" / "DATA001B.ROL");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "mine");
    EXPECT_FALSE(fs::exists(home / "Demo" / "DATA002B.ROL"));
    // A missing source folder copies nothing and returns 0.
    EXPECT_EQ(rol::InstallDemoChampionship((dir.path() / "missing").string()), 0);
}

// The first start offers the home folder with the demo in it; later starts
// open the folder chosen last, as long as it is there.
TEST_F(StartupFolders, TheFolderChosenLastIsTheChampionshipFolderOfTheNextStart)
{
    EnvGuard home("HOME", dir.path().string());
    EnvGuard config("XDG_CONFIG_HOME", (dir.path() / "config").string());
    // Clearing first removes anything an earlier run stored under the redirected config folder.
    rol::RememberChampionshipFolder("");
    // The lambda repeats the start-up steps in their order: home folder, folder creation, then the
    // remembered folder, which may replace the home. It returns whether the remembered one was
    // used, together with the resulting home.
    auto start = [] {
        rol::SetUpHomeFolder();
        rol::CreateChampionshipFolder();
        const bool bRemembered = rol::UseRememberedChampionshipFolder();
        char sz[CHAMP_PATH_BUFFER];
        _Championship::instance().getChampHome(sz, sizeof sz);
        return std::make_pair(bRemembered, std::string(sz));
    };
    const std::string rurada = (dir.path() / "Documents" / "rurada").string();
    EXPECT_EQ(start(), std::make_pair(false, rurada)) << "first start";

    const fs::path season = dir.path() / "Season 2027";
    fs::create_directory(season);
    rol::RememberChampionshipFolder(season.string());
    EXPECT_EQ(rol::RememberedChampionshipFolder(), season.string());
    EXPECT_EQ(start(), std::make_pair(true, season.string())) << "the folder chosen last";
    EXPECT_NE(hooks.debugText().find("Championship folder last used: " + season.string() + "\n"), std::string::npos);

    // A folder that is gone (a USB stick not plugged in) leaves the home folder.
    fs::remove(season);
    EXPECT_EQ(start(), std::make_pair(false, rurada)) << "the folder is gone";
    rol::RememberChampionshipFolder("");
    EXPECT_EQ(rol::RememberedChampionshipFolder(), "");
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(StartupFolders, TheUpdaterBesideTheProgramRunsAndIsWaitedFor)
{
    // Without an updater in the folder, the result is 1 and is traced with that code.
    EXPECT_EQ(rol::RunVersionUpdate(dir.path().string()), 1);
    EXPECT_NE(hooks.debugText().find("Execute [rc=1]\n"), std::string::npos);

    const fs::path updater = dir.path() / "Run_Version_Update";
    // The script sleeps before writing its marker file, so the marker exists right after the call
    // only if the call waited for the script to end.
    writeFile(updater, "#!/bin/sh\nsleep 0.3\necho done > \"$(dirname \"$0\")/updated\"\n");
    // owner_all gives the owner execute permission, which running the script needs.
    fs::permissions(updater, fs::perms::owner_all);
    EXPECT_EQ(rol::RunVersionUpdate(dir.path().string()), 0);
    // Finished before start-up goes on.
    EXPECT_TRUE(fs::exists(dir.path() / "updated"));
    EXPECT_NE(hooks.debugText().find("Execute if available: " + updater.string() + "\n"), std::string::npos);
}

TEST_F(StartupFolders, ADamagedAbbreviationsFileIsShownAndStartUpGoesOn)
{
    CurrentDir cwd(dir.path());
    // The entry tag is never closed, so parsing fails.
    writeFile(dir.path() / "ROLABBRV.XML", "<?xml version=\"1.0\"?>\n<abbreviations>\n<entry short=\"X\"\n</abbr>\n");
    EXPECT_FALSE(rol::LoadAbbreviationsFile());
    ASSERT_EQ(hooks.messages().size(), 1u);
    const std::string text = hooks.messages()[0].text;
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_NE(text.find("ROLABBRV.XML"), std::string::npos);
    EXPECT_NE(text.find("Parse error at line"), std::string::npos);
    // After the failure no abbreviations are loaded.
    EXPECT_EQ(Abbreviations.Count(), 0);
    // The program's own exit is back in place afterwards.
    EXPECT_THROW(rol::fatalExit(5), rol::test::FatalExit);
}

TEST_F(StartupFolders, MissingConfigurationFilesAreTracedOnly)
{
    CurrentDir cwd(dir.path());
    // With ZIZEZE_DAVI and PATH pointing at the empty temp folder, no configuration file is found.
    EnvGuard davi("ZIZEZE_DAVI", dir.path().string());
    EnvGuard path("PATH", dir.path().string());
    // A missing file returns 0 and only leaves a WARNING in the trace, with no message box.
    EXPECT_EQ(rol::LoadConfigurationFile(), 0);
    EXPECT_FALSE(rol::LoadAbbreviationsFile());
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_NE(hooks.debugText().find("WARNING: No file RERIZI.INI!\n"), std::string::npos);
}

// ---- the menu entries' work ---------------------------------------------------------------

class MainActions : public ::testing::Test
{
protected:
    TempDir dir;
    HookRecorder hooks{false};
};

TEST_F(MainActions, SortingByNationKeepsTheSkatingOrdersWithTheirCompetitors)
{
    // Numbers are 1-based in the given order: Anna 1, Berta 2, Clara 3, Dora 4.
    auto comp = rol::test::makeCompetition(
        dir.file("DATA001B.ROL"), CK_Single,
        {{"Anna", "", "SUI"}, {"Berta", "", "AUT"}, {"Clara", "", "GER"}, {"Dora", "", "AUT"}});
    KDA &kda = comp->data();
    // Long programme: Clara, Anna, Dora, Berta.
    const int16_t order[] = {3, 1, 4, 2};
    for (int k = 0; k < 4; ++k)
        kda.SkatingOrder[PART_LONG - 1][k] = order[k];
    // Sorting renumbers the competitors, and the skating order must follow them. Clara stays 3,
    // Anna 1 becomes 4, Dora 4 becomes 2 and Berta 2 becomes 1, so the row 3, 1, 4, 2 turns into
    // 3, 4, 2, 1 and still names Clara, Anna, Dora, Berta.
    ASSERT_TRUE(rol::SortCompetitorsByNation(comp.get()));
    // AUT (Berta, Dora in their old order), GER, SUI.
    const char *names[] = {"Berta", "Dora", "Clara", "Anna"};
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(rol::fieldStr(comp->competitors()[n - 1].szName[0]), names[n - 1]) << n;
    const char *skating[] = {"Clara", "Anna", "Dora", "Berta"};
    for (int k = 0; k < 4; ++k) {
        const int n = kda.SkatingOrder[PART_LONG - 1][k];
        ASSERT_GE(n, 1);
        EXPECT_EQ(rol::fieldStr(comp->competitors()[n - 1].szName[0]), skating[k]) << k;
    }
    // On an already sorted list, a second call returns false.
    EXPECT_FALSE(rol::SortCompetitorsByNation(comp.get()));
}

TEST_F(MainActions, ClearMarksOfNoCompetitorDoesNothing)
{
    auto comp = rol::test::makeCompetition(dir.file("DATA001B.ROL"), CK_Single, {{"Anna", "", "SUI"}});
    // With one competitor, 0 and 2 are out of range: false is returned without any question.
    EXPECT_FALSE(rol::DebugClearMarks(comp.get(), 0));
    EXPECT_FALSE(rol::DebugClearMarks(comp.get(), 2));
    EXPECT_TRUE(hooks.messages().empty());
    // The queued No answers the question below, so no marks are cleared and the result is false.
    hooks.queueAnswer(MsgAnswer::No);
    EXPECT_FALSE(rol::DebugClearMarks(comp.get(), 1));
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_NE(hooks.messages()[0].text.find("Anna"), std::string::npos);
}

TEST_F(MainActions, AFailedSaveNamesTheFileAndTheReason)
{
    const std::string path = dir.file("DATA001B.ROL");
    auto comp = rol::test::makeCompetition(path, CK_Single, {{"Anna", "", "SUI"}});
    // A folder at the file's path makes the save fail. The message must name both the path and the
    // reason.
    fs::remove(path);
    fs::create_directory(path); // a folder where the file was
    EXPECT_FALSE(rol::SaveCompetitionReported(comp.get()));
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_NE(hooks.messages()[0].text.find(path), std::string::npos);
    EXPECT_NE(hooks.messages()[0].text.find("could not be saved"), std::string::npos);
}

} // namespace
