// The one operation for entering a competitor's marks: checks, one save of
// marks and results together, the time log, and what a failure leaves.
#include "model/competition/rolcompetition.h"
#include "model/entry/rolmarkop.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "support/competitionbuilder.h"
#include "support/hookrecorder.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;

namespace {

// Returns the names in the folder sorted by name, so that a comparison against a fixed list does
// not depend on the order in which the directory is read.
std::vector<std::string> folderEntries(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Counts lines with getline, so a last line without a newline still counts. A file that does not
// exist gives 0, which is how the tests see that no time log was written.
std::size_t lineCount(const std::string &path)
{
    std::ifstream in(path);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

// Each test gets a fresh temporary folder holding the data file DATA001B.ROL, with the time log
// rurada.tlg beside it. enterMarks appends to that log after a stored entry, and comp is the
// competition object the tests enter marks through.
class MarkOpTest : public ::testing::Test
{
protected:
    // Singles with a short and a long part, three judges, cntSkater competitors.
    void SetUp() override
    {
        path = dir.file("DATA001B.ROL");
        tlg = dir.file("rurada.tlg");
        // Compulsory figures are off and the short and long parts are on. Judges and competitors
        // must match the loops in fill and shortEntry: 3 judges and 4 competitors.
        comp = rol::test::CompetitionBuilder(CK_Single, CM_WOK99)
                   .titles("Meisterschaft", "Ort", "Datum", "Damen")
                   .parts(false, true, true)
                   .judges(3)
                   .competitors(4)
                   .fill([](KDA &kda, Teilnehmer *tene) {
                       // In every order the slot at index n holds competitor 4 - n. So start
                       // position 1 is competitor 4 and position 4 is competitor 1.
                       for (int n = 0; n < 4; ++n) {
                           rol::setField(tene[n].szName[0], "Skater " + std::to_string(n + 1));
                           for (int k = 0; k < 3; ++k)
                               kda.SkatingOrder[k][n] = static_cast<int16_t>(4 - n);
                       }
                   })
                   .write(path);
        // The builder reports its problems as gtest failures, and this stops the test before it
        // uses a file that was not fully written.
        ASSERT_FALSE(HasFailure());
    }

    // Loads a second, independent object from the same file. It is used to read back what is on
    // disk, or to act as another program. EXPECT is used because a function that returns a value
    // cannot use ASSERT.
    std::unique_ptr<_Competition> open() const
    {
        auto c = std::make_unique<_Competition>();
        c->setCompFileName(path.c_str());
        EXPECT_EQ(c->load(), RFC_OK);
        return c;
    }

    // Every judge gives the same A mark a and the same B mark b, in tenths. For example,
    // shortEntry(2, 50, 52) gives competitor 2 the marks 5.0 and 5.2 from all three judges.
    // Competitors count from 1.
    static rol::MarkEntry shortEntry(int iSkater, int a, int b)
    {
        rol::MarkEntry e;
        e.iPart = PART_SHORT;
        e.iSkater = iSkater;
        e.a = {a, a, a};
        e.b = {b, b, b};
        return e;
    }

    // Collects the messages the code would show the user; the time-log test checks them.
    HookRecorder hooks{false};
    TempDir dir;
    std::string path;
    std::string tlg;
    std::unique_ptr<_Competition> comp;
};

} // namespace

// parseMark accepts one decimal after a dot or a comma, from 0.0 to 10.0, and yields tenths. For
// example, "05,4" gives 54, while "5.45", "54" and "10.1" are refused.
TEST(MarkText, ParseAndFormat)
{
    struct Case {
        const char *text;
        bool bOk;
        int tenths;
    };
    const Case cases[] = {
        {"5.4", true, 54},  {"05,4", true, 54}, {"10.0", true, 100}, {"0.0", true, 0},  {"9,9", true, 99},
        {"10.1", false, 0}, {"5.45", false, 0}, {"54", false, 0},    {".4", false, 0},  {"100.0", false, 0},
        {"-1.0", false, 0}, {"5.", false, 0},   {"a.4", false, 0},   {"5.x", false, 0}, {"", false, 0},
    };
    for (const Case &c : cases) {
        // Starts at -1, so an accepted parse has to write the value.
        int tenths = -1;
        EXPECT_EQ(rol::parseMark(c.text, tenths), c.bOk) << c.text;
        if (c.bOk) {
            EXPECT_EQ(tenths, c.tenths) << c.text;
            // The expected text is rebuilt from the tenths. For 54 that is 54 / 10 = "5", then
            // ".", then 54 % 10 = "4", which gives "5.4".
            EXPECT_EQ(rol::formatMark(tenths), std::to_string(c.tenths / 10) + "." + std::to_string(c.tenths % 10));
        }
    }
    EXPECT_EQ(rol::formatMark(54), "5.4");
    EXPECT_EQ(rol::formatMark(100), "10.0");
}

TEST_F(MarkOpTest, MarksAndResultsReachTheFileInOneSave)
{
    // New data files flushed (the time-log note and the log line are flushed too).
    int cntDataFiles = 0;
    // Finds the name behind each flushed descriptor through /proc/self/fd. It counts only
    // temporary files of the data file, so flushes of the log and the folder are ignored. Each one
    // stands for one written replacement, and the real fsync still runs.
    const rol::test::ScopedHook sync(rol::setSyncHook, [&](int fd) {
        const std::string name =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
        if (name.rfind(".DATA001B.ROL.tmp-", 0) == 0)
            ++cntDataFiles;
        return ::fsync(fd);
    });
    const rol::MarkEntryResult r = rol::enterMarks(*comp, shortEntry(2, 50, 52));
    ASSERT_TRUE(r.bStored) << r.error;
    EXPECT_EQ(r.iSkater, 2);
    EXPECT_EQ(cntDataFiles, 1) << "one new data file: one save";
    // Competitor 2 is the only one with marks, so they are first in the short. Both results that
    // use the short are reported: the short alone and short plus long.
    EXPECT_EQ(r.placeIn(RES_SHORT), 1);
    ASSERT_EQ(r.places.size(), 2u);
    EXPECT_EQ(r.places[0].first, RES_SHORT);
    EXPECT_EQ(r.places[1].first, RES_SHORT_LONG);
    EXPECT_TRUE(r.logError.empty());
    // One log line for one stored entry.
    EXPECT_EQ(lineCount(tlg), 1u);

    auto back = open();
    Teilnehmer *t = back->competitors();
    // Competitor 2 is index 1, and Mark[2] is the third judge's B mark, 52.
    EXPECT_EQ(t[1].Line[LINE_SHORT_B].Mark[2], 52);
    EXPECT_EQ(t[1].ResultBlock[RES_SHORT - 1].bComplete, 1);
    auto erg = std::make_unique<Erg>();
    // The result read from the file already ranks the new performance: one skater, competitor 2.
    ASSERT_EQ(back->loadResult(RES_SHORT, erg.get(), nullptr), RFC_OK);
    EXPECT_EQ(erg->AnzGewLf, 1);
    EXPECT_EQ(erg->Line[0].Skater, 2);
    // The object that wrote the file does not see its own save as a change by someone else.
    EXPECT_FALSE(comp->changedOnDisk());
}

TEST_F(MarkOpTest, EntriesThatDoNotFitAreRefusedWithNothingStoredOrLogged)
{
    struct Case {
        const char *what;
        rol::MarkEntry entry;
        const char *error;
    };
    // Asks for figure 1 of the compulsory part, which this competition does not have.
    rol::MarkEntry noPart = shortEntry(1, 50, 50);
    noPart.iPart = PART_COMP;
    noPart.iFigure = 1;
    noPart.b.clear();
    rol::MarkEntry tooFew = shortEntry(1, 50, 50);
    // Leaves 3 A marks and 2 B marks, 5 in all where 6 are needed.
    tooFew.b.pop_back();
    rol::MarkEntry tooHigh = shortEntry(1, 50, 50);
    tooHigh.a[1] = 101;
    // Names no competitor and start position 5, but there are only 4 positions.
    rol::MarkEntry position = shortEntry(0, 50, 50);
    position.iPosition = 5;
    const Case cases[] = {
        {"part not active", noPart, "the competition has no compulsory figures"},
        {"no such competitor", shortEntry(5, 50, 50), "competitor 5 does not exist (the competition has 4)"},
        {"competitor 0", shortEntry(0, 50, 50), "competitor 0 does not exist"},
        {"a B mark short", tooFew, "3 judges give 3 A marks and 3 B marks, 5 were given"},
        {"above 10.0", tooHigh, "101 is not a mark"},
        {"no such start position", position, "there is no start position 5"},
    };
    // Every case is checked against these bytes, so a refusal must not write even part of the
    // file.
    const auto before = readBytes(path);
    for (const Case &c : cases) {
        const rol::MarkEntryResult r = rol::enterMarks(*comp, c.entry);
        EXPECT_FALSE(r.bStored) << c.what;
        EXPECT_FALSE(r.bFileError) << c.what;
        // The message only has to contain the expected text; it may say more.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        EXPECT_TRUE(r.places.empty()) << c.what;
    }
    EXPECT_EQ(readBytes(path), before);
    // A refused entry must not create the log either.
    EXPECT_FALSE(std::filesystem::exists(tlg));
}

TEST_F(MarkOpTest, AStartPositionNamesTheCompetitorOfTheOrder)
{
    rol::MarkEntry e = shortEntry(0, 60, 60);
    // Position 1 holds competitor 4, following the fixture's fill.
    e.iPosition = 1; // the order runs 4, 3, 2, 1
    const rol::MarkEntryResult r = rol::enterMarks(*comp, e);
    ASSERT_TRUE(r.bStored) << r.error;
    EXPECT_EQ(r.iSkater, 4);
}

TEST_F(MarkOpTest, AFailedSaveLeavesTheFileMemoryAndLogAsTheyWere)
{
    // The first entry creates the log with one line, so each failing case can show that no line
    // was added.
    ASSERT_TRUE(rol::enterMarks(*comp, shortEntry(1, 40, 40)).bStored);
    const auto before = readBytes(path);
    const std::size_t cntLines = lineCount(tlg);
    struct Case {
        const char *what;
        int errorNumber;
        // With 0 every write fails at once. Otherwise the first write passes at most this many
        // bytes and later ones fail: "full disk midway" writes up to 4096 bytes and then gets
        // ENOSPC.
        long bytesFirst; // what the first write call gets through
        const char *reason;
    };
    const Case cases[] = {
        {"full disk at once", ENOSPC, 0, "no space left on device"},
        {"full disk midway", ENOSPC, 4096, "no space left on device"},
        {"input/output error", EIO, 100, "input/output error"},
    };
    for (const Case &c : cases) {
        bool bFirst = true;
        const rol::test::ScopedHook failingWrite(rol::setWriteHook, [&](int fd, const void *p, std::size_t n) -> long {
            if (bFirst && c.bytesFirst > 0) {
                bFirst = false;
                return static_cast<long>(::write(fd, p, std::min<std::size_t>(n, c.bytesFirst)));
            }
            errno = c.errorNumber;
            return -1;
        });
        const rol::MarkEntryResult r = rol::enterMarks(*comp, shortEntry(2, 55, 55));
        EXPECT_FALSE(r.bStored) << c.what;
        EXPECT_TRUE(r.bFileError) << c.what;
        EXPECT_NE(r.error.find("not stored"), std::string::npos) << r.error;
        // The message names the file's path and the system's reason, so the user knows which file
        // failed and why.
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_EQ(readBytes(path), before) << c.what;
        // Only the data file and the log remain, so the temporary file of the failed replacement
        // was removed.
        EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"DATA001B.ROL", "rurada.tlg"}))
            << c.what << ": no new file left behind";
        EXPECT_EQ(lineCount(tlg), cntLines) << c.what;
        Teilnehmer *t = comp->competitors();
        // Competitor 2's short marks were never in the file, so memory must not have them either.
        EXPECT_EQ(t[1].Line[LINE_SHORT_A].bEntered, 0) << c.what << ": memory holds what the file holds";
    }
    // The same entry goes through once the disk takes it.
    ASSERT_TRUE(rol::enterMarks(*comp, shortEntry(2, 55, 55)).bStored);
}

// Each enterMarks reads the file as it is now before changing it. So entries by two objects on the
// same file add up instead of overwriting each other.
TEST_F(MarkOpTest, AnEntryStartsFromTheFileAsAnotherProgramLeftIt)
{
    // Two programs hold the competition; each enters a different competitor.
    auto other = open();
    ASSERT_TRUE(rol::enterMarks(*other, shortEntry(3, 45, 45)).bStored);
    // other has just replaced the file, so comp sees a change it has not read.
    EXPECT_TRUE(comp->changedOnDisk());
    ASSERT_TRUE(rol::enterMarks(*comp, shortEntry(1, 50, 50)).bStored);
    ASSERT_TRUE(rol::enterMarks(*other, shortEntry(2, 55, 55)).bStored);

    auto back = open();
    Teilnehmer *t = back->competitors();
    for (int n : {1, 2, 3})
        EXPECT_EQ(t[n - 1].Line[LINE_SHORT_A].bEntered, 1) << "competitor " << n;
    auto erg = std::make_unique<Erg>();
    ASSERT_EQ(back->loadResult(RES_SHORT, erg.get(), nullptr), RFC_OK);
    // All three stored performances are ranked, which includes competitor 3 from the other
    // object's first entry.
    EXPECT_EQ(erg->AnzGewLf, 3) << "the last result ranks every stored performance";

    // A plain save of a competition that another program changed is refused.
    EXPECT_EQ(comp->save(), RFC_CHANGED);
    EXPECT_EQ(comp->reload(), RFC_OK);
    EXPECT_EQ(comp->save(), RFC_OK);
}

TEST_F(MarkOpTest, AWriterThatHoldsTheFileTooLongIsNamedInTheRefusal)
{
    // The child writes one byte to the pipe once it has tried to take the lock, so the parent
    // enters marks only while the lock is held.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // This name and the child's process id are what the refusal must report.
        rol::setProgramName("rinkscore-cli remote");
        rol::FileLock lock;
        std::string error;
        const bool bHeld = lock.acquire(path, 1000, error);
        // 'y' means the lock is held; with 'n' the test stops, because the refusal would not be
        // tested.
        const char c = bHeld ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::sleep(4);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child answers. Without this wait the entry could run before the lock is
    // taken and succeed.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const auto before = readBytes(path);
    // The child still holds the lock here, so the entry must give up and name the holder.
    const rol::MarkEntryResult r = rol::enterMarks(*comp, shortEntry(1, 50, 50));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_FALSE(r.bStored);
    EXPECT_TRUE(r.bFileError);
    EXPECT_NE(r.error.find("DATA001B.ROL is being written by rinkscore-cli remote, process " + std::to_string(child)),
              std::string::npos)
        << r.error;
    EXPECT_EQ(readBytes(path), before);
    // The holder is gone: the lock is free again.
    EXPECT_TRUE(rol::enterMarks(*comp, shortEntry(1, 50, 50)).bStored);
}

TEST_F(MarkOpTest, ATimeLogThatCannotBeWrittenIsReportedAfterTheMarksAreStored)
{
    // Opening a folder as the log fails. This shows that the log is written after the data file,
    // and that its failure does not undo the stored marks.
    std::filesystem::create_directory(tlg); // a folder where the log should be
    const rol::MarkEntryResult r = rol::enterMarks(*comp, shortEntry(1, 50, 50));
    EXPECT_TRUE(r.bStored);
    EXPECT_NE(r.logError.find("rurada.tlg: is a directory"), std::string::npos) << r.logError;
    // Besides logError, the user is shown exactly one message about the log.
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "Can't write to rurada.tlg!");
}

TEST_F(MarkOpTest, AnEntryThatExpectsWhatItShowedStoresOverNothingElse)
{
    // This program shows competitor 3 without marks; another program enters
    // them before this one stores.
    rol::MarkEntry mine = shortEntry(3, 60, 60);
    // Takes a snapshot of competitor 3's short performance as this object shows it: nothing
    // entered yet.
    mine.expected = rol::storedPerformance(*comp, PART_SHORT, 3, 0);
    ASSERT_FALSE(mine.expected->bEntered);
    auto other = open();
    ASSERT_TRUE(rol::enterMarks(*other, shortEntry(3, 45, 47)).bStored);
    const auto before = readBytes(path);

    const rol::MarkEntryResult r = rol::enterMarks(*comp, mine);
    EXPECT_FALSE(r.bStored);
    // The file no longer holds what the entry expected, so it is refused and reports what is
    // stored now, and when.
    ASSERT_TRUE(r.bChangedMeanwhile) << r.error;
    EXPECT_TRUE(r.stored.bEntered);
    EXPECT_EQ(r.stored.a, (std::vector<int32_t>{45, 45, 45}));
    EXPECT_EQ(r.stored.b, (std::vector<int32_t>{47, 47, 47}));
    // When: the time stamp of the other program's time-log line.
    std::ifstream log(tlg);
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    ASSERT_EQ(r.storedWhen.size(), 19u) << r.storedWhen;
    // Character 0 of the log line is a quote, the 10-character date is at 1 to 10, the quoted
    // separator is at 11 to 13 and the 8-character time is at 14 to 21. Joined with a space they
    // make the 19-character storedWhen.
    EXPECT_EQ(line.substr(1, 10) + " " + line.substr(14, 8), r.storedWhen);
    EXPECT_EQ(readBytes(path), before) << "nothing is stored";
    EXPECT_EQ(lineCount(tlg), 1u) << "nothing is logged";
    // The refusal left comp holding the file's current state: competitor 3, at index 2, has the
    // other program's 45.
    EXPECT_EQ(comp->competitors()[2].Line[LINE_SHORT_A].Mark[0], 45) << "the competition has read the file again";

    // Told what is there now, the entry replaces it.
    mine.expected = r.stored;
    const rol::MarkEntryResult again = rol::enterMarks(*comp, mine);
    ASSERT_TRUE(again.bStored) << again.error;
    EXPECT_EQ(open()->competitors()[2].Line[LINE_SHORT_A].Mark[0], 60);
    EXPECT_EQ(lineCount(tlg), 2u);

    // Without an expectation the marks replace whatever is stored (the remote link).
    EXPECT_TRUE(rol::enterMarks(*comp, shortEntry(3, 61, 61)).bStored);
}

TEST_F(MarkOpTest, TheLastTimeLogLineOfAPerformanceIsFoundAmongOthers)
{
    // Lines of other competitions, parts and competitors, a name holding the
    // separator, and lines that are not the log's.
    std::ofstream(tlg) << "\"2026/01/01\";\"10:00:00\";\"x\";\"Meisterschaft\";\"Damen\";\"Short Programme\";\"5\";"
                          "\"Short\";\"2\";\"3\"\n"
                       << "\"2026/01/01\";\"10:00:01\";\"x\";\"Meisterschaft\";\"Herren\";\"Short Programme\";\"5\";"
                          "\"Short\";\"3\";\"3\"\n"
                       << "\"2026/01/01\";\"10:00:02\";\"x\";\"Meisterschaft\";\"Damen\";\"Long Programme\";\"7\";"
                          "\"Long\";\"3\";\"3\"\n"
                       << "garbage\n\"\"\n"
                       << "\"2026/01/01\";\"10:00:03\";\"x\";\"Meister\";\"schaft\";\"Damen\";\"Short Programme\";"
                          "\"5\";\"Short\";\"3\";\"3\"\n"
                       << "\"2026/01/01\";\"10:00:04\";\"x\";\"Meisterschaft\";\"Damen\";\"Short Programme\";\"5\";"
                          "\"Short\";\"3\";\"3\"\r\n"
                       << "\"2026/01/01\";\"10:00:05\";\"x\";\"Meisterschaft\";\"Damen\";\"Short Programme\";\"5\";"
                          "\"Short\";\"4\";\"3\"\n";
    // Only the line stamped 10:00:04 matches the title, the category, the short part and
    // competitor 3. The CR at its end must not stop the match, and the split title line before it
    // must not count.
    EXPECT_EQ(rol::lastLoggedEntry(*comp, PART_SHORT, 3, 0), "2026/01/01 10:00:04");
    // The long part's match is the line stamped 10:00:02 and no later line.
    EXPECT_EQ(rol::lastLoggedEntry(*comp, PART_LONG, 3, 0), "2026/01/01 10:00:02");
    // Competitor 1 has no line, so the answer is the empty string.
    EXPECT_EQ(rol::lastLoggedEntry(*comp, PART_SHORT, 1, 0), "");
    std::filesystem::remove(tlg);
    // A missing log also gives the empty string.
    EXPECT_EQ(rol::lastLoggedEntry(*comp, PART_SHORT, 3, 0), "") << "no log";
}
