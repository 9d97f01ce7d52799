// Holds editable copies of a competition's settings in three independent models. The first holds
// the four texts with kind and calculation method, the second the active parts with their
// weighting fractions, item count and maximum points, and the third the figure or dance numbers
// with their variants. Each model is filled by load from the competition's KDA and written back to
// the same KDA by save. Setters change only the copy and mark it changed. load resets a model
// before copying, so edits made before it are lost, and nothing reaches the competition until
// save.
#define ROL_MODULE "model/editing/rolmodcomp"

#include "model/editing/rolmodcomp.h"

#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <cstring>

namespace {

// Zero-fills the whole caller buffer first, so bytes after the copied text are zero; size 0 writes
// nothing at all.
void copyOut(char *pszBuffer, std::size_t size, const char *pszText)
{
    if (size == 0)
        return;
    std::memset(pszBuffer, 0, size);
    rol::copyToBuffer(pszBuffer, size, pszText, cModCompetition::TEXT_SIZE);
}

bool validPart(int iPart)
{
    // Parts are indexed from 0 here, while KDA's bPartActive is indexed from 1.
    return iPart >= 0 && iPart < CNT_PARTS;
}

} // namespace

// ---- cModCompetition --------------------------------------------------------------

void cModCompetition::init()
{
    std::memset(m_szChampionship, 0, sizeof m_szChampionship);
    std::memset(m_szVenue, 0, sizeof m_szVenue);
    std::memset(m_szDate, 0, sizeof m_szDate);
    std::memset(m_szCompetition, 0, sizeof m_szCompetition);
    m_eKind = CK_Single;
    m_eCalcMethod = CM_CIPA;
    // KDA field lengths for the texts in the order championship, venue, date, competition; load
    // and save both use them.
    m_iMaxLength[0] = SZ_CHAMPIONSHIP;
    m_iMaxLength[1] = SZ_TEXT;
    m_iMaxLength[2] = SZ_TEXT;
    m_iMaxLength[3] = SZ_TEXT;
    m_bChanged = false;
}

void cModCompetition::load(_Competition *pComp)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    // init runs first, so values from a previous load don't survive.
    init();
    rol::copyToBuffer(m_szChampionship, TEXT_SIZE, kda.szChampionship, m_iMaxLength[0]);
    rol::copyToBuffer(m_szVenue, TEXT_SIZE, kda.szVenue, m_iMaxLength[1]);
    rol::copyToBuffer(m_szDate, TEXT_SIZE, kda.szDate, m_iMaxLength[2]);
    rol::copyToBuffer(m_szCompetition, TEXT_SIZE, kda.szCompetition, m_iMaxLength[3]);
    m_eKind = kda.Wettbewerb;
    m_eCalcMethod = kda.CalcMethod;
}

// Being const, it leaves m_bChanged as it was.
void cModCompetition::save(_Competition *pComp) const
{
    ROL_ASSERT(pComp != NULL);
    KDA &kda = pComp->data();
    // A text of exactly the field's length is stored without terminator.
    rol::copyField(kda.szChampionship, m_iMaxLength[0], m_szChampionship, TEXT_SIZE);
    rol::copyField(kda.szVenue, m_iMaxLength[1], m_szVenue, TEXT_SIZE);
    rol::copyField(kda.szDate, m_iMaxLength[2], m_szDate, TEXT_SIZE);
    rol::copyField(kda.szCompetition, m_iMaxLength[3], m_szCompetition, TEXT_SIZE);
    kda.Wettbewerb = m_eKind;
    kda.CalcMethod = m_eCalcMethod;
}

void cModCompetition::getChampionship(char *pszChamp, std::size_t size) const
{
    ROL_ASSERT(pszChamp != NULL);
    copyOut(pszChamp, size, m_szChampionship);
}

void cModCompetition::getVenue(char *pszVenue, std::size_t size) const
{
    ROL_ASSERT(pszVenue != NULL);
    copyOut(pszVenue, size, m_szVenue);
}

void cModCompetition::getDate(char *pszDate, std::size_t size) const
{
    ROL_ASSERT(pszDate != NULL);
    copyOut(pszDate, size, m_szDate);
}

void cModCompetition::getCompetition(char *pszComp, std::size_t size) const
{
    ROL_ASSERT(pszComp != NULL);
    copyOut(pszComp, size, m_szCompetition);
}

void cModCompetition::setText(char *pszField, const char *pszText, const char *pszTrace)
{
    if (pszText == nullptr)
        pszText = "";
    // The new text is compared as copied into a field-sized buffer, so setting the current value
    // again neither traces nor marks the model changed.
    char szNew[TEXT_SIZE];
    rol::copyToBuffer(szNew, sizeof szNew, pszText, std::strlen(pszText));
    if (std::strcmp(szNew, pszField) == 0)
        return;
    debugPrint(pszTrace, szNew);
    // Copies the whole TEXT_SIZE buffer, terminator and zero tail included.
    std::memcpy(pszField, szNew, TEXT_SIZE);
    m_bChanged = true;
}

void cModCompetition::setChampionship(const char *pszText)
{
    setText(m_szChampionship, pszText, "cModCompetition::setChampionship: %s\n");
}

void cModCompetition::setVenue(const char *pszText)
{
    setText(m_szVenue, pszText, "cModCompetition::setVenue: %s\n");
}

void cModCompetition::setDate(const char *pszText)
{
    setText(m_szDate, pszText, "cModCompetition::setDate: %s\n");
}

void cModCompetition::setCompetition(const char *pszText)
{
    setText(m_szCompetition, pszText, "cModCompetition::setCompetition: %s\n");
}

void cModCompetition::getKind(uint8_t *peCK) const
{
    ROL_ASSERT(peCK != NULL);
    *peCK = m_eKind;
}

void cModCompetition::setKind(uint8_t eCK)
{
    // Setting the same kind again leaves m_bChanged untouched.
    if (eCK == m_eKind)
        return;
    m_eKind = eCK;
    m_bChanged = true;
}

void cModCompetition::getCalcMethod(uint8_t *peCM) const
{
    ROL_ASSERT(peCM != NULL);
    *peCM = m_eCalcMethod;
}

void cModCompetition::setCalcMethod(uint8_t eCM)
{
    if (eCM == m_eCalcMethod)
        return;
    debugPrint("cModCompetition::setCalcMethod: %d\n", eCM);
    m_eCalcMethod = eCM;
    m_bChanged = true;
}

// ---- cModCompParts ------------------------------------------------------------------

cModCompParts::cModCompParts()
{
    for (int p = 0; p < CNT_PARTS; ++p) {
        m_bActive[p] = false;
        m_iMaxPoints[p] = 0;
        m_iNumerator[p] = 0;
        // Denominator 1 keeps an inactive part's fraction at 0/1, the same values that load and
        // save use for inactive parts.
        m_iDenominator[p] = 1;
    }
    m_iItems = 0;
    m_bChanged = false;
}

void cModCompParts::load(_Competition *pComp)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    const int16_t mult[CNT_PARTS] = {kda.MultComp, kda.MultShort, kda.MultLong};
    const int16_t div[CNT_PARTS] = {kda.DivComp, kda.DivShort, kda.DivLong};
    for (int p = 0; p < CNT_PARTS; ++p) {
        // Inactive parts read as 0/1 whatever the file holds for them.
        m_bActive[p] = kda.bPartActive[p + 1] != 0;
        m_iNumerator[p] = m_bActive[p] ? mult[p] : 0;
        m_iDenominator[p] = m_bActive[p] ? div[p] : 1;
    }
    m_iItems = m_bActive[0] ? kda.cntFigures : 0;
    // Display values only: ten points per figure, two marks of ten per programme.
    // A zero denominator (from a damaged file) shows no maximum instead of dividing by it.
    auto share = [](int value, int denominator) { return denominator != 0 ? value / denominator : 0; };
    // Example: 3 figures at 1/2 give 3*10*1/2 = 15, and a programme at 1/8 gives 20/8 = 2 after
    // integer division.
    m_iMaxPoints[0] = share(m_iItems * 10 * m_iNumerator[0], m_iDenominator[0]);
    m_iMaxPoints[1] = share(m_iNumerator[1] * 10 * 2, m_iDenominator[1]);
    m_iMaxPoints[2] = share(m_iNumerator[2] * 10 * 2, m_iDenominator[2]);
    m_bChanged = false;
}

void cModCompParts::save(_Competition *pComp)
{
    ROL_ASSERT(pComp != NULL);
    KDA &kda = pComp->data();
    for (int p = 0; p < CNT_PARTS; ++p)
        kda.bPartActive[p + 1] = m_bActive[p] ? 1 : 0;
    // Maximum points are not written; load recomputes them from the weighting, so a value from
    // setMaxPoints lasts only until the next load.
    int16_t *mult[CNT_PARTS] = {&kda.MultComp, &kda.MultShort, &kda.MultLong};
    int16_t *div[CNT_PARTS] = {&kda.DivComp, &kda.DivShort, &kda.DivLong};
    for (int p = 0; p < CNT_PARTS; ++p) {
        *mult[p] = static_cast<int16_t>(m_bActive[p] ? m_iNumerator[p] : 0);
        *div[p] = static_cast<int16_t>(m_bActive[p] ? m_iDenominator[p] : 1);
    }
    kda.cntFigures = static_cast<int16_t>(m_bActive[0] ? m_iItems : 0);
    // Set only for CK_Dance itself, not for every IsDanceKind kind, with compulsory and short both
    // active; cleared otherwise.
    kda.bCompShortCombined = (kda.Wettbewerb == CK_Dance && m_bActive[0] && m_bActive[1]) ? 1 : 0;
    m_bChanged = false;
}

int cModCompParts::getItems() const
{
    return m_bActive[0] ? m_iItems : 0;
}

void cModCompParts::setItems(int n)
{
    // Out-of-range counts are ignored without marking a change; a valid count also activates the
    // compulsory part.
    if (n < 1 || n > CNT_MARKS_COMP)
        return;
    m_iItems = n;
    m_bActive[0] = true;
    m_bChanged = true;
}

void cModCompParts::setActive(int iPart, bool bActive)
{
    ROL_ASSERT(iPart >= 0 && iPart < 3);
    m_bActive[iPart] = bActive;
    // Turning off the compulsory part drops its item count, so turning it on again needs setItems
    // before validate passes; the model is marked changed even when the value is the same.
    if (iPart == 0 && !bActive)
        m_iItems = 0;
    m_bChanged = true;
}

bool cModCompParts::getActive(int iPart) const
{
    return validPart(iPart) && m_bActive[iPart];
}

void cModCompParts::setWeighting(int iPart, int iNumerator, int iDenominator)
{
    ROL_ASSERT(iPart >= 0 && iPart < 3);
    m_iNumerator[iPart] = iNumerator;
    m_iDenominator[iPart] = iDenominator;
    m_bChanged = true;
}

void cModCompParts::getWeighting(int iPart, int *piNumerator, int *piDenominator) const
{
    ROL_ASSERT(iPart >= 0 && iPart < 3);
    // Inactive parts report 0/1 regardless of what setWeighting stored.
    const bool bActive = m_bActive[iPart];
    if (piNumerator)
        *piNumerator = bActive ? m_iNumerator[iPart] : 0;
    if (piDenominator)
        *piDenominator = bActive ? m_iDenominator[iPart] : 1;
}

void cModCompParts::setMaxPoints(int iPart, int iPoints)
{
    ROL_ASSERT(iPart >= 0 && iPart < 3);
    m_iMaxPoints[iPart] = iPoints;
    m_bChanged = true;
}

int cModCompParts::getMaxPoints(int iPart) const
{
    return (validPart(iPart) && m_bActive[iPart]) ? m_iMaxPoints[iPart] : 0;
}

int cModCompParts::countActive() const
{
    int cnt = 0;
    for (bool bActive : m_bActive)
        cnt += bActive ? 1 : 0;
    return cnt;
}

bool cModCompParts::validate() const
{
    const int cntActive = countActive();
    // An active compulsory part needs 1 to CNT_MARKS_COMP items; in every case at least one part
    // must be active.
    bool bValid = m_bActive[0] ? (m_iItems >= 1 && m_iItems <= CNT_MARKS_COMP && cntActive > 0) : cntActive > 0;
    for (int p = 0; p < CNT_PARTS; ++p) {
        if (m_bActive[p] && m_iNumerator[p] == 0)
            bValid = false;
        const int d = m_iDenominator[p];
        // Every denominator, of an active part or not, must be 1, 2, 4 or 8; e.g. 3 makes the
        // settings invalid.
        if (d != 1 && d != 2 && d != 4 && d != 8)
            bValid = false;
    }
    return bValid;
}

// ---- cModFigNames --------------------------------------------------------------------

void cModFigNames::init()
{
    for (int i = 0; i < CNT_SLOTS; ++i) {
        m_iNumber[i] = 0;
        // Blank variant, the same value getVariant returns for slots out of range.
        m_cVariant[i] = ' ';
    }
    m_iCount = 0;
    m_bChanged = false;
    m_eKind = CK_Single;
}

void cModFigNames::load(_Competition *pComp)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    init();
    m_iCount = kda.cntFigures;
    for (int i = 0; i < CNT_MARKS_COMP; ++i) {
        m_iNumber[i] = kda.FigureNo[i];
        m_cVariant[i] = kda.FigureVariant[i];
    }
    // For dance kinds slot 4 also takes KDA index 3, so slots 3 and 4 start with the same values.
    if (IsDanceKind(kda.Wettbewerb)) {
        m_iNumber[4] = kda.FigureNo[3];
        m_cVariant[4] = kda.FigureVariant[3];
    }
    m_eKind = kda.Wettbewerb;
    m_bChanged = false;
}

void cModFigNames::save(_Competition *pComp) const
{
    ROL_ASSERT(pComp != NULL);
    KDA &kda = pComp->data();
    for (int i = 0; i < CNT_MARKS_COMP; ++i) {
        kda.FigureNo[i] = static_cast<int16_t>(m_iNumber[i]);
        kda.FigureVariant[i] = m_cVariant[i];
    }
    // Written after the loop, so for dance kinds index 3 ends up with slot 4's values instead of
    // slot 3's; the figure count is not written here.
    if (IsDanceKind(kda.Wettbewerb)) {
        kda.FigureNo[3] = static_cast<int16_t>(m_iNumber[4]);
        kda.FigureVariant[3] = m_cVariant[4];
    }
}

void cModFigNames::setNumber(int iSlot, int iNumber)
{
    // Only slots below the loaded count are writable; before load the count is 0 and every set is
    // ignored.
    if (iSlot < 0 || iSlot >= m_iCount || iSlot >= CNT_SLOTS)
        return;
    m_iNumber[iSlot] = iNumber;
    m_bChanged = true;
}

void cModFigNames::setVariant(int iSlot, char cVariant)
{
    if (iSlot < 0 || iSlot >= m_iCount || iSlot >= CNT_SLOTS)
        return;
    m_cVariant[iSlot] = cVariant;
    m_bChanged = true;
}

int cModFigNames::getNumber(int iSlot) const
{
    return (iSlot >= 0 && iSlot < m_iCount && iSlot < CNT_SLOTS) ? m_iNumber[iSlot] : 0;
}

char cModFigNames::getVariant(int iSlot) const
{
    return (iSlot >= 0 && iSlot < m_iCount && iSlot < CNT_SLOTS) ? m_cVariant[iSlot] : ' ';
}

void cModFigNames::setFifthNumber(int iNumber)
{
    // Skips the count check that setNumber makes, and applies only when the kind from load is a
    // dance kind.
    if (!IsDanceKind(m_eKind))
        return;
    m_iNumber[4] = iNumber;
    m_bChanged = true;
}
