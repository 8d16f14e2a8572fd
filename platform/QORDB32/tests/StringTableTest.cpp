/*
 * Parses an in-memory table: one blank or tab ends the number, so 301 keeps its second blank.
 */
#include "QORDB32/StringTable.h"

#include <gtest/gtest.h>

TEST(CStringTableTest, ParsesIdsEscapesAndComments)
{
    CStringTable table("Test", "# comment\n\n300 Item not on file.\r\n301  two\\nlines\n  302\tTab\n");
    EXPECT_STREQ(table.Find(300), "Item not on file.");
    EXPECT_STREQ(table.Find(301), " two\nlines");
    EXPECT_STREQ(table.Find(302), "Tab");
    EXPECT_EQ(table.Find(303), nullptr);
}
