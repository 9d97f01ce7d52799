// Fixed-size text fields of the records. A field that is filled completely
// has no terminating NUL, so every read is bounded by the field's size.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace rol {

// Length of the text in a field of fieldSize bytes.
inline std::size_t fieldLen(const char *pField, std::size_t fieldSize)
{
    const void *nul = std::memchr(pField, '\0', fieldSize);
    return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - pField) : fieldSize;
}

// Copies at most dstSize characters of the text in src (srcSize bytes at most)
// into dst and fills the rest of dst with NUL bytes.
inline void copyField(char *pDst, std::size_t dstSize, const char *pSrc, std::size_t srcSize)
{
    std::size_t n = fieldLen(pSrc, srcSize);
    if (n > dstSize)
        n = dstSize;
    std::memmove(pDst, pSrc, n);
    std::memset(pDst + n, 0, dstSize - n);
}

template <std::size_t N> std::string fieldStr(const char (&field)[N])
{
    return std::string(field, fieldLen(field, N));
}

// Stores text in a field, cut to the field's size, NUL-padded.
template <std::size_t N> void setField(char (&field)[N], std::string_view text)
{
    copyField(field, N, text.data(), text.size());
}

// Copies into a NUL-terminated C buffer of bufSize bytes (bufSize >= 1).
inline void copyToBuffer(char *pBuf, std::size_t bufSize, const char *pField, std::size_t fieldSize)
{
    if (bufSize == 0)
        return;
    std::size_t n = fieldLen(pField, fieldSize);
    if (n > bufSize - 1)
        n = bufSize - 1;
    std::memmove(pBuf, pField, n);
    pBuf[n] = '\0';
}

} // namespace rol
