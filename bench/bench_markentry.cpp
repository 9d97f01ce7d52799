// One performance's mark entry in the largest competition the records hold
// (96 competitors, 9 judges, four compulsory figures, short and long
// programme) through the operation the mark input, rinkscore-cli's marks
// command and the remote link call: the competition's and the file's lock,
// the marks, totals and flags, the part's recalculation and one save by new
// file, fsync and rename. Prints the median and the share of the fsync calls. Every competitor has
// all marks already, so each entry replaces a performance and every result
// is as large as it gets.
#include "largestcompetition.h"
#include "model/entry/rolmarkop.h"
#include "model/records/roltypes.h"
#include "platform/rolfileio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Median of the measured times, in milliseconds.
double medianMs(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void markEntry(benchmark::State &state, int iPart)
{
    LargestCompetition c;
    if (!c.ready()) {
        state.SkipWithError("cannot set up the competition's data file");
        return;
    }
    int round = 0;
    int skater = 0;
    std::vector<double> times;
    rol::resetSyncNanoseconds();
    std::int64_t totalNs = 0;
    for (auto _ : state) {
        skater = skater % TMaxTene + 1;
        if (skater == 1)
            ++round;
        rol::MarkEntry e;
        e.iPart = iPart;
        e.iSkater = skater;
        e.iFigure = round % CNT_MARKS_COMP + 1;
        for (int j = 0; j < MaxJudges; ++j) {
            e.a.push_back(LargestCompetition::mark(skater, j, iPart * 2, round));
            if (iPart != PART_COMP)
                e.b.push_back(LargestCompetition::mark(skater, j, iPart * 2 + 1, round));
        }
        const auto start = std::chrono::steady_clock::now();
        const rol::MarkEntryResult r = rol::enterMarks(c.comp, e);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
        if (!r.bStored) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        totalNs += ns.count();
        times.push_back(ns.count() / 1e6);
        benchmark::DoNotOptimize(r.places.data());
    }
    state.counters["median_ms"] = medianMs(times);
    state.counters["fsync_share_%"] = totalNs > 0 ? 100.0 * rol::syncNanoseconds() / totalNs : 0;
}

// Compulsory: results 1, 4 and 6 are recalculated and saved.
void BM_MarkEntry_Compulsory(benchmark::State &state)
{
    markEntry(state, PART_COMP);
}
// Short: results 2, 4, 5 and 6.
void BM_MarkEntry_Short(benchmark::State &state)
{
    markEntry(state, PART_SHORT);
}
// Long: results 3, 5 and 6.
void BM_MarkEntry_Long(benchmark::State &state)
{
    markEntry(state, PART_LONG);
}

// A save of the competition with nothing changed: the lock, the file's bytes
// built in memory and the replacement with its flushes.
void BM_SaveUnchanged(benchmark::State &state)
{
    LargestCompetition c;
    if (!c.ready()) {
        state.SkipWithError("cannot set up the competition's data file");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (c.comp.save() != RFC_OK) {
            state.SkipWithError("the save failed");
            return;
        }
        times.push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count() /
            1e6);
    }
    state.counters["median_ms"] = medianMs(times);
}

} // namespace

BENCHMARK(BM_MarkEntry_Compulsory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkEntry_Short)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkEntry_Long)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMillisecond);
