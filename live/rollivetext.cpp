/*
 * Text helpers for the live documents: HTML escaping, JSON string literals from UTF-8, a 64-bit
 * content hash used for entity tags, and gzip compression. jsonString relies on sequenceLength to
 * check each UTF-8 sequence before copying it. Each function works on its input alone, with no
 * shared state.
 */
#include "live/rollivetext.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>

namespace rol::live {

// Escapes the five characters that could start markup or end a quoted attribute of either kind.
// All other bytes, UTF-8 included, pass unchanged. Example: a<"b" becomes a&lt;&quot;b&quot;.
std::string htmlEscape(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 16);
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

namespace {

// Length of the UTF-8 sequence at s[i], 0 when it is not a valid one.
std::size_t sequenceLength(std::string_view s, std::size_t i, char32_t &cp)
{
    // cp collects the payload bits: the lead byte's bits, then six bits per continuation byte.
    // Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, with length 2.
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // Lead bytes C0 and C1 are left out because they could only encode values below 0x80. Bytes
    // 80..BF are continuation bytes and F5..FF start nothing valid, so both fall to the else.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the input counts as invalid.
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

std::string jsonString(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    char buf[8];
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = sequenceLength(utf8, i, cp);
        // An invalid byte becomes one U+FFFD escape and reading resumes at the next byte. A
        // damaged sequence therefore yields one escape for each byte that no valid sequence takes.
        if (len == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (len > 1) {
            // Only U+2028 and U+2029 are escaped; every other multi-byte character is copied as
            // its original bytes.
            if (cp == 0x2028 || cp == 0x2029) {
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
                out += buf;
            } else {
                out.append(utf8.substr(i, len));
            }
            i += len;
            continue;
        }
        const char c = utf8[i++];
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '<':
        case '>':
        case '&':
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
            break;
        }
    }
    out += '"';
    return out;
}

std::string contentHash(std::string_view bytes)
{
    // Each byte is XORed in and then multiplied, wrapping modulo 2^64. The result is printed as 16
    // lowercase hex digits, which buf holds along with its terminator. Equal inputs give equal
    // tags.
    uint64_t h = 1469598103934665603ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string gzipBytes(std::string_view bytes)
{
    z_stream zs{};
    // 15 window bits plus 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::string();
    // deflateBound plus a 32-byte margin sizes the output so that one deflate call with Z_FINISH
    // can take the whole input.
    std::string out(deflateBound(&zs, static_cast<uLong>(bytes.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    // Anything short of a complete stream returns an empty string, which callers receive as an
    // empty gzip form.
    return rc == Z_STREAM_END ? out : std::string();
}

} // namespace rol::live
