/*
 * Joins folders with file names and makes a new, uniquely named folder, using only
 * std::filesystem.
 */
#include "CRinkscore/forms/rolselection.h"

#include <filesystem>
#include <system_error>

namespace rol {

namespace {

bool endsWithSeparator(const std::string &folder)
{
    if (folder.empty())
        return false;
    const char c = folder.back();
#ifdef _WIN32
    // On Windows both slash kinds count as an ending separator.
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

} // namespace

std::string JoinFolderAndFile(const std::string &folder, const std::string &fileName)
{
    std::string full = folder;
    if (!endsWithSeparator(full))
        full += static_cast<char>(std::filesystem::path::preferred_separator);
    full += fileName;
    return full;
}

std::string CreateNewFolderBelow(const std::string &parent)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overloads keep filesystem failures from throwing; they show up as an empty
    // result.
    if (parent.empty() || !fs::is_directory(fs::path(parent), ec))
        return std::string();
    // Index 0 is the plain name and 1..9 the numbered ones, so ten names are tried in all.
    for (int i = 0; i <= 9; ++i) {
        const std::string name = i == 0 ? std::string("New Folder") : "New Folder (" + std::to_string(i) + ")";
        const fs::path candidate = fs::path(parent) / name;
        // create_directory reports false for a name that already exists, so a
        // folder of the user is never taken over.
        if (fs::create_directory(candidate, ec) && !ec)
            return candidate.string();
    }
    return std::string();
}

} // namespace rol
