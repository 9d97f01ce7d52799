// What the mark input needs around the entry of marks: the proposal of the
// competitor (and, for the compulsory part, the figure) whose marks are due
// next, and the time-log line written after each entry.
#pragma once

#include <string>

class _Competition;

namespace RolInputUtil {

// Next competitor and figure of the compulsory part, following the
// compulsory skating order rotated per figure.
void NeLfVor(_Competition *pComp, int *piSkater, int *piFigure);

// Next competitor of the short (2) or long (3) part.
void NeuerLaeuferVorschlag(_Competition *pComp, int *piSkater, int iPart);

// Appends one line to the competition's time log (nothing when it has none).
// The line is appended with one write call. A log that cannot be written is
// reported in a message box (the marks are saved already); false then, with
// the file and the reason in *pError when given.
bool WriteTimeLog(_Competition *pComp, const char *pszPartName, const char *pszPartText, const char *pszItemName,
                  const char *pszEventText, int cntJudges, std::string *pError = nullptr);

} // namespace RolInputUtil
