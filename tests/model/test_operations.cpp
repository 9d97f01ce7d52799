// The model operations that change a competition (model/editing/roloperations.h
// and mark entry): each stores its change with every result recalculated in
// one replacement of the file, so that the file always holds what a full
// recalculation of its marks stores; a failed save leaves the file and
// memory as they were, and the next one stores correctly.
#include "model/calc/roldrv.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/roloperations.h"
#include "model/entry/rolmarkop.h"
#include "model/file/rolfile.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "support/competitionbuilder.h"
#include "support/hookrecorder.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Reads the competition's table of contents through m_pToc, so tests can check that a failed save
// left it as it was.
struct CompetitionTestAccess {
    static const tsToc &toc(const _Competition &comp) { return *comp.m_pToc; }
};

namespace {

using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;

// There are 6 competitors, and kNations has one nation for each.
constexpr int kSkaters = 6;
constexpr int kJudges = 3;
// Nations out of byte order, so that sorting by nation renumbers.
const char *const kNations[kSkaters] = {"SUI", "AUT", "GER", "AUT", "ITA", "FRA"};

// Singles with two compulsory figures, short and long programme, three
// judges and six competitors; every competitor has every mark except
// competitor 6, who has no long programme. With bCalculated the results are
// stored as a full recalculation stores them.
std::unique_ptr<_Competition> writeFixture(const std::string &path, bool bCalculated)
{
    // parts(true, true, true, 2) turns on the figures, the short and the long, with two figures.
    // The builder's steps each return the builder, so they can be chained.
    rol::test::CompetitionBuilder builder(CK_Single, CM_WOK99);
    builder.parts(true, true, true, 2).judges(kJudges).competitors(kSkaters).fill([](KDA &kda, Teilnehmer *tene) {
        for (int n = 0; n < kSkaters; ++n) {
            rol::setField(tene[n].szName[0], "Skater " + std::to_string(n + 1));
            rol::setField(tene[n].szNation[0], kNations[n]);
            for (int k = 0; k < 3; ++k)
                kda.SkatingOrder[k][n] = static_cast<int16_t>(kSkaters - n);
            for (int line = 0; line < MAX_MARK_LINES; ++line) {
                // Only figures 1 and 2 are entered among the figure lines, and competitor 6 gets
                // no long A or B line.
                const bool bFigure = line < CNT_MARKS_COMP;
                if ((bFigure && line >= 2) || (n == kSkaters - 1 && (line == LINE_LONG_A || line == LINE_LONG_B)))
                    continue;
                MarkLine &m = tene[n].Line[line];
                m.bEntered = 1;
                // Marks run from 40 to 50. For example, competitor 1's first line for the second
                // judge is 40 + (0 + 0 + 5) % 11 = 45.
                for (int j = 0; j < kJudges; ++j)
                    m.Mark[j] = static_cast<int8_t>(40 + (n * 7 + line * 3 + j * 5) % 11);
            }
        }
    });
    if (bCalculated)
        builder.calculated();
    return builder.write(path);
}

std::unique_ptr<_Competition> openFile(const std::string &path)
{
    auto comp = std::make_unique<_Competition>();
    comp->setCompFileName(path.c_str());
    EXPECT_EQ(comp->load(), RFC_OK) << path;
    return comp;
}

// Holds one result and its victories table on the heap. The table has TMaxTene value-initialized
// rows, so unused rows compare equal.
struct StoredResult {
    std::unique_ptr<Erg> erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov{new TovRow[TMaxTene]()};
};

// Every record and every result of the file at path against a full
// recalculation of it, field by field (the bytes of each record).
void expectEqualsFullRecalculation(const std::string &path, const std::string &what)
{
    // Recalculates a copy of the file the old way, saving each result on its own, then saves and
    // compares. The header, every competitor record and every result with its victories table must
    // match byte for byte.
    SCOPED_TRACE(what);
    const std::string copy = path + ".recalculated";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    auto stored = openFile(path);
    auto reference = openFile(copy);
    // The calculation as it has always stored every result, one save each.
    RolCalcUtil::CalcAllResults(
        &reference->data(), reference->competitors(), &reference->result(), reference->victories(), "",
        [&](int r, const Erg *pErg, const TovRow *pTov) { return reference->saveResult(r, pErg, pTov); });
    ASSERT_EQ(reference->save(), RFC_OK);
    // Loaded again so that the comparison is with what the copy's file holds, not with the
    // reference's memory.
    reference = openFile(copy);

    EXPECT_EQ(std::memcmp(&stored->data(), &reference->data(), sizeof(KDA)), 0) << "the competition's header";
    const int cnt = stored->data().cntSkater;
    for (int n = 0; n < cnt; ++n)
        EXPECT_EQ(std::memcmp(&stored->competitors()[n], &reference->competitors()[n], sizeof(Teilnehmer)), 0)
            << "competitor " << n + 1 << ": totals and flags";
    for (int r = RES_COMP; r <= RES_COMBINED; ++r) {
        StoredResult a, b;
        ASSERT_EQ(stored->loadResult(r, a.erg.get(), a.tov.get()), RFC_OK) << "result " << r;
        ASSERT_EQ(reference->loadResult(r, b.erg.get(), b.tov.get()), RFC_OK) << "result " << r;
        // memcmp compares the whole structures, so every field must match the recalculation,
        // including fields the grid does not show.
        EXPECT_EQ(std::memcmp(a.erg.get(), b.erg.get(), sizeof(Erg)), 0) << "result " << r;
        EXPECT_EQ(std::memcmp(a.tov.get(), b.tov.get(), sizeof(TovRow) * TMaxTene), 0) << "victories of result " << r;
    }
    std::filesystem::remove(copy);
}

// The places of result r as stored: skater -> place.
std::vector<std::pair<int, int>> storedPlaces(_Competition &comp, int r)
{
    StoredResult s;
    EXPECT_EQ(comp.loadResult(r, s.erg.get(), nullptr), RFC_OK);
    std::vector<std::pair<int, int>> places;
    // The loop also stops at TMaxTene, so a stored count above the array's size cannot read past
    // it.
    for (int l = 0; l < s.erg->AnzGewLf && l < TMaxTene; ++l)
        places.emplace_back(s.erg->Line[l].Skater, s.erg->Line[l].Place);
    return places;
}

// Turns a mark entry into a ChangeResult, so that mark entry runs in the same table as the other
// operations.
rol::ChangeResult enterShort(_Competition &comp, int iSkater, int a, int b)
{
    rol::MarkEntry e;
    e.iPart = PART_SHORT;
    e.iSkater = iSkater;
    e.a.assign(kJudges, a);
    e.b.assign(kJudges, b);
    const rol::MarkEntryResult r = rol::enterMarks(comp, e);
    rol::ChangeResult c;
    c.bStored = r.bStored;
    c.bFileError = r.bFileError;
    c.bInFile = r.bInFile;
    c.error = r.error;
    return c;
}

struct OperationCase {
    const char *name;
    // Changes the given competition and returns whether it was stored.
    std::function<rol::ChangeResult(_Competition &)> run;
    // What the operation changed, checked on the file as loaded again.
    std::function<void(_Competition &)> check;
};

const std::vector<OperationCase> &operationCases()
{
    // The shared cases. Each test runs every one on a fresh fixture, so no case sees another's
    // change.
    static const std::vector<OperationCase> cases = {
        {"calculate results", [](_Competition &c) { return rol::calculateResults(c); },
         [](_Competition &c) { EXPECT_EQ(storedPlaces(c, RES_SHORT).size(), 6u); }},
        {"enter short marks", [](_Competition &c) { return enterShort(c, 2, 99, 99); },
         [](_Competition &c) {
             EXPECT_EQ(c.competitors()[1].Line[LINE_SHORT_B].Mark[0], 99);
             // The short marks of 9.9 beat every fixture mark of at most 5.0, so competitor 2 is
             // placed first.
             EXPECT_EQ(storedPlaces(c, RES_SHORT).front(), std::make_pair(2, 1));
         }},
        {"clear one competitor's short marks", [](_Competition &c) { return rol::clearMarks(c, 2, PART_SHORT); },
         [](_Competition &c) {
             EXPECT_EQ(c.competitors()[1].Line[LINE_SHORT_A].bEntered, 0);
             EXPECT_EQ(c.competitors()[1].Line[LINE_LONG_A].bEntered, 1);
             // Only the short lines are cleared: the long marks stay, and the short result drops
             // from 6 to 5 competitors.
             EXPECT_EQ(storedPlaces(c, RES_SHORT).size(), 5u);
         }},
        {"clear one competitor's marks", [](_Competition &c) { return rol::clearMarks(c, 3); },
         [](_Competition &c) {
             for (const MarkLine &line : c.competitors()[2].Line)
                 EXPECT_EQ(line.bEntered, 0);
         }},
        {"clear every mark", [](_Competition &c) { return rol::clearMarks(c, 0); },
         [](_Competition &c) {
             for (int n = 0; n < kSkaters; ++n)
                 for (const MarkLine &line : c.competitors()[n].Line)
                     EXPECT_EQ(line.bEntered, 0) << n + 1;
         }},
        {"clear the jury", [](_Competition &c) { return rol::clearJury(c); },
         [](_Competition &c) { EXPECT_EQ(c.data().cntJudges, 0); }},
        {"delete a competitor", [](_Competition &c) { return rol::deleteCompetitor(c, 3); },
         [](_Competition &c) {
             EXPECT_EQ(c.data().cntSkater, kSkaters - 1);
             // Deleting competitor 3 moves the later ones down, so index 2 now holds "Skater 4".
             // No stored place may still name a competitor number above 5.
             EXPECT_EQ(rol::fieldStr(c.competitors()[2].szName[0]), "Skater 4");
             for (int r = RES_COMP; r <= RES_COMBINED; ++r) {
                 const auto places = storedPlaces(c, r);
                 EXPECT_LE(places.size(), static_cast<std::size_t>(kSkaters - 1)) << "result " << r;
                 for (const auto &[skater, place] : places)
                     EXPECT_LE(skater, kSkaters - 1) << "result " << r;
             }
         }},
        {"call back", [](_Competition &c) { return rol::setCalledBack(c, 4, true); },
         [](_Competition &c) { EXPECT_EQ(c.competitors()[3].bCalledBack, 1); }},
        {"sort by nation", [](_Competition &c) { return rol::sortByNation(c); },
         [](_Competition &c) {
             // The nations sort to AUT, AUT, FRA, GER, ITA, SUI.
             for (int n = 1; n < kSkaters; ++n)
                 EXPECT_LE(rol::fieldStr(c.competitors()[n - 1].szNation[0]),
                           rol::fieldStr(c.competitors()[n].szNation[0]));
             // Skater 6 (FRA) started first in every order; now number 3.
             EXPECT_EQ(c.data().SkatingOrder[0][0], 3);
         }},
        {"clear the skating orders", [](_Competition &c) { return rol::clearSkatingOrders(c); },
         [](_Competition &c) { EXPECT_EQ(c.data().SkatingOrder[1][0], 0); }},
        {"store a skating order",
         [](_Competition &c) {
             return rol::storeEdit(c, [](_Competition &e) {
                 for (int n = 0; n < kSkaters; ++n)
                     e.data().SkatingOrder[1][n] = static_cast<int16_t>(n + 1);
             });
         },
         [](_Competition &c) { EXPECT_EQ(c.data().SkatingOrder[1][0], 1); }},
        {"store a weighting",
         [](_Competition &c) { return rol::storeEdit(c, [](_Competition &e) { e.data().MultLong = 2; }); },
         [](_Competition &c) { EXPECT_EQ(c.data().MultLong, 2); }},
        {"store the details",
         [](_Competition &c) {
             return rol::storeEdit(c, [](_Competition &e) { rol::setField(e.data().szCompetition, "Men"); });
         },
         [](_Competition &c) { EXPECT_EQ(rol::fieldStr(c.data().szCompetition), "Men"); }},
    };
    return cases;
}

class OperationTest : public ::testing::Test
{
protected:
    HookRecorder hooks{false};
    TempDir dir;
};

// Runs every case on a fixture whose results were calculated, and again on one whose results are
// stale. Either way the stored file must equal a full recalculation.
TEST_F(OperationTest, EachStoresItsChangeAndAFullRecalculation)
{
    for (const bool bCalculated : {true, false}) {
        for (const OperationCase &c : operationCases()) {
            SCOPED_TRACE(std::string(c.name) + (bCalculated ? "" : ", results stale before"));
            // The two fixture kinds use different file names, so one kind's file never stands for
            // the other's.
            const std::string path = dir.file(std::string("DATA00") + (bCalculated ? "1" : "2") + "B.ROL");
            auto comp = writeFixture(path, bCalculated);
            ASSERT_FALSE(HasFailure());
            const rol::ChangeResult r = c.run(*comp);
            ASSERT_TRUE(r.bStored) << r.error;
            EXPECT_TRUE(r.notCalculated.empty()) << r.notCalculated;
            // A save by this object must not make it think that another program changed the file.
            EXPECT_FALSE(comp->changedOnDisk()) << "memory knows the file it wrote";
            auto back = openFile(path);
            c.check(*back);
            // The header in memory matches the reloaded file byte for byte.
            EXPECT_EQ(std::memcmp(&back->data(), &comp->data(), sizeof(KDA)), 0) << "memory holds what the file holds";
            expectEqualsFullRecalculation(path, c.name);
            std::filesystem::remove(path);
        }
    }
}

TEST_F(OperationTest, EachReplacesTheFileOnce)
{
    for (const OperationCase &c : operationCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("DATA001B.ROL");
        auto comp = writeFixture(path, false);
        // New data files flushed (mark entry flushes its time-log note and line too).
        int cntReplacements = 0;
        // Counts flushes of the data file's temporary files. Exactly one means the change and
        // every result went into one replacement of the file.
        const rol::test::ScopedHook countSync(rol::setSyncHook, [&](int fd) {
            const std::string name =
                std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
            if (name.rfind(".DATA001B.ROL.tmp-", 0) == 0)
                ++cntReplacements;
            return ::fsync(fd);
        });
        ASSERT_TRUE(c.run(*comp).bStored);
        EXPECT_EQ(cntReplacements, 1);
        std::filesystem::remove(path);
    }
}

TEST_F(OperationTest, AFailedSaveLeavesFileAndMemoryAndTheNextSaveStores)
{
    for (const OperationCase &c : operationCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("DATA001B.ROL");
        auto comp = writeFixture(path, false);
        ASSERT_FALSE(HasFailure());
        const auto bytes = readBytes(path);
        const KDA kda = comp->data();
        // Copies all TMaxTene records, not only cntSkater of them, because adding or deleting a
        // competitor touches records beyond the count.
        std::vector<Teilnehmer> tene(comp->competitors(), comp->competitors() + TMaxTene);
        const tsToc toc = CompetitionTestAccess::toc(*comp);
        {
            // Every write fails with ENOSPC until the hook is destroyed at the end of this block.
            const rol::test::ScopedHook fullDisk(rol::setWriteHook, [](int, const void *, std::size_t) -> long {
                errno = ENOSPC;
                return -1;
            });
            const rol::ChangeResult r = c.run(*comp);
            EXPECT_FALSE(r.bStored);
            EXPECT_TRUE(r.bFileError);
            EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
            EXPECT_NE(r.error.find("no space left on device"), std::string::npos) << r.error;
        }
        EXPECT_EQ(readBytes(path), bytes) << "the old file stays";
        EXPECT_EQ(std::memcmp(&comp->data(), &kda, sizeof(KDA)), 0);
        EXPECT_EQ(std::memcmp(comp->competitors(), tene.data(), sizeof(Teilnehmer) * TMaxTene), 0);
        // The table of contents must not point at blocks the failed save never wrote.
        EXPECT_EQ(std::memcmp(&CompetitionTestAccess::toc(*comp), &toc, sizeof(tsToc)), 0) << "table of contents";
        // With the hook gone the same operation stores, and the file equals a full recalculation.
        ASSERT_TRUE(c.run(*comp).bStored) << "the next save stores";
        expectEqualsFullRecalculation(path, c.name);
        std::filesystem::remove(path);
    }
}

// The folder's flush fails after the new file took the old one's place: the
// change is in the file, the message says so, and memory holds the file.
TEST_F(OperationTest, AFailedFolderFlushSaysTheChangeIsInTheFile)
{
    for (const OperationCase &c : operationCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("DATA001B.ROL");
        auto comp = writeFixture(path, false);
        ASSERT_FALSE(HasFailure());
        const auto bytes = readBytes(path);
        rol::ChangeResult r;
        {
            bool bDataFileFlushed = false;
            // After the temporary data file is flushed, the next flush of a directory descriptor
            // fails once with EIO. By then the rename has happened, so the new contents are
            // already in the file.
            const rol::test::ScopedHook failFolder(rol::setSyncHook, [&](int fd) {
                const std::string name =
                    std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
                if (name.rfind(".DATA001B.ROL.tmp-", 0) == 0) {
                    bDataFileFlushed = true;
                } else if (bDataFileFlushed && std::filesystem::is_directory("/proc/self/fd/" + std::to_string(fd))) {
                    bDataFileFlushed = false;
                    errno = EIO;
                    return -1;
                }
                return ::fsync(fd);
            });
            r = c.run(*comp);
        }
        // Not reported as stored, because the folder flush failed, but bInFile says that the file
        // already holds the change.
        EXPECT_FALSE(r.bStored);
        EXPECT_TRUE(r.bInFile);
        EXPECT_NE(r.error.find("are in the file, but"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(path + ": the new contents are in the file"), std::string::npos) << r.error;
        // The file did change, unlike after a failed write.
        EXPECT_NE(readBytes(path), bytes);
        EXPECT_FALSE(comp->changedOnDisk()) << "memory knows the file it wrote";
        auto back = openFile(path);
        EXPECT_EQ(std::memcmp(&back->data(), &comp->data(), sizeof(KDA)), 0) << "memory holds what the file holds";
        expectEqualsFullRecalculation(path, c.name);
        std::filesystem::remove(path);
    }
}

// A result saved outside a transaction whose save fails must not leave the
// table of contents claiming the new block: a retry stores the result, and
// a later save does not point past the end of the file.
TEST_F(OperationTest, AFailedResultSaveOutsideATransactionKeepsTheTableOfContents)
{
    const std::string path = dir.file("DATA001B.ROL");
    auto comp = writeFixture(path, false);
    // Builds one result by hand: competitor 2 in first place.
    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new TovRow[TMaxTene]());
    erg->AnzGewLf = 1;
    erg->Line[0].Skater = 2;
    erg->Line[0].Place = 1;
    const tsToc toc = CompetitionTestAccess::toc(*comp);
    {
        const rol::test::ScopedHook fullDisk(rol::setWriteHook, [](int, const void *, std::size_t) -> long {
            errno = ENOSPC;
            return -1;
        });
        // The write of the result block fails under a full disk.
        EXPECT_NE(comp->saveResult(RES_SHORT, erg.get(), tov.get()), RFC_OK);
    }
    // The table of contents must still describe the old result. If it claimed the new block, the
    // retry or a later save could point past the end of the file.
    EXPECT_EQ(std::memcmp(&CompetitionTestAccess::toc(*comp), &toc, sizeof(tsToc)), 0);
    ASSERT_EQ(comp->saveResult(RES_SHORT, erg.get(), tov.get()), RFC_OK);
    ASSERT_EQ(comp->save(), RFC_OK);
    auto back = openFile(path);
    // Read back, the short result holds exactly the one line that was saved.
    EXPECT_EQ(storedPlaces(*back, RES_SHORT), (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(OperationTest, AChangeChosenOnWhatWasShownIsRefusedWhenAnotherProgramChangedTheFile)
{
    const std::string path = dir.file("DATA001B.ROL");
    auto comp = writeFixture(path, true);
    auto other = openFile(path);
    // Another object deletes competitor 1, so comp's competitor numbers no longer name the same
    // people.
    ASSERT_TRUE(rol::deleteCompetitor(*other, 1).bStored);
    const auto bytes = readBytes(path);
    // Deleting competitor 3 was chosen on comp's stale view, so it is refused and nothing is
    // written.
    const rol::ChangeResult r = rol::deleteCompetitor(*comp, 3);
    EXPECT_FALSE(r.bStored);
    EXPECT_NE(r.error.find("changed by another program"), std::string::npos) << r.error;
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(comp->data().cntSkater, kSkaters) << "memory is left for the window to load again";
    // Calculate Results does not depend on what was shown: it loads again.
    ASSERT_TRUE(rol::calculateResults(*comp).bStored);
    EXPECT_EQ(comp->data().cntSkater, kSkaters - 1);
}

TEST_F(OperationTest, TheDeleteQuestionNamesMarksAndPlaces)
{
    const std::string path = dir.file("DATA001B.ROL");
    auto comp = writeFixture(path, true);
    // Competitor 6 has figure and short marks but no long, so only the results that leave out the
    // long place them.
    const rol::CompetitorHoldings h = rol::competitorHoldings(*comp, 6);
    EXPECT_EQ(h.parts, (std::vector<int>{PART_COMP, PART_SHORT}));
    std::vector<int> results;
    for (const auto &[r, place] : h.places) {
        results.push_back(r);
        EXPECT_GE(place, 1);
    }
    // No long programme: not in the long, the short and long, or the combined result.
    EXPECT_EQ(results, (std::vector<int>{RES_COMP, RES_SHORT, RES_COMP_SHORT}));
    const std::string text = rol::describeHoldings(*comp, h);
    // The text starts with the parts, then the places, separated by a carriage return.
    EXPECT_EQ(
        text.rfind("Marks in: compulsory figures, short programme.\rPlaces in the results: Compulsory Figures ", 0), 0u)
        << text;
    EXPECT_NE(text.find("Compulsory Figures and Short Programme"), std::string::npos) << text;

    ASSERT_TRUE(rol::clearMarks(*comp, 6).bStored);
    // After the marks are cleared there is nothing to ask about, and the text is empty.
    EXPECT_EQ(rol::describeHoldings(*comp, rol::competitorHoldings(*comp, 6)), "");
}

TEST_F(OperationTest, OperationsRefuseWhatDoesNotExistAndStoreNothing)
{
    const std::string path = dir.file("DATA001B.ROL");
    auto comp = writeFixture(path, true);
    const auto bytes = readBytes(path);
    for (const rol::ChangeResult &r :
         {rol::deleteCompetitor(*comp, 7), rol::deleteCompetitor(*comp, 0), rol::clearMarks(*comp, 7),
          rol::clearMarks(*comp, 1, 4), rol::setCalledBack(*comp, 0, true)}) {
        EXPECT_FALSE(r.bStored);
        EXPECT_FALSE(r.bFileError);
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(readBytes(path), bytes);
    bool bChanged = true;
    // The first sort renumbers the out-of-order nations and reports the change through bChanged.
    ASSERT_TRUE(rol::sortByNation(*comp, &bChanged).bStored);
    ASSERT_TRUE(bChanged);
    const auto sorted = readBytes(path);
    // The second sort finds the order already sorted, reports no change and writes nothing.
    ASSERT_TRUE(rol::sortByNation(*comp, &bChanged).bStored);
    EXPECT_FALSE(bChanged);
    EXPECT_EQ(readBytes(path), sorted) << "a sort that changes nothing writes nothing";
}

TEST_F(OperationTest, WithoutFiguresTheChangeIsStoredAndCalculateResultsSaysWhy)
{
    const std::string path = dir.file("DATA001B.ROL");
    auto comp = writeFixture(path, true);
    // With zero figures the edit is still stored, but notCalculated explains that the results
    // could not be calculated.
    ASSERT_TRUE(rol::storeEdit(*comp, [](_Competition &c) { c.data().cntFigures = 0; }).notCalculated.size() > 0);
    const rol::ChangeResult r = rol::calculateResults(*comp);
    EXPECT_FALSE(r.bStored);
    EXPECT_NE(r.error.find("compulsory part has 0 figures"), std::string::npos) << r.error;
}

} // namespace

namespace {

// Result blocks lie behind the competitor area once results are stored, so
// the area cannot grow in place: the operation lays the file out anew
// instead of refusing the competitor.
TEST_F(OperationTest, CompetitorsAreAddedBeyondTheAreaBehindWhichResultsLie)
{
    const std::string path = dir.file("DATA001B.ROL");
    auto comp = writeFixture(path, true);
    // Adds competitors 7 to 40 one at a time. Each edit raises the count and names the new record,
    // and each must be stored even though result blocks lie behind the competitor area.
    for (int n = kSkaters + 1; n <= 40; ++n) {
        const rol::ChangeResult r = rol::storeEdit(*comp, [n](_Competition &c) {
            c.data().cntSkater = static_cast<int16_t>(n);
            rol::setField(c.competitors()[n - 1].szName[0], "Skater " + std::to_string(n));
        });
        ASSERT_TRUE(r.bStored) << n << ": " << r.error;
    }
    auto back = openFile(path);
    ASSERT_EQ(back->data().cntSkater, 40);
    EXPECT_EQ(rol::fieldStr(back->competitors()[39].szName[0]), "Skater 40");
    EXPECT_EQ(rol::fieldStr(back->competitors()[0].szName[0]), "Skater 1");
    // Marks of the first competitor survive the new layout.
    EXPECT_EQ(back->competitors()[0].Line[LINE_SHORT_A].Mark[0], comp->competitors()[0].Line[LINE_SHORT_A].Mark[0]);
    EXPECT_EQ(rol::fieldStr(back->data().szCompetition), "Ladies");
    // After 34 new layouts the file still equals a full recalculation of its marks.
    expectEqualsFullRecalculation(path, "forty competitors");
}

} // namespace
