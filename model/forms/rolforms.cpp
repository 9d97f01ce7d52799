#define ROL_MODULE "model/forms/rolforms"

#include "model/forms/rolforms.h"

#include "config/roltexts.h"
#include "model/calc/roltovorder.h"
#include "platform/clock.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "platform/rolplatform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// ---- sheet templates ------------------------------------------------------------------

const sSheetTemplate g_Templates[] = {
    {1, "pflicht", 1, 16},
    {2, "kurzkuer", 2, 16},
    {3, "kuer", 3, 16},
    {4, "pflichttanz", 2, 16},
    {5, "kuertanz", 3, 16},
    {12, "cers_2008_cadet_singles_short", 2, 16},
    {13, "cers_2008_youth_singles_short", 2, 16},
    {14, "cers_2008_junior_singles_short", 2, 16},
    {15, "cers_2008_senior_singles_short", 2, 16},
    {16, "cers_cadet_pairs_short", 2, 16},
    {17, "cers_youth_pairs_short", 2, 16},
    {18, "cers_junior_pairs_short", 2, 16},
    {19, "cers_senior_pairs_short", 2, 16},
    {20, "cers_dance_compulsory", 1, 16},
    {21, "cers_dance_free", 3, 16},
    {22, "cers_single_compulsory", 1, 16},
    {23, "cers_2007_singles_long", 3, 16},
    {27, "firs_junior_pairs_short", 2, 16},
    {28, "firs_senior_pairs_short", 2, 16},
    {29, "firs_2008_junior_singles_short", 2, 16},
    {30, "firs_2008_senior_singles_short", 2, 16},
    {31, "firs_dance_compulsory", 1, 16},
    {32, "firs_dance_osp", 2, 16},
    {33, "firs_2008_dance_free", 3, 16},
    {34, "firs_single_compulsory", 1, 16},
    {35, "firs_2007_singles_long", 3, 16},
    {36, "firs_single_compulsory_32", 1, 32},
    {37, "firs_single_compulsory_48", 1, 48},
    {38, "firs_dance_compulsory_32", 1, 32},
    {39, "firs_dance_compulsory_48", 1, 48},
    {40, "driv_2009_senior_singles_short", 2, 16},
    {41, "driv_2008_junior_singles_short", 2, 16},
    {42, "driv_2007_youth_singles_short", 2, 16},
    {43, "driv_2007_cadet_singles_short", 2, 16},
    {44, "drive_pairs_short_senior", 2, 16},
    {45, "drive_pairs_short_junior", 2, 16},
    {46, "drive_pairs_short_youth", 2, 16},
    {47, "drive_pairs_short_cadet", 2, 16},
    {48, "firs_precision_long", 3, 16},
    {49, "driv_2009_senior_singles_short", 2, 16},
    {50, "driv_2007_junior_singles_short", 2, 16},
    {51, "driv_2007_youth_singles_short", 2, 16},
    {52, "driv_2007_cadet_singles_short", 2, 16},
    {53, "driv_2007_espoirs_singles_short", 2, 16},
    {54, "firs_dance_od", 2, 16},
    {55, "firs_2008_inline_short", 2, 16},
    {56, "firs_precision_long", 3, 16},
    {57, "cers_precision_long", 3, 16},
    {58, "cers_minis_pairs_promotional_short", 2, 16},
    {59, "cers_espoirs_pairs_promotional_short", 2, 16},
    {60, "cers_cadet_pairs_promotional_short", 2, 16},
    {61, "cers_youth_pairs_promotional_short", 2, 16},
    {62, "cers_junior_pairs_promotional_short", 2, 16},
    {63, "cers_senior_pairs_promotional_short", 2, 16},
    {64, "cers_minis_pairs_promotional_short", 2, 16},
    {65, "cers_espoirs_pairs_promotional_short", 2, 16},
    {66, "cers_cadet_pairs_promotional_short", 2, 16},
    {67, "cers_youth_pairs_promotional_short", 2, 16},
    {68, "cers_junior_pairs_promotional_short", 2, 16},
    {69, "cers_senior_pairs_promotional_short", 2, 16},
    {70, "driv_2007_singles_long", 3, 16},
    {71, "driv_2007_senior_pairs_long", 3, 16},
    {72, "driv_2007_junior_pairs_long", 3, 16},
    {73, "driv_2007_youth_pairs_long", 3, 16},
    {74, "driv_2007_cadet_pairs_long", 3, 16},
    {75, "firs_2007_pairs_long", 3, 16},
    {76, "firs_2007_pairs_long", 3, 16},
    {77, "firs_2009_solodance_free", 3, 16},
    {78, "firs_2009_show_long", 3, 16},
    {79, "cers_long_empty", 3, 16},
    {80, "firs_long_empty", 3, 16},
};

// ---- labels ------------------------------------------------------------------------------------

// Language table slots of the part names the labels begin with.
constexpr int TXT_SPURENBILDTANZ = 178;
constexpr int TXT_PFLICHT = 201;
constexpr int TXT_PFLICHTTANZ = 202;
constexpr int TXT_KURZKUER = 203;
constexpr int TXT_KUER = 204;
constexpr int TXT_KUERTANZ = 205;
constexpr int TXT_ORIGINAL_TANZ = 216;

struct sSuffix {
    const char *pszSuffix;
    int iFormType;
};

const sSuffix g_SinglesShortIntl[] = {
    {" (CERS Single Short Seniors)", 15}, {" (CERS Single Short Juniors)", 14}, {" (CERS Single Short Youth)", 13},
    {" (CERS Single Short Cadet)", 12},   {" (FIRS Single Short Senior)", 30},  {" (FIRS Single Short Junior)", 29},
    {" (FIRS Inline Artistic)", 55},
};
const sSuffix g_SinglesShortOther[] = {
    {" (DRIV Meisterklasse)", 49}, {" (DRIV Junioren)", 50},     {" (DRIV Jugend)", 51},
    {" (DRIV Sch\xFCler A)", 52},  {" (DRIV Sch\xFCler B)", 53}, {" (FIRS Inline Artistic)", 55},
};
const sSuffix g_PairsShortIntl[] = {
    {" (CERS Pairs Short Seniors)", 19},
    {" (CERS Pairs Short Juniors)", 18},
    {" (CERS Pairs Short Youth)", 17},
    {" (CERS Pairs Short Cadet)", 16},
    {" (FIRS Pairs Short Seniors)", 28},
    {" (FIRS Pairs Short Juniors)", 27},
    {" (CERS Pairs Promotional Short Seniors)", 63},
    {" (CERS Pairs Promotional Short Juniors)", 62},
    {" (CERS Pairs Promotional Short Youth)", 61},
    {" (CERS Pairs Promotional Short Cadets)", 60},
    {" (CERS Pairs Promotional Short Espoirs)", 59},
    {" (CERS Pairs Promotional Short Minis)", 58},
};
const sSuffix g_PairsShortOther[] = {
    {" (DRIV Meisterklasse Paare)", 44},
    {" (DRIV Junioren Paare)", 45},
    {" (DRIV Jugend Paare)", 46},
    {" (DRIV Sch\xFCler Paare)", 47},
    {" (DRIV Pairs Promotional Short Meisterklasse)", 69},
    {" (DRIV Pairs Promotional Short Junioren)", 68},
    {" (DRIV Pairs Promotional Short Jugend)", 67},
    {" (DRIV Pairs Promotional Short Sch\xFCler A)", 66},
    {" (DRIV Pairs Promotional Short Sch\xFCler B)", 65},
    {" (DRIV Pairs Promotional Short Sch\xFCler C)", 64},
};
const sSuffix g_FreeDanceIntl[] = {
    {" (CERS Free Dance)", 21},
    {" (FIRS Free Dance)", 33},
    {" (FIRS Free Solo Dance)", 77},
};
const sSuffix g_LongIntl[] = {
    {" (CERS Single Long)", 23},       {" (FIRS Single Long)", 35},    {" (FIRS Pairs Long Senior)", 75},
    {" (FIRS Pairs Long Junior)", 76}, {" (CERS Precision Long)", 57}, {" (FIRS Precision Long)", 48},
    {" (FIRS Show Long)", 78},
};
const sSuffix g_FreeDanceOther[] = {
    {" (CERS Free Dance)", 21},
    {" (FIRS Free Dance)", 33},
};
const sSuffix g_LongOther[] = {
    {" (CERS Single Long)", 23},       {" (FIRS Single Long)", 35},       {" (DRIV Single Long)", 70},
    {" (CERS Precision Long)", 57},    {" (FIRS Precision Long)", 48},    {" (FIRS Show Long)", 78},
    {" (FIRS Pairs Long Senior)", 75}, {" (FIRS Pairs Long Junior)", 76}, {" (DRIV Pairs Long Senior)", 71},
    {" (DRIV Pairs Long Junior)", 72}, {" (DRIV Pairs Long Youth)", 73},  {" (DRIV Pairs Long Cadet)", 74},
};

// The kind a form type's sheets are laid out for; -1 for the forms of every
// kind (the plain forms and the empty long forms).
int kindOfFormType(int iFormType)
{
    switch (iFormType) {
    case 22:
    case 34:
    case 36:
    case 37:
    case 23:
    case 35:
    case 70:
        return CK_Single;
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76:
        return CK_Pairs;
    case 48:
    case 57:
        return CK_Precision;
    case 78:
        return CK_Show;
    case 77:
        return CK_SoloDance;
    default:
        return -1;
    }
}
const sSuffix g_LongEveryRuleSet[] = {
    {" (DRIV)", 3},
    {" (CERS)", 79},
    {" (FIRS)", 80},
};

// ---- the order file ------------------------------------------------------------------------

// The generator reads names as quoted strings in which a quote is doubled.
// A text in quotes ends at its line: a control character (a line break above
// all) would cut the statement, so it is written as a blank.
std::string quoted(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out.push_back(' ');
            continue;
        }
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    return out;
}

// A quartet's members share one text in quotes, three blanks apart. Each
// member is written without blanks at its ends and with one blank between
// its words, so that the generator finds the members again where the three
// blanks stand.
std::string quartetMember(const std::string &name)
{
    std::string out;
    bool bBlank = false;
    for (char c : quoted(name)) {
        if (c == ' ') {
            bBlank = !out.empty();
            continue;
        }
        if (bBlank)
            out.push_back(' ');
        bBlank = false;
        out.push_back(c);
    }
    return out;
}

// A text of the jury line, which stands inside the header comment: quoted as
// every name, and with a backslash before every backslash and every slash, so
// that no "*/" in a name can end the comment early. Control characters are
// written as \xHH.
std::string commentQuoted(const std::string &text)
{
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char szHex[8];
            std::snprintf(szHex, sizeof szHex, "\\x%02X", u);
            out += szHex;
            continue;
        }
        if (c == '\\' || c == '/')
            out.push_back('\\');
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    return out;
}

template <typename... Args> void appendf(std::string &out, const char *pszFormat, Args... args)
{
    char buffer[1024];
    const int n = std::snprintf(buffer, sizeof buffer, pszFormat, args...);
    if (n > 0)
        out.append(buffer, std::min(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// The figure number and name of compulsory item iItem (0-based) of the
// competition. A dance competition whose original set pattern dance counts
// with the compulsory dances has it as its last item.
void figureOfItem(const KDA &kda, int iItem, int *piNumber, std::string *pName)
{
    const int cntFigures = kda.cntFigures < 0 ? 0 : kda.cntFigures;
    const bool bOsp = IsDanceKind(kda.Wettbewerb) && kda.bCompShortCombined != 0 && iItem == cntFigures;
    const int iSlot = bOsp ? CNT_MARKS_COMP - 1 : iItem;
    // A damaged record may count more items than there are; those have no number.
    *piNumber = (iSlot >= 0 && iSlot < CNT_MARKS_COMP) ? kda.FigureNo[iSlot] : 0;

    char szName[256] = "";
    if (kda.Wettbewerb == CK_Single) {
        const char cVariant = (iSlot >= 0 && iSlot < CNT_MARKS_COMP) ? kda.FigureVariant[iSlot] : ' ';
        GetSingleFigureName(*piNumber, cVariant, szName, sizeof szName);
    } else if (IsDanceKind(kda.Wettbewerb)) {
        if (bOsp)
            GetOspDanceName(*piNumber, szName, sizeof szName);
        else
            GetCompulsoryDanceName(*piNumber, szName, sizeof szName);
    }
    *pName = szName;
}

void appendPageHeader(std::string &out, const KDA &kda, const sSheetTemplate &tmpl, int iPass, int cntItemsOnPage)
{
    const bool bPerFigure = IsSheetPerFigure(tmpl.iType);
    appendf(out, "\nsheetgen          = %s;", tmpl.pszKey);
    appendf(out, "\n\nevent             = \"%s\";", quoted(rol::fieldStr(kda.szChampionship)).c_str());
    appendf(out, "\n\ncompetition       = \"%s\";\n", quoted(rol::fieldStr(kda.szCompetition)).c_str());
    for (int j = 0; j < cntItemsOnPage; ++j) {
        int iNumber = 0;
        std::string name;
        figureOfItem(kda, bPerFigure ? iPass - 1 : j, &iNumber, &name);
        appendf(out, "\nfigure  %i        = {%2i, \"%s\"};", j, iNumber, name.c_str());
    }
    out += "\n\n";
    if (tmpl.iType == 36 || tmpl.iType == 37)
        appendf(out, "figure title     = \"Figure %i\";\n\n", iPass);
    else if (tmpl.iType == 38 || tmpl.iType == 39)
        appendf(out, "figure title     = \"Dance %i\";\n\n", iPass);
}

void appendSkater(std::string &out, const KDA &kda, const Teilnehmer &skater, int c, int iNumberInOrder)
{
    appendf(out, "skater  %2i  = {%2i, \"%s\", ", c, iNumberInOrder, quoted(rol::fieldStr(skater.szName[0])).c_str());
    switch (kda.Wettbewerb) {
    case CK_Pairs:
    case CK_Dance:
    case CK_Precision:
    case CK_Show:
        appendf(out, "\"%s\"", quoted(rol::fieldStr(skater.szName[1])).c_str());
        break;
    case CK_Quartets:
        // Quoted like every other name: a quote in one of them would end the
        // string early and break the file for the generator.
        appendf(out, "\"%s   %s   %s   %s\"", quartetMember(rol::fieldStr(skater.szName[1])).c_str(),
                quartetMember(rol::fieldStr(skater.szName[2])).c_str(),
                quartetMember(rol::fieldStr(skater.szName[3])).c_str(),
                quartetMember(rol::fieldStr(skater.szName[4])).c_str());
        break;
    default:
        out += "\"\"";
        break;
    }
    out += "};\n";
}

// The header's notice line. With a jury it lists the judges, so that the
// generator can head each judge's sheets with the judge's name and nation:
// "   Jury:     {1, "name", "nation"} {2, ...}", quotes doubled as everywhere
// and slashes and backslashes escaped (commentQuoted). Being part of the
// comment it changes nothing for a reader of the statements.
std::string noticeLine(const KDA &kda)
{
    const int cntJudges = std::clamp<int>(kda.cntJudges, 0, MaxJudges);
    if (cntJudges == 0)
        return "   Order file of the judges' forms. It is written anew each time forms are created.\n";
    std::string line = "   Jury:     ";
    for (int j = 0; j < cntJudges; ++j) {
        appendf(line, "%s{%i, \"%s\", \"%s\"}", j == 0 ? "" : " ", j + 1,
                commentQuoted(rol::fieldStr(kda.Judge[j].szName)).c_str(),
                commentQuoted(rol::fieldStr(kda.Judge[j].szNation)).c_str());
    }
    return line + "\n";
}

std::string orderFileText(const KDA &kda, const Teilnehmer *pTene, const sSheetTemplate &tmpl, int n, int cntItems)
{
    const bool bPerFigure = IsSheetPerFigure(tmpl.iType);
    const int cntPasses = bPerFigure ? OrderFilePasses(kda, tmpl.iType) : 1;
    const int cntItemsOnPage = bPerFigure ? 1 : cntItems;
    const int P = tmpl.cntPerPage;
    const eFigureRotation variant = FigureRotationOf(kda.CalcMethod);
    const bool bMarkFigures = !bPerFigure && tmpl.iOrder == 1 && kda.bPartActive[PART_COMP] &&
                              (kda.Wettbewerb == CK_Single || IsDanceKind(kda.Wettbewerb));
    const int iLinesPerSkater = kda.Wettbewerb == CK_Quartets ? 2 : 1;

    std::string out;
    const std::tm tm = rol::toLocalTime(rol::now());
    out += "/*\n";
    out += noticeLine(kda);
    out += "\n";
    appendf(out, "   Date:     %02i/%02i/%02i\n", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    appendf(out, "   Time:     %02i:%02i:%02i\n", tm.tm_hour, tm.tm_min, tm.tm_sec);
    out += "   Creator:  CRinkscore.EXE\n";
    out += "*/\n\n\n";

    for (int i = 1; i <= cntPasses; ++i) {
        int c = 0;
        bool bPageOpen = false;
        int cntFigureStarts = 0; // figures starting before the next skater listed
        for (int k = 0; k < n; ++k) {
            if (bMarkFigures) {
                for (int f = 1; f <= cntItems; ++f) {
                    if (FigureStartPosition(1, f, n, cntItems, variant) == k + 1)
                        ++cntFigureStarts;
                }
            }
            int p = k + 1;
            if (tmpl.iOrder == 1) {
                p = FigureStartPosition(k + 1, i, n, cntItems, variant);
                if (p == 0) {
                    rol::messageBox("Skating Order Array out of bounds", "Error", rol::MsgButtons::Ok,
                                    rol::MsgIcon::Error);
                    p = 1;
                }
            }
            const int iSkater = (p >= 1 && p <= TMaxTene) ? kda.SkatingOrder[tmpl.iOrder - 1][p - 1] : 0;
            if (iSkater < 1 || iSkater > kda.cntSkater || iSkater > TMaxTene)
                continue;
            // A competitor called back before the part (the figure of a
            // sheet per figure) is left out, as on the start list; the
            // others keep their start numbers.
            if (IsCalledBackFromPart(pTene[iSkater - 1], tmpl.iOrder, bPerFigure ? i : 0))
                continue;
            if (!bPageOpen || c >= P) {
                if (bPageOpen)
                    out += "\ntypeset page;\n\n";
                appendPageHeader(out, kda, tmpl, i, cntItemsOnPage);
                bPageOpen = true;
                c = 0;
            }
            for (; cntFigureStarts > 0; --cntFigureStarts)
                appendf(out, "\nmark %2i;\n", c);
            // Numbered by start number: the position in the skating order.
            appendSkater(out, kda, pTene[iSkater - 1], c, p);
            c += iLinesPerSkater;
        }
        // Every pass has its sheet, even when no one is left to skate.
        if (!bPageOpen)
            appendPageHeader(out, kda, tmpl, i, cntItemsOnPage);
        out += "\n\ntypeset page;\n\n";
    }
    out += "\n\nend .\n\n";
    return out;
}

} // namespace

const sSheetTemplate *FindSheetTemplate(int iFormType)
{
    for (const sSheetTemplate &t : g_Templates) {
        if (t.iType == iFormType)
            return &t;
    }
    return nullptr;
}

bool IsSheetPerFigure(int iFormType)
{
    return iFormType >= 36 && iFormType <= 39;
}

int OrderFilePasses(const KDA &kda, int iFormType)
{
    if (!IsSheetPerFigure(iFormType))
        return 1;
    const int cntFigures = kda.cntFigures < 0 ? 0 : kda.cntFigures;
    // The sheets per dance are the compulsory dances' own. The original set
    // pattern dance that a dance competition counts with them is printed on
    // the sheets of all compulsory items at once and on the short part's.
    if (IsDanceKind(kda.Wettbewerb))
        return cntFigures;
    return cntFigures + (kda.bCompShortCombined != 0 ? 1 : 0);
}

// ---- cRolForms ------------------------------------------------------------------------------

void cRolForms::clear()
{
    std::memset(m_Entries, 0, sizeof m_Entries);
    m_cntEntries = 0;
}

bool cRolForms::add(const char *pszLabel, int iFormType)
{
    ROL_ASSERT(pszLabel != NULL);
    if (m_cntEntries >= ROL_FORMS_MAX)
        return false;
    sEntry &e = m_Entries[m_cntEntries++];
    rol::copyToBuffer(e.szLabel, sizeof e.szLabel, pszLabel, std::strlen(pszLabel));
    e.iFormType = static_cast<uint8_t>(iFormType);
    return true;
}

const char *cRolForms::getLabel(int iIndex) const
{
    ROL_ASSERT(iIndex >= 0 && iIndex < m_cntEntries);
    return m_Entries[iIndex].szLabel;
}

int cRolForms::getFormType(int iIndex) const
{
    ROL_ASSERT(iIndex >= 0 && iIndex < m_cntEntries);
    return m_Entries[iIndex].iFormType;
}

int cRolForms::indexOfFormType(int iFormType) const
{
    for (int i = 0; i < m_cntEntries; ++i) {
        if (m_Entries[i].iFormType == iFormType)
            return i;
    }
    return -1;
}

void cRolForms::build(const KDA *pKda)
{
    ROL_ASSERT(pKda != NULL);
    clear();
    const KDA &kda = *pKda;
    const bool bIntl = IsInternationalMethod(kda.CalcMethod);
    const bool bDance = IsDanceKind(kda.Wettbewerb);

    // Only the forms laid out for the competition's kind, and those of every kind.
    auto addLabel = [&](int iSlot, const char *pszSuffix, int iFormType) {
        const int iKind = kindOfFormType(iFormType);
        if (iKind >= 0 && iKind != kda.Wettbewerb)
            return;
        char szText[256];
        GetText(iSlot, szText, sizeof szText, bIntl);
        add((std::string(szText) + pszSuffix).c_str(), iFormType);
    };
    auto addAll = [&](int iSlot, const auto &suffixes) {
        for (const sSuffix &s : suffixes)
            addLabel(iSlot, s.pszSuffix, s.iFormType);
    };

    if (kda.bPartActive[PART_COMP]) {
        addLabel(TXT_PFLICHT, "", 1);
        if (bIntl) {
            if (bDance) {
                addLabel(TXT_PFLICHTTANZ, " (CERS Dance Compulsory)", 20);
                addLabel(TXT_PFLICHTTANZ, " (FIRS Dance Compulsory)", 31);
            } else {
                addLabel(TXT_PFLICHT, " (CERS Single Compulsory)", 22);
                addLabel(TXT_PFLICHT, " (FIRS Single Compulsory)", 34);
            }
        }
        if (bDance) {
            addLabel(TXT_PFLICHTTANZ, " (FIRS Dance Comp., 4 Sheets, 32 Skater each)", 38);
            addLabel(TXT_PFLICHTTANZ, " (FIRS Dance Comp., 4 Sheets, 48 Skater each)", 39);
        } else {
            addLabel(TXT_PFLICHT, " (FIRS Single Comp., 4 Sheets, 32 Skater each)", 36);
            addLabel(TXT_PFLICHT, " (FIRS Single Comp., 4 Sheets, 48 Skater each)", 37);
        }
    }

    if (kda.bPartActive[PART_SHORT]) {
        if (bDance) {
            addLabel(TXT_SPURENBILDTANZ, "", 4);
            addLabel(TXT_SPURENBILDTANZ, " (FIRS Dance OSP)", 32);
            addLabel(TXT_ORIGINAL_TANZ, " (FIRS Dance OD)", 54);
        } else {
            if (kda.Wettbewerb == CK_Single) {
                if (bIntl)
                    addAll(TXT_KURZKUER, g_SinglesShortIntl);
                else
                    addAll(TXT_KURZKUER, g_SinglesShortOther);
            } else if (kda.Wettbewerb == CK_Pairs) {
                if (bIntl)
                    addAll(TXT_KURZKUER, g_PairsShortIntl);
                else
                    addAll(TXT_KURZKUER, g_PairsShortOther);
            }
            addLabel(TXT_KURZKUER, " (plain form)", 2);
        }
    }

    if (kda.bPartActive[PART_LONG]) {
        if (bDance) {
            if (bIntl)
                addAll(TXT_KUERTANZ, g_FreeDanceIntl);
            else
                addAll(TXT_KUERTANZ, g_FreeDanceOther);
            addLabel(TXT_KUERTANZ, "", 5);
        } else {
            if (bIntl)
                addAll(TXT_KUER, g_LongIntl);
            else
                addAll(TXT_KUER, g_LongOther);
            addAll(TXT_KUER, g_LongEveryRuleSet);
        }
    }
}

// ---- WriteOrderFile ------------------------------------------------------------------------

bool WriteOrderFile(const KDA *pKda, const Teilnehmer *pTene, int iFormType, const char *pszFileName,
                    bool *pbWriteFailed)
{
    if (pbWriteFailed)
        *pbWriteFailed = false;
    ROL_ASSERT(pKda != NULL);
    ROL_ASSERT(pTene != NULL);
    ROL_ASSERT(pszFileName != NULL);

    const sSheetTemplate *pTemplate = FindSheetTemplate(iFormType);
    if (pTemplate == nullptr) {
        rol::messageBox("Sheetgen type is not supported", "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
        return false;
    }

    const int cntFigures = pKda->cntFigures < 0 ? 0 : pKda->cntFigures;
    const int cntItems = cntFigures + (pKda->bCompShortCombined != 0 ? 1 : 0);
    const int n = OrderSize(pKda, pTemplate->iOrder);
    if (n == 0)
        return false;

    const std::string text = orderFileText(*pKda, pTene, *pTemplate, n, cntItems);

    // A file that could not be written completely is reported as a failure:
    // the generator must not be started on a missing or cut file.
    // A new file renamed over the old one: the generator never finds a half file.
    std::string error;
    if (!rol::replaceFileLocked(pszFileName, text, error)) {
        rol::errorPrint("%s\n", error.c_str());
        rol::messageBox("Can't create the file RERIZI.SOD\r" + error, "Error", rol::MsgButtons::Ok,
                        rol::MsgIcon::Error);
        if (pbWriteFailed)
            *pbWriteFailed = true;
        return false;
    }
    return true;
}
