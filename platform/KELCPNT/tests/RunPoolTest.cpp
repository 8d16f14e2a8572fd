// The framework's pool of threads under the chains' protocol: runs reuse the
// threads that wait, a successor handed on with InvokeNext runs on its
// predecessor's thread after it, and what the protocol promises still holds
// (messages in the order posted, deferred or not, SendMessage answered,
// chains kept apart, abort heard, a throwing run harmless). Each case drives chains of small
// links through real windows and the real message queue.
#include "KELCPNT/QorComponent.h"
#include "testing/TestWindow.h"
#include "win/DeferredPost.h"
#include "win/Sync.h"
#include "win/Thread.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace runpooltest
{

namespace
{

constexpr DWORD WaitMs = CTestWindow::kDefaultWaitMs;
constexpr UINT WM_LINK = WM_USER + 71;    // wParam: the chain, lParam: the link's step
constexpr UINT WM_ASK = WM_USER + 72;     // sent; answered with the step times ten
constexpr UINT WM_LINK_END = WM_USER + 73; // posted by a chain's last link

// What the links of one chain share with the test.
struct SChain
{
    HWND hWnd = nullptr;
    int nChain = 0;
    int nLinks = 0;            // links in the chain
    int nPostsPerLink = 1;     // WM_LINK posts each link makes
    bool bAsk = false;         // each link also sends WM_ASK and checks the answer
    int nThrowAt = -1;         // the link whose Run throws
    CEvent* pHold = nullptr;   // the first link waits for it before it ends
    bool bAbort = false;       // the shared abort flag of the chain
    bool bDefer = false;       // posts with PostMessageDeferred (the end too)
    std::atomic<int> nWrongAnswers{0};
    std::atomic<int> nAbortSeen{0};
    std::mutex mutex;                        // guards threads
    std::vector<std::thread::id> threads;    // where each link ran, in step order
};

// One link: posts its step, optionally asks the window, then hands the
// chain on to the next link with InvokeNext and deletes itself in Post.
class CLink : public CQorComponent
{
public:
    CLink(SChain& chain, int nStep) : CQorComponent("9101", 65, false), m_chain(chain), m_nStep(nStep)
    {
        (void)SetAbortPtr(&chain.bAbort);
    }

    void Run() override
    {
        {
            std::lock_guard lock(m_chain.mutex);
            m_chain.threads.push_back(std::this_thread::get_id());
        }
        for (int i = 0; i < m_chain.nPostsPerLink; ++i)
            Post(WM_LINK, m_nStep * 100 + i);
        if (m_chain.bAsk && ::SendMessage(m_chain.hWnd, WM_ASK, 0, m_nStep) != m_nStep * 10)
            ++m_chain.nWrongAnswers;
        if (m_nStep == 0 && m_chain.pHold)
            (void)m_chain.pHold->Lock(WaitMs);
        if (IsAborting())
        {
            ++m_chain.nAbortSeen;
            Post(WM_LINK_END, m_nStep);
            return;
        }
        if (m_nStep == m_chain.nThrowAt)
        {
            Post(WM_LINK_END, m_nStep);
            throw std::runtime_error("the link broke");
        }
        if (m_nStep + 1 < m_chain.nLinks)
        {
            auto* pNext = new CLink(m_chain, m_nStep + 1);
            if (!pNext->InvokeNext())
                delete pNext;
        }
        else
            Post(WM_LINK_END, m_nStep);
        m_bSucceeded = 1;
    }
    void Post() override { delete this; }

private:
    void Post(UINT message, LPARAM lParam)
    {
        const auto fnPost = m_chain.bDefer ? &::PostMessageDeferred : &::PostMessage;
        fnPost(m_chain.hWnd, message, static_cast<WPARAM>(m_chain.nChain), lParam);
    }

    SChain& m_chain;
    int m_nStep;
};

// A window per chain that answers WM_ASK and records the rest.
struct SChainWindow
{
    SChainWindow()
    {
        window.OnMessage(WM_ASK, [](WPARAM, LPARAM l) -> LRESULT { return l * 10; });
    }
    CTestWindow window;
    SChain chain;
};

// The steps posted to one window, in arrival order; false when a message of
// another chain arrived there.
bool StepsOf(const SChainWindow& w, std::vector<LPARAM>& steps)
{
    steps.clear();
    for (const auto& r : w.window.Received(WM_LINK))
    {
        if (static_cast<int>(r.wParam) != w.chain.nChain)
            return false;
        steps.push_back(r.lParam);
    }
    return true;
}

std::vector<LPARAM> ExpectedSteps(const SChain& chain, int nLastLink)
{
    std::vector<LPARAM> steps;
    for (int n = 0; n <= nLastLink; ++n)
        for (int i = 0; i < chain.nPostsPerLink; ++i)
            steps.push_back(n * 100 + i);
    return steps;
}

struct SPoolCase
{
    const char* pszName;
    int nChains;         // run at once, each with its own window
    int nLinks;
    int nPostsPerLink;
    bool bAsk;
    int nThrowAt;        // -1: none
    bool bHoldAndAbort;  // the first link waits; the test raises the abort flag meanwhile
    int nLastLink;       // the last link that runs
    bool bDefer = false; // every post deferred: they arrive when the chain's thread is done
};

TEST(CRunPoolTest, ChainsOnThePoolKeepTheirProtocol)
{
    const SPoolCase aCases[] = {
        {"posted messages arrive in order", 1, 10, 5, false, -1, false, 9},
        {"a SendMessage from a pooled link is answered", 1, 6, 1, true, -1, false, 5},
        {"chains at once never mix their messages", 3, 8, 3, true, -1, false, 7},
        {"abort reaches a pooled link", 1, 5, 1, false, -1, true, 0},
        {"a link that throws ends its chain and leaves the pool usable", 1, 6, 1, false, 2, false, 2},
        {"deferred posts arrive in order", 1, 10, 5, false, -1, false, 9, true},
        {"a SendMessage sends a link's deferred posts on before it", 1, 6, 2, true, -1, false, 5, true},
        {"chains at once never mix their deferred posts", 3, 8, 3, true, -1, false, 7, true},
        {"abort reaches a pooled link that defers", 1, 5, 1, false, -1, true, 0, true},
        {"deferred posts of a link that throws still arrive", 1, 6, 1, false, 2, false, 2, true},
    };
    for (const SPoolCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<std::unique_ptr<SChainWindow>> windows;
        CEvent hold(FALSE, TRUE);
        for (int n = 0; n < c.nChains; ++n)
        {
            auto pWindow = std::make_unique<SChainWindow>();
            SChain& chain = pWindow->chain;
            chain.hWnd = pWindow->window.GetSafeHwnd();
            chain.nChain = n + 1;
            chain.nLinks = c.nLinks;
            chain.nPostsPerLink = c.nPostsPerLink;
            chain.bAsk = c.bAsk;
            chain.nThrowAt = c.nThrowAt;
            chain.pHold = c.bHoldAndAbort ? &hold : nullptr;
            chain.bDefer = c.bDefer;
            windows.push_back(std::move(pWindow));
        }
        for (auto& pWindow : windows)
            ASSERT_TRUE((new CLink(pWindow->chain, 0))->Invoke());
        if (c.bHoldAndAbort)
        {
            // The link is running and waits: the flag is raised under it.
            SChain& chain = windows[0]->chain;
            ASSERT_TRUE(PumpMessagesUntil(
                [&] {
                    std::lock_guard lock(chain.mutex);
                    return !chain.threads.empty();
                },
                WaitMs));
            std::atomic_ref<bool>(chain.bAbort).store(true);
            hold.SetEvent();
        }
        for (auto& pWindow : windows)
            ASSERT_TRUE(pWindow->window.WaitForMessage(WM_LINK_END));
        ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
        for (auto& pWindow : windows)
        {
            std::vector<LPARAM> steps;
            ASSERT_TRUE(StepsOf(*pWindow, steps));
            EXPECT_EQ(steps, ExpectedSteps(pWindow->chain, c.nLastLink));
            EXPECT_EQ(pWindow->chain.nWrongAnswers, 0);
            EXPECT_EQ(pWindow->chain.nAbortSeen, c.bHoldAndAbort ? 1 : 0);
            EXPECT_EQ(pWindow->window.Received(WM_LINK_END)[0].lParam, c.nLastLink);
            // Handed on with InvokeNext, every link ran on the chain's one thread.
            std::lock_guard lock(pWindow->chain.mutex);
            ASSERT_EQ(pWindow->chain.threads.size(), static_cast<size_t>(c.nLastLink + 1));
            for (const std::thread::id& id : pWindow->chain.threads)
                EXPECT_EQ(id, pWindow->chain.threads[0]);
            EXPECT_NE(pWindow->chain.threads[0], std::this_thread::get_id());
        }
        // The pool goes on after every case: a plain run still starts and ends.
        CEvent done(FALSE, TRUE);
        SChainWindow after;
        after.chain.hWnd = after.window.GetSafeHwnd();
        after.chain.nLinks = 1;
        ASSERT_TRUE((new CLink(after.chain, 0))->Invoke(&done));
        EXPECT_TRUE(done.Lock(WaitMs));
        ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
    }
}

// A chain handed on with InvokeNext wakes one thread to start and the
// window's once at its end when its reports are deferred, however many links
// it has; each post or send made at once is a hand-off of its own.
TEST(CRunPoolTest, AChainHandsOffOnlyAtItsStartAndEnd)
{
    struct SCase
    {
        const char* pszName;
        int nLinks;
        int nPostsPerLink;
        bool bAsk;
        bool bDefer;
        long nHandOffs;
    };
    const SCase aCases[] = {
        {"deferred reports: the start and the end", 10, 3, false, true, 2},
        {"one link, deferred", 1, 1, false, true, 2},
        // The start, a post a link, and the end's post.
        {"reports posted at once", 5, 1, false, false, 1 + 5 + 1},
        // The start; a link's deferred post goes before its send, which
        // goes there and back; the end.
        {"a send a link", 4, 1, true, true, 1 + 4 * 3 + 1},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
        SChainWindow w;
        w.chain.hWnd = w.window.GetSafeHwnd();
        w.chain.nLinks = c.nLinks;
        w.chain.nPostsPerLink = c.nPostsPerLink;
        w.chain.bAsk = c.bAsk;
        w.chain.bDefer = c.bDefer;
        const long nBefore = GetThreadHandOffs();
        ASSERT_TRUE((new CLink(w.chain, 0))->Invoke());
        ASSERT_TRUE(w.window.WaitForMessage(WM_LINK_END));
        ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
        EXPECT_EQ(GetThreadHandOffs() - nBefore, c.nHandOffs);
        EXPECT_EQ(w.chain.nWrongAnswers, 0);
    }
}

// Once a thread waits in the pool, runs started one after another create
// no thread at all.
TEST(CRunPoolTest, RunsReuseAWaitingThread)
{
    SChainWindow w;
    w.chain.hWnd = w.window.GetSafeHwnd();
    w.chain.nLinks = 3;
    CEvent done(FALSE, TRUE);
    ASSERT_TRUE((new CLink(w.chain, 0))->Invoke(&done));
    ASSERT_TRUE(done.Lock(WaitMs));
    ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
    const long nBefore = CQorComponent::GetThreadsStarted();
    for (int i = 0; i < 20; ++i)
    {
        done.ResetEvent();
        ASSERT_TRUE((new CLink(w.chain, 0))->Invoke(&done));
        ASSERT_TRUE(done.Lock(WaitMs));
        // The event is set before the thread returns to the pool.
        ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
    }
    EXPECT_EQ(CQorComponent::GetThreadsStarted(), nBefore);
}

// A chain whose end is deferred tells its window only once its thread
// waits in the pool again: the next chain, started as soon as the end
// arrives, creates no thread.
TEST(CRunPoolTest, ADeferredEndFindsTheThreadBackInThePool)
{
    SChainWindow w;
    w.chain.hWnd = w.window.GetSafeHwnd();
    w.chain.nLinks = 3;
    w.chain.bDefer = true;
    ASSERT_TRUE((new CLink(w.chain, 0))->Invoke());
    ASSERT_TRUE(w.window.WaitForMessage(WM_LINK_END));
    const long nBefore = CQorComponent::GetThreadsStarted();
    for (size_t i = 2; i <= 21; ++i)
    {
        ASSERT_TRUE((new CLink(w.chain, 0))->Invoke());
        ASSERT_TRUE(w.window.WaitForMessage(WM_LINK_END, i));
    }
    EXPECT_EQ(CQorComponent::GetThreadsStarted(), nBefore);
    ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
}

// A run that blocks on an event sends on what it deferred first: the one
// who is to set the event may be waiting for those reports.
TEST(CRunPoolTest, ARunThatWaitsSendsItsDeferredPostsFirst)
{
    CEvent hold(FALSE, TRUE);
    SChainWindow w;
    w.chain.hWnd = w.window.GetSafeHwnd();
    w.chain.nLinks = 2;
    w.chain.nPostsPerLink = 2;
    w.chain.pHold = &hold;
    w.chain.bDefer = true;
    ASSERT_TRUE((new CLink(w.chain, 0))->Invoke());
    // Well before the held link would give up its wait and go on.
    EXPECT_TRUE(w.window.WaitForMessage(WM_LINK, 2, WaitMs / 2));
    EXPECT_EQ(w.window.Count(WM_LINK_END), 0u);
    hold.SetEvent();
    ASSERT_TRUE(w.window.WaitForMessage(WM_LINK_END));
    ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
    std::vector<LPARAM> steps;
    ASSERT_TRUE(StepsOf(w, steps));
    EXPECT_EQ(steps, ExpectedSteps(w.chain, 1));
}

// A run that waits for an operator must not hold up another: with every
// pooled thread busy, the next run gets a thread of its own.
TEST(CRunPoolTest, ARunNeverWaitsBehindABlockedRun)
{
    CEvent hold(FALSE, TRUE);
    SChainWindow blocked;
    blocked.chain.hWnd = blocked.window.GetSafeHwnd();
    blocked.chain.nChain = 1;
    blocked.chain.nLinks = 1;
    blocked.chain.pHold = &hold;
    SChainWindow free;
    free.chain.hWnd = free.window.GetSafeHwnd();
    free.chain.nChain = 2;
    free.chain.nLinks = 4;
    ASSERT_TRUE((new CLink(blocked.chain, 0))->Invoke());
    ASSERT_TRUE((new CLink(free.chain, 0))->Invoke());
    EXPECT_TRUE(free.window.WaitForMessage(WM_LINK_END));
    EXPECT_EQ(blocked.window.Count(WM_LINK_END), 0u);
    hold.SetEvent();
    EXPECT_TRUE(blocked.window.WaitForMessage(WM_LINK_END));
    ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
}

// Off the pool (the UI thread here), InvokeNext is a plain Invoke: the run
// goes to a framework thread and the caller goes on.
TEST(CRunPoolTest, InvokeNextOffThePoolRunsOnAFrameworkThread)
{
    SChainWindow w;
    w.chain.hWnd = w.window.GetSafeHwnd();
    w.chain.nLinks = 2;
    auto* pFirst = new CLink(w.chain, 0);
    ASSERT_TRUE(pFirst->InvokeNext());
    ASSERT_TRUE(w.window.WaitForMessage(WM_LINK_END));
    ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
    std::lock_guard lock(w.chain.mutex);
    ASSERT_EQ(w.chain.threads.size(), 2u);
    EXPECT_NE(w.chain.threads[0], std::this_thread::get_id());
}

} // namespace

} // namespace runpooltest
