// Writing files so that nothing is lost: a file is replaced by writing a new
// file in the same folder, flushing it to the disk and renaming it over the
// old one, so that the file on disk is at every instant either the complete
// old file or the complete new one. A log line is appended under the log's
// lock and flushed; a line that did not fit is cut off again. One writer at a
// time per file across processes: an advisory lock held on a hidden lock file
// beside the file, whose content names the holder; the lock file exists only
// while somebody writes. A lock that cannot be taken stops the write.
//
// Every failure is returned as a text naming the file and the system's reason
// ("no space left on the device"). Nothing here throws. No Qt here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rol {

// ---- reading and replacing whole files ----------------------------------------------

// Reads the whole file. On failure error is "<path>: <reason>".
bool readWholeFile(const std::string &path, std::vector<unsigned char> &bytes, std::string &error);

// Replaces (or creates) the file with the given bytes: a new file in the same
// folder, written, flushed, renamed over the old one, the folder flushed. The
// new file keeps the old one's permissions. A read-only old file is refused as
// the system refuses to open it for writing. On failure the old file is as it
// was, no new file is left behind, and error is "<path>: <reason>". Leftover
// new files of an interrupted earlier replacement of the same file are
// removed when their writer is gone or they are older than
// LEFTOVER_AGE_SECONDS; a new file another writer is still writing stays.
// When the folder cannot be flushed after the rename the new contents are in
// the file already: the failure says so.
bool replaceFile(const std::string &path, const void *pData, std::size_t size, std::string &error);
bool replaceFile(const std::string &path, const std::string &text, std::string &error);

// replaceFile under the file's lock (FileLock, waiting FILE_LOCK_WAIT_MS), for
// files written by several programs that have no lock of their own (the
// order file, the status file, the event mapping, RTF documents).
bool replaceFileLocked(const std::string &path, const void *pData, std::size_t size, std::string &error);
bool replaceFileLocked(const std::string &path, const std::string &text, std::string &error);

// Creates the file with the given bytes only when no file of that name
// exists: written and flushed under a new name, then given its name by a
// rename that refuses to replace (or a hard link where the file system has
// no such rename), which fails with EEXIST instead of replacing another
// program's file.
// Returns 0, or the error number with error "<path>: <reason>".
int createFileExclusive(const std::string &path, const void *pData, std::size_t size, std::string &error);

// Appends text to the file (created when missing) under the file's lock and
// flushes it. A write cut short (a full disk) is cut back to where the text
// began, so the file never holds part of a line, and counts as failed.
bool appendToFile(const std::string &path, const std::string &text, std::string &error);

// Names of the new files replaceFile writes begin with '.', the replaced
// file's name and ".tmp-", followed by the writer's process number and a
// random part; listings of a folder skip them.
bool isTemporaryFileName(const std::string &name);
// A leftover new file whose writer may still be alive is removed after this long.
constexpr int LEFTOVER_AGE_SECONDS = 3600;
// The lock file beside a file: '.', the file's name and ".lock".
std::string lockFileName(const std::string &path);
bool isLockFileName(const std::string &name);

// The system's reason for an error number, in lower case ("no space left on device").
std::string systemReason(int errorNumber);

// ---- what the disk holds now ---------------------------------------------------------

// Identity and state of a file: changes whenever the file is replaced or written.
struct FileStamp {
    bool bExists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;

    bool operator==(const FileStamp &o) const
    {
        return bExists == o.bExists && device == o.device && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
};
FileStamp fileStamp(const std::string &path);

// ---- one writer per file across processes -------------------------------------------------

// Name written into lock files as the holder; by default the program's own name.
void setProgramName(const std::string &name);
std::string programName();

// What a FileLock takes to lock a whole folder while a name is chosen in it
// (new competition numbers, backup archives): "<folder>/rinkscore-folder",
// whose lock file is ".rinkscore-folder.lock".
std::string folderLockTarget(const std::string &folder);

// How long a writer waits for another one before it gives up.
constexpr int FILE_LOCK_WAIT_MS = 2000;

// An exclusive lock on a file for one transaction. Reentrant within a thread;
// other threads of the process and other processes wait for it. A lock file
// that cannot be opened or locked refuses the lock with the lock file's name
// and the system's reason; a lock file made by another user is opened for
// reading when it cannot be opened for writing (the lock needs no more). Only
// a folder where no file can be made at all (read-only, or not writable for
// this user) and that holds no lock file lets the caller go on without one:
// nothing can be written there. A new lock file gets the data file's group
// and mode (the folder's when the file does not exist yet), so that every
// user who may write the file may lock it.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits up to waitMs. On refusal error names the file and, where known,
    // the holder: "DATA003B.ROL is being written by rinkscore-cli marks, process 4711".
    bool acquire(const std::string &path, int waitMs, std::string &error);
    void release();
    bool held() const { return !m_key.empty(); }
    // Taken in a folder where no lock file can be made: nothing that makes a
    // new file can be written there, but a file written in place could.
    bool withoutLockFile() const { return m_bNoLockFile; }

private:
    std::string m_key;
    bool m_bNoLockFile = false;
};

// ---- fault injection for tests -----------------------------------------------------------------

// Stands in for the write call of replaceFile and appendToFile: gets the file
// descriptor, the bytes and their count, returns what write(2) would return
// and sets errno. An empty hook restores the real call.
using WriteHook = std::function<long(int fd, const void *pData, std::size_t size)>;
WriteHook setWriteHook(WriteHook hook);
// Stands in for fsync(2) of the new file and of the folder.
using SyncHook = std::function<int(int fd)>;
SyncHook setSyncHook(SyncHook hook);
// Called after the lock file was opened and before it is locked, with the
// lock file's path (another holder may remove it just then).
using LockOpenedHook = std::function<void(const std::string &lockPath)>;
LockOpenedHook setLockOpenedHook(LockOpenedHook hook);
// Time that a save spends in fsync since the last reset, in nanoseconds (for benchmarks).
std::int64_t syncNanoseconds();
void resetSyncNanoseconds();

} // namespace rol
