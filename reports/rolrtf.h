// Rich Text Format output: the growable text buffer of a document, the
// document frame (header and font table), the table-row definition shared by
// every RTF table, and the RTF renderers of headline and table containers.
//
// The frame declares the ANSI code page 1252, so record texts (Windows-1252)
// are written as they are. Backslashes and braces in texts are escaped: a
// name such as "Smith {jr}" must not end a group or start a control word.
#pragma once

#include "platform/rolplatform.h"
#include "reports/rolrender.h"
#include "reports/rolreportbase.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The capacities the copy commands start with.
constexpr std::size_t RTF_BUFFER_SIZE = 64 * 1024;
constexpr std::size_t RTF_MARKLIST_BUFFER_SIZE = 128 * 1024;

// The text of one RTF document. It starts with the capacity the caller asks
// for and grows when a document needs more (the result document of 96
// competitors with nine judges does), so a document is never cut short and
// never written past its end.
class TRtfBuffer
{
public:
    explicit TRtfBuffer(std::size_t capacity = RTF_BUFFER_SIZE);

    // Empties the text; the capacity stays.
    void clear();
    // RTF markup, as it stands.
    void append(std::string_view markup);
    void appendf(const char *pszFormat, ...) ROL_PRINTF_FORMAT(2, 3);
    // Content text: backslashes and braces are escaped.
    void appendText(std::string_view text);

    const std::string &text() const { return m_text; }
    std::size_t size() const { return m_text.size(); }
    std::size_t capacity() const { return m_text.capacity(); }
    bool empty() const { return m_text.empty(); }

private:
    std::string m_text;
};

// Where the program's printed page breaks a document: before body row iRow
// of the document's table iTable (tables counted from 0 in the order they
// are written; row 0 also stands for anything written before the table,
// such as its label).
struct sRtfPageBreak {
    int iTable;
    int iRow;
};

// A headline of every printed page: championship, venue, date.
struct sRtfHeadline {
    std::string text;
    int iFontSize; // tenths of a point
    bool bExtraSpace;
};

// The page of a document as the program prints it: A4 with the printed
// page's margins, the headlines on top of every page, the page breaks of the
// printed report and, for a report of several pages, "Seite n von m" ("Page
// n of m") at the foot. A word processor then lays out the same rows on the
// same pages as the program's PDF. An empty layout (the default) gives the
// page size and margins alone.
struct sRtfPageLayout {
    std::vector<sRtfHeadline> headlines;
    std::vector<sRtfPageBreak> breaks;
    int cntPages = 1;
    bool bSecondLanguage = false;
};

// Walks through the page breaks of a layout while a document is written.
class TRtfPageCursor
{
public:
    explicit TRtfPageCursor(const sRtfPageLayout *pLayout = nullptr)
        : m_pLayout(pLayout)
    {
    }
    // Whether a page begins before body row iRow of table iTable: true once
    // for every break at or before that place not taken yet.
    bool take(int iTable, int iRow);

private:
    const sRtfPageLayout *m_pLayout;
    std::size_t m_iNext = 0;
};

// The document's header line, font table and first paragraph.
void RtfBeginDocument(TRtfBuffer &buffer);
// The header line, the font table and the page of a printed report: A4
// paper and margins, the page footer, and the headlines of the first page.
void RtfBeginDocument(TRtfBuffer &buffer, const sRtfPageLayout &layout);
// The headlines of a page; with bNewPage the first of them begins a new page.
// Without headlines a new page begins with an empty paragraph.
void RtfPageHead(TRtfBuffer &buffer, const sRtfPageLayout &layout, bool bNewPage);
// "}" and two line feeds.
void RtfEndDocument(TRtfBuffer &buffer);

// Kinds of table rows: a header row is repeated at the top of each page a
// table goes on to; no row breaks across two pages.
enum eRtfRowKind { RTF_ROW_BODY, RTF_ROW_HEADER };

// "\trowd \trgaph<gap>[\trqr|\trqc]\trleft-<gap>\trkeep[\trhdr]", a
// "\cellx<right>" per column and a line feed.
void RtfRowDefinition(TRtfBuffer &buffer, int iTableAlignment, int iGap, const int *pRight, int cntColumns,
                      eRtfRowKind rowKind = RTF_ROW_BODY);

// "\ql ", "\qr " or "\qc " for an alignment; the RTF letter alone for the
// result documents.
const char *RtfAlignWord(int iAlignment);
char RtfAlignLetter(int iAlignment);

// A cell's text that a word processor must not wrap: where the text in
// "Arial Narrow" of iHalfPoints is wider than iWidth twips it is condensed
// ({\charscalexN ...}, down to three quarters of its width) and, where that
// is not enough, also set smaller, so that it stays on one line and whole,
// as the printed page condenses it. Escaped like appendText. Without a
// QGuiApplication (no fonts to measure) the text is written as it is.
void RtfAppendFittedText(TRtfBuffer &buffer, const std::string &text, int iHalfPoints, int iWidth);

// Writes the buffer's text to a file (created or replaced as a whole, under
// the file's lock). Returns false, and changes nothing, when the file cannot
// be written; *pError (when given) then names the file and the reason.
bool WriteRtfFile(const TRtfBuffer &buffer, const char *pszPath, std::string *pError = nullptr);

class TRenderTextRtf
{
public:
    virtual ~TRenderTextRtf() = default;

    virtual void setBuffer(TRtfBuffer *pBuffer);
    virtual void beforeDrawing() {}
    virtual void afterDrawing() {}
    // A centred (left, right) bold paragraph of the container's text; with
    // bExtraParagraph an empty paragraph follows. An empty text writes nothing.
    virtual void draw(const TTextDataContainer &container, bool bExtraParagraph);

private:
    TRtfBuffer *m_pBuffer = nullptr;
};

class TRenderTableRtf : public TIRenderTable
{
public:
    // One RTF table row per header, body and footer row; a container without
    // rows writes nothing at all.
    void render(const TTblDtaCntainr &container) override;
    virtual void setBuffer(TRtfBuffer *pBuffer);
    // Page breaks of the printed report: before a body row where one is due
    // newPage is called (it writes the page's head) and the header row is
    // written again. Each render is the next table of the document.
    void setPages(TRtfPageCursor *pCursor, std::function<void()> newPage);
    // The space a cell keeps on each side of its text (\\trgaph), when it is
    // to be less than the column gap: narrow columns then hold the text the
    // printed page draws into the gaps. Negative: the column gap.
    void setCellPadding(int iPadding) { m_iCellPadding = iPadding; }
    // Nothing is measured in a document.
    int getHeight() const override { return 0; }
    // Right boundaries from 0: each column adds its width and the gap.
    void layoutColumns(const TTblDtaCntainr &container) override;
    virtual void beforeTable() {}
    virtual void headerRow(const TTblDtaCntainr &container);
    virtual void bodyRow(const TTblDtaCntainr &container, int iRow);
    virtual void footerRow(const TTblDtaCntainr &container);
    virtual void afterTable() {}

private:
    void rowDefinition(const TTblDtaCntainr &container, eRtfRowKind rowKind);
    void cellStart(const TTblDtaCntainr &container, int iColumn, int iFontSize);

    TRtfBuffer *m_pBuffer = nullptr;
    int m_cntColumns = 0;
    TRtfPageCursor *m_pPages = nullptr;
    std::function<void()> m_newPage;
    int m_iTable = 0;
    int m_iCellPadding = -1;
};
