// The mark input and marks views inside the real main window: their nodes,
// entering marks, the part recalculated once when another page is shown, and
// the remote hand-over on the timer's tick.
#include "CRinkscore/marks/TFormGDS.h"
#include "CRinkscore/marks/TFormMarkInput.h"
#include "CRinkscore/marks/TFormViewMarks.h"
#include "CRinkscore/marks/TMarksPanel.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "config/roltexts.h"
#include "mainwindowfixture.h"
#include "marksfixture.h"
#include "model/competition/rolchampionship.h"
#include "screenshot.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

class MainMarksTest : public rol::test::MainWindowFixture
{
protected:
    MainMarksTest()
        : MainWindowFixture(true)
    {
    }
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        path = dir.file("DATA001B.ROL");
        rol::test::makeMarksCompetition(path, CK_Single, 3, 3, 1);
        ASSERT_TRUE(app->openCompetition(path.c_str()));
    }
    void key(Qt::Key k)
    {
        QWidget *p = QApplication::focusWidget();
        ASSERT_NE(p, nullptr);
        QTest::keyClick(p, k);
    }

    std::string path;
};

TEST_F(MainMarksTest, MarkInputNodesEnterMarksAndLeavingRecalculatesThePart)
{
    ASSERT_TRUE(app->selectNode(49));
    ASSERT_EQ(app->paneWindow(), app->FormMarkInput);
    EXPECT_EQ(app->FormMarkInput->part(), MIP_SHORT);
    EXPECT_EQ(app->FormMarkInput->currentCompetitor(), 3); // the short order runs 3..1
    // The typing goes straight into the first mark field.
    EXPECT_EQ(QApplication::focusWidget(), app->FormMarkInput->EditMark[0][0]);
    for (Qt::Key k : {Qt::Key_5, Qt::Key_0, Qt::Key_5, Qt::Key_1, Qt::Key_5, Qt::Key_2, Qt::Key_6, Qt::Key_0, Qt::Key_6,
                      Qt::Key_1, Qt::Key_6, Qt::Key_2})
        key(k);
    key(Qt::Key_Return);
    EXPECT_EQ(app->FormMarkInput->currentCompetitor(), 2);
    _Competition *pComp = champ.get(0);
    EXPECT_EQ(pComp->getMarkInputPart(), PART_SHORT);

    // Another page: the short part's results are calculated once.
    hooks.clear();
    ASSERT_TRUE(app->selectNode(145));
    EXPECT_EQ(app->paneWindow(), app->FormViewMarks);
    EXPECT_EQ(pComp->getMarkInputPart(), 0);
    EXPECT_NE(hooks.debugText().find("_Competition::clearMII: Short/O.D./O.S.P.\n"), std::string::npos);
    EXPECT_EQ(app->FormViewMarks->competitor(), 1);
    app->ToolButtonLastClick();
    EXPECT_EQ(app->FormViewMarks->competitor(), 3);
    EXPECT_EQ(app->FormViewMarks->panel()->StringGrid1->item(4, 3)->text(), " 5.0");

    for (int iNode : {48, 50}) {
        ASSERT_TRUE(app->selectNode(iNode));
        EXPECT_EQ(app->paneWindow(), app->FormMarkInput) << iNode;
    }
    EXPECT_EQ(app->FormMarkInput->part(), MIP_LONG);
}

// At the smallest window a nine-judge mark line is wider than the data pane:
// the pane follows the focus as the marks are typed, so the field being typed
// into is always in view.
TEST_F(MainMarksTest, TheSmallestWindowScrollsToTheMarkBeingTyped)
{
    const std::string wide = dir.file("DATA002B.ROL");
    rol::test::makeMarksCompetition(wide, CK_Single, 3, 9, 1);
    ASSERT_TRUE(app->openCompetition(wide.c_str()));
    app->resize(app->minimumSize());
    ASSERT_EQ(app->size(), QSize(800, 600));
    ASSERT_TRUE(app->selectNode(49));
    ASSERT_EQ(app->paneWindow(), app->FormMarkInput);
    QCoreApplication::processEvents();
    QScrollArea *pPane = app->ScrollBox1;
    ASSERT_GT(pPane->horizontalScrollBar()->maximum(), 0) << "the mark line fits; nothing to scroll";

    const auto inView = [pPane](QWidget *pWidget) {
        return pPane->viewport()->rect().contains(
            QRect(pWidget->mapTo(pPane->viewport(), QPoint(0, 0)), pWidget->size()));
    };
    // The A line, then the B line: every field in view as it is typed, and
    // the line's caption too when its first field takes the focus.
    for (int i = 0; i < 2 * 9; ++i) {
        QLabel *pCaption = i == 0 ? app->FormMarkInput->LabelAMark : app->FormMarkInput->LabelBMark;
        for (Qt::Key k : {Qt::Key_5, Qt::Key_4}) {
            QWidget *pField = QApplication::focusWidget();
            ASSERT_NE(pField, nullptr);
            const QRect inPane(pField->mapTo(pPane->viewport(), QPoint(0, 0)), pField->size());
            EXPECT_TRUE(inView(pField)) << "field " << i + 1 << " at " << inPane.x() << ".." << inPane.right()
                                        << ", pane " << pPane->viewport()->width();
            if (i % 9 == 0 && k == Qt::Key_5) {
                EXPECT_TRUE(inView(pCaption)) << pCaption->text().toStdString() << " scrolled out of view";
                if (i == 9)
                    rol::test::saveScreenshot(app.get(), QStringLiteral("main-mark-input-800x600-nine-judges"));
            }
            if (i == 8 && k == Qt::Key_5) {
                EXPECT_GT(pPane->horizontalScrollBar()->value(), 0) << "the ninth judge's field needs scrolling";
            }
            key(k);
        }
    }
}

TEST_F(MainMarksTest, TimerTickShowsTheCompetitorARemoteControllerSent)
{
    EXPECT_FALSE(app->FormGDS->isVisible());
    app->Timer1Timer();
    EXPECT_FALSE(app->FormGDS->isVisible());
    champ.postHandOver(champ.get(0), 2);
    app->Timer1Timer();
    EXPECT_TRUE(app->FormGDS->isVisible());
    EXPECT_EQ(app->FormGDS->competition(), champ.get(0));
    EXPECT_EQ(app->FormGDS->competitor(), 2);
    EXPECT_EQ(app->FormGDS->panel()->Label3->text(), "Skater 2");
    EXPECT_FALSE(champ.takeHandOver(nullptr, nullptr));
    // Closing the competition's tab takes it out of the window, which hides,
    // and out of the mark input.
    ASSERT_TRUE(app->selectNode(50));
    ASSERT_EQ(app->FormMarkInput->competition(), champ.get(0));
    ASSERT_TRUE(app->closeActiveTab());
    EXPECT_FALSE(app->FormGDS->isVisible());
    EXPECT_EQ(app->FormGDS->competition(), nullptr);
    EXPECT_EQ(app->FormMarkInput->competition(), nullptr);
}

} // namespace
