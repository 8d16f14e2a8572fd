// Code 39 symbols: the patterns of the whole character set, the bars and
// spaces a barcode column draws, their height and placement, a text that
// cannot be encoded, and a printed label read back by a barcode reader.
#include "PrintFixture.h"
#include "testing/Tool.h"

#include "Code39.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace kel406test;

namespace
{
constexpr int kBarcode = 2;
constexpr int kNarrow = 26;  // a hundredth of an inch at 2540 dots per inch, rounded up

// The expected widths, in narrow units, of everything from the first bar of
// the start character to the last bar of the stop character.
std::vector<int> ExpectedElements(const std::string& strText)
{
    std::vector<int> vec;
    auto add = [&](char c, bool bLast) {
        const char* p = CCode39::Pattern(c);
        for (int i = 0; i < 9; ++i)
            vec.push_back(p[i] == 'w' ? 3 : 1);
        if (!bLast)
            vec.push_back(1);
    };
    add('*', false);
    for (char c : strText)
        add(static_cast<char>(std::toupper(static_cast<unsigned char>(c))), false);
    add('*', true);
    return vec;
}

// The widths of the recorded bars and the spaces between them, in narrow
// units.
std::vector<int> RecordedElements(const std::vector<CSurfaceRecord>& fills)
{
    std::vector<int> vec;
    for (size_t i = 0; i < fills.size(); ++i)
    {
        if (i > 0)
            vec.push_back(static_cast<int>(fills[i].x - fills[i - 1].x2) / kNarrow);
        vec.push_back(static_cast<int>(fills[i].x2 - fills[i].x) / kNarrow);
    }
    return vec;
}

class CCode39Test : public COutputTest
{
};
} // namespace

TEST(CCode39, EveryCharacterHasNineElementsThreeWide)
{
    const std::string strSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
    for (char c : strSet)
    {
        SCOPED_TRACE(std::string(1, c));
        const char* p = CCode39::Pattern(c);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::string(p).size(), 9u);
        EXPECT_EQ(std::count(p, p + 9, 'w'), 3);
        int nWideBars = 0;
        for (int i = 0; i < 9; i += 2)
            nWideBars += p[i] == 'w';
        EXPECT_EQ(nWideBars, std::string("$/+%").find(c) != std::string::npos ? 0 : 2);
    }
    // No two characters share a pattern.
    for (size_t i = 0; i < strSet.size(); ++i)
        for (size_t j = i + 1; j < strSet.size(); ++j)
            EXPECT_STRNE(CCode39::Pattern(strSet[i]), CCode39::Pattern(strSet[j])) << strSet[i] << strSet[j];
    EXPECT_EQ(CCode39::Pattern('_'), nullptr);
    EXPECT_STREQ(CCode39::Pattern(0), CCode39::Pattern('*'));
    EXPECT_TRUE(CCode39::IsEncodable("abc-12.5 $/+%"));
    EXPECT_FALSE(CCode39::IsEncodable("AB*C"));
    EXPECT_FALSE(CCode39::IsEncodable("A_B"));
    EXPECT_FALSE(CCode39::IsEncodable("\xC3\xA9"));
}

TEST_F(CCode39Test, DrawsBarsAndSpacesOfEveryTextBetweenStartAndStop)
{
    const char* aTexts[] = {"B1234", "abc", "A-1", "9.5", "X Y", "$12", "A/B", "C+D", "50%", "-. $/+%"};
    for (const char* pszText : aTexts)
    {
        SCOPED_TRACE(pszText);
        CScriptedPrinter printer;
        C406Component output;
        CGeometry g;
        CRunResult r = RunOutput(output, {Unit(g, {}), Unit(g, {TextLine({{60, pszText, 1, 0, 4, 0, kBarcode}})})});
        ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
        std::vector<CSurfaceRecord> fills = printer.LastRecording()->Fills();
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(RecordedElements(fills), ExpectedElements(pszText));
        // A quiet zone of ten narrow widths before the start character; bars
        // hang one line down from the top; no text under them.
        EXPECT_EQ(fills.front().x, 10 * kNarrow);
        EXPECT_EQ(fills.front().y, 0);
        EXPECT_EQ(fills.front().y2, -kLine);
        EXPECT_TRUE(printer.LastRecording()->Texts().empty());
    }
}

TEST_F(CCode39Test, HeightFollowsWrapAndAlignmentPlacesTheSymbol)
{
    CGeometry g;
    C406Component output;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{60, "A", 1, 2, 4, 0, kBarcode}})}),   // WRAP=2: three lines
        Unit(g, {TextLine({{60, "B", 3, -1, 4, 0, kBarcode}})}),  // plain WRAP: two lines, centred
        Unit(g, {TextLine({{60, "C", 2, 0, 4, 0, kBarcode}})}),   // one line, right
        Unit(g, {TextLine({{60, "", 1, 0, 4, 0, kBarcode}, {5, "end"}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    std::vector<CSurfaceRecord> fills = rec.Fills();
    // Each symbol: 3 characters of 5 bars.
    ASSERT_EQ(fills.size(), 45u);
    // Start, one character and stop, 15 narrow widths each, two gaps, and
    // the quiet zones.
    const int nWidth = (3 * 15 + 2 + 2 * 10) * kNarrow;
    const int nBox = 60 * kChar;

    EXPECT_EQ(fills[0].y, 0);
    EXPECT_EQ(fills[0].y2, -3 * kLine);
    EXPECT_EQ(fills[15].y, -3 * kLine);
    EXPECT_EQ(fills[15].y2, -5 * kLine);
    EXPECT_EQ(fills[15].x, (nBox - nWidth) / 2 + 10 * kNarrow);
    EXPECT_EQ(fills[30].y, -5 * kLine);
    EXPECT_EQ(fills[44].x2, nBox - 10 * kNarrow);
    // The empty barcode draws nothing and its line takes one line.
    EXPECT_EQ(rec.FindText("end")->y, -6 * kLine);
}

TEST_F(CCode39Test, TextOutsideTheSetPrintsNoSymbolAndFailsThePrint)
{
    CGeometry g;
    C406Component output;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{30, "OK1", 1, 0, 4, 0, kBarcode}})}),
        Unit(g, {TextLine({{30, "BAD_1", 1, 0, 4, 0, kBarcode}, {10, "beside"}})}),
        Unit(g, {TextLine({{30, "a*b", 1, 0, 4, 0, kBarcode}})}),
        Unit(g, {TextLine({{10, "after"}})}),
    });
    EXPECT_EQ(r.nSucceeded, 0);
    EXPECT_EQ(r.strReason,
              "A barcode cannot be printed: this text holds a character that Code 39 does not encode: \"BAD_1\". "
              "Further barcodes could not be printed either: \"A*B\"");
    const CSurfaceRecording& rec = *Recording();
    // Only the good symbol: start, O, K, 1, stop.
    EXPECT_EQ(rec.Fills().size(), 25u);
    // The rest of the report still printed, in its places.
    EXPECT_EQ(rec.TextLine(), "beside|after");
    EXPECT_EQ(rec.FindText("after")->y, -(2 * kLine + kTextLine));
}

TEST_F(CCode39Test, PrintedLabelReadsBackWithABarcodeReader)
{
    const std::filesystem::path dir = m_library.GetHome();
    const std::string strPdf = (dir / "label.pdf").string();
    const std::string strText = "KEL-0.9 $/+%";
    m_printer.PrintToPdf(strPdf);
    CGeometry g;
    g.nLineWidth = 40;
    g.nWidth = 10000;
    g.nHeight = 3000;
    C406Component output;
    CRunResult r = RunOutput(output, {Unit(g, {}), Unit(g, {TextLine({{40, "kel-0.9 $/+%", 1, 2, 4, 0, kBarcode}})})});
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    ASSERT_TRUE(std::filesystem::exists(strPdf));

    const std::string strPng = (dir / "label").string();
    RunTool("pdftoppm -r 300 -png -singlefile '" + strPdf + "' '" + strPng + "' 2>&1");
    ASSERT_TRUE(std::filesystem::exists(strPng + ".png")) << "pdftoppm (poppler-utils) did not make the image";
    std::string strRead = RunTool("zbarimg --quiet --raw -Scode39.enable '" + strPng + ".png' 2>/dev/null");
    while (!strRead.empty() && (strRead.back() == '\n' || strRead.back() == '\r'))
        strRead.pop_back();
    EXPECT_EQ(strRead, strText);
}
