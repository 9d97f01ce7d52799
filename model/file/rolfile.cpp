// Reads and writes the competition data file. It holds a base header at offset 0, a table of
// contents that locates the extended header, the order blocks, the competitor area and the victory
// and result blocks of each result, and each block carries a CRC in its last two bytes. Each
// public load or save opens a BlockFile, which either reads straight from disk or works on an
// in-memory byte image that replaces the whole file on close under a file lock; inside a
// DataFileTransaction on the same path, all opens share one image that commit writes. The first
// failing step leaves an RFC_ code in the BlockFile, later steps are skipped, and the reason goes
// to a thread-local error text. A save that carries a time-log line first writes a pending note
// beside the data file, so RolFileRecoverLog can append the line if the save stopped after the
// file was replaced. Saves need a table of contents from a successful create or load, since every
// write checks toc.Size.
#define ROL_MODULE "model/file/rolfile"

#include "model/file/rolfile.h"

#include "platform/codepage.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "platform/rolplatform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

namespace {

// ---- little-endian fields in a byte image ---------------------------------------------

using Bytes = std::vector<unsigned char>;

// The put and get helpers store and fetch little-endian integers at a byte offset; the offset plus
// the field width must lie inside the image.
void put8(Bytes &b, std::size_t off, unsigned v)
{
    b[off] = static_cast<unsigned char>(v & 0xFF);
}
void put16(Bytes &b, std::size_t off, unsigned v)
{
    b[off] = static_cast<unsigned char>(v & 0xFF);
    b[off + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
// Byte i takes bits 8i..8i+7, so 0x12345678 is stored as 78 56 34 12.
void put32(Bytes &b, std::size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
unsigned get8(const Bytes &b, std::size_t off)
{
    return b[off];
}
uint16_t get16(const Bytes &b, std::size_t off)
{
    // The two bytes are combined and then narrowed, e.g. bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(b[off] | (b[off + 1] << 8));
}
uint32_t get32(const Bytes &b, std::size_t off)
{
    return static_cast<uint32_t>(b[off]) | (static_cast<uint32_t>(b[off + 1]) << 8) |
           (static_cast<uint32_t>(b[off + 2]) << 16) | (static_cast<uint32_t>(b[off + 3]) << 24);
}

// Text field of memory size memSize into a file slot of fileSize bytes, of
// which at most usedSize characters are kept; OEM conversion covers the slot.
void putText(Bytes &b, std::size_t off, std::size_t fileSize, std::size_t usedSize, const char *pField,
             std::size_t memSize, bool bOem)
{
    // The whole slot is zeroed first, so slot bytes past the copied text are 0 in the file; the
    // nation slots keep only SZ_NATION characters of their 8 bytes.
    char *slot = reinterpret_cast<char *>(&b[off]);
    std::memset(slot, 0, fileSize);
    rol::copyField(slot, usedSize, pField, memSize);
    // The conversion runs over the full slot, zero padding included.
    if (bOem)
        rol::ansiToOemBuff(slot, fileSize);
}

// File slot into a memory field; at most memSize characters are kept and the
// OEM conversion covers the whole memory field.
void getText(const Bytes &b, std::size_t off, std::size_t fileSize, char *pField, std::size_t memSize, bool bOem)
{
    rol::copyField(pField, memSize, reinterpret_cast<const char *>(&b[off]), fileSize);
    if (bOem)
        rol::oemToAnsiBuff(pField, memSize);
}

// Stores the CRC of all preceding bytes in the last two bytes of a fixed block.
void sealBlock(Bytes &b)
{
    // The CRC of the first size-2 bytes is stored little-endian in the last two, so blockCheck
    // over the sealed block yields 0.
    put16(b, b.size() - 2, cCRC::of(b.data(), b.size() - 2));
}

// A fixed block is intact when the CRC over the whole block is 0.
uint16_t blockCheck(const Bytes &b)
{
    return cCRC::of(b.data(), b.size());
}

uint32_t roundUp4(uint32_t n)
{
    // Rounds up to a multiple of 4: 1 to 4 give 4, 5 gives 8, and 0 stays 0.
    return (n + 3u) & ~3u;
}

// A consistency check of the file: traced with its condition; the operation stops.
bool check(bool bCondition, const char *pszCondition, int &rc)
{
    // rc takes RFC_INCONSISTENT only if no earlier failure is recorded, so the first failure's
    // code survives; the caller must stop when this returns false.
    if (bCondition)
        return true;
    debugPrint("rolfile: check failed: %s\n", pszCondition);
    if (rc == RFC_OK)
        rc = RFC_INCONSISTENT;
    return false;
}

// ---- the open file ----------------------------------------------------------------------

} // namespace

// The transaction this thread has open, if any: the file's bytes as they will
// be written when it commits.
struct OpenTransaction {
    // The data file of the transaction; only BlockFiles opened on this exact path string join it.
    std::string path;
    std::vector<unsigned char> image;
    std::vector<unsigned char> original; // the bytes on disk when the transaction read them
    // Set once image holds the file or a create emptied it, so later opens in the transaction do
    // not read the disk again.
    bool bLoaded = false;
    // Set by the close of any BlockFile that wrote; commit writes only when it is set.
    bool bChanged = false;
    // The first failure code that a BlockFile close reported; later failures do not overwrite it,
    // and any value but RFC_OK stops commit from writing.
    int rcFailed = RFC_OK;
    // The error text that belongs to rcFailed, which commit restores as the last error.
    std::string failure;
    std::string logPath; // the time-log line written with the commit
    // The line appended to logPath; commit writes it only when both logPath and logLine are
    // nonempty.
    std::string logLine;
};

namespace {

// Each thread has at most one open transaction; BlockFile checks this pointer to decide whether to
// work on the shared image.
thread_local OpenTransaction *t_pTransaction = nullptr;
// The reason of the last failure on this thread; it is cleared by each BlockFile constructor and
// by a successful replace.
thread_local std::string t_lastError;
// Kept apart from t_lastError because a failed log append does not fail the save; each commit
// clears it.
thread_local std::string t_lastLogError;
// The stamp of the file last opened for reading, loaded or written on this thread, as
// RolFileLastStamp returns it.
thread_local rol::FileStamp t_lastStamp;

void noteError(const std::string &path, const std::string &reason)
{
    // An empty path gives just the reason, as when RolFileNoteFailure is called with a null path.
    t_lastError = path.empty() ? reason : path + ": " + reason;
}

// Reads the whole file into image; false with the reason noted when it cannot.
bool loadImage(const std::string &path, Bytes &image)
{
    std::string error;
    if (!rol::readWholeFile(path, image, error)) {
        t_lastError = error;
        return false;
    }
    // Records the file's stamp as of this load for RolFileLastStamp.
    t_lastStamp = rol::fileStamp(path);
    return true;
}

// One opened data file. Reading outside a transaction reads the file itself;
// writing works on the file's bytes in memory, which replace the file as a
// whole when the file is closed (or, inside a transaction, when the
// transaction commits). The first failing step sets the code; every later
// step is skipped, and a write that failed leaves the file as it was.
class BlockFile
{
public:
    BlockFile(const char *pszPath, const char *pszMode)
        : m_path(pszPath)
        , m_bWrite(std::strcmp(pszMode, "rb") != 0)
    {
        // Cleared here so that, afterwards, t_lastError describes only this file's work.
        t_lastError.clear();
        const bool bCreate = std::strcmp(pszMode, "wb") == 0;
        // Inside a transaction on the same path, nothing is opened or locked here: reads and
        // writes go to the transaction's image, which is loaded from disk at most once.
        if (t_pTransaction && t_pTransaction->path == m_path) {
            OpenTransaction &tx = *t_pTransaction;
            m_pImage = &tx.image;
            // A create empties the shared image and marks the transaction changed, so commit
            // writes the image even if nothing is written into it.
            if (bCreate) {
                tx.image.clear();
                tx.bLoaded = true;
                tx.bChanged = true;
            } else if (!tx.bLoaded) {
                if (!loadImage(m_path, tx.image)) {
                    rc = RFC_OPEN;
                    return;
                }
                // The bytes as read are kept so that commit can skip writing an unchanged image.
                tx.original = tx.image;
                tx.bLoaded = true;
            }
            m_bOpen = true;
            return;
        }
        // A plain read keeps the FILE open and reads blocks on demand; m_pImage stays null, which
        // is how readAt picks the disk path.
        if (!m_bWrite) {
            m_pFile = std::fopen(pszPath, "rb");
            if (!m_pFile) {
                noteError(m_path, rol::systemReason(errno));
                rc = RFC_OPEN;
                return;
            }
            noteStamp();
            m_bOpen = true;
            return;
        }
        // A write of its own: one writer at a time, the whole file replaced.
        std::string error;
        // The lock is held from here until close; if it cannot be had within FILE_LOCK_WAIT_MS,
        // the result is RFC_LOCKED and nothing is read.
        if (!m_lock.acquire(m_path, rol::FILE_LOCK_WAIT_MS, error)) {
            t_lastError = error;
            rc = RFC_LOCKED;
            return;
        }
        m_pImage = &m_ownImage;
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
        // A create in a folder that does not exist fails as ENOENT before anything is written.
        if (bCreate && !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            noteError(m_path, rol::systemReason(ENOENT));
            rc = RFC_OPEN;
            return;
        }
        // An update reads the whole current file, so blocks that are not rewritten keep their
        // bytes.
        if (!bCreate && !loadImage(m_path, m_ownImage)) {
            rc = RFC_OPEN;
            return;
        }
        // Only updates keep the original; for creates m_original stays empty, hasOriginal is false
        // and close always writes.
        if (!bCreate)
            m_original = m_ownImage;
        m_bCreate = bCreate;
        m_bOwnWrite = true;
        m_bOpen = true;
    }
    // Only a plain read holds a FILE; an image write reaches the disk only through close, never
    // through the destructor.
    ~BlockFile()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    // Not copyable: the FILE, the lock and the image pointer belong to one object.
    BlockFile(const BlockFile &) = delete;
    BlockFile &operator=(const BlockFile &) = delete;

    bool isOpen() const { return m_bOpen; }
    // rc holds the first failure code; once it is set, every read and write returns false at once.
    bool ok() const { return rc == RFC_OK; }

    bool readAt(uint32_t off, Bytes &block)
    {
        if (!ok())
            return false;
        if (m_pImage) {
            // An image read fails with RFC_READ when the block reaches past the image, e.g. 16
            // bytes at offset 100 of a 110-byte image.
            if (static_cast<std::size_t>(off) + block.size() > m_pImage->size()) {
                rc = RFC_READ;
                return false;
            }
            std::memcpy(block.data(), m_pImage->data() + off, block.size());
            return true;
        }
        if (std::fseek(m_pFile, static_cast<long>(off), SEEK_SET) != 0) {
            rc = RFC_SEEK;
            return false;
        }
        // A short read, such as a file that ends inside the block, gives RFC_READ.
        if (std::fread(block.data(), 1, block.size(), m_pFile) != block.size()) {
            rc = RFC_READ;
            return false;
        }
        return true;
    }

    // As a write at a file position does: the gap before it reads as zeros.
    bool writeAt(uint32_t off, const Bytes &block)
    {
        if (!ok())
            return false;
        // Writing needs an image, which only a write-mode open provides, inside or outside a
        // transaction.
        ROL_ASSERT(m_pImage != nullptr && m_bWrite);
        const std::size_t end = static_cast<std::size_t>(off) + block.size();
        // Growing fills with zeros: a 4-byte write at offset 10 of an 8-byte image leaves bytes 8
        // and 9 zero and the image 14 bytes long.
        if (end > m_pImage->size())
            m_pImage->resize(end, 0);
        std::memcpy(m_pImage->data() + off, block.data(), block.size());
        // Passed to the transaction on close, so a transaction that only reads does not commit a
        // write.
        m_bChanged = true;
        return true;
    }

    // Ends the work on the file. A write of its own replaces the file now,
    // and only when everything before succeeded; inside a transaction a
    // failure keeps the transaction from committing. bCloseWins: a failed
    // close of a read gives RFC_CLOSE even after an earlier failure.
    int close(bool bCloseWins)
    {
        // A read file is closed first, so its close result can still change rc.
        if (m_pFile) {
            const int closeRc = std::fclose(m_pFile);
            m_pFile = nullptr;
            // E.g. after RFC_CRC, a failing fclose makes close(true) return RFC_CLOSE, while
            // close(false) keeps RFC_CRC.
            if (closeRc != 0 && (bCloseWins || rc == RFC_OK))
                rc = RFC_CLOSE;
        }
        // A constructor that failed left m_bOpen false, so close returns its code without touching
        // the file or the transaction.
        if (!m_bOpen)
            return rc;
        m_bOpen = false;
        // A failure without a reason of its own, such as a CRC mismatch, gets the code's text, so
        // RolFileLastError has something to show.
        if (rc != RFC_OK && t_lastError.empty())
            noteError(m_path, RolFileCodeText(rc));
        if (m_bOwnWrite) {
            // The same bytes as on disk: there is nothing to write.
            if (rc == RFC_OK && !(hasOriginal() && m_ownImage == m_original)) {
                std::string error;
                // A new file never replaces one that another program made meanwhile.
                if (!m_bCreate)
                    RolFileRecoverLog(m_path.c_str());
                // The two calls report success differently: createFileExclusive returns 0, while
                // replaceFile returns true.
                if (m_bCreate ? rol::createFileExclusive(m_path, m_ownImage.data(), m_ownImage.size(), error) == 0
                              : rol::replaceFile(m_path, m_ownImage.data(), m_ownImage.size(), error)) {
                    // Records the stamp of the file as it was just written.
                    noteStamp(rol::fileStamp(m_path));
                } else {
                    t_lastError = error;
                    rc = RFC_WRITE;
                }
            }
            // The lock is released whether the write happened, was skipped or failed.
            m_lock.release();
        } else if (m_bWrite && m_pImage) {
            // A write inside a transaction: nothing reaches the disk here; the change flag and the
            // first failure go to the transaction for commit.
            OpenTransaction &tx = *t_pTransaction;
            tx.bChanged = tx.bChanged || m_bChanged;
            if (rc != RFC_OK && tx.rcFailed == RFC_OK) {
                tx.rcFailed = rc;
                tx.failure = t_lastError;
            }
        }
        return rc;
    }

    // Public so that the module's helpers can record failures into it directly; it stays RFC_OK
    // until the first failing step.
    int rc = RFC_OK;

private:
    // Stamps the open FILE through fstat, so the stamp describes the opened file itself; on
    // Windows the path is stamped instead.
    void noteStamp()
    {
#if !defined(_WIN32)
        struct stat st {
        };
        if (::fstat(fileno(m_pFile), &st) != 0)
            return;
        rol::FileStamp stamp;
        stamp.bExists = true;
        stamp.device = static_cast<std::uint64_t>(st.st_dev);
        stamp.inode = static_cast<std::uint64_t>(st.st_ino);
        stamp.size = static_cast<std::uint64_t>(st.st_size);
        // Seconds and nanoseconds are combined into nanoseconds, e.g. 12 s and 500 ns give
        // 12000000500.
        stamp.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        t_lastStamp = stamp;
#else
        t_lastStamp = rol::fileStamp(m_path);
#endif
    }
    void noteStamp(const rol::FileStamp &stamp)
    {
        t_lastStamp = stamp;
    }

    std::string m_path;
    // True for every mode but "rb".
    bool m_bWrite = false;
    bool m_bOpen = false;
    // Set only for writes outside a transaction; these hold the lock and replace the file on
    // close.
    bool m_bOwnWrite = false;
    // Set for "wb" outside a transaction; close then creates the file exclusively instead of
    // replacing it.
    bool m_bCreate = false;
    // Set by writeAt and passed to the transaction on close.
    bool m_bChanged = false;
    FILE *m_pFile = nullptr;
    // Points at m_ownImage or at the transaction's image; it is null for plain reads.
    Bytes *m_pImage = nullptr;
    Bytes m_ownImage;
    // The bytes read at open, compared on close to skip an unchanged write; empty for creates.
    Bytes m_original;
    rol::FileLock m_lock;

    bool hasOriginal() const
    {
        // A file that was empty when read also counts as having no original, so its image is
        // always written.
        return !m_original.empty();
    }
};

// ---- base header ----------------------------------------------------------------------------

Bytes buildBaseHeader(uint16_t tag, const char *pszChampionship, std::size_t lenChampionship, const char *pszVenue,
                      std::size_t lenVenue, const char *pszDate, std::size_t lenDate, const char *pszCompetition,
                      std::size_t lenCompetition, const tsToc &toc)
{
    // Whether the texts are OEM-converted depends only on the tag passed in.
    const bool bOem = tag == OEM_FILE_TAG;
    Bytes b(BH_SIZE, 0);
    // Layout: the tag at 0, four text slots from byte 2 to 201, then the header size, the table
    // start and table size, the code page, and the CRC in the last two bytes.
    put16(b, 0, tag);
    putText(b, 2, 80, 80, pszChampionship, lenChampionship, bOem);
    putText(b, 82, 40, 40, pszVenue, lenVenue, bOem);
    putText(b, 122, 40, 40, pszDate, lenDate, bOem);
    putText(b, 162, 40, 40, pszCompetition, lenCompetition, bOem);
    // LoadCompetition reads these three fields back to find the table of contents before anything
    // else is known.
    put16(b, 242, toc.BaseHeaderSize);
    put32(b, 244, toc.TocStart);
    put16(b, 248, toc.Size);
    put16(b, 250, OEM_CODE_PAGE);
    sealBlock(b);
    return b;
}

// ---- table of contents -------------------------------------------------------------------------

constexpr std::size_t TOC_RESULT_OFF = 68;
// The three entry arrays sit at fixed offsets in the table block; each entry takes 16 bytes, of
// which Start, Size and No use the first ten.
constexpr std::size_t TOC_CALC_OFF = 196;
constexpr std::size_t TOC_ORDER_OFF = 324;
constexpr std::size_t TOC_ENTRY_SIZE = 16;

void putEntry(Bytes &b, std::size_t off, const tsTocEntry &e)
{
    put32(b, off, e.Start);
    put32(b, off + 4, e.Size);
    put16(b, off + 8, e.No);
}

// The entry's members are filled in order with Start, Size and No, read at offsets 0, 4 and 8.
tsTocEntry getEntry(const Bytes &b, std::size_t off)
{
    return tsTocEntry{get32(b, off), get32(b, off + 4), get16(b, off + 8)};
}

Bytes buildToc(const tsToc &toc)
{
    // The fields go to fixed offsets whatever counts and relative starts the table holds; bytes 42
    // and 43 stay zero.
    Bytes b(TOC_SIZE, 0);
    put16(b, 0, toc.Size);
    // bytes 2 and 3 are memory-only flags and always 0 in the file
    put32(b, 4, toc.FileAllocPtr);
    put32(b, 8, toc.TocStart);
    put32(b, 12, toc.BaseHeaderStart);
    put32(b, 16, toc.BaseHeaderSize);
    put32(b, 20, toc.ExtHeaderStart);
    put32(b, 24, toc.ExtHeaderSize);
    put32(b, 28, toc.CompetitorAreaStart);
    put32(b, 32, toc.CompetitorAreaSize);
    put16(b, 36, toc.CompetitorNoMax);
    put16(b, 38, toc.CompetitorNoUsed);
    put16(b, 40, toc.CompetitorRecSize);
    put16(b, 44, toc.ResultTocStartRel);
    put16(b, 46, toc.ResultTocNo);
    put16(b, 48, toc.CalcTocStartRel);
    put16(b, 50, toc.CalcTocNo);
    put16(b, 52, toc.OrderTocStartRel);
    put16(b, 54, toc.OrderTocNo);
    // The result and calc arrays both have TOC_CALC_MAX entries, and the order array has
    // TOC_ORDER_MAX.
    for (int i = 0; i < TOC_CALC_MAX; ++i) {
        putEntry(b, TOC_RESULT_OFF + i * TOC_ENTRY_SIZE, toc.ResultToc[i]);
        putEntry(b, TOC_CALC_OFF + i * TOC_ENTRY_SIZE, toc.CalcToc[i]);
    }
    for (int i = 0; i < TOC_ORDER_MAX; ++i)
        putEntry(b, TOC_ORDER_OFF + i * TOC_ENTRY_SIZE, toc.OrderToc[i]);
    sealBlock(b);
    return b;
}

void parseToc(const Bytes &b, tsToc &toc)
{
    // Clearing first also zeroes the memory-only flags, which the file does not store.
    std::memset(&toc, 0, sizeof toc);
    toc.Size = get16(b, 0);
    toc.FileAllocPtr = get32(b, 4);
    toc.TocStart = get32(b, 8);
    toc.BaseHeaderStart = get32(b, 12);
    toc.BaseHeaderSize = get32(b, 16);
    toc.ExtHeaderStart = get32(b, 20);
    toc.ExtHeaderSize = get32(b, 24);
    toc.CompetitorAreaStart = get32(b, 28);
    toc.CompetitorAreaSize = get32(b, 32);
    toc.CompetitorNoMax = get16(b, 36);
    toc.CompetitorNoUsed = get16(b, 38);
    toc.CompetitorRecSize = get16(b, 40);
    toc.ResultTocStartRel = get16(b, 44);
    toc.ResultTocNo = get16(b, 46);
    toc.CalcTocStartRel = get16(b, 48);
    toc.CalcTocNo = get16(b, 50);
    toc.OrderTocStartRel = get16(b, 52);
    toc.OrderTocNo = get16(b, 54);
    for (int i = 0; i < TOC_CALC_MAX; ++i) {
        toc.ResultToc[i] = getEntry(b, TOC_RESULT_OFF + i * TOC_ENTRY_SIZE);
        toc.CalcToc[i] = getEntry(b, TOC_CALC_OFF + i * TOC_ENTRY_SIZE);
    }
    for (int i = 0; i < TOC_ORDER_MAX; ++i)
        toc.OrderToc[i] = getEntry(b, TOC_ORDER_OFF + i * TOC_ENTRY_SIZE);
}

// Every write goes through a table of contents that a successful create or
// load produced; a cleared one (after a failed load) writes nothing.
bool tocUsable(const tsToc &toc, int &rc)
{
    // A table zeroed after a failed load has Size 0, so this check stops any write with
    // RFC_INCONSISTENT.
    return check(toc.Size == TOC_SIZE, "pToc->Size == sizeof(tsToc)", rc);
}

bool writeToc(BlockFile &file, tsToc &toc)
{
    // The table is sealed anew on every write, so a changed FileAllocPtr or entry is always
    // covered by its CRC.
    if (!tocUsable(toc, file.rc))
        return false;
    if (!file.writeAt(toc.TocStart, buildToc(toc)))
        return false;
    // Cleared once the write into the image succeeded; the file on disk changes only when the
    // BlockFile closes.
    toc.bMemTocChanged = 0;
    return true;
}

// Reads and checks the table of contents at toc.TocStart; on success the
// whole table is replaced by the file's and both memory flags are 0.
bool readToc(BlockFile &file, tsToc &toc)
{
    // The file says how long the table is; anything but our size would
    // make us read past the table or leave part of it unchecked.
    if (!check(toc.Size == TOC_SIZE, "pToc->Size == sizeof(tsToc)", file.rc))
        return false;
    // toc.TocStart and toc.Size must already hold the base header's values.
    Bytes b(TOC_SIZE);
    if (!file.readAt(toc.TocStart, b))
        return false;
    // The CRC is checked before parseToc, so a damaged table never overwrites the caller's fields.
    const uint16_t crc = blockCheck(b);
    if (crc != 0) {
        rol::errorPrint("CRC err in RWToc CRC is %4x expected %4x\n", crc, 0);
        file.rc = RFC_CRC;
        return false;
    }
    // Replaces every field, TocStart and Size included, with the file's own values.
    parseToc(b, toc);
    // Result and victory blocks have one line per slot and are read into
    // tables of TMaxTene lines; the used records must fit the area.
    return check(toc.CompetitorNoMax <= TMaxTene, "pToc->CompetitorNoMax <= TMaxTene", file.rc) &&
           check(toc.CompetitorNoUsed <= toc.CompetitorNoMax, "pToc->CompetitorNoUsed <= pToc->CompetitorNoMax",
                 file.rc);
}

// ---- extended header ------------------------------------------------------------------------

constexpr std::size_t EH_JUDGE9_COPY_NAME = 442;
// Offsets in the extended header: a second slot for Judge[8]'s name and nation, used when fewer
// than MaxJudges judges are counted, and the three 48-byte part descriptors.
constexpr std::size_t EH_JUDGE9_COPY_NATION = 474;
constexpr std::size_t EH_PART_DESC = 525;
constexpr std::size_t EH_PART_DESC_SIZE = 48;

Bytes buildExtHeader(const KDA &kda)
{
    const bool bOem = kda.FileTag == OEM_FILE_TAG;
    Bytes b(EXT_HEADER_SIZE, 0);
    // Each judge takes a 40-byte pair from offset 2, a 32-byte name and an 8-byte nation slot, for
    // all MaxJudges entries whatever cntJudges says.
    put16(b, 0, static_cast<uint16_t>(kda.cntJudges));
    for (int i = 0; i < MaxJudges; ++i) {
        putText(b, 2 + 40 * i, 32, 32, kda.Judge[i].szName, SZ_PERSON_NAME, bOem);
        putText(b, 34 + 40 * i, 8, SZ_NATION, kda.Judge[i].szNation, SZ_NATION, bOem);
    }
    putText(b, 362, 32, 32, kda.szReferee, SZ_PERSON_NAME, bOem);
    putText(b, 394, 8, SZ_NATION, kda.szRefereeNat, SZ_NATION, bOem);
    putText(b, 402, 32, 32, kda.szAssistent, SZ_PERSON_NAME, bOem);
    putText(b, 434, 8, SZ_NATION, kda.szAssistentNat, SZ_NATION, bOem);
    // With fewer judges counted, Judge[8] is also stored in the second slot, and parseExtHeader
    // reads it back from there last, so that copy is the one loaded.
    if (kda.cntJudges < MaxJudges) {
        putText(b, EH_JUDGE9_COPY_NAME, 32, 32, kda.Judge[8].szName, SZ_PERSON_NAME, bOem);
        putText(b, EH_JUDGE9_COPY_NATION, 8, SZ_NATION, kda.Judge[8].szNation, SZ_NATION, bOem);
    }
    put8(b, 522, kda.Wettbewerb);
    put8(b, 523, kda.CalcMethod);
    // Byte 524 holds bPartActive[0], and each part descriptor holds bPartActive[p + 1], so
    // CNT_PARTS + 1 flags are used.
    put8(b, 524, kda.bPartActive[0]);
    const int16_t mult[3] = {kda.MultComp, kda.MultShort, kda.MultLong};
    const int16_t div[3] = {kda.DivComp, kda.DivShort, kda.DivLong};
    for (int p = 0; p < CNT_PARTS; ++p) {
        const std::size_t off = EH_PART_DESC + p * EH_PART_DESC_SIZE;
        put8(b, off, kda.bPartActive[p + 1]);
        // Only the first part stores the figure count and the combined flag; the others store 1
        // and 0, which parseExtHeader does not read back.
        put8(b, off + 2, p == 0 ? static_cast<unsigned>(kda.cntFigures) : 1u);
        put8(b, off + 3, p == 0 ? static_cast<unsigned>(kda.bCompShortCombined) : 0u);
        // Multipliers and divisors are stored as single bytes, so only their low byte is kept.
        put8(b, off + 4, static_cast<unsigned>(mult[p]));
        put8(b, off + 5, static_cast<unsigned>(div[p]));
    }
    put8(b, 717, static_cast<unsigned>(kda.cntSkater));
    std::memcpy(&b[718], kda.Reserved, sizeof kda.Reserved);
    // Figure numbers and variants use a 4-byte stride from offset 782, one pair per compulsory
    // mark.
    for (int i = 0; i < CNT_MARKS_COMP; ++i) {
        put8(b, 782 + 4 * i, static_cast<unsigned>(kda.FigureNo[i]));
        put8(b, 783 + 4 * i, static_cast<unsigned char>(kda.FigureVariant[i]));
    }
    std::memcpy(&b[798], kda.Option, sizeof kda.Option);
    sealBlock(b);
    return b;
}

// Counts in the header that later code uses as loop bounds and indices.
bool extHeaderInRange(const Bytes &b, int &rc)
{
    // cntJudges is read as a signed value, so a stored 0xFFFF counts as -1 and fails the range
    // check.
    const int16_t cntJudges = static_cast<int16_t>(get16(b, 0));
    return check(cntJudges >= 0 && cntJudges <= MaxJudges, "cntJudges >= 0 && cntJudges <= MaxJudges", rc) &&
           check(get8(b, 717) <= TMaxTene, "cntSkater <= TMaxTene", rc) &&
           check(get8(b, EH_PART_DESC + 2) <= CNT_MARKS_COMP, "cntFigures <= CNT_MARKS_COMP", rc);
}

// Expects a block that passed its CRC and extHeaderInRange; the counts are taken as read.
void parseExtHeader(const Bytes &b, KDA &kda, bool bOem)
{
    kda.cntJudges = static_cast<int16_t>(get16(b, 0));
    for (int i = 0; i < MaxJudges; ++i) {
        getText(b, 2 + 40 * i, 32, kda.Judge[i].szName, SZ_PERSON_NAME, bOem);
        getText(b, 34 + 40 * i, 8, kda.Judge[i].szNation, SZ_NATION, bOem);
    }
    if (kda.cntJudges < MaxJudges) {
        getText(b, EH_JUDGE9_COPY_NAME, 32, kda.Judge[8].szName, SZ_PERSON_NAME, bOem);
        getText(b, EH_JUDGE9_COPY_NATION, 8, kda.Judge[8].szNation, SZ_NATION, bOem);
    }
    getText(b, 362, 32, kda.szReferee, SZ_PERSON_NAME, bOem);
    getText(b, 394, 8, kda.szRefereeNat, SZ_NATION, bOem);
    getText(b, 402, 32, kda.szAssistent, SZ_PERSON_NAME, bOem);
    getText(b, 434, 8, kda.szAssistentNat, SZ_NATION, bOem);
    kda.Wettbewerb = static_cast<uint8_t>(get8(b, 522));
    kda.CalcMethod = static_cast<uint8_t>(get8(b, 523));
    kda.bPartActive[0] = static_cast<uint8_t>(get8(b, 524));
    int16_t *mult[3] = {&kda.MultComp, &kda.MultShort, &kda.MultLong};
    int16_t *div[3] = {&kda.DivComp, &kda.DivShort, &kda.DivLong};
    for (int p = 0; p < CNT_PARTS; ++p) {
        const std::size_t off = EH_PART_DESC + p * EH_PART_DESC_SIZE;
        kda.bPartActive[p + 1] = static_cast<uint8_t>(get8(b, off));
        if (p == 0) {
            kda.cntFigures = static_cast<int16_t>(get8(b, off + 2));
            kda.bCompShortCombined = static_cast<int16_t>(get8(b, off + 3));
        }
        *mult[p] = static_cast<int16_t>(get8(b, off + 4));
        *div[p] = static_cast<int16_t>(get8(b, off + 5));
    }
    kda.cntSkater = static_cast<int16_t>(get8(b, 717));
    std::memcpy(kda.Reserved, &b[718], sizeof kda.Reserved);
    for (int i = 0; i < CNT_MARKS_COMP; ++i) {
        kda.FigureNo[i] = static_cast<int16_t>(get8(b, 782 + 4 * i));
        kda.FigureVariant[i] = static_cast<char>(get8(b, 783 + 4 * i));
    }
    std::memcpy(kda.Option, &b[798], sizeof kda.Option);
}

// ---- order blocks ------------------------------------------------------------------------------------

Bytes buildOrderBlock(const KDA &kda, int iNum)
{
    // Byte 2 holds the part number; from byte 6, each competitor slot has one byte of the skating
    // order, so only the low byte of each value is kept.
    Bytes b(ORDER_BLOCK_SIZE, 0);
    put16(b, 2, static_cast<unsigned>(iNum));
    for (int k = 0; k < TMaxTene; ++k)
        put8(b, 6 + k, static_cast<unsigned>(kda.SkatingOrder[iNum][k]));
    sealBlock(b);
    return b;
}

bool orderBlockUsable(const tsToc &toc, int iNum, int &rc)
{
    // An entry with Start or Size 0 was never allocated; using it would read or write at offset 0,
    // over the base header.
    return check(toc.OrderToc[iNum].Start > 0, "pToc->OrderToc[iNum].Start > 0", rc) &&
           check(toc.OrderToc[iNum].Size > 0, "pToc->OrderToc[iNum].Size > 0", rc);
}

// ---- competitor records ---------------------------------------------------------------------------------

constexpr std::size_t TC_MARK_LINES = 226;
// In a competitor record, 12-byte mark lines start at 226, and 45-byte result blocks start at 322:
// a complete flag, ten 32-bit judge totals and the grand total.
constexpr std::size_t TC_RESULT_BLOCKS = 322;
constexpr std::size_t TC_RESULT_BLOCK_SIZE = 45;

Bytes buildCompetitor(const Teilnehmer &t, int iNum, bool bOem)
{
    Bytes b(COMPETITOR_REC_SIZE, 0);
    // Bytes 0 and 1 hold the record's own index, which LoadCompetition checks against the record's
    // position in the area.
    put16(b, 0, static_cast<unsigned>(iNum));
    for (int i = 0; i < CNT_NAME_SLOTS; ++i) {
        putText(b, 2 + 40 * i, 32, 32, t.szName[i], SZ_PERSON_NAME, bOem);
        putText(b, 34 + 40 * i, 8, SZ_NATION, t.szNation[i], SZ_NATION, bOem);
    }
    putText(b, 202, 8, SZ_NATION, t.szAssoc, SZ_NATION, bOem);
    std::memcpy(&b[210], t.Reserved1, sizeof t.Reserved1);
    put8(b, 214, t.bCalledBack);
    std::memcpy(&b[215], t.Reserved2, sizeof t.Reserved2);
    std::memcpy(&b[218], t.RemovedCode, sizeof t.RemovedCode);
    for (int k = 0; k < MAX_MARK_LINES; ++k) {
        const std::size_t off = TC_MARK_LINES + 12 * k;
        const MarkLine &line = t.Line[k];
        put8(b, off, line.bEntered);
        // Marks are single bytes from byte 1 of the line, and the 16-bit sum sits at byte 10.
        for (int j = 0; j < _COUNT_MAX_MARK_; ++j)
            put8(b, off + 1 + j, static_cast<uint8_t>(line.Mark[j]));
        put16(b, off + 10, static_cast<uint16_t>(line.Sum));
    }
    for (int r = 0; r < CNT_RESULT_BLOCKS; ++r) {
        const std::size_t off = TC_RESULT_BLOCKS + TC_RESULT_BLOCK_SIZE * r;
        const sResultBlock &block = t.ResultBlock[r];
        put8(b, off, block.bComplete);
        // All ten judge-total slots are written, whatever the judge count.
        for (int j = 0; j < 10; ++j)
            put32(b, off + 1 + 4 * j, static_cast<uint32_t>(block.JudgeTotal[j]));
        put32(b, off + 41, static_cast<uint32_t>(t.GrandTotal[r]));
    }
    sealBlock(b);
    return b;
}

// Does not read the index at bytes 0 and 1; LoadCompetition checks it before calling this.
void parseCompetitor(const Bytes &b, Teilnehmer &t, bool bOem)
{
    for (int i = 0; i < CNT_NAME_SLOTS; ++i) {
        getText(b, 2 + 40 * i, 32, t.szName[i], SZ_PERSON_NAME, bOem);
        getText(b, 34 + 40 * i, 8, t.szNation[i], SZ_NATION, bOem);
    }
    getText(b, 202, 8, t.szAssoc, SZ_NATION, bOem);
    std::memcpy(t.Reserved1, &b[210], sizeof t.Reserved1);
    t.bCalledBack = static_cast<uint8_t>(get8(b, 214));
    std::memcpy(t.Reserved2, &b[215], sizeof t.Reserved2);
    std::memcpy(t.RemovedCode, &b[218], sizeof t.RemovedCode);
    for (int k = 0; k < MAX_MARK_LINES; ++k) {
        const std::size_t off = TC_MARK_LINES + 12 * k;
        MarkLine &line = t.Line[k];
        line.bEntered = static_cast<uint8_t>(get8(b, off));
        for (int j = 0; j < _COUNT_MAX_MARK_; ++j)
            line.Mark[j] = static_cast<int8_t>(get8(b, off + 1 + j));
        line.Sum = static_cast<int16_t>(get16(b, off + 10));
    }
    for (int r = 0; r < CNT_RESULT_BLOCKS; ++r) {
        const std::size_t off = TC_RESULT_BLOCKS + TC_RESULT_BLOCK_SIZE * r;
        sResultBlock &block = t.ResultBlock[r];
        block.bComplete = static_cast<uint8_t>(get8(b, off));
        for (int j = 0; j < 10; ++j)
            block.JudgeTotal[j] = static_cast<int32_t>(get32(b, off + 1 + 4 * j));
        t.GrandTotal[r] = static_cast<int32_t>(get32(b, off + 41));
    }
}

bool competitorUsable(const tsToc &toc, int iNum, int &rc)
{
    // An index must lie both inside the allocated slots and among the used records.
    return check(iNum < toc.CompetitorNoMax, "iNum < pToc->CompetitorNoMax", rc) &&
           check(iNum < toc.CompetitorNoUsed, "iNum < pToc->CompetitorNoUsed", rc);
}

uint32_t competitorOffset(const tsToc &toc, int iNum)
{
    // Records are packed without gaps: record 3 starts 3 * COMPETITOR_REC_SIZE bytes after
    // CompetitorAreaStart.
    return toc.CompetitorAreaStart + static_cast<uint32_t>(iNum) * COMPETITOR_REC_SIZE;
}

// ---- allocation ------------------------------------------------------------------------------------------

uint32_t allocate(tsToc &toc, uint32_t size)
{
    // A bump allocator at the end of the file that never gives space back: size 10 taken at 100
    // returns 100 and moves the pointer to 112.
    const uint32_t start = toc.FileAllocPtr;
    toc.FileAllocPtr += roundUp4(size);
    return start;
}

// Sizes the competitor area for cntUsed records; the area only grows while
// nothing has been allocated after it.
int sizeCompetitorArea(tsToc &toc, int cntUsed)
{
    int rc = RFC_OK;
    // A table with no record size yet gets the compiled size; any other size than that means the
    // file does not match this layout.
    if (toc.CompetitorRecSize == 0)
        toc.CompetitorRecSize = COMPETITOR_REC_SIZE;
    if (!check(toc.CompetitorRecSize == COMPETITOR_REC_SIZE, "sizeof(tsTransCompetitor) == pToc->CompetitorRecSize",
               rc))
        return rc;

    // The target leaves room to grow, e.g. 5 used records give ((5 + 8 + 3) / 4) * 4 = 16 slots.
    const int target = CompetitorAreaTarget(cntUsed);
    const bool bNoArea = toc.CompetitorAreaStart == 0 && toc.CompetitorAreaSize == 0;
    // Start and size must be both zero or both set; an area with only one of them set is reported
    // as inconsistent.
    const bool bHalfArea = !bNoArea && (toc.CompetitorAreaStart == 0 || toc.CompetitorAreaSize == 0);
    if (bHalfArea) {
        rol::errorPrint("%s", FormatToc(&toc).c_str());
        return RFC_INCONSISTENT;
    }
    if (cntUsed > TMaxTene) {
        rol::errorPrint("Can't add more competitors.\n");
        rol::errorPrint("%s", FormatToc(&toc).c_str());
        return RFC_AREA_FULL;
    }

    // The first area is taken at the current end of the file, at target size.
    if (bNoArea) {
        toc.CompetitorAreaSize = static_cast<uint32_t>(target) * COMPETITOR_REC_SIZE;
        toc.CompetitorAreaStart = allocate(toc, toc.CompetitorAreaSize);
        toc.CompetitorNoMax = static_cast<uint16_t>(target);
    } else {
        // Only the last allocation can grow in place; once a result block follows it, the area
        // keeps its slots, and needing more than CompetitorNoMax gives RFC_AREA_FULL.
        const bool bCanGrow = toc.FileAllocPtr == toc.CompetitorAreaStart + toc.CompetitorAreaSize;
        const bool bMustGrow = toc.CompetitorNoMax < cntUsed;
        const bool bMayGrow = toc.CompetitorNoMax < target;
        if (bMustGrow && !bCanGrow) {
            rol::errorPrint("Can't add more competitors.\n");
            rol::errorPrint("%s", FormatToc(&toc).c_str());
            return RFC_AREA_FULL;
        }
        // Growth to the target happens only when there is room: 8 slots going to 7 used records
        // has a target of 16, but if a block follows, the area stays at 8.
        if (bMayGrow && bCanGrow) {
            const uint32_t extra = static_cast<uint32_t>(target - toc.CompetitorNoMax) * COMPETITOR_REC_SIZE;
            allocate(toc, extra);
            toc.CompetitorAreaSize += extra;
            toc.CompetitorNoMax = static_cast<uint16_t>(target);
        }
    }
    toc.CompetitorNoUsed = static_cast<uint16_t>(cntUsed);
    toc.CompetitorRecSize = COMPETITOR_REC_SIZE;
    // The flag tells the caller that the table must be written back, which SaveCompetition does at
    // its end.
    toc.bMemTocChanged = 1;
    return RFC_OK;
}

// ---- result and victory blocks ---------------------------------------------------------------------------

Bytes buildVictoryBlock(const tsToc &toc, int iResultNo, const TovRow *pTov)
{
    // The block has one line per area slot, not per used competitor, so its size follows
    // CompetitorNoMax.
    const int n = toc.CompetitorNoMax;
    const uint32_t size = VictoryBlockSize(n);
    Bytes b(size, 0);
    put16(b, 0, size);
    put16(b, 2, static_cast<unsigned>(iResultNo));
    // Bytes 4 to 13 hold the field and line counts and the line length n + 2; the readers compare
    // only the counts at 4 and 10.
    put16(b, 4, n);
    put16(b, 6, n);
    put16(b, 8, n + 2);
    put16(b, 10, n);
    put16(b, 12, n);
    for (int i = 0; i < n; ++i) {
        const std::size_t off = VICTORY_HEADER_SIZE + static_cast<std::size_t>(i) * (n + 2);
        put16(b, off, static_cast<unsigned>(i));
        for (int j = 0; j < n; ++j)
            put8(b, off + 2 + j, static_cast<uint16_t>(pTov[i][j]));
    }
    put16(b, size - 2, cCRC::of(b.data(), size - 2));
    return b;
}

Bytes buildResultBlock(const tsToc &toc, int iResultNo, const Erg *pErg)
{
    // The header holds the size, the result number, the counts and the line size at 8, then the
    // ranking's flags and counters from 14 to 23; one RESULT_LINE_SIZE line per slot follows.
    const int n = toc.CompetitorNoMax;
    const uint32_t size = ResultBlockSize(n);
    Bytes b(size, 0);
    put16(b, 0, size);
    put16(b, 2, static_cast<unsigned>(iResultNo));
    put16(b, 4, n);
    put16(b, 6, n);
    put16(b, 8, RESULT_LINE_SIZE);
    put16(b, 10, n);
    put16(b, 12, n);
    put8(b, 14, pErg->bSorted);
    put8(b, 15, pErg->Reserved1);
    put16(b, 16, static_cast<uint16_t>(pErg->AnzGewLf));
    put16(b, 18, static_cast<uint16_t>(pErg->cntRemoved));
    put16(b, 20, static_cast<uint16_t>(pErg->index));
    put16(b, 22, static_cast<uint16_t>(pErg->Reserved2));
    for (int i = 0; i < n; ++i) {
        const std::size_t off = RESULT_HEADER_SIZE + static_cast<std::size_t>(i) * RESULT_LINE_SIZE;
        const ErgLine &line = pErg->Line[i];
        put16(b, off, static_cast<uint16_t>(line.Skater));
        put16(b, off + 2, static_cast<uint16_t>(line.DecidedBy));
        put16(b, off + 4, static_cast<uint16_t>(line.Place));
        for (int c = 0; c < CNT_CRIT; ++c)
            put16(b, off + 6 + 2 * c, static_cast<uint16_t>(line.Crit[c]));
    }
    put16(b, size - 2, cCRC::of(b.data(), size - 2));
    return b;
}

// Header fields shared by both block kinds: size, result number, field and line counts.
bool blockHeaderMatches(const Bytes &b, uint32_t size, int iResultNo, int n, const char *pszSizeCheck, int &rc)
{
    // Only the fields at offsets 0, 2, 4 and 10 are compared with what the table expects.
    return check(get16(b, 0) == size, pszSizeCheck, rc) &&
           check(get16(b, 2) == iResultNo, "iResultNo == pHeader->iResultNo", rc) &&
           check(get16(b, 4) == n, "iFieldsMax == pToc->CompetitorNoMax", rc) &&
           check(get16(b, 10) == n, "iLinesMax == pToc->CompetitorNoMax", rc);
}

bool blockCrcMatches(const Bytes &b, int &rc)
{
    const std::size_t size = b.size();
    // The CRC of the bytes before the last two is compared with the stored value, rather than
    // checked for 0 over the whole block.
    if (cCRC::of(b.data(), size - 2) != get16(b, size - 2)) {
        rc = RFC_CRC;
        return false;
    }
    return true;
}

bool readVictoryBlock(BlockFile &file, const tsToc &toc, int iResultNo, TovRow *pTov)
{
    const tsTocEntry &entry = toc.CalcToc[iResultNo - 1];
    // No block allocated means nothing stored: the caller's zeroed table stays as it is, and this
    // counts as success.
    if (entry.Start == 0)
        return true;
    const int n = toc.CompetitorNoMax;
    Bytes b(VictoryBlockSize(n));
    if (!file.readAt(entry.Start, b))
        return false;
    if (!blockHeaderMatches(b, VictoryBlockSize(n), iResultNo, n, "TTH.iSize == iBlockSize", file.rc))
        return false;
    // Line indices are checked before the CRC, so a block at the wrong place is reported as
    // inconsistent rather than as a CRC error.
    for (int i = 0; i < n; ++i) {
        const std::size_t off = VICTORY_HEADER_SIZE + static_cast<std::size_t>(i) * (n + 2);
        if (!check(get16(b, off) == i, "i == TTL.iCompNo", file.rc))
            return false;
    }
    if (!blockCrcMatches(b, file.rc))
        return false;
    for (int i = 0; i < n; ++i) {
        const std::size_t off = VICTORY_HEADER_SIZE + static_cast<std::size_t>(i) * (n + 2);
        for (int j = 0; j < n; ++j)
            pTov[i][j] = static_cast<int16_t>(get8(b, off + 2 + j));
    }
    return true;
}

bool readResultBlock(BlockFile &file, const tsToc &toc, int iResultNo, Erg *pErg)
{
    const tsTocEntry &entry = toc.ResultToc[iResultNo - 1];
    if (entry.Start == 0)
        return true;
    const int n = toc.CompetitorNoMax;
    Bytes b(ResultBlockSize(n));
    if (!file.readAt(entry.Start, b))
        return false;
    // The same checks as for the victory block, without the per-line index check.
    if (!blockHeaderMatches(b, ResultBlockSize(n), iResultNo, n, "TRH.iSize == iBlockSize", file.rc) ||
        !blockCrcMatches(b, file.rc))
        return false;
    pErg->bSorted = static_cast<uint8_t>(get8(b, 14));
    pErg->Reserved1 = static_cast<uint8_t>(get8(b, 15));
    pErg->AnzGewLf = static_cast<int16_t>(get16(b, 16));
    pErg->cntRemoved = static_cast<int16_t>(get16(b, 18));
    pErg->index = static_cast<int16_t>(get16(b, 20));
    pErg->Reserved2 = static_cast<int16_t>(get16(b, 22));
    for (int i = 0; i < n; ++i) {
        const std::size_t off = RESULT_HEADER_SIZE + static_cast<std::size_t>(i) * RESULT_LINE_SIZE;
        ErgLine &line = pErg->Line[i];
        line.Skater = static_cast<int16_t>(get16(b, off));
        line.DecidedBy = static_cast<int16_t>(get16(b, off + 2));
        line.Place = static_cast<int16_t>(get16(b, off + 4));
        for (int c = 0; c < CNT_CRIT; ++c)
            line.Crit[c] = static_cast<int16_t>(get16(b, off + 6 + 2 * c));
    }
    return true;
}

// Finds or allocates the block of one table-of-contents entry.
bool placeBlock(tsToc &toc, tsTocEntry &entry, uint32_t size, int iResultNo, const char *pszSizeCheck,
                const char *pszNoCheck, int &rc)
{
    // The first save of a result takes the block from the end of the file at the current area
    // size. Later saves must find the same size and number, so a result stored before the area
    // grew fails with RFC_INCONSISTENT.
    if (entry.Start == 0) {
        entry.Start = allocate(toc, size);
        entry.Size = size;
        entry.No = static_cast<uint16_t>(iResultNo);
        toc.bMemTocChanged = 1;
        return true;
    }
    return check(entry.Size == size, pszSizeCheck, rc) && check(entry.No == iResultNo, pszNoCheck, rc);
}

} // namespace

// ---- public -------------------------------------------------------------------------------------------------

const char *RolFileCodeText(int iCode)
{
    // Gives a fixed English text for each RFC_ code; close uses it when a failure has no reason of
    // its own.
    switch (iCode) {
    case RFC_OK:
        return "success";
    case RFC_OPEN:
        return "the file could not be opened";
    case RFC_READ:
        return "a block could not be read completely";
    case RFC_WRITE:
        return "a block could not be written completely";
    case RFC_SEEK:
        return "positioning in the file failed";
    case RFC_CRC:
        return "a block's CRC does not match";
    case RFC_INCONSISTENT:
        return "the file is damaged (its table of contents or a block header is inconsistent)";
    case RFC_AREA_FULL:
        return "no room for more competitors";
    case RFC_CLOSE:
        return "the file could not be closed";
    case RFC_LOCKED:
        return "the file is being written by another program";
    case RFC_CHANGED:
        return "the file was changed by another program since it was read";
    default:
        return "unknown error";
    }
}

const std::string &RolFileLastError()
{
    // A reference to this thread's text; the next file operation on the thread changes it.
    return t_lastError;
}

void RolFileNoteFailure(const char *pszPath, const std::string &reason)
{
    // Lets callers record a failure found outside this module in the same thread-local text.
    noteError(pszPath ? pszPath : "", reason);
}

rol::FileStamp RolFileLastStamp()
{
    return t_lastStamp;
}

std::string RolFileFailure(const char *pszPath, int iCode)
{
    // The recorded reason comes first; only without one is the text built as the path, ": " and
    // the code's text.
    if (!t_lastError.empty())
        return t_lastError;
    return std::string(pszPath ? pszPath : "") + ": " + RolFileCodeText(iCode);
}

// ---- the time-log note --------------------------------------------------------------------

namespace {

// The first line of a note; a file at the note path that lacks it is not taken as a note and is
// removed.
constexpr const char *PENDING_LOG_HEADER = "rinkscore time-log note 1";

std::uint64_t imageHash(const Bytes &image)
{
    // The note holds this hash of the image being saved, so recovery can tell whether the file on
    // disk is the one whose line was pending.
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (const unsigned char c : image) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

struct PendingLog {
    std::string logPath;
    std::uint64_t hash = 0;
    std::string line; // with its newline
};

std::string pendingLogText(const std::string &logPath, std::uint64_t hash, const std::string &line)
{
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    // The note holds the header, the log path, the hash as 16 hex digits, and the line with its
    // newline, each on its own line.
    return std::string(PENDING_LOG_HEADER) + "\n" + logPath + "\n" + hex + "\n" + line;
}

bool parsePendingLog(const std::string &text, PendingLog &pending)
{
    const std::size_t a = text.find('\n');
    const std::size_t b = a == std::string::npos ? a : text.find('\n', a + 1);
    const std::size_t c = b == std::string::npos ? b : text.find('\n', b + 1);
    // Fewer than three newlines, or a different first line, and the text is no note.
    if (c == std::string::npos || text.compare(0, a, PENDING_LOG_HEADER) != 0)
        return false;
    pending.logPath = text.substr(a + 1, b - a - 1);
    pending.hash = std::strtoull(text.substr(b + 1, c - b - 1).c_str(), nullptr, 16);
    pending.line = text.substr(c + 1);
    // The line must hold more than its newline and end with one, since recovery inserts text just
    // before it.
    return !pending.logPath.empty() && pending.line.size() > 1 && pending.line.back() == '\n';
}

// Whether the end of the log holds the line already (the note of a save whose
// line was written outlived it).
bool logHoldsLine(const std::string &logPath, const std::string &line)
{
    Bytes bytes;
    std::string error;
    if (!rol::readWholeFile(logPath, bytes, error))
        return false;
    const std::string text(bytes.begin(), bytes.end());
    // Only the last 64 KiB of the log are searched, so the same line further back does not count.
    const std::size_t from = text.size() > 65536 ? text.size() - 65536 : 0;
    return text.find(line, from) != std::string::npos;
}

// Replaces the data file and, with a time-log line, writes the line with it:
// note, file, line, note removed; all under the file's lock the caller holds.
int replaceWithLogLine(const std::string &path, const Bytes &image, const std::string &logPath,
                       const std::string &logLine)
{
    std::string error;
    // Without both a log path and a line, no note is written and only the data file is replaced.
    const bool bLog = !logPath.empty() && !logLine.empty();
    const std::string note = bLog ? PendingLogName(path.c_str()) : std::string();
    // A note of an interrupted save is settled before the file changes again.
    RolFileRecoverLog(path.c_str());
    if (bLog) {
        // The note is written before the data file: if the process stops after the replace, the
        // note with the new image's hash lets RolFileRecoverLog add the line later.
        if (!rol::replaceFile(note, pendingLogText(logPath, imageHash(image), logLine), error)) {
            t_lastError = path + ": not saved, since the note of its time-log line cannot be written (" + error + ")";
            return RFC_WRITE;
        }
    }
    std::error_code ec;
    // The stamp from before the replace tells a replace that failed apart from one that replaced
    // the file but still reported an error.
    const rol::FileStamp before = rol::fileStamp(path);
    int rc = RFC_OK;
    if (!rol::replaceFile(path, image.data(), image.size(), error)) {
        t_lastError = error;
        rc = RFC_WRITE;
        // Replaced all the same (only the folder's flush failed; the caller
        // holds the lock, so nobody else did): the line belongs to it.
        if (rol::fileStamp(path) == before) {
            // An unchanged stamp means the file was not replaced, so the note is dropped, no line
            // is written and the failure is returned.
            if (bLog)
                std::filesystem::remove(note, ec);
            return rc;
        }
    } else {
        t_lastError.clear();
    }
    // From here the file holds the new image even if rc is RFC_WRITE, so the line is appended and
    // the note removed.
    t_lastStamp = rol::fileStamp(path);
    if (bLog) {
        std::string logError;
        if (!rol::appendToFile(logPath, logLine, logError))
            t_lastLogError = logError;
        std::filesystem::remove(note, ec);
    }
    return rc;
}

} // namespace

// ---- transactions -------------------------------------------------------------------------------------

DataFileTransaction::DataFileTransaction(const char *pszPath)
{
    ROL_ASSERT(pszPath != NULL);
    // A nested transaction owns no state, and its commit and destructor do nothing; opens of
    // another path than the outer one's go straight to disk.
    if (t_pTransaction != nullptr)
        return; // joins the one that is open; that one commits
    m_pState = new OpenTransaction;
    m_pState->path = pszPath;
    // From here, every BlockFile on this path in this thread works on the shared image.
    t_pTransaction = m_pState;
}

DataFileTransaction::~DataFileTransaction()
{
    if (m_pState == nullptr)
        return;
    // Destroying without a commit drops the image, and the file on disk stays as it was.
    t_pTransaction = nullptr;
    delete m_pState;
}

bool DataFileTransaction::changed() const
{
    // False for a nested transaction, whose changes the outer one tracks.
    return m_pState != nullptr && m_pState->bChanged;
}

int DataFileTransaction::commit()
{
    if (m_pState == nullptr)
        return RFC_OK;
    OpenTransaction &tx = *m_pState;
    // Detached before writing, so the transaction ends whether or not the write succeeds.
    t_pTransaction = nullptr;
    t_lastLogError.clear();
    int rc = RFC_OK;
    // A failure in any step wins: nothing is written, not even the log line, and the failure's
    // text becomes the last error again.
    if (tx.rcFailed != RFC_OK) {
        rc = tx.rcFailed;
        t_lastError = tx.failure;
    } else if (tx.bChanged && !(tx.bLoaded && !tx.original.empty() && tx.image == tx.original)) {
        rc = replaceWithLogLine(tx.path, tx.image, tx.logPath, tx.logLine);
    } else if (!tx.logPath.empty() && !tx.logLine.empty()) {
        // Nothing to write but the line (the same marks again).
        std::string error;
        if (!rol::appendToFile(tx.logPath, tx.logLine, error))
            t_lastLogError = error;
    }
    // The state is freed here, so the destructor does nothing afterwards.
    delete m_pState;
    m_pState = nullptr;
    return rc;
}

void DataFileLogLine(const std::string &logPath, const std::string &line)
{
    // Outside a transaction the line is dropped; a second call replaces the first line.
    if (t_pTransaction == nullptr)
        return;
    t_pTransaction->logPath = logPath;
    t_pTransaction->logLine = line;
}

const std::string &RolFileLastLogError()
{
    return t_lastLogError;
}

std::string PendingLogName(const char *pszPath)
{
    ROL_ASSERT(pszPath != NULL);
    const std::filesystem::path path(pszPath);
    // E.g. data/x.rol gives data/.x.rol.log-pending, a dot file beside the data file.
    return (path.parent_path() / ("." + path.filename().string() + ".log-pending")).string();
}

bool RolFileRecoverLog(const char *pszPath)
{
    ROL_ASSERT(pszPath != NULL);
    const std::string note = PendingLogName(pszPath);
    std::error_code ec;
    // Returns early when no note exists; no lock is taken then.
    if (!std::filesystem::exists(note, ec))
        return false;
    rol::FileLock lock;
    std::string error;
    if (!lock.acquire(pszPath, 0, error))
        return false; // the holder finds it when it commits
    Bytes noteBytes, current;
    if (!rol::readWholeFile(note, noteBytes, error))
        return false;
    PendingLog pending;
    if (!parsePendingLog(std::string(noteBytes.begin(), noteBytes.end()), pending)) {
        debugPrint("rolfile: %s is no time-log note; removed\n", note.c_str());
        std::filesystem::remove(note, ec);
        return false;
    }
    bool bRecovered = false;
    // The line is owed only if the data file holds exactly the image the note was written for;
    // otherwise the save did not happen and the note is just removed.
    if (rol::readWholeFile(pszPath, current, error) && imageHash(current) == pending.hash) {
        // A line already near the end of the log was written before the process stopped, so it is
        // not added twice.
        if (!logHoldsLine(pending.logPath, pending.line)) {
            std::string line = pending.line;
            // The marker goes before the trailing newline: a line x followed by a newline becomes
            // x;"recovered" followed by the newline.
            line.insert(line.size() - 1, ";\"recovered\"");
            if (!rol::appendToFile(pending.logPath, line, error)) {
                // Kept for the next try.
                debugPrint("rolfile: the time-log line of %s cannot be recovered: %s\n", pszPath, error.c_str());
                return false;
            }
            bRecovered = true;
            debugPrint("rolfile: recovered the time-log line of %s\n", pszPath);
        }
    }
    // Reached after a recovery and when nothing was owed; only a failed append keeps the note.
    std::filesystem::remove(note, ec);
    return bRecovered;
}

void cCRC::add(const void *pData, std::size_t len)
{
    const auto *p = static_cast<const unsigned char *>(pData);
    uint16_t crc = m_crc;
    // Each byte is XORed into the low end, and for each bit the value shifts right and is XORed
    // with 0xA001 when the bit shifted out was set; starting from m_crc lets a block be fed in
    // parts with the same result.
    for (std::size_t i = 0; i < len; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001u) : static_cast<uint16_t>(crc >> 1);
    }
    m_crc = crc;
}

uint16_t cCRC::of(const void *pData, std::size_t len)
{
    // Uses a fresh cCRC for each call.
    cCRC crc;
    crc.add(pData, len);
    return crc.value();
}

int CompetitorAreaTarget(int cntUsed)
{
    // Rounds used + 8 up to a multiple of 4, capped at TMaxTene: 0 gives 8, 1 gives 12, and 13
    // gives 24.
    const int target = ((cntUsed + 8 + 3) / 4) * 4;
    return target > TMaxTene ? TMaxTene : target;
}

int CreateCompetitionFile(const char *pszPath, const char *pszChampionship, const char *pszVenue, const char *pszDate,
                          const char *pszCompetition, int iKind, int iCalcMethod)
{
    ROL_ASSERT(pszPath != NULL);
    tsToc toc;
    std::memset(&toc, 0, sizeof toc);
    // A new file holds the base header, the table, the extended header and one order block per
    // part, each at a 4-byte aligned offset; there is no competitor area and no result block yet.
    auto allocCreate = [&toc](uint32_t size) {
        ROL_ASSERT((long)size <= 65532L);
        return allocate(toc, size);
    };
    toc.BaseHeaderStart = allocCreate(BH_SIZE);
    toc.BaseHeaderSize = BH_SIZE;
    toc.TocStart = allocCreate(TOC_SIZE);
    toc.Size = TOC_SIZE;
    toc.ExtHeaderStart = allocCreate(EXT_HEADER_SIZE);
    toc.ExtHeaderSize = EXT_HEADER_SIZE;
    toc.ResultTocStartRel = 64;
    toc.ResultTocNo = TOC_CALC_MAX;
    toc.CalcTocStartRel = 192;
    toc.CalcTocNo = TOC_CALC_MAX;
    toc.OrderTocStartRel = 320;
    toc.OrderTocNo = TOC_ORDER_MAX;
    for (int n = 0; n < CNT_PARTS; ++n)
        toc.OrderToc[n] = tsTocEntry{allocCreate(ORDER_BLOCK_SIZE), ORDER_BLOCK_SIZE, static_cast<uint16_t>(n)};

    // Outside a transaction, "wb" creates the file exclusively on close; inside a transaction on
    // this path, it empties the shared image.
    BlockFile file(pszPath, "wb");
    if (!file.isOpen())
        return RFC_OPEN;

    auto len = [](const char *psz) { return psz ? std::strlen(psz) : 0; };
    // The writes are not tested one by one: a failure sets file.rc, later writes are skipped, and
    // close reports it without creating the file.
    file.writeAt(0, buildBaseHeader(OEM_FILE_TAG, pszChampionship ? pszChampionship : "", len(pszChampionship),
                                    pszVenue ? pszVenue : "", len(pszVenue), pszDate ? pszDate : "", len(pszDate),
                                    pszCompetition ? pszCompetition : "", len(pszCompetition), toc));
    // The table is built after all allocations, so FileAllocPtr already points past the last order
    // block.
    file.writeAt(toc.TocStart, buildToc(toc));

    // The extended header is empty apart from the kind, the method, the first part-active flag
    // and, for CM_WOK99, the show-association option; it is sealed so the first load passes its
    // CRC check.
    Bytes ext(EXT_HEADER_SIZE, 0);
    put8(ext, 522, static_cast<unsigned>(iKind));
    put8(ext, 523, static_cast<unsigned>(iCalcMethod));
    put8(ext, 524, 1);
    if (iCalcMethod == CM_WOK99)
        put8(ext, 798 + OPT_SHOW_ASSOC, 1);
    sealBlock(ext);
    file.writeAt(toc.ExtHeaderStart, ext);

    // One sealed all-zero order block is written for every part.
    Bytes order(ORDER_BLOCK_SIZE, 0);
    sealBlock(order);
    for (int n = 0; n < CNT_PARTS; ++n)
        file.writeAt(toc.OrderToc[n].Start, order);
    // A create holds no FILE, so close returns the result of the steps before it.
    return file.close(false);
}

int ReadCompetitionHeader(const char *pszPath, char *pszChampionship, std::size_t lenChampionship, char *pszVenue,
                          std::size_t lenVenue, char *pszDate, std::size_t lenDate, char *pszCompetition,
                          std::size_t lenCompetition, bool *pbIsOem)
{
    ROL_ASSERT(pszPath != NULL);
    struct Target {
        char *pBuf;
        std::size_t len;
        std::size_t off;
        std::size_t size;
    };
    const Target targets[] = {{pszChampionship, lenChampionship, 2, 80},
                              {pszVenue, lenVenue, 82, 40},
                              {pszDate, lenDate, 122, 40},
                              {pszCompetition, lenCompetition, 162, 40}};
    // The output buffers are cleared first, so they hold empty strings whenever the header cannot
    // be read.
    for (const Target &t : targets) {
        if (t.pBuf && t.len > 0)
            std::memset(t.pBuf, 0, t.len);
    }
    if (pbIsOem)
        *pbIsOem = false;

    BlockFile file(pszPath, "rb");
    if (!file.isOpen())
        return RFC_OPEN;
    Bytes bh(BH_SIZE);
    // Reads only the base header's tag and text slots.
    if (file.readAt(0, bh)) {
        const bool bOem = get16(bh, 0) == OEM_FILE_TAG;
        if (pbIsOem)
            *pbIsOem = bOem;
        for (const Target &t : targets) {
            if (!t.pBuf || t.len == 0)
                continue;
            rol::copyToBuffer(t.pBuf, t.len, reinterpret_cast<const char *>(&bh[t.off]), t.size);
            // The conversion runs over the copied text's length, whereas getText converts the
            // whole field.
            if (bOem)
                rol::oemToAnsiBuff(t.pBuf, std::strlen(t.pBuf));
        }
    }
    return file.close(false);
}

int LoadCompetition(const char *pszPath, tsToc *pToc, KDA *pKda, Teilnehmer *pTene)
{
    ROL_ASSERT(pszPath != NULL);
    tsToc tempToc;
    // Without pToc a local table is used, so the file's structure is still checked when only the
    // KDA or the competitors are wanted.
    tsToc &toc = pToc ? *pToc : tempToc;
    // All outputs are zeroed first; on failure the table is zeroed again at the end, but the KDA
    // and the competitors keep what was parsed before the failing step.
    std::memset(&toc, 0, sizeof toc);
    if (pKda)
        std::memset(pKda, 0, sizeof(KDA));
    if (pTene)
        std::memset(pTene, 0, sizeof(Teilnehmer) * TMaxTene);

    // A note left by an interrupted save is settled before the file is read.
    RolFileRecoverLog(pszPath);
    BlockFile file(pszPath, "rb");
    if (!file.isOpen())
        return RFC_OPEN;

    Bytes bh(BH_SIZE);
    // The base header gives the table's start and size; readToc checks them and replaces the table
    // with the file's copy.
    if (file.readAt(0, bh)) {
        toc.Size = get16(bh, 248);
        toc.TocStart = get32(bh, 244);
        toc.BaseHeaderStart = 0;
        toc.BaseHeaderSize = get16(bh, 242);
    }
    // bOem is false when the base header could not be read.
    const bool bOem = file.ok() && get16(bh, 0) == OEM_FILE_TAG;
    if (file.ok())
        readToc(file, toc);

    if (pKda && file.ok()) {
        // The base header read above holds the strings and the tag.
        pKda->FileTag = get16(bh, 0);
        getText(bh, 2, 80, pKda->szChampionship, SZ_CHAMPIONSHIP, bOem);
        getText(bh, 82, 40, pKda->szVenue, SZ_TEXT, bOem);
        getText(bh, 122, 40, pKda->szDate, SZ_TEXT, bOem);
        getText(bh, 162, 40, pKda->szCompetition, SZ_TEXT, bOem);

        Bytes ext(EXT_HEADER_SIZE);
        // The extended header is parsed only when both its CRC and its counts pass; a count out of
        // range sets RFC_INCONSISTENT.
        if (file.readAt(toc.ExtHeaderStart, ext)) {
            const uint16_t crc = blockCheck(ext);
            if (crc != 0) {
                rol::errorPrint("CRC err in RWExtendedHeader CRC is %4x expected %4x\n", crc, 0);
                file.rc = RFC_CRC;
            } else if (extHeaderInRange(ext, file.rc)) {
                parseExtHeader(ext, *pKda, bOem);
            }
        }
        // Order blocks are read only with pKda, since their positions go into pKda->SkatingOrder;
        // the first failing part ends the loop.
        for (int n = 0; n < CNT_PARTS && file.ok(); ++n) {
            Bytes order(ORDER_BLOCK_SIZE);
            if (!orderBlockUsable(toc, n, file.rc) || !file.readAt(toc.OrderToc[n].Start, order))
                break;
            if (blockCheck(order) != 0) {
                file.rc = RFC_CRC;
                break;
            }
            int16_t positions[TMaxTene];
            bool bInRange = true;
            // Positions are checked in a local array first, so a bad block leaves that part's
            // order as it was zeroed above.
            for (int k = 0; k < TMaxTene; ++k) {
                positions[k] = static_cast<int16_t>(get8(order, 6 + k));
                bInRange = bInRange && positions[k] <= TMaxTene;
            }
            if (!check(bInRange, "SkatingOrder[iNum][k] <= TMaxTene", file.rc))
                break;
            std::memcpy(pKda->SkatingOrder[n], positions, sizeof positions);
        }
    }

    if (pTene && file.ok()) {
        Bytes rec(COMPETITOR_REC_SIZE);
        // Records are read up to CompetitorNoUsed, which readToc bounded by CompetitorNoMax and
        // TMaxTene, so pTene[n] stays inside its TMaxTene entries.
        for (int n = 0; n < toc.CompetitorNoUsed && file.ok(); ++n) {
            if (!competitorUsable(toc, n, file.rc) || !file.readAt(competitorOffset(toc, n), rec))
                break;
            if (blockCheck(rec) != 0) {
                file.rc = RFC_CRC;
                break;
            }
            // The index stored in the record must equal its slot, which catches a record at the
            // wrong place even when its CRC is intact.
            if (!check(n == get16(rec, 0), "iNum == TC.CompNo", file.rc))
                break;
            parseCompetitor(rec, pTene[n], bOem);
        }
    }
    // close(true) lets a failed close of the read replace any earlier code.
    const int rc = file.close(true);
    // A table of contents from a failed load must not be used to write the
    // file back over what could not be read.
    if (rc != RFC_OK)
        std::memset(&toc, 0, sizeof toc);
    return rc;
}

int SaveCompetition(const char *pszPath, tsToc *pToc, const KDA *pKda, const Teilnehmer *pTene)
{
    ROL_ASSERT(pszPath != NULL);
    ROL_ASSERT(pToc != NULL);
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    tsToc &toc = *pToc;
    const bool bOem = pKda->FileTag == OEM_FILE_TAG;

    // "r+b" reads the current file into an image, or joins the transaction's image, so blocks not
    // rewritten here keep their bytes.
    BlockFile file(pszPath, "r+b");
    if (!file.isOpen())
        return RFC_OPEN;

    // Each step runs only while rc is RFC_OK; the size checks refuse a table whose block sizes
    // differ from the compiled ones.
    if (tocUsable(toc, file.rc) && check(toc.BaseHeaderSize == BH_SIZE, "pToc->BaseHeaderSize == sizeof(BH)", file.rc))
        file.writeAt(0, buildBaseHeader(pKda->FileTag, pKda->szChampionship, SZ_CHAMPIONSHIP, pKda->szVenue, SZ_TEXT,
                                        pKda->szDate, SZ_TEXT, pKda->szCompetition, SZ_TEXT, toc));
    if (file.ok() &&
        check(toc.ExtHeaderSize == EXT_HEADER_SIZE, "pToc->ExtHeaderSize == sizeof(tsExtendedHeader)", file.rc))
        file.writeAt(toc.ExtHeaderStart, buildExtHeader(*pKda));
    for (int n = 0; n < CNT_PARTS && file.ok(); ++n) {
        if (orderBlockUsable(toc, n, file.rc))
            file.writeAt(toc.OrderToc[n].Start, buildOrderBlock(*pKda, n));
    }

    // With no competitors counted, the area and the records are left as they are.
    if (file.ok() && pKda->cntSkater > 0) {
        // The area is resized only when the count differs, and for the larger of the two counts,
        // so records past a lowered cntSkater stay in the file and are still written from pTene.
        if (pKda->cntSkater != toc.CompetitorNoUsed) {
            const int cntUsed = pKda->cntSkater > toc.CompetitorNoUsed ? pKda->cntSkater : toc.CompetitorNoUsed;
            // sizeCompetitorArea returns its own code, which becomes file.rc, e.g. RFC_AREA_FULL
            // when the area cannot grow past CompetitorNoMax.
            file.rc = sizeCompetitorArea(toc, cntUsed);
        }
        for (int n = 0; n < toc.CompetitorNoUsed && file.ok(); ++n) {
            if (competitorUsable(toc, n, file.rc))
                file.writeAt(competitorOffset(toc, n), buildCompetitor(pTene[n], n, bOem));
        }
    }
    // The table is written on every successful save, since resizing the area may have moved
    // FileAllocPtr and the entries.
    if (file.ok())
        writeToc(file, toc);
    return file.close(true);
}

int LoadResult(const char *pszPath, tsToc *pToc, int iResultNo, Erg *pErg, TovRow *pTov)
{
    ROL_ASSERT(pszPath != NULL);
    ROL_ASSERT(pToc != NULL);
    ROL_ASSERT(iResultNo >= 1 && iResultNo <= TOC_CALC_MAX);
    if (pTov)
        std::memset(pTov, 0, sizeof(Tov));
    if (pErg)
        std::memset(pErg, 0, sizeof(Erg));
    const tsToc &toc = *pToc;

    // The file is opened even when nothing is stored for this result: a file
    // that has gone is an error, not an empty result.
    BlockFile file(pszPath, "rb");
    if (!file.isOpen())
        return RFC_OPEN;
    // Only a requested output whose block is allocated counts as stored; otherwise the file is
    // just opened and closed.
    const bool bStored =
        (pTov && toc.CalcToc[iResultNo - 1].Start != 0) || (pErg && toc.ResultToc[iResultNo - 1].Start != 0);
    // The bound protects the TMaxTene-sized outputs, since the blocks are read with
    // CompetitorNoMax lines.
    if (bStored && check(toc.CompetitorNoMax <= TMaxTene, "pToc->CompetitorNoMax <= TMaxTene", file.rc)) {
        if (pTov && !readVictoryBlock(file, toc, iResultNo, pTov))
            std::memset(pTov, 0, sizeof(Tov));
        // The result block is skipped after a failed victory block, since rc is already set.
        if (pErg && file.ok() && !readResultBlock(file, toc, iResultNo, pErg))
            std::memset(pErg, 0, sizeof(Erg));
    }
    return file.close(true);
}

int SaveResult(const char *pszPath, tsToc *pToc, int iResultNo, const Erg *pErg, const TovRow *pTov)
{
    ROL_ASSERT(pszPath != NULL);
    ROL_ASSERT(pToc != NULL);
    ROL_ASSERT(iResultNo >= 1 && iResultNo <= TOC_CALC_MAX);
    ROL_ASSERT(pErg != NULL && pTov != NULL);
    tsToc &toc = *pToc;
    const int iResultNdx = iResultNo - 1;

    BlockFile file(pszPath, "r+b");
    if (!file.isOpen())
        return RFC_OPEN;
    // A cleared table, or one with more than TMaxTene slots, stops the save before anything is
    // allocated.
    if (!tocUsable(toc, file.rc) ||
        !check(toc.CompetitorNoMax <= TMaxTene, "pToc->CompetitorNoMax <= TMaxTene", file.rc))
        return file.close(true);
    // A block has one line per slot of the competitor area, and its size never
    // changes once it is allocated. Before the first competitor is saved there
    // is no area: a block allocated now would hold no line and could not take
    // the ranking once competitors exist. A result without competitors ranks
    // nobody, so nothing is stored until the area exists.
    if (toc.CompetitorNoMax == 0 && toc.CalcToc[iResultNdx].Start == 0 && toc.ResultToc[iResultNdx].Start == 0)
        return file.close(true);
    // The victory block is placed and written first; a size or number mismatch sets rc, and then
    // the result block is not written either.
    if (placeBlock(toc, toc.CalcToc[iResultNdx], VictoryBlockSize(toc.CompetitorNoMax), iResultNo,
                   "pToc->CalcToc[iResultNdx].Size == (uint32) iBlockSize", "pToc->CalcToc[iResultNdx].No == iResultNo",
                   file.rc))
        file.writeAt(toc.CalcToc[iResultNdx].Start, buildVictoryBlock(toc, iResultNo, pTov));
    if (file.ok() && placeBlock(toc, toc.ResultToc[iResultNdx], ResultBlockSize(toc.CompetitorNoMax), iResultNo,
                                "pToc->ResultToc[iResultNdx].Size == (uint32) iBlockSize",
                                "pToc->ResultToc[iResultNdx].No == iResultNo", file.rc))
        file.writeAt(toc.ResultToc[iResultNdx].Start, buildResultBlock(toc, iResultNo, pErg));
    // The table is written only when a block was newly allocated; otherwise its entries already
    // describe both blocks.
    if (file.ok() && toc.bMemTocChanged)
        writeToc(file, toc);
    return file.close(true);
}

std::string FormatToc(const tsToc *pToc)
{
    ROL_ASSERT(pToc != NULL);
    std::string out;
    char line[128];
    // Each field prints its label padded to 21 columns, the value as at least four hex digits, and
    // the value again in decimal: 300 gives 012c and 300.
    auto field = [&](const char *pszLabel, unsigned long value) {
        std::snprintf(line, sizeof line, "%-21s%04lx     %4li\n", pszLabel, value, static_cast<long>(value));
        out += line;
    };
    field("Size", pToc->Size);
    field("bMemTocChanged", pToc->bMemTocChanged);
    field("bIsNewFormat", pToc->bIsNewFormat);
    field("FileAllocPtr", pToc->FileAllocPtr);
    field("TocStart", pToc->TocStart);
    field("BaseHeaderStart", pToc->BaseHeaderStart);
    field("BaseHeaderSize", pToc->BaseHeaderSize);
    field("ExtHeaderStart", pToc->ExtHeaderStart);
    field("ExtHeaderSize", pToc->ExtHeaderSize);
    field("CompetitorAreaStart", pToc->CompetitorAreaStart);
    field("CompetitorAreaSize", pToc->CompetitorAreaSize);
    field("CompetitorNoMax", pToc->CompetitorNoMax);
    field("CompetitorNoUsed", pToc->CompetitorNoUsed);
    field("CompetitorRecSize", pToc->CompetitorRecSize);
    field("ResultTocStartRel", pToc->ResultTocStartRel);
    field("ResultTocNo", pToc->ResultTocNo);
    field("CalcTocStartRel", pToc->CalcTocStartRel);
    field("CalcTocNo", pToc->CalcTocNo);
    field("OrderTocStartRel", pToc->OrderTocStartRel);
    field("OrderTocNo", pToc->OrderTocNo);
    // Only the result and calc entries are listed, each with its index and its three fields.
    auto entries = [&](const tsTocEntry *pEntries, const char *pszName) {
        for (int i = 0; i < TOC_CALC_MAX; ++i) {
            std::snprintf(line, sizeof line, "%i %s\n", i, pszName);
            out += line;
            field("Start", pEntries[i].Start);
            field("Size", pEntries[i].Size);
            field("No", pEntries[i].No);
        }
    };
    entries(pToc->ResultToc, "Result Toc");
    entries(pToc->CalcToc, "Calc Toc");
    return out;
}

void DumpToc(FILE *pStream, const tsToc *pToc)
{
    ROL_ASSERT(pStream != NULL);
    const std::string text = FormatToc(pToc);
    // Writes exactly the FormatToc text to the stream, with nothing added.
    std::fwrite(text.data(), 1, text.size(), pStream);
}
