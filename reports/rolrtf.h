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
#include <string>
#include <string_view>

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

// The document's header line, font table and first paragraph.
void RtfBeginDocument(TRtfBuffer &buffer);
// "}" and two line feeds.
void RtfEndDocument(TRtfBuffer &buffer);

// "\trowd \trgaph<gap>[\trqr|\trqc]\trleft-<gap>", a "\cellx<right>" per
// column and a line feed.
void RtfRowDefinition(TRtfBuffer &buffer, int iTableAlignment, int iGap, const int *pRight, int cntColumns);

// "\ql ", "\qr " or "\qc " for an alignment; the RTF letter alone for the
// result documents.
const char *RtfAlignWord(int iAlignment);
char RtfAlignLetter(int iAlignment);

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
    void rowDefinition(const TTblDtaCntainr &container);
    void cellStart(const TTblDtaCntainr &container, int iColumn, int iFontSize);

    TRtfBuffer *m_pBuffer = nullptr;
    int m_cntColumns = 0;
};
