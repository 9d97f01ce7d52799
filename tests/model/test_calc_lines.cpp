// The line tools of the ranking: swapping, sorting, numbering, shared places,
// runs of tied lines and victories within a group.
#include "calcfixture.h"
#include "model/calc/rolcalcutil.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

using calctest::Ranking;
using rol::test::HookRecorder;

namespace {

// Lines of competitors 1..k with the given Crit[0].
Ranking byFirstCrit(std::initializer_list<int> values)
{
    Ranking r;
    int n = 0;
    // Competitor numbers follow the list order, so competitor n starts at position n.
    for (int v : values)
        r.line(++n, {v});
    return r;
}

TEST(Tausche, SwapsWholeLinesWithinTheBound)
{
    Ranking r = byFirstCrit({10, 20, 30});
    r.erg->Line[0].DecidedBy = 7;
    // Positions are 1-based and the last argument is the bound: positions 1 and 3 trade whole
    // lines, so the former first line (value 10, DecidedBy 7) now sits at position 3.
    EXPECT_TRUE(RolCalcUtil::Tausche(r.erg.get(), 1, 3, 3));
    EXPECT_EQ(r.order(), "3 2 1");
    EXPECT_EQ(r.at(3).DecidedBy, 7);
    EXPECT_EQ(r.at(3).Crit[0], 10);
    EXPECT_EQ(r.at(1).Place, 3) << "the place moves with its line";

    // Position 0, a position past the bound of 3 in either argument, and a far-off position are
    // all refused with false, and the order stays as it was.
    for (auto ij : {std::pair<int, int>{0, 1}, {1, 4}, {4, 1}, {2, 97}}) {
        EXPECT_FALSE(RolCalcUtil::Tausche(r.erg.get(), ij.first, ij.second, 3));
        EXPECT_EQ(r.order(), "3 2 1");
    }
}

TEST(SortLines, IsStableInBothDirections)
{
    Ranking r = byFirstCrit({5, 9, 5, 9, 7});
    // Descending gives 9, 9, 7, 5, 5; the equal 9s (competitors 2, 4) and the equal 5s (1, 3) keep
    // their input order.
    SortLines(r.erg.get(), true, 0, 1, 5);
    EXPECT_EQ(r.order(), "2 4 5 1 3");
    // Ascending from the previous order still keeps 1 before 3 and 2 before 4, so ties stay stable
    // in this direction too.
    SortLines(r.erg.get(), false, 0, 1, 5);
    EXPECT_EQ(r.order(), "1 3 5 2 4");
}

TEST(SortLines, WorksOnItsRangeOnlyAndIgnoresUnknownCriteria)
{
    Ranking r = byFirstCrit({1, 2, 3, 4, 5});
    // Only positions 2..4 (values 2, 3, 4) are reversed into 4, 3, 2; positions 1 and 5 are
    // untouched.
    SortLines(r.erg.get(), true, 0, 2, 4);
    EXPECT_EQ(r.order(), "1 4 3 2 5");
    // Criterion indices 10 and -1 leave the table unchanged.
    SortLines(r.erg.get(), true, 10, 1, 5);
    SortLines(r.erg.get(), true, -1, 1, 5);
    EXPECT_EQ(r.order(), "1 4 3 2 5");
    // Swaps beyond the bound are refused: line 5 stays where it is.
    SortLines(r.erg.get(), true, 0, 1, 5, 4);
    // The first four positions still sort descending, as 4 3 2 1.
    EXPECT_EQ(r.order(), "4 3 2 1 5");
}

TEST(Places, NumberAndShare)
{
    Ranking r = byFirstCrit({1, 1, 1, 1});
    NumberPlaces(r.erg.get(), 1, 4);
    r.erg->Line[2].Place = 2;
    SharePlace(r.erg.get(), 2, 4);
    EXPECT_EQ(r.places(), "1 2 2 2");
    // Renumbering positions 3..4 gives them places 3 and 4 by position, which undoes the shared
    // place there.
    NumberPlaces(r.erg.get(), 3, 4);
    EXPECT_EQ(r.places(), "1 2 3 4");
}

// One FindTieRun expectation: the Crit[0] values, the searched range start..end, whether a run is
// found, its bounds von..bis, and Next.
struct RunCase {
    std::initializer_list<int> values;
    int start, end;
    bool bFound;
    int von, bis, next;
};

TEST(FindTieRun, FindsTheFirstRunOfTwoOrMore)
{
    // Next is the position after the run found, or end + 1 when there is none; a one-line range
    // such as 2..2 never holds a run.
    const RunCase cases[] = {
        {{9, 8, 8, 8, 7, 7}, 1, 6, true, 2, 4, 5},
        {{9, 8, 8, 8, 7, 7}, 5, 6, true, 5, 6, 7},
        {{9, 8, 8, 8, 7, 7}, 3, 6, true, 3, 4, 5},
        {{9, 8, 7, 6}, 1, 4, false, 0, 0, 5},
        {{9, 8, 8, 6}, 1, 2, false, 0, 0, 3}, // the run lies beyond the range
        {{5, 5}, 2, 2, false, 0, 0, 3},
    };
    for (const RunCase &c : cases) {
        Ranking r = byFirstCrit(c.values);
        const sTieRun run = FindTieRun(r.erg.get(), c.start, c.end, 0);
        EXPECT_EQ(run.bFound, c.bFound) << c.start << ".." << c.end;
        if (c.bFound) {
            EXPECT_EQ(run.GlVon, c.von);
            EXPECT_EQ(run.GlBis, c.bis);
        }
        EXPECT_EQ(run.Next, c.next);
    }
}

TEST(CalcTiesSmd, CountsOnlyTheRange)
{
    Ranking r = byFirstCrit({0, 0, 0});
    r.duel(1, 2, 20, 10);
    r.duel(1, 3, 5, 25);
    r.duel(2, 3, 30, 0);
    CalcTiesSmd(r.erg.get(), r.tov.get(), 2, 3, 1);
    EXPECT_EQ(r.at(1).Crit[1], 0);
    EXPECT_EQ(r.at(2).Crit[1], 30);
    EXPECT_EQ(r.at(3).Crit[1], 0);
    // Over the whole range, 1 has 20 + 5 = 25, 2 has 10 + 30 = 40 and 3 has 25 + 0 = 25.
    CalcTiesSmd(r.erg.get(), r.tov.get(), 1, 3, 1);
    EXPECT_EQ(r.at(1).Crit[1], 25);
    EXPECT_EQ(r.at(2).Crit[1], 40);
    EXPECT_EQ(r.at(3).Crit[1], 25);
}

TEST(CalcCounts, AreBoundedByTheTables)
{
    HookRecorder hooks;
    KDA kda{};
    kda.cntSkater = 200;
    kda.cntJudges = 12;
    // Counts above the table sizes are clamped to TMaxTene and MaxJudges.
    EXPECT_EQ(CalcSkaterCount(&kda), TMaxTene);
    EXPECT_EQ(CalcJudgeCount(&kda), MaxJudges);
    kda.cntSkater = -3;
    kda.cntJudges = -1;
    // Negative counts give 0.
    EXPECT_EQ(CalcSkaterCount(&kda), 0);
    EXPECT_EQ(CalcJudgeCount(&kda), 0);
}

} // namespace
