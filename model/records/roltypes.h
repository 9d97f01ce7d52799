// The competition records held in memory: competition data (KDA), the
// competitor table (Tene), one result table (Erg) and one table of victories
// (Tov), with their limits, codes and the mark-line operations.
//
// All counts the user sees are 1-based (competitor 1..cntSkater, judge
// 1..cntJudges, figure 1..cntFigures, part 1..3, result 1..8); arrays are
// 0-based, element k-1 holds item k. Texts are Windows-1252, fixed-size and
// not necessarily NUL-terminated (see platform/fixedstr.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rol {

// Raised by getters whose caller's buffer is too small, and by the other
// model operations that report a failure to their caller as an error.
struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace rol

// ---- limits --------------------------------------------------------------------

constexpr int TMaxTene = 96;        // competitors per competition
constexpr int MaxJudges = 9;        // judges per competition
constexpr int _COUNT_MAX_MARK_ = 9; // marks in one mark line
constexpr int CNT_MARKS_COMP = 4;   // compulsory figures or dances
constexpr int MAX_MARK_LINES = 8;   // mark lines per competitor
constexpr int TOC_ORDER_MAX = 4;    // skating-order slots of the data file (3 used)
constexpr int TOC_CALC_MAX = 8;     // result numbers the data file can hold
constexpr int CN_MAX = 5;           // option lists of the start-number collection

constexpr int CNT_NAME_SLOTS = 5;
constexpr int SZ_PERSON_NAME = 40;
constexpr int SZ_NATION = 4;
constexpr int SZ_CHAMPIONSHIP = 80;
constexpr int SZ_TEXT = 40; // venue, date, competition name
constexpr int CNT_PARTS = 3;
constexpr int CNT_RESULT_BLOCKS = 6;
constexpr int CNT_CRIT = 10;
constexpr int CNT_OPTIONS = 16;

// ---- competition kinds (KDA::Wettbewerb) ---------------------------------------------

enum eCompetitionKind : uint8_t {
    CK_Single = 0,
    CK_Pairs = 1,
    CK_Dance = 2,
    CK_Quartets = 3,
    CK_Precision = 4,
    CK_Show = 5,
    CK_SoloDance = 6,
};
constexpr int CK_Max = CK_SoloDance;

// "Singles", "Pairs", ...; nullptr for an invalid kind.
const char *CompetitionKindName(int iKind);
// Name slots a kind uses per competitor (1, 2 or 5); 0 for an invalid kind.
int NameSlotsOfKind(int iKind);
// Dance and solo dance skate compulsory dances, O.D./O.S.P. and free dance.
bool IsDanceKind(int iKind);
// The name of part iPart (PART_COMP..PART_LONG) for the kind, as messages
// use it: "compulsory figures" or "compulsory dances", "short programme" or
// "O.D./O.S.P.", "long programme" or "free dance"; "part N" for another part.
std::string PartName(int iKind, int iPart);

// ---- rule sets (KDA::CalcMethod) -------------------------------------------------------

enum eCalcMethod : uint8_t {
    CM_WOK_OLD = 0,
    CM_CIPA_OLD = 1,
    CM_CIPA_OLD_VARIANT = 2, // international, like CM_CIPA
    CM_ISU = 5,              // no placement is calculated
    CM_CIPA = 6,             // "International"
    CM_WOK = 7,
    CM_WOK99 = 8, // "German"
};

// Rule sets 2 and 6 are international: their texts appear in both languages.
bool IsInternationalMethod(int iCalcMethod);

// ---- parts, results, mark lines ----------------------------------------------------------

enum ePart { PART_ORDER = 0, PART_COMP = 1, PART_SHORT = 2, PART_LONG = 3 };

enum eResult {
    RES_COMP = 1,
    RES_SHORT = 2,
    RES_LONG = 3,
    RES_COMP_SHORT = 4,
    RES_SHORT_LONG = 5,
    RES_COMBINED = 6,
    RES_RESERVED = 7,
    RES_SINGLE_FIGURE = 8,
};

enum eMarkLine {
    LINE_FIGURE1 = 0, // figure f is line f-1
    LINE_SHORT_A = 4,
    LINE_SHORT_B = 5,
    LINE_LONG_A = 6,
    LINE_LONG_B = 7,
    LINE_NONE = 255, // compare-marks: nothing to compare
};

// ---- KDA::Option ---------------------------------------------------------------------------

enum eOption {
    OPT_SHOW_ASSOC = 0, // bShowAssoc: lists show the association code
    OPT_COMB_B_TIE = 1, // bCombBTie: combination ties judged on B marks
    OPT_RTF_FLAG_1 = 3, // passed to the RTF document writer
    OPT_RTF_FLAG_2 = 8,
};

// ---- Erg::Line::Crit ---------------------------------------------------------------------------

enum eCrit {
    CRIT_MAJORITY = 0,     // majority score
    CRIT_MAJORITY_TIE = 1, // majority score within a tied group
    CRIT_LONG_B = 2,       // sum of long-part B marks
    CRIT_SHORT_B = 3,      // sum of short-part B marks
    CRIT_TOV_SUM = 4,      // sum of the competitor's Tov row
    CRIT_POINTS_HI = 5,    // GrandTotal div 1000
    CRIT_POINTS_LO = 6,    // GrandTotal mod 1000
    CRIT_FLAGS = 9,        // flags of the rules applied
};

// ---- DecidedBy and RemovedCode -----------------------------------------------------------------

enum eRemovedCode : uint8_t {
    RC_NONE = 0,
    RC_WITHDRAWN = 200,       // zurückgenommen
    RC_DID_NOT_START = 201,   // ausgefallen
    RC_RETIRED = 202,         // ausgeschieden
    RC_DISQUALIFIED = 203,    // disqualifiziert
    RC_OUT_OF_COMP = 204,     // Teilnahme außer Konkurrenz
    RC_NO_WISH = 205,         // keine Lust
    RC_NO_REASON = 206,       // ohne Angabe eines Grundes
    RC_RETIRED_INJURED = 207, // Verletzt ausgeschieden
    RC_UNKNOWN = 255,         // keine Ahnung
};

// Whether a RemovedCode / DecidedBy value is a status code (200..207, 255).
// A status code widened from a signed byte (0xFFC8 for 200) is read by its low
// byte. The labels are in the text tables (GetStatusLabel).
bool IsRemovedCode(int iCode);

// ---- records ------------------------------------------------------------------------------------

struct MarkLine {
    uint8_t bEntered;
    int8_t Mark[_COUNT_MAX_MARK_]; // tenths of a point, judge j at [j-1]
    int16_t Sum;                   // tenths, judges 1..cntJudges
};

struct sJudge {
    char szName[SZ_PERSON_NAME];
    char szNation[SZ_NATION];
};

struct KDA {
    uint16_t FileTag; // 0x4443: the data file keeps its strings in the OEM code page
    char szChampionship[SZ_CHAMPIONSHIP];
    char szVenue[SZ_TEXT];
    char szDate[SZ_TEXT];
    char szCompetition[SZ_TEXT];
    uint8_t Wettbewerb;
    uint8_t CalcMethod;
    uint8_t bPartActive[4]; // [0] registration order, [1..3] parts
    int16_t cntFigures;
    int16_t bCompShortCombined;
    int16_t cntSkater;
    char szReferee[SZ_PERSON_NAME];
    char szRefereeNat[SZ_NATION];
    char szAssistent[SZ_PERSON_NAME];
    char szAssistentNat[SZ_NATION];
    int16_t cntJudges;
    sJudge Judge[MaxJudges];
    int16_t SkatingOrder[CNT_PARTS][TMaxTene]; // competitor number skating k-th, 0 = empty
    uint8_t Reserved[20];
    int16_t MultComp, DivComp;
    int16_t MultShort, DivShort;
    int16_t MultLong, DivLong;
    int16_t FigureNo[CNT_MARKS_COMP];
    char FigureVariant[CNT_MARKS_COMP]; // 'l', 'r' or ' '
    uint8_t Option[CNT_OPTIONS];
};

struct sResultBlock {
    uint8_t bComplete;
    int32_t JudgeTotal[10]; // thousandths of a point; judge j at [j-1], [9] reserved
};

struct Teilnehmer {
    char szName[CNT_NAME_SLOTS][SZ_PERSON_NAME];
    char szNation[CNT_NAME_SLOTS][SZ_NATION];
    char szAssoc[SZ_NATION];
    uint8_t Reserved1[3];
    uint8_t bCalledBack;
    uint8_t Reserved2[2];
    uint8_t RemovedCode[CNT_RESULT_BLOCKS]; // per result 1..6
    MarkLine Line[MAX_MARK_LINES];
    sResultBlock ResultBlock[CNT_RESULT_BLOCKS];
    int32_t GrandTotal[CNT_RESULT_BLOCKS];
};

// Whether a called-back competitor skates no more in part iPart (PART_COMP to
// PART_LONG): called back before any mark of the part was entered. With
// iFigure (1..4) the question is about that compulsory figure or dance
// alone. Start lists and judges' sheets leave such a competitor out; a
// competitor who is not called back is never out.
bool IsCalledBackFromPart(const Teilnehmer &t, int iPart, int iFigure = 0);

// The competitor table: competitor n is element n-1. Operations take a
// pointer to its first element; `new Tene` allocates one.
using Tene = Teilnehmer[TMaxTene];

struct ErgLine {
    int16_t Skater;
    int16_t Place;
    int16_t DecidedBy;
    int16_t Crit[CNT_CRIT];
};

struct Erg {
    uint8_t bSorted;
    uint8_t Reserved1;
    int16_t AnzGewLf; // rated competitors: lines 1..AnzGewLf
    int16_t index;    // result number
    int16_t cntRemoved;
    int16_t Reserved2;
    ErgLine Line[TMaxTene];
};

// Table of victories: cell [i][j] holds 10 per judge ranking competitor i+1
// above j+1 and 5 per judge ranking them even. Operations take a pointer to
// its first row (TovRow *), which is what `new Tov` returns.
using TovRow = int16_t[TMaxTene];
using Tov = TovRow[TMaxTene];

// ---- report titles -------------------------------------------------------------------------------

// The title text of slot iBase + iOffset (GetTitleText of config/roltexts.h)
// in the competition's languages: both for the international rule sets, the
// first language for every other rule set. The text is cut to fit pOut.
void GetCompetitionText(const KDA &kda, int iBase, int iOffset, char *pOut, std::size_t capacity);
std::string GetCompetitionText(const KDA &kda, int iBase, int iOffset);

// ---- mark-line operations ------------------------------------------------------------------------

void PutMarkLine(Teilnehmer *pSkater, int iIndex, const MarkLine *pMarkLine);
void GetMarkLine(const Teilnehmer *pSkater, int iIndex, MarkLine *pMarkLine);
void PutFigureLine(Teilnehmer *pSkater, int iFigureNumber, const MarkLine *pMarkLine);
void GetFigureLine(const Teilnehmer *pSkater, int iFigureNumber, MarkLine *pMarkLine);
void PutShortA(Teilnehmer *pSkater, const MarkLine *pMarkLine);
void PutShortB(Teilnehmer *pSkater, const MarkLine *pMarkLine);
void PutLongA(Teilnehmer *pSkater, const MarkLine *pMarkLine);
void PutLongB(Teilnehmer *pSkater, const MarkLine *pMarkLine);
void GetShortA(const Teilnehmer *pSkater, MarkLine *pMarkLine);
void GetShortB(const Teilnehmer *pSkater, MarkLine *pMarkLine);
void GetLongA(const Teilnehmer *pSkater, MarkLine *pMarkLine);
void GetLongB(const Teilnehmer *pSkater, MarkLine *pMarkLine);

void ClearCompLines(Teilnehmer *pSkater);  // lines 0..3
void ClearShortLines(Teilnehmer *pSkater); // lines 4, 5
void ClearLongLines(Teilnehmer *pSkater);  // lines 6, 7

// Sum of the figure's line; also stored in *pSum when given.
int32_t GetFigureSum(const Teilnehmer *pSkater, int iFigureNumber, int32_t *pSum = nullptr);
bool IsFigureEntered(const Teilnehmer *pSkater, int iFigureNumber);

// Result block 1 from the figure lines; bComplete is left alone.
void CalcFigureTotals(Teilnehmer *pSkater, int cntJudges, int cntFigures);
// Result blocks 2 and 3 from the part's A and B lines; returns bComplete.
bool CalcShortTotals(Teilnehmer *pSkater, int cntJudges);
bool CalcLongTotals(Teilnehmer *pSkater, int cntJudges);

int32_t GetLongBSum(const Teilnehmer *pSkater, int cntJudges);
int32_t GetShortBSum(const Teilnehmer *pSkater, int cntJudges);

// Compares one judge's marks of X and Y on one line (LINE_NONE: nothing is
// compared). The better mark earns 10 in *p (X) or *q (Y); returns whether
// one of them was better.
bool CompareMarksHigherWins(const Teilnehmer *pX, const Teilnehmer *pY, int judge, int iLine, int *p, int *q);
bool CompareMarksLowerWins(const Teilnehmer *pX, const Teilnehmer *pY, int judge, int iLine, int *p, int *q);
