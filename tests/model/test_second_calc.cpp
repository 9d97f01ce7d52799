// The second calculation on cases worked out by hand: the arithmetic of each
// case is in its comment, the expectations are what that arithmetic gives.
// Most cases are the O.D./O.S.P. (result 2) of a dance competition, where a
// judge's tie on the total goes to the B mark and a tie in majority victories
// goes to separate majority victories, the B totals of the short programme,
// total victories and the points.
#include "calcfixture.h"
#include "model/check/rolsecondcalc.h"

#include <gtest/gtest.h>

#include <string>

using calctest::Competition;
using rol::check::ComputeResult;
using rol::check::DeriveTotals;
using rol::check::sSecondResult;

namespace {

struct Outcome {
    std::string order;  // competitor numbers in line order
    std::string places; // places in line order
    std::string codes;  // DecidedBy in line order
};

Outcome outcome(const sSecondResult &r)
{
    Outcome o;
    for (int n = 0; n < r.erg->AnzGewLf; ++n) {
        const ErgLine &l = r.erg->Line[n];
        const char *sep = n ? " " : "";
        o.order += sep + std::to_string(l.Skater);
        o.places += sep + std::to_string(l.Place);
        o.codes += sep + std::to_string(l.DecidedBy);
    }
    return o;
}

sSecondResult computeShort(Competition &c)
{
    DeriveTotals(c.kda, c.tene.get());
    sSecondResult r;
    ComputeResult(c.kda, c.tene.get(), RES_SHORT, 0, r);
    return r;
}

// Anna 1, Berta 2, Clara 3, Dora 4; three judges unless a case says otherwise.
// Every judge's total is 100 x (A + B).

// A cycle: judge 1 has Anna > Berta > Clara, judge 2 Berta > Clara > Anna,
// judge 3 Clara > Anna > Berta:
//   judge totals (A + B)   J1   J2   J3        B marks     B total
//   Anna                  102  100  101        52 50 51     153
//   Berta                 101  102  100        51 52 50     153
//   Clara                 100  101  102        50 51 52     153
// Anna beats Berta 2:1 (20 against 10), Berta beats Clara 2:1, Clara beats
// Anna 2:1: each has one majority victory (10) and 30 separate victories.
void cycleWithEqualBTotals(Competition &c)
{
    c.shortMarks(1, {50, 50, 50}, {52, 50, 51});
    c.shortMarks(2, {50, 50, 50}, {51, 52, 50});
    c.shortMarks(3, {50, 50, 50}, {50, 51, 52});
}

constexpr int kQueueRuleSets[] = {CM_CIPA, CM_WOK, CM_WOK99};

TEST(SecondCalcDance, MajorityVictoriesDecideAlone)
{
    // Five judges; B marks all 5.0, A marks:
    //   Anna  5.3 5.3 5.3 5.1 5.1    Berta 5.2 x5    Clara 5.1 5.1 5.1 5.3 5.3
    // Anna-Berta: judges 1-3 for Anna, 4-5 for Berta: 30:20, a majority for Anna.
    // Anna-Clara: 1-3 Anna, 4-5 Clara: 30:20. Berta-Clara: 1-3 Berta: 30:20.
    // Majority victories x 10: Anna 20, Berta 10, Clara 0.
    for (int iMethod : kQueueRuleSets) {
        Competition c(CK_Dance, iMethod, 5, 3, false, true, false);
        c.shortMarks(1, {53, 53, 53, 51, 51}, {50, 50, 50, 50, 50});
        c.shortMarks(2, {52, 52, 52, 52, 52}, {50, 50, 50, 50, 50});
        c.shortMarks(3, {51, 51, 51, 53, 53}, {50, 50, 50, 50, 50});
        const sSecondResult r = computeShort(c);
        const Outcome o = outcome(r);
        EXPECT_EQ(o.order, "1 2 3") << iMethod;
        EXPECT_EQ(o.places, "1 2 3") << iMethod;
        EXPECT_EQ(o.codes, "0 0 0") << iMethod;
        EXPECT_EQ(r.erg->Line[0].Crit[CRIT_MAJORITY], 20);
        EXPECT_EQ(r.tov[0][1], 30);
        EXPECT_EQ(r.tov[1][0], 20);
        EXPECT_EQ(r.duel(1, 2).forFirst, 3);
        EXPECT_EQ(r.erg->Line[0].Crit[CRIT_FLAGS], 1); // majority victories only
    }
}

TEST(SecondCalcDance, SeparateMajorityVictoriesBreakACycle)
{
    // Five judges: judges 1-2 Anna > Berta > Clara, 3-4 Berta > Clara > Anna,
    // judge 5 Clara > Anna > Berta (B marks alike, A marks give the order).
    // Anna-Berta 3:2 (30:20), Berta-Clara 4:1 (40:10), Clara-Anna 3:2 (30:20):
    // one majority victory each (10). Separate victories: Anna 30 + 20 = 50,
    // Berta 20 + 40 = 60, Clara 10 + 30 = 40: Berta, Anna, Clara.
    for (int iMethod : kQueueRuleSets) {
        Competition c(CK_Dance, iMethod, 5, 3, false, true, false);
        c.shortMarks(1, {53, 53, 51, 51, 52}, {50, 50, 50, 50, 50});
        c.shortMarks(2, {52, 52, 53, 53, 51}, {50, 50, 50, 50, 50});
        c.shortMarks(3, {51, 51, 52, 52, 53}, {50, 50, 50, 50, 50});
        const sSecondResult r = computeShort(c);
        const Outcome o = outcome(r);
        EXPECT_EQ(o.order, "2 1 3") << iMethod;
        EXPECT_EQ(o.places, "1 2 3") << iMethod;
        EXPECT_EQ(o.codes, "1 1 1") << iMethod;
        EXPECT_EQ(r.erg->Line[0].Crit[CRIT_MAJORITY_TIE], 60);
        EXPECT_EQ(r.erg->Line[1].Crit[CRIT_MAJORITY_TIE], 50);
        EXPECT_EQ(r.erg->Line[2].Crit[CRIT_MAJORITY_TIE], 40);
        EXPECT_EQ(r.erg->Line[0].Crit[CRIT_FLAGS], 1 | 2);
    }
}

TEST(SecondCalcDance, BTotalsOfTheShortBreakAnEvenCycle)
{
    // The cycle of cycleWithEqualBTotals with the same judge totals but other
    // B marks:   A marks        B marks     B total
    //   Anna     51 49 50       51 51 51    153
    //   Berta    51 52 50       50 50 50    150
    //   Clara    48 49 50       52 52 52    156
    // Majority victories 10 each, separate victories 30 each; the B totals
    // order Clara 156, Anna 153, Berta 150.
    for (int iMethod : kQueueRuleSets) {
        Competition c(CK_Dance, iMethod, 3, 3, false, true, false);
        c.shortMarks(1, {51, 49, 50}, {51, 51, 51});
        c.shortMarks(2, {51, 52, 50}, {50, 50, 50});
        c.shortMarks(3, {48, 49, 50}, {52, 52, 52});
        const sSecondResult r = computeShort(c);
        const Outcome o = outcome(r);
        EXPECT_EQ(o.order, "3 1 2") << iMethod;
        EXPECT_EQ(o.places, "1 2 3") << iMethod;
        EXPECT_EQ(o.codes, "24 24 24") << iMethod;
        EXPECT_EQ(r.erg->Line[0].Crit[CRIT_SHORT_B], 156);
        EXPECT_EQ(r.erg->Line[0].Crit[CRIT_FLAGS], 1 | 2 | 8);
    }
}

// Dora below the cycle, with the judges' own ties:
//   judge 1: Dora 5.0 + 5.0 = 100 = Clara's 100 and B 5.0 = 5.0: even, 5 each;
//   judge 2: Dora 4.9 + 5.0 = 99, below everybody;
//   judge 3: Dora 5.1 + 5.0 = 101 = Anna's 101, Anna's B 5.1 > 5.0: Anna's;
//            above Berta's 100, below Clara's 102.
// Against Dora: Anna 30, Berta 20 (judges 1, 2), Clara 5 + 10 + 10 = 25. All
// three beat Dora by a majority (more than 15): 20 majority victories each;
// Dora 0. Separate victories 30 each, B totals 153 each; total victories
// Anna 30 + 30 = 60, Clara 30 + 25 = 55, Berta 30 + 20 = 50.
void addDoraBelowTheCycle(Competition &c)
{
    c.shortMarks(4, {50, 49, 51}, {50, 50, 50});
}

TEST(SecondCalcDance, TotalVictoriesCountTheDuelsWithEveryone)
{
    for (int iMethod : kQueueRuleSets) {
        Competition c(CK_Dance, iMethod, 3, 4, false, true, false);
        cycleWithEqualBTotals(c);
        addDoraBelowTheCycle(c);
        const sSecondResult r = computeShort(c);
        const Outcome o = outcome(r);
        EXPECT_EQ(o.order, "1 3 2 4") << iMethod;
        EXPECT_EQ(o.places, "1 2 3 4") << iMethod;
        EXPECT_EQ(o.codes, "26 26 26 0") << iMethod;
        EXPECT_EQ(r.tov[2][3], 25); // Clara against Dora: one judge even
        EXPECT_EQ(r.tov[3][2], 5);
        EXPECT_EQ(r.duel(3, 4).even, 1);
        EXPECT_EQ(r.tov[0][3], 30); // Anna against Dora: judge 3 by the B mark
        EXPECT_EQ(r.erg->Line[1].Crit[CRIT_TOV_SUM], 55);
        EXPECT_EQ(r.erg->Line[0].Crit[CRIT_FLAGS], 1 | 2 | 8 | 16);
        EXPECT_EQ(r.erg->Line[3].Crit[CRIT_FLAGS], 1);
    }
}

TEST(SecondCalcDance, PointsThenThousandthsThenTheSamePlace)
{
    struct Case {
        const char *name;
        int annaJudge1A; // Anna's A mark of judge 1 (B 5.2): her judge-1 total
        const char *order, *places, *codes;
    };
    // The cycle with equal B totals; only Anna's points change, never the
    // judges' order (her judge-1 total stays the highest):
    //  - A 5.0: every sum 30.3 (30300 thousandths): points 30 and 300 each:
    //    nothing separates them, one place for all, code 28.
    //  - A 6.0: Anna 31.3: points 31 against 30: Anna first, Berta and Clara
    //    still 30 and 300: they share place 2.
    const Case cases[] = {
        {"AllEqual", 50, "1 2 3", "1 1 1", "28 28 28"},
        {"PointsFirst", 60, "1 2 3", "1 2 2", "28 28 28"},
    };
    for (const Case &k : cases) {
        for (int iMethod : kQueueRuleSets) {
            Competition c(CK_SoloDance, iMethod, 3, 3, false, true, false);
            cycleWithEqualBTotals(c);
            c.skater(1).Line[LINE_SHORT_A].Mark[0] = static_cast<int8_t>(k.annaJudge1A);
            const sSecondResult r = computeShort(c);
            const Outcome o = outcome(r);
            EXPECT_EQ(o.order, k.order) << k.name << " " << iMethod;
            EXPECT_EQ(o.places, k.places) << k.name << " " << iMethod;
            EXPECT_EQ(o.codes, k.codes) << k.name << " " << iMethod;
            EXPECT_EQ(r.erg->Line[1].Crit[CRIT_FLAGS], 1 | 2 | 8 | 16 | 32) << k.name;
        }
    }
}

TEST(SecondCalcDance, ThousandthsOfTheCombinedPointsDecide)
{
    // Compulsory dances and O.D. (result 4), the compulsory part weighing 0
    // and the O.D. 1/3, each judge's third truncated. Anna's judge-1 A mark
    // is 5.1, so her O.D. totals are 103, 100, 101 (the judges' order of the
    // cycle stays):
    //   Anna  10300 / 3 + 10000 / 3 + 10100 / 3 = 3433 + 3333 + 3366 = 10132
    //   Berta 10100 / 3 + 10200 / 3 + 10000 / 3 = 3366 + 3400 + 3333 = 10099
    //   Clara 10000 / 3 + 10100 / 3 + 10200 / 3 = 3333 + 3366 + 3400 = 10099
    // Tied through total victories (B totals 153 each); points 10 each;
    // thousandths Anna 132, Berta and Clara 99: they share place 2.
    for (int iMethod : kQueueRuleSets) {
        Competition c(CK_Dance, iMethod, 3, 3, true, true, false, 1);
        cycleWithEqualBTotals(c);
        c.skater(1).Line[LINE_SHORT_A].Mark[0] = 51;
        c.kda.MultComp = 0;
        c.kda.MultShort = 1;
        c.kda.DivShort = 3;
        for (int n = 1; n <= 3; ++n)
            c.figure(n, 1, {50, 50, 50});
        DeriveTotals(c.kda, c.tene.get());
        EXPECT_EQ(c.skater(1).GrandTotal[RES_COMP_SHORT - 1], 10132);
        EXPECT_EQ(c.skater(2).GrandTotal[RES_COMP_SHORT - 1], 10099);
        sSecondResult r;
        ComputeResult(c.kda, c.tene.get(), RES_COMP_SHORT, 0, r);
        const Outcome o = outcome(r);
        EXPECT_EQ(o.order, "1 2 3") << iMethod;
        EXPECT_EQ(o.places, "1 2 2") << iMethod;
        EXPECT_EQ(o.codes, "28 28 28") << iMethod;
        EXPECT_EQ(r.erg->Line[0].Crit[CRIT_POINTS_LO], 132);
    }
}

TEST(SecondCalcOldRuleSets, TheLegacyChainsWriteTheirOwnCodes)
{
    // Dora below the cycle (see addDoraBelowTheCycle): the three tie on
    // majority victories and separate victories.
    //  - WOK old: separate victories (code 1), then total victories (code 3)
    //    order Anna 60, Clara 55, Berta 50.
    //  - CIPA old: the tie gets 20, separate victories hand it to the B
    //    totals of the short (24), equal at 153, so to total victories (26).
    struct Case {
        int iMethod;
        const char *codes;
    };
    const Case cases[] = {{CM_WOK_OLD, "3 3 3 0"}, {CM_CIPA_OLD, "26 26 26 0"}, {CM_CIPA_OLD_VARIANT, "26 26 26 0"}};
    for (const Case &k : cases) {
        Competition c(CK_Dance, k.iMethod, 3, 4, false, true, false);
        cycleWithEqualBTotals(c);
        addDoraBelowTheCycle(c);
        const sSecondResult r = computeShort(c);
        const Outcome o = outcome(r);
        EXPECT_EQ(o.order, "1 3 2 4") << k.iMethod;
        EXPECT_EQ(o.places, "1 2 3 4") << k.iMethod;
        EXPECT_EQ(o.codes, k.codes) << k.iMethod;
        EXPECT_EQ(r.erg->Line[0].Crit[CRIT_FLAGS], 0) << k.iMethod;
    }
}

TEST(SecondCalcOldRuleSets, CipaOldSharesWithCode39)
{
    // The even cycle: every criterion equal (30300 thousandths each).
    Competition c(CK_Dance, CM_CIPA_OLD, 3, 3, false, true, false);
    cycleWithEqualBTotals(c);
    const Outcome o = outcome(computeShort(c));
    EXPECT_EQ(o.places, "1 1 1");
    EXPECT_EQ(o.codes, "39 39 39");
}

TEST(SecondCalcTotals, WeightsTruncatePerJudgeAndPart)
{
    // Compulsory 1/3 and long 2/3: a compulsory judge total of
    // 100 x (5.0 + 5.1) = 10100 over two figures contributes 10100 / 3 = 3366,
    // not 3367; the long total 100 x (50 + 50) = 10000
    // contributes 20000 / 3 = 6666. Combination: 3366 + 6666 = 10032.
    Competition c(CK_Single, CM_WOK99, 1, 1, true, false, true, 2);
    c.kda.MultComp = 1;
    c.kda.DivComp = 3;
    c.kda.MultLong = 2;
    c.kda.DivLong = 3;
    c.figure(1, 1, {50});
    c.figure(1, 2, {51});
    c.longMarks(1, {50}, {50});
    DeriveTotals(c.kda, c.tene.get());
    EXPECT_EQ(c.skater(1).ResultBlock[0].JudgeTotal[0], 10100);
    EXPECT_EQ(c.skater(1).ResultBlock[RES_COMBINED - 1].JudgeTotal[0], 3366 + 6666);
    EXPECT_EQ(c.skater(1).ResultBlock[RES_COMBINED - 1].bComplete, 1);
}

TEST(SecondCalcTotals, AMissingPartKeepsACompetitorOutOfTheCombinedResult)
{
    // Two competitors with short marks, only the first with long marks:
    // the second is not in result 5; before anybody had long marks both were.
    Competition c(CK_Single, CM_WOK99, 1, 2, false, true, true);
    c.shortMarks(1, {50}, {50});
    c.shortMarks(2, {50}, {50});
    DeriveTotals(c.kda, c.tene.get());
    EXPECT_EQ(c.skater(2).ResultBlock[RES_SHORT_LONG - 1].bComplete, 1);
    c.longMarks(1, {50}, {50});
    DeriveTotals(c.kda, c.tene.get());
    EXPECT_EQ(c.skater(1).ResultBlock[RES_SHORT_LONG - 1].bComplete, 1);
    EXPECT_EQ(c.skater(2).ResultBlock[RES_SHORT_LONG - 1].bComplete, 0);
}

TEST(SecondCalcJudges, PlacementNumbersShareTheBestOfARun)
{
    // One judge, totals 3.0 + 2.7 = 5.7 twice and 2.9 + 2.7 = 5.6, the B
    // marks equal: placement numbers 1, 1, 3, and the judge's even duel of
    // the first two counts 5 each.
    Competition c(CK_Single, CM_WOK99, 1, 3, false, true, false);
    c.shortMarks(1, {30}, {27});
    c.shortMarks(2, {30}, {27});
    c.shortMarks(3, {29}, {27});
    const sSecondResult r = computeShort(c);
    EXPECT_EQ(r.placement(1, 1), 1);
    EXPECT_EQ(r.placement(1, 2), 1);
    EXPECT_EQ(r.placement(1, 3), 3);
    EXPECT_EQ(r.tov[0][1], 5); // the judge cannot separate them
}

TEST(SecondCalcIsu, NoPlacementIsCalculated)
{
    Competition c(CK_Single, CM_ISU, 3, 3, false, true, false);
    cycleWithEqualBTotals(c);
    const sSecondResult r = computeShort(c);
    EXPECT_EQ(r.erg->AnzGewLf, 0);
    EXPECT_EQ(r.erg->index, RES_SHORT);
    EXPECT_FALSE(r.bTovMade);
}

} // namespace
