/*
 * Fills a relation list with the weighting candidates that fit a competition's kind, rule set and
 * active parts. RelationBase gives the points per mark b, n is the number of compulsory items (0
 * when that part is off), and bn is the compulsory top sum. Each candidate goes through add, which
 * packs nine numbers into the three arrays cRolRelation::Add takes, and Add reduces every factor.
 * The list is cleared first, so a competition with no active part ends with an empty list.
 */
#include "model/calc/rolrelcandidates.h"

#include "model/records/roltypes.h"

namespace {

// The arguments are the top sums of the compulsory, short and long parts, then a
// numerator/denominator pair per part in the same order.
void add(cRolRelation &rel, int32_t ts0, int32_t ts1, int32_t ts2, int32_t n0, int32_t d0, int32_t n1, int32_t d1,
         int32_t n2, int32_t d2)
{
    const int32_t ts[3] = {ts0, ts1, ts2};
    const int32_t num[3] = {n0, n1, n2};
    const int32_t den[3] = {d0, d1, d2};
    rel.Add(ts, num, den);
}

// One part alone counts whole: bn for the compulsory part, 2b for a programme.
void addSinglePart(cRolRelation &rel, const bool bActive[3], int b, int n)
{
    // The single active part gets factor 1/1. For example, with b=10 and n=4, a compulsory part
    // alone has top sum 40 and a short part alone has 20.
    if (bActive[0])
        add(rel, b * n, 0, 0, 1, 1, 0, 1, 0, 1);
    else if (bActive[1])
        add(rel, 0, 2 * b, 0, 0, 1, 1, 1, 0, 1);
    else
        add(rel, 0, 0, 2 * b, 0, 1, 0, 1, 1, 1);
}

} // namespace

int RelationBase(int iKind, int iCalcMethod)
{
    if (iKind == CK_Dance || iKind == CK_SoloDance)
        return (iCalcMethod == 2 || iCalcMethod == CM_CIPA || iCalcMethod == CM_WOK99) ? 10 : 6;
    return 10;
}

void FillRelationCandidates(cRolRelation &rel, int iKind, int iCalcMethod, const bool bActive[3], int cntItems)
{
    rel.Clear();
    const int b = RelationBase(iKind, iCalcMethod);
    const int n = bActive[0] ? cntItems : 0;
    // b is 10 or 6, so bn is even and bn/2 below is exact.
    const int bn = b * n;
    const int cntActive = (bActive[0] ? 1 : 0) + (bActive[1] ? 1 : 0) + (bActive[2] ? 1 : 0);
    if (cntActive == 0)
        return;
    if (cntActive == 1) {
        addSinglePart(rel, bActive, b, n);
        return;
    }
    const bool bAll = cntActive == 3;
    const bool bShortLong = !bActive[0] && bActive[1] && bActive[2];
    const bool bCompShort = bActive[0] && bActive[1] && !bActive[2];
    const bool bCompLong = bActive[0] && !bActive[1] && bActive[2];

    if (iKind == CK_Single) {
        if (bAll) {
            // With b=10 and n=4, bn=40. The top sums are 80, 20 and 60, and the factors 2/1, 4/4
            // and 12/4 reduce to 2, 1 and 3.
            add(rel, 2 * bn, bn / 2, 3 * (bn / 2), 2, 1, n, 4, 3 * n, 4);
            // With b=10 and n=4, the top sums are 40, 20 and 60, and the long factor is (24+12)/12
            // = 3.
            add(rel, bn, 2 * b, b * (n + 2), 1, 1, 1, 1, 6 * n + 12, 12);
            add(rel, bn, b, b * (n + 1), 1, 1, 1, 2, 6 * n + 6, 12);
            add(rel, bn, bn / 2, bn, 1, 1, n, 4, 2 * n, 4);
        } else if (bShortLong) {
            add(rel, 0, 2 * b, 6 * b, 0, 1, 1, 1, 3, 1);
        } else if (bCompShort) {
            add(rel, bn, bn, 0, 1, 1, n, 2, 0, 1);
        } else if (bCompLong) {
            add(rel, bn, 0, bn, 1, 1, 0, 1, n, 2);
        }
    } else if (iKind == CK_Dance || iKind == CK_SoloDance) {
        if (bAll) {
            add(rel, bn, 2 * b, b * (n + 2), 1, 1, 1, 1, 6 * n + 12, 12);
            add(rel, bn, b, b * (n + 1), 1, 1, 1, 2, 6 * n + 6, 12);
            add(rel, bn, 2 * b, bn, 1, 1, 1, 1, 6 * n, 12);
            // All three parts get top sum bn, and both programme factors are 6n/12 = n/2; with n=4
            // that is 2/1.
            add(rel, bn, bn, bn, 1, 1, 6 * n, 12, 6 * n, 12);
        } else if (bShortLong) {
            add(rel, 0, 2 * b, 2 * b, 0, 1, 1, 1, 1, 1);
        } else if (bCompShort) {
            add(rel, bn, bn, 0, 1, 1, n, 2, 0, 1);
        } else if (bCompLong) {
            add(rel, bn, 0, bn, 1, 1, 0, 1, n, 2);
        }
    } else if (!bAll) {
        // Pairs, quartets, precision and show: any two parts weigh like
        // short and long; all three have no agreed weighting.
        add(rel, 0, 2 * b, 6 * b, 0, 1, 1, 1, 3, 1);
    }
}
