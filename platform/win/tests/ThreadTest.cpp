// Thread priority levels: the UI thread's level reads back as set and is
// restored; levels outside the scale change nothing.
#include "win/Thread.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ThreadPriorityTest, LevelReadsBackAndOutOfScaleLevelsAreRefused)
{
    const int nBefore = GetCurrentThreadPriority();
    for (int nLevel : {THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_NORMAL})
    {
        SCOPED_TRACE(nLevel);
        ASSERT_TRUE(SetCurrentThreadPriority(nLevel));
        EXPECT_EQ(GetCurrentThreadPriority(), nLevel);
    }
    EXPECT_FALSE(SetCurrentThreadPriority(THREAD_PRIORITY_HIGHEST + 1));
    EXPECT_EQ(GetCurrentThreadPriority(), THREAD_PRIORITY_NORMAL);
    ASSERT_TRUE(SetCurrentThreadPriority(nBefore));

    // Another thread's level is its own.
    std::thread other([] { EXPECT_EQ(GetCurrentThreadPriority(), THREAD_PRIORITY_NORMAL); });
    ASSERT_TRUE(SetCurrentThreadPriority(THREAD_PRIORITY_BELOW_NORMAL));
    other.join();
    ASSERT_TRUE(SetCurrentThreadPriority(nBefore));
}
