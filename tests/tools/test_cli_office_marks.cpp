// marks of rinkscore-cli, and a whole competition run through the commands.
#include "test_cli_office.h"

#include "platform/clock.h"
#include "platform/fixedstr.h"
#include "support/fixedclock.h"

#include <filesystem>
#include <fstream>
#include <map>

using rol::test::cli;
using rol::test::CliOfficeTest;
using rol::test::CliRun;
using rol::test::contains;
using rol::test::readBytes;
using rol::test::readText;
using rol::test::Stored;
using rol::test::writeText;

namespace {

// 3 May 2024, 10:11:12 UTC: the time the time-log lines are written at.
const std::chrono::system_clock::time_point kLogTime{std::chrono::seconds(1714731072)};

} // namespace

// FixedClock pins the time that is written, so the time-log line can be compared in full.
TEST_F(CliOfficeTest, MarksArePutCommittedLoggedAndRecalculated)
{
    const rol::test::FixedClock clock(kLogTime);
    const std::string path = singles(3);
    const std::string tlg = (std::filesystem::path(folder) / "rurada.tlg").string();

    // A comma is accepted as the decimal point, and a leading zero is accepted too. The reply
    // shows the marks normalised, then the places and the next proposal.
    EXPECT_EQ(ok({"marks", path, "short", "2", "5.0", "5.1", "5.2", "5,5", "05.6", "10.0"}),
              path + ": competitor 2 (Skater 2): short programme: A 5.0 5.1 5.2, B 5.5 5.6 10.0\n"
                     "places: Short Programme 1, Compulsory Figures and Short Programme 1, Short and Long Programme 1, "
                     "Combination 1\n"
                     "next: competitor 1 (Skater 1)\n");
    {
        Stored s(path);
        const Teilnehmer &t = s.tene[1];
        EXPECT_EQ(t.Line[LINE_SHORT_A].bEntered, 1);
        // Marks are stored in tenths: 5.2 becomes 52 and 10.0 becomes 100.
        EXPECT_EQ(t.Line[LINE_SHORT_A].Mark[2], 52);
        EXPECT_EQ(t.Line[LINE_SHORT_B].Mark[2], 100);
        EXPECT_EQ(t.Line[LINE_SHORT_B].Sum, 55 + 56 + 100) << "the commit computed the totals";
        EXPECT_EQ(t.ResultBlock[RES_SHORT - 1].bComplete, 1);
        // The grand total is the sum of all six marks in tenths times 100: 50+51+52+55+56+100 =
        // 364, so 36400.
        EXPECT_EQ(t.GrandTotal[RES_SHORT - 1], (50 + 51 + 52 + 55 + 56 + 100) * 100);
    }
    // One line per entry, with quoted fields separated by semicolons: date, time, file path,
    // championship, competition name and part, then further fields.
    EXPECT_EQ(readText(tlg), "\"2024/05/03\";\"10:11:12\";\"" + tlg +
                                 "\";\"Stadtpokal\";\"Damen\";\"Short Programme\";\"5\";\"Short\";\"2\";\"3\"\n");

    // A better short programme of competitor 1 moves competitor 2 down.
    EXPECT_TRUE(contains(ok({"marks", path, "short", "1", "6.0", "6.0", "6.0", "6.0", "6.0", "6.0"}),
                         "places: Short Programme 1,"));
    {
        Stored s(path);
        auto erg = std::make_unique<Erg>();
        // loadResult reads the stored ranking. AnzGewLf is the number of ranked competitors, and
        // Line holds the rows in place order.
        ASSERT_EQ(s.comp->loadResult(RES_SHORT, erg.get(), nullptr), RFC_OK);
        ASSERT_EQ(erg->AnzGewLf, 2);
        EXPECT_EQ(erg->Line[0].Skater, 1);
        EXPECT_EQ(erg->Line[1].Skater, 2);
        EXPECT_EQ(erg->Line[1].Place, 2);
    }

    // A figure: one line of marks, the figure's name in the log.
    EXPECT_EQ(ok({"marks", path, "compulsory", "3", "1", "4.0", "4.1", "4.2"}),
              path + ": competitor 3 (Skater 3): figure 1 (Schlangenbogen Lva): 4.0 4.1 4.2\n"
                     "places: Compulsory Figures 1, Compulsory Figures and Short Programme -, Combination -\n"
                     "next: competitor 1 (Skater 1), figure 1 (Schlangenbogen Lva)\n");
    // 40+41+42 tenths gives a sum of 123 for the figure line.
    EXPECT_EQ(Stored(path).tene[2].Line[0].Sum, 123);
    EXPECT_TRUE(contains(readText(tlg), "\"Compulsory Figures\";\"1\";\"Schlangenbogen Lva\";\"3\";\"3\"\n"));
    // The recorder holds no messages, so none of these commands raised one.
    EXPECT_TRUE(hooks.messages().empty());
}

// Every refused marks command must exit non-zero with empty stdout and leave the file unchanged.
// Since nothing is accepted, the time log must not exist at the end.
TEST_F(CliOfficeTest, MarksThatDoNotFitAreRefusedAndNothingIsStoredOrLogged)
{
    const std::string path = singles(3);
    const std::string shortOnly = create("pairs", "Paare");
    ok({"parts", shortOnly, "--short"});
    ok({"add", shortOnly, "Lea", "GER", "Tom", "GER"});
    const std::string tlg = (std::filesystem::path(folder) / "rurada.tlg").string();
    struct Case {
        std::string file;
        std::vector<std::string> args;
        int rc;
        std::string err;
    };
    // A mark must lie from 0.0 to 10.0 in steps of 0.1 and be written with a decimal point;
    // otherwise it is a usage error (2). Wrong mark counts, a missing competitor or figure, a part
    // or jury the competition lacks, and a missing file are exit 1.
    const Case cases[] = {
        {path,
         {"short", "2", "5.0", "5.0", "5.0", "5.0", "5.0"},
         1,
         "3 judges give 3 A marks and 3 B marks, 5 were given"},
        {path, {"compulsory", "1", "1", "5.0", "5.0"}, 1, "3 judges give 3 marks, 2 were given"},
        {path, {"long", "2", "5.0", "5.0", "10.1", "5.0", "5.0", "5.0"}, 2, "'10.1' is not a mark from 0.0 to 10.0"},
        {path, {"long", "2", "5.0", "5.0", "5.45", "5.0", "5.0", "5.0"}, 2, "'5.45' is not a mark"},
        {path, {"long", "2", "5.0", "5.0", "54", "5.0", "5.0", "5.0"}, 2, "'54' is not a mark"},
        {path, {"long", "2", "5.0", "5.0", "-1.0", "5.0", "5.0", "5.0"}, 2, "'-1.0' is not a mark"},
        {path, {"long", "2", "5.0", "5.0", "100.0", "5.0", "5.0", "5.0"}, 2, "'100.0' is not a mark"},
        {path,
         {"long", "4", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"},
         1,
         "competitor 4 does not exist (the competition has 3)"},
        {path, {"long", "0", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"}, 1, "competitor 0 does not exist"},
        {path, {"compulsory", "1", "2", "5.0", "5.0", "5.0"}, 1, "figure 2 does not exist (the competition has 1)"},
        {path, {"free", "1", "5.0", "5.0", "5.0"}, 2, "unknown part 'free'"},
        {shortOnly, {"long", "1", "5.0", "5.0"}, 1, "the competition has no long programme"},
        {shortOnly, {"short", "1", "5.0", "5.0"}, 1, "the competition has no jury"},
        {dir.file("champ/DATA099B.ROL"), {"short", "1", "5.0", "5.0"}, 1, "no such competition data file"},
    };
    for (const Case &c : cases) {
        const auto before = readBytes(c.file);
        std::vector<std::string> args = {"marks", c.file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, c.rc) << c.err << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
        EXPECT_EQ(r.out, "") << c.err;
        EXPECT_EQ(readBytes(c.file), before) << c.err;
    }
    EXPECT_FALSE(std::filesystem::exists(tlg)) << "no time-log line for marks that were refused";
}

namespace {

struct Row {
    int place;
    int number;
    std::string name;
    std::string points;
    std::string judges;
};

// The rows of each result that show prints, by result number.
std::map<int, std::vector<Row>> parseShow(const std::string &text)
{
    std::map<int, std::vector<Row>> results;
    std::istringstream in(text);
    std::string line;
    int current = 0;
    while (std::getline(in, line)) {
        // A line that starts with "Result N" opens result N, and the column-head line after it is
        // skipped.
        if (line.rfind("Result ", 0) == 0) {
            current = std::stoi(line.substr(7));
            std::getline(in, line); // the column heads
            continue;
        }
        // An empty line ends the current result, and lines outside a result are ignored.
        if (current == 0 || line.empty()) {
            current = 0;
            continue;
        }
        Row r;
        // The columns are fixed: place at 0-2, number at 4-7, name at 10-49, points at 58-67 and
        // the judges' places from 81. The name is converted for the terminal and trimmed at the
        // end, and the points are trimmed at the start.
        r.place = std::stoi(line.substr(0, 3));
        r.number = std::stoi(line.substr(4, 4));
        r.name = rol::cli::toTerminal(line.substr(10, 40));
        r.name.erase(r.name.find_last_not_of(' ') + 1);
        r.points = line.substr(58, 10);
        r.points.erase(0, r.points.find_first_not_of(' '));
        r.judges = line.size() > 81 ? line.substr(81) : std::string();
        results[current].push_back(r);
    }
    return results;
}

} // namespace

// Three skaters whose marks leave no doubt, the same from every judge, so
// every place and every total can be worked out by hand; a fourth withdraws.
//
//            figure  short A+B  long A+B (weight 2)
//   Anna      6.0    5.0 5.0    5.0 5.0
//   Berta     3.0    6.0 6.0    6.0 6.0
//   Clara     5.0    4.0 4.0    4.0 4.0
//
// Per judge: figures Anna 6, Clara 5, Berta 3; short and long Berta 12,
// Anna 10, Clara 8; compulsory and short Anna 16, Berta 15, Clara 13; short
// and long (long doubled) Berta 36, Anna 30, Clara 24; combination Berta 39,
// Anna 36, Clara 29. Points are three judges' totals.
TEST_F(CliOfficeTest, AWholeCompetitionRunFromTheCommandLine)
{
    const rol::test::FixedClock clock(kLogTime);
    const std::string path = create("singles", "Damen");
    // The long programme counts twice in the short-and-long and combination results, which gives
    // the doubled figures of the table above.
    ok({"parts", path, "--compulsory", "1", "--short", "--long", "--weight", "long", "2"});
    ok({"figures", path, "5l"});
    ok({"jury", path, "--judges", "3", "--referee", "Rita Sommer", "GER", "--judge", "Ada Lind", "SWE", "--judge",
        "Bea Horn", "GER", "--judge", "Cor Vink", "NED"});
    const std::string csv = dir.file("ladies.csv");
    // The import numbers the four competitors 1 to 4 in file order.
    writeText(csv, "Anna Aalto,FIN\nBerta Brink,NED\nClara Costa,POR\nDora Dahl,NOR\n");
    ok({"import", path, csv});
    ok({"order", path, "compulsory", "1", "2", "3", "4"});
    // The short order skates competitor 4, then 3, 2 and 1. The long order 2 4 1 3 skates 3, then
    // 1, 4 and 2, the same order in which the long marks are entered below.
    ok({"order", path, "short", "4", "3", "2", "1"});
    ok({"order", path, "long", "2", "4", "1", "3"});
    EXPECT_EQ(ok({"withdraw", path, "4"}), path + ": competitor 4 (Dora Dahl) has been called back\n");

    EXPECT_EQ(ok({"next", path, "compulsory"}), "next: competitor 1 (Anna Aalto), figure 1 (Schlangenbogen Lva)\n");
    EXPECT_EQ(ok({"next", path, "short"}), "next: competitor 3 (Clara Costa)\n") << "Dora skates first but withdrew";
    EXPECT_EQ(cli({"next", path, "free"}).rc, 2);

    auto marks = [&](const char *part, std::vector<std::string> args) {
        std::vector<std::string> all = {"marks", path, part};
        all.insert(all.end(), args.begin(), args.end());
        return ok(all);
    };
    // After each entry the reply proposes the next competitor in skating order who lacks marks and
    // is not called back.
    EXPECT_TRUE(contains(marks("compulsory", {"1", "1", "6.0", "6.0", "6.0"}), "next: competitor 2 (Berta Brink)"));
    marks("compulsory", {"2", "1", "3.0", "3.0", "3.0"});
    EXPECT_TRUE(contains(marks("compulsory", {"3", "1", "5.0", "5.0", "5.0"}),
                         "next: none, every competitor has marks for the compulsory figures\n"));
    EXPECT_TRUE(contains(marks("short", {"3", "4.0", "4.0", "4.0", "4.0", "4.0", "4.0"}),
                         "next: competitor 2 (Berta Brink)\n"));
    marks("short", {"2", "6.0", "6.0", "6.0", "6.0", "6.0", "6.0"});
    marks("short", {"1", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"});
    marks("long", {"3", "4.0", "4.0", "4.0", "4.0", "4.0", "4.0"});
    marks("long", {"1", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"});
    EXPECT_EQ(marks("long", {"2", "6.0", "6.0", "6.0", "6.0", "6.0", "6.0"}),
              path + ": competitor 2 (Berta Brink): long programme: A 6.0 6.0 6.0, B 6.0 6.0 6.0\n"
                     "places: Long Programme 1, Short and Long Programme 1, Combination 1\n"
                     "next: none, every competitor has marks for the long programme\n");

    const std::string shown = ok({"show", path});
    const auto results = parseShow(shown);
    struct Expected {
        int result;
        std::vector<std::pair<std::string, std::string>> ranking; // name, points
    };
    // Each total is a per-judge sum times three judges. Short for competitor 2 is 12 × 3 = 36.000;
    // short and long is (12 + 2 × 12) × 3 = 108.000.
    const Expected expected[] = {
        {RES_COMP, {{"Anna Aalto", "18.000"}, {"Clara Costa", "15.000"}, {"Berta Brink", "9.000"}}},
        {RES_SHORT, {{"Berta Brink", "36.000"}, {"Anna Aalto", "30.000"}, {"Clara Costa", "24.000"}}},
        {RES_LONG, {{"Berta Brink", "36.000"}, {"Anna Aalto", "30.000"}, {"Clara Costa", "24.000"}}},
        {RES_COMP_SHORT, {{"Anna Aalto", "48.000"}, {"Berta Brink", "45.000"}, {"Clara Costa", "39.000"}}},
        {RES_SHORT_LONG, {{"Berta Brink", "108.000"}, {"Anna Aalto", "90.000"}, {"Clara Costa", "72.000"}}},
        {RES_COMBINED, {{"Berta Brink", "117.000"}, {"Anna Aalto", "108.000"}, {"Clara Costa", "87.000"}}},
    };
    // Six results: figures, short, long, figures with short, short with long, and the combination.
    ASSERT_EQ(results.size(), 6u) << shown;
    for (const Expected &e : expected) {
        const std::vector<Row> &rows = results.at(e.result);
        ASSERT_EQ(rows.size(), e.ranking.size()) << "result " << e.result << "\n" << shown;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int place = static_cast<int>(i) + 1;
            EXPECT_EQ(rows[i].place, place) << "result " << e.result;
            EXPECT_EQ(rows[i].name, e.ranking[i].first) << "result " << e.result << ", place " << place;
            EXPECT_EQ(rows[i].points, e.ranking[i].second) << "result " << e.result << ", place " << place;
            const std::string p = std::to_string(place);
            // Each of the three judges' columns shows the same place, padded to four characters.
            EXPECT_EQ(rows[i].judges, "   " + p + "   " + p + "   " + p) << "every judge places alike";
        }
    }

    // The rankings kept after each entry are those a full recalculation gives.
    ok({"calc", path});
    // Equal output shows that the rankings kept after each entry match what a full recalculation
    // gives.
    EXPECT_EQ(ok({"show", path}), shown);

    std::ifstream log((std::filesystem::path(folder) / "rurada.tlg").string());
    int cntLines = 0;
    for (std::string line; std::getline(log, line);)
        ++cntLines;
    // Three figure entries, three short and three long give 9 lines.
    EXPECT_EQ(cntLines, 9) << "one time-log line per entry";
    EXPECT_EQ(ok({"next", path, "long"}), "next: none, every competitor has marks for the long programme\n");
}

// Marks that are stored already (by the mark input, another command or the
// remote link) are only replaced on request.
TEST_F(CliOfficeTest, MarksOfAnEnteredPerformanceAreReplacedOnlyWithReplace)
{
    // The fixed clock supplies the entry time that the refusal message quotes.
    const rol::test::FixedClock clock(kLogTime);
    const std::string path = singles(2);
    const std::string tlg = (std::filesystem::path(folder) / "rurada.tlg").string();
    struct Case {
        std::vector<std::string> first, second;
        std::string what;
    };
    const Case cases[] = {
        {{"short", "2", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"},
         {"short", "2", "6.0", "6.0", "6.0", "6.0", "6.0", "6.0"},
         "competitor 2 (Skater 2) has marks for the short programme already (entered 2024/05/03 10:11:12 UTC)"},
        {{"compulsory", "1", "1", "4.0", "4.0", "4.0"},
         {"compulsory", "1", "1", "4.5", "4.5", "4.5"},
         "competitor 1 (Skater 1) has marks for the figure 1 (Schlangenbogen Lva) already (entered 2024/05/03 "
         "10:11:12 UTC)"},
    };
    for (const Case &c : cases) {
        auto args = [&](const std::vector<std::string> &marks) {
            rol::cli::Args a = {"marks", path};
            a.insert(a.end(), marks.begin(), marks.end());
            return a;
        };
        // The first entry is stored; the file and the log are then read to compare against after
        // the refusal.
        ok(args(c.first));
        const auto stored = readBytes(path);
        const std::string log = readText(tlg);

        const CliRun refused = cli(args(c.second));
        EXPECT_EQ(refused.rc, 1);
        EXPECT_EQ(refused.err,
                  "rinkscore-cli: " + path + ": " + c.what + "; nothing was stored. Give --replace to replace them\n");
        EXPECT_EQ(readBytes(path), stored) << c.what;
        EXPECT_EQ(readText(tlg), log) << "nothing is logged";

        rol::cli::Args replace = args(c.second);
        replace.push_back("--replace");
        ok(replace);
        // After --replace the file changes and the log grows by the new entry's line.
        EXPECT_NE(readBytes(path), stored);
        EXPECT_GT(readText(tlg).size(), log.size());
    }
    EXPECT_EQ(Stored(path).tene[1].Line[LINE_SHORT_A].Mark[0], 60);
    EXPECT_EQ(Stored(path).tene[0].Line[0].Mark[0], 45);
}
