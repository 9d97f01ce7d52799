// Reports over several pages: a pairs competition of 96 couples and nine
// judges exported as PDF files and read back as text, pages that never
// reach below their bottom, cells that keep their text out of the next
// column, and the demo championship's one-page reports drawn as they always
// were.
#include "reportfixture.h"
#include "reports/rollists.h"
#include "reports/rolrender.h"
#include "reports/rolreportexport.h"
#include "reports/rolreportpage.h"
#include "support/hookrecorder.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {
QImage a4(int dpi)
{
    QImage image(static_cast<int>(8.2677 * dpi), static_cast<int>(11.6929 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    return image;
}
QImage drawPage(_Competition *pComp, eReportKind kind, int iArg, int iPage, const sPageGeometry &geometry, int dpi)
{
    QImage image = a4(dpi);
    QPainter painter(&image);
    SetTwipsMapping(painter);
    DrawReportPage(painter, pComp, kind, iArg, iPage, geometry);
    return image;
}

bool hasInk(const QImage &image, const QRect &area)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(line[x]) < 160)
                return true;
        }
    }
    return false;
}

// The pages of a PDF file as text, in reading order.
std::vector<QString> pdfPagesText(const std::string &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  QString::fromStdString(path), QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed: " << path;
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    std::vector<QString> pages;
    for (const QString &page : text.split(QLatin1Char('\f'))) {
        if (!page.trimmed().isEmpty())
            pages.push_back(page);
    }
    return pages;
}

// How often a name stands in the text as a whole word ("Skater 1" is not in
// "Skater 10").
int occurrences(const QString &text, const QString &name)
{
    const QRegularExpression re(QStringLiteral("(?<![0-9A-Za-z])") + QRegularExpression::escape(name) +
                                QStringLiteral("(?![0-9])"));
    int n = 0;
    for (auto it = re.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

int pageOf(const std::vector<QString> &pages, const QString &name)
{
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (occurrences(pages[p], name) > 0)
            return static_cast<int>(p);
    }
    return -1;
}

std::string hashOf(const QImage &image)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4));
    return h.result().toHex().toStdString();
}
} // namespace

// Every report of the demo championship that fits on one page is drawn
// exactly as before pages existed: the images' hashes were taken from the
// drawing of that time, as the preview shows it (96 dpi) and as it is
// printed (72 dpi).
TEST(DemoChampionship, OnePageReportsLookAsBefore)
{
    rol::test::HookRecorder hooks(false);
    const std::filesystem::path folder =
        std::filesystem::path(ROL_TEST_DATA_DIR) / ".." / ".." / "examples" / "demo-championship";
    std::ifstream reference(std::filesystem::path(ROL_TEST_DATA_DIR) / "reports" / "demo-pages.sha1");
    ASSERT_TRUE(reference.good());
    std::map<std::string, std::unique_ptr<_Competition>> comps;
    std::string fileName, report, mode, hash;
    int iArg = 0, iPage = 0, cntCompared = 0;
    while (reference >> fileName >> report >> iArg >> iPage >> mode >> hash) {
        std::unique_ptr<_Competition> &comp = comps[fileName];
        if (!comp) {
            comp = std::make_unique<_Competition>();
            comp->setCompFileName((folder / fileName).string().c_str());
            ASSERT_EQ(comp->load(), RFC_OK) << fileName;
        }
        eReportKind kind = RK_ORDER;
        ASSERT_TRUE(ReportKindFromName(report, &kind)) << report;
        const bool bPrinted = mode == "printed";
        const sPageGeometry geometry = bPrinted ? PrintedPageGeometry(0, 0, 11906) : PreviewPageGeometry();
        const int dpi = bPrinted ? 72 : 96;
        if (ReportPageCount(comp.get(), kind, iArg, geometry, dpi) != 1)
            continue;
        QImage image = a4(dpi);
        {
            QPainter painter(&image);
            SetTwipsMapping(painter);
            DrawReportPage(painter, comp.get(), kind, iArg, iPage, geometry);
        }
        EXPECT_EQ(hashOf(image), hash) << fileName << " " << report << " " << iArg << " " << mode;
        ++cntCompared;
    }
    EXPECT_GE(cntCompared, 150);
}

// ---- a competition of 96 couples and nine judges ------------------------------------------------

class LargePairs : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new rol::test::TempDir;
        reporttest::CompetitionSpec spec;
        spec.iKind = CK_Pairs;
        spec.cntSkater = TMaxTene;
        spec.cntJudges = MaxJudges;
        spec.bShort = true;
        spec.bLong = true;
        spec.bAssistent = true;
        spec.pszName = "Paarlauf Meisterklasse";
        s_comp = reporttest::makeCompetitionFile(*s_dir, spec).release();
    }
    static void TearDownTestSuite()
    {
        delete s_comp;
        delete s_dir;
    }

    static rol::test::TempDir *s_dir;
    static _Competition *s_comp;
    rol::test::HookRecorder hooks{false};
};
rol::test::TempDir *LargePairs::s_dir = nullptr;
_Competition *LargePairs::s_comp = nullptr;

// Every report as a PDF file: every couple and every judge in the text as
// often as the report lists them, on the pages counted, the column headers
// on every page with couples, a couple's two lines on one page, page numbers
// on every page and nothing cut short.
TEST_F(LargePairs, EveryReportHoldsEveryCoupleAndJudgeOnItsPages)
{
    rol::test::TempDir out;
    sExportSummary summary;
    ASSERT_TRUE(ExportAllReportPdfs({s_dir->file("DATA001B.ROL")}, out.path().string(), nullptr, &summary))
        << (summary.errors.empty() ? "" : summary.errors.front());
    const std::vector<sReportRef> reports = ReportsOfCompetition(s_comp);
    ASSERT_EQ(summary.written.size(), reports.size());
    ASSERT_GE(reports.size(), 20u);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const sReportRef &r = reports[i];
        const std::string what = std::string(ReportName(r.kind)) + " " + std::to_string(r.iArg);
        SCOPED_TRACE(what);
        EXPECT_EQ(std::filesystem::path(summary.written[i]).filename().string(),
                  ReportPdfFileName(s_comp, "DATA001B.ROL", r));
        const std::vector<QString> pages = pdfPagesText(summary.written[i]);
        const int cntPages = static_cast<int>(pages.size());
        EXPECT_EQ(cntPages, ReportPdfPageCount(s_comp, r.kind, r.iArg));
        QString all;
        for (int p = 0; p < cntPages; ++p) {
            all += pages[p];
            if (cntPages > 1) {
                EXPECT_TRUE(pages[p].contains(QStringLiteral("Seite %1 von %2").arg(p + 1).arg(cntPages)))
                    << "page " << p + 1;
            }
            // Championship and title on every page.
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Deutsche Meisterschaft"))) << "page " << p + 1;
            EXPECT_TRUE(pages[p].contains(r.kind == RK_MARKLIST ? QStringLiteral("List of Marks")
                                                                : QStringLiteral("Paarlauf Meisterklasse")))
                << "page " << p + 1;
            if (r.kind != RK_MARKLIST && r.kind != RK_CEREMONY && occurrences(pages[p], QStringLiteral("Skater")) > 0) {
                EXPECT_TRUE(pages[p].contains(QStringLiteral("Name"))) << "header on page " << p + 1;
            }
        }
        EXPECT_FALSE(all.contains(QChar(0x2026))) << "a text was cut";

        const bool bCouples = r.kind != RK_JURY;
        const bool bJudges = r.kind == RK_RESULT || r.kind == RK_PLACEMARKS || r.kind == RK_JURY;
        // The table of victories repeats the couples in front of every block
        // of columns; each page names the block it continues.
        QStringList labels;
        const QRegularExpression label(QStringLiteral("Spalten \\d+ \u2013 \\d+ von \\d+"));
        for (auto it = label.globalMatch(all); it.hasNext();) {
            const QString text = it.next().captured(0);
            if (!labels.contains(text))
                labels.append(text);
        }
        const int cntBlocks = static_cast<int>(labels.size());
        if (r.kind == RK_TOV) {
            for (int p = 0; p < cntPages; ++p)
                EXPECT_TRUE(label.match(pages[p]).hasMatch()) << "block label on page " << p + 1;
        }
        const int iTimes = r.kind == RK_TOV ? cntBlocks : 1;
        if (r.kind == RK_TOV) {
            EXPECT_GE(cntBlocks, 4);
        }
        if (r.kind == RK_CEREMONY) {
            EXPECT_EQ(occurrences(all, QStringLiteral("Skater")), 3);
        } else if (bCouples) {
            EXPECT_GT(cntPages, 1);
            for (int n = 1; n <= TMaxTene; ++n) {
                const QString skater = QStringLiteral("Skater %1").arg(n);
                const QString partner = QStringLiteral("Partner %1").arg(n);
                EXPECT_EQ(occurrences(all, skater), iTimes) << skater.toStdString();
                EXPECT_EQ(occurrences(all, partner), iTimes) << partner.toStdString();
                EXPECT_EQ(pageOf(pages, skater), pageOf(pages, partner)) << skater.toStdString();
            }
        }
        for (int j = 1; j <= MaxJudges; ++j) {
            const QString judge = QStringLiteral("Judge %1").arg(j);
            EXPECT_EQ(occurrences(all, judge), bJudges ? 1 : 0) << judge.toStdString();
        }
        if (bJudges) {
            EXPECT_EQ(occurrences(all, QStringLiteral("Rita Richter")), 1);
            EXPECT_EQ(occurrences(all, QStringLiteral("Armin Assmann")), 1);
        }
    }
    EXPECT_EQ(summary.cntFiles, static_cast<int>(reports.size()));
}

// No page carries ink between its content's bottom and its page number, on
// the preview and on the printed page: no row is cut at the paper's edge.
TEST_F(LargePairs, NothingReachesBelowThePagesBottom)
{
    const sReportRef reports[] = {{RK_COMPETITORS, 0}, {RK_RESULT, 5},   {RK_PLACEMARKS, 5}, {RK_POINTS, 3},
                                  {RK_TOV, 5},         {RK_MARKLIST, 0}, {RK_ORDER, 2}};
    for (const bool bPrinted : {false, true}) {
        const sPageGeometry geometry = bPrinted ? PrintedPageGeometry(0, 0, 11906) : PreviewPageGeometry();
        const int dpi = 72;
        const int yBottom = geometry.yBottom * dpi / 1440 + 1;
        const int yFooterTop = (geometry.yFooter - 240) * dpi / 1440;
        for (const sReportRef &r : reports) {
            const int cntPages = ReportPageCount(s_comp, r.kind, r.iArg, geometry, dpi);
            EXPECT_GT(cntPages, 1);
            for (int p = 0; p < cntPages; ++p) {
                const QImage page = drawPage(s_comp, r.kind, r.iArg, p, geometry, dpi);
                EXPECT_FALSE(hasInk(page, QRect(0, yBottom, page.width(), yFooterTop - yBottom)))
                    << ReportName(r.kind) << " page " << p + 1;
                EXPECT_TRUE(hasInk(page, QRect(0, yFooterTop, page.width(), page.height() - yFooterTop)))
                    << "page number of " << ReportName(r.kind) << " page " << p + 1;
            }
            // Nothing after the last page.
            EXPECT_FALSE(hasInk(drawPage(s_comp, r.kind, r.iArg, cntPages, geometry, dpi), QRect(0, 0, 10000, 10000)));
        }
    }
}

// The list of marks keeps its pages of so many couples each (four here:
// twelve lines a couple) where they fit, as in the preview; a printed page,
// with the headlines above, takes three.
TEST_F(LargePairs, ListOfMarksKeepsItsCouplesPerPageWhereTheyFit)
{
    KDA *kda = &s_comp->data();
    EXPECT_EQ(MarkListCompetitorsPerPage(*kda), 4);
    EXPECT_EQ(ReportPageCount(s_comp, RK_MARKLIST, 0, PreviewPageGeometry()), 24);
    EXPECT_EQ(ReportPageCount(s_comp, RK_MARKLIST, 0, PrintedPageGeometry(0, 0, 11906)), 32);
}

// The RTF document of page N of the list of marks (what --page N of
// rinkscore-cli rtf writes) holds the couples of page N of the PDF, and the
// document has as many pages as the PDF: 32, not the 24 of four couples a
// page.
TEST_F(LargePairs, ListOfMarksHasThePagesOfItsPdfInRtf)
{
    rol::test::TempDir out;
    const std::string pdf = out.file("marks.pdf");
    std::string error;
    ASSERT_EQ(WriteReportPdf(pdf, s_comp, RK_MARKLIST, 0, &error), 32) << error;
    EXPECT_EQ(MarkListPrintedPageCount(s_comp), 32);
    const std::vector<QString> pages = pdfPagesText(pdf);
    ASSERT_EQ(pages.size(), 32u);
    const QRegularExpression skater(QStringLiteral("Skater ([0-9]+)"));
    for (int p = 0; p < 32; ++p) {
        std::vector<int> inPdf;
        for (auto it = skater.globalMatch(pages[p]); it.hasNext();)
            inPdf.push_back(it.next().captured(1).toInt());
        TRtfBuffer buffer;
        BuildReportRtf(&buffer, s_comp, RK_MARKLIST, 0, p, false, nullptr);
        std::vector<int> inRtf;
        for (auto it = skater.globalMatch(QString::fromLatin1(buffer.text().c_str())); it.hasNext();)
            inRtf.push_back(it.next().captured(1).toInt());
        EXPECT_EQ(inRtf, inPdf) << "page " << p + 1;
        EXPECT_EQ(inPdf.size(), 3u) << "page " << p + 1;
        // One page: no page break and no page numbers in it.
        EXPECT_EQ(buffer.text().find("\\pagebb"), std::string::npos);
    }
    // Every couple, each on its page, in one document.
    TRtfBuffer all;
    BuildReportRtf(&all, s_comp, RK_MARKLIST, 0, -1, false, nullptr);
    int cntBreaks = 0;
    for (std::size_t p = all.text().find("\\pagebb"); p != std::string::npos; p = all.text().find("\\pagebb", p + 1))
        ++cntBreaks;
    EXPECT_EQ(cntBreaks, 31);
    EXPECT_NE(all.text().find("{\\fldrslt 32}"), std::string::npos);
}

// Page numbers and block labels follow the language of the lists: English
// for the international rule sets.
TEST_F(LargePairs, InternationalListsNumberTheirPagesInEnglish)
{
    KDA *kda = &s_comp->data();
    const uint8_t iMethod = kda->CalcMethod;
    kda->CalcMethod = CM_CIPA;
    rol::test::TempDir out;
    std::string error;
    const std::string path = out.file("tov.pdf");
    const int cntPages = WriteReportPdf(path, s_comp, RK_TOV, 5, &error);
    kda->CalcMethod = iMethod;
    ASSERT_GT(cntPages, 1) << error;
    const std::vector<QString> pages = pdfPagesText(path);
    ASSERT_EQ(static_cast<int>(pages.size()), cntPages);
    EXPECT_TRUE(pages.back().contains(QStringLiteral("Page %1 of %1").arg(cntPages)));
    EXPECT_TRUE(pages.front().contains(QStringLiteral("Columns 1")));
    for (const QString &page : pages)
        EXPECT_FALSE(page.contains(QStringLiteral("Seite")) || page.contains(QStringLiteral("Spalten")));
}

// ---- every name slot of pairs with long names and of quartets ------------------------------

// Pairs whose names fill the record's 32 characters with wide letters, and
// quartets with all five members: every report as a PDF file, read back as
// text. Each name ends in a mark of its competitor and slot ("N07S3"), so a
// name cut short loses its mark; names broken over lines keep it whole.
TEST(EveryNameSlot, PairsWithLongNamesAndQuartetsOnEveryReport)
{
    rol::test::HookRecorder hooks(false);
    auto slotMark = [](int n, int iSlot) {
        return QStringLiteral("N%1S%2").arg(n, 2, 10, QLatin1Char('0')).arg(iSlot);
    };
    auto longName = [&](int n, int iSlot) {
        const std::string mark = slotMark(n, iSlot).toStdString();
        const std::string first =
            iSlot % 2 ? "Maximiliane Wachtmeister-Wolkenstein" : "Wilhelmine M\xFChlenkamp-Wartenberg";
        return first.substr(0, 32 - mark.size() - 1) + " " + mark;
    };
    struct Case {
        int iKind;
        int cntSkater;
    };
    for (const Case c : {Case{CK_Pairs, 24}, Case{CK_Quartets, 12}}) {
        SCOPED_TRACE(CompetitionKindName(c.iKind));
        rol::test::TempDir dir;
        reporttest::CompetitionSpec spec;
        spec.iKind = c.iKind;
        spec.cntSkater = c.cntSkater;
        spec.cntJudges = 5;
        spec.bShort = true;
        spec.bLong = true;
        const int cntSlots = NameSlotsOfKind(c.iKind);
        auto comp = reporttest::builderOf(spec)
                        .fill([&](KDA &kda, Teilnehmer *tene) {
                            reporttest::fillDetails(kda, tene, spec, true);
                            for (int n = 1; n <= c.cntSkater; ++n) {
                                for (int iSlot = 0; iSlot < cntSlots; ++iSlot) {
                                    rol::setField(tene[n - 1].szName[iSlot], longName(n, iSlot));
                                    rol::setField(tene[n - 1].szNation[iSlot], "GER");
                                }
                            }
                        })
                        .calculated()
                        .write(dir.file("DATA001B.ROL"));
        ASSERT_EQ(longName(1, 0).size(), 32u);
        rol::test::TempDir out;
        sExportSummary summary;
        ASSERT_TRUE(ExportAllReportPdfs({dir.file("DATA001B.ROL")}, out.path().string(), nullptr, &summary));
        const std::vector<sReportRef> reports = ReportsOfCompetition(comp.get());
        ASSERT_EQ(summary.written.size(), reports.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const sReportRef &r = reports[i];
            SCOPED_TRACE(std::string(ReportName(r.kind)) + " " + std::to_string(r.iArg));
            QString all;
            for (const QString &page : pdfPagesText(summary.written[i]))
                all += page;
            EXPECT_FALSE(all.contains(QChar(0x2026))) << "a name was cut";
            if (r.kind == RK_JURY)
                continue;
            for (int n = 1; n <= c.cntSkater; ++n) {
                // The ceremony names the first three only.
                if (r.kind == RK_CEREMONY && !all.contains(slotMark(n, 0)))
                    continue;
                for (int iSlot = 0; iSlot < cntSlots; ++iSlot)
                    EXPECT_TRUE(all.contains(slotMark(n, iSlot))) << slotMark(n, iSlot).toStdString();
            }
            if (r.kind == RK_CEREMONY) {
                EXPECT_GE(occurrences(all, QStringLiteral("presentado por")), 3);
            }
        }
    }
}

// ---- texts wider than their cells ---------------------------------------------------------------

// Columns of the given widths in a table aligned left, for their layout.
class LeadingColumns : public TTblDtaCntainr
{
public:
    LeadingColumns(std::initializer_list<int> widths)
    {
        for (const int w : widths)
            addColumn(w);
    }
    int getHeaderFontSize() const override { return 90; }
    int getFooterFontSize() const override { return 90; }
    int getTableAlignment() const override { return RA_LEFT; }
    int getBodyFontSize() const override { return 100; }
    int getLineCount(int, int) const override { return 1; }
    void getCellData(std::string &, int, int, int) const override {}
    void getHeaderText(int, std::string &) const override {}
    void getFooterText(int, std::string &) const override {}
};

// A name of 32 wide letters is condensed or cut within its column: the
// nation column next to it looks exactly as with a short name.
TEST(WideTexts, NameLeavesTheNationColumnAlone)
{
    rol::test::HookRecorder hooks(false);
    struct Case {
        eReportKind kind;
        int iArg;
        int iCharsPerInch;
    };
    const Case cases[] = {
        {RK_RESULT, 3, 18}, {RK_TOV, 3, 18}, {RK_POINTS, 3, 10}, {RK_ORDER, 3, 10}, {RK_COMPETITORS, 0, 10}};
    rol::test::TempDir dir;
    reporttest::CompetitionSpec spec;
    spec.cntSkater = 6;
    spec.cntJudges = 5;
    auto comp = reporttest::makeCompetitionFile(dir, spec);
    Teilnehmer *tene = comp->competitors();
    const int dpi = 150;
    for (const Case &c : cases) {
        SCOPED_TRACE(ReportName(c.kind));
        rol::setField(tene[2].szName[0], "W");
        const QImage shortName = drawPage(comp.get(), c.kind, c.iArg, 0, PreviewPageGeometry(), dpi);
        rol::setField(tene[2].szName[0], std::string(32, 'W'));
        const QImage longName = drawPage(comp.get(), c.kind, c.iArg, 0, PreviewPageGeometry(), dpi);
        ASSERT_NE(shortName, longName);

        // Where the nation column lies: the layout of the report's table.
        QImage probeImage = a4(dpi);
        QPainter painter(&probeImage);
        SetTwipsMapping(painter);
        TRenderTable probe;
        probe.setPainter(&painter);
        probe.setWidth(PreviewPageGeometry().iTextWidth);
        probe.setCharsPerInch(c.iCharsPerInch);
        probe.setColumnGap(100);
        probe.setOrigin(PreviewPageGeometry().xLeft, 0);
        std::unique_ptr<TTblDtaCntainr> table;
        if (c.kind == RK_RESULT)
            table = std::make_unique<TTDCResultList>(comp.get(), c.iArg);
        else if (c.kind == RK_POINTS)
            table = std::make_unique<TTDCPointsList>(comp.get(), c.iArg);
        else if (c.kind == RK_ORDER)
            table = std::make_unique<TTDCOrderList>(comp.get(), c.iArg);
        else
            table = std::make_unique<TTDCCompList>(comp.get());
        if (c.kind == RK_TOV) {
            // Number (2 units), name (18) and nation (6) lead the table of
            // victories, which stands at the left.
            table = std::make_unique<LeadingColumns>(std::initializer_list<int>{2, 18, 6});
        }
        probe.layoutColumns(*table);
        const int iOffset = probe.horizontalOffset();
        const int xFrom = (probe.columnLeft(2) - 50 + iOffset) * dpi / 1440 + 1;
        const int xTo = (probe.columnRight(2) + 50 + iOffset) * dpi / 1440 - 1;
        ASSERT_LT(xFrom, xTo);
        const QRect nations(xFrom, 0, xTo - xFrom, shortName.height());
        EXPECT_EQ(shortName.copy(nations), longName.copy(nations));
        // ... and its ink is there: the nations are drawn in that band.
        EXPECT_TRUE(hasInk(longName, nations));
    }
}

namespace {

// Two columns of 10 units, one row: the texts given.
class TwoCells : public LeadingColumns
{
public:
    TwoCells(std::string left, std::string right)
        : LeadingColumns({10, 10})
        , m_left(std::move(left))
        , m_right(std::move(right))
    {
        setRowCount(1);
    }
    void getCellData(std::string &text, int iColumn, int, int) const override
    {
        text = iColumn == 0 ? m_left : m_right;
    }

private:
    std::string m_left;
    std::string m_right;
};

QImage drawTable(const TTblDtaCntainr &table, int dpi, TRenderTable *pLayout)
{
    QImage image = a4(dpi);
    QPainter painter(&image);
    SetTwipsMapping(painter);
    pLayout->setPainter(&painter);
    pLayout->setWidth(8640);
    pLayout->setCharsPerInch(10);
    pLayout->setColumnGap(100);
    pLayout->setOrigin(1440, 1440);
    pLayout->render(table);
    return image;
}

} // namespace

// A left-aligned text too wide for its cell runs on over an empty cell to
// its right; beside a filled cell it is condensed and cut with an ellipsis
// and the neighbour's band stays as it is.
TEST(WideTexts, RunOnOverEmptyCellsOnly)
{
    const int dpi = 150;
    const std::string wide(40, 'M');
    TRenderTable layout;
    const QImage alone = drawTable(TwoCells("", "GER"), dpi, &layout);
    const QImage beside = drawTable(TwoCells(wide, "GER"), dpi, &layout);
    const QRect second((layout.columnLeft(1) - 50) * dpi / 1440 + 1, 0, (layout.columnWidth(1) + 100) * dpi / 1440 - 2,
                       alone.height());
    const QRect first(layout.columnLeft(0) * dpi / 1440, 0, layout.columnWidth(0) * dpi / 1440, alone.height());
    EXPECT_EQ(alone.copy(second), beside.copy(second));
    EXPECT_TRUE(hasInk(beside, first));

    const QImage runOn = drawTable(TwoCells(wide, ""), dpi, &layout);
    EXPECT_TRUE(hasInk(runOn, second));
    // Cut short beside a text, whole over an empty cell: the cut text ends
    // further left.
    int xBeside = 0, xRunOn = 0;
    for (int x = 0; x < runOn.width(); ++x) {
        if (hasInk(beside, QRect(x, 0, 1, beside.height())))
            xBeside = x < second.left() ? x : xBeside;
        if (hasInk(runOn, QRect(x, 0, 1, runOn.height())))
            xRunOn = x;
    }
    EXPECT_LT(xBeside, xRunOn);
}

// ---- rows of two lines at the page's bottom -----------------------------------------------------

namespace {

// Rows of a pair: two lines in the name column.
class PairRows : public LeadingColumns
{
public:
    explicit PairRows(int cntRows)
        : LeadingColumns({3, 20})
    {
        setRowCount(cntRows);
        setRowGap(false);
    }
    int getLineCount(int iColumn, int) const override { return iColumn == 1 ? 2 : 1; }
    void getCellData(std::string &text, int iColumn, int iRow, int iLine) const override
    {
        text =
            iColumn == 0 ? std::to_string(iRow + 1) : (iLine == 0 ? "Skater " : "Partner ") + std::to_string(iRow + 1);
    }
};

} // namespace

// A pair whose first line still fits above the page's bottom but whose
// second line does not goes whole to the next page: no row is split.
TEST(PageBottom, TwoLineRowMeetingTheBottomOnItsSecondLineMovesWhole)
{
    QImage image = a4(96);
    QPainter painter(&image);
    SetTwipsMapping(painter);
    TRenderTable table;
    table.setPainter(&painter);
    table.setWidth(8640);
    table.setOrigin(1440, 1440);
    const PairRows pairs(5);
    const int iRow = table.headAndRowHeight(pairs, 0); // two lines, no header
    ASSERT_GT(iRow, 0);
    // Room for two rows and the first line of the third.
    const int yLimit = 1440 + 2 * iRow + iRow / 2 + 1;
    EXPECT_EQ(table.renderRows(pairs, 0, yLimit, true), 2);
    EXPECT_EQ(table.currentY(), 1440 + 2 * iRow);
    // With room for the whole third row it is drawn.
    table.setOrigin(1440, 1440);
    EXPECT_EQ(table.renderRows(pairs, 0, 1440 + 3 * iRow, true), 3);

    // The same on the pages of a report: a pairs competition whose rows fill
    // the page so that a pair's second line would pass the bottom.
    rol::test::HookRecorder hooks(false);
    rol::test::TempDir dir;
    reporttest::CompetitionSpec spec;
    spec.iKind = CK_Pairs;
    spec.cntSkater = 60;
    auto comp = reporttest::makeCompetitionFile(dir, spec);
    for (int iHeight = 0; iHeight < 30; ++iHeight) {
        sPageGeometry geometry = PreviewPageGeometry();
        geometry.yBottom -= iHeight * 20; // move the bottom over a whole line
        const int cntPages = ReportPageCount(comp.get(), RK_COMPETITORS, 0, geometry, 96);
        for (int p = 0; p < cntPages; ++p) {
            QImage page = a4(96);
            QPainter pagePainter(&page);
            SetTwipsMapping(pagePainter);
            DrawReportPage(pagePainter, comp.get(), RK_COMPETITORS, 0, p, geometry);
            const int yBottom = geometry.yBottom * 96 / 1440 + 1;
            const int yFooterTop = (geometry.yFooter - 240) * 96 / 1440;
            EXPECT_FALSE(hasInk(page, QRect(0, yBottom, page.width(), yFooterTop - yBottom)))
                << "bottom moved by " << iHeight * 20 << ", page " << p + 1;
        }
    }
}
