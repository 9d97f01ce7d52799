/*
 * Converts single bytes and buffers between the OEM code page and Windows-1252 through fixed
 * tables, and between Windows-1252 and Unicode or UTF-8. The Windows-1252 to Unicode direction
 * reads kCp1252ToUnicode; the reverse is identity outside 0x80..0x9F and a search of that table
 * inside it. utf8ToCp1252 fails on the first sequence it cannot map, while decodeUtf8, which feeds
 * the UTF-16 builder, returns U+FFFD instead.
 */
#include "platform/codepage.h"

#include <array>

namespace {

#include "platform/codepage_tables.inc"

// Reverse of kCp1252ToUnicode for the 0x80..0x9F range; the rest is identity.
int reverse1252(char32_t c)
{
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; only the 0x80..0x9F bytes
    // are searched.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int b = 0x80; b < 0xA0; ++b) {
        if (kCp1252ToUnicode[b] == c)
            return b;
    }
    // -1: no Windows-1252 byte maps to this code point.
    return -1;
}

} // namespace

namespace rol {

unsigned char oemToAnsi(unsigned char c)
{
    return kOemToAnsi[c];
}
unsigned char ansiToOem(unsigned char c)
{
    return kAnsiToOem[c];
}

void oemToAnsiBuff(char *pBuffer, std::size_t len)
{
    // Exactly len bytes are converted in place; a NUL does not end the loop, which suits the
    // fixed-size record texts.
    for (std::size_t i = 0; i < len; ++i)
        pBuffer[i] = static_cast<char>(kOemToAnsi[static_cast<unsigned char>(pBuffer[i])]);
}

void ansiToOemBuff(char *pBuffer, std::size_t len)
{
    for (std::size_t i = 0; i < len; ++i)
        pBuffer[i] = static_cast<char>(kAnsiToOem[static_cast<unsigned char>(pBuffer[i])]);
}

char16_t cp1252ToUnicode(unsigned char c)
{
    return kCp1252ToUnicode[c];
}

int unicodeToCp1252(char32_t c)
{
    return reverse1252(c);
}

std::string cp1252ToUtf8(std::string_view text)
{
    std::string out;
    // Each byte yields at least one UTF-8 byte, so the input size is a lower bound.
    out.reserve(text.size());
    for (const char ch : text) {
        appendUtf8(out, kCp1252ToUnicode[static_cast<unsigned char>(ch)]);
    }
    return out;
}

bool utf8ToCp1252(std::string_view utf8, std::string &out, std::size_t *pBadOffset)
{
    out.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        int follow = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
            cp = lead & 0x1F;
            follow = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            follow = 2;
        } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07;
            follow = 3;
        } else {
            follow = -1;
        }
        ++i;
        bool ok = follow >= 0;
        for (int k = 0; ok && k < follow; ++k, ++i) {
            // A missing or non-continuation byte fails the whole conversion.
            if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        }
        // Example: C3 A9 decodes to 0xE9, which is its own byte, so 0xE9 is appended.
        const int b = ok ? reverse1252(cp) : -1;
        if (b < 0) {
            // On failure the offset is that of the sequence's lead byte, and out keeps the bytes
            // converted so far.
            if (pBadOffset)
                *pBadOffset = start;
            return false;
        }
        out += static_cast<char>(b);
    }
    return true;
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Needs i < n; i is advanced past the sequence, and a byte that cannot lead gives U+FFFD after
// consuming one byte.
char32_t decodeUtf8(const char *pText, std::size_t n, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(pText[i]);
    char32_t cp;
    int follow;
    if (lead < 0x80) {
        cp = lead;
        follow = 0;
    } else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        follow = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        follow = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        follow = 3;
    } else {
        cp = 0xFFFD;
        follow = 0;
    }
    ++i;
    for (int k = 0; k < follow; ++k, ++i) {
        if (i >= n || (static_cast<unsigned char>(pText[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(pText[i]) & 0x3F);
    }
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

void appendUtf8AsUtf16(std::u16string &out, const char *pText, std::size_t n, std::size_t maxUnits)
{
    std::size_t i = 0;
    while (i < n) {
        const char32_t cp = decodeUtf8(pText, n, i);
        const std::size_t units = cp > 0xFFFF ? 2 : 1;
        // maxUnits caps the whole of out, including what it held before; a character that does not
        // fit stops the append, so a surrogate pair is never split.
        if (out.size() + units > maxUnits)
            return;
        if (units == 2) {
            // Example: U+1F600 minus 0x10000 is 0xF600, giving D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
}

} // namespace rol
