/*
 * Implements the competitor commands of the command-line tool: listing the competitors, changing
 * one competitor's names, nations or association, clearing one competitor's marks, deleting a
 * competitor and renumbering by nation. Each command declares its arguments on a CommandLine,
 * parses them and checks what it can before the file is opened. It then opens the competition with
 * openCompetition and either prints from it or changes it through the skater model or an operation
 * such as clearMarks, deleteCompetitor or sortByNation. Usage mistakes go through usageError and
 * file problems through failure, and both return their exit code at once. hasMarksInPart is the
 * one test of whether marks exist; clear uses it to refuse a competitor without marks, and
 * competitorsWithMarks counts with it.
 */
#include "tools/cli_edit.h"

#include "config/roltexts.h"
#include "model/competition/rolcompetition.h"
#include "model/competition/roltimelog.h"
#include "model/editing/rolmodskater.h"
#include "model/editing/roloperations.h"
#include "platform/fixedstr.h"
#include "tools/cli_args.h"
#include "tools/cli_office.h"
#include "tools/cli_util.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace rol::cli {

// For the compulsory part, only the figure lines count. For short and long, either of the part's
// two lines or the part's result block marked complete counts; the block index is the result
// number minus one. Any other part value gives false.
bool hasMarksInPart(const Teilnehmer &t, int iPart)
{
    switch (iPart) {
    case PART_COMP:
        // Not the result's flag: the calculation sets it for every
        // competitor while nobody has a figure.
        for (int f = 0; f < CNT_MARKS_COMP; ++f)
            if (t.Line[LINE_FIGURE1 + f].bEntered)
                return true;
        return false;
    case PART_SHORT:
        return t.Line[LINE_SHORT_A].bEntered || t.Line[LINE_SHORT_B].bEntered ||
               t.ResultBlock[RES_SHORT - 1].bComplete != 0;
    case PART_LONG:
        return t.Line[LINE_LONG_A].bEntered || t.Line[LINE_LONG_B].bEntered ||
               t.ResultBlock[RES_LONG - 1].bComplete != 0;
    default:
        return false;
    }
}

// The loop stops at TMaxTene as well as at cntSkater, so a stored count above the array size never
// reads past pTene; a negative count gives 0.
int competitorsWithMarks(_Competition &comp, int iPart)
{
    KDA *pKda = &comp.data();
    Teilnehmer *pTene = comp.competitors();
    int cnt = 0;
    for (int i = 0; i < pKda->cntSkater && i < TMaxTene; ++i)
        cnt += hasMarksInPart(pTene[i], iPart) ? 1 : 0;
    return cnt;
}

namespace {

// Joins the first cntSlots names (or nations) with " / ", each converted for the terminal; a pair
// with names "A" and "B" gives "A / B", and cntSlots 0 gives an empty string.
std::string joinedSlots(const Teilnehmer &t, int cntSlots, bool bNations)
{
    std::string text;
    for (int s = 0; s < cntSlots; ++s) {
        const std::string v = bNations ? fieldStr(t.szNation[s]) : fieldStr(t.szName[s]);
        text += (s == 0 ? "" : " / ") + toTerminal(v);
    }
    return text;
}

// Gives "called back", the first withdrawn result, both joined by ", ", or an empty string when
// neither applies; for example "called back, <label> (result 2)".
std::string statusText(const Teilnehmer &t)
{
    std::string text;
    if (t.bCalledBack)
        text = "called back";
    for (int r = 0; r < CNT_RESULT_BLOCKS; ++r) {
        if (IsRemovedCode(t.RemovedCode[r])) {
            text += (text.empty() ? "" : ", ") + toTerminal(GetStatusLabel(t.RemovedCode[r])) + " (result " +
                    std::to_string(r + 1) + ")";
            // Only the first result block with a removal code is named; later ones are not listed.
            break;
        }
    }
    return text;
}

} // namespace

// ---- competitors -----------------------------------------------------------------------------------------

int cmdCompetitors(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file;
    CommandLine line("competitors", "Lists the competitors, one line each, with tab-separated columns: number,\n"
                                    "names, nations, association, the start number in the compulsory, short\n"
                                    "and long part (- when the competition has no such part, 0 when the\n"
                                    "competitor has no start number) and the status (called back, or the\n"
                                    "withdrawal of a result).\n");
    line.competitionFile(file);
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("FILE"))
        return line.usageError(err, "one competition FILE is needed");
    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    Teilnehmer *pTene = comp->competitors();
    // The competition's kind decides how many name and nation slots each row shows.
    const int cntSlots = cModSkater::usedSlots(pKda->Wettbewerb);
    out << "No.\tName\tNation\tAssoc.\tComp.\tShort\tLong\tStatus\n";
    // Clamps the stored count to 0..TMaxTene so the loop stays inside the competitor array even
    // when the count in the file is out of range.
    const int cnt = pKda->cntSkater < 0 ? 0 : (pKda->cntSkater > TMaxTene ? TMaxTene : pKda->cntSkater);
    for (int n = 1; n <= cnt; ++n) {
        const Teilnehmer &t = pTene[n - 1];
        out << n << "\t" << joinedSlots(t, cntSlots, false) << "\t" << joinedSlots(t, cntSlots, true) << "\t"
            << toTerminal(fieldStr(t.szAssoc));
        // An inactive part prints "-". Otherwise the start number comes from getOrderPosition,
        // whose order index is one below the part constant while bPartActive is indexed by the
        // part itself.
        for (int p = PART_COMP; p <= PART_LONG; ++p) {
            out << "\t";
            if (pKda->bPartActive[p])
                out << comp->getOrderPosition(p - 1, n);
            else
                out << "-";
        }
        out << "\t" << statusText(t) << "\n";
    }
    return EXIT_OK;
}

// ---- edit ------------------------------------------------------------------------------------------------

int cmdEdit(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, competitor, assocText;
    std::vector<std::pair<std::string, std::string>> nameArgs, nationArgs;
    CommandLine line("edit", "Changes the names, nations or association of competitor N; what is not\n"
                             "given stays. SLOT counts the skaters of the competitor from 1 (pairs and\n"
                             "the other couple kinds have 2, quartets 5, the rest 1). Names have at most\n"
                             "32 characters, nations and the association code at most 4.\n");
    line.competitionFile(file);
    line.text("N", competitor, "", "the competitor's number");
    line.pairs("--name", nameArgs, "SLOT TEXT", "the name of skater SLOT (repeatable)");
    line.pairs("--nation", nationArgs, "SLOT TEXT", "the nation of skater SLOT (repeatable)");
    line.text("--assoc", assocText, "CODE", "the competitor's association");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("N"))
        return line.usageError(err, "a competition FILE and a competitor number N are needed");
    // Refused before the file is opened, so a call with nothing to change never reads or saves the
    // competition.
    if (nameArgs.empty() && nationArgs.empty() && !line.given("--assoc"))
        return line.usageError(err, "nothing to change: give --name, --nation or --assoc");
    int skater = 0;
    if (!parseInt(competitor, skater))
        return line.usageError(err, "'" + competitor + "' is not a competitor number");
    // One requested change: bName picks the name field or the nation field, and slot counts from 1
    // as typed.
    struct Change {
        bool bName;
        int slot;
        std::string text;
    };
    std::vector<Change> changes;
    // All --name changes are queued before all --nation changes, each group in the order given.
    for (const bool bName : {true, false}) {
        for (const auto &v : bName ? nameArgs : nationArgs) {
            Change c{bName, 0, v.second};
            // Only the general slot range is checked here; the limit for the competition's kind
            // needs the file and is checked in the loop below.
            if (!parseInt(v.first, c.slot) || c.slot < 1 || c.slot > CNT_NAME_SLOTS)
                return line.usageError(err, std::string(bName ? "--name" : "--nation") +
                                                " needs a SLOT from 1 to 5, not '" + v.first + "'");
            changes.push_back(c);
        }
    }

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    // The competitor number can only be checked after opening, since the count comes from the
    // file.
    if (skater < 1 || skater > pKda->cntSkater)
        return failure(err, file,
                       "competitor " + std::to_string(skater) + " does not exist (the competition has " +
                           std::to_string(pKda->cntSkater) + ")");
    const bool bOem = keepsOemText(*pKda);
    const int cntSlots = cModSkater::usedSlots(pKda->Wettbewerb);
    cModSkater model;
    // Edits go into the model; the competition itself changes only at model.save, so any refusal
    // in the loops below returns with the competition and the file unchanged.
    model.load(comp.get());
    // Every text is checked before anything changes.
    for (const Change &c : changes) {
        // A slot beyond the kind's skaters is refused; for a single skater cntSlots is 1, so
        // --name 2 X fails here.
        if (c.slot > cntSlots)
            return failure(err, file,
                           std::string("a competitor of the kind ") + kindKeyword(pKda->Wettbewerb) + " has " +
                               std::to_string(cntSlots) + (cntSlots == 1 ? " skater" : " skaters") +
                               "; there is no skater " + std::to_string(c.slot));
        std::string text, why;
        // Names are limited to FILE_NAME_CHARS and nations to SZ_NATION; recordText fills why when
        // the text does not fit.
        if (!recordText(c.text, c.bName ? FILE_NAME_CHARS : SZ_NATION, bOem, text, why))
            return failure(err, file, std::string(c.bName ? "the name '" : "the nation '") + c.text + "' " + why);
        // The text is trimmed on the right first, so a first name of blanks alone counts as empty.
        if (c.bName && c.slot == 1 && trimRight(text).empty())
            return failure(err, file, "the first name must not be empty");
        // The field not being changed is passed as nullptr, so each Change sets one field;
        // competitor and slot become 0-based here.
        model.setNameNation(skater - 1, c.slot - 1, c.bName ? text.c_str() : nullptr, c.bName ? nullptr : text.c_str());
    }
    if (line.given("--assoc")) {
        std::string text, why;
        // The association code has the same limit as a nation.
        if (!recordText(assocText, SZ_NATION, bOem, text, why))
            return failure(err, file, "the association '" + assocText + "' " + why);
        model.setAssoc(skater - 1, text.c_str());
    }
    model.setChanged(true);
    model.save(comp.get());
    // The file is written only here, once, after every change has been accepted.
    if (!saveCompetition(*comp, file, err))
        return EXIT_FAILED;
    // The name printed is read back from the saved competition, so it shows the result of the
    // edit.
    out << file << ": competitor " << skater << ": " << competitorName(*comp, skater) << "\n";
    return EXIT_OK;
}

// ---- clear -----------------------------------------------------------------------------------------------

int cmdClear(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, competitor, partText;
    CommandLine line("clear", "Takes back the marks of competitor N in one part or in every part: the\n"
                              "marks and the competitor's totals are cleared, every result is\n"
                              "recalculated and stored, the file is saved and one line is appended to\n"
                              "the time log rurada.tlg. A competitor without marks there is refused, and\n"
                              "the file stays as it is.\n");
    line.competitionFile(file);
    line.text("N", competitor, "", "the competitor's number");
    line.text("PART", partText, "", "compulsory, short, long or all");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("PART"))
        return line.usageError(err, "FILE, COMPETITOR and PART (compulsory, short, long or all) are needed");
    int skater = 0;
    if (!parseInt(competitor, skater))
        return line.usageError(err, "'" + competitor + "' is not a competitor number");
    int part = 0;
    // "all" is tested before parsePart; for it part stays 0, which is also the value clearMarks
    // receives for every part.
    const bool bAll = partText == "all";
    if (!bAll && !parsePart(partText, part))
        return line.usageError(err, "unknown part '" + partText + "' (compulsory, short, long or all)");

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    Teilnehmer *pTene = comp->competitors();
    {
        // Checked against the file as it was read; the operation replaces it
        // once with the marks cleared and every result recalculated.
        if (skater < 1 || skater > pKda->cntSkater)
            return failure(err, file,
                           "competitor " + std::to_string(skater) + " does not exist (the competition has " +
                               std::to_string(pKda->cntSkater) + ")");
        // The part's existence is checked only when one part is named; with "all" the inactive
        // parts simply have no marks.
        if (!bAll && !pKda->bPartActive[part])
            return failure(err, file, "the competition has no " + PartName(pKda->Wettbewerb, part));
        // With a single part only that part is tested, and with "all" each part is tested; any
        // part with marks lets the command go on.
        bool bAny = false;
        for (int p = PART_COMP; p <= PART_LONG; ++p)
            bAny = bAny || ((bAll || p == part) && hasMarksInPart(pTene[skater - 1], p));
        if (!bAny)
            return failure(err, file,
                           "competitor " + std::to_string(skater) + " has no marks " +
                               (bAll ? std::string("in any part") : "in the " + PartName(pKda->Wettbewerb, part)));
        // clearMarks clears, recalculates and stores; when it reports nothing stored, the command
        // fails with its error.
        const ChangeResult r = clearMarks(*comp, skater, bAll ? 0 : part);
        if (!r.bStored)
            return failure(err, file, r.error);
    }
    // The time log names "All Parts" or the result name of the part.
    const std::string what = bAll ? std::string("All Parts") : rol::resultName(pKda->Wettbewerb, part);
    std::string logError;
    // A failed log entry does not fail the command: the marks are already cleared and saved, so
    // only a warning goes to err and the exit code stays EXIT_OK.
    if (!RolInputUtil::WriteTimeLog(comp.get(), what.c_str(), "0", "Marks cleared", std::to_string(skater).c_str(),
                                    pKda->cntJudges, &logError))
        err << "rinkscore-cli: " << file << ": the marks are cleared, but " << logError << "\n";
    out << file << ": competitor " << skater << ": " << competitorName(*comp, skater) << ": marks "
        << (bAll ? std::string("of every part") : "of the " + PartName(pKda->Wettbewerb, part))
        << " cleared, results recalculated\n";
    return EXIT_OK;
}

// ---- delete -----------------------------------------------------------------------------------------------

int cmdDelete(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, competitor;
    CommandLine line("delete", "Deletes competitor N with every mark: the later competitors move up one\n"
                               "number, the skating orders follow them, every result is recalculated and\n"
                               "the file is replaced once. Prints what was deleted with the competitor:\n"
                               "the parts with marks and the places in the stored results.\n");
    line.competitionFile(file);
    line.text("N", competitor, "", "the competitor's number");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("N"))
        return line.usageError(err, "a competition FILE and a competitor number N are needed");
    int skater = 0;
    if (!parseInt(competitor, skater))
        return line.usageError(err, "'" + competitor + "' is not a competitor number");

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    const KDA &kda = comp->data();
    if (skater < 1 || skater > kda.cntSkater)
        return failure(err, file,
                       "competitor " + std::to_string(skater) + " does not exist (the competition has " +
                           std::to_string(kda.cntSkater) + ")");
    // Name and holdings are taken before the deletion, because afterwards the later competitors
    // have moved up and number N belongs to someone else.
    const std::string name = competitorName(*comp, skater);
    const std::string holdings = describeHoldings(*comp, competitorHoldings(*comp, skater));
    const ChangeResult r = deleteCompetitor(*comp, skater);
    if (!r.bStored)
        return failure(err, file, r.error);
    // A message about results that were not recalculated is only a warning; the deletion is stored
    // and the command still succeeds.
    if (!r.notCalculated.empty())
        err << "rinkscore-cli: " << file << ": " << r.notCalculated << "\n";
    out << file << ": competitor " << skater << ": " << name << ": deleted";
    if (!holdings.empty()) {
        std::string text = holdings;
        // The holdings text may contain carriage returns; replacing them with spaces keeps the
        // report on one output line.
        std::replace(text.begin(), text.end(), '\r', ' ');
        out << " with " << toTerminal(text);
    }
    out << "\n";
    return EXIT_OK;
}

// ---- sort-nation ---------------------------------------------------------------------------------------------

int cmdSortNation(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file;
    CommandLine line("sort-nation", "Renumbers the competitors by the nation of their first skater (equal\n"
                                    "nations keep their order); marks and skating orders follow their\n"
                                    "competitors, every result is recalculated and the file is replaced once.\n");
    line.competitionFile(file);
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    // Here the check is on the file name being empty, not on the argument being given.
    if (file.empty())
        return line.usageError(err, "a competition FILE is needed");
    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    bool bChanged = false;
    // bChanged tells whether any competitor moved, which picks between the two messages below.
    const ChangeResult r = sortByNation(*comp, &bChanged);
    if (!r.bStored)
        return failure(err, file, r.error);
    out << file << ": "
        << (bChanged ? "competitors renumbered by nation" : "the competitors are in the order of their nations already")
        << "\n";
    return EXIT_OK;
}

} // namespace rol::cli
