// The report lists read from competitions held in memory: columns, cells,
// headers, titles, fonts, line counts, the two languages and long club names.
#include "config/roltexts.h"
#include "model/calc/rolJuryPlacement.h"
#include "model/calc/roltovorder.h"
#include "reportfixture.h"
#include "reports/rollists.h"
#include "reports/rolreportpage.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using reporttest::CompetitionSpec;
using reporttest::DisplayGuard;
using rol::test::HookRecorder;

namespace {

// The text is preset to "unchanged", so a cell the list never writes can be told apart from one it
// sets empty. c is the column, r the row and l the line within a multi-line cell.
std::string cell(const TTblDtaCntainr &table, int c, int r, int l = 0)
{
    std::string text = "unchanged";
    table.getCellData(text, c, r, l);
    return text;
}

// Same preset as cell, for the header of column c.
std::string header(const TTblDtaCntainr &table, int c)
{
    std::string text = "unchanged";
    table.getHeaderText(c, text);
    return text;
}

std::string textOf(const TTextDataContainer &container)
{
    std::string text;
    container.getText(text);
    return text;
}

class ReportLists : public ::testing::Test
{
protected:
    // comp is mutable, so these const helpers can hand out writable references to its data.
    KDA *kda() const
    {
        KDA *p = &comp.data();
        return p;
    }
    // Competitors are numbered from 1: skater(1) is the first element of competitors(), and n must
    // be at least 1.
    Teilnehmer &skater(int n) const
    {
        Teilnehmer *p = comp.competitors();
        return p[n - 1];
    }
    // Refills comp from spec, so a test can call it again to start over with another spec, as
    // FigureAndDanceTables does.
    void fill(const CompetitionSpec &spec) { reporttest::fillCompetition(comp, spec, true); }

    // A result of the long programme: competitors 2, 1, 3 ranked, 4 withdrawn.
    // The three judges disagree: judge 1 agrees with the ranking, judge 2
    // swaps the first two, judge 3 turns it round.
    void makeResult()
    {
        // Row n-1 holds competitor n's totals, one per judge. Judge 1 gives 9500 to competitor 2,
        // 9000 to competitor 1 and 8000 to competitor 3, which is the ranking's order.
        const int32_t totals[3][3] = {{9000, 9500, 8000}, {9500, 9000, 9000}, {8000, 8000, 9500}};
        for (int n = 1; n <= 3; ++n) {
            // Only the long programme's block, at index RES_LONG - 1, is filled and marked
            // complete.
            sResultBlock &block = skater(n).ResultBlock[RES_LONG - 1];
            block.bComplete = 1;
            for (int j = 0; j < 3; ++j)
                block.JudgeTotal[j] = totals[n - 1][j];
        }
        // Shows as " 123.456" in the result list and "123.456" in the points list, so grand totals
        // are held in thousandths.
        skater(2).GrandTotal[RES_LONG - 1] = 123456;
        const int order[3] = {2, 1, 3};
        // Line l holds competitor order[l] at place l + 1, so the stored result ranks 2, 1, 3.
        for (int l = 0; l < 3; ++l) {
            ErgLine &line = erg->Line[l];
            line.Skater = static_cast<int16_t>(order[l]);
            line.Place = static_cast<int16_t>(l + 1);
            // A DecidedBy of 1 shows in the criterion column as " S.M.V.  " and 99 shows as "
            // Punkte  ", as the result list test expects.
            line.DecidedBy = l == 0 ? 1 : 99;
            // The majority values 20, 10 and 0 are tenths: the first line shows "  2.0" in the
            // M.V. column.
            line.Crit[CRIT_MAJORITY] = static_cast<int16_t>(20 - 10 * l);
        }
        // Three rated lines and one removed. The removed line is stored right after the rated
        // ones, at index 3, and the list counts 3 + 1 = 4 rows.
        erg->AnzGewLf = 3;
        erg->cntRemoved = 1;
        erg->index = RES_LONG;
        erg->Line[3].Skater = 4;
        // The value is narrowed to a signed byte and widened again, so the 16-bit field holds what
        // a signed byte of RC_WITHDRAWN holds.
        erg->Line[3].DecidedBy = static_cast<int16_t>(static_cast<int8_t>(RC_WITHDRAWN));
        // The judges' placements are computed last, from the totals and the result filled above,
        // starting at competitor 1's record.
        placement.Calc(kda(), &skater(1), erg.get(), RES_LONG, 0);
    }

    mutable _Competition comp;
    // One result shared by each test. makeResult fills it, and tests may change its lines
    // afterwards.
    std::unique_ptr<Erg> erg{new Erg()};
    cJudgesPlacement placement;
    DisplayGuard display;
    HookRecorder hooks{false};
};

} // namespace

TEST_F(ReportLists, ResultListShowsRatedThenRemovedCompetitors)
{
    fill(CompetitionSpec{});
    // Set so that the Verband column is shown.
    kda()->Option[OPT_SHOW_ASSOC] = 1;
    makeResult();
    TTDCResultList list(&comp, RES_LONG);
    list.setResult(erg.get());
    list.setPlacement(&placement);

    ASSERT_EQ(list.getRowCount(), 4);
    // Seven fixed columns plus one per judge of the three-judge panel.
    ASSERT_EQ(list.getColumnCount(), 7 + 3);
    const int widths[] = {3, 28, 21, 8, 10, 6, 8, 3, 3, 3};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(list.getColumnWidth(c), widths[c]) << c;
    const char *const headers[] = {"", "Name", "Nation", "Verband", "Punkte", "M.V.", "Krit", "1", "2", "3"};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(header(list, c), headers[c]) << c;

    // Row 0 is competitor 2: place 1, grand total 123456 as " 123.456", majority 20 as "  2.0",
    // then the three judges' places.
    const char *const first[] = {"1", "Skater 2", "SUI", "NRW", " 123.456", "  2.0", " S.M.V.  ", "1", "2", "2"};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(cell(list, c, 0), first[c]) << c;
    // The second line's DecidedBy of 99 shows here as " Punkte  ".
    EXPECT_EQ(cell(list, 6, 1), " Punkte  ");
    EXPECT_EQ(cell(list, 7, 1), "2");
    EXPECT_EQ(cell(list, 8, 1), "1");
    EXPECT_EQ(cell(list, 9, 1), "3");

    // The withdrawn competitor: "*" as place, its name and why it is out of
    // the result, as the stored line says; nothing else.
    const char *const removed[] = {"*",
                                   "Skater 4",
                                   "ITA",
                                   "NRW",
                                   "",
                                   "",
                                   "zur\xFC"
                                   "ckgenommen",
                                   "",
                                   "",
                                   ""};
    // The removed line follows the rated ones, as row 3 of the four.
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(cell(list, c, 3), removed[c]) << c;

    EXPECT_EQ(list.getLineCount(1, 0), 1);
    EXPECT_EQ(list.getHeaderFontSize(), 90);
    EXPECT_EQ(list.getBodyFontSize(), 100);
    EXPECT_EQ(list.getTableAlignment(), RA_CENTRE);
    // Row 4 is past the last row. The list's assertion fails there, and the test support throws
    // AssertionFailed.
    EXPECT_THROW(cell(list, 0, 4), rol::test::AssertionFailed);
}

TEST_F(ReportLists, ResultListTracesEveryCell)
{
    // A recorder built with true collects traced text. setResult reports its counts (3 rated, 1
    // removed, 4 rows), and each getCellData call reports its coordinates.
    HookRecorder traced(true);
    fill(CompetitionSpec{});
    makeResult();
    TTDCResultList list(&comp, RES_LONG);
    list.setResult(erg.get());
    cell(list, 2, 1, 0);
    EXPECT_EQ(traced.debugText(), "TTDCResultList::setResult: iAnzGewLf=3  iAnzZurLf=1  anzLf=4\n"
                                  "TTDCResultList::getCellData: Col: 2  Row: 1  Line: 0\n");
}

// Places come from the stored result, not from a row's position: tied
// competitors share their place and the next place is skipped.
TEST_F(ReportLists, ResultListShowsTheStoredPlacesOfTies)
{
    fill(CompetitionSpec{});
    makeResult();
    // Only Place changes after makeResult. The rows keep line order and the place column copies
    // Place, so the second row shows 1 and the third shows 3.
    erg->Line[0].Place = 1;
    erg->Line[1].Place = 1;
    erg->Line[2].Place = 3;
    TTDCResultList list(&comp, RES_LONG);
    list.setResult(erg.get());
    EXPECT_EQ(cell(list, 0, 0), "1");
    EXPECT_EQ(cell(list, 0, 1), "1");
    EXPECT_EQ(cell(list, 0, 2), "3");
}

TEST_F(ReportLists, ResultListOfPairsAndOfASingleFigure)
{
    CompetitionSpec spec;
    spec.iKind = CK_Pairs;
    spec.bComp = true;
    spec.cntFigures = 2;
    fill(spec);
    makeResult();
    skater(2).Line[1].Sum = 123; // figure 2: 12.3 points, shown in thousandths
    // Row 0 is competitor 2 from makeResult. With result 8, its points cell reads figure 2's
    // Line[1].Sum.
    TTDCResultList list(&comp, 8);
    list.setResult(erg.get());
    // A pair takes two lines in the name and nation columns, the second for the partner; the place
    // column keeps one line.
    EXPECT_EQ(list.getLineCount(1, 0), 2);
    EXPECT_EQ(list.getLineCount(2, 0), 2);
    EXPECT_EQ(list.getLineCount(0, 0), 1);
    EXPECT_EQ(cell(list, 1, 0, 1), "Partner 2");
    EXPECT_EQ(cell(list, 2, 0, 1), "FRA");
    EXPECT_EQ(cell(list, 4, 0), "  12.300");
    // Without the placement object the judge columns stay empty.
    EXPECT_EQ(cell(list, 7, 0), "");
}

TEST(ReportListColumns, OneJudgeColumnPerJudgeOfAnOddPanel)
{
    // Even panels lose a column. JudgeColumns gives j for odd j and j - 1 for even j, so four
    // judges give three columns and zero judges give 0.
    const int expected[] = {0, 1, 1, 3, 3, 5, 5, 7, 7, 9};
    for (int j = 0; j <= 9; ++j)
        EXPECT_EQ(TTDCResultList::JudgeColumns(j), expected[j]) << j;
}

TEST_F(ReportLists, InternationalCompetitionUsesTheSecondLanguage)
{
    CompetitionSpec spec;
    spec.iMethod = CM_CIPA;
    spec.bShort = true;
    fill(spec);
    kda()->Option[OPT_SHOW_ASSOC] = 1;
    makeResult();
    TTDCResultList list(&comp, RES_LONG);
    list.setResult(erg.get());
    // Even with the option set, CIPA shrinks the Verband column to width 1 and leaves it empty.
    EXPECT_EQ(list.getColumnWidth(3), 1);
    EXPECT_EQ(header(list, 3), "");
    EXPECT_EQ(cell(list, 3, 0), "");
    EXPECT_EQ(header(list, 1), "Name"); // not in the second table: the first language's

    EXPECT_EQ(textOf(TXDCResList(&comp, RES_SHORT)), "Damen \xB7 R\xE9sultats Programme court / Ergebnis Kurzk\xFCr");
    // Built without a placement object; its header names the jury in both languages.
    TTDCJuryExtList jury(&comp, RES_LONG, false, nullptr);
    EXPECT_EQ(header(jury, 0), "Jury / Wertungsgericht");
    TTDCOrderList order(&comp, 2);
    // The order list also drops its Verband column under CIPA.
    EXPECT_EQ(header(order, 3), "");
    EXPECT_EQ(cell(order, 3, 0), "");
}

TEST_F(ReportLists, LongClubNamesComeFromTheRegistryInTheListsLanguage)
{
    fill(CompetitionSpec{});
    // Two registry entries for GER that differ in their later fields. The long name follows the
    // list's language: the first entry's under WOK99, the second entry's under CIPA.
    Abbreviations.AddEntry(u"GER", u"Deutschland", u"", u"GER", u"CLUB");
    Abbreviations.AddEntry(u"GER", u"Germany", u"", u"000", u"CLUB");
    Abbreviations.Sort();
    // Competitor 1 is from Austria, which the registry does not know.
    const int iGerman = 5;
    // A fifth competitor is added by hand and placed fifth in part index 2, which the order list
    // for part 3 reads as row 4.
    kda()->cntSkater = 5;
    rol::setField(skater(iGerman).szName[0], "Skater 5");
    rol::setField(skater(iGerman).szNation[0], "GER");
    kda()->SkatingOrder[2][4] = 5;

    struct Case {
        bool bLong;
        int iMethod;
        const char *german;
        const char *austrian;
    };
    const Case cases[] = {
        {false, CM_WOK99, "GER", "AUT"}, {true, CM_WOK99, "Deutschland", "AUT"}, {true, CM_CIPA, "Germany", "AUT"}};
    for (const Case &c : cases) {
        SetDisplayOption(DO_LONG_CLUB_NAMES, c.bLong);
        kda()->CalcMethod = static_cast<uint8_t>(c.iMethod);
        TTDCCompList list(&comp);
        EXPECT_EQ(cell(list, 2, iGerman - 1), c.german);
        EXPECT_EQ(cell(list, 2, 0), c.austrian);
        // The points list shows codes whatever the setting.
        TTDCPointsList points(&comp, RES_LONG);
        EXPECT_EQ(cell(points, 2, iGerman - 1), "GER");
        // The result list and the name line of the mark list follow it.
        erg->AnzGewLf = 1;
        erg->Line[0].Skater = iGerman;
        TTDCResultList result(&comp, RES_LONG);
        result.setResult(erg.get());
        EXPECT_EQ(cell(result, 2, 0), c.german);
        TTDCMarkListSkater marks(&comp);
        marks.setSkater(iGerman);
        EXPECT_EQ(cell(marks, 2, 0), c.german);
    }
    // The setting is read when a list is built.
    SetDisplayOption(DO_LONG_CLUB_NAMES, true);
    kda()->CalcMethod = CM_WOK99;
    // The list is built with the option on and read after it is turned off, yet it still shows the
    // long name.
    TTDCOrderList order(&comp, 3);
    SetDisplayOption(DO_LONG_CLUB_NAMES, false);
    EXPECT_EQ(cell(order, 2, 4), "Deutschland");
}

TEST_F(ReportLists, TitlesByKindAndResult)
{
    struct Case {
        int iKind;
        int iMethod;
        int iReport; // eReportKind
        int iArg;
        const char *expected;
    };
    const Case cases[] = {
        {CK_Single, CM_WOK99, RK_ORDER, 2, "Damen \xB7 Startfolge Kurzk\xFCr"},
        {CK_Dance, CM_WOK99, RK_ORDER, 1, "Damen \xB7 Startfolge Pflichtt\xE4nze"},
        {CK_Single, CM_WOK99, RK_COMPETITORS, 0, "Damen \xB7 Teilnehmerliste"},
        {CK_Single, CM_WOK99, RK_RESULT, 5, "Damen \xB7 Ergebnis K\xFCrlaufen"},
        {CK_Single, CM_WOK99, RK_RESULT, 7, "Damen \xB7 Ergebnis Pflicht"},
        {CK_SoloDance, CM_WOK99, RK_RESULT, 2, "Damen \xB7 Ergebnis Freier Spurenbildtanz"},
        {CK_Single, CM_WOK99, RK_PLACEMARKS, 8, "Damen \xB7 Platzziffern Pflicht Figur 2"},
        {CK_SoloDance, CM_WOK99, RK_PLACEMARKS, 10, "Damen \xB7 Platzziffern Pflichttanz 4"},
        {CK_Pairs, CM_WOK99, RK_PLACEMARKS, 6, "Damen \xB7 Platzziffern Kombination"},
        {CK_Single, CM_WOK99, RK_JURY, 0, "Damen \xB7 Wertungsgericht"},
        {CK_Single, CM_CIPA, RK_JURY, 0, "Damen \xB7 Jury / Wertungsgericht"},
        {CK_Single, CM_WOK99, RK_POINTS, 5, "Damen \xB7 Punktetabelle K\xFCrlaufen"},
        {CK_Dance, CM_WOK99, RK_TOV, 6, "Damen \xB7 Majorit\xE4tstabelle Kombination"},
        {CK_Single, CM_WOK99, RK_CEREMONY, 3, "Damen \xB7 AWARDS CEREMONY Long Programme"},
        {CK_SoloDance, CM_WOK99, RK_CEREMONY, 2, "Damen \xB7 AWARDS CEREMONY Original Set Pattern Dance"},
        {CK_Dance, CM_WOK99, RK_CEREMONY, 9, "Damen \xB7 AWARDS CEREMONY Compulsory Dance"},
        {CK_Single, CM_WOK99, RK_MARKLIST, 0, "List of Marks"},
    };
    // All cases reuse the same in-memory competition and change only kind, method and name; fill
    // is never called.
    for (const Case &c : cases) {
        kda()->Wettbewerb = static_cast<uint8_t>(c.iKind);
        kda()->CalcMethod = static_cast<uint8_t>(c.iMethod);
        rol::setField(kda()->szCompetition, "Damen");
        std::unique_ptr<TTextDataContainer> title;
        switch (c.iReport) {
        case RK_ORDER:
            title = std::make_unique<TXDCOrderList>(&comp, c.iArg);
            break;
        case RK_COMPETITORS:
            title = std::make_unique<TTXDCCompList>(&comp);
            break;
        case RK_RESULT:
            title = std::make_unique<TXDCResList>(&comp, c.iArg);
            break;
        case RK_PLACEMARKS:
            title = std::make_unique<TXDCPlacemList>(&comp, c.iArg);
            break;
        case RK_JURY:
            title = std::make_unique<TXDCJuryList>(&comp);
            break;
        case RK_POINTS:
            title = std::make_unique<TXDCPointsList>(&comp, c.iArg);
            break;
        case RK_TOV:
            title = std::make_unique<TXDCTovList>(&comp, c.iArg);
            break;
        case RK_CEREMONY:
            title = std::make_unique<TXDCCeremonyList>(&comp, c.iArg);
            break;
        default:
            title = std::make_unique<TXDCMarkList>();
            break;
        }
        // Each case expects the title centred at size 144, whatever the report.
        EXPECT_EQ(textOf(*title), c.expected) << c.expected;
        EXPECT_EQ(title->getAlignment(), RA_CENTRE);
        EXPECT_EQ(title->getFontSize(), 144);
    }
}

TEST_F(ReportLists, PageHeadlines)
{
    fill(CompetitionSpec{});
    EXPECT_EQ(textOf(TTXDCHeadlineChamp(&comp)), "Deutsche Meisterschaft");
    EXPECT_EQ(textOf(TTXDCHeadlineVenue(&comp)), "Freiburg");
    EXPECT_EQ(textOf(TTXDCHeadlineDate(&comp)), "12.-14. Mai");
    // A championship name that fills its whole field has no terminator.
    std::memset(kda()->szChampionship, 'C', sizeof kda()->szChampionship);
    EXPECT_EQ(textOf(TTXDCHeadlineChamp(&comp)), std::string(80, 'C'));
}

TEST_F(ReportLists, StartFootnotesFollowTheRotationOfTheRuleSet)
{
    struct Case {
        int iKind;
        int iMethod;
        int cntFigures;
        bool bShort;
        const char *expected;
    };
    // Ten competitors: four figures in groups of 3, 3, 2, 2 (remainder first)
    // or 2, 2, 3, 3 (remainder last); a dance with two compulsory dances and
    // its pattern dance counted with them: three items.
    const Case cases[] = {
        {CK_Single, CM_WOK99, 4, false, "Start der Figuren : 1 : 4 : 7 : 9"},
        {CK_Single, CM_WOK, 4, false, "Start der Figuren : 1 : 3 : 5 : 8"},
        {CK_Dance, CM_CIPA, 2, true, "Start der T\xE4nze : 1 : 5 : 8"},
        {CK_SoloDance, CM_WOK, 1, false, "Start der T\xE4nze : 1"},
    };
    // Worked through: 10 competitors over 4 figures with the remainder first gives groups 3, 3, 2,
    // 2, starting at 1, 4, 7, 9. With the remainder last, groups 2, 2, 3, 3 start at 1, 3, 5, 8.
    // Three dance items give 4, 3, 3, starting at 1, 5, 8.
    for (const Case &c : cases) {
        CompetitionSpec spec;
        spec.iKind = c.iKind;
        spec.iMethod = c.iMethod;
        spec.cntSkater = 10;
        spec.bComp = true;
        spec.bShort = c.bShort;
        spec.cntFigures = c.cntFigures;
        fill(spec);
        // Singles get the figure footnote at size 80; the other kinds get the dance footnote.
        if (c.iKind == CK_Single) {
            TXDCFigsStartList note(&comp);
            EXPECT_EQ(textOf(note), c.expected);
            EXPECT_EQ(note.getFontSize(), 80);
        } else {
            EXPECT_EQ(textOf(TXDCDanceStartList(&comp)), c.expected);
        }
    }
}

TEST_F(ReportLists, FigureAndDanceTables)
{
    CompetitionSpec spec;
    spec.bComp = true;
    spec.cntFigures = 2;
    fill(spec);
    // One row per figure, giving its name, its number and its description by foot.
    TTDCFigsList figs(&comp);
    ASSERT_EQ(figs.getRowCount(), 2);
    EXPECT_EQ(cell(figs, 0, 1), "Pflichtfigur 2");
    EXPECT_EQ(cell(figs, 1, 0), "2");
    EXPECT_EQ(cell(figs, 2, 0), "Bogen-Achter Lve"); // figure 2, left foot
    EXPECT_EQ(cell(figs, 2, 1), "Bogen-Achter Rra"); // figure 3, right foot
    EXPECT_FALSE(figs.isHeaderShown());

    for (const int iKind : {CK_Dance, CK_SoloDance}) {
        spec.iKind = iKind;
        spec.bShort = true;
        // fill resets the competition for each kind before the combined flag and the fourth slot
        // are set.
        fill(spec);
        kda()->bCompShortCombined = 1; // Solo Dance too, when a file says so
        kda()->FigureNo[CNT_MARKS_COMP - 1] = 3;
        TTDCDanceList dances(&comp);
        // Three rows: the compulsory dances, plus the pattern dance counted with them under
        // bCompShortCombined.
        ASSERT_EQ(dances.getRowCount(), 3);
        EXPECT_EQ(cell(dances, 0, 0), "Pflichtt\xE4nze");
        EXPECT_EQ(cell(dances, 2, 1), "Marsch"); // dance 3
        // The pattern dance is kept in the fourth figure slot.
        EXPECT_EQ(cell(dances, 0, 2), iKind == CK_SoloDance ? "OD" : "Spurenbildtanz");
        EXPECT_EQ(cell(dances, 1, 2), "3");
        EXPECT_EQ(cell(dances, 2, 2), "Samba");
    }
}

TEST_F(ReportLists, OrderListShowsTheOccupiedPositions)
{
    CompetitionSpec spec;
    spec.iKind = CK_Pairs;
    spec.cntSkater = 4;
    fill(spec);
    // Clearing an entry empties that position. The list keeps only occupied positions, so four
    // competitors give three rows.
    kda()->SkatingOrder[2][1] = 0; // position 2 is empty
    TTDCOrderList list(&comp, 3);
    ASSERT_EQ(list.getRowCount(), 3);
    // The second row shows position 3, not 2: positions keep their stored numbers and the gap
    // stays.
    EXPECT_EQ(cell(list, 0, 1), "3");
    EXPECT_EQ(cell(list, 1, 1, 0), "Skater " + std::to_string(kda()->SkatingOrder[2][2]));
    EXPECT_EQ(cell(list, 1, 1, 1), "Partner " + std::to_string(kda()->SkatingOrder[2][2]));
    EXPECT_EQ(list.getLineCount(1, 0), 2);
    EXPECT_EQ(list.getLineCount(0, 0), 1);
    const char *const headers[] = {"", "Name", "Nation", "Verband"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(header(list, c), headers[c]);
    EXPECT_EQ(list.getBodyFontSize(), 120);
}

// A competitor called back before a part is left out of that part's start
// list, the others keep their positions; a part she has skated lists her.
TEST_F(ReportLists, OrderListLeavesOutWhoIsCalledBackBeforeThePart)
{
    CompetitionSpec spec;
    spec.cntSkater = 4;
    spec.bShort = true;
    fill(spec);
    // SkatingOrder[2] is the long programme's order, which the list of part 3 reads.
    const int iSkater = kda()->SkatingOrder[2][1]; // second to skate the long programme
    skater(iSkater).bCalledBack = 1;
    skater(iSkater).Line[LINE_LONG_A].bEntered = 0;
    skater(iSkater).Line[LINE_LONG_B].bEntered = 0;
    // bCalledBack is set and both long lines are cleared. Row 1 then shows position 3, because the
    // gap is kept.
    TTDCOrderList longOrder(&comp, 3);
    ASSERT_EQ(longOrder.getRowCount(), 3);
    EXPECT_EQ(cell(longOrder, 0, 0), "1");
    EXPECT_EQ(cell(longOrder, 0, 1), "3");
    EXPECT_EQ(cell(longOrder, 1, 1), "Skater " + std::to_string(kda()->SkatingOrder[2][2]));
    // The short programme has her marks: she stays on its list.
    EXPECT_EQ(TTDCOrderList(&comp, 2).getRowCount(), 4);
    // Clearing only bCalledBack brings her back even though her long lines are still not entered,
    // so the called-back flag decides.
    skater(iSkater).bCalledBack = 0;
    EXPECT_EQ(TTDCOrderList(&comp, 3).getRowCount(), 4);
}

// A quartet's members each take a line of the name and nation columns; a
// quartet whose last members are not named takes the lines it uses.
TEST_F(ReportLists, QuartetMembersHaveLinesOfTheirOwn)
{
    CompetitionSpec spec;
    spec.iKind = CK_Quartets;
    spec.cntSkater = 3;
    spec.bShort = true;
    fill(spec);
    rol::setField(skater(1).szName[4], "Fifth Member");
    rol::setField(skater(1).szNation[4], "NED");
    rol::setField(skater(2).szName[2], "Third Member");
    TTDCCompList list(&comp);
    // Competitor 1 has a fifth member, so both columns take five lines, with an empty fourth line
    // between. Competitor 2 takes three lines. Competitor 3, whose extra members are unnamed,
    // keeps two.
    EXPECT_EQ(list.getLineCount(1, 0), 5);
    EXPECT_EQ(list.getLineCount(2, 0), 5);
    EXPECT_EQ(list.getLineCount(0, 0), 1);
    EXPECT_EQ(cell(list, 1, 0, 4), "Fifth Member");
    EXPECT_EQ(cell(list, 2, 0, 4), "NED");
    EXPECT_EQ(cell(list, 1, 0, 3), "");
    EXPECT_EQ(list.getLineCount(1, 1), 3);
    EXPECT_EQ(cell(list, 1, 1, 2), "Third Member");
    EXPECT_EQ(list.getLineCount(1, 2), 2);
}

TEST_F(ReportLists, CompetitorListFontShrinksWithTheField)
{
    // Pairs on each side of every step: 44 competitors or fewer give 120, 45 to 48 give 110, 49 to
    // 52 give 100, 53 to 60 give 90, and 61 gives 80.
    const int sizes[][2] = {{44, 120}, {45, 110}, {48, 110}, {49, 100}, {52, 100}, {53, 90}, {60, 90}, {61, 80}};
    for (const auto &s : sizes)
        EXPECT_EQ(TTDCCompList::BodyFontSize(s[0]), s[1]) << s[0];
    CompetitionSpec spec;
    spec.cntSkater = 61;
    fill(spec);
    TTDCCompList list(&comp);
    EXPECT_EQ(list.getRowCount(), 61);
    EXPECT_EQ(list.getBodyFontSize(), 80);
    // Only the body shrinks; the header stays at 120.
    EXPECT_EQ(list.getHeaderFontSize(), 120);
}

TEST_F(ReportLists, CompetitorListWithSkatingOrders)
{
    struct Case {
        int iKind;
        const char *parts[3];
    };
    const Case cases[] = {
        {CK_Single, {"CF", "SP", "LP"}}, {CK_Dance, {"CD", "OD", "FD"}}, {CK_SoloDance, {"CD", "OSP", "FD"}}};
    for (const Case &c : cases) {
        CompetitionSpec spec;
        spec.iKind = c.iKind;
        spec.bComp = true;
        spec.cntFigures = 1;
        spec.bShort = true;
        spec.bLong = false;
        fill(spec);
        kda()->Option[OPT_SHOW_ASSOC] = 1;
        SetDisplayOption(DO_SKATING_ORDER_ON_COMPETITOR_REP, false);
        TTDCCompList plain(&comp);
        // With the option off, the column count is still 7, but the order columns are empty.
        EXPECT_EQ(plain.getColumnCount(), 7);
        EXPECT_EQ(header(plain, 4), "");
        EXPECT_EQ(cell(plain, 4, 0), "");

        SetDisplayOption(DO_SKATING_ORDER_ON_COMPETITOR_REP, true);
        // With the option on, columns 4 to 6 are headed by part abbreviations that depend on the
        // kind.
        TTDCCompList list(&comp);
        EXPECT_EQ(header(list, 3), "Verband");
        EXPECT_EQ(cell(list, 3, 1), "NRW");
        EXPECT_EQ(header(list, 4), c.parts[0]);
        EXPECT_EQ(header(list, 5), c.parts[1]);
        EXPECT_EQ(header(list, 6), ""); // the long part is not active
        // Competitor 1 skates first in part 1 and second in part 2 (order shifted by 3).
        EXPECT_EQ(cell(list, 4, 0), "1");
        EXPECT_EQ(cell(list, 5, 0), "2");
        EXPECT_EQ(cell(list, 6, 0), "");
    }
}

TEST_F(ReportLists, JuryListStartsItsJudgesAfterTheReferees)
{
    CompetitionSpec spec;
    spec.bReferee = false;
    fill(spec);
    TTDCJuryList bare(&comp);
    // Three judges plus two more rows. Without a referee, the first row's first cell is empty and
    // the judges start at row 2.
    ASSERT_EQ(bare.getRowCount(), 3 + 2);
    EXPECT_EQ(cell(bare, 0, 0), "");
    EXPECT_EQ(cell(bare, 0, 2), "Wertungsrichter 1");
    EXPECT_EQ(cell(bare, 1, 4), "Judge 3");
    EXPECT_TRUE(bare.isHeaderShown());
    EXPECT_EQ(header(bare, 1), "");

    spec.bAssistent = true;
    fill(spec);
    // An assistant adds a row and moves the judges down one row, to row 3.
    TTDCJuryList named(&comp);
    ASSERT_EQ(named.getRowCount(), 3 + 3);
    EXPECT_EQ(cell(named, 0, 0), "");
    EXPECT_EQ(cell(named, 0, 1), "Assistent");
    EXPECT_EQ(cell(named, 1, 1), "Armin Assmann");
    EXPECT_EQ(cell(named, 2, 1), "AUT");
    EXPECT_EQ(cell(named, 0, 2), "");
    EXPECT_EQ(cell(named, 0, 3), "Wertungsrichter 1");
}

TEST_F(ReportLists, JuryUnderTheResultWithJudgeStatistics)
{
    CompetitionSpec spec;
    spec.bAssistent = true;
    fill(spec);
    makeResult();
    TTDCJuryExtList plain(&comp, RES_LONG, false, &placement);
    // Without statistics the list keeps 7 columns. With them it has 13, with six statistic columns
    // starting at column 7.
    EXPECT_EQ(plain.getColumnCount(), 7);
    TTDCJuryExtList list(&comp, RES_LONG, true, &placement);
    ASSERT_EQ(list.getRowCount(), 5);
    ASSERT_EQ(list.getColumnCount(), 13);
    const char *const column0[] = {"Schiedsrichter", "Rita Richter", "", "Assistent", "Armin Assmann"};
    // Column 0 lists the referee label, the referee's name, an empty row, the assistant label and
    // the assistant's name.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(cell(list, 0, r), column0[r]) << r;
    EXPECT_EQ(cell(list, 1, 1), "GER");
    EXPECT_EQ(cell(list, 1, 4), "AUT");
    EXPECT_EQ(cell(list, 3, 2), "Wertungsrichter 3");
    EXPECT_EQ(cell(list, 3, 3), "");
    EXPECT_EQ(cell(list, 5, 1), "Judge 2");
    const char *const headers[] = {"Wertungsgericht", "", "", "", "", "", "", "3", "10", "MS", "AC", "avg", "CM"};
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(header(list, c), headers[c]) << c;
    // Judge 1 matches the ranking; judge 2 swaps the first two; judge 3 places
    // 3, 1, 2 as 1, 2, 3 (deviations 1, 1, 2).
    const char *const stats[3][6] = {
        {"3", "3", "0", "100 %", "0.0", "0"}, {"3", "3", "2", "66 %", "1.0", "2"}, {"3", "3", "3", "33 %", "1.3", "4"}};
    for (int j = 0; j < 3; ++j) {
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ(cell(list, 7 + s, j), stats[j][s]) << "judge " << j + 1 << " column " << s;
    }
    // Only judge rows carry statistics, so row 3 has none.
    EXPECT_EQ(cell(list, 7, 3), "");
}

TEST_F(ReportLists, PointsListShowsEveryJudgesTotal)
{
    fill(CompetitionSpec{});
    makeResult();
    TTDCPointsList list(&comp, RES_LONG);
    ASSERT_EQ(list.getColumnCount(), 3 + 3 + 1);
    // The judge columns are headed by the judges' nations, as set by fill.
    const char *const headers[] = {"", "Name", "Nation", "AUT", "SUI", "FRA", "Punkte"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(header(list, c), headers[c]) << c;
    // Rows follow competitor numbers, not the ranking. Row 1 is competitor 2, whose judge 1 total
    // of 9500 shows as " 9.500" and whose grand total of 123456 shows as "123.456".
    EXPECT_EQ(cell(list, 0, 1), "2");
    EXPECT_EQ(cell(list, 3, 1), " 9.500");
    EXPECT_EQ(cell(list, 6, 1), "123.456");
    EXPECT_EQ(list.getColumnWidth(3), 4);
    EXPECT_EQ(list.getColumnAlignment(6), RA_RIGHT);
}

TEST_F(ReportLists, TableOfVictoriesInSkatingOrder)
{
    CompetitionSpec spec;
    spec.cntSkater = 3;
    fill(spec);
    makeResult();
    // Value-initialized, so every pairing not set below is zero.
    std::unique_ptr<TovRow[]> tov(new TovRow[TMaxTene]());
    // The row index is the competitor minus one, so tov[1][0] is competitor 2 against competitor
    // 1: 20 tenths, shown as " 2.0".
    tov[1][0] = 20; // competitor 2 against 1
    tov[0][1] = 10;
    TOVSortingOrder order;
    order.EntryCount = 3;
    order.Entries[0] = 2;
    order.Entries[1] = 1;
    // A number past cntSkater.
    order.Entries[2] = 5; // not a competitor of this competition
    TTDCTovList list(&comp, RES_LONG, &order, tov.get(), erg.get());
    ASSERT_EQ(list.getRowCount(), 3);
    ASSERT_EQ(list.getColumnCount(), 3 + 3 + 1);
    const char *const headers[] = {"", "Name", "Nation", "2", "1", "5", "M.V."};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(header(list, c), headers[c]) << c;
    // Rows and columns follow the sorting order 2, 1, 5. A competitor against itself shows "-",
    // and entry 5 shows "*". M.V. comes from erg's majority values: 20 for competitor 2 and 10 for
    // competitor 1.
    EXPECT_EQ(cell(list, 0, 0), "2");
    EXPECT_EQ(cell(list, 3, 0), "-");
    // Tenths with their decimal point, as the M.V. column.
    EXPECT_EQ(cell(list, 4, 0), " 2.0");
    EXPECT_EQ(cell(list, 3, 1), " 1.0");
    EXPECT_EQ(cell(list, 5, 0), "*");
    EXPECT_EQ(cell(list, 6, 0), "  2.0");
    EXPECT_EQ(cell(list, 6, 1), "  1.0");
    EXPECT_EQ(list.getTableAlignment(), RA_LEFT);
    EXPECT_EQ(list.getHeaderFontSize(), 90);
    EXPECT_EQ(list.getBodyFontSize(), 100);
}

TEST_F(ReportLists, MarkTablesOfOneCompetitor)
{
    CompetitionSpec spec;
    spec.iKind = CK_Dance;
    spec.cntJudges = 5;
    spec.bComp = true;
    spec.cntFigures = 1;
    spec.bShort = true;
    spec.bLong = false;
    fill(spec);
    // Competitor 2 gets short line A's sum 275, judge 5's total 5400 and the grand total 27300.
    // They show as "27.5", " 5.4" and "27.3".
    Teilnehmer &t = skater(2);
    t.Line[LINE_SHORT_A].Sum = 275;
    t.ResultBlock[0].bComplete = 1;
    t.ResultBlock[0].JudgeTotal[4] = 5400;
    t.GrandTotal[0] = 27300;

    TTDCMarkListFigures figures(&comp);
    figures.setSkater(2);
    ASSERT_EQ(figures.getRowCount(), 5);
    // Column 0 names the rows and the judges start at column 2. Judge 5 is therefore column 6, and
    // column 7, a sixth judge, stays empty with five judges. Column 11 holds the totals.
    EXPECT_EQ(cell(figures, 0, 0), "Dance 1");
    EXPECT_EQ(cell(figures, 0, 4), "Sum");
    EXPECT_EQ(cell(figures, 1, 0), "+");
    EXPECT_EQ(cell(figures, 1, 1), "-");
    EXPECT_EQ(cell(figures, 1, 4), "+");
    EXPECT_EQ(cell(figures, 2, 0), FormatFixed(reporttest::demoMark(2, 1, 0), 4, 1));
    EXPECT_EQ(cell(figures, 6, 4), " 5.4");
    EXPECT_EQ(cell(figures, 7, 0), ""); // judge 6 of 5
    EXPECT_EQ(cell(figures, 11, 4), "27.3");
    EXPECT_FALSE(figures.getRowGap());
    EXPECT_DOUBLE_EQ(figures.getSpaceFactor(), 0.15);

    TTDCMarkListShort shortPart(&comp);
    shortPart.setSkater(2);
    EXPECT_EQ(cell(shortPart, 0, 0), "OD A");
    EXPECT_EQ(cell(shortPart, 11, 0), "27.5");
    TTDCMarkListLong longPart(&comp);
    longPart.setSkater(2);
    EXPECT_EQ(cell(longPart, 0, 1), "Free D. B");
    EXPECT_EQ(cell(longPart, 1, 1), "-");
    EXPECT_DOUBLE_EQ(longPart.getSpaceFactor(), 0.667);

    TTDCMarkListSkater name(&comp);
    // Reading a cell before setSkater fails the list's assertion.
    EXPECT_THROW(cell(name, 0, 0), rol::test::AssertionFailed); // no competitor given
    name.setSkater(2);
    EXPECT_EQ(cell(name, 0, 0), "2"); // the competitor's number
    EXPECT_EQ(cell(name, 0, 0, 1), "");
    EXPECT_EQ(cell(name, 1, 0, 1), "Partner 2");
    EXPECT_EQ(name.getBodyFontSize(), 144);
    EXPECT_DOUBLE_EQ(name.getSpaceFactor(), 0.25);
}

TEST_F(ReportLists, MarkListPagination)
{
    struct Case {
        int iKind;
        bool C, S, L;
        int cntSkater;
        int lines;
        int perPage;
        int pages;
    };
    const Case cases[] = {
        {CK_Single, true, true, true, 20, 17, 2, 10}, {CK_Pairs, false, true, true, 9, 12, 4, 3},
        {CK_Single, false, false, true, 6, 7, 6, 1},  {CK_Quartets, true, true, true, 96, 21, 2, 48},
        {CK_Single, false, false, true, 0, 7, 6, 0},
    };
    // Pagination needs only the KDA; bPartActive 1 to 3 are figures, short and long. Pairs with 9
    // competitors at 4 a page need 3 pages. Quartets with 96 competitors at 2 a page need 48. No
    // competitors give no pages.
    for (const Case &c : cases) {
        KDA k{};
        k.Wettbewerb = static_cast<uint8_t>(c.iKind);
        k.bPartActive[1] = c.C;
        k.bPartActive[2] = c.S;
        k.bPartActive[3] = c.L;
        k.cntSkater = static_cast<int16_t>(c.cntSkater);
        EXPECT_EQ(MarkListLinesPerCompetitor(k), c.lines);
        EXPECT_EQ(MarkListCompetitorsPerPage(k), c.perPage);
        EXPECT_EQ(MarkListPageCount(k), c.pages);
    }
}

TEST_F(ReportLists, CeremonyListGivesTheMedalsToTheFirstThreeLines)
{
    CompetitionSpec spec;
    spec.iKind = CK_Pairs;
    fill(spec);
    makeResult();
    TTDCCeremonyList list(&comp, RES_LONG);
    list.setResult(erg.get());
    ASSERT_EQ(list.getRowCount(), 3);
    EXPECT_EQ(list.getLineCount(1, 2), 10);
    EXPECT_EQ(cell(list, 0, 0, 0), "Winner of the Gold Medal and World Champion");
    EXPECT_EQ(cell(list, 0, 0, 1), "Ganador de la medalla de Oro y Campe\xF3n del Mundo");
    EXPECT_EQ(cell(list, 0, 2, 0), "Third Place and Winner of the Bronze Medal");
    EXPECT_EQ(cell(list, 0, 0, 3), "Skater 2");
    EXPECT_EQ(cell(list, 0, 0, 4), "Partner 2");
    EXPECT_EQ(cell(list, 1, 0, 4), "FRA");
    EXPECT_EQ(cell(list, 0, 0, 6), "presentado por");
    EXPECT_EQ(cell(list, 0, 0, 7), "presented by _________________________________________________");
    EXPECT_EQ(cell(list, 1, 0, 0), "");
    EXPECT_EQ(cell(list, 0, 0, 9), "");

    // Cutting the result to one rated line leaves one row.
    erg->AnzGewLf = 1;
    list.setResult(erg.get());
    EXPECT_EQ(list.getRowCount(), 1);
}

// The medals follow the stored places: tied competitors share the medal of
// their place, the next place skipped by the tie gets none, and a line's
// position in the table never decides its medal.
TEST_F(ReportLists, CeremonyListGivesTiedPlacesTheMedalOfTheirPlace)
{
    struct Case {
        const char *pszName;
        std::vector<int> places; // stored place of each line, in line order
        std::vector<int> medals; // medal (place 1..3) of each ceremony row
        std::vector<int> skaters;
    };
    const Case cases[] = {
        {"two tied 1st", {1, 1, 3, 4}, {1, 1, 3}, {1, 2, 3}},
        {"two tied 2nd", {1, 2, 2, 4}, {1, 2, 2}, {1, 2, 3}},
        {"two tied 3rd", {1, 2, 3, 3}, {1, 2, 3, 3}, {1, 2, 3, 4}},
        {"three tied 1st", {1, 1, 1, 4}, {1, 1, 1}, {1, 2, 3}},
        {"lines out of place order", {2, 1, 4, 3}, {1, 2, 3}, {2, 1, 4}},
        {"no one placed above 3rd", {4, 5, 6, 7}, {}, {}},
    };
    const char *const medal[] = {"", "Winner of the Gold Medal and World Champion",
                                 "Second Place and Winner of the Silver Medal",
                                 "Third Place and Winner of the Bronze Medal"};
    const char *const spanish[] = {"", "Ganador de la medalla de Oro y Campe\xF3n del Mundo",
                                   "Segundo clasificado y ganador de la medalla de Plata",
                                   "Tercer clasificado y ganador de la medalla de Bronce"};
    CompetitionSpec spec;
    fill(spec);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case starts from a fresh result in which line l holds competitor l + 1 at the
        // case's place.
        auto result = std::make_unique<Erg>();
        result->AnzGewLf = static_cast<int16_t>(c.places.size());
        for (std::size_t l = 0; l < c.places.size(); ++l) {
            result->Line[l].Skater = static_cast<int16_t>(l + 1);
            result->Line[l].Place = static_cast<int16_t>(c.places[l]);
        }
        TTDCCeremonyList list(&comp, RES_LONG);
        list.setResult(result.get());
        // Rows follow place order, not line order. In "lines out of place order", competitor 2
        // (place 1) comes first, then competitors 1 and 4. Place 4 gets no row, and a tie for 3rd
        // gives four rows.
        ASSERT_EQ(list.getRowCount(), static_cast<int>(c.medals.size()));
        for (std::size_t r = 0; r < c.medals.size(); ++r) {
            const int row = static_cast<int>(r);
            EXPECT_EQ(cell(list, 0, row, 0), medal[c.medals[r]]) << "row " << r;
            EXPECT_EQ(cell(list, 0, row, 1), spanish[c.medals[r]]) << "row " << r;
            EXPECT_EQ(cell(list, 0, row, 3), "Skater " + std::to_string(c.skaters[r])) << "row " << r;
        }
    }
}

// A quartet's five members stand on lines of their own in the ceremony, with
// their nations beside them; the presenter's lines follow the last member.
TEST_F(ReportLists, CeremonyListNamesEveryMemberOfAQuartet)
{
    CompetitionSpec spec;
    spec.iKind = CK_Quartets;
    fill(spec);
    // Members 3 to 5 of competitor 2, from slot 2 on, are named and given nations.
    for (int m = 2; m < CNT_NAME_SLOTS; ++m) {
        rol::setField(skater(2).szName[m], "Member " + std::to_string(m + 1));
        rol::setField(skater(2).szNation[m], "NED");
    }
    makeResult();
    TTDCCeremonyList list(&comp, RES_LONG);
    list.setResult(erg.get());
    ASSERT_GE(list.getRowCount(), 1);
    EXPECT_EQ(list.getLineCount(0, 0), 13);
    EXPECT_EQ(cell(list, 0, 0, 3), "Skater 2");
    EXPECT_EQ(cell(list, 0, 0, 4), "Partner 2");
    EXPECT_EQ(cell(list, 0, 0, 7), "Member 5");
    EXPECT_EQ(cell(list, 1, 0, 7), "NED");
    EXPECT_EQ(cell(list, 0, 0, 9), "presentado por");
    // A quartet with two members named keeps the pair's ten lines.
    EXPECT_EQ(list.getLineCount(0, 1), 10);
}
