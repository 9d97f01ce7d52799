// The handlers of the report nodes. Each shows its report in the preview
// window, prints it, copies it as an RTF document to the clipboard (and for
// most reports to rurada.rtf in the current directory), and tells whether
// the competition can show it. The reports themselves are built anew from
// the competition for every operation.
//
// Construction arguments: the skating order a part 1..3; the result, the
// placements and the ceremony a result kind 1..10 (7..10: compulsory figure
// or dance 1..4 alone); the points and the table of victories a result 1..6.
#pragma once

#include "CRinkscore/shell/TTreeViewHandler.h"
#include "reports/rolreportpage.h"

#include <string>
#include <vector>

class QPrinter;
class TFormViewBitmap;

// Puts a report on the clipboard: the RTF document as "text/rtf" and in the
// format "Rich Text Format" of the Windows clipboard, and its plain text
// (Windows-1252, tab-separated rows) as text. Without a clipboard nothing
// happens.
void PutReportOnClipboard(const std::string &rtf, const std::string &text);

// The zero-based pages that a print run prints of a report of cntPages
// pages, by the printer's print range: all of them, the page numbers asked
// for (within 1..cntPages), or for a selection (and the current page) the
// page iSelectedPage shown in the preview.
std::vector<int> PagesToPrint(const QPrinter &printer, int cntPages, int iSelectedPage);

// Prints the pages of the report on the printer (or into its PDF file), with
// the page headlines, one inch from the paper's edges. The job's title is
// ReportJobTitle. Returns the pages printed, or -1 when the printer cannot be
// started or the file cannot be written.
int PrintReport(QPrinter &printer, _Competition *pComp, eReportKind kind, int iArg, const std::vector<int> &pages);

// The PDF file that the print dialog offers for a report: the job title's
// letters and digits in the documents folder.
std::string PrintPdfFileName(_Competition *pComp, eReportKind kind, int iArg);

// What every report handler shares: the preview in doBefore, the print
// dialog and print run in doPrint, the RTF document in doCopy, and the
// selection rule of the report.
class TTVHFormViewBitmap : public TTreeViewHandler
{
public:
    void doBefore(_Competition *pComp) override;
    void doAfter(_Competition *pComp) override;
    bool canPrint() override;
    bool canCopy() override;
    void doPrint(_Competition *pComp) override;
    void doCopy(_Competition *pComp) override;
    std::string takeActionStatus() override;
    bool canSelect(_Competition *pComp) override;
    // The move operations page through the report; the page stays where it
    // was when the node is shown again (within the report's pages).
    void moveFirst(_Competition *pComp) override;
    void movePrev(_Competition *pComp) override;
    void moveNext(_Competition *pComp) override;
    void moveLast(_Competition *pComp) override;
    bool canMove() override;

    eReportKind reportKind() const { return m_kind; }
    // Why the report's stored result cannot be read (the data file, the
    // result and the reason), as of the last canSelect or doBefore; empty
    // when it can. Such a report is shown as that message and is neither
    // printed, copied nor exported.
    const std::string &unreadable() const { return m_unreadable; }
    // The part or result kind, 0 for reports without one.
    int getPartNum() const { return iPartNum; }
    // Zero-based page shown (also copied for the list of marks and printed
    // for a selection) and pages of the preview, as of the last doBefore.
    int pageIndex() const { return m_iPage; }
    int pageCount() const { return m_cntPages; }

protected:
    // The report kind and its argument, which must lie in the report's range.
    TTVHFormViewBitmap(TFormViewBitmap *pForm, eReportKind kind, int iArg);

    TFormViewBitmap *m_pForm;
    const eReportKind m_kind;
    const int iPartNum;

private:
    // Counts the report's pages for the preview and keeps the page index
    // within them.
    void updatePages(_Competition *pComp);
    // Reads the stored result again and keeps the answer in m_unreadable.
    bool resultReadable(_Competition *pComp);
    // The error box of a print or copy that is refused; false then.
    bool refuseUnreadable(_Competition *pComp, const char *pszNot);

    std::string m_unreadable;
    std::string m_actionStatus;

    int m_iPage = 0;
    int m_cntPages = 0;
};

class TTVHFormViewBitmapOrder : public TTVHFormViewBitmap
{
public:
    TTVHFormViewBitmapOrder(TFormViewBitmap *pForm, int iPart);
};

class TTVHFormViewBitmapCompetitors : public TTVHFormViewBitmap
{
public:
    explicit TTVHFormViewBitmapCompetitors(TFormViewBitmap *pForm);
};

class TTVHFormViewBitmapResult : public TTVHFormViewBitmap
{
public:
    TTVHFormViewBitmapResult(TFormViewBitmap *pForm, int iResultKind);
};

class TTVHFormViewBitmapPlacemarks : public TTVHFormViewBitmap
{
public:
    TTVHFormViewBitmapPlacemarks(TFormViewBitmap *pForm, int iResultKind);
};

class TTVHFormViewBitmapJury : public TTVHFormViewBitmap
{
public:
    explicit TTVHFormViewBitmapJury(TFormViewBitmap *pForm);
};

class TTVHFormViewBitmapPoints : public TTVHFormViewBitmap
{
public:
    TTVHFormViewBitmapPoints(TFormViewBitmap *pForm, int iPart);
};

class TTVHFormViewBitmapTov : public TTVHFormViewBitmap
{
public:
    TTVHFormViewBitmapTov(TFormViewBitmap *pForm, int iResultKind);
};

// The list of marks, several competitors per page; its copy takes the
// competitors of the page shown.
class TTVHFormViewBitmapMarkList : public TTVHFormViewBitmap
{
public:
    explicit TTVHFormViewBitmapMarkList(TFormViewBitmap *pForm);

    void doBefore(_Competition *pComp) override;
    // Competitors per page, as of the last doBefore.
    int competitorsPerPage() const;

private:
    int m_cntPerPage = 0;
};

class TTVHFormViewBitmapCeremony : public TTVHFormViewBitmap
{
public:
    TTVHFormViewBitmapCeremony(TFormViewBitmap *pForm, int iResultKind);
};
