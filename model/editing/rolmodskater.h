// Editing copy of the competitor names of one competition: names, nations and
// association codes only; marks and results are not touched.
#pragma once

#include "model/records/roltypes.h"

#include <cstddef>
#include <cstdint>

class _Competition;

class cModSkater
{
public:
    struct tsSlot {
        char tszName[84];
        char tszNation[8];
    };
    struct tsEntry {
        tsSlot Slot[CNT_NAME_SLOTS];
        char tszAssoc[8];
    };

    cModSkater();
    void init();
    void load(_Competition *pComp);
    void save(_Competition *pComp) const;

    int getCount() const { return m_iCount; }
    void setCount(int n);
    void getKind(uint8_t *peCK) const;

    // Clears the given buffers (either may be null), then copies slot iSlot
    // (0..4) of entry iEntry (0-based) when both are in range.
    void getNameNation(int iEntry, int iSlot, char *pszName, std::size_t sizeName, char *pszNation,
                       std::size_t sizeNation) const;
    // Replaces the given texts (null: left as it is); ignored out of range.
    void setNameNation(int iEntry, int iSlot, const char *pszName, const char *pszNation);
    void getAssoc(int iEntry, char *pszAssoc, std::size_t size) const;
    void setAssoc(int iEntry, const char *pszAssoc);

    int getMaxLengthName() const { return m_iMaxLengthName; }
    int getMaxLengthNation() const { return m_iMaxLengthNation; }
    int getMaxLengthAssoc() const { return m_iMaxLengthAssoc; }
    // The data file keeps only the first 32 characters of a name; the
    // entry fields stop there so that nothing is cut when the file is saved.
    static constexpr int FILE_NAME_LENGTH = 32;
    int getEditLengthName() const { return m_iMaxLengthName < FILE_NAME_LENGTH ? m_iMaxLengthName : FILE_NAME_LENGTH; }

    bool getChanged() const { return m_bChanged; }
    void setChanged(bool bChanged) { m_bChanged = bChanged; }
    bool getUseAssoc() const { return m_bUseAssoc; }
    bool getNewEntry() const { return m_bNewEntry; }
    void setNewEntry(bool bNewEntry) { m_bNewEntry = bNewEntry; }

    // Name slots a kind uses: slot 0 always, slot 1 for the couple and team
    // kinds, slots 2..4 for quartets.
    static int usedSlots(int iKind);

private:
    bool validEntry(int iEntry) const { return iEntry >= 0 && iEntry < m_iCapacity; }

    int m_iCount;
    int m_iCapacity;
    uint8_t m_eKind;
    tsEntry m_Entry[TMaxTene];
    int m_iMaxLengthName;
    int m_iMaxLengthNation;
    int m_iMaxLengthAssoc;
    bool m_bChanged;
    bool m_bUseAssoc;
    bool m_bNewEntry;
};
