// The steps of the main program's start-up that do not need a window: the
// command line, the home folder, the optional updater beside the program and
// the two configuration files.
#pragma once

#include <string>
#include <vector>

namespace rol {

// Options by POSIX getopt rules with the option string "dD": -d and -D (also
// together, "-dD") switch debug mode on; "--" and the first argument that is
// not an option end the options; unknown letters are ignored. args are the
// arguments without the program name. Returns whether debug mode is asked for.
bool ParseDebugOptions(const std::vector<std::string> &args);

// The splash and about box text of the version: "version.build".
std::string MakeVersionText(const std::string &version, const std::string &buildId);

// The championship home folder below the documents folder ("rurada") becomes
// the championship folder. Shows "Can't get Rinkscore Data Directory" when
// there is no documents folder. Returns the folder, empty when there is none.
std::string SetUpHomeFolder();

// Creates the championship folder with its missing parents; a folder that
// cannot be created is shown with its name, and start-up goes on. Returns
// whether the folder exists.
bool CreateChampionshipFolder();

// Copies the competition files of a demo championship into the folder
// "Demo" below the championship folder, once: nothing happens when "Demo"
// exists already (nothing of the user's is ever overwritten) or when the
// source is not a folder. Returns the number of files copied.
int InstallDemoChampionship(const std::string &sourceFolder);

// The championship folder the user chose last, kept in the program's settings
// (organisation "Tallwood", application "Rinkscore", key
// "Championship/Folder"); empty when none was kept.
std::string RememberedChampionshipFolder();
// Keeps the folder for the next start; an empty one forgets it.
void RememberChampionshipFolder(const std::string &folder);
// Makes the remembered folder the championship folder when it still is a
// folder, so that the program starts where the user stopped. Returns whether.
bool UseRememberedChampionshipFolder();

// The demo championship shipped with the program
// (rol::programDataFolder()/demo-championship); ROL_DEMO_CHAMPIONSHIP names
// another one. Empty when there is none.
std::string DemoChampionshipSource();

// The data files named on the command line: every argument after the
// options ("-d", "-D", "--"); args without the program name. Relative paths
// stay relative.
std::vector<std::string> FileArguments(const std::vector<std::string> &args);

// Runs the updater "Run_Version_Update" from the program's folder when it is
// there and waits until it has ended. Returns 0 when it ran, else 1.
int RunVersionUpdate(const std::string &programFolder);

// Reads RERIZI.INI (found by LocateFile); missing or faulty files are traced
// and the defaults stay. Returns the number of errors.
int LoadConfigurationFile();

// Reads ROLABBRV.XML. A damaged file does not stop the program: the reader's
// message (file, line, reason) is shown and the registry stays empty, so
// lists show the short codes. Returns whether a file was loaded.
bool LoadAbbreviationsFile();

} // namespace rol
