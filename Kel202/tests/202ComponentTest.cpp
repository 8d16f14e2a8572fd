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
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <memory>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel202test;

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
    CLoadedModule processor(KEL202_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL202_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "subsdue.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();

    CMenuComponents::RegisterModule("Kel202", &GetMenuComponent);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("202"));
    ASSERT_NE(pComponent, nullptr);
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    m_user.OnModal(IDD_SUBSDUE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CButton>(pDlg, IDC_202_ALL)->Click();
        GetDlgItemAs<CReportCombo>(pDlg, IDC_202_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_202_PRINT)->Click();
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    for (const auto& box : m_user.MessageBoxes())
        ADD_FAILURE() << "unexpected message: " << box.strText;
    pComponent.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);

    const std::vector<std::string> vecLines = FoldedLines(RunTool("pdftotext -layout '" + strPdf + "' - 2>&1"));
    const std::vector<std::string> vecWant = {
        "Subscriptions Due",
        "All dates",
        "Acme Subscriptions",
        "01/04/2026 P2 Beta Weekly 1 45.50",
        "10/04/2026 P1 Alpha Monthly 2 120.00",
        "Best Agency",
        "31/03/2026 P3 Gamma News 1 30.00",
        "Suppliers 2 Subscriptions 3",
    };
    EXPECT_EQ(vecLines, vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}
