// calc and show: recalculating and printing the results of competition files.
#include "config/roltexts.h"
#include "model/calc/rolJuryPlacement.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/roloperations.h"
#include "platform/fixedstr.h"
#include "tools/cli.h"
#include "tools/cli_args.h"
#include "tools/cli_office.h"
#include "tools/cli_util.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>

namespace rol::cli {

namespace {

// The sign is written separately and the magnitude is formatted, so that / and % work on a
// non-negative value. Examples: -1234 gives "-1.234", and 5 gives "0.005".
std::string points(int32_t thousandths)
{
    char buf[32];
    const char *sign = thousandths < 0 ? "-" : "";
    const long v = thousandths < 0 ? -static_cast<long>(thousandths) : thousandths;
    std::snprintf(buf, sizeof buf, "%s%ld.%03ld", sign, v / 1000, v % 1000);
    return buf;
}

// Writes tenths with one decimal, built the same way as points: -15 gives "-1.5", and 7 gives
// "0.7".
std::string fixed1(int tenths)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d.%d", tenths < 0 ? "-" : "", std::abs(tenths) / 10, std::abs(tenths) % 10);
    return buf;
}

// Prints one result; false (with the reason in failure) when it cannot be read.
bool printResult(std::ostream &out, _Competition &comp, int iResult, std::string &failure)
{
    KDA *pKda = &comp.data();
    Teilnehmer *pTene = comp.competitors();
    // The result record is allocated on the heap. A record that cannot be loaded makes the
    // function return false. An uncalculated one (index 0) still counts as success.
    auto erg = std::make_unique<Erg>();
    const int rc = comp.loadResult(iResult, erg.get(), nullptr);

    out << "Result " << iResult << ": " << rol::resultName(pKda->Wettbewerb, iResult) << "\n";
    if (rc != RFC_OK) {
        out << "  (cannot be read: " << RolFileCodeText(rc) << ")\n\n";
        failure = RolFileCodeText(rc);
        return false;
    }
    if (erg->index == 0) {
        out << "  (not calculated)\n\n";
        return true;
    }
    const int cntJudges = pKda->cntJudges;
    // The rated count is capped at TMaxTene so that the row loop never indexes Line past its end.
    const int cntRated = erg->AnzGewLf < TMaxTene ? erg->AnzGewLf : TMaxTene;
    cJudgesPlacement placements;
    // The judges' placements are computed once here and then read for every judge and competitor
    // in the rows.
    placements.Calc(pKda, pTene, erg.get(), iResult, 0);

    std::ostringstream head;
    // The header widths match the rows: "Pl." takes 4, which is a 3-wide place plus one space.
    head << padRight("Pl.", 4) << padLeft("No.", 4) << "  " << padRight("Name", 40) << padRight("Nation", 8)
         << padLeft("Points", 10) << padLeft("M.V.", 7) << padLeft("By", 5) << " ";
    for (int j = 1; j <= cntJudges; ++j)
        head << padLeft("J" + std::to_string(j), 4);
    // trimRight drops the padding after the last judge column, so lines end without trailing
    // blanks.
    out << trimRight(head.str()) << "\n";

    for (int l = 0; l < cntRated; ++l) {
        const ErgLine &line = erg->Line[l];
        // Skater numbers are 1-based indices into pTene. A row whose number is out of range is
        // skipped instead of read.
        const int c = line.Skater;
        if (c < 1 || c > TMaxTene)
            continue;
        std::ostringstream row;
        row << padLeft(std::to_string(line.Place), 3) << " " << padLeft(std::to_string(c), 4) << "  "
            << padRight(displayName(*pKda, pTene[c - 1]), 40)
            << padRight(toTerminal(fieldStr(pTene[c - 1].szNation[0])), 8)
            << padLeft(points(pTene[c - 1].GrandTotal[iResult - 1]), 10) << padLeft(fixed1(line.Crit[CRIT_MAJORITY]), 7)
            << padLeft(std::to_string(line.DecidedBy), 5) << " ";
        for (int j = 1; j <= cntJudges; ++j)
            row << padLeft(std::to_string(placements.GetPlacement(j, c)), 4);
        out << trimRight(row.str()) << "\n";
    }
    const int cntRemoved = erg->cntRemoved;
    // Removed competitors follow the rated ones in Line. They are walked from cntRated onwards,
    // also capped at TMaxTene.
    for (int l = cntRated; l < cntRated + cntRemoved && l < TMaxTene; ++l) {
        const ErgLine &line = erg->Line[l];
        const int c = line.Skater;
        if (c < 1 || c > TMaxTene)
            continue;
        // For these rows the low byte of DecidedBy is a status code. It is shown as a number and
        // as its label, while the 17 blanks cover the Points (10) and M.V. (7) columns so the code
        // lines up under "By".
        const int code = line.DecidedBy & 0xFF;
        std::ostringstream row;
        row << padLeft("*", 3) << " " << padLeft(std::to_string(c), 4) << "  "
            << padRight(displayName(*pKda, pTene[c - 1]), 40)
            << padRight(toTerminal(fieldStr(pTene[c - 1].szNation[0])), 8) << padLeft("", 17)
            << padLeft(std::to_string(code), 5) << "  " << toTerminal(GetStatusLabel(code));
        out << trimRight(row.str()) << "\n";
    }
    out << "\n";
    return true;
}

} // namespace

int cmdCalc(const Args &args, std::ostream &out, std::ostream &err)
{
    std::vector<std::string> files;
    CommandLine line("calc", "Loads each competition data file, recalculates every result from the marks,\n"
                             "stores the results and saves the file. A file that cannot be loaded is left\n"
                             "as it is and makes the exit status non-zero; the other files are still done.\n"
                             "A file is saved once with every result in it, or not at all.\n");
    line.texts("FILE", files, "", "competition data files");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (files.empty())
        return line.usageError(err, "a competition FILE is needed");
    // A file that fails only sets the status; the loop goes on with the next file.
    int status = EXIT_OK;
    for (const std::string &file : files) {
        std::unique_ptr<_Competition> comp;
        if (!openCompetition(file, comp, err)) {
            status = EXIT_FAILED;
            continue;
        }
        // The results and the totals reach the file in one save.
        const ChangeResult r = calculateResults(*comp);
        if (!r.bStored) {
            err << "rinkscore-cli: " << file << ": " << r.error << "\n";
            status = EXIT_FAILED;
            continue;
        }
        KDA *pKda = &comp->data();
        std::string results;
        // Lists the numbers of the results the competition's parts give, separated by commas, for
        // example "1,2,4".
        for (int r = RES_COMP; r <= RES_COMBINED; ++r) {
            if (comp->hasResult(r))
                results += (results.empty() ? "" : ",") + std::to_string(r);
        }
        out << file << ": " << toTerminal(fieldStr(pKda->szCompetition)) << ": "
            << (results.empty() ? std::string("no results") : "results " + results) << " calculated\n";
    }
    return status;
}

int cmdShow(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, result;
    CommandLine line("show", "Prints the stored results: every result the competition's parts give, or\n"
                             "only RESULT. Columns: place, competitor number, names, nation, points,\n"
                             "majority value (M.V.), the code of the rule that decided the place and each\n"
                             "judge's placement number. Withdrawn competitors follow with \"*\".\n");
    line.competitionFile(file);
    line.text("RESULT", result, "",
              "1 compulsory, 2 short, 3 long, 4 compulsory and short, 5 short and long, 6 combination");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (file.empty())
        return line.usageError(err, "a competition FILE is needed");
    // iOnly 0 means every result. A given RESULT must lie between RES_COMP and RES_COMBINED.
    int iOnly = 0;
    if (line.given("RESULT") && (!parseInt(result, iOnly) || iOnly < RES_COMP || iOnly > RES_COMBINED)) {
        err << "rinkscore-cli: show: RESULT must be a number from 1 to 6, not '" << result << "'\n";
        return EXIT_USAGE;
    }
    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    // A result that the parts do not produce is refused before anything is printed.
    if (iOnly != 0 && !comp->hasResult(iOnly)) {
        err << "rinkscore-cli: " << file << ": result " << iOnly
            << " does not exist for the parts of this competition\n";
        return EXIT_FAILED;
    }
    KDA *pKda = &comp->data();
    out << toTerminal(fieldStr(pKda->szChampionship)) << "\n"
        << toTerminal(fieldStr(pKda->szCompetition)) << " (" << CompetitionKindName(pKda->Wettbewerb) << ")\n\n";
    int status = EXIT_OK;
    for (int r = RES_COMP; r <= RES_COMBINED; ++r) {
        std::string failure;
        // Each result is printed on its own. One that cannot be read sets the failure status, but
        // the remaining results are still printed.
        if ((iOnly == 0 || iOnly == r) && comp->hasResult(r) && !printResult(out, *comp, r, failure)) {
            err << "rinkscore-cli: " << file << ": result " << r << " cannot be read: " << failure << "\n";
            status = EXIT_FAILED;
        }
    }
    return status;
}

} // namespace rol::cli
