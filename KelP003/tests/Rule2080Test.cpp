// Loan worker 2080: items not on file become temporary items through the
// loan item dialog; a temporary item on loan outside a container is refused.
#include "Rule2080ChainFixture.h"

#include "dialogs/LoanItemDlg.h"
#include "rules/2080Component.h"

#include "VUMAX32/LTmploan.h"

using namespace rules_test;

namespace {

// Runs the chain from 2080 on with barcode X99, which the fixture's library holds neither as a
// copy nor as a temporary item, so the worker has to ask for the item's data. A test scripts the
// dialog first and then calls RunChain, because the dialog opens while the chain is running.
class Rule2080Test : public CLoanRuleTest
{
protected:
    Rule2080Test() { m_detail.SetBarcode("X99"); }

    // The operator types a title, picks a category and presses OK.
    void AcceptItem(const char* pszTitle, const char* pszCategory)
    {
        // The handler runs later, inside RunChain, and copies the two pointers, not the text, so
        // callers pass string literals. The loan goes on although the handler returns IDCANCEL:
        // the click on OK has already settled the dialog's result.
        m_user.OnModal(CLoanItemDlg::IDD, [=](CWnd* pDlg) -> INT_PTR {
            auto* pItem = static_cast<CLoanItemDlg*>(pDlg);
            EXPECT_EQ(pDlg->GetDlgItem(CLoanItemDlg::IDC_BARCODE)->GetWindowTextString(), m_detail.GetBarcode().str());
            pDlg->GetDlgItem(CLoanItemDlg::IDC_TITLE)->SetWindowText(pszTitle);
            EXPECT_TRUE(pItem->m_comboCategory.SelectCode(pszCategory));
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return IDCANCEL;
        });
    }

    long AddTempItem(const char* pszBarcode)
    {
        CLTmploan temps;
        temps.MustUse(1, 1);
        return CTestLibrary::AddRecord(temps, {{"BARCODE", pszBarcode}, {"TITLE", "Old"}, {"LOANCAT", "A"}}, {});
    }
};

// The title is typed with two blanks on each side and expected back as "A pamphlet", so the
// trimming is part of what is checked. End status 15 lets the loan go on; 101 stops it.
TEST_F(Rule2080Test, BarcodeFoundNowhereIsLentAsATemporaryItemWithTheEnteredTitleAndCategory)
{
    AcceptItem("  A pamphlet  ", "A");
    RunChain("2080");
    EXPECT_EQ(EndOf(2080), 15);
    EXPECT_TRUE(LoanWentOn());
    EXPECT_EQ(m_detail.IsTempItem(), 1);
    EXPECT_EQ(m_detail.GetTempTitle(), "A pamphlet");
    EXPECT_EQ(m_detail.GetTempLoanType(), "A");
    EXPECT_EQ(m_detail.GetLoanType(), "A"); // 2084 took the entered category
    EXPECT_EQ(m_detail.GetErrorMessage(), "");
    ASSERT_EQ(m_user.Dialogs().size(), 1u);
    EXPECT_EQ(m_user.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));
}

TEST_F(Rule2080Test, CancellingTheDialogStopsTheLoanWithoutAMessage)
{
    m_user.AnswerModal(CLoanItemDlg::IDD, IDCANCEL);
    RunChain("2080");
    EXPECT_EQ(EndOf(2080), 101);
    EXPECT_EQ(EndOf(2081), 0) << "no successor";
    EXPECT_EQ(m_detail.IsTempItem(), 0);
    EXPECT_EQ(m_detail.GetErrorMessage(), "");
}

TEST_F(Rule2080Test, WhatTheBarcodeIsDecidesBeforeTheDialog)
{
    struct Case
    {
        const char* pszName;
        const char* pszBarcode;
        bool bTempItem;        // a temporary-loan record exists
        // An empty string means on loan outside a container, which is the refused case; a name
        // means the item is inside that container.
        const char* pszLoanedContainer; // nullptr: not on loan
        bool bDialog;
        const char* pszInfo;
        const char* pszError;
        bool bTempRecordLeft;
    };
    const std::string strOnLoan = Text(IDS_2080_TEMP_ON_LOAN).str() + " " + Text(IDS_2080_LOAN_NOT_RENEWED).str() + "  ";
    const std::string strExists = Text(IDS_2080_ITEM_EXISTS).str() + "  ";
    const Case aCases[] = {
        {"catalogued copy", "C1", false, nullptr, true, strExists.c_str(), "", false},
        {"temporary item not on loan is defined afresh", "T1X", true, nullptr, true, "", "", false},
        {"temporary item on loan", "T2X", true, "", false, "", strOnLoan.c_str(), true},
        {"temporary item on loan inside a container", "T3X", true, "FOLDER1", true, "", "", true},
        {"a container's loan barcode", "F5", false, "BOX", true, "", "", false},
    };
    // The records of all cases go on file before the first chain runs, so each case needs its own
    // barcode and also runs among the other cases' records.
    for (const Case& c : aCases)
    {
        if (c.bTempItem)
            AddTempItem(c.pszBarcode);
        if (c.pszLoanedContainer)
            m_library.AddLoan(c.pszBarcode, kOther, m_dToday + 7, {{"CONTAINER", c.pszLoanedContainer}});
    }
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CLoanDetail detail(m_window.GetSafeHwnd(), false, nullptr);
        detail.SetHelper(&m_helper);
        detail.SetBorrower(kBorrower);
        detail.SetBarcode(c.pszBarcode);
        bool bAsked = false;
        if (c.bDialog)
            m_user.OnModal(CLoanItemDlg::IDD, [&](CWnd*) -> INT_PTR {
                bAsked = true;
                return IDCANCEL;
            });
        RunChain("2080", detail);

        // Cancelling and refusing both end with 101, so bAsked and the two messages have to tell
        // them apart.
        EXPECT_EQ(EndOf(2080), 101); // the dialog was cancelled, or the item refused
        EXPECT_EQ(bAsked, c.bDialog);
        EXPECT_EQ(detail.GetInfoMessage(), c.pszInfo);
        EXPECT_EQ(detail.GetErrorMessage(), c.pszError);
        CLTmploan temps;
        temps.MustUse(0, 1);
        // T1X's old record must be gone even though the dialog was cancelled: its removal does not
        // depend on an OK. The records of T2X and T3X, which are on loan, must stay.
        EXPECT_EQ(temps.Seek(temps.Key(c.pszBarcode)) != 0, c.bTempRecordLeft);
    }
}

} // namespace
