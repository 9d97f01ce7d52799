// forms and backup on a small demo championship: two competitions, a time
// log and an abbreviations file.
#include "backup/zipreader.h"
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "support/clirun.h"
#include "support/fixedclock.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"
#include "tools/cli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using rol::test::cli;
using rol::test::CliRun;
using rol::test::FixedClock;
using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::readText;
using rol::test::readZipArchive;
using rol::test::TempDir;
using rol::test::writeText;

namespace {

// Maps each file name in the folder to its bytes. The tests compare a snapshot taken before a
// command with one taken after, to show that the command left the folder as it was.
std::map<std::string, std::string> folderContents(const fs::path &folder)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readText(entry.path());
    return files;
}

// Builds a time point from local calendar fields. tm_isdst = -1 lets mktime decide daylight
// saving, so the given local time reads back unchanged in either season; the milliseconds are
// added afterwards because tm has no field for them.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s, int ms)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

// Each test gets a fresh championship folder in its own temporary directory, with platform hooks
// recorded and the clock fixed, so printed times and archive entry names are predictable.
class CliDemoChampionship : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // champ lies inside tmp, so the folder and everything the commands write into it are
        // removed with the TempDir.
        fs::create_directory(champ);
        // Ladies: compulsory figures and long programme, three skaters,
        // compulsory order drawn, long order not yet.
        ASSERT_TRUE(_Competition::createFile(ladies().c_str(), "Stadtmeisterschaft", "Ort", "Datum", "Damen", CK_Single,
                                             CM_WOK99));
        _Competition comp;
        comp.setCompFileName(ladies().c_str());
        ASSERT_EQ(comp.load(), RFC_OK);
        KDA *kda = &comp.data();
        Teilnehmer *tene = comp.competitors();
        // The compulsory figures and the long programme are active. Figures 3 and 10 with variants
        // 'l' and 'r' come out in the order file as the figure names with Lra and Rva.
        kda->bPartActive[PART_COMP] = kda->bPartActive[PART_LONG] = 1;
        kda->cntFigures = 2;
        kda->FigureNo[0] = 3;
        kda->FigureNo[1] = 10;
        kda->FigureVariant[0] = 'l';
        kda->FigureVariant[1] = 'r';
        kda->cntSkater = 3;
        // \xFC is a single byte, as the records hold Windows-1252 names. The quotes in Berta's
        // name test that the order file doubles them.
        const char *names[] = {"Anna M\xFCller", "Berta \"Bee\" Schulz", "Clara Weber"};
        for (int n = 0; n < 3; ++n)
            rol::setField(tene[n].szName[0], names[n]);
        // Only row 0, the compulsory order, is drawn: Berta, Clara, Anna. That is the order the
        // skaters appear in the order file, and the reason form 3 for the long programme fails.
        kda->SkatingOrder[0][0] = 2;
        kda->SkatingOrder[0][1] = 3;
        kda->SkatingOrder[0][2] = 1;
        ASSERT_EQ(comp.save(), RFC_OK);

        // The pairs competition is left empty; it is there only so that a backup of the whole
        // folder counts two competitions.
        ASSERT_TRUE(_Competition::createFile((champ / "DATA002B.ROL").string().c_str(), "Stadtmeisterschaft", "Ort",
                                             "Datum", "Paare", CK_Pairs, CM_WOK99));
        // Backup stores the abbreviations file rolabbrv.xml under the entry name rolvabk.xml.
        writeText(champ / "rurada.tlg", "14:00:00 Damen 1\n");
        writeText(champ / "rolabbrv.xml", "<abbreviations/>\n");
    }
    std::string ladies() const { return (champ / "DATA001B.ROL").string(); }

    // Debug mode is off, and message boxes and error text go to the recorder instead of the real
    // platform.
    HookRecorder hooks{false};
    // The fixed time is what the order file's Date and Time lines and the backup entry folder
    // names show, down to the 250 milliseconds.
    FixedClock clock{localTime(2024, 5, 3, 14, 3, 9, 250)};
    TempDir tmp;
    // Must be declared after tmp, because its initializer reads tmp.path().
    fs::path champ = tmp.path() / "Stadtmeisterschaft";
};

// ---- forms ---------------------------------------------------------------------------------------

TEST_F(CliDemoChampionship, FormsListsTheFormTypesThatFit)
{
    // The list is checked only at its start (the text before type 23), at one entry in the middle
    // and at its last line.
    const CliRun list = cli({"forms", ladies()});
    ASSERT_EQ(list.rc, 0) << list.err;
    EXPECT_EQ(list.out.substr(0, list.out.find("\n 23")), "  1  Pflicht\n"
                                                          " 36  Pflicht (FIRS Single Comp., 4 Sheets, 32 Skater each)\n"
                                                          " 37  Pflicht (FIRS Single Comp., 4 Sheets, 48 Skater each)");
    EXPECT_NE(list.out.find("\n 70  Kür (DRIV Single Long)\n"), std::string::npos) << list.out;
    const std::string last = " 80  Kür (FIRS)\n";
    // Guards the substr below: with a shorter output the subtraction would wrap round and substr
    // would throw.
    ASSERT_GT(list.out.size(), last.size());
    EXPECT_EQ(list.out.substr(list.out.size() - last.size()), last) << list.out;
}

TEST_F(CliDemoChampionship, FormsWritesTheOrderFileBesideTheData)
{
    // Type 1 without -o writes rurada.sod into the competition's own folder and prints the path
    // and the form's name.
    const CliRun run = cli({"forms", ladies(), "1"});
    ASSERT_EQ(run.rc, 0) << run.err;
    const fs::path sod = champ / "rurada.sod";
    EXPECT_EQ(run.out, sod.string() + ": Pflicht\n");
    // Names as the records hold them (Windows-1252), quotes doubled; two
    // figures over three skaters start at positions 1 and 3.
    const std::string text = readText(sod);
    // Date and time come from the FixedClock, not from the system clock.
    EXPECT_NE(text.find("   Date:     2024/05/03\n   Time:     14:03:09\n"), std::string::npos);
    EXPECT_NE(
        text.find("\nsheetgen          = pflicht;\n\nevent             = \"Stadtmeisterschaft\";\n\n"
                  "competition       = \"Damen\";\n\nfigure  0        = { 3, \"Bogen-Achter Lra\"};\n"
                  "figure  1        = {10, \"Doppeldreier Rva\"};\n\n"
                  "\nmark  0;\nskater   0  = { 1, \"Berta \"\"Bee\"\" Schulz\", \"\"};\n"
                  "skater   1  = { 2, \"Clara Weber\", \"\"};\n"
                  "\nmark  2;\nskater   2  = { 3, \"Anna M\xFCller\", \"\"};\n\n\ntypeset page;\n\n\n\nend .\n\n"),
        std::string::npos)
        << text;

    // With -o the file goes to the given path. Type 36 titles its figures generically, as "Figure
    // 2".
    const fs::path elsewhere = tmp.path() / "forms.sod";
    const CliRun other = cli({"forms", ladies(), "36", "-o", elsewhere.string()});
    ASSERT_EQ(other.rc, 0) << other.err;
    EXPECT_NE(readText(elsewhere).find("figure title     = \"Figure 2\";"), std::string::npos);
}

TEST_F(CliDemoChampionship, FormsFailuresAreClear)
{
    const struct {
        rol::cli::Args args;
        int rc;
        const char *pszErr; // found in the error output
    } cases[] = {
        // The long programme's skating order has not been drawn yet.
        {{"forms", ladies(), "3"},
         1,
         "rinkscore-cli: Can't create the selected form\n\nHave you entered the skating order?\n"},
        {{"forms", ladies(), "1", "-o", (tmp.path() / "no" / "rurada.sod").string()},
         1,
         "rinkscore-cli: Error: Can't create the file RERIZI.SOD\n"},
        {{"forms", ladies(), "20"}, 2, "form type 20 does not fit this competition"},
        {{"forms", ladies(), "one"}, 2, "TYPE must be a number"},
        {{"forms", ladies(), "1", "-o"}, 2, "usage: rinkscore-cli forms FILE [TYPE] [-o PATH]"},
        {{"forms"}, 2, "usage: rinkscore-cli forms"},
        {{"forms", (champ / "DATA009B.ROL").string()}, 1, "no such competition data file"},
    };
    // c.args.back() identifies the failing case in the test output.
    for (const auto &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.rc, c.rc) << c.args.back();
        EXPECT_NE(run.err.find(c.pszErr), std::string::npos) << run.err;
    }
    // An order file that cannot be written names the file and the reason, and
    // asks nothing about the skating order.
    const std::string nowhere = (tmp.path() / "no" / "rurada.sod").string();
    const CliRun unwritable = cli({"forms", ladies(), "1", "-o", nowhere});
    EXPECT_NE(unwritable.err.find(nowhere + ": no such file or directory"), std::string::npos) << unwritable.err;
    EXPECT_EQ(unwritable.err.find("skating order"), std::string::npos) << unwritable.err;
    // When -o cannot be written, nothing falls back to the default place beside the data.
    EXPECT_FALSE(fs::exists(champ / "rurada.sod"));
}

// ---- backup --------------------------------------------------------------------------------------

TEST_F(CliDemoChampionship, BackupOfTheWholeFolderThenOfOneCompetition)
{
    const auto before = folderContents(champ);
    // The path has no .zip; the output shows that backup adds the suffix itself.
    const fs::path archive = tmp.path() / "Stadtmeisterschaft";

    const CliRun all = cli({"backup", champ.string(), "-o", archive.string()});
    ASSERT_EQ(all.rc, 0) << all.err;
    // The entry folder is named after the fixed time including milliseconds, and a backup of the
    // whole folder counts both competitions.
    EXPECT_EQ(all.out, archive.string() + ".zip: 20240503-140309-250/ with 2 competitions\nBackup success!\n");
    EXPECT_EQ(all.err, "");

    // A millisecond later, into the same archive.
    clock.set(localTime(2024, 5, 3, 14, 3, 9, 251));
    // Giving the .zip suffix explicitly names the same archive, and the new entry folder is added
    // beside the earlier one rather than replacing it.
    const CliRun one = cli({"backup", champ.string(), "DATA002B.ROL", "-o", archive.string() + ".zip"});
    ASSERT_EQ(one.rc, 0) << one.err;
    EXPECT_EQ(one.out, archive.string() + ".zip: 20240503-140309-251/ with 1 competition\nBackup success!\n");

    const auto zip = readZipArchive(archive.string() + ".zip");
    ASSERT_TRUE(zip.bIntact);
    // The time log and the abbreviations file go into every entry folder, also when only one
    // competition is saved.
    EXPECT_EQ(zip.order, "20240503-140309-250/\n"
                         "20240503-140309-250/DATA001B.ROL\n"
                         "20240503-140309-250/DATA002B.ROL\n"
                         "20240503-140309-250/rurada.tlg\n"
                         "20240503-140309-250/rolvabk.xml\n"
                         "20240503-140309-251/\n"
                         "20240503-140309-251/DATA002B.ROL\n"
                         "20240503-140309-251/rurada.tlg\n"
                         "20240503-140309-251/rolvabk.xml\n");
    // Maps each entry name to the file it was made from; only the abbreviations file is stored
    // under another name.
    const std::map<std::string, std::string> sources = {{"DATA001B.ROL", "DATA001B.ROL"},
                                                        {"DATA002B.ROL", "DATA002B.ROL"},
                                                        {"rurada.tlg", "rurada.tlg"},
                                                        {"rolvabk.xml", "rolabbrv.xml"}};
    for (const auto &[entry, source] : sources)
        EXPECT_EQ(zip.entries.at("20240503-140309-250/" + entry).data, readText(champ / source)) << entry;
    // Backup only reads the championship folder: the files and their bytes are unchanged.
    EXPECT_EQ(folderContents(champ), before);
}

TEST_F(CliDemoChampionship, BackupBadInputFailsClearlyAndAddsTheRest)
{
    const auto before = folderContents(champ);

    // Without -o, and with -o but no path, the arguments are refused with code 2.
    EXPECT_EQ(cli({"backup", champ.string()}).rc, 2);
    EXPECT_EQ(cli({"backup", champ.string(), "-o"}).rc, 2);
    const CliRun noFolder = cli({"backup", (tmp.path() / "nothing").string(), "-o", "x"});
    EXPECT_EQ(noFolder.rc, 1);
    EXPECT_NE(noFolder.err.find("no such championship folder"), std::string::npos);

    // A named data file that is not there: the others still go in.
    const fs::path archive = tmp.path() / "partial.zip";
    // DATA007B.ROL is named but absent: its error is reported and the exit code is 1, yet
    // DATA001B.ROL still goes into the archive.
    const CliRun vanished = cli({"backup", champ.string(), "DATA007B.ROL", "DATA001B.ROL", "-o", archive.string()});
    EXPECT_EQ(vanished.rc, 1);
    EXPECT_NE(vanished.err.find("rinkscore-cli: error creating file source for `" + (champ / "DATA007B.ROL").string() +
                                "': Can't open file: No such file or directory\n"),
              std::string::npos)
        << vanished.err;
    EXPECT_NE(vanished.err.find("rinkscore-cli: Backup ended with errors!\n"), std::string::npos);
    const auto zip = readZipArchive(archive.string());
    ASSERT_TRUE(zip.bIntact);
    EXPECT_EQ(zip.entries.at("20240503-140309-250/DATA001B.ROL").data, readText(champ / "DATA001B.ROL"));
    EXPECT_EQ(zip.entries.count("20240503-140309-250/DATA007B.ROL"), 0u);

    // Something that is not a zip archive is left alone.
    const fs::path notes = tmp.path() / "notes.zip";
    writeText(notes, "not an archive");
    const CliRun notZip = cli({"backup", champ.string(), "-o", notes.string()});
    EXPECT_EQ(notZip.rc, 1);
    EXPECT_NE(notZip.err.find("can't open zip archive " + notes.string() + ": Not a zip archive\n"), std::string::npos);
    // A file that is not an archive is neither overwritten nor appended to.
    EXPECT_EQ(readText(notes), "not an archive");

    // An archive in a folder that does not exist cannot be written.
    const fs::path nowhere = tmp.path() / "missing" / "backup.zip";
    const CliRun missing = cli({"backup", champ.string(), "-o", nowhere.string()});
    EXPECT_EQ(missing.rc, 1);
    // The failure shows only when the archive is closed, since it is written through a temporary
    // file first.
    EXPECT_NE(missing.err.find("can't close zip archive `" + nowhere.string() +
                               "': Failure to create temporary file: No such file or directory\n"),
              std::string::npos)
        << missing.err;
    // No folder is created for the archive on the way.
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));

    EXPECT_EQ(folderContents(champ), before);
}

TEST_F(CliDemoChampionship, TheProgramItselfRunsBothCommands)
{
    const fs::path out = tmp.path() / "out.txt";
    const fs::path archive = tmp.path() / "run.zip";
    // The program path is quoted so that the shell keeps it as one word even if it contains
    // spaces.
    const std::string program = std::string("\"") + ROL_CLI_PROGRAM + "\"";
    // std::system returns 0 only when the shell ran the command and it exited with 0; the output
    // is redirected to a file so that it can be compared.
    ASSERT_EQ(std::system((program + " forms \"" + ladies() + "\" 36 > \"" + out.string() + "\"").c_str()), 0);
    EXPECT_EQ(readText(out),
              (champ / "rurada.sod").string() + ": Pflicht (FIRS Single Comp., 4 Sheets, 32 Skater each)\n");
    ASSERT_EQ(std::system((program + " backup \"" + champ.string() + "\" -o \"" + archive.string() + "\" > \"" +
                           out.string() + "\"")
                              .c_str()),
              0);
    const auto zip = readZipArchive(archive.string());
    ASSERT_TRUE(zip.bIntact);
    // The order file just written lies in the folder but is no competition file.
    std::vector<std::string> names;
    for (const auto &entry : zip.entries)
        names.push_back(entry.first.substr(entry.first.find('/') + 1));
    EXPECT_EQ(names, (std::vector<std::string>{"", "DATA001B.ROL", "DATA002B.ROL", "rolvabk.xml", "rurada.tlg"}));
}

} // namespace
