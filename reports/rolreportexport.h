// PDF files of the reports: one report's printed pages (A4, with the page
// headlines), and every report of competitions into a folder, one file per
// report. rinkscore-cli and the main program's export commands share these.
// A file is written under a temporary name and renamed into place, so that
// an existing file is either replaced whole or left as it was.
//
// Fonts need a QGuiApplication: the caller has one.
#pragma once

#include "reports/rolreportpage.h"

#include <functional>
#include <string>
#include <vector>

class _Competition;

// One report of a competition: its kind and argument.
struct sReportRef {
    eReportKind kind;
    int iArg;
};

// Every report the competition can show, in the order of the navigation
// tree's kinds and of the arguments.
std::vector<sReportRef> ReportsOfCompetition(_Competition *pComp);

// "DATA001B_Damen_result-5.pdf": the data file's name without its extension,
// the competition's name (letters and digits, the rest as "_") and the
// report with its argument.
std::string ReportPdfFileName(_Competition *pComp, const std::string &dataFileName, const sReportRef &report);

// Pages of the report in a PDF file.
int ReportPdfPageCount(_Competition *pComp, eReportKind kind, int iArg);

// Writes every page of the report to pdfPath. Returns the number of pages,
// or 0 with *pError (file and reason) when the file cannot be written.
int WriteReportPdf(const std::string &pdfPath, _Competition *pComp, eReportKind kind, int iArg, std::string *pError);

struct sExportSummary {
    int cntFiles = 0;
    int cntPages = 0;
    std::vector<std::string> written; // paths of the files written
    std::vector<std::string> errors;  // one line per competition or file that failed
};

// Called before each report with the reports done and the reports in all;
// returning false stops the export.
using ExportProgress = std::function<bool(int iDone, int cntTotal, const std::string &fileName)>;

// Every report of every competition file into outputFolder (created when
// missing). A competition that cannot be loaded or a file that cannot be
// written is listed in the summary's errors and the export goes on.
// Returns true when nothing failed and nothing was stopped.
bool ExportAllReportPdfs(const std::vector<std::string> &competitionFiles, const std::string &outputFolder,
                         const ExportProgress &progress, sExportSummary *pSummary);

// The competition files (DATA???B.ROL) of a championship folder, by name.
std::vector<std::string> CompetitionFilesOf(const std::string &folder);
