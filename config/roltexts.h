// The language tables, the figure and dance name tables and the text helpers
// that every report uses.
//
// Report texts are looked up by slot number. Three tables hold them:
// DefaultTexts (the built-in German texts, never changed after start-up),
// FirstLanguageTexts and SecondLanguageTexts (the two report languages, which
// RERIZI.INI may replace). A slot missing in the chosen language falls back to
// the first language and then to DefaultTexts; a slot missing even there is an
// internal error that ends the program.
//
// All texts are Windows-1252 bytes. Every function that writes text takes the
// output buffer and its capacity in bytes (terminating NUL included) and
// always leaves a NUL-terminated text in it when the capacity is not 0.
//
// Start-up calls LoadBuiltinTables() once before RERIZI.INI is read; from then
// on the tables are only read, and only from the GUI thread.
#pragma once

#include "config/tostrstore.h"

#include <cstddef>
#include <string>

// ---- the six global tables -------------------------------------------------------

constexpr int CNT_TEXT_SLOTS = 350;
constexpr int CNT_SINGLE_FIGURE_SLOTS = 84;
constexpr int CNT_DANCE_SLOTS = 48;

extern toStrStore DefaultTexts;            // built-in German texts
extern toStrStore FirstLanguageTexts;      // first report language
extern toStrStore SecondLanguageTexts;     // second report language (built-in: French, in part)
extern toRolStrStore SingleFigureNames;    // single compulsory figures, "#" stands for the foot letter
extern toRolStrStore CompulsoryDanceNames; // compulsory dances
extern toRolStrStore OspDanceNames;        // original set pattern dances

// Each loader clears its table(s) and fills in the built-in contents.
void LoadDefaultSingleFigureNames();
void LoadDefaultOspDanceNames();
void LoadDefaultCompulsoryDanceNames();
// The German texts, into DefaultTexts and FirstLanguageTexts.
void LoadDefaultTexts();
// The French texts, into SecondLanguageTexts.
void LoadDefaultSecondLanguageTexts();
// All of the above in the start-up order: figure names, original set pattern
// dances, compulsory dances, German texts, French texts.
void LoadBuiltinTables();

// ---- lookups -------------------------------------------------------------------------

// Language bits of GetTitleText.
constexpr int LANG_FIRST = 1;
constexpr int LANG_SECOND = 2;
constexpr int LANG_BOTH = LANG_FIRST | LANG_SECOND;

// The text of a slot (1 to 350): the second language's when asked for and
// present, else the first language's, else the default table's. A slot
// missing in the default table shows a "Fatal Error" message box and ends
// the program. The text is cut to fit pOut.
void GetText(int iSlot, char *pOut, std::size_t capacity, bool bUseSecondLanguage);
std::string GetText(int iSlot, bool bUseSecondLanguage = false);

// The text of slot iBase + iOffset in the languages of the bit set
// (LANG_FIRST, LANG_SECOND): with both, "second / first" when both tables
// hold the slot, otherwise the one that does; with neither holding it, the
// default table's text.
void GetTitleText(int iBase, int iOffset, int iLanguages, char *pOut, std::size_t capacity);
std::string GetTitleText(int iBase, int iOffset, int iLanguages);

// Replaces every '#' in the NUL-terminated text by c; returns whether there
// was one. Reports pass '0' + n to put a one-digit number into a text.
bool ReplaceHashMark(char c, char *pszText);
bool ReplaceHashMark(char c, std::string &text);

// Name of single figure iFigure with each '#' replaced by the variant letter
// in upper case ('l' -> 'L', 'r' -> 'R'; a blank ends the name before its
// first '#'). Empty unless 1 <= iFigure <= SingleFigureNames.HighestSlot().
void GetSingleFigureName(int iFigure, char cVariant, char *pOut, std::size_t capacity);
// Names of compulsory and original set pattern dances; empty unless
// 1 <= iDance <= the table's highest slot written.
void GetCompulsoryDanceName(int iDance, char *pOut, std::size_t capacity);
void GetOspDanceName(int iDance, char *pOut, std::size_t capacity);

// The label of a decided-by code (below 100) or of a withdrawal reason (200
// and up); empty for any other code. The longest label has 26 characters.
void GetStatusLabel(int iCode, char *pOut, std::size_t capacity);
std::string GetStatusLabel(int iCode);

// A value with iDecimals implied decimals as text: the integer
// part right-aligned in iWidth - iDecimals - 1 characters, a point and the
// decimals with leading zeros (1234, 6, 1 gives " 123.4"). Empty when
// iDecimals + 1 >= iWidth or iDecimals < 0. A number wider than its field is
// written in full; the text is cut to fit pOut. Values are meant to be
// non-negative; a negative one gets a '-' before its integer part.
void FormatFixed(long iValue, int iWidth, int iDecimals, char *pOut, std::size_t capacity);
std::string FormatFixed(long iValue, int iWidth, int iDecimals);

// ---- finding configuration files -------------------------------------------------------

// Looks for the file pszName in the current directory, then (bSearchFurther)
// in the folder named by the environment variable ZIZEZE_DAVI, then in the
// folder of the running program, then in its shared data folder
// (rol::programDataFolder: PREFIX/share/rinkscore), then (bSearchFurther) in the current
// directory and the folders of PATH. Names match without regard to case; the
// path written to pPath carries the name as it is on disk. When nothing is
// found pPath receives the name as given. Returns whether a file was found.
// The path is cut to fit the capacity.
bool LocateFile(const char *pszName, char *pPath, std::size_t capacity, bool bSearchFurther);
