// add, import, order and withdraw: the competitors of a competition, their
// skating order in each part, and calling a competitor back.
#include "model/competition/rolcompetition.h"
#include "model/editing/rolmodorder.h"
#include "model/editing/rolmodskater.h"
#include "platform/fixedstr.h"
#include "tools/cli.h"
#include "tools/cli_args.h"
#include "tools/cli_office.h"
#include "tools/cli_util.h"

#include <fstream>
#include <memory>
#include <ostream>

namespace rol::cli {

namespace {

// One competitor to be added, as record texts.
struct NewCompetitor {
    // Only the first cntSlots entries of name and nation are filled; the rest stay empty.
    std::string name[CNT_NAME_SLOTS];
    std::string nation[CNT_NAME_SLOTS];
    std::string assoc;
};

// Checks the texts of one competitor: cntSlots names with nations and an
// association code. On failure reason names the bad field.
bool takeCompetitor(const std::vector<std::string> &fields, int cntSlots, const std::string &assoc, bool bOem,
                    NewCompetitor &c, std::string &reason)
{
    // fields must hold at least 2 * cntSlots texts, names at even and nations at odd positions.
    // With 2 slots these are name 1, nation 1, name 2 and nation 2.
    for (int s = 0; s < cntSlots; ++s) {
        const std::string &name = fields[static_cast<std::size_t>(2 * s)];
        const std::string &nation = fields[static_cast<std::size_t>(2 * s + 1)];
        std::string why;
        // recordText limits the name to FILE_NAME_CHARS and puts the reason for a refusal in why;
        // bOem is passed on unchanged.
        if (!recordText(name, FILE_NAME_CHARS, bOem, c.name[s], why)) {
            reason = "the name '" + name + "' " + why;
            return false;
        }
        if (!recordText(nation, SZ_NATION, bOem, c.nation[s], why)) {
            reason = "the nation '" + nation + "' " + why;
            return false;
        }
    }
    // Only the first name must be non-blank after trailing spaces are trimmed; later slots may be
    // empty.
    if (trimRight(c.name[0]).empty()) {
        reason = "the first name is empty";
        return false;
    }
    std::string why;
    // The association is checked last, after all names and nations; import passes an empty text
    // when the line has none.
    if (!recordText(assoc, SZ_NATION, bOem, c.assoc, why)) {
        reason = "the association '" + assoc + "' " + why;
        return false;
    }
    return true;
}

// 1 gives "1 name with its nation", 2 gives "2 names with their nations".
std::string slotsText(int cntSlots)
{
    return cntSlots == 1 ? "1 name with its nation" : std::to_string(cntSlots) + " names with their nations";
}

// Appends the competitors through the competitor model and saves. Returns
// the number of the first new competitor, 0 on failure (reported).
int appendCompetitors(_Competition &comp, const std::string &file, const std::vector<NewCompetitor> &list,
                      std::ostream &err)
{
    // The model is loaded from comp, extended and saved back into comp; only then is the file
    // written.
    cModSkater model;
    model.load(&comp);
    // New numbers follow the existing ones: with 10 competitors and 3 new ones, first is 11 and
    // total is 13.
    const int first = model.getCount() + 1;
    const int total = model.getCount() + static_cast<int>(list.size());
    // Checked before anything is changed, so an overflow leaves the competition as it was.
    if (total > TMaxTene) {
        failure(err, file,
                "a competition holds at most " + std::to_string(TMaxTene) + " competitors; it has " +
                    std::to_string(model.getCount()) + " and " + std::to_string(list.size()) + " more were given");
        return 0;
    }
    uint8_t kind = 0;
    model.getKind(&kind);
    const int cntSlots = cModSkater::usedSlots(kind);
    model.setCount(total);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // entry is zero-based: with first 11, the new competitors go to entries 10, 11 and 12.
        const int entry = first - 1 + static_cast<int>(i);
        for (int s = 0; s < cntSlots; ++s)
            model.setNameNation(entry, s, list[i].name[s].c_str(), list[i].nation[s].c_str());
        model.setAssoc(entry, list[i].assoc.c_str());
    }
    model.setChanged(true);
    model.save(&comp);
    // first is returned only when the file was written; saveCompetition reports its own failure.
    return saveCompetition(comp, file, err) ? first : 0;
}

// Splits one CSV line: fields separated by sep, a field in double quotes may
// hold the separator and "" for a quote. Unquoted fields are trimmed.
bool splitCsvLine(const std::string &line, char sep, std::vector<std::string> &fields, std::string &reason)
{
    fields.clear();
    std::size_t i = 0;
    for (;;) {
        std::string field;
        // Leading spaces are skipped before every field, also before an opening quote.
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i < line.size() && line[i] == '"') {
            ++i;
            bool bClosed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    // Inside quotes a doubled quote stands for one quote, so "a ""b""" yields a
                    // "b".
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    bClosed = true;
                    break;
                }
                field += line[i++];
            }
            // Reaching the end of the line inside quotes refuses the line.
            if (!bClosed) {
                reason = "a quoted field is not closed";
                return false;
            }
            // After the closing quote only spaces may come before the separator or the end; "a" b
            // is refused. The quoted text itself keeps its spaces.
            while (i < line.size() && line[i] == ' ')
                ++i;
            if (i < line.size() && line[i] != sep) {
                reason = "text follows a quoted field";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != sep)
                field += line[i++];
            // Trailing spaces go here; leading ones were skipped above.
            field = trimRight(field);
        }
        fields.push_back(field);
        // A line is consumed field by field. "a," gives the fields "a" and "" because the loop
        // runs once more after the separator, and an empty line gives one empty field.
        if (i >= line.size())
            return true;
        ++i; // the separator
    }
}

// Row part - 1 of SkatingOrder holds the competitor at each start position. Empty positions are
// skipped and the numbers are joined by spaces, for example "3 1 2".
std::string orderText(const KDA &kda, int part)
{
    std::string text;
    for (int p = 0; p < kda.cntSkater && p < TMaxTene; ++p) {
        const int c = kda.SkatingOrder[part - 1][p];
        if (c == 0)
            continue;
        text += (text.empty() ? "" : " ") + std::to_string(c);
    }
    return text;
}

void printOrder(std::ostream &out, const std::string &file, _Competition &comp, int part)
{
    KDA *pKda = &comp.data();
    out << file << ": skating order of the " << PartName(pKda->Wettbewerb, part) << ":";
    bool bAny = false;
    for (int p = 0; p < pKda->cntSkater && p < TMaxTene; ++p) {
        const int c = pKda->SkatingOrder[part - 1][p];
        // Any entry outside 1 to cntSkater is skipped, not only zeros.
        if (c < 1 || c > pKda->cntSkater)
            continue;
        // The line break comes only before the first listed competitor, so an empty order prints "
        // none" on the heading's line.
        if (!bAny)
            out << "\n";
        bAny = true;
        // Position 1 holding competitor 7 prints "   1.   7  " followed by the name.
        out << padLeft(std::to_string(p + 1), 4) << ". " << padLeft(std::to_string(c), 3) << "  "
            << competitorName(comp, c) << "\n";
    }
    if (!bAny)
        out << " none\n";
}

} // namespace

// ---- add ---------------------------------------------------------------------------------------------

int cmdAdd(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, assocText;
    std::vector<std::string> fields;
    CommandLine line("add", "Adds one competitor with the next number and prints it. The kind decides\n"
                            "the names: singles and solo dance 1, pairs, dance, precision and show 2,\n"
                            "quartets 5, each followed by its nation. Names have at most 32 characters,\n"
                            "nations and the association code at most 4; the first name must be given.\n");
    line.competitionFile(file);
    line.texts("NAMES", fields, "", "NAME NATION [NAME NATION]...: each name followed by its nation");
    line.text("--assoc", assocText, "CODE", "the competitor's association (club or federation)");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    // An odd number of texts is refused before the file is opened; "A B C" is not pairs of NAME
    // and NATION.
    if (!line.given("FILE") || fields.empty() || fields.size() % 2 != 0)
        return line.usageError(err, "a competition FILE and pairs of NAME and NATION are needed");

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    // The kind decides how many pairs are needed; a kind with 2 slots needs exactly 4 texts.
    const int cntSlots = cModSkater::usedSlots(pKda->Wettbewerb);
    if (static_cast<int>(fields.size()) != 2 * cntSlots) {
        return failure(err, file,
                       std::string("a competitor of the kind ") + kindKeyword(pKda->Wettbewerb) + " has " +
                           slotsText(cntSlots) + "; " + std::to_string(fields.size() / 2) + " were given");
    }
    NewCompetitor c;
    std::string reason;
    if (!takeCompetitor(fields, cntSlots, assocText, keepsOemText(*pKda), c, reason))
        return failure(err, file, reason);
    // The one competitor is passed as a list of one.
    const int number = appendCompetitors(*comp, file, {c}, err);
    if (number == 0)
        return EXIT_FAILED;
    out << file << ": competitor " << number << ": " << competitorName(*comp, number) << "\n";
    return EXIT_OK;
}

// ---- import ------------------------------------------------------------------------------------------

int cmdImport(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, csv, separator;
    bool bHeader = false;
    CommandLine commandLine("import", "Adds the competitors of a CSV file (UTF-8), one per line, with the next\n"
                                      "numbers in the order of the lines. Columns: name and nation for each name\n"
                                      "the kind has (see add), then optionally the association code. Fields may\n"
                                      "be quoted (\"...\", with \"\" for a quote). Empty lines and lines beginning\n"
                                      "with # are skipped. When any line is wrong, every wrong line is reported\n"
                                      "and no competitor is added.\n");
    commandLine.text("FILE", file, "", "the competition data file");
    commandLine.text("CSVFILE", csv, "", "the CSV file");
    commandLine.text("--separator", separator, "C", "the field separator (default ',')");
    commandLine.flag("--header", bHeader, "skip the first line");
    if (const auto rc = commandLine.parse(args, out, err))
        return *rc;
    // Positionals are filled in order, so a given CSVFILE means FILE was given too.
    if (!commandLine.given("CSVFILE"))
        return commandLine.usageError(err, "a competition FILE and a CSV file are needed");
    char sep = ',';
    if (commandLine.given("--separator")) {
        // A double quote is refused because splitCsvLine takes it as the start of a quoted field.
        if (separator.size() != 1 || separator[0] == '"')
            return commandLine.usageError(err, "the separator is one character other than '\"'");
        sep = separator[0];
    }

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    // Read in binary, so a '\r' at a line's end is kept by getline and removed below.
    std::ifstream in(csv, std::ios::binary);
    if (!in)
        return failure(err, csv, "cannot be read");
    KDA *pKda = &comp->data();
    const int cntSlots = cModSkater::usedSlots(pKda->Wettbewerb);
    const bool bOem = keepsOemText(*pKda);

    std::vector<NewCompetitor> list;
    int cntBad = 0;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Lines ending in "\r\n" lose their '\r' here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A UTF-8 byte order mark at the start of the first line is removed before the header and
        // comment checks.
        if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        // With --header, the first line is skipped even when it is blank. Only a '#' in the first
        // column marks a comment, so " #x" is read as data.
        if ((lineNo == 1 && bHeader) || trimRight(line).empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::string reason;
        NewCompetitor c;
        // Each line is checked on its own; a wrong line is reported and counted, and the loop goes
        // on so every wrong line is named.
        if (!splitCsvLine(line, sep, fields, reason)) {
            // reason says it
        } else if (static_cast<int>(fields.size()) != 2 * cntSlots &&
                   static_cast<int>(fields.size()) != 2 * cntSlots + 1) {
            reason = std::to_string(fields.size()) + " fields, but a competitor of the kind " +
                     kindKeyword(pKda->Wettbewerb) + " has " + slotsText(cntSlots) + " and an optional association";
        } else if (takeCompetitor(fields, cntSlots,
                                  static_cast<int>(fields.size()) > 2 * cntSlots ? fields.back() : std::string(), bOem,
                                  c, reason)) {
            list.push_back(c);
            continue;
        }
        failure(err, csv, "line " + std::to_string(lineNo) + ": " + reason);
        ++cntBad;
    }
    // One wrong line is enough to add nothing and leave the file unwritten.
    if (cntBad > 0) {
        return failure(err, file,
                       "no competitor added: " + std::to_string(cntBad) + (cntBad == 1 ? " line of " : " lines of ") +
                           csv + " must be corrected");
    }
    // A file with only blank or comment lines adds nothing and fails.
    if (list.empty())
        return failure(err, csv, "holds no competitor");
    const int first = appendCompetitors(*comp, file, list, err);
    if (first == 0)
        return EXIT_FAILED;
    // With first 11 and 3 competitors, last is 13 and the output says "numbers 11 to 13".
    const int last = first + static_cast<int>(list.size()) - 1;
    out << file << ": " << list.size() << (list.size() == 1 ? " competitor" : " competitors") << " added ("
        << (first == last ? "number " + std::to_string(first)
                          : "numbers " + std::to_string(first) + " to " + std::to_string(last))
        << ")\n";
    return EXIT_OK;
}

// ---- order -------------------------------------------------------------------------------------------

int cmdOrder(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, partText;
    std::vector<std::string> starts;
    CommandLine line("order", "Sets the skating order of a part from the drawn start numbers: START is\n"
                              "the start number of competitor 1, 2, 3, ... in this order, one for every\n"
                              "competitor; 0 means the competitor does not skate. A number held twice or\n"
                              "outside 0 to the number of competitors is refused, and the order is stored\n"
                              "only when the start numbers run from 1 without a gap. Without START numbers\n"
                              "it prints the order.\n");
    line.competitionFile(file);
    line.text("PART", partText, "", "compulsory, short or long");
    line.texts("START", starts, "", "the start numbers of the competitors 1, 2, 3, ...");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("PART"))
        return line.usageError(err, "a competition FILE and a PART are needed");
    int part = 0;
    // parsePart turns the part's text into the number used to index bPartActive and SkatingOrder.
    if (!parsePart(partText, part))
        return line.usageError(err, "unknown part '" + partText + "' (compulsory, short or long)");
    std::vector<int> numbers;
    // The texts are turned into numbers before the file is opened; their range is checked later,
    // against the number of competitors.
    for (const std::string &start : starts) {
        int n = 0;
        if (!parseInt(start, n))
            return line.usageError(err, "'" + start + "' is not a start number");
        numbers.push_back(n);
    }

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    // A part the competition does not use is refused, both when printing and when setting the
    // order.
    if (!pKda->bPartActive[part])
        return failure(err, file, "the competition has no " + PartName(pKda->Wettbewerb, part));
    if (numbers.empty()) {
        printOrder(out, file, *comp, part);
        return EXIT_OK;
    }

    // count is the model's number of competitors for this part, and exactly that many start
    // numbers must be given.
    cModOrder model;
    model.load(comp.get(), part);
    const int count = model.count();
    if (static_cast<int>(numbers.size()) != count) {
        return failure(err, file,
                       "the competition has " + std::to_string(count) + " competitors, " +
                           std::to_string(numbers.size()) + " start numbers were given");
    }
    // The given numbers replace the whole order.
    model.clear();
    // c is the competitor, n its start number. The first wrong number stops the command before
    // anything is saved.
    for (int c = 1; c <= count; ++c) {
        const int n = numbers[static_cast<std::size_t>(c - 1)];
        if (n < 0 || n > count) {
            return failure(err, file,
                           "competitor " + std::to_string(c) + ": start number " + std::to_string(n) +
                               " must be between 0 and " + std::to_string(count));
        }
        int occupant = 0;
        // enter refuses a start number another competitor already holds and reports that holder in
        // occupant.
        if (!model.enter(c, n, &occupant)) {
            return failure(err, file,
                           "competitor " + std::to_string(c) + ": start number " + std::to_string(n) +
                               " is already held by competitor " + std::to_string(occupant) + " (" +
                               competitorName(*comp, occupant) + ")");
        }
    }
    // The first empty position gives the missing start number. For 3 competitors with 2, 0 and 3,
    // position 1 is empty, so start number 1 is named; all zeros give the message about an empty
    // order.
    if (!model.isComplete()) {
        int gap = 0;
        for (int p = 0; p < count && gap == 0; ++p) {
            if (model.skord(p) == 0)
                gap = p + 1;
        }
        return failure(err, file,
                       gap == 1 && numbers == std::vector<int>(numbers.size(), 0)
                           ? std::string("the order is empty: nobody has a start number")
                           : "the order is not complete: start number " + std::to_string(gap) +
                                 " is not given but a higher one is");
    }
    // The model writes the order into comp; the file is written after that.
    model.save(comp.get());
    if (!saveCompetition(*comp, file, err))
        return EXIT_FAILED;
    // Prints the stored order as competitor numbers by start position, for example "2 1 3".
    out << file << ": skating order of the " << PartName(pKda->Wettbewerb, part) << ": " << orderText(*pKda, part)
        << "\n";
    return EXIT_OK;
}

// ---- withdraw ----------------------------------------------------------------------------------------

int cmdWithdraw(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, competitor;
    bool bUndo = false;
    CommandLine line("withdraw", "Calls a competitor back (the competitor withdraws): the next-skater proposal\n"
                                 "skips the competitor from then on. Marks stay as they are; the results are\n"
                                 "recalculated with the file's replacement, as after every change.\n");
    line.competitionFile(file);
    line.text("COMPETITOR", competitor, "", "the competitor's number");
    line.flag("--undo", bUndo, "the competitor is no longer called back");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("COMPETITOR"))
        return line.usageError(err, "a competition FILE and a COMPETITOR number are needed");
    int n = 0;
    // Only the text is checked here; the range is checked after the file is opened, against
    // cntSkater.
    if (!parseInt(competitor, n))
        return line.usageError(err, "'" + competitor + "' is not a competitor number");
    // The state the competitor should have after the command; --undo asks for "not called back".
    const bool bCallBack = !bUndo;

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    Teilnehmer *pTene = comp->competitors();
    if (n < 1 || n > pKda->cntSkater) {
        return failure(err, file,
                       "competitor " + std::to_string(n) + " does not exist (the competition has " +
                           std::to_string(pKda->cntSkater) + ")");
    }
    const std::string who = "competitor " + std::to_string(n) + " (" + competitorName(*comp, n) + ")";
    // When the competitor already has that state, the command reports it, ends successfully and
    // does not write the file.
    if ((pTene[n - 1].bCalledBack != 0) == bCallBack) {
        out << file << ": " << who << (bCallBack ? " has already been called back" : " has not been called back")
            << "; nothing changed\n";
        return EXIT_OK;
    }
    // Competitor n is stored at index n - 1.
    pTene[n - 1].bCalledBack = bCallBack ? 1 : 0;
    if (!saveCompetition(*comp, file, err))
        return EXIT_FAILED;
    out << file << ": " << who << (bCallBack ? " has been called back" : " has NOT been called back") << "\n";
    return EXIT_OK;
}

} // namespace rol::cli
