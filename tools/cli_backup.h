// backup: the zip archive of a championship folder's competitions, time log
// and abbreviations file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace rol::cli {

// backup FOLDER [DATAFILE...] -o ARCHIVE
int runBackupCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace rol::cli
