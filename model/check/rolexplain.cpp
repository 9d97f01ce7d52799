// Turns a computed result into English text that tells why a competitor holds their place, or how
// two competitors were separated. The text draws on the result table (ranked lines first, removed
// lines after them), each judge's placements, the pairwise duel points and the recorded steps of
// the tie breaker. Words bundles these with the competitor names. ExplainPlace and ExplainPair
// walk the steps that hold the competitors and show each rule's last pass. ExplainResult joins
// ExplainPlace for every ranked line in table order.
#define ROL_MODULE "model/check/rolexplain"

#include "model/check/rolexplain.h"

#include "platform/codepage.h"
#include "platform/fixedstr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace rol::check {

namespace {

// A name slot without the blanks the data file pads it with.
std::string nameSlot(const Teilnehmer &t, int iSlot)
{
    // Only trailing blanks are trimmed, and this happens before the conversion from code page 1252
    // to UTF-8.
    std::string s = fieldStr(t.szName[iSlot]);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return cp1252ToUtf8(s);
}

} // namespace

std::string CompetitorName(const KDA &kda, const Teilnehmer &t)
{
    // Single and solo dance entries use one name slot; every other kind shows both slots as "A /
    // B".
    if (kda.Wettbewerb == CK_Single || kda.Wettbewerb == CK_SoloDance)
        return nameSlot(t, 0);
    return nameSlot(t, 0) + " / " + nameSlot(t, 1);
}

const char *StepCriterionName(eStepKind kind)
{
    switch (kind) {
    case eStepKind::MajorityVictories:
        return "majority victories";
    case eStepKind::SeparateVictories:
        return "separate majority victories";
    case eStepKind::LongB:
        return "B total of the long programme";
    case eStepKind::ShortB:
        return "B total of the short programme";
    case eStepKind::TotalVictories:
        return "total victories";
    case eStepKind::Points:
        return "points";
    case eStepKind::PointsThousandths:
        return "thousandths of the points";
    case eStepKind::SamePlace:
        return "nothing";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::string StepValueText(eStepKind kind, int value)
{
    char buf[32];
    switch (kind) {
    case eStepKind::MajorityVictories:
        // Majority victories are held in tenths. The sign is written separately because abs(-7)/10
        // is 0, so -7 gives "-0.7" and 25 gives "2.5".
        std::snprintf(buf, sizeof buf, "%s%d.%d", value < 0 ? "-" : "", std::abs(value) / 10, std::abs(value) % 10);
        return buf;
    case eStepKind::LongB:
    case eStepKind::ShortB:
        // B totals are held in tenths in the same way.
        std::snprintf(buf, sizeof buf, "%s%d.%d", value < 0 ? "-" : "", std::abs(value) / 10, std::abs(value) % 10);
        return buf;
    case eStepKind::PointsThousandths:
        // The sign is dropped here: 45 and -45 both give "0.045".
        std::snprintf(buf, sizeof buf, "0.%03d", std::abs(value));
        return buf;
    default:
        return std::to_string(value);
    }
}

std::string Ordinal(int n)
{
    // Numbers ending in 11, 12 or 13 always take "th": 12 gives "12th" and 112 gives "112th",
    // while 22 gives "22nd".
    const int last2 = n % 100;
    const char *suffix = "th";
    if (last2 < 11 || last2 > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(n) + suffix;
}

namespace {

const ErgLine *lineOf(const sSecondResult &r, int iSkater)
{
    // Removed lines follow the AnzGewLf ranked ones, so this also finds competitors who were taken
    // out. The TMaxTene bound keeps the scan inside Line.
    for (int n = 0; n < r.erg->AnzGewLf + r.erg->cntRemoved && n < TMaxTene; ++n)
        if (r.erg->Line[n].Skater == iSkater)
            return &r.erg->Line[n];
    return nullptr;
}

bool isRanked(const sSecondResult &r, int iSkater)
{
    // Only the first AnzGewLf lines hold places.
    for (int n = 0; n < r.erg->AnzGewLf; ++n)
        if (r.erg->Line[n].Skater == iSkater)
            return true;
    return false;
}

int indexIn(const sStep &s, int iSkater)
{
    for (std::size_t k = 0; k < s.skaters.size(); ++k)
        if (s.skaters[k] == iSkater)
            return static_cast<int>(k);
    return -1;
}

// Points as the lists show them, 30.300.
std::string pointsOf(const sSecondResult &r, int iSkater)
{
    const ErgLine *l = lineOf(r, iSkater);
    if (l == nullptr)
        return "0";
    char buf[32];
    // The whole part and the thousandths are stored apart, so 30 and 300 give "30.300"; a
    // competitor without a line shows "0".
    std::snprintf(buf, sizeof buf, "%d.%03d", l->Crit[CRIT_POINTS_HI], l->Crit[CRIT_POINTS_LO]);
    return buf;
}

// The value of a competitor in a step as the words show it.
std::string valueIn(const sSecondResult &r, const sStep &s, int k)
{
    // Point steps show the full points from the line rather than the step's value, so a
    // thousandths step still reads "30.300".
    if (s.kind == eStepKind::Points || s.kind == eStepKind::PointsThousandths)
        return pointsOf(r, s.skaters[static_cast<std::size_t>(k)]);
    return StepValueText(s.kind, s.values[static_cast<std::size_t>(k)]);
}

std::string joinNames(const std::vector<std::string> &names)
{
    std::string s;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Gives "A", then "A and B", then "A, B and C" as the list grows.
        if (k > 0)
            s += k + 1 == names.size() ? " and " : ", ";
        s += names[k];
    }
    return s;
}

// Holds only references, so the KDA, the competitor array and the result must outlive it. Every
// method reads them and none writes.
class Words
{
public:
    Words(const KDA &kda, const Teilnehmer *tene, const sSecondResult &r)
        : m_kda(kda)
        , m_tene(tene)
        , m_r(r)
    {
    }

    // Competitor numbers are 1-based indexes into m_tene.
    std::string name(int i) const { return CompetitorName(m_kda, m_tene[i - 1]); }

    // "J1 1, J2 3, J3 2"
    std::string placements(int i) const
    {
        std::string s;
        for (int j = 1; j <= m_r.cntJudges; ++j)
            s += (j > 1 ? ", " : "") + std::string("J") + std::to_string(j) + " " + std::to_string(m_r.placement(j, i));
        return s;
    }

    // "2 of 3 judges placed Anna ahead of Berta (1 the other way, 0 even): a majority victory (20 of 30 points)."
    std::string duel(int a, int b) const
    {
        const sDuel d = m_r.duel(a, b);
        const int J = m_r.cntJudges;
        // The duel table holds a's points against b, out of 10 per judge, and more than half is a
        // majority victory for a. With 3 judges, 20 of 30 beats the midpoint of 15.
        const int pts = m_r.tov[a - 1][b - 1];
        std::string s = std::to_string(d.forFirst) + " of " + std::to_string(J) + " judges placed " + name(a) +
                        " ahead of " + name(b);
        s += " (" + std::to_string(d.forSecond) + " the other way";
        if (d.even > 0)
            s += ", " + std::to_string(d.even) + " could not separate them";
        s += "): " + std::to_string(pts) + " of " + std::to_string(10 * J) + " points, ";
        if (pts > 5 * J)
            s += "a majority victory for " + name(a);
        else if (pts == 5 * J)
            s += "half a majority victory each";
        else
            s += "a majority victory for " + name(b);
        return s + ".";
    }

    // The result's last step that holds every competitor of who; -1 when none.
    int lastStepWithAll(const std::vector<int> &who) const
    {
        // Scanning from the end finds the latest step first.
        for (int k = static_cast<int>(m_r.steps.size()) - 1; k >= 0; --k) {
            bool all = true;
            for (int i : who)
                if (indexIn(m_r.steps[static_cast<std::size_t>(k)], i) < 0)
                    all = false;
            if (all)
                return k;
        }
        return -1;
    }

    // The steps up to and including `last` that hold every competitor of
    // who, each rule once (its last pass).
    std::vector<int> stepsWithAll(const std::vector<int> &who, int last) const
    {
        std::vector<int> chosen;
        std::map<std::pair<int, int>, std::size_t> seen;
        for (int k = 0; k <= last; ++k) {
            const sStep &s = m_r.steps[static_cast<std::size_t>(k)];
            bool all = true;
            for (int i : who)
                if (indexIn(s, i) < 0)
                    all = false;
            if (!all)
                continue;
            // The key is the depth plus the rule kind, with pair comparisons kept apart by adding
            // 100. A later pass with the same key overwrites the earlier index in its slot, so the
            // list keeps the order of first appearance but shows each rule's last pass.
            const std::pair<int, int> key{s.iDepth, static_cast<int>(s.kind) + (s.bPair ? 100 : 0)};
            auto it = seen.find(key);
            if (it != seen.end()) {
                chosen[it->second] = k;
            } else {
                seen[key] = chosen.size();
                chosen.push_back(k);
            }
        }
        return chosen;
    }

    // "Anna 60, Clara 55, Berta 50"
    std::string valuesOf(const sStep &s) const
    {
        std::string t;
        for (std::size_t k = 0; k < s.skaters.size(); ++k)
            t += (k ? ", " : "") + name(s.skaters[k]) + " " + valueIn(m_r, s, static_cast<int>(k));
        return t;
    }

    const sSecondResult &result() const { return m_r; }

private:
    const KDA &m_kda;
    const Teilnehmer *m_tene;
    const sSecondResult &m_r;
};

std::string placeText(const sSecondResult &r, int i)
{
    const ErgLine *l = lineOf(r, i);
    return l ? Ordinal(l->Place) : "?";
}

} // namespace

std::string ExplainPlace(const KDA &kda, const Teilnehmer *tene, const sSecondResult &r, const char *pszResult,
                         int iSkater)
{
    Words w(kda, tene, r);
    // Numbers outside 1..cntSkater are refused before m_tene is indexed.
    if (iSkater < 1 || iSkater > r.cntSkater)
        return "There is no competitor " + std::to_string(iSkater) + ".\n";
    const std::string me = w.name(iSkater);
    std::string t;
    // A line that exists outside the ranked ones means the competitor was taken out, and the low
    // byte of its DecidedBy is the code shown. With no line at all, the marks are incomplete.
    if (!isRanked(r, iSkater)) {
        const ErgLine *l = lineOf(r, iSkater);
        if (l != nullptr)
            return me + " is listed in " + pszResult + " without a place: taken out of this result (code " +
                   std::to_string(l->DecidedBy & 0xFF) + ").\n";
        return me + " has no place in " + pszResult + ": the marks this result needs are not complete.\n";
    }
    const ErgLine *mine = lineOf(r, iSkater);
    t += me + " is " + Ordinal(mine->Place) + " in " + pszResult + ".\n";
    t += "  Judges' placements: " + w.placements(iSkater) + ".\n";

    // The duels.
    for (int n = 0; n < r.erg->AnzGewLf; ++n) {
        const int other = r.erg->Line[n].Skater;
        if (other == iSkater)
            continue;
        t += "  " + w.duel(iSkater, other) + "\n";
    }
    t += "  Majority victories: " + StepValueText(eStepKind::MajorityVictories, mine->Crit[CRIT_MAJORITY]) + ".\n";

    // The steps that ranked the competitor, each rule's last pass.
    const int last = w.lastStepWithAll({iSkater});
    for (int k : w.stepsWithAll({iSkater}, last)) {
        const sStep &s = r.steps[static_cast<std::size_t>(k)];
        const int at = indexIn(s, iSkater);
        // A negative iTieFirst means the step left nobody tied.
        const bool bTied = at >= s.iTieFirst && at <= s.iTieLast && s.iTieFirst >= 0;
        if (s.kind == eStepKind::SamePlace) {
            std::vector<std::string> others;
            for (int i : s.skaters)
                if (i != iSkater)
                    others.push_back(w.name(i));
            t += "  Nothing separates " + me + " from " + joinNames(others) + ": they share the " +
                 Ordinal(s.places.front()) + " place.\n";
            continue;
        }
        // For majority victories the text only reports whether anyone shares the competitor's
        // count; the later steps say how the tie is broken.
        if (s.kind == eStepKind::MajorityVictories) {
            std::vector<std::string> same;
            for (std::size_t q = 0; q < s.skaters.size(); ++q)
                if (s.skaters[q] != iSkater && s.values[q] == s.values[static_cast<std::size_t>(at)])
                    same.push_back(w.name(s.skaters[q]));
            if (same.empty())
                t += "  Nobody else has as many majority victories: that gives the " + Ordinal(mine->Place) +
                     " place.\n";
            else
                t += "  " + joinNames(same) + (same.size() == 1 ? " has" : " have") +
                     " as many majority victories; the tie is broken by the rules that follow.\n";
            continue;
        }
        std::string among;
        {
            std::vector<std::string> names;
            for (int i : s.skaters)
                names.push_back(w.name(i));
            among = joinNames(names);
        }
        // Pair steps compared exactly two lines directly, while other steps rank the whole group
        // they list.
        t += "  " + std::string(s.bPair ? "Directly compared, " : "Among ") + among + ", " + StepCriterionName(s.kind) +
             ": " + w.valuesOf(s) + ".";
        if (bTied) {
            std::vector<std::string> tied;
            for (int q = s.iTieFirst; q <= s.iTieLast; ++q)
                tied.push_back(w.name(s.skaters[static_cast<std::size_t>(q)]));
            t += " Still equal: " + joinNames(tied) + ".\n";
        } else {
            // The competitor was ranked out by this step, and the place comes from places at the
            // competitor's index.
            t += " That gives " + me + " the " + Ordinal(s.places[static_cast<std::size_t>(at)]) + " place.\n";
        }
    }
    return t;
}

std::string ExplainPair(const KDA &kda, const Teilnehmer *tene, const sSecondResult &r, const char *pszResult, int a,
                        int b)
{
    Words w(kda, tene, r);
    // Equal or out-of-range numbers are refused before any names are looked up.
    if (a < 1 || a > r.cntSkater || b < 1 || b > r.cntSkater || a == b)
        return "Two different competitors are needed.\n";
    if (!isRanked(r, a) || !isRanked(r, b)) {
        std::string t;
        if (!isRanked(r, a))
            t += w.name(a) + " has no place in " + pszResult + ".\n";
        if (!isRanked(r, b))
            t += w.name(b) + " has no place in " + pszResult + ".\n";
        return t;
    }
    const std::string A = w.name(a), B = w.name(b);
    std::string t = A + " is " + placeText(r, a) + " and " + B + " is " + placeText(r, b) + " in " + pszResult + ".\n";
    t += "  Judges' placements of " + A + ": " + w.placements(a) + ".\n";
    t += "  Judges' placements of " + B + ": " + w.placements(b) + ".\n";
    t += "  " + w.duel(a, b) + "\n";

    // Only steps that hold both competitors can say what separated them.
    const int last = w.lastStepWithAll({a, b});
    for (int k : w.stepsWithAll({a, b}, last)) {
        const sStep &s = r.steps[static_cast<std::size_t>(k)];
        const int ia = indexIn(s, a), ib = indexIn(s, b);
        if (s.kind == eStepKind::SamePlace) {
            t += "  Nothing separates them: they share the " + Ordinal(s.places.front()) + " place.\n";
            continue;
        }
        const std::string va = valueIn(r, s, ia), vb = valueIn(r, s, ib);
        // The comparison uses the step's own values, even for point steps whose text shows the
        // full points.
        const int xa = s.values[static_cast<std::size_t>(ia)], xb = s.values[static_cast<std::size_t>(ib)];
        const std::string what = StepCriterionName(s.kind);
        const std::string scope = s.kind == eStepKind::SeparateVictories ? " (counted among the tied only)" : "";
        if (xa == xb) {
            t += "  " + A + " and " + B + " both have " + va + " " + what + scope + ".\n";
            continue;
        }
        // Descending steps put the larger value first: with xa=30 and xb=20, A is ahead and the
        // text says "more". Ascending steps put the smaller value first and say "fewer".
        const bool aAhead = s.bDescending ? xa > xb : xa < xb;
        const std::string &first = aAhead ? A : B;
        const std::string &more = s.bDescending ? "more" : "fewer";
        t += "  " + first + "'s " + what + scope + " are " + more + ", " + (aAhead ? va : vb) + " against " +
             (aAhead ? vb : va) + ": this decides.\n";
    }
    return t;
}

std::string ExplainResult(const KDA &kda, const Teilnehmer *tene, const sSecondResult &r, const char *pszResult)
{
    std::string t;
    // Explains each ranked line in table order, with a blank line after each explanation.
    for (int n = 0; n < r.erg->AnzGewLf; ++n)
        t += ExplainPlace(kda, tene, r, pszResult, r.erg->Line[n].Skater) + "\n";
    return t;
}

} // namespace rol::check
