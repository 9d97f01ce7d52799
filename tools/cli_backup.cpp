#include "tools/cli_backup.h"

#include "backup/rolbackup.h"
#include "model/src/rolchampionship.h"
#include "model/src/rolfile.h"
#include "tools/cli.h"

#include <filesystem>
#include <ostream>

namespace rol::cli {

namespace {

std::string withoutNewline(const std::string &text)
{
    return (!text.empty() && text.back() == '\n') ? text.substr(0, text.size() - 1) : text;
}

} // namespace

int runBackupCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const Command &self = commandNamed("backup");
    if (wantsHelp(args)) {
        printUsage(out, self);
        out << "\nWrites the competition data files DATAFILE... of the championship folder\n"
               "FOLDER (every competition of the folder when none is named), its time log\n"
               "and its abbreviations file into a folder named by the date and time in the\n"
               "zip archive ARCHIVE (\".zip\" is appended unless the name ends in it). An\n"
               "existing archive keeps its contents and gets the new folder beside them.\n";
        return EXIT_OK;
    }

    std::vector<std::string> positional;
    std::string archive;
    bool bArchiveGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size() || bArchiveGiven) {
                printUsage(err, self);
                return EXIT_USAGE;
            }
            archive = args[++i];
            bArchiveGiven = true;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            err << "rinkscore-cli: backup: unknown option '" << args[i] << "'\n";
            printUsage(err, self);
            return EXIT_USAGE;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.empty() || !bArchiveGiven || archive.empty()) {
        printUsage(err, self);
        return EXIT_USAGE;
    }

    const std::string folder = positional[0];
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "rinkscore-cli: " << folder << ": no such championship folder\n";
        return EXIT_FAILED;
    }

    std::vector<sBackupItem> items;
    if (positional.size() == 1) {
        std::vector<sRolFileSearchRec> files;
        _Championship::listCompetitionFilesIn(folder.c_str(), files);
        for (const sRolFileSearchRec &rec : files)
            items.push_back({rec.szCompetition, rec.szFileName});
    } else {
        for (std::size_t i = 1; i < positional.size(); ++i) {
            // The competition's name only labels the trace; a file that cannot
            // be read is reported by the backup itself.
            char szCompetition[ROL_SEARCH_NAME_MAX] = "";
            const std::string path = (std::filesystem::path(folder) / positional[i]).string();
            ReadCompetitionHeader(path.c_str(), nullptr, 0, nullptr, 0, nullptr, 0, szCompetition,
                                  sizeof szCompetition);
            items.push_back({szCompetition, positional[i]});
        }
    }

    sBackupOptions options;
    options.diagnostic = [&err](eBackupNote kind, const std::string &text) {
        if (kind != eBackupNote::Trace)
            err << "rinkscore-cli: " << withoutNewline(text) << "\n";
    };
    const sBackupResult result = WriteBackupArchive(folder, items, archive, options);
    if (!result.bSuccess) {
        err << "rinkscore-cli: " << BACKUP_FAILURE_TEXT << "\n";
        return EXIT_FAILED;
    }
    out << result.archivePath << ": " << result.folderName << " with " << items.size()
        << (items.size() == 1 ? " competition\n" : " competitions\n");
    out << BACKUP_SUCCESS_TEXT << "\n";
    return EXIT_OK;
}

} // namespace rol::cli
