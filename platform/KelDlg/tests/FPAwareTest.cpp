// The fingerprint registry: delivery to registered windows, and Remove
// waiting for a call that is still running before the window may be freed.
#include "KelDlg/FPAware.h"
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace
{

// Bounded waits for other threads; long enough never to fail a correct
// build on a loaded machine.
constexpr DWORD kWaitMs = 10000;
// How long a call that must still be blocked is watched for returning.
constexpr auto kStillBlocked = std::chrono::milliseconds(100);

// A registered window that records its codes; optionally holds each call
// until released, so that a test can remove it while a call is running.
class CProbe : public IFPAware
{
public:
    explicit CProbe(bool bHold = false) : m_bHold(bHold) { IFPAware::Add(this); }
    ~CProbe() override { IFPAware::Remove(this); }

    void OnFingerprint(const char* pszCode) override
    {
        m_strLast = pszCode;
        ++m_nCalls;
        if (m_bHold)
        {
            m_evEntered.SetEvent();
            (void)m_evRelease.Lock(kWaitMs);
        }
        m_bInCall = false;
    }

    const bool m_bHold;
    std::string m_strLast;
    std::atomic<int> m_nCalls{0};
    std::atomic<bool> m_bInCall{true};
    CEvent m_evEntered{FALSE, TRUE};
    CEvent m_evRelease{FALSE, TRUE};
};

} // namespace

TEST(IFPAwareTest, DeliversToEveryRegisteredWindowUntilRemoved)
{
    const int nBefore = IFPAware::GetRegisteredCount();
    CProbe a, b;
    EXPECT_EQ(IFPAware::GetRegisteredCount(), nBefore + 2);
    IFPAware::Add(&a); // twice: still told once
    EXPECT_EQ(IFPAware::DeliverFingerprint("B1001"), 2);
    EXPECT_EQ(a.m_strLast, "B1001");
    EXPECT_EQ(b.m_strLast, "B1001");
    EXPECT_EQ(a.m_nCalls, 1);

    IFPAware::Remove(&a);
    EXPECT_EQ(IFPAware::DeliverFingerprint(nullptr), 1);
    EXPECT_EQ(a.m_nCalls, 1);
    EXPECT_EQ(b.m_strLast, "");
    IFPAware::Remove(&a); // unknown now: harmless
}

// Regression: a window was unregistered only after it had freed its pending
// code and lock, so a code arriving in between reached freed memory. Remove
// must not return while a call to the window is still running.
TEST(IFPAwareTest, RemoveWaitsForRunningCall)
{
    auto pProbe = std::make_unique<CProbe>(true);
    CProbe* p = pProbe.get();
    std::thread deliverer([] { IFPAware::DeliverFingerprint("B2002"); });
    ASSERT_TRUE(p->m_evEntered.Lock(kWaitMs));

    auto removed = std::async(std::launch::async, [p] { IFPAware::Remove(p); });
    EXPECT_EQ(removed.wait_for(kStillBlocked), std::future_status::timeout)
        << "Remove returned while OnFingerprint was still running";

    p->m_evRelease.SetEvent();
    ASSERT_EQ(removed.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
    EXPECT_FALSE(p->m_bInCall); // the call had finished when Remove returned
    deliverer.join();

    EXPECT_EQ(IFPAware::DeliverFingerprint("B2003"), IFPAware::GetRegisteredCount());
    EXPECT_EQ(p->m_nCalls, 1); // never called after Remove
    pProbe.reset();
}

// A window may unregister from inside its own call without waiting for itself.
TEST(IFPAwareTest, RemoveFromOwnCallDoesNotWaitForItself)
{
    struct CSelfRemover : IFPAware
    {
        CSelfRemover() { Add(this); }
        void OnFingerprint(const char*) override { Remove(this); ++nCalls; }
        int nCalls = 0;
    } w;
    auto done = std::async(std::launch::async, [] { IFPAware::DeliverFingerprint("X"); });
    ASSERT_EQ(done.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
    EXPECT_EQ(w.nCalls, 1);
}
