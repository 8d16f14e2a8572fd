// Windows and messages: handles, posts and sends across threads, nested
// pumps, timers and registered message numbers.
#include "testing/TestWindow.h"
#include "win/DeferredPost.h"
#include "win/Sync.h"
#include "win/TimerClock.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
// Checks windows, posted and sent messages, nested pumps and timers as a UI thread and its workers
// use them. The tests run on the UI thread and pump through WaitForMessage, WaitFor,
// PumpMessagesUntil or a wait on an event, while workers use a window handle copied before they
// start. CTestWindow records what it receives and can be given answers or handlers, so the tests
// compare order, thread and result. A worker that sends to a live window must be joined only after
// the UI thread has pumped, since its send returns only when the window has answered.
constexpr UINT WM_TEST_A = WM_USER + 101;
constexpr UINT WM_TEST_B = WM_USER + 102;
constexpr UINT WM_TEST_MARK = WM_USER + 103;
} // namespace

TEST(CWndTest, HandleNamesLiveWindowOnlyAndIsNeverReused)
{
    // Kept outside the block so that the handle value outlives its window and can be tried when
    // stale.
    HWND hOld = nullptr;
    {
        CTestWindow wnd;
        hOld = wnd.GetSafeHwnd();
        ASSERT_NE(hOld, nullptr);
        EXPECT_EQ(CWnd::FromHandle(hOld), &wnd);
        EXPECT_TRUE(IsWindow(hOld));
    }
    EXPECT_EQ(CWnd::FromHandle(hOld), nullptr);
    EXPECT_FALSE(IsWindow(hOld));
    CTestWindow wndNew;
    // The new window may well occupy the memory of the old one, so a handle taken from the
    // object's address could come back; it must not.
    EXPECT_NE(wndNew.GetSafeHwnd(), hOld);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST(CWndTest, DestroyWindowSendsDestroyAndDestroysChildren)
{
    CTestWindow parent;
    CTestWindow child(&parent, 1001);
    // Destroying ends the windows but not the C++ objects, which stay on the stack, so their
    // counts and handles can still be read afterwards.
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_EQ(parent.Count(WM_DESTROY), 1u);
    EXPECT_EQ(child.Count(WM_DESTROY), 1u);
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    // The handle is already gone, so a second call has nothing to destroy and says so.
    EXPECT_FALSE(parent.DestroyWindow());
}

TEST(CWndTest, ChildrenAreFoundByControlId)
{
    CTestWindow dlg;
    // The tree is dlg with group (10) and button (IDOK), and edit (1005) inside group, so finding
    // edit from dlg takes a search below the direct children.
    CTestWindow group(&dlg, 10);
    CTestWindow edit(&group, 1005);
    CTestWindow button(&dlg, IDOK);
    EXPECT_EQ(dlg.GetDlgItem(IDOK), &button);
    EXPECT_EQ(dlg.GetDlgItem(1005), &edit) << "a control inside a group is found too";
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
    EXPECT_EQ(edit.GetParent(), &group);
    EXPECT_EQ(edit.GetDlgCtrlID(), 1005);

    // SetParent returns the former parent and moves the window: group no longer finds it, and dlg
    // now has three direct children, group, button and edit.
    EXPECT_EQ(edit.SetParent(&dlg), &group);
    EXPECT_EQ(group.GetDlgItem(1005), nullptr);
    EXPECT_EQ(dlg.GetChildren().size(), 3u);
    // SetDlgCtrlID returns the previous id, and lookups use the new one at once.
    EXPECT_EQ(edit.SetDlgCtrlID(1006), 1005);
    EXPECT_EQ(dlg.GetDlgItem(1006), &edit);
}

TEST(CWndTest, ChildDestroyedFirstUnlinksFromParent)
{
    CTestWindow dlg;
    {
        // Declared later and in an inner block, edit dies before its parent. It has to take itself
        // off the parent's list, or dlg would keep a pointer to a dead window.
        CTestWindow edit(&dlg, 1005);
        EXPECT_EQ(dlg.GetDlgItem(1005), &edit);
    }
    EXPECT_EQ(dlg.GetDlgItem(1005), nullptr);
    EXPECT_TRUE(dlg.GetChildren().empty());
}

TEST(CWndTest, WindowStateAnswersAsWin32)
{
    CTestWindow wnd;
    wnd.SetWindowText("Loans");
    EXPECT_EQ(wnd.GetWindowTextString(), "Loans");
    // Room for three characters and the terminating 0, so "Loans" is cut to "Loa" and the returned
    // length is 3, without the 0.
    char sz[4];
    EXPECT_EQ(wnd.GetWindowText(sz, sizeof sz), 3) << "truncated to the buffer with its terminating 0";
    EXPECT_STREQ(sz, "Loa");
    // WM_SETTEXT carries the text as a pointer in lParam; the length of 7 below is that of
    // "Returns", which shows that the message changed the title.
    EXPECT_EQ(wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Returns")), TRUE);
    EXPECT_EQ(wnd.GetWindowTextLength(), 7);

    // EnableWindow answers whether the window was disabled before the call, not whether the call
    // worked, so disabling an enabled window gives FALSE.
    EXPECT_FALSE(wnd.EnableWindow(FALSE)) << "was enabled";
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_TRUE(wnd.EnableWindow(TRUE)) << "was disabled";

    // ShowWindow likewise answers with the earlier visibility: TRUE when hiding a visible window,
    // FALSE when showing a hidden one.
    EXPECT_TRUE(wnd.ShowWindow(SW_HIDE)) << "was visible";
    EXPECT_FALSE(wnd.IsWindowVisible());
    EXPECT_FALSE(wnd.ShowWindow(SW_SHOWNA));
    EXPECT_TRUE(wnd.IsWindowVisible());

    CTestWindow other;
    wnd.SetFocus();
    // SetFocus returns the window that had the focus before, here wnd.
    EXPECT_EQ(other.SetFocus(), &wnd);
    EXPECT_EQ(CWnd::GetFocus(), &other);
    other.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr) << "a destroyed window loses the focus";
}

TEST(PostMessageTest, OrderIsKeptPerSender)
{
    constexpr int kPerThread = 500;
    CTestWindow wnd;
    HWND hWnd = wnd.GetSafeHwnd();
    // Each message names its sender in wParam and its place in that sender's sequence in lParam,
    // which is what the order check below reads.
    auto fnSender = [hWnd](WPARAM nSender) {
        for (int i = 0; i < kPerThread; ++i)
            ::PostMessage(hWnd, WM_TEST_A, nSender, i);
    };
    std::thread t1(fnSender, 1), t2(fnSender, 2);
    // Both senders can be joined before any pumping because a post does not wait for delivery; all
    // 1000 messages are handled afterwards.
    t1.join();
    t2.join();
    ASSERT_TRUE(wnd.WaitForMessage(WM_TEST_A, 2 * kPerThread));

    // Holds the next number due from each sender; index 0 is unused, as the senders are 1 and 2.
    // The two may interleave freely: 1:0, 2:0, 1:1 passes, but 1:1 before 1:0 stops the test.
    LPARAM nNext[3] = {0, 0, 0};
    for (const auto& r : wnd.Received(WM_TEST_A))
    {
        ASSERT_EQ(r.lParam, nNext[r.wParam]) << "sender " << r.wParam;
        ++nNext[r.wParam];
        EXPECT_EQ(r.thread, std::this_thread::get_id()) << "delivered on the UI thread";
    }
    EXPECT_EQ(nNext[1], kPerThread);
    EXPECT_EQ(nNext[2], kPerThread);
}

TEST(PostMessageTest, PostToDestroyedWindowIsDropped)
{
    CTestWindow marker;
    // Held by pointer so that the window can be destroyed in the middle of the test, with a
    // message still in the queue.
    auto pWnd = std::make_unique<CTestWindow>();
    HWND hGone = pWnd->GetSafeHwnd();
    // Queued while the window lives, due after it is gone.
    EXPECT_TRUE(::PostMessage(hGone, WM_TEST_A, 1, 0));
    pWnd.reset();
    EXPECT_FALSE(::PostMessage(hGone, WM_TEST_A, 2, 0)) << "a stale handle is refused";
    // A window made now must not receive what was meant for the old one.
    CTestWindow successor;
    ::PostMessage(marker.GetSafeHwnd(), WM_TEST_MARK);
    // The marker was posted after the message for the dead window, and one thread's posts keep
    // their order. Once it arrives, that earlier message has had its turn, so the count of 0 is
    // final.
    ASSERT_TRUE(marker.WaitForMessage(WM_TEST_MARK));
    EXPECT_EQ(successor.Count(WM_TEST_A), 0u);
}

TEST(SendMessageTest, FromWorkerReturnsUIThreadAnswer)
{
    CTestWindow wnd;
    std::thread::id handledOn;
    // Both parameters go into the answer, 4 * 100 + 2 = 402, so swapped or lost parameters would
    // show.
    wnd.OnMessage(WM_TEST_A, [&](WPARAM w, LPARAM l) {
        handledOn = std::this_thread::get_id();
        return static_cast<LRESULT>(w * 100 + l);
    });
    std::atomic<LRESULT> lAnswer{-1};
    std::thread worker([&, hWnd = wnd.GetSafeHwnd()] { lAnswer = ::SendMessage(hWnd, WM_TEST_A, 4, 2); });
    // Waits by pumping until the answer is stored. Joining first would deadlock: the worker waits
    // for the UI thread, which would be waiting for the worker.
    EXPECT_TRUE(wnd.WaitFor([&] { return lAnswer != -1; }));
    worker.join();
    EXPECT_EQ(lAnswer, 402);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST(SendMessageTest, WorksWhileUIThreadWaitsOnEvent)
{
    // The desk waits on a worker's event while the worker sends to the desk:
    // without a pumping wait this deadlocks.
    CTestWindow wnd;
    wnd.Answer(WM_TEST_A, 77);
    // Not signalled at first and reset only by hand, so it stays set even if the worker signals
    // before the wait begins.
    CEvent done(FALSE, TRUE);
    LRESULT lAnswer = 0;
    std::thread worker([&, hWnd = wnd.GetSafeHwnd()] {
        lAnswer = ::SendMessage(hWnd, WM_TEST_A);
        done.SetEvent();
    });
    // The wait must handle the worker's send while it blocks, since the event is set only after
    // that send has returned.
    EXPECT_EQ(WaitForSingleObject(&done, CTestWindow::kDefaultWaitMs), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(lAnswer, 77);
    EXPECT_EQ(wnd.Count(WM_TEST_A), 1u);
}

TEST(SendMessageTest, WorksWhileUIThreadPumpsInsideHandler)
{
    // The desk, inside a message handler, pumps until its chain is over; a
    // worker of the chain sends to the desk meanwhile.
    CTestWindow wnd;
    wnd.Answer(WM_TEST_B, 5);
    std::atomic<LRESULT> lAnswer{-1};
    // This handler is itself running inside a SendMessage, so WM_TEST_B is answered one level
    // deeper, in the nested pump. Its return value, TRUE if the pump saw the answer in time,
    // becomes the answer of the outer send.
    wnd.OnMessage(WM_TEST_A, [&](WPARAM, LPARAM) -> LRESULT {
        std::thread worker([&, hWnd = wnd.GetSafeHwnd()] { lAnswer = ::SendMessage(hWnd, WM_TEST_B); });
        bool bDone = PumpMessagesUntil([&] { return lAnswer != -1; }, CTestWindow::kDefaultWaitMs);
        worker.join();
        return bDone;
    });
    EXPECT_EQ(wnd.SendMessage(WM_TEST_A), TRUE);
    EXPECT_EQ(lAnswer, 5);
}

TEST(SendMessageTest, FromWorkerKeepsOrderAfterItsPosts)
{
    CTestWindow wnd;
    std::thread worker([hWnd = wnd.GetSafeHwnd()] {
        ::PostMessage(hWnd, WM_TEST_A);
        ::SendMessage(hWnd, WM_TEST_B);
    });
    // Waiting for the send alone is enough: if the order holds, the post made before it is already
    // in the record.
    ASSERT_TRUE(wnd.WaitForMessage(WM_TEST_B));
    worker.join();
    auto vec = wnd.Received();
    ASSERT_EQ(vec.size(), 2u);
    EXPECT_EQ(vec[0].message, WM_TEST_A);
    EXPECT_EQ(vec[1].message, WM_TEST_B);
}

// Deferred posts wait in their thread until it posts, sends, flushes, blocks
// waiting for an event or ends, and then arrive in their place among its
// messages: each case defers two messages, lets the UI thread pump while
// they wait (the thread held without an event), then sends them on.
TEST(PostMessageDeferredTest, WaitsForItsThreadAndKeepsItsPlace)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(HWND)> fnSendOn; // on the sender, after its two deferred posts
        std::vector<UINT> expected;         // what the window receives, in order
    };
    const SCase aCases[] = {
        {"a post sends them on before itself", [](HWND h) { ::PostMessage(h, WM_TEST_B); },
         {WM_TEST_A, WM_TEST_A, WM_TEST_B}},
        {"a send sends them on before itself", [](HWND h) { (void)::SendMessage(h, WM_TEST_B); },
         {WM_TEST_A, WM_TEST_A, WM_TEST_B}},
        {"a flush sends them on", [](HWND) { FlushPostedMessages(); }, {WM_TEST_A, WM_TEST_A}},
        {"the thread's end sends them on", [](HWND) {}, {WM_TEST_A, WM_TEST_A}},
        {"a wait for an event sends them on",
         [](HWND h) {
             // Nobody signals this event, so Lock gives up after its 1 ms; entering the wait is
             // what matters here, not its result.
             CEvent never(FALSE, TRUE);
             (void)never.Lock(1);
             ::PostMessage(h, WM_TEST_B);
         },
         {WM_TEST_A, WM_TEST_A, WM_TEST_B}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CTestWindow wnd;
        // Tells the UI thread that both posts have been deferred, so the check for silence does
        // not run too early.
        CEvent deferred(FALSE, TRUE);
        // Not an event: a wait for one would send the posts on.
        std::promise<void> sendOn;
        // The future is taken on the UI thread, while the lambda is being built, and then belongs
        // to the sender alone.
        std::thread sender([&, hWnd = wnd.GetSafeHwnd(), go = sendOn.get_future()] {
            EXPECT_TRUE(::PostMessageDeferred(hWnd, WM_TEST_A, 1));
            EXPECT_TRUE(::PostMessageDeferred(hWnd, WM_TEST_A, 2));
            deferred.SetEvent();
            // Holds the sender between deferring and sending on, which gives the UI thread time to
            // look for messages that came too soon.
            go.wait();
            c.fnSendOn(hWnd);
        });
        ASSERT_TRUE(deferred.Lock(CTestWindow::kDefaultWaitMs)); // pumps meanwhile
        PumpWaitingMessages();
        EXPECT_EQ(wnd.Received().size(), 0u) << "nothing arrives while the sender holds it";
        sendOn.set_value();
        // Where the last message expected is WM_TEST_A, two must be awaited, since the first would
        // already end the wait; a final WM_TEST_B comes once.
        ASSERT_TRUE(wnd.WaitForMessage(c.expected.back(), c.expected.back() == WM_TEST_A ? 2 : 1));
        sender.join();
        // One more pump after the sender has ended brings in any surplus, so a message delivered
        // twice would make the lists differ.
        PumpWaitingMessages();
        std::vector<UINT> received;
        for (const auto& r : wnd.Received())
            received.push_back(r.message);
        EXPECT_EQ(received, c.expected);
        // The message numbers of the two deferred posts are equal, so only wParam, 1 before 2,
        // tells whether they kept their order.
        EXPECT_EQ(wnd.Received(WM_TEST_A)[0].wParam, 1u);
    }
}

TEST(PostMessageDeferredTest, IsAPlainPostOnTheUIThreadAndRefusesAStaleHandle)
{
    CTestWindow wnd;
    // No flush, send or further post follows: on the UI thread, pumping alone has to deliver it.
    EXPECT_TRUE(::PostMessageDeferred(wnd.GetSafeHwnd(), WM_TEST_A));
    EXPECT_TRUE(wnd.WaitForMessage(WM_TEST_A));
    HWND hGone;
    {
        CTestWindow gone;
        hGone = gone.GetSafeHwnd();
    }
    // Starts as TRUE so that the FALSE checked below can only come from the call.
    BOOL bPosted = TRUE;
    std::thread sender([&] { bPosted = ::PostMessageDeferred(hGone, WM_TEST_A); });
    sender.join();
    EXPECT_FALSE(bPosted);
}

TEST(SendMessageTest, ToMissingWindowAnswersZeroAtOnce)
{
    HWND hGone;
    {
        CTestWindow wnd;
        hGone = wnd.GetSafeHwnd();
    }
    // No pumping here: a send that waited for the UI thread would hang.
    LRESULT lAnswer = -1;
    // The UI thread sits in join while this runs, so the worker can finish only if the send
    // returns without it. The start value of -1 tells an answer of 0 from no answer.
    std::thread worker([&] { lAnswer = ::SendMessage(hGone, WM_TEST_A); });
    worker.join();
    EXPECT_EQ(lAnswer, 0);
    EXPECT_EQ(::SendMessage(nullptr, WM_TEST_A), 0);
}

TEST(SendMessageTest, HandlerExceptionReachesSender)
{
    CTestWindow wnd;
    // Thrown on the UI thread, the exception has to travel to the waiting worker and come out of
    // its SendMessage call, with its type kept.
    wnd.OnMessage(WM_TEST_A, [](WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("table locked"); });
    std::atomic<int> nState{0}; // 1 answered, 2 threw
    std::thread worker([&, hWnd = wnd.GetSafeHwnd()] {
        // The catch has to be inside the thread function: an exception that leaves it would end
        // the whole program through std::terminate.
        try
        {
            ::SendMessage(hWnd, WM_TEST_A);
            nState = 1;
        }
        catch (const std::runtime_error&)
        {
            nState = 2;
        }
    });
    EXPECT_TRUE(wnd.WaitFor([&] { return nState != 0; }));
    worker.join();
    EXPECT_EQ(nState, 2);
}

TEST(PumpTest, PumpWaitingMessagesHandlesWhatIsQueued)
{
    CTestWindow wnd;
    for (int i = 0; i < 3; ++i)
        wnd.PostMessage(WM_TEST_A, i);
    // Posts made on the UI thread wait in the queue too; a single call has to handle all three.
    PumpWaitingMessages();
    EXPECT_EQ(wnd.Count(WM_TEST_A), 3u);
}

TEST(PumpTest, NestedPumpHandlesPostsWhileHandlerWaits)
{
    CTestWindow wnd;
    bool bSawB = false;
    wnd.OnMessage(WM_TEST_A, [&](WPARAM, LPARAM) -> LRESULT {
        // Inside a handler, as the desk waits for its chain: a worker posts.
        std::thread([hWnd = wnd.GetSafeHwnd()] { ::PostMessage(hWnd, WM_TEST_B); }).join();
        // WM_TEST_B can be counted here only if the pump delivers it while the handler of
        // WM_TEST_A is still running.
        bSawB = PumpMessagesUntil([&] { return wnd.Count(WM_TEST_B) > 0; }, CTestWindow::kDefaultWaitMs);
        return 0;
    });
    wnd.PostMessage(WM_TEST_A);
    ASSERT_TRUE(wnd.WaitForMessage(WM_TEST_A));
    EXPECT_TRUE(bSawB);
}

TEST(PumpTest, NestedPumpLeavesQuitToOuterLoop)
{
    CTestWindow wnd;
    QEventLoop loop;
    wnd.OnMessage(WM_TEST_A, [&](WPARAM, LPARAM) -> LRESULT {
        loop.quit();
        PumpWaitingMessages(); // must not eat the quit
        return 0;
    });
    // Only reached when the quit was lost.
    QTimer::singleShot(CTestWindow::kDefaultWaitMs, &loop, [&] { loop.exit(1); });
    wnd.PostMessage(WM_TEST_A);
    // quit() ends exec with 0 and the fallback timer ends it with 1, so a lost quit fails the
    // check instead of hanging the test.
    EXPECT_EQ(loop.exec(), 0);
}

TEST(PumpTest, PumpMessagesUntilTimesOut)
{
    // A condition that stays false ends in FALSE after 30 ms. With a timeout of 0 a true condition
    // still wins, so it is tested before the deadline.
    EXPECT_FALSE(PumpMessagesUntil([] { return false; }, 30));
    EXPECT_TRUE(PumpMessagesUntil([] { return true; }, 0));
}

// A report's printer asks the waiting UI thread a question per record: the
// wait answers every send and post in order, still sees a condition another
// thread changes without waking it once the traffic stops, and keeps its
// deadline while messages keep arriving.
TEST(PumpTest, PumpMessagesUntilAnswersTrafficAndStillPolls)
{
    constexpr int kRounds = 300;
    CTestWindow wnd;
    std::atomic<int> nAnswered{0};
    // Counts the answers as it gives them; a send lost or handled twice would make the total
    // differ from kRounds.
    wnd.OnMessage(WM_TEST_B, [&](WPARAM, LPARAM) -> LRESULT { return ++nAnswered; });
    std::atomic<bool> bFlag{false};
    std::thread worker([&, hWnd = wnd.GetSafeHwnd()] {
        for (int i = 0; i < kRounds; ++i)
        {
            ::PostMessage(hWnd, WM_TEST_A, 0, i);
            (void)::SendMessage(hWnd, WM_TEST_B, 0, i);
        }
        // No message and no event: only the wait's own poll sees this.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        bFlag = true;
    });
    // The worker sends nothing after setting the flag, so the join that follows needs no more
    // pumping.
    EXPECT_TRUE(PumpMessagesUntil([&] { return bFlag.load(); }, CTestWindow::kDefaultWaitMs));
    worker.join();
    EXPECT_EQ(nAnswered, kRounds);
    const auto received = wnd.Received();
    // Each round leaves two records, 600 in all: round i puts its post at 2 * i and its send at 2
    // * i + 1, so round 3 is found at 6 and 7.
    ASSERT_EQ(received.size(), 2u * kRounds);
    for (int i = 0; i < kRounds; ++i)
    {
        EXPECT_EQ(received[2 * i].message, WM_TEST_A);
        EXPECT_EQ(received[2 * i].lParam, i);
        EXPECT_EQ(received[2 * i + 1].message, WM_TEST_B);
        EXPECT_EQ(received[2 * i + 1].lParam, i);
    }

    // A sender that never stops does not keep the wait past its deadline.
    std::atomic<bool> bStop{false};
    std::atomic<bool> bStopped{false};
    // Each answer is followed at once by the next send, so the UI thread hardly ever finds itself
    // without work while it waits.
    std::thread busy([&, hWnd = wnd.GetSafeHwnd()] {
        while (!bStop)
            (void)::SendMessage(hWnd, WM_TEST_B);
        bStopped = true;
    });
    // The condition never holds, so only the 50 ms deadline can end this wait, in spite of the
    // steady traffic.
    EXPECT_FALSE(PumpMessagesUntil([] { return false; }, 50));
    bStop = true;
    // Its last send is answered only while the UI thread pumps.
    EXPECT_TRUE(PumpMessagesUntil([&] { return bStopped.load(); }, CTestWindow::kDefaultWaitMs));
    busy.join();
}

TEST(TimerTest, FiresWithItsIdAndKillTimerStopsIt)
{
    CTestWindow wnd;
    // SetTimer returns the timer's id, and 0 when it could not set one.
    EXPECT_EQ(SetTimer(wnd.GetSafeHwnd(), 7, 10), 7u);
    // Two ticks are awaited to prove that the timer repeats and does not fire just once.
    ASSERT_TRUE(wnd.WaitForMessage(WM_TIMER, 2));
    for (const auto& r : wnd.Received(WM_TIMER))
        EXPECT_EQ(r.wParam, 7u);
    EXPECT_TRUE(KillTimer(wnd.GetSafeHwnd(), 7));
    EXPECT_FALSE(KillTimer(wnd.GetSafeHwnd(), 7));
    // Drains a tick that may have been queued before the kill, and the records are then cleared,
    // so the count below covers only later ticks.
    PumpWaitingMessages();
    wnd.ClearReceived();
    // Several periods of a killed timer: nothing may arrive.
    PumpMessagesUntil([] { return false; }, 60);
    EXPECT_EQ(wnd.Count(WM_TIMER), 0u);
}

TEST(TimerTest, SetTimerOnMissingWindowFails)
{
    HWND hGone;
    {
        CTestWindow wnd;
        hGone = wnd.GetSafeHwnd();
    }
    EXPECT_EQ(SetTimer(hGone, 1, 10), 0u);
}

TEST(TimerTest, ManualClockDeliversDueTicksInTimeOrder)
{
    // From here timer time moves only through AdvanceTimerClock, so the ticks are exact and need
    // no real waiting. The switch has to be turned off at the end, or it would stay on for tests
    // that run later.
    UseManualTimerClock(true);
    CTestWindow wnd;
    SetTimer(wnd.GetSafeHwnd(), 1, 250);
    SetTimer(wnd.GetSafeHwnd(), 2, 400);
    // One millisecond short of the first tick at 250.
    EXPECT_EQ(AdvanceTimerClock(249), 0u);
    // 249 + 751 brings the clock to 1000: timer 1 is due four times and timer 2 twice, which makes
    // 6 ticks.
    EXPECT_EQ(AdvanceTimerClock(751), 6u); // 250 400 500 750 800 1000
    std::vector<WPARAM> vecIds;
    for (const auto& r : wnd.Received(WM_TIMER))
        vecIds.push_back(r.wParam);
    // The ticks are merged by due time, not grouped by timer or by the order of the SetTimer
    // calls: timer 2 at 400 falls between timer 1 at 250 and at 500.
    EXPECT_EQ(vecIds, (std::vector<WPARAM>{1, 2, 1, 1, 2, 1}));

    // Timer 2 is left running, next due at 1200, so only the destruction of the window can silence
    // it in the long advance below.
    KillTimer(wnd.GetSafeHwnd(), 1);
    wnd.DestroyWindow();
    EXPECT_EQ(AdvanceTimerClock(10000), 0u) << "a destroyed window's timers are gone";
    UseManualTimerClock(false);
}

TEST(RegisterWindowMessageTest, SameNameSameNumber)
{
    UINT nRefresh = RegisterWindowMessage("TAMSEL_LBORROW_REFRESH");
    UINT nSplash = RegisterWindowMessage("KEL_SPLASH_CLOSE");
    // Win32 hands out registered messages from 0xC000 up, clear of the numbers that windows define
    // for themselves from WM_USER.
    EXPECT_GE(nRefresh, 0xC000u);
    EXPECT_GE(nSplash, 0xC000u);
    EXPECT_NE(nRefresh, nSplash);
    EXPECT_EQ(RegisterWindowMessage("TAMSEL_LBORROW_REFRESH"), nRefresh);
    EXPECT_EQ(RegisterWindowMessage("tamsel_lborrow_refresh"), nRefresh) << "names compare without case";
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST(WinTypesTest, WordPacking)
{
    // Packed as WM_COMMAND does it: the control id in the low word, the notification code in the
    // high word.
    WPARAM w = MAKEWPARAM(1005, EN_CHANGE);
    EXPECT_EQ(LOWORD(w), 1005);
    EXPECT_EQ(HIWORD(w), EN_CHANGE);
    // IDOK is 1 and fills the low word, DC_HASDEFID is 0x534B and fills the high word, which gives
    // 0x534B0001.
    EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), 0x534B0001u);
    // In -1 every bit is set, whatever the width of LPARAM; LOWORD has to cut it to 16 bits
    // without carrying the sign along.
    EXPECT_EQ(LOWORD(static_cast<LPARAM>(-1)), 0xFFFF);
}
