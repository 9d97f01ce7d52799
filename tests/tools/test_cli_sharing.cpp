// rinkscore-cli run by several programs and users at once on one folder: two
// creators never get one number, a second user never writes past another's
// lock, writers of the order file never break each other's save, and every
// refusal names the file and the system's reason.
#include "test_cli_office.h"

#include "platform/fixedstr.h"
#include "platform/rolfileio.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using rol::test::cli;
using rol::test::CliOfficeTest;
using rol::test::CliRun;
using rol::test::contains;
using rol::test::readBytes;
using rol::test::Stored;

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int rc = -1;
    std::string out;
    std::string err;
};

// A started real program; finish() waits for it and reads what it printed.
class Program
{
public:
    // prefix: a command that runs the program (e.g. setpriv as another user).
    Program(const std::vector<std::string> &args, const std::string &outputBase,
            const std::vector<std::string> &prefix = {})
        : m_outPath(outputBase + ".out")
        , m_errPath(outputBase + ".err")
    {
        std::vector<std::string> all = prefix;
        all.push_back(ROL_CLI_PROGRAM);
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, m_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        posix_spawn_file_actions_addopen(&actions, 2, m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ProgramRun finish()
    {
        ProgramRun run;
        if (m_pid <= 0)
            return run;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        run.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = rol::test::readText(m_outPath);
        run.err = rol::test::readText(m_errPath);
        return run;
    }

private:
    std::string m_outPath, m_errPath;
    pid_t m_pid = -1;
};

std::string firstLine(const std::string &text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

// Twenty rounds of two creators at once in a folder that holds competitions:
// every round two numbers, two files, each with its own competition.
TEST_F(CliOfficeTest, TwoCreatorsAtOnceGetTwoNumbersAndKeepTheirFiles)
{
    create("singles", "First");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string a = "A" + std::to_string(round), b = "B" + std::to_string(round);
        Program first({"create", folder, "--kind", "pairs", "--rules", "german", "--name", a},
                      dir.file("first" + std::to_string(round)));
        Program second({"create", folder, "--kind", "dance", "--rules", "german", "--name", b},
                       dir.file("second" + std::to_string(round)));
        const ProgramRun r1 = first.finish(), r2 = second.finish();
        ASSERT_EQ(r1.rc, 0) << r1.err;
        ASSERT_EQ(r2.rc, 0) << r2.err;
        const std::string p1 = firstLine(r1.out), p2 = firstLine(r2.out);
        EXPECT_NE(p1, p2);
        Stored s1(p1), s2(p2);
        EXPECT_EQ(rol::fieldStr(s1.kda->szCompetition), a);
        EXPECT_EQ(rol::fieldStr(s2.kda->szCompetition), b);
    }
    int cntFiles = 0;
    for (const auto &e : fs::directory_iterator(folder))
        cntFiles += e.path().extension() == ".ROL" ? 1 : 0;
    EXPECT_EQ(cntFiles, 41);
}

// A second user's marks while this user's program holds the file's lock on a
// lock file the second user cannot write: refused after the wait, nothing
// changed. Runs as root, with the second user `nobody` through setpriv.
TEST_F(CliOfficeTest, ASecondUserIsRefusedWhileTheFileIsLocked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second user needs root to run a program as nobody; running as uid " << ::geteuid();
    if (::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "setpriv (util-linux) is not installed";
    const std::string path = singles(2);
    for (fs::path p = folder; p != p.root_path(); p = p.parent_path()) {
        struct stat st {
        };
        if (::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0)
            ::chmod(p.c_str(), st.st_mode | S_IXOTH);
    }
    ::chmod(folder.c_str(), 0777);
    ::chmod(path.c_str(), 0666);
    const std::string lockPath = rol::lockFileName(path);
    // Held as this user's program holds it, on a lock file made without
    // room for other users to write.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::fchmod(fd, 0644);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const auto before = readBytes(path);
    Program nobody({"marks", path, "short", "1", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"}, dir.file("nobody"),
                   {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    const ProgramRun r = nobody.finish();
    ::close(fd);
    if (contains(r.err, "setpriv:"))
        GTEST_SKIP() << "setpriv cannot change the user here: " << r.err;
    EXPECT_NE(r.rc, 0) << r.out;
    EXPECT_TRUE(contains(r.err, "DATA001B.ROL is being written by")) << r.err;
    EXPECT_EQ(readBytes(path), before);
    Stored s(path);
    EXPECT_EQ(s.tene[0].Line[LINE_SHORT_A].bEntered, 0);
}

// Two programs writing the judges' order file in loops: every save either
// stores the whole file or is refused with the real reason; neither removes
// the other's new file.
TEST_F(CliOfficeTest, TwoWritersOfTheOrderFileNeverBreakEachOther)
{
    const std::string path = singles(4);
    const std::string list = ok({"forms", path});
    ASSERT_FALSE(list.empty());
    const std::string type = std::to_string(std::stoi(list));
    const std::string sod = folder + "/rurada.sod";
    constexpr int ROUNDS = 25;
    std::vector<ProgramRun> runs;
    for (int round = 0; round < ROUNDS; ++round) {
        Program a({"forms", path, type}, dir.file("a" + std::to_string(round)));
        Program b({"forms", path, type}, dir.file("b" + std::to_string(round)));
        runs.push_back(a.finish());
        runs.push_back(b.finish());
    }
    int cntStored = 0;
    for (const ProgramRun &r : runs) {
        if (r.rc == 0) {
            ++cntStored;
            continue;
        }
        EXPECT_TRUE(contains(r.err, "rurada.sod is being written by"))
            << "refused only for the other writer: " << r.err;
    }
    EXPECT_GT(cntStored, 0);
    // Every save wrote the same whole file: the last one must be it.
    const std::string stored = rol::test::readText(sod);
    const CliRun again = cli({"forms", path, type});
    ASSERT_EQ(again.rc, 0) << again.err;
    EXPECT_EQ(rol::test::readText(sod), stored);
    EXPECT_FALSE(stored.empty());
    for (const auto &e : fs::directory_iterator(folder))
        EXPECT_FALSE(rol::isTemporaryFileName(e.path().filename().string())) << e.path();
}

// create and backup on a disk without room or write access say which file
// and why.
TEST_F(CliOfficeTest, CreateAndBackupNameTheFileAndTheReason)
{
    create("singles", "First");
    struct Case {
        const char *what;
        bool bReadOnly;
        const char *reason;
    } cases[] = {{"full", false, "no space left on device"}, {"read-only", true, "read-only file system"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string where = dir.file(std::string("small-") + c.what);
        fs::create_directory(where);
        if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here";
        struct Unmount {
            std::string where;
            ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
        } unmount{where};
        const std::string champ = where + "/champ";
        fs::copy(folder, champ);
        if (c.bReadOnly) {
            ASSERT_EQ(::mount("tmpfs", where.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
        } else {
            std::ofstream filler(where + "/filler", std::ios::binary);
            filler << std::string(64 * 1024, 'x');
        }
        const CliRun made = cli({"create", champ, "--kind", "pairs", "--rules", "german", "--name", "Second"});
        EXPECT_EQ(made.rc, 1);
        EXPECT_TRUE(contains(made.err, champ + "/DATA002B.ROL: " + c.reason)) << made.err;
        EXPECT_FALSE(fs::exists(champ + "/DATA002B.ROL"));

        const CliRun backup = cli({"backup", champ, "-o", where + "/backup.zip"});
        EXPECT_EQ(backup.rc, 1);
        EXPECT_TRUE(contains(backup.err, "backup.zip")) << backup.err;
        EXPECT_TRUE(contains(backup.err, c.bReadOnly ? "Read-only file system" : "No space left on device"))
            << backup.err;
        EXPECT_FALSE(contains(backup.err, "not found")) << "only failures go to the error output: " << backup.err;
    }
}
