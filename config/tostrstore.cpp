/*
 * Keeps strings in one growable byte vector. toBuffer owns the bytes and their growth. toStrPool
 * appends each text as a length byte followed by its characters and returns the index of the first
 * character. toStrStore maps slots numbered from 1 to those indices, and toRolStrStore also tracks
 * the highest slot written. Handle 0 never points at a string, so slots and callers use it to mean
 * empty. Bytes are only reclaimed by Clear, which resets the pool and all slot handles together.
 */
#include "config/tostrstore.h"

#include "config/configdiag.h"
#include "platform/rolplatform.h"

#include <algorithm>
#include <cstring>
#include <new>

#define ROL_MODULE "config/tostrstore"

using rol::config::fatalBox;
using rol::config::fatalText;

namespace {
// The largest value one length byte can hold; PutString cuts longer texts to this length.
constexpr int MaxStringLength = 255;
} // namespace

// ---- toBuffer ------------------------------------------------------------------

toBuffer::toBuffer(int iCapacity)
{
    Init(iCapacity);
}

void toBuffer::Init(int iCapacity)
{
    if (iCapacity == 0)
        fatalText(1, "Size for this buffer is zero in BUFFER.toMsgBuf.Init!\n");
    // Checked after the zero test so each case gets its own message: 512 passes, while 300 or -256
    // are fatal.
    if (iCapacity < 0 || iCapacity % 256 != 0)
        fatalText(1, "Size for this buffer is not a multiple of 256 in MSGBUF.toMsgBuf.Init!\n");
    try {
        m_Data.assign(static_cast<std::size_t>(iCapacity), 0);
    } catch (const std::bad_alloc &) {
        fatalText(1, "Not enough memory in BUFFER.toMsgBuf.Init\nRequested number of bytes %i\n", iCapacity);
    }
    m_iUsed = 0;
}

void toBuffer::Clear()
{
    std::fill(m_Data.begin(), m_Data.end(), 0);
    m_iUsed = 0;
}

void toBuffer::TryToExtendTheBufferOrAbort()
{
    const int iOld = Capacity();
    if (iOld >= MaxCapacity)
        fatalText(1, "String Buffer overflow in MSGBUF.toMsgBuf.TryToExtendTheBufferOrAbort\n");

    int iNew;
    if (m_iIncrement > 0)
        iNew = (iOld > MaxCapacity - m_iIncrement) ? MaxCapacity : iOld + m_iIncrement;
    else
        iNew = (iOld >= MaxCapacity / 2) ? MaxCapacity : 2 * iOld;

    debugPrint("-----------------------------------------------------------\n");
    debugPrint("---           UNIT BUFFER   OBJECT  toBuffer            ---\n");
    debugPrint("---   Extending memory from %5i to %5i              ---\n", iOld, iNew);
    debugPrint("-----------------------------------------------------------\n");

    try {
        // resize keeps the old bytes and zero-fills the new part.
        m_Data.resize(static_cast<std::size_t>(iNew), 0);
    } catch (const std::bad_alloc &) {
        fatalText(1, "String Buffer overflow in BUFFER.toMsgBuf.TryToExtendTheBufferOrAbort\n");
    }
}

// ---- toStrPool -----------------------------------------------------------------

int toStrPool::PutString(const char *pszText)
{
    ROL_ASSERT(pszText != NULL);
    ROL_ASSERT(Capacity() > 0);
    // The length lives in one byte: a longer text is cut rather than wrapped.
    const int n = static_cast<int>(std::min<std::size_t>(std::strlen(pszText), MaxStringLength));
    const int u = m_iUsed;
    if (n + u + 1 > MaxCapacity - 1)
        fatalBox("Fatal error in buffer : PutString\rBuffer overflow (implementation limit reached).");
    // The check above keeps the needed size at or below 59999, so each extension brings the
    // capacity closer and the loop ends. It stops only when at least one byte beyond the new
    // string stays unused.
    while (n + u + 1 >= Capacity())
        TryToExtendTheBufferOrAbort();

    // Layout on an empty pool: "abc" puts 3 at byte 0 and the characters at bytes 1 to 3, sets the
    // used count to 4 and returns handle 1. "de" then puts 2 at byte 4 and returns handle 5. No
    // NUL is stored.
    m_Data[static_cast<std::size_t>(u)] = static_cast<unsigned char>(n);
    std::memcpy(&m_Data[static_cast<std::size_t>(u) + 1], pszText, static_cast<std::size_t>(n));
    m_iUsed = u + n + 1;
    return u + 1;
}

bool toStrPool::ValidHandle(int iHandle) const
{
    if (iHandle < 1 || iHandle > m_iUsed)
        return false;
    // The length byte sits just before the handle, and the string must end within the used bytes:
    // handle 5 with length 2 needs a used count of at least 7. This bounds the read only; it does
    // not prove that iHandle is the start of a string.
    return iHandle + m_Data[static_cast<std::size_t>(iHandle) - 1] <= m_iUsed;
}

void toStrPool::ReadString(int iHandle, char *pOut, std::size_t capacity) const
{
    ROL_ASSERT(pOut != NULL || capacity == 0);
    // Nothing is written when there is no room even for the terminating NUL.
    if (capacity == 0)
        return;
    std::size_t n = 0;
    if (ValidHandle(iHandle)) {
        // The copy is cut to leave room for the NUL: a stored "hello" read with capacity 4 gives
        // "hel". An invalid handle keeps n at 0 and yields an empty text.
        n = std::min<std::size_t>(m_Data[static_cast<std::size_t>(iHandle) - 1], capacity - 1);
        std::memcpy(pOut, &m_Data[static_cast<std::size_t>(iHandle)], n);
    }
    pOut[n] = '\0';
}

int toStrPool::StringLength(int iHandle) const
{
    return ValidHandle(iHandle) ? m_Data[static_cast<std::size_t>(iHandle) - 1] : 0;
}

bool toStrPool::CompareString(int iHandle, const char *pText, std::size_t len) const
{
    // Lengths are compared first, so memcmp never reads past the stored string. A stored empty
    // text matches len 0.
    if (!ValidHandle(iHandle) || static_cast<std::size_t>(StringLength(iHandle)) != len)
        return false;
    return std::memcmp(&m_Data[static_cast<std::size_t>(iHandle)], pText, len) == 0;
}

// ---- toStrStore ----------------------------------------------------------------

toStrStore::toStrStore(int iPoolBytes, int cntSlots)
    : toStrPool(iPoolBytes)
    , m_cntSlots(cntSlots)
{
    ROL_ASSERT(cntSlots > 0);
    try {
        // Every slot starts at handle 0, which means empty.
        m_Handles.assign(static_cast<std::size_t>(cntSlots), 0);
    } catch (const std::bad_alloc &) {
        fatalText(1, "Out of memory in STRSTORE.toStrStore.\n");
    }
}

void toStrStore::Clear()
{
    toStrPool::Clear();
    std::fill(m_Handles.begin(), m_Handles.end(), 0);
}

void toStrStore::PutString(int iSlot, const char *pszText)
{
    ROL_ASSERT(pszText != NULL);
    if (iSlot < 1 || iSlot > m_cntSlots)
        fatalText(1, "Range check error in STRSTORE.PutString.\n%i is expected in the range from %i to %i.\n", iSlot, 1,
                  m_cntSlots);
    // An empty text uses no pool bytes. The bytes of an overwritten string are never reused.
    m_Handles[static_cast<std::size_t>(iSlot) - 1] = (*pszText == '\0') ? 0 : toStrPool::PutString(pszText);
}

void toStrStore::GetString(int iSlot, char *pOut, std::size_t capacity) const
{
    if (iSlot < 1 || iSlot > m_cntSlots)
        fatalText(1, "Range check error in STRSTORE.GetString.\n%i is expected in the range from %i to %i.\n", iSlot, 1,
                  m_cntSlots);
    // The handle 0 of an empty slot fails ValidHandle, so the output is an empty text.
    ReadString(m_Handles[static_cast<std::size_t>(iSlot) - 1], pOut, capacity);
}

bool toStrStore::HasString(int iSlot) const
{
    if (iSlot < 1 || iSlot > m_cntSlots)
        fatalText(1, "Range check error in STRSTORE.GetString.\n");
    return m_Handles[static_cast<std::size_t>(iSlot) - 1] != 0;
}

// ---- toRolStrStore -------------------------------------------------------------

void toRolStrStore::Clear()
{
    toStrStore::Clear();
    m_iHighestSlot = 0;
}

// Neither Clear nor PutString is virtual, so calls made through a toStrStore pointer or reference
// skip the highest-slot tracking.
void toRolStrStore::PutString(int iSlot, const char *pszText)
{
    toStrStore::PutString(iSlot, pszText);
    // Reached only after the range check passes, and also for an empty text: writing "" to slot 9
    // still raises the highest slot to at least 9.
    m_iHighestSlot = std::max(m_iHighestSlot, iSlot);
}
