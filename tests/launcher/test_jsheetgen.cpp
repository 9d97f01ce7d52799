// The judges' forms generator jsheetgen.jar run by the real Java runtime: the
// sheets of the demo championship read back with pdftotext, damaged order
// files, the viewer it opens, and one run through the console launcher.
#include "launchertesthelp.h"
#include "model/competition/rolcompetition.h"
#include "model/forms/rolforms.h"
#include "platform/codepage.h"
#include "platform/fixedstr.h"
#include "support/clirun.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;
using rol::test::readText;
using rol::test::runProgram;
using rol::test::RunResult;
using rol::test::writeScript;

namespace {

const fs::path kJava = ROL_JAVA_PROGRAM;
const fs::path kJar = ROL_JSHEETGEN_JAR;

std::vector<std::string> generatorArgs(const fs::path &order, const std::string &viewer = std::string())
{
    return {kJava.string(), "-Dpdf.viewer=" + viewer, "-jar", kJar.string(), order.string()};
}

// The text of a PDF, one string per page.
std::vector<std::string> pdfPages(const fs::path &pdf, const fs::path &work)
{
    const RunResult r = runProgram({ROL_PDFTOTEXT, "-enc", "UTF-8", pdf.string(), "-"}, work);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t ff = r.out.find('\f'); ff != std::string::npos; ff = r.out.find('\f', start)) {
        pages.push_back(r.out.substr(start, ff - start));
        start = ff + 1;
    }
    return pages;
}

// The names in the order they stand in text; npos for a name that is missing.
::testing::AssertionResult inOrder(const std::string &text, const std::vector<std::string> &names)
{
    std::size_t at = 0;
    for (const std::string &name : names) {
        const std::size_t found = text.find(name, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << name << "\" missing or out of order in:\n" << text;
        at = found + name.size();
    }
    return ::testing::AssertionSuccess();
}

template <std::size_t N> std::string field(const char (&sz)[N])
{
    return rol::cp1252ToUtf8(rol::fieldStr(sz));
}

struct DemoCase {
    const char *pszFile;
    int iFormType;
    int iOrder; // 2 short, 3 long: the sheets list that skating order
};

class DemoSheets : public ::testing::TestWithParam<DemoCase>
{
};

// Every judge gets one sheet per page of the order file, headed with the
// judge, listing every skater in skating order.
TEST_P(DemoSheets, EveryJudgeEverySkaterInSkatingOrder)
{
    const DemoCase &c = GetParam();
    rol::test::TempDir tmp;
    fs::copy(fs::path(ROL_DEMO_DIR) / c.pszFile, tmp.path() / c.pszFile);
    const fs::path order = tmp.path() / "rurada.sod";
    const auto cli =
        rol::test::cli({"forms", (tmp.path() / c.pszFile).string(), std::to_string(c.iFormType), "-o", order.string()});
    ASSERT_EQ(cli.rc, 0) << cli.err;

    _Competition comp;
    comp.setCompFileName((tmp.path() / c.pszFile).c_str());
    ASSERT_EQ(comp.load(), 0);
    KDA *pKda = &comp.data();
    Teilnehmer *pTene = comp.competitors();
    ASSERT_GT(pKda->cntJudges, 0);

    // A competitor called back before the part is not on its sheets (the
    // demo's long programme has one).
    std::vector<std::string> skaters, calledBack;
    for (int k = 0; k < TMaxTene && pKda->SkatingOrder[c.iOrder - 1][k] != 0; ++k) {
        const Teilnehmer &t = pTene[pKda->SkatingOrder[c.iOrder - 1][k] - 1];
        if (IsCalledBackFromPart(t, c.iOrder))
            calledBack.push_back(field(t.szName[0]));
        else
            skaters.push_back(field(t.szName[0]));
    }
    ASSERT_FALSE(skaters.empty());
    EXPECT_EQ(calledBack.size(), std::string(c.pszFile) == "DATA001B.ROL" && c.iOrder == 3 ? 1u : 0u);
    const std::size_t sheetsPerJudge = (skaters.size() + 15) / 16;

    const RunResult r = runProgram(generatorArgs(order), tmp.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> pages = pdfPages(tmp.path() / "rurada.pdf", tmp.path());
    ASSERT_EQ(pages.size(), pKda->cntJudges * sheetsPerJudge);

    for (int j = 0; j < pKda->cntJudges; ++j) {
        std::string judgeText;
        for (std::size_t s = 0; s < sheetsPerJudge; ++s) {
            const std::string &page = pages[j * sheetsPerJudge + s];
            EXPECT_TRUE(inOrder(page, {field(pKda->szChampionship), field(pKda->szCompetition),
                                       "Judge " + std::to_string(j + 1) + ":", field(pKda->Judge[j].szName),
                                       "(" + field(pKda->Judge[j].szNation) + ")"}));
            judgeText += page;
        }
        EXPECT_TRUE(inOrder(judgeText, skaters)) << "judge " << j + 1;
        for (const std::string &name : calledBack)
            EXPECT_EQ(judgeText.find(name), std::string::npos) << name;
    }
    // The generator's lines for the launcher's window.
    EXPECT_NE(r.out.find("Writing " + (tmp.path() / "rurada.pdf").string()), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoSheets,
                         ::testing::Values(DemoCase{"DATA001B.ROL", 2, 2}, DemoCase{"DATA001B.ROL", 35, 3},
                                           DemoCase{"DATA002B.ROL", 28, 2}, DemoCase{"DATA003B.ROL", 5, 3}),
                         [](const auto &info) {
                             return std::string(info.param.pszFile).substr(0, 7) + "_type" +
                                    std::to_string(info.param.iFormType);
                         });

// A hand-made order file: a sheet per figure, accents of Windows-1252, a
// doubled quote, and the start of each figure marked.
const char *const kOrderFile = "/*\n"
                               "   Jury:     {1, \"J\xfcrgen K\xf6hler\", \"GER\"} {2, \"Ana \"\"Ni\"\" Pe\xf1"
                               "a\", \"ESP\"}\n"
                               "\n"
                               "   Creator:  CRinkscore.EXE\n"
                               "*/\n\n\n"
                               "sheetgen          = firs_single_compulsory_32;\n\n"
                               "event             = \"Coupe d'\xc9t\xe9\";\n\n"
                               "competition       = \"Damen \x96 K\xfcr\";\n"
                               "\nfigure  0        = {12, \"Paragraph\"};\n\n"
                               "figure title     = \"Figure 1\";\n\n"
                               "\nmark  0;\n"
                               "skater   0  = { 1, \"Zo\xeb \xc5str\xf6m\", \"\"};\n"
                               "skater   1  = { 2, \"\x8a\x9e\xe6 Fran\xe7ois\", \"\"};\n"
                               "\n\ntypeset page;\n\n"
                               "\n\nend .\n\n";

TEST(Generator, Windows1252NamesPrintWithTheirAccents)
{
    rol::test::TempDir tmp;
    const fs::path order = tmp.path() / "rurada.sod";
    rol::test::touchFile(order, kOrderFile);
    const RunResult r = runProgram(generatorArgs(order), tmp.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> pages = pdfPages(tmp.path() / "rurada.pdf", tmp.path());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(inOrder(pages[0], {"Coupe d'\u00c9t\u00e9", "Compulsory Figures", "Figure 1",
                                   "Judge 1:", "J\u00fcrgen K\u00f6hler", "Zo\u00eb \u00c5str\u00f6m",
                                   "\u0160\u017e\u00e6 Fran\u00e7ois"}));
    EXPECT_TRUE(inOrder(pages[1], {"Judge 2:", "Ana \"Ni\" Pe\u00f1a", "(ESP)"}));
    // The figure marks the template asks for, and where the figure starts.
    EXPECT_TRUE(inOrder(pages[0], {"Fig. 12", "Total", "Place"}));
}

// Every template the program can ask for is one the generator knows: one
// order file with a page of each.
TEST(Generator, KnowsEveryTemplateOfTheProgram)
{
    rol::test::TempDir tmp;
    std::string text = "/* */\n";
    std::vector<std::string> keys;
    for (int iType = 0; iType < 256; ++iType) {
        const sSheetTemplate *pTemplate = FindSheetTemplate(iType);
        if (pTemplate == nullptr)
            continue;
        keys.push_back(pTemplate->pszKey);
        text += std::string("sheetgen = ") + pTemplate->pszKey + ";\nevent = \"E\";\ncompetition = \"C\";\n" +
                "skater 0 = {1, \"S\", \"\"};\ntypeset page;\n";
    }
    text += "end .\n";
    ASSERT_GT(keys.size(), 60u);
    const fs::path order = tmp.path() / "rurada.sod";
    rol::test::touchFile(order, text);
    const RunResult r = runProgram(generatorArgs(order), tmp.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> pages = pdfPages(tmp.path() / "rurada.pdf", tmp.path());
    ASSERT_EQ(pages.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_NE(pages[i].find("Form " + keys[i]), std::string::npos) << pages[i];
}

struct Damaged {
    const char *pszName;
    std::string text;
    int iLine;
    const char *pszReason;
};

std::string cut(const std::string &text, const std::string &after)
{
    return text.substr(0, text.find(after) + after.size());
}
std::string replaced(std::string text, const std::string &what, const std::string &with)
{
    text.replace(text.find(what), what.size(), with);
    return text;
}

class DamagedOrderFile : public ::testing::TestWithParam<Damaged>
{
};

// A damaged file stops the generator with the line and the reason; a PDF of
// an earlier run stays as it was and no half-written file is left.
TEST_P(DamagedOrderFile, StopsWithLineAndReasonAndLeavesNoPdf)
{
    const Damaged &d = GetParam();
    rol::test::TempDir tmp;
    const fs::path order = tmp.path() / "rurada.sod";
    rol::test::touchFile(order, d.text);
    rol::test::touchFile(tmp.path() / "rurada.pdf", "earlier sheets");
    const RunResult r = runProgram(generatorArgs(order), tmp.path());
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    const std::string expected = "Error in " + order.string() + " line " + std::to_string(d.iLine) + ": " + d.pszReason;
    EXPECT_NE(r.err.find(expected), std::string::npos) << "expected: " << expected << "\nstderr: " << r.err;
    EXPECT_EQ(readText(tmp.path() / "rurada.pdf"), "earlier sheets");
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(tmp.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"rurada.pdf", "rurada.sod", "stderr.txt", "stdout.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedOrderFile,
    ::testing::Values(
        Damaged{"Empty", "", 1, "the file ends before \"end .\"; it is cut short"},
        Damaged{"CutInAPage", cut(kOrderFile, "\"\"};\n"), 21, "the file ends before \"end .\"; it is cut short"},
        Damaged{"CutInAText", cut(kOrderFile, "{ 1, \"Zo"), 20, "a text in quotes is not closed"},
        Damaged{"CutInTheComment", cut(kOrderFile, "Jury:"), 1, "a comment is not closed"},
        Damaged{"UnknownTemplate", replaced(kOrderFile, "firs_single_compulsory_32", "firs_bogus"), 8,
                "unknown sheet template \"firs_bogus\""},
        Damaged{"MissingSemicolon", replaced(kOrderFile, "\"Figure 1\";", "\"Figure 1\""), 19,
                "expected \";\", found \"mark\""},
        Damaged{"SkaterOffThePage", replaced(kOrderFile, "skater   1 ", "skater  32 "), 21,
                "line 32 lies outside the page (0 to 31)"},
        Damaged{"NoPageEnd", replaced(kOrderFile, "typeset page;", ""), 28,
                "\"end .\" inside a page: \"typeset page;\" is missing before it"},
        Damaged{"UnknownStatement", replaced(kOrderFile, "mark  0;", "marx  0;"), 19, "unknown statement \"marx\""},
        Damaged{"BadJury", replaced(kOrderFile, "{2, \"Ana", "{2 \"Ana"), 2, "expected \",\", found a text"},
        Damaged{"NoPage", "/* */\nend .\n", 2, "the order file lists no page"},
        Damaged{"ControlCharacter", replaced(kOrderFile, "mark  0;", "mark \x01 0;"), 19, "unexpected character"}),
    [](const auto &info) { return std::string(info.param.pszName); });

// The viewer is started with the PDF; a viewer that cannot be started is
// reported with an exit code of its own while the sheets stay written.
TEST(Generator, OpensThePdfWithTheViewer)
{
    rol::test::TempDir tmp;
    const fs::path order = tmp.path() / "My Championship" / "rurada.sod";
    rol::test::touchFile(order, kOrderFile);
    const fs::path viewer = tmp.path() / "viewer.sh";
    const fs::path args = tmp.path() / "viewer-args.txt";
    writeScript(viewer, rol::test::recordArgsScript(args));

    RunResult r = runProgram(generatorArgs(order, viewer.string()), tmp.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string pdf = (tmp.path() / "My Championship" / "rurada.pdf").string();
    ASSERT_TRUE(rol::test::waitUntil([&] { return readText(args) == pdf + "\n"; })) << readText(args);
    EXPECT_NE(r.out.find("Opening with " + viewer.string()), std::string::npos) << r.out;

    fs::remove(pdf);
    r = runProgram(generatorArgs(order, (tmp.path() / "no-viewer").string()), tmp.path());
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.err.find("Can't start the PDF viewer " + (tmp.path() / "no-viewer").string()), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(pdf));
}

TEST(Generator, MissingOrderFileAndWrongCommandLine)
{
    rol::test::TempDir tmp;
    RunResult r = runProgram(generatorArgs(tmp.path() / "rurada.sod"), tmp.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Can't read the order file " + (tmp.path() / "rurada.sod").string() + ": it does not exist"),
              std::string::npos)
        << r.err;
    r = runProgram({kJava.string(), "-jar", kJar.string()}, tmp.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Usage: java -Dpdf.viewer=VIEWER -jar jsheetgen.jar ORDERFILE"), std::string::npos);
}

// The console launcher finds the real Java runtime, the archive beside it and
// the desktop's PDF application, and the generator opens the sheets with it.
TEST(Generator, EndToEndThroughTheConsoleLauncher)
{
    rol::test::TempDir tmp;
    rol::test::EnvGuard env;
    const fs::path order = tmp.path() / "Championship 2024" / "rurada.sod";
    rol::test::touchFile(order, kOrderFile);
    const fs::path viewer = tmp.path() / "PDF Viewer" / "view";
    const fs::path args = tmp.path() / "viewer-args.txt";
    writeScript(viewer, rol::test::recordArgsScript(args));
    writeScript(tmp.path() / "bin" / "xdg-mime", "echo viewer.desktop\n");
    rol::test::touchFile(tmp.path() / "share" / "applications" / "viewer.desktop",
                         "[Desktop Entry]\nExec=\"" + viewer.string() + "\" %f\n");
    env.set("PATH", (tmp.path() / "bin").string());
    env.set("XDG_DATA_HOME", (tmp.path() / "share").string());
    env.set("XDG_DATA_DIRS", (tmp.path() / "none").string());
    env.set("JAVA_HOME", kJava.parent_path().parent_path().string());

    const RunResult r = runProgram({ROL_SHEETGEN_PROGRAM, order.string()}, tmp.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const fs::path pdf = order.parent_path() / "rurada.pdf";
    ASSERT_TRUE(rol::test::waitUntil([&] { return readText(args) == pdf.string() + "\n"; })) << readText(args);
    EXPECT_EQ(pdfPages(pdf, tmp.path()).size(), 2u);
}

// ---- names the program writes, through the order file and the generator ----------------------

// A competition held in memory for WriteOrderFile: skating order 2 (short)
// lists the competitors 1..n in number order.
struct MemoryCompetition {
    KDA kda{};
    std::unique_ptr<Teilnehmer[]> tene{new Teilnehmer[TMaxTene]()};

    MemoryCompetition(int iKind, int cntSkater, int cntJudges)
    {
        kda.Wettbewerb = static_cast<uint8_t>(iKind);
        kda.CalcMethod = CM_WOK99;
        kda.cntSkater = static_cast<int16_t>(cntSkater);
        kda.cntJudges = static_cast<int16_t>(cntJudges);
        kda.bPartActive[PART_SHORT] = 1;
        rol::setField(kda.szChampionship, "Landesmeisterschaft");
        rol::setField(kda.szCompetition, "Kurzprogramm");
        for (int k = 0; k < cntSkater; ++k)
            kda.SkatingOrder[PART_SHORT - 1][k] = static_cast<int16_t>(k + 1);
        for (int j = 0; j < cntJudges; ++j) {
            rol::setField(kda.Judge[j].szName, "Judge " + std::to_string(j + 1));
            rol::setField(kda.Judge[j].szNation, "GER");
        }
    }
};

// The sheets of an order file written for mem: one text per page.
std::vector<std::string> sheetsOf(const MemoryCompetition &mem, int iFormType, const rol::test::TempDir &tmp)
{
    const fs::path order = tmp.path() / "rurada.sod";
    EXPECT_TRUE(WriteOrderFile(&mem.kda, mem.tene.get(), iFormType, order.c_str()));
    const RunResult r = runProgram(generatorArgs(order), tmp.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err << readText(order);
    return pdfPages(tmp.path() / "rurada.pdf", tmp.path());
}

// Names with the characters that could end a comment or a text in quotes,
// backslashes and accents: every judge heads its own sheet with the name as
// it stands in the record, and every skater stands on every judge's sheet.
// A "*/" in a judge's name would end the header comment early.
TEST(GeneratorNames, CommentEndsQuotesBackslashesAndAccentsReachTheSheets)
{
    struct Name {
        const char *pszRecord; // Windows-1252, as in the records
        const char *pszSheet;  // UTF-8, as pdftotext reads the sheet
    };
    const Name names[] = {
        {"Anna */ Berta", "Anna */ Berta"},
        {"/* Clara \"Cleo\" */", "/* Clara \"Cleo\" */"},
        {"Dora\\Back\\\\slash\\", "Dora\\Back\\\\slash\\"},
        {"\xC9milie Fran\xE7oise M\xFCller-\xD8stby", "\u00c9milie Fran\u00e7oise M\u00fcller-\u00d8stby"},
        {"Eva\\x41 \\/ *", "Eva\\x41 \\/ *"},
        {"\"\"Fee\"", "\"\"Fee\""},
    };
    const int cntNames = static_cast<int>(std::size(names));
    MemoryCompetition mem(CK_Pairs, cntNames, cntNames);
    for (int i = 0; i < cntNames; ++i) {
        rol::setField(mem.kda.Judge[i].szName, names[i].pszRecord);
        rol::setField(mem.kda.Judge[i].szNation, i % 2 ? "A/*" : "*/");
        rol::setField(mem.tene[i].szName[0], names[i].pszRecord);
        rol::setField(mem.tene[i].szName[1], names[(i + 1) % cntNames].pszRecord);
    }
    rol::test::TempDir tmp;
    const std::vector<std::string> pages = sheetsOf(mem, 2, tmp);
    ASSERT_EQ(static_cast<int>(pages.size()), cntNames);
    for (int j = 0; j < cntNames; ++j) {
        SCOPED_TRACE("judge " + std::to_string(j + 1));
        EXPECT_TRUE(
            inOrder(pages[j], {"Judge " + std::to_string(j + 1) + ":", names[j].pszSheet, j % 2 ? "(A/*)" : "(*/)"}));
        for (int i = 0; i < cntNames; ++i) {
            EXPECT_NE(pages[j].find(names[i].pszSheet), std::string::npos) << names[i].pszSheet;
        }
        EXPECT_EQ(pages[j].find("\u2026"), std::string::npos) << "a name was cut:\n" << pages[j];
    }
}

// Name slots of every competitor on every sheet, whole: pairs whose names
// fill the 32 characters of the record (both partners, on two lines where
// one does not hold them) and quartets with all five members.
TEST(GeneratorNames, EveryNameSlotOfPairsAndQuartetsOnEverySheet)
{
    // 32 characters of wide letters, different for every slot.
    auto longName = [](int n, int iSlot) {
        std::string name = "Wilhelmine Wachtmeister-W" + std::to_string(n) + "s" + std::to_string(iSlot);
        return name + std::string(32 - name.size(), 'M');
    };
    struct Case {
        int iKind;
        int cntSkater;
    };
    for (const Case c : {Case{CK_Pairs, 20}, Case{CK_Quartets, 12}}) {
        SCOPED_TRACE(CompetitionKindName(c.iKind));
        const int cntSlots = NameSlotsOfKind(c.iKind);
        MemoryCompetition mem(c.iKind, c.cntSkater, 3);
        for (int n = 1; n <= c.cntSkater; ++n) {
            for (int iSlot = 0; iSlot < cntSlots; ++iSlot)
                rol::setField(mem.tene[n - 1].szName[iSlot], longName(n, iSlot));
        }
        rol::test::TempDir tmp;
        const std::vector<std::string> pages = sheetsOf(mem, 2, tmp);
        // 16 lines a sheet: 16 pairs or 8 quartets.
        const int perSheet = c.iKind == CK_Quartets ? 8 : 16;
        const int cntSheets = (c.cntSkater + perSheet - 1) / perSheet;
        ASSERT_EQ(static_cast<int>(pages.size()), 3 * cntSheets);
        for (int j = 0; j < 3; ++j) {
            std::string judgeText;
            for (int s = 0; s < cntSheets; ++s)
                judgeText += pages[j * cntSheets + s];
            for (int n = 1; n <= c.cntSkater; ++n) {
                for (int iSlot = 0; iSlot < cntSlots; ++iSlot) {
                    EXPECT_NE(judgeText.find(longName(n, iSlot)), std::string::npos)
                        << "judge " << j + 1 << ": " << longName(n, iSlot);
                }
            }
            EXPECT_EQ(judgeText.find("\u2026"), std::string::npos) << "a name was cut:\n" << judgeText;
        }
    }
}

} // namespace
