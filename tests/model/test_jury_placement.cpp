#include "calcfixture.h"
#include "model/calc/rolJuryPlacement.h"
#include "model/calc/roldrv.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using calctest::Competition;
using calctest::markLine;
using rol::test::AssertionFailed;
using rol::test::HookRecorder;

namespace {

// ---- comparison setup ----------------------------------------------------------------------

struct SetupCase {
    const char *name;
    int iMethod;
    int iKind;
    int ergNum;
    bool bCombBTie;
    sVGLZ expected;
};

void PrintTo(const SetupCase &c, std::ostream *os)
{
    *os << c.name;
}

const SetupCase kSetupCases[] = {
    {"WokOldSinglesShortBreaksOnShortB", CM_WOK_OLD, CK_Single, 2, false, {2, 6, 0, 0}},
    {"WokOldSinglesFreeBreaksOnBothB", CM_WOK_OLD, CK_Single, 5, false, {5, 8, 6, 0}},
    {"WokOldDanceCompShortBreaksOnShortB", CM_WOK_OLD, CK_Dance, 4, false, {4, 6, 0, 0}},
    {"WokOldDanceCombinationHasNoB", CM_WOK_OLD, CK_SoloDance, 6, false, {6, 0, 0, 0}},
    {"CipaOldVariantLikeCipaOld", CM_CIPA_OLD_VARIANT, CK_Dance, 5, false, {5, 0, 0, 0}},
    {"CipaDanceCombinationBreaksOnBothB", CM_CIPA, CK_Dance, 6, false, {6, 8, 6, 0}},
    {"CipaSoloDanceCountsAsDance", CM_CIPA, CK_SoloDance, 6, false, {6, 8, 6, 0}},
    {"CipaPrecisionUsesT0", CM_CIPA, CK_Precision, 4, false, {4, 0, 0, 0}},
    {"WokLongBreaksOnLongB", CM_WOK, CK_Pairs, 3, false, {3, 8, 0, 0}},
    {"Wok99SinglesCombination", CM_WOK99, CK_Single, 6, false, {6, 0, 0, 0}},
    {"CombBTieOverridesRow6", CM_WOK99, CK_Single, 6, true, {6, 8, 6, 0}},
    {"CombBTieLeavesOtherRows", CM_WOK99, CK_Single, 5, true, {5, 8, 6, 0}},
    {"IsuShortBreaksOnA", CM_ISU, CK_Single, 2, false, {2, 5, 0, 0}},
    {"IsuHasNoCombinedRows", CM_ISU, CK_Pairs, 5, false, {0, 0, 0, 0}},
    {"EliminationRow", CM_CIPA, CK_Single, 7, false, {7, 0, 0, 0}},
    {"SingleFigureRowIsZero", CM_CIPA, CK_Single, 8, false, {0, 0, 0, 0}},
    {"UnusedRuleSet3", 3, CK_Single, 1, false, {0, 0, 0, 0}},
    {"RuleSetAbove8", 9, CK_Single, 1, false, {0, 0, 0, 0}},
    {"KindAbove6", CM_CIPA, 7, 1, true, {0, 0, 0, 0}},
    {"ResultNumber0", CM_CIPA, CK_Single, 0, false, {0, 0, 0, 0}},
    {"ResultNumber9", CM_CIPA, CK_Single, 9, false, {0, 0, 0, 0}},
};

class ComparisonSetup : public ::testing::TestWithParam<SetupCase>
{
};

TEST_P(ComparisonSetup, ReturnsTheRowOfTheChosenTable)
{
    HookRecorder hooks;
    const SetupCase &c = GetParam();
    KDA kda{};
    kda.CalcMethod = static_cast<uint8_t>(c.iMethod);
    kda.Wettbewerb = static_cast<uint8_t>(c.iKind);
    kda.Option[OPT_COMB_B_TIE] = c.bCombBTie ? 1 : 0;
    int32_t block = 77, line1 = 77, line2 = 77, ascending = 77;
    ReqSolveIndJudgesTies(&kda, c.ergNum, &block, &line1, &line2, &ascending);
    EXPECT_EQ(block, c.expected.Block);
    EXPECT_EQ(line1, c.expected.TieLine1);
    EXPECT_EQ(line2, c.expected.TieLine2);
    EXPECT_EQ(ascending, c.expected.Ascending);
}

INSTANTIATE_TEST_SUITE_P(Rows, ComparisonSetup, ::testing::ValuesIn(kSetupCases),
                         [](const ::testing::TestParamInfo<SetupCase> &info) { return info.param.name; });

TEST(ComparisonSetupOutputs, AreOptionalAndAWrongKindIsTraced)
{
    HookRecorder hooks;
    KDA kda{};
    kda.CalcMethod = CM_CIPA;
    kda.Wettbewerb = CK_Single;
    int32_t line1 = 99;
    ReqSolveIndJudgesTies(&kda, 3, nullptr, &line1, nullptr, nullptr);
    EXPECT_EQ(line1, 8);

    kda.Wettbewerb = 7;
    ReqSolveIndJudgesTies(&kda, 3, nullptr, &line1, nullptr, nullptr);
    EXPECT_EQ(line1, 0);
    EXPECT_NE(hooks.debugText().find("Wrong Wettbewerb tag"), std::string::npos);
}

// ---- who takes part ----------------------------------------------------------------------------

TEST(IsRated, NeedsTheCompleteFlagAndNoRemovalOrTheEnteredFigure)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_CIPA, 3, 3, true, false, true, 2);
    c.skater(1).ResultBlock[2].bComplete = 1;
    c.skater(2).ResultBlock[2].bComplete = 1;
    c.skater(2).RemovedCode[2] = RC_DISQUALIFIED;
    c.figure(3, 2, {50, 50, 50});

    EXPECT_TRUE(IsRated(&c.kda, c.tene.get(), 1, 3, 8, 0));
    EXPECT_FALSE(IsRated(&c.kda, c.tene.get(), 2, 3, 8, 0)) << "taken out of the long programme";
    EXPECT_FALSE(IsRated(&c.kda, c.tene.get(), 3, 3, 8, 0));

    // Single figure: the figure's mark line decides, line2 only when line1 is 0.
    EXPECT_TRUE(IsRated(&c.kda, c.tene.get(), 3, 0, 2, 0));
    EXPECT_FALSE(IsRated(&c.kda, c.tene.get(), 3, 0, 1, 2));
    EXPECT_TRUE(IsRated(&c.kda, c.tene.get(), 3, 0, 0, 2));
    EXPECT_FALSE(IsRated(&c.kda, c.tene.get(), 3, 0, 0, 0));

    // Result 7 names a block that no record has.
    c.skater(1).GrandTotal[0] = 1;
    EXPECT_FALSE(IsRated(&c.kda, c.tene.get(), 1, 7, 0, 0));
}

// ---- table of victories ------------------------------------------------------------------------

struct DuelCase {
    const char *name;
    int ergNum; // 2 short (B mark breaks a judge's tie) or 3 long
    int iMethod;
    int totalI[5]; // judge totals of competitor 1 (tenths of the part's A + B)
    int totalJ[5];
    int tieI[5]; // the mark that breaks a judge's tie: short B (or A under ISU) / long B
    int tieJ[5];
    int tovIJ;
    int tovJI;
};

void PrintTo(const DuelCase &c, std::ostream *os)
{
    *os << c.name;
}

const DuelCase kDuels[] = {
    // Three judges prefer competitor 1, two competitor 2.
    {"ThreeToTwo", 3, CM_CIPA, {100, 100, 100, 90, 90}, {90, 90, 90, 100, 100}, {}, {}, 30, 20},
    // Two each way and one judge level on total and B mark: 5 points each from that judge.
    {"TwoTwoAndATie", 3, CM_CIPA, {100, 100, 90, 90, 95}, {90, 90, 100, 100, 95}, {}, {}, 25, 25},
    // Judge 5 has them level on the total; the long B mark gives the 10 to competitor 2.
    {"LongBBreaksAJudgesTie",
     3,
     CM_WOK99,
     {100, 100, 90, 90, 95},
     {90, 90, 100, 100, 95},
     {50, 50, 50, 50, 48},
     {50, 50, 50, 50, 49},
     20,
     30},
    // The same in the short programme with the short B mark.
    {"ShortBBreaksAJudgesTie",
     2,
     CM_CIPA,
     {95, 95, 95, 95, 95},
     {95, 95, 95, 95, 95},
     {51, 50, 50, 50, 50},
     {50, 50, 50, 50, 50},
     30,
     20},
    // Under ISU the short programme's A mark decides a judge's tie.
    {"IsuShortBreaksOnA",
     2,
     CM_ISU,
     {95, 95, 95, 95, 95},
     {95, 95, 95, 95, 95},
     {51, 50, 50, 50, 50},
     {50, 50, 50, 50, 50},
     30,
     20},
};

class TovDuel : public ::testing::TestWithParam<DuelCase>
{
};

TEST_P(TovDuel, CountsTenPerPreferenceAndFivePerTie)
{
    HookRecorder hooks;
    const DuelCase &d = GetParam();
    Competition c(CK_Single, d.iMethod, 5, 2, false, true, true);
    const int tieLine = d.ergNum == 2 ? (d.iMethod == CM_ISU ? LINE_SHORT_A : LINE_SHORT_B) : LINE_LONG_B;
    for (int n = 1; n <= 2; ++n) {
        Teilnehmer &t = c.skater(n);
        t.ResultBlock[d.ergNum - 1].bComplete = 1;
        t.Line[tieLine].bEntered = 1;
        for (int j = 0; j < 5; ++j) {
            t.ResultBlock[d.ergNum - 1].JudgeTotal[j] = 100 * (n == 1 ? d.totalI[j] : d.totalJ[j]);
            t.Line[tieLine].Mark[j] = static_cast<int8_t>(n == 1 ? d.tieI[j] : d.tieJ[j]);
        }
    }
    c.erg->index = static_cast<int16_t>(d.ergNum);
    MakeTov(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), 0);
    EXPECT_EQ(c.tov[0][1], d.tovIJ);
    EXPECT_EQ(c.tov[1][0], d.tovJI);
    EXPECT_EQ(c.tov[0][1] + c.tov[1][0], 50) << "the two cells add up to 10 J";
    EXPECT_EQ(c.tov[0][0], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TovDuel, ::testing::ValuesIn(kDuels),
                         [](const ::testing::TestParamInfo<DuelCase> &info) { return info.param.name; });

TEST(ComparePair, DirectionAndRating)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_CIPA, 3, 3, false, false, true);
    // Judge totals 60 / 50 / 55 (1) against 50 / 50 / 60 (2); judge 2's tie
    // goes to 2 on the long B mark.
    const int totals[2][3] = {{60000, 50000, 55000}, {50000, 50000, 60000}};
    for (int n = 1; n <= 2; ++n) {
        c.skater(n).ResultBlock[2].bComplete = 1;
        for (int j = 0; j < 3; ++j)
            c.skater(n).ResultBlock[2].JudgeTotal[j] = totals[n - 1][j];
    }
    c.skater(1).Line[LINE_LONG_B] = markLine({0, 49, 0});
    c.skater(2).Line[LINE_LONG_B] = markLine({0, 50, 0});
    int16_t pi = -1, pj = -1;
    ComparePair(&c.kda, c.tene.get(), 1, 2, 3, 8, 0, 0, &pi, &pj);
    EXPECT_EQ(pi, 10);
    EXPECT_EQ(pj, 20);
    // Lower values better: every judge turns round.
    ComparePair(&c.kda, c.tene.get(), 1, 2, 3, 8, 0, 1, &pi, &pj);
    EXPECT_EQ(pi, 20);
    EXPECT_EQ(pj, 10);
    // Competitor 3 is not in the result: nobody earns anything against it.
    ComparePair(&c.kda, c.tene.get(), 1, 3, 3, 8, 0, 0, &pi, &pj);
    EXPECT_EQ(pi, 0);
    EXPECT_EQ(pj, 0);
}

TEST(Tov, CompetitorWithoutMarksGetsZeroRowAndColumn)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_CIPA, 3, 3, false, false, true);
    for (int n : {1, 3}) {
        c.skater(n).ResultBlock[2].bComplete = 1;
        for (int j = 0; j < 3; ++j)
            c.skater(n).ResultBlock[2].JudgeTotal[j] = 1000 * n;
    }
    // Stale numbers are overwritten, also for the unrated competitor.
    c.tov[1][0] = 44;
    c.tov[0][1] = 44;
    c.erg->index = 3;
    MakeTov(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(c.tov[1][k], 0);
        EXPECT_EQ(c.tov[k][1], 0);
    }
    EXPECT_EQ(c.tov[2][0], 30);
    EXPECT_EQ(c.tov[0][2], 0);
}

TEST(Tov, SingleFigureComparesTheFigureLine)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_CIPA, 3, 2, true, false, false, 2);
    c.figure(1, 2, {40, 41, 42});
    c.figure(2, 2, {41, 40, 40});
    c.figure(1, 1, {10, 10, 10}); // figure 1 would favour competitor 2
    c.figure(2, 1, {60, 60, 60});
    c.erg->index = RES_SINGLE_FIGURE;
    MakeTov(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), 2);
    EXPECT_EQ(c.tov[0][1], 20);
    EXPECT_EQ(c.tov[1][0], 10);
}

// One judge's preference written out step by step: the total decides; only
// when the totals are level the first tie mark, and only when that is level
// too the second one. +1: competitor i is better, -1: j is better, 0: level.
int preferenceByRule(int32_t totalI, int32_t totalJ, int m1I, int m1J, int m2I, int m2J, bool bTotal, bool bLine1,
                     bool bLine2, bool bAscending)
{
    auto better = [bAscending](int64_t a, int64_t b) { return a == b ? 0 : ((a > b) != bAscending ? 1 : -1); };
    if (bTotal && totalI != totalJ)
        return better(totalI, totalJ);
    if (bLine1 && m1I != m1J)
        return better(m1I, m1J);
    if (bLine2 && m2I != m2J)
        return better(m2I, m2J);
    return 0;
}

// The table of victories compares one number per judge in which the total
// and the two tie marks are packed. Checked against the step-by-step rule over
// every combination of boundary values: totals that differ by one thousandth
// while both marks favour the other competitor, marks at both ends of the
// signed byte, 0 as an unentered line holds it, negative totals, both
// directions, and the three shapes a comparison row has (free skating with
// both B marks, the ISU short programme with its A mark, a single figure).
TEST(ComparePair, OneNumberPerJudgeDecidesLikeTheStepByStepRule)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_WOK99, 1, 2, true, true, true, 2);
    for (int n = 1; n <= 2; ++n) {
        for (sResultBlock &block : c.skater(n).ResultBlock)
            block.bComplete = 1;
        for (MarkLine &line : c.skater(n).Line)
            line.bEntered = 1;
    }
    struct Row {
        int block, line1, line2;
    };
    const Row rows[] = {{5, 8, 6}, {2, 5, 0}, {0, 2, 0}};
    const std::vector<int32_t> totals = {INT32_MIN, -1000, -1, 0, 1, 1000, INT32_MAX};
    const std::vector<int> marks = {-128, -1, 0, 1, 127};

    int cntChecked = 0;
    int cntWrong = 0;
    std::string firstWrong;
    auto check = [&](const Row &row, int ascending, int32_t ti, int32_t tj, int m1i, int m1j, int m2i, int m2j) {
        if (row.block > 0) {
            c.skater(1).ResultBlock[row.block - 1].JudgeTotal[0] = ti;
            c.skater(2).ResultBlock[row.block - 1].JudgeTotal[0] = tj;
        }
        c.skater(1).Line[row.line1 - 1].Mark[0] = static_cast<int8_t>(m1i);
        c.skater(2).Line[row.line1 - 1].Mark[0] = static_cast<int8_t>(m1j);
        if (row.line2 > 0) {
            c.skater(1).Line[row.line2 - 1].Mark[0] = static_cast<int8_t>(m2i);
            c.skater(2).Line[row.line2 - 1].Mark[0] = static_cast<int8_t>(m2j);
        }
        const int pref =
            preferenceByRule(ti, tj, m1i, m1j, m2i, m2j, row.block > 0, true, row.line2 > 0, ascending != 0);
        int16_t pi = -1, pj = -1;
        ComparePair(&c.kda, c.tene.get(), 1, 2, row.block, row.line1, row.line2, ascending, &pi, &pj);
        ++cntChecked;
        if ((pi != 5 + 5 * pref || pj != 5 - 5 * pref) && cntWrong++ == 0) {
            std::ostringstream os;
            os << "row " << row.block << "/" << row.line1 << "/" << row.line2 << " ascending " << ascending
               << ": totals " << ti << ":" << tj << ", marks " << m1i << ":" << m1j << " and " << m2i << ":" << m2j
               << " gave " << pi << ":" << pj;
            firstWrong = os.str();
        }
    };
    for (const Row &row : rows) {
        // What a row does not compare needs one value only.
        const std::vector<int32_t> rowTotals = row.block > 0 ? totals : std::vector<int32_t>{0};
        const std::vector<int> secondMarks = row.line2 > 0 ? marks : std::vector<int>{0};
        for (int ascending = 0; ascending <= 1; ++ascending)
            for (int32_t ti : rowTotals)
                for (int32_t tj : rowTotals)
                    for (int m1i : marks)
                        for (int m1j : marks)
                            for (int m2i : secondMarks)
                                for (int m2j : secondMarks)
                                    check(row, ascending, ti, tj, m1i, m1j, m2i, m2j);
    }
    EXPECT_EQ(cntChecked, 2 * 49 * 625 + 2 * 49 * 25 + 2 * 25);
    EXPECT_EQ(cntWrong, 0) << firstWrong;
}

// Free skating (result 5) of the figure kinds: a judge level on the total
// looks at the long programme's B mark first and at the short programme's B
// mark only when the long one is level too. Four judges, weights 1/1, marks
// short A, short B, long A, long B (tenths):
//   judge 1: 50 50 50 50 (200) against 51 49 50 50 (200): long B level,
//            short B 50 : 49 -> competitor 1.
//   judge 2: 49 51 51 49 (200) against 50 50 50 50 (200): long B 49 : 50
//            -> competitor 2, although the short B mark favours 1.
//   judge 3: level everywhere -> 5 each.
//   judge 4: 51 50 51 49 (201) against 49 51 50 50 (200): the total decides
//            for 1, although both B marks favour 2.
// Tov: 10 + 0 + 5 + 10 = 25 for 1, 0 + 10 + 5 + 0 = 15 for 2. Dropping the
// short B mark would give 20 : 20, looking at it before the long B mark 35 : 5.
TEST(Tov, FreeSkatingTiesGoToTheLongThenTheShortBMark)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_WOK99, 4, 2, false, true, true);
    c.shortMarks(1, {50, 49, 50, 51}, {50, 51, 50, 50});
    c.longMarks(1, {50, 51, 50, 51}, {50, 49, 50, 49});
    c.shortMarks(2, {51, 50, 50, 49}, {49, 50, 50, 51});
    c.longMarks(2, {50, 50, 50, 50}, {50, 50, 50, 50});
    RolCalcUtil::CalcAllResults(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), "", nullptr);
    c.erg->index = RES_SHORT_LONG;
    MakeTov(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), 0);
    EXPECT_EQ(c.tov[0][1], 25);
    EXPECT_EQ(c.tov[1][0], 15);
}

// ---- judges' placement numbers -----------------------------------------------------------------

// Competition with three judges, result 2 (short) for every competitor given.
struct PlacementFixture : ::testing::Test {
    HookRecorder hooks;
    Competition c{CK_Single, CM_CIPA, 3, 4, false, true, false};

    void shortTotal(int n, int judge, int total, int bMark = 50)
    {
        Teilnehmer &t = c.skater(n);
        t.ResultBlock[1].bComplete = 1;
        t.ResultBlock[1].JudgeTotal[judge - 1] = total;
        t.Line[LINE_SHORT_B].bEntered = 1;
        t.Line[LINE_SHORT_B].Mark[judge - 1] = static_cast<int8_t>(bMark);
    }
};

TEST_F(PlacementFixture, EqualTotalsShareTheFirstPlacementOfTheirRun)
{
    // 57.5, 57.5, 56.0 with equal B marks give 1, 1, 3; competitor 4 is not in
    // the result and comes last.
    shortTotal(1, 1, 57500);
    shortTotal(2, 1, 56000);
    shortTotal(3, 1, 57500);
    cJudgesPlacement jp;
    jp.calcJudgePlacement(&c.kda, c.tene.get(), 1, 2, 2, 6, 0, 0);
    EXPECT_EQ(jp.GetPlacement(1, 1), 1);
    EXPECT_EQ(jp.GetPlacement(1, 3), 1);
    EXPECT_EQ(jp.GetPlacement(1, 2), 3);
    EXPECT_EQ(jp.GetPlacement(1, 4), 4);
}

TEST_F(PlacementFixture, RemainderAndBMarkSeparateEqualWholePoints)
{
    shortTotal(1, 1, 57400);
    shortTotal(2, 1, 57500);
    shortTotal(3, 1, 57500, 49);
    shortTotal(4, 1, 57500, 51);
    cJudgesPlacement jp;
    jp.calcJudgePlacement(&c.kda, c.tene.get(), 1, 2, 2, 6, 0, 0);
    EXPECT_EQ(jp.GetPlacement(1, 4), 1) << "highest B mark";
    EXPECT_EQ(jp.GetPlacement(1, 2), 2);
    EXPECT_EQ(jp.GetPlacement(1, 3), 3);
    EXPECT_EQ(jp.GetPlacement(1, 1), 4) << "57.400 is below 57.500";
}

// Free skating: on equal totals the long B mark counts 101 times, the short B
// mark once, so the long B mark decides before the short one. Judge 1, all
// totals 100.000; (long B, short B): 1 (50, 40), 2 (49, 60), 3 (50, 41),
// 4 (49, 60). Placements 3 -> 1, 1 -> 2, and 2 and 4 share 3. Adding the two
// marks alike would put 2 and 4 (109) first.
TEST(FreeSkatingPlacement, LongBMarkBeforeShortBMark)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_WOK99, 1, 4, false, true, true);
    const int longB[4] = {50, 49, 50, 49}, shortB[4] = {40, 60, 41, 60};
    for (int n = 1; n <= 4; ++n) {
        Teilnehmer &t = c.skater(n);
        t.ResultBlock[RES_SHORT_LONG - 1].bComplete = 1;
        t.ResultBlock[RES_SHORT_LONG - 1].JudgeTotal[0] = 100000;
        t.Line[LINE_LONG_B].Mark[0] = static_cast<int8_t>(longB[n - 1]);
        t.Line[LINE_SHORT_B].Mark[0] = static_cast<int8_t>(shortB[n - 1]);
    }
    cJudgesPlacement jp;
    jp.Calc(&c.kda, c.tene.get(), c.erg.get(), RES_SHORT_LONG, 0);
    EXPECT_EQ(jp.GetPlacement(1, 3), 1);
    EXPECT_EQ(jp.GetPlacement(1, 1), 2);
    EXPECT_EQ(jp.GetPlacement(1, 2), 3);
    EXPECT_EQ(jp.GetPlacement(1, 4), 3);
}

TEST_F(PlacementFixture, CompetitorsOutsideTheResultShareTheLastPlacement)
{
    shortTotal(3, 1, 50000);
    shortTotal(4, 1, 60000);
    cJudgesPlacement jp;
    jp.calcJudgePlacement(&c.kda, c.tene.get(), 1, 2, 2, 6, 0, 0);
    EXPECT_EQ(jp.GetPlacement(1, 4), 1);
    EXPECT_EQ(jp.GetPlacement(1, 3), 2);
    EXPECT_EQ(jp.GetPlacement(1, 1), 3);
    EXPECT_EQ(jp.GetPlacement(1, 2), 3);
}

TEST_F(PlacementFixture, ResultNumbersWithoutPlacementsRaiseOutOfRange)
{
    cJudgesPlacement jp;
    for (int ergNum : {0, 7, 8}) {
        try {
            jp.calcJudgePlacement(&c.kda, c.tene.get(), 1, ergNum, 0, 0, 0, 0);
            ADD_FAILURE() << "no error for result " << ergNum;
        } catch (const std::out_of_range &e) {
            EXPECT_STREQ(e.what(), "JudgesPlacement::calcJudgePlacement: art");
        }
    }
    EXPECT_THROW(jp.Calc(&c.kda, c.tene.get(), c.erg.get(), 7, 0), std::out_of_range);
}

TEST_F(PlacementFixture, StatisticsAgainstTheRankedResult)
{
    // Result: competitors 1, 2, 3, 4 on places 1..4.
    c.erg->AnzGewLf = 4;
    for (int k = 1; k <= 4; ++k) {
        c.erg->Line[k - 1].Skater = static_cast<int16_t>(k);
        c.erg->Line[k - 1].Place = static_cast<int16_t>(k);
    }
    // Judge 1 swaps the first two (placements 2, 1, 3, 4); judge 2 agrees;
    // judge 3 reverses the order.
    const int totals[3][4] = {{50000, 60000, 40000, 30000}, {60000, 50000, 40000, 30000}, {30000, 40000, 50000, 60000}};
    for (int judge = 1; judge <= 3; ++judge)
        for (int n = 1; n <= 4; ++n)
            shortTotal(n, judge, totals[judge - 1][n - 1]);

    cJudgesPlacement jp;
    jp.Calc(&c.kda, c.tene.get(), c.erg.get(), 2, 0);
    sJudgeStat st{};

    // Deviations 1, 1, 0, 0: agreement (1 + 1 + 2 + 2) x 50 / 4 = 75; two
    // deviating lines; weighted (1 x 10 + 1 x 8) x 10 / 2 = 90.
    jp.GetJudgeStat(1, &st);
    EXPECT_EQ(st.PodiumHits, 3);
    EXPECT_EQ(st.TopTenHits, 4);
    EXPECT_EQ(st.Agreement, 75);
    EXPECT_EQ(st.DeviationSum, 2);
    EXPECT_EQ(st.DeviatingCount, 2);
    EXPECT_EQ(st.AvgDeviation, 10);
    EXPECT_EQ(st.WeightedDeviation, 90);

    // Exact agreement: nothing to divide, deviations stay 0.
    jp.GetJudgeStat(2, &st);
    EXPECT_EQ(st.Agreement, 100);
    EXPECT_EQ(st.DeviatingCount, 0);
    EXPECT_EQ(st.AvgDeviation, 0);
    EXPECT_EQ(st.WeightedDeviation, 0);

    // Placements 4, 3, 2, 1: deviations 3, 1, 1, 3. Of the podium lines only
    // competitors 2 and 3 got a placement within 1..3 (competitor 1 got 4).
    // Agreement (0 + 1 + 1 + 0) x 50 / 4 = 25; avg 8 x 10 / 4 = 20;
    // weighted (30 + 8 + 6 + 12) x 10 / 4 = 140.
    jp.GetJudgeStat(3, &st);
    EXPECT_EQ(st.PodiumHits, 2);
    EXPECT_EQ(st.Agreement, 25);
    EXPECT_EQ(st.DeviationSum, 8);
    EXPECT_EQ(st.AvgDeviation, 20);
    EXPECT_EQ(st.WeightedDeviation, 140);
    EXPECT_EQ(st.DeviatingCount, 4);
}

TEST_F(PlacementFixture, TwoRankedLinesBoundThePodium)
{
    c.kda.cntSkater = 2;
    c.erg->AnzGewLf = 2;
    for (int k = 1; k <= 2; ++k) {
        c.erg->Line[k - 1].Skater = static_cast<int16_t>(k);
        c.erg->Line[k - 1].Place = static_cast<int16_t>(k);
    }
    for (int judge = 1; judge <= 3; ++judge) {
        shortTotal(1, judge, 60000);
        shortTotal(2, judge, judge == 3 ? 70000 : 50000);
    }
    cJudgesPlacement jp;
    jp.Calc(&c.kda, c.tene.get(), c.erg.get(), 2, 0);
    sJudgeStat st{};
    jp.GetJudgeStat(1, &st);
    EXPECT_EQ(st.PodiumHits, 2);
    EXPECT_EQ(st.Agreement, 100);
    jp.GetJudgeStat(3, &st);
    EXPECT_EQ(st.PodiumHits, 2) << "placements 2 and 1 both lie in 1..2";
    EXPECT_EQ(st.Agreement, 50);
}

TEST(SingleFigurePlacement, UsesTheCompulsoryFlagAndTheFigureMarks)
{
    HookRecorder hooks;
    Competition c(CK_Single, CM_WOK99, 2, 3, true, false, false, 2);
    c.figure(1, 2, {40, 45});
    c.figure(2, 2, {42, 41});
    c.figure(3, 2, {60, 60});
    c.skater(1).ResultBlock[0].bComplete = 1;
    c.skater(2).ResultBlock[0].bComplete = 1; // competitor 3 is not in the compulsory result
    cJudgesPlacement jp;
    jp.Calc(&c.kda, c.tene.get(), c.erg.get(), RES_SINGLE_FIGURE, 2);
    EXPECT_EQ(jp.GetPlacement(1, 2), 1);
    EXPECT_EQ(jp.GetPlacement(1, 1), 2);
    EXPECT_EQ(jp.GetPlacement(2, 1), 1);
    EXPECT_EQ(jp.GetPlacement(2, 2), 2);
    EXPECT_EQ(jp.GetPlacement(1, 3), 3);
    EXPECT_EQ(jp.GetPlacement(3, 1), 0) << "judge 3 is not on the jury";
}

TEST(JudgesPlacementAccess, ChecksJudgeAndCompetitorNumbers)
{
    HookRecorder hooks;
    cJudgesPlacement jp;
    sJudgeStat st{};
    const struct {
        int judge, skater;
        const char *condition;
    } cases[] = {
        {0, 1, "iJudgeNo >= 1 && iJudgeNo <= MaxJudges"},
        {10, 1, "iJudgeNo >= 1 && iJudgeNo <= MaxJudges"},
        {1, 0, "iSkater >= 1 && iSkater <= TMaxTene"},
        {1, 97, "iSkater >= 1 && iSkater <= TMaxTene"},
    };
    for (const auto &k : cases) {
        try {
            jp.GetPlacement(k.judge, k.skater);
            ADD_FAILURE() << k.judge << "/" << k.skater;
        } catch (const AssertionFailed &e) {
            EXPECT_EQ(e.condition, k.condition);
            EXPECT_EQ(e.module, "model/calc/rolJuryPlacement");
        }
    }
    EXPECT_THROW(jp.GetJudgeStat(1, nullptr), AssertionFailed);
    EXPECT_THROW(jp.GetJudgeStat(10, &st), AssertionFailed);
    EXPECT_EQ(jp.GetPlacement(9, 96), 0);
}

} // namespace
