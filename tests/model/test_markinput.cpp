// The mark fields without a window: typing, the validity rules and the key
// table of the mark input.
#include "model/entry/rolmarkinput.h"

#include "config/roltexts.h"
#include "model/competition/rolcompetition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- one field --------------------------------------------------------------------------

std::string typed(const std::string &keys, int iMax = 100)
{
    // A fresh field for each call. The maximum is set first, because typing checks each digit
    // against it. Refused keys are ignored, and only the final text is returned.
    TOneMarkInpWin f;
    f.setMaxValue(iMax);
    for (char c : keys)
        f.typeDigit(c);
    return f.text();
}

TEST(MarkField, TypingFillsFromTheLeftAndShiftsADigitTooBigForTheFirstCell)
{
    // Texts show four cells: two digits, a fixed comma and one decimal, with _ for an empty cell.
    // Values are in tenths, so 100 shows as 10,0.
    struct Case {
        const char *keys;
        const char *text;
    } cases[] = {
        {"", "__,_"},    {"5", "_5,_"},   {"54", "_5,4"}, {"1", "1_,_"},    {"10", "10,_"},
        {"100", "10,0"}, {"101", "10,_"}, {"11", "1_,_"}, {"0", "0_,_"},    {"054", "05,4"},
        {" 54", "05,4"}, {"9", "_9,_"},   {"99", "_9,9"}, {"1000", "10,0"},
    };
    // '5' is too big for the first cell under a maximum of 100, so it goes to the second cell:
    // _5,_. In '11' the second 1 would make 11 and is refused. In '101' the last 1 would make 10,1
    // and is refused. A blank types a zero, so ' 54' gives the same text as '054'.
    for (const Case &c : cases)
        EXPECT_EQ(typed(c.keys), c.text) << "keys '" << c.keys << "'";
}

TEST(MarkField, RefusedDigitLeavesTheFieldAndCursorAsTheyWere)
{
    TOneMarkInpWin f;
    EXPECT_TRUE(f.typeDigit('1'));
    EXPECT_TRUE(f.typeDigit('0'));
    const int cursor = f.cursor();
    EXPECT_FALSE(f.typeDigit('1')); // 10,1 is above the maximum
    EXPECT_EQ(f.text(), "10,_");
    EXPECT_EQ(f.cursor(), cursor);
    // A refused digit raises no KF_RIGHT. takeFlags returns the flags gathered so far and clears
    // them.
    EXPECT_EQ(f.takeFlags() & TOneMarkInpWin::KF_RIGHT, 0);
    EXPECT_TRUE(f.typeDigit('0'));
    EXPECT_EQ(f.value(), 100);
    // Filling the last cell raises KF_RIGHT.
    EXPECT_TRUE(f.takeFlags() & TOneMarkInpWin::KF_RIGHT);
    EXPECT_FALSE(f.typeDigit('x'));
    // A key that is neither a digit nor a blank is refused and reported as KF_NOT_TAKEN.
    EXPECT_TRUE(f.takeFlags() & TOneMarkInpWin::KF_NOT_TAKEN);
}

TEST(MarkField, ValueAndValidity)
{
    struct Case {
        int v1, v2, v3; // digits of cells 0, 1, 3; -1 = empty
        int value;
        bool valid;
    } cases[] = {
        {-1, 5, 4, 54, true},   {0, 5, 4, 54, true},   {1, 0, 0, 100, true},   {1, 0, 1, 101, false},
        {5, -1, 4, 504, false}, {-1, -1, 4, 4, false}, {5, 5, -1, 550, false}, {-1, -1, -1, 0, false},
        {0, 0, 0, 0, true},     {-1, 0, 0, 0, true},   {9, 9, 9, 999, false},  {-1, 9, 9, 99, true},
    };
    // value reads the cells as hundreds, tens and tenths, with empty cells counting 0, so _5,4 is
    // 54. Validity allows only the first cell to be empty, needs cells 1 and 3 filled, and needs
    // the value within the maximum. So 5_,4, __,4 and 55,_ fail, 10,1 = 101 fails against 100, and
    // _0,0 = 0 passes.
    for (const Case &c : cases) {
        TOneMarkInpWin f;
        const int digits[] = {c.v1, c.v2, c.v3};
        const int cells[] = {0, 1, 3};
        for (int k = 0; k < 3; ++k) {
            if (digits[k] < 0)
                continue;
            f.setCursor(cells[k]);
            f.setMaxValue(999); // the digits go in as they are
            ASSERT_TRUE(f.typeDigit(static_cast<char>('0' + digits[k])));
        }
        // The maximum is lowered only for the check, so validity reads the current maximum and not
        // the one in force while typing.
        f.setMaxValue(100);
        EXPECT_EQ(f.value(), c.value) << f.text();
        EXPECT_EQ(f.IsValidInput(), c.valid) << f.text();
    }
}

TEST(MarkField, StoredMarksShowRightAligned)
{
    TOneMarkInpWin f;
    // setValue fills every cell, with a leading zero: 54 shows as 05,4 rather than _5,4.
    f.setValue(54);
    EXPECT_EQ(f.text(), "05,4");
    f.setValue(100);
    EXPECT_EQ(f.text(), "10,0");
    f.setValue(0);
    // Zero is a stored mark and is valid, unlike an empty field.
    EXPECT_EQ(f.text(), "00,0");
    EXPECT_TRUE(f.IsValidInput());
    f.clear();
    EXPECT_EQ(f.text(), "__,_");
    EXPECT_FALSE(f.IsValidInput());
}

TEST(MarkField, CursorStaysOnDigitCells)
{
    TOneMarkInpWin f;
    EXPECT_EQ(f.cursor(), 0);
    f.setCursor(2); // the fixed comma
    EXPECT_EQ(f.cursor(), 3);
    // Positions past the end clamp to the last cell, 3.
    f.setCursor(9);
    EXPECT_EQ(f.cursor(), 3);
    // Moving left from cell 3 skips the comma and lands on cell 1.
    f.moveLeft();
    EXPECT_EQ(f.cursor(), 1);
    f.moveLeft();
    f.moveLeft();
    EXPECT_EQ(f.cursor(), 0);
    // Left from cell 0 stays on cell 0 and reports KF_LEFT. Right from cell 3 likewise reports
    // KF_RIGHT.
    EXPECT_EQ(f.takeFlags(), TOneMarkInpWin::KF_LEFT);
    f.cursorLast();
    f.moveRight();
    EXPECT_EQ(f.takeFlags(), TOneMarkInpWin::KF_RIGHT);
    // takeFlags clears what it returns.
    EXPECT_EQ(f.takeFlags(), 0);
}

// ---- the key table ----------------------------------------------------------------------

struct Pos {
    int line;
    int field;
    int cell;
};

struct KeyStep {
    eMarkKey key;
    // Read only for eMarkKey::Digit, and 0 elsewhere.
    char digit;
};

struct KeyCase {
    const char *name;
    int cntLines;
    int cntJudges;
    Pos start;
    std::vector<KeyStep> keys;
    // The action the final key returned.
    eMarkKeyAction lastAction;
    // Where the cursor must stand after the keys.
    Pos end;
    // Texts of line A fields 1..3 and line B field 1 afterwards ("" = not checked).
    std::vector<std::string> textsA;
    std::string textB1;
};

Pos posOf(const TInputMultipleMarkLines &m)
{
    // Reads the cursor as the current line, that line's current field, and that field's cell.
    const int l = m.currentLine();
    const int f = m.line(l).current();
    return {l, f, m.line(l).field(f).cursor()};
}

// Line A holds 05,4 / 07,0 / 10,0, line B 08,0 in its first field.
void fillSample(TInputMultipleMarkLines &m)
{
    m.line(0).field(0).setValue(54);
    m.line(0).field(1).setValue(70);
    m.line(0).field(2).setValue(100);
    // Line B gets its mark only when it is active.
    if (m.activeLines() > 1)
        m.line(1).field(0).setValue(80);
}

// In this table, Left and Right treat line A's last judge field and line B's first field as
// neighbours. Home and End stay in the current line, and End stops at the last judge in use. Up
// and Down keep the judge and the cell. Ctrl+Y clears the current line and goes to its start.
// Alt+Y clears both lines and goes to the start of line A.
TEST(MarkKeyTable, EveryKeyOfTheTable)
{
    using K = eMarkKey;
    using A = eMarkKeyAction;
    // One case a line, so that the table reads as a table.
    // clang-format off
    const std::vector<KeyCase> cases = {
        {"digit overwrites the cell and moves on", 2, 5, {0, 0, 1}, {{K::Digit, '6'}}, A::Redraw, {0, 0, 3}, {"06,4"}, ""},
        {"blank types a zero", 2, 5, {0, 0, 1}, {{K::Digit, ' '}}, A::Redraw, {0, 0, 3}, {"00,4"}, ""},
        {"last cell filled goes to the next judge", 2, 5, {0, 0, 3}, {{K::Digit, '1'}}, A::Redraw, {0, 1, 0}, {"05,1"}, ""},
        {"too big a digit beeps and changes nothing", 2, 5, {0, 2, 3}, {{K::Digit, '1'}}, A::Beep, {0, 2, 3}, {"", "", "10,0"}, ""},
        {"left within a field", 2, 5, {0, 1, 3}, {{K::Left, 0}}, A::Redraw, {0, 1, 1}, {}, ""},
        {"left from the first cell to the previous field's last", 2, 5, {0, 1, 0}, {{K::Left, 0}}, A::Redraw, {0, 0, 3}, {}, ""},
        {"left at the very start stays", 2, 5, {0, 0, 0}, {{K::Left, 0}}, A::Redraw, {0, 0, 0}, {}, ""},
        {"left from line B's first field to line A's last", 2, 5, {1, 0, 0}, {{K::Left, 0}}, A::Redraw, {0, 4, 3}, {}, ""},
        {"backspace moves like left and erases nothing", 2, 5, {0, 1, 0}, {{K::Backspace, 0}}, A::Redraw, {0, 0, 3}, {"05,4", "07,0"}, ""},
        {"right within a field", 2, 5, {0, 0, 0}, {{K::Right, 0}}, A::Redraw, {0, 0, 1}, {}, ""},
        {"right from the last cell to the next field", 2, 5, {0, 0, 3}, {{K::Right, 0}}, A::Redraw, {0, 1, 0}, {}, ""},
        {"right from line A's last field to line B", 2, 5, {0, 4, 3}, {{K::Right, 0}}, A::Redraw, {1, 0, 0}, {}, ""},
        {"right at the very end stays", 2, 5, {1, 4, 3}, {{K::Right, 0}}, A::Redraw, {1, 4, 3}, {}, ""},
        {"right at the end of a single line stays", 1, 5, {0, 4, 3}, {{K::Right, 0}}, A::Redraw, {0, 4, 3}, {}, ""},
        {"home", 2, 5, {1, 3, 1}, {{K::Home, 0}}, A::Redraw, {1, 0, 0}, {}, ""},
        {"end goes to the last judge in use", 2, 5, {0, 1, 0}, {{K::End, 0}}, A::Redraw, {0, 4, 3}, {}, ""},
        {"up to line A, same judge", 2, 5, {1, 3, 1}, {{K::Up, 0}}, A::Redraw, {0, 3, 1}, {}, ""},
        {"down to line B, same judge", 2, 5, {0, 2, 3}, {{K::Down, 0}}, A::Redraw, {1, 2, 3}, {}, ""},
        {"down without a B line does nothing", 1, 5, {0, 2, 1}, {{K::Down, 0}}, A::None, {0, 2, 1}, {}, ""},
        {"enter asks the page to save", 2, 5, {0, 2, 1}, {{K::Enter, 0}}, A::Enter, {0, 2, 1}, {"05,4"}, ""},
        {"esc asks for the message", 2, 5, {0, 2, 1}, {{K::Esc, 0}}, A::Esc, {0, 2, 1}, {"05,4"}, ""},
        {"ctrl+y empties the current line only", 2, 5, {0, 2, 1}, {{K::CtrlY, 0}}, A::Redraw, {0, 0, 0}, {"__,_", "__,_", "__,_"}, "08,0"},
        {"ctrl+y on line B keeps line A", 2, 5, {1, 0, 1}, {{K::CtrlY, 0}}, A::Redraw, {1, 0, 0}, {"05,4", "07,0", "10,0"}, "__,_"},
        {"alt+y empties both lines", 2, 5, {1, 2, 1}, {{K::AltY, 0}}, A::Redraw, {0, 0, 0}, {"__,_", "__,_", "__,_"}, "__,_"},
        {"any other key does nothing", 2, 5, {0, 1, 1}, {{K::Other, 0}}, A::None, {0, 1, 1}, {"05,4", "07,0", "10,0"}, "08,0"},
        {"end with three judges", 2, 3, {0, 0, 0}, {{K::End, 0}}, A::Redraw, {0, 2, 3}, {}, ""},
        {"last field of the last line filled stays", 2, 5, {1, 4, 3}, {{K::Digit, '2'}}, A::Redraw, {1, 4, 3}, {}, ""},
    };
    // clang-format on
    for (const KeyCase &c : cases) {
        // Each case starts from a fresh object holding the sample marks, so no case affects
        // another.
        SCOPED_TRACE(c.name);
        TInputMultipleMarkLines m;
        m.setActiveLines(c.cntLines);
        m.setJudges(c.cntJudges);
        m.setMaxValue(100);
        // clearAll empties every field before fillSample sets the four sample marks.
        m.clearAll();
        fillSample(m);
        // clickField places the cursor directly on the given line, field and cell.
        m.clickField(c.start.line, c.start.field, c.start.cell);
        eMarkKeyAction action = eMarkKeyAction::None;
        // Only the action of the last key is compared.
        for (const KeyStep &k : c.keys)
            action = m.handleKey(k.key, k.digit);
        EXPECT_EQ(static_cast<int>(action), static_cast<int>(c.lastAction));
        const Pos p = posOf(m);
        EXPECT_EQ(p.line, c.end.line);
        EXPECT_EQ(p.field, c.end.field);
        EXPECT_EQ(p.cell, c.end.cell);
        for (std::size_t i = 0; i < c.textsA.size(); ++i) {
            if (!c.textsA[i].empty()) {
                EXPECT_EQ(m.line(0).field(static_cast<int>(i)).text(), c.textsA[i]) << "field " << i + 1;
            }
        }
        if (!c.textB1.empty()) {
            EXPECT_EQ(m.line(1).field(0).text(), c.textB1);
        }
    }
}

TEST(MarkLines, ThreeJudgesUseThreeFieldsPerLine)
{
    TInputMultipleMarkLines m;
    m.setActiveLines(2);
    m.setJudges(3);
    m.setMaxValue(100);
    m.clearAll();
    // '8' is too big for the first cell, so judge 1 gets _8,0 and judge 2 gets _7,0. Every digit
    // returns Redraw.
    for (const char c : std::string("8070")) // judges 1 and 2 of line A
        EXPECT_EQ(static_cast<int>(m.handleKey(eMarkKey::Digit, c)), static_cast<int>(eMarkKeyAction::Redraw));
    EXPECT_EQ(m.line(0).current(), 2);
    m.handleKey(eMarkKey::Digit, '9');
    m.handleKey(eMarkKey::Digit, '5');
    EXPECT_EQ(m.line(0).field(2).text(), "_9,5");
    // Filling judge 3, the last judge in use, moves on to the start of line B rather than to judge
    // 4.
    EXPECT_EQ(m.currentLine(), 1);
    EXPECT_EQ(m.line(1).current(), 0);
    EXPECT_EQ(m.currentField().cursor(), 0);
    // Judge 4 is never reached: End stops at judge 3.
    m.handleKey(eMarkKey::End);
    EXPECT_EQ(m.line(1).current(), 2);
    // Labels are shown for judges 1 to 3 only.
    for (int i = 0; i < MaxJudges; ++i)
        EXPECT_EQ(m.labelVisible(i), i < 3) << i;
}

TEST(MarkLines, ValidOnlyWhenEveryFieldInUseIsValid)
{
    TInputMultipleMarkLines m;
    m.setActiveLines(2);
    m.setJudges(3);
    m.clearAll();
    // Freshly cleared fields are all empty, so the page is invalid.
    EXPECT_FALSE(m.IsValidInput());
    for (int l = 0; l < 2; ++l)
        for (int j = 0; j < 3; ++j)
            m.line(l).field(j).setValue(50 + j);
    // All three fields of both active lines hold 50 to 52, so the page is valid.
    EXPECT_TRUE(m.IsValidInput());
    // Fields of judges not in use do not count.
    EXPECT_EQ(m.line(0).field(5).text(), "__,_");
    // A half-typed field anywhere keeps the page invalid: 5_,4 and __,4.
    m.clickField(1, 2, 0);
    // Cleared and given a digit in cell 3 only, the field reads __,4. That fails the field rule
    // that cells 1 and 3 be filled.
    m.line(1).field(2).clear();
    m.line(1).field(2).setCursor(3);
    m.handleKey(eMarkKey::Digit, '4');
    EXPECT_EQ(m.line(1).field(2).text(), "__,4");
    EXPECT_FALSE(m.IsValidInput());
    m.line(1).field(2).setValue(54);
    m.clickField(1, 2, 1);
    // 5_,4 cannot be typed (the cell is overwritten, not emptied), so it is set up directly.
    m.line(1).field(2).clear();
    m.clickField(1, 2, 0);
    m.handleKey(eMarkKey::Digit, '1');
    m.clickField(1, 2, 3);
    m.handleKey(eMarkKey::Digit, '0');
    EXPECT_EQ(m.line(1).field(2).text(), "1_,0");
    EXPECT_FALSE(m.IsValidInput());
    // Without the B line only line A counts.
    m.setActiveLines(1);
    // With one active line, the invalid field on line B no longer counts. The judge labels still
    // follow the three judges.
    EXPECT_TRUE(m.IsValidInput());
    EXPECT_TRUE(m.labelVisible(2));
    EXPECT_FALSE(m.labelVisible(3));
}

} // namespace

namespace {

TEST(MarkInputRules, DoneMeansCalledBackOrMarksIn)
{
    // A zeroed record has no entered lines and no complete result blocks, and it is not called
    // back.
    auto rec = std::make_unique<Teilnehmer>();
    std::memset(rec.get(), 0, sizeof(Teilnehmer));
    EXPECT_FALSE(rol::IsMarkEntryDone(*rec, PART_COMP, 2));
    EXPECT_FALSE(rol::IsMarkEntryDone(*rec, PART_SHORT, 0));
    rec->Line[1].bEntered = 1;
    // For the compulsory part the figure number picks the line: bEntered in Line[1] marks figure 2
    // as done, while figures 1 and 0 stay not done.
    EXPECT_TRUE(rol::IsMarkEntryDone(*rec, PART_COMP, 2));
    EXPECT_FALSE(rol::IsMarkEntryDone(*rec, PART_COMP, 1));
    EXPECT_FALSE(rol::IsMarkEntryDone(*rec, PART_COMP, 0));
    // For the long part the flag read is bComplete in ResultBlock[PART_LONG - 1]. The short part's
    // block stays unset.
    rec->ResultBlock[PART_LONG - 1].bComplete = 1;
    EXPECT_TRUE(rol::IsMarkEntryDone(*rec, PART_LONG, 0));
    EXPECT_FALSE(rol::IsMarkEntryDone(*rec, PART_SHORT, 0));
    // Setting bCalledBack makes the short part and compulsory figure 1 count as done as well.
    rec->bCalledBack = 1;
    EXPECT_TRUE(rol::IsMarkEntryDone(*rec, PART_SHORT, 0));
    EXPECT_TRUE(rol::IsMarkEntryDone(*rec, PART_COMP, 1));
}

TEST(MarkInputRules, FigureListEntries)
{
    LoadBuiltinTables();
    auto kda = std::make_unique<KDA>();
    std::memset(kda.get(), 0, sizeof(KDA));
    kda->Wettbewerb = CK_Single;
    kda->FigureNo[0] = 5;
    kda->FigureVariant[0] = 'r';
    // Entries read "index: [figure number] name". For singles the name is the one figureName
    // gives.
    const std::string figure = rol::MarkInputFigureEntry(*kda, 1);
    EXPECT_EQ(figure, "1: [5] " + _Competition::figureName(5, 'r'));
    EXPECT_GT(figure.size(), std::string("1: [5] ").size());
    // For dance the name comes from compulsoryDanceName instead, and number 0 leaves the name
    // empty.
    kda->Wettbewerb = CK_Dance;
    kda->FigureNo[1] = 0;
    EXPECT_EQ(rol::MarkInputFigureEntry(*kda, 2), "2: [0] ");
    kda->FigureNo[1] = 3;
    EXPECT_EQ(rol::MarkInputFigureEntry(*kda, 2), "2: [3] " + _Competition::compulsoryDanceName(3));
    // Entry 5 comes back as an empty string.
    EXPECT_EQ(rol::MarkInputFigureEntry(*kda, 5), "");
}

} // namespace
