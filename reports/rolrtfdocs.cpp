/*
 * Builds three kinds of RTF document in a TRtfBuffer from a competition's data: the skating order
 * of one part, the result list of a result kind (plain, or with tie criteria and judge
 * statistics), and the jury list. Each public writer clears the buffer, begins the document,
 * writes a title paragraph and then one or more tables through TRtfDocWriter, and finally ends the
 * document. TRtfDocWriter computes column edges from character widths and emits rows and cells.
 * Its page cursor decides which body rows start a new page; after such a break the writer repeats
 * the title, and the caller repeats the header row. TReportSource supplies names, texts and the
 * KDA record, and the skating order and jury list can also be copied to a file.
 */
#include "reports/rolrtfdocs.h"

#include "config/roltexts.h"
#include "model/calc/rolJuryPlacement.h"
#include "model/calc/roltovorder.h"
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"
#include "reports/rollists.h"
#include "reports/rolreportresult.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#define ROL_MODULE "reports/rolrtfdocs"

namespace {

// Every table of the documents is laid out at 16 characters per inch with a
// gap of 30 twips between columns.
constexpr int DOC_CHARS_PER_INCH = 16;
constexpr int DOC_COLUMN_GAP = 30;

// RTF \fs values are half-points, so 22 gives 11-point body text, 20 gives judge placements at 10
// points, 18 gives 9 points and 15 gives 7.5-point criterion headings.
constexpr int SIZE_BODY = 22;
constexpr int SIZE_JUDGE = 20;
constexpr int SIZE_HEADING = 16;
constexpr int SIZE_CRITERION = 15;
constexpr int SIZE_SMALL = 18;

const char *const PER_CENT_SUFFIX = " %";

// A name counts as given only when the fixed-size field holds at least one character. This decides
// whether the referee, assistant and calculator rows appear.
bool isNamed(const char (&field)[SZ_PERSON_NAME])
{
    return rol::fieldLen(field, SZ_PERSON_NAME) > 0;
}

// The text is taken by value, so the caller's copy stays unchanged. The character is '0' plus
// iNumber, so only 0..9 give a digit; for example, judge 3 puts '3' into the text.
std::string withDigit(std::string text, int iNumber)
{
    ReplaceHashMark(static_cast<char>('0' + iNumber), text);
    return text;
}

// The pieces of a result document: title paragraph, tables, rows and cells.
class TRtfDocWriter
{
public:
    // Without a layout the document has the printed page's paper and margins
    // and no page breaks of its own.
    TRtfDocWriter(TRtfBuffer &buffer, const sRtfPageLayout *pLayout)
        : m_b(buffer)
        , m_pLayout(pLayout != nullptr ? pLayout : &m_noLayout)
        , m_cursor(m_pLayout)
    {
    }

    // Uses the given layout, or the default one when none was passed, so the paper and margins are
    // set in the document header.
    void beginDocument() { RtfBeginDocument(m_b, *m_pLayout); }

    // Competition name, list title and an optional third text, the non-empty
    // ones joined by a bullet, as one centred bold paragraph. It begins every
    // page of the document.
    void title(const std::string &name, const std::string &listTitle, const std::string &third = std::string())
    {
        // The pieces are kept so that writeTitle can repeat the same title after every page break.
        m_title[0] = name;
        m_title[1] = listTitle;
        m_title[2] = third;
        writeTitle();
    }

    // Begins a new page, with the headlines and the title, where the printed
    // report begins one before body row iRow of table iTable. Returns whether
    // it did; the caller then repeats the table's header row.
    bool pageBreakBefore(int iTable, int iRow)
    {
        // Nothing is written unless the cursor reports a break at this table and row, so callers
        // may ask before every row.
        if (!m_cursor.take(iTable, iRow))
            return false;
        RtfPageHead(m_b, *m_pLayout, true);
        writeTitle();
        return true;
    }

    // A table is an RTF group; endTable closes it, ends the paragraph and resets paragraph
    // properties so that following text is not inside the table.
    void beginTable() { m_b.append("{\n"); }
    void endTable() { m_b.append("}\\par\\pard"); }

    void row(int iAlignment, const std::vector<int> &widths, eRtfRowKind rowKind = RTF_ROW_BODY)
    {
        // Each column's right edge is cumulative. At 1440 twips per inch / 16 characters, one
        // character is 90 twips, so widths {3, 26} give edges 30+270=300 and 300+30+2340=2670.
        std::vector<int> right(widths.size());
        int x = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const int w = widths[c] * (TWIPS_PER_INCH / DOC_CHARS_PER_INCH);
            right[c] = x + DOC_COLUMN_GAP + w;
            x += w + DOC_COLUMN_GAP;
        }
        // The row definition gets the gap and the right edges, which is why the count of cells
        // each row writes must match widths.size().
        RtfRowDefinition(m_b, iAlignment, DOC_COLUMN_GAP, right.data(), static_cast<int>(right.size()), rowKind);
    }

private:
    void writeTitle()
    {
        // Centred paragraph in font 3 at 12 points (\fs24), bold.
        m_b.append("\\par\\qc{\\f3\\fs24\\b ");
        bool bAny = false;
        // A bullet goes only between non-empty pieces. With an empty third text, the result is
        // "name • title" with no trailing bullet, and an empty name leaves the title alone.
        for (const std::string *pPiece : {&m_title[0], &m_title[1], &m_title[2]}) {
            if (pPiece->empty())
                continue;
            if (bAny)
                m_b.append(" \\bullet{} ");
            m_b.appendText(*pPiece);
            bAny = true;
        }
        // Closes the bold group and adds an empty paragraph, so a blank line separates the title
        // from the table.
        m_b.append("}\\par\\par\n");
    }

public:
    void endRow() { m_b.append("\\row\n"); }

    void beginCell(int iAlignment, int iSize)
    {
        // \pard clears the previous cell's paragraph settings, and \intbl keeps the paragraph
        // inside the table row.
        m_b.appendf("\\pard \\q%c \\intbl \\f3\\fs%d ", RtfAlignLetter(iAlignment), iSize);
    }
    void endCell() { m_b.append("\\cell "); }
    void cell(int iAlignment, int iSize, const std::string &text)
    {
        beginCell(iAlignment, iSize);
        m_b.appendText(text);
        endCell();
    }
    void headCell(int iAlignment, int iSize, const std::string &text)
    {
        // Bold is scoped to a group inside the cell, so it ends with the cell instead of carrying
        // into the next one.
        m_b.appendf("\\pard \\q%c \\intbl {\\f3\\fs%d\\b ", RtfAlignLetter(iAlignment), iSize);
        m_b.appendText(text);
        m_b.append("}\\cell ");
    }
    // Cell of several lines, each kept on its line within iWidth characters
    // of the document's tables.
    void linesCell(int iAlignment, int iSize, const std::vector<std::string> &lines, int iWidth)
    {
        beginCell(iAlignment, iSize);
        // The text may use the column's width less the gap; for example, width 26 gives 26*90-30 =
        // 2310 twips. RtfAppendFittedText is given this width for each line.
        const int iTextWidth = iWidth * (TWIPS_PER_INCH / DOC_CHARS_PER_INCH) - DOC_COLUMN_GAP;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            // Lines are separated by \line, a break within the same paragraph, so the cell stays
            // one paragraph; an empty vector leaves the cell empty.
            if (l > 0)
                m_b.append("\\line ");
            RtfAppendFittedText(m_b, lines[l], iSize, iTextWidth);
        }
        endCell();
    }

    void append(const char *pszMarkup) { m_b.append(pszMarkup); }
    void appendText(const std::string &text) { m_b.appendText(text); }
    // Ends the last paragraph, resets to left alignment and closes the outermost RTF group.
    void endDocument() { m_b.append("\\par\\pard\\ql}\n\n"); }

private:
    // A reference: the buffer must outlive the writer.
    TRtfBuffer &m_b;
    // Declared before m_pLayout and m_cursor because members are initialised in declaration order,
    // and both may refer to this object.
    const sRtfPageLayout m_noLayout;
    // Never null after construction: it points either at the caller's layout or at m_noLayout.
    const sRtfPageLayout *m_pLayout;
    TRtfPageCursor m_cursor;
    std::string m_title[3];
};

// Names of a competitor as the documents show them.
std::vector<std::string> nameLines(const TReportSource &src, int iSkater)
{
    // The first name slot is always shown. Pairs, dance, precision and show add the second slot
    // only when it is non-empty. Quartets add every remaining slot, empty or not, and other kinds
    // show one line.
    std::vector<std::string> lines{src.name(iSkater, 0)};
    switch (src.kda().Wettbewerb) {
    case CK_Pairs:
    case CK_Dance:
    case CK_Precision:
    case CK_Show:
        if (!src.name(iSkater, 1).empty())
            lines.push_back(src.name(iSkater, 1));
        break;
    case CK_Quartets:
        for (int s = 1; s < CNT_NAME_SLOTS; ++s)
            lines.push_back(src.name(iSkater, s));
        break;
    default:
        break;
    }
    return lines;
}

// For pairs and dance the second nation line follows the second name, not the second nation, so
// the nation lines run in step with the name lines. Precision and show keep one nation line.
std::vector<std::string> nationLines(const TReportSource &src, int iSkater)
{
    std::vector<std::string> lines{src.nation(iSkater, 0)};
    switch (src.kda().Wettbewerb) {
    case CK_Pairs:
    case CK_Dance:
        if (!src.name(iSkater, 1).empty())
            lines.push_back(src.nation(iSkater, 1));
        break;
    case CK_Quartets:
        for (int s = 1; s < CNT_NAME_SLOTS; ++s)
            lines.push_back(src.nation(iSkater, s));
        break;
    default:
        break;
    }
    return lines;
}

bool isSkaterNumber(int iSkater)
{
    // Skater numbers are 1-based up to TMaxTene; 0 or a negative number marks an empty slot or
    // line.
    return iSkater >= 1 && iSkater <= TMaxTene;
}

std::string competitionName(const KDA &kda)
{
    return rol::fieldStr(kda.szCompetition);
}

// ---- the skating order ----------------------------------------------------------------------------------

// The figures (dances) go with their start line on one page: table 1 of the
// document.
void writeFiguresTable(TRtfDocWriter &doc, const TReportSource &src)
{
    // Table 1 row 0 asks whether the whole figures block starts a new page. The result is not
    // needed because this table has no header row to repeat.
    doc.pageBreakBefore(1, 0);
    const KDA &kda = src.kda();
    // Clamped so that a bad count cannot index past FigureNo.
    const int cntFigures = std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP);
    const std::vector<int> widths{15, 5, 30};
    char name[256];
    doc.beginTable();
    if (kda.Wettbewerb == CK_Single) {
        for (int f = 1; f <= cntFigures; ++f) {
            // A zero figure number marks an unused slot, and that slot gets no row.
            if (kda.FigureNo[f - 1] == 0)
                continue;
            doc.row(RA_CENTRE, widths);
            doc.cell(RA_LEFT, SIZE_SMALL, withDigit(src.text(176), f));
            doc.cell(RA_RIGHT, SIZE_SMALL, std::to_string(kda.FigureNo[f - 1]));
            // The name is written into a local buffer of 256 chars and passed on as a string.
            GetSingleFigureName(kda.FigureNo[f - 1], kda.FigureVariant[f - 1], name, sizeof name);
            doc.cell(RA_LEFT, SIZE_SMALL, name);
            doc.endRow();
        }
    } else {
        for (int f = 1; f <= cntFigures; ++f) {
            if (kda.FigureNo[f - 1] == 0)
                continue;
            doc.row(RA_CENTRE, widths);
            doc.cell(RA_LEFT, SIZE_SMALL, src.text(177));
            doc.cell(RA_RIGHT, SIZE_SMALL, std::to_string(kda.FigureNo[f - 1]));
            GetCompulsoryDanceName(kda.FigureNo[f - 1], name, sizeof name);
            doc.cell(RA_LEFT, SIZE_SMALL, name);
            doc.endRow();
        }
        // The original set pattern dance is kept in the last figure slot.
        const int iPattern = kda.FigureNo[CNT_MARKS_COMP - 1];
        // Only the value 1 enables the pattern dance row here, while the counts below treat any
        // non-zero value as set.
        if (kda.bCompShortCombined == 1 && iPattern != 0) {
            doc.row(RA_CENTRE, widths);
            doc.cell(RA_LEFT, SIZE_SMALL, src.text(178));
            doc.cell(RA_RIGHT, SIZE_SMALL, std::to_string(iPattern));
            GetOspDanceName(iPattern, name, sizeof name);
            doc.cell(RA_LEFT, SIZE_SMALL, name);
            doc.endRow();
        }
    }
    doc.endTable();

    const bool bSingle = kda.Wettbewerb == CK_Single;
    // Singles list only the figures, while dances add one item for the pattern dance. With 3
    // figures and the combined flag, cntItems is 3 for singles and 4 for dances, while m is 4 for
    // both.
    const int cntItems = cntFigures + (bSingle ? 0 : (kda.bCompShortCombined ? 1 : 0));
    const int m = cntFigures + (kda.bCompShortCombined ? 1 : 0);
    const int n = OrderSize(&kda, PART_COMP);
    const eFigureRotation variant = FigureRotationOf(kda.CalcMethod);
    std::string line = src.text(bSingle ? 180 : 179);
    for (int f = 1; f <= cntItems; ++f)
        line += " : " + std::to_string(FigureStartPosition(1, f, n, m, variant));
    // Centred, 9-point line below the figures table.
    doc.append("\\qc{\\f3\\fs18 ");
    doc.appendText(line);
    doc.append("}\\par\n");
}

// ---- the result ----------------------------------------------------------------------------------------------

// Rows 1..max(J, 3), or max(J, 5) with an assistant: referee, assistant and
// judges side by side.
void writeJuryRows(TRtfDocWriter &doc, const TReportSource &src, const std::vector<int> &widths,
                   const cJudgesPlacement *pStatistics)
{
    const KDA &kda = src.kda();
    const int J = src.judgeCount();
    // Rows cover every judge, and at least rows 1-3 for the referee, or 1-5 when an assistant is
    // named. For example, 1 judge and an assistant gives 5 rows, and 7 judges gives 7.
    const int cntRows = std::max(J, isNamed(kda.szAssistent) ? 5 : 3);
    for (int r = 1; r <= cntRows; ++r) {
        doc.row(RA_CENTRE, widths);
        std::string role;
        std::string nation;
        // Row 1 holds the referee label, row 2 the referee's name and nation, row 4 the assistant
        // label and row 5 the assistant's name and nation. Row 2 and row 5 are filled even when
        // the name is empty.
        if (r == 1 && isNamed(kda.szReferee))
            role = src.text(172);
        else if (r == 2)
            role = rol::fieldStr(kda.szReferee);
        else if (r == 4 && isNamed(kda.szAssistent))
            role = src.text(173);
        else if (r == 5)
            role = rol::fieldStr(kda.szAssistent);
        if (r == 2)
            nation = rol::fieldStr(kda.szRefereeNat);
        else if (r == 5)
            nation = rol::fieldStr(kda.szAssistentNat);
        const bool bJudge = r <= J;
        // The index is clamped so the reference stays inside Judge[] for rows past the panel. Its
        // fields are read only when bJudge is true.
        const sJudge &judge = kda.Judge[std::min(r, MaxJudges) - 1];
        doc.cell(RA_LEFT, SIZE_SMALL, role);
        doc.cell(RA_LEFT, SIZE_SMALL, nation);
        // The empty cells fill the narrow spacer columns (widths 2 and 1) of the jury widths.
        doc.cell(RA_LEFT, SIZE_SMALL, "");
        doc.cell(RA_RIGHT, SIZE_SMALL, bJudge ? withDigit(src.text(175), r) : "");
        doc.cell(RA_LEFT, SIZE_SMALL, "");
        doc.cell(RA_LEFT, SIZE_SMALL, bJudge ? rol::fieldStr(judge.szName) : "");
        doc.cell(RA_LEFT, SIZE_SMALL, bJudge ? rol::fieldStr(judge.szNation) : "");
        if (pStatistics != nullptr) {
            // Zeroed so non-judge rows have defined values, although those rows print blanks.
            sJudgeStat stat{};
            if (bJudge)
                pStatistics->GetJudgeStat(r, &stat);
            // The order matches the headings "3", "10", "MS", "AC", "avg", "CM". Agreement gets "
            // %" appended, and the average deviation is given one decimal.
            const std::string values[6] = {
                std::to_string(stat.PodiumHits),      std::to_string(stat.TopTenHits),
                std::to_string(stat.DeviatingCount),  std::to_string(stat.Agreement) + PER_CENT_SUFFIX,
                FormatFixed(stat.AvgDeviation, 3, 1), std::to_string(stat.DeviationSum)};
            for (const std::string &value : values)
                doc.cell(RA_CENTRE, SIZE_SMALL, bJudge ? value : "");
        }
        doc.endRow();
    }
}

std::string resultListTitle(const KDA &kda, int iResult, bool bPlacementTitle)
{
    // Plain lists use base 20 (70 for dance), indexed by iResult-1. The placement title and single
    // figures use base 40 (90), and a single figure uses index 0; for example, dance result 2
    // plain gives text 70 index 1.
    const bool bDance = IsDanceKind(kda.Wettbewerb);
    const int iFigure = FigureOfResultKind(iResult);
    int iBase = bDance ? 70 : 20;
    if (bPlacementTitle || iFigure)
        iBase = bDance ? 90 : 40;
    return GetCompetitionText(kda, iBase, iFigure ? 0 : iResult - 1);
}

std::string singleFigureText(const KDA &kda, int iResult)
{
    const int iFigure = FigureOfResultKind(iResult);
    // Empty for results that are not a single figure, so the title shows just two pieces.
    if (iFigure == 0)
        return std::string();
    return (IsDanceKind(kda.Wettbewerb) ? "Dance " : "Figure ") + std::to_string(iFigure);
}

// Points of a ranked line: the grand total (thousandths) or, for a single
// figure, the figure's mark sum (tenths).
std::string pointsText(const TReportSource &src, const ErgLine &line, int iResult)
{
    // A single figure shows that figure's mark sum from the skater's line, and an invalid skater
    // leaves the cell empty.
    const int iFigure = FigureOfResultKind(iResult);
    if (iFigure) {
        if (!isSkaterNumber(line.Skater))
            return std::string();
        return FormatFixed(src.skater(line.Skater).Line[iFigure - 1].Sum, 4, 1);
    }
    // The total is split across two criteria: hi 12 and lo 345 give 12345 thousandths, shown as
    // 12.345. It is computed in long.
    return FormatFixed(static_cast<long>(line.Crit[CRIT_POINTS_HI]) * 1000 + line.Crit[CRIT_POINTS_LO], 8, 3);
}

void writeResultDocument(TRtfBuffer *pszBuff, _Competition *pComp, int iResult, bool bInformation,
                         const sRtfPageLayout *pLayout)
{
    ROL_ASSERT(pszBuff != NULL);
    ROL_ASSERT(pComp != NULL);
    ROL_ASSERT(iResult >= 1 && iResult <= 10);
    // Cleared first so the buffer holds only this document.
    pszBuff->clear();

    TReportResult result;
    // The result object owns the Erg and the placement, so pResult and placement stay valid only
    // while it lives.
    LoadReportResult(pComp, iResult, result);
    const Erg *pResult = result.pErg.get();
    const cJudgesPlacement &placement = *result.pPlacement;
    const TReportSource src(pComp);
    const KDA &kda = src.kda();
    const bool bDance = IsDanceKind(kda.Wettbewerb);
    const bool bSecond = src.secondLanguage();
    const int J = src.judgeCount();

    TRtfDocWriter doc(*pszBuff, pLayout);
    doc.beginDocument();
    doc.title(competitionName(kda), resultListTitle(kda, iResult, bInformation), singleFigureText(kda, iResult));

    // Fixed columns come first (11 with information, 8 without), then one 3-character column per
    // judge. Five judges give 13 or 16 cells, and every row below must write exactly that many.
    std::vector<int> widths = bInformation ? std::vector<int>{3, 26, 8, 6, 8, 5, 5, 5, 5, 10, 1}
                                           : std::vector<int>{3, 26, 19, 8, 10, 6, 8, 1};
    widths.insert(widths.end(), static_cast<std::size_t>(J), 3);

    // A lambda so that the same header row can be written again after each page break.
    const auto headingRow = [&] {
        doc.row(RA_LEFT, widths, RTF_ROW_HEADER);
        doc.headCell(RA_RIGHT, SIZE_HEADING, "");
        doc.headCell(RA_LEFT, SIZE_HEADING, src.text(150));
        doc.headCell(RA_LEFT, SIZE_HEADING, src.text(152));
        if (bInformation) {
            doc.headCell(RA_CENTRE, SIZE_HEADING, src.text(163));
            doc.headCell(RA_CENTRE, SIZE_HEADING, src.text(171));
            doc.headCell(RA_CENTRE, SIZE_CRITERION, src.text(164));
            doc.headCell(RA_CENTRE, SIZE_CRITERION, bDance ? "B-FD" : "B-L");
            doc.headCell(RA_CENTRE, SIZE_CRITERION, bDance ? "B-OD" : "B-S");
            doc.headCell(RA_CENTRE, SIZE_CRITERION, "Tot. V");
            doc.headCell(RA_CENTRE, SIZE_HEADING, src.text(169));
        } else {
            // With the second language this heading is left blank.
            doc.headCell(RA_LEFT, SIZE_HEADING, bSecond ? "" : src.text(153));
            doc.headCell(RA_CENTRE, SIZE_HEADING, src.text(169));
            doc.headCell(RA_CENTRE, SIZE_HEADING, src.text(163));
            doc.headCell(RA_CENTRE, SIZE_HEADING, src.text(171));
        }
        doc.headCell(RA_LEFT, SIZE_HEADING, "");
        for (int j = 1; j <= J; ++j)
            doc.headCell(RA_CENTRE, SIZE_HEADING, std::to_string(j));
        doc.endRow();
    };
    doc.beginTable();
    headingRow();

    // Clamped to the Line[] capacity so a bad count cannot overrun it.
    const int cntRated = std::clamp<int>(pResult->AnzGewLf, 0, TMaxTene);
    for (int iNdx = 1; iNdx <= cntRated; ++iNdx) {
        ROL_ASSERT(iNdx >= 1 && iNdx <= pResult->AnzGewLf);
        const ErgLine &line = pResult->Line[iNdx - 1];
        const int iSkater = line.Skater;
        const bool bSkater = isSkaterNumber(iSkater);
        // Only the low byte of DecidedBy is the status code. Codes of 200 and above leave majority
        // and status blank.
        const int iCode = line.DecidedBy & 0xFF;
        const bool bDecided = iCode < 200;
        // Body rows are counted from 0 and the first row never asks. A break repeats the header
        // row so each page starts with column headings.
        if (iNdx > 1 && doc.pageBreakBefore(0, iNdx - 1))
            headingRow();
        doc.row(RA_LEFT, widths);
        doc.cell(RA_RIGHT, SIZE_BODY, std::to_string(line.Place));
        // The column's own width is passed so that each name line is fitted to it.
        doc.linesCell(RA_LEFT, SIZE_BODY, bSkater ? nameLines(src, iSkater) : std::vector<std::string>{}, widths[1]);
        doc.linesCell(RA_LEFT, SIZE_BODY, bSkater ? nationLines(src, iSkater) : std::vector<std::string>{}, widths[2]);
        if (!bInformation)
            doc.cell(RA_LEFT, SIZE_BODY, bSkater && src.showAssoc() ? src.assoc(iSkater) : "");
        if (!bInformation)
            doc.cell(RA_RIGHT, SIZE_BODY, pointsText(src, line, iResult));
        doc.cell(RA_CENTRE, SIZE_BODY, bDecided ? FormatFixed(line.Crit[CRIT_MAJORITY], 5, 1) : "");
        doc.cell(RA_CENTRE, SIZE_BODY, bDecided ? GetStatusLabel(iCode) : "");
        if (bInformation) {
            // Each bit shows one criterion. For example, flags 6 shows the majority tie and the
            // long (free dance) B value and blanks the other two.
            const int iFlags = line.Crit[CRIT_FLAGS];
            const struct {
                int iCrit;
                int iBit;
            } criteria[] = {{CRIT_MAJORITY_TIE, 2}, {CRIT_LONG_B, 4}, {CRIT_SHORT_B, 8}, {CRIT_TOV_SUM, 16}};
            for (const auto &c : criteria)
                doc.cell(RA_CENTRE, SIZE_HEADING, (iFlags & c.iBit) ? FormatFixed(line.Crit[c.iCrit], 3, 1) : "");
            doc.cell(RA_RIGHT, SIZE_BODY, pointsText(src, line, iResult));
        }
        doc.cell(RA_LEFT, SIZE_JUDGE, "");
        for (int j = 1; j <= J; ++j)
            doc.cell(RA_CENTRE, SIZE_JUDGE, bSkater ? std::to_string(placement.GetPlacement(j, iSkater)) : "");
        doc.endRow();
    }
    doc.endTable();

    // The jury stays on one page, below the result or on the next page.
    doc.pageBreakBefore(1, 0);
    doc.beginTable();
    if (bInformation) {
        // The same 7 name columns as the plain jury table, plus six statistics columns.
        const std::vector<int> juryWidths{20, 8, 2, 15, 1, 20, 8, 3, 3, 3, 6, 5, 4};
        doc.row(RA_CENTRE, juryWidths, RTF_ROW_HEADER);
        doc.headCell(RA_LEFT, SIZE_HEADING, GetCompetitionText(kda, 3, 0));
        // The six blank heading cells fill the remaining name columns, so the header has as many
        // cells as the row definition.
        for (int c = 0; c < 6; ++c)
            doc.headCell(RA_LEFT, SIZE_HEADING, "");
        for (const char *pszHeading : {"3", "10", "MS", "AC", "avg", "CM"})
            doc.headCell(RA_CENTRE, SIZE_HEADING, pszHeading);
        doc.endRow();
        writeJuryRows(doc, src, juryWidths, &placement);
    } else {
        // The jury's heading, as on the printed page.
        const std::vector<int> juryWidths{20, 8, 2, 15, 1, 20, 8};
        doc.row(RA_CENTRE, juryWidths, RTF_ROW_HEADER);
        doc.headCell(RA_LEFT, SIZE_HEADING, GetCompetitionText(kda, 3, 0));
        for (int c = 0; c < 6; ++c)
            doc.headCell(RA_LEFT, SIZE_HEADING, "");
        doc.endRow();
        writeJuryRows(doc, src, juryWidths, nullptr);
    }
    // Closes the jury table's group without the paragraph that endTable adds.
    doc.append("}\n");

    // The two document kinds end differently: the information list through the writer and the
    // plain list through RtfEndDocument.
    if (bInformation)
        doc.endDocument();
    else
        RtfEndDocument(*pszBuff);
}

} // namespace

// Skating order of part 1..3: one row per position up to the last occupied one, then the figures
// table for the compulsory part.
void WriteSkatingOrderRtf(TRtfBuffer *pszBuff, _Competition *pComp, int iPart, const char *pszFileCopy,
                          const sRtfPageLayout *pLayout)
{
    ROL_ASSERT(pszBuff != NULL);
    ROL_ASSERT(pComp != NULL);
    ROL_ASSERT(iPart >= 1 && iPart <= 3);
    pszBuff->clear();
    const TReportSource src(pComp);
    const KDA &kda = src.kda();
    const bool bDance = IsDanceKind(kda.Wettbewerb);

    TRtfDocWriter doc(*pszBuff, pLayout);
    doc.beginDocument();
    // Title text base 10 (60 for dance), indexed by part-1.
    doc.title(competitionName(kda), GetCompetitionText(kda, bDance ? 60 : 10, iPart - 1));

    const std::vector<int> widths{3, 1, 30, 25, 8, 1};
    // Every position up to the last occupied one: an empty position in
    // between gets a row of "*", and nobody behind it is left out.
    int iLastPosition = 0;
    // Finds the highest position holding a skater number above 0. Positions after it get no rows,
    // so a list with no skaters has an empty table.
    for (int pos = 1; pos <= src.skaterCount(); ++pos) {
        if (kda.SkatingOrder[iPart - 1][pos - 1] > 0)
            iLastPosition = pos;
    }
    doc.beginTable();
    int iPrintedRow = 0;
    for (int pos = 1; pos <= iLastPosition; ++pos) {
        const int iSkater = kda.SkatingOrder[iPart - 1][pos - 1];
        const bool bSkater = isSkaterNumber(iSkater);
        // A competitor called back before the part is left out, as on the
        // printed start list and the judges' sheets.
        if (bSkater && src.isCompetitor(iSkater) && IsCalledBackFromPart(src.skater(iSkater), iPart))
            continue;
        // The printed list has a row for each competitor who skates; its
        // page breaks come before those rows.
        if (iSkater > 0) {
            // Only positions with a skater number above 0 count as printed rows, and the first
            // such row never asks for a break. Empty positions and skipped called-back competitors
            // do not move the page breaks.
            if (iPrintedRow > 0)
                doc.pageBreakBefore(0, iPrintedRow);
            ++iPrintedRow;
        }
        doc.row(RA_CENTRE, widths);
        // An invalid or empty position shows no number and "*" in the three name columns.
        doc.cell(RA_RIGHT, SIZE_BODY, bSkater ? std::to_string(pos) : "");
        doc.cell(RA_RIGHT, SIZE_BODY, "");
        if (bSkater) {
            doc.linesCell(RA_LEFT, SIZE_BODY, nameLines(src, iSkater), widths[2]);
            doc.linesCell(RA_LEFT, SIZE_BODY, nationLines(src, iSkater), widths[3]);
            doc.cell(RA_LEFT, SIZE_BODY, src.showAssoc() ? src.assoc(iSkater) : "");
        } else {
            doc.cell(RA_LEFT, SIZE_BODY, "*");
            doc.cell(RA_LEFT, SIZE_BODY, "*");
            doc.cell(RA_LEFT, SIZE_BODY, "*");
        }
        doc.cell(RA_LEFT, SIZE_BODY, "");
        doc.endRow();
    }
    doc.endTable();

    const bool bCompulsory = kda.bPartActive[PART_COMP] != 0;
    // The figures table is written only for the compulsory part when that part is active, and only
    // for singles or dance.
    if (iPart == PART_COMP && bCompulsory && (kda.Wettbewerb == CK_Single || bDance))
        writeFiguresTable(doc, src);
    // Adds an extra empty paragraph when the option is set and there are judges.
    if (kda.Option[OPT_RTF_FLAG_2] && kda.cntJudges > 0)
        doc.append("\\par\n");
    doc.endDocument();

    // The file copy is written only after the document is finished; nullptr skips it.
    if (pszFileCopy != nullptr)
        WriteRtfFile(*pszBuff, pszFileCopy);
}

void WriteResultRtf(TRtfBuffer *pszBuff, _Competition *pComp, int iResult, const sRtfPageLayout *pLayout)
{
    // Plain result list: points, majority and status, with the jury table below.
    writeResultDocument(pszBuff, pComp, iResult, false, pLayout);
}

void WriteResultInfoRtf(TRtfBuffer *pszBuff, _Competition *pComp, int iResult, const sRtfPageLayout *pLayout)
{
    // Information list: tie criteria, the judges' statistics and the jury table with statistics
    // columns.
    writeResultDocument(pszBuff, pComp, iResult, true, pLayout);
}

void WriteJuryRtf(TRtfBuffer *pszBuff, _Competition *pComp, const char *pszFileCopy, const sRtfPageLayout *pLayout)
{
    ROL_ASSERT(pComp != NULL);
    // The competition's data is read before the buffer is checked or cleared.
    const KDA &kda = pComp->data();
    ROL_ASSERT(pszBuff != NULL);
    pszBuff->clear();
    const int J = kda.cntJudges;
    // Only odd panels of 1..9 judges are accepted. For any other count the buffer stays cleared
    // and no file is written.
    if (J != 1 && J != 3 && J != 5 && J != 7 && J != 9)
        return;

    const TReportSource src(pComp);
    TRtfDocWriter doc(*pszBuff, pLayout);
    doc.beginDocument();
    doc.title(competitionName(kda), GetCompetitionText(kda, 3, 0));

    const std::vector<int> widths{20, 30, 25};
    int iRow = 0;
    // Every row, blank separators included, counts for page breaks, and the first row never asks
    // for one.
    auto row = [&](const std::string &label, const std::string &name, const std::string &nation) {
        if (iRow > 0)
            doc.pageBreakBefore(0, iRow);
        ++iRow;
        doc.row(RA_CENTRE, widths);
        doc.cell(RA_LEFT, SIZE_BODY, label);
        doc.cell(RA_LEFT, SIZE_BODY, name);
        doc.cell(RA_LEFT, SIZE_BODY, nation);
        doc.endRow();
    };
    doc.beginTable();
    const bool bReferee = isNamed(kda.szReferee);
    const bool bAssistent = isNamed(kda.szAssistent);
    // The referee and assistant rows appear only when named. The blank separator follows when at
    // least one of them appears.
    if (bReferee)
        row(src.text(172), rol::fieldStr(kda.szReferee), rol::fieldStr(kda.szRefereeNat));
    if (bAssistent)
        row(src.text(173), rol::fieldStr(kda.szAssistent), rol::fieldStr(kda.szAssistentNat));
    if (bReferee || bAssistent)
        row("", "", "");
    // Judge rows are numbered 1..J by putting the digit into text 175.
    for (int j = 1; j <= J; ++j)
        row(withDigit(src.text(175), j), rol::fieldStr(kda.Judge[j - 1].szName),
            rol::fieldStr(kda.Judge[j - 1].szNation));
    // With fewer than nine judges the ninth slot may name the calculator.
    const sJudge &ninth = kda.Judge[MaxJudges - 1];
    // For example, 5 judges with the ninth slot named gives a blank row and then the text 174 row.
    if (J < MaxJudges && isNamed(ninth.szName)) {
        row("", "", "");
        row(src.text(174), rol::fieldStr(ninth.szName), rol::fieldStr(ninth.szNation));
    }
    doc.endTable();
    doc.endDocument();

    if (pszFileCopy != nullptr)
        WriteRtfFile(*pszBuff, pszFileCopy);
}
