// The mark input and marks views inside the real main window: their nodes,
// entering marks, the part recalculated once when another page is shown, and
// the remote hand-over on the timer's tick.
#include "CRinkscore/marks/TFormGDS.h"
#include "CRinkscore/marks/TFormMarkInput.h"
#include "CRinkscore/marks/TFormViewMarks.h"
#include "CRinkscore/marks/TMarksPanel.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "CRinkscore/shell/guiplatform.h"
#include "config/roltexts.h"
#include "mainwindowfixture.h"
#include "marksfixture.h"
#include "model/competition/rolchampionship.h"
#include "model/entry/rolmarkop.h"
#include "screenshot.h"
#include "support/clirun.h"
#include "support/hookrecorder.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// For looking at a question with the page behind it: with ROL_SCREENSHOT_DIR
// set, each message box is also shown for real over the main window and the
// screen saved as name-N.png before the recorded answer is given.
class MessageBoxShots
{
public:
    explicit MessageBoxShots(const QString &name)
        : m_hook(rol::setMessageHandler)
    {
        const QString folder = qEnvironmentVariable("ROL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        rol::MessageHandler recorded = rol::setMessageHandler(rol::MessageHandler());
        m_hook.set([folder, name, recorded, n = 0](const std::string &text, const std::string &caption,
                                                   rol::MsgButtons buttons, rol::MsgIcon icon) mutable {
            QWidget *pActive = QApplication::activeWindow();
            QWidget *pFocus = QApplication::focusWidget();
            QMessageBox box(pActive);
            rol::gui::SetUpMessageBox(box, text, caption, buttons, icon);
            box.show();
            if (QTest::qWaitForWindowExposed(&box)) {
                QTest::qWait(200);
                QDir().mkpath(folder);
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(++n)));
            }
            box.close();
            if (pActive != nullptr) {
                pActive->activateWindow();
                (void)QTest::qWaitForWindowActive(pActive);
            }
            if (pFocus != nullptr)
                pFocus->setFocus();
            return recorded(text, caption, buttons, icon);
        });
    }

private:
    rol::test::ScopedHook<rol::MessageHandler> m_hook;
};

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

    // Types the digits into the fields that have the focus.
    void type(const std::string &digits)
    {
        for (char c : digits)
            key(static_cast<Qt::Key>(Qt::Key_0 + (c - '0')));
    }
    // Another program (a second competition object on the same file)
    // enters competitor n's short programme.
    void enterElsewhere(int n, int iMark)
    {
        _Competition other;
        other.setCompFileName(path.c_str());
        ASSERT_EQ(other.load(), RFC_OK);
        rol::MarkEntry e;
        e.iPart = PART_SHORT;
        e.iSkater = n;
        e.a = {iMark, iMark, iMark};
        e.b = {iMark, iMark, iMark};
        ASSERT_TRUE(rol::enterMarks(other, e).bStored);
    }
    // What the file holds of competitor n's short programme.
    int storedShortA(int n)
    {
        _Competition stored;
        stored.setCompFileName(path.c_str());
        EXPECT_EQ(stored.load(), RFC_OK);
        const MarkLine &line = stored.competitors()[n - 1].Line[LINE_SHORT_A];
        return line.bEntered ? line.Mark[0] : -1;
    }
    std::size_t timeLogLines()
    {
        std::ifstream in(dir.file("rurada.tlg"));
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);)
            ++n;
        return n;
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

// Another program enters the competitor the page proposes between the
// page's proposal and Enter: the page asks before it replaces those marks,
// No keeps them and moves on, Yes replaces them.
TEST_F(MainMarksTest, MarksEnteredMeanwhileAreReplacedOnlyAfterTheQuestion)
{
    TFormMarkInput *pPage = app->FormMarkInput;
    _Competition *pComp = champ.get(0);
    ASSERT_TRUE(app->selectNode(49));
    ASSERT_EQ(pPage->currentCompetitor(), 3);
    type("505152606162");
    EXPECT_TRUE(pPage->hasTypedMarks());
    enterElsewhere(3, 45);
    ASSERT_EQ(timeLogLines(), 1u);

    hooks.clear();
    hooks.queueAnswer(rol::MsgAnswer::No);
    {
        const MessageBoxShots shots(QStringLiteral("main-mark-input-entered-meanwhile"));
        key(Qt::Key_Return);
    }
    auto messages = hooks.messages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string &text = messages[0].text;
    const std::string head =
        "The marks of competitor 3 (Skater 3) for the Short Programme have been entered meanwhile (time log: ";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    EXPECT_NE(text.find(" UTC).\rReplace them with the marks typed here?"), std::string::npos) << text;
    EXPECT_EQ(messages[0].caption, "Warning");
    EXPECT_EQ(messages[0].buttons, rol::MsgButtons::YesNoDefaultNo);
    // No: the other program's marks stay, the page moves on with nothing typed.
    EXPECT_EQ(storedShortA(3), 45);
    EXPECT_EQ(timeLogLines(), 1u);
    EXPECT_EQ(pPage->currentCompetitor(), 2);
    EXPECT_FALSE(pPage->hasTypedMarks());
    EXPECT_TRUE(pComp->queryAllowChange());

    // Yes: the typed marks replace the ones entered meanwhile.
    type("555555555555");
    enterElsewhere(2, 40);
    hooks.clear();
    hooks.queueAnswer(rol::MsgAnswer::Yes);
    key(Qt::Key_Return);
    messages = hooks.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("competitor 2 (Skater 2)"), std::string::npos) << messages[0].text;
    EXPECT_EQ(storedShortA(2), 55);
    EXPECT_EQ(timeLogLines(), 3u);
    EXPECT_EQ(pPage->currentCompetitor(), 1);

    // Marks the page showed are its own to change: no question.
    hooks.clear();
    type("555555555555");
    key(Qt::Key_Return);
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_EQ(storedShortA(1), 55);
}

// With nothing typed the page follows the file: the main window's disk
// check reads it again and the page proposes the next competitor due.
TEST_F(MainMarksTest, AnIdlePageProposesAfreshWhenAnotherProgramEntersItsCompetitor)
{
    ASSERT_TRUE(app->selectNode(49));
    ASSERT_EQ(app->FormMarkInput->currentCompetitor(), 3);
    enterElsewhere(3, 45);
    app->checkFilesOnDisk();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(app->FormMarkInput->currentCompetitor(), 2);
    // Typed marks keep the page as it is; Enter asks.
    type("5");
    enterElsewhere(2, 45);
    app->checkFilesOnDisk();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(app->FormMarkInput->currentCompetitor(), 2);
    EXPECT_EQ(app->FormMarkInput->EditMark[0][0]->text(), "_5,_");
}

// The same with the command-line tool as the other program.
TEST_F(MainMarksTest, MarksEnteredByTheCommandLineMeanwhileAreNotReplacedSilently)
{
    ASSERT_TRUE(app->selectNode(49));
    ASSERT_EQ(app->FormMarkInput->currentCompetitor(), 3);
    type("505152606162");
    const rol::test::CliRun r = rol::test::cli({"marks", path, "short", "3", "4.5", "4.5", "4.5", "4.5", "4.5", "4.5"});
    ASSERT_EQ(r.rc, 0) << r.err;
    hooks.clear();
    hooks.queueAnswer(rol::MsgAnswer::No);
    key(Qt::Key_Return);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(storedShortA(3), 45);
    EXPECT_EQ(timeLogLines(), 1u);
}

// Typed marks are unsaved edits: another node asks first, and a refresh of
// the page keeps them.
TEST_F(MainMarksTest, TypedMarksAreAskedAboutBeforeAnotherNodeIsShown)
{
    TFormMarkInput *pPage = app->FormMarkInput;
    clickNode(49);
    ASSERT_EQ(app->paneWindow(), pPage);
    EXPECT_TRUE(champ.get(0)->queryAllowChange());
    type("5");
    EXPECT_FALSE(champ.get(0)->queryAllowChange());
    app->forceRefresh();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(pPage->EditMark[0][0]->text(), "_5,_") << "a refresh keeps the typed marks";

    hooks.clear();
    hooks.queueAnswer(rol::MsgAnswer::No);
    clickNode(145);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text,
              "Data has been changed and not yet saved!\rDiscard all changes you have been made so far?");
    EXPECT_EQ(selectedNode(), 49);
    EXPECT_EQ(app->paneWindow(), pPage);
    EXPECT_EQ(pPage->EditMark[0][0]->text(), "_5,_");

    hooks.queueAnswer(rol::MsgAnswer::Yes);
    clickNode(145);
    EXPECT_EQ(app->paneWindow(), app->FormViewMarks);
    EXPECT_TRUE(champ.get(0)->queryAllowChange());
    EXPECT_EQ(storedShortA(3), -1) << "nothing was stored";

    // Back on the page nothing is typed; clearing an empty line is no edit.
    hooks.clear();
    clickNode(49);
    app->FormMarkInput->SpeedButtonAClick();
    clickNode(145);
    EXPECT_TRUE(hooks.messages().empty());
}

// Everyone has the marks of the part: the page says so and takes no marks.
TEST_F(MainMarksTest, ACompletePartSaysSoAndTakesNoMarks)
{
    for (int n : {1, 2, 3})
        enterElsewhere(n, 50);
    const std::size_t cntLines = timeLogLines();
    TFormMarkInput *pPage = app->FormMarkInput;
    ASSERT_TRUE(app->selectNode(49));
    EXPECT_EQ(pPage->currentCompetitor(), 0);
    EXPECT_TRUE(pPage->partComplete());
    EXPECT_TRUE(pPage->LabelComplete->isVisible());
    EXPECT_TRUE(pPage->LabelComplete->text().startsWith(
        "All competitors have their marks for the Short Programme: the part is complete."))
        << pPage->LabelComplete->text().toStdString();
    EXPECT_FALSE(pPage->EditMark[0][0]->isEnabled());
    EXPECT_FALSE(pPage->BitBtnOk->isEnabled());
    EXPECT_TRUE(pPage->SpeedBtnSearch->isEnabled()) << "a competitor can still be chosen";
    rol::test::saveScreenshot(app.get(), QStringLiteral("main-mark-input-part-complete"));

    hooks.clear();
    for (Qt::Key k : {Qt::Key_5, Qt::Key_5, Qt::Key_Return})
        QTest::keyClick(pPage->EditMark[0][0], k);
    pPage->BitBtnOkClick();
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_EQ(pPage->EditMark[0][0]->text(), "__,_");
    EXPECT_EQ(timeLogLines(), cntLines);
    EXPECT_TRUE(champ.get(0)->queryAllowChange());

    // Another part that is not complete shows no such word.
    ASSERT_TRUE(app->selectNode(50));
    EXPECT_FALSE(pPage->partComplete());
    EXPECT_FALSE(pPage->LabelComplete->isVisible());
    EXPECT_TRUE(pPage->EditMark[0][0]->isEnabled());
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
