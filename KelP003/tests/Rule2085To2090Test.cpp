// The loan rules from the due date to the part-day time slots (workers 2085
// to 2090), each run through the real chain from itself to 2090 over a
// fixture library. The test window stands in for the desk: it keeps the
// running set, records every prompt and answers it from a script; modal
// dialogs and message boxes go to the scripted user. Worker 2084 is not
// run: the tests set the loan type, limit category and part-day flag in the
// detail themselves.
#include "circulation/CirculationHelper.h"
#include "desk/LoanDetail.h"
#include "dialogs/DueDateDlg.h"
#include "rules/2085Component.h"
#include "rules/2086Component.h"
#include "rules/2087Component.h"
#include "rules/2088Component.h"
#include "rules/2089Component.h"
#include "rules/2090Component.h"
#include "rules/CirculationPrompt.h"
#include "CircMessages.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "outside/BookResource.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/TestWindow.h"
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <mutex>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Wednesday 14 January 2026; the weekend after it is closed.
const CDate kToday(14, 1, 2026);

// Day(0) is the Wednesday, so Day(2) is Friday 16, Day(3) and Day(4) are the closed weekend,
// Day(5) is Monday 19 and Day(7) is the Wednesday after. Negative numbers go back: Day(-3) is
// Sunday 11 January.
CDate Day(int nFromToday) { return kToday + nFromToday; }

// A copy of what a prompt showed. It is taken while the worker still waits for its answer, as the
// prompt itself need not outlive the wait.
struct SPrompt
{
    std::string strLine1;
    std::string strLine2;
    std::string strSound1;
    bool bButton1Shown = true;
    std::string strButton1;
    std::string strButton2;
};

// Gives RegisterFactory a plain function for each worker class. Each call makes a new component,
// so no state passes from one run to the next.
template <class T>
CQorComponent* Make()
{
    return new T;
}

// A test changes the library or the detail, queues the answers it expects to need, calls Run with
// the first worker and then reads the statuses, prompts and detail. NewDetail starts another case
// within the same test; the library keeps its records across it.
class LoanRulesTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().SetToday(kToday);
        Library().AddCalendarDay(Day(3), "W");
        Library().AddCalendarDay(Day(4), "W");
        // The operator below belongs to group SUP, which both override parameters name, so by
        // default a prompt offers the button that allows the loan. Tests switch the operator to
        // DESK to lose it.
        Library().SetParameter("OverUnAuth", "SUP");
        Library().SetParameter("OverMax", "SUP");
        // The three values below turn up in expected texts: 'Fiction' as the name of limit
        // category 1, "Period" before each slot number, and 8 as the slot at which an item without
        // bookings is due back.
        Library().SetParameter("SpecTerm1", "Fiction");
        Library().SetParameter("SlotName", "Period");
        Library().SetParameter("MaxBookingSlot", "8");
        Library().SetOperator("OP", 1, "SUP");
        Library().AddLoanCategory("A", "Standard");
        Library().AddLoanCategory("P", "Part day", {{"PARTDAY", "T"}});
        Library().AddBorrower("B1");
        Library().AddTitle("T1");
        Library().AddCopy("I1", "T1");

        // A worker is found by its number, so the chain can only go on to numbers registered here.
        // Tests replace single entries to make a worker fail to start or to watch it.
        CMenuComponents::RegisterFactory("2085", &Make<C2085Component>);
        CMenuComponents::RegisterFactory("2086", &Make<C2086Component>);
        CMenuComponents::RegisterFactory("2087", &Make<C2087Component>);
        CMenuComponents::RegisterFactory("2088", &Make<C2088Component>);
        CMenuComponents::RegisterFactory("2089", &Make<C2089Component>);
        CMenuComponents::RegisterFactory("2090", &Make<C2090Component>);

        // A start status puts the worker in the running set and every other status takes it out.
        // The count goes up only when an erase really removed a worker and left the set empty. It
        // marks the end of the chain only as long as a worker's successor reports its start before
        // the worker reports its own end.
        m_window.OnMessage(WM_CIRC_WORKER_STATUS, [this](WPARAM w, LPARAM l) -> LRESULT {
            m_statuses[static_cast<int>(w)].push_back(static_cast<long>(l));
            if (l == CIRC_STATUS_STARTED)
                m_running.insert(static_cast<int>(w));
            else if (m_running.erase(static_cast<int>(w)) && m_running.empty())
                ++m_nEmptied;
            return 0;
        });
        m_window.OnMessage(WM_CIRC_PROMPT, [this](WPARAM, LPARAM l) -> LRESULT {
            auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(l);
            m_prompts.push_back({pPrompt->GetMessage1().str(), pPrompt->GetMessage2().str(),
                                 pPrompt->GetSound1().str(), pPrompt->m_bButton1Shown,
                                 pPrompt->GetButton1Text().str(), pPrompt->GetButton2Text().str()});
            // An unexpected prompt is answered with the second button, which refuses, so the test
            // fails with the prompt's text instead of leaving the worker waiting for an answer.
            int nAnswer = CCirculationPrompt::ANSWER_SECOND;
            if (m_answers.empty())
                ADD_FAILURE() << "unexpected prompt: " << m_prompts.back().strLine1;
            else
            {
                nAnswer = m_answers.front();
                m_answers.pop_front();
            }
            // The answer has to be in place before the event is set, because the event lets the
            // waiting worker go on and read it. For the same reason the prompt is not touched
            // after that.
            pPrompt->m_nAnswer = nAnswer;
            pPrompt->m_pEvent->SetEvent();
            return 0;
        });
        NewDetail();
    }

    void TearDown() override
    {
        // Workers still at work use the window and the detail, so they must be through before the
        // fixture's members are destroyed.
        EXPECT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
        EXPECT_TRUE(m_answers.empty()) << "prompts that never came";
        // Empty factories take the place of the workers, so one that a test swapped in does not
        // reach the next test. Only 2085 to 2090 are covered; a test that replaces another number
        // has to put it back itself.
        for (int n = 2085; n <= 2090; ++n)
            CMenuComponents::RegisterFactory(std::to_string(n).c_str(), {});
    }

    // A fresh transaction for B1 lending I1 today, category pair "AA", limit
    // category 1 with 10 items left, the due-date table giving a week.
    void NewDetail()
    {
        // The detail works on the fixture's own map and arrays, not on copies. Tests can therefore
        // still change m_dueDates, m_amounts and m_counts after this call, and can read back what
        // a worker wrote to them.
        m_detail = std::make_unique<CLoanDetail>(m_window.GetSafeHwnd(), false, &m_dueDates);
        m_detail->SetCategoryArrays(m_amounts, m_counts);
        m_detail->SetHelper(&m_helper);
        m_detail->SetLoanDate(kToday);
        m_detail->SetBarcode("I1");
        m_detail->SetBorrower("B1");
        m_detail->SetLoanType("A");
        m_detail->SetLimitCat("1");
        m_dueDates.clear();
        // The key joins the borrower category A, which PositionDetail sets, and the loan type A.
        // Clearing the map is how tests make the pair unauthorised.
        m_dueDates[CText("AA")] = Day(7);
        // Index 0 belongs to limit category 1, so the tests that use up the limit set
        // m_amounts[0].
        for (int i = 0; i < CLoanDetail::kCategories; ++i)
        {
            m_amounts[i] = 10;
            m_counts[i] = 0;
        }
        // The queued answers are left alone on purpose of the check in TearDown: an answer that a
        // case did not use stays in the queue and is reported there.
        m_statuses.clear();
        m_running.clear();
        m_prompts.clear();
        m_nEmptied = 0;
    }

    // Puts the detail on the borrower and copy records as the desk does
    // (after the test has changed them).
    void PositionDetail(const char* pszBorrower = "B1", const char* pszCopy = "I1")
    {
        CBorrBarcode borrowers;
        ASSERT_TRUE(borrowers.Use(0));
        ASSERT_TRUE(borrowers.Seek(borrowers.Key(pszBorrower)));
        ASSERT_TRUE(m_detail->SetBorrowerRecord(&borrowers));
        m_detail->SetBorrCat("A");
        CCopyBarcode copies;
        ASSERT_TRUE(copies.Use(0));
        ASSERT_TRUE(copies.Seek(copies.Key(pszCopy)));
        ASSERT_TRUE(m_detail->SetCopyRecord(&copies));
    }

    // Starts the chain at pszFirst as the desk starts a worker and waits
    // until no worker runs.
    void Run(const char* pszFirst)
    {
        // The records are looked up at the last moment, so changes a test made to the borrower or
        // the copy after NewDetail are seen by the workers.
        PositionDetail();
        CMenuComponents menu;
        CQorComponent* pFirst = menu.GetComponent(pszFirst);
        ASSERT_NE(pFirst, nullptr);
        auto* pWorker = static_cast<ILoanWorker*>(pFirst->ConvertTo("ILoanWorker"));
        ASSERT_NE(pWorker, nullptr);
        // The detail must be handed over before Invoke, as the worker does its work on it from
        // then on.
        pWorker->SetLoanDetail(m_detail.get());
        pFirst->UpdateState(nullptr);
        // Entered before the worker starts, so the running set already holds it. The worker's own
        // start message inserts the same number again, which a set ignores.
        m_running.insert(std::atoi(pszFirst));
        ASSERT_TRUE(pFirst->Invoke());
        // First the chain has to report its end, then the invoked work has to be through, as a
        // worker may still be finishing after its last status has arrived. Only then are the
        // detail and the statuses steady enough to check.
        ASSERT_TRUE(m_window.WaitFor([this] { return m_nEmptied > 0; }));
        ASSERT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
    }

    // The end status of a worker (its last), or -1 when it never ran.
    long EndOf(int nNumber)
    {
        // The first status of a run is 0 for the start, so the last one is the result. Successful
        // ends are 8, 10, 11, 12, 13 and 14 for 2085 to 2090; the failures are 108, 110, 111, 112,
        // 114 and 115, so the last two are not simply the success plus 100.
        auto it = m_statuses.find(nNumber);
        return it == m_statuses.end() || it->second.empty() ? -1 : it->second.back();
    }
    bool Lent() { return EndOf(2090) == 14; }

    // Answers are used up in the order given, one for each prompt: 1 presses the first button,
    // which allows or accepts, and 2 presses the second.
    void Answer(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }

    // Changes B1 in the table and not in the detail, so it has to be called before Run. The record
    // is locked over all the fields and released once they are written.
    static void SetBorrower(const CFieldValues& aFields)
    {
        CBorrBarcode borrowers;
        ASSERT_TRUE(borrowers.Use(1));
        ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));
        ASSERT_TRUE(borrowers.Lock(1, -1));
        for (const auto& field : aFields)
            borrowers.Replace(field.first, field.second);
        borrowers.Unlock(-1);
    }

    CScriptedUser m_user;
    CTestWindow m_window;
    CCirculationHelper m_helper;
    std::map<CText, CDate> m_dueDates;
    double m_amounts[CLoanDetail::kCategories] = {};
    int m_counts[CLoanDetail::kCategories] = {};
    // Declared after the helper, the map and the arrays that it is given by address, so it is
    // destroyed before them.
    std::unique_ptr<CLoanDetail> m_detail;
    std::map<int, std::vector<long>> m_statuses;
    std::set<int> m_running;
    // Run waits until this is above 0 and only NewDetail sets it back, so a second Run in the same
    // test needs a NewDetail first. Otherwise its wait would be over at once.
    int m_nEmptied = 0;
    std::deque<int> m_answers;
    std::vector<SPrompt> m_prompts;
};

// ---- 2085: loan category, fixed due date, membership expiry ----

TEST_F(LoanRulesTest, DueDateComesFromTheTableMovedToAWorkDay)
{
    struct Case
    {
        const char* pszWhy;
        CDate tableDate;
        bool bPartDay;
        CDate expected;
    };
    // All dates count from Wednesday. Saturday, Day(3), is closed and so is Sunday, which takes
    // the due date on to Monday, Day(5). The part-day flag wins over the table's week and gives
    // today.
    const Case cases[] = {
        {"an open day stays", Day(7), false, Day(7)},
        {"a closed Saturday moves to Monday", Day(3), false, Day(5)},
        {"a part-day loan is due today whatever the table says", Day(7), true, kToday},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        NewDetail();
        m_dueDates[CText("AA")] = c.tableDate;
        m_detail->SetPartDay(c.bPartDay);
        Run("2085");
        EXPECT_EQ(m_statuses[2085], (std::vector<long>{0, 8}));
        EXPECT_TRUE(Lent());
        EXPECT_EQ(m_detail->GetDueDate(), c.expected);
        EXPECT_TRUE(m_prompts.empty());
    }
}

TEST_F(LoanRulesTest, UnauthorisedPairIsAskedAboutAndRefusedUnlessAllowed)
{
    struct Case
    {
        const char* pszWhy;
        const char* pszGroups; // the operator's
        bool bInTable;
        CDate tableDate;
        int nAnswer;
        const char* pszLine1;
        bool bButton1;
    };
    // A table date counts only when it lies after the loan date: today's date and an empty date
    // are treated like a missing pair. A date already past gets its own first line. The first
    // button appears only when the operator's group is named in OverUnAuth, so DESK can do nothing
    // but refuse.
    const Case cases[] = {
        {"missing pair, refused", "SUP", false, CDate(), 2, "Unauthorised loan.  Barcode: I1", true},
        {"operator outside the override groups", "DESK", false, CDate(), 2, "Unauthorised loan.  Barcode: I1",
         false},
        {"table date on the loan date", "SUP", true, kToday, 2, "Unauthorised loan.  Barcode: I1", true},
        {"table date before today", "SUP", true, Day(-2), 2, "Unauthorised loan. Fixed or Master due date invalid.",
         true},
        {"empty table date", "SUP", true, CDate(), 2, "Unauthorised loan.  Barcode: I1", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        NewDetail();
        Library().SetOperator("OP", 1, c.pszGroups);
        if (c.bInTable)
            m_dueDates[CText("AA")] = c.tableDate;
        else
            m_dueDates.clear();
        Answer({c.nAnswer});
        Run("2085");
        ASSERT_EQ(m_prompts.size(), 1u);
        EXPECT_EQ(m_prompts[0].strLine1, c.pszLine1);
        EXPECT_EQ(m_prompts[0].strLine2, "Resource loan category: Standard");
        EXPECT_EQ(m_prompts[0].strSound1, "UnauthorisedLoan.wav");
        EXPECT_EQ(m_prompts[0].bButton1Shown, c.bButton1);
        EXPECT_EQ(m_prompts[0].strButton1, "Allow the loan");
        EXPECT_EQ(m_prompts[0].strButton2, "Do not allow the loan");
        EXPECT_EQ(EndOf(2085), 108);
        // -1 means that 2086 never reported a start, so the refusal really ended the chain.
        EXPECT_EQ(EndOf(2086), -1);
        EXPECT_EQ(m_detail->GetErrorMessage(), CText()); // the operator's refusal adds none
    }
}

TEST_F(LoanRulesTest, AllowedUnauthorisedLoanTakesTheOperatorsDateFromTheDialog)
{
    m_dueDates.clear();
    Answer({1});
    // A text that is no date is refused and the dialog stays open; the next
    // date, a closed Sunday, is moved to the Monday.
    m_user.ExpectMessageBox("Date due has passed.", IDOK, "Date due", MB_OK | MB_ICONEXCLAMATION);
    // The handler plays the operator inside the open dialog and clicks OK twice. The first click
    // must leave the result at 0; the second closes the dialog, and its result is handed back to
    // the worker.
    m_user.OnModal(IDD_DUEDATE, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CDueDateDlg*>(pWnd);
        // Proposed: the day after the loan date.
        EXPECT_EQ(pDlg->GetDlgItemText(IDC_DUEDATE_DATE), Day(1).Export(-2));
        pDlg->SetDlgItemText(IDC_DUEDATE_DATE, "31/02/2026");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        EXPECT_EQ(pDlg->GetResult(), 0); // still open
        // Day(4) is Sunday 18 January. The dialog takes it, and the loan ends up due on Monday,
        // Day(5).
        pDlg->SetDlgItemText(IDC_DUEDATE_DATE, Day(4).Export(-2).c_str());
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    });
    Run("2085");
    EXPECT_EQ(EndOf(2085), 8);
    EXPECT_TRUE(Lent());
    EXPECT_EQ(m_detail->GetDueDate(), Day(5));
}

TEST_F(LoanRulesTest, CancelledDueDateDialogFailsTheLoanWithTheUnauthorisedMessage)
{
    m_dueDates.clear();
    // The operator allows the loan but then gives no date. Unlike a refusal at the prompt, which
    // leaves the error message empty, this fills it in.
    Answer({1});
    m_user.AnswerModal(IDD_DUEDATE, IDCANCEL);
    Run("2085");
    EXPECT_EQ(EndOf(2085), 108);
    EXPECT_EQ(m_detail->GetErrorMessage(), CText("Unauthorised loan.  Resource loan category: Standard"));
}

TEST_F(LoanRulesTest, ImportTakesTheUnauthorisedLoanDueDateWithoutADialog)
{
    m_dueDates.clear();
    m_detail->SetImport(true);
    // Import replaces only the dialog: the prompt still comes and needs its answer. The preset
    // date is the closed Saturday and moves to Monday, just as a table date does.
    m_detail->SetUnauthDueDate(Day(3));
    Answer({1});
    Run("2085");
    EXPECT_EQ(EndOf(2085), 8);
    EXPECT_EQ(m_detail->GetDueDate(), Day(5));
    EXPECT_TRUE(m_user.Dialogs().empty());
}

TEST_F(LoanRulesTest, MembershipExpiryCutsTheDueDateOrFailsTheLoan)
{
    // Expiry on the closed Saturday, before the week's due date: the expiry
    // itself, closed or not.
    SetBorrower({{"EXPIRY", Day(3).DtoS()}});
    Run("2085");
    EXPECT_EQ(EndOf(2085), 8);
    EXPECT_EQ(m_detail->GetDueDate(), Day(3));
    EXPECT_EQ(m_detail->GetQuestionMessage(),
              CText("Due date after Membership expires.  Changed to " + Day(3).Export(-2) + "."));

    // Expired last Sunday: refused, shown as the Friday before.
    NewDetail();
    // With last weekend closed as well, going back from the expiry on Sunday 11 January skips
    // Saturday 10 and reaches Friday 9, Day(-5), the date the message has to show.
    Library().AddCalendarDay(Day(-3), "W");
    Library().AddCalendarDay(Day(-4), "W");
    SetBorrower({{"EXPIRY", Day(-3).DtoS()}});
    Run("2085");
    EXPECT_EQ(EndOf(2085), 108);
    EXPECT_EQ(m_detail->GetErrorMessage(),
              CText("Due date " + Day(-5).Export(-2) + " is after membership expires."));
}

TEST_F(LoanRulesTest, AdvanceBookingExtensionIsNeverAskedAboutItsCategory)
{
    // An empty table would make any ordinary loan unauthorised. No answer is queued, so a prompt
    // would fail the test.
    m_dueDates.clear();
    m_detail->SetExtendBooking(true);
    Run("2085");
    EXPECT_EQ(EndOf(2085), 8);
    EXPECT_TRUE(m_prompts.empty());
}

// ---- 2086: advance bookings ----

class AdvanceBookingsTest : public LoanRulesTest
{
protected:
    // The base set-up adds I1, so it has to run before the copy can be found and marked as an
    // advance booking resource. Without the mark 2086 passes the loan unchecked.
    void SetUp() override
    {
        LoanRulesTest::SetUp();
        CCopyBarcode copies;
        ASSERT_TRUE(copies.Use(1));
        ASSERT_TRUE(copies.Seek(copies.Key("I1")));
        ASSERT_TRUE(copies.Lock(1, -1));
        copies.Replace("ISADVANCEDBOOKING", true);
        copies.Unlock(-1);
    }
    // The booking is for the title T1 and not for a single copy. Its number is made from the
    // borrower and the first day, so bookings that differ in either get different numbers.
    static void AddBooking(const char* pszBorrower, const CDate& from, const CDate& to)
    {
        CAdvBooking bookings;
        CTestLibrary::AddRecord(bookings,
                                {{"BOOKNUM", CText("K") + pszBorrower + from.DtoS()},
                                 {"BRLK", "T1"},
                                 {"BORRCODE", pszBorrower},
                                 {"FROM", from.DtoS()},
                                 {"TO", to.DtoS()}},
                                {});
    }
};

TEST_F(LoanRulesTest, ItemThatIsNoAdvanceBookingResourcePassesAndClearsTheBookingMark)
{
    // The mark is set beforehand to prove that the worker clears it even when it has nothing to
    // check.
    m_detail->SetMakeBooking(true);
    Run("2086");
    EXPECT_EQ(m_statuses[2086], (std::vector<long>{0, 10}));
    EXPECT_FALSE(m_detail->IsMakeBooking());
    EXPECT_TRUE(m_prompts.empty());
}

TEST_F(AdvanceBookingsTest, LoanIsShortenedOrRefusedAroundAPriorBooking)
{
    struct Case
    {
        const char* pszWhy;
        CDate from; // another borrower's booking; empty: none
        CDate to;
        long nEnd;
        CDate due;
        const char* pszError;
    };
    // The due date becomes the day before the booking starts. From Day(5) that is Day(4), which
    // stays although it is a closed Sunday. A booking from Day(-1) gives Day(-2), which is before
    // the loan date, so that loan is refused.
    const Case cases[] = {
        {"free for the whole week", CDate(), CDate(), 10, Day(7), ""},
        {"booked from Monday", Day(5), Day(9), 10, Day(4), "Loan period limited by prior booking.  "},
        {"booked today", Day(-1), Day(2), 110, Day(-2), "Not available because of prior booking.  "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        NewDetail();
        {
            // The library lasts for the whole test, so the booking of the case before has to be
            // cleared out first.
            CAdvBooking bookings;
            ASSERT_TRUE(bookings.Use(1));
            bookings.Zap();
        }
        if (!c.from.IsEmpty())
            AddBooking("B9", c.from, c.to);
        m_detail->SetDueDate(Day(7));
        // Only a loan that goes through is asked whether to make a booking. An answer queued for
        // the refused case would be left over and fail in TearDown.
        if (c.nEnd == 10)
            Answer({1});
        Run("2086");
        EXPECT_EQ(EndOf(2086), c.nEnd);
        EXPECT_EQ(m_detail->GetDueDate(), c.due);
        EXPECT_EQ(m_detail->GetErrorMessage(), CText(c.pszError));
        if (c.nEnd == 10)
        {
            ASSERT_EQ(m_prompts.size(), 1u);
            EXPECT_EQ(m_prompts[0].strLine1, "Make advance booking for loan?");
            EXPECT_EQ(m_prompts[0].strButton1, "Make booking");
            EXPECT_TRUE(m_detail->IsMakeBooking());
        }
    }
}

TEST_F(AdvanceBookingsTest, RenewalInsideTheCurrentPeriodSkipsTheCheckButStillAsksToBook)
{
    // B1 already has I1 until Day(7) and the renewal asks for the same day, so it needs no time
    // beyond the current loan.
    Library().AddLoan("I1", "B1", Day(7));
    CLoanBarcode loans;
    ASSERT_TRUE(loans.Use(0));
    ASSERT_TRUE(loans.GoTop());
    ASSERT_TRUE(m_detail->SetLoanRecord(&loans));
    m_detail->SetRenewal(true);
    m_detail->SetDueDate(Day(7));
    // Component 550 is the booking check. Any attempt to create it is reported as a failure, which
    // proves that the check was skipped and did not merely find the item free.
    CMenuComponents::RegisterFactory("550", []() -> CQorComponent* {
        ADD_FAILURE() << "the booking check must not run";
        return nullptr;
    });
    Answer({2});
    Run("2086");
    // TearDown resets only 2085 to 2090, so 550 has to be registered again here.
    CBookResource::Register();
    EXPECT_EQ(EndOf(2086), 10);
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_EQ(m_prompts[0].strLine1, "Make advance booking for loan?");
    EXPECT_FALSE(m_detail->IsMakeBooking());
}

TEST_F(AdvanceBookingsTest, DeskRenewalOfAnUnavailableResourceIsToldWithoutAWayOn)
{
    // B9 holds the title from today, so no day of the extension is free. The desk is told by a
    // prompt with one button only, and the detail gets no error message.
    AddBooking("B9", kToday, Day(9));
    m_detail->SetExtendBooking(true);
    m_detail->SetDeskRenewal(true);
    m_detail->SetExtendDays(3);
    Answer({2});
    Run("2086");
    EXPECT_EQ(EndOf(2086), 110);
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_EQ(m_prompts[0].strLine1, "This advance booking resource is not available for loan");
    EXPECT_EQ(m_prompts[0].strSound1, "NotAvailableForLoan.wav");
    EXPECT_FALSE(m_prompts[0].bButton1Shown);
    EXPECT_EQ(m_prompts[0].strButton2, "Do not allow the loan");
    EXPECT_EQ(m_detail->GetErrorMessage(), CText());
}

TEST_F(AdvanceBookingsTest, MissingBookingCheckShowsItsErrorAndFailsTheLoan)
{
    CMenuComponents::RegisterFactory("550", []() -> CQorComponent* { return nullptr; });
    m_user.ExpectMessageBox("Unable to start booking check component", IDOK, "Booking check error");
    m_detail->SetDueDate(Day(7));
    Run("2086");
    CBookResource::Register(); // the stand-in again, for the tests after this one
    EXPECT_EQ(EndOf(2086), 110);
    // The check that cannot start counts as a failure and not as a free resource, so the chain
    // must not go on.
    EXPECT_EQ(EndOf(2087), -1);
}

TEST_F(AdvanceBookingsTest, ImportLendsAnUnavailableExtensionDueToday)
{
    AddBooking("B9", kToday, Day(9)); // held from the first day of the extension
    m_detail->SetImport(true);
    m_detail->SetExtendBooking(true);
    m_detail->SetExtendDays(3);
    m_detail->SetDueDate(Day(7));
    Run("2086");
    EXPECT_EQ(EndOf(2086), 10);
    // The same clash that stops a desk renewal does not stop an import. The loan passes with its
    // due date cut from Day(7) to today and the reason left in the error message.
    EXPECT_EQ(m_detail->GetDueDate(), kToday);
    EXPECT_EQ(m_detail->GetErrorMessage(), CText("This advance booking loan cannot be renewed.  "));
    EXPECT_TRUE(m_prompts.empty()); // an extension is never asked to make a booking
}

// ---- 2087: maximum loans ----

TEST_F(LoanRulesTest, FifthLoanInALimitCategoryOfFourStopsUnlessAllowed)
{
    struct Case
    {
        const char* pszWhy;
        double dLeft;
        const char* pszGroups;
        std::vector<int> answers;
        long nEnd;
    };
    // The loan needs one unit, so one left is enough and none left raises the prompt. The operator
    // outside OverMax sees the same prompt without the first button and can only refuse.
    const Case cases[] = {
        {"one left", 1, "SUP", {}, 11},
        {"none left, refused", 0, "SUP", {2}, 111},
        {"none left, allowed", 0, "SUP", {1}, 11},
        {"operator outside OverMax", 0, "DESK", {2}, 111},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        NewDetail();
        Library().SetOperator("OP", 1, c.pszGroups);
        m_amounts[0] = c.dLeft;
        m_answers.assign(c.answers.begin(), c.answers.end());
        Run("2087");
        EXPECT_EQ(EndOf(2087), c.nEnd);
        EXPECT_EQ(m_prompts.size(), c.answers.size());
        if (!m_prompts.empty())
        {
            EXPECT_EQ(m_prompts[0].strLine1, "Maximum  'Fiction'  loans reached.");
            EXPECT_EQ(m_prompts[0].strSound1, "MaximumLoans.wav");
            EXPECT_EQ(m_prompts[0].bButton1Shown, std::string(c.pszGroups) == "SUP");
        }
        // The count goes up only when the operator lets a loan through over the limit. A loan that
        // fits leaves it at 0, as does a refused one.
        EXPECT_EQ(m_counts[0], c.nEnd == 11 && !c.answers.empty() ? 1 : 0);
    }
    // Once allowed, the next loan of the category passes without a prompt.
    NewDetail();
    m_amounts[0] = 0;
    m_counts[0] = 1;
    Run("2087");
    EXPECT_EQ(EndOf(2087), 11);
    EXPECT_TRUE(m_prompts.empty());
}

TEST_F(LoanRulesTest, RenewalWeighsNothing)
{
    // Nothing is left in the category, yet no prompt comes, because a renewal is given a cost of 0
    // and so takes nothing from the limit.
    m_amounts[0] = 0;
    m_detail->SetRenewal(true);
    Run("2087");
    EXPECT_EQ(EndOf(2087), 11);
    EXPECT_EQ(m_detail->GetCost(), 0.0);
}

TEST_F(LoanRulesTest, MasterCostLimitTruncatesAfterEachLoan)
{
    // CostLimit makes the worker weigh loans by their cost instead of counting them, and
    // LoansToMaster makes it use the limit and the loans of the master borrower.
    Library().SetParameter("CostLimit", "T");
    Library().SetParameter("LoansToMaster", "T");
    Library().AddBorrower("M1", {{"FICTION", "10"}});
    Library().AddCopy("I2", "T1", {{"COST", "2.60"}});
    Library().AddCopy("I3", "T1", {{"COST", "2.60"}});
    Library().AddLoan("I2", "M1", Day(7), {{"LOANTYPE", "A"}});
    Library().AddLoan("I3", "M1", Day(7), {{"LOANTYPE", "A"}});
    struct Case
    {
        const char* pszCost;
        bool bAsked; // 10 - 2.60 = 7, 7 - 2.60 = 4 (without truncation 4.80)
    };
    // The two costs lie on either side of the 4 that is left after both earlier loans: 4.00 still
    // fits exactly, while 4.50 is asked about although it would fit into an untruncated 4.80.
    for (const Case& c : {Case{"4.00", false}, Case{"4.50", true}})
    {
        SCOPED_TRACE(c.pszCost);
        NewDetail();
        {
            CCopyBarcode copies;
            ASSERT_TRUE(copies.Use(1));
            ASSERT_TRUE(copies.Seek(copies.Key("I1")));
            ASSERT_TRUE(copies.Lock(1, -1));
            copies.Replace("COST", c.pszCost);
            copies.Unlock(-1);
        }
        m_detail->SetMaster("M1");
        if (c.bAsked)
            Answer({2});
        Run("2087");
        EXPECT_EQ(EndOf(2087), c.bAsked ? 111 : 11);
        EXPECT_EQ(m_prompts.size(), c.bAsked ? 1u : 0u);
        if (c.bAsked)
            EXPECT_EQ(m_prompts[0].strLine2, "Master borrower limited exceeded.");
    }
}

// ---- 2088: housebound and restrictive categories ----

TEST_F(LoanRulesTest, HouseboundBorrowerIsAskedAboutATitleBorrowedBefore)
{
    SetBorrower({{"HBOUND", "T"}});
    Run("2088"); // first time: no question
    EXPECT_EQ(EndOf(2088), 12);
    EXPECT_TRUE(m_prompts.empty());

    // The history record stays for the rest of the test, so both answers below meet the same
    // earlier loan: 2 refuses with 112 and 1 goes on with 12.
    CLLoanhis history;
    CTestLibrary::AddRecord(history, {{"BORRCODE", "B1"}, {"BRLK", "T1"}, {"BARCODE", "I1"}}, {});
    for (int nAnswer : {2, 1})
    {
        SCOPED_TRACE(nAnswer);
        NewDetail();
        Answer({nAnswer});
        Run("2088");
        EXPECT_EQ(EndOf(2088), nAnswer == 1 ? 12 : 112);
        ASSERT_EQ(m_prompts.size(), 1u);
        EXPECT_EQ(m_prompts[0].strLine1, "Housebound borrower: Already borrowed this item.");
        EXPECT_EQ(m_prompts[0].strSound1, "AlreadyBorrowed.wav");
        EXPECT_TRUE(m_prompts[0].bButton1Shown);
    }
}

TEST_F(LoanRulesTest, RestrictiveCategoryLimit)
{
    struct Case
    {
        const char* pszWhy;
        const char* pszCategory;
        const char* pszLoans;
        bool bImport;
        long nEnd;
        bool bMessage;
    };
    // The limit is 2 and counts as reached at 2, not only above it. It applies only when the
    // borrower's restrictive category is the loan type A, so five loans in B do not matter. Import
    // gets the same message as the desk but lends all the same.
    const Case cases[] = {
        {"limit reached", "A", "2", false, 112, true},
        {"below the limit", "A", "1", false, 12, false},
        {"another category", "B", "5", false, 12, false},
        {"import lends with the message", "A", "2", true, 12, true},
        {"no restrictive category", "", "0", false, 12, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        NewDetail();
        SetBorrower({{"RCATEGORY", c.pszCategory}, {"RLOANS", c.pszLoans}, {"RCATLIMIT", c.pszCategory[0] ? "2" : "0"}});
        m_detail->SetImport(c.bImport);
        Run("2088");
        EXPECT_EQ(EndOf(2088), c.nEnd);
        EXPECT_EQ(m_detail->GetErrorMessage(), CText(c.bMessage ? "Restrictive loan category limit reached.  " : ""));
        // 2089 must have run exactly when 2088 let the loan through.
        EXPECT_EQ(EndOf(2089), c.nEnd == 12 ? 13 : -1);
    }
}

// ---- every rule: a table it needs cannot be opened ----

// A worker that keeps its reason when it fails, for the test to read after
// the worker has gone.
template <class T>
class CReasonKept : public T
{
public:
    // Static members outlive the worker, and each worker class gets its own pair, so the reasons
    // of different rules do not mix. The mutex covers a worker that writes while the test reads.
    static inline std::mutex s_mutex;
    static inline std::string s_strReason;

    void Post() override
    {
        // The reason is copied before the base class's Post runs, as the worker may be finished
        // after that. The "this->" is needed because the base class depends on the template
        // argument.
        if (this->m_bSucceeded == 0)
        {
            std::lock_guard lock(s_mutex);
            s_strReason = this->GetReason().str();
        }
        T::Post();
    }
};

// A plain function for each table type lets the cases below hold it as a pointer and open a fresh
// table object each time.
template <class T>
std::unique_ptr<CDBView> Table()
{
    return std::make_unique<T>();
}

template <class T>
std::string KeptReason()
{
    std::lock_guard lock(CReasonKept<T>::s_mutex);
    return CReasonKept<T>::s_strReason;
}

// The rule does not carry on as though the table held nothing (every day
// open, no master loans, nothing borrowed before): it ends with its failure
// status and the engine's reason.
TEST_F(LoanRulesTest, RuleWhoseTableCannotBeOpenedEndsWithItsFailureAndTheReason)
{
    // These settings make the rules reach their tables: the master borrower sends 2087 to the
    // loans and the housebound flag sends 2088 to the history. Without them those rules would have
    // no need to open the table.
    Library().SetParameter("LoansToMaster", "T");
    Library().AddBorrower("M1");
    SetBorrower({{"HBOUND", "T"}});
    // The workers under test are swapped for versions that keep their reason. 2089 has no case
    // here and stays as it is.
    CMenuComponents::RegisterFactory("2085", &Make<CReasonKept<C2085Component>>);
    CMenuComponents::RegisterFactory("2086", &Make<CReasonKept<C2086Component>>);
    CMenuComponents::RegisterFactory("2087", &Make<CReasonKept<C2087Component>>);
    CMenuComponents::RegisterFactory("2088", &Make<CReasonKept<C2088Component>>);
    CMenuComponents::RegisterFactory("2090", &Make<CReasonKept<C2090Component>>);
    struct Case
    {
        const char* pszWorker;
        const char* pszTable; // held exclusively by the test
        std::unique_ptr<CDBView> (*fnTable)();
        long nFailure;
        std::string (*fnReason)();
    };
    const Case cases[] = {
        {"2085", "LCalendr", &Table<CLCalendr>, 108, &KeptReason<C2085Component>},
        {"2086", "LCalendr", &Table<CLCalendr>, 110, &KeptReason<C2086Component>},
        {"2087", "LLoan", &Table<CLLoan>, 111, &KeptReason<C2087Component>},
        {"2088", "LLoanhis", &Table<CLLoanhis>, 112, &KeptReason<C2088Component>},
        {"2090", "LCalendr", &Table<CLCalendr>, 115, &KeptReason<C2090Component>},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWorker);
        NewDetail();
        m_detail->SetMaster("M1");
        std::unique_ptr<CDBView> pHeld = c.fnTable();
        // Use(2) opens the table exclusively, so the worker's own attempt to open it fails. The
        // table is held until Run is through and closed again before the next case.
        ASSERT_TRUE(pHeld->Use(2));
        Run(c.pszWorker);
        pHeld->Close();
        EXPECT_EQ(EndOf(std::atoi(c.pszWorker)), c.nFailure);
        EXPECT_FALSE(Lent());
        EXPECT_TRUE(m_prompts.empty());
        EXPECT_EQ(c.fnReason(), "Table " + std::string(c.pszTable) + ": the table is opened exclusively elsewhere");
    }
}

// ---- 2089: the link ----

TEST_F(LoanRulesTest, LinkPassesTheLoanOnOrFailsWhenTheLastWorkerCannotStart)
{
    Run("2089");
    EXPECT_EQ(m_statuses[2089], (std::vector<long>{0, 13}));
    EXPECT_TRUE(Lent());

    NewDetail();
    // The factory is there but yields no component. 2089 must then report 114 instead of leaving
    // the loan without an end.
    CMenuComponents::RegisterFactory("2090", []() -> CQorComponent* { return nullptr; });
    Run("2089");
    EXPECT_EQ(m_statuses[2089], (std::vector<long>{0, 114}));
}

// ---- 2090: part-day time slots ----

class TimeSlotsTest : public LoanRulesTest
{
protected:
    // Returns the record number, which the tests compare with GetBookingRec to see which booking
    // was taken up. The slots are stored as text.
    static long AddBooking(const char* pszBorrower, const CDate& day, int nStart, int nEnd,
                           const char* pszItem = "I1")
    {
        CLBooking bookings;
        return CTestLibrary::AddRecord(bookings,
                                       {{"BARCODE", pszItem},
                                        {"BORRCODE", pszBorrower},
                                        {"BOOKDATE", day.DtoS()},
                                        {"STARTSLOT", CText(std::to_string(nStart))},
                                        {"ENDSLOT", CText(std::to_string(nEnd))}},
                                       {});
    }
};

TEST_F(TimeSlotsTest, BorrowersOwnFirstBookingIsTakenUp)
{
    // The borrower's own booking for slots 1 to 2 comes first and is filled by the loan. The one
    // by B9 from slot 5 does not stop it, but the desk is told when the item is needed back.
    long nOwn = AddBooking("B1", kToday, 1, 2);
    AddBooking("B9", kToday, 5, 6);
    Run("2090");
    EXPECT_EQ(m_statuses[2090], (std::vector<long>{0, 14}));
    EXPECT_TRUE(m_detail->IsFillsBooking());
    EXPECT_EQ(m_detail->GetBookingRec(), nOwn);
    EXPECT_EQ(m_detail->GetInfoMessage(), CText("This borrower has booked this item today for Period 1 - 2.\n"
                                                 "This item is required for a booking today at Period 5."));
}

TEST_F(TimeSlotsTest, SomeoneElsesFirstBooking)
{
    AddBooking("B9", kToday, 1, 2);
    // The borrower's later booking, taken up when the operator allows it.
    long nLater = AddBooking("B1", kToday, 4, 5);
    Answer({1});
    Run("2090");
    EXPECT_EQ(EndOf(2090), 14);
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_EQ(m_prompts[0].strLine1, "An earlier booking exists for Period 1 - 2.");
    EXPECT_EQ(m_prompts[0].strSound1, "EarlierBooking.wav");
    EXPECT_TRUE(m_detail->IsFillsBooking());
    EXPECT_EQ(m_detail->GetBookingRec(), nLater);

    // Without a booking of the borrower: denied at the desk, lent by import.
    {
        CLBooking bookings;
        ASSERT_TRUE(bookings.Use(1));
        // With the borrower's later booking deleted, only the one by B9 is left for today.
        ASSERT_TRUE(bookings.GoTo(nLater));
        ASSERT_TRUE(bookings.Lock(1, -1));
        bookings.Delete();
        bookings.Unlock(-1);
    }
    for (bool bImport : {false, true})
    {
        SCOPED_TRACE(bImport);
        NewDetail();
        m_detail->SetImport(bImport);
        // No answer is queued here, so both runs must get by without a prompt: the outcome is told
        // only by the warning message.
        Run("2090");
        EXPECT_EQ(EndOf(2090), bImport ? 14 : 115);
        EXPECT_EQ(m_detail->GetWarningMessage(),
                  CText(bImport ? "This borrower has not booked this item.  This item is booked today from Period 1.  "
                                : "This borrower has not booked this item.  Loan denied.\n"
                                  "This item is booked today from Period 1."));
        EXPECT_FALSE(m_detail->IsFillsBooking());
    }
}

TEST_F(TimeSlotsTest, PartDayItemWithoutBookingsIsDueBackAtTheLastSlot)
{
    {
        // The part-day category P is set on the copy record itself, not as a flag in the detail,
        // so the worker has to find it through the item's loan status.
        CCopyBarcode copies;
        ASSERT_TRUE(copies.Use(1));
        ASSERT_TRUE(copies.Seek(copies.Key("I1")));
        ASSERT_TRUE(copies.Lock(1, -1));
        copies.Replace("LOANSTATUS", "P");
        copies.Unlock(-1);
    }
    Run("2090");
    EXPECT_EQ(EndOf(2090), 14);
    EXPECT_EQ(m_detail->GetInfoMessage(), CText("No bookings found.  Item due back Period 8."));
}

TEST_F(TimeSlotsTest, AnotherBorrowersLaterBookingEndsTheLoanTheWorkDayBefore)
{
    struct Case
    {
        const char* pszWhy;
        const char* pszBorrower;
        int nDay;
        CDate due;
    };
    // The search goes back from the day before the booking to the nearest open day. For Monday,
    // Day(5), it passes Sunday and Saturday and stops at Friday, Day(2). A booking for tomorrow
    // leaves only today.
    const Case cases[] = {
        {"booked on Monday: due Friday (the weekend is closed)", "B9", 5, Day(2)},
        {"booked tomorrow: due today", "B9", 1, kToday},
        {"the borrower's own booking does not count", "B1", 2, Day(7)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        NewDetail();
        {
            CLBooking bookings;
            ASSERT_TRUE(bookings.Use(1));
            bookings.Zap();
        }
        AddBooking(c.pszBorrower, Day(c.nDay), 1, 2);
        m_detail->SetDueDate(Day(7));
        Run("2090");
        EXPECT_EQ(EndOf(2090), 14);
        EXPECT_EQ(m_detail->GetDueDate(), c.due);
        EXPECT_EQ(m_detail->GetWarningMessage(),
                  CText(c.due == Day(7) ? "" : "Loan period limited due to existing booking."));
    }
}

TEST_F(TimeSlotsTest, OnlyTheItemsBookingsUpToTheDueDayCountAndTheEarliestWins)
{
    struct SBooking
    {
        const char* pszItem;
        const char* pszBorrower;
        int nDay;
        int nStart;
    };
    struct Case
    {
        const char* pszWhy;
        std::vector<SBooking> bookings;
        CDate due;
    };
    const Case cases[] = {
        {"a booking on the due day counts", {{"I1", "B9", 7, 1}}, Day(6)},
        {"a booking after the due day does not", {{"I1", "B9", 8, 1}}, Day(7)},
        {"another item's bookings do not", {{"I10", "B9", 1, 1}, {"I", "B9", 2, 1}}, Day(7)},
        {"the earliest booking of another borrower, past the borrower's own",
         {{"I1", "B1", 1, 1}, {"I1", "B9", 6, 1}, {"I1", "B8", 5, 3}, {"I1", "B1", 5, 1}},
         Day(2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        NewDetail();
        {
            CLBooking bookings;
            ASSERT_TRUE(bookings.Use(1));
            bookings.Zap();
        }
        for (const SBooking& b : c.bookings)
            AddBooking(b.pszBorrower, Day(b.nDay), b.nStart, b.nStart + 1, b.pszItem);
        m_detail->SetDueDate(Day(7));
        Run("2090");
        EXPECT_EQ(EndOf(2090), 14);
        EXPECT_EQ(m_detail->GetDueDate(), c.due);
        EXPECT_EQ(m_detail->GetWarningMessage(),
                  CText(c.due == Day(7) ? "" : "Loan period limited due to existing booking."));
        // A booking on a later day may shorten the loan but is never taken up by it.
        EXPECT_FALSE(m_detail->IsFillsBooking());
    }
}

} // namespace
