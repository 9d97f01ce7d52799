// Implements the record helpers declared in roltypes.h: names and flags of competition kinds,
// parts and rule sets, status-code tests, copying and clearing of a competitor's mark lines, and
// the per-judge totals of the result blocks. Every put and get goes through PutMarkLine or
// GetMarkLine, so the index check and the whole-struct copy live in one place. Totals are built
// from the raw marks in tenths: a line's Sum stays in tenths, while JudgeTotal and GrandTotal are
// scaled by 100 into thousandths. The compare helpers only add to the caller's counters, so the
// caller owns their starting values and can accumulate over several judges and lines.
#define ROL_MODULE "model/records/roltypes"

#include "model/records/roltypes.h"

#include "config/roltexts.h"
#include "platform/rolplatform.h"

#include <cstring>

namespace {

// One row per competition kind; cntNameSlots is how many name and nation slots of Teilnehmer that
// kind fills.
struct KindInfo {
    const char *pszName;
    int cntNameSlots;
};

// Indexed directly by eCompetitionKind, so the rows must stay in the enum's order from CK_Single
// (0) to CK_SoloDance (6); a new kind needs a row here and a new CK_Max.
constexpr KindInfo kKinds[] = {
    {"Singles", 1}, {"Pairs", 2}, {"Dance", 2}, {"Quartets", 5}, {"Precision", 2}, {"Show", 2}, {"Solodance", 1},
};

// Mark-line indexes are 0-based, 0..MAX_MARK_LINES - 1.
void checkLine(int iIndex)
{
    ROL_ASSERT(iIndex >= 0 && iIndex < MAX_MARK_LINES);
}
// Figure numbers are 1-based, 1..4, unlike line indexes.
void checkFigure(int iFigureNumber)
{
    ROL_ASSERT(iFigureNumber >= 1 && iFigureNumber <= CNT_MARKS_COMP);
}
// A count of 0 judges passes and gives zero sums and totals.
void checkJudges(int cntJudges)
{
    ROL_ASSERT(cntJudges >= 0 && cntJudges <= _COUNT_MAX_MARK_);
}

// iLast is inclusive, so ClearShortLines passes LINE_SHORT_A and LINE_SHORT_B to clear both;
// zeroing also resets bEntered and Sum.
void clearLines(Teilnehmer *pSkater, int iFirst, int iLast)
{
    ROL_ASSERT(pSkater != NULL);
    for (int i = iFirst; i <= iLast; ++i)
        std::memset(&pSkater->Line[i], 0, sizeof(MarkLine));
}

// Only judges 1..cntJudges count; marks in unused judge slots are ignored.
int32_t lineSum(const MarkLine &line, int cntJudges)
{
    int32_t sum = 0;
    for (int j = 0; j < cntJudges; ++j)
        sum += line.Mark[j];
    return sum;
}

// Result blocks 2 and 3: A and B lines of one part.
bool calcPartTotals(Teilnehmer *pSkater, int cntJudges, int iLineA, int iBlock)
{
    // Line iLineA is the A line and iLineA + 1 its B line, which holds for the short pair (4, 5)
    // and the long pair (6, 7).
    ROL_ASSERT(pSkater != NULL);
    checkJudges(cntJudges);
    MarkLine &a = pSkater->Line[iLineA];
    MarkLine &b = pSkater->Line[iLineA + 1];
    a.Sum = static_cast<int16_t>(lineSum(a, cntJudges));
    b.Sum = static_cast<int16_t>(lineSum(b, cntJudges));
    sResultBlock &block = pSkater->ResultBlock[iBlock];
    int32_t grand = 0;
    for (int j = 0; j < cntJudges; ++j) {
        // Tenths times 100 gives thousandths: A mark 54 and B mark 56 give 100 * 110 = 11000, i.e.
        // 11.000 points for that judge; GrandTotal is the sum over the judges.
        block.JudgeTotal[j] = 100 * (a.Mark[j] + b.Mark[j]);
        grand += block.JudgeTotal[j];
    }
    pSkater->GrandTotal[iBlock] = grand;
    // The totals are written in any case, so an incomplete block still holds partial numbers; only
    // both lines entered make it complete.
    block.bComplete = (a.bEntered && b.bEntered) ? 1 : 0;
    return block.bComplete != 0;
}

bool compareMarks(const Teilnehmer *pX, const Teilnehmer *pY, int judge, int iLine, int *p, int *q, bool bHigherWins)
{
    ROL_ASSERT(pX != NULL && pY != NULL);
    ROL_ASSERT(p != NULL && q != NULL);
    ROL_ASSERT(judge >= 1 && judge <= _COUNT_MAX_MARK_);
    // LINE_NONE lets a caller skip a tie-break step: nothing is added and false comes back.
    if (iLine == LINE_NONE)
        return false;
    checkLine(iLine);
    // judge is 1-based, so judge 1 reads Mark[0].
    const int x = pX->Line[iLine].Mark[judge - 1];
    const int y = pY->Line[iLine].Mark[judge - 1];
    // Equal marks earn neither side anything.
    if (x == y)
        return false;
    // With higher-wins, X 55 against Y 52 gives *p += 10; with lower-wins the same marks give *q
    // += 10.
    const bool bXWins = bHigherWins ? x > y : x < y;
    if (bXWins)
        *p += 10;
    else
        *q += 10;
    return true;
}

} // namespace

const char *CompetitionKindName(int iKind)
{
    // CK_Max is the last valid kind, so the check keeps kKinds from being read out of range.
    return (iKind >= 0 && iKind <= CK_Max) ? kKinds[iKind].pszName : nullptr;
}

int NameSlotsOfKind(int iKind)
{
    return (iKind >= 0 && iKind <= CK_Max) ? kKinds[iKind].cntNameSlots : 0;
}

bool IsDanceKind(int iKind)
{
    return iKind == CK_Dance || iKind == CK_SoloDance;
}

std::string PartName(int iKind, int iPart)
{
    const bool bDance = IsDanceKind(iKind);
    switch (iPart) {
    case PART_COMP:
        return bDance ? "compulsory dances" : "compulsory figures";
    case PART_SHORT:
        return bDance ? "O.D./O.S.P." : "short programme";
    case PART_LONG:
        return bDance ? "free dance" : "long programme";
    default:
        // Any other part, e.g. 0 (PART_ORDER), comes out as "part 0".
        return "part " + std::to_string(iPart);
    }
}

bool IsInternationalMethod(int iCalcMethod)
{
    return iCalcMethod == CM_CIPA_OLD_VARIANT || iCalcMethod == CM_CIPA;
}

void GetCompetitionText(const KDA &kda, int iBase, int iOffset, char *pOut, std::size_t capacity)
{
    // Rule sets 2 and 6 ask for LANG_BOTH, all others for LANG_FIRST.
    GetTitleText(iBase, iOffset, IsInternationalMethod(kda.CalcMethod) ? LANG_BOTH : LANG_FIRST, pOut, capacity);
}

std::string GetCompetitionText(const KDA &kda, int iBase, int iOffset)
{
    return GetTitleText(iBase, iOffset, IsInternationalMethod(kda.CalcMethod) ? LANG_BOTH : LANG_FIRST);
}

bool IsRemovedCode(int iCode)
{
    // Masking first makes a code widened from a signed byte match: 0xFFC8 becomes 0xC8, which is
    // 200, RC_WITHDRAWN.
    iCode &= 0xFF;
    return (iCode >= RC_WITHDRAWN && iCode <= RC_RETIRED_INJURED) || iCode == RC_UNKNOWN;
}

bool IsCalledBackFromPart(const Teilnehmer &t, int iPart, int iFigure)
{
    if (!t.bCalledBack)
        return false;
    switch (iPart) {
    case PART_COMP:
        // With a figure 1..4 only that figure's line decides; with 0 or a number out of range the
        // competitor is out only if none of the four compulsory lines was entered.
        if (iFigure >= 1 && iFigure <= CNT_MARKS_COMP)
            return !t.Line[LINE_FIGURE1 + iFigure - 1].bEntered;
        for (int f = 0; f < CNT_MARKS_COMP; ++f) {
            if (t.Line[LINE_FIGURE1 + f].bEntered)
                return false;
        }
        return true;
    case PART_SHORT:
        // Out of the part only when neither the A nor the B line holds entered marks.
        return !t.Line[LINE_SHORT_A].bEntered && !t.Line[LINE_SHORT_B].bEntered;
    case PART_LONG:
        return !t.Line[LINE_LONG_A].bEntered && !t.Line[LINE_LONG_B].bEntered;
    default:
        return false;
    }
}

void PutMarkLine(Teilnehmer *pSkater, int iIndex, const MarkLine *pMarkLine)
{
    ROL_ASSERT(pSkater != NULL);
    checkLine(iIndex);
    ROL_ASSERT(pMarkLine != NULL);
    // Copies the whole struct, bEntered and Sum included, so the caller's line must carry its own
    // Sum.
    std::memcpy(&pSkater->Line[iIndex], pMarkLine, sizeof(MarkLine));
}

void GetMarkLine(const Teilnehmer *pSkater, int iIndex, MarkLine *pMarkLine)
{
    ROL_ASSERT(pSkater != NULL);
    checkLine(iIndex);
    ROL_ASSERT(pMarkLine != NULL);
    std::memcpy(pMarkLine, &pSkater->Line[iIndex], sizeof(MarkLine));
}

void PutFigureLine(Teilnehmer *pSkater, int iFigureNumber, const MarkLine *pMarkLine)
{
    checkFigure(iFigureNumber);
    // Figure f goes to line f - 1, since LINE_FIGURE1 is 0.
    PutMarkLine(pSkater, iFigureNumber - 1, pMarkLine);
}

void GetFigureLine(const Teilnehmer *pSkater, int iFigureNumber, MarkLine *pMarkLine)
{
    checkFigure(iFigureNumber);
    GetMarkLine(pSkater, iFigureNumber - 1, pMarkLine);
}

void PutShortA(Teilnehmer *pSkater, const MarkLine *pMarkLine)
{
    PutMarkLine(pSkater, LINE_SHORT_A, pMarkLine);
}
void PutShortB(Teilnehmer *pSkater, const MarkLine *pMarkLine)
{
    PutMarkLine(pSkater, LINE_SHORT_B, pMarkLine);
}
void PutLongA(Teilnehmer *pSkater, const MarkLine *pMarkLine)
{
    PutMarkLine(pSkater, LINE_LONG_A, pMarkLine);
}
void PutLongB(Teilnehmer *pSkater, const MarkLine *pMarkLine)
{
    PutMarkLine(pSkater, LINE_LONG_B, pMarkLine);
}
void GetShortA(const Teilnehmer *pSkater, MarkLine *pMarkLine)
{
    GetMarkLine(pSkater, LINE_SHORT_A, pMarkLine);
}
void GetShortB(const Teilnehmer *pSkater, MarkLine *pMarkLine)
{
    GetMarkLine(pSkater, LINE_SHORT_B, pMarkLine);
}
void GetLongA(const Teilnehmer *pSkater, MarkLine *pMarkLine)
{
    GetMarkLine(pSkater, LINE_LONG_A, pMarkLine);
}
void GetLongB(const Teilnehmer *pSkater, MarkLine *pMarkLine)
{
    GetMarkLine(pSkater, LINE_LONG_B, pMarkLine);
}

void ClearCompLines(Teilnehmer *pSkater)
{
    clearLines(pSkater, 0, CNT_MARKS_COMP - 1);
}
void ClearShortLines(Teilnehmer *pSkater)
{
    clearLines(pSkater, LINE_SHORT_A, LINE_SHORT_B);
}
void ClearLongLines(Teilnehmer *pSkater)
{
    clearLines(pSkater, LINE_LONG_A, LINE_LONG_B);
}

int32_t GetFigureSum(const Teilnehmer *pSkater, int iFigureNumber, int32_t *pSum)
{
    ROL_ASSERT(pSkater != NULL);
    checkFigure(iFigureNumber);
    // Returns the stored Sum, set by CalcFigureTotals or a put line; it is not recomputed from the
    // marks here.
    const int32_t sum = pSkater->Line[iFigureNumber - 1].Sum;
    if (pSum)
        *pSum = sum;
    return sum;
}

bool IsFigureEntered(const Teilnehmer *pSkater, int iFigureNumber)
{
    ROL_ASSERT(pSkater != NULL);
    checkFigure(iFigureNumber);
    return pSkater->Line[iFigureNumber - 1].bEntered != 0;
}

void CalcFigureTotals(Teilnehmer *pSkater, int cntJudges, int cntFigures)
{
    ROL_ASSERT(pSkater != NULL);
    checkJudges(cntJudges);
    ROL_ASSERT(cntFigures >= 0 && cntFigures <= CNT_MARKS_COMP);
    // Block 0 holds result 1, the compulsory part.
    sResultBlock &block = pSkater->ResultBlock[0];
    int32_t grand = 0;
    // Per judge, the marks of figures 1..cntFigures are added and scaled: three figures marked 30,
    // 32 and 34 give 96, so JudgeTotal 9600.
    for (int j = 0; j < cntJudges; ++j) {
        int32_t total = 0;
        for (int f = 0; f < cntFigures; ++f)
            total += pSkater->Line[f].Mark[j];
        block.JudgeTotal[j] = 100 * total;
        grand += block.JudgeTotal[j];
    }
    pSkater->GrandTotal[0] = grand;
    // The figure lines' Sum is refreshed too, over the same judges.
    for (int f = 0; f < cntFigures; ++f)
        pSkater->Line[f].Sum = static_cast<int16_t>(lineSum(pSkater->Line[f], cntJudges));
}

bool CalcShortTotals(Teilnehmer *pSkater, int cntJudges)
{
    // Block 1 is the short part, block 2 the long part.
    return calcPartTotals(pSkater, cntJudges, LINE_SHORT_A, 1);
}
bool CalcLongTotals(Teilnehmer *pSkater, int cntJudges)
{
    return calcPartTotals(pSkater, cntJudges, LINE_LONG_A, 2);
}

int32_t GetLongBSum(const Teilnehmer *pSkater, int cntJudges)
{
    ROL_ASSERT(pSkater != NULL);
    checkJudges(cntJudges);
    // Unlike GetFigureSum this sums the marks afresh instead of reading the stored Sum.
    return lineSum(pSkater->Line[LINE_LONG_B], cntJudges);
}

int32_t GetShortBSum(const Teilnehmer *pSkater, int cntJudges)
{
    ROL_ASSERT(pSkater != NULL);
    checkJudges(cntJudges);
    return lineSum(pSkater->Line[LINE_SHORT_B], cntJudges);
}

bool CompareMarksHigherWins(const Teilnehmer *pX, const Teilnehmer *pY, int judge, int iLine, int *p, int *q)
{
    return compareMarks(pX, pY, judge, iLine, p, q, true);
}

bool CompareMarksLowerWins(const Teilnehmer *pX, const Teilnehmer *pY, int judge, int iLine, int *p, int *q)
{
    return compareMarks(pX, pY, judge, iLine, p, q, false);
}
