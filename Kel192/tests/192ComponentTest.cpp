// The three components as the host sees them (their rows of the report
// frame), and the claims for late orders end to end: printed through the
// shipped layout to a PDF file whose text holds one claim per supplier with
// its late lines, as the fixture says.
#include "LateOrderFixture.h"
#include "testing/Tool.h"

#include "Kel192Ids.h"

#include "KELCPNT/DlgComponent.h"
#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/ScriptedPrinter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel192test;

namespace
{

struct SAliasRow
{
    const char* pszMenu;
    const char* pszSubmenu;
    const char* pszItem;
    unsigned nPosition;
};

struct SFrameRow
{
    unsigned nIndex;
    const char* pszNumber;
    unsigned nBuildMask;
    SAliasRow aAliases[2];
};

const SFrameRow s_aRows[] = {
    {0, "192", 0x102,
     {{"Acquisitions", "Reports", "Claims for Late Orders", 20},
      {"Reports", "Acquisitions", "Claims for Late Orders", 0xFFFFFFFF}}},
    {1, "1192", 0x102,
     {{"Acquisitions", "Reports", "Cancelled orders", 40},
      {"Reports", "Acquisitions", "Cancelled orders", 0xFFFFFFFF}}},
    {2, "1193", 0x1133,
     {{"Acquisitions", "Reports", "Ordering Statistics", 45},
      {"Reports", "Acquisitions", "Ordering Statistics", 45}}},
};

} // namespace

TEST(C192ComponentTest, TheComponentRowsOfTheFrame)
{
    for (const SFrameRow& row : s_aRows)
    {
        SCOPED_TRACE(row.pszNumber);
        std::unique_ptr<CQorComponent> p(GetMenuComponent(row.nIndex));
        ASSERT_NE(p, nullptr);
        auto* pComponent = dynamic_cast<CDlgComponent*>(p.get());
        ASSERT_NE(pComponent, nullptr);
        EXPECT_STREQ(pComponent->GetID(), row.pszNumber);
        EXPECT_EQ(pComponent->GetFlags(), 66);
        EXPECT_EQ(pComponent->m_nDialog, 1);
        EXPECT_EQ(pComponent->m_nBuildMask, row.nBuildMask);
        EXPECT_EQ(pComponent->m_Permission.GetNeeded() & CPermission::RightPrint, CPermission::RightPrint);
        for (unsigned nAlias = 0; nAlias < 2; ++nAlias)
        {
            const SAliasRow& alias = row.aAliases[nAlias];
            EXPECT_EQ(pComponent->GetAliasPart(nAlias, 0), CText(alias.pszMenu));
            EXPECT_EQ(pComponent->GetAliasPart(nAlias, 1), CText(alias.pszSubmenu));
            EXPECT_EQ(pComponent->GetAliasPart(nAlias, 2), CText(alias.pszItem));
            EXPECT_EQ(pComponent->GetAliasPosition(nAlias), alias.nPosition);
        }
        EXPECT_EQ(pComponent->GetAliasPart(2, 0), CText());
        EXPECT_EQ(pComponent->GetAliasPart(0, 3), CText());
        EXPECT_EQ(pComponent->GetAliasPosition(2), 0xFFFFFFFFu);
    }
    EXPECT_EQ(GetMenuComponent(3), nullptr);
}

TEST_F(CLateOrderFixture, PrintsOneClaimPerSupplierWithItsLateLinesToPdf)
{
    CLoadedModule processor(KEL192_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL192_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(m_library.GetHome()) / "claims.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();
    const char* pszMessage = "Please deliver these items or tell us when they will come.";

    CMenuComponents::RegisterModule("Kel192", &GetMenuComponent);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("192"));
    ASSERT_NE(pComponent, nullptr);
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    m_user.OnModal(IDD_LATEORDER, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CButton>(pDlg, IDC_192_ALL)->Click();
        pDlg->SetDlgItemText(IDC_192_MESSAGE, pszMessage);
        GetDlgItemAs<CReportCombo>(pDlg, IDC_192_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_192_PRINT)->Click();
        return IDCANCEL;
    });
    m_user.ExpectMessageBox("Did the claims for late orders print successfully?", IDYES, "Orders", MB_YESNO);
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    pComponent.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);

    // The late lines of the fixture per supplier (Blank with the date its
    // order gave it when the dialog opened), in supplier-name order.
    struct SLine
    {
        const char* pszTitle;
        const char* pszOrdered;
        int nQuantity;
        double dCost;
    };
    struct SClaim
    {
        const char* pszSupplier;
        const char* pszAccount;
        std::vector<SLine> vecLines;
    };
    const SClaim aClaims[] = {
        {"Acme Books", "AC-100", {{"Late Atlas", "01/02/2026", 2, 10.50}}},
        {"Best Supplies", "", {{"Blank Chemistry", "10/03/2026", 3, 5.25}}},
    };
    auto money = [](double d) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%.2f", d);
        return std::string(sz);
    };
    std::vector<std::string> vecWant;
    for (const SClaim& claim : aClaims)
    {
        vecWant.emplace_back("Claim for Late Orders");
        vecWant.emplace_back(claim.pszSupplier);
        if (*claim.pszAccount)
            vecWant.emplace_back(std::string("Account: ") + claim.pszAccount);
        vecWant.emplace_back(pszMessage);
        vecWant.emplace_back("Title Ordered Qty Cost Total");
        for (const SLine& line : claim.vecLines)
            vecWant.push_back(std::string(line.pszTitle) + " " + line.pszOrdered + " " +
                              std::to_string(line.nQuantity) + " " + money(line.dCost) + " " +
                              money(line.nQuantity * line.dCost));
    }
    const std::vector<std::string> vecLines = FoldedLines(RunTool("pdftotext -layout '" + strPdf + "' - 2>&1"));
    EXPECT_EQ(vecLines, vecWant) << RunTool("pdftotext -raw '" + strPdf + "' - 2>&1");
    // One letter per supplier.
    EXPECT_EQ(FoldedLines(RunTool("pdfinfo '" + strPdf + "' | grep '^Pages:'")),
              std::vector<std::string>{"Pages: " + std::to_string(std::size(aClaims))});
    EXPECT_TRUE(Item(m_nLate).bClaimed);
    EXPECT_FALSE(Item(m_nToday).bClaimed);
}
