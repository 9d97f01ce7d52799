// One performance's mark entry in the largest competition the records hold
// (96 competitors, 9 judges, four compulsory figures, short and long
// programme), as the mark input and rinkscore-cli's marks command run it:
// put the marks, commit (totals, flags, save of the data file), then the
// part's recalculation with the saves of its results. Every competitor has
// all marks already, so each entry replaces a performance and every result
// is as large as it gets.
#include "bench/largestcompetition.h"

#include <benchmark/benchmark.h>

namespace {

void markEntry(benchmark::State &state, int iPart)
{
    LargestCompetition c;
    if (!c.ready()) {
        state.SkipWithError("cannot set up the competition's data file");
        return;
    }
    int32_t a[MaxJudges];
    int32_t b[MaxJudges];
    int round = 0;
    int skater = 0;
    for (auto _ : state) {
        skater = skater % TMaxTene + 1;
        if (skater == 1)
            ++round;
        const int figure = round % CNT_MARKS_COMP + 1;
        for (int j = 0; j < MaxJudges; ++j) {
            a[j] = LargestCompetition::mark(skater, j, iPart * 2, round);
            b[j] = LargestCompetition::mark(skater, j, iPart * 2 + 1, round);
        }
        int places[3] = {};
        c.comp.lock();
        switch (iPart) {
        case PART_COMP:
            c.comp.putFigureMarks(skater, figure, MaxJudges, a);
            c.comp.commitComp(skater);
            c.comp.unlock();
            c.comp.recalcComp(skater, &places[0], &places[1], &places[2]);
            break;
        case PART_SHORT:
            c.comp.putShortAMarks(skater, MaxJudges, a);
            c.comp.putShortBMarks(skater, MaxJudges, b);
            c.comp.commitShort(skater);
            c.comp.unlock();
            c.comp.recalcShort(skater, &places[0]);
            break;
        default:
            c.comp.putLongAMarks(skater, MaxJudges, a);
            c.comp.putLongBMarks(skater, MaxJudges, b);
            c.comp.commitLong(skater);
            c.comp.unlock();
            c.comp.recalcLong(skater, &places[0], &places[1]);
            break;
        }
        benchmark::DoNotOptimize(places);
    }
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

} // namespace

BENCHMARK(BM_MarkEntry_Compulsory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkEntry_Short)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkEntry_Long)->Unit(benchmark::kMillisecond);
