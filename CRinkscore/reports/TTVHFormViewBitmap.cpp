/*
 * Carries out what a report node's handler does with its report: it shows one page in the preview
 * window, prints chosen pages through the print dialog onto a printer or into a PDF file, and
 * copies the report to the clipboard as RTF and plain text. Each handler keeps its report kind and
 * argument, the page shown, the page count, the reason its stored result cannot be read, and a
 * status text for the main window. doBefore, doPrint, doCopy and canSelect read the stored result
 * again before they act, so m_unreadable follows the competition's latest state, and print and
 * copy are refused while it is set.
 */
#include "CRinkscore/reports/TTVHFormViewBitmap.h"

#include "CRinkscore/reports/TFormViewBitmap.h"
#include "CRinkscore/reports/printdialog.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/rolplatform.h"
#include "platform/rolsystem.h"
#include "reports/rolrender.h"
#include "reports/rolrtf.h"
#include "reports/rolrtfdocs.h"

#include <QByteArray>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <new>

#define ROL_MODULE "CRinkscore/reports/TTVHFormViewBitmap"

namespace {

// Device units to twips at the given resolution.
int toTwips(int iDeviceUnits, int iPixelsPerInch)
{
    // Integer arithmetic multiplies before dividing, so 300 device units at 600 pixels per inch
    // give exactly half of TWIPS_PER_INCH; a resolution of 0 or less gives 0 instead of a division
    // by zero.
    return iPixelsPerInch > 0 ? iDeviceUnits * TWIPS_PER_INCH / iPixelsPerInch : 0;
}

// A4 paper width in twips, and the resolution at which the print dialog's
// page count is taken.
constexpr int A4_WIDTH_TWIPS = 11906;
constexpr int PRINT_COUNT_DPI = 1200;

} // namespace

void PutReportOnClipboard(const std::string &rtf, const std::string &text)
{
    if (QGuiApplication::instance() == nullptr)
        return;
    QClipboard *pClipboard = QGuiApplication::clipboard();
    if (pClipboard == nullptr)
        return;
    // The same RTF bytes go under both format names, so a reader that looks for either name finds
    // the document; the plain text goes through ReportString.
    const QByteArray bytes(rtf.data(), static_cast<qsizetype>(rtf.size()));
    auto *pMime = new QMimeData;
    pMime->setData(QStringLiteral("text/rtf"), bytes);
    pMime->setData(QStringLiteral("Rich Text Format"), bytes);
    pMime->setText(ReportString(text));
    // setMimeData hands the QMimeData to the clipboard, which owns it from then on.
    pClipboard->setMimeData(pMime);
}

std::vector<int> PagesToPrint(const QPrinter &printer, int cntPages, int iSelectedPage)
{
    std::vector<int> pages;
    // A report of no pages prints nothing, whatever the range.
    if (cntPages <= 0)
        return pages;
    switch (printer.printRange()) {
    case QPrinter::PageRange: {
        const QPageRanges ranges = printer.pageRanges();
        // Page numbers in the range are 1-based and become 0-based indexes, and numbers beyond
        // cntPages are never asked for; an empty range list counts as all pages, so with 4 pages
        // and the range 2-3 the result is 1 and 2.
        for (int p = 1; p <= cntPages; ++p) {
            if (ranges.isEmpty() || ranges.contains(p))
                pages.push_back(p - 1);
        }
        break;
    }
    case QPrinter::Selection:
    case QPrinter::CurrentPage:
        // A preview page outside the report is pulled inside it: with 5 pages a selected page 7
        // prints index 4, and -1 prints index 0.
        pages.push_back(std::clamp(iSelectedPage, 0, cntPages - 1));
        break;
    case QPrinter::AllPages:
        for (int p = 0; p < cntPages; ++p)
            pages.push_back(p);
        break;
    }
    return pages;
}

int PrintReport(QPrinter &printer, _Competition *pComp, eReportKind kind, int iArg, const std::vector<int> &pages)
{
    ROL_ASSERT(pComp != NULL);
    // With no pages no painter is begun, so no print job or empty PDF file is started and the
    // result is 0.
    if (pages.empty())
        return 0;
    printer.setDocName(ReportString(ReportJobTitle(pComp, kind)));
    QPainter painter;
    // A painter that cannot begin means the printer cannot be started or the PDF file cannot be
    // opened; the caller reports that for -1.
    if (!painter.begin(&printer))
        return -1;
    int cntPrinted = 0;
    bool bFirst = true;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The resolution, printable size, paper size and offset are read anew for each page in
        // device pixels and turned into twips, the unit that SetTwipsMapping puts on the painter.
        const int iLogX = printer.logicalDpiX();
        const int iLogY = printer.logicalDpiY();
        const int iPageWidth = printer.width();
        const int iPageHeight = printer.height();
        const QPageLayout layout = printer.pageLayout();
        const QRect paper = layout.fullRectPixels(printer.resolution());
        // The device's origin is the corner of the printable area, which
        // lies at the margins on the paper unless the printer paints the
        // full page.
        const QPoint offset =
            printer.fullPage() ? QPoint(0, 0) : layout.paintRectPixels(printer.resolution()).topLeft();

        SetTwipsMapping(painter);
        const int iLPLogX = toTwips(iLogX, iLogX);
        const int iLPLogY = toTwips(iLogY, iLogY);
        const int iLPPageWidth = toTwips(iPageWidth, iLogX);
        const int iLPPageHeight = toTwips(iPageHeight, iLogY);
        const int iLPPhysWidth = toTwips(paper.width(), iLogX);
        const int iLPPhysHeight = toTwips(paper.height(), iLogY);
        const int iLPPhysOfsX = toTwips(offset.x(), iLogX);
        const int iLPPhysOfsY = toTwips(offset.y(), iLogY);
        const sPageGeometry geometry = PrintedPageGeometry(iLPPhysOfsX, iLPPhysOfsY, iLPPhysWidth, iLPPhysHeight);

        debugPrint("Competitor: iLogX      %5d    iLogY      %5d\n", iLogX, iLogY);
        debugPrint("Competitor: Pg width   %5d    Pg height  %5d\n", iPageWidth, iPageHeight);
        debugPrint("Competitor: Py width   %5d    Py height  %5d\n", paper.width(), paper.height());
        debugPrint("Competitor: Py Ofs x   %5d    Py Ofs y   %5d\n", offset.x(), offset.y());
        debugPrint("Competitor: LP LogX    %5d    LP LogY    %5d\n", iLPLogX, iLPLogY);
        debugPrint("Competitor: LP Pg Wdth %5d    LP Pg Hght %5d\n", iLPPageWidth, iLPPageHeight);
        debugPrint("Competitor: LP PhyWdth %5d    LP PhyHght %5d\n", iLPPhysWidth, iLPPhysHeight);
        debugPrint("Competitor: LP PhyOfsX %5d    LP PhyOfsY %5d\n", iLPPhysOfsX, iLPPhysOfsY);
        debugPrint("Competitor: xPos       %5d    yPos       %5d\n", geometry.xLeft, geometry.yTop);

        // The dialog counted the pages on A4; another paper may have fewer.
        if (pages[i] >= ReportPageCount(painter, pComp, kind, iArg, geometry))
            continue;
        if (!bFirst)
            printer.newPage();
        bFirst = false;
        DrawReportPage(painter, pComp, kind, iArg, pages[i], geometry);
        ++cntPrinted;
    }
    // A failing end, such as a file that cannot be finished, turns the whole run into -1 even when
    // pages were drawn.
    return painter.end() ? cntPrinted : -1;
}

std::string PrintPdfFileName(_Competition *pComp, eReportKind kind, int iArg)
{
    ROL_ASSERT(pComp != NULL);
    QString name;
    // Letters and digits of the job title are kept; each run of other characters becomes one
    // underscore, and a leading run is dropped, so "  Ladies - Free!" gives "Ladies_Free_" before
    // the trailing underscores are chopped to "Ladies_Free".
    for (const QChar c : ReportString(ReportJobTitle(pComp, kind))) {
        if (c.isLetterOrNumber())
            name.append(c);
        else if (!name.isEmpty() && !name.endsWith(QLatin1Char('_')))
            name.append(QLatin1Char('_'));
    }
    while (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    // A title with no letter or digit falls back to the report's name.
    if (name.isEmpty())
        name = QString::fromLatin1(ReportName(kind));
    // Reports with an argument get it after a dash, as "Ladies_Free-3", so the parts or result
    // kinds of one report get files of their own.
    if (ReportHasArgument(kind))
        name += QLatin1Char('-') + QString::number(iArg);
    const QString folder = QString::fromLocal8Bit(rol::documentsFolder().c_str());
    return QDir(folder).filePath(name + QStringLiteral(".pdf")).toLocal8Bit().toStdString();
}

// ---- TTVHFormViewBitmap -----------------------------------------------------------------

TTVHFormViewBitmap::TTVHFormViewBitmap(TFormViewBitmap *pForm, eReportKind kind, int iArg)
    : m_pForm(pForm)
    , m_kind(kind)
    , iPartNum(iArg)
{
    // The argument must lie within 1..ReportArgumentMax for reports that take one and be 0 for the
    // others.
    ROL_ASSERT(pForm != NULL);
    if (ReportHasArgument(kind))
        ROL_ASSERT(iArg >= 1 && iArg <= ReportArgumentMax(kind));
    else
        ROL_ASSERT(iArg == 0);
}

void TTVHFormViewBitmap::updatePages(_Competition *pComp)
{
    // Pages are counted on the preview's geometry at the vertical resolution of the preview image.
    m_cntPages = ReportPageCount(pComp, m_kind, iPartNum, PreviewPageGeometry(), m_pForm->Image1->logicalDpiY());
    // The page index is kept within the new count: page 5 of a report now of 3 pages becomes 2,
    // and with no pages max(-1, 0) keeps it at 0.
    m_iPage = std::clamp(m_iPage, 0, std::max(m_cntPages - 1, 0));
}

bool TTVHFormViewBitmap::resultReadable(_Competition *pComp)
{
    // Cleared first, so a null competition counts as readable and an earlier message does not
    // linger.
    m_unreadable.clear();
    if (pComp == nullptr)
        return true;
    const std::string error = ReportResultError(pComp, m_kind, iPartNum);
    if (!error.empty()) {
        char szFile[COMP_NAME_BUFFER] = {};
        pComp->getCompFileName(szFile, sizeof szFile);
        m_unreadable = std::string(szFile) + ": " + error;
    }
    return m_unreadable.empty();
}

bool TTVHFormViewBitmap::refuseUnreadable(_Competition *pComp, const char *pszNot)
{
    // True when the result is readable, so the caller goes on; otherwise the error box joins the
    // reason and pszNot with a carriage return, and the caller stops on false.
    if (resultReadable(pComp))
        return true;
    rol::messageBox(m_unreadable + "\r" + pszNot, "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
    return false;
}

void TTVHFormViewBitmap::doBefore(_Competition *pComp)
{
    // Without a competition the preview shows nothing and the page index and count are left as
    // they were.
    if (pComp == nullptr) {
        m_pForm->clearReport();
        return;
    }
    if (!resultReadable(pComp)) {
        // A count of 0 makes pageCount report no pages while the message is shown; m_iPage is kept
        // for when the result can be read again.
        m_cntPages = 0;
        m_pForm->showUnreadable(m_unreadable);
        return;
    }
    // Recounting before drawing keeps m_iPage within the report if the competition changed since
    // the last call.
    updatePages(pComp);
    m_pForm->showReport(pComp, m_kind, iPartNum, m_iPage);
}

void TTVHFormViewBitmap::moveFirst(_Competition *pComp)
{
    if (pComp == nullptr)
        return;
    m_iPage = 0;
    doBefore(pComp);
}

void TTVHFormViewBitmap::movePrev(_Competition *pComp)
{
    if (pComp == nullptr)
        return;
    // No recount is needed before going back: doBefore recounts and clamps the page afterwards.
    if (m_iPage > 0)
        --m_iPage;
    doBefore(pComp);
}

void TTVHFormViewBitmap::moveNext(_Competition *pComp)
{
    if (pComp == nullptr)
        return;
    // The count is refreshed first, so the upper bound is the report's current length, not the one
    // of the last doBefore.
    updatePages(pComp);
    if (m_iPage < m_cntPages - 1)
        ++m_iPage;
    doBefore(pComp);
}

void TTVHFormViewBitmap::moveLast(_Competition *pComp)
{
    if (pComp == nullptr)
        return;
    updatePages(pComp);
    // An empty report puts the index at 0 rather than -1.
    m_iPage = std::max(m_cntPages - 1, 0);
    doBefore(pComp);
}

bool TTVHFormViewBitmap::canMove()
{
    return true;
}

void TTVHFormViewBitmap::doAfter(_Competition *) {}

bool TTVHFormViewBitmap::canPrint()
{
    return m_unreadable.empty();
}

bool TTVHFormViewBitmap::canCopy()
{
    return m_unreadable.empty();
}

void TTVHFormViewBitmap::doPrint(_Competition *pComp)
{
    if (pComp == nullptr || !refuseUnreadable(pComp, "The report is not printed."))
        return;
    // Counted on A4 at the printer's usual resolution; the print run counts
    // again on the printer chosen.
    const int cntPages =
        ReportPageCount(pComp, m_kind, iPartNum, PrintedPageGeometry(0, 0, A4_WIDTH_TWIPS), PRINT_COUNT_DPI);
    // The dialog offers pages 1..cntPages, with all of them chosen to begin with.
    sPrintDialogSetup setup;
    setup.pParent = m_pForm->window();
    setup.iMinPage = 1;
    setup.iFromPage = 1;
    setup.iMaxPage = cntPages;
    setup.iToPage = cntPages;
    setup.pdfFileName = PrintPdfFileName(pComp, m_kind, iPartNum);
    const std::shared_ptr<QPrinter> printer = RunPrintDialog(setup);
    if (!printer) {
        // A status is left for a cancel, for a failure and for pages written to a PDF file; a
        // successful run on a printer leaves none.
        m_actionStatus = "Printing was cancelled";
        return;
    }
    const bool bToFile = printer->outputFormat() == QPrinter::PdfFormat;
    const std::string file = printer->outputFileName().toLocal8Bit().toStdString();
    // The page shown in the preview is the one printed for a selection or current-page range.
    const int cntPrinted = PrintReport(*printer, pComp, m_kind, iPartNum, PagesToPrint(*printer, cntPages, m_iPage));
    if (cntPrinted < 0) {
        if (bToFile) {
            const std::string message = file + ": the PDF file cannot be written";
            rol::messageBox(message.c_str(), "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
            m_actionStatus = "Printing failed: " + message;
        } else {
            rol::messageBox("The printer cannot be started.", "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
            m_actionStatus = "Printing failed: the printer cannot be started";
        }
    } else if (bToFile) {
        m_actionStatus = std::to_string(cntPrinted) + (cntPrinted == 1 ? " page" : " pages") + " printed to " + file;
    }
}

std::string TTVHFormViewBitmap::takeActionStatus()
{
    std::string status;
    // Swapping empties the stored status, so each status is handed out once and a second call
    // returns an empty string.
    status.swap(m_actionStatus);
    return status;
}

void TTVHFormViewBitmap::doCopy(_Competition *pComp)
{
    if (pComp == nullptr || !refuseUnreadable(pComp, "The report is not copied."))
        return;
    std::string rtf;
    std::string text;
    std::string fileError;
    bool bFileWritten = true;
    try {
        // The list of marks gets its own buffer size; every other report uses RTF_BUFFER_SIZE.
        TRtfBuffer buffer(m_kind == RK_MARKLIST ? RTF_MARKLIST_BUFFER_SIZE : RTF_BUFFER_SIZE);
        // The list of marks: the competitors of the preview's page shown.
        const sPageGeometry preview = PreviewPageGeometry();
        // Only the list of marks copies the page shown; every other report is built with page
        // index 0.
        const int iPage = m_kind == RK_MARKLIST ? m_iPage : 0;
        const int iDpi = m_pForm->Image1->logicalDpiY();
        bFileWritten = BuildReportRtf(&buffer, pComp, m_kind, iPartNum, iPage, GetDisplayOption(DO_RESULT_INFORMATION),
                                      RURADA_RTF, &fileError, &preview, iDpi);
        rtf = buffer.text();
        // Both texts are built before the clipboard is touched, so a std::bad_alloc from either
        // leaves the clipboard as it was.
        text = BuildReportText(pComp, m_kind, iPartNum, iPage, &preview, iDpi);
    } catch (const std::bad_alloc &) {
        // No memory for the document: nothing is copied.
        m_actionStatus = "Nothing was copied: not enough memory";
        return;
    }
    // The clipboard is filled even when the file copy failed; bFileWritten only adds the warning
    // below.
    PutReportOnClipboard(rtf, text);
    if (!bFileWritten) {
        // The clipboard has the report; the file copy says why it has not.
        const std::string message = "The report is on the clipboard, but " + fileError;
        rol::messageBox(message.c_str(), "Warning", rol::MsgButtons::Ok, rol::MsgIcon::Warning);
        m_actionStatus = "Copy to clipboard done; " + fileError;
    }
}

bool TTVHFormViewBitmap::canSelect(_Competition *pComp)
{
    // The node shows the message of an unreadable result; the actions the
    // main window enables next ask canPrint and canCopy.
    resultReadable(pComp);
    // The answer rests only on CanShowReport, so an unreadable result does not make the node
    // unselectable.
    return pComp != nullptr && CanShowReport(pComp, m_kind, iPartNum);
}

// ---- the reports ----------------------------------------------------------------------------

TTVHFormViewBitmapOrder::TTVHFormViewBitmapOrder(TFormViewBitmap *pForm, int iPart)
    : TTVHFormViewBitmap(pForm, RK_ORDER, iPart)
{
}

TTVHFormViewBitmapCompetitors::TTVHFormViewBitmapCompetitors(TFormViewBitmap *pForm)
    : TTVHFormViewBitmap(pForm, RK_COMPETITORS, 0)
{
}

TTVHFormViewBitmapResult::TTVHFormViewBitmapResult(TFormViewBitmap *pForm, int iResultKind)
    : TTVHFormViewBitmap(pForm, RK_RESULT, iResultKind)
{
}

TTVHFormViewBitmapPlacemarks::TTVHFormViewBitmapPlacemarks(TFormViewBitmap *pForm, int iResultKind)
    : TTVHFormViewBitmap(pForm, RK_PLACEMARKS, iResultKind)
{
}

TTVHFormViewBitmapJury::TTVHFormViewBitmapJury(TFormViewBitmap *pForm)
    : TTVHFormViewBitmap(pForm, RK_JURY, 0)
{
}

TTVHFormViewBitmapPoints::TTVHFormViewBitmapPoints(TFormViewBitmap *pForm, int iPart)
    : TTVHFormViewBitmap(pForm, RK_POINTS, iPart)
{
}

TTVHFormViewBitmapTov::TTVHFormViewBitmapTov(TFormViewBitmap *pForm, int iResultKind)
    : TTVHFormViewBitmap(pForm, RK_TOV, iResultKind)
{
}

TTVHFormViewBitmapCeremony::TTVHFormViewBitmapCeremony(TFormViewBitmap *pForm, int iResultKind)
    : TTVHFormViewBitmap(pForm, RK_CEREMONY, iResultKind)
{
}

// ---- the list of marks ----------------------------------------------------------------------

TTVHFormViewBitmapMarkList::TTVHFormViewBitmapMarkList(TFormViewBitmap *pForm)
    : TTVHFormViewBitmap(pForm, RK_MARKLIST, 0)
{
}

int TTVHFormViewBitmapMarkList::competitorsPerPage() const
{
    return m_cntPerPage;
}

void TTVHFormViewBitmapMarkList::doBefore(_Competition *pComp)
{
    if (pComp != nullptr) {
        // The per-page count is taken from the competition's data before the base draws, so
        // competitorsPerPage matches the page shown; without a competition the previous count
        // stays.
        m_cntPerPage = MarkListCompetitorsPerPage(pComp->data());
    }
    TTVHFormViewBitmap::doBefore(pComp);
}
