// Entering one competitor's marks into an open competition: storing the marks,
// the totals and flags that follow from them, the recalculation of the
// results the part feeds, and the time-log line.
#define ROL_MODULE "model/competition/rolmarkentry"

#include "config/roltexts.h"
#include "model/calc/roldrv.h"
#include "model/competition/rolcompcalc.h"
#include "model/competition/rolcompchange.h"
#include "model/competition/rolcompetition.h"
#include "model/competition/roltimelog.h"
#include "platform/rolplatform.h"

#include <cstring>
#include <string>

namespace {

// Message of the exception that commit throws for a skater number outside 1 to TMaxTene.
constexpr const char *RANGE_CHECK_ERROR = "TFromMarkInput::saveMarks: Range check error! Teilnehmer index Atn!";

// Decimal text for the time-log fields, e.g. 12 gives "12".
std::string number(int n)
{
    return std::to_string(n);
}

} // namespace

// Skaters are numbered from 1, so skater 1's lines are at m_pTene[0]; iLine is used as given.
MarkLine *_Competition::markLineFor(int iSkater, int iLine)
{
    ROL_ASSERT(iSkater <= TMaxTene);
    return &m_pTene[iSkater - 1].Line[iLine];
}

void _Competition::putMarks(int iSkater, int iLine, int cntMarks, const int32_t *pMarks)
{
    ROL_ASSERT(cntMarks >= 0 && cntMarks <= _COUNT_MAX_MARK_);
    ROL_ASSERT(cntMarks == 0 || pMarks != NULL);
    MarkLine *pLine = markLineFor(iSkater, iLine);
    // The whole line is cleared first, so marks past cntMarks read as zero and earlier marks on
    // this line are replaced, not merged; bEntered is set even when cntMarks is 0.
    std::memset(pLine, 0, sizeof(MarkLine));
    pLine->bEntered = 1;
    // Each mark keeps only its low byte in a signed 8-bit slot: 300 is stored as 44 (300 & 0xFF).
    for (int j = 0; j < cntMarks; ++j)
        pLine->Mark[j] = static_cast<int8_t>(pMarks[j] & 0xFF);
}

// Figures are numbered from 1 and figure n goes to line n - 1, so figure lines fill indices 0 to
// CNT_MARKS_COMP - 1.
void _Competition::putFigureMarks(int iSkater, int iFigure, int cntMarks, const int32_t *pMarks)
{
    ROL_ASSERT(iSkater > 0 && iFigure > 0);
    ROL_ASSERT(iFigure <= CNT_MARKS_COMP);
    putMarks(iSkater, iFigure - 1, cntMarks, pMarks);
}

// Each programme line is written whole by its own call and replaces only that line.
void _Competition::putShortAMarks(int iSkater, int cntMarks, const int32_t *pMarks)
{
    ROL_ASSERT(iSkater > 0);
    putMarks(iSkater, LINE_SHORT_A, cntMarks, pMarks);
}

void _Competition::putShortBMarks(int iSkater, int cntMarks, const int32_t *pMarks)
{
    ROL_ASSERT(iSkater > 0);
    putMarks(iSkater, LINE_SHORT_B, cntMarks, pMarks);
}

void _Competition::putLongAMarks(int iSkater, int cntMarks, const int32_t *pMarks)
{
    ROL_ASSERT(iSkater > 0);
    putMarks(iSkater, LINE_LONG_A, cntMarks, pMarks);
}

void _Competition::putLongBMarks(int iSkater, int cntMarks, const int32_t *pMarks)
{
    ROL_ASSERT(iSkater > 0);
    putMarks(iSkater, LINE_LONG_B, cntMarks, pMarks);
}

bool _Competition::commit(int iSkater, int iPart)
{
    // The skater number is checked with an exception here, before m_pTene is indexed.
    if (iSkater < 1 || iSkater > TMaxTene)
        throw rol::ModelError(RANGE_CHECK_ERROR);
    KDA *pKda = m_pKDA.get();
    Teilnehmer *pSkater = &m_pTene[iSkater - 1];
    // Any part other than PART_COMP and PART_SHORT is taken as the long programme.
    switch (iPart) {
    case PART_COMP:
        CalcFigureTotals(pSkater, pKda->cntJudges, pKda->cntFigures);
        break;
    case PART_SHORT:
        CalcShortTotals(pSkater, pKda->cntJudges);
        break;
    default:
        CalcLongTotals(pSkater, pKda->cntJudges);
        break;
    }
    // Runs after the part's totals are recalculated, for this skater only; the flag steps below
    // receive the whole skater array.
    CalcCombinedTotals(pKda, m_pTene.get(), iSkater);
    if (iPart == PART_COMP)
        RolCalcUtil::MakePflichtFlagGueltig(pKda, m_pTene.get());
    MakeCombinedFlags(pKda, m_pTene.get());
    // True only when save reports RFC_OK; the totals and flags stay changed in memory even when
    // saving fails.
    return save() == RFC_OK;
}

bool _Competition::commitComp(int iSkater)
{
    return commit(iSkater, PART_COMP);
}
bool _Competition::commitShort(int iSkater)
{
    return commit(iSkater, PART_SHORT);
}
bool _Competition::commitLong(int iSkater)
{
    return commit(iSkater, PART_LONG);
}

// Stores result iResult, then looks up iSkater's place among the rated lines; returns 0 when
// iSkater is 0 or below or is not among them, which callers use to recalculate without a lookup.
int _Competition::calcResult(int iResult, int iSkater)
{
    RolCalcUtil::CalcStoreResult(this, iResult);
    const Erg *pErg = m_pErg.get();
    // At most TMaxTene lines are searched, even when AnzGewLf is larger.
    const int cntRated = pErg->AnzGewLf < TMaxTene ? pErg->AnzGewLf : TMaxTene;
    for (int l = 0; l < cntRated && iSkater > 0; ++l) {
        if (pErg->Line[l].Skater == iSkater)
            return pErg->Line[l].Place;
    }
    return 0;
}

// Each place is written only when its result is calculated and its pointer is not null; with only
// the compulsory part active, *piPlace4 and *piPlace6 keep whatever the caller put there.
void _Competition::recalcComp(int iSkater, int *piPlace1, int *piPlace4, int *piPlace6)
{
    const uint8_t *active = m_pKDA->bPartActive;
    const int p1 = calcResult(RES_COMP, iSkater);
    if (piPlace1)
        *piPlace1 = p1;
    if (active[PART_COMP] && active[PART_SHORT]) {
        const int p4 = calcResult(RES_COMP_SHORT, iSkater);
        if (piPlace4)
            *piPlace4 = p4;
    }
    if (active[PART_COMP] && active[PART_LONG]) {
        const int p6 = calcResult(RES_COMBINED, iSkater);
        if (piPlace6)
            *piPlace6 = p6;
    }
}

void _Competition::recalcShort(int iSkater, int *piPlace2)
{
    const uint8_t *active = m_pKDA->bPartActive;
    const int p2 = calcResult(RES_SHORT, iSkater);
    if (piPlace2)
        *piPlace2 = p2;
    // The combined results are recalculated with skater 0, so their places are not looked up.
    if (active[PART_COMP] && active[PART_SHORT])
        calcResult(RES_COMP_SHORT, 0);
    if (active[PART_SHORT] && active[PART_LONG])
        calcResult(RES_SHORT_LONG, 0);
    if (active[PART_COMP] && active[PART_LONG])
        calcResult(RES_COMBINED, 0);
}

void _Competition::recalcLong(int iSkater, int *piPlaceLong, int *piPlace6)
{
    const uint8_t *active = m_pKDA->bPartActive;
    int pLong = calcResult(RES_LONG, iSkater);
    // When short and long are both active, the reported place is that of the short-and-long
    // result; RES_LONG has still been calculated and stored first.
    if (active[PART_SHORT] && active[PART_LONG])
        pLong = calcResult(RES_SHORT_LONG, iSkater);
    if (piPlaceLong)
        *piPlaceLong = pLong;
    if (active[PART_COMP] && active[PART_LONG]) {
        const int p6 = calcResult(RES_COMBINED, iSkater);
        if (piPlace6)
            *piPlace6 = p6;
    }
}

// The log line's part text is the figure number as text, e.g. "3" for figure 3, and its event text
// is the skater number; LastTimeLogEntry finds lines by these two texts.
bool _Competition::logComp(int iSkater, int iFigure, std::string *pError)
{
    ROL_ASSERT(iFigure >= 1 && iFigure <= CNT_MARKS_COMP);
    // Under the lock: another thread's transaction may be changing the records.
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    const KDA *pKda = m_pKDA.get();
    const bool bDance = IsDanceKind(pKda->Wettbewerb);
    const int iNumber = pKda->FigureNo[iFigure - 1];
    // Dances are named by number only, figures by number plus the variant letter stored for that
    // figure.
    const std::string item =
        bDance ? compulsoryDanceName(iNumber) : figureName(iNumber, pKda->FigureVariant[iFigure - 1]);
    return RolInputUtil::WriteTimeLog(this, bDance ? "Compulsory Dance" : "Compulsory Figures", number(iFigure).c_str(),
                                      item.c_str(), number(iSkater).c_str(), pKda->cntJudges, pError);
}

bool _Competition::logShort(int iSkater, std::string *pError)
{
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    const KDA *pKda = m_pKDA.get();
    const bool bDance = IsDanceKind(pKda->Wettbewerb);
    // Fixed part texts, "5" here and "7" for the long programme, give each programme its own key
    // for LastTimeLogEntry.
    return RolInputUtil::WriteTimeLog(this, bDance ? "O.S.P./O.D." : "Short Programme", "5",
                                      bDance ? "OSP/OD" : "Short", number(iSkater).c_str(), pKda->cntJudges, pError);
}

bool _Competition::logLong(int iSkater, std::string *pError)
{
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    const KDA *pKda = m_pKDA.get();
    const bool bDance = IsDanceKind(pKda->Wettbewerb);
    return RolInputUtil::WriteTimeLog(this, bDance ? "Free Dance" : "Long Programme", "7",
                                      bDance ? "Free Dance" : "Long", number(iSkater).c_str(), pKda->cntJudges, pError);
}

void _Competition::setMarkInputPart(int iPart)
{
    ROL_ASSERT(iPart >= PART_COMP && iPart <= PART_LONG);
    // Stored narrowed to a byte; clearMII reads it and resets it to 0.
    m_iMarkInputPart = static_cast<uint8_t>(iPart);
}

void _Competition::clearMII()
{
    debugPrint("_Competition::clearMII: \n");
    // Any value other than the three parts returns before the competition is changed, leaving
    // m_iMarkInputPart as it is.
    switch (m_iMarkInputPart) {
    case PART_COMP:
        debugPrint("_Competition::clearMII: Compulsory\n");
        break;
    case PART_SHORT:
        debugPrint("_Competition::clearMII: Short/O.D./O.S.P.\n");
        break;
    case PART_LONG:
        debugPrint("_Competition::clearMII: Long/Free Dance\n");
        break;
    default:
        return;
    }
    // Mark entry stores fully recalculated results, so this replaces the file
    // only when something else left them behind the marks.
    const rol::ChangeResult r = rol::changeCompetition(*this, nullptr, true);
    if (!r.bStored)
        rol::errorPrint("_Competition::clearMII: %s\n", r.error.c_str());
    // Reset even when storing failed; the error has only been printed.
    m_iMarkInputPart = 0;
}

std::string _Competition::figureName(int iNumber, char cVariant)
{
    // The name is built in a 256-byte buffer and returned as a std::string.
    char szName[256];
    GetSingleFigureName(iNumber, cVariant, szName, sizeof szName);
    return szName;
}

std::string _Competition::compulsoryDanceName(int iNumber)
{
    char szName[256];
    GetCompulsoryDanceName(iNumber, szName, sizeof szName);
    return szName;
}

std::string _Competition::ospDanceName(int iNumber)
{
    char szName[256];
    GetOspDanceName(iNumber, szName, sizeof szName);
    return szName;
}

// Each count is the highest slot number of its name table.
int _Competition::figureNameCount()
{
    return SingleFigureNames.HighestSlot();
}
int _Competition::compulsoryDanceNameCount()
{
    return CompulsoryDanceNames.HighestSlot();
}
int _Competition::ospDanceNameCount()
{
    return OspDanceNames.HighestSlot();
}
