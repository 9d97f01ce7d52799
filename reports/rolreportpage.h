// The reports of the navigation tree as whole pages and documents: which
// lists a report shows and in which order, the characters per inch of its
// tables, the page headlines of printed pages and the pages of the mark
// list. The preview, the printer and rinkscore-cli's PDF export draw a page
// through DrawReportPage; the copy command and the RTF export build their
// document through BuildReportRtf.
//
// Every report is built for a competition and, where it has one, an
// argument: the part 1..3 (order), the result kind 1..10 (result,
// placements, ceremony) or the result 1..6 (points, table of victories).
#pragma once

#include "reports/rolrtf.h"

#include <functional>
#include <string>
#include <vector>

class QPainter;
class _Competition;
struct KDA;

enum eReportKind {
    RK_ORDER,
    RK_COMPETITORS,
    RK_RESULT,
    RK_PLACEMARKS,
    RK_JURY,
    RK_POINTS,
    RK_TOV,
    RK_MARKLIST,
    RK_CEREMONY,
};
constexpr int CNT_REPORT_KINDS = RK_CEREMONY + 1;

// "order", "competitors", "result", "placemarks", "jury", "points", "tov",
// "marks", "ceremony".
const char *ReportName(eReportKind kind);
bool ReportKindFromName(const std::string &name, eReportKind *pKind);
// Whether the report takes an argument, and its range.
bool ReportHasArgument(eReportKind kind);
int ReportArgumentMax(eReportKind kind);

// Height of A4 paper in twips.
constexpr int A4_HEIGHT_TWIPS = 16837;

// Where a page's content goes, in twips.
struct sPageGeometry {
    int xLeft;
    int yTop;
    int iTextWidth;
    bool bHeadlines; // championship, venue and date above the title
    int yBottom;     // no row of a table, no line of text goes below
    int yFooter;     // baseline of "Seite n von m" on reports of several pages
};
// A4 preview at any resolution: one inch from the left and the top, 6 inches
// of text, no headlines.
sPageGeometry PreviewPageGeometry();
// A printed page: one inch from the paper's edges (the device's origin lies
// at its physical offset), the paper width less two inches, with headlines.
sPageGeometry PrintedPageGeometry(int iPhysOffsetX, int iPhysOffsetY, int iPhysWidth,
                                  int iPhysHeight = A4_HEIGHT_TWIPS);

// Resolution of a PDF file's coordinates; the text itself stays vector.
constexpr int PDF_RESOLUTION = 1200;
// An A4 page of a PDF file: no unprintable border, so the device's origin is
// the paper's corner and its size the paper's.
sPageGeometry PdfPageGeometry();

// Whether the report can be shown for the competition (the tree node may be
// selected). The argument must be within the report's range.
bool CanShowReport(_Competition *pComp, eReportKind kind, int iArg);

// The reports of a stored result (result, placements and ceremony of kinds
// 1..6, table of victories) cannot be drawn when that result cannot be read
// from the data file: then why, naming the result ("result 2 cannot be read:
// <reason>"), else empty. Such a report is neither shown, printed nor
// exported; an empty table would pass for a result without competitors.
std::string ReportResultError(_Competition *pComp, eReportKind kind, int iArg);

// Mark list: lines one competitor needs, competitors per page and pages.
int MarkListLinesPerCompetitor(const KDA &kda);
int MarkListCompetitorsPerPage(const KDA &kda);
int MarkListPageCount(const KDA &kda);
// Pages of the report: every list goes on over as many pages as it needs.
// Rows of one competitor stay on one page, the column headers and the title
// (on printed pages also the headlines) are repeated on every page, and the
// list of marks also begins a new page after each of its pages. The count
// depends on the device's resolution only through the rounding of font
// heights: the first form measures with the painter's device, the second
// with a device of iDpi dots per inch. At least 1.
int ReportPageCount(QPainter &painter, _Competition *pComp, eReportKind kind, int iArg, const sPageGeometry &geometry);
int ReportPageCount(_Competition *pComp, eReportKind kind, int iArg, const sPageGeometry &geometry, int iDpi = 96);

// The pages of the report's RTF document as the report's PDF lays them out:
// its page count, where its pages break and the headlines on top of each.
sRtfPageLayout ReportRtfPageLayout(_Competition *pComp, eReportKind kind, int iArg);
// The report as plain text for the clipboard, with what its printed pages
// carry (headlines, title, every table, the jury under a result): one line
// per line of text and per table row, cells separated by tabs, the lines of
// a cell (a pair's two names) by " / ". Texts stay Windows-1252. The mark
// list's iPage as in BuildReportRtf.
std::string BuildReportText(_Competition *pComp, eReportKind kind, int iArg, int iPage,
                            const sPageGeometry *pMarkListPages = nullptr, int iMarkListDpi = 96);
// Pages of the list of marks in a PDF file (and so in its RTF document).
int MarkListPrintedPageCount(_Competition *pComp);

// Title of the print job (and of an exported PDF).
std::string ReportJobTitle(_Competition *pComp, eReportKind kind);

// Draws page iPage (0-based) onto the painter, whose logical units must be
// twips (SetTwipsMapping). Reports of more than one page carry "Seite n von
// m" ("Page n of m" in the second language) at the page's foot. A page
// beyond the last draws nothing.
void DrawReportPage(QPainter &painter, _Competition *pComp, eReportKind kind, int iArg, int iPage,
                    const sPageGeometry &geometry);
// Draws every page in one run, calling newPage between two pages (for a
// printer or a PDF writer). Returns the number of pages.
int DrawReportPages(QPainter &painter, _Competition *pComp, eReportKind kind, int iArg, const sPageGeometry &geometry,
                    const std::function<void()> &newPage);

// The report's RTF document as the copy command builds it: the result
// documents for order, result, placements (with bResultInformation the
// document with tie criteria and judge statistics) and jury; for the other
// reports the document frame around the title and the report's tables (the
// mark list: the competitors of printed page iPage, every competitor for a
// negative page). The document has the pages of the report's PDF
// (ReportRtfPageLayout). The document is also written to
// pszFileCopy (when not null) for the reports whose copy writes rurada.rtf:
// all but result and placements.
// With pMarkListPages the mark list's iPage counts the pages of that
// geometry at iMarkListDpi instead (the preview's page shown). Returns false
// when the file copy cannot be written; *pFileError (when given) then names
// the file and the reason. The buffer holds the document either way.
bool BuildReportRtf(TRtfBuffer *pBuffer, _Competition *pComp, eReportKind kind, int iArg, int iPage,
                    bool bResultInformation, const char *pszFileCopy, std::string *pFileError = nullptr,
                    const sPageGeometry *pMarkListPages = nullptr, int iMarkListDpi = 96);
