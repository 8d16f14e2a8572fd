// Extending a booking: the extend dialog and its fee, the availability
// check, the booking slot held while staff confirm, the dates written into
// the booking and the loan that fulfils it in one commit, the segments
// after, and everything that stops it: a title held by another desk, a
// loan held at another desk, lock 197 held too long, a refusal.
#include "DeskChild.h"

#include "BookingSlots.h"
#include "ExtendBookingDlg.h"

#include "QORDB32/DBView.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LContfee.h"

#include <sys/wait.h>

using namespace kel234test;

namespace
{

// The tests follow one extension through its steps: the days are typed in the extend dialog, the
// title's slot is taken, staff confirm, booking and loan are written together, the segments follow
// and the slot is freed. Each test stops or alters one step and then checks which tables and logs
// changed and that no slot stays held. The message boxes are scripted before the button is
// pressed, since the whole sequence runs inside the click. The last class adds a second process
// that holds a real lock.
constexpr const char* kConfirm = "Extension is possible. Confirm?";
constexpr const char* kInUse = "Resource is currently being booked by another user";

class CBookingExtendTest : public CBookingsTest
{
protected:
    CBookingExtendTest()
    {
        // Returned on Monday 15 March; the extra days start on the 16th.
        AddBooking("00000001", "B1", "T1", 8, 12, 15);
        // The same title goes out again on the 22nd, which limits how far 00000001 can be
        // extended.
        AddBooking("00000002", "B2", "T1", 22, 24, 25);
    }
    ~CBookingExtendTest() override
    {
        // The failure settings are static, so both are cleared here even when a test ends before
        // using them up.
        CDBView::FailLogOpensForTest("LAdvseg", 0);
        CDBView::FailLogOpensForTest("LLoan", 0);
    }

    // The extend dialog answered with pszDays; true when it offered OK.
    void ScriptDays(const char* pszDays, bool bOK = true)
    {
        // The text is set first because the dialog enables OK from what is typed. The result is
        // taken from the dialog after the click, so an OK that the dialog turns down does not
        // count as accepted.
        m_user.OnModal(IDD_234_EXTEND, [=](CWnd* pWnd) -> INT_PTR {
            pWnd->GetDlgItem(IDC_234_DAYS)->SetWindowText(pszDays);
            if (!bOK)
                return IDCANCEL;
            CButton* pOK = GetDlgItemAs<CButton>(pWnd, IDOK);
            EXPECT_TRUE(pOK->IsWindowEnabled());
            pOK->Click();
            return static_cast<CQorDlg*>(pWnd)->GetResult();
        });
    }
    void OpenOn(const char* pszBorrower)
    {
        Open();
        ShowBookings(pszBorrower);
    }
    // Extends the selected booking by nDays, answering the confirmation
    // with nConfirm.
    void Extend(const char* pszDays, int nConfirm = IDYES)
    {
        // Both answers are scripted in the order they are needed: the days, then the confirmation.
        ScriptDays(pszDays);
        m_user.ExpectMessageBox(kConfirm, nConfirm, "Extension is possible", MB_YESNO);
        Press(IDC_234_EXTEND);
    }
    // Fits only bookings added with TO on the 12th and RETURN on the 15th.
    void ExpectUnchanged(const char* pszBookNum = "00000001")
    {
        EXPECT_EQ(BookingField(pszBookNum, "TO"), Day(12).str());
        EXPECT_EQ(BookingField(pszBookNum, "RETURN"), Day(15).str());
        EXPECT_EQ(BookingField(pszBookNum, "EXTNDAYS"), "0");
    }
};

TEST_F(CBookingExtendTest, TheBookingGetsItsNewDatesAndTheSlotIsFreedAgain)
{
    OpenOn("B1");
    Extend("2");
    // Two days from the 16th are the 16th and 17th; the return follows on the 18th.
    EXPECT_EQ(BookingField("00000001", "TO"), Day(17).str());
    EXPECT_EQ(BookingField("00000001", "RETURN"), Day(18).str());
    EXPECT_EQ(BookingField("00000001", "EXTNDAYS"), "2");
    EXPECT_EQ(BookingField("00000001", "EXTNFEE"), "0.00");
    EXPECT_EQ(BookingField("00000001", "OPERATOR"), "7");
    // "958" wrote the segment of the extra days.
    EXPECT_EQ(SegmentCount("00000001"), 1);
    // A new library's slots, the one used free again, taken and freed
    // under the title's log.
    EXPECT_EQ(Slots().size(), static_cast<size_t>(CLBkpend::kNewLibrarySlots));
    EXPECT_EQ(HeldSlots(), 0);
    const std::vector<std::string> titles = LogTitles("LBKPEND");
    // The check keeps the index below from wrapping round when fewer than two logs were written.
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[titles.size() - 2], "T1");
    EXPECT_EQ(titles.back(), "T1");
    // The booking's own log carries the booking number, while the slot's logs above carry the
    // title.
    EXPECT_EQ(LogTitles("LADVBOOK").back(), "00000001");
    // The booking stays selected.
    EXPECT_EQ(Dlg().GetBookingNumber(), "00000001");
    EXPECT_EQ(BookingsPage().GetBookingNumber(), "00000001");
}

TEST_F(CBookingExtendTest, CancelledOrNoDaysTouchesNoTable)
{
    OpenOn("B1");
    const size_t nLogs = LogTitles("LADVBOOK").size();
    // Three valid days are typed but the dialog is cancelled, so the typed number must not be
    // used.
    ScriptDays("3", false);
    Press(IDC_234_EXTEND);
    m_user.OnModal(IDD_234_EXTEND, [](CWnd* pWnd) -> INT_PTR {
        pWnd->GetDlgItem(IDC_234_DAYS)->SetWindowText("0");
        EXPECT_FALSE(GetDlgItemAs<CButton>(pWnd, IDOK)->IsWindowEnabled());
        return IDOK; // even an OK without days does nothing
    });
    Press(IDC_234_EXTEND);
    ExpectUnchanged();
    // The slots are created when the first one is taken, so an empty table shows that the
    // extension never got that far.
    EXPECT_TRUE(Slots().empty());
    EXPECT_EQ(LogTitles("LADVBOOK").size(), nLogs);
    EXPECT_TRUE(LogTitles("LBKPEND").empty());
}

// The fee is days times MODAYOUT plus MORENEW: 3 x 1.50 + 2 = 6.50. With the formula "T" it is
// MOLOAN alone, 5.00 for 9 days as for any other number. No days give 0.00, without the renewal
// fee. A fee below 0, 3 x -2.00 + 2 = -4.00, is shown but disables OK.
TEST_F(CBookingExtendTest, TheFeeComesFromTheContractFeeRecord)
{
    struct SCase
    {
        const char* pszWhat;
        bool bRecord;
        const char* pszFormula;
        const char* pszDayOut;
        const char* pszDays;
        bool bOK;
        const char* pszFee;
    };
    for (const SCase& c : {SCase{"no fee record", false, "", "1.50", "3", true, "0.00"},
                           SCase{"a day's fee and the renewal", true, "", "1.50", "3", true, "6.50"},
                           SCase{"the fee formula: the loan fee whatever the days", true, "T", "1.50", "9", true,
                                 "5.00"},
                           SCase{"a fee below 0", true, "", "-2.00", "3", false, "-4.00"},
                           SCase{"no days", true, "", "1.50", "0", false, "0.00"},
                           SCase{"empty days", true, "", "1.50", "", false, "0.00"}})
    {
        SCOPED_TRACE(c.pszWhat);
        // Set for each case, also to empty, so that the "T" of one case does not reach the next.
        m_library.SetParameter("FeeFormula", c.pszFormula);
        {
            CLContfee fees;
            ASSERT_TRUE(fees.Use(1, 1));
            // The loop goes back to the top after each delete, until no record is left; a case
            // without a fee record must not find the one of the case before. The qualified call
            // goes straight to the base class's Delete().
            for (int bOn = fees.GoTop(); bOn; bOn = fees.GoTop())
                fees.CDBView::Delete();
        }
        if (c.bRecord)
        {
            CLContfee fees;
            CLibraryBuilder::AddRecord(
                fees, {{"BORRCAT", "A"}, {"CFRC", "F1"}, {"MOLOAN", "5"}, {"MORENEW", "2"}, {"MODAYOUT", c.pszDayOut}},
                {});
            // Another category's record is no part of it.
            CLibraryBuilder::AddRecord(fees, {{"BORRCAT", "B"}, {"CFRC", "F1"}, {"MOLOAN", "99"}}, {});
        }
        // The dialog is made after the records are written, and with the category and fee code of
        // the matching one. The test owns it, so the script can use it directly and its values can
        // be read after it has closed.
        CExtendBookingDlg dlg("A", "F1", 5, nullptr, nullptr);
        m_user.OnModal(IDD_234_EXTEND, [&](CWnd*) -> INT_PTR {
            dlg.GetDlgItem(IDC_234_DAYS)->SetWindowText(c.pszDays);
            EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDOK)->IsWindowEnabled() != FALSE, c.bOK);
            // The fee is read before any click: it must follow the typed days at once.
            EXPECT_EQ(dlg.GetDlgItemText(IDC_234_FEE), c.pszFee);
            if (c.bOK)
                GetDlgItemAs<CButton>(&dlg, IDOK)->Click();
            return c.bOK ? dlg.GetResult() : IDCANCEL;
        });
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(nResult, c.bOK ? IDOK : IDCANCEL);
        // After a cancel both values are 0, even in the case where the dialog showed -4.00.
        EXPECT_EQ(dlg.GetDays(), c.bOK ? std::atoi(c.pszDays) : 0);
        EXPECT_DOUBLE_EQ(dlg.GetFee(), c.bOK ? std::atof(c.pszFee) : 0.0);
    }
}

TEST_F(CBookingExtendTest, ATitleHeldByAnotherDeskFailsEvenWithFreeSlots)
{
    OpenOn("B1");
    CBookingSlots otherDesk;
    // Only one slot is taken, so free ones remain; what stops the extension is that the slot is
    // held for the same title.
    ASSERT_EQ(otherDesk.Take("T1"), CBookingSlots::ETake::Taken);
    ScriptDays("2");
    // No confirmation is scripted: the title is refused before staff are asked.
    m_user.ExpectMessageBox(kInUse, IDOK, "Extend booking error", MB_OK | MB_ICONERROR);
    Press(IDC_234_EXTEND);
    ExpectUnchanged();
    // The one slot still held is the other desk's; the refused extension must not free it.
    EXPECT_EQ(HeldSlots(), 1);
    ASSERT_TRUE(otherDesk.Release());
    // Freed, the title may be booked again.
    Extend("2");
    EXPECT_EQ(BookingField("00000001", "TO"), Day(17).str());
}

TEST_F(CBookingExtendTest, NoToTheConfirmationFreesTheSlotAndChangesNothingElse)
{
    OpenOn("B1");
    const size_t nLogs = LogTitles("LADVBOOK").size();
    // The slot is taken before the question is asked, so a no has to give it back.
    Extend("2", IDNO);
    ExpectUnchanged();
    EXPECT_EQ(HeldSlots(), 0);
    EXPECT_EQ(LogTitles("LADVBOOK").size(), nLogs);
    EXPECT_EQ(SegmentCount("00000001"), 0);
    EXPECT_EQ(Dlg().GetBookingNumber(), "00000001");
}

TEST_F(CBookingExtendTest, ATitleNotFreeForTheDaysIsReported)
{
    OpenOn("B1");
    // Nine days from the 16th reach past the 22nd, when 00000002 needs the title.
    ScriptDays("9");
    m_user.ExpectMessageBox("The resource is booked from " + CDate(21, 3, 2027).Export().str() +
                                " (booking 00000002)",
                            IDOK, "Extend booking", MB_OK);
    Press(IDC_234_EXTEND);
    ExpectUnchanged();
    // Whether or not a slot had been taken by then, none may stay behind.
    EXPECT_EQ(HeldSlots(), 0);
}

TEST_F(CBookingExtendTest, ATitleWithoutBookableCopiesIsReported)
{
    AddBooking("00000003", "B1", "T3", 20, 21, 22);
    OpenOn("B1");
    SelectLine(BookingsPage(), 1);
    ASSERT_EQ(Dlg().GetBRLK(), "T3");
    // No days are scripted: this check comes before the extend dialog is shown.
    m_user.ExpectMessageBox("All bookable copies have been removed from the system", IDOK);
    Press(IDC_234_EXTEND);
    EXPECT_EQ(BookingField("00000003", "TO"), Day(21).str());
}

TEST_F(CBookingExtendTest, ALentBookingsLoanGetsTheNewDueDateInTheSameCommit)
{
    AddBooking("00000003", "B2", "T2", 8, 12, 15, {{"BARCODE", "C2"}});
    m_library.AddLoan("C2", "B2", CDate(15, 3, 2027));
    OpenOn("B2");
    SelectLine(BookingsPage(), 0);
    ASSERT_EQ(Dlg().GetBookingNumber(), "00000003");

    // The loan cannot be written: the booking is not extended either.
    CDBView::FailLogOpensForTest("LLoan", 1);
    ScriptDays("2");
    m_user.ExpectMessageBox(kConfirm, IDYES, "Extension is possible", MB_YESNO);
    m_user.ExpectMessageBox("The change log cannot be opened; nothing has been written", IDOK);
    Press(IDC_234_EXTEND);
    // The booking comes back unchanged because it shares the commit with the loan.
    ExpectUnchanged("00000003");
    EXPECT_EQ(HeldSlots(), 0);

    Extend("2");
    EXPECT_EQ(BookingField("00000003", "RETURN"), Day(18).str());
    CLoanBarcode loans;
    ASSERT_TRUE(loans.Use(0, 1));
    ASSERT_TRUE(loans.Seek(loans.Key("C2")));
    // The loan is due on the booking's new return date, the 18th, not on the last extra day, the
    // 17th.
    EXPECT_EQ(loans.GetDate("DUEDATE"), CDate(18, 3, 2027));
    // The loan's log carries the booking number, not the barcode C2.
    EXPECT_EQ(LogTitles("LLOAN").back(), "00000003");
}

TEST_F(CBookingExtendTest, SegmentsThatFailLeaveTheBookingExtendedAndTheSlotFree)
{
    OpenOn("B1");
    // The segments are written after the commit of the booking, so their failure is reported but
    // takes nothing back.
    CDBView::FailLogOpensForTest("LAdvseg", 1);
    ScriptDays("2");
    m_user.ExpectMessageBox(kConfirm, IDYES, "Extension is possible", MB_YESNO);
    m_user.ExpectMessageBox("The booking segments cannot be written", IDOK);
    Press(IDC_234_EXTEND);
    EXPECT_EQ(BookingField("00000001", "TO"), Day(17).str());
    EXPECT_EQ(SegmentCount("00000001"), 0);
    // The slot must be freed on this way out too, or the title would stay blocked for other desks.
    EXPECT_EQ(HeldSlots(), 0);
    EXPECT_EQ(Dlg().GetBookingNumber(), "00000001");
}

TEST_F(CBookingExtendTest, TheExtraDaysStartOnTheNextOpenDay)
{
    // Tuesday the 16th is a holiday: the two days are the 17th and 18th.
    m_library.CloseDay(CDate(16, 3, 2027));
    OpenOn("B1");
    Extend("2");
    EXPECT_EQ(BookingField("00000001", "TO"), Day(18).str());
    EXPECT_EQ(BookingField("00000001", "RETURN"), Day(19).str());
}

// Runs the other desk as a process of its own, so that its locks belong to somebody else. The desk
// writes lines to a report file, and the test goes on only when the file says that the lock is
// held.
class CBookingExtendDeskTest : public CBookingExtendTest
{
protected:
    ~CBookingExtendDeskTest() override
    {
        // Runs also when an assertion has ended the test early. Closing its input releases a
        // waiting desk, and it is waited for before the base classes take the fixture down.
        if (m_desk.IsRunning())
        {
            m_desk.CloseStdin();
            (void)m_desk.Wait(kDeskWaitMs);
        }
    }
    std::string Report() const { return m_library.GetHome() + "/desk.txt"; }
    void StartHolder(const char* pszRole, const char* pszArg = "")
    {
        ASSERT_TRUE(StartDesk(m_desk, m_library, pszRole, pszArg, Report()));
        // "R" means the lock is held, "E" that the desk failed or ended. Waiting for both lets a
        // failed start show at once instead of after the full time.
        ASSERT_EQ(WaitForLine(Report(), {"R", "E"}), "R") << "the other desk is not holding";
    }

    CChildProcess m_desk;
};

TEST_F(CBookingExtendDeskTest, ALoanHeldAtAnotherDeskRefusesTheExtensionBeforeAnythingIsWritten)
{
    AddBooking("00000003", "B2", "T2", 8, 12, 15, {{"BARCODE", "C2"}});
    m_library.AddLoan("C2", "B2", CDate(15, 3, 2027));
    OpenOn("B2");
    SelectLine(BookingsPage(), 0);
    // The loan is locked before the extension starts and stays locked until the fixture is
    // destroyed.
    StartHolder("hold-loan", "C2");
    const size_t nLogs = LogTitles("LADVBOOK").size();
    ScriptDays("2");
    m_user.ExpectMessageBox(kConfirm, IDYES, "Extension is possible", MB_YESNO);
    m_user.ExpectMessageBox(
        "The loan of the booked item is being changed at another workstation; the booking has not been extended", IDOK);
    Press(IDC_234_EXTEND);
    ExpectUnchanged("00000003");
    // No new booking log: the loan's lock is tried before anything is written, unlike the failing
    // loan log, which is met during the commit.
    EXPECT_EQ(LogTitles("LADVBOOK").size(), nLogs);
    EXPECT_EQ(HeldSlots(), 0);
    CLoanBarcode loans;
    ASSERT_TRUE(loans.Use(0, 1));
    ASSERT_TRUE(loans.Seek(loans.Key("C2")));
    // Reading the loan works while the other desk holds it; only a change is refused.
    EXPECT_EQ(loans.GetDate("DUEDATE"), CDate(15, 3, 2027));
}

TEST_F(CBookingExtendDeskTest, SlotsLockedPastTheBoundAreReportedAndNothingIsWritten)
{
    OpenOn("B1");
    StartHolder("hold-197");
    ScriptDays("2");
    // The slots cannot be reached while lock 197 is held elsewhere, so this message replaces the
    // confirmation and comes once the wait for the lock has run out.
    m_user.ExpectMessageBox("The bookings are being extended at another workstation; try again", IDOK,
                            "Extend booking error", MB_OK | MB_ICONERROR);
    Press(IDC_234_EXTEND);
    ExpectUnchanged();
    EXPECT_EQ(HeldSlots(), 0);
    EXPECT_TRUE(LogTitles("LBKPEND").empty());
}

} // namespace
