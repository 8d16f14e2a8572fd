// The Qt page surfaces: the paper bin a device mode names reaches Qt as
// Qt's own paper source, and a PDF page keeps a printable margin like a
// real printer's sheet, so that text at the printable area's corner starts
// at the margin.
#include "win/PrintService.h"
#include "PdfPageContents.h"
#include "win/PageDrawPool_p.h"

#include "QORDB32/QorImage.h"

#include "testing/PdfReport.h"
#include "testing/RecordingSurface.h"
#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>


#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Two printings of the same texts: word for word alike, where each stands,
// and at least nAtLeast words.
void ExpectSameWords(const CPrintedPdf& printed, const CPrintedPdf& expected, size_t nAtLeast)
{
    ASSERT_EQ(printed.Words().size(), expected.Words().size());
    EXPECT_GE(printed.Words().size(), nAtLeast);
    for (size_t i = 0; i < printed.Words().size(); ++i)
    {
        const SPdfWord &a = printed.Words()[i], &b = expected.Words()[i];
        SCOPED_TRACE(b.strText + " at " + std::to_string(b.fTop));
        EXPECT_EQ(a.strText, b.strText);
        EXPECT_DOUBLE_EQ(a.fLeft, b.fLeft);
        EXPECT_DOUBLE_EQ(a.fRight, b.fRight);
        EXPECT_DOUBLE_EQ(a.fTop, b.fTop);
    }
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

// Pages are written behind the drawing, on a thread of the surface's own:
// a document of more pages than the writer holds back comes out whole and
// in order, each page with its own text in its font and stretch, and an
// aborted one leaves no file however many pages were waiting to be written.
TEST(CPrintSurfaceTest, PdfPagesComeOutInOrderAndAnAbortedDocumentLeavesNoFile)
{
    char szFolder[] = "/tmp/kel-pdf-pages-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    constexpr int kPages = 30;
    for (const bool bAbort : {false, true})
    {
        SCOPED_TRACE(bAbort ? "aborted" : "ended");
        const std::string strPdf = strFolder + (bAbort ? "/aborted.pdf" : "/ended.pdf");
        auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 300);
        ASSERT_NE(pSurface, nullptr);
        ASSERT_GT(pSurface->StartDoc("Pages"), 0);
        pSurface->SetMapMode(MM_HIMETRIC);
        CLogFont lf;
        lf.SetFaceName("DejaVu Sans");
        lf.lfHeight = 500;
        std::unique_ptr<CPrintFont> pPlain(pSurface->CreateFontIndirect(lf));
        lf.lfWidth = 150;  // narrower than the face: a stretched font
        lf.lfWeight = FW_BOLD;
        std::unique_ptr<CPrintFont> pNarrow(pSurface->CreateFontIndirect(lf));
        ASSERT_TRUE(pPlain && pNarrow);
        for (int n = 1; n <= kPages; ++n)
        {
            ASSERT_GT(pSurface->StartPage(), 0);
            pSurface->SelectFont(pPlain.get());
            const std::string strPage = "Page" + std::to_string(n);
            pSurface->ExtTextOut(0, 0, 0, nullptr, strPage.c_str());
            pSurface->SelectFont(pNarrow.get());
            CLogRect rc{0, -1000, 10000, -2000};
            pSurface->DrawText(("Narrow" + std::to_string(n)).c_str(), -1, rc, DT_LEFT);
            pSurface->SelectFont(nullptr);
            pSurface->MoveTo(0, -2500);
            pSurface->LineTo(5000, -2500);
            ASSERT_GT(pSurface->EndPage(), 0);
        }
        // The fonts may go before the pages drawn in them are written.
        pPlain.reset();
        pNarrow.reset();
        if (bAbort)
        {
            EXPECT_GT(pSurface->AbortDoc(), 0);
            pSurface.reset();
            EXPECT_FALSE(std::filesystem::exists(strPdf));
            continue;
        }
        EXPECT_GT(pSurface->EndDoc(), 0);
        pSurface.reset();
        // pdftotext ends every page with a form feed.
        const std::string strText = RunTool("pdftotext '" + strPdf + "' - 2>&1");
        std::vector<std::vector<std::string>> vecPages, vecWant;
        for (size_t nStart = 0, nEnd; (nEnd = strText.find('\f', nStart)) != std::string::npos; nStart = nEnd + 1)
            vecPages.push_back(FoldedLines(strText.substr(nStart, nEnd - nStart)));
        for (int n = 1; n <= kPages; ++n)
            vecWant.push_back({"Page" + std::to_string(n), "Narrow" + std::to_string(n)});
        EXPECT_EQ(vecPages, vecWant) << strText;
    }
    std::filesystem::remove_all(strFolder);
}

// A line that fits its box is measured from the shaping that draws it: it
// measures what the font's metrics measure, to the device's finest step,
// in every font (a stretched one too) and for texts that kern, join
// letters or start with blanks. At 20 dots an inch a device pixel is 127
// logical units, so the least step of a glyph's advance (1/64 pixel) shows.
TEST(CPrintSurfaceTest, ALineDrawnAsItStandsMeasuresWhatTheFontMeasures)
{
    char szFolder[] = "/tmp/kel-pdf-widths-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    auto pSurface = CreatePdfSurface((strFolder + "/widths.pdf").c_str(), "", 20);
    ASSERT_NE(pSurface, nullptr);
    ASSERT_GT(pSurface->StartDoc("Widths"), 0);
    ASSERT_GT(pSurface->StartPage(), 0);
    pSurface->SetMapMode(MM_HIMETRIC);
    const char* aTexts[] = {"AVATAR Wave Tokyo", "office affine fjord", "  Indented, 1,234.50", "\xc3\x89mile Zo\xc3\xab",
                            "Loan Statistics by Borrower"};
    for (const LONG nWidth : {0L, 150L})
    {
        SCOPED_TRACE(nWidth);
        CLogFont lf;
        lf.SetFaceName("DejaVu Sans");
        lf.lfHeight = 2000;
        lf.lfWidth = nWidth;
        for (const char* pszText : aTexts)
        {
            SCOPED_TRACE(pszText);
            // Each font keeps the widths it measured: the text is new to both.
            std::unique_ptr<CPrintFont> pMeasured(pSurface->CreateFontIndirect(lf));
            std::unique_ptr<CPrintFont> pDrawn(pSurface->CreateFontIndirect(lf));
            ASSERT_TRUE(pMeasured && pDrawn);
            pSurface->SelectFont(pMeasured.get());
            const LONG nMeasured = pSurface->GetTextExtent(pszText, -1).cx;
            pSurface->SelectFont(pDrawn.get());
            CLogRect rc{0, 0, 100000, -3000};
            EXPECT_GT(pSurface->DrawText(pszText, -1, rc, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX), 0);
            EXPECT_EQ(pSurface->GetTextExtent(pszText, -1).cx, nMeasured);
            pSurface->SelectFont(nullptr);
        }
    }
    EXPECT_GT(pSurface->EndPage(), 0);
    EXPECT_GT(pSurface->EndDoc(), 0);
    pSurface.reset();
    std::filesystem::remove_all(strFolder);
}

// A picture printed on every sheet is read once for the document; another
// picture between two of the same is still printed as itself.
TEST(CPrintSurfaceTest, EachSheetShowsItsOwnPictureWhenPicturesAlternate)
{
    char szFolder[] = "/tmp/kel-pdf-picture-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    const struct
    {
        const char* pszFile;
        QColor colour;
    } aPictures[] = {{"red.png", Qt::red}, {"blue.png", Qt::blue}, {"red.png", Qt::red}};
    for (const auto& picture : aPictures)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(picture.colour);
        ASSERT_TRUE(image.save(QString::fromStdString(strFolder + "/" + picture.pszFile)));
    }
    const std::string strPdf = strFolder + "/pictures.pdf";
    auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 150);
    ASSERT_NE(pSurface, nullptr);
    ASSERT_GT(pSurface->StartDoc("Pictures"), 0);
    pSurface->SetMapMode(MM_HIMETRIC);
    for (const auto& picture : aPictures)
    {
        ASSERT_GT(pSurface->StartPage(), 0);
        CQorImage image;
        image.Open((strFolder + "/" + picture.pszFile).c_str());
        // 50 mm square at the printable area's corner.
        pSurface->DrawPicture(image, 0, 0, 8, 8, CLogRect{0, 0, 5000, -5000});
        ASSERT_GT(pSurface->EndPage(), 0);
    }
    ASSERT_GT(pSurface->EndDoc(), 0);
    pSurface.reset();
    for (int n = 1; n <= 3; ++n)
    {
        SCOPED_TRACE(n);
        const std::string strPage = strFolder + "/page" + std::to_string(n);
        RunTool("pdftoppm -r 20 -png -singlefile -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" +
                strPdf + "' '" + strPage + "' 2>&1");
        const QImage page(QString::fromStdString(strPage + ".png"));
        ASSERT_FALSE(page.isNull());
        // The picture's middle: 10 mm margin and half of 50 mm, at 20 dpi.
        const int nMiddle = static_cast<int>(35 / 25.4 * 20);
        const QColor got = page.pixelColor(nMiddle, nMiddle);
        const QColor& want = aPictures[n - 1].colour;
        EXPECT_LT(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                      std::abs(got.blue() - want.blue()),
                  24)
            << got.name().toStdString();
    }
    std::filesystem::remove_all(strFolder);
}

// A text drawn on every page among thousands drawn once (more than a font
// keeps shaped) is drawn alike on every page: kept, let go or shaped again.
TEST(CPrintSurfaceTest, ATextRecurringAmongManyDrawnOnceIsDrawnAlikeOnEveryPage)
{
    char szFolder[] = "/tmp/kel-pdf-recurring-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    const std::string strPdf = strFolder + "/recurring.pdf";
    constexpr int kPages = 20, kRows = 45, kColumns = 10;
    {
        auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 20);
        ASSERT_NE(pSurface, nullptr);
        ASSERT_GT(pSurface->StartDoc("Recurring"), 0);
        std::unique_ptr<CPrintFont> pFont;
        for (int nPage = 0; nPage < kPages; ++nPage)
        {
            ASSERT_GT(pSurface->StartPage(), 0);
            pSurface->SetMapMode(MM_HIMETRIC);
            if (!pFont)
            {
                CLogFont lf;
                lf.SetFaceName("DejaVu Sans");
                lf.lfHeight = 300;
                pFont.reset(pSurface->CreateFontIndirect(lf));
                ASSERT_TRUE(pFont);
            }
            pSurface->SelectFont(pFont.get());
            CLogRect rcHead{0, 0, 10000, -400};
            pSurface->DrawText("Overdue 12/03/2024", -1, rcHead, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
            for (int nRow = 0; nRow < kRows; ++nRow)
                for (int nColumn = 0; nColumn < kColumns; ++nColumn)
                {
                    const std::string strText = "x" + std::to_string((nPage * kRows + nRow) * kColumns + nColumn);
                    CLogRect rc{nColumn * 1800, -600 - nRow * 400, nColumn * 1800 + 1700, -1000 - nRow * 400};
                    pSurface->DrawText(strText.c_str(), -1, rc, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
                }
            pSurface->SelectFont(nullptr);
            ASSERT_GT(pSurface->EndPage(), 0);
        }
        ASSERT_GT(pSurface->EndDoc(), 0);
    }
    const CPrintedPdf printed(strPdf);
    ASSERT_EQ(printed.GetPages(), kPages);
    std::vector<const SPdfWord*> vecDates;
    int nOnce = 0;
    for (const SPdfWord& word : printed.Words())
    {
        if (word.strText == "2024")
            vecDates.push_back(&word);
        nOnce += word.strText[0] == 'x' ? 1 : 0;
    }
    EXPECT_EQ(nOnce, kPages * kRows * kColumns);
    ASSERT_EQ(vecDates.size(), static_cast<size_t>(kPages));
    for (const SPdfWord* pWord : vecDates)
    {
        SCOPED_TRACE(pWord->nPage);
        EXPECT_DOUBLE_EQ(pWord->fLeft, vecDates[0]->fLeft);
        EXPECT_DOUBLE_EQ(pWord->fRight, vecDates[0]->fRight);
        EXPECT_DOUBLE_EQ(pWord->fTop, vecDates[0]->fTop);
    }
    std::filesystem::remove_all(strFolder);
}

// A text longer than its box prints the lines the box holds, each as the
// breaking of the whole text makes it, and the last of them ends with an
// ellipsis (when asked for) only where lines were left out below it.
TEST(CPrintSurfaceTest, ATextLongerThanItsBoxPrintsTheLinesItHoldsOfTheWholeBreaking)
{
    const std::string strText = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                                "fifteen sixteen seventeen eighteen nineteen twenty";
    constexpr UINT kFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
    auto draw = [&](LONG nHeight, UINT nFormat) {
        CRecordingSurface surface;
        surface.SetMapMode(MM_HIMETRIC);
        CLogRect rc{0, 0, 4000, -nHeight};  // wider than any one word
        surface.DrawText(strText.c_str(), -1, rc, nFormat);
        std::vector<std::string> vecLines;
        for (const CSurfaceRecord& r : surface.GetRecording()->Texts())
            vecLines.push_back(r.strText);
        return vecLines;
    };
    CRecordingSurface measure;
    measure.SetMapMode(MM_HIMETRIC);
    CTextMetric tm;
    measure.GetTextMetrics(tm);
    ASSERT_GT(tm.tmHeight, 0);
    const std::vector<std::string> vecWhole = draw(1000 * tm.tmHeight, kFormat);
    ASSERT_GE(vecWhole.size(), 5u);
    const size_t nWhole = vecWhole.size();
    const struct
    {
        LONG nHeight;   // the box
        size_t nLines;  // lines printed
    } cases[] = {
        {tm.tmHeight / 2, 1},  // the first line prints even where it does not fit
        {tm.tmHeight, 1},
        {2 * tm.tmHeight + tm.tmHeight / 2, 2},
        {3 * tm.tmHeight, 3},
        {static_cast<LONG>(nWhole - 1) * tm.tmHeight, nWhole - 1},
        {static_cast<LONG>(nWhole) * tm.tmHeight, nWhole},
        {static_cast<LONG>(nWhole + 1) * tm.tmHeight, nWhole},
    };
    for (const auto& c : cases)
        for (const bool bEllipsis : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << "height " << c.nHeight << (bEllipsis ? " with" : " without")
                                              << " ellipsis");
            const std::vector<std::string> vecLines = draw(c.nHeight, kFormat | (bEllipsis ? DT_END_ELLIPSIS : 0));
            ASSERT_EQ(vecLines.size(), c.nLines);
            for (size_t i = 0; i + 1 < c.nLines; ++i)
                EXPECT_EQ(vecLines[i], vecWhole[i]);
            const bool bCut = bEllipsis && c.nLines < nWhole;
            const std::string& strLast = vecLines.back();
            if (bCut)
                EXPECT_TRUE(strLast.size() >= 3 && strLast.compare(strLast.size() - 3, 3, "...") == 0) << strLast;
            else
                EXPECT_EQ(strLast, vecWhole[c.nLines - 1]);
        }
}

// Widths are remembered by the place a text is asked from as well as by the
// text: what is asked from one place answers each time for the text that
// stands there now, in the font selected now, also after the font it was
// found in is gone and after the font's store of widths has started again.
TEST(CPrintSurfaceTest, AWidthAskedAgainFromOnePlaceFollowsTheTextAndTheFont)
{
    CRecordingSurface surface;  // 2540 dots an inch: a logical unit is a pixel
    surface.SetMapMode(MM_HIMETRIC);
    auto makeFont = [&](LONG nHeight) {
        CLogFont lf;
        lf.lfHeight = nHeight;  // the cell; characters half as wide
        return std::unique_ptr<CPrintFont>(surface.CreateFontIndirect(lf));
    };
    std::unique_ptr<CPrintFont> pSmall = makeFont(300), pLarge = makeFont(600);
    ASSERT_TRUE(pSmall && pLarge);
    char szText[64] = {};
    // Right-aligned in a wide box: where the text starts tells its width.
    auto widthAt = [&](CPrintFont* pFont, const char* pszText) {
        std::strcpy(szText, pszText);
        surface.SelectFont(pFont);
        CLogRect rc{0, 0, 20000, -2000};
        surface.DrawText(szText, -1, rc, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
        surface.SelectFont(nullptr);
        return 20000 - surface.GetRecording()->Texts().back().x;
    };
    EXPECT_NEAR(widthAt(pSmall.get(), "abc"), 450, 1);
    EXPECT_NEAR(widthAt(pSmall.get(), "abc"), 450, 1);
    EXPECT_NEAR(widthAt(pLarge.get(), "abc"), 900, 1);
    EXPECT_NEAR(widthAt(pSmall.get(), "abcdef"), 900, 1);
    EXPECT_NEAR(widthAt(pSmall.get(), "abc"), 450, 1);
    EXPECT_NEAR(widthAt(pLarge.get(), "abc"), 900, 1);
    pLarge.reset();
    std::unique_ptr<CPrintFont> pMiddle = makeFont(400);  // perhaps where the large one was
    ASSERT_TRUE(pMiddle);
    EXPECT_NEAR(widthAt(pMiddle.get(), "abc"), 600, 1);
    // More texts than the font keeps, from another place: the store starts
    // again, and the text asked from the first place is measured anew.
    surface.SelectFont(pSmall.get());
    for (int i = 0; i < 9000; ++i)
        surface.GetTextExtent(("t" + std::to_string(i)).c_str());
    surface.SelectFont(nullptr);
    EXPECT_NEAR(widthAt(pSmall.get(), "abc"), 450, 1);
    EXPECT_NEAR(widthAt(pMiddle.get(), "abc"), 600, 1);
}

// A text is drawn where and as its font measures it however often, and in
// whichever fonts, it was met before: the first time, again in another
// font, often enough to be kept, measured first and drawn after, and
// again once many other texts have passed. Each step is printed once with
// the fonts that met everything before it and once with fonts that meet
// only its own text; both print alike.
TEST(CPrintSurfaceTest, ATextIsDrawnAsItsFontMeasuresItHoweverOftenItWasMetBefore)
{
    enum EFont { kSmall, kLarge, kUnderlined };
    const struct
    {
        EFont eFont;
        const char* pszText;
        bool bMeasuredFirst;   // its width asked before it is drawn
        int nOthersBefore;     // other texts measured in the small font just before
    } aSteps[] = {
        {kSmall, "Borrower Ann Lee", false, 0},
        {kLarge, "Borrower Ann Lee", false, 0},       // once in each font
        {kSmall, "Borrower Ann Lee", false, 0},
        {kSmall, "Borrower Ann Lee", false, 0},       // kept from here on
        {kLarge, "Borrower Ann Lee", true, 0},
        {kUnderlined, "Borrower Ann Lee", false, 0},  // the layout's shaping, then the shaper's again
        {kSmall, "B0012345", true, 0},
        {kLarge, "B0012345", false, 0},
        {kSmall, "12/03/2024", false, 0},
        {kSmall, "12/03/2024", false, 3000},          // long gone from the texts met lately
        {kLarge, "Borrower Ann Lee", false, 3000},
        {kSmall, "B0012345", false, 0},
        {kSmall, "Borrower Ann Lee", false, 0},
    };
    char szFolder[] = "/tmp/kel-pdf-met-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    auto print = [&](const std::string& strPdf, bool bFreshFonts) {
        auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 20);
        ASSERT_NE(pSurface, nullptr);
        ASSERT_GT(pSurface->StartDoc("Met"), 0);
        ASSERT_GT(pSurface->StartPage(), 0);
        pSurface->SetMapMode(MM_HIMETRIC);
        auto makeFonts = [&](std::unique_ptr<CPrintFont> (&apFonts)[3]) {
            const LONG anHeight[] = {300, 500, 400};
            for (int i = 0; i < 3; ++i)
            {
                CLogFont lf;
                lf.SetFaceName("DejaVu Sans");
                lf.lfHeight = anHeight[i];
                lf.lfUnderline = i == kUnderlined;
                apFonts[i].reset(pSurface->CreateFontIndirect(lf));
            }
        };
        std::unique_ptr<CPrintFont> apFonts[3];
        makeFonts(apFonts);
        int nRow = 0;
        for (const auto& step : aSteps)
        {
            if (bFreshFonts)
                makeFonts(apFonts);
            ASSERT_TRUE(apFonts[step.eFont]);
            if (!bFreshFonts)
            {
                pSurface->SelectFont(apFonts[kSmall].get());
                for (int i = 0; i < step.nOthersBefore; ++i)
                    pSurface->GetTextExtent(("other " + std::to_string(i)).c_str());
            }
            pSurface->SelectFont(apFonts[step.eFont].get());
            // The text from a place of its own each time, as a report's
            // fields hold it.
            const std::string strText = step.pszText;
            if (step.bMeasuredFirst && !bFreshFonts)
                pSurface->GetTextExtent(strText.c_str(), -1);
            CLogRect rc{0, -700 * nRow, 15000, -700 * nRow - 650};
            pSurface->DrawText(strText.c_str(), -1, rc, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
            pSurface->SelectFont(nullptr);
            ++nRow;
        }
        ASSERT_GT(pSurface->EndPage(), 0);
        ASSERT_GT(pSurface->EndDoc(), 0);
    };
    print(strFolder + "/met.pdf", false);
    print(strFolder + "/fresh.pdf", true);
    ExpectSameWords(CPrintedPdf(strFolder + "/met.pdf"), CPrintedPdf(strFolder + "/fresh.pdf"), std::size(aSteps));
    std::filesystem::remove_all(strFolder);
}

// The store of a font's widths finds every text it was given by the text,
// however the texts' hashes fall: alike, in one slot, or spread, across
// the times it makes room; a text it was not given is not found; and its
// entries' generation moves whenever they move or go.
TEST(CPrintSurfaceTest, AFontsWidthStoreFindsEachTextItHoldsAcrossItsGrowth)
{
    const struct
    {
        const char* pszCase;
        uint64_t (*fnHash)(const std::string&, int);
    } aCases[] = {
        {"own hashes", [](const std::string& str, int) { return CTextWidthStore::HashOf(str); }},
        {"one hash for all", [](const std::string&, int) { return uint64_t{0x1235}; }},
        {"one slot, hashes apart", [](const std::string&, int i) { return (uint64_t(i + 1) << 40) | 1; }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        CTextWidthStore store;
        std::vector<std::string> vecTexts;
        for (int i = 0; i < 300; ++i)
            vecTexts.push_back(i % 2 ? "t" + std::to_string(i) : "a longer text than a string holds " + std::to_string(i));
        unsigned nGeneration = store.Generation();
        int nMoves = 0;
        for (int i = 0; i < static_cast<int>(vecTexts.size()); ++i)
        {
            EXPECT_EQ(store.Find(vecTexts[i], c.fnHash(vecTexts[i], i)), nullptr);
            CTextWidth width;
            width.fWidth = i;
            std::string strText = vecTexts[i];
            const CTextWidthStore::SEntry& entry = store.Add(std::move(strText), c.fnHash(vecTexts[i], i), std::move(width));
            EXPECT_EQ(entry.strText, vecTexts[i]);
            if (store.Generation() != nGeneration)
            {
                ++nMoves;
                nGeneration = store.Generation();
            }
        }
        EXPECT_GE(nMoves, 3);
        EXPECT_EQ(store.Size(), vecTexts.size());
        for (int i = 0; i < static_cast<int>(vecTexts.size()); ++i)
        {
            const CTextWidthStore::SEntry* pEntry = store.Find(vecTexts[i], c.fnHash(vecTexts[i], i));
            ASSERT_NE(pEntry, nullptr) << vecTexts[i];
            EXPECT_EQ(pEntry->strText, vecTexts[i]);
            EXPECT_EQ(pEntry->width.fWidth, i);
        }
        EXPECT_EQ(store.Find("t1 ", c.fnHash("t1 ", 1)), nullptr);
        store.Clear();
        EXPECT_NE(store.Generation(), nGeneration);
        EXPECT_EQ(store.Size(), 0u);
        EXPECT_EQ(store.Find(vecTexts[1], c.fnHash(vecTexts[1], 1)), nullptr);
    }
}

// A width kept in the store and asked again from the same place after the
// store has made room for many more texts (its entries moved) is the
// text's width, not what the old place of its entry holds.
TEST(CPrintSurfaceTest, AWidthAskedAgainAfterTheStoreGrewIsTheTextsWidth)
{
    CRecordingSurface surface;  // 2540 dots an inch: a logical unit is a pixel
    surface.SetMapMode(MM_HIMETRIC);
    CLogFont lf;
    lf.lfHeight = 300;  // characters 150 wide
    std::unique_ptr<CPrintFont> pFont(surface.CreateFontIndirect(lf));
    ASSERT_TRUE(pFont);
    surface.SelectFont(pFont.get());
    const std::string strKept = "abc";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(surface.GetTextExtent(strKept.data(), 3).cx, 450);
    // Texts met often enough to be kept, each from a place of its own.
    std::vector<std::string> vecOthers;
    for (int i = 0; i < 500; ++i)
        vecOthers.push_back(std::string(static_cast<size_t>(1 + i % 7), 'x') + std::to_string(i));
    for (int nTime = 0; nTime < 3; ++nTime)
        for (const std::string& str : vecOthers)
            surface.GetTextExtent(str.data(), static_cast<int>(str.size()));
    EXPECT_EQ(surface.GetTextExtent(strKept.data(), 3).cx, 450);
    EXPECT_EQ(surface.GetTextExtent(vecOthers[499].data(), 4).cx, 600);
    surface.SelectFont(nullptr);
}

namespace
{
// The PDF file's bytes with its creation date taken out (the one thing
// that tells two printings of a document apart).
std::string PdfWithoutDate(const std::string& strPdf)
{
    std::FILE* pFile = std::fopen(strPdf.c_str(), "rb");
    if (!pFile)
        return {};
    std::string str;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof(buf), pFile)) > 0;)
        str.append(buf, n);
    std::fclose(pFile);
    static const std::regex date(R"(/CreationDate\([^)]*\))");
    return std::regex_replace(str, date, "");
}

// A document in two fonts of the face, each on a thread of its own as a
// report prints: its texts' characters, in their order, decide what the
// fonts' shapers learn first.
void PrintLines(const std::string& strPdf, const char* pszFace, int nHeight, const std::vector<std::string>& vecLines)
{
    std::thread([&] {
        auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 300);
        ASSERT_NE(pSurface, nullptr);
        ASSERT_GT(pSurface->StartDoc("Lines"), 0);
        pSurface->SetMapMode(MM_HIMETRIC);
        CLogFont lf;
        lf.SetFaceName(pszFace);
        lf.lfHeight = nHeight;
        std::unique_ptr<CPrintFont> pPlain(pSurface->CreateFontIndirect(lf));
        lf.lfWeight = FW_BOLD;
        lf.lfWidth = nHeight / 3;
        std::unique_ptr<CPrintFont> pBold(pSurface->CreateFontIndirect(lf));
        ASSERT_TRUE(pPlain && pBold);
        ASSERT_GT(pSurface->StartPage(), 0);
        int y = 0;
        for (const std::string& strLine : vecLines)
        {
            pSurface->SelectFont(pPlain.get());
            pSurface->ExtTextOut(0, y, 0, nullptr, strLine.c_str());
            pSurface->SelectFont(pBold.get());
            CLogRect rc{0, y - nHeight, 18000, y - 3 * nHeight};
            pSurface->DrawText(strLine.c_str(), -1, rc, DT_LEFT);
            y -= 3 * nHeight;
        }
        pSurface->SelectFont(nullptr);
        ASSERT_GT(pSurface->EndPage(), 0);
        EXPECT_GT(pSurface->EndDoc(), 0);
    }).join();
}
} // namespace

// What the surface learns of a font (its shaping, its measures, the face
// it embeds) is kept for the process: a document printed again, after
// others in the same fonts and in another, or beside another printing at
// the same time, comes out byte for byte as it came out first.
TEST(CPrintSurfaceTest, ADocumentPrintedAgainOrBesideAnotherComesOutAsItDidFirst)
{
    char szFolder[] = "/tmp/kel-pdf-again-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    // Sizes no other test prints in, so the first printing learns afresh.
    const std::vector<std::string> vecFirst = {"Claims for late orders", "AVATAR Wave To 12/03/2026", "office fjord"};
    const std::vector<std::string> vecOther = {"Zo\xc3\xab \xc3\x89mile Quixby", "jumps VA Ty 7,890.15 {x}",
                                               "a\tb", "Book \xe6\xbc\xa2"};
    PrintLines(strFolder + "/first.pdf", "DejaVu Sans", 437, vecFirst);
    const std::string strFirst = PdfWithoutDate(strFolder + "/first.pdf");
    ASSERT_FALSE(strFirst.empty());
    PrintLines(strFolder + "/other-face.pdf", "DejaVu Serif", 389, vecOther);
    PrintLines(strFolder + "/same-face.pdf", "DejaVu Sans", 437, vecOther);
    PrintLines(strFolder + "/again.pdf", "DejaVu Sans", 437, vecFirst);
    EXPECT_TRUE(PdfWithoutDate(strFolder + "/again.pdf") == strFirst);

    // Two printers at once, in the fonts of the first and in fonts new to
    // both, several times over.
    const std::vector<std::string> vecBoth = {"Wave Tokyo AV", "P. Yo LT 1,234.50", "\xc5\x81\xc3\xb3" "d\xc5\xba"};
    PrintLines(strFolder + "/both-alone.pdf", "DejaVu Sans", 521, vecBoth);
    const std::string strBoth = PdfWithoutDate(strFolder + "/both-alone.pdf");
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        const std::string strA = strFolder + "/a" + std::to_string(nRound) + ".pdf";
        const std::string strB = strFolder + "/b" + std::to_string(nRound) + ".pdf";
        const int nNew = 601 + 10 * nRound;
        std::thread a([&] {
            PrintLines(strA, "DejaVu Sans", 437, vecFirst);
            PrintLines(strA + "-new", "DejaVu Sans Mono", nNew, vecOther);
        });
        std::thread b([&] {
            PrintLines(strB, "DejaVu Sans", 521, vecBoth);
            PrintLines(strB + "-new", "DejaVu Sans Mono", nNew, vecOther);
        });
        a.join();
        b.join();
        EXPECT_TRUE(PdfWithoutDate(strA) == strFirst) << nRound;
        EXPECT_TRUE(PdfWithoutDate(strB) == strBoth) << nRound;
        EXPECT_TRUE(PdfWithoutDate(strA + "-new") == PdfWithoutDate(strB + "-new")) << nRound;
    }
    std::filesystem::remove_all(strFolder);
}

// Once a font's store has let go of more texts than it holds, texts met for
// the first time are made in what the device made of the texts let go
// (longer and shorter than they, in other fonts): each is drawn where and
// as a surface that met nothing else draws it.
TEST(CPrintSurfaceTest, ATextMadeInWhatAnotherTextLeftIsDrawnAsItsOwn)
{
    const char* const apszChecks[] = {"A", "Borrower Ann Lee of the long surname Featherstonehaugh", "12/03/2024",
                                      "W", "B0012345", "A middling title"};
    char szFolder[] = "/tmp/kel-pdf-spare-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    auto print = [&](const std::string& strPdf, bool bFillFirst) {
        auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 20);
        ASSERT_NE(pSurface, nullptr);
        ASSERT_GT(pSurface->StartDoc("Spare"), 0);
        ASSERT_GT(pSurface->StartPage(), 0);
        pSurface->SetMapMode(MM_HIMETRIC);
        std::unique_ptr<CPrintFont> apFonts[2];
        const LONG anHeight[] = {300, 500};
        for (int i = 0; i < 2; ++i)
        {
            CLogFont lf;
            lf.SetFaceName("DejaVu Sans");
            lf.lfHeight = anHeight[i];
            apFonts[i].reset(pSurface->CreateFontIndirect(lf));
            ASSERT_TRUE(apFonts[i]);
        }
        if (bFillFirst)
        {
            // More texts than a store holds, each met often enough to be
            // kept with its glyphs, in the larger font: measured as a line
            // is, never drawn.
            pSurface->SelectFont(apFonts[1].get());
            for (int i = 0; i < 9000; ++i)
            {
                const std::string strText = "filler text " + std::to_string(i) + std::string(i % 7, 'm');
                for (int n = 0; n < 3; ++n)
                {
                    CLogRect rc{0, 0, 15000, -650};
                    pSurface->DrawText(strText.c_str(), -1, rc, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
                }
            }
        }
        pSurface->SelectFont(apFonts[0].get());
        int nRow = 0;
        for (const char* pszCheck : apszChecks)
        {
            CLogRect rc{0, -700 * nRow, 18000, -700 * nRow - 650};
            pSurface->DrawText(pszCheck, -1, rc, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
            ++nRow;
        }
        pSurface->SelectFont(nullptr);
        ASSERT_GT(pSurface->EndPage(), 0);
        ASSERT_GT(pSurface->EndDoc(), 0);
    };
    print(strFolder + "/filled.pdf", true);
    print(strFolder + "/fresh.pdf", false);
    ExpectSameWords(CPrintedPdf(strFolder + "/filled.pdf"), CPrintedPdf(strFolder + "/fresh.pdf"),
                    std::size(apszChecks));
    std::filesystem::remove_all(strFolder);
}

// Line breaks in a text make its paragraphs (CR, LF, CR LF each one break);
// on one line they print as blanks; each paragraph is broken on its own and
// measured as the lines it prints.
TEST(CPrintSurfaceTest, LineBreaksInATextMakeItsParagraphs)
{
    const struct
    {
        const char* pszText;
        UINT nFormat;
        const char* pszLines;  // the lines drawn, joined by "|"
    } aCases[] = {
        {"Ann\r\nLee", DT_WORDBREAK, "Ann|Lee"},
        {"Ann\rLee\nRow", DT_WORDBREAK, "Ann|Lee|Row"},
        {"Ann\n\r\nLee", DT_WORDBREAK, "Ann||Lee"},
        {"Ann  \r\n  Lee  ", DT_WORDBREAK, "Ann|  Lee"},
        {"Ann\r\nLee\n", DT_WORDBREAK, "Ann|Lee|"},
        {"Ann\r\nLee", DT_WORDBREAK | DT_SINGLELINE, "Ann  Lee"},
        {"Ann \nLee", 0, "Ann |Lee"},
        {"one two three four five six seven eight nine ten\nAnn", DT_WORDBREAK, ""},  // broken: checked below
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszText);
        CRecordingSurface surface;
        surface.SetMapMode(MM_HIMETRIC);
        CTextMetric tm;
        surface.GetTextMetrics(tm);
        const bool bNarrow = *c.pszLines == 0;
        const LONG nWidth = bNarrow ? 2000 : 15000;
        CLogRect rc{0, 0, nWidth, -20 * tm.tmHeight};
        const int nHeight = surface.DrawText(c.pszText, -1, rc, c.nFormat | DT_NOPREFIX);
        std::vector<std::string> vecLines;
        for (const CSurfaceRecord& r : surface.GetRecording()->Texts())
            vecLines.push_back(r.strText);
        CLogRect rcMeasure{0, 0, nWidth, -20 * tm.tmHeight};
        EXPECT_EQ(surface.DrawText(c.pszText, -1, rcMeasure, c.nFormat | DT_NOPREFIX | DT_CALCRECT), nHeight);
        if (bNarrow)
        {
            // The first paragraph over several lines, each within the box
            // and starting with a word; the second on a line of its own.
            ASSERT_GE(vecLines.size(), 3u);
            EXPECT_EQ(vecLines.back(), "Ann");
            std::string strJoined;
            for (size_t i = 0; i + 1 < vecLines.size(); ++i)
            {
                EXPECT_NE(vecLines[i].front(), ' ');
                EXPECT_LE(surface.GetTextExtent(vecLines[i].c_str()).cx, nWidth);
                strJoined += (i ? " " : "") + vecLines[i];
            }
            EXPECT_EQ(strJoined, "one two three four five six seven eight nine ten");
            EXPECT_EQ(nHeight, tm.tmHeight * static_cast<int>(vecLines.size()));
            continue;
        }
        std::string strLines;
        for (size_t i = 0; i < vecLines.size(); ++i)
            strLines += (i ? "|" : "") + vecLines[i];
        EXPECT_EQ(strLines, c.pszLines);
    }
}

namespace
{
// The threads page surfaces made while it lives draw their pages on.
class CDrawThreadsFor
{
public:
    explicit CDrawThreadsFor(int nThreads) { kelwin::SetPageDrawThreads(nThreads); }
    ~CDrawThreadsFor() { kelwin::SetPageDrawThreads(-1); }
};

// A document of many pages of texts in several fonts, turned, cut, broken
// over lines and cut with an ellipsis, among lines and fills, a font let
// go of half way; each DrawText's height goes to vecHeights. With bAbort
// the document is abandoned half way instead.
void PrintMixed(const std::string& strPdf, std::vector<int>& vecHeights, bool bAbort = false)
{
    auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 150);
    ASSERT_NE(pSurface, nullptr);
    ASSERT_GT(pSurface->StartDoc("Mixed"), 0);
    pSurface->SetMapMode(MM_HIMETRIC);
    CLogFont lf;
    lf.SetFaceName("DejaVu Sans");
    lf.lfHeight = 423;
    std::vector<std::unique_ptr<CPrintFont>> vecFonts;
    vecFonts.emplace_back(pSurface->CreateFontIndirect(lf));
    lf.lfWeight = FW_BOLD;
    lf.lfWidth = 120;
    vecFonts.emplace_back(pSurface->CreateFontIndirect(lf));
    lf.lfWeight = FW_NORMAL;
    lf.lfWidth = 0;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    vecFonts.emplace_back(pSurface->CreateFontIndirect(lf));
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfEscapement = lf.lfOrientation = 900;
    vecFonts.emplace_back(pSurface->CreateFontIndirect(lf));
    std::unique_ptr<CPrintFont> pGoes(pSurface->CreateFontIndirect(lf));
    for (const auto& pFont : vecFonts)
        ASSERT_NE(pFont, nullptr);
    const char* const apszTexts[] = {
        "Loans 2026", "Zo\xc3\xab \xc3\x89mile Quixby", "Book \xe6\xbc\xa2 and more", "",
        "one two three four five six seven eight nine ten eleven twelve", "a\tb", "First\r\nSecond line\nThird",
        "   blanks before and after   ", "WAVE AV To 7,890.15", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    };
    const UINT aFormats[] = {DT_WORDBREAK | DT_NOPREFIX,
                             DT_WORDBREAK | DT_NOPREFIX | DT_RIGHT,
                             DT_WORDBREAK | DT_NOPREFIX | DT_CENTER | DT_END_ELLIPSIS,
                             DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
                             DT_WORDBREAK | DT_NOPREFIX | DT_RTLREADING,
                             DT_NOPREFIX | DT_NOCLIP};
    constexpr int kPages = 24;
    for (int nPage = 0; nPage < kPages; ++nPage)
    {
        if (bAbort && nPage == kPages / 2)
        {
            EXPECT_GT(pSurface->AbortDoc(), 0);
            return;
        }
        ASSERT_GT(pSurface->StartPage(), 0);
        if (nPage == kPages / 3)
            pGoes.reset();
        int y = 0;
        for (size_t i = 0; i < std::size(apszTexts); ++i)
        {
            const size_t nCase = i + static_cast<size_t>(nPage);
            pSurface->SelectFont(nCase % 5 == 4 ? nullptr : vecFonts[nCase % 3].get());
            pSurface->SetTextColor(nCase % 4 == 0 ? 0x0000FF : 0);
            // Boxes of one line, of three, and narrow ones of two.
            const LONG nWidth = nCase % 3 == 2 ? 2500 : 12000;
            const LONG nLines = nCase % 3 == 0 ? 1 : nCase % 3 == 1 ? 3 : 2;
            CLogRect rc{500, y, 500 + nWidth, y - nLines * 480};
            // The writer lays out a right-to-left text with blanks at its
            // ends in runs whose order may change from one printing to the
            // next (the same glyphs in the same places).
            UINT nFormat = aFormats[nCase % std::size(aFormats)];
            if (apszTexts[i][0] == ' ')
                nFormat &= ~DT_RTLREADING;
            vecHeights.push_back(pSurface->DrawText(apszTexts[i], -1, rc, nFormat));
            y -= nLines * 480 + 100;
            if (i % 3 == 0)
            {
                pSurface->SelectPen(i % 2 ? PS_DASH : PS_SOLID, 1, 0);
                pSurface->MoveTo(500, y + 50);
                pSurface->LineTo(12500, y + 50);
            }
            if (i % 4 == 1)
                pSurface->FillRect(CLogRect{13000, y + 400, 14000, y}, 0x00FF00);
        }
        pSurface->SelectFont(vecFonts[3].get());
        CLogRect rcClip{15000, 0, 16000, -8000};
        pSurface->ExtTextOut(16000, -500, ETO_CLIPPED, &rcClip, apszTexts[nPage % std::size(apszTexts)]);
        if (pGoes)
        {
            pSurface->SelectFont(pGoes.get());
            pSurface->ExtTextOut(17000, -500, 0, nullptr, "Until a third");
        }
        pSurface->SelectFont(nullptr);
        ASSERT_GT(pSurface->EndPage(), 0);
    }
    EXPECT_GT(pSurface->EndDoc(), 0);
}
} // namespace

// Pages whose texts are laid out, shaped and placed on drawing threads
// are drawn exactly as the surface draws them itself on its own thread:
// the same file, and the same heights told back to the report as it lays
// out; a document abandoned while its pages are drawn leaves no file.
TEST(CPrintSurfaceTest, PagesDrawnOnDrawingThreadsAreThePagesTheSurfaceDrawsItself)
{
    char szFolder[] = "/tmp/kel-pdf-threads-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    std::vector<int> vecOwnHeights;
    {
        CDrawThreadsFor own(0);
        PrintMixed(strFolder + "/own.pdf", vecOwnHeights);
    }
    const std::string strOwn = PdfWithoutDate(strFolder + "/own.pdf");
    ASSERT_FALSE(strOwn.empty());
    for (const int nThreads : {1, 3})
    {
        SCOPED_TRACE(nThreads);
        CDrawThreadsFor threads(nThreads);
        std::vector<int> vecHeights;
        const std::string strPdf = strFolder + "/threads" + std::to_string(nThreads) + ".pdf";
        PrintMixed(strPdf, vecHeights);
        EXPECT_EQ(vecHeights, vecOwnHeights);
        EXPECT_TRUE(PdfWithoutDate(strPdf) == strOwn);

        const std::string strAborted = strFolder + "/aborted" + std::to_string(nThreads) + ".pdf";
        PrintMixed(strAborted, vecHeights, true);
        EXPECT_FALSE(std::filesystem::exists(strAborted));
    }
    std::filesystem::remove_all(strFolder);
}

// A box of one line holds its line: its text is drawn among the page's
// glyphs, not clipped on its own, in fonts of many sizes, although the
// line's height in whole logical units (ascent and descent rounded apart)
// may fall a fraction of a pixel short of the face's. A box that is shorter
// than the line clips its text. (Clipped texts were laid out one by one
// when the page was written; with some faces that was nearly every text of
// a report.)
TEST(CPrintSurfaceTest, ATextInABoxOfOneLineIsNotClippedForTheRoundingOfItsLine)
{
    char szFolder[] = "/tmp/kel-pdf-lines-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strFolder = szFolder;
    const char* const apszFaces[] = {"DejaVu Sans", "Arial", "Times New Roman"};
    constexpr LONG kFirstSize = 180, kLastSize = 560, kStep = 11;  // em heights, hundredths of a millimetre
    const char* const pszText = "12/03/2026";
    for (const LONG nShort : {0L, 2L})
    {
        SCOPED_TRACE(::testing::Message() << "boxes " << nShort << " units shorter than a line");
        const std::string strPdf = strFolder + "/lines" + std::to_string(nShort) + ".pdf";
        auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 600);
        ASSERT_NE(pSurface, nullptr);
        ASSERT_GT(pSurface->StartDoc("Lines"), 0);
        ASSERT_GT(pSurface->StartPage(), 0);
        pSurface->SetMapMode(MM_HIMETRIC);
        int nTexts = 0;
        for (size_t nFace = 0; nFace < std::size(apszFaces); ++nFace)
        {
            LONG y = 0;
            for (LONG nSize = kFirstSize; nSize <= kLastSize; nSize += kStep)
            {
                CLogFont lf;
                lf.SetFaceName(apszFaces[nFace]);
                lf.lfHeight = -nSize;
                std::unique_ptr<CPrintFont> pFont(pSurface->CreateFontIndirect(lf));
                ASSERT_NE(pFont, nullptr);
                pSurface->SelectFont(pFont.get());
                CTextMetric tm;
                pSurface->GetTextMetrics(tm);
                const LONG x = static_cast<LONG>(nFace) * 6000;
                CLogRect rc{x, y, x + 5500, y - (tm.tmHeight - nShort)};
                EXPECT_EQ(pSurface->DrawText(pszText, -1, rc, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX), tm.tmHeight);
                ++nTexts;
                y -= tm.tmHeight + 100;
                pSurface->SelectFont(nullptr);
            }
        }
        EXPECT_GT(pSurface->EndPage(), 0);
        EXPECT_GT(pSurface->EndDoc(), 0);
        pSurface.reset();

        const std::vector<std::string> vecPages = PageContents(strPdf);
        ASSERT_EQ(vecPages.size(), 1u);
        size_t nClips = 0;
        for (size_t n = vecPages[0].find(" W n"); n != std::string::npos; n = vecPages[0].find(" W n", n + 1))
            ++nClips;
        EXPECT_EQ(nClips, nShort == 0 ? 0u : static_cast<size_t>(nTexts));
        if (nShort == 0)
        {
            // Every date prints whole.
            const CPrintedPdf printed(strPdf);
            int nPrinted = 0;
            for (const SPdfWord& word : printed.Words())
                nPrinted += word.strText == pszText && word.IsPrinted();
            EXPECT_EQ(nPrinted, nTexts) << printed.Unprinted();
        }
    }
    std::filesystem::remove_all(strFolder);
}
