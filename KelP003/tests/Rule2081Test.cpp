// Loan worker 2081: renewals of the borrower's own loan, extensions of an
// advance booking through the extend dialog, and an item on loan to someone
// else, refused at the desk and returned first in import circulation.
#include "Rule2080ChainFixture.h"

#include "dialogs/ExtendDispatchDlg.h"
#include "rules/2081Component.h"
#include "rules/ReturnWorker.h"

#include "desk/ReturnDetail.h"
#include "VUMAX32/LLoan.h"

using namespace rules_test;

namespace {

// Stands in for the return chain: returns the item (deletes its loan) or
// refuses, leaves a message in the windowless detail and counts itself out,
// which sets the detail's done event.
class CTestReturnHead : public CQorComponent, public virtual IReturnWorker
{
public:
    CTestReturnHead(bool bReturn, std::string* pSeenBorrower)
        : CQorComponent("2100", 65, false), m_bReturn(bReturn), m_pSeenBorrower(pSeenBorrower)
    {
    }
    void SetReturnDetail(CReturnDetail* pDetail) override { m_pDetail = pDetail; }
    void* ConvertTo(const char* pszName) override
    {
        // The caller gets a void* and casts it to IReturnWorker*, so the conversion has to happen
        // here: the virtual base may lie at another address than the component. A null name is
        // compared as an empty string, since a std::string cannot be built from a null pointer.
        if (std::string(pszName ? pszName : "") == "IReturnWorker")
            return static_cast<IReturnWorker*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    bool Pre() override
    {
        (void)CQorComponent::Pre();
        // Run uses m_pDetail unchecked, so a component started without SetReturnDetail has to
        // report it here.
        return m_pDetail != nullptr;
    }
    void Run() override
    {
        CQorComponent::Run();
        *m_pSeenBorrower = m_pDetail->GetBorrower().str();
        if (m_bReturn)
        {
            CLLoan loans;
            loans.MustUse(1, 1);
            // Reads the loans from the top and deletes the first one with the detail's barcode.
            // Without a match the table stays as it is and the return is still reported as done.
            for (int b = loans.GoTop(); b; b = loans.Skip(1))
                if (loans.GetString("BARCODE") == m_pDetail->GetBarcode())
                {
                    loans.Delete();
                    break;
                }
            m_pDetail->AddMessage("Returned.", CReturnDetail::MSG_INFO);
        }
        else
        {
            m_pDetail->AddMessage("Binder items cannot be returned.", CReturnDetail::MSG_ERROR);
            m_pDetail->SetFailed(true);
        }
        // Has to come last: the event it sets may let the waiting worker go on, so the deleted
        // loan, the message and the failed flag must be in place by then.
        m_pDetail->WorkerEnded();
    }
    void Post() override
    {
        CQorComponent::Post();
        // The factory made the component with new and it frees itself here, so no member may be
        // used afterwards.
        delete this;
    }

private:
    CReturnDetail* m_pDetail = nullptr;
    bool m_bReturn;
    std::string* m_pSeenBorrower;
};

// Puts loans on file with a chosen borrower and due date, runs the chain from 2081 and reads the
// outcome from end statuses, prompts and messages: 5 lets the loan go on to 2082, 105 stops it.
// Tests that may reach the return chain call SetReturnChain before RunChain, because the component
// is fetched by its number while the chain runs.
class Rule2081Test : public CLoanRuleTest
{
protected:
    // The head of the return chain returns the item (or refuses).
    void SetReturnChain(bool bReturn)
    {
        // The factory keeps a pointer to this test, so it must not outlive it; the fixture's
        // TearDown clears "2100" again. The count goes up when a component is made, not when it
        // runs.
        CMenuComponents::RegisterFactory("2100", [this, bReturn]() -> CQorComponent* {
            ++m_nReturnRuns;
            return new CTestReturnHead(bReturn, &m_strReturnBorrower);
        });
    }

    int m_nReturnRuns = 0;
    std::string m_strReturnBorrower;

    static std::string Days(long n) { return std::to_string(n) + " " + Text(IDS_2081_DAYS).str() + "."; }
    static std::string Times(long n) { return std::to_string(n) + " " + Text(IDS_2081_TIMES).str(); }

    void ExtendBy(const char* pszDays)
    {
        m_user.OnModal(CExtendDispatchDlg::IDD, [=](CWnd* pDlg) -> INT_PTR {
            pDlg->GetDlgItem(CExtendDispatchDlg::IDC_DAYS)->SetWindowText(pszDays);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return IDCANCEL;
        });
    }
};

TEST_F(Rule2081Test, ItemNotOnLoanGoesStraightOn)
{
    RunChain("2081");
    EXPECT_EQ(EndOf(2081), 5);
    EXPECT_TRUE(LoanWentOn());
    EXPECT_EQ(m_detail.GetOnLoan(), 0);
    EXPECT_EQ(m_detail.GetLoanBorrower(), "");
    EXPECT_FALSE(m_detail.IsRenewal());
    EXPECT_TRUE(m_vecPrompts.empty());
}

TEST_F(Rule2081Test, RenewalOfTheBorrowersOwnLoanAsksWithTheLoansStateAndLimit)
{
    const std::string strOnLoan = Text(IDS_2081_ON_LOAN_TO_THIS).str() + " ";
    struct Case
    {
        const char* pszName;
        // Negative values mean overdue: -2 with the loan date of 10 March gives a due date of 8
        // March and the text for 2 days overdue.
        int nDueIn;            // days from the loan date
        int nRenewed;
        bool bLimited;         // RESRENEW
        // Counts only when bLimited is true. The limit is reached when the renewals so far equal
        // it: 2 of 2 reaches it, and 0 of 0 does so on the very first renewal.
        int nLimit;            // RENLIMIT
        bool bDeskRenewal;
        // 1 renews and 2 declines. The desk renewal that must not be asked carries 2, so a prompt
        // that appeared there would turn the end status into 105.
        int nAnswer;
        bool bAsked;
        std::string strLine1;
        std::string strLine2;
        bool bSecondSound;
        // False when the limit is reached and the operator is not in the group named by
        // "OverRenewal": the renew button is then hidden.
        bool bButton1Shown;
        long nEnd;
    };
    const Case aCases[] = {
        {"due in 3 days, never renewed", 3, 0, false, 0, false, 1, true,
         strOnLoan + Text(IDS_2081_DUE_BACK_IN).str() + " " + Days(3), "", false, true, 5},
        {"due today", 0, 0, false, 0, false, 1, true, strOnLoan + Text(IDS_2081_DUE_BACK_IN).str() + " " + Days(0), "",
         false, true, 5},
        {"2 days overdue, renewed once, no limit", -2, 1, false, 0, false, 1, true,
         strOnLoan + Text(IDS_2081_OVERDUE_BY).str() + " " + Days(2),
         Text(IDS_2081_ALREADY_RENEWED).str() + " " + Times(1) + ".", true, true, 5},
        {"limit 2 reached, operator outside the groups, not renewed", 3, 2, true, 2, false, 2, true,
         strOnLoan + Text(IDS_2081_DUE_BACK_IN).str() + " " + Days(3),
         Text(IDS_2081_RENEWAL_LIMIT).str() + " " + Text(IDS_2081_HAS_BEEN_RENEWED).str() + " " + Times(2) + ". ", true,
         false, 105},
        {"limit 0: every renewal reaches it", 3, 0, true, 0, false, 2, true,
         strOnLoan + Text(IDS_2081_DUE_BACK_IN).str() + " " + Days(3),
         Text(IDS_2081_RENEWAL_LIMIT).str() + " " + Text(IDS_2081_HAS_BEEN_RENEWED).str() + " " + Times(0) + ". ", true,
         false, 105},
        {"desk renewal, neither overdue nor at the limit: not asked", 3, 0, false, 0, true, 2, false, "", "", false,
         true, 5},
        {"desk renewal, overdue: asked", -1, 0, false, 0, true, 1, true,
         strOnLoan + Text(IDS_2081_OVERDUE_BY).str() + " " + Days(1), "", false, true, 5},
    };
    m_library.SetParameter("OverRenewal", "SUP");
    int nCase = 0;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Each case gets its own borrower and copy, R1 with I1 and so on, because the limit sits
        // in the borrower's record and earlier loans stay on file.
        std::string strBorrower = "R" + std::to_string(++nCase);
        std::string strItem = "I" + std::to_string(nCase);
        m_library.AddBorrower(strBorrower.c_str(),
                              {{"RESRENEW", c.bLimited ? "T" : "F"}, {"RENLIMIT", std::to_string(c.nLimit).c_str()}});
        m_library.AddCopy(strItem.c_str(), "T1");
        m_library.AddLoan(strItem.c_str(), strBorrower.c_str(), m_dToday + c.nDueIn,
                          {{"RENEWED", std::to_string(c.nRenewed).c_str()}});
        CLoanDetail detail(m_window.GetSafeHwnd(), false, nullptr);
        detail.SetHelper(&m_helper);
        detail.SetBorrower(strBorrower.c_str());
        detail.SetBarcode(strItem.c_str());
        detail.SetLoanDate(m_dToday);
        detail.SetDeskRenewal(c.bDeskRenewal);
        m_nAnswer = c.nAnswer;
        // RunChain resets the statuses but not the prompts, so they are cleared here; otherwise
        // the count below would include the previous case.
        m_vecPrompts.clear();
        RunChain("2081", detail);

        EXPECT_EQ(EndOf(2081), c.nEnd);
        // Expected in the declined cases too, so the flag tells what kind of loan was asked for,
        // not that it was granted.
        EXPECT_TRUE(detail.IsRenewal());
        EXPECT_EQ(detail.GetOnLoan(), 1);
        EXPECT_EQ(detail.GetErrorMessage(), "");
        ASSERT_EQ(m_vecPrompts.size(), c.bAsked ? 1u : 0u);
        if (!c.bAsked)
            continue;
        const CCirculationPrompt& p = m_vecPrompts[0];
        EXPECT_EQ(p.GetMessage1(), c.strLine1);
        EXPECT_EQ(p.GetMessage2(), c.strLine2);
        EXPECT_EQ(p.GetSound1(), "LoanedToThis.wav");
        EXPECT_EQ(p.GetSound2(), c.bSecondSound ? "AlreadyRenewed.wav" : "");
        EXPECT_EQ(p.GetButton1Icon(), "IDI_BAR_RENEW");
        EXPECT_EQ(p.GetButton1Text(), Text(IDS_2081_RENEW));
        EXPECT_EQ(p.GetButton2Text(), Text(IDS_2081_DO_NOT_RENEW));
        EXPECT_EQ(p.m_bButton1Shown, c.bButton1Shown);
        EXPECT_EQ(p.m_nIcon, CCirculationPrompt::ICON_STOP);
    }
}

TEST_F(Rule2081Test, OverrideGroupsOfferTheRenewalBeyondTheLimit)
{
    m_library.SetParameter("OverRenewal", "SUP");
    m_library.SetOperator("TST", 1, "SUP");
    m_library.AddBorrower("R9", {{"RESRENEW", "T"}, {"RENLIMIT", "1"}});
    // One renewal against a limit of 1 reaches the limit, so only the operator's group SUP keeps
    // the renew button on offer.
    m_library.AddLoan("C1", "R9", m_dToday + 3, {{"RENEWED", "1"}});
    m_detail.SetBorrower("R9");
    RunChain("2081");
    ASSERT_EQ(m_vecPrompts.size(), 1u);
    EXPECT_TRUE(m_vecPrompts[0].m_bButton1Shown);
    EXPECT_EQ(EndOf(2081), 5);
    EXPECT_TRUE(LoanWentOn());
}

TEST_F(Rule2081Test, AdvanceBookingIsExtendedThroughTheExtendDialogFromToday)
{
    struct Case
    {
        const char* pszName;
        int nDueIn;
        // The days expected after 5 was typed: a booking that is not overdue gives 5 - 1 = 4, and
        // two open days overdue are added on top, 5 - 1 + 2 = 6.
        int nExtendDays;
        size_t nPrompts;
    };
    // No closed days in the calendar: every day is open.
    const Case aCases[] = {
        {"not overdue", 4, 4, 0},
        {"overdue by two open days", -2, 6, 1},
    };
    m_library.SetParameter("OverExtendBook", "SUP");
    m_library.SetOperator("TST", 1, "SUP");
    int nCase = 0;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::string strItem = "A" + std::to_string(++nCase);
        m_library.AddCopy(strItem.c_str(), "T1");
        m_library.AddLoan(strItem.c_str(), kBorrower, m_dToday + c.nDueIn, {{"ADVBOOK", "T"}});
        CLoanDetail detail(m_window.GetSafeHwnd(), false, nullptr);
        detail.SetHelper(&m_helper);
        detail.SetBorrower(kBorrower);
        detail.SetBarcode(strItem.c_str());
        detail.SetLoanDate(m_dToday);
        m_vecPrompts.clear();
        ExtendBy("5");
        RunChain("2081", detail);

        EXPECT_EQ(EndOf(2081), 5);
        EXPECT_TRUE(detail.IsRenewal());
        EXPECT_TRUE(detail.IsExtendBooking());
        EXPECT_EQ(detail.GetExtendDays(), c.nExtendDays);
        ASSERT_EQ(m_vecPrompts.size(), c.nPrompts);
        if (c.nPrompts)
        {
            EXPECT_EQ(m_vecPrompts[0].GetMessage1(), Text(IDS_2081_BOOKING_OVERDUE));
            EXPECT_EQ(m_vecPrompts[0].GetMessage2(),
                      Text(IDS_2081_BOOKING_OVERDUE_BY).str() + " 2 " + Text(IDS_2081_DAYS).str());
            EXPECT_EQ(m_vecPrompts[0].GetButton1Text(), Text(IDS_2081_PROCEED_EXTENSION));
            EXPECT_TRUE(m_vecPrompts[0].m_bButton1Shown);
        }
    }
}

TEST_F(Rule2081Test, AdvanceBookingWithoutADueDateCountsAsNotOverdue)
{
    // Walking the open days up to today from an empty date would never end.
    m_library.AddLoan("C1", kBorrower, CDate(), {{"ADVBOOK", "T"}});
    ExtendBy("5");
    RunChain("2081");
    EXPECT_EQ(EndOf(2081), 5);
    EXPECT_TRUE(m_vecPrompts.empty());
    // The 4 comes from the typed 5 alone, as for a booking that is not overdue; no days are added
    // for the missing due date.
    EXPECT_EQ(m_detail.GetExtendDays(), 4);
}

TEST_F(Rule2081Test, AdvanceBookingStopsWhenNotExtendedAndSkipsTheDialogWhenTheDeskGaveTheDate)
{
    // One booking serves all three runs below: none of them takes it off file, so only the detail
    // changes from run to run.
    m_library.AddLoan("C1", kBorrower, m_dToday + 4, {{"ADVBOOK", "T"}});
    m_user.AnswerModal(CExtendDispatchDlg::IDD, IDCANCEL);
    RunChain("2081");
    EXPECT_EQ(EndOf(2081), 105);
    EXPECT_EQ(m_detail.GetErrorMessage(), Text(IDS_2081_NOT_EXTENDED));

    CLoanDetail given(m_window.GetSafeHwnd(), false, nullptr);
    given.SetHelper(&m_helper);
    given.SetBorrower(kBorrower);
    given.SetBarcode("C1");
    given.SetLoanDate(m_dToday);
    given.SetGivenDueDate(true);
    RunChain("2081", given);
    EXPECT_EQ(EndOf(2081), 5);
    EXPECT_TRUE(given.IsExtendBooking());
    EXPECT_EQ(m_user.Dialogs().size(), 1u) << "only the first loan asked";

    // Import circulation has nobody to ask.
    CLoanDetail imported(m_window.GetSafeHwnd(), false, nullptr);
    imported.SetHelper(&m_helper);
    imported.SetBorrower(kBorrower);
    imported.SetBarcode("C1");
    imported.SetImport(true);
    RunChain("2081", imported);
    EXPECT_EQ(EndOf(2081), 105);
    EXPECT_EQ(imported.GetErrorMessage(), Text(IDS_2081_BOOKING_IMPORT));
}

TEST_F(Rule2081Test, ItemOnLoanToAnotherIsRefusedAtTheDeskWithTheirName)
{
    // The return chain is registered although it must not run: a return started by mistake would
    // then show in m_nReturnRuns.
    SetReturnChain(true);
    m_library.AddLoan("C1", kOther, m_dToday + 3);
    RunChain("2081");
    EXPECT_EQ(EndOf(2081), 105);
    EXPECT_EQ(m_nReturnRuns, 0);
    std::string strError = m_detail.GetErrorMessage().str();
    // With position 0, rfind can match only at the start, so this checks the prefix, leading blank
    // included.
    EXPECT_EQ(strError.rfind(" " + Text(IDS_2081_ITEM_ON_LOAN_TO).str() + " ", 0), 0u) << strError;
    EXPECT_NE(strError.find("Surname" + std::string(kOther)), std::string::npos) << strError;
    // The last 8 characters are a blank, "(7B)", a full stop and two blanks; 7B is the GROUPCODE
    // the fixture gives to kOther.
    EXPECT_EQ(strError.substr(strError.size() - 8), " (7B).  ") << strError;
}

TEST_F(Rule2081Test, ImportReturnsAnItemOnLoanToAnotherFirstThenLendsIt)
{
    SetReturnChain(true);
    m_library.AddLoan("C1", kOther, m_dToday + 3);
    m_detail.SetImport(true);
    RunChain("2081");
    EXPECT_EQ(m_nReturnRuns, 1);
    // The return is given the borrower of the new loan, B1, and not B2, who has the item.
    EXPECT_EQ(m_strReturnBorrower, kBorrower);
    EXPECT_EQ(EndOf(2081), 5);
    EXPECT_TRUE(LoanWentOn());
    EXPECT_FALSE(m_detail.IsRenewal());
    EXPECT_EQ(m_detail.GetInfoMessage(), Text(IDS_2081_ALREADY_ON_LOAN_TO).str() + " " + kOther + " - " +
                                             Text(IDS_2081_AUTO_RETURNING).str() + ".  Returned.");
    CLLoan loans;
    loans.MustUse(0, 1);
    EXPECT_EQ(loans.RecCount(), 0) << "the return chain took the old loan back";
}

TEST_F(Rule2081Test, ImportGoesOnWhenTheAutomaticReturnIsRefusedAndPassesItsMessage)
{
    // The recording worker finds the item still lent and refuses; this worker
    // does not judge the return.
    SetReturnChain(false);
    m_library.AddLoan("C1", kOther, m_dToday + 3);
    m_detail.SetImport(true);
    RunChain("2081");
    EXPECT_EQ(m_nReturnRuns, 1);
    // The old loan is still on file and the return is marked as failed, yet 2081 ends with 5; the
    // refusal shows only in the info message.
    EXPECT_EQ(EndOf(2081), 5);
    EXPECT_NE(m_detail.GetInfoMessage().str().find("Binder items cannot be returned."), std::string::npos);
}

TEST_F(Rule2081Test, MissingReturnChainEndsTheWorkerWithItsFailure)
{
    // The factory is there but hands out no component, so no return can be started and the loan
    // must stop. An end status of 0 for 2082 below means that it never ended.
    CMenuComponents::RegisterFactory("2100", []() -> CQorComponent* { return nullptr; });
    m_library.AddLoan("C1", kOther, m_dToday + 3);
    m_detail.SetImport(true);
    RunChain("2081");
    EXPECT_EQ(EndOf(2081), 105);
    EXPECT_EQ(EndOf(2082), 0);
}

TEST_F(Rule2081Test, MobileInstallationRenewsAsAReturnAndANewLoan)
{
    m_library.SetParameter("MCMobile", "T");
    SetReturnChain(true);
    m_library.AddLoan("C1", kBorrower, m_dToday + 3);
    // The refusal is run first because it leaves the loan on file, and the second run needs it
    // there to renew.
    m_nAnswer = CCirculationPrompt::ANSWER_SECOND;
    RunChain("2081");
    EXPECT_EQ(EndOf(2081), 105);
    EXPECT_EQ(m_nReturnRuns, 0) << "a refused renewal returns nothing";

    m_nAnswer = CCirculationPrompt::ANSWER_FIRST;
    CLoanDetail detail(m_window.GetSafeHwnd(), false, nullptr);
    detail.SetHelper(&m_helper);
    detail.SetBorrower(kBorrower);
    detail.SetBarcode("C1");
    detail.SetLoanDate(m_dToday);
    RunChain("2081", detail);
    EXPECT_EQ(m_nReturnRuns, 1);
    EXPECT_EQ(EndOf(2081), 5);
    // False because the old loan was returned first, so what goes on is a new loan and not a
    // renewal.
    EXPECT_FALSE(detail.IsRenewal());
}

} // namespace
