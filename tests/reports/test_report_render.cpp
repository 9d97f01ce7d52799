// The table container and the canvas renderers, drawn onto images of known
// resolution: font heights, line steps, the column layout and where the ink
// of a text lands.
#include "reports/rolrender.h"
#include "support/hookrecorder.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A table whose cells are given line by line: cells[row][column][line].
class FakeTable : public TTblDtaCntainr
{
public:
    using Cell = std::vector<std::string>;
    std::vector<std::vector<Cell>> cells;
    std::vector<std::string> header;
    std::vector<std::string> footer;
    // Font sizes are in tenths of a point: 90 is 9 pt and 100 is 10 pt, which the renderer turns
    // into heights of 180 and 200 twips.
    int iHeaderSize = 90;
    int iBodySize = 100;
    int iAlignment = RA_CENTRE;

    // Keeps the base container's row count equal to cells.size(). Each row must hold a cell for
    // every column the renderer reads, because getLineCount and getCellData index with [] and do
    // not check bounds.
    void addRow(std::vector<Cell> row)
    {
        cells.push_back(std::move(row));
        setRowCount(static_cast<int>(cells.size()));
    }

    int getHeaderFontSize() const override { return iHeaderSize; }
    // The footer reuses the header size, so a footer line steps exactly like a header line (259
    // twips at 9 pt).
    int getFooterFontSize() const override { return iHeaderSize; }
    int getTableAlignment() const override { return iAlignment; }
    int getBodyFontSize() const override { return iBodySize; }
    int getLineCount(int c, int r) const override { return static_cast<int>(cells[r][c].size()); }
    void getCellData(std::string &text, int c, int r, int l) const override { text = cells[r][c][l]; }
    // at() throws std::out_of_range if a shown header has fewer strings than the table has
    // columns.
    void getHeaderText(int c, std::string &text) const override { text = header.at(c); }
    void getFooterText(int c, std::string &text) const override { text = footer.at(c); }
};

class FakeText : public TTextDataContainer
{
public:
    FakeText(std::string text, int iAlignment, int iSize)
        : m_text(std::move(text))
        , m_iAlignment(iAlignment)
        , m_iSize(iSize)
    {
    }
    int getAlignment() const override { return m_iAlignment; }
    void getText(std::string &text) const override { text = m_text; }
    int getFontSize() const override { return m_iSize; }

private:
    std::string m_text;
    int m_iAlignment;
    int m_iSize;
};

// A white page of 8.5 x 6 inches at the given resolution.
QImage page(int dpi)
{
    // At 96 dpi the page is 816 x 576 pixels; at 144 dpi it is 1224 x 864.
    QImage image(static_cast<int>(8.5 * dpi), 6 * dpi, QImage::Format_RGB32);
    // QImage derives its logical DPI from dots per meter, which lets the twips mapping see the
    // requested resolution. For example, 96 / 0.0254 = 3779.53, rounded to 3780, which reads back
    // as 96 dpi.
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    return image;
}

// Bounding box of the dark pixels in device pixels. A left value of -1 means nothing was found.
struct Ink {
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    bool any() const { return left >= 0; }
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels with a grey value of 128 or less count as ink, so light antialiased
            // fringes do not widen the box.
            if (qGray(image.pixel(x, y)) > 128)
                continue;
            if (!ink.any()) {
                ink = {x, x, y, y};
                continue;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// Twips to pixels at a resolution.
int px(int twips, int dpi)
{
    // 1440 twips make an inch, and the division truncates. At 144 dpi, 4370 twips gives 437
    // pixels.
    return twips * dpi / 1440;
}

} // namespace

TEST(TableContainer, AcceptsAHundredColumnsAndAnswersOutsideTheRange)
{
    FakeTable table;
    // Adds 101 columns of widths 1 to 101. Only the first 100 are kept, so column 99 has width
    // 100.
    for (int c = 0; c < 101; ++c)
        table.addColumn(c + 1, RA_RIGHT);
    EXPECT_EQ(table.getColumnCount(), 100);
    EXPECT_EQ(table.getColumnWidth(99), 100);
    // Indexes outside 0 to 99 answer width 0 and alignment RA_LEFT instead of failing.
    EXPECT_EQ(table.getColumnWidth(100), 0);
    EXPECT_EQ(table.getColumnWidth(-1), 0);
    EXPECT_EQ(table.getColumnAlignment(99), RA_RIGHT);
    EXPECT_EQ(table.getColumnAlignment(100), RA_LEFT);
    // These are the defaults of a fresh container: header and footer hidden, row gap and space
    // after the table on, and a space factor of 0.667.
    EXPECT_FALSE(table.isHeaderShown());
    EXPECT_FALSE(table.isFooterShown());
    EXPECT_TRUE(table.getRowGap());
    EXPECT_TRUE(table.getSpaceAfterTable());
    EXPECT_DOUBLE_EQ(table.getSpaceFactor(), 0.667);
}

TEST(ReportFont, HeightFollowsTheSizeAtEveryResolution)
{
    struct Case {
        int size;
        int dpi;
        int height;
    };
    // 72 points to the inch, 20 twips to the point; the device's own
    // rounding shows at low resolutions (8 pt at 96 dpi: 106 device tenths).
    const Case cases[] = {{100, 96, 200}, {144, 96, 288}, {80, 96, 159}, {80, 300, 160}, {90, 1200, 180}};
    for (const Case &c : cases) {
        QImage image = page(c.dpi);
        QPainter painter(&image);
        SetTwipsMapping(painter);
        int h = 0;
        // The last argument receives the line height in twips. The font's pixel size is set in the
        // same logical units, as the next check shows.
        const QFont font = CreateReportFont(&painter, REPORT_FONT_FACE, c.size, RFS_BOLD, true, &h);
        EXPECT_EQ(h, c.height) << "size " << c.size << " at " << c.dpi << " dpi";
        EXPECT_EQ(font.pixelSize(), c.height);
        EXPECT_TRUE(font.bold());
    }
}

TEST(ReportFont, StyleBitsChooseWeightSlantAndLines)
{
    struct Case {
        int style;
        bool bold, italic, underline, strikeOut;
    };
    const Case cases[] = {{0, false, false, false, false},
                          {RFS_BOLD, true, false, false, false},
                          {RFS_ITALIC, false, true, false, false},
                          {RFS_UNDERLINE, false, false, true, false},
                          {RFS_STRIKEOUT, false, false, false, true},
                          {RFS_BOLD | RFS_UNDERLINE, true, false, true, false}};
    QImage image = page(96);
    QPainter painter(&image);
    SetTwipsMapping(painter);
    for (const Case &c : cases) {
        const QFont font = CreateReportFont(&painter, REPORT_FONT_FACE, 100, c.style, true, nullptr);
        // Bold must give weight 700, and every other style must give 400.
        EXPECT_EQ(font.weight(), c.bold ? 700 : 400) << c.style;
        EXPECT_EQ(font.italic(), c.italic) << c.style;
        EXPECT_EQ(font.underline(), c.underline) << c.style;
        EXPECT_EQ(font.strikeOut(), c.strikeOut) << c.style;
    }
}

TEST(ReportFont, ArialNarrowResolvesToTheNarrowFace)
{
    QImage image = page(96);
    QPainter painter(&image);
    SetTwipsMapping(painter);
    const QFont font = CreateReportFont(&painter, REPORT_FONT_FACE, 100, 0, true, nullptr);
    // QFontInfo reports the family the font system actually matched, not the name that was
    // requested.
    EXPECT_EQ(QFontInfo(font).family(), QString("Liberation Sans Narrow"));
}

TEST(ReportFont, OriginShiftsOfTheCallerDoNotChangeTheHeight)
{
    QImage image = page(96);
    QPainter painter(&image);
    SetTwipsMapping(painter);
    // Moves the origin by 5000 and 7000 twips before the call. The height must still be 200, and
    // the transform must come back with the same shift.
    painter.translate(5000, 7000);
    int h = 0;
    CreateReportFont(&painter, REPORT_FONT_FACE, 100, 0, true, &h);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(painter.transform().dx(), 5000); // the caller's state is back
}

TEST(RenderTable, ColumnLayoutInTwips)
{
    for (const int dpi : {96, 300}) {
        QImage image = page(dpi);
        QPainter painter(&image);
        SetTwipsMapping(painter);
        FakeTable table;
        table.addColumn(3, RA_RIGHT);
        table.addColumn(28, RA_LEFT);
        TRenderTable render;
        render.setPainter(&painter);
        render.setOrigin(1440, 1440);
        render.setWidth(8640);
        // At 10 characters per inch a character is 144 twips wide, so the 3-character column is
        // 432 and the 28-character column is 4032.
        render.setCharsPerInch(10);
        render.setColumnGap(100);
        // cellPosition adds the characters' width and the gap to the start: 1440 + 3 x 144 + 100.
        EXPECT_EQ(render.cellPosition(1440, 10, 3, 100), 1440 + 432 + 100);
        EXPECT_EQ(render.cellPosition(1440, 10, 0, 100), 1440);

        struct Case {
            int alignment;
            int offset;
        };
        // Table width 3 x 144 + 100 + 28 x 144 + 100 = 4664.
        for (const Case c :
             {Case{RA_LEFT, 0}, Case{RA_CENTRE, (8640 - 4664) / 2}, Case{RA_RIGHT, 8640 - 4664 - 1440}}) {
            table.iAlignment = c.alignment;
            render.layoutColumns(table);
            EXPECT_EQ(render.columnWidth(0), 432) << dpi;
            // The first column starts half a gap after the origin (1440 + 50) and ends 432 later
            // at 1922. Its centre is (1490 + 1922) / 2 = 1706.
            EXPECT_EQ(render.columnLeft(0), 1490);
            EXPECT_EQ(render.columnRight(0), 1922);
            EXPECT_EQ(render.columnCentre(0), 1706);
            // The second column starts after the first column and its full gap (432 + 100), plus
            // half a gap.
            EXPECT_EQ(render.columnLeft(1), 1440 + 532 + 50);
            EXPECT_EQ(render.tableWidth(), 4664);
            // The column positions stay the same for every table alignment, and only the offset
            // changes: 0, 1988, or 2536 for right. The same twips values hold at 96 and at 300
            // dpi.
            EXPECT_EQ(render.horizontalOffset(), c.offset) << "alignment " << c.alignment;
        }
    }
}

TEST(RenderTable, InkLandsInItsColumn)
{
    struct Case {
        int alignment;
        const char *what;
    };
    const int dpi = 144; // 10 twips to the pixel
    for (const Case c : {Case{RA_RIGHT, "right"}, Case{RA_LEFT, "left"}, Case{RA_CENTRE, "centre"}}) {
        QImage image = page(dpi);
        {
            QPainter painter(&image);
            SetTwipsMapping(painter);
            FakeTable table;
            // With a left-aligned table the horizontal offset is 0, so the column sits at 1490
            // twips. Only the cell alignment varies between cases.
            table.iAlignment = RA_LEFT;
            table.addColumn(20, c.alignment);
            table.addRow({{"88888"}});
            table.setSpaceAfterTable(false);
            TRenderTable render;
            render.setPainter(&painter);
            render.setOrigin(1440, 2000);
            render.setWidth(8640);
            render.setCharsPerInch(10);
            render.setColumnGap(100);
            render.render(table);
        }
        // Column from 1490 to 1490 + 2880 = 4370 twips, centre 2930.
        const Ink ink = inkOf(image);
        // At 10 twips per pixel, the expected edges are pixels 437 (right), 149 (left) and 293
        // (centre). The tolerance of 3 pixels is 30 twips.
        ASSERT_TRUE(ink.any()) << c.what;
        if (c.alignment == RA_RIGHT)
            EXPECT_NEAR(ink.right, px(4370, dpi), 3) << c.what;
        else if (c.alignment == RA_LEFT)
            EXPECT_NEAR(ink.left, px(1490, dpi), 3) << c.what;
        else
            EXPECT_NEAR((ink.left + ink.right) / 2, px(2930, dpi), 3) << c.what;
        // The baseline sits at the current y: the digits stand on it.
        EXPECT_NEAR(ink.bottom, px(2000, dpi), 2) << c.what;
    }
}

TEST(RenderTable, LineStepsOfHeaderRowsAndSpaceAfter)
{
    QImage image = page(96);
    QPainter painter(&image);
    SetTwipsMapping(painter);
    FakeTable table;
    table.addColumn(10, RA_LEFT);
    table.addColumn(10, RA_LEFT);
    table.header = {"Name", "Nation"};
    table.setHeaderShown(true);
    // The first row's cell has two lines, so the row is two body lines (480) high. Its second cell
    // has one line.
    table.addRow({{"Anna", "Bert"}, {"GER"}});
    // A cell with no lines does not add height. The row's height comes from its tallest cell.
    table.addRow({{"Clara"}, {}});
    TRenderTable render;
    render.setPainter(&painter);
    render.setOrigin(1440, 1000);
    render.setWidth(8640);
    render.render(table);
    // Header 9 pt: h 180, spacing 259. Body 10 pt: h 200, line 240, spacing 288.
    // Row 1 reaches 1259 + 480, widened by 48; row 2 reaches 1787 + 240, widened
    // by 48; then 0.667 x 288 = 192.
    EXPECT_EQ(render.currentY(), 1000 + 259 + 528 + 288 + 192);
    // getHeight is the distance moved from the origin's y.
    EXPECT_EQ(render.getHeight(), 259 + 528 + 288 + 192);

    table.setFooterShown(true);
    table.footer = {"x", ""};
    table.setRowGap(false);
    table.setSpaceAfterTable(false);
    // setOrigin sets the current y back to 1000, so the same renderer can lay out the table again
    // from the top.
    render.setOrigin(1440, 1000);
    render.render(table);
    // Without the gap the rows take 480 and 240; the footer has the header's size.
    EXPECT_EQ(render.currentY(), 1000 + 259 + 480 + 240 + 259);
}

TEST(RenderTable, RowsWithoutLinesOnlyAddTheGap)
{
    QImage image = page(96);
    QPainter painter(&image);
    SetTwipsMapping(painter);
    FakeTable table;
    table.addColumn(10, RA_LEFT);
    table.addRow({{}});
    table.addRow({{}});
    table.setSpaceAfterTable(false);
    TRenderTable render;
    render.setPainter(&painter);
    render.setOrigin(1440, 1000);
    render.render(table);
    // A row with no lines still adds the row gap, which is spacing minus line: 288 - 240 = 48 per
    // row at 10 pt.
    EXPECT_EQ(render.currentY(), 1000 + 2 * (288 - 240));
    table.setRowGap(false);
    render.setOrigin(1440, 1000);
    render.render(table);
    // With the gap off, empty rows do not move the renderer at all.
    EXPECT_EQ(render.currentY(), 1000);
    EXPECT_FALSE(inkOf(image).any());
}

TEST(RenderTable, TableWithoutRowsDrawsNotEvenItsHeader)
{
    QImage image = page(96);
    {
        QPainter painter(&image);
        SetTwipsMapping(painter);
        FakeTable table;
        table.addColumn(10, RA_LEFT);
        table.header = {"Name"};
        table.setHeaderShown(true);
        TRenderTable render;
        render.setPainter(&painter);
        render.setOrigin(1440, 1000);
        // A table without rows returns before the header is drawn, so y stays the same and the
        // page stays white.
        render.render(table);
        EXPECT_EQ(render.currentY(), 1000);
    }
    EXPECT_FALSE(inkOf(image).any());
}

TEST(RenderText, AlignmentAndLineStep)
{
    const int dpi = 144;
    struct Case {
        int alignment;
        bool extra;
    };
    for (const Case c : {Case{RA_CENTRE, true}, Case{RA_LEFT, false}, Case{RA_RIGHT, false}}) {
        QImage image = page(dpi);
        TRenderText render;
        {
            QPainter painter(&image);
            SetTwipsMapping(painter);
            render.setPainter(&painter);
            render.setOrigin(1440, 2000);
            render.setWidth(8640);
            // The text is in the Windows-1252 byte form that draw decodes (see ReportString
            // below). The second argument asks for extra space after the line.
            render.draw(FakeText("Ergebnis K\xFCr", c.alignment, 144), c.extra);
        }
        // 14.4 pt at 144 dpi: h 288, line 345, spacing 414 (two thirds: 276).
        EXPECT_EQ(render.currentY(), 2000 + 345 + (c.extra ? 276 : 0));
        const Ink ink = inkOf(image);
        ASSERT_TRUE(ink.any());
        if (c.alignment == RA_CENTRE)
            EXPECT_NEAR((ink.left + ink.right) / 2, px(1440 + 4320, dpi), 3);
        else if (c.alignment == RA_LEFT)
            EXPECT_NEAR(ink.left, px(1440, dpi), 3);
        else
            EXPECT_NEAR(ink.right, px(1440 + 8640, dpi), 3);
    }
}

// A title too wide for the page even condensed goes on two lines, broken
// between the competition's name and the list's title where both fit, else
// at the last blank that leaves a full first line; nothing is cut, and the
// renderer moves down by both lines.
TEST(RenderText, TitleTooWideGoesOnTwoLines)
{
    QImage image = page(144);
    QPainter painter(&image);
    SetTwipsMapping(painter);
    painter.setFont(CreateReportFont(&painter, REPORT_FONT_FACE, 144, RFS_BOLD, true, nullptr));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString name = QStringLiteral("Paarlauf Meisterklasse der Junioren und Jugend");
    const QString title = QStringLiteral("Tabelle der Siege Kurzprogramm und K\u00fcr");
    const QString both = name + QStringLiteral(" \u00b7 ") + title;
    // At 60% of the natural width the headline cannot fit even condensed. The assertion makes sure
    // the title alone still fits, so the break at the middle dot gives two fitting lines.
    const int iWidth = static_cast<int>(metrics.horizontalAdvance(both) * 0.6);
    ASSERT_GT(iWidth, metrics.horizontalAdvance(title));

    // The break drops the " · " separator. The name and the title become the two lines unchanged.
    EXPECT_EQ(WrapHeadline(metrics, both, iWidth), (QStringList{name, title}));
    // Condensed it fits: one line.
    EXPECT_EQ(WrapHeadline(metrics, both, static_cast<int>(metrics.horizontalAdvance(both) * 0.8)), QStringList{both});
    // No middle dot: the last blank that leaves a full first line.
    const QString words = name + QLatin1Char(' ') + title;
    const QStringList lines = WrapHeadline(metrics, words, iWidth);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_LE(metrics.horizontalAdvance(lines[0]), iWidth);
    // Rejoining with one blank rebuilds the text, so exactly one blank is removed and nothing is
    // cut.
    EXPECT_EQ(lines[0] + QLatin1Char(' ') + lines[1], words);
    // Adding the next word to the first line would overflow, which shows the break is at the last
    // blank that fits.
    EXPECT_GT(metrics.horizontalAdvance(lines[0] + QLatin1Char(' ') + lines[1].section(QLatin1Char(' '), 0, 0)),
              iWidth);
    // One word too wide stays one line (drawn condensed or cut).
    const QString word(60, QLatin1Char('W'));
    // A word with no blank cannot be broken, so it comes back as the only line.
    EXPECT_EQ(WrapHeadline(metrics, word, iWidth), QStringList{word});

    TRenderText render;
    render.setPainter(&painter);
    render.setOrigin(1440, 2000);
    render.setWidth(iWidth);
    std::string cp1252;
    // Each character converts to its single Latin-1 byte, giving the byte form that draw expects.
    for (const QChar c : both)
        cp1252 += c.toLatin1(); // Latin-1 and Windows-1252 agree on these letters
    render.draw(FakeText(cp1252, RA_CENTRE, 144), false);
    // The renderer moves down one line height for each of the two lines.
    EXPECT_EQ(render.currentY(), 2000 + 2 * render.lineHeight());
}

TEST(RenderText, EmptyTextDrawsNothingAndStays)
{
    QImage image = page(96);
    TRenderText render;
    {
        QPainter painter(&image);
        SetTwipsMapping(painter);
        render.setPainter(&painter);
        render.setOrigin(1440, 2000);
        render.setWidth(8640);
        render.draw(FakeText("", RA_CENTRE, 144), true);
    }
    // Even with extra space requested, empty text adds no height.
    EXPECT_EQ(render.getHeight(), 0);
    EXPECT_FALSE(inkOf(image).any());
}

TEST(RenderText, WindowsTextIsDrawnAsUnicode)
{
    EXPECT_EQ(ReportString("M\xFCller \xB7 K\xFCr"), QString::fromUtf8("Müller · Kür"));
    // Windows-1252 maps byte 0x80 to the euro sign U+20AC, where Latin-1 would give a control
    // character.
    EXPECT_EQ(ReportString("\x80"), QString(QChar(0x20AC)));
}
