// Component 265 as the host sees it (the report frame's row of this
// module), and the accession register end to end through the shipped
// layout: the accession numbers of a range, in order, in the PDF's text.
#include "AccessionFixture.h"
#include "testing/Tool.h"

#include "265Component.h"
#include "Kel265Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/ScriptedPrinter.h"

#include <memory>
#include <regex>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel265test;

TEST(C265ComponentTest, TheAccessionRegisterRowOfTheFrame)
{
    std::unique_ptr<CQorComponent> p(GetMenuComponent(0));
    auto* pComponent = dynamic_cast<CDlgComponent*>(p.get());
    ASSERT_NE(pComponent, nullptr);
    EXPECT_STREQ(pComponent->GetID(), "265");
    EXPECT_EQ(pComponent->GetFlags(), 66);
    EXPECT_EQ(pComponent->m_nDialog, 1);
    EXPECT_EQ(pComponent->m_nBuildMask, 0x100u);
    EXPECT_EQ(pComponent->m_Permission.GetNeeded() & CPermission::RightPrint, CPermission::RightPrint);
    EXPECT_EQ(pComponent->GetAliasPart(0, 0), CText("Reports"));
    EXPECT_EQ(pComponent->GetAliasPart(0, 1), CText("Management"));
    EXPECT_EQ(pComponent->GetAliasPart(1, 0), CText("Management"));
    EXPECT_EQ(pComponent->GetAliasPart(1, 1), CText("Reports"));
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(pComponent->GetAliasPart(i, 2), CText("Accession Register"));
    EXPECT_EQ(pComponent->GetAliasPosition(0), 70u);
    EXPECT_EQ(pComponent->GetAliasPosition(1), 40u);
    EXPECT_EQ(pComponent->GetAliasPart(2, 0), CText());
    EXPECT_EQ(pComponent->GetAliasPart(0, 3), CText());
    EXPECT_EQ(GetMenuComponent(1), nullptr);
}

namespace
{
class C265EndToEndTest : public CAccessionFixture
{
};
} // namespace

TEST_F(C265EndToEndTest, TheAccessionNumbersOfTheRangeInOrder)
{
    CLoadedModule processor(KEL265_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL265_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "accession.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();
    CMenuComponents::RegisterModule("Kel265", &GetMenuComponent);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("265"));
    ASSERT_NE(pComponent, nullptr);
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    m_user.OnModal(IDD_ACCESSION, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CReportCombo>(pDlg, IDC_265_FORMAT)->ChooseLayout("01");
        for (int nID : {IDC_265_NUMBER_RANGE, IDC_265_DATE_ALL, IDC_265_BARCODE_ALL})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        pDlg->SetDlgItemText(IDC_265_NUMBER_FROM, "A002");
        pDlg->SetDlgItemText(IDC_265_NUMBER_TO, "B001");
        GetDlgItemAs<CButton>(pDlg, IDC_265_PRINT)->Click();
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    for (const auto& box : m_user.MessageBoxes())
        ADD_FAILURE() << "unexpected message: " << box.strText;
    pComponent.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);

    // The fixture's accession numbers from A002 to B001, in their order.
    const std::vector<std::string> vecWant = {"A002", "A003", "A004", "B001"};
    const std::string strText = RunTool("pdftotext -layout '" + strPdf + "' - 2>&1");
    std::vector<std::string> vecFound;
    for (const std::string& strLine : FoldedLines(strText))
    {
        std::smatch match;
        if (std::regex_search(strLine, match, std::regex("^([AB]\\d{3}) ")))
            vecFound.push_back(match[1]);
    }
    EXPECT_EQ(vecFound, vecWant) << strText;
    EXPECT_NE(strText.find("Accession numbers from A002 To B001"), std::string::npos) << strText;
}
