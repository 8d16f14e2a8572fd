// The recorded drawing of small layouts: where headings, columns, numbers,
// borders, page breaks and label cells land, and in which font.
#include "PrintFixture.h"

#include "412Component.h"

#include "QORDB32/QorImage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kel406pagetest
{

using namespace kel406test;

namespace
{
constexpr int B = 0x01, U = 0x02, E = 0x08, LS = 0x10, RS = 0x100;
constexpr int TRANSPARENT = 0x4000, TOPDOWN = 0x1000, BOTTOMUP = 0x2000;

const CSurfaceRecord& Text(const CSurfaceRecording& rec, const std::string& str)
{
    const CSurfaceRecord* p = rec.FindText(str);
    if (!p)
    {
        ADD_FAILURE() << "no text \"" << str << "\" in: " << rec.TextLine();
        static CSurfaceRecord none;
        return none;
    }
    return *p;
}

class C406PageTest : public COutputTest
{
protected:
    void SetUp() override { m_printer.SetMainWindowFontFace("MS Sans Serif"); }
};
} // namespace

TEST_F(C406PageTest, SmallLayoutPlacesHeadingWrappedColumnAndRightNumber)
{
    CGeometry g;
    C406Component output;
    std::string strLong = "The quick brown fox jumps over the lazy dog";  // 43 characters: two lines of 30
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        [&] { auto* u = Unit(g, {TextLine({{40, "Overdue loans", 3, 0, 4, B}})}); u->m_bHeading = 1; return u; }(),
        Unit(g, {TextLine({{10, "Smith"}, {30, strLong, 1, -1}, {8, "12.50", 2}})}),
        Unit(g, {TextLine({{10, "Jones"}, {30, "Short"}, {8, "3.00", 2}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    EXPECT_EQ(rec.PageCount(), 1);
    EXPECT_EQ(rec.Of(CSurfaceRecord::StartDoc).at(0).strText, "TESTD: Report: Kel");

    // The heading: centred in its 40 columns, bold, in the main window's
    // face as printed ("MS Sans Serif" prints as "Arial").
    const CSurfaceRecord& title = Text(rec, "Overdue loans");
    EXPECT_EQ(title.x, (40 * kChar - 13 * kChar) / 2);
    EXPECT_EQ(title.y, 0);
    EXPECT_EQ(title.font.lfWeight, FW_BOLD);
    EXPECT_STREQ(title.font.lfFaceName, "Arial");
    EXPECT_EQ(title.font.lfHeight, 424);
    EXPECT_EQ(title.font.lfWidth, kChar);

    // The body below it: columns separated by one character.
    const int nBodyTop = -kTextLine;
    EXPECT_EQ(Text(rec, "Smith").x, 0);
    EXPECT_EQ(Text(rec, "Smith").y, nBodyTop);
    EXPECT_EQ(Text(rec, "Smith").font.lfWeight, FW_MEDIUM);
    const int nSecond = 11 * kChar;
    EXPECT_EQ(Text(rec, "The quick brown fox jumps over").x, nSecond);
    EXPECT_EQ(Text(rec, "The quick brown fox jumps over").y, nBodyTop);
    EXPECT_EQ(Text(rec, "the lazy dog").x, nSecond);
    EXPECT_EQ(Text(rec, "the lazy dog").y, nBodyTop - kTextLine);
    // Right-aligned in its 8 columns.
    const int nThird = nSecond + 31 * kChar;
    EXPECT_EQ(Text(rec, "12.50").x, nThird + 8 * kChar - 5 * kChar);
    // The next unit starts below the wrapped column, the tallest of its line.
    EXPECT_EQ(Text(rec, "Jones").y, nBodyTop - 2 * kTextLine);
    EXPECT_EQ(Text(rec, "3.00").x, nThird + 8 * kChar - 4 * kChar);
}

TEST_F(C406PageTest, BordersShareLinesBetweenBorderedColumnsAndCloseTheBox)
{
    CGeometry g;
    C406Component output;
    constexpr int TS = 0x01, BS = 0x10;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{10, "A", 1, 0, 4, LS | RS}, {10, "B", 1, 0, 4, LS | RS}, {10, "C"}}, TS | BS)}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    // One pixel is one unit on the recording device.
    const int nHalf = kChar / 2;
    // A starts half a character in; B's left border is A's right one.
    EXPECT_EQ(Text(rec, "A").x, nHalf);
    EXPECT_EQ(Text(rec, "A").y, -6);  // under the top border's six pixels
    const int nAEnd = nHalf + 10 * kChar;
    const int nShared = nAEnd + nHalf + 3;
    EXPECT_EQ(Text(rec, "B").x, nAEnd + nHalf + nHalf);
    const int nBEnd = nAEnd + nHalf + nHalf + 10 * kChar;
    // B is followed by an unbordered column: its right border moves 6 pixels back.
    const int nLast = nBEnd + nHalf - 6 + 3;

    std::vector<double> vecVertical;
    std::vector<CSurfaceRecord> vecHorizontal;
    for (const CSurfaceRecord& l : rec.Lines())
        if (l.x == l.x2)
            vecVertical.push_back(l.x);
        else
            vecHorizontal.push_back(l);
    std::sort(vecVertical.begin(), vecVertical.end());
    vecVertical.erase(std::unique(vecVertical.begin(), vecVertical.end()), vecVertical.end());
    EXPECT_EQ(vecVertical, (std::vector<double>{3, double(nShared), double(nLast)}));
    // Top and bottom lines run from the first to the last border.
    ASSERT_EQ(vecHorizontal.size(), 2u);
    for (const CSurfaceRecord& l : vecHorizontal)
    {
        EXPECT_EQ(l.x, 3);
        EXPECT_EQ(l.x2, nLast);
    }
    EXPECT_EQ(vecHorizontal[0].y, -3);
    EXPECT_EQ(vecHorizontal[1].y, -6 - kTextLine - 3);
}

TEST_F(C406PageTest, PageBreakRepeatsHeadingByRuleAndPrintsFooterWithPageNumber)
{
    // A cell of ten text lines: the heading (2 lines: text and rule), then
    // the body until the footer area.
    CGeometry g;
    g.nHeight = 10 * kTextLine;
    C406Component output;
    std::vector<CReportUnit*> units;
    units.push_back(Unit(g, {}));
    CReportUnit* heading = Unit(g, {TextLine({{20, "Heading"}}), Rule()});
    heading->m_bHeading = 1;
    units.push_back(heading);
    CReportUnit* footer = Unit(g, {TextLine({{20, "Page xPAGEx"}})});
    footer->m_bFooter = 1;
    units.push_back(footer);
    // One body unit too tall for a page: it breaks inside, so the footer
    // closes the first page as well as the last.
    CReportUnit* body = Unit(g, {});
    for (int i = 0; i < 12; ++i)
        body->AddLine(TextLine({{20, "Row " + std::to_string(i)}}));
    body->m_nHeadingMode = 3;  // HEADING=FIRST
    units.push_back(body);
    CRunResult r = RunOutput(output, units);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();

    // Page 1: heading, rule, rows until the footer area; page 2: no heading.
    ASSERT_EQ(rec.PageCount(), 2);
    EXPECT_EQ(Text(rec, "Heading").nPage, 0);
    for (const CSurfaceRecord& t : rec.Texts(1))
        EXPECT_NE(t.strText, "Heading");
    EXPECT_EQ(rec.Lines(0).size(), 1u);
    EXPECT_EQ(rec.Lines(1).size(), 0u);
    const double nRuleY = -kTextLine - (kLine - 1) / 2;
    EXPECT_EQ(rec.Lines(0)[0].y, nRuleY);
    EXPECT_EQ(rec.Lines(0)[0].x2, kPrintWidth + 1);

    // Rows follow the rule; the footer takes the cell's last line.
    const double nFirstRow = -kTextLine - 2 * ((kLine - 1) / 2);
    EXPECT_EQ(Text(rec, "Row 0").y, nFirstRow);
    const CSurfaceRecord last1 = rec.Texts(0).back();  // a copy: Texts gives a new vector
    EXPECT_EQ(last1.strText, "Page 1");
    EXPECT_EQ(last1.y, -10 * kTextLine + kTextLine);
    // No row runs into the footer area.
    for (const CSurfaceRecord& t : rec.Texts(0))
        if (t.strText.rfind("Row", 0) == 0)
            EXPECT_GE(t.y - kTextLine, -9 * kTextLine) << t.strText;
    // Page 2 starts at the top with the next row, ends with its number.
    EXPECT_EQ(rec.Texts(1).front().strText, "Row 7");
    EXPECT_EQ(rec.Texts(1).front().y, 0);
    EXPECT_EQ(rec.Texts(1).back().strText, "Page 2");
    EXPECT_EQ(rec.Texts(1).back().y, -10 * kTextLine + kTextLine);
}

TEST_F(C406PageTest, LabelSheetOfThreeByEightFillsCellsThenANewSheet)
{
    CGeometry g;
    g.nLineWidth = 20;
    g.nColumns = 3;
    g.nRows = 8;
    C406Component output;
    std::vector<CReportUnit*> units = LabelUnits(g, 26);
    CRunResult r = RunOutput(output, units);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();

    // Gaps of 0 count as 10 mm.
    const int nCellWidth = (kPrintWidth - 2 * 1000) / 3;
    const int nCellHeight = (kPrintHeight - 7 * 1000) / 8;
    ASSERT_EQ(rec.PageCount(), 2);
    EXPECT_EQ(rec.Texts(0).size(), 24u);
    struct
    {
        int nLabel, nPage, nColumn, nRow;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 2, 0}, {3, 0, 0, 1}, {23, 0, 2, 7}, {24, 1, 0, 0}, {25, 1, 1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nLabel);
        const CSurfaceRecord& t = Text(rec, "Label " + std::to_string(c.nLabel));
        EXPECT_EQ(t.nPage, c.nPage);
        EXPECT_EQ(t.x, c.nColumn * (nCellWidth + 1000));
        EXPECT_EQ(t.y, -c.nRow * (nCellHeight + 1000));
        // The font is fitted to a cell of 20 characters.
        EXPECT_EQ(t.font.lfWidth, nCellWidth / 20);
    }
}

TEST_F(C406PageTest, PhysicalPageSkipsTheRestOfTheSheet)
{
    CGeometry g;
    g.nColumns = 3;
    g.nRows = 8;
    C406Component output;
    CReportUnit* a = Unit(g, {TextLine({{20, "First"}})});
    a->m_bNewPage = 1;
    CReportUnit* b = Unit(g, {TextLine({{20, "Second"}})});
    b->m_bNewPage = 1;
    b->m_bPhysicalPage = 1;
    CRunResult r = RunOutput(output, {Unit(g, {}), a, b});
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    EXPECT_EQ(Text(*Recording(), "Second").nPage, 1);
    EXPECT_EQ(Text(*Recording(), "Second").x, 0);
}

TEST_F(C406PageTest, FixedPitchOutputPrintsTheSameLayoutInCourierNew)
{
    CGeometry g;
    C412Component output;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{10, "Smith"}, {8, "12.50", 2}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    EXPECT_STREQ(Text(rec, "Smith").font.lfFaceName, "Courier New");
    EXPECT_EQ(Text(rec, "Smith").x, 0);
    EXPECT_EQ(Text(rec, "12.50").x, 11 * kChar + 3 * kChar);
}

TEST_F(C406PageTest, FaceComesFromProfileThenParameterThenWindow)
{
    struct
    {
        const char* pszProfile;
        const char* pszParameter;
        const char* pszWindow;
        bool bFixed;
        const char* pszExpected;
    } cases[] = {
        {"Liberation Serif", "DejaVu Sans", "Tahoma", false, "Liberation Serif"},
        {"", "DejaVu Sans", "Tahoma", false, "DejaVu Sans"},
        {"", "", "Tahoma", false, "Tahoma"},
        {"", "", "MS Sans Serif", false, "Arial"},
        {"", "", "", false, "Arial"},
        {"Liberation Mono", "DejaVu Sans Mono", "", true, "Liberation Mono"},
        {"", "DejaVu Sans Mono", "", true, "DejaVu Sans Mono"},
        {"", "", "Tahoma", true, "Courier New"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszExpected);
        m_printer.SetProfile("font", c.bFixed ? "fixed" : "variable", c.pszProfile);
        m_library.SetParameter(c.bFixed ? "FixedFace" : "PrintFace", c.pszParameter);
        m_printer.SetMainWindowFontFace(c.pszWindow);
        std::unique_ptr<C406Component> output(c.bFixed ? new C412Component : new C406Component);
        EXPECT_EQ(std::string(output->GetFontFace().c_str()), c.pszExpected);
    }
}

TEST_F(C406PageTest, SizesScaleTheFontAndSizesBelowOnePrintAsOne)
{
    CGeometry g;
    C406Component output;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{10, "one", 1, 0, 1}, {10, "zero", 1, 0, 0}, {10, "minus", 1, 0, -3}, {20, "seven", 1, 0, 7}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    EXPECT_EQ(Text(rec, "one").font.lfHeight, 424 / 4);
    EXPECT_EQ(Text(rec, "zero").font.lfHeight, 424 / 4);
    EXPECT_EQ(Text(rec, "minus").font.lfHeight, 424 / 4);
    EXPECT_EQ(Text(rec, "minus").font.lfWidth, kChar / 4);
    // Size 7 is two and a half times, narrowed until 32 eights fit the line.
    EXPECT_EQ(Text(rec, "seven").font.lfHeight, 424 * 5 / 2);
    EXPECT_LE(Text(rec, "seven").font.lfWidth * 32, kPrintWidth);
}

TEST_F(C406PageTest, ColumnTextRulesByWrapEllipsisAndKind)
{
    CGeometry g;
    C406Component output;
    const std::string strLong = "alpha beta gamma delta epsilon zeta eta theta";  // 45 characters
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{8, strLong}})}),                 // no WRAP: one line, cut
        Unit(g, {TextLine({{8, strLong, 1, 0, 4, E}})}),     // with E: an ellipsis
        Unit(g, {TextLine({{8, strLong, 1, 1}})}),           // WRAP=1: at most two lines
        Unit(g, {TextLine({{10, "", 1, 0, 4, 0, 7}, {10, "x"}})}),  // e-mail part prints nothing
        [&] { auto* l = TextLine({{10, "hidden"}}); l->m_bVisible = 0; return Unit(g, {l}); }(),
        Unit(g, {TextLine({{10, "after"}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    std::vector<CSurfaceRecord> texts = rec.Texts();
    std::vector<std::string> vecTexts;
    for (const CSurfaceRecord& t : texts)
        vecTexts.push_back(t.strText);
    EXPECT_EQ(vecTexts, (std::vector<std::string>{"alpha", "alpha...", "alpha", "beta", "x", "after"}));
    // Rows: 1 line, 1 line, 2 lines, 1 line; the hidden line takes nothing.
    EXPECT_EQ(Text(rec, "after").y, -5 * kTextLine);
}

TEST_F(C406PageTest, AOneLineTextPrintsUpToItsLineBreakAndWithItsPageNumberWhereverTheyStand)
{
    // The page mark and the line breaks are looked for eight bytes at a
    // time: each case puts one before, across or after such a step, or in
    // the bytes left over at the end.
    const std::vector<std::pair<std::string, std::string>> vecCases = {
        {"xPAGEx", "1"},
        {"ABCDExPAGEx", "ABCDE1"},
        {"ABCDEFGxPAGEx", "ABCDEFG1"},
        {"ABCDEFGHxPAGEx!", "ABCDEFGH1!"},
        {"ABCDEFGHIJKLMNOPQRxPAGEx", "ABCDEFGHIJKLMNOPQR1"},
        {"A\nB", "A"},
        {"ABCDEFG\rH", "ABCDEFG"},
        {"ABCDEFGH\nI", "ABCDEFGH"},
        {"ABCDEFGHIJKLMNOPQ\r\nZ", "ABCDEFGHIJKLMNOPQ"},
        {"ABCDEFGHIJKLMNOPQRSTUVW\n", "ABCDEFGHIJKLMNOPQRSTUVW"},
        {"Box of 8 rex", "Box of 8 rex"},
        {"ABCDEFGHIJKLMNOP xPAGE", "ABCDEFGHIJKLMNOP xPAGE"},
    };
    CGeometry g;
    C406Component output;
    std::vector<CReportUnit*> units{Unit(g, {})};
    for (const auto& [strText, strPrinted] : vecCases)
        units.push_back(Unit(g, {TextLine({{60, strText}})}));
    CRunResult r = RunOutput(output, units);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    std::vector<std::string> vecPrinted, vecExpected;
    for (const CSurfaceRecord& t : Recording()->Texts())
        vecPrinted.push_back(t.strText);
    for (const auto& [strText, strPrinted] : vecCases)
        vecExpected.push_back(strPrinted);
    EXPECT_EQ(vecPrinted, vecExpected);
}

TEST_F(C406PageTest, ALineBreakOrPageMarkIsFoundAtEveryPlaceInTextsOfEveryShortLength)
{
    // Texts are looked through many bytes at a time, the last bytes of a
    // text overlapping those before: a break at each place of each length
    // up to three such steps cuts the text there. In a font of a quarter of
    // the line, whose box would hold the lines after a break, were it missed.
    CGeometry g;
    C406Component output;
    std::vector<CReportUnit*> units{Unit(g, {})};
    std::vector<std::string> vecExpected;
    for (size_t nLength = 2; nLength <= 50; ++nLength)
        for (size_t nBreak = 1; nBreak < nLength; ++nBreak)
        {
            std::string strText(nLength, 'A');
            strText[nBreak] = nBreak % 2 ? '\n' : '\r';
            for (size_t i = nBreak + 1; i < nLength; ++i)
                strText[i] = 'B';
            units.push_back(Unit(g, {TextLine({{60, strText, 1, 0, 1}})}));
            vecExpected.emplace_back(nBreak, 'A');
        }
    // The page mark ends the first sixteen bytes, or straddles them, or
    // ends the text.
    for (const size_t nBefore : {0, 1, 9, 10, 11, 16, 17, 26, 27})
    {
        units.push_back(Unit(g, {TextLine({{60, std::string(nBefore, 'A') + "xPAGEx"}})}));
        vecExpected.push_back(std::string(nBefore, 'A') + "1");
    }
    CRunResult r = RunOutput(output, units);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    std::vector<std::string> vecPrinted;
    for (const CSurfaceRecord& t : Recording()->Texts())
        vecPrinted.push_back(t.strText);
    // The page marks stand on a later page: each became its page number.
    ASSERT_EQ(vecPrinted.size(), vecExpected.size());
    for (size_t i = 0; i < vecPrinted.size(); ++i)
        if (vecExpected[i].back() == '1')
        {
            const size_t nBefore = vecExpected[i].size() - 1;
            EXPECT_EQ(vecPrinted[i].substr(0, nBefore), std::string(nBefore, 'A')) << i;
            EXPECT_GT(vecPrinted[i].size(), nBefore) << i;
            EXPECT_EQ(vecPrinted[i].find_first_not_of("0123456789", nBefore), std::string::npos) << vecPrinted[i];
        }
        else
            EXPECT_EQ(vecPrinted[i], vecExpected[i]) << i;
}

TEST_F(C406PageTest, TurnedTextStaysInsideItsBox)
{
    CGeometry g;
    C406Component output;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{4, "Up", 1, 3, 4, BOTTOMUP}, {4, "Down", 1, 3, 4, TOPDOWN}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    const int nBoxHeight = 4 * kTextLine;
    const CSurfaceRecord& up = Text(rec, "Up");
    EXPECT_EQ(up.nEscapement, -900);
    EXPECT_EQ(up.x, 0);
    EXPECT_EQ(up.y, -nBoxHeight);  // from the box's bottom upward
    const CSurfaceRecord& down = Text(rec, "Down");
    EXPECT_EQ(down.nEscapement, 900);
    EXPECT_EQ(down.x, 5 * kChar + kTextLine);
    EXPECT_EQ(down.y, 0);  // from the box's top downward
    EXPECT_TRUE(down.bClipped);
}

TEST_F(C406PageTest, TransparentColumnTakesNoHeight)
{
    CGeometry g;
    C406Component output;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{10, "over", 1, 0, 4, TRANSPARENT}})}),
        Unit(g, {TextLine({{10, "next"}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    // The transparent column ends above its top, so its line takes no
    // height and the next unit prints over it.
    EXPECT_EQ(Text(*Recording(), "next").y, 0);
}

TEST_F(C406PageTest, AColumnPastThePrintableAreaKeepsItsTextInside)
{
    // 76 characters of columns and five gaps: 81 on an 80-character line,
    // so the last column's box reaches past the printable width.
    CGeometry g;
    C406Component output;
    auto line = [](const std::string& strLast, int nAlign, int nStyle) {
        return TextLine({{11, "Date"}, {14, "B"}, {21, "N"}, {11, "R"}, {9, "Debit", 2, 0, 4, nStyle},
                         {10, strLast, nAlign, 0, 4, nStyle}});
    };
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {line("Credit", 2, B)}),
        Unit(g, {line("Paid", 2, 0)}),
        Unit(g, {line("Mid", 3, 0)}),
        Unit(g, {line("Left", 1, 0)}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    const int nLastLeft = 71 * kChar;
    ASSERT_GT(nLastLeft + 10 * kChar, kPrintWidth);
    auto width = [](const CSurfaceRecord& t) { return static_cast<int>(t.strText.size()) * t.font.lfWidth; };
    for (const char* psz : {"Credit", "Paid"})
    {
        SCOPED_TRACE(psz);
        const CSurfaceRecord& t = Text(rec, psz);
        EXPECT_EQ(t.x + width(t), kPrintWidth);
        EXPECT_EQ(t.clipRight, kPrintWidth);
    }
    const CSurfaceRecord& mid = Text(rec, "Mid");
    EXPECT_EQ(mid.x, nLastLeft + (kPrintWidth - nLastLeft - width(mid)) / 2);
    EXPECT_EQ(Text(rec, "Left").x, nLastLeft);
    // A column inside the printable width is placed as before.
    for (const CSurfaceRecord& t : rec.Texts())
        if (t.strText == "Debit")
            EXPECT_EQ(t.x + width(t), 70 * kChar);
}

TEST_F(C406PageTest, UnderlineAndItalicGetTheirOwnCachedFont)
{
    CGeometry g;
    C406Component output;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{10, "u", 1, 0, 4, U}, {10, "plain"}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    EXPECT_EQ(Text(*Recording(), "u").font.lfUnderline, 1);
    EXPECT_EQ(Text(*Recording(), "plain").font.lfUnderline, 0);
}

TEST_F(C406PageTest, ALineTakingTurnsAmongManyFontsPrintsEachTextInItsOwnAndEachRowAlike)
{
    // More fonts in a line than the output keeps at hand: each column
    // still gets its own font, and every row measures as tall as the first.
    constexpr int I = 0x04;
    const std::vector<CCol> vecColumns = {
        {6, "a2", 1, 0, 2}, {6, "b6", 1, 0, 6, B}, {6, "c3", 1, 0, 3, I},
        {6, "d7", 1, 0, 7, U}, {6, "e4", 1, 0, 4}, {6, "f5", 1, 0, 5, B | I},
    };
    CGeometry g;
    C406Component output;
    std::vector<CReportUnit*> units{Unit(g, {})};
    for (int nRow = 0; nRow < 3; ++nRow)
    {
        auto* pLine = new CLLineCommand;
        pLine->m_nType = 1;
        pLine->m_bVisible = 1;
        for (const CCol& c : vecColumns)
            pLine->AddColumn(MakeColumn(c));
        units.push_back(Unit(g, {pLine}));
    }
    CRunResult r = RunOutput(output, units);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    std::map<std::string, std::vector<CSurfaceRecord>> mapByText;
    for (const CSurfaceRecord& t : Recording()->Texts())
        mapByText[t.strText].push_back(t);
    ASSERT_EQ(mapByText.size(), vecColumns.size());
    for (const auto& [strText, vec] : mapByText)
    {
        ASSERT_EQ(vec.size(), 3u) << strText;
        for (const CSurfaceRecord& t : vec)
        {
            EXPECT_EQ(t.font.lfHeight, vec[0].font.lfHeight) << strText;
            EXPECT_EQ(t.font.lfWeight, vec[0].font.lfWeight) << strText;
            EXPECT_EQ(t.font.lfItalic, vec[0].font.lfItalic) << strText;
            EXPECT_EQ(t.font.lfUnderline, vec[0].font.lfUnderline) << strText;
        }
        EXPECT_EQ(vec[1].y - vec[0].y, vec[2].y - vec[1].y) << strText;
    }
    EXPECT_LT(mapByText["a2"][0].font.lfHeight, mapByText["e4"][0].font.lfHeight);
    EXPECT_LT(mapByText["e4"][0].font.lfHeight, mapByText["d7"][0].font.lfHeight);
    EXPECT_EQ(mapByText["d7"][0].font.lfUnderline, 1);
    EXPECT_EQ(mapByText["b6"][0].font.lfWeight, FW_BOLD);
    EXPECT_EQ(mapByText["c3"][0].font.lfItalic, 1);
    // The tallest font sets the row's height.
    EXPECT_LT(mapByText["a2"][1].y - mapByText["a2"][0].y, -kTextLine);
}

namespace
{
// A plain 24-bit BMP of nWidth by nHeight grey pixels.
void WriteBmp(const std::string& strFile, int nWidth, int nHeight)
{
    const int nRow = (nWidth * 3 + 3) / 4 * 4;
    const int nData = nRow * nHeight;
    std::vector<unsigned char> v(54 + nData, 0x80);
    auto put32 = [&](int nAt, int n) {
        for (int i = 0; i < 4; ++i)
            v[nAt + i] = static_cast<unsigned char>(n >> (8 * i));
    };
    std::fill(v.begin(), v.begin() + 54, 0);
    v[0] = 'B';
    v[1] = 'M';
    put32(2, 54 + nData);
    put32(10, 54);
    put32(14, 40);
    put32(18, nWidth);
    put32(22, nHeight);
    v[26] = 1;
    v[28] = 24;
    put32(34, nData);
    FILE* p = std::fopen(strFile.c_str(), "wb");
    ASSERT_NE(p, nullptr);
    std::fwrite(v.data(), 1, v.size(), p);
    std::fclose(p);
}
} // namespace

TEST_F(C406PageTest, PictureFitsItsBoxByAlignmentAndAMissingOneTakesALine)
{
    const std::string strPicture = m_library.GetHome() + "/crest.bmp";
    WriteBmp(strPicture, 100, 50);
    constexpr int kGraphic = 3;
    CGeometry g;
    C406Component output;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Unit(g, {TextLine({{20, ".\\crest.bmp", 1, 1, 4, 0, kGraphic}})}),
        Unit(g, {TextLine({{20, "crest.bmp", 2, 1, 4, 0, kGraphic}})}),
        Unit(g, {TextLine({{20, ".\\none.bmp", 1, 1, 4, 0, kGraphic}})}),
        Unit(g, {TextLine({{10, "after"}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    std::vector<CSurfaceRecord> pictures = rec.Of(CSurfaceRecord::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    // Two lines high (WRAP=1), placed as the image class fits it.
    const int nBoxHeight = 2 * kLine;
    CQorImage image;
    image.Open(strPicture.c_str());
    CImageRect rcVisible, rcOutput;
    image.GetRects(20 * kChar, nBoxHeight, rcVisible, rcOutput);
    ASSERT_LT(rcOutput.Width(), 20 * kChar);
    EXPECT_EQ(pictures[0].x, 0);
    EXPECT_EQ(pictures[0].y, -rcOutput.top);
    EXPECT_EQ(pictures[0].x2, rcOutput.Width());
    EXPECT_EQ(pictures[0].y2, -rcOutput.top - rcOutput.Height());
    // Right-aligned in its 20 columns; below the first, which ends a line
    // and a unit under the picture.
    const int nSecondTop = -rcOutput.top - rcOutput.Height() - kLine - 1;
    EXPECT_EQ(pictures[1].x, 20 * kChar - rcOutput.Width());
    EXPECT_EQ(pictures[1].y, nSecondTop - rcOutput.top);
    // The missing picture prints nothing and takes one line.
    EXPECT_EQ(rec.FindText("after")->y, 2 * nSecondTop - kLine);
}

TEST_F(C406PageTest, APictureNamedOnEveryUnitPrintsOnEachAndAMissingOneOnNone)
{
    // Cards name one crest each, and a missing picture on every card.
    const std::string strPicture = m_library.GetHome() + "/crest.bmp";
    WriteBmp(strPicture, 100, 50);
    constexpr int kGraphic = 3;
    CGeometry g;
    std::vector<CReportUnit*> cards{Unit(g, {})};
    for (int i = 0; i < 3; ++i)
    {
        cards.push_back(Unit(g, {TextLine({{20, ".\\crest.bmp", 1, 1, 4, 0, kGraphic}})}));
        cards.push_back(Unit(g, {TextLine({{20, ".\\seal.bmp", 1, 1, 4, 0, kGraphic}})}));
    }
    C406Component output;
    CRunResult r = RunOutput(output, cards);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    std::vector<CSurfaceRecord> pictures = Recording()->Of(CSurfaceRecord::Picture);
    ASSERT_EQ(pictures.size(), 3u);
    for (const CSurfaceRecord& p : pictures)
    {
        EXPECT_EQ(p.strText, strPicture);
        EXPECT_EQ(p.x2 - p.x, pictures[0].x2 - pictures[0].x);
    }
}

TEST_F(C406PageTest, PictureNamesAreTakenFromTheHomeAndNeverLeaveIt)
{
    const std::filesystem::path home(m_library.GetHome());
    std::filesystem::create_directories(home / "Image");
    WriteBmp((home / "crest.bmp").string(), 10, 10);
    WriteBmp((home / "Image" / "Crest.bmp").string(), 10, 10);
    WriteBmp((home / "CREST").string(), 10, 10);
    // A picture beside the home, which no text may reach.
    const std::filesystem::path outside = home.parent_path() / (home.filename().string() + "-outside.bmp");
    WriteBmp(outside.string(), 10, 10);
    struct SRemove
    {
        std::filesystem::path path;
        ~SRemove() { std::filesystem::remove(path); }
    } remove{outside};
    const std::string strOutside = outside.filename().string();

    const struct
    {
        std::string strText;
        std::string strPrinted;  // the file printed, from the home; "" none
    } aCases[] = {
        {"crest.bmp", "crest.bmp"},
        {".\\IMAGE\\CREST.BMP", "Image/Crest.bmp"},
        {"./image/crest.bmp", "Image/Crest.bmp"},
        {".\\CREST.", "CREST"},
        {"..\\" + strOutside, ""},
        {".\\Image\\..\\..\\" + strOutside, ""},
        {"Image/../crest.bmp", ""},
        {outside.string(), ""},
        {"\\" + outside.string().substr(1), ""},
        {(home / "crest.bmp").string(), ""},
        {"C:\\crest.bmp", ""},
        {".\\Image\\", ""},
    };
    constexpr int kGraphic = 3;
    CGeometry g;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.strText);
        C406Component output;
        CRunResult r = RunOutput(output, {Unit(g, {}), Unit(g, {TextLine({{20, c.strText, 1, 0, 4, 0, kGraphic}})}),
                                          Unit(g, {TextLine({{10, "after"}})})});
        ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
        const CSurfaceRecording& rec = *Recording();
        std::vector<CSurfaceRecord> pictures = rec.Of(CSurfaceRecord::Picture);
        if (c.strPrinted.empty())
        {
            EXPECT_TRUE(pictures.empty());
            // Nothing printed takes one line, as a missing file does.
            EXPECT_EQ(rec.FindText("after")->y, -kLine);
        }
        else
        {
            ASSERT_EQ(pictures.size(), 1u);
            EXPECT_EQ(pictures[0].strText, (home / c.strPrinted).string());
        }
    }
}

TEST_F(C406PageTest, BlankLineBordersAndOpenBoxesReachTheFooter)
{
    constexpr int LBS = 0x100, RBS = 0x1000;
    CGeometry g;
    g.nHeight = 10 * kTextLine;
    C406Component output;
    auto blank = [] {
        auto* p = new CLLineCommand;
        p->m_bVisible = 1;
        p->m_nBorders = LBS | RBS;
        return p;
    };
    CReportUnit* footer = Unit(g, {TextLine({{10, "foot"}})});
    footer->m_bFooter = 1;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        footer,
        Unit(g, {blank()}),
        Unit(g, {TextLine({{10, "box", 1, 0, 4, LS | RS}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    std::vector<CSurfaceRecord> lines = Recording()->Lines();
    // The blank line: at the cell's left edge plus 3 pixels, and at the
    // report's right edge less 3 (no bordered text line before it).
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].x, 3);
    EXPECT_EQ(lines[0].y, 0);
    EXPECT_EQ(lines[0].y2, -kLine);
    EXPECT_EQ(lines[1].x, 80 * kChar - 6 + 3);
    // The text line's open box: its borders, then continued down to the
    // footer's top before the footer prints.
    const int nFooterTop = -10 * kTextLine + kTextLine;
    int nContinued = 0;
    for (const CSurfaceRecord& l : lines)
        if (l.x == l.x2 && l.y == -kLine - kTextLine && l.y2 == nFooterTop)
            ++nContinued;
    EXPECT_EQ(nContinued, 2);
    EXPECT_EQ(Recording()->FindText("foot")->y, nFooterTop);
}

TEST_F(C406PageTest, ReportLineWidthOfZeroCountsAsOneCharacter)
{
    // The template width is the cell width divided by the line width.
    CGeometry g;
    g.nLineWidth = 0;
    C406Component output;
    CRunResult r = RunOutput(output, {Unit(g, {}), Unit(g, {TextLine({{1, "W"}})})});
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    EXPECT_EQ(Text(*Recording(), "W").x, 0);
    EXPECT_EQ(Text(*Recording(), "W").font.lfWidth, kPrintWidth);
}

} // namespace kel406pagetest
