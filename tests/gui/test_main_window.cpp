// The main window driven as a user drives it: the trees of the competition
// kinds, the node table, showing pages and the placeholder, tabs and their
// close boxes, the unsaved-data question, node actions, the Debug entries
// and closing while the remote controller is connected.
#include "CRinkscore/forms/TFormChampFldrNewNew.h"
#include "CRinkscore/forms/TFormCompComponents.h"
#include "CRinkscore/forms/TFormCompetition.h"
#include "CRinkscore/forms/TFormCompetitorAdd.h"
#include "CRinkscore/forms/TFormJury.h"
#include "CRinkscore/forms/TFormNewCompetition.h"
#include "CRinkscore/forms/TFormSelCompetition.h"
#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/reports/TFormViewBitmap.h"
#include "CRinkscore/reports/TTVHFormViewBitmap.h"
#include "CRinkscore/reports/printdialog.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/shell/TFormLogo.h"
#include "CRinkscore/shell/rolnavigation.h"
#include "CRinkscore/shell/rolstartup.h"
#include "CRinkscore/widgets/rolpagekeys.h"
#include "config/roltexts.h"
#include "mainwindowfixture.h"
#include "model/competition/rolchampionship.h"
#include "platform/fixedstr.h"
#include "reports/reportfixture.h"
#include "support/competitionbuilder.h"
#include "support/hookrecorder.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

using reporttest::CompetitionSpec;
using reporttest::DisplayGuard;
using rol::MsgAnswer;
using rol::MsgButtons;
using rol::test::HookRecorder;
using rol::test::TempDir;

// Google Test looks up PrintTo in the namespace of the printed type, so defining it inside Qt's
// namespace makes failed comparisons of QString print the text in quotes instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *pOut)
{
    *pOut << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Returns the file's bytes unchanged, so tests can compare a file before and after an action byte
// for byte.
std::string readAll(const std::string &path)
{
    // An unopenable path leaves the stream failed, so the iterator range below is empty and the
    // result is an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture helpers that drive the main window in the fixture's `app` as a user would: opening
// files, clicking tabs and listing the tree.
class MainWindowTest : public rol::test::MainWindowFixture
{
protected:
    void open(const std::string &path) { ASSERT_TRUE(app->openCompetition(path.c_str())); }

    void clickTab(int i)
    {
        // Clicks the centre of tab i's rectangle, so the tab bar's own mouse handling decides the
        // switch, including any refusal for unsaved data.
        QTest::mouseClick(app->TabControl1, Qt::LeftButton, {}, app->TabControl1->tabRect(i).center());
        // Flushes queued events so the tab change and the page it restores are done before the
        // caller checks them.
        QCoreApplication::sendPostedEvents();
    }
    // (level, node, caption) of the whole tree, depth first.
    std::vector<std::tuple<int, int, std::string>> treeNodes() const
    {
        // Each entry is (depth, node number from TFormApplication::nodeOf, first-column caption).
        std::vector<std::tuple<int, int, std::string>> nodes;
        // QTreeWidgetItemIterator walks the whole tree depth first, including collapsed branches,
        // so the order is the tree's visual order.
        for (QTreeWidgetItemIterator it(app->TreeView1); *it; ++it) {
            // The depth is found by counting parents: the root gets 0, its groups 1, and so on.
            int level = 0;
            for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++level;
            nodes.emplace_back(level, TFormApplication::nodeOf(*it), (*it)->text(0).toStdString());
        }
        return nodes;
    }
};

// ---- the trees --------------------------------------------------------------------------

struct TreeCase {
    // Competition kind the test file is created with.
    int iKind;
    // Expected number of entries from treeNodes(), the root included.
    int cntNodes;
    // Some nodes with their caption and the node they hang below.
    std::vector<std::tuple<int, const char *, int>> nodes;
    // Nodes the tree must not have.
    std::vector<int> absent;
};

// For each kind, builds a file of that kind, opens it and checks the node count, chosen captions
// with their parents, the nodes that must be missing, and the root's three groups.
TEST_F(MainWindowTest, EveryKindGetsItsTree)
{
    // Each tuple is (node, caption, parent node). The root, node 2, has no parent item, which
    // nodeOf reports as -1.
    const std::vector<TreeCase> cases = {
        {CK_Single,
         64,
         {{2, "Rinkscore", -1},
          {3, "Administration", 2},
          {43, "Compulsory Figures", 3},
          {13, "Compulsory", 12},
          {46, "Add/Change Jury", 3},
          {48, "Compulsory", 47},
          {145, "View Marks", 47},
          {71, "Combined", 65},
          {99, "Figure Analysis", 83},
          {103, "Figure 4", 99},
          {137, "List of Marks", 55},
          {152, "Combined", 146}},
         {44, 20, 51, 72, 153}},
        {CK_Pairs,
         40,
         {{2, "Rinkscore", -1},
          {14, "Short", 12},
          {49, "Short Programme", 47},
          {70, "Short and Long", 65},
          {88, "Short and Long", 83},
          {151, "Short and Long", 146}},
         {13, 43, 48, 58, 66, 69, 71, 99, 147}},
        {CK_Dance,
         64,
         {{44, "Compulsory Dances", 3},
          {21, "Original Dance O.D.", 12},
          {52, "Original Dance (O.D.)", 47},
          {54, "Free Dance", 47},
          {64, "Free Dance", 57},
          {76, "Compulsory Dances (with O.D.)", 65},
          {99, "Dance Analysis", 83},
          {100, "Dance 1", 99},
          {135, "Dance Final", 120},
          {157, "Compulsory Dances (with O.D.)", 146},
          {151, "O.D. and Free Dance", 146},
          {152, "Dance Final", 146}},
         {43, 13, 48, 66, 147}},
    };
    // Every case opens another file, so the window holds several tabs at once and treeNodes()
    // reads the tree of the tab just opened.
    for (const TreeCase &c : cases) {
        // Attaches the kind to every failure message in this iteration.
        SCOPED_TRACE(c.iKind);
        CompetitionSpec spec;
        spec.iKind = c.iKind;
        // The name is built from the kind's value plus one; a kind of value 0, for example, gives
        // "DATA001B.ROL". A distinct name per kind keeps each file in a tab of its own.
        open(makeFile("DATA00" + std::to_string(c.iKind + 1) + "B.ROL", spec));
        const auto nodes = treeNodes();
        EXPECT_EQ(static_cast<int>(nodes.size()), c.cntNodes);
        // Structured bindings unpack each (node, caption, parent) tuple of the case.
        for (const auto &[iNode, pszCaption, iParent] : c.nodes) {
            // item() is the fixture's lookup from node number to tree item; null means the node is
            // not in the tree.
            QTreeWidgetItem *pItem = item(iNode);
            ASSERT_NE(pItem, nullptr) << iNode;
            EXPECT_EQ(pItem->text(0).toStdString(), pszCaption) << iNode;
            EXPECT_EQ(TFormApplication::nodeOf(pItem->parent()), iParent) << iNode;
        }
        for (int iNode : c.absent)
            EXPECT_EQ(item(iNode), nullptr) << iNode;
        // The three groups in order below the root.
        QTreeWidgetItem *pRoot = item(2);
        // The same three groups appear under the root for every kind, in the order 3, 47, 55.
        ASSERT_EQ(pRoot->childCount(), 3);
        EXPECT_EQ(TFormApplication::nodeOf(pRoot->child(0)), 3);
        EXPECT_EQ(TFormApplication::nodeOf(pRoot->child(1)), 47);
        EXPECT_EQ(TFormApplication::nodeOf(pRoot->child(2)), 55);
    }
}

TEST_F(MainWindowTest, QuartetsGetThePairsTreeAndSoloDanceTheDanceTree)
{
    // Pairs of (kind, kind whose tree it must equal): Quartets, Precision and Show take the Pairs
    // tree, Solo Dance the Dance tree.
    const std::vector<std::pair<int, int>> sameTree = {
        {CK_Quartets, CK_Pairs}, {CK_Precision, CK_Pairs}, {CK_Show, CK_Pairs}, {CK_SoloDance, CK_Dance}};
    // Counts the files opened so every name is new: 10 + 1 gives "DATA011B.ROL", then
    // "DATA012B.ROL", up to "DATA018B.ROL" for the fourth pair.
    int number = 1;
    for (const auto &[iKind, iModel] : sameTree) {
        SCOPED_TRACE(iKind);
        CompetitionSpec spec;
        spec.iKind = iKind;
        // Opening a path that is already loaded would only activate its tab (see
        // OpeningALoadedCompetitionAgainActivatesItsTab), so each open here needs a fresh file
        // name.
        open(makeFile("DATA0" + std::to_string(10 + number++) + "B.ROL", spec));
        // Tree of the kind under test, kept before the model kind's file replaces the shown tree.
        const auto tree = treeNodes();
        spec.iKind = iModel;
        open(makeFile("DATA0" + std::to_string(10 + number++) + "B.ROL", spec));
        // Levels, node numbers and captions must all match, in the same order.
        EXPECT_EQ(tree, treeNodes());
    }
}

// Checks the window's state at start: a lone root, no tabs, the set sizes, and which actions are
// on or off.
TEST_F(MainWindowTest, WithoutCompetitionTheTreeHasTheRootOnly)
{
    const auto nodes = treeNodes();
    ASSERT_EQ(nodes.size(), 1u);
    // With no competition the root is node 1, while a competition's tree has its root at node 2.
    EXPECT_EQ(nodes[0], std::make_tuple(0, 1, std::string("Rinkscore")));
    EXPECT_EQ(app->TabControl1->count(), 0);
    // The tree keeps a width of 185 pixels, and the window can't be made smaller than 800 by 600.
    EXPECT_EQ(app->TreeView1->width(), 185);
    EXPECT_GE(app->minimumWidth(), 800);
    EXPECT_GE(app->minimumHeight(), 600);
    // Actions that need a shown page or a report stay disabled while no competition is open.
    for (QAction *pAction : {app->Copy1, app->Print1, app->ToolButtonFirst, app->ToolButtonPrev, app->ToolButtonNext,
                             app->ToolButtonLast, app->ToolButtonSeek, app->ToolButtonInjured})
        EXPECT_FALSE(pAction->isEnabled()) << pAction->objectName().toStdString();
    // Opening a championship folder is possible only while no competition is open; the tab tests
    // check it goes off and comes back.
    EXPECT_TRUE(app->OpenChampionshipFolder1->isEnabled());
    EXPECT_FALSE(app->Timer1->isActive());
    EXPECT_FALSE(app->Paste1->isEnabled());
    EXPECT_FALSE(app->ChangesFixesBugs1->isEnabled());

    // The root is bound to nothing: the placeholder and the node's number.
    clickNode(1);
    // A node bound to nothing shows the placeholder form and reports the node's number in the
    // status bar.
    EXPECT_EQ(app->paneWindow(), app->FormLogoBlur);
    EXPECT_TRUE(app->FormLogoBlur->isVisible());
    EXPECT_EQ(app->statusText(), "No Form for this selected node 1");
}

// Checks the menu bar's menus, every entry of each in order, and the tool bar's actions and
// separators.
TEST_F(MainWindowTest, MenusAndToolBarInTheirOrder)
{
    // An empty string stands for a separator, whose action has empty text.
    const std::vector<std::pair<std::string, std::vector<std::string>>> menus = {
        {"&File",
         {"Open Championship Folder...", "New Competition", "Open Competition...", "Backup...", "Print...",
          "Export PDF...", "Export All Reports...", "Forms...", "", "Exit"}},
        {"&Edit", {"Copy", "Paste"}},
        {"View", {"Long Club Names", "Display Result Information", "Display Skating Order on Competitor Report"}},
        {"Debug",
         {"Clear Marks ...", "Clear All Marks", "Clear Jury", "Clear Skating Order", "Sort by Competitors by Nation"}},
        {"Extra",
         {"Take Competitor back...", "Delete Competitor...", "Remove Competitor from Result...",
          "Set Competition Relation...", "Calculate Results", "Check Results...", "Remote Controller...",
          "Live Results..."}},
        {"&Help", {"&About...", "Changes/Fixes/Bugs..."}},
    };
    const QList<QAction *> bar = app->menuBar()->actions();
    // The count is compared first so the loop below can't index past the menu bar's list.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size()));
    for (std::size_t m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(bar[m]->text().toStdString(), menus[m].first);
        std::vector<std::string> entries;
        for (QAction *pAction : bar[m]->menu()->actions())
            entries.push_back(pAction->text().toStdString());
        EXPECT_EQ(entries, menus[m].second);
    }
    // A null pointer marks a place where the tool bar must hold a separator.
    const std::vector<QAction *> tools = {app->NewCompetition1,
                                          app->OpenCompetition1,
                                          app->OpenChampionshipFolder1,
                                          nullptr,
                                          app->Copy1,
                                          nullptr,
                                          app->Print1,
                                          app->ExportPdf1,
                                          nullptr,
                                          app->ToolButtonSeek,
                                          app->ToolButtonInjured,
                                          nullptr,
                                          app->ToolButtonFirst,
                                          app->ToolButtonPrev,
                                          app->ToolButtonNext,
                                          app->ToolButtonLast};
    const QList<QAction *> onBar = app->ToolBar1->actions();
    ASSERT_EQ(onBar.size(), static_cast<qsizetype>(tools.size()));
    for (std::size_t i = 0; i < tools.size(); ++i) {
        // Separators are actions the tool bar created itself, so they are checked by kind, not
        // compared by pointer.
        if (tools[i] == nullptr)
            EXPECT_TRUE(onBar[i]->isSeparator()) << i;
        else
            EXPECT_EQ(onBar[i], tools[i]) << i;
    }
}

// Each View entry is a checkable action that is off at start. Triggering it sets both its check
// mark and the global display option, and triggering it again clears the option.
TEST_F(MainWindowTest, ViewEntriesToggleTheReportSettings)
{
    // Pairs each View entry with the display option it has to drive.
    const struct {
        QAction *pAction;
        eDisplayOption option;
    } entries[] = {{app->LongClubNames1, DO_LONG_CLUB_NAMES},
                   {app->DisplayResultInformation1, DO_RESULT_INFORMATION},
                   {app->DisplaySkatingOrder1, DO_SKATING_ORDER_ON_COMPETITOR_REP}};
    for (const auto &e : entries) {
        EXPECT_FALSE(e.pAction->isChecked());
        e.pAction->trigger();
        EXPECT_TRUE(e.pAction->isChecked());
        EXPECT_TRUE(GetDisplayOption(e.option));
        e.pAction->trigger();
        EXPECT_FALSE(GetDisplayOption(e.option));
    }
}

// ---- the node table ----------------------------------------------------------------------

struct BindingCase {
    // Nodes that share the same expected binding.
    std::vector<int> nodes;
    const char *window; // the main window's member, or null for no window
    eReportKind kind;   // for the report views
    int arg;            // part or result argument of a report handler
};

// Reads the tree model's window and handler for each node and compares them with the expected
// table. Report nodes also need a TTVHFormViewBitmap handler with the right report kind and part
// number.
TEST_F(MainWindowTest, NodesAreBoundAsTheTableSays)
{
    // Reports often appear twice, at a node and at a second node that shows the same report with
    // the same kind and argument. The last case lists nodes that have neither window nor handler,
    // including group nodes and numbers that no tree shows, such as 0 and -1.
    const std::vector<BindingCase> cases = {
        {{2}, "FormLogoInfo", RK_COMPETITORS, -1},
        {{4}, "FormCompetition", RK_COMPETITORS, -1},
        {{46}, "FormJury", RK_COMPETITORS, -1},
        {{56}, "FormViewBitmap", RK_COMPETITORS, 0},
        {{58, 61}, "FormViewBitmap", RK_ORDER, 1},
        {{59, 62}, "FormViewBitmap", RK_ORDER, 2},
        {{60, 64}, "FormViewBitmap", RK_ORDER, 3},
        {{66, 72}, "FormViewBitmap", RK_RESULT, 1},
        {{69, 76}, "FormViewBitmap", RK_RESULT, 4},
        {{71, 80}, "FormViewBitmap", RK_RESULT, 6},
        {{81}, "FormViewBitmap", RK_JURY, 0},
        {{85, 91}, "FormViewBitmap", RK_PLACEMARKS, 2},
        {{89, 98}, "FormViewBitmap", RK_PLACEMARKS, 6},
        {{100}, "FormViewBitmap", RK_PLACEMARKS, 7},
        {{103}, "FormViewBitmap", RK_PLACEMARKS, 10},
        {{105, 111}, "FormViewBitmap", RK_POINTS, 1},
        {{110, 119}, "FormViewBitmap", RK_POINTS, 6},
        {{123, 130}, "FormViewBitmap", RK_TOV, 3},
        {{126, 135}, "FormViewBitmap", RK_TOV, 6},
        {{137}, "FormViewBitmap", RK_MARKLIST, 0},
        {{147, 153}, "FormViewBitmap", RK_CEREMONY, 1},
        {{148, 154}, "FormViewBitmap", RK_CEREMONY, 2},
        {{149, 156}, "FormViewBitmap", RK_CEREMONY, 3},
        {{150, 157}, "FormViewBitmap", RK_CEREMONY, 4},
        {{151}, "FormViewBitmap", RK_CEREMONY, 5},
        {{152}, "FormViewBitmap", RK_CEREMONY, 6},
        {{1, 3, 12, 47, 55, 57, 65, 83, 99, 104, 120, 146, 0, 191, 192, -1}, nullptr, RK_COMPETITORS, -1},
    };
    // Turns the names in the table into the window members of this main window.
    const std::map<std::string, QWidget *> windows = {{"FormLogoInfo", app->FormLogoInfo},
                                                      {"FormCompetition", app->FormCompetition},
                                                      {"FormJury", app->FormJury},
                                                      {"FormViewBitmap", app->FormViewBitmap}};
    TTreeViewModel &model = app->treeViewModel();
    for (const BindingCase &c : cases) {
        for (int iNode : c.nodes) {
            SCOPED_TRACE(iNode);
            QWidget *pWindow = model.window(iNode);
            TTreeViewHandler *pHandler = model.handler(iNode);
            // An unbound node must have both a null window and a null handler; a handler without a
            // window would fail here.
            if (c.window == nullptr) {
                EXPECT_EQ(pWindow, nullptr);
                EXPECT_EQ(pHandler, nullptr);
                continue;
            }
            ASSERT_NE(pWindow, nullptr);
            EXPECT_EQ(pWindow, windows.at(c.window));
            // A negative argument marks a page that is a form rather than a report, so only its
            // window is checked.
            if (c.arg < 0)
                continue;
            // Report handlers are found by their dynamic type; a handler of some other class gives
            // null and stops this node's check.
            auto *pReport = dynamic_cast<TTVHFormViewBitmap *>(pHandler);
            ASSERT_NE(pReport, nullptr);
            EXPECT_EQ(pReport->reportKind(), c.kind);
            // getPartNum carries the part or result argument given to the report handler.
            EXPECT_EQ(pReport->getPartNum(), c.arg);
        }
    }
    EXPECT_NE(dynamic_cast<TTVHFormCompetition *>(model.handler(4)), nullptr);
    EXPECT_NE(dynamic_cast<TTVHFormJury *>(model.handler(46)), nullptr);
    // Node 2 shows the information page but has no handler, so node actions there get the "not
    // supported" path.
    EXPECT_EQ(model.handler(2), nullptr);
    // One handler per node.
    EXPECT_NE(model.handler(58), model.handler(61));
}

// A bound node that no tree shows, or a node bound twice, would be a page
// nobody reaches or one whose binding depends on the table's order.
TEST(NavigationTable, EveryBindingNamesOneNodeThatATreeShows)
{
    // Plain test without a window: it only reads the static navigation tables. This set collects
    // the node numbers of the Single, Pairs and Dance trees.
    std::set<int> treeNodes;
    for (eNavTree tree : {eNavTree::Single, eNavTree::Pairs, eNavTree::Dance}) {
        for (const sNavNode &node : NavTreeNodes(tree))
            treeNodes.insert(node.iNode);
    }
    std::set<int> bound;
    // Each binding must name a node in the range 0 to NAV_NODE_COUNT - 1, shown by at least one
    // tree, and bound once only.
    for (const sNavBinding &b : NavBindings()) {
        SCOPED_TRACE(b.iNode);
        EXPECT_GE(b.iNode, 0);
        EXPECT_LT(b.iNode, NAV_NODE_COUNT);
        EXPECT_TRUE(treeNodes.count(b.iNode));
        // set::insert returns false as its second member when the number is already present, which
        // flags a second binding of the same node.
        EXPECT_TRUE(bound.insert(b.iNode).second) << "bound twice";
    }
    // The root shown without a competition must stay unbound, so clicking it always gives the
    // placeholder.
    EXPECT_FALSE(bound.count(NAV_NODE_EMPTY_ROOT));
}

// ---- showing nodes -----------------------------------------------------------------------

TEST_F(MainWindowTest, ResultShortShowsTheReportOnlyWithTheShortPart)
{
    // The default spec has no short part (the second file sets bShort), so node 67 gets the
    // placeholder and the report actions stay disabled.
    CompetitionSpec longOnly;
    open(makeFile("DATA001B.ROL", longOnly));
    clickNode(67);
    EXPECT_EQ(app->paneWindow(), app->FormLogoBlur);
    EXPECT_EQ(app->statusText(), "No Form for this selected node 67");
    EXPECT_FALSE(app->Print1->isEnabled());
    EXPECT_FALSE(app->Copy1->isEnabled());

    // With the short part, before any marks exist.
    const std::string path = dir.file("DATA002B.ROL");
    // A second file is built by hand so the short part exists with no marks at all. The inner
    // block saves it and ends the competition object before the window opens the same path.
    ASSERT_TRUE(_Competition::createFile(path.c_str(), "Cup", "Hall", "May", "Boys", CK_Single, CM_WOK99));
    {
        _Competition comp;
        comp.setCompFileName(path.c_str());
        ASSERT_EQ(comp.load(), RFC_OK);
        CompetitionSpec withShort;
        withShort.bShort = true;
        // Fills the competition from the spec with the short part turned on.
        reporttest::fillCompetition(comp, withShort, false);
        ASSERT_EQ(comp.save(), RFC_OK);
    }
    open(path);
    clickNode(67);
    EXPECT_EQ(app->paneWindow(), app->FormViewBitmap);
    EXPECT_TRUE(app->FormViewBitmap->isVisible());
    EXPECT_FALSE(app->FormLogoBlur->isVisible());
    // A shown report clears the status text and turns on Print, Copy and the move buttons.
    EXPECT_EQ(app->statusText(), "");
    EXPECT_TRUE(app->Print1->isEnabled());
    EXPECT_TRUE(app->Copy1->isEnabled());
    // Every report pages with the move buttons.
    EXPECT_TRUE(app->ToolButtonNext->isEnabled());
}

// Node 81 shows the jury report only when the number of judges is odd: 4 judges give the
// placeholder, the default spec gives the report.
TEST_F(MainWindowTest, JuryReportNeedsAnOddNumberOfJudges)
{
    CompetitionSpec even;
    even.cntJudges = 4;
    open(makeFile("DATA001B.ROL", even));
    clickNode(81);
    EXPECT_EQ(app->paneWindow(), app->FormLogoBlur);
    CompetitionSpec odd;
    open(makeFile("DATA002B.ROL", odd));
    clickNode(81);
    EXPECT_EQ(app->paneWindow(), app->FormViewBitmap);
}

TEST_F(MainWindowTest, ListOfMarksEnablesTheMoveButtonsAndPages)
{
    CompetitionSpec spec;
    // Forty skaters make the list of marks longer than one page, so paging can be checked.
    spec.cntSkater = 40;
    open(makeFile("DATA001B.ROL", spec));
    clickNode(137);
    ASSERT_TRUE(app->ToolButtonNext->isEnabled());
    // The handler of node 137 keeps the page index; Next moves it from 0 to 1 and First moves it
    // back to 0.
    auto *pList = dynamic_cast<TTVHFormViewBitmapMarkList *>(app->treeViewModel().handler(137));
    ASSERT_NE(pList, nullptr);
    ASSERT_GT(pList->pageCount(), 1);
    app->ToolButtonNext->trigger();
    // Each move action leaves its name in the status bar.
    EXPECT_EQ(app->statusText(), "Move next");
    EXPECT_EQ(pList->pageIndex(), 1);
    app->ToolButtonFirst->trigger();
    EXPECT_EQ(pList->pageIndex(), 0);
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(MainWindowTest, NodeActionsWarnWhenThePageDoesNotSupportThem)
{
    // No node selected at all.
    app->Print1Click();
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "DoPrint: Don't know with node to process???");
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    // hooks records every message box the program shows; clear() drops the recorded ones before
    // the next step.
    hooks.clear();

    CompetitionSpec spec;
    open(makeFile("DATA001B.ROL", spec));
    clickNode(4);
    EXPECT_EQ(app->paneWindow(), app->FormCompetition);
    EXPECT_FALSE(app->Print1->isEnabled());
    // Table of member-function pointers to the click handlers, each with the warning it must give
    // on the details page, which supports none of them.
    const struct {
        void (TFormApplication::*action)();
        const char *warning;
    } actions[] = {
        {&TFormApplication::Print1Click, "Printing is not supported"},
        {&TFormApplication::Copy1Click, "Copy to clipboard is not supported"},
        {&TFormApplication::ToolButtonFirstClick, "Move first is not supported"},
        {&TFormApplication::ToolButtonLastClick, "Move last is not supported"},
        {&TFormApplication::ToolButtonSeekClick, "Seek is not supported"},
    };
    // Every unsupported action must give exactly one Warning box, and put the same text in the
    // status bar.
    for (const auto &a : actions) {
        hooks.clear();
        (app.get()->*a.action)();
        ASSERT_EQ(hooks.messages().size(), 1u) << a.warning;
        EXPECT_EQ(hooks.messages()[0].text, a.warning);
        EXPECT_EQ(hooks.messages()[0].caption, "Warning");
        EXPECT_EQ(app->statusText().toStdString(), a.warning);
    }
    // A group node has no handler at all.
    clickNode(55);
    hooks.clear();
    app->Copy1Click();
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "Copy to clipboard is not supported");
    // A report copies.
    hooks.clear();
    clickNode(56);
    // Clicking the node may itself show messages; they are dropped so only the copy's messages are
    // counted.
    hooks.clear();
    app->Copy1->trigger();
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_EQ(app->statusText(), "Copy to clipboard done");
    // A print says what happened: cancelled, or the file printed to.
    {
        // While this pointer is null the dialog hook returns no printer, which the window treats
        // as a cancelled print.
        QPrinter *pPrinter = nullptr;
        const std::string pdf = dir.file("printed.pdf");
        // The print dialog is replaced by a lambda that either cancels or hands back a printer set
        // to write a PDF file into the temporary folder.
        rol::test::ScopedHook<PrintDialogFunction> dialog(
            SetPrintDialogFunction, [&pPrinter, &pdf](const sPrintDialogSetup &) -> std::shared_ptr<QPrinter> {
                if (pPrinter == nullptr)
                    return nullptr;
                pPrinter->setOutputFormat(QPrinter::PdfFormat);
                pPrinter->setOutputFileName(QString::fromStdString(pdf));
                // The empty deleter keeps the shared_ptr from deleting the printer, which lives on
                // the stack of this block.
                return std::shared_ptr<QPrinter>(pPrinter, [](QPrinter *) {});
            });
        app->Print1->trigger();
        EXPECT_EQ(app->statusText(), "Printing was cancelled");
        QPrinter printer(QPrinter::HighResolution);
        // From here on the hook returns this printer, so the next Print really writes the PDF.
        pPrinter = &printer;
        app->Print1->trigger();
        const std::string status = app->statusText().toStdString();
        // The status must start with a page count from 1 up, then "page" or "pages", then "
        // printed to "; for example "3 pages printed to " followed by the path.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[1-9][0-9]* pages? printed to ")).match(app->statusText()).hasMatch())
            << status;
        // Everything from " printed to " on must be exactly that text plus the PDF's path.
        EXPECT_EQ(status.substr(status.find(" printed to ")), " printed to " + pdf);
        EXPECT_TRUE(std::filesystem::exists(pdf));
    }
}

// ---- tabs -------------------------------------------------------------------------------

TEST_F(MainWindowTest, SwitchingTabsReturnsToThePageLastShown)
{
    // Two named competitions check that each tab keeps its own selected node and page.
    CompetitionSpec a;
    a.pszName = "Ladies";
    CompetitionSpec b;
    b.pszName = "Men";
    open(makeFile("DATA001B.ROL", a));
    open(makeFile("DATA002B.ROL", b));
    // A tab's caption is the competition's name followed by four spaces.
    EXPECT_EQ(app->TabControl1->tabText(0), "Ladies    ");
    EXPECT_EQ(app->TabControl1->tabText(1), "Men    ");
    // With competitions open, opening another championship folder is disabled.
    EXPECT_FALSE(app->OpenChampionshipFolder1->isEnabled());
    clickTab(0);
    clickNode(46);
    EXPECT_EQ(app->paneWindow(), app->FormJury);
    clickTab(1);
    EXPECT_EQ(app->TabControl1->currentIndex(), 1);
    EXPECT_EQ(app->treeViewModel().currentCompetition(), champ.get(1));
    clickNode(56);
    EXPECT_EQ(app->paneWindow(), app->FormViewBitmap);
    clickTab(0);
    // Going back to tab 0 selects again the node that was chosen there (46) and shows its page,
    // instead of the page of the other tab.
    EXPECT_EQ(selectedNode(), 46);
    EXPECT_EQ(app->paneWindow(), app->FormJury);
    EXPECT_TRUE(app->FormJury->isVisible());
    clickTab(1);
    EXPECT_EQ(selectedNode(), 56);
    EXPECT_EQ(app->paneWindow(), app->FormViewBitmap);
}

TEST_F(MainWindowTest, OpeningALoadedCompetitionAgainActivatesItsTab)
{
    CompetitionSpec spec;
    // Opens the first file, then a second, then the first again with its file name in lower case.
    const std::string first = makeFile("DATA001B.ROL", spec);
    open(first);
    open(makeFile("DATA002B.ROL", spec));
    std::string upper = first;
    // Replaces the last 12 characters, "DATA001B.ROL", with the same name in lower case. The test
    // expects the loaded tab to be found anyway, so file names are compared without regard to
    // case.
    upper.replace(upper.size() - 12, 12, "data001b.rol");
    open(upper);
    EXPECT_EQ(app->TabControl1->count(), 2);
    EXPECT_EQ(app->TabControl1->currentIndex(), 0);
    // The activated tab has no node selected, shown as -1.
    EXPECT_EQ(app->treeViewModel().currentNode(), -1);
    EXPECT_EQ(app->treeViewModel().currentCompetition(), champ.get(0));
}

TEST_F(MainWindowTest, ClosingTheLastTabLeavesTheRootAndTheInformationPage)
{
    CompetitionSpec spec;
    open(makeFile("DATA001B.ROL", spec));
    clickNode(56);
    // The close box's rectangle is only stored when the tab bar paints, so the test forces a paint
    // before reading it.
    app->TabControl1->repaint();
    ASSERT_TRUE(app->TabControl1->hasStoredCloseBox());
    const QRect box = app->TabControl1->storedCloseBox();
    // The stored box must match the rectangle the tab bar works out for tab 0; it is 9 pixels
    // wide.
    EXPECT_EQ(box, app->TabControl1->closeBoxRect(0));
    EXPECT_EQ(box.width(), 9);
    // A click beside the box closes nothing.
    QTest::mouseClick(app->TabControl1, Qt::LeftButton, {}, box.topLeft() - QPoint(3, 0));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(app->TabControl1->count(), 1);
    // The box's corner counts.
    QTest::mouseClick(app->TabControl1, Qt::LeftButton, {}, box.bottomRight());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(app->TabControl1->count(), 0);
    // Closing the last tab unloads its competition, cuts the tree back to the lone root, and shows
    // the information page with no node and no competition selected.
    EXPECT_EQ(champ.count(), 0);
    EXPECT_EQ(treeNodes().size(), 1u);
    EXPECT_EQ(app->paneWindow(), app->FormLogoInfo);
    EXPECT_TRUE(app->FormLogoInfo->isVisible());
    EXPECT_EQ(app->treeViewModel().currentNode(), -1);
    EXPECT_EQ(app->treeViewModel().currentCompetition(), nullptr);
    EXPECT_TRUE(app->OpenChampionshipFolder1->isEnabled());
    EXPECT_FALSE(app->Print1->isEnabled());
}

TEST_F(MainWindowTest, ClosingOneOfTwoTabsShowsTheOther)
{
    CompetitionSpec spec;
    open(makeFile("DATA001B.ROL", spec));
    // The first tab is left on the jury report (node 81); clicking tab 0 and then tab 1 makes the
    // second tab active before it is closed.
    clickNode(81);
    open(makeFile("DATA002B.ROL", spec));
    clickTab(0);
    clickTab(1);
    // After the close, the remaining tab's competition becomes current again with its node and
    // report.
    ASSERT_TRUE(app->closeActiveTab());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(app->TabControl1->count(), 1);
    EXPECT_EQ(app->treeViewModel().currentCompetition(), champ.get(0));
    EXPECT_EQ(selectedNode(), 81);
    EXPECT_EQ(app->paneWindow(), app->FormViewBitmap);
    EXPECT_FALSE(app->OpenChampionshipFolder1->isEnabled());
}

// ---- unsaved edits ------------------------------------------------------------------------

TEST_F(MainWindowTest, UnsavedDetailsRefuseATabChangeAndAskOnATreeChange)
{
    CompetitionSpec spec;
    open(makeFile("DATA001B.ROL", spec));
    open(makeFile("DATA002B.ROL", spec));
    // The details page of the second tab gets a typed edit. The Tab key makes the field hand its
    // text over on leaving, which marks the competition as having unsaved data.
    clickNode(4);
    ASSERT_EQ(app->paneWindow(), app->FormCompetition);
    QLineEdit *pEdit = app->FormCompetition->EdComp;
    pEdit->setFocus();
    QTest::keyClicks(pEdit, "X");
    QTest::keyClick(pEdit, Qt::Key_Tab);
    _Competition *pComp = champ.get(1);
    // queryAllowChange returning false means the competition holds changes that aren't saved.
    ASSERT_FALSE(pComp->queryAllowChange());

    // The other tab: refused without a word.
    clickTab(0);
    EXPECT_EQ(app->TabControl1->currentIndex(), 1);
    EXPECT_TRUE(hooks.messages().empty());

    // Another node: the question; No keeps the page.
    hooks.queueAnswer(MsgAnswer::No);
    clickNode(46);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text,
              "Data has been changed and not yet saved!\rDiscard all changes you have been made so far?");
    EXPECT_EQ(hooks.messages()[0].caption, "Warning");
    EXPECT_EQ(hooks.messages()[0].buttons, MsgButtons::YesNoDefaultNo) << "No is the default answer";
    // After No the tree keeps the old node selected and the details page stays shown.
    EXPECT_EQ(selectedNode(), 4);
    EXPECT_EQ(app->paneWindow(), app->FormCompetition);

    // Yes drops the edits and goes on.
    hooks.clear();
    hooks.queueAnswer(MsgAnswer::Yes);
    clickNode(46);
    EXPECT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(selectedNode(), 46);
    EXPECT_EQ(app->paneWindow(), app->FormJury);
    // After Yes the edits are dropped, so the competition reports no unsaved data and tab changes
    // work again.
    EXPECT_TRUE(pComp->queryAllowChange());
    clickTab(0);
    EXPECT_EQ(app->TabControl1->currentIndex(), 0);
}

TEST_F(MainWindowTest, AComponentsPageThatShowsAnotherWeightingAsksBeforeItIsLeft)
{
    // Short and long programme stored with the weights 1 and 1; the only
    // weighting that fits them is 1 and 3.
    CompetitionSpec spec;
    // The short part is stored with weights the components page can't show, so only opening that
    // page marks the data as changed.
    spec.bShort = true;
    const std::string path = makeFile("DATA001B.ROL", spec);
    open(path);
    const std::string before = readAll(path);
    clickNode(36);
    ASSERT_EQ(app->paneWindow(), app->FormCompComponents);
    // The hidden-state check tells whether the label is set visible, regardless of whether its
    // window is on screen.
    EXPECT_FALSE(app->FormCompComponents->LabelStored->isHidden());
    // Only looking at node 36 already leaves unsaved data, without any input.
    EXPECT_FALSE(champ.get(0)->queryAllowChange());
    EXPECT_TRUE(hooks.messages().empty());

    hooks.queueAnswer(MsgAnswer::No);
    clickNode(4);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text,
              "Data has been changed and not yet saved!\rDiscard all changes you have been made so far?");
    EXPECT_EQ(selectedNode(), 36);

    hooks.queueAnswer(MsgAnswer::Yes);
    clickNode(4);
    EXPECT_EQ(selectedNode(), 4);
    // Discarding after Yes writes nothing; the file is byte for byte as before the page was shown.
    EXPECT_EQ(readAll(path), before) << "looking at the page stores nothing";
}

TEST_F(MainWindowTest, ClosingATabWithUnsavedEditsAsksFirst)
{
    CompetitionSpec spec;
    const std::string path = makeFile("DATA001B.ROL", spec);
    open(path);
    clickNode(4);
    QLineEdit *pEdit = app->FormCompetition->EdComp;
    pEdit->setFocus();
    QTest::keyClicks(pEdit, "Y");
    QTest::keyClick(pEdit, Qt::Key_Tab);
    // The file's bytes after the edit was typed; the edit is only in memory, so closing with Yes
    // must leave them unchanged.
    const std::string before = readAll(path);

    hooks.queueAnswer(MsgAnswer::No);
    // closeActiveTab returns false when the user answers No, and the tab stays.
    EXPECT_FALSE(app->closeActiveTab());
    EXPECT_EQ(app->TabControl1->count(), 1);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Warning");

    hooks.queueAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(app->closeActiveTab());
    EXPECT_EQ(app->TabControl1->count(), 0);
    // Yes closes the tab and drops the edit without writing it.
    EXPECT_EQ(readAll(path), before);
}

TEST_F(MainWindowTest, TypedJuryEditsAskBeforeTheyAreDropped)
{
    CompetitionSpec spec;
    open(makeFile("DATA001B.ROL", spec));
    clickNode(46);
    QLineEdit *pEdit = app->FormJury->EDRefree;
    pEdit->setFocus();
    // No Tab key follows here: a field still being edited counts as unsaved data when another node
    // is chosen.
    QTest::keyClicks(pEdit, "Z");
    hooks.queueAnswer(MsgAnswer::No);
    clickNode(56);
    EXPECT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(selectedNode(), 46);
}

// ---- changes made by another program -----------------------------------------------------

// The competition's name changed in the file as another program (the
// command-line tool) changes it: through a competition object of its own.
void renameOnDisk(const std::string &path, const char *pszName)
{
    // A competition object of its own, so the window's loaded copy is not touched and only the
    // file on disk changes.
    _Competition other;
    other.setCompFileName(path.c_str());
    ASSERT_EQ(other.load(), RFC_OK);
    KDA *pKda = &other.data();
    // setField writes the name into the fixed-size szCompetition field of the data record.
    rol::setField(pKda->szCompetition, pszName);
    ASSERT_EQ(other.save(), RFC_OK);
}

TEST_F(MainWindowTest, AChangeByAnotherProgramIsShownOrAskedAbout)
{
    CompetitionSpec spec;
    const std::string path = makeFile("DATA001B.ROL", spec);
    open(path);
    clickNode(4);
    ASSERT_EQ(app->paneWindow(), app->FormCompetition);
    _Competition *pComp = champ.get(0);

    // Nothing typed here: the page shows the other program's change.
    renameOnDisk(path, "Herren");
    // changedOnDisk is true once the file differs from what the window loaded.
    ASSERT_TRUE(pComp->changedOnDisk());
    // With no unsaved edits, the check reloads the file at once and the page shows the new name
    // without any question.
    app->checkFilesOnDisk();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(pComp->changedOnDisk());
    EXPECT_EQ(app->FormCompetition->EdComp->text(), "Herren");
    EXPECT_TRUE(hooks.messages().empty());

    // Typed edits: the question first, with No as its default; No keeps them
    // and the file is not overwritten without a word.
    QLineEdit *pEdit = app->FormCompetition->EdComp;
    pEdit->setFocus();
    QTest::keyClicks(pEdit, "X");
    QTest::keyClick(pEdit, Qt::Key_Tab);
    ASSERT_FALSE(pComp->queryAllowChange());
    // Now the file changes again while the page holds typed edits.
    renameOnDisk(path, "Junioren");
    // File contents after the second outside change, to prove later that nothing writes over them.
    const std::string changed = readAll(path);
    hooks.queueAnswer(MsgAnswer::No);
    app->checkFilesOnDisk();
    // The question names the file's path and offers Yes and No with No as the default.
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_NE(hooks.messages()[0].text.find(path), std::string::npos);
    // The X was typed before the reloaded name, so the field now reads "XHerren"; answering No
    // keeps it.
    EXPECT_EQ(pEdit->text(), "XHerren") << "the typed edit stays";
    app->checkFilesOnDisk();
    // A second check gives no new box: the question for this change is asked only once.
    EXPECT_EQ(hooks.messages().size(), 1u) << "asked once";
    // Once a change on disk has been refused, saving the loaded copy fails, so the other program's
    // data stays.
    EXPECT_NE(pComp->save(), RFC_OK) << "a plain save would overwrite the other program's change";
    EXPECT_EQ(readAll(path), changed);

    // Closing and opening again takes the file as it is.
    hooks.queueAnswer(MsgAnswer::Yes);
    ASSERT_TRUE(app->closeActiveTab());
    open(path);
    clickNode(4);
    EXPECT_EQ(app->FormCompetition->EdComp->text(), "Junioren");
}

// ---- loading and saving ---------------------------------------------------------------------

TEST_F(MainWindowTest, AFileThatFailsToLoadIsNotOpenedAndNotWritten)
{
    const std::string path = dir.file("DATA007B.ROL");
    {
        // A file of 3000 'x' bytes that the competition loader rejects.
        std::ofstream out(path, std::ios::binary);
        out << std::string(3000, 'x');
    }
    const std::string before = readAll(path);
    // The failed load gives one Error box naming the path, opens no tab, loads no competition and
    // leaves the tree at the root.
    EXPECT_FALSE(app->openCompetition(path.c_str()));
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_NE(hooks.messages()[0].text.find(path), std::string::npos);
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_EQ(app->TabControl1->count(), 0);
    EXPECT_EQ(champ.count(), 0);
    EXPECT_EQ(treeNodes().size(), 1u);
    // The file is not rewritten when its load fails.
    EXPECT_EQ(readAll(path), before);
}

TEST_F(MainWindowTest, DebugEntriesAskFirstWithNoAsTheDefault)
{
    CompetitionSpec spec;
    const std::string path = makeFile("DATA001B.ROL", spec);
    open(path);
    // The jury report is shown first, so the later refresh after Clear Jury can be seen to drop
    // it.
    clickNode(81);
    const std::string before = readAll(path);

    struct {
        QAction *pAction;
        const char *caption;
    } entries[] = {{app->ClearAllMarks1, "Clear All Marks"}, {app->ClearJury1, "Clear Jury"}};
    for (const auto &e : entries) {
        hooks.clear();
        hooks.queueAnswer(MsgAnswer::No);
        e.pAction->trigger();
        ASSERT_EQ(hooks.messages().size(), 1u) << e.caption;
        EXPECT_EQ(hooks.messages()[0].caption, e.caption);
        EXPECT_EQ(hooks.messages()[0].buttons, MsgButtons::YesNoDefaultNo);
        // Answering No leaves the file byte for byte as before.
        EXPECT_EQ(readAll(path), before);
    }

    hooks.clear();
    hooks.queueAnswer(MsgAnswer::Yes);
    app->ClearJury1->trigger();
    // Lets the queued refresh after the save run before the file is read back.
    QCoreApplication::sendPostedEvents();
    // Reads the file through an object of its own to prove that Clear Jury was saved to disk.
    _Competition stored;
    stored.setCompFileName(path.c_str());
    ASSERT_EQ(stored.load(), RFC_OK);
    KDA *pKda = &stored.data();
    EXPECT_EQ(pKda->cntJudges, 0);
    // The jury report is no longer available after the refresh.
    EXPECT_EQ(app->paneWindow(), app->FormLogoBlur);
}

TEST_F(MainWindowTest, AFailedSaveIsShownWithTheFileName)
{
    CompetitionSpec spec;
    const std::string path = makeFile("DATA001B.ROL", spec);
    open(path);
    // The folder goes away while the tab is open.
    std::filesystem::rename(dir.path(), dir.path().string() + "-gone");
    hooks.queueAnswer(MsgAnswer::Yes);
    app->ClearAllMarks1->trigger();
    // The folder is moved back straight after the action, before any assertion can end the test.
    std::filesystem::rename(dir.path().string() + "-gone", dir.path());
    const auto messages = hooks.messages();
    // The first message is the Yes/No question, the second the Error box with the path and "could
    // not be saved".
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].caption, "Error");
    EXPECT_NE(messages[1].text.find(path), std::string::npos);
    EXPECT_NE(messages[1].text.find("could not be saved"), std::string::npos);
}

TEST_F(MainWindowTest, AFileDeletedWhileItsTabIsOpenIsReportedOnSaving)
{
    CompetitionSpec spec;
    const std::string path = makeFile("DATA001B.ROL", spec);
    open(path);
    // The file is deleted while its tab stays open.
    std::filesystem::remove(path);
    hooks.queueAnswer(MsgAnswer::Yes);
    app->ClearJury1->trigger();
    const auto messages = hooks.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].caption, "Error");
    EXPECT_NE(messages[1].text.find(path), std::string::npos);
    // The failed save gives an Error box naming the path and doesn't create the file again.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MainWindowTest, TheKeyboardMovesThroughTheTreeAndEnterShowsThePage)
{
    CompetitionSpec spec;
    open(makeFile("DATA001B.ROL", spec));
    clickNode(4);
    ASSERT_EQ(app->paneWindow(), app->FormCompetition);
    app->TreeView1->setFocus();
    // Down moves the selection from node 4 to node 5, the next node in the tree.
    QTest::keyClick(app->TreeView1, Qt::Key_Down);
    EXPECT_EQ(selectedNode(), 5);
    // Moving alone does not change the page.
    EXPECT_EQ(app->paneWindow(), app->FormCompetition);
    // Return on the selected node shows its page with an empty status text.
    QTest::keyClick(app->TreeView1, Qt::Key_Return);
    EXPECT_EQ(app->paneWindow(), app->FormCompetitorAdd);
    EXPECT_EQ(app->statusText(), "");
}

// F6 goes between tree and page; Esc on the page's first field goes back to
// the tree. The tree keeps its node and the arrow keys reach it again.
TEST_F(MainWindowTest, F6AndEscMoveTheFocusBetweenTreeAndPage)
{
    CompetitionSpec spec;
    open(makeFile("DATA001B.ROL", spec));
    clickNode(4);
    TFormCompetition *pPage = app->FormCompetition;
    ASSERT_EQ(app->paneWindow(), pPage);
    // FirstPageField gives the page's first input field, which must be EdChamp for this page.
    ASSERT_EQ(rol::gui::FirstPageField(pPage), pPage->EdChamp);
    EXPECT_EQ(QApplication::focusWidget(), pPage->EdChamp) << "a page opens with the focus on its first field";

    // F6 from the page gives the focus to the tree while the selected node and the shown page stay
    // as they were.
    QTest::keyClick(pPage->EdChamp, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), app->TreeView1);
    EXPECT_EQ(selectedNode(), 4);
    EXPECT_EQ(app->paneWindow(), pPage);
    QTest::keyClick(app->TreeView1, Qt::Key_Down);
    EXPECT_EQ(selectedNode(), 5) << "the arrow keys reach the tree";
    QTest::keyClick(app->TreeView1, Qt::Key_Up);
    EXPECT_EQ(selectedNode(), 4);

    // Back to the page: the control that had the focus there last.
    pPage->EdVenue->setFocus();
    QTest::keyClick(pPage->EdVenue, Qt::Key_F6);
    ASSERT_EQ(QApplication::focusWidget(), app->TreeView1);
    QTest::keyClick(app->TreeView1, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), pPage->EdVenue);

    // Esc leaves the page from its first field only.
    QTest::keyClick(pPage->EdVenue, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), pPage->EdVenue);
    pPage->EdChamp->setFocus();
    // Escape in the first field returns focus to the tree with the same node and page, and shows
    // no message box.
    QTest::keyClick(pPage->EdChamp, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), app->TreeView1);
    EXPECT_EQ(selectedNode(), 4);
    EXPECT_EQ(app->paneWindow(), pPage);
    EXPECT_TRUE(hooks.messages().empty());
}

// Pages are no dialogs: Enter in a field, or on the focused Save button,
// saves the details page all the same.
TEST_F(MainWindowTest, EnterSavesThePageFromAFieldOrTheFocusedButton)
{
    CompetitionSpec spec;
    const std::string file = makeFile("DATA001B.ROL", spec);
    open(file);
    _Competition *pComp = champ.get(0);
    TFormCompetition *pPage = app->FormCompetition;
    const struct {
        const char *pszHow;
        const char *pszTyped;
        bool bOnButton;
    } cases[] = {{"Enter in the field", "Cup", false}, {"Enter on the focused Save button", "Trophy", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pszHow);
        // Each pass starts from the details page; the later click on node 46 leaves it again so
        // the next pass loads it afresh.
        clickNode(4);
        QLineEdit *pEdit = pPage->EdComp;
        pEdit->setFocus();
        // Selecting all the text first makes the typed name replace the old one instead of being
        // added to it.
        pEdit->selectAll();
        QTest::keyClicks(pEdit, c.pszTyped);
        ASSERT_FALSE(pComp->queryAllowChange());
        QWidget *pTarget = pEdit;
        if (c.bOnButton) {
            QTest::keyClick(pEdit, Qt::Key_Tab); // the edit hands its text over on leaving
            pPage->BitBtnSave->setFocus();
            pTarget = pPage->BitBtnSave;
        }
        // The Save button is enabled only while there is unsaved data.
        ASSERT_TRUE(pPage->BitBtnSave->isEnabled());
        QTest::keyClick(pTarget, Qt::Key_Return);
        // After Enter the data is saved and the Save button goes off again.
        EXPECT_TRUE(pComp->queryAllowChange()) << "saved";
        EXPECT_FALSE(pPage->BitBtnSave->isEnabled());
        // The name is read back from the file on disk, so it really was written.
        EXPECT_EQ(rol::fieldStr(rol::test::loadCompetition(file)->data().szCompetition), c.pszTyped);
        clickNode(46);
    }
    EXPECT_TRUE(hooks.messages().empty());
}

// A real question box takes the mouse release that would have shown the
// node; after Yes the chosen node's page shows all the same.
TEST_F(MainWindowTest, AfterTheDiscardQuestionTheChosenNodesPageShows)
{
    CompetitionSpec spec;
    open(makeFile("DATA001B.ROL", spec));
    clickNode(4);
    // Typing into the field, then Tab, leaves unsaved data before the tree is clicked.
    QTest::keyClicks(app->FormCompetition->EdComp, "X");
    QTest::keyClick(app->FormCompetition->EdComp, Qt::Key_Tab);
    ASSERT_FALSE(champ.get(0)->queryAllowChange());
    hooks.queueAnswer(MsgAnswer::Yes);
    QTreeWidgetItem *pJury = item(46);
    ASSERT_NE(pJury, nullptr);
    // The press point is 20 pixels into the item's row, at its vertical middle, so it lands on
    // node 46's caption.
    const QRect rect = app->TreeView1->visualItemRect(pJury);
    const QPoint at(rect.left() + 20, rect.center().y());
    // Only the mouse press is sent: it starts the node change, and the question box answered by
    // the queued Yes appears during it.
    QTest::mousePress(app->TreeView1->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(hooks.messages().size(), 1u);
    // The chosen node and its page show without the mouse release.
    EXPECT_EQ(selectedNode(), 46);
    EXPECT_EQ(app->paneWindow(), app->FormJury);
    // The release is sent last so the tree doesn't stay in a half-done mouse press.
    QTest::mouseRelease(app->TreeView1->viewport(), Qt::LeftButton, {}, at);
}

// New competitions open at once, each in a tab of its own on its details
// page; the tab shown before keeps its page.
TEST_F(MainWindowTest, NewCompetitionsOpenInTabsOfTheirOwnOnTheirDetailsPage)
{
    CompetitionSpec spec;
    spec.pszName = "Seniors";
    open(makeFile("DATA001B.ROL", spec));
    // The first tab is left on node 46 so the test can check it keeps that page after new tabs are
    // added.
    clickNode(46);
    // The dialog creates in the program's championship folder.
    ASSERT_TRUE(_Championship::instance().setChampHome(dir.path().string().c_str()));
    bool bOk = false;
    // The dialog runs its own modal loop inside trigger(). A zero-delay timer runs once that loop
    // is going and fills the dialog from inside it.
    QTimer::singleShot(0, app->FormNewCompetition, [&] {
        TFormNewCompetition *pForm = app->FormNewCompetition;
        // Two rows of name, kind and nationality, written into the three columns starting at
        // COL_COMPETITION.
        const char *rows[][3] = {{"Boys", "Singles", "International"}, {"Girls", "Solodance", "German"}};
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                QTableWidgetItem *pCell = pForm->StringGrid1->item(row, TFormNewCompetition::COL_COMPETITION + col);
                // Cells the grid doesn't have are skipped instead of being created.
                if (pCell)
                    pCell->setText(QString::fromLatin1(rows[row][col]));
            }
        }
        bOk = pForm->BitBtnOk->isEnabled();
        // If OK stays disabled the dialog is rejected, so trigger() returns and the test fails on
        // bOk instead of waiting forever.
        if (bOk)
            QTest::mouseClick(pForm->BitBtnOk, Qt::LeftButton);
        else
            pForm->reject();
    });
    app->NewCompetition1->trigger();
    ASSERT_TRUE(bOk);
    // Each row becomes a tab after the existing one, in row order, and the last one created is
    // active.
    ASSERT_EQ(app->TabControl1->count(), 3);
    EXPECT_EQ(app->TabControl1->tabText(1), "Boys    ");
    EXPECT_EQ(app->TabControl1->tabText(2), "Girls    ");
    EXPECT_EQ(app->TabControl1->currentIndex(), 2);
    // A new competition opens on the details node and page, showing its own name.
    EXPECT_EQ(selectedNode(), NAV_NODE_COMPETITION_DETAILS);
    EXPECT_EQ(app->paneWindow(), app->FormCompetition);
    EXPECT_EQ(app->FormCompetition->EdComp->text(), "Girls");
    clickTab(1);
    EXPECT_EQ(selectedNode(), NAV_NODE_COMPETITION_DETAILS);
    EXPECT_EQ(app->FormCompetition->EdComp->text(), "Boys");
    clickTab(0);
    EXPECT_EQ(selectedNode(), 46);
    EXPECT_EQ(app->paneWindow(), app->FormJury);
    EXPECT_TRUE(hooks.messages().empty());
}

// A data file named from outside (the command line, a double-click) opens,
// and its folder becomes the championship folder, kept for the next start.
TEST_F(MainWindowTest, ADataFileFromOutsideOpensInItsOwnChampionshipFolder)
{
    const std::filesystem::path other = dir.path() / "Other";
    // A second folder, unrelated to the championship folder the fixture uses.
    std::filesystem::create_directory(other);
    CompetitionSpec spec;
    spec.pszName = "Juniors";
    reporttest::makeCompetitionFile(dir, spec, "Other/DATA004B.ROL");
    const std::string file = (other / "DATA004B.ROL").string();
    // openCompetitionFile opens the file and makes its folder the championship folder, and
    // remembers it for the next start.
    ASSERT_TRUE(app->openCompetitionFile(file));
    EXPECT_EQ(app->TabControl1->tabText(0), "Juniors    ");
    char szHome[CHAMP_PATH_BUFFER] = {};
    champ.getChampHome(szHome, sizeof szHome);
    EXPECT_EQ(std::string(szHome), other.string());
    EXPECT_EQ(rol::RememberedChampionshipFolder(), other.string());

    // While it is open, a competition of another folder is refused.
    const std::string elsewhere = makeFile("DATA001B.ROL", spec);
    hooks.clear();
    EXPECT_FALSE(app->openCompetitionFile(elsewhere));
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_NE(hooks.messages()[0].text.find(elsewhere), std::string::npos);
    EXPECT_EQ(app->TabControl1->count(), 1);
    // One of the same folder opens beside it.
    reporttest::makeCompetitionFile(dir, spec, "Other/DATA005B.ROL");
    EXPECT_TRUE(app->openCompetitionFile((other / "DATA005B.ROL").string()));
    EXPECT_EQ(app->TabControl1->count(), 2);
    // Clears the remembered folder so other tests start without it.
    rol::RememberChampionshipFolder("");
}

TEST_F(MainWindowTest, ExtraAndDebugEntriesDoNothingWithoutACompetition)
{
    // Actions that act on a competition return without any message box while none is open.
    for (QAction *pAction :
         {app->ClearAllMarks1, app->ClearJury1, app->ClearSkatingOrder1, app->SortByNation1, app->CalculateResults1,
          app->ClearMarks1, app->DeleteCompetitor1, app->TakeCompetitorBack1, app->RemoveFromResult1})
        pAction->trigger();
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(MainWindowTest, DeletingNoCompetitorDoesNothing)
{
    CompetitionSpec spec;
    const std::string path = makeFile("DATA001B.ROL", spec);
    open(path);
    const std::string before = readAll(path);
    // The competitor choice is left without a choice: number 0.
    QTimer::singleShot(0, app->FormSelectCompetitor, [this] { app->FormSelectCompetitor->reject(); });
    app->DeleteCompetitor1->trigger();
    EXPECT_TRUE(hooks.messages().empty());
    KDA *pKda = &champ.get(0)->data();
    // No competitor is removed and the file stays byte for byte the same.
    EXPECT_EQ(pKda->cntSkater, spec.cntSkater);
    EXPECT_EQ(readAll(path), before);
}

// ---- closing and the remote controller -----------------------------------------------------------

TEST_F(MainWindowTest, ClosingWhileTheRemoteControllerIsConnectedKeepsRunning)
{
    bool bConnected = true;
    int cntToFront = 0;
    // The first hook tells whether the remote controller is connected; the second counts calls
    // that bring the controller to the front.
    app->setRemoteControllerHooks([&] { return bConnected; }, [&] { ++cntToFront; });
    // close() returns false while the controller is connected: the window stays, an Error box
    // explains why and the controller is brought to the front once.
    EXPECT_FALSE(app->close());
    EXPECT_TRUE(app->isVisible());
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text,
              "The remote controller is still connected!\rTo close Rinkscore you have to stop the remote controller!");
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_EQ(cntToFront, 1);
    bConnected = false;
    // Once the controller is no longer connected, the window closes.
    EXPECT_TRUE(app->close());
}

TEST_F(MainWindowTest, TheTimerHandsRemoteRequestsToTheMarksWindow)
{
    CompetitionSpec spec;
    open(makeFile("DATA001B.ROL", spec));
    _Competition *pShown = nullptr;
    int iShown = 0;
    // The hook records the competition and number that the timer hands on to the marks window.
    app->setHandOverHook([&](_Competition *pComp, int iNumber) {
        pShown = pComp;
        iShown = iNumber;
    });
    // Started from the remote link's thread, run on the GUI thread.
    std::thread([this] { app->startTimer1(); }).join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(app->Timer1->isActive());
    // The timer fires every 1000 milliseconds.
    EXPECT_EQ(app->Timer1->interval(), 1000);
    // A tick with nothing posted hands over nothing.
    app->Timer1Timer();
    EXPECT_EQ(pShown, nullptr);
    // A posted request (competition, number 3) is handed over on the next tick.
    champ.postHandOver(champ.get(0), 3);
    app->Timer1Timer();
    EXPECT_EQ(pShown, champ.get(0));
    EXPECT_EQ(iShown, 3);
    // The tick has taken the request, so none is left for another taker.
    EXPECT_FALSE(champ.takeHandOver(nullptr, nullptr));
    // Stopping likewise works from another thread once the queued call has run.
    std::thread([this] { app->stopTimer1(); }).join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->Timer1->isActive());
}

// ---- the demo championship -----------------------------------------------------------------

// From the File menu through both dialogs, with keys and clicks only.
TEST_F(MainWindowTest, AChampionshipFolderAndACompetitionAreChosenThroughTheDialogs)
{
    const std::filesystem::path other = dir.path() / "Other";
    std::filesystem::create_directory(other);
    CompetitionSpec spec;
    spec.pszName = "Juniors";
    reporttest::makeCompetitionFile(dir, spec, "Other/DATA004B.ROL");
    bool bFolderShown = false;
    bool bListShown = false;
    // The folder dialog's handler picks the folder, arranges a handler for the competition list
    // that will open next, and only then clicks OK, so both modal dialogs are driven from inside
    // their own loops.
    QTimer::singleShot(0, app->FormChampFldrNewNew, [&] {
        bFolderShown = app->FormChampFldrNewNew->isVisible();
        app->FormChampFldrNewNew->selectFolder(QString::fromStdString(other.string()));
        QTimer::singleShot(0, app->FormSelCompetition, [&] {
            bListShown = app->FormSelCompetition->isVisible();
            // Return in the competition list opens the selected entry, the folder's only file.
            QTest::keyClick(app->FormSelCompetition->StringGrid1, Qt::Key_Return);
        });
        QTest::mouseClick(app->FormChampFldrNewNew->BitBtnOK, Qt::LeftButton);
    });
    app->OpenChampionshipFolder1->trigger();
    EXPECT_TRUE(bFolderShown);
    EXPECT_TRUE(bListShown);
    ASSERT_EQ(app->TabControl1->count(), 1);
    EXPECT_EQ(app->TabControl1->tabText(0), "Juniors    ");
    // The opened file is of the default kind, whose tree has 64 nodes.
    EXPECT_EQ(treeNodes().size(), 64u);
    EXPECT_FALSE(app->OpenChampionshipFolder1->isEnabled());
    EXPECT_TRUE(hooks.messages().empty());
    // The dialog opened at the championship folder in use; the one chosen is
    // kept for the next start.
    EXPECT_EQ(app->FormChampFldrNewNew->startFolder(), QString::fromStdString(dir.path().string()));
    EXPECT_EQ(rol::RememberedChampionshipFolder(), other.string());
    // Clears the remembered folder so other tests start without it.
    rol::RememberChampionshipFolder("");
}

TEST_F(MainWindowTest, EveryNodeOfTheDemoChampionshipShowsItsPageOrThePlaceholder)
{
    // The demo championship is found relative to the test data folder.
    const std::filesystem::path demo =
        std::filesystem::path(ROL_TEST_DATA_DIR) / ".." / ".." / "examples" / "demo-championship";
    ASSERT_TRUE(std::filesystem::is_directory(demo));
    // A copy: the program may save what it shows.
    for (const auto &entry : std::filesystem::directory_iterator(demo))
        std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    std::vector<sRolFileSearchRec> files;
    // The copied demo folder has three competition files.
    ASSERT_EQ(champ.listCompetitionFiles(files), 3);
    int cntPages = 0;
    for (const sRolFileSearchRec &file : files) {
        SCOPED_TRACE(file.szFileName);
        open(file.szFullName);
        // Node numbers are gathered before clicking, so showing pages can't disturb the list being
        // walked.
        std::vector<int> nodes;
        for (const auto &node : treeNodes())
            nodes.push_back(std::get<1>(node));
        for (int iNode : nodes) {
            SCOPED_TRACE(iNode);
            clickNode(iNode);
            EXPECT_EQ(selectedNode(), iNode);
            QWidget *pBound = app->treeViewModel().window(iNode);
            // A node either shows the placeholder, with its number in the status text, or shows
            // its bound window with an empty status.
            if (app->paneWindow() == app->FormLogoBlur) {
                EXPECT_EQ(app->statusText(), QStringLiteral("No Form for this selected node %1").arg(iNode));
            } else {
                ASSERT_NE(pBound, nullptr);
                EXPECT_EQ(app->paneWindow(), pBound);
                EXPECT_EQ(app->statusText(), "");
                // Counts the nodes that showed a real page, across all three competitions.
                ++cntPages;
            }
            // Whichever window is in the pane must be visible after the click.
            EXPECT_TRUE(app->paneWindow()->isVisible());
        }
    }
    EXPECT_TRUE(hooks.messages().empty());
    // The demo has results in each competition: most report pages show.
    EXPECT_GT(cntPages, 40);
}

} // namespace
