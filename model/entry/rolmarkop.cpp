// Checks and stores one competitor's marks for one part, and turns mark text into tenths and back.
// enterMarks opens a CompetitionTransaction and runs checkMarkEntry, which also resolves a start
// position into iSkater. When the entry carries an expected performance, it compares that with
// storedPerformance. It then calls store, which writes the mark lines, recalculates, and collects
// the places from resultsOfPart and storedPlace. Finally it writes the time-log line and commits.
// On each failure path the places are cleared and bStored stays false.
#define ROL_MODULE "model/entry/rolmarkop"

#include "model/entry/rolmarkop.h"

#include "model/calc/roltovorder.h"
#include "model/competition/rolcompchange.h"
#include "model/competition/rolcompetition.h"
#include "model/competition/roltimelog.h"
#include "model/file/rolfile.h"
#include "platform/rolplatform.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace rol {

namespace {

// Wording for the mark count in error messages: 1 gives "1 was given", 4 gives "4 were given".
std::string given(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " was" : " were") + " given";
}

// The competitor's place in result iResult as stored.
int storedPlace(_Competition &comp, int iResult, int iSkater)
{
    // Returns 0 both when the result cannot be loaded and when the skater is not among the first
    // AnzGewLf lines, which are capped at TMaxTene.
    auto erg = std::make_unique<Erg>();
    if (comp.loadResult(iResult, erg.get(), nullptr) != RFC_OK)
        return 0;
    const int cntRated = erg->AnzGewLf < TMaxTene ? erg->AnzGewLf : TMaxTene;
    for (int l = 0; l < cntRated; ++l) {
        if (erg->Line[l].Skater == iSkater)
            return erg->Line[l].Place;
    }
    return 0;
}

// True only for the short and long parts with the flag set and no A marks. store then leaves the A
// line alone, and checkMarkEntry counts only the B marks.
bool keepsStoredA(const MarkEntry &e)
{
    return e.iPart != PART_COMP && e.bKeepStoredA && e.a.empty();
}

// The results each part feeds, the part's own first.
std::vector<int> resultsOfPart(int iPart)
{
    // The part's own result comes first, which gives MarkEntryResult::places its documented order.
    switch (iPart) {
    case PART_COMP:
        return {RES_COMP, RES_COMP_SHORT, RES_COMBINED};
    case PART_SHORT:
        return {RES_SHORT, RES_COMP_SHORT, RES_SHORT_LONG, RES_COMBINED};
    default:
        return {RES_LONG, RES_SHORT_LONG, RES_COMBINED};
    }
}

// Stores the marks and recalculates every total, flag and result, so that
// the file holds what a full recalculation of its marks gives; the places of
// the competitor in the results the part feeds. The caller holds the
// transaction.
bool store(_Competition &comp, const MarkEntry &e, std::vector<std::pair<int, int>> &places)
{
    // The put calls read cntJudges marks from each vector, so the counts must already have been
    // checked by checkMarkEntry.
    const int cntJudges = comp.data().cntJudges;
    switch (e.iPart) {
    case PART_COMP:
        comp.putFigureMarks(e.iSkater, e.iFigure, cntJudges, e.a.data());
        break;
    case PART_SHORT:
        if (!keepsStoredA(e))
            comp.putShortAMarks(e.iSkater, cntJudges, e.a.data());
        comp.putShortBMarks(e.iSkater, cntJudges, e.b.data());
        break;
    default:
        if (!keepsStoredA(e))
            comp.putLongAMarks(e.iSkater, cntJudges, e.a.data());
        comp.putLongBMarks(e.iSkater, cntJudges, e.b.data());
        break;
    }
    // On a failed recalculation no places are collected and enterMarks reports the marks as not
    // stored.
    if (recalculateAndStore(comp) != RFC_OK)
        return false;
    // Results the competition does not have are skipped, so places can be shorter than the list.
    for (const int r : resultsOfPart(e.iPart)) {
        if (comp.hasResult(r))
            places.emplace_back(r, storedPlace(comp, r, e.iSkater));
    }
    return true;
}

} // namespace

// The separator must sit at index 1 or 2, with exactly one digit after it. "05,4" gives sep 2,
// size 4, and digits 0, 5, 4, so 54. "10.1" gives 101 and is refused, as are ",5" and "5.". tenths
// is written only on success.
bool parseMark(const std::string &text, int &tenths)
{
    const std::size_t sep = text.find_first_of(".,");
    if (sep == std::string::npos || sep == 0 || sep > 2 || text.size() != sep + 2)
        return false;
    int value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == sep)
            continue;
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    if (value > MAX_MARK_TENTHS)
        return false;
    tenths = value;
    return true;
}

std::string formatMark(int tenths)
{
    char buf[16];
    // 54 gives "5.4" and 100 gives "10.0".
    std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
    return buf;
}

StoredPerformance storedPerformance(const _Competition &comp, int iPart, int iSkater, int iFigure)
{
    StoredPerformance perf;
    const KDA &kda = comp.data();
    // Out-of-range competitors get bEntered false with both vectors empty.
    if (iSkater < 1 || iSkater > TMaxTene)
        return perf;
    // The judge count is clamped to 0..MaxJudges before it is used as the copy length.
    const int cntJudges = kda.cntJudges < 0 ? 0 : kda.cntJudges > MaxJudges ? MaxJudges : kda.cntJudges;
    const Teilnehmer &rec = comp.competitors()[iSkater - 1];
    // A line that is not entered leaves its vector empty, which operator== relies on when
    // comparing with an expected performance.
    auto take = [cntJudges](const MarkLine &line, std::vector<std::int32_t> &marks) {
        if (!line.bEntered)
            return false;
        marks.assign(line.Mark, line.Mark + cntJudges);
        return true;
    };
    switch (iPart) {
    case PART_COMP:
        if (iFigure >= 1 && iFigure <= CNT_MARKS_COMP)
            perf.bEntered = take(rec.Line[iFigure - 1], perf.a);
        break;
    case PART_SHORT:
    case PART_LONG: {
        const bool bA = take(rec.Line[iPart == PART_SHORT ? LINE_SHORT_A : LINE_LONG_A], perf.a);
        const bool bB = take(rec.Line[iPart == PART_SHORT ? LINE_SHORT_B : LINE_LONG_B], perf.b);
        // The performance counts as entered when either the A or the B line is entered.
        perf.bEntered = bA || bB;
        break;
    }
    default:
        break;
    }
    return perf;
}

std::string lastLoggedEntry(const _Competition &comp, int iPart, int iSkater, int iFigure)
{
    // The log is searched by this part text and the competitor number, both passed as strings.
    const std::string partText = iPart == PART_COMP    ? std::to_string(iFigure)
                                 : iPart == PART_SHORT ? std::string("5")
                                                       : std::string("7");
    return RolInputUtil::LastTimeLogEntry(comp, partText.c_str(), std::to_string(iSkater).c_str());
}

int MarkEntryResult::placeIn(int iResult) const
{
    // Linear search; the first pair with that result number wins.
    for (const auto &[r, place] : places) {
        if (r == iResult)
            return place;
    }
    return 0;
}

std::string checkMarkEntry(_Competition &comp, MarkEntry &e, bool bAOnly)
{
    const KDA &kda = comp.data();
    // The checks run in order and the first one that fails supplies the message.
    if (e.iPart < PART_COMP || e.iPart > PART_LONG)
        return "there is no part " + std::to_string(e.iPart);
    if (!kda.bPartActive[e.iPart])
        return "the competition has no " + PartName(kda.Wettbewerb, e.iPart);
    const int cntJudges = kda.cntJudges;
    if (cntJudges < 1 || cntJudges > MaxJudges)
        return "the competition has no jury";
    if (e.iPosition != 0) {
        const int cntPositions = OrderSize(&kda, e.iPart);
        if (cntPositions <= 0)
            return "the " + PartName(kda.Wettbewerb, e.iPart) + " has no skating order";
        if (e.iPosition < 1 || e.iPosition > cntPositions || e.iPosition > TMaxTene)
            return "there is no start position " + std::to_string(e.iPosition);
        // Overwrites the caller's iSkater with the competitor at that place in the part's skating
        // order, row iPart - 1.
        e.iSkater = kda.SkatingOrder[e.iPart - 1][e.iPosition - 1];
    }
    if (e.iSkater < 1 || e.iSkater > kda.cntSkater || e.iSkater > TMaxTene) {
        return "competitor " + std::to_string(e.iSkater) + " does not exist (the competition has " +
               std::to_string(kda.cntSkater) + ")";
    }
    if (e.iPart == PART_COMP && (e.iFigure < 1 || e.iFigure > kda.cntFigures || e.iFigure > CNT_MARKS_COMP)) {
        return std::string(IsDanceKind(kda.Wettbewerb) ? "dance " : "figure ") + std::to_string(e.iFigure) +
               " does not exist (the competition has " + std::to_string(kda.cntFigures) + ")";
    }
    const std::string judges = std::to_string(cntJudges) + (cntJudges == 1 ? " judge gives " : " judges give ");
    const std::size_t n = static_cast<std::size_t>(cntJudges);
    // With 3 judges, 3 A marks and 1 B mark give "3 judges give 3 marks, 4 were given".
    if (e.iPart == PART_COMP && (e.a.size() != n || !e.b.empty()))
        return judges + std::to_string(cntJudges) + " marks, " + given(e.a.size() + e.b.size());
    // With bAOnly only the A count is checked, but any B marks given are still range-checked
    // below.
    if (keepsStoredA(e)) {
        if (e.b.size() != n)
            return judges + std::to_string(cntJudges) + " B marks, " + given(e.b.size());
    } else if (e.iPart != PART_COMP && bAOnly && e.a.size() != n) {
        return judges + std::to_string(cntJudges) + " A marks, " + given(e.a.size());
    } else if (e.iPart != PART_COMP && !bAOnly && (e.a.size() != n || e.b.size() != n)) {
        return judges + std::to_string(cntJudges) + " A marks and " + std::to_string(cntJudges) + " B marks, " +
               given(e.a.size() + e.b.size());
    }
    for (const std::vector<std::int32_t> *pMarks : {&e.a, &e.b}) {
        for (const std::int32_t m : *pMarks) {
            if (m < 0 || m > MAX_MARK_TENTHS)
                return std::to_string(m) + " is not a mark from 0 to " + std::to_string(MAX_MARK_TENTHS) + " tenths";
        }
    }
    // An empty string means the entry fits.
    return std::string();
}

std::string checkMarkEntryOnDisk(_Competition &comp, MarkEntry &entry, bool bAOnly, bool &bFileError)
{
    // The transaction reads the file again. The function returns without committing, so nothing is
    // stored; bFileError is true only when the transaction itself failed.
    CompetitionTransaction tx(comp);
    bFileError = !tx.ok();
    if (!tx.ok())
        return "the marks were not stored: " + tx.error();
    return checkMarkEntry(comp, entry, bAOnly);
}

// The time-log line of the entry.
static bool logEntry(_Competition &comp, const MarkEntry &entry, std::string *pError)
{
    switch (entry.iPart) {
    case PART_COMP:
        return comp.logComp(entry.iSkater, entry.iFigure, pError);
    case PART_SHORT:
        return comp.logShort(entry.iSkater, pError);
    default:
        return comp.logLong(entry.iSkater, pError);
    }
}

MarkEntryResult enterMarks(_Competition &comp, const MarkEntry &request)
{
    // A copy, because checkMarkEntry writes iSkater into it.
    MarkEntry entry = request;
    MarkEntryResult result;
    {
        CompetitionTransaction tx(comp);
        if (!tx.ok()) {
            result.bFileError = true;
            result.error = "the marks were not stored: " + tx.error();
            return result;
        }
        // Runs inside the transaction, so the entry is judged against the file as it is on disk.
        result.error = checkMarkEntry(comp, entry);
        if (!result.error.empty())
            return result;
        if (entry.expected) {
            // The transaction has read the file again: compare with what it holds now.
            result.stored = storedPerformance(comp, entry.iPart, entry.iSkater, entry.iFigure);
            // A mismatch returns before store is called, together with the file's current
            // performance and its last log time.
            if (result.stored != *entry.expected) {
                result.bChangedMeanwhile = true;
                result.storedWhen = lastLoggedEntry(comp, entry.iPart, entry.iSkater, entry.iFigure);
                result.error = "the marks were not stored: competitor " + std::to_string(entry.iSkater) +
                               " has marks for this performance already";
                return result;
            }
        }
        try {
            bool bStored = store(comp, entry, result.places);
            bool bReplaced = false;
            if (bStored) {
                // The time-log line is written with the save, under the file's lock.
                RolInputUtil::TimeLogCapture capture;
                logEntry(comp, entry, nullptr);
                if (!capture.line.empty())
                    DataFileLogLine(capture.path, capture.line);
                char szPath[COMP_NAME_BUFFER] = {};
                comp.getCompFileName(szPath, sizeof szPath);
                // The stamp taken before the commit is compared afterwards, to tell whether the
                // file was replaced even though the commit reported failure.
                const rol::FileStamp before = rol::fileStamp(szPath);
                bStored = tx.commit();
                // A save that failed after the rename (the folder's flush): the
                // marks are in the file, and the message must say so.
                bReplaced = !bStored && rol::fileStamp(szPath) != before;
            }
            if (!bStored) {
                result.places.clear();
                result.bFileError = true;
                result.bInFile = bReplaced;
                // Prefers the transaction's own error and falls back to the competition's last
                // file error.
                const std::string reason = tx.error().empty() ? _Competition::lastFileError() : tx.error();
                result.error = (bReplaced ? "the marks are in the file, but their save did not complete: "
                                          : "the marks were not stored: ") +
                               reason;
                return result;
            }
        } catch (const ModelError &e) {
            result.places.clear();
            result.error = std::string("the marks were not stored: ") + e.what();
            return result;
        }
        result.bStored = true;
        result.iSkater = entry.iSkater;
        // Read while the transaction is still held; the report happens after it ends.
        result.logError = RolFileLastLogError();
    }
    if (!result.logError.empty())
        RolInputUtil::ReportTimeLogFailure(result.logError);
    return result;
}

} // namespace rol
