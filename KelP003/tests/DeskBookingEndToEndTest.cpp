// An advance booking at the desk end to end, with the module's own loan
// chains and the platform's booking components: the booked item dispatched,
// its records written to the transfer disk, then its due date shortened
// (through "948", "949" and "958") and extended (a renewal through the loan
// chain), each step checked in the tables.
#include "CirculateDlgTestSupport.h"

#include "desk/DispatchPanel.h"
#include "dialogs/DueDateDlg.h"

#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvseg.h"
#include "VUMAX32/LLoan.h"

#include <filesystem>

using namespace desktest;

namespace
{

class DeskBookingEndToEndTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        UseModuleChains();
        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1", {{"LXDISK", "T"}, {"LXFORMAT", "M"}});
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddCopy("C1", "T1", {{"CALLNO", "551.48 RIV"}});
        CLAdvbook bookings;
        m_nBooking = CLibraryBuilder::AddRecord(
            bookings,
            {{"BOOKNUM", "1"}, {"BRLK", "T1"}, {"BORRCODE", "B1"}, {"FROM", kToday.DtoS()}, {"TO", kReturn.DtoS()},
             {"SEND", kToday.DtoS()}, {"RETURN", kReturn.DtoS()}, {"PICKSLIP", "T"}, {"DESPATCHED", "F"}},
            {});
    }

    void TearDown() override
    {
        CDeskTest::TearDown();
        EndModuleChains();
    }

    void ChangeDueDate(const CDate& dDate)
    {
        m_user.OnModal(IDD_DUEDATE, [dDate](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CDueDateDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_DUEDATE_DATE, dDate.Export(-2).c_str());
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        m_pDesk->GetLoansPanel()->m_lbLoans.SetCurSel(0);
        m_pDesk->OnDateDue();
    }

    static CDate Due()
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        return loans.Seek(loans.Key("C1", "B1")) ? loans.GetDate("DUEDATE") : CDate();
    }

    static CDate BookingReturn()
    {
        CAdvBooking booking;
        booking.MustUse(0, 1);
        return booking.Seek(booking.Key("1")) ? booking.GetDate("RETURN") : CDate();
    }

    static inline const CDate kToday{10, 3, 2027};
    static inline const CDate kReturn{24, 3, 2027};
    long m_nBooking = 0;
};

TEST_F(DeskBookingEndToEndTest, BookedItemIsDispatchedWrittenToDiskAndItsDueDateChangedBothWays)
{
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_DISPATCH);
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    Scan("C1");
    ASSERT_EQ(desk.GetDispatchPanel()->m_lbDispatched.GetCount(), 1);
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    ASSERT_TRUE(loans.Seek(loans.Key("C1", "B1")));
    EXPECT_TRUE(loans.GetBool("ADVBOOK"));
    EXPECT_EQ(loans.GetDate("DUEDATE"), kReturn);

    // The dispatch list to the disk, in the borrower's format.
    desk.SendMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::IDC_DISK, BN_CLICKED), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(m_library.GetHome()) / "DISK" / "USMARC.001"));

    Scan("LOAN");
    ASSERT_EQ(desk.GetMode(), CCirculateDlg::MODE_LOANS);
    desk.GetLoansPanel()->m_lbLoans.AddString(("C1\t" + kReturn.Export(-2) + "\t551.48 RIV\t1\tA\tRivers").c_str());

    // Shortened: the booking ends earlier, its segments are made again.
    const CDate dEarlier(20, 3, 2027);
    ChangeDueDate(dEarlier);
    EXPECT_EQ(Due(), dEarlier);
    EXPECT_EQ(BookingReturn(), dEarlier);
    CSegBookNumFrom segments;
    segments.MustUse(0, 1);
    ASSERT_TRUE(segments.Seek(segments.Key("1")));
    EXPECT_EQ(segments.GetDate("FROM"), kToday);
    EXPECT_EQ(segments.GetDate("TO"), dEarlier);
    EXPECT_FALSE(segments.Skip());

    // Extended: a renewal through the loan chain.
    const CDate dLater(31, 3, 2027);
    ChangeDueDate(dLater);
    EXPECT_TRUE(WaitIdle());
    EXPECT_EQ(Due(), dLater);
    const std::vector<std::string> lines = LoanLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\t', 3)), "C1\t" + dLater.Export(-2).str());
    EXPECT_EQ(desk.GetRenewalsCounted(), 1);
}

} // namespace
