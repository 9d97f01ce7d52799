// Writes and reads the competition's time log, a text file with one line per entry made of quoted
// fields separated by semicolons. WriteTimeLog formats a line with the current UTC date and time,
// the log path, the championship and competition names and the caller's texts. It then either
// appends the line to the file or, while a TimeLogCapture exists on the calling thread, hands it
// to the innermost capture instead. Captures nest through a thread-local pointer: construction
// makes the new object current and destruction restores the one before it. LastTimeLogEntry reads
// the file back and returns the date and time of the last line that matches the competition and
// two key texts.
#define ROL_MODULE "model/competition/roltimelog"

#include "model/competition/roltimelog.h"

#include "model/competition/rolcompetition.h"
#include "platform/clock.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "platform/rolplatform.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace RolInputUtil {

namespace {
// Innermost live capture of this thread, null when there is none; each capture remembers the one
// it replaced.
thread_local TimeLogCapture *t_pCapture = nullptr;
}

TimeLogCapture::TimeLogCapture()
    : m_pOuter(t_pCapture)
{
    t_pCapture = this;
}

TimeLogCapture::~TimeLogCapture()
{
    // Restores the outer capture, so captures must end in reverse order of creation, as scoped
    // objects do.
    t_pCapture = m_pOuter;
}

void ReportTimeLogFailure(const std::string &error)
{
    rol::errorPrint("%s\n", error.c_str());
    rol::messageBox("Can't write to rurada.tlg!", "Fehler", rol::MsgButtons::Ok, rol::MsgIcon::Error);
}

bool WriteTimeLog(_Competition *pComp, const char *pszPartName, const char *pszPartText, const char *pszItemName,
                  const char *pszEventText, int cntJudges, std::string *pError)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    char szLog[256] = {};
    // A competition without a time-log name writes nothing and counts as success.
    if (!pComp->getTimeLogFilename(szLog, sizeof szLog) || szLog[0] == '\0')
        return true;
    // std::tm counts years from 1900 and months from 0, hence the offsets in the line.
    const std::tm t = rol::toUtc(rol::now());
    const std::string championship = rol::fieldStr(kda.szChampionship);
    const std::string competition = rol::fieldStr(kda.szCompetition);
    char szLine[2048];
    // Fields in order: date, time, log path, championship, competition, part name, part text,
    // item, event text, judge count; null texts give empty fields.
    std::snprintf(szLine, sizeof szLine,
                  "\"%04d/%02d/%02d\";\"%02d:%02d:%02d\";\"%s\";\"%s\";\"%s\";\"%s\";\"%s\";\"%s\";\"%s\";\"%d\"\n",
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, szLog, championship.c_str(),
                  competition.c_str(), pszPartName ? pszPartName : "", pszPartText ? pszPartText : "",
                  pszItemName ? pszItemName : "", pszEventText ? pszEventText : "", cntJudges);
    // While a capture exists nothing reaches the file and the result is true; a later call on this
    // thread overwrites path and line.
    if (t_pCapture != nullptr) {
        t_pCapture->path = szLog;
        t_pCapture->line = szLine;
        return true;
    }
    // Appended under the log's lock: lines of two programs never mix.
    std::string error;
    if (rol::appendToFile(szLog, szLine, error))
        return true;
    // The caller gets the reason in *pError, and the failure is also shown to the user.
    if (pError)
        *pError = error;
    ReportTimeLogFailure(error);
    return false;
}

std::string LastTimeLogEntry(const _Competition &comp, const char *pszPartText, const char *pszEventText)
{
    const KDA &kda = comp.data();
    char szLog[256] = {};
    if (!comp.getTimeLogFilename(szLog, sizeof szLog) || szLog[0] == '\0')
        return std::string();
    std::ifstream in(szLog, std::ios::binary);
    if (!in)
        return std::string();
    // Fields are written between quotes and separated by ";" without
    // escaping, so the names in the middle may hold the separator: the
    // fixed fields are taken from both ends, the names are what lies between.
    const std::string sep = "\";\"";
    const std::string names = rol::fieldStr(kda.szChampionship) + sep + rol::fieldStr(kda.szCompetition);
    std::string found;
    std::string line;
    // The loop always runs to the end of the file, so the last matching line wins.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 2 || line.front() != '"' || line.back() != '"')
            continue;
        const std::string body = line.substr(1, line.size() - 2);
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t at; (at = body.find(sep, from)) != std::string::npos; from = at + sep.size())
            fields.push_back(body.substr(from, at - from));
        fields.push_back(body.substr(from));
        const std::size_t n = fields.size();
        // Fields are taken from the end: n-2 is the event text and n-4 the part text. With the
        // usual ten fields, fields 3 and 4 are championship and competition and are joined again
        // with the separator for comparison; a name holding the separator adds fields, and they
        // are joined back the same way.
        if (n < 10 || fields[n - 2] != pszEventText || fields[n - 4] != pszPartText)
            continue;
        std::string middle;
        for (std::size_t i = 3; i + 5 < n; ++i)
            middle += (i == 3 ? "" : sep) + fields[i];
        if (middle == names)
            found = fields[0] + " " + fields[1];
    }
    return found;
}

} // namespace RolInputUtil
