// New competitions and the competition details page: the grid of new
// competitions with its numbering, checks and discard question, and the
// details page editing through the settings model.
#include "CRinkscore/forms/TFormCompetition.h"
#include "CRinkscore/forms/TFormNewCompetition.h"
#include "formsfixture.h"
#include "model/competition/rolchampionship.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using rol::MsgAnswer;
using rol::MsgButtons;
using rol::MsgIcon;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Types text into a widget; keyClicks takes ASCII only, so other letters
// come as key events with their text.
void typeText(QWidget *pWidget, const QString &text)
{
    for (QChar c : text) {
        // Characters below 0x80 go through keyClick. Any other character is sent as a key event
        // with no key code and the character as its text.
        if (c.unicode() < 0x80)
            QTest::keyClick(pWidget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, pWidget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// ---- new competitions ------------------------------------------------------------------

class NewCompetitionTest : public ::testing::Test
{
protected:
    // The championship is a single shared instance, so each test points it at its own empty folder
    // before any form reads it.
    void SetUp() override { ASSERT_TRUE(_Championship::instance().setChampHome(dir.path().string().c_str())); }

    // Creates one competition file per number, named with three digits (4 gives DATA004B.ROL). All
    // share the same championship, venue and date, so the form takes its header from them.
    void makeFiles(std::initializer_list<int> numbers)
    {
        for (int n : numbers) {
            char szName[32];
            std::snprintf(szName, sizeof szName, "DATA%03dB.ROL", n);
            ASSERT_TRUE(_Competition::createFile(dir.file(szName).c_str(), "Spring Trophy", "Arena", "1 May",
                                                 ("Comp " + std::to_string(n)).c_str(), CK_Pairs, CM_CIPA));
        }
    }

    // A cell without an item reads as empty text.
    QString cell(int row, int col) const
    {
        const QTableWidgetItem *pItem = form->StringGrid1->item(row, col);
        return pItem ? pItem->text() : QString();
    }

    // The editor the grid shows over its current cell.
    template <class Editor> Editor *openEditor(int row, int col)
    {
        // The grid shows its editor over the current cell, so the cell is made current first.
        QTableWidget *grid = form->StringGrid1;
        if (grid->currentRow() != row || grid->currentColumn() != col)
            grid->setCurrentCell(row, col);
        // Looks for an editor of the wanted type that the viewport shows, or nullptr when there is
        // none; the cast gives both returns the same type.
        auto visible = [grid] {
            for (Editor *pEditor : grid->viewport()->findChildren<Editor *>())
                if (pEditor->isVisible())
                    return pEditor;
            return static_cast<Editor *>(nullptr);
        };
        // Only when no editor is visible is one opened on the item. The second lookup returns it,
        // or nullptr if the grid opened none.
        if (!visible())
            grid->editItem(grid->item(row, col));
        return visible();
    }

    // Types the competition name and ends it with Enter, which moves on to "Type".
    void typeName(int row, const QString &name)
    {
        auto *pEdit = openEditor<QLineEdit>(row, TFormNewCompetition::COL_COMPETITION);
        ASSERT_NE(pEdit, nullptr);
        typeText(pEdit, name);
        QTest::keyClick(pEdit, Qt::Key_Return);
        // The cell takes the text only once the editor commits, which can happen after Enter is
        // processed, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cell(row, TFormNewCompetition::COL_COMPETITION) == name; }));
    }

    // Chooses in the drop-down list of the cell by the entry's first letter.
    void choose(int row, int col, char letter, const QString &expected)
    {
        auto *pList = openEditor<QComboBox>(row, col);
        ASSERT_NE(pList, nullptr);
        // A letter key makes the combo box jump to the first entry starting with it, for example
        // 'S' to "Singles".
        QTest::keyClick(pList, letter);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cell(row, col) == expected; }));
    }

    // The name goes first, so the row is complete when its rules are chosen. In the tests below,
    // that appends a new row.
    void fillRow(int row, const QString &name, char type, const QString &typeText, char rules, const QString &rulesText)
    {
        typeName(row, name);
        choose(row, TFormNewCompetition::COL_TYPE, type, typeText);
        choose(row, TFormNewCompetition::COL_RULES, rules, rulesText);
    }

    void open()
    {
        // Each call makes a new form and destroys the earlier one, so no state carries over from a
        // previous case.
        form = std::make_unique<TFormNewCompetition>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The form is declared last, so it is destroyed before the recorder and the folder.
    TempDir dir;
    HookRecorder hooks;
    std::unique_ptr<TFormNewCompetition> form;
};

TEST_F(NewCompetitionTest, GridLayout)
{
    open();
    QTableWidget *grid = form->StringGrid1;
    EXPECT_EQ(form->windowTitle(), "New Competitions");
    ASSERT_EQ(grid->columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"Index", "Competition", "Type", "Rules"}));
    // The last column has no fixed width; it stretches.
    EXPECT_EQ(grid->columnWidth(0), 50);
    EXPECT_EQ(grid->columnWidth(1), 260);
    EXPECT_EQ(grid->columnWidth(2), 90);
    EXPECT_TRUE(grid->horizontalHeader()->stretchLastSection());
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "1");
    // The Index column is numbered by the form and cannot be edited.
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(form->BitBtnOk->isEnabled());
    EXPECT_EQ(form->BitBtnOk->text(), "Ok");
}

TEST_F(NewCompetitionTest, EmptyFolderTakesTheHeaderAndCreatesNumberOne)
{
    open();
    // maxRows is 99 minus the highest competition number in the folder. The tests show 99 here, 95
    // with files 1 to 4, 98 after one file and 2 with file 97.
    EXPECT_EQ(form->maxRows(), 99);
    for (QLineEdit *pEdit : {form->EditChampionship, form->EditVenue, form->EditDate}) {
        EXPECT_TRUE(pEdit->isEnabled());
        EXPECT_FALSE(pEdit->isReadOnly());
        EXPECT_TRUE(pEdit->text().isEmpty());
    }
    // With an empty folder the header must be typed, so focus starts there.
    EXPECT_EQ(QApplication::focusWidget(), form->EditChampionship);

    typeText(form->EditChampionship, "Club Cup");
    EXPECT_FALSE(form->BitBtnOk->isEnabled());
    typeText(form->EditVenue, "Hall 2");
    EXPECT_FALSE(form->BitBtnOk->isEnabled());
    typeText(form->EditDate, "3 June");
    // The only row is empty: nothing keeps "Ok" back any more.
    EXPECT_TRUE(form->BitBtnOk->isEnabled());

    // The complete row appends row 2, numbered "2". The ü is typed as a key event by typeText.
    fillRow(0, QString::fromUtf8("Kür Damen"), 'S', "Singles", 'G', "German");
    ASSERT_EQ(form->StringGrid1->rowCount(), 2);
    EXPECT_EQ(cell(1, 0), "2");
    EXPECT_TRUE(form->BitBtnOk->isEnabled());

    hooks.clear();
    QTest::mouseClick(form->BitBtnOk, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(hooks.messages().empty());
    const std::string path = dir.file("DATA001B.ROL");
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(dir.file("DATA002B.ROL")));
    auto comp = rol::test::loadCompetition(path);
    const KDA &kda = comp->data();
    EXPECT_EQ(rol::fieldStr(kda.szChampionship), "Club Cup");
    EXPECT_EQ(rol::fieldStr(kda.szVenue), "Hall 2");
    EXPECT_EQ(rol::fieldStr(kda.szDate), "3 June");
    // The stored name holds ü as the single byte 0xFC.
    EXPECT_EQ(rol::fieldStr(kda.szCompetition), "K\xFCr Damen");
    // Singles maps to CK_Single and German to CM_WOK99.
    EXPECT_EQ(kda.Wettbewerb, CK_Single);
    EXPECT_EQ(kda.CalcMethod, CM_WOK99);
    // The debug trace records the creation and the file name used.
    const std::string trace = hooks.debugText();
    EXPECT_NE(trace.find("TFormNewCompetition::BitBtnOkClick: create K\xFCr Damen Singles German\n"),
              std::string::npos);
    EXPECT_NE(trace.find("TFormNewCompetition::BitBtnOkClick: FileName " + path + "\n"), std::string::npos);
}

TEST_F(NewCompetitionTest, ExistingFilesGiveTheHeaderAndTheNextNumbers)
{
    // Four files exist, so new competitions are numbered from 5 and the header comes locked from
    // the files.
    makeFiles({1, 2, 3, 4});
    open();
    EXPECT_EQ(form->maxRows(), 95);
    EXPECT_EQ(form->EditChampionship->text(), "Spring Trophy");
    EXPECT_EQ(form->EditVenue->text(), "Arena");
    EXPECT_EQ(form->EditDate->text(), "1 May");
    for (QLineEdit *pEdit : {form->EditChampionship, form->EditVenue, form->EditDate}) {
        EXPECT_FALSE(pEdit->isEnabled());
        EXPECT_TRUE(pEdit->isReadOnly());
    }
    // Focus is on the grid or on an editor inside it.
    EXPECT_EQ(QApplication::focusWidget() == form->StringGrid1 ||
                  form->StringGrid1->isAncestorOf(QApplication::focusWidget()),
              true);
    // "Ok" waits for the first edit or click.
    EXPECT_FALSE(form->BitBtnOk->isEnabled());

    // International gives CM_CIPA and German gives CM_WOK99, as the loop below checks.
    fillRow(0, "Pairs Senior", 'P', "Pairs", 'I', "International");
    fillRow(1, "Dance Junior", 'D', "Dance", 'G', "German");
    ASSERT_EQ(form->StringGrid1->rowCount(), 3);
    ASSERT_TRUE(form->BitBtnOk->isEnabled());
    QTest::mouseClick(form->BitBtnOk, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);

    struct Expected {
        const char *file;
        const char *name;
        int kind;
        int method;
    };
    for (const Expected &e : {Expected{"DATA005B.ROL", "Pairs Senior", CK_Pairs, CM_CIPA},
                              Expected{"DATA006B.ROL", "Dance Junior", CK_Dance, CM_WOK99}}) {
        SCOPED_TRACE(e.file);
        ASSERT_TRUE(std::filesystem::exists(dir.file(e.file)));
        auto comp = rol::test::loadCompetition(dir.file(e.file));
        const KDA &kda = comp->data();
        EXPECT_EQ(rol::fieldStr(kda.szChampionship), "Spring Trophy");
        EXPECT_EQ(rol::fieldStr(kda.szVenue), "Arena");
        EXPECT_EQ(rol::fieldStr(kda.szDate), "1 May");
        EXPECT_EQ(rol::fieldStr(kda.szCompetition), e.name);
        EXPECT_EQ(kda.Wettbewerb, e.kind);
        EXPECT_EQ(kda.CalcMethod, e.method);
    }
    // Two rows were filled and the third stayed empty, so only two files are created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("DATA007B.ROL")));
}

// A competition that cannot be created is reported with the file and the
// reason; those created before it leave the list, so Ok again creates the rest.
TEST_F(NewCompetitionTest, AFailedCreationIsReportedAndOkCreatesTheRest)
{
    makeFiles({1, 2, 3, 4});
    // DATA006B.ROL cannot be locked: its lock file is a folder.
    const std::string blocked = dir.file(".DATA006B.ROL.lock");
    // The blocking folder takes the lock name of the second new file, so the first file is created
    // and the second fails.
    std::filesystem::create_directory(blocked);
    open();
    fillRow(0, "Pairs Senior", 'P', "Pairs", 'I', "International");
    fillRow(1, "Dance Junior", 'D', "Dance", 'G', "German");
    hooks.clear();
    QTest::mouseClick(form->BitBtnOk, Qt::LeftButton);
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(hooks.messages().size(), 1u);
    const rol::test::RecordedMessage box = hooks.messages()[0];
    EXPECT_EQ(box.caption, "Error");
    // The message names the competition, the lock path and the system's reason, separated by \r.
    EXPECT_NE(box.text.find("The competition Dance Junior could not be created:\r" + blocked +
                            ": is a directory; nothing was changed"),
              std::string::npos)
        << box.text;
    EXPECT_TRUE(std::filesystem::exists(dir.file("DATA005B.ROL")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("DATA006B.ROL")));
    // Pairs Senior left the grid once created, so Dance Junior moved up to row 0.
    EXPECT_EQ(cell(0, TFormNewCompetition::COL_COMPETITION), "Dance Junior");

    // With the lock folder gone, Ok creates the one row left.
    std::filesystem::remove(blocked);
    QTest::mouseClick(form->BitBtnOk, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    auto comp = rol::test::loadCompetition(dir.file("DATA006B.ROL"));
    EXPECT_EQ(rol::fieldStr(comp->data().szCompetition), "Dance Junior");
    EXPECT_EQ(rol::fieldStr(rol::test::loadCompetition(dir.file("DATA005B.ROL"))->data().szCompetition),
              "Pairs Senior");
    // The retry kept number 6 and created nothing beyond it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("DATA007B.ROL")));
}

// One case of the Ok rule: a label for SCOPED_TRACE, the texts of each row's Competition, Type and
// Rules cells, and whether Ok is expected enabled.
struct OkCase {
    const char *label;
    // Rows of competition, type, rules.
    std::vector<std::array<const char *, 3>> rows;
    bool bOk;
};

TEST_F(NewCompetitionTest, OkNeedsCompleteRowsAndACompleteOrEmptyLastRow)
{
    // For example, "no rules, then complete" is refused because an earlier row is half filled,
    // though the last row is complete.
    const OkCase cases[] = {
        {"one empty row", {{"", "", ""}}, true},
        {"one complete row", {{"A", "Pairs", "German"}}, true},
        {"one half-filled row", {{"A", "Pairs", ""}}, false},
        {"complete, then empty", {{"A", "Pairs", "German"}, {"", "", ""}}, true},
        {"complete, then complete", {{"A", "Pairs", "German"}, {"B", "Show", "German"}}, true},
        {"no rules, then complete", {{"A", "Pairs", ""}, {"B", "Show", "German"}}, false},
        {"no rules, then empty", {{"A", "Pairs", ""}, {"", "", ""}}, false},
        {"complete, then a name only", {{"A", "Pairs", "German"}, {"B", "", ""}}, false},
        {"complete, then no type", {{"A", "Pairs", "German"}, {"B", "", "German"}}, false},
    };
    // One existing file locks the header, so only the rows decide whether Ok is enabled.
    makeFiles({1});
    for (const OkCase &c : cases) {
        SCOPED_TRACE(c.label);
        open();
        QTableWidget *grid = form->StringGrid1;
        // The cells as the editors leave them. A complete last row brings the
        // next one; the last row gets its name last, so that it brings none.
        grid->setCurrentItem(nullptr);
        const int last = static_cast<int>(c.rows.size()) - 1;
        // Filling each earlier row completely appends the row after it, so the grid reaches last +
        // 1 rows before the case texts go in.
        for (int r = 0; r < last; ++r)
            for (int col = 1; col <= 3; ++col)
                grid->item(r, col)->setText("X");
        ASSERT_EQ(grid->rowCount(), last + 1);
        // Overwriting the earlier rows with the case texts, even empty ones, keeps the row count,
        // as the check after them confirms.
        for (int r = 0; r < last; ++r)
            for (int col = 1; col <= 3; ++col)
                grid->item(r, col)->setText(c.rows[r][col - 1]);
        for (int col : {2, 3, 1})
            grid->item(last, col)->setText(c.rows[last][col - 1]);
        ASSERT_EQ(grid->rowCount(), last + 1);
        // A click on the Index cell is an ordinary click: it only checks.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
        EXPECT_EQ(form->BitBtnOk->isEnabled(), c.bOk);
    }
}

TEST_F(NewCompetitionTest, ShowingAgainStartsFromTheFolderAsItIsNow)
{
    open();
    typeText(form->EditChampionship, "Club Cup");
    typeText(form->EditVenue, "Hall");
    typeText(form->EditDate, "June");
    fillRow(0, "Boys", 'S', "Singles", 'I', "International");
    // Ok creates DATA001B.ROL and closes the form; showing it again must read the folder anew.
    QTest::mouseClick(form->BitBtnOk, Qt::LeftButton);
    ASSERT_TRUE(std::filesystem::exists(dir.file("DATA001B.ROL")));

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // One file now exists, so maxRows drops to 98 and the header comes from that file, locked.
    EXPECT_EQ(form->maxRows(), 98);
    EXPECT_EQ(form->EditChampionship->text(), "Club Cup");
    EXPECT_FALSE(form->EditChampionship->isEnabled());
    // The grid is reset to a single empty row, and the form reports no changes.
    EXPECT_EQ(form->StringGrid1->rowCount(), 1);
    EXPECT_TRUE(cell(0, TFormNewCompetition::COL_COMPETITION).isEmpty());
    EXPECT_FALSE(form->isModified());
    EXPECT_FALSE(form->BitBtnOk->isEnabled());
}

TEST_F(NewCompetitionTest, EnterInTheHeaderFieldsMovesDownWithoutClosing)
{
    open();
    typeText(form->EditChampionship, "Cup");
    // Enter in a header field moves focus to the next field instead of pressing Ok.
    QTest::keyClick(form->EditChampionship, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->EditVenue);
    typeText(form->EditVenue, "Rink");
    QTest::keyClick(form->EditVenue, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->EditDate);
    typeText(form->EditDate, "July");
    QTest::keyClick(form->EditDate, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    // The dialog stayed open, though Ok became available once the three texts were present.
    EXPECT_TRUE(form->BitBtnOk->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(dir.file("DATA001B.ROL")));
}

TEST_F(NewCompetitionTest, RowsStopAtTheMaximum)
{
    // The highest number, 97, leaves room for one more file: maxRows is 2, the header row and one
    // data row.
    makeFiles({97});
    open();
    EXPECT_EQ(form->maxRows(), 2);
    fillRow(0, "Last one", 'S', "Singles", 'I', "International");
    // Header and one data row reach the maximum: no row is appended.
    EXPECT_EQ(form->StringGrid1->rowCount(), 1);
    QTest::mouseClick(form->BitBtnOk, Qt::LeftButton);
    // The one row becomes DATA098B.ROL, the number after 97.
    EXPECT_TRUE(std::filesystem::exists(dir.file("DATA098B.ROL")));
    EXPECT_EQ(rol::test::loadCompetition(dir.file("DATA098B.ROL"))->data().Wettbewerb, CK_Single);
}

TEST_F(NewCompetitionTest, ClickOnTheFirstNameAfterACompleteLastRowAppendsARow)
{
    makeFiles({1});
    open();
    QTableWidget *grid = form->StringGrid1;
    // Type and rules first, the name last: no row follows yet.
    choose(0, TFormNewCompetition::COL_TYPE, 'Q', "Quartets");
    choose(0, TFormNewCompetition::COL_RULES, 'G', "German");
    typeName(0, "Quartet Cup");
    // Moving to Type first makes the click below a change of cell onto the name.
    grid->setCurrentCell(0, TFormNewCompetition::COL_TYPE);
    EXPECT_EQ(grid->rowCount(), 1);
    // Clicking the name of a complete last row appends a row and sends the current cell to its
    // name.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(0, TFormNewCompetition::COL_COMPETITION)).center());
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cell(1, 0), "2");
    EXPECT_TRUE(QTest::qWaitFor([grid] { return grid->currentRow() == 1; }));

    EXPECT_EQ(grid->currentColumn(), TFormNewCompetition::COL_COMPETITION);
    // The new row's name is typed where the focus went.
    typeName(1, "Second");
    EXPECT_EQ(cell(0, TFormNewCompetition::COL_COMPETITION), "Quartet Cup");
}

TEST_F(NewCompetitionTest, EnterAtTheEndOfACompleteLastRowStartsANewOne)
{
    makeFiles({1});
    open();
    QTableWidget *grid = form->StringGrid1;
    choose(0, TFormNewCompetition::COL_TYPE, 'S', "Singles");
    choose(0, TFormNewCompetition::COL_RULES, 'I', "International");
    typeName(0, "Men");
    // Enter after the name went on to "Type"; two more reach the new row.
    QTest::keyClick(grid, Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), TFormNewCompetition::COL_RULES);
    QTest::keyClick(grid, Qt::Key_Escape);
    // Return on Rules of the complete last row appends row 2 and moves to its name.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), TFormNewCompetition::COL_COMPETITION);
}

TEST_F(NewCompetitionTest, CancellingAfterAnEditAsksBeforeDiscarding)
{
    makeFiles({1});
    open();
    // Typing a name is an edit, so cancelling now has to ask.
    typeName(0, "Unsaved");
    hooks.clear();
    // The recorder answers the next question with No, so the form stays open.
    hooks.queueAnswer(MsgAnswer::No);
    QTest::mouseClick(form->BitBtnCancel, Qt::LeftButton);
    auto messages = hooks.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Data has been changed and not yet saved!\rDiscard all changes you have been made so far?");
    EXPECT_EQ(messages[0].caption, "Warning");
    // The default answer is No, so a stray Enter keeps the data.
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNoDefaultNo) << "No is the default answer";
    EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(form->isVisible());

    // Escape takes the same way; Yes closes without creating anything.
    hooks.clear();
    hooks.queueAnswer(MsgAnswer::Yes);
    // Escape asks the same question. With Yes, the form closes as rejected and creates nothing.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(hooks.messages().size(), 1u);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FALSE(std::filesystem::exists(dir.file("DATA002B.ROL")));
}

TEST_F(NewCompetitionTest, CancellingWithoutAnEditClosesAtOnce)
{
    open();
    // Nothing was edited, so Cancel closes at once without a question.
    QTest::mouseClick(form->BitBtnCancel, Qt::LeftButton);
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(NewCompetitionTest, ANameTheDataFileCannotKeepIsRefused)
{
    makeFiles({1});
    open();
    // Some letters of this name cannot be kept by the data file. Ok is refused with an error, the
    // form stays open and no file is written.
    fillRow(0, QString::fromUtf8("Łódź Open"), 'S', "Singles", 'G', "German");
    hooks.clear();
    QTest::mouseClick(form->BitBtnOk, Qt::LeftButton);
    const auto messages = hooks.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_NE(messages[0].text.find("cannot be stored in the data file"), std::string::npos);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(std::filesystem::exists(dir.file("DATA002B.ROL")));
}

// text is the string converted, bKnown is whether it must be recognised, and code is the value
// expected when it is.
struct ConversionCase {
    const char *text;
    bool bKnown;
    int code;
};

TEST(NewCompetitionTexts, KindsAndRuleSetsToCodes)
{
    HookRecorder hooks;
    // Matching is exact: a different case, the singular "Single" and "Solo Dance" with a space are
    // all unknown.
    const ConversionCase kinds[] = {{"Singles", true, CK_Single},
                                    {"Pairs", true, CK_Pairs},
                                    {"Dance", true, CK_Dance},
                                    {"Quartets", true, CK_Quartets},
                                    {"Precision", true, CK_Precision},
                                    {"Show", true, CK_Show},
                                    {"Solodance", true, CK_SoloDance},
                                    {"Single", false, 0},
                                    {"singles", false, 0},
                                    {"Solo Dance", false, 0}};
    for (const ConversionCase &c : kinds) {
        SCOPED_TRACE(c.text);
        hooks.clear();
        // code starts at -1, so an unknown text is seen to leave it untouched.
        int code = -1;
        EXPECT_EQ(StringToCompKind(c.text, &code), c.bKnown);
        EXPECT_EQ(code, c.bKnown ? c.code : -1);
        // An unknown text also logs one debug line; a known one logs nothing.
        EXPECT_EQ(hooks.debugText(), c.bKnown ? "" : "StringToCompKind: unknown string\n");
    }
    // International gives 6 and German gives 8; a lower-case name and the empty string are
    // unknown.
    const ConversionCase methods[] = {
        {"International", true, 6}, {"German", true, 8}, {"german", false, 0}, {"", false, 0}};
    for (const ConversionCase &c : methods) {
        SCOPED_TRACE(c.text);
        hooks.clear();
        int code = -1;
        EXPECT_EQ(StringToCalcMethod(c.text, &code), c.bKnown);
        EXPECT_EQ(code, c.bKnown ? c.code : -1);
        EXPECT_EQ(hooks.debugText(), c.bKnown ? "" : "StringToCalcMethod: unknown calculation method\n");
    }
}

// ---- competition details ---------------------------------------------------------------

class CompetitionDetailsTest : public ::testing::Test
{
protected:
    // Creates the file with fixed header texts and the given kind and rules, then returns the
    // competition loaded from it.
    std::unique_ptr<_Competition> make(int iKind = CK_Dance, int iMethod = CM_CIPA)
    {
        path = dir.file("DATA001B.ROL");
        std::filesystem::remove(path); // creating never replaces a file
        EXPECT_TRUE(_Competition::createFile(path.c_str(), "Open Cup", "Hall", "May", "Ladies", iKind, iMethod));
        return rol::test::loadCompetition(path);
    }
    void show(TFormCompetition &form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void typeInto(QLineEdit *pEdit, const QString &text)
    {
        // selectAll makes the typed text replace the field's content.
        pEdit->setFocus();
        pEdit->selectAll();
        typeText(pEdit, text);
    }

    TempDir dir;
    std::string path;
    HookRecorder hooks;
};

TEST_F(CompetitionDetailsTest, FillingFromTheCompetition)
{
    auto comp = make(CK_SoloDance, CM_WOK99);
    TFormCompetition form;
    // The tree handler fills the form through doBefore.
    TTVHFormCompetition handler(&form);
    handler.doBefore(comp.get());
    show(form);
    EXPECT_EQ(form.EdChamp->text(), "Open Cup");
    EXPECT_EQ(form.EdVenue->text(), "Hall");
    EXPECT_EQ(form.EdDate->text(), "May");
    EXPECT_EQ(form.EdComp->text(), "Ladies");
    // Each field's length is limited to the size of its field in the data file.
    EXPECT_EQ(form.EdChamp->maxLength(), SZ_CHAMPIONSHIP);
    EXPECT_EQ(form.EdVenue->maxLength(), SZ_TEXT);
    EXPECT_EQ(form.EdDate->maxLength(), SZ_TEXT);
    EXPECT_EQ(form.EdComp->maxLength(), SZ_TEXT);
    EXPECT_EQ(form.RGCompType->title(), "Competition Type");
    EXPECT_EQ(form.RGRules->title(), "Rules");
    QStringList kinds;
    for (QRadioButton *pButton : form.RBCompType)
        kinds << pButton->text();
    // The buttons are indexed by kind code, so RBCompType[CK_SoloDance] is the Solo Dance button.
    EXPECT_EQ(kinds, QStringList({"Single", "Pairs", "Dance", "Quartets", "Precision", "Show", "Solo Dance"}));
    EXPECT_EQ(form.RBRules[0]->text(), "International");
    EXPECT_EQ(form.RBRules[1]->text(), "German");
    EXPECT_TRUE(form.RBCompType[CK_SoloDance]->isChecked());
    // CM_WOK99 checks the second button, German.
    EXPECT_TRUE(form.RBRules[1]->isChecked());
    // Nothing is edited yet, so Save starts disabled.
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form.EdChamp);
    EXPECT_TRUE(handler.canSelect(comp.get()));
    EXPECT_FALSE(handler.canPrint());
    EXPECT_FALSE(handler.canCopy());
}

TEST_F(CompetitionDetailsTest, TabGoesDownTheForm)
{
    TFormCompetition form;
    const QStringList expected = {"EdChamp", "EdVenue", "EdDate", "EdComp", "RBCompType0", "RBRules0", "BitBtnSave"};
    QStringList chain;
    QWidget *pWidget = form.EdChamp;
    // Walks the whole focus chain once from EdChamp, keeping the widgets that accept Tab focus.
    do {
        if (pWidget->focusPolicy() & Qt::TabFocus)
            chain << pWidget->objectName();
        pWidget = pWidget->nextInFocusChain();
    } while (pWidget != form.EdChamp);
    // The other radio items are reached with the arrow keys, not with Tab.
    chain.removeIf([](const QString &name) {
        return (name.startsWith("RBCompType") && name != "RBCompType0") || name == "RBRules1";
    });
    EXPECT_EQ(chain, expected);
}

TEST_F(CompetitionDetailsTest, RuleSetsOutsideTheTwoSelectNothing)
{
    // Only CM_CIPA and CM_WOK99 have a button. These other methods leave both unchecked, while the
    // kind is still shown.
    for (int method : {CM_WOK_OLD, CM_CIPA_OLD_VARIANT, CM_WOK}) {
        SCOPED_TRACE(method);
        auto comp = make(CK_Pairs, method);
        TFormCompetition form;
        form.setCompetition(comp.get());
        EXPECT_FALSE(form.RBRules[0]->isChecked());
        EXPECT_FALSE(form.RBRules[1]->isChecked());
        EXPECT_TRUE(form.RBCompType[CK_Pairs]->isChecked());
    }
}

TEST_F(CompetitionDetailsTest, ChangingOnlyTheRuleSetGuardsThePageAndSaves)
{
    auto comp = make(CK_Dance, CM_CIPA);
    TFormCompetition form;
    form.setCompetition(comp.get());
    show(form);
    // queryAllowChange is true while the page holds no unsaved edit.
    EXPECT_TRUE(comp->queryAllowChange());
    QTest::mouseClick(form.RBRules[1], Qt::LeftButton);
    EXPECT_TRUE(form.BitBtnSave->isEnabled());
    // The unsaved rule change blocks leaving, while the file still holds the old method.
    EXPECT_FALSE(comp->queryAllowChange());
    EXPECT_EQ(rol::test::loadCompetition(path)->data().CalcMethod, CM_CIPA);

    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    // Saving clears the guard and writes the new method; the kind and name stay as they were.
    EXPECT_TRUE(comp->queryAllowChange());
    auto stored = rol::test::loadCompetition(path);
    const KDA &kda = stored->data();
    EXPECT_EQ(kda.CalcMethod, CM_WOK99);
    EXPECT_EQ(kda.Wettbewerb, CK_Dance);
    EXPECT_EQ(rol::fieldStr(kda.szCompetition), "Ladies");
}

TEST_F(CompetitionDetailsTest, TextsAndKindAreSaved)
{
    auto comp = make();
    TFormCompetition form;
    form.setCompetition(comp.get());
    show(form);
    typeInto(form.EdVenue, "Stadium");
    // Typing alone marks the page as holding edits.
    EXPECT_TRUE(form.BitBtnSave->isEnabled());
    EXPECT_FALSE(comp->queryAllowChange());
    QTest::keyClick(form.EdVenue, Qt::Key_Tab);
    // editingFinished is emitted by hand, so the venue is taken into the model.
    emit form.EdVenue->editingFinished();
    QTest::mouseClick(form.RBCompType[CK_Precision], Qt::LeftButton);
    // The competition name is still being typed when Save is clicked.
    typeInto(form.EdComp, QString::fromUtf8("Formation Süd"));
    // Save takes the name still in the field, though no editingFinished was emitted for it.
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    EXPECT_TRUE(comp->queryAllowChange());

    auto stored = rol::test::loadCompetition(path);
    const KDA &kda = stored->data();
    EXPECT_EQ(rol::fieldStr(kda.szVenue), "Stadium");
    // The literal is split after \xFC because d is a hex digit and would otherwise continue the
    // escape.
    EXPECT_EQ(rol::fieldStr(kda.szCompetition), "Formation S\xFC"
                                                "d");
    EXPECT_EQ(rol::fieldStr(kda.szChampionship), "Open Cup");
    EXPECT_EQ(kda.Wettbewerb, CK_Precision);
    // The rules were not touched, so CM_CIPA stays.
    EXPECT_EQ(kda.CalcMethod, CM_CIPA);
}

TEST_F(CompetitionDetailsTest, ShowingTheNodeAgainDropsUnsavedEdits)
{
    auto comp = make();
    TFormCompetition form;
    TTVHFormCompetition handler(&form);
    handler.doBefore(comp.get());
    typeInto(form.EdChamp, "Changed");
    emit form.EdChamp->editingFinished();
    EXPECT_TRUE(form.BitBtnSave->isEnabled());
    // Showing the node again reloads the fields from the competition and clears the model's
    // changed flag.
    handler.doBefore(comp.get());
    EXPECT_EQ(form.EdChamp->text(), "Open Cup");
    EXPECT_FALSE(form.BitBtnSave->isEnabled());
    EXPECT_FALSE(form.model().getChanged());
}

TEST_F(CompetitionDetailsTest, ATextTheDataFileCannotKeepIsRefused)
{
    auto comp = make();
    TFormCompetition form;
    form.setCompetition(comp.get());
    show(form);
    // The euro sign cannot be stored. Save reports an error, stays enabled, keeps the guard and
    // leaves the stored date as "May".
    typeInto(form.EdDate, QString::fromUtf8("1 € day"));
    hooks.clear();
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    const auto messages = hooks.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_NE(messages[0].text.find("cannot be stored in the data file"), std::string::npos);
    EXPECT_TRUE(form.BitBtnSave->isEnabled());
    EXPECT_FALSE(comp->queryAllowChange());
    EXPECT_EQ(rol::fieldStr(rol::test::loadCompetition(path)->data().szDate), "May");
}

} // namespace
