// Each judge's own view of a result: which total and which marks decide a
// judge's preference (the VGLZ comparison setup), the table of victories that
// counts the judges' preferences for every pair of competitors, and each
// judge's placement numbers with the statistics that compare them with the
// final ranking (for the result reports and documents).
//
// Mark lines are numbered 1..8 here (line m is Teilnehmer::Line[m-1]) and
// result blocks 1..6 (block b is Teilnehmer::ResultBlock[b-1]).
#pragma once

#include "model/records/roltypes.h"

#include <cstdint>

// One row of a comparison setup: which result block supplies the judge total,
// which two mark lines break a judge's tie on it, and the direction.
struct sVGLZ {
    int32_t Block;     // result block 1..6 of the judge total; 0 = no total
    int32_t TieLine1;  // mark line 1..8 deciding a tie on the total; 0 = none
    int32_t TieLine2;  // second such mark line; 0 = none
    int32_t Ascending; // non-zero: lower values are better
};

constexpr int VGLZ_ROWS = 8; // row k belongs to result number k

// The setup tables by rule set; each fills rows 1..8 (table[k-1]) for the
// competition kind.
void SetUpVGLZ_WOKOLD(sVGLZ (&table)[VGLZ_ROWS], int iKind);
void SetUpVGLZ_CIPA_OLD(sVGLZ (&table)[VGLZ_ROWS], int iKind);
void SetUpVGLZ_ISU(sVGLZ (&table)[VGLZ_ROWS], int iKind);
void SetUpVGLZ_CIPA(sVGLZ (&table)[VGLZ_ROWS], int iKind);
void SetUpVGLZ_WOK(sVGLZ (&table)[VGLZ_ROWS], int iKind);
void SetUpVGLZ_WOK99(sVGLZ (&table)[VGLZ_ROWS], int iKind);

// The comparison setup of result ergNum for the competition's rule set and
// kind, with the bCombBTie override of row 6. Every output is optional and set
// to 0 first; an unknown rule set, kind or result number gives an all-zero row.
void ReqSolveIndJudgesTies(const KDA *pKda, int ergNum, int32_t *pBlock, int32_t *pLine1, int32_t *pLine2,
                           int32_t *pAscending);

// Whether competitor iSkater takes part in a result. Block 1..6: its
// bComplete flag is set and its RemovedCode for that result is 0. Block 0 (a
// single figure): mark line iLine1 is entered, or else mark line iLine2.
bool IsRated(const KDA *pKda, const Teilnehmer *pTene, int iSkater, int iBlock, int iLine1, int iLine2);

// Points of competitors i and j over all judges: 10 to the one a judge
// prefers, 5 each on a judge's tie; both 0 when either is not rated.
void ComparePair(const KDA *pKda, const Teilnehmer *pTene, int i, int j, int iBlock, int iLine1, int iLine2,
                 int iAscending, int16_t *pPointsI, int16_t *pPointsJ);

// Fills rows and columns 1..cntSkater of the table of victories for the
// result number in pErg->index; iFigure is the figure of result 8.
void MakeTov(const KDA *pKda, const Teilnehmer *pTene, const Erg *pErg, TovRow *pTov, int iFigure);

// How far one judge's placement numbers lie from the ranked result.
struct sJudgeStat {
    int32_t PodiumHits;        // of the first min(count, 3) lines, placed by this judge within that range
    int32_t TopTenHits;        // of the first min(count, 10) lines, placed by this judge within that range
    int32_t Agreement;         // percentage: 2 per exact and 1 per off-by-one placement
    int32_t AvgDeviation;      // tenths: deviation per deviating placement
    int32_t DeviationSum;      // sum of the deviations
    int32_t WeightedDeviation; // tenths: deviations weighted by line, per deviating placement
    int32_t DeviatingCount;    // placements that deviate
};

// The judges' placement numbers ("Platzziffern") of one result and the judge
// statistics against its ranked result table.
class cJudgesPlacement
{
public:
    cJudgesPlacement();

    // Clears the object, computes every judge's placement numbers for result
    // ergNum (8: single figure iFigure) and the statistics against pResult,
    // whose lines are in ranking order. Throws std::out_of_range for a result
    // number that has no placement numbers (7, or outside 1..8).
    void Calc(const KDA *pKda, const Teilnehmer *pTene, const Erg *pResult, int ergNum, int iFigure);

    // Placement numbers of one judge for result 1..6 (block, lines and
    // direction from the comparison setup). Throws std::out_of_range with
    // "JudgesPlacement::calcJudgePlacement: art" for any other result number.
    void calcJudgePlacement(const KDA *pKda, const Teilnehmer *pTene, int iJudgeNo, int ergNum, int iBlock, int iLine1,
                            int iLine2, int iAscending);

    int GetPlacement(int iJudgeNo, int iSkater) const;
    void GetJudgeStat(int iJudgeNo, sJudgeStat *pJC) const;

private:
    void clear();

    sJudgeStat JudgeStat[MaxJudges];
    int32_t Placement[MaxJudges][TMaxTene];
    int32_t Weight[10];
};
