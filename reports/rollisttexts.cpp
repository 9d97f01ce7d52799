// Records shared by the lists, the headlines, the list titles and the
// start-order footnotes.
#include "config/rolabbrv.h"
#include "config/roltexts.h"
#include "model/calc/roltovorder.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"
#include "reports/rollists.h"

#include <algorithm>

#define ROL_MODULE "reports/rollisttexts"

// Maps result kinds 7 to 10 to 1 to 4 and every other kind to 0; callers use a nonzero result to
// pick the figure-placement titles.
int FigureOfResultKind(int iKind)
{
    return iKind >= 7 && iKind <= 10 ? iKind - 6 : 0;
}

// ---- TReportSource ---------------------------------------------------------------------------------

TReportSource::TReportSource(_Competition *pComp)
{
    // Caches the competition's data, its competitor table and the two display choices once, so
    // every accessor below reflects the settings as they were when the source was built.
    ROL_ASSERT(pComp != NULL);
    m_pKda = &pComp->data();
    m_pTene = pComp->competitors();
    m_bSecondLanguage = IsInternationalMethod(m_pKda->CalcMethod);
    m_bLongClubNames = GetDisplayOption(DO_LONG_CLUB_NAMES);
}

bool TReportSource::showAssoc() const
{
    return m_pKda->Option[OPT_SHOW_ASSOC] != 0;
}

int TReportSource::competitorLines() const
{
    // A kind with no name slots still gets one line, so a competitor never takes zero lines.
    return std::max(NameSlotsOfKind(m_pKda->Wettbewerb), 1);
}

int TReportSource::nameLines(int iSkater) const
{
    const int cntLines = competitorLines();
    // Only quartets trim their lines: they run to the last slot from index 2 on that holds a name
    // or nation, never fewer than 2. With four lines and data only in slot 2 the result is 3, with
    // data in slot 3 it is 4, with none it is 2. Other kinds, and skaters outside 1..TMaxTene, get
    // every line.
    if (m_pKda->Wettbewerb != CK_Quartets || iSkater < 1 || iSkater > TMaxTene)
        return cntLines;
    int cntUsed = 2;
    for (int iSlot = 2; iSlot < cntLines; ++iSlot) {
        if (!name(iSkater, iSlot).empty() || !nationCode(iSkater, iSlot).empty())
            cntUsed = iSlot + 1;
    }
    return cntUsed;
}

std::string TReportSource::text(int iSlot) const
{
    return GetText(iSlot, m_bSecondLanguage);
}

std::string TReportSource::name(int iSkater, int iSlot) const
{
    // A slot outside the name arrays gives an empty string instead of reading past them.
    if (iSlot < 0 || iSlot >= CNT_NAME_SLOTS)
        return std::string();
    return rol::fieldStr(skater(iSkater).szName[iSlot]);
}

std::string TReportSource::nationCode(int iSkater, int iSlot) const
{
    if (iSlot < 0 || iSlot >= CNT_NAME_SLOTS)
        return std::string();
    return rol::fieldStr(skater(iSkater).szNation[iSlot]);
}

std::string TReportSource::nation(int iSkater, int iSlot) const
{
    const std::string code = nationCode(iSkater, iSlot);
    // With long club names on, the code is expanded through the abbreviation table in the report's
    // language; otherwise the bare code is shown.
    return m_bLongClubNames ? Abbreviations.LongName(code, m_bSecondLanguage) : code;
}

std::string TReportSource::assoc(int iSkater) const
{
    return rol::fieldStr(skater(iSkater).szAssoc);
}

int TReportSource::skaterCount() const
{
    // Clamped so that a stored count outside 0..TMaxTene cannot drive loops past the competitor
    // table.
    return std::clamp<int>(m_pKda->cntSkater, 0, TMaxTene);
}

int TReportSource::judgeCount() const
{
    // Clamped the same way to 0..MaxJudges.
    return std::clamp<int>(m_pKda->cntJudges, 0, MaxJudges);
}

bool TReportSource::isCompetitor(int iSkater) const
{
    // Skaters are numbered from 1; 0 and numbers past the clamped count are not competitors.
    return iSkater >= 1 && iSkater <= skaterCount();
}

// ---- headlines ------------------------------------------------------------------------------------------

TXDCFixedText::TXDCFixedText(std::string text, int iFontSize, int iAlignment)
    : m_text(std::move(text))
    , m_iFontSize(iFontSize)
    , m_iAlignment(iAlignment)
{
}

namespace {

// Titles and headlines share the larger size; the start-order footnotes use the smaller.
constexpr int TITLE_FONT_SIZE = 144;
constexpr int FOOTNOTE_FONT_SIZE = 80;

std::string titleText(_Competition *pComp, int iBase, int iOffset, char cHashDigit)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    std::string title = GetCompetitionText(kda, iBase, iOffset);
    // A nonzero digit is put in place of the hash mark of the looked-up title; '\0' leaves the
    // title as found.
    if (cHashDigit != '\0')
        ReplaceHashMark(cHashDigit, title);
    // "%s · %s": the middle dot is 0xB7 in Windows-1252.
    return rol::fieldStr(kda.szCompetition) + " \xB7 " + title;
}

// Base slot of a title by kind: Dance, Solo Dance, the other kinds.
int baseByKind(const KDA &kda, int iDance, int iSoloDance, int iOther)
{
    if (kda.Wettbewerb == CK_Dance)
        return iDance;
    if (kda.Wettbewerb == CK_SoloDance)
        return iSoloDance;
    return iOther;
}

int resultOffset(int iKind)
{
    ROL_ASSERT(iKind >= 1 && iKind <= 10);
    // Kinds 1 to 6 give offsets 0 to 5; kinds 7 to 10 all give 0 and are told apart by their base
    // and the hash digit instead.
    return iKind <= 6 ? iKind - 1 : 0;
}

int partOffset(int iPart)
{
    ROL_ASSERT(iPart >= 1 && iPart <= 6);
    // Parts 1 to 6 give offsets 0 to 5 from the base.
    return iPart - 1;
}

// "<label> : p1 : p2 ..." with the starting position of each item.
std::string startList(const KDA &kda, const std::string &label, int cntItems)
{
    // m counts the figures, plus one when the short combined is an item; n is the size of the
    // competition part's start order. Both go to FigureStartPosition with the rotation variant of
    // the calculation method.
    const int m = std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP) + (kda.bCompShortCombined ? 1 : 0);
    const int n = OrderSize(&kda, PART_COMP);
    const eFigureRotation variant = FigureRotationOf(kda.CalcMethod);
    std::string text = label;
    // Each item f from 1 to cntItems appends its position, so three items give "label : a : b :
    // c".
    for (int f = 1; f <= cntItems; ++f)
        text += " : " + std::to_string(FigureStartPosition(1, f, n, m, variant));
    return text;
}

} // namespace

// Each headline shows one competition field as stored, at title size.
TTXDCHeadlineChamp::TTXDCHeadlineChamp(_Competition *pComp)
    : TXDCFixedText(rol::fieldStr(pComp->data().szChampionship), TITLE_FONT_SIZE)
{
}

TTXDCHeadlineVenue::TTXDCHeadlineVenue(_Competition *pComp)
    : TXDCFixedText(rol::fieldStr(pComp->data().szVenue), TITLE_FONT_SIZE)
{
}

TTXDCHeadlineDate::TTXDCHeadlineDate(_Competition *pComp)
    : TXDCFixedText(rol::fieldStr(pComp->data().szDate), TITLE_FONT_SIZE)
{
}

// ---- titles ------------------------------------------------------------------------------------------------

TXDCListTitle::TXDCListTitle(_Competition *pComp, int iBase, int iOffset, char cHashDigit)
    : TXDCFixedText(titleText(pComp, iBase, iOffset, cHashDigit), TITLE_FONT_SIZE)
{
}

// Order lists share one base for Dance and Solo Dance and another for the other kinds, offset by
// part.
TXDCOrderList::TXDCOrderList(_Competition *pComp, int iPart)
    : TXDCListTitle(pComp, baseByKind(pComp->data(), 60, 60, 10), partOffset(iPart))
{
}

TTXDCCompList::TTXDCCompList(_Competition *pComp)
    : TXDCListTitle(pComp, 1, 0)
{
}

TXDCResList::TXDCResList(_Competition *pComp, int iKind)
    : TXDCListTitle(pComp, baseByKind(pComp->data(), 70, 250, 20), resultOffset(iKind))
{
}

// Kinds 7 to 10 take the figure bases and put a digit into the title: iKind + 42 gives the
// characters '1' to '4', the same number FigureOfResultKind returns. Kind 8 outside the dances
// gives base 46, offset 0 and digit '2'; kind 3 gives base 40, offset 2 and no digit.
TXDCPlacemList::TXDCPlacemList(_Competition *pComp, int iKind)
    : TXDCListTitle(pComp,
                    FigureOfResultKind(iKind) ? baseByKind(pComp->data(), 96, 276, 46)
                                              : baseByKind(pComp->data(), 90, 270, 40),
                    resultOffset(iKind), FigureOfResultKind(iKind) ? static_cast<char>(iKind + 42) : '\0')
{
}

TXDCJuryList::TXDCJuryList(_Competition *pComp)
    : TXDCListTitle(pComp, 3, 0)
{
}

TXDCPointsList::TXDCPointsList(_Competition *pComp, int iPart)
    : TXDCListTitle(pComp, baseByKind(pComp->data(), 80, 80, 30), partOffset(iPart))
{
}

TXDCTovList::TXDCTovList(_Competition *pComp, int iKind)
    : TXDCListTitle(pComp, baseByKind(pComp->data(), 100, 100, 50), partOffset(iKind))
{
}

// Ceremony lists take offsets as result lists do, so kinds 7 to 10 all land on offset 0.
TXDCCeremonyList::TXDCCeremonyList(_Competition *pComp, int iKind)
    : TXDCListTitle(pComp, baseByKind(pComp->data(), 230, 300, 220), resultOffset(iKind))
{
}

// The only title here with a fixed text; it is not looked up in either language.
TXDCMarkList::TXDCMarkList()
    : TXDCFixedText("List of Marks", TITLE_FONT_SIZE)
{
}

// ---- footnotes ------------------------------------------------------------------------------------------------

TXDCFigsStartList::TXDCFigsStartList(_Competition *pComp)
    : TXDCFixedText(startList(pComp->data(), GetText(180, IsInternationalMethod(pComp->data().CalcMethod)),
                              std::clamp<int>(pComp->data().cntFigures, 0, CNT_MARKS_COMP)),
                    FOOTNOTE_FONT_SIZE)
{
}

// The dance footnote lists one more item than the figures footnote when the short combined counts,
// so its item count equals the m of startList; the figures footnote stops at the figures. Both
// look up their label in the competition's language.
TXDCDanceStartList::TXDCDanceStartList(_Competition *pComp)
    : TXDCFixedText(startList(pComp->data(), GetText(179, IsInternationalMethod(pComp->data().CalcMethod)),
                              std::clamp<int>(pComp->data().cntFigures, 0, CNT_MARKS_COMP) +
                                  (pComp->data().bCompShortCombined ? 1 : 0)),
                    FOOTNOTE_FONT_SIZE)
{
}
