// The rule-queue tie breaker of the rule sets CIPA, WOK and WOK99: a queue of
// tie-break rules, each sorting a range of result lines by one criterion,
// numbering their places and handing every group of still-equal lines to the
// rule that follows.
#pragma once

#include "model/records/roltypes.h"

#include <cstdint>

// Operations of a rule.
enum eTieOpcode {
    TOP_STOP = 0,
    TOP_MAJORITY = 1,    // majority victories; writes no DecidedBy
    TOP_SEPARATE = 2,    // separate majority victories, counted within the range first
    TOP_B_SHORT = 3,     // B totals of the short programme
    TOP_B_LONG = 4,      // B totals of the long programme
    TOP_TOTAL = 5,       // total victories
    TOP_POINTS_1 = 6,    // points, whole part
    TOP_POINTS_2 = 7,    // points, thousandths
    TOP_SAME_PLACES = 8, // the whole range shares its smallest place
};

// Bits ORed into Crit[9] of the lines a rule ranks.
enum eTieFlag {
    TF_MAJORITY = 1,
    TF_SEPARATE = 2,
    TF_B_LONG = 4,
    TF_B_SHORT = 8,
    TF_TOTAL = 16,
    TF_POINTS = 32,
};

constexpr int TIE_RULE_SLOTS = 16;
constexpr int TIE_MAX_LEVEL = 255;
// Competition kind whose B totals and points rank lower values first.
constexpr int CK_LowerWins = 99;

struct sTieRule {
    int32_t Opcode;
    int32_t Condition; // -1: always NextRule; 0: TrueBranch when the group is smaller than the range;
                       // k > 0: TrueBranch when the group is smaller and has exactly k lines
    int32_t Criterion; // index of Crit the rule sorts and compares by
    int32_t Code;      // DecidedBy written by the rule
    int32_t TrueBranch;
    int32_t NextRule;
    int32_t Flags; // ORed into Crit[9]
    uint8_t Descending;
};

// The interpreter: runs the rules held in its slots on a result table.
class TieBreaker
{
public:
    // N is the number of competitors; line swaps are bounded by it.
    TieBreaker(Erg *pErg, const TovRow *pTov, int N);

    // Runs rule iSlot on lines iFirst..iLast at recursion depth iLevel.
    void ApplyRule(int iLevel, int iSlot, int iFirst, int iLast);
    // Chooses the rule that follows rule iSlot for the group GlVon..GlBis
    // found in iFirst..iLast, and runs it on the group.
    void Dispatch(int iLevel, int iSlot, int iFirst, int iLast, int GlVon, int GlBis);

protected:
    sTieRule Rules[TIE_RULE_SLOTS];
    int RuleCount;
    Erg *m_pErg;
    const TovRow *m_pTov;
    int m_N;
};

// The tie breaker with the operations that build its queue.
class RollTieBreaker : public TieBreaker
{
public:
    using TieBreaker::TieBreaker;

    // The next free slot; a full table is an internal error that ends the program.
    int GetNextRule();
    void EnterRule(int iSlot, int iOpcode, int iCondition, int iCriterion, int iCode, int iTrueBranch, int iNextRule,
                   int iFlags, bool bDescending);
    const sTieRule &Rule(int iSlot) const;
    int Count() const { return RuleCount; }
};

// Takes the nine slots R0..R8 of pTieBreaker and enters the queue of the
// competition kind and result number. A kind other than 0..6 and CK_LowerWins,
// or a result number outside 1..8, is an internal error that ends the program.
void BuildPlacementQueue(RollTieBreaker *pTieBreaker, int iKind, int ergNum);

// Builds the queue for the competition kind (0..6, or CK_LowerWins) and the
// result number in pErg->index, ranks lines 1..AnzGewLf and sets bSorted.
void MakePlacementCIPANew(const KDA *pKda, Erg *pErg, const TovRow *pTov, int iKind);
