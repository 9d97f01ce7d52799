// The order in which a table of victories lists its competitors (the order in
// which they skated), and the rotation that gives each compulsory figure or
// dance its own starting order.
#pragma once

#include "model/records/roltypes.h"

#include <cstdint>

// How the competitors that do not divide evenly among the figures are spread:
// remainder-first gives the early figures the larger groups (rule sets 2, 6
// and 8), remainder-last the late ones (every other rule set).
enum eFigureRotation { ROT_REMAINDER_LAST = 0, ROT_REMAINDER_FIRST = 1 };

eFigureRotation FigureRotationOf(int iCalcMethod);

// The position in the base skating order of the competitor who skates i-th in
// figure f, for n competitors and m figures. 0 when there are no competitors.
int FigureStartPosition(int i, int f, int n, int m, eFigureRotation variant);

// Number of positions 1..cntSkater of skating order k (1..3) that hold a
// competitor; 0 for any other k.
int OrderSize(const KDA *pKda, int k);

class TOVSortingOrder
{
public:
    TOVSortingOrder();

    // The skating order (1..3) that governs result ergNum. A result number or
    // competition kind that has none is an internal error: a message box, then
    // the program ends with exit code 1.
    static int IdxOfSkatingOrder(const KDA *pKda, int ergNum);

    // The number of competitors to list for result ergNum.
    int Prepare(const KDA *pKda, int ergNum);
    // Lists count competitors from skating order k (rotated for the compulsory
    // results).
    void Fill(const KDA *pKda, int ergNum, int k, int count);
    // Competitor number at position 1..96; 0 elsewhere.
    int Get(int iPosition) const;

    int32_t EntryCount;
    int32_t Entries[TMaxTene];
};
