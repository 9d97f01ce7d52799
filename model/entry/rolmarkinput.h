// The mark fields of the mark input without any widget: one judge's field
// (TOneMarkInpWin), a line of up to nine of them (TMarkInputLine) and the
// one or two lines of a page (TInputMultipleMarkLines, A marks and B marks),
// with the cursor, the rules of typing and the key table. The page copies
// the fields' texts into its edit controls and acts on what a key asks for
// (save, beep, the <ESC> message); everything else happens here.
//
// Marks are tenths of a point: the field text "05,4" is the value 54.
#pragma once

#include "model/records/roltypes.h"

#include <string>

// The keys of a mark field as the page sees them.
enum class eMarkKey {
    Digit, // '0'..'9' or a blank, which counts as 0
    Left,
    Backspace, // moves like Left and erases nothing
    Right,
    Home,
    End,
    Up,
    Down,
    Enter,
    Esc,
    CtrlY, // empties the current line
    AltY,  // empties every line
    Other, // anything else: consumed without effect
};

// What the page has to do after a key.
enum class eMarkKeyAction {
    None,   // nothing changed
    Redraw, // fields or the cursor changed
    Beep,   // the digit was refused; nothing changed
    Enter,  // save when the page is valid, else beep
    Esc,    // show "<ESC> pressed"
};

class TOneMarkInpWin
{
public:
    static constexpr int CNT_CELLS = 4;
    static constexpr char EMPTY_CELL = '_';

    // Result flags of the last keyboard operation, read by the line.
    enum {
        KF_NOT_TAKEN = 1, // a key the field does not take
        KF_LEFT = 4,      // the cursor tried to go left of the first digit cell
        KF_RIGHT = 8,     // it tried to go right of the last one, or the last cell was filled
    };

    // A "0" in the mask is a digit cell, any other character a fixed cell.
    explicit TOneMarkInpWin(const char *pszMask = "00,0");

    void setMaxValue(int iMax) { m_iMax = iMax; }
    int maxValue() const { return m_iMax; }

    // Every digit cell empty, cursor on the first one.
    void clear();
    // Writes the value's digits from the right: 54 shows as 05,4.
    void setValue(int iValue);
    // The digit cells read as a decimal number, an empty cell counting as 0.
    int value() const;
    bool isEmpty() const;
    // At most the maximum, not all empty, at most one empty digit cell and
    // that one before every filled one (_5,4 yes; 5_,4, 55,_ and __,4 no).
    bool IsValidInput() const;
    // What the field shows, "_5,4".
    std::string text() const;

    int cursor() const { return m_iCursor; }
    // Puts the cursor on cell iCell, or on the nearest digit cell after it
    // (before it at the end of the field).
    void setCursor(int iCell);
    void cursorFirst();
    void cursorLast();
    bool cursorOnFirst() const;

    // Types a digit ('0'..'9', blank = '0') at the cursor. Returns whether it
    // was taken; a taken digit moves the cursor on and sets KF_RIGHT when it
    // filled the last digit cell.
    bool typeDigit(char cDigit);
    // One digit cell left or right; KF_LEFT / KF_RIGHT at the ends.
    void moveLeft();
    void moveRight();
    // Returns the flags and clears them.
    int takeFlags();

private:
    bool isDigitCell(int i) const { return m_bEditable[i]; }
    int firstDigitCell() const;
    int lastDigitCell() const;
    int nextDigitCell(int i) const; // -1 when none
    int prevDigitCell(int i) const; // -1 when none

    char m_cCell[CNT_CELLS];
    bool m_bEditable[CNT_CELLS];
    int m_iCursor = 0;
    int m_iMax = 100;
    int m_iFlags = 0;
};

class TMarkInputLine
{
public:
    TMarkInputLine();

    // Judges 1..MaxJudges; the current field stays among them.
    void setActive(int cntActive);
    int active() const { return m_cntActive; }
    void setMaxValue(int iMax);

    TOneMarkInpWin &field(int i) { return m_fields[i]; }
    const TOneMarkInpWin &field(int i) const { return m_fields[i]; }
    int current() const { return m_iCurrent; }
    // Makes field i (0-based, below active) current, cursor left alone.
    void setCurrent(int i);

    // Every field empty, the first one current with its cursor on the first cell.
    void clear();
    bool IsValidInput() const;

    // Cursor moves across the fields; at the ends of the line the edge flag
    // is set and nothing moves.
    void moveLeft();
    void moveRight();
    void home();
    void end();
    // Types into the current field and moves to the next field when its last
    // cell was filled (the right edge flag at the end of the line).
    bool typeDigit(char cDigit);

    bool leftEdge() const { return m_bLeftEdge; }
    bool rightEdge() const { return m_bRightEdge; }
    void clearEdges() { m_bLeftEdge = m_bRightEdge = false; }

private:
    TOneMarkInpWin m_fields[MaxJudges];
    int m_cntActive = MaxJudges;
    int m_iCurrent = 0;
    bool m_bLeftEdge = false;
    bool m_bRightEdge = false;
};

class TInputMultipleMarkLines
{
public:
    static constexpr int LINE_A = 0;
    static constexpr int LINE_B = 1;

    // 1 (compulsory: A only) or 2 (A and B).
    void setActiveLines(int cntLines);
    int activeLines() const { return m_cntLines; }
    // The active fields of both lines and the visible column labels.
    void setJudges(int cntJudges);
    int judges() const { return m_cntJudges; }
    void setMaxValue(int iMax);
    // Column label i (0-based) is shown for the judges in use.
    bool labelVisible(int i) const { return i >= 0 && i < m_cntJudges; }

    TMarkInputLine &line(int i) { return m_lines[i]; }
    const TMarkInputLine &line(int i) const { return m_lines[i]; }
    int currentLine() const { return m_iCurrentLine; }
    // Line iLine (active), field iField current, cursor on its first cell.
    void setCurrent(int iLine, int iField);
    // The current field after a click on cell iCell of field iField of line iLine.
    void clickField(int iLine, int iField, int iCell);
    const TOneMarkInpWin &currentField() const
    {
        return m_lines[m_iCurrentLine].field(m_lines[m_iCurrentLine].current());
    }

    // Empties line iLine and makes its first field current.
    void clearLine(int iLine);
    // Empties every field of both lines; line A, first field current.
    void clearAll();

    bool IsValidInput() const;

    // The key table. Returns what the page has to do.
    eMarkKeyAction handleKey(eMarkKey key, char cDigit = '0');

private:
    void moveLeft();
    void moveRight();

    TMarkInputLine m_lines[2];
    int m_cntLines = 1;
    int m_cntJudges = MaxJudges;
    int m_iCurrentLine = LINE_A;
};

struct KDA;
struct Teilnehmer;

namespace rol {

// Whether competitor rec has nothing due in part iPart (PART_COMP with
// figure iFigure 1..4, PART_SHORT, PART_LONG): called back, or the marks are
// in. The mark input shows no competitor when the proposal is such a one.
bool IsMarkEntryDone(const Teilnehmer &rec, int iPart, int iFigure);

// Entry iPos (1-based) of the mark input's figure list: "%d: [%d] %s" with
// the position, the figure's (dance's) number and its name.
std::string MarkInputFigureEntry(const KDA &kda, int iPos);

} // namespace rol
