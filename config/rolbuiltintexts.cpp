// The built-in contents of the language and name tables. The texts are
// Windows-1252: non-ASCII letters are written as \x escapes (a literal is
// split where the next letter would otherwise extend the escape).
#include "config/roltexts.h"

#include <string>

// The texts go into slots of string stores, so each piece of text here is addressed by a slot
// number. putSeries builds runs of titles from a kind word and a list of programme parts, and
// putList stores single texts at scattered slots. The German and French loaders each clear a store
// and then fill it in one pass. LoadBuiltinTables runs every loader, filling all six stores that
// roltexts.cpp declares.
#define ROL_MODULE "config/rolbuiltintexts"

namespace {

// One entry of a fixed text list: the slot it goes into and the Windows-1252 text that putList
// stores there unchanged.
struct SlotText {
    int iSlot;
    const char *pszText;
};

// A run of consecutive slots: the kind word, a blank and the part's words.
void putSeries(toStrStore &store, int iFirstSlot, const char *pszKind, const char *const *ppszParts, int cntParts)
{
    // Slot iFirstSlot + i gets the kind and part i. For example, putSeries(store, 20, "Ergebnis",
    // kFigureParts, 6) fills slots 20 to 25, and slot 21 becomes "Ergebnis Kurzkür". cntParts may
    // be smaller than the array: the start-order series pass 3 and so use only the first three
    // parts.
    for (int i = 0; i < cntParts; ++i)
        store.PutString(iFirstSlot + i, (std::string(pszKind) + " " + ppszParts[i]).c_str());
}

// Stores each pair of a SlotText table in table order; the slot numbers need not be consecutive or
// sorted.
void putList(toStrStore &store, const SlotText *pTexts, int cnt)
{
    for (int i = 0; i < cnt; ++i)
        store.PutString(pTexts[i].iSlot, pTexts[i].pszText);
}

// Fills slots from 1 on, so array index i lands in slot i + 1. The lookups in roltexts.cpp accept
// numbers 1 to HighestSlot, which makes a slot number the figure or dance number itself.
template <typename Store> void putNames(Store &store, const char *const *ppszNames, int cnt)
{
    for (int i = 0; i < cnt; ++i)
        store.PutString(i + 1, ppszNames[i]);
}

// Element count of a built-in array, taken from its type at compile time, so adding or removing a
// table row changes the count with it.
template <typename T, int N> constexpr int countOf(const T (&)[N])
{
    return N;
}

// ---- German -----------------------------------------------------------------------

const char *const kFigureParts[] = {
    "Pflicht", "Kurzk\xFCr", "K\xFCr", "Pflicht und Kurzk\xFCr", "K\xFCrlaufen", "Kombination",
};
// The result-information series has its own spelling of the short programme.
const char *const kFigureInfoParts[] = {
    "Pflicht", "Kurk\xFCr", "K\xFCr", "Pflicht und Kurzk\xFCr", "K\xFCrlaufen", "Kombination",
};
// The dance counterparts of kFigureParts, in the same six positions, so that an offset within a
// series names the same kind of part for figures and dances.
const char *const kDanceParts[] = {
    "Pflichtt\xE4nze",
    "Freier Spurenbildtanz",
    "K\xFCrtanz",
    "Pflicht (T\xE4nze und OSP)",
    "Freier Spurenbildtanz und K\xFCrtanz",
    "Kombination",
};
// Single-element part lists for the slot just after the six placings slots: 46 for figures, and
// iStart + 36 for dances. Each text keeps its '#' mark.
const char *const kSingleFigurePart[] = {"Pflicht Figur #"};
const char *const kCompulsoryDancePart[] = {"Pflichttanz #"};

// Texts of single slots, stored before the generated series. The series occupy 10 to 125 and 240
// to 295, and none of the slots listed here falls in those ranges.
const SlotText kGermanTexts[] = {
    {1, "Teilnehmerliste"},
    {2, "Notenliste"},
    {3, "Wertungsgericht"},
    {4, "Ergebnisinformation"},
    {5, "Information Nr."},
    {6, "kein Ergebnis!"},
    {150, "Name"},
    {151, "Namen"},
    {152, "Nation"},
    {153, "Verband"},
    {154, "END"},
    {155, "PF"},
    {156, "KK"},
    {157, "K"},
    {158, "KP"},
    {159, "PT"},
    {160, "OSP"},
    {161, "PF"},
    {162, "KT"},
    {163, "M.V."},
    {164, "S.M.V."},
    {165, "B-K\xFCr"},
    {166, "B-Kurzk\xFCr"},
    {167, "B-OSP"},
    {168, "Tot Vic"},
    {169, "Punkte"},
    {170, "PUNKTE"},
    {171, "Krit"},
    {172, "Schiedsrichter"},
    {173, "Assistent"},
    {174, "Calculator"},
    {175, "Wertungsrichter #"},
    {176, "Pflichtfigur #"},
    {177, "Pflichtt\xE4nze"},
    {178, "Spurenbildtanz"},
    {179, "Start der T\xE4nze"},
    {180, "Start der Figuren"},
    {181, "Berechnungsvorschrift"},
    {182, "Wettbewerbsart"},
    {183, "Einzel"},
    {184, "Paare"},
    {185, "Gruppen"},
    {186, "Tanz"},
    {187, "Formation"},
    {188, "Wettbewerbsteile"},
    {189, "Anzahl der Pflichtfiguren"},
    {190, "Anzahl der L\xE4ufer"},
    {191, "Anzahl der Wertungsrichter"},
    {192, "Multiplikator Pflicht"},
    {193, "Multiplikator Kurzk\xFCr"},
    {194, "Multiplikator K\xFCr"},
    {195, "Multiplikator Pflichttanz"},
    {196, "Multiplikator Spurenbildtanz"},
    {197, "Multiplikator K\xFCrtanz"},
    {198, "Preisrichter"},
    {199, "Anzahl der Preisrichter"},
    {200, "Bemerkung"},
    {201, "Pflicht"},
    {202, "Pflichttanz"},
    {203, "Kurzk\xFCr"},
    {204, "K\xFCr"},
    {205, "K\xFCrtanz"},
    {206, "Einlaufgruppen"},
    {207, "Anzahl der bewerteten Teilnehmer"},
    {208, "Anzahl der ausgefallenen Teilnehmer"},
    {209, "Figur #"},
    {210, "Tanz #"},
    {211, "CEPA Show"},
    {212, "Winner of the Gold Medal and World Champion"},
    {213, "2nd place and Winner of the Silver Medal"},
    {214, "3rd place and Winner of the Bronze Medal"},
    {215, "OD"},
    {216, "Original Tanz"},
    {220, "AWARDS CEREMONY Compulsory Figures"},
    {221, "AWARDS CEREMONY Short Programme"},
    {222, "AWARDS CEREMONY Long Programme"},
    {223, "AWARDS CEREMONY Compulsory and Short"},
    {224, "AWARDS CEREMONY Free (Short and Long)"},
    {225, "AWARDS CEREMONY Combined"},
    {230, "AWARDS CEREMONY Compulsory Dance"},
    {231, "AWARDS CEREMONY Original Dance"},
    {232, "AWARDS CEREMONY Free Dance"},
    {233, "AWARDS CEREMONY Compulsory Dance and O.D."},
    {234, "AWARDS CEREMONY O.D. and Free Dance"},
    {235, "AWARDS CEREMONY Dance Final"},
    {300, "AWARDS CEREMONY Compulsory Dance"},
    {301, "AWARDS CEREMONY Original Set Pattern Dance"},
    {302, "AWARDS CEREMONY Free Dance"},
    {303, "AWARDS CEREMONY Compulsory Dance and O.S.P"},
    {304, "AWARDS CEREMONY O.S.P. and Free Dance"},
    {305, "AWARDS CEREMONY Dance Final"},
};

// The dance series; they appear twice in the table (from slot 60 and again
// from slot 240 on).
void putGermanDanceSeries(toStrStore &store, int iStart, int iInfoStart)
{
    // The offsets repeat the figure layout of putGermanTexts. Start order is at +0 with three
    // parts, results at +10, point tables at +20, placings at +30 with the single compulsory dance
    // at +36, and majority tables at +40. With iStart 60 this fills 60 to 62, 70 to 75, 80 to 85,
    // 90 to 96 and 100 to 105.
    putSeries(store, iStart, "Startfolge", kDanceParts, 3);
    putSeries(store, iStart + 10, "Ergebnis", kDanceParts, 6);
    putSeries(store, iStart + 20, "Punktetabelle", kDanceParts, 6);
    putSeries(store, iStart + 30, "Platzziffern", kDanceParts, 6);
    putSeries(store, iStart + 36, "Platzziffern", kCompulsoryDancePart, 1);
    putSeries(store, iStart + 40, "Majorit\xE4tstabelle", kDanceParts, 6);
    // The result-information series has its own parameter because its distance from iStart differs
    // between the two calls: 120 for 60, and 290 for 240.
    putSeries(store, iInfoStart, "Ergebnisinformation", kDanceParts, 6);
}

// Rebuilds a store with the complete German table. It clears the store first, so the result does
// not depend on what the store held before.
void putGermanTexts(toStrStore &store)
{
    store.Clear();
    putList(store, kGermanTexts, countOf(kGermanTexts));
    // The figure series: 10 start order, 20 results, 30 point tables, 40 placings with 46 for a
    // single figure, 50 majority tables and 110 result information.
    putSeries(store, 10, "Startfolge", kFigureParts, 3);
    putSeries(store, 20, "Ergebnis", kFigureParts, 6);
    putSeries(store, 30, "Punktetabelle", kFigureParts, 6);
    putSeries(store, 40, "Platzziffern", kFigureParts, 6);
    putSeries(store, 46, "Platzziffern", kSingleFigurePart, 1);
    putSeries(store, 50, "Majorit\xE4tstabelle", kFigureParts, 6);
    putSeries(store, 110, "Ergebnisinformation", kFigureInfoParts, 6);
    putGermanDanceSeries(store, 60, 120);
    // A second copy of the dance series from slot 240, with its result information at 290. Slots
    // 240 to 285 repeat the texts of 60 to 105, and 290 to 295 repeat 120 to 125.
    putGermanDanceSeries(store, 240, 290);
}

// ---- French -----------------------------------------------------------------------

const char *const kFrenchFigureParts[] = {
    "Figures impos\xE9"
    "es",
    "Programme court",
    "Programme long",
    "Figures impos\xE9"
    "es et Programme court",
    "Programme libre",
    "Combin\xE9",
};
// Used only for the French majority-table series at slot 50; it differs from kFrenchFigureParts in
// its third part.
const char *const kFrenchMajorityFigureParts[] = {
    "Figures impos\xE9"
    "es",
    "Programme court",
    "Programme longue",
    "Figures impos\xE9"
    "es et Programme court",
    "Programme libre",
    "Combin\xE9",
};
// French dance parts in the same positions as kDanceParts.
const char *const kFrenchDanceParts[] = {
    "Danses impos\xE9"
    "es",
    "danses de cr\xE9"
    "ativit\xE9",
    "Danse libre",
    "danses impos\xE9"
    "es et O.S.P.",
    "O.S.P. et Danse libre",
    "Combin\xE9",
};
const char *const kFrenchSingleFigurePart[] = {"Figures impos\xE9"
                                               "e #"};
const char *const kFrenchCompulsoryDancePart[] = {"Danse impos\xE9"
                                                  "e #"};

// Only these single slots get French texts. A slot left out is absent from the second-language
// store, so GetText and GetTitleText take it from the first language or the default table instead.
const SlotText kFrenchTexts[] = {
    {1, "Teilnehmerliste"},
    {2, "Notenliste"},
    {3, "Jury"},
    {4, "Ergebnisinformation"},
    {5, "Information Nr."},
    {6, "pas de R\xE9sultats!"},
    {209, "Figure #"},
    {210, "Danse #"},
    {211, "CEPA Show"},
    {215, "OD"},
    {216, "Original Tanz"},
};

// The kind word shared by both French majority series, at slots 50 and 100.
const char *const kMajorityFr = "Tableau de Majorit\xE9"
                                "e";

// Same layout as the German series from 10 to 105. There are no result-information series and no
// second dance copy at 240, so those slots stay empty in the second-language store.
void putFrenchTexts(toStrStore &store)
{
    store.Clear();
    putList(store, kFrenchTexts, countOf(kFrenchTexts));
    putSeries(store, 10, "ordre de passage", kFrenchFigureParts, 3);
    putSeries(store, 20, "R\xE9sultats", kFrenchFigureParts, 6);
    putSeries(store, 30, "Tableaux des Points", kFrenchFigureParts, 6);
    putSeries(store, 40, "Classement", kFrenchFigureParts, 6);
    putSeries(store, 46, "Classement", kFrenchSingleFigurePart, 1);
    putSeries(store, 50, kMajorityFr, kFrenchMajorityFigureParts, 6);
    putSeries(store, 60, "ordre de passage", kFrenchDanceParts, 3);
    putSeries(store, 70, "R\xE9sultats", kFrenchDanceParts, 6);
    putSeries(store, 80, "Tableaux des Points", kFrenchDanceParts, 6);
    putSeries(store, 90, "Classement", kFrenchDanceParts, 6);
    putSeries(store, 96, "Classement", kFrenchCompulsoryDancePart, 1);
    putSeries(store, 100, kMajorityFr, kFrenchDanceParts, 6);
}

// ---- names ------------------------------------------------------------------------

const char *const kSingleFigureNames[] = {
    "Bogen-Achter #va",
    "Bogen-Achter #ve",
    "Bogen-Achter #ra",
    "Bogen-Achter #re",
    "Schlangenbogen #va",
    "Schlangenbogen #ra",
    "Dreier #va",
    "Dreier #va",
    "Dreier #ve",
    "Doppeldreier #va",
    "Doppeldreier #ve",
    "Doppeldreier #ra",
    "Doppeldreier #re",
    "Schlinge #va",
    "Schlinge #ve",
    "Schlinge #ra",
    "Schlinge #re",
    "Gegendreier #va",
    "Gegendreier #ve",
    "Wende #va",
    "Wende #ve",
    "Gegenwende #va",
    "Gegenwende #ve",
    "Einfu\xDF-Achter #va",
    "Einfu\xDF-Achter #ra",
    "Schlangenbogen-Dreier #va",
    "Schlangenbogen-Dreier #ve",
    "Schlangenbogen-Doppeldreier #va",
    "Schlangenbogen-Doppeldreier #ra",
    "Schlangenbogen-Schlinge #va",
    "Schlangenbogen-Schlinge #ra",
    "Schlangenbogen-Gegendreier #va",
    "Schlangenbogen-Gegendreier #ve",
    "Dreier-Paragraph #va",
    "Dreier-Paragraph #ra",
    "Doppeldreier-Paragraph #va",
    "Doppeldreier-Paragraph #ra",
    "Schlingen-Paragraph #va",
    "Schlingen-Paragraph #ra",
    "Gegendreier-Paragraph #va",
    "Gegendreier-Paragraph #ra",
};

// Compulsory dance names by number: row i becomes dance i + 1 through putNames.
const char *const kCompulsoryDanceNames[] = {
    "Little Waltz",
    "Swing-Foxtrott",
    "Marsch",
    "Palais-Glide",
    "Europ\xE4ischer Walzer",
    "Keats Foxtrot",
    "14 Step",
    "Italian Foxtrot",
    "Harris Tango",
    "Rocker-Foxtrott",
    "Blues",
    "Kilian",
    "Starlight-Walzer",
    "Argentinischer Tango",
    "Quick-Step",
    "Viennese Waltz",
    "Paso doble",
    "Westminster Walzer",
    "Iceland-Tango",
    "Siesta Tango",
    "Association Waltz",
    "Imperial Tango",
    "Tudor Waltz",
    "Denver Shuffle",
    "Flirtation Waltz",
    "Dench Blues",
    "Skaters March",
    "Canasta Tango",
    "Olympic Foxtrot",
    "Glide Waltz",
    "Country Polka",
    "Rhythm Blues",
    "Federation Foxtrot",
    "Terenzi Waltz",
    "14 Step plus",
};

// Names for the OSP dance numbers, again row i as dance i + 1.
const char *const kOspDanceNames[] = {
    "Blues",
    "Foxtrott",
    "Samba",
    "Walzer",
    "Rumba",
    "Paso Doble",
    "Tango",
    "Cha Cha Cha",
    "Polka",
    "Charleston",
    "Jive",
    "Rhythm Combination",
    "Spanish Medley",
    "Memories of a Grand Ball",
    "Latin Combination",
};

} // namespace

// Replaces the figure names with the built-in list, so figure n is row n - 1. Each name holds a
// '#' that GetSingleFigureName replaces with the upper-cased variant letter.
void LoadDefaultSingleFigureNames()
{
    SingleFigureNames.Clear();
    putNames(SingleFigureNames, kSingleFigureNames, countOf(kSingleFigureNames));
}

// Clears the table before refilling it, so names from an earlier load beyond the built-in count do
// not remain.
void LoadDefaultOspDanceNames()
{
    OspDanceNames.Clear();
    putNames(OspDanceNames, kOspDanceNames, countOf(kOspDanceNames));
}

// Same clear-then-fill pattern for the compulsory dances.
void LoadDefaultCompulsoryDanceNames()
{
    CompulsoryDanceNames.Clear();
    putNames(CompulsoryDanceNames, kCompulsoryDanceNames, countOf(kCompulsoryDanceNames));
}

// Puts the same German texts into both the fallback table and the first-language table. Because
// GetText consults FirstLanguageTexts before DefaultTexts, the default table only answers slots
// that the first language lacks.
void LoadDefaultTexts()
{
    putGermanTexts(DefaultTexts);
    putGermanTexts(FirstLanguageTexts);
}

// The second language starts as French; GetText and GetTitleText use a slot from it only when the
// caller asks for the second language and the slot is filled.
void LoadDefaultSecondLanguageTexts()
{
    putFrenchTexts(SecondLanguageTexts);
}

// Each loader clears its table before filling it, so calling this again restores the built-in
// state of all six stores.
void LoadBuiltinTables()
{
    LoadDefaultSingleFigureNames();
    LoadDefaultOspDanceNames();
    LoadDefaultCompulsoryDanceNames();
    LoadDefaultTexts();
    LoadDefaultSecondLanguageTexts();
}
