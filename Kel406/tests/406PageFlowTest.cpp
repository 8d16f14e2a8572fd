// How the page engine moves units over pages: FIRSTPAGE restarting the page
// count under HEADING=FIRST, THISPAGE units fitted to what is left of a
// page, footers replaced by later footers, label cells placed by the page
// offsets, and borders mirrored with right-to-left reading.
#include "PrintFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace kel406test;

namespace
{
constexpr int LS = 0x10, RS = 0x100;

const CSurfaceRecord& Text(const CSurfaceRecording& rec, const std::string& str)
{
    if (const CSurfaceRecord* p = rec.FindText(str))
        return *p;
    ADD_FAILURE() << "no text \"" << str << "\" in: " << rec.TextLine();
    static const CSurfaceRecord none;
    return none;
}

// The texts of page nPage, in drawing order.
std::vector<std::string> PageTexts(const CSurfaceRecording& rec, int nPage)
{
    std::vector<std::string> vec;
    for (const CSurfaceRecord& t : rec.Texts(nPage))
        vec.push_back(t.strText);
    return vec;
}

bool Has(const std::vector<std::string>& vec, const std::string& str)
{
    return std::find(vec.begin(), vec.end(), str) != vec.end();
}

CReportUnit* Rows(const CGeometry& g, const std::string& strStem, int nRows)
{
    CReportUnit* p = Unit(g, {});
    for (int i = 0; i < nRows; ++i)
        p->AddLine(TextLine({{20, strStem + std::to_string(i)}}));
    return p;
}

CReportUnit* Marked(CReportUnit* p, bool bHeading, bool bFooter)
{
    p->m_bHeading = bHeading ? 1 : 0;
    p->m_bFooter = bFooter ? 1 : 0;
    return p;
}

// A cell of ten text lines, so page breaks come early.
CGeometry ShortPage()
{
    CGeometry g;
    g.nHeight = 10 * kTextLine;
    return g;
}

class C406PageFlowTest : public COutputTest
{
};
} // namespace

TEST_F(C406PageFlowTest, FirstPageRestartsTheCountSoHeadingFirstPrintsTheHeadingAgain)
{
    const CGeometry g = ShortPage();
    C406Component output;
    CReportUnit* body = Rows(g, "Row ", 12);  // too tall for one page
    body->m_nHeadingMode = 3;                 // HEADING=FIRST
    CReportUnit* fresh = Unit(g, {TextLine({{20, "Fresh"}})});
    fresh->m_bNewPage = 1;
    fresh->m_bFirstPage = 1;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Marked(Unit(g, {TextLine({{20, "Heading"}})}), true, false),
        Marked(Unit(g, {TextLine({{20, "Page xPAGEx"}})}), false, true),
        body,
        fresh,
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    ASSERT_EQ(rec.PageCount(), 3);
    // The heading on the first page of each count only.
    EXPECT_TRUE(Has(PageTexts(rec, 0), "Heading"));
    EXPECT_FALSE(Has(PageTexts(rec, 1), "Heading"));
    EXPECT_TRUE(Has(PageTexts(rec, 2), "Heading"));
    EXPECT_EQ(Text(rec, "Fresh").nPage, 2);
    EXPECT_EQ(Text(rec, "Fresh").y, -kTextLine);
    // The footer closes the page broken inside the unit and the last page,
    // whose number starts again from 1.
    EXPECT_EQ(PageTexts(rec, 0).back(), "Page 1");
    EXPECT_EQ(PageTexts(rec, 2).back(), "Page 1");
    EXPECT_FALSE(Has(PageTexts(rec, 1), "Page 2")) << "a break before a unit prints only a previous footer";
}

TEST_F(C406PageFlowTest, AReplacedFooterStillClosesThePagesItWasReplacedOn)
{
    const CGeometry g = ShortPage();
    C406Component output;
    CReportUnit* fresh = Unit(g, {TextLine({{20, "Fresh"}})});
    fresh->m_bNewPage = 1;
    fresh->m_bFirstPage = 1;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Marked(Unit(g, {TextLine({{20, "A xPAGEx"}})}), false, true),
        Rows(g, "First ", 3),
        Marked(Unit(g, {TextLine({{20, "B xPAGEx"}})}), false, true),
        Rows(g, "Row ", 12),  // does not fit below the first rows: a new page, then a break inside
        fresh,
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    ASSERT_EQ(rec.PageCount(), 4);
    // A break before a unit: the previous footer only.
    EXPECT_EQ(PageTexts(rec, 0), (std::vector<std::string>{"First 0", "First 1", "First 2", "A 1"}));
    // A break inside a unit: the current footer, then the previous one.
    const std::vector<std::string> vecSecond = PageTexts(rec, 1);
    ASSERT_GE(vecSecond.size(), 2u);
    EXPECT_EQ(vecSecond[vecSecond.size() - 2], "B 2");
    EXPECT_EQ(vecSecond.back(), "A 2");
    // FIRSTPAGE: the old page's footer keeps the old page's number.
    EXPECT_EQ(PageTexts(rec, 2).back(), "A 3");
    EXPECT_FALSE(Has(PageTexts(rec, 2), "B 3"));
    // The last page: the current footer, counted from the FIRSTPAGE unit.
    EXPECT_EQ(PageTexts(rec, 3), (std::vector<std::string>{"Fresh", "B 1"}));
    // Each footer prints at the top of its own area.
    for (const CSurfaceRecord& t : rec.Texts())
    {
        if (t.strText.size() == 3 && (t.strText[0] == 'A' || t.strText[0] == 'B') && t.strText[1] == ' ')
        {
            EXPECT_EQ(t.y, -9 * kTextLine) << t.strText << " on page " << t.nPage;
        }
    }
}

TEST_F(C406PageFlowTest, AThisPageUnitFillsThePageAndDropsWhatDoesNotFit)
{
    const CGeometry g = ShortPage();
    C406Component output;
    CReportUnit* fits = Rows(g, "Fits ", 2);
    fits->m_bThisPage = 1;
    CReportUnit* tail = Rows(g, "Tail ", 5);
    tail->m_bThisPage = 1;
    CRunResult r = RunOutput(output, {
        Unit(g, {}),
        Marked(Unit(g, {TextLine({{20, "foot"}})}), false, true),
        Rows(g, "Body ", 4),
        fits,  // lines 4 and 5: on this page, below the body
        tail,  // lines 6 to 8 fit; the rest is lost
        Unit(g, {TextLine({{20, "Next"}})}),
    });
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    ASSERT_EQ(rec.PageCount(), 2);
    EXPECT_EQ(Text(rec, "Fits 0").y, -4 * kTextLine);
    EXPECT_EQ(Text(rec, "Fits 1").y, -5 * kTextLine);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const CSurfaceRecord& t = Text(rec, "Tail " + std::to_string(i));
        EXPECT_EQ(t.nPage, 0);
        EXPECT_EQ(t.y, -(6 + i) * kTextLine);
    }
    // The line that overflows is drawn into a box that ends at the top of
    // the footer area, so it shows nothing; the lines after it are dropped.
    EXPECT_EQ(rec.FindText("Tail 3"), nullptr);
    EXPECT_EQ(rec.FindText("Tail 4"), nullptr);
    EXPECT_EQ(Text(rec, "foot").nPage, 1);
    EXPECT_EQ(Text(rec, "Next").nPage, 1);
    EXPECT_EQ(Text(rec, "Next").y, 0);
}

TEST_F(C406PageFlowTest, PageOffsetsPlaceTheLabelCellsFromTheSheetsEdge)
{
    // The recording sheet cannot print its outer 4 mm; offsets are measured
    // from the sheet's edge, so the first cell starts offset less margin in.
    constexpr int kMargin = 400;
    const struct
    {
        const char* pszWhat;
        int nXOffset, nYOffset;
        int nLeft, nTop;  // the first cell
    } aCases[] = {
        {"offsets past the margins", 1000, 1500, 1000 - kMargin, kMargin - 1500},
        {"offsets inside the margins start at the printable edge", 200, 300, 0, 0},
        {"no offsets", 0, 0, 0, 0},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        CGeometry g;
        g.nLineWidth = 20;
        g.nColumns = 2;
        g.nRows = 2;
        g.nXGap = 500;
        g.nYGap = 700;
        g.nXOffset = c.nXOffset;
        g.nYOffset = c.nYOffset;
        C406Component output;
        std::vector<CReportUnit*> units = LabelUnits(g, 5);
        CRunResult r = RunOutput(output, units);
        ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
        const CSurfaceRecording& rec = *Recording();
        // The cells share what lies past the offset (the margin included).
        const int nAcross = c.nXOffset > 0 ? kPrintWidth + kMargin - c.nXOffset : kPrintWidth;
        const int nDown = c.nYOffset > 0 ? kPrintHeight + kMargin - c.nYOffset : kPrintHeight;
        const int nWidth = (nAcross - 500) / 2;
        const int nHeight = (nDown - 700) / 2;
        const struct
        {
            int nLabel, nPage, nLeft, nTop;
        } aCells[] = {
            {0, 0, c.nLeft, c.nTop},
            {1, 0, c.nXOffset > 0 ? std::max(0, nWidth + 500 + c.nXOffset - kMargin) : nWidth + 500, c.nTop},
            {2, 0, c.nLeft,
             c.nYOffset > 0 ? std::min(0, kMargin - (nHeight + 700) - c.nYOffset) : -(nHeight + 700)},
            {4, 1, c.nLeft, c.nTop},
        };
        for (const auto& cell : aCells)
        {
            SCOPED_TRACE(cell.nLabel);
            const CSurfaceRecord& t = Text(rec, "Label " + std::to_string(cell.nLabel));
            EXPECT_EQ(t.nPage, cell.nPage);
            EXPECT_EQ(t.x, cell.nLeft);
            EXPECT_EQ(t.y, cell.nTop);
            EXPECT_EQ(t.font.lfWidth, nWidth / 20);
        }
    }
}

TEST_F(C406PageFlowTest, RightToLeftReadingMirrorsBordersAndColumns)
{
    // The box of BordersShareLinesBetweenBorderedColumnsAndCloseTheBox, read
    // right to left: every x measured from the cell's right edge instead.
    constexpr int TS = 0x01, BS = 0x10;
    const auto line = [] {
        return TextLine({{10, "A", 1, 0, 4, LS | RS}, {10, "B", 1, 0, 4, LS | RS}, {10, "C"}}, TS | BS);
    };
    struct SDrawn
    {
        std::vector<double> vecVertical;
        std::vector<std::pair<double, double>> vecHorizontal;  // from the left, to the right
        std::vector<std::pair<double, double>> vecTexts;       // A, B, C: left and right edges
    };
    const auto draw = [&](bool bRTL) {
        m_library.SetParameter("RTLReading", bRTL ? "T" : "F");
        CGeometry g;
        C406Component output;
        CRunResult r = RunOutput(output, {Unit(g, {}), Unit(g, {line()})});
        EXPECT_EQ(r.nSucceeded, 1) << r.strReason;
        SDrawn d;
        const CSurfaceRecording& rec = *Recording();
        for (const CSurfaceRecord& l : rec.Lines())
            if (l.x == l.x2)
                d.vecVertical.push_back(l.x);
            else
                d.vecHorizontal.emplace_back(std::min(l.x, l.x2), std::max(l.x, l.x2));
        std::sort(d.vecVertical.begin(), d.vecVertical.end());
        d.vecVertical.erase(std::unique(d.vecVertical.begin(), d.vecVertical.end()), d.vecVertical.end());
        for (const char* psz : {"A", "B", "C"})
        {
            const CSurfaceRecord& t = Text(rec, psz);
            d.vecTexts.emplace_back(t.x, t.x + t.font.lfWidth);
        }
        return d;
    };
    const SDrawn ltr = draw(false);
    const SDrawn rtl = draw(true);
    const double W = kPrintWidth;
    std::vector<double> vecMirrored;
    for (double x : ltr.vecVertical)
        vecMirrored.push_back(W - x);
    std::sort(vecMirrored.begin(), vecMirrored.end());
    EXPECT_EQ(rtl.vecVertical, vecMirrored);
    ASSERT_EQ(rtl.vecHorizontal.size(), ltr.vecHorizontal.size());
    for (size_t i = 0; i < ltr.vecHorizontal.size(); ++i)
    {
        EXPECT_EQ(rtl.vecHorizontal[i].first, W - ltr.vecHorizontal[i].second);
        EXPECT_EQ(rtl.vecHorizontal[i].second, W - ltr.vecHorizontal[i].first);
    }
    // Left-aligned columns of the layout's own language align right: each
    // text stands where its mirror stood.
    for (size_t i = 0; i < ltr.vecTexts.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(rtl.vecTexts[i].first, W - ltr.vecTexts[i].second);
    }
}

// A text far wider than its one-line column takes one line as a short text
// does, in the normal font and in a smaller one: the rows of a report with
// long titles print on the same pages at the same places as with short
// ones, a row that reaches into the footer area moving to the next page.
TEST_F(C406PageFlowTest, ALongTextInAOneLineColumnTakesOneLineAsAShortTextDoes)
{
    const CGeometry g = ShortPage();
    const std::string strLong = "The long and winding title of a book that no column of ten characters holds";
    // Each row's places: its sheet and the y of each text drawn in it.
    auto print = [&](bool bLong, int nSize, bool bEllipsis) {
        C406Component output;
        std::vector<CReportUnit*> units{Unit(g, {}), Marked(Unit(g, {TextLine({{20, "foot"}})}), false, true)};
        for (int i = 0; i < 14; ++i)
        {
            const std::string strRow = "R" + std::to_string(i);
            CCol title{10, bLong ? strRow + " " + strLong : strRow, 1, 0, nSize, bEllipsis ? 0x08 : 0};
            units.push_back(Unit(g, {TextLine({{4, strRow}, title}), TextLine({{4, strRow + "b"}})}));
        }
        CRunResult r = RunOutput(output, units);
        EXPECT_EQ(r.nSucceeded, 1) << r.strReason;
        std::vector<std::pair<int, int>> vecPlaces;
        for (const CSurfaceRecord& t : Recording()->Texts())
            vecPlaces.emplace_back(t.nPage, t.y);
        if (nSize == 4)
        {
            // Four rows of two lines a page, above the footer's line.
            for (int i = 0; i < 14; ++i)
            {
                SCOPED_TRACE(i);
                const CSurfaceRecord& t = Text(*Recording(), "R" + std::to_string(i) + "b");
                EXPECT_EQ(t.nPage, i / 4);
                EXPECT_EQ(t.y, -(2 * (i % 4) + 1) * kTextLine);
            }
        }
        return std::make_pair(Recording()->PageCount(), vecPlaces);
    };
    for (int nSize : {4, 2})
        for (bool bEllipsis : {false, true})
        {
            SCOPED_TRACE("size " + std::to_string(nSize) + (bEllipsis ? ", ellipsis" : ""));
            const auto shortRows = print(false, nSize, bEllipsis);
            const auto longRows = print(true, nSize, bEllipsis);
            EXPECT_GE(shortRows.first, 3);
            EXPECT_EQ(longRows.first, shortRows.first);
            EXPECT_EQ(longRows.second, shortRows.second);
        }
}

// A line is measured before it is drawn, its columns from where the columns
// before them end: a wrapped column cut at the printable area's edge
// breaks its text for the width left there, as it is drawn. Here two lines
// of it do not fit above the page's end, one would: the row moves whole to
// the next page.
TEST_F(C406PageFlowTest, AWrappedColumnAfterOthersIsMeasuredAtItsPlaceAndMovesItsRowOnAsDrawn)
{
    CGeometry g;
    C406Component output;
    std::vector<CReportUnit*> units{Unit(g, {})};
    // 67 rows leave 492 above the page's end: one line of text, not two.
    for (int i = 0; i < 67; ++i)
        units.push_back(Unit(g, {TextLine({{10, "row " + std::to_string(i)}})}));
    // The wrapped column starts at 60 characters, after the first and its
    // gap, and is cut at the edge to 20 characters: its 21 break in two.
    units.push_back(Unit(g, {TextLine({{59, "first"}, {30, "AAAAAAAAAA BBBBBBBBBB", 1, -1}})}));
    CRunResult r = RunOutput(output, units);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const CSurfaceRecording& rec = *Recording();
    EXPECT_EQ(Text(rec, "row 66").nPage, 0);
    EXPECT_EQ(Text(rec, "row 66").y, -66 * kTextLine);
    for (const auto& [strText, nY] : {std::pair<std::string, int>{"first", 0}, {"AAAAAAAAAA", 0}, {"BBBBBBBBBB", -kTextLine}})
    {
        SCOPED_TRACE(strText);
        EXPECT_EQ(Text(rec, strText).nPage, 1);
        EXPECT_EQ(Text(rec, strText).y, nY);
    }
}
