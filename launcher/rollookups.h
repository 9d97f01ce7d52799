// Where the launchers learn about the PDF viewer and the Java runtime. The
// launchers ask the same questions on every system; each system answers them
// its own way (on Windows from the registry, on Linux from the desktop's
// default application for PDF files and from JAVA_HOME or PATH), and tests
// answer them from a table.
#pragma once

#include <memory>
#include <string>

namespace rol {

// Which Java home is asked for: the windowed launcher asks for the current
// version's home, the console launcher for the home of its fixed version.
enum class JavaKey { CurrentVersion, Fixed14 };

class ILauncherLookups
{
public:
    virtual ~ILauncherLookups() = default;

    // Each read fills its out value and returns 0, or returns -1 and leaves the
    // value empty when the system knows no answer.

    // The program identifier of PDF files (on Linux the desktop file id).
    virtual int registry_get_dotpdf(std::string &progId) = 0;
    // The open command of that identifier (on Linux the desktop file's Exec,
    // with its program given as a full path in double quotes).
    virtual int registry_get_AcroHelper(const std::string &progId, std::string &command) = 0;
    // The Reader's and Acrobat's own program paths.
    virtual int registry_get_AcrobatReaderExe(std::string &path) = 0;
    virtual int registry_get_AcrobatExe(std::string &path) = 0;
    // The home folder of the Java runtime.
    virtual int registry_get_JavaPath(JavaKey key, std::string &home) = 0;

    // True when the path names an existing entry.
    virtual bool findFile(const std::string &path) = 0;
    // The current folder, or "" when it cannot be read.
    virtual std::string currentFolder() = 0;
};

// The answers of the system the program runs on.
std::unique_ptr<ILauncherLookups> createSystemLookups();

// The program path of an open command: the text inside the leading double
// quotes when it starts with one, else the text up to the first blank.
std::string programPathFromCommand(const std::string &command);

// Linux: the program path in a desktop file's Exec value (escapes and quoting
// resolved), and the Exec value of a desktop file's [Desktop Entry] group.
std::string desktopExecProgram(const std::string &exec, std::string *pRest = nullptr);
bool readDesktopExec(const std::string &desktopFile, std::string &exec);

} // namespace rol
