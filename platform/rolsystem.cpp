/*
 * Answers where things are on this system, reading the environment and the file system anew on
 * each call. On Linux the documents folder comes from HOME plus the XDG user-dirs setting; on
 * Windows it comes from USERPROFILE. The file also finds the executable's folder, the shared-data
 * folder beside it, and executables along PATH. Platform differences stay in the separator
 * constants, isSeparator, isExecutableFile and the #ifdef branches, so searchPathFolders and
 * findOnPath share one body. A failure gives an empty string or list, never an error.
 */
#include "platform/rolsystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace rol {

namespace {

#ifdef _WIN32
// Separator between PATH entries, and the one that joins a folder and a name in findOnPath.
constexpr char PathListSeparator = ';';
constexpr char DirSeparator = '\\';
#else
constexpr char PathListSeparator = ':';
constexpr char DirSeparator = '/';
#endif

bool isSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// Removes only one trailing separator: HOME="/home/a/" gives "/home/a", and HOME="/" gives "", so
// paths built from it as home + "/..." still start at the root.
std::string stripOneSeparator(std::string folder)
{
    if (!folder.empty() && isSeparator(folder.back()))
        folder.pop_back();
    return folder;
}

#ifndef _WIN32
void skipBlanks(std::string_view &rest)
{
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
}

// The value of the last valid XDG_DOCUMENTS_DIR line of a user-dirs.dirs
// file, with $HOME expanded; empty when the file has none.
std::string xdgDocumentsSetting(const std::string &settingsFile, const std::string &home)
{
    std::ifstream in(settingsFile);
    std::string line;
    std::string documents;
    // A settings file that cannot be opened makes getline fail at once; the result is then empty
    // and the caller uses Documents in the home folder.
    while (std::getline(in, line)) {
        std::string_view rest(line);
        skipBlanks(rest);
        static constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
        // The key must begin the line after blanks, so a line starting with '#' never matches;
        // "XDG_DOCUMENTS_DIRX=..." fails the '=' test below.
        if (rest.substr(0, kKey.size()) != kKey)
            continue;
        rest.remove_prefix(kKey.size());
        skipBlanks(rest);
        if (rest.empty() || rest.front() != '=')
            continue;
        rest.remove_prefix(1);
        skipBlanks(rest);

        std::string value;
        // Inside quotes a backslash takes the next character as it is and the value ends at the
        // first unescaped quote; an unquoted value ends at a blank or '#'.
        if (!rest.empty() && rest.front() == '"') {
            rest.remove_prefix(1);
            for (std::size_t i = 0; i < rest.size() && rest[i] != '"'; ++i) {
                if (rest[i] == '\\' && i + 1 < rest.size())
                    ++i;
                value += rest[i];
            }
        } else {
            value = std::string(rest.substr(0, rest.find_first_of(" \t#")));
        }

        static constexpr std::string_view kHomeVar = "$HOME";
        // Example: with home "/home/a", "$HOME/Docs" becomes "/home/a/Docs" and "$HOME" alone
        // becomes "/home/a"; "$HOMEDIR/x" is left as it is and then fails the absolute-path test.
        if (value.compare(0, kHomeVar.size(), kHomeVar) == 0 &&
            (value.size() == kHomeVar.size() || value[kHomeVar.size()] == '/'))
            value = home + value.substr(kHomeVar.size());
        // Only absolute folders are valid settings; the last valid line wins.
        if (!value.empty() && value.front() == '/')
            documents = value;
    }
    // Strips every trailing '/' but keeps a lone "/", so the root folder stays a possible answer.
    while (documents.size() > 1 && documents.back() == '/')
        documents.pop_back();
    return documents;
}
#endif

bool isExecutableFile(const std::string &path)
{
#ifdef _WIN32
    // On Windows any regular file counts; elsewhere it must also be executable for the current
    // user, as access(X_OK) checks.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
#else
    struct stat st {
    };
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
#endif
}

} // namespace

std::string documentsFolder()
{
#ifdef _WIN32
    const char *pszProfile = std::getenv("USERPROFILE");
    if (pszProfile == nullptr || *pszProfile == '\0')
        return {};
    return stripOneSeparator(pszProfile) + "\\Documents";
#else
    const char *pszHome = std::getenv("HOME");
    if (pszHome == nullptr || *pszHome == '\0')
        return {};
    const std::string home = stripOneSeparator(pszHome);

    const char *pszConfig = std::getenv("XDG_CONFIG_HOME");
    // A relative or unset XDG_CONFIG_HOME is ignored in favour of ~/.config.
    const std::string configHome =
        (pszConfig != nullptr && pszConfig[0] == '/') ? std::string(pszConfig) : home + "/.config";
    const std::string documents = xdgDocumentsSetting(configHome + "/user-dirs.dirs", home);
    return documents.empty() ? home + "/Documents" : documents;
#endif
}

std::string programFolder()
{
#ifdef _WIN32
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    // A return of MAX_PATH means the path was cut to fit the buffer, so it is not used.
    if (n == 0 || n >= MAX_PATH)
        return {};
    return fs::path(buffer).parent_path().string();
#else
    std::error_code ec;
    // Reads the link to the running executable that /proc provides; where it cannot be read the
    // error code gives an empty answer.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
#endif
}

std::string programDataFolder()
{
    const std::string program = programFolder();
    if (program.empty())
        return {};
    // Example: a program in /usr/bin gives /usr/share/rinkscore; a missing folder or a failed
    // status check gives "".
    const fs::path data = fs::path(program).parent_path() / "share" / "rinkscore";
    std::error_code ec;
    return fs::is_directory(data, ec) ? data.string() : std::string();
}

std::vector<std::string> searchPathFolders()
{
    std::vector<std::string> folders;
    const char *pszPath = std::getenv("PATH");
    if (pszPath == nullptr)
        return folders;
    const std::string list = pszPath;
    // Example: PATH="/bin::/usr/bin:" yields /bin and /usr/bin; an empty PATH yields no folders,
    // as an unset one does.
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = list.find(PathListSeparator, start);
        const std::string dir = list.substr(start, sep == std::string::npos ? sep : sep - start);
        if (!dir.empty())
            folders.push_back(dir);
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    return folders;
}

std::string findOnPath(const std::string &name)
{
    if (name.empty())
        return {};
    // A name holding any separator is refused rather than resolved, so a relative name is never
    // looked up against the current folder.
    for (char c : name)
        if (isSeparator(c))
            return {};
    for (const std::string &dir : searchPathFolders()) {
        const std::string candidate = dir + DirSeparator + name;
        // The first folder in PATH order that holds a matching executable wins; later folders are
        // not checked.
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace rol
