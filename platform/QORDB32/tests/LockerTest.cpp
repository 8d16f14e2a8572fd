// Numbered application locks and persistent flags.
#include "QORDB32/Flag.h"
#include "QORDB32/Locker.h"
#include "testing/TempRuntime.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <thread>

namespace {

// Gives a test its own temporary library home, which must exist before a lock or flag is used.
class CLockerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home.emplace();
        ASSERT_FALSE(Home().empty());
    }
    void TearDown() override
    {
        // Locks go first, while the home still exists; a lock left held would carry over into the
        // next test.
        CLocker::Close();
        m_home.reset();
    }
    const std::string& Home() const { return m_home->Home(); }
    std::optional<CTempLibraryHome> m_home;
};

TEST_F(CLockerTest, NumberedLockExcludesThreadsAndProcesses)
{
    ASSERT_TRUE(CLocker::Lock(197, 0));
    bool bOtherThread = true;
    // Starting from true, the result can only turn false if the thread ran and was refused; join
    // makes it readable here.
    std::thread([&] { bOtherThread = CLocker::Lock(197, 0); }).join();
    EXPECT_FALSE(bOtherThread);
    EXPECT_TRUE(CLocker::Lock(257, 0));

    auto childCanLock = [](long n) {
        // The child leaves through _exit, so the test program's exit handlers do not run twice. A
        // child that dies otherwise counts as refused.
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(CLocker::Lock(n, 0) ? 0 : 1);
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
    };
    EXPECT_FALSE(childCanLock(197));
    CLocker::Unlock(197);
    EXPECT_TRUE(childCanLock(197));
    EXPECT_FALSE(childCanLock(257));
    CLocker::Close();
    EXPECT_TRUE(childCanLock(257));
}

TEST_F(CLockerTest, HeldLockerWaitsABoundedTimeAndReleasesAtTheEnd)
{
    // Even the thread that holds 197 cannot take it again, so the waiter below runs out its 50.
    ASSERT_TRUE(CLocker::Lock(197, 0));
    {
        // Held here: the taker gives up once its bound has passed.
        const CHeldLocker waiter(197, 50);
        EXPECT_FALSE(waiter.IsHeld());
    }
    // The holder lets go while the taker waits: the taker gets it.
    std::thread holder([] { CLocker::Unlock(197); });
    {
        // Unlock works from a thread other than the taker, and it may come before or during this
        // wait.
        const CHeldLocker waiter(197, 10000);
        holder.join();
        EXPECT_TRUE(waiter.IsHeld());
        bool bOtherThread = true;
        std::thread([&] { bOtherThread = CLocker::Lock(197, 0); }).join();
        EXPECT_FALSE(bOtherThread);
    }
    // Released with its scope.
    EXPECT_TRUE(CLocker::Lock(197, 0));
}

TEST_F(CLockerTest, FlagPersists)
{
    EXPECT_FALSE(CFlag("KEL_330_REBUILT").Get());
    CFlag("KEL_330_REBUILT").Set(true);
    // Found in lower case, so case does not matter in a flag's name.
    EXPECT_TRUE(CFlag("kel_330_rebuilt").Get());
    CFlag("KEL_330_REBUILT").Set(false);
    EXPECT_FALSE(CFlag("KEL_330_REBUILT").Get());
    EXPECT_FALSE(CFlag("OTHER").Get());
}

}  // namespace
