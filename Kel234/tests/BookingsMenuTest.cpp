// Component 234 opened through its menu entry as a new user would: a
// borrower found by name, his bookings listed, one cancelled, a picked one's
// comment changed, another handed to the booking editor, one extended; and
// every window of the work at 1024x768, looked at as screenshots.
#include "BookingsFixture.h"

#include "KELCPNT/QorComponent.h"
#include "outside/InquiryAdvanceBooking.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

namespace bookingsmenutest
{

using namespace kel234test;

namespace
{

constexpr unsigned kWaitMs = 10000;

// Shows the window first, so that it is on screen when captured and measured, then reports each
// layout or control fault as a failure of its own. pWnd must really be a CQorDlg, since the
// static_cast does not check it.
void CheckScreen(CWnd* pWnd, const char* pszName)
{
    SCOPED_TRACE(pszName);
    auto* pWindow = static_cast<QWidget*>(static_cast<CQorDlg*>(pWnd)->GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, pszName).empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    for (const std::string& strFault : screencheck::ControlFaults(pWindow))
        ADD_FAILURE() << strFault;
}

// A failed ASSERT leaves only this helper: the missing or disabled button is recorded with its id
// and the caller runs on to its next step.
void Click(CWnd& dlg, int nID)
{
    CButton* pButton = GetDlgItemAs<CButton>(&dlg, nID);
    ASSERT_NE(pButton, nullptr) << nID;
    ASSERT_TRUE(pButton->IsWindowEnabled()) << nID;
    pButton->Click();
}

// The page of the dialog made from template nTemplate that is shown.
CQorDlg* ShownPage(CWnd& dlg, UINT nTemplate)
{
    // Children that are not CQorDlg come out of the dynamic_cast as null and are passed over, and
    // so is a hidden page of the right template. Null therefore means the page is not showing,
    // even if it exists.
    for (CWnd* pChild : dlg.GetChildren())
        if (auto* pPage = dynamic_cast<CQorDlg*>(pChild);
            pPage && pPage->GetTemplateID() == nTemplate && pPage->IsWindowVisible())
            return pPage;
    return nullptr;
}

// Selects line nLine of the booking list shown, as the user does.
void SelectBooking(CWnd& dlg, int nLine)
{
    CQorDlg* pPage = ShownPage(dlg, IDD_234_CLIENT_BOOKINGS);
    ASSERT_NE(pPage, nullptr);
    auto* pList = GetDlgItemAs<CListBox>(pPage, IDC_234_LIST);
    ASSERT_NE(pList, nullptr);
    ASSERT_LT(nLine, pList->GetCount());
    pList->SetCurSel(nLine);
    // In Win32 SetCurSel sends the parent no LBN_SELCHANGE, so the notice a user's click would
    // cause is sent by hand.
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_234_LIST, LBN_SELCHANGE), 0);
}

class CBookingsMenuTest : public CBookingsTest
{
protected:
    CBookingsMenuTest()
    {
        // The test picks bookings by line, so it relies on the list showing them in this order, in
        // which the from days 8, 9, 10 and 20 rise too. Only the second has PICKSLIP set, and for
        // it Edit is expected to open the comment dialog; only the third has a segment for the
        // cancel to remove.
        AddBooking("00000001", "B2", "T1", 8, 12, 15);
        AddBooking("00000002", "B2", "T2", 9, 12, 15, {{"PICKSLIP", "T"}, {"REMARKS", "For the library"}});
        AddBooking("00000003", "B2", "T3", 10, 12, 15);
        AddBooking("00000004", "B2", "T2", 20, 22, 23);
        AddSegment("00000003", "T3", 9, 15);
        // The last booking given is read through a static call, so one left by an earlier test
        // could satisfy the check at the end.
        CInquiryAdvanceBookingStandIn::ForgetLastGiven();
    }
    // Runs before the base fixture and its library are destroyed, so invoked work still has them;
    // this also covers a test that an ASSERT ended early.
    ~CBookingsMenuTest() override { (void)CQorComponent::WaitForInvoked(kWaitMs); }
};

TEST_F(CBookingsMenuTest, ANewUserFindsABorrowerAndCancelsEditsAndExtendsHisBookings)
{
    CMenuEntryRunner runner(KEL234_BIN_DIR, "Kel234", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    ASSERT_NE(runner.Find("Library services", "Advance bookings", "Borrower selection"), nullptr);

    // Registered before Run because the dialog is modal: this handler does the user's work while
    // it is open, and each nested window gets its handler before the click that opens it.
    m_user.OnModal(IDD_234_BOOKINGS, [&](CWnd* pWnd) -> INT_PTR {
        CWnd& dlg = *pWnd;
        // Find him by name.
        CQorDlg* pSearch = ShownPage(dlg, IDD_234_CLIENT_FIND);
        // ASSERT macros return void and cannot be used in a handler that returns INT_PTR, hence
        // EXPECT followed by an explicit way out.
        EXPECT_NE(pSearch, nullptr);
        if (!pSearch)
            return IDCANCEL;
        pSearch->SetDlgItemText(IDC_234_FIND_EDIT, "SurnameB2");
        Click(*pSearch, IDC_234_FIND);
        EXPECT_EQ(pSearch->GetDlgItemText(IDC_234_NAME), "SurnameB2, Given");
        CheckScreen(&dlg, "bookings-search");

        Click(dlg, IDC_234_TAB_BOOKINGS);
        CQorDlg* pBookings = ShownPage(dlg, IDD_234_CLIENT_BOOKINGS);
        EXPECT_NE(pBookings, nullptr);
        if (!pBookings)
            return IDCANCEL;
        EXPECT_EQ(GetDlgItemAs<CListBox>(pBookings, IDC_234_LIST)->GetCount(), 4);
        CheckScreen(&dlg, "bookings-current");

        // Cancel the third (title T3): it goes with its segment.
        SelectBooking(dlg, 2);
        m_user.ExpectMessageBox("Are you sure?", IDYES, "Cancel booking", MB_YESNO);
        Click(dlg, IDC_234_CANCEL_BOOKING);
        EXPECT_EQ(GetDlgItemAs<CListBox>(pBookings, IDC_234_LIST)->GetCount(), 3);

        // The picked one: its comment.
        SelectBooking(dlg, 1);
        m_user.OnModal(IDD_234_COMMENT, [&](CWnd* pComment) -> INT_PTR {
            CheckScreen(pComment, "bookings-comment");
            pComment->GetDlgItem(IDC_234_COMMENT)->SetWindowText("For the library, room 2");
            Click(*pComment, IDOK);
            return static_cast<CQorDlg*>(pComment)->GetResult();
        });
        Click(dlg, IDC_234_EDIT);

        // The first: to the booking editor.
        SelectBooking(dlg, 0);
        bool bShown = false;
        m_user.OnModal(CBookingViewDlg::IDD, [&](CWnd* pView) -> INT_PTR {
            bShown = true;
            CheckScreen(pView, "bookings-editor");
            return IDCANCEL;
        });
        Click(dlg, IDC_234_EDIT);
        // The editor may open only after Click has returned, so messages are pumped until its
        // handler has run. The handler sets a local captured by reference, so it has to run within
        // this scope.
        EXPECT_TRUE(PumpMessagesUntil([&] { return bShown; }, kWaitMs));

        // Extend it by three days.
        m_user.OnModal(IDD_234_EXTEND, [&](CWnd* pExtend) -> INT_PTR {
            pExtend->GetDlgItem(IDC_234_DAYS)->SetWindowText("3");
            CheckScreen(pExtend, "bookings-extend");
            Click(*pExtend, IDOK);
            return static_cast<CQorDlg*>(pExtend)->GetResult();
        });
        m_user.ExpectMessageBox("Extension is possible. Confirm?", IDYES, "Extension is possible", MB_YESNO);
        Click(dlg, IDC_234_EXTEND);

        Click(dlg, IDC_234_TAB_HISTORY);
        CheckScreen(&dlg, "bookings-history");
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Library services", "Advance bookings", "Borrower selection"));
    EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));

    EXPECT_EQ(BookingField("00000003", "BRLK"), "<gone>");
    EXPECT_EQ(SegmentCount("00000003"), 0);
    EXPECT_EQ(BookingField("00000002", "REMARKS"), "For the library, room 2");
    EXPECT_EQ(CInquiryAdvanceBookingStandIn::LastGiven().strBookNum, "00000001");
    // The expected day is the old return day plus the extension, 15 + 3 = 18, and not the old last
    // day plus three, 12 + 3 = 15.
    EXPECT_EQ(BookingField("00000001", "TO"), Day(18).str());
    EXPECT_EQ(BookingField("00000001", "EXTNDAYS"), "3");
    EXPECT_EQ(BookingField("00000004", "TO"), Day(22).str());
    EXPECT_EQ(HeldSlots(), 0);
}

} // namespace

} // namespace bookingsmenutest
