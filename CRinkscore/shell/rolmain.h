// The start-up of the main program up to the event loop: splash window,
// home folder, updater, configuration and abbreviations, every window and
// the node table. main() adds the command line and the event loop.
#pragma once

#include <memory>
#include <string>

class TFormApplication;
class TFormSplash;

struct sStartupSettings {
    std::string versionText; // "version.build"
    std::string buildDate;   // "Jan  3 2010"
    std::string buildTime;   // "22:24:56"
    std::string programFolder;
    // Pause after each splash step and after the last status text, so each
    // text stays readable; 0 in tests and benchmarks.
    int iPauseMs = 50;
    int iLastPauseMs = 25;
};

struct sRinkscoreWindows {
    std::unique_ptr<TFormSplash> pSplash; // hidden once start-up is done
    std::unique_ptr<TFormApplication> pMain;
};

// Runs start-up from the version trace to the hidden splash; the main window
// is created and its node table filled, but not shown yet.
sRinkscoreWindows StartRinkscore(const sStartupSettings &settings);

// The splash pause of the environment variable ROL_SPLASH_PAUSE_MS (tests
// set it to 0), else the given default.
int SplashPauseFromEnvironment(int iDefault);
