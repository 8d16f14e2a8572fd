// The scoped holders of RecordLock.h: the logical-lock holder that says
// whether it got the lock (and gives it up and takes it again), and the
// logged append, which leaves no change log open however the fill ends.
#include "QORDB32/RecordLock.h"

#include "VUMAX32/LBorrow.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace
{

using namespace std::chrono_literals;

class ScopedLocksTest : public CLibraryTest
{
};

TEST_F(ScopedLocksTest, LogicalLockHolderTellsWhetherItHolds)
{
    CBorrBarcode mine;
    CBorrBarcode other;
    ASSERT_TRUE(mine.Use(1, 1));
    ASSERT_TRUE(other.Use(1, 1));
    {
        CHeldLogicalLock lock(mine, 50ms);
        EXPECT_TRUE(lock.IsHeld());
        EXPECT_FALSE(other.LogicalLock(1));
        lock.Release();
        EXPECT_FALSE(lock.IsHeld());
        ASSERT_TRUE(other.LogicalLock(1));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(lock.Take(100ms));
        EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms); // it retried before giving up
        other.LogicalUnlock();
        EXPECT_TRUE(lock.Take(50ms));
    }
    // Released with the scope.
    EXPECT_TRUE(other.LogicalLock(1));
    other.LogicalUnlock();
}

TEST_F(ScopedLocksTest, AppendLoggedClosesTheLogWhenTheFillThrows)
{
    CLBorrow borrowers;
    ASSERT_TRUE(borrowers.Use(1, 1));
    EXPECT_THROW(AppendLogged(borrowers, "X1", [] { throw std::runtime_error("fill failed"); }), std::runtime_error);
    // The view writes under a log of another title afterwards.
    EXPECT_TRUE(AppendLogged(borrowers, "X2", [&] { borrowers.Replace("BARCODE", "X2"); }));
    CBorrBarcode check;
    ASSERT_TRUE(check.Use(0, 1));
    EXPECT_TRUE(check.Seek(check.Key("X2")));
}

} // namespace
