// The competition data file DATA%03dB.ROL: a block file with a table of
// contents. Fixed blocks (base header, table of contents, extended header,
// order blocks, competitor records) and the result and victory blocks of
// results 1..8 each carry a CRC-16/ARC. Blocks are appended and never moved.
//
// Every operation opens the file, does its work and closes it again, and
// returns a result code (RFC_OK is 0). Nothing here throws.
//
// A write never changes the file in place: the operation builds the file's
// new bytes in memory and replaces the file as a whole (new file, flush,
// rename), under the file's lock. Inside a DataFileTransaction the writes of
// several operations gather in memory and replace the file once, at commit.
#pragma once

#include "model/records/roltypes.h"
#include "platform/rolfileio.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// ---- result codes --------------------------------------------------------------

enum eRolFileCode {
    RFC_OK = 0,
    RFC_OPEN = 1,         // the file could not be opened
    RFC_READ = 2,         // a block could not be read completely
    RFC_WRITE = 3,        // a block could not be written completely
    RFC_SEEK = 4,         // positioning in the file failed
    RFC_CRC = 6,          // a block's CRC does not match
    RFC_INCONSISTENT = 7, // a consistency check of the table of contents or a block header failed
    RFC_AREA_FULL = 8,    // the competitor area must grow but cannot
    RFC_CLOSE = 9,        // the file could not be closed
    RFC_LOCKED = 10,      // another program is writing the file and did not finish in time
    RFC_CHANGED = 11,     // another program changed the file since it was read
};

// Short English description of a result code, for messages.
const char *RolFileCodeText(int iCode);

// The last failure of an operation of this thread, naming the file and the
// reason ("/x/DATA001B.ROL: no space left on device"); empty after success.
const std::string &RolFileLastError();
// Sets RolFileLastError to "<path>: <reason>".
void RolFileNoteFailure(const char *pszPath, const std::string &reason);
// RolFileLastError, or the file and the code's text when it is empty.
std::string RolFileFailure(const char *pszPath, int iCode);
// The file as this thread last read or wrote it.
rol::FileStamp RolFileLastStamp();

// Gathers every write of this thread to the file until commit, which replaces
// the file once; reads inside the transaction see the gathered writes. A
// transaction not committed changes nothing. A transaction opened while one
// is open joins it (its commit does nothing; the outer one writes). The
// caller holds the file's lock (rol::FileLock) for the whole transaction.
class DataFileTransaction
{
public:
    explicit DataFileTransaction(const char *pszPath);
    ~DataFileTransaction();
    DataFileTransaction(const DataFileTransaction &) = delete;
    DataFileTransaction &operator=(const DataFileTransaction &) = delete;

    // Anything written so far.
    bool changed() const;
    // RFC_OK, or the code of the first write that failed inside, or RFC_WRITE
    // when the file could not be replaced (RolFileLastError tells why).
    int commit();

private:
    struct OpenTransaction *m_pState = nullptr;
};

// ---- the time-log line of a change --------------------------------------------------

// Hands the time-log line (with its newline) that records the change of this
// thread's open transaction to its commit. The commit writes a note of the
// line beside the data file (PendingLogName), replaces the data file, appends
// the line to the log at logPath and removes the note, all under the data
// file's lock, so the line is on disk with the save. Without an open
// transaction the line is dropped.
void DataFileLogLine(const std::string &logPath, const std::string &line);
// Why the last commit of this thread could not append its time-log line
// ("<log>: <reason>"); empty when it was written or there was none. The
// change itself is stored all the same.
const std::string &RolFileLastLogError();
// ".<name>.log-pending" beside the data file.
std::string PendingLogName(const char *pszPath);
// A program stopped after a save replaced the data file and before its
// time-log line was written leaves the note: when the data file still holds
// the bytes that save wrote, the line is appended now, marked with a last
// field "recovered" (once: a line already in the log is not added again);
// otherwise the save never happened and the note goes. Runs under the data
// file's lock, and does nothing while another program holds it. Every load
// and every commit of the file calls it. True when a line was recovered.
bool RolFileRecoverLog(const char *pszPath);

// ---- file layout -------------------------------------------------------------------

constexpr uint16_t OEM_FILE_TAG = 0x4443; // "CD": strings in the OEM code page
constexpr uint16_t OEM_CODE_PAGE = 850;
constexpr int BH_SIZE = 256;
constexpr int TOC_SIZE = 768;
constexpr int EXT_HEADER_SIZE = 1024;
constexpr int ORDER_BLOCK_SIZE = 104;
constexpr int COMPETITOR_REC_SIZE = 688;
constexpr int RESULT_LINE_SIZE = 38;
constexpr int RESULT_HEADER_SIZE = 32;
constexpr int VICTORY_HEADER_SIZE = 16;
constexpr int CREATE_ALLOC_LIMIT = 65532;
constexpr uint32_t NEW_FILE_SIZE = 2360;

struct tsTocEntry {
    uint32_t Start; // file offset, 0 = not allocated
    uint32_t Size;
    uint16_t No; // result number, or order number 0..3
};

// The table of contents as held in memory between calls.
struct tsToc {
    uint16_t Size;
    uint8_t bMemTocChanged; // memory only: changed since it was last written
    uint8_t bIsNewFormat;   // memory only, never set
    uint32_t FileAllocPtr;
    uint32_t TocStart;
    uint32_t BaseHeaderStart;
    uint32_t BaseHeaderSize;
    uint32_t ExtHeaderStart;
    uint32_t ExtHeaderSize;
    uint32_t CompetitorAreaStart;
    uint32_t CompetitorAreaSize;
    uint16_t CompetitorNoMax;
    uint16_t CompetitorNoUsed;
    uint16_t CompetitorRecSize;
    uint16_t ResultTocStartRel;
    uint16_t ResultTocNo;
    uint16_t CalcTocStartRel;
    uint16_t CalcTocNo;
    uint16_t OrderTocStartRel;
    uint16_t OrderTocNo;
    tsTocEntry ResultToc[TOC_CALC_MAX];
    tsTocEntry CalcToc[TOC_CALC_MAX];
    tsTocEntry OrderToc[TOC_ORDER_MAX];
};

// Sizes of the result and victory blocks for a competitor area of cntMax slots.
constexpr uint32_t ResultBlockSize(int cntMax)
{
    return static_cast<uint32_t>(cntMax) * RESULT_LINE_SIZE + 34;
}
constexpr uint32_t VictoryBlockSize(int cntMax)
{
    return static_cast<uint32_t>(cntMax) * static_cast<uint32_t>(cntMax + 2) + 18;
}

// ---- CRC-16/ARC ------------------------------------------------------------------------

class cCRC
{
public:
    cCRC() = default;
    void reset() { m_crc = 0; }
    void add(const void *pData, std::size_t len);
    uint16_t value() const { return m_crc; }
    static uint16_t of(const void *pData, std::size_t len);

private:
    uint16_t m_crc = 0;
};

// ---- operations -----------------------------------------------------------------------------

// Writes a new file: headers, table of contents and three empty order blocks.
int CreateCompetitionFile(const char *pszPath, const char *pszChampionship, const char *pszVenue, const char *pszDate,
                          const char *pszCompetition, int iKind, int iCalcMethod);

// Reads only the base header. Each buffer may be null; given buffers are
// cleared first and receive NUL-terminated text (cut to their length).
// *pbIsOem tells whether the file keeps its strings in the OEM code page.
int ReadCompetitionHeader(const char *pszPath, char *pszChampionship, std::size_t lenChampionship, char *pszVenue,
                          std::size_t lenVenue, char *pszDate, std::size_t lenDate, char *pszCompetition,
                          std::size_t lenCompetition, bool *pbIsOem = nullptr);

// Loads the table of contents (pToc may be null: a temporary one is used) and,
// when given, KDA and the competitor table (TMaxTene records at pTene).
int LoadCompetition(const char *pszPath, tsToc *pToc, KDA *pKda, Teilnehmer *pTene);

// Saves KDA and the competitor table into an existing file, growing the
// competitor area when needed.
int SaveCompetition(const char *pszPath, tsToc *pToc, const KDA *pKda, const Teilnehmer *pTene);

// Result r (1..8): the result table and the table of victories. Either may be
// null on loading. A result that was never saved loads as cleared tables.
int LoadResult(const char *pszPath, tsToc *pToc, int iResultNo, Erg *pErg, TovRow *pTov);
int SaveResult(const char *pszPath, tsToc *pToc, int iResultNo, const Erg *pErg, const TovRow *pTov);

// Diagnostic listing of the table of contents.
std::string FormatToc(const tsToc *pToc);
void DumpToc(FILE *pStream, const tsToc *pToc);

// Target slot count of the competitor area for u used records: the smallest
// multiple of 4 that is at least u + 8, never above TMaxTene.
int CompetitorAreaTarget(int cntUsed);
