// Import circulation end to end over a fixture library, through the
// module's own chains as the host registers them: loans, a renewal, a
// return, a reservation, an unauthorised loan and a loan of an item on loan
// to another borrower, which the loan chain returns first. The return
// workers after 2102 are still pass-through on this branch, so nothing here
// depends on what they will decide (box contents and the like).
#include "ImportCirculationSupport.h"

#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LReserve.h"

namespace importendtoendtest
{

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace importtest;

namespace
{

class ImportEndToEndTest : public CImportTest
{
protected:
    void SetUp() override
    {
        CImportTest::SetUp();
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddLoanCategory("U", "Reference");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1");
        m_library.AddBorrower("B2");
        m_library.AddTitle("T1", "Rivers of the world");
        m_library.AddTitle("T2", "Kites");
        for (const char* pszCopy : {"C1", "C2", "C3", "C4"})
            m_library.AddCopy(pszCopy, "T1");
        m_library.AddCopy("C5", "T2", {{"LOANSTATUS", "U"}});
        m_library.AddLoan("C3", "B2", CDate(1, 3, 2027));
        m_library.AddLoan("C4", "B2", CDate(20, 3, 2027));
        // 9 March + 14 days is the 23rd, closed: due on the 24th. The
        // unauthorised date, the 17th, is closed too: due on the 18th.
        m_library.CloseDay(CDate(23, 3, 2027));
        m_library.CloseDay(CDate(17, 3, 2027));
    }

    void TearDown() override
    {
        CImportTest::TearDown();
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }

    struct SLoan
    {
        std::string strBorrower;
        CDate lent;
        CDate due;
        long nRenewed = 0;
    };
    // The loan of pszItem; empty borrower when it has none.
    static SLoan LoanOf(const char* pszItem)
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        SLoan loan;
        if (loans.Seek(loans.Key(pszItem)))
            loan = {loans.GetString("BORRCODE").str(), loans.GetDate("LENT"), loans.GetDate("DUEDATE"),
                    loans.GetLong("RENEWED")};
        return loan;
    }
};

TEST_F(ImportEndToEndTest, AFileReplaysThroughTheRealChains)
{
    const std::string strFile = "LOAN\nB1\nC1\nC2\nC4\nC5\nC1\nRETURN\nC3\nRESERVE\nB2\nC2\nR\n";
    Open();
    m_pDlg->m_editDate.SetWindowText(CDate(9, 3, 2027));
    m_pDlg->m_editUnauthDue.SetWindowText(CDate(17, 3, 2027));
    ASSERT_TRUE(RunFile(strFile));
    for (const auto& box : m_user.MessageBoxes())
        ADD_FAILURE() << "nobody is there to see: " << box.strText;

    // The cache was built for the transaction date.
    ASSERT_EQ(m_pDlg->GetDueDates().count(CText("AA")), 1u);
    EXPECT_EQ(m_pDlg->GetDueDates().at(CText("AA")), CDate(24, 3, 2027));

    const SLoan c1 = LoanOf("C1");
    EXPECT_EQ(c1.strBorrower, "B1");
    EXPECT_EQ(c1.lent, CDate(9, 3, 2027));
    EXPECT_EQ(c1.nRenewed, 1) << "lent twice in the file: renewed";
    const SLoan c2 = LoanOf("C2");
    EXPECT_EQ(c2.strBorrower, "B1");
    EXPECT_EQ(c2.lent, CDate(9, 3, 2027));
    EXPECT_EQ(c2.due, CDate(24, 3, 2027));
    // On loan to B2: returned by the loan chain, then lent to B1.
    const SLoan c4 = LoanOf("C4");
    EXPECT_EQ(c4.strBorrower, "B1");
    EXPECT_EQ(c4.due, CDate(24, 3, 2027));
    // Unauthorised: the operator's date, moved to the next work day.
    const SLoan c5 = LoanOf("C5");
    EXPECT_EQ(c5.strBorrower, "B1");
    EXPECT_EQ(c5.due, CDate(18, 3, 2027));
    // Returned.
    EXPECT_TRUE(LoanOf("C3").strBorrower.empty());
    {
        CLLoanhis history;
        history.MustUse(0, 1);
        std::vector<std::string> items;
        for (int bOn = history.GoTop(); bOn; bOn = history.Skip(1))
            items.push_back(history.GetString("BARCODE").str() + "/" + history.GetString("BORRCODE").str());
        std::sort(items.begin(), items.end());
        // C1's first loan goes to the history when it is renewed.
        EXPECT_EQ(items, (std::vector<std::string>{"C1/B1", "C3/B2", "C4/B2"}));
    }
    {
        CRsvBorrower reservations;
        reservations.MustUse(0, 1);
        EXPECT_TRUE(reservations.Seek(reservations.Key("B2"))) << "the reservation of T1 for B2";
    }
    EXPECT_EQ(m_pDlg->GetLoanCount(), 4);
    EXPECT_EQ(m_pDlg->GetRenewalCount(), 1);

    // The unauthorised loan's question, answered with its first button, is
    // a row of its own.
    bool bUnauthorisedRow = false;
    for (const std::string& row : Rows())
        if (row.rfind("LOAN|C5|B1|Unauthorised loan", 0) == 0)
            bUnauthorisedRow = true;
    EXPECT_TRUE(bUnauthorisedRow) << ::testing::PrintToString(Rows());
}

} // namespace

} // namespace importendtoendtest
