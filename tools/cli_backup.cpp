/*
 * Runs the backup command. It reads FOLDER, optional DATAFILE names and -o ARCHIVE, checks that
 * the folder exists, and builds a list of items, each a competition name with its file. The list
 * holds either every competition file the championship lists in the folder or the named files,
 * whose names are read from their headers. The list goes to WriteBackupArchive. Failure notes are
 * written to err as they arrive; notes about missing files are collected and printed to out only
 * after a successful backup, followed by the archive path, the new folder's name and the number of
 * competitions.
 */
#include "tools/cli_backup.h"

#include "backup/rolbackup.h"
#include "model/competition/rolchampionship.h"
#include "model/file/rolfile.h"
#include "tools/cli.h"
#include "tools/cli_args.h"

#include <filesystem>
#include <ostream>

namespace rol::cli {

namespace {

// Removes one trailing newline, so that adding "\n" ends each note with exactly one line break;
// "a\n\n" becomes "a\n".
std::string withoutNewline(const std::string &text)
{
    return (!text.empty() && text.back() == '\n') ? text.substr(0, text.size() - 1) : text;
}

} // namespace

int runBackupCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::string folder, archive;
    std::vector<std::string> dataFiles;
    CommandLine line("backup", "Writes the competition data files DATAFILE... of the championship folder\n"
                               "FOLDER (every competition of the folder when none is named), its time log\n"
                               "and its abbreviations file into a folder named by the date and time in the\n"
                               "zip archive ARCHIVE (\".zip\" is appended unless the name ends in it). An\n"
                               "existing archive keeps its contents and gets the new folder beside them.\n");
    line.championshipFolder(folder);
    line.texts("DATAFILE", dataFiles, "", "data files of the folder (default: every competition)");
    line.text("-o", archive, "ARCHIVE", "the zip archive");
    // A value here means help was printed or the command line was refused.
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    // When both are missing, only the missing FOLDER is named.
    if (!line.given("FOLDER") || archive.empty())
        return line.usageError(err, line.given("FOLDER") ? "-o ARCHIVE is needed" : "a championship FOLDER is needed");

    // The error_code overload makes a missing or unreadable path return false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "rinkscore-cli: " << folder << ": no such championship folder\n";
        return EXIT_FAILED;
    }

    std::vector<sBackupItem> items;
    // No DATAFILE was named, so every competition file the championship finds in the folder is
    // backed up.
    if (dataFiles.empty()) {
        std::vector<sRolFileSearchRec> files;
        _Championship::listCompetitionFilesIn(folder.c_str(), files);
        for (const sRolFileSearchRec &rec : files)
            items.push_back({rec.szCompetition, rec.szFileName});
    } else {
        for (const std::string &dataFile : dataFiles) {
            // The competition's name only labels the trace; a file that cannot
            // be read is reported by the backup itself.
            char szCompetition[ROL_SEARCH_NAME_MAX] = "";
            // The named file is taken relative to FOLDER.
            const std::string path = (std::filesystem::path(folder) / dataFile).string();
            ReadCompetitionHeader(path.c_str(), nullptr, 0, nullptr, 0, nullptr, 0, szCompetition,
                                  sizeof szCompetition);
            items.push_back({szCompetition, dataFile});
        }
    }

    sBackupOptions options;
    // Failures go to the error output; a missing optional file is only a
    // note beside the result, so that an error output names only what failed.
    std::vector<std::string> notes;
    // Captures err and notes by reference; both are locals of this function and stay alive for the
    // whole WriteBackupArchive call.
    options.diagnostic = [&err, &notes](eBackupNote kind, const std::string &text) {
        if (kind == eBackupNote::Failure)
            err << "rinkscore-cli: " << withoutNewline(text) << "\n";
        else if (kind == eBackupNote::Missing)
            notes.push_back(withoutNewline(text));
    };
    const sBackupResult result = WriteBackupArchive(folder, items, archive, options);
    // On failure the collected notes are dropped and only the failure text is printed.
    if (!result.bSuccess) {
        err << "rinkscore-cli: " << BACKUP_FAILURE_TEXT << "\n";
        return EXIT_FAILED;
    }
    for (const std::string &note : notes)
        out << note << "\n";
    // The count is the number of items handed over; three items print "with 3 competitions".
    out << result.archivePath << ": " << result.folderName << " with " << items.size()
        << (items.size() == 1 ? " competition\n" : " competitions\n");
    out << BACKUP_SUCCESS_TEXT << "\n";
    return EXIT_OK;
}

} // namespace rol::cli
