// The circulation desk end to end over a fixture library, with the module's
// own loan and return chains (2080 to 2091, 2100 to 2108) as it registers
// them: a borrower scanned, an item lent, renewed and returned in return
// mode, each step checked in the tables and on the panels; a return at a
// desk whose return panel is gone, which must not wait for it; a return that
// cannot start; and a renewal asked for by the loans list, which the desk
// waits for at a lower thread priority while the operator answers its prompt;
// and the hand-offs between threads a loan and a return make. A desk the
// program closes as it ends, with a chain at a prompt or just started, ends
// the chain and goes.
#include "CirculateDlgTestSupport.h"

#include "desk/LoansPanel.h"
#include "desk/ReturnPanel.h"
#include "dialogs/ItemStatusDlg.h"
#include "rules/ReturnWorker.h"

#include "QORDB32/DlgControl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLucodes.h"
#include "outside/289ResourceBoxReport.h"
#include "testing/ChildProcess.h"
#include "testing/TestWindow.h"
#include "win/Thread.h"

#include <QLineEdit>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>


using namespace desktest;

namespace
{

// A head of the return chain that the framework will not run.
class CUnrunnableReturn : public CReturnWorker
{
public:
    CUnrunnableReturn() : CReturnWorker("2100") {}
    bool IsRunnable() override { return false; }
};

class DeskEndToEndTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        UseModuleChains();
        UseReturnMode();

        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1", {{"SURNAME", "Brown"}, {"GIVENNAME", "Ann"}, {"GROUPCODE", "7B"}});
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddCopy("C1", "T1", {{"CALLNO", "551.48 RIV"}});
    }

    void TearDown() override
    {
        CDeskTest::TearDown();
        EndReturnMode();
        EndModuleChains();
    }

    // The loan of pszItem; false when it has none.
    static bool FindLoan(const char* pszItem, CLoanBarcode& loans)
    {
        loans.MustUse(0, 1);
        return loans.Seek(loans.Key(pszItem)) != 0;
    }

    static long HistoryCount()
    {
        CLLoanhis history;
        history.MustUse(0, 1);
        return history.RecCount();
    }

    // Scans pszText and waits until the chain asks or the desk is idle;
    // true when a prompt waits for the operator.
    bool ScanUntilAsked(const char* pszText)
    {
        Scan(pszText);
        EXPECT_TRUE(
            PumpMessagesUntil([this] { return m_pDesk->GetQueuedPromptCount() > 0 || !m_pDesk->IsBusy(); }, kWaitMs));
        return m_pDesk->GetQueuedPromptCount() > 0;
    }

    // Scans pszText and, when the chain asks, answers with Override as the
    // operator does; waits until the desk is idle again.
    bool ScanAndOverride(const char* pszText)
    {
        Scan(pszText);
        if (!PumpMessagesUntil([this] { return m_pDesk->GetQueuedPromptCount() > 0 || !m_pDesk->IsBusy(); }, kWaitMs))
            return false;
        if (m_pDesk->GetQueuedPromptCount() > 0)
            m_pDesk->OnOverride();
        return WaitIdle();
    }
};

TEST_F(DeskEndToEndTest, LendRenewAndReturnThroughTheRealChains)
{
    m_library.CloseDay(CDate(24, 3, 2027));
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);

    // Lent: the loan is recorded and listed.
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    CLoanBarcode loans;
    ASSERT_TRUE(FindLoan("C1", loans)) << desk.GetMessageText().str();
    EXPECT_EQ(loans.GetString("BORRCODE"), "B1");
    // Fourteen days from Wednesday 10 March fall on a holiday: the rules
    // move the loan to the next open day.
    EXPECT_EQ(loans.GetDate("DUEDATE"), CDate(25, 3, 2027));
    std::vector<std::string> lines = LoanLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("C1\t", 0), 0u);
    EXPECT_EQ(desk.GetLoansCounted(), 1);

    // Renewed: the same item again, the operator answers the chain's question.
    ASSERT_TRUE(ScanAndOverride("C1"));
    ASSERT_TRUE(FindLoan("C1", loans));
    EXPECT_EQ(loans.GetLong("RENEWED"), 1);
    EXPECT_EQ(desk.GetRenewalsCounted(), 1);
    EXPECT_EQ(desk.GetLoansCounted(), 1);

    // Returned in return mode: the loan goes to the history (where the
    // renewal left its own record), the panel shows it.
    const long nHistory = HistoryCount();
    Scan("RETURN");
    ASSERT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    Scan("C1");
    EXPECT_EQ(desk.GetReturnState(), 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(FindLoan("C1", loans)) << desk.GetMessageText().str();
    EXPECT_EQ(HistoryCount(), nHistory + 1);
    EXPECT_EQ(desk.GetReturnState(), 0);

    CReturnPanel& panel = *desk.GetReturnPanel();
    EXPECT_EQ(panel.m_editBarcode.GetWindowTextString(), "C1");
    EXPECT_EQ(panel.m_editCallNo.GetWindowTextString(), "551.48 RIV");
    EXPECT_EQ(panel.m_editBorrower.GetWindowTextString(), "Brown, Ann  7B");
    // The return has ended: the date may be chosen again, the status changed.
    EXPECT_TRUE(panel.m_btnToday.IsWindowEnabled());
    EXPECT_TRUE(panel.m_btnStatus.IsWindowEnabled());
    EXPECT_TRUE(panel.m_btnStatus.IsWindowVisible());
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

// A loan, and a return, that ask nothing pass between threads twice: the
// chain's thread is woken for its start, the desk's for its end. Every rule
// of the chain runs on the one thread between, and the recorder on the
// desk's after.
TEST_F(DeskEndToEndTest, ALoanAndAReturnEachHandOffTwiceBetweenThreads)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);

    long nBefore = GetThreadHandOffs();
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(GetThreadHandOffs() - nBefore, 2);
    CLoanBarcode loans;
    ASSERT_TRUE(FindLoan("C1", loans)) << desk.GetMessageText().str();
    EXPECT_EQ(desk.GetLoansCounted(), 1);

    Scan("RETURN");
    ASSERT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    nBefore = GetThreadHandOffs();
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(GetThreadHandOffs() - nBefore, 2);
    EXPECT_FALSE(FindLoan("C1", loans)) << desk.GetMessageText().str();
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

TEST_F(DeskEndToEndTest, ReturnAtADeskWithoutReturnPanelDoesNotWait)
{
    m_library.AddLoan("C1", "B1", CDate(20, 3, 2027));
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    ASSERT_TRUE(desk.GetReturnPanel()->DestroyWindow());

    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    CLoanBarcode loans;
    EXPECT_FALSE(FindLoan("C1", loans)) << desk.GetMessageText().str();
    EXPECT_EQ(HistoryCount(), 1);
    EXPECT_EQ(desk.GetReturnState(), 0);
}

TEST_F(DeskEndToEndTest, ReturnThatCannotStartLeavesTheDeskReadyForTheNextReturn)
{
    struct SCase
    {
        const char* pszName;
        std::function<CQorComponent*()> fnHead;
        const char* pszMessage;
    };
    const SCase aCases[] = {
        {"no component", []() -> CQorComponent* { return nullptr; }, "Unable to create component: 2100"},
        {"no return interface", []() -> CQorComponent* { return new CLoanWorker("2100"); },
         "Unable to create interface: IReturnWorker"},
        {"not runnable", []() -> CQorComponent* { return new CUnrunnableReturn; }, "Unable to run component: 2100"},
    };
    m_library.AddLoan("C1", "B1", CDate(20, 3, 2027));
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CMenuComponents::RegisterFactory("2100", c.fnHead);
        try
        {
            Scan("C1");
            ADD_FAILURE() << "the start did not fail";
        }
        catch (const CQorException& e)
        {
            EXPECT_STREQ(e.what(), c.pszMessage);
            EXPECT_STREQ(e.GetCaption(), "Loan failure");
        }
        EXPECT_FALSE(desk.IsBusy());
        EXPECT_EQ(desk.GetReturnState(), 0);
        EXPECT_TRUE(desk.GetReturnPanel()->m_btnToday.IsWindowEnabled());
    }
    CMenuComponents::RegisterFactory("2100", {});
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    CLoanBarcode loans;
    EXPECT_FALSE(FindLoan("C1", loans));
}

TEST_F(DeskEndToEndTest, RenewalFromTheLoansListWaitsAtLowerPriorityAndAnswersItsPrompt)
{
    // Overdue: even a renewal the desk asks for puts its question.
    m_library.AddLoan("C1", "B1", CDate(8, 3, 2027));
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RESERVATIONS);
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 3); // overdue: the desk asks first
    desk.OnOverride();
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    ASSERT_EQ(desk.GetQueuedPromptCount(), 0u);

    // Runs on the UI thread inside the desk's wait: once the chain's prompt
    // is queued the wait is surely the one running, and the operator
    // answers it; until then it looks again.
    constexpr UINT WM_LOOK = WM_USER + 31;
    CTestWindow operatorWindow;
    int nPriorityWhileWaiting = THREAD_PRIORITY_HIGHEST + 1;
    bool bDone = false;
    operatorWindow.OnMessage(WM_LOOK, [&](WPARAM, LPARAM) -> LRESULT {
        if (bDone)
            return 0;
        if (desk.GetQueuedPromptCount() == 0)
        {
            operatorWindow.PostMessage(WM_LOOK);
            return 0;
        }
        nPriorityWhileWaiting = GetCurrentThreadPriority();
        desk.OnOverride();
        bDone = true;
        return 0;
    });
    const int nBefore = GetCurrentThreadPriority();
    operatorWindow.PostMessage(WM_LOOK);
    const CText strBarcode("C1");
    EXPECT_EQ(desk.SendMessage(WM_CIRC_ENTER_LOAN, 0, reinterpret_cast<LPARAM>(strBarcode.c_str())), 1);
    bDone = true;

    EXPECT_EQ(nPriorityWhileWaiting, THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(GetCurrentThreadPriority(), nBefore);
    CLoanBarcode loans;
    ASSERT_TRUE(FindLoan("C1", loans));
    EXPECT_EQ(loans.GetLong("RENEWED"), 1);
    EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_RESERVATIONS);
}

TEST_F(DeskEndToEndTest, ReturnDatedYesterdayIsFinedToYesterdayAndTheFineReachesTheDesk)
{
    {
        CLFineSch schedules;
        CTestLibrary::AddRecord(schedules, {{"FINETYPE", "O"}, {"FINECODE", "A"}, {"FINEDAILY", "0.50"}}, {});
        CLFinevnt rules;
        CTestLibrary::AddRecord(rules, {{"EVENTID", "O"}, {"FINECODE", "A"}}, {});
    }
    m_library.AddLoan("C1", "B1", CDate(7, 3, 2027)); // three days overdue today
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 3); // overdue: the desk asks first
    desk.OnOverride();
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    Scan("RETURN");
    desk.GetReturnPanel()->m_btnYesterday.Click();

    Scan("C1");
    ASSERT_TRUE(PumpMessagesUntil([&] { return desk.GetQueuedPromptCount() > 0 || !desk.IsBusy(); }, kWaitMs));
    ASSERT_EQ(desk.GetQueuedPromptCount(), 1u);
    desk.OnFinish(); // the fine is accepted as it stands
    ASSERT_TRUE(WaitIdle());

    CLFineled ledger;
    ledger.MustUse(0, 1);
    ASSERT_EQ(ledger.RecCount(), 1);
    ledger.GoTop();
    EXPECT_DOUBLE_EQ(ledger.GetDouble("DEBIT"), 1.0); // two days at 0.50
    EXPECT_DOUBLE_EQ(desk.GetFinesTotal(), 1.0);
    CLoanBarcode loans;
    EXPECT_FALSE(FindLoan("C1", loans));
}

// A missing item comes back: the return finds it (status "F") and the
// panel shows that status, not the "Missing" the copy was described with;
// the operator then changes the status through the panel's button and the
// panel shows the new one, on the screen too.
TEST_F(DeskEndToEndTest, ReturnPanelShowsTheReturnedItemsNewStatus)
{
    CLLucodes codes;
    for (const auto& [pszCode, pszDesc] : {std::pair{"M", "Missing"}, {"F", "Found"}, {"D", "Discarded"}})
        CTestLibrary::AddRecord(codes, {{"TYPE", "J"}, {"CODE", pszCode}, {"DESC", pszDesc}}, {});
    m_library.AddCopy("C5", "T1", {{"STATUS", "M"}, {"STATUSDESC", "Missing"}});
    m_library.AddLoan("C5", "B1", CDate(20, 3, 2027));
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    Scan("C5");
    ASSERT_TRUE(WaitIdle());
    CReturnPanel& panel = *desk.GetReturnPanel();
    ASSERT_EQ(panel.m_editBarcode.GetWindowTextString(), "C5");
    CCopyBarcode copies;
    copies.MustUse(0, 1);
    ASSERT_TRUE(copies.Seek(copies.Key("C5")));
    ASSERT_EQ(copies.GetString("STATUS"), "F");
    EXPECT_EQ(panel.m_editStatus.GetWindowTextString(), "Found");

    ASSERT_TRUE(panel.m_btnStatus.IsWindowEnabled());
    m_user.OnModal(CItemStatusDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CItemStatusDlg*>(pWnd);
        pDlg->m_comboStatus.SelectCode("D");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    });
    panel.m_btnStatus.Click();
    PumpWaitingMessages();
    ASSERT_TRUE(copies.Seek(copies.Key("C5")));
    EXPECT_EQ(copies.GetString("STATUS"), "D");
    EXPECT_EQ(panel.m_editStatus.GetWindowTextString(), "Discarded");
    auto* pShown = qobject_cast<QLineEdit*>(static_cast<QWidget*>(panel.m_editStatus.GetNativeWidget()));
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(pShown->text().toStdString(), "Discarded");
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

// A borrower may hold two fiction loans and has one: the second is lent
// without a question, the third is over the maximum and asked about, and
// only an operator of the override groups may allow it. Once allowed, the
// category asks no more for this borrower.
// The report component "289" as the desk's Print starts it, keeping the box
// it was given.
class CRecordingBoxReport : public CResourceBoxReport289
{
public:
    explicit CRecordingBoxReport(std::string* pBox) : m_pBox(pBox) {}
    void SetBarcode(const char* pszBarcode) override
    {
        *m_pBox = pszBarcode ? pszBarcode : "";
        CResourceBoxReport289::SetBarcode(pszBarcode);
    }
    void Run() override { m_bSucceeded = 1; } // nothing to print here

private:
    std::string* m_pBox;
};

TEST_F(DeskEndToEndTest, ReturnedItemOfABoxShowsTheBoxAndPrintTakesItsReport)
{
    CLGMD kinds;
    CTestLibrary::AddRecord(kinds, {{"GMDCODE", "PB"}, {"DESC", "Physical box"}, {"BRTYPE", "T"}}, {});
    m_library.AddTitle("T9", "Box of maps", {{"GMDCODE", "PB"}});
    m_library.AddCopy("BOX", "T9", {{"CALLNO", "912 MAP"}});
    CLGroupl members;
    CTestLibrary::AddRecord(members, {{"OWNING", "BOX"}, {"OWNED", "C1"}}, {});
    m_library.AddLoan("BOX", "B1", CDate(20, 3, 2027));
    m_library.AddLoan("C1", "B1", CDate(20, 3, 2027));
    std::string strPrinted;
    CMenuComponents::RegisterFactory("289", [&strPrinted] { return new CRecordingBoxReport(&strPrinted); });

    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    CLoanBarcode loans;
    EXPECT_FALSE(FindLoan("C1", loans));
    CReturnPanel& panel = *desk.GetReturnPanel();
    EXPECT_TRUE(panel.m_grpResourceBox.IsWindowVisible());
    EXPECT_EQ(panel.m_editBoxCallNo.GetWindowTextString(), "912 MAP");
    EXPECT_EQ(panel.m_editBoxBorrowerBarcode.GetWindowTextString(), "B1");
    EXPECT_EQ(panel.m_editBoxBorrowerName.GetWindowTextString(), "Brown, Ann (7B)");
    EXPECT_TRUE(desk.PrintResourceBoxReport());
    EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
    EXPECT_EQ(CText(strPrinted.c_str()).AllTrim(), "BOX"); // the box as the copy field holds it
    CResourceBoxReport289::Register();
}

TEST_F(DeskEndToEndTest, MaximumLoansAskOnceTheBorrowerIsAtTheMaximum)
{
    struct SCase
    {
        const char* pszWhy;
        const char* pszOverMax; // the groups that may override; the operator is STAFF
        bool bAllow;            // Override rather than Finish
    };
    const SCase aCases[] = {
        {"allowed by an operator with the right", "STAFF", true},
        {"refused by an operator with the right", "STAFF", false},
        {"an operator without the right can only refuse", "SUP", false},
    };
    int nCase = 0;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // A borrower and items of this case's own.
        const std::string strN = std::to_string(++nCase);
        const std::string strBorrower = "M" + strN;
        const std::string strOnLoan = "L" + strN, strBelow = "P" + strN, strAtMax = "Q" + strN, strNext = "R" + strN;
        m_library.AddBorrower(strBorrower.c_str(), {{"LIMITCAT1", "2"}});
        for (const std::string& strItem : {strOnLoan, strBelow, strAtMax, strNext})
            m_library.AddCopy(strItem.c_str(), "T1");
        m_library.AddLoan(strOnLoan.c_str(), strBorrower.c_str(), CDate(20, 3, 2027));
        m_library.SetParameter("OverMax", c.pszOverMax);
        CCirculateDlg& desk = OpenDesk();
        // The panel's box of category 1, as the operator sees it.
        auto shown = [&desk] { return desk.GetLoansPanel()->m_editRemaining[0].GetWindowTextString(); };
        Scan(strBorrower.c_str());
        ASSERT_EQ(desk.GetBorrowerState(), 7);
        EXPECT_EQ(desk.GetRemaining(1), 1.0);
        EXPECT_EQ(shown(), "1");

        // One below the maximum.
        EXPECT_FALSE(ScanUntilAsked(strBelow.c_str()));
        ASSERT_TRUE(WaitIdle());
        CLoanBarcode loans;
        EXPECT_TRUE(FindLoan(strBelow.c_str(), loans));
        EXPECT_EQ(desk.GetRemaining(1), 0.0);
        EXPECT_EQ(shown(), "0");

        // At the maximum.
        ASSERT_TRUE(ScanUntilAsked(strAtMax.c_str()));
        COverrideBar* pBar = desk.GetOverrideBar();
        ASSERT_NE(pBar, nullptr);
        EXPECT_EQ(pBar->GetMessage1(), "Maximum  'Fiction'  loans reached.");
        EXPECT_EQ(pBar->m_btnOverride.IsWindowVisible(), std::string(c.pszOverMax) == "STAFF");
        if (c.bAllow)
            desk.OnOverride();
        else
            desk.OnFinish();
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(FindLoan(strAtMax.c_str(), loans), c.bAllow);
        EXPECT_EQ(desk.GetRemaining(1), c.bAllow ? -1.0 : 0.0);
        EXPECT_EQ(shown(), c.bAllow ? "-1" : "0");

        // Allowed once, the category does not ask again; refused, it does.
        EXPECT_EQ(ScanUntilAsked(strNext.c_str()), !c.bAllow);
        if (!c.bAllow)
            desk.OnFinish();
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(FindLoan(strNext.c_str(), loans), c.bAllow);
        m_pDesk.reset();
    }
}

// Which desk the child half closes as the program ends.
constexpr const char* kEnvClosingDesk = "KEL_TEST_CLOSING_DESK";

// The child half: the desk, adopted as the menu opens it, goes with the
// program's end (CDlgControl::CloseAdopted: its window first, then the
// object), with a loan waiting on the unauthorised-loan prompt (only
// Finish offered) or a return just started; or its window goes alone first.
TEST_F(DeskEndToEndTest, ClosingDeskChild)
{
    const char* pszCase = std::getenv(kEnvClosingDesk);
    if (!pszCase)
        GTEST_SKIP() << "the child half of a closing test";
    m_library.AddLoanCategory("R", "Reference");
    m_library.AddCopy("C2", "T1", {{"LOANSTATUS", "R"}});
    m_library.AddLoan("C1", "B1", CDate(20, 3, 2027));
    if (std::strcmp(pszCase, "return") == 0)
    {
        OpenDesk(CCirculateDlg::MODE_RETURNS);
        Scan("C1");
    }
    else
    {
        CCirculateDlg& desk = OpenDesk();
        Scan("B1");
        ASSERT_TRUE(ScanUntilAsked("C2"));
        ASSERT_NE(desk.GetOverrideBar(), nullptr);
        EXPECT_FALSE(desk.GetOverrideBar()->m_btnOverride.IsWindowEnabled());
    }
    if (std::strcmp(pszCase, "window first") == 0)
    {
        // The window alone goes first, as a dialog's does when the loop it
        // runs in is ended from outside: the chain ends as it goes.
        m_pDesk->CQorDlg::DestroyWindow();
        m_pDesk.reset();
    }
    else
    {
        CDlgControl::Adopt(m_pDesk.release());
        CDlgControl::CloseAdopted();
    }
    EXPECT_EQ(CDlgControl::GetAdoptedCount(), 0);
    EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
    CLoanBarcode loans;
    EXPECT_FALSE(FindLoan("C2", loans)) << "the unauthorised loan was answered Finish";
}

TEST_F(DeskEndToEndTest, ADeskClosedAsTheProgramEndsEndsItsChainAndGoes)
{
    for (const char* pszCase : {"prompt", "return", "window first"})
    {
        SCOPED_TRACE(pszCase);
        CChildProcess child;
        ASSERT_TRUE(child.StartSelf("DeskEndToEndTest.ClosingDeskChild", {{kEnvClosingDesk, pszCase}}));
        const auto nStatus = child.Wait(120000);
        if (!nStatus)
            child.Kill();
        ASSERT_TRUE(nStatus.has_value()) << "the desk never went";
        EXPECT_TRUE(WIFEXITED(*nStatus) && WEXITSTATUS(*nStatus) == 0) << *nStatus;
    }
}

} // namespace
