// Loan worker 2083: a container goes out under its folder's barcode with the
// number of items from the container loan dialog; import lends it as a
// normal item.
#include "Rule2080ChainFixture.h"

#include "dialogs/ContainerLoanDlg.h"
#include "rules/2083Component.h"

#include "VUMAX32/LGMD.h"

using namespace rules_test;

namespace {

// Each test starts with K1 in the detail, a copy of a title whose type KT is flagged as a
// container, so 2083 has something to ask about unless the test sets another barcode.
class Rule2083Test : public CLoanRuleTest
{
protected:
    Rule2083Test()
    {
        CLGMD gmd;
        gmd.MustUse(1, 1);
        CTestLibrary::AddRecord(gmd, {{"GMDCODE", "KT"}, {"CONTAINER", "T"}}, {});
        m_library.AddTitle("TC", "A kit", {{"GMDCODE", "KT"}});
        m_library.AddCopy("K1", "TC");
        m_detail.SetBarcode("K1");
    }
};

TEST_F(Rule2083Test, ContainerAtTheDeskGoesOutUnderTheFolderWithItsCount)
{
    // The folder is typed as " f1 " and must reach the detail as "F1", which shows that the worker
    // trims the text and puts it in capitals. The container's own barcode K1 moves to the
    // container field.
    m_user.OnModal(CContainerLoanDlg::IDD, [](CWnd* pDlg) -> INT_PTR {
        pDlg->GetDlgItem(CContainerLoanDlg::IDC_FOLDER)->SetWindowText(" f1 ");
        pDlg->GetDlgItem(CContainerLoanDlg::IDC_COUNT)->SetWindowText("3");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        // The loan is expected to go on although this returns IDCANCEL, so the click on OK has to
        // settle the dialog's result.
        return IDCANCEL;
    });
    RunChain("2083");
    EXPECT_EQ(EndOf(2083), 6);
    EXPECT_TRUE(LoanWentOn());
    EXPECT_EQ(m_detail.GetContainerBarcode(), "K1");
    EXPECT_EQ(m_detail.GetBarcode(), "F1");
    EXPECT_EQ(m_detail.GetItemCount(), 3);
}

TEST_F(Rule2083Test, CancelledDialogLeavesTheDetailAndStopsTheLoan)
{
    m_user.AnswerModal(CContainerLoanDlg::IDD, IDCANCEL);
    RunChain("2083");
    EXPECT_EQ(EndOf(2083), 106);
    // A run of 2084 ends with 7 or 107, so 0 shows that the chain stopped at 2083.
    EXPECT_EQ(EndOf(2084), 0);
    EXPECT_EQ(m_detail.GetBarcode(), "K1");
    EXPECT_EQ(m_detail.GetContainerBarcode(), "");
    EXPECT_EQ(m_detail.GetItemCount(), 0);
    EXPECT_EQ(m_detail.GetErrorMessage(), "");
}

TEST_F(Rule2083Test, ImportLendsAContainerAsANormalItemAndSaysSo)
{
    m_detail.SetImport(true);
    RunChain("2083");
    EXPECT_EQ(EndOf(2083), 6);
    EXPECT_TRUE(LoanWentOn());
    EXPECT_TRUE(m_user.Dialogs().empty());
    EXPECT_EQ(m_detail.GetInfoMessage(), Text(IDS_2083_CONTAINER_AS_NORMAL).str() + ".  ");
    EXPECT_EQ(m_detail.GetBarcode(), "K1");
    EXPECT_EQ(m_detail.GetContainerBarcode(), "");
    EXPECT_EQ(m_detail.GetItemCount(), 0);
}

TEST_F(Rule2083Test, CopyOfAnOrdinaryTitlePassesWithoutAsking)
{
    m_detail.SetBarcode("C1");
    RunChain("2083");
    EXPECT_EQ(EndOf(2083), 6);
    EXPECT_TRUE(m_user.Dialogs().empty());
    EXPECT_EQ(m_detail.GetBarcode(), "C1");
}

} // namespace
