#include "reports/rolrtf.h"

#include "platform/rolfileio.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>

#define ROL_MODULE "reports/rolrtf"

// ---- TRtfBuffer -----------------------------------------------------------------------------

TRtfBuffer::TRtfBuffer(std::size_t capacity)
{
    m_text.reserve(capacity);
}

void TRtfBuffer::clear()
{
    m_text.clear();
}

void TRtfBuffer::append(std::string_view markup)
{
    m_text.append(markup);
}

void TRtfBuffer::appendf(const char *pszFormat, ...)
{
    char piece[256];
    va_list args;
    va_start(args, pszFormat);
    va_list again;
    va_copy(again, args);
    const int len = std::vsnprintf(piece, sizeof piece, pszFormat, args);
    va_end(args);
    if (len >= 0 && static_cast<std::size_t>(len) < sizeof piece) {
        m_text.append(piece, static_cast<std::size_t>(len));
    } else if (len > 0) {
        std::string big(static_cast<std::size_t>(len) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), pszFormat, again);
        big.resize(static_cast<std::size_t>(len));
        m_text.append(big);
    }
    va_end(again);
}

void TRtfBuffer::appendText(std::string_view text)
{
    for (const char c : text) {
        if (c == '\\' || c == '{' || c == '}')
            m_text.push_back('\\');
        m_text.push_back(c);
    }
}

// ---- frame and rows --------------------------------------------------------------------------

void RtfBeginDocument(TRtfBuffer &buffer)
{
    buffer.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\n"
                  "{\\fonttbl\n"
                  "{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}\n"
                  "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}\n"
                  "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}\n"
                  "{\\f3\\fswiss\\fprq2\\fcharset0 Arial Narrow;}}\n"
                  "\\pard\\f0\\fs20\\par\n");
}

void RtfEndDocument(TRtfBuffer &buffer)
{
    buffer.append("}\n\n");
}

void RtfRowDefinition(TRtfBuffer &buffer, int iTableAlignment, int iGap, const int *pRight, int cntColumns)
{
    switch (iTableAlignment) {
    case RA_RIGHT:
        buffer.appendf("\\trowd \\trgaph%d\\trqr\\trleft-%d", iGap, iGap);
        break;
    case RA_CENTRE:
        buffer.appendf("\\trowd \\trgaph%d\\trqc\\trleft-%d", iGap, iGap);
        break;
    default:
        buffer.appendf("\\trowd \\trgaph%d\\trleft-%d", iGap, iGap);
        break;
    }
    for (int c = 0; c < cntColumns; ++c)
        buffer.appendf("\\cellx%d", pRight[c]);
    buffer.append("\n");
}

const char *RtfAlignWord(int iAlignment)
{
    switch (iAlignment) {
    case RA_RIGHT:
        return "\\qr ";
    case RA_CENTRE:
        return "\\qc ";
    default:
        return "\\ql ";
    }
}

char RtfAlignLetter(int iAlignment)
{
    switch (iAlignment) {
    case RA_RIGHT:
        return 'r';
    case RA_CENTRE:
        return 'c';
    default:
        return 'l';
    }
}

bool WriteRtfFile(const TRtfBuffer &buffer, const char *pszPath, std::string *pError)
{
    if (pszPath == nullptr)
        return false;
    std::string error;
    if (!rol::replaceFileLocked(pszPath, buffer.text().data(), buffer.size(), error)) {
        rol::errorPrint("%s\n", error.c_str());
        if (pError)
            *pError = error;
        return false;
    }
    return true;
}

// ---- TRenderTextRtf ---------------------------------------------------------------------------

void TRenderTextRtf::setBuffer(TRtfBuffer *pBuffer)
{
    m_pBuffer = pBuffer;
}

void TRenderTextRtf::draw(const TTextDataContainer &container, bool bExtraParagraph)
{
    ROL_ASSERT(m_pBuffer != NULL);
    std::string text;
    container.getText(text);
    if (text.empty())
        return;
    beforeDrawing();
    m_pBuffer->append("\\par");
    switch (container.getAlignment()) {
    case RA_RIGHT:
        m_pBuffer->append("\\qr");
        break;
    case RA_CENTRE:
        m_pBuffer->append("\\qc");
        break;
    default:
        m_pBuffer->append("\\ql");
        break;
    }
    m_pBuffer->appendf("{\\f3\\fs%d\\b ", container.getFontSize() * 2 / 10);
    m_pBuffer->appendText(text);
    m_pBuffer->append("}\\par\n");
    if (bExtraParagraph)
        m_pBuffer->append("\\par\n");
    afterDrawing();
}

// ---- TRenderTableRtf ---------------------------------------------------------------------------

void TRenderTableRtf::setBuffer(TRtfBuffer *pBuffer)
{
    m_pBuffer = pBuffer;
}

void TRenderTableRtf::layoutColumns(const TTblDtaCntainr &container)
{
    const int u = unitWidth();
    const int g = m_iColumnGap;
    m_cntColumns = std::min(container.getColumnCount(), static_cast<int>(MaxColumns));
    int x = 0;
    for (int c = 0; c < m_cntColumns; ++c) {
        const int w = u * container.getColumnWidth(c);
        m_Width[c] = w;
        m_Left[c] = x + g;
        m_Right[c] = m_Left[c] + w;
        m_Centre[c] = m_Left[c] + w / 2;
        x += w + g;
    }
    m_iTableWidth = x;
    m_iOffset = 0;
}

void TRenderTableRtf::rowDefinition(const TTblDtaCntainr &container)
{
    RtfRowDefinition(*m_pBuffer, container.getTableAlignment(), m_iColumnGap, m_Right, m_cntColumns);
}

void TRenderTableRtf::cellStart(const TTblDtaCntainr &container, int iColumn, int iFontSize)
{
    m_pBuffer->append("\\pard ");
    m_pBuffer->append(RtfAlignWord(container.getColumnAlignment(iColumn)));
    m_pBuffer->appendf("\\intbl \\f3\\fs%d ", iFontSize * 2 / 10);
}

void TRenderTableRtf::headerRow(const TTblDtaCntainr &container)
{
    rowDefinition(container);
    std::string text;
    for (int c = 0; c < m_cntColumns; ++c) {
        cellStart(container, c, container.getHeaderFontSize());
        text.clear();
        container.getHeaderText(c, text);
        m_pBuffer->appendText(text);
        m_pBuffer->append("\\cell ");
    }
    m_pBuffer->append("\\row\n");
}

void TRenderTableRtf::bodyRow(const TTblDtaCntainr &container, int iRow)
{
    rowDefinition(container);
    std::string text;
    for (int c = 0; c < m_cntColumns; ++c) {
        cellStart(container, c, container.getBodyFontSize());
        const int cntLines = container.getLineCount(c, iRow);
        for (int l = 0; l < cntLines; ++l) {
            if (l > 0)
                m_pBuffer->append("\\line ");
            text.clear();
            container.getCellData(text, c, iRow, l);
            m_pBuffer->appendText(text);
        }
        m_pBuffer->append("\\cell ");
    }
    m_pBuffer->append("\\row\n");
}

void TRenderTableRtf::footerRow(const TTblDtaCntainr &container)
{
    rowDefinition(container);
    std::string text;
    for (int c = 0; c < m_cntColumns; ++c) {
        cellStart(container, c, container.getFooterFontSize());
        text.clear();
        container.getFooterText(c, text);
        m_pBuffer->appendText(text);
        m_pBuffer->append("\\cell ");
    }
    m_pBuffer->append("\\row\n");
}

void TRenderTableRtf::render(const TTblDtaCntainr &container)
{
    ROL_ASSERT(m_pBuffer != NULL);
    if (container.getRowCount() <= 0)
        return;
    layoutColumns(container);
    beforeTable();
    if (container.isHeaderShown())
        headerRow(container);
    for (int r = 0; r < container.getRowCount(); ++r)
        bodyRow(container, r);
    if (container.isFooterShown())
        footerRow(container);
    afterTable();
}
