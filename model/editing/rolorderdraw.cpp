// Builds the skating-order proposals that rolorderdraw.h declares: a seeded shuffle of competitor
// numbers, and the reverse of a stored ranking. DrawSkatingOrder pairs with NewDrawSeed, and a
// caller can keep the seed to repeat a draw. ReverseResultChoices lists which stored results
// qualify for a part. ReverseOfStoredResult loads one of them and hands it to ReverseOfResult.
#define ROL_MODULE "model/editing/rolorderdraw"

#include "model/editing/rolorderdraw.h"

#include "model/competition/rolcompetition.h"
#include "platform/rolplatform.h"

#include <cstring>
#include <memory>
#include <random>

namespace rol {

namespace {

// A number in 0..bound-1 from the generator without the bias of a plain
// modulo: draws from the incomplete last block are thrown away.
uint32_t uniformBelow(std::mt19937 &gen, uint32_t bound)
{
    // limit is 2^32-1 minus (2^32 mod bound), so 0..limit holds a whole number of blocks of bound
    // values. For bound 3, 0xFFFFFFFF % 3 is 0 and 2^32 mod 3 is 1, so limit is 0xFFFFFFFE and
    // only the top value is redrawn. For bound 2 nothing is rejected. bound must be at least 1.
    const uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % bound + 1) % bound;
    for (;;) {
        const uint32_t v = static_cast<uint32_t>(gen());
        if (v <= limit)
            return v % bound;
    }
}

} // namespace

std::vector<int> DrawSkatingOrder(int cntSkater, uint32_t uSeed)
{
    std::vector<int> order;
    if (cntSkater <= 0)
        return order;
    // Orders hold at most TMaxTene entries, so a larger count is cut down rather than refused.
    if (cntSkater > TMaxTene)
        cntSkater = TMaxTene;
    for (int c = 1; c <= cntSkater; ++c)
        order.push_back(c);
    std::mt19937 gen(uSeed);
    // Fisher-Yates from the back: position i takes one of the first i+1.
    for (int i = cntSkater - 1; i > 0; --i) {
        // For 3 competitors, i=2 draws j in 0..2 and then i=1 draws j in 0..1, which gives 3*2
        // equally likely orders.
        const int j = static_cast<int>(uniformBelow(gen, static_cast<uint32_t>(i + 1)));
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    debugPrint("rol::DrawSkatingOrder: %d competitors, seed %u\n", cntSkater, uSeed);
    return order;
}

uint32_t NewDrawSeed()
{
    std::random_device rd;
    return static_cast<uint32_t>(rd());
}

std::vector<int> ReverseOfResult(const Erg &erg, int cntSkater)
{
    std::vector<int> order;
    if (!erg.bSorted)
        return order;
    // AnzGewLf is clamped to 0..TMaxTene before it indexes Line.
    const int cntRated = erg.AnzGewLf < 0 ? 0 : (erg.AnzGewLf > TMaxTene ? TMaxTene : erg.AnzGewLf);
    bool bTaken[TMaxTene + 1] = {};
    // Walking the rated lines backwards puts the last placed first: lines with Skater 4, 2, 7 give
    // 7, 2, 4. Numbers outside 1..cntSkater are skipped, and so are repeats.
    for (int l = cntRated - 1; l >= 0; --l) {
        const int c = erg.Line[l].Skater;
        if (c >= 1 && c <= cntSkater && !bTaken[c]) {
            bTaken[c] = true;
            order.push_back(c);
        }
    }
    return order;
}

std::vector<sReverseChoice> ReverseResultChoices(_Competition *pComp, int iPart)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    const bool bDance = IsDanceKind(kda.Wettbewerb);
    struct Candidate {
        int iResult;
        int iBefore; // the part this result must come before
        const char *pszDance;
        const char *pszOther;
    };
    static const Candidate kCandidates[] = {
        {RES_COMP, PART_SHORT, "Compulsory Dances", "Compulsory Figures"},
        {RES_SHORT, PART_LONG, "O.D./O.S.P.", "Short Programme"},
        {RES_COMP_SHORT, PART_LONG, "Compulsory Dances and O.D./O.S.P.", "Comp. Figures and Short Programme"},
    };
    std::vector<sReverseChoice> choices;
    auto erg = std::make_unique<Erg>();
    for (const Candidate &c : kCandidates) {
        // A result qualifies only for parts from its iBefore on. The short part is therefore
        // offered the compulsory result alone, and the long part can be offered all three.
        if (iPart < c.iBefore || !pComp->hasResult(c.iResult))
            continue;
        // One buffer is reused for every candidate; clearing it keeps a failed or partial load
        // from showing the previous candidate's ranking.
        std::memset(erg.get(), 0, sizeof(Erg));
        if (pComp->loadResult(c.iResult, erg.get(), nullptr) != 0 || !erg->bSorted || erg->AnzGewLf <= 0)
            continue;
        choices.push_back({c.iResult, bDance ? c.pszDance : c.pszOther});
    }
    return choices;
}

std::vector<int> ReverseOfStoredResult(_Competition *pComp, int iResult)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    auto erg = std::make_unique<Erg>();
    std::memset(erg.get(), 0, sizeof(Erg));
    if (pComp->loadResult(iResult, erg.get(), nullptr) != 0)
        return {};
    return ReverseOfResult(*erg, kda.cntSkater);
}

} // namespace rol
