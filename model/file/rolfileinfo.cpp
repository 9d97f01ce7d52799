// Builds the full name of a data file, takes its spelling from the folder when only the case
// differs, and reads its size and modification time as DOS fields. init resets the object, makes a
// relative name absolute from the current folder, and looks for the name with scanFolderFiles and
// equalNoCase when nothing exists under the exact spelling. It then stats the result.
// scanFolderFiles sorts matches without regard to case, so the first match is always the same one.
#define ROL_MODULE "model/file/rolfileinfo"

#include "model/file/rolfileinfo.h"

#include "platform/rolplatform.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace {

char upperAscii(char c)
{
    // Only a to z change; any other byte, including non-ASCII, passes through unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperCopy(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = upperAscii(c);
    return out;
}

bool localTime(std::time_t t, std::tm &out)
{
#ifdef _WIN32
    return localtime_s(&out, &t) == 0;
#else
    return localtime_r(&t, &out) != nullptr;
#endif
}

} // namespace

namespace rol {

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

std::vector<std::string> scanFolderFiles(const fs::path &folder, const std::function<bool(const std::string &)> &filter)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return names;
    // increment(ec) does not throw, so a read error just ends the scan, and the names found so far
    // are still sorted and returned.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        std::error_code ecType;
        // If the entry's type cannot be read, is_directory gives false and the entry is kept.
        if (!filter(name) || it->is_directory(ecType))
            continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        const std::string ua = upperCopy(a);
        const std::string ub = upperCopy(b);
        // "abc" and "ABC" tie once uppercased; the exact comparison then puts "ABC" first, because
        // uppercase letters sort lower in ASCII.
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

} // namespace rol

// ---- toFileInformation ----------------------------------------------------------------------

void toFileInformation::init(const char *Filename)
{
    *this = toFileInformation();
    ROL_ASSERT(Filename != NULL);
    ROL_ASSERT(strlen(Filename) < toFileInformation_FullNameMax);

    // A relative name is taken from the current folder. When the full form
    // would not fit, the name is kept as given: it still names the same file.
    std::string full = Filename;
    if (!full.empty() && !fs::path(full).is_absolute()) {
        std::error_code ec;
        std::string cwd = fs::current_path(ec).string();
        if (!ec) {
            if (cwd.empty() || !rol::isPathSeparator(cwd.back()))
                cwd += rol::kPathSeparator;
            // The check leaves room for the terminator copied below; a name that would not fit
            // stays relative.
            if (cwd.size() + full.size() < toFileInformation_FullNameMax)
                full = cwd + full;
        }
    }
    std::memcpy(szFullName, full.c_str(), full.size() + 1);
    if (full.empty())
        return;

    // Take the name as the folder spells it when only its case differs.
    std::error_code ec;
    fs::path path(full);
    // symlink_status makes a dangling link count as existing, so its name is not respelled.
    if (!fs::exists(fs::symlink_status(path, ec)) && path.has_filename()) {
        const std::string wanted = path.filename().string();
        const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
        const std::vector<std::string> found =
            rol::scanFolderFiles(folder, [&wanted](const std::string &name) { return rol::equalNoCase(name, wanted); });
        if (!found.empty()) {
            // equalNoCase only matches names of equal length, so the replacement keeps the length
            // and still fits the buffer.
            const std::size_t stem = full.size() - wanted.size();
            full.replace(stem, wanted.size(), found.front());
            std::memcpy(szFullName, full.c_str(), full.size() + 1);
        }
    }

    struct stat st {
    };
    if (::stat(szFullName, &st) != 0)
        return;
    // Files larger than INT32_MAX report INT32_MAX.
    iSize = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
    std::tm tm{};
    // A DOS date holds years 1980 to 2107 in seven bits; outside them, date and time stay 0.
    if (localTime(st.st_mtime, tm) && tm.tm_year >= 80 && tm.tm_year <= 207) {
        // For example, 15 March 2024 gives (44<<9)|(3<<5)|15 = 22639.
        wDate = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
        // Seconds are stored halved, so times have two-second steps; 13:45:31 gives
        // (13<<11)|(45<<5)|15 = 28079.
        wTime = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    }
}

void toFileInformation::getFullName(char *pszBuffer, std::size_t Max) const
{
    const std::size_t l = std::strlen(szFullName);
    ROL_ASSERT(pszBuffer != NULL);
    ROL_ASSERT(l + 1 < Max);
    std::memcpy(pszBuffer, szFullName, l + 1);
}
