// Check Results: every result of a competition computed again from its stored
// marks and compared, field by field, with what its data file keeps. The main
// calculation (model/calc) always does it; on request the second calculation
// (model/check) does it too, so that a fault of the one is caught by the
// other. Nothing is written: the competition's records are copied first.
#pragma once

#include <string>
#include <vector>

class _Competition;

namespace rol {

// One result of one competition.
struct sResultVerdict {
    int iResult = 0;
    std::string name;                     // "Short Programme"
    std::vector<std::string> differences; // each in words; empty: it agrees
};

// One competition file.
struct sCompetitionVerdict {
    std::string file;
    std::string competition;         // its name (UTF-8)
    std::string error;               // the file could not be read: why; then nothing else is filled
    std::vector<std::string> totals; // differences of the competitors' totals and flags
    std::vector<sResultVerdict> results;
    bool agrees() const;
};

// Checks a loaded competition; bSecond adds the second calculation.
sCompetitionVerdict verifyCompetition(_Competition &comp, bool bSecond);

// Checks one data file, or every competition data file of a folder.
std::vector<sCompetitionVerdict> verifyPath(const std::string &fileOrFolder, bool bSecond);

// The verdicts in words: per file its name, then "OK" per result or each
// difference; the last line counts what disagrees.
std::string verdictText(const std::vector<sCompetitionVerdict> &verdicts);

} // namespace rol
