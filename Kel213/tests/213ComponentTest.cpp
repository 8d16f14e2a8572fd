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
#include "testing/ScriptedPrinter.h"

#include <memory>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel213test;

TEST(C213ComponentTest, TheComponentRowOfTheFrame)
{
    std::unique_ptr<CQorComponent> p(GetMenuComponent(0));
    ASSERT_NE(p, nullptr);
    auto* pComponent = dynamic_cast<CDlgComponent*>(p.get());
    ASSERT_NE(pComponent, nullptr);
    EXPECT_STREQ(pComponent->GetID(), "213");
    EXPECT_EQ(pComponent->GetFlags(), 66);
    EXPECT_EQ(pComponent->m_nDialog, 1);
    EXPECT_EQ(pComponent->m_nBuildMask, 0x102u);
    EXPECT_EQ(pComponent->m_Permission.GetNeeded() & CPermission::RightPrint, CPermission::RightPrint);
    EXPECT_EQ(pComponent->GetAliasPart(0, 0), CText("Periodicals"));
    EXPECT_EQ(pComponent->GetAliasPart(0, 1), CText("Reports"));
    EXPECT_EQ(pComponent->GetAliasPart(0, 2), CText("Expired issues"));
    EXPECT_EQ(pComponent->GetAliasPosition(0), 30u);
    EXPECT_EQ(pComponent->GetAliasPart(1, 0), CText("Reports"));
    EXPECT_EQ(pComponent->GetAliasPart(1, 1), CText("Periodicals"));
    EXPECT_EQ(pComponent->GetAliasPart(1, 2), CText("Expired issues"));
    EXPECT_EQ(pComponent->GetAliasPosition(1), 0xFFFFFFFFu);
    EXPECT_EQ(pComponent->GetAliasPart(2, 0), CText());
    EXPECT_EQ(GetMenuComponent(1), nullptr);
}

TEST_F(CExpiredIssuesFixture, PrintsTheExpiredIssuesToPdf)
{
    CLoadedModule processor(KEL213_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL213_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "expired.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();

    CMenuComponents::RegisterModule("Kel213", &GetMenuComponent);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("213"));
    ASSERT_NE(pComponent, nullptr);
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    m_user.OnModal(IDD_EXPIREDISSUES, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_213_ASAT, "16/03/2026");
        GetDlgItemAs<CReportCombo>(pDlg, IDC_213_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_213_PRINT)->Click();
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    for (const auto& box : m_user.MessageBoxes())
        ADD_FAILURE() << "unexpected message: " << box.strText;
    pComponent.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);

    const std::vector<std::string> vecLines = FoldedLines(RunTool("pdftotext -layout '" + strPdf + "' - 2>&1"));
    const std::vector<std::string> vecWant = {
        "Expired Issues",
        "Expired as at 16/03/2026",
        "Issue date Barcode",
        "Alpha Monthly",
        "15/01/2026 A1",
        "10/01/2026 A2",
        "Epsilon Annual",
        "01/01/2024 E1",
        "Issues 3",
    };
    EXPECT_EQ(vecLines, vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
}
