/*
 * Holds the six string stores of the program and reads texts and names out of them for printing. A
 * text lookup tries the second language when asked, then the first language, and finally
 * DefaultTexts, where a missing slot is fatal. Title lookups can join both languages with " / ".
 * Every result is cut to the caller's buffer and terminated whenever the capacity is not zero.
 * Further helpers replace '#' marks, give status labels and format fixed-point numbers, and
 * LocateFile finds configuration files by name without regard to case across several folders.
 */
#include "config/roltexts.h"

#include "config/configdiag.h"
#include "platform/rolplatform.h"
#include "platform/rolsystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#define ROL_MODULE "config/roltexts"

namespace fs = std::filesystem;

// Constructed empty at program start; LoadBuiltinTables fills them.
toStrStore DefaultTexts(4096, CNT_TEXT_SLOTS);
toStrStore FirstLanguageTexts(4096, CNT_TEXT_SLOTS);
toStrStore SecondLanguageTexts(4096, CNT_TEXT_SLOTS);
// Name tables whose slot numbers are the figure and dance numbers, counted from 1.
toRolStrStore SingleFigureNames(2048, CNT_SINGLE_FIGURE_SLOTS);
toRolStrStore CompulsoryDanceNames(1024, CNT_DANCE_SLOTS);
toRolStrStore OspDanceNames(1024, CNT_DANCE_SLOTS);

namespace {

// Texts are read from the tables with the pool's own limit.
constexpr std::size_t TextLimit = 256;

const char kMissingDefault[] = "Requested String is not available in the default language table.\r"
                               "This is a internal and a fatal error!";

// Appends as much of the text as fits the capacity with its terminator.
void appendCut(char *pOut, std::size_t capacity, const char *pszText)
{
    // Works on what pOut already holds, which must be terminated within capacity. With capacity 10
    // and 7 characters present, n is at most 2. With 9 present, nothing is added and the buffer
    // stays as it was.
    const std::size_t used = std::strlen(pOut);
    if (used + 1 >= capacity)
        return;
    const std::size_t n = std::min(std::strlen(pszText), capacity - 1 - used);
    std::memcpy(pOut + used, pszText, n);
    pOut[used + n] = '\0';
}

// Starts from an empty string so appendCut finds a terminator. Zero capacity writes nothing at
// all.
void copyCut(char *pOut, std::size_t capacity, const char *pszText)
{
    if (capacity == 0)
        return;
    pOut[0] = '\0';
    appendCut(pOut, capacity, pszText);
}

void appendFromStore(const toStrStore &store, int iSlot, char *pOut, std::size_t capacity)
{
    char text[TextLimit];
    // The store is only given TextLimit bytes, so a caller's larger buffer never receives more
    // than that from one slot.
    store.GetString(iSlot, text, sizeof text);
    appendCut(pOut, capacity, text);
}

void appendDefault(int iSlot, char *pOut, std::size_t capacity)
{
    // A slot missing even from the default table goes to fatalBox; the append below only runs if
    // fatalBox returns.
    if (!DefaultTexts.HasString(iSlot))
        rol::config::fatalBox(kMissingDefault);
    appendFromStore(DefaultTexts, iSlot, pOut, capacity);
}

// Numbers outside 1 to HighestSlot give an empty result without touching the store.
void getName(const toRolStrStore &store, int iNumber, char *pOut, std::size_t capacity)
{
    if (capacity == 0)
        return;
    pOut[0] = '\0';
    if (iNumber < 1 || iNumber > store.HighestSlot())
        return;
    char text[TextLimit];
    store.GetString(iNumber, text, sizeof text);
    appendCut(pOut, capacity, text);
}

} // namespace

// ---- lookups -------------------------------------------------------------------------

void GetText(int iSlot, char *pOut, std::size_t capacity, bool bUseSecondLanguage)
{
    ROL_ASSERT(pOut != NULL || capacity == 0);
    if (capacity == 0)
        return;
    pOut[0] = '\0';
    // The second language is used only when it is both requested and filled for this slot;
    // otherwise the first language, and otherwise the default table.
    if (bUseSecondLanguage && SecondLanguageTexts.HasString(iSlot))
        appendFromStore(SecondLanguageTexts, iSlot, pOut, capacity);
    else if (FirstLanguageTexts.HasString(iSlot))
        appendFromStore(FirstLanguageTexts, iSlot, pOut, capacity);
    else
        appendDefault(iSlot, pOut, capacity);
}

std::string GetText(int iSlot, bool bUseSecondLanguage)
{
    // TextLimit bytes are always enough, since every store text passes through a buffer of that
    // size.
    char buffer[TextLimit];
    GetText(iSlot, buffer, sizeof buffer, bUseSecondLanguage);
    return buffer;
}

// iLanguages is a bit set. With LANG_SECOND and LANG_FIRST both set and both texts present, the
// result is "second / first". With one present, it is just that text. With neither, it is the
// default text.
void GetTitleText(int iBase, int iOffset, int iLanguages, char *pOut, std::size_t capacity)
{
    ROL_ASSERT(pOut != NULL || capacity == 0);
    if (capacity == 0)
        return;
    const int iSlot = iBase + iOffset;
    pOut[0] = '\0';
    bool bAppended = false;
    if ((iLanguages & LANG_SECOND) && SecondLanguageTexts.HasString(iSlot)) {
        appendFromStore(SecondLanguageTexts, iSlot, pOut, capacity);
        bAppended = true;
    }
    if ((iLanguages & LANG_FIRST) && FirstLanguageTexts.HasString(iSlot)) {
        if (bAppended)
            appendCut(pOut, capacity, " / ");
        appendFromStore(FirstLanguageTexts, iSlot, pOut, capacity);
        bAppended = true;
    }
    if (!bAppended)
        appendDefault(iSlot, pOut, capacity);
}

std::string GetTitleText(int iBase, int iOffset, int iLanguages)
{
    // Two texts of 255 characters and the separator.
    char buffer[2 * TextLimit + 4];
    GetTitleText(iBase, iOffset, iLanguages, buffer, sizeof buffer);
    return buffer;
}

bool ReplaceHashMark(char c, char *pszText)
{
    ROL_ASSERT(pszText != NULL);
    bool bReplaced = false;
    // Replaces every '#' in the text, not just the first, and reports whether there was one.
    for (char *p = pszText; *p != '\0'; ++p) {
        if (*p == '#') {
            *p = c;
            bReplaced = true;
        }
    }
    return bReplaced;
}

bool ReplaceHashMark(char c, std::string &text)
{
    bool bReplaced = false;
    for (char &ch : text) {
        if (ch == '#') {
            ch = c;
            bReplaced = true;
        }
    }
    return bReplaced;
}

void GetSingleFigureName(int iFigure, char cVariant, char *pOut, std::size_t capacity)
{
    ROL_ASSERT(pOut != NULL || capacity == 0);
    if (capacity == 0)
        return;
    pOut[0] = '\0';
    // Figure numbers are slot numbers from 1 on; a number out of range gives an empty name.
    if (iFigure < 1 || iFigure > SingleFigureNames.HighestSlot())
        return;
    char text[TextLimit];
    SingleFigureNames.GetString(iFigure, text, sizeof text);
    // Upper case by subtracting 32, as the figure letters are 'l' and 'r'; a
    // blank becomes the terminator and ends the name before its first '#'.
    ReplaceHashMark(static_cast<char>(static_cast<unsigned char>(cVariant) - 32), text);
    // For figure 1 and variant 'l', the stored "Bogen-Achter #va" arrives as "Bogen-Achter Lva".
    appendCut(pOut, capacity, text);
}

void GetCompulsoryDanceName(int iDance, char *pOut, std::size_t capacity)
{
    getName(CompulsoryDanceNames, iDance, pOut, capacity);
}

void GetOspDanceName(int iDance, char *pOut, std::size_t capacity)
{
    getName(OspDanceNames, iDance, pOut, capacity);
}

// ---- labels and numbers ------------------------------------------------------------------

void GetStatusLabel(int iCode, char *pOut, std::size_t capacity)
{
    struct Label {
        int iCode;
        const char *pszText;
    };
    // Codes with no entry give an empty label.
    static const Label kLabels[] = {
        {1, " S.M.V.  "},
        {2, " 6b SMV  "},
        {3, "   7c    "},
        {4, "  6b 7c  "},
        {5, " PUNKTE  "},
        {6, "  6b Pkt "},
        {7, " B-NOTE  "},
        {8, "  6b B-Note"},
        {20, "  6a/6b  "},
        {22, "  7b 10a "},
        {24, "  7b 10b "},
        {26, "   7c    "},
        {28, "   7a    "},
        {39, "   7a    "},
        {99, " Punkte  "},
        {200, "zur\xFC"
              "ckgenommen"},
        {201, "ausgefallen"},
        {202, "ausgeschieden"},
        {203, "disqualifiziert"},
        {204, "Teilnahme au\xDF"
              "er Konkurrenz"},
        {205, "keine Lust"},
        {206, "ohne Angabe eines Grundes"},
        {207, "Verletzt ausgeschieden"},
        {255, "keine Ahnung"},
    };
    ROL_ASSERT(pOut != NULL || capacity == 0);
    const char *pszText = "";
    for (const Label &label : kLabels) {
        if (label.iCode == iCode)
            pszText = label.pszText;
    }
    copyCut(pOut, capacity, pszText);
}

std::string GetStatusLabel(int iCode)
{
    // 32 bytes hold the longest label here (27 characters); longer texts would be cut by copyCut.
    char buffer[32];
    GetStatusLabel(iCode, buffer, sizeof buffer);
    return buffer;
}

// iValue counts units of 10^-iDecimals, and the result is right-aligned in iWidth characters.
// Example: 12345 with width 8 and 2 decimals gives intPart 123 and fracPart 45, padded into a
// 5-wide integer field as "  123.45". A width with no room for the point and one integer place
// gives an empty result. A longer integer part is not cut but widens the text.
void FormatFixed(long iValue, int iWidth, int iDecimals, char *pOut, std::size_t capacity)
{
    ROL_ASSERT(pOut != NULL || capacity == 0);
    if (capacity == 0)
        return;
    pOut[0] = '\0';
    if (iDecimals < 0 || iDecimals + 1 >= iWidth)
        return;

    // Computed on the magnitude so that even the most negative value is safe;
    // a negative value gets its sign in front of the integer part. Up to 18
    // decimals the divisor fits 64 bits; beyond that every value is a fraction.
    const bool bNegative = iValue < 0;
    const unsigned long long magnitude =
        bNegative ? 0ULL - static_cast<unsigned long long>(iValue) : static_cast<unsigned long long>(iValue);
    unsigned long long intPart = 0;
    unsigned long long fracPart = magnitude;
    if (iDecimals <= 18) {
        unsigned long long p = 1;
        for (int i = 0; i < iDecimals; ++i)
            p *= 10;
        intPart = magnitude / p;
        fracPart = magnitude % p;
    }
    char intText[32];
    // The sign goes on the integer text even when that part is 0: -5 with 2 decimals gives
    // "-0.05".
    std::snprintf(intText, sizeof intText, "%s%llu", bNegative ? "-" : "", intPart);
    char fracText[32];
    std::snprintf(fracText, sizeof fracText, "%llu", fracPart);

    std::string text;
    const std::size_t intWidth = static_cast<std::size_t>(iWidth - iDecimals - 1);
    if (std::strlen(intText) < intWidth)
        text.append(intWidth - std::strlen(intText), ' ');
    text += intText;
    text += '.';
    // Leading zeros restore the place value: fracPart 5 with 2 decimals prints as "05", not "5".
    if (std::strlen(fracText) < static_cast<std::size_t>(iDecimals))
        text.append(static_cast<std::size_t>(iDecimals) - std::strlen(fracText), '0');
    text += fracText;
    appendCut(pOut, capacity, text.c_str());
}

std::string FormatFixed(long iValue, int iWidth, int iDecimals)
{
    // 48 spare bytes cover an integer part that overflows iWidth (at most 20 digits and a sign),
    // so this form is never cut. The string is shrunk to the written length afterwards.
    std::string text(static_cast<std::size_t>(std::max(iWidth, 0)) + 48, '\0');
    FormatFixed(iValue, iWidth, iDecimals, text.data(), text.size());
    text.resize(std::strlen(text.c_str()));
    return text;
}

// ---- finding files ------------------------------------------------------------------------

namespace {

// Byte-wise comparison through std::tolower in the current C locale; strings of different lengths
// never match.
bool equalIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca != cb && std::tolower(ca) != std::tolower(cb))
            return false;
    }
    return true;
}

bool isFile(const fs::path &path)
{
    std::error_code ec;
    // The error_code overload makes missing or unreadable paths count as "not a file" instead of
    // throwing.
    return fs::is_regular_file(path, ec);
}

// Finds name in dir (empty: the current directory) without regard to case,
// as Windows would, so that configuration files copied from there are found
// whatever their spelling. An exact match wins; otherwise the first match in
// name order. found gets the path with the name as it is on disk.
bool findInDirectory(const fs::path &dir, const std::string &name, std::string &found)
{
    const fs::path full = dir.empty() ? fs::path(name) : dir / name;
    // The exact spelling is tried first, which finds the file without listing the directory
    // whenever the name already matches.
    if (isFile(full)) {
        found = full.string();
        return true;
    }
    const fs::path leaf = full.filename();
    if (leaf.empty())
        return false;
    const fs::path parent = full.parent_path();
    const std::string leafName = leaf.string();
    std::string best;
    std::error_code ec;
    // A listing error ends the scan quietly and keeps whatever match was found so far.
    for (fs::directory_iterator it(parent.empty() ? fs::path(".") : parent, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entryName = it->path().filename().string();
        if (!equalIgnoringCase(entryName, leafName) || !isFile(it->path()))
            continue;
        // Among several spellings, such as ROLABBRV.XML and rolabbrv.xml, the smaller by byte
        // order wins, so the upper-case name is chosen.
        if (best.empty() || entryName < best)
            best = entryName;
    }
    if (best.empty())
        return false;
    found = (parent.empty() ? fs::path(best) : parent / best).string();
    return true;
}

} // namespace

// The search order is the current directory, then ZIZEZE_DAVI (only with bSearchFurther), the
// program folder, the program data folder, and with bSearchFurther the current directory again
// followed by each PATH folder. When nothing matches, pPath receives the name as given and the
// result is false. The path is cut to capacity either way.
bool LocateFile(const char *pszName, char *pPath, std::size_t capacity, bool bSearchFurther)
{
    ROL_ASSERT(pszName != NULL);
    ROL_ASSERT(pPath != NULL || capacity == 0);
    const std::string name = pszName;
    std::string path = name;
    std::string found;
    bool bFound = false;

    // An empty name skips every search and yields an empty path.
    if (!name.empty()) {
        if (findInDirectory({}, name, found)) {
            bFound = true;
        } else if (const char *pszFolder = bSearchFurther ? std::getenv("ZIZEZE_DAVI") : nullptr;
                   pszFolder != nullptr && findInDirectory(fs::path(pszFolder), name, found)) {
            bFound = true;
        } else if (const std::string exeDir = rol::programFolder();
                   !exeDir.empty() && findInDirectory(fs::path(exeDir), name, found)) {
            bFound = true;
        } else if (const std::string dataDir = rol::programDataFolder();
                   !dataDir.empty() && findInDirectory(fs::path(dataDir), name, found)) {
            bFound = true;
        } else if (bSearchFurther) {
            // Like the system's own search: the current directory, then PATH.
            std::vector<std::string> dirs{""};
            for (const std::string &dir : rol::searchPathFolders())
                dirs.push_back(dir);
            for (const std::string &dir : dirs) {
                if (findInDirectory(fs::path(dir), name, found)) {
                    bFound = true;
                    break;
                }
            }
        }
    }
    if (bFound)
        path = found;
    copyCut(pPath, capacity, path.c_str());
    debugPrint("LocateFile: %s\n", path.c_str());
    return bFound;
}
