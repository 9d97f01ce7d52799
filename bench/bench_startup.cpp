// The main program's start-up and navigation: start-up to the shown main
// window (splash pauses 0), opening the largest competition (96 competitors,
// nine judges, all three parts: load, tab, tree and first page), and
// switching between two report pages of it.
#include "CRinkscore/shell/TFormAbout.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/shell/rolmain.h"
#include "config/roltexts.h"
#include "model/src/rolchampionship.h"
#include "model/src/roldrv.h"
#include "platform/fixedstr.h"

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
        _Competition::createFile(file.c_str(), "Deutsche Meisterschaft", "Freiburg", "12.-14. Mai", "Damen", CK_Single,
                                 CM_WOK99);
        _Competition comp;
        comp.setCompFileName(file.c_str());
        comp.load();
        KDA *kda = nullptr;
        Teilnehmer *tene = nullptr;
        comp.getKDA(&kda);
        comp.getCompetitorList(&tene);
        kda->bPartActive[1] = kda->bPartActive[2] = kda->bPartActive[3] = 1;
        kda->cntFigures = 2;
        kda->FigureNo[0] = 3;
        kda->FigureNo[1] = 7;
        kda->MultComp = kda->DivComp = kda->MultShort = kda->DivShort = kda->MultLong = kda->DivLong = 1;
        kda->cntSkater = TMaxTene;
        kda->cntJudges = MaxJudges;
        for (int j = 0; j < MaxJudges; ++j) {
            rol::setField(kda->Judge[j].szName, "Judge " + std::to_string(j + 1));
            rol::setField(kda->Judge[j].szNation, "GER");
        }
        for (int n = 1; n <= TMaxTene; ++n) {
            Teilnehmer &t = tene[n - 1];
            rol::setField(t.szName[0], "Competitor " + std::to_string(n));
            rol::setField(t.szNation[0], "GER");
            for (int p = 0; p < 3; ++p)
                kda->SkatingOrder[p][n - 1] = static_cast<int16_t>((n - 1 + p * 17) % TMaxTene + 1);
            for (const int l : {0, 1, 4, 5, 6, 7}) {
                t.Line[l].bEntered = 1;
                for (int j = 0; j < MaxJudges; ++j)
                    t.Line[l].Mark[j] = static_cast<int8_t>(30 + (n * 37 + j * 11 + l * 5) % 60);
            }
        }
        comp.save();
        RolCalcUtil::CalcCallResults(&comp);
        comp.save();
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
