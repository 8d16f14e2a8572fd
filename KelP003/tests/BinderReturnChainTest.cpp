// Import circulation of an item on loan to someone else, through the real
// return chain (2100 to 2106 as the module registers them) and the real
// recorder "2091": an ordinary item is returned first and then lent; a single
// item of a binder cannot be returned without the operator, so its old loan
// stays and the recorder refuses the new one with its own message.
#include "Rule2080ChainFixture.h"

#include "rules/2081Component.h"
#include "rules/2091Component.h"

#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

using namespace rules_test;

namespace {

class BinderReturnChainTest : public CLoanRuleTest
{
protected:
    BinderReturnChainTest()
    {
        m_library.AddLoan("C1", kOther, m_dToday + 3);
        m_detail.SetImport(true);
    }

    // Makes C1 one item of the binder BND.
    void BindC1()
    {
        m_library.AddTitle("T2", "Bound issues");
        m_library.AddCopy("BND", "T2", {{"BINDER", "T"}});
        CLGroupl groups;
        CTestLibrary::AddRecord(groups, {{"OWNING", "BND"}, {"OWNED", "C1"}}, {});
    }

    // As import circulation records a loan whose chain did not fail: "2091"
    // run on this thread; it deletes itself.
    bool Record()
    {
        auto* pRecorder = new C2091Component;
        pRecorder->SetLoanDetail(&m_detail);
        return pRecorder->Do(true);
    }

    // The borrower of the loan of pszItem; empty when it is not on loan.
    static std::string LoanBorrower(const char* pszItem)
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        return loans.Seek(loans.Key(pszItem)) ? loans.GetString("BORRCODE").AllTrim().str() : std::string();
    }

    static long HistoryCount()
    {
        CLLoanhis history;
        history.MustUse(0, 1);
        return history.RecCount();
    }
};

TEST_F(BinderReturnChainTest, OrdinaryItemIsReturnedThroughTheChainThenLent)
{
    RunChain("2081");
    EXPECT_EQ(EndOf(2081), 5);
    ASSERT_TRUE(LoanWentOn());
    EXPECT_FALSE(m_detail.IsFailed());
    EXPECT_EQ(LoanBorrower("C1"), "") << "the return chain took the old loan back";
    EXPECT_EQ(HistoryCount(), 1);

    ASSERT_TRUE(Record());
    EXPECT_EQ(LoanBorrower("C1"), kBorrower);
    EXPECT_EQ(m_detail.GetLoanLine().str().rfind("C1\t", 0), 0u) << m_detail.GetLoanLine().str();
}

TEST_F(BinderReturnChainTest, ItemOfABinderStaysLentAndTheRecorderRefusesWithItsOwnMessage)
{
    BindC1();
    RunChain("2081");
    // The loan worker does not judge the return: the chain goes on ...
    EXPECT_EQ(EndOf(2081), 5);
    ASSERT_TRUE(LoanWentOn());
    const std::string strInfo = m_detail.GetInfoMessage().str();
    EXPECT_NE(strInfo.find(Text(IDS_2081_AUTO_RETURNING).str()), std::string::npos) << strInfo;
    EXPECT_NE(strInfo.find("Process the binder."), std::string::npos) << strInfo;
    EXPECT_EQ(LoanBorrower("C1"), kOther);
    EXPECT_EQ(HistoryCount(), 0);

    // ... and the recorder finds the item still lent and records nothing.
    EXPECT_TRUE(Record());
    EXPECT_EQ(LoanBorrower("C1"), kOther);
    EXPECT_EQ(m_detail.GetLoanLine(), "");
    EXPECT_NE(m_detail.GetInfoMessage().str().find(Text(346).str()), std::string::npos)
        << m_detail.GetInfoMessage().str();
    EXPECT_TRUE(m_user.MessageBoxes().empty()) << "import circulation has nobody to show a box to";
}

} // namespace
