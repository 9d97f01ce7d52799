#define ROL_MODULE "model/calc/roltiebreak"

#include "model/calc/roltiebreak.h"

#include "model/calc/rolcalcutil.h"
#include "platform/rolplatform.h"

#include <cstring>

namespace {

struct sOpcodeTexts {
    const char *pszSearching;
    const char *pszEquality;
};

// Indexed by opcode 1..7. The majority text has no line feed: the next trace
// continues on its line.
const sOpcodeTexts kOpcodeTexts[] = {
    {nullptr, nullptr},
    {"Searching for same Majority Victories\n", "MD: Equality found %3d %3d"},
    {"Searching for same Separate Majority Victories\n", "SMD: Equality found %3d %3d\n"},
    {"Searching for same B Totals of the Short\n", "B-Short: Equality found %3d %3d\n"},
    {"Searching for same B Totals of the Long\n", "B-Long: Equality found %3d %3d\n"},
    {"Searching for same Total Victories\n", "Total victories: Equality found %3d %3d\n"},
    {"Searching for same Points (1)\n", "Points (1): Equality found %3d %3d\n"},
    {"Searching for same Points (2)\n", "Points (2): Equality found %3d %3d\n"},
};

[[noreturn]] void endlessLoop(const char *pszWhere)
{
    rol::errorPrint("Internal error in %s\n", pszWhere);
    rol::errorPrint("Level is greater than 255, this seems to be an endless loop!\n");
    // fatalExit ends the program, which the [[noreturn]] relies on.
    rol::fatalExit(1);
}

[[noreturn]] void fatalBox(const char *pszText)
{
    rol::messageBox(pszText, " Internal Error ", rol::MsgButtons::Ok, rol::MsgIcon::Error);
    rol::fatalExit(1);
}

bool slotValid(int iSlot)
{
    return iSlot >= 0 && iSlot < TIE_RULE_SLOTS;
}

} // namespace

// ---- TieBreaker ----------------------------------------------------------------------------

TieBreaker::TieBreaker(Erg *pErg, const TovRow *pTov, int N)
    : RuleCount(0)
    , m_pErg(pErg)
    , m_pTov(pTov)
    , m_N(N)
{
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    // Slots never entered hold opcode 0 and stop the queue.
    std::memset(Rules, 0, sizeof Rules);
}

void TieBreaker::ApplyRule(int iLevel, int iSlot, int iFirst, int iLast)
{
    // A queue whose slots lead back to earlier slots would recurse forever; the level counter
    // turns that into a fatal stop.
    if (iLevel > TIE_MAX_LEVEL)
        endlessLoop("TieBreaker::ApplyRule");
    if (!slotValid(iSlot)) {
        rol::errorPrint("TieBreaker::ApplyRule: Range check error (var int step)\n");
        rol::fatalExit(1);
    }
    const sTieRule &rule = Rules[iSlot];
    if (rule.Opcode == TOP_STOP)
        return;
    // Every line of the run gets the smallest place in it, and nothing is sorted further.
    if (rule.Opcode == TOP_SAME_PLACES) {
        debugPrint("Assigning same places %3d %3d\n", iFirst, iLast);
        SharePlace(m_pErg, iFirst, iLast);
        return;
    }
    // kOpcodeTexts is indexed only after this range check.
    if (rule.Opcode < TOP_STOP || rule.Opcode > TOP_SAME_PLACES) {
        rol::errorPrint("Internal error in TieBreaker::ApplyRule\n");
        rol::errorPrint("Illegal instruction in tie-breaking-queue\n");
        rol::fatalExit(1);
    }

    const sOpcodeTexts &texts = kOpcodeTexts[rule.Opcode];
    debugPrint("%s", texts.pszSearching);
    // Separate victories are recomputed for just this range, so a tied group is ranked by the
    // duels among its own members.
    if (rule.Opcode == TOP_SEPARATE)
        CalcTiesSmd(m_pErg, m_pTov, iFirst, iLast, CRIT_MAJORITY_TIE);

    int p = iFirst;
    while (p <= iLast) {
        SortLines(m_pErg, rule.Descending != 0, rule.Criterion, p, iLast, m_N);
        NumberPlaces(m_pErg, p, iLast);
        for (int i = p; i <= iLast; ++i) {
            if (i < 1 || i > TMaxTene)
                continue;
            ErgLine &line = m_pErg->Line[i - 1];
            // The majority rule keeps DecidedBy as it is; any later rule overwrites it. Flags are
            // ORed, so a line collects the flag of every rule applied to its range.
            if (rule.Opcode != TOP_MAJORITY)
                line.DecidedBy = static_cast<int16_t>(rule.Code);
            line.Crit[CRIT_FLAGS] = static_cast<int16_t>(line.Crit[CRIT_FLAGS] | rule.Flags);
        }
        const sTieRun run = FindTieRun(m_pErg, p, iLast, rule.Criterion);
        if (run.bFound) {
            debugPrint(texts.pszEquality, run.GlVon, run.GlBis);
            // The outer iFirst/iLast go along so that Dispatch can tell whether the tied group
            // shrank.
            Dispatch(iLevel, iSlot, iFirst, iLast, run.GlVon, run.GlBis);
        }
        p = run.Next;
    }
}

void TieBreaker::Dispatch(int iLevel, int iSlot, int iFirst, int iLast, int GlVon, int GlBis)
{
    if (iLevel > TIE_MAX_LEVEL)
        endlessLoop("TieBreaker::Dispatch");
    if (!slotValid(iSlot)) {
        rol::errorPrint("TieBreaker::Dispatch: Range check error (var int step)\n");
        rol::fatalExit(1);
    }
    const sTieRule &rule = Rules[iSlot];
    int next = rule.NextRule;
    // A negative condition, as all of BuildPlacementQueue's rules have, means no branch. With
    // condition 0, the true branch is taken whenever the group is smaller than the range it came
    // from. A positive condition takes it only for a group of exactly that size; for example,
    // range 1..5 and run 3..4 give 2.
    if (rule.Condition >= 0) {
        rol::errorPrint("Condition is present.\n");
        const int cntGroup = GlBis - GlVon + 1;
        if (cntGroup < iLast - iFirst + 1) {
            rol::errorPrint("Number of tied contestants decreased.\n");
            if (rule.Condition == 0) {
                rol::errorPrint("Thats enugh for applying the true branch.\n");
                next = rule.TrueBranch;
            } else if (rule.Condition == cntGroup) {
                rol::errorPrint("Number of tied contestants is %i.\n", cntGroup);
                next = rule.TrueBranch;
            }
        }
    }
    // The level goes up by one per step so that a cycle reaches the level guard.
    ApplyRule(iLevel + 1, next, GlVon, GlBis);
}

// ---- RollTieBreaker ----------------------------------------------------------------------

int RollTieBreaker::GetNextRule()
{
    // Slots are handed out in order 0, 1, 2 and so on; asking past TIE_RULE_SLOTS is fatal.
    if (RuleCount < TIE_RULE_SLOTS)
        return RuleCount++;
    rol::messageBox("Rule table overflow\nin TieBreaker::GetNextRule.", " Internal error ", rol::MsgButtons::Ok,
                    rol::MsgIcon::Error);
    rol::errorPrint("\nRule table overflow in TieBreaker::GetNextRule\n");
    rol::fatalExit(1);
}

void RollTieBreaker::EnterRule(int iSlot, int iOpcode, int iCondition, int iCriterion, int iCode, int iTrueBranch,
                               int iNextRule, int iFlags, bool bDescending)
{
    // An index too high ends the program, while a negative one is only asserted.
    if (iSlot >= TIE_RULE_SLOTS) {
        rol::errorPrint("\nRule table overflow in TieBreaker::EnterRule\n");
        rol::fatalExit(1);
    }
    ROL_ASSERT(iSlot >= 0);
    sTieRule &rule = Rules[iSlot];
    rule.Opcode = iOpcode;
    rule.Condition = iCondition;
    rule.Criterion = iCriterion;
    rule.Code = iCode;
    rule.TrueBranch = iTrueBranch;
    rule.NextRule = iNextRule;
    rule.Flags = iFlags;
    rule.Descending = bDescending ? 1 : 0;
}

const sTieRule &RollTieBreaker::Rule(int iSlot) const
{
    ROL_ASSERT(iSlot >= 0 && iSlot < TIE_RULE_SLOTS);
    return Rules[iSlot];
}

// ---- the queues ------------------------------------------------------------------------------

void BuildPlacementQueue(RollTieBreaker *pTieBreaker, int iKind, int ergNum)
{
    ROL_ASSERT(pTieBreaker != NULL);
    // On a fresh tie breaker, RuleCount starts at 0, so R[0] is slot 0, the slot where
    // MakePlacementCIPANew starts the queue.
    int R[9];
    for (int &slot : R)
        slot = pTieBreaker->GetNextRule();

    // The nine slots are reserved before these checks, which can end the program.
    if (ergNum < RES_COMP || ergNum > RES_SINGLE_FIGURE)
        fatalBox("Fatal error in MakePlacementCIPANew.\nWrong erg->index!");
    const bool bDance = IsDanceKind(iKind);
    const bool bLowerWins = iKind == CK_LowerWins;
    if (!(iKind >= 0 && iKind <= CK_Max) && !bLowerWins)
        fatalBox("Fatal error in MakePlacementCIPANew.\nFor this kind of competition no calculation\n"
                 "method has been defined.\nThe programme stops with an internal fatal error!");

    // The slots between separate majority victories and total victories: which
    // B totals the result looks at, in order.
    int chain[2];
    int cntChain = 0;
    // For example, result 5 of a non-dance kind runs separate victories, then R[2] (long B), then
    // R[3] (short B), then R[4] (total victories). A slot left out of the chain is reserved but
    // never reached.
    switch (ergNum) {
    case RES_SHORT:
        chain[cntChain++] = R[3];
        break;
    case RES_LONG:
        chain[cntChain++] = R[2];
        break;
    case RES_COMP_SHORT:
        if (bDance)
            chain[cntChain++] = R[3];
        break;
    case RES_SHORT_LONG:
        if (!bDance) {
            chain[cntChain++] = R[2];
            chain[cntChain++] = R[3];
        }
        break;
    case RES_COMBINED:
        if (bDance) {
            chain[cntChain++] = R[2];
            chain[cntChain++] = R[3];
        }
        break;
    default: // compulsory, elimination, single figure: straight to total victories
        break;
    }

    // Kind 99 ranks lower B totals and lower points first.
    const bool bHigherFirst = !bLowerWins;
    // R[8] is never entered, so it keeps opcode 0 and ends the queue. As the true branch it is
    // unused, because every condition here is -1.
    const int end = R[8];
    // Majority victories and total victories always rank the higher count first, even for kind 99.
    pTieBreaker->EnterRule(R[0], TOP_MAJORITY, -1, CRIT_MAJORITY, 0, end, R[1], TF_MAJORITY, true);
    pTieBreaker->EnterRule(R[1], TOP_SEPARATE, -1, CRIT_MAJORITY_TIE, 1, end, cntChain ? chain[0] : R[4], TF_SEPARATE,
                           true);
    for (int k = 0; k < cntChain; ++k) {
        const int next = k + 1 < cntChain ? chain[k + 1] : R[4];
        if (chain[k] == R[2])
            pTieBreaker->EnterRule(R[2], TOP_B_LONG, -1, CRIT_LONG_B, 22, end, next, TF_B_LONG, bHigherFirst);
        else
            pTieBreaker->EnterRule(R[3], TOP_B_SHORT, -1, CRIT_SHORT_B, 24, end, next, TF_B_SHORT, bHigherFirst);
    }
    pTieBreaker->EnterRule(R[4], TOP_TOTAL, -1, CRIT_TOV_SUM, 26, end, R[5], TF_TOTAL, true);
    pTieBreaker->EnterRule(R[5], TOP_POINTS_1, -1, CRIT_POINTS_HI, 28, end, R[6], TF_POINTS, bHigherFirst);
    pTieBreaker->EnterRule(R[6], TOP_POINTS_2, -1, CRIT_POINTS_LO, 28, end, R[7], TF_POINTS, bHigherFirst);
    // Any run still tied after points (2) shares its smallest place.
    pTieBreaker->EnterRule(R[7], TOP_SAME_PLACES, -1, CRIT_MAJORITY, 28, end, R[8], 0, bHigherFirst);
}

void MakePlacementCIPANew(const KDA *pKda, Erg *pErg, const TovRow *pTov, int iKind)
{
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pErg != NULL);
    ROL_ASSERT(pTov != NULL);
    // The clamped competitor count bounds every swap the sorts may make.
    RollTieBreaker tieBreaker(pErg, pTov, CalcSkaterCount(pKda));
    BuildPlacementQueue(&tieBreaker, iKind, pErg->index);
    tieBreaker.ApplyRule(0, 0, 1, pErg->AnzGewLf);
    pErg->bSorted = 1;
}
