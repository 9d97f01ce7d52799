// Keeps one part's skating order in m_skord, where 0-based position p holds the 1-based number of
// the competitor who skates (p+1)-th, or 0 when free. load copies names and the stored order from
// KDA, then builds the lists the form can show: registration order first, then the ranking of each
// other active result that is already sorted. The form picks a list with selectList, reads rows
// with competitorInRow and places competitors with enter, which checks through CNLCanEnter before
// CNLEnter moves the competitor. save writes m_skord back into the part's row of KDA.SkatingOrder.
#define ROL_MODULE "model/editing/rolmodorder"

#include "model/editing/rolmodorder.h"

#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct ResultList {
    int iResult;
    const char *pszDance;
    const char *pszOther;
};

// load scans these in this order, so the lists appear in this order after the registration list;
// any result not named here is never offered.
constexpr ResultList kResultLists[] = {
    {RES_COMP, "Compulsory Dances", "Compulsory Figures"},
    {RES_SHORT, "O.D./O.S.P.", "Short Programme"},
    {RES_LONG, "Free Dance", "Long Programme"},
    {RES_COMP_SHORT, "Compulsory Dances and O.D./O.S.P.", "Comp. Figures and Short Programme"},
};

} // namespace

// load calls this first, so no list or start number from a previously loaded part survives.
void cModOrder::init()
{
    m_cntSkater = 0;
    m_eKind = CK_Single;
    std::memset(m_Entry, 0, sizeof m_Entry);
    std::memset(m_skord, 0, sizeof m_skord);
    std::memset(m_CNL, 0, sizeof m_CNL);
    m_iOrderIndex = 0;
    m_iOptionIndex = 0;
    m_cntLists = 0;
}

// Used by the traces; any number outside 1..m_cntSkater, including 0 for a free position, gives an
// empty string.
const char *cModOrder::displayName(int iComp) const
{
    return (iComp >= 1 && iComp <= m_cntSkater) ? m_Entry[iComp - 1].szName : "";
}

// The slot is zeroed first, so rows past cntRows read as 0; the caller checks m_cntLists against
// CN_MAX.
void cModOrder::addList(const char *pszName, const int *pRows, int cntRows)
{
    tsCNL &list = m_CNL[m_cntLists];
    std::memset(&list, 0, sizeof list);
    list.cntTene = cntRows;
    for (int r = 0; r < cntRows; ++r)
        list.TeneNum[r] = pRows[r];
    rol::copyToBuffer(list.szName, sizeof list.szName, pszName, std::strlen(pszName));
    ++m_cntLists;
}

void cModOrder::load(_Competition *pComp, int iIdx)
{
    ROL_ASSERT(pComp != NULL);
    ROL_ASSERT(iIdx > 0 && iIdx <= 3);
    const KDA &kda = pComp->data();
    const Teilnehmer *pTene = pComp->competitors();

    init();
    // A count outside 0..TMaxTene is taken as no competitors, so the loops below never run past
    // the arrays.
    m_cntSkater = (kda.cntSkater >= 0 && kda.cntSkater <= TMaxTene) ? kda.cntSkater : 0;
    m_eKind = kda.Wettbewerb;
    const bool bSingleName = m_eKind == CK_Single || m_eKind == CK_SoloDance;
    for (int i = 0; i < m_cntSkater; ++i) {
        const std::string first = rol::fieldStr(pTene[i].szName[0]);
        std::string name = bSingleName ? first : first + " / " + rol::fieldStr(pTene[i].szName[1]);
        rol::copyToBuffer(m_Entry[i].szName, sizeof m_Entry[i].szName, name.c_str(), name.size());
        rol::copyToBuffer(m_Entry[i].szNation, sizeof m_Entry[i].szNation, pTene[i].szNation[0], SZ_NATION);
        // Row iIdx-1 of SkatingOrder holds the competitor at each position, 0 for a free one.
        m_skord[i] = kda.SkatingOrder[iIdx - 1][i];
    }
    m_iOrderIndex = iIdx;

    int rows[TMaxTene];
    for (int k = 0; k < m_cntSkater; ++k)
        rows[k] = k + 1;
    addList("Registration Order", rows, m_cntSkater);

    const bool bDance = IsDanceKind(m_eKind);
    auto erg = std::make_unique<Erg>();
    // A result becomes a list when it is not the one numbered iIdx, its part is active (the
    // compulsory-plus-short result only for CK_Dance with bPartActive[1] and bPartActive[2]), the
    // table has room and the loaded result is marked sorted.
    for (const ResultList &candidate : kResultLists) {
        const int r = candidate.iResult;
        if (r == iIdx)
            continue;
        const bool bQualifies = r == RES_COMP_SHORT ? (m_eKind == CK_Dance && kda.bPartActive[1] && kda.bPartActive[2])
                                                    : kda.bPartActive[r] != 0;
        if (!bQualifies || m_cntLists >= CN_MAX)
            continue;
        pComp->loadResult(r, erg.get(), nullptr);
        if (!erg->bSorted)
            continue;
        // The ranking first, then everybody else in registration order.
        bool bListed[TMaxTene + 1] = {};
        int cntRows = 0;
        // Only rated lines are read, at most TMaxTene; numbers out of range or already listed are
        // dropped, so each competitor appears once. Example with 4 competitors and ranking 3, 1:
        // rows become 3, 1, 2, 4.
        const int cntRated = erg->AnzGewLf < TMaxTene ? erg->AnzGewLf : TMaxTene;
        for (int l = 0; l < cntRated; ++l) {
            const int c = erg->Line[l].Skater;
            if (c >= 1 && c <= m_cntSkater && !bListed[c]) {
                bListed[c] = true;
                rows[cntRows++] = c;
            }
        }
        for (int c = 1; c <= m_cntSkater; ++c) {
            if (!bListed[c])
                rows[cntRows++] = c;
        }
        addList(bDance ? candidate.pszDance : candidate.pszOther, rows, cntRows);
    }
    traceLists();
}

void cModOrder::traceLists() const
{
    for (int i = 0; i < m_cntLists; ++i) {
        const tsCNL &list = m_CNL[i];
        debugPrint("[%d Skaters] %s\n", list.cntTene, list.szName);
        for (int j = 0; j < list.cntTene; ++j) {
            const int c = list.TeneNum[j];
            debugPrint("%2d [CNL[i=%2d].TeneNum[j=%2d]=%2d]  ", j + 1, i, j, c);
            if (c >= 1 && c <= m_cntSkater)
                debugPrint("%-45s", displayName(c));
            debugPrint("\n");
        }
    }
}

// Only the first m_cntSkater positions are written; completeness is not checked here.
void cModOrder::save(_Competition *pComp) const
{
    ROL_ASSERT(pComp != NULL);
    // The conditions below name the model's fields as the messages show them.
    const int iOrderIndex = m_iOrderIndex;
    ROL_ASSERT(iOrderIndex > 0 && iOrderIndex <= 3);
    KDA &kda = pComp->data();
    debugPrint("cModOrder::save: iOrderIndex (Part) %d\n", iOrderIndex);
    for (int i = 0; i < m_cntSkater; ++i) {
        debugPrint("cModOrder::save: %d  skord: %d Skater %d\n", i, i + 1, m_skord[i]);
        kda.SkatingOrder[iOrderIndex - 1][i] = static_cast<int16_t>(m_skord[i]);
    }
}

void cModOrder::clear()
{
    std::memset(m_skord, 0, sizeof m_skord);
}

void cModOrder::getName(int iIdx, char *pszName, std::size_t size) const
{
    const int cntSkater = m_cntSkater;
    ROL_ASSERT(iIdx > 0 && iIdx <= cntSkater);
    ROL_ASSERT(pszName != NULL);
    rol::copyToBuffer(pszName, size, m_Entry[iIdx - 1].szName, sizeof m_Entry[iIdx - 1].szName);
}

void cModOrder::getNation(int iIdx, char *pszNation, std::size_t size) const
{
    const int cntSkater = m_cntSkater;
    ROL_ASSERT(iIdx > 0 && iIdx <= cntSkater);
    ROL_ASSERT(pszNation != NULL);
    rol::copyToBuffer(pszNation, size, m_Entry[iIdx - 1].szNation, sizeof m_Entry[iIdx - 1].szNation);
}

// Linear search; e.g. with m_skord {4, 2, 0}, competitor 2 gives 2 and competitor 3 gives 0.
int cModOrder::startNumberOf(int iIdx) const
{
    const int cntSkater = m_cntSkater;
    ROL_ASSERT(iIdx > 0 && iIdx <= cntSkater);
    for (int p = 0; p < cntSkater; ++p) {
        if (m_skord[p] == iIdx)
            return p + 1;
    }
    return 0;
}

// Numbers below 0 are refused; 0 and numbers above the count pass, since CNLEnter then only
// withdraws the competitor's number. A number in range is refused only when another competitor
// holds it. Example: m_skord[2] = 5; competitor 4 as number 3 gives false with occupant 5,
// competitor 5 as 3 gives true.
bool cModOrder::CNLCanEnter(int iComp, int iNumber, int *piOccupant) const
{
    debugPrint("cModOrder::CNLCanEnter: iComp %s=%d  iNumber=%d\n", displayName(iComp), iComp, iNumber);
    bool bCan = true;
    if (iNumber < 0) {
        bCan = false;
    } else if (iNumber >= 1 && iNumber <= m_cntSkater) {
        const int occupant = m_skord[iNumber - 1];
        if (occupant != 0 && occupant != iComp) {
            bCan = false;
            if (piOccupant)
                *piOccupant = occupant;
        }
    }
    debugPrint("cModOrder::CNLCanEnter:: %s\n", bCan ? "true" : "false");
    return bCan;
}

// Does not look at the occupant: call CNLCanEnter first, as enter does, or the holder of the
// position loses its number.
void cModOrder::CNLEnter(int iComp, int iNumber)
{
    const int iOptionIndex = m_iOptionIndex;
    ROL_ASSERT(iOptionIndex >= 0 && iOptionIndex < CN_MAX);
    ROL_ASSERT(iComp > 0 && iComp <= m_cntSkater);
    const char *pszName = displayName(iComp);
    debugPrint("cModOrder:CNLEnter: Set number %d for skater %i %s\n", iNumber, iComp, pszName);
    // Clearing the old position first keeps each competitor in at most one position.
    const int iOld = startNumberOf(iComp);
    if (iOld > 0) {
        debugPrint("cModOrder:CNLEnter: Skater %d %s has old start number %d! Resetting it!\n", iComp, pszName, iOld);
        m_skord[iOld - 1] = 0;
    } else {
        debugPrint("cModOrder:CNLEnter: Skater %d %s has no old start number\n", iComp, pszName);
    }
    if (iNumber >= 1 && iNumber <= m_cntSkater) {
        debugPrint("cModOrder:CNLEnter: Set number %d for skater %i %s\n", iNumber, iComp, pszName);
        debugPrint("cModOrder::CNLEnter: CNL[iOptionIndex].TeneNum[iComp - 1]=%d\n",
                   m_CNL[iOptionIndex].TeneNum[iComp - 1]);
        debugPrint("cModOrder::CNLEnter: iOptionIndex=%d\n", iOptionIndex);
        debugPrint("cModOrder::CNLEnter: iComp=%d\n", iComp);
        m_skord[iNumber - 1] = iComp;
    }
    debugPrint("cModOrder::CNLEnter: List of skaters in Skater[i].szEntit\n");
    for (int i = 0; i < m_cntSkater; ++i)
        debugPrint("cModOrder::CNLEnter: %-20s\n", m_Entry[i].szName);
    debugPrint("cModOrder::CNLEnter: skord array\n");
    for (int i = 0; i < m_cntSkater; ++i) {
        if (m_skord[i] != 0)
            debugPrint("cModOrder::CNLEnter: %2d %2d  %-20s\n", i + 1, m_skord[i], displayName(m_skord[i]));
        else
            debugPrint("cModOrder::CNLEnter: %2d %2d\n", i + 1, m_skord[i]);
    }
}

bool cModOrder::enter(int iComp, int iNumber, int *piOccupant)
{
    if (!CNLCanEnter(iComp, iNumber, piOccupant))
        return false;
    CNLEnter(iComp, iNumber);
    return true;
}

// The buffer is cleared first, so an index outside the built lists yields an empty name.
void cModOrder::getListName(int iIndex, char *pszOption, std::size_t size) const
{
    ROL_ASSERT(pszOption != NULL);
    if (size > 0)
        std::memset(pszOption, 0, size);
    if (iIndex >= 0 && iIndex < m_cntLists)
        rol::copyToBuffer(pszOption, size, m_CNL[iIndex].szName, sizeof m_CNL[iIndex].szName);
}

void cModOrder::selectList(int iIndex)
{
    if (iIndex >= 0 && iIndex < m_cntLists)
        m_iOptionIndex = iIndex;
}

int cModOrder::competitorInRow(int iRow) const
{
    return competitorInRow(m_iOptionIndex, iRow);
}

// iRow is 1-based; every list load builds has m_cntSkater rows, so each row in range names a
// competitor.
int cModOrder::competitorInRow(int iOpt, int iRow) const
{
    const int cntSkater = m_cntSkater;
    ROL_ASSERT(iOpt >= 0 && iOpt < CN_MAX);
    ROL_ASSERT(iRow >= 1 && iRow <= cntSkater);
    return m_CNL[iOpt].TeneNum[iRow - 1];
}

// Complete means at least one position is filled and the filled positions run unbroken from
// position 1; competitors without a number do not count against it. With 4 positions, {2, 1, 0, 0}
// is complete, {2, 0, 1, 0} and all zeros are not.
bool cModOrder::isComplete() const
{
    int cntFilled = 0;
    for (int i = 0; i < m_cntSkater; ++i)
        cntFilled += m_skord[i] != 0 ? 1 : 0;
    bool bComplete = cntFilled > 0;
    for (int i = 0; i < m_cntSkater && bComplete; ++i)
        bComplete = (m_skord[i] != 0) == (i < cntFilled);
    debugPrint("tNumCollectIsComplete %s\n", bComplete ? "true" : "false");
    return bComplete;
}

// Example with 3 competitors: {2, 2, 9, 1} gives positions 2, 1 and a free third.
void cModOrder::setOrder(const int *pOrder, int cntOrder)
{
    clear();
    bool bPlaced[TMaxTene + 1] = {};
    int p = 0;
    for (int k = 0; k < cntOrder && p < m_cntSkater; ++k) {
        const int c = pOrder[k];
        if (c < 1 || c > m_cntSkater || bPlaced[c])
            continue;
        bPlaced[c] = true;
        m_skord[p++] = c;
    }
    debugPrint("cModOrder::setOrder: %d of %d competitors placed\n", p, m_cntSkater);
}
