// The live results of one championship folder, kept ready to send. The
// folder is looked at again at most every few hundred milliseconds; a data
// file whose size or modification time changed (a mark entered by this
// program, rinkscore-cli or the remote link) is read again through the
// model, under the competition's lock when this program has it open. Nothing
// is ever written.
#pragma once

#include "live/rollivedata.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class _Championship;

namespace rol::live {

// A document with its entity tag (quoted, as sent in ETag) and its gzip
// form, made once per version so that a thousand readers cost one compression.
struct LiveDoc {
    std::string body;
    std::string etag;
    std::string gz;
};
LiveDoc MakeLiveDoc(std::string body);

struct LiveCompetitionDocs {
    std::string title;
    bool bSecondLanguage = false;
    LiveDoc json;
    LiveDoc body; // the live part of the page, fetched again when it changes
    LiveDoc page; // the whole page around body
    // The sections loaded on demand ("r1".."r6" results, "o1".."o3" orders).
    std::map<std::string, LiveDoc> sections;
};

// The style sheet and the script of the pages.
const LiveDoc &StyleSheetDoc();
const LiveDoc &ScriptDoc();

class LiveStore
{
public:
    // Competitions that pChampionship (default: the program's one) has
    // open are read under their lock.
    explicit LiveStore(std::string folder, _Championship *pChampionship = nullptr);

    // Looks at the folder when minInterval has passed since the last look
    // (always with a zero interval); true when a document changed.
    bool refresh(std::chrono::milliseconds minInterval = std::chrono::milliseconds(250));

    const std::string &folder() const { return m_folder; }
    const LiveDoc &indexJson() const { return m_indexJson; }
    const LiveDoc &indexBody() const { return m_indexBody; }
    const LiveDoc &indexPage() const { return m_indexPage; }
    const std::string &indexTitle() const { return m_indexTitle; }
    // The competition with file number iNumber, null when there is none.
    const LiveCompetitionDocs *competition(int iNumber) const;
    // The file numbers of the competitions, ascending.
    std::vector<int> numbers() const;
    // Counts every change of a document.
    uint64_t generation() const { return m_generation; }

private:
    struct Entry {
        LiveCompetition live;
        LiveCompetitionDocs docs;
        std::string fullName;
        int64_t size = -1;
        int64_t mtime = -1;
        bool bStale = true; // read again at the next look (a failed or torn read)
    };

    bool readEntry(Entry &entry);
    void rebuildIndex();

    std::string m_folder;
    _Championship *m_pChampionship;
    std::map<int, Entry> m_entries;
    LiveDoc m_indexJson;
    LiveDoc m_indexBody;
    LiveDoc m_indexPage;
    std::string m_indexTitle;
    uint64_t m_generation = 0;
    std::chrono::steady_clock::time_point m_lastLook{};
    bool m_bLooked = false;
};

} // namespace rol::live
