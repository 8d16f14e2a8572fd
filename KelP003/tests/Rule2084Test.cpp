// Loan worker 2084: the loan type, limit category and part-day flag it leaves
// in the detail for the workers after it, and book-hire items kept for
// book-hire members.
#include "Rule2080ChainFixture.h"

#include "rules/2084Component.h"

using namespace rules_test;

namespace {

// The records cover both sides of each decision in 2084: a book-hire and a part-day category with
// different limit categories, a borrower who is a book-hire member, and copies whose loan status
// leads to them.
class Rule2084Test : public CLoanRuleTest
{
protected:
    Rule2084Test()
    {
        m_library.AddLoanCategory("H", "Book hire", {{"BOOKHIRE", "T"}, {"LIMITCAT", "3"}});
        m_library.AddLoanCategory("P", "Period", {{"PARTDAY", "T"}, {"LIMITCAT", "2"}});
        m_library.AddBorrower("BH", {{"BHMEMBER", "T"}});
        m_library.AddCopy("HIRE", "T1", {{"LOANSTATUS", "H"}, {"ISBOOKHIRE", "T"}});
        // No category Z is added, so this copy has a loan type that is not on file. The loan must
        // still pass, with the loan type and limit category left empty.
        m_library.AddCopy("ODD", "T1", {{"LOANSTATUS", "Z"}});
        m_library.AddCopy("PER", "T1", {{"LOANSTATUS", "P"}});
    }
};

TEST_F(Rule2084Test, LoanTypeLimitCategoryAndPartDayLeftForTheWorkersAfter)
{
    // The refusal names the item, so this text fits only the cases that lend HIRE.
    const std::string strRefused = Text(IDS_2084_ITEM).str() + " HIRE " + Text(IDS_2084_BOOKHIRE_REFUSED).str() + "  ";
    struct Case
    {
        const char* pszName;
        const char* pszItem;
        const char* pszBorrower;
        const char* pszTempLoanType; // null: a catalogued copy
        // Becomes the LimitBH parameter. With it off, a member's book-hire loan gets an empty
        // limit category; with it on, it gets category 3 from H.
        bool bLimitBH;
        bool bImport;
        const char* pszLoanType;
        const char* pszLimitCat;
        bool bMember;
        bool bPartDay;
        size_t nPrompts;
        std::string strError;
        long nEnd;
    };
    // The last two cases differ only in the import flag. At the desk a non-member is refused with
    // an error text, no prompt and end status 107; in import the same loan raises one prompt and
    // goes on with 7. The limit category stays empty in both, although LimitBH is on.
    const Case aCases[] = {
        {"loan type not on file", "ODD", kBorrower, nullptr, false, false, "", "", false, false, 0, "", 7},
        {"ordinary item", "C1", kBorrower, nullptr, false, false, "A", "1", false, false, 0, "", 7},
        {"part-day loan type", "PER", kBorrower, nullptr, false, false, "P", "2", false, true, 0, "", 7},
        {"book hire for a member, not counted", "HIRE", "BH", nullptr, false, false, "H", "", true, false, 0, "", 7},
        {"book hire for a member, counted", "HIRE", "BH", nullptr, true, false, "H", "3", true, false, 0, "", 7},
        {"temporary item of a book-hire type for a member", "TMP1", "BH", "H", true, false, "H", "3", true, false, 0,
         "", 7},
        {"book hire for a non-member at the desk", "HIRE", kBorrower, nullptr, true, false, "H", "", false, false, 0,
         strRefused, 107},
        {"book hire for a non-member in import", "HIRE", kBorrower, nullptr, true, true, "H", "", false, false, 1, "",
         7},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        m_library.SetParameter("LimitBH", c.bLimitBH ? "T" : "F");
        // A new detail for each case keeps flags such as the temporary item or book-hire member
        // from reaching the next one.
        CLoanDetail detail(m_window.GetSafeHwnd(), false, nullptr);
        detail.SetHelper(&m_helper);
        detail.SetBorrower(c.pszBorrower);
        detail.SetBarcode(c.pszItem);
        detail.SetLoanDate(m_dToday);
        detail.SetImport(c.bImport);
        if (c.pszTempLoanType)
        {
            // TMP1 is not added as a copy here, so its loan type H comes from the detail and not
            // from a copy record.
            detail.SetTempItem(1);
            detail.SetTempLoanType(c.pszTempLoanType);
        }
        detail.SetLimitCat("9"); // whatever an earlier look left
        m_vecPrompts.clear();
        RunChain("2084", detail);

        EXPECT_EQ(EndOf(2084), c.nEnd);
        EXPECT_EQ(detail.GetLoanType(), c.pszLoanType);
        EXPECT_EQ(detail.GetLimitCat(), c.pszLimitCat);
        EXPECT_EQ(detail.IsBookHireMember(), c.bMember);
        EXPECT_EQ(detail.IsPartDay(), c.bPartDay);
        EXPECT_EQ(detail.GetErrorMessage(), c.strError);
        // This has to be an ASSERT, as the checks below read the first prompt and would index an
        // empty vector if none came.
        ASSERT_EQ(m_vecPrompts.size(), c.nPrompts);
        if (c.nPrompts)
        {
            EXPECT_EQ(m_vecPrompts[0].GetMessage1(),
                      Text(IDS_2084_ITEM).str() + " HIRE " + Text(IDS_2084_IS_BOOKHIRE_ITEM).str() + ".  ");
            EXPECT_EQ(m_vecPrompts[0].GetMessage2(), Text(IDS_2084_BORROWER).str() + " " + kBorrower + " " +
                                                         Text(IDS_2084_NOT_MEMBER).str() + ".");
            EXPECT_EQ(m_vecPrompts[0].GetSound1(), "ItemReserved.wav");
            EXPECT_EQ(m_vecPrompts[0].GetButton1Text(), Text(IDS_2084_ALLOW));
            EXPECT_EQ(m_vecPrompts[0].GetButton2Text(), Text(IDS_2084_DO_NOT_ALLOW));
        }
    }
}

} // namespace
