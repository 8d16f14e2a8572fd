// The count of a ranking by itself: counts and the order of the entries
// over more keys than the first table holds (it grows while counting) and
// keys too long to live in a slot.
#include "RankCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CRankCounterTest, CountsAndOrdersManyShortAndLongKeys)
{
    // Key i: short for most, longer than a slot holds for every seventh;
    // i loans each. Written from the highest key down, so that record order
    // is the reverse of key order.
    constexpr int kKeys = 3000;
    auto key = [](int i) {
        const std::string str = std::to_string(100000 + i);
        return i % 7 == 0 ? "LONG-KEY-OF-A-TITLE-" + str : "K" + str;
    };
    CRankCounter counter;
    for (int i = kKeys; i >= 1; --i)
        for (int n = 0; n < i % 5 + 1; ++n)
            counter.AddHistory(key(i), "W" + std::to_string(100000 + i) + "-" + std::to_string(9 - n));
    // Current loans: of a key the history has, then two of their own.
    counter.AddLoan(key(1));
    counter.AddLoan("ONLY-LENT-2");
    counter.AddLoan("ONLY-LENT-1");
    counter.AddLoan("ONLY-LENT-2");

    const std::vector<CRankCounter::SEntry> vecEntries = counter.Entries();
    ASSERT_EQ(vecEntries.size(), static_cast<size_t>(kKeys + 2));
    for (int i = 1; i <= kKeys; ++i)
    {
        // History keys in the order of their first place, W100001 first.
        const CRankCounter::SEntry& entry = vecEntries[static_cast<size_t>(i - 1)];
        ASSERT_EQ(*entry.pKey, key(i)) << i;
        EXPECT_EQ(entry.nCount, i % 5 + 1 + (i == 1 ? 1 : 0)) << i;
    }
    EXPECT_EQ(*vecEntries[kKeys].pKey, "ONLY-LENT-2");
    EXPECT_EQ(vecEntries[kKeys].nCount, 2);
    EXPECT_EQ(*vecEntries[kKeys + 1].pKey, "ONLY-LENT-1");
    EXPECT_EQ(vecEntries[kKeys + 1].nCount, 1);
}

// A borrower ranks at its first loan by title and copy; two borrowers who
// borrowed the same copy rank by which of those loans was written first,
// whichever of them was counted first.
TEST(CRankCounterTest, ABorrowerTakesThePlaceOfItsFirstLoanByTitleAndCopy)
{
    CRankCounter counter;
    counter.AddHistory("P3", "T5C1");
    counter.AddHistory("P1", "T9C1");
    counter.AddHistory("P2", "T1C2");
    counter.AddHistory("P1", "T1C1");
    counter.AddHistory("P3", "T1C1");
    counter.AddHistory("P1", "T1C1");  // the same place again: P1 keeps its first
    std::vector<std::string> vecKeys;
    for (const CRankCounter::SEntry& entry : counter.Entries())
        vecKeys.push_back(*entry.pKey + "=" + std::to_string(entry.nCount));
    EXPECT_EQ(vecKeys, (std::vector<std::string>{"P1=3", "P3=2", "P2=1"}));
}
