// What the bookings dialog tells the booking window (only when there is
// one), and the refresh messages it answers.
#include "BookingsFixture.h"

#include "testing/TestWindow.h"

#include <QCoreApplication>

using namespace kel234test;

namespace
{

class CBookingsMessagesTest : public CBookingsTest
{
protected:
    CBookingsMessagesTest() { AddBooking("00000001", "B1", "T1", 8, 12, 15); }
};

// Runs six cases: three actions, each without and with a booking window. The component gets the
// window's handle before the dialog opens, the action happens inside the modal handler, and what
// the window received is read after the dialog has ended.
TEST_F(CBookingsMessagesTest, TheBookingWindowHearsOfBarcodesCancelsAndTheEnd)
{
    enum EAction
    {
        BarcodeChange,
        CancelOfABooking,
        ClosingTheDialog
    };
    for (bool bWindow : {false, true})
        for (EAction action : {BarcodeChange, CancelOfABooking, ClosingTheDialog})
        {
            SCOPED_TRACE(std::string(bWindow ? "booking window, " : "no booking window, ") +
                         (action == BarcodeChange ? "barcode" : action == CancelOfABooking ? "cancel" : "close"));
            // Each case cancels the same booking.
            if (BookingField("00000001", "BRLK") == "<gone>")
                AddBooking("00000001", "B1", "T1", 8, 12, 15);
            CTestWindow window;
            m_component.SetBookingHwnd(bWindow ? window.GetSafeHwnd() : nullptr);
            m_user.OnModal(IDD_234_BOOKINGS, [&](CWnd* pWnd) -> INT_PTR {
                auto& dlg = *static_cast<CBookingsDlg*>(pWnd);
                dlg.UpdateBarcode("B1");
                GetDlgItemAs<CButton>(&dlg, IDC_234_TAB_BOOKINGS)->Click();
                // Setting barcode B1 above can itself announce a borrower change; such messages
                // are pumped through and then discarded, so that only the action's own message is
                // counted.
                PumpWaitingMessages();
                window.ClearReceived();
                if (action == BarcodeChange)
                    dlg.UpdateBarcode("B2");
                else if (action == CancelOfABooking)
                {
                    m_user.ExpectMessageBox("Are you sure?", IDYES, "Cancel booking", MB_YESNO);
                    GetDlgItemAs<CButton>(&dlg, IDC_234_CANCEL_BOOKING)->Click();
                }
                else
                    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                // Ending the dialog by this return must not announce a close: the barcode and
                // cancel cases allow exactly one message, their own.
                return IDCANCEL;
            });
            std::unique_ptr<CQorDlg> pDlg(m_component.NewDialog());
            pDlg->DoModal();
            // Messages posted to the window may still be queued when DoModal returns, and would be
            // missing from the list read below.
            PumpWaitingMessages();

            if (action == CancelOfABooking)
                EXPECT_EQ(BookingField("00000001", "BRLK"), "<gone>");
            const std::vector<CTestWindow::CReceived> received = window.Received();
            if (!bWindow)
            {
                // The window exists in this case too, but the component was given a null handle,
                // so nothing may reach it.
                EXPECT_TRUE(received.empty());
                continue;
            }
            ASSERT_EQ(received.size(), 1u);
            const UINT nExpected = action == BarcodeChange      ? WM_BORROWER_CHANGED
                                   : action == CancelOfABooking ? WM_BOOKING_CANCELLED
                                                                : WM_BOOKINGS_CLOSED;
            EXPECT_EQ(received[0].message, nExpected);
            EXPECT_EQ(received[0].wParam, 0u);
            if (action == CancelOfABooking)
            {
                // The cancel message carries a pointer to a CText holding the title's key, and the
                // receiver has to delete it; the unique_ptr does so even if a check below fails.
                std::unique_ptr<CText> pBrlk(reinterpret_cast<CText*>(received[0].lParam));
                ASSERT_NE(pBrlk, nullptr);
                EXPECT_EQ(*pBrlk, "T1");
            }
            else
                EXPECT_EQ(received[0].lParam, 0);
        }
    // The last window went out of scope with the loop, while the component lives on in the fixture
    // and would keep its handle.
    m_component.SetBookingHwnd(nullptr);
}

TEST_F(CBookingsMessagesTest, RefreshMessagesShowThePageAgain)
{
    Open();
    ShowBookings("B1");
    ASSERT_EQ(Listed(), std::vector<std::string>{"00000001"});
    AddBooking("00000002", "B1", "T2", 20, 22, 23);

    // From any sender, by number.
    ::PostMessage(Dlg().GetSafeHwnd(), WM_REFRESH_BOOKINGS, 0, 0);
    // PostMessage only queues the refresh, so the list does not change until the messages are
    // pumped.
    PumpWaitingMessages();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"00000001", "00000002"}));

    // The borrower data changed: announced through the router.
    AddBooking("00000003", "B1", "T3", 24, 25, 26);
    EXPECT_EQ(CCtrlRouter::Post(CBookingsDlg::RefreshMessage()), 1);
    PumpWaitingMessages();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"00000001", "00000002", "00000003"}));
}

TEST_F(CBookingsMessagesTest, ARefreshOnTheSearchPageRepositionsEvenOnTheSameBorrower)
{
    Open();
    Dlg().UpdateBarcode("B1");
    Press(IDC_234_TAB_SEARCH);
    CClientFindDlg& search = *Dlg().GetSearchPage();
    ASSERT_EQ(search.GetDlgItemText(IDC_234_NAME), "SurnameB1, Given");
    // His name changes at another desk; the page still shows him.
    {
        CBorrBarcode borrowers;
        ASSERT_TRUE(borrowers.Use(1, 1));
        ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));
        borrowers.Replace("SURNAME", "Newname");
        borrowers.ReplaceRecord();
    }
    // Blanked so that the name checked below has to be written by the refresh. The barcode is
    // still B1, so a page that skipped an unchanged borrower would leave the field empty.
    search.SetDlgItemText(IDC_234_NAME, "");
    EXPECT_EQ(CCtrlRouter::Post(CBookingsDlg::RefreshMessage()), 1);
    PumpWaitingMessages();
    EXPECT_EQ(search.GetDlgItemText(IDC_234_NAME), "Newname, Given");
    EXPECT_EQ(m_component.GetBarcode().GetText(), "B1");
}

} // namespace
