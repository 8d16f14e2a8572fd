// Periodical circulation lists in the return chain (2104), with the
// platform's stand-ins for the next-reader finder "820" and the issue
// lender "821": an issue lent on list 2 of the periodical WN (readers B2,
// B1, B3 in that order) comes back from B2.
#include "ReturnChainFixture.h"

#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "testing/ScriptedUser.h"

#include "QORDB32/LDueDate.h"

using namespace returnchain;

namespace {

// Lends the issue I1 on a circulation list, returns it through the whole worker chain, and checks
// who is offered it, who holds it afterwards and which workers ran. The borrower given to
// LendOnList fixes the place on the list, and so the next reader: B1 after B2, nobody after B3. At
// the desk a prompt asks, and m_nAnswer must be set before the return to answer it; import and
// windowless returns leave a message and lend nothing. What the fixture receives adds up until
// ClearReceived, so a test that returns more than once has to call it in between.
class ReturnListTest : public ReturnChainTest
{
protected:
    void SetUp() override
    {
        ReturnChainTest::SetUp();
        // B1 and the title T000001 are not added here although the tests use them: they have to
        // come from the base SetUp, which therefore runs first.
        for (const char* psz : {"B2", "B3"})
            m_lib.AddBorrower(psz);
        m_lib.AddCopy("I1", "T000001", {{"LOANSTATUS", "A"}});
        // Lets a borrower of category A borrow loan category A; without such a rule the lend to
        // the next reader fails.
        m_lib.AddDueDateRule("A", "A", 7);
        CLPeriod periodicals;
        CTestLibrary::AddRecord(periodicals, {{"PERCODE", "WN"}, {"TITLE", "Weekly news"}}, {});
        SetList({"B2", "B1", "B3"});
    }

    // Replaces the circulation lists as a whole: the file is emptied, then the readers are
    // numbered from 1 in the order given, so B2, B1, B3 become 1, 2, 3. A test may call it again
    // after SetUp to get another list.
    static void SetList(std::initializer_list<const char*> aReaders)
    {
        CLPercirc lists;
        lists.MustUse(1, 1);
        lists.Zap();
        int nSeq = 0;
        for (const char* psz : aReaders)
            CTestLibrary::AddRecord(
                lists, {{"PERCODE", "WN"}, {"LIST", "2"}, {"SEQUENCE", CText().FromLong(++nSeq, 2)}, {"BORRCODE", psz}},
                {});
    }

    void LendOnList(const char* pszBorrower)
    {
        // PERCODE and PERLIST tie the loan to list 2 of WN; they must match the rows that SetList
        // writes.
        m_lib.AddLoan("I1", pszBorrower, CDate(20, 6, 2026), {{"PERCODE", "WN"}, {"PERLIST", "2"}});
    }

    // Takes the name from the borrower file, so that expected prompts follow the stored format.
    // The borrower must exist: a failed Seek is recorded as a test failure, but the function still
    // goes on to read.
    static std::string NameOf(const char* pszBorrower)
    {
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        EXPECT_TRUE(borrowers.Seek(borrowers.Key(pszBorrower)));
        return borrowers.GetString("BORROWER_NAME_ROLLCLASS").str();
    }

    // The borrower I1 is on loan to; empty when it is not.
    static std::string Holder()
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        // The empty string lets the tests compare "not on loan" in the same way as a borrower.
        return loans.Seek(loans.Key("I1")) ? loans.GetString("BORRCODE").str() : std::string();
    }
};

TEST_F(ReturnListTest, NextReaderIsOfferedTheIssueAndTheChainGoesOnByTheAnswer)
{
    struct Case
    {
        const char* pszName;
        int nAnswer;
        bool bRule;          // the pair has a loan rule: the lend can succeed
        const char* pszHolder; // after the return
        int nAfter;          // the worker after 2104
    };
    const Case aCases[] = {
        {"accepted", CCirculationPrompt::ANSWER_FIRST, true, "B1", 2106},
        {"declined", CCirculationPrompt::ANSWER_SECOND, true, "", 2106},
        {"accepted, the lend fails", CCirculationPrompt::ANSWER_FIRST, false, "", 2105},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        {
            // The accepted case leaves I1 lent to B1, and SetUp or an earlier case leaves a loan
            // rule; both must go before the next case. The inner block destroys the two file
            // objects before the helpers below write loans and rules again.
            CLLoan loans;
            loans.MustUse(1, 1);
            loans.Zap();
            CLDueDate rules;
            rules.MustUse(1, 1);
            rules.Zap();
        }
        if (c.bRule)
            m_lib.AddDueDateRule("A", "A", 7);
        LendOnList("B2");
        ClearReceived();
        m_nAnswer = c.nAnswer;
        CScriptedUser user;
        // A box is expected just for the failing lend; its last words, A A, are the borrower
        // category and the loan category without a rule.
        if (!c.bRule)
            user.ExpectMessageBox("Lend issue processor failed\r\nNo loan rule for borrower category and loan category: A A",
                                  IDOK, "Error attempting to lend issue");
        auto pDetail = NewDetail(true, "I1");
        ReturnAtDesk(*pDetail);

        // The return itself succeeds even where the lend that follows it fails.
        EXPECT_FALSE(pDetail->IsFailed());
        EXPECT_EQ(Holder(), c.pszHolder);
        // This names the reader who was found, not the one who got the issue: it stays B1 after a
        // refusal or a failed lend.
        EXPECT_EQ(pDetail->GetNextBorrower(), "B1");
        ASSERT_EQ(m_prompts.size(), 1u);
        const CCirculationPrompt& prompt = m_prompts[0];
        EXPECT_EQ(prompt.GetMessage1(), "Next available borrower on list: " + NameOf("B1"));
        EXPECT_EQ(prompt.GetMessage2(), "Continue automatic circulation list?");
        EXPECT_EQ(prompt.GetSound1(), "AutoCirculationList.wav");
        EXPECT_EQ(prompt.m_nIcon, CCirculationPrompt::ICON_STOP);
        EXPECT_EQ(prompt.GetButton1Text(), "Circulation list: Continue automatic list");
        EXPECT_EQ(prompt.GetButton2Text(), "Finish");
        EXPECT_EQ(StatusesOf(2104), (std::vector<long>{0, 0, 1}));
        const std::vector<int> aAfter2104 = {2100, 2101, 2102, 2103, 2104};
        std::vector<int> aWant = aAfter2104;
        // A failed lend sends the chain on through 2105 to 2106. Accepting or declining goes from
        // 2104 straight to 2106, so a declined issue is not offered to reservations either.
        if (c.nAfter == 2105)
            aWant.push_back(2105);
        aWant.push_back(2106);
        EXPECT_EQ(WorkerOrder(), aWant);
    }
}

TEST_F(ReturnListTest, NoNextReaderGoesToReservationsWithoutAPrompt)
{
    LendOnList("B3"); // the last of the list
    auto pDetail = NewDetail(true, "I1");
    ReturnAtDesk(*pDetail);
    EXPECT_TRUE(m_prompts.empty());
    EXPECT_EQ(pDetail->GetNextBorrower(), "");
    // The reservation worker reports its statuses, which shows that the chain went there from
    // 2104.
    EXPECT_EQ(StatusesOf(2105), (std::vector<long>{0, 0, 1}));
    EXPECT_EQ(Holder(), "");
}

TEST_F(ReturnListTest, NextReaderMissingFromTheBorrowerFileIsNamedByBarcode)
{
    // B9 gets a place on the list but no borrower record, so the finder returns a barcode for
    // which there is no name.
    SetList({"B2", "B9"});
    LendOnList("B2");
    auto pDetail = NewDetail(true, "I1");
    ReturnAtDesk(*pDetail);
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_EQ(m_prompts[0].GetMessage1(), "Next available borrower on list: borrower\n  B9");
}

TEST_F(ReturnListTest, ImportReturnSaysTheLoanWasMadeAndLendsNothing)
{
    LendOnList("B2");
    auto pDetail = NewImportDetail("I1");
    ReturnAtDesk(*pDetail);
    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_TRUE(m_prompts.empty());
    EXPECT_EQ(pDetail->GetInfoMessage(),
              "Next available borrower on list: " + NameOf("B1") + ".  Loan has been made.  ");
    EXPECT_EQ(Holder(), "");
    // No status from 2105 means that the import return went past the reservations, straight to
    // 2106.
    EXPECT_TRUE(StatusesOf(2105).empty());
    EXPECT_EQ(StatusesOf(2106), (std::vector<long>{0, 0, 1}));
}

TEST_F(ReturnListTest, WithoutWindowTheIssueWasAutoCirculating)
{
    LendOnList("B2");
    auto pDetail = NewDetail(false, "I1");
    ReturnWithoutWindow(*pDetail);
    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_EQ(pDetail->GetNoWindowMessage(), "Item was auto-circulating.  ");
    EXPECT_EQ(Holder(), "");
}

TEST_F(ReturnListTest, MissingFinderIsShownAndTheReturnGoesOnToReservations)
{
    // An empty factory takes the finder "820" away; this has to happen before the return tries to
    // start it.
    CMenuComponents::RegisterFactory("820", {});
    LendOnList("B2");
    CScriptedUser user;
    user.ExpectMessageBox("Next on list finder was unable to be started", IDOK, "Error attempting to find next on list");
    auto pDetail = NewDetail(true, "I1");
    ReturnAtDesk(*pDetail);
    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_TRUE(m_prompts.empty());
    EXPECT_EQ(StatusesOf(2105), (std::vector<long>{0, 0, 1}));
    // Losing the finder costs just the offer to the next reader: the loan is still ended.
    EXPECT_FALSE(OnLoan("I1"));
}

} // namespace
