// Events and locks: auto- and manual-reset release, time-outs, pumping waits
// on the UI thread, the recursive critical section.
#include "testing/TestWindow.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr UINT WM_TEST_SET = WM_USER + 201;
constexpr int kWaiters = 3;
} // namespace

TEST(CEventTest, AutoResetReleasesOneWaiterPerSet)
{
    CEvent event; // auto-reset, not set
    std::atomic<int> nPassed{0};
    std::vector<std::thread> vecWaiters;
    for (int i = 0; i < kWaiters; ++i)
        vecWaiters.emplace_back([&] {
            // This wait has no time-out, so a waiter ends only when a set reaches it, and the
            // joins below return only after kWaiters sets have each released one.
            ASSERT_EQ(WaitForSingleObject(&event, INFINITE), WAIT_OBJECT_0);
            ++nPassed;
        });
    // Each set is followed by a wait for its waiter to pass, because setting an auto-reset event
    // that is still set adds nothing: two sets could then release one waiter and leave another
    // blocked.
    for (int nSet = 1; nSet <= kWaiters; ++nSet)
    {
        event.SetEvent();
        ASSERT_TRUE(PumpMessagesUntil([&] { return nPassed >= nSet; }, CTestWindow::kDefaultWaitMs));
        // The one that passed took the event with it, so no other waiter can.
        EXPECT_FALSE(event.IsSet()) << "after set " << nSet;
        // The pump stops at nSet or more, so the exact count is checked here: if the first set let
        // two waiters through, nPassed would be 2 against 1.
        EXPECT_EQ(nPassed, nSet);
    }
    for (auto& t : vecWaiters)
        t.join();
}

TEST(CEventTest, ManualResetReleasesAllWaiters)
{
    CEvent event(FALSE, TRUE);
    std::atomic<int> nPassed{0};
    std::vector<std::thread> vecWaiters;
    for (int i = 0; i < kWaiters; ++i)
        vecWaiters.emplace_back([&] {
            if (event.Lock(CTestWindow::kDefaultWaitMs))
                ++nPassed;
        });
    // No need to wait until the threads are blocked: the event stays set, so a waiter that starts
    // late passes too.
    event.SetEvent();
    for (auto& t : vecWaiters)
        t.join();
    EXPECT_EQ(nPassed, kWaiters);
    EXPECT_TRUE(event.IsSet()) << "stays set until reset";
    event.ResetEvent();
    EXPECT_EQ(WaitForSingleObject(&event, 0), WAIT_TIMEOUT);
}

TEST(CEventTest, InitialStateAndTimeouts)
{
    struct Case
    {
        BOOL bInitial;
        BOOL bManual;
        DWORD nFirst;
        DWORD nSecond;
    } cases[] = {
        {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {TRUE, FALSE, WAIT_OBJECT_0, WAIT_TIMEOUT}, // taken by the first wait
        {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
        {FALSE, TRUE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "initial " << c.bInitial << ", manual " << c.bManual);
        // Both waits use this one event, so the second sees what the first left: {TRUE, FALSE} is
        // taken at once, then times out after 5 ms.
        CEvent event(c.bInitial, c.bManual);
        EXPECT_EQ(WaitForSingleObject(&event, 0), c.nFirst);
        // Off the UI thread too, where the wait does not pump.
        DWORD nSecond = 0;
        std::thread([&] { nSecond = WaitForSingleObject(&event, 5); }).join();
        EXPECT_EQ(nSecond, c.nSecond);
    }
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(CEventTest, WaitOnUIThreadKeepsMessagesFlowing)
{
    CTestWindow wnd;
    CEvent event;
    wnd.OnMessage(WM_TEST_SET, [&](WPARAM, LPARAM) -> LRESULT {
        event.SetEvent();
        return 0;
    });
    // Joining first puts the message in the queue before the wait begins. Its handler runs on this
    // same thread, so a wait that did not pump would time out.
    std::thread([hWnd = wnd.GetSafeHwnd()] { ::PostMessage(hWnd, WM_TEST_SET); }).join();
    EXPECT_TRUE(event.Lock(CTestWindow::kDefaultWaitMs)) << "the message that sets the event was handled during the wait";
}

TEST(CCriticalSectionTest, IsRecursiveAndExcludesOtherThreads)
{
    CCriticalSection cs;
    {
        CSingleLock outer(&cs, TRUE);
        // A lock that was not recursive would block here against its own thread.
        CSingleLock inner(&cs, TRUE);
        EXPECT_TRUE(inner.IsLocked());
        EXPECT_TRUE(cs.IsLockedByCurrentThread());
    }
    EXPECT_FALSE(cs.IsLockedByCurrentThread());

    constexpr int kRounds = 20000;
    long nCount = 0; // guarded by cs
    auto fnAdd = [&] {
        for (int i = 0; i < kRounds; ++i)
        {
            CSingleLock lock(&cs, TRUE);
            ++nCount;
        }
    };
    std::thread t1(fnAdd), t2(fnAdd);
    // This thread competes as well, so the total is 3 * 20000 = 60000, and an update lost between
    // threads would leave it short.
    fnAdd();
    t1.join();
    t2.join();
    EXPECT_EQ(nCount, 3L * kRounds);
}

TEST(CSingleLockTest, UnlocksOnlyWhatItHolds)
{
    CCriticalSection cs;
    CSingleLock lock(&cs);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(lock.Unlock());
    EXPECT_TRUE(lock.Lock());
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(cs.IsLockedByCurrentThread());
}
