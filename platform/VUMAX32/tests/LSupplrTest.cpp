// Suppliers added by name get the next free code and are stood on.
#include "VUMAX32/LSupplr.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

namespace {

class CLSupplrTest : public CLibraryTest
{
};

TEST_F(CLSupplrTest, AddItemNumbersPastTheHighestCodeAndStandsOnTheNewSupplier)
{
    CLSupplr table;
    // A code of letters is no number to follow.
    CTestLibrary::AddRecord(table, {{"SUPCODE", "000007"}, {"SUPNAME", "Post Office"}}, {});
    CTestLibrary::AddRecord(table, {{"SUPCODE", "BOOKCO"}, {"SUPNAME", "Books & Co"}}, {});

    CSuppCode suppliers;
    ASSERT_TRUE(suppliers.Use(1, 1));
    EXPECT_EQ(suppliers.AddItem("  Daily News  "), "000008");
    EXPECT_EQ(suppliers.GetString("SUPCODE"), "000008");
    EXPECT_EQ(suppliers.GetString("SUPNAME"), "Daily News");
    // The view stands on the new record: a field written by any case of its
    // name goes there.
    suppliers.Replace("Account", "AC-1");
    suppliers.ReplaceRecord();
    EXPECT_EQ(suppliers.AddItem("Weekly Times"), "000009");
    EXPECT_TRUE(suppliers.AddItem("   ").IsEmpty()) << "a blank name adds nothing";

    CSuppName byName;
    ASSERT_TRUE(byName.Use(1, 1));
    ASSERT_TRUE(byName.Seek(byName.Key("Daily News")));
    EXPECT_EQ(byName.GetString("SUPCODE"), "000008");
    EXPECT_EQ(byName.GetString("ACCOUNT"), "AC-1");
    EXPECT_EQ(byName.RecCount(), 4);
}

}  // namespace
