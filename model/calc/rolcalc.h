// Majority placement: turns the table of victories of one result into a
// ranked result table. The main criterion is the number of duels a competitor
// won with a majority of the judges; ties are broken by the chain of the rule
// set (the legacy chains of WOK old and CIPA old here, the rule-queue tie
// breaker for CIPA, WOK and WOK99). ISU results stay empty.
#pragma once

#include "model/records/roltypes.h"

// Computes result ergNum (1..8; iFigure is the figure of result 8) into pErg
// and pTov. Failures are trace lines only.
void CalcOneResult(const KDA *pKda, const Teilnehmer *pTene, Erg *pErg, TovRow *pTov, int ergNum, int iFigure);

// Lists the rated competitors with their majority victories in Crit[0], then
// the competitors taken out of the result with their reason codes.
void MakeVerhaeltnis(const KDA *pKda, const Teilnehmer *pTene, Erg *pErg, const TovRow *pTov, int iFigure);

// Crit[2]..Crit[6] of the rated lines. The points of a single figure (result
// 8, figure iFigure) are its mark sum x 100, as its report shows them.
void FillTieCriteria(const KDA *pKda, const Teilnehmer *pTene, Erg *pErg, const TovRow *pTov, int iFigure = 0);

// Orders the rated lines by majority victories, bounded by the number of
// competitors N; sets bSorted.
void SortByVictories(Erg *pErg, int N);

// The legacy ranking chains, on a table sorted by victories and numbered.
void PlaceWokOld(const KDA *pKda, Erg *pErg, const TovRow *pTov);
void PlaceCipaOld(const KDA *pKda, Erg *pErg, const TovRow *pTov);

// WOK old: direct comparison of the adjacent tied lines a and b = a + 1.
void ResolvePair(const KDA *pKda, Erg *pErg, const TovRow *pTov, int a, int b);
