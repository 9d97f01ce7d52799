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
};

std::string utf8(const std::string &cp1252)
{
    return cp1252ToUtf8(cp1252);
}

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
    const long v = thousandths < 0 ? -static_cast<long>(thousandths) : thousandths;
    std::snprintf(buf, sizeof buf, "%s%ld.%03ld", thousandths < 0 ? "-" : "", v / 1000, v % 1000);
    return buf;
}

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
    const std::string prefix = fieldStr(kda.szCompetition) + " \xB7 ";
    if (text.compare(0, prefix.size(), prefix) == 0)
        text.erase(0, prefix.size());
    return utf8(text);
}

std::string displayName(const KDA &kda, const Teilnehmer &t)
{
    const std::string first = fieldStr(t.szName[0]);
    if (kda.Wettbewerb == CK_Single || kda.Wettbewerb == CK_SoloDance)
        return utf8(first);
    return utf8(first + " / " + fieldStr(t.szName[1]));
}

bool isSkater(const KDA &kda, int c)
{
    return c >= 1 && c <= std::clamp<int>(kda.cntSkater, 0, TMaxTene);
}

// The performances of a part in the order they are skated: competitor and
// figure (0 outside the compulsory part). The same walk as the next-skater
// proposal of the mark input.
struct Slot {
    int iSkater;
    int iItem;
};

std::vector<Slot> performances(const KDA &kda, int iPart)
{
    std::vector<Slot> slots;
    const int m = std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP) + (kda.bCompShortCombined ? 1 : 0);
    const eFigureRotation variant = FigureRotationOf(kda.CalcMethod);
    if (iPart == PART_COMP) {
        const int n = OrderSize(&kda, PART_COMP);
        const int cntFigures = std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP);
        for (int f = 1; f <= cntFigures; ++f) {
            for (int i = 1; i <= n; ++i) {
                const int p = FigureStartPosition(i, f, n, m, variant);
                const int c = p >= 1 && p <= TMaxTene ? kda.SkatingOrder[0][p - 1] : 0;
                if (isSkater(kda, c))
                    slots.push_back({c, f});
            }
        }
        return slots;
    }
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
    part.cntTotal = static_cast<int>(slots.size());
    for (const Slot &s : slots) {
        if (performed(pTene[s.iSkater - 1], s, iPart)) {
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
    return cntFigures > 0;
}

const char *stateOf(const KDA &kda, const Teilnehmer &t, const LivePart &part, int c)
{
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
    if (c == 0)
        return "null";
    return "{\"competitor\":" + std::to_string(c) + ",\"name\":" + jsonString(displayName(kda, pTene[c - 1])) +
           ",\"nation\":" + jsonString(utf8(fieldStr(pTene[c - 1].szNation[0]))) + "}";
}

std::string partJson(const KDA &kda, const Teilnehmer *pTene, const LivePart &part, bool bWithOrder)
{
    std::string json = "{\"part\":" + std::to_string(part.iPart) + ",\"title\":" + jsonString(part.title) +
                       ",\"total\":" + std::to_string(part.cntTotal) + ",\"done\":" + std::to_string(part.cntDone);
    if (!bWithOrder)
        return json + "}";
    std::string onFloor = competitorJson(kda, pTene, part.iOnFloor);
    if (part.iOnFloor != 0 && part.iOnFloorItem != 0)
        onFloor.insert(onFloor.size() - 1, ",\"item\":" + std::to_string(part.iOnFloorItem));
    json += ",\"onFloor\":" + onFloor + ",\"next\":" + competitorJson(kda, pTene, part.iNext) + ",\"order\":[";
    bool bFirst = true;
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

void appendPartHtml(std::string &html, _Competition &comp, const KDA &kda, const Teilnehmer *pTene,
                    const LivePart &part, const LiveTexts &texts)
{
    html += "<section class=\"part\"><h2>" + htmlEscape(part.title) + "</h2>";
    html += "<p class=\"progress\"><progress max=\"" + std::to_string(std::max(part.cntTotal, 1)) + "\" value=\"" +
            std::to_string(part.cntDone) + "\"></progress> " + std::to_string(part.cntDone) + " / " +
            std::to_string(part.cntTotal) + "</p>";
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
    TTDCOrderList list(&comp, part.iPart);
    if (list.getRowCount() > 0) {
        const std::vector<int> columns = shownColumns(list);
        html += "<div class=\"scroll\"><table class=\"order\">";
        appendHeader(html, list, columns);
        html += "<tbody>";
        for (int row = 0, pos = 0; row < list.getRowCount(); ++row) {
            // The row's competitor: the list's rows are the occupied positions in order.
            int c = 0;
            while (pos < TMaxTene && c == 0)
                c = kda.SkatingOrder[part.iPart - 1][pos++];
            const char *state = isSkater(kda, c) ? stateOf(kda, pTene[c - 1], part, c) : "waiting";
            html += std::string("<tr class=\"") + state + "\">";
            for (const int col : columns) {
                html += col == 0 ? "<td class=\"num\">" : "<td>";
                appendCell(html, list, col, row);
                // The state goes under the name, where a phone has room for it.
                if (col == 1) {
                    const std::string s = state;
                    if (s == "on-floor")
                        html += "<br><span class=\"tag onfloor\">" + htmlEscape(texts.onFloor) + "</span>";
                    else if (s == "next")
                        html += "<br><span class=\"tag next\">" + htmlEscape(texts.next) + "</span>";
                    else if (s == "withdrawn")
                        html += "<br><span class=\"tag wd\">" + htmlEscape(texts.withdrawn) + "</span>";
                }
                html += "</td>";
            }
            html += "</tr>";
        }
        html += "</tbody></table></div>";
    }
    html += "</section>";
}

void appendResultHtml(std::string &html, _Competition &comp, const KDA &kda, const TReportResult &result,
                      const LiveTexts &texts)
{
    TTDCResultList list(&comp, result.iKind);
    list.setResult(result.pErg.get());
    list.setPlacement(result.pPlacement.get());
    html += "<section class=\"result\"><h2>" + htmlEscape(listTitle(TXDCResList(&comp, result.iKind), kda)) + "</h2>";
    const std::vector<int> columns = shownColumns(list);
    html += "<div class=\"scroll\"><table class=\"res\">";
    appendHeader(html, list, columns);
    html += "<tbody>";
    const int cntRated = std::clamp<int>(result.pErg->AnzGewLf, 0, TMaxTene);
    for (int row = 0; row < list.getRowCount(); ++row) {
        const bool bRated = row < cntRated;
        html += bRated ? "<tr>" : "<tr class=\"withdrawn\">";
        for (const int col : columns) {
            html += col == 0 ? "<td class=\"num\">" : (col >= 4 ? "<td class=\"num\">" : "<td>");
            appendCell(html, list, col, row);
            if (!bRated && col == 1) {
                const ErgLine &line = result.pErg->Line[row];
                std::string reason = trim(GetStatusLabel(line.DecidedBy & 0xFF));
                html += "<br><span class=\"tag wd\">" + htmlEscape(texts.withdrawn) +
                        (reason.empty() ? std::string() : ": " + htmlEscape(utf8(reason))) + "</span>";
            }
            html += "</td>";
        }
        html += "</tr>";
    }
    html += "</tbody></table></div></section>";
}

} // namespace

const LiveTexts &TextsFor(bool bSecondLanguage)
{
    return bSecondLanguage ? kSecond : kFirst;
}

std::string ResultJson(_Competition &comp, const TReportResult &result)
{
    const KDA &kda = comp.data();
    const Teilnehmer *pTene = comp.competitors();
    const Erg &erg = *result.pErg;
    const int cntJudges = std::clamp<int>(kda.cntJudges, 0, MaxJudges);
    const int cntRated = std::clamp<int>(erg.AnzGewLf, 0, TMaxTene);
    const int cntRemoved = std::clamp<int>(erg.cntRemoved, 0, TMaxTene - cntRated);
    std::string json = "{\"result\":" + std::to_string(result.iKind) +
                       ",\"title\":" + jsonString(listTitle(TXDCResList(&comp, result.iKind), kda)) +
                       ",\"judges\":" + std::to_string(cntJudges) + ",\"rows\":[";
    json.reserve(json.size() + 160 * static_cast<std::size_t>(cntRated + cntRemoved));
    bool bFirst = true;
    for (int l = 0; l < cntRated; ++l) {
        const ErgLine &line = erg.Line[l];
        const int c = line.Skater;
        if (c < 1 || c > TMaxTene)
            continue;
        json += bFirst ? "{" : ",{";
        bFirst = false;
        json += "\"place\":" + std::to_string(line.Place) + ",\"competitor\":" + std::to_string(c) +
                ",\"name\":" + jsonString(displayName(kda, pTene[c - 1])) +
                ",\"nation\":" + jsonString(utf8(fieldStr(pTene[c - 1].szNation[0]))) + ",\"points\":\"" +
                points(pTene[c - 1].GrandTotal[result.iKind - 1]) + "\",\"majority\":\"" +
                fixed1(line.Crit[CRIT_MAJORITY]) + "\",\"decidedBy\":" + std::to_string(line.DecidedBy) +
                ",\"placements\":[";
        for (int j = 1; j <= cntJudges; ++j) {
            if (j > 1)
                json += ',';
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

    const std::string num = std::to_string(iNumber);
    std::string body = "<header><p class=\"nav\"><a href=\"/\">&larr; " + htmlEscape(texts.back) + "</a></p><h1>" +
                       htmlEscape(live.name) + "</h1><p class=\"champ\">" + htmlEscape(live.championship) +
                       "</p></header>";
    std::string json =
        "{\"number\":" + num + ",\"name\":" + jsonString(live.name) +
        ",\"championship\":" + jsonString(live.championship) + ",\"venue\":" + jsonString(live.venue) +
        ",\"date\":" + jsonString(live.date) + ",\"kind\":" + jsonString(CompetitionKindName(kda.Wettbewerb)) +
        ",\"language\":\"" + (live.bSecondLanguage ? "fr" : "de") +
        "\",\"judges\":" + std::to_string(std::clamp<int>(kda.cntJudges, 0, MaxJudges)) +
        ",\"competitors\":" + std::to_string(std::clamp<int>(kda.cntSkater, 0, TMaxTene)) + ",\"parts\":[";
    // Parts still being skated come first, then the results, then the
    // orders of the parts that are over.
    std::string finishedHtml;
    for (std::size_t i = 0; i < live.parts.size(); ++i) {
        const LivePart &part = live.parts[i];
        json += (i ? "," : "") + partJson(kda, pTene, part, true);
        const bool bOver = part.cntTotal > 0 && part.cntDone >= part.cntTotal;
        appendPartHtml(bOver ? finishedHtml : body, comp, kda, pTene, part, texts);
    }
    json += "],\"results\":[";
    std::string resultsHtml;
    TReportResult result;
    int cntListed = 0;
    for (int r = RES_COMP; r <= RES_COMBINED; ++r) {
        if (!comp.hasResult(r))
            continue;
        if (!LoadReportResult(&comp, r, result)) {
            // Marked as unreadable: an empty table would pass for a result.
            const std::string title = listTitle(TXDCResList(&comp, r), kda);
            json += (cntListed++ ? "," : "") + std::string("{\"result\":") + std::to_string(r) +
                    ",\"title\":" + jsonString(title) + ",\"error\":" +
                    jsonString(std::string("result ") + std::to_string(r) +
                               " cannot be read: " + RolFileCodeText(result.rc)) +
                    "}";
            resultsHtml += "<section class=\"result\"><h2>" + htmlEscape(title) + "</h2><p class=\"err\">" +
                           htmlEscape(texts.resultUnreadable) + "</p></section>";
            live.unreadableResults.push_back(r);
            continue;
        }
        if (result.pErg->index == 0)
            continue;
        json += (cntListed++ ? "," : "") + ResultJson(comp, result);
        appendResultHtml(resultsHtml, comp, kda, result, texts);
        ++live.cntResults;
    }
    json += "]}";
    body += "<h2 class=\"sect\">" + htmlEscape(texts.results) + "</h2>";
    body += cntListed ? resultsHtml : "<p class=\"none\">" + htmlEscape(texts.noResult) + "</p>";
    body += finishedHtml;
    live.json = std::move(json);
    live.bodyHtml = std::move(body);

    std::string summary = "{\"number\":" + num + ",\"name\":" + jsonString(live.name) +
                          ",\"kind\":" + jsonString(CompetitionKindName(kda.Wettbewerb)) + ",\"parts\":[";
    std::string item = "<li><a href=\"/c/" + num + "\">" + htmlEscape(live.name) + "</a><ul class=\"parts\">";
    for (std::size_t i = 0; i < live.parts.size(); ++i) {
        const LivePart &part = live.parts[i];
        summary += (i ? "," : "") + partJson(kda, pTene, part, false);
        item += "<li><span>" + htmlEscape(part.title) + "</span> <progress max=\"" +
                std::to_string(std::max(part.cntTotal, 1)) + "\" value=\"" + std::to_string(part.cntDone) +
                "\"></progress> " + std::to_string(part.cntDone) + " / " + std::to_string(part.cntTotal);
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

LiveCompetition UnreadableCompetition(int iNumber, const std::string &error)
{
    LiveCompetition live;
    live.iNumber = iNumber;
    live.error = error;
    const std::string num = std::to_string(iNumber);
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
    for (std::size_t i = 0; i < list.size(); ++i)
        json += (i ? "," : "") + list[i]->summaryJson;
    return json + "]}";
}

std::string PageHtml(const std::string &title, const std::string &body, const std::string &liveSrc,
                     const std::string &etag, bool bSecondLanguage)
{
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
    static const std::string css = R"CSS(
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;font-family:"Liberation Sans",Arial,Helvetica,sans-serif;font-size:20px;line-height:1.35;color:#111;background:#fff}
main{max-width:60em;margin:0 auto;padding:.5em .75em 2em}
h1{font-size:1.6em;margin:.3em 0 .1em}
h2{font-size:1.25em;margin:1.2em 0 .3em}
h2.sect{border-bottom:3px solid #1a4f8b;padding-bottom:.15em}
.champ{margin:0;color:#444}
.nav{margin:.2em 0}
a{color:#1a4f8b}
ul.comps{list-style:none;padding:0;margin:0}
ul.comps>li{padding:.6em 0;border-bottom:1px solid #ccc}
ul.comps>li>a{font-size:1.2em;font-weight:bold;display:block;padding:.2em 0}
ul.parts{list-style:none;padding:0;margin:.2em 0 0;font-size:.9em}
progress{width:5em;height:.8em;vertical-align:middle}
.scroll{overflow-x:auto;-webkit-overflow-scrolling:touch}
table{border-collapse:collapse;width:100%;font-size:.95em}
th,td{padding:.3em .35em;border-bottom:1px solid #ddd;text-align:left;vertical-align:top}
th{background:#e8eef6;font-size:.85em}
td.num{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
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
table.res{font-size:.85em}
table.res td,table.res th{padding:.3em .25em}
.err{color:#a00}
.none{color:#555}
@media print{
body{font-size:11pt}
main{max-width:none;padding:0}
.nav,.floor,progress{display:none}
.scroll{overflow:visible}
tr.on-floor,tr.next,th{background:none}
section{break-inside:avoid}
}
)CSS";
    return css;
}

const std::string &PollScript()
{
    // Polls the live body of the page once a second; the server answers 304
    // while nothing has changed.
    static const std::string js = R"JS(
(function(){
var m=document.getElementById('live');
if(!m||!window.fetch)return;
var src=m.getAttribute('data-src'),tag=m.getAttribute('data-etag');
function poll(){
var h={};if(tag)h['If-None-Match']=tag;
fetch(src,{cache:'no-store',headers:h}).then(function(r){
if(r.status===200){var t=r.headers.get('ETag');return r.text().then(function(b){tag=t;m.innerHTML=b;});}
}).catch(function(){}).then(function(){setTimeout(poll,1000);});
}
setTimeout(poll,1000);
})();
)JS";
    return js;
}

} // namespace rol::live
