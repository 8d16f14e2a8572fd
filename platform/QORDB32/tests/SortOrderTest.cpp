/*
 * Checks that sort keys fold case yet keep blanks and byte length, while compacting drops blanks
 * and leaves case alone.
 */
#include "QORDB32/SortOrder.h"

#include <gtest/gtest.h>

TEST(CSortOrderTest, KeysFoldCaseKeepBlanksAndLength)
{
    EXPECT_STREQ(CSortOrder::ReOrder("Smith, John 2", false, false), "SMITH, JOHN 2");
    // A blank sorts before any letter, so "AB C" comes before "ABC".
    EXPECT_LT(CSortOrder::ReOrder("ab c"), CSortOrder::ReOrder("ABC"));
    EXPECT_EQ(CSortOrder::ReOrder("apple"), CSortOrder::ReOrder("APPLE"));
    // Three letters, two UTF-8 bytes for the accented one and the trailing blank make 6.
    EXPECT_EQ(CSortOrder::ReOrder("caf\xc3\xa9 ").GetLength(), 6);
    EXPECT_STREQ(CSortOrder::ReOrder(nullptr), "");
}

TEST(CSortOrderTest, CompactDropsBlanks)
{
    EXPECT_STREQ(CSortOrder::Compact(" 823.914 SMI  a\tb", 0), "823.914SMIab");
    EXPECT_STREQ(CSortOrder::Compact("   ", 0), "");
}
