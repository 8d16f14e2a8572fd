// The checks a borrower passes at the desk before items may follow: fines
// against the category's limit, overdue loans, membership expiry and its
// warning, the category's master due date, and the borrower's message; the
// prompt, state and sounds of each finding, and where Override and Finish
// lead.
#include "CirculateDlgTestSupport.h"

#include "desk/AvailableReservationsPanel.h"
#include "desk/BorrowerLoansList.h"
#include "desk/LoansPanel.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFineled.h"
#include "win/TimerClock.h"

using namespace desktest;

namespace
{

// Every due and expiry date below is this day plus or minus a few, so the expected results hold
// only while the desk works with the same day.
const CDate kToday(10, 3, 2027);

// Adds to the desk fixture the items the checks need and a short way to read the prompt. Each test
// puts its own borrowers on file and then scans them.
class CBorrowerChecksTest : public CDeskTest
{
protected:
    // The base class goes first, as the library is filled right after it. C1 stays free in all
    // tests, to be scanned as an item to lend; C9 is the copy given out to make a borrower
    // overdue.
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddTitle("T1");
        m_library.AddCopy("C1", "T1");
        m_library.AddCopy("C9", "T1");
    }

    // Writes one debit dated today. The amount is text, so cents can be given exactly, as in
    // 10.01.
    void AddFine(const char* pszBorrower, const char* pszDebit)
    {
        CLFineled fines;
        CTestLibrary::AddRecord(fines, {{"BORRCODE", pszBorrower}, {"DATE", kToday.DtoS()}, {"DEBIT", pszDebit}}, {});
    }

    // The prompt bar's two lines, or empty texts when no bar is shown.
    std::pair<std::string, std::string> BarLines()
    {
        COverrideBar* pBar = m_pDesk->GetOverrideBar();
        if (!pBar)
            return {};
        return {pBar->GetMessage1().str(), pBar->GetMessage2().str()};
    }
};

// Each finding as its borrower is scanned at a fresh desk.
TEST_F(CBorrowerChecksTest, FindingsRaiseTheirPromptAndState)
{
    // Two categories isolate two of the checks: F has a limit of 10 that a fine can meet or pass,
    // and M has a master due date that passed yesterday.
    m_library.AddBorrowerCategory("F", "Fined", {{"FINELIMIT", "10"}});
    m_library.AddBorrowerCategory("M", "Leavers", {{"MASTERDUE", (kToday - 1).DtoS()}});
    m_library.AddBorrower("N1");
    m_library.AddBorrower("F1", {{"BORRCAT", "F"}});
    AddFine("F1", "10");
    m_library.AddBorrower("F2", {{"BORRCAT", "F"}});
    AddFine("F2", "10.01");
    m_library.AddBorrower("O1");
    m_library.AddLoan("C9", "O1", kToday - 1);
    m_library.AddBorrower("O2");
    m_library.AddLoan("C8", "O2", kToday);
    m_library.AddBorrower("E1", {{"EXPIRY", kToday.DtoS()}});
    m_library.AddBorrower("M1", {{"BORRCAT", "M"}});

    // Borrower states as the tests in this file meet them: 2 asks about his message, 3 reports
    // fines or overdue loans, 5 an expired membership, 8 a passed master due date, 7 lets items
    // follow, and 6 is where Finish leads when a finding is not overridden.
    struct SCase
    {
        const char* pszBorrower;
        const char* pszWhy;
        int nState;
        std::string strLine1;
        std::string strLine2;
        // The exact list of beeps for the scan; an empty list demands silence.
        std::vector<UINT> beeps;
    };
    // The cases sit on either side of each limit. A fine of 10 against a limit of 10 passes with a
    // softer sound, 10.01 stops. A loan due today is still in time, but a membership whose expiry
    // is today has already expired. The trailing blanks belong to the texts and are compared too.
    const SCase aCases[] = {
        {"N1", "nothing found", 7, "", "", {}},
        {"F1", "fines exactly at the limit: information only", 7, "", "", {MB_ICONASTERISK}},
        {"F2", "fines one cent over the limit", 3, "Outstanding fines (10.01)   ", "", {MB_ICONHAND}},
        {"O1", "a loan due yesterday", 3, "", "Overdue loan(s).   ", {MB_ICONHAND}},
        {"O2", "a loan due today is not overdue", 7, "", "", {}},
        {"E1", "membership expiring today", 5, "Membership expired on " + kToday.Export(-2).str() + ".", "",
         {MB_ICONHAND}},
        {"M1", "master due date passed", 8, "Master due date has passed (" + (kToday - 1).Export(-2).str() + ")", "",
         {MB_ICONHAND}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszBorrower) + ": " + c.pszWhy);
        CCirculateDlg& desk = OpenDesk();
        // Cleared once the desk is open, so that sounds made while opening it are not counted
        // among those of the scan.
        m_user.ClearRecords();
        Scan(c.pszBorrower);
        EXPECT_EQ(desk.GetBorrowerState(), c.nState);
        EXPECT_EQ(BarLines(), std::make_pair(c.strLine1, c.strLine2));
        EXPECT_EQ(m_user.Beeps(), c.beeps);
        // The desk is destroyed before the next case opens its own, so no borrower or prompt
        // carries over. The reference taken above must not be used after this.
        m_pDesk.reset();
    }
}

TEST_F(CBorrowerChecksTest, FinesAndOverdueTogetherPlayTheMultipleCue)
{
    // With a limit of 0 any debit is over it, so the fine of 1 counts.
    m_library.AddBorrowerCategory("A", "Students", {{"FINELIMIT", "0"}});
    m_library.AddBorrower("B1");
    AddFine("B1", "1");
    m_library.AddLoan("C9", "B1", kToday - 3);
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    EXPECT_EQ(desk.GetBorrowerState(), 3);
    // Both findings share one bar, fines on the first line and loans on the second. The amount
    // entered as 1 is shown with two decimals.
    EXPECT_EQ(BarLines(), std::make_pair(std::string("Outstanding fines (1.00)   "), std::string("Overdue loan(s).   ")));
    // Stops the test when nothing was played, since back() on an empty list is undefined. The
    // check after it looks for the file name alone, so the folder does not matter.
    ASSERT_FALSE(m_user.Sounds().empty());
    EXPECT_NE(m_user.Sounds().back().find("Multiple.wav"), std::string::npos);
}

TEST_F(CBorrowerChecksTest, OverrideGroupLetsAnOverdueBorrowerBorrow)
{
    // Names the operator's group, STAFF, as the one that may override overdue loans. Without this
    // the prompt offers Finish alone.
    m_library.SetParameter("OverODue", "STAFF");
    m_library.AddBorrower("B1");
    m_library.AddLoan("C9", "B1", kToday - 3);
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 3);
    EXPECT_EQ(desk.GetPromptLabel(), "Override or Finish");
    // While the prompt is up, the borrower's loans are listed so that the operator can see what is
    // overdue.
    EXPECT_TRUE(desk.GetBorrowerLoansList()->IsWindowVisible());

    // The overdue loans make way for the loans panel again.
    Scan("OVERRIDE");
    EXPECT_EQ(desk.GetBorrowerState(), 7);
    EXPECT_EQ(desk.GetOverrideBar(), nullptr);
    EXPECT_FALSE(desk.GetBorrowerLoansList()->IsWindowVisible());
    EXPECT_TRUE(desk.GetLoansPanel()->IsWindowVisible());
    Scan("C1");
    // The loan is still being worked on when Scan returns, so the recorded barcodes are looked at
    // once the desk is idle.
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(RecordedBarcodes(), std::vector<std::string>{"C1"});
}

// Overdue loans may be overridden, fines over the limit only by the group
// that may override large fines: with both found, Override stays off.
TEST_F(CBorrowerChecksTest, OverdueRightAloneDoesNotOverrideFinesOverTheLimit)
{
    m_library.SetParameter("OverODue", "STAFF");
    // Time moves only when the test says so, which lets it decide when a delayed reaction to the
    // key press would be due.
    UseManualTimerClock(true);
    struct SRealClock
    {
        // The destructor puts the real clock back however the test ends, also when an ASSERT
        // returns early; otherwise later tests would run with a clock that stands still.
        ~SRealClock() { UseManualTimerClock(false); }
    } realClock;
    m_library.AddBorrowerCategory("A", "Students", {{"FINELIMIT", "0"}});
    m_library.AddBorrower("B1");
    AddFine("B1", "1");
    m_library.AddLoan("C9", "B1", kToday - 3);
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 3);
    EXPECT_EQ(desk.GetPromptLabel(), "Enter Finish");
    // Override is offered in two places, on the desk and on the prompt bar, and both must be off.
    EXPECT_FALSE(desk.GetDlgItem(CCirculateDlg::IDC_OVERRIDE)->IsWindowEnabled());
    ASSERT_NE(desk.GetOverrideBar(), nullptr);
    EXPECT_FALSE(desk.GetOverrideBar()->m_btnOverride.IsWindowEnabled());

    // Neither the Override hot key on the bar nor the command word gets past.
    desk.GetOverrideBar()->m_btnFinish.SendMessage(WM_KEYDOWN, 'O', 0);
    // Moves the clock on and empties the message queue, so anything the key started has had its
    // chance to run. Checking the state straight after the key press would prove little.
    AdvanceTimerClock(300);
    PumpWaitingMessages();
    EXPECT_EQ(desk.GetBorrowerState(), 3);
    Scan("OVERRIDE");
    EXPECT_EQ(desk.GetBorrowerState(), 3);
    Scan("FINISH");
    EXPECT_EQ(desk.GetBorrowerState(), 6);
}

// The parameter naming the override group is not set here, so the operator is not in it. After
// Finish the borrower stays at the desk in state 6, and a scanned item is turned down without any
// work being started or recorded.
TEST_F(CBorrowerChecksTest, OperatorOutsideTheGroupCanOnlyFinishAndItemsAreRefused)
{
    m_library.AddBorrower("B1");
    m_library.AddLoan("C9", "B1", kToday - 3);
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 3);
    EXPECT_EQ(desk.GetPromptLabel(), "Enter Finish");
    EXPECT_FALSE(desk.GetDlgItem(CCirculateDlg::IDC_OVERRIDE)->IsWindowEnabled());

    Scan("FINISH");
    EXPECT_EQ(desk.GetBorrowerState(), 6);
    Scan("C1");
    EXPECT_EQ(desk.GetMessageText(), "Loans prohibited for this Borrower.");
    EXPECT_FALSE(desk.IsBusy());
    EXPECT_TRUE(RecordedBarcodes().empty());
}

// The expiry lies exactly 7 days ahead with a warning period of 7, so the last day of the period
// still warns. The warning is a message and not a prompt: the state is 7 and items may follow at
// once.
TEST_F(CBorrowerChecksTest, ExpiringMembershipOnlyWarns)
{
    m_library.SetParameter("DaysExpWar", "7");
    m_library.AddBorrower("B1", {{"EXPIRY", (kToday + 7).DtoS()}});
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    EXPECT_EQ(desk.GetBorrowerState(), 7);
    EXPECT_EQ(desk.GetMessageText(), "\rMembership will expire on " + (kToday + 7).Export(-2).str() + ".");
    EXPECT_EQ(desk.GetMessageIcon(), CCirculationPrompt::ICON_INFORMATION);
}

// He has a message and an overdue loan. The message comes first, in state 2, and the loan is
// reported after it is answered, so answering the one does not skip the other.
TEST_F(CBorrowerChecksTest, BorrowerMessageIsShownThenChecksGoOn)
{
    m_library.AddBorrower("B1", {{"MESSAGE", "Return the atlas"}});
    m_library.AddLoan("C9", "B1", kToday - 3);
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    EXPECT_EQ(desk.GetBorrowerState(), 2);
    EXPECT_EQ(BarLines(), std::make_pair(std::string("Return the atlas"), std::string("Retain borrower message?")));

    // Override keeps the message; the checks then find the overdue loan.
    Scan("OVERRIDE");
    EXPECT_EQ(desk.GetBorrowerState(), 3);
}

// Only the groups the library names may clear a borrower's message: Finish
// is offered to them alone, and for anyone else the message stays.
TEST_F(CBorrowerChecksTest, OnlyTheNamedGroupsMayClearTheBorrowersMessage)
{
    struct SCase
    {
        const char* pszBorrower;
        const char* pszGroups; // of "ClearBorrMessage"; the operator is STAFF
        bool bMayClear;
    };
    // STAFF is the operator's own group and SUP is another one. Each case has its own borrower, so
    // a message cleared in one cannot affect the next.
    for (const SCase& c : {SCase{"B1", "STAFF", true}, SCase{"B2", "SUP", false}, SCase{"B3", "", false}})
    {
        SCOPED_TRACE(std::string("groups '") + c.pszGroups + "'");
        m_library.SetParameter("ClearBorrMessage", c.pszGroups);
        m_library.AddBorrower(c.pszBorrower, {{"MESSAGE", "Return the atlas"}});
        CCirculateDlg& desk = OpenDesk();
        Scan(c.pszBorrower);
        ASSERT_EQ(desk.GetBorrowerState(), 2);
        ASSERT_NE(desk.GetOverrideBar(), nullptr);
        EXPECT_EQ(desk.GetOverrideBar()->m_btnFinish.IsWindowEnabled(), c.bMayClear);
        EXPECT_EQ(desk.GetDlgItem(CCirculateDlg::IDC_FINISH)->IsWindowEnabled(), c.bMayClear);

        Scan("FINISH");
        // Reads the borrower from file through a separate view, so the test sees what was stored
        // and not what the desk displays. Trimming makes a field of blanks count as empty.
        CBorrBarcode borrowers;
        borrowers.MustUse(0);
        ASSERT_TRUE(borrowers.Seek(borrowers.Key(c.pszBorrower)));
        EXPECT_EQ(borrowers.GetString("MESSAGE").AllTrim().IsEmpty(), c.bMayClear);
        // Once the message is cleared nothing else is found and the desk goes on to 7. Where
        // Finish is not allowed, the scanned word has no effect and the question stays open in 2.
        EXPECT_EQ(desk.GetBorrowerState(), c.bMayClear ? 7 : 2);
        m_pDesk.reset();
    }
}

// The two findings are put into one bar, expiry first, and two at once bring the same cue as fines
// with overdue loans.
TEST_F(CBorrowerChecksTest, ExpiredWithReservationsWaitingIsOnePromptThenRefused)
{
    m_library.AddBorrower("B1", {{"EXPIRY", kToday.DtoS()}});
    m_library.AddReservation("B1", "T1", {{"AVAIL", "T"}});
    m_library.AddBorrower("B2");
    m_library.AddReservation("B2", "T1"); // not yet held: nothing waits
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    EXPECT_EQ(desk.GetBorrowerState(), 5);
    EXPECT_EQ(BarLines(), std::make_pair("Membership expired on " + kToday.Export(-2).str() + ".",
                                         std::string("Reservations are available.")));
    ASSERT_FALSE(m_user.Sounds().empty());
    EXPECT_NE(m_user.Sounds().back().find("Multiple.wav"), std::string::npos);
    EXPECT_TRUE(desk.GetAvailableReservationsPanel()->IsWindowVisible());

    // Finish refuses the membership; no reservation prompt follows, and the
    // reservations waiting make way for the loans panel again.
    Scan("FINISH");
    EXPECT_EQ(desk.GetBorrowerState(), 6);
    EXPECT_EQ(desk.GetOverrideBar(), nullptr);
    EXPECT_FALSE(desk.GetAvailableReservationsPanel()->IsWindowVisible());
    EXPECT_TRUE(desk.GetLoansPanel()->IsWindowVisible());

    // The refused borrower is still at the desk, so a second Finish is needed to end his turn
    // before B2 is scanned.
    Scan("FINISH");
    Scan("B2");
    EXPECT_EQ(desk.GetBorrowerState(), 7);
}

// B1 keeps the type AddBorrower gives by default, B2 is set to E. Both have a code on file, so it
// is the type that decides whether the field shows, not whether there is a value.
TEST_F(CBorrowerChecksTest, StudentShowsTheStudentCode)
{
    m_library.AddBorrower("B1", {{"CODE", "S-77"}});
    m_library.AddBorrower("B2", {{"INTEXT", "E"}, {"CODE", "X-1"}});
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    CWnd* pCode = desk.GetDlgItem(CCirculateDlg::IDC_STUDENT_CODE);
    EXPECT_TRUE(pCode->IsWindowVisible());
    EXPECT_EQ(pCode->GetWindowTextString(), "S-77");
    Scan("FINISH");
    Scan("B2");
    EXPECT_FALSE(pCode->IsWindowVisible());
}

// A known item and an unknown barcode get different answers, though neither can be lent. The
// double blanks and the carriage return are part of the texts.
TEST_F(CBorrowerChecksTest, ItemWithoutBorrowerIsRefusedWithTheModesText)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("C1");
    EXPECT_EQ(desk.GetMessageText(),
              "Unable to Loan item C1.  No borrower.  \rEnter borrower, then item(s) to loan.");
    Scan("NOSUCH");
    EXPECT_EQ(desk.GetMessageText(), "Barcode  NOSUCH  is invalid.");
    EXPECT_EQ(desk.GetMessageIcon(), CCirculationPrompt::ICON_EXCLAMATION);
}

} // namespace
