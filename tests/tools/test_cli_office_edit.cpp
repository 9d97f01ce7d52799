// competitors, edit and clear of rinkscore-cli, the parts that hold marks,
// and create naming every missing option.
#include "test_cli_office.h"

#include "platform/fixedstr.h"

#include <fstream>

using rol::fieldStr;
using rol::test::cli;
using rol::test::CliOfficeTest;
using rol::test::CliRun;
using rol::test::contains;
using rol::test::readBytes;
using rol::test::Stored;

namespace {

// Counts lines with getline, so a last line without a newline still counts, and a file that cannot
// be opened counts 0.
int countLines(const std::string &path)
{
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

// One command line, the exit code it must give and a part of the error text that must appear.
struct Refusal {
    std::vector<std::string> args;
    int rc;
    std::string err;
};

} // namespace

// Each refusal names its reason and leaves the file byte for byte as it was.
#define EXPECT_REFUSALS_KEEP_FILE(file, refusals)                                                                      \
    for (const Refusal &r : refusals) {                                                                                \
        const auto before = readBytes(file);                                                                           \
        const CliRun run = cli(r.args);                                                                                \
        EXPECT_EQ(run.rc, r.rc) << r.err << "\n" << run.err;                                                           \
        EXPECT_TRUE(contains(run.err, r.err)) << "expected: " << r.err << "\ngot: " << run.err;                        \
        EXPECT_EQ(readBytes(file), before) << r.err;                                                                   \
    }

// The listing is tab-separated. Names and nations are joined with " / ", and the names come out in
// UTF-8. There is one start-number column per part: "-" for a part the competition lacks, 0 for no
// start number. Status comes last.
TEST_F(CliOfficeTest, CompetitorsListsStartNumbersAndStatus)
{
    const std::string path = create("pairs", "Paare");
    ok({"parts", path, "--short", "--long"});
    ok({"add", path, "Lea Brandt", "GER", "Tom Brandt", "AUT", "--assoc", "NRW"});
    ok({"add", path, "Ida M\xC3\xBCller", "SUI", "Jan Frei", "SUI"});
    // Start numbers 2 and 1 put competitor 2 first in the short programme. The long order is never
    // set, so both competitors show 0 there.
    ok({"order", path, "short", "2", "1"});
    ok({"withdraw", path, "2"});
    EXPECT_EQ(ok({"competitors", path}), "No.\tName\tNation\tAssoc.\tComp.\tShort\tLong\tStatus\n"
                                         "1\tLea Brandt / Tom Brandt\tGER / AUT\tNRW\t-\t2\t0\t\n"
                                         "2\tIda M\xC3\xBCller / Jan Frei\tSUI / SUI\t\t-\t1\t0\tcalled back\n");
}

// --name SLOT and --nation SLOT count slots from 1, and --assoc sets the association. Any slot or
// field not named keeps its value, which the reloads check slot by slot.
TEST_F(CliOfficeTest, EditChangesOnlyWhatIsGiven)
{
    const std::string path = create("pairs", "Paare");
    ok({"add", path, "Lea Brandt", "GER", "Tom Brandt", "AUT"});
    ok({"add", path, "Ida Frei", "SUI", "Jan Frei", "SUI"});
    // The new name holds quotes, braces and a backslash, which pass through unchanged. The reply
    // echoes UTF-8, while the file holds the one-byte form checked below.
    EXPECT_EQ(ok({"edit", path, "1", "--nation", "2", "GER", "--name", "1",
                  "L\xC3\xA9"
                  "a \"Lee\" {B}\\rand"}),
              path + ": competitor 1: L\xC3\xA9"
                     "a \"Lee\" {B}\\rand / Tom Brandt\n");
    ok({"edit", path, "2", "--assoc", "BY"});
    Stored s(path);
    EXPECT_EQ(fieldStr(s.tene[0].szName[0]), "L\xE9"
                                             "a \"Lee\" {B}\\rand");
    EXPECT_EQ(fieldStr(s.tene[0].szName[1]), "Tom Brandt");
    EXPECT_EQ(fieldStr(s.tene[0].szNation[0]), "GER");
    EXPECT_EQ(fieldStr(s.tene[0].szNation[1]), "GER");
    EXPECT_EQ(fieldStr(s.tene[1].szName[0]), "Ida Frei");
    EXPECT_EQ(fieldStr(s.tene[1].szAssoc), "BY");

    // A competitor number outside 1 to the count is exit 1, while a non-number or a bad SLOT is
    // exit 2. A slot above the kind's skater count, a name too long, empty or not encodable in
    // Windows-1252, and a nation over 4 characters are exit 1.
    const Refusal refusals[] = {
        {{"edit", path, "3", "--name", "1", "X"}, 1, "competitor 3 does not exist (the competition has 2)"},
        {{"edit", path, "0", "--name", "1", "X"}, 1, "competitor 0 does not exist"},
        {{"edit", path, "one", "--name", "1", "X"}, 2, "'one' is not a competitor number"},
        {{"edit", path, "1", "--name", "3", "X"}, 1, "has 2 skaters; there is no skater 3"},
        {{"edit", path, "1", "--name", "x", "X"}, 2, "--name needs a SLOT from 1 to 5"},
        {{"edit", path, "1", "--name", "1", std::string(33, 'a')}, 1, "is longer than 32 characters"},
        {{"edit", path, "1", "--name", "1", "Euro \xE2\x82\xAC"}, 1, "the name 'Euro \xE2\x82\xAC'"},
        {{"edit", path, "1", "--name", "1", "Dvo\xC5\x99\xC3\xA1k"}, 1, "which Windows-1252 cannot hold"},
        {{"edit", path, "1", "--name", "1", ""}, 1, "the first name must not be empty"},
        {{"edit", path, "1", "--nation", "1", "GERMANY"}, 1, "the nation 'GERMANY' is longer than 4"},
        {{"edit", path, "1"}, 2, "nothing to change"},
        // The second change is bad: the first is not stored either.
        {{"edit", path, "1", "--name", "1", "New", "--nation", "1", "TOOLONG"}, 1, "the nation 'TOOLONG'"},
    };
    // The macro runs every refusal against the same file and compares its bytes before and after
    // each one.
    EXPECT_REFUSALS_KEEP_FILE(path, refusals)
}

// Both files get the same marks except competitor 1's short marks, which only path gets and clear
// then removes. After that, the shown results of the two files must be equal.
TEST_F(CliOfficeTest, ClearTakesBackOneCompetitorsMarks)
{
    const std::string path = singles(3);
    const std::string twin = singles(3); // the same, without competitor 1's short marks
    const char *const shortMarks[3][6] = {
        {"5.0", "5.2", "4.8", "5.5", "5.4", "5.0"},
        {"4.0", "4.1", "4.4", "4.2", "4.5", "4.0"},
        {"4.5", "4.5", "4.6", "4.6", "4.1", "4.9"},
    };
    // For n = 1 only path gets marks; the marks for n = 2 and 3 go to both files.
    for (int n = 1; n <= 3; ++n) {
        std::vector<std::string> args = {"marks", path, "short", std::to_string(n)};
        args.insert(args.end(), shortMarks[n - 1], shortMarks[n - 1] + 6);
        ok(args);
        if (n > 1) {
            args[1] = twin;
            ok(args);
        }
    }
    // A figure mark for competitor 1 in both files gives clear another part that it must leave
    // alone.
    ok({"marks", path, "compulsory", "1", "1", "3.0", "3.1", "3.2"});
    ok({"marks", twin, "compulsory", "1", "1", "3.0", "3.1", "3.2"});
    const std::string log = dir.file("champ/rurada.tlg");
    // The time log lies in the championship folder, and its line count before any clear is the
    // base for the counts that follow.
    const int linesBefore = countLines(log);

    EXPECT_EQ(ok({"clear", path, "1", "short"}),
              path + ": competitor 1: Skater 1: marks of the short programme cleared, results recalculated\n");
    EXPECT_EQ(countLines(log), linesBefore + 1) << "one time-log line";
    Stored s(path);
    EXPECT_FALSE(s.tene[0].Line[LINE_SHORT_A].bEntered);
    EXPECT_TRUE(s.tene[0].Line[LINE_FIGURE1].bEntered) << "the other part keeps its marks";
    // Equal text in both files means clear recomputed the rankings, not just removed the marks.
    for (const char *result : {"1", "2", "4"}) {
        const std::string a = ok({"show", path, result});
        const std::string b = ok({"show", twin, result});
        EXPECT_EQ(a, b) << "result " << result << " as if the short marks had never been entered";
    }

    // Clearing a part without marks is refused like a missing competitor, with exit 1. "all"
    // covers every part. A bad number, an unknown part or a missing argument is exit 2.
    const Refusal refusals[] = {
        {{"clear", path, "1", "short"}, 1, "competitor 1 has no marks in the short programme"},
        {{"clear", path, "2", "long"}, 1, "competitor 2 has no marks in the long programme"},
        {{"clear", path, "4", "all"}, 1, "competitor 4 does not exist"},
        {{"clear", path, "x", "all"}, 2, "'x' is not a competitor number"},
        {{"clear", path, "1", "free"}, 2, "unknown part 'free'"},
        {{"clear", path, "1"}, 2, "FILE, COMPETITOR and PART"},
    };
    EXPECT_REFUSALS_KEEP_FILE(path, refusals)

    ok({"clear", path, "1", "all"});
    // "all" removed the figure marks as well, and it wrote one more time-log line.
    Stored t(path);
    EXPECT_FALSE(t.tene[0].Line[LINE_FIGURE1].bEntered);
    EXPECT_EQ(countLines(log), linesBefore + 2);
}

// parts refuses to switch off a part that holds marks unless --force is given. With --force the
// part becomes inactive, but its marks stay in the file.
TEST_F(CliOfficeTest, PartsWithMarksAreKeptUnlessForced)
{
    const std::string path = singles(2);
    ok({"marks", path, "long", "1", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"});
    // Here rc 2 only marks the case for the loop and is not an expected exit code: --force alone
    // changes nothing, prints the current parts and exits 0.
    const Refusal refusals[] = {
        {{"parts", path, "--compulsory", "1", "--short"},
         1,
         "the long programme holds the marks of 1 competitor; give --force"},
        {{"parts", path, "--force"}, 2, ""}, // --force alone is no change: it prints
    };
    for (const Refusal &r : refusals) {
        const auto before = readBytes(path);
        const CliRun run = cli(r.args);
        // For the marked case the loop expects success and the listing instead of an error.
        if (r.rc == 2) {
            EXPECT_EQ(run.rc, 0) << run.err;
            EXPECT_TRUE(contains(run.out, "long programme")) << run.out;
        } else {
            EXPECT_EQ(run.rc, r.rc) << run.err;
            EXPECT_TRUE(contains(run.err, r.err)) << run.err;
        }
        EXPECT_EQ(readBytes(path), before);
    }
    // Switching off a part without marks needs no --force.
    ok({"parts", path, "--short", "--long"});
    // The long programme still holds competitor 1's marks, so dropping it needs --force.
    ok({"parts", path, "--short", "--force"});
    Stored s(path);
    // bPartActive is indexed by the part constant itself, while SkatingOrder takes part minus one.
    EXPECT_FALSE(s.kda->bPartActive[PART_LONG]);
    EXPECT_TRUE(s.tene[0].Line[LINE_LONG_A].bEntered) << "forced: the marks stay in the file";
}

// Every missing option of create is gathered into one message, and a refused create must not make
// the folder.
TEST_F(CliOfficeTest, CreateNamesEveryMissingOptionAtOnce)
{
    const std::string fresh = dir.file("fresh");
    const Refusal refusals[] = {
        {{"create", fresh},
         2,
         "--kind, --rules and --name are needed; a new championship folder needs --championship, --venue and "
         "--date"},
        {{"create", fresh, "--kind", "pairs", "--venue", "V"},
         2,
         "--rules and --name are needed; a new championship folder needs --championship and --date"},
    };
    for (const Refusal &r : refusals) {
        const CliRun run = cli(r.args);
        EXPECT_EQ(run.rc, r.rc);
        EXPECT_TRUE(contains(run.err, r.err)) << run.err;
    }
    // Neither refusal created the new championship folder.
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // A folder with competitions gives the texts: only --name is missing then.
    create("singles");
    const CliRun run = cli({"create", folder, "--kind", "pairs", "--rules", "german"});
    EXPECT_TRUE(contains(run.err, "create: --name is needed\n")) << run.err;
}

// Unusual entries write a warning to stderr but exit 0 and store the marks. The cases run in
// order, and the marks each one stores change the proposal seen by the next.
TEST_F(CliOfficeTest, MarksWarnButAreStored)
{
    const std::string path = singles(4);
    // Competitor 4 gets start number 0, so it has no place in the short order.
    ok({"order", path, "short", "1", "2", "3", "0"}); // competitor 4 does not skate
    ok({"withdraw", path, "3"});
    const std::vector<std::string> six = {"5.0", "5.0", "5.0", "4.0", "4.0", "4.0"};
    auto marks = [&](int skater) {
        std::vector<std::string> args = {"marks", path, "short", std::to_string(skater)};
        args.insert(args.end(), six.begin(), six.end());
        return cli(args);
    };
    struct Case {
        int skater;
        std::vector<std::string> warnings;
    };
    // Competitor 2 goes before competitor 1, who holds start 1, so it is warned. Competitor 1 is
    // then the proposed one and gets no warning. Competitor 4 has no start number, and competitor
    // 3 is called back.
    const Case cases[] = {
        {2,
         {"warning: competitor 2 (Skater 2) is not the proposed one: next is competitor 1 (Skater 1); the marks are "
          "stored\n"}},
        {1, {}},
        {4,
         {"warning: competitor 4 (Skater 4) does not skate the short programme: no start number in its skating "
          "order; the marks are stored\n"}},
        {3, {"warning: competitor 3 (Skater 3) has been called back; the marks are stored\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.skater);
        const CliRun r = marks(c.skater);
        EXPECT_EQ(r.rc, 0) << r.err;
        std::string expected;
        for (const std::string &w : c.warnings)
            expected += "rinkscore-cli: " + path + ": " + w;
        // The exact comparison also shows that nothing else was written to stderr; each warning is
        // prefixed by the program name and the path.
        EXPECT_EQ(r.err, expected);
        Stored s(path);
        EXPECT_TRUE(s.tene[c.skater - 1].Line[LINE_SHORT_A].bEntered) << "stored all the same";
    }
}

// After every command that changes a competition the file holds what `calc`
// stores: a following `calc` finds nothing to change.
TEST_F(CliOfficeTest, EveryChangeLeavesWhatCalcStores)
{
    const std::string path = singles(4);
    // Reads the file, runs calc and demands the same bytes, so every command must already have
    // stored the recalculated state.
    const auto calcChangesNothing = [&](const std::string &what) {
        const auto before = readBytes(path);
        ok({"calc", path});
        EXPECT_EQ(readBytes(path), before) << "calc after " << what;
    };
    const std::vector<std::vector<std::string>> commands = {
        {"marks", path, "compulsory", "1", "1", "5.0", "5.2", "5.4"},
        {"marks", path, "compulsory", "2", "1", "4.0", "4.2", "4.4"},
        {"marks", path, "short", "1", "5.0", "5.1", "5.2", "4.0", "4.1", "4.2"},
        {"marks", path, "short", "3", "5.5", "5.1", "5.2", "4.5", "4.1", "4.2"},
        {"marks", path, "long", "1", "5.0", "5.1", "5.2", "4.0", "4.1", "4.2"},
        {"marks", path, "long", "2", "5.3", "5.1", "5.2", "4.3", "4.1", "4.2"},
        {"parts", path, "--compulsory", "1", "--short", "--long", "--weight", "long", "2"},
        {"withdraw", path, "4"},
        {"edit", path, "2", "--nation", "1", "AUT"},
        {"add", path, "Skater 5", "ITA"},
        {"order", path, "short", "5", "4", "3", "2", "1"},
        {"clear", path, "3", "short"},
        {"sort-nation", path},
        {"delete", path, "1"},
    };
    for (const auto &command : commands) {
        ok(command);
        // The label is the command name plus its third argument, such as "marks short" or "add
        // Skater 5"; "sort-nation" has none.
        calcChangesNothing(command[0] + (command.size() > 2 ? " " + command[2] : std::string()));
    }
}

// delete reports the competitor's marks and places, then removes the competitor, moves later
// numbers down and adjusts the orders and results.
TEST_F(CliOfficeTest, DeleteNamesWhatGoesAndRenumbers)
{
    const std::string path = singles(3);
    ok({"marks", path, "short", "2", "5.0", "5.1", "5.2", "4.0", "4.1", "4.2"});
    ok({"marks", path, "short", "3", "4.0", "4.1", "4.2", "3.0", "3.1", "3.2"});
    EXPECT_EQ(ok({"delete", path, "2"}),
              path + ": competitor 2: Skater 2: deleted with Marks in: short programme. Places in the results: Short "
                     "Programme 1, Compulsory Figures and Short Programme 1, Short and Long Programme 1, "
                     "Combination 1.\n");
    Stored s(path);
    EXPECT_EQ(s.kda->cntSkater, 2);
    EXPECT_EQ(fieldStr(s.tene[1].szName[0]), "Skater 3");
    // The former competitor 3, now 2, holds the position that the deleted competitor held in this
    // order.
    EXPECT_EQ(s.kda->SkatingOrder[1][1], 2) << "the orders follow the renumbering";
    auto erg = std::make_unique<Erg>();
    ASSERT_EQ(s.comp->loadResult(RES_SHORT, erg.get(), nullptr), RFC_OK);
    // Only the former competitor 3 still had short marks, so one competitor is ranked, under the
    // new number 2.
    ASSERT_EQ(erg->AnzGewLf, 1) << "the deleted competitor has no place any more";
    EXPECT_EQ(erg->Line[0].Skater, 2);

    const Refusal refusals[] = {
        {{"delete", path, "3"}, 1, "competitor 3 does not exist (the competition has 2)"},
        {{"delete", path, "x"}, 2, "'x' is not a competitor number"},
        {{"delete", path}, 2, "a competition FILE and a competitor number N are needed"},
    };
    EXPECT_REFUSALS_KEEP_FILE(path, refusals);
}

// sort-nation renumbers competitors by nation; a second run finds them already in that order and
// writes nothing.
TEST_F(CliOfficeTest, SortNationRenumbersOnceAndThenChangesNothing)
{
    const std::string path = create("singles");
    ok({"parts", path, "--short"});
    ok({"add", path, "Eva", "SUI"});
    ok({"add", path, "Ada", "AUT"});
    ok({"add", path, "Ida", "GER"});
    ok({"order", path, "short", "1", "2", "3"});
    EXPECT_EQ(ok({"sort-nation", path}), path + ": competitors renumbered by nation\n");
    Stored s(path);
    // AUT, GER and SUI give numbers 1, 2 and 3 to the competitors who were numbers 2, 3 and 1.
    EXPECT_EQ(fieldStr(s.tene[0].szName[0]), "Ada");
    EXPECT_EQ(fieldStr(s.tene[1].szName[0]), "Ida");
    EXPECT_EQ(fieldStr(s.tene[2].szName[0]), "Eva");
    // The former competitor 1, now 3, keeps start position 1.
    EXPECT_EQ(s.kda->SkatingOrder[1][0], 3) << "Eva keeps her start position under her new number";
    const auto sorted = readBytes(path);
    EXPECT_EQ(ok({"sort-nation", path}), path + ": the competitors are in the order of their nations already\n");
    EXPECT_EQ(readBytes(path), sorted);
}
