#define ROL_MODULE "model/competition/roltimelog"

#include "model/competition/roltimelog.h"

#include "model/competition/rolcompetition.h"
#include "platform/clock.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "platform/rolplatform.h"

#include <cstdio>
#include <string>

namespace RolInputUtil {

namespace {
thread_local TimeLogCapture *t_pCapture = nullptr;
}

TimeLogCapture::TimeLogCapture()
    : m_pOuter(t_pCapture)
{
    t_pCapture = this;
}

TimeLogCapture::~TimeLogCapture()
{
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
    if (!pComp->getTimeLogFilename(szLog, sizeof szLog) || szLog[0] == '\0')
        return true;
    const std::tm t = rol::toUtc(rol::now());
    const std::string championship = rol::fieldStr(kda.szChampionship);
    const std::string competition = rol::fieldStr(kda.szCompetition);
    char szLine[2048];
    std::snprintf(szLine, sizeof szLine,
                  "\"%04d/%02d/%02d\";\"%02d:%02d:%02d\";\"%s\";\"%s\";\"%s\";\"%s\";\"%s\";\"%s\";\"%s\";\"%d\"\n",
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, szLog, championship.c_str(),
                  competition.c_str(), pszPartName ? pszPartName : "", pszPartText ? pszPartText : "",
                  pszItemName ? pszItemName : "", pszEventText ? pszEventText : "", cntJudges);
    if (t_pCapture != nullptr) {
        t_pCapture->path = szLog;
        t_pCapture->line = szLine;
        return true;
    }
    // Appended under the log's lock: lines of two programs never mix.
    std::string error;
    if (rol::appendToFile(szLog, szLine, error))
        return true;
    if (pError)
        *pError = error;
    ReportTimeLogFailure(error);
    return false;
}

} // namespace RolInputUtil
