// Turns a competition's data into the pages and JSON of a live results site. For each active part,
// BuildLiveCompetition counts slots done, withdrawn and in total and finds who is on the floor and
// who is next, keeping those only for the part being skated. It then renders the competition body,
// its JSON, every result and skating order as a section loaded on demand, and the summary entry
// that IndexBodyHtml and IndexJson join. UnreadableCompetition fills the same outputs for a file
// that cannot be read. PageHtml wraps a body in a frame that loads StyleSheet and PollScript.
#define ROL_MODULE "live/rollivedata"

#include "live/rollivedata.h"

#include "config/roltexts.h"
#include "live/rollivetext.h"
#include "model/calc/rolJuryPlacement.h"
#include "model/calc/roltovorder.h"
#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"
#include "platform/codepage.h"
#include "platform/fixedstr.h"
#include "reports/rollists.h"
#include "reports/rolreportresult.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace rol::live {

namespace {

// German texts, used when the calculation method is not international; kSecond holds the French
// ones.
const LiveTexts kFirst = {
    "Live-Ergebnisse",
    "Wettbewerbe",
    "Auf der Fläche",
    "Als Nächstes",
    "bewertet",
    "zurückgezogen",
    "Ergebnisse",
    "Noch kein Ergebnis berechnet",
    "Die Wettbewerbsdatei kann gerade nicht gelesen werden",
    "Dieses Ergebnis kann nicht gelesen werden",
    "Pflicht #",
    "Alle Wettbewerbe",
    "Startreihenfolgen",
    "Gesamtergebnis",
    "Platzziffern der Kampfrichter: Gerät quer halten",
};
const LiveTexts kSecond = {
    "Résultats en direct",
    "Compétitions",
    "Sur la piste",
    "Ensuite",
    "noté",
    "retiré",
    "Résultats",
    "Aucun résultat calculé",
    "Le fichier de la compétition ne peut pas être lu",
    "Ce résultat ne peut pas être lu",
    "Imposé #",
    "Toutes les compétitions",
    "Ordres de passage",
    "Résultat final",
    "Places des juges : tourner l'appareil",
};

// Fields of the competition file are in code page 1252. Every such text passes through this before
// it is escaped for HTML or JSON.
std::string utf8(const std::string &cp1252)
{
    return cp1252ToUtf8(cp1252);
}

// Only blanks are stripped: an empty string or one of blanks gives "", and "  ab " gives "ab".
std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return std::string();
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string points(int32_t thousandths)
{
    char buf[32];
    // The magnitude is taken as long, so negating the lowest int32_t value cannot overflow. -1500
    // gives "-1.500" and 12345 gives "12.345".
    const long v = thousandths < 0 ? -static_cast<long>(thousandths) : thousandths;
    std::snprintf(buf, sizeof buf, "%s%ld.%03ld", thousandths < 0 ? "-" : "", v / 1000, v % 1000);
    return buf;
}

// Tenths with one decimal: 7 gives "0.7" and -25 gives "-2.5".
std::string fixed1(int tenths)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d.%d", tenths < 0 ? "-" : "", std::abs(tenths) / 10, std::abs(tenths) % 10);
    return buf;
}

// A list title without the competition name in front of it.
std::string listTitle(const TTextDataContainer &title, const KDA &kda)
{
    std::string text;
    title.getText(text);
    // The prefix is compared before conversion, while both text and name are still in the code
    // page.
    const std::string prefix = fieldStr(kda.szCompetition) + " \xB7 ";
    if (text.compare(0, prefix.size(), prefix) == 0)
        text.erase(0, prefix.size());
    return utf8(text);
}

// Singles and solo dance show one name; every other kind shows the pair as "first / second".
std::string displayName(const KDA &kda, const Teilnehmer &t)
{
    const std::string first = fieldStr(t.szName[0]);
    if (kda.Wettbewerb == CK_Single || kda.Wettbewerb == CK_SoloDance)
        return utf8(first);
    return utf8(first + " / " + fieldStr(t.szName[1]));
}

bool isSkater(const KDA &kda, int c)
{
    // Competitor numbers start at 1. The count is clamped to the array size, so 0, negative
    // numbers and numbers past cntSkater are never skaters.
    return c >= 1 && c <= std::clamp<int>(kda.cntSkater, 0, TMaxTene);
}

// The performances of a part in the order they are skated: competitor and
// figure (0 outside the compulsory part). The same walk as the next-skater
// proposal of the mark input.
struct Slot {
    // iSkater is a competitor number from 1. iItem is a figure number from 1 in the compulsory
    // part and 0 elsewhere.
    int iSkater;
    int iItem;
};

std::vector<Slot> performances(const KDA &kda, int iPart)
{
    std::vector<Slot> slots;
    // m is the length of the figure rotation: the number of figures, plus one when
    // bCompShortCombined is set. For example, 3 figures with bCompShortCombined give 4.
    const int m = std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP) + (kda.bCompShortCombined ? 1 : 0);
    const eFigureRotation variant = FigureRotationOf(kda.CalcMethod);
    // In the compulsory part every competitor skates once per figure, figure by figure, so 3
    // figures and 8 competitors give up to 24 slots. Each position comes from FigureStartPosition
    // over the first order row.
    if (iPart == PART_COMP) {
        const int n = OrderSize(&kda, PART_COMP);
        const int cntFigures = std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP);
        for (int f = 1; f <= cntFigures; ++f) {
            for (int i = 1; i <= n; ++i) {
                const int p = FigureStartPosition(i, f, n, m, variant);
                // Positions outside 1..TMaxTene give 0, which isSkater drops.
                const int c = p >= 1 && p <= TMaxTene ? kda.SkatingOrder[0][p - 1] : 0;
                if (isSkater(kda, c))
                    slots.push_back({c, f});
            }
        }
        return slots;
    }
    // A dance whose short part has no order of its own follows the compulsory order row, at the
    // positions FigureStartPosition gives for figure m.
    const bool bFollowCompulsory = kda.Wettbewerb == CK_Dance && iPart == PART_SHORT && OrderSize(&kda, 2) == 0;
    const int k = bFollowCompulsory ? 1 : iPart;
    const int n = OrderSize(&kda, k);
    for (int i = 1; i <= n; ++i) {
        const int q = bFollowCompulsory ? FigureStartPosition(i, m, n, m, variant) : i;
        const int c = q >= 1 && q <= TMaxTene ? kda.SkatingOrder[k - 1][q - 1] : 0;
        if (isSkater(kda, c))
            slots.push_back({c, 0});
    }
    return slots;
}

bool performed(const Teilnehmer &t, const Slot &s, int iPart)
{
    // A compulsory slot counts as performed once its figure's line is entered; a slot in any other
    // part counts once the competitor's result block is complete.
    if (t.bCalledBack)
        return true;
    return iPart == PART_COMP ? t.Line[s.iItem - 1].bEntered != 0 : t.ResultBlock[iPart - 1].bComplete != 0;
}

LivePart buildPart(_Competition &comp, const KDA &kda, const Teilnehmer *pTene, int iPart)
{
    LivePart part;
    part.iPart = iPart;
    part.title = listTitle(TXDCOrderList(&comp, iPart), kda);
    const std::vector<Slot> slots = performances(kda, iPart);
    // cntTotal counts slots, so in the compulsory part a competitor is counted once per figure.
    part.cntTotal = static_cast<int>(slots.size());
    for (const Slot &s : slots) {
        // Withdrawal is checked first, so withdrawn slots count only as withdrawn and not as done.
        // The first slot not yet performed is the one on the floor, and the second such slot is
        // the next one.
        if (pTene[s.iSkater - 1].bCalledBack) {
            ++part.cntWithdrawn;
        } else if (performed(pTene[s.iSkater - 1], s, iPart)) {
            ++part.cntDone;
        } else if (part.iOnFloor == 0) {
            part.iOnFloor = s.iSkater;
            part.iOnFloorItem = s.iItem;
        } else if (part.iNext == 0) {
            part.iNext = s.iSkater;
        }
    }
    return part;
}

// State of a competitor in a part's order: every performance of the part marked?
bool partDone(const KDA &kda, const Teilnehmer &t, int iPart)
{
    if (t.bCalledBack)
        return true;
    if (iPart != PART_COMP)
        return t.ResultBlock[iPart - 1].bComplete != 0;
    const int cntFigures = std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP);
    for (int f = 1; f <= cntFigures; ++f) {
        if (!t.Line[f - 1].bEntered)
            return false;
    }
    // A compulsory part with no figures gives false, so its competitors show as waiting.
    return cntFigures > 0;
}

const char *stateOf(const KDA &kda, const Teilnehmer &t, const LivePart &part, int c)
{
    // The order of the checks sets their precedence. The strings serve both as row classes in the
    // style sheet and as the state in the JSON.
    if (t.bCalledBack)
        return "withdrawn";
    if (c == part.iOnFloor)
        return "on-floor";
    if (c == part.iNext)
        return "next";
    return partDone(kda, t, part.iPart) ? "done" : "waiting";
}

std::string itemText(const KDA &kda, const LiveTexts &texts, int iItem)
{
    // Only the first '#' in the label is replaced; "Pflicht #" with figure 2 gives "Pflicht 2".
    std::string text = texts.figure;
    const auto hash = text.find('#');
    if (hash != std::string::npos)
        text.replace(hash, 1, std::to_string(iItem));
    (void)kda;
    return text;
}

// A table list as HTML: header row and rows; the lines of a cell joined by <br>.
void appendCell(std::string &html, const TTblDtaCntainr &list, int iColumn, int iRow)
{
    // At least one line is read even when the list reports none. Blank lines are dropped, so an
    // empty cell adds nothing.
    const int cntLines = std::max(1, list.getLineCount(iColumn, iRow));
    std::string joined;
    for (int l = 0; l < cntLines; ++l) {
        std::string text;
        list.getCellData(text, iColumn, iRow, l);
        text = trim(text);
        if (text.empty())
            continue;
        if (!joined.empty())
            joined += "<br>";
        joined += htmlEscape(utf8(text));
    }
    html += joined;
}

void appendHeader(std::string &html, const TTblDtaCntainr &list, const std::vector<int> &columns)
{
    html += "<thead><tr>";
    for (const int col : columns) {
        std::string text;
        list.getHeaderText(col, text);
        html += "<th>" + htmlEscape(utf8(trim(text))) + "</th>";
    }
    html += "</tr></thead>";
}

// Columns of a list with something in a cell (a phone has no room for
// empty ones), and the first column always.
std::vector<int> shownColumns(const TTblDtaCntainr &list)
{
    std::vector<int> columns;
    for (int col = 0; col < list.getColumnCount(); ++col) {
        std::string text;
        bool bUsed = col == 0;
        // The scan of a column stops at its first non-blank line; column 0 is kept without a scan.
        for (int row = 0; !bUsed && row < list.getRowCount(); ++row) {
            for (int l = 0; !bUsed && l < std::max(1, list.getLineCount(col, row)); ++l) {
                list.getCellData(text, col, row, l);
                bUsed = !trim(text).empty();
            }
        }
        if (bUsed)
            columns.push_back(col);
    }
    return columns;
}

std::string competitorJson(const KDA &kda, const Teilnehmer *pTene, int c)
{
    // 0 stands for no competitor and gives JSON null. Any other c must be a competitor number from
    // 1, since it indexes pTene.
    if (c == 0)
        return "null";
    return "{\"competitor\":" + std::to_string(c) + ",\"name\":" + jsonString(displayName(kda, pTene[c - 1])) +
           ",\"nation\":" + jsonString(utf8(fieldStr(pTene[c - 1].szNation[0]))) + "}";
}

std::string partJson(const KDA &kda, const Teilnehmer *pTene, const LivePart &part, bool bWithOrder)
{
    std::string json = "{\"part\":" + std::to_string(part.iPart) + ",\"title\":" + jsonString(part.title) +
                       ",\"total\":" + std::to_string(part.cntTotal) + ",\"done\":" + std::to_string(part.cntDone) +
                       ",\"withdrawn\":" + std::to_string(part.cntWithdrawn);
    // Without the order, only the counts are written; the summary uses this form.
    if (!bWithOrder)
        return json + "}";
    std::string onFloor = competitorJson(kda, pTene, part.iOnFloor);
    // The item goes in before the object's closing brace, turning {"competitor":3,...} into
    // {"competitor":3,...,"item":2}. "null" has no brace, hence the check on iOnFloor.
    if (part.iOnFloor != 0 && part.iOnFloorItem != 0)
        onFloor.insert(onFloor.size() - 1, ",\"item\":" + std::to_string(part.iOnFloorItem));
    json += ",\"onFloor\":" + onFloor + ",\"next\":" + competitorJson(kda, pTene, part.iNext) + ",\"order\":[";
    bool bFirst = true;
    // Every position up to the clamped count is listed, skipping empty ones. A number that is no
    // skater is listed without name or state.
    for (int pos = 1; pos <= std::clamp<int>(kda.cntSkater, 0, TMaxTene); ++pos) {
        const int c = kda.SkatingOrder[part.iPart - 1][pos - 1];
        if (c <= 0)
            continue;
        json += bFirst ? "" : ",";
        bFirst = false;
        json += "{\"position\":" + std::to_string(pos) + ",\"competitor\":" + std::to_string(c);
        if (isSkater(kda, c)) {
            json += ",\"name\":" + jsonString(displayName(kda, pTene[c - 1])) +
                    ",\"nation\":" + jsonString(utf8(fieldStr(pTene[c - 1].szNation[0]))) + ",\"state\":\"" +
                    stateOf(kda, pTene[c - 1], part, c) + "\"";
        }
        json += "}";
    }
    return json + "]}";
}

// Progress, the competitor on the floor and the next one of a part.
void appendPartNow(std::string &html, const KDA &kda, const Teilnehmer *pTene, const LivePart &part,
                   const LiveTexts &texts)
{
    html += "<section class=\"now\"><h2>" + htmlEscape(part.title) + "</h2>";
    // The maximum leaves out the withdrawn and is at least 1, for a part where no one is left. 10
    // slots with 2 withdrawn and 5 done show 5 / 8.
    html += "<p class=\"progress\"><progress max=\"" + std::to_string(std::max(part.cntTotal - part.cntWithdrawn, 1)) +
            "\" value=\"" + std::to_string(part.cntDone) + "\"></progress> " + std::to_string(part.cntDone) + " / " +
            std::to_string(part.cntTotal - part.cntWithdrawn) + " " + htmlEscape(texts.done);
    if (part.cntWithdrawn > 0)
        html += " &middot; " + std::to_string(part.cntWithdrawn) + " " + htmlEscape(texts.withdrawn);
    html += "</p>";
    if (part.iOnFloor != 0) {
        html += "<p class=\"floor\"><span class=\"tag onfloor\">" + htmlEscape(texts.onFloor) + "</span> <b>" +
                htmlEscape(displayName(kda, pTene[part.iOnFloor - 1])) + "</b>";
        if (part.iOnFloorItem != 0)
            html += " (" + htmlEscape(itemText(kda, texts, part.iOnFloorItem)) + ")";
        if (part.iNext != 0)
            html += "<br><span class=\"tag next\">" + htmlEscape(texts.next) + "</span> " +
                    htmlEscape(displayName(kda, pTene[part.iNext - 1]));
        html += "</p>";
    }
    html += "</section>";
}

// The skating order of a part as a table.
std::string partOrderHtml(_Competition &comp, const KDA &kda, const Teilnehmer *pTene, const LivePart &part,
                          const LiveTexts &texts)
{
    std::string html;
    TTDCOrderList list(&comp, part.iPart);
    // An order list with no rows gives an empty string.
    if (list.getRowCount() == 0)
        return html;
    const std::vector<int> columns = shownColumns(list);
    html += "<table class=\"order\">";
    appendHeader(html, list, columns);
    html += "<tbody>";
    for (int row = 0, pos = 0; row < list.getRowCount(); ++row) {
        // The row's competitor: the list's rows are the occupied positions in order.
        int c = 0;
        // pos carries over between rows, so each row takes the next non-zero entry of the part's
        // order row. Once the order runs out, c stays 0 and the row shows as waiting.
        while (pos < TMaxTene && c == 0)
            c = kda.SkatingOrder[part.iPart - 1][pos++];
        const char *state = isSkater(kda, c) ? stateOf(kda, pTene[c - 1], part, c) : "waiting";
        html += std::string("<tr class=\"") + state + "\">";
        for (const int col : columns) {
            html += col == 0 ? "<td class=\"num\">" : "<td>";
            appendCell(html, list, col, row);
            // The state goes under the name, where a phone has room for it.
            if (col == 1) {
                const std::string st = state;
                if (st == "on-floor")
                    html += "<br><span class=\"tag onfloor\">" + htmlEscape(texts.onFloor) + "</span>";
                else if (st == "next")
                    html += "<br><span class=\"tag next\">" + htmlEscape(texts.next) + "</span>";
                else if (st == "withdrawn")
                    html += "<br><span class=\"tag wd\">" + htmlEscape(texts.withdrawn) + "</span>";
            }
            html += "</td>";
        }
        html += "</tr>";
    }
    return html + "</tbody></table>";
}

// A result as a table. The judges' placements (columns from 7 on) and the
// club column are folded away on a phone held upright (style sheet).
std::string resultHtml(_Competition &comp, const TReportResult &result, const LiveTexts &texts)
{
    // The list draws on the loaded result and placement, so both are set before the columns are
    // chosen.
    TTDCResultList list(&comp, result.iKind);
    list.setResult(result.pErg.get());
    list.setPlacement(result.pPlacement.get());
    std::string html;
    const std::vector<int> columns = shownColumns(list);
    // Columns 0 and 4 to 6 are right-aligned numbers. Columns from 7 on also get class j, and
    // column 2 gets class x; j and x are hidden on narrow screens and shown again in print.
    auto cellClass = [](int col) -> const char * {
        if (col == 0)
            return " class=\"num\"";
        if (col >= 7)
            return " class=\"num j\"";
        if (col >= 4)
            return " class=\"num\"";
        return col == 2 ? " class=\"x\"" : "";
    };
    html += "<table class=\"res\"><thead><tr>";
    for (const int col : columns) {
        std::string text;
        list.getHeaderText(col, text);
        html += std::string("<th") + cellClass(col) + ">" + htmlEscape(utf8(trim(text))) + "</th>";
    }
    html += "</tr></thead><tbody>";
    // Rows from AnzGewLf on are withdrawn; they are struck through and tagged with their status
    // label.
    const int cntRated = std::clamp<int>(result.pErg->AnzGewLf, 0, TMaxTene);
    for (int row = 0; row < list.getRowCount(); ++row) {
        const bool bRated = row < cntRated;
        html += bRated ? "<tr>" : "<tr class=\"withdrawn\">";
        for (const int col : columns) {
            html += std::string("<td") + cellClass(col) + ">";
            appendCell(html, list, col, row);
            if (!bRated && col == 1) {
                const ErgLine &line = result.pErg->Line[row];
                // The low byte of DecidedBy is the status code, as in ResultJson.
                std::string reason = trim(GetStatusLabel(line.DecidedBy & 0xFF));
                html += "<br><span class=\"tag wd\">" + htmlEscape(texts.withdrawn) +
                        (reason.empty() ? std::string() : ": " + htmlEscape(utf8(reason))) + "</span>";
            }
            html += "</td>";
        }
        html += "</tr>";
    }
    html += "</tbody></table>";
    // The hint is written only when a judge column is shown, and the style sheet makes it visible
    // only on narrow screens.
    if (std::any_of(columns.begin(), columns.end(), [](int col) { return col >= 7; }))
        html += "<p class=\"hint\">" + htmlEscape(texts.judges) + "</p>";
    return html;
}

// A section loaded on demand: its title, and its content once opened (the
// content is inline when bOpen).
void appendSection(std::string &html, int iNumber, const std::string &key, const std::string &title,
                   const std::string &extra, const std::string &content, bool bOpen)
{
    // For competition 3 and key r2, the section loads from /live/s/3-r2. The tag is the content
    // hash in quotes, the form of an entity tag. An open section carries its content and a
    // data-loaded equal to that tag, so the page script does not fetch it again.
    html += "<details id=\"" + key + "\" data-src=\"/live/s/" + std::to_string(iNumber) + "-" + key +
            "\" data-etag=\"" + htmlEscape("\"" + contentHash(content) + "\"") + "\"" + (bOpen ? " open" : "") +
            "><summary>" + htmlEscape(title) + extra + "</summary><div class=\"sec\"";
    if (bOpen)
        html += " data-loaded=\"" + htmlEscape("\"" + contentHash(content) + "\"") + "\">" + content;
    else
        html += ">";
    html += "</div></details>";
}

} // namespace

const LiveTexts &TextsFor(bool bSecondLanguage)
{
    // false gives the first (German) set, true the second (French) one.
    return bSecondLanguage ? kSecond : kFirst;
}

// Writes one result as JSON: first the rated rows with place, points and each judge's placement,
// then the withdrawn rows with status code and label.
std::string ResultJson(_Competition &comp, const TReportResult &result)
{
    const KDA &kda = comp.data();
    const Teilnehmer *pTene = comp.competitors();
    const Erg &erg = *result.pErg;
    const int cntJudges = std::clamp<int>(kda.cntJudges, 0, MaxJudges);
    const int cntRated = std::clamp<int>(erg.AnzGewLf, 0, TMaxTene);
    // Clamping the removed count to what remains keeps cntRated + cntRemoved within TMaxTene, the
    // bound of both loops over Line.
    const int cntRemoved = std::clamp<int>(erg.cntRemoved, 0, TMaxTene - cntRated);
    std::string json = "{\"result\":" + std::to_string(result.iKind) +
                       ",\"title\":" + jsonString(listTitle(TXDCResList(&comp, result.iKind), kda)) +
                       ",\"judges\":" + std::to_string(cntJudges) + ",\"rows\":[";
    // About 160 bytes per row are reserved to cut reallocations while the rows are appended.
    json.reserve(json.size() + 160 * static_cast<std::size_t>(cntRated + cntRemoved));
    bool bFirst = true;
    for (int l = 0; l < cntRated; ++l) {
        const ErgLine &line = erg.Line[l];
        const int c = line.Skater;
        // Lines with a competitor number out of range are skipped, and bFirst keeps the commas
        // right when that happens.
        if (c < 1 || c > TMaxTene)
            continue;
        json += bFirst ? "{" : ",{";
        bFirst = false;
        // Points come from the competitor's GrandTotal for this result kind, in thousandths; the
        // majority criterion is in tenths. Both are written as strings.
        json += "\"place\":" + std::to_string(line.Place) + ",\"competitor\":" + std::to_string(c) +
                ",\"name\":" + jsonString(displayName(kda, pTene[c - 1])) +
                ",\"nation\":" + jsonString(utf8(fieldStr(pTene[c - 1].szNation[0]))) + ",\"points\":\"" +
                points(pTene[c - 1].GrandTotal[result.iKind - 1]) + "\",\"majority\":\"" +
                fixed1(line.Crit[CRIT_MAJORITY]) + "\",\"decidedBy\":" + std::to_string(line.DecidedBy) +
                ",\"placements\":[";
        for (int j = 1; j <= cntJudges; ++j) {
            if (j > 1)
                json += ',';
            // One placement for each judge, from 1 up to the clamped judge count.
            json += std::to_string(result.pPlacement->GetPlacement(j, c));
        }
        json += "]}";
    }
    json += "],\"withdrawn\":[";
    bFirst = true;
    for (int l = cntRated; l < cntRated + cntRemoved; ++l) {
        const ErgLine &line = erg.Line[l];
        const int c = line.Skater;
        if (c < 1 || c > TMaxTene)
            continue;
        const int code = line.DecidedBy & 0xFF;
        json += bFirst ? "{" : ",{";
        bFirst = false;
        json += "\"competitor\":" + std::to_string(c) + ",\"name\":" + jsonString(displayName(kda, pTene[c - 1])) +
                ",\"nation\":" + jsonString(utf8(fieldStr(pTene[c - 1].szNation[0]))) +
                ",\"code\":" + std::to_string(code) + ",\"reason\":" + jsonString(utf8(trim(GetStatusLabel(code)))) +
                "}";
    }
    return json + "]}";
}

// Reads the competition through comp.data() and comp.competitors() and fills the body, JSON,
// sections and summary in one pass.
LiveCompetition BuildLiveCompetition(_Competition &comp, int iNumber)
{
    const KDA &kda = comp.data();
    const Teilnehmer *pTene = comp.competitors();

    LiveCompetition live;
    live.iNumber = iNumber;
    live.bReadable = true;
    live.name = utf8(fieldStr(kda.szCompetition));
    live.championship = utf8(fieldStr(kda.szChampionship));
    live.venue = utf8(fieldStr(kda.szVenue));
    live.date = utf8(fieldStr(kda.szDate));
    live.bSecondLanguage = IsInternationalMethod(kda.CalcMethod);
    const LiveTexts &texts = TextsFor(live.bSecondLanguage);
    for (int p = PART_COMP; p <= PART_LONG; ++p) {
        if (kda.bPartActive[p])
            live.parts.push_back(buildPart(comp, kda, pTene, p));
    }

    // One part is being skated: the last one with marks while it is not
    // over, else the first one after it that is not over. Only that part has
    // a competitor on the floor.
    int iLastMarked = -1;
    // Example: compulsory is over, short has 3 done and is not over, long has none done. The last
    // marked part is short, which is not over, so it is current. If short were over, the walk
    // would go on to long. With every part over, iCurrent stays -1 and no part shows anyone on the
    // floor.
    for (std::size_t i = 0; i < live.parts.size(); ++i) {
        if (live.parts[i].cntDone > 0)
            iLastMarked = static_cast<int>(i);
    }
    // A part is over once its done and withdrawn slots cover all of its slots.
    auto isOver = [](const LivePart &part) { return part.cntDone + part.cntWithdrawn >= part.cntTotal; };
    int iCurrent = -1;
    for (int i = std::max(iLastMarked, 0); i < static_cast<int>(live.parts.size()) && iCurrent < 0; ++i) {
        if (!isOver(live.parts[static_cast<std::size_t>(i)]))
            iCurrent = i;
    }
    // Clearing the other parts leaves at most one on-floor competitor in the page, the JSON and
    // the summary.
    for (std::size_t i = 0; i < live.parts.size(); ++i) {
        if (static_cast<int>(i) != iCurrent) {
            live.parts[i].iOnFloor = 0;
            live.parts[i].iOnFloorItem = 0;
            live.parts[i].iNext = 0;
        }
    }

    const std::string num = std::to_string(iNumber);
    std::string body = "<header><p class=\"nav\"><a href=\"/\">&larr; " + htmlEscape(texts.back) + "</a></p><h1>" +
                       htmlEscape(live.name) + "</h1><p class=\"champ\">" + htmlEscape(live.championship) +
                       "</p></header>";
    // The JSON lists every active part with its order and states, followed by the results as they
    // load.
    std::string json =
        "{\"number\":" + num + ",\"name\":" + jsonString(live.name) +
        ",\"championship\":" + jsonString(live.championship) + ",\"venue\":" + jsonString(live.venue) +
        ",\"date\":" + jsonString(live.date) + ",\"kind\":" + jsonString(CompetitionKindName(kda.Wettbewerb)) +
        ",\"language\":\"" + (live.bSecondLanguage ? "fr" : "de") +
        "\",\"judges\":" + std::to_string(std::clamp<int>(kda.cntJudges, 0, MaxJudges)) +
        ",\"competitors\":" + std::to_string(std::clamp<int>(kda.cntSkater, 0, TMaxTene)) + ",\"parts\":[";
    for (std::size_t i = 0; i < live.parts.size(); ++i)
        json += (i ? "," : "") + partJson(kda, pTene, live.parts[i], true);
    json += "],\"results\":[";

    // Every result as a section of its own; the one of the part being
    // skated (or, when every part is over, the overall one) comes open.
    struct Shown {
        int iKind;
        std::string title;
        std::string content;
    };
    std::vector<Shown> shown;
    TReportResult result;
    int cntListed = 0;
    // result is reused for each kind, and kinds without a result are left out.
    for (int r = RES_COMP; r <= RES_COMBINED; ++r) {
        if (!comp.hasResult(r))
            continue;
        const std::string title = listTitle(TXDCResList(&comp, r), kda);
        // An unreadable result is still listed: its error goes into the JSON, a message becomes
        // its section, and its kind is kept in unreadableResults.
        if (!LoadReportResult(&comp, r, result)) {
            // Marked as unreadable: an empty table would pass for a result.
            json += (cntListed++ ? "," : "") + std::string("{\"result\":") + std::to_string(r) +
                    ",\"title\":" + jsonString(title) + ",\"error\":" +
                    jsonString(std::string("result ") + std::to_string(r) +
                               " cannot be read: " + RolFileCodeText(result.rc)) +
                    "}";
            shown.push_back({r, title, "<p class=\"err\">" + htmlEscape(texts.resultUnreadable) + "</p>"});
            live.unreadableResults.push_back(r);
            continue;
        }
        // A result that loads but has index 0 is left out altogether.
        if (result.pErg->index == 0)
            continue;
        json += (cntListed++ ? "," : "") + ResultJson(comp, result);
        shown.push_back({r, title, resultHtml(comp, result, texts)});
        ++live.cntResults;
    }
    json += "]}";
    const int iCurrentPart = iCurrent >= 0 ? live.parts[static_cast<std::size_t>(iCurrent)].iPart : 0;
    int iOpenKind = 0;
    for (const Shown &r : shown) {
        if (r.iKind == iCurrentPart)
            iOpenKind = r.iKind;
    }
    // A result opens when its kind number equals the current part's number. When every part is
    // over (iCurrent is -1), the last result shown opens instead, which by the order of kinds is
    // the overall one.
    if (iOpenKind == 0 && iCurrent < 0 && !shown.empty())
        iOpenKind = shown.back().iKind;

    // The overall result one tap away.
    if (!shown.empty() && shown.back().iKind != iOpenKind)
        body += "<p class=\"jump\"><a href=\"#r" + std::to_string(shown.back().iKind) + "\">" +
                htmlEscape(texts.overall) + ": " + htmlEscape(shown.back().title) + " &darr;</a></p>";
    // The now section appears only while a part is current.
    if (iCurrent >= 0)
        appendPartNow(body, kda, pTene, live.parts[static_cast<std::size_t>(iCurrent)], texts);
    body += "<h2 class=\"sect\">" + htmlEscape(texts.results) + "</h2>";
    if (shown.empty())
        body += "<p class=\"none\">" + htmlEscape(texts.noResult) + "</p>";
    // The open one first, the others as they come.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Shown &r : shown) {
            const bool bOpen = r.iKind == iOpenKind;
            // Pass 0 writes only the open section; pass 1 writes the others in kind order.
            if (bOpen != (pass == 0))
                continue;
            const std::string key = "r" + std::to_string(r.iKind);
            // The content is stored under the same key that appendSection puts into the section's
            // address.
            live.sections[key] = r.content;
            appendSection(body, iNumber, key, r.title, std::string(), r.content, bOpen);
        }
    }
    body += "<h2 class=\"sect\">" + htmlEscape(texts.orders) + "</h2>";
    for (const LivePart &part : live.parts) {
        const std::string key = "o" + std::to_string(part.iPart);
        // Order sections never come open. Their summary shows done / due, where due leaves out the
        // withdrawn.
        const std::string content = partOrderHtml(comp, kda, pTene, part, texts);
        live.sections[key] = content;
        const std::string extra = " <small>" + std::to_string(part.cntDone) + " / " +
                                  std::to_string(part.cntTotal - part.cntWithdrawn) + "</small>";
        appendSection(body, iNumber, key, part.title, extra, content, false);
    }
    live.json = std::move(json);
    live.bodyHtml = std::move(body);

    // The summary carries only the part counts, which is why partJson is called without the order.
    std::string summary = "{\"number\":" + num + ",\"name\":" + jsonString(live.name) +
                          ",\"kind\":" + jsonString(CompetitionKindName(kda.Wettbewerb)) + ",\"parts\":[";
    std::string item = "<li><a href=\"/c/" + num + "\">" + htmlEscape(live.name) + "</a><ul class=\"parts\">";
    for (std::size_t i = 0; i < live.parts.size(); ++i) {
        const LivePart &part = live.parts[i];
        summary += (i ? "," : "") + partJson(kda, pTene, part, false);
        // cntDue leaves out the withdrawn, and the progress maximum is at least 1, as on the
        // competition page.
        const int cntDue = part.cntTotal - part.cntWithdrawn;
        item += "<li><span>" + htmlEscape(part.title) + "</span> <progress max=\"" +
                std::to_string(std::max(cntDue, 1)) + "\" value=\"" + std::to_string(part.cntDone) + "\"></progress> " +
                std::to_string(part.cntDone) + " / " + std::to_string(cntDue);
        if (part.cntWithdrawn > 0)
            item += " &middot; " + std::to_string(part.cntWithdrawn) + " " + htmlEscape(texts.withdrawn);
        if (part.iOnFloor != 0)
            item += " &middot; " + htmlEscape(texts.onFloor) + ": " +
                    htmlEscape(displayName(kda, pTene[part.iOnFloor - 1]));
        item += "</li>";
    }
    summary += "],\"results\":" + std::to_string(live.cntResults) + ",\"page\":\"/c/" + num +
               "\",\"api\":\"/api/competition/" + num + "\"}";
    live.summaryJson = std::move(summary);
    live.summaryHtml = item + "</ul></li>";
    return live;
}

// Builds the outputs for a competition file that cannot be read. They carry only the error or the
// unreadable message, with no parts or results.
LiveCompetition UnreadableCompetition(int iNumber, const std::string &error)
{
    LiveCompetition live;
    live.iNumber = iNumber;
    live.error = error;
    const std::string num = std::to_string(iNumber);
    // The method cannot be read from an unreadable file, so the first language is used.
    const LiveTexts &texts = TextsFor(false);
    live.json = "{\"number\":" + num + ",\"error\":" + jsonString(error) + "}";
    live.summaryJson = live.json;
    live.summaryHtml = "<li><span class=\"err\">" + num + ": " + htmlEscape(texts.unreadable) + "</span></li>";
    live.bodyHtml = "<header><p class=\"nav\"><a href=\"/\">&larr; " + htmlEscape(texts.back) +
                    "</a></p></header><p class=\"err\">" + htmlEscape(texts.unreadable) + "</p>";
    return live;
}

std::string IndexBodyHtml(const LiveChampionshipHead &head, const std::vector<const LiveCompetition *> &list)
{
    const LiveTexts &texts = TextsFor(false);
    // Without a championship name the site title is shown. The dot between venue and date appears
    // only when both are present.
    std::string html = "<header><h1>" + htmlEscape(head.championship.empty() ? texts.title : head.championship) +
                       "</h1><p class=\"champ\">" + htmlEscape(head.venue) +
                       (head.venue.empty() || head.date.empty() ? "" : " &middot; ") + htmlEscape(head.date) +
                       "</p></header><h2 class=\"sect\">" + htmlEscape(texts.competitions) +
                       "</h2><ul class=\"comps\">";
    for (const LiveCompetition *c : list)
        html += c->summaryHtml;
    return html + "</ul>";
}

std::string IndexJson(const LiveChampionshipHead &head, const std::vector<const LiveCompetition *> &list)
{
    std::string json = "{\"championship\":" + jsonString(head.championship) + ",\"venue\":" + jsonString(head.venue) +
                       ",\"date\":" + jsonString(head.date) + ",\"competitions\":[";
    // Each competition's summaryJson is used as BuildLiveCompetition or UnreadableCompetition
    // built it.
    for (std::size_t i = 0; i < list.size(); ++i)
        json += (i ? "," : "") + list[i]->summaryJson;
    return json + "]}";
}

std::string PageHtml(const std::string &title, const std::string &body, const std::string &liveSrc,
                     const std::string &etag, bool bSecondLanguage)
{
    // The main element's data-src and data-etag are what PollScript reads to start polling.
    return std::string("<!DOCTYPE html>\n<html lang=\"") + (bSecondLanguage ? "fr" : "de") +
           "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           htmlEscape(title) +
           "</title><link rel=\"stylesheet\" href=\"/live.css\"></head><body><main id=\"live\" data-src=\"" +
           htmlEscape(liveSrc) + "\" data-etag=\"" + htmlEscape(etag) + "\">" + body +
           "</main><script src=\"/live.js\"></script></body></html>\n";
}

const std::string &StyleSheet()
{
    // Built once, on the first call. On screens up to 40em wide, j and x columns are hidden and
    // the hint is shown. Print shows those columns again and hides navigation, the floor line, the
    // jump link and progress bars.
    static const std::string css = R"CSS(
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;font-family:"Liberation Sans",Arial,Helvetica,sans-serif;font-size:18px;line-height:1.35;color:#111;background:#fff}
main{max-width:60em;margin:0 auto;padding:.4em .5em 2em}
h1{font-size:1.45em;margin:.2em 0 .1em}
h2{font-size:1.2em;margin:.8em 0 .3em}
h2.sect{border-bottom:3px solid #1a4f8b;padding-bottom:.15em}
.champ{margin:0;color:#444}
.nav{margin:.2em 0}
a{color:#1a4f8b}
.jump{margin:.4em 0}
.jump a{display:inline-block;padding:.3em .6em;border:2px solid #1a4f8b;border-radius:.4em;font-weight:bold;text-decoration:none}
section.now{background:#fff6dc;border:2px solid #c98a00;border-radius:.4em;padding:.2em .6em;margin:.5em 0}
section.now h2{margin:.3em 0}
ul.comps{list-style:none;padding:0;margin:0}
ul.comps>li{padding:.6em 0;border-bottom:1px solid #ccc}
ul.comps>li>a{font-size:1.2em;font-weight:bold;display:block;padding:.2em 0}
ul.parts{list-style:none;padding:0;margin:.2em 0 0;font-size:.9em}
progress{width:5em;height:.8em;vertical-align:middle}
details{border-bottom:1px solid #ccc}
summary{padding:.55em .2em;font-weight:bold;cursor:pointer}
summary small{font-weight:normal;color:#555}
.sec:empty::before{content:"\2026";color:#777}
table{border-collapse:collapse;width:100%;font-size:.9em}
th,td{padding:.3em .25em;border-bottom:1px solid #ddd;text-align:left;vertical-align:top}
th{background:#e8eef6;font-size:.85em}
td.num,th.num{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
td{overflow-wrap:anywhere}
tr.on-floor{background:#ffe9a8;font-weight:bold}
tr.next{background:#e3f1ff}
tr.done td,tr.withdrawn td{color:#555}
tr.withdrawn td{text-decoration:line-through}
tr.withdrawn .tag{text-decoration:none}
tr.on-floor td,tr.next td{color:#111}
.tag{display:inline-block;padding:0 .35em;border-radius:.3em;font-size:.8em;font-weight:bold}
.tag.onfloor{background:#c98a00;color:#fff}
.tag.next{background:#1a4f8b;color:#fff}
.tag.wd{background:#777;color:#fff}
.floor{font-size:1.1em;margin:.3em 0}
.hint{display:none;font-size:.8em;color:#555}
.err{color:#a00}
.none{color:#555}
@media (max-width:40em){
.j,.x{display:none}
.hint{display:block}
}
@media print{
body{font-size:11pt}
main{max-width:none;padding:0}
.nav,.floor,.jump,progress{display:none}
tr.on-floor,tr.next,th{background:none}
.j,.x{display:table-cell}
}
)CSS";
    return css;
}

// The first poll starts after 500 ms. After a new page (200) it polls again in 100 ms. After a 304
// it polls in 100 ms only if the server held the request over 2 s, otherwise in 5 s. A 429 or 503
// backs it off 2 to 6 s, and other failures wait 5 s. swap keeps the sections that were open and
// the loaded content whose tag is unchanged. A section fetch that fails clears data-loaded, so the
// next opening retries.
const std::string &PollScript()
{
    // Asks the server to hold the request until the page's live part changes
    // (long polling with the entity tag), and takes the new part then. A
    // static host answers at once: then it asks every few seconds. Sections
    // load when opened and again when their tag in the live part changes.
    static const std::string js = R"JS(
(function(){
var m=document.getElementById('live');
if(!m||!window.fetch)return;
var src=m.getAttribute('data-src'),tag=m.getAttribute('data-etag');
function load(d){
var s=d.getAttribute('data-src'),t=d.getAttribute('data-etag'),box=d.querySelector('.sec');
if(!s||!box||box.getAttribute('data-loaded')===t)return;
box.setAttribute('data-loaded',t);
fetch(s,{cache:'no-cache'}).then(function(r){return r.ok?r.text():null;}).then(function(h){
if(h!==null&&d.getAttribute('data-etag')===t)box.innerHTML=h;
}).catch(function(){box.removeAttribute('data-loaded');});
}
function wire(){
var ds=m.querySelectorAll('details[data-src]');
for(var i=0;i<ds.length;i++){
ds[i].addEventListener('toggle',function(){if(this.open)load(this);});
if(ds[i].open)load(ds[i]);
}
}
function swap(b){
var open={},kept={},ds=m.querySelectorAll('details[data-src]'),i;
for(i=0;i<ds.length;i++){
var box=ds[i].querySelector('.sec');
if(ds[i].open)open[ds[i].id]=1;
if(box&&box.getAttribute('data-loaded'))kept[ds[i].id]={t:box.getAttribute('data-loaded'),h:box.innerHTML};
}
m.innerHTML=b;
ds=m.querySelectorAll('details[data-src]');
for(i=0;i<ds.length;i++){
var d=ds[i],k=kept[d.id],bx=d.querySelector('.sec');
if(k&&bx&&k.t===d.getAttribute('data-etag')&&!bx.getAttribute('data-loaded')){bx.innerHTML=k.h;bx.setAttribute('data-loaded',k.t);}
if(open[d.id])d.open=true;
}
wire();
}
function openHash(){
var d=location.hash&&document.getElementById(location.hash.slice(1));
if(d&&d.tagName==='DETAILS'){d.open=true;load(d);}
}
function poll(){
var h={},t0=Date.now(),wait=5000;
if(tag)h['If-None-Match']=tag;
fetch(src+'?wait=1',{cache:'no-store',headers:h}).then(function(r){
if(r.status===200){wait=100;var t=r.headers.get('ETag');return r.text().then(function(b){tag=t;swap(b);});}
if(r.status===304&&Date.now()-t0>2000)wait=100;
if(r.status===429||r.status===503)wait=2000+Math.random()*4000;
}).catch(function(){}).then(function(){setTimeout(poll,wait);});
}
wire();
openHash();
window.addEventListener('hashchange',openHash);
setTimeout(poll,500);
})();
)JS";
    return js;
}

} // namespace rol::live
