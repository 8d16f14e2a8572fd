// The component base and the framework threads that run Invoke.
//
// The framework's threads are a pool kept for the process (CRunPool). A run
// may block for a long time on a prompt answered by the operator, so the
// pool has no bound: an Invoke that finds no thread waiting starts one, and
// no run ever waits for another to end. A thread that has ended its run
// waits for the next; one that has waited kIdleEndMs for nothing ends, so
// the threads of a burst do not stay. Starting a rule worker therefore
// creates no thread once the pool has one waiting.
//
// InvokeNext is the chains' hand-on: called by a run on a pool thread, it
// queues the successor on that same thread, to run as soon as the caller's
// run and Post are over; nothing is woken and nothing changes hands. The
// successor's messages are therefore posted after all of its predecessor's,
// one of the orders the chains' protocol allows (rules/LoanWorker.h). A
// run that would wait for what it invokes uses Invoke.
//
// The window messages a run defers (PostMessageDeferred) go out before its
// thread starts a run elsewhere (they come before anything that run
// posts), before the event of an Invoke(CEvent*) is set, and when the pool
// thread has gone back among the waiting, before the run counts as ended:
// whoever learns from them that a chain has ended finds its thread ready
// for the next, and whoever learns that a run has ended finds its messages
// queued. Between the runs of one hand-on they wait, so that a chain's
// reports wake the window's thread once; a run that blocks on an event sends
// them on first (win/Sync.h), so nothing it holds keeps its setter waiting.
//
// A run started by a thread other than the pool's works on the library
// connection of the thread that started it, lent for the run and its
// successors and handed back before its end is reported (the page cache
// then stays warm across the chains a window starts and its own writes
// between them: QORDB32/internal/ThreadConnections.h). A pooled thread
// that goes back to waiting gives its own engine connections back as an
// ending thread does, so the next run starts as on a thread of its own.
// While it runs, its reads of the library share one read transaction
// (CRunReadScope there), ended before the thread blocks waiting for another
// and when the run is over.
//
// The number of runs still going is counted so that the host can wait for
// them before it unloads the modules whose code they execute. A thread
// touches a component only until its Post returns (see the ownership rule
// in QorComponent.h).
#include "KELCPNT/QorComponent.h"
#include "KELCPNT/RunPool.h"

#include "QORDB32/QorControl.h"

#include "KELCPNT/ComponentMessages.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/ThreadConnections.h"
#include "win/DeferredPost.h"
#include "win/Sync.h"
#include "win/Thread.h"
#include "win/Wnd.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

unsigned CQorComponent::m_nCurrentBuild = 0;

class CRunPool;

namespace {

constexpr size_t MaxReasonChars = 255;

// Runs started by Invoke and not yet past their Post.
struct InvokedRuns
{
    std::mutex mutex;
    std::condition_variable cvIdle;
    int nRunning = 0; // guarded by mutex
};

// Both are made anew in a child after fork(): the parent's threads are not
// the child's, and neither are their runs.
InvokedRuns* g_pRuns = nullptr;
CRunPool* g_pPool = nullptr;

InvokedRuns& Runs();

void RunStarted()
{
    InvokedRuns& runs = Runs();
    std::lock_guard lock(runs.mutex);
    ++runs.nRunning;
}

void RunEnded()
{
    InvokedRuns& runs = Runs();
    std::lock_guard lock(runs.mutex);
    if (--runs.nRunning == 0)
        runs.cvIdle.notify_all();
}

// A pool thread with nothing to do ends after waiting this long (ms).
constexpr long kIdleEndMs = 60000;

// One Invoke waiting for its thread.
struct SInvoked
{
    CQorComponent* pComponent;
    HWND hWnd;
    CEvent* pEvent;
    std::shared_ptr<qordb::CConnection> pLent; // the starter's library connection, or null
};

// What a pool thread knows of itself: whether it runs a pooled run's own
// Execute now (nesting 1; a Do inside it is deeper), whether that run was
// handed on to it by InvokeNext, and the successor that InvokeNext queued
// for it.
struct SPoolThread
{
    bool bPooled = false;
    int nDepth = 0;
    bool bHasNext = false;
    SInvoked next{};
};
thread_local SPoolThread t_self;

} // namespace

// The framework's threads; see the file header. One for the process (made
// anew in a child after fork). A run goes to the thread that began to wait
// last: its caches are the warmest, and the threads that wait longest are
// the ones that end.
class CRunPool
{
public:
    static CRunPool& Get()
    {
        static const bool s_bMade = [] {
            Make();
            ::pthread_atfork(nullptr, nullptr, &Make);
            return true;
        }();
        (void)s_bMade;
        return *g_pPool;
    }

    // Hands the run to a waiting thread, or starts one for it; throws
    // std::system_error when no thread can be started. A run never waits
    // behind another: that one could wait for as long as an operator.
    void Submit(const SInvoked& run)
    {
        // A thread woken or started for the run is a hand-off, which a
        // chain's successors, queued by InvokeNext, never make.
        std::unique_lock lock(m_mutex);
        if (!m_apWaiting.empty())
        {
            const std::shared_ptr<SWaiter> pWaiter = m_apWaiting.back();
            m_apWaiting.pop_back();
            pWaiter->run = run;
            pWaiter->bHasRun = true;
            // Woken after the lock is let go: a thread woken under it would
            // only block again on the lock, one more hand-off a run.
            lock.unlock();
            pWaiter->cv.notify_one();
            CountThreadHandOff();
            return;
        }
        std::thread([this, first = run]() mutable { Serve(std::move(first)); }).detach();
        ++m_nStarted;
        CountThreadHandOff();
    }

    long Started()
    {
        std::lock_guard lock(m_mutex);
        return m_nStarted;
    }

private:
    // Kept until the process ends (its threads may still wait on it at exit).
    static void Make()
    {
        g_pRuns = new InvokedRuns;
        g_pPool = new CRunPool;
    }

    // A thread waiting for a run; shared by the thread and, until its
    // notify, the one that hands it a run.
    struct SWaiter
    {
        std::condition_variable cv;
        SInvoked run{};
        bool bHasRun = false; // guarded by the pool's mutex
    };

    // A pool thread: runs its run and the successors it hands on, then
    // waits to be given the next, or ends after kIdleEndMs without one.
    void Serve(SInvoked run)
    {
        // Named, so that a profile or a debugger tells the framework's
        // threads from the others.
        (void)::pthread_setname_np(::pthread_self(), "kel-run");
        t_self.bPooled = true;
        const auto pWaiter = std::make_shared<SWaiter>();
        SWaiter& waiter = *pWaiter;
        for (;;)
        {
            {
                // The run's seeks, and its successors', share a read of
                // the library while nothing is committed meanwhile; it ends
                // before the thread blocks for an answer, and here.
                qordb::CRunReadScope read;
                qordb::CBorrowedConnection borrowed(std::move(run.pLent));
                for (;;)
                {
                    CQorComponent::RunInvoked(run.pComponent, run.hWnd, run.pEvent);
                    if (!t_self.bHasNext)
                        break;
                    t_self.bHasNext = false;
                    run = t_self.next;
                    RunEnded(); // the successor is counted already
                }
            }
            // The engine's connections go back as a thread's do when it
            // ends: the next run's is checked against layouts changed since.
            qordb::ReleaseThreadConnections();
            // Back among the waiting before the deferred messages go and the
            // run counts as ended: whoever waited for the end finds this
            // thread ready for the next run.
            std::unique_lock lock(m_mutex);
            waiter.bHasRun = false;
            m_apWaiting.push_back(pWaiter);
            lock.unlock();
            FlushPostedMessages();
            RunEnded();
            lock.lock();
            if (!waiter.cv.wait_for(lock, std::chrono::milliseconds(kIdleEndMs), [&] { return waiter.bHasRun; }))
            {
                m_apWaiting.erase(std::find(m_apWaiting.begin(), m_apWaiting.end(), pWaiter));
                return;
            }
            run = std::move(waiter.run);
        }
    }

    std::mutex m_mutex;                // guards the members below and every SWaiter's run
    std::vector<std::shared_ptr<SWaiter>> m_apWaiting; // threads waiting, the last to begin last
    long m_nStarted = 0;               // threads ever started
};

namespace {

InvokedRuns& Runs()
{
    (void)CRunPool::Get();
    return *g_pRuns;
}

// The first nMax characters of a UTF-8 text, never cut inside a character.
std::string CutToChars(const char* psz, size_t nMax)
{
    std::string str = psz ? psz : "";
    size_t nChars = 0;
    for (size_t i = 0; i < str.size(); ++i)
    {
        if ((static_cast<unsigned char>(str[i]) & 0xC0) != 0x80 && nChars++ == nMax)
        {
            str.resize(i);
            break;
        }
    }
    return str;
}

} // namespace

CQorComponent::CQorComponent(const char* pszNumber, int nFlags, bool bDialog)
    : m_strID(pszNumber ? pszNumber : ""), m_nFlags(nFlags), m_pAbort(&m_bOwnAbort)
{
    m_nDialog = bDialog ? 1 : 0;
    m_Permission.SetID(m_strID.c_str());
    m_DlgPermission.SetID(m_strID.c_str());
}

CQorComponent::~CQorComponent()
{
    m_pRunRecord->bGone.store(true);
}

CText CQorComponent::GetAliasPart(const char*, unsigned, unsigned) { return CText(); }
unsigned CQorComponent::GetAliasPosition(const char*, unsigned) { return 0xFFFFFFFF; }
int CQorComponent::GetAliasStartDlg(const char*, unsigned) { return 0; }
void CQorComponent::Default() {}
void CQorComponent::Reset() {}

bool CQorComponent::Invoke(CEvent* pEvent) { return StartThread(nullptr, pEvent); }
bool CQorComponent::Invoke(HWND hWnd) { return StartThread(hWnd, nullptr); }
bool CQorComponent::Invoke() { return StartThread(nullptr, nullptr); }
bool CQorComponent::InvokeNext() { return StartThread(nullptr, nullptr, true); }
bool CQorComponent::InvokeProperties() { return false; }
bool CQorComponent::InvokeHelp() { return false; }

bool CQorComponent::Do(bool bWait)
{
    if (!bWait)
        return Invoke();
    if (!MayStart())
        return false;
    return Execute(true);
}

// Adds the operator's rights for the permissions' component numbers; never
// takes away what a caller granted before running the component.
bool CQorComponent::LoadPermissions()
{
    for (CPermission* pPermission : {&m_Permission, &m_DlgPermission})
        pPermission->SetRights(pPermission->GetRights() | CQorControl::GetOperatorRights(pPermission->GetID()));
    return true;
}
void CQorComponent::UpdateState(HWND) { (void)LoadPermissions(); }

bool CQorComponent::Pre()
{
    m_bSucceeded = 0;
    m_strReason.clear();
    return true;
}

void CQorComponent::Run() {}
void CQorComponent::Post() {}
bool CQorComponent::IsRunning() { return m_bRunning.load(); }
bool CQorComponent::IsRunnable() { return true; }
bool CQorComponent::IsPrevented() { return false; }
bool CQorComponent::IsBanned()
{
    const unsigned nRights = m_Permission.GetRights() | CQorControl::GetOperatorRights(m_Permission.GetID());
    return (nRights & CPermission::RightView) == 0;
}

void* CQorComponent::ConvertTo(const char* pszName)
{
    if (!pszName)
        return nullptr;
    if (std::strcmp(pszName, "IInterface") == 0)
        return static_cast<IInterface*>(this);
    if (std::strcmp(pszName, "IAbortable") == 0)
        return static_cast<IAbortable*>(this);
    return nullptr;
}

bool* CQorComponent::GetAbortPtr() { return m_pAbort; }

bool* CQorComponent::SetAbortPtr(bool* pFlag)
{
    bool* pOld = m_pAbort;
    m_pAbort = pFlag ? pFlag : &m_bOwnAbort;
    return pOld;
}

bool CQorComponent::IsAborting() { return std::atomic_ref<bool>(*m_pAbort).load(); }
void CQorComponent::Abort() { std::atomic_ref<bool>(*m_pAbort).store(true); }

CText CQorComponent::GetReason() const { return CText(m_strReason); }

void CQorComponent::SetReason(const char* pszReason)
{
    m_strReason = CutToChars(pszReason, MaxReasonChars);
}

bool CQorComponent::RunCatching(const std::function<void()>& fnWork)
{
    m_bSucceeded = 1;
    try
    {
        fnWork();
    }
    catch (CException* pEx)
    {
        m_bSucceeded = 0;
        SetReason(pEx->what());
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        m_bSucceeded = 0;
        SetReason(ex.what());
    }
    return m_bSucceeded != 0;
}

long CQorComponent::GetThreadsStarted() { return CRunPool::Get().Started(); }

bool CQorComponent::WaitForInvoked(unsigned nTimeoutMs)
{
    InvokedRuns& runs = Runs();
    std::unique_lock lock(runs.mutex);
    return runs.cvIdle.wait_for(lock, std::chrono::milliseconds(nTimeoutMs),
                                [&] { return runs.nRunning == 0; });
}

bool CQorComponent::MayStart()
{
    if (!IsRunnable() || IsPrevented())
        return false;
    bool bIdle = false;
    return m_bRunning.compare_exchange_strong(bIdle, true);
}

bool CQorComponent::Execute(bool bRethrow)
{
    bool bRan = false;
    // Records a failure of Pre or Run; the component is still ours here.
    auto fail = [&](const char* pszWhat) {
        m_bSucceeded = 0;
        SetReason(pszWhat);
        m_bRunning.store(false);
    };
    // Nesting on this thread: a Do inside a pooled run is not the pooled
    // run, and InvokeNext made there is a plain Invoke.
    struct SDepth
    {
        SDepth() { ++t_self.nDepth; }
        ~SDepth() { --t_self.nDepth; }
    } depth;
    try
    {
        bRan = Pre();
        if (bRan)
            Run();
    }
    catch (CException* pEx)
    {
        bRan = true;
        fail(pEx->what());
        if (bRethrow)
            throw;
        pEx->Delete();
    }
    catch (const std::exception& ex)
    {
        bRan = true;
        fail(ex.what());
        if (bRethrow)
            throw;
    }
    catch (...)
    {
        bRan = true;
        fail("");
        if (bRethrow)
            throw;
    }
    m_bRunning.store(false);
    m_pRunRecord->nSucceeded = m_bSucceeded;
    m_pRunRecord->strReason = m_strReason;
    Post(); // may delete this
    return bRan;
}

void CQorComponent::RunInvoked(CQorComponent* pSelf, HWND hWnd, CEvent* pEvent)
{
    // Only the pointer value survives Post: the object may be gone.
    try
    {
        (void)pSelf->Execute(false);
    }
    catch (...)
    {
        // A Post that throws cannot be reported to anyone who still holds
        // the component; the completion still goes out.
        std::fprintf(stderr, "kel: a component's Post failed\n");
    }
    // Whoever learns of the end finds the connection lent to the run back.
    if (!t_self.bHasNext)
        qordb::ReturnBorrowedConnection();
    if (hWnd)
        ::PostMessage(hWnd, WM_COMPONENT_DONE, 0, reinterpret_cast<LPARAM>(pSelf));
    if (pEvent)
    {
        FlushPostedMessages();
        pEvent->SetEvent();
    }
}

bool CQorComponent::StartThread(HWND hWnd, CEvent* pEvent, bool bNext)
{
    if (!MayStart())
        return false;
    RunStarted();
    SInvoked run{this, hWnd, pEvent, nullptr};
    // The pooled run's own hand-on, the first it makes: kept for this thread.
    if (bNext && t_self.bPooled && t_self.nDepth == 1 && !t_self.bHasNext)
    {
        t_self.next = run;
        t_self.bHasNext = true;
        return true;
    }
    // What this thread deferred reaches the window before anything the
    // new run posts from its own thread.
    FlushPostedMessages();
    // A pool thread's run keeps its connection for the rest of its work.
    if (!t_self.bPooled)
        run.pLent = qordb::LendLibraryConnection();
    try
    {
        CRunPool::Get().Submit(run);
    }
    catch (const std::system_error&)
    {
        qordb::CancelLoan(run.pLent);
        m_bRunning.store(false);
        RunEnded();
        return false;
    }
    return true;
}

bool runpool::IsPooledRunHere() { return t_self.bPooled && t_self.nDepth == 1; }
