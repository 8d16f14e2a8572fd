// The fine rule lookup, asked through the locator component "1030" and
// through the framework's CFineRule, over one rule tree; and the overdue
// fine of a loan computed from the schedule of the rule that applies.
#include "circfiles/1030Component.h"

#include "KELCPNT/FineRule.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LLoan.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

namespace {

class FineRuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_lib.SetToday(CDate(15, 6, 2026));
        // Rule tree: the category's item rule, the category's rule, a
        // membership type's rule, the event's general rule; a renewal rule.
        AddRule("O", "A", "", "X", "1");
        AddRule("O", "A", "", "", "2");
        AddRule("O", "", "STU", "", "3");
        AddRule("O", "", "", "", "4");
        AddRule("N", "", "", "", "5");
        m_lib.AddBorrower("B1", {{"BORRCAT", "A"}, {"MEMTYPE", "STU"}});
        m_lib.AddBorrower("B2", {{"BORRCAT", "C"}, {"MEMTYPE", "STU"}});
        m_lib.AddTitle("T000001");
        m_lib.AddCopy("CX", "T000001", {{"LOANSTATUS", "X"}});
        m_lib.AddCopy("CY", "T000001", {{"LOANSTATUS", "Y"}});
    }
    static void AddRule(const char* pszEvent, const char* pszBLC, const char* pszMemtype, const char* pszRLC,
                        const char* pszCode)
    {
        CLFinevnt rules;
        CTestLibrary::AddRecord(rules,
                                {{"EVENTID", pszEvent}, {"BLC", pszBLC}, {"MEMTYPE", pszMemtype}, {"RLC", pszRLC},
                                 {"FINECODE", pszCode}},
                                {});
    }
    // The code of the rule found, or "-" when none applies.
    static std::string CodeOf(CDBViewOuter* pRule)
    {
        if (!pRule)
            return "(no view)";
        return pRule->RecNo() == -1 ? "-" : pRule->GetString("FINECODE").str();
    }

    CTestLibrary m_lib;
};

TEST_F(FineRuleTest, LocatorFindsTheMostSpecificRuleAndWidens)
{
    struct Case
    {
        const char* pszType;
        const char* pszBLC;
        const char* pszMemtype;
        const char* pszRLC;
        const char* pszBorrower;
        const char* pszItem;
        const char* pszCode;
    };
    const Case aCases[] = {
        {"O", "A", "", "X", "", "", "1"},        // category and item category
        {"O", "A", "", "Y", "", "", "2"},        // the category's general rule
        {"O", "A", "", "", "", "", "2"},         // no item category: the same seek twice
        {"O", "B", "STU", "", "", "", "3"},      // category without a rule: membership type
        {"O", "B", "OTH", "Y", "", "", "4"},     // neither: the event's general rule
        {"M", "A", "STU", "X", "", "", "-"},     // the event is never widened
        {"N", "A", "", "", "", "", "5"},
        {"O", "", "", "", "B1", "CX", "1"},      // values from the borrower and the copy
        {"O", "", "", "", "B1", "CY", "2"},
        {"O", "", "", "", "B2", "CX", "3"},
        {"O", "A", "", "", "NOBODY", "NOITEM", "2"}, // not on file: the values stay
        {"O", "B", "", "", "B1", "", "2"},       // one given: both replaced by the borrower's
        {"O", "B", "OTH", "", "B1", "", "4"},    // both given: the borrower is not read
        {"O", "", "", "Y", "", "CX", "4"},       // an item category given: the copy is not read
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszType) + "/" + c.pszBLC + "/" + c.pszMemtype + "/" + c.pszRLC + "/" +
                     c.pszBorrower + "/" + c.pszItem);
        C1030Component locator;
        auto* pLocator = static_cast<IFineRuleLocator*>(locator.ConvertTo("IFineRuleLocator"));
        ASSERT_NE(pLocator, nullptr);
        EXPECT_EQ(pLocator->GetFineRule(), nullptr);
        pLocator->SetType(c.pszType);
        pLocator->SetBLC(c.pszBLC);
        pLocator->SetMemtype(c.pszMemtype);
        pLocator->SetRLC(c.pszRLC);
        pLocator->SetBorrower(c.pszBorrower);
        pLocator->SetBarcode(c.pszItem);
        ASSERT_TRUE(locator.Do(true));
        EXPECT_EQ(locator.m_bSucceeded, 1);
        EXPECT_EQ(CodeOf(pLocator->GetFineRule()), c.pszCode);
    }
}

TEST_F(FineRuleTest, FrameworkLookupAnswersTheSameQuestion)
{
    CFineRule forItem("O", "B1");
    forItem.SetItemBarcode("CX");
    EXPECT_EQ(CodeOf(forItem.FindFineRule()), "1");
    CFineRule membership("N", "B2");
    EXPECT_EQ(CodeOf(membership.FindFineRule()), "5");
    CFineRule renewal("M", "B1");
    EXPECT_EQ(CodeOf(renewal.FindFineRule()), "-");
}

TEST_F(FineRuleTest, OverdueFineFromTheScheduleOfTheRuleThatApplies)
{
    struct Case
    {
        const char* pszName;
        CDate dReturned;
        const char* pszMinimum;
        double dFine;
    };
    // Schedule 2 (category A, any item): 1.00 surcharge, 0.50 a day, 1.00 a
    // day after the second day.
    CLFineSch schedules;
    CTestLibrary::AddRecord(schedules,
                            {{"FINETYPE", "O"}, {"FINECODE", "2"}, {"FINELATE", "1.00"}, {"FINEDAILY", "0.50"},
                             {"FINEDAILY2", "1.00"}, {"SWITCHDAYS", "2"}},
                            {});
    m_lib.AddLoan("CY", "B1", CDate(10, 6, 2026), {{"LOANTYPE", "Y"}});
    const Case aCases[] = {
        {"on the due date", CDate(10, 6, 2026), "0", 0},
        {"one day", CDate(11, 6, 2026), "0", 1.5},
        {"two days, the first rate only", CDate(12, 6, 2026), "0", 2.0},
        {"three days, one at the second rate", CDate(13, 6, 2026), "0", 3.0},
        {"below the minimum", CDate(13, 6, 2026), "3.50", 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        {
            CLFineSch edit;
            edit.MustUse(1, 1);
            ASSERT_TRUE(edit.Seek(edit.Key("O", "2")));
            ASSERT_TRUE(edit.Lock(1, -1));
            ASSERT_TRUE(edit.OpenLogFile("2"));
            edit.Replace("FINEMIN", c.pszMinimum);
            edit.ReplaceRecord();
            edit.CloseLogFile();
            edit.Unlock(-1);
        }
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        ASSERT_TRUE(loans.Seek(loans.Key("CY")));
        EXPECT_NEAR(loans.CalculateFine(c.dReturned, nullptr), c.dFine, 1e-9);
    }
}

TEST_F(FineRuleTest, NoScheduleBehindTheRuleMeansNoFine)
{
    m_lib.AddLoan("CX", "B1", CDate(10, 6, 2026), {{"LOANTYPE", "X"}});
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    ASSERT_TRUE(loans.Seek(loans.Key("CX")));
    EXPECT_DOUBLE_EQ(loans.CalculateFine(CDate(20, 6, 2026), nullptr), 0);
}

} // namespace
