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

} // namespace RolInputUtil
