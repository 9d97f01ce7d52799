// The live results as static files: the same pages, sections and JSON
// documents the server answers, written under a folder that any web server,
// object store or CDN can serve. Clean addresses: /c/1 is the file c/1.html,
// /api/competition/1 is api/competition/1.json (a web server maps them, see
// the README); every file also has its gzip form beside it (NAME.gz).
#pragma once

#include "live/rollivestore.h"

#include <string>

namespace rol::live {

struct PublishStats {
    int cntWritten = 0;   // files new or replaced
    int cntUnchanged = 0; // files that already held the same bytes
    int cntRemoved = 0;   // files of competitions no longer in the folder
    std::string error;    // the first file that could not be written, and why
};

// Writes every document of the store under dir. Each file is replaced as a
// whole (a new file, then a rename), so that a reader never sees half of
// one; a file that holds the same bytes already is left alone. baseUrl, when
// not empty, goes in front of every address the pages and the championship
// document link to ("/results/nordwind" or "https://example.org/nordwind").
PublishStats PublishStatic(const LiveStore &store, const std::string &dir, const std::string &baseUrl);

// Whether text may serve as baseUrl: a path or an http(s) address without
// quotes, spaces, markup characters, a query or a fragment.
bool IsPublishBaseUrl(const std::string &text);

} // namespace rol::live
