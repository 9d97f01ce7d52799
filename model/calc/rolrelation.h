// The weightings ("relations") the components form offers for a competition:
// per candidate the highest sums the three parts can reach and the factor
// that brings each part to its share of the combined results.
#pragma once

#include <cstdint>

struct sRelation {
    int32_t TopSums[3];   // compulsory, short, long; 0 for a part that does not count
    int32_t FactorNum[3]; // factor of each part, in lowest terms
    int32_t FactorDen[3]; // at least 1
};

class cRolRelation
{
public:
    static constexpr int MaxRelations = 8;

    cRolRelation();

    void Clear();
    // Appends a candidate with its factors reduced to lowest terms, unless one
    // with the same three top sums is listed already or the list is full.
    void Add(const int32_t topSums[3], const int32_t numerators[3], const int32_t denominators[3]);
    int GetCount() const { return RelationCount; }
    // Copies entry iIndex (0..GetCount()-1) into the given outputs; an index
    // outside the list changes nothing.
    void GetEntry(int iIndex, int32_t *pTopSums, int32_t *pNumerators, int32_t *pDenominators) const;
    // One factor (part 0 compulsory, 1 short, 2 long) of entry iIndex.
    void GetFactor(int iIndex, int iPart, int32_t *pNumerator, int32_t *pDenominator) const;

    // n/d in lowest terms; 0/d becomes 0/1. d must not be 0.
    static void Reduce(int32_t *pNumerator, int32_t *pDenominator);

private:
    sRelation Relations[MaxRelations];
    int32_t RelationCount;
};
