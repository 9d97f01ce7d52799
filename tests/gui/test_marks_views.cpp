// The marks views: the View Marks page with its handler's moves and seek,
// the marks-and-sums window, and the remote hand-over that shows it.
#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/marks/TFormGDS.h"
#include "CRinkscore/marks/TFormViewMarks.h"
#include "CRinkscore/marks/TMarksPanel.h"
#include "marksfixture.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Each test builds its own competition file in its own temporary folder through make(), so no test
// sees another test's marks.
class MarksViewsTest : public ::testing::Test
{
protected:
    // Builds a competition of the given kind, stores five marks for competitor 2 and commits them.
    // The first test reaches competitor 2 with doBefore followed by moveNext and reads these marks
    // in row 1. cntJudges is passed as the count of marks, so it must not exceed the five entries
    // of marks.
    void make(int iKind, int cntSkater = 3, int cntJudges = 5)
    {
        comp = rol::test::makeMarksCompetition(dir.file("DATA001B.ROL"), iKind, cntSkater, cntJudges, 2);
        // Marks are in tenths: 54 shows as " 5.4" and 100 as "10.0". Their total, 54+60+100+0+71 =
        // 285, shows in the Sum column as "28.5".
        const int32_t marks[] = {54, 60, 100, 0, 71};
        comp->putFigureMarks(2, 1, cntJudges, marks);
        comp->commitComp(2);
    }
    static QString cell(const TMarksPanel *p, int row, int col)
    {
        // Rows are counted from 1 as on the page, columns from 0. A cell with no item reads as an
        // empty string, so blank cells can be compared with "".
        const QTableWidgetItem *pItem = p->StringGrid1->item(row - 1, col);
        return pItem ? pItem->text() : QString();
    }

    HookRecorder hooks;
    TempDir dir;
    std::unique_ptr<_Competition> comp;
};

TEST_F(MarksViewsTest, ViewMarksGridLayoutAndContents)
{
    make(CK_Single);
    TFormViewMarks form;
    TTVHFormViewMarks handler(&form);
    EXPECT_TRUE(handler.canSelect(comp.get()));
    EXPECT_TRUE(handler.canMove());
    EXPECT_TRUE(handler.canSeek());
    EXPECT_FALSE(handler.canInjured());
    handler.doBefore(comp.get());
    handler.moveNext(comp.get());
    const TMarksPanel *p = form.panel();
    QTableWidget *g = p->StringGrid1;
    // The thirteen columns are the number, the caption, the sign, nine judge columns (headers from
    // "1" in column 3) and Sum in column 12. The fourteen rows run down to "Sum Comb." in row 14.
    ASSERT_EQ(g->columnCount(), 13);
    ASSERT_EQ(g->rowCount(), 14);
    const int widths[] = {30, 86, 12, 48, 48, 48, 48, 48, 48, 48, 48, 48, 56};
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(g->columnWidth(c), widths[c]) << c;
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "No.");
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "");
    EXPECT_EQ(g->horizontalHeaderItem(3)->text(), "1");
    EXPECT_EQ(g->horizontalHeaderItem(12)->text(), "Sum");

    EXPECT_EQ(p->Label2->text(), "2");
    EXPECT_EQ(p->Label3->text(), "Skater 2");
    EXPECT_EQ(p->Label5->text(), "N2");
    EXPECT_EQ(p->Label4->text(), ""); // singles: no second skater
    EXPECT_EQ(cell(p, 1, 0), "1");
    EXPECT_EQ(cell(p, 1, 1), "Marks Fig 1");
    EXPECT_EQ(cell(p, 1, 2), "+");
    EXPECT_EQ(cell(p, 1, 3), " 5.4");
    EXPECT_EQ(cell(p, 1, 5), "10.0");
    EXPECT_EQ(cell(p, 1, 8), ""); // judge 6 of five
    EXPECT_EQ(cell(p, 1, 12), "28.5");
    EXPECT_EQ(cell(p, 5, 2), "-");
    EXPECT_EQ(cell(p, 5, 3), "");
    EXPECT_EQ(cell(p, 9, 1), "Sum Comp");
    EXPECT_EQ(cell(p, 14, 1), "Sum Comb.");
    // Odd rows red on yellow; "No." and the caption left, the rest centred.
    EXPECT_EQ(g->item(0, 4)->background().color(), QColor(Qt::yellow));
    EXPECT_EQ(g->item(0, 4)->foreground().color(), rol::HighlightedRowText());
    // Even rows carry no brush of their own, so they show the grid's normal background.
    EXPECT_EQ(g->item(1, 4)->background().style(), Qt::NoBrush);
    EXPECT_TRUE(g->item(0, 1)->textAlignment() & Qt::AlignLeft);
    EXPECT_TRUE(g->item(0, 5)->textAlignment() & Qt::AlignHCenter);
}

TEST_F(MarksViewsTest, MovesStopAtTheEndsAndSeekPicksOne)
{
    // Pairs, so the second name label shows the partner of the competitor shown.
    make(CK_Pairs);
    TFormViewMarks form;
    TTVHFormViewMarks handler(&form);
    handler.doBefore(comp.get());
    EXPECT_EQ(form.competitor(), 1);
    EXPECT_EQ(form.panel()->Label4->text(), "Partner 1");
    // movePrev on the first competitor and moveNext on the last leave the shown competitor as it
    // is.
    handler.movePrev(comp.get());
    EXPECT_EQ(form.competitor(), 1);
    handler.moveLast(comp.get());
    EXPECT_EQ(form.competitor(), 3);
    handler.moveNext(comp.get());
    EXPECT_EQ(form.competitor(), 3);
    EXPECT_EQ(form.panel()->Label3->text(), "Skater 3");
    handler.movePrev(comp.get());
    EXPECT_EQ(form.competitor(), 2);
    handler.moveFirst(comp.get());
    EXPECT_EQ(form.competitor(), 1);
    // doSeek opens the select dialog modally and returns only when it closes. A zero-delay timer
    // queued beforehand therefore fires inside the dialog's event loop and picks the second row
    // (index 1), which is competitor 2.
    QTimer::singleShot(0, [&form] {
        TFormSelectCompetitor *pDlg = form.panel()->selectCompetitorDialog();
        pDlg->StringGrid1->selectRow(1);
        pDlg->BitBtnOk->click();
    });
    handler.doSeek(comp.get());
    EXPECT_EQ(form.competitor(), 2);
    EXPECT_EQ(form.panel()->Label3->text(), "Skater 2");
    // Cancel keeps the competitor shown.
    QTimer::singleShot(0, [&form] { form.panel()->selectCompetitorDialog()->BitBtnCancel->click(); });
    // The panel's own button opens the same dialog, and here it is answered with Cancel.
    QTest::mouseClick(form.panel()->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(form.competitor(), 2);

    // With no skaters, and with no competition at all, the handler allows no selection.
    comp->data().cntSkater = 0;
    EXPECT_FALSE(handler.canSelect(comp.get()));
    EXPECT_FALSE(handler.canSelect(nullptr));
}

TEST_F(MarksViewsTest, DanceCaptions)
{
    make(CK_Dance);
    TFormViewMarks form;
    // doBefore alone shows the first competitor. The captions depend only on the kind.
    TTVHFormViewMarks(&form).doBefore(comp.get());
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(cell(form.panel(), r, 1), QString("Comp. Dance %1").arg(r));
    EXPECT_EQ(cell(form.panel(), 14, 1), "Sum Comb. Dance");
}

TEST_F(MarksViewsTest, MarksAndSumsWindowHidesOnEscAndClose)
{
    make(CK_Single);
    // A non-modal, fixed-size window. Its panel uses a wider caption column and a narrower sign
    // column than the View Marks grid (96 and 8 against 86 and 12).
    TFormGDS gds;
    EXPECT_FALSE(gds.isModal());
    EXPECT_EQ(gds.minimumSize(), gds.maximumSize());
    ASSERT_EQ(gds.PageControl1->count(), 2);
    EXPECT_EQ(gds.PageControl1->tabText(0), "Marks and Sums");
    EXPECT_EQ(gds.PageControl1->tabText(1), "Results");
    EXPECT_TRUE(gds.Memo1->isReadOnly());
    EXPECT_TRUE(gds.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(gds.panel()->StringGrid1->columnWidth(1), 96);
    EXPECT_EQ(gds.panel()->StringGrid1->columnWidth(2), 8);

    struct {
        const char *name;
        QWidget *target;
    } escTargets[] = {{"window", &gds}, {"grid", gds.panel()->StringGrid1}, {"memo", gds.Memo1}};
    // Escape hides the window whichever of these receives the key. The window is shown again for
    // competitor 2 before each press because the previous press hid it.
    for (const auto &t : escTargets) {
        SCOPED_TRACE(t.name);
        gds.showFor(comp.get(), 2);
        ASSERT_TRUE(gds.isVisible());
        QTest::keyClick(t.target, Qt::Key_Escape);
        EXPECT_FALSE(gds.isVisible());
    }
    gds.showFor(comp.get(), 2);
    // close() reports success and hides the window. A later showFor shows it again with another
    // competitor, so the same object can be reused after closing.
    EXPECT_TRUE(gds.close());
    EXPECT_FALSE(gds.isVisible());
    gds.showFor(comp.get(), 3);
    EXPECT_TRUE(gds.isVisible());
    EXPECT_EQ(gds.panel()->Label3->text(), "Skater 3");
}

} // namespace
