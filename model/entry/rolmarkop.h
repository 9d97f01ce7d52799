// Entering the marks of one competitor: the one operation that the mark input
// page, the command line and the remote controller link all call.
//
// How a page calls it:
//
//     rol::MarkEntry entry;
//     entry.iPart = PART_SHORT;            // PART_COMP, PART_SHORT or PART_LONG
//     entry.iSkater = 7;                   // competitor number
//     entry.a = {54, 56, 55};              // one mark per judge, in tenths (rol::parseMark)
//     entry.b = {50, 52, 51};              // short and long parts only
//     // compulsory part: entry.iFigure = figure or dance 1..cntFigures, marks in entry.a
//     const rol::MarkEntryResult r = rol::enterMarks(comp, entry);
//     if (!r.bStored) {
//         // Nothing changed, neither in memory nor on disk: show r.error (it
//         // names the file and the reason where a file is the cause), keep the
//         // typed marks on the page and stay on the competitor.
//     } else {
//         // r.places: the competitor's place in each result the part feeds.
//         // r.logError: the marks are stored but the time log could not be
//         // written; show it and go on.
//         // Move on to the next proposal.
//     }
//
// The call blocks for at most rol::FILE_LOCK_WAIT_MS while another program
// writes the file; call it from the thread that owns the page, never while a
// dialog waits for the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class _Competition;

namespace rol {

// Highest mark, in tenths of a point (10.0).
constexpr int MAX_MARK_TENTHS = 100;

// A mark as the mark input and the command line take it: one or two digits,
// a point or a comma, one digit ("5.4", "05,4", "10.0"); 0.0 to 10.0.
bool parseMark(const std::string &text, int &tenths);
// "5.4" for 54.
std::string formatMark(int tenths);

// What the data holds for one performance: whether its marks are entered,
// and which. Compulsory part: the figure's marks in a; short and long parts:
// the A and B lines (each empty when that line is not entered).
struct StoredPerformance {
    bool bEntered = false;
    std::vector<std::int32_t> a;
    std::vector<std::int32_t> b;

    bool operator==(const StoredPerformance &o) const { return bEntered == o.bEntered && a == o.a && b == o.b; }
    bool operator!=(const StoredPerformance &o) const { return !(*this == o); }
};

// The performance as the competition holds it in memory (the first
// cntJudges marks of each entered line). Nothing entered for a competitor or
// figure out of range.
StoredPerformance storedPerformance(const _Competition &comp, int iPart, int iSkater, int iFigure);

// The last time-log line for the performance: "2026/12/13 18:52:10" (UTC, as
// the log holds it); empty when the log has none.
std::string lastLoggedEntry(const _Competition &comp, int iPart, int iSkater, int iFigure);

// One competitor's marks for one part.
struct MarkEntry {
    int iPart = 0;   // PART_COMP, PART_SHORT or PART_LONG
    int iSkater = 0; // competitor number, 1..cntSkater
    // Instead of iSkater: the competitor at this start position (1-based) of
    // the part's skating order, looked up in the file as it is on disk.
    int iPosition = 0;
    int iFigure = 0;             // compulsory part: the figure or dance, 1..cntFigures
    std::vector<std::int32_t> a; // one mark per judge (the compulsory part's only marks)
    std::vector<std::int32_t> b; // short and long parts: the B marks
    // Short and long parts: a is empty and the A line the record holds stays
    // as it is (entered or not).
    bool bKeepStoredA = false;
    // What the caller knows the performance holds (what a page showed, or
    // "not entered"). When the file holds something else by the time the
    // entry is made, nothing is stored and the result says so. Not set: the
    // marks replace whatever is stored.
    std::optional<StoredPerformance> expected;
};

struct MarkEntryResult {
    bool bStored = false;    // marks, totals, flags and recalculated results are in the file
    int iSkater = 0;         // the competitor (found by the start position when one was given)
    std::string error;       // why nothing was stored
    bool bFileError = false; // the file was the cause (locked, unreadable, not writable)
    bool bInFile = false;    // the save failed after the new file took the old one's place
    std::string logError;    // stored, but the time-log line could not be written
    // Not stored because the performance is no longer what the entry
    // expected: another program or the remote link entered it meanwhile.
    // stored is what the file holds now (the competition has been read
    // again), when the time log's line for it (see lastLoggedEntry).
    bool bChangedMeanwhile = false;
    StoredPerformance stored;
    std::string storedWhen;
    // Result number and the competitor's place in it (0: not placed), in the
    // order: the part's own result, then the combined results it feeds.
    std::vector<std::pair<int, int>> places;

    // The place in result iResult, 0 when it is not among the places.
    int placeIn(int iResult) const;
};

// The entry's faults against the competition as it is in memory: the part
// is not active, no jury, no such competitor or figure, the wrong number of
// marks, a mark outside 0..MAX_MARK_TENTHS. Empty when it fits. bAOnly: the
// B marks come later and are not checked. A start position is looked up and
// the competitor's number put into iSkater.
std::string checkMarkEntry(_Competition &comp, MarkEntry &entry, bool bAOnly = false);

// Under the competition's lock and the file's lock, starting from the file as
// it is on disk: checks the entry, stores the marks, computes the totals and
// flags, recalculates the results the part feeds and writes all of it in one
// replacement of the data file; then appends the time-log line. On any
// failure nothing is stored and nothing is logged.
MarkEntryResult enterMarks(_Competition &comp, const MarkEntry &entry);

// Checks the entry under the same locks, against the file as it is on disk,
// without storing anything: what the remote link does with A marks, which
// wait for the B marks. Empty when it fits.
std::string checkMarkEntryOnDisk(_Competition &comp, MarkEntry &entry, bool bAOnly, bool &bFileError);

} // namespace rol
