// Damaged and random RERIZI.INI and ROLABBRV.XML files: every input must end
// in a normal return or in the fatal exit the reader names, never in a crash,
// a hang or a read outside a buffer (the sanitizer build runs this too).
#include "config/rolabbrv.h"
#include "config/roltexts.h"
#include "config/toparseini.h"
#include "configtesthelp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

using rol::test::ConfigTest;
using rol::test::FatalExit;
using rol::test::readText;
using rol::test::writeText;

namespace {

// Both samples come from the test data directory; the INI sample is the base for mutation and the
// XML sample likewise.
const std::string kIniSample = std::string(ROL_TEST_DATA_DIR) + "/config/rerizi-sample.ini";
const std::string kXmlSample = std::string(ROL_TEST_DATA_DIR) + "/config/rolabbrv.xml";

// The raw engine output is the same everywhere; the standard distributions
// are not, so the inputs are drawn by modulo.
class Source
{
public:
    // The same seed always yields the same sequence of inputs, so a failing round can be run
    // again.
    explicit Source(uint32_t seed)
        : m_Engine(seed)
    {
    }
    // Returns 0 to n-1 by modulo, and 0 for n 0 so callers need not guard empty strings.
    uint32_t below(uint32_t n) { return n == 0 ? 0 : m_Engine() % n; }
    char byte() { return static_cast<char>(below(256)); }

    std::string randomBytes(std::size_t maxLen)
    {
        // Length is drawn from 0 to maxLen inclusive, so empty input also occurs.
        std::string s(below(static_cast<uint32_t>(maxLen) + 1), '\0');
        for (char &c : s)
            c = byte();
        return s;
    }

    // Flips, deletes, inserts and duplicates pieces, and sometimes cuts the end.
    std::string mutate(std::string s)
    {
        // Between 1 and 8 edits; the loop stops once the string is empty, since no position would
        // be left to edit.
        const uint32_t edits = 1 + below(8);
        for (uint32_t e = 0; e < edits && !s.empty(); ++e) {
            const std::size_t pos = below(static_cast<uint32_t>(s.size()));
            switch (below(5)) {
            case 0:
                s[pos] = byte();
                break;
            case 1:
                // erase stops at the end of the string, so a count past it is harmless.
                s.erase(pos, 1 + below(20));
                break;
            case 2:
                s.insert(pos, randomBytes(16));
                break;
            case 3:
                // Copies up to 199 characters from a random start and inserts them; substr stops
                // at the end of the string.
                s.insert(pos, s.substr(below(static_cast<uint32_t>(s.size())), below(200)));
                break;
            default:
                s.resize(pos);
                break;
            }
        }
        return s;
    }

    // Returns a random element of a fixed array, with the array size taken from its type.
    template <std::size_t N> const char *pick(const char *const (&words)[N]) { return words[below(N)]; }

private:
    std::mt19937 m_Engine;
};

// Up to 299 INI tokens joined by spaces: brackets, operators, keywords, numbers of many sizes and
// forms, broken strings and control characters. One input in four also gets a run of up to 1399
// letters at a random place to test long tokens.
std::string iniSoup(Source &src)
{
    static const char *const kWords[] = {
        "[",          "]",         "{",        "}",       "=",         ";",        ",",          ".",
        "(",          ")",         ":=",       ":",       "%",         "\\",       "/",          "+",
        "-",          "#x\n",      "\t",       "\n",      "\r\n",      "\x1A",     " ",          "printer",
        "compulsory", "language",  "output",   "setinit", "single",    "dance",    "figures",    "original",
        "set",        "pattern",   "first",    "second",  "preskip",   "header",   "compress",   "on",
        "off",        "true",      "false",    "code",    "name",      "size",     "normal",     "enable",
        "font",       "switching", "Printer",  "yes",     "0",         "1",        "2",          "3",
        "5",          "84",        "85",       "350",     "351",       "-1",       "0x7fffffff", "99999999999",
        "1.5",        "2,5",       "\"text\"", "'text'",  "\"a\\nb\"", "\"\\x4\"", "\"\\101\"",  "\"open",
        "\"\\",       "\xFC",      "\x80",     "_"};
    std::string s;
    const uint32_t n = src.below(300);
    for (uint32_t i = 0; i < n; ++i) {
        s += src.pick(kWords);
        s += ' ';
    }
    if (src.below(4) == 0)
        s.insert(src.below(static_cast<uint32_t>(s.size()) + 1), std::string(src.below(1400), 'a'));
    return s;
}

std::string xmlSoup(Source &src)
{
    static const char *const kPieces[] = {"<abbreviations>",
                                          "</abbreviations>",
                                          "<entity type=\"CLUB\" locale=\"GER\">",
                                          "<entity>",
                                          "</entity>",
                                          "<short>",
                                          "</short>",
                                          "<full>",
                                          "</full>",
                                          "<long>",
                                          "</long>",
                                          "<city>",
                                          "</city>",
                                          "GER",
                                          "K\xC3\xB6ln",
                                          "&amp;",
                                          "&bogus;",
                                          "<![CDATA[x]]>",
                                          "<!-- c -->",
                                          "<?pi x?>",
                                          "\n",
                                          "<",
                                          ">",
                                          "\xFF"};
    // Half the inputs start with an XML declaration; the pieces then follow in random order, so
    // tags seldom balance.
    std::string s = src.below(2) ? "<?xml version=\"1.0\"?>" : "";
    const uint32_t n = src.below(200);
    for (uint32_t i = 0; i < n; ++i)
        s += src.pick(kPieces);
    return s;
}

// Well-formed files of odd shape: random nesting, missing and repeated
// elements, attributes and texts of any length.
void xmlTree(Source &src, std::string &out, int depth)
{
    static const char *const kNames[] = {"abbreviations", "entity", "short", "full", "long", "city", "other"};
    static const char *const kTexts[] = {"GER", "RSC", "000", "CLUB", "K\xC3\xB6ln", "&lt;&amp;", "\xF0\x9F\x98\x80",
                                         " "};
    // Children stop past depth 6, so each tree stays finite; each level has up to four children.
    const uint32_t children = depth > 6 ? 0 : src.below(5);
    for (uint32_t i = 0; i < children; ++i) {
        const std::string name = src.pick(kNames);
        out += "<" + name;
        if (src.below(2))
            out += std::string(" type=\"") + src.pick(kTexts) + "\"";
        if (src.below(2))
            out += std::string(" locale=\"") + src.pick(kTexts) + "\"";
        out += ">";
        for (uint32_t k = src.below(4); k > 0; --k)
            out += src.pick(kTexts);
        // One element in eight gets up to 2999 letters, far past the fixed field sizes.
        if (src.below(8) == 0)
            out += std::string(src.below(3000), 'z');
        xmlTree(src, out, depth + 1);
        out += "</" + name + ">";
    }
}

using ConfigFuzz = ConfigTest;

} // namespace

TEST_F(ConfigFuzz, DamagedIniFiles)
{
    Source src(20240601);
    const std::string sample = readText(kIniSample);
    ASSERT_FALSE(sample.empty());
    int cntFatal = 0;
    int cntParsed = 0;
    for (int round = 0; round < 600; ++round) {
        std::string input;
        // Rounds cycle through a mutated sample, token soup and raw bytes.
        switch (round % 3) {
        case 0:
            input = src.mutate(sample);
            break;
        case 1:
            input = iniSoup(src);
            break;
        default:
            input = src.randomBytes(3000);
            break;
        }
        writeText(file("fuzz.ini"), input);
        // Reloads the built-in tables each round so one file's changes cannot carry into the next.
        LoadBuiltinTables();
        m_Hooks.clear();
        try {
            toParseIni parser;
            const int errors = parser.ParseFile(file("fuzz.ini").c_str());
            EXPECT_GE(errors, 0);
            ++cntParsed;
            // Whatever the file left in the tables can be read back.
            char text[600];
            // Every filled text slot is read back through both getters, and figure numbers from 0
            // to one past the last slot are asked for, to reach both ends of the range.
            for (int slot = 1; slot <= CNT_TEXT_SLOTS; ++slot) {
                if (DefaultTexts.HasString(slot)) {
                    GetText(slot, text, sizeof text, true);
                    GetTitleText(slot, 0, LANG_BOTH, text, sizeof text);
                }
            }
            for (int n = 0; n <= CNT_SINGLE_FIGURE_SLOTS + 1; ++n)
                GetSingleFigureName(n, 'l', text, sizeof text);
        } catch (const FatalExit &e) {
            // The INI reader ends with code 1, unlike the XML reader's -1.
            EXPECT_EQ(e.exitCode, 1) << "round " << round;
            ++cntFatal;
        }
    }
    // Both outcomes occur, so the inputs reach past the first error.
    EXPECT_GT(cntParsed, 100);
    EXPECT_GT(cntFatal, 10);
}

TEST_F(ConfigFuzz, RandomInputToTheScannerWithEveryOption)
{
    Source src(7);
    for (int round = 0; round < 300; ++round) {
        writeText(file("fuzz.txt"), round % 2 ? src.randomBytes(4000) : iniSoup(src));
        m_Hooks.clear();
        try {
            toScanner scanner;
            scanner.SetCComments(true);
            scanner.SetPascalComments(true);
            // Hash comments are on only in one round of four and comma decimals vary every third
            // round, so the scanner meets its options in different mixes.
            scanner.SetHashComments(round % 4 == 1);
            scanner.SetUnderscoreInIdents(true);
            scanner.SetDigitsInIdents(true);
            scanner.SetNoCommaDecimal(round % 3 == 0);
            ASSERT_TRUE(scanner.OpenFile(file("fuzz.txt").c_str()));
            // Caps the loop at 20000 symbols, so a scanner that stops advancing shows as a failure
            // instead of a hang.
            int guard = 0;
            do {
                scanner.GetSym();
                scanner.SymbolName(scanner.Sym());
            } while (scanner.Sym() != symEof && ++guard < 20000);
            EXPECT_LT(guard, 20000) << "round " << round;
        } catch (const FatalExit &e) {
            EXPECT_EQ(e.exitCode, 1) << "round " << round;
        }
    }
}

TEST_F(ConfigFuzz, DamagedAbbreviationFiles)
{
    Source src(1999);
    const std::string sample = readText(kXmlSample);
    ASSERT_FALSE(sample.empty());
    // One registry is reused across rounds and cleared before each load, which also tests that
    // Clear leaves it fit to load again.
    auto registry = std::make_unique<toAbbreviations>();
    int cntLoaded = 0;
    for (int round = 0; round < 400; ++round) {
        std::string input;
        switch (round % 4) {
        case 0:
            input = src.mutate(sample);
            break;
        case 1:
            input = xmlSoup(src);
            break;
        case 2:
            input = "<abbreviations>";
            // Sixty well-formed entities each holding a random subtree, so these files pass the
            // parser and reach entry storage.
            for (int i = 0; i < 60; ++i) {
                input += "<entity type=\"CLUB\" locale=\"GER\">";
                xmlTree(src, input, 2);
                input += "</entity>";
            }
            input += "</abbreviations>";
            break;
        default:
            input = src.randomBytes(3000);
            break;
        }
        writeText(file("fuzz.xml"), input);
        registry->Clear();
        m_Hooks.clear();
        try {
            registry->Load(file("fuzz.xml").c_str());
            ++cntLoaded;
        } catch (const FatalExit &e) {
            EXPECT_EQ(e.exitCode, -1) << "round " << round;
        }
        // Whether the load ended normally or fatally, a non-empty code must never give an empty
        // long name; the language flag alternates by round.
        for (const char *code : {"GER", "RSC", "", "K\xF6L", "ABCDEFGHIJ"}) {
            const std::string name = registry->LongName(code, round % 2 == 0);
            EXPECT_FALSE(name.empty() && *code != '\0');
        }
    }
    // More than 90 of the 400 loads must end normally, so the inputs reach entry storage often.
    EXPECT_GT(cntLoaded, 90);
}
