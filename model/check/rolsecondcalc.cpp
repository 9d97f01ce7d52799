// Ranks one result of a competition by the second calculation and records every pass as an sStep
// in sSecondResult, so the place can be explained later. DeriveTotals turns the marks into
// per-judge totals, grand totals and "complete" flags; it must run before ComputeResult, which
// reads JudgeTotal, GrandTotal and bComplete. Ranking::run computes each judge's placement numbers
// and, except under ISU, a table of victories from per-judge duels. It then builds the result
// lines and orders them by majority victories. Ties are broken either by a recursive queue of
// rules (CIPA, WOK, WOK99) or by the chained levels of the old WOK and old CIPA rule sets. Those
// chains write a decision code into each line.
#define ROL_MODULE "model/check/rolsecondcalc"

#include "model/check/rolsecondcalc.h"

#include <algorithm>
#include <cstring>

namespace rol::check {

namespace {

// ---- counts and small readers --------------------------------------------------------------

int skaterCount(const KDA &kda)
{
    // The clamp keeps loops inside the fixed arrays; a negative count becomes 0, so no competitor
    // loop runs.
    return std::clamp<int>(kda.cntSkater, 0, TMaxTene);
}

int judgeCount(const KDA &kda)
{
    return std::clamp<int>(kda.cntJudges, 0, MaxJudges);
}

bool hasPart(const KDA &kda, int iPart)
{
    // iPart indexes bPartActive directly and is not range-checked.
    return kda.bPartActive[iPart] != 0;
}

bool isDance(const KDA &kda)
{
    // Solo dance counts as dance here for the tables and the queue; the old CIPA chain uses
    // isKindDance instead.
    return kda.Wettbewerb == CK_Dance || kda.Wettbewerb == CK_SoloDance;
}

// Mark of judge j (1-based) in mark line m (1-based).
int markOf(const Teilnehmer &t, int m, int j)
{
    // Converts both 1-based numbers to array indices without a range check; callers keep m within
    // the mark lines and j within 1..J.
    return t.Line[m - 1].Mark[j - 1];
}

bool entered(const Teilnehmer &t, int m)
{
    return t.Line[m - 1].bEntered != 0;
}

// The sum of the marks of judges 1..J in mark line m.
int lineSum(const Teilnehmer &t, int m, int J)
{
    // Adds the raw marks without the factor of 100 that the block totals carry.
    int sum = 0;
    for (int j = 1; j <= J; ++j)
        sum += markOf(t, m, j);
    return sum;
}

// ---- the judges' rule tables ----------------------------------------------------------------

// Rows 1..8 of one table: block, tie line 1, tie line 2 (every table has
// "higher is better").
struct sRow {
    // block is the 1-based result block whose JudgeTotal orders one judge's placements, and 0
    // means none; line1 and line2 are mark lines that separate equal totals, and 0 means none. Row
    // n of a table belongs to result number n.
    int block, line1, line2;
};
using Table = sRow[8];

// Singles, pairs and the other kinds, and precision under every rule set.
const Table kPlainTable = {{1, 0, 0}, {2, 6, 0}, {3, 8, 0}, {4, 0, 0}, {5, 8, 6}, {6, 0, 0}, {7, 0, 0}, {0, 0, 0}};
// Dance under the old rule sets.
const Table kOldDanceTable = {{1, 0, 0}, {2, 6, 0}, {3, 8, 0}, {4, 6, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {0, 0, 0}};
// Dance under CIPA, WOK and WOK99.
const Table kDanceTable = {{1, 0, 0}, {2, 6, 0}, {3, 8, 0}, {4, 6, 0}, {5, 0, 0}, {6, 8, 6}, {7, 0, 0}, {0, 0, 0}};
// ISU, every kind: the short programme's ties go by the A mark.
const Table kIsuTable = {{1, 0, 0}, {2, 5, 0}, {3, 8, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// A kind beyond CK_Max or an unknown calculation method gives no table, so JudgeRuleOf returns its
// rule as constructed.
const Table *tableOf(const KDA &kda)
{
    if (kda.Wettbewerb > CK_Max)
        return nullptr;
    const bool bDanceTable = isDance(kda);
    switch (kda.CalcMethod) {
    case CM_WOK_OLD:
    case CM_CIPA_OLD:
    case CM_CIPA_OLD_VARIANT:
        return bDanceTable ? &kOldDanceTable : &kPlainTable;
    case CM_ISU:
        return &kIsuTable;
    case CM_CIPA:
    case CM_WOK:
    case CM_WOK99:
        return bDanceTable ? &kDanceTable : &kPlainTable;
    default:
        return nullptr;
    }
}

} // namespace

sJudgeRule JudgeRuleOf(const KDA &kda, int iResult)
{
    sJudgeRule rule;
    const Table *pTable = tableOf(kda);
    if (pTable == nullptr || iResult < 1 || iResult > 8)
        return rule;
    // The row is copied so that the option's override never changes the shared table.
    sRow row = (*pTable)[iResult - 1];
    if (iResult == RES_COMBINED && kda.Option[OPT_COMB_B_TIE] != 0)
        row = {6, 8, 6};
    rule.iBlock = row.block;
    rule.iTieLine1 = row.line1;
    rule.iTieLine2 = row.line2;
    rule.bLowerWins = false;
    return rule;
}

// ---- totals and flags ---------------------------------------------------------------------------

bool ResultExistsFor(const KDA &kda, int iResult)
{
    // The combined result needs only the compulsory and long parts; its short term is used when
    // present.
    const bool C = hasPart(kda, PART_COMP), S = hasPart(kda, PART_SHORT), L = hasPart(kda, PART_LONG);
    switch (iResult) {
    case RES_COMP:
        return C;
    case RES_SHORT:
        return S;
    case RES_LONG:
        return L;
    case RES_COMP_SHORT:
        return C && S;
    case RES_SHORT_LONG:
        return S && L;
    case RES_COMBINED:
        return C && L;
    default:
        return false;
    }
}

namespace {

// One part's A and B lines (mark lines a and a + 1) into result block b.
void partTotals(Teilnehmer &t, int a, int b, int J)
{
    // Line a is a part's A mark line and a + 1 its B line. Judge j's block total is 100 × (A + B);
    // marks 54 and 56 give 11000. The block counts as complete only when both lines were entered.
    MarkLine &lineA = t.Line[a - 1];
    MarkLine &lineB = t.Line[a];
    lineA.Sum = static_cast<int16_t>(lineSum(t, a, J));
    lineB.Sum = static_cast<int16_t>(lineSum(t, a + 1, J));
    sResultBlock &block = t.ResultBlock[b - 1];
    int32_t grand = 0;
    for (int j = 1; j <= J; ++j) {
        block.JudgeTotal[j - 1] = 100 * (markOf(t, a, j) + markOf(t, a + 1, j));
        grand += block.JudgeTotal[j - 1];
    }
    t.GrandTotal[b - 1] = grand;
    block.bComplete = (lineA.bEntered && lineB.bEntered) ? 1 : 0;
}

// Judge j's total of result block b, weighted mult / div (truncating).
int32_t weighted(const Teilnehmer &t, int b, int j, int mult, int div)
{
    if (div == 0)
        return 0; // a damaged record; the file's check names it
    // Multiplies before dividing, and the division truncates: 11000 × 2 / 3 gives 7333.
    return t.ResultBlock[b - 1].JudgeTotal[j - 1] * mult / div;
}

} // namespace

// Works in three passes: compulsory membership first, then each competitor's totals (which also
// set blocks 2 and 3 complete), then membership of the combinations. The last pass reads bComplete
// of blocks 1 to 3, so it must come after the totals.
void DeriveTotals(const KDA &kda, Teilnehmer *tene)
{
    const int N = skaterCount(kda);
    const int J = judgeCount(kda);
    const int F = std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP);
    const bool C = hasPart(kda, PART_COMP), S = hasPart(kda, PART_SHORT), L = hasPart(kda, PART_LONG);

    // Who is in the compulsory result: whoever has every figure that anybody has.
    if (C) {
        // Index 0 is unused. The check covers every figure line up to CNT_MARKS_COMP, not only the
        // first cntFigures. Example: if nobody entered figure 3, a competitor with figures 1 and 2
        // is still in.
        bool nobodyHas[CNT_MARKS_COMP + 1] = {};
        for (int f = 1; f <= CNT_MARKS_COMP; ++f) {
            nobodyHas[f] = true;
            for (int i = 1; i <= N; ++i)
                if (entered(tene[i - 1], f))
                    nobodyHas[f] = false;
        }
        for (int i = 1; i <= N; ++i) {
            bool in = true;
            for (int f = 1; f <= CNT_MARKS_COMP; ++f)
                if (!entered(tene[i - 1], f) && !nobodyHas[f])
                    in = false;
            tene[i - 1].ResultBlock[0].bComplete = in ? 1 : 0;
        }
    }

    for (int i = 1; i <= N; ++i) {
        Teilnehmer &t = tene[i - 1];
        // Compulsory: every figure line counts, entered or not.
        int32_t grand = 0;
        // Only the first F figure lines count toward the compulsory totals, and an unentered line
        // adds whatever marks it holds.
        for (int j = 1; j <= J; ++j) {
            int32_t total = 0;
            for (int f = 1; f <= F; ++f)
                total += 100 * markOf(t, f, j);
            t.ResultBlock[0].JudgeTotal[j - 1] = total;
            grand += total;
        }
        t.GrandTotal[0] = grand;
        for (int f = 1; f <= F; ++f)
            t.Line[f - 1].Sum = static_cast<int16_t>(lineSum(t, f, J));
        partTotals(t, 5, 2, J);
        partTotals(t, 7, 3, J);

        // Combined results: each part weighted per judge.
        const int mc = kda.MultComp, dc = kda.DivComp;
        const int ms = kda.MultShort, ds = kda.DivShort;
        const int ml = kda.MultLong, dl = kda.DivLong;
        struct Combined {
            bool exists;
            int block;
            bool comp, shortPart, longPart;
        };
        const Combined combined[] = {
            {C && L, 6, true, true, true}, // the short term is 0 when there is no short part
            {C && S, 4, true, true, false},
            {S && L, 5, false, true, true},
        };
        // A combination whose parts are not all active keeps the totals it already had in the
        // record.
        for (const Combined &c : combined) {
            if (!c.exists)
                continue;
            int32_t sum = 0;
            for (int j = 1; j <= J; ++j) {
                int32_t total = 0;
                if (c.comp)
                    total += weighted(t, 1, j, mc, dc);
                if (c.shortPart)
                    total += weighted(t, 2, j, ms, ds);
                if (c.longPart)
                    total += weighted(t, 3, j, ml, dl);
                t.ResultBlock[c.block - 1].JudgeTotal[j - 1] = total;
                sum += total;
            }
            t.GrandTotal[c.block - 1] = sum;
        }
    }

    // Who is in a combined result: whoever has every part of it that anybody
    // has, when somebody has skated at least one of them.
    bool nobody[4] = {};
    // nobody[b] is true when no competitor has block b complete; index 0 is unused.
    for (int b = 1; b <= 3; ++b) {
        nobody[b] = true;
        for (int i = 1; i <= N; ++i)
            if (tene[i - 1].ResultBlock[b - 1].bComplete)
                nobody[b] = false;
    }
    for (int i = 1; i <= N; ++i) {
        Teilnehmer &t = tene[i - 1];
        // A part that nobody skated excludes nobody. The !(nobody…) guards leave a combination
        // empty when none of its parts was skated by anyone. Example: with no short part entered
        // by anybody, a competitor complete in blocks 1 and 3 is in the combined result.
        auto in = [&](int b) { return t.ResultBlock[b - 1].bComplete != 0 || nobody[b]; };
        if (C && S)
            t.ResultBlock[3].bComplete = (in(1) && in(2) && !(nobody[1] && nobody[2])) ? 1 : 0;
        if (S && L)
            t.ResultBlock[4].bComplete = (in(2) && in(3) && !(nobody[2] && nobody[3])) ? 1 : 0;
        if (C && L)
            t.ResultBlock[5].bComplete = (in(1) && in(2) && in(3) && !(nobody[1] && nobody[2] && nobody[3])) ? 1 : 0;
    }
}

// ---- the ranking ---------------------------------------------------------------------------------------

sDuel sSecondResult::duel(int i, int j) const
{
    // An index out of range gives a default duel. Entry (i, j) holds the duel as seen from i.
    if (i < 1 || j < 1 || i > cntSkater || j > cntSkater)
        return {};
    return duels[static_cast<std::size_t>((i - 1) * cntSkater + (j - 1))];
}

int sSecondResult::placement(int iJudge, int iSkater) const
{
    // Out of range gives 0. The vector is stored judge by judge, matching the index
    // judgePlacements writes.
    if (iJudge < 1 || iSkater < 1 || iJudge > cntJudges || iSkater > cntSkater)
        return 0;
    return placements[static_cast<std::size_t>((iJudge - 1) * cntSkater + (iSkater - 1))];
}

namespace {

// The ranking of one result: the lines of its result table and the rules
// that order them, each rule a plain loop.
class Ranking
{
public:
    // out.erg is dereferenced here, so it must point to a valid result table before a Ranking is
    // made. The Ranking keeps references and must not outlive kda, tene or out.
    Ranking(const KDA &kda, const Teilnehmer *tene, int iResult, sSecondResult &out)
        : m_kda(kda)
        , m_tene(tene)
        , m_iResult(iResult)
        , m_out(out)
        , m_erg(*out.erg)
    {
    }

    // ---- the tools every rule uses ----

    ErgLine &line(int n) { return m_erg.Line[n - 1]; }

    // Sorts lines first..last by criterion c; equal lines keep their order.
    void sortLines(int c, bool bDescending, int first, int last)
    {
        // Stability lets the order from earlier passes stand as the order among lines that stay
        // equal on c.
        std::stable_sort(&line(first), &line(last) + 1, [&](const ErgLine &a, const ErgLine &b) {
            return bDescending ? a.Crit[c] > b.Crit[c] : a.Crit[c] < b.Crit[c];
        });
    }

    // Place = line number.
    void numberPlaces(int first, int last)
    {
        // Places follow line numbers even inside a tie. A later pass re-ranks the tied group or
        // shares its place.
        for (int n = first; n <= last; ++n)
            line(n).Place = static_cast<int16_t>(n);
    }

    // Every line of the range gets the smallest place in it.
    void sharePlace(int first, int last)
    {
        int16_t smallest = line(first).Place;
        for (int n = first; n <= last; ++n)
            smallest = std::min(smallest, line(n).Place);
        for (int n = first; n <= last; ++n)
            line(n).Place = smallest;
    }

    void setCode(int first, int last, int code)
    {
        for (int n = first; n <= last; ++n)
            line(n).DecidedBy = static_cast<int16_t>(code);
    }

    // The first group of two or more neighbouring lines with equal criterion c.
    bool findTie(int first, int last, int c, int &g1, int &g2)
    {
        for (int n = first; n < last; ++n) {
            if (line(n).Crit[c] == line(n + 1).Crit[c]) {
                g1 = n;
                g2 = n + 1;
                while (g2 < last && line(g2 + 1).Crit[c] == line(n).Crit[c])
                    ++g2;
                return true;
            }
        }
        return false;
    }

    // Separate majority victories: each line's points against the other lines
    // of the range only.
    void separateVictories(int first, int last)
    {
        // The value depends on which lines are in the range, so it is recomputed for each range
        // and overwrites the earlier one. Example: in a tie of three, A with 20 against B and 15
        // against C gets 35.
        for (int a = first; a <= last; ++a) {
            int sum = 0;
            for (int b = first; b <= last; ++b)
                if (b != a)
                    sum += m_out.tov[line(a).Skater - 1][line(b).Skater - 1];
            line(a).Crit[CRIT_MAJORITY_TIE] = static_cast<int16_t>(sum);
        }
    }

    // Writes down what a pass did to lines first..last; g1..g2 the tie found.
    void note(int depth, eStepKind kind, int c, bool bDescending, int code, int first, int last, int g1 = 0,
              int g2 = -1, bool bPair = false)
    {
        // A step without a criterion (c = -1) records 0 as each value. The tie bounds are stored
        // relative to first. The default g2 < g1 records no tie. bPair marks the direct comparison
        // of two lines.
        sStep step;
        step.iDepth = depth;
        step.kind = kind;
        step.iCrit = c;
        step.bDescending = bDescending;
        step.iCode = code;
        step.bPair = bPair;
        for (int n = first; n <= last; ++n) {
            step.skaters.push_back(line(n).Skater);
            step.values.push_back(c >= 0 ? line(n).Crit[c] : 0);
            step.places.push_back(line(n).Place);
        }
        if (g2 >= g1) {
            step.iTieFirst = g1 - first;
            step.iTieLast = g2 - first;
        }
        m_out.steps.push_back(step);
    }

    // ---- CIPA, WOK and WOK99: a queue of rules ----

    struct sQueueRule {
        eStepKind kind;
        int crit;
        int code;  // 0: the rule writes no code
        int flags; // ORed into Crit[9]
    };

    // The order is majority victories, separate majority victories, then the B totals the result
    // and kind call for, total victories, points, thousandths, and finally a shared place. Some
    // results get no B totals, for example the combined result outside dance.
    std::vector<sQueueRule> queue()
    {
        const bool D = isDance(m_kda);
        std::vector<sQueueRule> q;
        q.push_back({eStepKind::MajorityVictories, CRIT_MAJORITY, 0, 1});
        q.push_back({eStepKind::SeparateVictories, CRIT_MAJORITY_TIE, 1, 2});
        const sQueueRule longB{eStepKind::LongB, CRIT_LONG_B, 22, 4};
        const sQueueRule shortB{eStepKind::ShortB, CRIT_SHORT_B, 24, 8};
        switch (m_iResult) {
        case RES_SHORT:
            q.push_back(shortB);
            break;
        case RES_LONG:
            q.push_back(longB);
            break;
        case RES_COMP_SHORT:
            if (D)
                q.push_back(shortB);
            break;
        case RES_SHORT_LONG:
            if (!D) {
                q.push_back(longB);
                q.push_back(shortB);
            }
            break;
        case RES_COMBINED:
            if (D) {
                q.push_back(longB);
                q.push_back(shortB);
            }
            break;
        default:
            break;
        }
        q.push_back({eStepKind::TotalVictories, CRIT_TOV_SUM, 26, 16});
        q.push_back({eStepKind::Points, CRIT_POINTS_HI, 28, 32});
        q.push_back({eStepKind::PointsThousandths, CRIT_POINTS_LO, 28, 32});
        q.push_back({eStepKind::SamePlace, -1, 0, 0});
        return q;
    }

    // Applies rule r to the range, sends each tied group to rule r + 1, and then goes on after the
    // group. SamePlace is last in the queue, so the recursion ends. Each new round re-sorts,
    // re-codes, re-flags and notes the remaining lines, so the lines below a tie appear again in
    // later steps. Separate victories are computed once for the whole range passed in.
    void applyQueue(const std::vector<sQueueRule> &q, std::size_t r, int depth, int first, int last)
    {
        const sQueueRule &rule = q[r];
        if (rule.kind == eStepKind::SamePlace) {
            sharePlace(first, last);
            note(depth, rule.kind, -1, true, 0, first, last);
            return;
        }
        if (rule.kind == eStepKind::SeparateVictories)
            separateVictories(first, last);
        int p = first;
        while (p <= last) {
            sortLines(rule.crit, true, p, last);
            numberPlaces(p, last);
            // The majority and SamePlace rules write no code, so a line separated by majority
            // victories keeps the code Erg{} gave it.
            if (rule.code != 0)
                setCode(p, last, rule.code);
            for (int n = p; n <= last; ++n)
                line(n).Crit[CRIT_FLAGS] = static_cast<int16_t>(line(n).Crit[CRIT_FLAGS] | rule.flags);
            int g1 = 0, g2 = -1;
            const bool bTie = findTie(p, last, rule.crit, g1, g2);
            note(depth, rule.kind, rule.crit, true, rule.code, p, last, g1, g2);
            if (!bTie)
                break;
            applyQueue(q, r + 1, depth + 1, g1, g2);
            p = g2 + 1;
        }
    }

    // ---- WOK old ----

    enum class eWokLevel { Separate, Total, LongB, ShortB, Points, PointsThousandths };

    // Pairs, quartets, and singles in the short-and-long result or in a
    // combination without compulsory part go to the B totals; the others to
    // the points.
    bool wokUsesBTotals() const
    {
        const int k = m_kda.Wettbewerb;
        if (k == CK_Pairs || k == CK_Quartets)
            return true;
        if (k == CK_Single)
            return m_iResult == RES_SHORT_LONG || (m_iResult == RES_COMBINED && !hasPart(m_kda, PART_COMP));
        return false;
    }

    // Sorts and numbers once, then handles each tied group. A group of exactly two inside a larger
    // range is compared directly by wokPair. Any other group goes to the next level: Separate,
    // Total, then LongB and ShortB, or Points and PointsThousandths. When the last level is still
    // tied, the group shares its place with code 99.
    void wokLevel(eWokLevel level, int depth, int first, int last)
    {
        struct sLevel {
            eStepKind kind;
            int crit;
            int code;
        };
        sLevel info{};
        switch (level) {
        case eWokLevel::Separate:
            info = {eStepKind::SeparateVictories, CRIT_MAJORITY_TIE, 1};
            // Computed over the whole range first..last, not over each remaining part of it.
            separateVictories(first, last);
            break;
        case eWokLevel::Total:
            info = {eStepKind::TotalVictories, CRIT_TOV_SUM, 3};
            break;
        case eWokLevel::LongB:
            info = {eStepKind::LongB, CRIT_LONG_B, 7};
            break;
        case eWokLevel::ShortB:
            info = {eStepKind::ShortB, CRIT_SHORT_B, 7};
            break;
        case eWokLevel::Points:
            info = {eStepKind::Points, CRIT_POINTS_HI, 5};
            break;
        case eWokLevel::PointsThousandths:
            info = {eStepKind::PointsThousandths, CRIT_POINTS_LO, 5};
            break;
        }
        sortLines(info.crit, true, first, last);
        numberPlaces(first, last);
        int p = first;
        while (p <= last) {
            setCode(p, last, info.code);
            int g1 = 0, g2 = -1;
            const bool bTie = findTie(p, last, info.crit, g1, g2);
            note(depth, info.kind, info.crit, true, info.code, p, last, g1, g2);
            if (!bTie)
                break;
            // The second condition keeps a range that is only the two tied lines from reaching
            // wokPair. Example: two tied lines out of four go to wokPair; a range of two that ties
            // goes to the next level instead.
            if (g2 - g1 + 1 == 2 && last - p + 1 > 2) {
                wokPair(depth + 1, g1, g2);
            } else {
                switch (level) {
                case eWokLevel::Separate:
                    wokLevel(eWokLevel::Total, depth + 1, g1, g2);
                    break;
                case eWokLevel::Total:
                    wokLevel(wokUsesBTotals() ? eWokLevel::LongB : eWokLevel::Points, depth + 1, g1, g2);
                    break;
                case eWokLevel::LongB:
                    wokLevel(eWokLevel::ShortB, depth + 1, g1, g2);
                    break;
                case eWokLevel::Points:
                    wokLevel(eWokLevel::PointsThousandths, depth + 1, g1, g2);
                    break;
                case eWokLevel::ShortB:
                case eWokLevel::PointsThousandths:
                    sharePlace(g1, g2);
                    setCode(g1, g2, 99);
                    note(depth + 1, eStepKind::SamePlace, -1, true, 99, g1, g2);
                    break;
                }
            }
            p = g2 + 1;
        }
    }

    // Two neighbouring tied lines compared directly.
    void wokPair(int depth, int a, int b)
    {
        // With only a and b in the range, each line's value is its own points against the other.
        separateVictories(a, b);
        struct sTry {
            eStepKind kind;
            int crit;
            int code;
        };
        std::vector<sTry> tries = {{eStepKind::SeparateVictories, CRIT_MAJORITY_TIE, 2},
                                   {eStepKind::TotalVictories, CRIT_TOV_SUM, 4}};
        if (wokUsesBTotals()) {
            tries.push_back({eStepKind::LongB, CRIT_LONG_B, 8});
            tries.push_back({eStepKind::ShortB, CRIT_SHORT_B, 8});
        } else {
            tries.push_back({eStepKind::Points, CRIT_POINTS_HI, 6});
            tries.push_back({eStepKind::PointsThousandths, CRIT_POINTS_LO, 6});
        }
        // The first criterion on which the two differ decides, with its pair code (2, 4, 8 or 6).
        // Each equal criterion is noted with the tie covering both lines. If all are equal, the
        // two share a place with code 99.
        for (const sTry &t : tries) {
            if (line(a).Crit[t.crit] != line(b).Crit[t.crit]) {
                setCode(a, b, t.code);
                sortLines(t.crit, true, a, b);
                numberPlaces(a, b);
                note(depth, t.kind, t.crit, true, t.code, a, b, 0, -1, true);
                return;
            }
            note(depth, t.kind, t.crit, true, t.code, a, b, a, b, true);
        }
        setCode(a, b, 99);
        sharePlace(a, b);
        note(depth, eStepKind::SamePlace, -1, true, 99, a, b, 0, -1, true);
    }

    // ---- CIPA old ----

    enum class eCipaLevel { Separate, LongB, ShortB, Total, Points, PointsThousandths };

    struct sNext {
        int code;
        eCipaLevel level;
    };

    // The old CIPA chain names the kinds themselves: Dance is the kind Dance
    // alone (solo dance goes with the other kinds here).
    bool isKindDance() const { return m_kda.Wettbewerb == CK_Dance; }

    // Where a group still tied on separate majority victories goes.
    sNext afterSeparate() const
    {
        // Codes: 22 long programme B totals, 24 short programme B totals, 26 total victories. The
        // group gets the code before it is ranked, so a line keeps the code of the level that
        // finally separated it.
        const bool D = isKindDance();
        const bool bSinglesOrDance = D || m_kda.Wettbewerb == CK_Single;
        switch (m_iResult) {
        case RES_SHORT:
            return {24, eCipaLevel::ShortB};
        case RES_LONG:
            return {22, eCipaLevel::LongB};
        case RES_COMP_SHORT:
            return D ? sNext{24, eCipaLevel::ShortB} : sNext{26, eCipaLevel::Total};
        case RES_SHORT_LONG:
            return D ? sNext{26, eCipaLevel::Total} : sNext{22, eCipaLevel::LongB};
        case RES_COMBINED:
            return bSinglesOrDance ? sNext{26, eCipaLevel::Total} : sNext{24, eCipaLevel::ShortB};
        default: // the compulsory result, and one figure
            return {26, eCipaLevel::Total};
        }
    }

    // Where a group still tied on the long programme's B totals goes.
    sNext afterLongB() const
    {
        const bool D = isKindDance();
        const bool bSinglesOrDance = D || m_kda.Wettbewerb == CK_Single;
        switch (m_iResult) {
        case RES_COMP_SHORT:
            return D ? sNext{24, eCipaLevel::ShortB} : sNext{26, eCipaLevel::Total};
        case RES_SHORT_LONG:
            if (D)
                return {26, eCipaLevel::Total};
            // For the short-and-long result outside dance, the short programme's B totals follow
            // only when the short part is active.
            return hasPart(m_kda, PART_SHORT) ? sNext{24, eCipaLevel::ShortB} : sNext{26, eCipaLevel::Total};
        case RES_COMBINED:
            return bSinglesOrDance ? sNext{26, eCipaLevel::Total} : sNext{24, eCipaLevel::ShortB};
        default: // the long programme, and what cannot arrive here
            return {26, eCipaLevel::Total};
        }
    }

    // Unlike wokLevel, this sorts anew for each remaining part of the range, and its steps record
    // code 0; codes go onto tied groups before they descend. The chain ends with Total (26),
    // Points and PointsThousandths (both 28), and a shared place with code 39.
    void cipaLevel(eCipaLevel level, int depth, int first, int last)
    {
        eStepKind kind = eStepKind::SeparateVictories;
        int crit = CRIT_MAJORITY_TIE;
        switch (level) {
        case eCipaLevel::Separate:
            break;
        case eCipaLevel::LongB:
            kind = eStepKind::LongB;
            crit = CRIT_LONG_B;
            break;
        case eCipaLevel::ShortB:
            kind = eStepKind::ShortB;
            crit = CRIT_SHORT_B;
            break;
        case eCipaLevel::Total:
            kind = eStepKind::TotalVictories;
            crit = CRIT_TOV_SUM;
            break;
        case eCipaLevel::Points:
            kind = eStepKind::Points;
            crit = CRIT_POINTS_HI;
            break;
        case eCipaLevel::PointsThousandths:
            kind = eStepKind::PointsThousandths;
            crit = CRIT_POINTS_LO;
            break;
        }
        int p = first;
        while (p <= last) {
            // Only those not yet separated count among each other.
            if (level == eCipaLevel::Separate)
                separateVictories(p, last);
            sortLines(crit, true, p, last);
            numberPlaces(p, last);
            int g1 = 0, g2 = -1;
            const bool bTie = findTie(p, last, crit, g1, g2);
            note(depth, kind, crit, true, 0, p, last, g1, g2);
            if (!bTie)
                break;
            sNext next{};
            switch (level) {
            case eCipaLevel::Separate:
                next = afterSeparate();
                break;
            case eCipaLevel::LongB:
                next = afterLongB();
                break;
            case eCipaLevel::ShortB:
                next = {26, eCipaLevel::Total};
                break;
            case eCipaLevel::Total:
                next = {28, eCipaLevel::Points};
                break;
            case eCipaLevel::Points:
                next = {28, eCipaLevel::PointsThousandths};
                break;
            case eCipaLevel::PointsThousandths:
                sharePlace(g1, g2);
                setCode(g1, g2, 39);
                note(depth + 1, eStepKind::SamePlace, -1, true, 39, g1, g2);
                // A shared place ends this group, so the common code and recursion below are
                // skipped.
                p = g2 + 1;
                continue;
            }
            setCode(g1, g2, next.code);
            cipaLevel(next.level, depth + 1, g1, g2);
            p = g2 + 1;
        }
    }

    // ---- the whole result ----

    void run(int iFigure);

private:
    // References only; the Ranking owns nothing.
    const KDA &m_kda;
    const Teilnehmer *m_tene;
    int m_iResult;
    sSecondResult &m_out;
    Erg &m_erg;
};

// Whether competitor i takes part in the result.
bool isRated(const KDA &kda, const Teilnehmer &t, int iResult, const sJudgeRule &rule)
{
    (void)kda;
    // A competitor counts only when its block is complete and not removed for that block. A rule
    // without a block falls back to the tie line being entered, which is how one figure is rated.
    // A rule with neither rates nobody.
    if (rule.iBlock > 0)
        return t.ResultBlock[rule.iBlock - 1].bComplete != 0 && t.RemovedCode[rule.iBlock - 1] == 0;
    if (rule.iTieLine1 >= 1)
        return entered(t, rule.iTieLine1);
    if (rule.iTieLine2 >= 1)
        return entered(t, rule.iTieLine2);
    (void)iResult;
    return false;
}

// +1: judge j prefers a, -1: prefers b, 0: cannot separate them.
int judgePrefers(const Teilnehmer &a, const Teilnehmer &b, int j, const sJudgeRule &rule)
{
    // x == y gives 0, so the next key is tried.
    auto better = [&](int32_t x, int32_t y) {
        if (x == y)
            return 0;
        const bool aBetter = rule.bLowerWins ? x < y : x > y;
        return aBetter ? 1 : -1;
    };
    if (rule.iBlock > 0) {
        const int v =
            better(a.ResultBlock[rule.iBlock - 1].JudgeTotal[j - 1], b.ResultBlock[rule.iBlock - 1].JudgeTotal[j - 1]);
        if (v != 0)
            return v;
    }
    if (rule.iTieLine1 > 0) {
        const int v = better(markOf(a, rule.iTieLine1, j), markOf(b, rule.iTieLine1, j));
        if (v != 0)
            return v;
    }
    if (rule.iTieLine2 > 0) {
        const int v = better(markOf(a, rule.iTieLine2, j), markOf(b, rule.iTieLine2, j));
        if (v != 0)
            return v;
    }
    return 0;
}

// Judge j's placement numbers of the result: competitors ordered by the
// judge's total and tie marks; equal keys share the best number of their run;
// those outside the result all get the last number.
void judgePlacements(const KDA &kda, const Teilnehmer *tene, int iResult, const sJudgeRule &rule, int j,
                     sSecondResult &out)
{
    const int N = out.cntSkater;
    // For one figure, completeness is taken from the compulsory block, while the totals still come
    // from rule.iBlock.
    const int inBlock = iResult == RES_SINGLE_FIGURE ? RES_COMP : iResult;
    struct Key {
        int32_t x, y, z;
        bool operator==(const Key &o) const { return x == o.x && y == o.y && z == o.z; }
    };
    std::vector<Key> keys(static_cast<std::size_t>(N));
    for (int i = 1; i <= N; ++i) {
        const Teilnehmer &t = tene[i - 1];
        Key k{0, 0, 0};
        if (inBlock < 1 || inBlock > CNT_RESULT_BLOCKS || !t.ResultBlock[inBlock - 1].bComplete) {
            k = {-1, -1, -1};
        } else {
            if (rule.iBlock >= 1 && rule.iBlock <= 6) {
                const int32_t total = t.ResultBlock[rule.iBlock - 1].JudgeTotal[j - 1];
                // Splitting into thousands and remainder keeps the order of the whole total for
                // totals that are not negative.
                k.x = total / 1000;
                k.y = total % 1000;
            }
            if (rule.iTieLine1 >= 1 && rule.iTieLine1 <= 8)
                k.z += 101 * markOf(t, rule.iTieLine1, j);
            if (rule.iTieLine2 >= 1 && rule.iTieLine2 <= 8)
                k.z += markOf(t, rule.iTieLine2, j);
        }
        keys[static_cast<std::size_t>(i - 1)] = k;
    }
    (void)kda;
    std::vector<int> order;
    for (int i = 1; i <= N; ++i)
        order.push_back(i);
    auto before = [&](int a, int b) {
        const Key &p = keys[static_cast<std::size_t>(a - 1)];
        const Key &q = keys[static_cast<std::size_t>(b - 1)];
        if (p.x != q.x)
            return rule.bLowerWins ? p.x < q.x : p.x > q.x;
        if (p.y != q.y)
            return rule.bLowerWins ? p.y < q.y : p.y > q.y;
        if (p.z != q.z)
            return rule.bLowerWins ? p.z < q.z : p.z > q.z;
        return false;
    };
    std::stable_sort(order.begin(), order.end(), before);
    // Equal keys take the position of the first of their run, the next key takes its own position:
    // 1, 2, 2, 4. Example: five competitors, two outside the result, get 1, 2, 3 and then 4, 4,
    // because the -1 keys sort behind.
    int number = 1;
    for (int pos = 1; pos <= N; ++pos) {
        const int i = order[static_cast<std::size_t>(pos - 1)];
        if (pos == 1 || !(keys[static_cast<std::size_t>(i - 1)] ==
                          keys[static_cast<std::size_t>(order[static_cast<std::size_t>(pos - 2)] - 1)]))
            number = pos;
        out.placements[static_cast<std::size_t>((j - 1) * N + (i - 1))] = number;
    }
}

void Ranking::run(int iFigure)
{
    const int N = skaterCount(m_kda);
    const int J = judgeCount(m_kda);
    const int r = m_iResult;

    // The result table is rebuilt from scratch on every run; the rule goes into out so the words
    // can show it.
    m_erg = Erg{};
    m_erg.index = static_cast<int16_t>(r);
    m_out.cntSkater = N;
    m_out.cntJudges = J;
    m_out.duels.assign(static_cast<std::size_t>(N * N), sDuel{});
    m_out.placements.assign(static_cast<std::size_t>(J * N), 0);
    m_out.rule = JudgeRuleOf(m_kda, r);
    // One figure ranks by that figure's mark line as the only tie line.
    if (r == RES_SINGLE_FIGURE)
        m_out.rule.iTieLine1 = iFigure;
    const sJudgeRule &rule = m_out.rule;

    // Each judge's own placement numbers (for the words; they do not rank).
    if (r != RES_RESERVED) {
        sJudgeRule placementRule = rule;
        for (int j = 1; j <= J; ++j)
            judgePlacements(m_kda, m_tene, r, placementRule, j, m_out);
    }

    // Under ISU only the placements are made: bTovMade stays false and the table has no lines.
    if (m_kda.CalcMethod == CM_ISU)
        return; // no placement under ISU

    // The table of victories: 10 points per judge who prefers one of a pair,
    // 5 each per judge who cannot separate them.
    m_out.bTovMade = true;
    std::vector<bool> rated(static_cast<std::size_t>(N + 1), false);
    for (int i = 1; i <= N; ++i)
        rated[static_cast<std::size_t>(i)] = isRated(m_kda, m_tene[i - 1], r, rule);
    for (int i = 1; i <= N; ++i)
        for (int k = 1; k <= N; ++k)
            m_out.tov[i - 1][k - 1] = 0;
    // For each rated pair, tov[i][k] + tov[k][i] = 10 × J. With 3 judges, 2 for i and 1 for k give
    // 20 and 10. Pairs with an unrated competitor keep 0 and a default duel, and the diagonal
    // stays 0.
    for (int i = 1; i <= N; ++i) {
        for (int k = i + 1; k <= N; ++k) {
            if (!rated[static_cast<std::size_t>(i)] || !rated[static_cast<std::size_t>(k)])
                continue;
            sDuel d;
            for (int j = 1; j <= J; ++j) {
                const int v = judgePrefers(m_tene[i - 1], m_tene[k - 1], j, rule);
                if (v > 0)
                    ++d.forFirst;
                else if (v < 0)
                    ++d.forSecond;
                else
                    ++d.even;
            }
            m_out.tov[i - 1][k - 1] = static_cast<int16_t>(10 * d.forFirst + 5 * d.even);
            m_out.tov[k - 1][i - 1] = static_cast<int16_t>(10 * d.forSecond + 5 * d.even);
            m_out.duels[static_cast<std::size_t>((i - 1) * N + (k - 1))] = d;
            // The mirrored entry swaps the judges for each side and keeps the even count.
            m_out.duels[static_cast<std::size_t>((k - 1) * N + (i - 1))] = {d.forSecond, d.forFirst, d.even};
        }
    }

    // The lines: every rated competitor with its majority victories (10 for a
    // duel a majority of the judges gave it, 5 for one that half gave it),
    // then those taken out of the result.
    const int half = 5 * J;
    int A = 0;
    for (int i = 1; i <= N; ++i) {
        if (!rated[static_cast<std::size_t>(i)])
            continue;
        ErgLine &l = m_erg.Line[A++];
        l.Skater = static_cast<int16_t>(i);
        int mv = 0;
        for (int k = 1; k <= N; ++k) {
            if (k == i || !rated[static_cast<std::size_t>(k)])
                continue;
            if (m_out.tov[i - 1][k - 1] > half)
                mv += 10;
            else if (m_out.tov[i - 1][k - 1] == half)
                mv += 5;
        }
        l.Crit[CRIT_MAJORITY] = static_cast<int16_t>(mv);
    }
    m_erg.AnzGewLf = static_cast<int16_t>(A);
    // Removed competitors follow the rated lines, unranked, with place 0 and their removal code as
    // the decision. The int8_t cast makes codes above 127 negative.
    if (r >= RES_COMP && r <= RES_COMBINED) {
        for (int i = 1; i <= N; ++i) {
            const uint8_t code = m_tene[i - 1].RemovedCode[r - 1];
            if (code == 0)
                continue;
            ErgLine &l = m_erg.Line[A + m_erg.cntRemoved];
            l.Skater = static_cast<int16_t>(i);
            l.Place = 0;
            l.DecidedBy = static_cast<int16_t>(static_cast<int8_t>(code));
            ++m_erg.cntRemoved;
        }
    }
    // Without rated competitors no step is noted and bSorted keeps the value Erg{} gave it.
    if (A == 0)
        return;

    // The criteria that can break a tie.
    for (int n = 1; n <= A; ++n) {
        ErgLine &l = line(n);
        const Teilnehmer &t = m_tene[l.Skater - 1];
        int total = 0;
        // The sum runs over all rated lines including the line itself, whose own entry is 0, so it
        // is the total of victories in the result.
        for (int k = 1; k <= A; ++k)
            total += m_out.tov[l.Skater - 1][line(k).Skater - 1];
        l.Crit[CRIT_TOV_SUM] = static_cast<int16_t>(total);
        l.Crit[CRIT_LONG_B] = static_cast<int16_t>(hasPart(m_kda, PART_LONG) ? lineSum(t, 8, J) : 0);
        l.Crit[CRIT_SHORT_B] = static_cast<int16_t>(hasPart(m_kda, PART_SHORT) ? lineSum(t, 6, J) : 0);
        // Points are split like the judge keys to fit int16_t. 30300 gives 30 and 300, compared in
        // that order.
        const int32_t points = r == RES_SINGLE_FIGURE ? 100 * lineSum(t, iFigure, J) : t.GrandTotal[r - 1];
        l.Crit[CRIT_POINTS_HI] = static_cast<int16_t>(points / 1000);
        l.Crit[CRIT_POINTS_LO] = static_cast<int16_t>(points % 1000);
    }

    switch (m_kda.CalcMethod) {
    case CM_CIPA:
    case CM_WOK:
    case CM_WOK99: {
        const std::vector<sQueueRule> q = queue();
        // The queue starts at majority victories over all A lines; its first pass does the initial
        // sort.
        applyQueue(q, 0, 0, 1, A);
        m_erg.bSorted = 1;
        return;
    }
    default:
        break;
    }

    // The old rule sets: order by majority victories, then break each tie.
    sortLines(CRIT_MAJORITY, true, 1, A);
    m_erg.bSorted = 1;
    numberPlaces(1, A);
    const bool bWokOld = m_kda.CalcMethod == CM_WOK_OLD;
    const bool bCipaOld = m_kda.CalcMethod == CM_CIPA_OLD || m_kda.CalcMethod == CM_CIPA_OLD_VARIANT;
    int p = 1;
    while (p <= A) {
        int g1 = 0, g2 = -1;
        const bool bTie = (bWokOld || bCipaOld) && findTie(p, A, CRIT_MAJORITY, g1, g2);
        note(0, eStepKind::MajorityVictories, CRIT_MAJORITY, true, 0, p, A, g1, g2);
        if (!bTie)
            break;
        if (bWokOld) {
            wokLevel(eWokLevel::Separate, 1, g1, g2);
        } else {
            // Code 20 goes onto the tied group before the CIPA chain, so lines that the chain
            // separates by separate victories keep 20.
            setCode(g1, g2, 20);
            cipaLevel(eCipaLevel::Separate, 1, g1, g2);
        }
        p = g2 + 1;
    }
}

} // namespace

void ComputeResult(const KDA &kda, const Teilnehmer *tene, int iResult, int iFigure, sSecondResult &out)
{
    out.iResult = iResult;
    out.steps.clear();
    out.bTovMade = false;
    Ranking ranking(kda, tene, iResult, out);
    ranking.run(iFigure);
}

} // namespace rol::check
