// The calculation driver: part and combined totals, who takes part in which
// result, and the recalculation of every result of a competition.
#include "calcfixture.h"
#include "model/calc/roldrv.h"
#include "model/competition/rolcompcalc.h"
#include "model/competition/rolcompetition.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using calctest::Competition;
using calctest::markLine;
using rol::test::CompetitionBuilder;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// ---- weighted totals ---------------------------------------------------------------------------

TEST(CalcCombinedTotals, ThirdsTruncatePerJudgeAndPart)
{
    // The recorder collects the debug text that the checks read through debugText().
    HookRecorder hooks;
    // Compulsory and long, no short part: the combination is T1 x 1/3 + T3 x 2/3.
    Competition c(CK_Single, CM_WOK99, 2, 1, true, false, true, 1);
    c.kda.MultComp = 1;
    c.kda.DivComp = 3;
    c.kda.MultLong = 2;
    c.kda.DivLong = 3;
    c.kda.MultShort = 1; // a stale short weighting must not count without a short part
    Teilnehmer &t = c.skater(1);
    t.ResultBlock[0].JudgeTotal[0] = 10100;
    t.ResultBlock[0].JudgeTotal[1] = 10200;
    // The short block's 5000 must not appear in the expected 10099, because the short part is off.
    t.ResultBlock[1].JudgeTotal[0] = 5000;
    t.ResultBlock[2].JudgeTotal[0] = 10100;
    t.ResultBlock[2].JudgeTotal[1] = 9000;
    t.ResultBlock[3].JudgeTotal[0] = 123;
    t.ResultBlock[4].JudgeTotal[0] = 456;

    // Judge 0 gets 10100 x 1 / 3 = 3366, truncated, plus 10100 x 2 / 3 = 20200 / 3 = 6733.
    // Multiplying before dividing and truncating per judge and per part gives 10099, where
    // rounding the sum would give 10100.
    CalcCombinedTotals(&c.kda, c.tene.get(), 1);

    // 10100 / 3 = 3366 (not 3367), 20200 / 3 = 6733: 10099.
    EXPECT_EQ(t.ResultBlock[5].JudgeTotal[0], 3366 + 6733);
    // 10200 / 3 = 3400, 18000 / 3 = 6000.
    EXPECT_EQ(t.ResultBlock[5].JudgeTotal[1], 9400);
    // The grand total is the sum of the judge totals: 10099 + 9400 = 19499.
    EXPECT_EQ(t.GrandTotal[5], 10099 + 9400);
    EXPECT_EQ(t.ResultBlock[3].JudgeTotal[0], 123) << "no result 4 without a short part";
    EXPECT_EQ(t.ResultBlock[4].JudgeTotal[0], 456) << "no result 5 without a short part";
}

TEST(CalcCombinedTotals, AllThreePartsWithTheirWeights)
{
    HookRecorder hooks;
    Competition c(CK_Pairs, CM_CIPA, 1, 1, true, true, true, 2);
    c.kda.MultComp = 3;
    c.kda.DivComp = 10;
    c.kda.MultShort = 1;
    c.kda.DivShort = 2;
    c.kda.MultLong = 7;
    c.kda.DivLong = 4;
    Teilnehmer &t = c.skater(1);
    // Blocks 3, 4 and 5 combine compulsory with short, short with long, and all three parts. Each
    // part is weighted once and then reused, for example 9999 x 3 = 29997, and 29997 / 10 = 2999.
    t.ResultBlock[0].JudgeTotal[0] = 9999;  // x 3 / 10 = 2999
    t.ResultBlock[1].JudgeTotal[0] = 10001; // x 1 / 2 = 5000
    t.ResultBlock[2].JudgeTotal[0] = 10003; // x 7 / 4 = 17505
    CalcCombinedTotals(&c.kda, c.tene.get(), 1);
    EXPECT_EQ(t.ResultBlock[3].JudgeTotal[0], 2999 + 5000);
    EXPECT_EQ(t.ResultBlock[4].JudgeTotal[0], 5000 + 17505);
    EXPECT_EQ(t.ResultBlock[5].JudgeTotal[0], 2999 + 5000 + 17505);
    EXPECT_EQ(t.GrandTotal[3], 7999);
    EXPECT_EQ(t.GrandTotal[4], 22505);
    EXPECT_EQ(t.GrandTotal[5], 25504);
}

TEST(CalcCombinedTotals, ADivisorOfZeroCountsNothingInsteadOfFailing)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_CIPA, 1, 1, false, true, true);
    // With the short divisor at 0, the short part adds nothing. Result 5 then equals the long
    // total of 9000, and the debug trace mentions the zero divisor.
    c.kda.DivShort = 0;
    c.skater(1).ResultBlock[1].JudgeTotal[0] = 8000;
    c.skater(1).ResultBlock[2].JudgeTotal[0] = 9000;
    CalcCombinedTotals(&c.kda, c.tene.get(), 1);
    EXPECT_EQ(c.skater(1).ResultBlock[4].JudgeTotal[0], 9000);
    EXPECT_TRUE(contains(hooks.debugText(), "divisor 0"));
}

// ---- who takes part -----------------------------------------------------------------------------

TEST(MakePflichtFlagGueltig, ACompetitorNeedsEveryFigureSomebodyHas)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_WOK99, 3, 4, true, false, false, 2);
    // Before any figure is entered everybody is in.
    RolCalcUtil::MakePflichtFlagGueltig(&c.kda, c.tene.get());
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(c.skater(n).ResultBlock[0].bComplete, 1) << n;

    // A figure becomes required as soon as any competitor has it. Competitor 1 has both figures; 2
    // and 3 each lack one, and 4 has none.
    c.figure(1, 1, {50, 50, 50});
    c.figure(1, 2, {50, 50, 50});
    c.figure(2, 1, {50, 50, 50});
    c.figure(3, 2, {50, 50, 50});
    RolCalcUtil::MakePflichtFlagGueltig(&c.kda, c.tene.get());
    EXPECT_EQ(c.skater(1).ResultBlock[0].bComplete, 1);
    EXPECT_EQ(c.skater(2).ResultBlock[0].bComplete, 0);
    EXPECT_EQ(c.skater(3).ResultBlock[0].bComplete, 0);
    EXPECT_EQ(c.skater(4).ResultBlock[0].bComplete, 0);

    // All four figure slots count, also one above cntFigures.
    c.figure(4, 3, {50, 50, 50});
    RolCalcUtil::MakePflichtFlagGueltig(&c.kda, c.tene.get());
    EXPECT_EQ(c.skater(1).ResultBlock[0].bComplete, 0);
}

TEST(MakePflichtFlagGueltig, FigureCountOutsideOneToFourIsAnError)
{
    // 0, 5 and -1 each fall outside 1 to 4. Each must throw ModelError and log the same text, and
    // must leave an existing flag unchanged.
    for (int cntFigures : {0, 5, -1}) {
        HookRecorder hooks;
        Competition c(CK_Single, CM_WOK99, 3, 2, true, false, false, 1);
        c.kda.cntFigures = static_cast<int16_t>(cntFigures);
        c.skater(1).ResultBlock[0].bComplete = 1;
        try {
            RolCalcUtil::MakePflichtFlagGueltig(&c.kda, c.tene.get());
            ADD_FAILURE() << cntFigures;
        } catch (const rol::ModelError &e) {
            EXPECT_STREQ(e.what(), "ERR: Proc RolCalcUtil::MakePflichtFlagGueltig: Index Err");
        }
        EXPECT_EQ(hooks.debugText(), "ERR: Proc RolCalcUtil::MakePflichtFlagGueltig: Index Err\n");
        EXPECT_EQ(c.skater(1).ResultBlock[0].bComplete, 1);
    }
}

// Result 5 (short and long): a competitor with short marks only.
TEST(MakeCombinedFlags, FreeResultNeedsTheLongPartOnceSomebodyHasIt)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_WOK99, 3, 3, false, true, true);
    // The short and long totals are recomputed for every competitor before the flags, because
    // MakeCombinedFlags reads them. Block 4 is result 5.
    auto flagsOf5 = [&] {
        std::string s;
        for (int n = 1; n <= 3; ++n) {
            CalcShortTotals(&c.skater(n), 3);
            CalcLongTotals(&c.skater(n), 3);
        }
        MakeCombinedFlags(&c.kda, c.tene.get());
        for (int n = 1; n <= 3; ++n)
            s += std::to_string(c.skater(n).ResultBlock[4].bComplete);
        return s;
    };
    EXPECT_EQ(flagsOf5(), "000") << "nobody has skated anything";
    c.shortMarks(1, {50, 50, 50}, {50, 50, 50});
    c.shortMarks(2, {50, 50, 50}, {50, 50, 50});
    EXPECT_EQ(flagsOf5(), "110") << "nobody has long marks yet";
    c.longMarks(1, {50, 50, 50}, {50, 50, 50});
    EXPECT_EQ(flagsOf5(), "100");
    c.skater(2).Line[LINE_LONG_A] = markLine({50, 50, 50});
    EXPECT_EQ(flagsOf5(), "100") << "one long line is not the long part";
}

TEST(MakeCombinedFlags, CombinationWithoutShortPartAndCompulsoryShort)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_WOK99, 3, 3, true, false, true, 1);
    c.figure(1, 1, {50, 50, 50});
    c.figure(2, 1, {50, 50, 50});
    c.longMarks(1, {50, 50, 50}, {50, 50, 50});
    c.longMarks(3, {50, 50, 50}, {50, 50, 50});
    RolCalcUtil::CalcAllResults(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), "", nullptr);
    EXPECT_EQ(c.skater(1).ResultBlock[5].bComplete, 1);
    EXPECT_EQ(c.skater(2).ResultBlock[5].bComplete, 0) << "no long marks";
    EXPECT_EQ(c.skater(3).ResultBlock[5].bComplete, 0) << "no figure";
    // Without a short part, result 4 (compulsory and short) does not exist, and its flag stays 0.
    EXPECT_EQ(c.skater(1).ResultBlock[3].bComplete, 0) << "result 4 does not exist";

    Competition d(CK_Single, CM_WOK99, 3, 2, true, true, false, 1);
    d.shortMarks(2, {50, 50, 50}, {50, 50, 50});
    RolCalcUtil::CalcAllResults(&d.kda, d.tene.get(), d.erg.get(), d.tov.get(), "", nullptr);
    EXPECT_EQ(d.skater(1).ResultBlock[3].bComplete, 0);
    // Nobody has entered a figure, so the compulsory part is not yet required, and competitor 2
    // counts for result 4 on short marks alone.
    EXPECT_EQ(d.skater(2).ResultBlock[3].bComplete, 1) << "nobody has a figure yet";
}

// ---- the whole recalculation --------------------------------------------------------------------

struct Stored {
    int iResult;
    Erg erg;
    // This is competitor 1's points against competitor 2 in the table of victories for this
    // result.
    int16_t tov01;
};

std::vector<Stored> calcAll(Competition &c)
{
    std::vector<Stored> stored;
    RolCalcUtil::CalcAllResults(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), "Result  - Test",
                                [&](int r, const Erg *pErg, const TovRow *pTov) {
                                    // The Erg is copied by value, so each entry keeps the result
                                    // as it was when the callback ran, even if the buffer is
                                    // reused for the next result.
                                    stored.push_back({r, *pErg, pTov[0][1]});
                                    return 0;
                                });
    return stored;
}

std::string resultNumbers(const std::vector<Stored> &stored)
{
    std::string s;
    for (const Stored &st : stored)
        s += std::to_string(st.iResult);
    return s;
}

std::string orderOf(const Erg &erg)
{
    std::string s;
    for (int i = 0; i < erg.AnzGewLf; ++i)
        s += (i ? " " : "") + std::to_string(erg.Line[i].Skater);
    return s;
}

TEST(CalcAllResults, StoresTheExistingResultsInOrder)
{
    // Results are 1 compulsory, 2 short, 3 long, 4 compulsory with short, 5 short with long, and 6
    // the combination. A result is stored only when the parts it needs are active, for example
    // compulsory and long give "136".
    const struct {
        bool C, S, L;
        const char *results;
    } cases[] = {
        {false, true, true, "235"},   {true, false, true, "136"}, {true, true, false, "124"},
        {true, true, true, "123456"}, {false, false, true, "3"},
    };
    for (const auto &k : cases) {
        HookRecorder hooks;
        Competition c(CK_Single, CM_WOK99, 3, 2, k.C, k.S, k.L, 1);
        EXPECT_EQ(resultNumbers(calcAll(c)), k.results);
    }
}

TEST(CalcAllResults, TracesEveryStep)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_WOK99, 3, 2, true, true, true, 1);
    calcAll(c);
    const std::string trace = hooks.debugText();
    // rfind with start position 0 can only match at the very beginning, so this acts as a
    // starts-with check on the trace.
    EXPECT_EQ(trace.rfind("RolCalcUtil::CalcCallResults: Alle Ergebnisse neu berechnen Result  - Test\n"
                          "Summen berechnen\n"
                          "Pflicht Flags berechnen\n"
                          "Ergebnis Pflicht berechnen\n",
                          0),
              0u);
    size_t at = 0;
    for (const char *line :
         {"Ergebnis Pflicht berechnen\n", "Ergebnis Kurzkuer bzw. O.S.P. berechnen\n", "Ergebnis Kuer berechnen\n",
          "Ergebnis Pflicht und Kurzkuer bzw. Pflichttaenze berechnen\n", "Ergebnis Kurzkuer und Kuer berechnen\n",
          "Ergebnis Kombination berechnen\n"}) {
        // Each step must appear at or after the previous match, which enforces the order. at is
        // not advanced past the match, so the first step can match the prefix checked above.
        const size_t next = trace.find(line, at);
        ASSERT_NE(next, std::string::npos) << line;
        at = next;
    }
}

TEST(CalcAllResults, IsuRunsToTheEndAndStoresEmptyResults)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_ISU, 3, 2, true, true, true, 1);
    c.figure(1, 1, {50, 50, 50});
    c.figure(2, 1, {40, 40, 40});
    const std::vector<Stored> stored = calcAll(c);
    ASSERT_EQ(resultNumbers(stored), "123456");
    for (const Stored &st : stored) {
        EXPECT_EQ(st.erg.AnzGewLf, 0);
        EXPECT_EQ(st.erg.index, st.iResult);
        EXPECT_EQ(st.tov01, 0);
    }
    // Three judges at figure mark 50 give 3 x 5000 = 15000.
    EXPECT_EQ(c.skater(1).GrandTotal[0], 15000) << "the totals are still computed";
}

TEST(CalcAllResults, BadFigureCountStopsBeforeAnyTotalChanges)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_WOK99, 3, 2, true, false, false, 1);
    c.figure(1, 1, {50, 50, 50});
    c.kda.cntFigures = 5;
    // 42 serves as a sentinel value. It must survive because the bad figure count throws before
    // any total is written, and the assignment to stored never happens.
    c.skater(1).GrandTotal[0] = 42;
    std::vector<Stored> stored;
    EXPECT_THROW(stored = calcAll(c), rol::ModelError);
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(c.skater(1).GrandTotal[0], 42);
}

// A singles competition with all three parts, three judges who agree, and
// weights 3/1 (compulsory), 1/1 (short), 2/1 (long). Per judge, in tenths:
//              figure   short A+B   long A+B
//   1            40       100         110
//   2            50        80         100
//   3            45        90         120
// Judge totals (thousandths) and the results, each judge ranking alike so
// that majority victories alone decide (20, 10, 0):
//   1 compulsory        4000 5000 4500            -> 2 3 1
//   2 short            10000 8000 9000            -> 1 3 2
//   3 long             11000 10000 12000          -> 3 1 2
//   4 comp x 3 + short 22000 23000 22500          -> 2 3 1
//   5 short + long x 2 32000 28000 33000          -> 3 1 2
//   6 all three        44000 43000 46500          -> 3 1 2
// Under ISU every result stays empty.
struct WeightedCase {
    const char *name;
    int iMethod;
};

// With PrintTo, gtest shows the rule set's name instead of raw bytes in its messages.
void PrintTo(const WeightedCase &c, std::ostream *os)
{
    *os << c.name;
}

const WeightedCase kWeighted[] = {
    {"WokOld", CM_WOK_OLD}, {"CipaOld", CM_CIPA_OLD}, {"Cipa", CM_CIPA},
    {"Wok", CM_WOK},        {"Wok99", CM_WOK99},      {"Isu", CM_ISU},
};

class WeightedCompetition : public ::testing::TestWithParam<WeightedCase>
{
};

TEST_P(WeightedCompetition, RanksEveryResult)
{
    HookRecorder hooks;
    const WeightedCase &k = GetParam();
    Competition c(CK_Single, k.iMethod, 3, 3, true, true, true, 1);
    c.kda.MultComp = 3;
    c.kda.MultLong = 2;
    // Short and long marks go on both the A and B lines, so each A+B sum doubles the mark: for
    // example, short 50 gives 100.
    const int fig[3] = {40, 50, 45}, sh[3] = {50, 40, 45}, lg[3] = {55, 50, 60};
    for (int n = 1; n <= 3; ++n) {
        const int f = fig[n - 1], s = sh[n - 1], l = lg[n - 1];
        c.figure(n, 1, {f, f, f});
        c.shortMarks(n, {s, s, s}, {s, s, s});
        c.longMarks(n, {l, l, l}, {l, l, l});
    }
    const std::vector<Stored> stored = calcAll(c);
    ASSERT_EQ(resultNumbers(stored), "123456");
    // The expected orders are indexed by result number minus one and match the table above.
    const char *expected[6] = {"2 3 1", "1 3 2", "3 1 2", "2 3 1", "3 1 2", "3 1 2"};
    for (const Stored &st : stored) {
        if (k.iMethod == CM_ISU) {
            EXPECT_EQ(st.erg.AnzGewLf, 0);
            continue;
        }
        EXPECT_EQ(orderOf(st.erg), expected[st.iResult - 1]) << "result " << st.iResult;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(st.erg.Line[i].Place, i + 1);
            EXPECT_EQ(st.erg.Line[i].Crit[CRIT_MAJORITY], 20 - 10 * i);
            EXPECT_EQ(st.erg.Line[i].DecidedBy, 0);
        }
    }
    // GrandTotal[5] is three times the per-judge result-6 total, for example 3 x 44000 = 132000.
    const int32_t grand6[3] = {3 * 44000, 3 * 43000, 3 * 46500};
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(c.skater(n).GrandTotal[5], grand6[n - 1]) << n;
}

// The generator turns each case's name into the test name, for example
// RuleSets/WeightedCompetition.RanksEveryResult/Wok99.
INSTANTIATE_TEST_SUITE_P(RuleSets, WeightedCompetition, ::testing::ValuesIn(kWeighted),
                         [](const ::testing::TestParamInfo<WeightedCase> &info) { return info.param.name; });

// ---- through the competition and its data file ----------------------------------------------------

TEST(CalcCallResults, StoresEachResultInTheDataFile)
{
    HookRecorder hooks;
    TempDir dir;
    const std::string path = dir.file("DATA001B.ROL");
    // Short: 2, 1, 3; long: 3, 2, 1 (all judges agree).
    const auto pComp = CompetitionBuilder(CK_Single, CM_WOK99)
                           .titles("Open Cup", "Hall", "May", "Ladies")
                           .parts(false, true, true)
                           .judges(3)
                           .competitors(3)
                           .fill([](KDA &, Teilnehmer *pTene) {
                               // Short marks 5.0, 5.5 and 4.5 rank 2 1 3. Long marks 4.0, 5.0 and
                               // 6.0 rank 3 2 1.
                               const int sh[3] = {50, 55, 45}, lg[3] = {40, 50, 60};
                               for (int n = 0; n < 3; ++n) {
                                   pTene[n].Line[LINE_SHORT_A] = markLine({sh[n], sh[n], sh[n]});
                                   pTene[n].Line[LINE_SHORT_B] = markLine({sh[n], sh[n], sh[n]});
                                   pTene[n].Line[LINE_LONG_A] = markLine({lg[n], lg[n], lg[n]});
                                   pTene[n].Line[LINE_LONG_B] = markLine({lg[n], lg[n], lg[n]});
                               }
                           })
                           .write(path);
    _Competition &comp = *pComp;
    // The trace is cleared so that it holds only what CalcCallResults logs, and nothing from
    // writing the file.
    hooks.clear();

    RolCalcUtil::CalcCallResults(&comp);

    const std::string trace = hooks.debugText();
    EXPECT_TRUE(contains(trace, "RolCalcUtil::CalcCallResults: Alle Ergebnisse neu berechnen Result  - Ladies\n"));
    // Results 2, 3 and 5 must be saved with rc=0, in that order. There is no compulsory part, so
    // results 1, 4 and 6 are never saved.
    const size_t s2 = trace.find("_Competition::saveResult: 2 [rc=0]");
    const size_t s3 = trace.find("_Competition::saveResult: 3 [rc=0]");
    const size_t s5 = trace.find("_Competition::saveResult: 5 [rc=0]");
    ASSERT_NE(s2, std::string::npos);
    ASSERT_NE(s3, std::string::npos);
    ASSERT_NE(s5, std::string::npos);
    EXPECT_LT(s2, s3);
    EXPECT_LT(s3, s5);
    EXPECT_FALSE(contains(trace, "_Competition::saveResult: 1 "));
    EXPECT_FALSE(contains(trace, "_Competition::saveResult: 4 "));
    EXPECT_FALSE(contains(trace, "_Competition::saveResult: 6 "));

    // Read back through a second object: the file holds the results.
    _Competition other;
    // A separate object reads the file, so the checks prove the results were written to disk and
    // not just kept in memory.
    other.setCompFileName(path.c_str());
    ASSERT_EQ(other.load(), 0);
    std::unique_ptr<Erg> erg(new Erg());
    std::unique_ptr<TovRow[]> tov(new TovRow[TMaxTene]());
    const struct {
        int r;
        const char *order;
    } expected[] = {{2, "2 1 3"}, {3, "3 2 1"}, {5, "3 2 1"}};
    for (const auto &e : expected) {
        ASSERT_EQ(other.loadResult(e.r, erg.get(), tov.get()), 0);
        EXPECT_EQ(erg->index, e.r);
        EXPECT_EQ(erg->bSorted, 1);
        EXPECT_EQ(orderOf(*erg), e.order) << "result " << e.r;
    }
    // Short totals per judge 10000, 11000, 9000 and long
    // 8000, 10000, 12000: result 5 is 18000, 21000, 21000. Every judge has 2
    // and 3 level on the total and breaks the tie on the long B mark (6.0
    // against 5.0), so 3 wins that duel 30 : 0 outright.
    ASSERT_EQ(other.loadResult(5, erg.get(), tov.get()), 0);
    // tov[2][1] is competitor 3 against competitor 2.
    EXPECT_EQ(tov[2][1], 30);
    EXPECT_EQ(tov[1][2], 0);
    EXPECT_EQ(erg->Line[0].DecidedBy, 0);
}

} // namespace
