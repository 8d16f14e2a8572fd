// The return chain on a real library: the order of the workers on each
// path, the head's paths, the overdue fine with its prompt and dialog,
// temporary and binder items, the loan moved to the history with the
// allowance given back, the partial return of a container and the
// inter-library notice (fixture: ReturnChainFixture.h).
#include "ReturnChainFixture.h"

#include "dialogs/ContainerReturnDlg.h"
#include "dialogs/ReturnFineDlg.h"

#include "QORDB32/Controls.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LILL.h"
#include "VUMAX32/LLibrary.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LTmploan.h"
#include "testing/ScriptedUser.h"

using namespace returnchain;

namespace {

// A component of a return worker's number that the framework will not run.
class CUnrunnable : public CReturnWorker
{
public:
    explicit CUnrunnable(const char* pszNumber) : CReturnWorker(pszNumber) {}
    // Everything else is inherited from CReturnWorker, so this one answer decides that the worker
    // does not start. It lets a test break the chain at a chosen number without touching the other
    // workers.
    bool IsRunnable() override { return false; }
};

// An overdue schedule of 0.50 a day under the general overdue rule.
void AddDailyFine(const char* pszDaily = "0.50")
{
    // Two records are needed and FINECODE joins them: the schedule holds the rate under code A,
    // and the rule ties the overdue event O to that code. With the default rate a loan three days
    // late costs 3 x 0.50 = 1.50, the amount the tests below expect.
    CLFineSch schedules;
    CTestLibrary::AddRecord(schedules, {{"FINETYPE", "O"}, {"FINECODE", "A"}, {"FINEDAILY", pszDaily}}, {});
    CLFinevnt rules;
    CTestLibrary::AddRecord(rules, {{"EVENTID", "O"}, {"FINECODE", "A"}}, {});
}

// The plain path, against which the other tests vary one condition each. The loan is due after the
// fixture's today, 15 June 2026, so there is no fine and no prompt, and the workers run from 2100
// to 2106.
TEST_F(ReturnChainTest, OnTimeReturnRunsTheWholeChainMovesTheLoanAndGivesTheAllowanceBack)
{
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    auto pDetail = NewDetail(true, "C1");
    ReturnAtDesk(*pDetail);

    EXPECT_EQ(m_nEmptied, 1);
    EXPECT_FALSE(pDetail->IsFailed());
    // The head gets two statuses, its start (0) and its end (1). Its successors get three, because
    // the predecessor's announcement (0) comes before their own start.
    EXPECT_EQ(StatusesOf(2100), (std::vector<long>{0, 1}));
    for (int n : {2101, 2102, 2103, 2104, 2105})
        EXPECT_EQ(StatusesOf(n), (std::vector<long>{0, 0, 1})) << n;
    EXPECT_EQ(StatusesOf(2106), (std::vector<long>{0, 0, 1}));
    EXPECT_FALSE(OnLoan("C1"));
    CLLoanhis history;
    EXPECT_EQ(CountRecords(history), 1);
    EXPECT_EQ(m_removed, (std::vector<std::string>{"C1"}));
    EXPECT_EQ(pDetail->GetLimitCat(), "2");
    // The loan counts against limit category "2", which is index 1 of the amounts. The amount
    // stands at 10 before the return, as the tests where it must not change show, and one returned
    // item makes it 11.
    EXPECT_DOUBLE_EQ(m_adAmounts[1], 11);
    EXPECT_EQ(m_security, (std::vector<char>{'+'}));
    EXPECT_EQ(m_panelKinds, (std::vector<int>{CCirculationWait::KIND_SHOW}));
    EXPECT_DOUBLE_EQ(pDetail->GetFine(), 0);
    EXPECT_TRUE(m_prompts.empty());
    EXPECT_EQ(pDetail->GetInfoMessage(), "");
}

// The loan belongs to B1 while the return is opened for B2. The loan must still leave the loans,
// but B2 must not gain an allowance that was never used: nothing is reported as removed and the
// amount stays 10.
TEST_F(ReturnChainTest, ReturnedForAnotherBorrowerStillGoesToHistoryWithoutLimitChange)
{
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    auto pDetail = NewDetail(true, "C1", "B2");
    ReturnAtDesk(*pDetail);
    EXPECT_FALSE(OnLoan("C1"));
    EXPECT_TRUE(m_removed.empty());
    EXPECT_DOUBLE_EQ(m_adAmounts[1], 10);
}

TEST_F(ReturnChainTest, LoanHeldByAnotherDeskIsNotReturnedAndSaysSo)
{
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    CLoanBarcode otherDesk;
    // Asserted, not just expected: without the hold the loan would simply be returned, and the
    // checks below would say nothing about a held loan.
    ASSERT_TRUE(HoldAtAnotherDesk(otherDesk, "C1"));

    auto pDetail = NewDetail(true, "C1");
    ReturnAtDesk(*pDetail);
    // The hold has to last through the whole return, so it is given up only after ReturnAtDesk is
    // back.
    otherDesk.Unlock(-1);

    // Worker 2102 is announced and started like the others but ends with 100 instead of 1. A last
    // status of 100 or more goes with a failed return, and the loan, the history and the allowance
    // are then all as they were before.
    EXPECT_EQ(StatusesOf(2102), (std::vector<long>{0, 0, 100}));
    EXPECT_TRUE(pDetail->IsFailed());
    EXPECT_TRUE(OnLoan("C1"));
    CLLoanhis history;
    EXPECT_EQ(CountRecords(history), 0);
    EXPECT_TRUE(m_removed.empty());
    EXPECT_DOUBLE_EQ(m_adAmounts[1], 10);
    EXPECT_EQ(pDetail->GetErrorMessage(), "The loan could not be moved to the loan history and stays on loan.  ");
}

// The fine is charged with the return: a return that cannot move the loan
// (another desk holds it) charges nothing, and the one after it charges once.
TEST_F(ReturnChainTest, OverdueFineIsChargedOnlyWithTheReturnThatHappens)
{
    AddDailyFine();
    m_lib.AddLoan("C1", "B1", CDate(12, 6, 2026)); // three days overdue
    m_nAnswer = CCirculationPrompt::ANSWER_SECOND;  // accept the fine
    CLFineled ledger;
    {
        // The inner block limits the other desk's hold to the first return, so that the second one
        // meets the same loan unheld.
        CLoanBarcode otherDesk;
        ASSERT_TRUE(HoldAtAnotherDesk(otherDesk, "C1"));
        auto pDetail = NewDetail(true, "C1");
        ReturnAtDesk(*pDetail);
        otherDesk.Unlock(-1);
        EXPECT_TRUE(pDetail->IsFailed());
        EXPECT_TRUE(OnLoan("C1"));
        EXPECT_EQ(CountRecords(ledger), 0);
        // CountRecords leaves the table open, as the GoTop after the second count relies on.
        // Closing it here means the ledger is not held open while the second return writes its
        // fine.
        ledger.Close();
    }
    // The counter belongs to the fixture and still holds the first return's value. A desk return
    // that follows another in the same test starts from zero again, here by hand and elsewhere
    // through ClearReceived.
    m_nEmptied = 0;
    auto pDetail = NewDetail(true, "C1");
    ReturnAtDesk(*pDetail);
    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_FALSE(OnLoan("C1"));
    // One record in total shows that the failed attempt left nothing behind. The debit is three
    // days at 0.50, so 1.5.
    ASSERT_EQ(CountRecords(ledger), 1);
    ledger.GoTop();
    EXPECT_DOUBLE_EQ(ledger.GetDouble("DEBIT"), 1.5);
    EXPECT_EQ(ledger.GetString("ITEM"), "C1");
}

// With no panel window there is nobody to show the result to. The return must run to its end
// without the wait that the on-time test sees as KIND_SHOW.
TEST_F(ReturnChainTest, DeskWithoutReturnPanelDoesNotWait)
{
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    auto pDetail = NewDetail(true, "C1");
    pDetail->SetPanelHWnd(nullptr);
    ReturnAtDesk(*pDetail);
    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_FALSE(OnLoan("C1"));
    EXPECT_TRUE(m_panelKinds.empty());
}

// Without a window nobody can accept the fine, so the amount goes into the message and into
// GetFine while the ledger stays empty. The loan is moved all the same, and none of the desk's
// notifications (status, security, removed item) arrive.
TEST_F(ReturnChainTest, WithoutWindowEndsThroughTheDoneEventAndCollectsTheFineUnwritten)
{
    AddDailyFine();
    m_lib.AddLoan("C1", "B1", CDate(12, 6, 2026));
    auto pDetail = NewDetail(false, "C1");
    ReturnWithoutWindow(*pDetail);
    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_EQ(pDetail->GetNoWindowMessage(),
              "Overdue by 3 day(s).  Fine has been generated upon return: 1.50.  ");
    EXPECT_DOUBLE_EQ(pDetail->GetFine(), 1.5);
    CLFineled ledger;
    EXPECT_EQ(CountRecords(ledger), 0);
    EXPECT_FALSE(OnLoan("C1"));
    EXPECT_TRUE(m_statuses.empty());
    EXPECT_TRUE(m_security.empty());
    EXPECT_TRUE(m_removed.empty());
}

TEST_F(ReturnChainTest, OverdueTextCountsOpenDaysToTodayWhenTheCalendarHasTheDueDate)
{
    AddDailyFine();
    m_lib.AddLoan("C1", "B1", CDate(12, 6, 2026));
    // The open days appear in the text because the calendar has a record for the due date. The
    // test before this one adds no calendar days, and its text has no such part.
    m_lib.AddCalendarDay(CDate(12, 6, 2026));
    m_lib.CloseDay(CDate(13, 6, 2026));
    m_lib.AddCalendarDay(CDate(14, 6, 2026));
    auto pDetail = NewDetail(false, "C1");
    // Returned yesterday: the fine runs to the return date, the open days to
    // today (the 14th and the 15th; the 13th is closed).
    pDetail->SetReturnDate(CDate(14, 6, 2026));
    // The two counts come to 2 by different routes. The fine covers the 12th to the return date,
    // the 14th: 2 days at 0.50 = 1.00. The open days run on to the 15th but leave out the closed
    // 13th.
    ReturnWithoutWindow(*pDetail);
    EXPECT_EQ(pDetail->GetNoWindowMessage(),
              "Overdue by 2 day(s).  (2 open day(s))  Fine has been generated upon return: 1.00.  ");
}

// Runs the same overdue loan four times, once for each way through the prompt and the fine dialog.
// The prompt's second button accepts the computed fine, and the first opens the dialog to change
// it.
TEST_F(ReturnChainTest, OverdueFineAcceptedOrChangedInTheFineDialog)
{
    struct Case
    {
        const char* pszName;
        int nAnswer;       // the prompt's answer
        const char* pszEntered; // typed in the dialog; null: the dialog is cancelled
        double dRecorded;  // 0: nothing in the ledger
    };
    const Case aCases[] = {
        {"accepted", CCirculationPrompt::ANSWER_SECOND, nullptr, 1.5},
        {"changed", CCirculationPrompt::ANSWER_FIRST, "2.25", 2.25},
        {"changed to nothing", CCirculationPrompt::ANSWER_FIRST, "0", 0},
        {"dialog cancelled", CCirculationPrompt::ANSWER_FIRST, nullptr, 1.5},
    };
    AddDailyFine();
    // The parameter and the operator both carry SUP, so the operator matches what OverFine names.
    // The prompt is then expected to show its first button, the way into the fine dialog.
    m_lib.SetParameter("OverFine", "SUP");
    m_lib.SetOperator("TST", 1, "SUP");
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        {
            // Each case must count its own ledger record, so those of the case before are removed.
            // The inner block ends the table object before the return starts.
            CLFineled ledger;
            ledger.MustUse(1, 1);
            ledger.Zap();
        }
        // The loan has to be added again for each case, because the return in the case before took
        // it off loan.
        m_lib.AddLoan("C1", "B1", CDate(12, 6, 2026));
        m_statuses.clear();
        m_prompts.clear();
        m_nEmptied = 0;
        m_nAnswer = c.nAnswer;
        CScriptedUser user;
        // The dialog opens only after the first answer, so the accepted case sets up no handler
        // for it.
        if (c.nAnswer == CCirculationPrompt::ANSWER_FIRST)
            user.OnModal(CReturnFineDlg::IDD, [&c](CWnd* pWnd) -> INT_PTR {
                auto* pDlg = static_cast<CReturnFineDlg*>(pWnd);
                EXPECT_DOUBLE_EQ(pDlg->m_editAmount.GetAmount(), 1.5);
                // Cancelling the dialog does not cancel the fine: the computed 1.50 is still
                // charged and the return goes on.
                if (!c.pszEntered)
                    return IDCANCEL;
                pDlg->m_editAmount.SetWindowText(c.pszEntered);
                // Clicking the real button sends the typed amount through the dialog's own OK
                // handling. The handler then passes on the result the dialog reached instead of
                // making one up.
                GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
                return pDlg->GetResult();
            });
        auto pDetail = NewDetail(true, "C1");
        ReturnAtDesk(*pDetail);

        // Asserted because the lines below index the first prompt, which would be out of range if
        // none had come.
        ASSERT_EQ(m_prompts.size(), 1u);
        EXPECT_EQ(m_prompts[0].GetMessage1(), "Overdue by 3 day(s).  ");
        EXPECT_EQ(m_prompts[0].GetMessage2(), "Fine is 1.50.  Modify the fine amount?");
        EXPECT_EQ(m_prompts[0].GetSound1(), "OverdueBy.wav");
        EXPECT_TRUE(m_prompts[0].m_bButton1Shown);
        EXPECT_EQ(m_prompts[0].m_nIcon, CCirculationPrompt::ICON_STOP);
        EXPECT_EQ(StatusesOf(2101), (std::vector<long>{0, 0, 1}));
        CLFineled ledger;
        ledger.MustUse(0, 1);
        // A fine changed to 0 leaves no record at all, not a record with a zero debit.
        if (c.dRecorded > 0)
        {
            ASSERT_EQ(ledger.RecCount(), 1);
            ledger.GoTop();
            EXPECT_DOUBLE_EQ(ledger.GetDouble("DEBIT"), c.dRecorded);
            EXPECT_EQ(ledger.GetString("CONTEXT"), "O");
            EXPECT_EQ(ledger.GetString("BORRCODE"), "B1");
            EXPECT_EQ(ledger.GetString("MEMBER"), "B1");
            EXPECT_EQ(ledger.GetString("ITEM"), "C1");
            EXPECT_EQ(ledger.GetDate("DUEDATE"), CDate(12, 6, 2026));
        }
        else
            EXPECT_EQ(ledger.RecCount(), 0);
        // The detail carries the amount that was decided: 2.25 or 0 when one was typed, otherwise
        // the computed 1.5. It must agree with the ledger, even where that has no record.
        EXPECT_DOUBLE_EQ(pDetail->GetFine(), c.pszEntered ? std::stod(c.pszEntered) : 1.5);
    }
}

// Of 5 items lent 2 are back, so 3 are out. Entering 3 completes the container and the loan takes
// the full path to 2106. Entering 1 leaves items out, so 2108 ends the chain and the loan stays.
// Cancelling ends it in the head, 2100, with status 100.
TEST_F(ReturnChainTest, ContainerReturnedInPartOrWholeThroughTheContainerDialog)
{
    struct Case
    {
        const char* pszEntered; // null: Cancel
        bool bHistory;          // went the whole way (2101) and left the loans
        int nLast;              // the worker that ended the chain
        long nLastStatus;
    };
    const Case aCases[] = {
        {"3", true, 2106, 1},
        {"1", false, 2108, 1},
        {nullptr, false, 2100, 100},
    };
    m_lib.AddCopy("K1", "T000001");
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszEntered ? c.pszEntered : "cancel");
        {
            // The partial and the cancelled case leave F1 on loan, so the loans are emptied before
            // F1 is added with its starting counts.
            CLLoan loans;
            loans.MustUse(1, 1);
            loans.Zap();
        }
        m_lib.AddLoan("F1", "B1", CDate(20, 6, 2026), {{"CONTAINER", "K1"}, {"ITEMSLENT", "5"}, {"ITEMSRETN", "2"}});
        m_statuses.clear();
        m_nEmptied = 0;
        CScriptedUser user;
        user.OnModal(CContainerReturnDlg::IDD, [&c](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CContainerReturnDlg*>(pWnd);
            // The dialog proposes everything still out: 5 lent less 2 returned is 3.
            EXPECT_EQ(pDlg->m_editReturned.GetWindowTextString(), "3");
            EXPECT_EQ(pDlg->m_editContainer.GetWindowTextString(), "K1");
            if (!c.pszEntered)
                return IDCANCEL;
            pDlg->m_editReturned.SetWindowText(c.pszEntered);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        auto pDetail = NewDetail(true, "F1");
        ReturnAtDesk(*pDetail);
        EXPECT_EQ(OnLoan("F1"), !c.bHistory);
        ASSERT_FALSE(m_statuses.empty());
        // Only the last status matters here, since the three cases end in different workers with
        // different numbers of statuses before it.
        EXPECT_EQ(StatusesOf(c.nLast).back(), c.nLastStatus);
        EXPECT_EQ(pDetail->IsFailed(), c.nLastStatus >= 100);
        if (c.pszEntered)
            EXPECT_EQ(pDetail->GetItemsReturned(), std::stoi(c.pszEntered));
    }
}

// With 3 items out, both limits are tried: 4 is more than is out and 0 is no count at all.
TEST_F(ReturnChainTest, ContainerDialogRefusesCountsOutsideWhatIsOut)
{
    m_lib.AddCopy("K1", "T000001");
    m_lib.AddLoan("F1", "B1", CDate(20, 6, 2026), {{"CONTAINER", "K1"}, {"ITEMSLENT", "5"}, {"ITEMSRETN", "2"}});
    CScriptedUser user;
    // The two messages are set up in the order in which the handler tries the values, 4 first and
    // then 0.
    user.ExpectMessageBox("The number of items returned cannot be greater than the number of items on loan", IDOK,
                          "Container return");
    user.ExpectMessageBox("The number of items returned needs to be entered", IDOK, "Container return");
    user.OnModal(CContainerReturnDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CContainerReturnDlg*>(pWnd);
        for (const char* psz : {"4", "0"})
        {
            pDlg->m_editReturned.SetWindowText(psz);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            // A refused count must leave the dialog open for correction. The handler then cancels,
            // which fails the return and keeps the loan.
            EXPECT_TRUE(pDlg->IsOpen()) << psz;
        }
        return IDCANCEL;
    });
    auto pDetail = NewDetail(true, "F1");
    ReturnAtDesk(*pDetail);
    EXPECT_TRUE(pDetail->IsFailed());
    EXPECT_TRUE(OnLoan("F1"));
}

// With no window there is no dialog to ask for a count, so all that is out is taken as returned: 5
// - 2 = 3. That completes the container, and the loan goes.
TEST_F(ReturnChainTest, ContainerWithoutWindowCountsEveryItemStillOut)
{
    m_lib.AddCopy("K1", "T000001");
    m_lib.AddLoan("F1", "B1", CDate(20, 6, 2026), {{"CONTAINER", "K1"}, {"ITEMSLENT", "5"}, {"ITEMSRETN", "2"}});
    auto pDetail = NewDetail(false, "F1");
    ReturnWithoutWindow(*pDetail);
    EXPECT_EQ(pDetail->GetItemsReturned(), 3);
    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_FALSE(OnLoan("F1"));
}

// The temporary item and the inter-library record are linked by ILLCODE IL1. The return deletes
// the temporary record, but keeps the inter-library one and stamps it with the return date.
TEST_F(ReturnChainTest, TemporaryItemClosesItsInterLibraryRecordAndGoesAway)
{
    CLTmploan temps;
    CTestLibrary::AddRecord(temps, {{"BARCODE", "TMP1"}, {"TITLE", "Borrowed book"}, {"LOANCAT", "A"}, {"ILLCODE", "IL1"}}, {});
    CLILL ill;
    CTestLibrary::AddRecord(ill, {{"ILLCODE", "IL1"}, {"TITLE", "Borrowed book"}}, {});
    m_lib.AddLoan("TMP1", "B1", CDate(20, 6, 2026));
    auto pDetail = NewDetail(true, "TMP1");
    ReturnAtDesk(*pDetail);

    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_EQ(CountRecords(temps), 0);
    // CILLCode finds the inter-library record by its code. RETURNED must be the fixture's today,
    // the 15th, not the due date of the 20th.
    CILLCode codes;
    codes.MustUse(0, 1);
    ASSERT_TRUE(codes.Seek(codes.Key("IL1")));
    EXPECT_EQ(codes.GetDate("RETURNED"), CDate(15, 6, 2026));
    EXPECT_FALSE(OnLoan("TMP1"));
    EXPECT_EQ(StatusesOf(2103), (std::vector<long>{0, 0, 1}));
}

TEST_F(ReturnChainTest, OneItemOfABinderIsRefusedAtTheDeskAndWithoutWindow)
{
    m_lib.AddTitle("T000002", std::string(60, 'B').c_str());
    m_lib.AddCopy("BND", "T000002", {{"BINDER", "T"}});
    CLGroupl groups;
    // This record makes C1 part of the binder: OWNING is the binder's barcode and OWNED the
    // item's.
    CTestLibrary::AddRecord(groups, {{"OWNING", "BND"}, {"OWNED", "C1"}}, {});
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));

    auto pDesk = NewDetail(true, "C1");
    ReturnAtDesk(*pDesk);
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_EQ(m_prompts[0].GetMessage1(),
              "Item belongs to a binder.  Individual items can not be processed.  Process the binder.");
    // The second line names the binder by barcode and title, so that the operator knows what to
    // process. The title's 60 characters all appear, followed by dots.
    EXPECT_EQ(m_prompts[0].GetMessage2(), "(BND - " + std::string(60, 'B') + "...)");
    // The refusal leaves no choice: the first button is hidden and the second can only cancel the
    // return.
    EXPECT_FALSE(m_prompts[0].m_bButton1Shown);
    EXPECT_EQ(m_prompts[0].m_nIcon, CCirculationPrompt::ICON_STOP);
    EXPECT_EQ(m_prompts[0].GetButton2Text(), "Cancel the return.");
    EXPECT_EQ(StatusesOf(2102), (std::vector<long>{0, 0, 100}));
    EXPECT_TRUE(pDesk->IsFailed());
    EXPECT_TRUE(OnLoan("C1"));

    // Nobody could answer: refused with the binder text, and the waiting
    // loan worker is released.
    auto pNoWindow = NewDetail(false, "C1");
    ReturnWithoutWindow(*pNoWindow);
    EXPECT_TRUE(pNoWindow->IsFailed());
    EXPECT_NE(pNoWindow->GetNoWindowMessage().str().find("Process the binder."), std::string::npos);
    EXPECT_TRUE(OnLoan("C1"));
    // Still the one prompt from the desk return above, so the return without a window raised none.
    EXPECT_EQ(m_prompts.size(), 1u);
}

// The head tells three barcodes apart: a borrower's and an unknown one end in a warning and a
// failed return, while a copy that is not lent gets an information text and goes on. The spacing
// inside the texts is part of what is compared.
TEST_F(ReturnChainTest, HeadRefusesBarcodesThatAreNoItemOnLoanAndSendsOthersToReservations)
{
    m_lib.AddCopy("C2", "T000001");
    struct Case
    {
        const char* pszBarcode;
        const char* pszWarning;
        const char* pszInfo;
        bool bFailed;
    };
    const Case aCases[] = {
        {"B1", "Borrower barcode B1 rejected.  To Return an item, enter the item barcode.", "", true},
        {"NOPE", "Barcode  NOPE  is invalid.  ", "", true},
        {"C2", "", "Item not currently loaned.  ", false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszBarcode);
        m_statuses.clear();
        m_nEmptied = 0;
        auto pDetail = NewDetail(true, c.pszBarcode);
        ReturnAtDesk(*pDetail);
        EXPECT_EQ(pDetail->GetWarningMessage(), c.pszWarning);
        EXPECT_EQ(pDetail->GetInfoMessage(), c.pszInfo);
        EXPECT_EQ(pDetail->IsFailed(), c.bFailed);
        if (!c.bFailed)
        {
            // With no loan to process, the head passes over 2101 and the chain goes on to 2105,
            // which ends normally.
            EXPECT_TRUE(StatusesOf(2101).empty());
            EXPECT_EQ(StatusesOf(2105), (std::vector<long>{0, 0, 1}));
        }
    }
}

TEST_F(ReturnChainTest, SameDayReturnIsBarredAndAMissingCopyIsNoted)
{
    m_lib.SetParameter("PreventSameDayReturn", "T");
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026)); // lent today
    auto pSameDay = NewDetail(true, "C1");
    ReturnAtDesk(*pSameDay);
    EXPECT_TRUE(pSameDay->IsFailed());
    EXPECT_EQ(pSameDay->GetWarningMessage(), "Same day returns have been disabled.  Please see your librarian");
    // No status at all for 2101 shows that the head itself refused, before it announced a
    // successor.
    EXPECT_TRUE(StatusesOf(2101).empty());
    EXPECT_TRUE(OnLoan("C1"));

    // Not on loan, so not barred; the copy is found again and the operator
    // hears what it was marked.
    m_lib.AddCopy("C3", "T000001", {{"STATUS", "M"}});
    m_statuses.clear();
    m_nEmptied = 0;
    auto pMissing = NewDetail(true, "C3");
    ReturnAtDesk(*pMissing);
    EXPECT_FALSE(pMissing->IsFailed());
    EXPECT_EQ(pMissing->GetInfoMessage(), "Item previously marked as missing.  Item not currently loaned.  ");
}

TEST_F(ReturnChainTest, SuccessorThatCannotStartEndsTheChainWithOrWithoutWindow)
{
    // Workers are created through the factory registered for their number, so replacing that of
    // 2101 makes the head's successor the one that cannot start.
    CMenuComponents::RegisterFactory("2101", [] { return new CUnrunnable("2101"); });
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));

    auto pDesk = NewDetail(true, "C1");
    ReturnAtDesk(*pDesk);
    // 2101 gets its announcement and then 100, with no start of its own in between. The head ends
    // with 100 too, and the running set must be empty, or the desk would go on waiting for a
    // worker that never ran.
    EXPECT_EQ(StatusesOf(2101), (std::vector<long>{0, 100}));
    EXPECT_EQ(StatusesOf(2100), (std::vector<long>{0, 100}));
    EXPECT_TRUE(m_running.empty());
    EXPECT_TRUE(pDesk->IsFailed());

    auto pNoWindow = NewDetail(false, "C1");
    // No statuses arrive on this path, so the failure has to show in the detail, and the call has
    // to come back although the successor never ran.
    ReturnWithoutWindow(*pNoWindow);
    EXPECT_TRUE(pNoWindow->IsFailed());
    EXPECT_TRUE(OnLoan("C1"));
}

// Enters pszCount in the container return dialog and confirms it.
void EnterItemsReturned(CScriptedUser& user, const char* pszCount)
{
    // The lambda keeps the pointer and not a copy of the text, so pszCount must stay valid until
    // the dialog has run. The callers pass string literals.
    user.OnModal(CContainerReturnDlg::IDD, [pszCount](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CContainerReturnDlg*>(pWnd);
        pDlg->m_editReturned.SetWindowText(pszCount);
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    });
}

TEST_F(ReturnChainTest, EachPathRunsItsWorkersInChainOrderAndEmptiesTheRunningSetOnce)
{
    m_lib.AddCopy("C2", "T000001");
    m_lib.AddCopy("K1", "T000001");
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    // With 4 items out (5 lent, 1 back), the 2 entered below leave the container incomplete, which
    // is what leads F1 to 2108 and not down the full path.
    m_lib.AddLoan("F1", "B1", CDate(20, 6, 2026), {{"CONTAINER", "K1"}, {"ITEMSLENT", "5"}, {"ITEMSRETN", "1"}});
    struct Case
    {
        const char* pszBarcode;
        std::vector<int> aOrder;
    };
    const Case aCases[] = {
        {"C1", {2100, 2101, 2102, 2103, 2104, 2105, 2106}}, // a copy on loan
        {"C2", {2100, 2105, 2106}},                         // not on loan
        {"F1", {2100, 2108}},                               // part of a container
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszBarcode);
        // Order, statuses and the emptied count are compared exactly for each barcode, so nothing
        // received from the case before may remain.
        ClearReceived();
        CScriptedUser user;
        if (std::string(c.pszBarcode) == "F1")
            EnterItemsReturned(user, "2");
        auto pDetail = NewDetail(true, c.pszBarcode);
        ReturnAtDesk(*pDetail);
        EXPECT_FALSE(pDetail->IsFailed());
        EXPECT_EQ(WorkerOrder(), c.aOrder);
        // Every worker but the head is announced by its predecessor, then
        // reports its own start and its end.
        for (int n : c.aOrder)
        {
            const std::vector<long> aWant = n == 2100 ? std::vector<long>{0, 1} : std::vector<long>{0, 0, 1};
            EXPECT_EQ(StatusesOf(n), aWant) << n;
        }
        EXPECT_EQ(m_nEmptied, 1);
        EXPECT_TRUE(m_running.empty());
    }
}

TEST_F(ReturnChainTest, PartOfAContainerIsCountedAndTheLoanStaysWithItsBorrowerShown)
{
    m_lib.AddCopy("K1", "T000001");
    m_lib.AddLoan("F1", "B1", CDate(20, 6, 2026), {{"CONTAINER", "K1"}, {"ITEMSLENT", "5"}, {"ITEMSRETN", "1"}});
    // Reads the count from the stored loan afresh on each call. The -1 for a loan that is gone
    // cannot be mistaken for a count, so a loan moved by error fails the comparison.
    auto ItemsBack = [] {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        return loans.Seek(loans.Key("F1")) ? loans.GetLong("ITEMSRETN") : -1;
    };
    {
        CScriptedUser user;
        EnterItemsReturned(user, "2");
        auto pDetail = NewDetail(true, "F1");
        ReturnAtDesk(*pDetail);
        EXPECT_FALSE(pDetail->IsFailed());
        // The entered count is added to what was back before: 1 + 2 = 3 of 5. Two are still out,
        // so the loan stays and nothing goes to the history.
        EXPECT_EQ(ItemsBack(), 3);
        EXPECT_EQ(m_containerBorrowers, (std::vector<std::string>{"B1"}));
        CLLoanhis history;
        EXPECT_EQ(CountRecords(history), 0);
    }
    // Nobody to show the borrower to: neither a desk without a return panel
    // nor import circulation's dialog keeps the worker waiting.
    {
        ClearReceived();
        CScriptedUser user;
        EnterItemsReturned(user, "1");
        auto pDetail = NewDetail(true, "F1");
        pDetail->SetPanelHWnd(nullptr);
        ReturnAtDesk(*pDetail);
        EXPECT_FALSE(pDetail->IsFailed());
        // Carries on from the first block's loan: 3 + 1 = 4 of 5, so this too is a partial return.
        EXPECT_EQ(ItemsBack(), 4);
    }
    {
        ClearReceived();
        {
            // The loan now has 4 items back. Starting over with 1 back leaves room for another
            // partial return of 2.
            CLLoan loans;
            loans.MustUse(1, 1);
            loans.Zap();
        }
        m_lib.AddLoan("F1", "B1", CDate(20, 6, 2026), {{"CONTAINER", "K1"}, {"ITEMSLENT", "5"}, {"ITEMSRETN", "1"}});
        CScriptedUser user;
        EnterItemsReturned(user, "2"); // over the import dialog's window
        auto pDetail = NewImportDetail("F1");
        ReturnAtDesk(*pDetail);
        EXPECT_FALSE(pDetail->IsFailed());
        EXPECT_EQ(ItemsBack(), 3);
        EXPECT_EQ(StatusesOf(2108), (std::vector<long>{0, 0, 1}));
        EXPECT_TRUE(m_containerBorrowers.empty());
    }
}

// Starts the notice worker 2107 by itself, so it is the head here and gets two statuses. An empty
// code shows nothing, IL9 has no record and gives a notice without a name, and IL1 leads through
// LIBCODE CITY to the library's name.
TEST_F(ReturnChainTest, InterLibraryNoticeNamesTheLibraryAndNeverStopsTheReturn)
{
    CLLibrary libraries;
    CTestLibrary::AddRecord(libraries, {{"LIBCODE", "CITY"}, {"LIBRARY", "City library"}}, {});
    CILLCode codes;
    CTestLibrary::AddRecord(codes, {{"ILLCODE", "IL1"}, {"LIBCODE", "CITY"}}, {});
    struct Case
    {
        const char* pszCode;
        const char* pszLine; // the notice without its full stop; null: nothing shown
    };
    const Case aCases[] = {
        {"", nullptr},
        {"IL9", "Inter-library loan.  Return to "},
        {"IL1", "Inter-library loan.  Return to City library"},
    };
    for (const Case& c : aCases)
        for (int nAnswer : {CCirculationPrompt::ANSWER_FIRST, CCirculationPrompt::ANSWER_SECOND})
        {
            SCOPED_TRACE(std::string(c.pszCode) + " answer " + std::to_string(nAnswer));
            ClearReceived();
            m_nAnswer = nAnswer;
            auto pDesk = NewDetail(true, "C1");
            pDesk->SetIllCode(c.pszCode);
            ReturnAtDesk(*pDesk, "2107");
            EXPECT_EQ(StatusesOf(2107), (std::vector<long>{0, 1}));
            EXPECT_FALSE(pDesk->IsFailed());
            if (!c.pszLine)
                EXPECT_TRUE(m_prompts.empty());
            else
            {
                ASSERT_EQ(m_prompts.size(), 1u);
                const CCirculationPrompt& prompt = m_prompts[0];
                EXPECT_EQ(prompt.GetMessage1(), std::string(c.pszLine) + ".");
                EXPECT_EQ(prompt.GetMessage2(), "");
                EXPECT_EQ(prompt.GetSound1(), "InterlibReturn.wav");
                EXPECT_EQ(prompt.m_nIcon, CCirculationPrompt::ICON_STOP);
                EXPECT_FALSE(prompt.m_bButton1Shown);
                EXPECT_EQ(prompt.GetButton2Text(), "Finish");
            }

            auto pNoWindow = NewDetail(false, "C1");
            pNoWindow->SetIllCode(c.pszCode);
            ReturnWithoutWindow(*pNoWindow, "2107");
            EXPECT_FALSE(pNoWindow->IsFailed());
            // The text matches the prompt's line, but ends in a full stop and two spaces, as the
            // collected messages do, so that another can follow it.
            EXPECT_EQ(pNoWindow->GetNoWindowMessage(), c.pszLine ? std::string(c.pszLine) + ".  " : "");
        }
}

TEST(ReturnWorkerTest, AliasesAndLimitCategories)
{
    CReturnWorker head("2100");
    CReturnWorker last("2108");
    EXPECT_EQ(head.GetAliasPosition("IReturnWorker", 0), 5u);
    // At part 0 the position grows with the worker's number. The two values fit five for each step
    // from 2100: 5 for the head, and 5 + 8 x 5 = 45 for 2108.
    EXPECT_EQ(last.GetAliasPosition("IReturnWorker", 0), 45u);
    EXPECT_EQ(head.GetAliasPosition("IReturnWorker", 3), 3u);
    EXPECT_EQ(head.GetAliasPart("IReturnWorker", 0, 0), "{HIDDEN}");
    EXPECT_EQ(head.GetAliasPart("IReturnWorker", 0, 1), "");
    // The worker was given a number and nothing else, no return to work on, so Pre must refuse.
    EXPECT_FALSE(head.Pre());

    // "1" to "5" map to the indexes 0 to 4, and an empty or blank category counts as "5". Anything
    // else gives -1, which must not be used as an index. "12" is refused as a whole and not read
    // as its first digit.
    const std::pair<const char*, int> aLimits[] = {{"1", 0}, {"5", 4}, {"", 4}, {" ", 4}, {"0", -1}, {"9", -1}, {"X", -1}, {"12", -1}};
    for (const auto& [psz, n] : aLimits)
        EXPECT_EQ(LimitCategoryIndex(psz), n) << '"' << psz << '"';
}

} // namespace
