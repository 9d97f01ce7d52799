// Works out which competitor each row of a table of victories lists. It picks the skating order
// that governs a result number, counts how many competitors that order holds, and copies them in.
// For the compulsory results it rotates the base order so that each figure starts at a different
// competitor. Prepare gives the count that Fill then expects, and Get reads the filled list by
// 1-based position. An unknown result number or competition kind ends the program.
#define ROL_MODULE "model/calc/roltovorder"

#include "model/calc/roltovorder.h"

#include "model/calc/rolcalcutil.h"
#include "platform/rolplatform.h"

#include <algorithm>
#include <cstdio>

namespace {

// Formats one integer into pszFormat, shows it in an error box and ends with exit code 1. Because
// it is noreturn, the switches that call it in their default branch need no return after it.
[[noreturn]] void wrongTag(const char *pszFormat, int iValue)
{
    char text[256];
    std::snprintf(text, sizeof text, pszFormat, iValue);
    rol::messageBox(text, " Internal Error ", rol::MsgButtons::Ok, rol::MsgIcon::Error);
    rol::fatalExit(1);
}

} // namespace

eFigureRotation FigureRotationOf(int iCalcMethod)
{
    // CIPA (old variant and current) and WOK99 give the extra competitors to the early figures;
    // every other method gives them to the late ones.
    return (iCalcMethod == CM_CIPA_OLD_VARIANT || iCalcMethod == CM_CIPA || iCalcMethod == CM_WOK99)
               ? ROT_REMAINDER_FIRST
               : ROT_REMAINDER_LAST;
}

int FigureStartPosition(int i, int f, int n, int m, eFigureRotation variant)
{
    // With fewer competitors than figures, figure f starts at competitor f (wrapped once by n) and
    // the others follow cyclically; for example n=3, f=5, i=2 gives s=2 and r=3.
    if (n < m) {
        if (n == 1)
            return 1;
        if (n < 1)
            return 0;
        const int s = f > n ? f - n : f;
        const int r = s + i - 1;
        return r > n ? r - n : r;
    }
    // Without any figure there is nothing to rotate (and nothing to divide by).
    if (m < 1)
        return n < 1 ? 0 : i;
    // Each earlier figure shifts the start by q, plus that figure's share of the remainder. For
    // n=10 and m=3, q=3 and rem=1: remainder-first starts figures 1..3 at 1, 5 and 8 (blocks of 4,
    // 3, 3), and remainder-last starts them at 1, 4 and 7 (blocks of 3, 3, 4). For i=8 in figure 3
    // with remainder-last, r=14 wraps to 4.
    const int q = n / m;
    const int rem = n % m;
    int shift = (f - 1) * q;
    if (variant == ROT_REMAINDER_FIRST)
        shift += std::min(rem, f - 1);
    else
        shift += std::max(0, f - (m - rem + 1));
    const int r = i + shift;
    return r > n ? r - n : r;
}

int OrderSize(const KDA *pKda, int k)
{
    ROL_ASSERT(pKda != NULL);
    // A k out of range returns 0 before SkatingOrder is indexed; positions holding 0 or less are
    // empty and are not counted.
    if (k < 1 || k > CNT_PARTS)
        return 0;
    const int n = CalcSkaterCount(pKda);
    int count = 0;
    for (int pos = 0; pos < n; ++pos) {
        if (pKda->SkatingOrder[k - 1][pos] > 0)
            ++count;
    }
    return count;
}

TOVSortingOrder::TOVSortingOrder()
    : EntryCount(0)
    , Entries{}
{
}

int TOVSortingOrder::IdxOfSkatingOrder(const KDA *pKda, int ergNum)
{
    ROL_ASSERT(pKda != NULL);
    // The results from the compulsory through the long programme use the skating order with their
    // own number.
    if (ergNum >= RES_COMP && ergNum <= RES_LONG)
        return ergNum;

    const bool bLong = pKda->bPartActive[PART_LONG] != 0;
    const bool bShort = pKda->bPartActive[PART_SHORT] != 0;
    // The combination follows the long programme once anybody is in its order.
    const int iCombined = bLong ? (OrderSize(pKda, 3) > 0 ? 3 : 1) : -1;
    const int iKind = pKda->Wettbewerb;
    // Dance is handled first. Each switch either returns or ends the program, so nothing falls
    // through to the next check.
    if (iKind == CK_Dance) {
        switch (ergNum) {
        case RES_COMP_SHORT:
            return 1;
        case RES_SHORT_LONG:
            return bLong ? 3 : 1;
        case RES_COMBINED:
            return bLong ? iCombined : 1;
        default:
            wrongTag("Wrong tag in ErgNum %i\nin TOVSortingOrder::IdxOfSkatingOrder.\nCompetition type is Dance",
                     ergNum);
        }
    }
    if (iKind >= 0 && iKind <= CK_Max) {
        switch (ergNum) {
        case RES_COMP_SHORT:
            return 2;
        case RES_SHORT_LONG:
            return bLong ? 3 : 2;
        case RES_COMBINED:
            return bLong ? iCombined : (bShort ? 2 : 1);
        default:
            wrongTag("Wrong tag in ErgNum %i\nin TOVSortingOrder::IdxOfSkatingOrder.\nCompetition type is not Dance",
                     ergNum);
        }
    }
    wrongTag("Wrong tag in pKda->Wettbewerb %i\nin TOVSortingOrder::IdxOfSkatingOrder.\nCompetition type unknown ",
             iKind);
}

int TOVSortingOrder::Prepare(const KDA *pKda, int ergNum)
{
    const int k = IdxOfSkatingOrder(pKda, ergNum);
    // A non-positive order index falls back to every competitor of the record.
    return k > 0 ? OrderSize(pKda, k) : CalcSkaterCount(pKda);
}

void TOVSortingOrder::Fill(const KDA *pKda, int ergNum, int k, int count)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(k >= 1 && k <= CNT_PARTS);
    ROL_ASSERT(count >= 0 && count <= TMaxTene);
    EntryCount = count;
    // Clearing first leaves the positions past count at 0, so Get returns 0 for them.
    std::fill(std::begin(Entries), std::end(Entries), 0);

    const eFigureRotation variant = FigureRotationOf(pKda->CalcMethod);
    const int cntFigures = pKda->cntFigures;
    // bCompShortCombined adds the combined short item as one more slot in the rotation.
    const int cntItems = cntFigures + pKda->bCompShortCombined;
    for (int i = 1; i <= count; ++i) {
        int p = i;
        // The compulsory result lists competitors as they skated the last figure (f = cntFigures);
        // a dance compulsory-short result uses the last rotation item, cntItems.
        if (ergNum == RES_COMP)
            p = FigureStartPosition(i, cntFigures, count, cntItems, variant);
        else if (ergNum == RES_COMP_SHORT && pKda->Wettbewerb == CK_Dance)
            p = FigureStartPosition(i, cntItems, count, cntItems, variant);
        // A record without figures can rotate outside the order; list nobody there.
        Entries[i - 1] = (p >= 1 && p <= TMaxTene) ? pKda->SkatingOrder[k - 1][p - 1] : 0;
    }
}

int TOVSortingOrder::Get(int iPosition) const
{
    // Positions are 1-based, and a position outside 1..TMaxTene gives 0 instead of reading past
    // Entries.
    if (iPosition < 1 || iPosition > TMaxTene)
        return 0;
    return Entries[iPosition - 1];
}
