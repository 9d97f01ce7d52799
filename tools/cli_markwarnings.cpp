/*
 * Collects the warnings for one mark entry before it is stored. It first checks the competitor
 * against the part's skating order and the called-back flag. It then compares the entry with the
 * mark input's proposal, got from NeLfVor or NeuerLaeuferVorschlag. No warning stops the entry;
 * the caller only prints them.
 */
#include "tools/cli_markwarnings.h"

#include "model/calc/roltovorder.h"
#include "model/competition/rolcompetition.h"
#include "model/entry/rolinpututil.h"
#include "tools/cli_office.h"

namespace rol::cli {

std::vector<std::string> MarkEntryWarnings(_Competition &comp, int iPart, int iSkater, int iFigure)
{
    std::vector<std::string> warnings;
    KDA *pKda = &comp.data();
    Teilnehmer *pTene = comp.competitors();
    // An out-of-range competitor or part gives an empty list rather than a warning.
    if (iSkater < 1 || iSkater > pKda->cntSkater || iPart < PART_COMP || iPart > PART_LONG)
        return warnings;
    const std::string what = PartName(pKda->Wettbewerb, iPart);
    const std::string who = "competitor " + std::to_string(iSkater) + " (" + competitorName(comp, iSkater) + ")";
    // getOrderPosition takes a 0-based part index, hence iPart - 1; position 0 means no start
    // number.
    if (comp.getOrderPosition(iPart - 1, iSkater) == 0)
        warnings.push_back(who + " does not skate the " + what + ": no start number in its skating order");
    if (pTene[iSkater - 1].bCalledBack)
        warnings.push_back(who + " has been called back");

    // The mark input's proposal; none while the part has no skating order.
    if (OrderSize(pKda, iPart) == 0)
        return warnings;
    int c = 0;
    int f = 0;
    if (iPart == PART_COMP)
        RolInputUtil::NeLfVor(&comp, &c, &f);
    else
        RolInputUtil::NeuerLaeuferVorschlag(&comp, &c, iPart);
    if (c < 1 || c > pKda->cntSkater)
        return warnings;
    const Teilnehmer &t = pTene[c - 1];
    // f is range-checked before it indexes Line. A proposal that is already done means nothing is
    // pending, so no mismatch is reported.
    const bool bDone =
        t.bCalledBack != 0 || (iPart == PART_COMP ? (f >= 1 && f <= CNT_MARKS_COMP && t.Line[f - 1].bEntered != 0)
                                                  : t.ResultBlock[iPart - 1].bComplete != 0);
    if (bDone)
        return warnings;
    // In the compulsory part the right competitor with another figure also counts as not proposed.
    const bool bOther = c != iSkater || (iPart == PART_COMP && f != iFigure);
    if (bOther) {
        std::string proposed = "competitor " + std::to_string(c) + " (" + competitorName(comp, c) + ")";
        if (iPart == PART_COMP)
            proposed += (IsDanceKind(pKda->Wettbewerb) ? ", dance " : ", figure ") + std::to_string(f);
        warnings.push_back(who + " is not the proposed one: next is " + proposed);
    }
    return warnings;
}

} // namespace rol::cli
