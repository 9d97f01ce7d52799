// One open competition: the in-memory records (KDA, the competitor table,
// one result table and one table of victories), the table of contents of its
// data file, the file's name and the per-competition state of the main
// window and the mark input.
//
// The members are separated by guard words that are always 0. A stray write
// past the end of one of the fixed name buffers lands on a guard word, and
// checkGuard, which the accessors run on entry and exit, reports it.
#pragma once

#include "model/file/rolfile.h"
#include "model/records/roltypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class toFileInformation;

// Size of the file name, competition name and time-log file name buffers.
constexpr std::size_t COMP_NAME_BUFFER = 1024;
// Name of the time log, kept beside the competition's data file.
constexpr const char *TIME_LOG_FILE_NAME = "rurada.tlg";

class _Competition
{
public:
    _Competition();
    ~_Competition();
    _Competition(const _Competition &) = delete;
    _Competition &operator=(const _Competition &) = delete;

    // Shows one "Information" box per guard word that is not 0.
    void checkGuard(const char *pszLabel) const;

    // ---- names -------------------------------------------------------------------

    // Takes the data file's name; the time log moves to the file's folder.
    void setCompFileName(const char *pszCompFileName);
    // Copies the file name; rol::ModelError when it does not fit.
    void getCompFileName(char *pszBuffer, std::size_t size) const;
    // The same as a wide string; size is the buffer's size in bytes.
    void getCompFileName(wchar_t *pwszBuffer, std::size_t size) const;
    // Copies the competition name of the last load or save; rol::ModelError when it does not fit.
    void getCompName(char *pszBuffer, std::size_t size) const;
    // Full name of the data file as resolved on disk.
    const toFileInformation &fileInformation() const { return *m_pFileInformation; }

    // Copies the time-log file name when it fits; returns whether it did.
    bool getTimeLogFilename(char *pszBuffer, std::size_t size) const;
    // Returns false and keeps the old name when the name does not fit.
    bool setTimeLogFilename(const char *pszTimeLogFileName);

    // ---- records -----------------------------------------------------------------

    // The records in memory; they live as long as the competition. data() is
    // the KDA, competitors() the TMaxTene competitor records (start number n
    // at index n - 1), result() and victories() the result table and the
    // TMaxTene rows of the table of victories of the last loaded or
    // calculated result.
    KDA &data() const;
    Teilnehmer *competitors() const;
    Erg &result() const;
    TovRow *victories() const;

    // The same through out-arguments, as the older callers use them.
    void getKDA(KDA **ppKDA) const;
    void getCompetitorList(Teilnehmer **ppCompetitorList) const;
    void getErg(Erg **ppErg) const;
    void getTov(TovRow **ppTov) const;

    bool queryAllowChange() const;
    void setAllowChange(bool bAllowChange);

    int getLastNode() const { return m_iLastNode; }
    void setLastNode(int iNode) { m_iLastNode = iNode; }
    int getMarkInputPart() const { return m_iMarkInputPart; }

    // ---- storage (data-file result codes) ----------------------------------------

    // Each of these takes the competition's lock for its own duration.
    int load();
    // Outside a transaction a save refuses (RFC_CHANGED) when another program
    // changed the file since this competition last read or wrote it; a save
    // that fails leaves the table of contents as it was.
    int save();
    // Inside a transaction, for a caller that stores every result afterwards:
    // save, but when the competitor area must grow and cannot grow in place
    // (result blocks lie behind it), write the file anew in a fresh layout,
    // headers and competitors, without any result block. Outside a
    // transaction the same as save.
    int saveMakingRoom();
    // Result r (1..8); either table may be null on loading.
    int loadResult(int iResultNo, Erg *pErg, TovRow *pTov);
    int saveResult(int iResultNo, const Erg *pErg, const TovRow *pTov);
    static bool createFile(const char *pszPath, const char *pszChampionship, const char *pszVenue, const char *pszDate,
                           const char *pszCompetition, int iKind, int iCalcMethod);

    // ---- editing -------------------------------------------------------------------

    // Competitor n (1..TMaxTene), or every record for n == 0; other n are ignored.
    void clearCompMarks(int iSkater);
    void clearShortMarks(int iSkater);
    void clearLongMarks(int iSkater);
    void clearMarks(int iSkater);
    void clearJury();
    void clearSkatingOrders();
    // Removes competitor n from the table and the skating orders and
    // renumbers the later ones; false when n is not a competitor.
    bool deleteCompetitor(int iSkater);

    // 1-based position of the skater in the skating order of part iPart
    // (0..2 for parts 1..3), 0 when the skater is not in it.
    int getOrderPosition(int iPart, int iSkater) const;
    // "Result " + " - " + the competition name, cut to the buffer.
    void getResultTitle(char *pszBuffer, std::size_t size) const;
    bool hasResult(int iResultNo) const;
    bool isInternational() const;

    // ---- the file on disk ----------------------------------------------------------

    // Whether the data file on disk is no longer the one this competition last
    // read or wrote (another program saved it, or it was removed). A window
    // showing the competition asks this when it gets the focus or on a timer
    // and reloads (reload) when nothing typed is pending.
    bool changedOnDisk() const;
    // Loads the file again; on failure the records in memory stay as they were.
    int reload();
    // The failure of the last load or save of this thread, naming the file
    // and the reason.
    static std::string lastFileError();

    // ---- the competition's lock ----------------------------------------------------

    // Serialises every change between the GUI thread and the remote controller
    // link. Recursive, so an operation may call operations that lock again.
    void lock() { m_lock.lock(); }
    void unlock() { m_lock.unlock(); }

    // ---- mark entry (under the lock, in this order: put, commit, unlock, log) --------
    // The log functions take the competition's lock (not the file's) for
    // reading the records.

    // One performance's marks of competitor iSkater (1..TMaxTene); only the
    // low byte of each of the cntMarks values (at most nine) is stored.
    void putFigureMarks(int iSkater, int iFigure, int cntMarks, const int32_t *pMarks);
    void putShortAMarks(int iSkater, int cntMarks, const int32_t *pMarks);
    void putShortBMarks(int iSkater, int cntMarks, const int32_t *pMarks);
    void putLongAMarks(int iSkater, int cntMarks, const int32_t *pMarks);
    void putLongBMarks(int iSkater, int cntMarks, const int32_t *pMarks);

    // Totals and flags after new marks, then save. rol::ModelError when the
    // competitor number is outside 1..96 (nothing is changed then). Returns
    // whether the save succeeded.
    bool commitComp(int iSkater);
    bool commitShort(int iSkater);
    bool commitLong(int iSkater);

    // Recalculates and stores the results the part feeds; each out-argument
    // (may be null) receives the competitor's place in that result, 0 when
    // unplaced. iSkater 0 recalculates without places.
    void recalcComp(int iSkater, int *piPlace1, int *piPlace4, int *piPlace6);
    void recalcShort(int iSkater, int *piPlace2);
    void recalcLong(int iSkater, int *piPlaceLong, int *piPlace6);

    // Time-log lines after an entry; false (with the file and the reason in
    // *pError when given) when the line could not be written.
    bool logComp(int iSkater, int iFigure, std::string *pError = nullptr);
    bool logShort(int iSkater, std::string *pError = nullptr);
    bool logLong(int iSkater, std::string *pError = nullptr);

    void setMarkInputPart(int iPart);
    // Recalculates the part whose mark input was shown last, once, when the
    // user leaves it.
    void clearMII();

    // Names of figures and dances, from the name tables.
    static std::string figureName(int iNumber, char cVariant);
    static std::string compulsoryDanceName(int iNumber);
    static std::string ospDanceName(int iNumber);
    static int figureNameCount();
    static int compulsoryDanceNameCount();
    static int ospDanceNameCount();

private:
    friend struct CompetitionTestAccess;
    class GuardScope;

    // Guard word 1..18.
    const uint32_t *guardWord(int iGuard) const;
    void clearMarkBlocks(int iSkater, void (*pfnClearLines)(Teilnehmer *), const int *pResults, int cntResults);
    void copyCompetitionName();
    MarkLine *markLineFor(int iSkater, int iLine);
    void putMarks(int iSkater, int iLine, int cntMarks, const int32_t *pMarks);
    bool commit(int iSkater, int iPart);
    int calcResult(int iResult, int iSkater);

    // The order of the members is part of the design: each guard word sits
    // directly behind the member whose overrun it detects.
    uint32_t m_guard1 = 0;
    uint32_t m_guard2 = 0;
    std::unique_ptr<KDA> m_pKDA;
    uint32_t m_guard3 = 0;
    std::unique_ptr<tsToc> m_pToc;
    uint32_t m_guard4 = 0;
    std::unique_ptr<Teilnehmer[]> m_pTene;
    uint32_t m_guard5 = 0;
    std::unique_ptr<Erg> m_pErg;
    uint32_t m_guard6 = 0;
    std::unique_ptr<TovRow[]> m_pTov;
    uint32_t m_guard7 = 0;
    std::unique_ptr<toFileInformation> m_pFileInformation;
    uint32_t m_guard8 = 0;
    bool m_bAllowChange = true;
    uint32_t m_guard9 = 0;
    char m_szCompFileName[COMP_NAME_BUFFER] = {};
    uint32_t m_guard10 = 0;
    char m_szCompName[COMP_NAME_BUFFER] = {};
    uint32_t m_guard11 = 0;
    uint32_t m_guard12 = 0;
    char szTimeLogFileName[COMP_NAME_BUFFER] = {};
    uint32_t m_guard13 = 0;
    uint8_t m_iMarkInputPart = 0;
    uint32_t m_guard14 = 0;
    int32_t m_iLastNode = -1;
    uint32_t m_guard15 = 0;
    mutable std::recursive_mutex m_lock;
    uint32_t m_guard16 = 0;
    uint32_t m_guard17 = 0;
    uint32_t m_guard18 = 0;

    friend class CompetitionTransaction;
    // The file as this competition last read or wrote it.
    rol::FileStamp m_stamp;
    // Open CompetitionTransactions of the thread that holds m_lock; changed
    // and read under m_lock only.
    std::atomic<int> m_cntTransactions{0};
};

// One change of a competition and its data file: takes the competition's
// lock and the file's lock (waiting at most waitMs for another writer),
// reloads the competition when the file changed on disk since it was last
// read or written, gathers every write and replaces the file once on commit.
// A transaction that is not committed, or whose commit fails, leaves the file
// as it was and puts the records, the table of contents and the result buffers
// back as they were when it began. Transactions nest: an inner one joins the
// outer one.
class CompetitionTransaction
{
public:
    // What the transaction does when the file on disk is no longer the one
    // the competition last read or wrote.
    enum class OnChangedFile {
        Reload, // load it again and work on it
        Refuse, // keep the records in memory and refuse (RFC_CHANGED)
    };

    explicit CompetitionTransaction(_Competition &comp, int waitMs = rol::FILE_LOCK_WAIT_MS,
                                    OnChangedFile onChanged = OnChangedFile::Reload);
    ~CompetitionTransaction();
    CompetitionTransaction(const CompetitionTransaction &) = delete;
    CompetitionTransaction &operator=(const CompetitionTransaction &) = delete;

    // The locks are held and the records are those of the file on disk.
    bool ok() const { return m_error.empty(); }
    // Why not, naming the file and the reason.
    const std::string &error() const { return m_error; }
    // Writes the gathered changes; false with error() on failure.
    bool commit();

private:
    void rollBack();

    _Competition &m_comp;
    std::unique_lock<std::recursive_mutex> m_compLock;
    rol::FileLock m_fileLock;
    std::unique_ptr<DataFileTransaction> m_pFile;
    struct Snapshot;
    std::unique_ptr<Snapshot> m_pSnapshot;
    std::string m_error;
    bool m_bOuter = false;
    bool m_bDone = false;
};
