// The circulation list stand-ins "820" (who reads the issue next) and "821"
// (lend it to them) on a real library, reached by number as the return
// chain reaches them.
#include "outside/CirculationList.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/LDueDate.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The fixture builds a library with three borrowers, one copy I1 and one seven-day loan rule, then
// puts the periodical WN on two circulation lists. Next and Lend each fetch their component by
// number, set it up through its interface, run it and drop it, so what one call leaves for the
// next is in the tables. The tests therefore steer "820" by adding loan and history rows, and
// judge "821" by reading the rows it wrote.
class CirculationListTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        // The fixed date makes the loan dates exact: a loan made today has LENT 15 June.
        Library().SetToday(CDate(15, 6, 2026));
        for (const char* psz : {"B1", "B2", "B3"})
            Library().AddBorrower(psz);
        Library().AddTitle("T000001", "Weekly news");
        Library().AddCopy("I1", "T000001", {{"LOANSTATUS", "A"}});
        Library().AddLoanCategory("A");
        // The only rule, for the pair A and A. Seven days from 15 June give the due date of 22
        // June that the lending test expects; a copy with another LOANSTATUS finds no rule.
        Library().AddDueDateRule("A", "A", 7);
        CLPeriod periodicals;
        CTestLibrary::AddRecord(periodicals, {{"PERCODE", "WN"}, {"TITLE", "Weekly news"}}, {});
        // List 2 of WN: B2, B1, B3 by SEQUENCE (entered out of order).
        CLPercirc lists;
        // Record order would put B1 first, so an answer of B2 shows that SEQUENCE decides.
        for (const auto& [pszSeq, pszBorrower] : {std::pair{"02", "B1"}, {"01", "B2"}, {"03", "B3"}})
            CTestLibrary::AddRecord(lists, {{"PERCODE", "WN"}, {"LIST", "2"}, {"SEQUENCE", pszSeq}, {"BORRCODE", pszBorrower}},
                                    {});
        // B3 opens list 1, so mixing up the two lists would change the answers expected for list
        // 2.
        CTestLibrary::AddRecord(lists, {{"PERCODE", "WN"}, {"LIST", "1"}, {"SEQUENCE", "01"}, {"BORRCODE", "B3"}}, {});
    }

    // "820" for the issue I1 on a list: the success word and the answer.
    static std::pair<int, std::string> Next(const char* pszPerCode = "WN", long nList = 2)
    {
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("820"));
        // The static_cast is unchecked: the type must match the interface name asked for. The
        // pointer is good only as long as pComponent lives.
        auto* pFinder = static_cast<INextOnCircList*>(pComponent->ConvertTo("INextOnCircList"));
        (void)pFinder->SetPerCode(pszPerCode);
        (void)pFinder->SetItemBarcode("I1");
        pFinder->SetList(nList);
        // Do returns true for a refusal too. The outcome is in m_bSucceeded, and a refusal must
        // come with a reason.
        EXPECT_TRUE(pComponent->Do(true));
        if (pComponent->m_bSucceeded != 1)
            EXPECT_FALSE(pComponent->GetReason().IsEmpty());
        // The barcode is copied into a std::string because the component is deleted on return.
        return {pComponent->m_bSucceeded, pFinder->GetBorrowerBarcode().str()};
    }

    // "821" lending pszItem to pszBorrower on list 2 of WN: the success word.
    static int Lend(const char* pszItem, const char* pszBorrower)
    {
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("821"));
        auto* pLender = static_cast<ILoanIssue*>(pComponent->ConvertTo("ILoanIssue"));
        (void)pLender->SetPerCode("WN");
        (void)pLender->SetItemBarcode(pszItem);
        (void)pLender->SetBorrowerBarcode(pszBorrower);
        pLender->SetList(2);
        EXPECT_TRUE(pComponent->Do(true));
        if (pComponent->m_bSucceeded != 1)
            EXPECT_FALSE(pComponent->GetReason().IsEmpty());
        return pComponent->m_bSucceeded;
    }

    // Taking an rvalue lets a test pass a fresh view, as in Count(CLLoan()); it is opened here
    // before it is counted.
    static long Count(CDBViewOuter&& table)
    {
        table.MustUse(0, 1);
        return table.RecCount();
    }

    // Adds a past loan of I1 to the reader. SENT and the list number are what the tests vary to
    // make a row count or not.
    void AddHistory(const char* pszBorrower, const CDate& dSent, long nList = 2)
    {
        CLLoanhis history;
        CTestLibrary::AddRecord(history,
                                {{"BARCODE", "I1"}, {"BRLK", "T000001"}, {"BORRCODE", pszBorrower}, {"PERCODE", "WN"},
                                 {"PERLIST", CText().FromLong(nList)}, {"SENT", dSent.DtoS()},
                                 {"DUEDATE", (dSent + 7).DtoS()}},
                                {});
    }
};

TEST_F(CirculationListTest, NextReaderFollowsTheLastOneByItsLoanOrItsLatestHistory)
{
    EXPECT_EQ(Next(), (std::pair<int, std::string>{1, "B2"})); // not yet lent on the list

    // B2's row of 1 June is the latest on list 2. B3's row of 1 May is older and the one of 8 June
    // belongs to list 1; following either of them would give "", as B3 is last on list 2.
    AddHistory("B2", CDate(1, 6, 2026));
    AddHistory("B3", CDate(1, 5, 2026));                       // an older round
    AddHistory("B3", CDate(8, 6, 2026), 1);                    // another list
    EXPECT_EQ(Next(), (std::pair<int, std::string>{1, "B1"}));

    // The running loan outranks the history: B2's row is still the latest and would give B1 again,
    // but the loan to B1 moves the answer on to B3.
    Library().AddLoan("I1", "B1", CDate(20, 6, 2026), {{"PERCODE", "WN"}, {"PERLIST", "2"}});
    EXPECT_EQ(Next(), (std::pair<int, std::string>{1, "B3"}));

    AddHistory("B3", CDate(10, 6, 2026));
    {
        // The loan has to go, or it would still answer B3. The inner block ends the view's life
        // before "820" reads the table.
        CLLoan loans;
        loans.MustUse(1, 1);
        loans.Zap();
    }
    // Reaching the end of the list is a success with an empty barcode, unlike the failures below,
    // where the success word is 0.
    EXPECT_EQ(Next(), (std::pair<int, std::string>{1, ""})); // after the last
}

TEST_F(CirculationListTest, UnknownPeriodicalOrListFails)
{
    // XX is no periodical on file, and WN has lists 1 and 2 but no 7.
    EXPECT_EQ(Next("XX").first, 0);
    EXPECT_EQ(Next("WN", 7).first, 0);
}

TEST_F(CirculationListTest, LendsTheIssueWithItsListAndTheRuleDueDate)
{
    ASSERT_EQ(Lend("I1", "B2"), 1);
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    ASSERT_TRUE(loans.Seek(loans.Key("I1")));
    EXPECT_EQ(loans.GetString("BORRCODE"), "B2");
    EXPECT_EQ(loans.GetDate("LENT"), CDate(15, 6, 2026));
    EXPECT_EQ(loans.GetDate("DUEDATE"), CDate(22, 6, 2026));
    // PERCODE and PERLIST tie the loan to its list. With them "820" can take B2 as the present
    // reader and answer B1 below.
    EXPECT_EQ(loans.GetString("PERCODE"), "WN");
    EXPECT_EQ(loans.GetLong("PERLIST"), 2);
    EXPECT_EQ(Count(CLCirtrns()), 0); // not a satellite
    // The lent issue's next reader is the one after.
    EXPECT_EQ(Next(), (std::pair<int, std::string>{1, "B1"}));
}

TEST_F(CirculationListTest, RefusalsWriteNothing)
{
    Library().AddCopy("I2", "T000001", {{"LOANSTATUS", "Z"}}); // no rule for A + Z
    Library().AddCopy("I3", "T000001", {{"LOANSTATUS", "A"}});
    // This loan is the one row that Count finds after each refusal; a second row would mean that a
    // refused loan was written.
    Library().AddLoan("I3", "B3", CDate(20, 6, 2026));
    const std::pair<const char*, const char*> aCases[] = {
        {"NOPE", "B1"}, // unknown copy
        {"I1", ""},     // no borrower
        {"I1", "B9"},   // unknown borrower
        {"I3", "B1"},   // already on loan
        {"I2", "B1"},   // no loan rule for the pair
    };
    for (const auto& [pszItem, pszBorrower] : aCases)
    {
        SCOPED_TRACE(std::string(pszItem) + "/" + pszBorrower);
        EXPECT_EQ(Lend(pszItem, pszBorrower), 0);
        EXPECT_EQ(Count(CLLoan()), 1);
    }
}

TEST_F(CirculationListTest, AtASatelliteTheLoanHasItsLoanRecord)
{
    // This parameter is the only difference from the ordinary lending test, where the same loan
    // leaves LCirtrns empty.
    Library().SetParameter("MCMobile", "T");
    ASSERT_EQ(Lend("I1", "B2"), 1);
    CLCirtrns transactions;
    ASSERT_EQ(Count(CLCirtrns()), 1);
    transactions.MustUse(0, 1);
    ASSERT_TRUE(transactions.GoTop());
    EXPECT_EQ(transactions.GetString("COMMAND"), "LOAN");
    EXPECT_EQ(transactions.GetString("BORRCODE"), "B2");
    EXPECT_EQ(transactions.GetString("BARCODE"), "I1");
}

} // namespace
