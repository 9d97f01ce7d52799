// The full recalculation of the largest competition the records hold: 96
// competitors, 9 judges, four compulsory figures, short and long programme.
// The marks come from a narrow range, so that judges tie often and the
// majority victories leave large tied groups for the tie-break rules.
#include "largestcompetition.h"

#include "model/calc/rolJuryPlacement.h"
#include "model/calc/rolcalc.h"
#include "model/calc/roldrv.h"
#include "model/competition/rolcompcalc.h"
#include "model/records/roltypes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

struct Largest {
    KDA kda{};
    std::unique_ptr<Teilnehmer[]> tene{new Teilnehmer[TMaxTene]()};
    std::unique_ptr<Erg> erg{new Erg()};
    std::unique_ptr<TovRow[]> tov{new TovRow[TMaxTene]()};

    Largest(int iKind, int iMethod)
    {
        kda.Wettbewerb = static_cast<uint8_t>(iKind);
        kda.CalcMethod = static_cast<uint8_t>(iMethod);
        kda.cntSkater = TMaxTene;
        kda.cntJudges = MaxJudges;
        kda.cntFigures = CNT_MARKS_COMP;
        for (int p = 0; p <= 3; ++p)
            kda.bPartActive[p] = 1;
        kda.MultComp = 1;
        kda.DivComp = 3;
        kda.MultShort = 1;
        kda.DivShort = 1;
        kda.MultLong = 2;
        kda.DivLong = 3;
        // A fixed linear congruential sequence: the same marks in every run.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7FFF;
        };
        for (int n = 0; n < TMaxTene; ++n) {
            for (int line = 0; line < MAX_MARK_LINES; ++line) {
                MarkLine &m = tene[n].Line[line];
                m.bEntered = 1;
                for (int j = 0; j < MaxJudges; ++j)
                    m.Mark[j] = static_cast<int8_t>(50 + next() % 3); // 5.0, 5.1 or 5.2
            }
        }
    }
};

void recalculate(benchmark::State &state, int iKind, int iMethod)
{
    Largest c(iKind, iMethod);
    for (auto _ : state) {
        RolCalcUtil::CalcAllResults(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), "", nullptr);
        benchmark::DoNotOptimize(c.erg->Line[0].Place);
        benchmark::ClobberMemory();
    }
}

void BM_AllResults_Wok99(benchmark::State &state)
{
    recalculate(state, CK_Single, CM_WOK99);
}
void BM_AllResults_Cipa(benchmark::State &state)
{
    recalculate(state, CK_Pairs, CM_CIPA);
}
void BM_AllResults_CipaDance(benchmark::State &state)
{
    recalculate(state, CK_Dance, CM_CIPA);
}
void BM_AllResults_WokOld(benchmark::State &state)
{
    recalculate(state, CK_Single, CM_WOK_OLD);
}
void BM_AllResults_CipaOld(benchmark::State &state)
{
    recalculate(state, CK_Pairs, CM_CIPA_OLD);
}

// The judges' placement numbers and statistics of one result, as a result
// report computes them.
void BM_JudgesPlacement_Combination(benchmark::State &state)
{
    Largest c(CK_Single, CM_WOK99);
    RolCalcUtil::CalcAllResults(&c.kda, c.tene.get(), c.erg.get(), c.tov.get(), "", nullptr);
    cJudgesPlacement jp;
    for (auto _ : state) {
        jp.Calc(&c.kda, c.tene.get(), c.erg.get(), RES_COMBINED, 0);
        benchmark::DoNotOptimize(jp.GetPlacement(1, 1));
    }
}

// The recalculation as the Calculate Results command runs it: every result
// computed and stored in the competition's data file.
void BM_CalcCallResults_WithSaves(benchmark::State &state)
{
    LargestCompetition::Shape shape;
    shape.pszTag = "calc-";
    LargestCompetition c(shape);
    if (!c.ready()) {
        state.SkipWithError("cannot write the competition");
        return;
    }
    for (auto _ : state) {
        RolCalcUtil::CalcCallResults(&c.comp);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_CalcCallResults_WithSaves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllResults_Wok99)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllResults_Cipa)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllResults_CipaDance)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllResults_WokOld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllResults_CipaOld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JudgesPlacement_Combination)->Unit(benchmark::kMicrosecond);
