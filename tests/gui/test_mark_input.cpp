// The mark input page driven through its real widgets: set-up per part, the
// proposal, the key table with key clicks, the clear buttons, choosing a
// competitor and a figure by hand, the handlers' selection rules.
#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/marks/TFormMarkInput.h"
#include "config/roltexts.h"
#include "marksfixture.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Each test builds its own competition file in a temporary folder and drives one TFormMarkInput;
// hooks collects the beeps, message boxes and debug text the page produces, and answers to
// confirmation boxes can be queued in advance.
class MarkInputTest : public ::testing::Test
{
protected:
    // The built-in tables are loaded once for the whole suite, before any competition is made.
    static void SetUpTestSuite() { LoadBuiltinTables(); }

    // iKind is a CK_* kind and iPart a MIP_* part; the page is shown and made the active window
    // before setUp so that focus moves between its edits as it does while typing.
    void open(int iKind, int cntSkater, int cntJudges, int cntFigures, int iPart)
    {
        path = dir.file("DATA001B.ROL");
        comp = rol::test::makeMarksCompetition(path, iKind, cntSkater, cntJudges, cntFigures);
        form.show();
        QApplication::setActiveWindow(&form);
        form.setUp(comp.get(), iPart);
    }
    // Numbers the judges' fields: 1 up to MaxJudges are line A, 10 and up line B; edit(5) is
    // EditMark[0][4], edit(11) is EditMark[1][1].
    QLineEdit *edit(int n) const { return n <= MaxJudges ? form.EditMark[0][n - 1] : form.EditMark[1][n - 10]; }
    QString texts(int from, int to) const
    {
        QStringList list;
        for (int n = from; n <= to; ++n)
            list << edit(n)->text();
        return list.join(' ');
    }
    // The edit the typing goes to, and the cell its cursor is on.
    QString where() const
    {
        // The page's own current line and field pick the edit, so a result such as Edit4@3 tells
        // where the next key lands.
        const int l = form.lines().currentLine();
        const int f = form.lines().line(l).current();
        return QString("%1@%2").arg(form.EditMark[l][f]->objectName()).arg(form.lines().currentField().cursor());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Keys go to the focused edit, or to judge 1's edit when nothing has focus yet.
        QWidget *pTarget = form.focusWidget() ? form.focusWidget() : edit(1);
        QTest::keyClick(pTarget, k, mods);
    }
    void type(const char *digits)
    {
        // Digits become keys by offset from Key_0, so '6' is Key_6; a space is sent as Key_Space,
        // which the page takes as a zero.
        for (const char *p = digits; *p; ++p)
            key(static_cast<Qt::Key>(*p == ' ' ? Qt::Key_Space : Qt::Key_0 + (*p - '0')));
    }

    HookRecorder hooks;
    TempDir dir;
    std::string path;
    std::unique_ptr<_Competition> comp;
    TFormMarkInput form;
};

TEST_F(MarkInputTest, SetUpPerPart)
{
    // Compulsory pairs with 5 judges and 2 figures: one line of marks with five visible edits,
    // plus the partner's field.
    open(CK_Pairs, 4, 5, 2, MIP_COMP);
    EXPECT_TRUE(form.ComboBoxFigures->isVisible());
    EXPECT_TRUE(form.LabelFigures->isVisible());
    EXPECT_EQ(form.LabelAMark->text(), "Marks");
    EXPECT_FALSE(form.LabelBMark->isVisible());
    EXPECT_FALSE(form.SpeedButtonB->isVisible());
    EXPECT_FALSE(edit(10)->isVisible());
    EXPECT_TRUE(edit(5)->isVisible());
    EXPECT_FALSE(edit(6)->isVisible());
    EXPECT_TRUE(form.Edit20->isVisible()); // pairs: second skater
    // Each figure entry starts with its number, and the first figure is chosen.
    ASSERT_EQ(form.ComboBoxFigures->count(), 2);
    EXPECT_TRUE(form.ComboBoxFigures->itemText(0).startsWith("1: [1] "));
    EXPECT_TRUE(form.ComboBoxFigures->itemText(1).startsWith("2: [2] "));
    EXPECT_EQ(form.ComboBoxFigures->currentIndex(), 0);
    EXPECT_EQ(form.Edit24->text(), "1");
    EXPECT_EQ(form.Edit19->text(), "Skater 1");
    EXPECT_EQ(form.Edit20->text(), "Partner 1");
    EXPECT_EQ(form.Edit21->text(), "N1");
    EXPECT_EQ(form.LabelMark[0]->text(), "J1");
    EXPECT_EQ(form.LabelMark[4]->text(), "J5");
    EXPECT_FALSE(form.LabelMark[5]->isVisible());
    // An empty page cannot be confirmed, and the typing starts at judge 1's first cell.
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    EXPECT_EQ(where(), "Edit1@0");

    // The free-skating parts show both lines, so line B's edits 10..14 match the five judges.
    for (int part : {MIP_SHORT, MIP_LONG}) {
        SCOPED_TRACE(part);
        form.setUp(comp.get(), part);
        EXPECT_FALSE(form.ComboBoxFigures->isVisible());
        EXPECT_EQ(form.LabelAMark->text(), "A Mark");
        EXPECT_TRUE(form.LabelBMark->isVisible());
        EXPECT_TRUE(form.SpeedButtonB->isVisible());
        EXPECT_TRUE(edit(14)->isVisible());
        EXPECT_FALSE(edit(15)->isVisible());
        // The short order runs 4..1, the long order 1..4.
        EXPECT_EQ(form.Edit24->text(), part == MIP_SHORT ? "4" : "1");
    }
    form.setUp(comp.get(), MIP_SHORT);
    // The kind is read at setUp, so after switching to singles the page is set up again, and then
    // Edit20 and Edit22 are hidden.
    comp->data().Wettbewerb = CK_Single;
    form.setUp(comp.get(), MIP_SHORT);
    EXPECT_FALSE(form.Edit20->isVisible());
    EXPECT_FALSE(form.Edit22->isVisible());
}

// Line A holds _5,4 / _7,0 / 10,0 and the typing waits in judge 4.
struct PageKeyCase {
    const char *name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    // Expected object name and cell, in the form where() returns.
    const char *where;
    // A nullptr in lineA or lineB leaves that line unchecked.
    const char *lineA; // Edit1..Edit5
    const char *lineB; // Edit10..Edit14
    // How many beeps the keys must cause.
    int beeps;
    // Expected Information text; an empty text means no message box may appear.
    const char *message;
};

TEST_F(MarkInputTest, KeyTableOnThePage)
{
    const auto N = Qt::NoModifier;
    // One case a line, so that the table reads as a table.
    // clang-format off
    const std::vector<PageKeyCase> cases = {
        {"digit", {{Qt::Key_6, N}}, "Edit4@3", "_5,4 _7,0 10,0 _6,_ __,_", "__,_ __,_ __,_ __,_ __,_", 0, ""},
        {"blank is a zero", {{Qt::Key_Space, N}}, "Edit4@1", "_5,4 _7,0 10,0 0_,_ __,_", nullptr, 0, ""},
        {"left to the previous judge's last cell", {{Qt::Key_Left, N}}, "Edit3@3", nullptr, nullptr, 0, ""},
        {"backspace moves and erases nothing", {{Qt::Key_Backspace, N}, {Qt::Key_Backspace, N}}, "Edit3@1",
         "_5,4 _7,0 10,0 __,_ __,_", nullptr, 0, ""},
        {"right", {{Qt::Key_Right, N}}, "Edit4@1", nullptr, nullptr, 0, ""},
        {"home", {{Qt::Key_Home, N}}, "Edit1@0", nullptr, nullptr, 0, ""},
        {"end", {{Qt::Key_End, N}}, "Edit5@3", nullptr, nullptr, 0, ""},
        {"end, right goes to line B", {{Qt::Key_End, N}, {Qt::Key_Right, N}}, "Edit10@0", nullptr, nullptr, 0, ""},
        {"down and up keep the judge", {{Qt::Key_Down, N}}, "Edit13@0", nullptr, nullptr, 0, ""},
        {"up", {{Qt::Key_Down, N}, {Qt::Key_Up, N}}, "Edit4@0", nullptr, nullptr, 0, ""},
        {"left from line B's first judge", {{Qt::Key_Down, N}, {Qt::Key_Home, N}, {Qt::Key_Left, N}}, "Edit5@3",
         nullptr, nullptr, 0, ""},
        {"a digit too big beeps", {{Qt::Key_Home, N}, {Qt::Key_1, N}}, "Edit1@0", "_5,4 _7,0 10,0 __,_ __,_",
         nullptr, 1, ""},
        {"10,1 is refused at its last digit", {{Qt::Key_1, N}, {Qt::Key_0, N}, {Qt::Key_1, N}}, "Edit4@3",
         "_5,4 _7,0 10,0 10,_ __,_", nullptr, 1, ""},
        {"ctrl+y empties the line", {{Qt::Key_Y, Qt::ControlModifier}}, "Edit1@0", "__,_ __,_ __,_ __,_ __,_",
         nullptr, 0, ""},
        {"alt+y empties both lines", {{Qt::Key_Down, N}, {Qt::Key_8, N}, {Qt::Key_Y, Qt::AltModifier}}, "Edit1@0",
         "__,_ __,_ __,_ __,_ __,_", "__,_ __,_ __,_ __,_ __,_", 0, ""},
        {"esc shows its message and stays", {{Qt::Key_Escape, N}}, "Edit4@0", "_5,4 _7,0 10,0 __,_ __,_", nullptr,
         0, "<ESC> pressed"},
        {"enter on an invalid page beeps", {{Qt::Key_Return, N}}, "Edit4@0", "_5,4 _7,0 10,0 __,_ __,_", nullptr,
         1, ""},
        {"other keys do nothing",
         {{Qt::Key_Tab, N},
          {Qt::Key_A, N},
          {Qt::Key_Delete, N},
          {Qt::Key_F5, N},
          {Qt::Key_PageDown, N},
          {Qt::Key_Comma, N},
          {Qt::Key_Y, N},
          {Qt::Key_Backtab, Qt::ShiftModifier}},
         "Edit4@0", "_5,4 _7,0 10,0 __,_ __,_", "__,_ __,_ __,_ __,_ __,_", 0, ""},
    };
    // clang-format on
    open(CK_Single, 3, 5, 0, MIP_SHORT);
    // Every case starts from the same page: nothing is stored, so fillForm(false) leaves the lines
    // empty, and "5470100" types 54, 70 and 100 into judges 1 to 3, leaving the typing at Edit4@0.
    for (const PageKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        form.fillForm(false);
        type("5470100");
        ASSERT_EQ(where(), "Edit4@0");
        // Cleared so that only the case's own keys count for beeps and messages.
        hooks.clear();
        // For "10,1 is refused", the keys 1 and 0 give 10,_ with the cursor on cell 3; the last 1
        // would make 10,1, so it beeps and changes nothing.
        for (const auto &k : c.keys)
            key(k.first, k.second);
        EXPECT_EQ(where(), c.where);
        // The keyboard focus follows the current field: the focused edit's name is the part of
        // where before '@'.
        EXPECT_EQ(form.focusWidget()->objectName(), QString(c.where).section('@', 0, 0));
        if (c.lineA) {
            EXPECT_EQ(texts(1, 5), c.lineA);
        }
        if (c.lineB) {
            EXPECT_EQ(texts(10, 14), c.lineB);
        }
        EXPECT_EQ(hooks.beeps(), c.beeps);
        const auto messages = hooks.messages();
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].caption, "Information");
        } else {
            EXPECT_TRUE(messages.empty());
        }
        // The current cell is what the edit shows selected.
        QLineEdit *pCur = qobject_cast<QLineEdit *>(form.focusWidget());
        ASSERT_NE(pCur, nullptr);
        EXPECT_EQ(pCur->selectionStart(), QString(c.where).section('@', 1).toInt());
    }
}

TEST_F(MarkInputTest, ThreeJudgesAndTheOkButton)
{
    // With 3 judges only edits 1..3 and 10..12 take part; the fourth label and the edits beyond
    // are hidden.
    open(CK_Single, 3, 3, 0, MIP_LONG);
    EXPECT_TRUE(form.LabelMark[2]->isVisible());
    EXPECT_FALSE(form.LabelMark[3]->isVisible());
    EXPECT_FALSE(edit(4)->isVisible());
    EXPECT_FALSE(edit(13)->isVisible());
    // Filling judge 3 ends line A, so the typing goes on at line B's first field.
    type("7060");
    type("95");
    EXPECT_EQ(texts(1, 3), "_7,0 _6,0 _9,5");
    EXPECT_EQ(where(), "Edit10@0");
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    // With both lines full OK is enabled, and validateForm logs the valid page.
    type("505050");
    EXPECT_TRUE(form.BitBtnOk->isEnabled());
    EXPECT_NE(hooks.debugText().find("TFormMarkInput::validateForm: Form is valid!\n"), std::string::npos);
    // A half-typed field (__,4) makes the page invalid again.
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_End);
    type("4");
    EXPECT_EQ(texts(10, 12), "__,_ __,_ __,4");
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
}

TEST_F(MarkInputTest, CompulsoryHasNoBLineAndTypingMovesOnlyAlongLineA)
{
    // Three marks of 5,0 fill the only line, and the page is then complete.
    open(CK_Single, 3, 3, 2, MIP_COMP);
    type("505050");
    EXPECT_EQ(where(), "Edit3@3"); // the last field of the last line: nothing moves
    key(Qt::Key_Down);
    EXPECT_EQ(where(), "Edit3@3");
    key(Qt::Key_Right);
    EXPECT_EQ(where(), "Edit3@3");
    EXPECT_TRUE(form.BitBtnOk->isEnabled());
}

TEST_F(MarkInputTest, ClearButtonsAndClicks)
{
    // Short part with 3 judges: 505050 fills line A and 606060 line B.
    open(CK_Single, 3, 3, 0, MIP_SHORT);
    type("505050606060");
    EXPECT_TRUE(form.BitBtnOk->isEnabled());
    // SpeedButtonB empties only line B and puts the typing at its start, so the page is incomplete
    // again.
    QTest::mouseClick(form.SpeedButtonB, Qt::LeftButton);
    EXPECT_EQ(texts(1, 3), "_5,0 _5,0 _5,0");
    EXPECT_EQ(texts(10, 12), "__,_ __,_ __,_");
    EXPECT_EQ(where(), "Edit10@0");
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    // SpeedButtonA does the same for line A.
    QTest::mouseClick(form.SpeedButtonA, Qt::LeftButton);
    EXPECT_EQ(texts(1, 3), "__,_ __,_ __,_");
    EXPECT_EQ(where(), "Edit1@0");
    // A click on a field makes it current, on the cell clicked.
    QLineEdit *p = edit(11);
    // The click lands at the edit's centre; which cell that is depends on the widget's width, so
    // only the edit's name is checked.
    QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(p->width() / 2, p->height() / 2));
    EXPECT_TRUE(where().startsWith("Edit11@"));
    type("7");
    EXPECT_NE(edit(11)->text(), "__,_");
    // A click beside the controls brings the typing back to the first judge.
    QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, QPoint(form.width() - 5, form.height() - 5));
    EXPECT_EQ(where(), "Edit1@0");
    EXPECT_EQ(form.focusWidget(), edit(1));
}

TEST_F(MarkInputTest, ChoosingACompetitorAndAFigureByHand)
{
    // Four singles, 3 judges, 2 figures; the compulsory part starts on figure 1.
    open(CK_Single, 4, 3, 2, MIP_COMP);
    // Competitor 3 already has marks for figure 2.
    const int32_t marks[] = {41, 42, 43};
    // Marks are in tenths, so 41, 42 and 43 show as 04,1 04,2 04,3.
    comp->putFigureMarks(3, 2, 3, marks);
    // The zero-delay timer runs while the search dialog blocks inside mouseClick; row 2 is the
    // third row, competitor 3.
    QTimer::singleShot(0, [this] {
        TFormSelectCompetitor *pDlg = form.selectCompetitorDialog();
        pDlg->StringGrid1->selectRow(2);
        pDlg->BitBtnOk->click();
    });
    QTest::mouseClick(form.SpeedBtnSearch, Qt::LeftButton);
    EXPECT_EQ(form.currentCompetitor(), 3);
    EXPECT_EQ(form.Edit19->text(), "Skater 3");
    EXPECT_EQ(form.currentFigure(), 1); // the figure stays
    EXPECT_EQ(texts(1, 3), "__,_ __,_ __,_");
    form.ComboBoxFigures->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand for the page
    // to load figure 2.
    emit form.ComboBoxFigures->activated(1);
    EXPECT_EQ(form.currentFigure(), 2);
    EXPECT_EQ(texts(1, 3), "04,1 04,2 04,3");
    // Competitor 3's stored figure-2 marks fill the line, so OK is enabled without any typing.
    EXPECT_TRUE(form.BitBtnOk->isEnabled());
    // Cancel keeps the competitor.
    QTimer::singleShot(0, [this] { form.selectCompetitorDialog()->BitBtnCancel->click(); });
    QTest::mouseClick(form.SpeedBtnSearch, Qt::LeftButton);
    EXPECT_EQ(form.currentCompetitor(), 3);
}

TEST_F(MarkInputTest, StoredMarksShowAndAProposalOfSomeoneDoneShowsNobody)
{
    // Long part, 2 competitors, 3 judges; marks are stored for competitor 1 only.
    open(CK_Single, 2, 3, 0, MIP_LONG);
    const int32_t a[] = {50, 51, 52};
    const int32_t b[] = {60, 61, 62};
    comp->putLongAMarks(1, 3, a);
    comp->putLongBMarks(1, 3, b);
    // Shown by hand, competitor 1's stored marks fill both lines.
    form.fillForm(false);
    EXPECT_EQ(texts(1, 3), "05,0 05,1 05,2");
    EXPECT_EQ(texts(10, 12), "06,0 06,1 06,2");
    // Both called back: nobody is due, the page is empty and invalid.
    for (int n = 1; n <= 2; ++n)
        comp->competitors()[n - 1].bCalledBack = 1;
    // fillForm(true) takes the page's proposal; with both called back it is competitor 0, shown as
    // blank fields.
    form.fillForm(true);
    EXPECT_EQ(form.currentCompetitor(), 0);
    EXPECT_EQ(form.Edit24->text(), "");
    EXPECT_EQ(form.Edit19->text(), "");
    EXPECT_EQ(texts(1, 3), "__,_ __,_ __,_");
    // validateForm is called directly; the empty page keeps OK disabled.
    form.validateForm();
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
}

TEST_F(MarkInputTest, HandlersSelectOnlyWhatCanBeEntered)
{
    open(CK_Dance, 3, 3, 2, MIP_COMP);
    // One handler per part, all bound to the same page.
    TTVHFormMarkInputComp hComp(&form);
    TTVHFormMarkInputShort hShort(&form);
    TTVHFormMarkInputLong hLong(&form);
    // A null competition is never selectable.
    EXPECT_FALSE(hComp.canSelect(nullptr));
    EXPECT_TRUE(hComp.canSelect(comp.get()));
    EXPECT_TRUE(hShort.canSelect(comp.get()));
    EXPECT_TRUE(hComp.canSeek());
    EXPECT_TRUE(hComp.canInjured());
    // The compulsory handler allows seeking and injuries but neither moving nor printing.
    EXPECT_FALSE(hComp.canMove());
    EXPECT_FALSE(hComp.canPrint());
    KDA &kda = comp->data();
    // Dance: without an original-dance order the compulsory order serves.
    for (int n = 0; n < 3; ++n)
        kda.SkatingOrder[1][n] = 0;
    EXPECT_TRUE(hShort.canSelect(comp.get()));
    // For singles the same empty second order row refuses the short part.
    kda.Wettbewerb = CK_Single;
    EXPECT_FALSE(hShort.canSelect(comp.get()));
    // Without judges the long part is refused; with judges back it is selectable until PART_LONG
    // is switched off.
    kda.cntJudges = 0;
    EXPECT_FALSE(hLong.canSelect(comp.get()));
    kda.cntJudges = 3;
    EXPECT_TRUE(hLong.canSelect(comp.get()));
    kda.bPartActive[PART_LONG] = 0;
    EXPECT_FALSE(hLong.canSelect(comp.get()));
    for (int n = 0; n < 3; ++n)
        kda.SkatingOrder[0][n] = 0;
    // With the first order row zeroed as well, the compulsory part can no longer be selected.
    EXPECT_FALSE(hComp.canSelect(comp.get()));

    // doBefore sets the page up for its part.
    kda.bPartActive[PART_LONG] = 1;
    // doBefore switches the page to its own part and relabels line A.
    hLong.doBefore(comp.get());
    EXPECT_EQ(form.part(), MIP_LONG);
    EXPECT_EQ(form.LabelAMark->text(), "A Mark");
}

} // namespace

namespace {

TEST_F(MarkInputTest, InjuredCallsTheShownCompetitorBackAndMovesOn)
{
    open(CK_Single, 3, 3, 0, MIP_LONG);
    // The long handler acts on the page, which proposes competitor 1.
    TTVHFormMarkInputLong handler(&form);
    ASSERT_EQ(form.currentCompetitor(), 1);
    // Another competition than the page's: nothing happens.
    auto other = rol::test::makeMarksCompetition(dir.file("DATA002B.ROL"), CK_Single, 3, 3, 0);
    // A competition other than the page's is ignored without asking.
    handler.doInjured(other.get());
    EXPECT_TRUE(hooks.messages().empty());
    // No: nothing changes, the page stays on competitor 1.
    hooks.queueAnswer(rol::MsgAnswer::No);
    handler.doInjured(comp.get());
    EXPECT_EQ(form.currentCompetitor(), 1);
    // Yes marks competitor 1 called back, and the page proposes competitor 2.
    hooks.queueAnswer(rol::MsgAnswer::Yes);
    handler.doInjured(comp.get());
    EXPECT_TRUE(comp->competitors()[0].bCalledBack);
    EXPECT_EQ(form.currentCompetitor(), 2);
    EXPECT_EQ(form.Edit19->text(), "Skater 2");
}

} // namespace
