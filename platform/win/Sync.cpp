// Events and locks (Sync.h). A wait on the UI thread pumps messages through
// PumpMessagesUntil; SetEvent wakes such a wait at once. A wait elsewhere
// that has to block first sends on the posts its thread deferred
// (DeferredPost.h): whoever is to set the event may be waiting for them.
#include "win/Sync.h"

#include "win/DeferredPost.h"
#include "win/MessageQueue_p.h"
#include "win/Thread.h"
#include "win/Wnd.h"

#include <cassert>
#include <chrono>

namespace
{
// Waits pumping on the UI thread register here, so that SetEvent knows to
// wake the UI thread. One counter for all events: a spurious wake-up only
// costs one extra check.
std::atomic<int> g_nUIWaiters{0};

thread_local kelwin::BlockHook t_pBlockHook = nullptr;
} // namespace

kelwin::BlockHook kelwin::SetBlockHook(BlockHook pHook)
{
    BlockHook pOld = t_pBlockHook;
    t_pBlockHook = pHook;
    return pOld;
}

void kelwin::BeforeBlocking()
{
    if (t_pBlockHook)
        t_pBlockHook();
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset)
    : m_bSignalled(bInitiallyOwn != FALSE), m_bManualReset(bManualReset != FALSE)
{
}

CEvent::~CEvent() = default;

BOOL CEvent::SetEvent()
{
    {
        // Notified under the lock: a waiter that wakes may return and
        // destroy an event that lives on its stack, so nothing of this
        // object may be touched once the lock is released.
        std::lock_guard lock(m_mutex);
        m_bSignalled = true;
        // Auto-reset: every waiter may wake, but only one takes the event.
        m_cv.notify_all();
        if (m_nBlocked > 0)
            CountThreadHandOff();
    }
    if (g_nUIWaiters.load() > 0)
    {
        if (!IsUIThread())
            CountThreadHandOff();
        kelwin::WakeUIThread();
    }
    return TRUE;
}

BOOL CEvent::ResetEvent()
{
    std::lock_guard lock(m_mutex);
    m_bSignalled = false;
    return TRUE;
}

bool CEvent::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_bSignalled;
}

bool CEvent::TryTakeLocked()
{
    if (!m_bSignalled)
        return false;
    if (!m_bManualReset)
        m_bSignalled = false;
    return true;
}

BOOL CEvent::Lock(DWORD dwTimeout)
{
    if (IsUIThread())
    {
        ++g_nUIWaiters;
        bool bTaken = PumpMessagesUntil(
            [this] {
                std::lock_guard lock(m_mutex);
                return TryTakeLocked();
            },
            dwTimeout);
        --g_nUIWaiters;
        return bTaken ? TRUE : FALSE;
    }
    std::unique_lock lock(m_mutex);
    if (TryTakeLocked())
        return TRUE;
    if (dwTimeout == 0)
        return FALSE;
    lock.unlock();
    FlushPostedMessages();
    kelwin::BeforeBlocking();
    lock.lock();
    if (TryTakeLocked())
        return TRUE;
    ++m_nBlocked;
    bool bTaken = true;
    if (dwTimeout == INFINITE)
        m_cv.wait(lock, [this] { return TryTakeLocked(); });
    else
        bTaken = m_cv.wait_for(lock, std::chrono::milliseconds(dwTimeout), [this] { return TryTakeLocked(); });
    --m_nBlocked;
    return bTaken ? TRUE : FALSE;
}

BOOL CCriticalSection::Lock(DWORD)
{
    m_mutex.lock();
    if (m_nDepth++ == 0)
        m_owner.store(std::this_thread::get_id());
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    assert(IsLockedByCurrentThread() && "CCriticalSection unlocked by a thread that does not hold it");
    if (--m_nDepth == 0)
        m_owner.store(std::thread::id{});
    m_mutex.unlock();
    return TRUE;
}

bool CCriticalSection::IsLockedByCurrentThread() const
{
    return m_owner.load() == std::this_thread::get_id();
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject)
{
    if (bInitialLock)
        (void)Lock();
}

CSingleLock::~CSingleLock()
{
    if (m_bLocked)
        Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeout)
{
    if (!m_pObject || m_bLocked)
        return m_bLocked;
    m_bLocked = m_pObject->Lock(dwTimeout);
    return m_bLocked;
}

BOOL CSingleLock::Unlock()
{
    if (!m_pObject || !m_bLocked)
        return FALSE;
    m_bLocked = FALSE;
    return m_pObject->Unlock();
}

DWORD WaitForSingleObject(CEvent* pEvent, DWORD dwMilliseconds)
{
    if (!pEvent)
        return WAIT_FAILED;
    return pEvent->Lock(dwMilliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
