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
    // One write call in append mode: lines of two programs never mix.
    std::string error;
    if (rol::appendToFile(szLog, szLine, error))
        return true;
    rol::errorPrint("%s\n", error.c_str());
    if (pError)
        *pError = error;
    rol::messageBox("Can't write to rurada.tlg!", "Fehler", rol::MsgButtons::Ok, rol::MsgIcon::Error);
    return false;
}

} // namespace RolInputUtil
