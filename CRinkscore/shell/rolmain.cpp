/*
 * Builds the main program's windows in a fixed order while a splash window reports progress. The
 * championship singleton, home folder, status defaults and tables come first, then the updater and
 * the two configuration files, then the main window, and last the championship folder, demo and
 * remembered folder. Each named stage goes through a local step that advances the splash and
 * pauses.
 */
#include "CRinkscore/shell/rolmain.h"

#include "CRinkscore/shell/TFormAbout.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/shell/rolstartup.h"
#include "config/rolstatus.h"
#include "config/roltexts.h"
#include "model/competition/rolchampionship.h"
#include "platform/rolplatform.h"

#include <QThread>

#include <cstdlib>

namespace {

void pause(int ms)
{
    // Non-positive values are skipped, because a negative int cast to unsigned long would become a
    // huge sleep.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace

int SplashPauseFromEnvironment(int iDefault)
{
    const char *pszValue = std::getenv("ROL_SPLASH_PAUSE_MS");
    if (pszValue == nullptr || *pszValue == '\0')
        return iDefault;
    char *pEnd = nullptr;
    const long value = std::strtol(pszValue, &pEnd, 10);
    // Only a whole decimal number from 0 to 1000 is taken. "20" gives 20, while "20ms", "-5",
    // "5000" and a value strtol clamps on overflow all fall back to iDefault.
    return (*pEnd == '\0' && value >= 0 && value <= 1000) ? static_cast<int>(value) : iDefault;
}

sRinkscoreWindows StartRinkscore(const sStartupSettings &settings)
{
    sRinkscoreWindows windows;
    const QString version = QString::fromStdString(settings.versionText);
    const QString date = QString::fromStdString(settings.buildDate);
    const QString time = QString::fromStdString(settings.buildTime);
    debugPrint("Version:  %s\n", settings.versionText.c_str());
    debugPrint("Language: %s\n", "English (United States)");

    windows.pSplash = std::make_unique<TFormSplash>();
    TFormSplash &splash = *windows.pSplash;
    splash.setVersion(version, date, time);
    splash.show();
    splash.repaint();
    splash.setStatus(QStringLiteral("Initializing ..."));
    auto step = [&](const char *pszStatus) {
        splash.advance();
        if (pszStatus)
            splash.setStatus(QString::fromLatin1(pszStatus));
        pause(settings.iPauseMs);
    };

    // The championship exists before any window.
    _Championship::instance();
    rol::SetUpHomeFolder();

    // Defaults are set before RERIZI.INI is read, so settings the file lacks keep them.
    RolStatus().SetDefaults();
    LoadBuiltinTables();

    step("Loading RERIZI.INI ...");
    rol::RunVersionUpdate(settings.programFolder);
    rol::LoadConfigurationFile();

    step("Loading ROLABK.XML...");
    rol::LoadAbbreviationsFile();

    step("Creating forms ...");
    windows.pMain = std::make_unique<TFormApplication>(_Championship::instance());
    TFormApplication &main = *windows.pMain;
    main.setVersion(version, date, time);
    // These steps advance the splash without new text. With the three named steps before, the one
    // after and the final advance, the splash advances twelve times.
    for (int i = 0; i < 7; ++i)
        step(nullptr);

    step("Initializing ...");
    main.createMenuMapping();
    // The demo is installed only when the home folder exists or was just created.
    if (rol::CreateChampionshipFolder())
        rol::InstallDemoChampionship(rol::DemoChampionshipSource());
    // The demo goes below the home folder; the program then starts in the
    // folder the user chose last.
    rol::UseRememberedChampionshipFolder();

    splash.advance();
    splash.setStatus(QStringLiteral("Starting Rinkscore ..."));
    pause(settings.iLastPauseMs);
    splash.hide();
    return windows;
}
