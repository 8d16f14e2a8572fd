// The desk in booking mode with its bookings page and the add-booking
// dialog: the dialog's proposal and checks, the copy and slot checks with
// the free slots of a title whose copies are all booked, the Grab, items
// scanned at the desk, Finish after a failed booking, and a booking whose
// write fails.
#include "CirculateDlgTestSupport.h"

#include "desk/BookingsPanel.h"
#include "dialogs/AddBookingDlg.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LClipbd.h"
#include "VUMAX32/LLoan.h"
#include "win/Sync.h"

#include <atomic>
#include <string>
#include <thread>

using namespace desktest;

namespace
{

const CDate kDay(11, 3, 2027); // the day after the fixture's today

// What the operator puts in the dialog; null leaves a box as proposed.
struct SEntry
{
    const char* pszBarcode = nullptr;
    // Null is an exception here: the date box then gets kDay and not the date proposed. An empty
    // string clears the box, which the NoDate case needs.
    const char* pszDate = nullptr;
    const char* pszFrom = nullptr;
    const char* pszTo = nullptr;
    // Written to the radio buttons in either case, so false selects "this copy" even where the
    // dialog proposed any copy.
    bool bAnyCopy = false;
};

// What the dialog showed when it opened.
struct SShown
{
    std::string strBarcode;
    std::string strFrom;
    std::string strTo;
    std::string strGroup;
    bool bBarcodeVisible = false;
    bool bThisCopy = false;
};

// Each booking as "borrower/item/from-to" in table order, for example "B1/C1/2-3". The date is not
// part of the text, so a wrong day would not show here.
std::vector<std::string> Bookings()
{
    std::vector<std::string> rows;
    CLBooking table;
    EXPECT_TRUE(table.Use(0, 1));
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        rows.push_back((table.GetString("BORRCODE") + "/" + table.GetString("BARCODE") + "/" +
                        CText(std::to_string(table.GetLong("STARTSLOT"))) + "-" +
                        CText(std::to_string(table.GetLong("ENDSLOT"))))
                           .str());
    return rows;
}

// Writes the record straight to the table, past the dialog and the desk, so none of their checks
// apply to it.
void AddBooking(const char* pszBorrower, const char* pszBarcode, int nStart, int nEnd, const CDate& day = kDay)
{
    CLBooking bookings;
    CTestLibrary::AddRecord(bookings,
                            {{"BARCODE", pszBarcode},
                             {"BORRCODE", pszBorrower},
                             {"BOOKDATE", day.DtoS()},
                             {"STARTSLOT", CText(std::to_string(nStart))},
                             {"ENDSLOT", CText(std::to_string(nEnd))}},
                            {});
}

class CBookingsPanelTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        // The library's slots are its default ones: "Period" 1 to 8.
        m_library.AddBorrower("B1");
        m_library.AddBorrower("B2");
        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A");
        // The one rule set up here is for category A with A. The NoLoanRule case depends on
        // category R having none.
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddTitle("T1", "Shelf title");
        // T9 gets no copy, which is what makes Put answer "No copies held." when the Grab points
        // at it.
        m_library.AddTitle("T9", "Future title");
        m_library.AddCopy("C1", "T1");
        m_library.AddCopy("C2", "T1");
    }

    // Opens the desk in booking mode and scans the borrower; state 7 is the borrower accepted.
    // Bookings the page should list from the start have to be added before this call.
    CBookingsPanel& OpenWithBorrower(const char* pszBorrower = "B1")
    {
        OpenDesk(CCirculateDlg::MODE_BOOKINGS);
        Scan(pszBorrower);
        EXPECT_EQ(m_pDesk->GetBorrowerState(), 7);
        return *m_pDesk->GetBookingsPanel();
    }

    // The dialog as the operator fills it, then OK (and Cancel after a
    // refusal when bThenCancel).
    void FillDialog(const SEntry& entry, bool bThenCancel = false)
    {
        // This only registers the handler; it runs later, when the desk opens the dialog. The
        // entry is therefore captured by value, and any text its pointers refer to must live until
        // then.
        m_user.OnModal(CAddBookingDlg::IDD, [this, entry, bThenCancel](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CAddBookingDlg*>(pWnd);
            // The proposals are read first, because the lines below overwrite the boxes.
            m_shown.strBarcode = pDlg->m_editBarcode.GetWindowTextString();
            m_shown.strFrom = pDlg->m_editFrom.GetWindowTextString();
            m_shown.strTo = pDlg->m_editTo.GetWindowTextString();
            m_shown.strGroup = pDlg->m_grpSlot.GetWindowTextString();
            m_shown.bBarcodeVisible = pDlg->m_editBarcode.IsWindowVisible();
            m_shown.bThisCopy = pDlg->IsDlgButtonChecked(CAddBookingDlg::IDC_THIS_COPY) != 0;
            if (entry.pszBarcode)
                pDlg->SetDlgItemText(CAddBookingDlg::IDC_BARCODE, entry.pszBarcode);
            pDlg->SetDlgItemText(CAddBookingDlg::IDC_DATE, entry.pszDate ? entry.pszDate : kDay.Export(-2).c_str());
            if (entry.pszFrom)
                pDlg->SetDlgItemText(CAddBookingDlg::IDC_FROM, entry.pszFrom);
            if (entry.pszTo)
                pDlg->SetDlgItemText(CAddBookingDlg::IDC_TO, entry.pszTo);
            pDlg->CheckRadioButton(CAddBookingDlg::IDC_THIS_COPY, CAddBookingDlg::IDC_ANY_COPY,
                                   entry.bAnyCopy ? CAddBookingDlg::IDC_ANY_COPY : CAddBookingDlg::IDC_THIS_COPY);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            if (bThenCancel && !pDlg->IsAccepted())
                GetDlgItemAs<CButton>(pDlg, IDCANCEL)->Click();
            return pDlg->GetResult();
        });
    }

    // Books through the page's Add. The handler must be registered before OnAdd opens the dialog,
    // and the pending barcode set before it too, because the dialog takes its barcode from there.
    // Pass "" for a dialog without one.
    void Book(const char* pszBarcode, const SEntry& entry)
    {
        FillDialog(entry);
        CBookingsPanel& panel = *m_pDesk->GetBookingsPanel();
        panel.SetPendingBarcode(pszBarcode);
        panel.OnAdd();
    }

    std::string Failure() const
    {
        return m_pDesk->GetOverrideBar() ? m_pDesk->GetOverrideBar()->GetMessage1().str() : std::string("<none>");
    }

    // Filled while the dialog is open and overwritten by the next one, so it is read after the
    // booking call it belongs to.
    SShown m_shown;
};

TEST_F(CBookingsPanelTest, ABookingMadeAtTheDesk)
{
    CBookingsPanel& panel = OpenWithBorrower();
    EXPECT_EQ(panel.GetLineCount(), 0);
    Book("C1", {.pszFrom = "2", .pszTo = "3"});
    EXPECT_EQ(Bookings(), (std::vector<std::string>{"B1/C1/2-3"}));
    EXPECT_EQ(m_shown.strGroup, "Period") << "the slot group takes the library's slot name";
    EXPECT_EQ(m_pDesk->GetBookingState(), 0);
    ASSERT_EQ(panel.GetLineCount(), 1);
    // Tabs part the columns: barcode, date, first slot, last slot, title.
    EXPECT_EQ(panel.GetLineText(0), "C1\t" + kDay.Export(-2) + "\t2\t3\tShelf title");
    EXPECT_TRUE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
    // The barcode is used up by the booking; if it stayed, the next Add would propose C1 again.
    EXPECT_EQ(panel.GetPendingBarcode(), "");
}

struct SProposalCase
{
    const char* pszName;
    std::vector<std::pair<int, int>> aBooked; // slots of C1 booked that day
    const char* pszFrom;
    const char* pszTo;
};

class CBookingsProposalTest : public CBookingsPanelTest, public ::testing::WithParamInterface<SProposalCase>
{
};

// The bookings in the way are on 10 March, the fixture's today, because this test enters no date
// and the proposal is for the day the dialog opens on.
TEST_P(CBookingsProposalTest, TheDialogProposesTheFirstFreeSlots)
{
    const SProposalCase& c = GetParam();
    for (const auto& [nStart, nEnd] : c.aBooked)
        AddBooking("B2", "C1", nStart, nEnd, CDate(10, 3, 2027));
    // Another item's bookings and another day's are not in the way.
    AddBooking("B2", "C2", 1, 8, CDate(10, 3, 2027));
    AddBooking("B2", "C1", 1, 8, kDay);
    CBookingsPanel& panel = OpenWithBorrower();
    // FillDialog is not used here, since it would enter a date and press OK. This handler reads
    // the boxes and cancels.
    m_user.OnModal(CAddBookingDlg::IDD, [this](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CAddBookingDlg*>(pWnd);
        m_shown.strFrom = pDlg->m_editFrom.GetWindowTextString();
        m_shown.strTo = pDlg->m_editTo.GetWindowTextString();
        m_shown.strBarcode = pDlg->m_editBarcode.GetWindowTextString();
        return IDCANCEL;
    });
    panel.SetPendingBarcode("C1");
    panel.OnAdd();
    EXPECT_EQ(m_shown.strBarcode, "C1");
    EXPECT_EQ(m_shown.strFrom, c.pszFrom);
    EXPECT_EQ(m_shown.strTo, c.pszTo);
    EXPECT_EQ(m_pDesk->GetBookingState(), 0) << "a cancelled dialog ends the booking";
}

// With 3-4 and 6-7 booked, the free runs are 1-2, 5 and 8, and the first of them is proposed. With
// 1-8 booked nothing is free, and the boxes show the whole range again.
INSTANTIATE_TEST_SUITE_P(
    Proposals, CBookingsProposalTest,
    ::testing::Values(SProposalCase{"NoBookingsGiveTheWholeRange", {}, "1", "8"},
                      SProposalCase{"AfterTheFirstSlots", {{1, 2}}, "3", "8"},
                      SProposalCase{"TheGapBetweenTwoBookings", {{1, 2}, {5, 6}}, "3", "4"},
                      // The first gap, not one that runs over a later booking.
                      SProposalCase{"BeforeTheFirstBooking", {{3, 4}, {6, 7}}, "1", "2"},
                      SProposalCase{"AFullDayGivesTheDateTheFocus", {{1, 8}}, "1", "8"}),
    [](const auto& info) { return std::string(info.param.pszName); });

struct SConflictCase
{
    const char* pszName;
    const char* pszFrom;
    const char* pszTo;
    bool bBooked;
};

class CBookingsConflictTest : public CBookingsPanelTest, public ::testing::WithParamInterface<SConflictCase>
{
};

// C1 is booked for 5-6 and both ends count: 6-8 collides in slot 6, while 3-4 and 7-8 only touch
// the booking and are accepted.
TEST_P(CBookingsConflictTest, SlotsBesideAnExistingBooking)
{
    const SConflictCase& c = GetParam();
    AddBooking("B2", "C1", 5, 6);
    OpenWithBorrower();
    Book("C1", {.pszFrom = c.pszFrom, .pszTo = c.pszTo});
    if (c.bBooked)
    {
        EXPECT_EQ(Bookings().size(), 2u);
        EXPECT_EQ(m_pDesk->GetBookingState(), 0);
        return;
    }
    EXPECT_EQ(Bookings().size(), 1u);
    // State 2 is a failed booking that waits for Finish; 0 is no booking in progress.
    EXPECT_EQ(m_pDesk->GetBookingState(), 2);
    EXPECT_EQ(Failure(), "Unable to book.  Conflicts with existing booking.");
    // Free slots are listed one by one up to the last booking, and the rest of the day is
    // shortened: 5 and 6 are missing, and "7+" stands for 7 and 8.
    EXPECT_EQ(m_pDesk->GetMessageText(), "Available Period : 1,2,3,4,7+");
}

INSTANTIATE_TEST_SUITE_P(Slots, CBookingsConflictTest,
                         ::testing::Values(SConflictCase{"OverlappingTheFirstSlot", "3", "5", false},
                                           SConflictCase{"InsideIt", "5", "5", false},
                                           SConflictCase{"OverlappingTheLastSlot", "6", "8", false},
                                           SConflictCase{"JustBefore", "3", "4", true},
                                           SConflictCase{"JustAfter", "7", "8", true}),
                         [](const auto& info) { return std::string(info.param.pszName); });

// The slots asked for, 3-4, collide with 1-4 on C1 and with 3-6 on C2. X1 is free all day but
// belongs to T2, so neither the search nor the list of free slots may take it in.
TEST_F(CBookingsPanelTest, AnyCopyWithEveryCopyBookedListsTheSlotsFreeOnSomeCopy)
{
    AddBooking("B2", "C1", 1, 4);
    AddBooking("B2", "C2", 3, 6);
    m_library.AddTitle("T2", "Other title");
    m_library.AddCopy("X1", "T2"); // another title's copy comes next in order
    OpenWithBorrower();
    Book("C2", {.pszFrom = "3", .pszTo = "4", .bAnyCopy = true});
    EXPECT_EQ(Bookings().size(), 2u);
    EXPECT_EQ(Failure(), "No copies able to be booked.");
    // C1 is free at 5 and 6, C2 at 1 and 2; from 7 on both are free.
    EXPECT_EQ(m_pDesk->GetMessageText(), "Available Period : 1,2,5,6,7+");

    // With one copy free the booking goes to it.
    m_pDesk->OnFinish();
    // Slots 5 and 6 are taken on C2 by its booking 3-6 but lie after C1's 1-4, so C1 is the copy
    // that can take them.
    Book("C1", {.pszFrom = "5", .pszTo = "6", .bAnyCopy = true});
    EXPECT_EQ(Bookings().back(), "B1/C1/5-6");
}

struct SLoanCase
{
    const char* pszName;
    // The item lent to B2. The booking itself is for C1 in each case.
    const char* pszItem;
    CDate due;
    bool bBooked;
};

class CBookingsLoanTest : public CBookingsPanelTest, public ::testing::WithParamInterface<SLoanCase>
{
};

// The booking is for 11 March. A loan due on the 11th or the 20th blocks it, since a copy due back
// on the day itself does not count as available; one due on the 10th does not. C2 is free but does
// not help, because this copy was asked for and not any copy.
TEST_P(CBookingsLoanTest, ACopyOnLoan)
{
    const SLoanCase& c = GetParam();
    m_library.AddCopy("C12", "T1");
    m_library.AddLoan(c.pszItem, "B2", c.due);
    OpenWithBorrower();
    Book("C1", {.pszFrom = "1", .pszTo = "2"});
    EXPECT_EQ(Bookings().size(), c.bBooked ? 1u : 0u);
    if (!c.bBooked)
        EXPECT_EQ(Failure(), "No copies able to be booked.");
}

INSTANTIATE_TEST_SUITE_P(Loans, CBookingsLoanTest,
                         ::testing::Values(SLoanCase{"DueOnTheDay", "C1", kDay, false},
                                           SLoanCase{"DueLater", "C1", CDate(20, 3, 2027), false},
                                           SLoanCase{"DueTheDayBefore", "C1", CDate(10, 3, 2027), true},
                                           // A longer barcode that begins with the copy's.
                                           SLoanCase{"AnotherItemWhoseBarcodeBeginsWithIt", "C12", kDay, true}),
                         [](const auto& info) { return std::string(info.param.pszName); });

struct SCopyCase
{
    const char* pszName;
    // Fields that differ from an ordinary copy; each case changes one, so the message can be
    // traced to it.
    CFieldValues aCopy;
    const char* pszMessage;
};

class CBookingsCopyTest : public CBookingsPanelTest, public ::testing::WithParamInterface<SCopyCase>
{
};

// K1 has no bookings and no loan, so a refusal can come only from the copy's own fields.
TEST_P(CBookingsCopyTest, TheCopyIsChecked)
{
    const SCopyCase& c = GetParam();
    // The description matters: the NoLoanRule message names the category by it and not by its
    // code.
    m_library.AddLoanCategory("R", "Reference");
    m_library.AddCopy("K1", "T1", c.aCopy);
    OpenWithBorrower();
    Book("K1", {.pszFrom = "1", .pszTo = "2"});
    EXPECT_TRUE(Bookings().empty());
    EXPECT_EQ(Failure(), c.pszMessage);
    EXPECT_EQ(m_pDesk->GetBookingState(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CBookingsCopyTest,
    ::testing::Values(SCopyCase{"AdvanceBookingCopy", {{"ISADVANCEDBOOKING", "T"}}, "Can't book advance booking copy"},
                      SCopyCase{"Discarded", {{"STATUS", "D"}}, "Item not held."},
                      SCopyCase{"Missing", {{"STATUS", "M"}}, "Item not held."},
                      SCopyCase{"AnotherSchool", {{"SCHOOL", "9"}}, "Item not held."},
                      SCopyCase{"NoLoanRule", {{"LOANSTATUS", "R"}},
                                "Unauthorised booking.  Resource loan category is Reference."}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(CBookingsPanelTest, AnUnknownBarcodeIsRefused)
{
    OpenWithBorrower();
    // Nothing is pending, so the barcode typed in the dialog is the one that gets checked.
    Book("", {.pszBarcode = "NOPE", .pszFrom = "1", .pszTo = "2"});
    EXPECT_EQ(Failure(), "Unable to book.  Invalid barcode.");
}

TEST_F(CBookingsPanelTest, PutBooksWhatTheGrabHolds)
{
    CBookingsPanel& panel = OpenWithBorrower();

    // Expected before the call, because the box opens while OnPut is still running.
    m_user.ExpectMessageBox("Grab is empty.", IDOK, "Add", MB_OK | MB_ICONINFORMATION);
    panel.OnPut();

    CLClipbd grab;
    // The record number is kept so that this same Grab record can be pointed at T1 further down.
    const long nGrab = CTestLibrary::AddRecord(grab, {{"TYPE", "C"}, {"BRLK", "T9"}, {"NAME", ""}}, {});
    m_user.ExpectMessageBox("No copies held.", IDOK, "Add", MB_OK | MB_ICONINFORMATION);
    panel.OnPut();
    // Put with nothing to book leaves no booking begun, so the desk needs no Finish before the
    // next Put.
    EXPECT_EQ(m_pDesk->GetBookingState(), 0);

    // A grabbed title: its first copy, any copy offered, the barcode hidden.
    ASSERT_TRUE(grab.Use(1, 1));
    ASSERT_TRUE(grab.GoTo(nGrab));
    // The record is locked for the change, then unlocked and closed before Put has to read the
    // Grab.
    ASSERT_TRUE(grab.Lock(1, -1));
    grab.Replace("BRLK", "T1");
    grab.Unlock(-1);
    grab.Close();
    // From and To may be equal: 1 to 1 books a single slot.
    FillDialog({.pszFrom = "1", .pszTo = "1", .bAnyCopy = true});
    panel.OnPut();
    EXPECT_FALSE(m_shown.bBarcodeVisible);
    EXPECT_FALSE(m_shown.bThisCopy);
    // The Grab names a title and no copy; C1 is the first copy of T1.
    EXPECT_EQ(Bookings(), (std::vector<std::string>{"B1/C1/1-1"}));
}

struct SRefusalCase
{
    const char* pszName;
    SEntry entry;
    const char* pszMessage;
    // Control that must have the focus after the refusal, so that the operator lands on the box to
    // correct.
    int nFocus;
};

class CAddBookingDlgTest : public CBookingsPanelTest, public ::testing::WithParamInterface<SRefusalCase>
{
};

// Uses a handler of its own, because the checks fall between the refused OK and the Cancel that
// closes the dialog.
TEST_P(CAddBookingDlgTest, OkRefuses)
{
    const SRefusalCase& c = GetParam();
    CBookingsPanel& panel = OpenWithBorrower();
    int nFocus = 0;
    m_user.OnModal(CAddBookingDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CAddBookingDlg*>(pWnd);
        pDlg->SetDlgItemText(CAddBookingDlg::IDC_DATE, c.entry.pszDate ? c.entry.pszDate : kDay.Export(-2).c_str());
        // Unlike in FillDialog there is no test for null here, so each case must give both From
        // and To.
        pDlg->SetDlgItemText(CAddBookingDlg::IDC_FROM, c.entry.pszFrom);
        pDlg->SetDlgItemText(CAddBookingDlg::IDC_TO, c.entry.pszTo);
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        EXPECT_FALSE(pDlg->IsAccepted());
        EXPECT_TRUE(pDlg->IsOpen()) << "the dialog stays open";
        // Read before Cancel, while the dialog is still open; 0 means that nothing has the focus.
        CWnd* pFocus = CWnd::GetFocus();
        nFocus = pFocus ? pFocus->GetDlgCtrlID() : 0;
        GetDlgItemAs<CButton>(pDlg, IDCANCEL)->Click();
        return pDlg->GetResult();
    });
    m_user.ExpectMessageBox(c.pszMessage, IDOK, "Booking", MB_OK | MB_ICONEXCLAMATION);
    panel.SetPendingBarcode("C1");
    panel.OnAdd();
    EXPECT_EQ(nFocus, c.nFocus);
    EXPECT_TRUE(Bookings().empty());
    // A refusal inside the dialog is not a failed booking: after Cancel the state is 0 and not 2,
    // and no Finish is needed.
    EXPECT_EQ(m_pDesk->GetBookingState(), 0);
}

// Today is 10 March, so the 9th has passed. The slots run from 1 to 8, which makes 0 and 9 the
// nearest values outside. In FromAboveTo both 4 and 3 are within the range, so only their order is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CAddBookingDlgTest,
    ::testing::Values(
        SRefusalCase{"APastDate", {.pszDate = "09/03/2027", .pszFrom = "1", .pszTo = "2"},
                     "Invalid date.  Booking date has passed.", CAddBookingDlg::IDC_DATE},
        SRefusalCase{"NoDate", {.pszDate = "", .pszFrom = "1", .pszTo = "2"}, "Invalid date.  Booking date has passed.",
                     CAddBookingDlg::IDC_DATE},
        SRefusalCase{"FromBelowTheRange", {.pszFrom = "0", .pszTo = "2"},
                     "Booking outside range allowed\nMinimum slot: 1\nMaximum slot: 8", CAddBookingDlg::IDC_FROM},
        SRefusalCase{"ToAboveTheRange", {.pszFrom = "1", .pszTo = "9"},
                     "Booking outside range allowed\nMinimum slot: 1\nMaximum slot: 8", CAddBookingDlg::IDC_TO},
        SRefusalCase{"FromAboveTo", {.pszFrom = "4", .pszTo = "3"},
                     "Invalid booking.  The 'From' value exceeds the 'To' value.", CAddBookingDlg::IDC_FROM}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(CBookingsPanelTest, AnItemScannedAtTheDeskIsBookedThroughThePageOnce)
{
    CBookingsPanel& panel = OpenWithBorrower();
    // Must come before the scan, which opens the dialog by itself. No barcode is entered, so the
    // C1 that gets booked can only come from the scan.
    FillDialog({.pszFrom = "1", .pszTo = "2"});
    Scan("C1");
    EXPECT_EQ(m_shown.strBarcode, "C1") << "the dialog opens with the scanned barcode";
    EXPECT_EQ(Bookings(), (std::vector<std::string>{"B1/C1/1-2"}));
    EXPECT_EQ(panel.GetPendingBarcode(), "");

    // The next Add asks for a barcode afresh.
    m_user.OnModal(CAddBookingDlg::IDD, [this](CWnd* pWnd) -> INT_PTR {
        m_shown.strBarcode = static_cast<CAddBookingDlg*>(pWnd)->m_editBarcode.GetWindowTextString();
        return IDCANCEL;
    });
    panel.OnAdd();
    EXPECT_EQ(m_shown.strBarcode, "");
}

TEST_F(CBookingsPanelTest, FinishAfterAFailedBookingGivesTheDeskBack)
{
    // B2 holds all eight slots of C1, so any range asked for fails.
    AddBooking("B2", "C1", 1, 8);
    CBookingsPanel& panel = OpenWithBorrower();
    Book("C1", {.pszFrom = "1", .pszTo = "2"});
    ASSERT_EQ(m_pDesk->GetBookingState(), 2);
    // While the failure is pending, neither another borrower nor another booking can be started;
    // Finish is the way out.
    EXPECT_FALSE(m_pDesk->GetDlgItem(CCirculateDlg::IDC_BORROWER)->IsWindowEnabled());
    EXPECT_TRUE(m_pDesk->GetDlgItem(CCirculateDlg::IDC_FINISH)->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());

    m_pDesk->OnFinish();
    EXPECT_EQ(m_pDesk->GetBookingState(), 0);
    // The page keeps a state besides the desk's, and both must return to 0 before Add works again.
    EXPECT_EQ(panel.GetBookState(), 0);
    EXPECT_EQ(m_pDesk->GetBorrowerState(), 7) << "the borrower stays";
    EXPECT_TRUE(m_pDesk->GetDlgItem(CCirculateDlg::IDC_BORROWER)->IsWindowEnabled());
    EXPECT_TRUE(m_pDesk->GetDlgItem(CCirculateDlg::MODE_LOANS)->IsWindowEnabled());
    EXPECT_TRUE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
}

TEST_F(CBookingsPanelTest, ABookingIsDeleted)
{
    AddBooking("B1", "C1", 1, 2);
    CBookingsPanel& panel = OpenWithBorrower();
    ASSERT_EQ(panel.GetLineCount(), 1);
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete");
    // Yes is answered to the question, and both the record and its line in the page must be gone.
    panel.OnDelete();
    EXPECT_TRUE(Bookings().empty());
    EXPECT_EQ(panel.GetLineCount(), 0);
    EXPECT_EQ(m_pDesk->GetBookingState(), 0);
}

// The module's own loan chain: worker 2090 finds the booking, the recorder
// takes it up.
class CBookingsPanelChainTest : public CBookingsPanelTest
{
protected:
    void SetUp() override
    {
        CBookingsPanelTest::SetUp();
        UseModuleChains();
    }
    void TearDown() override
    {
        // The base goes first, so the module's chains are still in place while the desk fixture is
        // taken down.
        CBookingsPanelTest::TearDown();
        EndModuleChains();
    }
};

// The booking is made for today, since the loan is made today; the default date of FillDialog
// would be tomorrow.
TEST_F(CBookingsPanelChainTest, ABookingMadeByScanningIsTakenUpByTheLoan)
{
    OpenWithBorrower();
    // Kept in a variable because SEntry stores just the pointer, and the handler reads it later,
    // during Scan.
    const CText strToday = CDate(10, 3, 2027).Export(-2);
    FillDialog({.pszDate = strToday.c_str(), .pszFrom = "1", .pszTo = "2"});
    Scan("C1");
    ASSERT_EQ(Bookings(), (std::vector<std::string>{"B1/C1/1-2"}));

    // Changes the mode as a click on the button would, with the borrower still at the desk, so the
    // next scan of C1 lends it instead of booking it.
    m_pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::MODE_LOANS, BN_CLICKED), 0);
    ASSERT_EQ(m_pDesk->GetMode(), CCirculateDlg::MODE_LOANS);
    Scan("C1");
    // The loan has to be finished before the tables are read.
    ASSERT_TRUE(WaitIdle());
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    ASSERT_TRUE(loans.Seek(loans.Key("C1"))) << m_pDesk->GetMessageText().str();
    // The slots of the booking, 1-2, pass to the loan, and the booking record is removed.
    EXPECT_EQ(loans.GetLong("STARTSLOT"), 1);
    EXPECT_EQ(loans.GetLong("ENDSLOT"), 2);
    EXPECT_TRUE(Bookings().empty()) << "the booking is taken up";
}

// ---- a write that fails ---------------------------------------------------------------

TEST_F(CBookingsPanelTest, ARefusedChangeLogIsReportedAndLeavesTheBookingsFree)
{
    // Broken before the desk reads the change log's layout.
    m_library.BreakTable("LCHGLOG");
    CBookingsPanel& panel = OpenWithBorrower();
    Book("C1", {.pszFrom = "1", .pszTo = "2"});
    // The write comes after the dialog and the checks, so its failure must lead to the same
    // pending state as a refused booking.
    EXPECT_EQ(m_pDesk->GetBookingState(), 2) << "not ended as if booked";
    EXPECT_EQ(Failure(), "Unable to book.  The booking could not be recorded.");
    EXPECT_TRUE(Bookings().empty());
    EXPECT_EQ(panel.GetLineCount(), 0);
    // A second table object asks for the lock, which shows whether another booking could start
    // after the failure.
    CLBooking other;
    ASSERT_TRUE(other.Use(1, 1));
    EXPECT_TRUE(other.LogicalLock(1)) << "the logical lock was given back";
    other.LogicalUnlock();
}

TEST_F(CBookingsPanelTest, AnAppendTheEngineRefusesIsReportedAndLeavesTheBookingsFree)
{
    CBookingsPanel& panel = OpenWithBorrower();
    // Another connection holds the library's write lock while the booking
    // is written, so the write fails as busy.
    std::atomic<int> nStage{0};
    // The transaction lives as long as the lambda, so the library stays held until the stage
    // leaves 1. The stage is captured by reference, which is why the thread is joined before the
    // test ends.
    std::thread writer([&] {
        CDBTransaction transaction("hold the library");
        nStage = 1;
        while (nStage.load() == 1)
            std::this_thread::yield();
    });
    // The booking may start only once the transaction is open; otherwise it could get in first and
    // succeed.
    ASSERT_TRUE(PumpMessagesUntil([&] { return nStage.load() == 1; }, kWaitMs));
    // Shortened so that the blocked write gives up soon, and set back once the writer is gone.
    CDBTransaction::SetBusyTimeout(100);
    Book("C1", {.pszFrom = "1", .pszTo = "2"});
    nStage = 2;
    // After the join the transaction has ended, so the checks and the second booking below meet no
    // held library.
    writer.join();
    CDBTransaction::SetBusyTimeout(2000);

    EXPECT_EQ(m_pDesk->GetBookingState(), 2);
    // Only the beginning is compared, as the rest of the message is left open here.
    EXPECT_EQ(Failure().rfind("Unable to book.", 0), 0u) << Failure();
    EXPECT_TRUE(Bookings().empty());
    CLBooking other;
    ASSERT_TRUE(other.Use(1, 1));
    EXPECT_TRUE(other.LogicalLock(1)) << "the logical lock was given back";
    other.LogicalUnlock();

    // Once the other writer is done the same booking goes through.
    m_pDesk->OnFinish();
    // Finish has cleared the failed state, so the same entry can be tried again with the same
    // borrower.
    Book("C1", {.pszFrom = "1", .pszTo = "2"});
    EXPECT_EQ(Bookings(), (std::vector<std::string>{"B1/C1/1-2"}));
    EXPECT_EQ(panel.GetLineCount(), 1);
}

} // namespace
