// Line-level tools of the ranking: swapping, sorting and numbering the lines
// of a result table, finding runs of tied lines and counting the victories
// inside a tied group. Shared by the legacy ranking chains and the rule-queue
// tie breaker.
//
// Line numbers are 1-based like everywhere in the calculation: line n of a
// result table is Erg::Line[n-1].
#pragma once

#include "model/records/roltypes.h"

// Counts of a competition record as the calculation uses them: cntSkater
// within 0..TMaxTene and cntJudges within 0..MaxJudges, so that a damaged
// record can never lead a loop outside the tables.
int CalcSkaterCount(const KDA *pKda);
int CalcJudgeCount(const KDA *pKda);

namespace RolCalcUtil {

// Swaps lines i and j as a whole. A line outside 1..iHighest is refused and
// the table stays as it was; returns whether the swap was done.
bool Tausche(Erg *pErg, int i, int j, int iHighest);

} // namespace RolCalcUtil

// Bubble sort of lines iFirst..iLast by Crit[iCrit]. Adjacent lines swap only
// when they are strictly out of order, so equal lines keep their order.
// Swaps are bounded by iHighest (see Tausche). A criterion outside 0..9 does
// nothing.
void SortLines(Erg *pErg, bool bDescending, int iCrit, int iFirst, int iLast, int iHighest = TMaxTene);

// Place = line number for every line of iFirst..iLast.
void NumberPlaces(Erg *pErg, int iFirst, int iLast);

// Every line of iFirst..iLast gets the smallest Place found in the range.
void SharePlace(Erg *pErg, int iFirst, int iLast);

// The first run of two or more adjacent lines within iStart..iEnd that are
// equal in Crit[iCrit]. Found: GlVon/GlBis are its first and last line and
// Next = GlBis + 1. Not found: Next = iEnd + 1.
struct sTieRun {
    bool bFound;
    int GlVon;
    int GlBis;
    int Next;
};
sTieRun FindTieRun(const Erg *pErg, int iStart, int iEnd, int iCrit);

// Separate majority victories: Crit[iCrit] of each line of iFirst..iLast
// becomes the sum of its Tov points against the other lines of the range.
void CalcTiesSmd(Erg *pErg, const TovRow *pTov, int iFirst, int iLast, int iCrit);
