// The RTF pieces every document is made of, byte for byte: the frame, the
// row definition, the headline and table renderers, escaping and growth.
#include "reports/rolrtf.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeTable : public TTblDtaCntainr
{
public:
    std::vector<std::vector<std::vector<std::string>>> cells;
    std::vector<std::string> header;
    std::vector<std::string> footer;
    int iAlignment = RA_CENTRE;

    int getHeaderFontSize() const override { return 90; }
    int getFooterFontSize() const override { return 80; }
    int getTableAlignment() const override { return iAlignment; }
    int getBodyFontSize() const override { return 100; }
    int getLineCount(int c, int r) const override { return static_cast<int>(cells[r][c].size()); }
    void getCellData(std::string &text, int c, int r, int l) const override { text = cells[r][c][l]; }
    void getHeaderText(int c, std::string &text) const override { text = header.at(c); }
    void getFooterText(int c, std::string &text) const override { text = footer.at(c); }
};

class FakeText : public TTextDataContainer
{
public:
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
                             "\\pard\\f0\\fs20\\par\n"
                             "}\n\n");
}

TEST(RtfFrame, RowDefinitionByTableAlignment)
{
    const int right[] = {300, 420};
    struct Case {
        int alignment;
        const char *expected;
    };
    const Case cases[] = {
        {RA_LEFT, "\\trowd \\trgaph30\\trleft-30\\cellx300\\cellx420\n"},
        {RA_RIGHT, "\\trowd \\trgaph30\\trqr\\trleft-30\\cellx300\\cellx420\n"},
        {RA_CENTRE, "\\trowd \\trgaph30\\trqc\\trleft-30\\cellx300\\cellx420\n"},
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
    table.header = {"", "Name", "M.V."};
    table.footer = {"", "", "end"};
    table.cells = {{{"1"}, {"Anna", "Bert"}, {"10.0"}}, {{"2"}, {}, {"5.0"}}};
    table.setRowCount(2);
    TRtfBuffer buffer;
    TRenderTableRtf render;
    render.setBuffer(&buffer);
    render.setCharsPerInch(16);
    render.setColumnGap(30);
    render.render(table);
    // 16 characters per inch: 90 twips per character, plus the gap per column.
    const std::string row = "\\trowd \\trgaph30\\trqc\\trleft-30\\cellx300\\cellx420\\cellx630\n";
    EXPECT_EQ(buffer.text(),
              row +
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
    EXPECT_EQ(render.columnRight(2), 630);
    EXPECT_EQ(render.tableWidth(), 630);
}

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
    buffer.appendText("Smith {jr} \\par M\xFCller");
    EXPECT_EQ(buffer.text(), "Smith \\{jr\\} \\\\par M\xFCller");
}

TEST(RtfBuffer, GrowsBeyondItsFirstCapacityAndKeepsEverything)
{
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
    buffer.clear();
    EXPECT_TRUE(buffer.empty());
}
