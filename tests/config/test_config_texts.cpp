/*
 * Tests the built-in text tables and the helpers over them. The German default and first-language
 * tables and the French second-language table are compared slot by slot with a tab-separated
 * fixture. GetText and GetTitleText are checked for their fallback from second language to first
 * language to defaults. Figure and dance names, hash-mark replacement, status labels, fixed-point
 * formatting and LocateFile's file search are pinned down by examples. Texts are stored as
 * Windows-1252 bytes, and cp1252ToUtf8 converts them so that expectations can be written in UTF-8.
 */
#include "config/roltexts.h"
#include "configtesthelp.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using rol::cp1252ToUtf8;
using rol::test::ConfigTest;
using rol::test::EnvGuard;
using rol::test::FatalExit;
using rol::test::writeText;

namespace {

std::string u8text(int iSlot, bool bSecond)
{
    // GetText returns Windows-1252 bytes; converting them lets callers compare with UTF-8
    // literals.
    return cp1252ToUtf8(GetText(iSlot, bSecond));
}

std::string slotText(const toStrStore &store, int iSlot)
{
    // 256 bytes hold the longest text, 255 characters, plus the terminator.
    char buffer[256];
    store.GetString(iSlot, buffer, sizeof buffer);
    return buffer;
}

// The reviewed texts of one table ("de", "fr") in the fixture file: lines of
// table, slot and text separated by tabs; '#' starts a comment line.
const std::string kTextsFixture = std::string(ROL_TEST_DATA_DIR) + "/config/builtin-texts.tsv";

struct ExpectedText {
    int iSlot;
    std::string text;
};

std::vector<ExpectedText> expectedTexts(const std::string &table)
{
    std::vector<ExpectedText> texts;
    // Opened in binary, so a file with CRLF line ends keeps each '\r', which the loop removes.
    std::ifstream in(kTextsFixture, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab1 = line.find('\t');
        // When the first tab is missing, npos is kept, so the check below treats the line as
        // malformed.
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        int iSlot = 0;
        // A line needs two tabs and a numeric middle field; otherwise it is reported as a failure
        // and skipped, and the remaining lines are still read.
        if (tab2 == std::string::npos || !(std::istringstream(line.substr(tab1 + 1, tab2 - tab1 - 1)) >> iSlot)) {
            ADD_FAILURE() << kTextsFixture << ": malformed line \"" << line << "\"";
            continue;
        }
        // The compare over [0, tab1) is zero only when the first field is exactly the table name,
        // so "de" does not match "deu".
        if (line.compare(0, tab1, table) == 0)
            texts.push_back({iSlot, line.substr(tab2 + 1)});
    }
    return texts;
}

int filledSlots(const toStrStore &store)
{
    int n = 0;
    // Slots run from 1 to SlotCount, both ends included.
    for (int i = 1; i <= store.SlotCount(); ++i)
        n += store.HasString(i) ? 1 : 0;
    return n;
}

} // namespace

using BuiltinTexts = ConfigTest;

TEST_F(BuiltinTexts, GermanTableHoldsEveryListedText)
{
    // Both tables are expected to hold the same 193 texts.
    EXPECT_EQ(filledSlots(DefaultTexts), 193);
    EXPECT_EQ(filledSlots(FirstLanguageTexts), 193);
    // Expected texts in UTF-8: this also proves the Windows-1252 bytes. Every
    // text given one by one is in the fixture; the series built from a kind
    // word and the part words are sampled so that each word is met at least
    // once.
    const std::vector<ExpectedText> cases = expectedTexts("de");
    // A missing or empty fixture would give no cases and let the loop pass without checking
    // anything; the floor of 100 catches that.
    ASSERT_GE(cases.size(), 100u) << kTextsFixture << " is missing or cut short";
    for (const auto &c : cases) {
        EXPECT_EQ(cp1252ToUtf8(slotText(DefaultTexts, c.iSlot)), c.text) << "slot " << c.iSlot;
        EXPECT_EQ(cp1252ToUtf8(slotText(FirstLanguageTexts, c.iSlot)), c.text) << "slot " << c.iSlot;
    }
    // The dance series from slot 240 on repeat those from slot 60.
    const int repeats[][3] = {{60, 240, 3}, {70, 250, 6}, {80, 260, 6}, {90, 270, 7}, {100, 280, 6}, {120, 290, 6}};
    // Each row is first slot, repeat slot and count: {60, 240, 3} compares slots 240..242 with
    // slots 60..62.
    for (const auto &r : repeats) {
        for (int k = 0; k < r[2]; ++k)
            EXPECT_EQ(slotText(DefaultTexts, r[1] + k), slotText(DefaultTexts, r[0] + k)) << "slot " << r[1] + k;
    }
    // These slots must stay empty in the default table; the missing-slot test relies on slot 7
    // being one of them.
    for (int empty : {7, 9, 13, 26, 47, 63, 97, 106, 116, 126, 149, 217, 226, 236, 243, 277, 296, 306})
        EXPECT_FALSE(DefaultTexts.HasString(empty)) << "slot " << empty;
    // "Kurzkür" is one byte per letter: ü is 0xFC.
    EXPECT_EQ(slotText(DefaultTexts, 203), "Kurzk\xFCr");
}

TEST_F(BuiltinTexts, FrenchTableHoldsItsSlots)
{
    EXPECT_EQ(filledSlots(SecondLanguageTexts), 67);
    // Every one of its texts, so that with the count no slot is left unchecked.
    const std::vector<ExpectedText> cases = expectedTexts("fr");
    // A matching count plus a check of every listed slot leaves no filled slot unchecked, as long
    // as the fixture lists each slot once.
    ASSERT_EQ(static_cast<int>(cases.size()), filledSlots(SecondLanguageTexts)) << kTextsFixture;
    for (const auto &c : cases)
        EXPECT_EQ(cp1252ToUtf8(slotText(SecondLanguageTexts, c.iSlot)), c.text) << "slot " << c.iSlot;
    for (int empty : {110, 150, 212, 240})
        EXPECT_FALSE(SecondLanguageTexts.HasString(empty)) << "slot " << empty;
}

TEST_F(BuiltinTexts, NameTables)
{
    // These highest slots match the ranges the name lookups accept further down: figure 42,
    // compulsory dance 36 and OSP dance 16 give empty names.
    EXPECT_EQ(SingleFigureNames.HighestSlot(), 41);
    EXPECT_EQ(CompulsoryDanceNames.HighestSlot(), 35);
    EXPECT_EQ(OspDanceNames.HighestSlot(), 15);
    // Figures 7 and 8 share one text.
    EXPECT_EQ(slotText(SingleFigureNames, 7), slotText(SingleFigureNames, 8));
    EXPECT_EQ(cp1252ToUtf8(slotText(SingleFigureNames, 24)), "Einfuß-Achter #va");
    EXPECT_EQ(slotText(SingleFigureNames, 41), "Gegendreier-Paragraph #ra");
    EXPECT_EQ(cp1252ToUtf8(slotText(CompulsoryDanceNames, 5)), "Europäischer Walzer");
    EXPECT_EQ(slotText(CompulsoryDanceNames, 35), "14 Step plus");
    EXPECT_EQ(slotText(OspDanceNames, 15), "Latin Combination");
}

using TextLookup = ConfigTest;

TEST_F(TextLookup, SecondLanguageFallsBackToFirstThenDefault)
{
    // true asks for the second language, false for the first.
    EXPECT_EQ(GetText(3, true), "Jury");
    EXPECT_EQ(GetText(3, false), "Wertungsgericht");
    // Slot 150 is empty in the French table, so the second-language lookup falls back to the first
    // language.
    EXPECT_EQ(GetText(150, true), "Name");
    EXPECT_EQ(GetText(150, false), "Name");

    // A first language that defines only slot 20: slot 21 comes from the defaults.
    FirstLanguageTexts.Clear();
    FirstLanguageTexts.PutString(20, "Results Compulsory");
    EXPECT_EQ(GetText(20, false), "Results Compulsory");
    EXPECT_EQ(u8text(21, false), "Ergebnis Kurzkür");

    char small[5];
    // small holds four characters and the terminator.
    GetText(3, small, sizeof small, false);
    EXPECT_STREQ(small, "Wert");
}

TEST_F(TextLookup, TitlesCombineTheLanguages)
{
    // With both languages, the second comes first, then " / ", then the first.
    EXPECT_EQ(cp1252ToUtf8(GetTitleText(20, 1, LANG_BOTH)), "Résultats Programme court / Ergebnis Kurzkür");
    // When only one language has the slot, the title is that text alone, with no separator.
    EXPECT_EQ(GetTitleText(150, 0, LANG_BOTH), "Name");
    EXPECT_EQ(GetTitleText(3, 0, LANG_SECOND), "Jury");
    EXPECT_EQ(GetTitleText(3, 0, LANG_FIRST), "Wertungsgericht");
    // Neither language asked for: the default table.
    EXPECT_EQ(GetTitleText(3, 0, 0), "Wertungsgericht");

    char small[12];
    // The joined title "Jury / Wertungsgericht" is cut to 11 characters plus the terminator.
    GetTitleText(3, 0, LANG_BOTH, small, sizeof small);
    EXPECT_STREQ(small, "Jury / Wert");
}

TEST_F(TextLookup, ASlotMissingEverywhereIsAnInternalError)
{
    // Both lookups must end the program the same way for slot 7, which none of the tables fills.
    for (const bool bTitle : {false, true}) {
        // Cleared in each round so that the round sees only its own message.
        m_Hooks.clear();
        try {
            if (bTitle)
                GetTitleText(7, 0, LANG_BOTH);
            else
                GetText(7, true);
            FAIL() << "the program did not end";
        } catch (const FatalExit &e) {
            EXPECT_EQ(e.exitCode, 1);
        }
        ASSERT_EQ(m_Hooks.messages().size(), 1u);
        EXPECT_EQ(m_Hooks.messages()[0].caption, "Fatal Error");
        EXPECT_EQ(m_Hooks.messages()[0].text, "Requested String is not available in the default language table.\r"
                                              "This is a internal and a fatal error!");
    }
    EXPECT_THROW(GetText(351, false), FatalExit);
}

TEST_F(TextLookup, FigureAndDanceNames)
{
    char name[64];
    // The variant letter, uppercased, takes the place of the name's '#': 'r' gives "Rva".
    GetSingleFigureName(1, 'r', name, sizeof name);
    EXPECT_STREQ(name, "Bogen-Achter Rva");
    GetSingleFigureName(5, 'l', name, sizeof name);
    EXPECT_STREQ(name, "Schlangenbogen Lva");
    // A blank variant ends the name before its '#'.
    GetSingleFigureName(1, ' ', name, sizeof name);
    EXPECT_STREQ(name, "Bogen-Achter ");
    for (const int number : {0, -1, 42}) {
        // Filling the output with junk first shows that an out-of-range number clears it rather
        // than leaving it as it was.
        std::strcpy(name, "junk");
        GetSingleFigureName(number, 'l', name, sizeof name);
        EXPECT_STREQ(name, "") << number;
    }
    // A size of 8 gives seven characters.
    GetSingleFigureName(1, 'r', name, 8);
    EXPECT_STREQ(name, "Bogen-A");

    GetCompulsoryDanceName(14, name, sizeof name);
    EXPECT_STREQ(name, "Argentinischer Tango");
    GetCompulsoryDanceName(36, name, sizeof name);
    EXPECT_STREQ(name, "");
    GetOspDanceName(8, name, sizeof name);
    EXPECT_STREQ(name, "Cha Cha Cha");
    GetOspDanceName(16, name, sizeof name);
    EXPECT_STREQ(name, "");
}

TEST(TextHelpers, ReplaceHashMark)
{
    char text[] = "Wertungsrichter #";
    // '0' + 3 is '3'; the call returns true because a '#' was replaced.
    EXPECT_TRUE(ReplaceHashMark('0' + 3, text));
    EXPECT_STREQ(text, "Wertungsrichter 3");
    // After the first call no '#' remains, so nothing is replaced and the result is false.
    EXPECT_FALSE(ReplaceHashMark('x', text));
    std::string two = "# and #";
    EXPECT_TRUE(ReplaceHashMark(':', two)); // judge 10 gives the character after '9'
    // Every '#' is replaced, not only the first.
    EXPECT_EQ(two, ": and :");
}

TEST(TextHelpers, StatusLabels)
{
    EXPECT_EQ(GetStatusLabel(1), " S.M.V.  ");
    EXPECT_EQ(GetStatusLabel(8), "  6b B-Note");
    EXPECT_EQ(GetStatusLabel(39), "   7a    ");
    EXPECT_EQ(GetStatusLabel(99), " Punkte  ");
    EXPECT_EQ(cp1252ToUtf8(GetStatusLabel(200)), "zurückgenommen");
    EXPECT_EQ(cp1252ToUtf8(GetStatusLabel(204)), "Teilnahme außer Konkurrenz");
    EXPECT_EQ(GetStatusLabel(255), "keine Ahnung");
    // Codes without a label give an empty string rather than ending the program.
    for (const int unknown : {0, 9, 21, 100, 208, 256, -1})
        EXPECT_EQ(GetStatusLabel(unknown), "") << unknown;
}

TEST(TextHelpers, FormatFixed)
{
    const struct {
        long value;
        int width;
        int decimals;
        const char *pszText;
    } cases[] = {
        {1234, 6, 1, " 123.4"},    {5, 3, 2, ""},
        {5, 4, 2, "0.05"},         {0, 5, 1, "  0.0"},
        {123456, 4, 1, "12345.6"}, {54321, 8, 3, "  54.321"},
        {7, 3, 0, " 7.0"},         {1, 1, 0, ""},
        {-15, 6, 1, "  -1.5"},     {42, 25, 20, "   0.00000000000000000042"},
    };
    // value counts units of the last decimal: 1234 with one decimal reads 123.4, padded on the
    // left to width 6.
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.pszText)
            << c.value << " " << c.width << " " << c.decimals;
    char small[4];
    // small holds the first three characters of " 123.4".
    FormatFixed(1234, 6, 1, small, sizeof small);
    EXPECT_STREQ(small, " 12");
}

using LocateFileTest = ConfigTest;

TEST_F(LocateFileTest, FindsNamesWithoutRegardToCase)
{
    // The file is written in lower case and then asked for in upper case.
    writeText(file("rerizi.ini"), "");
    char path[512];
    EXPECT_TRUE(LocateFile("RERIZI.INI", path, sizeof path, false));
    EXPECT_STREQ(path, "rerizi.ini");
    // A found file is logged to the debug text.
    EXPECT_NE(m_Hooks.debugText().find("LocateFile: rerizi.ini\n"), std::string::npos);

    // Two spellings: the exact one wins, then the first in name order.
    writeText(file("RERIZI.INI"), "");
    // When the name asked for matches an existing spelling exactly, that file wins.
    EXPECT_TRUE(LocateFile("RERIZI.INI", path, sizeof path, false));
    EXPECT_STREQ(path, "RERIZI.INI");
    // With no exact spelling, "RERIZI.INI" sorts before "rerizi.ini" in byte order, so it is
    // chosen.
    EXPECT_TRUE(LocateFile("Rerizi.Ini", path, sizeof path, false));
    EXPECT_STREQ(path, "RERIZI.INI");

    // A folder of that name is not a file.
    std::filesystem::create_directory(file("ROLABBRV.XML"));
    // A folder with a matching name is skipped; on failure, path still holds the name as asked
    // for.
    EXPECT_FALSE(LocateFile("rolabbrv.xml", path, sizeof path, false));
    EXPECT_STREQ(path, "rolabbrv.xml");
}

TEST_F(LocateFileTest, SearchesTheEnvironmentFolderAndPathOnlyWhenAsked)
{
    const std::filesystem::path conf = m_Dir.path() / "conf";
    const std::filesystem::path bin = m_Dir.path() / "bin";
    std::filesystem::create_directories(conf);
    std::filesystem::create_directories(bin);
    writeText((conf / "Rerizi.ini").string(), "");
    writeText((bin / "rolabbrv.xml").string(), "");
    EnvGuard davi("ZIZEZE_DAVI", conf.string());
    // The first PATH entry does not exist and is skipped.
    EnvGuard path("PATH", "/nonexistent:" + bin.string());

    char found[512];
    // Without the search flag, only the current folder is tried, and the file lies in conf.
    EXPECT_FALSE(LocateFile("RERIZI.INI", found, sizeof found, false));
    EXPECT_STREQ(found, "RERIZI.INI");
    // With the flag, the folder named by ZIZEZE_DAVI is searched and the full path is returned.
    EXPECT_TRUE(LocateFile("RERIZI.INI", found, sizeof found, true));
    EXPECT_EQ(std::string(found), (conf / "Rerizi.ini").string());

    // A trailing separator is not doubled.
    EnvGuard davi2("ZIZEZE_DAVI", conf.string() + "/");
    EXPECT_TRUE(LocateFile("rerizi.ini", found, sizeof found, true));
    EXPECT_EQ(std::string(found), (conf / "Rerizi.ini").string());

    EXPECT_FALSE(LocateFile("ROLABBRV.XML", found, sizeof found, false));
    // PATH entries are searched as well when the flag is set.
    EXPECT_TRUE(LocateFile("ROLABBRV.XML", found, sizeof found, true));
    EXPECT_EQ(std::string(found), (bin / "rolabbrv.xml").string());

    char tiny[6];
    // tiny holds five characters, so the path is cut short but still reported as found.
    EXPECT_TRUE(LocateFile("ROLABBRV.XML", tiny, sizeof tiny, true));
    EXPECT_EQ(std::strlen(tiny), 5u);
}

TEST_F(LocateFileTest, FindsFilesBesideTheProgram)
{
    // /proc/self/exe is Linux's link to the running program.
    const std::filesystem::path exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // The temporary folder's name makes the file name unique to this run.
    const std::string name = "locate-beside-" + m_Dir.path().filename().string() + ".ini";
    writeText((exeDir / name).string(), "");
    char found[1024];
    const bool bFound = LocateFile(name.c_str(), found, sizeof found, false);
    // The file is removed before the checks, so it is gone even when they fail.
    std::filesystem::remove(exeDir / name);
    EXPECT_TRUE(bFound);
    EXPECT_EQ(std::string(found), (exeDir / name).string());
}
