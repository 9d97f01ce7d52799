// marks: one performance's marks, entered through the same operation as the
// mark input (rol::enterMarks): marks, totals, flags and the recalculated
// results reach the file in one save, then the time-log line follows; the
// competitor's places and the next proposal are printed.
#include "model/calc/roltovorder.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/roloperations.h"
#include "model/entry/rolinpututil.h"
#include "model/entry/rolmarkop.h"
#include "platform/fixedstr.h"
#include "tools/cli.h"
#include "tools/cli_args.h"
#include "tools/cli_markwarnings.h"
#include "tools/cli_office.h"
#include "tools/cli_util.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace rol::cli {

namespace {

// Joins the marks in the mark input's format with single spaces; index 0 gets no separator, so
// there is no leading blank, and an empty vector gives an empty string.
std::string marksText(const std::vector<int32_t> &marks)
{
    std::string text;
    for (std::size_t i = 0; i < marks.size(); ++i)
        text += (i == 0 ? "" : " ") + rol::formatMark(marks[i]);
    return text;
}

// iFigure is 1-based and indexes FigureNo and FigureVariant at iFigure - 1, so it must be 1 or
// more. Dance kinds take the name from compulsoryDanceName, other kinds use figureName with the
// variant. An empty name gives just "figure 2"; otherwise it is "figure 2 (NAME)" with trailing
// blanks cut.
std::string figureText(const KDA &kda, int iFigure)
{
    const int n = kda.FigureNo[iFigure - 1];
    const std::string name = IsDanceKind(kda.Wettbewerb) ? _Competition::compulsoryDanceName(n)
                                                         : _Competition::figureName(n, kda.FigureVariant[iFigure - 1]);
    const std::string what = IsDanceKind(kda.Wettbewerb) ? "dance " : "figure ";
    return name.empty() ? what + std::to_string(iFigure)
                        : what + std::to_string(iFigure) + " (" + trimRight(toTerminal(name)) + ")";
}

// The proposal of the mark input for the part, as a line of text.
std::string nextText(_Competition &comp, int part)
{
    KDA *pKda = &comp.data();
    Teilnehmer *pTene = comp.competitors();
    const std::string what = PartName(pKda->Wettbewerb, part);
    int c = 0;
    int f = 0;
    // The compulsory part checks its order size first, and NeLfVor proposes both competitor c and
    // figure f. The other parts get only c from NeuerLaeuferVorschlag, where 0 stands for no
    // skating order.
    if (part == PART_COMP) {
        if (OrderSize(pKda, 1) == 0)
            return "no skating order for the " + what;
        RolInputUtil::NeLfVor(&comp, &c, &f);
    } else {
        RolInputUtil::NeuerLaeuferVorschlag(&comp, &c, part);
        if (c == 0)
            return "no skating order for the " + what;
    }
    // A proposal outside 1..cntSkater is shown as "none".
    if (c < 1 || c > pKda->cntSkater)
        return "none";
    const Teilnehmer &t = pTene[c - 1];
    // The proposal counts as done when its competitor has been called back or already has these
    // marks: for the compulsory part the figure's Line entry is flagged entered, otherwise the
    // part's ResultBlock is complete. Both cases are reported as every competitor having marks.
    const bool bDone = t.bCalledBack != 0 ||
                       (part == PART_COMP ? t.Line[f - 1].bEntered != 0 : t.ResultBlock[part - 1].bComplete != 0);
    if (bDone)
        return "none, every competitor has marks for the " + what;
    std::string text = "competitor " + std::to_string(c) + " (" + competitorName(comp, c) + ")";
    if (part == PART_COMP)
        text += ", " + figureText(*pKda, f);
    return text;
}

} // namespace

// Every argument is parsed and checked before the file is opened, so a usage error never reads or
// stores anything.
int cmdMarks(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, partText, competitor;
    std::vector<std::string> markArgs;
    CommandLine line("marks",
                     "Enters one performance's marks as the mark input does: the marks are\n"
                     "stored with the totals and the file is saved, a line goes to the time log\n"
                     "rurada.tlg, the part's results are recalculated, and the competitor's\n"
                     "places and the next competitor the mark input proposes are printed.\n"
                     "A performance that has its marks already is only entered again with\n"
                     "--replace.\n",
                     "A mark has one decimal, as the mark input shows it: 5.4, 10.0, 0.0 (a comma\n"
                     "may stand for the point).");
    line.competitionFile(file);
    line.text("PART", partText, "", "compulsory, short or long");
    line.text("COMPETITOR", competitor, "", "the competitor's number");
    line.texts("MARKS", markArgs, "",
               "compulsory: FIGURE MARK..., one mark per judge for\n"
               "figure or dance FIGURE (1, 2, ...);\n"
               "short, long: A-MARK... B-MARK..., the A marks of the\n"
               "judges 1..N, then their B marks");
    bool bReplace = false;
    line.flag("--replace", bReplace, "replace the marks the performance has already");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("COMPETITOR") || markArgs.empty())
        return line.usageError(err, "FILE, PART, COMPETITOR and marks are needed");
    int part = 0;
    if (!parsePart(partText, part))
        return line.usageError(err, "unknown part '" + partText + "' (compulsory, short or long)");
    int skater = 0;
    if (!parseInt(competitor, skater))
        return line.usageError(err, "'" + competitor + "' is not a competitor number");
    std::size_t firstMark = 0;
    int figure = 0;
    // For the compulsory part the first MARKS word is the figure number and the marks start after
    // it. For example, "compulsory 4 2 5.4 5.6" enters figure 2 for competitor 4 with two marks.
    if (part == PART_COMP) {
        if (!parseInt(markArgs[0], figure))
            return line.usageError(err, "'" + markArgs[0] + "' is not a figure number");
        firstMark = 1;
    }
    std::vector<int> marks;
    // Each mark must pass parseMark; one bad word stops the command with a usage error before the
    // file is read.
    for (std::size_t i = firstMark; i < markArgs.size(); ++i) {
        int m = 0;
        if (!rol::parseMark(markArgs[i], m))
            return line.usageError(err, "'" + markArgs[i] + "' is not a mark from 0.0 to 10.0 with one decimal");
        marks.push_back(m);
    }

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    const std::string what = PartName(pKda->Wettbewerb, part);
    // The jury count is checked only for an active part and must lie in 1..MaxJudges.
    if (pKda->bPartActive[part] && (pKda->cntJudges < 1 || pKda->cntJudges > MaxJudges))
        return failure(err, file, "the competition has no jury (see jury)");

    // The first marks are one per judge; the rest are the B marks.
    rol::MarkEntry entry;
    entry.iPart = part;
    entry.iSkater = skater;
    entry.iFigure = figure;
    // For the compulsory part all marks are A marks. Otherwise the first min(count, cntJudges)
    // marks are A marks, with a negative judge count taken as 0. With 3 judges, 6 marks split 3
    // and 3; 4 marks split 3 and 1.
    const std::size_t cntA =
        part == PART_COMP ? marks.size() : std::min<std::size_t>(marks.size(), std::max<int>(pKda->cntJudges, 0));
    entry.a.assign(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(cntA));
    entry.b.assign(marks.begin() + static_cast<std::ptrdiff_t>(cntA), marks.end());
    // Marks stored by the mark input or another program are replaced only on request.
    if (!bReplace)
        entry.expected = rol::StoredPerformance();
    // Judged against the proposal before this entry; shown once it is stored.
    const std::vector<std::string> warnings = MarkEntryWarnings(*comp, part, skater, figure);
    // enterMarks stores the entry and saves the file in one operation; its result reports a
    // refusal, the places and any time-log error.
    const rol::MarkEntryResult r = rol::enterMarks(*comp, entry);
    // Without --replace, expected holds a default StoredPerformance, and a performance that
    // already has marks ends up here instead of being overwritten. storedWhen, when given, adds
    // the time of the earlier entry.
    if (r.bChangedMeanwhile) {
        std::string text = "competitor " + std::to_string(skater) + " (" + competitorName(*comp, skater) +
                           ") has marks for the " + (part == PART_COMP ? figureText(*pKda, figure) : what) + " already";
        if (!r.storedWhen.empty())
            text += " (entered " + r.storedWhen + " UTC)";
        return failure(err, file, text + "; nothing was stored. Give --replace to replace them");
    }
    // Any other refusal carries its reason in r.error, and nothing is stored.
    if (!r.bStored)
        return failure(err, file, r.error);
    // The warnings were computed before the entry, but they are printed only after it was stored;
    // a refused entry shows none.
    for (const std::string &warning : warnings)
        err << "rinkscore-cli: " << file << ": warning: " << warning << "; the marks are stored\n";
    const std::vector<std::pair<int, int>> &places = r.places;
    const std::vector<int32_t> &a = entry.a;
    const std::vector<int32_t> &b = entry.b;

    out << file << ": competitor " << skater << " (" << competitorName(*comp, skater) << "): ";
    if (part == PART_COMP)
        out << figureText(*pKda, figure) << ": " << marksText(a) << "\n";
    else
        out << what << ": A " << marksText(a) << ", B " << marksText(b) << "\n";
    out << "places:";
    // Each pair is a result index, named by resultName, and a place; a place of 0 or less prints
    // as "-". For example, the pairs (x, 3) and (y, 0) print "places: X 3, Y -".
    for (std::size_t i = 0; i < places.size(); ++i) {
        out << (i == 0 ? " " : ", ") << rol::resultName(pKda->Wettbewerb, places[i].first) << " "
            << (places[i].second > 0 ? std::to_string(places[i].second) : std::string("-"));
    }
    // nextText runs after the store, so the proposal already takes this performance as marked.
    out << "\nnext: " << nextText(*comp, part) << "\n";
    // The marks are saved at this point; a time-log failure still makes the command return
    // EXIT_FAILED, after all output is printed.
    if (!r.logError.empty()) {
        err << "rinkscore-cli: " << file << ": the marks are stored, but the time log is not: " << r.logError << "\n";
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

// Reads the competition and prints the proposal; nothing is saved.
int cmdNext(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, partText;
    CommandLine line("next", "Prints the competitor whose marks the mark input proposes next in the part,\n"
                             "following the part's skating order and skipping competitors who have their\n"
                             "marks or have been called back; for the compulsory part also the figure or\n"
                             "dance. The line reads \"next: competitor N (NAME)\", with \", figure F (NAME)\"\n"
                             "for the compulsory part, or \"next: none, ...\" when every competitor has\n"
                             "marks.\n");
    line.competitionFile(file);
    line.text("PART", partText, "", "compulsory, short or long");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("PART"))
        return line.usageError(err, "a competition FILE and a PART are needed");
    int part = 0;
    if (!parsePart(partText, part))
        return line.usageError(err, "unknown part '" + partText + "' (compulsory, short or long)");
    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    // For the compulsory part, cntFigures must also lie in 1..CNT_MARKS_COMP before a proposal is
    // asked for.
    if (!pKda->bPartActive[part] || (part == PART_COMP && (pKda->cntFigures < 1 || pKda->cntFigures > CNT_MARKS_COMP)))
        return failure(err, file, "the competition has no " + PartName(pKda->Wettbewerb, part));
    out << "next: " << nextText(*comp, part) << "\n";
    return EXIT_OK;
}

} // namespace rol::cli
