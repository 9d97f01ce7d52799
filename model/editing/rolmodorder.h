// Editing model of one part's skating order. The user picks a list of the
// competitors (registration order or the ranking of a result already
// calculated) and types each competitor's drawn start number into its row;
// the model refuses a number that another competitor holds. The order goes
// into KDA only when it is complete.
#pragma once

#include "model/records/roltypes.h"

#include <cstddef>
#include <cstdint>

class _Competition;

class cModOrder
{
public:
    struct tsEntry {
        char szName[84];
        char szNation[8];
    };
    // A collected numbers list: the rows the form offers, in order.
    struct tsCNL {
        int32_t cntTene;
        int32_t TeneNum[TMaxTene];
        int32_t iReserved;
        char szName[64];
    };

    cModOrder() { init(); }
    void init();
    // Loads the order of part iIdx (1..3) and builds the lists.
    void load(_Competition *pComp, int iIdx);
    void save(_Competition *pComp) const;
    void clear();

    int count() const { return m_cntSkater; }
    void getName(int iIdx, char *pszName, std::size_t size) const;
    void getNation(int iIdx, char *pszNation, std::size_t size) const;
    // 1-based position of the competitor, 0 when it has none.
    int startNumberOf(int iIdx) const;

    bool CNLCanEnter(int iComp, int iNumber, int *piOccupant) const;
    void CNLEnter(int iComp, int iNumber);
    bool enter(int iComp, int iNumber, int *piOccupant);

    int listCount() const { return m_cntLists; }
    void getListName(int iIndex, char *pszOption, std::size_t size) const;
    void selectList(int iIndex);
    int selectedList() const { return m_iOptionIndex; }
    int competitorInRow(int iRow) const;
    int competitorInRow(int iOpt, int iRow) const;

    bool isComplete() const;
    // Replaces the whole order: pOrder[p] skates (p+1)-th; competitors not
    // listed, or listed twice, or out of range, get no start number.
    void setOrder(const int *pOrder, int cntOrder);

    // Competitor at 0-based position p, 0 when free.
    int skord(int p) const { return (p >= 0 && p < TMaxTene) ? m_skord[p] : 0; }

private:
    void addList(const char *pszName, const int *pRows, int cntRows);
    void traceLists() const;
    const char *displayName(int iComp) const;

    int m_cntSkater;
    uint8_t m_eKind;
    tsEntry m_Entry[TMaxTene];
    int32_t m_skord[TMaxTene];
    tsCNL m_CNL[CN_MAX];
    int m_iOrderIndex;
    int m_iOptionIndex;
    int m_cntLists;
};
