// The main program's start-up and navigation: start-up to the shown main
// window (splash pauses 0), opening the largest competition (96 competitors,
// nine judges, all three parts: load, tab, tree and first page), and
// switching between two report pages of it.
#include "CRinkscore/shell/TFormAbout.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/shell/rolmain.h"
#include "config/roltexts.h"
#include "largestcompetition.h"
#include "model/competition/rolchampionship.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The largest competition as a data file with every result stored.
std::string largestCompetition()
{
    static const std::string path = [] {
        const std::string file = folder().filePath(QStringLiteral("DATA001B.ROL")).toStdString();
        WriteLargestResultFile(file, CK_Single);
        return file;
    }();
    return path;
}

void BM_StartupToShown(benchmark::State &state)
{
    sStartupSettings settings;
    settings.versionText = "0.1.0.bench";
    settings.buildDate = __DATE__;
    settings.buildTime = __TIME__;
    settings.programFolder = folder().path().toStdString();
    settings.iPauseMs = 0;
    settings.iLastPauseMs = 0;
    for (auto _ : state) {
        sRinkscoreWindows windows = StartRinkscore(settings);
        windows.pMain->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        windows.pMain.reset();
        windows.pSplash.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShown)->Unit(benchmark::kMillisecond);

void BM_OpenLargestCompetition(benchmark::State &state)
{
    const std::string path = largestCompetition();
    _Championship &champ = _Championship::instance();
    TFormApplication main(champ);
    main.createMenuMapping();
    main.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        main.openCompetition(path.c_str());
        main.selectNode(4);
        QCoreApplication::processEvents();
        state.PauseTiming();
        main.closeActiveTab();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLargestCompetition)->Unit(benchmark::kMillisecond);

void BM_SwitchReportPages(benchmark::State &state)
{
    const std::string path = largestCompetition();
    _Championship &champ = _Championship::instance();
    TFormApplication main(champ);
    main.createMenuMapping();
    main.show();
    main.openCompetition(path.c_str());
    QCoreApplication::processEvents();
    bool bResult = false;
    for (auto _ : state) {
        bResult = !bResult;
        // The combined result and the combined points.
        main.selectNode(bResult ? 71 : 110);
        QCoreApplication::processEvents();
    }
    main.closeActiveTab();
}
BENCHMARK(BM_SwitchReportPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The home folder of the start-up goes below the run's own folder.
    qputenv("HOME", folder().path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", folder().filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    LoadBuiltinTables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
