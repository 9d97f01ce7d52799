// Drives the full recalculation of a competition. First come the compulsory flags, which can throw
// before any total changes. Then, for each competitor, the figure, short and long totals are
// computed, followed by the weighted combined totals. Next come the combined flags, and last each
// existing result 1..6 in turn through CalcOneResult and the caller's store callback. The counts
// read from the KDA are clamped before they bound any loop. CalcCombinedTotals reads result blocks
// 1..3, so it runs after the three part totals of the same competitor. MakeCombinedFlags reads
// every competitor's flags, so it runs after the whole loop.
#define ROL_MODULE "model/calc/roldrv"

#include "model/calc/roldrv.h"

#include "model/calc/rolcalc.h"
#include "model/calc/rolcalcutil.h"
#include "platform/rolplatform.h"

#include <cstdint>

namespace {

// The same text goes to the trace and into the rol::ModelError that is thrown.
constexpr const char *kPflichtIndexErr = "ERR: Proc RolCalcUtil::MakePflichtFlagGueltig: Index Err";

bool partActive(const KDA *pKda, int iPart)
{
    // bPartActive is indexed by the PART_ constants.
    return pKda->bPartActive[iPart] != 0;
}

// One weighted term: (total x multiplier) / divisor, truncating. A divisor of 0
// (only a damaged record has one) lets the part count nothing instead of
// dividing by zero.
int64_t weighted(int32_t total, int16_t mult, int16_t div)
{
    if (div == 0)
        return 0;
    // The value is widened to 64 bits before the multiply so that total x mult cannot overflow.
    // For example, total 250 with multiplier 3 and divisor 4 gives 750 / 4 = 187.
    return static_cast<int64_t>(total) * mult / div;
}

void traceZeroDivisors(const KDA *pKda)
{
    // This only traces. A zero divisor still reaches weighted, which makes that part count 0.
    if ((partActive(pKda, PART_COMP) && pKda->DivComp == 0) || (partActive(pKda, PART_SHORT) && pKda->DivShort == 0) ||
        (partActive(pKda, PART_LONG) && pKda->DivLong == 0))
        debugPrint("CalcCombinedTotals: a part with divisor 0 counts nothing\n");
}

// Judge totals of the combined block from the weighted part blocks; the
// accumulation wraps like the 32-bit totals it stands for.
void combineBlock(Teilnehmer &t, int iBlock, int cntJudges, const int32_t (&weight)[3][2], const bool (&use)[3])
{
    int64_t grand = 0;
    // For each judge, the weighted terms of the parts in use are summed; weight[part] is
    // multiplier then divisor. For example, compulsory 100 at 1/1 plus long 300 at 1/2 gives 100 +
    // 150 = 250.
    for (int j = 0; j < cntJudges; ++j) {
        int64_t sum = 0;
        for (int part = 0; part < 3; ++part) {
            if (use[part])
                sum += weighted(t.ResultBlock[part].JudgeTotal[j], static_cast<int16_t>(weight[part][0]),
                                static_cast<int16_t>(weight[part][1]));
        }
        // Only the low 32 bits are kept, so a sum out of range wraps instead of saturating.
        t.ResultBlock[iBlock - 1].JudgeTotal[j] = static_cast<int32_t>(static_cast<uint32_t>(sum));
        // The grand total adds up the judge totals after they have wrapped.
        grand += t.ResultBlock[iBlock - 1].JudgeTotal[j];
    }
    t.GrandTotal[iBlock - 1] = static_cast<int32_t>(static_cast<uint32_t>(grand));
}

} // namespace

void CalcCombinedTotals(const KDA *pKda, Teilnehmer *pTene, int iSkater)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    ROL_ASSERT(iSkater >= 1 && iSkater <= TMaxTene);
    const bool C = partActive(pKda, PART_COMP);
    const bool S = partActive(pKda, PART_SHORT);
    const bool L = partActive(pKda, PART_LONG);
    traceZeroDivisors(pKda);

    // The rows follow the part order compulsory, short, long, matching ResultBlock[0..2] and use[]
    // in combineBlock.
    const int32_t weight[3][2] = {
        {pKda->MultComp, pKda->DivComp}, {pKda->MultShort, pKda->DivShort}, {pKda->MultLong, pKda->DivLong}};
    Teilnehmer &t = pTene[iSkater - 1];
    const int cntJudges = CalcJudgeCount(pKda);
    // These are the same part combinations under which ResultExists reports results 6, 4 and 5.
    if (C && L) {
        // Without a short part its term is 0.
        const bool use[3] = {true, S, true};
        combineBlock(t, RES_COMBINED, cntJudges, weight, use);
    }
    if (C && S) {
        const bool use[3] = {true, true, false};
        combineBlock(t, RES_COMP_SHORT, cntJudges, weight, use);
    }
    if (S && L) {
        const bool use[3] = {false, true, true};
        combineBlock(t, RES_SHORT_LONG, cntJudges, weight, use);
    }
}

void MakeCombinedFlags(const KDA *pKda, Teilnehmer *pTene)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    const int n = CalcSkaterCount(pKda);
    // nobody[k] is for block k (1..3). It starts true and is cleared by any competitor whose block
    // k is complete.
    bool nobody[4] = {false, true, true, true}; // [1..3]
    for (int i = 0; i < n; ++i) {
        for (int k = 1; k <= 3; ++k) {
            if (pTene[i].ResultBlock[k - 1].bComplete)
                nobody[k] = false;
        }
    }
    const bool C = partActive(pKda, PART_COMP);
    const bool S = partActive(pKda, PART_SHORT);
    const bool L = partActive(pKda, PART_LONG);
    for (int i = 0; i < n; ++i) {
        Teilnehmer &t = pTene[i];
        // A competitor counts as having block k if it is complete, or if nobody has it, so a part
        // nobody skated is never held against anyone.
        auto has = [&](int k) { return t.ResultBlock[k - 1].bComplete != 0 || nobody[k]; };
        if (C && S)
            t.ResultBlock[RES_COMP_SHORT - 1].bComplete = (has(1) && has(2) && !(nobody[1] && nobody[2])) ? 1 : 0;
        if (S && L)
            t.ResultBlock[RES_SHORT_LONG - 1].bComplete = (has(2) && has(3) && !(nobody[2] && nobody[3])) ? 1 : 0;
        if (C && L)
            t.ResultBlock[RES_COMBINED - 1].bComplete =
                (has(1) && has(2) && has(3) && !(nobody[1] && nobody[2] && nobody[3])) ? 1 : 0;
    }
}

namespace RolCalcUtil {

void MakePflichtFlagGueltig(const KDA *pKDA, Teilnehmer *pCompetitorList)
{
    ROL_ASSERT(pKDA != NULL);
    ROL_ASSERT(pCompetitorList != NULL);
    // This check comes first so that a bad figure count throws before any flag is written.
    if (pKDA->cntFigures < 1 || pKDA->cntFigures > CNT_MARKS_COMP) {
        debugPrint("%s\n", kPflichtIndexErr);
        throw rol::ModelError(kPflichtIndexErr);
    }
    const int n = CalcSkaterCount(pKDA);
    // Every figure slot counts, also those above cntFigures: nobody has them.
    bool nobody[CNT_MARKS_COMP];
    for (int f = 1; f <= CNT_MARKS_COMP; ++f) {
        nobody[f - 1] = true;
        // The scan of a figure stops at the first competitor who has it.
        for (int i = 0; i < n && nobody[f - 1]; ++i) {
            if (IsFigureEntered(&pCompetitorList[i], f))
                nobody[f - 1] = false;
        }
    }
    for (int i = 0; i < n; ++i) {
        bool bIn = true;
        for (int f = 1; f <= CNT_MARKS_COMP; ++f) {
            // A figure is missing only if somebody else has entered it. For example, if others
            // entered figures 1 and 2 and this competitor lacks figure 2, it is out of the
            // compulsory result.
            if (!IsFigureEntered(&pCompetitorList[i], f) && !nobody[f - 1])
                bIn = false;
        }
        pCompetitorList[i].ResultBlock[RES_COMP - 1].bComplete = bIn ? 1 : 0;
    }
}

const char *ResultTraceText(int iResult)
{
    // Any number other than 1..6 falls to the empty string.
    switch (iResult) {
    case RES_COMP:
        return "Ergebnis Pflicht berechnen";
    case RES_SHORT:
        return "Ergebnis Kurzkuer bzw. O.S.P. berechnen";
    case RES_LONG:
        return "Ergebnis Kuer berechnen";
    case RES_COMP_SHORT:
        return "Ergebnis Pflicht und Kurzkuer bzw. Pflichttaenze berechnen";
    case RES_SHORT_LONG:
        return "Ergebnis Kurzkuer und Kuer berechnen";
    case RES_COMBINED:
        return "Ergebnis Kombination berechnen";
    default:
        return "";
    }
}

bool ResultExists(const KDA *pKDA, int iResult)
{
    ROL_ASSERT(pKDA != NULL);
    const bool C = partActive(pKDA, PART_COMP);
    const bool S = partActive(pKDA, PART_SHORT);
    const bool L = partActive(pKDA, PART_LONG);
    // These cases match the combinations CalcCombinedTotals and MakeCombinedFlags use.
    switch (iResult) {
    case RES_COMP:
        return C;
    case RES_SHORT:
        return S;
    case RES_LONG:
        return L;
    case RES_COMP_SHORT:
        return C && S;
    case RES_SHORT_LONG:
        return S && L;
    case RES_COMBINED:
        return C && L;
    default:
        return false;
    }
}

void CalcAllResults(KDA *pKDA, Teilnehmer *pCompetitorList, Erg *pResult, TovRow *pTov, const char *pszTitle,
                    const ResultStore &store)
{
    ROL_ASSERT(pKDA != NULL);
    ROL_ASSERT(pCompetitorList != NULL);
    ROL_ASSERT(pResult != NULL);
    ROL_ASSERT(pTov != NULL);
    debugPrint("RolCalcUtil::CalcCallResults: Alle Ergebnisse neu berechnen %s\n", pszTitle ? pszTitle : "");
    debugPrint("Summen berechnen\n");

    // The compulsory flags depend on the entered flags only, and a bad figure
    // count stops everything before any total changes.
    if (partActive(pKDA, PART_COMP)) {
        debugPrint("Pflicht Flags berechnen\n");
        MakePflichtFlagGueltig(pKDA, pCompetitorList);
    }

    const int n = CalcSkaterCount(pKDA);
    const int cntJudges = CalcJudgeCount(pKDA);
    // This clamp applies even when the compulsory part is inactive and MakePflichtFlagGueltig's
    // check has not run.
    int cntFigures = pKDA->cntFigures;
    if (cntFigures < 0)
        cntFigures = 0;
    if (cntFigures > CNT_MARKS_COMP)
        cntFigures = CNT_MARKS_COMP;
    // Competitor numbers are 1-based because CalcCombinedTotals takes iSkater in 1..TMaxTene.
    for (int i = 1; i <= n; ++i) {
        Teilnehmer *pSkater = &pCompetitorList[i - 1];
        CalcFigureTotals(pSkater, cntJudges, cntFigures);
        CalcShortTotals(pSkater, cntJudges);
        CalcLongTotals(pSkater, cntJudges);
        CalcCombinedTotals(pKDA, pCompetitorList, i);
    }
    // This runs after the loop so that the nobody flags see every competitor's part flags.
    MakeCombinedFlags(pKDA, pCompetitorList);

    // pResult and pTov are reused for each result, so store is where each computed result can be
    // taken before the next one overwrites it.
    for (int r = RES_COMP; r <= RES_COMBINED; ++r) {
        if (!ResultExists(pKDA, r))
            continue;
        debugPrint("%s\n", ResultTraceText(r));
        CalcOneResult(pKDA, pCompetitorList, pResult, pTov, r, 0);
        // An empty store is skipped, and the result code store returns is not looked at.
        if (store)
            store(r, pResult, pTov);
    }
}

} // namespace RolCalcUtil
