// marks: one performance's marks, entered the way the mark input enters
// them: under the competition's lock the marks are put and committed (totals,
// flags, save), the time-log line follows, then the part's results are
// recalculated and the competitor's places and the next proposal printed.
#include "model/src/rolcompetition.h"
#include "model/src/rolinpututil.h"
#include "model/src/roltovorder.h"
#include "platform/fixedstr.h"
#include "tools/cli.h"
#include "tools/cli_office.h"
#include "tools/cli_util.h"

#include <memory>
#include <ostream>

namespace rol::cli {

namespace {

int placeIn(_Competition &comp, int iResult, int iSkater)
{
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

std::string marksText(const std::vector<int> &marks, std::size_t from, std::size_t count)
{
    std::string text;
    for (std::size_t i = from; i < from + count; ++i)
        text += (i == from ? "" : " ") + formatMark(marks[i]);
    return text;
}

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
    KDA *pKda = nullptr;
    Teilnehmer *pTene = nullptr;
    comp.getKDA(&pKda);
    comp.getCompetitorList(&pTene);
    const std::string what = partName(pKda->Wettbewerb, part);
    int c = 0;
    int f = 0;
    if (part == PART_COMP) {
        if (OrderSize(pKda, 1) == 0)
            return "no skating order for the " + what;
        RolInputUtil::NeLfVor(&comp, &c, &f);
    } else {
        RolInputUtil::NeuerLaeuferVorschlag(&comp, &c, part);
        if (c == 0)
            return "no skating order for the " + what;
    }
    if (c < 1 || c > pKda->cntSkater)
        return "none";
    const Teilnehmer &t = pTene[c - 1];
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

int cmdMarks(const Args &args, std::ostream &out, std::ostream &err)
{
    const Command &self = commandNamed("marks");
    if (wantsHelp(args)) {
        printUsage(out, self);
        out << "\nEnters one performance's marks as the mark input does: the marks are\n"
               "stored with the totals and the file is saved, a line goes to the time log\n"
               "rurada.tlg, the part's results are recalculated, and the competitor's\n"
               "places and the next competitor the mark input proposes are printed.\n\n"
               "  compulsory: COMPETITOR FIGURE MARK...   one mark per judge for figure or\n"
               "                                          dance FIGURE (1, 2, ...)\n"
               "  short, long: COMPETITOR A-MARK... B-MARK...\n"
               "                                          the A marks of the judges 1..N,\n"
               "                                          then their B marks\n\n"
               "A mark has one decimal, as the mark input shows it: 5.4, 10.0, 0.0 (a comma\n"
               "may stand for the point).\n";
        return EXIT_OK;
    }
    if (args.size() < 4)
        return usageError(err, self, "FILE, PART, COMPETITOR and marks are needed");
    const std::string &file = args[0];
    int part = 0;
    if (!parsePart(args[1], part))
        return usageError(err, self, "unknown part '" + args[1] + "' (compulsory, short or long)");
    int skater = 0;
    if (!parseInt(args[2], skater))
        return usageError(err, self, "'" + args[2] + "' is not a competitor number");
    std::size_t firstMark = 3;
    int figure = 0;
    if (part == PART_COMP) {
        if (!parseInt(args[3], figure))
            return usageError(err, self, "'" + args[3] + "' is not a figure number");
        firstMark = 4;
    }
    std::vector<int> marks;
    for (std::size_t i = firstMark; i < args.size(); ++i) {
        int m = 0;
        if (!parseMark(args[i], m))
            return usageError(err, self, "'" + args[i] + "' is not a mark from 0.0 to 10.0 with one decimal");
        marks.push_back(m);
    }

    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = nullptr;
    comp->getKDA(&pKda);
    const std::string what = partName(pKda->Wettbewerb, part);
    if (!pKda->bPartActive[part])
        return failure(err, file, "the competition has no " + what);
    const int cntJudges = pKda->cntJudges;
    if (cntJudges < 1 || cntJudges > MaxJudges)
        return failure(err, file, "the competition has no jury (see jury)");
    if (skater < 1 || skater > pKda->cntSkater) {
        return failure(err, file,
                       "competitor " + std::to_string(skater) + " does not exist (the competition has " +
                           std::to_string(pKda->cntSkater) + ")");
    }
    if (part == PART_COMP && (figure < 1 || figure > pKda->cntFigures || figure > CNT_MARKS_COMP)) {
        return failure(err, file,
                       std::string(IsDanceKind(pKda->Wettbewerb) ? "dance " : "figure ") + std::to_string(figure) +
                           " does not exist (the competition has " + std::to_string(pKda->cntFigures) + ")");
    }
    const std::size_t cntNeeded = static_cast<std::size_t>(part == PART_COMP ? cntJudges : 2 * cntJudges);
    if (marks.size() != cntNeeded) {
        const std::string need =
            part == PART_COMP ? std::to_string(cntJudges) + " marks"
                              : std::to_string(cntJudges) + " A marks and " + std::to_string(cntJudges) + " B marks";
        return failure(err, file,
                       std::to_string(cntJudges) + (cntJudges == 1 ? " judge gives " : " judges give ") + need + ", " +
                           std::to_string(marks.size()) + (marks.size() == 1 ? " was" : " were") + " given");
    }

    std::vector<int32_t> a(marks.begin(), marks.begin() + cntJudges);
    std::vector<int32_t> b;
    if (part != PART_COMP)
        b.assign(marks.begin() + cntJudges, marks.end());

    // As the mark input: put and commit under the lock, the time log after it.
    bool bSaved = false;
    comp->lock();
    try {
        switch (part) {
        case PART_COMP:
            comp->putFigureMarks(skater, figure, cntJudges, a.data());
            bSaved = comp->commitComp(skater);
            break;
        case PART_SHORT:
            comp->putShortAMarks(skater, cntJudges, a.data());
            comp->putShortBMarks(skater, cntJudges, b.data());
            bSaved = comp->commitShort(skater);
            break;
        default:
            comp->putLongAMarks(skater, cntJudges, a.data());
            comp->putLongBMarks(skater, cntJudges, b.data());
            bSaved = comp->commitLong(skater);
            break;
        }
    } catch (const rol::ModelError &e) {
        comp->unlock();
        return failure(err, file, std::string("the marks were not stored: ") + e.what());
    }
    comp->unlock();
    if (!bSaved)
        return failure(err, file, "cannot save the marks");
    switch (part) {
    case PART_COMP:
        comp->logComp(skater, figure);
        break;
    case PART_SHORT:
        comp->logShort(skater);
        break;
    default:
        comp->logLong(skater);
        break;
    }

    // The part's results and the competitor's place in each of them.
    const uint8_t *active = pKda->bPartActive;
    std::vector<std::pair<int, int>> places; // result, place
    switch (part) {
    case PART_COMP: {
        int p1 = 0, p4 = 0, p6 = 0;
        comp->recalcComp(skater, &p1, &p4, &p6);
        places.emplace_back(RES_COMP, p1);
        if (active[PART_SHORT])
            places.emplace_back(RES_COMP_SHORT, p4);
        if (active[PART_LONG])
            places.emplace_back(RES_COMBINED, p6);
        break;
    }
    case PART_SHORT: {
        int p2 = 0;
        comp->recalcShort(skater, &p2);
        places.emplace_back(RES_SHORT, p2);
        for (const int r : {RES_COMP_SHORT, RES_SHORT_LONG, RES_COMBINED}) {
            if (comp->hasResult(r))
                places.emplace_back(r, placeIn(*comp, r, skater));
        }
        break;
    }
    default: {
        int pLong = 0, p6 = 0;
        comp->recalcLong(skater, &pLong, &p6);
        // With a short part the place handed back is the one in short and long.
        if (active[PART_SHORT]) {
            places.emplace_back(RES_LONG, placeIn(*comp, RES_LONG, skater));
            places.emplace_back(RES_SHORT_LONG, pLong);
        } else {
            places.emplace_back(RES_LONG, pLong);
        }
        if (active[PART_COMP])
            places.emplace_back(RES_COMBINED, p6);
        break;
    }
    }

    out << file << ": competitor " << skater << " (" << competitorName(*comp, skater) << "): ";
    if (part == PART_COMP)
        out << figureText(*pKda, figure) << ": " << marksText(marks, 0, a.size()) << "\n";
    else
        out << what << ": A " << marksText(marks, 0, a.size()) << ", B " << marksText(marks, a.size(), b.size())
            << "\n";
    out << "places:";
    for (std::size_t i = 0; i < places.size(); ++i) {
        out << (i == 0 ? " " : ", ") << resultTitle(pKda->Wettbewerb, places[i].first) << " "
            << (places[i].second > 0 ? std::to_string(places[i].second) : std::string("-"));
    }
    out << "\nnext: " << nextText(*comp, part) << "\n";
    return EXIT_OK;
}

int cmdNext(const Args &args, std::ostream &out, std::ostream &err)
{
    const Command &self = commandNamed("next");
    if (wantsHelp(args)) {
        printUsage(out, self);
        out << "\nPrints the competitor whose marks the mark input proposes next in the part\n"
               "(compulsory, short or long), following the part's skating order and\n"
               "skipping competitors who have their marks or have been called back; for the\n"
               "compulsory part also the figure or dance. The line reads \"next: competitor\n"
               "N (NAME)\", with \", figure F (NAME)\" for the compulsory part, or \"next: none,\n"
               "...\" when every competitor has marks.\n";
        return EXIT_OK;
    }
    if (args.size() != 2)
        return usageError(err, self, "a competition FILE and a PART are needed");
    const std::string &file = args[0];
    int part = 0;
    if (!parsePart(args[1], part))
        return usageError(err, self, "unknown part '" + args[1] + "' (compulsory, short or long)");
    std::unique_ptr<_Competition> comp;
    if (!openCompetition(file, comp, err))
        return EXIT_FAILED;
    KDA *pKda = nullptr;
    comp->getKDA(&pKda);
    if (!pKda->bPartActive[part] || (part == PART_COMP && (pKda->cntFigures < 1 || pKda->cntFigures > CNT_MARKS_COMP)))
        return failure(err, file, "the competition has no " + partName(pKda->Wettbewerb, part));
    out << "next: " << nextText(*comp, part) << "\n";
    return EXIT_OK;
}

} // namespace rol::cli
