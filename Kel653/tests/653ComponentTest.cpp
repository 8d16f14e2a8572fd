// Component 653 as the host sees it (the report frame's row of this
// module), and the collection statistics end to end through the shipped
// layout: the 22 class rows and the totals as the fixture's copies give
// them.
#include "CollStatFixture.h"
#include "testing/Tool.h"

#include "653Component.h"
#include "Kel653Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <cstdio>
#include <memory>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel653test;

// Both menu paths must lead to the same item, as "Management" and "Reports" each list it under the
// other.
TEST(C653ComponentTest, TheCollectionStatisticsRowOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "653",
                     .nBuildMask = 0x1133,
                     .vecAliases = {{"Management", "Reports", "Collection Statistics (by Classification)", 30},
                                    {"Reports", "Management", "Collection Statistics (by Classification)", 30}}}},
                   1);
}

namespace
{
// Adds nothing to the fixture; it gives the test a suite name of its own.
class C653EndToEndTest : public CCollStatFixture
{
};
} // namespace

TEST_F(C653EndToEndTest, EveryClassRowWithItsSharesAndTheTotals)
{
    CPdfReport report(KEL653_MODULE_DIR, m_library, "collstat.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    // Acts for the operator and must be in place before RunReportComponent opens the dialog. OK
    // prints while the dialog stays open, so the handler then returns IDCANCEL to close it.
    m_user.OnModal(IDD_COLLSTAT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CReportCombo>(pDlg, IDC_653_FORMAT)->ChooseLayout("01");
        // The date group gets a From and no To, so it has no upper limit.
        for (int nID : {IDC_653_DATE_RANGE, IDC_653_BARCODE_ALL, IDC_653_SUPPLIER_ALL})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        pDlg->SetDlgItemText(IDC_653_DATE_FROM, "01/03/2024");
        GetDlgItemAs<CButton>(pDlg, IDC_653_OK)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel653", &GetMenuComponent, "653");
    ExpectNoMessageBoxes(m_user);

    // From 1 March 2024: A C11, C12, C13 (60.00); B C42 (25.00); Z C51
    // (40.00); C21 of class M counts nowhere. 3 titles, 5 copies, 125.00.
    struct SRow
    {
        char cClass;
        int nTitles;
        int nCopies;
        double fCost;
    };
    // The classes that have copies; every other letter keeps the zero row set up in the loop.
    const SRow aCounted[] = {{'A', 1, 3, 60}, {'B', 1, 1, 25}, {'Z', 1, 1, 40}};
    std::vector<std::string> vecWant = {"Collection Statistics by Classification Page 1", "Accession Date: 01/03/2024",
                                        "Class Titles % Copies % Cost %"};
    // The 22 class letters in print order. L, M, W and Y are not among them, which is why C21 of
    // class M has no row and is missing from the totals.
    for (const char* p = "ABCDEFGHIJKNOPQRSTUVXZ"; *p; ++p)
    {
        SRow row{*p, 0, 0, 0};
        for (const SRow& counted : aCounted)
            if (counted.cClass == *p)
                row = counted;
        char sz[160];
        // Each share is taken of the report's own totals. Row A gives "A Code A 1 33.33 3 60.00
        // 60.00 48.00": 1 of 3 titles, 3 of 5 copies and 60 of 125 in cost. The factor 100.0 keeps
        // the division of the counts from being cut to whole numbers.
        std::snprintf(sz, sizeof sz, "%c Code %c %d %.2f %d %.2f %.2f %.2f", *p, *p, row.nTitles,
                      row.nTitles * 100.0 / 3, row.nCopies, row.nCopies * 100.0 / 5, row.fCost,
                      row.fCost * 100.0 / 125);
        vecWant.push_back(sz);
    }
    // The total line carries no shares.
    vecWant.push_back("Total 3 5 125.00");
    EXPECT_EQ(report.Lines(), vecWant)
        << report.Text("-layout");
}
