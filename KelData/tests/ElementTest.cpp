// List elements: files ordered by their time, titles ordered by location,
// classification and suffix.
#include "FileElement.h"
#include "ResourceElement.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(CFileElementTest, OrdersByLastModifiedWhateverTheNames)
{
    struct SCase
    {
        const char* pszName;
        std::int64_t nThis;
        std::int64_t nOther;
        int nResult;
    };
    // The cast comes before the shift, so the shift is done in 64 bits; the result is one more
    // than a signed 32-bit integer can hold.
    constexpr std::int64_t k2038 = std::int64_t(1) << 31;  // past January 2038
    // Worked example: 0 - (2^31 + 5) is -2147483653, which cut to 32 bits becomes +2147483643. The
    // "far apart" pair differs by 2^32, which would be cut to 0.
    const SCase aCases[] = {
        {"one second later", 1700000001, 1700000000, 1},
        {"one second earlier", 1700000000, 1700000001, -1},
        {"the same second", 1700000000, 1700000000, 0},
        // A 32-bit difference would turn these the wrong way round.
        {"default against after 2038", 0, k2038 + 5, -1},
        {"after 2038 against default", k2038 + 5, 0, 1},
        {"far apart", -k2038, k2038, -1},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // By name, element would sort after other in each case, so the rows expecting -1 or 0 fail
        // if the name is used.
        CFileElement element("b.txt");
        CFileElement other("a.txt");
        element.SetLastModified(c.nThis);
        other.SetLastModified(c.nOther);
        // Only one side gets a mode, and the expected results ignore it.
        element.SetCompareMode(7);
        EXPECT_EQ(element.Compare(other), c.nResult);
        EXPECT_EQ(other.Compare(element), -c.nResult);
    }
}

TEST(CFileElementTest, StartsWithItsNameAtTimeZero)
{
    const CFileElement element("a.txt");
    EXPECT_EQ(element.GetFileName(), "a.txt");
    EXPECT_EQ(element.GetLastModified().GetTime(), 0);
    EXPECT_EQ(element.GetCompareMode(), 0);
    EXPECT_EQ(CFileElement().GetFileName(), "");
    CFileElement changed;
    EXPECT_EQ(changed.SetLastModified(CTime(9)).GetTime(), 0);
    EXPECT_EQ(changed.SetFileName("x"), "");
}

TEST(CResourceElementTest, OrdersByLocationThenClassificationThenSuffix)
{
    struct SCase
    {
        const char* pszName;
        const char* aszThis[3];   // location, classification, suffix
        const char* aszOther[3];
        int nSign;
    };
    // The later fields pull against the deciding one: ADULT sorts before JUNIOR although 999 and
    // ZZZ sort after 100 and AAA. In "case counts", 'a' (0x61) sorts after 'A' (0x41).
    const SCase aCases[] = {
        {"location first", {"ADULT", "999", "ZZZ"}, {"JUNIOR", "100", "AAA"}, -1},
        {"then classification", {"ADULT", "500", "AAA"}, {"ADULT", "100", "ZZZ"}, 1},
        {"then suffix", {"ADULT", "500", "SMI"}, {"ADULT", "500", "JON"}, 1},
        {"case counts", {"adult", "500", "SMI"}, {"ADULT", "500", "SMI"}, 1},
        {"all equal", {"ADULT", "500", "SMI"}, {"ADULT", "500", "SMI"}, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CResourceElement element("T1");
        // Key, title and multiple differ between the two elements, so the "all equal" row gives 0
        // only if they are ignored.
        element.SetTitle("Zebra");
        element.SetMultiple(4);
        CResourceElement other("T2");
        other.SetTitle("Aardvark");
        element.SetLocation(c.aszThis[0]);
        element.SetClassification(c.aszThis[1]);
        element.SetSuffix(c.aszThis[2]);
        other.SetLocation(c.aszOther[0]);
        other.SetClassification(c.aszOther[1]);
        other.SetSuffix(c.aszOther[2]);
        const int n = element.Compare(other);
        // Reduces the result to its sign, so the check does not depend on its size.
        EXPECT_EQ((n > 0) - (n < 0), c.nSign);
    }
}
