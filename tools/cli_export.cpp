// rtf and pdf: a report of a competition as the RTF document its copy command
// builds, or as its printed pages (A4, with the page headlines) in a PDF file;
// pdf --all: every report of a competition or of a championship folder, one
// PDF file per report.
#include "config/rolabbrv.h"
#include "config/toparseini.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"
#include "reports/rolrender.h"
#include "reports/rolreportexport.h"
#include "reports/rolreportpage.h"
#include "reports/rolrtf.h"
#include "tools/cli.h"
#include "tools/cli_args.h"
#include "tools/cli_util.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rol::cli {

namespace {

struct ExportRequest {
    std::string file;
    std::string output;
    eReportKind kind = RK_ORDER;
    int iArg = 0;
    int iPage = -1; // mark list: -1 every competitor, else page 0..
    bool bLongClubNames = false;
    bool bResultInformation = false;
    bool bSkatingOrder = false;
};

const char *argumentName(eReportKind kind)
{
    switch (kind) {
    case RK_ORDER:
        return "a part 1..3";
    case RK_POINTS:
    case RK_TOV:
        return "a result 1..6";
    default:
        return "a result kind 1..10";
    }
}

// What --help says of the reports.
const char *const kReportHelp = "REPORT is one of the reports of the navigation tree, with its argument:\n"
                                "  order PART          skating order of part 1 compulsory, 2 short, 3 long\n"
                                "  competitors         competitor list\n"
                                "  result KIND         result; KIND 1 compulsory, 2 short, 3 long,\n"
                                "                      4 compulsory and short, 5 short and long, 6 combined,\n"
                                "                      7..10 compulsory figure (dance) 1..4 alone\n"
                                "  placemarks KIND     placements with the judges' statistics\n"
                                "  jury                jury (a panel of 1, 3, 5, 7 or 9 judges)\n"
                                "  points RESULT       points table, RESULT 1..6\n"
                                "  tov RESULT          table of victories, RESULT 1..6\n"
                                "  marks               list of marks\n"
                                "  ceremony KIND       award ceremony";

// The command line of rtf and pdf: FILE REPORT [ARG] -o OUTPUT and the
// display options; --page and --result-information for rtf, --all for pdf.
struct ReportLine {
    std::string report, arg, page;
    bool bAll = false;
};

void declareReportLine(CommandLine &line, bool bRtf, ExportRequest &req, ReportLine &rl)
{
    line.text("FILE", req.file, "",
              bRtf ? "the competition data file" : "the competition data file (--all: or folder)");
    line.text("REPORT", rl.report, "", "the report (see below)");
    line.text("ARG", rl.arg, "", "the report's argument");
    line.text("-o", req.output, "OUTPUT", bRtf ? "the RTF file" : "the PDF file (--all: the folder)");
    if (bRtf)
        line.text("--page", rl.page, "N|all", "marks: the competitors of printed page N only (default: all)");
    else
        line.flag("--all", rl.bAll, "every report, one PDF file per report");
    line.flag("--long-club-names", req.bLongClubNames, "nations as the long names of ROLABBRV.XML");
    if (bRtf)
        line.flag("--result-information", req.bResultInformation,
                  "placemarks: the document with tie criteria and judge statistics");
    line.flag("--skating-order", req.bSkatingOrder, "the competitor list shows the skating orders");
}

// Checks FILE REPORT [ARG] -o OUTPUT. Returns EXIT_OK or EXIT_USAGE.
int checkRequest(const CommandLine &line, const ReportLine &rl, ExportRequest &req, std::ostream &err)
{
    const char *name = line.command().name;
    if (req.file.empty() || rl.report.empty() || req.output.empty())
        return line.usageError(err, "FILE, REPORT and -o OUTPUT are needed");
    if (!rl.page.empty()) {
        int iPage = 0;
        if (rl.page == "all") {
            req.iPage = -1;
        } else if (parseInt(rl.page, iPage) && iPage >= 1) {
            req.iPage = iPage - 1;
        } else {
            err << "rinkscore-cli: " << name << ": --page takes a page number or 'all', not '" << rl.page << "'\n";
            return EXIT_USAGE;
        }
    }
    if (!ReportKindFromName(rl.report, &req.kind)) {
        err << "rinkscore-cli: " << name << ": unknown report '" << rl.report << "' (see rinkscore-cli " << name
            << " --help)\n";
        return EXIT_USAGE;
    }
    const bool bArg = line.given("ARG");
    if (ReportHasArgument(req.kind)) {
        const int iMax = ReportArgumentMax(req.kind);
        if (!bArg || !parseInt(rl.arg, req.iArg) || req.iArg < 1 || req.iArg > iMax) {
            err << "rinkscore-cli: " << name << ": " << rl.report << " needs " << argumentName(req.kind) << "\n";
            return EXIT_USAGE;
        }
    } else if (bArg) {
        err << "rinkscore-cli: " << name << ": " << rl.report << " takes no argument\n";
        return EXIT_USAGE;
    }
    return EXIT_OK;
}

// The display options are process-wide: a command sets them for its report
// and puts the old values back.
class DisplayOptionsScope
{
public:
    explicit DisplayOptionsScope(const ExportRequest &req)
    {
        for (int o = 0; o < CNT_DISPLAY_OPTIONS; ++o)
            m_old[o] = GetDisplayOption(static_cast<eDisplayOption>(o));
        SetDisplayOption(DO_LONG_CLUB_NAMES, req.bLongClubNames);
        SetDisplayOption(DO_RESULT_INFORMATION, req.bResultInformation);
        SetDisplayOption(DO_SKATING_ORDER_ON_COMPETITOR_REP, req.bSkatingOrder);
    }
    ~DisplayOptionsScope()
    {
        for (int o = 0; o < CNT_DISPLAY_OPTIONS; ++o)
            SetDisplayOption(static_cast<eDisplayOption>(o), m_old[o]);
    }
    DisplayOptionsScope(const DisplayOptionsScope &) = delete;
    DisplayOptionsScope &operator=(const DisplayOptionsScope &) = delete;

private:
    bool m_old[CNT_DISPLAY_OPTIONS] = {};
};

// The texts of RERIZI.INI (once per process) and, for long club names, the
// abbreviations of ROLABBRV.XML, found as the main program finds them.
void loadConfiguration(const ExportRequest &req)
{
    static const bool bLoaded = (LoadConfiguration(), true);
    (void)bLoaded;
    if (req.bLongClubNames)
        LoadAbbreviations();
}

// Qt's own messages: its warnings about the environment (such as a missing
// runtime folder of the offscreen platform) say nothing about the export;
// the rest goes to the error stream of the command.
void qtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (message.contains(QLatin1String("XDG_RUNTIME_DIR")) || message.contains(QLatin1String("runtime directory")))
        return;
    std::fprintf(stderr, "rinkscore-cli: Qt: %s\n", message.toLocal8Bit().constData());
}

// Fonts and the PDF writer need a GUI application. The commands only write
// files, so it always runs on the offscreen platform, whatever display or
// platform the environment names: a missing or unreachable display cannot
// stop an export, and the documents do not depend on the terminal they were
// made in. The application lives while the command runs.
class GuiScope
{
public:
    GuiScope()
    {
        m_oldHandler = qInstallMessageHandler(qtMessages);
        if (QGuiApplication::instance() != nullptr)
            return;
        // Qt takes the options it reads out of the array, so every
        // application gets an array of its own that lives as long as it.
        static char name[] = "rinkscore-cli";
        static char platformOption[] = "-platform";
        static char platform[] = "offscreen";
        m_argv[0] = name;
        m_argv[1] = platformOption;
        m_argv[2] = platform;
        m_argc = 3;
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    ~GuiScope()
    {
        m_app.reset();
        qInstallMessageHandler(m_oldHandler);
    }
    GuiScope(const GuiScope &) = delete;
    GuiScope &operator=(const GuiScope &) = delete;

private:
    int m_argc = 0;
    char *m_argv[4] = {};
    std::unique_ptr<QGuiApplication> m_app;
    QtMessageHandler m_oldHandler = nullptr;
};

// pdf --all FILE|FOLDER -o FOLDER [options]
int exportAll(const CommandLine &line, const ExportRequest &req, const ReportLine &rl, std::ostream &out,
              std::ostream &err)
{
    const char *name = line.command().name;
    if (req.file.empty() || req.output.empty())
        return line.usageError(err, "--all needs FILE or FOLDER and -o FOLDER");
    if (!rl.report.empty())
        return line.usageError(err, "--all takes no REPORT");
    const std::string &source = req.file;
    std::error_code ec;
    std::vector<std::string> files;
    if (std::filesystem::is_directory(source, ec)) {
        files = CompetitionFilesOf(source);
        if (files.empty()) {
            err << "rinkscore-cli: " << name << ": " << source << ": no competition data files in the folder\n";
            return EXIT_FAILED;
        }
    } else if (std::filesystem::is_regular_file(source, ec)) {
        files.push_back(std::filesystem::absolute(source, ec).string());
    } else {
        err << "rinkscore-cli: " << name << ": " << source << ": no such competition data file or folder\n";
        return EXIT_FAILED;
    }

    MessagesToStream messages(err);
    loadConfiguration(req);
    DisplayOptionsScope options(req);
    GuiScope gui;
    sExportSummary summary;
    const bool bOk = ExportAllReportPdfs(files, req.output, nullptr, &summary);
    for (const std::string &path : summary.written)
        out << path << "\n";
    for (const std::string &error : summary.errors)
        err << "rinkscore-cli: " << name << ": " << error << "\n";
    out << summary.cntFiles << (summary.cntFiles == 1 ? " report, " : " reports, ") << summary.cntPages
        << (summary.cntPages == 1 ? " page\n" : " pages\n");
    return bOk ? EXIT_OK : EXIT_FAILED;
}

// Opens the competition and checks that the report exists for it.
bool openForReport(const char *name, const ExportRequest &req, std::unique_ptr<_Competition> &comp, std::ostream &err)
{
    if (!openCompetition(req.file, comp, err))
        return false;
    if (!CanShowReport(comp.get(), req.kind, req.iArg)) {
        err << "rinkscore-cli: " << name << ": " << req.file << ": the competition has no " << ReportName(req.kind);
        if (ReportHasArgument(req.kind))
            err << " " << req.iArg;
        err << " report\n";
        return false;
    }
    // An empty table would pass for a result without competitors.
    const std::string unreadable = ReportResultError(comp.get(), req.kind, req.iArg);
    if (!unreadable.empty()) {
        err << "rinkscore-cli: " << name << ": " << req.file << ": " << unreadable << "\n";
        return false;
    }
    // The pages of the PDF: the RTF document of page N holds the competitors
    // printed on page N.
    if (req.kind == RK_MARKLIST && req.iPage >= 0) {
        const int cntPages = MarkListPrintedPageCount(comp.get());
        if (req.iPage >= cntPages) {
            err << "rinkscore-cli: " << name << ": the list of marks has " << cntPages
                << (cntPages == 1 ? " page\n" : " pages\n");
            return false;
        }
    }
    return true;
}

} // namespace

int cmdRtf(const Args &args, std::ostream &out, std::ostream &err)
{
    ExportRequest req;
    ReportLine rl;
    CommandLine line("rtf", "Writes the report's RTF document as the program's copy command builds it.\n", kReportHelp);
    declareReportLine(line, true, req, rl);
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    const int rc = checkRequest(line, rl, req, err);
    if (rc != EXIT_OK)
        return rc;

    MessagesToStream messages(err);
    loadConfiguration(req);
    DisplayOptionsScope options(req);
    // The document's pages are those of the PDF, measured with its fonts.
    GuiScope gui;
    std::unique_ptr<_Competition> comp;
    if (!openForReport(line.command().name, req, comp, err))
        return EXIT_FAILED;

    TRtfBuffer buffer(req.kind == RK_MARKLIST ? RTF_MARKLIST_BUFFER_SIZE : RTF_BUFFER_SIZE);
    BuildReportRtf(&buffer, comp.get(), req.kind, req.iArg, req.iPage, req.bResultInformation, nullptr);
    std::string error;
    if (!WriteRtfFile(buffer, req.output.c_str(), &error)) {
        err << "rinkscore-cli: rtf: cannot write " << error << "\n";
        return EXIT_FAILED;
    }
    out << req.output << ": " << buffer.size() << " bytes\n";
    return EXIT_OK;
}

int cmdPdf(const Args &args, std::ostream &out, std::ostream &err)
{
    ExportRequest req;
    ReportLine rl;
    CommandLine line("pdf",
                     "Writes the report's pages as they are printed: A4, with championship,\n"
                     "venue and date above the title, as many pages as the report needs.\n"
                     "\nWith --all, FILE may also be a championship folder: every report of its\n"
                     "competitions goes into the folder OUTPUT (created when missing), one PDF\n"
                     "file per report, named after the data file, the competition and the\n"
                     "report, e.g. DATA001B_Damen_result-5.pdf.\n",
                     kReportHelp);
    declareReportLine(line, false, req, rl);
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (rl.bAll)
        return exportAll(line, req, rl, out, err);
    const int rc = checkRequest(line, rl, req, err);
    if (rc != EXIT_OK)
        return rc;

    MessagesToStream messages(err);
    loadConfiguration(req);
    DisplayOptionsScope options(req);
    GuiScope gui;
    std::unique_ptr<_Competition> comp;
    if (!openForReport(line.command().name, req, comp, err))
        return EXIT_FAILED;

    std::string error;
    const int cntPages = WriteReportPdf(req.output, comp.get(), req.kind, req.iArg, &error);
    if (cntPages == 0) {
        err << "rinkscore-cli: pdf: cannot write " << error << "\n";
        return EXIT_FAILED;
    }
    out << req.output << ": " << cntPages << (cntPages == 1 ? " page\n" : " pages\n");
    return EXIT_OK;
}

} // namespace rol::cli
