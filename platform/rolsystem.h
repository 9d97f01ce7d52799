// What the program asks the operating system about where things are: the
// user's documents folder, the folder of the running program and the folders
// of the program search path. Every such question goes through here, so that
// a port to another system changes this file pair and nothing above it.
//
// Paths are the system's own bytes (UTF-8 on Linux). Nothing is cached: each
// call reads the environment as it is now, so tests can change it.
#pragma once

#include <string>
#include <vector>

namespace rol {

// The user's documents folder the way the desktop names it: on Linux the
// XDG_DOCUMENTS_DIR setting of user-dirs.dirs (in XDG_CONFIG_HOME, else
// ~/.config; only absolute folders count, the last valid line wins), else
// Documents in the home folder; on Windows Documents in the user profile.
// Without a trailing separator; empty when there is no home folder.
std::string documentsFolder();

// The folder that holds the running program's executable; empty when the
// system does not tell.
std::string programFolder();

// The folder of the programs' shared data (the demo championship, the forms
// generator): PREFIX/share/rinkscore for a program in PREFIX/bin, as the
// package installs it and the build folder lays it out. Empty when that
// folder does not exist; never the current folder.
std::string programDataFolder();

// The folders of PATH in their order. Empty entries are left out: they would
// name whatever folder the program happens to run in.
std::vector<std::string> searchPathFolders();

// The first executable file called name in the folders of PATH, or "" when
// there is none or name holds a separator (a path is never looked up).
std::string findOnPath(const std::string &name);

} // namespace rol
