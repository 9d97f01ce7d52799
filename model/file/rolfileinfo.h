// The full name of a competition's data file as the folder spells it, with
// its DOS time, date and size; and the folder scan that finds names without
// regard to case, in alphabetical order, as the file systems the data files
// come from do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- the full name of a competition's data file --------------------------------------

constexpr std::size_t toFileInformation_FullNameMax = 256;

class toFileInformation
{
public:
    // Clears everything, stores the name made full (relative names are taken
    // from the current folder) and, when the file exists, takes the spelling
    // of its name as the folder holds it and its DOS time, date and size.
    void init(const char *Filename);
    // Copies the full name; the buffer must hold it and its terminator.
    void getFullName(char *pszBuffer, std::size_t Max) const;
    const char *fullName() const { return szFullName; }

    uint16_t getTime() const { return wTime; }
    uint16_t getDate() const { return wDate; }
    int32_t getSize() const { return iSize; }

private:
    uint16_t wTime = 0; // DOS format, local time
    uint16_t wDate = 0;
    int32_t iSize = 0;
    char szFullName[toFileInformation_FullNameMax] = {};
};

// ---- folder scans ----------------------------------------------------------------------

namespace rol {

// The folder separator of file names, and whether a character separates
// folders (Windows takes both slashes).
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
inline bool isPathSeparator(char c)
{
    return c == '\\' || c == '/';
}
#else
constexpr char kPathSeparator = '/';
inline bool isPathSeparator(char c)
{
    return c == '/';
}
#endif

// Letters compared without regard to case (ASCII only, as the file names are).
bool equalNoCase(std::string_view a, std::string_view b);

// Names of the folder's entries that are not folders and pass the filter,
// in alphabetical order without regard to case (exact spelling breaks ties).
// A folder that cannot be read gives no names.
std::vector<std::string> scanFolderFiles(const std::filesystem::path &folder,
                                         const std::function<bool(const std::string &)> &filter);

} // namespace rol
