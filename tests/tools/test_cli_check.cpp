// verify and explain on a dance competition worked out by hand: the O.D. of
// Anna, Berta, Clara and Dora, three judges. Anna, Berta and Clara beat each
// other in a cycle (2:1 each way round) and all beat Dora, so they tie on two
// majority victories and 30 separate victories, and their B totals are 15.3
// each; total victories decide: Anna 60, Clara 55, Berta 50.
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "support/clirun.h"
#include "support/competitionbuilder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using rol::test::cli;
using rol::test::CliRun;
using rol::test::TempDir;

namespace {

// Marks both short-programme lines as entered and copies each list into Mark, judge by judge from
// index 0. Marks past the end of a list are left as they were.
void shortMarks(Teilnehmer &t, std::initializer_list<int> a, std::initializer_list<int> b)
{
    t.Line[LINE_SHORT_A].bEntered = 1;
    t.Line[LINE_SHORT_B].bEntered = 1;
    int j = 0;
    for (int m : a)
        t.Line[LINE_SHORT_A].Mark[j++] = static_cast<int8_t>(m);
    j = 0;
    for (int m : b)
        t.Line[LINE_SHORT_B].Mark[j++] = static_cast<int8_t>(m);
}

// Judge totals (A + B): Anna 102 100 101, Berta 101 102 100, Clara 100 101
// 102, Dora 100 99 101. Judge 1 cannot separate Clara and Dora (100 and B
// 5.0 both); judge 3 gives Anna's 101 the edge over Dora's 101 by the B mark.
std::string makeDance(const TempDir &dir, int iMethod)
{
    // Every call writes the same file name, so inside a loop each method's competition replaces
    // the one written before it.
    const std::string path = dir.file("DATA001B.ROL");
    // Of the three part flags only the second is set; the tests accordingly look for result 2 and
    // pass 2 as the part to explain.
    rol::test::CompetitionBuilder(CK_SoloDance, iMethod)
        .parts(false, true, false)
        .judges(3)
        .competitors(4)
        .fill([](KDA &, Teilnehmer *tene) {
            const char *names[] = {"Anna", "Berta", "Clara", "Dora"};
            for (int n = 0; n < 4; ++n)
                rol::setField(tene[n].szName[0], names[n]);
            shortMarks(tene[0], {50, 50, 50}, {52, 50, 51});
            shortMarks(tene[1], {50, 50, 50}, {51, 52, 50});
            shortMarks(tene[2], {50, 50, 50}, {50, 51, 52});
            // Dora's A marks vary by judge while her B marks stay at 50, so her B total is 15.0
            // against 15.3 for each of the other three.
            shortMarks(tene[3], {50, 49, 51}, {50, 50, 50});
        })
        .calculated()
        .write(path);
    return path;
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST(CliVerify, AStoredResultThatWasAlteredIsNamed)
{
    TempDir dir;
    const std::string path = makeDance(dir, CM_CIPA);
    // An empty string stands for no extra argument: *second is then the terminating null, so
    // nothing is pushed.
    for (const char *second : {"", "--second"}) {
        rol::cli::Args args{"verify", path};
        if (*second)
            args.push_back(second);
        const CliRun clean = cli(args);
        EXPECT_EQ(clean.rc, 0) << clean.out << clean.err;
        EXPECT_TRUE(contains(clean.out, "result 2 O.D./O.S.P.: OK")) << clean.out;
    }

    // Clara and Berta change places in the stored result, as an edit
    // elsewhere could leave it.
    {
        // Loads the stored result, swaps two places and one table entry, and saves it without
        // recalculating, so the stored result no longer matches the marks.
        _Competition comp;
        comp.setCompFileName(path.c_str());
        ASSERT_EQ(comp.load(), RFC_OK);
        Erg erg{};
        // The () value-initialises the rows, so the table starts at zero before loadResult fills
        // it; TMaxTene rows are allocated whatever the number of competitors.
        std::unique_ptr<TovRow[]> tov(new TovRow[TMaxTene]());
        ASSERT_EQ(comp.loadResult(RES_SHORT, &erg, tov.get()), RFC_OK);
        ASSERT_EQ(erg.Line[1].Skater, 3);
        erg.Line[1].Place = 3;
        erg.Line[2].Place = 2;
        // Indices are 0-based, so this is the entry reported as competitor 3 against 4. The
        // calculation gives 25: ten for each of the two judges who place Clara ahead, and five for
        // the judge who cannot separate them.
        tov[2][3] = 30; // and Clara's duel with Dora
        ASSERT_EQ(comp.saveResult(RES_SHORT, &erg, tov.get()), RFC_OK);
    }
    const CliRun altered = cli({"verify", path, "--second"});
    EXPECT_EQ(altered.rc, 1);
    EXPECT_TRUE(contains(altered.out, "line 2 (competitor 3) place: stored 3, calculated 2")) << altered.out;
    EXPECT_TRUE(contains(altered.out, "second calculation: line 3 (competitor 2) place: stored 2, calculated 3"))
        << altered.out;
    EXPECT_TRUE(contains(altered.out, "table of victories, competitor 3 against 4: stored 30, calculated 25"))
        << altered.out;
    EXPECT_TRUE(contains(altered.out, "1 of 1 competition(s) do not agree")) << altered.out;

    // The folder is checked competition by competition.
    const CliRun folder = cli({"verify", dir.path().string()});
    // A folder argument checks every competition file in it; a single disagreeing file is enough
    // for exit code 1, and the report names that file.
    EXPECT_EQ(folder.rc, 1);
    EXPECT_TRUE(contains(folder.out, "DATA001B.ROL")) << folder.out;
}

TEST(CliVerify, AChangedMarkMakesTheTotalsDisagree)
{
    TempDir dir;
    const std::string path = makeDance(dir, CM_WOK);
    {
        _Competition comp;
        comp.setCompFileName(path.c_str());
        ASSERT_EQ(comp.load(), RFC_OK);
        comp.competitors()[0].Line[LINE_SHORT_B].Mark[0] = 60; // the totals were not recomputed
        ASSERT_EQ(comp.save(), RFC_OK);
    }
    const CliRun r = cli({"verify", path});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(contains(r.out, "competitor 1 result 2 total of judge 1: stored 10.200, calculated 11.000")) << r.out;
    EXPECT_TRUE(contains(r.out, "competitor 1 sum of mark line 6: stored 153, calculated 161")) << r.out;
}

TEST(CliVerify, WrongArgumentsAreRefused)
{
    // Without a file the command exits with the usage code 2; with a file that does not exist it
    // exits with 1.
    EXPECT_EQ(cli({"verify"}).rc, 2);
    EXPECT_EQ(cli({"verify", "/no/such/file"}).rc, 1);
}

TEST(CliExplain, WhyThisPlaceInWordsAndNumbers)
{
    TempDir dir;
    // All three calculation methods must give the same wording and numbers for this dance.
    for (int iMethod : {CM_CIPA, CM_WOK, CM_WOK99}) {
        const std::string path = makeDance(dir, iMethod);
        // The arguments are FILE PART COMPETITOR: part 2 and competitor 2, Berta. Her judge totals
        // rank 2nd of 102/101, 1st with 102, and 4th with 100 behind 102, 101 and 101.
        const CliRun berta = cli({"explain", path, "2", "2"});
        ASSERT_EQ(berta.rc, 0) << berta.err;
        const std::string &t = berta.out;
        EXPECT_TRUE(contains(t, "Berta is 3rd in O.D./O.S.P.")) << t;
        EXPECT_TRUE(contains(t, "Judges' placements: J1 2, J2 1, J3 4.")) << t;
        // Berta against Anna: judge 1 has 101 against 102 and judge 3 has 100 against 101, so only
        // judge 2 puts Berta ahead. One judge gives 10 points, so Anna has the majority.
        EXPECT_TRUE(contains(t, "1 of 3 judges placed Berta ahead of Anna (2 the other way): 10 of 30 points, "
                                "a majority victory for Anna."))
            << t;
        EXPECT_TRUE(contains(t, "2 of 3 judges placed Berta ahead of Dora (1 the other way): 20 of 30 points, "
                                "a majority victory for Berta."))
            << t;
        EXPECT_TRUE(contains(t, "Majority victories: 2.0.")) << t;
        EXPECT_TRUE(contains(t, "Anna and Clara have as many majority victories")) << t;
        EXPECT_TRUE(contains(t, "Among Anna, Berta and Clara, separate majority victories: Anna 30, Berta 30, "
                                "Clara 30."))
            << t;
        EXPECT_TRUE(contains(t, "B total of the short programme: Anna 15.3, Berta 15.3, Clara 15.3.")) << t;
        // Total victories add the points from all three duels. Anna: 20 against Berta, 10 against
        // Clara and 30 against Dora, 60 in all. Clara: 20, 10 and 25, 55 in all. Berta: 10, 20 and
        // 20, 50 in all.
        EXPECT_TRUE(contains(t, "total victories: Anna 60, Clara 55, Berta 50. That gives Berta the 3rd place.")) << t;

        // A third number names a second competitor, and the explanation then compares the two
        // directly, step by step, until one step decides.
        const CliRun pair = cli({"explain", path, "2", "3", "2"});
        ASSERT_EQ(pair.rc, 0) << pair.err;
        const std::string &p = pair.out;
        EXPECT_TRUE(contains(p, "Clara is 2nd and Berta is 3rd in O.D./O.S.P.")) << p;
        EXPECT_TRUE(contains(p, "1 of 3 judges placed Clara ahead of Berta (2 the other way): 10 of 30 points, "
                                "a majority victory for Berta."))
            << p;
        EXPECT_TRUE(contains(p, "Clara and Berta both have 2.0 majority victories.")) << p;
        EXPECT_TRUE(contains(p, "both have 30 separate majority victories (counted among the tied only).")) << p;
        EXPECT_TRUE(contains(p, "Clara's total victories are more, 55 against 50: this decides.")) << p;

        const CliRun dora = cli({"explain", path, "2", "3", "4"});
        EXPECT_TRUE(contains(dora.out, "2 of 3 judges placed Clara ahead of Dora (0 the other way, 1 could not "
                                       "separate them): 25 of 30 points, a majority victory for Clara."))
            << dora.out;
        // Dora wins no duel by a majority (0, 10 and 5 points), so the first comparison, majority
        // victories, already decides.
        EXPECT_TRUE(contains(dora.out, "Clara's majority victories are more, 2.0 against 0.0: this decides."))
            << dora.out;
    }
}

TEST(CliExplain, SharedPlacesAndWrongArguments)
{
    TempDir dir;
    const std::string path = makeDance(dir, CM_CIPA);
    // Part 7 is refused as an argument error (2). Part 3 is in range but the dance has no long
    // programme (1). Competitor 9 does not exist (1). Naming the same competitor twice is an
    // argument error (2).
    EXPECT_EQ(cli({"explain", path, "7"}).rc, 2);
    EXPECT_EQ(cli({"explain", path, "3"}).rc, 1); // no long programme
    EXPECT_EQ(cli({"explain", path, "2", "9"}).rc, 1);
    EXPECT_EQ(cli({"explain", path, "2", "1", "1"}).rc, 2);
    // With only a part given, every competitor is explained in place order, from 1st to 4th.
    const CliRun all = cli({"explain", path, "2"});
    EXPECT_EQ(all.rc, 0);
    EXPECT_TRUE(contains(all.out, "Anna is 1st")) << all.out;
    EXPECT_TRUE(contains(all.out, "Dora is 4th")) << all.out;
}

} // namespace
