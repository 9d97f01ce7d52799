// Ranks the rated competitors of one result from the table of victories. CalcOneResult drives a
// fixed order: MakeTov fills the pairwise points, MakeVerhaeltnis turns them into majority points
// and result lines, and FillTieCriteria adds the tie criteria each line carries. Then either the
// newer placement routine or one of two older tie-breaking chains orders and numbers the lines.
// The older chains, cWokOld and cCipaOld, recurse over runs of lines tied on one criterion and
// hand each run to the next criterion until it is separated or shares a place. Each step that
// settles a line records its code in DecidedBy, and ResolvePair is the WOK old shortcut for two
// lines tied inside a larger group.
#define ROL_MODULE "model/calc/rolcalc"

#include "model/calc/rolcalc.h"

#include "model/calc/rolJuryPlacement.h"
#include "model/calc/rolcalcutil.h"
#include "model/calc/roltiebreak.h"
#include "platform/rolplatform.h"

#include <cstring>

namespace {

// Decided-by codes of the legacy chains.
enum eLegacyCode {
    DB_SEPARATE = 1,
    DB_PAIR_SEPARATE = 2,
    DB_TOTAL_WOK = 3,
    DB_PAIR_TOTAL = 4,
    DB_POINTS_WOK = 5,
    DB_PAIR_POINTS = 6,
    DB_B_NOTE_WOK = 7,
    DB_PAIR_B_NOTE = 8,
    // Codes 20 to 39 are written by the CIPA old chain; 99 is written when WOK old or ResolvePair
    // shares a place.
    DB_MAJORITY_CIPA = 20,
    DB_B_LONG = 22,
    DB_B_SHORT = 24,
    DB_TOTAL = 26,
    DB_POINTS = 28,
    DB_POINTS_SHARED_CIPA = 39,
    DB_SHARED = 99,
};

// Indices outside 1..TMaxTene are skipped, so a range running past the lines is clipped.
void setDecidedBy(Erg *pErg, int iFirst, int iLast, int iCode)
{
    for (int i = iFirst; i <= iLast; ++i) {
        if (i >= 1 && i <= TMaxTene)
            pErg->Line[i - 1].DecidedBy = static_cast<int16_t>(iCode);
    }
}

// Reference to criterion iCrit of the 1-based line iLine, with no range check.
int16_t &crit(Erg *pErg, int iLine, int iCrit)
{
    return pErg->Line[iLine - 1].Crit[iCrit];
}

// WOK old judges ties of pairs and quartets on the B marks, and of singles in
// the results where the free skating decides; every other tie on the points.
bool wokUsesBNotes(const KDA *pKda, int ergNum)
{
    switch (pKda->Wettbewerb) {
    case CK_Pairs:
    case CK_Quartets:
        return true;
    case CK_Single:
        // For singles, the combined result uses the B marks only when the compulsory part is
        // inactive.
        return ergNum == RES_SHORT_LONG || (ergNum == RES_COMBINED && !pKda->bPartActive[PART_COMP]);
    default:
        return false;
    }
}

// ---- WOK old ---------------------------------------------------------------------------------

enum eWokLevel { WL_SMD, WL_TOTAL, WL_B_NOTE, WL_B_NOTE_2, WL_POINTS, WL_POINTS_2, WL_SHARE };

struct sWokLevel {
    int iCrit;
    int iCode;
};

// Indexed by eWokLevel: the criterion each level sorts on and the code it writes. WL_SHARE has no
// row, and handOn catches it before level could be called with it.
const sWokLevel kWokLevels[] = {
    {CRIT_MAJORITY_TIE, DB_SEPARATE}, {CRIT_TOV_SUM, DB_TOTAL_WOK},    {CRIT_LONG_B, DB_B_NOTE_WOK},
    {CRIT_SHORT_B, DB_B_NOTE_WOK},    {CRIT_POINTS_HI, DB_POINTS_WOK}, {CRIT_POINTS_LO, DB_POINTS_WOK},
};

class cWokOld
{
public:
    cWokOld(const KDA *pKda, Erg *pErg, const TovRow *pTov)
        : m_pKda(pKda)
        , m_pErg(pErg)
        , m_pTov(pTov)
        , m_N(CalcSkaterCount(pKda))
    {
    }

    // Sorts and numbers lines s..e once on this level's criterion, then walks their tie runs from
    // left to right.
    void level(eWokLevel lv, int s, int e)
    {
        const sWokLevel &def = kWokLevels[lv];
        // Separate victories are counted only on lines s..e, the group tied at the level above.
        if (lv == WL_SMD)
            CalcTiesSmd(m_pErg, m_pTov, s, e, CRIT_MAJORITY_TIE);
        SortLines(m_pErg, true, def.iCrit, s, e, m_N);
        NumberPlaces(m_pErg, s, e);
        int p = s;
        while (p <= e) {
            // Every line from p to e takes this level's code; lines still tied are overwritten by
            // the deeper level, so a separated line ends with the code of the level that separated
            // it.
            setDecidedBy(m_pErg, p, e, def.iCode);
            const sTieRun run = FindTieRun(m_pErg, p, e, def.iCrit);
            if (!run.bFound)
                break;
            // A pair inside a larger remainder is compared directly.
            if (run.GlBis - run.GlVon + 1 == 2 && e - p + 1 > 2)
                ResolvePair(m_pKda, m_pErg, m_pTov, run.GlVon, run.GlBis);
            else
                handOn(nextOf(lv), run.GlVon, run.GlBis);
            p = run.Next;
        }
    }

private:
    eWokLevel nextOf(eWokLevel lv) const
    {
        switch (lv) {
        case WL_SMD:
            return WL_TOTAL;
        case WL_TOTAL:
            // Pairs and quartets, for example, go SMD, total, long B, short B, shared; kinds
            // without the B branch go SMD, total, points high, points low, shared.
            return wokUsesBNotes(m_pKda, m_pErg->index) ? WL_B_NOTE : WL_POINTS;
        case WL_B_NOTE:
            return WL_B_NOTE_2;
        case WL_POINTS:
            return WL_POINTS_2;
        default:
            return WL_SHARE;
        }
    }

    void handOn(eWokLevel next, int g1, int g2)
    {
        if (next == WL_SHARE) {
            SharePlace(m_pErg, g1, g2);
            setDecidedBy(m_pErg, g1, g2, DB_SHARED);
        } else {
            level(next, g1, g2);
        }
    }

    const KDA *m_pKda;
    Erg *m_pErg;
    const TovRow *m_pTov;
    int m_N;
};

// ---- CIPA old --------------------------------------------------------------------------------

enum eCipaLevel { CL_SMD, CL_B_LONG, CL_B_SHORT, CL_TOTAL, CL_POINTS, CL_POINTS_2, CL_SHARE };

// Indexed by eCipaLevel; CL_SHARE has no entry and is never passed to level.
const int kCipaCrit[] = {CRIT_MAJORITY_TIE, CRIT_LONG_B, CRIT_SHORT_B, CRIT_TOV_SUM, CRIT_POINTS_HI, CRIT_POINTS_LO};

struct sCipaStep {
    int iCode;
    eCipaLevel next;
};

class cCipaOld
{
public:
    cCipaOld(const KDA *pKda, Erg *pErg, const TovRow *pTov)
        : m_pKda(pKda)
        , m_pErg(pErg)
        , m_pTov(pTov)
        , m_N(CalcSkaterCount(pKda))
    {
    }

    // Every pass works on the lines not yet separated: they are sorted and
    // numbered again, and their separate victories counted among them only.
    void level(eCipaLevel lv, int s, int e)
    {
        const int iCrit = kCipaCrit[lv];
        int p = s;
        while (p <= e) {
            if (lv == CL_SMD)
                CalcTiesSmd(m_pErg, m_pTov, p, e, CRIT_MAJORITY_TIE);
            SortLines(m_pErg, true, iCrit, p, e, m_N);
            NumberPlaces(m_pErg, p, e);
            const sTieRun run = FindTieRun(m_pErg, p, e, iCrit);
            if (!run.bFound)
                break;
            const sCipaStep step = stepOf(lv);
            // The run takes the code of the step it is handed to before that step runs, so the
            // deepest step reaching a line leaves its code.
            setDecidedBy(m_pErg, run.GlVon, run.GlBis, step.iCode);
            if (step.next == CL_SHARE)
                SharePlace(m_pErg, run.GlVon, run.GlBis);
            else
                level(step.next, run.GlVon, run.GlBis);
            p = run.Next;
        }
    }

private:
    bool dance() const { return m_pKda->Wettbewerb == CK_Dance; }
    bool singlesOrDance() const { return m_pKda->Wettbewerb == CK_Single || dance(); }

    // Up to the total, the successor depends on result and kind; from the total on it is fixed.
    // Example, short result: SMD, B short, total, points high, points low, shared.
    sCipaStep stepOf(eCipaLevel lv) const
    {
        const int ergNum = m_pErg->index;
        switch (lv) {
        case CL_SMD:
            switch (ergNum) {
            case RES_COMP:
                return {DB_TOTAL, CL_TOTAL};
            case RES_SHORT:
                return {DB_B_SHORT, CL_B_SHORT};
            case RES_LONG:
                return {DB_B_LONG, CL_B_LONG};
            case RES_COMP_SHORT:
                return dance() ? sCipaStep{DB_B_SHORT, CL_B_SHORT} : sCipaStep{DB_TOTAL, CL_TOTAL};
            case RES_SHORT_LONG:
                return dance() ? sCipaStep{DB_TOTAL, CL_TOTAL} : sCipaStep{DB_B_LONG, CL_B_LONG};
            case RES_COMBINED:
                return singlesOrDance() ? sCipaStep{DB_TOTAL, CL_TOTAL} : sCipaStep{DB_B_SHORT, CL_B_SHORT};
            default:
                return undefinedStep();
            }
        case CL_B_LONG:
            switch (ergNum) {
            case RES_LONG:
                return {DB_TOTAL, CL_TOTAL};
            case RES_COMP_SHORT:
                return dance() ? sCipaStep{DB_B_SHORT, CL_B_SHORT} : sCipaStep{DB_TOTAL, CL_TOTAL};
            case RES_SHORT_LONG:
                if (!dance() && m_pKda->bPartActive[PART_SHORT])
                    return {DB_B_SHORT, CL_B_SHORT};
                return {DB_TOTAL, CL_TOTAL};
            case RES_COMBINED:
                return singlesOrDance() ? sCipaStep{DB_TOTAL, CL_TOTAL} : sCipaStep{DB_B_SHORT, CL_B_SHORT};
            default:
                return undefinedStep();
            }
        case CL_B_SHORT:
            return {DB_TOTAL, CL_TOTAL};
        case CL_TOTAL:
            return {DB_POINTS, CL_POINTS};
        case CL_POINTS:
            // Both point steps write DB_POINTS; only the sharing after them gets its own code.
            return {DB_POINTS, CL_POINTS_2};
        default:
            return {DB_POINTS_SHARED_CIPA, CL_SHARE};
        }
    }

    // Only a single figure gets here. The chain has no step for it; it goes on
    // like the compulsory result it belongs to: total victories, then points.
    static sCipaStep undefinedStep()
    {
        debugPrint("Error %d\n", 100);
        return {DB_TOTAL, CL_TOTAL};
    }

    const KDA *m_pKda;
    Erg *m_pErg;
    const TovRow *m_pTov;
    int m_N;
};

} // namespace

void CalcOneResult(const KDA *pKda, const Teilnehmer *pTene, Erg *pErg, TovRow *pTov, int ergNum, int iFigure)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    // Only RES_COMP..RES_SINGLE_FIGURE are computed; any other number leaves pErg and pTov
    // untouched.
    if (ergNum < RES_COMP || ergNum > RES_SINGLE_FIGURE) {
        debugPrint("Error %d\n", 560);
        return;
    }
    // Clearing the whole Erg starts AnzGewLf and cntRemoved at 0, which MakeVerhaeltnis relies on
    // when it appends lines.
    std::memset(pErg, 0, sizeof(Erg));
    // index must be set before MakeTov and MakeVerhaeltnis, which read the result number from it.
    pErg->index = static_cast<int16_t>(ergNum);

    if (pKda->CalcMethod == CM_ISU) {
        // No placement under ISU. The table of victories is emptied too, so that
        // nothing of an earlier result is stored with the empty one.
        std::memset(pTov, 0, sizeof(Tov));
        return;
    }

    // Order matters: majority points need the table of victories, and the tie criteria need the
    // lines MakeVerhaeltnis appends.
    MakeTov(pKda, pTene, pErg, pTov, iFigure);
    MakeVerhaeltnis(pKda, pTene, pErg, pTov, iFigure);
    // With no rated competitor, the Erg keeps only its index and any removed lines.
    if (pErg->AnzGewLf == 0) {
        debugPrint("Kein Ergebnis ist zu berechnen\n");
        return;
    }
    FillTieCriteria(pKda, pTene, pErg, pTov, iFigure);

    switch (pKda->CalcMethod) {
    case CM_CIPA:
    case CM_WOK:
    case CM_WOK99:
        // The newer methods take the whole placement from MakePlacementCIPANew; the sort and
        // numbering below serve only the older chains.
        MakePlacementCIPANew(pKda, pErg, pTov, pKda->Wettbewerb);
        return;
    default:
        break;
    }

    // Lines are sorted by majority points and numbered first; the chains then reorder only inside
    // runs tied on them.
    SortByVictories(pErg, CalcSkaterCount(pKda));
    NumberPlaces(pErg, 1, pErg->AnzGewLf);
    switch (pKda->CalcMethod) {
    case CM_WOK_OLD:
        PlaceWokOld(pKda, pErg, pTov);
        break;
    case CM_CIPA_OLD:
    case CM_CIPA_OLD_VARIANT:
        PlaceCipaOld(pKda, pErg, pTov);
        break;
    default:
        debugPrint("Fehler bei der Festlegung der Art der Berechnung\n");
        debugPrint("des Ergebnis. Kein Ergebnis kann berechnet werden.\n");
        break;
    }
}

void MakeVerhaeltnis(const KDA *pKda, const Teilnehmer *pTene, Erg *pErg, const TovRow *pTov, int iFigure)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    debugPrint("FUNC: MakeVerhaeltnis gestartet\n");

    const int ergNum = pErg->index;
    int32_t block, line1, line2;
    ReqSolveIndJudgesTies(pKda, ergNum, &block, &line1, &line2, nullptr);
    if (ergNum == RES_SINGLE_FIGURE)
        line1 = iFigure;

    const int n = CalcSkaterCount(pKda);
    // half is what one side gets when the judges split evenly, 5 per judge. Example with 5 judges:
    // half is 25, so 35 points give 10, 25 give 5 and 15 give 0.
    const int half = 5 * CalcJudgeCount(pKda);
    // Rating is settled for every competitor first, so a pair counts only when both are rated.
    bool bRated[TMaxTene] = {};
    for (int i = 1; i <= n; ++i)
        bRated[i - 1] = IsRated(pKda, pTene, i, block, line1, line2);

    for (int i = 1; i <= n; ++i) {
        if (!bRated[i - 1])
            continue;
        // Rated competitors are appended in competitor-number order, one line each.
        ErgLine &line = pErg->Line[pErg->AnzGewLf];
        ++pErg->AnzGewLf;
        line.Skater = static_cast<int16_t>(i);
        for (int j = 1; j <= n; ++j) {
            if (j == i || !bRated[j - 1])
                continue;
            // 10 for a majority of the judges, 5 for exactly half.
            const int points = pTov[i - 1][j - 1];
            line.Crit[CRIT_MAJORITY] =
                static_cast<int16_t>(line.Crit[CRIT_MAJORITY] + 10 * (points > half) + 5 * (points == half));
        }
    }

    // Removed competitors follow the rated lines, only for results 1..RES_COMBINED, since
    // RemovedCode is indexed by result block.
    if (ergNum >= RES_COMP && ergNum <= RES_COMBINED) {
        for (int i = 1; i <= n; ++i) {
            const uint8_t code = pTene[i - 1].RemovedCode[ergNum - 1];
            if (code == 0)
                continue;
            const int at = pErg->AnzGewLf + pErg->cntRemoved;
            // Appending stops once the line array is full.
            if (at >= TMaxTene)
                break;
            ErgLine &line = pErg->Line[at];
            line.Skater = static_cast<int16_t>(i);
            // Removed lines get place 0, and their DecidedBy carries the removal code.
            line.Place = 0;
            // Held as a signed byte and widened with its sign: 200 becomes 0xFFC8.
            line.DecidedBy = static_cast<int16_t>(static_cast<int8_t>(code));
            ++pErg->cntRemoved;
        }
    }
    debugPrint("FUNC: MakeVerhaeltnis ended\n");
}

void FillTieCriteria(const KDA *pKda, const Teilnehmer *pTene, Erg *pErg, const TovRow *pTov, int iFigure)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    const int ergNum = pErg->index;
    const int cntJudges = CalcJudgeCount(pKda);
    const int cntRated = pErg->AnzGewLf;
    for (int i = 1; i <= cntRated; ++i) {
        ErgLine &line = pErg->Line[i - 1];
        const int s = line.Skater;
        if (s < 1 || s > TMaxTene)
            continue;
        const Teilnehmer &t = pTene[s - 1];

        int victories = 0;
        // Victory points against every rated line; the own cell on the diagonal is 0 from MakeTov.
        for (int j = 1; j <= cntRated; ++j) {
            const int sj = pErg->Line[j - 1].Skater;
            if (sj >= 1 && sj <= TMaxTene)
                victories += pTov[s - 1][sj - 1];
        }
        line.Crit[CRIT_TOV_SUM] = static_cast<int16_t>(victories);
        // B sums count only for active parts; an inactive part gives 0, which ties every line on
        // that criterion.
        line.Crit[CRIT_LONG_B] = static_cast<int16_t>(pKda->bPartActive[PART_LONG] ? GetLongBSum(&t, cntJudges) : 0);
        line.Crit[CRIT_SHORT_B] = static_cast<int16_t>(pKda->bPartActive[PART_SHORT] ? GetShortBSum(&t, cntJudges) : 0);

        int32_t points = 0;
        if (ergNum >= RES_COMP && ergNum <= RES_COMBINED) {
            // GrandTotal is indexed by result block, like RemovedCode.
            points = t.GrandTotal[ergNum - 1];
        } else if (ergNum == RES_SINGLE_FIGURE && iFigure >= 1 && iFigure <= CNT_MARKS_COMP) {
            int32_t sum = 0;
            for (int j = 0; j < cntJudges; ++j)
                sum += t.Line[iFigure - 1].Mark[j];
            // A figure's marks are scaled by 100; example: 5 judges whose marks sum to 42 give
            // 4200.
            points = sum * 100;
        }
        // Split at 1000 so each part fits an int16: 123456 becomes 123 and 456, compared high part
        // first.
        line.Crit[CRIT_POINTS_HI] = static_cast<int16_t>(points / 1000);
        line.Crit[CRIT_POINTS_LO] = static_cast<int16_t>(points % 1000);
    }
}

void SortByVictories(Erg *pErg, int N)
{
    ROL_ASSERT(pErg != NULL);
    SortLines(pErg, true, CRIT_MAJORITY, 1, pErg->AnzGewLf, N);
    // bSorted records that the lines are in majority-point order.
    pErg->bSorted = 1;
}

void PlaceWokOld(const KDA *pKda, Erg *pErg, const TovRow *pTov)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    cWokOld chain(pKda, pErg, pTov);
    const int e = pErg->AnzGewLf;
    int p = 1;
    // Only runs tied on majority points enter the chain; the lines between them keep the places
    // from CalcOneResult.
    while (p <= e) {
        const sTieRun run = FindTieRun(pErg, p, e, CRIT_MAJORITY);
        if (!run.bFound)
            break;
        chain.level(WL_SMD, run.GlVon, run.GlBis);
        p = run.Next;
    }
}

void PlaceCipaOld(const KDA *pKda, Erg *pErg, const TovRow *pTov)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    cCipaOld chain(pKda, pErg, pTov);
    const int e = pErg->AnzGewLf;
    int p = 1;
    while (p <= e) {
        const sTieRun run = FindTieRun(pErg, p, e, CRIT_MAJORITY);
        if (!run.bFound)
            break;
        // A run starts with the majority code; lines the separate victories then part keep it,
        // while lines passed deeper are overwritten.
        setDecidedBy(pErg, run.GlVon, run.GlBis, DB_MAJORITY_CIPA);
        chain.level(CL_SMD, run.GlVon, run.GlBis);
        p = run.Next;
    }
}

void ResolvePair(const KDA *pKda, Erg *pErg, const TovRow *pTov, int a, int b)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    // Only two adjacent lines inside 1..TMaxTene are accepted.
    if (b != a + 1 || a < 1 || b > TMaxTene) {
        debugPrint("Error: %d\n", 24);
        return;
    }
    const int n = CalcSkaterCount(pKda);
    auto orderBy = [&](int iCrit, int iCode) {
        setDecidedBy(pErg, a, b, iCode);
        SortLines(pErg, true, iCrit, a, b, n);
        NumberPlaces(pErg, a, b);
    };
    auto differs = [&](int iCrit) { return crit(pErg, a, iCrit) != crit(pErg, b, iCrit); };
    auto share = [&] {
        setDecidedBy(pErg, a, b, DB_SHARED);
        SharePlace(pErg, a, b);
    };

    // Separate victories are counted between just these two lines.
    CalcTiesSmd(pErg, pTov, a, b, CRIT_MAJORITY_TIE);
    // Criteria are tried in the chain's order; the first that differs orders the pair and supplies
    // its code.
    if (differs(CRIT_MAJORITY_TIE)) {
        orderBy(CRIT_MAJORITY_TIE, DB_PAIR_SEPARATE);
    } else if (differs(CRIT_TOV_SUM)) {
        orderBy(CRIT_TOV_SUM, DB_PAIR_TOTAL);
    } else if (wokUsesBNotes(pKda, pErg->index)) {
        if (differs(CRIT_LONG_B))
            orderBy(CRIT_LONG_B, DB_PAIR_B_NOTE);
        else if (differs(CRIT_SHORT_B))
            orderBy(CRIT_SHORT_B, DB_PAIR_B_NOTE);
        else
            share();
    } else {
        if (differs(CRIT_POINTS_HI))
            orderBy(CRIT_POINTS_HI, DB_PAIR_POINTS);
        else if (differs(CRIT_POINTS_LO))
            orderBy(CRIT_POINTS_LO, DB_PAIR_POINTS);
        else
            share();
    }
}
