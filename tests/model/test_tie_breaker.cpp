// The rule-queue tie breaker of CIPA, WOK and WOK99: the queues per kind and
// result, the ranking they produce, and the interpreter's internal errors.
#include "calcfixture.h"
#include "model/calc/rolcalcutil.h"
#include "model/calc/roltiebreak.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using calctest::Ranking;
using rol::test::FatalExit;
using rol::test::HookRecorder;

namespace {

// Substring test, so the trace checks below can match fragments of the debug text without fixing
// the whole trace.
bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// ---- the queues -------------------------------------------------------------------------------

// Slots visited from R1 until total victories (R4), as "1 3 4".
std::string chainAfterR1(const RollTieBreaker &tb)
{
    // The walk starts after R1, so "1" is written first and R1's NextRule is the first slot added.
    // Example: SinglesShort goes R1 to 3, then R3 to 4, giving "1 3 4".
    std::string s = "1";
    int slot = tb.Rule(1).NextRule;
    // The guard caps the walk at five hops, so a queue that never reaches slot 4 yields a string
    // that fails the comparison instead of looping forever.
    for (int guard = 0; guard < 5; ++guard) {
        s += " " + std::to_string(slot);
        if (slot == 4)
            break;
        slot = tb.Rule(slot).NextRule;
    }
    return s;
}

// chain is the string chainAfterR1 is expected to return for this kind and result number.
struct QueueCase {
    const char *name;
    int iKind;
    int ergNum;
    const char *chain;
};

// Lets gtest print only the case name in failure output.
void PrintTo(const QueueCase &c, std::ostream *os)
{
    *os << c.name;
}

// Only the slots between R1 and R4 differ between queues. R2 holds the long B totals and R3 the
// short B totals, and each is used only where the chain passes through it. For example, singles
// free uses both, while dance free goes straight from R1 to R4.
const QueueCase kQueues[] = {
    {"SinglesCompulsory", CK_Single, 1, "1 4"},
    {"SinglesShort", CK_Single, 2, "1 3 4"},
    {"SinglesLong", CK_Single, 3, "1 2 4"},
    {"SinglesCompShort", CK_Single, 4, "1 4"},
    {"SinglesFree", CK_Single, 5, "1 2 3 4"},
    {"SinglesCombination", CK_Single, 6, "1 4"},
    {"SinglesElimination", CK_Single, 7, "1 4"},
    {"SinglesFigure", CK_Single, 8, "1 4"},
    {"PrecisionFree", CK_Precision, 5, "1 2 3 4"},
    {"ShowLong", CK_Show, 3, "1 2 4"},
    {"DanceCompulsory", CK_Dance, 1, "1 4"},
    {"DanceShort", CK_Dance, 2, "1 3 4"},
    {"DanceLong", CK_Dance, 3, "1 2 4"},
    {"DanceCompShort", CK_Dance, 4, "1 3 4"},
    {"DanceFree", CK_Dance, 5, "1 4"},
    {"DanceCombination", CK_Dance, 6, "1 2 3 4"},
    {"SoloDanceCompShort", CK_SoloDance, 4, "1 3 4"},
    {"SoloDanceFigure", CK_SoloDance, 8, "1 4"},
    {"Kind99Free", CK_LowerWins, 5, "1 2 3 4"},
    {"Kind99Combination", CK_LowerWins, 6, "1 4"},
};

class PlacementQueue : public ::testing::TestWithParam<QueueCase>
{
};

TEST_P(PlacementQueue, ChainsTheRulesOfKindAndResult)
{
    HookRecorder hooks;
    const QueueCase &c = GetParam();
    Ranking r;
    RollTieBreaker tb(r.erg.get(), r.tov.get(), 0);
    BuildPlacementQueue(&tb, c.iKind, c.ergNum);
    // Nine slots, R0 to R8, are laid out for every kind and result. Unused ones hold TOP_STOP.
    EXPECT_EQ(tb.Count(), 9);
    EXPECT_EQ(chainAfterR1(tb), c.chain);

    // The rules every queue shares: opcode, criterion, code, flags, next.
    const int common[][5] = {
        {TOP_MAJORITY, 0, 0, 1, 1},   {TOP_SEPARATE, 1, 1, 2, -1},  {TOP_TOTAL, 4, 26, 16, 5},
        {TOP_POINTS_1, 5, 28, 32, 6}, {TOP_POINTS_2, 6, 28, 32, 7}, {TOP_SAME_PLACES, 0, 28, 0, 8},
    };
    // Pairs each row of common with its slot: R0 majority, R1 separate, R4 total victories, R5 and
    // R6 points, R7 same places. R1's next rule is -1 in the table because it varies and is
    // checked through the chain.
    const int slots[] = {0, 1, 4, 5, 6, 7};
    for (int k = 0; k < 6; ++k) {
        const sTieRule &rule = tb.Rule(slots[k]);
        EXPECT_EQ(rule.Opcode, common[k][0]) << "R" << slots[k];
        EXPECT_EQ(rule.Criterion, common[k][1]) << "R" << slots[k];
        EXPECT_EQ(rule.Code, common[k][2]) << "R" << slots[k];
        EXPECT_EQ(rule.Flags, common[k][3]) << "R" << slots[k];
        if (common[k][4] >= 0) {
            EXPECT_EQ(rule.NextRule, common[k][4]) << "R" << slots[k];
        }
        // None of the shared rules has a condition, and each true branch points at the empty slot
        // R8.
        EXPECT_EQ(rule.Condition, -1);
        EXPECT_EQ(rule.TrueBranch, 8);
    }
    // For CK_LowerWins the points and B rules rank lower values first. The victory rules R0, R1
    // and R4 stay descending.
    const bool bLower = c.iKind == CK_LowerWins;
    EXPECT_EQ(tb.Rule(0).Descending, 1);
    EXPECT_EQ(tb.Rule(1).Descending, 1);
    EXPECT_EQ(tb.Rule(4).Descending, 1);
    EXPECT_EQ(tb.Rule(5).Descending, bLower ? 0 : 1);
    EXPECT_EQ(tb.Rule(6).Descending, bLower ? 0 : 1);
    EXPECT_EQ(tb.Rule(7).Descending, bLower ? 0 : 1);
    // Slots 2 and 3 are checked only when the queue fills them. Otherwise they hold TOP_STOP.
    for (int slot : {2, 3}) {
        if (tb.Rule(slot).Opcode != TOP_STOP) {
            EXPECT_EQ(tb.Rule(slot).Descending, bLower ? 0 : 1) << "R" << slot;
        }
    }
    // Flag bits line up with the rules: 1 majority, 2 separate, 4 long B, 8 short B, 16 total
    // victories, 32 points.
    if (tb.Rule(2).Opcode != TOP_STOP) {
        EXPECT_EQ(tb.Rule(2).Opcode, TOP_B_LONG);
        EXPECT_EQ(tb.Rule(2).Code, 22);
        EXPECT_EQ(tb.Rule(2).Flags, 4);
    }
    if (tb.Rule(3).Opcode != TOP_STOP) {
        EXPECT_EQ(tb.Rule(3).Opcode, TOP_B_SHORT);
        EXPECT_EQ(tb.Rule(3).Code, 24);
        EXPECT_EQ(tb.Rule(3).Flags, 8);
    }
    EXPECT_EQ(tb.Rule(8).Opcode, TOP_STOP) << "R8 is never filled";
}

// The name generator gives each instance its case name.
INSTANTIATE_TEST_SUITE_P(Queues, PlacementQueue, ::testing::ValuesIn(kQueues),
                         [](const ::testing::TestParamInfo<QueueCase> &info) { return info.param.name; });

// ---- ranking ----------------------------------------------------------------------------------

KDA kdaFor(int iKind, int cntSkater)
{
    // Zero-initialised apart from kind, WOK99, competitor count and five judges.
    KDA kda{};
    kda.Wettbewerb = static_cast<uint8_t>(iKind);
    kda.CalcMethod = CM_WOK99;
    kda.cntSkater = static_cast<int16_t>(cntSkater);
    kda.cntJudges = 5;
    return kda;
}

std::string flags(const Ranking &r)
{
    std::string s;
    for (int i = 1; i <= r.erg->AnzGewLf; ++i)
        s += (i > 1 ? " " : "") + std::to_string(r.at(i).Crit[CRIT_FLAGS]);
    return s;
}

// Crit: {majority, separate, long B, short B, total, points, thousandths}.
TEST(TieBreaker, FourTiedSplitTwoTwoThenBLongThenPoints)
{
    // Long programme, singles, five judges. 1 and 2 beat 3 and 4 by 30 : 20
    // and draw among themselves, as do 3 and 4: separate victories 85, 85,
    // 65, 65. The upper pair goes to the long B totals: 2 (151) before 1
    // (150). The lower pair is level on B totals and total victories; the
    // points put 4 (40) before 3 (39).
    Ranking r;
    r.line(1, {20, 0, 150, 0, 100, 50, 0});
    r.line(2, {20, 0, 151, 0, 100, 50, 0});
    r.line(3, {20, 0, 140, 0, 90, 39, 0});
    r.line(4, {20, 0, 140, 0, 90, 40, 0});
    r.duel(1, 2, 25, 25);
    r.duel(3, 4, 25, 25);
    // Each of 1 and 2 wins 30 against each of 3 and 4, which gives the pairs their gap in separate
    // victories.
    for (int a : {1, 2})
        for (int b : {3, 4})
            r.duel(a, b, 30, 20);
    // RES_LONG selects the long queue, "1 2 4" for singles in kQueues, so the short B totals are
    // never consulted.
    r.erg->index = RES_LONG;
    const KDA kda = kdaFor(CK_Single, 4);
    MakePlacementCIPANew(&kda, r.erg.get(), r.tov.get(), CK_Single);
    EXPECT_EQ(r.erg->bSorted, 1);
    EXPECT_EQ(r.order(), "2 1 4 3");
    EXPECT_EQ(r.places(), "1 2 3 4");
    EXPECT_EQ(r.codes(), "22 22 28 28");
    // 7 = 1|2|4: the upper pair is settled by the long B totals. 55 = 1|2|4|16|32: the lower pair
    // went on through total victories to the points.
    EXPECT_EQ(flags(r), "7 7 55 55");
    EXPECT_EQ(r.at(1).Crit[CRIT_MAJORITY_TIE], 85);
    EXPECT_EQ(r.at(3).Crit[CRIT_MAJORITY_TIE], 65);
}

TEST(TieBreaker, RulesAppliedAreFlagged)
{
    // Separated by total victories after majority, separate and long B: 1 + 2 + 4 + 16.
    Ranking r;
    r.line(1, {5, 0, 150, 0, 80});
    r.line(2, {5, 0, 150, 0, 85});
    // The even duel keeps them level on separate victories too. The long B totals are equal at
    // 150, so total victories (85 over 80) decide and write code 26.
    r.duel(1, 2, 25, 25);
    r.erg->index = RES_LONG;
    const KDA kda = kdaFor(CK_Pairs, 2);
    MakePlacementCIPANew(&kda, r.erg.get(), r.tov.get(), CK_Pairs);
    EXPECT_EQ(r.order(), "2 1");
    EXPECT_EQ(flags(r), "23 23");
    EXPECT_EQ(r.codes(), "26 26");
}

TEST(TieBreaker, LevelThroughThePointsSharesThePlace)
{
    HookRecorder hooks;
    Ranking r;
    r.line(1, {30, 0, 0, 0, 90, 60, 0});
    r.line(2, {15, 0, 0, 0, 50, 55, 500});
    r.line(3, {15, 0, 0, 0, 50, 55, 500});
    r.line(4, {0, 0, 0, 0, 10, 40, 0});
    r.duel(2, 3, 25, 25);
    // RES_COMP uses the chain "1 4", so no B rule runs. That is why 51 = 1|2|16|32 carries no 4 or
    // 8.
    r.erg->index = RES_COMP;
    const KDA kda = kdaFor(CK_Single, 4);
    MakePlacementCIPANew(&kda, r.erg.get(), r.tov.get(), CK_Single);
    EXPECT_EQ(r.order(), "1 2 3 4");
    EXPECT_EQ(r.places(), "1 2 2 4");
    EXPECT_EQ(r.codes(), "0 28 28 0") << "untied lines keep 0; the shared ones keep the points' code";
    EXPECT_EQ(flags(r), "1 51 51 1");
    // The trace is compared verbatim, spacing and line breaks included, so any change to the debug
    // text breaks these checks.
    const std::string trace = hooks.debugText();
    EXPECT_TRUE(contains(trace, "Searching for same Majority Victories\n"
                                "MD: Equality found   2   3Searching for same Separate Majority Victories\n"
                                "SMD: Equality found   2   3\n"
                                "Searching for same Total Victories\n"));
    EXPECT_TRUE(contains(trace, "Points (2): Equality found   2   3\nAssigning same places   2   3\n"));
}

// Two lines level on majority and separate victories. The long B totals
// favour 1, total victories favour 2.
struct BTotalsCase {
    const char *name;
    int iKind;
    int ergNum;
    const char *order;
    int code;
};

void PrintTo(const BTotalsCase &c, std::ostream *os)
{
    *os << c.name;
}

// The lines set up at 596: long B 151 against 150 favours 1, and total victories 45 against 40
// favour 2. A queue that skips the B totals reaches total victories (code 26) and puts 2 first.
const BTotalsCase kBTotals[] = {
    {"SinglesFreeUsesLongB", CK_Single, 5, "1 2", 22},
    {"DanceFreeSkipsTheBTotals", CK_Dance, 5, "2 1", 26},
    {"SoloDanceFreeSkipsTheBTotals", CK_SoloDance, 5, "2 1", 26},
    {"DanceCombinationUsesLongB", CK_Dance, 6, "1 2", 22},
    {"SinglesCombinationSkipsTheBTotals", CK_Single, 6, "2 1", 26},
    {"Kind99LongRanksLowerBFirst", CK_LowerWins, 3, "2 1", 22},
};

class BTotals : public ::testing::TestWithParam<BTotalsCase>
{
};

TEST_P(BTotals, AreUsedWhereTheResultCallsForThem)
{
    const BTotalsCase &k = GetParam();
    Ranking r;
    r.line(1, {5, 0, 151, 140, 40, 50, 0});
    r.line(2, {5, 0, 150, 140, 45, 50, 0});
    r.duel(1, 2, 25, 25);
    r.erg->index = static_cast<int16_t>(k.ergNum);
    const KDA kda = kdaFor(k.iKind, 2);
    MakePlacementCIPANew(&kda, r.erg.get(), r.tov.get(), k.iKind);
    EXPECT_EQ(r.order(), k.order);
    // Both tied lines carry the code of the rule that separated them.
    EXPECT_EQ(r.codes(), std::to_string(k.code) + " " + std::to_string(k.code));
}

INSTANTIATE_TEST_SUITE_P(Cases, BTotals, ::testing::ValuesIn(kBTotals),
                         [](const ::testing::TestParamInfo<BTotalsCase> &info) { return info.param.name; });

TEST(TieBreaker, Kind99RanksLowerPointsFirstButHigherVictories)
{
    Ranking r;
    // Lines are entered out of order (3, 1, 2) so that the expected order comes from the ranking
    // itself.
    r.line(3, {20, 0, 0, 0, 60, 90, 0});
    r.line(1, {10, 0, 0, 0, 40, 51, 0});
    r.line(2, {10, 0, 0, 0, 40, 50, 0});
    r.duel(1, 2, 25, 25);
    r.erg->index = RES_COMP;
    const KDA kda = kdaFor(CK_Single, 3);
    // kda still says CK_Single. The kind argument alone makes points ascending here, so 2 (50)
    // precedes 1 (51), while 3 keeps first place on 20 majority victories despite its 90 points.
    MakePlacementCIPANew(&kda, r.erg.get(), r.tov.get(), CK_LowerWins);
    EXPECT_EQ(r.order(), "3 2 1");
    EXPECT_EQ(r.codes(), "0 28 28");
}

// ---- internal errors ----------------------------------------------------------------------------

TEST(TieBreakerFatal, WrongResultNumberOrKind)
{
    // Result numbers 9 and 0 are outside the accepted indices, and kind 7 has no method.
    const struct {
        int ergNum, iKind;
        const char *text;
    } cases[] = {
        {9, CK_Single, "Fatal error in MakePlacementCIPANew.\nWrong erg->index!"},
        {0, CK_Dance, "Fatal error in MakePlacementCIPANew.\nWrong erg->index!"},
        {3, 7,
         "Fatal error in MakePlacementCIPANew.\nFor this kind of competition no calculation\nmethod has been "
         "defined.\nThe programme stops with an internal fatal error!"},
    };
    for (const auto &c : cases) {
        HookRecorder hooks;
        Ranking r;
        r.line(1, {0});
        r.erg->index = static_cast<int16_t>(c.ergNum);
        const KDA kda = kdaFor(CK_Single, 1);
        // The fatal path ends by throwing FatalExit with code 1. Reaching ADD_FAILURE means the
        // call returned instead.
        try {
            MakePlacementCIPANew(&kda, r.erg.get(), r.tov.get(), c.iKind);
            ADD_FAILURE() << c.text;
        } catch (const FatalExit &e) {
            EXPECT_EQ(e.exitCode, 1);
        }
        const auto messages = hooks.messages();
        // Exactly one message box, with its own caption.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].caption, " Internal Error ");
    }
}

// Members initialise in declaration order, so r exists before tb takes its erg and tov pointers.
struct Interpreter : ::testing::Test {
    HookRecorder hooks;
    Ranking r;
    RollTieBreaker tb{r.erg.get(), r.tov.get(), 3};

    Interpreter()
    {
        for (int n = 1; n <= 3; ++n)
            r.line(n, {10, 0, 0, 0, n == 3 ? 5 : 20});
    }

    // Runs f and returns the exit code it ended the program with (-1: it did not).
    template <typename F> int exitCodeOf(F f)
    {
        try {
            f();
        } catch (const FatalExit &e) {
            return e.exitCode;
        }
        return -1;
    }
};

TEST_F(Interpreter, RuleTableOverflow)
{
    // Every free slot is handed out in order. The call after the last one is fatal.
    for (int k = 0; k < TIE_RULE_SLOTS; ++k)
        EXPECT_EQ(tb.GetNextRule(), k);
    EXPECT_EQ(exitCodeOf([&] { tb.GetNextRule(); }), 1);
    const auto messages = hooks.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Rule table overflow\nin TieBreaker::GetNextRule.");
    EXPECT_EQ(messages[0].caption, " Internal error ");
    EXPECT_EQ(hooks.errorText(), "\nRule table overflow in TieBreaker::GetNextRule\n");

    hooks.clear();
    // Slot 16 lies beyond the table, so EnterRule reports its own overflow.
    EXPECT_EQ(exitCodeOf([&] { tb.EnterRule(16, TOP_TOTAL, -1, 4, 26, 8, 0, 0, true); }), 1);
    EXPECT_EQ(hooks.errorText(), "\nRule table overflow in TieBreaker::EnterRule\n");
}

TEST_F(Interpreter, SlotOutOfRangeAndIllegalOpcode)
{
    // The first argument is the level, as the Dispatch(256, ...) case shows. Slots 16 and -1 are
    // both out of range.
    EXPECT_EQ(exitCodeOf([&] { tb.ApplyRule(0, 16, 1, 3); }), 1);
    EXPECT_EQ(hooks.errorText(), "TieBreaker::ApplyRule: Range check error (var int step)\n");
    hooks.clear();
    EXPECT_EQ(exitCodeOf([&] { tb.ApplyRule(0, -1, 1, 3); }), 1);
    hooks.clear();
    EXPECT_EQ(exitCodeOf([&] { tb.Dispatch(0, 16, 1, 3, 1, 2); }), 1);
    EXPECT_EQ(hooks.errorText(), "TieBreaker::Dispatch: Range check error (var int step)\n");

    hooks.clear();
    // Opcode 9 is entered without complaint and is rejected only when ApplyRule executes it.
    tb.EnterRule(0, 9, -1, 0, 0, 8, 1, 0, true);
    EXPECT_EQ(exitCodeOf([&] { tb.ApplyRule(0, 0, 1, 3); }), 1);
    EXPECT_EQ(hooks.errorText(),
              "Internal error in TieBreaker::ApplyRule\nIllegal instruction in tie-breaking-queue\n");
}

TEST_F(Interpreter, AQueueThatLoopsIsStoppedAtLevel256)
{
    // Total victories handing its group back to itself: the group never shrinks.
    tb.EnterRule(0, TOP_TOTAL, -1, CRIT_TOV_SUM, 26, 8, 0, 16, true);
    EXPECT_EQ(exitCodeOf([&] { tb.ApplyRule(0, 0, 1, 3); }), 1);
    EXPECT_EQ(
        hooks.errorText(),
        "Internal error in TieBreaker::ApplyRule\nLevel is greater than 255, this seems to be an endless loop!\n");
    hooks.clear();
    // Level 256 is refused at once: the limit is 255.
    EXPECT_EQ(exitCodeOf([&] { tb.Dispatch(256, 0, 1, 3, 1, 2); }), 1);
    EXPECT_EQ(hooks.errorText(),
              "Internal error in TieBreaker::Dispatch\nLevel is greater than 255, this seems to be an endless loop!\n");
}

TEST_F(Interpreter, ConditionsChooseTheTrueBranch)
{
    // Rule 0 finds lines 1 and 2 level on total victories (20) within 1..3.
    // True branch: rule 1 shares the places; next rule: rule 2 stops.
    const struct {
        int condition;
        bool bTrueBranch;
        const char *text;
    } cases[] = {
        {-1, false, ""},
        {0, true,
         "Condition is present.\nNumber of tied contestants decreased.\nThats enugh for applying the true branch.\n"},
        {2, true, "Condition is present.\nNumber of tied contestants decreased.\nNumber of tied contestants is 2.\n"},
        {3, false, "Condition is present.\nNumber of tied contestants decreased.\n"},
    };
    for (const auto &c : cases) {
        hooks.clear();
        // Places are renumbered 1 2 3 before each case, since a true branch in the previous case
        // shared them.
        NumberPlaces(r.erg.get(), 1, 3);
        tb.EnterRule(0, TOP_TOTAL, c.condition, CRIT_TOV_SUM, 26, 1, 2, 16, true);
        tb.EnterRule(1, TOP_SAME_PLACES, -1, 0, 0, 8, 8, 0, true);
        // Condition -1 goes straight to rule 2 and stops. Condition 0 accepts any shrinking from 3
        // to 2 tied lines. Condition 2 requires exactly two tied lines. Condition 3 is not met, so
        // the next rule runs.
        tb.ApplyRule(0, 0, 1, 3);
        EXPECT_EQ(r.places(), c.bTrueBranch ? "1 1 3" : "1 2 3") << c.condition;
        EXPECT_EQ(hooks.errorText(), c.text) << c.condition;
    }

    // A group as large as the range: the condition is noted, nothing more.
    hooks.clear();
    // All three level at 20: the tied group equals the range, and neither branch shares places.
    for (int n = 0; n < 3; ++n)
        r.erg->Line[n].Crit[CRIT_TOV_SUM] = 20;
    tb.EnterRule(0, TOP_TOTAL, 0, CRIT_TOV_SUM, 26, 1, 2, 16, true);
    tb.ApplyRule(0, 0, 1, 3);
    EXPECT_EQ(r.places(), "1 2 3");
    EXPECT_EQ(hooks.errorText(), "Condition is present.\n");
}

} // namespace
