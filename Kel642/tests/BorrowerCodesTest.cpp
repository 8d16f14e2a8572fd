// The borrowers of a run by code (BorrowerCodes.h): many codes found again
// as the table grows, codes that differ only in length or a blank, and
// codes longer than a slot holds.
#include "BorrowerCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(CBorrowerCodes, EveryCodeFindsItsOwnBorrowerAsTheTableGrows)
{
    CBorrowerCodes codes;
    std::vector<std::string> aCodes;
    for (int n = 0; n < 5000; ++n)
        aCodes.push_back("P" + std::to_string(n));
    // Codes alike but for their length, a leading blank, a NUL, or past
    // what a slot holds.
    for (const char* psz : {"", " P1", "P1 ", "P10000000000000", "P1000000000000000000"})
        aCodes.push_back(psz);
    aCodes.push_back(std::string("P1\0", 3));
    for (size_t n = 0; n < aCodes.size(); ++n)
    {
        ASSERT_EQ(codes.Find(aCodes[n]), nullptr) << aCodes[n];
        codes.Add(aCodes[n], {static_cast<uint32_t>(n), n % 3 != 0});
    }
    size_t nWrong = 0;
    for (size_t n = 0; n < aCodes.size(); ++n)
    {
        const CBorrowerCodes::SFound* p = codes.Find(aCodes[n]);
        nWrong += !p || p->nPlace != n || p->bPasses != (n % 3 != 0);
    }
    EXPECT_EQ(nWrong, 0u);
    for (const char* psz : {"P5000", "P", "p1", "P1000000000000001"})
        EXPECT_EQ(codes.Find(psz), nullptr) << psz;
}

} // namespace
