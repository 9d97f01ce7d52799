/*
 * Tests the backup archive writer and its name helpers against a temporary championship folder and
 * a fixed clock. The fixture builds the folder with two competition files, a time log and an
 * abbreviations file. Its options record each progress step and diagnostic note for the tests to
 * check. Each test compares the zip's entry order and contents, the time-stamped folder name, the
 * steps, the notes and the hook trace. Each test that snapshots the folder also checks that the
 * championship is left unchanged. A parameterised suite feeds bad targets and bad items, and each
 * such case must fail with a known first message.
 */
#include "backup/rolbackup.h"

#include "backup/zipreader.h"
#include "platform/rolfileio.h"
#include "support/fixedclock.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using rol::eBackupNote;
using rol::sBackupItem;
using rol::sBackupOptions;
using rol::test::FixedClock;
using rol::test::HookRecorder;
using rol::test::readText;
using rol::test::readZipArchive;
using rol::test::TempDir;
using rol::test::writeText;

namespace {

// The instant at which the local clock shows that date and time.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s, int ms)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A value of -1 lets mktime choose daylight saving itself, so the given wall-clock time is
    // kept in either season.
    tm.tm_isdst = -1;
    // time_t holds whole seconds, so the milliseconds are added afterwards; the folder name shows
    // them as three digits.
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

// Everything in a folder, with contents and times, to show that a backup
// leaves the championship as it was.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path &folder)
{
    // Keyed by path relative to the folder, with directories marked "<dir>". The times are part of
    // the value, so even a rewrite with equal content would differ.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        files[entry.path().lexically_relative(folder).string()] = {
            entry.is_regular_file() ? readText(entry.path()) : std::string("<dir>"), entry.last_write_time()};
    return files;
}

// A championship folder with two competitions, a time log and the
// abbreviations file spelled as the original program spells it.
class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directory(champ);
        fs::create_directory(target);
        // Binary content with every byte value, and one that compresses well.
        std::string binary;
        // Multiplying by the odd number 7 is a bijection modulo 256, so 512 values run through
        // every byte value twice.
        for (int i = 0; i < 512; ++i)
            binary.push_back(static_cast<char>(i * 7));
        writeText(champ / "DATA001B.ROL", binary);
        // A long run of one letter, which deflate shrinks.
        writeText(champ / "DATA002B.ROL", std::string(3000, 'x') + "end");
        writeText(champ / "rurada.tlg", "14:03:09 Ladies 1\n");
        // Written in upper case, while the archive stores it as rolvabk.xml.
        writeText(champ / "ROLABBRV.XML", "<abbreviations/>\n");
    }

    sBackupOptions options()
    {
        sBackupOptions o;
        // Both callbacks capture this, so the options must not outlive the fixture.
        o.progress = [this](int iStep, int cntSteps) { steps.emplace_back(iStep, cntSteps); };
        o.diagnostic = [this](eBackupNote kind, const std::string &text) { notes.emplace_back(kind, text); };
        return o;
    }

    std::vector<std::string> notesOf(eBackupNote kind) const
    {
        std::vector<std::string> texts;
        for (const auto &n : notes)
            if (n.first == kind)
                texts.push_back(n.second);
        return texts;
    }

    HookRecorder hooks;
    // Every folder name is derived from this clock as YYYYMMDD-HHMMSS-mmm/.
    FixedClock clock{localTime(2024, 5, 3, 14, 3, 9, 7)};
    TempDir tmp;
    fs::path champ = tmp.path() / "champ";
    fs::path target = tmp.path() / "backups";
    std::vector<std::pair<int, int>> steps;
    std::vector<std::pair<eBackupNote, std::string>> notes;
    // Each item is a display name and a file name inside the championship folder; the names show
    // up in the hook trace.
    std::vector<sBackupItem> items{{"Ladies", "DATA001B.ROL"}, {"Men", "DATA002B.ROL"}};
};

TEST_F(BackupTest, ArchiveHoldsTheChosenFilesInATimeStampedFolder)
{
    const auto before = snapshot(champ);
    // The chosen name has no .zip, and the writer adds it.
    const auto result = rol::WriteBackupArchive(champ.string(), items, (target / "event").string(), options());

    EXPECT_TRUE(result.bSuccess);
    EXPECT_EQ(result.archivePath, (target / "event.zip").string());
    EXPECT_EQ(result.folderName, "20240503-140309-007/");

    const auto zip = readZipArchive(result.archivePath);
    ASSERT_TRUE(zip.bOpened);
    EXPECT_TRUE(zip.bIntact);
    // The folder entry comes first, then the items in the given order, then the time log and the
    // abbreviations.
    EXPECT_EQ(zip.order, "20240503-140309-007/\n"
                         "20240503-140309-007/DATA001B.ROL\n"
                         "20240503-140309-007/DATA002B.ROL\n"
                         "20240503-140309-007/rurada.tlg\n"
                         "20240503-140309-007/rolvabk.xml\n");
    // Each archive entry paired with the championship file whose content it must equal.
    const std::pair<const char *, const char *> sources[] = {{"DATA001B.ROL", "DATA001B.ROL"},
                                                             {"DATA002B.ROL", "DATA002B.ROL"},
                                                             {"rurada.tlg", "rurada.tlg"},
                                                             {"rolvabk.xml", "ROLABBRV.XML"}};
    for (const auto &[entry, source] : sources) {
        const auto &e = zip.entries.at(std::string("20240503-140309-007/") + entry);
        EXPECT_EQ(e.data, readText(champ / source)) << entry;
    }
    // libzip stores an entry that deflate would not make smaller; this one it compresses.
    EXPECT_EQ(zip.entries.at("20240503-140309-007/DATA002B.ROL").compression, 8);

    // One step per competition, the time log and the abbreviations, then the end.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    EXPECT_TRUE(notesOf(eBackupNote::Failure).empty());
    EXPECT_TRUE(notesOf(eBackupNote::Missing).empty());
    const std::string trace = hooks.debugText();
    EXPECT_NE(trace.find("Item... Ladies DATA001B.ROL\nItem... Men DATA002B.ROL\n"), std::string::npos);
    EXPECT_NE(trace.find("20240503-140309-007/rolvabk.xml " + (champ / "ROLABBRV.XML").string() + "\n"),
              std::string::npos);
    EXPECT_EQ(snapshot(champ), before);
}

TEST_F(BackupTest, WithoutCompetitionsOrExtrasOnlyTheFolderIsArchived)
{
    fs::remove(champ / "rurada.tlg");
    fs::remove(champ / "ROLABBRV.XML");
    // No items and both extras removed: only the folder entry is stored.
    const auto result = rol::WriteBackupArchive(champ.string(), {}, (target / "b").string(), options());

    EXPECT_TRUE(result.bSuccess);
    const auto zip = readZipArchive((target / "b.zip").string());
    ASSERT_TRUE(zip.bOpened);
    EXPECT_EQ(zip.order, "20240503-140309-007/\n");
    // Each missing extra gives one Missing note, and the abbreviations file is named in lower
    // case.
    EXPECT_EQ(notesOf(eBackupNote::Missing),
              (std::vector<std::string>{"File " + (champ / "rurada.tlg").string() + " not found!\n",
                                        "File " + (champ / "rolabbrv.xml").string() + " not found!\n"}));
    // Three steps for zero items: both absent extras still count, plus the end.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(BackupTest, LaterBackupIsAddedBesideTheEarlierOne)
{
    const std::string archive = (target / "event.zip").string();
    ASSERT_TRUE(rol::WriteBackupArchive(champ.string(), items, archive, options()).bSuccess);
    writeText(champ / "DATA001B.ROL", "changed since the first backup");
    // Same second, later millisecond: a folder of its own.
    clock.set(localTime(2024, 5, 3, 14, 3, 9, 8));
    ASSERT_TRUE(rol::WriteBackupArchive(champ.string(), {items[0]}, archive, options()).bSuccess);

    const auto zip = readZipArchive(archive);
    ASSERT_TRUE(zip.bIntact);
    // 5 entries from the first backup, plus a folder, one item, the time log and the abbreviations
    // from the second.
    EXPECT_EQ(zip.entries.size(), 5u + 4u);
    // The earlier folder keeps the old content.
    EXPECT_NE(zip.entries.at("20240503-140309-007/DATA001B.ROL").data, "changed since the first backup");
    EXPECT_EQ(zip.entries.at("20240503-140309-008/DATA001B.ROL").data, "changed since the first backup");
    EXPECT_EQ(zip.entries.count("20240503-140309-007/DATA002B.ROL"), 1u);
}

TEST_F(BackupTest, SameFolderNameAgainFailsAndKeepsTheArchive)
{
    const std::string archive = (target / "event.zip").string();
    ASSERT_TRUE(rol::WriteBackupArchive(champ.string(), items, archive, options()).bSuccess);
    const auto first = readZipArchive(archive);
    writeText(champ / "DATA002B.ROL", "other");

    // The clock is unchanged, so the folder name is the same as in the first backup.
    const auto result = rol::WriteBackupArchive(champ.string(), items, archive, options());
    EXPECT_FALSE(result.bSuccess);
    const auto failures = notesOf(eBackupNote::Failure);
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.front(), "Could not add directory 20240503-140309-007/\n");
    const auto again = readZipArchive(archive);
    // The refused backup leaves the archive unchanged, and DATA002B.ROL keeps its first content.
    EXPECT_EQ(again.order, first.order);
    EXPECT_EQ(again.entries.at("20240503-140309-007/DATA002B.ROL").data, std::string(3000, 'x') + "end");
}

TEST(BackupNames, ZipSuffixAndDefaultName)
{
    // .zip is added unless the name already ends in it, in any letter case. "zip" and "x.zipx" get
    // the suffix, and "dir.zip/x" does too because only the end of the name counts.
    const std::pair<const char *, const char *> cases[] = {
        {"backup", "backup.zip"}, {"b", "b.zip"},   {"zip", "zip.zip"},       {"EVENT.ZIP", "EVENT.ZIP"},
        {"a.Zip", "a.Zip"},       {".zip", ".zip"}, {"x.zipx", "x.zipx.zip"}, {"dir.zip/x", "dir.zip/x.zip"},
    };
    for (const auto &[chosen, expected] : cases)
        EXPECT_EQ(rol::BackupArchiveName(chosen), expected) << chosen;

    EXPECT_EQ(rol::DefaultBackupArchiveName("Landesmeisterschaft"), "Landesmeisterschaft.zip");
    // An empty name falls back to the default name.
    EXPECT_EQ(rol::DefaultBackupArchiveName(""), "Backup-Rinkscore.zip");
    // Milliseconds are padded to three digits: 60 becomes 060.
    EXPECT_EQ(rol::BackupFolderName(localTime(2031, 1, 2, 3, 4, 5, 60)), "20310102-030405-060/");
    EXPECT_EQ(rol::BackupFolderName(localTime(2024, 12, 31, 23, 59, 59, 999)), "20241231-235959-999/");
}

// Each bad case fails clearly, still adds what it can, and leaves the
// championship folder untouched.
struct BadCase {
    const char *pszName;
    std::function<std::string(const fs::path &target)> prepare; // returns the chosen archive name
    std::vector<sBackupItem> items;
    const char *pszFirstFailure; // beginning of the first failure text; %A: the archive, %C: the championship
    bool bArchiveReadable;       // an archive with the good files is there afterwards
    // What must be at the target afterwards, when no archive is.
    std::function<void(const fs::path &target, const std::string &archivePath)> checkTarget;
};

class BackupBadInput : public BackupTest, public ::testing::WithParamInterface<BadCase>
{
};

TEST_P(BackupBadInput, FailsClearlyAndAddsTheRest)
{
    const BadCase &c = GetParam();
    const std::string chosen = c.prepare(target);
    const auto before = snapshot(champ);

    const auto result = rol::WriteBackupArchive(champ.string(), c.items, chosen, options());

    EXPECT_FALSE(result.bSuccess);
    const auto failures = notesOf(eBackupNote::Failure);
    ASSERT_FALSE(failures.empty());
    std::string expected = c.pszFirstFailure;
    // The placeholders are filled from the result: %A the archive path, %L its lock file name, %C
    // the championship folder.
    const auto at = expected.find("%A");
    if (at != std::string::npos)
        expected.replace(at, 2, result.archivePath);
    const auto lockAt = expected.find("%L");
    if (lockAt != std::string::npos)
        expected.replace(lockAt, 2, rol::lockFileName(result.archivePath));
    const auto champAt = expected.find("%C");
    if (champAt != std::string::npos)
        expected.replace(champAt, 2, champ.string());
    // Only the beginning is compared, so a case may give just the start of a message, as
    // TargetIsAFolder does.
    EXPECT_EQ(failures.front().substr(0, expected.size()), expected);
    // Each failure note must also appear in the hook trace.
    EXPECT_NE(hooks.debugText().find(failures.front()), std::string::npos);
    // The last step reaches the total of items plus 3 even when the backup fails.
    EXPECT_EQ(steps.back(), std::make_pair(static_cast<int>(c.items.size()) + 3, static_cast<int>(c.items.size()) + 3));
    EXPECT_EQ(snapshot(champ), before);

    if (c.bArchiveReadable) {
        const auto zip = readZipArchive(result.archivePath);
        ASSERT_TRUE(zip.bIntact);
        EXPECT_EQ(zip.entries.at("20240503-140309-007/DATA002B.ROL").data, readText(champ / "DATA002B.ROL"));
        EXPECT_EQ(zip.entries.count("20240503-140309-007/rolvabk.xml"), 1u);
        // No entry name may contain "..", so an item naming a file outside the folder is not
        // stored under that name.
        for (const auto &entry : zip.entries)
            EXPECT_EQ(entry.first.find(".."), std::string::npos) << entry.first;
    } else {
        // No readable archive is expected, so the case checks what it left at the target instead.
        c.checkTarget(target, result.archivePath);
    }
}

const std::vector<sBackupItem> kTwo{{"Ladies", "DATA001B.ROL"}, {"Men", "DATA002B.ROL"}};

// The first four cases cover a target that cannot hold or be an archive, and each leaves the
// target as it was. The last two cases have a bad item, and each still yields an archive with the
// good files.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupBadInput,
    ::testing::Values(
        BadCase{"MissingFolder", [](const fs::path &t) { return (t / "no" / "such" / "event").string(); }, kTwo,
                "can't close zip archive `%A': Failure to create temporary file: No such file or directory\n", false,
                [](const fs::path &t, const std::string &) { EXPECT_FALSE(fs::exists(t / "no")); }},
        BadCase{"ParentIsAFile",
                [](const fs::path &t) {
                    // A plain file stands where a folder of the archive path should be.
                    writeText(t / "plain", "x");
                    return (t / "plain" / "event.zip").string();
                },
                // The archive's lock file cannot be made beside it: refused with its reason.
                kTwo, "can't open zip archive %L: not a directory; nothing was changed\n", false,
                [](const fs::path &t, const std::string &) { EXPECT_EQ(readText(t / "plain"), "x"); }},
        BadCase{"NotAZipFile",
                [](const fs::path &t) {
                    // An existing file named .zip that is not an archive must be left with its
                    // text.
                    writeText(t / "notes.zip", "these are my notes");
                    return (t / "notes.zip").string();
                },
                kTwo, "can't open zip archive %A: Not a zip archive\n", false,
                [](const fs::path &, const std::string &a) { EXPECT_EQ(readText(a), "these are my notes"); }},
        BadCase{"TargetIsAFolder",
                [](const fs::path &t) {
                    // A folder already holds the archive's name, and it must stay empty.
                    fs::create_directory(t / "taken.zip");
                    return (t / "taken.zip").string();
                },
                kTwo, "can't open zip archive %A: ", false,
                [](const fs::path &, const std::string &a) { EXPECT_TRUE(fs::is_empty(a)); }},
        BadCase{"DataFileVanished",
                [](const fs::path &t) { return (t / "event").string(); },
                {{"Gone", "DATA009B.ROL"}, {"Men", "DATA002B.ROL"}},
                "error creating file source for `%C/DATA009B.ROL': Can't open file: No such file or directory\n",
                true,
                nullptr},
        BadCase{"NameOutsideTheFolder",
                [](const fs::path &t) { return (t / "event").string(); },
                {{"Sneaky", "../champ/DATA001B.ROL"}, {"Men", "DATA002B.ROL"}},
                "Can't add the file ../champ/DATA001B.ROL\n",
                true,
                nullptr}),
    [](const ::testing::TestParamInfo<BadCase> &info) { return std::string(info.param.pszName); });

// The same vanished file yields two failures in order: one for making its file source and one for
// adding it.
TEST_F(BackupTest, VanishedDataFileIsReportedTwice)
{
    const auto result =
        rol::WriteBackupArchive(champ.string(), {{"Gone", "DATA009B.ROL"}}, (target / "e").string(), options());
    EXPECT_FALSE(result.bSuccess);
    const std::string path = (champ / "DATA009B.ROL").string();
    EXPECT_EQ(notesOf(eBackupNote::Failure),
              (std::vector<std::string>{"error creating file source for `" + path +
                                            "': Can't open file: No such file or directory\n",
                                        "Can't add the file " + path + "\n"}));
}

} // namespace
