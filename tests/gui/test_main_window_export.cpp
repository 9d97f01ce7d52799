// The PDF export through the real main window: "Export PDF..." of the File
// menu and the tool bar for the report shown, enabled only for reports, after
// paging with the move buttons; "Export All Reports..." with its dialog.
#include "CRinkscore/reports/TFormViewBitmap.h"
#include "CRinkscore/reports/TTVHFormViewBitmap.h"
#include "CRinkscore/reports/reportexportui.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "config/roltexts.h"
#include "mainwindowfixture.h"
#include "model/competition/rolchampionship.h"
#include "reports/reportfixture.h"
#include "reports/rolreportexport.h"
#include "screenshot.h"
#include "support/damagedresult.h"
#include "support/hookrecorder.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using reporttest::CompetitionSpec;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Counts pages by reading the whole file as bytes and searching for "/Type /Page" followed by a
// newline, space, slash or '>', so "/Type /Pages" of the page tree is never counted. This only
// works for dictionaries stored uncompressed; a file that cannot be opened gives an empty string
// and 0.
int pdfPageCount(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int n = 0;
    for (const char *key : {"/Type /Page\n", "/Type /Page ", "/Type /Page/", "/Type /Page>"}) {
        // Each key is searched on its own, so one page dictionary matches exactly one key and is
        // counted once.
        for (std::size_t p = pdf.find(key); p != std::string::npos; p = pdf.find(key, p + 1))
            ++n;
    }
    return n;
}

// Every test here runs on a pairs competition with the most skaters and judges and a short
// programme, so the competitor list spans several pages.
class MainWindowExport : public rol::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        LoadBuiltinTables();
        CompetitionSpec spec;
        spec.iKind = CK_Pairs;
        spec.cntSkater = TMaxTene;
        spec.cntJudges = MaxJudges;
        spec.bShort = true;
        // The data file is written into the temporary folder before the base fixture builds the
        // window.
        reporttest::makeCompetitionFile(dir, spec);
        MainWindowFixture::SetUp();
        // If the base fixture already failed fatally the window cannot be used, so opening the
        // competition is skipped.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(app->openCompetition(dir.file("DATA001B.ROL").c_str()));
    }
};

// The node of the competitor list and of the competition's details page.
constexpr int NODE_COMPETITOR_LIST = 56;
constexpr int NODE_DETAILS = 4;

} // namespace

TEST_F(MainWindowExport, FileMenuAndToolBarCarryTheExportEntries)
{
    QMenu *pFile = app->menuBar()->actions().first()->menu();
    ASSERT_NE(pFile, nullptr);
    EXPECT_TRUE(pFile->actions().contains(app->ExportPdf1));
    EXPECT_TRUE(pFile->actions().contains(app->ExportAllReports1));
    EXPECT_EQ(app->ExportPdf1->text(), "Export PDF...");
    EXPECT_EQ(app->ExportAllReports1->text(), "Export All Reports...");
    EXPECT_TRUE(app->ToolBar1->actions().contains(app->ExportPdf1));

    // The details page is not a report, so export is off there and comes on again on a report
    // node.
    clickNode(NODE_DETAILS);
    EXPECT_FALSE(app->ExportPdf1->isEnabled());
    clickNode(NODE_COMPETITOR_LIST);
    EXPECT_TRUE(app->ExportPdf1->isEnabled());
}

TEST_F(MainWindowExport, ExportPdfWritesEveryPageOfTheReportShown)
{
    clickNode(NODE_COMPETITOR_LIST);
    auto *pList = dynamic_cast<TTVHFormViewBitmap *>(app->treeViewModel().handler(NODE_COMPETITOR_LIST));
    ASSERT_NE(pList, nullptr);
    // More than two pages are needed so that two Next steps land on index 2 and Last lands
    // somewhere else.
    ASSERT_GT(pList->pageCount(), 2);
    app->ToolButtonNext->trigger();
    app->ToolButtonNext->trigger();
    EXPECT_EQ(pList->pageIndex(), 2);
    app->ToolButtonLast->trigger();
    EXPECT_EQ(pList->pageIndex(), pList->pageCount() - 1);

    const std::string pdf = dir.file("Teilnehmer.pdf");
    QString suggested;
    {
        // The save dialog is replaced only inside this block: the hook records the suggested name
        // and returns the target path without asking.
        const rol::test::ScopedHook saveAs(SetSaveFileFunction, [&](QWidget *, const QString &, const QString &s) {
            suggested = s;
            return QString::fromStdString(pdf);
        });
        app->ExportPdf1->trigger();
    }
    // The suggested name is built in the data file's folder from the data file's name and the
    // report.
    EXPECT_EQ(suggested.toStdString(), dir.file("DATA001B_Damen_competitors.pdf"));
    // Every page, whichever the preview shows.
    EXPECT_EQ(pdfPageCount(pdf), ReportPdfPageCount(app->activeCompetition(), RK_COMPETITORS, 0));
    // Guards against both counts agreeing only because the export wrote just the page shown.
    EXPECT_GT(pdfPageCount(pdf), 2);
    EXPECT_EQ(app->statusText(), "PDF export done");
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(MainWindowExport, ExportAllReportsWritesTheActiveCompetitionsReports)
{
    const std::string out = dir.file("pdf-out");
    bool bSeen = false;
    // The trigger below blocks in the modal dialog, so a zero timer is the way to reach the dialog
    // while it is open.
    QTimer::singleShot(0, [&] {
        auto *pDialog = qobject_cast<TFormExportReports *>(QApplication::activeModalWidget());
        // An assertion here returns only from the lambda, so bSeen tells the test whether the
        // dialog was found.
        ASSERT_NE(pDialog, nullptr);
        bSeen = true;
        EXPECT_TRUE(pDialog->RadioActive->isChecked());
        pDialog->EditFolder->setText(QString::fromStdString(out));
        QTest::mouseClick(pDialog->BitBtnOk, Qt::LeftButton);
        QTest::mouseClick(pDialog->BitBtnCancel, Qt::LeftButton);
    });
    app->ExportAllReports1->trigger();
    ASSERT_TRUE(bSeen);
    const std::size_t cntReports = ReportsOfCompetition(app->activeCompetition()).size();
    std::size_t cntFiles = 0;
    for (const auto &entry : std::filesystem::directory_iterator(out))
        cntFiles += entry.path().extension() == ".pdf";
    EXPECT_EQ(cntFiles, cntReports);
    // The single message is the completion notice; an error box would have a different caption.
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Information");
}

// A result that cannot be read from the data file: its reports say so on the
// page and in the status bar instead of showing an empty table, and are
// neither printed, copied nor exported.
TEST_F(MainWindowExport, AResultThatCannotBeReadIsNamedAndNotPrintedOrExported)
{
    const std::string path = dir.file("DATA001B.ROL");
    // Corrupts the stored short-programme result in the file on disk.
    rol::test::damageStoredResult(path, RES_SHORT);
    // Result, placements, table of victories and ceremony of the short programme.
    for (const int iNode : {67, 85, 122, 148}) {
        clickNode(iNode);
        ASSERT_EQ(app->paneWindow(), app->FormViewBitmap) << iNode;
        const QString text = app->FormViewBitmap->Image1->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("This result cannot be read from the data file!"))) << iNode;
        EXPECT_TRUE(text.contains(QString::fromStdString(path) + QStringLiteral(": result 2 cannot be read: ")))
            << text.toStdString();
        // No image is rendered; the page shows only the text.
        EXPECT_TRUE(app->FormViewBitmap->Image1->pixmap().isNull()) << iNode;
        EXPECT_TRUE(app->statusText().startsWith(QString::fromStdString(path) + QStringLiteral(": result 2 cannot")))
            << app->statusText().toStdString();
        EXPECT_FALSE(app->Print1->isEnabled()) << iNode;
        EXPECT_FALSE(app->Copy1->isEnabled()) << iNode;
        EXPECT_FALSE(app->ExportPdf1->isEnabled()) << iNode;
    }
    rol::test::saveScreenshot(app.get(), QStringLiteral("main-report-result-unreadable"));

    // Earlier messages are cleared so the count below covers only the export.
    hooks.clear();
    // The handler is called directly because triggering a disabled QAction does nothing.
    app->ExportPdf1Click();
    const auto messages = hooks.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(": result 2 cannot be read: "), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[0].text.find("\rThe report is not exported."), std::string::npos) << messages[0].text;
    EXPECT_EQ(messages[0].caption, "Error");
    // The refused export must leave no PDF anywhere in the folder.
    for (const auto &e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".pdf") << e.path();

    // The points of the same part do not read the result: shown as before.
    clickNode(106);
    // Node 106 gives the points of the short programme, which draw without the damaged result.
    EXPECT_FALSE(app->FormViewBitmap->Image1->pixmap().isNull());
    EXPECT_TRUE(app->Print1->isEnabled());
    EXPECT_TRUE(app->statusText().isEmpty()) << app->statusText().toStdString();
}
