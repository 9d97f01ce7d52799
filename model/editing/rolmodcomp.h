// Editing models of the competition settings. The settings forms never edit
// KDA directly: they load a model, edit and validate it, and save it back.
#pragma once

#include "model/records/roltypes.h"

#include <cstddef>
#include <cstdint>

class _Competition;

// Names, kind and rule set of a competition.
class cModCompetition
{
public:
    static constexpr std::size_t TEXT_SIZE = 256;

    cModCompetition() { init(); }
    void init();
    void load(_Competition *pComp);
    void save(_Competition *pComp) const;

    void getChampionship(char *pszChamp, std::size_t size) const;
    void getVenue(char *pszVenue, std::size_t size) const;
    void getDate(char *pszDate, std::size_t size) const;
    void getCompetition(char *pszComp, std::size_t size) const;
    void setChampionship(const char *pszText);
    void setVenue(const char *pszText);
    void setDate(const char *pszText);
    void setCompetition(const char *pszText);

    void getKind(uint8_t *peCK) const;
    void setKind(uint8_t eCK);
    void getCalcMethod(uint8_t *peCM) const;
    void setCalcMethod(uint8_t eCM);

    int getMaxLengthChampionship() const { return m_iMaxLength[0]; }
    int getMaxLengthVenue() const { return m_iMaxLength[1]; }
    int getMaxLengthDate() const { return m_iMaxLength[2]; }
    int getMaxLengthCompetition() const { return m_iMaxLength[3]; }

    bool getChanged() const { return m_bChanged; }
    void setChanged(bool bChanged) { m_bChanged = bChanged; }

private:
    void setText(char *pszField, const char *pszText, const char *pszTrace);

    char m_szChampionship[TEXT_SIZE];
    char m_szVenue[TEXT_SIZE];
    char m_szDate[TEXT_SIZE];
    char m_szCompetition[TEXT_SIZE];
    uint8_t m_eKind;
    uint8_t m_eCalcMethod;
    int m_iMaxLength[4];
    bool m_bChanged;
};

// Which parts a competition has, the number of compulsory items and the
// weighting of each part. Parts are indexed 0..2 for parts 1..3.
class cModCompParts
{
public:
    cModCompParts();
    void load(_Competition *pComp);
    void save(_Competition *pComp);

    int getItems() const;
    void setItems(int n);
    void setActive(int iPart, bool bActive);
    bool getActive(int iPart) const;
    void setWeighting(int iPart, int iNumerator, int iDenominator);
    void getWeighting(int iPart, int *piNumerator, int *piDenominator) const;
    void setMaxPoints(int iPart, int iPoints);
    int getMaxPoints(int iPart) const;
    int countActive() const;
    bool validate() const;

    bool getChanged() const { return m_bChanged; }
    void setChanged(bool bChanged) { m_bChanged = bChanged; }

private:
    bool m_bActive[CNT_PARTS];
    int m_iMaxPoints[CNT_PARTS];
    int m_iNumerator[CNT_PARTS];
    int m_iDenominator[CNT_PARTS];
    int m_iItems;
    bool m_bChanged;
};

// The compulsory figures or dances of a competition. Slots 0..3 are the
// compulsory items; for the dance kinds slot 4 carries the O.D./O.S.P. dance,
// which the data file keeps in the fourth figure number.
class cModFigNames
{
public:
    static constexpr int CNT_SLOTS = 5;

    cModFigNames() { init(); }
    void init();
    void load(_Competition *pComp);
    void save(_Competition *pComp) const;

    int getCount() const { return m_iCount; }
    uint8_t getKind() const { return m_eKind; }
    void setNumber(int iSlot, int iNumber);
    void setVariant(int iSlot, char cVariant);
    int getNumber(int iSlot) const;
    char getVariant(int iSlot) const;
    int getFifthNumber() const { return m_iNumber[4]; }
    // The O.D./O.S.P. dance of the dance kinds; ignored for the other kinds.
    void setFifthNumber(int iNumber);

    bool getChanged() const { return m_bChanged; }
    void setChanged(bool bChanged) { m_bChanged = bChanged; }

private:
    uint8_t m_eKind;
    int m_iNumber[CNT_SLOTS];
    char m_cVariant[CNT_SLOTS];
    int m_iCount;
    bool m_bChanged;
};
