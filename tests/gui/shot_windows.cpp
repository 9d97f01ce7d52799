// Pictures of every window and page of the program for looking at them (not
// a test): every node of every competition of a championship folder inside
// the main window, at the size the main window opens with and at its
// smallest, and the dialogs filled from the folder's first competition.
//
//   xvfb-run -a shot_windows CHAMPIONSHIP_FOLDER OUT_FOLDER
//
// The pictures are PNG files named after the competition's file, the node
// and its caption; scripts/screenshots.sh runs this for the demo
// championship and the largest competition.
#include "CRinkscore/backup/TFrmDlgBackup.h"
#include "CRinkscore/forms/TFormChampFldrNewNew.h"
#include "CRinkscore/forms/TFormCheckResults.h"
#include "CRinkscore/forms/TFormExplain.h"
#include "CRinkscore/forms/TFormNewCompetition.h"
#include "CRinkscore/forms/TFormRemoveFromResult.h"
#include "CRinkscore/forms/TFormSelCompetition.h"
#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/remote/TFrmRemAddComp.h"
#include "CRinkscore/shell/TFormAbout.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/shell/guiplatform.h"
#include "config/roltexts.h"
#include "model/competition/rolchampionship.h"
#include "platform/rolplatform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <vector>

namespace {

QString g_out;
int g_count = 0;

void save(QWidget &window, const QString &name)
{
    QCoreApplication::processEvents();
    QTest::qWait(50);
    window.grab().save(g_out + QLatin1Char('/') + name + QStringLiteral(".png"));
    ++g_count;
}

// A file-name friendly form of a caption.
QString slug(const QString &text)
{
    QString s;
    for (const QChar c : text)
        s += c.isLetterOrNumber() ? c.toLower() : QLatin1Char('-');
    while (s.contains(QStringLiteral("--")))
        s.replace(QStringLiteral("--"), QStringLiteral("-"));
    return s;
}

void collectNodes(QTreeWidgetItem *pItem, std::vector<std::pair<int, QString>> &nodes, const QString &path)
{
    const QString caption = path.isEmpty() ? pItem->text(0) : path + QLatin1Char(' ') + pItem->text(0);
    nodes.emplace_back(TFormApplication::nodeOf(pItem), caption);
    for (int i = 0; i < pItem->childCount(); ++i)
        collectNodes(pItem->child(i), nodes, caption);
}

void dialog(QDialog &d, const QString &name)
{
    d.show();
    (void)QTest::qWaitForWindowExposed(&d);
    save(d, name);
    d.resize(d.minimumSize());
    save(d, name + QStringLiteral("-smallest"));
    d.reject();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc != 3) {
        std::fprintf(stderr, "usage: shot_windows CHAMPIONSHIP_FOLDER OUT_FOLDER\n");
        return 2;
    }
    rol::gui::InstallGuiPlatformHooks();
    // Questions a page asks while it is shown are answered No; nothing
    // changes. Leaving a page that shows something not yet stored (the only
    // weighting that fits, say) drops it: Yes, so that every node is shown.
    rol::setMessageHandler([](const std::string &text, const std::string &, rol::MsgButtons, rol::MsgIcon) {
        return text.rfind("Data has been changed and not yet saved!", 0) == 0 ? rol::MsgAnswer::Yes
                                                                              : rol::MsgAnswer::No;
    });
    LoadBuiltinTables();
    g_out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(g_out);

    _Championship &champ = _Championship::instance();
    champ.setChampHome(argv[1]);
    TFormApplication main(champ);
    main.createMenuMapping();
    main.setVersion(QStringLiteral("screenshots"), QStringLiteral(__DATE__), QStringLiteral(__TIME__));
    main.resize(1024, 720);
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
    save(main, QStringLiteral("main-empty"));

    std::vector<sRolFileSearchRec> files;
    champ.listCompetitionFiles(files);
    for (const sRolFileSearchRec &file : files) {
        if (!main.openCompetition(file.szFullName))
            continue;
        const QString comp = QFileInfo(QString::fromLocal8Bit(file.szFullName)).baseName();
        std::vector<std::pair<int, QString>> nodes;
        for (int i = 0; i < main.TreeView1->topLevelItemCount(); ++i)
            collectNodes(main.TreeView1->topLevelItem(i), nodes, QString());
        for (const QSize &size : {QSize(1024, 720), QSize(800, 600)}) {
            main.resize(size);
            for (const auto &[node, caption] : nodes) {
                main.selectNode(node);
                save(main, QStringLiteral("%1-%2x%3-%4-%5")
                               .arg(comp)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(node, 3, 10, QLatin1Char('0'))
                               .arg(slug(caption)));
            }
        }
    }

    // The dialogs, with the first competition where they need one.
    _Competition *pFirst = main.activeCompetition();
    if (!files.empty())
        main.openCompetition(files.front().szFullName);
    pFirst = main.activeCompetition();
    {
        TFormSelectCompetitor d;
        d.setCompetition(pFirst);
        dialog(d, QStringLiteral("dialog-select-competitor"));
    }
    {
        TFormSelCompetition d;
        dialog(d, QStringLiteral("dialog-select-competition"));
    }
    {
        TFormNewCompetition d;
        dialog(d, QStringLiteral("dialog-new-competitions"));
    }
    {
        TFormChampFldrNewNew d(champ, QString::fromLocal8Bit(argv[1]));
        dialog(d, QStringLiteral("dialog-championship-folder"));
    }
    {
        TFormRemoveFromResult d;
        dialog(d, QStringLiteral("dialog-remove-from-result"));
    }
    if (pFirst != nullptr) {
        TFormExplain d;
        d.setCompetition(pFirst, 0, 0);
        dialog(d, QStringLiteral("dialog-why-this-place"));
        if (d.CompetitorBox->count() > 1) {
            d.setCompetition(pFirst, 0, 2);
            d.OtherBox->setCurrentIndex(1);
            dialog(d, QStringLiteral("dialog-why-this-place-pair"));
        }
    }
    {
        TFormCheckResults d;
        d.showVerdicts(rol::verifyPath(argv[1], true));
        dialog(d, QStringLiteral("dialog-check-results"));
    }
    {
        TFrmDlgBackup d(champ);
        dialog(d, QStringLiteral("dialog-backup"));
    }
    {
        TFrmRemAddComp d(champ);
        dialog(d, QStringLiteral("dialog-remote-add-competitions"));
    }
    save(*main.FormAbout, QStringLiteral("about"));
    TFormSplash splash;
    splash.setVersion(QStringLiteral("screenshots"), QStringLiteral(__DATE__), QStringLiteral(__TIME__));
    splash.setStatus(QStringLiteral("Loading RERIZI.INI ..."));
    splash.advance();
    save(splash, QStringLiteral("splash"));
    std::printf("%d pictures in %s\n", g_count, argv[2]);
    return 0;
}
