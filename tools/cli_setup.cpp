// create, list, parts, figures and jury: creating the competitions of a
// championship folder and setting each one up.
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "model/editing/rolmodcomp.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "tools/cli.h"
#include "tools/cli_args.h"
#include "tools/cli_edit.h"
#include "tools/cli_office.h"
#include "tools/cli_util.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rol::cli {

namespace {

namespace fs = std::filesystem;

// The error_code overload makes a missing or unreadable path return false instead of throwing.
bool isFolder(const std::string &path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// "1", "1/2": a weighting of one part; each number must fit the byte the
// data file keeps it in.
bool parseWeight(const std::string &text, int &numerator, int &denominator)
{
    const std::size_t slash = text.find('/');
    const std::string num = text.substr(0, slash);
    const std::string den = slash == std::string::npos ? "1" : text.substr(slash + 1);
    return parseInt(num, numerator) && parseInt(den, denominator) && numerator >= 0 && numerator <= 255 &&
           denominator >= 0 && denominator <= 255 && num[0] != '+' && num[0] != '-';
}

std::string weightText(int numerator, int denominator)
{
    // Inverse of parseWeight for display: (2, 1) gives "2", and (1, 2) gives "1/2".
    return denominator == 1 ? std::to_string(numerator) : std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::string partsSummary(const KDA &kda)
{
    // bPartActive is indexed by the part number itself, while these arrays start at 0, hence the p
    // - 1 below.
    const int16_t mult[CNT_PARTS] = {kda.MultComp, kda.MultShort, kda.MultLong};
    const int16_t div[CNT_PARTS] = {kda.DivComp, kda.DivShort, kda.DivLong};
    std::string text;
    for (int p = PART_COMP; p <= PART_LONG; ++p) {
        if (!kda.bPartActive[p])
            continue;
        // Active parts are joined by ", ", and the compulsory part also shows its figure count.
        // For example: compulsory with 3 figures at weight 1 and long at 1/2 give "NAME (3) x1,
        // NAME x1/2".
        text += text.empty() ? "" : ", ";
        text += PartName(kda.Wettbewerb, p);
        if (p == PART_COMP)
            text += " (" + std::to_string(kda.cntFigures) + ")";
        text += " x" + weightText(mult[p - 1], div[p - 1]);
    }
    return text.empty() ? "no parts" : text;
}

// Why the parts model does not validate, in the words of its rules.
std::string partsProblem(const cModCompParts &parts, int kind)
{
    if (parts.countActive() == 0)
        return "a competition needs at least one part";
    for (int p = 0; p < CNT_PARTS; ++p) {
        int num = 0, den = 1;
        parts.getWeighting(p, &num, &den);
        if (parts.getActive(p) && num == 0)
            return "the weight of the " + PartName(kind, p + 1) + " must not be 0";
        // The divisor rule is checked for every part, active or not.
        if (den != 1 && den != 2 && den != 4 && den != 8)
            return "the divisor " + std::to_string(den) + " of the " + PartName(kind, p + 1) + " must be 1, 2, 4 or 8";
    }
    if (parts.getActive(0) && (parts.getItems() < 1 || parts.getItems() > CNT_MARKS_COMP))
        return "the number of " + PartName(kind, PART_COMP) + " must be 1 to 4";
    return "the parts are not valid";
}

std::string itemName(const KDA &kda, int iNumber, char cVariant)
{
    // Dance kinds have no foot, so the variant is ignored. For figures, only 'l' and 'r' are
    // passed on, and anything else becomes ' '.
    if (IsDanceKind(kda.Wettbewerb))
        return toTerminal(_Competition::compulsoryDanceName(iNumber));
    const char foot = cVariant == 'l' || cVariant == 'r' ? cVariant : ' ';
    return trimRight(toTerminal(_Competition::figureName(iNumber, foot)));
}

void printFigures(std::ostream &out, const std::string &file, _Competition &comp)
{
    KDA *pKda = &comp.data();
    cModFigNames figs;
    // The names model is loaded from the competition. At most CNT_MARKS_COMP slots are printed,
    // and a number of 0 shows as "(not chosen)".
    figs.load(&comp);
    out << file << ": " << PartName(pKda->Wettbewerb, PART_COMP) << ":";
    if (figs.getCount() == 0)
        out << " none";
    out << "\n";
    for (int s = 0; s < figs.getCount() && s < CNT_MARKS_COMP; ++s) {
        const int n = figs.getNumber(s);
        const char v = figs.getVariant(s);
        std::string number = std::to_string(n);
        // The foot letter is appended to the number only for figures, so "12" with 'l' prints as
        // "[12l]".
        if (!IsDanceKind(pKda->Wettbewerb) && (v == 'l' || v == 'r'))
            number += v;
        out << "  " << s + 1 << ": [" << number << "] " << (n > 0 ? itemName(*pKda, n, v) : "(not chosen)") << "\n";
    }
    // Dance kinds also keep the fifth number. It is labelled O.D. for CK_Dance and O.S.P. for the
    // other dance kind.
    if (IsDanceKind(pKda->Wettbewerb)) {
        const int od = figs.getFifthNumber();
        out << "  " << (pKda->Wettbewerb == CK_Dance ? "O.D." : "O.S.P.") << ": [" << od << "] "
            << (od > 0 ? toTerminal(_Competition::ospDanceName(od)) : "(not chosen)") << "\n";
    }
}

void printNameTables(std::ostream &out, int kind)
{
    if (!IsDanceKind(kind)) {
        out << "Compulsory figures (NUMBER, then l or r for the foot where the name has one):\n";
        for (int i = 1; i <= _Competition::figureNameCount(); ++i) {
            // A figure has a foot choice when its name for 'l' differs from its name without a
            // foot. Only those figures get the "(l/r)" mark.
            const bool bFoot = _Competition::figureName(i, 'l') != _Competition::figureName(i, ' ');
            out << padLeft(std::to_string(i), 4) << "  " << trimRight(toTerminal(_Competition::figureName(i, ' ')))
                << (bFoot ? " (l/r)" : "") << "\n";
        }
        return;
    }
    out << "Compulsory dances:\n";
    for (int i = 1; i <= _Competition::compulsoryDanceNameCount(); ++i)
        out << padLeft(std::to_string(i), 4) << "  " << toTerminal(_Competition::compulsoryDanceName(i)) << "\n";
    out << "O.D./O.S.P. dances (--od):\n";
    for (int i = 1; i <= _Competition::ospDanceNameCount(); ++i)
        out << padLeft(std::to_string(i), 4) << "  " << toTerminal(_Competition::ospDanceName(i)) << "\n";
}

void printJury(std::ostream &out, const std::string &file, const KDA &kda)
{
    // Name and nation fields have a fixed size, so fieldLen bounds each copy. The nation is added
    // in parentheses only when it is not empty.
    auto person = [](const char *name, std::size_t nameSize, const char *nation, std::size_t nationSize) {
        const std::string n = toTerminal(std::string(name, fieldLen(name, nameSize)));
        const std::string c = toTerminal(std::string(nation, fieldLen(nation, nationSize)));
        return c.empty() ? n : n + " (" + c + ")";
    };
    out << file << ": " << kda.cntJudges << (kda.cntJudges == 1 ? " judge" : " judges") << "\n";
    out << "  Referee: " << person(kda.szReferee, SZ_PERSON_NAME, kda.szRefereeNat, SZ_NATION) << "\n";
    out << "  Assistant: " << person(kda.szAssistent, SZ_PERSON_NAME, kda.szAssistentNat, SZ_NATION) << "\n";
    // The printed judges are capped at MaxJudges, so a stored count above the array's size cannot
    // read past it.
    for (int j = 0; j < kda.cntJudges && j < MaxJudges; ++j) {
        out << "  Judge " << j + 1 << ": "
            << person(kda.Judge[j].szName, SZ_PERSON_NAME, kda.Judge[j].szNation, SZ_NATION) << "\n";
    }
}

} // namespace

// ---- create ---------------------------------------------------------------------------------------

int cmdCreate(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string folder, kindText, rules, name, championship, venue, date;
    CommandLine line("create",
                     "Creates a competition data file DATA###B.ROL in the championship folder\n"
                     "FOLDER with the next free number (one above the highest number in the\n"
                     "folder) and prints its path. The folder is created when it does not exist.\n",
                     "A folder that holds competitions already gives the new one its championship,\n"
                     "venue and date; these options may then be left out, and when given they must\n"
                     "match. A new folder needs all three.");
    line.championshipFolder(folder);
    line.text("--kind", kindText, "KIND", "singles, pairs, dance, quartets, precision, show or solodance");
    line.text("--rules", rules, "RULES", "international or german");
    line.text("--name", name, "NAME", "the competition's name (at most 40 characters)");
    line.text("--championship", championship, "TEXT", "championship name (at most 80 characters)");
    line.text("--venue", venue, "TEXT", "venue (at most 40 characters)");
    line.text("--date", date, "TEXT", "date, free text (at most 40 characters)");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    // FOLDER must be given; everything else is checked in the block below.
    if (!line.given("FOLDER"))
        return line.usageError(err, "one championship FOLDER is needed");
    // Every missing option is named at once, including the texts a new
    // championship folder needs.
    {
        std::error_code ec;
        std::vector<sRolFileSearchRec> files;
        // This first pass only gathers what is missing, so that one message can name every absent
        // option. When the folder already exists, the texts of its competitions are read into
        // these buffers.
        char szChamp[256] = {}, szVenue[256] = {}, szDate[256] = {};
        if (fs::exists(folder, ec) && isFolder(folder)) {
            _Championship champ;
            if (champ.setChampHome(folder.c_str()))
                champ.listCompetitionFiles(files, szChamp, sizeof szChamp, szVenue, sizeof szVenue, szDate,
                                           sizeof szDate);
        }
        // A path that is not a folder is refused below for what it is.
        const bool bNotAFolder = fs::exists(folder, ec) && !isFolder(folder);
        std::vector<std::string> texts;
        const std::pair<const char *, const char *> folderTexts[] = {
            {"--championship", szChamp}, {"--venue", szVenue}, {"--date", szDate}};
        for (const auto &t : folderTexts) {
            // A folder text is demanded when its option is absent and the folder has no
            // competitions or has an empty text for it. The demand is skipped when the path is a
            // file, which is refused with its own message later.
            if (!bNotAFolder && !line.given(t.first) && (files.empty() || t.second[0] == '\0'))
                texts.push_back(t.first);
        }
        // Adds the folder texts a new folder lacks to the absent required options, joined with ";
        // ".
        std::string reason = line.missing({"--kind", "--rules", "--name"});
        if (!texts.empty())
            reason += (reason.empty() ? "" : "; ") + std::string("a new championship folder needs ") + listed(texts);
        if (!reason.empty())
            return line.usageError(err, reason);
    }
    int kind = 0;
    if (!parseKind(kindText, kind))
        return line.usageError(err, "unknown kind '" + kindText + "'");
    int calcMethod = 0;
    // Only these two spellings of each rule set are accepted, and they map to the two calculation
    // methods.
    if (rules == "international" || rules == "International")
        calcMethod = CM_CIPA;
    else if (rules == "german" || rules == "German")
        calcMethod = CM_WOK99;
    else
        return line.usageError(err, "the rules are international or german, not '" + rules + "'");

    std::error_code ec;
    // The path is checked again for the real work: an existing non-folder path is refused here.
    const bool bExists = fs::exists(folder, ec);
    if (bExists && !isFolder(folder))
        return failure(err, folder, "is not a folder");

    // setChampHome fails when the path does not fit, and in that case nothing is created.
    _Championship champ;
    if (!champ.setChampHome(folder.c_str()))
        return failure(err, folder, "the path is too long");

    // Texts of the folder's first competition, which a new one shares.
    std::vector<sRolFileSearchRec> files;
    char szChamp[256] = {}, szVenue[256] = {}, szDate[256] = {};
    if (bExists)
        champ.listCompetitionFiles(files, szChamp, sizeof szChamp, szVenue, sizeof szVenue, szDate, sizeof szDate);

    // Ties each text option to its record limit and to the folder's value. given refers to the
    // option's string, and value receives the text in the form the record stores, from either
    // source.
    struct Text {
        const char *option;
        const std::string &given;
        const char *what;
        std::size_t maxChars;
        const char *folderValue;
        std::string value;
    };
    Text texts[] = {{"--championship", championship, "championship", SZ_CHAMPIONSHIP, szChamp, {}},
                    {"--venue", venue, "venue", SZ_TEXT, szVenue, {}},
                    {"--date", date, "date", SZ_TEXT, szDate, {}},
                    {"--name", name, "name", SZ_TEXT, nullptr, {}}};
    for (Text &t : texts) {
        if (!line.given(t.option)) {
            // A text left out is taken from the folder's competitions. When the folder has none,
            // or has an empty text for it, the command stops.
            if (files.empty() || t.folderValue == nullptr || t.folderValue[0] == '\0')
                return line.usageError(err, std::string("a new championship folder needs ") + t.option);
            t.value = t.folderValue;
            continue;
        }
        std::string reason;
        // recordText converts the given text and checks it against maxChars. When it fails, reason
        // says why.
        if (!recordText(t.given, t.maxChars, true, t.value, reason))
            return failure(err, folder, std::string("the ") + t.what + " '" + t.given + "' " + reason);
        if (t.value.empty())
            return failure(err, folder, std::string("the ") + t.what + " must not be empty");
        // A given text must equal, after conversion, the one the folder's competitions already
        // carry. Any difference refuses the command.
        if (t.folderValue != nullptr && !files.empty() && t.value != t.folderValue) {
            return failure(err, folder,
                           std::string("the folder's competitions have the ") + t.what + " '" +
                               toTerminal(t.folderValue) + "'; a new competition takes the folder's " + t.what);
        }
    }

    // The folder is created only after every check has passed, so a refused command leaves no new
    // folder behind.
    if (!bExists) {
        std::error_code ecMake;
        fs::create_directories(folder, ecMake);
        // Success is judged by whether a folder now exists. When no error code was set, ENOTDIR is
        // used to word the reason.
        if (!isFolder(folder))
            return failure(err, folder,
                           "cannot create the folder: " + rol::systemReason(ecMake ? ecMake.value() : ENOTDIR));
    }
    std::string path, error;
    // texts[0..3] are championship, venue, date and name, in the order of the array above.
    if (!_Championship::createCompetitionIn(folder.c_str(), texts[0].value.c_str(), texts[1].value.c_str(),
                                            texts[2].value.c_str(), texts[3].value.c_str(), kind, calcMethod, path,
                                            error)) {
        err << "rinkscore-cli: " << error << "\n";
        return EXIT_FAILED;
    }
    const char *szPath = path.c_str();
    out << szPath << "\n";
    return EXIT_OK;
}

// ---- list ----------------------------------------------------------------------------------------

int cmdList(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string folder;
    CommandLine line("list", "Lists the competitions of a championship folder, one line each, in file\n"
                             "name order, with tab-separated columns: number, path of the data file,\n"
                             "kind (as create takes it) and the competition's name. A file that cannot\n"
                             "be loaded is listed with kind '?' and makes the exit status non-zero.\n");
    line.championshipFolder(folder);
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("FOLDER"))
        return line.usageError(err, "one championship FOLDER is needed");
    if (!isFolder(folder))
        return failure(err, folder, "no such folder");
    _Championship champ;
    if (!champ.setChampHome(folder.c_str()))
        return failure(err, folder, "the path is too long");
    std::vector<sRolFileSearchRec> files;
    champ.listCompetitionFiles(files);
    int status = EXIT_OK;
    for (const sRolFileSearchRec &rec : files) {
        char number[8];
        // The number is zero-padded to three digits, so 7 prints as "007".
        std::snprintf(number, sizeof number, "%03d", rec.iNumber);
        std::unique_ptr<_Competition> comp;
        const char *kind = "?";
        // A file that cannot be opened is still listed, with kind "?", and it makes the exit
        // status non-zero.
        if (openCompetition(rec.szFullName, comp, err)) {
            KDA *pKda = &comp->data();
            kind = kindKeyword(pKda->Wettbewerb);
        } else {
            status = EXIT_FAILED;
        }
        out << number << "\t" << rec.szFullName << "\t" << kind << "\t" << toTerminal(rec.szCompetition) << "\n";
    }
    return status;
}

// ---- parts ---------------------------------------------------------------------------------------

int cmdParts(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, compulsory;
    bool bShort = false, bLong = false, bForce = false;
    std::vector<std::pair<std::string, std::string>> weightArgs;
    CommandLine line("parts",
                     "Sets the parts a competition has; parts not named are left out. Without\n"
                     "options it prints the parts.\n",
                     "A part that was not set before weighs 1 unless --weight is given; one that\n"
                     "was keeps its weight.");
    line.competitionFile(file);
    line.text("--compulsory", compulsory, "N",
              "compulsory figures or dances, N of them (1 to 4;\n"
              "at most 3 dances: the fourth place holds the O.D.)");
    line.flag("--short", bShort, "short programme or O.D./O.S.P.");
    line.flag("--long", bLong, "long programme or free dance");
    line.pairs("--weight", weightArgs, "PART W",
               "weight of a part in the combined results: a whole\n"
               "number or NUM/DEN with DEN 1, 2, 4 or 8; PART is\n"
               "compulsory, short or long (repeatable)");
    line.flag("--force", bForce,
              "switch off a part even though marks are entered in it\n"
              "(they stay in the file but no longer count)");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("FILE"))
        return line.usageError(err, "one competition FILE is needed");
    // Any setting option turns the command into a change. Without one, only the summary is
    // printed.
    const bool bSet = line.given("--compulsory") || bShort || bLong || !weightArgs.empty();

    int items = 0;
    if (line.given("--compulsory") && (!parseInt(compulsory, items) || items < 1 || items > 4))
        return line.usageError(err, "--compulsory needs a number from 1 to 4");
    // Indexed by part number minus 1. Giving --compulsory is what makes the compulsory part
    // wanted.
    bool bWanted[CNT_PARTS] = {line.given("--compulsory"), bShort, bLong};
    struct Weight {
        int part, numerator, denominator;
    };
    std::vector<Weight> weights;
    for (const auto &w : weightArgs) {
        Weight weight{};
        if (!parsePart(w.first, weight.part))
            return line.usageError(err, "unknown part '" + w.first + "'");
        if (!parseWeight(w.second, weight.numerator, weight.denominator))
            return line.usageError(err, "the weight '" + w.second + "' is not a number or NUM/DEN");
        // A weight can only be given for a part that is being set, so a weight for a part being
        // dropped is refused.
        if (!bWanted[weight.part - 1])
            return line.usageError(err, "--weight " + w.first + " is given for a part that is not set");
        weights.push_back(weight);
    }

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    if (!bSet) {
        out << file << ": " << partsSummary(*pKda) << "\n";
        return EXIT_OK;
    }
    // This is checked after opening because the kind is stored in the file. A dance competition
    // allows at most CNT_MARKS_COMP - 1 items.
    if (IsDanceKind(pKda->Wettbewerb) && items > CNT_MARKS_COMP - 1)
        return failure(err, file,
                       "a dance competition has at most 3 compulsory dances: the fourth place holds the "
                       "O.D./O.S.P. dance");

    // Marks entered in a part are not dropped from the results unasked.
    if (!bForce) {
        // Every part that is active now but not wanted is checked for competitors with marks. For
        // example, dropping a long part with marks of 2 competitors fails unless --force is given.
        for (int p = PART_COMP; p <= PART_LONG; ++p) {
            const int cnt = pKda->bPartActive[p] && !bWanted[p - 1] ? competitorsWithMarks(*comp, p) : 0;
            if (cnt > 0)
                return failure(err, file,
                               "the " + PartName(pKda->Wettbewerb, p) + " holds the marks of " + std::to_string(cnt) +
                                   (cnt == 1 ? " competitor" : " competitors") +
                                   "; give --force to switch it off all the same");
        }
    }

    cModCompParts parts;
    parts.load(comp.get());
    // The model uses 0-based parts. A part switched on here starts at 1/1, while one already
    // active keeps its weight. Explicit --weight values are applied afterwards and override both.
    for (int p = 0; p < CNT_PARTS; ++p) {
        const bool bWasActive = parts.getActive(p);
        parts.setActive(p, bWanted[p]);
        if (bWanted[p] && !bWasActive)
            parts.setWeighting(p, 1, 1);
    }
    // The item count is set only when the compulsory part is wanted.
    if (bWanted[0])
        parts.setItems(items);
    for (const Weight &w : weights)
        parts.setWeighting(w.part - 1, w.numerator, w.denominator);
    // Nothing is saved when the model refuses the parts; partsProblem names the rule that failed.
    if (!parts.validate())
        return failure(err, file, partsProblem(parts, pKda->Wettbewerb));
    // The model is written into the competition's data first, so the summary after saving reads
    // the new values from pKda.
    parts.save(comp.get());
    if (!saveCompetition(*comp, file, err))
        return EXIT_FAILED;
    out << file << ": " << partsSummary(*pKda) << "\n";
    return EXIT_OK;
}

// ---- figures -------------------------------------------------------------------------------------

int cmdFigures(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string file, odText;
    std::vector<std::string> items;
    bool bList = false;
    CommandLine line("figures", "Chooses the compulsory figures or dances, one ITEM per compulsory figure or\n"
                                "dance that the parts give, in the order they are skated. Without ITEMs and\n"
                                "--od it prints the choice.\n");
    line.competitionFile(file);
    line.texts("ITEM", items, "",
               "figures: the figure's number with l or r for the\n"
               "starting foot (\"12l\", \"5r\") or without (\"7\");\n"
               "dances: the compulsory dance's number");
    line.text("--od", odText, "NUMBER", "the O.D./O.S.P. dance (dance and solo dance only)");
    line.flag("--list", bList, "prints the numbers and names to choose from");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("FILE"))
        return line.usageError(err, "a competition FILE is needed");
    const bool bOd = line.given("--od");
    int od = 0;
    // Only the lower bound can be checked here. The upper bound depends on the name table and is
    // checked later.
    if (bOd && (!parseInt(odText, od) || od < 1))
        return line.usageError(err, "--od needs the number of a dance");

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    const int kind = pKda->Wettbewerb;
    const bool bDance = IsDanceKind(kind);
    // --list is handled before anything else: it prints the name table for the file's kind and
    // changes nothing.
    if (bList) {
        printNameTables(out, kind);
        return EXIT_OK;
    }
    if (items.empty() && !bOd) {
        printFigures(out, file, *comp);
        return EXIT_OK;
    }

    cModFigNames figs;
    figs.load(comp.get());
    if (!items.empty()) {
        // Items must fill exactly the slots the parts give. With no compulsory part there are no
        // slots at all.
        if (figs.getCount() == 0)
            return failure(err, file, "the competition has no " + PartName(kind, PART_COMP) + " (see parts)");
        if (static_cast<int>(items.size()) != figs.getCount()) {
            return failure(err, file,
                           "the competition has " + std::to_string(figs.getCount()) + " " + PartName(kind, PART_COMP) +
                               ", " + std::to_string(items.size()) + " were given");
        }
    }
    for (std::size_t s = 0; s < items.size(); ++s) {
        std::string digits = items[s];
        char variant = ' ';
        // For figures, a trailing l or r in either case is split off as the foot, so "12L" gives
        // figure 12 with 'l'. Dance items are kept whole.
        if (!bDance && !digits.empty() &&
            (digits.back() == 'l' || digits.back() == 'r' || digits.back() == 'L' || digits.back() == 'R')) {
            variant = static_cast<char>(digits.back() == 'L' || digits.back() == 'l' ? 'l' : 'r');
            digits.pop_back();
        }
        int n = 0;
        const int highest = bDance ? _Competition::compulsoryDanceNameCount() : _Competition::figureNameCount();
        // A leading sign is refused even when parseInt would accept it.
        if (!parseInt(digits, n) || digits[0] == '+' || digits[0] == '-')
            return line.usageError(err, "'" + items[s] + "' is not " + (bDance ? "a dance number" : "a figure"));
        if (n < 1 || n > highest) {
            return failure(err, file,
                           std::string(bDance ? "compulsory dance " : "figure ") + std::to_string(n) +
                               " does not exist (1 to " + std::to_string(highest) + ")");
        }
        // A figure given without a foot is stored with variant ' '.
        figs.setNumber(static_cast<int>(s), n);
        if (!bDance)
            figs.setVariant(static_cast<int>(s), variant);
    }
    // --od may be given alone, without items, and it is accepted only for the dance kinds.
    if (bOd) {
        if (!bDance)
            return failure(err, file, "--od is for the dance kinds only");
        if (od > _Competition::ospDanceNameCount()) {
            return failure(err, file,
                           "O.D./O.S.P. dance " + std::to_string(od) + " does not exist (1 to " +
                               std::to_string(_Competition::ospDanceNameCount()) + ")");
        }
        figs.setFifthNumber(od);
    }
    // Every item has been checked before this point, so a refused command leaves the file
    // unchanged.
    figs.save(comp.get());
    if (!saveCompetition(*comp, file, err))
        return EXIT_FAILED;
    printFigures(out, file, *comp);
    return EXIT_OK;
}

// ---- jury ----------------------------------------------------------------------------------------

int cmdJury(const Args &args, std::ostream &out, std::ostream &err)
{
    using Person = std::pair<std::string, std::string>; // name, nation
    std::string file, judgesText;
    Person refereeArg, assistantArg;
    std::vector<Person> judgeArgs;
    CommandLine line("jury", "Replaces the jury of a competition: the number of judges, the referee, the\n"
                             "assistant and the judges, each with name and nation (names at most 32\n"
                             "characters, nations at most 4; either may be \"\"). Without options it\n"
                             "prints the jury.\n");
    line.competitionFile(file);
    line.text("--judges", judgesText, "N", "number of judges: 1, 3, 5, 7 or 9");
    line.app().add_option("--referee", refereeArg, "the referee")->option_text("NAME NATION");
    line.app().add_option("--assistant", assistantArg, "the assistant")->option_text("NAME NATION");
    line.pairs("--judge", judgeArgs, "NAME NATION", "once per judge, judge 1 first; exactly N times");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (!line.given("FILE"))
        return line.usageError(err, "one competition FILE is needed");
    const bool bSet =
        line.given("--judges") || line.given("--referee") || line.given("--assistant") || !judgeArgs.empty();
    int cntJudges = 0;
    // Any change replaces the whole jury. It therefore needs --judges and exactly N --judge
    // options, where N is an odd number from 1 to 9.
    if (bSet) {
        if (!line.given("--judges"))
            return line.usageError(err, "--judges is needed");
        if (!parseInt(judgesText, cntJudges) ||
            (cntJudges != 1 && cntJudges != 3 && cntJudges != 5 && cntJudges != 7 && cntJudges != 9))
            return line.usageError(err, "the number of judges must be 1, 3, 5, 7 or 9");
        if (static_cast<int>(judgeArgs.size()) != cntJudges) {
            return line.usageError(err, std::to_string(cntJudges) + " judges need " + std::to_string(cntJudges) +
                                            " --judge options, " + std::to_string(judgeArgs.size()) + " were given");
        }
    }

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = &comp->data();
    if (!bSet) {
        printJury(out, file, *pKda);
        return EXIT_OK;
    }

    // Every text is checked before the jury is touched.
    const bool bOem = keepsOemText(*pKda);
    // The texts as the record keeps them.
    auto take = [&](const Person &given, const std::string &who, Person &p) {
        std::string reason;
        if (!recordText(given.first, FILE_NAME_CHARS, bOem, p.first, reason)) {
            failure(err, file, "the name of the " + who + " '" + given.first + "' " + reason);
            return false;
        }
        if (!recordText(given.second, SZ_NATION, bOem, p.second, reason)) {
            failure(err, file, "the nation of the " + who + " '" + given.second + "' " + reason);
            return false;
        }
        return true;
    };
    // A referee or assistant that is not given stays empty, so leaving out its option clears it in
    // the new jury.
    Person referee, assistant;
    if (line.given("--referee") && !take(refereeArg, "referee", referee))
        return EXIT_FAILED;
    if (line.given("--assistant") && !take(assistantArg, "assistant", assistant))
        return EXIT_FAILED;
    std::vector<Person> judges(static_cast<std::size_t>(cntJudges));
    for (int j = 0; j < cntJudges; ++j) {
        if (!take(judgeArgs[static_cast<std::size_t>(j)], "judge " + std::to_string(j + 1),
                  judges[static_cast<std::size_t>(j)]))
            return EXIT_FAILED;
    }

    // The jury is cleared and written only after every text has been converted. Judge slots above
    // cntJudges stay cleared.
    comp->clearJury();
    pKda->cntJudges = static_cast<int16_t>(cntJudges);
    setField(pKda->szReferee, referee.first);
    setField(pKda->szRefereeNat, referee.second);
    setField(pKda->szAssistent, assistant.first);
    setField(pKda->szAssistentNat, assistant.second);
    for (int j = 0; j < cntJudges; ++j) {
        setField(pKda->Judge[j].szName, judges[static_cast<std::size_t>(j)].first);
        setField(pKda->Judge[j].szNation, judges[static_cast<std::size_t>(j)].second);
    }
    if (!saveCompetition(*comp, file, err))
        return EXIT_FAILED;
    out << file << ": jury of " << cntJudges << (cntJudges == 1 ? " judge" : " judges") << " stored\n";
    return EXIT_OK;
}

} // namespace rol::cli
