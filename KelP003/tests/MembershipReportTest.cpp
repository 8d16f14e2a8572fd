// The membership reports: their components as the host sees them, and the
// new membership report (1006) over fixture borrowers whose initial
// membership date lies before, in and after the range (and one blank),
// opened through its menu entry and printed with its default layout to a
// PDF file whose text holds the borrowers the test picks from its fixture.
#include "borrowers/1006Component.h"
#include "borrowers/NewMembershipReportDlg.h"

#include "KELCPNT/DlgComponent.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScriptedUser.h"
#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

using D = CNewMembershipReportDlg;

// The report components in the module's catalogue.
struct SComponentRow
{
    const char* pszNumber;
    unsigned nEntryIndex;
    const char* pszItem;
    unsigned nPosition;
};

TEST(CMembershipReportComponentsTest, NumbersAliasesPositionsAndRights)
{
    for (const SComponentRow& row : {SComponentRow{"1006", 16, "New membership", 80}})
    {
        SCOPED_TRACE(row.pszNumber);
        std::unique_ptr<CQorComponent> p(GetMenuComponent(row.nEntryIndex));
        auto* pComponent = dynamic_cast<CDlgComponent*>(p.get());
        ASSERT_NE(pComponent, nullptr);
        EXPECT_STREQ(pComponent->GetID(), row.pszNumber);
        EXPECT_EQ(pComponent->GetFlags(), 66);
        EXPECT_EQ(pComponent->m_nDialog, 1);
        const unsigned nRights =
            CPermission::RightModify | CPermission::RightDelete | CPermission::RightAdd | CPermission::RightPrint;
        EXPECT_EQ(pComponent->m_Permission.GetNeeded() & nRights, nRights);
        EXPECT_EQ(pComponent->GetAliasPart(0u, 0u), "Circulation");
        EXPECT_EQ(pComponent->GetAliasPart(0u, 1u), "Reports");
        EXPECT_EQ(pComponent->GetAliasPart(0u, 2u), row.pszItem);
        EXPECT_EQ(pComponent->GetAliasPart(1u, 0u), "Reports");
        EXPECT_EQ(pComponent->GetAliasPart(1u, 1u), "Circulation Reports");
        EXPECT_EQ(pComponent->GetAliasPart(1u, 2u), row.pszItem);
        EXPECT_EQ(pComponent->GetAliasPart(1u, 3u), "");
        EXPECT_EQ(pComponent->GetAliasPart(2u, 0u), "");
        EXPECT_EQ(pComponent->GetAliasPosition(0u), row.nPosition);
        EXPECT_EQ(pComponent->GetAliasPosition(1u), row.nPosition);
        EXPECT_EQ(pComponent->GetAliasPosition(2u), 0xFFFFFFFFu);
    }
}

class CNewMembershipReportTest : public CLibraryTest
{
protected:
    struct SMember
    {
        const char* pszBarcode;
        const char* pszSurname;
        CDate start; // MEMBSTART; empty for none
    };

    void SetUp() override
    {
        Library().SetToday(10, 3, 2027);
        std::filesystem::copy_file(std::filesystem::path(KELP003_LAYOUT_SOURCE_DIR) / "NEWMER01.ZMT",
                                   std::filesystem::path(Library().GetHome()) / "RZEMAR" / "NEWMER01.ZMT");
        for (const SMember& m : m_aMembers)
            Library().AddBorrower(m.pszBarcode, {{"SURNAME", m.pszSurname},
                                                 {"MEMTYPE", "TWO"},
                                                 {"MEMBSTART", m.start.IsEmpty() ? "" : m.start.DtoS()},
                                                 {"MEMSINCE", CDate(1, 3, 2027).DtoS()}});
    }

    // The fixture's borrowers with MEMBSTART in [from, to], barcode order.
    std::vector<std::string> Expected(const CDate& from, const CDate& to) const
    {
        std::vector<std::string> vec;
        for (const SMember& m : m_aMembers)
            if (!m.start.IsEmpty() && !(m.start < from) && !(to < m.start))
                vec.push_back(m.pszBarcode);
        std::sort(vec.begin(), vec.end());
        return vec;
    }

    // Sets the dates and chooses the layout in the open dialog.
    static void Choose(CQorDlg& dlg, const char* pszFrom, const char* pszTo)
    {
        dlg.SetDlgItemText(D::IDC_FROM, pszFrom);
        dlg.SetDlgItemText(D::IDC_TO, pszTo);
        GetDlgItemAs<CReportCombo>(&dlg, D::IDC_FORMAT)->ChooseLayout("01");
    }

    const SMember m_aMembers[6] = {
        {"B1", "Adams", CDate(1, 2, 2027)}, {"B2", "Baker", CDate(15, 1, 2027)}, {"B3", "Cole", CDate(28, 2, 2027)},
        {"B4", "Dunn", CDate()},            {"B5", "Eves", CDate(1, 3, 2027)},   {"B10", "Ford", CDate(1, 2, 2027)},
    };
    CScriptedUser m_user;
};

// Opened through its menu entry, the report prints the borrowers whose
// initial membership date lies in the range, both ends included, with the
// first and last barcode; after it the dates and the format are cleared
// and Print is off.
TEST_F(CNewMembershipReportTest, MenuEntryPrintsTheNewMembersToPdf)
{
    CLoadedModule processor(KELP003_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KELP003_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    const std::string strPdf = (std::filesystem::path(Library().GetHome()) / "newmembers.pdf").string();
    CScriptedPrinter printer;
    printer.PrintToPdf(strPdf).AcceptSetup();
    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    ASSERT_NE(runner.Find("Reports", "Circulation Reports", "New membership"), nullptr);
    std::string strAfter;
    m_user.OnModal(IDD_NEW_MEMBERSHIP_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CQorDlg*>(pWnd);
        EXPECT_FALSE(dlg.GetDlgItem(D::IDC_PRINT)->IsWindowEnabled());
        Choose(dlg, "01/02/2027", "28/02/2027");
        EXPECT_TRUE(dlg.GetDlgItem(D::IDC_PRINT)->IsWindowEnabled());
        GetDlgItemAs<CButton>(&dlg, D::IDC_PRINT)->Click();
        strAfter = dlg.GetDlgItemText(D::IDC_FROM).str() + "|" + dlg.GetDlgItemText(D::IDC_TO).str() + "|" +
                   std::to_string(GetDlgItemAs<CReportCombo>(&dlg, D::IDC_FORMAT)->GetCurSel()) + "|" +
                   (dlg.GetDlgItem(D::IDC_PRINT)->IsWindowEnabled() ? "on" : "off");
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Reports", "New membership"));
    EXPECT_EQ(strAfter, "||-1|off");
    for (const auto& box : m_user.MessageBoxes())
        ADD_FAILURE() << "unexpected message: " << box.strText;

    const std::vector<std::string> vecLines = FoldedLines(RunTool("pdftotext -layout '" + strPdf + "' - 2>&1"));
    const std::vector<std::string> vecWant = Expected(CDate(1, 2, 2027), CDate(28, 2, 2027));
    ASSERT_EQ(vecWant, (std::vector<std::string>{"B1", "B10", "B3"}));
    std::vector<std::string> vecListed;
    for (const std::string& strLine : vecLines)
        for (const SMember& m : m_aMembers)
            if (strLine.rfind(std::string(m.pszBarcode) + " ", 0) == 0)
                vecListed.push_back(m.pszBarcode);
    EXPECT_EQ(vecListed, vecWant) << ::testing::PrintToString(vecLines);
    const auto has = [&vecLines](const std::string& str) {
        return std::find(vecLines.begin(), vecLines.end(), str) != vecLines.end();
    };
    EXPECT_TRUE(has("Dates added: 01/02/2027 - 28/02/2027")) << ::testing::PrintToString(vecLines);
    EXPECT_TRUE(has("New members " + std::to_string(vecWant.size()))) << ::testing::PrintToString(vecLines);
    EXPECT_TRUE(has("First " + vecWant.front() + " Last " + vecWant.back())) << ::testing::PrintToString(vecLines);
}

// No borrower joined in the range: "Nothing to report" and no printing.
TEST_F(CNewMembershipReportTest, AnEmptyRangeSaysNothingToReport)
{
    CScriptedPrinter printer;
    const std::string strPdf = (std::filesystem::path(Library().GetHome()) / "none.pdf").string();
    printer.PrintToPdf(strPdf); // no print setup is answered: none may be asked
    m_user.ExpectMessageBox("Nothing to report", IDOK, std::string("Report"), MB_OK | MB_ICONINFORMATION);
    m_user.OnModal(IDD_NEW_MEMBERSHIP_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CQorDlg*>(pWnd);
        Choose(dlg, "01/06/2027", "30/06/2027");
        GetDlgItemAs<CButton>(&dlg, D::IDC_PRINT)->Click();
        return IDCANCEL;
    });
    CPermission permission;
    permission.SetRights(CPermission::RightAll);
    D dlg(nullptr, &permission);
    dlg.DoModal();
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(strPdf));
}

// "BARCODELAST" is the first barcode until the layout asks for
// "BORROWERRECORD", then the barcode of the borrower current at that time.
TEST_F(CNewMembershipReportTest, LastBarcodeFollowsTheBorrowerRecordAsked)
{
    m_user.OnModal(IDD_NEW_MEMBERSHIP_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<D*>(pWnd);
        Choose(dlg, "01/01/2027", "31/12/2027");
        EXPECT_TRUE(dlg.PreReport());
        EXPECT_EQ(dlg.Retrieve("BARCODEFIRST"), "B1");
        EXPECT_EQ(dlg.Retrieve("BARCODELAST"), "B1");
        CDBViewOuter* pView = dlg.GetDBFile("BORROWER");
        EXPECT_TRUE(pView->Skip(1)); // B10
        EXPECT_TRUE(pView->Skip(1)); // B2
        EXPECT_EQ(dlg.Retrieve("BARCODELAST"), "B1");
        EXPECT_EQ(dlg.GetDBFile("BORROWERRECORD"), nullptr);
        EXPECT_EQ(dlg.Retrieve("BARCODELAST"), "B2");
        EXPECT_EQ(dlg.Retrieve("BARCODEFIRST"), "B1");
        EXPECT_EQ(dlg.Retrieve("CRITERIA"), "Dates added: 01/01/2027 - 31/12/2027");
        dlg.PostReport();
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_FROM), "");
        return IDCANCEL;
    });
    CPermission permission;
    permission.SetRights(CPermission::RightAll);
    D dlg(nullptr, &permission);
    dlg.DoModal();
}

} // namespace
