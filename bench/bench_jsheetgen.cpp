// The judges' sheets of the largest competition: 96 skaters, nine judges and
// four compulsory figures, from writing the order file to the finished PDF,
// the start of the Java runtime included. Prints the wall time of each run.
#include "config/roltexts.h"
#include "launcher/rolprocess.h"
#include "model/forms/rolforms.h"
#include "platform/fixedstr.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Times cntRuns generator runs on one order file. The first argument sets the count: at least 1,
// default 5, and text that is not a number gives 1. Each run rewrites the order file, starts the
// Java runtime with its standard output discarded, and waits for it. The program stops with 1 at
// the first failure, leaving the temporary folder behind.
int main(int argc, char **argv)
{
    const int cntRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    LoadBuiltinTables();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rinkscore-bench-jsheetgen";
    std::filesystem::create_directories(folder);
    const std::string order = (folder / "rurada.sod").string();

    KDA kda{};
    std::unique_ptr<Teilnehmer[]> tene(new Tene{});
    rol::setField(kda.szChampionship, "Deutsche Meisterschaft 2024");
    rol::setField(kda.szCompetition, "Damen Meisterklasse");
    kda.Wettbewerb = CK_Single;
    kda.CalcMethod = CM_WOK99;
    kda.bPartActive[0] = kda.bPartActive[1] = kda.bPartActive[3] = 1;
    kda.cntFigures = 4;
    const int8_t figures[] = {5, 12, 21, 33};
    for (int f = 0; f < 4; ++f) {
        kda.FigureNo[f] = figures[f];
        kda.FigureVariant[f] = 'l';
    }
    kda.cntSkater = TMaxTene;
    kda.cntJudges = MaxJudges;
    for (int j = 0; j < MaxJudges; ++j) {
        rol::setField(kda.Judge[j].szName, "Kampfrichter M\xfcller " + std::to_string(j + 1));
        rol::setField(kda.Judge[j].szNation, "GER");
    }
    for (int n = 1; n <= TMaxTene; ++n) {
        rol::setField(tene[n - 1].szName[0], "L\xe4uferin Nummer " + std::to_string(n));
        // Every part uses the start order 1 to TMaxTene.
        for (int part = 0; part < CNT_PARTS; ++part)
            kda.SkatingOrder[part][n - 1] = static_cast<int16_t>(n);
    }

    const std::vector<std::string> args = {ROL_JAVA_PROGRAM, "-Dpdf.viewer=", "-jar", ROL_JSHEETGEN_JAR, order};
    std::printf("jsheetgen: 96 skaters, 9 judges, 4 figures (form 1, 54 sheets), %d runs\n", cntRuns);
    std::vector<double> times;
    std::vector<double> cpuTimes;
    // RUSAGE_CHILDREN sums the user and system time of terminated, waited-for children only. So
    // the difference taken around one run is that run's generator.
    auto childCpu = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (int run = 0; run < cntRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuBefore = childCpu();
        // The order file is written inside the timed span, so its writing counts toward each run.
        if (!WriteOrderFile(&kda, tene.get(), 1, order.c_str())) {
            std::fprintf(stderr, "cannot write %s\n", order.c_str());
            return 1;
        }
        rol::SpawnOptions options;
        options.iStdout = quiet; // the generator's progress lines
        const pid_t pid = rol::spawnProgram(args, options);
        const int status = rol::waitForProgram(pid);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A generator killed by a signal fails as well as one that exits with a code other than 0.
        if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "the generator failed\n");
            return 1;
        }
        times.push_back(seconds);
        cpuTimes.push_back(childCpu() - cpuBefore);
        std::printf("run %d: %.3f s (generator's processor time %.3f s)\n", run + 1, seconds, cpuTimes.back());
    }
    close(quiet);
    // The two lists are sorted on their own, so the best wall time and the best processor time may
    // come from different runs.
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    // Index size / 2 is the middle run for an odd count (2 of 5); for an even count it is the
    // upper of the two middle runs (2 of 4).
    std::printf("best %.3f s, median %.3f s, worst %.3f s (goal: under 3 s); processor time median %.3f s\n",
                times.front(), times[times.size() / 2], times.back(), cpuTimes[cpuTimes.size() / 2]);
    // The folder is removed only after every run has succeeded.
    std::filesystem::remove_all(folder);
    return 0;
}
