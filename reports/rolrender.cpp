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
    painter.setWindow(0, 0, TWIPS_PER_INCH, TWIPS_PER_INCH);
    painter.setViewport(0, 0, pDevice->logicalDpiX(), pDevice->logicalDpiY());
}

QFont CreateReportFont(QPainter *pPainter, const char *pszFace, int iSize, int iStyle, bool bUseLogPixels, int *pHeight)
{
    ROL_ASSERT(pPainter != NULL);
    const QPaintDevice *pDevice = pPainter->device();
    double dPixelsPerInch = pDevice->logicalDpiY();
    if (!bUseLogPixels && pDevice->heightMM() > 0)
        dPixelsPerInch = pDevice->height() * 25.4 / pDevice->heightMM();
    const int yDevice = static_cast<int>(iSize * dPixelsPerInch / 72.0);

    // The conversion to logical units must not depend on where the caller has
    // moved the origin or what it has rotated: only the mapping's scale counts.
    pPainter->save();
    pPainter->setWorldTransform(QTransform());
    if (pPainter->viewTransformEnabled()) {
        const QRect window = pPainter->window();
        const QRect viewport = pPainter->viewport();
        pPainter->setWindow(0, 0, window.width(), window.height());
        pPainter->setViewport(0, 0, viewport.width(), viewport.height());
    }
    const QTransform toLogical = pPainter->combinedTransform().inverted();
    const double yLogical = toLogical.map(QLineF(0, 0, 0, yDevice)).length();
    pPainter->restore();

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
    if (dScale < MIN_CONDENSE) {
        dScale = MIN_CONDENSE;
        text = metrics.elidedText(s, Qt::ElideRight, iMaxWidth / MIN_CONDENSE);
        dNatural = metrics.horizontalAdvance(text);
    }
    const double dDrawn = dNatural * dScale;
    double xStart = x;
    if (iAlignment == RA_RIGHT)
        xStart = x - dDrawn;
    else if (iAlignment == RA_CENTRE)
        xStart = x - dDrawn / 2;
    painter.save();
    painter.translate(xStart, y);
    painter.scale(dScale, 1.0);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

// ---- TRenderText ----------------------------------------------------------------------

void TRenderText::setOrigin(int x, int y)
{
    m_xOrigin = x;
    m_yOrigin = y;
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
    if (text.empty())
        return;

    const QFont oldFont = m_pPainter->font();
    int h = 0;
    m_pPainter->setFont(CreateReportFont(m_pPainter, REPORT_FONT_FACE, container.getFontSize(), RFS_BOLD, true, &h));
    m_iLineHeight = static_cast<int>(h * 1.2);
    m_iLineSpacing = static_cast<int>(h * 1.44);
    beforeDrawing();

    if (m_bDrawing) {
        const QString s = ReportString(text);
        const QFontMetricsF metrics(m_pPainter->font(), m_pPainter->device());
        const int iTextWidth = static_cast<int>(metrics.horizontalAdvance(s));
        if (iTextWidth <= m_iWidth || m_iWidth <= 0) {
            int x = m_xOrigin;
            if (container.getAlignment() == RA_RIGHT)
                x = m_xOrigin + m_iWidth - iTextWidth;
            else if (container.getAlignment() == RA_CENTRE)
                x = m_xOrigin + (m_iWidth - iTextWidth) / 2;
            m_pPainter->drawText(QPoint(x, m_yCurrent), s);
        } else {
            DrawFittedText(*m_pPainter, metrics, m_xOrigin, m_yCurrent, s, RA_LEFT, m_iWidth);
        }
    }

    m_yCurrent += m_iLineHeight;
    if (bExtraSpace)
        m_yCurrent += m_iLineSpacing * 2 / 3;

    m_pPainter->setFont(oldFont);
    afterDrawing();
}

// ---- TIRenderTable ----------------------------------------------------------------------

int TIRenderTable::cellPosition(int x, int iCharsPerInch, int iWidth, int iGap) const
{
    if (iWidth <= 0)
        return x;
    return x + iWidth * (TWIPS_PER_INCH / iCharsPerInch) + iGap;
}

void TIRenderTable::setCharsPerInch(int iCharsPerInch)
{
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
    const int cntColumns = std::min(container.getColumnCount(), static_cast<int>(MaxColumns));
    int x = m_xOrigin;
    for (int c = 0; c < cntColumns; ++c) {
        const int w = u * container.getColumnWidth(c);
        m_Width[c] = w;
        m_Left[c] = x + g / 2;
        m_Right[c] = m_Left[c] + w;
        m_Centre[c] = m_Left[c] + w / 2;
        x += w + g;
    }
    m_iTableWidth = std::max(x - m_xOrigin, 0);
    switch (container.getTableAlignment()) {
    case RA_RIGHT:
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
    DrawFittedText(*m_pPainter, metrics(), x + m_iOffset, y, ReportString(text), iAlignment, std::max(iMaxWidth, 1));
}

void TRenderTable::drawHeaderRow(const TTblDtaCntainr &container)
{
    selectFont(container.getHeaderFontSize(), RFS_BOLD);
    std::string text;
    for (int c = 0; c < container.getColumnCount(); ++c) {
        text.clear();
        container.getHeaderText(c, text);
        drawCellText(text, container.getColumnAlignment(c), m_yCurrent, c);
    }
    m_yCurrent += m_iLineSpacing;
}

void TRenderTable::drawBodyRow(const TTblDtaCntainr &container, int iRow)
{
    const int cntColumns = container.getColumnCount();
    int cntRowLines = 0;
    for (int c = 0; c < cntColumns; ++c)
        cntRowLines = std::max(cntRowLines, container.getLineCount(c, iRow));
    const int yBottom = m_yCurrent + cntRowLines * m_iLineHeight;
    if (m_bDrawing) {
        // Every text of the row first: a left-aligned text may run on over
        // the cells to its right that are empty on its line, up to the
        // page's right edge, and never into a text.
        std::vector<std::string> texts(static_cast<std::size_t>(cntColumns * cntRowLines));
        for (int c = 0; c < cntColumns; ++c) {
            const int cntLines = std::min(container.getLineCount(c, iRow), cntRowLines);
            for (int l = 0; l < cntLines; ++l)
                container.getCellData(texts[c * cntRowLines + l], c, iRow, l);
        }
        const int iHalfGap = m_iColumnGap / 2;
        for (int c = 0; c < cntColumns; ++c) {
            const int iAlignment = container.getColumnAlignment(c);
            for (int l = 0; l < cntRowLines; ++l) {
                const std::string &text = texts[c * cntRowLines + l];
                if (text.empty())
                    continue;
                const int y = m_yCurrent + l * m_iLineHeight;
                if (iAlignment != RA_LEFT) {
                    drawCellText(text, iAlignment, y, c);
                    continue;
                }
                int xLimit = m_xOrigin + m_iWidth - m_iOffset;
                for (int n = c + 1; n < cntColumns; ++n) {
                    if (!texts[n * cntRowLines + l].empty()) {
                        xLimit = m_Left[n] - iHalfGap;
                        break;
                    }
                }
                xLimit = std::max(xLimit, m_Right[c] + iHalfGap);
                drawCellTextWithin(text, iAlignment, y, c, xLimit - m_Left[c]);
            }
        }
    }
    m_yCurrent = container.getRowGap() ? yBottom - m_iLineHeight + m_iLineSpacing : yBottom;
}

void TRenderTable::drawFooterRow(const TTblDtaCntainr &container)
{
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
    renderRows(container, 0, INT_MAX, true);
}

int TRenderTable::rowLines(const TTblDtaCntainr &container, int iRow)
{
    int cntLines = 0;
    for (int c = 0; c < container.getColumnCount(); ++c)
        cntLines = std::max(cntLines, container.getLineCount(c, iRow));
    return cntLines;
}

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
    if (iRow < container.getRowCount())
        iHeight += rowLines(container, iRow) * m_iLineHeight;
    m_pPainter->setFont(oldFont);
    return iHeight;
}

int TRenderTable::renderRows(const TTblDtaCntainr &container, int iFirstRow, int yLimit, bool bAtLeastOneRow)
{
    ROL_ASSERT(m_pPainter != NULL);
    const int cntRows = container.getRowCount();
    if (cntRows <= 0 || iFirstRow >= cntRows)
        return std::max(cntRows, 0);
    if (!bAtLeastOneRow && m_yCurrent + headAndRowHeight(container, iFirstRow) > yLimit)
        return iFirstRow;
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
    if (r < cntRows) {
        afterTable();
        return r;
    }
    if (container.isFooterShown())
        drawFooterRow(container);
    m_pPainter->setFont(oldFont);

    afterTable();
    if (container.getSpaceAfterTable())
        m_yCurrent += static_cast<int>(container.getSpaceFactor() * m_iLineSpacing);
    return cntRows;
}
