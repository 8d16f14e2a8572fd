// The running contract of components: where Pre, Run and Post run for each
// Invoke form and Do, what the caller learns at the end, and the failures.
#include "KELCPNT/ComponentMessages.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorControl.h"
#include "testing/TestWindow.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr DWORD WaitMs = CTestWindow::kDefaultWaitMs;

// Records the threads and order of its steps; optionally fails, refuses or
// waits for the test before it ends its Run.
class CProbe : public CQorComponent
{
public:
    CProbe() : CQorComponent("9001", 1, false) {}

    bool Pre() override
    {
        if (!CQorComponent::Pre())
            return false;
        m_preThread = std::this_thread::get_id();
        return m_bPreSays;
    }
    void Run() override
    {
        m_runThread = std::this_thread::get_id();
        if (m_pHold)
            (void)m_pHold->Lock(WaitMs);
        if (m_bThrow)
            throw std::runtime_error("the table is locked");
        m_bSucceeded = 1;
    }
    void Post() override
    {
        m_bPostRan = true;
        m_postThread = std::this_thread::get_id();
    }
    bool IsRunnable() override { return m_bRunnable; }
    bool IsPrevented() override { return m_bPrevented; }
    void Fail(const char* pszReason) { SetReason(pszReason); }

    bool m_bPreSays = true;
    bool m_bThrow = false;
    bool m_bRunnable = true;
    bool m_bPrevented = false;
    CEvent* m_pHold = nullptr;
    std::atomic<bool> m_bPostRan{false};
    std::thread::id m_preThread, m_runThread, m_postThread;
};

TEST(CQorComponentTest, InvokeWithWindowRunsOffTheUiThreadAndPostsDoneAfterPost)
{
    CTestWindow window;
    CProbe probe;
    // The done message must carry the component and come after Post: check
    // Post's mark when the message is handled.
    bool bPostSeenAtDone = false;
    window.OnMessage(WM_COMPONENT_DONE, [&](WPARAM, LPARAM lParam) {
        bPostSeenAtDone = reinterpret_cast<CProbe*>(lParam)->m_bPostRan.load();
        return LRESULT(0);
    });
    probe.UpdateState(nullptr);
    ASSERT_TRUE(probe.Invoke(window.GetSafeHwnd()));
    ASSERT_TRUE(window.WaitForMessage(WM_COMPONENT_DONE));

    const auto received = window.Received(WM_COMPONENT_DONE);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].lParam, reinterpret_cast<LPARAM>(&probe));
    EXPECT_EQ(received[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(bPostSeenAtDone);
    EXPECT_NE(probe.m_runThread, std::this_thread::get_id());
    EXPECT_EQ(probe.m_preThread, probe.m_runThread);
    EXPECT_EQ(probe.m_postThread, probe.m_runThread);
    EXPECT_EQ(probe.m_bSucceeded, 1);
    EXPECT_FALSE(probe.IsRunning());
}

TEST(CQorComponentTest, InvokeWithEventSetsItAfterPost)
{
    CEvent done(FALSE, TRUE);
    CProbe probe;
    ASSERT_TRUE(probe.Invoke(&done));
    ASSERT_TRUE(done.Lock(WaitMs));
    EXPECT_TRUE(probe.m_bPostRan);
    EXPECT_NE(probe.m_runThread, std::this_thread::get_id());
    EXPECT_EQ(probe.m_bSucceeded, 1);
}

TEST(CQorComponentTest, InvokeReturnsBeforeRunEnds)
{
    CEvent hold(FALSE, TRUE), done(FALSE, TRUE);
    CProbe probe;
    probe.m_pHold = &hold;
    ASSERT_TRUE(probe.Invoke(&done));
    // Run is held, so Invoke came back on its own; a second start is refused
    // while the first run goes on.
    EXPECT_TRUE(probe.IsRunning());
    EXPECT_FALSE(probe.Invoke());
    EXPECT_FALSE(probe.m_bPostRan);
    hold.SetEvent();
    ASSERT_TRUE(done.Lock(WaitMs));
    EXPECT_TRUE(probe.m_bPostRan);
}

TEST(CQorComponentTest, PlainInvokeRunsOnAFrameworkThread)
{
    CProbe probe;
    ASSERT_TRUE(probe.Invoke());
    ASSERT_TRUE(CQorComponent::WaitForInvoked(WaitMs));
    EXPECT_TRUE(probe.m_bPostRan);
    EXPECT_NE(probe.m_runThread, std::this_thread::get_id());
}

TEST(CQorComponentTest, RunThatThrowsOnAFrameworkThreadLeavesFailureAndReason)
{
    CTestWindow window;
    CProbe probe;
    probe.m_bThrow = true;
    ASSERT_TRUE(probe.Invoke(window.GetSafeHwnd()));
    ASSERT_TRUE(window.WaitForMessage(WM_COMPONENT_DONE));
    EXPECT_EQ(probe.m_bSucceeded, 0);
    EXPECT_STREQ(probe.GetReason(), "the table is locked");
    EXPECT_TRUE(probe.m_bPostRan);
}

TEST(CQorComponentTest, DoRunsOnTheCallersThread)
{
    CProbe probe;
    EXPECT_TRUE(probe.Do(true));
    EXPECT_EQ(probe.m_runThread, std::this_thread::get_id());
    EXPECT_TRUE(probe.m_bPostRan);
    EXPECT_EQ(probe.m_bSucceeded, 1);
}

TEST(CQorComponentTest, DoPassesRunsExceptionOnWithoutPost)
{
    // The caller catches and deletes the component itself, so Post (where
    // chain workers delete themselves) must not have run.
    CProbe probe;
    probe.m_bThrow = true;
    EXPECT_THROW(probe.Do(true), std::runtime_error);
    EXPECT_EQ(probe.m_bSucceeded, 0);
    EXPECT_STREQ(probe.GetReason(), "the table is locked");
    EXPECT_FALSE(probe.m_bPostRan);
    EXPECT_FALSE(probe.IsRunning());
}

TEST(CQorComponentTest, NotStartedCases)
{
    struct Case
    {
        const char* pszName;
        bool bPreSays, bRunnable, bPrevented;
    } aCases[] = {
        {"Pre refuses", false, true, false},
        {"not runnable", true, false, false},
        {"prevented", true, true, true},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CProbe probe;
        probe.m_bPreSays = c.bPreSays;
        probe.m_bRunnable = c.bRunnable;
        probe.m_bPrevented = c.bPrevented;
        EXPECT_FALSE(probe.Do(true));
        EXPECT_EQ(probe.m_runThread, std::thread::id());
        EXPECT_EQ(probe.m_bSucceeded, 0);
        if (!c.bRunnable || c.bPrevented)
        {
            EXPECT_FALSE(probe.Invoke());
        }
    }
}

// A chain worker: deletes itself in Post; the framework must not touch it
// afterwards (run this under AddressSanitizer to see a use after free).
class CSelfDeleting : public CQorComponent
{
public:
    explicit CSelfDeleting(std::atomic<int>& nDeleted) : CQorComponent("9002", 65, false), m_nDeleted(nDeleted) {}
    ~CSelfDeleting() override { ++m_nDeleted; }
    void Post() override { delete this; }

private:
    std::atomic<int>& m_nDeleted;
};

TEST(CQorComponentTest, WorkerThatDeletesItselfInPostStillSignalsTheEnd)
{
    std::atomic<int> nDeleted{0};
    CEvent done(FALSE, TRUE);
    ASSERT_TRUE((new CSelfDeleting(nDeleted))->Invoke(&done));
    ASSERT_TRUE(done.Lock(WaitMs));
    EXPECT_EQ(nDeleted, 1);
}

// Run with Do, a component that deletes itself leaves its result in the run
// record; one that does not is still there to ask.
TEST(CQorComponentTest, RunRecordTellsTheCallerOfAComponentThatDeletedItself)
{
    class CFailingSelfDeleting : public CSelfDeleting
    {
    public:
        using CSelfDeleting::CSelfDeleting;
        void Run() override
        {
            m_bSucceeded = 0;
            SetReason("no work was handed over");
        }
    };
    std::atomic<int> nDeleted{0};
    auto* pWorker = new CFailingSelfDeleting(nDeleted);
    const auto pRecord = pWorker->GetRunRecord();
    EXPECT_FALSE(pRecord->bGone);
    EXPECT_TRUE(pWorker->Do(true));
    EXPECT_EQ(nDeleted, 1);
    EXPECT_TRUE(pRecord->bGone);
    EXPECT_EQ(pRecord->nSucceeded, 0);
    EXPECT_EQ(pRecord->strReason, "no work was handed over");

    CProbe probe;
    const auto pProbeRecord = probe.GetRunRecord();
    EXPECT_TRUE(probe.Do(true));
    EXPECT_FALSE(pProbeRecord->bGone);
    EXPECT_EQ(pProbeRecord->nSucceeded, 1);
}

// Banned: the operator's word for the permission's number, with what a
// caller granted, lacks the view bit.
TEST(CQorComponentTest, BannedWithoutTheViewRight)
{
    struct SCase
    {
        const char* pszRights;
        unsigned nGranted; // by the caller
        bool bBanned;
    } const aCases[] = {
        {"", 0, true},           {"31", 0, false},      {"30", 0, true},        {"1", 0, false},
        {"31 9001=2", 0, true},  {"0 9001=1", 0, false}, {"31 9001=0", 31, false}, {"31 9009=0", 0, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszRights);
        CQorControl::SetOperatorRights(c.pszRights);
        CProbe probe;
        probe.m_Permission.SetRights(c.nGranted);
        EXPECT_EQ(probe.IsBanned(), c.bBanned);
    }
    // A permission that carries another component's number answers for it.
    CQorControl::SetOperatorRights("31 9005=0");
    CProbe lent;
    lent.m_Permission.SetID("9005");
    EXPECT_TRUE(lent.IsBanned());
    CQorControl::SetOperatorRights("");
}

TEST(CQorComponentTest, ReasonIsCutTo255CharactersOnACharacterBoundary)
{
    const std::string strE = "\xC3\xA9"; // one character, two bytes
    struct Case
    {
        const char* pszName;
        std::string strIn, strOut;
    } aCases[] = {
        {"short stays", "Unable to run component", "Unable to run component"},
        {"exactly 255", std::string(255, 'a'), std::string(255, 'a')},
        {"ASCII over", std::string(300, 'a'), std::string(255, 'a')},
        {"two-byte characters count once", std::string(254, 'a') + strE + strE, std::string(254, 'a') + strE},
        {"null is empty", "", ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CProbe probe;
        probe.Fail(c.strIn.empty() ? nullptr : c.strIn.c_str());
        EXPECT_EQ(std::string(probe.GetReason().c_str()), c.strOut);
    }
}

TEST(CQorComponentTest, AbortFlagIsSharedAndSwappable)
{
    CProbe probe;
    bool* pOwn = probe.GetAbortPtr();
    ASSERT_NE(pOwn, nullptr);
    bool bShared = false;
    EXPECT_EQ(probe.SetAbortPtr(&bShared), pOwn);
    EXPECT_FALSE(probe.IsAborting());
    bShared = true;
    EXPECT_TRUE(probe.IsAborting());
    // null gives the component its own flag back, which was never raised
    EXPECT_EQ(probe.SetAbortPtr(nullptr), &bShared);
    EXPECT_FALSE(probe.IsAborting());
    probe.Abort();
    EXPECT_TRUE(*pOwn);
}

TEST(CQorComponentTest, BaseAnswersItsTwoInterfacesOnly)
{
    CProbe probe;
    EXPECT_EQ(probe.ConvertTo("IInterface"), static_cast<IInterface*>(&probe));
    EXPECT_EQ(probe.ConvertTo("IAbortable"), static_cast<IAbortable*>(&probe));
    EXPECT_EQ(probe.ConvertTo("ILoanWorker"), nullptr);
    EXPECT_EQ(probe.ConvertTo(nullptr), nullptr);
    EXPECT_STREQ(probe.GetID(), "9001");
    EXPECT_STREQ(probe.m_Permission.GetID(), "9001");
}

} // namespace
