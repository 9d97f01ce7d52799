/*
 * Draws report headlines and tables into a QPainter whose coordinates are in fractions of an inch,
 * with fonts sized so that they keep their size under that mapping. Text arrives as Windows-1252
 * bytes, is turned into a QString, and is drawn by DrawFittedText, which condenses it horizontally
 * down to MIN_CONDENSE and then cuts it. TRenderText and TRenderTable both carry a current y that
 * each draw call advances by the height it used, whether or not m_bDrawing lets anything be
 * painted, so a measuring pass and a drawing pass reach the same heights. A painter, origin and
 * width must be set before drawing, and a table needs a positive characters-per-inch value before
 * its columns are laid out. TRenderTable::renderRows draws as many rows as fit above a limit and
 * returns the next row, letting a caller continue the table on a new page.
 */
#include "reports/rolrender.h"

#include "platform/codepage.h"
#include "platform/rolplatform.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#define ROL_MODULE "reports/rolrender"

void SetTwipsMapping(QPainter &painter)
{
    const QPaintDevice *pDevice = painter.device();
    // One logical unit becomes one TWIPS_PER_INCH-th of an inch: the window spans that many units
    // and the viewport one inch of logical DPI, in each direction.
    painter.setWindow(0, 0, TWIPS_PER_INCH, TWIPS_PER_INCH);
    painter.setViewport(0, 0, pDevice->logicalDpiX(), pDevice->logicalDpiY());
}

QFont CreateReportFont(QPainter *pPainter, const char *pszFace, int iSize, int iStyle, bool bUseLogPixels, int *pHeight)
{
    ROL_ASSERT(pPainter != NULL);
    const QPaintDevice *pDevice = pPainter->device();
    // The point size is turned into device pixels at the device's resolution: 144 at 96 DPI gives
    // 144 * 96 / 72 = 192 pixels.
    double dPixelsPerInch = pDevice->logicalDpiY();
    // Without logical pixels the resolution comes from the physical height when the device reports
    // one; a height of 0 mm keeps the logical DPI and avoids dividing by zero.
    if (!bUseLogPixels && pDevice->heightMM() > 0)
        dPixelsPerInch = pDevice->height() * 25.4 / pDevice->heightMM();
    const int yDevice = static_cast<int>(iSize * dPixelsPerInch / 72.0);

    // The conversion to logical units must not depend on where the caller has
    // moved the origin or what it has rotated: only the mapping's scale counts.
    pPainter->save();
    pPainter->setWorldTransform(QTransform());
    // Window and viewport keep their sizes but move to origin 0, so that their offsets drop out of
    // the transform as well.
    if (pPainter->viewTransformEnabled()) {
        const QRect window = pPainter->window();
        const QRect viewport = pPainter->viewport();
        pPainter->setWindow(0, 0, window.width(), window.height());
        pPainter->setViewport(0, 0, viewport.width(), viewport.height());
    }
    const QTransform toLogical = pPainter->combinedTransform().inverted();
    // Measuring a vertical line gives its length in logical units whatever the mapping's sign or
    // rotation.
    const double yLogical = toLogical.map(QLineF(0, 0, 0, yDevice)).length();
    pPainter->restore();

    // The logical length is divided by ten and rounded half up, so 2880 units give a height of
    // 288.
    const int h = static_cast<int>(std::fabs(yLogical) / 10.0 + 0.5);
    if (pHeight != nullptr)
        *pHeight = h;

    QFont font(QString::fromLatin1(pszFace));
    // Qt refuses a pixel size of 0; such a font draws nothing readable anyway.
    font.setPixelSize(std::max(h, 1));
    font.setWeight((iStyle & RFS_BOLD) ? QFont::Bold : QFont::Normal);
    font.setItalic((iStyle & RFS_ITALIC) != 0);
    font.setUnderline((iStyle & RFS_UNDERLINE) != 0);
    font.setStrikeOut((iStyle & RFS_STRIKEOUT) != 0);
    return font;
}

QString ReportString(const std::string &cp1252)
{
    QString s;
    s.reserve(static_cast<qsizetype>(cp1252.size()));
    for (const char c : cp1252)
        s.append(QChar(rol::cp1252ToUnicode(static_cast<unsigned char>(c))));
    return s;
}

// Narrowest a text is condensed to before it is cut.
constexpr double MIN_CONDENSE = 0.75;

void DrawFittedText(QPainter &painter, const QFontMetricsF &metrics, int x, int y, const QString &s, int iAlignment,
                    int iMaxWidth)
{
    const double dWidth = metrics.horizontalAdvance(s);
    // A text that fits, or that has no limit (0 or less), is drawn at natural width; x is its left
    // edge, right edge or centre according to the alignment.
    if (dWidth <= iMaxWidth || iMaxWidth <= 0) {
        int xStart = x;
        if (iAlignment == RA_RIGHT)
            xStart = x - static_cast<int>(dWidth);
        else if (iAlignment == RA_CENTRE)
            xStart = x - static_cast<int>(dWidth / 2);
        painter.drawText(QPoint(xStart, y), s);
        return;
    }
    QString text = s;
    double dNatural = dWidth;
    double dScale = iMaxWidth / dWidth;
    // Below MIN_CONDENSE the scale stops shrinking and the text is cut with an ellipsis to
    // iMaxWidth / MIN_CONDENSE instead, so it still fits once condensed. Width 200 with limit 180
    // is drawn at scale 0.9; with limit 120 the scale would be 0.6, so it is cut to at most 160
    // and drawn at 0.75.
    if (dScale < MIN_CONDENSE) {
        dScale = MIN_CONDENSE;
        text = metrics.elidedText(s, Qt::ElideRight, iMaxWidth / MIN_CONDENSE);
        dNatural = metrics.horizontalAdvance(text);
    }
    // The anchor is worked out from the condensed width so that right and centred texts keep their
    // edge or centre on x.
    const double dDrawn = dNatural * dScale;
    double xStart = x;
    if (iAlignment == RA_RIGHT)
        xStart = x - dDrawn;
    else if (iAlignment == RA_CENTRE)
        xStart = x - dDrawn / 2;
    // Only x is scaled, around the anchor, and the painter is restored, so later drawing keeps its
    // transform.
    painter.save();
    painter.translate(xStart, y);
    painter.scale(dScale, 1.0);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

QStringList WrapHeadline(const QFontMetricsF &metrics, const QString &s, int iWidth)
{
    // A text that fits when condensed, or a line with no width limit, stays on one line.
    if (iWidth <= 0 || metrics.horizontalAdvance(s) * MIN_CONDENSE <= iWidth)
        return {s};
    // A title breaks where the competition's name and the list's title meet.
    const QString dot = QStringLiteral(" \u00B7 ");
    // This is the separator titleText puts between the competition and the list title, after
    // ReportString has converted it.
    const qsizetype iDot = s.indexOf(dot);
    if (iDot > 0) {
        const QString first = s.left(iDot);
        const QString second = s.mid(iDot + dot.size());
        // The dot splits the text only when both halves fit condensed; the dot and its blanks are
        // dropped.
        if (metrics.horizontalAdvance(first) * MIN_CONDENSE <= iWidth &&
            metrics.horizontalAdvance(second) * MIN_CONDENSE <= iWidth)
            return {first, second};
    }
    // Else at the last blank that leaves a first line of full width.
    for (qsizetype i = s.size() - 1; i > 0; --i) {
        // Searching from the end gives the longest first line that fits at full width; the rest
        // goes on the second line unchecked and is condensed or cut when drawn.
        if (s[i] == QLatin1Char(' ') && metrics.horizontalAdvance(s.left(i)) <= iWidth)
            return {s.left(i), s.mid(i + 1)};
    }
    return {s};
}

// ---- TRenderText ----------------------------------------------------------------------

void TRenderText::setOrigin(int x, int y)
{
    m_xOrigin = x;
    m_yOrigin = y;
    // Moving the origin also restarts the height that getHeight reports.
    m_yCurrent = y;
}

void TRenderText::setWidth(int iWidth)
{
    m_iWidth = iWidth;
}

int TRenderText::getHeight() const
{
    return m_yCurrent - m_yOrigin;
}

void TRenderText::setPainter(QPainter *pPainter)
{
    m_pPainter = pPainter;
}

void TRenderText::draw(const TTextDataContainer &container, bool bExtraSpace)
{
    ROL_ASSERT(m_pPainter != NULL);
    std::string text;
    container.getText(text);
    // An empty text draws nothing and adds no height, not even the extra space.
    if (text.empty())
        return;

    const QFont oldFont = m_pPainter->font();
    int h = 0;
    m_pPainter->setFont(CreateReportFont(m_pPainter, REPORT_FONT_FACE, container.getFontSize(), RFS_BOLD, true, &h));
    // Line height and line spacing come from the font height: a height of 100 gives 120 and 144,
    // and the extra space after the text is 96.
    m_iLineHeight = static_cast<int>(h * 1.2);
    m_iLineSpacing = static_cast<int>(h * 1.44);
    // Called once the headline font is selected, before anything is drawn.
    beforeDrawing();

    const QString s = ReportString(text);
    const QFontMetricsF metrics(m_pPainter->font(), m_pPainter->device());
    const QStringList lines = WrapHeadline(metrics, s, m_iWidth);
    if (m_bDrawing) {
        for (int i = 0; i < lines.size(); ++i) {
            const int y = m_yCurrent + i * m_iLineHeight;
            const int iTextWidth = static_cast<int>(metrics.horizontalAdvance(lines[i]));
            // A line that fits is aligned within the width; one that is too wide is drawn from the
            // left edge, condensed or cut to the width.
            if (iTextWidth <= m_iWidth || m_iWidth <= 0) {
                int x = m_xOrigin;
                if (container.getAlignment() == RA_RIGHT)
                    x = m_xOrigin + m_iWidth - iTextWidth;
                else if (container.getAlignment() == RA_CENTRE)
                    x = m_xOrigin + (m_iWidth - iTextWidth) / 2;
                m_pPainter->drawText(QPoint(x, y), lines[i]);
            } else {
                DrawFittedText(*m_pPainter, metrics, m_xOrigin, y, lines[i], RA_LEFT, m_iWidth);
            }
        }
    }

    // The height advances by every wrapped line even when nothing is painted, so measuring and
    // drawing agree.
    m_yCurrent += static_cast<int>(lines.size()) * m_iLineHeight;
    if (bExtraSpace)
        m_yCurrent += m_iLineSpacing * 2 / 3;

    // The caller's font comes back before afterDrawing runs.
    m_pPainter->setFont(oldFont);
    afterDrawing();
}

// ---- TIRenderTable ----------------------------------------------------------------------

int TIRenderTable::cellPosition(int x, int iCharsPerInch, int iWidth, int iGap) const
{
    // A width of 0 or less adds neither the width nor the gap.
    if (iWidth <= 0)
        return x;
    // The unit is truncated before it is multiplied: with 1440 per inch and 17 characters per inch
    // each character takes 84 units.
    return x + iWidth * (TWIPS_PER_INCH / iCharsPerInch) + iGap;
}

void TIRenderTable::setCharsPerInch(int iCharsPerInch)
{
    // unitWidth and cellPosition divide by this value, so it must be positive before any column is
    // laid out.
    ROL_ASSERT(iCharsPerInch > 0);
    m_iCharsPerInch = iCharsPerInch;
}

void TIRenderTable::setColumnGap(int iGap)
{
    m_iColumnGap = iGap;
}

int TIRenderTable::unitWidth() const
{
    return TWIPS_PER_INCH / m_iCharsPerInch;
}

// ---- TRenderTable -----------------------------------------------------------------------

struct TRenderTable::sMetrics {
    // Keeps the font beside its metrics so that metrics() can tell when the painter's font has
    // changed.
    sMetrics(const QFont &f, QPaintDevice *pDevice)
        : font(f)
        , metrics(f, pDevice)
    {
    }
    QFont font;
    QFontMetricsF metrics;
};

TRenderTable::TRenderTable() = default;
TRenderTable::~TRenderTable() = default;

void TRenderTable::setOrigin(int x, int y)
{
    m_xOrigin = x;
    m_yOrigin = y;
    m_xCurrent = x;
    m_yCurrent = y;
}

void TRenderTable::setWidth(int iWidth)
{
    m_iWidth = iWidth;
}

void TRenderTable::setPainter(QPainter *pPainter)
{
    m_pPainter = pPainter;
}

int TRenderTable::getHeight() const
{
    return m_yCurrent - m_yOrigin;
}

void TRenderTable::layoutColumns(const TTblDtaCntainr &container)
{
    const int u = unitWidth();
    const int g = m_iColumnGap;
    // Columns past MaxColumns are left out, since the per-column arrays hold only that many.
    const int cntColumns = std::min(container.getColumnCount(), static_cast<int>(MaxColumns));
    int x = m_xOrigin;
    for (int c = 0; c < cntColumns; ++c) {
        const int w = u * container.getColumnWidth(c);
        m_Width[c] = w;
        // Each column owns its gap, half on each side. With a unit of 100, a gap of 60, widths 3
        // and 5 and origin 0: column 0 runs from 30 to 330 with centre 180, column 1 from 390 to
        // 890 with centre 640, and the table is 920 wide.
        m_Left[c] = x + g / 2;
        m_Right[c] = m_Left[c] + w;
        m_Centre[c] = m_Left[c] + w / 2;
        x += w + g;
    }
    m_iTableWidth = std::max(x - m_xOrigin, 0);
    switch (container.getTableAlignment()) {
    case RA_RIGHT:
        // m_iOffset shifts every drawn cell; a right-aligned table is moved so that its end meets
        // the width, but never left of the origin.
        m_iOffset = std::max(m_iWidth - m_iTableWidth - m_xOrigin, 0);
        break;
    case RA_CENTRE:
        m_iOffset = (m_iWidth - m_iTableWidth) / 2;
        break;
    default:
        m_iOffset = 0;
        break;
    }
}

void TRenderTable::selectFont(int iSize, int iStyle)
{
    int h = 0;
    m_pPainter->setFont(CreateReportFont(m_pPainter, REPORT_FONT_FACE, iSize, iStyle, true, &h));
    m_iLineHeight = static_cast<int>(h * 1.2);
    m_iLineSpacing = static_cast<int>(h * 1.44);
    // Dropping the cached metrics makes the next metrics() call measure with the font just
    // selected.
    m_pMetrics.reset();
}

const QFontMetricsF &TRenderTable::metrics()
{
    // Text widths of the font selected last; measuring is the costly part of
    // drawing a cell.
    if (!m_pMetrics || m_pMetrics->font != m_pPainter->font())
        m_pMetrics = std::make_unique<sMetrics>(m_pPainter->font(), m_pPainter->device());
    return m_pMetrics->metrics;
}

void TRenderTable::drawCellText(const std::string &text, int iAlignment, int y, int iColumn)
{
    // A cell's text may reach into half of the gap on its open side and no
    // further: the other half belongs to the neighbour.
    const int iHalfGap = m_iColumnGap / 2;
    // Left- and right-aligned cells gain half a gap on their open side; centred cells gain half a
    // gap on both sides.
    drawCellTextWithin(text, iAlignment, y, iColumn,
                       m_Width[iColumn] + (iAlignment == RA_CENTRE ? 2 * iHalfGap : iHalfGap));
}

void TRenderTable::drawCellTextWithin(const std::string &text, int iAlignment, int y, int iColumn, int iMaxWidth)
{
    if (text.empty() || !m_bDrawing)
        return;
    int x = m_Left[iColumn];
    if (iAlignment == RA_RIGHT)
        x = m_Right[iColumn];
    else if (iAlignment == RA_CENTRE)
        x = m_Centre[iColumn];
    // The anchor moves by the table's offset; the limit is kept at 1 or more because
    // DrawFittedText treats 0 or less as no limit.
    DrawFittedText(*m_pPainter, metrics(), x + m_iOffset, y, ReportString(text), iAlignment, std::max(iMaxWidth, 1));
}

void TRenderTable::drawHeaderRow(const TTblDtaCntainr &container)
{
    // Header cells are single lines: a header too wide for its column is condensed or cut, never
    // wrapped.
    selectFont(container.getHeaderFontSize(), RFS_BOLD);
    std::string text;
    for (int c = 0; c < container.getColumnCount(); ++c) {
        text.clear();
        container.getHeaderText(c, text);
        drawCellText(text, container.getColumnAlignment(c), m_yCurrent, c);
    }
    m_yCurrent += m_iLineSpacing;
}

// The pieces of a text too wide for iAvail even condensed: broken at blanks
// (which are dropped) and after hyphens, each piece as long as fits at full
// width, or condensed where that saves lines over two. A word wider than
// iAvail stays whole; drawing condenses or cuts it.
std::vector<QString> WrapCellText(const QFontMetricsF &metrics, const QString &s, int iAvail)
{
    // Without a width limit, or when condensing is enough, the text stays one piece.
    if (iAvail <= 0 || metrics.horizontalAdvance(s) * MIN_CONDENSE <= iAvail)
        return {s};
    std::vector<QString> tokens; // each with the blank or hyphen it ends on
    QString token;
    // Each token keeps the blank or hyphen it ends on, so a hyphen stays at the end of its line
    // and a blank is trimmed away.
    for (const QChar c : s) {
        token += c;
        if (c == QLatin1Char(' ') || c == QLatin1Char('-')) {
            tokens.push_back(token);
            token.clear();
        }
    }
    if (!token.isEmpty())
        tokens.push_back(token);
    // Pieces at full width where that takes two lines at most, else pieces
    // condensed as far as drawing condenses, when that takes fewer lines.
    auto breakUp = [&](double dScale) {
        std::vector<QString> pieces;
        QString line;
        for (const QString &t : tokens) {
            const QString joined = line + t;
            // A line is closed only when it already holds a token, so a token wider than iAvail
            // still starts a line of its own.
            if (!line.isEmpty() && metrics.horizontalAdvance(joined.trimmed()) * dScale > iAvail) {
                pieces.push_back(line.trimmed());
                line = t;
            } else {
                line = joined;
            }
        }
        // Trailing blanks that would make an empty last piece are dropped, but at least one piece
        // is always returned.
        if (!line.trimmed().isEmpty() || pieces.empty())
            pieces.push_back(line.trimmed());
        return pieces;
    };
    std::vector<QString> pieces = breakUp(1.0);
    // Condensed pieces are tried only for three or more lines and are taken only when they save a
    // line.
    if (pieces.size() > 2) {
        std::vector<QString> condensed = breakUp(MIN_CONDENSE);
        if (condensed.size() < pieces.size())
            pieces = std::move(condensed);
    }
    return pieces;
}

// The layout of one body row: its texts, the printed lines each text wraps to, the width each may
// use and the printed line at which each of the container's lines starts.
struct TRenderTable::sRowLayout {
    int cntColumns = 0;
    int cntLines = 0;                         // lines of the row's tallest cell, as the container counts them
    std::vector<std::string> texts;           // [c * cntLines + l]
    std::vector<std::vector<QString>> pieces; // the printed lines of each text
    std::vector<int> avail;                   // width each text may take
    std::vector<int> firstRow;                // printed line on which line l begins
    int cntRows = 0;                          // printed lines of the row
};

void TRenderTable::layoutRow(const TTblDtaCntainr &container, int iRow, sRowLayout &row)
{
    const int cntColumns = container.getColumnCount();
    int cntLines = 0;
    for (int c = 0; c < cntColumns; ++c)
        cntLines = std::max(cntLines, container.getLineCount(c, iRow));
    row.cntColumns = cntColumns;
    row.cntLines = cntLines;
    // Texts are stored column by column: the text of column c, line l sits at c * cntLines + l.
    row.texts.assign(static_cast<std::size_t>(cntColumns * cntLines), std::string());
    row.pieces.assign(row.texts.size(), std::vector<QString>());
    row.avail.assign(row.texts.size(), 0);
    for (int c = 0; c < cntColumns; ++c) {
        // A cell reporting more lines than the row has is cut to the row's count.
        const int cntCellLines = std::min(container.getLineCount(c, iRow), cntLines);
        for (int l = 0; l < cntCellLines; ++l)
            container.getCellData(row.texts[c * cntLines + l], c, iRow, l);
    }
    // A left-aligned text may run on over the cells to its right that are
    // empty on its line, up to the page's right edge, and never into a text;
    // one that does not fit even so goes on over more printed lines.
    const int iHalfGap = m_iColumnGap / 2;
    for (int c = 0; c < cntColumns; ++c) {
        const int iAlignment = container.getColumnAlignment(c);
        for (int l = 0; l < cntLines; ++l) {
            const std::size_t i = static_cast<std::size_t>(c * cntLines + l);
            if (row.texts[i].empty())
                continue;
            // Right-aligned and centred texts never wrap; they get their column plus the gap's
            // halves, as in drawCellText.
            if (iAlignment != RA_LEFT) {
                row.avail[i] = m_Width[c] + (iAlignment == RA_CENTRE ? 2 * iHalfGap : iHalfGap);
                row.pieces[i] = {ReportString(row.texts[i])};
                continue;
            }
            // The page's right edge is taken before the table's offset, since the offset is added
            // again when drawing.
            int xLimit = m_xOrigin + m_iWidth - m_iOffset;
            for (int n = c + 1; n < cntColumns; ++n) {
                if (!row.texts[n * cntLines + l].empty()) {
                    xLimit = m_Left[n] - iHalfGap;
                    break;
                }
            }
            // A text may always use its own column and half a gap, even when a neighbour's text
            // starts closer.
            xLimit = std::max(xLimit, m_Right[c] + iHalfGap);
            row.avail[i] = xLimit - m_Left[c];
            row.pieces[i] = WrapCellText(metrics(), ReportString(row.texts[i]), row.avail[i]);
        }
    }
    // The lines of one index stay side by side in every column: a partner's
    // nation beside the partner's name, however many lines the name takes.
    row.firstRow.assign(static_cast<std::size_t>(cntLines), 0);
    int iAt = 0;
    for (int l = 0; l < cntLines; ++l) {
        row.firstRow[l] = iAt;
        // Each container line takes as many printed lines as its tallest cell, and at least one
        // when all its cells are empty. With two lines, a name wrapped into three pieces and its
        // nation in one, firstRow is {0, 3} and the row takes 4 printed lines.
        int cntPieces = 1;
        for (int c = 0; c < cntColumns; ++c)
            cntPieces = std::max(cntPieces, static_cast<int>(row.pieces[c * cntLines + l].size()));
        iAt += cntPieces;
    }
    row.cntRows = cntLines == 0 ? 0 : iAt;
}

void TRenderTable::drawBodyRow(const TTblDtaCntainr &container, int iRow)
{
    sRowLayout row;
    layoutRow(container, iRow, row);
    // The bottom is found from the layout alone, so a measuring pass moves y exactly as drawing
    // does.
    const int yBottom = m_yCurrent + row.cntRows * m_iLineHeight;
    if (m_bDrawing) {
        for (int c = 0; c < row.cntColumns; ++c) {
            const int iAlignment = container.getColumnAlignment(c);
            for (int l = 0; l < row.cntLines; ++l) {
                const std::size_t i = static_cast<std::size_t>(c * row.cntLines + l);
                if (row.texts[i].empty())
                    continue;
                int x = m_Left[c];
                if (iAlignment == RA_RIGHT)
                    x = m_Right[c];
                else if (iAlignment == RA_CENTRE)
                    x = m_Centre[c];
                for (std::size_t k = 0; k < row.pieces[i].size(); ++k) {
                    const int y = m_yCurrent + (row.firstRow[l] + static_cast<int>(k)) * m_iLineHeight;
                    DrawFittedText(*m_pPainter, metrics(), x + m_iOffset, y, row.pieces[i][k], iAlignment,
                                   std::max(row.avail[i], 1));
                }
            }
        }
    }
    // A row gap swaps the last line's height for a full line spacing: two printed lines of height
    // 120 with spacing 144 advance by 264 instead of 240.
    m_yCurrent = container.getRowGap() ? yBottom - m_iLineHeight + m_iLineSpacing : yBottom;
}

void TRenderTable::drawFooterRow(const TTblDtaCntainr &container)
{
    // The footer uses the header's font size and bold style.
    selectFont(container.getHeaderFontSize(), RFS_BOLD);
    std::string text;
    for (int c = 0; c < container.getColumnCount(); ++c) {
        text.clear();
        container.getFooterText(c, text);
        drawCellText(text, container.getColumnAlignment(c), m_yCurrent, c);
    }
    m_yCurrent += m_iLineSpacing;
}

void TRenderTable::render(const TTblDtaCntainr &container)
{
    // Every row is drawn with no limit, and the header and footer follow the container's settings.
    renderRows(container, 0, INT_MAX, true);
}

// Valid only after layoutColumns and with the body font selected, because the wrapping depends on
// the column edges and the current metrics.
int TRenderTable::rowLines(const TTblDtaCntainr &container, int iRow)
{
    sRowLayout row;
    layoutRow(container, iRow, row);
    return row.cntRows;
}

// Height of the header plus the first row at iRow, measured with their own fonts; the caller's
// font is put back, but the line heights stay those of the body font.
int TRenderTable::headAndRowHeight(const TTblDtaCntainr &container, int iRow)
{
    ROL_ASSERT(m_pPainter != NULL);
    const QFont oldFont = m_pPainter->font();
    int iHeight = 0;
    if (container.isHeaderShown()) {
        selectFont(container.getHeaderFontSize(), RFS_BOLD);
        iHeight += m_iLineSpacing;
    }
    selectFont(container.getBodyFontSize(), 0);
    if (iRow < container.getRowCount()) {
        layoutColumns(container);
        iHeight += rowLines(container, iRow) * m_iLineHeight;
    }
    m_pPainter->setFont(oldFont);
    return iHeight;
}

int TRenderTable::renderRows(const TTblDtaCntainr &container, int iFirstRow, int yLimit, bool bAtLeastOneRow)
{
    ROL_ASSERT(m_pPainter != NULL);
    const int cntRows = container.getRowCount();
    // An empty table, or a start past its end, draws nothing, runs no hooks and reports every row
    // as done.
    if (cntRows <= 0 || iFirstRow >= cntRows)
        return std::max(cntRows, 0);
    // Unless one row is forced, a table whose header and first row would cross yLimit is not
    // started, and iFirstRow comes back so that the caller can retry on a new page.
    if (!bAtLeastOneRow && m_yCurrent + headAndRowHeight(container, iFirstRow) > yLimit)
        return iFirstRow;
    // The header is drawn on every call, so each page of a split table repeats it.
    layoutColumns(container);
    beforeTable();

    const QFont oldFont = m_pPainter->font();
    if (container.isHeaderShown())
        drawHeaderRow(container);
    selectFont(container.getBodyFontSize(), 0);
    int r = iFirstRow;
    for (; r < cntRows; ++r) {
        // A row ends where its last line's text ends: one line height below
        // that line's baseline at most.
        if (r > iFirstRow && m_yCurrent + rowLines(container, r) * m_iLineHeight > yLimit)
            break;
        drawBodyRow(container, r);
    }
    m_pPainter->setFont(oldFont);
    // A table cut short gets afterTable but no footer and no space after it; the returned row is
    // where the next page starts.
    if (r < cntRows) {
        afterTable();
        return r;
    }
    if (container.isFooterShown())
        drawFooterRow(container);
    // Restored again because the footer selected its own font.
    m_pPainter->setFont(oldFont);

    afterTable();
    if (container.getSpaceAfterTable())
        m_yCurrent += static_cast<int>(container.getSpaceFactor() * m_iLineSpacing);
    return cntRows;
}
