// The reports of the largest competition (96 competitors, nine judges, all
// three parts): the RTF result document, read from the data file, and one
// drawn result page, as the preview and as a printer-resolution raster.
#include "config/roltexts.h"
#include "largestcompetition.h"
#include "model/competition/rolcompetition.h"
#include "reports/rolrender.h"
#include "reports/rolreportexport.h"
#include "reports/rolreportpage.h"
#include "reports/rolrtfdocs.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The competition lives in a temporary folder for the whole run; the folder
// goes with it.
class LargestResults
{
public:
    LargestResults()
    {
        WriteLargestResultFile(path(), CK_Quartets);
        m_comp.setCompFileName(path().c_str());
        m_comp.load();
    }
    _Competition *get() { return &m_comp; }
    std::string path() const { return m_folder.filePath(QStringLiteral("DATA001B.ROL")).toStdString(); }

private:
    QTemporaryDir m_folder;
    _Competition m_comp;
};

LargestResults &largest()
{
    static LargestResults competition;
    return competition;
}

void BM_ResultDocument(benchmark::State &state)
{
    _Competition *pComp = largest().get();
    TRtfBuffer buffer(RTF_BUFFER_SIZE);
    for (auto _ : state) {
        WriteResultRtf(&buffer, pComp, RES_COMBINED);
        benchmark::DoNotOptimize(buffer.text().data());
    }
    state.counters["bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_ResultDocument)->Unit(benchmark::kMillisecond);

void BM_ResultInfoDocument(benchmark::State &state)
{
    _Competition *pComp = largest().get();
    TRtfBuffer buffer(RTF_BUFFER_SIZE);
    for (auto _ : state) {
        WriteResultInfoRtf(&buffer, pComp, RES_COMBINED);
        benchmark::DoNotOptimize(buffer.text().data());
    }
    state.counters["bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_ResultInfoDocument)->Unit(benchmark::kMillisecond);

// One result page on an A4 image at the given resolution (96: the preview).
void BM_ResultPage(benchmark::State &state)
{
    _Competition *pComp = largest().get();
    const int dpi = static_cast<int>(state.range(0));
    QImage image(static_cast<int>(8.2677 * dpi), static_cast<int>(11.6929 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        SetTwipsMapping(painter);
        DrawReportPage(painter, pComp, RK_RESULT, RES_COMBINED, 0, PreviewPageGeometry());
    }
}
BENCHMARK(BM_ResultPage)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond);

// One page of the table of victories, the page with the most cells.
void BM_TovPage(benchmark::State &state)
{
    _Competition *pComp = largest().get();
    const int dpi = 96;
    QImage image(static_cast<int>(8.2677 * dpi), static_cast<int>(11.6929 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        SetTwipsMapping(painter);
        DrawReportPage(painter, pComp, RK_TOV, RES_COMBINED, 0, PreviewPageGeometry());
    }
    state.counters["pages"] = ReportPageCount(pComp, RK_TOV, RES_COMBINED, PreviewPageGeometry(), dpi);
}
BENCHMARK(BM_TovPage)->Unit(benchmark::kMillisecond);

// Every report of the competition as PDF files into a folder, as
// rinkscore-cli pdf --all and the main window's export write them.
void BM_ExportEveryReportPdf(benchmark::State &state)
{
    const std::string file = largest().path();
    QTemporaryDir out;
    sExportSummary summary;
    for (auto _ : state) {
        ExportAllReportPdfs({file}, out.path().toStdString(), nullptr, &summary);
    }
    state.counters["files"] = summary.cntFiles;
    state.counters["pages"] = summary.cntPages;
    state.counters["errors"] = static_cast<double>(summary.errors.size());
}
BENCHMARK(BM_ExportEveryReportPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    LoadBuiltinTables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
