// The fines and bookings pages of desks in several processes on one
// library: payments taken at two desks at once get receipt numbers that
// never repeat, two desks booking the same copy and slots at once make one
// booking and one conflict, and a desk whose booking write failed leaves
// the bookings free for another desk at once.
//
// The desks are this test executable run again (DeskPanelsChild.Run) with
// their settings in the environment. A desk writes "R" to its report file
// once it is ready, waits for the go file, works, and writes one line per
// result.
#include "CirculateDlgTestSupport.h"

#include "desk/BookingsPanel.h"
#include "desk/FinesPanel.h"
#include "dialogs/AddBookingDlg.h"
#include "dialogs/PaymentDlg.h"

#include "QORDB32/Clock.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LReceipt.h"
#include "testing/ChildProcess.h"
#include "win/Path.h"
#include "win/Sync.h"

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace desktest;

namespace
{

constexpr const char* kEnvHome = "KEL_PANELS_HOME";
constexpr const char* kEnvRole = "KEL_PANELS_ROLE";
constexpr const char* kEnvBorrower = "KEL_PANELS_BORROWER";
constexpr const char* kEnvReport = "KEL_PANELS_REPORT";
constexpr int kPayments = 50;
constexpr unsigned kChildWaitMs = 60000;
const CDate kBookingDay(11, 3, 2027);

std::string Env(const char* pszName)
{
    const char* psz = std::getenv(pszName);
    return psz ? psz : "";
}

std::vector<std::string> ReadLines(const std::string& strFile)
{
    std::vector<std::string> lines;
    std::ifstream in(strFile);
    for (std::string strLine; std::getline(in, strLine);)
        lines.push_back(strLine);
    return lines;
}

void AppendLine(const std::string& strFile, const std::string& strLine)
{
    std::ofstream(strFile, std::ios::app) << strLine << "\n" << std::flush;
}

std::string GoFile(const std::string& strHome) { return strHome + "/go"; }

// ---- the desk (child side) ----------------------------------------------------------

// The booking dialog as an operator at that desk fills it: C1, the day,
// slots 1 to 2, this copy.
INT_PTR FillBooking(CWnd* pWnd)
{
    auto* pDlg = static_cast<CAddBookingDlg*>(pWnd);
    pDlg->SetDlgItemText(CAddBookingDlg::IDC_DATE, kBookingDay.Export(-2).c_str());
    pDlg->SetDlgItemText(CAddBookingDlg::IDC_FROM, "1");
    pDlg->SetDlgItemText(CAddBookingDlg::IDC_TO, "2");
    pDlg->CheckRadioButton(CAddBookingDlg::IDC_THIS_COPY, CAddBookingDlg::IDC_ANY_COPY, CAddBookingDlg::IDC_THIS_COPY);
    GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
    return pDlg->GetResult();
}

INT_PTR PayOne(CWnd* pWnd)
{
    auto* pDlg = static_cast<CPaymentDlg*>(pWnd);
    pDlg->m_editAmount.SetWindowText("1.00");
    GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
    return pDlg->GetResult();
}

void RunDesk(const std::string& strRole, const std::string& strBorrower, const std::string& strReport)
{
    CScriptedUser user;
    auto pDesk = std::make_unique<CCirculateDlg>(
        nullptr, nullptr, strRole == "pay" ? CCirculateDlg::MODE_FINES : CCirculateDlg::MODE_BOOKINGS, 0);
    if (!pDesk->Create())
    {
        AppendLine(strReport, "E desk");
        return;
    }
    pDesk->GetEntryEdit().SetWindowText(strBorrower.c_str());
    pDesk->OnSearch();
    AppendLine(strReport, "R");
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kChildWaitMs);
    while (!std::filesystem::exists(GoFile(CPath::GetHome())) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (strRole == "pay")
    {
        CFinesPanel& panel = *pDesk->GetFinesPanel();
        for (int n = 0; n < kPayments; ++n)
        {
            const size_t nBoxes = user.MessageBoxCount();
            user.OnModal(CPaymentDlg::IDD, &PayOne);
            panel.OnPayment();
            AppendLine(strReport, user.MessageBoxCount() == nBoxes ? "P" : "F " + user.MessageBoxes().back().strText);
        }
    }
    else
    {
        CBookingsPanel& panel = *pDesk->GetBookingsPanel();
        user.OnModal(CAddBookingDlg::IDD, &FillBooking);
        panel.SetPendingBarcode("C1");
        panel.OnAdd();
        const CText strFailure = pDesk->GetOverrideBar() ? pDesk->GetOverrideBar()->GetMessage1() : CText();
        AppendLine(strReport, pDesk->GetBookingState() == 0 ? "B" : "F " + strFailure.str());
    }
    user.ForgetScript();
    pDesk.reset();
    AppendLine(strReport, "E");
}

// The fixture library both kinds of desk work on: borrowers B1 and B2 each
// owing 50.00 in one fine, and copy C1 of a title they may borrow.
void AddLibrary(CTestLibrary& library)
{
    library.SetToday(10, 3, 2027);
    library.AddBorrowerCategory("A", "Students", {{"FINELIMIT", "1000"}});
    library.AddLoanCategory("A");
    library.AddDueDateRule("A", "A", 14);
    library.AddTitle("T1", "Shelf title");
    library.AddCopy("C1", "T1");
    for (const char* pszBorrower : {"B1", "B2"})
    {
        library.AddBorrower(pszBorrower);
        library.AddFine(pszBorrower, "50.00", {{"DATE", CLibraryBuilder::Day(1, 2, 2027)}});
    }
}

class CDeskPanelsManyDesksTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        AddLibrary(m_library);
        std::filesystem::remove(GoFile(m_library.GetHome()));
    }

    std::string ReportFile(const std::string& strBorrower) const
    {
        return m_library.GetHome() + "/desk-" + strBorrower + ".txt";
    }

    bool StartDesk(CChildProcess& child, const char* pszRole, const char* pszBorrower)
    {
        return child.Start(CChildProcess::Self(),
                           {CChildProcess::Self(), "--gtest_filter=DeskPanelsChild.Run", "--gtest_brief=1"},
                           {{kEnvHome, m_library.GetHome()},
                            {kEnvRole, pszRole},
                            {kEnvBorrower, pszBorrower},
                            {kEnvReport, ReportFile(pszBorrower)},
                            {"QT_QPA_PLATFORM", "offscreen"}});
    }

    bool WaitForLine(const std::string& strBorrower, const std::string& strLine)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kChildWaitMs);
        for (;;)
        {
            for (const std::string& str : ReadLines(ReportFile(strBorrower)))
                if (str == strLine)
                    return true;
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Starts a desk per borrower, lets them go together and waits for
    // their ends; the report lines of each, without the start and end.
    std::vector<std::vector<std::string>> RunDesks(const char* pszRole, const std::vector<const char*>& aBorrowers)
    {
        std::vector<std::unique_ptr<CChildProcess>> aDesks;
        for (const char* pszBorrower : aBorrowers)
        {
            aDesks.push_back(std::make_unique<CChildProcess>());
            EXPECT_TRUE(StartDesk(*aDesks.back(), pszRole, pszBorrower));
        }
        for (const char* pszBorrower : aBorrowers)
            EXPECT_TRUE(WaitForLine(pszBorrower, "R")) << pszBorrower << " is not ready";
        std::ofstream(GoFile(m_library.GetHome())) << "go\n";
        std::vector<std::vector<std::string>> aResults;
        for (size_t i = 0; i < aDesks.size(); ++i)
        {
            const std::optional<int> status = aDesks[i]->Wait(kChildWaitMs);
            EXPECT_TRUE(status.has_value()) << "the desk hangs";
            if (status)
                EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the desk died: " << *status;
            std::vector<std::string> lines = ReadLines(ReportFile(aBorrowers[i]));
            EXPECT_FALSE(lines.empty() || lines.back() != "E") << "the desk did not end its work";
            std::vector<std::string> results;
            for (const std::string& str : lines)
                if (str != "R" && str != "E")
                    results.push_back(str);
            aResults.push_back(results);
        }
        std::filesystem::remove(GoFile(m_library.GetHome()));
        return aResults;
    }
};

} // namespace

// The desk process; skipped when the test runs it as a test of its own.
TEST(DeskPanelsChild, Run)
{
    const std::string strHome = Env(kEnvHome);
    if (strHome.empty())
        GTEST_SKIP() << "run only as a desk of another test";
    CPath::SetHome(strHome.c_str());
    CQorControl::m_sParams.Reset();
    CQorControl::SetOperator("OP", 1, "STAFF");
    CClock::SetToday(10, 3, 2027);
    RunDesk(Env(kEnvRole), Env(kEnvBorrower), Env(kEnvReport));
    // A desk ends as a process ends: nothing of the test runner's own
    // teardown can change what the library holds.
    std::fflush(nullptr);
    std::_Exit(0);
}

TEST_F(CDeskPanelsManyDesksTest, PaymentsAtTwoDesksAtOnceNeverShareAReceiptNumber)
{
    const auto aResults = RunDesks("pay", {"B1", "B2"});
    for (const auto& results : aResults)
    {
        EXPECT_EQ(results.size(), static_cast<size_t>(kPayments));
        for (const std::string& str : results)
            EXPECT_EQ(str, "P");
    }
    std::set<std::string> numbers;
    CLReceipt receipts;
    ASSERT_TRUE(receipts.Use(0, 1));
    receipts.SetOrderTo(0);
    size_t nReceipts = 0;
    for (int bOn = receipts.GoTop(); bOn; bOn = receipts.Skip(1), ++nReceipts)
        numbers.insert(receipts.GetString("RECEIPT").str());
    EXPECT_EQ(nReceipts, 2u * kPayments);
    EXPECT_EQ(numbers.size(), 2u * kPayments) << "no number is handed out twice";
}

TEST_F(CDeskPanelsManyDesksTest, TwoDesksBookingTheSameSlotsAtOnceMakeOneBooking)
{
    const auto aResults = RunDesks("book", {"B1", "B2"});
    std::multiset<std::string> outcomes;
    for (const auto& results : aResults)
    {
        ASSERT_EQ(results.size(), 1u);
        outcomes.insert(results[0]);
    }
    EXPECT_EQ(outcomes, (std::multiset<std::string>{"B", "F Unable to book.  Conflicts with existing booking."}));
    CLBooking bookings;
    ASSERT_TRUE(bookings.Use(0, 1));
    size_t nBookings = 0;
    for (int bOn = bookings.GoTop(); bOn; bOn = bookings.Skip(1))
        ++nBookings;
    EXPECT_EQ(nBookings, 1u);
}

TEST_F(CDeskPanelsManyDesksTest, AfterAFailedBookingWriteAnotherDeskBooksAtOnce)
{
    // This desk's write meets another connection holding the library.
    OpenDesk(CCirculateDlg::MODE_BOOKINGS);
    Scan("B1");
    ASSERT_EQ(m_pDesk->GetBorrowerState(), 7);
    std::atomic<int> nStage{0};
    std::thread writer([&] {
        CDBTransaction transaction("hold the library");
        nStage = 1;
        while (nStage.load() == 1)
            std::this_thread::yield();
    });
    ASSERT_TRUE(PumpMessagesUntil([&] { return nStage.load() == 1; }, kWaitMs));
    CDBTransaction::SetBusyTimeout(100);
    m_user.OnModal(CAddBookingDlg::IDD, &FillBooking);
    m_pDesk->GetBookingsPanel()->SetPendingBarcode("C1");
    m_pDesk->GetBookingsPanel()->OnAdd();
    nStage = 2;
    writer.join();
    CDBTransaction::SetBusyTimeout(2000);
    ASSERT_EQ(m_pDesk->GetBookingState(), 2) << "the failure is reported";

    // The other desk books the same copy and slots while this one still
    // shows its failure.
    const auto aResults = RunDesks("book", {"B2"});
    ASSERT_EQ(aResults.size(), 1u);
    EXPECT_EQ(aResults[0], (std::vector<std::string>{"B"}));
}
