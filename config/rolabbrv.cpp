/*
 * Reads abbreviation entries from ROLABBRV.XML into the global Abbreviations registry and turns
 * short codes into long names. LoadAbbreviations clears the registry, locates the file and hands
 * it to Load. Load runs an expat parser whose handlers gather each entity's attributes and element
 * texts in a ParseState, then add the entity to the registry at its end tag. Sort then builds an
 * index ordered by type, locale and short code. Lookup binary-searches that index for CLUB entries
 * in the German or the international locale, converting between code page 1252 and UTF-16. Lookup
 * therefore sees only what the last Sort ordered.
 */
#include "config/rolabbrv.h"

#include "config/configdiag.h"
#include "config/roltexts.h"
#include "config/rolxml.h"
#include "platform/codepage.h"
#include "platform/rolplatform.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#define ROL_MODULE "config/rolabbrv"

// A one-byte XML_Char means expat hands over UTF-8, which characterData and the attribute
// conversion decode.
static_assert(sizeof(XML_Char) == 1, "the reader expects expat to deliver UTF-8");

toAbbreviations Abbreviations;

namespace {

// ---- UTF-16 helpers ---------------------------------------------------------------------

// Length of a UTF-16 text of at most max units.
std::size_t lenN(const char16_t *p, std::size_t max)
{
    // Stops at max because a full field has no terminator.
    std::size_t n = 0;
    while (n < max && p[n] != 0)
        ++n;
    return n;
}

// Copies at most dstSize units of a NUL-terminated text and fills the rest of
// the field with NULs; a full field has no terminator.
void copyN(char16_t *pDst, std::size_t dstSize, const char16_t *pSrc)
{
    std::size_t n = 0;
    if (pSrc != nullptr) {
        for (; n < dstSize && pSrc[n] != 0; ++n)
            pDst[n] = pSrc[n];
    }
    // Example: "GER" in a 4-unit field gives G, E, R, NUL. "ABCDE" in the same field gives ABCD
    // with no NUL. A null source gives an all-NUL field.
    std::fill(pDst + n, pDst + dstSize, u'\0');
}

// Compares like wcsncmp over at most n units.
int compareN(const char16_t *a, const char16_t *b, std::size_t n)
{
    // Returns at the first differing unit or at a terminator both texts share. Otherwise the texts
    // are equal over n units.
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

// Appends the UTF-8 bytes as UTF-16 to a buffer of capacity units, keeping
// one unit for the terminator; what does not fit is dropped. Broken UTF-8
// (expat never passes it on) becomes U+FFFD.
void appendUtf8(char16_t *pBuffer, std::size_t capacity, std::size_t &len, const char *pText, std::size_t n)
{
    if (capacity == 0)
        return;
    // The current text is extended in a u16string to at most capacity-1 units, then copied back
    // with a terminator. So len must be below capacity on entry.
    std::u16string wide(pBuffer, len);
    rol::appendUtf8AsUtf16(wide, pText, n, capacity - 1);
    std::copy(wide.begin(), wide.end(), pBuffer);
    len = wide.size();
    pBuffer[len] = 0;
}

// For the diagnostic output only.
std::string toUtf8(const char16_t *p, std::size_t max)
{
    std::string out;
    const std::size_t n = lenN(p, max);
    for (std::size_t i = 0; i < n; ++i)
        rol::appendUtf8(out, p[i] >= 0xD800 && p[i] <= 0xDFFF ? 0xFFFD : p[i]);
    return out;
}

// Only A-Z are folded. Other bytes must match exactly, and both texts must end at the same point.
bool equalAsciiIgnoringCase(const char *a, const char *b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char ca = *a;
        char cb = *b;
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

// ---- reading ROLABBRV.XML ---------------------------------------------------------------

constexpr std::size_t CharDataSize = 1024;

// Everything the handlers need while one file is read. Each buffer has one
// unit more than its size so that it always ends with a NUL.
struct ParseState {
    // The bIn flags track the enclosing elements. iDepth only sets the indentation of the debug
    // output.
    toAbbreviations *pRegistry = nullptr;
    bool bInAbbreviations = false;
    bool bInEntity = false;
    bool bInShort = false;
    bool bInLong = false;
    bool bInCity = false;
    int iDepth = 0;
    char16_t Short[8 + 1] = {};
    char16_t Full[40 + 1] = {};
    char16_t City[40 + 1] = {};
    char16_t Locale[4 + 1] = {};
    char16_t Type[16 + 1] = {};
    // Text content of one element beyond the buffer is cut.
    char16_t CharData[CharDataSize] = {};
    // Units currently held in CharData, not counting its terminator.
    std::size_t cntCharData = 0;
};

// Only N-1 units are written, so the last unit keeps its initial zero and the field always ends
// with a NUL.
template <std::size_t N> void setFrom(char16_t (&field)[N], const char16_t *pSrc)
{
    copyN(field, N - 1, pSrc);
}

template <std::size_t N> void setFromUtf8(char16_t (&field)[N], const char *pValue)
{
    // Attribute values pass through a 64-unit buffer, so at most 63 units reach setFrom, which may
    // cut them further.
    char16_t wide[64];
    std::size_t len = 0;
    appendUtf8(wide, std::size(wide), len, pValue, std::strlen(pValue));
    setFrom(field, wide);
}

void XMLCALL startElement(void *pUserData, const XML_Char *pszName, const XML_Char **ppAttributes)
{
    auto &st = *static_cast<ParseState *>(pUserData);
    if (std::strcmp(pszName, "short") == 0) {
        st.bInShort = true;
    } else if (std::strcmp(pszName, "long") == 0) {
        st.bInLong = true;
    } else if (std::strcmp(pszName, "city") == 0) {
        st.bInCity = true;
    } else if (std::strcmp(pszName, "entity") == 0) {
        // The fields are reset at each entity, so an entity that lacks an element or attribute
        // gets empty texts rather than the previous entity's.
        st.bInEntity = true;
        debugPrint("Entity found\n");
        setFrom(st.Short, u"");
        setFrom(st.Full, u"");
        setFrom(st.City, u"");
        setFrom(st.Locale, u"");
        setFrom(st.Type, u"");
        // Expat passes attributes as name/value pairs ending in a null name.
        for (const XML_Char **pp = ppAttributes; pp != nullptr && pp[0] != nullptr; pp += 2) {
            if (std::strcmp(pp[0], "type") == 0)
                setFromUtf8(st.Type, pp[1]);
            else if (std::strcmp(pp[0], "locale") == 0)
                setFromUtf8(st.Locale, pp[1]);
        }
    } else if (std::strcmp(pszName, "abbreviations") == 0) {
        st.bInAbbreviations = true;
    }
    // Inside an entity, every start tag empties the collected text. The next end tag then sees
    // only the text since the most recent start tag.
    if (st.bInAbbreviations && st.bInEntity) {
        st.cntCharData = 0;
        st.CharData[0] = 0;
    }
    if (rol::debugMode()) {
        // One tab per nesting level, at most 16.
        rol::config::debugWrite("\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t",
                                static_cast<std::size_t>(std::clamp(st.iDepth, 0, 16)));
        debugPrint("%s\n", pszName);
    }
    ++st.iDepth;
}

void XMLCALL endElement(void *pUserData, const XML_Char *pszName)
{
    auto &st = *static_cast<ParseState *>(pUserData);
    // Each text element's end copies the collected text into its field, cut to the field's width.
    if (std::strcmp(pszName, "short") == 0) {
        st.bInShort = false;
        setFrom(st.Short, st.CharData);
    } else if (std::strcmp(pszName, "full") == 0) {
        st.bInLong = false;
        setFrom(st.Full, st.CharData);
    } else if (std::strcmp(pszName, "city") == 0) {
        st.bInCity = false;
        setFrom(st.City, st.CharData);
    } else if (std::strcmp(pszName, "entity") == 0) {
        if (rol::debugMode()) {
            debugPrint("\nEntity: \nShort: %s\nFull : %s\nCity : %s\nLocl : %s\nType : %s\n",
                       toUtf8(st.Short, 8).c_str(), toUtf8(st.Full, 40).c_str(), toUtf8(st.City, 40).c_str(),
                       toUtf8(st.Locale, 4).c_str(), toUtf8(st.Type, 16).c_str());
        }
        // All places taken: the entry is dropped.
        st.pRegistry->AddEntry(st.Short, st.Full, st.City, st.Locale, st.Type);
        st.bInEntity = false;
        debugPrint("Entity found\n");
    } else if (std::strcmp(pszName, "abbreviations") == 0) {
        st.bInAbbreviations = false;
    }
    --st.iDepth;
}

void XMLCALL characterData(void *pUserData, const XML_Char *pText, int len)
{
    auto &st = *static_cast<ParseState *>(pUserData);
    // Expat may deliver one element's text over several calls. Appending joins them, up to
    // CharDataSize-1 units.
    if (len <= 0)
        return;
    appendUtf8(st.CharData, CharDataSize, st.cntCharData, pText, static_cast<std::size_t>(len));
    rol::config::debugWrite(pText, static_cast<std::size_t>(len));
}

// Files written on Windows may declare their code page; expat itself knows
// only UTF-8, UTF-16, ISO-8859-1 and US-ASCII.
int XMLCALL unknownEncoding(void *, const XML_Char *pszName, XML_Encoding *pInfo)
{
    // Any other encoding name returns an error, and expat then stops the parse as an unknown
    // encoding.
    if (!equalAsciiIgnoringCase(pszName, "windows-1252") && !equalAsciiIgnoringCase(pszName, "cp1252"))
        return XML_STATUS_ERROR;
    // Each byte maps to one Unicode character, so no convert function is needed.
    for (int i = 0; i < 256; ++i)
        pInfo->map[i] = rol::cp1252ToUnicode(static_cast<unsigned char>(i));
    pInfo->data = nullptr;
    pInfo->convert = nullptr;
    pInfo->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

// ---- registry ---------------------------------------------------------------------------

void toAbbreviations::Clear()
{
    // State 0 marks a free slot, and -1 marks the end of the sorted range of the index.
    std::memset(m_Entries, 0, sizeof m_Entries);
    std::fill(std::begin(m_SortIndex), std::end(m_SortIndex), -1);
}

int toAbbreviations::Count() const
{
    int n = 0;
    for (const sAbbrvEntry &e : m_Entries)
        n += e.State != 0 ? 1 : 0;
    return n;
}

bool toAbbreviations::AddEntry(const char16_t *pShort, const char16_t *pFull, const char16_t *pCity,
                               const char16_t *pLocale, const char16_t *pType)
{
    // Takes the first free slot. Returns false when every one of MaxEntries slots is occupied.
    for (sAbbrvEntry &e : m_Entries) {
        if (e.State != 0)
            continue;
        e.State = 1;
        copyN(e.Short, sAbbrvEntry::ShortSize, pShort);
        copyN(e.Full, sAbbrvEntry::FullSize, pFull);
        copyN(e.Reserved, sAbbrvEntry::FullSize, nullptr);
        copyN(e.City, sAbbrvEntry::CitySize, pCity);
        copyN(e.Locale, sAbbrvEntry::LocaleSize, pLocale);
        copyN(e.Type, sAbbrvEntry::TypeSize, pType);
        return true;
    }
    return false;
}

// Orders by type, then locale, then short code, comparing the first 8 units of each.
int toAbbreviations::Compare(const sAbbrvEntry &entry, const char16_t *pType, const char16_t *pLocale,
                             const char16_t *pShort) const
{
    if (const int c = compareN(entry.Type, pType, 8))
        return c;
    if (const int c = compareN(entry.Locale, pLocale, 8))
        return c;
    return compareN(entry.Short, pShort, 8);
}

void toAbbreviations::Sort()
{
    // The index covers slots 0 through the last occupied one, including any free slots between
    // them. Their zeroed texts sort before all non-empty ones.
    int last = -1;
    for (int i = 0; i < MaxEntries; ++i) {
        if (m_Entries[i].State != 0)
            last = i;
    }
    for (int i = 0; i < MaxEntries; ++i)
        m_SortIndex[i] = i <= last ? i : -1;
    if (last < 0)
        return;
    debugPrint("maximaler Eintrag: %d (Sorting...)\n", last);
    // A small table sorted once at start-up: adjacent swaps are enough.
    for (int end = last; end > 0; --end) {
        for (int i = 0; i < end; ++i) {
            const sAbbrvEntry &a = m_Entries[m_SortIndex[i]];
            const sAbbrvEntry &b = m_Entries[m_SortIndex[i + 1]];
            if (Compare(a, b.Type, b.Locale, b.Short) > 0)
                std::swap(m_SortIndex[i], m_SortIndex[i + 1]);
        }
    }
}

bool toAbbreviations::Lookup(char *pOut, std::size_t capacity, char *pOut2, std::size_t capacity2,
                             std::string_view code, bool bSecondLanguage) const
{
    // Both outputs are emptied first, so a caller always gets a defined text.
    ROL_ASSERT(pOut != NULL || capacity == 0);
    if (capacity > 0)
        pOut[0] = '\0';
    if (pOut2 != nullptr && capacity2 > 0)
        pOut2[0] = '\0';
    // The code is cut at its first NUL, so a NUL-padded fixed field is looked up by its text.
    if (const std::size_t nul = code.find('\0'); nul != std::string_view::npos)
        code = code.substr(0, nul);

    // Only the first ShortSize bytes are decoded from code page 1252. A longer code is therefore
    // matched by that prefix alone.
    char16_t key[sAbbrvEntry::ShortSize + 1] = {};
    for (std::size_t i = 0; i < code.size() && i < sAbbrvEntry::ShortSize; ++i)
        key[i] = rol::cp1252ToUnicode(static_cast<unsigned char>(code[i]));
    // Keys as wide as the fields they are compared with.
    static const char16_t kInternational[sAbbrvEntry::LocaleSize] = u"000";
    static const char16_t kGerman[sAbbrvEntry::LocaleSize] = u"GER";
    static const char16_t kClub[sAbbrvEntry::TypeSize] = u"CLUB";
    const char16_t *pLocale = bSecondLanguage ? kInternational : kGerman;

    // The search covers the entries ordered by the last Sort.
    int high = -1;
    // high ends at the last index before the first -1, which is the range Sort ordered.
    while (high + 1 < MaxEntries && m_SortIndex[high + 1] >= 0)
        ++high;
    int low = 0;
    int found = -1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        // The binary search holds only because Sort ordered the index with this same Compare.
        const int c = Compare(m_Entries[m_SortIndex[middle]], kClub, pLocale, key);
        if (c == 0) {
            found = m_SortIndex[middle];
            break;
        }
        if (c > 0)
            high = middle - 1;
        else
            low = middle + 1;
    }

    // When no entry matches, the code itself is returned, cut to capacity-1 bytes, together with
    // false.
    if (found < 0) {
        if (capacity > 0) {
            const std::size_t n = std::min(code.size(), capacity - 1);
            std::memcpy(pOut, code.data(), n);
            pOut[n] = '\0';
        }
        return false;
    }
    std::string name;
    const sAbbrvEntry &entry = m_Entries[found];
    // The full name is converted back to code page 1252. Characters that have no byte there become
    // '?'.
    for (std::size_t i = 0; i < lenN(entry.Full, sAbbrvEntry::FullSize); ++i) {
        const int c = rol::unicodeToCp1252(entry.Full[i]);
        name += c < 0 ? '?' : static_cast<char>(c);
    }
    // A name that does not fit leaves pOut empty while the result is still true. LongName then
    // falls back to the code.
    if (name.size() + 1 < capacity)
        std::memcpy(pOut, name.c_str(), name.size() + 1);
    // The reserved text is never filled: pOut2 stays empty.
    return true;
}

std::string toAbbreviations::LongName(std::string_view code, bool bSecondLanguage) const
{
    char buffer[2 * sAbbrvEntry::FullSize + 1];
    Lookup(buffer, sizeof buffer, nullptr, 0, code, bSecondLanguage);
    // An empty result, whether from a miss or a name that did not fit, yields the code up to its
    // first NUL.
    return buffer[0] != '\0' ? std::string(buffer) : std::string(code.substr(0, code.find('\0')));
}

void toAbbreviations::Load(const char *pszPath)
{
    ROL_ASSERT(pszPath != NULL);
    ParseState state;
    state.pRegistry = this;
    // XML_ParserFree runs on every return path. A failed allocation ends the program through
    // fatalExit(-1).
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) {
        rol::errorPrint("Couldn't allocate memory for parser\n");
        rol::fatalExit(-1);
    }
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), startElement, endElement);
    XML_SetCharacterDataHandler(parser.get(), characterData);
    XML_SetUnknownEncodingHandler(parser.get(), unknownEncoding, nullptr);

    // If the file cannot be opened, Sort is not called, so the index stays as Clear left it and
    // every lookup misses.
    const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(pszPath, "rb"), &std::fclose);
    if (!file)
        return;
    XmlParseFile(parser.get(), file.get(), true);
    // Orders whatever entries the parse added, so that Lookup can search them.
    Sort();
}

bool LoadAbbreviations()
{
    // Clearing first means a reload does not keep old entries. A missing file leaves the registry
    // empty and returns false.
    Abbreviations.Clear();
    char path[4096];
    const bool bFound = LocateFile("ROLABBRV.XML", path, sizeof path, true);
    debugPrint("Loading configuration file %s.\n", path);
    if (!bFound) {
        debugPrint("WARNING: No file %s!\n", path);
        return false;
    }
    Abbreviations.Load(path);
    return true;
}
