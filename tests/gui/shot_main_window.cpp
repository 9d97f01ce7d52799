// Screenshots of the main window for looking at it (not a test): the
// championship folder dialog as it opens at the folder, the demo
// championship's competitions, each with one page open, and a new
// competition in its own tab, as PNG files. The new competition is created in
// CHAMPIONSHIP_FOLDER: give it a copy.
//
//   xvfb-run -a shot_main_window CHAMPIONSHIP_FOLDER OUT_FOLDER
#include "CRinkscore/forms/TFormChampFldrNewNew.h"
#include "CRinkscore/forms/TFormNewCompetition.h"
#include "CRinkscore/shell/TFormAbout.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/shell/guiplatform.h"
#include "config/roltexts.h"
#include "model/competition/rolchampionship.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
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
    // The folder dialog as File > Open Championship Folder... shows it.
    main.FormChampFldrNewNew->openAt(QString::fromLocal8Bit(argv[1]));
    main.FormChampFldrNewNew->show();
    QTest::qWait(800);
    main.FormChampFldrNewNew->grab().save(out + QStringLiteral("/folder-dialog.png"));
    main.FormChampFldrNewNew->hide();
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
    // A new competition: it opens in its own tab on its details page.
    QTimer::singleShot(0, main.FormNewCompetition, [&main] {
        TFormNewCompetition *pForm = main.FormNewCompetition;
        // An empty folder asks for the championship's own texts first.
        if (pForm->EditChampionship->isEnabled()) {
            pForm->EditChampionship->setText(QStringLiteral("Spring Trophy"));
            pForm->EditVenue->setText(QStringLiteral("Arena"));
            pForm->EditDate->setText(QStringLiteral("1 May"));
        }
        const char *cells[] = {"Youth Boys", "Singles", "International"};
        for (int col = 0; col < 3; ++col)
            pForm->StringGrid1->item(0, TFormNewCompetition::COL_COMPETITION + col)
                ->setText(QString::fromLatin1(cells[col]));
        if (pForm->BitBtnOk->isEnabled())
            pForm->BitBtnOk->click();
        else
            pForm->reject();
    });
    main.NewCompetition1->trigger();
    shot(QStringLiteral("new-competition"));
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
