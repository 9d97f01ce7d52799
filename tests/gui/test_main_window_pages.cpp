// The entry pages of the "Administration" branch in the real main window:
// each node shows its page filled for the active competition, typed
// competitors make the window ask before another node is shown, and the
// Extra menu's "Set Competition Relation..." opens the relation dialog.
#include "CRinkscore/forms/TFormCompComponents.h"
#include "CRinkscore/forms/TFormCompFigsNames.h"
#include "CRinkscore/forms/TFormCompRelation.h"
#include "CRinkscore/forms/TFormCompetitorAdd.h"
#include "CRinkscore/forms/TFrmSkatingOrder.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "config/roltexts.h"
#include "mainwindowfixture.h"
#include "model/competition/rolchampionship.h"
#include "reports/reportfixture.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using reporttest::CompetitionSpec;
using reporttest::DisplayGuard;
using rol::MsgAnswer;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Writes DATA001B.ROL from the spec and opens it. EXPECT rather than ASSERT lets the test go on
// after a failed open, and the path is returned for reloading the stored file.
class MainWindowPagesTest : public rol::test::MainWindowFixture
{
protected:
    std::string open(const CompetitionSpec &spec)
    {
        const std::string path = makeFile("DATA001B.ROL", spec);
        EXPECT_TRUE(app->openCompetition(path.c_str()));
        return path;
    }
};

} // namespace

TEST_F(MainWindowPagesTest, AdministrationNodesShowTheirPages)
{
    // One competition kind per case: the nodes with the object name of the page each must show,
    // plus the skating-order node and the part number it must report.
    struct Case {
        int iKind;
        std::vector<std::pair<int, const char *>> nodes; // node, page class
        int iOrderNode;
        int iOrderPart;
    };
    const Case cases[] = {
        {CK_Single,
         {{5, "TFormCompetitorAdd"}, {36, "TFormCompComponents"}, {43, "TFormCompFigsNames"}, {15, "TFrmSkatingOrder"}},
         15,
         3},
        {CK_Dance,
         {{5, "TFormCompetitorAdd"}, {36, "TFormCompComponents"}, {44, "TFormCompFigsNames"}, {23, "TFrmSkatingOrder"}},
         23,
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iKind);
        CompetitionSpec spec;
        spec.iKind = c.iKind;
        spec.bComp = true;
        spec.cntFigures = 2;
        spec.bShort = true;
        open(spec);
        for (const auto &[iNode, pszClass] : c.nodes) {
            SCOPED_TRACE(iNode);
            clickNode(iNode);
            EXPECT_EQ(selectedNode(), iNode);
            ASSERT_NE(app->paneWindow(), nullptr);
            EXPECT_EQ(app->paneWindow()->objectName(), pszClass);
            EXPECT_TRUE(app->paneWindow()->isVisible());
        }
        clickNode(c.iOrderNode);
        EXPECT_EQ(app->FrmSkatingOrder->partNum(), c.iOrderPart);
        // The order grid has one row per skater; the competitor page has one row more.
        EXPECT_EQ(app->FrmSkatingOrder->StringGrid1->rowCount(), spec.cntSkater);
        clickNode(5);
        EXPECT_EQ(app->FormCompetitorAdd->StringGrid1->rowCount(), spec.cntSkater + 1);
        // Closing the tab lets the next case open its own DATA001B.ROL.
        app->closeActiveTab();
    }
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(MainWindowPagesTest, TypedCompetitorAsksBeforeItIsDropped)
{
    CompetitionSpec spec;
    const std::string path = open(spec);
    clickNode(5);
    QLineEdit *pEdit = app->FormCompetitorAdd->Edit2;
    pEdit->setFocus();
    QTest::keyClicks(pEdit, "New Skater");
    // The answer is queued before the click because leaving a page with a typed name raises the
    // warning during clickNode.
    hooks.queueAnswer(MsgAnswer::No);
    clickNode(4);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Warning");
    // Answering No keeps node 5 selected and the typed text in place.
    EXPECT_EQ(selectedNode(), 5) << "No keeps the page";
    EXPECT_EQ(pEdit->text(), "New Skater");
}

TEST_F(MainWindowPagesTest, ExtraMenuSetsTheCompetitionRelation)
{
    CompetitionSpec spec;
    spec.bShort = true;
    const std::string path = open(spec);
    // The menu action blocks in the modal relation dialog, so the zero timer fills it in and
    // presses OK from inside that loop.
    QTimer::singleShot(0, [] {
        auto *pDialog = qobject_cast<TFormCompRelation *>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        // The spec has a short programme but no compulsory part, so that field stays disabled.
        EXPECT_FALSE(pDialog->MaskEdit1->isEnabled()) << "no compulsory part";
        pDialog->MaskEdit3->setText("3");
        QTest::mouseClick(pDialog->BitBtnOk, Qt::LeftButton);
    });
    app->SetCompetitionRelation1->trigger();
    // Reading the file afresh shows that OK saved the relation, not just set it in memory: the
    // value typed in MaskEdit3 is stored as MultLong.
    _Competition stored;
    stored.setCompFileName(path.c_str());
    ASSERT_EQ(stored.load(), 0);
    KDA *pKda = &stored.data();
    EXPECT_EQ(pKda->MultLong, 3);
}
