// The demo library the program starts on: built by the fixture's record
// builder, it opens at the desk, and the barcodes the README lists lend and
// return through the module's real chains. The desk components open the
// desk modeless: the run returns with the desk open, and a second run brings
// that desk forward instead of opening another.
#include "CirculateDlgTestSupport.h"

#include "desk/057Component.h"
#include "desk/2061Component.h"

#include "QORDB32/DlgControl.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LReserve.h"
#include "desk/OverrideBar.h"
#include "testing/DemoLibrary.h"

#include <QCoreApplication>
#include <QTimer>


using namespace desktest;

namespace
{

class DemoLibraryTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        UseModuleChains();
        CDemoLibrary::Build();
        CQorControl::m_sParams.Reset(); // read the settings the demo wrote
    }

    void TearDown() override
    {
        CDlgControl::CloseAdopted();
        CDeskTest::TearDown();
        EndModuleChains();
    }

    static bool IsLent(const char* pszItem, CText* pBorrower = nullptr)
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        if (!loans.Seek(loans.Key(pszItem)))
            return false;
        if (pBorrower)
            *pBorrower = loans.GetString("BORRCODE");
        return true;
    }
};

TEST_F(DemoLibraryTest, ListedBarcodesLendAndReturnAtTheDesk)
{
    EXPECT_TRUE(CDemoLibrary::HoldsLibrary(m_library.GetHome()));
    ASSERT_FALSE(IsLent(CDemoLibrary::CopyOnShelf));
    CText strBorrower;
    ASSERT_TRUE(IsLent(CDemoLibrary::CopyOnLoan, &strBorrower));
    EXPECT_EQ(strBorrower, CDemoLibrary::BorrowerOverdue);

    CCirculateDlg& desk = OpenDesk();
    Scan(CDemoLibrary::BorrowerFree);
    ASSERT_EQ(desk.GetBorrowerState(), 7) << desk.GetMessageText().str();
    Scan(CDemoLibrary::CopyOnShelf);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(IsLent(CDemoLibrary::CopyOnShelf, &strBorrower)) << desk.GetMessageText().str();
    EXPECT_EQ(strBorrower, CDemoLibrary::BorrowerFree);
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    ASSERT_TRUE(loans.Seek(loans.Key(CDemoLibrary::CopyOnShelf)));
    EXPECT_EQ(loans.GetDate("DUEDATE"), CDate::GetSysDate() + 14); // 24/03/2027, a school day
    loans.Close();

    Scan("RETURN");
    ASSERT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    Scan(CDemoLibrary::CopyOnShelf);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(IsLent(CDemoLibrary::CopyOnShelf)) << desk.GetMessageText().str();

    // The overdue borrower is stopped first; the operator's group may let him on.
    Scan("LOAN");
    Scan(CDemoLibrary::BorrowerOverdue);
    EXPECT_EQ(desk.GetBorrowerState(), 3);
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

// As the README walks through it: either copy of the title 1004 reserved,
// returned at the desk, first charges its overdue fine, then offers itself
// to the reservation, which holds it once the operator says it is ready.
class DemoLibraryReturnTest : public DemoLibraryTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(DemoLibraryReturnTest, ReturnedReservedCopyReachesTheReservation)
{
    const char* pszCopy = GetParam();
    CCirculateDlg& desk = OpenDesk();
    Scan("RETURN");
    Scan(pszCopy);
    std::vector<std::string> vecAsked;
    for (int nPrompt = 0; nPrompt < 4; ++nPrompt)
    {
        ASSERT_TRUE(PumpMessagesUntil(
            [&] { return desk.GetOverrideBar() || (!desk.IsBusy() && desk.GetRunningWorkerCount() == 0); }, kWaitMs));
        COverrideBar* pBar = desk.GetOverrideBar();
        if (!pBar)
            break;
        vecAsked.push_back(pBar->GetMessage1().str());
        // The fine is accepted as it stands; the copy is made ready for the
        // reservation.
        if (vecAsked.back().find("Item reserved for") == 0)
            pBar->m_btnOverride.Click();
        else
            pBar->m_btnFinish.Click();
        ASSERT_TRUE(PumpMessagesUntil([&] { return desk.GetOverrideBar() != pBar; }, kWaitMs));
    }
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(IsLent(pszCopy));
    ASSERT_EQ(vecAsked.size(), 2u) << desk.GetMessageText().str();
    EXPECT_EQ(vecAsked[0].find("Overdue by"), 0u) << vecAsked[0];
    EXPECT_EQ(vecAsked[1].find("Item reserved for borrower"), 0u) << vecAsked[1];
    EXPECT_NE(vecAsked[1].find(CDemoLibrary::BorrowerReserving), std::string::npos) << vecAsked[1];

    CLReserve reservations;
    reservations.MustUse(0, 1);
    ASSERT_EQ(reservations.GoTop(), 1);
    EXPECT_EQ(reservations.GetString("BORRCODE"), CDemoLibrary::BorrowerReserving);
    EXPECT_TRUE(reservations.GetBool("AVAIL"));
    EXPECT_EQ(reservations.GetString("BARCODE"), pszCopy);
}

INSTANTIATE_TEST_SUITE_P(BothCopiesOfTheTitle, DemoLibraryReturnTest,
                         ::testing::Values(CDemoLibrary::CopyOnLoan, "2099"));

// The fines panel's payment dialog offers the demo's ways of paying.
TEST_F(DemoLibraryTest, PaymentMethodsAreThere)
{
    CALUCodes methods('Q');
    methods.MustUse(0, 1);
    std::vector<std::string> vecMethods;
    for (int b = methods.GoTop(); b; b = methods.Skip(1))
        vecMethods.push_back(methods.GetString("CODE_DESC").AllTrim().str());
    EXPECT_EQ(vecMethods, (std::vector<std::string>{"CARD Card", "CASH Cash", "CHEQUE Cheque"}));
}

TEST_F(DemoLibraryTest, DeskComponentOpensOneModelessDesk)
{
    C057Component loans;
    C2061Component returns;
    loans.m_DlgPermission.SetRights(CPermission::RightAll);
    ASSERT_TRUE(loans.Do(true));
    EXPECT_EQ(loans.m_bSucceeded, 1);
    // The run is over and the desk stays open beside the caller.
    EXPECT_FALSE(loans.IsRunning());
    EXPECT_EQ(loans.GetDecRunning(), 1);
    EXPECT_EQ(CDlgControl::GetAdoptedCount(), 1);
    const UINT nDesk = CCirculateDlg::TemplateId();
    EXPECT_EQ(CDlgControl::GetOpenCount(nDesk), 1);

    // Another desk entry brings the open desk forward.
    ASSERT_TRUE(returns.Do(true));
    EXPECT_EQ(returns.m_bSucceeded, 1);
    EXPECT_EQ(CDlgControl::GetOpenCount(nDesk), 1);
    EXPECT_EQ(returns.GetDecRunning(), 0);

    // Closed by the operator, the desk is deleted once its handler is over.
    auto* pDesk = dynamic_cast<CCirculateDlg*>(CDlgControl::GetOpen(nDesk));
    ASSERT_NE(pDesk, nullptr);
    pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(CDlgControl::GetOpenCount(nDesk), 0);
    EXPECT_EQ(CDlgControl::GetAdoptedCount(), 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return loans.GetDecRunning() == 0; }, kWaitMs));

    // Now a desk opens again.
    ASSERT_TRUE(returns.Do(true));
    EXPECT_EQ(returns.GetDecRunning(), 1);
    EXPECT_EQ(CDlgControl::GetOpenCount(nDesk), 1);
}

// A desk closed as the program's loop ends is deleted before the loop
// deletes its widgets, which its controls still point at until then.
TEST_F(DemoLibraryTest, DeskClosedAsTheProgramEndsIsDeletedBeforeItsWidgets)
{
    C057Component loans;
    ASSERT_TRUE(loans.Do(true));
    CQorDlg* pDesk = CDlgControl::GetOpen(CCirculateDlg::TemplateId());
    ASSERT_NE(pDesk, nullptr);
    QTimer::singleShot(0, [pDesk] {
        pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        QCoreApplication::quit();
    });
    (void)QCoreApplication::exec();
    EXPECT_EQ(loans.GetDecRunning(), 0);
    EXPECT_EQ(CDlgControl::GetOpen(CCirculateDlg::TemplateId()), nullptr);
}

} // namespace
