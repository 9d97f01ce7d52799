// The launchers' searches and the generator's command, with the system's
// answers given by a table.
#include "launcher/rollauncher.h"
#include "launchertesthelp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>

using rol::JavaKey;
using rol::LineKind;
using rol::test::FakeLookups;

namespace {

using Lines = std::vector<std::pair<LineKind, std::string>>;

// Runs findViewer against the fake and keeps every line the callback receives, in order and with
// its kind, while the result comes back through the out-parameter. The cases compare this whole
// list, so an extra, missing or reordered line fails the test just as a wrong path does.
Lines collectViewer(FakeLookups &lookups, rol::ViewerSearch &result)
{
    Lines lines;
    result = rol::findViewer(lookups, [&](LineKind kind, const std::string &line) { lines.emplace_back(kind, line); });
    return lines;
}

// Short names keep the expected-line tables readable: Trace marks the ordinary search steps and
// Always marks the "NOT FOUND" lines.
constexpr LineKind T = LineKind::Trace;
constexpr LineKind A = LineKind::Always;

// One row of the viewer table: the fake's answers (the .pdf association, open commands keyed by
// that id, the reader and Acrobat paths), the files findFile reports as present, and the expected
// flag, path and lines. A nullopt answer makes the fake report the key as missing, as the
// NoAssociation case shows with "Key .pdf NOT FOUND".
struct ViewerCase {
    const char *name;
    std::optional<std::string> dotPdf;
    std::map<std::string, std::string> openCommands;
    std::optional<std::string> reader;
    std::optional<std::string> acrobat;
    std::set<std::string> files;
    bool bFound;
    std::string path;
    Lines lines;
};

// Lets gtest name a failing row by its name instead of dumping every field.
void PrintTo(const ViewerCase &c, std::ostream *os)
{
    *os << c.name;
}

class ViewerSearch : public ::testing::TestWithParam<ViewerCase>
{
};

// Copies each fake answer from the row, runs one search and checks the result and the exact line
// sequence together.
TEST_P(ViewerSearch, TriesAssociationReaderAcrobatInOrder)
{
    const ViewerCase &c = GetParam();
    FakeLookups lookups;
    lookups.dotPdf = c.dotPdf;
    lookups.openCommands = c.openCommands;
    lookups.reader = c.reader;
    lookups.acrobat = c.acrobat;
    lookups.files = c.files;
    rol::ViewerSearch result;
    const Lines lines = collectViewer(lookups, result);
    EXPECT_EQ(result.bFound, c.bFound);
    EXPECT_EQ(result.path, c.path);
    EXPECT_EQ(lines, c.lines);
}

// Only these paths exist for findFile. The "/opt/gone/..." and "/opt/removed/..." paths used by
// some rows are deliberately absent, so those rows exercise the fallbacks.
const std::set<std::string> kViewerFiles = {"/opt/My Viewer/view", "/usr/bin/pdfview", "/opt/reader/bin/reader",
                                            "/opt/acrobat/acro"};

// Example, NoOpenCommandReaderMissingAcrobatFound: the association answers Viewer.Document but has
// no open command, giving the Always line. The helper path stays empty, hence "Searching for file
// ..." with two blanks. /opt/gone/reader is not in the file set, so the reader is skipped without
// a line, and /opt/acrobat/acro exists and wins. The last argument turns each row's name into the
// test-name suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ViewerSearch,
                         ::testing::Values(ViewerCase{"QuotedProgramWithBlanks",
                                                      "Viewer.Document",
                                                      {{"Viewer.Document", "\"/opt/My Viewer/view\" %U"}},
                                                      "/opt/reader/bin/reader",
                                                      std::nullopt,
                                                      kViewerFiles,
                                                      true,
                                                      "/opt/My Viewer/view",
                                                      {{T, ".pdf = Viewer.Document"},
                                                       {T, "Viewer.Document"},
                                                       {T, "\"/opt/My Viewer/view\" %U"},
                                                       {T, "szAcroHelper2 \"/opt/My Viewer/view\""},
                                                       {T, "Searching for file /opt/My Viewer/view ..."},
                                                       {T, "MimeType for .pdf is valid /opt/My Viewer/view ..."}}},
                                           ViewerCase{"UnquotedProgramEndsAtFirstBlank",
                                                      "pdfview.desktop",
                                                      {{"pdfview.desktop", "/usr/bin/pdfview --page 1 %f"}},
                                                      std::nullopt,
                                                      std::nullopt,
                                                      kViewerFiles,
                                                      true,
                                                      "/usr/bin/pdfview",
                                                      {{T, ".pdf = pdfview.desktop"},
                                                       {T, "pdfview.desktop"},
                                                       {T, "/usr/bin/pdfview --page 1 %f"},
                                                       {T, "szAcroHelper2 \"/usr/bin/pdfview\""},
                                                       {T, "Searching for file /usr/bin/pdfview ..."},
                                                       {T, "MimeType for .pdf is valid /usr/bin/pdfview ..."}}},
                                           ViewerCase{"UnclosedQuoteRunsToTheEnd",
                                                      "v",
                                                      {{"v", "\"/opt/My Viewer/view"}},
                                                      std::nullopt,
                                                      std::nullopt,
                                                      kViewerFiles,
                                                      true,
                                                      "/opt/My Viewer/view",
                                                      {{T, ".pdf = v"},
                                                       {T, "v"},
                                                       {T, "\"/opt/My Viewer/view"},
                                                       {T, "szAcroHelper2 \"/opt/My Viewer/view\""},
                                                       {T, "Searching for file /opt/My Viewer/view ..."},
                                                       {T, "MimeType for .pdf is valid /opt/My Viewer/view ..."}}},
                                           ViewerCase{"NoAssociationReaderFound",
                                                      std::nullopt,
                                                      {},
                                                      "/opt/reader/bin/reader",
                                                      "/opt/acrobat/acro",
                                                      kViewerFiles,
                                                      true,
                                                      "/opt/reader/bin/reader",
                                                      {{A, "Key .pdf NOT FOUND"},
                                                       {T, "szAcroHelper2 \"\""},
                                                       {T, "Searching for file  ..."},
                                                       {T, "AcroRd32.exe is defined /opt/reader/bin/reader ..."}}},
                                           ViewerCase{"NoOpenCommandReaderMissingAcrobatFound",
                                                      "Viewer.Document",
                                                      {},
                                                      "/opt/gone/reader",
                                                      "/opt/acrobat/acro",
                                                      kViewerFiles,
                                                      true,
                                                      "/opt/acrobat/acro",
                                                      {{T, ".pdf = Viewer.Document"},
                                                       {T, "Viewer.Document"},
                                                       {A, "KEY Viewer.Document NOT FOUND"},
                                                       {T, "szAcroHelper2 \"\""},
                                                       {T, "Searching for file  ..."},
                                                       {T, "Acrobat.exe is defined /opt/acrobat/acro ..."}}},
                                           ViewerCase{"AssociatedProgramMissingNoneFound",
                                                      "Viewer.Document",
                                                      {{"Viewer.Document", "/opt/removed/view %U"}},
                                                      "/opt/gone/reader",
                                                      "/opt/gone/acro",
                                                      kViewerFiles,
                                                      false,
                                                      "",
                                                      {{T, ".pdf = Viewer.Document"},
                                                       {T, "Viewer.Document"},
                                                       {T, "/opt/removed/view %U"},
                                                       {T, "szAcroHelper2 \"/opt/removed/view\""},
                                                       {T, "Searching for file /opt/removed/view ..."}}}),
                         [](const ::testing::TestParamInfo<ViewerCase> &info) { return std::string(info.param.name); });

// FakeLookups records each query in calls, which proves the order and that later sources are not
// asked once one succeeds. In the first run the associated viewer exists, so neither the reader
// nor Acrobat is queried.
TEST(ViewerSearchOrder, StopsAtTheFirstViewerThatExists)
{
    FakeLookups lookups;
    lookups.dotPdf = "V";
    lookups.openCommands["V"] = "/usr/bin/pdfview %U";
    lookups.reader = "/opt/reader/bin/reader";
    lookups.acrobat = "/opt/acrobat/acro";
    lookups.files = kViewerFiles;
    rol::ViewerSearch result;
    collectViewer(lookups, result);
    EXPECT_EQ(lookups.calls, (std::vector<std::string>{"dotpdf", "AcroHelper V", "findFile /usr/bin/pdfview"}));

    // calls accumulates across searches and must be emptied. Removing the viewer and reader files
    // then forces all three sources to be tried in turn until Acrobat's file is found.
    lookups.calls.clear();
    lookups.files.erase("/usr/bin/pdfview");
    lookups.files.erase("/opt/reader/bin/reader");
    collectViewer(lookups, result);
    EXPECT_EQ(lookups.calls, (std::vector<std::string>{"dotpdf", "AcroHelper V", "findFile /usr/bin/pdfview",
                                                       "AcrobatReaderExe", "findFile /opt/reader/bin/reader",
                                                       "AcrobatExe", "findFile /opt/acrobat/acro"}));
    EXPECT_EQ(result.path, "/opt/acrobat/acro");
}

// A leading quote takes the text up to the closing quote, or to the end if it never closes.
// Otherwise the path runs to the first blank, or is the whole string when there is none. Empty
// input gives an empty path.
TEST(ProgramPathFromCommand, QuotedOrUpToTheFirstBlank)
{
    const std::pair<const char *, const char *> cases[] = {
        {"\"/opt/My Viewer/view\" %U", "/opt/My Viewer/view"},
        {"/usr/bin/pdfview %f", "/usr/bin/pdfview"},
        {"/usr/bin/pdfview", "/usr/bin/pdfview"},
        {"\"/opt/x y", "/opt/x y"},
        {"", ""},
    };
    for (const auto &[command, path] : cases)
        EXPECT_EQ(rol::programPathFromCommand(command), path) << command;
}

// The program is always the home plus "/bin/java", and bFound needs both a home and that file.
// Fixed14's home is known but its java file is absent, so it is not found, yet the program path is
// still reported.
TEST(JavaSearch, RuntimeNeedsAHomeAndItsJavaProgram)
{
    FakeLookups lookups;
    lookups.javaHomes[JavaKey::CurrentVersion] = "/opt/jre current";
    lookups.javaHomes[JavaKey::Fixed14] = "/opt/jre14";
    lookups.files = {"/opt/jre current/bin/java", "/bin/java"};

    rol::JavaSearch current = rol::findJava(lookups, JavaKey::CurrentVersion);
    EXPECT_TRUE(current.bFound);
    EXPECT_EQ(current.home, "/opt/jre current");
    EXPECT_EQ(current.program, "/opt/jre current/bin/java");

    rol::JavaSearch fixed = rol::findJava(lookups, JavaKey::Fixed14);
    EXPECT_FALSE(fixed.bFound);
    EXPECT_EQ(fixed.program, "/opt/jre14/bin/java");

    // Without a home there is no runtime, even though /bin/java exists.
    lookups.javaHomes.clear();
    // With no home the program becomes "/bin/java", which the fake does list, yet bFound stays
    // false, so a missing home alone decides the result.
    rol::JavaSearch none = rol::findJava(lookups, JavaKey::CurrentVersion);
    EXPECT_FALSE(none.bFound);
    EXPECT_EQ(none.home, "");
    EXPECT_EQ(none.program, "/bin/java");
}

// The folder is the launcher path up to its last slash. A launcher without a slash keeps its own
// name as the folder, and the archive is then looked for in the current folder, or as a bare file
// name when that folder is empty. For a launcher in a bin folder, the archive is taken from the
// sibling share/rinkscore.
TEST(ArchiveSearch, BesideTheLauncherInstalledOrInTheCurrentFolder)
{
    struct Case {
        const char *launcher;
        const char *cwd;
        const char *folder;
        const char *path;
    };
    const Case cases[] = {
        {"/opt/rink score/CSheetgen", "/home/u", "/opt/rink score", "/opt/rink score/jsheetgen.jar"},
        {"./sheetgen", "/home/u", ".", "./jsheetgen.jar"},
        {"sheetgen", "/home/u", "sheetgen", "/home/u/jsheetgen.jar"},
        {"sheetgen", "", "sheetgen", "jsheetgen.jar"},
        // Installed: bin/ holds the programs, share/rinkscore/ the archive.
        {"/usr/bin/CSheetgen", "/home/u", "/usr/bin", "/usr/share/rinkscore/jsheetgen.jar"},
    };
    // Each case lists only its expected archive path, so the search must land exactly there.
    // Clearing the files must then give not found, proving that no other location satisfies the
    // search.
    for (const Case &c : cases) {
        FakeLookups lookups;
        lookups.cwd = c.cwd;
        lookups.files = {c.path};
        const rol::ArchiveSearch archive = rol::findArchive(lookups, c.launcher);
        EXPECT_TRUE(archive.bFound) << c.launcher;
        EXPECT_EQ(archive.folder, c.folder) << c.launcher;
        EXPECT_EQ(archive.path, c.path) << c.launcher;
        lookups.files.clear();
        EXPECT_FALSE(rol::findArchive(lookups, c.launcher).bFound) << c.launcher;
    }
}

// One command row: the four inputs and the exact shown line expected for them.
struct CommandCase {
    const char *name;
    std::string java, viewer, archive, order;
    std::string line;
};

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

class GeneratorCommandLine : public ::testing::TestWithParam<CommandCase>
{
};

// The shown line quotes each value, while args carry the raw values with only the -Dpdf.viewer=
// prefix added, ready for a direct exec without a shell.
TEST_P(GeneratorCommandLine, LineAndArguments)
{
    const CommandCase &c = GetParam();
    const rol::GeneratorCommand cmd = rol::makeGeneratorCommand(c.java, c.viewer, c.archive, c.order);
    EXPECT_EQ(cmd.line, c.line);
    EXPECT_EQ(cmd.args, (std::vector<std::string>{c.java, "-Dpdf.viewer=" + c.viewer, "-jar", c.archive, c.order}));
}

// QuoteInOrderPath: the line wraps values in quotes without escaping, so an embedded quote makes
// the line read as extra -jar arguments. The args test in LineAndArguments still expects the order
// path as one single element.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorCommandLine,
    ::testing::Values(
        CommandCase{"ViewerFound", "/usr/lib/jvm/jre/bin/java", "/usr/bin/pdfview", "/opt/rs/jsheetgen.jar",
                    "/home/u/champ/rurada.sod",
                    "\"/usr/lib/jvm/jre/bin/java\" -Dpdf.viewer=\"/usr/bin/pdfview\" -jar \"/opt/rs/jsheetgen.jar\" "
                    "\"/home/u/champ/rurada.sod\""},
        CommandCase{"ViewerNotFound", "/usr/lib/jvm/jre/bin/java", "", "/opt/rs/jsheetgen.jar", "rurada.sod",
                    "\"/usr/lib/jvm/jre/bin/java\" -Dpdf.viewer=\"\" -jar \"/opt/rs/jsheetgen.jar\" \"rurada.sod\""},
        CommandCase{"BlanksEverywhere", "/opt/My Java/bin/java", "/opt/My Viewer/view", "/opt/Rink Score/jsheetgen.jar",
                    "/home/u/My Championship 2024/rurada.sod",
                    "\"/opt/My Java/bin/java\" -Dpdf.viewer=\"/opt/My Viewer/view\" -jar "
                    "\"/opt/Rink Score/jsheetgen.jar\" \"/home/u/My Championship 2024/rurada.sod\""},
        // A quote in a path spoils only the shown line: the arguments stay whole.
        CommandCase{"QuoteInOrderPath", "/j/bin/java", "/v", "/a/jsheetgen.jar", "/tmp/x\" -jar \"/evil.jar",
                    "\"/j/bin/java\" -Dpdf.viewer=\"/v\" -jar \"/a/jsheetgen.jar\" \"/tmp/x\" -jar \"/evil.jar\""}),
    [](const ::testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.name); });

// 1500 extra characters push the line past LAUNCHER_COMMAND_BUFFER, so it is cut to one character
// less than the buffer. The start must stay intact (rfind at position 0 is a prefix check), and
// the last argument must keep the full path.
TEST(GeneratorCommandLine, ShownLineIsCutToTheBufferArgumentsAreNot)
{
    const std::string order = "/home/u/" + std::string(1500, 'o') + "/rurada.sod";
    const rol::GeneratorCommand cmd = rol::makeGeneratorCommand("/j/bin/java", "/v", "/a/jsheetgen.jar", order);
    EXPECT_EQ(cmd.line.size(), rol::LAUNCHER_COMMAND_BUFFER - 1);
    EXPECT_EQ(cmd.line.rfind("\"/j/bin/java\" -Dpdf.viewer=\"/v\" -jar \"/a/jsheetgen.jar\" \"/home/u/ooo", 0), 0u);
    EXPECT_EQ(cmd.args.back(), order);
}

// ---- the windowed launcher's search ------------------------------------------

struct BuildFixture : ::testing::Test {
    // Fake answers, re-seeded by SetUp.
    FakeLookups lookups;
    // Text of every line the build writes, without the kinds.
    std::vector<std::string> lines;
    // Which of Java, viewer and archive were found.
    rol::CommandLineFlags flags;
    // Receives the finished command, and stays empty on failure.
    rol::GeneratorCommand cmd;

    // A fully successful setup: a quoted viewer with a blank that exists, a current-version Java
    // home whose java exists, and the archive beside the launcher. Fixed14's home /opt/other has
    // no java, so using the wrong key would fail.
    void SetUp() override
    {
        lookups.dotPdf = "Viewer.Document";
        lookups.openCommands["Viewer.Document"] = "\"/opt/My Viewer/view\" %U";
        lookups.javaHomes[JavaKey::CurrentVersion] = "/opt/jre";
        lookups.javaHomes[JavaKey::Fixed14] = "/opt/other";
        lookups.files = {"/opt/My Viewer/view", "/opt/jre/bin/java", "/opt/Rink Score/jsheetgen.jar"};
    }
    // The callback appends, so lines is cleared first. The launcher path's folder, "/opt/Rink
    // Score", is where the archive is expected.
    bool build()
    {
        lines.clear();
        return rol::buildCommandLine(
            lookups, "/opt/Rink Score/CSheetgen", "/home/u/My Champ/rurada.sod",
            [this](const std::string &line) { lines.push_back(line); }, flags, cmd);
    }
};

// The lines come in search order: the six viewer lines, the Java line, then the launcher folder
// and the two archive lines.
TEST_F(BuildFixture, AllFoundWritesEveryLineAndTheCommand)
{
    ASSERT_TRUE(build());
    EXPECT_TRUE(flags.bJavaFound);
    EXPECT_TRUE(flags.bViewerFound);
    EXPECT_TRUE(flags.bArchiveFound);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         ".pdf = Viewer.Document",
                         "Viewer.Document",
                         "\"/opt/My Viewer/view\" %U",
                         "szAcroHelper2 \"/opt/My Viewer/view\"",
                         "Searching for file /opt/My Viewer/view ...",
                         "MimeType for .pdf is valid /opt/My Viewer/view ...",
                         "java.exe is defined /opt/jre/bin/java ...",
                         "/opt/Rink Score",
                         "Java Archive /opt/Rink Score/jsheetgen.jar",
                         "Java library /opt/Rink Score/jsheetgen.jar found!",
                     }));
    // Each of the four values is quoted because two of them contain blanks.
    EXPECT_EQ(cmd.line, "\"/opt/jre/bin/java\" -Dpdf.viewer=\"/opt/My Viewer/view\" -jar "
                        "\"/opt/Rink Score/jsheetgen.jar\" \"/home/u/My Champ/rurada.sod\"");
    // The viewer path is passed unquoted inside its -D argument.
    EXPECT_EQ(cmd.args, (std::vector<std::string>{"/opt/jre/bin/java", "-Dpdf.viewer=/opt/My Viewer/view", "-jar",
                                                  "/opt/Rink Score/jsheetgen.jar", "/home/u/My Champ/rurada.sod"}));
}

// SetUp is called again on each pass to restore the file the previous pass erased. Removing one
// file must clear only its own flag, make the build fail and leave the command empty.
TEST_F(BuildFixture, EachMissingPieceFailsWithItsFlag)
{
    struct Case {
        const char *missing;
        bool bJava, bViewer, bArchive;
    };
    const Case cases[] = {
        {"/opt/jre/bin/java", false, true, true},
        {"/opt/My Viewer/view", true, false, true},
        {"/opt/Rink Score/jsheetgen.jar", true, true, false},
    };
    for (const Case &c : cases) {
        SetUp();
        lookups.files.erase(c.missing);
        EXPECT_FALSE(build()) << c.missing;
        EXPECT_EQ(flags.bJavaFound, c.bJava) << c.missing;
        EXPECT_EQ(flags.bViewerFound, c.bViewer) << c.missing;
        EXPECT_EQ(flags.bArchiveFound, c.bArchive) << c.missing;
        EXPECT_TRUE(cmd.line.empty()) << c.missing;
        EXPECT_TRUE(cmd.args.empty()) << c.missing;
    }
}

// With no Java home and no archive, the last five lines show the Java failure, the fallback
// program "/bin/java" built from an empty home, and the archive search. lines.end() - 5 relies on
// the build writing at least five lines.
TEST_F(BuildFixture, MissingJavaAndArchiveLines)
{
    lookups.javaHomes.clear();
    lookups.files.erase("/opt/Rink Score/jsheetgen.jar");
    EXPECT_FALSE(build());
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"JAVA.EXE 1.4.x/1.5.x/1.6.x not found!", "/bin/java", "/opt/Rink Score",
                                              "Java Archive /opt/Rink Score/jsheetgen.jar",
                                              "Java library /opt/Rink Score/jsheetgen.jar not found!"}));
    // The windowed launcher asks for the current version's home.
    EXPECT_NE(std::find(lookups.calls.begin(), lookups.calls.end(), "JavaPath current"), lookups.calls.end());
}

// Every argument after the program name is joined with single blanks, so a path split at its blank
// is rebuilt. With no arguments the result is empty, and a longer path is cut to
// LAUNCHER_MAX_ORDER_PATH characters.
TEST(OrderPathFromArguments, RestOfTheCommandLine)
{
    const char *whole[] = {"CSheetgen", "/home/u/My Champ/rurada.sod"};
    EXPECT_EQ(rol::orderPathFromArguments(2, whole), "/home/u/My Champ/rurada.sod");
    const char *split[] = {"CSheetgen", "/home/u/My", "Champ/rurada.sod"};
    EXPECT_EQ(rol::orderPathFromArguments(3, split), "/home/u/My Champ/rurada.sod");
    const char *none[] = {"CSheetgen"};
    EXPECT_EQ(rol::orderPathFromArguments(1, none), "");
    const std::string longPath(2000, 'p');
    const char *tooLong[] = {"CSheetgen", longPath.c_str()};
    EXPECT_EQ(rol::orderPathFromArguments(2, tooLong), longPath.substr(0, rol::LAUNCHER_MAX_ORDER_PATH));
}

} // namespace
