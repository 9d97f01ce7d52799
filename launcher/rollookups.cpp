/*
 * Implements ILauncherLookups for Linux and provides the parsing helpers that implementation uses.
 * The PDF association comes from xdg-mime. Its desktop id is then looked up under applications/ in
 * the XDG data folders, and the program is taken from the Exec line of the Desktop Entry group.
 * Java comes from JAVA_HOME or from the java found on PATH, and the two Acrobat lookups always
 * fail. createSystemLookups hands the caller a new instance it owns.
 */
#include "launcher/rollookups.h"

#include "launcher/rolprocess.h"
#include "platform/rolsystem.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rol {

std::string programPathFromCommand(const std::string &command)
{
    // A quoted command yields the text between the first quote and the next one, or everything
    // after an unclosed quote: "\"/usr/bin/evince\" %U" gives /usr/bin/evince.
    if (!command.empty() && command[0] == '"') {
        const std::size_t end = command.find('"', 1);
        return command.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    // Unquoted, the program ends at the first blank. With no blank, or for an empty command, the
    // whole string is returned.
    return command.substr(0, command.find(' '));
}

namespace {

// Desktop files escape characters in their values (\s, \n, \t, \r, \\).
std::string unescapeDesktopValue(const std::string &value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is kept as it is.
        if (value[i] != '\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        switch (c) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        // Unknown escapes keep both characters, so sequences such as \$ survive for the quote
        // handling in desktopExecProgram.
        default:
            out += '\\';
            out += c;
            break;
        }
    }
    return out;
}

std::string trim(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // A text made only of whitespace gives an empty string.
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> dataFolders()
{
    std::vector<std::string> folders;
    const char *pszHome = std::getenv("XDG_DATA_HOME");
    if (pszHome != nullptr && *pszHome != '\0') {
        folders.emplace_back(pszHome);
    } else if (const char *pszUserHome = std::getenv("HOME"); pszUserHome != nullptr && *pszUserHome != '\0') {
        folders.push_back(std::string(pszUserHome) + "/.local/share");
    }
    const char *pszDirs = std::getenv("XDG_DATA_DIRS");
    const std::string dirs = (pszDirs != nullptr && *pszDirs != '\0') ? pszDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // The loop runs up to the last position so that the piece after the last colon is read. Empty
    // pieces are skipped: "a::b:" gives a and b.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        if (end > start)
            folders.push_back(dirs.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

bool isFile(const std::string &path)
{
    struct stat st {
    };
    // Only regular files count here, unlike findFile, which accepts any existing entry.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A desktop file id names a file below applications/; a '-' in the id may
// stand for a subfolder ("kde-viewer.desktop" is kde/viewer.desktop).
std::string findDesktopFile(const std::string &id)
{
    for (const std::string &folder : dataFolders()) {
        const std::string base = folder + "/applications/";
        std::string name = id;
        // The id is tried as it stands first.
        if (isFile(base + name))
            return base + name;
        for (std::size_t pos = name.find('-'); pos != std::string::npos; pos = name.find('-', pos + 1)) {
            // Dashes are replaced cumulatively from the left: "a-b-c.desktop" tries a/b-c.desktop
            // and then a/b/c.desktop, but never a-b/c.desktop.
            name[pos] = '/';
            if (isFile(base + name))
                return base + name;
        }
    }
    return std::string();
}

class LinuxLookups : public ILauncherLookups
{
public:
    int registry_get_dotpdf(std::string &progId) override
    {
        progId.clear();
        const std::string tool = findOnPath("xdg-mime");
        std::string output;
        // Fails when xdg-mime is not on PATH or its output cannot be captured.
        if (tool.empty() || !captureOutput({tool, "query", "default", "application/pdf"}, output))
            return -1;
        // Only the first line of the output is used, with its surrounding whitespace trimmed.
        const std::string id = trim(output.substr(0, output.find('\n')));
        if (id.empty())
            return -1;
        progId = id;
        return 0;
    }

    int registry_get_AcroHelper(const std::string &progId, std::string &command) override
    {
        command.clear();
        // The id is a file name; anything that leaves applications/ is no id.
        if (progId.empty() || progId.find('/') != std::string::npos || progId == "." || progId == "..")
            return -1;
        const std::string file = findDesktopFile(progId);
        std::string exec;
        if (file.empty() || !readDesktopExec(file, exec))
            return -1;
        std::string rest;
        std::string program = desktopExecProgram(exec, &rest);
        if (program.empty())
            return -1;
        // A bare program name is resolved through PATH; when it is not found there, it is kept as
        // it is.
        if (program.find('/') == std::string::npos) {
            const std::string found = findOnPath(program);
            if (!found.empty())
                program = found;
        }
        // The program is quoted so programPathFromCommand recovers it even with blanks. Exec
        // "evince %U" gives "\"/usr/bin/evince\" %U", because the rest keeps its leading blank.
        command = "\"" + program + "\"" + rest;
        return 0;
    }

    // Linux has no registered places for these two programs.
    int registry_get_AcrobatReaderExe(std::string &path) override
    {
        path.clear();
        return -1;
    }
    int registry_get_AcrobatExe(std::string &path) override
    {
        path.clear();
        return -1;
    }

    int registry_get_JavaPath(JavaKey, std::string &home) override
    {
        home.clear();
        // JAVA_HOME wins whatever the key, and its value is not checked here.
        if (const char *pszJavaHome = std::getenv("JAVA_HOME"); pszJavaHome != nullptr && *pszJavaHome != '\0') {
            home = pszJavaHome;
            return 0;
        }
        std::string java = findOnPath("java");
        if (java.empty())
            return -1;
        // /usr/bin/java is usually a chain of links into the runtime's bin folder.
        char resolved[PATH_MAX];
        // When realpath fails, the path found on PATH is used unresolved.
        if (realpath(java.c_str(), resolved) != nullptr)
            java = resolved;
        const std::size_t binSlash = java.rfind('/');
        const std::size_t homeSlash =
            binSlash == 0 || binSlash == std::string::npos ? std::string::npos : java.rfind('/', binSlash - 1);
        if (homeSlash == std::string::npos)
            return -1;
        home = homeSlash == 0 ? std::string("/") : java.substr(0, homeSlash);
        return 0;
    }

    bool findFile(const std::string &path) override
    {
        struct stat st {
        };
        // Any existing entry counts, directories included. An empty path is always false.
        return !path.empty() && stat(path.c_str(), &st) == 0;
    }

    std::string currentFolder() override
    {
        char buffer[PATH_MAX];
        // Gives an empty string when getcwd fails, for example on a path longer than the buffer.
        return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
    }
};

} // namespace

std::string desktopExecProgram(const std::string &exec, std::string *pRest)
{
    // The desktop-file escapes are undone first, so \s is a blank before splitting:
    // "\"/opt/My\\sApp/run\" --pdf %f" gives the program "/opt/My App/run" and the rest " --pdf
    // %f".
    const std::string value = unescapeDesktopValue(exec);
    std::size_t i = value.find_first_not_of(' ');
    std::string program;
    // A value of blanks only gives no program and an empty rest.
    if (i == std::string::npos) {
        if (pRest)
            pRest->clear();
        return program;
    }
    if (value[i] == '"') {
        // Inside quotes a backslash escapes '"', '`', '$' and '\'.
        for (++i; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            program += value[i];
        }
        // Steps past the closing quote. After an unclosed quote, the program runs to the end and
        // the rest is empty.
        if (i < value.size())
            ++i;
    } else {
        const std::size_t end = value.find(' ', i);
        program = value.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? value.size() : end;
    }
    if (pRest)
        *pRest = value.substr(i);
    return program;
}

bool readDesktopExec(const std::string &desktopFile, std::string &exec)
{
    std::ifstream in(desktopFile);
    std::string line;
    bool bInEntry = false;
    while (std::getline(in, line)) {
        // Files with CRLF line ends would otherwise keep a trailing CR in the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Only keys in the Desktop Entry group count; action groups and any other groups are
            // skipped.
            bInEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!bInEntry)
            continue;
        const std::size_t eq = line.find('=');
        // Keys are trimmed, so "Exec =" matches, but localized keys such as "Exec[de]" do not. The
        // first match wins.
        if (eq == std::string::npos || trim(line.substr(0, eq)) != "Exec")
            continue;
        exec = trim(line.substr(eq + 1));
        return true;
    }
    // Also reached when the file cannot be opened, since the first getline then fails.
    return false;
}

std::unique_ptr<ILauncherLookups> createSystemLookups()
{
    return std::make_unique<LinuxLookups>();
}

} // namespace rol
