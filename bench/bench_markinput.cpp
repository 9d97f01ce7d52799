// The mark input page with the largest competition (96 competitors, 9
// judges, short programme): Enter on a full page until the next proposal is
// shown, the save of the data file and the time log included; and one typed
// digit. Runs offscreen.
#include "CRinkscore/marks/TFormMarkInput.h"
#include "config/roltexts.h"
#include "model/src/rolcompetition.h"
#include "model/src/roltypes.h"
#include "platform/fixedstr.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class LargestPage
{
public:
    LargestPage()
    {
        LoadBuiltinTables();
        m_dir = std::filesystem::temp_directory_path() / ("rinkscore-bench-markinput-" + std::to_string(getpid()));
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
        pKda->bPartActive[PART_SHORT] = 1;
        pKda->bPartActive[PART_LONG] = 1;
        pKda->MultShort = 1;
        pKda->DivShort = 3;
        pKda->MultLong = 2;
        pKda->DivLong = 3;
        for (int n = 0; n < TMaxTene; ++n) {
            rol::setField(pTene[n].szName[0], "Skater " + std::to_string(n + 1));
            rol::setField(pTene[n].szNation[0], "GER");
            pKda->SkatingOrder[1][n] = static_cast<int16_t>(n + 1);
            pKda->SkatingOrder[2][n] = static_cast<int16_t>(n + 1);
        }
        if (comp.save() != RFC_OK)
            return;
        form.show();
        form.setUp(&comp, MIP_SHORT);
        m_bReady = form.currentCompetitor() == 1;
    }
    ~LargestPage()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    bool ready() const { return m_bReady; }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *p = form.focusWidget() ? form.focusWidget() : form.EditMark[0][0];
        QTest::keyClick(p, k, mods);
    }
    // Types the 18 marks of the proposed competitor.
    void typePage()
    {
        if (form.currentCompetitor() == 0) {
            // Everyone is done: start the part again.
            comp.clearShortMarks(0);
            comp.save();
            form.setUp(&comp, MIP_SHORT);
        }
        for (int i = 0; i < 2 * MaxJudges; ++i) {
            key(Qt::Key_7);
            key(static_cast<Qt::Key>(Qt::Key_0 + i % 10));
        }
    }

    _Competition comp;
    TFormMarkInput form;

private:
    std::filesystem::path m_dir;
    bool m_bReady = false;
};

LargestPage &page()
{
    static LargestPage p;
    return p;
}

void BM_EnterFullPage(benchmark::State &state)
{
    LargestPage &p = page();
    if (!p.ready()) {
        state.SkipWithError("cannot set up the competition");
        return;
    }
    for (auto _ : state) {
        p.typePage();
        const int before = p.form.currentCompetitor();
        const auto start = std::chrono::steady_clock::now();
        p.key(Qt::Key_Return);
        const auto end = std::chrono::steady_clock::now();
        if (p.form.currentCompetitor() == before) {
            state.SkipWithError("Enter did not move on");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_EnterFullPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TypeOneDigit(benchmark::State &state)
{
    LargestPage &p = page();
    if (!p.ready()) {
        state.SkipWithError("cannot set up the competition");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        if (i++ % 36 == 0)
            p.key(Qt::Key_Y, Qt::AltModifier);
        const auto start = std::chrono::steady_clock::now();
        p.key(Qt::Key_5);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_TypeOneDigit)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
