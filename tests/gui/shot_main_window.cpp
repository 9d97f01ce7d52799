// Screenshots of the main window for looking at it (not a test): the demo
// championship's competitions, each with one page open, as PNG files.
//
//   xvfb-run -a shot_main_window CHAMPIONSHIP_FOLDER OUT_FOLDER
#include "CRinkscore/shell/TFormAbout.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/shell/guiplatform.h"
#include "config/roltexts.h"
#include "model/competition/rolchampionship.h"

#include <QApplication>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc != 3) {
        std::fprintf(stderr, "usage: shot_main_window CHAMPIONSHIP_FOLDER OUT_FOLDER\n");
        return 2;
    }
    rol::gui::InstallGuiPlatformHooks();
    LoadBuiltinTables();
    _Championship &champ = _Championship::instance();
    champ.setChampHome(argv[1]);
    TFormApplication main(champ);
    main.createMenuMapping();
    main.resize(1024, 720);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    const QString out = QString::fromLocal8Bit(argv[2]);
    auto shot = [&](const QString &name) {
        QCoreApplication::processEvents();
        QTest::qWait(100);
        main.grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    shot(QStringLiteral("empty"));
    std::vector<sRolFileSearchRec> files;
    champ.listCompetitionFiles(files);
    // One page each: details, a result report, the jury.
    const int pages[] = {4, 70, 46, 75, 81};
    int k = 0;
    for (const sRolFileSearchRec &file : files) {
        main.openCompetition(file.szFullName);
        main.selectNode(pages[k % 5]);
        shot(QStringLiteral("comp%1").arg(++k));
    }
    main.selectNode(56);
    shot(QStringLiteral("competitors"));
    main.selectNode(3);
    shot(QStringLiteral("group"));
    main.setVersion(QStringLiteral("0.1.0.3a593bd"), QStringLiteral(__DATE__), QStringLiteral(__TIME__));
    main.FormAbout->grab().save(out + QStringLiteral("/about.png"));
    TFormSplash splash;
    splash.setVersion(QStringLiteral("0.1.0.3a593bd"), QStringLiteral(__DATE__), QStringLiteral(__TIME__));
    splash.setStatus(QStringLiteral("Loading RERIZI.INI ..."));
    splash.advance();
    splash.advance();
    splash.grab().save(out + QStringLiteral("/splash.png"));
    return 0;
}
