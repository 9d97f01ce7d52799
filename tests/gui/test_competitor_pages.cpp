// The competitors page and the skating-order page: entries per kind, the
// unsaved-edits mark, names the data file can keep, the order grid's keys
// and messages, refused numbers, sort options, draw and saving.
#include "CRinkscore/forms/TFormCompetitorAdd.h"
#include "CRinkscore/forms/TFrmSkatingOrder.h"
#include "formsfixture.h"
#include "model/editing/rolorderdraw.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using rol::test::FixtureSkater;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Reads the whole data file as raw bytes so a test can check that a refused action left it exactly
// as before; an unopened file yields an empty string.
std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Types as the user does: each character as a key event with its text.
void typeInto(QLineEdit *pEdit, const QString &text)
{
    // Focus and select-all come first, so the typed text replaces whatever the field held instead
    // of being appended; several tests type into a field that still shows an earlier entry.
    pEdit->setFocus();
    pEdit->selectAll();
    for (QChar c : text) {
        // toLatin1 cannot hold characters such as ř or €, so anything from 0x80 up is sent as an
        // unknown key whose event text is the character itself.
        if (c.unicode() < 0x80)
            QTest::keyClick(pEdit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A cell without an item reads as an empty string, so the grid's empty last row can be compared
// with "" rather than dereferencing null.
QString cell(QTableWidget *pGrid, int row, int col)
{
    QTableWidgetItem *pItem = pGrid->item(row, col);
    return pItem ? pItem->text() : QString();
}

// Each test gets its own temporary directory, a data file path inside it and a hook recorder that
// catches the messages, beeps and debug text the forms raise.
class CompetitorPageTest : public ::testing::Test
{
protected:
    // The competition is saved before any form opens, so the file on disk matches memory and can
    // serve as the "before" state; EXPECT_EQ is used because gtest's ASSERT macros need a void
    // function.
    std::unique_ptr<_Competition> make(int iKind, const std::vector<FixtureSkater> &skaters, int iMethod = CM_CIPA)
    {
        path = dir.file("DATA001B.ROL");
        auto comp = rol::test::makeCompetition(path, iKind, skaters);
        comp->data().CalcMethod = static_cast<uint8_t>(iMethod);
        EXPECT_EQ(comp->save(), 0);
        return comp;
    }
    // Clicks the centre of the name column (column 1) as a user would, so the form's own row
    // selection runs; visualRect only gives a usable point once the grid is shown and sized.
    static void clickRow(QTableWidget *pGrid, int row)
    {
        const QRect rect = pGrid->visualRect(pGrid->model()->index(row, 1));
        QTest::mouseClick(pGrid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    TempDir dir;
    std::string path;
    // Records every message, beep and debug line raised while the fixture lives; tests clear it
    // before an action so counts refer only to that action.
    HookRecorder hooks;
};

} // namespace

// ---- competitors -------------------------------------------------------------------------

TEST_F(CompetitorPageTest, FieldsAndColumnsFollowTheKindAndRules)
{
    // cntSlots is how many name and nation field pairs the kind shows; bAssoc says whether the
    // extra Edit4 field and a fourth grid column appear.
    struct Case {
        int iKind;
        int iMethod;
        int cntSlots;
        const char *pszLabel;
        bool bAssoc;
    };
    // In these cases bAssoc is true exactly where the method is CM_WOK99, whatever the kind.
    const Case cases[] = {
        {CK_Single, CM_CIPA, 1, "Name of the Competitor", false},
        {CK_SoloDance, CM_WOK99, 1, "Name of the Competitor", true},
        {CK_Pairs, CM_WOK99, 2, "Name of the Ladie/Man", true},
        {CK_Dance, CM_CIPA, 2, "Name of the Ladie/Man", false},
        {CK_Show, CM_CIPA, 2, "Name of the Ladie/Man", false},
        {CK_Quartets, CM_CIPA, 5, "Name", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iKind);
        // One stored competitor means the grid holds one filled row plus the empty row for a new
        // entry.
        auto comp = make(c.iKind, {{"Anna", "Ben", "GER"}}, c.iMethod);
        TFormCompetitorAdd form;
        form.setCompetition(comp.get());
        // Slot s must be visible exactly when s < cntSlots; for a pair, slots 0 and 1 show and
        // slots 2 to 4 are hidden, yet every slot keeps the same length limits.
        QLineEdit *const names[5] = {form.Edit2, form.Edit5, form.Edit7, form.Edit9, form.Edit11};
        QLineEdit *const nations[5] = {form.Edit3, form.Edit6, form.Edit8, form.Edit10, form.Edit12};
        for (int s = 0; s < 5; ++s) {
            EXPECT_EQ(!names[s]->isHidden(), s < c.cntSlots) << "slot " << s;
            EXPECT_EQ(!nations[s]->isHidden(), s < c.cntSlots) << "slot " << s;
            // The data file keeps 32 characters of a name.
            EXPECT_EQ(names[s]->maxLength(), 32);
            EXPECT_EQ(nations[s]->maxLength(), 4);
        }
        EXPECT_EQ(!form.Edit4->isHidden(), c.bAssoc);
        EXPECT_EQ(form.Edit4->maxLength(), 4);
        EXPECT_EQ(form.Label2->text(), c.pszLabel);
        // With the extra column the name column narrows from 320 to 260.
        EXPECT_EQ(form.StringGrid1->columnCount(), c.bAssoc ? 4 : 3);
        EXPECT_EQ(form.StringGrid1->columnWidth(1), c.bAssoc ? 260 : 320);
        ASSERT_EQ(form.StringGrid1->rowCount(), 2);
        // Names of a multi-slot entry are joined with " / "; the fixture skater has only two
        // names, so quartets show "Anna / Ben" as well.
        EXPECT_EQ(cell(form.StringGrid1, 0, 1), c.cntSlots == 1 ? "Anna" : "Anna / Ben");
        EXPECT_EQ(cell(form.StringGrid1, 1, 0), "2") << "the empty row of a new competitor";
        // Edit1 shows the next free number: one stored competitor gives 2.
        EXPECT_EQ(form.Edit1->text(), "2");
        EXPECT_EQ(form.BitBtn2->text(), "Add");
        // Save starts disabled and the competition reports no unsaved edits on a freshly loaded
        // page.
        EXPECT_FALSE(form.BitBtn1->isEnabled());
        EXPECT_TRUE(comp->queryAllowChange());
    }
}

TEST_F(CompetitorPageTest, AddingAPairAndSaving)
{
    // Two pairs are stored, so the new pair becomes number 3.
    auto comp = make(CK_Pairs, {{"Anna", "Ben", "GER"}, {"Cleo", "Dan", "ITA"}});
    TFormCompetitorAdd form;
    form.setCompetition(comp.get());
    typeInto(form.Edit2, "Eva");
    // Typing only the first name already enables Add and marks the competition as changed.
    EXPECT_TRUE(form.BitBtn2->isEnabled());
    EXPECT_FALSE(comp->queryAllowChange()) << "typed entries count as unsaved";
    typeInto(form.Edit3, "FRA");
    typeInto(form.Edit5, "Felix");
    typeInto(form.Edit6, "FRA");
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);

    // Four rows: the two stored pairs, the new one and a new empty row numbered 4.
    ASSERT_EQ(form.StringGrid1->rowCount(), 4);
    EXPECT_EQ(cell(form.StringGrid1, 2, 0), "3");
    EXPECT_EQ(cell(form.StringGrid1, 2, 1), "Eva / Felix");
    EXPECT_EQ(cell(form.StringGrid1, 2, 2), "FRA");
    EXPECT_EQ(cell(form.StringGrid1, 3, 0), "4");
    EXPECT_EQ(cell(form.StringGrid1, 3, 1), "");
    EXPECT_EQ(form.Edit1->text(), "4");
    EXPECT_TRUE(form.Edit2->text().isEmpty());
    EXPECT_FALSE(form.BitBtn2->isEnabled());
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_FALSE(comp->queryAllowChange());
    // Added entries live only in the form's model until Save.
    EXPECT_EQ(comp->data().cntSkater, 2) << "nothing reaches the competition before Save";

    // Enter in a field adds the entry too; Save takes a typed entry first.
    typeInto(form.Edit2, "Gina");
    typeInto(form.Edit5, "Hugo");
    // Return adds Gina/Hugo as number 4; Ida/Jon are only typed, and the Save click adds them as
    // number 5 before writing, which gives the 5 stored competitors.
    QTest::keyClick(form.Edit5, Qt::Key_Return);
    typeInto(form.Edit2, "Ida");
    typeInto(form.Edit5, "Jon");
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    EXPECT_TRUE(comp->queryAllowChange());

    // Reloading from disk checks what was written, not the in-memory competition; index 2 holds
    // competitor number 3.
    auto stored = rol::test::loadCompetition(path);
    ASSERT_EQ(stored->data().cntSkater, 5);
    EXPECT_EQ(rol::fieldStr(stored->competitors()[2].szName[0]), "Eva");
    EXPECT_EQ(rol::fieldStr(stored->competitors()[2].szName[1]), "Felix");
    EXPECT_EQ(rol::fieldStr(stored->competitors()[2].szNation[1]), "FRA");
    EXPECT_EQ(rol::fieldStr(stored->competitors()[3].szName[1]), "Hugo");
    EXPECT_EQ(rol::fieldStr(stored->competitors()[4].szName[0]), "Ida");
}

TEST_F(CompetitorPageTest, ChangingOneRowUpdatesOnlyThatRow)
{
    auto comp = make(CK_Single, {{"Anna", "", "GER"}, {"Cleo", "", "ITA"}, {"Eva", "", "FRA"}});
    TFormCompetitorAdd form;
    // Showing and sizing the form gives the grid real geometry for clickRow.
    form.resize(700, 500);
    form.show();
    form.setCompetition(comp.get());
    // Row 1 is competitor 2; selecting it fills the fields and switches the button to updating.
    clickRow(form.StringGrid1, 1);
    EXPECT_EQ(form.currentNumber(), 2);
    EXPECT_EQ(form.BitBtn2->text(), "Upd.");
    EXPECT_EQ(form.Edit1->text(), "2");
    EXPECT_EQ(form.Edit2->text(), "Cleo");
    // Only the nation changes; the other rows keep theirs and the row count stays at three
    // competitors plus the empty row.
    typeInto(form.Edit3, "SUI");
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(cell(form.StringGrid1, 1, 2), "SUI");
    EXPECT_EQ(cell(form.StringGrid1, 0, 2), "GER");
    EXPECT_EQ(cell(form.StringGrid1, 2, 2), "FRA");
    EXPECT_EQ(form.StringGrid1->rowCount(), 4);
    EXPECT_EQ(form.BitBtn2->text(), "Add") << "a new entry follows the update";

    // The empty last row starts a new entry again.
    clickRow(form.StringGrid1, 0);
    EXPECT_EQ(form.BitBtn2->text(), "Upd.");
    // Row 3 is the empty row; clicking it returns to adding with the next number 4.
    clickRow(form.StringGrid1, 3);
    EXPECT_EQ(form.BitBtn2->text(), "Add");
    EXPECT_EQ(form.Edit1->text(), "4");
    // Saving after an update writes the changed nation without adding a competitor.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    auto stored = rol::test::loadCompetition(path);
    EXPECT_EQ(stored->data().cntSkater, 3);
    EXPECT_EQ(rol::fieldStr(stored->competitors()[1].szNation[0]), "SUI");
    EXPECT_EQ(rol::fieldStr(stored->competitors()[0].szNation[0]), "GER");
}

TEST_F(CompetitorPageTest, NamesAreKeptAsTyped)
{
    auto comp = make(CK_Single, {});
    TFormCompetitorAdd form;
    form.setCompetition(comp.get());
    // Quotes, braces, backslashes and accented Latin letters; none of these is refused, and each
    // must come back from the file unchanged.
    const QString texts[] = {
        "Zoë \"Zip\" O'Neil",
        "{Brace} \\ Back\\slash",
        "Åsa Øberg-Müller ß",
    };
    for (const QString &t : texts) {
        typeInto(form.Edit2, t);
        QTest::keyClick(form.Edit2, Qt::Key_Return);
    }
    // 40 characters typed: the field stops at the 32 the file keeps.
    typeInto(form.Edit2, QString(40, 'x'));
    EXPECT_EQ(form.Edit2->text().size(), 32);
    // Save adds the typed 32 x's as a fourth entry before writing; an empty message list means
    // nothing was refused.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(hooks.messages().empty());

    auto stored = rol::test::loadCompetition(path);
    ASSERT_EQ(stored->data().cntSkater, 4);
    // A second form on the reloaded competition shows exactly what the file holds.
    TFormCompetitorAdd again;
    again.setCompetition(stored.get());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cell(again.StringGrid1, i, 1), texts[i]);
    EXPECT_EQ(cell(again.StringGrid1, 3, 1), QString(32, 'x')) << "nothing is cut on saving";
}

TEST_F(CompetitorPageTest, RefusalsLeaveTheFileAsItWas)
{
    auto comp = make(CK_Single, {{"Anna", "", "GER"}});
    const std::string before = fileBytes(path);
    TFormCompetitorAdd form;
    form.setCompetition(comp.get());

    // The euro sign and a character outside Windows-1252: code page 850 keeps neither.
    for (const QString &bad : {QString("Euro €"), QString("Dvořák")}) {
        SCOPED_TRACE(bad.toStdString());
        // Clearing each round makes the size check count only this attempt's message.
        hooks.clear();
        typeInto(form.Edit2, bad);
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        ASSERT_EQ(hooks.messages().size(), 1u);
        EXPECT_EQ(hooks.messages()[0].caption, "Error");
        EXPECT_NE(hooks.messages()[0].text.find("cannot be stored"), std::string::npos);
        EXPECT_EQ(form.model().getCount(), 1);
        EXPECT_EQ(form.StringGrid1->rowCount(), 2);
        EXPECT_FALSE(form.BitBtn1->isEnabled());
    }
    hooks.clear();
    typeInto(form.Edit2, "Dvořák");
    // A refused entry leaves Save disabled, so it is enabled by hand; this checks that Save itself
    // refuses the typed text, with one message and the file bytes unchanged.
    form.BitBtn1->setEnabled(true); // Save with the refused text still typed
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(CompetitorPageTest, NoCompetitorBeyondTheNinetySixth)
{
    std::vector<FixtureSkater> skaters;
    // Fills the competition to TMaxTene, the limit the message gives as 96.
    for (int i = 1; i <= TMaxTene; ++i)
        skaters.push_back({"Skater " + std::to_string(i), "", "GER"});
    auto comp = make(CK_Single, skaters);
    const std::string before = fileBytes(path);
    TFormCompetitorAdd form;
    form.setCompetition(comp.get());
    // The next number 97 is still offered even though it cannot be added.
    EXPECT_EQ(form.Edit1->text(), "97");
    typeInto(form.Edit2, "One Too Many");
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "A competition holds at most 96 competitors; no more can be added.");
    // The refusal beeps once and leaves the model at the limit, Save disabled and the file
    // untouched.
    EXPECT_EQ(hooks.beeps(), 1);
    EXPECT_EQ(form.model().getCount(), TMaxTene);
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    EXPECT_EQ(fileBytes(path), before);
}

// ---- skating order -----------------------------------------------------------------------

namespace {

class OrderPageTest : public CompetitorPageTest
{
protected:
    // n singles "S1".."Sn" with the short part.
    std::unique_ptr<_Competition> makeOrder(int n)
    {
        std::vector<FixtureSkater> skaters;
        for (int i = 1; i <= n; ++i)
            skaters.push_back({"S" + std::to_string(i), "", "N" + std::to_string(i)});
        auto comp = make(CK_Single, skaters);
        // Marks the short part active after make's save, then saves again so the file holds it
        // too.
        comp->data().bPartActive[PART_SHORT] = 1;
        EXPECT_EQ(comp->save(), 0);
        return comp;
    }
    // Types into the current order cell and presses a key.
    static void enter(TFrmSkatingOrder &form, const char *pszText, Qt::Key key = Qt::Key_Return)
    {
        // keyClicks goes to the grid, so the grid's current cell must already be in the order
        // column.
        QTest::keyClicks(form.StringGrid1, pszText);
        QTest::keyClick(form.StringGrid1, key);
    }
};

} // namespace

TEST_F(OrderPageTest, KeyRulesAndMessages)
{
    auto comp = makeOrder(5);
    TFrmSkatingOrder form;
    form.resize(600, 500);
    form.show();
    TTVHFrmSkatingOrder handler(&form, PART_SHORT);
    handler.doBefore(comp.get());
    // The handler logs its part number in the debug text when it loads the page.
    EXPECT_NE(hooks.debugText().find("TTVHFrmSkatingOrder::doBefore: iPartNum 2\n"), std::string::npos);
    QTableWidget *grid = form.StringGrid1;
    // One row per competitor with no empty row; the cursor starts at the first row in the order
    // column.
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "Order");
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), TFrmSkatingOrder::COL_ORDER);
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    grid->setFocus();

    // Letters are not typed; Enter takes the number and moves down.
    enter(form, "a3");
    EXPECT_EQ(cell(grid, 0, 3), "3");
    EXPECT_EQ(form.model().startNumberOf(1), 3);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_FALSE(comp->queryAllowChange()) << "entered numbers are unsaved edits";

    struct Refusal {
        const char *pszTyped;
        const char *pszMessage;
    };
    // With 5 competitors the range is 0 to 5; 9 and 123 fall outside it, and 3 is already held by
    // S1.
    const Refusal refusals[] = {
        {"9", "Number 9 in row 2 must be between 0 and 5!"},
        {"3", "Number 3 is doubled by competitor S1"},
        {"123", "Number 123 in row 2 must be between 0 and 5!"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.pszTyped);
        hooks.clear();
        // These entries end with Down, not Return; a refusal shows its text in Label2, beeps once,
        // keeps the cursor on row 1 and leaves competitor 2 at 0.
        enter(form, r.pszTyped, Qt::Key_Down);
        EXPECT_EQ(form.Label2->text(), r.pszMessage);
        EXPECT_EQ(hooks.beeps(), 1);
        EXPECT_EQ(grid->currentRow(), 1) << "the cursor stays";
        EXPECT_EQ(cell(grid, 1, 3), "") << "the refused number leaves the cell";
        EXPECT_EQ(form.model().startNumberOf(2), 0);
        EXPECT_FALSE(form.BitBtnSave->isEnabled());
    }
    // The next digits make a new number: "2", not "32" after a refused "3".
    enter(form, "3", Qt::Key_Down);
    ASSERT_EQ(form.Label2->text(), "Number 3 is doubled by competitor S1");
    enter(form, "2", Qt::Key_Down);
    EXPECT_EQ(cell(grid, 1, 3), "2");
    EXPECT_EQ(form.model().startNumberOf(2), 2);
    EXPECT_EQ(form.Label2->text(), "");
    EXPECT_EQ(grid->currentRow(), 2);
    // A refused number in a row that has one shows the kept number again.
    QTest::keyClick(grid, Qt::Key_Up);
    enter(form, "9", Qt::Key_Down);
    EXPECT_EQ(cell(grid, 1, 3), "2");
    EXPECT_EQ(form.model().startNumberOf(2), 2);
    EXPECT_EQ(grid->currentRow(), 1);

    // 0: the competitor does not skate.
    enter(form, "0");
    EXPECT_EQ(cell(grid, 1, 3), "<doesn't skate>");
    EXPECT_EQ(form.model().startNumberOf(2), 0);
    // Up goes back; a new number replaces the old one.
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentRow(), 0);
    enter(form, "1");
    EXPECT_EQ(form.model().startNumberOf(1), 1);
    EXPECT_EQ(form.model().skord(2), 0) << "number 3 was given up";
}

TEST_F(OrderPageTest, SaveOnlyWhenCompleteAndSortKeepsNumbers)
{
    // Five singles with the short part active, numbered S1..S5.
    auto comp = makeOrder(5);
    // A calculated short result gives the long part a second list.
    auto erg = std::make_unique<Erg>();
    *erg = Erg{};
    erg->bSorted = 1;
    erg->AnzGewLf = 5;
    // The short result ranks S4, S2, S5, S1, S3, one line per competitor.
    const int ranking[] = {4, 2, 5, 1, 3};
    for (int l = 0; l < 5; ++l)
        erg->Line[l].Skater = static_cast<int16_t>(ranking[l]);
    std::unique_ptr<TovRow[]> tov(new Tov{});
    // The long part is activated and saved before the result, so canSelect for PART_LONG holds.
    comp->data().bPartActive[PART_LONG] = 1;
    ASSERT_EQ(comp->save(), 0);
    ASSERT_EQ(comp->saveResult(RES_SHORT, erg.get(), tov.get()), 0);

    TFrmSkatingOrder form;
    form.resize(600, 500);
    form.show();
    TTVHFrmSkatingOrder handler(&form, PART_LONG);
    ASSERT_TRUE(handler.canSelect(comp.get()));
    handler.doBefore(comp.get());
    // Index 1 offers sorting by the short result, next to the order at index 0.
    ASSERT_EQ(form.ComboBox1->count(), 2);
    EXPECT_EQ(form.ComboBox1->itemText(1), "Short Programme");
    form.StringGrid1->setFocus();
    // S1..S4 get 5, 4, 3 and 2; S5 still has no number, so Save stays disabled after each.
    for (const char *n : {"5", "4", "3", "2"}) {
        enter(form, n);
        EXPECT_FALSE(form.BitBtnSave->isEnabled()) << "incomplete after " << n;
    }

    // In the ranking's order the rows change, the numbers stay with their competitors.
    form.ComboBox1->setCurrentIndex(1);
    emit form.ComboBox1->activated(1);
    // Sorted by ranking, row 0 is S4 with its 2, row 4 is S3 with 3 and row 3 is S1 with 5.
    EXPECT_EQ(cell(form.StringGrid1, 0, 1), "S4");
    EXPECT_EQ(cell(form.StringGrid1, 0, 3), "2");
    EXPECT_EQ(cell(form.StringGrid1, 4, 1), "S3");
    EXPECT_EQ(cell(form.StringGrid1, 4, 3), "3");
    EXPECT_EQ(cell(form.StringGrid1, 3, 3), "5") << "S1";

    // Row 5 is S5 in the registration order, row 3 here.
    form.StringGrid1->setCurrentCell(2, TFrmSkatingOrder::COL_ORDER);
    enter(form, "1");
    EXPECT_TRUE(form.BitBtnSave->isEnabled());
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    EXPECT_TRUE(comp->queryAllowChange());
    auto stored = rol::test::loadCompetition(path);
    // The stored list holds competitor numbers in start order, indexed by part minus one: number 1
    // is S5 and number 5 is S1, so it reads 5, 4, 3, 2, 1 whatever the display sort.
    const int16_t *order = stored->data().SkatingOrder[PART_LONG - 1];
    EXPECT_EQ((std::vector<int>(order, order + 5)), (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST_F(OrderPageTest, SavingAnOrderThatLeavesCompetitorsOutAsksFirst)
{
    auto comp = makeOrder(8);
    TFrmSkatingOrder form;
    form.resize(600, 500);
    form.show();
    TTVHFrmSkatingOrder handler(&form, PART_SHORT);
    handler.doBefore(comp.get());
    form.StringGrid1->setFocus();
    const std::string before = fileBytes(path);

    // S1 gets number 1, S2 does not skate: six are simply left without one.
    enter(form, "1");
    enter(form, "0");
    ASSERT_TRUE(form.BitBtnSave->isEnabled()) << "numbers 1..1 without gaps";
    hooks.clear();
    // The queued No answers the question Save asks.
    hooks.queueAnswer(rol::MsgAnswer::No);
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    ASSERT_EQ(hooks.messages().size(), 1u);
    // 8 competitors minus S1 and S2 leave 6 without a number; one left uses the singular wording.
    EXPECT_EQ(hooks.messages()[0].text, "6 competitors have no start number and will not skate this part. Save?");
    EXPECT_EQ(hooks.messages()[0].buttons, rol::MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(fileBytes(path), before) << "No stores nothing";
    EXPECT_FALSE(comp->queryAllowChange()) << "the page keeps its unsaved numbers";
    EXPECT_TRUE(form.BitBtnSave->isEnabled());
    EXPECT_EQ(form.model().startNumberOf(1), 1);

    // Five more entered with 0 leave one competitor without a number.
    for (int i = 0; i < 5; ++i)
        enter(form, "0");
    hooks.clear();
    hooks.queueAnswer(rol::MsgAnswer::Yes);
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "1 competitor has no start number and will not skate this part. Save?");
    EXPECT_TRUE(comp->queryAllowChange());
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    auto stored = rol::test::loadCompetition(path);
    const int16_t *order = stored->data().SkatingOrder[PART_SHORT - 1];
    EXPECT_EQ((std::vector<int>(order, order + 8)), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));

    // Everyone with a number or a 0: saved without a question.
    form.StringGrid1->setCurrentCell(7, TFrmSkatingOrder::COL_ORDER);
    enter(form, "2");
    hooks.clear();
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    EXPECT_TRUE(hooks.messages().empty());
    stored = rol::test::loadCompetition(path);
    EXPECT_EQ(stored->data().SkatingOrder[PART_SHORT - 1][1], 8);
}

TEST_F(OrderPageTest, ClearDrawAndReverse)
{
    auto comp = makeOrder(6);
    TFrmSkatingOrder form;
    TTVHFrmSkatingOrder handler(&form, PART_SHORT);
    handler.doBefore(comp.get());
    // A seed is already filled in; reverse is disabled for the short part.
    EXPECT_FALSE(form.EditSeed->text().isEmpty()) << "the seed is shown before the draw";
    EXPECT_FALSE(form.BitBtnReverse->isEnabled()) << "nothing skated before the short part";

    form.EditSeed->setText("4711");
    QTest::mouseClick(form.BitBtnDraw, Qt::LeftButton);
    // drawn lists competitors by start position, so competitor drawn[p] must hold number p + 1;
    // computing it with the same seed ties the check to the form's use of the draw, not to fixed
    // positions.
    const std::vector<int> drawn = rol::DrawSkatingOrder(6, 4711);
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(form.model().startNumberOf(drawn[static_cast<std::size_t>(p)]), p + 1);
    EXPECT_EQ(form.Label2->text(), "Order drawn by lot with seed 4711");
    EXPECT_TRUE(form.BitBtnSave->isEnabled());
    EXPECT_FALSE(comp->queryAllowChange());
    // The draw fills only the grid; the competition's stored order is still 0.
    EXPECT_EQ(comp->data().SkatingOrder[1][0], 0) << "the draw only fills the grid";
    // The same seed draws the same order again.
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(form.model().startNumberOf(1), 0);
    EXPECT_EQ(cell(form.StringGrid1, 0, 3), "");
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    EXPECT_TRUE(form.Label2->text().isEmpty());
    QTest::mouseClick(form.BitBtnDraw, Qt::LeftButton);
    EXPECT_EQ(form.model().startNumberOf(drawn[0]), 1);

    hooks.clear();
    // 99999999999 exceeds 4294967295, the largest 32-bit unsigned value, so it is refused with a
    // message and one beep while the grid keeps the previous draw, which Save then stores.
    form.EditSeed->setText("99999999999");
    QTest::mouseClick(form.BitBtnDraw, Qt::LeftButton);
    EXPECT_EQ(form.Label2->text(), "The seed must be a whole number from 0 to 4294967295.");
    EXPECT_EQ(hooks.beeps(), 1);

    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    auto stored = rol::test::loadCompetition(path);
    EXPECT_EQ(stored->data().SkatingOrder[1][0], drawn[0]);
}

TEST_F(OrderPageTest, ReverseOfTheShortResultForTheLongPart)
{
    auto comp = makeOrder(4);
    // The long part is activated so the page can take its order from the short result.
    comp->data().bPartActive[PART_LONG] = 1;
    ASSERT_EQ(comp->save(), 0);
    auto erg = std::make_unique<Erg>();
    *erg = Erg{};
    erg->bSorted = 1;
    erg->AnzGewLf = 3; // competitor 4 has no place
    // Ranked S2, S3, S1; S4 lies beyond the three placed lines.
    const int ranking[] = {2, 3, 1, 4};
    for (int l = 0; l < 4; ++l)
        erg->Line[l].Skater = static_cast<int16_t>(ranking[l]);
    std::unique_ptr<TovRow[]> tov(new Tov{});
    ASSERT_EQ(comp->saveResult(RES_SHORT, erg.get(), tov.get()), 0);

    TFrmSkatingOrder form;
    TTVHFrmSkatingOrder handler(&form, PART_LONG);
    handler.doBefore(comp.get());
    ASSERT_TRUE(form.BitBtnReverse->isEnabled());
    EXPECT_EQ(form.ComboBoxReverse->currentText(), "Short Programme");
    // Reversal makes the last placed skate first: S1 gets 1, S3 gets 2 and S2 gets 3, while
    // unplaced S4 in row 3 does not skate.
    QTest::mouseClick(form.BitBtnReverse, Qt::LeftButton);
    EXPECT_EQ(form.model().startNumberOf(1), 1);
    EXPECT_EQ(form.model().startNumberOf(3), 2);
    EXPECT_EQ(form.model().startNumberOf(2), 3);
    EXPECT_EQ(cell(form.StringGrid1, 3, 3), "<doesn't skate>");
    EXPECT_TRUE(form.BitBtnSave->isEnabled());
}

TEST_F(OrderPageTest, NodeOnlyForAPartWithCompetitors)
{
    // Two singles with only the short part active.
    auto comp = makeOrder(2);
    TFrmSkatingOrder form;
    EXPECT_TRUE(TTVHFrmSkatingOrder(&form, PART_SHORT).canSelect(comp.get()));
    // The page is offered only for an active part of a competition that exists and holds at least
    // one competitor.
    EXPECT_FALSE(TTVHFrmSkatingOrder(&form, PART_LONG).canSelect(comp.get()));
    EXPECT_FALSE(TTVHFrmSkatingOrder(&form, 4).canSelect(comp.get()));
    EXPECT_FALSE(TTVHFrmSkatingOrder(&form, PART_SHORT).canSelect(nullptr));
    comp->data().cntSkater = 0;
    EXPECT_FALSE(TTVHFrmSkatingOrder(&form, PART_SHORT).canSelect(comp.get()));
}
