// The contents of the marks grid that shows every mark and sum of one
// competitor: 14 data rows (the four compulsory figures or dances, the A and
// B marks of the short and long parts, then the per-judge sums of the three
// parts and of the three combinations) in 13 columns ("No.", the caption, a
// flag, judges 1 to 9, "Sum"). Texts are Windows-1252; the windows that show
// the grid only copy them.
#pragma once

#include "model/records/roltypes.h"

#include <array>
#include <string>

constexpr int MARKS_VIEW_ROWS = 14;
constexpr int MARKS_VIEW_COLUMNS = 13;
// Columns: "No.", caption, flag, judge j at MV_COL_JUDGE1 + j - 1, "Sum".
constexpr int MV_COL_NO = 0;
constexpr int MV_COL_CAPTION = 1;
constexpr int MV_COL_FLAG = 2;
constexpr int MV_COL_JUDGE1 = 3;
constexpr int MV_COL_SUM = 12;

using MarksViewRow = std::array<std::string, MARKS_VIEW_COLUMNS>;
using MarksViewRows = std::array<MarksViewRow, MARKS_VIEW_ROWS>;

namespace rol {

// The column titles: "No.", "", "", "1".."9", "Sum".
const char *MarksViewColumnTitle(int iColumn);
// Caption of data row iRow (1..14) for the competition kind.
const char *MarksViewCaption(int iKind, int iRow);
// The 14 rows of competitor rec in the competition kda.
MarksViewRows MarksViewContents(const KDA &kda, const Teilnehmer &rec);
// Data rows drawn in the highlighted colours (red on yellow): the odd ones.
inline bool IsMarksViewHighlighted(int iRow)
{
    return iRow % 2 == 1;
}

} // namespace rol
