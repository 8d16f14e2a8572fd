// The sorted arrays: searching by halving, sorted insertion without
// duplicates, the set operations with every dropped element destroyed
// exactly once, and the sort on short and long ranges.
#include "SortedObArray.h"
#include "SortedStringArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{

// An element that counts how many of its kind were made and destroyed.
struct SCounted
{
    explicit SCounted(int n) : nValue(n) { ++s_nMade; }
    // A copy would be destroyed without having been counted as made, so copying is ruled out to
    // keep the two counters comparable.
    SCounted(const SCounted&) = delete;
    ~SCounted() { ++s_nDestroyed; }
    int Compare(const SCounted& other) const { return nValue < other.nValue ? -1 : nValue > other.nValue ? 1 : 0; }

    int nValue;
    static int s_nMade;
    static int s_nDestroyed;
};
int SCounted::s_nMade = 0;
int SCounted::s_nDestroyed = 0;

using CCountedArray = CSortedObArray<SCounted>;

class CSortedArrayTest : public ::testing::Test
{
protected:
    // The counters are static and outlast a single test, so each fixture starts them again from
    // zero.
    CSortedArrayTest() { SCounted::s_nMade = SCounted::s_nDestroyed = 0; }
    // Runs after the test body has returned, when its local arrays, keys and pointers are gone. A
    // leaked element leaves the destroyed count too low, a double delete makes it too high.
    ~CSortedArrayTest() override
    {
        // Every element made is destroyed, once.
        EXPECT_EQ(SCounted::s_nDestroyed, SCounted::s_nMade);
    }

    // The values must be distinct, in any order. A failed ASSERT leaves only this helper, not the
    // test that called it.
    static void Fill(CCountedArray& array, const std::vector<int>& values)
    {
        for (int n : values)
        {
            auto p = std::make_unique<SCounted>(n);
            // Starts as true, so the check below passes only if AddSorted itself clears the flag.
            bool bPresent = true;
            array.AddSorted(p, bPresent);
            ASSERT_FALSE(bPresent) << n;
        }
    }

    static std::vector<int> Values(const CCountedArray& array)
    {
        std::vector<int> vec;
        for (int i = 0; i < array.GetSize(); ++i)
            vec.push_back(array[i]->nValue);
        return vec;
    }

    // Counts elements outside the arrays too, such as search keys and a pointer the caller still
    // holds.
    static int Live() { return SCounted::s_nMade - SCounted::s_nDestroyed; }
};

} // namespace

TEST_F(CSortedArrayTest, FindHalvesAndTellsWhereAMissingElementGoes)
{
    CCountedArray array;
    // A value no search here can give, so the 0 expected below proves that Find sets the position
    // even in an empty array.
    int nPosition = 99;
    const SCounted key(5);
    EXPECT_EQ(array.Find(key, nPosition), -1);
    EXPECT_EQ(nPosition, 0);

    Fill(array, {40, 10, 30, 20});
    EXPECT_EQ(Values(array), (std::vector<int>{10, 20, 30, 40}));
    struct SCase
    {
        int nKey;
        int nFound;
        int nPosition;
    };
    // A missing key gives -1 and the index where it would be inserted: 25 belongs between 20 at 1
    // and 30 at 2, so 2; 45 goes past the end, at 4.
    for (const SCase& c : {SCase{10, 0, 0}, {40, 3, 3}, {25, -1, 2}, {5, -1, 0}, {45, -1, 4}, {30, 2, 2}})
    {
        SCOPED_TRACE(c.nKey);
        const SCounted x(c.nKey);
        EXPECT_EQ(array.Find(x, nPosition), c.nFound);
        EXPECT_EQ(nPosition, c.nPosition);
    }
}

TEST_F(CSortedArrayTest, AnEqualElementIsReportedPresentAndLeftWithTheCaller)
{
    CCountedArray array;
    Fill(array, {1, 2, 3});
    // Remembered to show that the equal element already stored is neither replaced nor moved.
    SCounted* pFirst = array[1];
    auto p = std::make_unique<SCounted>(2);
    bool bPresent = false;
    EXPECT_EQ(array.AddSorted(p, bPresent), 1);
    EXPECT_TRUE(bPresent);
    ASSERT_NE(p, nullptr) << "the caller keeps the element";
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array[1], pFirst);
    // Three elements in the array and the refused one still held by p.
    EXPECT_EQ(Live(), 4);
    p.reset();
    // Inserted: the array has it, the caller's pointer is empty.
    auto q = std::make_unique<SCounted>(0);
    EXPECT_EQ(array.AddSorted(q, bPresent), 0);
    EXPECT_FALSE(bPresent);
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(Values(array), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CSortedArrayTest, SetOperationsDestroyEveryDroppedElementOnce)
{
    struct SCase
    {
        const char* pszName;
        std::vector<int> mine;
        std::vector<int> other;
        std::vector<int> vecAddAll;
        std::vector<int> vecSubtract;
        std::vector<int> vecIntersect;
    };
    const SCase aCases[] = {
        // This array the smaller, then the larger, then one side empty.
        {"smaller", {2, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {}, {2, 4}},
        {"larger", {1, 2, 3, 4, 5, 6}, {2, 6, 9}, {1, 2, 3, 4, 5, 6, 9}, {1, 3, 4, 5}, {2, 6}},
        {"other empty", {1, 2}, {}, {1, 2}, {1, 2}, {}},
        {"mine empty", {}, {7, 8}, {7, 8}, {}, {}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        using FnOperation = int (*)(CCountedArray&, CCountedArray&);
        // Lambdas without captures convert to plain function pointers, so the three operations
        // share one loop, each paired with the values it should leave.
        const std::pair<FnOperation, const std::vector<int>*> aOps[] = {
            {[](CCountedArray& a, CCountedArray& b) { return a.AddAll(b); }, &c.vecAddAll},
            {[](CCountedArray& a, CCountedArray& b) { return a.Subtract(b); }, &c.vecSubtract},
            {[](CCountedArray& a, CCountedArray& b) { return a.Intersect(b); }, &c.vecIntersect},
        };
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const int nBefore = Live();
            {
                CCountedArray mine;
                CCountedArray other;
                Fill(mine, c.mine);
                Fill(other, c.other);
                // Each operation returns the resulting size and empties the other array, whether
                // its elements were taken over or destroyed.
                EXPECT_EQ(aOps[i].first(mine, other), static_cast<int>(aOps[i].second->size()));
                EXPECT_EQ(Values(mine), *aOps[i].second);
                EXPECT_TRUE(other.IsEmpty());
                // Only what this array holds is alive.
                EXPECT_EQ(Live() - nBefore, mine.GetSize());
            }
            EXPECT_EQ(Live(), nBefore);
        }
    }
}

TEST_F(CSortedArrayTest, QuickSortOrdersShortAndLongRanges)
{
    // A fixed seed repeats the same shuffles on each run, so a failure can be reproduced.
    std::mt19937 random(46);
    for (int nCount : {0, 1, 2, 9, 10, 11, 12, 40, 257})
    {
        SCOPED_TRACE(nCount);
        // The first pass uses each value once; the second repeats 0, 1 and 2, so the longer ranges
        // are full of equal elements.
        for (int nDistinct : {nCount, 3})
        {
            std::vector<int> vec;
            for (int i = 0; i < nCount; ++i)
                vec.push_back(i % std::max(nDistinct, 1));
            std::shuffle(vec.begin(), vec.end(), random);
            CCountedArray array;
            for (int n : vec)
                array.Add(std::make_unique<SCounted>(n));
            array.Sort();
            std::sort(vec.begin(), vec.end());
            EXPECT_EQ(Values(array), vec) << "distinct " << nDistinct;
        }
    }
    // A range inside the array leaves the rest alone.
    CCountedArray array;
    for (int n : {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5})
        array.Add(std::make_unique<SCounted>(n));
    // Both bounds are inclusive: indexes 2 to 13 hold 7 down to -4 and are reversed, while 9 and 8
    // in front and -5 at index 14 stay put.
    array.QuickSort(2, 13);
    EXPECT_EQ(Values(array), (std::vector<int>{9, 8, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, -5}));
}

TEST(CSortedStringArrayTest, TextsSortByCharacterCodes)
{
    CSortedStringArray array;
    bool bPresent = false;
    for (const char* psz : {"b", "B", "a", " 7", "10", "K "})
        array.AddSorted(CText(psz), bPresent);
    // For a text already present the returned index is that of the stored one: " 7" and "10" come
    // before "B".
    EXPECT_EQ(array.AddSorted(CText("B"), bPresent), 2);
    EXPECT_TRUE(bPresent);
    std::vector<std::string> vec;
    for (int i = 0; i < array.GetSize(); ++i)
        vec.push_back(array[i]->str());
    // By code, the space comes before digits, digits before capitals and capitals before small
    // letters, so "K " precedes "a".
    EXPECT_EQ(vec, (std::vector<std::string>{" 7", "10", "B", "K ", "a", "b"}));
    EXPECT_EQ(array.Find(CText("K ")), 3);
    EXPECT_EQ(array.Find(CText("k ")), -1);
}
