// What both forms launchers share: finding the PDF viewer, the Java runtime and
// the generator archive jsheetgen.jar, and building the generator's command.
#pragma once

#include "launcher/rollookups.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rol {

// Size of a command buffer, terminating NUL included.
constexpr std::size_t LAUNCHER_COMMAND_BUFFER = 1024;
// The longest order file path the windowed launcher keeps.
constexpr std::size_t LAUNCHER_MAX_ORDER_PATH = 1023;

// The native folder separator and the Java program below a Java home.
#ifdef _WIN32
constexpr char LAUNCHER_SEPARATOR = '\\';
#define ROL_JAVA_PROGRAM "bin\\java.exe"
#else
constexpr char LAUNCHER_SEPARATOR = '/';
#define ROL_JAVA_PROGRAM "bin/java"
#endif

// Progress lines of a search. The console launcher prints the Always lines in
// any case and the Trace lines only in debug mode; the windowed launcher shows
// them all.
enum class LineKind { Trace, Always };
using LauncherLineSink = std::function<void(LineKind, const std::string &line)>;

struct ViewerSearch {
    bool bFound = false;
    std::string path; // empty when none was found
};
// Tries the file association, then the Reader, then Acrobat.
ViewerSearch findViewer(ILauncherLookups &lookups, const LauncherLineSink &sink);

struct JavaSearch {
    bool bFound = false;
    std::string home;
    std::string program; // the home followed by the Java program, even when not found
};
JavaSearch findJava(ILauncherLookups &lookups, JavaKey key);

struct ArchiveSearch {
    bool bFound = false;
    std::string folder; // the launcher's folder, or its whole path without a separator
    std::string path;
};
// The archive lies beside the launcher (the folder of launcherPath), or, for
// an installed launcher in PREFIX/bin, in PREFIX/share/rinkscore.
ArchiveSearch findArchive(ILauncherLookups &lookups, const std::string &launcherPath);

// The generator's command: the command line as the user sees it, and the
// argument list the generator is started with. The line is only ever shown;
// the program runs from the list, so a quote in a path cannot change it.
struct GeneratorCommand {
    std::string line;
    std::vector<std::string> args;
};
GeneratorCommand makeGeneratorCommand(const std::string &javaProgram, const std::string &viewer,
                                      const std::string &archive, const std::string &orderFile);

struct CommandLineFlags {
    bool bJavaFound = false;
    bool bViewerFound = false;
    bool bArchiveFound = false;
};

// The windowed launcher's search: writes its progress through writeLine and,
// when Java, viewer and archive are all found, the command into out.
bool buildCommandLine(ILauncherLookups &lookups, const std::string &launcherPath, const std::string &orderFile,
                      const std::function<void(const std::string &)> &writeLine, CommandLineFlags &flags,
                      GeneratorCommand &out);

// The windowed launcher's order file path: the rest of its command line.
std::string orderPathFromArguments(int argc, const char *const *argv);

// The console launcher from its command line to its exit code.
int sheetgenMain(int argc, char **argv, ILauncherLookups &lookups);

} // namespace rol
