/*
 * Checks the abbreviation registry against hand-written XML files and a sample file: lookup of
 * long names by code and language, the sorted index, cutting of fields to their fixed sizes, the
 * cap on entries and the fatal exit on malformed input. It also checks XmlWriteText, which escapes
 * and UTF-8-encodes UTF-16 text into a bounded buffer. Each AbbrvTest runs in a fresh temporary
 * directory from ConfigTest, writes its XML there and loads it into a heap-held registry. The hook
 * recorder collects the debug and error text that several tests match.
 */
#include "config/rolabbrv.h"
#include "config/rolxml.h"
#include "configtesthelp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using rol::test::ConfigTest;
using rol::test::EnvGuard;
using rol::test::FatalExit;
using rol::test::writeText;

namespace {

const std::string kSample = std::string(ROL_TEST_DATA_DIR) + "/config/rolabbrv.xml";

// Reads a fixed-size UTF-16 field up to its first NUL or its end, whichever comes first, so a
// field filled to the last unit still reads back; with size 8 and "GER" followed by NULs the
// result is u"GER".
std::u16string field(const char16_t *p, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i < size && p[i] != 0; ++i)
        text += p[i];
    return text;
}

// Builds one entity element with type and locale attributes and short and full children, ending in
// a newline, so tests can join several into a registry file.
std::string entity(const std::string &type, const std::string &locale, const std::string &code, const std::string &full)
{
    return "<entity type=\"" + type + "\" locale=\"" + locale + "\"><short>" + code + "</short><full>" + full +
           "</full></entity>\n";
}

class AbbrvTest : public ConfigTest
{
protected:
    // The registry is large: keep it off the stack.
    std::unique_ptr<toAbbreviations> m_Registry = std::make_unique<toAbbreviations>();

    // Each call rewrites the same file abbrv.xml before loading it, so a test can load several
    // texts in turn.
    void loadText(const std::string &xml)
    {
        writeText(file("abbrv.xml"), xml);
        m_Registry->Load(file("abbrv.xml").c_str());
    }
    // Clears the hooks first so errorText holds only this load's message. Returns the exit code
    // carried by FatalExit, or records a failure and returns 0 when Load returns normally.
    int expectFatal(const std::string &xml)
    {
        m_Hooks.clear();
        try {
            loadText(xml);
        } catch (const FatalExit &e) {
            return e.exitCode;
        }
        ADD_FAILURE() << "no fatal exit";
        return 0;
    }
};

} // namespace

TEST_F(AbbrvTest, LooksUpClubsByLanguage)
{
    m_Registry->Load(kSample.c_str());
    // The sample holds 7 entries; the debug log must show the sorting step and at least one entity
    // being found.
    EXPECT_EQ(m_Registry->Count(), 7);
    EXPECT_NE(m_Hooks.debugText().find("maximaler Eintrag: 6 (Sorting...)\n"), std::string::npos);
    EXPECT_NE(m_Hooks.debugText().find("Entity found\n"), std::string::npos);

    // The second argument chooses between the two long names, and any code without a matching
    // entry comes back unchanged, as FRA, ITA, NOL and XYZ show.
    EXPECT_EQ(m_Registry->LongName("RSC", false), "Rollsport-Club K\xF6ln");
    EXPECT_EQ(m_Registry->LongName("GER", false), "Deutschland");
    EXPECT_EQ(m_Registry->LongName("GER", true), "Germany");
    EXPECT_EQ(m_Registry->LongName("FRA", true), "FRA");
    // Only CLUB entries with a locale count.
    EXPECT_EQ(m_Registry->LongName("ITA", false), "ITA");
    EXPECT_EQ(m_Registry->LongName("NOL", false), "NOL");
    EXPECT_EQ(m_Registry->LongName("XYZ", false), "XYZ");
    // The code field of a record may end in NULs.
    EXPECT_EQ(m_Registry->LongName(std::string_view("GER\0", 4), false), "Deutschland");
    // Cut to the field; <long> is never stored.
    EXPECT_EQ(m_Registry->LongName("LNG", false), "A very long club name that goes ");

    // Entry takes the index in file order, not in sorted order: RSC is entry 0 here but sixth in
    // the sorted list below.
    const sAbbrvEntry &rsc = m_Registry->Entry(0);
    EXPECT_EQ(field(rsc.City, sAbbrvEntry::CitySize), u"K\u00F6ln");
    EXPECT_EQ(field(rsc.Reserved, sAbbrvEntry::FullSize), u"");

    // Sorted by type, locale and code.
    const char16_t *order[] = {u"NOL", u"GER", u"FRA", u"GER", u"LNG", u"RSC", u"ITA"};
    // SortedEntry maps a sorted position to a file index, and one past the last position gives -1.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(field(m_Registry->Entry(m_Registry->SortedEntry(i)).Short, 8), order[i]) << i;
    EXPECT_EQ(m_Registry->SortedEntry(7), -1);
}

TEST_F(AbbrvTest, LookupOutputs)
{
    m_Registry->Load(kSample.c_str());
    // out has 13 bytes, enough for the 11 characters of the name, its NUL and one spare; reserved
    // starts with text so the test can see that Lookup clears it.
    char out[13];
    char reserved[8] = "junk";
    EXPECT_TRUE(m_Registry->Lookup(out, sizeof out, reserved, sizeof reserved, "GER", false));
    EXPECT_STREQ(out, "Deutschland");
    EXPECT_STREQ(reserved, "");
    // The name must fit with room to spare, else the output stays empty.
    EXPECT_TRUE(m_Registry->Lookup(out, 12, nullptr, 0, "GER", false));
    // With 12 bytes the name would fill the buffer exactly, which is not enough; Lookup still
    // returns true because the code was found.
    EXPECT_STREQ(out, "");
    // An unknown code is cut to the output.
    EXPECT_FALSE(m_Registry->Lookup(out, 3, nullptr, 0, "ABCD", false));
    // Three bytes hold two characters and the NUL, so ABCD becomes AB; false marks the code as
    // unknown.
    EXPECT_STREQ(out, "AB");
}

TEST_F(AbbrvTest, WithoutAFileEveryLookupGivesTheCode)
{
    // Points ZIZEZE_DAVI at the temporary directory for this test only, so LoadAbbreviations looks
    // there and first finds no file.
    EnvGuard davi("ZIZEZE_DAVI", m_Dir.path().string());
    Abbreviations.AddEntry(u"GER", u"Deutschland", u"", u"GER", u"CLUB");
    Abbreviations.Sort();
    EXPECT_FALSE(LoadAbbreviations());
    EXPECT_NE(m_Hooks.debugText().find("Loading configuration file ROLABBRV.XML.\nWARNING: No file ROLABBRV.XML!\n"),
              std::string::npos);
    // The entry added by hand is gone after the failed load, so a missing file leaves an empty
    // registry rather than stale entries.
    EXPECT_EQ(Abbreviations.Count(), 0);
    for (const char *code : {"GER", "RSC", "", "ABCD"}) {
        EXPECT_EQ(Abbreviations.LongName(code, false), code);
        EXPECT_EQ(Abbreviations.LongName(code, true), code);
    }

    writeText(file("RolAbbrv.xml"),
              entity("CLUB", "GER", "GER", "Deutschland").insert(0, "<abbreviations>") + "</abbreviations>");
    EXPECT_TRUE(LoadAbbreviations());
    EXPECT_EQ(Abbreviations.LongName("GER", false), "Deutschland");
}

TEST_F(AbbrvTest, EmptyRegistriesAndEqualKeys)
{
    loadText("<abbreviations>\n</abbreviations>\n");
    EXPECT_EQ(m_Registry->Count(), 0);
    EXPECT_EQ(m_Registry->LongName("GER", false), "GER");

    loadText("<abbreviations>" + entity("CLUB", "GER", "SAME", "First") + entity("CLUB", "GER", "SAME", "Second") +
             "</abbreviations>");
    const std::string found = m_Registry->LongName("SAME", false);
    // Two entries share type, locale and code, so either may be found first; the test accepts
    // both.
    EXPECT_TRUE(found == "First" || found == "Second") << found;
}

TEST_F(AbbrvTest, ExtraEntriesAreDropped)
{
    std::string xml = "<abbreviations>";
    for (int i = 0; i < 520; ++i)
        xml += entity("CLUB", "GER", "C" + std::to_string(i), "Club " + std::to_string(i));
    loadText(xml + "</abbreviations>");
    // Of 520 entries only MaxEntries are kept: C511 is found and C512 falls back to its code, so
    // the first entries in file order are the ones kept.
    EXPECT_EQ(m_Registry->Count(), toAbbreviations::MaxEntries);
    EXPECT_EQ(m_Registry->LongName("C0", false), "Club 0");
    EXPECT_EQ(m_Registry->LongName("C511", false), "Club 511");
    EXPECT_EQ(m_Registry->LongName("C512", false), "C512");
    // Every 37th code from 0 to 396 is looked up to check the search across the whole sorted
    // range.
    for (int i = 0; i < 400; i += 37)
        EXPECT_EQ(m_Registry->LongName("C" + std::to_string(i), false), "Club " + std::to_string(i));
}

TEST_F(AbbrvTest, HandEditedFiles)
{
    // Windows code page declared, long text content, stray text, deep nesting.
    loadText("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<abbreviations>stray text"
             "<entity type=\"CLUB\" locale=\"GERMANY\"><short>K\xF6L</short><full>" +
             std::string(5000, 'x') + "</full><x><y><z>deep</z></y></x></entity>" +
             entity("CLUB", "GER", "K\xF6L", "RC K\xF6ln") + "</abbreviations>");
    // Stray text and unknown nested elements are skipped, leaving two entries; the locale is cut
    // to GERM and the 5000-character full name to 32 units.
    EXPECT_EQ(m_Registry->Count(), 2);
    EXPECT_EQ(field(m_Registry->Entry(0).Locale, 8), u"GERM");
    EXPECT_EQ(field(m_Registry->Entry(0).Full, 32), std::u16string(32, u'x'));
    // The same byte in the lookup code matches the entry read under the declared code page.
    EXPECT_EQ(m_Registry->LongName("K\xF6L", false), "RC K\xF6ln");
}

TEST_F(AbbrvTest, MalformedFilesEndTheProgram)
{
    EXPECT_EQ(expectFatal("<abbreviations>\n<entity>\n</abbreviations>\n"), -1);
    EXPECT_EQ(m_Hooks.errorText(), "Parse error at line 3:\nmismatched tag\n");
    EXPECT_EQ(expectFatal(""), -1);
    EXPECT_NE(m_Hooks.errorText().find("Parse error at line 1:\n"), std::string::npos);
    // An unknown declared encoding and undecodable bytes end the program with the same code -1.
    EXPECT_EQ(expectFatal("<?xml version=\"1.0\" encoding=\"klingon\"?><abbreviations/>"), -1);
    EXPECT_EQ(expectFatal(std::string("<abbreviations>\xFF\xFE</abbreviations>")), -1);
}

TEST(XmlWriter, EscapesAndEncodes)
{
    char out[64];
    const struct {
        std::u16string text;
        std::string expected;
    } cases[] = {
        {u"a<b", "a&lt;b"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\"Tom & Jerry\" > x", "&quot;Tom &amp; Jerry&quot; &gt; x"},
        {u"\u20AC\u07FF\u0080", "\xE2\x82\xAC\xDF\xBF\xC2\x80"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"a\xD800"
         u"b",
         "a\xEF\xBF\xBD"
         "b"},
        {u"", ""},
    };
    for (const auto &c : cases) {
        // The return value is the number of bytes written without the NUL; the cases cover each
        // escaped character, two-, three- and four-byte sequences, a lone surrogate unit and empty
        // input.
        const std::size_t len = XmlWriteText(c.text, out, sizeof out);
        EXPECT_EQ(std::string(out), c.expected);
        EXPECT_EQ(len, c.expected.size());
    }
    XmlWriteText(u"\u00E9", out, sizeof out);
    // Compares through unsigned char because plain char may be signed.
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 195);
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 169);
}

TEST(XmlWriter, StopsBeforeAPieceThatDoesNotFit)
{
    char out[6];
    // Six bytes leave room for five characters; after ab only three remain, too few for the five
    // bytes of the escape, so writing stops at 2.
    EXPECT_EQ(XmlWriteText(u"ab&cd", out, sizeof out), 2u);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(XmlWriteText(u"abcdefgh", out, sizeof out), 5u);
    EXPECT_STREQ(out, "abcde");
    // The accented character needs two bytes but only one is left after abcd, so none of it is
    // written.
    EXPECT_EQ(XmlWriteText(u"abcd\u00E9", out, sizeof out), 4u);
    EXPECT_STREQ(out, "abcd");
    // A null pointer writes an empty string and returns 0.
    EXPECT_EQ(XmlWriteText(static_cast<const char16_t *>(nullptr), out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
}
