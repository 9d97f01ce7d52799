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
        pageHead();
    }
    void text(const TTextDataContainer &container, bool bExtraSpace = false)
    {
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
            pageBreak();
            if (pLabel != nullptr) {
                text(*pLabel);
                m_bPageEmpty = true;
            }
        }
    }
    // Goes to a new page unless iHeight fits below the current y (or the
    // page holds nothing yet).
    void keepTogether(int iHeight)
    {
        if (!m_bPageEmpty && m_y + iHeight > m_geometry.yBottom)
            pageBreak();
    }
    void pageBreak()
    {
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
    // Column layout of the table on this page: its width in twips.
    int tableWidth(const TTblDtaCntainr &container)
    {
        m_probeTable.setOrigin(m_geometry.xLeft, 0);
        m_probeTable.layoutColumns(container);
        return m_probeTable.tableWidth();
    }
    // Nothing more to draw: the target page lies behind.
    bool done() const { return m_iTarget >= 0 && m_iPage > m_iTarget; }
    int pageCount() const { return m_iPage + 1; }
    bool secondLanguage() const { return TReportSource(m_pComp).secondLanguage(); }

private:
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
    TRenderText m_text;
    TRenderTable m_table;
    TRenderText m_probeText;
    TRenderTable m_probeTable;
};

// Competitors 1-based on mark-list page iPage (every one for a negative
// page): [first, last].
void markListRange(const KDA &kda, int iPage, int *piFirst, int *piLast)
{
    const int cntSkater = std::clamp<int>(kda.cntSkater, 0, TMaxTene);
    if (iPage < 0) {
        *piFirst = 1;
        *piLast = cntSkater;
        return;
    }
    const int perPage = MarkListCompetitorsPerPage(kda);
    *piFirst = iPage * perPage + 1;
    *piLast = std::min((iPage + 1) * perPage, cntSkater);
}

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
// columns it holds.
void layoutTov(TPageFlow &flow, const TTDCTovList &list, int iCharsPerInch, int iTextWidth)
{
    if (flow.tableWidth(list) <= iTextWidth) {
        flow.table(list);
        return;
    }
    const int cntMatrix = list.getColumnCount() - 4;
    const int u = TWIPS_PER_INCH / iCharsPerInch;
    const int iLast = list.getColumnCount() - 1;
    int iFixed = 0;
    for (const int c : {0, 1, 2, iLast})
        iFixed += u * list.getColumnWidth(c) + PAGE_COLUMN_GAP;
    const int iPerBlock = std::max(1, (iTextWidth - iFixed) / (u * list.getColumnWidth(3) + PAGE_COLUMN_GAP));
    const bool bSecond = flow.secondLanguage();
    for (int iFirst = 0; iFirst < cntMatrix && !flow.done(); iFirst += iPerBlock) {
        const int iEnd = std::min(iFirst + iPerBlock, cntMatrix);
        std::vector<int> columns{0, 1, 2};
        for (int k = iFirst; k < iEnd; ++k)
            columns.push_back(3 + k);
        columns.push_back(iLast);
        const TTDCColumnView block(list, std::move(columns));
        char szLabel[80];
        std::snprintf(szLabel, sizeof szLabel, bSecond ? "Columns %d \x96 %d of %d" : "Spalten %d \x96 %d von %d",
                      iFirst + 1, iEnd, cntMatrix);
        const TXDCPlainText label(szLabel, BLOCK_LABEL_FONT_SIZE, RA_LEFT);
        flow.keepTogether(flow.textHeight(label, false) + flow.headHeight(block));
        flow.text(label);
        flow.table(block, &label);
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

int ReportPageCount(_Competition *pComp, eReportKind kind, int iArg, const sPageGeometry &geometry, int iDpi)
{
    ROL_ASSERT(iDpi > 0);
    // Only the resolution counts: a one-pixel image of that resolution
    // measures as the whole page would.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(static_cast<int>(iDpi / 0.0254 + 0.5));
    device.setDotsPerMeterY(static_cast<int>(iDpi / 0.0254 + 0.5));
    QPainter painter(&device);
    SetTwipsMapping(painter);
    return ReportPageCount(painter, pComp, kind, iArg, geometry);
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

void BuildReportRtf(TRtfBuffer *pBuffer, _Competition *pComp, eReportKind kind, int iArg, int iPage,
                    bool bResultInformation, const char *pszFileCopy)
{
    ROL_ASSERT(pBuffer != NULL);
    ROL_ASSERT(pComp != NULL);
    checkArgument(kind, iArg);
    switch (kind) {
    case RK_ORDER:
        WriteSkatingOrderRtf(pBuffer, pComp, iArg, pszFileCopy);
        return;
    case RK_RESULT:
        WriteResultRtf(pBuffer, pComp, iArg);
        return;
    case RK_PLACEMARKS:
        if (bResultInformation)
            WriteResultInfoRtf(pBuffer, pComp, iArg);
        else
            WriteResultRtf(pBuffer, pComp, iArg);
        return;
    case RK_JURY:
        WriteJuryRtf(pBuffer, pComp, pszFileCopy);
        return;
    default:
        break;
    }

    pBuffer->clear();
    RtfBeginDocument(*pBuffer);
    TRenderTextRtf text;
    text.setBuffer(pBuffer);
    TRenderTableRtf table;
    table.setBuffer(pBuffer);
    table.setCharsPerInch(kind == RK_TOV ? 12 : kind == RK_MARKLIST ? 18 : 10);
    table.setColumnGap(kind == RK_MARKLIST ? PAGE_COLUMN_GAP : COPY_COLUMN_GAP);

    switch (kind) {
    case RK_COMPETITORS:
        text.draw(TTXDCCompList(pComp), true);
        table.render(TTDCCompList(pComp));
        break;
    case RK_POINTS:
        text.draw(TXDCPointsList(pComp, iArg), true);
        table.render(TTDCPointsList(pComp, iArg));
        break;
    case RK_TOV: {
        auto data = std::make_unique<TTovData>();
        prepareTov(pComp, iArg, *data);
        text.draw(TXDCTovList(pComp, iArg), true);
        table.render(TTDCTovList(pComp, iArg, &data->order, data->result.pTov.get(), data->result.pErg.get()));
        break;
    }
    case RK_CEREMONY: {
        TReportResult result;
        LoadReportResult(pComp, iArg, result);
        text.draw(TXDCCeremonyList(pComp, iArg), true);
        TTDCCeremonyList list(pComp, iArg);
        list.setResult(result.pErg.get());
        table.render(list);
        break;
    }
    case RK_MARKLIST: {
        const KDA &kda = pComp->data();
        text.draw(TXDCMarkList(), true);
        int iFirst = 0;
        int iLast = 0;
        markListRange(kda, iPage, &iFirst, &iLast);
        TMarkTables marks(pComp);
        for (int s = iFirst; s <= iLast; ++s) {
            marks.setSkater(s);
            for (const TTblDtaCntainr *pTable : marks.tables(kda)) {
                table.render(*pTable);
                pBuffer->appendf("\\pard\\plain \\fs%d \\par", 18);
            }
            pBuffer->appendf("\\pard\\plain \\fs%d \\par", 18);
        }
        break;
    }
    default:
        break;
    }
    RtfEndDocument(*pBuffer);
    if (pszFileCopy != nullptr)
        WriteRtfFile(*pBuffer, pszFileCopy);
}
