// The fixed-key table against an ordinary map: keys enough to grow the
// table several times (with and without room made first), keys that differ
// in one character only, keys of another length beside those of the first,
// a value that owns memory carried across each growth, a key made once
// whatever its later values, and a cleared table taking keys of a new
// length.
#include "FixedKeyTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{

// A barcode at full width, as a walk gives it.
std::string Barcode(int n)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%-14d", n);
    return sz;
}

void ExpectSame(const CFixedKeyTable<std::string>& table, const std::map<std::string, std::string>& mapWant)
{
    EXPECT_EQ(table.Size(), mapWant.size());
    for (const auto& [strKey, strWant] : mapWant)
    {
        const std::string* pGot = table.Find(strKey);
        ASSERT_NE(pGot, nullptr) << "[" << strKey << "]";
        EXPECT_EQ(*pGot, strWant) << "[" << strKey << "]";
    }
}

} // namespace

TEST(CFixedKeyTableTest, HoldsWhatAMapHolds)
{
    for (const size_t nReserve : {size_t{0}, size_t{6000}})
    {
        SCOPED_TRACE(nReserve);
        CFixedKeyTable<std::string> table;
        table.Reserve(nReserve);
        std::map<std::string, std::string> mapWant;
        EXPECT_EQ(table.Find(Barcode(1)), nullptr) << "an empty table finds nothing";
        EXPECT_TRUE(table.IsEmpty());
        // 20,000 look-ups over 6,000 keys in a scattered order; the last
        // digit alone tells many keys apart. A value longer than a short
        // string lives on the heap and must survive each growth.
        for (int n = 0; n < 20000; ++n)
        {
            const std::string strKey = Barcode(100000 + (n * 7919) % 6000);
            const auto [pValue, bNew] = table.TryEmplace(strKey);
            const bool bWantNew = mapWant.count(strKey) == 0;
            EXPECT_EQ(bNew, bWantNew) << strKey;
            if (bNew)
                *pValue = "the first value given to key " + strKey;
            else
                pValue->append("+");
            mapWant[strKey] = *pValue;
        }
        // Keys of other lengths, the empty one among them, are kept apart.
        for (const char* pszOther : {"", "100001", "100001         x"})
        {
            EXPECT_TRUE(table.TryEmplace(pszOther).second) << pszOther;
            table[pszOther] = std::string("other ") + pszOther;
            mapWant[pszOther] = std::string("other ") + pszOther;
        }
        ExpectSame(table, mapWant);
        for (const std::string& strAbsent : {Barcode(99), Barcode(106000), std::string("x"), std::string("1000")})
            EXPECT_FALSE(table.Contains(strAbsent)) << strAbsent;

        table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_FALSE(table.Contains(Barcode(100000)));
        // After a clear the first key sets the length again.
        table["AB"] = "two";
        table["ABC"] = "three";
        ExpectSame(table, {{"AB", "two"}, {"ABC", "three"}});
    }
}
