// The desk's commands and messages that start no transaction: a borrower
// found by name, Escape in each desk state, the catalogue inquiry's rights at
// a self-circulation desk, the screen saver there, the returned item's
// status with its missing dates, and the bookings panel's failed state.
#include "CirculateDlgTestSupport.h"

#include "desk/ReturnPanel.h"
#include "dialogs/ItemStatusDlg.h"
#include "rules/CirculationPrompt.h"
#include "outside/148Inquiry.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LLucodes.h"
#include "win/ScreenSaver.h"
#include "win/Sync.h"

using namespace desktest;

namespace
{

// Sends the command synchronously, so its handler, with any modal dialog it runs, has ended when
// this returns. Callers therefore queue the dialog's answer with OnModal first and can check the
// desk straight after. No control handle is passed, so the same helper serves buttons and plain
// commands such as ID_CLEAR_MESSAGE.
void Command(CCirculateDlg& desk, int nID)
{
    desk.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
}

// Gives each test a small library of two borrowers and one title with a single copy. No loan or
// return chain is set up here; a test that needs a loan to run slowly puts its own rule in with
// SetRule.
class CDeskCommandsTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.SetParameter("AllowLoan", "STAFF");
        m_library.SetParameter("AllowRetn", "STAFF");
        // The record numbers are kept because the name list is chosen from by record number, not
        // by barcode.
        m_nB1 = m_library.AddBorrower("B1");
        m_nB2 = m_library.AddBorrower("B2", {{"SURNAME", "Able"}});
        m_library.AddTitle("T1");
        m_library.AddCopy("C1", "T1");
    }

    long m_nB1 = 0;
    long m_nB2 = 0;
};

// Starts with B1 loaded, so that Cancel proves the earlier borrower does not come back and OK
// proves the chosen one replaces it. The two cases also take the two ways in, button and typed
// word.
TEST_F(CDeskCommandsTest, NameFindLoadsTheChosenBorrowerAndCancelLeavesNone)
{
    struct Case
    {
        bool bChoose;
        bool bTyped; // the command word, not the button
        const char* pszBorrower;
        int nState;
    };
    // The last column is the desk's borrower state afterwards: 7 with a borrower loaded, 0 with
    // none.
    const Case aCases[] = {{true, false, "B2", 7}, {false, true, "", 0}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.bChoose);
        CCirculateDlg& desk = OpenDesk();
        Scan("B1");
        // A message is put up only so that the check inside the dialog can show that opening the
        // list empties it.
        desk.ShowMessage("Earlier message", 32515);
        // Queued before the command is given, because the dialog runs inside that command.
        // Capturing by reference works for the same reason: the handler has ended before the
        // loop's variables go.
        m_user.OnModal(CCirculateDlg::IDD_FIND_NAME, [&](CWnd* pWnd) -> INT_PTR {
            auto* pFind = dynamic_cast<CFindDlg*>(pWnd);
            EXPECT_NE(pFind, nullptr);
            // EXPECT_NE records the failure but carries on, so a wrong dialog has to be left here
            // before the pointer is used.
            if (!pFind)
                return IDCANCEL;
            // Opening the list already let the borrower go.
            EXPECT_EQ(desk.GetBorrower(), "");
            EXPECT_EQ(desk.GetMessageText(), "");
            // Both borrowers of the fixture are listed, with or without a surname.
            EXPECT_EQ(pFind->GetLineCount(), 2);
            if (!c.bChoose)
                return IDCANCEL;
            EXPECT_TRUE(pFind->SelectRecNo(m_nB2));
            GetDlgItemAs<CButton>(pFind, IDOK)->Click();
            return pFind->GetResult();
        });
        if (c.bTyped)
            Scan("NAME");
        else
            Command(desk, CCirculateDlg::IDC_NAME);
        EXPECT_EQ(desk.GetBorrower(), c.pszBorrower);
        EXPECT_EQ(desk.GetBorrowerState(), c.nState);
        // Stops the test when no dialog came up; back() on an empty list would be undefined.
        ASSERT_FALSE(m_user.Dialogs().empty());
        EXPECT_EQ(m_user.Dialogs().back().strCaption, "Name: Circulate: Circulation: Kel");
        // The desk is taken down before the next case opens its own.
        m_pDesk.reset();
    }
}

// The icon must go together with the text, so both are checked.
TEST_F(CDeskCommandsTest, ClearMessageCommandEmptiesTheMessageLine)
{
    CCirculateDlg& desk = OpenDesk();
    desk.ShowMessage("Something happened", 32513);
    Command(desk, CCirculateDlg::ID_CLEAR_MESSAGE);
    EXPECT_EQ(desk.GetMessageText(), "");
    EXPECT_EQ(desk.GetMessageIcon(), 0);
}

// Each block puts the desk in one state that must hold it open, sends the IDCANCEL that Escape
// gives, and then takes the desk down. The fines and reservations blocks also lift the state and
// cancel again, which shows that the state alone was what held the desk.
TEST_F(CDeskCommandsTest, EscapeClosesOnlyAnIdleDeskAndTheBorrowerLeavesWithIt)
{
    // A running chain: its head waits until the gate opens.
    {
        CCirculateDlg& desk = OpenDesk();
        Scan("B1");
        // Starts closed and is a manual-reset event, so once set it stays open for any later wait.
        CEvent gate(FALSE, TRUE);
        // The rule holds the gate by reference, so the chain must be idle and the rule replaced
        // before this block ends. The wait is bounded by kWaitMs, so a failing test cannot hang on
        // it for good.
        SetRule(2081, [&gate](CLoanWorker&, bool&) { (void)gate.Lock(kWaitMs); });
        Scan("C1");
        // Without this check the cancel below could meet an idle desk and prove nothing.
        ASSERT_TRUE(desk.IsBusy());
        Command(desk, IDCANCEL);
        EXPECT_TRUE(desk.IsOpen());
        gate.SetEvent();
        ASSERT_TRUE(WaitIdle());
        m_pDesk.reset();
        SetRule(2081, {});
    }
    // The fines panel editing a fine.
    {
        CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_FINES);
        Scan("B1");
        // State 1 locks the ways out of the panel: the mode buttons, the name search and Finish.
        // State 0 must give all of them back.
        desk.SetFineEditState(1);
        EXPECT_FALSE(desk.GetModeButton(CCirculateDlg::MODE_LOANS).IsWindowEnabled());
        EXPECT_FALSE(desk.GetDlgItem(CCirculateDlg::IDC_NAME)->IsWindowEnabled());
        EXPECT_FALSE(desk.GetDlgItem(CCirculateDlg::IDC_FINISH)->IsWindowEnabled());
        Command(desk, IDCANCEL);
        EXPECT_TRUE(desk.IsOpen());
        desk.SetFineEditState(0);
        EXPECT_TRUE(desk.GetModeButton(CCirculateDlg::MODE_LOANS).IsWindowEnabled());
        EXPECT_TRUE(desk.GetDlgItem(CCirculateDlg::IDC_NAME)->IsWindowEnabled());
        EXPECT_TRUE(desk.GetDlgItem(CCirculateDlg::IDC_FINISH)->IsWindowEnabled());
        Command(desk, IDCANCEL);
        EXPECT_FALSE(desk.IsOpen());
        m_pDesk.reset();
    }
    // The reservations panel at work on a reservation (its worker's state 1).
    {
        CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RESERVATIONS);
        Scan("B1");
        // The prompt is handed to the desk directly, in place of one from the worker: code 1 while
        // it works, code 0 when it is done.
        CCirculationPrompt working;
        working.m_nCode = 1;
        desk.OnReservationPrompt(&working);
        Command(desk, IDCANCEL);
        EXPECT_TRUE(desk.IsOpen());
        CCirculationPrompt done;
        done.m_nCode = 0;
        desk.OnReservationPrompt(&done);
        Command(desk, IDCANCEL);
        EXPECT_FALSE(desk.IsOpen());
        m_pDesk.reset();
    }
    // A self-circulation desk with an exit barcode closes only by it.
    {
        // Set before the desk is opened, and emptied again after the block so the next desk does
        // not find it.
        m_library.SetParameter("ExitBC", "GOODBYE");
        CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
        Command(desk, IDCANCEL);
        EXPECT_TRUE(desk.IsOpen());
        m_pDesk.reset();
        m_library.SetParameter("ExitBC", "");
    }
    // An idle desk closes, and clears its borrower as its window goes.
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrower(), "B1");
    // Only the window closes here. The desk object is still held by m_pDesk, which is why its
    // borrower and state can be read afterwards.
    Command(desk, IDCANCEL);
    EXPECT_FALSE(desk.IsOpen());
    EXPECT_EQ(desk.GetBorrower(), "");
    EXPECT_EQ(desk.GetBorrowerState(), 0);
}

// The right to print is passed to the dialog through its permission, and the Print button must
// follow it: hidden with rights 0, shown with RightPrint. The two cases also cover the typed word
// and the button.
TEST_F(CDeskCommandsTest, InquiryAtASelfCirculationDeskMayPrintOnlyWhenEnquiryPrintingIsOn)
{
    struct Case
    {
        const char* pszEnquiryPr;
        unsigned nRights;
        bool bButton; // the Inquiry button, not the command word
    };
    const Case aCases[] = {{"F", 0, false}, {"T", CPermission::RightPrint, true}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszEnquiryPr);
        m_library.SetParameter("EnquiryPr", c.pszEnquiryPr);
        CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
        m_user.OnModal(CInquiryDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = dynamic_cast<CInquiryDlg*>(pWnd);
            EXPECT_NE(pDlg, nullptr);
            if (!pDlg)
                return IDCANCEL;
            EXPECT_EQ(pDlg->GetPermission()->GetRights(), c.nRights);
            // The expected visibility is derived from the rights, so the table needs no column for
            // it.
            EXPECT_EQ(pDlg->GetDlgItem(CInquiryDlg::IDC_PRINT)->IsWindowVisible() != FALSE, c.nRights != 0);
            return IDCANCEL;
        });
        if (c.bButton)
            Command(desk, CCirculateDlg::IDC_DISK);
        else
            Scan("INQUIRY");
        EXPECT_EQ(m_user.Dialogs().size(), 1u);
        // Emptied so that the next case again counts exactly one dialog.
        m_user.ClearRecords();
        m_pDesk.reset();
    }
}

// Replaces the factory registered for the inquiry component with one that gives nothing and one
// whose component refuses to run, and expects a different message for each.
TEST_F(CDeskCommandsTest, InquiryThatCannotBeCreatedOrRunIsReported)
{
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
    // Differs from the real component only in its answer to IsRunnable, so that answer alone
    // causes the second failure.
    struct CRefused : C148Inquiry
    {
        bool IsRunnable() override { return false; }
    };
    const std::pair<CMenuComponents::Factory, const char*> aCases[] = {
        {[] { return nullptr; }, "Unable to create inquiry component"},
        {[] { return new CRefused; }, "Unable to run inquiry component"},
    };
    for (const auto& [fnFactory, pszMessage] : aCases)
    {
        SCOPED_TRACE(pszMessage);
        CMenuComponents::RegisterFactory("148", fnFactory);
        try
        {
            // Called directly and not through a window message, so the exception arrives in this
            // try block.
            desk.RunInquiry();
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "no failure";
        }
        catch (const CQorException& e)
        {
            EXPECT_STREQ(e.what(), pszMessage);
        }
    }
    // The registration is not tied to this desk, so the real factory is put back for whatever
    // opens an inquiry next.
    CMenuComponents::RegisterFactory("148", [] { return new C148Inquiry; });
}

// Covers three situations: a renewal being waited for, a desk at rest in loans and in returns
// mode, and a staffed desk. Only the second may lose its borrower.
TEST_F(CDeskCommandsTest, ScreenSaverAtASelfCirculationDesk)
{
    // While a desk-started renewal waits, the wait ends and nothing more.
    {
        CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
        Scan("B1");
        ASSERT_EQ(desk.GetBorrowerState(), 7);
        CEvent gate(FALSE, TRUE);
        SetRule(2081, [&gate](CLoanWorker&, bool&) { (void)gate.Lock(kWaitMs); });
        // Posted, not sent, so that it lies in the queue until the renewal below waits and handles
        // messages. Sending it would deliver it before any wait had begun.
        desk.PostMessage(WM_SYSCOMMAND, SC_SCREENSAVE, 0);
        const CText strBarcode("C1");
        // The barcode travels as a bare pointer, which holds because SendMessage returns only
        // after the handler is done with it. The gate is still closed at this point, so it is the
        // screen saver and not a finished chain that should end the wait.
        EXPECT_EQ(desk.SendMessage(WM_CIRC_ENTER_LOAN, 0, reinterpret_cast<LPARAM>(strBarcode.c_str())), 0);
        gate.SetEvent();
        // Ending the wait does not stop the chain; it still runs to its end and records C1 once.
        ASSERT_TRUE(WaitIdle());
        PumpWaitingMessages();
        EXPECT_EQ(desk.GetBorrower(), "B1"); // no finish came
        EXPECT_EQ(RecordedBarcodes(), std::vector<std::string>{"C1"});
        m_pDesk.reset();
        SetRule(2081, {});
    }
    // Otherwise the borrower is finished, and a return desk starts afresh.
    for (int nMode : {CCirculateDlg::MODE_LOANS, CCirculateDlg::MODE_RETURNS})
    {
        SCOPED_TRACE(nMode);
        // Both cases open in loans mode; the return desk is reached by scanning RETURN with the
        // borrower already loaded.
        CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
        Scan("B1");
        if (nMode == CCirculateDlg::MODE_RETURNS)
            Scan("RETURN");
        ASSERT_EQ(desk.GetMode(), nMode);
        // As the session's screen saver starting sends it.
        EXPECT_EQ(NotifyScreenSaverStarted(), 1);
        // The desk acts on the notice through its message queue, so the messages are pumped before
        // its state is checked.
        PumpWaitingMessages();
        EXPECT_EQ(desk.GetMode(), nMode);
        PumpWaitingMessages();
        EXPECT_EQ(desk.GetBorrower(), "");
        m_pDesk.reset();
    }
    // A staffed desk does not watch for it, and changes nothing when told.
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    // The answer is the number of desks told: 1 for the self-circulation desk above, 0 here. The
    // message is then sent directly as well, to show that a staffed desk ignores it even when it
    // arrives.
    EXPECT_EQ(NotifyScreenSaverStarted(), 0);
    desk.SendMessage(WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    PumpWaitingMessages();
    EXPECT_EQ(desk.GetBorrower(), "B1");
}

// DISPMISS holds the date an item went missing and PREVMISS the date of an earlier loss. Each case
// writes a starting status to C1, changes it through the dialog and reads the stored copy back.
TEST_F(CDeskCommandsTest, StatusOfTheReturnedItemKeepsItsMissingDates)
{
    CLLucodes codes;
    for (const auto& [pszCode, pszDesc] : {std::pair{"M", "Missing"}, {"F", "Found"}, {"D", "Discarded"}, {"X", "Other"}})
        CTestLibrary::AddRecord(codes, {{"TYPE", "J"}, {"CODE", pszCode}, {"DESC", pszDesc}}, {});
    // Both texts must outlive the table below, which keeps only pointers into them.
    const CText strMissingSince = CTestLibrary::Day(1, 2, 2027);
    const CText strToday = CTestLibrary::Day(10, 3, 2027);
    struct Case
    {
        const char* pszFrom;
        const char* pszTo;       // null: Cancel
        const char* pszDispmiss; // afterwards
        const char* pszPrevmiss;
        const char* pszShown;    // the return panel's status box
    };
    // In the first row the copy is missing since 1 February 2027; on Found that date leaves
    // DISPMISS and becomes PREVMISS. In the second a copy without a status becomes missing and
    // gets 10 March 2027, while PREVMISS stays empty.
    const Case aCases[] = {
        {"M", "F", "", strMissingSince.c_str(), "Found"},        // found again: the date moves on
        {"", "M", strToday.c_str(), "", "Missing"},              // gone: missing from today
        {"M", "X", "", "", "Other"},                             // another status clears the date
        {"M", "M", strMissingSince.c_str(), "", "Missing"},      // no change, nothing written
        {"M", nullptr, strMissingSince.c_str(), "", ""},         // Cancel
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszFrom) + " to " + (c.pszTo ? c.pszTo : "cancel"));
        CCopyBarcode copies;
        // The same copy serves every case, so all the status fields are written afresh, PREVMISS
        // too; otherwise the date moved by the first case would show in the next.
        copies.MustUse(1, 1);
        ASSERT_TRUE(copies.Seek(copies.Key("C1")));
        copies.Replace("STATUS", c.pszFrom);
        copies.Replace("STATUSDESC", *c.pszFrom ? "Missing" : "");
        copies.Replace("DISPMISS", *c.pszFrom ? strMissingSince.c_str() : "");
        copies.Replace("PREVMISS", "");
        copies.ReplaceRecord();

        CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
        try
        {
            Scan("C1");
        }
        catch (const CQorException&)
        {
            // No return chain in this library: the barcode is still the
            // desk's returned item.
        }
        ASSERT_TRUE(WaitIdle());
        m_user.OnModal(CItemStatusDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CItemStatusDlg*>(pWnd);
            // The dialog must open on the status the copy has now.
            EXPECT_EQ(pDlg->m_comboStatus.GetCode(), c.pszFrom);
            if (!c.pszTo)
                return IDCANCEL;
            pDlg->m_comboStatus.SelectCode(c.pszTo);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        Command(desk, CCirculateDlg::IDC_ITEM_STATUS);

        // Read through a newly opened table, so the values are those stored and not the ones set
        // up above.
        CCopyBarcode after;
        after.MustUse(0, 1);
        ASSERT_TRUE(after.Seek(after.Key("C1")));
        EXPECT_EQ(after.GetString("STATUS"), c.pszTo ? c.pszTo : c.pszFrom);
        // Trimmed so that an empty date compares equal to the empty text in the table.
        EXPECT_EQ(after.GetDate("DISPMISS").DtoS().Trim(), c.pszDispmiss);
        EXPECT_EQ(after.GetDate("PREVMISS").DtoS().Trim(), c.pszPrevmiss);
        // After Cancel the status box is not checked, so the last row's text for it is not used.
        if (c.pszTo)
        {
            EXPECT_EQ(desk.GetReturnPanel()->m_editStatus.GetWindowTextString(), c.pszShown);
        }
        // The copy is free again for the next desk.
        EXPECT_TRUE(after.Lock(1, -1));
        after.Unlock(-1);
        m_pDesk.reset();
    }
}

// Takes the bookings panel through its states by hand: 1 while it works, 2 after a failure, 0 at
// rest. A failed booking cannot be overridden, so Finish must be the way out.
TEST_F(CDeskCommandsTest, FailedBookingPromptsWithoutOverrideAndOffersFinish)
{
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_BOOKINGS);
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);

    desk.SetBookingState(1, "", "");
    EXPECT_FALSE(desk.GetModeButton(CCirculateDlg::MODE_LOANS).IsWindowEnabled());
    EXPECT_FALSE(desk.GetDlgItem(CCirculateDlg::IDC_FINISH)->IsWindowEnabled());
    EXPECT_FALSE(desk.GetDlgItem(CCirculateDlg::IDC_NAME)->IsWindowEnabled());

    // The first text goes to the prompt bar and the second to the message line.
    desk.SetBookingState(2, "The item is booked out", "Try another week");
    EXPECT_EQ(desk.GetBookingState(), 2);
    EXPECT_EQ(desk.GetMessageText(), "Try another week");
    EXPECT_EQ(desk.GetMessageIcon(), 32516);
    COverrideBar* pBar = desk.GetOverrideBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetMessage1(), "The item is booked out");
    EXPECT_FALSE(pBar->m_btnOverride.IsWindowVisible());
    EXPECT_FALSE(pBar->m_btnOverride.IsWindowEnabled());
    EXPECT_FALSE(desk.GetDlgItem(CCirculateDlg::IDC_OVERRIDE)->IsWindowEnabled());
    EXPECT_TRUE(desk.GetDlgItem(CCirculateDlg::IDC_FINISH)->IsWindowEnabled());

    desk.OnFinish(); // answers the desk's own prompt, which goes with it
    // The desk is asked again because the bar seen above goes with its prompt; pBar must not be
    // used from here on.
    EXPECT_EQ(desk.GetOverrideBar(), nullptr);
    EXPECT_EQ(desk.GetQueuedPromptCount(), 0u);
    desk.SetBookingState(0, "", "");
    EXPECT_TRUE(desk.GetDlgItem(CCirculateDlg::IDC_NAME)->IsWindowEnabled());
    EXPECT_TRUE(desk.GetModeButton(CCirculateDlg::MODE_LOANS).IsWindowEnabled());
}

} // namespace
