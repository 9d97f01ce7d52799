/*
 * Exercises the INI configuration parser from file text to the filled tables, the status record
 * and the debug log. Each test writes INI text into the fixture folder and parses it, either with
 * a plain toParseIni through parse() or with RecordingParser, which records each hook call and
 * then lets the base store the value. Afterwards the tests check the returned error count, the
 * figure and dance name stores, the two language text tables, RolStatus() and the log captured by
 * m_Hooks. Expectations such as "Wertungsgericht" for slot 3 assume that each test starts from the
 * default texts and status.
 */
#include "config/rolstatus.h"
#include "config/roltexts.h"
#include "config/toparseini.h"
#include "configtesthelp.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rol::test::ConfigTest;
using rol::test::EnvGuard;
using rol::test::FatalExit;
using rol::test::writeText;

namespace {

// The sample lives under the test data folder that the build passes in as ROL_TEST_DATA_DIR.
const std::string kSample = std::string(ROL_TEST_DATA_DIR) + "/config/rerizi-sample.ini";

// Copies one slot of a string store into a local 256-char buffer and returns it as a std::string,
// so slot contents can be compared with EXPECT_EQ.
std::string slotText(const toStrStore &store, int iSlot)
{
    char buffer[256];
    store.GetString(iSlot, buffer, sizeof buffer);
    return buffer;
}

// Records every hook call and still stores like the program does.
class RecordingParser : public toParseIni
{
public:
    // One entry per hook call in call order, such as "SingleFigure 2 Dreier #ra", compared in full
    // with the expected sequence.
    std::vector<std::string> calls;

protected:
    // The parse, list-end, language-end and output hooks only record; the section-begin and value
    // hooks also call the base, because the tests check the stored tables and status afterwards.
    void OnBeginParse() override { calls.push_back("BeginParse"); }
    void OnEndParse() override { calls.push_back("EndParse"); }
    void OnBeginSingleFigures() override
    {
        calls.push_back("BeginSingleFigures");
        toParseIni::OnBeginSingleFigures();
    }
    void OnBeginCompulsoryDances() override
    {
        calls.push_back("BeginCompulsoryDances");
        toParseIni::OnBeginCompulsoryDances();
    }
    void OnBeginOspDances() override
    {
        calls.push_back("BeginOspDances");
        toParseIni::OnBeginOspDances();
    }
    void OnEndList() override { calls.push_back("EndList"); }
    void OnSingleFigure(int n, const char *t) override
    {
        calls.push_back("SingleFigure " + std::to_string(n) + " " + t);
        toParseIni::OnSingleFigure(n, t);
    }
    void OnCompulsoryDance(int n, const char *t) override
    {
        calls.push_back("CompulsoryDance " + std::to_string(n) + " " + t);
        toParseIni::OnCompulsoryDance(n, t);
    }
    void OnOspDance(int n, const char *t) override
    {
        calls.push_back("OspDance " + std::to_string(n) + " " + t);
        toParseIni::OnOspDance(n, t);
    }
    void OnBeginFirstLanguage() override
    {
        calls.push_back("BeginFirstLanguage");
        toParseIni::OnBeginFirstLanguage();
    }
    void OnBeginSecondLanguage() override
    {
        calls.push_back("BeginSecondLanguage");
        toParseIni::OnBeginSecondLanguage();
    }
    void OnFirstLanguageString(int n, const char *t) override
    {
        calls.push_back("First " + std::to_string(n) + " " + t);
        toParseIni::OnFirstLanguageString(n, t);
    }
    void OnSecondLanguageString(int n, const char *t) override
    {
        calls.push_back("Second " + std::to_string(n) + " " + t);
        toParseIni::OnSecondLanguageString(n, t);
    }
    void OnEndLanguage() override { calls.push_back("EndLanguage"); }
    void OnBeginOutput() override { calls.push_back("BeginOutput"); }
    void OnEndOutput() override { calls.push_back("EndOutput"); }
    void OnPreskip(int32_t n) override
    {
        calls.push_back("Preskip " + std::to_string(n));
        toParseIni::OnPreskip(n);
    }
    void OnHeader(bool b) override
    {
        calls.push_back(std::string("Header ") + (b ? "1" : "0"));
        toParseIni::OnHeader(b);
    }
    void OnCompress(bool b) override
    {
        calls.push_back(std::string("Compress ") + (b ? "1" : "0"));
        toParseIni::OnCompress(b);
    }
};

class ParserTest : public ConfigTest
{
protected:
    // Each call writes test.ini afresh and uses a new parser, and returns ParseFile's result,
    // which the tests treat as the count of errors.
    int parse(const std::string &text)
    {
        writeText(file("test.ini"), text);
        toParseIni parser;
        return parser.ParseFile(file("test.ini").c_str());
    }
    bool logHas(const std::string &text) const { return m_Hooks.debugText().find(text) != std::string::npos; }
    // The search restarts one character past each hit, so overlapping occurrences are counted too.
    int logCount(const std::string &text) const
    {
        const std::string log = m_Hooks.debugText();
        int n = 0;
        for (std::size_t pos = log.find(text); pos != std::string::npos; pos = log.find(text, pos + 1))
            ++n;
        return n;
    }
};

} // namespace

// Expects the text in the debug log and shows the log when it is missing.
#define EXPECT_LOG(text) EXPECT_TRUE(logHas(text)) << "log:\n" << m_Hooks.debugText()

// Codes derives from toParseIni only to reach the protected keyword constants. Keywords are
// numbered from 201 (printer) to 255 (setinit), and width falls at 226, which HighestKeyword must
// match.
TEST_F(ParserTest, KeywordsGetTheirCodesInOrder)
{
    struct Codes : toParseIni {
        int first() const { return symPrinter; }
        int last() const { return symSetinit; }
        int width() const { return symWidth; }
    } parser;
    EXPECT_EQ(parser.first(), 201);
    EXPECT_EQ(parser.width(), 226);
    EXPECT_EQ(parser.last(), 255);
    EXPECT_EQ(parser.HighestKeyword(), 255);
}

TEST_F(ParserTest, SampleFileFillsTablesAndStatus)
{
    RecordingParser parser;
    EXPECT_EQ(parser.ParseFile(kSample.c_str()), 0);

    // The two compulsory-dance lists each get their own begin and end; the later list replaces the
    // earlier one, so CompulsoryDanceNames ends with Tango in slot 1 and a highest slot of 2.
    const std::vector<std::string> expected = {
        "BeginParse",
        "BeginSingleFigures",
        "SingleFigure 1 Bogen #va",
        "SingleFigure 2 Dreier #ra",
        "EndList",
        "BeginCompulsoryDances",
        "CompulsoryDance 1 Walzer",
        "EndList",
        "BeginCompulsoryDances",
        "CompulsoryDance 1 Tango",
        "CompulsoryDance 2 Blues",
        "EndList",
        "BeginOspDances",
        "OspDance 1 Samba",
        "EndList",
        "BeginFirstLanguage",
        "First 3 Judges",
        "First 20 Results Compulsory",
        "EndLanguage",
        "BeginSecondLanguage",
        "Second 3 Jurado",
        "EndLanguage",
        "BeginOutput",
        "Preskip 3",
        "Header 0",
        "Compress 1",
        "EndOutput",
        "EndParse",
    };
    EXPECT_EQ(parser.calls, expected);

    EXPECT_EQ(SingleFigureNames.HighestSlot(), 2);
    char name[64];
    // The stored name is "Dreier #ra"; asked with 'l', the '#' becomes "L", giving "Dreier Lra".
    // Slot 3 was never filled and yields the empty string.
    GetSingleFigureName(2, 'l', name, sizeof name);
    EXPECT_STREQ(name, "Dreier Lra");
    GetSingleFigureName(3, 'l', name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(CompulsoryDanceNames.HighestSlot(), 2);
    EXPECT_EQ(slotText(CompulsoryDanceNames, 1), "Tango");
    EXPECT_EQ(OspDanceNames.HighestSlot(), 1);

    EXPECT_EQ(GetText(3, false), "Judges");
    EXPECT_EQ(GetText(3, true), "Jurado");
    // LANG_BOTH puts the second language first and the first language after " / ".
    EXPECT_EQ(GetTitleText(3, 0, LANG_BOTH), "Jurado / Judges");
    // Slots the file leaves out come from the defaults.
    EXPECT_EQ(rol::cp1252ToUtf8(GetText(21, true)), "Ergebnis Kurzkür");
    // Slot 20 of the second language is not in the file, yet it yields the first language's text
    // that the file set.
    EXPECT_EQ(GetText(20, true), "Results Compulsory");

    EXPECT_EQ(RolStatus().Preskip(), 3);
    EXPECT_FALSE(RolStatus().Header());
    EXPECT_TRUE(RolStatus().Compress());

    // The printer name and the preskip value show up only as FOUND lines in the log, and each list
    // logs its entry count.
    for (const char *line :
         {"Section: [printer] done.\n", "Section: [setinit] done.\n", "Section: [compulsory] done.\n",
          "Section: [language] done.\n", "Section: [output] done.\n", "2 Single Compulsory Figures.\n",
          "1 Dance Compulsory Figures.\n", "2 Dance Compulsory Figures.\n", "1 Dance Original Set Pattern .\n",
          "FOUND: Laser\n", "FOUND INT: 3\n"})
        EXPECT_TRUE(logHas(line)) << line;
}

TEST_F(ParserTest, EmptyFilesAndCommentsChangeNothing)
{
    // Ctrl-Z (0x1A) ends the input, so the [output] section after it is never read and the header
    // flag keeps its default.
    for (const char *text : {"", "\n\n", "# only a comment\n   # and another", "\x1A[output] header = off;"}) {
        EXPECT_EQ(parse(text), 0) << text;
        EXPECT_TRUE(RolStatus().Header());
        EXPECT_EQ(GetText(3, false), "Wertungsgericht");
    }
}

TEST_F(ParserTest, ACapitalSectionNameIsSkippedTokenByToken)
{
    // "Printer" is not the keyword: one error for the name, one per skipped
    // symbol up to the end, and the section message once more at the end.
    EXPECT_EQ(parse("[Printer]\nname = \"x\";\n"), 8);
    EXPECT_EQ(logCount("       Expected tokens: printer, compulsory, language, setinit!\n"), 2);
    EXPECT_EQ(logCount("       Skipping this token!\n"), 6);
    EXPECT_LOG("ERROR: Symbol `['       expected, but symbol <ident>   found!\n");

    // The next proper section is read again.
    m_Hooks.clear();
    // Five errors here come from the skipped "size large" tokens, and the [output] section after
    // them still turns the header off.
    EXPECT_EQ(parse("[Printer] size large\n[output] header = off;"), 5);
    EXPECT_FALSE(RolStatus().Header());
}

TEST_F(ParserTest, ATabIsReportedButNotCounted)
{
    // Each of the two tabs logs an illegal-character message, but the result stays 0.
    EXPECT_EQ(parse("[output]\n\theader\t= off;\n"), 0);
    EXPECT_EQ(logCount("Illegal character found in input file!\n"), 2);
    EXPECT_FALSE(RolStatus().Header());
}

TEST_F(ParserTest, ListEntriesMustBeNumberedFromOne)
{
    // Entries must be numbered 1, 2, 3 without gaps. Entry 3 after 1 costs one error and is still
    // stored in slot 3, leaving slot 2 empty; only the one correctly numbered entry is counted in
    // the log.
    EXPECT_EQ(parse("[compulsory]\nsingle figures = {\n  1 = \"A #\";\n  3 = \"C #\";\n};\n"), 1);
    EXPECT_LOG("ERROR: Expected <int const> has to have the value 2.\n       And not the value 3.\n");
    EXPECT_LOG("1 Single Compulsory Figures.\n");
    EXPECT_EQ(slotText(SingleFigureNames, 3), "C #");
    EXPECT_FALSE(SingleFigureNames.HasString(2));
    EXPECT_EQ(SingleFigureNames.HighestSlot(), 3);
}

TEST_F(ParserTest, LanguageNumbersMustRiseButAreNotCounted)
{
    // Language numbers must strictly rise. The repeated 5 is logged, the return stays 0, and the
    // later "b" overwrites "a".
    EXPECT_EQ(parse("[language]\nfirst = {\n  5 = \"a\";\n  5 = \"b\";\n  9 = \"c\";\n};\n"), 0);
    EXPECT_LOG("ERROR: Expected <int const> has to have a value greater 5.\n       And not the value 5.\n");
    EXPECT_EQ(GetText(5, false), "b");
    EXPECT_EQ(GetText(9, false), "c");
    // The block replaced the whole first language; the rest falls back.
    EXPECT_EQ(GetText(1, false), "Teilnehmerliste");
    EXPECT_FALSE(FirstLanguageTexts.HasString(1));
}

TEST_F(ParserTest, ARepeatedLanguageBlockReplacesTheFirst)
{
    // A second first-language block in the same section costs one error and clears the earlier
    // block, so slot 1 is gone and only slot 3 remains.
    EXPECT_EQ(
        parse("[language]\nfirst = { 1 = \"a\"; 2 = \"b\"; };\nsecond = { 1 = \"x\"; };\nfirst = { 3 = \"c\"; };\n"),
        1);
    EXPECT_LOG("       Strings for the first language already defined.\n");
    EXPECT_FALSE(FirstLanguageTexts.HasString(1));
    EXPECT_EQ(GetText(3, false), "c");
    EXPECT_EQ(GetText(1, true), "x");
    // A new [language] section may define each block once again.
    m_Hooks.clear();
    EXPECT_EQ(parse("[language] second = { 1 = \"y\"; };\n[language] second = { 2 = \"z\"; };"), 0);
}

TEST_F(ParserTest, AWrongHeaderValueLeavesTheFlag)
{
    RolStatus().SetHeader(false);
    // An unknown value costs five errors, with the section end still reported, and the earlier
    // flag value stays.
    EXPECT_EQ(parse("[output]\nheader = yes;\n"), 5);
    EXPECT_LOG("       Expected tokens: on, off.\n\n");
    EXPECT_LOG(("ERROR: Symbol `;'       expected, but symbol <ident>   found!\n       Syntax Error\n"));
    EXPECT_LOG("Section: [output] done.\n");
    EXPECT_EQ(logCount("       Skipping this token!\n"), 2);
    EXPECT_FALSE(RolStatus().Header());

    m_Hooks.clear();
    EXPECT_EQ(parse("[output]\ncompress = 1;\n"), 5);
    EXPECT_LOG("       Expected tokens: true, false.\n");
    EXPECT_FALSE(RolStatus().Compress());
}

TEST_F(ParserTest, MissingPiecesOfStatements)
{
    // Exact report of a missing '='; the value is still taken.
    EXPECT_EQ(parse("[output]\npreskip 3;\n"), 1);
    EXPECT_LOG(("preskip 3;\n        ^\n.l 2  (.c 8)\n\n"
                "ERROR: Symbol `='       expected, but symbol int const     3  found!\n       Syntax Error\n"));
    EXPECT_EQ(RolStatus().Preskip(), 3);

    m_Hooks.clear();
    EXPECT_EQ(parse("[output]\npreskip = \"x\";\n"), 1);
    EXPECT_LOG("       Expected token: <int const>.\n");
    // A string where an integer belongs costs one error, and the preskip reads 0 afterwards.
    EXPECT_EQ(RolStatus().Preskip(), 0);

    m_Hooks.clear();
    // An entry with a number instead of a string is left out, while the next entry in the list is
    // still stored.
    EXPECT_EQ(parse("[compulsory]\ndance original set pattern = { 1 = 5; 2 = \"b\"; };"), 1);
    EXPECT_LOG("       Expected token: <string const>.\n");
    EXPECT_FALSE(OspDanceNames.HasString(1));
    EXPECT_EQ(slotText(OspDanceNames, 2), "b");

    // A wrong value ends the section; the rest up to the next '[' is skipped.
    m_Hooks.clear();
    EXPECT_EQ(parse("[printer]\nsize huge\n"), 3);
    EXPECT_LOG("       Expected tokens: normal, large, small, tiny\n\n");
    m_Hooks.clear();
    EXPECT_EQ(parse("[printer]\ncode = klingon;\n"), 5);
    EXPECT_LOG("       Tokens expected: ascii, din, ibm, iso, windows, tex.\n");
    m_Hooks.clear();
    // Between "enable" and "switching", keyword 247 (font) is missing: the error is reported once,
    // and the underline line after it is read without further errors.
    EXPECT_EQ(parse("[printer]\nenable switching;\nunderline\n"), 1);
    EXPECT_LOG("ERROR: Symbol sym=  247  font  expected, but symbol sym=  248  switching  found!\n");
}

TEST_F(ParserTest, PrinterAndSetinitAreReadAndDropped)
{
    // Setinit and printer values are only read and logged: the 100-character code string appears
    // cut to 63 characters, and the language texts keep their defaults.
    EXPECT_EQ(
        parse("[setinit]\n[setinit] code = \"" + std::string(100, 'c') + "\";\n[printer]\nshape up series medium\n"),
        0);
    EXPECT_LOG("FOUND: " + std::string(63, 'c') + "\n");
    EXPECT_EQ(GetText(3, false), "Wertungsgericht");
}

TEST_F(ParserTest, LongAndUtf8TextsAreStoredAsWindows1252)
{
    const std::string longText(300, 'x');
    // Texts are cut to 255 characters. UTF-8 "ü" is stored as the single Windows-1252 byte 0xFC,
    // and a byte already in Windows-1252 is kept as it is.
    EXPECT_EQ(parse("[language]\nfirst = {\n1 = \"" + longText + "\";\n2 = \"Kürtanz\";\n3 = \"K\xFCr\";\n};\n"), 0);
    EXPECT_EQ(GetText(1, false), std::string(255, 'x'));
    EXPECT_EQ(GetText(2, false), "K\xFCrtanz");
    EXPECT_EQ(GetText(3, false), "K\xFCr");
}

// The table ranges are 1 to 84 for single figures, 1 to 48 for dance figures and 1 to 350 for each
// language. A number outside them, like an unclosed string, is a fatal exit, which the test
// helpers raise as FatalExit with code 1.
TEST_F(ParserTest, EntryNumbersOutsideTheirTableEndTheProgram)
{
    const struct {
        const char *pszText;
        const char *pszMessage;
    } cases[] = {
        {"[compulsory] single figures = { 85 = \"x\"; };",
         "Range check error in STRSTORE.PutString.\n85 is expected in the range from 1 to 84.\n"},
        {"[compulsory] dance figures = { 0 = \"x\"; };",
         "Range check error in STRSTORE.PutString.\n0 is expected in the range from 1 to 48.\n"},
        {"[language] second = { -1 = \"x\"; };",
         "Range check error in STRSTORE.PutString.\n-1 is expected in the range from 1 to 350.\n"},
        {"[language] first = { 351 = \"x\"; };",
         "Range check error in STRSTORE.PutString.\n351 is expected in the range from 1 to 350.\n"},
        {"[output] header = on; preskip = \"open", "Error 102\n"},
    };
    for (const auto &c : cases) {
        m_Hooks.clear();
        try {
            parse(c.pszText);
            ADD_FAILURE() << "no fatal exit for " << c.pszText;
        } catch (const FatalExit &e) {
            EXPECT_EQ(e.exitCode, 1);
            EXPECT_TRUE(logHas(c.pszMessage)) << c.pszText;
        }
    }
}

// The only log text for a missing file is the "No file" line with the path.
TEST_F(ParserTest, AFileThatCannotBeOpenedEndsTheProgram)
{
    toParseIni parser;
    m_Hooks.clear();
    try {
        parser.ParseFile(file("missing.ini").c_str());
        FAIL() << "no fatal exit";
    } catch (const FatalExit &e) {
        EXPECT_EQ(e.exitCode, 1);
    }
    EXPECT_EQ(m_Hooks.debugText(), "No file " + file("missing.ini") + "\n");
}

TEST_F(ParserTest, LoadConfigurationFindsTheFileOrKeepsTheDefaults)
{
    // ZIZEZE_DAVI points at a folder that does not exist. The first load finds no file, warns,
    // returns 0 and leaves the defaults.
    EnvGuard davi("ZIZEZE_DAVI", m_Dir.path().string() + "/nowhere");
    EXPECT_EQ(LoadConfiguration(), 0);
    EXPECT_LOG("Loading configuration file RERIZI.INI.\nWARNING: No file RERIZI.INI!\n");
    EXPECT_EQ(GetText(3, false), "Wertungsgericht");

    m_Hooks.clear();
    // The missing ';' after '}' makes LoadConfiguration report one error, yet the new text for
    // slot 3 is still taken.
    writeText(file("rerizi.ini"), "[language] first = { 3 = \"Jury\"; }\n");
    EXPECT_EQ(LoadConfiguration(), 1);
    EXPECT_LOG("Loading configuration file rerizi.ini.\n");
    EXPECT_LOG("Errors encountered while parsing file rerizi.ini!\n");
    EXPECT_EQ(GetText(3, false), "Jury");
}
