// What the live results show of one competition: its parts with their
// skating orders (the competitor on the floor and the next one marked) and
// every calculated result as the result list shows it. Built once per change
// of the data file, from a loaded competition, into the finished JSON
// document and the finished page parts, so that answering a reader costs no
// more than copying bytes.
#pragma once

#include <map>
#include <string>
#include <vector>

class _Competition;
struct TReportResult;

namespace rol::live {

// Texts of the live pages in the report language of a competition (the
// second language for the international rule sets).
struct LiveTexts {
    const char *title;            // "Live-Ergebnisse"
    const char *competitions;     // "Wettbewerbe"
    const char *onFloor;          // marker of the competitor whose marks are due
    const char *next;             // marker of the competitor after that one
    const char *done;             // "bewertet"
    const char *withdrawn;        // place column of a withdrawn competitor
    const char *results;          // "Ergebnisse"
    const char *noResult;         // no result calculated yet
    const char *unreadable;       // the data file could not be read
    const char *resultUnreadable; // one result of the file could not be read
    const char *figure;           // "Pflichtfigur #" / "Pflichttanz #"
    const char *back;             // link back to the index
    const char *orders;           // "Startreihenfolgen"
    const char *overall;          // link to the overall result
    const char *judges;           // hint that the judges' placements are folded away
};
const LiveTexts &TextsFor(bool bSecondLanguage);

// One part of a competition (1 compulsory, 2 short, 3 long).
struct LivePart {
    int iPart = 0;
    std::string title;    // the skating order list's title, UTF-8
    int cntTotal = 0;     // performances of the part
    int cntDone = 0;      // performances marked
    int cntWithdrawn = 0; // performances not skated: the competitor was called back
    // Competitor whose marks are due, 0 when the part is complete or another
    // part is being skated: one competitor is on the floor at a time.
    int iOnFloor = 0;
    int iOnFloorItem = 0; // its figure or dance (compulsory part), else 0
    int iNext = 0;        // the one after, 0 when there is none
};

// A competition as the pages and the API show it.
struct LiveCompetition {
    int iNumber = 0;                       // the number of the data file DATA%03dB.ROL
    bool bReadable = false;                // false: only number and error are set
    std::string error;                     // why the file could not be read
    std::string name;                      // competition name, UTF-8
    std::string championship, venue, date; // the file's head texts, UTF-8
    bool bSecondLanguage = false;
    std::vector<LivePart> parts;
    int cntResults = 0; // calculated results
    // Results that cannot be read: listed with their title and marked, never
    // left out or shown empty.
    std::vector<int> unreadableResults;

    std::string json;        // the competition document of the API
    std::string summaryJson; // its entry in the championship document
    std::string summaryHtml; // its entry on the index page
    std::string bodyHtml;    // the live part of its page
    // Parts of the page loaded on demand, by key: "r1".."r6" the results,
    // "o1".."o3" the skating orders.
    std::map<std::string, std::string> sections;
};

// Builds from a loaded competition; reads, never changes it.
LiveCompetition BuildLiveCompetition(_Competition &comp, int iNumber);
// The entry of a competition whose file could not be read.
LiveCompetition UnreadableCompetition(int iNumber, const std::string &error);

// The JSON object of one stored result (kinds 1..6) as rinkscore-cli's show
// prints it: rated competitors, then the withdrawn ones.
std::string ResultJson(_Competition &comp, const TReportResult &result);

// The championship head texts of a folder (from its first readable file).
struct LiveChampionshipHead {
    std::string championship, venue, date; // UTF-8
};

// Pages: a whole page around a live body, and the documents of the index.
std::string IndexBodyHtml(const LiveChampionshipHead &head, const std::vector<const LiveCompetition *> &list);
std::string IndexJson(const LiveChampionshipHead &head, const std::vector<const LiveCompetition *> &list);
// liveSrc is the address the page's script polls for a new body; etag the
// entity tag of the body given.
std::string PageHtml(const std::string &title, const std::string &body, const std::string &liveSrc,
                     const std::string &etag, bool bSecondLanguage);

// The fixed style sheet and the polling script the pages load.
const std::string &StyleSheet();
const std::string &PollScript();

} // namespace rol::live
