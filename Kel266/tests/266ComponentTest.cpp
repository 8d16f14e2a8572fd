// Component 266 as the host sees it (the report frame's table of this
// module), and the shelf list end to end: the component opened, a
// call-number range set by the script, printed through the shipped layout
// to a PDF file whose text holds the copies in call-number order.
#include "ShelfListFixture.h"
#include "testing/Tool.h"

#include "266Component.h"
#include "Kel266Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/CallRangeDlg.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <algorithm>
#include <memory>
#include <vector>

// Checks the component from outside, through GetMenuComponent. The first test compares its table
// of components; the others run component 266 over the fixture library. Each of those scripts the
// dialog beforehand, since RunReportComponent opens it and the script then makes the choices,
// clicks Print and closes it. The text of the resulting PDF is compared with lines worked out from
// the fixture or written by hand, so a change to the fixture's copies or to a layout's wording
// shows up here.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel266test;

TEST(C266ComponentTest, ReportComponentOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "266",
                     .nBuildMask = 0x100,
                     .vecAliases = {{"Reports", "Management", "Shelf List", 75},
                                    {"Management", "Reports", "Shelf List", 55}}}},
                   1);
}

namespace
{

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class C266EndToEndTest : public CShelfListFixture
{
};

} // namespace

TEST_F(C266EndToEndTest, PrintsTheCopiesInCallNumberOrderToPdf)
{
    // Copies from A to B 599 in call-number order, by plain rules, each with
    // its title's parts under it.
    std::vector<const SCopy*> vecCopies;
    for (const SCopy& copy : kCopies)
    {
        // The location is padded to three characters before the class: C3 gives "B  598", inside
        // the range, and C5 gives "P  050", outside. Cutting the call number to six characters at
        // the upper end lets a class that goes on after 599, such as 599.5, still count as within
        // it.
        const std::string strCall = (std::string(copy.pszLocation) + "   ").substr(0, 3) + copy.pszClass;
        if (strCall >= "A  " && strCall.substr(0, 6) <= "B  599")
            vecCopies.push_back(&copy);
    }
    // The order becomes C1, C2, C4, C3: A 700, A 710, B 100, B 598.
    std::sort(vecCopies.begin(), vecCopies.end(), [](const SCopy* a, const SCopy* b) {
        return std::string(a->pszLocation) + a->pszClass < std::string(b->pszLocation) + b->pszClass;
    });
    std::vector<std::string> vecWant = {"Shelf List Page 1", "Call numbers from A to B 599", "Call number Barcode Title"};
    for (const SCopy* pCopy : vecCopies)
    {
        for (const STitle& title : kTitles)
            if (std::string(title.pszBrlk) == pCopy->pszBrlk)
                vecWant.push_back(std::string(pCopy->pszLocation) + " " + pCopy->pszClass + " " + pCopy->pszBarcode +
                                  " " + title.pszTitle);
        // T9 is the part of T1, so its title follows both C1 and C2.
        if (std::string(pCopy->pszBrlk) == "T1")
            vecWant.push_back("Painting volume 2");
    }
    vecWant.push_back("Copies " + std::to_string(vecCopies.size()));
    // Guards the expectation itself: were the selection above to come out empty, little more than
    // headings would be compared.
    ASSERT_EQ(vecCopies.size(), 4u);

    CPdfReport report(KEL266_MODULE_DIR, m_library, "shelf.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.OnModal(IDD_SHELFLIST, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        for (int nID : {IDC_CALL_RANGE, IDC_266_DATE_ALL, IDC_266_REFNO_ALL})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        // The lower class stays empty, so the range starts at the beginning of location A and the
        // heading names A alone.
        pDlg->SetDlgItemText(IDC_CALL_LOC_FROM, "A");
        pDlg->SetDlgItemText(IDC_CALL_LOC_TO, "B");
        pDlg->SetDlgItemText(IDC_CALL_CLAS_TO, "599");
        EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_266_FORMAT)->ChooseLayout("01"));
        // Print comes last because it waits for a format and all three choices.
        GetDlgItemAs<CButton>(pDlg, IDC_266_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel266", &GetMenuComponent, "266");
    ExpectNoMessageBoxes(m_user);
    EXPECT_EQ(report.Lines(), vecWant);
}

TEST_F(C266EndToEndTest, TheOtherShippedLayoutsPrint)
{
    // Layout 02 puts C3 before C4 because copies stand by barcode within a location, while layout
    // 03 sorts by class first, so 100 comes before 598. Layout 04 prints the periodical's own
    // title and puts C6, issued in January, before C5, issued in February.
    const struct
    {
        const char* pszLayout;
        std::vector<std::string> vecWant;
    } aCases[] = {
        {"02",
         {"Shelf List by Location Page 1", "All call numbers", "Location", "Barcode Title", "A", "C1 Painting", "C2 Painting", "B", "C3 Birds on video",
          "C4 Birds on video", "P", "C5 Nature", "C6 Nature"}},
        {"03",
         {"Shelf List by Classification Page 1", "All call numbers", "Call number Barcode Loc. Title", "050 C5 P Nature", "050 C6 P Nature",
          "100 C4 B Birds on video", "598 C3 B Birds on video", "700 C1 A Painting", "710 C2 A Painting"}},
        {"04", {"Shelf List of Periodicals Page 1", "All call numbers", "Title Issue date Barcode Location", "Nature monthly 01/01/2024 C6 P",
                "Nature monthly 01/02/2024 C5 P"}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszLayout);
        CPdfReport report(KEL266_MODULE_DIR, m_library, (std::string("shelf") + c.pszLayout + ".pdf").c_str());
        ASSERT_TRUE(report.IsLoaded()) << report.GetError();
        m_user.OnModal(IDD_SHELFLIST, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            for (int nID : {IDC_CALL_ALL, IDC_266_DATE_ALL, IDC_266_REFNO_ALL})
                GetDlgItemAs<CButton>(pDlg, nID)->Click();
            EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_266_FORMAT)->ChooseLayout(c.pszLayout));
            GetDlgItemAs<CButton>(pDlg, IDC_266_PRINT)->Click();
            return IDCANCEL;
        });
        RunReportComponent("Kel266", &GetMenuComponent, "266");
        ExpectNoMessageBoxes(m_user);
        // Cleared after the check, so that the next layout starts without this one's records.
        m_user.ClearRecords();
        EXPECT_EQ(report.Lines(), c.vecWant);
    }
}

// T2 has no parts, so each added copy takes a single line; the six fixture copies are listed as
// well.
TEST_F(C266EndToEndTest, EveryPageOfALongShelfListHasItsNumberAndTheHeadings)
{
    // 80 more copies of one title: the list runs over two pages.
    for (int i = 0; i < 80; ++i)
        m_library.AddCopy(("D" + std::to_string(100 + i)).c_str(), "T2",
                          {{"LOCATION", "D"}, {"DEWCLASS", std::to_string(100 + i).c_str()}});
    CPdfReport report(KEL266_MODULE_DIR, m_library, "long.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.OnModal(IDD_SHELFLIST, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        for (int nID : {IDC_CALL_ALL, IDC_266_DATE_ALL, IDC_266_REFNO_ALL})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_266_FORMAT)->ChooseLayout("01"));
        GetDlgItemAs<CButton>(pDlg, IDC_266_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel266", &GetMenuComponent, "266");
    ExpectNoMessageBoxes(m_user);

    const CPrintedPdf printed = report.Printed();
    ASSERT_EQ(printed.GetPages(), 2) << report.Text();
    int nCopies = 0;
    for (int nPage = 1; nPage <= printed.GetPages(); ++nPage)
    {
        SCOPED_TRACE(nPage);
        const std::vector<std::string> vecLines = printed.Lines(nPage);
        // Three headings and at least one copy; this also keeps the indexes below in range.
        ASSERT_GE(vecLines.size(), 4u);
        EXPECT_EQ(vecLines[0], "Shelf List Page " + std::to_string(nPage));
        EXPECT_EQ(vecLines[1], "All call numbers");
        EXPECT_EQ(vecLines[2], "Call number Barcode Title");
        // The blank before D1 matches the barcodes D100 to D179 and not the call number, which
        // reads "D 100"; the fixture's own barcodes start with C. A line counts once at most.
        for (const std::string& strLine : vecLines)
            nCopies += strLine.find(" D1") != std::string::npos ? 1 : 0;
    }
    // Every copy printed once, with its call number.
    EXPECT_EQ(nCopies, 80);
    EXPECT_NE(printed.Text().find("D 100 D100 Birds on video"), std::string::npos) << printed.Text();
}
