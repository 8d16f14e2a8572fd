// The PDF page writer against Qt's: the same drawing calls written by both
// read the same through a PDF reader's text layer (every word, its box to
// a hundredth of a point) and render alike; the file is well formed; and
// a long document is written as it goes, its memory not growing with it.
#include "win/PageWriterQt_p.h"
#include "PdfPageContents.h"
#include "win/PdfNumber_p.h"
#include "win/PdfPageWriter_p.h"
#include "win/PrintSurface.h"
#include "win/TextShaperQt_p.h"

#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPdfWriter>
#include <QRawFont>


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEL_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KEL_TEST_ASAN 1
#endif
#ifdef KEL_TEST_ASAN
// The sanitizer's allocator keeps freed memory back for a while: its own
// count of the bytes in use (its run-time library has it; its header may
// not be installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using kelwin::CPageOp;
using kelwin::CPageOps;
using kelwin::CQtFontSpec;

namespace
{
constexpr int kResolution = 600;

QPageLayout Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

class CTempFolder
{
public:
    CTempFolder()
    {
        char szFolder[] = "/tmp/kel-pdfwriter-XXXXXX";
        if (::mkdtemp(szFolder))
            m_strPath = szFolder;
    }
    ~CTempFolder()
    {
        if (m_strPath.empty())
            return;
        // KEL_KEEP_PDF names a folder to keep the files in, to look at.
        if (const char* pszKeep = std::getenv("KEL_KEEP_PDF"))
        {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(m_strPath, error))
                if (entry.path().extension() == ".pdf")
                    std::filesystem::copy_file(entry.path(), std::filesystem::path(pszKeep) / entry.path().filename(),
                                               std::filesystem::copy_options::overwrite_existing, error);
        }
        std::filesystem::remove_all(m_strPath);
    }
    std::string File(const char* pszName) const { return m_strPath + "/" + pszName; }

private:
    std::string m_strPath;
};

std::shared_ptr<const CQtFontSpec> Font(const char* pszFace, int nPixels, bool bUnderline = false)
{
    auto p = std::make_shared<CQtFontSpec>();
    p->strFace = pszFace;
    p->nPixels = nPixels;
    p->bUnderline = bUnderline;
    return p;
}

// Glyphs of a text shaped as the surface shapes it, at the origin.
CPageOp Glyphs(const std::shared_ptr<const CQtFontSpec>& pFont, const QString& str, QPointF origin,
               double fScale = 1.0, QColor colour = Qt::black)
{
    const QFont font = pFont->MakeFont();
    const kelwin::CShapedText shaped = kelwin::ShapeWithLayout(font, QRawFont::fromFont(font), str);
    CPageOp op;
    op.eKind = CPageOp::kGlyphs;
    op.pFont = pFont;
    op.fScale = fScale;
    op.colour = colour;
    op.origin = origin;
    op.listGlyphs = shaped.listGlyphs;
    op.listPositions = shaped.listPositions;
    op.bUnderline = shaped.bUnderline;
    return op;
}

// More glyphs of another text added to a call, as the surface gathers the
// texts of one font and colour.
void AddGlyphs(CPageOp& op, const QString& str, QPointF origin)
{
    const QFont font = op.pFont->MakeFont();
    const kelwin::CShapedText shaped = kelwin::ShapeWithLayout(font, QRawFont::fromFont(font), str);
    op.listGlyphs.append(shaped.listGlyphs);
    for (const QPointF& pt : shaped.listPositions)
        op.listPositions.append(origin - op.origin + pt);
}

CPageOp Text(const std::shared_ptr<const CQtFontSpec>& pFont, const QString& str, QPointF origin, double fScale = 1.0)
{
    CPageOp op;
    op.eKind = CPageOp::kText;
    op.pFont = pFont;
    op.fScale = fScale;
    op.colour = Qt::black;
    op.origin = origin;
    op.strText = str;
    return op;
}

CPageOp FreeText(const std::shared_ptr<const CQtFontSpec>& pFont, const QString& str, QPointF origin, int nEscapement,
                 bool bRightToLeft, const QRectF* pClip = nullptr, double fScale = 1.0)
{
    CPageOp op;
    op.eKind = CPageOp::kFreeText;
    op.pFont = pFont;
    op.fScale = fScale;
    op.colour = QColor(0, 0, 128);
    op.origin = origin;
    op.strText = str;
    op.fAscent = QRawFont::fromFont(pFont->MakeFont()).ascent();
    op.nEscapement = nEscapement;
    op.bRightToLeft = bRightToLeft;
    op.bClip = pClip != nullptr;
    if (pClip)
        op.rcClip = *pClip;
    return op;
}

CPageOp Line(QPointF from, QPointF to, int nStyle, double fWidth, QColor colour = Qt::black)
{
    CPageOp op;
    op.eKind = CPageOp::kLine;
    op.origin = from;
    op.end = to;
    op.nStyle = nStyle;
    op.fWidth = fWidth;
    op.colour = colour;
    return op;
}

CPageOp Fill(QRectF rc, QColor colour)
{
    CPageOp op;
    op.eKind = CPageOp::kFill;
    op.rc = rc;
    op.colour = colour;
    return op;
}

CPageOp Picture(const QImage& image, QRectF rc, QRectF rcSource)
{
    CPageOp op;
    op.eKind = CPageOp::kPicture;
    op.image = image;
    op.rc = rc;
    op.rcSource = rcSource;
    return op;
}

CPageOp NewPage()
{
    CPageOp op;
    op.eKind = CPageOp::kNewPage;
    return op;
}

void WriteWithQt(const std::vector<CPageOps>& vecDraws, const std::string& strPdf)
{
    QPdfWriter pdf(QString::fromStdString(strPdf));
    pdf.setResolution(kResolution);
    pdf.setPageLayout(Layout());
    pdf.setTitle("Writers");
    pdf.setCreator("Kel");
    kelwin::CQtPageWriter writer;
    ASSERT_TRUE(writer.Begin(&pdf));
    for (CPageOps ops : vecDraws)
        writer.Draw(std::move(ops));
    writer.Finish(false);
}

void WriteOurs(const std::vector<CPageOps>& vecDraws, const std::string& strPdf)
{
    kelwin::CPdfPageWriter writer;
    ASSERT_TRUE(writer.Begin(QString::fromStdString(strPdf), Layout(), kResolution, "Writers", "Kel"));
    for (CPageOps ops : vecDraws)
        writer.Draw(std::move(ops));
    writer.Finish(false);
    EXPECT_FALSE(writer.Failed());
}

struct SWord
{
    std::string strText;
    double aBox[4];
};

// Every word of the text layer with its box, page by page ("" between pages).
std::vector<SWord> Words(const std::string& strPdf)
{
    const std::string strBoxes = RunTool("pdftotext -bbox '" + strPdf + "' - 2>&1");
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>|<page )re");
    std::vector<SWord> vec;
    for (auto it = std::sregex_iterator(strBoxes.begin(), strBoxes.end(), word); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        if (!m[5].matched)
        {
            vec.push_back({"", {0, 0, 0, 0}});
            continue;
        }
        vec.push_back({m[5], {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])}});
    }
    return vec;
}

// The words of both files are the same, each box within a hundredth of a
// point; the layout text is the same.
void ExpectSameText(const std::string& strQt, const std::string& strOurs)
{
    const std::vector<SWord> vecQt = Words(strQt), vecOurs = Words(strOurs);
    ASSERT_EQ(vecQt.size(), vecOurs.size()) << RunTool("pdftotext -bbox '" + strOurs + "' -");
    for (size_t i = 0; i < vecQt.size(); ++i)
    {
        EXPECT_EQ(vecQt[i].strText, vecOurs[i].strText) << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(vecQt[i].aBox[k], vecOurs[i].aBox[k], 0.01) << vecQt[i].strText << " edge " << k;
    }
    EXPECT_EQ(RunTool("pdftotext -layout '" + strQt + "' -"), RunTool("pdftotext -layout '" + strOurs + "' -"));
}

// The share of pixels of page nPage rendered from both files (grey, 100
// dots an inch) that differ by more than a quarter of the scale.
double RenderedDifference(const std::string& strQt, const std::string& strOurs, int nPage)
{
    auto Render = [nPage](const std::string& strPdf) {
        const std::string strOut = strPdf + ".page";
        RunTool("pdftoppm -gray -r 100 -f " + std::to_string(nPage) + " -l " + std::to_string(nPage) +
                " -singlefile '" + strPdf + "' '" + strOut + "'");
        std::ifstream in(strOut + ".pgm", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string strA = Render(strQt), strB = Render(strOurs);
    if (strA.empty() || strA.size() != strB.size())
        return 1.0;
    size_t nDiffer = 0;
    for (size_t i = 0; i < strA.size(); ++i)
        nDiffer += std::abs(static_cast<unsigned char>(strA[i]) - static_cast<unsigned char>(strB[i])) > 64;
    return static_cast<double>(nDiffer) / static_cast<double>(strA.size());
}

// Ink (pixels darker than mid grey) within a box of page nPage, points.
int InkIn(const std::string& strPdf, int nPage, double x, double y, double w, double h)
{
    const std::string strOut = strPdf + ".ink";
    RunTool("pdftoppm -gray -r 72 -f " + std::to_string(nPage) + " -l " + std::to_string(nPage) + " -x " +
            std::to_string(std::lround(x)) + " -y " + std::to_string(std::lround(y)) + " -W " +
            std::to_string(std::lround(w)) + " -H " + std::to_string(std::lround(h)) + " -singlefile '" + strPdf +
            "' '" + strOut + "'");
    std::ifstream in(strOut + ".pgm", std::ios::binary);
    const std::string str(std::istreambuf_iterator<char>(in), {});
    // The header's three lines, then the pixels.
    size_t nAt = 0;
    for (int nLine = 0; nLine < 3 && nAt != std::string::npos; ++nLine)
        nAt = str.find('\n', nAt) + 1;
    int nInk = 0;
    for (size_t i = nAt; i < str.size(); ++i)
        nInk += static_cast<unsigned char>(str[i]) < 128;
    return nInk;
}

size_t BytesInUse()
{
#ifdef KEL_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
} // namespace

// Every kind of drawing call, each where the other writer puts it: glyphs
// in one call over several lines, stretched glyphs, underlined glyphs,
// text that needs a fallback face, turned and right-to-left text, a cell
// whose text is cut by its clip, lines solid and dashed, fills, pictures
// with and without alpha, and a second page.
TEST(CPdfPageWriterTest, DrawingCallsReadAndRenderAsQtWritesThem)
{
    CTempFolder folder;
    const auto pSans = Font("DejaVu Sans", 50);
    const auto pSerif = Font("DejaVu Serif", 42);
    const auto pUnder = Font("DejaVu Sans", 44, true);
    QImage crest(40, 30, QImage::Format_ARGB32);
    crest.fill(QColor(200, 30, 30, 255));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            crest.setPixelColor(x, y, QColor(20, 120, 20, x * 12));
    QImage photo(16, 16, QImage::Format_RGB32);
    photo.fill(QColor(30, 30, 200));

    CPageOps page1;
    CPageOp lines = Glyphs(pSans, "Loan statistics by borrower", QPointF(100, 200));
    AddGlyphs(lines, "Row 1: AVATAR Wave 1,234.50", QPointF(100, 300));
    AddGlyphs(lines, QString::fromUtf8("\xc3\x89mile Zo\xc3\xab office"), QPointF(1400, 300));
    page1.push_back(lines);
    page1.push_back(Glyphs(pSans, "Narrow column text", QPointF(100, 400), 0.7, QColor(0, 90, 0)));
    page1.push_back(Glyphs(pUnder, "Underlined heading", QPointF(100, 520)));
    page1.push_back(Text(pSerif, QString::fromUtf8("Serif \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 fallback"), QPointF(100, 640)));
    page1.push_back(Text(pSerif, "Stretched text", QPointF(100, 760), 1.4));
    page1.push_back(FreeText(pSans, "Turned column", QPointF(300, 1000), 900, false));
    page1.push_back(FreeText(pSans, "Upside", QPointF(1500, 1200), 1800, false));
    page1.push_back(FreeText(pSerif, QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d world"), QPointF(700, 1300), 0, true));
    const QRectF rcCell(700, 1400, 300, 80);
    page1.push_back(FreeText(pSans, "A cell cut by its clip", QPointF(700, 1400), 0, false, &rcCell));
    page1.push_back(Line(QPointF(100, 1600), QPointF(2200, 1600), PS_SOLID, 3));
    page1.push_back(Line(QPointF(100, 1700), QPointF(2200, 1700), PS_DASH, 6, QColor(200, 0, 0)));
    page1.push_back(Line(QPointF(100, 1750), QPointF(2200, 1750), PS_DASH, 0));
    page1.push_back(Fill(QRectF(100, 1800, 600, 150), QColor(230, 230, 230)));
    page1.push_back(Picture(crest, QRectF(800, 1800, 400, 300), QRectF(0, 0, 40, 30)));
    page1.push_back(Picture(photo, QRectF(1300, 1800, 300, 300), QRectF(4, 4, 8, 8)));
    CPageOps page2{NewPage(), Glyphs(pSerif, "Second page", QPointF(100, 200)),
                   Picture(crest, QRectF(100, 400, 400, 300), QRectF(0, 0, 40, 30))};
    const std::vector<CPageOps> vecDraws{page1, page2};

    const std::string strQt = folder.File("qt.pdf"), strOurs = folder.File("ours.pdf");
    WriteWithQt(vecDraws, strQt);
    WriteOurs(vecDraws, strOurs);
    ExpectSameText(strQt, strOurs);
    for (int nPage : {1, 2})
        EXPECT_LT(RenderedDifference(strQt, strOurs, nPage), 0.002) << "page " << nPage;

    // The clip cuts the cell's text: no ink beyond the cell's right edge
    // on its line, ink inside.
    const double fPoint = 72.0 / kResolution;
    const double fLeft = 28 + rcCell.x() * fPoint, fTop = 28 + rcCell.y() * fPoint;
    EXPECT_GT(InkIn(strOurs, 1, fLeft, fTop, rcCell.width() * fPoint, rcCell.height() * fPoint), 0);
    EXPECT_EQ(InkIn(strOurs, 1, fLeft + rcCell.width() * fPoint + 1, fTop, 60, rcCell.height() * fPoint), 0);

    // The file is well formed: its information as a reader finds it.
    const std::string strInfo = RunTool("pdfinfo '" + strOurs + "' 2>&1");
    EXPECT_NE(strInfo.find("Title:           Writers"), std::string::npos) << strInfo;
    EXPECT_NE(strInfo.find("Creator:         Kel"), std::string::npos) << strInfo;
    EXPECT_NE(strInfo.find("Pages:           2"), std::string::npos) << strInfo;
    EXPECT_NE(strInfo.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << strInfo;
    EXPECT_EQ(strInfo.find("Error"), std::string::npos) << strInfo;
    EXPECT_EQ(RunTool("pdffonts '" + strOurs + "' 2>&1").find("rror"), std::string::npos);
}

// A long document goes to the file page by page: what the writer holds
// does not grow with the pages written, and every page is there.
TEST(CPdfPageWriterTest, ALongDocumentIsWrittenAsItGoes)
{
    CTempFolder folder;
    const auto pSans = Font("DejaVu Sans", 40);
    CPageOp lines = Glyphs(pSans, "Title of a book on the shelf", QPointF(100, 100));
    for (int n = 1; n < 60; ++n)
        AddGlyphs(lines, "Title of a book on the shelf, copy " + QString::number(n), QPointF(100, 100 + 60 * n));
    const std::string strPdf = folder.File("long.pdf");
    constexpr int kPages = 3000, kMeasured = 300;
    kelwin::CPdfPageWriter writer;
    ASSERT_TRUE(writer.Begin(QString::fromStdString(strPdf), Layout(), kResolution, "Long", "Kel"));
    size_t nAfterFirst = 0;
    for (int n = 0; n < kPages; ++n)
    {
        CPageOps ops;
        if (n > 0)
            ops.push_back(NewPage());
        ops.push_back(lines);
        writer.Draw(std::move(ops));
        if (n == kMeasured)
            nAfterFirst = BytesInUse();
    }
    const size_t nAfterAll = BytesInUse();
    writer.Finish(false);
    EXPECT_FALSE(writer.Failed());
    // Each page is some 3,000 glyphs: kept, the pages would hold tens of
    // megabytes.
    EXPECT_LT(nAfterAll, nAfterFirst + (4u << 20)) << nAfterFirst << " then " << nAfterAll;
    const std::string strInfo = RunTool("pdfinfo '" + strPdf + "' 2>&1");
    EXPECT_NE(strInfo.find("Pages:           3000"), std::string::npos) << strInfo;
    EXPECT_NE(RunTool("pdftotext -f 2999 -l 2999 '" + strPdf + "' -").find("copy 59"), std::string::npos);
}

// A run's glyphs over lines of every shape read where Qt puts them: lines
// of a glyph each, a line of hundreds of glyphs,
// lines that go back up the page and return to a baseline met before, an
// odd number of lines and an even.
TEST(CPdfPageWriterTest, GlyphRunsOfManyLinesReadAsQtWritesThem)
{
    CTempFolder folder;
    const auto pSans = Font("DejaVu Sans", 12);
    CPageOp odd = Glyphs(pSans, "A", QPointF(100, 100));
    for (int n = 1; n < 5; ++n)
        AddGlyphs(odd, QString(QChar('A' + n)), QPointF(100 + 50 * n, 100 + 40 * n));
    // Some 600 glyphs: more bytes than are gathered at a time.
    QString strLong;
    for (int n = 0; n < 150; ++n)
        strLong += "ab" + QString::number(n % 10) + ' ';
    AddGlyphs(odd, strLong, QPointF(100, 400));
    AddGlyphs(odd, "Back up the page", QPointF(300, 150));
    AddGlyphs(odd, "Again on the long line's baseline", QPointF(100, 400));
    CPageOp even = Glyphs(pSans, "First of two", QPointF(100, 800));
    AddGlyphs(even, "Second of two", QPointF(900, 700));
    const std::vector<CPageOps> vecDraws{{odd, even}};
    const std::string strQt = folder.File("qt.pdf"), strOurs = folder.File("ours.pdf");
    WriteWithQt(vecDraws, strQt);
    WriteOurs(vecDraws, strOurs);
    ExpectSameText(strQt, strOurs);
}

// Glyphs a hair above or below the glyph before (within its 1/64 pixel,
// or just past it), and a glyph back on a baseline left before, are each
// placed as Qt places them.
TEST(CPdfPageWriterTest, GlyphsAHairApartInHeightReadAsQtWritesThem)
{
    CTempFolder folder;
    const auto pSans = Font("DejaVu Sans", 40);
    CPageOp op = Glyphs(pSans, "Level", QPointF(100, 400));
    const double afHeights[] = {400.001, 400.001, 400.0, 400.02, 400.02, 400.0, 399.99, 399.99, 400.0};
    double x = 300;
    for (double fHeight : afHeights)
    {
        AddGlyphs(op, "Ab", QPointF(x, fHeight));
        x += 90;
    }
    const std::vector<CPageOps> vecDraws{{op}};
    const std::string strQt = folder.File("qt.pdf"), strOurs = folder.File("ours.pdf");
    WriteWithQt(vecDraws, strQt);
    WriteOurs(vecDraws, strOurs);
    ExpectSameText(strQt, strOurs);
    EXPECT_LT(RenderedDifference(strQt, strOurs, 1), 0.002);
}

namespace
{
// The glyphs shown by the content's text arrays, and the adjustments
// between them.
void CountGlyphs(const std::string& strContent, size_t& nGlyphs, size_t& nAdjustments)
{
    nGlyphs = nAdjustments = 0;
    bool bArray = false;
    for (size_t i = 0; i < strContent.size(); ++i)
    {
        const char c = strContent[i];
        if (c == '[')
            bArray = true;
        else if (c == ']')
            bArray = false;
        else if (bArray && c == '(')
        {
            size_t nBytes = 0;
            for (++i; i < strContent.size() && strContent[i] != ')'; ++i, ++nBytes)
                if (strContent[i] == '\\')
                    ++i;
            nGlyphs += nBytes / 2;
        }
        else if (bArray && (c == '-' || c == '.' || (c >= '0' && c <= '9')))
        {
            ++nAdjustments;
            while (i + 1 < strContent.size() && strContent[i + 1] != '(' && strContent[i + 1] != ']')
                ++i;
        }
    }
}
} // namespace

// A face drawn at two sizes, stretched and not, the first size again
// after the second: every glyph lands where Qt puts it, kerned pairs (AV,
// To, Ye) and the glyphs whose codes a string escapes (E, F, y, *) with
// them, and every word measures as Qt's. The glyphs laid out by their
// advances go without adjustments: far fewer than the glyphs shown (one
// for nearly every glyph, were the widths the design widths). The face's
// program is embedded once, for a dictionary of each size.
TEST(CPdfPageWriterTest, AFaceAtTwoSizesPlacesEveryGlyphAsQtDoes)
{
    CTempFolder folder;
    const auto pSmall = Font("DejaVu Sans", 37);
    const auto pLarge = Font("DejaVu Sans", 61);
    const QString strKerned = "AVATAR To: Yes, Fees (EUR*) 1,234.50";
    const QString strPlain = QString::fromUtf8("Loan statistics by borrower \xc3\x89mile Zo\xc3\xab");
    CPageOps page;
    CPageOp small = Glyphs(pSmall, strKerned, QPointF(100, 200));
    AddGlyphs(small, strPlain, QPointF(100, 300));
    page.push_back(small);
    page.push_back(Glyphs(pLarge, strKerned, QPointF(100, 450)));
    page.push_back(Glyphs(pLarge, strPlain, QPointF(100, 600), 0.75));
    page.push_back(Glyphs(pSmall, strPlain, QPointF(1300, 750)));
    const std::vector<CPageOps> vecDraws{page};
    const std::string strQt = folder.File("qt.pdf"), strOurs = folder.File("ours.pdf");
    WriteWithQt(vecDraws, strQt);
    WriteOurs(vecDraws, strOurs);
    ExpectSameText(strQt, strOurs);
    EXPECT_LT(RenderedDifference(strQt, strOurs, 1), 0.002);

    const std::vector<std::string> vecPages = PageContents(strOurs);
    ASSERT_EQ(vecPages.size(), 1u);
    size_t nGlyphs = 0, nAdjustments = 0;
    CountGlyphs(vecPages[0], nGlyphs, nAdjustments);
    EXPECT_EQ(nGlyphs, static_cast<size_t>(2 * strKerned.size() + 3 * strPlain.size())) << vecPages[0];
    EXPECT_LT(nAdjustments, nGlyphs / 2) << vecPages[0];
    const std::string strFonts = RunTool("pdffonts '" + strOurs + "' 2>&1");
    EXPECT_EQ(strFonts.find("rror"), std::string::npos) << strFonts;
    std::ifstream in(strOurs, std::ios::binary);
    const std::string strFile(std::istreambuf_iterator<char>(in), {});
    auto Count = [&strFile](const std::string& str) {
        size_t n = 0;
        for (size_t nAt = strFile.find(str); nAt != std::string::npos; nAt = strFile.find(str, nAt + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(Count("/Subtype/Type0"), 2u);
    EXPECT_EQ(Count("/FontFile2"), 1u);
}

// A file that cannot be made is refused at the start.
TEST(CPdfPageWriterTest, AFileThatCannotBeMadeIsRefused)
{
    kelwin::CPdfPageWriter writer;
    EXPECT_FALSE(writer.Begin("/nonexistent-folder/x.pdf", Layout(), kResolution, "X", "Kel"));
    EXPECT_FALSE(writer.IsActive());
}

// Numbers as the writer puts them in a page: to the ten thousandth, no
// exponent, no trailing zeros, no "-0"; what cannot be written is 0.
TEST(CPdfPageWriterTest, NumbersAreWrittenShortAndExact)
{
    const struct
    {
        double f;
        const char* pszExpected;
    } aCases[] = {
        {0, "0"},
        {-0.00001, "0"},
        {12, "12"},
        {-12.5, "-12.5"},
        {0.0001, "0.0001"},
        {-0.05, "-0.05"},
        {3.14159265, "3.1416"},
        {1234.56789, "1234.5679"},
        {-999999.99996, "-1000000"},
        {900000000000000.0, "900000000000000"},
        {1e300, "0"},
        {std::nan(""), "0"},
    };
    for (const auto& c : aCases)
    {
        std::string str = "x";
        kelwin::PutPdfNumber(str, c.f);
        EXPECT_EQ(str, std::string("x") + c.pszExpected) << c.f;
    }
}

// The writer's rounding of a number to a whole one is the library's
// (halves away from zero) at the halves, beside them and where a double
// holds only whole numbers.
TEST(CPdfPageWriterTest, NumbersRoundAsTheLibraryRoundsThem)
{
    const double afValues[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                               -0.49999999999999994, 1234.4999999, -1234.5000001, 4503599627370495.5,
                               -4503599627370495.5, 9007199254740993.0, 9e18, -9e18, 1e-300, 12345678.25};
    for (double f : afValues)
        EXPECT_EQ(kelwin::RoundedHalfAway(f), std::llround(f)) << f;
}

// A glyph's adjustment, a whole number of tenths, is written exactly as the
// number it stands for: signs, a tenth below one, whole numbers, the largest
// taken.
TEST(CPdfPageWriterTest, TenthsAreWrittenAsTheirNumber)
{
    const int64_t anTenths[] = {0, 1, -1, 9, -9, 10, -10, 15, -15, 123, -7891, 99999, 1000001, -123456789012,
                                kelwin::kMaxPdfTenths - 1, -(kelwin::kMaxPdfTenths - 1)};
    for (int64_t n : anTenths)
    {
        char szTenths[kelwin::kMaxPdfNumber], szNumber[kelwin::kMaxPdfNumber];
        const std::string strTenths(szTenths, kelwin::PdfTenthsChars(szTenths, n));
        const std::string strNumber(szNumber, kelwin::PdfNumberChars(szNumber, static_cast<double>(n) / 10.0));
        EXPECT_EQ(strTenths, strNumber) << n;
    }
}

// Every number of tenths a glyph's adjustment commonly takes, and those
// either side of where its writing changes, reads as the number written
// from the double.
TEST(CPdfPageWriterTest, EveryCommonAdjustmentIsWrittenAsItsNumber)
{
    for (int64_t n = -20000; n <= 20000; ++n)
    {
        char szTenths[kelwin::kMaxPdfNumber], szNumber[kelwin::kMaxPdfNumber];
        const std::string strTenths(szTenths, kelwin::PdfTenthsChars(szTenths, n));
        const std::string strNumber(szNumber, kelwin::PdfNumberChars(szNumber, static_cast<double>(n) / 10.0));
        ASSERT_EQ(strTenths, strNumber) << n;
    }
}

// Every fraction of a number, to the ten thousandth, is written with its
// digits up to its last that is not 0, either side of 0 and past a whole
// number of digits.
TEST(CPdfPageWriterTest, EveryFractionIsWrittenToItsLastDigit)
{
    for (int64_t n = -120000; n <= 120000; ++n)
    {
        const int64_t nAbs = n < 0 ? -n : n;
        char szExpected[48];
        std::snprintf(szExpected, sizeof(szExpected), "%s%lld.%04lld", n < 0 ? "-" : "",
                      static_cast<long long>(nAbs / 10000), static_cast<long long>(nAbs % 10000));
        std::string strExpected = szExpected;
        while (strExpected.back() == '0')
            strExpected.pop_back();
        if (strExpected.back() == '.')
            strExpected.pop_back();
        if (strExpected == "-0")
            strExpected = "0";
        char szNumber[kelwin::kMaxPdfNumber];
        const std::string strNumber(szNumber, kelwin::PdfNumberChars(szNumber, static_cast<double>(n) / 10000.0));
        ASSERT_EQ(strNumber, strExpected) << n;
    }
}

// A glyph's adjustment between two glyphs' numbers, from its table or
// past it, is its number in brackets, and nothing where it is 0; the
// bytes after its end are the next glyph's to write.
TEST(CPdfPageWriterTest, AnAdjustmentIsItsNumberBetweenGlyphs)
{
    std::vector<int64_t> vecTenths = {123456789, -(kelwin::kMaxPdfTenths - 1)};
    for (int64_t n = -20000; n <= 20000; ++n)
        vecTenths.push_back(n);
    for (int64_t n : vecTenths)
    {
        char szAdjustment[kelwin::kMaxPdfNumber + 2], szNumber[kelwin::kMaxPdfNumber];
        const std::string strAdjustment(szAdjustment, kelwin::PdfAdjustmentChars(szAdjustment, n));
        const std::string strNumber(szNumber, kelwin::PdfNumberChars(szNumber, static_cast<double>(n) / 10.0));
        ASSERT_EQ(strAdjustment, n == 0 ? std::string() : ">" + strNumber + "<") << n;
    }
}

// Between literal strings, an adjustment is its number in parentheses the
// other way round, a fraction below one without its 0 (as a PDF number may
// be written): it reads as the tenths it stands for, each a number by the
// syntax of PDF numbers.
TEST(CPdfPageWriterTest, AnAdjustmentBetweenLiteralStringsReadsAsItsTenths)
{
    static const std::regex number(R"re(-?([0-9]+(\.[0-9])?|\.[0-9]))re");
    for (int64_t n = -20000; n <= 20000; ++n)
    {
        char sz[kelwin::kMaxPdfNumber + 2];
        const std::string str(sz, kelwin::PdfAdjustmentChars<')', '(', true>(sz, n));
        if (n == 0)
        {
            ASSERT_EQ(str, "");
            continue;
        }
        ASSERT_GE(str.size(), 3u) << n;
        ASSERT_EQ(str.front(), ')') << n;
        ASSERT_EQ(str.back(), '(') << n;
        const std::string strNumber = str.substr(1, str.size() - 2);
        ASSERT_TRUE(std::regex_match(strNumber, number)) << strNumber;
        ASSERT_EQ(std::strtod(strNumber.c_str(), nullptr), static_cast<double>(n) / 10.0) << strNumber;
    }
}

namespace
{
// The file's bytes, its creation date (the second it was begun) left out.
std::string FileBytes(const std::string& strPdf)
{
    std::ifstream in(strPdf, std::ios::binary);
    std::string str(std::istreambuf_iterator<char>(in), {});
    const size_t nDate = str.find("/CreationDate(D:");
    if (nDate != std::string::npos)
        str.replace(nDate, 30, 30, '.');
    return str;
}

// A document written with nThreads page workers; the writer's verdict.
bool WriteWithThreads(kelwin::CPdfPageWriter& writer, const std::vector<CPageOps>& vecDraws,
                      const std::string& strPdf, int nThreads)
{
    writer.SetPageThreads(nThreads);
    if (!writer.Begin(QString::fromStdString(strPdf), Layout(), kResolution, "Pages", "Kel"))
        return false;
    for (CPageOps ops : vecDraws)
        writer.Draw(std::move(ops));
    writer.Finish(false);
    return !writer.Failed();
}

// A page headed "Page n", then nLines lines of glyphs, from fonts that
// change with the page.
CPageOps NumberedPage(int nPage, int nLines, bool bNewSheet)
{
    static const char* const s_apszFaces[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
    CPageOps ops;
    if (bNewSheet)
        ops.push_back(NewPage());
    const auto pHead = Font(s_apszFaces[nPage % 3], 30 + nPage % 5 * 10, nPage % 4 == 0);
    ops.push_back(Glyphs(pHead, "Page " + QString::number(nPage), QPointF(100, 100)));
    if (nLines == 0)
        return ops;
    const auto pBody = Font(s_apszFaces[(nPage + 1) % 3], 24 + nPage % 7 * 4);
    CPageOp lines = Glyphs(pBody, "Borrower 1 of page " + QString::number(nPage), QPointF(100, 200));
    for (int n = 1; n < nLines; ++n)
        AddGlyphs(lines, QString::fromUtf8("Borrower \xc3\x89mile %1, loans %2").arg(n).arg(n * 37 % 1000),
                  QPointF(100 + 40 * (n % 3), 200 + 45 * n));
    ops.push_back(lines);
    return ops;
}
} // namespace

// However many workers write the pages, the file is the one the writer's
// thread alone writes, byte for byte: pages of every size, empty sheets,
// many fonts, text laid out on the writer's thread, pictures met between
// pages, a page drawn over several hand-overs, and a hand-over of more
// pages than may be in flight.
TEST(CPdfPageWriterTest, TheFileIsTheSameWhateverTheWorkers)
{
    CTempFolder folder;
    const auto pSans = Font("DejaVu Sans", 40);
    const auto pSerif = Font("DejaVu Serif", 36);
    QImage crest(20, 10, QImage::Format_ARGB32);
    crest.fill(QColor(200, 30, 30, 100));
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(QColor(30, 30, 200));

    std::vector<CPageOps> vecSizes;
    for (int n = 0; n < 60; ++n)
        vecSizes.push_back(NumberedPage(n + 1, n * 17 % 61, n > 0));
    vecSizes.push_back({NewPage()});
    vecSizes.push_back({NewPage()});
    vecSizes.push_back({NewPage(), Glyphs(pSans, "After two empty sheets", QPointF(100, 100))});

    std::vector<CPageOps> vecMixed;
    for (int n = 0; n < 30; ++n)
    {
        CPageOps ops = NumberedPage(n + 1, 20, n > 0);
        // (Text of one face: Qt's layout gives a line's runs of several
        // faces in an order of its own from one layout to the next.)
        ops.push_back(Text(pSerif, QString("Serif text %1").arg(n), QPointF(100, 1400)));
        ops.push_back(FreeText(pSans, "Turned", QPointF(300, 2000), 900, false));
        ops.push_back(Line(QPointF(100, 1500), QPointF(2200, 1500), n % 2 ? PS_DASH : PS_SOLID, n % 3));
        ops.push_back(Fill(QRectF(100, 1600, 600, 150), QColor(230, 230, 230)));
        if (n == 7 || n == 19)
            ops.push_back(Picture(n == 7 ? crest : photo, QRectF(800, 1800, 400, 300), QRectF(0, 0, 8, 8)));
        // The page's drawing handed over in three parts.
        vecMixed.emplace_back(ops.begin(), ops.begin() + 1);
        vecMixed.emplace_back(ops.begin() + 1, ops.begin() + 3);
        vecMixed.emplace_back(ops.begin() + 3, ops.end());
    }

    std::vector<CPageOps> vecOneHandOver(1);
    for (size_t n = 0; n < 3 * kelwin::CPdfPageWriter::kPagesInFlight + 1; ++n)
        for (CPageOp& op : NumberedPage(static_cast<int>(n + 1), 30, n > 0))
            vecOneHandOver[0].push_back(std::move(op));

    // A Type 1 face, written as Type 3 fonts (whose codes go to glyphs in
    // the order the document shows them) at two sizes, with more glyphs
    // than one font has codes, glyphs placed nowhere, and text laid out
    // on the writer's thread between runs handed over.
    std::vector<CPageOps> vecType3;
    {
        QString strMany;
        for (char16_t c = 0x21; c < 0x7F; ++c)
            strMany += QChar(c);
        for (char16_t c = 0xC0; c < 0x250; ++c)
            strMany += QChar(c);
        for (char16_t c = 0x410; c < 0x450; ++c)
            strMany += QChar(c);
        for (int n = 0; n < 24; ++n)
        {
            const auto pBody = Font("Nimbus Sans [urw]", n % 2 ? 24 : 31);
            CPageOps ops;
            if (n > 0)
                ops.push_back(NewPage());
            const qsizetype nFrom = n * 37 % strMany.size();
            CPageOp lines = Glyphs(pBody, strMany.mid(nFrom, 60), QPointF(100, 200));
            for (int nLine = 1; nLine < 12; ++nLine)
                AddGlyphs(lines, strMany.mid((nFrom + 60 * nLine) % strMany.size(), 60),
                          QPointF(100, 200 + 50 * nLine));
            // (Shown first on the first page, before on the sixth.)
            if (n == 0 || n == 5)
                lines.listPositions[3] = QPointF(std::nan(""), 200);
            ops.push_back(lines);
            ops.push_back(Text(pBody, QString("Borrower %1 \u00c9mile").arg(n), QPointF(100, 1400)));
            ops.push_back(Glyphs(pBody, "Loans " + QString::number(n * 41), QPointF(100, 1500)));
            vecType3.push_back(ops);
        }
    }

    const struct
    {
        const char* pszName;
        const std::vector<CPageOps>* pDraws;
        int nPages;
    } aDocuments[] = {{"sizes", &vecSizes, 63},
                      {"mixed", &vecMixed, 30},
                      {"one hand-over", &vecOneHandOver, 37},
                      {"type 3", &vecType3, 24}};
    for (const auto& document : aDocuments)
    {
        SCOPED_TRACE(document.pszName);
        const std::string strAlone = folder.File("alone.pdf");
        kelwin::CPdfPageWriter writer;
        ASSERT_TRUE(WriteWithThreads(writer, *document.pDraws, strAlone, 0));
        const std::string strExpected = FileBytes(strAlone);
        const std::string strInfo = RunTool("pdfinfo '" + strAlone + "' 2>&1");
        EXPECT_NE(strInfo.find("Pages:           " + std::to_string(document.nPages) + "\n"), std::string::npos)
            << strInfo;
        EXPECT_EQ(strInfo.find("rror"), std::string::npos) << strInfo;
        if (document.pDraws == &vecType3)
        {
            // Two fonts of codes at each of the two sizes.
            size_t nFonts = 0;
            for (size_t n = strExpected.find("/Subtype/Type3"); n != std::string::npos;
                 n = strExpected.find("/Subtype/Type3", n + 1))
                ++nFonts;
            EXPECT_EQ(nFonts, 4u);
        }
        for (int nThreads : {1, 3})
        {
            const std::string strPdf = folder.File("workers.pdf");
            ASSERT_TRUE(WriteWithThreads(writer, *document.pDraws, strPdf, nThreads));
            EXPECT_TRUE(FileBytes(strPdf) == strExpected) << nThreads << " workers";
        }
    }

    // The pages read in the order drawn.
    const std::string strPdf = folder.File("order.pdf");
    kelwin::CPdfPageWriter writer;
    ASSERT_TRUE(WriteWithThreads(writer, vecSizes, strPdf, 3));
    const std::string strText = RunTool("pdftotext '" + strPdf + "' -");
    size_t nFrom = 0;
    for (int n = 1; n <= 60; ++n)
    {
        const size_t nAt = strText.find("Page " + std::to_string(n) + "\n", nFrom);
        ASSERT_NE(nAt, std::string::npos) << n;
        EXPECT_EQ(std::count(strText.begin() + static_cast<std::ptrdiff_t>(nFrom),
                             strText.begin() + static_cast<std::ptrdiff_t>(nAt), '\f'),
                  n == 1 ? 0 : 1)
            << n;
        nFrom = nAt;
    }
}

// A disk that fills up fails the document, workers or not; a document
// abandoned with pages in flight lets the writer begin the next, which is
// written whole.
TEST(CPdfPageWriterTest, AFullDiskFailsTheDocumentAndAnAbandonedOneLetsTheNextBegin)
{
    std::vector<CPageOps> vecDraws;
    for (int n = 0; n < 80; ++n)
        vecDraws.push_back(NumberedPage(n + 1, 40, n > 0));
    if (std::filesystem::exists("/dev/full"))
    {
        for (int nThreads : {0, 3})
        {
            kelwin::CPdfPageWriter writer;
            EXPECT_FALSE(WriteWithThreads(writer, vecDraws, "/dev/full", nThreads)) << nThreads << " workers";
            EXPECT_TRUE(writer.Failed());
        }
    }

    CTempFolder folder;
    const std::string strAlone = folder.File("alone.pdf"), strPdf = folder.File("after.pdf");
    kelwin::CPdfPageWriter writer;
    ASSERT_TRUE(WriteWithThreads(writer, vecDraws, strAlone, 0));
    writer.SetPageThreads(3);
    ASSERT_TRUE(writer.Begin(QString::fromStdString(folder.File("abandoned.pdf")), Layout(), kResolution, "Pages",
                             "Kel"));
    for (CPageOps ops : vecDraws)
        writer.Draw(std::move(ops));
    writer.Finish(true);
    ASSERT_TRUE(WriteWithThreads(writer, vecDraws, strPdf, 3));
    EXPECT_TRUE(FileBytes(strPdf) == FileBytes(strAlone));
}
