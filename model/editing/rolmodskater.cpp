// Keeps an editable copy of each competitor's names and nations, per name slot, and association
// code. load resets the model and reads the count, kind and entries from the competition, copying
// only the slots the kind uses; save writes the count and those same slots back with the model's
// maximum lengths. Between the two, getters and setters address entries by 0-based index up to the
// capacity, not only up to the count, so entries can be filled before setCount takes them in.
#define ROL_MODULE "model/editing/rolmodskater"

#include "model/editing/rolmodskater.h"

#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <cstring>

cModSkater::cModSkater()
{
    init();
    // Each maximum length must leave room for the terminating zero in its buffer.
    ROL_ASSERT(m_iMaxLengthName < (int)sizeof(tsSlot::tszName));
    ROL_ASSERT(m_iMaxLengthNation < (int)sizeof(tsSlot::tszNation));
    ROL_ASSERT(m_iMaxLengthAssoc < (int)sizeof(tsEntry::tszAssoc));
}

void cModSkater::init()
{
    m_iCount = 0;
    // load drops a count above the capacity to 0, setCount ignores one, and validEntry checks
    // against it.
    m_iCapacity = TMaxTene;
    m_eKind = CK_Single;
    std::memset(m_Entry, 0, sizeof m_Entry);
    m_iMaxLengthName = SZ_PERSON_NAME;
    m_iMaxLengthNation = SZ_NATION;
    m_iMaxLengthAssoc = SZ_NATION;
    m_bChanged = false;
    m_bUseAssoc = true;
    m_bNewEntry = true;
}

int cModSkater::usedSlots(int iKind)
{
    // Slot 0 is used even by a kind the program does not know.
    const int cntSlots = NameSlotsOfKind(iKind);
    return cntSlots > 0 ? cntSlots : 1;
}

void cModSkater::load(_Competition *pComp)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    const Teilnehmer *pTene = pComp->competitors();
    init();
    m_eKind = kda.Wettbewerb;
    m_iCount = kda.cntSkater;
    // A bad count from the file means no competitors rather than being clamped.
    if (m_iCount < 0 || m_iCount > m_iCapacity)
        m_iCount = 0;
    // Association codes are used only for calculation methods that are not international.
    m_bUseAssoc = !IsInternationalMethod(kda.CalcMethod);
    const int cntSlots = usedSlots(m_eKind);
    for (int i = 0; i < m_iCount; ++i) {
        // Slots past the ones the kind uses stay zero from init.
        for (int s = 0; s < cntSlots; ++s) {
            rol::copyToBuffer(m_Entry[i].Slot[s].tszName, sizeof(tsSlot::tszName), pTene[i].szName[s],
                              m_iMaxLengthName);
            rol::copyToBuffer(m_Entry[i].Slot[s].tszNation, sizeof(tsSlot::tszNation), pTene[i].szNation[s],
                              m_iMaxLengthNation);
        }
        rol::copyToBuffer(m_Entry[i].tszAssoc, sizeof(tsEntry::tszAssoc), pTene[i].szAssoc, m_iMaxLengthAssoc);
    }
}

void cModSkater::save(_Competition *pComp) const
{
    ROL_ASSERT(pComp != NULL);
    KDA &kda = pComp->data();
    Teilnehmer *pTene = pComp->competitors();
    kda.cntSkater = static_cast<int16_t>(m_iCount);
    // Slots the kind does not use keep what the file held; m_bChanged is not reset here.
    const int cntSlots = usedSlots(m_eKind);
    for (int i = 0; i < m_iCount; ++i) {
        for (int s = 0; s < cntSlots; ++s) {
            rol::copyField(pTene[i].szName[s], m_iMaxLengthName, m_Entry[i].Slot[s].tszName, sizeof(tsSlot::tszName));
            rol::copyField(pTene[i].szNation[s], m_iMaxLengthNation, m_Entry[i].Slot[s].tszNation,
                           sizeof(tsSlot::tszNation));
        }
        rol::copyField(pTene[i].szAssoc, m_iMaxLengthAssoc, m_Entry[i].tszAssoc, sizeof(tsEntry::tszAssoc));
    }
}

void cModSkater::setCount(int n)
{
    // Ignored out of range; shrinking keeps the dropped entries' texts in the model.
    if (n < 0 || n > m_iCapacity)
        return;
    m_iCount = n;
}

void cModSkater::getKind(uint8_t *peCK) const
{
    ROL_ASSERT(peCK != NULL);
    *peCK = m_eKind;
}

void cModSkater::getNameNation(int iEntry, int iSlot, char *pszName, std::size_t sizeName, char *pszNation,
                               std::size_t sizeNation) const
{
    if (pszName && sizeName > 0)
        std::memset(pszName, 0, sizeName);
    if (pszNation && sizeNation > 0)
        std::memset(pszNation, 0, sizeNation);
    // Out of range, the caller gets the cleared, empty buffers.
    if (!validEntry(iEntry) || iSlot < 0 || iSlot >= CNT_NAME_SLOTS)
        return;
    const tsSlot &slot = m_Entry[iEntry].Slot[iSlot];
    if (pszName)
        rol::copyToBuffer(pszName, sizeName, slot.tszName, sizeof slot.tszName);
    if (pszNation)
        rol::copyToBuffer(pszNation, sizeNation, slot.tszNation, sizeof slot.tszNation);
}

void cModSkater::setNameNation(int iEntry, int iSlot, const char *pszName, const char *pszNation)
{
    if (!validEntry(iEntry) || iSlot < 0 || iSlot >= CNT_NAME_SLOTS)
        return;
    tsSlot &slot = m_Entry[iEntry].Slot[iSlot];
    if (pszName)
        rol::copyToBuffer(slot.tszName, sizeof slot.tszName, pszName, std::strlen(pszName));
    if (pszNation)
        rol::copyToBuffer(slot.tszNation, sizeof slot.tszNation, pszNation, std::strlen(pszNation));
}

void cModSkater::getAssoc(int iEntry, char *pszAssoc, std::size_t size) const
{
    ROL_ASSERT(pszAssoc != NULL);
    if (size > 0)
        std::memset(pszAssoc, 0, size);
    if (!validEntry(iEntry))
        return;
    rol::copyToBuffer(pszAssoc, size, m_Entry[iEntry].tszAssoc, sizeof(tsEntry::tszAssoc));
}

void cModSkater::setAssoc(int iEntry, const char *pszAssoc)
{
    ROL_ASSERT(pszAssoc != NULL);
    if (!validEntry(iEntry))
        return;
    rol::copyToBuffer(m_Entry[iEntry].tszAssoc, sizeof(tsEntry::tszAssoc), pszAssoc, std::strlen(pszAssoc));
}
