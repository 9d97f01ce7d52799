// add, import, order and withdraw of rinkscore-cli.
#include "test_cli_office.h"

#include "model/entry/rolinpututil.h"
#include "platform/fixedstr.h"

using rol::fieldStr;
using rol::test::cli;
using rol::test::CliOfficeTest;
using rol::test::CliRun;
using rol::test::contains;
using rol::test::readBytes;
using rol::test::Stored;
using rol::test::writeText;

TEST_F(CliOfficeTest, AddFillsTheNameSlotsTheKindUses)
{
    const std::string single = create("singles");
    // The UTF-8 name comes back in the reply as it was typed, while the slot in the file holds the
    // one-byte form that the reload below checks.
    EXPECT_EQ(ok({"add", single, "Anna M\xC3\xBCller", "GER", "--assoc", "NRW"}),
              single + ": competitor 1: Anna Müller\n");
    const std::string pairs = create("pairs", "Paare");
    // For pairs the reply joins the two names with " / ", in the order in which they were given.
    EXPECT_EQ(ok({"add", pairs, "Lea Brandt", "GER", "Tom Brandt", "AUT"}),
              pairs + ": competitor 1: Lea Brandt / Tom Brandt\n");
    const std::string quartets = create("quartets", "Quartett");
    // Five NAME NATION pairs fill name slots 0 to 4; the reload below checks slot 4, the last one.
    ok({"add", quartets, "Q1", "ITA", "Q2", "ITA", "Q3", "ITA", "Q4", "ITA", "Q5", "FRA"});
    // After "--" a name may begin with "-".
    const std::string solo = create("solodance", "Solo");
    // Options may stand before "--" and still apply: the reload on the next line finds the
    // association that --assoc gave.
    EXPECT_EQ(ok({"add", solo, "--assoc", "BY", "--", "-Eva-", "AUT"}), solo + ": competitor 1: -Eva-\n");
    EXPECT_EQ(fieldStr(Stored(solo).tene[0].szAssoc), "BY");

    // Stored reads the file back from disk, so these checks see what the command wrote and not any
    // state the command held in memory.
    Stored s(single);
    EXPECT_EQ(s.kda->cntSkater, 1);
    EXPECT_EQ(fieldStr(s.tene[0].szName[0]), "Anna M\xFC"
                                             "ller")
        << "stored in Windows-1252";
    EXPECT_EQ(fieldStr(s.tene[0].szAssoc), "NRW");
    Stored p(pairs);
    EXPECT_EQ(fieldStr(p.tene[0].szName[1]), "Tom Brandt");
    EXPECT_EQ(fieldStr(p.tene[0].szNation[1]), "AUT");
    Stored q(quartets);
    EXPECT_EQ(fieldStr(q.tene[0].szName[4]), "Q5");
    EXPECT_EQ(fieldStr(q.tene[0].szNation[4]), "FRA");

    struct Case {
        std::string file;
        std::vector<std::string> fields;
        int rc;
        std::string err;
    };
    // Exit code 2 marks a command line that cannot be parsed, here an odd number of fields. Exit
    // code 1 marks content that is refused: a wrong number of names for the kind, an empty first
    // name, a name over 32 characters or an association over 4.
    const Case cases[] = {
        {pairs, {"Lea", "GER"}, 1, "a competitor of the kind pairs has 2 names with their nations; 1 were given"},
        {single, {"Anna", "GER", "Bea", "GER"}, 1, "of the kind singles has 1 name with its nation; 2 were given"},
        {single, {"Anna"}, 2, "pairs of NAME and NATION are needed"},
        {single, {"", "GER"}, 1, "the first name is empty"},
        {single, {std::string(33, 'a'), "GER"}, 1, "is longer than 32 characters"},
        {single, {"Anna", "GER", "--assoc", "ABCDE"}, 1, "the association 'ABCDE' is longer than 4"},
    };
    for (const Case &c : cases) {
        // The file is read before the command runs, so the check after it can show that a refusal
        // writes nothing at all.
        const auto before = readBytes(c.file);
        std::vector<std::string> args = {"add", c.file};
        // The fields follow the file argument just as they would when typed after "add FILE".
        args.insert(args.end(), c.fields.begin(), c.fields.end());
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, c.rc) << c.err << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
        EXPECT_EQ(readBytes(c.file), before) << c.err;
    }
}

// The import file mixes a byte order mark, CRLF line ends, a comment line, an empty line, a quoted
// field that holds the separator, doubled quotes outside a quoted field, and blanks around a name.
// With --header its first line is skipped.
TEST_F(CliOfficeTest, ImportAddsEveryLineOrNone)
{
    const std::string pairs = create("pairs", "Paare");
    ok({"add", pairs, "First", "GER", "Pair", "GER"});
    const std::string csv = dir.file("pairs.csv");
    writeText(csv, "\xEF\xBB\xBF"
                   "lady,nation,man,nation,assoc\r\n"
                   "# drawn on Friday\r\n"
                   "\"Brandt, Lea\",GER,Tom Brandt,GER,NRW\r\n"
                   "\r\n"
                   "  Zo\xC3\xAB \"\"Zizi\"\" Ma ,FRA,Luc Ma,FRA\r\n");
    // The two data lines are numbered on from the competitor already there, so they become numbers
    // 2 and 3.
    EXPECT_EQ(ok({"import", pairs, csv, "--header"}), pairs + ": 2 competitors added (numbers 2 to 3)\n");
    Stored s(pairs);
    ASSERT_EQ(s.kda->cntSkater, 3);
    EXPECT_EQ(fieldStr(s.tene[1].szName[0]), "Brandt, Lea");
    EXPECT_EQ(fieldStr(s.tene[1].szAssoc), "NRW");
    // The blanks around the name are gone, since neither end of the expected text has a space,
    // while the quote characters inside it are kept.
    EXPECT_EQ(fieldStr(s.tene[2].szName[0]), "Zo\xEB \"\"Zizi\"\" Ma") << "quotes inside an unquoted field stay";
    // The last line has only four fields, so its association stays empty.
    EXPECT_EQ(fieldStr(s.tene[2].szAssoc), "");

    // Each bad line is named; nothing of the good ones is added.
    const std::string bad = dir.file("bad.csv");
    writeText(bad, "Good;GER;Pair;GER\n"
                   "\xC5\x81ucja Nowak;POL;Jan Nowak;POL\n"
                   "Short;GER\n"
                   "\"Open;GER;X;GER\n"
                   "Fine;GER;Too;GERMANY\n");
    const auto before = readBytes(pairs);
    const CliRun r = cli({"import", pairs, bad, "--separator", ";"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(contains(r.err, bad + ": line 2: the name '\xC5\x81ucja Nowak' has the character '\xC5\x81', which "
                                      "Windows-1252 cannot hold\n"))
        << r.err;
    EXPECT_TRUE(contains(r.err, bad + ": line 3: 2 fields, but a competitor of the kind pairs has 2 names")) << r.err;
    EXPECT_TRUE(contains(r.err, bad + ": line 4: a quoted field is not closed")) << r.err;
    EXPECT_TRUE(contains(r.err, bad + ": line 5: the nation 'GERMANY' is longer than 4")) << r.err;
    EXPECT_TRUE(contains(r.err, pairs + ": no competitor added: 4 lines of " + bad + " must be corrected")) << r.err;
    EXPECT_FALSE(contains(r.err, "line 1:"));
    // The pairs file still holds only what it held before the failed import.
    EXPECT_EQ(readBytes(pairs), before);
}

// 95 imported plus 2 more would make 97, one over the limit of 96, so the whole import is refused.
// A single add that reaches exactly 96 is accepted, and the next one is refused.
TEST_F(CliOfficeTest, ImportStopsAtNinetySixCompetitors)
{
    const std::string single = create("singles");
    const std::string csv = dir.file("many.csv");
    std::string text;
    for (int i = 1; i <= 95; ++i)
        text += "Skater " + std::to_string(i) + ",GER\n";
    writeText(csv, text);
    ok({"import", single, csv});
    const auto before = readBytes(single);
    writeText(csv, "One,GER\nTwo,GER\n");
    const CliRun r = cli({"import", single, csv});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(contains(r.err, "a competition holds at most 96 competitors; it has 95 and 2 more were given"))
        << r.err;
    EXPECT_EQ(readBytes(single), before);
    // Number 96 is the last competitor the competition takes.
    EXPECT_EQ(ok({"add", single, "Last", "GER"}), single + ": competitor 96: Last\n");
    EXPECT_EQ(cli({"add", single, "Extra", "GER"}).rc, 1);
    // A missing import file is a refused content (exit 1), not a usage error.
    EXPECT_EQ(cli({"import", single, dir.file("missing.csv")}).rc, 1);
}

// Each argument after the part is the start number of the competitor at that position. For
// example, 2 4 1 3 gives competitor 3 start 1, competitor 1 start 2, competitor 4 start 3 and
// competitor 2 start 4, so the reply reads "3 1 4 2".
TEST_F(CliOfficeTest, OrderIsTakenFromTheStartNumbers)
{
    const std::string path = singles(4);
    // Start numbers of competitors 1..4: competitor 3 skates first.
    EXPECT_EQ(ok({"order", path, "short", "2", "4", "1", "3"}),
              path + ": skating order of the short programme: 3 1 4 2\n");
    // A competitor who does not skate: the others run from 1 without a gap.
    ok({"order", path, "long", "1", "0", "3", "2"});
    // SkatingOrder is indexed by part minus one and by start position minus one, and it holds
    // competitor numbers.
    Stored s(path);
    EXPECT_EQ(s.kda->SkatingOrder[PART_SHORT - 1][0], 3);
    EXPECT_EQ(s.kda->SkatingOrder[PART_SHORT - 1][3], 2);
    // The long order 1 0 3 2 leaves out competitor 2 and gives competitor 4 start 2. So position 2
    // holds 4, and position 4, left empty, holds 0.
    EXPECT_EQ(s.kda->SkatingOrder[PART_LONG - 1][1], 4);
    EXPECT_EQ(s.kda->SkatingOrder[PART_LONG - 1][3], 0);
    // A part given as a number, with no start numbers, prints the stored order (position,
    // competitor number and name) and changes nothing.
    EXPECT_EQ(ok({"order", path, "3"}), path + ": skating order of the long programme:\n"
                                               "   1.   1  Skater 1\n"
                                               "   2.   4  Skater 4\n"
                                               "   3.   3  Skater 3\n");
}

// The second file is a pairs competition whose only part is the long programme, so asking for the
// compulsory order must be refused.
TEST_F(CliOfficeTest, OrderRefusalsGiveTheModelsReasonAndStoreNothing)
{
    const std::string path = singles(4);
    const std::string noComp = create("pairs", "Paare");
    ok({"parts", noComp, "--long"});
    struct Case {
        std::string file;
        std::vector<std::string> args;
        int rc;
        std::string err;
    };
    // Start numbers run from 1 with no repeat and no gap, and 0 means the competitor does not
    // skate. At least one competitor must skate, and there must be one number per competitor. An
    // unknown part or a non-number is a usage error (2); everything else is exit 1.
    const Case cases[] = {
        {path,
         {"short", "1", "3", "3", "2"},
         1,
         "competitor 3: start number 3 is already held by competitor 2 (Skater 2)"},
        {path, {"short", "1", "2", "5", "3"}, 1, "competitor 3: start number 5 must be between 0 and 4"},
        {path, {"short", "1", "-1", "2", "3"}, 1, "competitor 2: start number -1 must be between 0 and 4"},
        {path, {"short", "1", "2", "4", "0"}, 1, "the order is not complete: start number 3 is not given"},
        {path, {"short", "0", "0", "0", "0"}, 1, "the order is empty"},
        {path, {"short", "1", "2", "3"}, 1, "the competition has 4 competitors, 3 start numbers were given"},
        {path, {"free", "1", "2", "3", "4"}, 2, "unknown part 'free'"},
        {path, {"short", "1", "2", "x", "4"}, 2, "'x' is not a start number"},
        {noComp, {"compulsory"}, 1, "the competition has no compulsory figures"},
    };
    for (const Case &c : cases) {
        const auto before = readBytes(c.file);
        std::vector<std::string> args = {"order", c.file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = cli(args);
        EXPECT_EQ(r.rc, c.rc) << c.err << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, c.err)) << r.err;
        EXPECT_EQ(readBytes(c.file), before) << c.err;
    }
}

// withdraw sets bCalledBack, the next-skater proposal then passes over that competitor, and --undo
// clears the flag again.
TEST_F(CliOfficeTest, WithdrawCallsBackAndTheProposalSkipsTheCompetitor)
{
    const std::string path = singles(3);
    EXPECT_EQ(ok({"withdraw", path, "1"}), path + ": competitor 1 (Skater 1) has been called back\n");
    {
        Stored s(path);
        EXPECT_EQ(s.tene[0].bCalledBack, 1);
        int next = 0;
        // NeuerLaeuferVorschlag writes the proposed next competitor into next. Here the short
        // order is 1 2 3 and competitor 1 is called back, so the proposal is 2.
        RolInputUtil::NeuerLaeuferVorschlag(s.comp.get(), &next, PART_SHORT);
        EXPECT_EQ(next, 2);
    }
    const auto before = readBytes(path);
    // Withdrawing again still exits 0, but the byte comparison shows that nothing is written.
    EXPECT_EQ(ok({"withdraw", path, "1"}), path + ": competitor 1 (Skater 1) has already been called back; nothing "
                                                  "changed\n");
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(ok({"withdraw", path, "1", "--undo"}), path + ": competitor 1 (Skater 1) has NOT been called back\n");
    EXPECT_EQ(Stored(path).tene[0].bCalledBack, 0);

    // A number past the count is refused with exit 1, and the message gives the count. A missing
    // number is a usage error (2).
    const CliRun r = cli({"withdraw", path, "4"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "rinkscore-cli: " + path + ": competitor 4 does not exist (the competition has 3)\n");
    EXPECT_EQ(cli({"withdraw", path}).rc, 2);
}
