// Canvas renderers: draw headline and table containers onto a QPainter whose
// logical units are twips (1440 to the inch), so that a page looks the same
// on a screen image, a printer and a PDF file. The caller sets the mapping
// (SetTwipsMapping) before drawing; y grows downward and every text is drawn
// with its baseline at the current y.
//
// All report text uses the font "Arial Narrow" (on Linux fontconfig gives the
// metric-compatible Liberation Sans Narrow). Sizes are tenths of a point.
#pragma once

#include "reports/rolreportbase.h"

#include <QFont>
#include <QStringList>

#include <memory>
#include <vector>

class QFontMetricsF;

class QPainter;
class QString;

constexpr const char *REPORT_FONT_FACE = "Arial Narrow";
constexpr int TWIPS_PER_INCH = 1440;

// Style bits of CreateReportFont.
enum eReportFontStyle { RFS_BOLD = 1, RFS_ITALIC = 2, RFS_UNDERLINE = 4, RFS_STRIKEOUT = 8 };

// Maps 1440 logical units to one inch of the painter's device in x and y.
void SetTwipsMapping(QPainter &painter);

// A font of iSize tenths of a point for the painter's current mapping. The
// character height h (logical units) is iSize x pixels-per-inch / 72 device
// units converted to logical units, divided by 10 and rounded; it is stored
// in *pHeight when given. Pixels per inch are the device's logical
// resolution with bUseLogPixels, else its physical one (pixels / millimetres).
QFont CreateReportFont(QPainter *pPainter, const char *pszFace, int iSize, int iStyle, bool bUseLogPixels,
                       int *pHeight);

// Windows-1252 record text as a QString.
QString ReportString(const std::string &cp1252);

class TRenderText
{
public:
    virtual ~TRenderText() = default;

    // Also sets the current y.
    virtual void setOrigin(int x, int y);
    virtual void setWidth(int iWidth);
    // Current y minus the y origin.
    virtual int getHeight() const;
    virtual void setPainter(QPainter *pPainter);
    virtual void beforeDrawing() {}
    virtual void afterDrawing() {}
    // Draws the container's text bold in its size at the current y and moves
    // down by the line height (with bExtraSpace also two thirds of the line
    // spacing). An empty text draws nothing and does not move.
    // A text wider than the width is condensed to fit it; one that does not
    // fit even condensed goes on two lines (WrapHeadline), moving down by
    // one line height more.
    virtual void draw(const TTextDataContainer &container, bool bExtraSpace);

    // Without drawing the renderer only moves down as it would when drawing:
    // the page layout measures with it.
    void setDrawing(bool bDrawing) { m_bDrawing = bDrawing; }
    int currentY() const { return m_yCurrent; }
    int lineHeight() const { return m_iLineHeight; }
    int lineSpacing() const { return m_iLineSpacing; }

protected:
    int m_xOrigin = 0;
    int m_yOrigin = 0;
    int m_yCurrent = 0;
    int m_iWidth = 0;
    int m_iLineHeight = 0;
    int m_iLineSpacing = 0;
    QPainter *m_pPainter = nullptr;
    bool m_bDrawing = true;
};

// Draws s with its baseline at y, starting at x (RA_LEFT), ending at x
// (RA_RIGHT) or centred on x (RA_CENTRE), no wider than iMaxWidth: a wider
// text is condensed down to three quarters of its width and, if that is
// still too wide, cut with an ellipsis.
void DrawFittedText(QPainter &painter, const QFontMetricsF &metrics, int x, int y, const QString &s, int iAlignment,
                    int iMaxWidth);

// The lines of a headline within iWidth: the text itself when it fits,
// condensed as DrawFittedText condenses it; else two lines, broken between
// the competition's name and the list's title (" · ") or at the last blank
// that leaves a first line of full width. A text without such a blank stays
// one line.
QStringList WrapHeadline(const QFontMetricsF &metrics, const QString &s, int iWidth);

// The printed lines of a cell's text in iAvail twips: the text itself when
// it fits, condensed at most as DrawFittedText condenses; else broken at
// blanks and after hyphens into pieces that fit at full width (condensed
// where that gives fewer pieces than full width, when that is more than
// two). A single word too wide stays whole (and is condensed or cut when
// drawn).
std::vector<QString> WrapCellText(const QFontMetricsF &metrics, const QString &s, int iAvail);

// The column layout shared by the canvas and the RTF table renderers.
class TIRenderTable
{
public:
    static constexpr int MaxColumns = TTblDtaCntainr::MaxColumns;

    virtual ~TIRenderTable() = default;

    virtual void render(const TTblDtaCntainr &container) = 0;
    // x when iWidth <= 0, else x + iWidth x (1440 / characters per inch) + gap.
    virtual int cellPosition(int x, int iCharsPerInch, int iWidth, int iGap) const;
    virtual void setCharsPerInch(int iCharsPerInch);
    virtual void setColumnGap(int iGap);
    virtual int getHeight() const = 0;
    virtual void layoutColumns(const TTblDtaCntainr &container) = 0;

    int charsPerInch() const { return m_iCharsPerInch; }
    int columnGap() const { return m_iColumnGap; }
    // Layout of the last render or layoutColumns.
    int columnLeft(int iColumn) const { return m_Left[iColumn]; }
    int columnRight(int iColumn) const { return m_Right[iColumn]; }
    int columnCentre(int iColumn) const { return m_Centre[iColumn]; }
    int columnWidth(int iColumn) const { return m_Width[iColumn]; }
    int tableWidth() const { return m_iTableWidth; }
    int horizontalOffset() const { return m_iOffset; }

protected:
    // Twips per character unit: 1440 / characters per inch.
    int unitWidth() const;

    int m_iCharsPerInch = 10;
    int m_iColumnGap = 60;
    int m_iTableWidth = 0;
    int m_iOffset = 0;
    int m_Left[MaxColumns] = {};
    int m_Right[MaxColumns] = {};
    int m_Centre[MaxColumns] = {};
    int m_Width[MaxColumns] = {};
};

class TRenderTable : public TIRenderTable
{
public:
    TRenderTable();
    ~TRenderTable() override;

    // Draws the header (when shown), every body row and the footer (when
    // shown); a container without rows draws nothing at all.
    void render(const TTblDtaCntainr &container) override;
    // Draws the header (when shown) and the rows from iFirstRow on, as many as
    // end above yLimit; a row is never cut. With bAtLeastOneRow the first row
    // is drawn even when it does not fit. After the last row come the footer
    // and the space after the table. Returns the first row not drawn (the row
    // count when the table is complete); iFirstRow when nothing fitted.
    int renderRows(const TTblDtaCntainr &container, int iFirstRow, int yLimit, bool bAtLeastOneRow);
    // The height from the current y that the header (when shown) and body row
    // iRow take.
    int headAndRowHeight(const TTblDtaCntainr &container, int iRow);
    virtual void setOrigin(int x, int y);
    // Width available to the table: the page's text width.
    virtual void setWidth(int iWidth);
    virtual void setPainter(QPainter *pPainter);
    int getHeight() const override;
    void layoutColumns(const TTblDtaCntainr &container) override;
    virtual void beforeTable() {}
    // Draws a text within its column and half of the gaps on its sides.
    virtual void drawCellText(const std::string &text, int iAlignment, int y, int iColumn);
    // Draws a text no wider than iMaxWidth (DrawFittedText).
    void drawCellTextWithin(const std::string &text, int iAlignment, int y, int iColumn, int iMaxWidth);
    virtual void drawHeaderRow(const TTblDtaCntainr &container);
    virtual void drawBodyRow(const TTblDtaCntainr &container, int iRow);
    virtual void drawFooterRow(const TTblDtaCntainr &container);
    virtual void afterTable() {}

    // See TRenderText::setDrawing.
    void setDrawing(bool bDrawing) { m_bDrawing = bDrawing; }
    int currentY() const { return m_yCurrent; }
    int lineHeight() const { return m_iLineHeight; }
    int lineSpacing() const { return m_iLineSpacing; }

private:
    struct sMetrics;
    struct sRowLayout;

    void selectFont(int iSize, int iStyle);
    const QFontMetricsF &metrics();
    // The texts of a body row and the printed lines they take in the body
    // font: a text too wide for its room even condensed is broken over more
    // lines (WrapCellText).
    void layoutRow(const TTblDtaCntainr &container, int iRow, sRowLayout &row);
    // Printed lines of the row: its tallest cell, with broken texts.
    int rowLines(const TTblDtaCntainr &container, int iRow);

    int m_iWidth = 0;
    int m_iLineHeight = 0;
    int m_iLineSpacing = 0;
    int m_xOrigin = 0;
    int m_yOrigin = 0;
    int m_xCurrent = 0;
    int m_yCurrent = 0;
    QPainter *m_pPainter = nullptr;
    bool m_bDrawing = true;
    std::unique_ptr<sMetrics> m_pMetrics;
};
