// The backup archive of a championship folder: the chosen competition data
// files, the time log and the abbreviations file, written into one zip
// archive. Inside the archive every file of one backup lies in a folder named
// by the date and time of the backup (down to the millisecond), so that
// several backups added to the same archive can be unpacked side by side.
//
// Only the archive is written; the championship folder is only read.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace rol {

// "YYYYMMDD-hhmmss-mmm/": the folder inside the archive that holds the files
// of one backup, named by the local time t.
std::string BackupFolderName(std::chrono::system_clock::time_point t);

// The archive name as written: ".zip" is appended unless the name already
// ends in ".zip" (in any case).
std::string BackupArchiveName(const std::string &chosenName);
// The name the save dialog proposes: the championship name with ".zip", or
// "Backup-Rinkscore.zip" when the championship has no name.
std::string DefaultBackupArchiveName(const std::string &championship);

// Names of the two extra files in the championship folder, and the name the
// abbreviations file has inside the archive.
constexpr const char *BACKUP_TIME_LOG = "rurada.tlg";
constexpr const char *BACKUP_ABBREVIATIONS = "rolabbrv.xml";
constexpr const char *BACKUP_ABBREVIATIONS_ENTRY = "rolvabk.xml";

// The final messages of a backup, with the captions they are shown under.
constexpr const char *BACKUP_SUCCESS_TEXT = "Backup success!";
constexpr const char *BACKUP_SUCCESS_CAPTION = "Information";
constexpr const char *BACKUP_FAILURE_TEXT = "Backup ended with errors!";
constexpr const char *BACKUP_FAILURE_CAPTION = "Error";

// One competition chosen for the backup.
struct sBackupItem {
    std::string competition; // the competition's name, for the trace
    std::string fileName;    // the data file's name in the championship folder, without folder
};

enum class eBackupNote {
    Trace,   // what is being done
    Missing, // an optional file is not there: noted, the backup goes on
    Failure, // a step failed: the backup ends with errors
};

struct sBackupOptions {
    // Called once after each competition, after the time log and after the
    // abbreviations file, and a last time with iStep == cntSteps when the
    // backup has ended, however it ended. cntSteps is the number of
    // competitions plus 3.
    std::function<void(int iStep, int cntSteps)> progress;
    // Every diagnostic text (also written to the debug console), with its kind.
    std::function<void(eBackupNote kind, const std::string &text)> diagnostic;
};

struct sBackupResult {
    bool bSuccess = false;   // every step succeeded
    std::string archivePath; // the archive name after the ".zip" rule
    std::string folderName;  // the folder inside the archive
};

// Writes the backup of the competitions `items` of the championship folder
// `homeFolder` into the archive `chosenName` (after the ".zip" rule). The
// folder inside the archive is named by rol::now() in local time. An
// existing archive is opened and the new folder added to it. A failed step is
// reported and the remaining files are still added; a missing time log or
// abbreviations file is only noted.
sBackupResult WriteBackupArchive(const std::string &homeFolder, const std::vector<sBackupItem> &items,
                                 const std::string &chosenName, const sBackupOptions &options = {});

} // namespace rol
