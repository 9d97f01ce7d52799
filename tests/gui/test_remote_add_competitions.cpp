// The dialog that chooses the competitions for remote control: the folder's
// competitions sorted on the left, moved to the right and back.
#include "CRinkscore/remote/TFrmRemAddComp.h"
#include "model/competition/rolchampionship.h"
#include "remote/remotetesthelp.h"
#include "screenshot.h"
#include "support/tempdir.h"

#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QStringList texts(const QListWidget *pList)
{
    QStringList out;
    for (int i = 0; i < pList->count(); ++i)
        out << pList->item(i)->text();
    return out;
}

TEST(RemoteAddCompetitions, MovesCompetitionsAndReportsTheirFiles)
{
    LoadBuiltinTables();
    rol::test::TempDir dir;
    const char *names[] = {"Show", "Dance", "Pairs"};
    for (int i = 0; i < 3; ++i) {
        rol::test::CompSetup setup;
        setup.name = names[i];
        rol::test::makeCompetition(dir.file("DATA00" + std::to_string(i + 1) + "B.ROL"), setup);
    }
    _Championship championship;
    ASSERT_TRUE(championship.setChampHome(dir.path().c_str()));
    TFrmRemAddComp dialog(championship);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Select all Competitions for Remote Control");
    EXPECT_EQ(texts(dialog.SrcList), (QStringList{"Dance", "Pairs", "Show"}));
    EXPECT_FALSE(dialog.ExcludeBtn->isEnabled());

    // "Dance" is selected first; after the move the next one is.
    QTest::mouseClick(dialog.IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(texts(dialog.DstList), QStringList{"Dance"});
    EXPECT_EQ(dialog.SrcList->currentItem()->text(), "Pairs");
    rol::test::saveScreenshot(&dialog, "remote-add-competitions");
    QTest::keyClick(dialog.SrcList, Qt::Key_Down); // "Show"
    QTest::mouseClick(dialog.IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.chosenFiles(), (std::vector<std::string>{"DATA002B.ROL", "DATA001B.ROL"}));
    // The last entry left is selected after a move from the end of the list.
    EXPECT_EQ(dialog.SrcList->currentItem()->text(), "Pairs");

    QTest::mouseClick(dialog.ExAllBtn, Qt::LeftButton);
    EXPECT_TRUE(dialog.chosenFiles().empty());
    EXPECT_EQ(texts(dialog.SrcList), (QStringList{"Dance", "Pairs", "Show"}));
    QTest::mouseClick(dialog.IncAllBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.chosenFiles().size(), 3u);
    EXPECT_FALSE(dialog.IncludeBtn->isEnabled());
    EXPECT_TRUE(dialog.ExAllBtn->isEnabled());
}

} // namespace
