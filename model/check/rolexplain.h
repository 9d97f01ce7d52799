// "Why this place": the decision of one result told in plain words and
// numbers, from the second calculation's record of its steps (sStep): each
// judge's placement, the duels a majority of the judges decided ("2 of 3
// judges placed Anna ahead of Berta"), the majority victories, and for a tie
// every criterion that was compared, with the values, up to the one that
// decided ("Anna's total victories are more, 60 against 50").
//
// Texts are UTF-8; the competitors' names come from the records.
#pragma once

#include "model/check/rolsecondcalc.h"

#include <string>

namespace rol::check {

// The competitor's name as the lists show it (UTF-8).
std::string CompetitorName(const KDA &kda, const Teilnehmer &t);

// Why competitor iSkater has its place in the result r was computed for.
// pszResult names the result ("O.D./O.S.P."). A competitor who is not in the
// result gets one sentence saying so.
std::string ExplainPlace(const KDA &kda, const Teilnehmer *tene, const sSecondResult &r, const char *pszResult,
                         int iSkater);

// Why a is ahead of b, or b of a, or why they share a place.
std::string ExplainPair(const KDA &kda, const Teilnehmer *tene, const sSecondResult &r, const char *pszResult, int a,
                        int b);

// The whole result, competitor by competitor: ExplainPlace for each ranked line.
std::string ExplainResult(const KDA &kda, const Teilnehmer *tene, const sSecondResult &r, const char *pszResult);

// What a step compared, in words: "separate majority victories".
const char *StepCriterionName(eStepKind kind);

// A value of a criterion as it is shown: majority victories 2.5, points
// 30.300, the others whole.
std::string StepValueText(eStepKind kind, int value);

// "1st", "2nd", "3rd", "4th", ...
std::string Ordinal(int n);

} // namespace rol::check
