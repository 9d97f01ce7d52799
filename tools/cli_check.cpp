// verify and explain: checking stored results against their marks, and the
// reasons of a place in words.
#include "model/check/rolexplain.h"
#include "model/check/rolsecondcalc.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/roloperations.h"
#include "model/editing/rolverify.h"
#include "tools/cli.h"
#include "tools/cli_args.h"
#include "tools/cli_util.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rol::cli {

// Checks a data file or a whole championship folder and prints one verdict text. The exit status
// depends on whether every verdict agrees.
int cmdVerify(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string path;
    bool bSecond = false;
    CommandLine line("verify", "Computes every result of every competition again from its stored marks and\n"
                               "compares it, field by field, with what the data file keeps: the totals, the\n"
                               "result tables and the tables of victories. Prints \"OK\" per result or each\n"
                               "difference in words. Exit status 0 only when everything agrees. Nothing is\n"
                               "written.\n");
    line.text("PATH", path, "", "a competition data file or a championship folder");
    line.flag("--second", bSecond, "also compute with the second, independent calculation");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("PATH"))
        return line.usageError(err, "a competition FILE or a championship FOLDER is needed");
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path report false instead of throwing.
    if (!std::filesystem::exists(path, ec)) {
        err << "rinkscore-cli: " << path << ": no such file or folder\n";
        return EXIT_FAILED;
    }
    // bSecond asks verifyPath to add the second, independent calculation to the comparison.
    const std::vector<sCompetitionVerdict> verdicts = verifyPath(path, bSecond);
    out << verdictText(verdicts);
    // Once a verdict disagrees, bAgree stays false and agrees() is not called for the rest. An
    // empty list of verdicts gives EXIT_OK.
    bool bAgree = true;
    for (const sCompetitionVerdict &v : verdicts)
        bAgree = bAgree && v.agrees();
    return bAgree ? EXIT_OK : EXIT_FAILED;
}

// Explains a whole result, one competitor's place or one pair of competitors, from a result
// computed from a copy of the stored marks.
int cmdExplain(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, result;
    std::vector<std::string> competitors;
    CommandLine line("explain",
                     "Tells in words why a competitor has its place in a result: each judge's\n"
                     "placement, the duels a majority of the judges decided, the majority\n"
                     "victories and every tie-break criterion compared, with the numbers. With\n"
                     "two competitors: why one is ahead of the other. Without a competitor:\n"
                     "every competitor of the result.\n",
                     "The result is computed from the stored marks by the second calculation; run\n"
                     "verify to see that it matches what is stored.");
    line.competitionFile(file);
    line.text("RESULT", result, "",
              "1 compulsory, 2 short, 3 long, 4 compulsory and short, 5 short and long, 6 combination");
    line.texts("COMPETITOR", competitors, "", "one or two competitor numbers");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    // FILE is tested through its text, RESULT through CLI11's count.
    if (file.empty() || !line.given("RESULT"))
        return line.usageError(err, "a competition FILE and a RESULT are needed");
    int iResult = 0;
    // The accepted numbers run from RES_COMP to RES_COMBINED; any text that is not a number is
    // refused with the same message.
    if (!parseInt(result, iResult) || iResult < RES_COMP || iResult > RES_COMBINED) {
        err << "rinkscore-cli: explain: RESULT must be a number from 1 to 6, not '" << result << "'\n";
        return EXIT_USAGE;
    }
    // Checked before the file is opened, so this usage error needs no readable file.
    if (competitors.size() > 2)
        return line.usageError(err, "at most two competitors can be compared");
    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    const KDA kda = comp->data();
    std::vector<int> numbers;
    for (const std::string &c : competitors) {
        int n = 0;
        // Competitor numbers run from 1 to cntSkater; with 12 competitors, "13" and "0" are
        // refused.
        if (!parseInt(c, n) || n < 1 || n > kda.cntSkater) {
            err << "rinkscore-cli: " << file << ": there is no competitor '" << c << "'\n";
            return EXIT_FAILED;
        }
        numbers.push_back(n);
    }
    // Checked after the competitor numbers, so a bad number is reported before a missing result.
    if (!check::ResultExistsFor(kda, iResult)) {
        err << "rinkscore-cli: " << file << ": result " << iResult
            << " does not exist for the parts of this competition\n";
        return EXIT_FAILED;
    }
    // Under the ISU method the command prints a note and ends successfully, without computing
    // anything.
    if (kda.CalcMethod == CM_ISU) {
        out << "Under the ISU rule set no placement is calculated.\n";
        return EXIT_OK;
    }
    // All TMaxTene records are copied into a separate array, so DeriveTotals and ComputeResult
    // change the copy and not the loaded competition.
    std::unique_ptr<Teilnehmer[]> tene(new Teilnehmer[TMaxTene]);
    std::memcpy(tene.get(), comp->competitors(), sizeof(Teilnehmer) * TMaxTene);
    check::DeriveTotals(kda, tene.get());
    check::sSecondResult r;
    check::ComputeResult(kda, tene.get(), iResult, 0, r);
    const std::string name = resultName(kda.Wettbewerb, iResult);
    // No number explains every competitor, one explains that competitor's place, two explain the
    // pair. Two equal numbers are refused here, after the result was computed.
    if (numbers.empty())
        out << check::ExplainResult(kda, tene.get(), r, name.c_str());
    else if (numbers.size() == 1)
        out << check::ExplainPlace(kda, tene.get(), r, name.c_str(), numbers[0]);
    else if (numbers[0] == numbers[1])
        return line.usageError(err, "two different competitors are needed");
    else
        out << check::ExplainPair(kda, tene.get(), r, name.c_str(), numbers[0], numbers[1]);
    return EXIT_OK;
}

} // namespace rol::cli
