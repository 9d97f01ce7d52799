// What an interrupted save leaves: the write call fails after every number of
// bytes that matters (each block's first, second, middle and last byte), and
// the old file must stay byte for byte as it was, loadable, with no new file
// left beside it. Also the plain saves of the model under the same faults.
#include "model/competition/rolcompetition.h"
#include "model/entry/rolmarkop.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "support/competitionbuilder.h"
#include "support/hookrecorder.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;

namespace {

// Lets the first `allowed` bytes of the next save reach the new file, then
// fails the write call with errorNumber, as a crash or a full disk would.
void failAfter(long allowed, int errorNumber)
{
    auto left = std::make_shared<long>(allowed);
    rol::setWriteHook([left, errorNumber](int fd, const void *p, std::size_t n) -> long {
        if (*left <= 0) {
            errno = errorNumber;
            return -1;
        }
        const std::size_t now = std::min<std::size_t>(n, static_cast<std::size_t>(*left));
        const long written = static_cast<long>(::write(fd, p, now));
        *left -= written;
        return written;
    });
}

// The folder's files but the time log.
std::vector<std::string> entries(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(folder)) {
        if (e.path().filename() != "rurada.tlg")
            names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The byte counts worth failing at: around the start, middle and end of
// every block the table of contents lists, and around the file's end.
std::set<long> cutPoints(const tsToc &toc, long fileSize)
{
    std::vector<std::pair<long, long>> blocks = {
        {toc.BaseHeaderStart, toc.BaseHeaderSize}, {toc.TocStart, toc.Size}, {toc.ExtHeaderStart, toc.ExtHeaderSize}};
    for (const tsTocEntry &e : toc.OrderToc)
        blocks.emplace_back(e.Start, e.Size);
    for (int n = 0; n < toc.CompetitorNoUsed; ++n)
        blocks.emplace_back(toc.CompetitorAreaStart + n * COMPETITOR_REC_SIZE, COMPETITOR_REC_SIZE);
    for (int r = 0; r < TOC_CALC_MAX; ++r) {
        if (toc.ResultToc[r].Start != 0)
            blocks.emplace_back(toc.ResultToc[r].Start, toc.ResultToc[r].Size);
        if (toc.CalcToc[r].Start != 0)
            blocks.emplace_back(toc.CalcToc[r].Start, toc.CalcToc[r].Size);
    }
    std::set<long> cuts = {0, fileSize - 1};
    for (const auto &[start, size] : blocks) {
        for (const long at : {start, start + 1, start + size / 2, start + size - 1}) {
            if (at >= 0 && at < fileSize)
                cuts.insert(at);
        }
    }
    return cuts;
}

class FileSafetyTest : public ::testing::Test
{
protected:
    // 96 singles skaters, nine judges, short and long part, with marks and
    // results for the first 40.
    void SetUp() override
    {
        path = dir.file("DATA001B.ROL");
        comp = rol::test::CompetitionBuilder(CK_Single, CM_WOK99)
                   .titles("Cup", "Hall", "1 May", "Ladies")
                   .parts(false, true, true)
                   .judges(9)
                   .competitors(TMaxTene)
                   .fill([](KDA &kda, Teilnehmer *tene) {
                       for (int n = 0; n < TMaxTene; ++n) {
                           rol::setField(tene[n].szName[0], "Skater " + std::to_string(n + 1));
                           for (int k = 0; k < 3; ++k)
                               kda.SkatingOrder[k][n] = static_cast<int16_t>(n + 1);
                       }
                   })
                   .write(path);
        ASSERT_FALSE(HasFailure());
        rol::setSyncHook([](int) { return 0; }); // the disk's flush adds nothing here
        for (int n = 1; n <= 40; ++n)
            ASSERT_TRUE(rol::enterMarks(*comp, entry(n, 30 + n)).bStored);
    }

    std::unique_ptr<_Competition> load() const
    {
        auto c = std::make_unique<_Competition>();
        c->setCompFileName(path.c_str());
        EXPECT_EQ(c->load(), RFC_OK);
        return c;
    }

    static rol::MarkEntry entry(int iSkater, int mark)
    {
        rol::MarkEntry e;
        e.iPart = PART_SHORT;
        e.iSkater = iSkater;
        e.a.assign(9, mark);
        e.b.assign(9, mark);
        return e;
    }

    // The file loads with its results.
    void expectLoadable(const std::string &what) const
    {
        _Competition back;
        back.setCompFileName(path.c_str());
        ASSERT_EQ(back.load(), RFC_OK) << what;
        auto erg = std::make_unique<Erg>();
        ASSERT_EQ(back.loadResult(RES_SHORT, erg.get(), nullptr), RFC_OK) << what;
        EXPECT_EQ(erg->AnzGewLf, 40) << what;
    }

    HookRecorder hooks{false};
    // The real write and flush calls come back at the end.
    rol::test::ScopedHook<rol::WriteHook> writeHook{rol::setWriteHook};
    rol::test::ScopedHook<rol::SyncHook> syncHook{rol::setSyncHook};
    TempDir dir;
    std::string path;
    std::unique_ptr<_Competition> comp;
};

} // namespace

TEST_F(FileSafetyTest, AMarkEntryCutAtAnyBlockLeavesTheOldFile)
{
    const auto before = readBytes(path);
    auto probe = load();
    tsToc toc{};
    ASSERT_EQ(LoadCompetition(path.c_str(), &toc, nullptr, nullptr), RFC_OK);
    const std::set<long> cuts = cutPoints(toc, static_cast<long>(before.size()));
    ASSERT_GT(cuts.size(), 400u) << "every competitor record and result block is cut";
    for (const long cut : cuts) {
        failAfter(cut, cut % 2 == 0 ? ENOSPC : EIO);
        const rol::MarkEntryResult r = rol::enterMarks(*comp, entry(50, 70));
        ASSERT_FALSE(r.bStored) << "cut after " << cut << " bytes";
        ASSERT_EQ(readBytes(path), before) << "cut after " << cut << " bytes";
        ASSERT_EQ(entries(dir.path()), std::vector<std::string>{"DATA001B.ROL"}) << "cut after " << cut << " bytes";
    }
    rol::setWriteHook(nullptr);
    expectLoadable("after the cuts");
    // Nothing of the refused entries stuck in memory: the next entry stores
    // exactly one new performance.
    ASSERT_TRUE(rol::enterMarks(*comp, entry(51, 70)).bStored);
    auto back = load();
    Teilnehmer *t = back->competitors();
    EXPECT_EQ(t[49].Line[LINE_SHORT_A].bEntered, 0);
    EXPECT_EQ(t[50].Line[LINE_SHORT_A].bEntered, 1);
}

TEST_F(FileSafetyTest, PlainSavesUnderFaultsChangeNothing)
{
    const auto before = readBytes(path);
    struct Case {
        const char *what;
        long allowed;
        int errorNumber;
        bool bSyncFails;
    };
    const Case cases[] = {
        {"nothing written", 0, ENOSPC, false},
        {"half written", static_cast<long>(before.size() / 2), ENOSPC, false},
        {"all but one byte", static_cast<long>(before.size()) - 1, EIO, false},
        {"written, flush fails", 1L << 30, 0, true},
    };
    for (const Case &c : cases) {
        failAfter(c.allowed, c.errorNumber);
        if (c.bSyncFails) {
            rol::setSyncHook([](int) {
                errno = EIO;
                return -1;
            });
        }
        KDA *kda = &comp->data();
        rol::setField(kda->szVenue, "Elsewhere");
        EXPECT_NE(comp->save(), RFC_OK) << c.what;
        auto erg = std::make_unique<Erg>();
        std::unique_ptr<TovRow[]> tov(new TovRow[TMaxTene]());
        EXPECT_NE(comp->saveResult(RES_LONG, erg.get(), tov.get()), RFC_OK) << c.what;
        EXPECT_NE(_Competition::lastFileError().find(path), std::string::npos) << _Competition::lastFileError();
        EXPECT_EQ(readBytes(path), before) << c.what;
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"DATA001B.ROL"}) << c.what;
        rol::setSyncHook([](int) { return 0; });
        ASSERT_EQ(comp->reload(), RFC_OK);
    }
    rol::setWriteHook(nullptr);
    expectLoadable("after the faults");
}

TEST_F(FileSafetyTest, ALeftoverNewFileIsIgnoredAndRemovedByTheNextSave)
{
    const std::string leftover = dir.file(".DATA001B.ROL.tmp-99999999-0-abc");
    {
        std::ofstream out(leftover, std::ios::binary);
        out << "half a file";
    }
    EXPECT_TRUE(rol::isTemporaryFileName(".DATA001B.ROL.tmp-99999999-0-abc"));
    expectLoadable("with a leftover beside it");
    ASSERT_TRUE(rol::enterMarks(*comp, entry(60, 50)).bStored);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"DATA001B.ROL"});
}

// A program stopped between the data file's replacement and its time-log
// line: the next load finds the note and adds the line, marked recovered,
// once. Stopped before the replacement: the note goes, no line is added.
TEST_F(FileSafetyTest, ATimeLogLineLostToAStopAfterTheSaveIsRecovered)
{
    const std::string log = dir.file("rurada.tlg");
    struct Case {
        const char *what;
        int stopAtFolderFlush; // 1: after the note, 2: after the data file's rename
        bool bStored;
    } cases[] = {{"stopped before the save", 1, false}, {"stopped after the save", 2, true}};
    int skater = 41;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string logBefore = rol::test::readText(log);
        const auto fileBefore = readBytes(path);
        const pid_t pid = ::fork();
        if (pid == 0) {
            int cntFolderFlushes = 0;
            rol::setSyncHook([&cntFolderFlushes, &c](int fd) {
                struct stat st {
                };
                if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && ++cntFolderFlushes == c.stopAtFolderFlush)
                    ::_exit(9);
                return 0;
            });
            rol::enterMarks(*comp, entry(skater, 44));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 9) << "the save was stopped where the case says";
        ASSERT_TRUE(std::filesystem::exists(PendingLogName(path.c_str())));
        EXPECT_EQ(readBytes(path) != fileBefore, c.bStored);
        EXPECT_EQ(rol::test::readText(log), logBefore) << "no line yet";

        auto back = load(); // the next program that loads the file
        const std::string logAfter = rol::test::readText(log);
        EXPECT_FALSE(std::filesystem::exists(PendingLogName(path.c_str())));
        if (c.bStored) {
            ASSERT_GT(logAfter.size(), logBefore.size());
            const std::string added = logAfter.substr(logBefore.size());
            EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
            EXPECT_NE(added.find(";\"" + std::to_string(skater) + "\";"), std::string::npos) << added;
            EXPECT_EQ(added.substr(added.size() - 13), ";\"recovered\"\n") << added;
            EXPECT_EQ(back->competitors()[skater - 1].Line[LINE_SHORT_A].bEntered, 1);
        } else {
            EXPECT_EQ(logAfter, logBefore);
        }
        load();
        EXPECT_EQ(rol::test::readText(log), logAfter) << "recovered once";
        ++skater;
    }
}

// The line is on disk with the save: written before the file's lock is given
// back, and the note is gone after a whole save.
TEST_F(FileSafetyTest, AMarkEntryWritesItsLineWithTheSave)
{
    const std::string log = dir.file("rurada.tlg");
    const std::string before = rol::test::readText(log);
    ASSERT_TRUE(rol::enterMarks(*comp, entry(50, 40)).bStored);
    const std::string after = rol::test::readText(log);
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.find("recovered"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(PendingLogName(path.c_str())));
}

// The folder's flush fails after the rename: a failed save whose message says
// the marks are in the file; the file, the memory and the log agree on that.
TEST_F(FileSafetyTest, AFailedFolderFlushAfterTheRenameSaysTheMarksAreInTheFile)
{
    const std::string log = dir.file("rurada.tlg");
    const std::string logBefore = rol::test::readText(log);
    int cntFolderFlushes = 0;
    rol::setSyncHook([&cntFolderFlushes](int fd) {
        struct stat st {
        };
        // The time-log note's folder flush passes, the data file's fails.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && ++cntFolderFlushes == 2) {
            errno = EIO;
            return -1;
        }
        return 0;
    });
    const rol::MarkEntryResult r = rol::enterMarks(*comp, entry(45, 47));
    rol::setSyncHook([](int) { return 0; });
    EXPECT_FALSE(r.bStored);
    EXPECT_TRUE(r.bFileError);
    EXPECT_EQ(r.error.rfind("the marks are in the file, but their save did not complete: " + path +
                                ": the new contents are in the file, but its folder could not be flushed to the disk "
                                "(input/output error)",
                            0),
              0u)
        << r.error;
    EXPECT_EQ(load()->competitors()[44].Line[LINE_SHORT_A].bEntered, 1);
    EXPECT_EQ(comp->competitors()[44].Line[LINE_SHORT_A].bEntered, 1) << "memory holds what the file holds";
    const std::string added = rol::test::readText(log).substr(logBefore.size());
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
    EXPECT_FALSE(std::filesystem::exists(PendingLogName(path.c_str())));
}
