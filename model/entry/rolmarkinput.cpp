/*
 * Keeps the state of the mark-entry grid: one field per judge made of cells, a line of such
 * fields, and a page of one or two lines. Keys reach TInputMultipleMarkLines::handleKey, which
 * passes digits and cursor moves down to the current line and field. A field reports running off
 * its edge through flags that the line takes, and a line reports it through edge flags that the
 * page clears after switching lines. IsValidInput checks in the same layers upward. The rol
 * functions below tell whether a competitor's entry is done and build a figure's label.
 */
#include "model/entry/rolmarkinput.h"

#include "model/competition/rolcompetition.h"

#include <cstdio>
#include <cstring>

// ---- one judge's field ------------------------------------------------------------------

TOneMarkInpWin::TOneMarkInpWin(const char *pszMask)
{
    // A '0' in the mask makes an editable digit cell, which starts empty; any other character is a
    // fixed cell shown as written. Cells past the end of the mask are digit cells, and so is every
    // cell when there is no mask.
    const std::size_t len = pszMask ? std::strlen(pszMask) : 0;
    for (int i = 0; i < CNT_CELLS; ++i) {
        const char c = static_cast<std::size_t>(i) < len ? pszMask[i] : '0';
        m_bEditable[i] = c == '0';
        m_cCell[i] = m_bEditable[i] ? EMPTY_CELL : c;
    }
    m_iCursor = firstDigitCell();
}

int TOneMarkInpWin::firstDigitCell() const
{
    return nextDigitCell(-1);
}

int TOneMarkInpWin::lastDigitCell() const
{
    return prevDigitCell(CNT_CELLS);
}

int TOneMarkInpWin::nextDigitCell(int i) const
{
    // Returns -1 when no digit cell follows i. firstDigitCell starts from -1 so that cell 0 is
    // checked too.
    for (int k = i + 1; k < CNT_CELLS; ++k) {
        if (isDigitCell(k))
            return k;
    }
    return -1;
}

int TOneMarkInpWin::prevDigitCell(int i) const
{
    for (int k = i - 1; k >= 0; --k) {
        if (isDigitCell(k))
            return k;
    }
    return -1;
}

void TOneMarkInpWin::clear()
{
    for (int i = 0; i < CNT_CELLS; ++i) {
        if (isDigitCell(i))
            m_cCell[i] = EMPTY_CELL;
    }
    m_iCursor = firstDigitCell();
}

void TOneMarkInpWin::setValue(int iValue)
{
    clear();
    int v = iValue < 0 ? -iValue : iValue;
    // Digits are written from the last digit cell leftwards, so 57 in three digit cells becomes
    // "057". The sign is dropped, and digits beyond the available cells are lost.
    for (int i = lastDigitCell(); i >= 0; i = prevDigitCell(i)) {
        m_cCell[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

int TOneMarkInpWin::value() const
{
    int v = 0;
    for (int i = 0; i < CNT_CELLS; ++i) {
        if (!isDigitCell(i))
            continue;
        const char c = m_cCell[i];
        // Digit cells are read left to right, with an empty cell counting as 0: an empty cell
        // followed by 5 gives 5, while 5 followed by an empty cell gives 50.
        v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return v;
}

bool TOneMarkInpWin::isEmpty() const
{
    for (int i = 0; i < CNT_CELLS; ++i) {
        if (isDigitCell(i) && m_cCell[i] != EMPTY_CELL)
            return false;
    }
    return true;
}

bool TOneMarkInpWin::IsValidInput() const
{
    // Valid means not empty, at most m_iMax, and empty only in the leading cell. "_5" passes; "5_"
    // fails, and so does "__5" with three cells.
    if (value() > m_iMax || isEmpty())
        return false;
    int cntEmpty = 0;
    bool bFilledSeen = false;
    for (int i = 0; i < CNT_CELLS; ++i) {
        if (!isDigitCell(i))
            continue;
        if (m_cCell[i] == EMPTY_CELL) {
            if (bFilledSeen)
                return false;
            ++cntEmpty;
        } else {
            bFilledSeen = true;
        }
    }
    return cntEmpty <= 1;
}

std::string TOneMarkInpWin::text() const
{
    return std::string(m_cCell, CNT_CELLS);
}

void TOneMarkInpWin::setCursor(int iCell)
{
    if (iCell < 0)
        iCell = 0;
    if (iCell < CNT_CELLS && isDigitCell(iCell)) {
        m_iCursor = iCell;
        return;
    }
    const int next = nextDigitCell(iCell);
    m_iCursor = next >= 0 ? next : lastDigitCell();
}

void TOneMarkInpWin::cursorFirst()
{
    m_iCursor = firstDigitCell();
}

void TOneMarkInpWin::cursorLast()
{
    m_iCursor = lastDigitCell();
}

bool TOneMarkInpWin::cursorOnFirst() const
{
    return m_iCursor == firstDigitCell();
}

bool TOneMarkInpWin::typeDigit(char cDigit)
{
    // A space types 0. Any other non-digit is refused and sets KF_NOT_TAKEN for the caller to
    // take.
    if (cDigit == ' ')
        cDigit = '0';
    if (cDigit < '0' || cDigit > '9') {
        m_iFlags |= KF_NOT_TAKEN;
        return false;
    }
    int iCell = m_iCursor;
    const char cOld = m_cCell[iCell];
    m_cCell[iCell] = cDigit;
    // The digit is tried in place and undone if the field's value would then exceed m_iMax.
    bool bTaken = value() <= m_iMax;
    if (!bTaken) {
        m_cCell[iCell] = cOld;
        // An empty field takes a digit too big for its first cell one cell
        // further right: 5 in an empty field is 05, not 50.
        const int iNext = nextDigitCell(iCell);
        // With m_iMax 60 and two empty cells, typing 7 gives 70, which is too big. The 7 then goes
        // into the second cell as 07, and the cursor ends on the last cell.
        if (isEmpty() && iNext >= 0) {
            m_cCell[iNext] = cDigit;
            bTaken = value() <= m_iMax;
            if (bTaken)
                iCell = iNext;
            else
                m_cCell[iNext] = EMPTY_CELL;
        }
    }
    if (!bTaken)
        return false;
    const int iNext = nextDigitCell(iCell);
    if (iNext >= 0) {
        m_iCursor = iNext;
    } else {
        m_iCursor = iCell;
        m_iFlags |= KF_RIGHT;
    }
    return true;
}

void TOneMarkInpWin::moveLeft()
{
    const int i = prevDigitCell(m_iCursor);
    if (i >= 0)
        m_iCursor = i;
    else
        m_iFlags |= KF_LEFT;
}

void TOneMarkInpWin::moveRight()
{
    const int i = nextDigitCell(m_iCursor);
    if (i >= 0)
        m_iCursor = i;
    else
        m_iFlags |= KF_RIGHT;
}

int TOneMarkInpWin::takeFlags()
{
    // Flags accumulate until they are taken, and each take clears them.
    const int f = m_iFlags;
    m_iFlags = 0;
    return f;
}

// ---- one line of fields -----------------------------------------------------------------

TMarkInputLine::TMarkInputLine() = default;

void TMarkInputLine::setActive(int cntActive)
{
    // At least one field stays active. If the current field lies beyond the new count, the first
    // field becomes current.
    if (cntActive < 1)
        cntActive = 1;
    if (cntActive > MaxJudges)
        cntActive = MaxJudges;
    m_cntActive = cntActive;
    if (m_iCurrent >= m_cntActive)
        m_iCurrent = 0;
}

void TMarkInputLine::setMaxValue(int iMax)
{
    // Every field gets the limit, active or not, so a later rise in the count of judges needs no
    // new call.
    for (auto &f : m_fields)
        f.setMaxValue(iMax);
}

void TMarkInputLine::setCurrent(int i)
{
    if (i >= 0 && i < m_cntActive)
        m_iCurrent = i;
}

void TMarkInputLine::clear()
{
    for (auto &f : m_fields)
        f.clear();
    m_iCurrent = 0;
    clearEdges();
}

bool TMarkInputLine::IsValidInput() const
{
    for (int i = 0; i < m_cntActive; ++i) {
        if (!m_fields[i].IsValidInput())
            return false;
    }
    return true;
}

void TMarkInputLine::moveLeft()
{
    TOneMarkInpWin &f = m_fields[m_iCurrent];
    f.moveLeft();
    // Running off the first cell moves to the last cell of the previous field. Running off the
    // first field marks the left edge for the page.
    if (f.takeFlags() & TOneMarkInpWin::KF_LEFT) {
        if (m_iCurrent > 0) {
            --m_iCurrent;
            m_fields[m_iCurrent].cursorLast();
        } else {
            m_bLeftEdge = true;
        }
    }
}

void TMarkInputLine::moveRight()
{
    TOneMarkInpWin &f = m_fields[m_iCurrent];
    f.moveRight();
    if (f.takeFlags() & TOneMarkInpWin::KF_RIGHT) {
        if (m_iCurrent + 1 < m_cntActive) {
            ++m_iCurrent;
            m_fields[m_iCurrent].cursorFirst();
        } else {
            m_bRightEdge = true;
        }
    }
}

void TMarkInputLine::home()
{
    m_iCurrent = 0;
    m_fields[0].cursorFirst();
}

void TMarkInputLine::end()
{
    m_iCurrent = m_cntActive - 1;
    m_fields[m_iCurrent].cursorLast();
}

bool TMarkInputLine::typeDigit(char cDigit)
{
    TOneMarkInpWin &f = m_fields[m_iCurrent];
    const bool bTaken = f.typeDigit(cDigit);
    // Flags are taken whether or not the digit was accepted, so a KF_NOT_TAKEN does not linger
    // into the next key.
    const int flags = f.takeFlags();
    if (bTaken && (flags & TOneMarkInpWin::KF_RIGHT)) {
        if (m_iCurrent + 1 < m_cntActive) {
            ++m_iCurrent;
            m_fields[m_iCurrent].cursorFirst();
        } else {
            m_bRightEdge = true;
        }
    }
    return bTaken;
}

// ---- the lines of a page ----------------------------------------------------------------

void TInputMultipleMarkLines::setActiveLines(int cntLines)
{
    // Any count of 2 or more gives two lines; any other count gives one.
    m_cntLines = cntLines >= 2 ? 2 : 1;
    if (m_iCurrentLine >= m_cntLines)
        m_iCurrentLine = LINE_A;
}

void TInputMultipleMarkLines::setJudges(int cntJudges)
{
    if (cntJudges < 1)
        cntJudges = 1;
    if (cntJudges > MaxJudges)
        cntJudges = MaxJudges;
    m_cntJudges = cntJudges;
    for (auto &l : m_lines)
        l.setActive(cntJudges);
}

void TInputMultipleMarkLines::setMaxValue(int iMax)
{
    for (auto &l : m_lines)
        l.setMaxValue(iMax);
}

void TInputMultipleMarkLines::setCurrent(int iLine, int iField)
{
    if (iLine < 0 || iLine >= m_cntLines)
        return;
    m_iCurrentLine = iLine;
    m_lines[iLine].setCurrent(iField);
    m_lines[iLine].field(m_lines[iLine].current()).cursorFirst();
}

void TInputMultipleMarkLines::clickField(int iLine, int iField, int iCell)
{
    if (iLine < 0 || iLine >= m_cntLines || iField < 0 || iField >= m_cntJudges)
        return;
    m_iCurrentLine = iLine;
    m_lines[iLine].setCurrent(iField);
    m_lines[iLine].field(iField).setCursor(iCell);
}

void TInputMultipleMarkLines::clearLine(int iLine)
{
    if (iLine < 0 || iLine >= m_cntLines)
        return;
    m_lines[iLine].clear();
    m_iCurrentLine = iLine;
}

void TInputMultipleMarkLines::clearAll()
{
    for (auto &l : m_lines)
        l.clear();
    m_iCurrentLine = LINE_A;
}

bool TInputMultipleMarkLines::IsValidInput() const
{
    for (int i = 0; i < m_cntLines; ++i) {
        if (!m_lines[i].IsValidInput())
            return false;
    }
    return true;
}

void TInputMultipleMarkLines::moveLeft()
{
    TMarkInputLine &l = m_lines[m_iCurrentLine];
    l.moveLeft();
    if (l.leftEdge()) {
        // The edge is cleared at once. From line B the cursor goes to the end of line A; on line A
        // nothing more happens.
        l.clearEdges();
        if (m_iCurrentLine == LINE_B) {
            m_iCurrentLine = LINE_A;
            m_lines[LINE_A].end();
        }
    }
}

void TInputMultipleMarkLines::moveRight()
{
    TMarkInputLine &l = m_lines[m_iCurrentLine];
    l.moveRight();
    if (l.rightEdge()) {
        l.clearEdges();
        if (m_iCurrentLine == LINE_A && m_cntLines > 1) {
            m_iCurrentLine = LINE_B;
            m_lines[LINE_B].home();
        }
    }
}

eMarkKeyAction TInputMultipleMarkLines::handleKey(eMarkKey key, char cDigit)
{
    TMarkInputLine &l = m_lines[m_iCurrentLine];
    switch (key) {
    case eMarkKey::Digit: {
        if (!l.typeDigit(cDigit))
            return eMarkKeyAction::Beep;
        // Filling the last cell of line A continues at the start of line B, as moving right would.
        if (l.rightEdge()) {
            l.clearEdges();
            if (m_iCurrentLine == LINE_A && m_cntLines > 1) {
                m_iCurrentLine = LINE_B;
                m_lines[LINE_B].home();
            }
        }
        return eMarkKeyAction::Redraw;
    }
    case eMarkKey::Left:
    // Backspace only moves the cursor left; it does not erase a digit.
    case eMarkKey::Backspace:
        moveLeft();
        return eMarkKeyAction::Redraw;
    case eMarkKey::Right:
        moveRight();
        return eMarkKeyAction::Redraw;
    case eMarkKey::Home:
        l.home();
        return eMarkKeyAction::Redraw;
    case eMarkKey::End:
        l.end();
        return eMarkKeyAction::Redraw;
    case eMarkKey::Up:
    case eMarkKey::Down: {
        // Up and Down keep the judge and the cell, so the cursor stays in the same column. With
        // one line, or when already on the target line, nothing happens.
        const int iTarget = key == eMarkKey::Up ? LINE_A : LINE_B;
        if (iTarget >= m_cntLines || iTarget == m_iCurrentLine)
            return eMarkKeyAction::None;
        const int iJudge = l.current();
        const int iCell = l.field(iJudge).cursor();
        m_iCurrentLine = iTarget;
        m_lines[iTarget].setCurrent(iJudge);
        m_lines[iTarget].field(iJudge).setCursor(iCell);
        return eMarkKeyAction::Redraw;
    }
    case eMarkKey::Enter:
        return eMarkKeyAction::Enter;
    case eMarkKey::Esc:
        return eMarkKeyAction::Esc;
    case eMarkKey::CtrlY:
        clearLine(m_iCurrentLine);
        return eMarkKeyAction::Redraw;
    case eMarkKey::AltY:
        clearAll();
        return eMarkKeyAction::Redraw;
    case eMarkKey::Other:
        break;
    }
    return eMarkKeyAction::None;
}

// ---- around the fields ------------------------------------------------------------------

namespace rol {

bool IsMarkEntryDone(const Teilnehmer &rec, int iPart, int iFigure)
{
    // A called-back competitor counts as done. The compulsory part is done per figure, and the
    // other parts are done when their block is complete. An unknown part, or a figure out of
    // range, is not done.
    if (rec.bCalledBack)
        return true;
    switch (iPart) {
    case PART_COMP:
        return iFigure >= 1 && iFigure <= CNT_MARKS_COMP && rec.Line[iFigure - 1].bEntered != 0;
    case PART_SHORT:
    case PART_LONG:
        return rec.ResultBlock[iPart - 1].bComplete != 0;
    default:
        return false;
    }
}

std::string MarkInputFigureEntry(const KDA &kda, int iPos)
{
    if (iPos < 1 || iPos > CNT_MARKS_COMP)
        return std::string();
    const int n = kda.FigureNo[iPos - 1];
    std::string name;
    // In a dance competition, a number of 0 or less gives no name; figures are named together with
    // their variant.
    if (IsDanceKind(kda.Wettbewerb))
        name = n > 0 ? _Competition::compulsoryDanceName(n) : std::string();
    else
        name = _Competition::figureName(n, kda.FigureVariant[iPos - 1]);
    char szText[32];
    // The label reads "iPos: [n] " followed by the name, e.g. "2: [14] " and then the name.
    std::snprintf(szText, sizeof szText, "%d: [%d] ", iPos, n);
    return szText + name;
}

} // namespace rol
