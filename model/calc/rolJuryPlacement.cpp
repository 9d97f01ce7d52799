// Works out, for each result number, which judge total and which mark lines decide one judge's
// preference. This comparison setup is chosen by calculation method and competition kind, and it
// is used twice. ComparePair and MakeTov turn the preferences of all judges into the points of the
// table of victories. cJudgesPlacement ranks the competitors in each judge's own view and measures
// those ranks against a ranked result. ReqSolveIndJudgesTies is the only reader of the setup
// tables, and each Calc clears what the previous one left.
#define ROL_MODULE "model/calc/rolJuryPlacement"

#include "model/calc/rolJuryPlacement.h"

#include "model/calc/rolcalcutil.h"
#include "platform/rolplatform.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Rows 1..8: Block, TieLine1, TieLine2, Ascending.
constexpr sVGLZ kT0[VGLZ_ROWS] = {
    {1, 0, 0, 0}, {2, 6, 0, 0}, {3, 8, 0, 0}, {4, 0, 0, 0}, {5, 8, 6, 0}, {6, 0, 0, 0}, {7, 0, 0, 0}, {0, 0, 0, 0},
};
constexpr sVGLZ kT1[VGLZ_ROWS] = {
    {1, 0, 0, 0}, {2, 6, 0, 0}, {3, 8, 0, 0}, {4, 6, 0, 0}, {5, 0, 0, 0}, {6, 0, 0, 0}, {7, 0, 0, 0}, {0, 0, 0, 0},
};
constexpr sVGLZ kT2[VGLZ_ROWS] = {
    {1, 0, 0, 0}, {2, 6, 0, 0}, {3, 8, 0, 0}, {4, 6, 0, 0}, {5, 0, 0, 0}, {6, 8, 6, 0}, {7, 0, 0, 0}, {0, 0, 0, 0},
};
// ISU breaks a judge's tie in the short programme on the A mark.
constexpr sVGLZ kT5[VGLZ_ROWS] = {
    {1, 0, 0, 0}, {2, 5, 0, 0}, {3, 8, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
};
constexpr sVGLZ kZero[VGLZ_ROWS] = {};

void copyTable(sVGLZ (&table)[VGLZ_ROWS], const sVGLZ (&from)[VGLZ_ROWS])
{
    // The size comes from the array reference, so all VGLZ_ROWS rows are copied.
    std::memcpy(table, from, sizeof table);
}

bool kindValid(int iKind)
{
    return iKind >= 0 && iKind <= CK_Max;
}

// Rule sets before 1999 know the dance kinds with T1, the current ones with T2.
void setUpByKind(sVGLZ (&table)[VGLZ_ROWS], int iKind, const sVGLZ (&dance)[VGLZ_ROWS])
{
    // Only a non-dance kind inside 0..CK_Max gets kT0; dance kinds get the table passed in.
    if (!kindValid(iKind))
        copyTable(table, kZero);
    else if (IsDanceKind(iKind))
        copyTable(table, dance);
    else
        copyTable(table, kT0);
}

bool lineValid(int iLine)
{
    return iLine >= 1 && iLine <= MAX_MARK_LINES;
}
bool blockValid(int iBlock)
{
    return iBlock >= 1 && iBlock <= CNT_RESULT_BLOCKS;
}

// Sort key of one competitor in one judge's view.
struct sKey {
    // x and y hold the judge total split at 1000 and z the tie marks; compareKeys orders them x
    // first, then y, then z.
    int32_t x, y, z;
};

int compareKeys(const sKey &a, const sKey &b)
{
    if (a.x != b.x)
        return a.x < b.x ? -1 : 1;
    if (a.y != b.y)
        return a.y < b.y ? -1 : 1;
    if (a.z != b.z)
        return a.z < b.z ? -1 : 1;
    return 0;
}

} // namespace

void SetUpVGLZ_WOKOLD(sVGLZ (&table)[VGLZ_ROWS], int iKind)
{
    setUpByKind(table, iKind, kT1);
}
void SetUpVGLZ_CIPA_OLD(sVGLZ (&table)[VGLZ_ROWS], int iKind)
{
    setUpByKind(table, iKind, kT1);
}
void SetUpVGLZ_CIPA(sVGLZ (&table)[VGLZ_ROWS], int iKind)
{
    setUpByKind(table, iKind, kT2);
}
void SetUpVGLZ_WOK(sVGLZ (&table)[VGLZ_ROWS], int iKind)
{
    setUpByKind(table, iKind, kT2);
}
void SetUpVGLZ_WOK99(sVGLZ (&table)[VGLZ_ROWS], int iKind)
{
    setUpByKind(table, iKind, kT2);
}

void SetUpVGLZ_ISU(sVGLZ (&table)[VGLZ_ROWS], int iKind)
{
    // ISU looks at the kind only for its range check: every valid kind, dance or not, gets kT5.
    copyTable(table, kindValid(iKind) ? kT5 : kZero);
}

void ReqSolveIndJudgesTies(const KDA *pKda, int ergNum, int32_t *pBlock, int32_t *pLine1, int32_t *pLine2,
                           int32_t *pAscending)
{
    // Outputs are cleared before the assertion and the range checks, so every early return leaves
    // them 0.
    if (pBlock)
        *pBlock = 0;
    if (pLine1)
        *pLine1 = 0;
    if (pLine2)
        *pLine2 = 0;
    if (pAscending)
        *pAscending = 0;
    ROL_ASSERT(pKda != NULL);

    const int iKind = pKda->Wettbewerb;
    if (!kindValid(iKind))
        debugPrint("Wrong Wettbewerb tag\n");

    sVGLZ table[VGLZ_ROWS];
    // bKnown stays true only for a valid kind under a listed method; it gates the combined-result
    // override below.
    bool bKnown = kindValid(iKind);
    switch (pKda->CalcMethod) {
    case CM_WOK_OLD:
        SetUpVGLZ_WOKOLD(table, iKind);
        break;
    case CM_CIPA_OLD:
    case CM_CIPA_OLD_VARIANT:
        SetUpVGLZ_CIPA_OLD(table, iKind);
        break;
    case CM_ISU:
        SetUpVGLZ_ISU(table, iKind);
        break;
    case CM_CIPA:
        SetUpVGLZ_CIPA(table, iKind);
        break;
    case CM_WOK:
        SetUpVGLZ_WOK(table, iKind);
        break;
    case CM_WOK99:
        SetUpVGLZ_WOK99(table, iKind);
        break;
    default:
        copyTable(table, kZero);
        bKnown = false;
        break;
    }
    if (bKnown && pKda->Option[OPT_COMB_B_TIE])
        table[RES_COMBINED - 1] = {6, 8, 6, 0};

    // The table is built even for a result number outside 1..8, but the outputs then keep their 0.
    if (ergNum < 1 || ergNum > VGLZ_ROWS)
        return;
    const sVGLZ &row = table[ergNum - 1];
    if (pBlock)
        *pBlock = row.Block;
    if (pLine1)
        *pLine1 = row.TieLine1;
    if (pLine2)
        *pLine2 = row.TieLine2;
    if (pAscending)
        *pAscending = row.Ascending;
}

bool IsRated(const KDA *pKda, const Teilnehmer *pTene, int iSkater, int iBlock, int iLine1, int iLine2)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    ROL_ASSERT(iSkater >= 1 && iSkater <= TMaxTene);
    const Teilnehmer &t = pTene[iSkater - 1];
    if (iBlock > 0) {
        // Result 7 names block 7, which no competitor record has: nobody takes part.
        if (!blockValid(iBlock))
            return false;
        // Completion flag and removal code are indexed by the same block, so a competitor removed
        // from this result is unrated even with complete marks.
        return t.ResultBlock[iBlock - 1].bComplete != 0 && t.RemovedCode[iBlock - 1] == 0;
    }
    // Without a block, iLine1 alone decides once it is set; iLine2 is looked at only when iLine1
    // is below 1.
    if (iLine1 >= 1)
        return lineValid(iLine1) && t.Line[iLine1 - 1].bEntered != 0;
    if (iLine2 >= 1)
        return lineValid(iLine2) && t.Line[iLine2 - 1].bEntered != 0;
    return false;
}

void ComparePair(const KDA *pKda, const Teilnehmer *pTene, int i, int j, int iBlock, int iLine1, int iLine2,
                 int iAscending, int16_t *pPointsI, int16_t *pPointsJ)
{
    ROL_ASSERT(pPointsI != NULL && pPointsJ != NULL);
    *pPointsI = 0;
    *pPointsJ = 0;
    // Either competitor unrated leaves both cells 0.
    if (!IsRated(pKda, pTene, i, iBlock, iLine1, iLine2) || !IsRated(pKda, pTene, j, iBlock, iLine1, iLine2))
        return;

    // A judge prefers by the total, then by the mark of line1, then by that of
    // line2. All three fit one number per judge, compared in one step: the
    // total in the high bits, each mark as 0..255 in a byte below it.
    const bool bTotal = iBlock > 0 && blockValid(iBlock);
    const bool bLine1 = iLine1 > 0 && lineValid(iLine1);
    const bool bLine2 = iLine2 > 0 && lineValid(iLine2);
    auto preference = [&](const Teilnehmer &t, int judge) {
        // Example: total 5, line1 mark 3 and line2 mark -1 give 5*65536 + 131*256 + 127; negating
        // for an ascending setup makes the smaller key win below.
        int64_t key = bTotal ? static_cast<int64_t>(t.ResultBlock[iBlock - 1].JudgeTotal[judge]) * 65536 : 0;
        if (bLine1)
            key += (t.Line[iLine1 - 1].Mark[judge] + 128) * 256;
        if (bLine2)
            key += t.Line[iLine2 - 1].Mark[judge] + 128;
        return iAscending ? -key : key;
    };

    const Teilnehmer &a = pTene[i - 1];
    const Teilnehmer &b = pTene[j - 1];
    int balance = 0; // judges preferring i minus judges preferring j
    // Example: 5 judges, 3 for i, 1 for j, 1 tie give balance 2, so i gets 25+10 = 35 and j 25-10
    // = 15; the two always sum to 10 per judge.
    const int cntJudges = CalcJudgeCount(pKda);
    for (int judge = 0; judge < cntJudges; ++judge) {
        const int64_t ka = preference(a, judge);
        const int64_t kb = preference(b, judge);
        balance += (ka > kb) - (ka < kb);
    }
    // 10 per preference, 5 each per tie.
    *pPointsI = static_cast<int16_t>(5 * cntJudges + 5 * balance);
    *pPointsJ = static_cast<int16_t>(5 * cntJudges - 5 * balance);
}

void MakeTov(const KDA *pKda, const Teilnehmer *pTene, const Erg *pErg, TovRow *pTov, int iFigure)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    int32_t block, line1, line2, ascending;
    // The setup is looked up by the result number in pErg, so pErg->index must be set before this
    // call.
    ReqSolveIndJudgesTies(pKda, pErg->index, &block, &line1, &line2, &ascending);
    // For a single figure, the figure number replaces line1 as the mark line compared.
    if (pErg->index == RES_SINGLE_FIGURE) {
        ROL_ASSERT(iFigure >= 1 && iFigure <= CNT_MARKS_COMP);
        line1 = iFigure;
    }

    // The whole n-by-n block is zeroed first; the loop below never writes the diagonal, so it
    // stays 0.
    const int n = CalcSkaterCount(pKda);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            pTov[i][j] = 0;
    // Each unordered pair is compared once and fills both cells, so pTov[i][j] + pTov[j][i] is 10
    // per judge when both are rated.
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j)
            ComparePair(pKda, pTene, i, j, block, line1, line2, ascending, &pTov[i - 1][j - 1], &pTov[j - 1][i - 1]);
    }
}

// ---- cJudgesPlacement ---------------------------------------------------------------------

cJudgesPlacement::cJudgesPlacement()
{
    clear();
}

void cJudgesPlacement::clear()
{
    std::memset(JudgeStat, 0, sizeof JudgeStat);
    std::memset(Placement, 0, sizeof Placement);
    // Weight[k-1] weights the deviation on result line k; Calc looks at no more than 10 lines.
    static const int32_t kWeight[10] = {10, 8, 6, 4, 2, 1, 1, 1, 1, 1};
    std::memcpy(Weight, kWeight, sizeof Weight);
}

void cJudgesPlacement::calcJudgePlacement(const KDA *pKda, const Teilnehmer *pTene, int iJudgeNo, int ergNum,
                                          int iBlock, int iLine1, int iLine2, int iAscending)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    ROL_ASSERT(iJudgeNo >= 1 && iJudgeNo <= MaxJudges);
    // Only 1..CNT_RESULT_BLOCKS index ResultBlock; any other result number throws here.
    if (ergNum < 1 || ergNum > CNT_RESULT_BLOCKS)
        throw std::out_of_range("JudgesPlacement::calcJudgePlacement: art");

    const int n = CalcSkaterCount(pKda);
    const int judge = iJudgeNo - 1;
    sKey keys[TMaxTene];
    int order[TMaxTene];
    for (int h = 0; h < n; ++h) {
        const Teilnehmer &t = pTene[h];
        sKey key{0, 0, 0};
        // Completeness is read from ergNum while the total comes from iBlock; for a single figure
        // iBlock is 0 in every table, so only the figure's mark line sets the key.
        if (!t.ResultBlock[ergNum - 1].bComplete) {
            // An incomplete competitor gets -1 in every part, so all incomplete competitors
            // compare equal and share one place.
            key = {-1, -1, -1};
        } else {
            if (blockValid(iBlock)) {
                const int32_t total = t.ResultBlock[iBlock - 1].JudgeTotal[judge];
                // Example: total 12345 gives x = 12 and y = 345.
                key.x = total / 1000;
                key.y = total % 1000;
            }
            if (lineValid(iLine1))
                key.z += 101 * t.Line[iLine1 - 1].Mark[judge];
            if (lineValid(iLine2))
                key.z += t.Line[iLine2 - 1].Mark[judge];
        }
        keys[h] = key;
        order[h] = h;
    }

    // Bubble sort; equal keys keep competitor-number order.
    for (int pass = 0; pass + 1 < n; ++pass) {
        bool bSwapped = false;
        for (int k = 0; k + 1 < n - pass; ++k) {
            const int c = compareKeys(keys[order[k]], keys[order[k + 1]]);
            // Descending setups move a larger key forward, ascending ones a smaller key; equal
            // keys never swap, which keeps competitor-number order.
            if (iAscending ? c > 0 : c < 0) {
                std::swap(order[k], order[k + 1]);
                bSwapped = true;
            }
        }
        // A pass without a swap means the order is final.
        if (!bSwapped)
            break;
    }

    // Competition ranking: a run of equal keys shares its first position.
    int runPlace = 1;
    for (int p = 0; p < n; ++p) {
        // Example: sorted keys 9, 7, 7, 5 get places 1, 2, 2, 4, stored by competitor index.
        if (p == 0 || compareKeys(keys[order[p]], keys[order[p - 1]]) != 0)
            runPlace = p + 1;
        Placement[judge][order[p]] = runPlace;
    }
}

void cJudgesPlacement::Calc(const KDA *pKda, const Teilnehmer *pTene, const Erg *pResult, int ergNum, int iFigure)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    ROL_ASSERT(pResult != NULL);
    clear();

    int32_t block, line1, line2, ascending;
    ReqSolveIndJudgesTies(pKda, ergNum, &block, &line1, &line2, &ascending);
    // placementResult only selects the completion flag; the setup has already been read for ergNum
    // itself.
    int placementResult = ergNum;
    if (ergNum == RES_SINGLE_FIGURE) {
        // A single figure is rated by the compulsory block and compared on its own mark line.
        placementResult = RES_COMP;
        line1 = iFigure;
    }

    const int cntJudges = CalcJudgeCount(pKda);
    // Judges beyond CalcJudgeCount keep the zeros from clear().
    for (int judge = 1; judge <= cntJudges; ++judge)
        calcJudgePlacement(pKda, pTene, judge, placementResult, block, line1, line2, ascending);

    // AnzGewLf is clamped into 0..TMaxTene before pResult->Line is indexed.
    int count = pResult->AnzGewLf;
    if (count < 0)
        count = 0;
    if (count > TMaxTene)
        count = TMaxTene;
    const int podium = count < 3 ? count : 3;
    const int n = count < 10 ? count : 10;
    for (int judge = 0; judge < cntJudges; ++judge) {
        sJudgeStat &st = JudgeStat[judge];
        auto placementOfLine = [&](int k) {
            const int skater = pResult->Line[k - 1].Skater;
            // A line without a valid competitor counts as placement 0, which never scores a hit.
            return (skater >= 1 && skater <= TMaxTene) ? Placement[judge][skater - 1] : 0;
        };
        for (int k = 1; k <= podium; ++k) {
            const int pl = placementOfLine(k);
            // A hit needs only the judge's place to be inside the podium, not the same place.
            if (pl >= 1 && pl <= podium)
                ++st.PodiumHits;
        }
        for (int k = 1; k <= n; ++k) {
            const int pl = placementOfLine(k);
            const int d = std::abs(pResult->Line[k - 1].Place - pl);
            if (d == 0)
                st.Agreement += 2;
            else if (d == 1)
                st.Agreement += 1;
            // AvgDeviation and WeightedDeviation hold raw sums until the division below.
            st.AvgDeviation += d;
            st.DeviationSum += d;
            st.WeightedDeviation += d * Weight[k - 1];
            if (d > 0)
                ++st.DeviatingCount;
            if (pl >= 1 && pl <= n)
                ++st.TopTenHits;
        }
        // At most 2 per line, so *50/n gives a percentage; example: n = 4 with deviations 0, 1, 3,
        // 0 gives (2+1+0+2)*50/4 = 62.
        if (n > 0)
            st.Agreement = st.Agreement * 50 / n;
        // Same example: two deviating lines give AvgDeviation (1+3)*10/2 = 20 and
        // WeightedDeviation (1*8+3*6)*10/2 = 130; with no deviation both stay 0.
        if (st.DeviatingCount > 0) {
            st.AvgDeviation = st.AvgDeviation * 10 / st.DeviatingCount;
            st.WeightedDeviation = st.WeightedDeviation * 10 / st.DeviatingCount;
        }
    }
}

int cJudgesPlacement::GetPlacement(int iJudgeNo, int iSkater) const
{
    ROL_ASSERT(iJudgeNo >= 1 && iJudgeNo <= MaxJudges);
    ROL_ASSERT(iSkater >= 1 && iSkater <= TMaxTene);
    // 0 for any judge or competitor the last Calc did not place.
    return Placement[iJudgeNo - 1][iSkater - 1];
}

void cJudgesPlacement::GetJudgeStat(int iJudgeNo, sJudgeStat *pJC) const
{
    ROL_ASSERT(pJC != NULL);
    ROL_ASSERT(iJudgeNo >= 1 && iJudgeNo <= MaxJudges);
    *pJC = JudgeStat[iJudgeNo - 1];
}
