// One competition object changed from two threads at once, as the remote
// controller link's worker enters marks while the main window's pages save:
// every operation takes the competition's lock, so nothing is lost and the
// file ends as a full recalculation of its marks. The ThreadSanitizer build
// (label tsan) runs this too.
#include "model/calc/roldrv.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/roloperations.h"
#include "model/entry/rolmarkop.h"
#include "platform/fixedstr.h"
#include "support/competitionbuilder.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

// There are 8 competitors, each entered twice by the worker.
constexpr int kSkaters = 8;
constexpr int kJudges = 3;

TEST(OperationThreads, MarkEntryOnAWorkerWhilePagesSave)
{
    rol::test::HookRecorder hooks{false};
    rol::test::TempDir dir;
    const std::string path = dir.file("DATA001B.ROL");
    auto comp = rol::test::CompetitionBuilder(CK_Single, CM_WOK99)
                    .parts(false, true, true)
                    .judges(kJudges)
                    .competitors(kSkaters)
                    .fill([](KDA &kda, Teilnehmer *tene) {
                        for (int n = 0; n < kSkaters; ++n) {
                            rol::setField(tene[n].szName[0], "Skater " + std::to_string(n + 1));
                            // Only the second order is filled, with competitor n + 1 at position
                            // n.
                            kda.SkatingOrder[1][n] = static_cast<int16_t>(n + 1);
                        }
                    })
                    .write(path);
    ASSERT_FALSE(::testing::Test::HasFailure());

    // Counted on the worker and read only after join.
    std::atomic<int> cntEntryFailures{0};
    std::thread worker([&] {
        for (int round = 0; round < 2; ++round) {
            for (int n = 1; n <= kSkaters; ++n) {
                rol::MarkEntry e;
                e.iPart = PART_SHORT;
                e.iSkater = n;
                // Round 0 gives A marks of 40 + n and round 1 gives 41 + n. The file must end with
                // round 1's marks.
                e.a.assign(kJudges, 40 + n + round);
                e.b.assign(kJudges, 50 - n);
                if (!rol::enterMarks(*comp, e).bStored)
                    ++cntEntryFailures;
            }
        }
    });
    int cntPageFailures = 0;
    // The main thread runs 12 page operations at the same time, cycling on k % 3: calculate
    // results, store a new venue, then set or clear a competitor's called-back flag.
    for (int k = 0; k < 12; ++k) {
        const rol::ChangeResult r =
            k % 3 == 0 ? rol::calculateResults(*comp)
            : k % 3 == 1
                ? rol::storeEdit(
                      *comp, [k](_Competition &c) { rol::setField(c.data().szVenue, "Venue " + std::to_string(k)); })
                : rol::setCalledBack(*comp, 1 + k % kSkaters, k % 2 == 0);
        // A save refused because the other thread changed the file would count here. With both
        // threads on one object, none may fail.
        if (!r.bStored)
            ++cntPageFailures;
    }
    worker.join();
    EXPECT_EQ(cntEntryFailures.load(), 0);
    EXPECT_EQ(cntPageFailures, 0);

    auto back = rol::test::loadCompetition(path);
    // The venue is set when k % 3 == 1, and 10 is the last such k below 12.
    EXPECT_EQ(rol::fieldStr(back->data().szVenue), "Venue 10") << "the last page's save is in the file";
    for (int n = 1; n <= kSkaters; ++n) {
        const MarkLine &a = back->competitors()[n - 1].Line[LINE_SHORT_A];
        EXPECT_EQ(a.bEntered, 1) << n;
        // Round 1 gives 40 + n + 1, which is 41 + n.
        EXPECT_EQ(a.Mark[0], 41 + n) << "the second round's marks of competitor " << n;
    }
    // The results are those of a full recalculation of the stored marks.
    auto reference = rol::test::loadCompetition(path);
    auto erg = std::make_unique<Erg>();
    auto stored = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new TovRow[TMaxTene]());
    RolCalcUtil::CalcAllResults(&reference->data(), reference->competitors(), erg.get(), tov.get(), "",
                                [&](int r, const Erg *pErg, const TovRow *) {
                                    EXPECT_EQ(back->loadResult(r, stored.get(), nullptr), RFC_OK);
                                    EXPECT_EQ(stored->AnzGewLf, pErg->AnzGewLf) << "result " << r;
                                    for (int l = 0; l < pErg->AnzGewLf; ++l) {
                                        EXPECT_EQ(stored->Line[l].Skater, pErg->Line[l].Skater) << r << "/" << l;
                                        EXPECT_EQ(stored->Line[l].Place, pErg->Line[l].Place) << r << "/" << l;
                                    }
                                    // Returning RFC_OK tells CalcAllResults to go on with the next
                                    // result.
                                    return RFC_OK;
                                });
}

} // namespace
