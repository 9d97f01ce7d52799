/*
 * Tests mark entry end to end on a competition file. Each test builds a file with
 * CompetitionBuilder in a temporary directory and opens it. For each competitor it then puts A and
 * B marks for three judges between lock and unlock, commits them, and then recalculates or logs.
 * Recalculation answers places through out-pointers and also stores result tables. The checks
 * reload the file into a second _Competition, so they see what reached disk, and they read the
 * time log rurada.tlg from the same directory.
 */
#include "config/roltexts.h"
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "support/competitionbuilder.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using rol::test::AssertionFailed;
using rol::test::CompetitionBuilder;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Returns the file's lines without their newlines. A missing file gives an empty vector, because
// the first getline already fails.
std::vector<std::string> readLines(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each open call builds a new competition at the same path and replaces comp, kda and tene, so one
// test can run several scenarios in turn.
class MarkEntryTest : public ::testing::Test
{
protected:
    // A competition of cntSkater competitors and three judges with the given
    // parts, saved in a fresh file and opened.
    void open(int iKind, std::initializer_list<int> parts, int cntSkater, int cntFigures = 0)
    {
        // True when part p was named in the parts list. The builder takes one flag for each part,
        // plus the figure count.
        const auto active = [&](int p) { return std::find(parts.begin(), parts.end(), p) != parts.end(); };
        path = dir.file("DATA001B.ROL");
        comp = CompetitionBuilder(iKind, CM_WOK99)
                   .titles("Meisterschaft", "Ort", "Datum", "Damen")
                   .parts(active(PART_COMP), active(PART_SHORT), active(PART_LONG), cntFigures)
                   .judges(3)
                   .competitors(cntSkater)
                   .fill([cntSkater](KDA &kda, Teilnehmer *pTene) {
                       for (int n = 0; n < cntSkater; ++n) {
                           // Competitor n of the zero-based array is named Skater n+1, matching
                           // the one-based indices that the mark calls take.
                           rol::setField(pTene[n].szName[0], "Skater " + std::to_string(n + 1));
                           // Every judge's skating order lists the competitors in number order.
                           for (int k = 0; k < 3; ++k)
                               kda.SkatingOrder[k][n] = static_cast<int16_t>(n + 1);
                       }
                   })
                   .write(path);
        // kda and tene point into comp, so they hold only while this comp lives, and the next open
        // resets them.
        kda = &comp->data();
        tene = comp->competitors();
    }

    // One long-programme entry exactly as the mark input makes it.
    void enterLong(int iSkater, int a, int b)
    {
        // Every judge gets the same A mark and the same B mark, so placings depend on the sums
        // alone.
        const int32_t marksA[] = {a, a, a};
        const int32_t marksB[] = {b, b, b};
        // The puts and the commit run under one lock, and the time log is written after unlock.
        // The two-thread test runs this same sequence from both threads at once.
        comp->lock();
        comp->putLongAMarks(iSkater, 3, marksA);
        comp->putLongBMarks(iSkater, 3, marksB);
        const bool bSaved = comp->commitLong(iSkater);
        comp->unlock();
        EXPECT_TRUE(bSaved);
        comp->logLong(iSkater);
    }

    HookRecorder hooks;
    TempDir dir;
    std::string path;
    std::unique_ptr<_Competition> comp;
    KDA *kda = nullptr;
    Teilnehmer *tene = nullptr;
};

} // namespace

TEST_F(MarkEntryTest, EntryStoresTotalsAndRecalculationPlaces)
{
    open(CK_Single, {PART_SHORT, PART_LONG}, 3);
    // Competitor 2 has the highest marks (50/52) and competitor 3 the lowest (30/31).
    const int marks[][2] = {{40, 42}, {50, 52}, {30, 31}};
    for (int n = 1; n <= 3; ++n) {
        const int32_t a[] = {marks[n - 1][0], marks[n - 1][0], marks[n - 1][0] + 0x100}; // high bytes are dropped
        const int32_t b[] = {marks[n - 1][1], marks[n - 1][1], marks[n - 1][1]};
        comp->lock();
        comp->putShortAMarks(n, 3, a);
        comp->putShortBMarks(n, 3, b);
        ASSERT_TRUE(comp->commitShort(n));
        comp->unlock();
    }
    int place = -1;
    // Competitor 2 with 50/52 ranks first and competitor 3 with 30/31 ranks last, so the places
    // are 1 and 3.
    comp->recalcShort(2, &place);
    EXPECT_EQ(place, 1);
    comp->recalcShort(3, &place);
    EXPECT_EQ(place, 3);

    // A second object reads the file from disk, so these checks see what the commits wrote and not
    // the in-memory copy.
    _Competition again;
    again.setCompFileName(path.c_str());
    ASSERT_EQ(again.load(), RFC_OK);
    Teilnehmer *back = again.competitors();
    // Judge 3's A mark went in as 40 + 0x100 and reads back as 40. The A line sum is 3 × 40 = 120.
    EXPECT_EQ(back[0].Line[LINE_SHORT_A].Mark[2], 40);
    EXPECT_EQ(back[0].Line[LINE_SHORT_A].Sum, 120);
    EXPECT_EQ(back[0].ResultBlock[1].bComplete, 1);
    // Grand total for competitor 1: each of the three judges gives 40 and 42, each scaled by 100,
    // so 3 × (4000 + 4200) = 24600.
    EXPECT_EQ(back[0].GrandTotal[1], 3 * (4000 + 4200));
    EXPECT_EQ(back[1].ResultBlock[4].JudgeTotal[0], 5000 + 5200) << "combined totals follow the entry";
    auto erg = std::make_unique<Erg>();
    // The short result lists competitors best first: Line[0] is competitor 2 and Line[2] is
    // competitor 3.
    ASSERT_EQ(again.loadResult(RES_SHORT, erg.get(), nullptr), RFC_OK);
    EXPECT_EQ(erg->AnzGewLf, 3);
    EXPECT_EQ(erg->Line[0].Skater, 2);
    EXPECT_EQ(erg->Line[2].Skater, 3);
    ASSERT_EQ(again.loadResult(RES_SHORT_LONG, erg.get(), nullptr), RFC_OK);
    EXPECT_EQ(erg->index, RES_SHORT_LONG) << "the short recalculation also stores result 5";
}

TEST_F(MarkEntryTest, RecalculationAnswersThePlacesOfTheResultsThePartFeeds)
{
    // Every judge gives the same marks, so each combined total ranks alike
    // for all three judges and the places follow from the sums alone.
    auto enter = [this](int iPart, int iSkater, int a, int b) {
        const int32_t marksA[] = {a, a, a};
        const int32_t marksB[] = {b, b, b};
        comp->lock();
        // Compulsory marks go in as figure 1 with the A values only. b is unused for this part.
        if (iPart == PART_COMP) {
            comp->putFigureMarks(iSkater, 1, 3, marksA);
            ASSERT_TRUE(comp->commitComp(iSkater));
        } else if (iPart == PART_SHORT) {
            comp->putShortAMarks(iSkater, 3, marksA);
            comp->putShortBMarks(iSkater, 3, marksB);
            ASSERT_TRUE(comp->commitShort(iSkater));
        } else {
            comp->putLongAMarks(iSkater, 3, marksA);
            comp->putLongBMarks(iSkater, 3, marksB);
            ASSERT_TRUE(comp->commitLong(iSkater));
        }
        comp->unlock();
    };

    // Short and long: competitor 1 loses the long programme (80 to 90) but
    // wins short and long together (100 + 80 to 60 + 90). After a long entry
    // the place answered is the one in result 5.
    open(CK_Single, {PART_SHORT, PART_LONG}, 2);
    enter(PART_SHORT, 1, 50, 50);
    enter(PART_SHORT, 2, 30, 30);
    enter(PART_LONG, 1, 40, 40);
    enter(PART_LONG, 2, 45, 45);
    int placeLong = -1;
    int place6 = -1;
    // Short and long together: 100 + 80 = 180 against 60 + 90 = 150, so competitor 1 is first,
    // although the long programme alone ranks them second.
    comp->recalcLong(1, &placeLong, &place6);
    EXPECT_EQ(placeLong, 1) << "place in short and long, not in the long programme alone";
    EXPECT_EQ(place6, -1) << "no combination without a compulsory part";
    auto erg = std::make_unique<Erg>();
    ASSERT_EQ(comp->loadResult(RES_LONG, erg.get(), nullptr), RFC_OK);
    ASSERT_EQ(erg->AnzGewLf, 2);
    EXPECT_EQ(erg->Line[0].Skater, 2) << "the long programme alone was recalculated and stored as well";

    // All three parts, one figure. Competitor 1: figure 50, short 60, long
    // 120; competitor 2: figure 40, short 100, long 60. Compulsory: 1st;
    // compulsory and short (110 to 140): 2nd; combination (230 to 200): 1st.
    open(CK_Single, {PART_COMP, PART_SHORT, PART_LONG}, 2, 1);
    enter(PART_COMP, 1, 50, 0);
    enter(PART_COMP, 2, 40, 0);
    enter(PART_SHORT, 1, 30, 30);
    enter(PART_SHORT, 2, 50, 50);
    enter(PART_LONG, 1, 60, 60);
    enter(PART_LONG, 2, 30, 30);
    int place1 = -1;
    int place4 = -1;
    place6 = -1;
    // One call answers the places of results 1, 4 and 6 for the same competitor.
    comp->recalcComp(1, &place1, &place4, &place6);
    EXPECT_EQ(place1, 1);
    EXPECT_EQ(place4, 2);
    EXPECT_EQ(place6, 1);
    // Competitor 2 leads compulsory and short together, 140 to 110.
    comp->recalcComp(2, nullptr, &place4, nullptr);
    EXPECT_EQ(place4, 1) << "null out-arguments are skipped";
}

TEST_F(MarkEntryTest, CommitOutsideTheTableChangesNothing)
{
    // Long programme only, with two competitors, so the indices 0, 97 and -1 all lie outside 1..2.
    open(CK_Single, {PART_LONG}, 2);
    // The file bytes are taken before the attempts and compared afterwards, to show that a refused
    // commit writes nothing.
    const auto before = rol::test::readBytes(path);
    for (int bad : {0, 97, -1}) {
        try {
            comp->commitLong(bad);
            ADD_FAILURE() << "no error for competitor " << bad;
        } catch (const rol::ModelError &e) {
            EXPECT_STREQ(e.what(), "TFromMarkInput::saveMarks: Range check error! Teilnehmer index Atn!");
        }
    }
    EXPECT_EQ(rol::test::readBytes(path), before);
    const int32_t tooMany[10] = {};
    // Ten marks for a three-judge competition, and figure 5 in a competition built without
    // figures, both fail an assertion.
    EXPECT_THROW(comp->putLongAMarks(1, 10, tooMany), AssertionFailed);
    EXPECT_THROW(comp->putFigureMarks(1, 5, 3, tooMany), AssertionFailed);
}

TEST_F(MarkEntryTest, LeavingTheMarkInputRecalculatesItsPartOnce)
{
    open(CK_Single, {PART_LONG}, 2);
    hooks.clear();
    comp->clearMII();
    EXPECT_EQ(hooks.debugText(), "_Competition::clearMII: \n") << "nothing to do right after opening";

    enterLong(1, 50, 50);
    enterLong(2, 40, 40);
    // Marks the long part as the one the mark input was on. clearMII then writes a second debug
    // line naming it, recalculates it and resets the part to 0.
    comp->setMarkInputPart(PART_LONG);
    hooks.clear();
    comp->clearMII();
    EXPECT_EQ(hooks.debugText().rfind("_Competition::clearMII: \n_Competition::clearMII: Long/Free Dance\n", 0), 0u);
    EXPECT_EQ(comp->getMarkInputPart(), 0);
    auto erg = std::make_unique<Erg>();
    // The long result now ranks competitor 1 (50) above competitor 2 (40).
    ASSERT_EQ(comp->loadResult(RES_LONG, erg.get(), nullptr), RFC_OK);
    EXPECT_EQ(erg->AnzGewLf, 2);
    EXPECT_EQ(erg->Line[0].Skater, 1);
}

TEST_F(MarkEntryTest, TimeLogNamesThePartAndItem)
{
    // Loads the built-in tables, because the expected log fields include part and figure names.
    LoadBuiltinTables();
    struct Case {
        int iKind;
        int iPart;
        const char *expected; // the fields from part name to item
    };
    const Case cases[] = {
        {CK_Single, PART_SHORT, "\"Short Programme\";\"5\";\"Short\";\"2\";\"3\""},
        {CK_Dance, PART_SHORT, "\"O.S.P./O.D.\";\"5\";\"OSP/OD\";\"2\";\"3\""},
        {CK_Single, PART_LONG, "\"Long Programme\";\"7\";\"Long\";\"2\";\"3\""},
        {CK_SoloDance, PART_LONG, "\"Free Dance\";\"7\";\"Free Dance\";\"2\";\"3\""},
    };
    for (const Case &c : cases) {
        open(c.iKind, {PART_SHORT, PART_LONG}, 2);
        // Entries append to the log, so it is removed first, leaving exactly one line for this
        // case.
        std::remove(dir.file("rurada.tlg").c_str());
        if (c.iPart == PART_SHORT)
            comp->logShort(2);
        else
            comp->logLong(2);
        const auto lines = readLines(dir.file("rurada.tlg"));
        ASSERT_EQ(lines.size(), 1u);
        const std::string &line = lines[0];
        // Only the tail is compared. The fields from part name to item end each line, after a
        // prefix that this test does not fix.
        EXPECT_EQ(line.substr(line.size() - std::string(c.expected).size()), c.expected) << line;
    }

    open(CK_Single, {PART_COMP}, 2, 1);
    // Sets the compulsory part's first figure to number 1, variant 'r', directly. logComp(2, 1)
    // then logs it under that figure's name.
    kda->FigureNo[0] = 1;
    kda->FigureVariant[0] = 'r';
    std::remove(dir.file("rurada.tlg").c_str());
    comp->logComp(2, 1);
    const std::string figure = _Competition::figureName(1, 'r');
    ASSERT_FALSE(figure.empty());
    EXPECT_EQ(figure.find('#'), std::string::npos);
    const auto lines = readLines(dir.file("rurada.tlg"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Compulsory Figures\";\"1\";\"" + figure + "\";\"2\";\"3\""), std::string::npos)
        << lines[0];
    EXPECT_GT(_Competition::figureNameCount(), 0);
    // Figure number 0 has no name.
    EXPECT_EQ(_Competition::figureName(0, 'r'), "");
}

TEST_F(MarkEntryTest, TwoThreadsEnteringMarksLoseNothing)
{
    // The 40 competitors are split 1..20 and 21..40 between two threads, each entering A = n and B
    // = 100 - n.
    const int cnt = 40;
    open(CK_Single, {PART_LONG}, cnt);
    auto worker = [this](int first, int last) {
        for (int n = first; n <= last; ++n)
            enterLong(n, n, 100 - n);
    };
    std::thread a(worker, 1, cnt / 2);
    std::thread b(worker, cnt / 2 + 1, cnt);
    a.join();
    b.join();

    // Every commit must appear in the reloaded file, and the log must hold one line per entry, 40
    // in all.
    _Competition again;
    again.setCompFileName(path.c_str());
    ASSERT_EQ(again.load(), RFC_OK);
    Teilnehmer *back = again.competitors();
    for (int n = 1; n <= cnt; ++n) {
        EXPECT_EQ(back[n - 1].Line[LINE_LONG_A].Mark[1], n) << "competitor " << n;
        EXPECT_EQ(back[n - 1].Line[LINE_LONG_B].Mark[2], 100 - n) << "competitor " << n;
        EXPECT_EQ(back[n - 1].ResultBlock[2].bComplete, 1) << "competitor " << n;
    }
    EXPECT_EQ(readLines(dir.file("rurada.tlg")).size(), static_cast<std::size_t>(cnt));
}
