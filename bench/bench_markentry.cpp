// One performance's mark entry in the largest competition the records hold
// (96 competitors, 9 judges, four compulsory figures, short and long
// programme), as the mark input and rinkscore-cli's marks command run it:
// put the marks, commit (totals, flags, save of the data file), then the
// part's recalculation with the saves of its results. Every competitor has
// all marks already, so each entry replaces a performance and every result
// is as large as it gets.
#include "config/roltexts.h"
#include "model/src/rolcompetition.h"
#include "model/src/roldrv.h"
#include "model/src/roltypes.h"
#include "platform/fixedstr.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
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
