// The circulation desk end to end over a fixture library, with the module's
// own loan and return chains (2080 to 2091, 2100 to 2108) as it registers
// them: a borrower scanned, an item lent, renewed and returned in return
// mode, each step checked in the tables and on the panels; and a return at a
// desk whose return panel is gone, which must not wait for it.
#include "CirculateDlgTestSupport.h"

#include "desk/ReturnPanel.h"

#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace desktest;

namespace
{

class DeskEndToEndTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        // The stand-ins of the desk tests give way to the module's workers.
        for (int n = 2080; n <= 2091; ++n)
            CMenuComponents::RegisterFactory(std::to_string(n).c_str(), {});
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);

        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1", {{"SURNAME", "Brown"}, {"GIVENNAME", "Ann"}, {"GROUPCODE", "7B"}});
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddCopy("C1", "T1", {{"CALLNO", "551.48 RIV"}});
    }

    void TearDown() override
    {
        CDeskTest::TearDown();
        EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }

    // The loan of pszItem; false when it has none.
    static bool FindLoan(const char* pszItem, CLoanBarcode& loans)
    {
        loans.MustUse(0, 1);
        return loans.Seek(loans.Key(pszItem)) != 0;
    }

    static long HistoryCount()
    {
        CLLoanhis history;
        history.MustUse(0, 1);
        return history.RecCount();
    }

    // Scans pszText and, when the chain asks, answers with Override as the
    // operator does; waits until the desk is idle again.
    bool ScanAndOverride(const char* pszText)
    {
        Scan(pszText);
        if (!PumpMessagesUntil([this] { return m_pDesk->GetQueuedPromptCount() > 0 || !m_pDesk->IsBusy(); }, kWaitMs))
            return false;
        if (m_pDesk->GetQueuedPromptCount() > 0)
            m_pDesk->OnOverride();
        return WaitIdle();
    }
};

TEST_F(DeskEndToEndTest, LendRenewAndReturnThroughTheRealChains)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);

    // Lent: the loan is recorded and listed.
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    CLoanBarcode loans;
    ASSERT_TRUE(FindLoan("C1", loans)) << desk.GetMessageText().str();
    EXPECT_EQ(loans.GetString("BORRCODE"), "B1");
    const CDate dFirstDue = loans.GetDate("DUEDATE");
    EXPECT_FALSE(dFirstDue.IsEmpty());
    std::vector<std::string> lines = LoanLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("C1\t", 0), 0u);
    EXPECT_EQ(desk.GetLoansCounted(), 1);

    // Renewed: the same item again, the operator answers the chain's question.
    ASSERT_TRUE(ScanAndOverride("C1"));
    ASSERT_TRUE(FindLoan("C1", loans));
    EXPECT_EQ(loans.GetLong("RENEWED"), 1);
    EXPECT_EQ(desk.GetRenewalsCounted(), 1);
    EXPECT_EQ(desk.GetLoansCounted(), 1);

    // Returned in return mode: the loan goes to the history (where the
    // renewal left its own record), the panel shows it.
    const long nHistory = HistoryCount();
    Scan("RETURN");
    ASSERT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    Scan("C1");
    EXPECT_EQ(desk.GetReturnState(), 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(FindLoan("C1", loans)) << desk.GetMessageText().str();
    EXPECT_EQ(HistoryCount(), nHistory + 1);
    EXPECT_EQ(desk.GetReturnState(), 0);

    CReturnPanel& panel = *desk.GetReturnPanel();
    EXPECT_EQ(panel.m_editBarcode.GetWindowTextString(), "C1");
    EXPECT_EQ(panel.m_editCallNo.GetWindowTextString(), "551.48 RIV");
    EXPECT_EQ(panel.m_editBorrower.GetWindowTextString(), "Brown, Ann  7B");
    // The return has ended: the date may be chosen again, the status changed.
    EXPECT_TRUE(panel.m_btnToday.IsWindowEnabled());
    EXPECT_TRUE(panel.m_btnStatus.IsWindowEnabled());
    EXPECT_TRUE(panel.m_btnStatus.IsWindowVisible());
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

TEST_F(DeskEndToEndTest, ReturnAtADeskWithoutReturnPanelDoesNotWait)
{
    m_library.AddLoan("C1", "B1", CDate(20, 3, 2027));
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    ASSERT_TRUE(desk.GetReturnPanel()->DestroyWindow());

    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    CLoanBarcode loans;
    EXPECT_FALSE(FindLoan("C1", loans)) << desk.GetMessageText().str();
    EXPECT_EQ(HistoryCount(), 1);
    EXPECT_EQ(desk.GetReturnState(), 0);
}

} // namespace
