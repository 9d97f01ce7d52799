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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::mutex g_hookMutex;
rol::WriteHook g_writeHook;
rol::SyncHook g_syncHook;
std::atomic<std::int64_t> g_syncNs{0};
std::string g_programName;

constexpr const char *TEMP_MARK = ".tmp-";
constexpr const char *LOCK_SUFFIX = ".lock";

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
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Removes new files that an interrupted replacement of `name` left in the folder.
void removeLeftovers(const std::string &folder, const std::string &name)
{
    const std::string prefix = "." + name + TEMP_MARK;
    DIR *pDir = ::opendir(folder.c_str());
    if (!pDir)
        return;
    std::vector<std::string> found;
    while (const dirent *pEntry = ::readdir(pDir)) {
        const std::string entry = pEntry->d_name;
        if (entry.compare(0, prefix.size(), prefix) == 0)
            found.push_back(entry);
    }
    ::closedir(pDir);
    for (const std::string &entry : found) {
        const std::string leftover = (fs::path(folder) / entry).string();
        if (::unlink(leftover.c_str()) == 0)
            debugPrint("rolfileio: removed the leftover %s\n", leftover.c_str());
    }
}

std::string uniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%ld-%u-%llx", static_cast<long>(::getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(ticks) & 0xFFFFFFull);
    return buffer;
}

void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (callSync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        debugPrint("rolfileio: the folder %s could not be flushed: %s\n", folder.c_str(), std::strerror(errno));
    ::close(fd);
}

#endif

} // namespace

namespace rol {

std::string systemReason(int errorNumber)
{
    std::string text = std::strerror(errorNumber);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

bool isTemporaryFileName(const std::string &name)
{
    return name.size() > 1 && name[0] == '.' && name.find(TEMP_MARK) != std::string::npos;
}

std::string lockFileName(const std::string &path)
{
    return (fs::path(folderOf(path)) / ("." + nameOf(path) + LOCK_SUFFIX)).string();
}

bool isLockFileName(const std::string &name)
{
    const std::size_t n = std::strlen(LOCK_SUFFIX);
    return name.size() > n + 1 && name[0] == '.' && name.compare(name.size() - n, n, LOCK_SUFFIX) == 0;
}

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
    removeLeftovers(folder, name);

    mode_t mode = 0666;
    bool bUmask = true;
    struct stat st {
    };
    if (::stat(path.c_str(), &st) == 0) {
        // The old file refuses writing: so does its replacement.
        if (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            error = failed(path, errno);
            return false;
        }
        mode = st.st_mode & 07777;
        bUmask = false;
    }
    const std::string temp = (fs::path(folder) / ("." + name + TEMP_MARK + uniqueSuffix())).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        error = failed(path, errno);
        return false;
    }
    auto giveUp = [&](int errorNumber) {
        ::close(fd);
        ::unlink(temp.c_str());
        error = failed(path, errorNumber);
        return false;
    };
    if (!bUmask && ::fchmod(fd, mode) != 0)
        debugPrint("rolfileio: cannot give %s the old permissions: %s\n", temp.c_str(), std::strerror(errno));
    if (!writeAll(fd, static_cast<const unsigned char *>(pData), size))
        return giveUp(errno);
    if (callSync(fd) != 0)
        return giveUp(errno);
    if (::close(fd) != 0) {
        const int errorNumber = errno;
        ::unlink(temp.c_str());
        error = failed(path, errorNumber);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int errorNumber = errno;
        ::unlink(temp.c_str());
        error = failed(path, errorNumber);
        return false;
    }
    syncFolder(folder);
    return true;
}

bool appendToFile(const std::string &path, const std::string &text, std::string &error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = failed(path, errno);
        return false;
    }
    long n = 0;
    do {
        n = callWrite(fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    const int errorNumber = n < 0 ? errno : ENOSPC;
    const bool bWritten = n == static_cast<long>(text.size());
    if (::close(fd) != 0 && bWritten) {
        error = failed(path, errno);
        return false;
    }
    if (!bWritten) {
        error = failed(path, errorNumber);
        return false;
    }
    return true;
}

FileStamp fileStamp(const std::string &path)
{
    FileStamp stamp;
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.bExists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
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
    if (!bOk)
        error = failed(path, EIO);
    return bOk;
}

bool replaceFile(const std::string &path, const void *pData, std::size_t size, std::string &error)
{
    const std::string temp =
        (fs::path(folderOf(path)) / ("." + nameOf(path) + TEMP_MARK + std::to_string(::_getpid()))).string();
    HANDLE h = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = path + ": the new file cannot be made (error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    DWORD written = 0;
    const BOOL bWritten = ::WriteFile(h, pData, static_cast<DWORD>(size), &written, nullptr) && written == size;
    const BOOL bFlushed = bWritten && ::FlushFileBuffers(h);
    ::CloseHandle(h);
    if (!bFlushed || !::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = path + ": cannot be written (error " + std::to_string(::GetLastError()) + ")";
        ::DeleteFileA(temp.c_str());
        return false;
    }
    return true;
}

bool appendToFile(const std::string &path, const std::string &text, std::string &error)
{
    const int fd = ::_open(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        error = failed(path, errno);
        return false;
    }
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
    stamp.mtimeNs = static_cast<std::int64_t>(
        ((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime) *
        100);
    stamp.inode = static_cast<std::uint64_t>(data.ftCreationTime.dwLowDateTime);
    return stamp;
}

#endif

// ---- the lock ---------------------------------------------------------------------------------------

namespace {

// Locks this process holds, by lock-file name: the holding thread and how
// often it took the lock, and the open lock file.
struct HeldLock {
    std::thread::id owner;
    int count = 0;
#if defined(_WIN32)
    HANDLE handle = INVALID_HANDLE_VALUE;
#else
    int fd = -1;
#endif
};

std::mutex g_lockMutex;
std::condition_variable g_lockFreed;
std::map<std::string, HeldLock> g_locks;

std::string holderText(const std::string &lockPath)
{
    std::vector<unsigned char> bytes;
    std::string error;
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

} // namespace

FileLock::~FileLock()
{
    release();
}

bool FileLock::acquire(const std::string &path, int waitMs, std::string &error)
{
    if (held())
        return true;
    std::error_code ec;
    const std::string key = fs::absolute(fs::path(lockFileName(path)), ec).lexically_normal().string();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    {
        std::unique_lock<std::mutex> lock(g_lockMutex);
        auto it = g_locks.find(key);
        if (it != g_locks.end() && it->second.owner == std::this_thread::get_id()) {
            ++it->second.count;
            m_key = key;
            return true;
        }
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
    HANDLE h = ::CreateFileA(key.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        OVERLAPPED ov{};
        while (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::CloseHandle(h);
                forget();
                error = refusal(path, holderText(key));
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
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
    for (;;) {
        fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            // A read-only or vanished folder: nobody can write there, and the
            // write that follows reports why.
            debugPrint("rolfileio: no lock file %s: %s\n", key.c_str(), std::strerror(errno));
            break;
        }
        bool bLocked = false;
        while (!bLocked) {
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
                error = errorNumber == EWOULDBLOCK ? refusal(path, holderText(key)) : failed(key, errorNumber);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The holder before us removes the lock file when it is done; a lock
        // on a removed file locks nothing, so take the one that is there now.
        struct stat held {
        }, there{};
        if (::fstat(fd, &held) == 0 && ::stat(key.c_str(), &there) == 0 && held.st_ino == there.st_ino &&
            held.st_dev == there.st_dev)
            break;
        ::close(fd);
    }
    if (fd >= 0) {
        // Cut only what a killed holder left: truncating a file costs a flush.
        const std::string holder = programName() + "\n" + std::to_string(::getpid()) + "\n";
        struct stat st {
        };
        const bool bCut = ::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(holder.size());
        if (::pwrite(fd, holder.data(), holder.size(), 0) < 0 ||
            (bCut && ::ftruncate(fd, static_cast<off_t>(holder.size())) != 0))
            debugPrint("rolfileio: cannot name the holder in %s: %s\n", key.c_str(), std::strerror(errno));
    }
    {
        std::lock_guard<std::mutex> lock(g_lockMutex);
        g_locks[key].fd = fd;
    }
#endif
    m_key = key;
    return true;
}

void FileLock::release()
{
    if (m_key.empty())
        return;
    std::lock_guard<std::mutex> lock(g_lockMutex);
    auto it = g_locks.find(m_key);
    m_key.clear();
    if (it == g_locks.end() || --it->second.count > 0)
        return;
#if defined(_WIN32)
    if (it->second.handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(it->second.handle);
#else
    if (it->second.fd >= 0) {
        // Removed while still locked: the folder holds no lock file while
        // nobody writes.
        ::unlink(it->first.c_str());
        ::close(it->second.fd);
    }
#endif
    g_locks.erase(it);
    g_lockFreed.notify_all();
}

} // namespace rol
