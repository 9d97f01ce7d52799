/*
 * Tests the list of forms offered for a competition, the sheet template table and the order file
 * writer, mostly against byte-exact expected text. A Competition holds the competition data that
 * cRolForms::build and WriteOrderFile read: the kind, the rule set, the active parts, the per-part
 * skating orders and the competitor names. The order file tests write into a temporary file while
 * the clock is fixed and message boxes are recorded. They then read the bytes back and compare
 * whole files or fragments. The form list tests compare the form types and labels that build
 * offers for each kind, rule set and set of active parts.
 */
#include "model/forms/rolforms.h"

#include "config/roltexts.h"
#include "platform/fixedstr.h"
#include "support/fixedclock.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;

namespace {

// Turns calendar fields into a time point read as local time, so the fixed clock yields the same
// header date and time in any time zone; the year is stored as y minus 1900 and the month as mo
// minus 1, because std::tm counts that way.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime decide whether daylight saving applies, so the given wall-clock
    // hour is kept instead of being shifted by an hour.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// The expected top of every order file, a C-style comment closed before two blank lines; its date
// and time are the ones the fixed clock in OrderFileTest yields.
const char *const kHeader = "/*\n"
                            "   Order file of the judges' forms. It is written anew each time forms are created.\n"
                            "\n"
                            "   Date:     2024/05/03\n"
                            "   Time:     14:03:09\n"
                            "   Creator:  CRinkscore.EXE\n"
                            "*/\n"
                            "\n"
                            "\n";

// Minimal competition data for the writer and the form list: one championship and competition
// name, a kind and rule set, and competitors that can be placed in a part's skating order.
struct Competition {
    KDA kda{};
    std::unique_ptr<Teilnehmer[]> tene{new Tene{}};

    // Competitor n is called "Skater n" unless named otherwise.
    Competition(int iKind, int iCalcMethod, int cntSkater)
    {
        rol::setField(kda.szChampionship, "Landesmeisterschaft 2024");
        rol::setField(kda.szCompetition, "Damen");
        kda.Wettbewerb = static_cast<uint8_t>(iKind);
        kda.CalcMethod = static_cast<uint8_t>(iCalcMethod);
        kda.bPartActive[0] = 1;
        kda.cntSkater = static_cast<int16_t>(cntSkater);
        // Competitor n sits at index n - 1, so competitor numbers in a skating order are
        // one-based.
        for (int n = 1; n <= cntSkater; ++n)
            rol::setField(tene[n - 1].szName[0], "Skater " + std::to_string(n));
    }
    // Parts are numbered from 1, so part 1 fills row 0; entry k is the competitor number at
    // position k + 1, and that position becomes the start number printed on the sheets.
    void setOrder(int iPart, const std::vector<int> &order)
    {
        for (std::size_t k = 0; k < order.size(); ++k)
            kda.SkatingOrder[iPart - 1][k] = static_cast<int16_t>(order[k]);
    }
};

// Writes the order file and returns its text; the clock is fixed and every
// message box is recorded.
class OrderFileTest : public ::testing::Test
{
protected:
    // Reloads the built-in tables before each test, so the figure names and texts the writer looks
    // up are in their built-in state.
    void SetUp() override { LoadBuiltinTables(); }

    // Writes to the same path every time, so a test can write several form types in turn and read
    // back only the latest file.
    bool write(const Competition &c, int iFormType)
    {
        return WriteOrderFile(&c.kda, c.tene.get(), iFormType, path.c_str());
    }
    std::string text() const
    {
        // The file is compared byte for byte, so single-byte characters in names must come back
        // unchanged; reading raw bytes keeps them.
        const auto bytes = readBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }

    // Records every message box the writer shows, so tests can check both the text and the caption
    // and can see when nothing was shown.
    HookRecorder hooks;
    TempDir dir;
    // Declared after dir, so dir is already constructed when this initializer asks it for a file
    // name.
    std::string path = dir.file("rurada.sod");
    // Keeps the clock fixed for the whole test, so the date and time lines of the header match
    // kHeader exactly.
    rol::test::FixedClock m_Clock{localTime(2024, 5, 3, 14, 3, 9)};
};

// ---- sheet templates ----------------------------------------------------------------

TEST(SheetTemplates, KeysOrdersAndPageSizes)
{
    // iOrder is the part whose skating order the sheet prints, as the order file tests show (type
    // 2 needs the part 2 order, type 75 uses the part 3 order); cntPerPage is the number of lines
    // on one page.
    const struct {
        int iType;
        const char *pszKey;
        int iOrder;
        int cntPerPage;
    } cases[] = {
        {1, "pflicht", 1, 16},
        {2, "kurzkuer", 2, 16},
        {3, "kuer", 3, 16},
        {4, "pflichttanz", 2, 16},
        {5, "kuertanz", 3, 16},
        {12, "cers_2008_cadet_singles_short", 2, 16},
        {19, "cers_senior_pairs_short", 2, 16},
        {20, "cers_dance_compulsory", 1, 16},
        {31, "firs_dance_compulsory", 1, 16},
        {34, "firs_single_compulsory", 1, 16},
        {36, "firs_single_compulsory_32", 1, 32},
        {37, "firs_single_compulsory_48", 1, 48},
        {38, "firs_dance_compulsory_32", 1, 32},
        {39, "firs_dance_compulsory_48", 1, 48},
        {32, "firs_dance_osp", 2, 16},
        {54, "firs_dance_od", 2, 16},
        {77, "firs_2009_solodance_free", 3, 16},
        {44, "drive_pairs_short_senior", 2, 16},
        {40, "driv_2009_senior_singles_short", 2, 16},
        {49, "driv_2009_senior_singles_short", 2, 16},
        {53, "driv_2007_espoirs_singles_short", 2, 16},
        {48, "firs_precision_long", 3, 16},
        {56, "firs_precision_long", 3, 16},
        {57, "cers_precision_long", 3, 16},
        {58, "cers_minis_pairs_promotional_short", 2, 16},
        {64, "cers_minis_pairs_promotional_short", 2, 16},
        {69, "cers_senior_pairs_promotional_short", 2, 16},
        {70, "driv_2007_singles_long", 3, 16},
        {74, "driv_2007_cadet_pairs_long", 3, 16},
        {75, "firs_2007_pairs_long", 3, 16},
        {76, "firs_2007_pairs_long", 3, 16},
        {78, "firs_2009_show_long", 3, 16},
        {80, "firs_long_empty", 3, 16},
    };
    // Several form types share one key, for example 40 and 49, so the table is checked per type
    // and not per key.
    for (const auto &c : cases) {
        const sSheetTemplate *t = FindSheetTemplate(c.iType);
        // ASSERT stops this test on a null template before the fields are read.
        ASSERT_NE(t, nullptr) << c.iType;
        EXPECT_STREQ(t->pszKey, c.pszKey) << c.iType;
        EXPECT_EQ(t->iOrder, c.iOrder) << c.iType;
        EXPECT_EQ(t->cntPerPage, c.cntPerPage) << c.iType;
    }
    // Gaps inside the range, negative numbers and numbers past 255 all find no template.
    for (int iType : {0, 6, 11, 24, 26, 81, 255, -1, 257})
        EXPECT_EQ(FindSheetTemplate(iType), nullptr) << iType;
}

// ---- the list of forms --------------------------------------------------------------------

class FormsListTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadBuiltinTables(); }
    // Reloading after each test undoes texts a test changed, such as the second-language labels,
    // so later tests see the built-in texts.
    void TearDown() override { LoadBuiltinTables(); }

    // Copies the form types in list order, so whole lists can be compared, order included.
    static std::vector<int> types(const cRolForms &forms)
    {
        std::vector<int> t;
        for (int i = 0; i < forms.count(); ++i)
            t.push_back(forms.getFormType(i));
        return t;
    }
    static std::vector<std::string> labels(const cRolForms &forms)
    {
        std::vector<std::string> l;
        for (int i = 0; i < forms.count(); ++i)
            l.push_back(forms.getLabel(i));
        return l;
    }
};

TEST_F(FormsListTest, GermanSinglesWithEveryPart)
{
    Competition c(CK_Single, CM_WOK99, 0);
    // Index 1 is the compulsory part, 2 the short part and 3 the long part; all three are switched
    // on here.
    c.kda.bPartActive[1] = c.kda.bPartActive[2] = c.kda.bPartActive[3] = 1;
    cRolForms forms;
    forms.build(&c.kda);
    const std::vector<std::string> expected = {
        "Pflicht",
        "Pflicht (FIRS Single Comp., 4 Sheets, 32 Skater each)",
        "Pflicht (FIRS Single Comp., 4 Sheets, 48 Skater each)",
        "Kurzk\xFCr (DRIV Meisterklasse)",
        "Kurzk\xFCr (DRIV Junioren)",
        "Kurzk\xFCr (DRIV Jugend)",
        "Kurzk\xFCr (DRIV Sch\xFCler A)",
        "Kurzk\xFCr (DRIV Sch\xFCler B)",
        "Kurzk\xFCr (FIRS Inline Artistic)",
        "Kurzk\xFCr (plain form)",
        "K\xFCr (CERS Single Long)",
        "K\xFCr (FIRS Single Long)",
        "K\xFCr (DRIV Single Long)",
        "K\xFCr (DRIV)",
        "K\xFCr (CERS)",
        "K\xFCr (FIRS)",
    };
    EXPECT_EQ(labels(forms), expected);
    // Types run parallel to the labels above, index for index: the first label is type 1 and the
    // plain short form is type 2; within each part the specific forms come before the plain ones.
    EXPECT_EQ(types(forms), (std::vector<int>{1, 36, 37, 49, 50, 51, 52, 53, 55, 2, 23, 35, 70, 3, 79, 80}));
}

TEST_F(FormsListTest, InternationalLabelsUseTheSecondLanguage)
{
    // Labels of an international rule set take their part names from the second-language table, so
    // the texts stored here show up as label prefixes.
    SecondLanguageTexts.PutString(201, "Figures imposees");
    SecondLanguageTexts.PutString(204, "Programme libre");
    Competition c(CK_Single, CM_CIPA, 0);
    c.kda.bPartActive[1] = c.kda.bPartActive[3] = 1;
    cRolForms forms;
    forms.build(&c.kda);
    EXPECT_EQ(labels(forms), (std::vector<std::string>{
                                 "Figures imposees",
                                 "Figures imposees (CERS Single Compulsory)",
                                 "Figures imposees (FIRS Single Compulsory)",
                                 "Figures imposees (FIRS Single Comp., 4 Sheets, 32 Skater each)",
                                 "Figures imposees (FIRS Single Comp., 4 Sheets, 48 Skater each)",
                                 "Programme libre (CERS Single Long)",
                                 "Programme libre (FIRS Single Long)",
                                 "Programme libre (DRIV)",
                                 "Programme libre (CERS)",
                                 "Programme libre (FIRS)",
                             }));
    // A German competition keeps the first language.
    c.kda.CalcMethod = CM_WOK99;
    // build can be called again on the same object; with a German rule set the first label is back
    // in the first language.
    forms.build(&c.kda);
    EXPECT_EQ(forms.getLabel(0), std::string("Pflicht"));
}

TEST_F(FormsListTest, FormsPerKindRuleSetAndParts)
{
    struct Case {
        const char *pszName;
        int iKind;
        int iCalcMethod;
        bool bComp, bShort, bLong;
        std::vector<int> types;
    };
    // Each case sets the compulsory, short and long flags and lists the expected types in order; a
    // competition with no active part gets an empty list.
    const Case cases[] = {
        {"singles international short", CK_Single, CM_CIPA, false, true, false, {15, 14, 13, 12, 30, 29, 55, 2}},
        {"pairs international short",
         CK_Pairs,
         CM_CIPA_OLD_VARIANT,
         false,
         true,
         false,
         {19, 18, 17, 16, 28, 27, 63, 62, 61, 60, 59, 58, 2}},
        {"pairs german short", CK_Pairs, CM_WOK99, false, true, false, {44, 45, 46, 47, 69, 68, 67, 66, 65, 64, 2}},
        // Each kind is offered the forms laid out for it and the plain ones,
        // never another kind's.
        {"quartets short and long", CK_Quartets, CM_WOK, false, true, true, {2, 3, 79, 80}},
        {"dance international, every part",
         CK_Dance,
         CM_CIPA,
         true,
         true,
         true,
         {1, 20, 31, 38, 39, 4, 32, 54, 21, 33, 5}},
        {"solo dance german, every part", CK_SoloDance, CM_WOK99, true, true, true, {1, 38, 39, 4, 32, 54, 21, 33, 5}},
        {"solo dance international long", CK_SoloDance, CM_CIPA, false, false, true, {21, 33, 77, 5}},
        {"show international long", CK_Show, CM_CIPA, false, false, true, {78, 3, 79, 80}},
        {"singles german long", CK_Single, CM_WOK99, false, false, true, {23, 35, 70, 3, 79, 80}},
        {"singles international, every part",
         CK_Single,
         CM_CIPA,
         true,
         true,
         true,
         {1, 22, 34, 36, 37, 15, 14, 13, 12, 30, 29, 55, 2, 23, 35, 3, 79, 80}},
        {"pairs german compulsory and long",
         CK_Pairs,
         CM_WOK99,
         true,
         false,
         true,
         {1, 75, 76, 71, 72, 73, 74, 3, 79, 80}},
        {"precision international long", CK_Precision, CM_CIPA, false, false, true, {57, 48, 3, 79, 80}},
        {"no part", CK_Single, CM_WOK99, false, false, false, {}},
    };
    // A fresh Competition and cRolForms per case, so no flag or list entry carries over from an
    // earlier case.
    for (const Case &tc : cases) {
        Competition c(tc.iKind, tc.iCalcMethod, 0);
        c.kda.bPartActive[1] = tc.bComp;
        c.kda.bPartActive[2] = tc.bShort;
        c.kda.bPartActive[3] = tc.bLong;
        cRolForms forms;
        forms.build(&c.kda);
        EXPECT_EQ(types(forms), tc.types) << tc.pszName;
    }

    // The dance labels name their parts.
    Competition dance(CK_Dance, CM_WOK99, 0);
    dance.kda.bPartActive[1] = dance.kda.bPartActive[2] = dance.kda.bPartActive[3] = 1;
    cRolForms forms;
    forms.build(&dance.kda);
    // Here the dance labels are checked in full, not only the types, because dance labels name
    // their parts.
    EXPECT_EQ(labels(forms), (std::vector<std::string>{
                                 "Pflicht",
                                 "Pflichttanz (FIRS Dance Comp., 4 Sheets, 32 Skater each)",
                                 "Pflichttanz (FIRS Dance Comp., 4 Sheets, 48 Skater each)",
                                 "Spurenbildtanz",
                                 "Spurenbildtanz (FIRS Dance OSP)",
                                 "Original Tanz (FIRS Dance OD)",
                                 "K\xFCrtanz (CERS Free Dance)",
                                 "K\xFCrtanz (FIRS Free Dance)",
                                 "K\xFCrtanz",
                             }));
}

TEST(FormsList, HoldsSixtyFourEntriesOfEightyCharacters)
{
    cRolForms forms;
    const std::string longLabel(100, 'x');
    // Each label is 100 characters, longer than an entry holds, so every add also exercises
    // truncation.
    for (int i = 0; i < ROL_FORMS_MAX; ++i)
        ASSERT_TRUE(forms.add(longLabel.c_str(), i + 1));
    // A full list refuses further entries, and the count stays at the maximum.
    EXPECT_FALSE(forms.add("one too many", 99));
    EXPECT_EQ(forms.count(), ROL_FORMS_MAX);
    // Index 63 is the last entry; the label is cut to 80 characters.
    EXPECT_EQ(forms.getLabel(63), std::string(80, 'x'));
    EXPECT_EQ(forms.getFormType(63), 64);
    // Entry i holds type i + 1, so type 5 sits at index 4; type 99 was refused, so it is not
    // found.
    EXPECT_EQ(forms.indexOfFormType(99), -1);
    EXPECT_EQ(forms.indexOfFormType(5), 4);
}

// ---- the order file ------------------------------------------------------------------------------

// Singles with three figures and ten skaters, compulsory order 3 1 4 10 5 9 2 6 8 7.
Competition singlesWithFigures(int iCalcMethod)
{
    // Only the compulsory part is active, and the three figures carry three different variant
    // letters; a blank variant leaves a trailing blank after the figure name in the expected
    // output.
    Competition c(CK_Single, iCalcMethod, 10);
    c.kda.bPartActive[1] = 1;
    c.kda.cntFigures = 3;
    c.kda.FigureNo[0] = 1;
    c.kda.FigureNo[1] = 7;
    c.kda.FigureNo[2] = 14;
    c.kda.FigureVariant[0] = 'l';
    c.kda.FigureVariant[1] = 'r';
    c.kda.FigureVariant[2] = ' ';
    c.setOrder(1, {3, 1, 4, 10, 5, 9, 2, 6, 8, 7});
    return c;
}

TEST_F(OrderFileTest, CompulsoryFiguresOnOneSheetWithMarksWhereEachFigureStarts)
{
    ASSERT_TRUE(write(singlesWithFigures(CM_WOK_OLD), 1));
    const std::string expected = std::string(kHeader) + "\nsheetgen          = pflicht;"
                                                        "\n\nevent             = \"Landesmeisterschaft 2024\";"
                                                        "\n\ncompetition       = \"Damen\";\n"
                                                        "\nfigure  0        = { 1, \"Bogen-Achter Lva\"};"
                                                        "\nfigure  1        = { 7, \"Dreier Rva\"};"
                                                        "\nfigure  2        = {14, \"Schlinge \"};"
                                                        "\n\n"
                                                        "\nmark  0;\n"
                                                        "skater   0  = { 1, \"Skater 3\", \"\"};\n"
                                                        "skater   1  = { 2, \"Skater 1\", \"\"};\n"
                                                        "skater   2  = { 3, \"Skater 4\", \"\"};\n"
                                                        "\nmark  3;\n"
                                                        "skater   3  = { 4, \"Skater 10\", \"\"};\n"
                                                        "skater   4  = { 5, \"Skater 5\", \"\"};\n"
                                                        "skater   5  = { 6, \"Skater 9\", \"\"};\n"
                                                        "\nmark  6;\n"
                                                        "skater   6  = { 7, \"Skater 2\", \"\"};\n"
                                                        "skater   7  = { 8, \"Skater 6\", \"\"};\n"
                                                        "skater   8  = { 9, \"Skater 8\", \"\"};\n"
                                                        "skater   9  = {10, \"Skater 7\", \"\"};\n"
                                                        "\n\ntypeset page;\n\n"
                                                        "\n\nend .\n\n";
    // Line index and start number both count from the top of the single sheet; the name comes from
    // the competitor number in the order.
    EXPECT_EQ(text(), expected);
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(OrderFileTest, RemainderFirstRuleSetsMarkOtherStarts)
{
    // Same competition under the remainder-first rule set: 10 over 3 gives 4, 3 and 3.
    ASSERT_TRUE(write(singlesWithFigures(CM_WOK99), 1));
    const std::string t = text();
    // The extra skater goes to the first figure: starts at 1, 5 and 8.
    EXPECT_NE(t.find("\n\n\nmark  0;\nskater   0  = { 1,"), std::string::npos);
    EXPECT_NE(t.find("skater   3  = { 4, \"Skater 10\", \"\"};\n\nmark  4;\nskater   4  = { 5,"), std::string::npos);
    EXPECT_NE(t.find("skater   6  = { 7, \"Skater 2\", \"\"};\n\nmark  7;\nskater   7  = { 8,"), std::string::npos);
    EXPECT_EQ(t.find("mark  3;"), std::string::npos);
    EXPECT_EQ(t.find("mark  6;"), std::string::npos);
}

TEST_F(OrderFileTest, SheetPerFigureListsEachFiguresStartingOrder)
{
    Competition c(CK_Single, CM_WOK99, 5);
    c.kda.bPartActive[1] = 1;
    c.kda.cntFigures = 3;
    c.kda.FigureNo[0] = 2;
    c.kda.FigureNo[1] = 9;
    c.kda.FigureNo[2] = 40;
    c.kda.FigureVariant[0] = c.kda.FigureVariant[1] = c.kda.FigureVariant[2] = 'r';
    c.setOrder(1, {5, 3, 1, 2, 4});
    // Form type 36 prints one sheet per figure, each starting with the skater at that figure's
    // base position and wrapping round the order.
    ASSERT_TRUE(write(c, 36));

    // Five skaters, three figures, remainder first: the figures start at
    // base positions 1, 3 and 5.
    auto page = [](int iFigure, int iNumber, const char *pszName) {
        // The figure number is padded to two characters, with a leading blank below 10, matching
        // the figure lines of the one-sheet form.
        return std::string("\nsheetgen          = firs_single_compulsory_32;"
                           "\n\nevent             = \"Landesmeisterschaft 2024\";"
                           "\n\ncompetition       = \"Damen\";\n") +
               "\nfigure  0        = {" + (iNumber < 10 ? " " : "") + std::to_string(iNumber) + ", \"" + pszName +
               "\"};\n\nfigure title     = \"Figure " + std::to_string(iFigure) + "\";\n\n";
    };
    // Five skaters over three figures, remainder first, gives groups of 2, 2 and 1, so figure 2
    // starts at position 3 (competitor 1) and figure 3 at position 5 (competitor 4).
    const std::string expected = std::string(kHeader) + page(1, 2, "Bogen-Achter Rve") +
                                 "skater   0  = { 1, \"Skater 5\", \"\"};\n"
                                 "skater   1  = { 2, \"Skater 3\", \"\"};\n"
                                 "skater   2  = { 3, \"Skater 1\", \"\"};\n"
                                 "skater   3  = { 4, \"Skater 2\", \"\"};\n"
                                 "skater   4  = { 5, \"Skater 4\", \"\"};\n"
                                 "\n\ntypeset page;\n\n" +
                                 // Each skater keeps the start number, the
                                 // position in the skating order.
                                 page(2, 9, "Dreier Rve") +
                                 "skater   0  = { 3, \"Skater 1\", \"\"};\n"
                                 "skater   1  = { 4, \"Skater 2\", \"\"};\n"
                                 "skater   2  = { 5, \"Skater 4\", \"\"};\n"
                                 "skater   3  = { 1, \"Skater 5\", \"\"};\n"
                                 "skater   4  = { 2, \"Skater 3\", \"\"};\n"
                                 "\n\ntypeset page;\n\n" +
                                 page(3, 40, "Gegendreier-Paragraph Rva") +
                                 "skater   0  = { 5, \"Skater 4\", \"\"};\n"
                                 "skater   1  = { 1, \"Skater 5\", \"\"};\n"
                                 "skater   2  = { 2, \"Skater 3\", \"\"};\n"
                                 "skater   3  = { 3, \"Skater 1\", \"\"};\n"
                                 "skater   4  = { 4, \"Skater 2\", \"\"};\n"
                                 "\n\ntypeset page;\n\n"
                                 "\n\nend .\n\n";
    EXPECT_EQ(text(), expected);
}

TEST_F(OrderFileTest, PageSizeOfTheTemplateBreaksPages)
{
    // 33 skaters: one page of 32 and one of 1 per figure on the 32-skater
    // sheets, a single page on the 48-skater sheets.
    Competition c(CK_Single, CM_WOK99, 33);
    c.kda.bPartActive[1] = 1;
    c.kda.cntFigures = 2;
    std::vector<int> order;
    for (int n = 1; n <= 33; ++n)
        order.push_back(n);
    // Competitors 1 to 33 skate in their own order, so start number and name number agree on each
    // line.
    c.setOrder(1, order);

    auto count = [](const std::string &t, const std::string &what) {
        int n = 0;
        for (auto at = t.find(what); at != std::string::npos; at = t.find(what, at + 1))
            ++n;
        return n;
    };
    ASSERT_TRUE(write(c, 36));
    std::string t = text();
    // Type 36 holds 32 lines per page: each of the two figures needs a page of 32 and a page of 1,
    // four pages in all.
    EXPECT_EQ(count(t, "\nsheetgen "), 4);
    EXPECT_EQ(count(t, "typeset page;"), 4);
    // Line index 31 is the 32nd line, and the next page header follows directly after its page
    // end.
    EXPECT_NE(t.find("skater  31  = {32, \"Skater 32\", \"\"};\n\ntypeset page;\n\n\nsheetgen"), std::string::npos);
    // The second page starts its line count afresh, the pass goes on numbering.
    EXPECT_NE(t.find("= \"Figure 1\";\n\nskater   0  = {33, \"Skater 33\", \"\"};\n"), std::string::npos);

    // Type 37 holds 48 lines per page, so all 33 skaters fit one page per figure and the line
    // index reaches 32.
    ASSERT_TRUE(write(c, 37));
    t = text();
    EXPECT_EQ(count(t, "\nsheetgen "), 2);
    EXPECT_NE(t.find("skater  32  = {33, \"Skater 33\""), std::string::npos);
}

TEST_F(OrderFileTest, QuartetsTakeTwoLinesEachSoEightFillAPage)
{
    Competition c(CK_Quartets, CM_WOK99, 9);
    c.kda.bPartActive[2] = 1;
    for (int n = 1; n <= 9; ++n) {
        rol::setField(c.tene[n - 1].szName[0], "Team " + std::to_string(n));
        // Slot 0 holds the team name and slots 1 to 4 the members, which the writer joins into the
        // second field.
        for (int slot = 1; slot < 5; ++slot)
            rol::setField(c.tene[n - 1].szName[slot], "M" + std::to_string(n) + std::to_string(slot));
    }
    // A quoted member name checks that quotes are doubled inside the joined member field too.
    rol::setField(c.tene[8].szName[2], "Ann \"Ace\" Roe");
    c.setOrder(2, {9, 8, 7, 6, 5, 4, 3, 2, 1});
    ASSERT_TRUE(write(c, 2));

    const char *const header = "\nsheetgen          = kurzkuer;"
                               "\n\nevent             = \"Landesmeisterschaft 2024\";"
                               "\n\ncompetition       = \"Damen\";\n"
                               "\n\n";
    const std::string expected = std::string(kHeader) + header +
                                 "skater   0  = { 1, \"Team 9\", \"M91   Ann \"\"Ace\"\" Roe   M93   M94\"};\n"
                                 "skater   2  = { 2, \"Team 8\", \"M81   M82   M83   M84\"};\n"
                                 "skater   4  = { 3, \"Team 7\", \"M71   M72   M73   M74\"};\n"
                                 "skater   6  = { 4, \"Team 6\", \"M61   M62   M63   M64\"};\n"
                                 "skater   8  = { 5, \"Team 5\", \"M51   M52   M53   M54\"};\n"
                                 "skater  10  = { 6, \"Team 4\", \"M41   M42   M43   M44\"};\n"
                                 "skater  12  = { 7, \"Team 3\", \"M31   M32   M33   M34\"};\n"
                                 "skater  14  = { 8, \"Team 2\", \"M21   M22   M23   M24\"};\n"
                                 "\ntypeset page;\n\n" +
                                 header +
                                 "skater   0  = { 9, \"Team 1\", \"M11   M12   M13   M14\"};\n"
                                 "\n\ntypeset page;\n\n"
                                 "\n\nend .\n\n";
    EXPECT_EQ(text(), expected);
}

TEST_F(OrderFileTest, QuotesInNamesAreDoubled)
{
    // Pairs put the partner in name slot 1, which the writer prints as the second field of the
    // skater line.
    Competition c(CK_Pairs, CM_WOK99, 2);
    c.kda.bPartActive[3] = 1;
    rol::setField(c.kda.szChampionship, "\"Golden\" Cup");
    rol::setField(c.kda.szCompetition, "Pairs \"A\"");
    rol::setField(c.tene[0].szName[0], "Eva \"Evi\" Roth");
    rol::setField(c.tene[0].szName[1], "Tom \"T\"");
    rol::setField(c.tene[1].szName[0], "Ida M\xFCller");
    rol::setField(c.tene[1].szName[1], "Jan");
    c.setOrder(3, {2, 1});
    // Part 3 is reversed, so competitor 2 gets start number 1.
    ASSERT_TRUE(write(c, 75));

    const std::string expected = std::string(kHeader) +
                                 "\nsheetgen          = firs_2007_pairs_long;"
                                 "\n\nevent             = \"\"\"Golden\"\" Cup\";"
                                 "\n\ncompetition       = \"Pairs \"\"A\"\"\";\n"
                                 "\n\n"
                                 "skater   0  = { 1, \"Ida M\xFCller\", \"Jan\"};\n"
                                 "skater   1  = { 2, \"Eva \"\"Evi\"\" Roth\", \"Tom \"\"T\"\"\"};\n"
                                 "\n\ntypeset page;\n\n"
                                 "\n\nend .\n\n";
    EXPECT_EQ(text(), expected);
}

// The header names the jury for the generator's sheets, quotes doubled, and
// only the judges the competition counts.
TEST_F(OrderFileTest, HeaderNamesTheJury)
{
    Competition c(CK_Single, CM_WOK99, 1);
    c.kda.bPartActive[3] = 1;
    c.setOrder(3, {1});
    // Only the first cntJudges judges are written; Judge[2] has a name but must not appear.
    c.kda.cntJudges = 2;
    rol::setField(c.kda.Judge[0].szName, "J\xFCrgen \"Jo\" K\xF6hler");
    rol::setField(c.kda.Judge[0].szNation, "GER");
    rol::setField(c.kda.Judge[1].szName, "Ana Pe\xF1"
                                         "a");
    rol::setField(c.kda.Judge[1].szNation, "ESP");
    rol::setField(c.kda.Judge[2].szName, "Not Counted");
    ASSERT_TRUE(write(c, 3));

    std::string expected = kHeader;
    // Builds the expected header by swapping the descriptive sentence, up to the first blank line,
    // for the jury line; the date, time and creator lines stay.
    expected.replace(expected.find("   Order file"), expected.find("\n\n") - expected.find("   Order file"),
                     "   Jury:     {1, \"J\xFCrgen \"\"Jo\"\" K\xF6hler\", \"GER\"} {2, \"Ana Pe\xF1"
                     "a\", \"ESP\"}");
    EXPECT_EQ(text().substr(0, expected.size()), expected);
}

// Inside the header comment the jury's texts escape what could end the
// comment: "*/" in a name is written "*\/", a backslash "\\", a control
// character "\xHH"; the statements keep the original quoting (doubled
// quotes), a line break in a name is written as a blank, and a quartet's
// members keep three blanks between them and single blanks inside.
TEST_F(OrderFileTest, JuryInTheCommentCannotEndItAndEveryNameStaysOnItsLine)
{
    Competition c(CK_Quartets, CM_WOK99, 1);
    c.kda.bPartActive[3] = 1;
    c.setOrder(3, {1});
    c.kda.cntJudges = 1;
    // The judge's name holds a comment terminator, a backslash, a tab and quotes, and the nation
    // is a comment terminator alone.
    rol::setField(c.kda.Judge[0].szName, "Anna */ B\\erta\t\"X\"");
    rol::setField(c.kda.Judge[0].szNation, "*/");
    rol::setField(c.tene[0].szName[0], "Eva */\nRoth");
    rol::setField(c.tene[0].szName[1], "  Ida   Maria ");
    rol::setField(c.tene[0].szName[2], "");
    rol::setField(c.tene[0].szName[3], "Jo\\");
    rol::setField(c.tene[0].szName[4], "Lu \"L\"");
    ASSERT_TRUE(write(c, 3));
    const std::string t = text();
    // Up to the first blank line the header is only the opening line and the jury line, so the
    // whole escaped jury text is compared.
    EXPECT_EQ(t.substr(0, t.find("\n\n")), "/*\n   Jury:     {1, \"Anna *\\/ B\\\\erta\\x09\"\"X\"\"\", \"*\\/\"}");
    // The comment ends where the header ends, nowhere before.
    EXPECT_EQ(t.find("*/"), t.find("*/\n\n\n"));
    // The line break becomes a blank and the terminator stays as written outside the comment; "
    // Ida   Maria " is trimmed with its runs of blanks cut to one; the empty slot still keeps its
    // two three-blank separators, giving six blanks before the single backslash of "Jo\".
    EXPECT_NE(t.find("skater   0  = { 1, \"Eva */ Roth\", \"Ida Maria      Jo\\   Lu \"\"L\"\"\"};\n"),
              std::string::npos)
        << t;
}

// A competitor called back before a part is left out of its sheets; the
// others keep their start numbers and the lines of the page close up. A
// pass whose skaters are all called back still has its sheet.
TEST_F(OrderFileTest, CalledBackCompetitorIsLeftOutOfTheLaterSheets)
{
    Competition c(CK_Single, CM_WOK99, 3);
    c.kda.bPartActive[2] = c.kda.bPartActive[3] = 1;
    c.setOrder(2, {3, 1, 2});
    c.setOrder(3, {3, 1, 2});
    // Competitor 1 is called back but has entered the short part, so only the later long sheet
    // leaves them out.
    c.tene[0].bCalledBack = 1;
    c.tene[0].Line[LINE_SHORT_A].bEntered = 1; // skated the short programme, then called back
    ASSERT_TRUE(write(c, 3));
    EXPECT_NE(text().find("skater   0  = { 1, \"Skater 3\", \"\"};\nskater   1  = { 3, \"Skater 2\", \"\"};\n\n\n"
                          "typeset page;"),
              std::string::npos)
        << text();
    EXPECT_EQ(text().find("Skater 1"), std::string::npos);
    ASSERT_TRUE(write(c, 2));
    EXPECT_NE(text().find("skater   1  = { 2, \"Skater 1\", \"\"};"), std::string::npos) << text();

    // With every competitor called back, the long sheet keeps its page header and page end but no
    // skater line.
    for (int n = 1; n <= 3; ++n)
        c.tene[n - 1].bCalledBack = 1;
    ASSERT_TRUE(write(c, 3));
    EXPECT_EQ(text().find("skater"), std::string::npos);
    EXPECT_NE(text().find("sheetgen          = kuer;"), std::string::npos);
    EXPECT_NE(text().find("typeset page;"), std::string::npos);
}

TEST_F(OrderFileTest, DanceCountsItsOriginalSetPatternWithTheCompulsoryDances)
{
    Competition c(CK_Dance, CM_CIPA, 4);
    c.kda.bPartActive[1] = c.kda.bPartActive[2] = 1;
    c.kda.cntFigures = 2;
    // The flag joins the short part item, stored in FigureNo[3], to the compulsory dances, giving
    // three items for four couples.
    c.kda.bCompShortCombined = 1;
    c.kda.FigureNo[0] = 5;  // Europäischer Walzer
    c.kda.FigureNo[1] = 14; // Argentinischer Tango
    c.kda.FigureNo[3] = 7;  // original set pattern: Tango
    c.setOrder(1, {4, 3, 2, 1});
    ASSERT_TRUE(write(c, 20));

    // Four couples, three items, remainder first: starts at 1, 3 and 4.
    const std::string expected = std::string(kHeader) + "\nsheetgen          = cers_dance_compulsory;"
                                                        "\n\nevent             = \"Landesmeisterschaft 2024\";"
                                                        "\n\ncompetition       = \"Damen\";\n"
                                                        "\nfigure  0        = { 5, \"Europ\xE4ischer Walzer\"};"
                                                        "\nfigure  1        = {14, \"Argentinischer Tango\"};"
                                                        "\nfigure  2        = { 7, \"Tango\"};"
                                                        "\n\n"
                                                        "\nmark  0;\n"
                                                        "skater   0  = { 1, \"Skater 4\", \"\"};\n"
                                                        "skater   1  = { 2, \"Skater 3\", \"\"};\n"
                                                        "\nmark  2;\n"
                                                        "skater   2  = { 3, \"Skater 2\", \"\"};\n"
                                                        "\nmark  3;\n"
                                                        "skater   3  = { 4, \"Skater 1\", \"\"};\n"
                                                        "\n\ntypeset page;\n\n"
                                                        "\n\nend .\n\n";
    EXPECT_EQ(text(), expected);

    // One sheet per compulsory dance, none for the original set pattern
    // dance; the second dance starts where the mark input starts it.
    ASSERT_TRUE(write(c, 38));
    const std::string t = text();
    EXPECT_NE(t.find("\nfigure  0        = {14, \"Argentinischer Tango\"};\n\nfigure title     = \"Dance 2\";\n\n"
                     "skater   0  = { 3, \"Skater 2\", \"\"};\nskater   1  = { 4, \"Skater 1\", \"\"};\n"
                     "skater   2  = { 1, \"Skater 4\", \"\"};\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("Dance 3"), std::string::npos);
    // The joined item's name appears on no sheet, and there is no third dance sheet.
    EXPECT_EQ(t.find("\"Tango\""), std::string::npos);
}

TEST_F(OrderFileTest, SheetsPerFigureOnePassPerCompulsoryItemOfTheKind)
{
    // The figure kinds count an item joined to the compulsory part (only a
    // foreign file sets the flag for them); the dance kinds print their
    // compulsory dances alone.
    struct Case {
        const char *pszName;
        int iKind;
        int cntFigures;
        int bCombined;
        int iFormType;
        int cntPasses;
    };
    // Figure kinds add the joined item as one more pass (2 + 1 = 3 for singles), dance kinds
    // ignore the flag, and the one-sheet types 31 and 34 always give one pass.
    const Case cases[] = {
        {"singles", CK_Single, 3, 0, 36, 3},
        {"singles with a joined item", CK_Single, 2, 1, 37, 3},
        {"pairs", CK_Pairs, 2, 0, 36, 2},
        {"pairs with a joined item", CK_Pairs, 2, 1, 36, 3},
        {"quartets", CK_Quartets, 1, 0, 37, 1},
        {"precision", CK_Precision, 4, 0, 36, 4},
        {"show with a joined item", CK_Show, 3, 1, 36, 4},
        {"dance", CK_Dance, 3, 0, 39, 3},
        {"dance with its original set pattern", CK_Dance, 2, 1, 38, 2},
        {"solo dance", CK_SoloDance, 2, 0, 38, 2},
        {"solo dance with the flag set", CK_SoloDance, 2, 1, 39, 2},
        {"dance, all items on one sheet", CK_Dance, 2, 1, 31, 1},
        {"singles, all figures on one sheet", CK_Single, 3, 0, 34, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.pszName);
        Competition c(k.iKind, CM_WOK99, 3);
        c.kda.bPartActive[1] = 1;
        // The short part is switched on together with the flag, so a joined item has a part to
        // come from.
        c.kda.bPartActive[2] = k.bCombined ? 1 : 0;
        c.kda.cntFigures = static_cast<int16_t>(k.cntFigures);
        c.kda.bCompShortCombined = static_cast<int16_t>(k.bCombined);
        c.setOrder(1, {3, 1, 2});
        // OrderFilePasses must match the pass count the written file shows.
        EXPECT_EQ(OrderFilePasses(c.kda, k.iFormType), k.cntPasses);
        ASSERT_TRUE(write(c, k.iFormType));

        // Three skaters fit one page: one page header and one page end per pass.
        const std::string t = text();
        auto count = [&t](const std::string &what) {
            int n = 0;
            for (auto at = t.find(what); at != std::string::npos; at = t.find(what, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count("\nsheetgen "), k.cntPasses);
        EXPECT_EQ(count("typeset page;"), k.cntPasses);
        // Every pass lists all three skaters, so lines total three per pass.
        EXPECT_EQ(count("skater "), 3 * k.cntPasses);
        if (IsSheetPerFigure(k.iFormType)) {
            const std::string title = IsDanceKind(k.iKind) ? "Dance " : "Figure ";
            // Goes one title past the last pass, to prove that no extra sheet is titled.
            for (int i = 1; i <= k.cntPasses + 1; ++i) {
                const std::string line = "figure title     = \"" + title + std::to_string(i) + "\";";
                EXPECT_EQ(count(line), i <= k.cntPasses ? 1 : 0) << line;
            }
        } else {
            EXPECT_EQ(count("figure title"), 0);
        }
    }
}

TEST_F(OrderFileTest, SoloDanceListsOnlyItsCompulsoryDances)
{
    // A solo dance counts its original dance with the short part, not with the
    // compulsory dances: the compulsory sheet names the two dances and nothing
    // in place of the second.
    Competition c(CK_SoloDance, CM_WOK99, 2);
    c.kda.bPartActive[1] = c.kda.bPartActive[2] = 1;
    c.kda.cntFigures = 2;
    c.kda.FigureNo[0] = 5;  // Europäischer Walzer
    c.kda.FigureNo[1] = 14; // Argentinischer Tango
    c.kda.FigureNo[3] = 7;  // original dance: Tango
    c.setOrder(1, {2, 1});
    ASSERT_TRUE(write(c, 1));
    EXPECT_NE(text().find("\n\ncompetition       = \"Damen\";\n"
                          "\nfigure  0        = { 5, \"Europ\xE4ischer Walzer\"};"
                          "\nfigure  1        = {14, \"Argentinischer Tango\"};"
                          "\n\n\nmark  0;\nskater   0  = { 1, \"Skater 2\", \"\"};\n"
                          "\nmark  1;\nskater   1  = { 2, \"Skater 1\", \"\"};\n"),
              std::string::npos)
        << text();

    // One sheet per dance: two sheets, the second starting with the second skater.
    ASSERT_TRUE(write(c, 38));
    const std::string t = text();
    EXPECT_NE(t.find("\nfigure  0        = {14, \"Argentinischer Tango\"};\n\nfigure title     = \"Dance 2\";\n\n"
                     "skater   0  = { 2, \"Skater 1\", \"\"};\nskater   1  = { 1, \"Skater 2\", \"\"};\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("Dance 3"), std::string::npos);
    // No figure line ending in Tango follows the dance 2 title, so the solo dance's own dance gets
    // no sheet.
    EXPECT_EQ(t.find("Tango\"}", t.find("Dance 2")), std::string::npos);
}

TEST_F(OrderFileTest, FailuresWriteNothing)
{
    Competition c = singlesWithFigures(CM_WOK99);

    for (int iType : {0, 6, 24, 81}) {
        // Cleared each round so that each unsupported type must show exactly one message.
        hooks.clear();
        EXPECT_FALSE(write(c, iType)) << iType;
        ASSERT_EQ(hooks.messages().size(), 1u) << iType;
        EXPECT_EQ(hooks.messages()[0].text, "Sheetgen type is not supported");
        EXPECT_EQ(hooks.messages()[0].caption, "Error");
    }
    // None of the refused types left a file behind.
    EXPECT_FALSE(std::filesystem::exists(path));

    // No short skating order yet: nothing to print, and the caller tells the user.
    hooks.clear();
    // The short part has no skating order: the call fails quietly, leaving the message to the
    // caller.
    EXPECT_FALSE(write(c, 2));
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_FALSE(std::filesystem::exists(path));

    // A file that cannot be created fails too, so no generator runs on it.
    bool bWriteFailed = false;
    // The directory does not exist, so the file cannot be created; the extra out parameter reports
    // that it was the write that failed, and one error message is shown.
    EXPECT_FALSE(WriteOrderFile(&c.kda, c.tene.get(), 1, dir.file("missing/rurada.sod").c_str(), &bWriteFailed));
    EXPECT_TRUE(bWriteFailed);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text,
              "Can't create the file RERIZI.SOD\r" + dir.file("missing/rurada.sod") + ": no such file or directory");
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
}

} // namespace
