/*
 * Feeds an open file to an expat parser in 2048-byte blocks, and writes UTF-16 text as escaped
 * UTF-8 into a caller's buffer. The parse loop hands expat the end-of-file flag with the block
 * that reaches the end, and any read or parse error ends the program. The writer builds each
 * character's escaped or encoded piece first and copies it only when the whole piece fits. As a
 * result the buffer is NUL-terminated after every piece.
 */
#include "config/rolxml.h"

#include "platform/codepage.h"
#include "platform/rolplatform.h"

#include <expat.h>

#include <cstring>
#include <string>

#define ROL_MODULE "config/rolxml"

static_assert(sizeof(XML_Char) == 1, "the readers expect expat to deliver UTF-8");

namespace {

constexpr std::size_t ReadBlock = 2048;

} // namespace

// ---- reading ---------------------------------------------------------------------------------

void XmlParseFile(XML_Parser pParser, std::FILE *pFile, bool bProgress)
{
    char buffer[ReadBlock];
    for (;;) {
        const std::size_t len = std::fread(buffer, 1, sizeof buffer, pFile);
        if (std::ferror(pFile)) {
            rol::errorPrint("Read error\n");
            rol::fatalExit(-1);
        }
        // feof is tested after the read, so the block that reaches the end is passed with isFinal
        // set, even when that block is empty.
        const bool bDone = std::feof(pFile) != 0;
        if (XML_Parse(pParser, buffer, static_cast<int>(len), bDone) == XML_STATUS_ERROR) {
            rol::errorPrint("Parse error at line %u:\n%s\n", static_cast<unsigned>(XML_GetCurrentLineNumber(pParser)),
                            XML_ErrorString(XML_GetErrorCode(pParser)));
            rol::fatalExit(-1);
        }
        if (bProgress)
            debugPrint(".");
        if (bDone)
            break;
    }
}

// ---- XML text writer ----------------------------------------------------------------------

std::size_t XmlWriteText(std::u16string_view text, char *pOut, std::size_t capacity)
{
    ROL_ASSERT(pOut != NULL || capacity == 0);
    if (capacity == 0)
        return 0;
    std::size_t used = 0;
    pOut[0] = '\0';
    std::string piece;
    // The text ends at the view's end or at its first NUL char16_t, whichever comes first.
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        const char16_t c = text[i];
        piece.clear();
        switch (c) {
        case u'"':
            piece = "&quot;";
            break;
        case u'&':
            piece = "&amp;";
            break;
        case u'<':
            piece = "&lt;";
            break;
        case u'>':
            piece = "&gt;";
            break;
        default:
            // A high surrogate followed by a low one is combined, and ++i skips the low half. For
            // example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is four
            // UTF-8 bytes.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                rol::appendUtf8(piece, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                rol::appendUtf8(piece, 0xFFFD);
            } else {
                rol::appendUtf8(piece, c);
            }
            break;
        }
        // The +1 keeps room for the NUL. With capacity 6, "&amp;" (5 bytes) fits when used is 0,
        // but at used 1 writing stops and the earlier text stays.
        if (used + piece.size() + 1 > capacity)
            break;
        std::memcpy(pOut + used, piece.data(), piece.size());
        used += piece.size();
        pOut[used] = '\0';
    }
    return used;
}

// A null pointer counts as empty text, so only a NUL is written when the capacity is not 0.
std::size_t XmlWriteText(const char16_t *pText, char *pOut, std::size_t capacity)
{
    return XmlWriteText(pText != nullptr ? std::u16string_view(pText) : std::u16string_view(), pOut, capacity);
}
