#include "reports/rolreportpage.h"

#include "model/src/rolJuryPlacement.h"
#include "model/src/rolcompetition.h"
#include "model/src/roltovorder.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"
#include "reports/rollists.h"
#include "reports/rolrender.h"
#include "reports/rolreportresult.h"
#include "reports/rolrtfdocs.h"

#include <QPainter>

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

KDA &kdaOf(_Competition *pComp)
{
    KDA *pKda = nullptr;
    pComp->getKDA(&pKda);
    return *pKda;
}

// Has the competition result kind 1..10 (7..10: its compulsory part has that figure)?
bool hasResultKind(_Competition *pComp, int iKind)
{
    const int iFigure = FigureOfResultKind(iKind);
    if (iFigure)
        return pComp->hasResult(RES_COMP) && kdaOf(pComp).cntFigures >= iFigure;
    return pComp->hasResult(iKind);
}

// Lays out one page from the top down: each element starts where the last ended.
class TPageWriter
{
public:
    TPageWriter(QPainter &painter, const sPageGeometry &geometry, int iCharsPerInch)
        : m_geometry(geometry)
        , m_y(geometry.yTop)
    {
        m_text.setPainter(&painter);
        m_text.setWidth(geometry.iTextWidth);
        m_table.setPainter(&painter);
        m_table.setWidth(geometry.iTextWidth);
        m_table.setCharsPerInch(iCharsPerInch);
        m_table.setColumnGap(PAGE_COLUMN_GAP);
    }

    void text(const TTextDataContainer &container, bool bExtraSpace = false)
    {
        m_text.setOrigin(m_geometry.xLeft, m_y);
        m_text.draw(container, bExtraSpace);
        m_y = m_text.currentY();
    }
    void table(const TTblDtaCntainr &container)
    {
        m_table.setOrigin(m_geometry.xLeft, m_y);
        m_table.render(container);
        m_y = m_table.currentY();
    }
    void headlines(_Competition *pComp)
    {
        if (!m_geometry.bHeadlines)
            return;
        text(TTXDCHeadlineChamp(pComp));
        text(TTXDCHeadlineVenue(pComp));
        text(TTXDCHeadlineDate(pComp), true);
    }

private:
    sPageGeometry m_geometry;
    int m_y;
    TRenderText m_text;
    TRenderTable m_table;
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
    const KDA &kda = kdaOf(pComp);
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
    return sPageGeometry{TWIPS_PER_INCH, TWIPS_PER_INCH, 8 * TWIPS_PER_INCH - 2 * TWIPS_PER_INCH, false};
}

sPageGeometry PrintedPageGeometry(int iPhysOffsetX, int iPhysOffsetY, int iPhysWidth)
{
    return sPageGeometry{TWIPS_PER_INCH - iPhysOffsetX, TWIPS_PER_INCH - iPhysOffsetY, iPhysWidth - 2 * TWIPS_PER_INCH,
                         true};
}

bool CanShowReport(_Competition *pComp, eReportKind kind, int iArg)
{
    ROL_ASSERT(pComp != NULL);
    checkArgument(kind, iArg);
    const KDA &kda = kdaOf(pComp);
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

int MarkListLinesPerCompetitor(const KDA &kda)
{
    int lines = kda.Wettbewerb == CK_Single || kda.Wettbewerb == CK_SoloDance ? 1 : 2;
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

int ReportPageCount(_Competition *pComp, eReportKind kind)
{
    ROL_ASSERT(pComp != NULL);
    if (kind != RK_MARKLIST)
        return 1;
    return std::max(MarkListPageCount(kdaOf(pComp)), 1);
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
        return rol::fieldStr(kdaOf(pComp).szCompetition);
    }
}

void DrawReportPage(QPainter &painter, _Competition *pComp, eReportKind kind, int iArg, int iPage,
                    const sPageGeometry &geometry)
{
    ROL_ASSERT(pComp != NULL);
    checkArgument(kind, iArg);
    const KDA &kda = kdaOf(pComp);
    const int iCharsPerInch =
        kind == RK_ORDER || kind == RK_COMPETITORS || kind == RK_JURY || kind == RK_POINTS ? 10 : 18;
    TPageWriter page(painter, geometry, iCharsPerInch);
    page.headlines(pComp);

    switch (kind) {
    case RK_ORDER:
        page.text(TXDCOrderList(pComp, iArg), true);
        page.table(TTDCOrderList(pComp, iArg));
        if (iArg == PART_COMP) {
            if (kda.Wettbewerb == CK_Single) {
                page.table(TTDCFigsList(pComp));
                page.text(TXDCFigsStartList(pComp));
            } else if (kda.Wettbewerb == CK_Dance || kda.Wettbewerb == CK_SoloDance) {
                page.table(TTDCDanceList(pComp));
                page.text(TXDCDanceStartList(pComp));
            }
        }
        break;
    case RK_COMPETITORS:
        page.text(TTXDCCompList(pComp));
        page.table(TTDCCompList(pComp));
        break;
    case RK_RESULT:
    case RK_PLACEMARKS: {
        TReportResult result;
        LoadReportResult(pComp, iArg, result);
        if (kind == RK_RESULT)
            page.text(TXDCResList(pComp, iArg));
        else
            page.text(TXDCPlacemList(pComp, iArg));
        TTDCResultList list(pComp, iArg);
        list.setResult(result.pErg.get());
        list.setPlacement(result.pPlacement.get());
        page.table(list);
        page.table(TTDCJuryExtList(pComp, iArg, kind == RK_PLACEMARKS, result.pPlacement.get()));
        break;
    }
    case RK_JURY:
        page.text(TXDCJuryList(pComp));
        page.table(TTDCJuryList(pComp));
        break;
    case RK_POINTS:
        page.text(TXDCPointsList(pComp, iArg));
        page.table(TTDCPointsList(pComp, iArg));
        break;
    case RK_TOV: {
        auto data = std::make_unique<TTovData>();
        prepareTov(pComp, iArg, *data);
        page.text(TXDCTovList(pComp, iArg));
        page.table(TTDCTovList(pComp, iArg, &data->order, data->result.pTov.get(), data->result.pErg.get()));
        break;
    }
    case RK_MARKLIST: {
        page.text(TXDCMarkList());
        int iFirst = 0;
        int iLast = 0;
        markListRange(kda, iPage, &iFirst, &iLast);
        TMarkTables marks(pComp);
        for (int s = iFirst; s <= iLast; ++s) {
            marks.setSkater(s);
            for (const TTblDtaCntainr *pTable : marks.tables(kda))
                page.table(*pTable);
        }
        break;
    }
    case RK_CEREMONY: {
        TReportResult result;
        LoadReportResult(pComp, iArg, result);
        page.text(TXDCCeremonyList(pComp, iArg));
        TTDCCeremonyList list(pComp, iArg);
        list.setResult(result.pErg.get());
        page.table(list);
        break;
    }
    }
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
        const KDA &kda = kdaOf(pComp);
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
