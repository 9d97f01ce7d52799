// Whole report pages and copied documents of a calculated competition: which
// reports may be shown, what every page draws, the headlines of printed
// pages, the mark-list pages and the documents the copy command builds.
#include "reportfixture.h"
#include "reports/rolrender.h"
#include "reports/rolreportpage.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using reporttest::CompetitionSpec;
using reporttest::DisplayGuard;
using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;

namespace {

// An A4 page at the given resolution, as the preview makes it.
QImage a4(int dpi)
{
    // The A4 size in inches times the resolution, truncated: at 96 dpi this gives 793 x 1122
    // pixels.
    QImage image(static_cast<int>(8.2677 * dpi), static_cast<int>(11.6929 * dpi), QImage::Format_RGB32);
    // The dots per metre are rounded so that the image reports the same resolution back (96 /
    // 0.0254 = 3779.5, which becomes 3780).
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    // A white fill lets inkRows treat every untouched pixel as blank.
    image.fill(Qt::white);
    return image;
}

// First and last rows with ink; -1 when the page is blank.
std::pair<int, int> inkRows(const QImage &image)
{
    // Both rows stay at -1 unless some pixel is dark enough, so a blank page gives {-1, -1}.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels darker than mid-grey count as ink, so light anti-aliased edges are
            // ignored.
            if (qGray(line[x]) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                // One dark pixel settles the row, so the scan moves on to the next row at once.
                break;
            }
        }
    }
    return {first, last};
}

// The default of 96 dpi is the preview's resolution; the demo test passes 72 for printed pages.
QImage drawPage(_Competition *pComp, eReportKind kind, int iArg, int iPage, const sPageGeometry &geometry, int dpi = 96)
{
    QImage image = a4(dpi);
    QPainter painter(&image);
    // The twips mapping lets the report draw with geometry given in twips; the tests convert to
    // pixels as twips * dpi / 1440.
    SetTwipsMapping(painter);
    DrawReportPage(painter, pComp, kind, iArg, iPage, geometry);
    return image;
}

// Braces that are not escaped balance, and never close more than was opened.
bool bracesBalance(const std::string &rtf)
{
    // Depth counts open braces. Dropping below zero at any point fails at once, even if the braces
    // would balance later.
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        // A backslash skips the next character, so an escaped brace is not counted: in "{\{}" only
        // the outer pair counts and depth ends at 0.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    // Braces still open at the end fail too.
    return depth == 0;
}

class ReportPages : public ::testing::Test
{
protected:
    // A fresh competition file is written into the temporary directory before each test, so
    // changes a test makes through kda() do not reach other tests.
    void SetUp() override
    {
        CompetitionSpec spec;
        spec.cntSkater = 5;
        spec.bComp = true;
        spec.cntFigures = 2;
        spec.bShort = true;
        spec.iWithdrawn = 4;
        comp = reporttest::makeCompetitionFile(dir, spec);
    }
    // Returns the competition's data in place, so a test can switch parts off or clear orders and
    // see the effect on CanShowReport at once.
    KDA *kda() const
    {
        KDA *p = &comp->data();
        return p;
    }

    // Members are destroyed in reverse order, so the competition goes before the temporary
    // directory that holds its file.
    TempDir dir;
    std::unique_ptr<_Competition> comp;
    DisplayGuard display;
    HookRecorder hooks{false};
};

} // namespace

TEST_F(ReportPages, WhichReportsCanBeShown)
{
    struct Case {
        eReportKind kind;
        int iArg;
        bool expected;
    };
    // Each case gives a report kind, its argument and whether the fixture's competition may show
    // it; RK_RESULT 9 and RK_CEREMONY 10 are the refused ones.
    const Case cases[] = {
        {RK_ORDER, 1, true},    {RK_ORDER, 3, true},   {RK_RESULT, 6, true},     {RK_RESULT, 5, true},
        {RK_RESULT, 8, true},   {RK_RESULT, 9, false}, {RK_PLACEMARKS, 7, true}, {RK_CEREMONY, 10, false},
        {RK_POINTS, 4, true},   {RK_TOV, 2, true},     {RK_JURY, 0, true},       {RK_COMPETITORS, 0, true},
        {RK_MARKLIST, 0, true},
    };
    // The failure message names the report and argument, since one loop covers all cases.
    for (const Case &c : cases)
        EXPECT_EQ(CanShowReport(comp.get(), c.kind, c.iArg), c.expected) << ReportName(c.kind) << " " << c.iArg;

    // Switching the long part off removes order 3, result 6 and table of victories 5. The flag is
    // set back before the next checks so that only the emptied order explains the later refusal.
    kda()->bPartActive[PART_LONG] = 0;
    EXPECT_FALSE(CanShowReport(comp.get(), RK_ORDER, 3));
    EXPECT_FALSE(CanShowReport(comp.get(), RK_RESULT, 6));
    EXPECT_FALSE(CanShowReport(comp.get(), RK_TOV, 5));
    kda()->bPartActive[PART_LONG] = 1;
    // Clearing the order row at index 2 is what the next check ties to order 3.
    std::fill(std::begin(kda()->SkatingOrder[2]), std::end(kda()->SkatingOrder[2]), 0);
    EXPECT_FALSE(CanShowReport(comp.get(), RK_ORDER, 3)); // active, but nobody in its order
    // None of these judge counts, zero included, lets the jury list be shown.
    for (const int cntJudges : {0, 2, 4, 8}) {
        kda()->cntJudges = static_cast<int16_t>(cntJudges);
        EXPECT_FALSE(CanShowReport(comp.get(), RK_JURY, 0)) << cntJudges;
    }
    // Argument 4 is outside what the order report accepts here, so the check asserts rather than
    // returning false.
    EXPECT_THROW(CanShowReport(comp.get(), RK_ORDER, 4), rol::test::AssertionFailed);
}

TEST_F(ReportPages, EveryReportDrawsItsPage)
{
    struct Case {
        eReportKind kind;
        int iArg;
    };
    const Case cases[] = {{RK_ORDER, 1},      {RK_ORDER, 2},      {RK_COMPETITORS, 0}, {RK_RESULT, 6}, {RK_RESULT, 7},
                          {RK_PLACEMARKS, 4}, {RK_PLACEMARKS, 8}, {RK_JURY, 0},        {RK_POINTS, 5}, {RK_TOV, 1},
                          {RK_TOV, 6},        {RK_MARKLIST, 0},   {RK_CEREMONY, 3}};
    for (const Case &c : cases) {
        // Page 0 is drawn with the preview geometry at 96 dpi, where 96 pixels make one inch.
        const auto [first, last] = inkRows(drawPage(comp.get(), c.kind, c.iArg, 0, PreviewPageGeometry()));
        // The title's letters rise above the top margin's line; the content
        // stays on the page.
        EXPECT_GT(first, 60) << ReportName(c.kind) << " " << c.iArg;
        // The first ink must lie above 60 pixels from the top and no more than 5 pixels below the
        // one-inch margin line.
        EXPECT_LT(first, 96 + 5) << ReportName(c.kind) << " " << c.iArg;
        // The last ink must lie over 40 pixels below the margin, so more than a title was drawn.
        EXPECT_GT(last, 96 + 40) << ReportName(c.kind) << " " << c.iArg;
    }
}

TEST_F(ReportPages, PrintedPagesPutTheHeadlinesAboveTheTitle)
{
    const int dpi = 144;
    const QImage preview = drawPage(comp.get(), RK_JURY, 0, 0, PreviewPageGeometry(), dpi);
    const QImage printed = drawPage(comp.get(), RK_JURY, 0, 0, PrintedPageGeometry(0, 0, 11906), dpi);
    // Three headlines of 14.4 pt: 3 x 345 twips and two thirds of 414 after the date.
    const int shift = (3 * 345 + 276) * dpi / 1440;
    // The comparison uses the last ink rows, since the printed page pushes the whole content down
    // by the headlines; two pixels allow for rounding.
    EXPECT_NEAR(inkRows(printed).second - inkRows(preview).second, shift, 2);

    const sPageGeometry shifted = PrintedPageGeometry(200, 300, 11906);
    // The expected values are 1440 less each argument (1440 - 200 = 1240, 1440 - 300 = 1140). The
    // text width is 11906 less two margins of 1440, which is 9026.
    EXPECT_EQ(shifted.xLeft, 1240);
    EXPECT_EQ(shifted.yTop, 1140);
    EXPECT_EQ(shifted.iTextWidth, 9026);
    EXPECT_TRUE(shifted.bHeadlines);
    const sPageGeometry preview4 = PreviewPageGeometry();
    // The preview's text width of 8640 twips is six inches.
    EXPECT_EQ(preview4.iTextWidth, 8640);
    EXPECT_FALSE(preview4.bHeadlines);
}

TEST_F(ReportPages, MarkListPagesHoldTheirOwnCompetitors)
{
    // Singles with three parts: 17 lines a competitor, two competitors a page.
    EXPECT_EQ(ReportPageCount(comp.get(), RK_MARKLIST, 0, PreviewPageGeometry()), 3);
    // Five competitors at two a page give three mark-list pages, while the result list fits on
    // one.
    EXPECT_EQ(ReportPageCount(comp.get(), RK_RESULT, 6, PreviewPageGeometry()), 1);
    TRtfBuffer buffer;
    // Page index 1 should hold competitors 3 and 4 only; the checks below confirm that 2 and 5 are
    // absent.
    BuildReportRtf(&buffer, comp.get(), RK_MARKLIST, 0, 1, false, nullptr);
    const std::string &rtf = buffer.text();
    EXPECT_EQ(rtf.find("Skater 2"), std::string::npos);
    EXPECT_NE(rtf.find("Skater 3"), std::string::npos);
    EXPECT_NE(rtf.find("Skater 4"), std::string::npos);
    EXPECT_EQ(rtf.find("Skater 5"), std::string::npos);
    // Four tables a competitor, each followed by a small paragraph, and one
    // more after the competitor; the competitor's tables are kept together.
    auto count = [&rtf](const std::string &piece) {
        int n = 0;
        for (std::size_t p = rtf.find(piece); p != std::string::npos; p = rtf.find(piece, p + 1))
            ++n;
        return n;
    };
    // Two competitors give six keepn paragraphs and four plain ones, so each competitor has three
    // paragraphs that keep with the next and two that do not: five in all, matching four tables
    // plus one.
    EXPECT_EQ(count("\\pard\\plain\\keepn \\fs18 \\par"), 2 * 3);
    EXPECT_EQ(count("\\pard\\plain \\fs18 \\par"), 2 * 2);

    // Page index 2 is the last page.
    const QImage second = drawPage(comp.get(), RK_MARKLIST, 0, 2, PreviewPageGeometry());
    const QImage first = drawPage(comp.get(), RK_MARKLIST, 0, 0, PreviewPageGeometry());
    // The last page holds one competitor, the first two (the page number
    // below the content left aside).
    const int iContentBottom = PreviewPageGeometry().yBottom * 96 / 1440;
    EXPECT_LT(inkRows(second.copy(0, 0, second.width(), iContentBottom)).second,
              inkRows(first.copy(0, 0, first.width(), iContentBottom)).second);
}

TEST_F(ReportPages, CopiedCompetitorListIsTheFrameAroundTitleAndTable)
{
    CompetitionSpec spec;
    spec.cntSkater = 2;
    _Competition small;
    reporttest::fillCompetition(small, spec, false);
    const std::string file = dir.file("rurada.rtf");
    TRtfBuffer buffer;
    BuildReportRtf(&buffer, &small, RK_COMPETITORS, 0, 0, false, file.c_str());
    // Each \cellx is a cell's right edge in twips, so the table's seven columns end at 9570.
    const std::string columns = "\\cellx462\\cellx4092\\cellx7002\\cellx8184\\cellx8646\\cellx9108\\cellx9570\n";
    // Only the head row carries \trhdr.
    const std::string head = "\\trowd \\trgaph30\\trqc\\trleft-30\\trkeep\\trhdr" + columns;
    const std::string row = "\\trowd \\trgaph30\\trqc\\trleft-30\\trkeep" + columns;
    auto cellText = [](const char *align, const std::string &text) {
        return std::string("\\pard ") + align + "\\intbl \\f3\\fs24 " + text + "\\cell ";
    };
    auto line = [&](const std::string &a, const std::string &b, const std::string &n) {
        // An empty first argument selects the head row.
        return (a.empty() ? head : row) + cellText("\\qr ", a) + cellText("\\ql ", b) + cellText("\\ql ", n) +
               cellText("\\ql ", "") + cellText("\\qr ", "") + cellText("\\qr ", "") + cellText("\\qr ", "") +
               "\\row\n";
    };
    const std::string expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\n"
        "{\\fonttbl\n"
        "{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}\n"
        "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}\n"
        "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}\n"
        "{\\f3\\fswiss\\fprq2\\fcharset0 Arial Narrow;}}\n"
        // A4 and the printed page's margins, its headlines
        "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1200\\margb1080"
        "\\footery600\n"
        "\\pard\\plain\\keepn\\qc\\sl-345\\slmult0{\\f3\\fs28\\b Deutsche Meisterschaft}\\par\n"
        "\\pard\\plain\\keepn\\qc\\sl-345\\slmult0{\\f3\\fs28\\b Freiburg}\\par\n"
        "\\pard\\plain\\keepn\\qc\\sl-345\\slmult0\\sa276{\\f3\\fs28\\b 12.-14. Mai}\\par\n"
        "\\pard\\plain\\f0\\fs20 "
        "\\pard\\f0\\fs20\\par\n"
        "\\par\\qc{\\f3\\fs28\\b Damen \xB7 Teilnehmerliste}\\par\n\\par\n" +
        line("", "Name", "Nation") + line("1", "Skater 1", "AUT") + line("2", "Skater 2", "SUI") + "}\n\n";
    // The buffer and the file written to the given path must hold the same bytes.
    EXPECT_EQ(buffer.text(), expected);
    const std::vector<unsigned char> written = readBytes(file);
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);
}

TEST_F(ReportPages, CopyOfAResultLeavesTheFileAlone)
{
    const std::string file = dir.file("rurada.rtf");
    TRtfBuffer buffer;
    // With a file path, the result report leaves that file empty, while the points report below
    // writes the buffer's text to it unchanged.
    BuildReportRtf(&buffer, comp.get(), RK_RESULT, 6, 0, false, file.c_str());
    EXPECT_NE(buffer.text().find("Ergebnis Kombination"), std::string::npos);
    EXPECT_TRUE(readBytes(file).empty());

    // Only with the fifth argument true does the place-marks document contain "Tot. V".
    BuildReportRtf(&buffer, comp.get(), RK_PLACEMARKS, 6, 0, true, nullptr);
    EXPECT_NE(buffer.text().find("Tot. V"), std::string::npos);
    BuildReportRtf(&buffer, comp.get(), RK_PLACEMARKS, 6, 0, false, nullptr);
    EXPECT_EQ(buffer.text().find("Tot. V"), std::string::npos);

    BuildReportRtf(&buffer, comp.get(), RK_POINTS, 2, 0, false, file.c_str());
    const std::vector<unsigned char> written = readBytes(file);
    EXPECT_EQ(std::string(written.begin(), written.end()), buffer.text());
}

TEST_F(ReportPages, CopiedTableOfVictoriesFollowsTheSkatingOrder)
{
    TRtfBuffer buffer;
    BuildReportRtf(&buffer, comp.get(), RK_TOV, 2, 0, false, nullptr);
    const std::string &rtf = buffer.text();
    // The short programme's order starts with competitor 4 (shifted by 3).
    std::string headings;
    for (int pos = 0; pos < 5; ++pos)
        headings += "\\pard \\qr \\intbl \\f3\\fs18 " + std::to_string(kda()->SkatingOrder[1][pos]) + "\\cell ";
    EXPECT_NE(rtf.find(headings), std::string::npos);
    EXPECT_NE(rtf.find("Majorit\xE4tstabelle Kurzk\xFCr"), std::string::npos);
    // The columns of the printed page (18 characters per inch, 80 twips per
    // character, and its gap of 100 twips), the cells' text reaching into
    // the gaps.
    EXPECT_NE(rtf.find("\\trowd \\trgaph20\\trleft-20\\trkeep\\trhdr\\cellx260\\cellx1800"), std::string::npos);
}

TEST_F(ReportPages, JobTitles)
{
    // Result and ceremony share one job title, including its double space.
    EXPECT_EQ(ReportJobTitle(comp.get(), RK_RESULT), "Result  - Damen");
    EXPECT_EQ(ReportJobTitle(comp.get(), RK_CEREMONY), "Result  - Damen");
    EXPECT_EQ(ReportJobTitle(comp.get(), RK_MARKLIST), "List of Marks");
    EXPECT_EQ(ReportJobTitle(comp.get(), RK_JURY), "Damen");
    eReportKind kind = RK_ORDER;
    // ReportKindFromName sets the kind and returns true for a known name; for an unknown name it
    // returns false.
    EXPECT_TRUE(ReportKindFromName("placemarks", &kind));
    EXPECT_EQ(kind, RK_PLACEMARKS);
    EXPECT_FALSE(ReportKindFromName("placements", &kind));
}

// The demo championship of examples/: singles under German rules, pairs under
// international rules, dance with compulsory dances. Every report that its
// competitions offer draws every page and builds a well-formed document.
TEST(DemoChampionship, EveryReportOfEveryCompetition)
{
    HookRecorder hooks(false);
    const std::filesystem::path folder =
        std::filesystem::path(ROL_TEST_DATA_DIR) / ".." / ".." / "examples" / "demo-championship";
    std::vector<sRolFileSearchRec> files;
    // At least three competition files must be found in the demo folder.
    ASSERT_GE(_Championship::listCompetitionFilesIn(folder.string().c_str(), files), 3);
    int cntReports = 0;
    for (const sRolFileSearchRec &rec : files) {
        _Competition comp;
        comp.setCompFileName(rec.szFullName);
        ASSERT_EQ(comp.load(), RFC_OK) << rec.szFileName;
        KDA *kda = &comp.data();
        const std::string name = rol::fieldStr(kda->szCompetition);
        for (int k = 0; k < CNT_REPORT_KINDS; ++k) {
            const eReportKind kind = static_cast<eReportKind>(k);
            const int iMax = ReportArgumentMax(kind);
            // Kinds without arguments are tried once with 0; kinds with arguments run from 1 up to
            // their maximum.
            for (int iArg = iMax ? 1 : 0; iArg <= iMax; ++iArg) {
                if (!CanShowReport(&comp, kind, iArg))
                    continue;
                ++cntReports;
                const std::string what = name + " " + ReportName(kind) + " " + std::to_string(iArg);
                TRtfBuffer buffer;
                // A page of -1 builds the whole document.
                BuildReportRtf(&buffer, &comp, kind, iArg, -1, true, nullptr);
                EXPECT_TRUE(bracesBalance(buffer.text())) << what;
                // The mark list is left out of the name check, because its title is "List of
                // Marks".
                if (kind != RK_MARKLIST) {
                    EXPECT_NE(buffer.text().find(name), std::string::npos) << what;
                }
                const sPageGeometry geometry = PrintedPageGeometry(0, 0, 11906);
                for (int p = 0; p < ReportPageCount(&comp, kind, iArg, geometry, 72); ++p) {
                    const auto rows = inkRows(drawPage(&comp, kind, iArg, p, geometry, 72));
                    // At 72 dpi, ink spanning more than 72 rows means more than an inch of content
                    // on each page.
                    EXPECT_GT(rows.second, rows.first + 72) << what << " page " << p + 1;
                }
            }
        }
    }
    // At least fifty reports across all demo competitions must have been drawn and built.
    EXPECT_GE(cntReports, 50);
}
