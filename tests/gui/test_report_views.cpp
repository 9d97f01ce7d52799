// The report views: what the preview shows for every report node, paging
// through the list of marks, which nodes may be selected, printing through
// the print dialog's seam to PDF files, and copying to the clipboard and
// rurada.rtf.
#include "CRinkscore/reports/TFormViewBitmap.h"
#include "CRinkscore/reports/TTVHFormViewBitmap.h"
#include "CRinkscore/reports/printdialog.h"
#include "CRinkscore/reports/reportexportui.h"
#include "config/roltexts.h"
#include "reports/reportfixture.h"
#include "reports/rolrender.h"
#include "reports/rolreportexport.h"
#include "reports/rolreportpage.h"
#include "reports/rolrtf.h"
#include "support/hookrecorder.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using reporttest::CompetitionSpec;
using reporttest::DisplayGuard;
using rol::test::HookRecorder;
using rol::test::readBytes;
using rol::test::TempDir;

namespace {

using HandlerFactory = std::function<std::unique_ptr<TTVHFormViewBitmap>(TFormViewBitmap *)>;

// Pairs a factory for a node handler bound to the preview form with the report kind and argument
// that referencePage and buildRtf need to draw the same report. iArg must equal the argument the
// factory passes, or the handler and the reference would draw different nodes.
struct HandlerCase {
    const char *label;
    HandlerFactory make;
    eReportKind kind;
    int iArg;
};

// Builds a factory for handlers whose constructor takes only the form. The form pointer is
// supplied at call time, so one table entry can make a fresh handler in every test.
template <typename T> HandlerFactory factory()
{
    return [](TFormViewBitmap *pForm) { return std::make_unique<T>(pForm); };
}

// Captures iArg by value, so the lambda stays valid after this call returns. Each call builds a
// new T from the form and that argument.
template <typename T> HandlerFactory factory(int iArg)
{
    return [iArg](TFormViewBitmap *pForm) { return std::make_unique<T>(pForm, iArg); };
}

// One node of every report, with arguments of every kind of argument.
const std::vector<HandlerCase> &allReports()
{
    // A function-local static, built on the first call and shared by every test. It holds
    // factories and not handlers, so no handler state carries over from one test to the next.
    // Going by the labels, argument 1 is the compulsory part, 3 the long part, 4 to 6 combinations
    // of parts, and 7 and up single figures.
    static const std::vector<HandlerCase> cases = {
        {"order compulsory", factory<TTVHFormViewBitmapOrder>(1), RK_ORDER, 1},
        {"order long", factory<TTVHFormViewBitmapOrder>(3), RK_ORDER, 3},
        {"competitors", factory<TTVHFormViewBitmapCompetitors>(), RK_COMPETITORS, 0},
        {"result combined", factory<TTVHFormViewBitmapResult>(6), RK_RESULT, 6},
        {"result figure 1", factory<TTVHFormViewBitmapResult>(7), RK_RESULT, 7},
        {"placemarks short", factory<TTVHFormViewBitmapPlacemarks>(2), RK_PLACEMARKS, 2},
        {"placemarks figure 2", factory<TTVHFormViewBitmapPlacemarks>(8), RK_PLACEMARKS, 8},
        {"jury", factory<TTVHFormViewBitmapJury>(), RK_JURY, 0},
        {"points compulsory", factory<TTVHFormViewBitmapPoints>(1), RK_POINTS, 1},
        {"points short and long", factory<TTVHFormViewBitmapPoints>(5), RK_POINTS, 5},
        {"table of victories long", factory<TTVHFormViewBitmapTov>(3), RK_TOV, 3},
        {"list of marks", factory<TTVHFormViewBitmapMarkList>(), RK_MARKLIST, 0},
        {"ceremony compulsory and short", factory<TTVHFormViewBitmapCeremony>(4), RK_CEREMONY, 4},
    };
    return cases;
}

// The A4 page as the report library draws it for the preview, at dpi.
QImage referencePage(_Competition *pComp, eReportKind kind, int iArg, int iPage, int dpi)
{
    // A4 is 8.2677 x 11.6929 inches, truncated to whole pixels: at 96 dpi, 793.7 x 1122.5 becomes
    // 793 x 1122. The size assertion in the first preview test truncates the same way.
    QImage image(static_cast<int>(8.2677 * dpi), static_cast<int>(11.6929 * dpi), QImage::Format_RGB32);
    // 96 dpi divided by 0.0254 gives 3779.5 dots per meter, rounded to 3780. The image then
    // reports the requested resolution to anything that reads its dots per inch, as the preview
    // label does.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A white background makes the pixels the report leaves untouched compare equal to the
    // preview's and count as no ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The mapping is set on the painter before anything is drawn, so every coordinate of the page
    // is scaled for this image.
    SetTwipsMapping(painter);
    DrawReportPage(painter, pComp, kind, iArg, iPage, PreviewPageGeometry());
    return image;
}

// Converts to RGB32, the format referencePage produces, so that QImage's == compares pixels and
// not formats.
QImage previewImage(const TFormViewBitmap &form)
{
    return form.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Dark pixels: the text of the page.
int inkPixels(const QImage &image)
{
    // Counts the pixels whose gray value is below 128. Reading a scan line as QRgb holds only for
    // 32-bit formats, which both the preview image and the reference image are, and copy() keeps
    // that format.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += qGray(line[x]) < 128;
    }
    return n;
}

// rurada.rtf goes to the current directory: each test that copies works in
// a folder of its own.
class CurrentDirectory
{
public:
    // Records the old directory before changing it. If the change throws, the constructor never
    // completes, the destructor does not run, and the directory stays as it was.
    explicit CurrentDirectory(const std::filesystem::path &dir)
        : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    // Restores the directory on every exit from the scope, including the early return of a failed
    // ASSERT.
    ~CurrentDirectory() { std::filesystem::current_path(m_old); }
    // Copying is deleted so that only one object restores the directory.
    CurrentDirectory(const CurrentDirectory &) = delete;
    CurrentDirectory &operator=(const CurrentDirectory &) = delete;

private:
    std::filesystem::path m_old;
};

// Answers the print dialog with a PDF printer (or Cancel) and keeps what the
// dialog was opened with.
class PrintDialogAnswer
{
public:
    // The hook counts each dialog and keeps its setup before answering. With no printer set it
    // answers null, which stands for Cancel. Otherwise it answers the shared printer, so the test
    // can read docName and other settings after the handler has printed.
    PrintDialogAnswer()
        : m_hook(SetPrintDialogFunction, [this](const sPrintDialogSetup &setup) -> std::shared_ptr<QPrinter> {
            ++calls;
            lastSetup = setup;
            if (!printer)
                return nullptr;
            return printer;
        })
    {
    }

    // The answer of the next dialogs: print to pdfPath.
    QPrinter &printTo(const std::string &pdfPath)
    {
        // Each call makes a new printer, so a print range, page range or margin set for one case
        // never carries over to the next. The returned reference lets the test adjust the printer
        // before doPrint. HighResolution gives the 1200 dpi that the geometry test asserts.
        printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(pdfPath));
        printer->setPageSize(QPageSize(QPageSize::A4));
        return *printer;
    }
    // After this the next dialog answers null, so the handler sees a cancelled dialog.
    void cancel() { printer.reset(); }

    // Shared between the test and the hook's answer, so both see the same printer object.
    std::shared_ptr<QPrinter> printer;
    // A copy of the setup the dialog was last opened with: the minimum, maximum, from and to pages
    // that the print tests check.
    sPrintDialogSetup lastSetup;
    int calls = 0;

private:
    // Declared after the public fields, so those fields are initialized before the hook is
    // installed. They are also destroyed after the hook is removed, so the lambda never writes to
    // a field that is gone.
    rol::test::ScopedHook<PrintDialogFunction> m_hook;
};

// Counts matches that do not overlap, because the search resumes after the end of each match:
// countOf("aaaa", "aa") is 2.
int countOf(const std::string &text, const std::string &piece)
{
    int n = 0;
    for (std::size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + piece.size()))
        ++n;
    return n;
}

// Pages of a PDF file: its page objects ("/Type /Page", not the "/Type
// /Pages" tree).
int pdfPageCount(const std::string &pdf)
{
    // A match needs newline, space, '/' or '>' right after "/Type /Page", so "/Type /Pages" never
    // counts. A page object written with any other separator would be missed.
    return countOf(pdf, "/Type /Page\n") + countOf(pdf, "/Type /Page ") + countOf(pdf, "/Type /Page/") +
           countOf(pdf, "/Type /Page>");
}

// A PDF file without its time stamp, so that two prints of the same pages
// compare equal.
std::string withoutCreationDate(std::string pdf)
{
    // Erases from "/CreationDate" up to the next newline, which is kept. If no newline follows,
    // the count npos - start is larger than the rest of the string, so erase removes everything to
    // the end. Only the first occurrence is removed.
    const std::size_t start = pdf.find("/CreationDate");
    if (start != std::string::npos)
        pdf.erase(start, pdf.find('\n', start) - start);
    return pdf;
}

// Turns the file's bytes into a string so the tests can search it and compare it.
std::string fileText(const std::string &path)
{
    const auto bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// By default builds the RTF with result information off, the state the copy tests expect from a
// fresh display option.
std::string buildRtf(_Competition *pComp, eReportKind kind, int iArg, int iPage, bool bResultInformation = false)
{
    TRtfBuffer buffer;
    BuildReportRtf(&buffer, pComp, kind, iArg, iPage, bResultInformation, nullptr);
    return buffer.text();
}

class ReportViews : public ::testing::Test
{
protected:
    // Loads the tables once for the whole suite, before the first SetUp builds a competition.
    static void SetUpTestSuite() { LoadBuiltinTables(); }

    void SetUp() override
    {
        // A singles competition with all three parts, two compulsory
        // figures and three judges, every mark entered and every result
        // calculated; competitor 4 has withdrawn.
        CompetitionSpec spec;
        spec.cntSkater = 5;
        spec.bComp = true;
        spec.cntFigures = 2;
        spec.bShort = true;
        spec.iWithdrawn = 4;
        comp = reporttest::makeCompetitionFile(dir, spec);
        // 400 x 300 is smaller than the page picture at any usual dpi, so both scroll bars get a
        // range for the scrolling tests.
        form.resize(400, 300);
    }

    // Returns the competition's data by reference, so a test can change it in place and the next
    // doBefore reads the change.
    KDA &kda() const
    {
        KDA *p = &comp->data();
        return *p;
    }

    // The members are built in this order and destroyed in reverse. The folder therefore outlives
    // the competition file made in it. The form, built last, is destroyed first, while the display
    // guard and the hook recorder still exist.
    TempDir dir;
    std::unique_ptr<_Competition> comp;
    DisplayGuard display;
    // Collects the beeps, the debug trace and the message boxes. Tests clear it just before the
    // step they check, so earlier output does not count.
    HookRecorder hooks;
    TFormViewBitmap form;
};

// A competition of 20 singles competitors with all three parts: 17 lines a
// competitor, two competitors a page, ten pages.
class MarkListViews : public ReportViews
{
protected:
    // Replaces the base SetUp without calling it and builds its own competition in the same
    // folder. With no withdrawn competitor, 20 competitors at two a page give exactly 10 pages.
    void SetUp() override
    {
        CompetitionSpec spec;
        spec.cntSkater = 20;
        spec.bComp = true;
        spec.cntFigures = 4;
        spec.bShort = true;
        comp = reporttest::makeCompetitionFile(dir, spec);
        form.resize(400, 300);
    }
};

} // namespace

// ---- preview ------------------------------------------------------------------------------

TEST_F(ReportViews, PreviewShowsThePageTheReportDraws)
{
    // The dpi is read from the label the preview draws on, so the reference page is drawn at the
    // same resolution.
    const int dpi = form.Image1->logicalDpiX();
    for (const HandlerCase &c : allReports()) {
        SCOPED_TRACE(c.label);
        // A fresh handler for each case. canSelect must hold for the fixture competition, or
        // comparing its preview would mean nothing.
        auto handler = c.make(&form);
        ASSERT_TRUE(handler->canSelect(comp.get()));
        // Draws the first page, index 0, into Image1.
        handler->doBefore(comp.get());

        const QImage shown = previewImage(form);
        const QImage expected = referencePage(comp.get(), c.kind, c.iArg, 0, dpi);
        ASSERT_EQ(shown.size(), QSize(static_cast<int>(8.2677 * dpi), static_cast<int>(11.6929 * dpi)));
        // More than 500 dark pixels rules out two blank pages comparing equal.
        EXPECT_GT(inkPixels(expected), 500);
        EXPECT_TRUE(shown == expected);
        // Nothing above the top margin or left of the left margin: the page
        // sits one inch in, without the headlines of a printed page.
        EXPECT_EQ(inkPixels(shown.copy(0, 0, shown.width(), dpi * 3 / 4)), 0);
        // dpi * 3 / 4 is 72 pixels at 96 dpi: three quarters of an inch, inside the one-inch
        // margin.
        EXPECT_EQ(inkPixels(shown.copy(0, 0, dpi * 3 / 4, shown.height())), 0);
    }
}

TEST_F(ReportViews, PreviewOfAnotherReportReplacesThePicture)
{
    // Both handlers share one form, so each doBefore redraws the same Image1.
    TTVHFormViewBitmapJury jury(&form);
    TTVHFormViewBitmapResult result(&form, 3);
    const int dpi = form.Image1->logicalDpiX();
    jury.doBefore(comp.get());
    EXPECT_TRUE(previewImage(form) == referencePage(comp.get(), RK_JURY, 0, 0, dpi));
    result.doBefore(comp.get());
    EXPECT_TRUE(previewImage(form) == referencePage(comp.get(), RK_RESULT, 3, 0, dpi));
    // Checks that the jury picture is gone, not only that the result picture matches.
    EXPECT_FALSE(previewImage(form) == referencePage(comp.get(), RK_JURY, 0, 0, dpi));
}

TEST_F(ReportViews, PreviewWithoutCompetitionShowsNothing)
{
    TTVHFormViewBitmapCompetitors handler(&form);
    handler.doBefore(comp.get());
    // Asserting that a picture exists first makes the later isNull show that doBefore(nullptr)
    // cleared it.
    ASSERT_FALSE(form.Image1->pixmap().isNull());
    handler.doBefore(nullptr);
    EXPECT_TRUE(form.Image1->pixmap().isNull());
}

TEST_F(ReportViews, NewPreviewScrollsBackToTheTopLeftCorner)
{
    // The form is shown and exposed so the scroll area is laid out. processEvents after doBefore
    // lets the scroll ranges follow the new picture.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TTVHFormViewBitmapCompetitors handler(&form);
    handler.doBefore(comp.get());
    QCoreApplication::processEvents();
    QScrollBar *h = form.ScrollBox1->horizontalScrollBar();
    QScrollBar *v = form.ScrollBox1->verticalScrollBar();
    // The scroll ranges are those of the picture.
    EXPECT_EQ(h->maximum(), form.Image1->width() - form.ScrollBox1->viewport()->width());
    EXPECT_EQ(v->maximum(), form.Image1->height() - form.ScrollBox1->viewport()->height());
    // Moves to the far right and half way down. The next doBefore must set both bars back to 0.
    h->setValue(h->maximum());
    v->setValue(v->maximum() / 2);
    handler.doBefore(comp.get());
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
}

TEST_F(ReportViews, ArrowKeysScrollByOneStepAndEveryKeyBeeps)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TTVHFormViewBitmapCompetitors handler(&form);
    handler.doBefore(comp.get());
    QCoreApplication::processEvents();
    QScrollBar *h = form.ScrollBox1->horizontalScrollBar();
    QScrollBar *v = form.ScrollBox1->verticalScrollBar();
    // The step sizes come from the bars themselves, so the expected values hold at any style's
    // step.
    const int hStep = h->singleStep();
    const int vStep = v->singleStep();
    ASSERT_GT(hStep, 0);

    struct Step {
        const char *label;
        std::function<void()> before;
        int key;
        int h;
        int v;
        int beeps;
    };
    // Each row gives the bar values and the beep count after one key click. The rows run in order,
    // each starting where the last one left the bars. -1 and -2 stand for the horizontal and
    // vertical maximum, read at the time of the check. The counts differ: an arrow that moves
    // gives 3, a letter 2, a function key or an arrow at an edge 1.
    const std::vector<Step> steps = {
        {"left at the start", [] {}, Qt::Key_Left, 0, 0, 1},
        {"up at the start", [] {}, Qt::Key_Up, 0, 0, 1},
        {"right", [] {}, Qt::Key_Right, hStep, 0, 3},
        {"down", [] {}, Qt::Key_Down, hStep, vStep, 3},
        {"down again", [] {}, Qt::Key_Down, hStep, 2 * vStep, 3},
        {"up", [] {}, Qt::Key_Up, hStep, vStep, 3},
        {"left", [] {}, Qt::Key_Left, 0, vStep, 3},
        {"a letter", [] {}, Qt::Key_A, 0, vStep, 2},
        {"a function key", [] {}, Qt::Key_F5, 0, vStep, 1},
        {"right at the end", [h] { h->setValue(h->maximum()); }, Qt::Key_Right, -1, vStep, 1},
        {"down one step before the end", [v] { v->setValue(v->maximum() - 1); }, Qt::Key_Down, -1, -2, 3},
        {"down at the end", [] {}, Qt::Key_Down, -1, -2, 1},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.label);
        s.before();
        // Cleared after before() and before the click, so only this key's beeps are counted.
        hooks.clear();
        QTest::keyClick(&form, static_cast<Qt::Key>(s.key));
        // The -1 and -2 markers are turned into the bars' current maximum here.
        EXPECT_EQ(h->value(), s.h == -1 ? h->maximum() : s.h);
        EXPECT_EQ(v->value(), s.v == -2 ? v->maximum() : s.v);
        EXPECT_EQ(hooks.beeps(), s.beeps);
    }
}

TEST_F(ReportViews, WindowEventsAreTraced)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A resize after exposure produces a resize event, and processEvents delivers it before the
    // form is hidden.
    form.resize(500, 400);
    QCoreApplication::processEvents();
    form.hide();
    // Each event is traced as its own line ending in ": " and a newline.
    const std::string trace = hooks.debugText();
    EXPECT_NE(trace.find("TFormViewBitmap::FormShow: \n"), std::string::npos);
    EXPECT_NE(trace.find("TFormViewBitmap::FormResize: \n"), std::string::npos);
    EXPECT_NE(trace.find("TFormViewBitmap::FormHide: \n"), std::string::npos);
}

// ---- list of marks -------------------------------------------------------------------------

TEST_F(MarkListViews, MovesPageThroughTheListWithinItsPages)
{
    const int dpi = form.Image1->logicalDpiX();
    TTVHFormViewBitmapMarkList handler(&form);
    handler.doBefore(comp.get());
    // 20 competitors at two a page give 10 pages, and the list starts on index 0.
    EXPECT_EQ(handler.competitorsPerPage(), 2);
    EXPECT_EQ(handler.pageCount(), 10);
    EXPECT_EQ(handler.pageIndex(), 0);

    using Move = void (TTVHFormViewBitmapMarkList::*)(_Competition *);
    struct Step {
        const char *label;
        Move move;
        int page;
    };
    // The moves are clamped at both ends: Previous on index 0 stays at 0, and Next on index 9
    // stays at 9.
    const Step steps[] = {
        {"previous on the first page", &TTVHFormViewBitmapMarkList::movePrev, 0},
        {"next", &TTVHFormViewBitmapMarkList::moveNext, 1},
        {"next again", &TTVHFormViewBitmapMarkList::moveNext, 2},
        {"last", &TTVHFormViewBitmapMarkList::moveLast, 9},
        {"next on the last page", &TTVHFormViewBitmapMarkList::moveNext, 9},
        {"previous", &TTVHFormViewBitmapMarkList::movePrev, 8},
        {"first", &TTVHFormViewBitmapMarkList::moveFirst, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.label);
        (handler.*s.move)(comp.get());
        EXPECT_EQ(handler.pageIndex(), s.page);
        EXPECT_TRUE(previewImage(form) == referencePage(comp.get(), RK_MARKLIST, 0, s.page, dpi));
    }
    // Two pages differ: each shows its own competitors.
    EXPECT_FALSE(referencePage(comp.get(), RK_MARKLIST, 0, 0, dpi) ==
                 referencePage(comp.get(), RK_MARKLIST, 0, 1, dpi));
}

TEST_F(MarkListViews, PageStaysWhenShownAgainAndFollowsFewerCompetitors)
{
    TTVHFormViewBitmapMarkList handler(&form);
    handler.doBefore(comp.get());
    // After moveLast, a second doBefore keeps index 9 and does not go back to the first page.
    handler.moveLast(comp.get());
    handler.doBefore(comp.get());
    EXPECT_EQ(handler.pageIndex(), 9);

    // Fewer competitors now: the page index stays within the list.
    kda().cntSkater = 5;
    handler.doBefore(comp.get());
    EXPECT_EQ(handler.pageCount(), 3);
    EXPECT_EQ(handler.pageIndex(), 2);
    EXPECT_TRUE(previewImage(form) == referencePage(comp.get(), RK_MARKLIST, 0, 2, form.Image1->logicalDpiX()));
}

// ---- which nodes may be selected ----------------------------------------------------------

TEST_F(ReportViews, CapabilitiesOfEveryReport)
{
    for (const HandlerCase &c : allReports()) {
        SCOPED_TRACE(c.label);
        auto handler = c.make(&form);
        EXPECT_TRUE(handler->canPrint());
        EXPECT_TRUE(handler->canCopy());
        // Every report pages with the move buttons.
        EXPECT_TRUE(handler->canMove());
        EXPECT_FALSE(handler->canSeek());
        EXPECT_FALSE(handler->canInjured());
        // getPartNum returns the constructor argument, and 0 for handlers built without one.
        EXPECT_EQ(handler->getPartNum(), c.iArg);
        // A null competition is never selectable, whatever the report.
        EXPECT_FALSE(handler->canSelect(nullptr));
    }
}

TEST_F(ReportViews, CanSelectFollowsTheCompetition)
{
    // A second competition: the long programme only, four judges.
    TempDir otherDir;
    // The default spec, with four judges.
    CompetitionSpec longOnly;
    longOnly.cntJudges = 4;
    auto other = reporttest::makeCompetitionFile(otherDir, longOnly);

    struct Case {
        const char *label;
        HandlerFactory make;
        _Competition *pComp;
        bool expected;
    };
    // Raw pointers into competitions the test owns; both outlive the loop.
    _Competition *full = comp.get();
    _Competition *part = other.get();
    // Going by the labels, arguments from 7 up name figures, 7 being the first. With two figures,
    // 8 is accepted and 9 and 10 are refused. The jury node accepts the three-judge competition
    // and refuses the four-judge one.
    const std::vector<Case> cases = {
        {"order of an active part", factory<TTVHFormViewBitmapOrder>(1), full, true},
        {"order of a part not skated", factory<TTVHFormViewBitmapOrder>(1), part, false},
        {"order of the long part", factory<TTVHFormViewBitmapOrder>(3), part, true},
        {"result of an active part", factory<TTVHFormViewBitmapResult>(2), full, true},
        {"result of a part not skated", factory<TTVHFormViewBitmapResult>(2), part, false},
        {"combined result of all parts", factory<TTVHFormViewBitmapResult>(6), full, true},
        {"combined result, one part", factory<TTVHFormViewBitmapResult>(5), part, false},
        {"result of figure 2 of 2", factory<TTVHFormViewBitmapResult>(8), full, true},
        {"result of figure 3 of 2", factory<TTVHFormViewBitmapResult>(9), full, false},
        {"placemarks of figure 1 without compulsory", factory<TTVHFormViewBitmapPlacemarks>(7), part, false},
        {"placemarks of figure 2 of 2", factory<TTVHFormViewBitmapPlacemarks>(8), full, true},
        {"placemarks of figure 4 of 2", factory<TTVHFormViewBitmapPlacemarks>(10), full, false},
        {"placemarks of the long part", factory<TTVHFormViewBitmapPlacemarks>(3), part, true},
        {"jury of three", factory<TTVHFormViewBitmapJury>(), full, true},
        {"jury of four", factory<TTVHFormViewBitmapJury>(), part, false},
        {"points of the compulsory part", factory<TTVHFormViewBitmapPoints>(1), full, true},
        {"points of a part not skated", factory<TTVHFormViewBitmapPoints>(1), part, false},
        {"table of victories, compulsory and short", factory<TTVHFormViewBitmapTov>(4), full, true},
        {"table of victories, not skated", factory<TTVHFormViewBitmapTov>(4), part, false},
        {"ceremony of the long part", factory<TTVHFormViewBitmapCeremony>(3), part, true},
        {"ceremony of a part not skated", factory<TTVHFormViewBitmapCeremony>(2), part, false},
        {"competitors", factory<TTVHFormViewBitmapCompetitors>(), part, true},
        {"list of marks", factory<TTVHFormViewBitmapMarkList>(), part, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // A new handler for each case, destroyed right after the check.
        EXPECT_EQ(c.make(&form)->canSelect(c.pComp), c.expected);
    }
}

TEST_F(ReportViews, OrderNeedsSkatersInTheSkatingOrderAndTracesItsCheck)
{
    TTVHFormViewBitmapOrder order(&form, 2);
    hooks.clear();
    // The trace has three fixed lines: the total, the part's count and the part's flag.
    EXPECT_TRUE(order.canSelect(comp.get()));
    EXPECT_EQ(hooks.debugText(), "TTVHFormViewBitmapOrder::canSelect: total number of skaters 5\n"
                                 "TTVHFormViewBitmapOrder::canSelect: Part 2  Number of skaters 5\n"
                                 "TTVHFormViewBitmapOrder::canSelect: WTeiln[2] = true\n");
    // After this the part's count drops to 0 while the total stays 5, and canSelect turns false.
    // The answer therefore rests on the skating order of the part, not on the total.
    comp->clearSkatingOrders();
    hooks.clear();
    EXPECT_FALSE(order.canSelect(comp.get()));
    EXPECT_EQ(hooks.debugText(), "TTVHFormViewBitmapOrder::canSelect: total number of skaters 5\n"
                                 "TTVHFormViewBitmapOrder::canSelect: Part 2  Number of skaters 0\n"
                                 "TTVHFormViewBitmapOrder::canSelect: WTeiln[2] = true\n");
}

TEST_F(ReportViews, ArgumentsOutsideTheReportsRangeAreRefused)
{
    struct Case {
        const char *label;
        std::function<void()> make;
    };
    // Each lambda builds a handler in its own body. The constructor must throw
    // rol::test::AssertionFailed, so no handler outlives the lambda. The cases mark the edges of
    // the accepted ranges: order 1 to 3, result up to 10, placemarks from 1, points and table of
    // victories below 7.
    const Case cases[] = {
        {"order 0", [this] { TTVHFormViewBitmapOrder h(&form, 0); }},
        {"order 4", [this] { TTVHFormViewBitmapOrder h(&form, 4); }},
        {"result 11", [this] { TTVHFormViewBitmapResult h(&form, 11); }},
        {"placemarks 0", [this] { TTVHFormViewBitmapPlacemarks h(&form, 0); }},
        {"points 7", [this] { TTVHFormViewBitmapPoints h(&form, 7); }},
        {"table of victories 7", [this] { TTVHFormViewBitmapTov h(&form, 7); }},
        {"no preview window", [] { TTVHFormViewBitmapJury h(nullptr); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_THROW(c.make(), rol::test::AssertionFailed);
    }
}

// ---- printing -------------------------------------------------------------------------------

TEST_F(ReportViews, PrintsOnePageWithTheResultTitleAsJobTitle)
{
    PrintDialogAnswer dialog;
    const std::string pdf = dir.file("result.pdf");
    QPrinter &printer = dialog.printTo(pdf);
    TTVHFormViewBitmapResult handler(&form, 6);
    handler.doBefore(comp.get());
    // Cleared after doBefore, so the checks see only what printing produced.
    hooks.clear();
    handler.doPrint(comp.get());

    EXPECT_EQ(dialog.calls, 1);
    // A one-page report is offered as pages 1 to 1.
    EXPECT_EQ(dialog.lastSetup.iMinPage, 1);
    EXPECT_EQ(dialog.lastSetup.iFromPage, 1);
    EXPECT_EQ(dialog.lastSetup.iMaxPage, 1);
    EXPECT_EQ(dialog.lastSetup.iToPage, 1);
    EXPECT_EQ(printer.docName().toStdString(), ReportJobTitle(comp.get(), RK_RESULT));
    const std::string text = fileText(pdf);
    // rfind with position 0 is a starts-with test.
    ASSERT_EQ(text.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdfPageCount(text), 1);
    // A successful print shows no message box.
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(ReportViews, PrintTracesThePageGeometryAndPlacesThePageOneInchIn)
{
    PrintDialogAnswer dialog;
    QPrinter &printer = dialog.printTo(dir.file("jury.pdf"));
    // In points: 36 on the left and right (half an inch) and 72 at the top and bottom (one inch).
    // At 1200 dpi those are 600 and 1200 dots.
    printer.setPageMargins(QMarginsF(36, 72, 36, 72), QPageLayout::Point);
    // The expected trace holds only at 1200 dpi, so the test stops if the printer reports another
    // resolution.
    ASSERT_EQ(printer.resolution(), 1200);
    TTVHFormViewBitmapJury handler(&form);
    hooks.clear();
    // Page size is physical size minus the margins: 9917 - 2 * 600 = 8717 and 14033 - 2 * 1200 =
    // 11633 dots. Dots become twips by 1440 / 1200 = 1.2, truncated: 8717 gives 10460, 11633 gives
    // 13959, 600 gives 720.
    handler.doPrint(comp.get());

    // A4 is 595 x 842 points: 9917 x 14033 dots at 1200 dpi, 11900 x 16839
    // twips. The printable area begins half an inch (600 dots) from the left
    // edge and one inch from the top, and is 523 x 698 points. The text then
    // starts half an inch from the printable area's left edge and at its top.
    EXPECT_EQ(hooks.debugText(), "Competitor: iLogX       1200    iLogY       1200\n"
                                 "Competitor: Pg width    8717    Pg height  11633\n"
                                 "Competitor: Py width    9917    Py height  14033\n"
                                 "Competitor: Py Ofs x     600    Py Ofs y    1200\n"
                                 "Competitor: LP LogX     1440    LP LogY     1440\n"
                                 "Competitor: LP Pg Wdth 10460    LP Pg Hght 13959\n"
                                 "Competitor: LP PhyWdth 11900    LP PhyHght 16839\n"
                                 "Competitor: LP PhyOfsX   720    LP PhyOfsY  1440\n"
                                 "Competitor: xPos         720    yPos           0\n");
}

TEST_F(MarkListViews, PrintsThePagesTheDialogAsksFor)
{
    struct Case {
        const char *label;
        QPrinter::PrintRange range;
        int from;
        int to;
        int pages;
    };
    // The printer numbers pages from 1. A range of 2 to 4 prints 3 pages, and Selection prints
    // only the page shown.
    const Case cases[] = {
        {"all pages", QPrinter::AllPages, 0, 0, 10},
        {"pages 2 to 4", QPrinter::PageRange, 2, 4, 3},
        {"page 10 alone", QPrinter::PageRange, 10, 10, 1},
        {"selection", QPrinter::Selection, 0, 0, 1},
    };
    // One answer serves every case. printTo gives each case a new printer and a new file.
    PrintDialogAnswer dialog;
    TTVHFormViewBitmapMarkList handler(&form);
    handler.doBefore(comp.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const std::string pdf = dir.file(std::string(c.label) + ".pdf");
        QPrinter &printer = dialog.printTo(pdf);
        printer.setPrintRange(c.range);
        // From and to are set only for page ranges. The other ranges keep the new printer's
        // defaults.
        if (c.range == QPrinter::PageRange)
            printer.setFromTo(c.from, c.to);
        hooks.clear();
        handler.doPrint(comp.get());
        // Whatever range is chosen, the dialog is offered all 10 pages.
        EXPECT_EQ(dialog.lastSetup.iMaxPage, 10);
        EXPECT_EQ(dialog.lastSetup.iToPage, 10);
        EXPECT_EQ(printer.docName().toStdString(), "List of Marks");
        const std::string text = fileText(pdf);
        ASSERT_EQ(text.rfind("%PDF-", 0), 0u);
        EXPECT_EQ(pdfPageCount(text), c.pages);
        // The handler traces one "Competitor: xPos" line for each page it draws, so this counts
        // the pages drawn as well as the pages in the PDF.
        EXPECT_EQ(countOf(hooks.debugText(), "Competitor: xPos "), c.pages);
    }
}

TEST_F(MarkListViews, PagesOfEachPrintRange)
{
    // PagesToPrint reads only the range and from/to of this printer, which never prints.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    struct Case {
        const char *label;
        QPrinter::PrintRange range;
        int from;
        int to;
        int cntPages;
        int selected;
        std::vector<int> pages;
    };
    // Page numbers go in counted from 1 and come out as indexes from 0. 2 to 3 gives {1, 2}. 9 to
    // 12 of 10 pages is cut to {8, 9}. Selection returns the selected index, clamped to the last
    // page: 7 of 4 pages gives {3}. Zero pages give an empty list even for AllPages.
    const Case cases[] = {
        {"all of one", QPrinter::AllPages, 0, 0, 1, 0, {0}},
        {"all of three", QPrinter::AllPages, 0, 0, 3, 1, {0, 1, 2}},
        {"numbers 2 to 3", QPrinter::PageRange, 2, 3, 10, 0, {1, 2}},
        {"numbers beyond the last page", QPrinter::PageRange, 9, 12, 10, 0, {8, 9}},
        {"selection: the page in the preview", QPrinter::Selection, 0, 0, 10, 6, {6}},
        {"selection of a one-page report", QPrinter::Selection, 0, 0, 1, 0, {0}},
        {"selection beyond the last page", QPrinter::Selection, 0, 0, 4, 7, {3}},
        {"no pages", QPrinter::AllPages, 0, 0, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        printer.setPrintRange(c.range);
        printer.setFromTo(c.from, c.to);
        EXPECT_EQ(PagesToPrint(printer, c.cntPages, c.selected), c.pages);
    }
}

TEST_F(MarkListViews, SelectionPrintsThePageShownInThePreview)
{
    PrintDialogAnswer dialog;
    TTVHFormViewBitmapMarkList handler(&form);
    handler.doBefore(comp.get());
    // Two Next moves give index 2, which is page number 3.
    handler.moveNext(comp.get());
    handler.moveNext(comp.get());
    ASSERT_EQ(handler.pageIndex(), 2);

    // The file printed for the selection is the file of page number 3 (the
    // page shown) and not that of page 2.
    const auto print = [&](QPrinter::PrintRange range, int iPage) {
        // The file name carries the call count, so each print writes a new file: page0.pdf,
        // page1.pdf, and so on.
        const std::string pdf = dir.file("page" + std::to_string(dialog.calls) + ".pdf");
        QPrinter &printer = dialog.printTo(pdf);
        printer.setPrintRange(range);
        if (range == QPrinter::PageRange)
            printer.setFromTo(iPage, iPage);
        handler.doPrint(comp.get());
        // Without the creation date, two prints of the same page are equal byte for byte.
        return withoutCreationDate(fileText(pdf));
    };
    const std::string selection = print(QPrinter::Selection, 0);
    EXPECT_EQ(pdfPageCount(selection), 1);
    EXPECT_EQ(selection, print(QPrinter::PageRange, 3));
    EXPECT_NE(selection, print(QPrinter::PageRange, 2));
}

TEST_F(ReportViews, CancelledDialogPrintsNothing)
{
    PrintDialogAnswer dialog;
    // Cancel is set before printing, so the one dialog call answers null.
    dialog.cancel();
    TTVHFormViewBitmapCompetitors handler(&form);
    hooks.clear();
    handler.doPrint(comp.get());
    EXPECT_EQ(dialog.calls, 1);
    // No geometry trace at all, so no page was drawn.
    EXPECT_EQ(hooks.debugText().find("Competitor:"), std::string::npos);
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_EQ(handler.takeActionStatus(), "Printing was cancelled");
    // Without a competition the dialog is not even opened.
    handler.doPrint(nullptr);
    EXPECT_EQ(dialog.calls, 1);
}

// A print run that fails says so, naming the file where it printed to
// one; the status bar does not claim that printing was done.
TEST_F(ReportViews, PrinterThatCannotStartIsReported)
{
    PrintDialogAnswer dialog;
    // A PDF file in a folder that does not exist cannot be opened.
    dialog.printTo((dir.path() / "missing" / "out.pdf").string());
    TTVHFormViewBitmapPoints handler(&form, 3);
    hooks.clear();
    handler.doPrint(comp.get());
    // Built the same way as the path the printer was given, so the message must name that exact
    // path.
    const std::string file = (dir.path() / "missing" / "out.pdf").string();
    const auto messages = hooks.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_EQ(messages[0].text, file + ": the PDF file cannot be written");
    EXPECT_EQ(handler.takeActionStatus(), "Printing failed: " + file + ": the PDF file cannot be written");
    // takeActionStatus hands the status over once. Reading it again gives an empty string.
    EXPECT_EQ(handler.takeActionStatus(), "");
    // The failed print leaves the missing folder uncreated.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

// ---- copying ----------------------------------------------------------------------------------

TEST_F(ReportViews, CopyPutsTheDocumentOnTheClipboardAndInRuradaRtf)
{
    for (const HandlerCase &c : allReports()) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh working folder, so a rurada.rtf left by one report cannot pass
        // for the next. inCwd is declared after cwd, so the directory is restored before the
        // folder is deleted.
        TempDir cwd;
        CurrentDirectory inCwd(cwd.path());
        auto handler = c.make(&form);
        handler->doBefore(comp.get());
        // Cleared first, so data left over from the previous case cannot match.
        QGuiApplication::clipboard()->clear();
        handler->doCopy(comp.get());

        // The expected RTF is the first page with result information off.
        const std::string expected = buildRtf(comp.get(), c.kind, c.iArg, 0);
        ASSERT_FALSE(expected.empty());
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_EQ(mime->data(QStringLiteral("text/rtf")).toStdString(), expected);
        // Both RTF formats must carry the same bytes.
        EXPECT_EQ(mime->data(QStringLiteral("Rich Text Format")).toStdString(), expected);
        // The plain text: what the printed page carries, tab-separated.
        const QString text = mime->text();
        EXPECT_EQ(text, ReportString(BuildReportText(comp.get(), c.kind, c.iArg, 0)));
        // The first line is the competition title.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Deutsche Meisterschaft\n"))) << text.left(80).toStdString();
        // The jury report is left out of the tab check.
        if (c.kind != RK_JURY) {
            EXPECT_TRUE(text.contains(QStringLiteral("\t"))) << text.toStdString();
        }
        // A successful copy leaves no status message.
        EXPECT_TRUE(handler->takeActionStatus().empty());

        // Every report but the result and the placements also leaves its
        // document in rurada.rtf.
        const bool bFile = c.kind != RK_RESULT && c.kind != RK_PLACEMARKS;
        const std::string file = (cwd.path() / "rurada.rtf").string();
        EXPECT_EQ(std::filesystem::exists(file), bFile);
        if (bFile) {
            EXPECT_EQ(fileText(file), expected);
        }
    }
}

TEST_F(ReportViews, CopyOfPointsReplacesRuradaRtf)
{
    TempDir cwd;
    CurrentDirectory inCwd(cwd.path());
    // 100000 bytes of 'x', longer than any report here, so equality shows the file was replaced as
    // a whole, with nothing of the old content left behind.
    rol::test::writeBytes((cwd.path() / "rurada.rtf").string(), std::vector<unsigned char>(100000, 'x'));
    TTVHFormViewBitmapPoints handler(&form, 2);
    handler.doCopy(comp.get());
    EXPECT_EQ(fileText((cwd.path() / "rurada.rtf").string()),
              QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("Rich Text Format")).toStdString());
}

TEST_F(ReportViews, CopyOfPlacementsFollowsResultInformation)
{
    TTVHFormViewBitmapPlacemarks handler(&form, 6);
    const std::string plain = buildRtf(comp.get(), RK_PLACEMARKS, 6, 0, false);
    const std::string info = buildRtf(comp.get(), RK_PLACEMARKS, 6, 0, true);
    // The two variants must differ, or the test could not tell which one was copied.
    ASSERT_NE(plain, info);
    handler.doCopy(comp.get());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf")).toStdString(), plain);
    // The option is read when the copy is made, so the second copy picks up the change.
    SetDisplayOption(DO_RESULT_INFORMATION, true);
    handler.doCopy(comp.get());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf")).toStdString(), info);
}

TEST_F(ReportViews, CopyWhenRuradaRtfCannotBeWrittenStillFillsTheClipboard)
{
    TempDir cwd;
    CurrentDirectory inCwd(cwd.path());
    // A folder of that name cannot be opened as a file.
    std::filesystem::create_directory(cwd.path() / "rurada.rtf");
    TTVHFormViewBitmapCeremony handler(&form, 3);
    handler.doCopy(comp.get());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("Rich Text Format")).toStdString(),
              buildRtf(comp.get(), RK_CEREMONY, 3, 0));
    // The folder of that name is left as it was.
    EXPECT_TRUE(std::filesystem::is_directory(cwd.path() / "rurada.rtf"));
    // The failure names the file and the reason, in a message and in the
    // status bar.
    const auto messages = hooks.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Warning");
    EXPECT_EQ(messages[0].text.rfind("The report is on the clipboard, but ", 0), 0u) << messages[0].text;
    EXPECT_NE(messages[0].text.find("rurada.rtf"), std::string::npos) << messages[0].text;
    const std::string status = handler.takeActionStatus();
    EXPECT_EQ(status.rfind("Copy to clipboard done; ", 0), 0u) << status;
    EXPECT_NE(status.find("rurada.rtf"), std::string::npos) << status;
    // Longer than the prefix plus the file name, so the status carries the reason as well.
    EXPECT_GT(status.size(), std::string("Copy to clipboard done; rurada.rtf").size()) << status;
}

TEST_F(MarkListViews, CopyOfTheListOfMarksTakesThePageShown)
{
    TempDir cwd;
    CurrentDirectory inCwd(cwd.path());
    TTVHFormViewBitmapMarkList handler(&form);
    handler.doBefore(comp.get());
    handler.moveNext(comp.get());
    handler.doCopy(comp.get());
    // The page of the preview.
    const sPageGeometry preview = PreviewPageGeometry();
    const int dpi = form.Image1->logicalDpiY();
    TRtfBuffer buffer;
    BuildReportRtf(&buffer, comp.get(), RK_MARKLIST, 0, 1, false, nullptr, nullptr, &preview, dpi);
    const std::string page1 = buffer.text();
    // Page index 1 must differ from page 0, or the check would not show which page was copied.
    ASSERT_NE(page1, buildRtf(comp.get(), RK_MARKLIST, 0, 0));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(),
              ReportString(BuildReportText(comp.get(), RK_MARKLIST, 0, 1, &preview, dpi)));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/rtf")).toStdString(), page1);
    EXPECT_EQ(fileText((cwd.path() / "rurada.rtf").string()), page1);
    // "Skater 3" and "Skater 4" are on page 1, "Skater 1" is not.
    EXPECT_NE(page1.find("Skater 3"), std::string::npos);
    EXPECT_NE(page1.find("Skater 4"), std::string::npos);
    // The closing brace stops "Skater 10" to "Skater 19" from matching "Skater 1".
    EXPECT_EQ(page1.find("Skater 1}"), std::string::npos);
}

TEST_F(ReportViews, CopyWithoutCompetitionLeavesTheClipboard)
{
    TempDir cwd;
    CurrentDirectory inCwd(cwd.path());
    // Puts known text on the clipboard, so a copy without a competition can be seen to leave it
    // alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    TTVHFormViewBitmapCompetitors handler(&form);
    handler.doCopy(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // No file is written without a competition either.
    EXPECT_FALSE(std::filesystem::exists(cwd.path() / "rurada.rtf"));
}

// ---- reports of many pages ------------------------------------------------------------------

namespace {

// 96 couples, nine judges, short and long programme: every list runs over
// several pages.
class LongReportViews : public ReportViews
{
protected:
    // Replaces the base SetUp. Pairs with the most competitors and judges the program allows,
    // skating both the short and the long programme.
    void SetUp() override
    {
        CompetitionSpec spec;
        spec.iKind = CK_Pairs;
        spec.cntSkater = TMaxTene;
        spec.cntJudges = MaxJudges;
        spec.bShort = true;
        spec.bLong = true;
        comp = reporttest::makeCompetitionFile(dir, spec);
        form.resize(400, 300);
    }
};

} // namespace

TEST_F(LongReportViews, MoveButtonsStepThroughThePagesOfEveryList)
{
    const int dpi = form.Image1->logicalDpiX();
    const std::vector<HandlerCase> cases = {
        {"competitors", factory<TTVHFormViewBitmapCompetitors>(), RK_COMPETITORS, 0},
        {"result", factory<TTVHFormViewBitmapResult>(5), RK_RESULT, 5},
        {"table of victories", factory<TTVHFormViewBitmapTov>(3), RK_TOV, 3},
    };
    for (const HandlerCase &c : cases) {
        SCOPED_TRACE(c.label);
        auto handler = c.make(&form);
        handler->doBefore(comp.get());
        // At least 3 pages, so "next again" and "previous from the last page" reach pages
        // different from the others.
        const int cntPages = handler->pageCount();
        ASSERT_GE(cntPages, 3);
        // The handler's page count must equal the preview geometry's count at the label's dpi.
        EXPECT_EQ(cntPages, ReportPageCount(comp.get(), c.kind, c.iArg, PreviewPageGeometry(), dpi));
        using Move = void (TTVHFormViewBitmap::*)(_Competition *);
        struct Step {
            const char *label;
            Move move;
            int page;
        };
        // The last rows depend on cntPages, so the table is built inside the loop for each report.
        const Step steps[] = {
            {"previous on the first page", &TTVHFormViewBitmap::movePrev, 0},
            {"next", &TTVHFormViewBitmap::moveNext, 1},
            {"next again", &TTVHFormViewBitmap::moveNext, 2},
            {"last", &TTVHFormViewBitmap::moveLast, cntPages - 1},
            {"next on the last page", &TTVHFormViewBitmap::moveNext, cntPages - 1},
            {"previous", &TTVHFormViewBitmap::movePrev, cntPages - 2},
            {"first", &TTVHFormViewBitmap::moveFirst, 0},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.label);
            (handler.get()->*s.move)(comp.get());
            EXPECT_EQ(handler->pageIndex(), s.page);
            EXPECT_TRUE(previewImage(form) == referencePage(comp.get(), c.kind, c.iArg, s.page, dpi));
        }
        EXPECT_FALSE(referencePage(comp.get(), c.kind, c.iArg, 0, dpi) ==
                     referencePage(comp.get(), c.kind, c.iArg, 1, dpi));
    }
}

TEST_F(LongReportViews, PrintDialogOffersEveryPageAndPrintsThem)
{
    PrintDialogAnswer answer;
    const std::string pdf = dir.file("result.pdf");
    answer.printTo(pdf);
    TTVHFormViewBitmapResult handler(&form, 5);
    handler.doPrint(comp.get());
    ASSERT_EQ(answer.calls, 1);
    // The printed page count comes from the printed geometry at 1200 dpi and can differ from the
    // preview's.
    const int cntPages = ReportPageCount(comp.get(), RK_RESULT, 5, PrintedPageGeometry(0, 0, 11906), 1200);
    EXPECT_GE(cntPages, 3);
    EXPECT_EQ(answer.lastSetup.iMaxPage, cntPages);
    EXPECT_EQ(answer.lastSetup.iToPage, cntPages);
    EXPECT_EQ(pdfPageCount(fileText(pdf)), cntPages);

    // Pages 2 to 3 only.
    answer.printTo(pdf).setPrintRange(QPrinter::PageRange);
    answer.printer->setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
    handler.doPrint(comp.get());
    EXPECT_EQ(pdfPageCount(fileText(pdf)), 2);
}

// File > Print through the real print dialog, offscreen: its print-to-file
// choice writes the report's pages to a PDF file, and without a printer the
// dialog opens on that choice and the file named after the report.
TEST_F(LongReportViews, RealPrintDialogPrintsToAPdfFile)
{
    const std::string pdf = dir.file("printed result.pdf");
    bool bSeen = false;
    QString offeredFile;
    QString offeredPrinter;
    // doPrint opens a modal dialog and blocks. The timer fires from inside the dialog's event loop
    // every 50 ms until the dialog appears.
    QTimer driver;
    driver.setInterval(50);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // Null until the dialog is showing, so the timer keeps polling.
        auto *pDialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (pDialog == nullptr)
            return;
        // Stopped first, so the dialog is answered only once.
        driver.stop();
        bSeen = true;
        auto *pPrinters = pDialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *pFile = pDialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        // Without these fields the dialog is rejected, so doPrint returns and the test fails
        // instead of hanging.
        if (pPrinters == nullptr || pFile == nullptr) {
            ADD_FAILURE() << "the dialog has no printer list or file name field";
            pDialog->reject();
            return;
        }
        // Records what the dialog offered before changing it.
        offeredPrinter = pPrinters->currentText();
        offeredFile = pFile->text();
        // The print-to-file choice is the list's last entry.
        pPrinters->setCurrentIndex(pPrinters->count() - 1);
        pFile->setText(QString::fromStdString(pdf));
        // Saves a picture of the dialog only when that environment variable names a file.
        if (const char *pszShot = std::getenv("ROL_PRINT_DIALOG_SHOT"))
            pDialog->grab().save(QString::fromLocal8Bit(pszShot));
        pDialog->accept();
    });
    driver.start();
    TTVHFormViewBitmapResult handler(&form, 5);
    handler.doPrint(comp.get());
    // bSeen shows the dialog really opened and was answered.
    ASSERT_TRUE(bSeen);
    const int cntPages = ReportPageCount(comp.get(), RK_RESULT, 5, PrintedPageGeometry(0, 0, 11906), 1200);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(pdfPageCount(fileText(pdf)), cntPages);
    EXPECT_EQ(handler.takeActionStatus(), std::to_string(cntPages) + " pages printed to " + pdf);
    // The defaults are checked only on a machine without printers. Otherwise the dialog would
    // start on an installed printer.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_TRUE(offeredPrinter.contains(QStringLiteral("PDF"))) << offeredPrinter.toStdString();
        EXPECT_TRUE(offeredFile.endsWith(QStringLiteral("Result_Damen-5.pdf"))) << offeredFile.toStdString();
    }
}

// ---- PDF export ------------------------------------------------------------------------------

namespace {

// Stands in for the save-file dialog. It records the suggested name and the number of calls and
// always gives the same answer. An empty QString acts as Cancel.
class SaveFileAnswer
{
public:
    explicit SaveFileAnswer(QString answer)
        : m_hook(SetSaveFileFunction, [this, answer](QWidget *, const QString &, const QString &suggested) {
            this->suggested = suggested;
            ++calls;
            return answer;
        })
    {
    }

    QString suggested;
    int calls = 0;

private:
    // Declared after the fields the lambda writes, so they exist for as long as the hook is
    // installed.
    rol::test::ScopedHook<SaveFileFunction> m_hook;
};

} // namespace

TEST_F(ReportViews, ExportPdfWritesTheReportShown)
{
    TTVHFormViewBitmapResult handler(&form, 6);
    // Exporting needs both a handler and a competition.
    EXPECT_TRUE(CanExportReportPdf(&handler, comp.get()));
    EXPECT_FALSE(CanExportReportPdf(&handler, nullptr));
    EXPECT_FALSE(CanExportReportPdf(nullptr, comp.get()));
    {
        // The ".pdf" is added when the name has none.
        SaveFileAnswer answer(QString::fromStdString(dir.file("result six")));
        EXPECT_TRUE(ExportReportPdf(nullptr, &handler, comp.get()));
        // The suggestion sits in the competition's folder and is named from the data file, the
        // competition, the report and its argument.
        EXPECT_EQ(answer.suggested.toStdString(), dir.file("DATA001B_Damen_result-6.pdf"));
        // The file holds as many pages as ReportPdfPageCount gives for result 6.
        EXPECT_EQ(pdfPageCount(fileText(dir.file("result six.pdf"))), ReportPdfPageCount(comp.get(), RK_RESULT, 6));
    }
    {
        // An empty answer is a cancel: the export returns false after one dialog and shows no
        // message.
        SaveFileAnswer cancel{QString()};
        EXPECT_FALSE(ExportReportPdf(nullptr, &handler, comp.get()));
        EXPECT_EQ(cancel.calls, 1);
    }
    EXPECT_TRUE(hooks.messages().empty());
    {
        // A path in a missing folder makes the export fail with one error that names the path. The
        // folder is not created.
        SaveFileAnswer unwritable(QString::fromStdString(dir.file("no-such-folder/x.pdf")));
        EXPECT_FALSE(ExportReportPdf(nullptr, &handler, comp.get()));
    }
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
    EXPECT_NE(hooks.messages()[0].text.find("cannot be written"), std::string::npos);
    EXPECT_NE(hooks.messages()[0].text.find("no-such-folder/x.pdf"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

TEST_F(ReportViews, ExportAllReportsOfTheActiveCompetitionOrTheFolder)
{
    // A second competition file in the same folder, so that exporting the folder covers more than
    // the active competition.
    CompetitionSpec pairs;
    pairs.iKind = CK_Pairs;
    pairs.cntSkater = 3;
    pairs.pszName = "Paare";
    auto second = reporttest::makeCompetitionFile(dir, pairs, "DATA002B.ROL");
    // The expected file counts: the reports of the active competition alone, and of both
    // competitions together.
    const std::size_t cntActive = ReportsOfCompetition(comp.get()).size();
    const std::size_t cntAll = cntActive + ReportsOfCompetition(second.get()).size();
    // Counts only .pdf files.
    auto filesIn = [](const std::string &folder) {
        std::size_t n = 0;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            n += entry.path().extension() == ".pdf";
        return n;
    };

    // With an active competition the dialog starts on that competition and suggests a PDF folder
    // inside the competitions' folder.
    TFormExportReports dialog(nullptr, comp.get(), dir.path().string());
    EXPECT_TRUE(dialog.RadioActive->isChecked());
    EXPECT_EQ(dialog.EditFolder->text().toStdString(), dir.file("PDF"));

    // Browse answers a folder; the export goes there.
    {
        // The browse hook is scoped to this block, so it answers only this one click.
        const rol::test::ScopedHook browse(SetFolderFunction, [this](QWidget *, const QString &, const QString &) {
            return QString::fromStdString(dir.file("active"));
        });
        QTest::mouseClick(dialog.BitBtnBrowse, Qt::LeftButton);
    }
    EXPECT_EQ(dialog.EditFolder->text().toStdString(), dir.file("active"));
    // The "active" folder did not exist before. The export creates it and writes one file for each
    // report of the active competition.
    QTest::mouseClick(dialog.BitBtnOk, Qt::LeftButton);
    EXPECT_EQ(filesIn(dir.file("active")), cntActive);
    // The progress bar ends full, and its maximum is the number of reports.
    EXPECT_EQ(dialog.ProgressBar1->value(), dialog.ProgressBar1->maximum());
    EXPECT_EQ(dialog.ProgressBar1->maximum(), static_cast<int>(cntActive));
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Information");
    // The information message begins with the number of files written.
    EXPECT_EQ(hooks.messages()[0].text.rfind(std::to_string(cntActive) + " PDF files", 0), 0u);

    // The folder choice exports every competition file in the folder, the pairs competition
    // included.
    QTest::mouseClick(dialog.RadioFolder, Qt::LeftButton);
    dialog.EditFolder->setText(QString::fromStdString(dir.file("all")));
    QTest::mouseClick(dialog.BitBtnOk, Qt::LeftButton);
    EXPECT_EQ(filesIn(dir.file("all")), cntAll);
    // The file name is made from the data file, the competition name and the report.
    EXPECT_TRUE(std::filesystem::exists(dir.file("all/DATA002B_Paare_competitors.pdf")));

    // No folder: the user is told and nothing is written.
    hooks.clear();
    // An empty folder field is refused with an error.
    dialog.EditFolder->clear();
    QTest::mouseClick(dialog.BitBtnOk, Qt::LeftButton);
    ASSERT_EQ(hooks.messages().size(), 1u);
    EXPECT_EQ(hooks.messages()[0].caption, "Error");
}

TEST_F(ReportViews, ExportAllWithoutActiveCompetitionTakesTheFolder)
{
    // With no active competition that choice is disabled and the folder choice is preselected.
    TFormExportReports dialog(nullptr, nullptr, dir.path().string());
    EXPECT_FALSE(dialog.RadioActive->isEnabled());
    EXPECT_TRUE(dialog.RadioFolder->isChecked());
    dialog.EditFolder->setText(QString::fromStdString(dir.file("out")));
    // exportReports runs the export directly, without a click, and returns true when it succeeds.
    EXPECT_TRUE(dialog.exportReports());
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/DATA001B_Damen_jury.pdf")));
}
