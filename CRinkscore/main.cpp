// CRinkscore: the result office's main program.
//
//   CRinkscore [-d|-D] [FILE...]
//
// -d or -D writes the trace to standard output; other options are ignored.
// Each FILE (a competition data file, as a double-click on one hands it
// over) is opened in a tab of its own, and its folder becomes the
// championship folder; a FILE that does not exist is named on standard error. ROL_SPLASH_PAUSE_MS sets the splash
// pauses (tests: 0), and ROL_QUIT_WHEN_SHOWN=1 ends the program as soon as the main window is shown (a smoke test of
// the whole start-up). ROL_DEMO_CHAMPIONSHIP names a demo championship folder that is copied once to "Demo" below the
// home folder.
#include "CRinkscore/rolbuildinfo.h"
#include "CRinkscore/shell/TFormAbout.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/shell/guiplatform.h"
#include "CRinkscore/shell/rolmain.h"
#include "CRinkscore/shell/rolstartup.h"
#include "model/competition/rolchampionship.h"
#include "platform/rolplatform.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    rol::setDebugMode(rol::ParseDebugOptions(args));
    if (rol::debugMode()) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        debugPrint("Hallo, this is the Console window!\n");
        std::fputs("This is a test\n", stdout);
        std::fputs("This is a test\n", stderr);
    }

    // Qt takes its own options (-platform, -style) from the command line;
    // the program's options were read above.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rinkscore"));
    QApplication::setOrganizationName(QStringLiteral("Tallwood"));
    rol::gui::InstallGuiPlatformHooks();

    sStartupSettings settings;
    settings.versionText = rol::MakeVersionText(ROL_PROJECT_VERSION, ROL_BUILD_ID);
    settings.buildDate = __DATE__;
    settings.buildTime = __TIME__;
    settings.programFolder = QCoreApplication::applicationDirPath().toStdString();
    settings.iPauseMs = SplashPauseFromEnvironment(50);
    settings.iLastPauseMs = SplashPauseFromEnvironment(25);

    sRinkscoreWindows windows = StartRinkscore(settings);
    windows.pMain->show();
    std::vector<std::string> qtArgs;
    for (const QString &arg : QCoreApplication::arguments().mid(1))
        qtArgs.push_back(arg.toLocal8Bit().toStdString());
    for (const std::string &file : rol::FileArguments(qtArgs)) {
        const QFileInfo info(QString::fromLocal8Bit(file.c_str()));
        if (!info.isFile()) {
            std::fprintf(stderr, "CRinkscore: %s: no such competition file\n", file.c_str());
            continue;
        }
        windows.pMain->openCompetitionFile(info.absoluteFilePath().toLocal8Bit().toStdString());
    }
    const char *pszQuit = std::getenv("ROL_QUIT_WHEN_SHOWN");
    if (pszQuit != nullptr && std::strcmp(pszQuit, "1") == 0) {
        QTimer::singleShot(0, windows.pMain.get(), [&windows] {
            std::printf("CRinkscore: main window shown (%dx%d), open competitions: %d\n", windows.pMain->width(),
                        windows.pMain->height(), windows.pMain->championship().count());
            std::fflush(stdout);
            windows.pMain->close();
        });
    }
    app.exec();
    windows.pMain.reset();
    windows.pSplash.reset();
    return 0;
}
