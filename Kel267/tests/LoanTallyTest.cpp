// The loan tally against an ordinary map: keys enough to grow the table
// several times, keys that differ in one character only, keys of another
// length beside those of the first, a cleared tally taking keys of a new
// length, and records counted in batches.
#include "LoanTally.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{

// A title key and barcode at full width, as the history gives them.
std::string CopyKey(int nTitle, int nCopy)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%07d%-14d", nTitle, nCopy);
    return sz;
}

void ExpectSame(const CLoanTally& tally, const std::map<std::string, CLoanTally::SLoans>& mapWant)
{
    EXPECT_EQ(tally.Size(), mapWant.size());
    for (const auto& [strKey, want] : mapWant)
    {
        const CLoanTally::SLoans* pGot = tally.Find(strKey);
        ASSERT_NE(pGot, nullptr) << strKey;
        EXPECT_EQ(pGot->nBorrowed, want.nBorrowed) << strKey;
        EXPECT_EQ(pGot->nRenewed, want.nRenewed) << strKey;
    }
}

} // namespace

TEST(CLoanTallyTest, CountsPerKeyAsAMapDoes)
{
    CLoanTally tally;
    std::map<std::string, CLoanTally::SLoans> mapWant;
    EXPECT_EQ(tally.Find(CopyKey(1, 1)), nullptr) << "an empty tally finds nothing";
    // 20,000 records over 6,000 copies, in a scattered order; the last
    // digit of the barcode alone tells many copies apart.
    for (int n = 0; n < 20000; ++n)
    {
        const int nCopy = (n * 7919) % 6000;
        const std::string strKey = CopyKey(nCopy / 3, 100000 + nCopy);
        CLoanTally::SLoans& got = tally[strKey];
        CLoanTally::SLoans& want = mapWant[strKey];
        if (n % 5 == 0)
        {
            ++got.nRenewed;
            ++want.nRenewed;
        }
        else
        {
            ++got.nBorrowed;
            ++want.nBorrowed;
        }
    }
    // Keys of other lengths, the empty one among them, are kept apart.
    for (const char* pszOther : {"", "0000001", "00000011000001        x"})
    {
        tally[pszOther].nBorrowed += 2;
        mapWant[pszOther].nBorrowed += 2;
    }
    ExpectSame(tally, mapWant);
    for (const std::string& strAbsent : {CopyKey(1, 99), CopyKey(99999, 100001), std::string("x")})
        EXPECT_FALSE(tally.Contains(strAbsent)) << strAbsent;

    tally.Clear();
    EXPECT_EQ(tally.Size(), 0u);
    EXPECT_FALSE(tally.Contains(CopyKey(0, 100000)));
    // After a clear the first key sets the length again.
    tally["AB"].nRenewed = 4;
    tally["ABC"].nBorrowed = 1;
    ExpectSame(tally, {{"AB", {0, 4}}, {"ABC", {1, 0}}});
}

TEST(CLoanTallyTest, RecordsCountedInBatchesCountAsOneByOne)
{
    CLoanTally tally;
    std::map<std::string, CLoanTally::SLoans> mapWant;
    // 20,000 records over 6,000 copies, the batch filled and counted many
    // times over while the slots grow; keys longer than a slot holds come
    // between them, and a look-up by operator[] counts the batch first.
    for (int n = 0; n < 20000; ++n)
    {
        const int nCopy = (n * 7919) % 6000;
        std::string strKey = CopyKey(nCopy / 3, 100000 + nCopy);
        if (n % 97 == 0)
            strKey += "and a note too long for a slot";
        const bool bReturned = n % 5 != 0;
        tally.Count(strKey, bReturned);
        ++(bReturned ? mapWant[strKey].nBorrowed : mapWant[strKey].nRenewed);
        if (n % 1001 == 0)
        {
            ++tally[CopyKey(0, 100000)].nRenewed;
            ++mapWant[CopyKey(0, 100000)].nRenewed;
        }
    }
    tally.Flush();
    ExpectSame(tally, mapWant);
    EXPECT_FALSE(tally.Contains(CopyKey(1, 99)));

    // Cleared with records waiting: none of them counts afterwards.
    tally.Count(CopyKey(5, 5), true);
    tally.Clear();
    tally.Flush();
    EXPECT_EQ(tally.Size(), 0u);
}
