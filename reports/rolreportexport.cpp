/*
 * Writes report PDFs: one report onto A4 pages through a locked QSaveFile, or every showable
 * report of a list of competition files into one folder. ExportAllReportPdfs first loads each
 * competition and collects its reports (ReportsOfCompetition), so that the total is known, then
 * names each file (ReportPdfFileName) and writes it (WriteReportPdf). Any failure adds a line to
 * the summary, and the export goes on with the next report.
 */
#include "reports/rolreportexport.h"

#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "model/file/rolfile.h"
#include "platform/fixedstr.h"
#include "platform/rolfileio.h"
#include "platform/rolplatform.h"
#include "reports/rolrender.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <memory>

#define ROL_MODULE "reports/rolreportexport"

namespace {

// Longest competition name kept in a file name, in characters.
constexpr int MAX_NAME_IN_FILE = 60;

QString fromLocal(const std::string &path)
{
    return QString::fromLocal8Bit(path.c_str());
}

// Letters and digits stay; every run of anything else becomes one "_".
QString fileNamePart(const QString &text)
{
    QString part;
    // Non-letters before the first letter add nothing; e.g. "  Damen  Kür!" becomes "Damen_Kür_"
    // here and "Damen_Kür" after the trim below.
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            part.append(c);
        else if (!part.isEmpty() && !part.endsWith(QLatin1Char('_')))
            part.append(QLatin1Char('_'));
    }
    while (part.endsWith(QLatin1Char('_')))
        part.chop(1);
    // The cut counts characters of the cleaned text.
    return part.left(MAX_NAME_IN_FILE);
}

} // namespace

int ReportPdfPageCount(_Competition *pComp, eReportKind kind, int iArg)
{
    // Measured with PdfPageGeometry at PDF_RESOLUTION, the geometry and resolution that
    // WriteReportPdf uses.
    return ReportPageCount(pComp, kind, iArg, PdfPageGeometry(), PDF_RESOLUTION);
}

std::vector<sReportRef> ReportsOfCompetition(_Competition *pComp)
{
    ROL_ASSERT(pComp != NULL);
    std::vector<sReportRef> reports;
    for (int k = 0; k < CNT_REPORT_KINDS; ++k) {
        const eReportKind kind = static_cast<eReportKind>(k);
        const int iMax = ReportArgumentMax(kind);
        // A kind without argument (maximum 0) is tried once with argument 0; RK_ORDER (maximum 3)
        // is tried with 1, 2 and 3.
        for (int iArg = iMax > 0 ? 1 : 0; iArg <= iMax; ++iArg) {
            if (CanShowReport(pComp, kind, iArg))
                reports.push_back({kind, iArg});
        }
    }
    return reports;
}

std::string ReportPdfFileName(_Competition *pComp, const std::string &dataFileName, const sReportRef &report)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    // completeBaseName drops only the last suffix: "DATA001B.ROL" gives "DATA001B".
    QString name = QFileInfo(fromLocal(dataFileName)).completeBaseName();
    const QString competition = fileNamePart(ReportString(rol::fieldStr(kda.szCompetition)));
    // Without a usable name no separator is added: "DATA001B_result-5.pdf".
    if (!competition.isEmpty())
        name += QLatin1Char('_') + competition;
    name += QLatin1Char('_') + QString::fromLatin1(ReportName(report.kind));
    if (ReportHasArgument(report.kind))
        name += QLatin1Char('-') + QString::number(report.iArg);
    name += QStringLiteral(".pdf");
    return name.toLocal8Bit().toStdString();
}

int WriteReportPdf(const std::string &pdfPath, _Competition *pComp, eReportKind kind, int iArg, std::string *pError)
{
    ROL_ASSERT(pComp != NULL);
    ROL_ASSERT(pError != NULL);
    // One writer at a time; the document replaces the old one as a whole.
    rol::FileLock lock;
    // acquire writes its reason into *pError itself.
    if (!lock.acquire(pdfPath, rol::FILE_LOCK_WAIT_MS, *pError))
        return 0;
    // QSaveFile writes to a temporary file; only commit puts it in place of pdfPath.
    QSaveFile file(fromLocal(pdfPath));
    if (!file.open(QIODevice::WriteOnly)) {
        *pError = pdfPath + ": " + file.errorString().toStdString();
        return 0;
    }
    int cntPages = 0;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Zero margins: PdfPageGeometry places the text from the paper's edge with no offset.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(PDF_RESOLUTION);
        writer.setTitle(ReportString(ReportJobTitle(pComp, kind)));
        writer.setCreator(QStringLiteral("Rinkscore"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *pError = pdfPath + ": the PDF writer cannot start";
            // The temporary file is discarded, and an existing PDF stays as it was.
            file.cancelWriting();
            return 0;
        }
        SetTwipsMapping(painter);
        // The flow calls the lambda only between pages, so an n-page report makes n − 1 calls to
        // newPage.
        cntPages = DrawReportPages(painter, pComp, kind, iArg, PdfPageGeometry(), [&writer] { writer.newPage(); });
        painter.end();
    }
    // A write error seen during drawing also skips the commit.
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        *pError = pdfPath + ": " + file.errorString().toStdString();
        return 0;
    }
    return cntPages;
}

std::vector<std::string> CompetitionFilesOf(const std::string &folder)
{
    std::vector<sRolFileSearchRec> records;
    _Championship::listCompetitionFilesIn(folder.c_str(), records);
    std::vector<std::string> files;
    for (const sRolFileSearchRec &rec : records) {
        // Records with an empty full name are skipped.
        if (rec.szFullName[0] != '\0')
            files.emplace_back(rec.szFullName);
    }
    return files;
}

bool ExportAllReportPdfs(const std::vector<std::string> &competitionFiles, const std::string &outputFolder,
                         const ExportProgress &progress, sExportSummary *pSummary)
{
    ROL_ASSERT(pSummary != NULL);
    *pSummary = sExportSummary();
    if (!QDir().mkpath(fromLocal(outputFolder))) {
        pSummary->errors.push_back(outputFolder + ": the folder cannot be created");
        return false;
    }
    // Loaded first, so that the progress knows every report in advance.
    struct sLoaded {
        std::unique_ptr<_Competition> comp;
        std::string fileName;
        std::vector<sReportRef> reports;
    };
    std::vector<sLoaded> loaded;
    int cntTotal = 0;
    for (const std::string &path : competitionFiles) {
        auto comp = std::make_unique<_Competition>();
        comp->setCompFileName(path.c_str());
        const int rc = comp->load();
        if (rc != RFC_OK) {
            pSummary->errors.push_back(path + ": cannot load: " + RolFileCodeText(rc));
            continue;
        }
        // Only the file name is kept, for the PDF's name and the error lines.
        sLoaded entry{std::move(comp), QFileInfo(fromLocal(path)).fileName().toLocal8Bit().toStdString(), {}};
        entry.reports = ReportsOfCompetition(entry.comp.get());
        // The total counts only the reports of competitions that loaded.
        cntTotal += static_cast<int>(entry.reports.size());
        loaded.push_back(std::move(entry));
    }
    const QDir folder(fromLocal(outputFolder));
    int iDone = 0;
    for (const sLoaded &entry : loaded) {
        for (const sReportRef &report : entry.reports) {
            const std::string fileName = ReportPdfFileName(entry.comp.get(), entry.fileName, report);
            // Stopping returns at once, without the final progress call; files written so far
            // stay.
            if (progress && !progress(iDone, cntTotal, fileName))
                return false;
            const std::string path = folder.filePath(fromLocal(fileName)).toLocal8Bit().toStdString();
            const std::string unreadable = ReportResultError(entry.comp.get(), report.kind, report.iArg);
            if (!unreadable.empty()) {
                // Not written empty: an old file of the report stays as it was.
                pSummary->errors.push_back(entry.fileName + ": " + unreadable + "; " + fileName + " is not written");
                ++iDone;
                continue;
            }
            std::string error;
            const int cntPages = WriteReportPdf(path, entry.comp.get(), report.kind, report.iArg, &error);
            if (cntPages > 0) {
                ++pSummary->cntFiles;
                pSummary->cntPages += cntPages;
                pSummary->written.push_back(path);
            } else {
                pSummary->errors.push_back(error);
            }
            ++iDone;
        }
    }
    // The final call has iDone equal to the total and an empty name.
    if (progress)
        progress(iDone, cntTotal, std::string());
    // Load failures and skipped results count as failures too.
    return pSummary->errors.empty();
}
