// The model operations on the largest competition (96 competitors, 9 judges,
// four figures, short and long programme): each one transaction with the
// full recalculation and one durable replacement of the data file. The
// counter "replacements" is the number of files replaced per operation (two
// flushes each: the new file and its folder); "fsync_ms" the time of those
// flushes per operation.
#include "largestcompetition.h"

#include "model/editing/roloperations.h"
#include "model/entry/rolmarkop.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unistd.h>

namespace {

void runOperation(benchmark::State &state, const char *pszTag,
                  const std::function<rol::ChangeResult(_Competition &, int)> &operation)
{
    LargestCompetition::Shape shape;
    shape.pszTag = pszTag;
    LargestCompetition c(shape);
    if (!c.ready()) {
        state.SkipWithError("cannot write the competition");
        return;
    }
    long cntSyncs = 0;
    const rol::SyncHook previous = rol::setSyncHook([&cntSyncs](int fd) {
        ++cntSyncs;
        return ::fsync(fd);
    });
    rol::resetSyncNanoseconds();
    int round = 0;
    for (auto _ : state) {
        const rol::ChangeResult r = operation(c.comp, round++);
        if (!r.bStored) {
            state.SkipWithError(r.error.c_str());
            break;
        }
    }
    rol::setSyncHook(previous);
    const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["replacements"] = static_cast<double>(cntSyncs) / 2.0 / n;
    state.counters["fsync_ms"] = static_cast<double>(rol::syncNanoseconds()) / 1e6 / n;
}

void BM_CalculateResults(benchmark::State &state)
{
    // The file holds its recalculation already: the calculation alone, no write.
    runOperation(state, "op-calc-", [](_Competition &c, int) { return rol::calculateResults(c); });
}

void BM_StoreDetails(benchmark::State &state)
{
    // A changed venue: the full recalculation and one durable save.
    runOperation(state, "op-details-", [](_Competition &c, int round) {
        return rol::storeEdit(
            c, [round](_Competition &e) { rol::setField(e.data().szVenue, "Venue " + std::to_string(round)); });
    });
}

void BM_EnterMarks(benchmark::State &state)
{
    runOperation(state, "op-marks-", [](_Competition &c, int round) {
        rol::MarkEntry e;
        e.iPart = PART_SHORT;
        e.iSkater = 1 + round % TMaxTene;
        for (int j = 0; j < MaxJudges; ++j) {
            e.a.push_back(LargestCompetition::mark(e.iSkater, j, LINE_SHORT_A, round));
            e.b.push_back(LargestCompetition::mark(e.iSkater, j, LINE_SHORT_B, round));
        }
        const rol::MarkEntryResult r = rol::enterMarks(c, e);
        rol::ChangeResult out;
        out.bStored = r.bStored;
        out.error = r.error;
        return out;
    });
}

void BM_CallBack(benchmark::State &state)
{
    runOperation(state, "op-callback-",
                 [](_Competition &c, int round) { return rol::setCalledBack(c, 5, round % 2 == 0); });
}

void BM_ClearSkatingOrders(benchmark::State &state)
{
    // Cleared and stored again in turns, so that every round changes the file.
    runOperation(state, "op-orders-", [](_Competition &c, int round) {
        if (round % 2 == 0)
            return rol::clearSkatingOrders(c);
        return rol::storeEdit(c, [](_Competition &e) {
            for (int p = 0; p < 3; ++p)
                for (int n = 0; n < TMaxTene; ++n)
                    e.data().SkatingOrder[p][n] = static_cast<int16_t>(n + 1);
        });
    });
}

void BM_ClearMarksOfOneCompetitor(benchmark::State &state)
{
    runOperation(state, "op-clear-",
                 [](_Competition &c, int round) { return rol::clearMarks(c, 1 + round % TMaxTene, PART_LONG); });
}

} // namespace

BENCHMARK(BM_CalculateResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreDetails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearSkatingOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearMarksOfOneCompetitor)->Unit(benchmark::kMillisecond);
