// Majority placement: CalcOneResult from marks, and the two legacy ranking
// chains (WOK old, CIPA old) on hand-made criteria.
#include "calcfixture.h"
#include "model/calc/rolcalc.h"
#include "model/calc/roldrv.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

using calctest::Competition;
using calctest::Ranking;
using rol::test::HookRecorder;

namespace {

// Totals and flags from the marks, then result ergNum alone.
void calc(Competition &c, int ergNum, int iFigure = 0)
{
    RolCalcUtil::CalcAllResults(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), "", nullptr);
    CalcOneResult(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), ergNum, iFigure);
}

bool contains(const std::string &text, const char *part)
{
    return text.find(part) != std::string::npos;
}

// ---- three-way cycle of majority victories ------------------------------------------------------

// Long programme, five judges, equal B marks of 5.0. Long A marks:
//   judge:  1   2   3   4   5
//   A      60  50  55  62  50   (277)
//   B      55  60  50  55  56   (276)
//   C      50  55  60  50  60   (275)
// A beats B 3:2 (judges 1, 3, 4), B beats C 3:2 (1, 2, 4), C beats A 3:2
// (2, 3, 5): each has one majority victory (Crit[0] 10), separate and total
// victories are 50 each, the long B totals 250 each; the points decide:
// 52.700, 52.600, 52.500.
Competition cycle(int iMethod)
{
    Competition c(CK_Single, iMethod, 5, 3, false, false, true);
    c.longMarks(1, {60, 50, 55, 62, 50}, {50, 50, 50, 50, 50});
    c.longMarks(2, {55, 60, 50, 55, 56}, {50, 50, 50, 50, 50});
    c.longMarks(3, {50, 55, 60, 50, 60}, {50, 50, 50, 50, 50});
    return c;
}

struct CycleCase {
    const char *name;
    int iMethod;
    int code;  // DecidedBy of every line
    int flags; // Crit[9] of every line
};

void PrintTo(const CycleCase &c, std::ostream *os)
{
    *os << c.name;
}

const CycleCase kCycle[] = {
    // SMD (1), P7c (3), then points (5) for singles in the long programme; the thousandths separate.
    {"WokOld", CM_WOK_OLD, 5, 0},
    // 20, SMD -> 22, B long -> 26, total -> 28, points -> 28, points 2 separates.
    {"CipaOld", CM_CIPA_OLD, 28, 0},
    {"CipaOldVariant", CM_CIPA_OLD_VARIANT, 28, 0},
    // R0, R1, R2, R4, R5, R6: flags 1 + 2 + 4 + 16 + 32.
    {"Cipa", CM_CIPA, 28, 55},
    {"Wok", CM_WOK, 28, 55},
    {"Wok99", CM_WOK99, 28, 55},
};

class ThreeWayCycle : public ::testing::TestWithParam<CycleCase>
{
};

TEST_P(ThreeWayCycle, EveryoneEntersTheTieCriteria)
{
    HookRecorder hooks;
    const CycleCase &k = GetParam();
    Competition c = cycle(k.iMethod);
    calc(c, RES_LONG);

    EXPECT_EQ(c.tov[0][1], 30);
    EXPECT_EQ(c.tov[1][2], 30);
    EXPECT_EQ(c.tov[2][0], 30);
    ASSERT_EQ(c.erg->AnzGewLf, 3);
    EXPECT_EQ(c.erg->bSorted, 1);
    EXPECT_EQ(c.erg->index, RES_LONG);
    EXPECT_EQ(c.order(), "1 2 3");
    EXPECT_EQ(c.places(), "1 2 3");
    for (int n = 1; n <= 3; ++n) {
        const ErgLine *line = c.lineOf(n);
        EXPECT_EQ(line->Crit[CRIT_MAJORITY], 10);
        EXPECT_EQ(line->Crit[CRIT_TOV_SUM], 50);
        EXPECT_EQ(line->Crit[CRIT_LONG_B], 250);
        EXPECT_EQ(line->Crit[CRIT_SHORT_B], 0) << "no short part";
        EXPECT_EQ(line->Crit[CRIT_POINTS_HI], 52);
        EXPECT_EQ(line->Crit[CRIT_POINTS_LO], 800 - 100 * n);
        EXPECT_EQ(line->DecidedBy, k.code);
        EXPECT_EQ(line->Crit[CRIT_FLAGS], k.flags);
    }
}

INSTANTIATE_TEST_SUITE_P(RuleSets, ThreeWayCycle, ::testing::ValuesIn(kCycle),
                         [](const ::testing::TestParamInfo<CycleCase> &info) { return info.param.name; });

// ---- a small competition, checked by hand for every rule set ------------------------------------

// Singles, long programme only, three judges. Judge totals (A + B, tenths):
//   judge:   1    2    3      long B marks
//   1      100   96  101      50 48 50
//   2       98   99   97      49 50 48   (147)
//   3       98   97   99      49 47 50   (146)
//   4       90   91   95
// 1 beats 2 and 3 by 2:1 and 4 by 3:0: 30 majority points. 2 against 3:
// judge 1 has them level on total and B mark (5 each), judge 2 prefers 2,
// judge 3 prefers 3: 15:15, half each, so both get 5 + 10 (against 4) = 15.
// 4 gets nothing. So 2 and 3 tie on majority victories and on separate ones.
//   - CIPA, WOK, WOK99: the long B total decides, 147 before 146 (code 22).
//   - CIPA old: the same after code 20 (result 3 goes from SMD to B long).
//   - WOK old: the pair is the whole group, so it goes on to total victories
//     (55 each), then to the points (singles, long programme): both 29.400,
//     so they share place 2 (code 99) and 4 stays fourth.
Competition handChecked(int iMethod)
{
    Competition c(CK_Single, iMethod, 3, 4, false, false, true);
    c.longMarks(1, {50, 48, 51}, {50, 48, 50});
    c.longMarks(2, {49, 49, 49}, {49, 50, 48});
    c.longMarks(3, {49, 50, 49}, {49, 47, 50});
    c.longMarks(4, {45, 46, 48}, {45, 45, 47});
    return c;
}

struct HandCase {
    const char *name;
    int iMethod;
    int place[4];
    int code[4];
};

void PrintTo(const HandCase &c, std::ostream *os)
{
    *os << c.name;
}

const HandCase kHand[] = {
    {"WokOld", CM_WOK_OLD, {1, 2, 2, 4}, {0, 99, 99, 0}}, {"CipaOld", CM_CIPA_OLD, {1, 2, 3, 4}, {0, 22, 22, 0}},
    {"Cipa", CM_CIPA, {1, 2, 3, 4}, {0, 22, 22, 0}},      {"Wok", CM_WOK, {1, 2, 3, 4}, {0, 22, 22, 0}},
    {"Wok99", CM_WOK99, {1, 2, 3, 4}, {0, 22, 22, 0}},
};

class HandCheckedLong : public ::testing::TestWithParam<HandCase>
{
};

TEST_P(HandCheckedLong, Places)
{
    HookRecorder hooks;
    const HandCase &k = GetParam();
    Competition c = handChecked(k.iMethod);
    calc(c, RES_LONG);
    ASSERT_EQ(c.erg->AnzGewLf, 4);
    EXPECT_EQ(c.lineOf(1)->Crit[CRIT_MAJORITY], 30);
    EXPECT_EQ(c.lineOf(2)->Crit[CRIT_MAJORITY], 15);
    EXPECT_EQ(c.lineOf(3)->Crit[CRIT_MAJORITY], 15);
    EXPECT_EQ(c.lineOf(4)->Crit[CRIT_MAJORITY], 0);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(c.placeOf(n), k.place[n - 1]) << "competitor " << n;
        EXPECT_EQ(c.codeOf(n), k.code[n - 1]) << "competitor " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(RuleSets, HandCheckedLong, ::testing::ValuesIn(kHand),
                         [](const ::testing::TestParamInfo<HandCase> &info) { return info.param.name; });

// ---- five judges: a majority is three ---------------------------------------------------------

// Singles, long programme, five judges; long A and long B mark alike per
// competitor and judge except where shown (tenths):
//   judge:       1      2      3      4      5     points   long B
//   1  A = B    50     50     50     40     40     46.000    230
//   2  A = B    49     49     49     55     55     51.400    257
//   3  A        51     51     50     40     39     45.900    228
//      B        50     50     50     39     39
//   4  A = B    45     45     45     35     35     41.000
// Judge totals: 1: 100 100 100 80 80; 2: 98 98 98 110 110; 3: 101 101 100
// 79 78; 4: 90 90 90 70 70.
//   1 : 2  judges 1-3 prefer 1, judges 4-5 prefer 2 by far: 30 : 20, so 1
//          has the majority although 2 has 5.4 points more.
//   1 : 3  judges 1-2 prefer 3, 4-5 prefer 1, judge 3 is level on total and
//          B mark (5 each): 25 : 25, half a victory each.
//   2 : 3  judges 1-3 prefer 3: 20 : 30.   4 loses every duel 0 : 50.
// Majority victories x 10: 1: 10 + 5 + 10 = 25, 3: 5 + 10 + 10 = 25,
// 2: 10, 4: 0. The points leader 2 is third. 1 and 3 are level on separate
// majority victories (25 : 25) and total victories (105 each):
//   - CIPA, WOK, WOK99, CIPA old: the long B total decides, 230 before 228
//     (code 22).
//   - WOK old: the pair is the whole group, so total victories, then the
//     points for singles in the long programme: 46 before 45 (code 5).
Competition fiveJudges(int iMethod)
{
    Competition c(CK_Single, iMethod, 5, 4, false, false, true);
    c.longMarks(1, {50, 50, 50, 40, 40}, {50, 50, 50, 40, 40});
    c.longMarks(2, {49, 49, 49, 55, 55}, {49, 49, 49, 55, 55});
    c.longMarks(3, {51, 51, 50, 40, 39}, {50, 50, 50, 39, 39});
    c.longMarks(4, {45, 45, 45, 35, 35}, {45, 45, 45, 35, 35});
    return c;
}

struct FiveJudgesCase {
    const char *name;
    int iMethod;
    int code; // DecidedBy of competitors 1 and 3
};

void PrintTo(const FiveJudgesCase &c, std::ostream *os)
{
    *os << c.name;
}

const FiveJudgesCase kFiveJudges[] = {
    {"WokOld", CM_WOK_OLD, 5}, {"CipaOld", CM_CIPA_OLD, 22}, {"Cipa", CM_CIPA, 22},
    {"Wok", CM_WOK, 22},       {"Wok99", CM_WOK99, 22},
};

class FiveJudges : public ::testing::TestWithParam<FiveJudgesCase>
{
};

TEST_P(FiveJudges, TheMajorityOutranksThePoints)
{
    HookRecorder hooks;
    const FiveJudgesCase &k = GetParam();
    Competition c = fiveJudges(k.iMethod);
    calc(c, RES_LONG);

    EXPECT_EQ(c.tov[0][1], 30);
    EXPECT_EQ(c.tov[1][0], 20);
    EXPECT_EQ(c.tov[0][2], 25);
    EXPECT_EQ(c.tov[2][0], 25);
    ASSERT_EQ(c.erg->AnzGewLf, 4);
    const int majority[4] = {25, 10, 25, 0};
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(c.lineOf(n)->Crit[CRIT_MAJORITY], majority[n - 1]) << "competitor " << n;
    EXPECT_EQ(c.lineOf(2)->Crit[CRIT_POINTS_HI], 51);
    EXPECT_EQ(c.lineOf(2)->Crit[CRIT_POINTS_LO], 400);

    EXPECT_EQ(c.order(), "1 3 2 4");
    EXPECT_EQ(c.places(), "1 2 3 4");
    EXPECT_EQ(c.codeOf(1), k.code);
    EXPECT_EQ(c.codeOf(3), k.code);
    EXPECT_EQ(c.codeOf(2), 0);
    EXPECT_EQ(c.codeOf(4), 0);
}

INSTANTIATE_TEST_SUITE_P(RuleSets, FiveJudges, ::testing::ValuesIn(kFiveJudges),
                         [](const ::testing::TestParamInfo<FiveJudgesCase> &info) { return info.param.name; });

TEST(HandCheckedLongIsu, StaysEmpty)
{
    HookRecorder hooks;
    Competition c = handChecked(CM_ISU);
    calc(c, RES_LONG);
    EXPECT_EQ(c.erg->AnzGewLf, 0);
}

// ---- who is listed, and the failures ----------------------------------------------------------

TEST(CalcOneResult, WithdrawnCompetitorIsAppendedAndNotCounted)
{
    HookRecorder hooks;
    // 2 would beat everybody, but has been withdrawn from the long programme.
    Competition c(CK_Single, CM_WOK99, 3, 3, false, false, true);
    c.longMarks(1, {55, 55, 55}, {50, 50, 50});
    c.longMarks(2, {60, 60, 60}, {55, 55, 55});
    c.longMarks(3, {50, 50, 50}, {50, 50, 50});
    c.skater(2).RemovedCode[RES_LONG - 1] = RC_WITHDRAWN;
    calc(c, RES_LONG);

    ASSERT_EQ(c.erg->AnzGewLf, 2);
    ASSERT_EQ(c.erg->cntRemoved, 1);
    EXPECT_EQ(c.order(), "1 3");
    EXPECT_EQ(c.places(), "1 2");
    EXPECT_EQ(c.lineOf(1)->Crit[CRIT_MAJORITY], 10);
    EXPECT_EQ(c.lineOf(1)->Crit[CRIT_TOV_SUM], 30) << "victories against 3 only";
    const ErgLine &removed = c.erg->Line[2];
    EXPECT_EQ(removed.Skater, 2);
    EXPECT_EQ(removed.Place, 0);
    EXPECT_EQ(static_cast<uint16_t>(removed.DecidedBy), 0xFFC8) << "200 widened from a signed byte";
    EXPECT_EQ(removed.DecidedBy & 0xFF, 200);
    EXPECT_EQ(c.tov[1][0], 0);
    EXPECT_EQ(c.tov[0][1], 0);
}

TEST(CalcOneResult, NobodyRatedListsOnlyTheWithdrawn)
{
    HookRecorder hooks;
    Competition c(CK_Pairs, CM_CIPA, 3, 3, false, true, false);
    c.skater(3).RemovedCode[RES_SHORT - 1] = RC_RETIRED_INJURED;
    calc(c, RES_SHORT);
    EXPECT_EQ(c.erg->AnzGewLf, 0);
    EXPECT_EQ(c.erg->cntRemoved, 1);
    EXPECT_EQ(c.erg->Line[0].Skater, 3);
    EXPECT_EQ(c.erg->Line[0].DecidedBy & 0xFF, 207);
    EXPECT_EQ(c.erg->bSorted, 0);
    EXPECT_TRUE(contains(hooks.debugText(), "Kein Ergebnis ist zu berechnen\n"));
}

TEST(CalcOneResult, IsuLeavesEveryResultEmpty)
{
    HookRecorder hooks;
    Competition c = handChecked(CM_ISU);
    RolCalcUtil::CalcAllResults(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), "", nullptr);
    for (int r = 1; r <= 8; ++r) {
        std::memset(c.erg.get(), 0x5A, sizeof(Erg));
        c.tov[0][1] = 33;
        CalcOneResult(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), r, 1);
        EXPECT_EQ(c.erg->AnzGewLf, 0) << r;
        EXPECT_EQ(c.erg->cntRemoved, 0) << r;
        EXPECT_EQ(c.erg->index, r);
        EXPECT_EQ(c.erg->Line[0].Skater, 0);
        EXPECT_EQ(c.tov[0][1], 0) << "no victories of an earlier result stay behind";
    }
}

TEST(CalcOneResult, ResultNumberOutsideTheRangeChangesNothing)
{
    HookRecorder hooks;
    Competition c = handChecked(CM_WOK99);
    for (int r : {0, 9, -1}) {
        std::memset(c.erg.get(), 0x11, sizeof(Erg));
        hooks.clear();
        CalcOneResult(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), r, 0);
        EXPECT_EQ(hooks.debugText(), "Error 560\n");
        EXPECT_EQ(c.erg->AnzGewLf, 0x1111);
    }
}

TEST(CalcOneResult, EliminationHasNobodyToRank)
{
    HookRecorder hooks;
    Competition c = handChecked(CM_CIPA);
    calc(c, RES_RESERVED);
    EXPECT_EQ(c.erg->AnzGewLf, 0);
    EXPECT_EQ(c.erg->index, RES_RESERVED);
}

// ---- single figure -------------------------------------------------------------------------------

// Figure 1, three judges: judge 1 prefers 1 (50 : 40), judge 2 prefers 2
// (40 : 51), judge 3 has them level (45 : 45), so 15 : 15 and they tie on
// majority, separate and total victories. The points are the figure's mark
// sum x 100: 13.500 for 1, 13.600 for 2, so 2 wins on the thousandths.
// Figure 2 is entered only by competitor 1 and must not matter.
struct FigureCase {
    const char *name;
    int iMethod;
    int code;
    bool bErrorTrace;
};

void PrintTo(const FigureCase &c, std::ostream *os)
{
    *os << c.name;
}

const FigureCase kFigure[] = {
    {"WokOld", CM_WOK_OLD, 5, false},
    // CIPA old has no step for a single figure; it goes on like the compulsory result.
    {"CipaOld", CM_CIPA_OLD, 28, true},
    {"Cipa", CM_CIPA, 28, false},
    {"Wok99", CM_WOK99, 28, false},
};

class SingleFigure : public ::testing::TestWithParam<FigureCase>
{
};

TEST_P(SingleFigure, PointsAreTheFigureSum)
{
    HookRecorder hooks;
    const FigureCase &k = GetParam();
    Competition c(CK_Single, k.iMethod, 3, 2, true, false, false, 2);
    c.figure(1, 1, {50, 40, 45});
    c.figure(2, 1, {40, 51, 45});
    c.figure(1, 2, {90, 90, 90});
    calc(c, RES_SINGLE_FIGURE, 1);
    ASSERT_EQ(c.erg->AnzGewLf, 2);
    EXPECT_EQ(c.erg->cntRemoved, 0);
    EXPECT_EQ(c.order(), "2 1");
    EXPECT_EQ(c.places(), "1 2");
    EXPECT_EQ(c.lineOf(2)->Crit[CRIT_POINTS_HI], 13);
    EXPECT_EQ(c.lineOf(2)->Crit[CRIT_POINTS_LO], 600);
    EXPECT_EQ(c.lineOf(1)->Crit[CRIT_POINTS_LO], 500);
    EXPECT_EQ(c.codeOf(1), k.code);
    EXPECT_EQ(c.codeOf(2), k.code);
    EXPECT_EQ(contains(hooks.debugText(), "Error 100\n"), k.bErrorTrace);
}

INSTANTIATE_TEST_SUITE_P(RuleSets, SingleFigure, ::testing::ValuesIn(kFigure),
                         [](const ::testing::TestParamInfo<FigureCase> &info) { return info.param.name; });

TEST(SingleFigure, UnknownRuleSetKeepsTheVictoryOrder)
{
    HookRecorder hooks;
    // Rule set 3 has no comparison setup; a single figure still rates whoever
    // skated it, and the table stays in the order of the majority victories.
    Competition c(CK_Single, 3, 3, 3, true, false, false, 1);
    c.figure(1, 1, {40, 40, 40});
    c.figure(2, 1, {50, 50, 50});
    c.figure(3, 1, {45, 45, 45});
    calc(c, RES_SINGLE_FIGURE, 1);
    EXPECT_EQ(c.order(), "2 3 1");
    EXPECT_EQ(c.places(), "1 2 3");
    EXPECT_TRUE(contains(hooks.debugText(), "Fehler bei der Festlegung der Art der Berechnung\n"
                                            "des Ergebnis. Kein Ergebnis kann berechnet werden.\n"));
}

// ---- WOK old chain on hand-made criteria ---------------------------------------------------------

// Crit: {majority, separate, long B, short B, total, points, thousandths}.
KDA wokOldKda(int iKind, int cntSkater, bool bComp = false)
{
    KDA kda{};
    kda.Wettbewerb = static_cast<uint8_t>(iKind);
    kda.CalcMethod = CM_WOK_OLD;
    kda.cntSkater = static_cast<int16_t>(cntSkater);
    kda.cntJudges = 5;
    kda.bPartActive[1] = bComp;
    return kda;
}

TEST(PlaceWokOld, TwoTwoSplitResolvesTheUpperPairAndRanksTheLowerOnTotalVictories)
{
    // 5 leads alone. 1..4 tie on majority victories; among them 1 and 2 have
    // 85 separate points (25 + 30 + 30), 3 and 4 have 65. The upper pair lies
    // inside the remaining four, so it is compared directly: 15 : 15 between
    // them (level), total victories 100 : 110 give 2 the better place (code 4).
    // The lower pair is all that remains, so it goes to total victories
    // (level P7c, code 3): 95 before 90.
    Ranking r;
    const int total[4] = {100, 110, 90, 95};
    r.line(5, {40, 0, 0, 0, 200, 0, 0});
    for (int n = 1; n <= 4; ++n)
        r.line(n, {20, 0, 0, 0, total[n - 1], 0, 0});
    r.duel(1, 2, 25, 25);
    r.duel(1, 3, 30, 20);
    r.duel(1, 4, 30, 20);
    r.duel(2, 3, 30, 20);
    r.duel(2, 4, 30, 20);
    r.duel(3, 4, 25, 25);
    const KDA kda = wokOldKda(CK_Single, 5);
    PlaceWokOld(&kda, r.erg.get(), r.tov.get());
    EXPECT_EQ(r.order(), "5 2 1 4 3");
    EXPECT_EQ(r.places(), "1 2 3 4 5");
    EXPECT_EQ(r.codes(), "0 4 4 3 3");
    EXPECT_EQ(r.at(2).Crit[CRIT_MAJORITY_TIE], 25) << "the pair's own duel";
}

TEST(PlaceWokOld, PairInsideALargerGroupIsComparedDirectly)
{
    // Group SMD: 3 has 40, 1 and 2 have 25 each; between themselves 1 won 20 : 10.
    Ranking r;
    for (int n = 1; n <= 3; ++n)
        r.line(n, {10});
    r.duel(1, 2, 20, 10);
    r.duel(1, 3, 5, 25);
    r.duel(2, 3, 15, 15);
    const KDA kda = wokOldKda(CK_Single, 3);
    PlaceWokOld(&kda, r.erg.get(), r.tov.get());
    EXPECT_EQ(r.order(), "3 1 2");
    EXPECT_EQ(r.places(), "1 2 3");
    EXPECT_EQ(r.codes(), "1 2 2");
}

TEST(PlaceWokOld, TieThroughEveryCriterionSharesThePlace)
{
    Ranking r;
    r.line(1, {30, 0, 5, 5, 50, 40, 100});
    for (int n = 2; n <= 4; ++n)
        r.line(n, {10, 0, 5, 5, 40, 40, 100});
    for (int a = 2; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            r.duel(a, b, 25, 25);
    const KDA kda = wokOldKda(CK_Single, 4);
    PlaceWokOld(&kda, r.erg.get(), r.tov.get());
    EXPECT_EQ(r.places(), "1 2 2 2");
    EXPECT_EQ(r.codes(), "0 99 99 99");

    // A level pair inside a larger remainder shares its place through
    // ResolvePair; the third line keeps the code of total victories.
    Ranking p;
    p.line(1, {10, 0, 0, 0, 60, 40, 0});
    p.line(2, {10, 0, 0, 0, 60, 40, 0});
    p.line(3, {10, 0, 0, 0, 30, 40, 0});
    p.duel(1, 2, 25, 25);
    p.duel(1, 3, 25, 25);
    p.duel(2, 3, 25, 25);
    const KDA kda3 = wokOldKda(CK_Single, 3);
    PlaceWokOld(&kda3, p.erg.get(), p.tov.get());
    EXPECT_EQ(p.places(), "1 1 3");
    EXPECT_EQ(p.codes(), "99 99 3");
}

// Three lines level up to total victories; the B totals favour 3, 2, 1 and
// the points 1, 2, 3. Which decides depends on kind and result.
struct BNoteCase {
    const char *name;
    int iKind;
    int ergNum;
    bool bComp;
    bool bBNotes;
};

void PrintTo(const BNoteCase &c, std::ostream *os)
{
    *os << c.name;
}

const BNoteCase kBNote[] = {
    {"PairsLong", CK_Pairs, 3, true, true},
    {"QuartetsCompulsory", CK_Quartets, 1, true, true},
    {"SinglesFree", CK_Single, 5, false, true},
    {"SinglesCombinationWithoutCompulsory", CK_Single, 6, false, true},
    {"SinglesCombinationWithCompulsory", CK_Single, 6, true, false},
    {"SinglesLong", CK_Single, 3, false, false},
    {"DanceFree", CK_Dance, 5, false, false},
    {"ShowFree", CK_Show, 5, false, false},
};

class WokOldTieKind : public ::testing::TestWithParam<BNoteCase>
{
};

TEST_P(WokOldTieKind, ChoosesBMarksOrPoints)
{
    const BNoteCase &k = GetParam();
    Ranking r;
    r.line(1, {10, 0, 50, 50, 60, 45, 0});
    r.line(2, {10, 0, 51, 50, 60, 44, 0});
    r.line(3, {10, 0, 52, 50, 60, 43, 0});
    for (int a = 1; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b)
            r.duel(a, b, 25, 25);
    r.erg->index = static_cast<int16_t>(k.ergNum);
    const KDA kda = wokOldKda(k.iKind, 3, k.bComp);
    PlaceWokOld(&kda, r.erg.get(), r.tov.get());
    EXPECT_EQ(r.order(), k.bBNotes ? "3 2 1" : "1 2 3");
    EXPECT_EQ(r.codes(), k.bBNotes ? "7 7 7" : "5 5 5");
}

INSTANTIATE_TEST_SUITE_P(Kinds, WokOldTieKind, ::testing::ValuesIn(kBNote),
                         [](const ::testing::TestParamInfo<BNoteCase> &info) { return info.param.name; });

TEST(ResolvePair, RefusesLinesThatAreNotAdjacent)
{
    HookRecorder hooks;
    Ranking r;
    r.line(1, {10, 7});
    r.line(2, {10, 7});
    r.line(3, {10, 7});
    r.duel(1, 3, 30, 20);
    const KDA kda = wokOldKda(CK_Single, 3);
    ResolvePair(&kda, r.erg.get(), r.tov.get(), 1, 3);
    EXPECT_EQ(hooks.debugText(), "Error: 24\n");
    EXPECT_EQ(r.order(), "1 2 3");
    EXPECT_EQ(r.at(1).Crit[1], 7);
    EXPECT_EQ(r.codes(), "0 0 0");
}

// ---- CIPA old chain --------------------------------------------------------------------------------

KDA cipaOldKda(int iKind, int cntSkater, bool bShort = true)
{
    KDA kda{};
    kda.Wettbewerb = static_cast<uint8_t>(iKind);
    kda.CalcMethod = CM_CIPA_OLD;
    kda.cntSkater = static_cast<int16_t>(cntSkater);
    kda.cntJudges = 3;
    kda.bPartActive[2] = bShort;
    return kda;
}

TEST(PlaceCipaOld, SeparateVictoriesOfTheRestAreCountedAmongTheRest)
{
    // Five tied on majority victories, three judges. Among all five: 1 and 2
    // have 90 separate points, 3, 4 and 5 have 40 each. 1 and 2 go to the
    // long B totals (result 3): 2 before 1. Among 3, 4 and 5 alone the points
    // are 40, 30, 20, which separates them although their long B totals
    // would put them the other way round.
    Ranking r;
    r.line(1, {10, 0, 100});
    r.line(2, {10, 0, 110});
    r.line(3, {10, 0, 100});
    r.line(4, {10, 0, 110});
    r.line(5, {10, 0, 120});
    r.duel(1, 2, 15, 15);
    for (int top : {1, 2}) {
        r.duel(top, 3, 30, 0);
        r.duel(top, 4, 25, 5);
        r.duel(top, 5, 20, 10);
    }
    r.duel(3, 4, 20, 10);
    r.duel(4, 5, 20, 10);
    r.duel(3, 5, 20, 10);
    r.erg->index = RES_LONG;
    const KDA kda = cipaOldKda(CK_Single, 5);
    PlaceCipaOld(&kda, r.erg.get(), r.tov.get());
    EXPECT_EQ(r.order(), "2 1 3 4 5");
    EXPECT_EQ(r.places(), "1 2 3 4 5");
    EXPECT_EQ(r.codes(), "22 22 20 20 20");
    EXPECT_EQ(r.at(3).Crit[CRIT_MAJORITY_TIE], 40);
    EXPECT_EQ(r.at(4).Crit[CRIT_MAJORITY_TIE], 30);
    EXPECT_EQ(r.at(5).Crit[CRIT_MAJORITY_TIE], 20);
}

TEST(PlaceCipaOld, TieThroughEveryCriterionSharesThePlaceWithCode39)
{
    Ranking r;
    r.line(1, {10, 0, 5, 5, 15, 40, 100});
    r.line(2, {10, 0, 5, 5, 15, 40, 100});
    r.line(3, {0, 0, 5, 5, 0, 30, 100});
    r.duel(1, 2, 15, 15);
    r.duel(1, 3, 30, 0);
    r.duel(2, 3, 30, 0);
    r.erg->index = RES_COMBINED;
    const KDA kda = cipaOldKda(CK_Pairs, 3);
    PlaceCipaOld(&kda, r.erg.get(), r.tov.get());
    EXPECT_EQ(r.places(), "1 1 3");
    EXPECT_EQ(r.codes(), "39 39 0");
}

// Two lines level on majority and separate victories (15 : 15). Long B
// favours 1, short B favours 2, total victories are level and the points
// favour 1: the code and the order tell which criterion the chain took.
struct CipaStepCase {
    const char *name;
    int iKind;
    int ergNum;
    bool bShort;
    bool bLongBLevel;
    const char *order;
    int code;
};

void PrintTo(const CipaStepCase &c, std::ostream *os)
{
    *os << c.name;
}

const CipaStepCase kCipaSteps[] = {
    {"CompulsoryToTotal", CK_Single, 1, true, false, "1 2", 28},
    {"ShortToBShort", CK_Single, 2, true, false, "2 1", 24},
    {"LongToBLong", CK_Single, 3, true, false, "1 2", 22},
    {"LongBLevelToTotal", CK_Single, 3, true, true, "1 2", 28},
    {"DanceCompShortToBShort", CK_Dance, 4, true, false, "2 1", 24},
    // This chain names the Dance kind alone; solo dance goes the way of the
    // figure kinds.
    {"SoloDanceCompShortToTotal", CK_SoloDance, 4, true, false, "1 2", 28},
    {"PairsCompShortToTotal", CK_Pairs, 4, true, false, "1 2", 28},
    {"DanceFreeToTotal", CK_Dance, 5, true, false, "1 2", 28},
    {"PairsFreeToBLong", CK_Pairs, 5, true, false, "1 2", 22},
    {"PairsFreeBLongLevelToBShort", CK_Pairs, 5, true, true, "2 1", 24},
    {"PairsFreeBLongLevelNoShortToTotal", CK_Pairs, 5, false, true, "1 2", 28},
    {"SinglesCombinationToTotal", CK_Single, 6, true, false, "1 2", 28},
    {"DanceCombinationToTotal", CK_Dance, 6, true, false, "1 2", 28},
    {"PairsCombinationToBShort", CK_Pairs, 6, true, false, "2 1", 24},
};

class CipaOldSteps : public ::testing::TestWithParam<CipaStepCase>
{
};

TEST_P(CipaOldSteps, FollowTheResultAndKind)
{
    const CipaStepCase &k = GetParam();
    Ranking r;
    r.line(1, {5, 0, 50, 40, 15, 60, 0});
    r.line(2, {5, 0, k.bLongBLevel ? 50 : 49, 41, 15, 59, 0});
    r.duel(1, 2, 15, 15);
    r.erg->index = static_cast<int16_t>(k.ergNum);
    const KDA kda = cipaOldKda(k.iKind, 2, k.bShort);
    PlaceCipaOld(&kda, r.erg.get(), r.tov.get());
    EXPECT_EQ(r.order(), k.order);
    EXPECT_EQ(r.places(), "1 2");
    EXPECT_EQ(r.at(1).DecidedBy, k.code);
    EXPECT_EQ(r.at(2).DecidedBy, k.code);
}

INSTANTIATE_TEST_SUITE_P(Steps, CipaOldSteps, ::testing::ValuesIn(kCipaSteps),
                         [](const ::testing::TestParamInfo<CipaStepCase> &info) { return info.param.name; });

} // namespace
