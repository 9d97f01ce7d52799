// Holds one competition's records in memory and moves them to and from its data file. Accessors
// and storage methods run guard-word checks through GuardScope, and the storage methods take the
// recursive competition lock. Writes go through writeAlone, which outside a transaction takes the
// file lock and refuses a file whose stamp no longer matches m_stamp. CompetitionTransaction
// snapshots memory, gathers the writes in a DataFileTransaction and replaces the file on commit,
// restoring the snapshot on any failure; m_cntTransactions tells save and saveResult whether they
// run inside one. The editing methods change memory only and leave storing to the caller.
#define ROL_MODULE "model/competition/rolcompetition"

#include "model/competition/rolcompetition.h"

#include "model/file/rolfileinfo.h"
#include "platform/codepage.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// One per member m_guard1 to m_guard18; guardWord's table must list the same number.
constexpr int CNT_GUARDS = 18;
// Guards 1..5 name the operation that found the damage; the later ones do not.
constexpr int CNT_LABELLED_GUARDS = 5;

// Result blocks (result numbers) that depend on each part's marks.
constexpr int kCompResults[] = {RES_COMP, RES_COMP_SHORT, RES_COMBINED};
// The mixed results appear in the list of every part they combine, so clearMarks clears them more
// than once and each pass sets the same empty values.
constexpr int kShortResults[] = {RES_SHORT, RES_COMP_SHORT, RES_SHORT_LONG, RES_COMBINED};
constexpr int kLongResults[] = {RES_LONG, RES_SHORT_LONG, RES_COMBINED};

// A damaged file can hold a competitor count above the table's size; every
// loop over competitors or order positions stays inside the tables.
int boundedSkaterCount(const KDA &kda)
{
    // Example: a count of -3 gives 0, and a count above TMaxTene gives TMaxTene.
    return std::clamp<int>(kda.cntSkater, 0, TMaxTene);
}

[[noreturn]] void raiseTooSmall(const char *pszWhat, std::size_t len)
{
    // The message ends with the length of the text without its terminating zero; the caller's
    // buffer must be larger than that.
    throw rol::ModelError(std::string(pszWhat) + std::to_string(len));
}

} // namespace

// Checks the guard words when an accessor starts and again when it ends.
class _Competition::GuardScope
{
public:
    // With no leave label the entry label is reused, so both checks name the same operation.
    GuardScope(const _Competition *pComp, const char *pszEnter, const char *pszLeave = nullptr)
        : m_pComp(pComp)
        , m_pszLeave(pszLeave ? pszLeave : pszEnter)
    {
        m_pComp->checkGuard(pszEnter);
    }
    // Runs on every exit, including an exception thrown by raiseTooSmall, so an overrun during the
    // accessor is reported as well.
    ~GuardScope() { m_pComp->checkGuard(m_pszLeave); }
    GuardScope(const GuardScope &) = delete;
    GuardScope &operator=(const GuardScope &) = delete;

private:
    const _Competition *m_pComp;
    const char *m_pszLeave;
};

_Competition::_Competition()
    : m_pKDA(std::make_unique<KDA>())
    , m_pToc(std::make_unique<tsToc>())
    , m_pTene(new Teilnehmer[TMaxTene]())
    , m_pErg(std::make_unique<Erg>())
    , m_pTov(new TovRow[TMaxTene]())
    , m_pFileInformation(std::make_unique<toFileInformation>())
{
}

_Competition::~_Competition()
{
    checkGuard("~Competition");
}

const uint32_t *_Competition::guardWord(int iGuard) const
{
    // Built on each call; iGuard - 1 maps the 1-based guard number onto the table.
    const uint32_t *const guards[CNT_GUARDS] = {
        &m_guard1,  &m_guard2,  &m_guard3,  &m_guard4,  &m_guard5,  &m_guard6,  &m_guard7,  &m_guard8,  &m_guard9,
        &m_guard10, &m_guard11, &m_guard12, &m_guard13, &m_guard14, &m_guard15, &m_guard16, &m_guard17, &m_guard18,
    };
    ROL_ASSERT(iGuard >= 1 && iGuard <= CNT_GUARDS);
    return guards[iGuard - 1];
}

void _Competition::checkGuard(const char *pszLabel) const
{
    for (int iGuard = 1; iGuard <= CNT_GUARDS; ++iGuard) {
        // The guard words are never written, so any nonzero value means a write ran past the
        // member before it.
        if (*guardWord(iGuard) == 0)
            continue;
        char szText[256];
        if (iGuard <= CNT_LABELLED_GUARDS)
            std::snprintf(szText, sizeof szText, "_Competition::checkGuard in %s fails on guard %d",
                          pszLabel ? pszLabel : "", iGuard);
        else
            std::snprintf(szText, sizeof szText, "_Competition::checkGuard fails on guard %d", iGuard);
        // Reports and carries on without throwing, so a damaged guard is reported again by every
        // later check.
        rol::messageBox(szText, "Information", rol::MsgButtons::Ok, rol::MsgIcon::Information);
    }
}

// ---- names --------------------------------------------------------------------------------

void _Competition::setCompFileName(const char *pszCompFileName)
{
    GuardScope guard(this, "setCompFileName");
    ROL_ASSERT(pszCompFileName != NULL);

    rol::copyToBuffer(m_szCompFileName, sizeof m_szCompFileName, pszCompFileName, std::strlen(pszCompFileName));
    m_pFileInformation->init(pszCompFileName);

    // The time log of mark entry lies beside the data file.
    if (std::strlen(pszCompFileName) < COMP_NAME_BUFFER) {
        const std::filesystem::path folder = std::filesystem::path(pszCompFileName).parent_path();
        if (!folder.empty()) {
            const std::string timeLog = (folder / TIME_LOG_FILE_NAME).string();
            debugPrint("SetTimeLogFilename %s\n", timeLog.c_str());
            setTimeLogFilename(timeLog.c_str());
        }
    }
}

void _Competition::getCompFileName(char *pszBuffer, std::size_t size) const
{
    GuardScope guard(this, "getCompFileName");
    const std::size_t len = std::strlen(m_szCompFileName);
    // A null buffer is treated like one that is too small; len must leave room for the terminating
    // zero.
    if (pszBuffer == nullptr || len >= size)
        raiseTooSmall("_Competition::getCompFileName: ", len);
    std::memcpy(pszBuffer, m_szCompFileName, len + 1);
}

void _Competition::getCompFileName(wchar_t *pwszBuffer, std::size_t size) const
{
    GuardScope guard(this, "getCompFileName");
    const std::size_t len = std::strlen(m_szCompFileName);
    // The size counts bytes; a wide character takes more than one.
    const std::size_t capacity = size / sizeof(wchar_t);
    if (pwszBuffer == nullptr || len >= capacity)
        raiseTooSmall("_Competition::getCompFileName: ", len);
    for (std::size_t i = 0; i < len; ++i)
        pwszBuffer[i] = static_cast<wchar_t>(rol::cp1252ToUnicode(static_cast<unsigned char>(m_szCompFileName[i])));
    pwszBuffer[len] = L'\0';
}

void _Competition::getCompName(char *pszBuffer, std::size_t size) const
{
    // Checks the guards by hand instead of through a GuardScope; the check labelled (2) also runs
    // before the exception leaves.
    checkGuard("getCompName");
    const std::size_t len = std::strlen(m_szCompName);
    if (pszBuffer == nullptr || len >= size) {
        checkGuard("getCompName (2)");
        raiseTooSmall("_Competition::getCompName: ", len);
    }
    std::memcpy(pszBuffer, m_szCompName, len + 1);
    checkGuard("getCompName (2)");
}

bool _Competition::getTimeLogFilename(char *pszBuffer, std::size_t size) const
{
    GuardScope guard(this, "getTimeLogFilename");
    const std::size_t len = std::strlen(szTimeLogFileName);
    // Unlike the file-name getters, a short buffer gives false instead of an exception.
    if (pszBuffer == nullptr || len >= size)
        return false;
    std::memcpy(pszBuffer, szTimeLogFileName, len + 1);
    return true;
}

bool _Competition::setTimeLogFilename(const char *pszTimeLogFileName)
{
    GuardScope guard(this, "setTimeLogFilename");
    ROL_ASSERT(pszTimeLogFileName != NULL);
    // A cut name would send the time log to some other file.
    const std::size_t len = std::strlen(pszTimeLogFileName);
    if (len >= sizeof szTimeLogFileName)
        return false;
    std::memcpy(szTimeLogFileName, pszTimeLogFileName, len + 1);
    return true;
}

// ---- records --------------------------------------------------------------------------------

KDA &_Competition::data() const
{
    GuardScope guard(this, "data");
    return *m_pKDA;
}

Teilnehmer *_Competition::competitors() const
{
    GuardScope guard(this, "competitors");
    return m_pTene.get();
}

Erg &_Competition::result() const
{
    GuardScope guard(this, "result");
    return *m_pErg;
}

TovRow *_Competition::victories() const
{
    GuardScope guard(this, "victories");
    return m_pTov.get();
}

void _Competition::getKDA(KDA **ppKDA) const
{
    GuardScope guard(this, "getKDA");
    ROL_ASSERT(ppKDA != NULL);
    *ppKDA = m_pKDA.get();
}

void _Competition::getCompetitorList(Teilnehmer **ppCompetitorList) const
{
    GuardScope guard(this, "getCompetitorList");
    ROL_ASSERT(ppCompetitorList != NULL);
    *ppCompetitorList = m_pTene.get();
}

void _Competition::getErg(Erg **ppErg) const
{
    GuardScope guard(this, "getErg");
    ROL_ASSERT(ppErg != NULL);
    *ppErg = m_pErg.get();
}

void _Competition::getTov(TovRow **ppTov) const
{
    GuardScope guard(this, "getTov");
    ROL_ASSERT(ppTov != NULL);
    *ppTov = m_pTov.get();
}

bool _Competition::queryAllowChange() const
{
    GuardScope guard(this, "queryAllowChange");
    debugPrint("_Competition::queryAllowChange: %s\n", m_bAllowChange ? "true" : "false");
    return m_bAllowChange;
}

void _Competition::setAllowChange(bool bAllowChange)
{
    GuardScope guard(this, "setAllowChange");
    m_bAllowChange = bAllowChange;
    debugPrint("_Competition::setAllowChange: %s\n", m_bAllowChange ? "true" : "false");
}

// ---- storage ----------------------------------------------------------------------------------

void _Competition::copyCompetitionName()
{
    // Called after every load, save, reload and rollback, so getCompName follows the KDA in
    // memory.
    rol::copyToBuffer(m_szCompName, sizeof m_szCompName, m_pKDA->szCompetition, sizeof m_pKDA->szCompetition);
}

int _Competition::load()
{
    // The lock is taken before the guard check, so the whole load, including the stamp update, is
    // serialised.
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    GuardScope guard(this, "load");
    const char *pszPath = m_pFileInformation->fullName();
    const int rc = LoadCompetition(pszPath, m_pToc.get(), m_pKDA.get(), m_pTene.get());
    // After a failed load the stamp is reset to a default FileStamp instead of being kept from an
    // earlier file.
    m_stamp = rc == RFC_OK ? RolFileLastStamp() : rol::FileStamp{};
    // Runs whatever rc is, copying what the KDA holds after the attempt.
    copyCompetitionName();
    char szText[DEBUG_PRINT_BUFFER];
    std::snprintf(szText, sizeof szText, "LoadCompetition %d %s", rc, pszPath);
    debugPrint("_Competition::load: [rc=%d] %s\n", rc, szText);
    return rc;
}

namespace {

// A write outside a transaction: under the file's lock, and only onto the
// file this competition last read or wrote. A write that fails puts the
// table of contents back, so that memory does not claim a block the file
// does not hold.
template <typename Write>
int writeAlone(const char *pszPath, rol::FileStamp &stamp, tsToc &toc, bool bInTransaction, Write write)
{
    // Inside a transaction the transaction holds the file lock, has already checked the stamp and
    // restores the table of contents on rollback, so the write runs bare.
    if (bInTransaction)
        return write();
    rol::FileLock lock;
    std::string error;
    // The lock object lives until the function returns, so the stamp check and the write run under
    // it.
    if (!lock.acquire(pszPath, rol::FILE_LOCK_WAIT_MS, error)) {
        RolFileNoteFailure(nullptr, error);
        rol::errorPrint("%s: %s\n", pszPath, error.c_str());
        return RFC_LOCKED;
    }
    // A stamp that records no existing file skips the comparison.
    if (stamp.bExists && rol::fileStamp(pszPath) != stamp) {
        RolFileNoteFailure(pszPath, std::string(RolFileCodeText(RFC_CHANGED)) + "; load it again");
        rol::errorPrint("%s: %s\n", pszPath, RolFileCodeText(RFC_CHANGED));
        return RFC_CHANGED;
    }
    // Example: a SaveResult that records a new block in the table of contents and then fails would
    // leave memory naming that block; restoring the copy undoes this.
    const tsToc before = toc;
    const int rc = write();
    if (rc == RFC_OK)
        stamp = RolFileLastStamp();
    else
        toc = before;
    return rc;
}

} // namespace

int _Competition::save()
{
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    GuardScope guard(this, "_Competition::save: Enter", "_Competition::save: Leave");
    const char *pszPath = m_pFileInformation->fullName();
    // m_cntTransactions > 0 tells writeAlone that an open transaction of this thread already holds
    // the file lock; the count is read under m_lock, as its rule requires.
    const int rc = writeAlone(pszPath, m_stamp, *m_pToc, m_cntTransactions > 0,
                              [&] { return SaveCompetition(pszPath, m_pToc.get(), m_pKDA.get(), m_pTene.get()); });
    copyCompetitionName();
    char szText[DEBUG_PRINT_BUFFER];
    std::snprintf(szText, sizeof szText, "SaveCompetition %d %s", rc, pszPath);
    debugPrint("_Competition::save: [rc=%d] %s\n", rc, szText);
    return rc;
}

int _Competition::saveMakingRoom()
{
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    GuardScope guard(this, "saveMakingRoom");
    const tsToc &current = *m_pToc;
    // Must grow means more competitors than the area's capacity in a file that has a competitor
    // area; can grow means the allocation pointer ends exactly at the area's end. Example: start
    // 100, size 50 and FileAllocPtr 150 can grow, while FileAllocPtr 300 cannot.
    const bool bMustGrow = m_pKDA->cntSkater > current.CompetitorNoMax && current.CompetitorAreaStart != 0;
    const bool bCanGrow = current.FileAllocPtr == current.CompetitorAreaStart + current.CompetitorAreaSize;
    // A count above TMaxTene cannot be held by the tables, so it falls back to a plain save.
    if (m_cntTransactions == 0 || !bMustGrow || bCanGrow || m_pKDA->cntSkater > TMaxTene)
        return save();
    const char *pszPath = m_pFileInformation->fullName();
    // The headers' texts are written by the save that follows.
    int rc = CreateCompetitionFile(pszPath, "", "", "", "", m_pKDA->Wettbewerb, m_pKDA->CalcMethod);
    tsToc toc{};
    if (rc == RFC_OK) {
        auto pKda = std::make_unique<KDA>();
        std::unique_ptr<Teilnehmer[]> pTene(new Teilnehmer[TMaxTene]());
        // The fresh file is loaded into throwaway records only to obtain its table of contents.
        rc = LoadCompetition(pszPath, &toc, pKda.get(), pTene.get());
    }
    if (rc == RFC_OK)
        rc = SaveCompetition(pszPath, &toc, m_pKDA.get(), m_pTene.get());
    // The new table of contents is adopted only when every step succeeded; otherwise memory keeps
    // the old one.
    if (rc == RFC_OK)
        *m_pToc = toc;
    copyCompetitionName();
    debugPrint("_Competition::saveMakingRoom: new layout [rc=%d] %s\n", rc, pszPath);
    return rc;
}

int _Competition::loadResult(int iResultNo, Erg *pErg, TovRow *pTov)
{
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    GuardScope guard(this, "loadResult");
    // Reading needs neither the file lock nor the stamp check.
    const int rc = LoadResult(m_pFileInformation->fullName(), m_pToc.get(), iResultNo, pErg, pTov);
    debugPrint("_Competition::loadResult: %d [rc=%d]\n", iResultNo, rc);
    return rc;
}

int _Competition::saveResult(int iResultNo, const Erg *pErg, const TovRow *pTov)
{
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    GuardScope guard(this, "saveResult");
    const char *pszPath = m_pFileInformation->fullName();
    const int rc = writeAlone(pszPath, m_stamp, *m_pToc, m_cntTransactions > 0,
                              [&] { return SaveResult(pszPath, m_pToc.get(), iResultNo, pErg, pTov); });
    debugPrint("_Competition::saveResult: %d [rc=%d]\n", iResultNo, rc);
    return rc;
}

bool _Competition::changedOnDisk() const
{
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    // No GuardScope here, unlike the other storage methods.
    return rol::fileStamp(m_pFileInformation->fullName()) != m_stamp;
}

int _Competition::reload()
{
    std::lock_guard<std::recursive_mutex> locked(m_lock);
    GuardScope guard(this, "reload");
    const char *pszPath = m_pFileInformation->fullName();
    auto pToc = std::make_unique<tsToc>();
    auto pKda = std::make_unique<KDA>();
    std::unique_ptr<Teilnehmer[]> pTene(new Teilnehmer[TMaxTene]());
    // Loaded into temporaries first, so a failing load cannot leave memory half replaced.
    const int rc = LoadCompetition(pszPath, pToc.get(), pKda.get(), pTene.get());
    if (rc != RFC_OK)
        return rc;
    m_stamp = RolFileLastStamp();
    *m_pToc = *pToc;
    *m_pKDA = *pKda;
    // All TMaxTene records are copied, not only the loaded count, so stale records beyond the
    // count are overwritten too.
    std::copy(pTene.get(), pTene.get() + TMaxTene, m_pTene.get());
    copyCompetitionName();
    debugPrint("_Competition::reload: %s\n", pszPath);
    return RFC_OK;
}

std::string _Competition::lastFileError()
{
    return RolFileLastError();
}

// ---- transactions ---------------------------------------------------------------------------

// Everything of the competition that a change may touch in memory.
struct CompetitionTransaction::Snapshot {
    KDA kda;
    tsToc toc;
    // The arrays are not value-initialised; the transaction's constructor fills them right after
    // creating the snapshot.
    std::unique_ptr<Teilnehmer[]> pTene{new Teilnehmer[TMaxTene]};
    std::unique_ptr<Erg> pErg{new Erg};
    std::unique_ptr<TovRow[]> pTov{new TovRow[TMaxTene]};
};

// The competition lock is taken in the member initialiser, before the counter or the file is
// touched, and is held for the transaction's whole life.
CompetitionTransaction::CompetitionTransaction(_Competition &comp, int waitMs, OnChangedFile onChanged)
    : m_comp(comp)
    , m_compLock(comp.m_lock)
{
    const char *pszPath = comp.m_pFileInformation->fullName();
    // Only the thread's outermost transaction takes the file lock, checks the stamp and snapshots
    // memory; an inner one returns with an empty error and joins it.
    m_bOuter = comp.m_cntTransactions.load() == 0;
    ++comp.m_cntTransactions;
    if (!m_bOuter)
        return;
    // On failure, acquire fills m_error, so ok() turns false; no snapshot exists yet, and a
    // rollback leaves memory alone.
    if (!m_fileLock.acquire(pszPath, waitMs, m_error))
        return;
    if (comp.m_stamp != rol::fileStamp(pszPath)) {
        if (onChanged == OnChangedFile::Refuse) {
            m_error = std::string(pszPath) + ": " + RolFileCodeText(RFC_CHANGED) + "; load it again";
            return;
        }
        // Reloading before the snapshot makes the snapshot the file's current state, so a later
        // rollback returns memory to what is on disk.
        const int rc = comp.reload();
        if (rc != RFC_OK) {
            m_error = RolFileFailure(pszPath, rc);
            return;
        }
    }
    m_pSnapshot = std::make_unique<Snapshot>();
    m_pSnapshot->kda = *comp.m_pKDA;
    m_pSnapshot->toc = *comp.m_pToc;
    std::copy(comp.m_pTene.get(), comp.m_pTene.get() + TMaxTene, m_pSnapshot->pTene.get());
    *m_pSnapshot->pErg = *comp.m_pErg;
    // The rows of the table of victories are copied bytewise, and the competitor records by
    // assignment.
    std::memcpy(m_pSnapshot->pTov.get(), comp.m_pTov.get(), sizeof(TovRow) * TMaxTene);
    // Created last, so m_pFile exists exactly when an outer transaction is ok().
    m_pFile = std::make_unique<DataFileTransaction>(pszPath);
}

CompetitionTransaction::~CompetitionTransaction()
{
    // The counter drops after the rollback. The members are destroyed afterwards in reverse order
    // of declaration, so the file lock is released before the competition lock.
    if (m_bOuter && !m_bDone)
        rollBack();
    --m_comp.m_cntTransactions;
}

void CompetitionTransaction::rollBack()
{
    m_bDone = true;
    // Dropping the file transaction without committing it discards the gathered writes.
    m_pFile.reset();
    // Memory goes back to what it was when the transaction began: the file's
    // records, its table of contents and the result buffers.
    if (!m_pSnapshot)
        return;
    *m_comp.m_pKDA = m_pSnapshot->kda;
    *m_comp.m_pToc = m_pSnapshot->toc;
    std::copy(m_pSnapshot->pTene.get(), m_pSnapshot->pTene.get() + TMaxTene, m_comp.m_pTene.get());
    *m_comp.m_pErg = *m_pSnapshot->pErg;
    std::memcpy(m_comp.m_pTov.get(), m_pSnapshot->pTov.get(), sizeof(TovRow) * TMaxTene);
    m_comp.copyCompetitionName();
    m_pSnapshot.reset();
}

bool CompetitionTransaction::commit()
{
    // An inner transaction writes nothing; the outermost commit writes everything once.
    if (!m_bOuter)
        return ok();
    if (!ok()) {
        rollBack();
        return false;
    }
    const char *pszPath = m_comp.m_pFileInformation->fullName();
    const int rc = m_pFile->commit();
    if (rc != RFC_OK) {
        m_error = RolFileFailure(pszPath, rc);
        const rol::FileStamp now = rol::fileStamp(pszPath);
        // An unchanged stamp means the old file is still in place, so memory is put back to match
        // it.
        if (now == m_comp.m_stamp) {
            rollBack();
            return false;
        }
        // The new file was renamed into place before the failure (the folder's
        // flush failed): the file holds what memory holds, so memory stays.
        m_bDone = true;
        m_pFile.reset();
        m_pSnapshot.reset();
        // The new stamp is kept so that the next transaction does not take its own file for one
        // changed by another program.
        m_comp.m_stamp = now;
        return false;
    }
    m_bDone = true;
    m_pFile.reset();
    m_pSnapshot.reset();
    m_comp.m_stamp = RolFileLastStamp();
    return true;
}

bool _Competition::createFile(const char *pszPath, const char *pszChampionship, const char *pszVenue,
                              const char *pszDate, const char *pszCompetition, int iKind, int iCalcMethod)
{
    // Static: the file is created without touching any open competition.
    return CreateCompetitionFile(pszPath, pszChampionship, pszVenue, pszDate, pszCompetition, iKind, iCalcMethod) ==
           RFC_OK;
}

// ---- editing ------------------------------------------------------------------------------------

void _Competition::clearMarkBlocks(int iSkater, void (*pfnClearLines)(Teilnehmer *), const int *pResults,
                                   int cntResults)
{
    // 0 selects every record, and 1 to TMaxTene selects the record at index n - 1; any other value
    // does nothing.
    if (iSkater < 0 || iSkater > TMaxTene)
        return;
    const int iFirst = iSkater == 0 ? 0 : iSkater - 1;
    const int iLast = iSkater == 0 ? TMaxTene - 1 : iSkater - 1;
    for (int i = iFirst; i <= iLast; ++i) {
        Teilnehmer &skater = m_pTene[i];
        pfnClearLines(&skater);
        for (int k = 0; k < cntResults; ++k) {
            // Result numbers start at 1, while ResultBlock and GrandTotal are indexed from 0.
            const int iBlock = pResults[k] - 1;
            skater.ResultBlock[iBlock] = sResultBlock{};
            skater.GrandTotal[iBlock] = 0;
        }
    }
}

void _Competition::clearCompMarks(int iSkater)
{
    clearMarkBlocks(iSkater, ClearCompLines, kCompResults, static_cast<int>(std::size(kCompResults)));
}

void _Competition::clearShortMarks(int iSkater)
{
    clearMarkBlocks(iSkater, ClearShortLines, kShortResults, static_cast<int>(std::size(kShortResults)));
}

void _Competition::clearLongMarks(int iSkater)
{
    clearMarkBlocks(iSkater, ClearLongLines, kLongResults, static_cast<int>(std::size(kLongResults)));
}

void _Competition::clearMarks(int iSkater)
{
    clearCompMarks(iSkater);
    clearShortMarks(iSkater);
    clearLongMarks(iSkater);
}

void _Competition::clearJury()
{
    KDA &kda = *m_pKDA;
    kda.cntJudges = 0;
    std::memset(kda.szReferee, 0, sizeof kda.szReferee);
    std::memset(kda.szRefereeNat, 0, sizeof kda.szRefereeNat);
    std::memset(kda.szAssistent, 0, sizeof kda.szAssistent);
    std::memset(kda.szAssistentNat, 0, sizeof kda.szAssistentNat);
    for (sJudge &judge : kda.Judge)
        judge = sJudge{};
}

void _Competition::clearSkatingOrders()
{
    // Clears every position of all skating orders, not just those up to the competitor count.
    std::memset(m_pKDA->SkatingOrder, 0, sizeof m_pKDA->SkatingOrder);
}

bool _Competition::deleteCompetitor(int iSkater)
{
    KDA &kda = *m_pKDA;
    // The bounded count keeps the shifts below inside the tables even with a damaged count.
    const int cntSkater = boundedSkaterCount(kda);
    if (iSkater < 1 || iSkater > cntSkater)
        return false;

    // Example: count 5, order {3,5,1,4,2}, deleting 4. The shift gives {3,5,1,2,2}, the last slot
    // then becomes 0 to give {3,5,1,2,0}, and renumbering turns 5 into 4, giving {3,4,1,2,0}.
    for (int16_t(&order)[TMaxTene] : kda.SkatingOrder) {
        int16_t *const pEnd = order + cntSkater;
        int16_t *const pFound = std::find(order, pEnd, static_cast<int16_t>(iSkater));
        if (pFound != pEnd) {
            std::copy(pFound + 1, pEnd, pFound);
            order[cntSkater - 1] = 0;
        }
        // Renumbering runs even when n is not in this order, and it stops before the last slot.
        for (int k = 0; k < cntSkater - 1; ++k)
            if (order[k] > iSkater)
                --order[k];
    }

    // The old last record stays where it is; it lies beyond the count now.
    Teilnehmer *const pTene = m_pTene.get();
    // Record n + 1 moves to index n - 1 and so on, so start number n is again found at index n -
    // 1.
    std::copy(pTene + iSkater, pTene + cntSkater, pTene + iSkater - 1);
    kda.cntSkater = static_cast<int16_t>(kda.cntSkater - 1);
    return true;
}

int _Competition::getOrderPosition(int iPart, int iSkater) const
{
    // The asserts use the raw count, while the search below uses the bounded one.
    const int cntSkater = m_pKDA->cntSkater;
    ROL_ASSERT(iSkater > 0 && cntSkater);
    ROL_ASSERT(iPart >= 0 && iPart < 3);
    const int16_t *const order = m_pKDA->SkatingOrder[iPart];
    const int cntPositions = boundedSkaterCount(*m_pKDA);
    for (int k = 0; k < cntPositions; ++k)
        if (order[k] == iSkater)
            return k + 1;
    return 0;
}

void _Competition::getResultTitle(char *pszBuffer, std::size_t size) const
{
    if (pszBuffer == nullptr || size == 0)
        return;
    const std::string name = rol::fieldStr(m_pKDA->szCompetition);
    // Example: the name Juniors gives "Result  - Juniors", with two spaces. snprintf cuts the text
    // to size - 1 characters and always terminates it.
    std::snprintf(pszBuffer, size, "%s - %s", "Result ", name.c_str());
}

bool _Competition::hasResult(int iResultNo) const
{
    const uint8_t *const bActive = m_pKDA->bPartActive;
    switch (iResultNo) {
    case RES_COMP:
    case RES_SHORT:
    case RES_LONG:
        // The single-part results index bPartActive with the result number itself.
        return bActive[iResultNo] != 0;
    case RES_COMP_SHORT:
        return bActive[PART_COMP] && bActive[PART_SHORT];
    case RES_SHORT_LONG:
        return bActive[PART_SHORT] && bActive[PART_LONG];
    case RES_COMBINED:
        return bActive[PART_COMP] && bActive[PART_LONG];
    default:
        // Any other number, including 0, has no result.
        return false;
    }
}

bool _Competition::isInternational() const
{
    return IsInternationalMethod(m_pKDA->CalcMethod);
}
