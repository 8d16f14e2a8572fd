// Component 215 as the host sees it, and the order forms end to end: the
// component opened, the list generated and a format chosen by the script,
// printed through the shipped layout to a PDF file whose text holds each
// supplier's lines and totals.
#include "SubOrderFixture.h"
#include "testing/Tool.h"

#include "215Component.h"
#include "Kel215Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/QorListCtrl.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/ScriptedPrinter.h"

#include "VUMAX32/LIssues.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"

#include <map>
#include <memory>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel215test;

TEST(C215ComponentTest, TheFrameRowOfTheComponent)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "215",
                     .nBuildMask = 0x102,
                     .vecAliases = {{"Periodicals", "Reports", "Order Subscriptions", 5},
                                    {"Reports", "Periodicals", "Order Subscriptions", 10}},
                     .bOnlyTheseRights = true}},
                   1);
}

namespace
{

class C215EndToEndTest : public CSubOrderFixture
{
};

} // namespace

TEST_F(C215EndToEndTest, WithoutTheRightForComponent215PrintStaysDisabled)
{
    CQorControl::SetOperatorRights("31 215=0");
    CMenuComponents::RegisterModule("Kel215", &GetMenuComponent);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("215"));
    ASSERT_NE(pComponent, nullptr);
    bool bPrint = true;
    int nRows = 0;
    m_user.OnModal(IDD_PERSUBORDER, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CReportCombo>(pDlg, IDC_215_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_215_GENERATE)->Click();
        nRows = GetDlgItemAs<CQorListCtrl>(pDlg, IDC_215_LIST)->GetItemCount();
        bPrint = pDlg->GetDlgItem(IDC_215_PRINT)->IsWindowEnabled();
        return IDCANCEL;
    });
    (void)pComponent->Do(true);
    pComponent.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);
    CQorControl::SetOperatorRights("");
    EXPECT_EQ(nRows, 5);
    EXPECT_FALSE(bPrint);
}

TEST_F(C215EndToEndTest, PrintsOneOrderFormPerSupplierToPdf)
{
    CPdfReport report(KEL215_MODULE_DIR, m_library, "orders.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();

    CMenuComponents::RegisterModule("Kel215", &GetMenuComponent);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("215"));
    ASSERT_NE(pComponent, nullptr);
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    CText strFormats;
    int nRowsAfter = -1;
    m_user.OnModal(IDD_PERSUBORDER, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_215_FORMAT);
        pFormats->GetLBText(0, strFormats);
        GetDlgItemAs<CButton>(pDlg, IDC_215_ALL_SUPPLIERS)->Click();
        pFormats->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_215_GENERATE)->Click();
        m_user.ExpectMessageBox(
            "Has the report printed successfully?  Do you wish to proceed with automatic issue generation?", IDYES);
        GetDlgItemAs<CButton>(pDlg, IDC_215_PRINT)->Click();
        nRowsAfter = GetDlgItemAs<CQorListCtrl>(pDlg, IDC_215_LIST)->GetItemCount();
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    EXPECT_EQ(strFormats, CText("01 Subscription order form"));
    ASSERT_EQ(m_user.MessageBoxes().size(), 1u);  // the question alone
    pComponent.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);

    // Worked out from the fixture: ABC orders P1 (2 + 1 copies, 10.25 + 4.50),
    // P2 twice (1.15 each); XYZ orders P3 (3 copies, 12.50). AB orders nothing.
    const std::vector<std::string> vecLines = report.Lines();
    const std::vector<std::string> vecWant = {
        "Subscription Order",
        "Supplier ABC Acme Subscriptions",
        "Title Copies Start Finish Cost",
        "Monthly Maths 3 01/01/2025 31/12/2025 14.75",
        "Daily News 1 01/02/2025 31/01/2026 1.15",
        "Daily News 1 01/04/2025 31/03/2026 1.15",
        "Total 5 17.05",
        "Ordered by Jo Smith",
        "Subscription Order",
        "Supplier XYZ Xylo News",
        "Title Copies Start Finish Cost",
        "Weekly World 3 01/03/2025 27/02/2026 12.50",
        "Total 3 12.50",
        "Ordered by Jo Smith",
    };
    EXPECT_EQ(vecLines, vecWant) << report.Text();

    // After Yes every row was renewed and its issues written: the 15th of
    // each month for P1 (twice, one per subscription), the 1st for P2 from
    // February and from April, Mondays for P3 from 3 March 2025.
    EXPECT_EQ(nRowsAfter, 0);
    CLIssues issues;
    ASSERT_TRUE(issues.MustUse(0, 1));
    std::map<std::string, std::vector<std::string>> mapIssues;
    for (int bOn = issues.GoTop(); bOn; bOn = issues.Skip())
        mapIssues[issues.GetString("PERCODE").str() + "-" + issues.GetString("SUBNUMBER").str()].push_back(
            issues.GetDate("ISSUE").Export(-2).str() + " " + issues.GetString("DESC").str());
    const auto Monthly = [](int nDay, int nMonth, int nYear, int nFirst) {
        std::vector<std::string> vec;
        for (int i = 0; i < 12; ++i)
            vec.push_back(CDate(nDay, (nMonth - 1 + i) % 12 + 1, nYear + (nMonth - 1 + i) / 12).Export(-2).str() +
                          " No. " + std::to_string(nFirst + i));
        return vec;
    };
    EXPECT_EQ(mapIssues["P1-1"], Monthly(15, 1, 2025, 1));
    // P1-1 is the library's own: the second numbers on from it.
    EXPECT_EQ(mapIssues["P1-2"], Monthly(15, 1, 2025, 13));
    EXPECT_EQ(mapIssues["P2-1"], Monthly(1, 2, 2025, 1));
    // P2's are not the library's: its numbering stays.
    EXPECT_EQ(mapIssues["P2-3"], Monthly(1, 4, 2025, 1));
    ASSERT_EQ(mapIssues["P3-1"].size(), 52u);
    EXPECT_EQ(mapIssues["P3-1"].front(), "03/03/2025 No. 1");
    EXPECT_EQ(mapIssues["P3-1"].back(), "23/02/2026 No. 52");
    EXPECT_EQ(mapIssues.size(), 5u);
}
