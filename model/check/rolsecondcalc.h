// The second calculation: the judges' placements, the majority victories and
// the tie-break chain of every rule set and competition kind, worked out once
// more from the records alone, on purpose apart from model/calc. It is plain
// and slow: every rule is a readable loop over the lines of the result, and
// every sorting pass is written down (sStep), so that "why this place" and the
// calculation protocol can tell the decision in the order it was taken.
//
// Its use is checking: rinkscore-cli verify --second and the comparison tests
// hold the stored results and the main calculation against it.
//
// Numbering as everywhere in the calculation: competitors 1..cntSkater,
// judges 1..cntJudges, mark lines 1..8 (line m is Teilnehmer::Line[m-1]),
// results 1..8, lines of the result table 1..AnzGewLf.
#pragma once

#include "model/records/roltypes.h"

#include <memory>
#include <string>
#include <vector>

namespace rol::check {

// Which total and which single marks decide one judge's preference.
struct sJudgeRule {
    int iBlock = 0;          // result block 1..6 of the judge's total; 0 = none
    int iTieLine1 = 0;       // mark line 1..8 that breaks a judge's tie on the total; 0 = none
    int iTieLine2 = 0;       // the second such mark line; 0 = none
    bool bLowerWins = false; // the lower total or mark is the better one
};

// The rule of result iResult (1..8) for the competition's rule set and kind;
// all zero for an unknown rule set, kind or result.
sJudgeRule JudgeRuleOf(const KDA &kda, int iResult);

// The criteria a step of the ranking can sort by, as they appear in words.
enum class eStepKind {
    MajorityVictories, // majority victories (Crit[0])
    SeparateVictories, // separate majority victories inside the group (Crit[1])
    LongB,             // B total of the long programme (Crit[2])
    ShortB,            // B total of the short programme (Crit[3])
    TotalVictories,    // total victories (Crit[4])
    Points,            // points, whole (Crit[5])
    PointsThousandths, // points, thousandths (Crit[6])
    SamePlace,         // nothing separates the group: one place for all
};

// One sorting pass of one rule over lines first..last of the result. The
// competitors are listed in the order the pass left them, with the value of
// the criterion each had and the place each got.
struct sStep {
    int iDepth = 0; // 0: majority victories; each rule that follows a tie adds one
    eStepKind kind = eStepKind::MajorityVictories;
    int iCrit = -1; // criterion index 0..9; -1 for SamePlace
    bool bDescending = true;
    int iCode = 0;      // DecidedBy written on the lines, 0 when none
    bool bPair = false; // a direct comparison of two lines (WOK old)
    std::vector<int> skaters;
    std::vector<int> values;
    std::vector<int> places;
    int iTieFirst = -1; // index into skaters of the first tied group found; -1 none
    int iTieLast = -1;
};

// One judge's view of one pair: how many judges preferred each competitor and
// how many could not separate them.
struct sDuel {
    int forFirst = 0;
    int forSecond = 0;
    int even = 0;
};

// Everything the second calculation produced for one result.
struct sSecondResult {
    int iResult = 0;
    std::unique_ptr<Erg> erg{new Erg()};
    std::unique_ptr<TovRow[]> tov{new TovRow[TMaxTene]()};
    bool bTovMade = false; // false under ISU: no table of victories is made
    sJudgeRule rule;
    std::vector<sStep> steps; // in the order the ranking took them
    // duel(i, j): judges for i, for j, and even; i, j in 1..cntSkater.
    sDuel duel(int i, int j) const;
    // Judge j's placement number of competitor i (1..cntJudges, 1..cntSkater);
    // competitors outside the result share the last number.
    int placement(int iJudge, int iSkater) const;

    int cntSkater = 0;
    int cntJudges = 0;
    std::vector<sDuel> duels;    // cntSkater x cntSkater, [i-1][j-1]
    std::vector<int> placements; // cntJudges x cntSkater, [j-1][i-1]
};

// The mark-line sums, judge totals, grand totals and the flags that say who
// takes part in which result, from the marks, into the records (what the data
// file keeps beside its marks). Blocks of results the competition does not
// have are left alone, as are judges above cntJudges.
void DeriveTotals(const KDA &kda, Teilnehmer *tene);

// Whether result iResult (1..6) exists for the parts of the competition.
bool ResultExistsFor(const KDA &kda, int iResult);

// Computes result iResult (1..6; 8 with iFigure 1..4 for one figure) from
// records whose totals are derived. The table of victories and the result
// table are complete as the data file keeps them.
void ComputeResult(const KDA &kda, const Teilnehmer *tene, int iResult, int iFigure, sSecondResult &out);

} // namespace rol::check
