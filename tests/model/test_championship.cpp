/*
 * Exercises the championship model against real files in a temporary folder: how competition files
 * named by number are found, numbered and listed, how open competitions are kept in tab order, how
 * the hand-over request between threads behaves, and how file information, the documents folder,
 * folder creation and display options work. Most tests use the ChampionshipTest fixture, whose
 * championship home is a fresh temporary folder, so every file a test writes is seen by listing
 * and numbering. The hook recorder captures debug traces and user messages, so tests can check
 * that a failure is traced and not shown to the user. Getters and setters are probed at the exact
 * buffer size where a text stops fitting.
 */
#include "model/competition/rolchampionship.h"
#include "model/file/rolfile.h"
#include "platform/fixedstr.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using rol::test::AssertionFailed;
using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;
using rol::test::writeBytes;

namespace {

// Writes a real single competition file through CreateCompetitionFile with the given header texts.
// ASSERT_EQ inside a void helper only leaves the helper, so a caller goes on even when creation
// failed; the later checks then fail instead.
void createCompetition(const std::string &path, const char *pszName, const char *pszChampionship = "Spring Cup",
                       const char *pszVenue = "Rink Hall", const char *pszDate = "12 May")
{
    ASSERT_EQ(CreateCompetitionFile(path.c_str(), pszChampionship, pszVenue, pszDate, pszName, CK_Single, CM_WOK99),
              RFC_OK)
        << path;
}

// Gives each test a championship whose home is the test's own empty temporary folder, so numbering
// and listing see only the files that test writes.
class ChampionshipTest : public ::testing::Test
{
protected:
    // setChampHome returns false for a path that does not fit, so the fixture stops here if the
    // temporary path were ever too long.
    void SetUp() override { ASSERT_TRUE(champ.setChampHome(home().c_str())); }
    std::string home() const { return dir.path().string(); }
    std::string file(const std::string &name) const { return dir.file(name); }

    // Declared first, so it is built before and destroyed after the championship and captures
    // every trace and message the championship produces in between.
    HookRecorder hooks;
    // Members are destroyed in reverse order, so the championship and its open competitions go
    // away before the temporary folder is removed.
    TempDir dir;
    _Championship champ;
};

} // namespace

// ---- numbering ----------------------------------------------------------------------------------

TEST_F(ChampionshipTest, HighestNumberDecidesTheNextFileName)
{
    // One folder's file names and the highest number getHighestNumberIn is expected to report for
    // them.
    struct Case {
        std::vector<std::string> files;
        int iHighest;
    } const cases[] = {
        {{}, 0},
        {{"DATA001B.ROL", "DATA007B.ROL"}, 7},
        {{"DATA0X5B.ROL"}, 5},
        {{"data012b.rol", "DATA003B.ROL"}, 12},
        {{"DATA999B.ROL", "DATA002B.ROL"}, 2},
        {{"DATA01B.ROL", "DATA0011B.ROL", "DATA004A.ROL", "XDATA005B.ROL", "DATA006B.ROLX", "notes.txt"}, 0},
    };
    // Each case gets its own subfolder so that files from one case cannot raise the number of
    // another.
    int iCase = 0;
    for (const Case &c : cases) {
        const fs::path folder = dir.path() / ("case" + std::to_string(iCase++));
        fs::create_directory(folder);
        for (const std::string &name : c.files)
            writeBytes((folder / name).string(), {});
        // The static form scans any folder and does not need a championship home; an empty folder
        // gives 0.
        EXPECT_EQ(_Championship::getHighestNumberIn(folder.string().c_str()), c.iHighest) << folder;
    }

    writeBytes(file("DATA001B.ROL"), {});
    writeBytes(file("DATA007B.ROL"), {});
    fs::create_directory(dir.path() / "DATA009B.ROL"); // a folder is no competition
    // The folder named DATA009B.ROL is skipped, so the highest number stays 7 from DATA007B.ROL.
    ASSERT_EQ(champ.getHighestNumber(), 7);
    char name[1024];
    // The next number is 7 + 1 = 8, built into the home path as a three digit, zero padded name.
    ASSERT_TRUE(champ.getFileNameForNumber(champ.getHighestNumber() + 1, name, sizeof name));
    EXPECT_EQ(name, file("DATA008B.ROL"));
}

// A home set with and without a trailing slash must produce identical file names and listings, so
// no double separator ends up in a full name.
TEST_F(ChampionshipTest, TrailingSeparatorGivesTheSameNames)
{
    createCompetition(file("DATA001B.ROL"), "Ladies");
    char withOut[1024];
    char with[1024];
    ASSERT_TRUE(champ.getFileNameForNumber(1, withOut, sizeof withOut));
    std::vector<sRolFileSearchRec> listWithout;
    champ.listCompetitionFiles(listWithout);

    // Same folder, now with a trailing separator appended.
    ASSERT_TRUE(champ.setChampHome((home() + "/").c_str()));
    ASSERT_TRUE(champ.getFileNameForNumber(1, with, sizeof with));
    std::vector<sRolFileSearchRec> listWith;
    champ.listCompetitionFiles(listWith);

    // Both the built name and the listed full name must match the form built without the
    // separator.
    EXPECT_STREQ(with, withOut);
    EXPECT_EQ(with, file("DATA001B.ROL"));
    ASSERT_EQ(listWith.size(), 1u);
    ASSERT_EQ(listWithout.size(), 1u);
    EXPECT_STREQ(listWith[0].szFullName, listWithout[0].szFullName);
    EXPECT_STREQ(listWith[0].szFullName, with);
}

TEST_F(ChampionshipTest, FileNameForNumberIsCutToTheBuffer)
{
    const std::string full = file("DATA042B.ROL");
    // The buffer holds exactly as many characters as the name, leaving no room for the terminator.
    std::vector<char> buffer(full.size(), 'z');
    // The call reports failure but still writes a terminated prefix: the name minus its last
    // character.
    EXPECT_FALSE(champ.getFileNameForNumber(42, buffer.data(), buffer.size()));
    EXPECT_EQ(std::string(buffer.data()), full.substr(0, full.size() - 1));
}

// ---- listing --------------------------------------------------------------------------------------

TEST_F(ChampionshipTest, ListingReadsNamesInAlphabeticalOrder)
{
    // Files are created out of alphabetical order and with different header texts, so the test can
    // tell which file the header texts come from.
    createCompetition(file("DATA002B.ROL"), "Ladies", "Other Cup", "Other Hall", "13 May");
    // Lower-case spelling; listing must still accept and number it.
    createCompetition(file("data001b.rol"), "Men");
    writeBytes(file("DATA0X5B.ROL"), std::vector<unsigned char>(10, 0x41)); // too short for a header
    writeBytes(file("notes.txt"), {});

    // Each header text has its own buffer and size, passed after the list.
    char szChampionship[256];
    char szVenue[256];
    char szDate[256];
    // Filled without a terminator, so the expected string can only appear if the listing writes a
    // full, terminated text.
    std::memset(szChampionship, 'x', sizeof szChampionship);
    std::vector<sRolFileSearchRec> list(3); // stale entries are replaced
    const int cnt = champ.listCompetitionFiles(list, szChampionship, sizeof szChampionship, szVenue, sizeof szVenue,
                                               szDate, sizeof szDate);

    // Three competition files are counted; notes.txt does not match the name pattern and is left
    // out.
    ASSERT_EQ(cnt, 3);
    ASSERT_EQ(list.size(), 3u);
    struct Expected {
        const char *pszFile;
        int iNumber;
        const char *pszCompetition;
        int bIsOem;
    } const expected[] = {
        {"data001b.rol", 1, "Men", 1},
        {"DATA002B.ROL", 2, "Ladies", 1},
        {"DATA0X5B.ROL", 5, "", 0},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(list[i].szFileName, expected[i].pszFile) << i;
        EXPECT_EQ(list[i].szFullName, file(expected[i].pszFile)) << i;
        EXPECT_EQ(list[i].iNumber, expected[i].iNumber) << i;
        EXPECT_STREQ(list[i].szCompetition, expected[i].pszCompetition) << i;
        EXPECT_EQ(list[i].bIsOem, expected[i].bIsOem) << i;
    }
    EXPECT_STREQ(szChampionship, "Spring Cup") << "taken from the first file";
    // Venue and date come from the same first listed file as the championship name, not from
    // DATA002B.ROL.
    EXPECT_STREQ(szVenue, "Rink Hall");
    EXPECT_STREQ(szDate, "12 May");
}

TEST_F(ChampionshipTest, UnreadableFirstFileLeavesTheTextsEmpty)
{
    // Five bytes are not a readable header, yet the file still matches the name pattern and is
    // listed first.
    writeBytes(file("DATA001B.ROL"), {0x43, 0x44, 'C', 'u', 'p'});
    createCompetition(file("DATA002B.ROL"), "Ladies");
    char szChampionship[256] = "stale";
    std::vector<sRolFileSearchRec> list;
    // Only the championship buffer is passed; venue and date are left at their defaults.
    ASSERT_EQ(champ.listCompetitionFiles(list, szChampionship, sizeof szChampionship), 2);
    EXPECT_STREQ(list[0].szCompetition, "");
    EXPECT_STREQ(list[1].szCompetition, "Ladies");
    // The texts come only from the first file; a readable second file does not stand in, so the
    // stale text is replaced by an empty one.
    EXPECT_STREQ(szChampionship, "");
}

TEST_F(ChampionshipTest, MissingOrUnsetFolderListsNothing)
{
    // setChampHome accepts both a folder that does not exist and an empty path; neither is an
    // error at that point.
    for (const std::string &folder : {file("no-such-folder"), std::string()}) {
        ASSERT_TRUE(champ.setChampHome(folder.c_str()));
        char szVenue[256] = "stale";
        std::vector<sRolFileSearchRec> list(2);
        // A null championship buffer with size 0 is accepted while other buffers are still filled.
        EXPECT_EQ(champ.listCompetitionFiles(list, nullptr, 0, szVenue, sizeof szVenue), 0) << folder;
        // Entries left from before are removed even though nothing is found.
        EXPECT_TRUE(list.empty());
        EXPECT_STREQ(szVenue, "") << folder;
        EXPECT_EQ(champ.getHighestNumber(), 0) << folder;
    }
}

TEST_F(ChampionshipTest, FolderTooLongForTheRecordStillListsItsFiles)
{
    fs::path deep = dir.path();
    // Appends 60-character components until the folder path alone is at least ROL_SEARCH_FULL_MAX
    // long, so no full name inside it can fit the record.
    while (deep.string().size() < ROL_SEARCH_FULL_MAX)
        deep /= std::string(60, 'd');
    fs::create_directories(deep);
    createCompetition((deep / "DATA004B.ROL").string(), "Juniors");

    std::vector<sRolFileSearchRec> list;
    // The name, number and competition still come out; only the full name is affected by the
    // length.
    ASSERT_EQ(_Championship::listCompetitionFilesIn(deep.string().c_str(), list), 1);
    EXPECT_STREQ(list[0].szFileName, "DATA004B.ROL");
    EXPECT_EQ(list[0].iNumber, 4);
    EXPECT_STREQ(list[0].szCompetition, "Juniors");
    EXPECT_STREQ(list[0].szFullName, "") << "a cut full name would name some other file";
}

// ---- open competitions ----------------------------------------------------------------------------

TEST_F(ChampionshipTest, OpenListKeepsTabOrderAndComparesNamesWithoutCase)
{
    createCompetition(file("DATA001B.ROL"), "Ladies");
    createCompetition(file("DATA002B.ROL"), "Men");
    // A new championship starts with no open competitions.
    EXPECT_FALSE(champ.hasOpenCompetitions());

    // open returns the tab index of the new entry; entries are appended in order of opening.
    EXPECT_EQ(champ.open(file("DATA001B.ROL").c_str()), 0);
    EXPECT_EQ(champ.open(file("DATA002B.ROL").c_str()), 1);
    EXPECT_EQ(champ.count(), 2);

    // Lookups compare the whole path without regard to case, so differently spelt names find the
    // same entry.
    EXPECT_TRUE(champ.isOpen(file("data001b.rol").c_str()));
    EXPECT_EQ(champ.indexOf(file("Data002B.rol").c_str()), 1);
    EXPECT_FALSE(champ.isOpen(file("DATA003B.ROL").c_str()));
    EXPECT_EQ(champ.indexOf(file("DATA003B.ROL").c_str()), -1);

    _Competition *pFirst = champ.get(0);
    _Competition *pSecond = champ.get(1);
    ASSERT_NE(pFirst, nullptr);
    // An index at or past the count yields nullptr, while a negative index is an assertion, raised
    // here as AssertionFailed with its condition and module.
    EXPECT_EQ(champ.get(2), nullptr);
    try {
        champ.get(-1);
        FAIL() << "no assertion";
    } catch (const AssertionFailed &e) {
        EXPECT_EQ(e.condition, "iCompNdx >= 0");
        EXPECT_EQ(e.module, "model/competition/rolchampionship");
    }

    _Competition stranger;
    // Closing an object that is not in the list changes nothing and reports false.
    EXPECT_FALSE(champ.close(&stranger));
    EXPECT_TRUE(champ.close(pFirst));
    EXPECT_EQ(champ.count(), 1);
    // Closing the first entry shifts the later one down, so its index drops from 1 to 0.
    EXPECT_EQ(champ.get(0), pSecond);
    EXPECT_EQ(champ.indexOf(file("DATA002B.ROL").c_str()), 0);
    EXPECT_FALSE(champ.isOpen(file("DATA001B.ROL").c_str()));
}

TEST_F(ChampionshipTest, NameSpelledInAnotherCaseOpensTheFile)
{
    createCompetition(file("DATA003B.ROL"), "Pairs");
    // The file exists only as DATA003B.ROL; opening by a lower-case name still loads it.
    const int iNdx = champ.open(file("data003b.rol").c_str());
    _Competition *pComp = champ.get(iNdx);
    ASSERT_NE(pComp, nullptr);
    // The stored full name takes the spelling found on disk, not the spelling passed to open.
    EXPECT_EQ(pComp->fileInformation().fullName(), file("DATA003B.ROL"));
    char name[64];
    pComp->getCompName(name, sizeof name);
    EXPECT_STREQ(name, "Pairs");
}

TEST_F(ChampionshipTest, FileThatCannotBeLoadedIsOpenedAllTheSame)
{
    // The file does not exist, yet open still adds an entry and returns its index.
    EXPECT_EQ(champ.open(file("DATA005B.ROL").c_str()), 0);
    EXPECT_EQ(champ.count(), 1);
    // The load failure appears in the debug trace with rc=1, and no message reaches the user.
    EXPECT_NE(hooks.debugText().find("_Competition::load: [rc=1]"), std::string::npos);
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(ChampionshipTest, OpenIfLoadedKeepsOnlyFilesThatLoad)
{
    int rc = -1;
    // openIfLoaded reports the load code through rc and returns -1 when loading fails; a missing
    // file gives RFC_OPEN.
    EXPECT_EQ(champ.openIfLoaded(file("DATA005B.ROL").c_str(), &rc), -1);
    EXPECT_EQ(rc, RFC_OPEN);
    // 3000 bytes of 'x' exist on disk but are no competition, so loading fails with some other
    // error code.
    writeBytes(file("DATA006B.ROL"), std::vector<unsigned char>(3000, 'x'));
    EXPECT_EQ(champ.openIfLoaded(file("DATA006B.ROL").c_str(), &rc), -1);
    EXPECT_NE(rc, RFC_OK);
    // Neither failed file was added to the list.
    EXPECT_EQ(champ.count(), 0);
    createCompetition(file("DATA007B.ROL"), "Men");
    EXPECT_EQ(champ.openIfLoaded(file("DATA007B.ROL").c_str(), &rc), 0);
    EXPECT_EQ(rc, RFC_OK);
    EXPECT_EQ(champ.count(), 1);
    EXPECT_TRUE(champ.isOpen(file("DATA007B.ROL").c_str()));
}

TEST_F(ChampionshipTest, CompetitionOpenedFromTheFolderSurvivesSaveAndReopen)
{
    createCompetition(file("DATA001B.ROL"), "Ladies");
    std::vector<sRolFileSearchRec> list;
    ASSERT_EQ(champ.listCompetitionFiles(list), 1);
    // Opens by the full name taken from the listing, the path a user would take when picking a
    // file from the folder.
    _Competition *pComp = champ.get(champ.open(list[0].szFullName));
    ASSERT_NE(pComp, nullptr);

    KDA *pKda = &pComp->data();
    Teilnehmer *pTene = pComp->competitors();
    // Fills the competition with two active parts, a jury of three, three skaters with short marks
    // and a skating order, so that many fields must survive the round trip.
    pKda->bPartActive[PART_SHORT] = 1;
    pKda->bPartActive[PART_LONG] = 1;
    pKda->MultShort = 1;
    pKda->DivShort = 3;
    pKda->MultLong = 2;
    pKda->DivLong = 3;
    pKda->cntJudges = 3;
    const char *judges[] = {"Ada Judge", "Bea Judge", "Cy Judge"};
    for (int j = 0; j < 3; ++j) {
        rol::setField(pKda->Judge[j].szName, judges[j]);
        rol::setField(pKda->Judge[j].szNation, "GER");
    }
    rol::setField(pKda->szReferee, "Rita Referee");
    const char *skaters[] = {"Anna", "Berta", "Clara"};
    for (int i = 0; i < 3; ++i) {
        rol::setField(pTene[i].szName[0], skaters[i]);
        rol::setField(pTene[i].szNation[0], "ITA");
        // Part 1 order becomes 3, 2, 1: skater 3 skates first.
        pKda->SkatingOrder[1][i] = static_cast<int16_t>(3 - i);
        MarkLine line{1, {52, 54, 50}, 0};
        PutShortA(&pTene[i], &line);
        CalcShortTotals(&pTene[i], 3);
    }
    pKda->cntSkater = 3;
    ASSERT_EQ(pComp->save(), 0);

    // Snapshots of every byte of the data and of all TMaxTene competitor records taken after
    // saving, compared below with what reopening reads back.
    const KDA savedKda = *pKda;
    std::vector<Teilnehmer> savedTene(pTene, pTene + TMaxTene);
    ASSERT_TRUE(champ.close(pComp));

    _Competition *pAgain = champ.get(champ.open(file("DATA001B.ROL").c_str()));
    ASSERT_NE(pAgain, nullptr);
    KDA *pKdaAgain = &pAgain->data();
    Teilnehmer *pTeneAgain = pAgain->competitors();
    // Byte comparison of the whole structures, so any field saving or loading drops or changes
    // shows up.
    EXPECT_EQ(std::memcmp(pKdaAgain, &savedKda, sizeof savedKda), 0);
    EXPECT_EQ(std::memcmp(pTeneAgain, savedTene.data(), sizeof(Teilnehmer) * TMaxTene), 0);
    EXPECT_EQ(pKdaAgain->SkatingOrder[1][0], 3);
    EXPECT_STREQ(pTeneAgain[2].szName[0], "Clara");
    EXPECT_EQ(pTeneAgain[0].GrandTotal[1], 15600);
    EXPECT_TRUE(hooks.messages().empty());
}

// ---- buffers ------------------------------------------------------------------------------------------

TEST_F(ChampionshipTest, GettersRefuseBuffersThatAreTooSmall)
{
    // The path has 17 characters, so it needs 18 bytes with its terminator.
    ASSERT_TRUE(champ.setChampHome("/home/calc/rurada"));
    char buffer[18];
    try {
        // One byte short throws a ModelError naming the getter and the argument.
        champ.getChampHome(buffer, 17);
        FAIL() << "no error";
    } catch (const rol::ModelError &e) {
        EXPECT_STREQ(e.what(), "getChampHome: pszHome too small");
    }
    champ.getChampHome(buffer, 18);
    EXPECT_STREQ(buffer, "/home/calc/rurada");

    // 15 characters, so 16 bytes are needed.
    ASSERT_TRUE(champ.setCompToSwitchOrLoad("/x/DATA001B.ROL"));
    try {
        champ.getCompToSwitchOrLoad(buffer, 15);
        FAIL() << "no error";
    } catch (const rol::ModelError &e) {
        EXPECT_STREQ(e.what(), "getCompToSwitchOrLoad: pszFileName too small");
    }
    champ.getCompToSwitchOrLoad(buffer, 16);
    EXPECT_STREQ(buffer, "/x/DATA001B.ROL");
}

TEST_F(ChampionshipTest, OverlongPathsAreRefusedNotCut)
{
    // CHAMP_PATH_BUFFER characters leave no room for the terminator in a buffer of that size.
    const std::string tooLong(CHAMP_PATH_BUFFER, 'p');
    ASSERT_TRUE(champ.setChampHome("/kept"));
    // An overlong path is refused with false, and the value set before stays in place.
    EXPECT_FALSE(champ.setChampHome(tooLong.c_str()));
    ASSERT_TRUE(champ.setCompToSwitchOrLoad("/kept/DATA001B.ROL"));
    EXPECT_FALSE(champ.setCompToSwitchOrLoad(tooLong.c_str()));

    char buffer[CHAMP_PATH_BUFFER];
    champ.getChampHome(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "/kept");
    champ.getCompToSwitchOrLoad(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "/kept/DATA001B.ROL");
}

// ---- hand-over ------------------------------------------------------------------------------------------

TEST_F(ChampionshipTest, HandOverNeedsACompetitionAndANumber)
{
    _Competition comp;
    _Competition *pComp = nullptr;
    int iNumber = -1;
    // Nothing has been posted, so there is no request to take.
    EXPECT_FALSE(champ.takeHandOver(&pComp, &iNumber));

    // A request counts only with both a competition and a number other than 0.
    champ.postHandOver(&comp, 0);
    EXPECT_FALSE(champ.takeHandOver(&pComp, &iNumber)) << "number 0 is no request";
    champ.postHandOver(nullptr, 4);
    EXPECT_FALSE(champ.takeHandOver(&pComp, &iNumber)) << "no competition is no request";
    EXPECT_EQ(pComp, nullptr);
    // Failed takes do not touch the output arguments.
    EXPECT_EQ(iNumber, -1) << "outputs are left alone without a request";

    champ.postHandOver(&comp, 4);
    ASSERT_TRUE(champ.takeHandOver(&pComp, &iNumber));
    EXPECT_EQ(pComp, &comp);
    EXPECT_EQ(iNumber, 4);
    // Null outputs are allowed, making take usable as a pure check; without the clear flag the
    // request stays pending.
    EXPECT_TRUE(champ.takeHandOver(nullptr, nullptr)) << "taking alone leaves the request";
    champ.clearHandOver();
    EXPECT_FALSE(champ.takeHandOver(nullptr, nullptr));

    champ.postHandOver(&comp, 5);
    // The third argument clears the request in the same call that reads it.
    ASSERT_TRUE(champ.takeHandOver(&pComp, &iNumber, true));
    EXPECT_EQ(iNumber, 5);
    EXPECT_FALSE(champ.takeHandOver(nullptr, nullptr)) << "taken and cleared in one step";
}

TEST_F(ChampionshipTest, ClosingACompetitionDropsItsHandOver)
{
    createCompetition(file("DATA001B.ROL"), "Ladies");
    createCompetition(file("DATA002B.ROL"), "Men");
    _Competition *pLadies = champ.get(champ.open(file("DATA001B.ROL").c_str()));
    _Competition *pMen = champ.get(champ.open(file("DATA002B.ROL").c_str()));

    // The request names the second competition.
    champ.postHandOver(pMen, 2);
    ASSERT_TRUE(champ.close(pLadies));
    // Closing a competition other than the one named leaves the request pending.
    EXPECT_TRUE(champ.takeHandOver(nullptr, nullptr)) << "another competition's request stays";

    ASSERT_TRUE(champ.close(pMen));
    // Closing the named competition removes its request as well.
    EXPECT_FALSE(champ.takeHandOver(nullptr, nullptr));
}

TEST_F(ChampionshipTest, HandOverIsNeverSeenHalfWritten)
{
    // The number posted with each competition is its index + 1, so a taker
    // that sees the pointer of one request and the number of another notices.
    constexpr int kCompetitions = 4;
    constexpr int kPosts = 20000;
    std::vector<std::unique_ptr<_Competition>> comps;
    for (int k = 0; k < kCompetitions; ++k)
        comps.push_back(std::make_unique<_Competition>());

    // Set by the poster after its last post; the taker reads it before each take.
    std::atomic<bool> bDone{false};
    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i) {
            const int k = i % kCompetitions;
            champ.postHandOver(comps[k].get(), k + 1);
        }
        bDone = true;
    });

    int cntTaken = 0;
    int cntMismatch = 0;
    // bLast is read before the take, so one further take always follows the poster's final post,
    // and that last request is therefore never missed.
    for (bool bLast = false; !bLast;) {
        bLast = bDone.load();
        _Competition *pComp = nullptr;
        int iNumber = 0;
        if (champ.takeHandOver(&pComp, &iNumber, true)) {
            ++cntTaken;
            // A number out of range, or one whose competition differs from the pointer taken with
            // it, means the pair was seen half written.
            if (iNumber < 1 || iNumber > kCompetitions || comps[iNumber - 1].get() != pComp)
                ++cntMismatch;
        }
    }
    poster.join();
    EXPECT_EQ(cntMismatch, 0);
    EXPECT_GE(cntTaken, 1) << "the last request is always taken";
    // The clearing takes leave nothing pending once all posts are consumed.
    EXPECT_FALSE(champ.takeHandOver(nullptr, nullptr));
}

// ---- file information -----------------------------------------------------------------------------------

TEST_F(ChampionshipTest, FileInformationTakesSpellingTimeAndSizeFromDisk)
{
    // The file on disk uses mixed case; it is looked up below by its upper-case name.
    const std::string real = file("Data001b.Rol");
    writeBytes(real, std::vector<unsigned char>(1234, 7));
    std::tm tm{};
    tm.tm_year = 2021 - 1900;
    tm.tm_mon = 2; // March
    tm.tm_mday = 4;
    tm.tm_hour = 5;
    tm.tm_min = 6;
    tm.tm_sec = 8;
    tm.tm_isdst = -1;
    // mktime reads the fields as local time; tm_isdst -1 lets it decide on daylight saving.
    const std::time_t t = std::mktime(&tm);
    const utimbuf times{t, t};
    // Sets both access and modification time to the chosen moment.
    ASSERT_EQ(::utime(real.c_str(), &times), 0);

    toFileInformation info;
    info.init(file("DATA001B.ROL").c_str());
    EXPECT_EQ(info.fullName(), real);
    EXPECT_EQ(info.getSize(), 1234);
    // Packed in the DOS date format: (2021 - 1980) = 41 in bits 9 and up, month 3 in bits 5 to 8,
    // day 4 in bits 0 to 4.
    EXPECT_EQ(info.getDate(), (41 << 9) | (3 << 5) | 4);
    // DOS time: hour 5 in bits 11 and up, minute 6 in bits 5 to 10, and seconds in two-second
    // steps, so 8 seconds is stored as 4.
    EXPECT_EQ(info.getTime(), (5 << 11) | (6 << 5) | 4);

    info.init(file("DATA002B.ROL").c_str());
    // For a missing file the name is kept as given, and size and date are reported as zero.
    EXPECT_EQ(info.fullName(), file("DATA002B.ROL")) << "a missing file keeps its name";
    EXPECT_EQ(info.getSize(), 0);
    EXPECT_EQ(info.getDate(), 0);
}

TEST_F(ChampionshipTest, FullNameNeedsRoomForItsTerminatorAndOneMore)
{
    toFileInformation info;
    info.init("/a/DATA001B.ROL"); // 15 characters
    char buffer[17];
    info.getFullName(buffer, 17);
    EXPECT_STREQ(buffer, "/a/DATA001B.ROL");
    try {
        // With 15 characters, 16 bytes fail because the check needs l + 1 < Max, that is 16 < 16;
        // 17 bytes pass.
        info.getFullName(buffer, 16);
        FAIL() << "no assertion";
    } catch (const AssertionFailed &e) {
        EXPECT_EQ(e.condition, "l + 1 < Max");
    }
}

// ---- folders ------------------------------------------------------------------------------------------------

class DocumentsFolderTest : public ::testing::Test
{
protected:
    // Saves HOME and XDG_CONFIG_HOME, then points HOME at the temporary folder and removes
    // XDG_CONFIG_HOME so the settings file is looked for under HOME/.config.
    DocumentsFolderTest()
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char *value = std::getenv(name);
            // A missing variable is saved as nullopt so the destructor can remove it again rather
            // than set it to an empty value.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", dir.path().string().c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // Restores each saved variable, or removes it if it was unset, so later tests see the process
    // environment unchanged.
    ~DocumentsFolderTest() override
    {
        for (const auto &[name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // Writes the text as user-dirs.dirs inside the given config folder, creating that folder
    // first.
    void writeUserDirs(const fs::path &configHome, const std::string &text)
    {
        fs::create_directories(configHome);
        writeBytes((configHome / "user-dirs.dirs").string(), std::vector<unsigned char>(text.begin(), text.end()));
    }
    std::string documents()
    {
        char buffer[1024];
        // Returns the sentinel "<failed>" when the lookup fails, so a failure shows in the
        // comparison instead of a stale buffer.
        return GetDocumentsFolder(buffer, sizeof buffer) ? buffer : "<failed>";
    }

    TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DocumentsFolderTest, TheUsersXdgSettingWinsOverTheDefault)
{
    const std::string home = dir.path().string();
    EXPECT_EQ(documents(), home + "/Documents") << "no settings file";

    // Each text is written as the settings file and the documents folder expected from it.
    struct Case {
        const char *text;
        std::string expected;
    } const cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         home + "/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/srv/shared docs/\"\n", "/srv/shared docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Files\\\"\"\n", home + "/My \"Files\""},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIRX=\"/elsewhere\"\n", home + "/Documents"},
    };
    for (const Case &c : cases) {
        // Each case overwrites the same settings file under HOME/.config.
        writeUserDirs(dir.path() / ".config", c.text);
        // $HOME is expanded, a trailing slash is dropped, escaped quotes are unescaped, and a
        // relative path or a key with extra letters falls back to HOME/Documents.
        EXPECT_EQ(documents(), c.expected) << c.text;
    }

    // XDG_CONFIG_HOME moves the settings file.
    writeUserDirs(dir.path() / "cfg", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    ::setenv("XDG_CONFIG_HOME", (dir.path() / "cfg").string().c_str(), 1);
    // With XDG_CONFIG_HOME set, the settings file under cfg is read instead of the one in .config.
    EXPECT_EQ(documents(), home + "/Papers");

    char buffer[1024];
    ASSERT_TRUE(GetDefaultHomeFolder(buffer, sizeof buffer));
    // The default home folder is the documents folder with "/rurada" added.
    EXPECT_EQ(buffer, home + "/Papers/rurada");
}

TEST_F(DocumentsFolderTest, LookupFailsWithoutHomeOrRoom)
{
    char buffer[300];
    EXPECT_FALSE(GetDocumentsFolder(buffer, 259)) << "the buffer must hold more than 259 characters";
    EXPECT_TRUE(GetDocumentsFolder(buffer, 260));

    const std::string home = dir.path().string();
    // The buffer must hold the full path plus its terminator; exactly the path length fails.
    EXPECT_FALSE(GetDefaultHomeFolder(buffer, home.size() + std::strlen("/Documents/rurada")));
    EXPECT_TRUE(GetDefaultHomeFolder(buffer, home.size() + std::strlen("/Documents/rurada") + 1));

    ::unsetenv("HOME");
    EXPECT_FALSE(GetDocumentsFolder(buffer, sizeof buffer));
    // Without HOME neither the documents folder nor the default home can be formed.
    EXPECT_FALSE(GetDefaultHomeFolder(buffer, sizeof buffer));
}

TEST(FolderPathTest, CreatesMissingParentsAndStopsAtAFile)
{
    TempDir dir;
    const fs::path deep = dir.path() / "rurada" / "2024" / "spring";
    // Missing parents are created along the way, and trailing separators, even doubled ones, are
    // accepted.
    EXPECT_TRUE(CreateFolderPath((deep.string() + "//").c_str()));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(CreateFolderPath(deep.string().c_str())) << "an existing folder is accepted";

    writeBytes((dir.path() / "plain").string(), {1});
    // A plain file in the middle of the path stops creation, and nothing below it is made.
    EXPECT_FALSE(CreateFolderPath((dir.path() / "plain" / "sub").string().c_str()));
    EXPECT_FALSE(fs::exists(dir.path() / "plain" / "sub"));
    // A path that names an existing file is no folder and is refused, as is an empty path.
    EXPECT_FALSE(CreateFolderPath((dir.path() / "plain").string().c_str()));
    EXPECT_FALSE(CreateFolderPath(""));
}

TEST(DisplayOptionTest, OptionsAreIndependentAndStartOff)
{
    // The options are process-wide state, so each one starts off and is switched back off at the
    // end for later tests.
    const eDisplayOption options[] = {DO_LONG_CLUB_NAMES, DO_RESULT_INFORMATION, DO_SKATING_ORDER_ON_COMPETITOR_REP};
    for (eDisplayOption o : options)
        EXPECT_FALSE(GetDisplayOption(o)) << o;
    for (eDisplayOption on : options) {
        SetDisplayOption(on, true);
        for (eDisplayOption o : options)
            EXPECT_EQ(GetDisplayOption(o), o == on) << on << " " << o;
        SetDisplayOption(on, false);
    }
}
