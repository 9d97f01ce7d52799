/*
 * Exercises toScanner's tokenising and toIdentTable's name table. scan() writes text into a
 * temporary file, creates a new scanner, lets the optional setup switch options before OpenFile,
 * and calls GetSym until symEof. For each symbol it keeps the part that matters for its kind: the
 * integer value, the real's text, the string buffer or the identifier code. The scanner is kept in
 * m_Scanner, so a test can still ask for line numbers or real values after scan returns. m_Hooks
 * captures the scanner's debug and error messages for the log checks.
 */
#include "config/toscanner.h"
#include "configtesthelp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using rol::test::FatalExit;
using rol::test::HookRecorder;
using rol::test::TempDir;
using rol::test::writeText;

namespace {

// value holds an integer or an identifier code; text holds a real's source text or a string's
// buffer, and stays empty for every other symbol.
struct Token {
    int sym;
    int32_t value = 0;
    std::string text = {}; // string text or number text
    bool operator==(const Token &o) const { return sym == o.sym && value == o.value && text == o.text; }
};

std::ostream &operator<<(std::ostream &os, const Token &t)
{
    return os << "{" << t.sym << ", " << t.value << ", \"" << t.text << "\"}";
}

class ScannerTest : public ::testing::Test
{
protected:
    // Scans the text as a file and returns its symbols up to the end.
    std::vector<Token> scan(const std::string &text, const std::function<void(toScanner &)> &setup = {})
    {
        writeText(m_Dir.file("input.txt"), text);
        m_Scanner = std::make_unique<toScanner>();
        if (setup)
            setup(*m_Scanner);
        EXPECT_TRUE(m_Scanner->OpenFile(m_Dir.file("input.txt").c_str()));
        std::vector<Token> tokens;
        // The guard ends the loop after 100000 symbols in case symEof never arrives.
        for (int guard = 0; guard < 100000; ++guard) {
            m_Scanner->GetSym();
            const int sym = m_Scanner->Sym();
            if (sym == symEof)
                break;
            Token t{sym};
            if (sym == symInt) {
                t.value = m_Scanner->IntValue();
            } else if (sym == symReal) {
                t.text = m_Scanner->NumberText();
            } else if (sym == symString || sym == symDString) {
                t.text = m_Scanner->StringBuffer();
            } else if (sym == symIdent) {
                t.value = m_Scanner->IdentCode();
            }
            tokens.push_back(t);
        }
        return tokens;
    }

    std::vector<int> symsOf(const std::vector<Token> &tokens)
    {
        std::vector<int> syms;
        for (const Token &t : tokens)
            syms.push_back(t.sym);
        return syms;
    }

    HookRecorder m_Hooks;
    TempDir m_Dir;
    std::unique_ptr<toScanner> m_Scanner;
};

// Options as the INI parser uses them: '%' is a plain symbol, '#' starts a comment and string
// quotes are stripped.
const auto iniOptions = [](toScanner &s) {
    s.SetPercentComments(false);
    s.SetHashComments(true);
    s.SetStripQuotes(true);
};

} // namespace

TEST_F(ScannerTest, PunctuationKeywordsAndIdentifiers)
{
    int kwPrinter = 0;
    const auto tokens = scan("( ) { } [ ] , ; . = \\ / + - := : # printer Printer\r\n% a comment\nx printer",
                             [&](toScanner &s) { kwPrinter = s.EnterKeyword("printer"); });
    // The first keyword entered gets code 201. Lookup is case-sensitive, so "Printer" is a plain
    // identifier.
    EXPECT_EQ(kwPrinter, 201);
    const std::vector<int> expected = {symLParen, symRParen,    symLBrace,  symRBrace, symLBracket,  symRBracket,
                                       symComma,  symSemicolon, symPeriod,  symEqual,  symBackslash, symSlash,
                                       symPlus,   symMinus,     symBecomes, symColon,  symHash,      201,
                                       symIdent,  symIdent,     201};
    EXPECT_EQ(symsOf(tokens), expected);
    // Identifiers are entered after the keyword: "Printer" is entry 2, "x" entry 3.
    EXPECT_EQ(tokens[18].value, 202);
    EXPECT_EQ(tokens[19].value, 203);
    EXPECT_EQ(m_Scanner->LineNumber(), 3);
}

TEST_F(ScannerTest, BackslashWordsUnderscoresAndDigits)
{
    // "\abc" is read as one identifier and a lone "\" as a backslash. By default '_' is illegal
    // and a digit ends a word, so "a_b1" splits into a, b and the integer 1.
    auto tokens = scan("\\abc \\ a_b1");
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].sym, symIdent);
    EXPECT_EQ(tokens[1].sym, symBackslash);
    EXPECT_EQ(tokens[2].sym, symIdent); // a, then '_' is illegal
    EXPECT_EQ(tokens[3].sym, symIdent); // b
    EXPECT_EQ(tokens[4], (Token{symInt, 1}));
    EXPECT_NE(m_Hooks.debugText().find("Illegal character found in input file!\n"), std::string::npos);

    tokens = scan("a_b1 _c", [](toScanner &s) {
        s.SetUnderscoreInIdents(true);
        s.SetDigitsInIdents(true);
    });
    EXPECT_EQ(symsOf(tokens), (std::vector<int>{symIdent, symIdent}));
}

TEST_F(ScannerTest, Numbers)
{
    // Signs belong to the number, 0x and 0X read hex (1F = 31, aB = 171), "12." is a real and "0x"
    // without digits yields 0.
    const auto tokens = scan("42 0x1F 0XaB -7 +3 3.25 2,5 -1.5 99999999999 12. 0x");
    ASSERT_EQ(tokens.size(), 11u);
    EXPECT_EQ(tokens[0], (Token{symInt, 42}));
    EXPECT_EQ(tokens[1], (Token{symInt, 31}));
    EXPECT_EQ(tokens[2], (Token{symInt, 171}));
    EXPECT_EQ(tokens[3], (Token{symInt, -7}));
    EXPECT_EQ(tokens[4], (Token{symInt, 3}));
    EXPECT_EQ(tokens[5].sym, symReal);
    EXPECT_EQ(tokens[5].text, "3.25");
    EXPECT_EQ(tokens[6].sym, symReal); // a comma is a decimal point unless switched off
    EXPECT_EQ(tokens[7].sym, symReal);
    EXPECT_EQ(tokens[7].text, "-1.5");
    // Too large for 32 bits: the integer wraps around.
    EXPECT_EQ(tokens[8], (Token{symInt, static_cast<int32_t>(99999999999LL % 4294967296LL)}));
    EXPECT_EQ(tokens[9].sym, symReal);
    EXPECT_EQ(tokens[10], (Token{symInt, 0}));

    scan("-1.5");
    EXPECT_DOUBLE_EQ(m_Scanner->RealValue(), -1.5);
    EXPECT_FLOAT_EQ(m_Scanner->FloatValue(), -1.5f);
    scan("2,5");
    EXPECT_DOUBLE_EQ(m_Scanner->RealValue(), 2.5);

    const auto noComma = scan("2,5", [](toScanner &s) { s.SetNoCommaDecimal(true); });
    EXPECT_EQ(symsOf(noComma), (std::vector<int>{symInt, symComma, symInt}));

    // Far beyond every range: no trap, the real values saturate.
    const auto huge = scan(std::string(400, '9') + "." + std::string(100, '9'));
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_EQ(huge[0].sym, symReal);
    EXPECT_TRUE(std::isinf(m_Scanner->FloatValue()));
}

TEST_F(ScannerTest, StringsAndEscapes)
{
    const struct {
        const char *pszSource;
        std::string text;
    } cases[] = {
        {R"("a\nb")", "a\r\nb"},
        {R"("\101")", "A"},
        {R"("\x41\x7")", "A\x07"},
        {R"("\xfcx")", "\xFC"
                       "x"},
        {R"("say \"hi\" \'x\' \\")", "say \"hi\" 'x' \\"},
        {R"("\q\t")", "\\q\\t"},
        {R"('it''s')", "it"},
        {"\"K\xFCr\"", "K\xFCr"},
        {"\"\"", ""},
    };
    for (const auto &c : cases) {
        const auto tokens = scan(c.pszSource, iniOptions);
        ASSERT_FALSE(tokens.empty()) << c.pszSource;
        EXPECT_EQ(tokens[0].text, c.text) << c.pszSource;
    }
    // Without stripping, the quotes stay in the text, and the two quote styles give different
    // symbols.
    const auto quoted = scan(R"("a" 'b')");
    ASSERT_EQ(quoted.size(), 2u);
    EXPECT_EQ(quoted[0], (Token{symDString, 0, "\"a\""}));
    EXPECT_EQ(quoted[1], (Token{symString, 0, "'b'"}));
}

TEST_F(ScannerTest, StringTargetIsCutToItsCapacity)
{
    writeText(m_Dir.file("s.txt"), "\"abcdef\" \"second\"");
    toScanner scanner;
    scanner.SetStripQuotes(true);
    ASSERT_TRUE(scanner.OpenFile(m_Dir.file("s.txt").c_str()));
    // The target has room for 3 characters plus the terminator. The scanner writes "abc", logs the
    // cut, and LastString still holds the whole string.
    char target[4] = {'x', 'x', 'x', 'x'};
    scanner.SetStringTarget(target, 3);
    scanner.GetSym();
    EXPECT_STREQ(target, "abc");
    EXPECT_EQ(scanner.LastString(), "abcdef");
    EXPECT_NE(m_Hooks.debugText().find("toScanner::GetSym: string cut to 3 characters.\n"), std::string::npos);
    // The target falls back to the scanner's own buffer.
    scanner.GetSym();
    EXPECT_STREQ(target, "abc");
    EXPECT_STREQ(scanner.StringBuffer(), "second");
}

TEST_F(ScannerTest, AStringMustEndOnItsLine)
{
    // A line break, a CRLF, the end of file, a backslash before the line break and a trailing
    // backslash all end a string too early, and each is fatal with Error 102.
    for (const char *source : {"\"abc\ndef\"", "\"abc\r\n\"", "\"abc", "\"ab\\\nc\"", "'ab\\"}) {
        m_Hooks.clear();
        try {
            scan(source, iniOptions);
            ADD_FAILURE() << "no fatal exit for " << source;
        } catch (const FatalExit &e) {
            EXPECT_EQ(e.exitCode, 1);
            EXPECT_NE(m_Hooks.debugText().find("Error 102\n"), std::string::npos) << source;
        }
    }
}

TEST_F(ScannerTest, Comments)
{
    EXPECT_EQ(scan("# all of this\n a # and this", iniOptions).size(), 1u);
    EXPECT_EQ(symsOf(scan("% x\n%", iniOptions)), (std::vector<int>{symPercent, symIdent, symPercent}));

    auto pascal = [](toScanner &s) { s.SetPascalComments(true); };
    EXPECT_EQ(symsOf(scan("(* a (* b\n *) c *) 1 (x)", pascal)),
              (std::vector<int>{symInt, symLParen, symIdent, symRParen}));
    EXPECT_EQ(m_Scanner->LineNumber(), 2);

    auto cstyle = [](toScanner &s) { s.SetCComments(true); };
    // C block comments nest the same way, and "//" skips to the end of the line.
    EXPECT_EQ(symsOf(scan("/* /* */ */ 1 // 2\n 3 / 4", cstyle)), (std::vector<int>{symInt, symInt, symSlash, symInt}));
    // Without C comments '*' is no symbol at all.
    EXPECT_EQ(symsOf(scan("/* */ 1")), (std::vector<int>{symSlash, symSlash, symInt}));

    m_Hooks.clear();
    // An unclosed comment is reported and does not end the program, and the two comment styles log
    // different messages. Ctrl-Z inside a C comment counts as the end of the file.
    EXPECT_TRUE(scan("1 (* open (* deeper *)\n\n", pascal).size() == 1);
    EXPECT_NE(m_Hooks.debugText().find("End of file encountered while scanning comment!\n"), std::string::npos);
    m_Hooks.clear();
    EXPECT_TRUE(scan("1 /* open \x1A 2 */ 3", cstyle).size() == 1);
    EXPECT_NE(m_Hooks.debugText().find("End of file while scanning comment\n"), std::string::npos);

    // Ctrl-Z ends the text outside comments too.
    EXPECT_EQ(scan("1 \x1A 2").size(), 1u);
}

TEST_F(ScannerTest, LinesAcrossReadBlocks)
{
    // Lines of many lengths, so that lines straddle the 512-byte blocks; the
    // longest still fit the window.
    std::string text;
    int expectedSum = 0;
    int cntInts = 0;
    for (int line = 1; line <= 300; ++line) {
        const int pairs = (line * 37) % 200;
        for (int k = 0; k < pairs; ++k)
            text += "a ";
        text += std::to_string(line) + "\r\n";
        expectedSum += line;
        ++cntInts;
    }
    const auto tokens = scan(text);
    int sum = 0;
    int ints = 0;
    for (const Token &t : tokens) {
        if (t.sym == symInt) {
            sum += t.value;
            ++ints;
        }
    }
    EXPECT_EQ(ints, cntInts);
    EXPECT_EQ(sum, expectedSum);
    EXPECT_EQ(m_Scanner->LineNumber(), 301);
}

TEST_F(ScannerTest, ALastLineWithoutLineEndIsRead)
{
    EXPECT_EQ(symsOf(scan("a 1")), (std::vector<int>{symIdent, symInt}));
    EXPECT_EQ(symsOf(scan("a\nb 2")), (std::vector<int>{symIdent, symIdent, symInt}));
    // The last line starts in one block and ends in the next.
    std::string text = std::string(500, ' ') + "\n";
    for (int k = 0; k < 150; ++k)
        text += "b ";
    text += "7";
    const auto tokens = scan(text);
    ASSERT_EQ(tokens.size(), 151u);
    EXPECT_EQ(tokens.back(), (Token{symInt, 7}));
}

TEST_F(ScannerTest, ALineLongerThanTheWindowEndsTheProgram)
{
    std::string text;
    // 800 pairs make a 1600-character line, more than the window holds, which ends the program
    // with a buffer overflow message.
    for (int k = 0; k < 800; ++k)
        text += "a ";
    text += "\nb\n";
    try {
        scan(text);
        FAIL() << "no fatal exit";
    } catch (const FatalExit &e) {
        EXPECT_EQ(e.exitCode, 1);
    }
    EXPECT_NE(m_Hooks.debugText().find("Scanner buffer overflow!"), std::string::npos);
}

TEST_F(ScannerTest, ShowPositionMarksTheSymbol)
{
    writeText(m_Dir.file("p.txt"), "first\n  second third\nnext");
    toScanner scanner;
    ASSERT_TRUE(scanner.OpenFile(m_Dir.file("p.txt").c_str()));
    for (int i = 0; i < 3; ++i)
        scanner.GetSym();
    m_Hooks.clear();
    scanner.ShowPosition();
    EXPECT_EQ(m_Hooks.debugText(), "  second third\n         ^\n.l 2  (.c 9)\n\n");

    m_Hooks.clear();
    // The tab is reported with its position first and the illegal-character message after it.
    scan("a\tb");
    EXPECT_EQ(m_Hooks.debugText(), "a\tb\n ^\n.l 1  (.c 1)\n\nIllegal character found in input file!\n");
}

TEST_F(ScannerTest, SymbolNames)
{
    writeText(m_Dir.file("n.txt"), "12 \"txt\" 2.5");
    toScanner scanner;
    scanner.SetStripQuotes(true);
    const int kw = scanner.EnterKeyword("printer");
    ASSERT_TRUE(scanner.OpenFile(m_Dir.file("n.txt").c_str()));
    scanner.GetSym();
    // Names of value symbols carry the current value, and a real is shown with five decimals.
    // Punctuation names are quoted and padded, and codes that are neither punctuation nor an
    // entered keyword, such as 22 and 202, are reported as unknown keywords.
    EXPECT_EQ(scanner.SymbolName(symInt), "int const    12 ");
    scanner.GetSym();
    EXPECT_EQ(scanner.SymbolName(symDString), "string \" txt ");
    EXPECT_EQ(scanner.SymbolName(symString), "string ' txt ");
    scanner.GetSym();
    EXPECT_EQ(scanner.SymbolName(symReal), "real const 2.50000 ");
    EXPECT_EQ(scanner.SymbolName(symNull), "null     ");
    EXPECT_EQ(scanner.SymbolName(symLBracket), "`['      ");
    EXPECT_EQ(scanner.SymbolName(symBecomes), "`:='     ");
    EXPECT_EQ(scanner.SymbolName(symBackslash), "`\\'      ");
    EXPECT_EQ(scanner.SymbolName(symIdent), "<ident>  ");
    EXPECT_EQ(scanner.SymbolName(symEof), "<eof>    ");
    EXPECT_EQ(scanner.SymbolName(kw), "sym=  201  printer ");
    EXPECT_EQ(scanner.SymbolName(22), "sym=   22 ????? Keyword ?????");
    EXPECT_EQ(scanner.SymbolName(202), "sym=  202 ????? Keyword ?????");
}

TEST(IdentTable, EntersEachNameOnce)
{
    HookRecorder hooks;
    toIdentTable table;
    const int a = table.MakeIdent("alpha");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(table.MakeIdent("Alpha"), 2);
    EXPECT_EQ(table.MakeIdent("alpha"), a);
    EXPECT_EQ(table.Name(2), "Alpha");
    EXPECT_EQ(table.Name(3), "");
    // Bytes above 127 and the empty name hash inside the table.
    const int high = table.MakeIdent("\xFF\xFE\x80");
    EXPECT_EQ(table.MakeIdent("\xFF\xFE\x80"), high);
    EXPECT_EQ(table.MakeIdent(""), table.MakeIdent(""));
    EXPECT_EQ(table.Count(), 4);
}

TEST(IdentTable, ThePlaceForNamesIsLimited)
{
    HookRecorder hooks;
    toIdentTable table;
    std::string name = "a";
    for (int i = 0; i < toIdentTable::MaxEntries; ++i)
        EXPECT_EQ(table.MakeIdent(("n" + std::to_string(i)).c_str()), i + 1);
    EXPECT_EQ(table.MakeIdent("n0"), 1);
    try {
        table.MakeIdent("one too many");
        FAIL() << "no fatal exit";
    } catch (const FatalExit &e) {
        EXPECT_EQ(e.exitCode, 1);
    }
    EXPECT_EQ(hooks.debugText().substr(hooks.debugText().rfind("Hash")),
              "Hash table overflow in UNIT Idents FUNCTION MakeIdent.\n");
}
