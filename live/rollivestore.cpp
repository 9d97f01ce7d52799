/*
 * Keeps the live documents of one championship folder in step with its data files. refresh lists
 * the folder, creates or drops one Entry per file number, and lets readEntry reload any file whose
 * stat stamps moved. readEntry builds the competition through the model, inside an uncommitted
 * transaction and under OpenCompetitionLock, then turns its JSON, HTML and sections into LiveDocs.
 * Any change rebuilds the index documents and bumps the generation, which readers can compare to
 * tell that something changed.
 */
#include "live/rollivestore.h"

#include "live/rollivetext.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "model/file/rolfile.h"

#include <sys/stat.h>

#include <memory>
#include <set>
#include <vector>

namespace rol::live {

namespace {

// Fills in the size and the modification time in nanoseconds (seconds times 10^9 plus the
// nanosecond part), so two writes within the same second still differ. On failure both outputs are
// left untouched.
bool statFile(const std::string &path, int64_t &size, int64_t &mtime)
{
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0)
        return false;
    size = static_cast<int64_t>(st.st_size);
    mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

LiveDoc docOf(std::string body)
{
    return MakeLiveDoc(std::move(body));
}

// Keeps the document (and its compressed form) when the text is the same.
void update(LiveDoc &doc, std::string body)
{
    // An empty etag marks a document that was never built, so it is built even when the new text
    // is empty. Otherwise unchanged text keeps the old etag and gzip form.
    if (doc.etag.empty() || doc.body != body)
        doc = docOf(std::move(body));
}

// Holds the lock of the competition when this program has the file open, so
// that a mark entry of the mark input or the remote link is not read half-done.
class OpenCompetitionLock
{
public:
    // A negative index means the file is not open here, and no lock is taken. Copying is deleted
    // so that unlock runs exactly once for the one lock.
    OpenCompetitionLock(_Championship &champ, const std::string &fullName)
    {
        const int iIndex = champ.indexOf(fullName.c_str());
        m_pComp = iIndex >= 0 ? champ.get(iIndex) : nullptr;
        if (m_pComp)
            m_pComp->lock();
    }
    ~OpenCompetitionLock()
    {
        if (m_pComp)
            m_pComp->unlock();
    }
    OpenCompetitionLock(const OpenCompetitionLock &) = delete;
    OpenCompetitionLock &operator=(const OpenCompetitionLock &) = delete;

private:
    _Competition *m_pComp = nullptr;
};

} // namespace

LiveDoc MakeLiveDoc(std::string body)
{
    LiveDoc doc;
    // The hash and the gzip form are made before body is moved into the document. A failed
    // compression leaves gz empty.
    doc.etag = "\"" + contentHash(body) + "\"";
    doc.gz = gzipBytes(body);
    doc.body = std::move(body);
    return doc;
}

const LiveDoc &StyleSheetDoc()
{
    // Built on the first call and shared from then on; the language makes that first build run
    // once even across threads.
    static const LiveDoc doc = MakeLiveDoc(StyleSheet());
    return doc;
}

const LiveDoc &ScriptDoc()
{
    static const LiveDoc doc = MakeLiveDoc(PollScript());
    return doc;
}

LiveStore::LiveStore(std::string folder, _Championship *pChampionship)
    : m_folder(std::move(folder))
    , m_pChampionship(pChampionship ? pChampionship : &_Championship::instance())
{
}

const LiveCompetitionDocs *LiveStore::competition(int iNumber) const
{
    const auto it = m_entries.find(iNumber);
    // The pointer points into m_entries and can no longer be used after refresh erases that entry.
    return it == m_entries.end() ? nullptr : &it->second.docs;
}

std::vector<int> LiveStore::numbers() const
{
    std::vector<int> list;
    // std::map keeps its keys sorted, so the list comes out in ascending order.
    for (const auto &entry : m_entries)
        list.push_back(entry.first);
    return list;
}

bool LiveStore::readEntry(Entry &entry)
{
    int64_t size = -1, mtime = -1;
    // A file that can't be stat'ed is marked stale and reports no change; its old documents stay.
    if (!statFile(entry.fullName, size, mtime)) {
        entry.bStale = true;
        return false;
    }
    // Unchanged stamps on top of a good earlier read skip the costly load.
    if (!entry.bStale && size == entry.size && mtime == entry.mtime)
        return false;

    // One snapshot is one read of the file: inside a transaction that is
    // never committed, the competition and each of its results are read from
    // the same bytes. The stamps before and after tell whether those bytes
    // are still the file's; a few tries catch up with a writer.
    LiveCompetition live;
    bool bCurrent = false;
    int rc = RFC_OK;
    // Example: the first stat gives 1000 bytes at time T. A writer saves during the load, so the
    // after-stat sees T2 and bCurrent stays false. The second try stats again, takes T2 as its
    // stamps, reads, and now matches. After three torn reads the last result is kept but marked
    // stale.
    for (int attempt = 0; attempt < 3 && !bCurrent; ++attempt) {
        // If the file vanished between tries, the loop stops with the result of the previous try.
        if (attempt > 0 && !statFile(entry.fullName, size, mtime))
            break;
        // Declared before the transaction, so the lock is released after the transaction ends, at
        // the close of each try.
        OpenCompetitionLock lock(*m_pChampionship, entry.fullName);
        DataFileTransaction snapshot(entry.fullName.c_str());
        auto comp = std::make_unique<_Competition>();
        comp->setCompFileName(entry.fullName.c_str());
        rc = comp->load();
        // A file that can't be loaded becomes a placeholder carrying the file's error text.
        live = rc == RFC_OK ? BuildLiveCompetition(*comp, entry.live.iNumber)
                            : UnreadableCompetition(entry.live.iNumber, RolFileCodeText(rc));
        int64_t sizeAfter = -1, mtimeAfter = -1;
        bCurrent = statFile(entry.fullName, sizeAfter, mtimeAfter) && sizeAfter == size && mtimeAfter == mtime;
    }
    // The stamps taken before the read are stored, so the stale mark, not the stamps, forces the
    // next read.
    entry.size = size;
    entry.mtime = mtime;
    // Read again at the next look when the file moved on meanwhile or failed.
    entry.bStale = !bCurrent || rc != RFC_OK;
    // A failed read keeps what was shown before, unless nothing was.
    if (!live.bReadable && entry.live.bReadable)
        return false;
    // Only the content is compared. The other fields of live replace the old ones without counting
    // as a change.
    const bool bChanged =
        live.json != entry.live.json || live.bodyHtml != entry.live.bodyHtml || live.sections != entry.live.sections;
    const int iNumber = entry.live.iNumber;
    entry.live = std::move(live);
    // Keeps the number the entry was created with, whatever live carried.
    entry.live.iNumber = iNumber;
    if (bChanged) {
        LiveCompetitionDocs &docs = entry.docs;
        // An unreadable file is titled by its number.
        docs.title = entry.live.bReadable ? entry.live.name : std::to_string(iNumber);
        docs.bSecondLanguage = entry.live.bSecondLanguage;
        update(docs.json, entry.live.json);
        update(docs.body, entry.live.bodyHtml);
        // body is updated first because the page embeds the body's etag, so the page changes
        // whenever the live part does.
        update(docs.page, PageHtml(docs.title, docs.body.body, "/live/c/" + std::to_string(iNumber), docs.body.etag,
                                   docs.bSecondLanguage));
        // Built afresh so that sections no longer present are dropped. A key that is still present
        // moves its old LiveDoc over, so update skips recompressing unchanged text.
        std::map<std::string, LiveDoc> sections;
        for (auto &[key, html] : entry.live.sections) {
            LiveDoc &doc = sections[key];
            const auto old = docs.sections.find(key);
            if (old != docs.sections.end())
                doc = std::move(old->second);
            update(doc, html);
        }
        docs.sections = std::move(sections);
    }
    return bChanged;
}

bool LiveStore::refresh(std::chrono::milliseconds minInterval)
{
    const auto now = std::chrono::steady_clock::now();
    // The first call always looks, and so does any call with a zero or negative interval.
    if (m_bLooked && minInterval.count() > 0 && now - m_lastLook < minInterval)
        return false;
    m_bLooked = true;
    m_lastLook = now;

    std::vector<sRolFileSearchRec> files;
    _Championship::listCompetitionFilesIn(m_folder.c_str(), files);
    bool bChanged = false;
    std::set<int> seen;
    for (const sRolFileSearchRec &rec : files) {
        // Names differing only in case give the same number: the first one counts.
        if (rec.szFullName[0] == '\0' || !seen.insert(rec.iNumber).second)
            continue;
        auto it = m_entries.find(rec.iNumber);
        // A new number or a renamed file starts from a fresh Entry, stale with stamps of -1, so
        // readEntry loads it.
        if (it == m_entries.end() || it->second.fullName != rec.szFullName) {
            Entry entry;
            entry.live.iNumber = rec.iNumber;
            entry.fullName = rec.szFullName;
            it = m_entries.insert_or_assign(rec.iNumber, std::move(entry)).first;
            bChanged = true;
        }
        // readEntry is called first so that it runs even when bChanged is already true.
        bChanged = readEntry(it->second) || bChanged;
    }
    // Entries whose number was not listed this time belong to files that are gone.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (seen.count(it->first) == 0) {
            it = m_entries.erase(it);
            bChanged = true;
        } else {
            ++it;
        }
    }
    // The empty check builds the index on the first look, even for a folder without competitions.
    if (bChanged || m_indexJson.body.empty()) {
        rebuildIndex();
        ++m_generation;
    }
    return bChanged;
}

void LiveStore::rebuildIndex()
{
    LiveChampionshipHead head;
    std::vector<const LiveCompetition *> list;
    for (const auto &[number, entry] : m_entries) {
        // Championship, venue and date come from the readable competition with the lowest number.
        if (head.championship.empty() && entry.live.bReadable) {
            head.championship = entry.live.championship;
            head.venue = entry.live.venue;
            head.date = entry.live.date;
        }
        list.push_back(&entry.live);
    }
    // Without a championship name from any readable competition, the title comes from
    // TextsFor(false).
    m_indexTitle = head.championship.empty() ? TextsFor(false).title : head.championship;
    const std::string json = IndexJson(head, list);
    const std::string body = IndexBodyHtml(head, list);
    update(m_indexJson, json);
    // Body and page are rebuilt together because the page embeds the body's etag. Comparing the
    // text avoids recompressing both when nothing changed.
    if (m_indexBody.etag.empty() || body != m_indexBody.body) {
        m_indexBody = docOf(body);
        m_indexPage = docOf(PageHtml(m_indexTitle, body, "/live/index", m_indexBody.etag, false));
    }
}

} // namespace rol::live
