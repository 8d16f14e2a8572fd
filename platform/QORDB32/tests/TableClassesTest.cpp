// The base library's own tables: loan rules keyed by borrower category then
// resource loan category, overflow texts, the application parameters.
#include "QORDB32/L2Appl.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/LangTables.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

namespace {

class CTableClassesTest : public CLibraryTest
{
};

TEST_F(CTableClassesTest, LoanRuleKeyIsBorrowerCategoryThenLoanType)
{
    Library().AddLoanCategory("A", "Standard");
    Library().AddLoanCategory("S", "Short loan");
    Library().AddDueDateRule("A", "S", 3);
    Library().AddDueDateRule("S", "A", 21);

    CLDueDate rules;
    ASSERT_TRUE(rules.MustUse(0, 1));
    ASSERT_TRUE(rules.Seek(rules.Key("A", "S")));
    EXPECT_EQ(rules.GetLong("PERIODDAYS"), 3);
    EXPECT_EQ(rules.GetString("LType->DESC"), "Short loan");
    EXPECT_EQ(rules.GetString("LOANTYPE_DESC"), "S Short loan");
    // the key joins the two letters directly, as callers build it
    ASSERT_TRUE(rules.Seek("SA"));
    EXPECT_EQ(rules.GetLong("PERIODDAYS"), 21);
    EXPECT_FALSE(rules.Seek(rules.Key("S", "S")));
}

TEST_F(CTableClassesTest, OverflowTextsByKey)
{
    {
        CLOverFlw texts;
        ASSERT_TRUE(texts.MustUse(1, 1));
        texts.SetOFlow("HSDIMSG", "New titles you may like");
        texts.SetOFlow("T000001SER001", "Part 3");
        texts.SetOFlow("HSDIMSG", "New titles for you");  // replaces, never duplicates
        EXPECT_EQ(texts.RecCount(), 2);
    }
    CLOverFlw texts;  // GetOFlow opens a closed view itself
    EXPECT_EQ(texts.GetOFlow("HSDIMSG", 0), "New titles for you");
    EXPECT_EQ(texts.GetSeriesPart("T000001SER001"), "Part 3");
    EXPECT_EQ(texts.GetOFlow("MISSING", 0), "");
}

TEST_F(CTableClassesTest, FingerprintModeFromTheApplicationParameters)
{
    CL2Appl appl;
    ASSERT_TRUE(appl.MustUse(1, 1));
    EXPECT_FALSE(appl.GoTop());
    EXPECT_FALSE(appl.GetBool("FP2"));  // a new library: no record, the first scheme
    CTestLibrary::AddRecord(appl, {{"FP2", "T"}, {"RECEIPTNO", "000100"}}, {});
    CL2Appl reopened;
    ASSERT_TRUE(reopened.MustUse(0, 1));
    ASSERT_TRUE(reopened.GoTop());
    EXPECT_TRUE(reopened.GetBool("FP2"));
}

TEST_F(CTableClassesTest, LanguageTableOfTheCurrentLanguage)
{
    CLLangXX french("fr");
    CTestLibrary::AddRecord(french, {{"TEXT", "Loan"}, {"XLAT", "Pret"}}, {});
    CLLangXX german("DE");
    CTestLibrary::AddRecord(german, {{"TEXT", "Loan"}, {"XLAT", "Ausleihe"}}, {});

    Library().SetParameter("LanguageCode", "FR");
    CLLangXX current;
    ASSERT_TRUE(current.MustUse(0, 1));
    ASSERT_TRUE(current.Seek(current.Key("Loan")));
    EXPECT_EQ(current.GetString("XLAT"), "Pret");
    EXPECT_EQ(current.RecCount(), 1);
}

}  // namespace
