// Runs the calculation driver for an open competition and stores the results in its data file,
// using the competition's own result and victories buffers as working space.
#define ROL_MODULE "model/competition/rolcompcalc"

#include "model/competition/rolcompcalc.h"

#include "model/calc/rolcalc.h"
#include "model/calc/roldrv.h"
#include "model/competition/rolcompetition.h"
#include "platform/rolplatform.h"

namespace RolCalcUtil {

int CalcStoreResult(_Competition *pCompetition, int iResult)
{
    ROL_ASSERT(pCompetition != NULL);
    ROL_ASSERT(iResult >= RES_COMP && iResult <= RES_COMBINED);
    Erg &result = pCompetition->result();
    TovRow *pTov = pCompetition->victories();
    debugPrint("%s\n", ResultTraceText(iResult));
    // The result lands in the competition's result and victories buffers, which saveResult then
    // writes, so they hold this result afterwards.
    CalcOneResult(&pCompetition->data(), pCompetition->competitors(), &result, pTov, iResult, 0);
    return pCompetition->saveResult(iResult, &result, pTov);
}

void CalcCallResults(_Competition *pCompetition)
{
    ROL_ASSERT(pCompetition != NULL);
    char szTitle[256];
    pCompetition->getResultTitle(szTitle, sizeof szTitle);
    // The data file traces its own result codes; a failed store does not keep
    // the other results from being computed.
    CalcAllResults(&pCompetition->data(), pCompetition->competitors(), &pCompetition->result(),
                   pCompetition->victories(), szTitle, [pCompetition](int r, const Erg *pErg, const TovRow *pTovTable) {
                       // Each result is stored as soon as the driver hands it over.
                       return pCompetition->saveResult(r, pErg, pTovTable);
                   });
}

} // namespace RolCalcUtil
