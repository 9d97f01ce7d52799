// verify of the largest competition the records hold (96 competitors, 9
// judges, four figures, short and long programme, every result stored): the
// file loaded and every result computed again and compared, by the main
// calculation alone and by both calculations (rinkscore-cli verify and
// verify --second, without the printing).
#include "largestcompetition.h"

#include "model/editing/rolverify.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void verify(benchmark::State &state, bool bSecond)
{
    LargestCompetition::Shape shape;
    shape.pszTag = bSecond ? "verify-second-" : "verify-";
    LargestCompetition largest(shape);
    if (!largest.ready()) {
        state.SkipWithError("the largest competition could not be written");
        return;
    }
    // The totals that the calculation derived go into the file too, as
    // Calculate Results stores them.
    if (largest.comp.save() != RFC_OK) {
        state.SkipWithError("the largest competition could not be saved");
        return;
    }
    const std::string path = (largest.folder() / "DATA001B.ROL").string();
    for (auto _ : state) {
        const std::vector<rol::sCompetitionVerdict> verdicts = rol::verifyPath(path, bSecond);
        if (verdicts.size() != 1 || !verdicts.front().agrees()) {
            std::fputs(rol::verdictText(verdicts).c_str(), stderr);
            state.SkipWithError("the stored results do not agree with the marks");
            return;
        }
        benchmark::DoNotOptimize(verdicts.front().results.size());
    }
}

void BM_VerifyMain(benchmark::State &state)
{
    verify(state, false);
}
void BM_VerifyBothCalculations(benchmark::State &state)
{
    verify(state, true);
}

BENCHMARK(BM_VerifyMain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyBothCalculations)->Unit(benchmark::kMillisecond);

} // namespace
