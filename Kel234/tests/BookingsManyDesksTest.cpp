// Desks in two processes extending bookings of the same title: one goes on
// while the other is told the title is being booked; and a desk killed
// while it holds a slot does not keep the title from being extended again.
#include "DeskChild.h"

#include <sys/wait.h>

#include <memory>
#include <optional>
#include <set>

using namespace kel234test;

namespace
{

class CBookingsManyDesksTest : public CBookingsTest
{
protected:
    CBookingsManyDesksTest()
    {
        // Two borrowers' bookings of T1, far enough apart to extend both.
        AddBooking("00000001", "B1", "T1", 8, 12, 15);
        AddBooking("00000002", "B2", "T1", 22, 24, 25);
        std::filesystem::remove(GoFile(m_library.GetHome()));
    }
    std::string Report(const char* pszBorrower) const { return m_library.GetHome() + "/desk-" + pszBorrower + ".txt"; }

    // The desk's result line ("X" or "F ...") and its clean end.
    std::string Result(CChildProcess& desk, const char* pszBorrower)
    {
        const std::optional<int> status = desk.Wait(kDeskWaitMs);
        EXPECT_TRUE(status.has_value()) << "the desk hangs";
        if (status)
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the desk died: " << *status;
        return WaitForLine(Report(pszBorrower), {"X", "F"}, 0);
    }
};

TEST_F(CBookingsManyDesksTest, TwoDesksAtOnceOneGoesOnTheOtherIsToldTheTitleIsBeingBooked)
{
    CChildProcess desk1;
    CChildProcess desk2;
    ASSERT_TRUE(StartDesk(desk1, m_library, "extend", "B1", Report("B1"), Report("B2")));
    ASSERT_TRUE(StartDesk(desk2, m_library, "extend", "B2", Report("B2"), Report("B1")));
    ASSERT_EQ(WaitForLine(Report("B1"), {"R", "E"}), "R");
    ASSERT_EQ(WaitForLine(Report("B2"), {"R", "E"}), "R");
    std::ofstream(GoFile(m_library.GetHome())) << "go\n";

    const std::multiset<std::string> outcomes = {Result(desk1, "B1"), Result(desk2, "B2")};
    EXPECT_EQ(outcomes,
              (std::multiset<std::string>{"X", "F Resource is currently being booked by another user"}));
    // Exactly one of the two bookings has moved from its old last day.
    const int nExtended = (BookingField("00000001", "TO") != Day(12).str() ? 1 : 0) +
                          (BookingField("00000002", "TO") != Day(24).str() ? 1 : 0);
    EXPECT_EQ(nExtended, 1);
    EXPECT_EQ(HeldSlots(), 0);
}

TEST_F(CBookingsManyDesksTest, ADeskKilledHoldingASlotDoesNotKeepTheTitle)
{
    CChildProcess desk;
    ASSERT_TRUE(StartDesk(desk, m_library, "extend-hold", "B2", Report("B2")));
    ASSERT_EQ(WaitForLine(Report("B2"), {"R", "E"}), "R");
    std::ofstream(GoFile(m_library.GetHome())) << "go\n";
    ASSERT_EQ(WaitForLine(Report("B2"), {"C", "F"}), "C") << "the desk did not take its slot";
    desk.Kill();
    ASSERT_EQ(HeldSlots(), 1) << "the dead desk's slot still names the title";

    Open();
    ShowBookings("B1");
    m_user.OnModal(IDD_234_EXTEND, [](CWnd* pWnd) -> INT_PTR {
        pWnd->GetDlgItem(IDC_234_DAYS)->SetWindowText("2");
        GetDlgItemAs<CButton>(pWnd, IDOK)->Click();
        return static_cast<CQorDlg*>(pWnd)->GetResult();
    });
    m_user.ExpectMessageBox("Extension is possible. Confirm?", IDYES, "Extension is possible", MB_YESNO);
    Press(IDC_234_EXTEND);
    EXPECT_EQ(BookingField("00000001", "TO"), Day(17).str());
    EXPECT_EQ(BookingField("00000002", "TO"), Day(24).str());
    EXPECT_EQ(HeldSlots(), 0);
    // The dead desk's slot was cleared under its title's log: taken by the
    // dead desk, cleared, taken and freed again here.
    std::vector<std::string> titles = LogTitles("LBKPEND");
    ASSERT_GE(titles.size(), 4u);
    titles.erase(titles.begin(), titles.end() - 4);
    EXPECT_EQ(titles, (std::vector<std::string>{"T1", "T1", "T1", "T1"}));
}

} // namespace
