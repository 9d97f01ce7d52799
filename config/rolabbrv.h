// The abbreviations registry: long names for the short nation and club codes
// of the competitor records, read from ROLABBRV.XML at start-up.
//
// The registry holds UTF-16 texts in fixed fields whose sizes count UTF-16
// units; a field that is full has no terminating NUL. Lookups take and give
// Windows-1252 text like the records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct sAbbrvEntry {
    static constexpr int ShortSize = 8;
    static constexpr int FullSize = 32;
    static constexpr int CitySize = 32;
    static constexpr int LocaleSize = 8;
    static constexpr int TypeSize = 8;

    uint8_t State;               // 0 free, 1 filled
    char16_t Short[ShortSize];   // the code, for example a nation code
    char16_t Full[FullSize];     // the long name
    char16_t Reserved[FullSize]; // never filled from the file
    char16_t City[CitySize];
    char16_t Locale[LocaleSize]; // "GER", or "000" for the international entries
    char16_t Type[TypeSize];     // for example "CLUB"
};

class toAbbreviations
{
public:
    static constexpr int MaxEntries = 512;

    toAbbreviations() { Clear(); }

    // Empties the registry.
    void Clear();

    // Reads an abbreviations file into the registry (appending to what it
    // holds) and sorts it. A file that cannot be opened leaves the registry
    // as it is. Malformed XML or a read error ends the program with exit code
    // -1 after a message on standard error.
    void Load(const char *pszPath);

    // Puts an entry into the first free place (texts cut to their fields).
    // Returns false when all places are taken.
    bool AddEntry(const char16_t *pShort, const char16_t *pFull, const char16_t *pCity, const char16_t *pLocale,
                  const char16_t *pType);

    // Orders the entries by type, locale and code. Lookups see the entries
    // as of the last Sort.
    void Sort();

    // The long name of a club code (Windows-1252): the entry of type "CLUB"
    // with locale "000" (bSecondLanguage) or "GER". When there is no such
    // entry pOut receives the code itself; when the long name does not fit
    // pOut (with room to spare) pOut stays empty. pOut2, when given, receives
    // the reserved text, which is always empty. Returns whether the entry
    // was found.
    bool Lookup(char *pOut, std::size_t capacity, char *pOut2, std::size_t capacity2, std::string_view code,
                bool bSecondLanguage) const;
    // The text a list shows for a code: the long name, or the code itself.
    std::string LongName(std::string_view code, bool bSecondLanguage) const;

    // Number of filled entries and the entries in sorted order (after Sort).
    int Count() const;
    const sAbbrvEntry &Entry(int iNumber) const { return m_Entries[iNumber]; }
    int SortedEntry(int iPosition) const { return m_SortIndex[iPosition]; }

private:
    int Compare(const sAbbrvEntry &entry, const char16_t *pType, const char16_t *pLocale, const char16_t *pShort) const;

    sAbbrvEntry m_Entries[MaxEntries];
    int32_t m_SortIndex[MaxEntries];
};

// The registry of the run.
extern toAbbreviations Abbreviations;

// Start-up: finds ROLABBRV.XML (current directory, ZIZEZE_DAVI, the program's
// folder, PATH) and loads it into Abbreviations, which is cleared first. A
// missing file is traced and leaves the registry empty, so every lookup
// returns the code. Returns whether a file was found.
bool LoadAbbreviations();
