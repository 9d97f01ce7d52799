// What the mark input lets through but points out: marks for a competitor
// who has no start number in the part, who has been called back, or who is
// not the competitor (and figure) the mark input proposes next. The marks
// are stored all the same; the warnings go to standard error.
#pragma once

#include <string>
#include <vector>

class _Competition;

namespace rol::cli {

// The warnings for entering competitor iSkater's marks in part iPart
// (figure iFigure of the compulsory part), one line each, before the entry.
std::vector<std::string> MarkEntryWarnings(_Competition &comp, int iPart, int iSkater, int iFigure);

} // namespace rol::cli
