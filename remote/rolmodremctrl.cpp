// The assertions name this module the way the program's messages always have.
#define ROL_MODULE "remote/rolmodremctrl"

#include "remote/rolmodremctrl.h"

#include "config/rolxml.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/codepage.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "platform/rolplatform.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

// The reader compares element names with strcmp and passes character data on as UTF-8 bytes, so
// expat must be built with one-byte characters; a wide-character build stops compilation here.
static_assert(sizeof(XML_Char) == 1, "the reader expects expat to deliver UTF-8");

namespace {

// The reader's text buffer holds this many UTF-16 units; more text in one
// element is cut.
constexpr std::size_t TextBufferMax = 1023;
// Each string goes through the XML text writer into a buffer of this size.
constexpr std::size_t XmlTextBuffer = 2048;

// Cuts a text to the field limit without splitting a surrogate pair.
std::u16string cutText(std::u16string_view text, std::size_t max)
{
    // Everything from the first NUL on is dropped, so a field holds no more than a C string would.
    // Example: u"Ab\0cd" becomes u"Ab" before the length check.
    if (const std::size_t nul = text.find(u'\0'); nul != std::u16string_view::npos)
        text = text.substr(0, nul);
    if (text.size() <= max)
        return std::u16string(text);
    std::size_t n = max;
    // Only the last kept unit is checked. Example: max 3 and the units 'a', 'b', a high surrogate,
    // a low surrogate: n starts at 3, text[2] is a high surrogate, so n becomes 2 and u"ab" is
    // returned, one unit shorter than the limit.
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    return std::u16string(text.substr(0, n));
}

// A decimal number after optional white space; 0 when there is none. Values
// beyond the 32-bit range are held at its ends.
int readNumber(const std::u16string &text)
{
    // Only space, tab, CR and LF are skipped, which covers the indentation a pretty-printed
    // element carries. Any text after the digits is ignored, so u"12abc" reads as 12 and u"abc" as
    // 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        bNegative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // The running value is held at INT_MAX + 1 so that long runs of digits never overflow long
        // long. With a minus sign that value negates to exactly INT_MIN; without one the clamp
        // turns it into INT_MAX. Example: u"-99999999999" gives INT_MIN and u"99999999999" gives
        // INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (bNegative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// True only for u"1" or for "true" in any ASCII case. Everything else is false, including u"0",
// u"yes" and u" true" with white space around it.
bool readFlag(const std::u16string &text)
{
    if (text == u"1")
        return true;
    static const char16_t kTrue[] = u"true";
    if (text.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != kTrue[i])
            return false;
    }
    return true;
}

// The numbers a hand-edited file could make absurd are held to what a
// competition can have, so that no answer of the link grows without bound.
int clampCount(int value, int max)
{
    // Negative values become 0 and values above max become max. Example: clampCount(7, 2) returns
    // 2.
    return std::clamp(value, 0, max);
}

// ---- reading remctrl.xml ------------------------------------------------------------------

struct WorkingEvent {
    // Holds the fields of the entity being read until its end tag turns them into a record.
    // startElement resets it at each entity, so a field missing from one entity keeps its default
    // rather than the previous entity's value.
    std::u16string displayName;
    std::u16string competitionName;
    std::u16string competitionDataFile;
    std::u16string nameFirstItem;
    int iNumberOfItems = 0;
    int iNumberOfMarks = 0;
    int iNumberOfJudges = 0;
    int iNumberOfSkaters = 0;
    bool bSupportMarkInputAndOrder = false;
    bool bSupportResult = false;
    int iIndexEvent = 0;
    int iIndexResult = 0;
};

struct ParseState {
    // pList receives each finished record. The two flags tell whether the parser is inside events
    // and inside an entity. iDepth only sets the indentation of the debug trace, and text collects
    // the character data of the current element.
    EventList *pList = nullptr;
    bool bInEvents = false;
    bool bInEntity = false;
    int iDepth = 0;
    WorkingEvent work;
    std::u16string text;
};

void XMLCALL startElement(void *pUserData, const XML_Char *pszName, const XML_Char ** /*ppAttributes*/)
{
    auto &st = *static_cast<ParseState *>(pUserData);
    // Element names are compared exactly, so a tag spelled in another case is treated as unknown.
    if (std::strcmp(pszName, "events") == 0) {
        st.bInEvents = true;
    } else if (std::strcmp(pszName, "entity") == 0) {
        st.bInEntity = true;
        debugPrint("Entity found\n");
        st.work = WorkingEvent{};
    }
    // The text is cleared at each start tag inside an entity, so a field's end tag sees only its
    // own content and not that of the siblings before it.
    if (st.bInEvents && st.bInEntity)
        st.text.clear();
    if (rol::debugMode()) {
        // The indentation is held to 16 tabs whatever the nesting depth.
        const std::string indent(static_cast<std::size_t>(std::clamp(st.iDepth, 0, 16)), '\t');
        debugPrint("%s%s\n", indent.c_str(), pszName);
    }
    ++st.iDepth;
}

void XMLCALL endElement(void *pUserData, const XML_Char *pszName)
{
    auto &st = *static_cast<ParseState *>(pUserData);
    WorkingEvent &w = st.work;
    const std::string name = pszName;
    // Each known field stores the text gathered since its start tag, and names that are not listed
    // are ignored. Numbers go through readNumber, which skips leading white space, and flags go
    // through readFlag, which does not.
    if (name == "display-name") {
        w.displayName = st.text;
    } else if (name == "competition-name") {
        w.competitionName = st.text;
    } else if (name == "competition-data-file") {
        w.competitionDataFile = st.text;
    } else if (name == "number-of-skaters") {
        w.iNumberOfSkaters = readNumber(st.text);
    } else if (name == "name-first-item") {
        w.nameFirstItem = st.text;
    } else if (name == "number-of-items") {
        w.iNumberOfItems = readNumber(st.text);
    } else if (name == "number-of-marks") {
        w.iNumberOfMarks = readNumber(st.text);
    } else if (name == "number-of-judges") {
        w.iNumberOfJudges = readNumber(st.text);
    } else if (name == "support-mark-input-and-order") {
        w.bSupportMarkInputAndOrder = readFlag(st.text);
    } else if (name == "support-result") {
        w.bSupportResult = readFlag(st.text);
    } else if (name == "index-event") {
        w.iIndexEvent = readNumber(st.text);
    } else if (name == "index-result") {
        w.iIndexResult = readNumber(st.text);
    } else if (name == "entity") {
        // At the end of an entity the gathered values become a record. Items are clamped to
        // CNT_MARKS_COMP, marks per performance to 0..2, judges to MaxJudges and skaters to
        // TMaxTene. The two index values are kept unclamped, and the texts are cut by the setters
        // to TextMax.
        auto rec = std::make_shared<cEventRec>();
        rec->setDisplayName(w.displayName);
        rec->setCompetitionName(w.competitionName);
        rec->setCompetitionDataFile(w.competitionDataFile);
        rec->setNameFirstItem(w.nameFirstItem);
        rec->setNumberOfItems(clampCount(w.iNumberOfItems, CNT_MARKS_COMP));
        rec->setNumberOfMarks(clampCount(w.iNumberOfMarks, 2));
        rec->setNumberOfJudges(clampCount(w.iNumberOfJudges, MaxJudges));
        rec->setNumberOfSkaters(clampCount(w.iNumberOfSkaters, TMaxTene));
        rec->setSupportMarkInputAndOrder(w.bSupportMarkInputAndOrder);
        rec->setSupportResult(w.bSupportResult);
        rec->setIndexEvent(w.iIndexEvent);
        rec->setIndexResult(w.iIndexResult);
        debugPrint("LoadEventMapFile endElement: %s\n", RemoteUtf16ToUtf8(rec->getCompetitionDataFile()).c_str());
        debugPrint("LoadEventMapFile endElement: %s\n", RemoteUtf16ToUtf8(rec->getDisplayName()).c_str());
        st.pList->push_back(std::move(rec));
        st.bInEntity = false;
    } else if (name == "events") {
        st.bInEvents = false;
    }
    --st.iDepth;
}

void XMLCALL characterData(void *pUserData, const XML_Char *pText, int len)
{
    auto &st = *static_cast<ParseState *>(pUserData);
    // Expat may deliver the text of one element in several pieces, so each piece is appended
    // rather than assigned. The helper converts UTF-8 to UTF-16 and keeps the buffer at
    // TextBufferMax units.
    if (len > 0)
        rol::appendUtf8AsUtf16(st.text, pText, static_cast<std::size_t>(len), TextBufferMax);
}

// ---- building the mapping ------------------------------------------------------------------

struct EventRow {
    // One event of a competition: its event and result index, its item count, its marks per
    // performance (0 means no input), the label added after the competition's name, and the name
    // of the first item.
    int iIndexEvent;
    int iIndexResult;
    int iItems;
    int iMarks;
    const char16_t *pszLabel;
    const char16_t *pszFirstItem;
};

void appendEvent(EventList &list, const KDA &kda, const std::u16string &dataFile, const EventRow &row)
{
    // The competition name comes from the competition's own record and is read as Windows-1252.
    const std::u16string competition = RemoteAnsiToUtf16(rol::fieldStr(kda.szCompetition));
    auto rec = std::make_shared<cEventRec>();
    // Example: "Club Cup" with the label u"Freeskating" gives u"Club Cup Freeskating". An empty
    // label, as the dance rows use, leaves a trailing space.
    rec->setDisplayName(competition + u" " + row.pszLabel);
    rec->setCompetitionName(competition);
    rec->setCompetitionDataFile(dataFile);
    rec->setNameFirstItem(row.pszFirstItem);
    rec->setNumberOfItems(row.iItems);
    rec->setNumberOfMarks(row.iMarks);
    // Judge and skater counts are copied straight from the competition's data, without the
    // clamping applied when the mapping file is read.
    rec->setNumberOfJudges(kda.cntJudges);
    rec->setNumberOfSkaters(kda.cntSkater);
    rec->setIndexEvent(row.iIndexEvent);
    rec->setIndexResult(row.iIndexResult);
    list.push_back(std::move(rec));
}

// The events of one competition, in the order the remote controller lists them.
void appendCompetitionEvents(EventList &list, const KDA &kda, const std::u16string &dataFile)
{
    // International calculation methods get English labels; all others get German ones.
    const bool bIntl = IsInternationalMethod(kda.CalcMethod);
    const bool p1 = kda.bPartActive[PART_COMP] != 0;
    const bool p2 = kda.bPartActive[PART_SHORT] != 0;
    const bool p3 = kda.bPartActive[PART_LONG] != 0;
    const int cntFigures = kda.cntFigures;
    auto pick = [bIntl](const char16_t *pIntl, const char16_t *pOther) { return bIntl ? pIntl : pOther; };

    // Example for a non-dance competition with figures and the long programme but no short
    // programme: event 1 with result 1 and cntFigures items, event 3 with result 3, and event 6
    // (combined) with result 6, in that order.
    if (!IsDanceKind(kda.Wettbewerb)) {
        if (p1)
            appendEvent(list, kda, dataFile,
                        {1, 1, cntFigures, 1, pick(u"Figures", u"Pflicht"), u"Name of the Compulsory Figure"});
        if (p2)
            appendEvent(
                list, kda, dataFile,
                {2, 2, 1, 2, pick(u"Freeskating", u"K\u00fcrlaufen"), pick(u"Short Programme", u"Kurzk\u00fcr")});
        // The long programme answers result 5 when a short programme was skated and its own result
        // 3 otherwise.
        if (p3)
            appendEvent(
                list, kda, dataFile,
                {3, p2 ? 5 : 3, 1, 2, pick(u"Freeskating", u"K\u00fcrlaufen"), pick(u"Long Programme", u"K\u00fcr")});
        // The combined event has zero marks per performance, so the mapping never takes marks for
        // it. It is listed only when both figures and the long programme are active.
        if (p1 && p3)
            appendEvent(list, kda, dataFile, {6, 6, 1, 0, u"", pick(u"Combined", u"Kombination")});
        return;
    }

    if (p1)
        appendEvent(list, kda, dataFile,
                    {1, 1, cntFigures, 1, pick(u"Compulsory Dances", u"Pflichtt\u00e4nze"),
                     pick(u"Name of the Compulsory Dance", u"Name des Pflichttanzes")});
    if (p2)
        appendEvent(list, kda, dataFile, {2, p1 ? 4 : 2, 1, 2, u"", pick(u"Original Dance", u"Original Tanz")});
    if (p3) {
        // The free dance answers the combination of every part skated before
        // it: all parts (result 6) with the compulsory dances, the original
        // and the free dance (result 5) without them; result 6 does not exist
        // without the compulsory dances.
        const int iResult = p1 ? 6 : (p2 ? 5 : 3);
        appendEvent(list, kda, dataFile, {3, iResult, 1, 2, u"", pick(u"Free Dance", u"K\u00fcrtanz")});
    }
}

// Keeps what follows the last '/' or '\\'. A path without either is returned whole, and an empty
// path gives an empty name.
std::u16string fileNameWithoutFolder(const char *pszPath)
{
    const char *pName = pszPath;
    for (const char *p = pszPath; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\')
            pName = p + 1;
    }
    return RemoteAnsiToUtf16(pName);
}

// ---- writing ---------------------------------------------------------------------------------

void appendTextLine(std::string &out, const char *pszElement, const std::u16string &text)
{
    char buffer[XmlTextBuffer];
    // Each value is escaped for XML by XmlWriteText into a fixed stack buffer of XmlTextBuffer
    // bytes before it is appended.
    XmlWriteText(text, buffer, sizeof buffer);
    // Every field line is indented four spaces and ends with CRLF, inside the two-space entity
    // lines that writeRmteCntrlFile adds.
    out += "    <";
    out += pszElement;
    out += '>';
    out += buffer;
    out += "</";
    out += pszElement;
    out += ">\r\n";
}

void appendNumberLine(std::string &out, const char *pszElement, int value)
{
    out += "    <";
    out += pszElement;
    out += '>';
    out += std::to_string(value);
    out += "</";
    out += pszElement;
    out += ">\r\n";
}

void appendFlagLine(std::string &out, const char *pszElement, bool value)
{
    out += "    <";
    out += pszElement;
    out += '>';
    // Written as "true" or "false", which readFlag reads back unchanged.
    out += value ? "true" : "false";
    out += "</";
    out += pszElement;
    out += ">\r\n";
}

// Only A..Z are folded; every other byte, including non-ASCII letters, must match exactly.
bool equalIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char ca = a[i];
        char cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}

} // namespace

// ---- text conversions ------------------------------------------------------------------------

std::u16string RemoteAnsiToUtf16(std::string_view ansi)
{
    std::u16string out;
    out.reserve(ansi.size());
    for (const char c : ansi) {
        // Reading stops at the first NUL, so a fixed-size field padded with NULs converts only its
        // text. Each byte maps to one UTF-16 unit, so the result is never longer than the input.
        if (c == '\0')
            break;
        out += rol::cp1252ToUnicode(static_cast<unsigned char>(c));
    }
    return out;
}

std::string RemoteUtf16ToUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one is combined. Example: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner becomes U+FFFD, so the output stays valid UTF-8.
            cp = 0xFFFD;
        }
        rol::appendUtf8(out, cp);
    }
    return out;
}

// ---- cEventRec ---------------------------------------------------------------------------------

cEventRec::cEventRec()
    : m_pResult(std::make_unique<Erg>())
{
    // The result starts all zero, so getResult before any setResult returns zeros.
    std::memset(m_pResult.get(), 0, sizeof(Erg));
}

// Each generated accessor takes the record's mutex for one field only. Two getters called one
// after the other can see different states, which is why getBinding exists.
#define ROL_EVENT_GETTER(type, name, member)                                                                           \
    type cEventRec::get##name() const                                                                                  \
    {                                                                                                                  \
        std::lock_guard<std::mutex> lock(m_mutex);                                                                     \
        return member;                                                                                                 \
    }
#define ROL_EVENT_SETTER(type, name, member)                                                                           \
    void cEventRec::set##name(type value)                                                                              \
    {                                                                                                                  \
        std::lock_guard<std::mutex> lock(m_mutex);                                                                     \
        member = value;                                                                                                \
    }
#define ROL_EVENT_TEXT(name, member)                                                                                   \
    std::u16string cEventRec::get##name() const                                                                        \
    {                                                                                                                  \
        std::lock_guard<std::mutex> lock(m_mutex);                                                                     \
        return member;                                                                                                 \
    }                                                                                                                  \
    void cEventRec::set##name(std::u16string_view text)                                                                \
    {                                                                                                                  \
        std::u16string value = cutText(text, TextMax);                                                                 \
        std::lock_guard<std::mutex> lock(m_mutex);                                                                     \
        member = std::move(value);                                                                                     \
    }

ROL_EVENT_GETTER(int, ControllerNo, m_iControllerNo)
ROL_EVENT_SETTER(int, ControllerNo, m_iControllerNo)
ROL_EVENT_GETTER(_Competition *, Competition, m_pComp)
ROL_EVENT_SETTER(_Competition *, Competition, m_pComp)
ROL_EVENT_TEXT(DisplayName, m_displayName)
ROL_EVENT_TEXT(CompetitionName, m_competitionName)
ROL_EVENT_TEXT(CompetitionDataFile, m_competitionDataFile)
ROL_EVENT_TEXT(NameFirstItem, m_nameFirstItem)
ROL_EVENT_GETTER(int, NumberOfItems, m_iNumberOfItems)
ROL_EVENT_SETTER(int, NumberOfItems, m_iNumberOfItems)
ROL_EVENT_GETTER(int, NumberOfMarks, m_iNumberOfMarks)
ROL_EVENT_SETTER(int, NumberOfMarks, m_iNumberOfMarks)
ROL_EVENT_GETTER(int, NumberOfJudges, m_iNumberOfJudges)
ROL_EVENT_SETTER(int, NumberOfJudges, m_iNumberOfJudges)
ROL_EVENT_GETTER(int, NumberOfSkaters, m_iNumberOfSkaters)
ROL_EVENT_SETTER(int, NumberOfSkaters, m_iNumberOfSkaters)
ROL_EVENT_GETTER(bool, SupportMarkInputAndOrder, m_bSupportMarkInputAndOrder)
ROL_EVENT_SETTER(bool, SupportMarkInputAndOrder, m_bSupportMarkInputAndOrder)
ROL_EVENT_GETTER(bool, SupportResult, m_bSupportResult)
ROL_EVENT_SETTER(bool, SupportResult, m_bSupportResult)
ROL_EVENT_GETTER(int, IndexEvent, m_iIndexEvent)
ROL_EVENT_SETTER(int, IndexEvent, m_iIndexEvent)
ROL_EVENT_GETTER(int, IndexResult, m_iIndexResult)
ROL_EVENT_SETTER(int, IndexResult, m_iIndexResult)

#undef ROL_EVENT_GETTER
#undef ROL_EVENT_SETTER
#undef ROL_EVENT_TEXT

void cEventRec::getBinding(_Competition **ppComp, int *piControllerNo) const
{
    // Both values are read under one lock, so a concurrent bind cannot mix one binding's
    // competition with another binding's controller. Either pointer may be null to skip that
    // value.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (ppComp != nullptr)
        *ppComp = m_pComp;
    if (piControllerNo != nullptr)
        *piControllerNo = m_iControllerNo;
}

void cEventRec::bind(_Competition *pComp, int iControllerNo)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pComp = pComp;
    m_iControllerNo = iControllerNo;
}

void cEventRec::unbind()
{
    // Unbound means no competition and controller 0; clrCompetitionByControllerNo(0) therefore
    // matches records that are already unbound.
    bind(nullptr, 0);
}

void cEventRec::setResult(const Erg &erg)
{
    // The whole result is copied under the lock, so getResult never returns a half-written one.
    std::lock_guard<std::mutex> lock(m_mutex);
    *m_pResult = erg;
}

void cEventRec::getResult(Erg &erg) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    erg = *m_pResult;
}

// ---- ModelRemoteMgmr ------------------------------------------------------------------------------

ModelRemoteMgmr::ModelRemoteMgmr() = default;

ModelRemoteMgmr &ModelRemoteMgmr::instance()
{
    // A function-local static is built on first use, and C++ makes that initialisation
    // thread-safe.
    static ModelRemoteMgmr mgmr;
    return mgmr;
}

void ModelRemoteMgmr::setFolder(const char *pszFolder)
{
    ROL_ASSERT(pszFolder != NULL);
    std::lock_guard<std::mutex> lock(m_mutex);
    rol::copyToBuffer(m_szFolder, sizeof m_szFolder, pszFolder, std::strlen(pszFolder));
}

std::string ModelRemoteMgmr::getFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy is returned so that callers use it after the lock is released.
    return m_szFolder;
}

std::string ModelRemoteMgmr::getMappingFileName() const
{
    const std::string folder = getFolder();
    std::string name = folder;
    // A separator is added only when the folder is not empty and does not already end in one; an
    // empty folder gives a bare file name relative to the working directory.
    if (!name.empty() && name.back() != '/' && name.back() != '\\')
        name += '/';
    // Folders copied from other file systems may spell the name differently.
    std::error_code ec;
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    // The first directory entry whose name matches case-insensitively and which is a regular file
    // wins, in directory order. Any directory error ends the scan, and the default name is used.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (equalIgnoringCase(entry, REMOTE_MAPPING_FILE_NAME)) {
            std::error_code ecFile;
            if (it->is_regular_file(ecFile))
                return name + entry;
        }
    }
    // This path may name a file that does not exist; mappingFileExists checks for it.
    return name + REMOTE_MAPPING_FILE_NAME;
}

bool ModelRemoteMgmr::mappingFileExists() const
{
    std::error_code ec;
    return std::filesystem::is_regular_file(getMappingFileName(), ec);
}

void ModelRemoteMgmr::load()
{
    EventList list;
    ParseState state;
    state.pList = &list;
    // The parser is freed by XML_ParserFree on every path. Failure to create it ends the program.
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) {
        rol::errorPrint("Couldn't allocate memory for parser\n");
        rol::fatalExit(-1);
    }
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), startElement, endElement);
    XML_SetCharacterDataHandler(parser.get(), characterData);

    const std::string path = getMappingFileName();
    const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    // A file that cannot be opened leaves the list empty, but the mapping still counts as loaded.
    // Entities completed before parsing stops stay in the list, because endElement appends them as
    // it goes.
    if (file) {
        XmlParseFile(parser.get(), file.get(), false);
    }
    // The new list replaces the old one only after parsing, under the lock, so snapshot callers
    // see either list whole. The new records start unbound, and records still held through earlier
    // snapshots stay valid.
    std::lock_guard<std::mutex> lock(m_mutex);
    vEventRec = std::move(list);
    m_bLoaded = true;
}

void ModelRemoteMgmr::createCompetitionMapping()
{
    const std::string folder = getFolder();
    std::vector<sRolFileSearchRec> files;
    _Championship::listCompetitionFilesIn(folder.c_str(), files);

    EventList list;
    {
        // One competition object for all files: a file that cannot be read
        // still gets its events, so the numbers of the events after it do
        // not depend on it.
        auto pComp = std::make_unique<_Competition>();
        for (const sRolFileSearchRec &rec : files) {
            pComp->setCompFileName(rec.szFullName);
            debugPrint("ModelRemoteMgmr::createCompetitionMapping: %s\n", rec.szFullName);
            debugPrint("ModelRemoteMgmr::createCompetitionMapping: %s\n", rec.szFileName);
            pComp->load();
            // The data file is stored without its folder, matching the name activateEvents derives
            // from the competition's file name.
            appendCompetitionEvents(list, pComp->data(), RemoteAnsiToUtf16(rec.szFileName));
        }
    }
    {
        // The list must be published before writing, because writeRmteCntrlFile writes from
        // snapshot().
        std::lock_guard<std::mutex> lock(m_mutex);
        vEventRec = std::move(list);
    }
    debugPrint("ModelRemoteMgmr::createCompetitionMapping: start writing XML file\n");
    writeRmteCntrlFile();
    // The mapping counts as loaded even when writing the file failed.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bLoaded = true;
}

bool ModelRemoteMgmr::writeRmteCntrlFile() const
{
    const EventList list = snapshot();
    // An empty mapping is not written, so any existing file keeps its contents.
    if (list.empty())
        return false;

    std::string content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<events>\r\n";
    for (const std::shared_ptr<cEventRec> &rec : list) {
        // Each entity is built in its own string and added only when complete, so an exception
        // drops that entity alone and leaves no partial element in the file.
        try {
            std::string entity = "  <entity>\r\n";
            appendTextLine(entity, "display-name", rec->getDisplayName());
            appendTextLine(entity, "competition-name", rec->getCompetitionName());
            appendTextLine(entity, "competition-data-file", rec->getCompetitionDataFile());
            appendNumberLine(entity, "number-of-skaters", rec->getNumberOfSkaters());
            appendTextLine(entity, "name-first-item", rec->getNameFirstItem());
            appendNumberLine(entity, "number-of-items", rec->getNumberOfItems());
            appendNumberLine(entity, "number-of-marks", rec->getNumberOfMarks());
            appendNumberLine(entity, "number-of-judges", rec->getNumberOfJudges());
            appendFlagLine(entity, "support-mark-input-and-order", rec->getSupportMarkInputAndOrder());
            appendFlagLine(entity, "support-result", rec->getSupportResult());
            appendNumberLine(entity, "index-event", rec->getIndexEvent());
            appendNumberLine(entity, "index-result", rec->getIndexResult());
            entity += "  </entity>\r\n";
            content += entity;
        } catch (const std::exception &) {
            debugPrint("ModelRemoteMgmr::writeRmteCntrlFile: Exception!\n");
        }
    }
    content += "</events>\r\n";

    const std::string path = getMappingFileName();
    std::string error;
    // The whole content replaces the file in one call; on failure its error text is printed and
    // false returned.
    if (!rol::replaceFileLocked(path, content, error)) {
        rol::errorPrint("%s\n", error.c_str());
        return false;
    }
    return true;
}

int ModelRemoteMgmr::activateEvents(_Competition *pComp, int iControllerNo)
{
    ROL_ASSERT(pComp != NULL);
    debugPrint("ModelRemoteMgmr::activateEvents: started\n");

    char szFileName[COMP_NAME_BUFFER];
    pComp->getCompFileName(szFileName, sizeof szFileName);
    // Records are matched by both the competition name and the data file name without its folder,
    // compared exactly.
    const std::u16string fileName = fileNameWithoutFolder(szFileName);
    const std::string fileNameText = RemoteUtf16ToUtf8(fileName);
    char szCompName[COMP_NAME_BUFFER];
    pComp->getCompName(szCompName, sizeof szCompName);
    const std::u16string compName = RemoteAnsiToUtf16(szCompName);

    int cntBound = 0;
    for (const std::shared_ptr<cEventRec> &rec : snapshot()) {
        const std::u16string eventComp = rec->getCompetitionName();
        debugPrint("ModelRemoteMgmr::activateEvents check [%s] %s\n", fileNameText.c_str(),
                   RemoteUtf16ToUtf8(eventComp).c_str());
        // Every matching record is bound, overwriting an earlier binding to either controller.
        // Example: a non-dance competition with all three parts binds four events and returns 4.
        if (eventComp == compName && rec->getCompetitionDataFile() == fileName) {
            rec->bind(pComp, iControllerNo);
            ++cntBound;
            debugPrint("ModelRemoteMgmr::activateEvents activate [%s] %s\n", fileNameText.c_str(),
                       RemoteUtf16ToUtf8(compName).c_str());
        }
    }
    debugPrint("ModelRemoteMgmr::activateEvents: ended\n");
    return cntBound;
}

void ModelRemoteMgmr::clrCompetitionByControllerNo(int iControllerNo)
{
    debugPrint("ModelRemoteMgmr::clrCompetitionByControllerNo: started iControllerNo %d\n", iControllerNo);
    // The snapshot's records are shared with the mapping, so unbinding through it changes the
    // records the adaptor sees.
    const EventList list = snapshot();
    for (std::size_t i = 0; i < list.size(); ++i) {
        debugPrint("ModelRemoteMgmr::clrCompetitionByControllerNo: check\n");
        if (list[i]->getControllerNo() == iControllerNo) {
            debugPrint("ModelRemoteMgmr::clrCompetitionByControllerNo: cleared index %d\n", static_cast<int>(i));
            list[i]->unbind();
        }
    }
    debugPrint("ModelRemoteMgmr::clrCompetitionByControllerNo: ended\n");
}

int ModelRemoteMgmr::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(vEventRec.size());
}

std::shared_ptr<cEventRec> ModelRemoteMgmr::event(std::size_t i) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The index must be below count(); the shared pointer keeps the record alive even if the
    // mapping is replaced afterwards.
    ROL_ASSERT(i < vEventRec.size());
    return vEventRec[i];
}

bool ModelRemoteMgmr::isLoaded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bLoaded;
}

EventList ModelRemoteMgmr::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the pointers are copied; the records are shared, so bindings made through a snapshot
    // affect the mapping.
    return vEventRec;
}

void ModelRemoteMgmr::setEvents(EventList events)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    vEventRec = std::move(events);
}

// ---- opening the remote controller ----------------------------------------------------------------

void OpenRemoteMapping(ModelRemoteMgmr &mgmr, const _Championship &championship)
{
    char szHome[CHAMP_PATH_BUFFER];
    // The championship's home folder becomes the mapping folder on every opening, so a changed
    // folder is always picked up.
    championship.getChampHome(szHome, sizeof szHome);
    // Every opening reloads: the folder counts as new each time.
    debugPrint("TFormApplication::RemoteController1Click: bDirectoryIsValid=%s\n", "false");
    debugPrint("TFormApplication::RemoteController1Click: New working directory\n");
    mgmr.setFolder(szHome);
    debugPrint("TFormApplication::RemoteController1Click: there is no mapping\n");
    // An existing mapping file is read as it stands; otherwise the mapping is built from the
    // competition files in the folder and written there.
    if (mgmr.mappingFileExists()) {
        debugPrint("TFormApplication::RemoteController1Click: there is a remote control file\n");
        mgmr.load();
    } else {
        debugPrint("TFormApplication::RemoteController1Click: there is not a remote control file\n");
        mgmr.createCompetitionMapping();
    }
}
