// Helpers of the result-office commands: messages, record texts, part and
// kind names.
#include "model/competition/rolcompchange.h"
#include "model/competition/rolcompetition.h"
#include "platform/codepage.h"
#include "tools/cli.h"
#include "tools/cli_office.h"
#include "tools/cli_util.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>

namespace rol::cli {

// ---- messages -------------------------------------------------------------------------------

int failure(std::ostream &err, const std::string &file, const std::string &reason)
{
    err << "rinkscore-cli: " << file << ": " << reason << "\n";
    return EXIT_FAILED;
}

// ---- record texts ---------------------------------------------------------------------------

namespace {

// The UTF-8 character that starts at offset.
std::string utf8CharAt(const std::string &utf8, std::size_t offset)
{
    // An offset past the end gives an empty string, which recordText reports as invalid UTF-8.
    if (offset >= utf8.size())
        return std::string();
    std::size_t end = offset + 1;
    // Takes the lead byte plus the following continuation bytes (10xxxxxx), at most 4 bytes in
    // all; "é" as C3 A9 gives 2 bytes.
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80 && end - offset < 4)
        ++end;
    return utf8.substr(offset, end - offset);
}

std::size_t utf8Chars(const std::string &utf8)
{
    std::size_t n = 0;
    // Counts only bytes that are not continuation bytes, so "Müller" counts 6 characters in 7
    // bytes.
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

} // namespace

bool recordText(const std::string &utf8, std::size_t maxChars, bool bOemFile, std::string &out, std::string &reason)
{
    std::size_t badOffset = 0;
    // A lead byte below 0xC0, or a single byte, means a broken sequence. Anything else is a
    // well-formed character that Windows-1252 lacks, and it is quoted in the reason.
    if (!utf8ToCp1252(utf8, out, &badOffset)) {
        const std::string bad = utf8CharAt(utf8, badOffset);
        const unsigned char lead = bad.empty() ? 0 : static_cast<unsigned char>(bad[0]);
        reason = lead < 0xC0 || bad.size() < 2 ? "is not valid UTF-8"
                                               : "has the character '" + bad + "', which Windows-1252 cannot hold";
        return false;
    }
    // Windows-1252 has one byte per character, so out.size() counts characters; the count in the
    // message is the UTF-8 character count of the same text.
    if (out.size() > maxChars) {
        reason = "is longer than " + std::to_string(maxChars) + " characters (" + std::to_string(utf8Chars(utf8)) + ")";
        return false;
    }
    for (const char c : out) {
        // The cast to unsigned keeps bytes from 0x80 up out of this test; only 0x00 to 0x1F are
        // rejected.
        if (c == '\0' || (static_cast<unsigned char>(c) < 0x20)) {
            reason = "has a control character";
            return false;
        }
    }
    if (bOemFile) {
        // The data file keeps its texts in code page 850, which lacks a few
        // Windows-1252 characters; they would come back as another character.
        for (const char c : out) {
            const unsigned char b = static_cast<unsigned char>(c);
            // A byte that does not come back unchanged from the round trip to the OEM code page
            // and back is rejected.
            if (oemToAnsi(ansiToOem(b)) != b) {
                reason = "has the character '" + cp1252ToUtf8(std::string(1, c)) +
                         "', which the data file cannot keep (code page 850)";
                return false;
            }
        }
    }
    return true;
}

bool keepsOemText(const KDA &kda)
{
    // The FileTag value alone decides whether texts are kept in the OEM code page.
    return kda.FileTag == OEM_FILE_TAG;
}

// ---- parts, results and kinds --------------------------------------------------------------------

bool parsePart(const std::string &text, int &part)
{
    std::string t = text;
    // Lower-cases the text first, so "Short" and "SHORT" match; the digits 1 to 3 are accepted
    // too.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "compulsory" || t == "1")
        part = PART_COMP;
    else if (t == "short" || t == "2")
        part = PART_SHORT;
    else if (t == "long" || t == "3")
        part = PART_LONG;
    else
        return false;
    return true;
}

namespace {
constexpr const char *kKindKeywords[] = {"singles", "pairs", "dance", "quartets", "precision", "show", "solodance"};
}

bool parseKind(const std::string &text, int &kind)
{
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The kind is the keyword's index, so "Pairs" gives 1; the loop reads kKindKeywords up to
    // CK_Max, which needs CK_Max + 1 entries.
    for (int k = 0; k <= CK_Max; ++k) {
        if (t == kKindKeywords[k]) {
            kind = k;
            return true;
        }
    }
    return false;
}

const char *kindKeyword(int kind)
{
    // A kind outside 0..CK_Max gives "?" instead of reading past the array.
    return kind >= 0 && kind <= CK_Max ? kKindKeywords[kind] : "?";
}

// ---- the competition --------------------------------------------------------------------------------

bool saveCompetition(_Competition &comp, const std::string &file, std::ostream &err)
{
    // storeChangedRecords writes the changed records. When it reports notCalculated text, that is
    // printed as a note but still counts as saved.
    const ChangeResult r = storeChangedRecords(comp);
    if (!r.bStored) {
        // The old file stays as it was: nothing of this command is stored.
        failure(err, file, r.error);
        return false;
    }
    if (!r.notCalculated.empty())
        err << "rinkscore-cli: " << file << ": " << r.notCalculated << "\n";
    return true;
}

std::string competitorName(_Competition &comp, int iSkater)
{
    KDA *pKda = &comp.data();
    Teilnehmer *pTene = comp.competitors();
    // The bound is TMaxTene, the array size, not cntSkater; a number outside it gives an empty
    // name.
    if (iSkater < 1 || iSkater > TMaxTene)
        return std::string();
    return displayName(*pKda, pTene[iSkater - 1]);
}

} // namespace rol::cli
