// The table lists of the reports.
#include "config/roltexts.h"
#include "model/calc/rolJuryPlacement.h"
#include "model/calc/roltovorder.h"
#include "model/competition/rolchampionship.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"
#include "reports/rollists.h"

#include <algorithm>
#include <cstdio>

#define ROL_MODULE "reports/rollisttables"

namespace {

// Plain decimal text with no padding or grouping, for places, positions, judge numbers and
// competitor numbers; for example 7 gives "7".
std::string number(int iValue)
{
    return std::to_string(iValue);
}

// A text with its "#" replaced by the digit of a one-digit number.
std::string withDigit(std::string text, int iNumber)
{
    // The digit is formed as '0' + iNumber, so only 0..9 give a digit; callers pass a 1-based row
    // or judge number, for example 3 gives '3'. The text is taken by value, so the caller's string
    // stays unchanged.
    ReplaceHashMark(static_cast<char>('0' + iNumber), text);
    return text;
}

bool isNamed(const char (&field)[SZ_PERSON_NAME])
{
    // A person counts as named when the field holds at least one character within its
    // SZ_PERSON_NAME bytes. The jury lists use this to decide whether the referee and assistant
    // rows get their labels.
    return rol::fieldLen(field, SZ_PERSON_NAME) > 0;
}

// Low byte of a decided-by code: status codes arrive widened from a signed byte.
int decidedByCode(const ErgLine &line)
{
    // A code kept in a signed byte widens to a negative int: a stored -56 becomes -56, and masking
    // gives 200. The "< 200" checks in this file therefore compare the 0..255 value.
    return line.DecidedBy & 0xFF;
}

bool isSkaterNumber(int iSkater)
{
    // Accepts the whole 1..TMaxTene range, not just 1..skaterCount as isCompetitor does. This is
    // enough to keep skater(iSkater), which indexes iSkater - 1, inside the records array.
    return iSkater >= 1 && iSkater <= TMaxTene;
}

} // namespace

// ---- TTDCList ------------------------------------------------------------------------------------

TTDCList::TTDCList(_Competition *pComp, int iHeaderFontSize, int iBodyFontSize, int iTableAlignment)
    : m_source(pComp)
    , m_iHeaderFontSize(iHeaderFontSize)
    , m_iBodyFontSize(iBodyFontSize)
    , m_iTableAlignment(iTableAlignment)
{
}

// The range is inclusive. Until it is set, both ends stay -1, no column matches, and every cell
// has one line.
void TTDCList::setTwoLineColumns(int iFirst, int iLast)
{
    m_iTwoLineFirst = iFirst;
    m_iTwoLineLast = iLast;
}

int TTDCList::getLineCount(int iColumn, int iRow) const
{
    // Columns in the two-line range take the line count of the row's own competitor. A row with
    // competitor 0 asks nameLines for a number that is no competitor and so gets competitorLines.
    // Example: in a pairs result list, columns 1 and 2 get 2 lines and the rest get 1.
    if (iColumn >= m_iTwoLineFirst && iColumn <= m_iTwoLineLast)
        return m_source.nameLines(skaterOfRow(iRow));
    return 1;
}

void TTDCList::getHeaderText(int /*iColumn*/, std::string &text) const
{
    // Lists that show a header override this. Any column they leave out stays blank.
    text.clear();
}

void TTDCList::getFooterText(int /*iColumn*/, std::string &text) const
{
    // No list in this file overrides the footer, so footer cells are always empty.
    text.clear();
}

void TTDCList::checkRow(int iRow) const
{
    // Every row accessor below calls this before it uses the row to index Line, m_Position or
    // m_Line.
    ROL_ASSERT(iRow >= 0 && iRow < getRowCount());
}

// ---- TTDCResultList ----------------------------------------------------------------------------------

int TTDCResultList::JudgeColumns(int cntJudges)
{
    // Judge columns come in odd counts: each threshold that is passed adds two columns. For 5
    // judges, 5 > 2 and 5 > 4 give 1 + 2 + 2 = 5 columns. For 4 judges the count is 3, for 6 it is
    // 5, from 9 judges up it stays at 9, and below 1 it is 0.
    if (cntJudges < 1)
        return 0;
    int cntColumns = 1;
    for (const int iAbove : {2, 4, 6, 8}) {
        if (cntJudges > iAbove)
            cntColumns += 2;
    }
    return cntColumns;
}

// Columns 0..6 are place, names, nations, association, points, majority and criterion. Judge j
// goes in column 6 + j, which getHeaderText and getCellData both rely on.
TTDCResultList::TTDCResultList(_Competition *pComp, int iKind)
    : TTDCList(pComp, 90, 100, RA_CENTRE)
    , m_iKind(iKind)
{
    // The kind picks GrandTotal[kind - 1] or a single figure, so anything outside 1..10 would
    // index outside those.
    ROL_ASSERT(iKind >= 1 && iKind <= 10);
    addColumn(3, RA_RIGHT);
    addColumn(28, RA_LEFT);
    addColumn(21, RA_LEFT);
    // With the second language, column 3 is never filled (neither header nor cells), so it shrinks
    // to width 1.
    addColumn(m_source.secondLanguage() ? 1 : 8, RA_LEFT);
    addColumn(10, RA_LEFT);
    addColumn(6, RA_LEFT);
    addColumn(8, RA_LEFT);
    // The number of columns comes from JudgeColumns, not from the panel size. A panel of 4 gets 3
    // judge columns.
    const int cntJudgeColumns = JudgeColumns(m_source.judgeCount());
    for (int j = 0; j < cntJudgeColumns; ++j)
        addColumn(3, RA_RIGHT);
    setHeaderShown(true);
    // Names and nations take one line per name slot of the row's competitor.
    setTwoLineColumns(1, 2);
}

void TTDCResultList::setResult(const Erg *pResult)
{
    // Only the pointer is kept, so the Erg must stay alive for as long as the list is drawn.
    ROL_ASSERT(pResult != NULL);
    m_pResult = pResult;
    // A damaged file may claim more lines than the table holds.
    m_cntRated = std::clamp<int>(pResult->AnzGewLf, 0, TMaxTene);
    // Removed lines are clamped to the room left after the rated ones, so rated plus removed never
    // exceeds TMaxTene. With TMaxTene - 2 rated lines and 5 removed, only 2 removed rows appear.
    const int cntRemoved = std::clamp<int>(pResult->cntRemoved, 0, TMaxTene - m_cntRated);
    debugPrint("TTDCResultList::setResult: iAnzGewLf=%d  iAnzZurLf=%d  anzLf=%d\n", pResult->AnzGewLf,
               pResult->cntRemoved, m_cntRated + cntRemoved);
    // Row i is Line[i]. Rated lines come first and the removed lines follow, and m_cntRated marks
    // the boundary.
    setRowCount(m_cntRated + cntRemoved);
}

void TTDCResultList::setPlacement(const cJudgesPlacement *pPlacement)
{
    // A null placement leaves every judge cell empty; the other columns are not affected.
    m_pPlacement = pPlacement;
}

int TTDCResultList::skaterOfRow(int iRow) const
{
    checkRow(iRow);
    // Rows map one-to-one onto the result's lines, so a removed line still gives its competitor
    // for the line count.
    return m_pResult->Line[iRow].Skater;
}

// Column 0 has no header. Judge columns are numbered by iColumn - 6, so column 7 reads "1". Column
// 3 uses the same condition as its cells.
void TTDCResultList::getHeaderText(int iColumn, std::string &text) const
{
    text.clear();
    switch (iColumn) {
    case 0:
        break;
    case 1:
        text = m_source.text(150);
        break;
    case 2:
        text = m_source.text(152);
        break;
    case 3:
        if (!m_source.secondLanguage() && m_source.showAssoc())
            text = m_source.text(153);
        break;
    case 4:
        text = m_source.text(169);
        break;
    case 5:
        text = m_source.text(163);
        break;
    case 6:
        text = m_source.text(171);
        break;
    default:
        text = number(iColumn - 6);
        break;
    }
}

void TTDCResultList::getCellData(std::string &text, int iColumn, int iRow, int iLine) const
{
    debugPrint("TTDCResultList::getCellData: Col: %d  Row: %d  Line: %d\n", iColumn, iRow, iLine);
    text.clear();
    checkRow(iRow);
    const ErgLine &line = m_pResult->Line[iRow];
    // Rows from m_cntRated on are lines out of the result. They get "*" as place and no points or
    // judge placements.
    const bool bRated = iRow < m_cntRated;
    const int iSkater = line.Skater;
    // The place is drawn on the first line only. The row's other lines in column 0 stay blank.
    if (iColumn == 0) {
        if (iLine == 0)
            text = bRated ? number(line.Place) : "*";
        return;
    }
    // Anything past the place column reads the competitor's record, so a line with an out-of-range
    // number shows only its place.
    if (!isSkaterNumber(iSkater))
        return;
    switch (iColumn) {
    case 1:
        text = m_source.name(iSkater, iLine);
        return;
    case 2:
        text = m_source.nation(iSkater, iLine);
        return;
    default:
        break;
    }
    // Association, points, majority, criterion and judges fill the first line only.
    if (iLine != 0)
        return;
    const int iCode = decidedByCode(line);
    switch (iColumn) {
    case 3:
        if (!m_source.secondLanguage() && m_source.showAssoc())
            text = m_source.assoc(iSkater);
        break;
    case 4:
        // For kinds 7..10, FigureOfResultKind gives 1..4 and the points are that figure's Sum
        // times 100, on the same scale as GrandTotal. For example, kind 8 reads Line[1].Sum. Kinds
        // 1..6 get 0 and read GrandTotal[kind - 1].
        if (bRated) {
            const int iFigure = FigureOfResultKind(m_iKind);
            const Teilnehmer &t = m_source.skater(iSkater);
            const long points = iFigure ? static_cast<long>(t.Line[iFigure - 1].Sum) * 100 : t.GrandTotal[m_iKind - 1];
            text = FormatFixed(points, 8, 3);
        }
        break;
    // The majority value is shown only while the decided-by code is below 200.
    case 5:
        if (iCode < 200)
            text = FormatFixed(line.Crit[CRIT_MAJORITY], 5, 1);
        break;
    case 6:
        // A line out of the result says why: "zurückgenommen" and the like.
        if (iCode < 200 || !bRated)
            text = GetStatusLabel(iCode);
        break;
    default:
        // Judge placements are shown only for rated rows. The number comes from the placement
        // table, looked up by judge number j and competitor number.
        if (bRated) {
            const int j = iColumn - 6;
            if (j >= 1 && j <= m_source.judgeCount()) {
                if (m_pPlacement != nullptr)
                    text = number(m_pPlacement->GetPlacement(j, iSkater));
            } else {
                text = "*";
            }
        }
        break;
    }
}

// ---- TTDCOrderList -----------------------------------------------------------------------------------

TTDCOrderList::TTDCOrderList(_Competition *pComp, int iPart)
    : TTDCList(pComp, 120, 120, RA_CENTRE)
    , m_iPart(iPart)
{
    // The part indexes SkatingOrder[iPart - 1], so only parts 1..3 exist.
    ROL_ASSERT(iPart >= 1 && iPart <= 3);
    int cntRows = 0;
    // Each occupied slot keeps its 1-based position. Take the order 5, 0, 3, 7 with competitor 3
    // called back: m_Position becomes {1, 4}, and the rows show positions 1 and 4 with the gaps
    // left in.
    for (int pos = 1; pos <= m_source.skaterCount(); ++pos) {
        const int iSkater = m_source.kda().SkatingOrder[iPart - 1][pos - 1];
        // A competitor called back before the part skates no more in it: the
        // list leaves her out and the others keep their positions.
        if (iSkater > 0 && !(m_source.isCompetitor(iSkater) && IsCalledBackFromPart(m_source.skater(iSkater), iPart)))
            m_Position[cntRows++] = pos;
    }
    // The row count is known only after the scan, because empty slots and called-back competitors
    // are dropped.
    setRowCount(cntRows);
    addColumn(3, RA_RIGHT);
    addColumn(30, RA_LEFT);
    addColumn(25, RA_LEFT);
    addColumn(8, RA_LEFT);
    setHeaderShown(true);
    setTwoLineColumns(1, 2);
}

// Row to position, then position to the competitor in that slot.
int TTDCOrderList::skaterOfRow(int iRow) const
{
    checkRow(iRow);
    return m_source.kda().SkatingOrder[m_iPart - 1][m_Position[iRow] - 1];
}

// Column 3 gets its header whenever the first language is used, without the showAssoc check the
// result list makes.
void TTDCOrderList::getHeaderText(int iColumn, std::string &text) const
{
    text.clear();
    if (iColumn == 1)
        text = m_source.text(150);
    else if (iColumn == 2)
        text = m_source.text(152);
    else if (iColumn == 3 && !m_source.secondLanguage())
        text = m_source.text(153);
}

void TTDCOrderList::getCellData(std::string &text, int iColumn, int iRow, int iLine) const
{
    text.clear();
    checkRow(iRow);
    // Column 0 shows the stored position, not the row number, so the gaps left by skipped slots
    // stay visible.
    const int iPosition = m_Position[iRow];
    const int iSkater = m_source.kda().SkatingOrder[m_iPart - 1][iPosition - 1];
    if (iColumn == 0) {
        text = number(iPosition);
        return;
    }
    // A slot number beyond TMaxTene leaves the row with its position only.
    if (!isSkaterNumber(iSkater))
        return;
    if (iColumn == 1)
        text = m_source.name(iSkater, iLine);
    else if (iColumn == 2)
        text = m_source.nation(iSkater, iLine);
    else if (iColumn == 3 && !m_source.secondLanguage())
        text = m_source.assoc(iSkater);
}

// ---- TTDCFigsList and TTDCDanceList -----------------------------------------------------------------------

TTDCFigsList::TTDCFigsList(_Competition *pComp)
    : TTDCList(pComp, 80, 80, RA_CENTRE)
{
    // One row per compulsory figure, clamped so FigureNo[iRow] stays within its CNT_MARKS_COMP
    // slots.
    setRowCount(std::clamp<int>(m_source.kda().cntFigures, 0, CNT_MARKS_COMP));
    addColumn(10, RA_LEFT);
    addColumn(3, RA_RIGHT);
    addColumn(10, RA_LEFT);
}

void TTDCFigsList::getCellData(std::string &text, int iColumn, int iRow, int /*iLine*/) const
{
    text.clear();
    checkRow(iRow);
    const KDA &kda = m_source.kda();
    if (iColumn == 0) {
        text = withDigit(m_source.text(176), iRow + 1);
    } else if (iColumn == 1) {
        text = number(kda.FigureNo[iRow]);
    } else if (iColumn == 2) {
        char name[256];
        // The name is written into a fixed local buffer whose size is passed along.
        GetSingleFigureName(kda.FigureNo[iRow], kda.FigureVariant[iRow], name, sizeof name);
        text = name;
    }
}

TTDCDanceList::TTDCDanceList(_Competition *pComp)
    : TTDCList(pComp, 80, 80, RA_CENTRE)
{
    const KDA &kda = m_source.kda();
    // One extra row is added when bCompShortCombined is set.
    setRowCount(std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP) + (kda.bCompShortCombined ? 1 : 0));
    addColumn(10, RA_LEFT);
    addColumn(3, RA_RIGHT);
    addColumn(10, RA_LEFT);
}

void TTDCDanceList::getCellData(std::string &text, int iColumn, int iRow, int /*iLine*/) const
{
    text.clear();
    checkRow(iRow);
    const KDA &kda = m_source.kda();
    // Rows at or beyond the clamped figure count form the pattern row. Example: with 2 figures and
    // the flag set, rows 0 and 1 are compulsory dances, and row 2 reads FigureNo[CNT_MARKS_COMP -
    // 1].
    const bool bPatternRow = iRow >= std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP);
    // The original set pattern dance is kept in the last figure slot.
    const int iDance = bPatternRow ? kda.FigureNo[CNT_MARKS_COMP - 1] : kda.FigureNo[iRow];
    char name[256];
    switch (iColumn) {
    case 0:
        // Compulsory rows get a numbered label. The pattern row's label depends on whether the
        // kind is solo dance.
        if (!bPatternRow)
            text = withDigit(m_source.text(177), iRow + 1);
        else
            text = m_source.text(kda.Wettbewerb == CK_SoloDance ? 215 : 178);
        break;
    case 1:
        text = number(iDance);
        break;
    case 2:
        // The pattern row and the compulsory rows take their names from different name tables,
        // both keyed by the dance number.
        if (bPatternRow)
            GetOspDanceName(iDance, name, sizeof name);
        else
            GetCompulsoryDanceName(iDance, name, sizeof name);
        text = name;
        break;
    default:
        break;
    }
}

// ---- TTDCCompList --------------------------------------------------------------------------------------

int TTDCCompList::BodyFontSize(int cntSkater)
{
    // Bigger fields get smaller body text. For example, 44 competitors give 120, 50 give 100, 53
    // give 90 and 61 give 80.
    if (cntSkater > 60)
        return 80;
    if (cntSkater > 52)
        return 90;
    if (cntSkater > 48)
        return 100;
    if (cntSkater > 44)
        return 110;
    return 120;
}

// The skating-order option is read once, here. Changing it later does not affect a list that
// already exists.
TTDCCompList::TTDCCompList(_Competition *pComp)
    : TTDCList(pComp, 120, 120, RA_CENTRE)
    , m_bShowOrder(GetDisplayOption(DO_SKATING_ORDER_ON_COMPETITOR_REP))
{
    setRowCount(m_source.skaterCount());
    // This replaces the body size passed to the base class, which needed a value before the
    // competitor count was known.
    m_iBodyFontSize = BodyFontSize(m_source.skaterCount());
    addColumn(3, RA_RIGHT);
    addColumn(25, RA_LEFT);
    addColumn(20, RA_LEFT);
    addColumn(8, RA_LEFT);
    // Columns 4, 5 and 6 show the competitor's position in parts 1, 2 and 3.
    for (int p = 1; p <= 3; ++p)
        addColumn(3, RA_RIGHT);
    setHeaderShown(true);
    setTwoLineColumns(1, 2);
}

bool TTDCCompList::orderShown(int iPart) const
{
    // A part's column is filled only when the option is on and bPartActive marks the part.
    return m_bShowOrder && m_source.kda().bPartActive[iPart] != 0;
}

void TTDCCompList::getHeaderText(int iColumn, std::string &text) const
{
    text.clear();
    // The part codes depend on the competition kind. Dance kinds name all three parts differently,
    // and part 2 also tells dance, solo dance and the other kinds apart.
    const int iKind = m_source.kda().Wettbewerb;
    const bool bDance = IsDanceKind(iKind);
    switch (iColumn) {
    case 1:
        text = m_source.text(150);
        break;
    case 2:
        text = m_source.text(152);
        break;
    case 3:
        if (m_source.showAssoc())
            text = m_source.text(153);
        break;
    case 4:
        if (orderShown(1))
            text = bDance ? "CD" : "CF";
        break;
    case 5:
        if (orderShown(2))
            text = iKind == CK_Dance ? "OD" : iKind == CK_SoloDance ? "OSP" : "SP";
        break;
    case 6:
        if (orderShown(3))
            text = bDance ? "FD" : "LP";
        break;
    default:
        break;
    }
}

void TTDCCompList::getCellData(std::string &text, int iColumn, int iRow, int iLine) const
{
    text.clear();
    checkRow(iRow);
    // Rows list competitors by number, row 0 being competitor 1.
    const int iSkater = iRow + 1;
    switch (iColumn) {
    case 0:
        text = number(iSkater);
        break;
    case 1:
        text = m_source.name(iSkater, iLine);
        break;
    case 2:
        text = m_source.nation(iSkater, iLine);
        break;
    case 3:
        if (m_source.showAssoc())
            text = m_source.assoc(iSkater);
        break;
    default: {
        // Column 4 maps to part 1. A linear search through that part's order finds the position; a
        // competitor missing from the order leaves the cell empty.
        const int iPart = iColumn - 3;
        if (iPart < 1 || iPart > 3 || !orderShown(iPart))
            break;
        for (int pos = 1; pos <= m_source.skaterCount(); ++pos) {
            if (m_source.kda().SkatingOrder[iPart - 1][pos - 1] == iSkater) {
                text = number(pos);
                break;
            }
        }
        break;
    }
    }
}

// ---- TTDCJuryExtList -------------------------------------------------------------------------------------

TTDCJuryExtList::TTDCJuryExtList(_Competition *pComp, int /*iKind*/, bool bStatistics,
                                 const cJudgesPlacement *pPlacement)
    : TTDCList(pComp, 80, 80, RA_CENTRE)
    , m_bStatistics(bStatistics)
    , m_pPlacement(pPlacement)
{
    // Rows 0..4 carry the referee and assistant in columns 0 and 1, so the table keeps at least 5
    // rows even for a smaller panel.
    setRowCount(std::max(m_source.judgeCount(), 5));
    // Columns 2 and 4 are never filled and only space out the referee block from the judge block.
    addColumn(20, RA_LEFT);
    addColumn(8, RA_LEFT);
    addColumn(2, RA_LEFT);
    addColumn(15, RA_LEFT);
    addColumn(1, RA_LEFT);
    addColumn(20, RA_LEFT);
    addColumn(8, RA_LEFT);
    // Six statistics columns, 7..12, follow the seven base columns only when statistics are asked
    // for.
    if (bStatistics) {
        for (const int iWidth : {3, 3, 3, 5, 5, 4})
            addColumn(iWidth, RA_RIGHT);
    }
    setHeaderShown(true);
}

void TTDCJuryExtList::getHeaderText(int iColumn, std::string &text) const
{
    // The six statistics headers line up with columns 7..12, which is why the index is iColumn -
    // 7.
    static const char *const statistics[] = {"3", "10", "MS", "AC", "avg", "CM"};
    text.clear();
    if (iColumn == 0)
        text = GetCompetitionText(m_source.kda(), 3, 0);
    else if (m_bStatistics && iColumn >= 7 && iColumn <= 12)
        text = statistics[iColumn - 7];
}

void TTDCJuryExtList::getCellData(std::string &text, int iColumn, int iRow, int /*iLine*/) const
{
    text.clear();
    checkRow(iRow);
    const KDA &kda = m_source.kda();
    // The referee takes rows 0 (label, when named) and 1 (name). The assistant takes rows 3
    // (label, when named) and 4 (name). Row 2 stays empty in these columns.
    const bool bReferee = isNamed(kda.szReferee);
    const bool bAssistent = isNamed(kda.szAssistent);
    const bool bJudgeRow = iRow < m_source.judgeCount();
    // The index is clamped so the padding rows beyond the judge array still bind to a valid
    // element; its fields are read only in judge rows.
    const sJudge &judge = kda.Judge[std::min(iRow, MaxJudges - 1)];
    switch (iColumn) {
    case 0:
        if (iRow == 0 && bReferee)
            text = m_source.text(172);
        else if (iRow == 1)
            text = rol::fieldStr(kda.szReferee);
        else if (iRow == 3 && bAssistent)
            text = m_source.text(173);
        else if (iRow == 4)
            text = rol::fieldStr(kda.szAssistent);
        break;
    case 1:
        if (iRow == 1)
            text = rol::fieldStr(kda.szRefereeNat);
        else if (iRow == 4)
            text = rol::fieldStr(kda.szAssistentNat);
        break;
    case 3:
        if (bJudgeRow)
            text = withDigit(m_source.text(175), iRow + 1);
        break;
    case 5:
        if (bJudgeRow)
            text = rol::fieldStr(judge.szName);
        break;
    case 6:
        if (bJudgeRow)
            text = rol::fieldStr(judge.szNation);
        break;
    default:
        // Statistics need a judge row, statistics switched on and a placement object. The record
        // is zeroed before GetJudgeStat fills it for judge iRow + 1.
        if (m_bStatistics && bJudgeRow && m_pPlacement != nullptr && iColumn >= 7 && iColumn <= 12) {
            sJudgeStat stat{};
            m_pPlacement->GetJudgeStat(iRow + 1, &stat);
            switch (iColumn) {
            case 7:
                text = number(stat.PodiumHits);
                break;
            case 8:
                text = number(stat.TopTenHits);
                break;
            case 9:
                text = number(stat.DeviatingCount);
                break;
            case 10:
                // Agreement is printed as a whole number followed by " %".
                text = number(stat.Agreement) + " %";
                break;
            case 11:
                text = FormatFixed(stat.AvgDeviation, 3, 1);
                break;
            default:
                text = number(stat.DeviationSum);
                break;
            }
        }
        break;
    }
}

// ---- TTDCJuryList -------------------------------------------------------------------------------------------

TTDCJuryList::TTDCJuryList(_Competition *pComp)
    : TTDCList(pComp, 120, 120, RA_CENTRE)
{
    const KDA &kda = m_source.kda();
    // Judges start at row 3 when the referee or the assistant is named, and at row 2 when neither
    // is. With only the referee named, row 1 and row 2 stay blank.
    m_iFirstJudgeRow = isNamed(kda.szReferee) || isNamed(kda.szAssistent) ? 3 : 2;
    setRowCount(m_source.judgeCount() + m_iFirstJudgeRow);
    addColumn(15, RA_LEFT);
    addColumn(20, RA_LEFT);
    addColumn(20, RA_LEFT);
    setHeaderShown(true);
}

void TTDCJuryList::getCellData(std::string &text, int iColumn, int iRow, int /*iLine*/) const
{
    text.clear();
    checkRow(iRow);
    const KDA &kda = m_source.kda();
    // Each of rows 0 and 1 is filled only if its own person is named. Otherwise the row stays
    // blank, unless judges start there.
    if (iRow == 0 && isNamed(kda.szReferee)) {
        text = iColumn == 0   ? m_source.text(172)
               : iColumn == 1 ? rol::fieldStr(kda.szReferee)
                              : rol::fieldStr(kda.szRefereeNat);
    } else if (iRow == 1 && isNamed(kda.szAssistent)) {
        text = iColumn == 0   ? m_source.text(173)
               : iColumn == 1 ? rol::fieldStr(kda.szAssistent)
                              : rol::fieldStr(kda.szAssistentNat);
    } else if (iRow >= m_iFirstJudgeRow) {
        // The judge number counts from the first judge row. With m_iFirstJudgeRow 3, row 3 is
        // judge 1 and row 4 is judge 2.
        const int j = iRow - m_iFirstJudgeRow + 1;
        const sJudge &judge = kda.Judge[j - 1];
        text = iColumn == 0   ? withDigit(m_source.text(175), j)
               : iColumn == 1 ? rol::fieldStr(judge.szName)
                              : rol::fieldStr(judge.szNation);
    }
}

// ---- TTDCPointsList ------------------------------------------------------------------------------------------

TTDCPointsList::TTDCPointsList(_Competition *pComp, int iPart)
    : TTDCList(pComp, 100, 100, RA_CENTRE)
    , m_iPart(iPart)
{
    // The part indexes ResultBlock[iPart - 1] and GrandTotal[iPart - 1].
    ROL_ASSERT(iPart >= 1 && iPart <= CNT_RESULT_BLOCKS);
    setRowCount(m_source.skaterCount());
    addColumn(2, RA_RIGHT);
    addColumn(18, RA_LEFT);
    addColumn(5, RA_LEFT);
    // One column for every judge, not the odd JudgeColumns count, then the total. With 5 judges
    // the judges fill columns 3..7 and the total sits in column 8.
    for (int j = 1; j <= m_source.judgeCount(); ++j)
        addColumn(4, RA_RIGHT);
    addColumn(6, RA_RIGHT);
    setHeaderShown(true);
    setTwoLineColumns(1, 2);
}

void TTDCPointsList::getHeaderText(int iColumn, std::string &text) const
{
    text.clear();
    const int cntJudges = m_source.judgeCount();
    if (iColumn == 1)
        text = m_source.text(150);
    else if (iColumn == 2)
        text = m_source.text(152);
    else if (iColumn >= 3 && iColumn < 3 + cntJudges)
        text = rol::fieldStr(m_source.kda().Judge[iColumn - 3].szNation);
    else if (iColumn == 3 + cntJudges)
        text = m_source.text(169);
}

void TTDCPointsList::getCellData(std::string &text, int iColumn, int iRow, int iLine) const
{
    text.clear();
    checkRow(iRow);
    const int iSkater = iRow + 1;
    const int cntJudges = m_source.judgeCount();
    const Teilnehmer &t = m_source.skater(iSkater);
    if (iColumn == 0)
        text = number(iSkater);
    else if (iColumn == 1)
        text = m_source.name(iSkater, iLine);
    else if (iColumn == 2)
        text = m_source.nationCode(iSkater, iLine);
    else if (iColumn >= 3 && iColumn < 3 + cntJudges)
        text = FormatFixed(t.ResultBlock[m_iPart - 1].JudgeTotal[iColumn - 3], 6, 3);
    else if (iColumn == 3 + cntJudges)
        text = FormatFixed(t.GrandTotal[m_iPart - 1], 7, 3);
}

// ---- TTDCTovList -------------------------------------------------------------------------------------------------

TTDCTovList::TTDCTovList(_Competition *pComp, int /*iKind*/, const TOVSortingOrder *pOrder, const TovRow *pTov,
                         const Erg *pResult)
    : TTDCList(pComp, 90, 100, RA_LEFT)
    , m_pOrder(pOrder)
    , m_pTov(pTov)
    , m_pResult(pResult)
{
    ROL_ASSERT(pOrder != NULL);
    ROL_ASSERT(pTov != NULL);
    ROL_ASSERT(pResult != NULL);
    // Rows, and the grid columns added below, both follow the order's EntryCount, clamped to the
    // record table size.
    m_cntListed = std::clamp<int>(pOrder->EntryCount, 0, TMaxTene);
    setRowCount(m_cntListed);
    addColumn(2, RA_RIGHT);
    addColumn(18, RA_LEFT);
    addColumn(6, RA_LEFT);
    // A cell holds tenths, "4.5" at most: three characters.
    for (int k = 0; k < m_cntListed; ++k)
        addColumn(3, RA_RIGHT);
    addColumn(4, RA_RIGHT);
    setHeaderShown(true);
    setTwoLineColumns(1, 2);
}

int TTDCTovList::skaterOfRow(int iRow) const
{
    checkRow(iRow);
    // Get takes 1-based positions, so row 0 is position 1.
    return m_pOrder->Get(iRow + 1);
}

const ErgLine *TTDCTovList::lineOf(int iSkater) const
{
    // The bounds match TTDCResultList::setResult, so the search covers the rated lines and then
    // the removed ones.
    const int cntRated = std::clamp<int>(m_pResult->AnzGewLf, 0, TMaxTene);
    const int cntLines = cntRated + std::clamp<int>(m_pResult->cntRemoved, 0, TMaxTene - cntRated);
    for (int l = 0; l < cntLines; ++l) {
        if (m_pResult->Line[l].Skater == iSkater)
            return &m_pResult->Line[l];
    }
    // The competitor has no line in the result, and the majority cell stays empty.
    return nullptr;
}

void TTDCTovList::getHeaderText(int iColumn, std::string &text) const
{
    text.clear();
    if (iColumn == 1)
        text = m_source.text(150);
    else if (iColumn == 2)
        text = m_source.text(152);
    else if (iColumn >= 3 && iColumn < 3 + m_cntListed)
        text = number(m_pOrder->Get(iColumn - 2));
    else if (iColumn == 3 + m_cntListed)
        text = m_source.text(163);
}

void TTDCTovList::getCellData(std::string &text, int iColumn, int iRow, int iLine) const
{
    debugPrint("TTDCTovList::getCellData: Col: %d  Row: %d  Line: %d\n", iColumn, iRow, iLine);
    debugPrint("TTDCTovList::getCellData: PERG(pResult, AnzGewLf)=%d\n", m_pResult->AnzGewLf);
    text.clear();
    checkRow(iRow);
    const int iSkater = m_pOrder->Get(iRow + 1);
    if (iColumn == 0) {
        text = number(iSkater);
        return;
    }
    // A row whose number is no competitor shows only that number.
    if (!m_source.isCompetitor(iSkater))
        return;
    if (iColumn == 1) {
        text = m_source.name(iSkater, iLine);
    } else if (iColumn == 2) {
        text = m_source.nationCode(iSkater, iLine);
    } else if (iColumn >= 3 && iColumn < 3 + m_cntListed) {
        const int iSkNdx = m_pOrder->Get(iColumn - 2);
        debugPrint("TTDCTovList::getCellData: iSkNdx=%d\n", iSkNdx);
        // Grid cells hold "*" for a column that is no competitor and "-" where a competitor meets
        // itself. Any other cell holds the row competitor's entry against the column competitor.
        if (!m_source.isCompetitor(iSkNdx))
            text = "*";
        else if (iSkNdx == iSkater)
            text = "-";
        else
            text = FormatFixed(m_pTov[iSkater - 1][iSkNdx - 1], 4, 1); // tenths, as the M.V. column
    } else if (iColumn == 3 + m_cntListed) {
        const ErgLine *pLine = lineOf(iSkater);
        // The majority value is shown only when a result line exists and its decided-by code is
        // below 200.
        if (pLine != nullptr && decidedByCode(*pLine) < 200)
            text = FormatFixed(pLine->Crit[CRIT_MAJORITY], 5, 1);
    }
}

// ---- mark lists -----------------------------------------------------------------------------------------------------

TTDCMarkListSkater::TTDCMarkListSkater(_Competition *pComp)
    : TTDCList(pComp, 144, 144, RA_LEFT)
{
    // One row holds the whole competitor block. The names and nations cells grow to the
    // competitor's line count.
    setRowCount(1);
    addColumn(3, RA_RIGHT);
    addColumn(36, RA_LEFT);
    addColumn(21, RA_LEFT);
    addColumn(8, RA_LEFT);
    setSpaceFactor(0.25);
    setTwoLineColumns(1, 2);
}

void TTDCMarkListSkater::getCellData(std::string &text, int iColumn, int iRow, int iLine) const
{
    text.clear();
    checkRow(iRow);
    ROL_ASSERT(m_iSkater >= 1 && m_iSkater <= TMaxTene);
    // The number and association go on the first line; names and nations take one line per name
    // slot.
    if (iColumn == 0 && iLine == 0)
        text = number(m_iSkater);
    else if (iColumn == 1)
        text = m_source.name(m_iSkater, iLine);
    else if (iColumn == 2)
        text = m_source.nation(m_iSkater, iLine);
    else if (iColumn == 3 && iLine == 0 && m_source.showAssoc())
        text = m_source.assoc(m_iSkater);
}

TTDCMarkListMarks::TTDCMarkListMarks(_Competition *pComp, int cntRows, double dSpaceFactor)
    : TTDCList(pComp, 144, 144, RA_LEFT)
{
    // Column 0 is the label and column 1 is "+"/"-". Judge j is in column j + 1 for all MaxJudges
    // judges, and the total follows at column MaxJudges + 2.
    setRowCount(cntRows);
    addColumn(14, RA_LEFT);
    addColumn(3, RA_CENTRE);
    for (int j = 1; j <= MaxJudges; ++j)
        addColumn(8, RA_RIGHT);
    addColumn(9, RA_RIGHT);
    setRowGap(false);
    setSpaceFactor(dSpaceFactor);
}

void TTDCMarkListMarks::getCellData(std::string &text, int iColumn, int iRow, int /*iLine*/) const
{
    text.clear();
    checkRow(iRow);
    ROL_ASSERT(m_iSkater >= 1 && m_iSkater <= TMaxTene);
    const Teilnehmer &t = m_source.skater(m_iSkater);
    // A row line of -1 marks the sum row, which reads the result block sumBlock() gives in place
    // of a mark line.
    const int iLine = rowLine(iRow);
    const int iBlock = sumBlock();
    const int j = iColumn - 1;
    if (iColumn == 0) {
        text = rowLabel(iRow);
    } else if (iColumn == 1) {
        // A mark row shows "+" once its line is entered. The sum row shows "+" once its result
        // block is complete.
        const bool bSet = iLine >= 0 ? t.Line[iLine].bEntered != 0 : t.ResultBlock[iBlock].bComplete != 0;
        text = bSet ? "+" : "-";
    } else if (j >= 1 && j <= MaxJudges) {
        // The table always has MaxJudges judge columns, but only the panel's judges get values.
        if (j <= m_source.judgeCount()) {
            // Integer division by 100 brings block totals down to the scale of the marks, so 5437
            // becomes 54.
            const long value = iLine >= 0 ? t.Line[iLine].Mark[j - 1] : t.ResultBlock[iBlock].JudgeTotal[j - 1] / 100;
            text = FormatFixed(value, 4, 1);
        }
    } else if (j == MaxJudges + 1) {
        // The total column uses the line's Sum, or for the sum row GrandTotal[sumBlock()] scaled
        // down the same way.
        const long value = iLine >= 0 ? t.Line[iLine].Sum : t.GrandTotal[iBlock] / 100;
        text = FormatFixed(value, 4, 1);
    }
}

// One row per compulsory figure plus a final sum row.
TTDCMarkListFigures::TTDCMarkListFigures(_Competition *pComp)
    : TTDCMarkListMarks(pComp, CNT_MARKS_COMP + 1, 0.15)
{
}

std::string TTDCMarkListFigures::rowLabel(int iRow) const
{
    if (iRow >= CNT_MARKS_COMP)
        return "Sum";
    // Dance kinds label their rows "Dance n", other kinds "Fig n", with n counted from 1.
    return (IsDanceKind(m_source.kda().Wettbewerb) ? "Dance " : "Fig ") + number(iRow + 1);
}

int TTDCMarkListFigures::rowLine(int iRow) const
{
    // Figure rows map onto consecutive mark lines from LINE_FIGURE1 on.
    return iRow < CNT_MARKS_COMP ? LINE_FIGURE1 + iRow : -1;
}

TTDCMarkListShort::TTDCMarkListShort(_Competition *pComp)
    : TTDCMarkListMarks(pComp, 3, 0.15)
{
}

std::string TTDCMarkListShort::rowLabel(int iRow) const
{
    static const char *const labels[3][3] = {
        {"Shrt A", "Shrt B", "Shrt Sum"}, {"OD A", "OD B", "OD Sum"}, {"OSP A", "OSP B", "OSP Sum"}};
    const int iKind = m_source.kda().Wettbewerb;
    // Row 0..2 picks the A, B or Sum label. Dance and solo dance have their own rows of labels,
    // and every other kind uses the first.
    return labels[iKind == CK_Dance ? 1 : iKind == CK_SoloDance ? 2 : 0][iRow];
}

int TTDCMarkListShort::rowLine(int iRow) const
{
    // Rows 0 and 1 show the A and B mark lines; row 2 is the sum row.
    return iRow == 0 ? LINE_SHORT_A : iRow == 1 ? LINE_SHORT_B : -1;
}

TTDCMarkListLong::TTDCMarkListLong(_Competition *pComp)
    : TTDCMarkListMarks(pComp, 3, 0.667)
{
}

std::string TTDCMarkListLong::rowLabel(int iRow) const
{
    static const char *const labels[2][3] = {{"Long A", "Long B", "Long Sum"}, {"Free D. A", "Free D. B", "FD Sum"}};
    return labels[IsDanceKind(m_source.kda().Wettbewerb) ? 1 : 0][iRow];
}

int TTDCMarkListLong::rowLine(int iRow) const
{
    return iRow == 0 ? LINE_LONG_A : iRow == 1 ? LINE_LONG_B : -1;
}

// ---- TTDCCeremonyList
// ------------------------------------------------------------------------------------------------

TTDCCeremonyList::TTDCCeremonyList(_Competition *pComp, int iKind)
    : TTDCList(pComp, 100, 120, RA_LEFT)
{
    // Only checked here; the kind is not stored, and the medal rows come from the result passed to
    // setResult.
    ROL_ASSERT(iKind >= 1 && iKind <= 10);
    addColumn(48, RA_LEFT);
    addColumn(18, RA_LEFT);
}

void TTDCCeremonyList::setResult(const Erg *pResult)
{
    ROL_ASSERT(pResult != NULL);
    m_pResult = pResult;
    // The medals go by the stored places, never by the lines' order: places
    // 1 to 3 in the order of their place, lines of one place in line order.
    const int cntRated = std::clamp<int>(pResult->AnzGewLf, 0, TMaxTene);
    int cntRows = 0;
    for (int iPlace = 1; iPlace <= 3; ++iPlace) {
        for (int l = 0; l < cntRated; ++l) {
            if (pResult->Line[l].Place == iPlace)
                m_Line[cntRows++] = l;
        }
    }
    // Zero rows when no rated line holds places 1..3.
    setRowCount(cntRows);
}

int TTDCCeremonyList::lineOfRow(int iRow) const
{
    checkRow(iRow);
    return m_Line[iRow];
}

namespace {

// Lines of a ceremony cell: the two medal texts, a blank line, the names,
// a blank line, the presenter's lines and two blank lines.
constexpr int CEREMONY_NAMES_AT = 3;
constexpr int CEREMONY_LINES_BESIDE_NAMES = 8;

// Lines a cell keeps for the names: two, or a quartet's members.
int ceremonyNameLines(const TReportSource &source, int iSkater)
{
    // A single competitor still gets two name lines, so every ceremony cell has at least 10 lines.
    return std::max(source.nameLines(iSkater), 2);
}

} // namespace

int TTDCCeremonyList::getLineCount(int /*iColumn*/, int iRow) const
{
    // Both columns have the same count, so names and nation codes line up.
    return ceremonyNameLines(m_source, skaterOfRow(iRow)) + CEREMONY_LINES_BESIDE_NAMES;
}

int TTDCCeremonyList::skaterOfRow(int iRow) const
{
    return m_pResult->Line[lineOfRow(iRow)].Skater;
}

void TTDCCeremonyList::getCellData(std::string &text, int iColumn, int iRow, int iLine) const
{
    static const char *const english[3] = {"Winner of the Gold Medal and World Champion",
                                           "Second Place and Winner of the Silver Medal",
                                           "Third Place and Winner of the Bronze Medal"};
    static const char *const spanish[3] = {"Ganador de la medalla de Oro y Campe\xF3n del Mundo",
                                           "Segundo clasificado y ganador de la medalla de Plata",
                                           "Tercer clasificado y ganador de la medalla de Bronce"};
    text.clear();
    const ErgLine &line = m_pResult->Line[lineOfRow(iRow)];
    // Clamped so the medal texts are indexed only at 0..2; setResult already lets in only places
    // 1..3.
    const int iMedal = std::clamp<int>(line.Place, 1, 3) - 1;
    const int iSkater = line.Skater;
    const int cntNames = ceremonyNameLines(m_source, iSkater);
    const bool bNameLine = iLine >= CEREMONY_NAMES_AT && iLine < CEREMONY_NAMES_AT + cntNames;
    if (iColumn == 0) {
        if (iLine == 0)
            text = english[iMedal];
        else if (iLine == 1)
            text = spanish[iMedal];
        else if (bNameLine && isSkaterNumber(iSkater))
            text = m_source.name(iSkater, iLine - CEREMONY_NAMES_AT);
        else if (iLine == CEREMONY_NAMES_AT + cntNames + 1)
            text = "presentado por";
        else if (iLine == CEREMONY_NAMES_AT + cntNames + 2)
            text = "presented by _________________________________________________";
    } else if (iColumn == 1 && bNameLine && isSkaterNumber(iSkater)) {
        // The nation code of each name slot sits beside that name in the second column.
        text = m_source.nationCode(iSkater, iLine - CEREMONY_NAMES_AT);
    }
}
