// Cancelling a booking: the booking and its segments go together under the
// booking's change log, the next booking is selected afterwards, and a
// booking that has gone or cannot be deleted whole changes nothing.
#include "BookingsFixture.h"

#include "QORDB32/DBView.h"

#include <thread>

using namespace kel234test;

namespace
{

// Each test opens the dialog on borrower B1, scripts the message boxes it expects and presses the
// cancel button, then reads the tables, the change logs and the list back. The constructor's
// bookings are the common starting point, and a booking of B2 shows that nobody else's records are
// touched. Two tests also delete through the booking table directly, to play another desk or to
// meet a locked segment.
constexpr const char* kSure = "Are you sure?";
constexpr const char* kCaption = "Cancel booking";

class CBookingCancelTest : public CBookingsTest
{
protected:
    CBookingCancelTest()
    {
        // B1 gets three bookings with two segments each, so a delete that stops after the first
        // segment shows up in the count.
        AddBooking("00000001", "B1", "T1", 8, 12, 15);
        AddBooking("00000002", "B1", "T2", 9, 12, 15);
        AddBooking("00000003", "B1", "T1", 20, 22, 23);
        for (const char* pszBookNum : {"00000001", "00000002", "00000003"})
        {
            AddSegment(pszBookNum, "T1", 7, 10);
            AddSegment(pszBookNum, "T1", 11, 15);
        }
        AddBooking("00000004", "B2", "T2", 8, 12, 15);
        AddSegment("00000004", "T2", 7, 15);
    }
    // The failure setting is static and would outlive the fixture, so 0 clears it for the next
    // test.
    ~CBookingCancelTest() override { CDBView::FailLogOpensForTest("LAdvseg", 0); }

    void CancelSelected(int nAnswer = IDYES)
    {
        // The box must be scripted before the press, because the question is asked while the click
        // is still being handled.
        m_user.ExpectMessageBox(kSure, nAnswer, kCaption, MB_YESNO);
        Press(IDC_234_CANCEL_BOOKING);
    }
};

TEST_F(CBookingCancelTest, TheBookingAndItsSegmentsGoAndTheNextIsSelected)
{
    Open();
    ShowBookings("B1");
    SelectLine(BookingsPage(), 1);
    ASSERT_EQ(Dlg().GetBookingNumber(), "00000002");
    const size_t nBookingLogs = LogTitles("LADVBOOK").size();

    CancelSelected();
    EXPECT_EQ(BookingField("00000002", "BRLK"), "<gone>");
    EXPECT_EQ(SegmentCount("00000002"), 0);
    EXPECT_EQ(SegmentCount("00000001"), 2);
    EXPECT_EQ(SegmentCount("00000004"), 1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"00000001", "00000003"}));
    EXPECT_EQ(Dlg().GetBookingNumber(), "00000003");
    // The list's selection and the table's position must name the same record, or the next action
    // would work on another booking than the one shown.
    EXPECT_EQ(BookingsPage().GetSelectedRecNo(), BookingsPage().GetView().RecNo());
    EXPECT_EQ(BookingsPage().GetBookingNumber(), "00000003");
    // The change log holds the delete under the booking number.
    const std::vector<std::string> titles = LogTitles("LADVBOOK");
    ASSERT_EQ(titles.size(), nBookingLogs + 1);
    EXPECT_EQ(titles.back(), "00000002");
    EXPECT_EQ(LogTitles("LADVSEG").back(), "00000002");

    // The last one leaves none selected behind it but the one before.
    SelectLine(BookingsPage(), 1);
    CancelSelected();
    EXPECT_EQ(Listed(), std::vector<std::string>{"00000001"});
    EXPECT_EQ(Dlg().GetBookingNumber(), "00000001");
    CancelSelected();
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(BookingsPage().IsEmpty());
    for (int nID : {IDC_234_EDIT, IDC_234_EXTEND, IDC_234_CANCEL_BOOKING})
        EXPECT_FALSE(IsEnabled(nID)) << nID;
    EXPECT_EQ(BookingField("00000004", "BRLK"), "T2");
    EXPECT_TRUE(m_user.MessageBoxes().size() == 3u);
}

TEST_F(CBookingCancelTest, NoChangesNothing)
{
    Open();
    ShowBookings("B1");
    CancelSelected(IDNO);
    EXPECT_EQ(BookingField("00000001", "BRLK"), "T1");
    EXPECT_EQ(SegmentCount("00000001"), 2);
}

TEST_F(CBookingCancelTest, ABookingRemovedMeanwhileIsReported)
{
    Open();
    ShowBookings("B1");
    ASSERT_EQ(Dlg().GetBookingNumber(), "00000001");
    {
        // Another desk cancels it first.
        CAdvBooking bookings;
        // The page has already listed 00000001 and still shows it when the record goes.
        ASSERT_TRUE(bookings.Use(1, 1));
        ASSERT_TRUE(bookings.Seek(bookings.Key("00000001")));
        ASSERT_TRUE(bookings.Delete());
    }
    // The question still comes first; the missing record is noticed only after the yes.
    m_user.ExpectMessageBox(kSure, IDYES, kCaption, MB_YESNO);
    m_user.ExpectMessageBox("Booking has been removed or has already been cancelled", IDOK, "", MB_OK);
    Press(IDC_234_CANCEL_BOOKING);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"00000002", "00000003"}));
    // The next booking must not be deleted in place of the missing one.
    EXPECT_EQ(BookingField("00000002", "BRLK"), "T2");
}

TEST_F(CBookingCancelTest, ASegmentThatCannotBeDeletedKeepsTheBooking)
{
    Open();
    ShowBookings("B1");
    // The segments' log fails to open once, so the booking must stay although its own log could be
    // opened.
    CDBView::FailLogOpensForTest("LAdvseg", 1);
    m_user.ExpectMessageBox(kSure, IDYES, kCaption, MB_YESNO);
    m_user.ExpectMessageBox("The booking and its segments could not be deleted; nothing has been changed", IDOK, "",
                            MB_OK);
    Press(IDC_234_CANCEL_BOOKING);
    EXPECT_EQ(BookingField("00000001", "BRLK"), "T1");
    EXPECT_EQ(SegmentCount("00000001"), 2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"00000001", "00000002", "00000003"}));

    // A segment held at another desk stops it the same way.
    CSegBookNumFrom segments;
    ASSERT_TRUE(segments.Use(1, 1));
    ASSERT_TRUE(segments.Seek(segments.Key("00000001")));
    ASSERT_TRUE(segments.Lock(1, -1));
    // The delete runs on a thread of its own while this one keeps the segment locked; join() makes
    // sure the attempt is over before the lock is released.
    std::thread([&] {
        CAdvBooking bookings;
        ASSERT_TRUE(bookings.Use(1, 1));
        ASSERT_TRUE(bookings.Seek(bookings.Key("00000001")));
        // Only the booking table is called here, so the refusal comes from its own Delete() and
        // not from the dialog.
        EXPECT_FALSE(bookings.Delete());
    }).join();
    segments.Unlock(-1);
    EXPECT_EQ(BookingField("00000001", "BRLK"), "T1");
    EXPECT_EQ(SegmentCount("00000001"), 2);
}

} // namespace
