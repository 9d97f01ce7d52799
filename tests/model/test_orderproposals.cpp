// Proposals for a skating order (draw by lot, reverse of an earlier result),
// the order model taking a whole order, and the weighting candidates the
// components page offers.
#include "model/calc/rolrelcandidates.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/rolmodorder.h"
#include "model/editing/rolorderdraw.h"
#include "platform/fixedstr.h"
#include "support/competitionbuilder.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using rol::test::CompetitionBuilder;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Returns a sorted copy, so comparing it with oneToN checks that a draw holds each number exactly
// once, in whatever order.
std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Builds {1, 2, ..., n}, the order every draw must be a permutation of; for n = 12 it is 1 through
// 12.
std::vector<int> oneToN(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

} // namespace

TEST(OrderDraw, FixedSeedGivesFixedOrderWithEveryCompetitorOnce)
{
    HookRecorder hooks;
    // The seed alone decides the draw: calling again with the same seed must give the identical
    // vector, and sorting it must give 1 to 12.
    const std::vector<int> first = rol::DrawSkatingOrder(12, 20260513u);
    EXPECT_EQ(first, rol::DrawSkatingOrder(12, 20260513u)) << "the same seed repeats the draw";
    EXPECT_EQ(sorted(first), oneToN(12));
    // The order of this seed is fixed for good: a draw announced with its
    // seed must come out the same on any machine and in any later version.
    // (Worked out apart from this code with a plain MT19937, rejection of the
    // incomplete last block and Fisher-Yates from the back.)
    EXPECT_EQ(first, (std::vector<int>{6, 1, 7, 4, 11, 5, 2, 3, 10, 12, 8, 9}));
    // A neighbouring seed must change the order, and the draw must differ from 1..12, so a draw
    // that ignored the seed or left the list as it was fails here.
    EXPECT_NE(first, rol::DrawSkatingOrder(12, 20260514u));
    EXPECT_NE(first, oneToN(12));

    // Edge counts: zero competitors give an empty order, one gives {1} whatever the seed, exactly
    // TMaxTene give a full permutation, and a larger count is capped at TMaxTene entries.
    EXPECT_TRUE(rol::DrawSkatingOrder(0, 1).empty());
    EXPECT_EQ(rol::DrawSkatingOrder(1, 7), std::vector<int>{1});
    EXPECT_EQ(sorted(rol::DrawSkatingOrder(TMaxTene, 99)), oneToN(TMaxTene));
    EXPECT_EQ(rol::DrawSkatingOrder(TMaxTene + 5, 99).size(), static_cast<std::size_t>(TMaxTene));
}

TEST(OrderDraw, EveryCompetitorIsEquallyLikelyInEveryPosition)
{
    // 4 competitors, 24000 seeded draws: each competitor should take each
    // position about 6000 times. A biased pick (modulo, or swapping with any
    // position) misses that by far more than the 6 % allowed here.
    HookRecorder hooks(false);
    // counts[c][p] tallies how often competitor c + 1 came out at position p + 1; the draw's
    // numbers are 1-based, hence the minus one in the index.
    int counts[4][4] = {};
    for (uint32_t seed = 0; seed < 24000; ++seed) {
        const std::vector<int> order = rol::DrawSkatingOrder(4, seed);
        for (int p = 0; p < 4; ++p)
            ++counts[order[static_cast<std::size_t>(p)] - 1][p];
    }
    // 24000 draws give each competitor 24000 / 4 = 6000 expected visits per position, and 360 is 6
    // % of that.
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 4; ++p)
            EXPECT_NEAR(counts[c][p], 6000, 360) << "competitor " << c + 1 << " at position " << p + 1;
}

TEST(OrderReverse, RatedLinesInReverseAndTheRestLeftOut)
{
    auto erg = std::make_unique<Erg>();
    *erg = Erg{};
    // bSorted marks the result as calculated, and AnzGewLf = 3 rates only the first three lines,
    // so the fourth line (skater 2) must not appear.
    erg->bSorted = 1;
    erg->AnzGewLf = 3;
    const int ranking[] = {4, 1, 3, 2};
    for (int l = 0; l < 4; ++l)
        erg->Line[l].Skater = static_cast<int16_t>(ranking[l]);
    // The rated lines hold 4, 1, 3 from best down; reversed that is 3, 1, 4, so the lowest rated
    // skater starts first.
    EXPECT_EQ(rol::ReverseOfResult(*erg, 5), (std::vector<int>{3, 1, 4}));
    erg->Line[1].Skater = 9; // beyond the competitors: skipped
    // With the second line skipped, skaters 4 and 3 remain and reverse to 3, 4.
    EXPECT_EQ(rol::ReverseOfResult(*erg, 5), (std::vector<int>{3, 4}));
    erg->bSorted = 0;
    EXPECT_TRUE(rol::ReverseOfResult(*erg, 5).empty()) << "a result never calculated gives no order";
}

TEST(OrderReverse, FollowsACalculatedShortResult)
{
    HookRecorder hooks;
    TempDir dir;
    const std::string path = dir.file("DATA001B.ROL");
    // A singles competition with only the short and long parts active, three judges and four
    // competitors; the fill step names them and puts skaters 1 to 4 in order in SkatingOrder[1].
    const auto pComp = CompetitionBuilder(CK_Single, CM_WOK99)
                           .parts(false, true, true)
                           .judges(3)
                           .competitors(4)
                           .fill([](KDA &kda, Teilnehmer *tene) {
                               for (int n = 0; n < 4; ++n) {
                                   rol::setField(tene[n].szName[0], "Skater " + std::to_string(n + 1));
                                   kda.SkatingOrder[1][n] = static_cast<int16_t>(n + 1);
                               }
                           })
                           .write(path);
    _Competition &comp = *pComp;

    EXPECT_TRUE(rol::ReverseResultChoices(&comp, PART_LONG).empty()) << "nothing calculated yet";

    // Skater 3 wins, then 1, 4, 2.
    const int marks[] = {45, 30, 52, 41};
    // Each skater gets one mark from all three judges for both the A and B marks, so the higher
    // mark places better: 52 (skater 3), 45 (1), 41 (4), 30 (2).
    for (int n = 1; n <= 4; ++n) {
        const int32_t a[] = {marks[n - 1], marks[n - 1], marks[n - 1]};
        // Marks are stored between lock and unlock, and commitShort must succeed for every skater
        // before the result is recalculated.
        comp.lock();
        comp.putShortAMarks(n, 3, a);
        comp.putShortBMarks(n, 3, a);
        ASSERT_TRUE(comp.commitShort(n));
        comp.unlock();
    }
    comp.recalcShort(1, nullptr);

    auto erg = std::make_unique<Erg>();
    ASSERT_EQ(comp.loadResult(RES_SHORT, erg.get(), nullptr), RFC_OK);
    ASSERT_EQ(erg->AnzGewLf, 4);
    ASSERT_EQ(erg->Line[0].Skater, 3);

    // For the long part the short is the only earlier part with a calculated result, so exactly
    // one choice comes back, named after that result.
    const std::vector<rol::sReverseChoice> choices = rol::ReverseResultChoices(&comp, PART_LONG);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].iResult, RES_SHORT);
    EXPECT_EQ(choices[0].name, "Short Programme");
    EXPECT_TRUE(rol::ReverseResultChoices(&comp, PART_SHORT).empty()) << "only parts skated before";

    // The stored ranking 3, 1, 4, 2 reversed gives 2, 4, 1, 3.
    EXPECT_EQ(rol::ReverseOfStoredResult(&comp, RES_SHORT), (std::vector<int>{2, 4, 1, 3}));
}

TEST(OrderModel, SetOrderPlacesEachCompetitorOnce)
{
    HookRecorder hooks;
    _Competition comp;
    KDA *kda = &comp.data();
    kda->cntSkater = 5;
    cModOrder order;
    order.load(&comp, 1);
    // With five competitors the proposal repeats 4 and holds 0 and 7 outside 1..5; setOrder skips
    // all three, so 4, 2 and 5 get start numbers 1 to 3, and competitors 1 and 3 get 0.
    const int proposal[] = {4, 2, 4, 0, 7, 5};
    order.setOrder(proposal, 6);
    EXPECT_EQ(order.startNumberOf(4), 1);
    EXPECT_EQ(order.startNumberOf(2), 2);
    EXPECT_EQ(order.startNumberOf(5), 3);
    EXPECT_EQ(order.startNumberOf(1), 0);
    EXPECT_EQ(order.startNumberOf(3), 0);
    // isComplete accepts start numbers 1 to 3 without a gap, even though two competitors have
    // none.
    EXPECT_TRUE(order.isComplete()) << "three numbers without a gap";
    // Saving this model writes row 0 of SkatingOrder: 4, 2, 5 in the first three positions and 0
    // after them.
    order.save(&comp);
    EXPECT_EQ(kda->SkatingOrder[0][0], 4);
    EXPECT_EQ(kda->SkatingOrder[0][2], 5);
    EXPECT_EQ(kda->SkatingOrder[0][3], 0);
}

// ---- weighting candidates --------------------------------------------------------------

namespace {

// One table row: kind, rule set, which parts are active (the case names read them as compulsory,
// short, long), the count of figures or dances, and the candidates expected from
// FillRelationCandidates.
struct CandidateCase {
    const char *name;
    int iKind;
    int iMethod;
    bool bActive[3];
    int cntItems;
    // Per candidate: three top sums, then three factors as "n" or "n/d".
    std::vector<std::string> rows;
};

// Renders candidate i the way the rows are written: top sums joined by '/', a space, then the
// three factors joined by ',', each denominator shown only when it isn't 1; sums 40, 10, 30 with
// 2/1, 1/2, 3/2 give "40/10/30 2,1/2,3/2".
std::string describe(const cRolRelation &rel, int i)
{
    int32_t ts[3], num[3], den[3];
    rel.GetEntry(i, ts, num, den);
    std::string s;
    for (int p = 0; p < 3; ++p)
        s += std::to_string(ts[p]) + (p < 2 ? "/" : " ");
    for (int p = 0; p < 3; ++p)
        s += std::to_string(num[p]) + (den[p] == 1 ? "" : "/" + std::to_string(den[p])) + (p < 2 ? "," : "");
    return s;
}

} // namespace

TEST(RelationCandidates, PerKindAndParts)
{
    // In these rows each factor is its top sum over a base for its part, e.g. 40/20 = 2 and 30/20
    // = 3/2 in the first case; with three figures the compulsory sum 30 gives factor 1.
    const CandidateCase cases[] = {
        {"singles, three parts, two figures",
         CK_Single,
         CM_CIPA,
         {true, true, true},
         2,
         {"40/10/30 2,1/2,3/2", "20/20/40 1,1,2", "20/10/30 1,1/2,3/2", "20/10/20 1,1/2,1"}},
        {"singles, short and long", CK_Single, CM_WOK99, {false, true, true}, 0, {"0/20/60 0,1,3"}},
        {"singles, compulsory and short, three figures",
         CK_Single,
         CM_CIPA,
         {true, true, false},
         3,
         {"30/30/0 1,3/2,0"}},
        {"singles, compulsory and long, four figures", CK_Single, CM_CIPA, {true, false, true}, 4, {"40/0/40 1,0,2"}},
        {"singles, long alone", CK_Single, CM_CIPA, {false, false, true}, 0, {"0/0/20 0,0,1"}},
        {"singles, compulsory alone", CK_Single, CM_CIPA, {true, false, false}, 3, {"30/0/0 1,0,0"}},
        {"pairs, short and long", CK_Pairs, CM_CIPA, {false, true, true}, 0, {"0/20/60 0,1,3"}},
        {"pairs, three parts", CK_Pairs, CM_CIPA, {true, true, true}, 1, {}},
        {"quartets, short alone", CK_Quartets, CM_CIPA, {false, true, false}, 0, {"0/20/0 0,1,0"}},
        {"no part", CK_Show, CM_CIPA, {false, false, false}, 0, {}},
        {"dance, three parts, two dances, international",
         CK_Dance,
         CM_CIPA,
         {true, true, true},
         2,
         {"20/20/40 1,1,2", "20/10/30 1,1/2,3/2", "20/20/20 1,1,1", "20/20/20 1,1,1"}},
        {"solo dance, short and long, old rules", CK_SoloDance, CM_WOK_OLD, {false, true, true}, 0, {"0/12/12 0,1,1"}},
        {"dance, compulsory and short, three dances, German",
         CK_Dance,
         CM_WOK99,
         {true, true, false},
         3,
         {"30/30/0 1,3/2,0"}},
        {"dance, three parts, one dance, old rules",
         CK_Dance,
         CM_WOK,
         {true, true, true},
         1,
         {"6/12/18 1,1,3/2", "6/6/12 1,1/2,1", "6/12/6 1,1,1/2", "6/6/6 1,1/2,1/2"}},
    };
    for (const CandidateCase &c : cases) {
        cRolRelation rel;
        // FillRelationCandidates fills rel in place; the pairs case with all three parts and the
        // case with no active part expect no candidate at all.
        FillRelationCandidates(rel, c.iKind, c.iMethod, c.bActive, c.cntItems);
        // Equal top sums are listed once.
        std::vector<std::string> expected;
        // Drops any row whose top-sum text before the space appeared earlier, keeping the first;
        // in the two-dance case "20/20/20 1,1,1" appears twice, so three candidates remain.
        for (const std::string &row : c.rows) {
            const std::string sums = row.substr(0, row.find(' '));
            bool bSeen = false;
            for (const std::string &e : expected)
                bSeen = bSeen || e.substr(0, e.find(' ')) == sums;
            if (!bSeen)
                expected.push_back(row);
        }
        // ASSERT ends the case on a count mismatch, so describe never reads past the stored
        // candidates.
        ASSERT_EQ(rel.GetCount(), static_cast<int>(expected.size())) << c.name;
        for (int i = 0; i < rel.GetCount(); ++i)
            EXPECT_EQ(describe(rel, i), expected[static_cast<std::size_t>(i)]) << c.name << ", candidate " << i + 1;
    }
}
