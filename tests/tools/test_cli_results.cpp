/*
 * Builds a small singles competition through the model, without the CLI, and then runs the calc
 * and show commands of rinkscore-cli on it. The builder saves the header and the competitors first
 * and only then enters and commits the marks of each skater, so the file holds judged results that
 * calc can rank. One test checks the ranking table that show prints after calc; the other passes a
 * missing file, a damaged copy and the good file in one run, and checks that each error names its
 * file while the good file is still calculated, along with the usage and help texts.
 */
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "support/clirun.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"
#include "tools/cli.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using rol::test::cli;
using rol::test::CliRun;
using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;

namespace {

// A singles competition with a long programme, three judges and three
// competitors whose marks leave no doubt: 2 before 1 before 3. Competitor 4
// has withdrawn.
std::string makeCompetition(const TempDir &dir)
{
    // The file is named as the first competition number, so the path has the same form that create
    // gives.
    const std::string path = dir.file("DATA001B.ROL");
    EXPECT_TRUE(
        _Competition::createFile(path.c_str(), "Stadtmeisterschaft", "Ort", "Datum", "Damen", CK_Single, CM_WOK99));
    _Competition comp;
    comp.setCompFileName(path.c_str());
    EXPECT_EQ(comp.load(), RFC_OK);
    KDA *kda = &comp.data();
    Teilnehmer *tene = comp.competitors();
    kda->bPartActive[PART_LONG] = 1;
    // Weight 1/1 for the long programme, so its points are not scaled.
    kda->MultLong = kda->DivLong = 1;
    kda->cntJudges = 3;
    kda->cntSkater = 4;
    const char *names[] = {"Anna M\xFCller", "Berta Schulz", "Clara Weber", "Dora Fuchs"};
    for (int n = 0; n < 4; ++n) {
        rol::setField(tene[n].szName[0], names[n]);
        rol::setField(tene[n].szNation[0], "GER");
        kda->SkatingOrder[2][n] = static_cast<int16_t>(n + 1);
    }
    // Competitor 4 is marked withdrawn from the long programme and gets no marks; show lists her
    // with "*" in place of a place.
    tene[3].bCalledBack = 1;
    tene[3].RemovedCode[RES_LONG - 1] = RC_WITHDRAWN;
    EXPECT_EQ(comp.save(), RFC_OK);
    // Every judge gives each skater the same mark in both the A and the B marks, so competitor 2
    // (55) is placed before 1 (50) and 3 (40) by every judge; 55 shows as 5.5, which gives 3 ×
    // (5.5 + 5.5) = 33.000.
    const int marks[] = {50, 55, 40};
    for (int n = 1; n <= 3; ++n) {
        const int32_t m[] = {marks[n - 1], marks[n - 1], marks[n - 1]};
        // Marks are put for three judges and then committed one skater at a time; the commit must
        // succeed for each.
        comp.putLongAMarks(n, 3, m);
        comp.putLongBMarks(n, 3, m);
        EXPECT_TRUE(comp.commitLong(n));
    }
    return path;
}

} // namespace

TEST(CliResults, CalcThenShowPrintsTheRanking)
{
    HookRecorder hooks(false);
    TempDir dir;
    const std::string path = makeCompetition(dir);

    // The long programme is result 3, as the heading checked below shows.
    const CliRun calc = cli({"calc", path});
    EXPECT_EQ(calc.rc, 0) << calc.err;
    EXPECT_EQ(calc.out, path + ": Damen: results 3 calculated\n");

    const CliRun show = cli({"show", path});
    ASSERT_EQ(show.rc, 0) << show.err;
    std::istringstream lines(show.out);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        rows.push_back(line);
    ASSERT_GE(rows.size(), 9u) << show.out;
    EXPECT_EQ(rows[0], "Stadtmeisterschaft");
    EXPECT_EQ(rows[1], "Damen (Singles)");
    EXPECT_EQ(rows[3], "Result 3: Long Programme");
    EXPECT_EQ(rows[4].substr(0, 12), "Pl.  No.  Na");
    EXPECT_NE(rows[5].find("  1    2  Berta Schulz"), std::string::npos) << rows[5];
    EXPECT_NE(rows[5].find("33.000"), std::string::npos) << "3 judges x (5.5 + 5.5)";
    EXPECT_NE(rows[5].find("   1   1   1"), std::string::npos) << "every judge placed her first";
    EXPECT_NE(rows[6].find("  2    1  Anna Müller"), std::string::npos) << rows[6];
    EXPECT_NE(rows[7].find("  3    3  Clara Weber"), std::string::npos) << rows[7];
    EXPECT_NE(rows[8].find("  *    4  Dora Fuchs"), std::string::npos) << rows[8];
    EXPECT_NE(rows[8].find("200  zurückgenommen"), std::string::npos) << rows[8];

    // Asking for result 3 by number gives the same output as show with no number.
    const CliRun one = cli({"show", path, "3"});
    EXPECT_EQ(one.out, show.out);
}

TEST(CliResults, ErrorsNameTheFileAndTheOthersAreStillDone)
{
    HookRecorder hooks(false);
    TempDir dir;
    const std::string good = makeCompetition(dir);
    const std::string damaged = dir.file("DATA002B.ROL");
    auto bytes = readBytes(good);
    bytes[1024 + 5] ^= 0xFF; // extended header
    rol::test::writeBytes(damaged, bytes);
    const std::string missing = dir.file("DATA003B.ROL");

    // The files are handled in the order given: the two bad ones each report an error, the good
    // one is still calculated, and the run exits with 1.
    const CliRun calc = cli({"calc", missing, damaged, good});
    EXPECT_EQ(calc.rc, 1);
    EXPECT_NE(calc.err.find(missing + ": no such competition data file"), std::string::npos) << calc.err;
    EXPECT_NE(calc.err.find(damaged + ": cannot load: a block's CRC does not match"), std::string::npos) << calc.err;
    EXPECT_EQ(calc.out, good + ": Damen: results 3 calculated\n");
    EXPECT_EQ(readBytes(damaged), bytes) << "a file that did not load is not written";

    const CliRun wrong = cli({"show", good, "2"});
    EXPECT_EQ(wrong.rc, 1);
    // Result 2 is refused because the competition has only a long programme.
    EXPECT_EQ(wrong.err, "rinkscore-cli: " + good + ": result 2 does not exist for the parts of this competition\n");
    EXPECT_EQ(cli({"show", good, "x"}).rc, 2);
    EXPECT_EQ(cli({"nonsense"}).rc, 2);
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.rc, 0);
    for (const rol::cli::Command &command : rol::cli::commands()) {
        std::string name = command.name;
        // Command names are padded with blanks to 12 characters, so "calc" is followed by eight
        // spaces before its summary.
        name.resize(12, ' ');
        EXPECT_NE(help.out.find("\n  " + name + command.summary + "\n"), std::string::npos) << help.out;
    }
    const CliRun bare = cli({});
    EXPECT_EQ(bare.rc, 2);
    // With no command at all, the same text as --help is printed on the error stream and the exit
    // code is 2.
    EXPECT_EQ(bare.err, help.out) << "without a command, the help goes to the error stream";
    const CliRun unknown = cli({"nonsense"});
    EXPECT_EQ(unknown.err, "rinkscore-cli: unknown command 'nonsense' (see rinkscore-cli --help)\n");
    EXPECT_EQ(cli({"show", "--help"}).out.rfind("usage: rinkscore-cli show FILE [RESULT]\n", 0), 0u);
}
