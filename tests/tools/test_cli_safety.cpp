// rinkscore-cli when several programs write one file, when the disk is full
// or read-only, and when a save was interrupted earlier.
#include "test_cli_office.h"

#include "platform/rolfileio.h"
#include "support/damagedresult.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// The POSIX process environment, passed to posix_spawn so the spawned program inherits the test's
// environment.
extern char **environ;

using rol::test::cli;
using rol::test::CliOfficeTest;
using rol::test::CliRun;
using rol::test::contains;
using rol::test::readBytes;
using rol::test::Stored;

namespace fs = std::filesystem;

namespace {

// Runs the real program and gives its exit status.
int runProgram(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    std::string program = ROL_CLI_PROGRAM;
    argv.push_back(program.data());
    // args is const, so its data() gives const char*; these copies give writable buffers that
    // outlive the posix_spawn call that reads argv.
    std::vector<std::string> copies = args;
    for (std::string &a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go to /dev/null, so concurrent children print nothing into the test's
    // output and only the exit status is kept.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a usable path; on failure it returns an
    // error number and nothing was started.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which no exit status in 0–255 can equal, so a crash
    // never counts as success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Counts newline-separated lines; a missing file fails to open, getline fails at once, and the
// result is 0.
std::size_t logLines(const std::string &path)
{
    std::ifstream in(path);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

// A small file system of its own, where the test may mount one.
class TmpfsMount
{
public:
    // Mounting needs privilege; on failure m_bMounted stays false, and callers check mounted() and
    // fall back to another way of failing writes. size is in bytes, e.g. 16384 gives the option
    // "size=16384".
    TmpfsMount(const std::string &where, std::size_t size)
        : m_where(where)
    {
        fs::create_directories(where);
        const std::string options = "size=" + std::to_string(size);
        m_bMounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    // A lazy detach unmounts even while something still holds a file open there.
    ~TmpfsMount()
    {
        if (m_bMounted)
            ::umount2(m_where.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_bMounted; }
    // Remounts the same tmpfs read-only, keeping the files already copied in; false when the
    // remount fails.
    bool makeReadOnly() const
    {
        return ::mount("tmpfs", m_where.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string m_where;
    bool m_bMounted = false;
};

// Clears the write hook when the scope ends, including an early return from a failed ASSERT, so a
// hook that fails writes does not reach later tests.
struct WriteHookScope {
    ~WriteHookScope() { rol::setWriteHook(nullptr); }
};

// Builds a marks command for the short programme that gives the same mark for all six mark
// arguments.
std::vector<std::string> markArgs(const std::string &path, int competitor, const char *mark)
{
    return {"marks", path, "short", std::to_string(competitor), mark, mark, mark, mark, mark, mark};
}

} // namespace

// Two threads each run the real program, one for odd and one for even competitors, so two
// processes save marks to one file at overlapping times.
TEST_F(CliOfficeTest, TwoProgramsEnteringMarksAtOnceLoseNothing)
{
    const std::string path = singles(16);
    std::mutex mutex;
    // Both threads write this map, so each write holds the mutex.
    std::map<int, int> exitOf; // competitor -> exit status
    auto loop = [&](int first) {
        // Starting at 1 gives 1, 3, …, 15 and starting at 2 gives 2, 4, …, 16: eight runs per
        // thread, sixteen in all.
        for (int c = first; c <= 16; c += 2) {
            const int rc = runProgram(markArgs(path, c, "5.5"));
            std::lock_guard<std::mutex> lock(mutex);
            exitOf[c] = rc;
        }
    };
    std::thread odd(loop, 1), even(loop, 2);
    odd.join();
    even.join();
    Stored s(path);
    auto erg = std::make_unique<Erg>();
    ASSERT_EQ(s.comp->loadResult(RES_SHORT, erg.get(), nullptr), RFC_OK);
    int cntStored = 0;
    for (const auto &[c, rc] : exitOf) {
        EXPECT_EQ(rc, 0) << "competitor " << c << ": the other writer is waited for";
        if (rc != 0)
            continue;
        ++cntStored;
        // tene is zero-based, so competitor c is entry c - 1.
        EXPECT_EQ(s.tene[c - 1].Line[LINE_SHORT_B].bEntered, 1) << "competitor " << c << " was reported stored";
    }
    EXPECT_EQ(cntStored, 16);
    EXPECT_EQ(erg->AnzGewLf, cntStored) << "the last result ranks every stored performance";
    // Each stored save appends one line to the time log, so sixteen saves give sixteen lines.
    EXPECT_EQ(logLines(folder + "/rurada.tlg"), 16u);
}

TEST_F(CliOfficeTest, AFullDiskIsReportedAndHarmsNothing)
{
    const std::string original = singles(3);
    // A first performance is stored before the disk is made full, so the later calc finds the
    // results already stored.
    ok({"marks", original, "short", "1", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"});
    const std::string csv = dir.file("more.csv");
    std::string extra;
    for (int i = 0; i < 5; ++i)
        extra += "Extra " + std::to_string(i) + ",GER\n";
    rol::test::writeText(csv, extra);
    // On a file system just big enough for the file: no room for its new copy.
    const auto bytes = readBytes(original);
    // Rounds the file size up to whole 4096-byte pages: 5000 bytes gives (5000 + 4095) / 4096 = 2
    // pages, and the tmpfs gets 5 pages, 20480 bytes.
    const std::size_t pages = (bytes.size() + 4095) / 4096;
    TmpfsMount small(dir.file("small"), (pages + 3) * 4096);
    std::string path = original;
    WriteHookScope restore;
    // Where no tmpfs can be mounted, a write hook makes every write fail with ENOSPC, as write(2)
    // does on a full disk, so the same error path is reached.
    if (small.mounted()) {
        path = dir.file("small/DATA001B.ROL");
        fs::copy_file(original, path);
        // Fill what is left but less than the file needs again.
        std::ofstream filler(dir.file("small/filler"), std::ios::binary);
        filler << std::string(4096 * 2, 'x');
    } else {
        rol::setWriteHook([](int, const void *, std::size_t) -> long {
            errno = ENOSPC;
            return -1;
        });
    }
    // The time log sits next to the data file, in whichever folder was chosen above.
    const std::string tlg = fs::path(path).parent_path() / "rurada.tlg";
    const auto before = readBytes(path);
    const std::size_t cntLines = logLines(tlg);
    const std::vector<std::vector<std::string>> commands = {
        {"add", path, "Nina Neu", "GER"},
        {"import", path, csv},
        markArgs(path, 2, "6.0"),
    };
    // Each command that must save is expected to exit 1, name the reason, leave the file's bytes
    // as they were and leave no temporary new copy behind.
    for (const auto &args : commands) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, 1) << args[0];
        EXPECT_TRUE(contains(r.err, "not stored")) << args[0] << ": " << r.err;
        EXPECT_TRUE(contains(r.err, "no space left on device")) << args[0] << ": " << r.err;
        EXPECT_EQ(readBytes(path), before) << args[0];
        for (const auto &e : fs::directory_iterator(fs::path(path).parent_path()))
            EXPECT_FALSE(rol::isTemporaryFileName(e.path().filename().string())) << args[0];
    }
    EXPECT_EQ(logLines(tlg), cntLines) << "nothing logged";
    // The file already holds what calc stores: calc has nothing to write.
    const CliRun calc = cli({"calc", path});
    EXPECT_EQ(calc.rc, 0) << calc.err;
    EXPECT_EQ(readBytes(path), before);
    Stored s(path);
    // Still three competitors and no short marks for competitor 2: neither the add nor the marks
    // reached the file.
    EXPECT_EQ(s.kda->cntSkater, 3);
    EXPECT_EQ(s.tene[1].Line[LINE_SHORT_A].bEntered, 0);
}

TEST_F(CliOfficeTest, AReadOnlyFolderIsReportedAndHarmsNothing)
{
    const std::string original = singles(3);
    // 1 << 20 bytes is a 1 MiB tmpfs.
    TmpfsMount ro(dir.file("ro"), 1 << 20);
    std::string path;
    std::string reason;
    if (ro.mounted()) {
        path = dir.file("ro/DATA001B.ROL");
        fs::copy_file(original, path);
        ASSERT_TRUE(ro.makeReadOnly());
        reason = "read-only file system";
    } else if (::geteuid() != 0) {
        path = original;
        fs::permissions(fs::path(path).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        reason = "permission denied";
    } else {
        GTEST_SKIP() << "no way to make a folder read-only here";
    }
    const auto before = readBytes(path);
    for (const auto &args :
         std::vector<std::vector<std::string>>{markArgs(path, 2, "6.0"), {"add", path, "Nina", "GER"}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, 1) << args[0];
        EXPECT_TRUE(contains(r.err, "not stored")) << r.err;
        EXPECT_TRUE(contains(r.err, reason)) << r.err;
        EXPECT_EQ(readBytes(path), before);
    }
    // Gives the owner full permissions on the folder again, so it can be written after the test.
    if (!ro.mounted())
        fs::permissions(fs::path(path).parent_path(), fs::perms::owner_all);
}

TEST_F(CliOfficeTest, ATimeLogThatCannotBeWrittenMakesMarksExitNonZero)
{
    const std::string path = singles(3);
    // A directory named like the time log makes every append to it fail.
    fs::create_directory(folder + "/rurada.tlg");
    const CliRun r = cli(markArgs(path, 1, "5.0"));
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(contains(r.out, "places: Short Programme 1")) << "the marks are stored and said so";
    EXPECT_TRUE(contains(r.err, "the marks are stored, but the time log is not")) << r.err;
    EXPECT_TRUE(contains(r.err, "rurada.tlg: is a directory")) << r.err;
    Stored s(path);
    EXPECT_EQ(s.tene[0].Line[LINE_SHORT_A].bEntered, 1);
}

TEST_F(CliOfficeTest, ALeftoverNewFileIsIgnoredByTheFolderScanAndTheBackup)
{
    const std::string path = singles(2);
    // The name has the shape of an interrupted save's temporary new copy.
    const std::string leftover = folder + "/.DATA001B.ROL.tmp-99999999-0-1";
    rol::test::writeText(leftover, "DATA001B.ROL cut short");
    const CliRun list = cli({"list", folder});
    EXPECT_EQ(list.rc, 0) << list.err;
    EXPECT_FALSE(contains(list.out, ".tmp-")) << list.out;
    EXPECT_TRUE(contains(list.out, "DATA001B.ROL")) << list.out;

    const std::string zip = dir.file("backup.zip");
    const CliRun backup = cli({"backup", folder, "-o", zip});
    ASSERT_EQ(backup.rc, 0) << backup.err;
    const auto archive = readBytes(zip);
    // Zip stores entry names as plain bytes, so searching the archive's bytes finds which names
    // were archived.
    const std::string text(archive.begin(), archive.end());
    EXPECT_TRUE(contains(text, "DATA001B.ROL"));
    EXPECT_FALSE(contains(text, ".tmp-")) << "the leftover is not archived";

    ok(markArgs(path, 1, "5.0"));
    // Saving the same data file again removes the leftover.
    EXPECT_FALSE(fs::exists(leftover)) << "the next save removes it";
}

TEST_F(CliOfficeTest, ShowFailsWhenAResultCannotBeRead)
{
    const std::string path = singles(2);
    ok(markArgs(path, 1, "5.0"));
    // Damage the short programme's result block.
    tsToc toc{};
    ASSERT_EQ(LoadCompetition(path.c_str(), &toc, nullptr, nullptr), RFC_OK);
    // ResultToc is zero-based, hence RES_SHORT - 1. The damaged byte lies 40 bytes into that
    // result's block, and the check below ensures the block has a real start.
    const uint32_t at = toc.ResultToc[RES_SHORT - 1].Start + 40;
    ASSERT_GT(at, 40u);
    {
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(at);
        // Overwrites one byte of the stored block so that the result no longer reads.
        f.put('\x7f');
    }
    const CliRun all = cli({"show", path});
    EXPECT_EQ(all.rc, 1);
    // The damaged short-programme result is named as result 2 in the message.
    EXPECT_TRUE(contains(all.err, "result 2 cannot be read")) << all.err;
    EXPECT_EQ(cli({"show", path, "3"}).rc, 0) << "a result that reads is fine";
}

// A report of a result that cannot be read is not written empty: pdf, rtf
// and pdf --all fail and name it; the other reports are still written.
TEST_F(CliOfficeTest, ReportsOfAResultThatCannotBeReadAreNotWritten)
{
    const std::string path = singles(2);
    ok(markArgs(path, 1, "5.0"));
    ok(markArgs(path, 2, "6.0"));
    // Damages the stored short-programme result, the result named 2 in the messages below.
    rol::test::damageStoredResult(path, RES_SHORT);
    const std::string out = dir.file("out");
    std::filesystem::create_directories(out);
    // The expected start of each error message; "%s" is replaced below by that case's command.
    const std::string named = "rinkscore-cli: %s: " + path + ": result 2 cannot be read: ";
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"pdf", path, "result", "2", "-o", out + "/r.pdf"},
                                               {"pdf", path, "placemarks", "2", "-o", out + "/p.pdf"},
                                               {"pdf", path, "tov", "2", "-o", out + "/t.pdf"},
                                               {"pdf", path, "ceremony", "2", "-o", out + "/c.pdf"},
                                               {"rtf", path, "result", "2", "-o", out + "/r.rtf"},
                                               {"rtf", path, "ceremony", "2", "-o", out + "/c.rtf"}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, 1) << args[2];
        std::string expected = named;
        // For the rtf cases this gives "rinkscore-cli: rtf: PATH: result 2 cannot be read: ".
        expected.replace(expected.find("%s"), 2, args[0]);
        EXPECT_EQ(r.err.substr(0, expected.size()), expected) << r.err;
        // A failed report leaves no output file, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(args.back())) << args.back();
    }
    // Reports that do not read result 2 are written.
    EXPECT_EQ(cli({"pdf", path, "result", "3", "-o", out + "/r3.pdf"}).rc, 0);
    EXPECT_EQ(cli({"pdf", path, "points", "2", "-o", out + "/p2.pdf"}).rc, 0);

    // --all writes every report into out/all; it fails overall but keeps going past the damaged
    // result.
    const CliRun all = cli({"pdf", "--all", path, "-o", out + "/all"});
    EXPECT_EQ(all.rc, 1);
    EXPECT_TRUE(contains(all.err, ": result 2 cannot be read: ")) << all.err;
    EXPECT_TRUE(contains(all.err, "_result-2.pdf is not written")) << all.err;
    int cntWritten = 0;
    for (const auto &e : std::filesystem::directory_iterator(out + "/all")) {
        EXPECT_FALSE(contains(e.path().filename().string(), "result-2.pdf")) << e.path();
        EXPECT_FALSE(contains(e.path().filename().string(), "tov-2.pdf")) << e.path();
        ++cntWritten;
    }
    // More than five other report files are expected besides the two missing ones.
    EXPECT_GT(cntWritten, 5) << "the other reports are written";

    // Calculating the results anew writes the result again (the main
    // program's page points to its "Calculate Results").
    ok({"calc", path});
    EXPECT_EQ(cli({"pdf", path, "result", "2", "-o", out + "/r.pdf"}).rc, 0);
}
