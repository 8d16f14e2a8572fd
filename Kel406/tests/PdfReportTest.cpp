// One report end to end on the PDF printer: the words printed on the page
// are the report's, in order, on the expected number of pages; real glyphs
// (not empty boxes) are what makes the text extractable. And the reading of
// a printed page itself: a word counts only where the sheet shows it.
#include "PrintFixture.h"
#include "testing/PdfReport.h"
#include "testing/Tool.h"

#include "win/PrintService.h"

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace kel406test;

namespace
{
class CPdfReportTest : public COutputTest
{
};
} // namespace

TEST_F(CPdfReportTest, ExtractedTextIsTheReportsOnTheExpectedPages)
{
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "report.pdf").string();
    m_printer.PrintToPdf(strPdf);
    CGeometry g;
    // A page of 20 text lines: a heading of one line, 18 rows and a footer.
    g.nHeight = 20 * kTextLine;
    std::vector<CReportUnit*> units{Unit(g, {})};
    CReportUnit* heading = Unit(g, {TextLine({{30, "Overdue loans"}})});
    heading->m_bHeading = 1;
    units.push_back(heading);
    CReportUnit* footer = Unit(g, {TextLine({{20, "Page xPAGEx"}})});
    footer->m_bFooter = 1;
    units.push_back(footer);
    const int nRows = 40;
    for (int i = 0; i < nRows; ++i)
    {
        std::string strName = "Borrower " + std::to_string(i + 1);
        units.push_back(Unit(g, {TextLine({{20, strName}, {10, "B" + std::to_string(1000 + i)}})}));
    }
    C406Component output;
    CRunResult r = RunOutput(output, units);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;

    const std::string strInfo = RunTool("pdfinfo '" + strPdf + "' 2>&1");
    EXPECT_NE(strInfo.find("Title:           TESTD: Report: Kel"), std::string::npos) << strInfo;
    const size_t nPages = strInfo.find("Pages:");
    ASSERT_NE(nPages, std::string::npos) << strInfo;
    EXPECT_EQ(std::stoi(strInfo.substr(nPages + 6)), 3) << strInfo;

    // Every row once, in order, each page under the heading; a single
    // footer prints on the last page (and on pages that end inside a unit).
    std::vector<std::string> vecLines = PrintedLines(strPdf);
    std::vector<std::string> vecRows;
    int nHeadings = 0;
    for (const std::string& strLine : vecLines)
        if (strLine == "Overdue loans")
            ++nHeadings;
        else if (strLine.rfind("Borrower", 0) == 0)
            vecRows.push_back(strLine);
    std::vector<std::string> vecWant;
    for (int i = 0; i < nRows; ++i)
        vecWant.push_back("Borrower " + std::to_string(i + 1) + " B" + std::to_string(1000 + i));
    EXPECT_EQ(vecRows, vecWant);
    EXPECT_EQ(nHeadings, 3);
    ASSERT_FALSE(vecLines.empty());
    EXPECT_EQ(vecLines.front(), "Overdue loans");
    EXPECT_EQ(vecLines.back(), "Page 3");
    EXPECT_EQ(vecLines.size(), vecRows.size() + 4);
}

TEST_F(CPdfReportTest, RightAlignedTextOfALineWiderThanTheReportPrintsWhole)
{
    // The columns and their gaps make 81 characters on an 80-character
    // report: the last column reaches past the sheet's printable edge.
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "right.pdf").string();
    m_printer.PrintToPdf(strPdf);
    CGeometry g;
    constexpr int B = 0x01;
    const std::vector<std::string> vecWords = {"Credit", "Paid", "Total", "fill", "Ref"};
    std::vector<CReportUnit*> units{Unit(g, {})};
    std::vector<std::string> vecWant;
    for (int nStyle : {B, 0})
        for (const std::string& strWord : vecWords)
        {
            units.push_back(Unit(g, {TextLine({{11, "Date", 1, 0, 4, nStyle}, {14, "B"}, {21, "N"}, {11, "R"},
                                               {9, "Debit", 2, 0, 4, nStyle}, {10, strWord, 2, 0, 4, nStyle}})}));
            vecWant.push_back("Date B N R Debit " + strWord);
        }
    C406Component output;
    CRunResult r = RunOutput(output, units);
    ASSERT_EQ(r.nSucceeded, 1) << r.strReason;
    EXPECT_EQ(PrintedLines(strPdf), vecWant) << CPrintedPdf(strPdf).Unprinted();
}

TEST(CPrintedPdfTest, OnlyWordsWholeInsideThePrintableAreaCount)
{
    char szFolder[] = "/tmp/kel-printed-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strPdf = std::string(szFolder) + "/words.pdf";
    {
        auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 600);
        ASSERT_NE(pSurface, nullptr);
        ASSERT_GT(pSurface->StartDoc("Words"), 0);
        ASSERT_GT(pSurface->StartPage(), 0);
        pSurface->SetMapMode(MM_HIMETRIC);
        const int nRight = 19000;  // the printable width of A4 less 10 mm at either side, in 0.01 mm
        pSurface->ExtTextOut(0, 0, 0, nullptr, "Whole");
        // Clipped by its box after its first letters, as a column too narrow
        // for its text cuts it.
        const CLogRect rcClip{0, -1000, 600, -1600};
        pSurface->ExtTextOut(0, -1000, ETO_CLIPPED, &rcClip, "Clipped12345");
        // Across the right edge of the printable area, and wholly in the margin.
        pSurface->ExtTextOut(nRight - 500, -2000, 0, nullptr, "Across");
        pSurface->ExtTextOut(nRight + 200, -3000, 0, nullptr, "M");
        pSurface->ExtTextOut(5000, -4000, 0, nullptr, "Last");
        // Narrow glyphs at a word's end in a condensed face, as a report
        // prints figures: URW's "1" inks only the first half of its advance.
        CLogFont lf;
        lf.SetFaceName("Nimbus Sans");
        lf.lfHeight = 424;
        lf.lfWidth = 90;
        std::unique_ptr<CPrintFont> pNarrow(pSurface->CreateFontIndirect(lf));
        ASSERT_NE(pNarrow, nullptr);
        pSurface->SelectFont(pNarrow.get());
        pSurface->ExtTextOut(0, -5000, 0, nullptr, "Page 1");
        pSurface->ExtTextOut(0, -6000, 0, nullptr, "10");
        // (At places a part of a rendered pixel apart.)
        for (int i = 0; i < 8; ++i)
            pSurface->ExtTextOut(i * 1002, -7000, 0, nullptr, "1");
        // Cut by its box after its first glyphs, in the narrow face too.
        const CLogRect rcNarrow{0, -8000, 300, -8600};
        pSurface->ExtTextOut(0, -8000, ETO_CLIPPED, &rcNarrow, "Cut1111");
        pSurface->SelectFont(nullptr);
        pSurface->EndPage();
        ASSERT_GT(pSurface->EndDoc(), 0);
    }
    const CPrintedPdf printed(strPdf);
    EXPECT_EQ(printed.GetPages(), 1);
    EXPECT_EQ(printed.Lines(), (std::vector<std::string>{"Whole", "Last", "Page 1", "10", "1 1 1 1 1 1 1 1"})) << printed.Unprinted();
    std::vector<std::string> vecWords;
    for (const SPdfWord& word : printed.Words())
        vecWords.push_back(word.strText + (word.bInside ? "" : " outside") + (word.bInked ? "" : " not inked"));
    // The text layer still holds every word.
    EXPECT_EQ(vecWords, (std::vector<std::string>{"Whole", "Clipped12345 not inked", "Across outside", "M outside",
                                                   "Last", "Page", "1", "10", "1", "Cut1111 not inked", "1", "1", "1", "1",
                                                   "1", "1", "1"}));
    std::filesystem::remove_all(szFolder);
}
