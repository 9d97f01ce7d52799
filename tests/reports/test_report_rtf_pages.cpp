// The RTF documents laid out by a word processor: LibreOffice Writer turns
// the documents of a competition of 96 couples and nine judges into PDF
// files, whose pages must hold the same couples as the program's own PDF of
// the report (within one row), with the headlines and column titles on
// every page. Needs LibreOffice (soffice) and pdftotext: CTest label
// "libreoffice".
#include "model/competition/rolcompetition.h"
#include "reportfixture.h"
#include "reports/rolreportexport.h"
#include "reports/rolreportpage.h"
#include "reports/rolrtf.h"
#include "support/tempdir.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The pages of a PDF file as text; an empty page stays a page.
std::vector<QString> pdfPages(const std::string &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  QString::fromStdString(path), QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed: " << path;
    std::vector<QString> pages;
    for (const QString &page : QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f')))
        pages.push_back(page);
    // pdftotext ends every page with a form feed.
    if (!pages.empty() && pages.back().trimmed().isEmpty())
        pages.pop_back();
    return pages;
}

// Couples on a page: their first name slot as a whole word.
int couplesOn(const QString &page)
{
    static const QRegularExpression re(QStringLiteral("(?<![0-9A-Za-z])Skater [0-9]+(?![0-9])"));
    int n = 0;
    for (auto it = re.globalMatch(page); it.hasNext(); it.next())
        ++n;
    return n;
}

struct sReportCase {
    eReportKind kind;
    int iArg;
    bool bInformation;
};

} // namespace

TEST(RtfInAWordProcessor, PagesHoldTheRowsOfTheProgramsPdf)
{
    rol::test::TempDir dir;
    reporttest::CompetitionSpec spec;
    spec.iKind = CK_Pairs;
    spec.cntSkater = TMaxTene;
    spec.cntJudges = MaxJudges;
    spec.bShort = true;
    spec.bLong = true;
    spec.bAssistent = true;
    spec.pszName = "Paarlauf Meisterklasse";
    std::unique_ptr<_Competition> comp = reporttest::makeCompetitionFile(dir, spec);

    // Every kind of document: the result documents, the tables with a
    // repeated header row, the table of victories in blocks and the list of
    // marks with its page breaks.
    const sReportCase cases[] = {
        {RK_ORDER, PART_SHORT, false}, {RK_COMPETITORS, 0, false},
        {RK_RESULT, RES_LONG, false},  {RK_PLACEMARKS, RES_SHORT_LONG, true},
        {RK_POINTS, RES_LONG, false},  {RK_TOV, RES_LONG, false},
        {RK_MARKLIST, 0, false},
    };
    QStringList rtfFiles;
    std::vector<std::string> names;
    for (const sReportCase &c : cases) {
        const std::string name = std::string(ReportName(c.kind)) + "-" + std::to_string(c.iArg);
        TRtfBuffer buffer;
        BuildReportRtf(&buffer, comp.get(), c.kind, c.iArg, -1, c.bInformation, nullptr);
        const std::string &rtf = buffer.text();
        SCOPED_TRACE(name);
        // A4, rows kept whole, the headlines and a footer with page numbers.
        EXPECT_NE(rtf.find("\\paperw11906\\paperh16838\\margl1440\\margr1440"), std::string::npos);
        EXPECT_NE(rtf.find("\\trkeep"), std::string::npos);
        EXPECT_NE(rtf.find("Deutsche Meisterschaft"), std::string::npos);
        EXPECT_NE(rtf.find("{\\footer"), std::string::npos);
        if (c.kind != RK_MARKLIST && c.kind != RK_ORDER) {
            EXPECT_NE(rtf.find("\\trkeep\\trhdr"), std::string::npos);
        }
        ASSERT_TRUE(WriteRtfFile(buffer, dir.file(name + ".rtf").c_str()));
        std::string error;
        ASSERT_GT(WriteReportPdf(dir.file(name + "-program.pdf"), comp.get(), c.kind, c.iArg, &error), 0) << error;
        rtfFiles << QString::fromStdString(dir.file(name + ".rtf"));
        names.push_back(name);
    }

    // One run of LibreOffice for every document, with a profile of its own.
    const std::filesystem::path outDir = dir.path() / "writer";
    std::filesystem::create_directories(outDir);
    QProcess soffice;
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://") +
                              QString::fromStdString((dir.path() / "profile").string()),
                          QStringLiteral("--headless"),
                          QStringLiteral("--convert-to"),
                          QStringLiteral("pdf"),
                          QStringLiteral("--outdir"),
                          QString::fromStdString(outDir.string())};
    arguments << rtfFiles;
    soffice.start(QStringLiteral("soffice"), arguments);
    ASSERT_TRUE(soffice.waitForStarted(30000)) << "LibreOffice (soffice) is needed";
    if (!soffice.waitForFinished(240000)) {
        soffice.kill();
        soffice.waitForFinished(10000);
        FAIL() << "LibreOffice did not finish within 4 minutes";
    }

    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const std::vector<QString> program = pdfPages(dir.file(name + "-program.pdf"));
        const std::vector<QString> writer = pdfPages((outDir / (name + ".pdf")).string());
        ASSERT_EQ(writer.size(), program.size());
        ASSERT_GT(program.size(), 1u);
        std::string counts;
        for (std::size_t p = 0; p < program.size(); ++p)
            counts += " " + std::to_string(couplesOn(program[p])) + "/" + std::to_string(couplesOn(writer[p]));
        SCOPED_TRACE("couples per page, program/writer:" + counts);
        for (std::size_t p = 0; p < program.size(); ++p) {
            // Within one row.
            EXPECT_NEAR(couplesOn(writer[p]), couplesOn(program[p]), 1) << "page " << p + 1;
            EXPECT_TRUE(writer[p].contains(QStringLiteral("Deutsche Meisterschaft"))) << "page " << p + 1;
            EXPECT_TRUE(writer[p].contains(QStringLiteral("Seite %1 von %2").arg(p + 1).arg(program.size())))
                << "page " << p + 1;
        }
    }
}
