// The RTF pieces every document is made of, byte for byte: the frame, the
// row definition, the headline and table renderers, escaping and growth.
#include "reports/rolrtf.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <regex>

#include <string>
#include <vector>

namespace {

// Serves a table from plain vectors: cells is indexed by row, then column, then line.
// getLineCount(c, r) is therefore the size of cells[r][c], and an empty inner vector is a cell
// with no lines. The sizes 90, 100 and 80 appear in the expected RTF as \fs18, \fs20 and \fs16.
class FakeTable : public TTblDtaCntainr
{
public:
    std::vector<std::vector<std::vector<std::string>>> cells;
    std::vector<std::string> header;
    std::vector<std::string> footer;
    // The default centres the table, which the expected row definitions show as \trqc.
    int iAlignment = RA_CENTRE;

    int getHeaderFontSize() const override { return 90; }
    int getFooterFontSize() const override { return 80; }
    int getTableAlignment() const override { return iAlignment; }
    int getBodyFontSize() const override { return 100; }
    int getLineCount(int c, int r) const override { return static_cast<int>(cells[r][c].size()); }
    void getCellData(std::string &text, int c, int r, int l) const override { text = cells[r][c][l]; }
    // at() throws when header holds fewer texts than the table has columns, so a shown header
    // needs one text per column, empty ones included.
    void getHeaderText(int c, std::string &text) const override { text = header.at(c); }
    void getFooterText(int c, std::string &text) const override { text = footer.at(c); }
};

class FakeText : public TTextDataContainer
{
public:
    // The headline size 144 appears in the expected RTF as \fs28, in font 3 and bold.
    FakeText(std::string text, int iAlignment)
        : m_text(std::move(text))
        , m_iAlignment(iAlignment)
    {
    }
    int getAlignment() const override { return m_iAlignment; }
    void getText(std::string &text) const override { text = m_text; }
    int getFontSize() const override { return 144; }

private:
    std::string m_text;
    int m_iAlignment;
};

} // namespace

// An empty document is the frame alone: a font table of four fonts, A4 size and margins in twips,
// one empty paragraph and the closing brace.
TEST(RtfFrame, HeaderFontTableAndEnd)
{
    TRtfBuffer buffer;
    RtfBeginDocument(buffer);
    RtfEndDocument(buffer);
    EXPECT_EQ(buffer.text(), "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\n"
                             "{\\fonttbl\n"
                             "{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}\n"
                             "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}\n"
                             "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}\n"
                             "{\\f3\\fswiss\\fprq2\\fcharset0 Arial Narrow;}}\n"
                             "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1200\\margb1080\\footery600\n"
                             "\\pard\\f0\\fs20\\par\n"
                             "}\n\n");
}

TEST(RtfFrame, RowDefinitionByTableAlignment)
{
    // Right edges of the two cells, written unchanged as \cellx values; the gap 30 gives both
    // \trgaph30 and \trleft-30.
    const int right[] = {300, 420};
    struct Case {
        int alignment;
        const char *expected;
    };
    const Case cases[] = {
        {RA_LEFT, "\\trowd \\trgaph30\\trleft-30\\trkeep\\cellx300\\cellx420\n"},
        {RA_RIGHT, "\\trowd \\trgaph30\\trqr\\trleft-30\\trkeep\\cellx300\\cellx420\n"},
        {RA_CENTRE, "\\trowd \\trgaph30\\trqc\\trleft-30\\trkeep\\cellx300\\cellx420\n"},
    };
    for (const Case &c : cases) {
        TRtfBuffer buffer;
        RtfRowDefinition(buffer, c.alignment, 30, right, 2);
        EXPECT_EQ(buffer.text(), c.expected);
    }
}

TEST(RenderTextRtf, ParagraphByAlignmentWithOptionalExtraParagraph)
{
    TRtfBuffer buffer;
    TRenderTextRtf render;
    render.setBuffer(&buffer);
    // True adds an empty paragraph after the headline. The empty text in the last call writes
    // nothing, not even that paragraph.
    render.draw(FakeText("Damen \xB7 Teilnehmerliste", RA_CENTRE), true);
    render.draw(FakeText("links", RA_LEFT), false);
    render.draw(FakeText("rechts", RA_RIGHT), false);
    render.draw(FakeText("", RA_LEFT), true);
    EXPECT_EQ(buffer.text(), "\\par\\qc{\\f3\\fs28\\b Damen \xB7 Teilnehmerliste}\\par\n\\par\n"
                             "\\par\\ql{\\f3\\fs28\\b links}\\par\n"
                             "\\par\\qr{\\f3\\fs28\\b rechts}\\par\n");
}

TEST(RenderTableRtf, HeaderBodyAndFooterRows)
{
    FakeTable table;
    table.addColumn(3, RA_RIGHT);
    table.addColumn(1, RA_LEFT);
    table.addColumn(2, RA_CENTRE);
    table.setHeaderShown(true);
    table.setFooterShown(true);
    // The empty first header text gives a cell with nothing between its font and \cell.
    table.header = {"", "Name", "M.V."};
    table.footer = {"", "", "end"};
    // Row 1's second cell has two lines, joined by \line; row 2's second cell has no lines and
    // stays empty.
    table.cells = {{{"1"}, {"Anna", "Bert"}, {"10.0"}}, {{"2"}, {}, {"5.0"}}};
    table.setRowCount(2);
    TRtfBuffer buffer;
    TRenderTableRtf render;
    render.setBuffer(&buffer);
    // At 2 characters per inch a character is 1440 / 2 = 720 twips. The first column's 3
    // characters give 2160 + 30 = 2190, the second adds 720 + 30 = 750 to reach 2940, and the
    // third adds 1440 + 30 = 1470 to reach 4410.
    render.setCharsPerInch(2);
    render.setColumnGap(30);
    render.render(table);
    // 2 characters per inch: 720 twips per character, plus the gap per
    // column; every text fits its cell.
    const std::string head = "\\trowd \\trgaph30\\trqc\\trleft-30\\trkeep\\trhdr\\cellx2190\\cellx2940\\cellx4410\n";
    // Body and footer rows share this definition without \trhdr, which marks only the header row
    // as one to repeat.
    const std::string row = "\\trowd \\trgaph30\\trqc\\trleft-30\\trkeep\\cellx2190\\cellx2940\\cellx4410\n";
    EXPECT_EQ(buffer.text(),
              head +
                  "\\pard \\qr \\intbl \\f3\\fs18 \\cell \\pard \\ql \\intbl \\f3\\fs18 Name\\cell "
                  "\\pard \\qc \\intbl \\f3\\fs18 M.V.\\cell \\row\n" +
                  row +
                  "\\pard \\qr \\intbl \\f3\\fs20 1\\cell \\pard \\ql \\intbl \\f3\\fs20 Anna\\line Bert\\cell "
                  "\\pard \\qc \\intbl \\f3\\fs20 10.0\\cell \\row\n" +
                  row +
                  "\\pard \\qr \\intbl \\f3\\fs20 2\\cell \\pard \\ql \\intbl \\f3\\fs20 \\cell "
                  "\\pard \\qc \\intbl \\f3\\fs20 5.0\\cell \\row\n" +
                  row +
                  "\\pard \\qr \\intbl \\f3\\fs16 \\cell \\pard \\ql \\intbl \\f3\\fs16 \\cell "
                  "\\pard \\qc \\intbl \\f3\\fs16 end\\cell \\row\n");
    // The right edge of the last column is also the table's width.
    EXPECT_EQ(render.columnRight(2), 4410);
    EXPECT_EQ(render.tableWidth(), 4410);
}

// The pages of the printed report: a table goes on to a new page before
// the row where the printed page breaks, below the page's head and its
// header row again; the next table counts on; a break before a table comes
// before its header.
TEST(RenderTableRtf, PageBreaksOfThePrintedReport)
{
    FakeTable table;
    table.addColumn(3, RA_LEFT);
    table.setHeaderShown(true);
    table.header = {"Name"};
    table.cells = {{{"A"}}, {{"B"}}, {{"C"}}};
    table.setRowCount(3);
    sRtfPageLayout layout;
    // Each pair names a table, counted from 0 across render calls, and the row its page breaks
    // before. Table 0 breaks before row 2 (C), and table 1 before row 0, which puts that break
    // ahead of its header.
    layout.breaks = {{0, 2}, {1, 0}};
    TRtfPageCursor cursor(&layout);
    TRtfBuffer buffer;
    TRenderTableRtf render;
    render.setBuffer(&buffer);
    // The callback writes a marker where a new page begins, so the position of each break shows in
    // the text.
    render.setPages(&cursor, [&buffer] { buffer.append("<page>"); });
    render.render(table);
    render.render(table);
    std::string text = buffer.text();
    // Each row, made of its definition line and its cell paragraph, is replaced by its cell text
    // and a semicolon, leaving only the order of rows and page markers to compare.
    for (const char *pszCell : {"Name", "A", "B", "C"})
        text = std::regex_replace(
            text, std::regex(std::string("\\\\trowd[^\\n]*\\n\\\\pard [^\\n]*? ") + pszCell + "\\\\cell \\\\row\\n"),
            std::string(pszCell) + ";");
    EXPECT_EQ(text, "Name;A;B;<page>Name;C;<page>Name;A;B;C;");
    // The layout lists no break for table 5, row 0, so take reports none.
    EXPECT_FALSE(cursor.take(5, 0));
}

TEST(RtfPage, A4HeadlinesAndFooterOfAPrintedReport)
{
    sRtfPageLayout layout;
    // A size of 140 comes out as \fs28, and the braces in the first text are escaped.
    layout.headlines = {{"Meisterschaft {1}", 140, false}, {"12.-14. Mai", 140, true}};
    layout.cntPages = 3;
    TRtfBuffer buffer;
    RtfBeginDocument(buffer, layout);
    const std::string &rtf = buffer.text();
    EXPECT_NE(rtf.find("\\paperw11906\\paperh16838\\margl1440\\margr1440"), std::string::npos);
    EXPECT_NE(rtf.find("{\\footer\\pard\\qc{\\f3\\fs18 Seite {\\field{\\*\\fldinst PAGE}"), std::string::npos);
    // cntPages 3 is written as the shown result of the page-count field.
    EXPECT_NE(rtf.find("{\\fldrslt 3}}"), std::string::npos);
    EXPECT_NE(rtf.find("\\pard\\plain\\keepn\\qc\\sl-336\\slmult0{\\f3\\fs28\\b Meisterschaft \\{1\\}}\\par\n"),
              std::string::npos);
    // The head written with the document opens the first page, so no page break precedes it.
    EXPECT_EQ(rtf.find("\\pagebb"), std::string::npos);
    buffer.clear();
    RtfPageHead(buffer, layout, true);
    // A later head starts with \pagebb. Since \pard\plain takes 11 characters, searching from 12
    // skips this occurrence and would find only a second one.
    EXPECT_EQ(buffer.text().rfind("\\pard\\plain\\pagebb", 0), 0u);
    EXPECT_EQ(buffer.text().find("\\pagebb", 12), std::string::npos);

    // Second language; one page has no footer.
    layout.bSecondLanguage = true;
    buffer.clear();
    RtfBeginDocument(buffer, layout);
    EXPECT_NE(buffer.text().find("Page {\\field"), std::string::npos);
    // With a single page the footer is left out entirely.
    layout.cntPages = 1;
    buffer.clear();
    RtfBeginDocument(buffer, layout);
    EXPECT_EQ(buffer.text().find("{\\footer"), std::string::npos);
}

// A name too wide for its cell is condensed, and set smaller where three
// quarters of its width are still too wide, so that the word processor
// keeps it on one line; a text that fits stays as it is.
TEST(RtfFittedText, CondensedBeforeItWraps)
{
    const std::string name = "Mechthild M\xFChlenkamp-Wartenberg";
    TRtfBuffer buffer;
    // At width 20000 the name fits and is written as given.
    RtfAppendFittedText(buffer, name, 22, 20000);
    EXPECT_EQ(buffer.text(), name);
    buffer.clear();
    // Braces are escaped even when no scaling is needed.
    RtfAppendFittedText(buffer, "{x}", 22, 20000);
    EXPECT_EQ(buffer.text(), "\\{x\\}");
    const std::regex condensed("\\{\\\\charscalex([0-9]+) (.*)\\}");
    const std::regex smaller("\\{\\\\fs([0-9]+)\\\\charscalex75 (.*)\\}");
    std::smatch m;
    buffer.clear();
    // At 2500 the name is condensed, with a horizontal scale from 75 up to below 100 percent.
    RtfAppendFittedText(buffer, name, 22, 2500);
    ASSERT_TRUE(std::regex_match(buffer.text(), m, condensed)) << buffer.text();
    EXPECT_GE(std::stoi(m[1].str()), 75);
    EXPECT_LT(std::stoi(m[1].str()), 100);
    EXPECT_EQ(m[2].str(), name);
    buffer.clear();
    // At 1000 even 75 percent is too wide, so the size drops below 22 while the scale stays at 75.
    RtfAppendFittedText(buffer, name, 22, 1000);
    ASSERT_TRUE(std::regex_match(buffer.text(), m, smaller)) << buffer.text();
    EXPECT_LT(std::stoi(m[1].str()), 22);
    EXPECT_GT(std::stoi(m[1].str()), 0);
    EXPECT_EQ(m[2].str(), name);
}

// Without setRowCount the table has zero rows, and then even a shown header row writes nothing.
TEST(RenderTableRtf, TableWithoutRowsWritesNothing)
{
    FakeTable table;
    table.addColumn(3, RA_RIGHT);
    table.setHeaderShown(true);
    table.header = {"Name"};
    TRtfBuffer buffer;
    TRenderTableRtf render;
    render.setBuffer(&buffer);
    render.render(table);
    EXPECT_TRUE(buffer.empty());
}

TEST(RtfBuffer, TextsCannotBreakTheDocument)
{
    TRtfBuffer buffer;
    // Braces and the backslash are escaped so the text cannot open groups or control words; the
    // non-ASCII byte passes through as it is.
    buffer.appendText("Smith {jr} \\par M\xFCller");
    EXPECT_EQ(buffer.text(), "Smith \\{jr\\} \\\\par M\xFCller");
}

TEST(RtfBuffer, GrowsBeyondItsFirstCapacityAndKeepsEverything)
{
    // The first capacity is 256 bytes. The 1000 \cellx pieces exceed it many times over, and the
    // final 1000-character piece is longer than that capacity on its own, so appendf must also
    // grow for a single formatted piece.
    TRtfBuffer buffer(256);
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        buffer.appendf("\\cellx%d", i);
        expected += "\\cellx" + std::to_string(i);
    }
    const std::string longPiece(1000, 'x');
    buffer.appendf("%s", longPiece.c_str());
    expected += longPiece;
    EXPECT_EQ(buffer.text(), expected);
    EXPECT_GE(buffer.capacity(), expected.size());
    // Only emptiness is checked after clear, not what happens to the capacity.
    buffer.clear();
    EXPECT_TRUE(buffer.empty());
}
