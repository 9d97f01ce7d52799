// The weightings the components page offers for a competition: which
// candidates fit its kind, rule set, parts and number of compulsory items.
#pragma once

#include "model/calc/rolrelation.h"

// Base of the top sums: ten points per mark, or six for the dance kinds
// under the national rule sets.
int RelationBase(int iKind, int iCalcMethod);

// Clears rel and adds the candidates for the kind and rule set, with the
// parts bActive[0..2] (compulsory, short, long) and cntItems compulsory
// figures or dances (counted only while the compulsory part is set).
void FillRelationCandidates(cRolRelation &rel, int iKind, int iCalcMethod, const bool bActive[3], int cntItems);
