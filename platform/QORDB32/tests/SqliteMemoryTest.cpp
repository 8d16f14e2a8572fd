// The small-block cache SQLite's memory comes from: blocks hold what they
// were asked for, are taken again after a release, stay bounded, move
// between threads, and are handed back when a thread ends, also when a
// block is released after that (a connection closed as its thread ends).
#include "QORDB32/internal/SqliteMemory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace qordb::sqlitememory;

TEST(SqliteMemory, BlocksHoldWhatWasAskedAndAreTakenAgain)
{
    struct SCase
    {
        int nAsk;
        bool bCached;
    };
    const SCase aCases[] = {{1, true},    {2, true},     {31, true},    {32, true},  {33, true}, {200, true},
                            {1023, true}, {1024, true},  {1025, false}, {4000, false}, {0, true}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.nAsk);
        void* p = Allocate(c.nAsk);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        const int nUsable = UsableSize(p);
        EXPECT_GE(nUsable, c.nAsk);
        std::memset(p, 0x5a, static_cast<size_t>(nUsable));
        const size_t nBefore = CachedBlocks();
        Release(p);
        EXPECT_EQ(CachedBlocks(), nBefore + (c.bCached ? 1 : 0));
        void* pAgain = Allocate(c.nAsk);
        if (c.bCached)
        {
            EXPECT_EQ(pAgain, p);
        }
        EXPECT_EQ(CachedBlocks(), nBefore);
        Release(pAgain);
    }
}

TEST(SqliteMemory, ReallocateKeepsTheContent)
{
    char* p = static_cast<char*>(Allocate(20));
    std::memcpy(p, "nineteen characters", 20);
    EXPECT_EQ(Reallocate(p, 30), p);  // fits the block it has
    char* pGrown = static_cast<char*>(Reallocate(p, 3000));
    ASSERT_NE(pGrown, nullptr);
    EXPECT_STREQ(pGrown, "nineteen characters");
    EXPECT_GE(UsableSize(pGrown), 3000);
    char* pSmall = static_cast<char*>(Reallocate(nullptr, 10));
    ASSERT_NE(pSmall, nullptr);
    Release(pSmall);
    Release(pGrown);
    Release(nullptr);
}

TEST(SqliteMemory, ListsStayBounded)
{
    std::vector<void*> a;
    for (int i = 0; i < 5000; ++i)
        a.push_back(Allocate(24));
    const size_t nBefore = CachedBlocks();
    for (void* p : a)
        Release(p);
    const size_t nKept = CachedBlocks() - nBefore;
    EXPECT_GT(nKept, 0u);
    EXPECT_LT(nKept, 5000u);
    // Taken again, the kept ones first, then fresh ones.
    a.clear();
    for (int i = 0; i < 5000; ++i)
        a.push_back(Allocate(24));
    EXPECT_EQ(CachedBlocks(), nBefore);
    for (void* p : a)
        Release(p);
}

// Released by a thread-local object destroyed after the thread's lists were
// handed back (it was made before them).
struct SLateRelease
{
    void* p = nullptr;
    ~SLateRelease() { Release(p); }
};
thread_local SLateRelease t_late;

TEST(SqliteMemory, BlocksMoveBetweenThreadsAndGoBackWhenOneEnds)
{
    std::vector<void*> a;
    for (int i = 0; i < 100; ++i)
        a.push_back(Allocate(48 + i));
    size_t nKeptThere = 0;
    std::thread t([&] {
        t_late.p = Allocate(40);
        for (void* p : a)
            Release(p);  // freed here, taken on the test's thread
        nKeptThere = CachedBlocks();
        void* p = Allocate(60);
        std::memset(p, 1, 60);
        Release(p);
    });
    t.join();
    EXPECT_EQ(nKeptThere, 100u);
    // The test's thread takes fresh blocks; nothing of the other's is left.
    void* p = Allocate(48);
    std::memset(p, 2, 48);
    Release(p);
}

TEST(SqliteMemory, SqliteUsesTheCache)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer SQLite keeps the C library's allocator";
#else
    qordb::ConfigureSqliteMemory();
    void* p = sqlite3_malloc(40);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(sqlite3_msize(p), 64u);  // the class of 64 bytes
    const size_t nBefore = CachedBlocks();
    sqlite3_free(p);
    EXPECT_EQ(CachedBlocks(), nBefore + 1);
#endif
}

}  // namespace
