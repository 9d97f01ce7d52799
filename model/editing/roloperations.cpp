// Runs each change through changeCompetition with a lambda that edits the _Competition and returns
// an empty string to accept or an error text to refuse, which comes back in ChangeResult. Marks,
// jury, skating orders, competitors and the called-back flag are changed this way, and storeEdit
// lets a caller pass any edit. competitorHoldings reads, under the competition's lock, which parts
// hold marks of one competitor and which places those marks earned; describeHoldings turns that
// into a message.
#define ROL_MODULE "model/editing/roloperations"

#include "model/editing/roloperations.h"

#include "model/competition/rolcompetition.h"
#include "model/file/rolfile.h"
#include "model/records/roltypes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace rol {

namespace {

// Keeps every loop below within the competitor array.
int skaterCount(const KDA &kda)
{
    return std::clamp<int>(kda.cntSkater, 0, TMaxTene);
}

std::string noSuchCompetitor(const KDA &kda, int iSkater)
{
    return "competitor " + std::to_string(iSkater) + " does not exist (the competition has " +
           std::to_string(kda.cntSkater) + ")";
}

// PART_COMP looks at the first CNT_MARKS_COMP mark lines, PART_SHORT at the two short lines, any
// other part at the two long lines.
bool hasMarks(const Teilnehmer &t, int iPart)
{
    switch (iPart) {
    case PART_COMP:
        return std::any_of(t.Line, t.Line + CNT_MARKS_COMP, [](const MarkLine &l) { return l.bEntered != 0; });
    case PART_SHORT:
        return t.Line[LINE_SHORT_A].bEntered || t.Line[LINE_SHORT_B].bEntered;
    default:
        return t.Line[LINE_LONG_A].bEntered || t.Line[LINE_LONG_B].bEntered;
    }
}

} // namespace

// No edit is made; a store that left results not calculated is reported as not stored, with that
// text as the error.
ChangeResult calculateResults(_Competition &comp)
{
    ChangeResult result = changeCompetition(comp, nullptr, true);
    if (result.bStored && !result.notCalculated.empty()) {
        result.bStored = false;
        result.error = result.notCalculated;
    }
    return result;
}

ChangeResult clearMarks(_Competition &comp, int iSkater, int iPart)
{
    return changeCompetition(comp, [iSkater, iPart](_Competition &c) {
        const KDA &kda = c.data();
        // Competitor 0 passes this check and reaches the clear calls; numbers above the count are
        // refused.
        if (iSkater < 0 || iSkater > skaterCount(kda))
            return noSuchCompetitor(kda, iSkater);
        switch (iPart) {
        // Part 0 clears all marks of the competitor.
        case 0:
            c.clearMarks(iSkater);
            break;
        case PART_COMP:
            c.clearCompMarks(iSkater);
            break;
        case PART_SHORT:
            c.clearShortMarks(iSkater);
            break;
        case PART_LONG:
            c.clearLongMarks(iSkater);
            break;
        default:
            return "there is no part " + std::to_string(iPart);
        }
        return std::string();
    });
}

ChangeResult clearJury(_Competition &comp)
{
    return changeCompetition(comp, [](_Competition &c) {
        c.clearJury();
        return std::string();
    });
}

CompetitorHoldings competitorHoldings(_Competition &comp, int iSkater)
{
    CompetitorHoldings holdings;
    // The lock is held for the whole read, so marks and results are taken from one state.
    std::lock_guard<_Competition> locked(comp);
    const KDA &kda = comp.data();
    if (iSkater < 1 || iSkater > skaterCount(kda))
        return holdings;
    const Teilnehmer &t = comp.competitors()[iSkater - 1];
    for (int iPart = PART_COMP; iPart <= PART_LONG; ++iPart) {
        if (kda.bPartActive[iPart] && hasMarks(t, iPart))
            holdings.parts.push_back(iPart);
    }
    // The parts each result ranks; a place counts where marks of the
    // competitor earned it (while nobody has marks in a part, the calculation
    // places everybody in its result).
    static const std::vector<int> kPartsOf[] = {{},
                                                {PART_COMP},
                                                {PART_SHORT},
                                                {PART_LONG},
                                                {PART_COMP, PART_SHORT},
                                                {PART_SHORT, PART_LONG},
                                                {PART_COMP, PART_SHORT, PART_LONG}};
    auto erg = std::make_unique<Erg>();
    // kPartsOf is indexed by result number, and a result is searched only when the competitor has
    // marks in one of its parts: with marks only in PART_SHORT, results 2, 4, 5 and 6 are
    // searched. A missing or unloadable result, or a line without a positive place, adds nothing.
    for (int r = RES_COMP; r <= RES_COMBINED; ++r) {
        const bool bEarned = std::any_of(kPartsOf[r].begin(), kPartsOf[r].end(), [&holdings](int p) {
            return std::find(holdings.parts.begin(), holdings.parts.end(), p) != holdings.parts.end();
        });
        if (!bEarned || !comp.hasResult(r) || comp.loadResult(r, erg.get(), nullptr) != RFC_OK)
            continue;
        const int cntRated = std::clamp<int>(erg->AnzGewLf, 0, TMaxTene);
        for (int l = 0; l < cntRated; ++l) {
            if (erg->Line[l].Skater == iSkater && erg->Line[l].Place > 0)
                holdings.places.emplace_back(r, erg->Line[l].Place);
        }
    }
    return holdings;
}

std::string resultName(int iKind, int iResult)
{
    const bool bDance = IsDanceKind(iKind);
    switch (iResult) {
    case RES_COMP:
        return bDance ? "Compulsory Dances" : "Compulsory Figures";
    case RES_SHORT:
        return bDance ? "O.D./O.S.P." : "Short Programme";
    case RES_LONG:
        return bDance ? "Free Dance" : "Long Programme";
    case RES_COMP_SHORT:
        return bDance ? "Compulsory Dances and O.D./O.S.P." : "Compulsory Figures and Short Programme";
    case RES_SHORT_LONG:
        return bDance ? "O.D./O.S.P. and Free Dance" : "Short and Long Programme";
    case RES_COMBINED:
        return "Combination";
    default:
        return std::string();
    }
}

// Gives up to two sentences, e.g. "Marks in: X, Y." and "Places in the results: Z 3.", separated
// by a carriage return; empty holdings give an empty text.
std::string describeHoldings(const _Competition &comp, const CompetitorHoldings &holdings)
{
    const int iKind = comp.data().Wettbewerb;
    std::string text;
    if (!holdings.parts.empty()) {
        text += "Marks in: ";
        for (std::size_t k = 0; k < holdings.parts.size(); ++k)
            text += (k ? ", " : "") + PartName(iKind, holdings.parts[k]);
        text += ".";
    }
    if (!holdings.places.empty()) {
        if (!text.empty())
            text += "\r";
        text += "Places in the results: ";
        for (std::size_t k = 0; k < holdings.places.size(); ++k)
            text += (k ? ", " : "") + resultName(iKind, holdings.places[k].first) + " " +
                    std::to_string(holdings.places[k].second);
        text += ".";
    }
    return text;
}

ChangeResult deleteCompetitor(_Competition &comp, int iSkater)
{
    return changeCompetition(comp, [iSkater](_Competition &c) {
        // deleteCompetitor decides what is valid; a false return is reported as a missing
        // competitor.
        if (!c.deleteCompetitor(iSkater))
            return noSuchCompetitor(c.data(), iSkater);
        return std::string();
    });
}

ChangeResult setCalledBack(_Competition &comp, int iSkater, bool bCalledBack)
{
    return changeCompetition(comp, [iSkater, bCalledBack](_Competition &c) {
        const KDA &kda = c.data();
        // Unlike clearMarks, 0 is refused here.
        if (iSkater < 1 || iSkater > skaterCount(kda))
            return noSuchCompetitor(kda, iSkater);
        c.competitors()[iSkater - 1].bCalledBack = bCalledBack ? 1 : 0;
        return std::string();
    });
}

ChangeResult sortByNation(_Competition &comp, bool *pbChanged)
{
    bool bChanged = false;
    // A sort that changes nothing is refused with this text and reported as
    // stored: the file already holds the order.
    static const std::string kUnchanged = "unchanged";
    ChangeResult result = changeCompetition(comp, [&bChanged](_Competition &c) {
        KDA &kda = c.data();
        Teilnehmer *pTene = c.competitors();
        const int cnt = skaterCount(kda);
        // number[k]: the old number of the competitor now at k.
        std::vector<int> number(cnt);
        for (int k = 0; k < cnt; ++k)
            number[k] = k + 1;
        // Bubble sort on the first slot's nation, comparing up to SZ_NATION characters; swapping
        // only when strictly greater keeps each nation's competitors in their previous order.
        // Whole Teilnehmer records move.
        for (int end = cnt - 1; end > 0; --end) {
            for (int k = 0; k < end; ++k) {
                if (std::strncmp(pTene[k].szNation[0], pTene[k + 1].szNation[0], SZ_NATION) > 0) {
                    std::swap(pTene[k], pTene[k + 1]);
                    std::swap(number[k], number[k + 1]);
                    bChanged = true;
                }
            }
        }
        if (!bChanged)
            return kUnchanged;
        // Maps old numbers to new ones to renumber every skating order. Example: nations C, A, B
        // become A, B, C, number = {2, 3, 1}, so newNumber[1] = 3, [2] = 1, [3] = 2 and an order
        // entry 1 becomes 3; entries of 0 or out of range stay.
        std::vector<int> newNumber(cnt + 1, 0);
        for (int k = 0; k < cnt; ++k)
            newNumber[number[k]] = k + 1;
        for (auto &order : kda.SkatingOrder) {
            for (int16_t &skater : order) {
                if (skater >= 1 && skater <= cnt)
                    skater = static_cast<int16_t>(newNumber[skater]);
            }
        }
        return std::string();
    });
    if (!result.bStored && result.error == kUnchanged) {
        result.bStored = true;
        result.error.clear();
    }
    // True only when something moved and the store succeeded.
    if (pbChanged)
        *pbChanged = result.bStored && bChanged;
    return result;
}

ChangeResult clearSkatingOrders(_Competition &comp)
{
    return changeCompetition(comp, [](_Competition &c) {
        c.clearSkatingOrders();
        return std::string();
    });
}

// The edit cannot refuse: the lambda always returns an empty string after apply.
ChangeResult storeEdit(_Competition &comp, const std::function<void(_Competition &)> &apply)
{
    return changeCompetition(comp, [&apply](_Competition &c) {
        apply(c);
        return std::string();
    });
}

} // namespace rol
