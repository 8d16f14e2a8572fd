// Resource boxes and binders in the return chain: the membership of a
// returned item (2103) and the contents of a returned box (2106), through
// the whole chain at the desk, in an import return and without a window.
#include "ReturnChainFixture.h"

#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

using namespace returnchain;

namespace {

// Sets up a box that owns three copies, lends some of them, runs one return from worker 2100 and
// then compares the loans, the history, the membership marks and what the test windows received. A
// test first adds the box and the settings, then the loans, and only then builds the detail and
// returns it. The fixture's recorders and the library tables last for a whole test, so a test with
// several returns calls ClearReceived between them and, where old loans would interfere, empties
// the tables.
class ReturnBoxTest : public ReturnChainTest
{
protected:
    // The base set-up must run first: it adds title T000001, to which C2 and C3 are attached here,
    // as well as borrower B1 and copy C1. B2 serves as the borrower who is not at the desk.
    void SetUp() override
    {
        ReturnChainTest::SetUp();
        m_lib.AddBorrower("B2");
        CLGMD kinds;
        CTestLibrary::AddRecord(kinds, {{"GMDCODE", "RB"}, {"DESC", "Resource box"}, {"BRTYPE", "F"}}, {});
        CTestLibrary::AddRecord(kinds, {{"GMDCODE", "PB"}, {"DESC", "Physical box"}, {"BRTYPE", "T"}}, {});
        for (const char* psz : {"C2", "C3"})
            m_lib.AddCopy(psz, "T000001");
    }

    // The box BOX of the kind pszGmd ("RB" not physical, "PB" physical),
    // owning C1 to C3 with the membership STATUS "X".
    void AddBox(const char* pszGmd, const CFieldValues& aMore = {})
    {
        // The kind is held by the title, not by the copy, so a test can change what BOX is by
        // adding T000009 again with another GMDCODE.
        m_lib.AddTitle("T000009", "Box of maps", {{"GMDCODE", pszGmd}});
        m_lib.AddCopy("BOX", "T000009", aMore);
        CLGroupl members;
        for (const char* psz : {"C1", "C2", "C3"})
            CTestLibrary::AddRecord(members, {{"OWNING", "BOX"}, {"OWNED", psz}, {"STATUS", "X"}}, {});
    }

    // Reads the mark through a view opened for this call, found by the owned item. An item without
    // a membership gives "?", which matches none of the marks used here (X, R, B), so a lost
    // record cannot pass for an unmarked one.
    static std::string MembershipStatus(const char* pszItem)
    {
        CGrOwned members;
        members.MustUse(0, 1);
        return members.Seek(members.Key(pszItem)) ? members.GetString("STATUS").str() : "?";
    }

    // Counts the whole history table, not one item's entries, so the figure is meaningful only if
    // the table was empty before the return under test.
    static long HistoryCount()
    {
        CLLoanhis history;
        return CountRecords(history);
    }
};

// The rows pin down which loans count as remaining. With C2 out to B1 and C3 to B2, a physical box
// reports 2 items, but a non-physical one reports 1, because only the loans of the returning
// borrower count. So C1 is the final item of the non-physical box even while B2 still has C3.
TEST_F(ReturnBoxTest, ItemOfABoxTellsWhatRemainsOutAndReturnsANonPhysicalBoxWithItsLastItem)
{
    const std::string kFinal = "Final item in resource box BOX.  ";
    struct Case
    {
        const char* pszName;
        const char* pszGmd;
        std::vector<const char*> aOthersOut; // "item:borrower"
        const char* pszBoxBorrower;         // null: the box is not on loan
        bool bAutoReturn;
        std::string strMessage;
        // Drives four expectations below: whether BOX is still on loan, the number of history
        // records, the list of removed loans and the borrower shown on the panel.
        bool bBoxReturned;
    };
    const Case aCases[] = {
        {"physical, two out", "PB", {"C2:B1", "C3:B2"}, nullptr, false,
         "Belongs to resource box BOX.  2 items remain on loan.  ", false},
        {"physical, one out", "PB", {"C3:B2"}, nullptr, false, "Belongs to resource box BOX.  1 item remains on loan.  ",
         false},
        {"physical, none out", "PB", {}, "B1", true, "Belongs to resource box BOX.  0 items remain on loan.  ", false},
        {"not physical, one more with the borrower", "RB", {"C2:B1", "C3:B2"}, "B1", true,
         "Belongs to resource box BOX.  1 item remains on loan.  ", false},
        {"last, automatic return", "RB", {"C3:B2"}, "B1", true, kFinal + "Box automatically returned", true},
        {"last, automatic return off", "RB", {}, "B1", false, kFinal + "Please return box.  ", false},
        {"last, box with someone else", "RB", {}, "B2", true, kFinal + "Box not on loan to this borrower.  ", false},
    };
    // Done once for the whole table of cases: the copies and memberships stay, while the loop
    // replaces the titles and the loans.
    AddBox("RB", {{"CALLNO", "MAP BOX"}});
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        {
            // Loans and history left by the previous case would alter the remaining count and the
            // history count. The inner block closes these views before the records are added
            // again.
            CLLoan loans;
            loans.MustUse(1, 1);
            loans.Zap();
            CLLoanhis history;
            history.MustUse(1, 1);
            history.Zap();
            CLBibres titles; // the box's kind is its title's
            titles.MustUse(1, 1);
            titles.Zap();
        }
        m_lib.AddTitle("T000001");
        m_lib.AddTitle("T000009", "Box of maps", {{"GMDCODE", c.pszGmd}});
        m_lib.SetParameter("AutoRetBox", c.bAutoReturn ? "T" : "F");
        m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
        for (const char* psz : c.aOthersOut)
        {
            // "C2:B1" splits into item "C2" (the first two characters) and borrower "B1" (from
            // position 3), so the item code must be exactly two characters long.
            const std::string str(psz);
            m_lib.AddLoan(str.substr(0, 2).c_str(), str.substr(3).c_str(), CDate(20, 6, 2026));
        }
        if (c.pszBoxBorrower)
            m_lib.AddLoan("BOX", c.pszBoxBorrower, CDate(20, 6, 2026));
        // Also sets m_nEmptied back to 0. Otherwise ReturnAtDesk would find its wait already
        // satisfied by the previous case and go on before this return had ended.
        ClearReceived();

        auto pDetail = NewDetail(true, "C1");
        ReturnAtDesk(*pDetail);
        EXPECT_FALSE(pDetail->IsFailed());
        EXPECT_EQ(pDetail->GetInfoMessage(), c.strMessage);
        EXPECT_EQ(StatusesOf(2103), (std::vector<long>{0, 0, 1}));
        EXPECT_EQ(OnLoan("BOX"), c.pszBoxBorrower && !c.bBoxReturned);
        // One record for C1, and a second when the box came back with it.
        EXPECT_EQ(HistoryCount(), c.bBoxReturned ? 2 : 1);
        // The box leaves the list of the borrower at the desk with its item.
        const std::vector<std::string> aRemoved =
            c.bBoxReturned ? std::vector<std::string>{"C1", "BOX"} : std::vector<std::string>{"C1"};
        EXPECT_EQ(m_removed, aRemoved);
        ASSERT_EQ(m_boxesShown.size(), 1u);
        EXPECT_EQ(m_boxesShown[0].wShow, 1u);
        EXPECT_EQ(m_boxesShown[0].strCallNo, "MAP BOX");
        // The fixture reads the borrower while it handles the request, so a blank here for a
        // returned box shows that the panel is asked after the box's loan has gone.
        EXPECT_EQ(m_boxesShown[0].strBorrower, c.pszBoxBorrower && !c.bBoxReturned ? c.pszBoxBorrower : "");
        EXPECT_EQ(m_printBoxes, (std::vector<std::string>{"BOX"}));
        EXPECT_EQ(MembershipStatus("C1"), "X"); // no setting: left alone
    }
}

TEST_F(ReturnBoxTest, ItemOfNoBoxHidesTheBoxAndSaysNothing)
{
    AddBox("RB");
    m_lib.AddCopy("C9", "T000001");
    m_lib.AddLoan("C9", "B1", CDate(20, 6, 2026));
    auto pDetail = NewDetail(true, "C9");
    ReturnAtDesk(*pDetail);
    EXPECT_EQ(pDetail->GetInfoMessage(), "");
    // The panel still gets one request, with 0 for hide, so that a box shown for an earlier item
    // does not stay on display.
    ASSERT_EQ(m_boxesShown.size(), 1u);
    EXPECT_EQ(m_boxesShown[0].wShow, 0u);
    EXPECT_TRUE(m_printBoxes.empty());
    EXPECT_EQ(pDetail->GetResourceBox(), "");
}

TEST_F(ReturnBoxTest, MembershipIsMarkedOnlyWhenTheSettingIsGiven)
{
    AddBox("PB");
    m_lib.SetParameter("ReturnWithoutResBox", "R");
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    auto pMarked = NewDetail(true, "C1");
    ReturnAtDesk(*pMarked);
    EXPECT_EQ(MembershipStatus("C1"), "R");
    EXPECT_EQ(MembershipStatus("C2"), "X");

    // A blank setting means no marking; it must not be written as a blank STATUS, so C2 keeps its
    // "X".
    m_lib.SetParameter("ReturnWithoutResBox", "");
    m_lib.AddLoan("C2", "B1", CDate(20, 6, 2026));
    ClearReceived();
    auto pLeft = NewDetail(true, "C2");
    ReturnAtDesk(*pLeft);
    EXPECT_EQ(MembershipStatus("C2"), "X");
}

TEST_F(ReturnBoxTest, WithoutWindowTheLastItemStillReturnsTheBoxAndMarksItsMembership)
{
    AddBox("RB");
    m_lib.SetParameter("AutoRetBox", "T");
    m_lib.SetParameter("ReturnWithoutResBox", "R");
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    m_lib.AddLoan("BOX", "B1", CDate(20, 6, 2026));
    auto pDetail = NewDetail(false, "C1");
    ReturnWithoutWindow(*pDetail);
    EXPECT_FALSE(pDetail->IsFailed());
    // The same text as the desk gets in the matching case, but collected in the detail's no-window
    // message, as there is no panel to show it.
    EXPECT_EQ(pDetail->GetNoWindowMessage(), "Final item in resource box BOX.  Box automatically returned");
    EXPECT_FALSE(OnLoan("BOX"));
    EXPECT_EQ(MembershipStatus("C1"), "R");
    EXPECT_TRUE(m_boxesShown.empty());
    EXPECT_TRUE(m_enabled.empty());
    EXPECT_TRUE(m_removed.empty());
    // At the desk the detail names the box for the Print control; without a window it stays blank.
    EXPECT_EQ(pDetail->GetResourceBox(), "");
}

// The copy's BINDER flag decides here: the title is still of kind RB, which without the flag leads
// to the prompt. The fixture would have answered "individually", so the contents come back only
// because nothing is asked.
TEST_F(ReturnBoxTest, BinderReturnsItsContentsOnLoanWithNumberedNoticesAndNoPrompt)
{
    AddBox("RB", {{"BINDER", "T"}});
    m_lib.SetParameter("ReturnWithResBox", "B");
    m_lib.AddLoan("BOX", "B1", CDate(20, 6, 2026));
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    m_lib.AddLoan("C3", "B1", CDate(20, 6, 2026));
    auto pDetail = NewDetail(true, "BOX");
    ReturnAtDesk(*pDetail);

    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_TRUE(m_prompts.empty());
    for (const char* psz : {"BOX", "C1", "C3"})
        EXPECT_FALSE(OnLoan(psz)) << psz;
    EXPECT_EQ(HistoryCount(), 3);
    // The number is the content's place among the members, not a count of returns: C2 is not on
    // loan and still takes number 2. The blank notice at the end clears the text.
    EXPECT_EQ(m_notices, (std::vector<std::string>{"Processing resource box", "Processing resource box item 1",
                                                   "Processing resource box item 2",
                                                   "Processing resource box item 3", ""}));
    // Only the contents that came back are marked.
    EXPECT_EQ(MembershipStatus("C1"), "B");
    EXPECT_EQ(MembershipStatus("C2"), "X");
    EXPECT_EQ(MembershipStatus("C3"), "B");

    // Returned again with its contents all back: nothing to do.
    m_lib.AddLoan("BOX", "B1", CDate(20, 6, 2026));
    // This time only BOX is on loan, so there is neither a notice nor a prompt.
    ClearReceived();
    auto pAgain = NewDetail(true, "BOX");
    ReturnAtDesk(*pAgain);
    EXPECT_TRUE(m_notices.empty());
    EXPECT_TRUE(m_prompts.empty());
}

// A membership mark is written only under the lock of its record, and not
// for a content whose own return failed; the return itself goes on.
TEST_F(ReturnBoxTest, AMembershipIsMarkedOnlyUnderItsLockAndAfterTheItemsReturn)
{
    const std::string kNotMarked =
        "The item's resource box membership is in use at another workstation and was not marked.  ";
    {
        SCOPED_TRACE("an item returned on its own, its membership held at another desk");
        AddBox("PB");
        m_lib.SetParameter("ReturnWithoutResBox", "R");
        m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
        // This view must stay open until the return has ended, because it holds the lock that
        // keeps the worker from marking C1.
        CGrOwned other;
        ASSERT_TRUE(other.MustUse(1, 1));
        ASSERT_TRUE(other.Seek(other.Key("C1")));
        ASSERT_TRUE(other.Lock(1, -1));
        auto pDetail = NewDetail(true, "C1");
        ReturnAtDesk(*pDetail);
        EXPECT_FALSE(pDetail->IsFailed());
        EXPECT_FALSE(OnLoan("C1"));
        EXPECT_EQ(MembershipStatus("C1"), "X");
        EXPECT_EQ(pDetail->GetWarningMessage(), kNotMarked);
    }
    {
        SCOPED_TRACE("a binder's contents: one held at another desk, one whose loan is");
        // Blank again, so that a mark on the binder's contents could come only from
        // ReturnWithResBox.
        m_lib.SetParameter("ReturnWithoutResBox", "");
        m_lib.SetParameter("ReturnWithResBox", "B");
        m_lib.AddCopy("BND", "T000009", {{"BINDER", "T"}});
        CLGroupl members;
        for (const char* psz : {"C4", "C5"})
        {
            m_lib.AddCopy(psz, "T000001");
            CTestLibrary::AddRecord(members, {{"OWNING", "BND"}, {"OWNED", psz}, {"STATUS", "X"}}, {});
        }
        m_lib.AddLoan("BND", "B1", CDate(20, 6, 2026));
        m_lib.AddLoan("C4", "B1", CDate(20, 6, 2026));
        m_lib.AddLoan("C5", "B1", CDate(20, 6, 2026));
        CGrOwned otherMember;
        ASSERT_TRUE(otherMember.MustUse(1, 1));
        ASSERT_TRUE(otherMember.Seek(otherMember.Key("C4")));
        ASSERT_TRUE(otherMember.Lock(1, -1));
        // C5 is blocked at its loan rather than at its membership: its return fails, and its mark
        // must then stay "X" although the membership itself is free.
        CLoanBarcode otherLoan;
        ASSERT_TRUE(otherLoan.MustUse(1, 1));
        ASSERT_TRUE(otherLoan.Seek(otherLoan.Key("C5")));
        ASSERT_TRUE(otherLoan.Lock(1, -1));
        ClearReceived();
        auto pDetail = NewDetail(true, "BND");
        ReturnAtDesk(*pDetail);
        EXPECT_FALSE(OnLoan("C4"));
        EXPECT_EQ(MembershipStatus("C4"), "X") << "held at another desk";
        EXPECT_TRUE(OnLoan("C5"));
        EXPECT_EQ(MembershipStatus("C5"), "X") << "its return failed";
        // Searched for rather than compared whole, as the warning may hold further text besides
        // the one for C4.
        EXPECT_NE(pDetail->GetWarningMessage().str().find(kNotMarked), std::string::npos)
            << pDetail->GetWarningMessage().str();
    }
}

TEST_F(ReturnBoxTest, ResourceBoxContentsComeBackOnlyWhenTheOperatorSaysSo)
{
    AddBox("RB");
    struct Case
    {
        const char* pszName;
        int nAnswer;
        bool bImport;
        bool bContentsBack;
    };
    const Case aCases[] = {
        {"individually", CCirculationPrompt::ANSWER_SECOND, false, false},
        {"automatically", CCirculationPrompt::ANSWER_FIRST, false, true},
        {"import: the contents have lines of their own", CCirculationPrompt::ANSWER_FIRST, true, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        m_lib.AddLoan("BOX", "B1", CDate(20, 6, 2026));
        m_lib.AddLoan("C2", "B1", CDate(20, 6, 2026));
        ClearReceived();
        // Used by the desk window only; the import window answers every prompt with the first
        // button. The import row therefore says "automatically" and C2 must still stay out.
        m_nAnswer = c.nAnswer;
        auto pDetail = c.bImport ? NewImportDetail("BOX") : NewDetail(true, "BOX");
        // Works for the import detail too, since both windows feed the same running set and
        // counter.
        ReturnAtDesk(*pDetail);
        EXPECT_FALSE(pDetail->IsFailed());
        EXPECT_FALSE(OnLoan("BOX"));
        EXPECT_EQ(OnLoan("C2"), !c.bContentsBack);
        ASSERT_EQ(m_prompts.size(), 1u);
        const CCirculationPrompt& prompt = m_prompts[0];
        EXPECT_EQ(prompt.GetMessage1(), "Resource box.  Contents must be returned individually.");
        EXPECT_EQ(prompt.GetMessage2(), "OVERRIDE for all contents.");
        EXPECT_EQ(prompt.GetSound1(), "ReturnResbox.wav");
        EXPECT_EQ(prompt.m_nIcon, CCirculationPrompt::ICON_STOP);
        EXPECT_EQ(prompt.GetButton1Text(), "Return resource box items automatically");
        EXPECT_EQ(prompt.GetButton2Text(), "Return resource box items individually");
        EXPECT_EQ(StatusesOf(2106).back(), 1);
        // Where C2 stayed out, its loan is cleared so that the next case can lend it afresh.
        if (OnLoan("C2"))
        {
            CLoanBarcode loans;
            loans.MustUse(1, 1);
            loans.Zap();
        }
    }
}

// With no window there is nobody to ask, so the outcome is that of "individually": the box comes
// back, C2 stays on loan, and the message tells the caller that the item was a box.
TEST_F(ReturnBoxTest, BoxReturnedWithoutWindowKeepsItsContentsOutAndSaysItIsABox)
{
    AddBox("RB");
    m_lib.AddLoan("BOX", "B1", CDate(20, 6, 2026));
    m_lib.AddLoan("C2", "B1", CDate(20, 6, 2026));
    auto pDetail = NewDetail(false, "BOX");
    ReturnWithoutWindow(*pDetail);
    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_FALSE(OnLoan("BOX"));
    EXPECT_TRUE(OnLoan("C2"));
    EXPECT_EQ(pDetail->GetNoWindowMessage(), "Item is a resource box.  ");
}

} // namespace
