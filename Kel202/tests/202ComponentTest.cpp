// Component 202 as the host sees it (its row of the report frame), and the
// subscriptions due report end to end: printed through the shipped layout to
// a PDF file whose text holds the fixture's subscriptions due per supplier.
#include "SubsDueFixture.h"
#include "testing/Tool.h"

#include "202Component.h"
#include "Kel202Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <memory>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel202test;

// Checks the definition as the host receives it: the menu ids must resolve to these texts in the
// module's string table, and the second alias must report no position.
TEST(C202ComponentTest, TheComponentRowOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "202",
                     .nBuildMask = 0x302,
                     .vecAliases = {{"Periodicals", "Reports", "Subscriptions Due", 5},
                                    {"Reports", "Periodicals", "Subscriptions Due", CDlgComponent::NoPosition}}}},
                   1);
}

TEST_F(CSubsDueFixture, PrintsTheSubscriptionsDuePerSupplierToPdf)
{
    CPdfReport report(KEL202_MODULE_DIR, m_library, "subsdue.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();

    // The script has to be registered before the component runs, because it acts while the dialog
    // is open. Scope and layout are both chosen first, as Check asks for them before Print is
    // enabled. The returned IDCANCEL closes the dialog.
    m_user.OnModal(IDD_SUBSDUE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CButton>(pDlg, IDC_202_ALL)->Click();
        GetDlgItemAs<CReportCombo>(pDlg, IDC_202_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_202_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel202", &GetMenuComponent, "202");
    ExpectNoMessageBoxes(m_user);

    const std::vector<std::string> vecLines = report.Lines();
    // Beta Weekly comes before Alpha Monthly although it was added later, which shows the order by
    // renewal date within a supplier. The P9 subscription is absent, and so the totals are 2
    // suppliers and 3 subscriptions.
    const std::vector<std::string> vecWant = {
        "Subscriptions Due Page 1",
        "All dates",
        "Acme Subscriptions",
        "01/04/2026 P2 Beta Weekly 1 45.50",
        "10/04/2026 P1 Alpha Monthly 2 120.00",
        "Best Agency",
        "31/03/2026 P3 Gamma News 1 30.00",
        "Suppliers 2 Subscriptions 3",
    };
    EXPECT_EQ(vecLines, vecWant) << report.Text();
}
