/*
 * Writes every document of a LiveStore as static files under a folder. PublishStatic first
 * collects each file name with its bytes in a map, rewriting root-relative links and compressing
 * again when a base address is given, then replaces each file whose content differs through a
 * temporary file and a rename, and finally removes numbered files in the four per-competition
 * subfolders that the map no longer names. IsPublishBaseUrl decides whether a text may serve as
 * that base. Counts and the first write error come back in PublishStats.
 */
#include "live/rollivepublish.h"

#include "live/rollivetext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace rol::live {

namespace fs = std::filesystem;

namespace {

std::string replaceAll(std::string text, const std::string &what, const std::string &with)
{
    // The search resumes just past the inserted text, so a replacement that itself contains what
    // (" href=\"/results/" contains " href=\"/") is not rewritten again.
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
    return text;
}

// The links of a page or document with the base in front.
std::string rebase(const std::string &text, const std::string &base, bool bJson)
{
    // An empty base leaves the text as it is.
    if (base.empty())
        return text;
    // Only the exact forms "page":"/ and "api":"/, with no space after the colon, are rewritten in
    // JSON.
    if (bJson)
        return replaceAll(replaceAll(text, "\"page\":\"/", "\"page\":\"" + base + "/"), "\"api\":\"/",
                          "\"api\":\"" + base + "/");
    std::string out = text;
    for (const char *attr : {" href=\"/", " src=\"/", " data-src=\"/"})
        out = replaceAll(out, attr, std::string(attr).substr(0, std::strlen(attr) - 1) + base + "/");
    return out;
}

bool sameContent(const fs::path &path, const std::string &bytes)
{
    std::error_code ec;
    // The size is compared first so that a file of another length is never read; a missing file
    // sets ec and counts as different.
    if (fs::file_size(path, ec) != bytes.size() || ec)
        return false;
    std::ifstream in(path, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

// A new file beside the old one, flushed, then renamed over it.
bool replaceFileWith(const fs::path &path, const std::string &bytes, std::string &error)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // A hidden name in the same folder keeps the rename on one file system, so it replaces the
    // file in one step: c/1.html is written as c/.1.html.XXXXXX, whose X's mkstemp replaces in
    // place.
    std::string tmp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done; an interrupted call is
    // retried and a result of 0 counts as failure.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = path.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Readable by the web server, as any published file.
    ::fchmod(fd, 0644);
    // The data is on disk before the name points to it; on any failure the temporary file is
    // removed and the old file stays.
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = path.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

bool IsPublishBaseUrl(const std::string &text)
{
    if (text.empty())
        return false;
    std::string rest = text;
    for (const char *scheme : {"https://", "http://"}) {
        if (rest.compare(0, std::strlen(scheme), scheme) == 0) {
            rest.erase(0, std::strlen(scheme));
            if (rest.empty() || rest[0] == '/')
                return false;
            rest = "/" + rest;
            break;
        }
    }
    if (rest[0] != '/')
        return false;
    // Only letters, digits and the listed punctuation pass, so quotes, spaces, '<', '>', '?' and
    // '#' are all refused.
    for (const char c : rest) {
        const bool bOk = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         std::strchr("/-._~:%@!$+,;=", c) != nullptr;
        if (!bOk)
            return false;
    }
    return true;
}

PublishStats PublishStatic(const LiveStore &store, const std::string &dir, const std::string &baseUrl)
{
    std::string base = baseUrl;
    // Trailing slashes go so that base + "/" never doubles one; a base of "/" becomes empty and
    // nothing is rewritten.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    // Every file with its bytes: the documents as the server sends them.
    std::map<std::string, std::string> files;
    // Without a base the stored body and gzip form are written as they are; with one the body
    // changes, so it is compressed again, and a .gz file is only added when the gzip form is not
    // empty.
    auto add = [&](const std::string &name, const LiveDoc &doc, bool bJson) {
        if (base.empty()) {
            files[name] = doc.body;
            if (!doc.gz.empty())
                files[name + ".gz"] = doc.gz;
            return;
        }
        const std::string body = rebase(doc.body, base, bJson);
        files[name] = body;
        const std::string gz = gzipBytes(body);
        if (!gz.empty())
            files[name + ".gz"] = gz;
    };
    add("index.html", store.indexPage(), false);
    add("live/index.html", store.indexBody(), false);
    add("api/championship.json", store.indexJson(), true);
    add("live.css", StyleSheetDoc(), false);
    add("live.js", ScriptDoc(), false);
    for (const int number : store.numbers()) {
        const LiveCompetitionDocs &docs = *store.competition(number);
        const std::string n = std::to_string(number);
        add("c/" + n + ".html", docs.page, false);
        add("live/c/" + n + ".html", docs.body, false);
        add("api/competition/" + n + ".json", docs.json, true);
        for (const auto &[key, doc] : docs.sections)
            add("live/s/" + n + "-" + key + ".html", doc, false);
    }

    PublishStats stats;
    const fs::path root(dir);
    for (const auto &[name, bytes] : files) {
        const fs::path path = root / name;
        // A file with the same bytes is not touched, so its modification time stays and it counts
        // as unchanged.
        if (sameContent(path, bytes)) {
            ++stats.cntUnchanged;
            continue;
        }
        std::string error;
        // A failure keeps only the first error and goes on with the other files.
        if (!replaceFileWith(path, bytes, error)) {
            if (stats.error.empty())
                stats.error = error;
            continue;
        }
        ++stats.cntWritten;
    }
    // Files of competitions (or sections) that are gone; only names this
    // program writes, nothing else in the folder.
    for (const char *sub : {"c", "live/c", "live/s", "api/competition"}) {
        std::error_code ec;
        for (fs::directory_iterator it(root / sub, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.empty() || name[0] < '0' || name[0] > '9' || !it->is_regular_file())
                continue;
            if (files.count(std::string(sub) + "/" + name) == 0) {
                std::error_code rmEc;
                if (fs::remove(it->path(), rmEc))
                    ++stats.cntRemoved;
            }
        }
    }
    return stats;
}

} // namespace rol::live
