// The file layer when others write too: the lock between processes and users
// (refused, never skipped), new files of other writers left alone, names
// never taken twice, the log never torn, the folder's flush checked.
#include "platform/rolfileio.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using rol::test::readText;
using rol::test::TempDir;
using rol::test::writeText;

namespace fs = std::filesystem;

namespace {

constexpr uid_t NOBODY = 65534;

std::vector<std::string> tempFilesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder)) {
        if (rol::isTemporaryFileName(e.path().filename().string()))
            names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whether another open file description may lock the file now.
bool lockableByOthers(const std::string &lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // no lock file: nothing holds it
    const bool bFree = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return bFree;
}

// What a FileLock::acquire in a child process running as `nobody` answered.
struct ForeignAttempt {
    bool bRan = false; // the child could become nobody
    bool bLocked = false;
    std::string error;
    long ms = 0;
};

ForeignAttempt acquireAsNobody(const std::string &path, int waitMs)
{
    ForeignAttempt result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string answer;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
            ::setresuid(NOBODY, NOBODY, NOBODY) != 0) {
            answer = "X";
        } else {
            rol::FileLock lock;
            std::string error;
            answer = lock.acquire(path, waitMs, error) ? "L" : "R" + error;
        }
        const ssize_t n = ::write(fds[1], answer.data(), answer.size());
        (void)n;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    if (answer.empty() || answer[0] == 'X')
        return result;
    result.bRan = true;
    result.bLocked = answer[0] == 'L';
    result.error = answer.substr(1);
    return result;
}

} // namespace

// A lock file the holder before us removed while we waited on it locks
// nothing: the lock must be taken on the file that is there now.
TEST(FileLockSafety, ALockFileRemovedWhileWaitingIsTakenAgain)
{
    TempDir dir;
    const std::string path = dir.file("DATA001B.ROL");
    const std::string lockPath = rol::lockFileName(path);
    int calls = 0;
    rol::test::ScopedHook<rol::LockOpenedHook> hook(rol::setLockOpenedHook, [&calls](const std::string &key) {
        // The holder releases just after we opened its lock file.
        if (calls++ == 0)
            ::unlink(key.c_str());
    });
    rol::FileLock lock;
    std::string error;
    ASSERT_TRUE(lock.acquire(path, 500, error)) << error;
    EXPECT_EQ(calls, 2) << "the lock file is opened again";
    ASSERT_TRUE(fs::exists(lockPath));
    EXPECT_FALSE(lockableByOthers(lockPath)) << "the lock is held on the lock file others find";
}

// Lock files that cannot be opened refuse the lock with the lock file's name
// and the system's reason; the caller writes nothing.
TEST(FileLockSafety, ALockFileThatCannotBeOpenedRefusesTheLock)
{
    TempDir dir;
    const std::string path = dir.file("DATA001B.ROL");
    fs::create_directory(rol::lockFileName(path)); // not a file: open(2) fails with EISDIR
    rol::FileLock lock;
    std::string error;
    EXPECT_FALSE(lock.acquire(path, 100, error));
    EXPECT_FALSE(lock.held());
    EXPECT_NE(error.find(".DATA001B.ROL.lock: is a directory; nothing was changed"), std::string::npos) << error;
}

// A second user: runs only where the test may become `nobody` (as root).
// Cases: the lock file's owner, its mode, whether it is held, and what nobody
// must get.
TEST(FileLockSafety, AnotherUsersLockFileIsHonouredOrRefusedNeverSkipped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second user needs root to become nobody; running as uid " << ::geteuid();
    struct Case {
        const char *what;
        mode_t lockMode; // 0: no lock file beforehand
        bool bHeld;      // this process holds the lock meanwhile
        bool bLocked;    // what nobody gets
        const char *reason;
    } cases[] = {
        {"root's lock file 0644, held", 0644, true, false, "is being written by"},
        {"root's lock file 0644 left by a dead holder", 0644, false, true, ""},
        {"root's lock file 0600 left by a dead holder", 0600, false, false, ": permission denied; nothing was changed"},
        {"no lock file: made with the data file's mode", 0, false, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string path = dir.file("DATA001B.ROL");
        writeText(path, "data");
        ::chmod(path.c_str(), 0666);
        const std::string lockPath = rol::lockFileName(path);
        if (c.lockMode != 0) {
            writeText(lockPath, "");
            ::chmod(lockPath.c_str(), c.lockMode);
        }
        // Held as another process holds it (a FileLock of this process would
        // be inherited by the child as its own).
        int heldFd = -1;
        if (c.bHeld) {
            heldFd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(heldFd, 0);
            ASSERT_EQ(::flock(heldFd, LOCK_EX), 0);
        }
        const ForeignAttempt attempt = acquireAsNobody(path, 300);
        if (!attempt.bRan)
            GTEST_SKIP() << "this machine does not let the test become nobody";
        EXPECT_EQ(attempt.bLocked, c.bLocked) << attempt.error;
        if (!c.bLocked) {
            EXPECT_NE(attempt.error.find(c.reason), std::string::npos) << attempt.error;
            EXPECT_LT(attempt.ms, 5000) << "refused within the wait";
        }
        EXPECT_EQ(readText(path), "data");
        if (heldFd >= 0)
            ::close(heldFd);
    }
}

// Only a folder where no file can be made lets the caller go on without a
// lock file: nothing can be written there either.
TEST(FileLockSafety, AFolderThatIsGoneLetsTheCallerGoOnWithoutLockFile)
{
    TempDir dir;
    rol::FileLock lock;
    std::string error;
    EXPECT_TRUE(lock.acquire(dir.file("gone/DATA001B.ROL"), 100, error)) << error;
}

TEST(NewFileSafety, ANewFileOfALiveWriterStaysAndLeftoversOfTheDeadGo)
{
    TempDir dir;
    const std::string path = dir.file("rurada.sod");
    // A process that is still at work, and one that has ended.
    const pid_t alive = ::fork();
    if (alive == 0) {
        ::pause();
        ::_exit(0);
    }
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string liveTemp = ".rurada.sod.tmp-" + std::to_string(alive) + "-00000000000000aa";
    const std::string deadTemp = ".rurada.sod.tmp-" + std::to_string(dead) + "-00000000000000bb";
    const std::string oldTemp = ".rurada.sod.tmp-" + std::to_string(alive) + "-00000000000000cc";
    for (const std::string &name : {liveTemp, deadTemp, oldTemp})
        writeText(dir.file(name), "half");
    const struct utimbuf longAgo {
        std::time(nullptr) - rol::LEFTOVER_AGE_SECONDS - 60, std::time(nullptr) - rol::LEFTOVER_AGE_SECONDS - 60
    };
    ::utime(dir.file(oldTemp).c_str(), &longAgo);

    std::string error;
    ASSERT_TRUE(rol::replaceFile(path, std::string("order\n"), error)) << error;
    ::kill(alive, SIGKILL);
    ::waitpid(alive, nullptr, 0);
    EXPECT_EQ(tempFilesIn(dir.path()), std::vector<std::string>{liveTemp});
    EXPECT_EQ(readText(path), "order\n");
}

TEST(NewFileSafety, NewFileNamesCarryTheWriterAndDiffer)
{
    TempDir dir;
    const std::string path = dir.file("x.rtf");
    std::vector<std::string> seen;
    rol::test::ScopedHook<rol::SyncHook> sync(rol::setSyncHook, [&seen, &dir](int) {
        for (const std::string &name : tempFilesIn(dir.path()))
            seen.push_back(name);
        return 0;
    });
    std::string error;
    ASSERT_TRUE(rol::replaceFile(path, std::string("a"), error));
    ASSERT_TRUE(rol::replaceFile(path, std::string("b"), error));
    ASSERT_EQ(seen.size(), 2u);
    const std::string prefix = ".x.rtf.tmp-" + std::to_string(::getpid()) + "-";
    for (const std::string &name : seen) {
        EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
        EXPECT_EQ(name.size(), prefix.size() + 16) << name;
    }
    EXPECT_NE(seen[0], seen[1]);
}

TEST(NewFileSafety, AnExclusiveCreationNeverReplacesAFile)
{
    TempDir dir;
    const std::string path = dir.file("DATA001B.ROL");
    std::string error;
    EXPECT_EQ(rol::createFileExclusive(path, "first", 5, error), 0) << error;
    EXPECT_EQ(rol::createFileExclusive(path, "second", 6, error), EEXIST);
    EXPECT_NE(error.find("DATA001B.ROL: file exists"), std::string::npos) << error;
    EXPECT_EQ(readText(path), "first");
    EXPECT_TRUE(tempFilesIn(dir.path()).empty());
}

// The rename happened, the folder's flush failed: the save is reported as
// failed, and the text says the new contents are in the file.
TEST(NewFileSafety, AFailedFlushOfTheFolderIsReported)
{
    TempDir dir;
    const std::string path = dir.file("DATA001B.ROL");
    writeText(path, "old");
    rol::test::ScopedHook<rol::SyncHook> sync(rol::setSyncHook, [](int fd) {
        struct stat st {
        };
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            errno = EIO;
            return -1;
        }
        return 0;
    });
    std::string error;
    EXPECT_FALSE(rol::replaceFile(path, std::string("new"), error));
    EXPECT_NE(error.find(path + ": the new contents are in the file, but its folder could not be flushed"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("input/output error"), std::string::npos) << error;
    EXPECT_EQ(readText(path), "new");
}

// A write cut short must not count as written, and must not leave part of a
// line that the next line is glued to.
TEST(LogSafety, AShortWriteIsCutBackAndReported)
{
    TempDir dir;
    const std::string log = dir.file("rurada.tlg");
    std::string error;
    ASSERT_TRUE(rol::appendToFile(log, "first line\n", error)) << error;
    {
        rol::test::ScopedHook<rol::WriteHook> write(rol::setWriteHook,
                                                    [](int fd, const void *p, std::size_t n) -> long {
                                                        if (n > 4)
                                                            return static_cast<long>(::write(fd, p, 4));
                                                        errno = ENOSPC;
                                                        return -1;
                                                    });
        EXPECT_FALSE(rol::appendToFile(log, "second line\n", error));
        EXPECT_EQ(error, log + ": no space left on device");
    }
    EXPECT_EQ(readText(log), "first line\n");
    ASSERT_TRUE(rol::appendToFile(log, "third line\n", error)) << error;
    EXPECT_EQ(readText(log), "first line\nthird line\n");
}

// The same on a real full file system, where the test may mount one.
TEST(LogSafety, AFullFileSystemLeavesOnlyWholeLines)
{
    TempDir dir;
    const std::string where = dir.file("small");
    fs::create_directory(where);
    if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    struct Unmount {
        std::string where;
        ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
    } unmount{where};
    const std::string log = where + "/rurada.tlg";
    const std::string line(100, 'x');
    std::string error;
    int cntWritten = 0;
    for (int n = 0; n < 400; ++n) {
        if (!rol::appendToFile(log, line + "\n", error))
            break;
        ++cntWritten;
    }
    ASSERT_LT(cntWritten, 400) << "the file system never filled";
    EXPECT_NE(error.find("no space left on device"), std::string::npos) << error;
    const std::string text = readText(log);
    EXPECT_EQ(text.size(), static_cast<std::size_t>(cntWritten) * (line.size() + 1)) << "no part of a line stays";
}
