// How wide a line prints: the width counted for a line (KelRept's
// PrintedWidth, which the shipped layouts are held to) is where the output
// puts its columns. A layout line whose columns and gaps reach past the
// report's width loses its end at the sheet's edge: the output notes it in
// the program log, once per layout line and run, naming the layout, the
// line and the first field cut, so that a library can correct its layouts.
#include "PrintFixture.h"

#include "KelRept/PrintedWidth.h"
#include "win/ProgramLog.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace kel406test;

namespace
{
class C406CutLineTest : public COutputTest
{
protected:
    // An 80-character line of three columns with one character between
    // them, whose last column is nLast wide, made from the layout line nLine.
    static CLLineCommand* Line(int nLine, int nLast, const char* pszText)
    {
        CLLineCommand* pLine = TextLine({{40, "Name"}, {30, "Class"}, {nLast, pszText, 2}});
        auto pSource = std::make_shared<SLineSource>();
        pSource->strLayout = "COLLSR01.ZMT";
        pSource->nLine = nLine;
        pSource->vecFields = {"CLASSDESC", "\"Class\"", "PRICEPCT"};
        pLine->m_pSource = pSource;
        return pLine;
    }

    // The log's lines without their date and time.
    static std::vector<std::string> LogLines()
    {
        std::vector<std::string> vec;
        std::ifstream in(CProgramLog::GetPath());
        for (std::string strLine; std::getline(in, strLine);)
            vec.push_back(strLine.size() > 20 ? strLine.substr(20) : strLine);
        return vec;
    }

    void Print()
    {
        CGeometry g;
        std::vector<CReportUnit*> units{Unit(g, {})};
        // Line 14 on every record, line 20 once, line 9 fits exactly.
        for (const char* psz : {"48.00", "20.00", "32.00"})
            units.push_back(Unit(g, {Line(14, 10, psz)}));
        units.push_back(Unit(g, {Line(20, 12, "100.00")}));
        units.push_back(Unit(g, {Line(9, 8, "1.00")}));
        C406Component output;
        const CRunResult r = RunOutput(output, units);
        ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    }
};
} // namespace

TEST_F(C406CutLineTest, EachCutLayoutLineIsLoggedOncePerRun)
{
    Print();
    const std::vector<std::string> vecOnce = {
        "Report layout COLLSR01.ZMT, line 14: the line takes 82 characters of a report 80 wide; the printer cuts "
        "column 3 (PRICEPCT) at the edge of the page",
        "Report layout COLLSR01.ZMT, line 20: the line takes 84 characters of a report 80 wide; the printer cuts "
        "column 3 (PRICEPCT) at the edge of the page"};
    EXPECT_EQ(LogLines(), vecOnce);

    // The next run notes them again.
    Print();
    std::vector<std::string> vecTwice = vecOnce;
    vecTwice.insert(vecTwice.end(), vecOnce.begin(), vecOnce.end());
    EXPECT_EQ(LogLines(), vecTwice);
}

TEST_F(C406CutLineTest, TheCountedWidthIsWhereTheColumnsPrint)
{
    constexpr int LS = 0x10, LD = 0x20, RS = 0x100, RD = 0x200, RN = 0x800;
    CLLineCommand* pLine = TextLine({{10, "a", 1, 0, 4, LS}, {8, "b", 1, 0, 4, RS}, {6, "c", 1, 0, 4, RN},
                                     {5, "d"}, {7, "e", 1, 0, 4, LD | RD}, {9, "f"}});
    pLine->m_nIndent = 2;
    const std::vector<int> vecEnds = PrintedColumnEnds(*pLine);
    const bool abRightLine[] = {false, true, false, false, true, false};
    CGeometry g;
    C406Component output;
    const CRunResult r = RunOutput(output, {Unit(g, {}), Unit(g, {pLine})});
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const std::vector<CSurfaceRecord> vecTexts = Recording()->Texts();
    ASSERT_EQ(vecTexts.size(), vecEnds.size());
    for (size_t i = 0; i < vecEnds.size(); ++i)
    {
        SCOPED_TRACE(vecTexts[i].strText);
        // Each column's box ends where the count says, less the half
        // character its right border line stands in.
        const int nBoxEnd = vecEnds[i] - (abRightLine[i] ? 1 : 0);
        EXPECT_NEAR(vecTexts[i].clipRight, nBoxEnd * kChar / 2.0, 1.0);
    }
    // Every border line stands before the end counted for the line.
    for (const CSurfaceRecord& line : Recording()->Lines())
        EXPECT_LE(std::max(line.x, line.x2), vecEnds.back() * kChar / 2.0);
}

TEST_F(C406CutLineTest, AFontThatCannotFitTheReportsWidthKeepsHalfItsHeightAndIsLogged)
{
    // A report line of 30000 characters: no font fits as many eights across
    // the sheet. The fit narrows the font as far as it goes and keeps at
    // least half the height asked; the font is noted once a run, however
    // many texts print in it.
    CGeometry g;
    g.nLineWidth = 30000;
    std::vector<CReportUnit*> units{Unit(g, {})};
    for (int i = 0; i < 3; ++i)
        units.push_back(Unit(g, {TextLine({{10, "Name"}, {10, "Class"}})}));
    C406Component output;
    const CRunResult r = RunOutput(output, units);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    const std::vector<CSurfaceRecord> vecTexts = Recording()->Texts();
    ASSERT_EQ(vecTexts.size(), 6u);
    for (const CSurfaceRecord& text : vecTexts)
        EXPECT_GE(2 * text.font.lfHeight, kTextLine) << text.strText << " in a font " << text.font.lfHeight << " high";
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Report layout TESTD: the font of size 4 cannot fit 30000 characters across the page at "
                              "half its height or more; the printer cuts its lines at the edge"}));
}
