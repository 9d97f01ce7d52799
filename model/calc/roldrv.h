// The calculation driver: derives every competitor's part totals, the
// weighted totals of the combined results and the flags that say who takes
// part in which result, then computes and stores the results of a competition.
//
// With C, S and L for the compulsory, short and long part being present
// (KDA::bPartActive[1..3]), the results are 1 (C), 2 (S), 3 (L), 4 (C and S),
// 5 (S and L) and 6 (C and L), computed in this order.
#pragma once

#include "model/records/roltypes.h"

#include <functional>

// Judge totals and grand totals of the combined results 4, 5 and 6 of
// competitor iSkater from result blocks 1..3, each part weighted by its
// multiplier and divisor (truncating, per judge and part).
void CalcCombinedTotals(const KDA *pKda, Teilnehmer *pTene, int iSkater);

// bComplete of results 4, 5 and 6 for every competitor: a competitor is in a
// combined result when it has every part of it that anybody has, and at least
// one of those parts has been skated by somebody.
void MakeCombinedFlags(const KDA *pKda, Teilnehmer *pTene);

namespace RolCalcUtil {

// bComplete of the compulsory result for every competitor: in it when it has
// every figure that anybody has. cntFigures outside 1..4 raises
// rol::ModelError "ERR: Proc RolCalcUtil::MakePflichtFlagGueltig: Index Err".
void MakePflichtFlagGueltig(const KDA *pKDA, Teilnehmer *pCompetitorList);

// Trace line written before result iResult (1..6) is computed; "" otherwise.
const char *ResultTraceText(int iResult);

// Whether result iResult (1..6) exists for the parts of the competition.
bool ResultExists(const KDA *pKDA, int iResult);

// Stores a computed result; returns a data-file result code.
using ResultStore = std::function<int(int iResult, const Erg *pResult, const TovRow *pTov)>;

// Recomputes every total, flag and existing result from the marks, into the
// given buffers, handing each result to store as soon as it is computed.
// pszTitle names the competition in the first trace line.
void CalcAllResults(KDA *pKDA, Teilnehmer *pCompetitorList, Erg *pResult, TovRow *pTov, const char *pszTitle,
                    const ResultStore &store);

} // namespace RolCalcUtil
