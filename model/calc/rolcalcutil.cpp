// Works on the lines of a result table by 1-based line number. It clamps the counts of a
// competition record, swaps, bubble-sorts and numbers lines, gives a group of lines one shared
// place, finds the first run of equal criterion values and sums the victories inside a group.
// Every line index is checked against 1..TMaxTene before Erg::Line is touched, so a range reaching
// past the table is cut short. The tie breaker uses them in a fixed order: SortLines, then
// NumberPlaces, then FindTieRun on the same range.
#define ROL_MODULE "model/calc/rolcalcutil"

#include "model/calc/rolcalcutil.h"

#include "platform/rolplatform.h"

#include <utility>

namespace {

bool lineInTable(int i)
{
    return i >= 1 && i <= TMaxTene;
}

} // namespace

int CalcSkaterCount(const KDA *pKda)
{
    ROL_ASSERT(pKda != NULL);
    const int n = pKda->cntSkater;
    // A negative count becomes 0 and a count above TMaxTene becomes TMaxTene; for example, -3
    // gives 0.
    return n < 0 ? 0 : (n > TMaxTene ? TMaxTene : n);
}

int CalcJudgeCount(const KDA *pKda)
{
    ROL_ASSERT(pKda != NULL);
    const int j = pKda->cntJudges;
    return j < 0 ? 0 : (j > MaxJudges ? MaxJudges : j);
}

namespace RolCalcUtil {

bool Tausche(Erg *pErg, int i, int j, int iHighest)
{
    ROL_ASSERT(pErg != NULL);
    // Lowering iHighest to the table size makes the range check below also keep i and j inside
    // Erg::Line.
    if (iHighest > TMaxTene)
        iHighest = TMaxTene;
    if (i < 1 || i > iHighest || j < 1 || j > iHighest)
        return false;
    std::swap(pErg->Line[i - 1], pErg->Line[j - 1]);
    return true;
}

} // namespace RolCalcUtil

void SortLines(Erg *pErg, bool bDescending, int iCrit, int iFirst, int iLast, int iHighest)
{
    ROL_ASSERT(pErg != NULL);
    if (iCrit < 0 || iCrit >= CNT_CRIT)
        return;
    // Each pass moves the last out-of-order value to the end of the range, so a later pass scans
    // one line less. A pass with no swap ends the sort early. A swap refused by Tausche does not
    // count as a swap.
    for (int pass = iFirst; pass < iLast; ++pass) {
        bool bSwapped = false;
        for (int k = iFirst; k < iLast - (pass - iFirst); ++k) {
            if (!lineInTable(k) || !lineInTable(k + 1))
                continue;
            const int a = pErg->Line[k - 1].Crit[iCrit];
            const int b = pErg->Line[k].Crit[iCrit];
            // The comparison is strict, so equal values never trade places. Descending, a=3 and
            // b=5 swap; a=5 and b=5 stay.
            if (bDescending ? a < b : a > b)
                bSwapped |= RolCalcUtil::Tausche(pErg, k, k + 1, iHighest);
        }
        if (!bSwapped)
            break;
    }
}

void NumberPlaces(Erg *pErg, int iFirst, int iLast)
{
    ROL_ASSERT(pErg != NULL);
    for (int i = iFirst; i <= iLast; ++i) {
        if (lineInTable(i))
            pErg->Line[i - 1].Place = static_cast<int16_t>(i);
    }
}

void SharePlace(Erg *pErg, int iFirst, int iLast)
{
    ROL_ASSERT(pErg != NULL);
    bool bAny = false;
    int16_t smallest = 0;
    for (int i = iFirst; i <= iLast; ++i) {
        if (!lineInTable(i))
            continue;
        // The smallest Place wins: lines numbered 4, 5 and 6 all become 4. A range with no line
        // inside the table writes nothing.
        if (!bAny || pErg->Line[i - 1].Place < smallest)
            smallest = pErg->Line[i - 1].Place;
        bAny = true;
    }
    for (int i = iFirst; i <= iLast; ++i) {
        if (lineInTable(i))
            pErg->Line[i - 1].Place = smallest;
    }
}

sTieRun FindTieRun(const Erg *pErg, int iStart, int iEnd, int iCrit)
{
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(iCrit >= 0 && iCrit < CNT_CRIT);
    // The default is not found, with Next past iEnd, so a caller's loop `p = run.Next` ends.
    sTieRun run{false, 0, 0, iEnd + 1};
    for (int i = iStart; i < iEnd; ++i) {
        if (!lineInTable(i) || !lineInTable(i + 1))
            continue;
        const int16_t value = pErg->Line[i - 1].Crit[iCrit];
        if (pErg->Line[i].Crit[iCrit] != value)
            continue;
        int last = i + 1;
        while (last < iEnd && lineInTable(last + 1) && pErg->Line[last].Crit[iCrit] == value)
            ++last;
        run.bFound = true;
        run.GlVon = i;
        run.GlBis = last;
        run.Next = last + 1;
        return run;
    }
    return run;
}

void CalcTiesSmd(Erg *pErg, const TovRow *pTov, int iFirst, int iLast, int iCrit)
{
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    ROL_ASSERT(iCrit >= 0 && iCrit < CNT_CRIT);
    for (int i = iFirst; i <= iLast; ++i) {
        if (!lineInTable(i))
            continue;
        const int si = pErg->Line[i - 1].Skater;
        int sum = 0;
        for (int j = iFirst; j <= iLast; ++j) {
            if (j == i || !lineInTable(j))
                continue;
            const int sj = pErg->Line[j - 1].Skater;
            // pTov[si-1][sj-1] is the points of skater si against sj. Only the other lines of the
            // range count. A skater number outside 1..TMaxTene adds nothing.
            if (si >= 1 && si <= TMaxTene && sj >= 1 && sj <= TMaxTene)
                sum += pTov[si - 1][sj - 1];
        }
        pErg->Line[i - 1].Crit[iCrit] = static_cast<int16_t>(sum);
    }
}
