// Editing a booking: the comment of a picked or despatched booking in the
// comment dialog, any other booking in the outside booking editor "1024",
// which is given the booking and the numbers of its delivery modes.
#include "BookingsFixture.h"

#include "BookingCommentDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "outside/InquiryAdvanceBooking.h"

using namespace kel234test;

namespace
{

constexpr unsigned kWaitMs = 10000;

class CBookingEditTest : public CBookingsTest
{
protected:
    CBookingEditTest()
    {
        AddBooking("00000001", "B1", "T1", 8, 12, 15, {{"PICKSLIP", "T"}, {"REMARKS", "Science week"}});
        // Member, despatch mode and return mode differ from each other, so a value handed over in
        // the wrong place is noticed.
        AddBooking("00000002", "B1", "T2", 9, 12, 15,
                   {{"MEMBER", "B2"}, {"DESPATCHM", "D"}, {"RETURNM", "X"}, {"REMARKS", "Whole class"}});
        CInquiryAdvanceBookingStandIn::ForgetLastGiven();
    }
    ~CBookingEditTest() override
    {
        CInquiryAdvanceBookingStandIn::Register();
        (void)CQorComponent::WaitForInvoked(kWaitMs);
    }

    // Runs the comment dialog with pszComment typed, answered with nResult.
    void EditComment(const char* pszComment, INT_PTR nResult = IDOK)
    {
        // The script is set before the press because the modal dialog runs inside it. It expects
        // the stored comment to be "Science week" each time, so it cannot be used again once a
        // changed comment has been saved.
        m_user.OnModal(IDD_234_COMMENT, [=](CWnd* pWnd) -> INT_PTR {
            auto& dlg = *static_cast<CBookingCommentDlg*>(pWnd);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_234_COMMENT), "Science week");
            dlg.SetDlgItemText(IDC_234_COMMENT, pszComment);
            // OK goes through the button, so the dialog's own handler takes the typed text; any
            // other result just ends the dialog and the text is dropped.
            if (nResult == IDOK)
                GetDlgItemAs<CButton>(&dlg, IDOK)->Click();
            return nResult;
        });
        Press(IDC_234_EDIT);
    }
};

TEST_F(CBookingEditTest, APickedBookingHasItsCommentChangedUnderItsLog)
{
    Open();
    ShowBookings("B1");
    ASSERT_EQ(Dlg().GetBookingNumber(), "00000001");
    // The count is taken after opening, so only logs written by the edits below can change it.
    const size_t nLogs = LogTitles("LADVBOOK").size();

    // Unchanged, or cancelled: nothing written, no log opened.
    EditComment("Science week");
    EditComment("Something else", IDCANCEL);
    EXPECT_EQ(LogTitles("LADVBOOK").size(), nLogs);
    EXPECT_EQ(BookingField("00000001", "REMARKS"), "Science week");

    EditComment("Science week, room 4");
    EXPECT_EQ(BookingField("00000001", "REMARKS"), "Science week, room 4");
    ASSERT_EQ(LogTitles("LADVBOOK").size(), nLogs + 1);
    EXPECT_EQ(LogTitles("LADVBOOK").back(), "00000001");
    // The outside editor was given no booking: all three edits stayed in the comment dialog.
    EXPECT_FALSE(CInquiryAdvanceBookingStandIn::LastGiven().pBooking);
}

TEST_F(CBookingEditTest, AnyOtherBookingGoesToTheBookingEditor)
{
    Open();
    ShowBookings("B1");
    SelectLine(BookingsPage(), 1);
    ASSERT_EQ(Dlg().GetBookingNumber(), "00000002");

    bool bShown = false;
    // The script only notes that the editor came up with the right booking and closes it again.
    m_user.OnModal(CBookingViewDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        bShown = true;
        EXPECT_EQ(static_cast<CQorDlg*>(pWnd)->GetDlgItemText(CBookingViewDlg::IDC_BOOKNUM), "00000002");
        return IDCANCEL;
    });
    Press(IDC_234_EDIT);
    // The editor may appear after the press has returned, so messages are pumped until it has been
    // shown; the record is read only when the invoked component has finished.
    EXPECT_TRUE(PumpMessagesUntil([&] { return bShown; }, kWaitMs));
    EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));

    const CInquiryAdvanceBookingStandIn::SGiven given = CInquiryAdvanceBookingStandIn::LastGiven();
    EXPECT_EQ(given.aSlots, (std::vector<int>{1, 3, 5, 7, 9, 11, 13}));
    // The keys arrive filled up to their full width: 7 for the title, 14 for borrower and member.
    EXPECT_EQ(given.strBrlk, CText("T2").Pad(7));
    EXPECT_EQ(given.strBookNum, "00000002");
    EXPECT_EQ(given.strBorrower, CText("B1").Pad(14));
    EXPECT_EQ(given.strMember, CText("B2").Pad(14));
    // The cast picks the interface part of the component, whose address may differ from that of
    // the whole object.
    EXPECT_EQ(given.pBooking, static_cast<IAdvanceBooking*>(&m_component));
    // Despatch mode "D" is the borrower's third; return mode "X" none of his.
    EXPECT_EQ(given.nDespatchMode, 3);
    EXPECT_EQ(given.nReturnMode, 0);
    // The mask leaves out bits beyond RightAll, which the test says nothing about.
    EXPECT_EQ(given.nRights & CPermission::RightAll, CPermission::RightAll);
}

TEST_F(CBookingEditTest, AMissingEditorIsReported)
{
    Open();
    ShowBookings("B1");
    SelectLine(BookingsPage(), 1);
    // The factory is found but returns null, which must end in a message and not in a call through
    // the pointer.
    CMenuComponents::RegisterFactory("1024", [] { return static_cast<CQorComponent*>(nullptr); });
    m_user.ExpectMessageBox("Unable to create booking edit component", IDOK, "Advance booking", MB_OK);
    Press(IDC_234_EDIT);
    // An editor without the interface.
    CMenuComponents::RegisterFactory("1024", [] { return new CDlgComponent("1024", 66, nullptr, 2, true); });
    m_user.ExpectMessageBox("Unable to create booking edit interface", IDOK, "Advance booking", MB_OK);
    Press(IDC_234_EDIT);
}

} // namespace
