/*
 * Replaces, creates and appends to files so that a reader finds either the whole old contents or
 * the whole new ones. On POSIX the data goes into a hidden new file beside the target named
 * ".NAME.tmp-PID-RANDOM", which is flushed, renamed over the target, and then the folder is
 * flushed. FileLock keeps writers apart in two layers. A process-wide map keyed by the absolute
 * lock-file path counts nested holds per thread and makes other threads wait on a condition
 * variable. A flocked ".NAME.lock" file beside the target keeps other processes out and names its
 * holder. Hooks may replace the write, sync and lock-open steps, and the time spent in sync is
 * added to a counter.
 */
#include "platform/rolfileio.h"

#include "platform/rolplatform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Guards the three hooks and the program name. Callers copy a hook under it and call the copy
// after unlocking, so a hook may itself set hooks without blocking on this non-recursive mutex.
std::mutex g_hookMutex;
rol::WriteHook g_writeHook;
rol::SyncHook g_syncHook;
rol::LockOpenedHook g_lockOpenedHook;
// Total nanoseconds spent in callSync over all threads. It is atomic because callSync adds to it
// without holding any mutex.
std::atomic<std::int64_t> g_syncNs{0};
std::string g_programName;

// Both isTemporaryFileName and removeLeftovers recognise new files by this mark after the leading
// dot and the target's name.
constexpr const char *TEMP_MARK = ".tmp-";
constexpr const char *LOCK_SUFFIX = ".lock";

// A bare name has an empty parent, so "." is returned to give opendir and the folder flush a
// folder to open: "data.bin" gives ".", "a/data.bin" gives "a".
std::string folderOf(const std::string &path)
{
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

std::string nameOf(const std::string &path)
{
    return fs::path(path).filename().string();
}

std::string failed(const std::string &path, int errorNumber)
{
    return path + ": " + rol::systemReason(errorNumber);
}

#if !defined(_WIN32)

// A hook replaces ::write and must answer the same way, with a byte count or a negative value and
// errno set, because writeAll reads errno after a negative result.
long callWrite(int fd, const void *pData, std::size_t size)
{
    rol::WriteHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_writeHook;
    }
    if (hook)
        return hook(fd, pData, size);
    return static_cast<long>(::write(fd, pData, size));
}

// The data and what is needed to read it back; the folder takes fsync.
int syncCall(int fd)
{
#if defined(__linux__)
    // The S_ISREG test is what sends the folder descriptor from syncFolder to fsync instead of
    // fdatasync.
    struct stat st {
    };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return ::fdatasync(fd);
#endif
    return ::fsync(fd);
}

int callSync(int fd)
{
    rol::SyncHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_syncHook;
    }
    // The time is counted whether or not a hook is set, so a hook's delay also shows in
    // syncNanoseconds.
    const auto start = std::chrono::steady_clock::now();
    const int rc = hook ? hook(fd) : syncCall(fd);
    g_syncNs += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    return rc;
}

// Writes everything; false with errno set when a write fails or makes no progress.
bool writeAll(int fd, const unsigned char *p, std::size_t size)
{
    while (size > 0) {
        const long n = callWrite(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write that moves no bytes would otherwise repeat forever; ENOSPC ends the loop and
        // gives the caller a reason.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The writer's process number in a new file's name ".NAME.tmp-PID-..."; 0 when
// the name has none.
long writerOf(const std::string &entry, std::size_t prefixSize)
{
    long pid = 0;
    std::size_t i = prefixSize;
    // Reads at most nine digits, so the value stays below 10^9 and fits in a long. A tenth digit
    // is not '-' and gives 0. For example, ".x.tmp-4321-00ab" with prefix size 7 gives 4321, and
    // ".x.tmp-abc" gives 0.
    while (i < entry.size() && entry[i] >= '0' && entry[i] <= '9' && pid < 100000000) {
        pid = pid * 10 + (entry[i] - '0');
        ++i;
    }
    return (i < entry.size() && entry[i] == '-') ? pid : 0;
}

// Removes new files that an interrupted replacement of `name` left in the
// folder: those whose writer is gone, and those older than the bound (whose
// number may have been given to another process since). A new file of a
// writer that is still at work stays.
void removeLeftovers(const std::string &folder, const std::string &name)
{
    // Only new files of this one target match, so leftovers of other files in the folder stay.
    const std::string prefix = "." + name + TEMP_MARK;
    DIR *pDir = ::opendir(folder.c_str());
    if (!pDir)
        return;
    // Names are gathered first and the folder is closed before any unlink, because POSIX leaves it
    // open whether readdir reports entries removed while it runs.
    std::vector<std::string> found;
    while (const dirent *pEntry = ::readdir(pDir)) {
        const std::string entry = pEntry->d_name;
        if (entry.compare(0, prefix.size(), prefix) == 0)
            found.push_back(entry);
    }
    ::closedir(pDir);
    const auto nowSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (const std::string &entry : found) {
        const std::string leftover = (fs::path(folder) / entry).string();
        const long pid = writerOf(entry, prefix.size());
        // Signal 0 only tests whether the process exists. ESRCH means it is gone, while EPERM
        // means a process of another user still has the number. A pid of 0 never counts as gone,
        // so such a file is removed only by its age.
        const bool bWriterGone = pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        struct stat st {
        };
        // lstat judges a symlink that carries the prefix by itself, not by its target. An entry
        // already removed by another cleaner is skipped.
        if (::lstat(leftover.c_str(), &st) != 0)
            continue;
        // Compared in whole seconds of the system clock, and strictly greater, so a file exactly
        // the bound old stays.
        const bool bOld = nowSeconds - static_cast<long long>(st.st_mtime) > rol::LEFTOVER_AGE_SECONDS;
        if (!bWriterGone && !bOld)
            continue;
        if (::unlink(leftover.c_str()) == 0)
            debugPrint("rolfileio: removed the leftover %s\n", leftover.c_str());
    }
}

// "PID-RANDOM": the writer, and a part no other writer of this process or
// another one picks by chance.
std::string uniqueSuffix()
{
    // The generator and its mutex are shared by all threads and seeded once, on the first call.
    // The mutex serialises draws because mt19937_64 does not allow concurrent use.
    static std::mutex mutex;
    static std::mt19937_64 random = [] {
        std::random_device device;
        std::seed_seq seed{device(),
                           device(),
                           device(),
                           device(),
                           static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                           static_cast<unsigned>(::getpid())};
        return std::mt19937_64(seed);
    }();
    std::uint64_t value = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        value = random();
    }
    char buffer[64];
    // With pid 4321 and value 0xab this gives "4321-00000000000000ab". The process number comes
    // first because writerOf reads it back from there.
    std::snprintf(buffer, sizeof buffer, "%ld-%016llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(value));
    return buffer;
}

// 0, or the error number of a failed flush of the folder. A file system that
// cannot flush a folder (EINVAL, ENOTSUP) has nothing to flush.
int syncFolder(const std::string &folder)
{
    // O_DIRECTORY refuses anything but a folder. EACCES is not reported because the file has
    // already been renamed into place; any other open error is returned.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? 0 : errno;
    int errorNumber = 0;
    // errno is taken before close, which could overwrite it.
    if (callSync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        errorNumber = errno;
    ::close(fd);
    return errorNumber;
}

// Used after a successful rename, so the caller gets a failure even though the new contents are
// already in the file.
std::string folderNotFlushed(const std::string &path, int errorNumber)
{
    return path + ": the new contents are in the file, but its folder could not be flushed to the disk (" +
           rol::systemReason(errorNumber) + "); they may be lost if the computer stops now";
}

// Writes, flushes and closes a new file beside `path` that others cannot take
// for theirs. On failure nothing is left behind.
bool writeNewFile(const std::string &path, const void *pData, std::size_t size, mode_t mode, bool bKeepMode,
                  std::string &temp, int &errorNumber)
{
    // The new file lies in the target's own folder, so the later rename stays within one file
    // system and replaces the target atomically.
    temp = (fs::path(folderOf(path)) / ("." + nameOf(path) + TEMP_MARK + uniqueSuffix())).string();
    // O_EXCL refuses any existing name, a symlink placed there included, so the file written is
    // always one this call made. The mode is reduced by the umask.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    auto giveUp = [&](int e) {
        ::close(fd);
        ::unlink(temp.c_str());
        errorNumber = e;
        return false;
    };
    // fchmod restores the old file's exact bits, which the umask may have cut at open. A failure
    // is only logged, and the replacement then keeps the reduced permissions.
    if (bKeepMode && ::fchmod(fd, mode) != 0)
        debugPrint("rolfileio: cannot give %s the old permissions: %s\n", temp.c_str(), std::strerror(errno));
    if (!writeAll(fd, static_cast<const unsigned char *>(pData), size))
        return giveUp(errno);
    if (callSync(fd) != 0)
        return giveUp(errno);
    // Some file systems report write errors only at close, so the new file is discarded in that
    // case as well.
    if (::close(fd) != 0) {
        errorNumber = errno;
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

#endif

} // namespace

namespace rol {

std::string systemReason(int errorNumber)
{
    // The first letter is lowered so the reason reads on after "path: "; "No such file or
    // directory" becomes "no such file or directory".
    std::string text = std::strerror(errorNumber);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

bool isTemporaryFileName(const std::string &name)
{
    // Matches any hidden name that contains the mark, whether the POSIX "PID-RANDOM" suffix or the
    // Windows "PID" suffix follows it.
    return name.size() > 1 && name[0] == '.' && name.find(TEMP_MARK) != std::string::npos;
}

std::string lockFileName(const std::string &path)
{
    // "a/data.bin" gives "a/.data.bin.lock"; acquire makes this path absolute and uses it as its
    // key.
    return (fs::path(folderOf(path)) / ("." + nameOf(path) + LOCK_SUFFIX)).string();
}

bool isLockFileName(const std::string &name)
{
    const std::size_t n = std::strlen(LOCK_SUFFIX);
    // At least one character must lie between the dot and the suffix: ".lock" and "..lock" are
    // refused, ".x.lock" is accepted.
    return name.size() > n + 1 && name[0] == '.' && name.compare(name.size() - n, n, LOCK_SUFFIX) == 0;
}

// Returns the previous hook so the caller can put it back; an empty hook restores the plain system
// call.
WriteHook setWriteHook(WriteHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    WriteHook old = std::move(g_writeHook);
    g_writeHook = std::move(hook);
    return old;
}

SyncHook setSyncHook(SyncHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    SyncHook old = std::move(g_syncHook);
    g_syncHook = std::move(hook);
    return old;
}

std::int64_t syncNanoseconds()
{
    return g_syncNs.load();
}

void resetSyncNanoseconds()
{
    g_syncNs = 0;
}

void setProgramName(const std::string &name)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_programName = name;
}

// The name set by setProgramName wins. On Linux the kernel's short process name follows, with its
// trailing newline cut. The fixed name is the last resort. The result goes into lock files and
// refusal messages.
std::string programName()
{
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        if (!g_programName.empty())
            return g_programName;
    }
#if defined(__linux__)
    std::vector<unsigned char> comm;
    std::string error;
    // A read failure here is ignored and the fixed name is used.
    if (readWholeFile("/proc/self/comm", comm, error)) {
        std::string name(comm.begin(), comm.end());
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        if (!name.empty())
            return name;
    }
#endif
    return "rinkscore";
}

bool replaceFile(const std::string &path, const std::string &text, std::string &error)
{
    return replaceFile(path, text.data(), text.size(), error);
}

// The lock is held through the whole replacement and released when `lock` leaves scope, including
// on every early return.
bool replaceFileLocked(const std::string &path, const void *pData, std::size_t size, std::string &error)
{
    FileLock lock;
    if (!lock.acquire(path, FILE_LOCK_WAIT_MS, error))
        return false;
    return replaceFile(path, pData, size, error);
}

bool replaceFileLocked(const std::string &path, const std::string &text, std::string &error)
{
    return replaceFileLocked(path, text.data(), text.size(), error);
}

std::string folderLockTarget(const std::string &folder)
{
    // Taking a FileLock on this path locks ".rinkscore-folder.lock" in the folder, the folder's
    // lock that createFileExclusive relies on.
    return (fs::path(folder.empty() ? std::string(".") : folder) / "rinkscore-folder").string();
}

LockOpenedHook setLockOpenedHook(LockOpenedHook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    LockOpenedHook old = std::move(g_lockOpenedHook);
    g_lockOpenedHook = std::move(hook);
    return old;
}

#if !defined(_WIN32)

bool readWholeFile(const std::string &path, std::vector<unsigned char> &bytes, std::string &error)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = failed(path, errno);
        return false;
    }
    struct stat st {
    };
    // The size from fstat is only a capacity hint. Reading goes on to end of file, so a file that
    // grows or reports size 0, as /proc files do, is still read completely.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = failed(path, errno);
            ::close(fd);
            // On a read error the caller gets no partial contents.
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

bool replaceFile(const std::string &path, const void *pData, std::size_t size, std::string &error)
{
    const std::string folder = folderOf(path);
    const std::string name = nameOf(path);
    // Cleaning up before each replacement keeps the new files of interrupted earlier replacements
    // from piling up.
    removeLeftovers(folder, name);

    mode_t mode = 0666;
    bool bKeepMode = false;
    struct stat st {
    };
    // Without an old file the new one keeps 0666 less the umask and gets no fchmod.
    if (::stat(path.c_str(), &st) == 0) {
        // The old file refuses writing: so does its replacement.
        if (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            error = failed(path, errno);
            return false;
        }
        // Keeps the permission bits together with the setuid, setgid and sticky bits.
        mode = st.st_mode & 07777;
        bKeepMode = true;
    }
    std::string temp;
    int errorNumber = 0;
    if (!writeNewFile(path, pData, size, mode, bKeepMode, temp, errorNumber)) {
        error = failed(path, errorNumber);
        return false;
    }
    // The rename swaps the file in a single step; on failure the new file is removed and the
    // target stays as it was.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        errorNumber = errno;
        ::unlink(temp.c_str());
        error = failed(path, errorNumber);
        return false;
    }
    // Flushing the folder makes the rename itself durable, not only the data.
    if ((errorNumber = syncFolder(folder)) != 0) {
        error = folderNotFlushed(path, errorNumber);
        return false;
    }
    return true;
}

int createFileExclusive(const std::string &path, const void *pData, std::size_t size, std::string &error)
{
    const std::string folder = folderOf(path);
    struct stat st {
    };
    // Any existing name, even a dangling symlink, gives EEXIST before a single byte is written.
    if (::lstat(path.c_str(), &st) == 0) {
        error = failed(path, EEXIST);
        return EEXIST;
    }
    std::string temp;
    int errorNumber = 0;
    if (!writeNewFile(path, pData, size, 0666, false, temp, errorNumber)) {
        error = failed(path, errorNumber);
        return errorNumber;
    }
    // Moved to its name only where no file has it; a rename would replace one.
    int rc = -1;
    // ENOSYS is preset so that a build without renameat2 goes straight to the link fallback.
    errorNumber = ENOSYS;
#if defined(__linux__)
    // RENAME_NOREPLACE fails with EEXIST when the name is taken, where a plain rename would
    // replace it.
    rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    errorNumber = rc == 0 ? 0 : errno;
#endif
    if (rc != 0 && (errorNumber == EINVAL || errorNumber == ENOSYS || errorNumber == ENOTSUP)) {
        // The file system cannot refuse a rename: a second name, where it has them.
        rc = ::link(temp.c_str(), path.c_str());
        errorNumber = rc == 0 ? 0 : errno;
        // After link the file has both names, so dropping the temporary name leaves it only under
        // `path`. link also fails with EEXIST when the name exists.
        if (rc == 0) {
            ::unlink(temp.c_str());
        } else if (errorNumber == EPERM || errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP ||
                   errorNumber == ENOSYS) {
            // Neither: the folder's lock the caller holds keeps other creators out.
            if (::lstat(path.c_str(), &st) == 0) {
                // rc is still the failed link's nonzero value, so the block below removes the new
                // file and returns EEXIST.
                errorNumber = EEXIST;
            } else {
                rc = ::rename(temp.c_str(), path.c_str());
                errorNumber = rc == 0 ? 0 : errno;
            }
        }
    }
    // Returns 0 on success or the error number, for example EEXIST when another creator got there
    // first.
    if (rc != 0) {
        ::unlink(temp.c_str());
        error = failed(path, errorNumber);
        return errorNumber;
    }
    if ((errorNumber = syncFolder(folder)) != 0) {
        error = folderNotFlushed(path, errorNumber);
        return errorNumber;
    }
    return 0;
}

bool appendToFile(const std::string &path, const std::string &text, std::string &error)
{
    FileLock lock;
    if (!lock.acquire(path, FILE_LOCK_WAIT_MS, error))
        return false;
    // Opening first lets a file that cannot be opened report its own reason; only an open that
    // succeeds meets the missing-lock-file refusal below.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = failed(path, errno);
        return false;
    }
    // A log is written in place: without a lock file another writer's cut could meet this line.
    if (lock.withoutLockFile()) {
        ::close(fd);
        error = failed(lockFileName(path), EACCES) + " (no lock file can be made in the folder); nothing was written";
        return false;
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        error = failed(path, errno);
        ::close(fd);
        return false;
    }
    // Every writer appends under the lock: the file ends where the text begins.
    const off_t start = st.st_size;
    int errorNumber = 0;
    if (!writeAll(fd, reinterpret_cast<const unsigned char *>(text.data()), text.size()))
        errorNumber = errno;
    else if (callSync(fd) != 0)
        errorNumber = errno;
    // Cutting back to `start` removes a partly written line; if the cut fails, that is only
    // logged.
    if (errorNumber != 0 && ::ftruncate(fd, start) != 0)
        debugPrint("rolfileio: %s could not be cut back to its last whole line: %s\n", path.c_str(),
                   std::strerror(errno));
    // A close error is reported only when nothing failed before it, so the first reason wins.
    if (::close(fd) != 0 && errorNumber == 0)
        errorNumber = errno;
    if (errorNumber != 0) {
        error = failed(path, errorNumber);
        return false;
    }
    return true;
}

FileStamp fileStamp(const std::string &path)
{
    // A missing file gives the stamp's defaults, with bExists false.
    FileStamp stamp;
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.bExists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    // A rename replacement changes the inode, so stamps differ even when size and time match. For
    // example, tv_sec 2 and tv_nsec 5 give 2000000005.
    stamp.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

#else // Windows

bool readWholeFile(const std::string &path, std::vector<unsigned char> &bytes, std::string &error)
{
    bytes.clear();
    FILE *pFile = std::fopen(path.c_str(), "rb");
    if (!pFile) {
        error = failed(path, errno);
        return false;
    }
    unsigned char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pFile)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    const bool bOk = !std::ferror(pFile);
    std::fclose(pFile);
    // ferror gives no error number, so EIO stands for every read failure.
    if (!bOk)
        error = failed(path, EIO);
    return bOk;
}

bool replaceFile(const std::string &path, const void *pData, std::size_t size, std::string &error)
{
    // The name is ".NAME.tmp-PID", and CREATE_ALWAYS overwrites a file already at that name.
    const std::string temp =
        (fs::path(folderOf(path)) / ("." + nameOf(path) + TEMP_MARK + std::to_string(::_getpid()))).string();
    HANDLE h = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = path + ": the new file cannot be made (error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    DWORD written = 0;
    const BOOL bWritten = ::WriteFile(h, pData, static_cast<DWORD>(size), &written, nullptr) && written == size;
    // The flush runs only when every byte was written, and closing comes before the move so that
    // the handle no longer holds the file open.
    const BOOL bFlushed = bWritten && ::FlushFileBuffers(h);
    ::CloseHandle(h);
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move is on the disk; on any
    // failure the new file is deleted.
    if (!bFlushed || !::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = path + ": cannot be written (error " + std::to_string(::GetLastError()) + ")";
        ::DeleteFileA(temp.c_str());
        return false;
    }
    return true;
}

int createFileExclusive(const std::string &path, const void *pData, std::size_t size, std::string &error)
{
    // CREATE_NEW fails when the name exists. ERROR_FILE_EXISTS maps to EEXIST, and every other
    // failure maps to EIO.
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        error = path +
                (code == ERROR_FILE_EXISTS ? ": file exists" : ": cannot be made (error " + std::to_string(code) + ")");
        return code == ERROR_FILE_EXISTS ? EEXIST : EIO;
    }
    DWORD written = 0;
    const BOOL bOk =
        ::WriteFile(h, pData, static_cast<DWORD>(size), &written, nullptr) && written == size && ::FlushFileBuffers(h);
    ::CloseHandle(h);
    if (!bOk) {
        ::DeleteFileA(path.c_str());
        error = path + ": cannot be written (error " + std::to_string(::GetLastError()) + ")";
        return EIO;
    }
    return 0;
}

bool appendToFile(const std::string &path, const std::string &text, std::string &error)
{
    const int fd = ::_open(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        error = failed(path, errno);
        return false;
    }
    // A single _write with no lock. errno is saved before _close, and a short write is reported as
    // ENOSPC.
    const int n = ::_write(fd, text.data(), static_cast<unsigned>(text.size()));
    const int errorNumber = errno;
    ::_close(fd);
    if (n != static_cast<int>(text.size())) {
        error = failed(path, n < 0 ? errorNumber : ENOSPC);
        return false;
    }
    return true;
}

FileStamp fileStamp(const std::string &path)
{
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return stamp;
    stamp.bExists = true;
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // FILETIME counts 100-ns ticks from 1601, so one tick becomes 100 ns and the value is not
    // comparable with POSIX stamps.
    stamp.mtimeNs = static_cast<std::int64_t>(
        ((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime) *
        100);
    // The low 32 bits of the creation time usually change when the file is made anew by a move;
    // the device keeps the stamp's default.
    stamp.inode = static_cast<std::uint64_t>(data.ftCreationTime.dwLowDateTime);
    return stamp;
}

#endif

// ---- the lock ---------------------------------------------------------------------------------------

namespace {

// Locks this process holds, by lock-file name: the holding thread and how
// often it took the lock, and the open lock file.
struct HeldLock {
    // The thread that holds the lock. Only that thread may take it again, which raises count.
    std::thread::id owner;
    int count = 0;
#if defined(_WIN32)
    HANDLE handle = INVALID_HANDLE_VALUE;
#else
    // The open lock file, or -1 when the folder can hold none.
    int fd = -1;
#endif
};

// Guards g_locks. g_lockFreed is notified after every erase so that waiting threads check again.
std::mutex g_lockMutex;
std::condition_variable g_lockFreed;
// Keyed by the absolute, lexically normalised lock path, so "a/./b" and "a/b" share one entry;
// symlinks are not resolved.
std::map<std::string, HeldLock> g_locks;

std::string holderText(const std::string &lockPath)
{
    std::vector<unsigned char> bytes;
    std::string error;
    // Expects "PROGRAM\nPID\n": "tool\n4321\n" gives "tool, process 4321". An empty file, or one
    // without a newline, gives "", and refusal then says "another program".
    if (!readWholeFile(lockPath, bytes, error) || bytes.empty())
        return std::string();
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t eol = text.find('\n');
    if (eol == std::string::npos)
        return std::string();
    const std::string program = text.substr(0, eol);
    std::string pid = text.substr(eol + 1);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == '\r'))
        pid.pop_back();
    return pid.empty() ? program : program + ", process " + pid;
}

std::string refusal(const std::string &path, const std::string &holder)
{
    return nameOf(path) + " is being written by " + (holder.empty() ? std::string("another program") : holder) +
           "; nothing was changed, try again when it has finished";
}

#if !defined(_WIN32)

// Outcome of openLockFile: either fd is open, or errorNumber says why not and bFolderReadOnly says
// whether the folder can hold no lock file.
struct LockFileOpen {
    int fd = -1;
    int errorNumber = 0;          // 0: fd is open
    bool bWritable = false;       // opened for writing (the holder's name can be written)
    bool bFolderReadOnly = false; // no lock file, and none can be made here
};

// Opens the lock file `key` of the file `path`, making it when it is missing
// with the group and mode of the file (of the folder while the file does not
// exist), so that every user who may write the file may lock it. A lock file
// another user made is opened for reading when writing is refused: a lock
// needs no more.
LockFileOpen openLockFile(const std::string &path, const std::string &key)
{
    LockFileOpen result;
    struct stat model {
    };
    // The model is the target file, then the lock file's folder, and failing both a private 0600
    // mode with the caller's own group.
    if (::stat(path.c_str(), &model) != 0 && ::stat(folderOf(key).c_str(), &model) != 0) {
        model.st_mode = 0600;
        model.st_gid = ::getegid();
    }
    // Only read and write bits are copied, and the owner always gets both: a 0640 file gives 0640,
    // a 0755 folder gives 0644.
    const mode_t mode = (model.st_mode & 0666) | S_IRUSR | S_IWUSR;
    // Every retry covers a lock file that vanished between the failed create and the open. After
    // eight of these the call gives EAGAIN.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Made with the final mode (less the umask), so others can open it at once.
        int fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            // The group changes only when it differs from the caller's own; -1 leaves the owner
            // unchanged.
            if (model.st_gid != ::getegid() && ::fchown(fd, static_cast<uid_t>(-1), model.st_gid) != 0)
                debugPrint("rolfileio: %s cannot get the group of %s: %s\n", key.c_str(), path.c_str(),
                           std::strerror(errno));
            // Sets the mode in full, because open reduced it by the umask and other users must be
            // able to open the file.
            if (::fchmod(fd, mode) != 0)
                debugPrint("rolfileio: %s cannot get the mode of %s: %s\n", key.c_str(), path.c_str(),
                           std::strerror(errno));
            result.fd = fd;
            result.bWritable = true;
            return result;
        }
        // Saved because lstat below overwrites errno.
        const int createError = errno;
        if (createError != EEXIST) {
            // The folder refuses a new file; is there a lock file to take?
            struct stat st {
            };
            // Only when nothing is at the name is the create error final. Otherwise an existing
            // lock file, say in a read-only folder, is opened below.
            if (::lstat(key.c_str(), &st) != 0 && errno == ENOENT) {
                result.errorNumber = createError;
                // A folder that refuses new files or is gone: nothing can be written there.
                result.bFolderReadOnly = createError == EACCES || createError == EPERM || createError == EROFS ||
                                         createError == ENOENT || createError == ENOTDIR;
                return result;
            }
        }
        fd = ::open(key.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            result.fd = fd;
            result.bWritable = true;
            return result;
        }
        // flock works on a descriptor opened for reading, so a lock file of another user that
        // refuses writing still serves.
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            fd = ::open(key.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                result.fd = fd;
                return result;
            }
        }
        // ENOENT means the holder removed the file between the calls, so the loop tries to create
        // it again.
        if (errno != ENOENT) {
            result.errorNumber = errno;
            return result;
        }
        // Removed by its holder between the two calls: make it anew.
    }
    result.errorNumber = EAGAIN;
    return result;
}

#endif

} // namespace

FileLock::~FileLock()
{
    // The lock therefore ends with the object's scope.
    release();
}

bool FileLock::acquire(const std::string &path, int waitMs, std::string &error)
{
    if (held())
        return true;
    m_bNoLockFile = false;
    std::error_code ec;
    const std::string key = fs::absolute(fs::path(lockFileName(path)), ec).lexically_normal().string();
    // A single deadline covers both the wait for other threads and the wait for the lock file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    {
        std::unique_lock<std::mutex> lock(g_lockMutex);
        auto it = g_locks.find(key);
        // A nested acquire by the same thread only raises the count and touches no file; each
        // release lowers it.
        if (it != g_locks.end() && it->second.owner == std::this_thread::get_id()) {
            ++it->second.count;
            m_key = key;
            return true;
        }
        // wait_until may wake without a notify, so the map is checked again each time. A timeout
        // names this program and this process as the holder.
        while (g_locks.count(key) != 0) {
            if (g_lockFreed.wait_until(lock, deadline) == std::cv_status::timeout && g_locks.count(key) != 0) {
                error = refusal(path, programName() + " (this program, process " +
                                          std::to_string(
#if defined(_WIN32)
                                              ::_getpid()
#else
                                              ::getpid()
#endif
                                                  ) +
                                          ")");
                return false;
            }
        }
        // The entry is claimed before the file is touched, so other threads wait while this one
        // works on the lock file; forget drops it and wakes them on failure.
        HeldLock &entry = g_locks[key];
        entry.owner = std::this_thread::get_id();
        entry.count = 1;
    }
    auto forget = [&key] {
        std::lock_guard<std::mutex> lock(g_lockMutex);
        g_locks.erase(key);
        g_lockFreed.notify_all();
    };
#if defined(_WIN32)
    // OPEN_ALWAYS creates or opens the file. The share flags let others open it and read the
    // holder's name.
    HANDLE h = ::CreateFileA(key.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Only a folder that is gone or write-protected lets the caller go on.
        const DWORD code = ::GetLastError();
        if (code != ERROR_PATH_NOT_FOUND && code != ERROR_WRITE_PROTECT) {
            forget();
            error = key + ": cannot be opened (error " + std::to_string(code) + "); nothing was changed";
            return false;
        }
        m_bNoLockFile = true;
    } else {
        OVERLAPPED ov{};
        // Locks one byte at offset 0, polling every 10 ms until the deadline.
        while (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::CloseHandle(h);
                forget();
                error = refusal(path, holderText(key));
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Written after locking; SetEndOfFile cuts off any longer text of an earlier holder.
        const std::string holder = programName() + "\n" + std::to_string(::_getpid()) + "\n";
        DWORD written = 0;
        ::SetFilePointer(h, 0, nullptr, FILE_BEGIN);
        ::WriteFile(h, holder.data(), static_cast<DWORD>(holder.size()), &written, nullptr);
        ::SetEndOfFile(h);
    }
    {
        std::lock_guard<std::mutex> lock(g_lockMutex);
        g_locks[key].handle = h;
    }
#else
    int fd = -1;
    bool bWritable = false;
    for (;;) {
        const LockFileOpen opened = openLockFile(path, key);
        // With no lock file possible, m_bNoLockFile records that, and appendToFile reads it
        // through withoutLockFile and refuses.
        if (opened.errorNumber == EROFS || (opened.errorNumber != 0 && opened.bFolderReadOnly)) {
            // Nothing can be made in this folder, so nothing can be written
            // there either: a reader goes on, a write fails with its reason.
            debugPrint("rolfileio: no lock file %s: %s\n", key.c_str(), std::strerror(opened.errorNumber));
            m_bNoLockFile = true;
            break;
        }
        // A lock file another user has just made with O_EXCL has its umask-reduced mode until that
        // user's fchmod, so EACCES is retried every 5 ms until the deadline.
        if (opened.errorNumber == EACCES && std::chrono::steady_clock::now() < deadline) {
            // Perhaps a lock file another user is just making, before it gets its mode and group.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (opened.errorNumber != 0) {
            forget();
            error = failed(key, opened.errorNumber) + "; nothing was changed";
            return false;
        }
        fd = opened.fd;
        bWritable = opened.bWritable;
        LockOpenedHook hook;
        {
            std::lock_guard<std::mutex> lock(g_hookMutex);
            hook = g_lockOpenedHook;
        }
        // Called after the file is open and before it is locked, with the lock path.
        if (hook)
            hook(key);
        bool bLocked = false;
        while (!bLocked) {
            // Polls every 5 ms and retries at once after EINTR. Errors other than EWOULDBLOCK fail
            // at once, and EWOULDBLOCK at the deadline gives a refusal naming the holder.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                bLocked = true;
                break;
            }
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                const int errorNumber = errno;
                ::close(fd);
                forget();
                error = errorNumber == EWOULDBLOCK ? refusal(path, holderText(key))
                                                   : failed(key, errorNumber) + "; nothing was changed";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The holder before us removes the lock file when it is done; a lock
        // on a removed file locks nothing, so take the one that is there now.
        struct stat held {
        }, there{};
        // The descriptor must still be the file at the name: same inode and device. If release
        // unlinked it meanwhile, the loop opens the new one, within the deadline.
        if (::fstat(fd, &held) == 0 && ::stat(key.c_str(), &there) == 0 && held.st_ino == there.st_ino &&
            held.st_dev == there.st_dev)
            break;
        ::close(fd);
        fd = -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            forget();
            error = refusal(path, holderText(key));
            return false;
        }
    }
    if (fd >= 0 && bWritable) {
        // Cut only what a killed holder left: truncating a file costs a flush.
        const std::string holder = programName() + "\n" + std::to_string(::getpid()) + "\n";
        struct stat st {
        };
        // Only a file longer than the holder's text is cut. "tool\n4321\n" is 10 bytes, so 12
        // bytes left by a killed holder become 10, while a new empty file is only written.
        const bool bCut = ::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(holder.size());
        if (::pwrite(fd, holder.data(), holder.size(), 0) < 0 ||
            (bCut && ::ftruncate(fd, static_cast<off_t>(holder.size())) != 0))
            debugPrint("rolfileio: cannot name the holder in %s: %s\n", key.c_str(), std::strerror(errno));
    }
    {
        std::lock_guard<std::mutex> lock(g_lockMutex);
        // -1 when the folder holds no lock file, in which case release has nothing to close.
        g_locks[key].fd = fd;
    }
#endif
    // m_key is set only on success, so release does nothing after a failed acquire.
    m_key = key;
    return true;
}

void FileLock::release()
{
    if (m_key.empty())
        return;
    std::lock_guard<std::mutex> lock(g_lockMutex);
    auto it = g_locks.find(m_key);
    // Cleared first, so a second release, for example by the destructor, does nothing.
    m_key.clear();
    if (it == g_locks.end() || --it->second.count > 0)
        return;
#if defined(_WIN32)
    if (it->second.handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(it->second.handle);
#else
    // Unlinking while still locked makes a waiter that then locks the old file see the inode
    // mismatch in acquire and open the new one.
    if (it->second.fd >= 0) {
        // Removed while still locked: the folder holds no lock file while
        // nobody writes.
        ::unlink(it->first.c_str());
        ::close(it->second.fd);
    }
#endif
    g_locks.erase(it);
    // Wakes the threads waiting in acquire now that the entry is gone.
    g_lockFreed.notify_all();
}

} // namespace rol
