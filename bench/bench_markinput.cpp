// The mark input page with the largest competition (96 competitors, 9
// judges, short programme): Enter on a full page until the next proposal is
// shown, the save of the data file and the time log included; and one typed
// digit. Runs offscreen.
#include "CRinkscore/marks/TFormMarkInput.h"
#include "largestcompetition.h"
#include "model/records/roltypes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Holds the competition from LargestCompetition::emptyFreeSkating() and a mark input page set up
// on its short programme. It is ready only when the page proposes competitor 1.
class LargestPage
{
public:
    LargestPage()
        : largest(LargestCompetition::emptyFreeSkating())
    {
        if (!largest.ready())
            return;
        form.show();
        form.setUp(&comp, MIP_SHORT);
        m_bReady = form.currentCompetitor() == 1;
    }
    bool ready() const { return m_bReady; }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Keys go to the focused widget, or to the first mark field when nothing has focus.
        QWidget *p = form.focusWidget() ? form.focusWidget() : form.EditMark[0][0];
        QTest::keyClick(p, k, mods);
    }
    // Types the 18 marks of the proposed competitor.
    void typePage()
    {
        // Competitor 0 means no one is left. Clearing the short marks, saving and setting the page
        // up again brings the proposal back to the start.
        if (form.currentCompetitor() == 0) {
            // Everyone is done: start the part again.
            comp.clearShortMarks(0);
            comp.save();
            form.setUp(&comp, MIP_SHORT);
        }
        // Two digits for each of the 2 * MaxJudges fields: 7 and then i % 10, so field 0 gets 70
        // and field 3 gets 73.
        for (int i = 0; i < 2 * MaxJudges; ++i) {
            key(Qt::Key_7);
            key(static_cast<Qt::Key>(Qt::Key_0 + i % 10));
        }
    }

    LargestCompetition largest;
    _Competition &comp = largest.comp;
    TFormMarkInput form;

private:
    bool m_bReady = false;
};

// A single page, built on first use after QApplication exists and shared by both benchmarks, so
// the second one starts from the state the first one left.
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
        // Only the Enter key is timed, with its save and the showing of the next proposal; typing
        // the page lies outside.
        p.key(Qt::Key_Return);
        const auto end = std::chrono::steady_clock::now();
        if (p.form.currentCompetitor() == before) {
            state.SkipWithError("Enter did not move on");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_EnterFullPage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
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
        // Every 36th digit is first preceded by Alt+Y, outside the timed span.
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
    // Keeps a platform given in QT_QPA_PLATFORM and otherwise uses offscreen. It must be set
    // before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
