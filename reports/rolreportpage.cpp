#include "reports/rolreportpage.h"

#include "model/calc/rolJuryPlacement.h"
#include "model/calc/roltovorder.h"
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"
#include "reports/rollists.h"
#include "reports/rolrender.h"
#include "reports/rolreportresult.h"
#include "reports/rolrtfdocs.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>

#include <cstdio>
#include <utility>

#include <algorithm>
#include <memory>
#include <vector>

#define ROL_MODULE "reports/rolreportpage"

namespace {

const char *const REPORT_NAMES[CNT_REPORT_KINDS] = {"order",  "competitors", "result", "placemarks", "jury",
                                                    "points", "tov",         "marks",  "ceremony"};

// Column gap of every table on a page, in twips.
constexpr int PAGE_COLUMN_GAP = 100;
// Column gap of the tables in a copied document.
constexpr int COPY_COLUMN_GAP = 30;
// Space beside the text of a cell in the copied table of victories.
constexpr int TOV_CELL_PADDING = 20;

const char *const LIST_OF_MARKS = "List of Marks";

// Size of the page footer, in tenths of a point.
constexpr int FOOTER_FONT_SIZE = 90;
// Where content ends above the paper's bottom edge, and the footer's
// baseline, in twips.
constexpr int BOTTOM_MARGIN = 1080;
constexpr int FOOTER_ABOVE_EDGE = 600;
// Labels of the blocks of a wide table of victories.
constexpr int BLOCK_LABEL_FONT_SIZE = 90;

// Has the competition result kind 1..10 (7..10: its compulsory part has that figure)?
bool hasResultKind(_Competition *pComp, int iKind)
{
    const int iFigure = FigureOfResultKind(iKind);
    if (iFigure)
        return pComp->hasResult(RES_COMP) && pComp->data().cntFigures >= iFigure;
    return pComp->hasResult(iKind);
}

// A text fixed when it is built: block labels and the page footer.
class TXDCPlainText : public TTextDataContainer
{
public:
    TXDCPlainText(std::string text, int iFontSize, int iAlignment)
        : m_text(std::move(text))
        , m_iFontSize(iFontSize)
        , m_iAlignment(iAlignment)
    {
    }
    int getAlignment() const override { return m_iAlignment; }
    void getText(std::string &text) const override { text = m_text; }
    int getFontSize() const override { return m_iFontSize; }

private:
    std::string m_text;
    int m_iFontSize;
    int m_iAlignment;
};

// Some of the columns of a table, in the order given: the blocks of a table
// too wide for the page.
class TTDCColumnView : public TTblDtaCntainr
{
public:
    TTDCColumnView(const TTblDtaCntainr &base, std::vector<int> columns)
        : m_base(base)
        , m_columns(std::move(columns))
    {
        for (const int c : m_columns)
            addColumn(base.getColumnWidth(c), base.getColumnAlignment(c));
        setRowCount(base.getRowCount());
        setHeaderShown(base.isHeaderShown());
        setFooterShown(base.isFooterShown());
        setRowGap(base.getRowGap());
        setSpaceAfterTable(base.getSpaceAfterTable());
        setSpaceFactor(base.getSpaceFactor());
    }
    int getHeaderFontSize() const override { return m_base.getHeaderFontSize(); }
    int getFooterFontSize() const override { return m_base.getFooterFontSize(); }
    int getTableAlignment() const override { return m_base.getTableAlignment(); }
    int getBodyFontSize() const override { return m_base.getBodyFontSize(); }
    int getLineCount(int iColumn, int iRow) const override { return m_base.getLineCount(m_columns[iColumn], iRow); }
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override
    {
        m_base.getCellData(text, m_columns[iColumn], iRow, iLine);
    }
    void getHeaderText(int iColumn, std::string &text) const override
    {
        m_base.getHeaderText(m_columns[iColumn], text);
    }
    void getFooterText(int iColumn, std::string &text) const override
    {
        m_base.getFooterText(m_columns[iColumn], text);
    }

private:
    const TTblDtaCntainr &m_base;
    std::vector<int> m_columns;
};

// Lays out a report from the top of its first page down, each element where
// the last ended, and goes on to a new page where the next line or row
// would pass the page's bottom. Every page begins with the headlines
// (printed pages) and the report's title. The same run serves to count the
// pages (nothing drawn), to draw one page, or to draw all of them.
class TPageFlow
{
public:
    static constexpr int MEASURE = -1;
    static constexpr int ALL_PAGES = -2;

    // iTarget: the page to draw, ALL_PAGES or MEASURE. cntPages: the pages
    // the report has (for the footer; 0 when measuring).
    TPageFlow(QPainter &painter, _Competition *pComp, const sPageGeometry &geometry, int iCharsPerInch, int iTarget,
              int cntPages, const std::function<void()> &newPage)
        : m_painter(painter)
        , m_pComp(pComp)
        , m_geometry(geometry)
        , m_iTarget(iTarget)
        , m_cntPages(cntPages)
        , m_newPage(newPage)
        , m_y(geometry.yTop)
    {
        for (TRenderText *pText : {&m_text, &m_probeText}) {
            pText->setPainter(&painter);
            pText->setWidth(geometry.iTextWidth);
        }
        for (TRenderTable *pTable : {&m_table, &m_probeTable}) {
            pTable->setPainter(&painter);
            pTable->setWidth(geometry.iTextWidth);
            pTable->setCharsPerInch(iCharsPerInch);
            pTable->setColumnGap(PAGE_COLUMN_GAP);
        }
        m_probeText.setDrawing(false);
        m_probeTable.setDrawing(false);
        updateDrawing();
    }

    // The title of the report, below the headlines; both begin every page.
    void title(const TTextDataContainer &container, bool bExtraSpace)
    {
        m_pTitle = &container;
        m_bTitleExtraSpace = bExtraSpace;
        if (m_pPlainText != nullptr) {
            if (m_geometry.bHeadlines) {
                plainLine(TTXDCHeadlineChamp(m_pComp));
                plainLine(TTXDCHeadlineVenue(m_pComp));
                plainLine(TTXDCHeadlineDate(m_pComp));
            }
            plainLine(container);
            m_pPlainText->append("\n");
        }
        pageHead();
    }
    void text(const TTextDataContainer &container, bool bExtraSpace = false)
    {
        if (m_pPlainText != nullptr)
            plainLine(container);
        keepTogether(textHeight(container, false));
        m_text.setOrigin(m_geometry.xLeft, m_y);
        m_text.draw(container, bExtraSpace);
        m_y = m_text.currentY();
        m_bPageEmpty = false;
    }
    // Rows go on over pages; the header row is repeated on each, and so is
    // the label above the table when one is given.
    void table(const TTblDtaCntainr &container, const TTextDataContainer *pLabel = nullptr)
    {
        if (m_pPlainText != nullptr)
            plainTable(container);
        const int cntRows = container.getRowCount();
        int iRow = 0;
        for (;;) {
            m_table.setOrigin(m_geometry.xLeft, m_y);
            const int iNext = m_table.renderRows(container, iRow, m_geometry.yBottom, m_bPageEmpty);
            m_y = m_table.currentY();
            if (iNext > iRow)
                m_bPageEmpty = false;
            iRow = iNext;
            if (iRow >= cntRows)
                break;
            m_iRowInTable = iRow;
            pageBreak();
            if (pLabel != nullptr) {
                // The plain text has the label once, above the table.
                std::string *pPlainText = std::exchange(m_pPlainText, nullptr);
                text(*pLabel);
                m_pPlainText = pPlainText;
                m_bPageEmpty = true;
            }
        }
        m_iRowInTable = 0;
        ++m_iTable;
    }
    // Where the pages break, for a document laid out as these pages are.
    void recordBreaks(std::vector<sRtfPageBreak> *pBreaks) { m_pBreaks = pBreaks; }
    // The report as plain text: every line of text, and every row of a
    // table with its cells separated by tabs (the lines of a cell by " / "),
    // the headlines and the title once at the top.
    void recordText(std::string *pText) { m_pPlainText = pText; }
    // The list of marks lists these competitors only (all by default).
    void setSkaterRange(int iFirst, int iLast)
    {
        m_iFirstSkater = iFirst;
        m_iLastSkater = iLast;
    }
    bool listsSkater(int iSkater) const { return iSkater >= m_iFirstSkater && iSkater <= m_iLastSkater; }
    // Goes to a new page unless iHeight fits below the current y (or the
    // page holds nothing yet).
    void keepTogether(int iHeight)
    {
        if (!m_bPageEmpty && m_y + iHeight > m_geometry.yBottom)
            pageBreak();
    }
    void pageBreak()
    {
        if (m_pBreaks != nullptr)
            m_pBreaks->push_back({m_iTable, m_iRowInTable});
        footer();
        ++m_iPage;
        if (m_iTarget == ALL_PAGES && m_newPage)
            m_newPage();
        updateDrawing();
        m_y = m_geometry.yTop;
        pageHead();
    }
    // The footer of the last page.
    void finish() { footer(); }

    int textHeight(const TTextDataContainer &container, bool bExtraSpace)
    {
        m_probeText.setOrigin(0, 0);
        m_probeText.draw(container, bExtraSpace);
        return m_probeText.currentY();
    }
    int tableHeight(const TTblDtaCntainr &container)
    {
        m_probeTable.setOrigin(0, 0);
        m_probeTable.render(container);
        return m_probeTable.currentY();
    }
    int headHeight(const TTblDtaCntainr &container)
    {
        m_probeTable.setOrigin(0, 0);
        return m_probeTable.headAndRowHeight(container, 0);
    }
    // Nothing more to draw: the target page lies behind.
    bool done() const { return m_iTarget >= 0 && m_iPage > m_iTarget; }
    int pageCount() const { return m_iPage + 1; }
    bool secondLanguage() const { return TReportSource(m_pComp).secondLanguage(); }

private:
    void plainLine(const TTextDataContainer &container)
    {
        std::string text;
        container.getText(text);
        if (text.empty())
            return;
        m_pPlainText->append(text);
        m_pPlainText->append("\n");
    }
    void plainTable(const TTblDtaCntainr &container)
    {
        const int cntColumns = container.getColumnCount();
        std::string cell;
        auto endRow = [this](std::string &row) {
            while (!row.empty() && row.back() == '\t')
                row.pop_back();
            m_pPlainText->append(row);
            m_pPlainText->append("\n");
        };
        if (container.isHeaderShown() && container.getRowCount() > 0) {
            std::string row;
            for (int c = 0; c < cntColumns; ++c) {
                cell.clear();
                container.getHeaderText(c, cell);
                row += (c > 0 ? "\t" : "") + cell;
            }
            endRow(row);
        }
        for (int r = 0; r < container.getRowCount(); ++r) {
            std::string row;
            for (int c = 0; c < cntColumns; ++c) {
                if (c > 0)
                    row += '\t';
                const int cntLines = container.getLineCount(c, r);
                bool bAny = false;
                for (int l = 0; l < cntLines; ++l) {
                    cell.clear();
                    container.getCellData(cell, c, r, l);
                    if (cell.empty())
                        continue;
                    row += (bAny ? " / " : "") + cell;
                    bAny = true;
                }
            }
            endRow(row);
        }
    }
    void updateDrawing()
    {
        const bool bDrawing = m_iTarget == ALL_PAGES || m_iTarget == m_iPage;
        m_text.setDrawing(bDrawing);
        m_table.setDrawing(bDrawing);
        m_bDrawing = bDrawing;
    }
    void headline(const TTextDataContainer &container, bool bExtraSpace)
    {
        m_text.setOrigin(m_geometry.xLeft, m_y);
        m_text.draw(container, bExtraSpace);
        m_y = m_text.currentY();
    }
    void pageHead()
    {
        if (m_geometry.bHeadlines) {
            headline(TTXDCHeadlineChamp(m_pComp), false);
            headline(TTXDCHeadlineVenue(m_pComp), false);
            headline(TTXDCHeadlineDate(m_pComp), true);
        }
        if (m_pTitle != nullptr)
            headline(*m_pTitle, m_bTitleExtraSpace);
        m_bPageEmpty = true;
    }
    void footer()
    {
        if (!m_bDrawing || m_cntPages <= 1)
            return;
        char szText[64];
        std::snprintf(szText, sizeof szText, secondLanguage() ? "Page %d of %d" : "Seite %d von %d", m_iPage + 1,
                      m_cntPages);
        TRenderText footer;
        footer.setPainter(&m_painter);
        footer.setWidth(m_geometry.iTextWidth);
        footer.setOrigin(m_geometry.xLeft, m_geometry.yFooter);
        footer.draw(TXDCPlainText(szText, FOOTER_FONT_SIZE, RA_CENTRE), false);
    }

    QPainter &m_painter;
    _Competition *m_pComp;
    sPageGeometry m_geometry;
    int m_iTarget;
    int m_cntPages;
    const std::function<void()> &m_newPage;
    int m_y;
    int m_iPage = 0;
    bool m_bPageEmpty = true;
    bool m_bDrawing = false;
    const TTextDataContainer *m_pTitle = nullptr;
    bool m_bTitleExtraSpace = false;
    int m_iTable = 0;
    int m_iRowInTable = 0;
    std::vector<sRtfPageBreak> *m_pBreaks = nullptr;
    std::string *m_pPlainText = nullptr;
    int m_iFirstSkater = 1;
    int m_iLastSkater = TMaxTene;
    TRenderText m_text;
    TRenderTable m_table;
    TRenderText m_probeText;
    TRenderTable m_probeTable;
};

// The mark tables of one competitor, in page order.
struct TMarkTables {
    explicit TMarkTables(_Competition *pComp)
        : skater(pComp)
        , figures(pComp)
        , shortPart(pComp)
        , longPart(pComp)
    {
    }
    void setSkater(int iSkater)
    {
        skater.setSkater(iSkater);
        figures.setSkater(iSkater);
        shortPart.setSkater(iSkater);
        longPart.setSkater(iSkater);
    }
    std::vector<const TTblDtaCntainr *> tables(const KDA &kda) const
    {
        std::vector<const TTblDtaCntainr *> list{&skater};
        if (kda.bPartActive[PART_COMP])
            list.push_back(&figures);
        if (kda.bPartActive[PART_SHORT])
            list.push_back(&shortPart);
        if (kda.bPartActive[PART_LONG])
            list.push_back(&longPart);
        return list;
    }

    TTDCMarkListSkater skater;
    TTDCMarkListFigures figures;
    TTDCMarkListShort shortPart;
    TTDCMarkListLong longPart;
};

// The stored result, its table of victories and their competitor order.
struct TTovData {
    TReportResult result;
    TOVSortingOrder order;
};

void prepareTov(_Competition *pComp, int iKind, TTovData &data)
{
    LoadReportResult(pComp, iKind, data.result);
    const KDA &kda = pComp->data();
    const int count = data.order.Prepare(&kda, iKind);
    data.order.Fill(&kda, iKind, TOVSortingOrder::IdxOfSkatingOrder(&kda, iKind), count);
}

void checkArgument(eReportKind kind, int iArg)
{
    if (ReportHasArgument(kind))
        ROL_ASSERT(iArg >= 1 && iArg <= ReportArgumentMax(kind));
}

} // namespace

const char *ReportName(eReportKind kind)
{
    return kind >= 0 && kind < CNT_REPORT_KINDS ? REPORT_NAMES[kind] : "";
}

bool ReportKindFromName(const std::string &name, eReportKind *pKind)
{
    for (int k = 0; k < CNT_REPORT_KINDS; ++k) {
        if (name == REPORT_NAMES[k]) {
            *pKind = static_cast<eReportKind>(k);
            return true;
        }
    }
    return false;
}

bool ReportHasArgument(eReportKind kind)
{
    return ReportArgumentMax(kind) > 0;
}

int ReportArgumentMax(eReportKind kind)
{
    switch (kind) {
    case RK_ORDER:
        return 3;
    case RK_RESULT:
    case RK_PLACEMARKS:
    case RK_CEREMONY:
        return 10;
    case RK_POINTS:
    case RK_TOV:
        return 6;
    default:
        return 0;
    }
}

sPageGeometry PreviewPageGeometry()
{
    return sPageGeometry{TWIPS_PER_INCH,
                         TWIPS_PER_INCH,
                         8 * TWIPS_PER_INCH - 2 * TWIPS_PER_INCH,
                         false,
                         A4_HEIGHT_TWIPS - BOTTOM_MARGIN,
                         A4_HEIGHT_TWIPS - FOOTER_ABOVE_EDGE};
}

sPageGeometry PrintedPageGeometry(int iPhysOffsetX, int iPhysOffsetY, int iPhysWidth, int iPhysHeight)
{
    return sPageGeometry{TWIPS_PER_INCH - iPhysOffsetX,
                         TWIPS_PER_INCH - iPhysOffsetY,
                         iPhysWidth - 2 * TWIPS_PER_INCH,
                         true,
                         iPhysHeight - iPhysOffsetY - BOTTOM_MARGIN,
                         iPhysHeight - iPhysOffsetY - FOOTER_ABOVE_EDGE};
}

bool CanShowReport(_Competition *pComp, eReportKind kind, int iArg)
{
    ROL_ASSERT(pComp != NULL);
    checkArgument(kind, iArg);
    const KDA &kda = pComp->data();
    switch (kind) {
    case RK_ORDER: {
        const int cntInOrder = OrderSize(&kda, iArg);
        debugPrint("TTVHFormViewBitmapOrder::canSelect: total number of skaters %d\n", kda.cntSkater);
        debugPrint("TTVHFormViewBitmapOrder::canSelect: Part %d  Number of skaters %d\n", iArg, cntInOrder);
        debugPrint("TTVHFormViewBitmapOrder::canSelect: WTeiln[%d] = %s\n", iArg,
                   kda.bPartActive[iArg] ? "true" : "false");
        return kda.bPartActive[iArg] && cntInOrder > 0;
    }
    case RK_RESULT:
    case RK_PLACEMARKS:
    case RK_CEREMONY:
        return hasResultKind(pComp, iArg);
    case RK_JURY:
        return kda.cntJudges == 1 || kda.cntJudges == 3 || kda.cntJudges == 5 || kda.cntJudges == 7 ||
               kda.cntJudges == 9;
    case RK_POINTS:
    case RK_TOV:
        return pComp->hasResult(iArg);
    case RK_COMPETITORS:
    case RK_MARKLIST:
    default:
        return true;
    }
}

std::string ReportResultError(_Competition *pComp, eReportKind kind, int iArg)
{
    ROL_ASSERT(pComp != NULL);
    checkArgument(kind, iArg);
    switch (kind) {
    case RK_RESULT:
    case RK_PLACEMARKS:
    case RK_CEREMONY:
    case RK_TOV:
        break;
    default:
        return std::string();
    }
    if (iArg < RES_COMP || iArg > RES_COMBINED || !pComp->hasResult(iArg))
        return std::string();
    auto erg = std::make_unique<Erg>();
    const int rc = pComp->loadResult(iArg, erg.get(), nullptr);
    if (rc == RFC_OK)
        return std::string();
    return "result " + std::to_string(iArg) + " cannot be read: " + RolFileCodeText(rc);
}

int MarkListLinesPerCompetitor(const KDA &kda)
{
    // One line per name slot of the kind: a quartet's five members each on their own.
    int lines = std::max(NameSlotsOfKind(kda.Wettbewerb), 1);
    if (kda.bPartActive[PART_COMP])
        lines += 6;
    if (kda.bPartActive[PART_SHORT])
        lines += 4;
    if (kda.bPartActive[PART_LONG])
        lines += 4;
    return lines + 2;
}

int MarkListCompetitorsPerPage(const KDA &kda)
{
    return 48 / MarkListLinesPerCompetitor(kda);
}

int MarkListPageCount(const KDA &kda)
{
    const int cntSkater = std::clamp<int>(kda.cntSkater, 0, TMaxTene);
    const int perPage = MarkListCompetitorsPerPage(kda);
    return (cntSkater + perPage - 1) / perPage;
}

std::string ReportJobTitle(_Competition *pComp, eReportKind kind)
{
    ROL_ASSERT(pComp != NULL);
    switch (kind) {
    case RK_RESULT:
    case RK_PLACEMARKS:
    case RK_TOV:
    case RK_CEREMONY: {
        char title[256];
        pComp->getResultTitle(title, sizeof title);
        return title;
    }
    case RK_MARKLIST:
        return LIST_OF_MARKS;
    default:
        return rol::fieldStr(pComp->data().szCompetition);
    }
}

namespace {

int charsPerInchOf(eReportKind kind)
{
    return kind == RK_ORDER || kind == RK_COMPETITORS || kind == RK_JURY || kind == RK_POINTS ? 10 : 18;
}

// The table of victories; a matrix wider than the page goes in blocks of
// columns, one after the other, each with the competitor's number, name and
// nation in front and the majority value behind, and labelled with the
// columns it holds. A table that fits is one block without a label.
struct sTovBlock {
    std::vector<int> columns;
    std::string label;
};

std::vector<sTovBlock> tovBlocks(const TTDCTovList &list, int iCharsPerInch, int iTextWidth, bool bSecond)
{
    const int u = TWIPS_PER_INCH / iCharsPerInch;
    const int cntColumns = list.getColumnCount();
    int iWidth = 0;
    for (int c = 0; c < cntColumns; ++c)
        iWidth += u * list.getColumnWidth(c) + PAGE_COLUMN_GAP;
    std::vector<sTovBlock> blocks;
    if (iWidth <= iTextWidth) {
        sTovBlock all;
        for (int c = 0; c < cntColumns; ++c)
            all.columns.push_back(c);
        blocks.push_back(std::move(all));
        return blocks;
    }
    const int cntMatrix = cntColumns - 4;
    const int iLast = cntColumns - 1;
    int iFixed = 0;
    for (const int c : {0, 1, 2, iLast})
        iFixed += u * list.getColumnWidth(c) + PAGE_COLUMN_GAP;
    const int iPerBlock = std::max(1, (iTextWidth - iFixed) / (u * list.getColumnWidth(3) + PAGE_COLUMN_GAP));
    for (int iFirst = 0; iFirst < cntMatrix; iFirst += iPerBlock) {
        const int iEnd = std::min(iFirst + iPerBlock, cntMatrix);
        sTovBlock block;
        block.columns = {0, 1, 2};
        for (int k = iFirst; k < iEnd; ++k)
            block.columns.push_back(3 + k);
        block.columns.push_back(iLast);
        char szLabel[80];
        std::snprintf(szLabel, sizeof szLabel, bSecond ? "Columns %d \x96 %d of %d" : "Spalten %d \x96 %d von %d",
                      iFirst + 1, iEnd, cntMatrix);
        block.label = szLabel;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void layoutTov(TPageFlow &flow, const TTDCTovList &list, int iCharsPerInch, int iTextWidth)
{
    for (const sTovBlock &block : tovBlocks(list, iCharsPerInch, iTextWidth, flow.secondLanguage())) {
        if (flow.done())
            break;
        if (block.label.empty()) {
            flow.table(list);
            continue;
        }
        const TTDCColumnView view(list, block.columns);
        const TXDCPlainText label(block.label, BLOCK_LABEL_FONT_SIZE, RA_LEFT);
        flow.keepTogether(flow.textHeight(label, false) + flow.headHeight(view));
        flow.text(label);
        flow.table(view, &label);
    }
}

// Every element of the report, in page order, into the flow.
void layoutReport(TPageFlow &flow, _Competition *pComp, eReportKind kind, int iArg, const sPageGeometry &geometry)
{
    const KDA &kda = pComp->data();
    switch (kind) {
    case RK_ORDER: {
        const TXDCOrderList title(pComp, iArg);
        flow.title(title, true);
        flow.table(TTDCOrderList(pComp, iArg));
        if (iArg == PART_COMP) {
            if (kda.Wettbewerb == CK_Single) {
                const TTDCFigsList figures(pComp);
                const TXDCFigsStartList start(pComp);
                flow.keepTogether(flow.tableHeight(figures) + flow.textHeight(start, false));
                flow.table(figures);
                flow.text(start);
            } else if (kda.Wettbewerb == CK_Dance || kda.Wettbewerb == CK_SoloDance) {
                const TTDCDanceList dances(pComp);
                const TXDCDanceStartList start(pComp);
                flow.keepTogether(flow.tableHeight(dances) + flow.textHeight(start, false));
                flow.table(dances);
                flow.text(start);
            }
        }
        break;
    }
    case RK_COMPETITORS: {
        const TTXDCCompList title(pComp);
        flow.title(title, false);
        flow.table(TTDCCompList(pComp));
        break;
    }
    case RK_RESULT:
    case RK_PLACEMARKS: {
        TReportResult result;
        LoadReportResult(pComp, iArg, result);
        std::unique_ptr<TTextDataContainer> title;
        if (kind == RK_RESULT)
            title = std::make_unique<TXDCResList>(pComp, iArg);
        else
            title = std::make_unique<TXDCPlacemList>(pComp, iArg);
        flow.title(*title, false);
        TTDCResultList list(pComp, iArg);
        list.setResult(result.pErg.get());
        list.setPlacement(result.pPlacement.get());
        flow.table(list);
        const TTDCJuryExtList jury(pComp, iArg, kind == RK_PLACEMARKS, result.pPlacement.get());
        flow.keepTogether(flow.tableHeight(jury));
        flow.table(jury);
        break;
    }
    case RK_JURY: {
        const TXDCJuryList title(pComp);
        flow.title(title, false);
        flow.table(TTDCJuryList(pComp));
        break;
    }
    case RK_POINTS: {
        const TXDCPointsList title(pComp, iArg);
        flow.title(title, false);
        flow.table(TTDCPointsList(pComp, iArg));
        break;
    }
    case RK_TOV: {
        auto data = std::make_unique<TTovData>();
        prepareTov(pComp, iArg, *data);
        const TXDCTovList title(pComp, iArg);
        flow.title(title, false);
        const TTDCTovList list(pComp, iArg, &data->order, data->result.pTov.get(), data->result.pErg.get());
        layoutTov(flow, list, charsPerInchOf(kind), geometry.iTextWidth);
        break;
    }
    case RK_MARKLIST: {
        const TXDCMarkList title;
        flow.title(title, false);
        TMarkTables marks(pComp);
        // A page holds as many competitors as the list's rule gives, or
        // fewer where the page has less room (printed pages carry the
        // headlines).
        const int iPerPage = MarkListCompetitorsPerPage(kda);
        const int cntSkater = std::clamp<int>(kda.cntSkater, 0, TMaxTene);
        int cntOnPage = 0;
        for (int s = 1; s <= cntSkater && !flow.done(); ++s) {
            if (!flow.listsSkater(s))
                continue;
            if (cntOnPage == iPerPage) {
                flow.pageBreak();
                cntOnPage = 0;
            }
            marks.setSkater(s);
            const std::vector<const TTblDtaCntainr *> tables = marks.tables(kda);
            int iHeight = 0;
            for (const TTblDtaCntainr *pTable : tables)
                iHeight += flow.tableHeight(*pTable);
            const int iPage = flow.pageCount();
            flow.keepTogether(iHeight);
            if (flow.pageCount() != iPage)
                cntOnPage = 0;
            for (const TTblDtaCntainr *pTable : tables)
                flow.table(*pTable);
            ++cntOnPage;
        }
        break;
    }
    case RK_CEREMONY: {
        TReportResult result;
        LoadReportResult(pComp, iArg, result);
        const TXDCCeremonyList title(pComp, iArg);
        flow.title(title, false);
        TTDCCeremonyList list(pComp, iArg);
        list.setResult(result.pErg.get());
        flow.table(list);
        break;
    }
    }
    flow.finish();
}

const std::function<void()> NO_NEW_PAGE;

} // namespace

int ReportPageCount(QPainter &painter, _Competition *pComp, eReportKind kind, int iArg, const sPageGeometry &geometry)
{
    ROL_ASSERT(pComp != NULL);
    checkArgument(kind, iArg);
    TPageFlow flow(painter, pComp, geometry, charsPerInchOf(kind), TPageFlow::MEASURE, 0, NO_NEW_PAGE);
    layoutReport(flow, pComp, kind, iArg, geometry);
    return flow.pageCount();
}

namespace {

// Lays the report out on pages of the geometry at iDpi without drawing;
// returns the page count and, when asked, where the pages break and the
// report's plain text (of the competitors iFirst..iLast of a list of marks).
int measureReport(_Competition *pComp, eReportKind kind, int iArg, const sPageGeometry &geometry, int iDpi,
                  std::vector<sRtfPageBreak> *pBreaks, std::string *pText = nullptr, int iFirstSkater = 1,
                  int iLastSkater = TMaxTene)
{
    ROL_ASSERT(pComp != NULL);
    ROL_ASSERT(iDpi > 0);
    checkArgument(kind, iArg);
    // Only the resolution counts: a one-pixel image of that resolution
    // measures as the whole page would.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(static_cast<int>(iDpi / 0.0254 + 0.5));
    device.setDotsPerMeterY(static_cast<int>(iDpi / 0.0254 + 0.5));
    QPainter painter(&device);
    SetTwipsMapping(painter);
    TPageFlow flow(painter, pComp, geometry, charsPerInchOf(kind), TPageFlow::MEASURE, 0, NO_NEW_PAGE);
    flow.recordBreaks(pBreaks);
    flow.recordText(pText);
    flow.setSkaterRange(iFirstSkater, iLastSkater);
    layoutReport(flow, pComp, kind, iArg, geometry);
    return flow.pageCount();
}

// The competitors [*piFirst, *piLast] on page iPage of the list of marks:
// printed pages, or pages of pGeometry at iDpi. A page begins with the
// first table of a competitor. Beyond the last page the range is empty.
void markListPageRange(_Competition *pComp, int iPage, const sPageGeometry *pGeometry, int iDpi, int *piFirst,
                       int *piLast)
{
    const KDA &kda = pComp->data();
    const int cntSkater = std::clamp<int>(kda.cntSkater, 0, TMaxTene);
    const int cntTablesPerSkater = static_cast<int>(TMarkTables(pComp).tables(kda).size());
    std::vector<sRtfPageBreak> breaks;
    if (pGeometry != nullptr)
        measureReport(pComp, RK_MARKLIST, 0, *pGeometry, iDpi, &breaks);
    else
        measureReport(pComp, RK_MARKLIST, 0, PdfPageGeometry(), PDF_RESOLUTION, &breaks);
    std::vector<int> pageFirst{1};
    for (const sRtfPageBreak &b : breaks)
        pageFirst.push_back(b.iTable / cntTablesPerSkater + 1);
    const int cntPages = static_cast<int>(pageFirst.size());
    *piFirst = iPage < cntPages ? pageFirst[static_cast<std::size_t>(iPage)] : cntSkater + 1;
    *piLast = iPage + 1 < cntPages ? pageFirst[static_cast<std::size_t>(iPage) + 1] - 1 : cntSkater;
}

} // namespace

int ReportPageCount(_Competition *pComp, eReportKind kind, int iArg, const sPageGeometry &geometry, int iDpi)
{
    return measureReport(pComp, kind, iArg, geometry, iDpi, nullptr);
}

sPageGeometry PdfPageGeometry()
{
    const QSize paper = QPageSize(QPageSize::A4).sizePixels(PDF_RESOLUTION);
    return PrintedPageGeometry(0, 0, paper.width() * TWIPS_PER_INCH / PDF_RESOLUTION,
                               paper.height() * TWIPS_PER_INCH / PDF_RESOLUTION);
}

sRtfPageLayout ReportRtfPageLayout(_Competition *pComp, eReportKind kind, int iArg)
{
    sRtfPageLayout layout;
    layout.cntPages = measureReport(pComp, kind, iArg, PdfPageGeometry(), PDF_RESOLUTION, &layout.breaks);
    layout.bSecondLanguage = TReportSource(pComp).secondLanguage();
    const TTXDCHeadlineChamp champ(pComp);
    const TTXDCHeadlineVenue venue(pComp);
    const TTXDCHeadlineDate date(pComp);
    // As on the printed page: the date keeps a space below, the empty
    // headlines take no line.
    for (const TTextDataContainer *pLine :
         {static_cast<const TTextDataContainer *>(&champ), static_cast<const TTextDataContainer *>(&venue),
          static_cast<const TTextDataContainer *>(&date)}) {
        std::string text;
        pLine->getText(text);
        if (!text.empty())
            layout.headlines.push_back({text, pLine->getFontSize(), pLine == &date});
    }
    return layout;
}

std::string BuildReportText(_Competition *pComp, eReportKind kind, int iArg, int iPage,
                            const sPageGeometry *pMarkListPages, int iMarkListDpi)
{
    ROL_ASSERT(pComp != NULL);
    checkArgument(kind, iArg);
    int iFirst = 1;
    int iLast = TMaxTene;
    if (kind == RK_MARKLIST && iPage >= 0)
        markListPageRange(pComp, iPage, pMarkListPages, iMarkListDpi, &iFirst, &iLast);
    std::string text;
    measureReport(pComp, kind, iArg, PdfPageGeometry(), PDF_RESOLUTION, nullptr, &text, iFirst, iLast);
    return text;
}

int MarkListPrintedPageCount(_Competition *pComp)
{
    return measureReport(pComp, RK_MARKLIST, 0, PdfPageGeometry(), PDF_RESOLUTION, nullptr);
}

void DrawReportPage(QPainter &painter, _Competition *pComp, eReportKind kind, int iArg, int iPage,
                    const sPageGeometry &geometry)
{
    ROL_ASSERT(iPage >= 0);
    const int cntPages = ReportPageCount(painter, pComp, kind, iArg, geometry);
    if (iPage >= cntPages)
        return;
    TPageFlow flow(painter, pComp, geometry, charsPerInchOf(kind), iPage, cntPages, NO_NEW_PAGE);
    layoutReport(flow, pComp, kind, iArg, geometry);
}

int DrawReportPages(QPainter &painter, _Competition *pComp, eReportKind kind, int iArg, const sPageGeometry &geometry,
                    const std::function<void()> &newPage)
{
    const int cntPages = ReportPageCount(painter, pComp, kind, iArg, geometry);
    TPageFlow flow(painter, pComp, geometry, charsPerInchOf(kind), TPageFlow::ALL_PAGES, cntPages, newPage);
    layoutReport(flow, pComp, kind, iArg, geometry);
    return cntPages;
}

namespace {

// The RTF document of a report, without the file copy.
void buildReportRtf(TRtfBuffer *pBuffer, _Competition *pComp, eReportKind kind, int iArg, int iPage,
                    bool bResultInformation, const sPageGeometry *pMarkListPages, int iMarkListDpi)
{
    sRtfPageLayout layout = ReportRtfPageLayout(pComp, kind, iArg);
    switch (kind) {
    case RK_ORDER:
        WriteSkatingOrderRtf(pBuffer, pComp, iArg, nullptr, &layout);
        return;
    case RK_RESULT:
        WriteResultRtf(pBuffer, pComp, iArg, &layout);
        return;
    case RK_PLACEMARKS:
        if (bResultInformation)
            WriteResultInfoRtf(pBuffer, pComp, iArg, &layout);
        else
            WriteResultRtf(pBuffer, pComp, iArg, &layout);
        return;
    case RK_JURY:
        WriteJuryRtf(pBuffer, pComp, nullptr, &layout);
        return;
    default:
        break;
    }

    const KDA &kda = pComp->data();
    TMarkTables marks(pComp);
    // The list of marks: the competitors of printed page iPage (or of the
    // page of pMarkListPages), or of every page.
    int iFirst = 1;
    int iLast = std::clamp<int>(kda.cntSkater, 0, TMaxTene);
    if (kind == RK_MARKLIST && iPage >= 0) {
        markListPageRange(pComp, iPage, pMarkListPages, iMarkListDpi, &iFirst, &iLast);
        // One printed page: the word processor lays it out on one page.
        layout.breaks.clear();
        layout.cntPages = 1;
    }

    pBuffer->clear();
    RtfBeginDocument(*pBuffer, layout);
    TRenderTextRtf text;
    text.setBuffer(pBuffer);
    TRtfPageCursor cursor(&layout);
    TRenderTableRtf table;
    table.setBuffer(pBuffer);
    table.setCharsPerInch(charsPerInchOf(kind));
    table.setColumnGap(kind == RK_MARKLIST || kind == RK_TOV ? PAGE_COLUMN_GAP : COPY_COLUMN_GAP);
    // The two-digit cells of the table of victories need the room of the
    // gaps, as on the printed page.
    if (kind == RK_TOV)
        table.setCellPadding(TOV_CELL_PADDING);

    std::unique_ptr<TTextDataContainer> title;
    switch (kind) {
    case RK_COMPETITORS:
        title = std::make_unique<TTXDCCompList>(pComp);
        break;
    case RK_POINTS:
        title = std::make_unique<TXDCPointsList>(pComp, iArg);
        break;
    case RK_TOV:
        title = std::make_unique<TXDCTovList>(pComp, iArg);
        break;
    case RK_CEREMONY:
        title = std::make_unique<TXDCCeremonyList>(pComp, iArg);
        break;
    case RK_MARKLIST:
        title = std::make_unique<TXDCMarkList>();
        break;
    default:
        break;
    }
    const auto newPage = [&] {
        RtfPageHead(*pBuffer, layout, true);
        if (title)
            text.draw(*title, true);
    };
    table.setPages(&cursor, newPage);
    if (title)
        text.draw(*title, true);

    switch (kind) {
    case RK_COMPETITORS:
        table.render(TTDCCompList(pComp));
        break;
    case RK_POINTS:
        table.render(TTDCPointsList(pComp, iArg));
        break;
    case RK_TOV: {
        auto data = std::make_unique<TTovData>();
        prepareTov(pComp, iArg, *data);
        const TTDCTovList list(pComp, iArg, &data->order, data->result.pTov.get(), data->result.pErg.get());
        // The blocks of the printed page, so that each fits the page's width.
        int iTable = 0;
        for (const sTovBlock &block :
             tovBlocks(list, charsPerInchOf(kind), PdfPageGeometry().iTextWidth, layout.bSecondLanguage)) {
            if (block.label.empty()) {
                table.render(list);
            } else {
                // A block's label goes on the page of its table.
                if (cursor.take(iTable, 0))
                    newPage();
                // Out of the table above.
                pBuffer->append("\\pard\\plain\\f0\\fs20 ");
                text.draw(TXDCPlainText(block.label, BLOCK_LABEL_FONT_SIZE, RA_LEFT), false);
                table.render(TTDCColumnView(list, block.columns));
            }
            ++iTable;
        }
        break;
    }
    case RK_CEREMONY: {
        TReportResult result;
        LoadReportResult(pComp, iArg, result);
        TTDCCeremonyList list(pComp, iArg);
        list.setResult(result.pErg.get());
        table.render(list);
        break;
    }
    case RK_MARKLIST: {
        for (int s = iFirst; s <= iLast; ++s) {
            marks.setSkater(s);
            const std::vector<const TTblDtaCntainr *> tables = marks.tables(kda);
            for (std::size_t t = 0; t < tables.size(); ++t) {
                table.render(*tables[t]);
                // The tables of one competitor stay together.
                pBuffer->appendf(
                    t + 1 < tables.size() ? "\\pard\\plain\\keepn \\fs%d \\par" : "\\pard\\plain \\fs%d \\par", 18);
            }
            pBuffer->appendf("\\pard\\plain \\fs%d \\par", 18);
        }
        break;
    }
    default:
        break;
    }
    RtfEndDocument(*pBuffer);
}

} // namespace

bool BuildReportRtf(TRtfBuffer *pBuffer, _Competition *pComp, eReportKind kind, int iArg, int iPage,
                    bool bResultInformation, const char *pszFileCopy, std::string *pFileError,
                    const sPageGeometry *pMarkListPages, int iMarkListDpi)
{
    ROL_ASSERT(pBuffer != NULL);
    ROL_ASSERT(pComp != NULL);
    checkArgument(kind, iArg);
    buildReportRtf(pBuffer, pComp, kind, iArg, iPage, bResultInformation, pMarkListPages, iMarkListDpi);
    // The result documents are not kept in the file; a jury that makes no
    // document leaves the file as it was.
    if (pszFileCopy == nullptr || kind == RK_RESULT || kind == RK_PLACEMARKS || pBuffer->empty())
        return true;
    return WriteRtfFile(*pBuffer, pszFileCopy, pFileError);
}
