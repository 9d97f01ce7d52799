// create, list, parts, figures and jury of rinkscore-cli.
#include "test_cli_office.h"

#include "model/file/rolfile.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"

#include <filesystem>

using rol::fieldStr;
using rol::test::cli;
using rol::test::CliOfficeTest;
using rol::test::CliRun;
using rol::test::contains;
using rol::test::readBytes;
using rol::test::Stored;

namespace fs = std::filesystem;

// The fixture's create helper returns the new file's path without a newline, while ok returns the
// command's whole output, which ends in one; this is why the second path is compared with "\n"
// appended and later trimmed before it is opened.
TEST_F(CliOfficeTest, CreateNumbersTheFilesAndTheFolderGivesTheHeader)
{
    // The folder does not exist yet: it is created with every missing parent.
    folder = dir.file("events/2024");
    // The helper is given kind, name and rules, so this first file sets the championship, venue
    // and date that later competitions in the same folder must share.
    const std::string first = create("singles", "Damen", "german");
    EXPECT_EQ(first, (fs::path(folder) / "DATA001B.ROL").string());

    // The second competition takes the folder's championship, venue and date.
    const std::string second = ok({"create", folder, "--kind", "Dance", "--rules", "international", "--name",
                                   "Paare Tanz", "--championship", "Stadtpokal"});
    EXPECT_EQ(second, (fs::path(folder) / "DATA002B.ROL").string() + "\n");

    // A gap in the numbers is not filled: the next file follows the highest.
    fs::copy_file(first, fs::path(folder) / "DATA007B.ROL");
    // DATA007B.ROL is now the highest number present, so the new file becomes 008, although 003 to
    // 006 are still free.
    EXPECT_EQ(create("solodance", "Solo"), (fs::path(folder) / "DATA008B.ROL").string());

    Stored s1(first);
    // German rules give the CM_WOK99 calculation method, while the international rules of the
    // second file give CM_CIPA.
    EXPECT_EQ(s1.kda->Wettbewerb, CK_Single);
    EXPECT_EQ(s1.kda->CalcMethod, CM_WOK99);
    EXPECT_EQ(s1.kda->Option[OPT_SHOW_ASSOC], 1) << "a German competition shows associations";
    EXPECT_EQ(fieldStr(s1.kda->szCompetition), "Damen");
    // The trailing newline of the ok output is dropped so that the path names the file itself.
    Stored s2(second.substr(0, second.size() - 1));
    EXPECT_EQ(s2.kda->Wettbewerb, CK_Dance);
    EXPECT_EQ(s2.kda->CalcMethod, CM_CIPA);
    EXPECT_EQ(fieldStr(s2.kda->szChampionship), "Stadtpokal");
    // Neither --venue nor --date is on the second command line, so these two values can only have
    // come from the first file's header.
    EXPECT_EQ(fieldStr(s2.kda->szVenue), "Rollsporthalle");
    EXPECT_EQ(fieldStr(s2.kda->szDate), "3. Mai");
    EXPECT_EQ(fieldStr(s2.kda->szCompetition), "Paare Tanz");
}

// Exit code 2 marks a command line that cannot be parsed or lacks a needed option; exit code 1
// marks values that parse but that the data file or the folder refuses.
TEST_F(CliOfficeTest, CreateRefusesWhatTheFileCannotHoldAndCreatesNothing)
{
    create("singles");
    const std::string fresh = dir.file("fresh");
    // Forty-one characters, one more than the 40 that the name field takes.
    const std::string forty(41, 'x');
    struct Case {
        std::vector<std::string> args;
        int rc;
        std::string err;
    };
    // The "Other Cup" case fails because the folder's existing file was created with the
    // championship "Stadtpokal"; the last case passes that very file, so a data file given in
    // place of a folder is refused.
    const Case cases[] = {
        {{"create", folder, "--rules", "german", "--name", "X"}, 2, "--kind is needed"},
        {{"create", folder, "--kind", "figure", "--rules", "german", "--name", "X"}, 2, "unknown kind 'figure'"},
        {{"create", folder, "--kind", "pairs", "--rules", "wok", "--name", "X"}, 2, "international or german"},
        {{"create", folder, "--kind", "pairs", "--rules", "german", "--name", "X", "--colour", "red"},
         2,
         "unknown option '--colour'"},
        {{"create", fresh, "--kind", "pairs", "--rules", "german", "--name", "X", "--championship", "C", "--venue",
          "V"},
         2,
         "a new championship folder needs --date"},
        {{"create", folder, "--kind", "pairs", "--rules", "german", "--name", "X", "--championship", "Other Cup"},
         1,
         "the folder's competitions have the championship 'Stadtpokal'"},
        {{"create", folder, "--kind", "pairs", "--rules", "german", "--name", forty}, 1, "is longer than 40"},
        {{"create", folder, "--kind", "pairs", "--rules", "german", "--name",
          "Pary \xC5\x81\xC3\xB3"
          "d\xC5\xBA"},
         1,
         "has the character '\xC5\x81', which Windows-1252 cannot hold"},
        {{"create", folder, "--kind", "pairs", "--rules", "german", "--name", "Cup \xE2\x82\xAC"},
         1,
         "has the character '\xE2\x82\xAC', which the data file cannot keep"},
        {{"create", folder, "--kind", "pairs", "--rules", "german", "--name", ""}, 1, "must not be empty"},
        {{"create", dir.file("champ/DATA001B.ROL"), "--kind", "pairs", "--rules", "german", "--name", "X"},
         1,
         "is not a folder"},
    };
    // No case may print anything on standard output, so a refused create never reports a path.
    for (const Case &c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.err << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The missing --date is found before anything is made, so not even the folder is created.
    EXPECT_FALSE(fs::exists(fresh));
    // The data file and the lock file that guards it, nothing else.
    int cntFiles = 0;
    // Lock files are skipped by name, so only data files are counted; the one file made at the
    // start must still be the only one.
    for (const auto &entry : fs::directory_iterator(folder))
        cntFiles += rol::isLockFileName(entry.path().filename().string()) ? 0 : 1;
    EXPECT_EQ(cntFiles, 1);

    // Numbers end at 998.
    fs::copy_file(dir.file("champ/DATA001B.ROL"), dir.file("champ/DATA998B.ROL"));
    const CliRun full = cli({"create", folder, "--kind", "pairs", "--rules", "german", "--name", "X"});
    EXPECT_EQ(full.rc, 1);
    // The whole error text is compared: the program name, then the folder, then the reason with
    // the highest number found.
    EXPECT_EQ(full.err, "rinkscore-cli: " + folder + ": no competition number is free (the highest is 998)\n");
}

TEST_F(CliOfficeTest, ListGivesNumberPathKindAndNameAndFlagsUnreadableFiles)
{
    const std::string a = create("singles", "Damen");
    const std::string b = create("quartets", "Quartett");
    const std::string damaged = (fs::path(folder) / "DATA003B.ROL").string();
    auto bytes = readBytes(a);
    // Flipping one byte past the first 1024 makes the copy fail to load, while the name can still
    // be read from it.
    bytes[1024 + 5] ^= 0xFF;
    rol::test::writeBytes(damaged, bytes);

    // The listing still prints a row for every file but exits with 1, because one of them could
    // not be loaded.
    const CliRun r = cli({"list", folder});
    EXPECT_EQ(r.rc, 1);
    // Each row is tab-separated as number, path, kind and name; the damaged file gets "?" as its
    // kind but keeps the name it still shows.
    EXPECT_EQ(r.out, "001\t" + a + "\tsingles\tDamen\n" + "002\t" + b + "\tquartets\tQuartett\n" + "003\t" + damaged +
                         "\t?\tDamen\n");
    EXPECT_TRUE(contains(r.err, damaged + ": cannot load")) << r.err;

    // A folder that does not exist is a failure of the run (1), whereas a missing folder argument
    // is a usage error (2).
    EXPECT_EQ(cli({"list", dir.file("none")}).rc, 1);
    EXPECT_EQ(cli({"list"}).rc, 2);
}

TEST_F(CliOfficeTest, PartsAreSetThroughTheModelAndKeepTheirWeights)
{
    const std::string path = create("singles");
    // Compulsory figures get the default weight x1, and the two --weight options give the free
    // programmes 1/2 and 3/2.
    EXPECT_EQ(ok({"parts", path, "--compulsory", "3", "--short", "--long", "--weight", "short", "1/2", "--weight",
                  "long", "3/2"}),
              path + ": compulsory figures (3) x1, short programme x1/2, long programme x3/2\n");
    // A part that stays keeps its weight; a part left out is removed.
    EXPECT_EQ(ok({"parts", path, "--short", "--long"}), path + ": short programme x1/2, long programme x3/2\n");
    // Leaving out --compulsory switches that part off and resets its figure count to 0 and its
    // weight to 0/1, while the long programme keeps 3/2.
    Stored s(path);
    EXPECT_EQ(s.kda->bPartActive[PART_COMP], 0);
    EXPECT_EQ(s.kda->cntFigures, 0);
    EXPECT_EQ(s.kda->MultComp, 0);
    EXPECT_EQ(s.kda->DivComp, 1);
    EXPECT_EQ(s.kda->MultLong, 3);
    EXPECT_EQ(s.kda->DivLong, 2);
    // With no part options, parts only reports the current parts and changes nothing.
    EXPECT_EQ(ok({"parts", path}), path + ": short programme x1/2, long programme x3/2\n");

    // A dance competition with compulsory dances and O.D. is combined.
    const std::string dance = create("dance", "Tanz");
    // For a dance kind, compulsory dances together with the short part are stored as combined.
    EXPECT_EQ(ok({"parts", dance, "--compulsory", "2", "--short"}),
              dance + ": compulsory dances (2) x1, O.D./O.S.P. x1\n");
    EXPECT_EQ(Stored(dance).kda->bCompShortCombined, 1);
}

TEST_F(CliOfficeTest, PartsThatDoNotValidateAreRefusedWithTheReason)
{
    const std::string path = create("singles");
    ok({"parts", path, "--short", "--long"});
    const std::string dance = create("solodance", "Solo");
    struct Case {
        std::string file;
        std::vector<std::string> options;
        int rc;
        std::string err;
    };
    // Usage errors such as an out-of-range --compulsory, a weight for a part that is not set or a
    // weight that is not a number give 2; weights or dance counts that the model refuses give 1.
    const Case cases[] = {
        {path, {"--long", "--weight", "long", "3/3"}, 1, "the divisor 3 of the long programme must be 1, 2, 4 or 8"},
        {path, {"--short", "--long", "--weight", "short", "0"}, 1, "the weight of the short programme must not be 0"},
        {path, {"--compulsory", "5"}, 2, "--compulsory needs a number from 1 to 4"},
        {path, {"--long", "--weight", "short", "1"}, 2, "--weight short is given for a part that is not set"},
        {path, {"--long", "--weight", "long", "x/2"}, 2, "is not a number or NUM/DEN"},
        {dance, {"--compulsory", "4", "--short"}, 1, "a dance competition has at most 3 compulsory dances"},
    };
    for (const Case &c : cases) {
        // The file's bytes are read before each run and compared after it, so any write at all,
        // even of unchanged values, would fail the case.
        const auto before = readBytes(c.file);
        std::vector<std::string> args = {"parts", c.file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, c.rc) << c.err << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
        EXPECT_EQ(readBytes(c.file), before) << c.err;
    }
}

TEST_F(CliOfficeTest, FiguresAndDancesAreChosenWithFootAndOd)
{
    const std::string path = create("singles");
    ok({"parts", path, "--compulsory", "3", "--long"});
    // Variant letters are read without regard to case and stored in lower case ("5L" becomes 'l');
    // a figure with no letter gets a blank variant.
    EXPECT_EQ(ok({"figures", path, "1r", "5L", "7"}), path + ": compulsory figures:\n"
                                                             "  1: [1r] Bogen-Achter Rva\n"
                                                             "  2: [5l] Schlangenbogen Lva\n"
                                                             "  3: [7] Dreier\n");
    Stored s(path);
    EXPECT_EQ(s.kda->FigureNo[0], 1);
    EXPECT_EQ(s.kda->FigureVariant[0], 'r');
    EXPECT_EQ(s.kda->FigureVariant[1], 'l');
    EXPECT_EQ(s.kda->FigureNo[2], 7);
    EXPECT_EQ(s.kda->FigureVariant[2], ' ');

    const std::string dance = create("dance", "Tanz");
    ok({"parts", dance, "--compulsory", "2", "--short", "--long"});
    // The dance numbers and the O.D. number are listed together, each with its name, and the O.D.
    // gets a line of its own.
    EXPECT_EQ(ok({"figures", dance, "14", "5", "--od", "3"}), dance + ": compulsory dances:\n"
                                                                      "  1: [14] Argentinischer Tango\n"
                                                                      "  2: [5] Europäischer Walzer\n"
                                                                      "  O.D.: [3] Samba\n");
    // The O.D. alone can be changed; the dances stay.
    ok({"figures", dance, "--od", "7"});
    Stored d(dance);
    EXPECT_EQ(d.kda->FigureNo[0], 14);
    EXPECT_EQ(d.kda->FigureNo[1], 5);
    EXPECT_EQ(d.kda->FigureNo[3], 7) << "the O.D. lives in the fourth figure number";

    // --list prints the compulsory dances first and then the O.D./O.S.P. dances under a heading of
    // their own, each line being a padded number and a name.
    const std::string list = ok({"figures", dance, "--list"});
    EXPECT_TRUE(contains(list, "  14  Argentinischer Tango\n")) << list;
    EXPECT_TRUE(contains(list, "O.D./O.S.P. dances (--od):\n   1  Blues\n")) << list;
}

TEST_F(CliOfficeTest, FiguresThatDoNotFitAreRefused)
{
    const std::string path = create("singles");
    ok({"parts", path, "--compulsory", "2", "--short"});
    const std::string noComp = create("pairs", "Paare");
    ok({"parts", noComp, "--short", "--long"});
    struct Case {
        std::string file;
        std::vector<std::string> items;
        int rc;
        std::string err;
    };
    // Numbers outside 1 to 41 and wrong counts give 1; an item that is not a number with an
    // optional letter, such as "5x", gives the usage code 2.
    const Case cases[] = {
        {path, {"5l"}, 1, "the competition has 2 compulsory figures, 1 were given"},
        {path, {"5l", "42"}, 1, "figure 42 does not exist (1 to 41)"},
        {path, {"5l", "0"}, 1, "figure 0 does not exist"},
        {path, {"5l", "5x"}, 2, "'5x' is not a figure"},
        {path, {"5l", "6", "--od", "2"}, 1, "--od is for the dance kinds only"},
        {noComp, {"1"}, 1, "the competition has no compulsory figures"},
    };
    for (const Case &c : cases) {
        const auto before = readBytes(c.file);
        std::vector<std::string> args = {"figures", c.file};
        args.insert(args.end(), c.items.begin(), c.items.end());
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, c.rc) << c.err << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
        EXPECT_EQ(readBytes(c.file), before) << c.err;
    }
}

TEST_F(CliOfficeTest, JuryReplacesTheWholeJury)
{
    const std::string path = create("singles");
    // Five judges need exactly five --judge options, and each of them takes a name and a nation,
    // just as the referee and the assistant do.
    EXPECT_EQ(ok({"jury", path,      "--judges", "5",   "--referee", "Rita Sommer", "GER", "--assistant", "Olaf Brandt",
                  "DEN",  "--judge", "J1",       "AUT", "--judge",   "J2",          "BEL", "--judge",     "J3",
                  "CZE",  "--judge", "J4",       "DEN", "--judge",   "J5",          "ESP"}),
              path + ": jury of 5 judges stored\n");
    // The third judge is given an empty name and nation; empty values are stored as they are and
    // not refused.
    ok({"jury", path, "--judges", "3", "--judge", "Kari Lund", "NOR", "--judge", "J\xC3\xBCrg Meier", "SUI", "--judge",
        "", ""});
    Stored s(path);
    EXPECT_EQ(s.kda->cntJudges, 3);
    // Judges are indexed from 0, so Judge[1] is the second judge; the two-byte UTF-8 character in
    // the input is stored as a single byte and shown again as UTF-8 in the listing below.
    EXPECT_EQ(fieldStr(s.kda->Judge[1].szName), "J\xFCrg Meier");
    // Judge[3] and Judge[4] held J4 and J5 from the first jury; going down to three judges clears
    // them.
    EXPECT_EQ(fieldStr(s.kda->Judge[3].szName), "") << "judges beyond the number are cleared";
    EXPECT_EQ(fieldStr(s.kda->Judge[4].szNation), "");
    EXPECT_EQ(fieldStr(s.kda->szReferee), "") << "the referee was not given again";
    // A referee or assistant that is not set is listed with an empty name, and an empty nation
    // prints no parentheses.
    EXPECT_EQ(ok({"jury", path}), path + ": 3 judges\n  Referee: \n  Assistant: \n  Judge 1: Kari Lund (NOR)\n"
                                         "  Judge 2: Jürg Meier (SUI)\n  Judge 3: \n");
}

TEST_F(CliOfficeTest, JuryErrorsStoreNothing)
{
    const std::string path = create("singles");
    ok({"jury", path, "--judges", "1", "--judge", "Kari Lund", "NOR"});
    const std::string longName(33, 'n');
    struct Case {
        std::vector<std::string> options;
        int rc;
        std::string err;
    };
    // The number of judges must be odd, from 1 to 9; names may have up to 32 bytes and nations up
    // to 4, so "GERM" is accepted with 0 and writes the file.
    const Case cases[] = {
        {{"--judges", "4"}, 2, "the number of judges must be 1, 3, 5, 7 or 9"},
        {{"--judges", "3", "--judge", "A", "GER"}, 2, "3 judges need 3 --judge options, 1 were given"},
        {{"--judge", "A", "GER"}, 2, "--judges is needed"},
        {{"--judges", "1", "--judge", longName, "GER"},
         1,
         "the name of the judge 1 '" + longName + "' is longer than 32"},
        {{"--judges", "1", "--judge", "A", "GERM"}, 0, ""},
        {{"--judges", "1", "--judge", "A", "GERMA"}, 1, "the nation of the judge 1 'GERMA' is longer than 4"},
        {{"--judges", "1", "--judge", "A", "GER", "--referee", "R\xE2\x80\x9Cx\xE2\x80\x9D", "GER"},
         1,
         "the name of the referee 'R\xE2\x80\x9Cx\xE2\x80\x9D' has the character '\xE2\x80\x9C', which the data file "
         "cannot keep"},
    };
    for (const Case &c : cases) {
        const auto before = readBytes(path);
        std::vector<std::string> args = {"jury", path};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, c.rc) << c.err << "\n" << r.err;
        // A case that succeeds changes the file, so the check that nothing was written is done
        // only for the failing cases; each case reads its own "before", so the earlier write does
        // no harm.
        if (c.rc != 0) {
            EXPECT_TRUE(contains(r.err, c.err)) << r.err;
            EXPECT_EQ(readBytes(path), before) << c.err;
        }
    }
}

TEST(CliOfficeHelp, EveryCommandExplainsItselfAndRefusesAnEmptyCommandLine)
{
    rol::test::HookRecorder hooks(false);
    // Every command name, including the ones tested in other files, must answer --help and refuse
    // to run without arguments.
    for (const char *name :
         {"create", "list", "parts", "figures", "jury", "add", "import", "order", "marks", "next", "withdraw"}) {
        const CliRun help = cli({name, "--help"});
        EXPECT_EQ(help.rc, 0) << name;
        // rfind with position 0 can only match at the start, so this checks that the help begins
        // with the usage line.
        EXPECT_EQ(help.out.rfind(std::string("usage: rinkscore-cli ") + name + " ", 0), 0u) << help.out;
        // More than 200 characters rules out a help that is only the usage line.
        EXPECT_GT(help.out.size(), 200u) << name << ": the options are explained";
        EXPECT_TRUE(contains(help.out, "\n  -h,--help ")) << help.out;
        const CliRun bare = cli({name});
        // A command given without its arguments is a usage error, and its usage is printed on the
        // error stream.
        EXPECT_EQ(bare.rc, 2) << name;
        EXPECT_TRUE(contains(bare.err, std::string("usage: rinkscore-cli ") + name)) << bare.err;
    }
    // Each option is listed with its values and what it does.
    EXPECT_TRUE(contains(cli({"parts", "--help"}).out, "\n  --weight PART W ")) << cli({"parts", "--help"}).out;
    // The short form -h gives the same help as --help.
    EXPECT_TRUE(contains(cli({"jury", "-h"}).out, "\n  --judge NAME NATION ")) << cli({"jury", "-h"}).out;
    EXPECT_TRUE(contains(cli({"create", "--help"}).out, "\n  --kind KIND ")) << cli({"create", "--help"}).out;
}

TEST_F(CliOfficeTest, WrongCommandLinesNameEveryProblemAndTouchNothing)
{
    const std::string path = create("singles");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Every case is a usage error (2) that prints nothing on standard output; the first one shows
    // that all unknown options are named in one message, followed by the command's usage.
    const Case cases[] = {
        {{"parts", path, "--short", "--colour", "red", "-x"},
         "rinkscore-cli: parts: unknown options '--colour' and '-x'\nusage: rinkscore-cli parts FILE "},
        {{"parts", path, "--compulsory"}, "rinkscore-cli: parts: option --compulsory needs 1 value\n"},
        {{"jury", path, "--judges", "1", "--judge", "A"}, "rinkscore-cli: jury: option --judge needs 2 values\n"},
        {{"list", folder, folder}, "rinkscore-cli: list: one argument too many: '" + folder + "'\n"},
        {{"create", dir.file("other"), "--kind", "pairs", "--rules", "german", "--name", "X", "--venue"},
         "rinkscore-cli: create: option --venue needs 1 value\n"},
    };
    for (const Case &c : cases) {
        const auto before = readBytes(path);
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.rc, 2) << c.err;
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
        EXPECT_EQ(r.out, "");
        // Even after the unknown options, the existing file's bytes must not change.
        EXPECT_EQ(readBytes(path), before) << c.err;
    }
    // The create with a --venue that has no value must fail before it makes the folder "other".
    EXPECT_FALSE(fs::exists(dir.file("other")));

    // An option may carry its value after "=".
    const std::string pairs =
        ok({"create", folder, "--kind=pairs", "--rules=international", "--name=Paare", "--championship=Stadtpokal"});
    Stored s(pairs.substr(0, pairs.size() - 1));
    EXPECT_EQ(s.kda->Wettbewerb, CK_Pairs);
    EXPECT_EQ(fieldStr(s.kda->szCompetition), "Paare");
}

TEST_F(CliOfficeTest, PartsAreNamedAsTheKindSkatesThem)
{
    // The same three part switches are named after the kind: figures and programmes for singles,
    // dances, O.D./O.S.P. and free dance for solo dance.
    const std::string singles = create("singles");
    EXPECT_EQ(ok({"parts", singles, "--compulsory", "2", "--short", "--long", "--weight", "long", "1/2"}),
              singles + ": compulsory figures (2) x1, short programme x1, long programme x1/2\n");
    const std::string dance = create("solodance", "Solo");
    EXPECT_EQ(ok({"parts", dance, "--compulsory", "3", "--short", "--long"}),
              dance + ": compulsory dances (3) x1, O.D./O.S.P. x1, free dance x1\n");
    // The skating order of the long part is reported under the kind's name for that part; no
    // skater has been added, so it is "none".
    const CliRun r = cli({"order", dance, "long"});
    EXPECT_EQ(r.out, dance + ": skating order of the free dance: none\n");
}
