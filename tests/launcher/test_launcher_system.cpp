// The system's answers on Linux: the desktop's default application for PDF
// files (through xdg-mime and the desktop file's Exec) and the Java home from
// JAVA_HOME or PATH. Everything the lookups read is made by the test.
#include "launcher/rollauncher.h"
#include "launchertesthelp.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using rol::JavaKey;
using rol::test::EnvGuard;
using rol::test::touchFile;
using rol::test::writeScript;

namespace {

// The lookups object is created with the fixture, before SetUp runs, and every path it reads lies
// below the temporary folder.
struct SystemLookups : ::testing::Test {
    rol::test::TempDir tmp;
    EnvGuard env;
    std::unique_ptr<rol::ILauncherLookups> lookups = rol::createSystemLookups();
    fs::path bin, share, sys;

    // PATH holds only bin, so the only xdg-mime or java found is one the test writes there.
    // Desktop files are searched below share and sys, and JAVA_HOME is unset so the Java search
    // falls back to PATH.
    void SetUp() override
    {
        bin = tmp.path() / "bin";
        share = tmp.path() / "share";
        sys = tmp.path() / "sys";
        fs::create_directories(bin);
        env.set("PATH", bin.string());
        env.set("XDG_DATA_HOME", share.string());
        env.set("XDG_DATA_DIRS", sys.string());
        env.set("HOME", tmp.path().string());
        env.set("JAVA_HOME", nullptr);
    }
    // This fake xdg-mime prints the id only for exactly "query default application/pdf" and exits
    // 1 for anything else. With an empty id it prints an empty line.
    void defaultApplication(const std::string &id)
    {
        writeScript(bin / "xdg-mime", "[ \"$*\" = 'query default application/pdf' ] || exit 1\necho '" + id + "'\n");
    }
    // The action group carries its own Exec, so a reader that took any Exec line instead of the
    // Desktop Entry one would return /usr/bin/other.
    static void desktopFile(const fs::path &path, const std::string &exec)
    {
        touchFile(path, "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + exec +
                            "\n\n[Desktop Action new]\nExec=/usr/bin/other\n");
    }
    // Runs the full viewer search and discards its lines.
    rol::ViewerSearch viewer()
    {
        return rol::findViewer(*lookups, [](rol::LineKind, const std::string &) {});
    }
};

// The command comes back exactly as written in the Exec line, while the found path drops the
// quotes and keeps the blank.
TEST_F(SystemLookups, DefaultApplicationWithBlanksInItsPath)
{
    const fs::path program = tmp.path() / "My Viewer" / "view";
    writeScript(program, "exit 0\n");
    defaultApplication("viewer.desktop");
    desktopFile(share / "applications" / "viewer.desktop", "\"" + program.string() + "\" %U");

    std::string progId, command;
    ASSERT_EQ(lookups->registry_get_dotpdf(progId), 0);
    EXPECT_EQ(progId, "viewer.desktop");
    ASSERT_EQ(lookups->registry_get_AcroHelper(progId, command), 0);
    EXPECT_EQ(command, "\"" + program.string() + "\" %U");
    const rol::ViewerSearch found = viewer();
    EXPECT_TRUE(found.bFound);
    EXPECT_EQ(found.path, program.string());
}

// The id "vendor-pdfview.desktop" resolves to applications/vendor/pdfview.desktop. The bare name
// pdfview is resolved on PATH, and the command is rewritten with the quoted absolute path followed
// by the rest.
TEST_F(SystemLookups, BareProgramNameIsFoundOnPath)
{
    writeScript(bin / "pdfview", "exit 0\n");
    defaultApplication("pdfview.desktop");
    // A system-wide desktop file, below a vendor folder named by the id.
    desktopFile(sys / "applications" / "vendor" / "pdfview.desktop", "pdfview --new-window %f");
    std::string command;
    ASSERT_EQ(lookups->registry_get_AcroHelper("vendor-pdfview.desktop", command), 0);
    EXPECT_EQ(command, "\"" + (bin / "pdfview").string() + "\" --new-window %f");
    // xdg-mime answers "pdfview.desktop", so the search itself needs a flat file under that name.
    desktopFile(sys / "applications" / "pdfview.desktop", "pdfview %f");
    EXPECT_EQ(viewer().path, (bin / "pdfview").string());
}

// Each failing lookup returns -1 and empties the out-value, as the "stale" preset shows.
TEST_F(SystemLookups, NoAnswers)
{
    std::string value = "stale";
    // No xdg-mime on PATH, or one that knows no default.
    EXPECT_EQ(lookups->registry_get_dotpdf(value), -1);
    EXPECT_EQ(value, "");
    defaultApplication("");
    EXPECT_EQ(lookups->registry_get_dotpdf(value), -1);
    // Ids that are no file names below applications/, and unknown ids.
    touchFile(tmp.path() / "evil.desktop", "[Desktop Entry]\nExec=/bin/true\n");
    // Ids containing "..", the empty id and an unknown id must all fail, even though a desktop
    // file named evil.desktop exists in the temporary folder.
    for (const char *id : {"../evil.desktop", "..", "", "missing.desktop"}) {
        value = "stale";
        EXPECT_EQ(lookups->registry_get_AcroHelper(id, value), -1) << id;
        EXPECT_EQ(value, "") << id;
    }
    // Neither the reader key nor the Acrobat key has an answer here.
    EXPECT_EQ(lookups->registry_get_AcrobatReaderExe(value), -1);
    EXPECT_EQ(lookups->registry_get_AcrobatExe(value), -1);
    EXPECT_FALSE(viewer().bFound);
}

// With JAVA_HOME set, both keys use it, and a blank in the home's path is kept.
TEST_F(SystemLookups, JavaHomeFromJavaHomeVariable)
{
    const fs::path home = tmp.path() / "My JDK";
    writeScript(home / "bin" / "java", "exit 0\n");
    env.set("JAVA_HOME", home.string());
    for (JavaKey key : {JavaKey::CurrentVersion, JavaKey::Fixed14}) {
        const rol::JavaSearch java = rol::findJava(*lookups, key);
        EXPECT_TRUE(java.bFound);
        EXPECT_EQ(java.program, (home / "bin" / "java").string());
    }
}

// With no java on PATH the lookup fails. Afterwards bin/java leads through two links to
// jdk/bin/java, and the home must be the canonical jdk folder. The comparison uses canonical
// because the temporary folder's own path may contain links.
TEST_F(SystemLookups, JavaHomeFromJavaOnPathThroughLinks)
{
    std::string home;
    EXPECT_EQ(lookups->registry_get_JavaPath(JavaKey::CurrentVersion, home), -1);

    const fs::path jdk = tmp.path() / "jvm" / "jdk";
    writeScript(jdk / "bin" / "java", "exit 0\n");
    fs::create_directories(tmp.path() / "alternatives");
    fs::create_symlink(jdk / "bin" / "java", tmp.path() / "alternatives" / "java");
    fs::create_symlink(tmp.path() / "alternatives" / "java", bin / "java");
    ASSERT_EQ(lookups->registry_get_JavaPath(JavaKey::Fixed14, home), 0);
    EXPECT_EQ(fs::path(home), fs::canonical(jdk));
    EXPECT_TRUE(rol::findJava(*lookups, JavaKey::Fixed14).bFound);
}

// findFile is true for an existing folder as well as a file, and false for an empty path.
TEST_F(SystemLookups, FindFileAndCurrentFolder)
{
    EXPECT_TRUE(lookups->findFile(tmp.path().string()));
    EXPECT_FALSE(lookups->findFile((tmp.path() / "nothing").string()));
    EXPECT_FALSE(lookups->findFile(""));
    EXPECT_EQ(lookups->currentFolder(), fs::current_path().string());
}

// Inside quotes, \s gives a blank and two backslashes before a quote give a plain quote. The rest
// keeps its leading blank, and it is set to empty, replacing "stale", when nothing follows the
// program.
TEST(DesktopExec, ProgramOfTheExecValue)
{
    struct Case {
        const char *exec;
        const char *program;
        const char *rest;
    };
    const Case cases[] = {
        {"\"/opt/My Viewer/view\" %U", "/opt/My Viewer/view", " %U"},
        {"/usr/bin/view %f", "/usr/bin/view", " %f"},
        {"view", "view", ""},
        {"\"/opt/My\\sViewer/view\" %U", "/opt/My Viewer/view", " %U"},
        {"\"/opt/q\\\\\"x/view\" %U", "/opt/q\"x/view", " %U"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        std::string rest = "stale";
        EXPECT_EQ(rol::desktopExecProgram(c.exec, &rest), c.program) << c.exec;
        EXPECT_EQ(rest, c.rest) << c.exec;
    }
}

// Lines before the group are ignored, blanks around = are trimmed and a trailing \r is dropped. An
// Exec found only in a later group, or a missing file, gives false.
TEST(DesktopExec, OnlyTheDesktopEntryGroupCounts)
{
    rol::test::TempDir tmp;
    std::string exec;
    touchFile(tmp.path() / "a.desktop", "# comment\n[Desktop Entry]\nName=A\nExec = /usr/bin/a %U\r\n");
    ASSERT_TRUE(rol::readDesktopExec((tmp.path() / "a.desktop").string(), exec));
    EXPECT_EQ(exec, "/usr/bin/a %U");
    touchFile(tmp.path() / "b.desktop", "[Desktop Entry]\nName=B\n[Desktop Action x]\nExec=/usr/bin/b\n");
    EXPECT_FALSE(rol::readDesktopExec((tmp.path() / "b.desktop").string(), exec));
    EXPECT_FALSE(rol::readDesktopExec((tmp.path() / "none.desktop").string(), exec));
}

} // namespace
