// The time log rurada.tlg: one line per entered performance, with the date
// and time, the competition and the part, written with the save of the marks
// (see DataFileLogLine in model/file/rolfile.h).
#pragma once

#include <string>

class _Competition;

namespace RolInputUtil {

// Appends one line to the competition's time log (nothing when it has none),
// under the log's lock, flushed; a line cut short by a full disk is removed
// again. A log that cannot be written is reported in a message box (the
// marks are saved already); false then, with the file and the reason in
// *pError when given. While a TimeLogCapture lives on this thread the line is
// kept there instead.
bool WriteTimeLog(_Competition *pComp, const char *pszPartName, const char *pszPartText, const char *pszItemName,
                  const char *pszEventText, int cntJudges, std::string *pError = nullptr);

// Date and time ("2026/12/13 18:52:10", UTC) of the competition's last line
// in its time log with this part text and event text; empty when there is
// none or the log cannot be read.
std::string LastTimeLogEntry(const _Competition &comp, const char *pszPartText, const char *pszEventText);

// Reports a time log that could not be written, as WriteTimeLog does.
void ReportTimeLogFailure(const std::string &error);

// Keeps the line the next WriteTimeLog of this thread would write (path and
// line, empty when the competition has no time log), so that it can be
// written with the save it records.
class TimeLogCapture
{
public:
    TimeLogCapture();
    ~TimeLogCapture();
    TimeLogCapture(const TimeLogCapture &) = delete;
    TimeLogCapture &operator=(const TimeLogCapture &) = delete;

    std::string path;
    std::string line;

private:
    TimeLogCapture *m_pOuter;
};

} // namespace RolInputUtil
