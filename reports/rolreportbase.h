// The two kinds of report content. A report list supplies its content through
// these interfaces and a renderer (canvas or RTF) turns it into output:
//
//   TTextDataContainer  one line of text (a headline or a title)
//   TTblDtaCntainr      a table: columns with widths in character units, an
//                       optional header row, body rows whose cells may hold
//                       several lines, and an optional footer row
//
// Texts are Windows-1252 bytes, as in the competition records. Font sizes are
// tenths of a point (144 is 14.4 pt).
#pragma once

#include <string>

// Alignment of a text, a column or a whole table.
enum eReportAlign { RA_LEFT = 1, RA_RIGHT = 2, RA_CENTRE = 3 };

class TTextDataContainer
{
public:
    virtual ~TTextDataContainer() = default;

    virtual int getAlignment() const = 0;
    virtual void getText(std::string &text) const = 0;
    virtual int getFontSize() const = 0;
};

class TTblDtaCntainr
{
public:
    static constexpr int MaxColumns = 100;

    TTblDtaCntainr() = default;
    virtual ~TTblDtaCntainr() = default;
    TTblDtaCntainr(const TTblDtaCntainr &) = delete;
    TTblDtaCntainr &operator=(const TTblDtaCntainr &) = delete;

    // Ignored once MaxColumns columns exist.
    virtual void addColumn(int iWidth, int iAlignment = RA_LEFT);
    virtual void setRowCount(int cntRows);
    virtual int getRowCount() const;
    // Width in character units; 0 outside the column range.
    virtual int getColumnWidth(int iColumn) const;
    virtual int getColumnCount() const;
    virtual void setHeaderShown(bool bShown);
    virtual bool isHeaderShown() const;
    virtual void setFooterShown(bool bShown);
    virtual bool isFooterShown() const;

    virtual int getHeaderFontSize() const = 0;
    virtual int getFooterFontSize() const = 0;
    virtual int getTableAlignment() const = 0;
    virtual int getBodyFontSize() const = 0;

    // RA_LEFT outside the column range.
    virtual int getColumnAlignment(int iColumn) const;

    virtual int getLineCount(int iColumn, int iRow) const = 0;
    virtual void getCellData(std::string &text, int iColumn, int iRow, int iLine) const = 0;
    virtual void getHeaderText(int iColumn, std::string &text) const = 0;
    virtual void getFooterText(int iColumn, std::string &text) const = 0;

    // After a body row the line step is widened from the line height to the
    // line spacing.
    virtual void setRowGap(bool bRowGap);
    virtual bool getRowGap() const;
    // Space below the table: factor x line spacing.
    virtual void setSpaceAfterTable(bool bSpace);
    virtual bool getSpaceAfterTable() const;
    virtual void setSpaceFactor(double dFactor);
    virtual double getSpaceFactor() const;

private:
    int m_cntColumns = 0;
    int m_ColumnWidth[MaxColumns] = {};
    int m_ColumnAlignment[MaxColumns] = {};
    int m_cntRows = 0;
    bool m_bHeaderShown = false;
    bool m_bFooterShown = false;
    bool m_bRowGap = true;
    bool m_bSpaceAfterTable = true;
    double m_dSpaceFactor = 0.667;
};
