/*
 * Checks how a competition result's skating order is worked out. FigureStartPosition and
 * FigureRotationOf rotate the compulsory order from figure to figure, IdxOfSkatingOrder picks
 * which of the three stored orders a result follows, and TOVSortingOrder lists that order. The
 * listing tests call Prepare, then Fill with the count Prepare returns and the chosen order index,
 * and then read positions 1 to EntryCount through Get. Every KDA record starts value-initialised,
 * so any position left unset reads as 0.
 */
#include "model/calc/roltovorder.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

using rol::test::FatalExit;
using rol::test::HookRecorder;

namespace {

// ---- rotation of the compulsory skating order -------------------------------------------------

struct RotationCase {
    const char *name;
    // i is the competitor's place in the compulsory order, f the figure, n the number of
    // competitors and m the number of figures; expected is the base position that competitor takes
    // in figure f.
    int i, f, n, m;
    eFigureRotation variant;
    int expected;
};

void PrintTo(const RotationCase &c, std::ostream *os)
{
    *os << c.name;
}

// With n = 10 and m = 4 the quotient is 2 and the remainder 2, so the two groups of 3 come first
// or last depending on the variant; figure f starts after the groups of the figures before it, and
// positions wrap modulo n back to 1.
const RotationCase kRotations[] = {
    // Ten competitors, four figures: groups of 3, 3, 2, 2 start at 1, 4, 7, 9 ...
    {"TenFourFirstF1", 1, 1, 10, 4, ROT_REMAINDER_FIRST, 1},
    {"TenFourFirstF2", 1, 2, 10, 4, ROT_REMAINDER_FIRST, 4},
    {"TenFourFirstF3", 1, 3, 10, 4, ROT_REMAINDER_FIRST, 7},
    {"TenFourFirstF4", 1, 4, 10, 4, ROT_REMAINDER_FIRST, 9},
    // ... and groups of 2, 2, 3, 3 start at 1, 3, 5, 8.
    {"TenFourLastF1", 1, 1, 10, 4, ROT_REMAINDER_LAST, 1},
    {"TenFourLastF2", 1, 2, 10, 4, ROT_REMAINDER_LAST, 3},
    {"TenFourLastF3", 1, 3, 10, 4, ROT_REMAINDER_LAST, 5},
    {"TenFourLastF4", 1, 4, 10, 4, ROT_REMAINDER_LAST, 8},
    // The third competitor of figure 4 wraps round to the start: 3 + 8 = 11 -> 1.
    {"WrapsRound", 3, 4, 10, 4, ROT_REMAINDER_FIRST, 1},
    // Seven competitors, two figures: shift 3 + min(1, 1) = 4.
    {"SevenTwoFirst", 1, 2, 7, 2, ROT_REMAINDER_FIRST, 5},
    // Remainder-last: shift 3 + max(0, 2 - (2 - 1 + 1)) = 3.
    {"SevenTwoLast", 1, 2, 7, 2, ROT_REMAINDER_LAST, 4},
    {"SevenTwoFourthWraps", 4, 2, 7, 2, ROT_REMAINDER_FIRST, 1},
    // Fewer competitors than figures: figure 3 of 2 competitors starts at 3 - 2 = 1.
    {"FewerThanFiguresF3", 1, 3, 2, 3, ROT_REMAINDER_FIRST, 1},
    {"FewerThanFiguresF2Second", 2, 2, 2, 3, ROT_REMAINDER_FIRST, 1},
    {"OneCompetitor", 1, 3, 1, 4, ROT_REMAINDER_LAST, 1},
    {"NoCompetitor", 1, 2, 0, 4, ROT_REMAINDER_LAST, 0},
    // No figures: nothing to rotate, and no division by zero.
    {"NoFigures", 3, 1, 5, 0, ROT_REMAINDER_FIRST, 3},
    {"NoFiguresNoCompetitor", 1, 1, 0, 0, ROT_REMAINDER_FIRST, 0},
};

class FigureRotation : public ::testing::TestWithParam<RotationCase>
{
};

TEST_P(FigureRotation, GivesTheBasePosition)
{
    const RotationCase &c = GetParam();
    // With m = 0 the call returns i unchanged, and with n = 0 it returns 0, as the last cases of
    // the table require.
    EXPECT_EQ(FigureStartPosition(c.i, c.f, c.n, c.m, c.variant), c.expected);
}

// Each instance is named after its case, so every name in the table must be a distinct identifier
// that gtest accepts.
INSTANTIATE_TEST_SUITE_P(Cases, FigureRotation, ::testing::ValuesIn(kRotations),
                         [](const ::testing::TestParamInfo<RotationCase> &info) { return info.param.name; });

TEST(FigureRotation, RemainderFirstForRuleSets2And6And8)
{
    for (int m = 0; m <= 9; ++m) {
        // Only the values 2, 6 and 8 select remainder-first; every other value from 0 to 9 must
        // select remainder-last, and the value is added to any failure message.
        const bool bFirst = m == 2 || m == 6 || m == 8;
        EXPECT_EQ(FigureRotationOf(m), bFirst ? ROT_REMAINDER_FIRST : ROT_REMAINDER_LAST) << m;
    }
}

// ---- which skating order a result follows --------------------------------------------------------

KDA makeKda(int iKind, bool C, bool S, bool L, int cntSkater = 4)
{
    // Part 0 is always active and parts 1 to 3 follow C, S and L; every field not set here stays
    // zero, including all SkatingOrder entries.
    KDA kda{};
    kda.Wettbewerb = static_cast<uint8_t>(iKind);
    kda.CalcMethod = CM_WOK99;
    kda.bPartActive[0] = 1;
    kda.bPartActive[1] = C;
    kda.bPartActive[2] = S;
    kda.bPartActive[3] = L;
    kda.cntSkater = static_cast<int16_t>(cntSkater);
    return kda;
}

struct OrderCase {
    const char *name;
    int iKind;
    bool S, L;
    // bLongOrderUsed puts a competitor into the third stored order, which tells a long order that
    // holds skaters apart from one that is active but still empty; expected is the 1-based order
    // index.
    bool bLongOrderUsed;
    int ergNum;
    int expected;
};

void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

// Results 1 to 3 map straight to orders 1 to 3 for any kind; results 4 to 6 depend on the kind, on
// the short and long flags and, for result 6, on whether the third order holds anyone.
const OrderCase kOrders[] = {
    {"CompFollowsOrder1", CK_Single, true, true, false, 1, 1},
    {"ShortFollowsOrder2", CK_Dance, true, true, false, 2, 2},
    {"LongFollowsOrder3", CK_Pairs, true, true, false, 3, 3},
    {"SinglesCompShort", CK_Single, true, true, false, 4, 2},
    {"SinglesFreeWithLong", CK_Single, true, true, false, 5, 3},
    {"SinglesFreeWithoutLong", CK_Single, true, false, false, 5, 2},
    {"SinglesCombinationLongOrderFilled", CK_Single, true, true, true, 6, 3},
    {"SinglesCombinationLongOrderEmpty", CK_Single, true, true, false, 6, 1},
    {"SinglesCombinationNoLongWithShort", CK_Single, true, false, false, 6, 2},
    {"SinglesCombinationNoLongNoShort", CK_Single, false, false, false, 6, 1},
    {"DanceCompShort", CK_Dance, true, true, false, 4, 1},
    {"DanceFreeWithLong", CK_Dance, true, true, false, 5, 3},
    {"DanceFreeWithoutLong", CK_Dance, true, false, false, 5, 1},
    {"DanceCombinationLongOrderFilled", CK_Dance, true, true, true, 6, 3},
    {"DanceCombinationLongOrderEmpty", CK_Dance, true, true, false, 6, 1},
    {"DanceCombinationNoLong", CK_Dance, true, false, false, 6, 1},
    // Solo dance follows the rules of the figure kinds here.
    {"SoloDanceCompShort", CK_SoloDance, true, true, false, 4, 2},
};

class SkatingOrderOfResult : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(SkatingOrderOfResult, IsChosenByKindAndParts)
{
    HookRecorder hooks;
    const OrderCase &c = GetParam();
    KDA kda = makeKda(c.iKind, true, c.S, c.L);
    if (c.bLongOrderUsed)
        kda.SkatingOrder[2][3] = 2; // one competitor at position 4
    // In SinglesCombinationLongOrderEmpty the long part is active but the third order is all zero,
    // so the result falls back to order 1 rather than 3.
    EXPECT_EQ(TOVSortingOrder::IdxOfSkatingOrder(&kda, c.ergNum), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkatingOrderOfResult, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<OrderCase> &info) { return info.param.name; });

TEST(SkatingOrderOfResult, UnknownResultOrKindEndsTheProgram)
{
    // Solo dance gets the non-dance text, and the unknown kind 7 is reported with its own message
    // even though result 4 is valid for the known kinds.
    const struct {
        int iKind, ergNum;
        const char *text;
    } cases[] = {
        {CK_Dance, 7, "Wrong tag in ErgNum 7\nin TOVSortingOrder::IdxOfSkatingOrder.\nCompetition type is Dance"},
        {CK_Single, 0, "Wrong tag in ErgNum 0\nin TOVSortingOrder::IdxOfSkatingOrder.\nCompetition type is not Dance"},
        {CK_SoloDance, 8,
         "Wrong tag in ErgNum 8\nin TOVSortingOrder::IdxOfSkatingOrder.\nCompetition type is not Dance"},
        {7, 4, "Wrong tag in pKda->Wettbewerb 7\nin TOVSortingOrder::IdxOfSkatingOrder.\nCompetition type unknown "},
    };
    for (const auto &c : cases) {
        HookRecorder hooks;
        const KDA kda = makeKda(c.iKind, true, true, true);
        // Under the recorder the fatal exit surfaces as a FatalExit exception, so reaching the
        // next line means the call returned instead of ending the program.
        try {
            TOVSortingOrder::IdxOfSkatingOrder(&kda, c.ergNum);
            ADD_FAILURE() << c.text;
        } catch (const FatalExit &e) {
            EXPECT_EQ(e.exitCode, 1);
        }
        const auto messages = hooks.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].caption, " Internal Error ");
    }
}

// ---- listing -------------------------------------------------------------------------------------

void setOrder(KDA &kda, int k, std::initializer_list<int> competitors)
{
    // Order k is stored at index k - 1, and writing begins at its first slot; slots past the list
    // keep their earlier contents, which are zero in a fresh record.
    int pos = 0;
    for (int n : competitors)
        kda.SkatingOrder[k - 1][pos++] = static_cast<int16_t>(n);
}

std::string listed(const TOVSortingOrder &order)
{
    // An empty order gives an empty string, and an unfilled position shows as 0.
    std::string s;
    for (int i = 1; i <= order.EntryCount; ++i)
        s += (i > 1 ? " " : "") + std::to_string(order.Get(i));
    return s;
}

TEST(TovListing, CompulsoryResultFollowsTheLastFiguresRotation)
{
    HookRecorder hooks;
    // Two figures, seven competitors, rule set 8: figure 2 starts at base
    // position 5 and wraps round after position 7.
    KDA kda = makeKda(CK_Single, true, false, false, 7);
    kda.cntFigures = 2;
    setOrder(kda, 1, {3, 1, 4, 7, 5, 2, 6});
    TOVSortingOrder order;
    const int count = order.Prepare(&kda, 1);
    ASSERT_EQ(count, 7);
    // Position 5 of the stored order holds competitor 5, so the listing starts 5 2 6 and then
    // wraps to 3 1 4 7 from position 1.
    order.Fill(&kda, 1, TOVSortingOrder::IdxOfSkatingOrder(&kda, 1), count);
    EXPECT_EQ(listed(order), "5 2 6 3 1 4 7");

    // Under WOK old the rest goes to the last figures: shift 3 + max(0, 2 - 2) = 3.
    kda.CalcMethod = CM_WOK_OLD;
    order.Fill(&kda, 1, 1, count);
    EXPECT_EQ(listed(order), "7 5 2 6 3 1 4");
}

TEST(TovListing, CountIsTheNumberOfOccupiedPositions)
{
    HookRecorder hooks;
    // Three figures and only two competitors in the order: figure 3 starts
    // with the competitor at base position 3 - 2 = 1.
    KDA kda = makeKda(CK_Single, true, false, false, 3);
    kda.cntFigures = 3;
    // The trailing 0 is an empty slot, so Prepare counts two competitors and the rotation uses n =
    // 2 rather than the three in cntSkater.
    setOrder(kda, 1, {2, 3, 0});
    TOVSortingOrder order;
    const int count = order.Prepare(&kda, 1);
    EXPECT_EQ(count, 2);
    order.Fill(&kda, 1, 1, count);
    EXPECT_EQ(listed(order), "2 3");
    // OrderSize takes a 1-based order index: 0 and 4 fall outside the three stored orders and give
    // 0, as does order 2, which was never filled.
    EXPECT_EQ(OrderSize(&kda, 0), 0);
    EXPECT_EQ(OrderSize(&kda, 4), 0);
    EXPECT_EQ(OrderSize(&kda, 2), 0);
}

TEST(TovListing, CombinationFollowsTheLongOrderOnceItHoldsACompetitor)
{
    HookRecorder hooks;
    KDA kda = makeKda(CK_Single, true, true, true, 3);
    kda.cntFigures = 2;
    setOrder(kda, 1, {2, 3, 1});
    TOVSortingOrder order;
    // While the third order is empty, result 6 follows order 1 and lists it as stored, even though
    // there are two figures.
    int k = TOVSortingOrder::IdxOfSkatingOrder(&kda, 6);
    ASSERT_EQ(k, 1);
    order.Fill(&kda, 6, k, order.Prepare(&kda, 6));
    EXPECT_EQ(listed(order), "2 3 1") << "the compulsory order, not rotated";

    setOrder(kda, 3, {3, 1, 2});
    k = TOVSortingOrder::IdxOfSkatingOrder(&kda, 6);
    ASSERT_EQ(k, 3);
    order.Fill(&kda, 6, k, order.Prepare(&kda, 6));
    EXPECT_EQ(listed(order), "3 1 2");
}

TEST(TovListing, DanceCompShortRotatesAsTheItemAfterTheDances)
{
    HookRecorder hooks;
    // Two compulsory dances and the O.S.P. counted with them: the O.S.P. is
    // item 3 of 3; six couples give a shift of 2 x 2 = 4.
    KDA kda = makeKda(CK_Dance, true, true, false, 6);
    kda.CalcMethod = CM_CIPA;
    kda.cntFigures = 2;
    // Result 4 of a dance reads order 1, and the shift of 4 makes the listing begin at the couple
    // in position 5.
    kda.bCompShortCombined = 1;
    setOrder(kda, 1, {1, 2, 3, 4, 5, 6});
    TOVSortingOrder order;
    order.Fill(&kda, 4, TOVSortingOrder::IdxOfSkatingOrder(&kda, 4), order.Prepare(&kda, 4));
    EXPECT_EQ(listed(order), "5 6 1 2 3 4");
}

TEST(TovListing, PositionsOutsideTheListGiveZero)
{
    HookRecorder hooks;
    KDA kda = makeKda(CK_Single, false, false, true, 2);
    setOrder(kda, 3, {2, 1});
    TOVSortingOrder order;
    // Fill gets the index and a count of 2 directly, so Get answers only for positions 1 and 2;
    // any other position, whether negative or far past the end, reads 0.
    order.Fill(&kda, 3, 3, 2);
    EXPECT_EQ(order.Get(0), 0);
    EXPECT_EQ(order.Get(3), 0);
    EXPECT_EQ(order.Get(97), 0);
    EXPECT_EQ(order.Get(-5), 0);

    // A record without figures but with the O.S.P. counted as an item would
    // rotate before position 1; nobody is listed there.
    KDA odd = makeKda(CK_Dance, true, true, false, 3);
    odd.cntFigures = 0;
    odd.bCompShortCombined = 1;
    setOrder(odd, 1, {1, 2, 3});
    order.Fill(&odd, 1, 1, 3);
    EXPECT_EQ(listed(order), "0 0 0");
}

} // namespace
