// Runs Check Results. It copies a competition's records under its lock, recalculates every total
// and result from the marks with the main calculation and, on request, the second one, and
// compares both with what the data file stores. verifyCompetition does the comparing through
// compareTotals (mark-line sums, judge totals, points and taking-part flags per competitor) and
// compareResult (each result line and the table of victories). verifyPath first loads each file of
// a path into its own _Competition, and verdictText turns the verdicts into a report. The
// calculations work only on copies.
#define ROL_MODULE "model/editing/rolverify"

#include "model/editing/rolverify.h"

#include "model/calc/roldrv.h"
#include "model/check/rolsecondcalc.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/roloperations.h"
#include "platform/codepage.h"
#include "platform/fixedstr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

namespace rol {

bool sCompetitionVerdict::agrees() const
{
    // A competition agrees only when there is no load error, no differing total and no result with
    // a difference. A result that could not be read counts as a difference.
    if (!error.empty() || !totals.empty())
        return false;
    for (const sResultVerdict &r : results)
        if (!r.differences.empty())
            return false;
    return true;
}

namespace {

// Differences shown per result before the rest is only counted.
constexpr std::size_t SHOWN_DIFFERENCES = 20;

// Indexed by the criterion slot k of ErgLine::Crit, so the order of these names follows that
// array.
const char *const kCritNames[CNT_CRIT] = {
    "majority victories",
    "separate majority victories",
    "B total of the long programme",
    "B total of the short programme",
    "total victories",
    "points",
    "points (thousandths)",
    "criterion 7",
    "criterion 8",
    "rules applied",
};

// Prints a value kept in thousandths with three decimals: 1234 gives "1.234" and -5 gives
// "-0.005". The magnitude is taken as long before dividing, so the sign is written only once, in
// front.
std::string thousandths(int32_t v)
{
    char buf[32];
    const long a = v < 0 ? -static_cast<long>(v) : v;
    std::snprintf(buf, sizeof buf, "%s%ld.%03ld", v < 0 ? "-" : "", a / 1000, a % 1000);
    return buf;
}

// Adds a line only when the values differ. Both values are widened to long, so flags, counts and
// int32 totals share one comparison.
void differ(std::vector<std::string> &out, const std::string &what, long stored, long computed)
{
    if (stored != computed)
        out.push_back(what + ": stored " + std::to_string(stored) + ", calculated " + std::to_string(computed));
}

// A result table and its table of victories as one calculation gives them.
struct sComputed {
    // bValid is set only when a calculation delivered this result; a result without it is not
    // compared against.
    bool bValid = false;
    std::unique_ptr<Erg> erg{new Erg()};
    std::unique_ptr<TovRow[]> tov{new TovRow[TMaxTene]()};
    // bTov defaults to true. The main calculation turns it off under CM_ISU, and the second
    // calculation turns it off when it built no table.
    bool bTov = true;
};

// Stored against computed, field by field; each difference in words, prefixed
// by who calculated it.
void compareResult(const std::string &who, const Erg &stored, const TovRow *storedTov, const sComputed &c, int N,
                   std::vector<std::string> &out)
{
    // Differences are gathered without a prefix in d and prefixed with who only at the end, so the
    // same messages serve both calculations.
    std::vector<std::string> d;
    const Erg &e = *c.erg;
    differ(d, "sorted flag", stored.bSorted, e.bSorted);
    differ(d, "result number", stored.index, e.index);
    differ(d, "ranked competitors", stored.AnzGewLf, e.AnzGewLf);
    differ(d, "withdrawn competitors", stored.cntRemoved, e.cntRemoved);
    // Lines are compared up to the longer of the two tables (ranked plus withdrawn), capped at
    // TMaxTene. For example, stored 5 ranked + 1 withdrawn against calculated 6 + 0 compares 6
    // lines.
    const int lines = std::min<int>(TMaxTene, std::max(stored.AnzGewLf + stored.cntRemoved, e.AnzGewLf + e.cntRemoved));
    for (int n = 1; n <= lines; ++n) {
        const ErgLine &s = stored.Line[n - 1];
        const ErgLine &x = e.Line[n - 1];
        const std::string at = "line " + std::to_string(n) + " (competitor " + std::to_string(x.Skater) + ")";
        // When the two lines hold different competitors, their fields are not compared; the one
        // message for the line stands for them.
        if (s.Skater != x.Skater) {
            d.push_back("line " + std::to_string(n) + ": stored competitor " + std::to_string(s.Skater) +
                        ", calculated competitor " + std::to_string(x.Skater));
            continue;
        }
        differ(d, at + " place", s.Place, x.Place);
        differ(d, at + " decided by", s.DecidedBy, x.DecidedBy);
        for (int k = 0; k < CNT_CRIT; ++k)
            differ(d, at + " " + kCritNames[k], s.Crit[k], x.Crit[k]);
    }
    // The table is skipped when the calculation marked it as not comparable or no stored table was
    // passed. Otherwise it is compared over competitors 1..N in both directions.
    if (c.bTov && storedTov != nullptr) {
        for (int i = 1; i <= N; ++i)
            for (int j = 1; j <= N; ++j)
                differ(d, "table of victories, competitor " + std::to_string(i) + " against " + std::to_string(j),
                       storedTov[i - 1][j - 1], c.tov[i - 1][j - 1]);
    }
    for (std::string &s : d)
        out.push_back(who + s);
}

// The stored totals and flags against those derived again from the marks.
void compareTotals(const std::string &who, const KDA &kda, const Teilnehmer *stored, const Teilnehmer *derived,
                   std::vector<std::string> &out)
{
    // Counts taken from the file are clamped before they index the fixed arrays.
    const int N = std::clamp<int>(kda.cntSkater, 0, TMaxTene);
    const int J = std::clamp<int>(kda.cntJudges, 0, MaxJudges);
    const int F = std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP);
    for (int i = 1; i <= N; ++i) {
        const Teilnehmer &s = stored[i - 1];
        const Teilnehmer &x = derived[i - 1];
        const std::string at = who + "competitor " + std::to_string(i) + " ";
        for (int m = 1; m <= MAX_MARK_LINES; ++m) {
            if ((m <= F || m >= 5) && s.Line[m - 1].Sum != x.Line[m - 1].Sum)
                out.push_back(at + "sum of mark line " + std::to_string(m) + ": stored " +
                              std::to_string(s.Line[m - 1].Sum) + ", calculated " + std::to_string(x.Line[m - 1].Sum));
        }
        for (int b = 1; b <= CNT_RESULT_BLOCKS; ++b) {
            // Blocks 1 to 3 are always compared; higher blocks are compared only when the
            // competition has that result.
            if (b > 3 && !check::ResultExistsFor(kda, b))
                continue;
            const std::string block = "result " + std::to_string(b) + " ";
            for (int j = 1; j <= J; ++j) {
                const int32_t a = s.ResultBlock[b - 1].JudgeTotal[j - 1];
                const int32_t c = x.ResultBlock[b - 1].JudgeTotal[j - 1];
                if (a != c)
                    out.push_back(at + block + "total of judge " + std::to_string(j) + ": stored " + thousandths(a) +
                                  ", calculated " + thousandths(c));
            }
            if (s.GrandTotal[b - 1] != x.GrandTotal[b - 1])
                out.push_back(at + block + "points: stored " + thousandths(s.GrandTotal[b - 1]) + ", calculated " +
                              thousandths(x.GrandTotal[b - 1]));
            // The taking-part flag of block 1 is compared only while the compulsory part is
            // active; the flags of the other blocks are always compared.
            const bool bFlagKept = b == 1 ? kda.bPartActive[PART_COMP] != 0 : true;
            if (bFlagKept && (s.ResultBlock[b - 1].bComplete != 0) != (x.ResultBlock[b - 1].bComplete != 0))
                out.push_back(at + block + "taking part: stored " + (s.ResultBlock[b - 1].bComplete ? "yes" : "no") +
                              ", calculated " + (x.ResultBlock[b - 1].bComplete ? "yes" : "no"));
        }
    }
}

} // namespace

sCompetitionVerdict verifyCompetition(_Competition &comp, bool bSecond)
{
    sCompetitionVerdict v;
    char name[COMP_NAME_BUFFER];
    comp.getCompFileName(name, sizeof name);
    v.file = name;

    // The competition stays locked for the whole check, so the records, their copies and the
    // stored results read below all come from one state.
    std::lock_guard<_Competition> hold(comp);
    const KDA kda = comp.data();
    v.competition = cp1252ToUtf8(fieldStr(kda.szCompetition));
    const int N = std::clamp<int>(kda.cntSkater, 0, TMaxTene);
    const Teilnehmer *stored = comp.competitors();

    // The main calculation on a copy of the records.
    KDA mainKda = kda;
    // compareTotals reads the totals that the main calculation derives back from this copy, while
    // stored keeps the file's own values to compare against.
    std::unique_ptr<Teilnehmer[]> mainTene(new Teilnehmer[TMaxTene]);
    std::memcpy(mainTene.get(), stored, sizeof(Teilnehmer) * TMaxTene);
    std::unique_ptr<Erg> work(new Erg());
    std::unique_ptr<TovRow[]> workTov(new TovRow[TMaxTene]());
    sComputed mainResults[CNT_RESULT_BLOCKS + 1];
    std::string mainError;
    try {
        RolCalcUtil::CalcAllResults(&mainKda, mainTene.get(), work.get(), workTov.get(), "",
                                    [&](int r, const Erg *pErg, const TovRow *pTov) {
                                        // Each delivered result is copied out under its number, so
                                        // index 0 of mainResults is never used. Under CM_ISU the
                                        // table of victories is not compared.
                                        if (r >= 1 && r <= CNT_RESULT_BLOCKS) {
                                            *mainResults[r].erg = *pErg;
                                            std::memcpy(mainResults[r].tov.get(), pTov, sizeof(TovRow) * TMaxTene);
                                            mainResults[r].bValid = true;
                                            mainResults[r].bTov = kda.CalcMethod != CM_ISU;
                                        }
                                        return 0;
                                    });
    } catch (const std::exception &e) {
        // A throwing calculation is reported as a totals difference. A non-empty mainError also
        // stops each result from adding "gave no result".
        mainError = e.what();
    }
    if (!mainError.empty())
        v.totals.push_back("main calculation: " + mainError);
    else
        compareTotals("", kda, stored, mainTene.get(), v.totals);

    // The second calculation on another copy.
    std::unique_ptr<Teilnehmer[]> secondTene;
    if (bSecond) {
        secondTene.reset(new Teilnehmer[TMaxTene]);
        std::memcpy(secondTene.get(), stored, sizeof(Teilnehmer) * TMaxTene);
        // The second calculation derives its totals on a separate copy, so neither calculation
        // sees the other's work.
        check::DeriveTotals(kda, secondTene.get());
        compareTotals("second calculation: ", kda, stored, secondTene.get(), v.totals);
    }

    for (int r = RES_COMP; r <= RES_COMBINED; ++r) {
        if (!check::ResultExistsFor(kda, r))
            continue;
        sResultVerdict rv;
        rv.iResult = r;
        rv.name = resultName(kda.Wettbewerb, r);
        std::unique_ptr<Erg> storedErg(new Erg());
        std::unique_ptr<TovRow[]> storedTov(new TovRow[TMaxTene]());
        // The stored table of victories is read together with the result, so compareResult can
        // check it.
        const int rc = comp.loadResult(r, storedErg.get(), storedTov.get());
        // An unreadable result gets one difference naming the file code and is not compared
        // further.
        if (rc != RFC_OK) {
            rv.differences.push_back(std::string("the stored result cannot be read: ") + RolFileCodeText(rc));
            v.results.push_back(rv);
            continue;
        }
        if (mainResults[r].bValid)
            compareResult("", *storedErg, storedTov.get(), mainResults[r], N, rv.differences);
        else if (mainError.empty())
            rv.differences.push_back("the main calculation gave no result");
        if (bSecond) {
            check::sSecondResult second;
            // Each result is computed from the second calculation's own derived totals; bTovMade
            // tells whether that calculation built a table of victories to compare.
            check::ComputeResult(kda, secondTene.get(), r, 0, second);
            sComputed c;
            *c.erg = *second.erg;
            std::memcpy(c.tov.get(), second.tov.get(), sizeof(TovRow) * TMaxTene);
            c.bTov = second.bTovMade;
            c.bValid = true;
            compareResult("second calculation: ", *storedErg, storedTov.get(), c, N, rv.differences);
        }
        v.results.push_back(std::move(rv));
    }
    return v;
}

std::vector<sCompetitionVerdict> verifyPath(const std::string &fileOrFolder, bool bSecond)
{
    std::vector<std::string> files;
    std::error_code ec;
    // Filesystem errors land in ec instead of throwing. A path that cannot be examined is treated
    // as a file and is then reported as missing.
    if (std::filesystem::is_directory(fileOrFolder, ec)) {
        std::vector<sRolFileSearchRec> list;
        _Championship::listCompetitionFilesIn(fileOrFolder.c_str(), list);
        for (const sRolFileSearchRec &rec : list)
            files.push_back(rec.szFullName);
    } else {
        files.push_back(fileOrFolder);
    }
    std::vector<sCompetitionVerdict> verdicts;
    for (const std::string &file : files) {
        sCompetitionVerdict v;
        v.file = file;
        if (!std::filesystem::is_regular_file(file, ec)) {
            v.error = "no such competition data file";
            verdicts.push_back(v);
            continue;
        }
        // The competition is loaded by its absolute path, but the verdict keeps the name as it was
        // given, since checked.file is overwritten below.
        const std::string full = std::filesystem::absolute(file, ec).string();
        _Competition comp;
        comp.setCompFileName(full.c_str());
        const int rc = comp.load();
        if (rc != RFC_OK) {
            v.error = std::string("cannot load: ") + RolFileCodeText(rc);
            verdicts.push_back(v);
            continue;
        }
        sCompetitionVerdict checked = verifyCompetition(comp, bSecond);
        checked.file = file;
        verdicts.push_back(std::move(checked));
    }
    return verdicts;
}

std::string verdictText(const std::vector<sCompetitionVerdict> &verdicts)
{
    std::string text;
    int bad = 0;
    for (const sCompetitionVerdict &v : verdicts) {
        text += v.file;
        if (!v.competition.empty())
            text += ": " + v.competition;
        text += "\n";
        // A file that could not be loaded counts as disagreeing and gets no further lines.
        if (!v.error.empty()) {
            text += "  " + v.error + "\n";
            ++bad;
            continue;
        }
        if (!v.totals.empty()) {
            text += "  totals: " + std::to_string(v.totals.size()) + " difference(s)\n";
            // At most SHOWN_DIFFERENCES lines are listed. For example, 25 differences give 20
            // lines followed by "... and 5 more".
            for (std::size_t k = 0; k < v.totals.size() && k < SHOWN_DIFFERENCES; ++k)
                text += "    " + v.totals[k] + "\n";
            if (v.totals.size() > SHOWN_DIFFERENCES)
                text += "    ... and " + std::to_string(v.totals.size() - SHOWN_DIFFERENCES) + " more\n";
        }
        if (v.results.empty())
            text += "  no results\n";
        for (const sResultVerdict &r : v.results) {
            text += "  result " + std::to_string(r.iResult) + " " + r.name + ": ";
            if (r.differences.empty()) {
                text += "OK\n";
                continue;
            }
            text += std::to_string(r.differences.size()) + " difference(s)\n";
            for (std::size_t k = 0; k < r.differences.size() && k < SHOWN_DIFFERENCES; ++k)
                text += "    " + r.differences[k] + "\n";
            if (r.differences.size() > SHOWN_DIFFERENCES)
                text += "    ... and " + std::to_string(r.differences.size() - SHOWN_DIFFERENCES) + " more\n";
        }
        if (!v.agrees())
            ++bad;
    }
    // bad counts the load errors plus every competition whose agrees() is false. The closing line
    // is either the all-agree line or "bad of total".
    text += bad == 0 ? "All " + std::to_string(verdicts.size()) + " competition(s) agree with their marks.\n"
                     : std::to_string(bad) + " of " + std::to_string(verdicts.size()) +
                           " competition(s) do not agree with their marks.\n";
    return text;
}

} // namespace rol
