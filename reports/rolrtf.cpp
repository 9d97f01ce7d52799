/*
 * Builds RTF documents in a growable string buffer. TRtfBuffer collects markup and escaped text,
 * and RtfBeginDocument with pageSetup writes the font table, the A4 page and the page-count
 * footer. RtfPageHead writes a page's headlines. TRenderTableRtf lays out its columns from the
 * container's widths and writes one RTF row per header, body and footer row, condensing body text
 * that would not fit its cell. A TRtfPageCursor walks the layout's page breaks while tables are
 * rendered in the order the breaks count them; each break calls the newPage callback and repeats
 * the header row.
 */
#include "reports/rolrtf.h"

#include "platform/rolfileio.h"
#include "reports/rolrender.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>

#define ROL_MODULE "reports/rolrtf"

// ---- TRtfBuffer -----------------------------------------------------------------------------

TRtfBuffer::TRtfBuffer(std::size_t capacity)
{
    // The capacity is only reserved; append grows the string past it whenever a document needs
    // more.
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
    // Most control words fit in 256 bytes, and vsnprintf returns the full length needed even when
    // it truncates, which decides whether a second pass is made.
    char piece[256];
    va_list args;
    va_start(args, pszFormat);
    va_list again;
    // The copy must be taken before the first vsnprintf reads args, since a va_list cannot be read
    // again afterwards.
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
        // Only the three RTF special characters get a backslash, so a{b} becomes a\{b\}; every
        // other byte, those above 127 included, passes unchanged under code page 1252.
        if (c == '\\' || c == '{' || c == '}')
            m_text.push_back('\\');
        m_text.push_back(c);
    }
}

// ---- pages -----------------------------------------------------------------------------------

namespace {

// A4 paper and the margins of the printed page, in twips. The PDF draws the
// first headline's baseline one inch below the paper's edge; a word
// processor puts the top of the first line at the margin, so its margin is
// a line's ascent less.
constexpr int RTF_PAPER_WIDTH = 11906;
constexpr int RTF_PAPER_HEIGHT = 16838;
constexpr int RTF_MARGIN_SIDE = 1440;
constexpr int RTF_MARGIN_TOP = 1200;
constexpr int RTF_MARGIN_BOTTOM = 1080;
constexpr int RTF_FOOTER_FROM_EDGE = 600;
// Size of the page footer in half-points (9 pt, as on the printed page).
constexpr int RTF_FOOTER_SIZE = 18;

void pageSetup(TRtfBuffer &buffer, const sRtfPageLayout &layout)
{
    // 1440 twips are one inch, so each side margin is an inch, and \footery puts the footer 600
    // twips above the paper's lower edge.
    buffer.appendf("\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d\\footery%d\n", RTF_PAPER_WIDTH,
                   RTF_PAPER_HEIGHT, RTF_MARGIN_SIDE, RTF_MARGIN_SIDE, RTF_MARGIN_TOP, RTF_MARGIN_BOTTOM,
                   RTF_FOOTER_FROM_EDGE);
    // A one-page report gets no footer. The \fldrslt values are what a reader shows before
    // updating the fields: page 1 and the layout's count, e.g. Seite 1 von 3.
    if (layout.cntPages > 1) {
        buffer.appendf("{\\footer\\pard\\qc{\\f3\\fs%d %s {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} %s "
                       "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt %d}}}\\par}\n",
                       RTF_FOOTER_SIZE, layout.bSecondLanguage ? "Page" : "Seite",
                       layout.bSecondLanguage ? "of" : "von", layout.cntPages);
    }
}

} // namespace

bool TRtfPageCursor::take(int iTable, int iRow)
{
    // A cursor built without a layout never reports a page break.
    if (m_pLayout == nullptr)
        return false;
    const std::vector<sRtfPageBreak> &breaks = m_pLayout->breaks;
    bool bTaken = false;
    // The loop expects breaks sorted by table, then row, and stops at the first one after (iTable,
    // iRow). With breaks (0,5) and (1,0), take(0,4) returns false, and take(1,0) then consumes
    // both and returns true once.
    while (m_iNext < breaks.size()) {
        const sRtfPageBreak &b = breaks[m_iNext];
        if (b.iTable > iTable || (b.iTable == iTable && b.iRow > iRow))
            break;
        bTaken = true;
        ++m_iNext;
    }
    return bTaken;
}

void RtfPageHead(TRtfBuffer &buffer, const sRtfPageLayout &layout, bool bNewPage)
{
    // Without headlines a new page is marked only by an empty 10-point paragraph carrying \pagebb;
    // on the first page nothing is written.
    if (layout.headlines.empty()) {
        if (bNewPage)
            buffer.append("\\pard\\pagebb\\plain\\f0\\fs20\\par\n");
        return;
    }
    bool bFirst = true;
    for (const sRtfHeadline &headline : layout.headlines) {
        buffer.append("\\pard\\plain");
        // \pagebb goes on the first headline only, so the whole block opens the new page; \keepn
        // keeps each headline on the page of the paragraph after it.
        if (bFirst && bNewPage)
            buffer.append("\\pagebb");
        // The line of the printed page: 1.2 times the font's size, and two
        // thirds of 1.44 times it after a headline with extra space.
        const int iLine = headline.iFontSize * 2 * 12 / 10;
        buffer.appendf("\\keepn\\qc\\sl-%d\\slmult0", iLine);
        // With extra space the same 140 gives 140*2*144/100 = 403, then *2/3 = 268 twips after the
        // paragraph, each integer division rounding down.
        if (headline.bExtraSpace)
            buffer.appendf("\\sa%d", headline.iFontSize * 2 * 144 / 100 * 2 / 3);
        // Half-points for \fs: 140 tenths become 28, i.e. 14 pt; \f3 is the Arial Narrow of the
        // font table.
        buffer.appendf("{\\f3\\fs%d\\b ", headline.iFontSize * 2 / 10);
        buffer.appendText(headline.text);
        buffer.append("}\\par\n");
        bFirst = false;
    }
    // What follows has its own paragraph and character formatting.
    buffer.append("\\pard\\plain\\f0\\fs20 ");
}

// ---- frame and rows --------------------------------------------------------------------------

void RtfBeginDocument(TRtfBuffer &buffer, const sRtfPageLayout &layout)
{
    // Code page 1252 and charset 0 let the records' Windows-1252 bytes pass through appendText
    // unchanged; headlines and cells select \f3 by its number here.
    buffer.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\n"
                  "{\\fonttbl\n"
                  "{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}\n"
                  "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}\n"
                  "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}\n"
                  "{\\f3\\fswiss\\fprq2\\fcharset0 Arial Narrow;}}\n");
    pageSetup(buffer, layout);
    // bNewPage is false because the document already begins on its first page.
    RtfPageHead(buffer, layout, false);
    buffer.append("\\pard\\f0\\fs20\\par\n");
}

void RtfBeginDocument(TRtfBuffer &buffer)
{
    // A default layout has one page and no headlines or breaks, so only page size and margins are
    // written.
    RtfBeginDocument(buffer, sRtfPageLayout());
}

void RtfEndDocument(TRtfBuffer &buffer)
{
    buffer.append("}\n\n");
}

void RtfRowDefinition(TRtfBuffer &buffer, int iTableAlignment, int iGap, const int *pRight, int cntColumns,
                      eRtfRowKind rowKind)
{
    switch (iTableAlignment) {
    case RA_RIGHT:
        // Shifting the row left by the gap (\trleft-) puts the first cell's text, inset by
        // \trgaph, at the left margin; \trqr and \trqc align the whole row.
        buffer.appendf("\\trowd \\trgaph%d\\trqr\\trleft-%d", iGap, iGap);
        break;
    case RA_CENTRE:
        buffer.appendf("\\trowd \\trgaph%d\\trqc\\trleft-%d", iGap, iGap);
        break;
    default:
        buffer.appendf("\\trowd \\trgaph%d\\trleft-%d", iGap, iGap);
        break;
    }
    // \trkeep keeps a row from breaking across pages; \trhdr marks a header row that a word
    // processor repeats at the top of following pages.
    buffer.append(rowKind == RTF_ROW_HEADER ? "\\trkeep\\trhdr" : "\\trkeep");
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
    // A null path writes nothing and returns false without setting *pError.
    if (pszPath == nullptr)
        return false;
    std::string error;
    // A failure is reported twice: printed through errorPrint and, when asked for, handed to the
    // caller.
    if (!rol::replaceFileLocked(pszPath, buffer.text().data(), buffer.size(), error)) {
        rol::errorPrint("%s\n", error.c_str());
        if (pError)
            *pError = error;
        return false;
    }
    return true;
}

// ---- fitted cell texts ---------------------------------------------------------------------

namespace {

// Narrowest condensing, in per cent, as on the printed page.
constexpr int MIN_CHAR_SCALE = 75;
// The font measured at this pixel size: one em is this many units.
constexpr int MEASURE_EM = 1000;

// Width of a text in "Arial Narrow" of iHalfPoints, in twips.
double rtfTextWidth(const std::string &text, int iHalfPoints)
{
    // Built once on first use; a pixel size of 1000 makes the measured advance come out in
    // thousandths of an em.
    static const QFont font = [] {
        QFont f(QString::fromLatin1(REPORT_FONT_FACE));
        f.setPixelSize(MEASURE_EM);
        return f;
    }();
    // A half-point is 10 twips, so one em at iHalfPoints is iHalfPoints*10 twips: an advance of
    // 500 at 20 half-points gives 500*200/1000 = 100 twips.
    static const QFontMetricsF metrics(font);
    // One em is the font's size: half-points x 10 twips.
    return metrics.horizontalAdvance(ReportString(text)) * iHalfPoints * 10.0 / MEASURE_EM;
}

} // namespace

void RtfAppendFittedText(TRtfBuffer &buffer, const std::string &text, int iHalfPoints, int iWidth)
{
    // Measuring needs a QFont and so a QGuiApplication; without one, as with nothing to fit or no
    // width, the text is written plain.
    if (text.empty() || iWidth <= 0 || QGuiApplication::instance() == nullptr) {
        buffer.appendText(text);
        return;
    }
    // A little room for the word processor's own rounding.
    const double dWidth = rtfTextWidth(text, iHalfPoints) * 1.03;
    // A text that fits, with its 3 per cent allowance, is written without a group.
    if (dWidth <= iWidth) {
        buffer.appendText(text);
        return;
    }
    // At 20 half-points with dWidth 1030, a 900-twip cell gives scale 87, above the floor, so only
    // \charscalex87 is written. A 600-twip cell gives 58, so the scale is held at 75 and the size
    // drops to 20*600*100/(1030*75) = 15 half-points.
    int iScale = static_cast<int>(100.0 * iWidth / dWidth);
    int iSize = iHalfPoints;
    if (iScale < MIN_CHAR_SCALE) {
        iSize = std::max(1, static_cast<int>(iHalfPoints * iWidth * 100.0 / (dWidth * MIN_CHAR_SCALE)));
        iScale = MIN_CHAR_SCALE;
    }
    // \fs is written only when the size changed; the braces confine scaling and size to this text.
    if (iSize != iHalfPoints)
        buffer.appendf("{\\fs%d\\charscalex%d ", iSize, iScale);
    else
        buffer.appendf("{\\charscalex%d ", iScale);
    buffer.appendText(text);
    buffer.append("}");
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
    // An empty text returns before beforeDrawing, so neither hook runs for it.
    if (text.empty())
        return;
    beforeDrawing();
    // \par closes the open paragraph, so the headline always begins a paragraph of its own.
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

void TRenderTableRtf::setPages(TRtfPageCursor *pCursor, std::function<void()> newPage)
{
    // Until setPages is called m_pPages stays null and no page breaks are written.
    m_pPages = pCursor;
    m_newPage = std::move(newPage);
}

void TRenderTableRtf::layoutColumns(const TTblDtaCntainr &container)
{
    // With unit 100, gap 60 and widths 3 and 2, column 0 gets left 60, right 360, centre 210, and
    // column 1 gets left 420, right 620; the table width is 620.
    const int u = unitWidth();
    const int g = m_iColumnGap;
    // Columns beyond MaxColumns are dropped, since the position arrays hold no more.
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

void TRenderTableRtf::rowDefinition(const TTblDtaCntainr &container, eRtfRowKind rowKind)
{
    // The gap written as \trgaph is the cell padding when one is set (non-negative), else the
    // column gap.
    RtfRowDefinition(*m_pBuffer, container.getTableAlignment(), m_iCellPadding >= 0 ? m_iCellPadding : m_iColumnGap,
                     m_Right, m_cntColumns, rowKind);
}

void TRenderTableRtf::cellStart(const TTblDtaCntainr &container, int iColumn, int iFontSize)
{
    // \pard resets the paragraph so one cell's alignment does not carry into the next; \intbl
    // places the paragraph in the row.
    m_pBuffer->append("\\pard ");
    m_pBuffer->append(RtfAlignWord(container.getColumnAlignment(iColumn)));
    m_pBuffer->appendf("\\intbl \\f3\\fs%d ", iFontSize * 2 / 10);
}

void TRenderTableRtf::headerRow(const TTblDtaCntainr &container)
{
    rowDefinition(container, RTF_ROW_HEADER);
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
    rowDefinition(container, RTF_ROW_BODY);
    std::string text;
    for (int c = 0; c < m_cntColumns; ++c) {
        cellStart(container, c, container.getBodyFontSize());
        const int cntLines = container.getLineCount(c, iRow);
        // The cell reaches from the last boundary to its own; its text keeps
        // the padding on both sides.
        const int iPadding = m_iCellPadding >= 0 ? m_iCellPadding : m_iColumnGap;
        // Between two right boundaries lie the column's width and one gap: width 300, gap 60 and
        // padding 20 leave 300+60-40 = 320 twips for text, or 240 with the padding at the gap.
        const int iTextWidth = m_Width[c] + m_iColumnGap - 2 * iPadding;
        for (int l = 0; l < cntLines; ++l) {
            if (l > 0)
                m_pBuffer->append("\\line ");
            text.clear();
            container.getCellData(text, c, iRow, l);
            // Each line of a cell is fitted on its own, converted from tenths of a point to
            // half-points; \line keeps the lines in one cell.
            RtfAppendFittedText(*m_pBuffer, text, container.getBodyFontSize() * 2 / 10, iTextWidth);
        }
        m_pBuffer->append("\\cell ");
    }
    m_pBuffer->append("\\row\n");
}

void TRenderTableRtf::footerRow(const TTblDtaCntainr &container)
{
    rowDefinition(container, RTF_ROW_BODY);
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
    // The counter advances even for a container without rows, so every rendered container keeps
    // its own index in the layout's breaks.
    const int iTable = m_iTable++;
    if (container.getRowCount() <= 0)
        return;
    layoutColumns(container);
    beforeTable();
    // take consumes a due break even when no newPage callback is set, keeping the cursor in step
    // with the tables.
    auto pageBegins = [&](int iRow) { return m_pPages != nullptr && m_pPages->take(iTable, iRow); };
    // A break before row 0 comes before the header row, so the new page opens with its head and
    // then the table's header.
    if (pageBegins(0) && m_newPage)
        m_newPage();
    if (container.isHeaderShown())
        headerRow(container);
    for (int r = 0; r < container.getRowCount(); ++r) {
        if (r > 0 && pageBegins(r)) {
            // The table ends on this page and goes on below the next page's
            // head with its header row.
            if (m_newPage)
                m_newPage();
            if (container.isHeaderShown())
                headerRow(container);
        }
        bodyRow(container, r);
    }
    // The footer row follows the last body row on whatever page that is; no break is checked for
    // it.
    if (container.isFooterShown())
        footerRow(container);
    afterTable();
}
