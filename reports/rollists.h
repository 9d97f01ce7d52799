// The report lists: the headlines, titles and tables that the renderers draw
// for each report. A list is built for one competition (and one part or
// result kind where stated), reads its records when asked for a cell and
// never changes them. Lists are short-lived: a report builds them for one
// drawing, printing or copy.
//
// Result kinds: 1 compulsory, 2 short, 3 long, 4 compulsory and short, 5 short
// and long, 6 combined, 7..10 compulsory figure (or dance) 1..4 alone.
//
// Lists of an international competition (rule sets 2 and 6) take their texts
// from the second language. Lists that show nations read the "Long Club Names"
// display option once, when they are built; with it on a nation code is shown
// as the long name of the abbreviations registry (the code when it has none).
#pragma once

#include "model/records/roltypes.h"
#include "reports/rolreportbase.h"

#include <string>

class _Competition;
class cJudgesPlacement;
class TOVSortingOrder;

// The figure (dance) of a single-figure result kind 7..10, 0 for kinds 1..6.
int FigureOfResultKind(int iKind);

// ---- records shared by the lists --------------------------------------------------------------

// The competition's records and the text settings of one list.
class TReportSource
{
public:
    explicit TReportSource(_Competition *pComp);

    const KDA &kda() const { return *m_pKda; }
    const Teilnehmer &skater(int iSkater) const { return m_pTene[iSkater - 1]; }
    bool secondLanguage() const { return m_bSecondLanguage; }
    bool longClubNames() const { return m_bLongClubNames; }
    bool showAssoc() const;
    // Lines of a competitor's cells: one per name slot the kind uses (Single
    // and Solo Dance 1, Quartets 5, the other kinds 2).
    int competitorLines() const;
    // The lines competitor iSkater needs: as competitorLines, but a quartet
    // leaves out its empty last members (it keeps at least two lines). For a
    // number that is no competitor, competitorLines.
    int nameLines(int iSkater) const;
    // GetText in the list's language.
    std::string text(int iSlot) const;
    // Name slot iSlot (0-based) of competitor iSkater.
    std::string name(int iSkater, int iSlot) const;
    // Nation code of name slot iSlot, or its long name when the list shows long names.
    std::string nation(int iSkater, int iSlot) const;
    std::string nationCode(int iSkater, int iSlot) const;
    std::string assoc(int iSkater) const;
    // Competitor numbers 1..cntSkater (cntSkater kept within 0..96).
    bool isCompetitor(int iSkater) const;
    int skaterCount() const;
    int judgeCount() const;

private:
    const KDA *m_pKda = nullptr;
    const Teilnehmer *m_pTene = nullptr;
    bool m_bSecondLanguage = false;
    bool m_bLongClubNames = false;
};

// ---- headlines and titles -------------------------------------------------------------------------

// A headline whose text is fixed when it is built.
class TXDCFixedText : public TTextDataContainer
{
public:
    int getAlignment() const override { return m_iAlignment; }
    void getText(std::string &text) const override { text = m_text; }
    int getFontSize() const override { return m_iFontSize; }

protected:
    TXDCFixedText(std::string text, int iFontSize, int iAlignment = RA_CENTRE);

    std::string m_text;
    int m_iFontSize;
    int m_iAlignment;
};

// The page headlines of printed pages: championship, venue, date (14.4 pt).
class TTXDCHeadlineChamp : public TXDCFixedText
{
public:
    explicit TTXDCHeadlineChamp(_Competition *pComp);
};
class TTXDCHeadlineVenue : public TXDCFixedText
{
public:
    explicit TTXDCHeadlineVenue(_Competition *pComp);
};
class TTXDCHeadlineDate : public TXDCFixedText
{
public:
    explicit TTXDCHeadlineDate(_Competition *pComp);
};

// List titles: the competition name, a middle dot and the list's title text.
class TXDCListTitle : public TXDCFixedText
{
protected:
    TXDCListTitle(_Competition *pComp, int iBase, int iOffset, char cHashDigit = '\0');
};

class TXDCOrderList : public TXDCListTitle
{
public:
    TXDCOrderList(_Competition *pComp, int iPart);
};
class TTXDCCompList : public TXDCListTitle
{
public:
    explicit TTXDCCompList(_Competition *pComp);
};
class TXDCResList : public TXDCListTitle
{
public:
    TXDCResList(_Competition *pComp, int iKind);
};
class TXDCPlacemList : public TXDCListTitle
{
public:
    TXDCPlacemList(_Competition *pComp, int iKind);
};
class TXDCJuryList : public TXDCListTitle
{
public:
    explicit TXDCJuryList(_Competition *pComp);
};
class TXDCPointsList : public TXDCListTitle
{
public:
    TXDCPointsList(_Competition *pComp, int iPart);
};
class TXDCTovList : public TXDCListTitle
{
public:
    TXDCTovList(_Competition *pComp, int iKind);
};
class TXDCCeremonyList : public TXDCListTitle
{
public:
    TXDCCeremonyList(_Competition *pComp, int iKind);
};
class TXDCMarkList : public TXDCFixedText
{
public:
    TXDCMarkList();
};

// The start-order footnotes (8 pt): where in the compulsory skating order each
// figure or dance starts.
class TXDCFigsStartList : public TXDCFixedText
{
public:
    explicit TXDCFigsStartList(_Competition *pComp);
};
class TXDCDanceStartList : public TXDCFixedText
{
public:
    explicit TXDCDanceStartList(_Competition *pComp);
};

// ---- tables ------------------------------------------------------------------------------------------

// Base of the table lists: fonts, table alignment and empty header and
// footer texts unless a list has its own.
class TTDCList : public TTblDtaCntainr
{
public:
    int getHeaderFontSize() const override { return m_iHeaderFontSize; }
    int getFooterFontSize() const override { return m_iHeaderFontSize; }
    int getTableAlignment() const override { return m_iTableAlignment; }
    int getBodyFontSize() const override { return m_iBodyFontSize; }
    int getLineCount(int iColumn, int iRow) const override;
    void getHeaderText(int iColumn, std::string &text) const override;
    void getFooterText(int iColumn, std::string &text) const override;

    const TReportSource &source() const { return m_source; }
    // The competitor shown in a row, 0 when the row shows none (its
    // competitor cells then have the kind's full number of lines).
    virtual int skaterOfRow(int /*iRow*/) const { return 0; }

protected:
    TTDCList(_Competition *pComp, int iHeaderFontSize, int iBodyFontSize, int iTableAlignment);

    // Columns whose cells have two lines for the kinds with two name slots.
    void setTwoLineColumns(int iFirst, int iLast);
    void checkRow(int iRow) const;

    TReportSource m_source;
    int m_iHeaderFontSize;
    int m_iBodyFontSize;
    int m_iTableAlignment;
    int m_iTwoLineFirst = -1;
    int m_iTwoLineLast = -1;
};

// Result of one result kind: place, names, nations, association, points,
// majority value, criterion and each judge's placement number. Rated
// competitors first, then those out of the result with "*" as place.
class TTDCResultList : public TTDCList
{
public:
    TTDCResultList(_Competition *pComp, int iKind);

    // Keeps the result table; the rows are its rated and appended lines.
    void setResult(const Erg *pResult);
    // The judges' placement numbers of the same result (may be null: no judge cells).
    void setPlacement(const cJudgesPlacement *pPlacement);
    int skaterOfRow(int iRow) const override;

    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
    void getHeaderText(int iColumn, std::string &text) const override;

    // One column per judge of a panel of 1, 3, 5, 7 or 9 judges.
    static int JudgeColumns(int cntJudges);

private:
    int m_iKind;
    const Erg *m_pResult = nullptr;
    const cJudgesPlacement *m_pPlacement = nullptr;
    int m_cntRated = 0;
};

class TTDCOrderList : public TTDCList
{
public:
    TTDCOrderList(_Competition *pComp, int iPart);
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
    void getHeaderText(int iColumn, std::string &text) const override;
    int skaterOfRow(int iRow) const override;

private:
    int m_Position[TMaxTene] = {}; // occupied positions, 1-based
    int m_iPart;
};

class TTDCFigsList : public TTDCList
{
public:
    explicit TTDCFigsList(_Competition *pComp);
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
};

class TTDCDanceList : public TTDCList
{
public:
    explicit TTDCDanceList(_Competition *pComp);
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
};

class TTDCCompList : public TTDCList
{
public:
    explicit TTDCCompList(_Competition *pComp);
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
    void getHeaderText(int iColumn, std::string &text) const override;
    int skaterOfRow(int iRow) const override { return iRow + 1; }

    // Body size by the number of competitors.
    static int BodyFontSize(int cntSkater);

private:
    bool orderShown(int iPart) const;
    bool m_bShowOrder;
};

// The jury under a result: referee and assistant, the judges, and with
// statistics each judge's checks against the result.
class TTDCJuryExtList : public TTDCList
{
public:
    TTDCJuryExtList(_Competition *pComp, int iKind, bool bStatistics, const cJudgesPlacement *pPlacement);
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
    void getHeaderText(int iColumn, std::string &text) const override;

private:
    bool m_bStatistics;
    const cJudgesPlacement *m_pPlacement;
};

class TTDCJuryList : public TTDCList
{
public:
    explicit TTDCJuryList(_Competition *pComp);
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;

private:
    int m_iFirstJudgeRow;
};

class TTDCPointsList : public TTDCList
{
public:
    TTDCPointsList(_Competition *pComp, int iPart);
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
    void getHeaderText(int iColumn, std::string &text) const override;
    int skaterOfRow(int iRow) const override { return iRow + 1; }

private:
    int m_iPart;
};

// The table of victories: rows and columns in the order TOVSortingOrder gives.
class TTDCTovList : public TTDCList
{
public:
    TTDCTovList(_Competition *pComp, int iKind, const TOVSortingOrder *pOrder, const TovRow *pTov, const Erg *pResult);
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
    void getHeaderText(int iColumn, std::string &text) const override;
    int skaterOfRow(int iRow) const override;

private:
    const ErgLine *lineOf(int iSkater) const;

    const TOVSortingOrder *m_pOrder;
    const TovRow *m_pTov;
    const Erg *m_pResult;
    int m_cntListed;
};

// Mark list of one competitor: its number and names, then its figures, short
// part and long part. setSkater must be called before drawing.
class TTDCMarkListSkater : public TTDCList
{
public:
    explicit TTDCMarkListSkater(_Competition *pComp);
    void setSkater(int iSkater) { m_iSkater = iSkater; }
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
    int skaterOfRow(int /*iRow*/) const override { return m_iSkater; }

private:
    int m_iSkater = 0;
};

// The rows of marks shared by the three mark tables: label, "+"/"-", nine
// judge columns and the total.
class TTDCMarkListMarks : public TTDCList
{
public:
    void setSkater(int iSkater) { m_iSkater = iSkater; }
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;

protected:
    TTDCMarkListMarks(_Competition *pComp, int cntRows, double dSpaceFactor);

    // Label of a row, the mark line it shows (-1 for the sum row) and the
    // result block of the sum row.
    virtual std::string rowLabel(int iRow) const = 0;
    virtual int rowLine(int iRow) const = 0;
    virtual int sumBlock() const = 0;

    int m_iSkater = 0;
};

class TTDCMarkListFigures : public TTDCMarkListMarks
{
public:
    explicit TTDCMarkListFigures(_Competition *pComp);

protected:
    std::string rowLabel(int iRow) const override;
    int rowLine(int iRow) const override;
    int sumBlock() const override { return 0; }
};

class TTDCMarkListShort : public TTDCMarkListMarks
{
public:
    explicit TTDCMarkListShort(_Competition *pComp);

protected:
    std::string rowLabel(int iRow) const override;
    int rowLine(int iRow) const override;
    int sumBlock() const override { return 1; }
};

class TTDCMarkListLong : public TTDCMarkListMarks
{
public:
    explicit TTDCMarkListLong(_Competition *pComp);

protected:
    std::string rowLabel(int iRow) const override;
    int rowLine(int iRow) const override;
    int sumBlock() const override { return 2; }
};

// The award ceremony: the rated lines placed 1st to 3rd, by their stored
// place, each with the medal texts of that place. Tied competitors share
// their medal: two placed 1st both get gold, and the next is placed 3rd and
// gets bronze.
class TTDCCeremonyList : public TTDCList
{
public:
    TTDCCeremonyList(_Competition *pComp, int iKind);
    void setResult(const Erg *pResult);
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override;
    int getLineCount(int iColumn, int iRow) const override;

    // The result line shown in row iRow (0-based index into the result's lines).
    int lineOfRow(int iRow) const;
    int skaterOfRow(int iRow) const override;

private:
    const Erg *m_pResult = nullptr;
    int m_Line[TMaxTene] = {};
};
