// The time log rurada.tlg: one line per entered performance, with the date
// and time, the competition and the part, written after the marks are saved.
#pragma once

#include <string>

class _Competition;

namespace RolInputUtil {

// Appends one line to the competition's time log (nothing when it has none).
// The line is appended with one write call. A log that cannot be written is
// reported in a message box (the marks are saved already); false then, with
// the file and the reason in *pError when given.
bool WriteTimeLog(_Competition *pComp, const char *pszPartName, const char *pszPartText, const char *pszItemName,
                  const char *pszEventText, int cntJudges, std::string *pError = nullptr);

// Date and time ("2026/12/13 18:52:10", UTC) of the competition's last line
// in its time log with this part text and event text; empty when there is
// none or the log cannot be read.
std::string LastTimeLogEntry(const _Competition &comp, const char *pszPartText, const char *pszEventText);

} // namespace RolInputUtil
