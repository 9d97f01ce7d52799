// Keeps a fixed list of up to MaxRelations weighting candidates, each holding the top sums of
// three parts and a factor per part in lowest terms. Clear resets every slot to sums 0 and factor
// 0/1 and sets the count to 0. Add reduces the factors and appends, skipping a duplicate set of
// top sums and anything past a full list. GetEntry and GetFactor read back by 0-based index and
// leave their outputs untouched for an index outside the list.
#define ROL_MODULE "model/calc/rolrelation"

#include "model/calc/rolrelation.h"

#include "platform/rolplatform.h"

#include <cstdlib>

cRolRelation::cRolRelation()
{
    // Clearing here gives every unused slot a denominator of 1.
    Clear();
}

void cRolRelation::Clear()
{
    for (sRelation &r : Relations) {
        for (int k = 0; k < 3; ++k) {
            r.TopSums[k] = 0;
            r.FactorNum[k] = 0;
            r.FactorDen[k] = 1;
        }
    }
    RelationCount = 0;
}

void cRolRelation::Reduce(int32_t *pNumerator, int32_t *pDenominator)
{
    ROL_ASSERT(pNumerator != NULL && pDenominator != NULL);
    ROL_ASSERT(*pDenominator != 0);
    // Euclid on the magnitudes; the sign stays with the numerator.
    int32_t a = std::abs(*pNumerator);
    int32_t b = std::abs(*pDenominator);
    while (b != 0) {
        const int32_t r = a % b;
        a = b;
        b = r;
    }
    // With a numerator of 0, a ends as |d|, so 0/d becomes 0/1 (and 0/-d also becomes 0/1 after
    // the flip).
    int32_t n = *pNumerator / a;
    int32_t d = *pDenominator / a;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    *pNumerator = n;
    *pDenominator = d;
}

void cRolRelation::Add(const int32_t topSums[3], const int32_t numerators[3], const int32_t denominators[3])
{
    ROL_ASSERT(topSums != NULL && numerators != NULL && denominators != NULL);
    for (int i = 0; i < RelationCount; ++i) {
        const sRelation &r = Relations[i];
        // Duplicates are judged by top sums alone, so the factors of the first entry stay.
        if (r.TopSums[0] == topSums[0] && r.TopSums[1] == topSums[1] && r.TopSums[2] == topSums[2])
            return;
    }
    // A full list ignores further candidates without any trace.
    if (RelationCount >= MaxRelations)
        return;
    sRelation &r = Relations[RelationCount];
    for (int k = 0; k < 3; ++k) {
        int32_t n = numerators[k];
        int32_t d = denominators[k];
        Reduce(&n, &d);
        r.TopSums[k] = topSums[k];
        r.FactorNum[k] = n;
        r.FactorDen[k] = d;
    }
    ++RelationCount;
}

void cRolRelation::GetEntry(int iIndex, int32_t *pTopSums, int32_t *pNumerators, int32_t *pDenominators) const
{
    if (iIndex < 0 || iIndex >= RelationCount)
        return;
    const sRelation &r = Relations[iIndex];
    for (int k = 0; k < 3; ++k) {
        // A null output is skipped, so a caller can ask for only the arrays it needs.
        if (pTopSums)
            pTopSums[k] = r.TopSums[k];
        if (pNumerators)
            pNumerators[k] = r.FactorNum[k];
        if (pDenominators)
            pDenominators[k] = r.FactorDen[k];
    }
}

void cRolRelation::GetFactor(int iIndex, int iPart, int32_t *pNumerator, int32_t *pDenominator) const
{
    if (iIndex < 0 || iIndex >= RelationCount || iPart < 0 || iPart > 2)
        return;
    if (pNumerator)
        *pNumerator = Relations[iIndex].FactorNum[iPart];
    if (pDenominator)
        *pDenominator = Relations[iIndex].FactorDen[iPart];
}
