// Storage beneath the language and name tables: a growable zero-filled
// buffer, a pool of length-prefixed strings and an indexed store of strings
// on top of the pool.
//
// Texts are Windows-1252 bytes. The pool keeps each length in one byte, so a
// stored string holds at most 255 characters; longer texts are cut to 255.
// Misuse that cannot be recovered from (zero or odd buffer sizes, slots out
// of range, the 60,000-byte limit) ends the program with exit code 1 through
// rol::fatalExit after its message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A zero-filled block of bytes that grows on demand up to MaxCapacity bytes.
class toBuffer
{
public:
    static constexpr int MaxCapacity = 60000;

    // An empty buffer; Init must be called before use.
    toBuffer() = default;
    // The same as Init(iCapacity).
    explicit toBuffer(int iCapacity);
    virtual ~toBuffer() = default;

    // Allocates iCapacity zeroed bytes and sets the used count to 0. The
    // capacity must be non-zero and a multiple of 256.
    void Init(int iCapacity);
    // Zero-fills the whole capacity and sets the used count to 0.
    void Clear();
    // Grows the capacity: by the increment when one is set, else doubled;
    // never beyond MaxCapacity. Ends the program when already at the limit.
    void TryToExtendTheBufferOrAbort();

    // 0 means "double the capacity" when growing.
    void SetIncrement(int iIncrement) { m_iIncrement = iIncrement; }
    int Capacity() const { return static_cast<int>(m_Data.size()); }
    int Used() const { return m_iUsed; }
    const unsigned char *Data() const { return m_Data.data(); }

protected:
    std::vector<unsigned char> m_Data;
    int m_iUsed = 0;
    int m_iIncrement = 0;
};

// Strings stored one after another, each as a length byte followed by its
// characters. A handle is the position of a string's first character; 0 means
// no string. Strings are only ever removed all at once (Clear).
class toStrPool : public toBuffer
{
public:
    toStrPool() = default;
    explicit toStrPool(int iCapacity)
        : toBuffer(iCapacity)
    {
    }

    // Appends the NUL-terminated text (cut to 255 characters) and returns its
    // handle. Ends the program when the pool would pass its limit.
    int PutString(const char *pszText);
    // Copies the string into pOut as a NUL-terminated text of at most
    // capacity - 1 characters. Handle 0 (or an invalid one) gives "".
    void ReadString(int iHandle, char *pOut, std::size_t capacity) const;
    // Stored length; 0 for handle 0 or an invalid handle.
    int StringLength(int iHandle) const;
    // True when the stored string equals the text of len bytes; false for handle 0.
    bool CompareString(int iHandle, const char *pText, std::size_t len) const;

private:
    bool ValidHandle(int iHandle) const;
};

// A fixed number of string slots, numbered from 1, each holding a pool handle.
class toStrStore : public toStrPool
{
public:
    toStrStore(int iPoolBytes, int cntSlots);

    // Clears the pool and empties every slot.
    void Clear();
    // Stores the text in the slot; an empty text empties it. The previous
    // string stays unreachable in the pool until the next Clear.
    void PutString(int iSlot, const char *pszText);
    // Copies the slot's text (empty when the slot is empty) into pOut, cut to
    // capacity - 1 characters.
    void GetString(int iSlot, char *pOut, std::size_t capacity) const;
    // True when the slot holds a string.
    bool HasString(int iSlot) const;
    int SlotCount() const { return m_cntSlots; }

private:
    int m_cntSlots;
    std::vector<int32_t> m_Handles; // [slot - 1]
};

// A string store that also remembers the highest slot written since the last
// Clear (the name tables use it as their length).
class toRolStrStore : public toStrStore
{
public:
    toRolStrStore(int iPoolBytes, int cntSlots)
        : toStrStore(iPoolBytes, cntSlots)
    {
    }

    void Clear();
    void PutString(int iSlot, const char *pszText);
    int HighestSlot() const { return m_iHighestSlot; }

private:
    int m_iHighestSlot = 0;
};
