// The championship folder, competition and competitor choices, driven through
// their real widgets: what the grids show, what the keyboard and the mouse
// choose, and what is handed on.
#include "CRinkscore/forms/TFormChampFldrNewNew.h"
#include "CRinkscore/forms/TFormSelCompetition.h"
#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/forms/rolselection.h"
#include "formsfixture.h"
#include "model/competition/rolchampionship.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using rol::test::FixtureSkater;
using rol::test::HookRecorder;
using rol::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs the dialog modally; the actions run once its loop has started. A
// dialog that the actions left open is closed as cancelled, so that a failing
// test ends instead of waiting.
int runModal(QDialog &dialog, std::function<void()> actions)
{
    // A zero-delay single shot fires only once exec() below has entered the dialog's event loop,
    // so the actions meet a shown, modal dialog. Giving the dialog as the context object means Qt
    // drops the timer if the dialog is destroyed before it fires.
    QTimer::singleShot(0, &dialog, [&dialog, actions] {
        actions();
        // Without this reject, a case whose actions did not close the dialog would leave exec()
        // waiting for a user who never comes.
        if (dialog.isVisible())
            dialog.reject();
    });
    // exec() returns QDialog::Accepted or QDialog::Rejected, whichever closed the loop, and
    // callers compare against those codes.
    return dialog.exec();
}

// Scrolling first brings the cell into the viewport. visualItemRect gives viewport coordinates,
// which is why the click is sent to the viewport and not to the grid itself.
void clickCell(QTableWidget *grid, int row, int col)
{
    grid->scrollToItem(grid->item(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, col)).center());
}

void doubleClickCell(QTableWidget *grid, int row, int col)
{
    // What the window system sends: press, release, double click, release.
    grid->scrollToItem(grid->item(row, col));
    // One point serves all three events, so press, double click and release all land on the same
    // cell.
    const QPoint at = grid->visualItemRect(grid->item(row, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
}

// Collects the header caption of each column in order, so comparing with a list checks both the
// titles and the column count at once.
QStringList headerTitles(const QTableWidget *grid)
{
    QStringList titles;
    for (int col = 0; col < grid->columnCount(); ++col)
        titles << grid->horizontalHeaderItem(col)->text();
    return titles;
}

// Collects the texts of one row across all columns, so a whole row can be compared with a single
// list.
QStringList rowTexts(const QTableWidget *grid, int row)
{
    QStringList texts;
    for (int col = 0; col < grid->columnCount(); ++col)
        texts << grid->item(row, col)->text();
    return texts;
}

// Builds count competitors whose fields carry their position, for example Skater3, Partner3 and N3
// for i = 3. The keyboard cases rely on this: typing 7 must give the seventh competitor. A count
// of 0 gives an empty list.
std::vector<FixtureSkater> numberedSkaters(int count)
{
    std::vector<FixtureSkater> skaters;
    for (int i = 1; i <= count; ++i)
        skaters.push_back({"Skater" + std::to_string(i), "Partner" + std::to_string(i), "N" + std::to_string(i)});
    return skaters;
}

// ---- competitor choice -------------------------------------------------------------------

class SelectCompetitorTest : public ::testing::Test
{
protected:
    // A per-test temporary folder that holds the competition file each test writes.
    TempDir dir;
    // Captures the debug lines, messages and beeps the forms emit, so tests can compare them as
    // text.
    HookRecorder hooks;
};

TEST_F(SelectCompetitorTest, ShowsNumberNameAndNationOfEveryCompetitor)
{
    // The first name holds the single byte 0xFC. Row 0 must show it as ü, so the grid decodes
    // stored names as a single-byte Latin text and not as UTF-8.
    auto comp = rol::test::makeCompetition(dir.file("DATA001B.ROL"), CK_Single,
                                           {{"J\xFCrgen", "X", "GER"}, {"Ann", "Y", "ITA"}, {"Bea", "Z", "FRA"}});
    TFormSelectCompetitor form;
    EXPECT_EQ(form.windowTitle(), "Select Competitor");
    EXPECT_EQ(form.findChild<QLabel *>("Label1")->text(), "Please select a competitor");
    auto *grid = form.findChild<QTableWidget *>("StringGrid1");
    // Checks that the public member is the very child named StringGrid1, so the later tests may
    // use form.StringGrid1 directly.
    ASSERT_EQ(grid, form.StringGrid1);
    EXPECT_EQ(headerTitles(grid), (QStringList{"No.", "Name", "Nation"}));
    EXPECT_EQ(grid->columnWidth(0), 30);
    EXPECT_EQ(grid->columnWidth(1), 320);
    EXPECT_EQ(grid->columnWidth(2), 80);

    // The competition is given before show(), and the rows are checked only after the form is
    // shown.
    form.setCompetition(comp.get());
    form.show();
    ASSERT_TRUE(grid->isEnabled());
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(rowTexts(grid, 0), (QStringList{"1", QString::fromUtf8("J\u00fcrgen"), "GER"}));
    EXPECT_EQ(rowTexts(grid, 1), (QStringList{"2", "Ann", "ITA"}));
    EXPECT_EQ(rowTexts(grid, 2), (QStringList{"3", "Bea", "FRA"}));
    // Every other row, starting with the first, in red on yellow.
    for (int row = 0; row < 3; ++row) {
        // For rows 0, 1 and 2 this gives true, false, true: the highlight falls on even row
        // numbers.
        const bool bHighlighted = row != 1;
        EXPECT_EQ(rol::IsHighlightedGridRow(row), bHighlighted);
        // Only the Name column is checked for colours. The message prints the row on failure.
        EXPECT_EQ(grid->item(row, 1)->foreground().color() == rol::HighlightedRowText(), bHighlighted) << row;
        if (bHighlighted) {
            // Only the hue is compared, so any shade of red passes as long as it is red.
            EXPECT_EQ(rol::HighlightedRowText().hue(), QColor(Qt::red).hue()) << "a red font";
        }
        EXPECT_EQ(grid->item(row, 1)->background().color() == QColor(Qt::yellow), bHighlighted) << row;
        // Cells are read-only, so a double click chooses the row instead of opening an editor.
        EXPECT_FALSE(grid->item(row, 1)->flags().testFlag(Qt::ItemIsEditable));
    }
    // Closes the dialog that show() opened, so it does not outlive the test.
    form.reject();
}

TEST_F(SelectCompetitorTest, RowsAreDrawnInTheirColoursAndTheSelectionOverTheYellow)
{
    auto comp = rol::test::makeCompetition(dir.file("DATA001B.ROL"), CK_Single, numberedSkaters(4));
    TFormSelectCompetitor form;
    form.setCompetition(comp.get());
    form.show();
    form.StringGrid1->setCurrentCell(2, 0); // the third row: highlighted, now selected
    // Grabbing renders the viewport into an image, so what is checked is the pixels actually
    // painted, not the items' brush data.
    const QImage image = form.StringGrid1->viewport()->grab().toImage();
    const QPalette pal = form.StringGrid1->palette();
    auto background = [&](int row) {
        // A point inside the cell's right end, clear of the text.
        const QRect rect = form.StringGrid1->visualItemRect(form.StringGrid1->item(row, 1));
        // Three pixels in from the right edge keeps the sample off the cell border and grid line.
        return image.pixelColor(rect.right() - 3, rect.center().y());
    };
    EXPECT_EQ(background(0), QColor(Qt::yellow));
    // Odd rows have no yellow, so they show the palette's Base colour.
    EXPECT_EQ(background(1), pal.color(QPalette::Base));
    EXPECT_EQ(background(2), rol::SelectedRowBackground(pal));
    EXPECT_EQ(background(3), pal.color(QPalette::Base));
    form.reject();
}

TEST_F(SelectCompetitorTest, TeamKindsShowBothSkatersAndTheFirstNation)
{
    // Single and solo dance show only the first skater. Every team kind shows "first / second".
    // The nation column is the same in each case.
    const std::pair<int, const char *> kinds[] = {
        {CK_Single, "Ann"},         {CK_SoloDance, "Ann"},       {CK_Pairs, "Ann / Bob"}, {CK_Dance, "Ann / Bob"},
        {CK_Quartets, "Ann / Bob"}, {CK_Precision, "Ann / Bob"}, {CK_Show, "Ann / Bob"}};
    for (const auto &[kind, name] : kinds) {
        // Failure messages carry the kind's value, so a failing pass names its kind.
        SCOPED_TRACE(kind);
        // Each pass writes its competition under the same file name in the fixture folder.
        auto comp = rol::test::makeCompetition(dir.file("DATA001B.ROL"), kind, {{"Ann", "Bob", "SUI"}});
        TFormSelectCompetitor form;
        form.setCompetition(comp.get());
        form.show();
        ASSERT_EQ(form.StringGrid1->rowCount(), 1);
        EXPECT_EQ(rowTexts(form.StringGrid1, 0), (QStringList{"1", name, "SUI"}));
        form.reject();
    }
}

struct KeyCase {
    const char *label;
    std::function<void(QTableWidget *)> keys;
    int expected; // the number read after the dialog; 0 when nothing was chosen
};

TEST_F(SelectCompetitorTest, KeyboardChoosesTheCompetitor)
{
    // Twelve competitors leave room for a two-digit typed number and make Ctrl+End land on a row
    // other than the first.
    auto comp = rol::test::makeCompetition(dir.file("DATA001B.ROL"), CK_Single, numberedSkaters(12));
    const KeyCase cases[] = {
        {"Enter at once takes the first", [](QTableWidget *g) { QTest::keyClick(g, Qt::Key_Return); }, 1},
        {"keypad Enter", [](QTableWidget *g) { QTest::keyClick(g, Qt::Key_Enter); }, 1},
        {"two down",
         [](QTableWidget *g) {
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Return);
         },
         3},
        {"down, down, up",
         [](QTableWidget *g) {
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Up);
             QTest::keyClick(g, Qt::Key_Return);
         },
         2},
        {"Ctrl+End goes to the last",
         [](QTableWidget *g) {
             QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(g, Qt::Key_Return);
         },
         12},
        {"typing 7",
         [](QTableWidget *g) {
             // Typing a digit moves to the competitor with that number, as Enter then yields 7.
             QTest::keyClicks(g, "7");
             QTest::keyClick(g, Qt::Key_Return);
         },
         7},
        {"typing 12",
         [](QTableWidget *g) {
             // The digits add up to one number: "12" ends on competitor 12, not on 1 and then 2.
             QTest::keyClicks(g, "12");
             QTest::keyClick(g, Qt::Key_Return);
         },
         12},
        {"typing 5 after clicking a name",
         [](QTableWidget *g) {
             // Row index 9 is competitor 10. The typed 5 still wins over the clicked row.
             clickCell(g, 9, 1);
             QTest::keyClicks(g, "5");
             QTest::keyClick(g, Qt::Key_Return);
         },
         5},
        {"Escape cancels",
         [](QTableWidget *g) {
             // Moving before Escape makes no difference: Escape yields 0 and logs nothing.
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Escape);
         },
         0},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.label);
        TFormSelectCompetitor form;
        // Cleared per case so that each debug text belongs to this dialog only.
        hooks.clear();
        // chooseCompetitor runs the modal loop itself, so the timer is set before the call, just
        // as runModal does it.
        QTimer::singleShot(0, &form, [&form, &c] {
            c.keys(form.StringGrid1);
            if (form.isVisible())
                form.reject();
        });
        // chooseCompetitor returns the chosen number, or 0 when the dialog was cancelled.
        EXPECT_EQ(form.chooseCompetitor(comp.get()), c.expected);
        // The debug line is written only when OK took a competitor, and it names the number handed
        // back.
        if (c.expected > 0)
            EXPECT_EQ(hooks.debugText(),
                      "TFormSelectCompetitor::BitBtnOkClick: selected skater " + std::to_string(c.expected) + "\n");
        else
            EXPECT_EQ(hooks.debugText(), "");
    }
}

TEST_F(SelectCompetitorTest, MouseChoosesWithOkOrADoubleClick)
{
    auto comp = rol::test::makeCompetition(dir.file("DATA001B.ROL"), CK_Pairs, numberedSkaters(5));
    {
        TFormSelectCompetitor form;
        form.setCompetition(comp.get());
        const int result = runModal(form, [&form] {
            // A click in the Nation column of row index 3 still chooses that row, so getSelected
            // gives 4.
            clickCell(form.StringGrid1, 3, 2);
            QTest::mouseClick(form.BitBtnOk, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(form.getSelected(), 4);
    }
    {
        TFormSelectCompetitor form;
        form.setCompetition(comp.get());
        // The double click alone accepts the dialog. No OK press follows it.
        const int result = runModal(form, [&form] { doubleClickCell(form.StringGrid1, 1, 1); });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(form.getSelected(), 2);
    }
    {
        TFormSelectCompetitor form;
        form.setCompetition(comp.get());
        const int result = runModal(form, [&form] {
            // A row is clicked before Cancel, to show that Cancel drops it: the result is Rejected
            // and the number is 0.
            clickCell(form.StringGrid1, 2, 0);
            QTest::mouseClick(form.BitBtnCancel, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(form.getSelected(), 0);
    }
}

TEST_F(SelectCompetitorTest, TheNumberIsReadOnceAndANewCompetitionClearsIt)
{
    auto comp = rol::test::makeCompetition(dir.file("DATA001B.ROL"), CK_Single, numberedSkaters(5));
    TFormSelectCompetitor form;
    form.setCompetition(comp.get());
    form.show();
    form.StringGrid1->setCurrentCell(2, 0);
    // Calling the slot directly accepts without running exec(), and result() is still set to
    // Accepted.
    form.BitBtnOkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.getSelected(), 3);
    // getSelected hands the number over once and then forgets it.
    EXPECT_EQ(form.getSelected(), 0) << "reading clears the number";

    // Reading also forgot the competition: shown again, there is nothing to choose.
    form.show();
    EXPECT_FALSE(form.StringGrid1->isEnabled());
    // The empty state keeps one blank row rather than none.
    EXPECT_EQ(form.StringGrid1->rowCount(), 1);
    form.reject();

    // A fresh competition is given, competitor 5 is taken, and then the competition is given again
    // before the number is read.
    form.setCompetition(comp.get());
    form.show();
    form.StringGrid1->setCurrentCell(4, 0);
    form.BitBtnOkClick();
    form.setCompetition(comp.get());
    EXPECT_EQ(form.getSelected(), 0) << "giving a competition clears the choice";
}

TEST_F(SelectCompetitorTest, NothingToChooseShowsAnEmptyDisabledGridAndYieldsZero)
{
    auto empty = rol::test::makeCompetition(dir.file("DATA001B.ROL"), CK_Single, {});
    // The cast gives the braced list a single pointer type. A bare nullptr alone would not deduce
    // to _Competition *.
    for (_Competition *pComp : {empty.get(), static_cast<_Competition *>(nullptr)}) {
        SCOPED_TRACE(pComp ? "no competitors" : "no competition");
        TFormSelectCompetitor form;
        hooks.clear();
        // The dialog runs before any competition is given to it, so both passes meet the empty,
        // disabled grid.
        const int result = runModal(form, [&form] {
            EXPECT_FALSE(form.StringGrid1->isEnabled());
            ASSERT_EQ(form.StringGrid1->rowCount(), 1);
            EXPECT_EQ(rowTexts(form.StringGrid1, 0), (QStringList{"", "", ""}));
            QTest::mouseClick(form.BitBtnOk, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        // Giving the empty competition or a null pointer afterwards still leaves the choice at 0.
        form.setCompetition(pComp);
        EXPECT_EQ(form.getSelected(), 0);
        EXPECT_EQ(hooks.debugText(), "TFormSelectCompetitor::BitBtnOkClick: selected skater 0\n");
    }
}

// ---- competition choice -------------------------------------------------------------------

class SelCompetitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rol::test::makeCompetition(dir.file("DATA001B.ROL"), CK_Single, {}, "Ladies", "Open Cup", "Hall", "May");
        rol::test::makeCompetition(dir.file("DATA002B.ROL"), CK_Pairs, {}, "Pairs", "Other Cup", "Rink", "June");
        rol::test::makeCompetition(dir.file("DATA005B.ROL"), CK_Dance, {}, "D\xE4nce", "Third", "Arena", "July");
        // Points the championship at the temporary folder that holds the three files.
        ASSERT_TRUE(champ.setChampHome(folder().c_str()));
        // A marker value: if it is still there after the dialog, nothing was handed on.
        ASSERT_TRUE(champ.setCompToSwitchOrLoad("untouched"));
        // Dropped so that hooks raised while setting up do not reach the tests.
        hooks.clear();
    }
    std::string folder() const { return dir.path().string(); }
    std::string chosen() const
    {
        // The buffer starts zeroed, so it reads as an empty string even if nothing is written into
        // it.
        char sz[CHAMP_PATH_BUFFER] = {};
        champ.getCompToSwitchOrLoad(sz, sizeof sz);
        return sz;
    }
    TempDir dir;
    _Championship champ;
    HookRecorder hooks;
};

TEST_F(SelCompetitionTest, ListsTheFolderAndTheFirstFilesHeader)
{
    TFormSelCompetition form(champ);
    EXPECT_EQ(form.windowTitle(), "Select Competition");
    auto *grid = form.findChild<QTableWidget *>("StringGrid1");
    ASSERT_EQ(grid, form.StringGrid1);
    EXPECT_EQ(headerTitles(grid), (QStringList{"Index", "Competition", "Filename"}));
    EXPECT_EQ(grid->columnWidth(0), 50);
    EXPECT_EQ(grid->columnWidth(1), 400);
    // The Filename column has no fixed width; it takes whatever room is left.
    EXPECT_TRUE(grid->horizontalHeader()->stretchLastSection()) << "the file names fill the grid";

    form.show();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(rowTexts(grid, 0), (QStringList{"1", "Ladies", "DATA001B.ROL"}));
    EXPECT_EQ(rowTexts(grid, 1), (QStringList{"2", "Pairs", "DATA002B.ROL"}));
    EXPECT_EQ(rowTexts(grid, 2), (QStringList{"3", QString::fromUtf8("D\u00e4nce"), "DATA005B.ROL"}));
    // Same pattern as the competitor grid: the first row is yellow and the second has no brush at
    // all.
    EXPECT_EQ(grid->item(0, 1)->background().color(), QColor(Qt::yellow));
    EXPECT_EQ(grid->item(1, 1)->background().style(), Qt::NoBrush);
    // The header fields only show data; they cannot be typed into.
    for (const char *name : {"EditChampionship", "EditVenue", "EditDate"})
        EXPECT_TRUE(form.findChild<QLineEdit *>(name)->isReadOnly()) << name;
    EXPECT_EQ(form.EditChampionship->text(), "Open Cup");
    EXPECT_EQ(form.EditVenue->text(), "Hall");
    EXPECT_EQ(form.EditDate->text(), "May");
    form.reject();
}

TEST_F(SelCompetitionTest, OkStaysDisabledUntilARowIsClickedAndHandsOnTheFile)
{
    // The folder with and without a trailing separator gives the same file name.
    for (const std::string &home : {folder(), folder() + "/"}) {
        SCOPED_TRACE(home);
        ASSERT_TRUE(champ.setChampHome(home.c_str()));
        TFormSelCompetition form(champ);
        hooks.clear();
        const int result = runModal(form, [&form] {
            EXPECT_FALSE(form.BitBtnOk->isEnabled());
            QTest::mouseClick(form.BitBtnOk, Qt::LeftButton); // a disabled button does nothing
            EXPECT_TRUE(form.isVisible());
            clickCell(form.StringGrid1, 1, 1);
            EXPECT_TRUE(form.BitBtnOk->isEnabled());
            QTest::mouseClick(form.BitBtnOk, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        const std::string expected = folder() + "/DATA002B.ROL";
        EXPECT_EQ(chosen(), expected);
        // The debug line names the full path that was handed on.
        EXPECT_EQ(hooks.debugText(), "TFormSelCompetition::BitBtnOkClick: Select file " + expected + "\n");
    }
}

TEST_F(SelCompetitionTest, KeyboardAndDoubleClickChoose)
{
    const KeyCase cases[] = {
        {"Enter at once takes the first", [](QTableWidget *g) { QTest::keyClick(g, Qt::Key_Return); }, 1},
        {"down twice",
         [](QTableWidget *g) {
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Enter);
         },
         3},
        {"down and up",
         [](QTableWidget *g) {
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Up);
             QTest::keyClick(g, Qt::Key_Return);
         },
         2},
        {"double click", [](QTableWidget *g) { doubleClickCell(g, 2, 0); }, 3},
        {"Escape cancels",
         [](QTableWidget *g) {
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Escape);
         },
         0},
    };
    // Maps an expected index to its file: 3 gives DATA005B.ROL, not DATA003B.ROL.
    const char *files[] = {"DATA001B.ROL", "DATA002B.ROL", "DATA005B.ROL"};
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Reset in each pass, because an accepted case before it overwrote the marker.
        ASSERT_TRUE(champ.setCompToSwitchOrLoad("untouched"));
        TFormSelCompetition form(champ);
        QTimer::singleShot(0, &form, [&form, &c] {
            c.keys(form.StringGrid1);
            if (form.isVisible())
                form.reject();
        });
        // exec() is called directly; the timer queued above fires once its loop runs.
        const int result = form.exec();
        if (c.expected == 0) {
            EXPECT_EQ(result, QDialog::Rejected);
            // A cancelled dialog leaves the marker in place.
            EXPECT_EQ(chosen(), "untouched");
        } else {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(chosen(), folder() + "/" + files[c.expected - 1]);
        }
    }
}

TEST_F(SelCompetitionTest, EmptyFolderNamedInWindows1252)
{
    // The folder name is written as UTF-8 on disk.
    const fs::path folder = dir.path() / "Saison M\u00fcnchen";
    fs::create_directory(folder);
    ASSERT_TRUE(champ.setChampHome(folder.string().c_str()));
    TFormSelCompetition form(champ);
    // With no files found, the dialog closes as rejected by itself; no action is queued here.
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    ASSERT_EQ(hooks.messages().size(), 1u);
    // The message holds the folder name with the single byte 0xFC for ü, so the text is converted
    // to a single-byte encoding. Only the part up to the first \r line break is compared.
    const std::string expected = "The directory " + dir.path().string() + "/Saison M\xFCnchen\r";
    EXPECT_EQ(hooks.messages()[0].text.substr(0, expected.size()), expected);
}

TEST_F(SelCompetitionTest, FolderWithoutCompetitionFilesIsReportedAndNothingIsChosen)
{
    TempDir empty;
    // A file that is not a competition file does not count as one.
    std::ofstream(empty.file("notes.txt")) << "not a competition";
    ASSERT_TRUE(champ.setChampHome(empty.path().string().c_str()));
    TFormSelCompetition form(champ);
    EXPECT_EQ(form.exec(), QDialog::Rejected);

    const auto msgs = hooks.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "The directory " + empty.path().string() +
                                "\rdoes not contain any competition data files at all!\rYou have to select another "
                                "directory to proceed or\rcreate new competitions within this directory!");
    EXPECT_EQ(msgs[0].caption, "Information");
    EXPECT_EQ(msgs[0].buttons, rol::MsgButtons::Ok);
    // The grid shows the same one-row, disabled empty state as the competitor dialog, and OK
    // cannot be pressed.
    EXPECT_FALSE(form.StringGrid1->isEnabled());
    EXPECT_EQ(form.StringGrid1->rowCount(), 1);
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    EXPECT_EQ(form.EditChampionship->text(), "");
    // Nothing was chosen, so the marker set in SetUp survives.
    EXPECT_EQ(chosen(), "untouched");
}

TEST(SelectionRules, FileNameJoinsFolderAndFileWithOneSeparator)
{
    EXPECT_EQ(rol::JoinFolderAndFile("/a/b", "DATA001B.ROL"), "/a/b/DATA001B.ROL");
    EXPECT_EQ(rol::JoinFolderAndFile("/a/b/", "DATA001B.ROL"), "/a/b/DATA001B.ROL");
    // An empty folder still gets the separator, giving a path from the root.
    EXPECT_EQ(rol::JoinFolderAndFile("", "DATA001B.ROL"), "/DATA001B.ROL");
}

// ---- championship folder ----------------------------------------------------------------------

class ChampFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The child folder that later tests look for, click and rename.
        fs::create_directory(dir.path() / "Season");
        // A marker home value; it only has to survive the tests that must not change it.
        ASSERT_TRUE(champ.setChampHome("/previous/home"));
        hooks.clear();
    }
    std::string home() const
    {
        // A zeroed buffer reads as empty if nothing is written into it.
        char sz[CHAMP_PATH_BUFFER] = {};
        champ.getChampHome(sz, sizeof sz);
        return sz;
    }
    // Opens the start folder's node and waits until the model has read it.
    static QModelIndex childOfStart(TFormChampFldrNewNew &form, const QString &name)
    {
        // The model index for the start folder, taken as the parent the child must appear under.
        const QModelIndex start = form.FileSystemModel1->index(form.startFolder());
        // Expanding the node makes QFileSystemModel read the folder in the background, so its
        // children do not exist yet at this point.
        form.ShellTreeView1->expand(start);
        QModelIndex child;
        // qWaitFor keeps processing events while polling and gives up after five seconds.
        const bool bFound = QTest::qWaitFor([&] {
            child = form.FileSystemModel1->index(form.startFolder() + "/" + name);
            // The path alone can resolve to an index before the child is listed under the node.
            // This condition waits until the expanded start node really holds it.
            return child.isValid() && child.parent() == start && form.FileSystemModel1->rowCount(start) > child.row();
        });
        // An invalid index means the child never appeared; callers assert on it.
        return bFound ? child : QModelIndex();
    }
    TempDir dir;
    _Championship champ;
    HookRecorder hooks;
};

TEST_F(ChampFolderTest, StartsInTheDocumentsFolderUnlessToldOtherwise)
{
    char szDocuments[CHAMP_PATH_BUFFER] = {};
    // The documents folder is the default start when no start and no home are given.
    ASSERT_TRUE(GetDocumentsFolder(szDocuments, sizeof szDocuments));
    TFormChampFldrNewNew byDefault(champ);
    // The documents path is converted from the local 8-bit encoding, as the form is expected to
    // do.
    EXPECT_EQ(byDefault.startFolder(), QString::fromLocal8Bit(szDocuments));
    EXPECT_EQ(byDefault.windowTitle(), "Select Championship Folder");

    const QString start = QString::fromStdString(dir.path().string());
    TFormChampFldrNewNew form(champ, start);
    // A given start folder becomes both the selected folder and the tree's current index.
    EXPECT_EQ(form.selectedFolder(), start);
    EXPECT_EQ(form.ShellTreeView1->currentIndex(), form.FileSystemModel1->index(start));
}

TEST_F(ChampFolderTest, OpensWithTheFolderOpenAtTheTopAndItsPathShown)
{
    // A folder deep enough that the tree would otherwise show it at its foot,
    // with enough folders after it that the view can scroll it to the top
    // whatever else the temporary folder's parent holds.
    const std::string deep = (dir.path() / "a/b/c/d/e/Championship 2024").string();
    for (const char *sub : {"Ladies", "Men"})
        std::filesystem::create_directories(deep + "/" + sub);
    // Forty siblings, z10 to z49, sort after the a branch and give the view room to scroll.
    for (int n = 10; n < 50; ++n)
        std::filesystem::create_directory(dir.path() / ("z" + std::to_string(n)));
    const QString start = QString::fromStdString(deep);
    TFormChampFldrNewNew form(champ, start);
    // A fixed size gives a known viewport height for the top-third check below.
    form.resize(480, 520);
    form.show();
    // The path field shows the native form of the path.
    EXPECT_EQ(form.EditPath->text(), QDir::toNativeSeparators(start));
    const QModelIndex index = form.FileSystemModel1->index(start);
    EXPECT_TRUE(form.ShellTreeView1->isExpanded(index));
    // Once its entries are read, the subfolders are there below it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.FileSystemModel1->rowCount(index) == 2; }, 5000));
    const QRect shown = form.ShellTreeView1->viewport()->rect();
    // The folders on the way are read one after the other; it ends at the top.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QRect row = form.ShellTreeView1->visualRect(index);
            // The folder counts as at the top when its row lies within the upper third of the
            // viewport.
            return shown.contains(row) && row.top() < shown.height() / 3;
        },
        5000))
        << "the folder is at the top of the view, its subfolders below it";
    const QRect child = form.ShellTreeView1->visualRect(form.FileSystemModel1->index(start + "/Men"));
    EXPECT_TRUE(shown.contains(child)) << "its subfolders are in view";
    // Choosing another folder shows its path.
    form.selectFolder(start + "/Ladies");
    EXPECT_EQ(form.EditPath->text(), QDir::toNativeSeparators(start + "/Ladies"));
    form.reject();
}

// Opened without a start folder the dialog shows the championship folder in
// use; its path field takes a typed path.
TEST_F(ChampFolderTest, OpensAtTheChampionshipFolderAndTakesATypedPath)
{
    const fs::path rurada = dir.path() / "rurada";
    fs::create_directories(rurada / "Demo");
    // The home folder exists and has a Demo child, so the dialog can open at it.
    ASSERT_TRUE(champ.setChampHome(rurada.string().c_str()));
    TFormChampFldrNewNew form(champ);
    const QString start = QString::fromStdString(rurada.string());
    // With no start given, the start folder is the championship home.
    EXPECT_EQ(form.startFolder(), start);
    form.show();
    EXPECT_EQ(form.EditPath->text(), QDir::toNativeSeparators(start));
    EXPECT_TRUE(form.ShellTreeView1->isExpanded(form.FileSystemModel1->index(start)));
    EXPECT_TRUE(childOfStart(form, "Demo").isValid()) << "the demo shows below the home folder";

    // Types into an emptied path field and presses Return, as a user would.
    auto enterPath = [&form](const std::string &path) {
        form.EditPath->setFocus();
        form.EditPath->clear();
        QTest::keyClicks(form.EditPath, QString::fromStdString(path));
        QTest::keyClick(form.EditPath, Qt::Key_Return);
    };
    const std::string season = (dir.path() / "Season").string();
    enterPath(season);
    EXPECT_EQ(form.selectedFolder(), QString::fromStdString(season)) << "Enter goes to the typed folder";
    EXPECT_TRUE(form.isVisible()) << "and leaves the dialog open";
    // A typed folder that exists is gone to silently.
    EXPECT_EQ(hooks.beeps(), 0);

    // A missing folder beeps once and changes neither the selection nor the home.
    enterPath((dir.path() / "no such folder").string());
    EXPECT_EQ(hooks.beeps(), 1);
    EXPECT_EQ(form.selectedFolder(), QString::fromStdString(season));
    EXPECT_EQ(home(), rurada.string());

    // Enter on the folder that is selected takes it, as OK does.
    enterPath(season);
    QTest::keyClick(form.EditPath, Qt::Key_Return);
    // The typed path matched the selected folder, so Return accepted the dialog and made that
    // folder the home.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(home(), season);
}

// Letters typed before the start folder's entries are read wait for them:
// "De" finds rurada/Demo, not the folder Delta beside rurada that the tree
// shows first.
TEST_F(ChampFolderTest, TypeAheadWaitsForTheStartFoldersEntries)
{
    const fs::path rurada = dir.path() / "rurada";
    fs::create_directories(rurada / "Alpha");
    fs::create_directories(rurada / "Demo");
    // Delta sits beside rurada and sorts before it, so the tree lists it first.
    fs::create_directories(dir.path() / "Delta");
    const QString start = QString::fromStdString(rurada.string());
    TFormChampFldrNewNew form(champ, start);
    form.show();
    form.ShellTreeView1->setFocus();
    // The keys go in right after show(), before the model can have read rurada.
    QTest::keyClicks(form.ShellTreeView1, "De");
    const QString demo = QString::fromStdString((rurada / "Demo").string());
    // The message prints the folder that ended up selected if the wait fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.selectedFolder() == demo; }, 5000))
        << "selected: " << form.selectedFolder().toStdString();
    form.reject();
}

// Once the user scrolls the tree, a folder appearing on the way to the
// selection does not pull the view back to it.
TEST_F(ChampFolderTest, TheViewStaysWhereTheUserScrolledIt)
{
    const std::string deep = (dir.path() / "a/b/c/d/e/Championship 2024").string();
    fs::create_directories(deep);
    for (int n = 10; n < 50; ++n)
        fs::create_directory(dir.path() / ("z" + std::to_string(n)));
    const QString start = QString::fromStdString(deep);
    TFormChampFldrNewNew form(champ, start);
    form.resize(480, 520);
    form.show();
    const QModelIndex index = form.FileSystemModel1->index(start);
    const QModelIndex parent = form.FileSystemModel1->index(QString::fromStdString(dir.path().string()));
    // The temporary folder holds a, Season from SetUp and the forty z folders, which makes 42.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.FileSystemModel1->rowCount(parent) == 42; }, 5000));
    // Waits until the start folder's row is at the very top of the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ShellTreeView1->visualRect(index).top() == 0; }, 5000));

    QScrollBar *pBar = form.ShellTreeView1->verticalScrollBar();
    const int atTheFolder = pBar->value();
    const QPoint centre = form.ShellTreeView1->viewport()->rect().center();
    // An angle delta of +120 is one wheel notch away from the user, which scrolls the view up, so
    // the value must drop.
    QWheelEvent up(centre, form.ShellTreeView1->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the scroll bar has moved by the time of the next line.
    QApplication::sendEvent(form.ShellTreeView1->viewport(), &up);
    const int scrolled = pBar->value();
    ASSERT_LT(scrolled, atTheFolder);

    // A new sibling folder raises the count to 43 once the model's file watcher reports it.
    fs::create_directory(dir.path() / "b-new");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.FileSystemModel1->rowCount(parent) == 43; }, 10000))
        << "the model never saw the new folder";
    // A short wait lets any queued scrolling run before the position is checked.
    QTest::qWait(100);
    EXPECT_EQ(pBar->value(), scrolled);
    // The selection stays on the start folder even though the view was not pulled back to it.
    EXPECT_EQ(form.ShellTreeView1->currentIndex(), form.FileSystemModel1->index(start));
    form.reject();
}

TEST_F(ChampFolderTest, OkMakesTheClickedFolderTheChampionshipFolder)
{
    TFormChampFldrNewNew form(champ, QString::fromStdString(dir.path().string()));
    form.show();
    const QModelIndex season = childOfStart(form, "Season");
    ASSERT_TRUE(season.isValid());
    // Brings the row into view, so its visualRect lies inside the viewport the click is sent to.
    form.ShellTreeView1->scrollTo(season);
    QTest::mouseClick(form.ShellTreeView1->viewport(), Qt::LeftButton, {},
                      form.ShellTreeView1->visualRect(season).center());
    ASSERT_EQ(form.ShellTreeView1->currentIndex(), season);
    QTest::mouseClick(form.BitBtnOK, Qt::LeftButton);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::string expected = (dir.path() / "Season").string();
    EXPECT_EQ(home(), expected);
    // The debug line names the chosen folder path.
    EXPECT_EQ(hooks.debugText(), "TFormSelChampFolder::BitBtnOKClick: " + expected + "\n");
}

TEST_F(ChampFolderTest, WithoutAFolderOkChangesNothingAndCancelNeither)
{
    {
        TFormChampFldrNewNew form(champ, QString::fromStdString(dir.path().string()));
        form.show();
        // An invalid index clears the tree's current folder, so OK has nothing to take.
        form.ShellTreeView1->setCurrentIndex(QModelIndex());
        QTest::mouseClick(form.BitBtnOK, Qt::LeftButton);
        // OK accepts even without a folder, but changes nothing.
        EXPECT_EQ(form.result(), QDialog::Accepted) << "OK closes with OK either way";
        EXPECT_EQ(home(), "/previous/home");
        EXPECT_EQ(hooks.debugText(), "TFormSelChampFolder::BitBtnOKClick: No filesystem folder\n");
    }
    {
        TFormChampFldrNewNew form(champ, QString::fromStdString(dir.path().string()));
        // Cancel leaves the marker home in place.
        const int result = runModal(form, [&form] { QTest::mouseClick(form.BitBtnCancel, Qt::LeftButton); });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(home(), "/previous/home");
    }
}

TEST_F(ChampFolderTest, NewFolderTwiceMakesNewFolderAndThenNewFolderOne)
{
    TFormChampFldrNewNew form(champ, QString::fromStdString(dir.path().string()));
    form.show();
    QTest::mouseClick(form.BitBtnNewFolder, Qt::LeftButton);
    // The second press finds "New Folder" taken and moves on to the next name.
    QTest::mouseClick(form.BitBtnNewFolder, Qt::LeftButton);
    EXPECT_TRUE(fs::is_directory(dir.path() / "New Folder"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "New Folder (1)"));
    EXPECT_FALSE(fs::exists(dir.path() / "New Folder (2)"));
    // Both appear below the selected folder, which stays selected.
    EXPECT_TRUE(childOfStart(form, "New Folder (1)").isValid());
    EXPECT_EQ(form.selectedFolder(), QString::fromStdString(dir.path().string()));
    form.reject();
}

TEST(SelectionRules, NewFolderTakesTheFirstFreeOfTenNames)
{
    TempDir dir;
    const std::string parent = dir.path().string();
    // The first free name is the plain one; after it come (1) to (9).
    EXPECT_EQ(rol::CreateNewFolderBelow(parent), parent + "/New Folder");
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(rol::CreateNewFolderBelow(parent), parent + "/New Folder (" + std::to_string(i) + ")");
    // All ten names taken: nothing more is made.
    EXPECT_EQ(rol::CreateNewFolderBelow(parent), "");
    // Exactly the ten folders exist; the failed call made nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 10);
    // A file with the name is not a folder and is left alone; the next name is taken.
    TempDir other;
    // A plain file takes the plain name, so the first folder created is (1).
    std::ofstream(other.file("New Folder")) << "x";
    EXPECT_EQ(rol::CreateNewFolderBelow(other.path().string()), other.path().string() + "/New Folder (1)");
    // A parent that does not exist gives an empty string.
    EXPECT_EQ(rol::CreateNewFolderBelow((other.path() / "missing").string()), "");
}

TEST_F(ChampFolderTest, F2RenamesTheSelectedFolder)
{
    TFormChampFldrNewNew form(champ, QString::fromStdString(dir.path().string()));
    form.show();
    const QModelIndex season = childOfStart(form, "Season");
    ASSERT_TRUE(season.isValid());
    form.ShellTreeView1->setCurrentIndex(season);
    form.ShellTreeView1->setFocus();
    // F2 opens an inline editor, found as a QLineEdit child of the viewport.
    QTest::keyClick(form.ShellTreeView1, Qt::Key_F2);
    auto *editor = form.ShellTreeView1->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "F2 opens the name for editing";
    // Ctrl+A selects the old name, so the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Season 2027");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::is_directory(dir.path() / "Season 2027"); }));
    EXPECT_FALSE(fs::exists(dir.path() / "Season"));
    EXPECT_TRUE(form.isVisible()) << "Enter in the name editor does not close the dialog";
    // Renaming does not choose a folder: the home stays at the marker.
    EXPECT_EQ(home(), "/previous/home");
    form.reject();
}

TEST_F(ChampFolderTest, EnterInTheTreeTakesTheSelectedFolder)
{
    TFormChampFldrNewNew form(champ, QString::fromStdString(dir.path().string()));
    // Return in the tree accepts the dialog, so the steps run inside the modal loop. childOfStart
    // waits there with events still flowing.
    const int result = runModal(form, [&form] {
        const QModelIndex season = childOfStart(form, "Season");
        ASSERT_TRUE(season.isValid());
        form.ShellTreeView1->setCurrentIndex(season);
        QTest::keyClick(form.ShellTreeView1, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(home(), (dir.path() / "Season").string());
}

} // namespace
