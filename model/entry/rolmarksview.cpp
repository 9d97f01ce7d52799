/*
 * Builds the text of the marks grid for one competitor: the column titles, row captions chosen by
 * whether the competition kind is a dance, and the 14 rows. The first eight rows come from the
 * competitor's mark lines and the last six from its result blocks and grand totals. An index out
 * of range gives an empty string instead of failing.
 */
#include "model/entry/rolmarksview.h"

#include "config/roltexts.h"

namespace {

// Dance captions, indexed by data row minus one; the order must match the mark lines and result
// blocks that MarksViewContents reads for the same row.
const char *const kCaptionsDance[MARKS_VIEW_ROWS] = {
    "Comp. Dance 1",  "Comp. Dance 2", "Comp. Dance 3", "Comp. Dance 4",   "O.S.P./O.D. A",
    "O.S.P./O.D. B",  "Free Dance A",  "Free Dance B",  "Sum Comp Dance",  "Sum O.S.P./O.D.",
    "Sum Free Dance", "Sum CD+OSP/OD", "Sum OSP/OD+FD", "Sum Comb. Dance",
};

// Captions for every other kind, in the same row order as the dance table.
const char *const kCaptionsOther[MARKS_VIEW_ROWS] = {
    "Marks Fig 1", "Marks Fig 2", "Marks Fig 3", "Marks Fig 4", "Marks Shrt A", "Marks Shrt B", "Marks Lng A",
    "Marks Lng B", "Sum Comp",    "Sum Shrt",    "Sum Lng",     "Sum Co+Sh",    "Sum Sh+Lo",    "Sum Comb.",
};

const char *const kTitles[MARKS_VIEW_COLUMNS] = {"No.", "", "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Sum"};

// Mark rows 1..8 are the competitor's mark lines 0..7; sum rows 9..14 its
// result blocks 1..6.
constexpr int FIRST_SUM_ROW = MAX_MARK_LINES + 1;

} // namespace

namespace rol {

const char *MarksViewColumnTitle(int iColumn)
{
    // Any column outside 0..MARKS_VIEW_COLUMNS-1 gives an empty title instead of reading past
    // kTitles.
    return iColumn >= 0 && iColumn < MARKS_VIEW_COLUMNS ? kTitles[iColumn] : "";
}

const char *MarksViewCaption(int iKind, int iRow)
{
    // Rows are 1-based: row 1 maps to index 0 of the caption tables, and rows 0 or 15 give an
    // empty caption.
    if (iRow < 1 || iRow > MARKS_VIEW_ROWS)
        return "";
    return IsDanceKind(iKind) ? kCaptionsDance[iRow - 1] : kCaptionsOther[iRow - 1];
}

MarksViewRows MarksViewContents(const KDA &kda, const Teilnehmer &rec)
{
    MarksViewRows rows{};
    // The judge count comes from the file and is clamped to 0..MaxJudges, so the loops below stay
    // inside the judge columns and the mark arrays.
    int cntJudges = kda.cntJudges;
    if (cntJudges < 0)
        cntJudges = 0;
    if (cntJudges > MaxJudges)
        cntJudges = MaxJudges;
    for (int r = 1; r <= MARKS_VIEW_ROWS; ++r) {
        MarksViewRow &row = rows[r - 1];
        row[MV_COL_CAPTION] = MarksViewCaption(kda.Wettbewerb, r);
        // Row r shows mark line r-1 up to MAX_MARK_LINES; from FIRST_SUM_ROW on it shows result
        // block r - FIRST_SUM_ROW, so row 9 reads block index 0.
        if (r < FIRST_SUM_ROW) {
            const MarkLine &line = rec.Line[r - 1];
            row[MV_COL_NO] = std::to_string(r);
            row[MV_COL_FLAG] = line.bEntered ? "+" : "-";
            // A line that has not been entered shows only its number and a '-' flag; its judge and
            // sum cells stay empty.
            if (!line.bEntered)
                continue;
            for (int j = 0; j < cntJudges; ++j)
                row[MV_COL_JUDGE1 + j] = FormatFixed(line.Mark[j], 4, 1);
            row[MV_COL_SUM] = FormatFixed(line.Sum, 4, 1);
        } else {
            // Sum rows have no number cell and are filled even when the block is not complete;
            // only the flag tells the two cases apart.
            const int b = r - FIRST_SUM_ROW;
            const sResultBlock &block = rec.ResultBlock[b];
            row[MV_COL_FLAG] = block.bComplete ? "+" : "-";
            for (int j = 0; j < cntJudges; ++j)
                row[MV_COL_JUDGE1 + j] = FormatFixed(block.JudgeTotal[j], 7, 3);
            row[MV_COL_SUM] = FormatFixed(rec.GrandTotal[b], 8, 3);
        }
    }
    return rows;
}

} // namespace rol
