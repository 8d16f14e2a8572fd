// Memory for large arrays (LargeArray.h): blocks either side of the size
// that is mapped apart, and a vector that grows across it.
#include "QORDB32/LargeArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(CLargeAllocator, BlocksOfEverySizeAreWholeAlignedAndGivenBack)
{
    for (const size_t nBytes : {size_t(1), size_t(4095), size_t(4) << 20, (size_t(4) << 20) + 1, size_t(9) << 20})
    {
        auto* p = static_cast<unsigned char*>(qormem::AllocateLarge(nBytes));
        ASSERT_NE(p, nullptr) << nBytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << nBytes;
        std::memset(p, 0xA5, nBytes);
        EXPECT_EQ(p[0], 0xA5);
        EXPECT_EQ(p[nBytes - 1], 0xA5);
        qormem::FreeLarge(p, nBytes);
    }
    qormem::FreeLarge(nullptr, size_t(9) << 20);
}

// Growing from the heap into mapped blocks and from one mapped block to a
// larger one keeps every value.
TEST(CLargeAllocator, AVectorGrowsAcrossTheMappedSizeWithItsValues)
{
    std::vector<uint64_t, CLargeAllocator<uint64_t>> a;
    const uint64_t nCount = 3'000'000;
    for (uint64_t n = 0; n < nCount; ++n)
        a.push_back(n * 2654435761u);
    uint64_t nWrong = 0;
    for (uint64_t n = 0; n < nCount; ++n)
        nWrong += a[n] != n * 2654435761u;
    EXPECT_EQ(nWrong, 0u);
    a.clear();
    a.shrink_to_fit();
    EXPECT_EQ(a.capacity(), 0u);
}

}  // namespace
