// The main calculation and the second calculation agree: on a few thousand
// competitions made at random, of every kind, rule set and size, with marks
// from a narrow range so that judges, totals and every tie-break criterion
// tie often, with performances missing and competitors withdrawn. A
// competition on which they differ is written out as a data file (its path is
// printed), with the main calculation's results stored, so that
// `rinkscore-cli verify --second` names the difference and `explain` shows it.
#include "model/calc/roldrv.h"
#include "model/check/rolsecondcalc.h"
#include "model/competition/rolcompcalc.h"
#include "model/editing/rolverify.h"
#include "support/competitionbuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// These are the rule sets the loop at 514 runs for every competition kind. CM_CIPA_OLD_VARIANT is
// included here, although the driver tests' parameter list leaves it out.
constexpr int kRuleSets[] = {CM_WOK_OLD, CM_CIPA_OLD, CM_CIPA_OLD_VARIANT, CM_ISU, CM_CIPA, CM_WOK, CM_WOK99};

// The TMaxTene competitor array is value-initialised. Slots beyond cntSkater stay zeroed, and
// writeFixture and firstDifference copy all of them.
struct Generated {
    KDA kda{};
    std::unique_ptr<Teilnehmer[]> tene{new Teilnehmer[TMaxTene]()};
};

// One random competition. Marks come from a few values around 5.0 so that
// ties are everywhere; sizes reach the limits now and then.
void generate(std::mt19937 &rng, int iKind, int iMethod, Generated &g)
{
    // Both bounds are inclusive. A new distribution is built on each call, drawing from the one
    // shared engine.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    KDA &k = g.kda;
    k.Wettbewerb = static_cast<uint8_t>(iKind);
    k.CalcMethod = static_cast<uint8_t>(iMethod);
    int parts = 0;
    // parts is a nonzero bit mask: bit 1 compulsory, bit 2 short, bit 4 long. For example, 5 gives
    // compulsory and long. Redrawing on 0 guarantees at least one part.
    while (parts == 0)
        parts = pick(0, 7);
    k.bPartActive[0] = 1;
    k.bPartActive[PART_COMP] = (parts & 1) != 0;
    k.bPartActive[PART_SHORT] = (parts & 2) != 0;
    k.bPartActive[PART_LONG] = (parts & 4) != 0;
    k.cntFigures = static_cast<int16_t>(k.bPartActive[PART_COMP] ? pick(1, 4) : 0);
    // There is a 1 in 31 chance of a large field of 20 up to TMaxTene competitors. Otherwise the
    // field has 1 to 9.
    const int big = pick(0, 30) == 0;
    k.cntSkater = static_cast<int16_t>(big ? pick(20, TMaxTene) : pick(1, 9));
    k.cntJudges = static_cast<int16_t>(pick(1, MaxJudges));
    const int weights[][2] = {{1, 1}, {1, 3}, {2, 3}, {1, 2}, {3, 5}};
    // An inactive part gets multiplier 0 but still a nonzero divisor from the table, so no
    // generated competition divides by zero.
    auto weight = [&](int16_t &m, int16_t &d, bool bActive) {
        const auto &w = weights[pick(0, 4)];
        m = static_cast<int16_t>(bActive ? w[0] : 0);
        d = static_cast<int16_t>(w[1]);
    };
    weight(k.MultComp, k.DivComp, k.bPartActive[PART_COMP]);
    weight(k.MultShort, k.DivShort, k.bPartActive[PART_SHORT]);
    weight(k.MultLong, k.DivLong, k.bPartActive[PART_LONG]);
    k.Option[OPT_COMB_B_TIE] = static_cast<uint8_t>(pick(0, 3) == 0);

    // For example, spread 2 allows only marks 50, 51 and 52, so totals and criteria tie often.
    const int spread = pick(1, 3); // marks 50..50+spread: ties everywhere
    for (int i = 1; i <= k.cntSkater; ++i) {
        Teilnehmer &t = g.tene[i - 1];
        std::snprintf(t.szName[0], SZ_PERSON_NAME, "Skater %d", i);
        // m is 1-based: 1 to 4 are figures, 5/6 short A/B, 7/8 long A/B. Roughly one line in
        // thirteen is left unentered, with all its marks 0.
        auto fillLine = [&](int m) {
            MarkLine &l = t.Line[m - 1];
            l.bEntered = pick(0, 12) != 0;
            for (int j = 0; j < k.cntJudges; ++j)
                l.Mark[j] = static_cast<int8_t>(l.bEntered ? 50 + pick(0, spread) : 0);
        };
        for (int f = 1; f <= k.cntFigures; ++f)
            fillLine(f);
        if (k.bPartActive[PART_SHORT]) {
            fillLine(5);
            fillLine(6);
        }
        if (k.bPartActive[PART_LONG]) {
            fillLine(7);
            fillLine(8);
        }
        // About one competitor in sixteen gets a withdrawal or injury code in one of six slots,
        // chosen at random.
        if (pick(0, 15) == 0)
            t.RemovedCode[pick(0, 5)] = static_cast<uint8_t>(pick(0, 1) ? RC_WITHDRAWN : RC_RETIRED_INJURED);
    }
}

// Writes the competition as a data file; returns its path.
std::string writeFixture(const Generated &g, int iCase)
{
    // Names come from iCase modulo 1000, so two cases 1000 apart would write the same file. Only
    // the first five failures are written at all (see 521).
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "rinkscore-disagreements";
    std::filesystem::create_directories(folder);
    char name[32];
    std::snprintf(name, sizeof name, "DATA%03dB.ROL", iCase % 1000);
    const std::string path = (folder / name).string();
    // Only the fields that generate() sets are copied over the builder's header. The rest keep the
    // builder's defaults, so the written file can be loaded normally.
    rol::test::CompetitionBuilder(g.kda.Wettbewerb, g.kda.CalcMethod)
        .fill([&](KDA &kda, Teilnehmer *tene) {
            kda.bPartActive[0] = 1;
            for (int p = 1; p <= 3; ++p)
                kda.bPartActive[p] = g.kda.bPartActive[p];
            kda.cntFigures = g.kda.cntFigures;
            kda.cntSkater = g.kda.cntSkater;
            kda.cntJudges = g.kda.cntJudges;
            kda.MultComp = g.kda.MultComp;
            kda.DivComp = g.kda.DivComp;
            kda.MultShort = g.kda.MultShort;
            kda.DivShort = g.kda.DivShort;
            kda.MultLong = g.kda.MultLong;
            kda.DivLong = g.kda.DivLong;
            std::memcpy(kda.Option, g.kda.Option, sizeof kda.Option);
            std::memcpy(tene, g.tene.get(), sizeof(Teilnehmer) * TMaxTene);
        })
        .write(path);
    // The main calculation's results stored, as a result office would have them.
    auto comp = rol::test::loadCompetition(path);
    // Loading the written file and running the main calculation stores its results in the file.
    // `verify --second` then compares against exactly what the main calculation gave.
    RolCalcUtil::CalcCallResults(comp.get());
    EXPECT_EQ(comp->save(), RFC_OK) << path;
    return path;
}

// The first difference between the two calculations, in words; empty when
// they agree.
// DecidedBy codes each rule set's results used, over every competition.
struct CodesSeen {
    // queue holds the newer rule sets, wokOld holds CM_WOK_OLD, and cipaOld holds the older CIPA
    // sets. The split is made at 457.
    std::set<int> queue, wokOld, cipaOld;
};

std::string firstDifference(const Generated &g, CodesSeen &seen)
{
    KDA kda = g.kda;
    // Each calculation gets its own copy of the competitors because each writes totals and flags
    // into them. The comparison at 493 needs both sets of writes kept apart.
    std::unique_ptr<Teilnehmer[]> main(new Teilnehmer[TMaxTene]);
    std::memcpy(main.get(), g.tene.get(), sizeof(Teilnehmer) * TMaxTene);
    std::unique_ptr<Teilnehmer[]> second(new Teilnehmer[TMaxTene]);
    std::memcpy(second.get(), g.tene.get(), sizeof(Teilnehmer) * TMaxTene);

    std::unique_ptr<Erg> work(new Erg());
    std::unique_ptr<TovRow[]> workTov(new TovRow[TMaxTene]());
    std::ostringstream diff;
    // The second calculation's totals are derived up front on its own copy. The main calculation
    // computes its totals inside CalcAllResults.
    rol::check::DeriveTotals(kda, second.get());
    RolCalcUtil::CalcAllResults(
        &kda, main.get(), work.get(), workTov.get(), "", [&](int r, const Erg *e, const TovRow *tov) {
            // Once a difference is recorded, later results are skipped, so only the first
            // difference is reported.
            if (!diff.str().empty())
                return 0;
            rol::check::sSecondResult s;
            rol::check::ComputeResult(kda, second.get(), r, 0, s);
            const Erg &x = *s.erg;
            // The split relies on the numeric order of the rule-set constants. CM_WOK_OLD goes
            // first; any other value up to CM_CIPA_OLD_VARIANT counts as old CIPA; the rest count
            // as newer rule sets.
            std::set<int> &codes = kda.CalcMethod == CM_WOK_OLD            ? seen.wokOld
                                   : kda.CalcMethod <= CM_CIPA_OLD_VARIANT ? seen.cipaOld
                                                                           : seen.queue;
            for (int n = 0; n < e->AnzGewLf; ++n)
                codes.insert(e->Line[n].DecidedBy);
            // The headers are compared before the lines, because a different rated or removed
            // count would make the line-by-line comparison misalign.
            if (e->bSorted != x.bSorted || e->index != x.index || e->AnzGewLf != x.AnzGewLf ||
                e->cntRemoved != x.cntRemoved) {
                diff << "result " << r << ": header differs (ranked " << e->AnzGewLf << " against " << x.AnzGewLf
                     << ")";
                return 0;
            }
            for (int n = 0; n < e->AnzGewLf + e->cntRemoved; ++n) {
                const ErgLine &a = e->Line[n];
                const ErgLine &b = x.Line[n];
                // The lines are compared byte for byte. On a mismatch, both sides are reported
                // with their competitor, place and DecidedBy code, and each differing criterion is
                // listed after them.
                if (std::memcmp(&a, &b, sizeof a) != 0) {
                    diff << "result " << r << " line " << n + 1 << ": main competitor " << a.Skater << " place "
                         << a.Place << " by " << a.DecidedBy << ", second competitor " << b.Skater << " place "
                         << b.Place << " by " << b.DecidedBy;
                    for (int c = 0; c < CNT_CRIT; ++c)
                        if (a.Crit[c] != b.Crit[c])
                            diff << "; crit " << c << ": " << a.Crit[c] << " against " << b.Crit[c];
                    return 0;
                }
            }
            // The table of victories is compared only when the second calculation built one, and
            // only over the cntSkater by cntSkater square.
            if (s.bTovMade) {
                for (int i = 0; i < kda.cntSkater; ++i)
                    for (int j = 0; j < kda.cntSkater; ++j)
                        if (tov[i][j] != s.tov[i][j]) {
                            diff << "result " << r << ": table of victories " << i + 1 << " against " << j + 1;
                            return 0;
                        }
            }
            return 0;
        });
    if (!diff.str().empty())
        return diff.str();
    // When every result agrees, the competitors' grand totals and completeness flags must also
    // match in every result block.
    for (int i = 0; i < kda.cntSkater; ++i) {
        const Teilnehmer &a = main[i];
        const Teilnehmer &b = second[i];
        for (int blk = 0; blk < CNT_RESULT_BLOCKS; ++blk) {
            if (a.GrandTotal[blk] != b.GrandTotal[blk] || a.ResultBlock[blk].bComplete != b.ResultBlock[blk].bComplete)
                return "competitor " + std::to_string(i + 1) + " result block " + std::to_string(blk + 1) +
                       ": totals or flag differ";
        }
    }
    return std::string();
}

TEST(CalcAgreement, RandomCompetitionsOfEveryKindAndRuleSet)
{
    // A fixed seed makes the case numbers and any written fixtures repeatable from run to run.
    std::mt19937 rng(20261213);
    int iCase = 0;
    int failures = 0;
    CodesSeen seen;
    constexpr int kPerKindAndRuleSet = 60; // 7 kinds x 7 rule sets x 60 = 2940 competitions
    for (int rep = 0; rep < kPerKindAndRuleSet; ++rep) {
        for (int iKind = CK_Single; iKind <= CK_Max; ++iKind) {
            for (int iMethod : kRuleSets) {
                ++iCase;
                Generated g;
                generate(rng, iKind, iMethod, g);
                const std::string difference = firstDifference(g, seen);
                if (difference.empty())
                    continue;
                // Failures keep being counted, but only the first five are written to a file and
                // reported, to limit the output.
                if (++failures <= 5) {
                    const std::string path = writeFixture(g, iCase);
                    ADD_FAILURE() << "case " << iCase << " (" << CompetitionKindName(iKind) << ", rule set " << iMethod
                                  << "): " << difference << "\n  written to " << path;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0) << "of " << iCase << " competitions";

    // The set reaches every criterion of every chain, the shared places too.
    auto has = [](const std::set<int> &codes, std::initializer_list<int> want) {
        std::string missing;
        for (int c : want)
            if (!codes.count(c))
                missing += " " + std::to_string(c);
        return missing;
    };
    EXPECT_EQ(has(seen.queue, {0, 1, 22, 24, 26, 28}), "");
    EXPECT_EQ(has(seen.wokOld, {0, 1, 2, 3, 4, 5, 6, 7, 8, 99}), "");
    EXPECT_EQ(has(seen.cipaOld, {0, 20, 22, 24, 26, 28, 39}), "");
}

// The championship shipped as the demo and the reference files: their stored
// results are what both calculations give.
TEST(CalcAgreement, TheDemoAndReferenceFilesAgree)
{
    // ROL_TEST_DATA_DIR is a build-time macro. The demo folder is reached relative to it.
    const std::string data = ROL_TEST_DATA_DIR;
    for (const std::string &folder : {data + "/../../examples/demo-championship", data + "/reference"}) {
        const std::vector<rol::sCompetitionVerdict> verdicts = rol::verifyPath(folder, true);
        // At least two verdicts are required per folder, so a folder that is missing or empty
        // cannot pass without checking anything.
        EXPECT_GE(verdicts.size(), 2u) << folder;
        for (const rol::sCompetitionVerdict &v : verdicts)
            EXPECT_TRUE(v.agrees()) << rol::verdictText({v});
    }
}

} // namespace
