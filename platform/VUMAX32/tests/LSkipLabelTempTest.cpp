// The label-skip table: as many blank positions as asked, none for 0 or
// less, refilled on every request; two tables never share a file, so
// erasing one leaves the other.
#include "VUMAX32/LSkipLabelTemp.h"
#include "testing/Library.h"


namespace
{

class CLSkipLabelTempTest : public CLibraryTest
{
};

int Count(CDBViewOuter& view)
{
    int n = 0;
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
        ++n;
    return n;
}

} // namespace

TEST_F(CLSkipLabelTempTest, GivesAsManyBlankPositionsAsAskedAndNoneForZeroOrLess)
{
    CLSkipLabelTemp table;
    ASSERT_TRUE(table.CreateView());
    for (auto [nAsked, nWant] : {std::pair{3, 3}, {0, 0}, {-1, 0}, {2, 2}})
    {
        SCOPED_TRACE(nAsked);
        CDBViewOuter* pView = table.GetSkipLabelCDB(nAsked);
        ASSERT_EQ(pView, &table);
        EXPECT_EQ(pView->RecNo() != -1, nWant > 0) << "stands on the first position";
        EXPECT_EQ(Count(*pView), nWant);
    }

    // A second table (another dialog) has a file of its own.
    CLSkipLabelTemp other;
    ASSERT_TRUE(other.CreateView());
    EXPECT_NE(other.GetName(), table.GetName());
    (void)other.GetSkipLabelCDB(5);
    EXPECT_EQ(Count(table), 2);

    table.Close();
    EXPECT_TRUE(table.EraseTable(1));
    EXPECT_EQ(Count(other), 5);
    other.Close();
    EXPECT_TRUE(other.EraseTable(1));
}
