/*
 * Tests how RolInputUtil suggests the next competitor to enter, and how it writes the time log,
 * against a _Competition. SetUp keeps pointers to the competition's KDA data and competitor array,
 * and setOrder fills one skating order before a test calls NeLfVor or NeuerLaeuferVorschlag and
 * checks the suggestion and the traced debug text. The time-log tests freeze the clock with
 * FixedClock and compare the quoted, semicolon-separated lines in rurada.tlg, which lies next to
 * the data file. A HookRecorder collects debug text and messages in every test.
 */
#include "model/competition/rolcompetition.h"
#include "model/competition/roltimelog.h"
#include "model/entry/rolinpututil.h"
#include "platform/fixedstr.h"
#include "support/fixedclock.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

using rol::test::HookRecorder;

namespace {

class NextSkaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both pointers point into the member comp, so they stay valid for the whole test.
        kda = &comp.data();
        tene = comp.competitors();
    }

    // n competitors; order k (1..3) lists them as given.
    void setOrder(int k, std::initializer_list<int> order)
    {
        // Order k is stored at index k - 1, and p counts the filled positions.
        int p = 0;
        for (int c : order)
            kda->SkatingOrder[k - 1][p++] = static_cast<int16_t>(c);
        // The count only grows, so a shorter order never lowers a count that a longer one set.
        if (kda->cntSkater < p)
            kda->cntSkater = static_cast<int16_t>(p);
    }

    HookRecorder hooks;
    _Competition comp;
    KDA *kda = nullptr;
    Teilnehmer *tene = nullptr;
};

} // namespace

TEST_F(NextSkaterTest, CompulsoryFollowsTheRotationPerFigure)
{
    kda->CalcMethod = CM_WOK99; // remainder first
    kda->cntFigures = 2;
    setOrder(1, {7, 6, 5, 4, 3, 2, 1});
    int skater = 0, figure = 0;
    // Figure 1 starts at base position 1 of the order, which is competitor 7.
    RolInputUtil::NeLfVor(&comp, &skater, &figure);
    EXPECT_EQ(skater, 7);
    EXPECT_EQ(figure, 1);

    // Figure 1 done for everybody: figure 2 starts at base position 5.
    for (int c = 1; c <= 7; ++c)
        tene[c - 1].Line[0].bEntered = 1;
    RolInputUtil::NeLfVor(&comp, &skater, &figure);
    // Position 5 of {7, 6, 5, 4, 3, 2, 1} is competitor 3.
    EXPECT_EQ(skater, 3);
    EXPECT_EQ(figure, 2);

    // A called-back competitor is skipped while others are due.
    tene[3 - 1].bCalledBack = 1;
    RolInputUtil::NeLfVor(&comp, &skater, &figure);
    // Competitor 3 is passed over, so position 6 (competitor 2) follows.
    EXPECT_EQ(skater, 2);
    EXPECT_EQ(figure, 2);

    // Everybody done: the last one examined with the last figure (base
    // position 4 closes figure 2's rotation).
    for (int c = 1; c <= 7; ++c)
        tene[c - 1].Line[1].bEntered = 1;
    RolInputUtil::NeLfVor(&comp, &skater, &figure);
    // Position 4 of the order is competitor 4, the last one the rotation examines.
    EXPECT_EQ(skater, 4);
    EXPECT_EQ(figure, 2);
}

TEST_F(NextSkaterTest, EmptyOrderFallsBackToCompetitorOne)
{
    kda->cntFigures = 1;
    kda->cntSkater = 3;
    int skater = 0, figure = 0;
    // Nothing was set in the skating order, so both errors are traced and competitor 1 is
    // suggested anyway.
    RolInputUtil::NeLfVor(&comp, &skater, &figure);
    EXPECT_EQ(skater, 1);
    EXPECT_EQ(figure, 1);
    EXPECT_NE(hooks.debugText().find("RolInputUtil::NeLfVor: ERR: Sf Func Err: Param. Null\n"), std::string::npos);
    EXPECT_NE(hooks.debugText().find("RolInputUtil::NeLfVor: ERR: Sf ARRAY Err: Wrong Value\n"), std::string::npos);

    RolInputUtil::NeuerLaeuferVorschlag(&comp, &skater, PART_LONG);
    // For the long part the same empty order gives 0 instead of a competitor.
    EXPECT_EQ(skater, 0);
    EXPECT_NE(hooks.debugText().find("RolInputUtil::NeuerLaeuferVorschlag: Internal Error 22\n"), std::string::npos);
}

TEST_F(NextSkaterTest, ShortAndLongFollowTheirOrder)
{
    setOrder(2, {3, 1, 2});
    setOrder(3, {2, 3, 1});
    int skater = 0;
    RolInputUtil::NeuerLaeuferVorschlag(&comp, &skater, PART_SHORT);
    EXPECT_EQ(skater, 3);
    // ResultBlock[1] tracks the short programme and ResultBlock[2] the long programme, as the
    // later checks here show.
    tene[3 - 1].ResultBlock[1].bComplete = 1;
    tene[1 - 1].bCalledBack = 1;
    RolInputUtil::NeuerLaeuferVorschlag(&comp, &skater, PART_SHORT);
    EXPECT_EQ(skater, 2);
    tene[2 - 1].ResultBlock[1].bComplete = 1;
    RolInputUtil::NeuerLaeuferVorschlag(&comp, &skater, PART_SHORT);
    EXPECT_EQ(skater, 2) << "all done: the last position of the order";
    RolInputUtil::NeuerLaeuferVorschlag(&comp, &skater, PART_LONG);
    // None of the order {2, 3, 1} has finished the long programme, so its first position,
    // competitor 2, is suggested.
    EXPECT_EQ(skater, 2) << "the long part has its own completeness";
}

TEST_F(NextSkaterTest, DanceWithoutOriginalDanceOrderWalksTheCompulsoryRotation)
{
    kda->Wettbewerb = CK_Dance;
    kda->CalcMethod = CM_CIPA;
    kda->bPartActive[1] = kda->bPartActive[2] = 1;
    kda->cntFigures = 2;
    kda->bCompShortCombined = 1; // the O.D. is item 3 of the rotation
    setOrder(1, {10, 20, 30, 40, 50, 60});
    // Only six of the 60 named competitors are in the order, so the suggestion must come from the
    // rotation and not from the competitor numbers.
    for (int c = 1; c <= 60; ++c)
        rol::setField(tene[c - 1].szName[0], "x");
    kda->cntSkater = 60;
    // n = 6, m = 3: item 3 starts at base position 5.
    int skater = 0;
    RolInputUtil::NeuerLaeuferVorschlag(&comp, &skater, PART_SHORT);
    EXPECT_EQ(skater, 50);
    tene[50 - 1].ResultBlock[1].bComplete = 1;
    RolInputUtil::NeuerLaeuferVorschlag(&comp, &skater, PART_SHORT);
    // With competitor 50 complete, the rotation moves on to base position 6, which is competitor
    // 60.
    EXPECT_EQ(skater, 60);
}

TEST_F(NextSkaterTest, TimeLogLines)
{
    rol::test::TempDir dir;
    const std::string dataFile = dir.file("DATA001B.ROL");
    comp.setCompFileName(dataFile.c_str());
    rol::setField(kda->szChampionship, "Landesmeisterschaft");
    rol::setField(kda->szCompetition, "Damen \"A\"");
    {
        // 2026-01-01 03:04:05 UTC
        const rol::test::FixedClock clock(std::chrono::system_clock::from_time_t(1767225600 + 3 * 3600 + 4 * 60 + 5));
        RolInputUtil::WriteTimeLog(&comp, "Short Programme", "5", "Short", "12", 5);
        RolInputUtil::WriteTimeLog(&comp, "Short Programme", "5", "Short", "13", 5);
    }

    const std::string log = dir.file("rurada.tlg");
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // Each field is quoted as given, so the quotes in the competition name appear unchanged, and
    // the log's own path is the third field.
    const std::string line = "\"2026/01/01\";\"03:04:05\";\"" + log +
                             "\";\"Landesmeisterschaft\";\"Damen \"A\"\";\"Short Programme\";\"5\";\"Short\";";
    EXPECT_EQ(text.str(), line + "\"12\";\"5\"\n" + line + "\"13\";\"5\"\n");
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(NextSkaterTest, TimeLogFailures)
{
    // No time log: nothing happens.
    RolInputUtil::WriteTimeLog(&comp, "Long Programme", "7", "Long", "1", 3);
    // No time-log file name has been set here, so the call writes nothing and shows no message.
    EXPECT_TRUE(hooks.messages().empty());

    comp.setTimeLogFilename("/nonexistent-folder/rurada.tlg");
    RolInputUtil::WriteTimeLog(&comp, "Long Programme", "7", "Long", "1", 3);
    // The folder does not exist, so the file cannot be opened and one message with the caption
    // "Fehler" is raised.
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].text, "Can't write to rurada.tlg!");
    EXPECT_EQ(hooks.messages()[0].caption, "Fehler");
}
