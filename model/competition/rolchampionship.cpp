#define ROL_MODULE "model/competition/rolchampionship"

#include "model/competition/rolchampionship.h"

#include "model/file/rolfile.h"
#include "platform/rolplatform.h"
#include "platform/rolsystem.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The shell's documents folder lookup needs room for the longest classic path.
constexpr std::size_t DOCUMENTS_BUFFER_MIN = 260;
constexpr const char *HOME_SUBFOLDER = "rurada";

// DATA???B.ROL is matched without regard to case.
char upperAscii(char c)
{
    // Only a..z are changed, so any other byte, including bytes of other code pages, is compared
    // as it stands.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// DATA???B.ROL, each '?' standing for exactly one character.
bool isCompetitionFileName(std::string_view name)
{
    // The length test comes first, so "DATA12B.ROL" (11 characters) fails at once; "data012b.rol"
    // passes because each fixed position is compared after upper-casing, and the '?' positions
    // take any character, digit or not.
    static constexpr std::string_view kPattern = "DATA???B.ROL";
    if (name.size() != kPattern.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (kPattern[i] != '?' && upperAscii(name[i]) != kPattern[i])
            return false;
    return true;
}

// Removes at most one trailing separator, so that callers can add exactly one; "dir//" still ends
// in one separator afterwards.
std::string stripOneSeparator(std::string folder)
{
    if (!folder.empty() && rol::isPathSeparator(folder.back()))
        folder.pop_back();
    return folder;
}

std::vector<std::string> competitionFileNames(const std::string &folderWithSeparator)
{
    return rol::scanFolderFiles(fs::path(folderWithSeparator), isCompetitionFileName);
}

// Null or zero-length buffers are accepted, so optional outputs can be cleared without checking
// them first.
void clearBuffer(char *pszBuffer, std::size_t len)
{
    if (pszBuffer != nullptr && len > 0)
        std::memset(pszBuffer, 0, len);
}

// Copies only when the text and its terminating zero fit: size 5 takes "abcd" but not "abcde". On
// failure the destination is left unchanged, which keeps a previous value or a zeroed record as it
// was.
bool copyIfFits(char *pszDst, std::size_t size, std::string_view text)
{
    if (pszDst == nullptr || text.size() >= size)
        return false;
    std::memcpy(pszDst, text.data(), text.size());
    pszDst[text.size()] = '\0';
    return true;
}

// Static storage makes every option start as false; the atomics let the option functions run from
// any thread without m_lock.
std::atomic<bool> g_displayOptions[CNT_DISPLAY_OPTIONS];

} // namespace

// ---- free helpers ------------------------------------------------------------------------------

int RolFileNumber(const char *pszFileName)
{
    if (pszFileName == nullptr)
        return 0;
    const std::size_t len = std::strlen(pszFileName);
    int iNumber = 0;
    // Characters 5..7 are indices 4..6: for "DATA012B.ROL" the digits 0, 1, 2 give 12, and a
    // non-digit is skipped, so "DATA0X7B.ROL" gives 7. A name shorter than five characters gives
    // 0.
    for (std::size_t i = 4; i <= 6 && i < len; ++i)
        if (pszFileName[i] >= '0' && pszFileName[i] <= '9')
            iNumber = iNumber * 10 + (pszFileName[i] - '0');
    // Three digits reach at most 999, so only 999 itself is turned into 0 here.
    return iNumber < ROL_FILE_NUMBER_LIMIT ? iNumber : 0;
}

bool GetDocumentsFolder(char *pszBuffer, std::size_t size)
{
    // The buffer size is checked before the folder is looked up, so a buffer under 260 fails even
    // when the folder name would fit.
    if (pszBuffer == nullptr || size < DOCUMENTS_BUFFER_MIN)
        return false;
    const std::string folder = rol::documentsFolder();
    return !folder.empty() && copyIfFits(pszBuffer, size, folder);
}

bool GetDefaultHomeFolder(char *pszBuffer, std::size_t size)
{
    const std::string documents = rol::documentsFolder();
    if (documents.empty())
        return false;
    // One separator is dropped before one is added, so "/home/a/Documents/" and
    // "/home/a/Documents" both give "/home/a/Documents/rurada" where the separator is '/'. It
    // fails without touching the buffer when the result does not fit.
    return copyIfFits(pszBuffer, size, stripOneSeparator(documents) + rol::kPathSeparator + HOME_SUBFOLDER);
}

bool CreateFolderPath(const char *pszPath)
{
    if (pszPath == nullptr || *pszPath == '\0')
        return false;
    std::string folder = pszPath;
    // All trailing separators go, but a lone "/" is kept so that the root folder stays a path.
    while (folder.size() > 1 && rol::isPathSeparator(folder.back()))
        folder.pop_back();
    const fs::path path(folder);
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code ecDir;
    // The error of create_directories is ignored and success is judged by whether a folder is
    // there afterwards, so a folder that already existed also gives true.
    return fs::is_directory(path, ecDir);
}

bool GetDisplayOption(eDisplayOption option)
{
    ROL_ASSERT(option >= 0 && option < CNT_DISPLAY_OPTIONS);
    return g_displayOptions[option].load();
}

void SetDisplayOption(eDisplayOption option, bool bOn)
{
    ROL_ASSERT(option >= 0 && option < CNT_DISPLAY_OPTIONS);
    g_displayOptions[option].store(bOn);
}

// ---- _Championship ---------------------------------------------------------------------------------

_Championship::~_Championship() = default;

_Championship &_Championship::instance()
{
    // A function-local static is built once, on first use, and the language synchronises that
    // first construction.
    static _Championship championship;
    return championship;
}

bool _Championship::setChampHome(const char *pszHome)
{
    ROL_ASSERT(pszHome != NULL);
    std::lock_guard<std::mutex> lock(m_lock);
    // A cut path would name some other folder.
    return copyIfFits(m_szHome, sizeof m_szHome, pszHome);
}

void _Championship::getChampHome(char *pszHome, std::size_t size) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The home folder is read and copied under the same lock, so a concurrent setChampHome cannot
    // change it halfway through.
    if (!copyIfFits(pszHome, size, m_szHome))
        throw rol::ModelError("getChampHome: pszHome too small");
}

int _Championship::listCompetitionFiles(std::vector<sRolFileSearchRec> &list, char *pszChampionship,
                                        std::size_t lenChampionship, char *pszVenue, std::size_t lenVenue,
                                        char *pszDate, std::size_t lenDate) const
{
    // Only the copy of the home folder is made under the lock; the folder scan and the header
    // reads run without it.
    std::string home;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        home = m_szHome;
    }
    return listCompetitionFilesIn(home.c_str(), list, pszChampionship, lenChampionship, pszVenue, lenVenue, pszDate,
                                  lenDate);
}

int _Championship::listCompetitionFilesIn(const char *pszFolder, std::vector<sRolFileSearchRec> &list,
                                          char *pszChampionship, std::size_t lenChampionship, char *pszVenue,
                                          std::size_t lenVenue, char *pszDate, std::size_t lenDate)
{
    // Outputs are reset before the folder check, so an empty folder name still leaves an empty
    // list and cleared texts.
    list.clear();
    clearBuffer(pszChampionship, lenChampionship);
    clearBuffer(pszVenue, lenVenue);
    clearBuffer(pszDate, lenDate);
    // No folder chosen yet: there is nothing to list.
    if (pszFolder == nullptr || *pszFolder == '\0')
        return 0;

    const std::string base = stripOneSeparator(pszFolder) + rol::kPathSeparator;
    const std::vector<std::string> names = competitionFileNames(base);
    list.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        sRolFileSearchRec &rec = list[i];
        // Each record starts zeroed, so a full name that does not fit stays empty and bIsOem stays
        // 0 until its header has been read.
        rec = sRolFileSearchRec{};
        copyIfFits(rec.szFileName, sizeof rec.szFileName, names[i]);
        copyIfFits(rec.szFullName, sizeof rec.szFullName, base + names[i]);
        rec.iNumber = RolFileNumber(rec.szFileName);
    }

    // A file may have gone or be damaged by now: it keeps an empty name.
    for (std::size_t i = 0; i < names.size(); ++i) {
        sRolFileSearchRec &rec = list[i];
        const std::string path = base + names[i];
        // Only the first file's header fills the championship, venue and date buffers; later files
        // pass null and zero and read just their own competition name.
        const bool bFirst = i == 0;
        bool bIsOem = false;
        const int rc =
            ReadCompetitionHeader(path.c_str(), bFirst ? pszChampionship : nullptr, bFirst ? lenChampionship : 0,
                                  bFirst ? pszVenue : nullptr, bFirst ? lenVenue : 0, bFirst ? pszDate : nullptr,
                                  bFirst ? lenDate : 0, rec.szCompetition, sizeof rec.szCompetition, &bIsOem);
        // A failed read may have written part of the texts, so they are cleared. When the first
        // file fails, the championship texts stay empty and are not taken from a later file.
        if (rc != RFC_OK) {
            clearBuffer(rec.szCompetition, sizeof rec.szCompetition);
            if (bFirst) {
                clearBuffer(pszChampionship, lenChampionship);
                clearBuffer(pszVenue, lenVenue);
                clearBuffer(pszDate, lenDate);
            }
            continue;
        }
        rec.bIsOem = bIsOem ? 1 : 0;
    }
    return static_cast<int>(list.size());
}

int _Championship::getHighestNumber() const
{
    std::string home;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        home = m_szHome;
    }
    return getHighestNumberIn(home.c_str());
}

int _Championship::getHighestNumberIn(const char *pszFolder)
{
    if (pszFolder == nullptr || *pszFolder == '\0')
        return 0;
    // Names that give 0 (no digits, or 999) cannot raise the highest, and an empty folder returns
    // 0.
    int iHighest = 0;
    for (const std::string &name : competitionFileNames(stripOneSeparator(pszFolder) + rol::kPathSeparator))
        iHighest = std::max(iHighest, RolFileNumber(name.c_str()));
    return iHighest;
}

bool _Championship::createCompetitionIn(const char *pszFolder, const char *pszChampionship, const char *pszVenue,
                                        const char *pszDate, const char *pszCompetition, int iKind, int iCalcMethod,
                                        std::string &path, std::string &error)
{
    ROL_ASSERT(pszFolder != NULL);
    path.clear();
    const std::string folder = stripOneSeparator(pszFolder);
    rol::FileLock folderLock;
    // The folder lock is held until return, so the scan and every creation attempt below run under
    // it; on a failed acquire the reason is left in error.
    if (!folderLock.acquire(rol::folderLockTarget(folder), rol::FILE_LOCK_WAIT_MS, error))
        return false;
    // Example: with DATA004B.ROL the highest in the folder, the first attempt makes DATA005B.ROL.
    int iNumber = getHighestNumberIn(folder.c_str());
    // A program that chose without the folder's lock may have taken the next
    // number between the scan and the creation: the one after it is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ++iNumber;
        char szName[32];
        std::snprintf(szName, sizeof szName, "DATA%03dB.ROL", iNumber);
        const std::string full = folder + rol::kPathSeparator + szName;
        // The name is formatted before this check, but nothing is created for 999 or above; with
        // DATA998B.ROL present the first attempt stops here.
        if (iNumber >= ROL_FILE_NUMBER_LIMIT) {
            error = folder + ": no competition number is free (the highest is 998)";
            return false;
        }
        if (CreateCompetitionFile(full.c_str(), pszChampionship, pszVenue, pszDate, pszCompetition, iKind,
                                  iCalcMethod) == RFC_OK) {
            path = full;
            error.clear();
            return true;
        }
        // When all three attempts fail, error keeps the write failure of the last one.
        error = RolFileFailure(full.c_str(), RFC_WRITE);
        std::error_code ec;
        // A failure that left no file of that name is a real write failure and ends the call; only
        // a file that now exists lets the next number be tried.
        if (!fs::exists(full, ec))
            return false;
    }
    return false;
}

bool _Championship::getFileNameForNumber(int iNumber, char *pszBuffer, std::size_t size) const
{
    if (pszBuffer == nullptr || size == 0)
        return false;
    std::string home;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        home = m_szHome;
    }
    char szName[32];
    std::snprintf(szName, sizeof szName, "DATA%03dB.ROL", iNumber);
    const std::string full = stripOneSeparator(home) + rol::kPathSeparator + szName;
    std::snprintf(pszBuffer, size, "%s", full.c_str());
    // snprintf always ends the buffer with a zero and cuts the rest, so the return value tells
    // whether the whole name fitted. For numbers above 999, "%03d" writes more digits.
    return full.size() < size;
}

bool _Championship::isOpen(const char *pszFileName) const
{
    return indexOf(pszFileName) >= 0;
}

int _Championship::indexOf(const char *pszFileName) const
{
    if (pszFileName == nullptr)
        return -1;
    std::lock_guard<std::mutex> lock(m_lock);
    char szName[COMP_NAME_BUFFER];
    for (std::size_t i = 0; i < m_competitions.size(); ++i) {
        // The list cannot change while the lock is held during the search. If a file was opened
        // twice, the lowest index is returned.
        m_competitions[i]->getCompFileName(szName, sizeof szName);
        if (rol::equalNoCase(szName, pszFileName))
            return static_cast<int>(i);
    }
    return -1;
}

int _Championship::open(const char *pszFileName)
{
    // Loading touches only the new object, so it runs before the list is locked.
    auto pCompetition = std::make_unique<_Competition>();
    pCompetition->setCompFileName(pszFileName);
    // The load result is ignored here, so a file that failed to load still gets an index;
    // openIfLoaded is the variant that reports a failed load and rejects it.
    pCompetition->load();
    std::lock_guard<std::mutex> lock(m_lock);
    m_competitions.push_back(std::move(pCompetition));
    return static_cast<int>(m_competitions.size()) - 1;
}

int _Championship::openIfLoaded(const char *pszFileName, int *piLoadResult)
{
    auto pCompetition = std::make_unique<_Competition>();
    pCompetition->setCompFileName(pszFileName);
    // A competition that did not load is destroyed when pCompetition goes out of scope and never
    // enters the list.
    const int rc = pCompetition->load();
    if (piLoadResult != nullptr)
        *piLoadResult = rc;
    if (rc != RFC_OK)
        return -1;
    std::lock_guard<std::mutex> lock(m_lock);
    m_competitions.push_back(std::move(pCompetition));
    return static_cast<int>(m_competitions.size()) - 1;
}

_Competition *_Championship::get(int iCompNdx) const
{
    ROL_ASSERT(iCompNdx >= 0);
    std::lock_guard<std::mutex> lock(m_lock);
    // The list keeps ownership and close destroys the object, so the pointer must not be used
    // after the competition is closed.
    return static_cast<std::size_t>(iCompNdx) < m_competitions.size() ? m_competitions[iCompNdx].get() : nullptr;
}

int _Championship::count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_competitions.size());
}

bool _Championship::close(_Competition *pCompetition)
{
    std::unique_ptr<_Competition> pClosed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = std::find_if(m_competitions.begin(), m_competitions.end(),
                                     [pCompetition](const auto &p) { return p.get() == pCompetition; });
        if (it == m_competitions.end())
            return false;
        pClosed = std::move(*it);
        m_competitions.erase(it);
        // The main window must never be handed a competition that is gone.
        if (m_pHandOverCompetition == pCompetition) {
            m_pHandOverCompetition = nullptr;
            m_iHandOverNumber = 0;
        }
    }
    // Destroyed outside the lock: its guard check may show a message box.
    pClosed.reset();
    return true;
}

bool _Championship::setCompToSwitchOrLoad(const char *pszFileName)
{
    ROL_ASSERT(pszFileName != NULL);
    std::lock_guard<std::mutex> lock(m_lock);
    return copyIfFits(m_szCompToSwitchOrLoad, sizeof m_szCompToSwitchOrLoad, pszFileName);
}

void _Championship::getCompToSwitchOrLoad(char *pszFileName, std::size_t size) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!copyIfFits(pszFileName, size, m_szCompToSwitchOrLoad))
        throw rol::ModelError("getCompToSwitchOrLoad: pszFileName too small");
}

void _Championship::postHandOver(_Competition *pCompetition, int iNumber)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pHandOverCompetition = pCompetition;
    m_iHandOverNumber = iNumber;
}

bool _Championship::takeHandOver(_Competition **ppCompetition, int *piNumber, bool bClear)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A competition without a number, or a number without a competition, is not a request; both
    // are needed.
    const bool bPending = m_pHandOverCompetition != nullptr && m_iHandOverNumber > 0;
    if (!bPending)
        return false;
    if (ppCompetition != nullptr)
        *ppCompetition = m_pHandOverCompetition;
    if (piNumber != nullptr)
        *piNumber = m_iHandOverNumber;
    // Reading and clearing happen under one lock, so a postHandOver lands either before or after
    // them, never in between.
    if (bClear) {
        m_pHandOverCompetition = nullptr;
        m_iHandOverNumber = 0;
    }
    return true;
}

void _Championship::clearHandOver()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pHandOverCompetition = nullptr;
    m_iHandOverNumber = 0;
}
