// Thread priority levels: the UI thread's level reads back as set and is
// restored; levels outside the scale change nothing. The count of hand-offs
// between threads: what wakes another thread counts, what stays on one
// thread does not.
#include "win/Thread.h"

#include "testing/TestWindow.h"
#include "win/DeferredPost.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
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

// Each case runs its work on a thread of its own (or the UI thread) while
// the UI thread pumps, and counts the hand-offs it made.
TEST(ThreadHandOffTest, WhatWakesAnotherThreadIsCounted)
{
    constexpr UINT WM_TOLD = WM_USER + 81;
    CTestWindow window;
    window.OnMessage(WM_TOLD, [](WPARAM, LPARAM l) -> LRESULT { return l + 1; });
    const HWND hWnd = window.GetSafeHwnd();
    struct SCase
    {
        const char* pszName;
        bool bWorker;               // on a thread of its own, or on the UI thread
        std::function<void()> fnWork;
        size_t nMessages;           // WM_TOLD the window receives
        long nHandOffs;
    };
    const SCase aCases[] = {
        {"a post on the UI thread stays there", false, [&] { ::PostMessage(hWnd, WM_TOLD, 0, 1); }, 1, 0},
        {"a send on the UI thread is a call", false, [&] { (void)::SendMessage(hWnd, WM_TOLD, 0, 1); }, 1, 0},
        {"a post from a worker wakes the UI thread once", true, [&] { ::PostMessage(hWnd, WM_TOLD, 0, 1); }, 1, 1},
        {"deferred posts go with the next post, in one", true,
         [&] {
             ::PostMessageDeferred(hWnd, WM_TOLD, 0, 1);
             ::PostMessageDeferred(hWnd, WM_TOLD, 0, 2);
             ::PostMessage(hWnd, WM_TOLD, 0, 3);
         },
         3, 1},
        {"deferred posts flushed are one", true,
         [&] {
             ::PostMessageDeferred(hWnd, WM_TOLD, 0, 1);
             ::PostMessageDeferred(hWnd, WM_TOLD, 0, 2);
             FlushPostedMessages();
         },
         2, 1},
        {"a send from a worker goes there and its answer back", true,
         [&] { EXPECT_EQ(::SendMessage(hWnd, WM_TOLD, 0, 1), 2); }, 1, 2},
        {"an event set with nobody waiting wakes nobody", true,
         [&] {
             CEvent event(FALSE, FALSE);
             event.SetEvent();
             EXPECT_TRUE(event.Lock(0));
         },
         0, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        window.ClearReceived();
        const long nBefore = GetThreadHandOffs();
        if (c.bWorker)
        {
            std::atomic<bool> bDone{false};
            std::thread worker([&] {
                c.fnWork();
                bDone.store(true);
            });
            EXPECT_TRUE(PumpMessagesUntil([&] { return bDone.load(); }, CTestWindow::kDefaultWaitMs));
            worker.join();
        }
        else
            c.fnWork();
        if (c.nMessages)
            EXPECT_TRUE(window.WaitForMessage(WM_TOLD, c.nMessages));
        EXPECT_EQ(window.Received(WM_TOLD).size(), c.nMessages);
        EXPECT_EQ(GetThreadHandOffs() - nBefore, c.nHandOffs);
    }
}

// The UI thread waiting on an event pumps; a worker that sets it wakes the
// UI thread, one hand-off. The worker starts from a message the wait itself
// handles, so the UI thread is surely waiting by then.
TEST(ThreadHandOffTest, AnEventSetForTheWaitingUIThreadIsOneHandOff)
{
    constexpr UINT WM_START_SETTER = WM_USER + 82;
    CEvent event(FALSE, FALSE);
    std::thread setter;
    CTestWindow window;
    window.OnMessage(WM_START_SETTER, [&](WPARAM, LPARAM) -> LRESULT {
        setter = std::thread([&] { event.SetEvent(); });
        return 0;
    });
    const long nBefore = GetThreadHandOffs();
    ASSERT_TRUE(::PostMessage(window.GetSafeHwnd(), WM_START_SETTER, 0, 0));
    EXPECT_TRUE(event.Lock(CTestWindow::kDefaultWaitMs));
    ASSERT_TRUE(setter.joinable());
    setter.join();
    EXPECT_EQ(GetThreadHandOffs() - nBefore, 1);
}
