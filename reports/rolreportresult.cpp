/*
 * Fills a TReportResult for kind 1..10. Kinds without a single figure are read from the
 * competition's data through loadResult. Any other kind is computed as that figure's result. In
 * both cases the judges' placements are then computed from the same table.
 */
#include "reports/rolreportresult.h"

#include "model/calc/rolcalc.h"
#include "model/competition/rolcompetition.h"
#include "model/file/rolfile.h"
#include "platform/rolplatform.h"
#include "reports/rollists.h"

#include <cstring>

#define ROL_MODULE "reports/rolreportresult"

bool LoadReportResult(_Competition *pComp, int iKind, TReportResult &result)
{
    ROL_ASSERT(pComp != NULL);
    ROL_ASSERT(iKind >= 1 && iKind <= 10);
    const KDA &kda = pComp->data();
    const Teilnehmer *pTene = pComp->competitors();

    result.iKind = iKind;
    // Both tables are cleared first, so a computed result or a failed read never keeps rows from
    // an earlier call on the same TReportResult.
    std::memset(result.pErg.get(), 0, sizeof(Erg));
    std::memset(result.pTov.get(), 0, sizeof(Tov));
    const int iFigure = FigureOfResultKind(iKind);
    if (iFigure == 0) {
        result.rc = pComp->loadResult(iKind, result.pErg.get(), result.pTov.get());
        if (result.rc != RFC_OK) {
            // Whatever a failed read left behind is not a result.
            std::memset(result.pErg.get(), 0, sizeof(Erg));
            std::memset(result.pTov.get(), 0, sizeof(Tov));
        }
    } else {
        result.rc = RFC_OK;
        CalcOneResult(&kda, pTene, result.pErg.get(), result.pTov.get(), RES_SINGLE_FIGURE, iFigure);
    }
    // A computed figure is placed as RES_SINGLE_FIGURE, a stored result under its own kind; after
    // a failed read the placements are computed over the emptied table.
    result.pPlacement->Calc(&kda, pTene, result.pErg.get(), iFigure ? RES_SINGLE_FIGURE : iKind, iFigure);
    return result.rc == RFC_OK;
}
