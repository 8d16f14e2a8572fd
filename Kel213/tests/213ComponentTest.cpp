// Component 213 as the host sees it (its row of the report frame), and the
// expired issues report end to end: printed through the shipped layout to
// a PDF file whose text holds the fixture's expired issues.
#include "ExpiredIssuesFixture.h"
#include "testing/Tool.h"

#include "213Component.h"
#include "Kel213Ids.h"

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

// The C linkage has to match the exported function, or the name will not be found at link time.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel213test;

TEST(C213ComponentTest, TheComponentRowOfTheFrame)
{
    // The second alias has no fixed place: its 0xFFFFFFFF in the definition is expected here as
    // NoPosition.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "213",
                     .nBuildMask = 0x102,
                     .vecAliases = {{"Periodicals", "Reports", "Expired issues", 30},
                                    {"Reports", "Periodicals", "Expired issues", CDlgComponent::NoPosition}}}},
                   1);
}

TEST_F(CExpiredIssuesFixture, PrintsTheExpiredIssuesToPdf)
{
    CPdfReport report(KEL213_MODULE_DIR, m_library, "expired.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();

    // The script is registered before the component runs, because the dialog is modal and the test
    // gets no other chance to fill it in. Returning IDCANCEL ends the dialog after the one print.
    m_user.OnModal(IDD_EXPIREDISSUES, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_213_ASAT, "16/03/2026");
        GetDlgItemAs<CReportCombo>(pDlg, IDC_213_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_213_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel213", &GetMenuComponent, "213");
    // Shows that the run did not stop at the "Nothing to print" message.
    ExpectNoMessageBoxes(m_user);

    const std::vector<std::string> vecLines = report.Lines();
    // With two months A1 is kept until 15/03/2026 and A2 until 10/03, both before 16/03, while A3
    // is kept until 01/05. With twelve months E1 ended on 01/01/2025 and E2 lasts until
    // 01/01/2027. That leaves three issues, and A1 comes before A2 although its date is later.
    const std::vector<std::string> vecWant = {
        "Expired Issues Page 1",
        "Expired as at 16/03/2026",
        "Issue date Barcode",
        "Alpha Monthly",
        "15/01/2026 A1",
        "10/01/2026 A2",
        "Epsilon Annual",
        "01/01/2024 E1",
        "Issues 3",
    };
    EXPECT_EQ(vecLines, vecWant) << report.Text();
}
