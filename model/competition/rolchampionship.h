// The championship: a folder (the home folder) with one competition data file
// DATA%03dB.ROL per competition, the list of competitions open in the main
// window, and the hand-over slot through which the remote controller link
// asks the main window to show a competitor's marks.
//
// File names are matched without regard to case, as on the file systems the
// data files come from; folder scans return names in alphabetical order so
// that numbers and lists are stable.
#pragma once

#include "model/competition/rolcompetition.h"
#include "model/file/rolfileinfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// ---- competition files of a folder ------------------------------------------------------

constexpr std::size_t ROL_SEARCH_NAME_MAX = 256;
constexpr std::size_t ROL_SEARCH_FILE_MAX = 260;
constexpr std::size_t ROL_SEARCH_FULL_MAX = 263;
// Numbers of competition files are 0..998; 999 and above count as 0.
constexpr int ROL_FILE_NUMBER_LIMIT = 999;

struct sRolFileSearchRec {
    char szCompetition[ROL_SEARCH_NAME_MAX]; // from the file's base header; empty when unreadable
    int32_t iNumber;
    uint8_t bIsOem;                       // the strings are kept in the OEM code page
    char szFileName[ROL_SEARCH_FILE_MAX]; // without folder, spelled as found
    char szFullName[ROL_SEARCH_FULL_MAX]; // folder, separator, file name; empty when it does not fit
};

// The number in a competition file name: the decimal digits among its
// characters 5..7 (a non-digit is skipped); 0 when it reaches 999.
int RolFileNumber(const char *pszFileName);

// ---- folders ------------------------------------------------------------------------------

// The user's documents folder (XDG documents folder, else $HOME/Documents).
// Fails when the buffer holds 259 characters or fewer or the folder does not fit.
bool GetDocumentsFolder(char *pszBuffer, std::size_t size);
// The documents folder with the sub-folder "rurada".
bool GetDefaultHomeFolder(char *pszBuffer, std::size_t size);
// Creates the folder and every missing parent; true when the folder exists afterwards.
bool CreateFolderPath(const char *pszPath);

// ---- display options of the report lists (process-wide, initially off) -------------------

enum eDisplayOption {
    DO_LONG_CLUB_NAMES = 0,                 // "Long Club Names"
    DO_RESULT_INFORMATION = 1,              // "Display Result Information"
    DO_SKATING_ORDER_ON_COMPETITOR_REP = 2, // "Display Skating Order on Competitor Report"
};
constexpr int CNT_DISPLAY_OPTIONS = 3;

bool GetDisplayOption(eDisplayOption option);
void SetDisplayOption(eDisplayOption option, bool bOn);

// ---- the championship ---------------------------------------------------------------------

constexpr std::size_t CHAMP_PATH_BUFFER = 1024;

class _Championship
{
public:
    _Championship() = default;
    ~_Championship();
    _Championship(const _Championship &) = delete;
    _Championship &operator=(const _Championship &) = delete;

    // The one championship of the program.
    static _Championship &instance();

    // ---- home folder ----------------------------------------------------------------

    // Returns false and keeps the old folder when the path does not fit.
    bool setChampHome(const char *pszHome);
    // rol::ModelError "getChampHome: pszHome too small" when it does not fit.
    void getChampHome(char *pszHome, std::size_t size) const;

    // ---- competition files ------------------------------------------------------------

    // Lists the competition files of the home folder in name order and reads
    // each one's competition name; championship, venue and date come from the
    // first file. Each text buffer may be null; given ones are cleared first.
    // Returns the number of records.
    int listCompetitionFiles(std::vector<sRolFileSearchRec> &list, char *pszChampionship = nullptr,
                             std::size_t lenChampionship = 0, char *pszVenue = nullptr, std::size_t lenVenue = 0,
                             char *pszDate = nullptr, std::size_t lenDate = 0) const;
    static int listCompetitionFilesIn(const char *pszFolder, std::vector<sRolFileSearchRec> &list,
                                      char *pszChampionship = nullptr, std::size_t lenChampionship = 0,
                                      char *pszVenue = nullptr, std::size_t lenVenue = 0, char *pszDate = nullptr,
                                      std::size_t lenDate = 0);
    // Highest number among the folder's competition files, 0 when there is none.
    int getHighestNumber() const;
    static int getHighestNumberIn(const char *pszFolder);
    // Creates a competition file in pszFolder with the next free number (one
    // above the highest) and gives its full name in path. The folder's lock
    // (rol::folderLockTarget) is held while the number is chosen and the file
    // made, and the file is made only where no file of its name exists, so two
    // programs creating at once get two numbers and neither file replaces the
    // other. False with error naming the file (or lock file) and the reason.
    static bool createCompetitionIn(const char *pszFolder, const char *pszChampionship, const char *pszVenue,
                                    const char *pszDate, const char *pszCompetition, int iKind, int iCalcMethod,
                                    std::string &path, std::string &error);
    // Home folder, separator, "DATA%03dB.ROL". Cut to the buffer; returns
    // whether the whole name fitted.
    bool getFileNameForNumber(int iNumber, char *pszBuffer, std::size_t size) const;

    // ---- open competitions (one tab each) -------------------------------------------------

    // File names are compared without regard to case.
    bool isOpen(const char *pszFileName) const;
    int indexOf(const char *pszFileName) const;
    // Creates and loads the competition and appends it; returns its index.
    // A file that cannot be loaded is appended all the same.
    int open(const char *pszFileName);
    // Creates and loads the competition and appends it only when it loaded;
    // returns its index, or -1 with the data-file result code in *piLoadResult
    // (which receives RFC_OK on success; may be null).
    int openIfLoaded(const char *pszFileName, int *piLoadResult);
    // The competition at iCompNdx, or null outside the list.
    _Competition *get(int iCompNdx) const;
    int count() const;
    bool hasOpenCompetitions() const { return count() > 0; }
    // Removes the competition from the list and destroys it; a pending
    // hand-over for it is dropped. False when it is not in the list.
    bool close(_Competition *pCompetition);

    // ---- the file chosen in the competition selection --------------------------------------

    bool setCompToSwitchOrLoad(const char *pszFileName);
    // rol::ModelError "getCompToSwitchOrLoad: pszFileName too small" when it does not fit.
    void getCompToSwitchOrLoad(char *pszFileName, std::size_t size) const;

    // ---- hand-over from the remote controller link -----------------------------------------

    void postHandOver(_Competition *pCompetition, int iNumber);
    // True when a request is pending (a competition and a number > 0), with
    // both values. With bClear the request is also cleared in the same step,
    // so that a request posted meanwhile cannot be lost.
    bool takeHandOver(_Competition **ppCompetition, int *piNumber, bool bClear = false);
    void clearHandOver();

private:
    mutable std::mutex m_lock;
    char m_szHome[CHAMP_PATH_BUFFER] = {};
    std::vector<std::unique_ptr<_Competition>> m_competitions;
    char m_szCompToSwitchOrLoad[CHAMP_PATH_BUFFER] = {};
    _Competition *m_pHandOverCompetition = nullptr;
    int32_t m_iHandOverNumber = 0;
};
