// Events and locks between threads: CEvent (manual- and auto-reset),
// CCriticalSection (recursive, as Win32's), the scoped CSingleLock and
// WaitForSingleObject.
//
// A wait for an event on the UI thread keeps messages flowing: it pumps the
// UI thread's queue while it waits (Wnd.h, PumpMessagesUntil). Otherwise a
// worker that SendMessages to a window while the UI thread waits for that
// worker's event would deadlock. Locking a CCriticalSection never pumps: hold
// one only for short, message-free work.
#pragma once

#include "win/WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Something a thread can wait for or hold.
class CSyncObject
{
public:
    virtual ~CSyncObject() = default;
    // TRUE when acquired (event signalled, lock held) within dwTimeout ms.
    [[nodiscard]] virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

// A Win32 event. Manual-reset: once set, every waiter passes until
// ResetEvent. Auto-reset: SetEvent releases exactly one waiter (or the next
// one to come) and the event resets itself. Any thread.
class CEvent : public CSyncObject
{
public:
    // Parameter order as the class library has it: initial state first.
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE);
    ~CEvent() override;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    BOOL SetEvent();
    BOOL ResetEvent();
    // Waits until the event is signalled (taking it, for auto-reset) or
    // dwTimeout ms have passed; TRUE when signalled. Pumps on the UI thread;
    // on another thread a wait that blocks sends the thread's deferred posts
    // on first.
    [[nodiscard]] BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override { return TRUE; }
    // Signalled now, without waiting and without taking it.
    bool IsSet() const;

private:
    // Takes the event if signalled; m_mutex held.
    bool TryTakeLocked();

    mutable std::mutex m_mutex;    // guards m_bSignalled and m_nBlocked
    std::condition_variable m_cv;  // non-UI waiters
    bool m_bSignalled;
    int m_nBlocked = 0;            // non-UI threads blocked in Lock now: a set wakes one (a hand-off)
    const bool m_bManualReset;
};

// A recursive lock: the owning thread may lock again and must unlock as
// often. Never pumps while waiting.
class CCriticalSection : public CSyncObject
{
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    // Waits without limit; the time-out is accepted and ignored, as the class
    // library does.
    [[nodiscard]] BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override;
    // For asserts: the calling thread holds the lock.
    bool IsLockedByCurrentThread() const;

private:
    std::recursive_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{}; // the holding thread, or none
    int m_nDepth = 0;                       // lock count of the owner; guarded by m_mutex
};

// Holds a CSyncObject for a scope: locks it on construction when asked and
// unlocks in the destructor if it is still held.
class CSingleLock
{
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    [[nodiscard]] BOOL Lock(DWORD dwTimeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_bLocked; }

private:
    CSyncObject* m_pObject; // not owned
    BOOL m_bLocked = FALSE;
};

// WAIT_OBJECT_0 when the event was signalled (taken, for auto-reset) within
// dwMilliseconds, WAIT_TIMEOUT otherwise, WAIT_FAILED for a null event.
// Pumps on the UI thread.
DWORD WaitForSingleObject(CEvent* pEvent, DWORD dwMilliseconds);

namespace kelwin
{
// What a thread other than the UI thread lets go of before it blocks until
// another thread acts: a CEvent's wait, the answer to a SendMessage (or any
// call run on the UI thread), PumpMessagesUntil and WaitRepainting run it
// before they block. Whoever keeps something on the thread that the
// other side, or an operator's answer, must not wait behind sets it (the
// engine's read kept across a framework run, QORDB32/internal/
// ThreadConnections.h). One per thread, null for none; returns the one it
// replaces.
using BlockHook = void (*)();
BlockHook SetBlockHook(BlockHook pHook);
// Runs the calling thread's hook, if it has one.
void BeforeBlocking();
} // namespace kelwin
