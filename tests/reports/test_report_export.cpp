// rinkscore-cli rtf and pdf, run in-process without a GUI application of the
// test's own: the pdf command has to bring its own. Where LibreOffice is
// installed, it must open every exported document.
#include "reportfixture.h"
#include "reports/rolreportexport.h"
#include "reports/rolreportpage.h"
#include "support/clirun.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"
#include "tools/cli.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using reporttest::CompetitionSpec;
using reporttest::DisplayGuard;
using rol::test::cli;
using rol::test::CliRun;
using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;

namespace {

// Counting a report's pages measures its texts, which needs a GUI
// application; the commands bring up their own only while they run.
template <typename F> int withGui(F count)
{
    // If an application already exists, count runs under it. Otherwise a temporary one is made on
    // the stack and destroyed when count returns, so it never outlives the call and a later
    // command can start its own.
    if (QGuiApplication::instance() != nullptr)
        return count();
    // These are writable static arrays because argv takes char *. "-platform offscreen" lets the
    // application start where no display can be reached.
    static char name[] = "test_report_export";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    int argc = 3;
    char *argv[] = {name, platformOption, platform, nullptr};
    QGuiApplication app(argc, argv);
    return count();
}

// Reads the whole file as raw bytes, so a binary PDF reaches the byte searches below unchanged.
std::string fileText(const std::string &path)
{
    const std::vector<unsigned char> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Pages of a PDF written by Qt: one "/Type /Page" object each.
int pdfPages(const std::string &pdf)
{
    // Counts each "/Type /Page" that is not followed by "s", which leaves out the page-tree object
    // "/Type /Pages". For example, "/Type /Pages … /Type /Page>> … /Type /Page\n" gives 2. A match
    // that ends exactly at the string's end is not counted, because the next character cannot be
    // checked.
    int n = 0;
    const std::string key = "/Type /Page";
    // Searching again from p + 1 finds adjacent matches too. npos ends the loop, so a PDF without
    // the key gives 0.
    for (std::size_t p = pdf.find(key); p != std::string::npos; p = pdf.find(key, p + 1)) {
        if (p + key.size() < pdf.size() && pdf[p + key.size()] != 's')
            ++n;
    }
    return n;
}

// One report as given on the command line. name and arg are the words the CLI receives, while kind
// and iArg make the same choice for the library's report functions. The two must agree, or the
// comparisons below would test different reports.
struct Report {
    const char *name;
    const char *arg; // nullptr: none
    eReportKind kind;
    int iArg;
};

// Every report of a singles competition with all three parts.
const Report kReports[] = {
    {"order", "1", RK_ORDER, 1},        {"order", "3", RK_ORDER, 3},       {"competitors", nullptr, RK_COMPETITORS, 0},
    {"result", "6", RK_RESULT, 6},      {"result", "7", RK_RESULT, 7},     {"placemarks", "4", RK_PLACEMARKS, 4},
    {"jury", nullptr, RK_JURY, 0},      {"points", "3", RK_POINTS, 3},     {"tov", "6", RK_TOV, 6},
    {"marks", nullptr, RK_MARKLIST, 0}, {"ceremony", "6", RK_CEREMONY, 6},
};

rol::cli::Args commandLine(const char *command, const std::string &file, const Report &r, const std::string &output)
{
    rol::cli::Args args{command, file, r.name};
    if (r.arg != nullptr)
        args.emplace_back(r.arg);
    args.insert(args.end(), {"-o", output});
    return args;
}

// Each test gets its own temporary folder holding a freshly written competition file. The same
// competition is also kept in memory, to build the expected documents from.
class CliExport : public ::testing::Test
{
protected:
    // The RTF documents measure their texts with the fonts, as the commands
    // do in their own application (which then is this one).
    static void SetUpTestSuite()
    {
        // Static storage, because the application keeps argc and argv for as long as it lives, and
        // it lives from the suite's first test to its last.
        static char name[] = "test_report_export";
        static char platformOption[] = "-platform";
        static char platform[] = "offscreen";
        static char *argv[] = {name, platformOption, platform, nullptr};
        static int argc = 3;
        s_app = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        // Ends the suite's application, so any QGuiApplication made later by withGui or by a
        // command starts from none.
        delete s_app;
        s_app = nullptr;
    }
    static QGuiApplication *s_app;

    void SetUp() override
    {
        // Five competitors, with two figures and a short programme: enough parts for every entry
        // of kReports, such as order 1 and order 3.
        CompetitionSpec spec;
        spec.cntSkater = 5;
        spec.bComp = true;
        spec.cntFigures = 2;
        spec.bShort = true;
        spec.iWithdrawn = 2;
        // The file is written into dir, and comp keeps the same competition in memory. file must
        // name the data file that makeCompetitionFile wrote, because the CLI reads that path.
        comp = reporttest::makeCompetitionFile(dir, spec);
        file = dir.file("DATA001B.ROL");
    }

    TempDir dir;
    std::unique_ptr<_Competition> comp;
    std::string file;
    DisplayGuard display;
    // Built with false, unlike the recorder that the list tests build with true to read traced
    // text.
    HookRecorder hooks{false};
};

QGuiApplication *CliExport::s_app = nullptr;

} // namespace

TEST_F(CliExport, RtfWritesTheDocumentOfTheCopyCommand)
{
    // For each report, the command's RTF must equal byte for byte what BuildReportRtf builds from
    // the in-memory copy with page -1. stdout must give that size as "<path>: N bytes".
    for (const Report &r : kReports) {
        // The argument is joined to the name so that each entry gets its own file, e.g.
        // "order1.rtf" and "order3.rtf".
        const std::string output = dir.file(std::string(r.name) + (r.arg ? r.arg : "") + ".rtf");
        const CliRun run = cli(commandLine("rtf", file, r, output));
        ASSERT_EQ(run.rc, 0) << r.name << ": " << run.err;
        TRtfBuffer expected;
        BuildReportRtf(&expected, comp.get(), r.kind, r.iArg, -1, false, nullptr);
        EXPECT_EQ(fileText(output), expected.text()) << r.name;
        EXPECT_EQ(run.out, output + ": " + std::to_string(expected.size()) + " bytes\n");
    }
}

TEST_F(CliExport, RtfOptions)
{
    const std::string output = dir.file("out.rtf");
    // Each run rewrites the same output, so the second placemarks run shows that "Tot. V" goes
    // away again without --result-information.
    ASSERT_EQ(cli({"rtf", file, "placemarks", "6", "-o", output, "--result-information"}).rc, 0);
    EXPECT_NE(fileText(output).find("Tot. V"), std::string::npos);
    ASSERT_EQ(cli({"rtf", file, "placemarks", "6", "-o", output}).rc, 0);
    EXPECT_EQ(fileText(output).find("Tot. V"), std::string::npos);

    // --page counts from 1 and BuildReportRtf counts from 0, so page 2 on the command line is page
    // 1 in the call below.
    ASSERT_EQ(cli({"rtf", file, "marks", "-o", output, "--page", "2"}).rc, 0);
    TRtfBuffer page2;
    BuildReportRtf(&page2, comp.get(), RK_MARKLIST, 0, 1, false, nullptr);
    EXPECT_EQ(fileText(output), page2.text());

    ASSERT_EQ(cli({"rtf", file, "competitors", "-o", output, "--skating-order"}).rc, 0);
    // With --skating-order the competitor list gains a cell for the figures part, found here by
    // its RTF markup.
    EXPECT_NE(fileText(output).find("\\f3\\fs24 CF\\cell "), std::string::npos);
    // The options do not outlive the command.
    EXPECT_FALSE(GetDisplayOption(DO_SKATING_ORDER_ON_COMPETITOR_REP));
}

TEST_F(CliExport, PdfWritesEveryPrintedPage)
{
    // Twice: the command brings up its GUI application and takes it down again.
    for (const char *report : {"marks", "result"}) {
        const std::string output = dir.file(std::string(report) + ".pdf");
        // Fixed indexes into kReports: 9 is the mark list and 3 is "result 6". Reordering the
        // table changes which reports are compared here.
        const Report r = std::string(report) == "marks" ? kReports[9] : kReports[3];
        const CliRun run = cli(commandLine("pdf", file, r, output));
        ASSERT_EQ(run.rc, 0) << run.err;
        const std::string pdf = fileText(output);
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
        // The expected count comes from ReportPageCount over the in-memory copy, measured under a
        // GUI application. It must match both the PDF's page objects and the stdout line, which
        // says "page" only when the count is 1.
        const int cntPages = withGui(
            [&] { return ReportPageCount(comp.get(), r.kind, r.iArg, PrintedPageGeometry(0, 0, 11906), 1200); });
        EXPECT_EQ(pdfPages(pdf), cntPages);
        EXPECT_EQ(run.out, output + ": " + std::to_string(cntPages) + (cntPages == 1 ? " page\n" : " pages\n"));
    }
    // Two competitors a page: five competitors take three.
    EXPECT_EQ(withGui([&] { return ReportPageCount(comp.get(), RK_MARKLIST, 0, PrintedPageGeometry(0, 0, 11906)); }),
              3);
}

TEST_F(CliExport, PdfOfEveryReport)
{
    // Checks only that each report gives a PDF with at least one page; exact counts are checked
    // for two reports in the test above.
    for (const Report &r : kReports) {
        const std::string output = dir.file(std::string(r.name) + (r.arg ? r.arg : "") + ".pdf");
        const CliRun run = cli(commandLine("pdf", file, r, output));
        ASSERT_EQ(run.rc, 0) << r.name << ": " << run.err;
        EXPECT_GT(pdfPages(fileText(output)), 0) << r.name;
    }
}

// The program itself, started from a terminal that names a display which
// is not there (a closed remote session): the export needs none.
TEST_F(CliExport, TheProgramExportsWhereTheNamedDisplayIsGone)
{
    const std::string expected = dir.file("in-process.pdf");
    // The in-process run comes first and serves as the reference for the page count and the stdout
    // line.
    const CliRun inProcess = cli({"pdf", file, "result", "6", "-o", expected});
    ASSERT_EQ(inProcess.rc, 0) << inProcess.err;

    const std::string output = dir.file("result.pdf");
    const std::string messages = dir.file("messages.txt");
    // WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed, so the program has no platform hint other
    // than the DISPLAY set here. Every path is single-quoted for the shell, and stdout and stderr
    // both go to messages.
    const std::string command = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711 '" ROL_CLI_PROGRAM "' pdf '" +
                                file + "' result 6 -o '" + output + "' > '" + messages + "' 2>&1";
    // std::system returns the shell's status, so any nonzero exit of the program fails the test
    // here and shows its messages.
    ASSERT_EQ(std::system(command.c_str()), 0) << fileText(messages);
    EXPECT_GT(pdfPages(fileText(output)), 0);
    EXPECT_EQ(pdfPages(fileText(output)), pdfPages(fileText(expected)));
    // Cutting the in-process path off its line leaves ": N pages\n". With this run's path in
    // front, that is the whole expected output, so any extra warning on stderr makes the messages
    // differ.
    EXPECT_EQ(fileText(messages), output + inProcess.out.substr(expected.size())) << "nothing but the page count";
}

// pdf --all: every report of a competition file, or of every competition of
// a folder, one file each, named after file, competition and report; the
// output folder is made when missing. Nothing but the list goes to the
// terminal, not even Qt's remarks on a missing runtime folder.
TEST_F(CliExport, PdfAllWritesEveryReportOfAFileOrAFolder)
{
    CompetitionSpec pairs;
    // A second competition, of pairs with three competitors, in its own file in the same folder.
    // Its name contains " / ", which must become part of a plain file name, as checked after the
    // loop.
    pairs.iKind = CK_Pairs;
    pairs.cntSkater = 3;
    pairs.pszName = "Paare / Junioren";
    auto second = reporttest::makeCompetitionFile(dir, pairs, "DATA002B.ROL");
    // Without XDG_RUNTIME_DIR, Qt remarks on the missing runtime folder, and the command must keep
    // that quiet. The value is saved and put back after the loop, but only if it was set before.
    const std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    unsetenv("XDG_RUNTIME_DIR");

    struct Case {
        std::string source;
        std::vector<_Competition *> comps;
    };
    // The single file gives only its own competition's reports; the folder gives the reports of
    // both competitions.
    const Case cases[] = {{file, {comp.get()}}, {dir.path().string(), {comp.get(), second.get()}}};
    int n = 0;
    for (const Case &c : cases) {
        // The output is "allN/sub" and allN does not exist yet, so the command has to create
        // nested folders.
        const std::string out = dir.file("all" + std::to_string(++n)) + "/sub";
        // Captures the process's standard error directly, so messages written past the CLI's own
        // err stream, such as Qt's, are caught as well.
        testing::internal::CaptureStderr();
        const CliRun run = cli({"pdf", "--all", c.source, "-o", out});
        const std::string stderrText = testing::internal::GetCapturedStderr();
        ASSERT_EQ(run.rc, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(stderrText, "");
        std::size_t cntExpected = 0;
        for (_Competition *pComp : c.comps) {
            char szPath[512];
            pComp->getCompFileName(szPath, sizeof szPath);
            const std::string fileName = std::filesystem::path(szPath).filename().string();
            // For each report the library lists for a competition, there must be a PDF under the
            // name ReportPdfFileName gives. It must have the page count ReportPdfPageCount
            // computes, and its path must stand on its own line of stdout.
            for (const sReportRef &r : ReportsOfCompetition(pComp)) {
                const std::string path = out + "/" + ReportPdfFileName(pComp, fileName, r);
                EXPECT_EQ(pdfPages(fileText(path)), withGui([&] { return ReportPdfPageCount(pComp, r.kind, r.iArg); }))
                    << path;
                EXPECT_NE(run.out.find(path + "\n"), std::string::npos) << path;
                ++cntExpected;
            }
        }
        // The folder must hold exactly the expected number of entries, so the command writes
        // nothing extra.
        EXPECT_EQ(static_cast<std::size_t>(
                      std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator())),
                  cntExpected);
        // The summary line must give the same count, followed by " reports, ".
        EXPECT_NE(run.out.find(std::to_string(cntExpected) + " reports, "), std::string::npos) << run.out;
    }
    // Two names are spelled out here: the file stem, the competition name with " / " reduced to
    // "_", and the report with its argument joined by "-".
    EXPECT_TRUE(std::filesystem::exists(dir.file("all2/sub/DATA002B_Paare_Junioren_result-3.pdf")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("all2/sub/DATA001B_Damen_tov-6.pdf")));
    if (!runtime.empty())
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// Outputs that cannot be written are named with the reason, and nothing
// half-written is left behind.
TEST_F(CliExport, PdfThatCannotBeWrittenIsReported)
{
    // A plain file placed where --all expects an output folder, so creating that folder fails.
    const std::string blocker = dir.file("plain-file");
    {
        // The temporary stream writes "x" and closes at the end of this statement.
        std::ofstream(blocker) << "x";
    }
    struct Case {
        rol::cli::Args args;
        const char *message;
    };
    // The cases, in order: a parent folder that does not exist; a folder given as the output file;
    // a plain file given as the --all folder; a source that does not exist; and --all without -o,
    // which only gets the usage text.
    const Case cases[] = {
        {{"pdf", file, "result", "6", "-o", dir.file("missing/x.pdf")}, "cannot write"},
        {{"pdf", file, "result", "6", "-o", dir.path().string()}, "cannot write"},
        {{"pdf", "--all", file, "-o", blocker}, "cannot be created"},
        {{"pdf", "--all", dir.file("nothing-here"), "-o", dir.file("out")}, "no such competition data file or folder"},
        {{"pdf", "--all", file}, "usage: rinkscore-cli pdf"},
    };
    for (const Case &c : cases) {
        const CliRun run = cli(c.args);
        // Only a nonzero status is required, and the message may appear anywhere in err.
        EXPECT_NE(run.rc, 0) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A failed run leaves nothing behind: neither the missing parent folder of the first case nor
    // the output folder of the missing source may be created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

TEST_F(CliExport, WrongCommandLinesAndMissingReports)
{
    const std::string output = dir.file("x.rtf");
    struct Case {
        rol::cli::Args args;
        int rc;
        const char *message;
    };
    // Status 2 marks a command line that is wrong in itself. Status 1 marks a valid line that
    // fails on the competition or the file system, such as asking for page 4 of a three-page mark
    // list.
    const Case cases[] = {
        {{"rtf", file, "result", "6"}, 2, "usage: rinkscore-cli rtf"},
        {{"rtf", file, "results", "6", "-o", output}, 2, "unknown report 'results'"},
        {{"rtf", file, "result", "11", "-o", output}, 2, "result needs a result kind 1..10"},
        {{"pdf", file, "tov", "7", "-o", output}, 2, "tov needs a result 1..6"},
        {{"rtf", file, "order", "-o", output}, 2, "order needs a part 1..3"},
        {{"rtf", file, "jury", "1", "-o", output}, 2, "jury takes no argument"},
        {{"pdf", file, "jury", "-o", output, "--page", "1"}, 2, "unknown option '--page'"},
        {{"rtf", file, "marks", "-o", output, "--page", "0"}, 2, "--page takes a page number"},
        {{"rtf", file, "marks", "-o", output, "--page", "4"}, 1, "the list of marks has 3 pages"},
        {{"rtf", file, "result", "9", "-o", output}, 1, "the competition has no result 9 report"},
        {{"rtf", dir.file("DATA009B.ROL"), "jury", "-o", output}, 1, "no such competition data file"},
        {{"rtf", file, "jury", "-o", dir.path().string()}, 1, "cannot write"},
    };
    for (const Case &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.rc, c.rc) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // None of the failing runs may leave x.rtf behind, including the pdf case that names it.
    EXPECT_FALSE(std::filesystem::exists(output));

    // The in-memory copy is changed and saved over the test's file, so the next run reads four
    // judges. SetUp writes the file anew for every other test.
    KDA *kda = &comp->data();
    kda->cntJudges = 4;
    ASSERT_EQ(comp->save(), RFC_OK);
    const CliRun even = cli({"rtf", file, "jury", "-o", output});
    EXPECT_EQ(even.rc, 1);
    // With this panel of four judges the command finds no jury report and fails with status 1.
    EXPECT_NE(even.err.find("has no jury report"), std::string::npos);
}

TEST_F(CliExport, HelpNamesTheReports)
{
    // The help of both commands must list the reports with their arguments, e.g. "placemarks
    // KIND".
    for (const char *command : {"rtf", "pdf"}) {
        const CliRun run = cli({command, "--help"});
        EXPECT_EQ(run.rc, 0);
        EXPECT_NE(run.out.find("placemarks KIND"), std::string::npos);
    }
}

// A word processor must open what the export writes. LibreOffice comes with
// the tests' packages (scripts/install-deps.sh --tests).
TEST_F(CliExport, LibreOfficeOpensTheDocuments)
{
    // The first of these paths that exists is used. If none exists, the test fails instead of
    // being skipped.
    const char *candidates[] = {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/lib/libreoffice/program/soffice"};
    std::string soffice;
    for (const char *c : candidates) {
        if (std::filesystem::exists(c)) {
            soffice = c;
            break;
        }
    }
    ASSERT_FALSE(soffice.empty()) << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --tests";

    // One RTF for each kReports entry, named as in the RTF test, plus "info" made with
    // --result-information.
    std::vector<std::string> names;
    for (const Report &r : kReports) {
        const std::string name = std::string(r.name) + (r.arg ? r.arg : "");
        ASSERT_EQ(cli(commandLine("rtf", file, r, dir.file(name + ".rtf"))).rc, 0) << name;
        names.push_back(name);
    }
    ASSERT_EQ(cli({"rtf", file, "placemarks", "6", "-o", dir.file("info.rtf"), "--result-information"}).rc, 0);
    names.push_back("info");

    // To PDF, as a user would print them, and to plain text, which shows that
    // the tables were read and not just their markup.
    const std::string converted = dir.file("converted");
    // One soffice run per target converts every file. The text filter is quoted because it holds
    // spaces and colons. HOME points at the temporary folder, so the user profile is created
    // there. All output is discarded, so only the exit status counts.
    for (const char *target : {"pdf", "\"txt:Text (encoded):UTF8\""}) {
        std::string command = "cd '" + dir.path().string() + "' && HOME='" + dir.path().string() + "' '" + soffice +
                              "' --headless --norestore --convert-to " + target + " --outdir '" + converted + "'";
        for (const std::string &name : names)
            command += " '" + name + ".rtf'";
        command += " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << target;
    }
    for (const std::string &name : names) {
        // Each converted PDF must start with the PDF signature and be larger than 1000 bytes.
        const std::string pdf = fileText(converted + "/" + name + ".pdf");
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << name;
        EXPECT_GT(pdf.size(), 1000u) << name;
        const std::string text = fileText(converted + "/" + name + ".txt");
        // The mark list's title carries no competition name, so its own title is searched for
        // instead. The jury list names judges where the other reports name skaters.
        EXPECT_NE(text.find(name == "marks" ? "List of Marks" : "Damen"), std::string::npos) << name;
        EXPECT_NE(text.find(name == "jury" ? "Judge 1" : "Skater "), std::string::npos) << name;
        // A backslash in the plain text would mean RTF control words came through as text.
        EXPECT_EQ(text.find("\\"), std::string::npos) << name; // no markup shown as text
    }
}
