// The RTF result documents, byte for byte on small competitions, and whole
// for the largest one.
#include "model/competition/rolcompcalc.h"
#include "model/competition/rolcompetition.h"
#include "reportfixture.h"
#include "reports/rolrtfdocs.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using reporttest::CompetitionSpec;
using reporttest::DisplayGuard;
using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;

namespace {

// The fixed head that every complete document starts with: code page and language, a font table of
// four fonts (f0 to f3), page size and margins, then an empty paragraph in f0. The whole-document
// tests compare kBegin + body + ending.
const std::string kBegin = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\n"
                           "{\\fonttbl\n"
                           "{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}\n"
                           "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}\n"
                           "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}\n"
                           "{\\f3\\fswiss\\fprq2\\fcharset0 Arial Narrow;}}\n"
                           "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1200\\margb1080\\footery600\n"
                           "\\pard\\f0\\fs20\\par\n";
// The ending of documents whose last table is not the jury. Result documents that end on the jury
// table close with "}\n}\n\n" instead, as the expectations below show.
const std::string kEnd = "\\par\\pard\\ql}\n\n";

std::string title(const std::string &text)
{
    // A centred bold heading in font f3, followed by one empty paragraph.
    return "\\par\\qc{\\f3\\fs24\\b " + text + "}\\par\\par\n";
}

// A row definition at 16 characters per inch with a gap of 30 twips; the
// row is kept on one page, a header row is repeated on every page.
std::string rowDef(const char *pszAlign, std::initializer_list<int> widths, bool bHeader = false)
{
    // pszAlign goes right after the gap: "" for the left-aligned result tables, "\\trqc" for the
    // centred jury, order and figure tables. Every row is kept together, and only a header row
    // also repeats.
    std::string s =
        std::string("\\trowd \\trgaph30") + pszAlign + "\\trleft-30" + (bHeader ? "\\trkeep\\trhdr" : "\\trkeep");
    int x = 0;
    for (const int w : widths) {
        // The \cellx positions are cumulative right edges. For example, widths {20, 30, 25} give
        // 20*90+30 = 1830, then 1830 + 2730 = 4560, then 4560 + 2280 = 6840.
        x += w * 90 + 30;
        s += "\\cellx" + std::to_string(x);
    }
    return s + "\n";
}

std::string c(char align, int size, const std::string &text)
{
    // A body cell is its own paragraph in the table. The text is not grouped, so it is plain and
    // takes the given size.
    return std::string("\\pard \\q") + align + " \\intbl \\f3\\fs" + std::to_string(size) + " " + text + "\\cell ";
}

std::string h(char align, int size, const std::string &text)
{
    // A heading cell is the same, but the text sits in a group with \b, so the bold ends with the
    // cell.
    return std::string("\\pard \\q") + align + " \\intbl {\\f3\\fs" + std::to_string(size) + "\\b " + text + "}\\cell ";
}

// Every table row ends with this. The large-document test counts its occurrences to count rows.
const char *const kRowEnd = "\\row\n";

// Braces that are not escaped balance, and never close more than was opened.
bool bracesBalance(const std::string &rtf)
{
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    // An empty text balances.
    return depth == 0;
}

int count(const std::string &text, const std::string &piece)
{
    int n = 0;
    // Matches are counted without overlap, because the search resumes after each match: "aaaa"
    // holds "aa" twice.
    for (std::size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + piece.size()))
        ++n;
    return n;
}

// Every test of this fixture starts from the same data file, loaded into comp, whose stored long
// result is the hand-made one below.
class ResultDocuments : public ::testing::Test
{
protected:
    // Three singles competitors, one judge, the long programme; rule set 8
    // files show the association. Competitor 3 has withdrawn before skating. The stored result 3 is replaced by one
    // made by hand, so that every number in the document is known.
    void SetUp() override
    {
        // The file is created and loaded first, so that comp is bound to it; save and saveResult
        // below write to this path.
        path = dir.file("DATA001B.ROL");
        ASSERT_TRUE(_Competition::createFile(path.c_str(), "Deutsche Meisterschaft", "Freiburg", "12.-14. Mai", "Damen",
                                             CK_Single, iMethod));
        comp.setCompFileName(path.c_str());
        ASSERT_EQ(comp.load(), RFC_OK);
        CompetitionSpec spec;
        spec.iMethod = iMethod;
        spec.cntSkater = 3;
        spec.cntJudges = 1;
        reporttest::fillCompetition(comp, spec, true);
        Teilnehmer *tene = comp.competitors();
        // Competitor 3 loses both long-programme mark lines and is marked withdrawn for the long
        // result only.
        tene[2].Line[LINE_LONG_A] = MarkLine{};
        tene[2].Line[LINE_LONG_B] = MarkLine{};
        tene[2].RemovedCode[RES_LONG - 1] = RC_WITHDRAWN;
        // The filled records are saved, the call results are calculated from them, and the file is
        // saved again before the hand-made result is stored.
        ASSERT_EQ(comp.save(), RFC_OK);
        RolCalcUtil::CalcCallResults(&comp);
        ASSERT_EQ(comp.save(), RFC_OK);

        Erg erg{};
        erg.AnzGewLf = 2;
        erg.cntRemoved = 1;
        erg.index = RES_LONG;
        // The expected documents below show how these values surface. Index 0 is the M.V. value in
        // tenths (10 gives 1.0, 0 gives 0.0). Indexes 5 and 6 are the points (11 and 500 give
        // 11.500, 10 and 100 give 10.100). Index 2 is the B-L value (53 gives 5.3).
        const ErgLine first{2, 1, 99, {10, 0, 0, 0, 0, 11, 500, 0, 0, 1}};
        // The last field of this line also carries bit 4. This is the only line whose B-L cell is
        // filled in the information document.
        const ErgLine second{1, 2, 99, {0, 0, 53, 0, 0, 10, 100, 0, 0, 1 | 4}};
        erg.Line[0] = first;
        erg.Line[1] = second;
        erg.Line[2].Skater = 3;
        // Casting through int8_t first stores the code as its signed 8-bit value widened to 16
        // bits, so a code above 127 comes out negative.
        erg.Line[2].DecidedBy = static_cast<int16_t>(static_cast<int8_t>(RC_WITHDRAWN));
        // The trailing () value-initializes the TMaxTene rows, so the result is stored with
        // all-zero rows.
        std::unique_ptr<TovRow[]> tov(new TovRow[TMaxTene]());
        ASSERT_EQ(comp.saveResult(RES_LONG, &erg, tov.get()), RFC_OK);
    }

    // SetUp reads this, so a derived fixture sets it before calling the base SetUp (see
    // InternationalResultDocuments).
    int iMethod = CM_WOK99;
    TempDir dir;
    std::string path;
    _Competition comp;
    // Members are destroyed in reverse order: the guard resets the process-wide display options
    // and abbreviations before comp goes. This keeps a test such as the international one from
    // leaking its settings into later tests.
    DisplayGuard display;
    HookRecorder hooks{false};
};

class InternationalResultDocuments : public ResultDocuments
{
protected:
    void SetUp() override
    {
        iMethod = CM_CIPA;
        ResultDocuments::SetUp();
    }
};

// The jury table's body row: seven centred cells. Its header variant is built inline where it is
// needed.
const std::string kJuryRow = rowDef("\\trqc", {20, 8, 2, 15, 1, 20, 8});

} // namespace

TEST_F(ResultDocuments, ResultWithPlacementNumbersAndJury)
{
    TRtfBuffer buffer;
    // The buffer already holds text. The whole-text comparison below shows that WriteResultRtf
    // replaces it rather than appending.
    buffer.append("left over from before");
    WriteResultRtf(&buffer, &comp, RES_LONG);
    // Columns: place, name, nation, association, points, M.V., Krit, a narrow empty cell, and a
    // last column headed "1" for the single judge.
    const std::string row = rowDef("", {3, 26, 19, 8, 10, 6, 8, 1, 3});
    const std::string head = rowDef("", {3, 26, 19, 8, 10, 6, 8, 1, 3}, true);
    const std::string expected =
        kBegin + title("Damen \\bullet{} Ergebnis K\xFCr") + "{\n" + head + h('r', 16, "") + h('l', 16, "Name") +
        h('l', 16, "Nation") + h('l', 16, "Verband") + h('c', 16, "Punkte") + h('c', 16, "M.V.") + h('c', 16, "Krit") +
        h('l', 16, "") + h('c', 16, "1") + kRowEnd + row + c('r', 22, "1") + c('l', 22, "Skater 2") +
        c('l', 22, "SUI") + c('l', 22, "NRW") + c('r', 22, "  11.500") + c('c', 22, "  1.0") + c('c', 22, " Punkte  ") +
        c('l', 20, "") + c('c', 20, "1") + kRowEnd + row + c('r', 22, "2") + c('l', 22, "Skater 1") +
        c('l', 22, "AUT") + c('l', 22, "BY") + c('r', 22, "  10.100") + c('c', 22, "  0.0") + c('c', 22, " Punkte  ") +
        c('l', 20, "") + c('c', 20, "2") + kRowEnd + "}\\par\\pard{\n" +
        // The jury's heading line, as the printed result carries it.
        rowDef("\\trqc", {20, 8, 2, 15, 1, 20, 8}, true) + h('l', 16, "Wertungsgericht") + h('l', 16, "") +
        h('l', 16, "") + h('l', 16, "") + h('l', 16, "") + h('l', 16, "") + h('l', 16, "") + kRowEnd + kJuryRow +
        c('l', 18, "Schiedsrichter") + c('l', 18, "") + c('l', 18, "") + c('r', 18, "Wertungsrichter 1") +
        c('l', 18, "") + c('l', 18, "Judge 1") + c('l', 18, "AUT") + kRowEnd + kJuryRow + c('l', 18, "Rita Richter") +
        c('l', 18, "GER") + c('l', 18, "") + c('r', 18, "") + c('l', 18, "") + c('l', 18, "") + c('l', 18, "") +
        kRowEnd + kJuryRow + c('l', 18, "") + c('l', 18, "") + c('l', 18, "") + c('r', 18, "") + c('l', 18, "") +
        c('l', 18, "") + c('l', 18, "") + kRowEnd + "}\n}\n\n";
    EXPECT_EQ(buffer.text(), expected);
    EXPECT_EQ(buffer.text().find("Skater 3"), std::string::npos); // withdrawn: not listed
}

TEST_F(ResultDocuments, InformationDocumentShowsOnlyTheCriteriaThatWereUsed)
{
    TRtfBuffer buffer;
    WriteResultInfoRtf(&buffer, &comp, RES_LONG);
    const std::string row = rowDef("", {3, 26, 8, 6, 8, 5, 5, 5, 5, 10, 1, 3});
    const std::string head = rowDef("", {3, 26, 8, 6, 8, 5, 5, 5, 5, 10, 1, 3}, true);
    // The jury table here carries six more statistics columns per judge; the referee and empty
    // rows leave them blank (noStats).
    const std::string jury = rowDef("\\trqc", {20, 8, 2, 15, 1, 20, 8, 3, 3, 3, 6, 5, 4});
    const std::string juryHead = rowDef("\\trqc", {20, 8, 2, 15, 1, 20, 8, 3, 3, 3, 6, 5, 4}, true);
    // The four criterion cells (S.M.V., B-L, B-S, Tot. V) of a row decided without them.
    const std::string none = c('c', 16, "") + c('c', 16, "") + c('c', 16, "") + c('c', 16, "");
    const std::string noStats = std::string() + c('c', 18, "") + c('c', 18, "") + c('c', 18, "") + c('c', 18, "") +
                                c('c', 18, "") + c('c', 18, "");
    const std::string expected =
        kBegin + title("Damen \\bullet{} Platzziffern K\xFCr") + "{\n" + head + h('r', 16, "") + h('l', 16, "Name") +
        h('l', 16, "Nation") + h('c', 16, "M.V.") + h('c', 16, "Krit") + h('c', 15, "S.M.V.") + h('c', 15, "B-L") +
        h('c', 15, "B-S") + h('c', 15, "Tot. V") + h('c', 16, "Punkte") + h('l', 16, "") + h('c', 16, "1") + kRowEnd +
        // Decided on majority victories alone: no criterion cell is filled.
        row + c('r', 22, "1") + c('l', 22, "Skater 2") + c('l', 22, "SUI") + c('c', 22, "  1.0") +
        c('c', 22, " Punkte  ") + none + c('r', 22, "  11.500") + c('l', 20, "") + c('c', 20, "1") + kRowEnd +
        // The long-programme B marks were compared: that cell only.
        row + c('r', 22, "2") + c('l', 22, "Skater 1") + c('l', 22, "AUT") + c('c', 22, "  0.0") +
        c('c', 22, " Punkte  ") + c('c', 16, "") + c('c', 16, "5.3") + c('c', 16, "") + c('c', 16, "") +
        c('r', 22, "  10.100") + c('l', 20, "") + c('c', 20, "2") + kRowEnd + "}\\par\\pard{\n" + juryHead +
        h('l', 16, "Wertungsgericht") + h('l', 16, "") + h('l', 16, "") + h('l', 16, "") + h('l', 16, "") +
        h('l', 16, "") + h('l', 16, "") + h('c', 16, "3") + h('c', 16, "10") + h('c', 16, "MS") + h('c', 16, "AC") +
        h('c', 16, "avg") + h('c', 16, "CM") + kRowEnd + jury + c('l', 18, "Schiedsrichter") + c('l', 18, "") +
        c('l', 18, "") + c('r', 18, "Wertungsrichter 1") + c('l', 18, "") + c('l', 18, "Judge 1") + c('l', 18, "AUT") +
        c('c', 18, "2") + c('c', 18, "2") + c('c', 18, "0") + c('c', 18, "100 %") + c('c', 18, "0.0") +
        c('c', 18, "0") + kRowEnd + jury + c('l', 18, "Rita Richter") + c('l', 18, "GER") + c('l', 18, "") +
        c('r', 18, "") + c('l', 18, "") + c('l', 18, "") + c('l', 18, "") + noStats + kRowEnd + jury + c('l', 18, "") +
        c('l', 18, "") + c('l', 18, "") + c('r', 18, "") + c('l', 18, "") + c('l', 18, "") + c('l', 18, "") + noStats +
        kRowEnd + "}\n" + kEnd;
    EXPECT_EQ(buffer.text(), expected);
}

TEST_F(InternationalResultDocuments, HeadingsInTheSecondLanguageWithoutTheAssociation)
{
    // With long club names on, the registry entry turns Skater 2's code SUI into "Switzerland".
    // Skater 1's AUT has no entry and stays a code.
    Abbreviations.AddEntry(u"SUI", u"Switzerland", u"", u"000", u"CLUB");
    Abbreviations.Sort();
    SetDisplayOption(DO_LONG_CLUB_NAMES, true);
    KDA *kda = &comp.data();
    // The association option is on, yet under this rule set the "Verband" heading is absent and
    // the cell after Nation has an empty heading. The body rows still carry BY and NRW there.
    kda->Option[OPT_SHOW_ASSOC] = 1;
    TRtfBuffer buffer;
    WriteResultRtf(&buffer, &comp, RES_LONG);
    const std::string &rtf = buffer.text();
    EXPECT_NE(rtf.find(title("Damen \\bullet{} R\xE9sultats Programme long / Ergebnis K\xFCr")), std::string::npos);
    EXPECT_NE(rtf.find(h('l', 16, "Nation") + h('l', 16, "") + h('c', 16, "Punkte")), std::string::npos);
    EXPECT_EQ(rtf.find("Verband"), std::string::npos);
    // Long names for nations, the code where the registry has none.
    EXPECT_NE(rtf.find(c('l', 22, "Switzerland") + c('l', 22, "NRW")), std::string::npos);
    EXPECT_NE(rtf.find(c('l', 22, "AUT") + c('l', 22, "BY")), std::string::npos);
}

TEST_F(ResultDocuments, SingleFigureIsComputedOnTheSpot)
{
    KDA *kda = &comp.data();
    Teilnehmer *tene = comp.competitors();
    kda->bPartActive[PART_COMP] = 1;
    kda->cntFigures = 1;
    kda->MultComp = 1;
    tene[0].Line[0] = MarkLine{1, {45}, 45};
    tene[1].Line[0] = MarkLine{1, {52}, 52};
    TRtfBuffer buffer;
    // Result index 7 selects the figure result, whose title names "Figure 1". The document
    // computes it from the marks above, since no stored result exists for it.
    WriteResultRtf(&buffer, &comp, 7);
    const std::string &rtf = buffer.text();
    EXPECT_NE(rtf.find(title("Damen \\bullet{} Platzziffern Pflicht \\bullet{} Figure 1")), std::string::npos);
    // The figure's sum in tenths, best first.
    const std::size_t first = rtf.find(c('l', 22, "Skater 2"));
    const std::size_t second = rtf.find(c('l', 22, "Skater 1"));
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // The marks 52 and 45 appear as 5.2 and 4.5.
    EXPECT_NE(rtf.find(c('r', 22, " 5.2")), std::string::npos);
    EXPECT_NE(rtf.find(c('r', 22, " 4.5")), std::string::npos);
    EXPECT_EQ(rtf.find("Skater 3"), std::string::npos);
}

TEST_F(ResultDocuments, JuryRowsMakeRoomForTheAssistant)
{
    // One judge, a referee and an assistant: five rows, the assistant's role
    // in the fourth and the name with the nation in the fifth.
    KDA *kda = &comp.data();
    rol::setField(kda->szAssistent, "Armin Assmann");
    rol::setField(kda->szAssistentNat, "AUT");
    TRtfBuffer buffer;
    WriteResultRtf(&buffer, &comp, RES_LONG);
    // Builds one jury body row: the left cells hold roles or the referee and assistant, the right
    // cells judge label, name and nation.
    auto row = [](const char *role, const char *nation, const char *label, const char *name, const char *judgeNation) {
        return kJuryRow + c('l', 18, role) + c('l', 18, nation) + c('l', 18, "") + c('r', 18, label) + c('l', 18, "") +
               c('l', 18, name) + c('l', 18, judgeNation) + kRowEnd;
    };
    const std::string heading = rowDef("\\trqc", {20, 8, 2, 15, 1, 20, 8}, true) + h('l', 16, "Wertungsgericht") +
                                h('l', 16, "") + h('l', 16, "") + h('l', 16, "") + h('l', 16, "") + h('l', 16, "") +
                                h('l', 16, "") + kRowEnd;
    const std::string jury = "}\\par\\pard{\n" + heading +
                             row("Schiedsrichter", "", "Wertungsrichter 1", "Judge 1", "AUT") +
                             row("Rita Richter", "GER", "", "", "") + row("", "", "", "", "") +
                             row("Assistent", "", "", "", "") + row("Armin Assmann", "AUT", "", "", "") + "}\n}\n\n";
    const std::string &rtf = buffer.text();
    // Guards substr: with a shorter document, size minus jury size would wrap around and substr
    // would throw.
    ASSERT_GE(rtf.size(), jury.size());
    EXPECT_EQ(rtf.substr(rtf.size() - jury.size()), jury);
}

TEST_F(ResultDocuments, InformationHeadingsOfTheDanceKindsNameTheirParts)
{
    struct Case {
        int iKind;
        const char *title;
        const char *longB;
        const char *shortB;
    };
    const Case cases[] = {
        {CK_Single, "Platzziffern K\xFCr", "B-L", "B-S"},
        {CK_Dance, "Platzziffern K\xFCrtanz", "B-FD", "B-OD"},
        {CK_SoloDance, "Platzziffern K\xFCrtanz", "B-FD", "B-OD"},
    };
    KDA *kda = &comp.data();
    for (const Case &k : cases) {
        // Only the kind byte of the loaded data changes between cases; the stored result stays the
        // same. The title and the B column headings follow the kind alone.
        kda->Wettbewerb = static_cast<uint8_t>(k.iKind);
        TRtfBuffer buffer;
        WriteResultInfoRtf(&buffer, &comp, RES_LONG);
        const std::string &rtf = buffer.text();
        EXPECT_NE(rtf.find(title(std::string("Damen \\bullet{} ") + k.title)), std::string::npos) << k.iKind;
        EXPECT_NE(rtf.find(h('c', 15, "S.M.V.") + h('c', 15, k.longB) + h('c', 15, k.shortB) + h('c', 15, "Tot. V")),
                  std::string::npos)
            << k.iKind;
    }
}

TEST(SkatingOrderDocument, NameAndNationLinesFollowTheKind)
{
    HookRecorder hooks(false);
    DisplayGuard display;
    // One nation per name slot. The fixture's own names and nations are overwritten for all slots
    // below.
    static const char *const nations[CNT_NAME_SLOTS] = {"GER", "AUT", "SUI", "FRA", "ITA"};
    struct Case {
        int iKind;
        const char *names;
        const char *nations;
    };
    // Every name slot is filled: the kind alone decides what is shown.
    const Case cases[] = {
        {CK_Single, "A1", "GER"},
        {CK_SoloDance, "A1", "GER"},
        {CK_Pairs, "A1\\line A2", "GER\\line AUT"},
        {CK_Dance, "A1\\line A2", "GER\\line AUT"},
        {CK_Precision, "A1\\line A2", "GER"},
        {CK_Show, "A1\\line A2", "GER"},
        {CK_Quartets, "A1\\line A2\\line A3\\line A4\\line A5", "GER\\line AUT\\line SUI\\line FRA\\line ITA"},
    };
    for (const Case &k : cases) {
        // A fresh competition each case, not bound to any file; WriteSkatingOrderRtf gets no file
        // name.
        _Competition comp;
        CompetitionSpec spec;
        spec.iKind = k.iKind;
        spec.cntSkater = 1;
        reporttest::fillCompetition(comp, spec, false);
        Teilnehmer *tene = comp.competitors();
        for (int s = 0; s < CNT_NAME_SLOTS; ++s) {
            rol::setField(tene[0].szName[s], "A" + std::to_string(s + 1));
            rol::setField(tene[0].szNation[s], nations[s]);
        }
        TRtfBuffer buffer;
        // Part 3 is the long programme here. The expected row is the order number, an empty cell,
        // names, nations and two empty cells.
        WriteSkatingOrderRtf(&buffer, &comp, 3, nullptr);
        const std::string expected = c('r', 22, "1") + c('r', 22, "") + c('l', 22, k.names) + c('l', 22, k.nations) +
                                     c('l', 22, "") + c('l', 22, "") + kRowEnd;
        EXPECT_NE(buffer.text().find(expected), std::string::npos) << k.iKind << "\n" << buffer.text();
    }
}

TEST(SkatingOrderDocument, PairsWithAnEmptySecondSlotAndAGap)
{
    HookRecorder hooks(false);
    DisplayGuard display;
    TempDir dir;
    _Competition comp;
    CompetitionSpec spec;
    spec.iKind = CK_Pairs;
    spec.cntSkater = 3;
    spec.pszName = "Paare";
    reporttest::fillCompetition(comp, spec, false);
    KDA *kda = &comp.data();
    Teilnehmer *tene = comp.competitors();
    // Clearing the partner's name of competitor 2 makes the row show one name and one nation. The
    // second nation, still filled, is dropped too.
    std::memset(tene[1].szName[1], 0, SZ_PERSON_NAME);
    // Skating order of part 3: position 1 is left empty, position 2 holds competitor 2, position 3
    // holds competitor 1. Competitor 3 is in no position and is not listed.
    kda->SkatingOrder[2][0] = 0;
    kda->SkatingOrder[2][1] = 2;
    kda->SkatingOrder[2][2] = 1;

    TRtfBuffer buffer;
    const std::string file = dir.file("rurada.rtf");
    WriteSkatingOrderRtf(&buffer, &comp, 3, file.c_str());
    const std::string row = rowDef("\\trqc", {3, 1, 30, 25, 8, 1});
    // The empty position prints as a row with no number and asterisks in the name, nation and next
    // cell.
    const std::string expected = kBegin + title("Paare \\bullet{} Startfolge K\xFCr") + "{\n" + row + c('r', 22, "") +
                                 c('r', 22, "") + c('l', 22, "*") + c('l', 22, "*") + c('l', 22, "*") + c('l', 22, "") +
                                 kRowEnd + row + c('r', 22, "2") + c('r', 22, "") + c('l', 22, "Skater 2") +
                                 c('l', 22, "SUI") + c('l', 22, "") + c('l', 22, "") + kRowEnd + row + c('r', 22, "3") +
                                 c('r', 22, "") + c('l', 22, "Skater 1\\line Partner 1") + c('l', 22, "AUT\\line SUI") +
                                 c('l', 22, "") + c('l', 22, "") + kRowEnd + "}\\par\\pard" + kEnd;
    EXPECT_EQ(buffer.text(), expected);
    // The file receives exactly the same bytes as the buffer.
    const std::vector<unsigned char> written = readBytes(file);
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);
}

TEST(SkatingOrderDocument, CompulsoryPartListsTheFiguresAndWhereTheyStart)
{
    HookRecorder hooks(false);
    _Competition comp;
    CompetitionSpec spec;
    spec.cntSkater = 3;
    spec.bComp = true;
    spec.bLong = false;
    spec.cntFigures = 2;
    reporttest::fillCompetition(comp, spec, false);
    KDA *kda = &comp.data();
    // Showing the association makes the last competitor row end in BY: competitor 3 is odd, and
    // part 1's order is the identity here.
    kda->Option[OPT_RTF_FLAG_2] = 1;
    kda->Option[OPT_SHOW_ASSOC] = 1;

    TRtfBuffer buffer;
    WriteSkatingOrderRtf(&buffer, &comp, 1, nullptr);
    const std::string figures = rowDef("\\trqc", {15, 5, 30});
    // Three competitors, two figures, remainder first: figure 2 starts with
    // the competitor at position 3.
    const std::string tail = c('l', 22, "BY") + c('l', 22, "") + kRowEnd + "}\\par\\pard{\n" + figures +
                             c('l', 18, "Pflichtfigur 1") + c('r', 18, "2") + c('l', 18, "Bogen-Achter Lve") + kRowEnd +
                             figures + c('l', 18, "Pflichtfigur 2") + c('r', 18, "3") + c('l', 18, "Bogen-Achter Rra") +
                             kRowEnd + "}\\par\\pard" + "\\qc{\\f3\\fs18 Start der Figuren : 1 : 3}\\par\n" +
                             "\\par\n" + kEnd;
    const std::string &rtf = buffer.text();
    ASSERT_GE(rtf.size(), tail.size());
    EXPECT_EQ(rtf.substr(rtf.size() - tail.size()), tail);
    EXPECT_NE(rtf.find(title("Damen \\bullet{} Startfolge Pflicht")), std::string::npos);
}

TEST(SkatingOrderDocument, DanceListsItsPatternDanceFromTheLastFigureSlot)
{
    HookRecorder hooks(false);
    _Competition comp;
    CompetitionSpec spec;
    spec.iKind = CK_Dance;
    // Ten couples, two compulsory dances and the short part. Because the fixture marks the dance
    // compulsory and short parts as combined, it puts 3 into the last figure slot. That slot gives
    // the third row, "Spurenbildtanz" with number 3.
    spec.cntSkater = 10;
    spec.bComp = true;
    spec.bShort = true;
    spec.cntFigures = 2;
    spec.iMethod = CM_WOK;
    reporttest::fillCompetition(comp, spec, false);
    TRtfBuffer buffer;
    WriteSkatingOrderRtf(&buffer, &comp, 1, nullptr);
    const std::string figures = rowDef("\\trqc", {15, 5, 30});
    const std::string expected = "}\\par\\pard{\n" + figures + c('l', 18, "Pflichtt\xE4nze") + c('r', 18, "2") +
                                 c('l', 18, "Swing-Foxtrott") + kRowEnd + figures + c('l', 18, "Pflichtt\xE4nze") +
                                 c('r', 18, "3") + c('l', 18, "Marsch") + kRowEnd + figures +
                                 c('l', 18, "Spurenbildtanz") + c('r', 18, "3") + c('l', 18, "Samba") + kRowEnd +
                                 "}\\par\\pard\\qc{\\f3\\fs18 Start der T\xE4nze : 1 : 4 : 7}\\par\n" + kEnd;
    const std::string &rtf = buffer.text();
    ASSERT_GE(rtf.size(), expected.size());
    EXPECT_EQ(rtf.substr(rtf.size() - expected.size()), expected);
}

TEST(JuryDocument, RefereeJudgesAndTheCalculator)
{
    HookRecorder hooks(false);
    TempDir dir;
    _Competition comp;
    // The default spec: three judges, a referee, no assistant.
    reporttest::fillCompetition(comp, CompetitionSpec{}, false);
    KDA *kda = &comp.data();
    // Judge slot index 8 prints after an empty row under the label "Calculator". The empty slots
    // between the third judge and it print nothing.
    rol::setField(kda->Judge[8].szName, "Carl Calculator");
    rol::setField(kda->Judge[8].szNation, "GER");

    TRtfBuffer buffer;
    const std::string file = dir.file("rurada.rtf");
    WriteJuryRtf(&buffer, &comp, file.c_str());
    const std::string row = rowDef("\\trqc", {20, 30, 25});
    auto line = [&](const char *a, const char *b, const char *n) {
        return row + c('l', 22, a) + c('l', 22, b) + c('l', 22, n) + kRowEnd;
    };
    const std::string expected =
        kBegin + title("Damen \\bullet{} Wertungsgericht") + "{\n" + line("Schiedsrichter", "Rita Richter", "GER") +
        line("", "", "") + line("Wertungsrichter 1", "Judge 1", "AUT") + line("Wertungsrichter 2", "Judge 2", "SUI") +
        line("Wertungsrichter 3", "Judge 3", "FRA") + line("", "", "") + line("Calculator", "Carl Calculator", "GER") +
        "}\\par\\pard" + kEnd;
    EXPECT_EQ(buffer.text(), expected);
    const std::vector<unsigned char> written = readBytes(file);
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);
}

TEST(JuryDocument, EvenPanelGivesNoDocumentAndKeepsTheFile)
{
    HookRecorder hooks(false);
    TempDir dir;
    _Competition comp;
    CompetitionSpec spec;
    spec.cntJudges = 4;
    reporttest::fillCompetition(comp, spec, false);
    const std::string file = dir.file("rurada.rtf");
    // Prefills the file so that the test can see that it is left untouched.
    rol::test::writeBytes(file, {'o', 'l', 'd'});
    TRtfBuffer buffer;
    buffer.append("previous document");
    WriteJuryRtf(&buffer, &comp, file.c_str());
    // With four judges, the buffer is emptied, even of its earlier text, and no file is written.
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(readBytes(file), (std::vector<unsigned char>{'o', 'l', 'd'}));

    // A file that cannot be written is skipped; the document is complete.
    KDA *kda = &comp.data();
    kda->cntJudges = 3;
    // The directory's own path cannot be opened as a file. The document is still built in the same
    // buffer.
    WriteJuryRtf(&buffer, &comp, dir.path().string().c_str());
    EXPECT_NE(buffer.text().find("Wertungsrichter 3"), std::string::npos);
    // The same buffer is reused without clearing. The check only needs the jury label and balanced
    // braces.
    EXPECT_TRUE(bracesBalance(buffer.text()));
}

TEST(LargeDocuments, NinetySixQuartetsWithNineJudgesComeOutWhole)
{
    HookRecorder hooks(false);
    TempDir dir;
    CompetitionSpec spec;
    spec.iKind = CK_Quartets;
    spec.cntSkater = TMaxTene;
    spec.cntJudges = MaxJudges;
    spec.bShort = true;
    spec.bAssistent = true;
    // A data file with every result calculated, here for all TMaxTene quartets and MaxJudges
    // judges.
    auto comp = reporttest::makeCompetitionFile(dir, spec);
    for (const bool bInformation : {false, true}) {
        // The buffer starts at RTF_BUFFER_SIZE. The size check below shows the document outgrows
        // it and still comes out whole.
        TRtfBuffer buffer(RTF_BUFFER_SIZE);
        if (bInformation)
            WriteResultInfoRtf(&buffer, comp.get(), RES_SHORT_LONG);
        else
            WriteResultRtf(&buffer, comp.get(), RES_SHORT_LONG);
        const std::string &rtf = buffer.text();
        EXPECT_GT(rtf.size(), RTF_BUFFER_SIZE);
        // Heading, 96 competitors, the jury's heading and its 9 rows.
        EXPECT_EQ(count(rtf, "\\row\n"), 1 + 96 + 1 + 9);
        EXPECT_NE(rtf.find("Skater 96\\line Partner 96"), std::string::npos);
        EXPECT_NE(rtf.find("Wertungsrichter 9"), std::string::npos);
        EXPECT_TRUE(bracesBalance(rtf));
        // The result document ends on the jury table; the information document ends with kEnd.
        const std::string end = bInformation ? kEnd : "}\n}\n\n";
        EXPECT_EQ(rtf.substr(rtf.size() - end.size()), end);
    }
}

TEST(DocumentTexts, BracesAndBackslashesInNamesAreEscaped)
{
    HookRecorder hooks(false);
    _Competition comp;
    reporttest::fillCompetition(comp, CompetitionSpec{}, false);
    KDA *kda = &comp.data();
    // Braces and backslashes must be escaped in the output; the apostrophe stays as it is.
    rol::setField(kda->Judge[0].szName, "O'Neil {jr} \\b");
    rol::setField(kda->szCompetition, "A{B}");
    TRtfBuffer buffer;
    WriteJuryRtf(&buffer, &comp, nullptr);
    EXPECT_NE(buffer.text().find("O'Neil \\{jr\\} \\\\b"), std::string::npos);
    // The competition name in the title is escaped the same way.
    EXPECT_NE(buffer.text().find(title("A\\{B\\} \\bullet{} Wertungsgericht")), std::string::npos);
    EXPECT_TRUE(bracesBalance(buffer.text()));
}
