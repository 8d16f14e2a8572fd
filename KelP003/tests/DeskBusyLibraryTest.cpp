// The desk when another workstation is writing to the library: a loan and a
// return end within the engine's short bound, record nothing, and the
// operator reads why in the message line; once the other workstation is
// done the same scan goes through. The other workstation is a thread here
// holding a write transaction on its own connection.
#include "CirculateDlgTestSupport.h"

#include "desk/FinesPanel.h"
#include "desk/ReturnPanel.h"
#include "dialogs/ItemStatusDlg.h"
#include "dialogs/PaymentDlg.h"

#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LReceipt.h"

#include <filesystem>

#include <chrono>
#include <future>
#include <thread>


using namespace desktest;

namespace
{

constexpr const char* kBusy = "is being updated at another workstation; try again";

// The engine's answer while the library is held elsewhere.
std::string BusyMessage(const std::string& strHome)
{
    return "The library " + std::filesystem::path(strHome).filename().string() + " " + kBusy;
}

// Another workstation's write, held from construction until Release.
class COtherWorkstation
{
public:
    COtherWorkstation()
    {
        std::promise<void> held;
        std::future<void> heldFuture = held.get_future();
        m_thread = std::thread([this, held = std::move(held)]() mutable {
            CDBTransaction transaction("hold the library");
            held.set_value();
            m_release.get_future().wait();
        });
        heldFuture.wait();
    }
    ~COtherWorkstation() { Release(); }
    COtherWorkstation(const COtherWorkstation&) = delete;
    COtherWorkstation& operator=(const COtherWorkstation&) = delete;
    void Release()
    {
        if (!m_thread.joinable())
            return;
        m_release.set_value();
        m_thread.join();
    }

private:
    std::promise<void> m_release;
    std::thread m_thread;
};

class DeskBusyLibraryTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        UseModuleChains();
        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddCopy("C1", "T1");
        m_library.AddCopy("C2", "T1");
        m_library.AddCopy("C3", "T1");
    }

    void TearDown() override
    {
        CDeskTest::TearDown();
        EndModuleChains();
    }

    static bool OnLoan(const char* pszItem)
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        return loans.Seek(loans.Key(pszItem)) != 0;
    }
};

// A loan refused as busy: the operator reads the reason in one box (and on
// the message line), nothing is written, and the scan goes through once the
// other workstation is done.
TEST_F(DeskBusyLibraryTest, ALoanRefusedAsBusyGivesTheReasonInOneBoxAndGoesThroughOnceFree)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    // A library in use: loans have been made before.
    for (const char* pszItem : {"C2", "C3"})
    {
        Scan(pszItem);
        ASSERT_TRUE(WaitIdle());
        ASSERT_TRUE(OnLoan(pszItem)) << desk.GetMessageText().str();
    }
    {
        COtherWorkstation other;
        m_user.ClearRecords();
        m_user.ExpectMessageBox(BusyMessage(m_library.GetHome()), IDOK, "Loan failure");
        const auto start = std::chrono::steady_clock::now();
        Scan("C1");
        ASSERT_TRUE(WaitIdle());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(m_user.MessageBoxCount(), 1u);
        EXPECT_FALSE(OnLoan("C1"));
        EXPECT_NE(desk.GetMessageText().str().find(kBusy), std::string::npos) << desk.GetMessageText().str();
        EXPECT_EQ(LoanLines().size(), 2u);
        EXPECT_EQ(desk.GetLoansCounted(), 2);
    }
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(OnLoan("C1")) << desk.GetMessageText().str();
    EXPECT_EQ(LoanLines().size(), 3u);
}

// A return refused as busy writes nothing, leaves no return shown in the
// return panel, and the message line says why and that the item was not
// returned; once the other workstation is done the scan goes through.
TEST_F(DeskBusyLibraryTest, AReturnRefusedAsBusyClearsTheReturnPanelAndSaysItWasNotReturned)
{
    m_library.AddLoan("C2", "B1", CDate(20, 3, 2027));
    m_library.AddLoan("C3", "B1", CDate(20, 3, 2027));
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    CReturnPanel& panel = *desk.GetReturnPanel();
    Scan("C3");
    ASSERT_TRUE(WaitIdle());
    ASSERT_FALSE(OnLoan("C3")) << desk.GetMessageText().str();
    ASSERT_EQ(panel.m_editBarcode.GetWindowTextString(), "C3");
    CLLoanhis history;
    history.MustUse(0, 1);
    ASSERT_EQ(history.RecCount(), 1);
    {
        COtherWorkstation other;
        const auto start = std::chrono::steady_clock::now();
        Scan("C2");
        ASSERT_TRUE(WaitIdle());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(OnLoan("C2"));
        const std::string strLine = desk.GetMessageText().str();
        EXPECT_NE(strLine.find(kBusy), std::string::npos) << strLine;
        EXPECT_NE(strLine.find("The item was not returned."), std::string::npos) << strLine;
        for (CEdit* pBox : {&panel.m_editBarcode, &panel.m_editTitle, &panel.m_editBorrower, &panel.m_editDueDate})
            EXPECT_EQ(pBox->GetWindowTextString(), "") << "nothing shown as returned";
    }
    EXPECT_EQ(history.RecCount(), 1);
    Scan("C2");
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(OnLoan("C2")) << desk.GetMessageText().str();
    EXPECT_EQ(history.RecCount(), 2);
    EXPECT_EQ(panel.m_editBarcode.GetWindowTextString(), "C2");
}

// A payment with the library held elsewhere is refused with that reason,
// not a receipt number that "could not be taken"; nothing is recorded.
TEST_F(DeskBusyLibraryTest, APaymentWhileTheLibraryIsBusyGivesTheBusyReason)
{
    {
        // Fines well within the category's limit: the desk takes the borrower as he is.
        CLBorrCat categories;
        ASSERT_TRUE(categories.MustUse(1, 1));
        ASSERT_TRUE(categories.GoTop());
        ASSERT_TRUE(categories.Lock(1, -1));
        categories.Replace("FINELIMIT", "1000");
        categories.ReplaceRecord();
        categories.Unlock(-1);
    }
    m_library.AddFine("B1", "5.00");
    OpenDesk(CCirculateDlg::MODE_FINES);
    Scan("B1");
    CFinesPanel& panel = *m_pDesk->GetFinesPanel();
    ASSERT_EQ(panel.GetBorrower(), "B1");
    auto fnPay = [this] {
        m_user.OnModal(CPaymentDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CPaymentDlg*>(pWnd);
            pDlg->m_editAmount.SetWindowText("2.00");
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
    };
    auto fnReceipts = [] {
        CLReceipt receipts;
        receipts.MustUse(0, 1);
        return receipts.RecCount();
    };
    {
        COtherWorkstation other;
        fnPay();
        m_user.ExpectMessageBox(BusyMessage(m_library.GetHome()), IDOK);
        panel.OnPayment();
        EXPECT_EQ(fnReceipts(), 0);
    }
    fnPay();
    panel.OnPayment();
    EXPECT_EQ(fnReceipts(), 1);
}

// A membership renewal and its charge are one change: with the library held
// elsewhere the operator reads why and neither is written; once it is free
// both are.
TEST_F(DeskBusyLibraryTest, MembershipRenewalWithItsChargeIsWrittenWholeOrNotAtAll)
{
    m_library.SetParameter("OverRenew", "STAFF");
    m_library.SetOperator("TST", 1, "STAFF");
    {
        CLMemtype memtypes;
        CTestLibrary::AddRecord(memtypes, {{"CODE", "ANN"}, {"DESC", "Yearly"}, {"PERIOD", "1"}, {"UNIT", "Y"}}, {});
        CLFinevnt rules;
        CTestLibrary::AddRecord(rules, {{"EVENTID", "M"}, {"MEMTYPE", "ANN"}, {"FINECODE", "1"}}, {});
        CLFineSch schedules;
        CTestLibrary::AddRecord(schedules, {{"FINETYPE", "M"}, {"FINECODE", "1"}, {"FINEMIN", "5"}}, {});
        CLFineled ledger;
        ledger.MustUse(1, 1); // a library in use has its ledger
    }
    const CDate dToday = CDate::GetSysDate();
    const CDate dExpired = dToday - 1;
    m_library.AddBorrower("B2", {{"MEMTYPE", "ANN"}, {"MEMSINCE", (dExpired - 365).DtoS()}, {"EXPIRY", dExpired.DtoS()}});
    auto fnExpiry = [] {
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        EXPECT_TRUE(borrowers.Seek(borrowers.Key("B2")));
        return borrowers.GetDate("EXPIRY");
    };
    auto fnCharges = [] {
        CLFineled ledger;
        ledger.MustUse(0, 1);
        return ledger.RecCount();
    };

    CCirculateDlg& desk = OpenDesk();
    Scan("B2");
    ASSERT_EQ(desk.GetBorrowerState(), 5);
    {
        COtherWorkstation other;
        m_user.AnswerMessageBox(IDOK); // the renewal period
        m_user.ExpectMessageBox(BusyMessage(m_library.GetHome()), IDOK);
        desk.RenewMembership();
        EXPECT_EQ(fnExpiry(), dExpired);
        EXPECT_EQ(fnCharges(), 0);
    }
    m_user.AnswerMessageBox(IDOK); // the renewal period
    m_user.ExpectMessageBox("An amount has been charged for membership renewal: 5.00", IDOK, "Membership renewal");
    desk.RenewMembership();
    EXPECT_GT(fnExpiry(), dToday);
    EXPECT_EQ(fnCharges(), 1);
}

// The returned item's status change with the library held elsewhere: the
// operator reads why and the copy keeps its status; once free it changes.
TEST_F(DeskBusyLibraryTest, ItemStatusChangeSaysTheLibraryIsBusyAndChangesNothing)
{
    CLLucodes codes;
    CTestLibrary::AddRecord(codes, {{"TYPE", "J"}, {"CODE", "M"}, {"DESC", "Missing"}}, {});
    m_library.AddLoan("C3", "B1", CDate(20, 3, 2027));
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    Scan("C3");
    ASSERT_TRUE(WaitIdle());
    ASSERT_FALSE(OnLoan("C3")) << desk.GetMessageText().str();
    auto fnChooseMissing = [this] {
        m_user.OnModal(CItemStatusDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CItemStatusDlg*>(pWnd);
            pDlg->m_comboStatus.SelectCode("M");
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
    };
    auto fnStatus = [] {
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        EXPECT_TRUE(copies.Seek(copies.Key("C3")));
        return copies.GetString("STATUS").str();
    };
    {
        COtherWorkstation other;
        fnChooseMissing();
        m_user.ExpectMessageBox(BusyMessage(m_library.GetHome()), IDOK);
        desk.SendMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::IDC_ITEM_STATUS, 0), 0);
        EXPECT_EQ(fnStatus(), "");
    }
    fnChooseMissing();
    desk.SendMessage(WM_COMMAND, MAKEWPARAM(CCirculateDlg::IDC_ITEM_STATUS, 0), 0);
    EXPECT_EQ(fnStatus(), "M");
}

} // namespace
