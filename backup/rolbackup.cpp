#define ROL_MODULE "backup/rolbackup"

#include "backup/rolbackup.h"

#include "platform/clock.h"
#include "platform/rolfileio.h"
#include "platform/rolplatform.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <sys/types.h>

#if !defined(S_ISREG) && defined(S_IFMT) && defined(S_IFREG)
#define S_ISREG(m) (((m)&S_IFMT) == S_IFREG)
#endif

namespace fs = std::filesystem;

namespace rol {

namespace {

std::string formatText(const char *pszFormat, ...) ROL_PRINTF_FORMAT(1, 2);
std::string formatText(const char *pszFormat, ...)
{
    char buffer[DEBUG_PRINT_BUFFER * 2];
    va_list args;
    va_start(args, pszFormat);
    const int n = std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    va_end(args);
    if (n < 0)
        return std::string();
    return std::string(buffer, std::min(static_cast<std::size_t>(n), sizeof buffer - 1));
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// A name that stays inside the folder it is joined to and inside the backup
// folder of the archive.
bool isPlainFileName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The file `name` in `folder`, found as the original file system finds it:
// without regard to case, the exact spelling first, otherwise the first
// match in name order. Empty when there is none.
std::string findInFolder(const std::string &folder, const std::string &name)
{
    std::error_code ec;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string found = it->path().filename().string();
        if (!equalNoCase(found, name))
            continue;
        std::error_code ecType;
        if (!it->is_regular_file(ecType))
            continue;
        if (found == name)
            return it->path().string();
        matches.push_back(it->path().string());
    }
    if (matches.empty())
        return std::string();
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

class cBackupWriter
{
public:
    cBackupWriter(const sBackupOptions &options)
        : m_options(options)
    {
    }

    void note(eBackupNote kind, const std::string &text)
    {
        debugPrint("%s", text.c_str());
        if (m_options.diagnostic)
            m_options.diagnostic(kind, text);
    }
    void fail(const std::string &text)
    {
        m_bFailed = true;
        note(eBackupNote::Failure, text);
    }
    void step(int cntSteps)
    {
        ++m_iStep;
        if (m_options.progress)
            m_options.progress(std::min(m_iStep, cntSteps), cntSteps);
    }
    bool failed() const { return m_bFailed; }

    // Adds the file at `path` under `entryName`. The file is read here, not
    // when the archive is closed: a file that vanished or cannot be read then
    // fails alone instead of making the whole archive unwritable.
    bool addFile(zip_t *pZip, const std::string &entryName, const std::string &path)
    {
        note(eBackupNote::Trace, formatText("%s %s\n", entryName.c_str(), path.c_str()));

        void *pData = nullptr;
        std::size_t size = 0;
        std::time_t mtime = 0;
        int iErrno = 0;
        if (!readWholeFile(path, &pData, &size, &mtime, &iErrno)) {
            zip_error_t error;
            zip_error_init(&error);
            zip_error_set(&error, ZIP_ER_OPEN, iErrno);
            fail(formatText("error creating file source for `%s': %s\n", path.c_str(), zip_error_strerror(&error)));
            zip_error_fini(&error);
            return false;
        }
        zip_source_t *pSource = zip_source_buffer(pZip, pData, size, 1);
        if (pSource == nullptr) {
            std::free(pData);
            fail(formatText("error creating file source for `%s': %s\n", path.c_str(), zip_strerror(pZip)));
            return false;
        }
        const zip_int64_t index = zip_file_add(pZip, entryName.c_str(), pSource, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(pSource);
            fail(formatText("can't add file `%s': %s\n", path.c_str(), zip_strerror(pZip)));
            return false;
        }
        // The entry keeps the file's own time, as an archive of the file itself would.
        zip_file_set_mtime(pZip, static_cast<zip_uint64_t>(index), mtime, 0);
        return true;
    }

private:
    static bool readWholeFile(const std::string &path, void **ppData, std::size_t *pSize, std::time_t *pMtime,
                              int *pErrno)
    {
        errno = 0;
        FILE *pFile = std::fopen(path.c_str(), "rb");
        if (pFile == nullptr) {
            *pErrno = errno;
            return false;
        }
        struct stat st;
        if (fstat(fileno(pFile), &st) != 0 || !S_ISREG(st.st_mode)) {
            *pErrno = errno ? errno : EISDIR;
            std::fclose(pFile);
            return false;
        }
        *pMtime = st.st_mtime;
        std::size_t capacity = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 1;
        std::size_t used = 0;
        char *pData = static_cast<char *>(std::malloc(capacity));
        while (pData != nullptr) {
            used += std::fread(pData + used, 1, capacity - used, pFile);
            if (used < capacity)
                break;
            // The file grew since it was measured: read on.
            char *pBigger = static_cast<char *>(std::realloc(pData, capacity * 2));
            if (pBigger == nullptr) {
                std::free(pData);
                pData = nullptr;
                break;
            }
            pData = pBigger;
            capacity *= 2;
        }
        const bool bReadError = pData == nullptr || std::ferror(pFile);
        *pErrno = pData == nullptr ? ENOMEM : errno;
        std::fclose(pFile);
        if (bReadError) {
            std::free(pData);
            return false;
        }
        *ppData = pData;
        *pSize = used;
        return true;
    }

    const sBackupOptions &m_options;
    bool m_bFailed = false;
    int m_iStep = 0;
};

} // namespace

std::string BackupFolderName(std::chrono::system_clock::time_point t)
{
    const std::tm tm = toLocalTime(t);
    return formatText("%04d%02d%02d-%02d%02d%02d-%03d/", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                      tm.tm_min, tm.tm_sec, millisecondsOf(t));
}

std::string BackupArchiveName(const std::string &chosenName)
{
    if (chosenName.size() < 4 || !equalNoCase(chosenName.substr(chosenName.size() - 4), ".zip"))
        return chosenName + ".zip";
    return chosenName;
}

std::string DefaultBackupArchiveName(const std::string &championship)
{
    if (championship.empty())
        return "Backup-Rinkscore.zip";
    return championship + ".zip";
}

sBackupResult WriteBackupArchive(const std::string &homeFolder, const std::vector<sBackupItem> &items,
                                 const std::string &chosenName, const sBackupOptions &options)
{
    cBackupWriter writer(options);
    sBackupResult result;
    const int cntSteps = static_cast<int>(items.size()) + 3;

    for (const sBackupItem &item : items)
        writer.note(eBackupNote::Trace, formatText("Item... %s %s\n", item.competition.c_str(), item.fileName.c_str()));

    result.archivePath = BackupArchiveName(chosenName);

    // One backup at a time into one archive: a second one waits and then adds
    // its folder to the archive the first one wrote, instead of replacing it.
    FileLock archiveLock;
    std::string lockError;
    if (!archiveLock.acquire(result.archivePath, FILE_LOCK_WAIT_MS, lockError)) {
        writer.fail(formatText("can't open zip archive %s\n", lockError.c_str()));
        if (options.progress)
            options.progress(cntSteps, cntSteps);
        return result;
    }

    int iZipError = 0;
    zip_t *pZip = zip_open(result.archivePath.c_str(), ZIP_CREATE, &iZipError);
    if (pZip == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, iZipError);
        writer.fail(
            formatText("can't open zip archive %s: %s\n", result.archivePath.c_str(), zip_error_strerror(&error)));
        zip_error_fini(&error);
        if (options.progress)
            options.progress(cntSteps, cntSteps);
        return result;
    }

    result.folderName = BackupFolderName(now());
    if (zip_dir_add(pZip, result.folderName.c_str(), ZIP_FL_ENC_GUESS) < 0)
        writer.fail(formatText("%s %s\n", "Could not add directory", result.folderName.c_str()));

    for (const sBackupItem &item : items) {
        // Names come from a folder listing; anything else would reach
        // outside the championship folder or the backup's folder.
        if (!isPlainFileName(item.fileName)) {
            writer.fail(formatText("%s %s\n", "Can't add the file", item.fileName.c_str()));
            writer.step(cntSteps);
            continue;
        }
        std::string path = findInFolder(homeFolder, item.fileName);
        if (path.empty())
            path = (fs::path(homeFolder) / item.fileName).string();
        const std::string entry = result.folderName + fs::path(path).filename().string();
        if (!writer.addFile(pZip, entry, path))
            writer.fail(formatText("%s %s\n", "Can't add the file", path.c_str()));
        writer.step(cntSteps);
    }

    // The time log and the abbreviations file are optional.
    const struct {
        const char *pszName;
        const char *pszEntry;
    } extras[] = {{BACKUP_TIME_LOG, BACKUP_TIME_LOG}, {BACKUP_ABBREVIATIONS, BACKUP_ABBREVIATIONS_ENTRY}};
    for (const auto &extra : extras) {
        const std::string path = findInFolder(homeFolder, extra.pszName);
        if (path.empty()) {
            writer.note(eBackupNote::Missing,
                        formatText("File %s not found!\n", (fs::path(homeFolder) / extra.pszName).string().c_str()));
        } else if (!writer.addFile(pZip, result.folderName + extra.pszEntry, path)) {
            writer.fail(formatText("%s %s\n", "Can't add the file", path.c_str()));
        }
        writer.step(cntSteps);
    }

    if (zip_close(pZip) != 0) {
        // libzip's text names the step and the system's reason ("Write error: No space left on device").
        writer.fail(formatText("can't close zip archive `%s': %s\n", result.archivePath.c_str(), zip_strerror(pZip)));
        // A failed close leaves the archive open and the file on disk as it was.
        zip_discard(pZip);
    }

    if (options.progress)
        options.progress(cntSteps, cntSteps);
    result.bSuccess = !writer.failed();
    return result;
}

} // namespace rol
