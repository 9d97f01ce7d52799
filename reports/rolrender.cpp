#include "reports/rolrender.h"

#include "platform/codepage.h"
#include "platform/rolplatform.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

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

    const QString s = ReportString(text);
    const int iTextWidth =
        static_cast<int>(QFontMetricsF(m_pPainter->font(), m_pPainter->device()).horizontalAdvance(s));
    int x = m_xOrigin;
    if (container.getAlignment() == RA_RIGHT)
        x = m_xOrigin + m_iWidth - iTextWidth;
    else if (container.getAlignment() == RA_CENTRE)
        x = m_xOrigin + (m_iWidth - iTextWidth) / 2;
    m_pPainter->drawText(QPoint(x, m_yCurrent), s);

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
}

void TRenderTable::drawCellText(const std::string &text, int iAlignment, int y, int iColumn)
{
    if (text.empty())
        return;
    const QString s = ReportString(text);
    int x = m_Left[iColumn];
    if (iAlignment == RA_RIGHT || iAlignment == RA_CENTRE) {
        const double dWidth = QFontMetricsF(m_pPainter->font(), m_pPainter->device()).horizontalAdvance(s);
        x = iAlignment == RA_RIGHT ? m_Right[iColumn] - static_cast<int>(dWidth)
                                   : m_Centre[iColumn] - static_cast<int>(dWidth / 2);
    }
    m_pPainter->drawText(QPoint(x + m_iOffset, y), s);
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
    std::string text;
    int yBottom = m_yCurrent;
    for (int c = 0; c < container.getColumnCount(); ++c) {
        const int cntLines = container.getLineCount(c, iRow);
        int y = m_yCurrent;
        for (int l = 0; l < cntLines; ++l) {
            text.clear();
            container.getCellData(text, c, iRow, l);
            drawCellText(text, container.getColumnAlignment(c), y, c);
            y += m_iLineHeight;
        }
        yBottom = std::max(yBottom, y);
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
    ROL_ASSERT(m_pPainter != NULL);
    if (container.getRowCount() <= 0)
        return;
    layoutColumns(container);
    beforeTable();

    const QFont oldFont = m_pPainter->font();
    if (container.isHeaderShown())
        drawHeaderRow(container);
    selectFont(container.getBodyFontSize(), 0);
    for (int r = 0; r < container.getRowCount(); ++r)
        drawBodyRow(container, r);
    m_pPainter->setFont(oldFont);
    if (container.isFooterShown())
        drawFooterRow(container);
    m_pPainter->setFont(oldFont);

    afterTable();
    if (container.getSpaceAfterTable())
        m_yCurrent += static_cast<int>(container.getSpaceFactor() * m_iLineSpacing);
}
