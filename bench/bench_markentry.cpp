// One performance's mark entry in the largest competition the records hold
// (96 competitors, 9 judges, four compulsory figures, short and long
// programme) through the operation the mark input, rinkscore-cli's marks
// command and the remote link call: the competition's and the file's lock,
// the marks, totals and flags, the part's recalculation and one save by new
// file, fsync and rename. Prints the median and the share of the fsync calls. Every competitor has
// all marks already, so each entry replaces a performance and every result
// is as large as it gets.
#include "config/roltexts.h"
#include "model/src/rolcompetition.h"
#include "model/src/roldrv.h"
#include "model/src/rolmarkop.h"
#include "model/src/roltypes.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>
#include <memory>
#include <string>

namespace {

class LargestCompetition
{
public:
    LargestCompetition()
    {
        LoadBuiltinTables();
        m_dir = std::filesystem::temp_directory_path() / ("rinkscore-bench-markentry-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        const std::string path = (m_dir / "DATA001B.ROL").string();
        if (!_Competition::createFile(path.c_str(), "Bench", "Venue", "Date", "Largest", CK_Single, CM_WOK99))
            return;
        comp.setCompFileName(path.c_str());
        if (comp.load() != RFC_OK)
            return;
        KDA *pKda = nullptr;
        Teilnehmer *pTene = nullptr;
        comp.getKDA(&pKda);
        comp.getCompetitorList(&pTene);
        pKda->cntSkater = TMaxTene;
        pKda->cntJudges = MaxJudges;
        pKda->cntFigures = CNT_MARKS_COMP;
        for (int p = 1; p <= 3; ++p)
            pKda->bPartActive[p] = 1;
        pKda->MultComp = pKda->DivComp = 1;
        pKda->MultShort = 1;
        pKda->DivShort = 2;
        pKda->MultLong = 3;
        pKda->DivLong = 2;
        for (int f = 0; f < CNT_MARKS_COMP; ++f) {
            pKda->FigureNo[f] = static_cast<int16_t>(f + 1);
            pKda->FigureVariant[f] = 'l';
        }
        for (int n = 0; n < TMaxTene; ++n) {
            rol::setField(pTene[n].szName[0], "Skater " + std::to_string(n + 1));
            rol::setField(pTene[n].szNation[0], "GER");
            for (int k = 0; k < 3; ++k)
                pKda->SkatingOrder[k][n] = static_cast<int16_t>(n + 1);
            for (int line = 0; line < MAX_MARK_LINES; ++line) {
                MarkLine &m = pTene[n].Line[line];
                m.bEntered = 1;
                for (int j = 0; j < MaxJudges; ++j)
                    m.Mark[j] = static_cast<int8_t>(mark(n + 1, j, line));
            }
        }
        if (comp.save() != RFC_OK)
            return;
        RolCalcUtil::CalcCallResults(&comp);
        m_bReady = true;
    }
    ~LargestCompetition()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    bool ready() const { return m_bReady; }

    // A narrow range of marks, so that judges tie often and the tie-break
    // rules have work to do; shifted by round so each entry changes marks.
    static int32_t mark(int iSkater, int iJudge, int iLine, int iRound = 0)
    {
        return 50 + (iSkater * 7 + iJudge * 3 + iLine * 5 + iRound) % 4;
    }

    _Competition comp;

private:
    std::filesystem::path m_dir;
    bool m_bReady = false;
};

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
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count() / 1e6);
    }
    state.counters["median_ms"] = medianMs(times);
}

} // namespace

BENCHMARK(BM_MarkEntry_Compulsory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkEntry_Short)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkEntry_Long)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMillisecond);
