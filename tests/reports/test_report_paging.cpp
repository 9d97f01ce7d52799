#include "reportfixture.h"
#include "reports/rolrender.h"
#include "reports/rolreportpage.h"
#include "support/hookrecorder.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPainter>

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
