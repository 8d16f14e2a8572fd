// The Qt page surfaces: the paper bin a device mode names reaches Qt as
// Qt's own paper source, and a PDF page keeps a printable margin like a
// real printer's sheet, so that text at the printable area's corner starts
// at the margin.
#include "win/PrintService.h"

#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>

TEST(CPrintSurfaceTest, PaperBinsCountedFromOneBecomeQtPaperSources)
{
    const struct
    {
        int nBin;
        int nSource;
    } cases[] = {
        // Qt's QPrinter::PaperSource numbers: OnlyOne (Upper) 0, Lower 1,
        // Middle 2, Manual 3, Envelope 4, EnvelopeManual 5, Auto 6,
        // Tractor 7, SmallFormat 8, LargeFormat 9, LargeCapacity 10,
        // Cassette 11, FormSource 12.
        {0, -1},  // the printer's default
        {1, 0},  {2, 1},  {3, 2},   {4, 3},   {5, 4},   {6, 5},  {7, 6},  {8, 7},
        {9, 8},  {10, 9}, {11, 10}, {12, -1}, {13, -1}, {14, 11}, {15, 12},
        {16, -1},  // a driver's own bin
        {-3, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtPaperSource(c.nBin), c.nSource) << "bin " << c.nBin;
}

namespace
{
// xMin and yMin (points from the top-left corner) of the first word of a
// PDF's first page, from pdftotext's word boxes; false when there is none.
bool FirstWordAt(const std::string& strPdf, double& x, double& y)
{
    const std::string strBoxes = RunTool("pdftotext -bbox -f 1 -l 1 '" + strPdf + "' - 2>&1");
    std::smatch m;
    static const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)")re");
    if (!std::regex_search(strBoxes, m, word))
        return false;
    x = std::stod(m[1]);
    y = std::stod(m[2]);
    return true;
}

double PointsOf(double fMillimetres)
{
    return fMillimetres * 72.0 / 25.4;
}
} // namespace

TEST(CPrintSurfaceTest, PdfPageTextStartsAtItsMargin)
{
    char szFolder[] = "/tmp/kel-pdf-margin-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    const struct
    {
        int nMargin;      // hundredths of a millimetre; -1: the default
        double fWantMm;
    } cases[] = {{-1, 10.0}, {500, 5.0}, {0, 0.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nMargin);
        const std::string strPdf = strFolder + "/margin" + std::to_string(c.nMargin) + ".pdf";
        auto pSurface = c.nMargin < 0 ? CreatePdfSurface(strPdf.c_str(), "", 600)
                                      : CreatePdfSurface(strPdf.c_str(), "", 600, c.nMargin);
        ASSERT_NE(pSurface, nullptr);
        // Qt keeps a page's margins in whole points.
        const double fOffset = c.fWantMm / 25.4 * 600;
        const double fPoint = 600 / 72.0;
        EXPECT_NEAR(pSurface->GetDeviceCaps(PHYSICALOFFSETX), fOffset, fPoint);
        EXPECT_NEAR(pSurface->GetDeviceCaps(PHYSICALOFFSETY), fOffset, fPoint);
        EXPECT_NEAR(pSurface->GetDeviceCaps(HORZRES), pSurface->GetDeviceCaps(PHYSICALWIDTH) - 2 * fOffset, 2 * fPoint);
        ASSERT_GT(pSurface->StartDoc("Margin"), 0);
        ASSERT_GT(pSurface->StartPage(), 0);
        pSurface->SetMapMode(MM_HIMETRIC);
        // The printable area's top-left corner.
        pSurface->ExtTextOut(0, 0, 0, nullptr, "Corner");
        pSurface->EndPage();
        pSurface->EndDoc();
        pSurface.reset();

        double x = -1, y = -1;
        ASSERT_TRUE(FirstWordAt(strPdf, x, y)) << RunTool("pdftotext -bbox '" + strPdf + "' - 2>&1");
        // The word's box starts at the margin (its left side bearing and
        // the line's leading may add a little, never take away).
        EXPECT_GE(x, PointsOf(c.fWantMm) - 1);
        EXPECT_LT(x, PointsOf(c.fWantMm) + 3);
        EXPECT_GE(y, PointsOf(c.fWantMm) - 1);
        EXPECT_LT(y, PointsOf(c.fWantMm) + 6);
    }
    std::filesystem::remove_all(strFolder);
}
