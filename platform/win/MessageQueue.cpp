// The UI thread's message queue on Qt's event loop: PostMessage, SendMessage,
// calls marshalled to the UI thread, timers, nested pumps and registered
// message numbers.
//
// One dispatcher QObject lives on the UI thread. A posted message is a
// CMessageEvent given to QCoreApplication::postEvent, which keeps the order of
// posting; a cross-thread send is the same event carrying a CCallState that
// the sender blocks on. The UI thread handles both wherever it runs Qt's
// event loop: the main loop, a modal dialog, PumpWaitingMessages or a pumping
// wait (CEvent::Lock). An event Qt discards unhandled (the application ends)
// releases its sender with 0 in its destructor, so no sender waits for ever.
//
// A deferred post (PostMessageDeferred) waits in its thread's own list and
// goes out with that thread's next post or send, as one event carrying the
// list and the new message in order: the UI thread is woken once for the
// lot. What a thread still holds goes out when it flushes, starts a run on
// another thread, or ends.
#include "win/MessageQueue_p.h"
#include "win/DeferredPost.h"
#include "win/Repaint.h"
#include "win/Sync.h"
#include "win/Thread.h"
#include "win/TsanHandOff.h"
#include "win/TimerClock.h"
#include "win/User.h"
#include "win/Wnd.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QtDebug>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace
{
// A pumping wait checks its condition at least this often (ms), so that a
// condition changed by another thread without a wake-up is still seen soon.
constexpr int kPumpPollMs = 10;

// Where a blocked sender waits for the UI thread's answer.
struct CCallState
{
    std::mutex mutex;
    std::condition_variable cv;
    bool bDone = false;          // guarded by mutex
    LRESULT lResult = 0;         // guarded by mutex
    std::exception_ptr pError;   // guarded by mutex

    void Complete(LRESULT lAnswer, std::exception_ptr pErr = nullptr)
    {
        {
            std::lock_guard lock(mutex);
            if (bDone)
                return;
            bDone = true;
            lResult = lAnswer;
            pError = std::move(pErr);
        }
        cv.notify_all();
    }
};

const QEvent::Type kMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// One posted message.
struct SPosted
{
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A posted message, a sent message, or a call to run on the UI thread; or
// the messages a thread deferred, in the order posted, with the message
// that sends them on (m_batch, delivered before the event's own message).
class CMessageEvent : public QEvent
{
public:
    CMessageEvent(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(kMessageEventType), m_hWnd(hWnd), m_message(message), m_wParam(wParam), m_lParam(lParam)
    {
        kelwin::TsanHandOver(this);
    }
    explicit CMessageEvent(std::vector<SPosted> batch) : QEvent(kMessageEventType), m_batch(std::move(batch))
    {
        kelwin::TsanHandOver(this);
    }
    CMessageEvent(std::function<LRESULT()> fn, std::shared_ptr<CCallState> pState)
        : QEvent(kMessageEventType), m_fnCall(std::move(fn)), m_pState(std::move(pState))
    {
        kelwin::TsanHandOver(this);
    }
    ~CMessageEvent() override
    {
        kelwin::TsanTakeOver(this);
        if (m_pState)
            m_pState->Complete(0); // discarded unhandled: release the sender
    }

    HWND m_hWnd = nullptr;
    UINT m_message = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
    std::function<LRESULT()> m_fnCall;     // set for sends and calls
    std::shared_ptr<CCallState> m_pState;  // set when someone waits for the answer
    std::vector<SPosted> m_batch;          // deferred posts, then the message above if any
};

LRESULT DeliverMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    return pWnd ? pWnd->WindowProc(message, wParam, lParam) : 0;
}

// One SetTimer: (window, id) with its period.
struct CTimer
{
    UINT nElapse = 0;        // period, ms
    int nQtTimerId = 0;      // Qt's timer in real-time mode, 0 in manual mode
    qint64 nDueMs = 0;       // next tick on the manual clock, ms
};
using CTimerKey = std::pair<HWND, UINT_PTR>;

class CDispatcher : public QObject
{
public:
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() != kMessageEventType)
            return QObject::event(pEvent);
        auto* pMsg = static_cast<CMessageEvent*>(pEvent);
        kelwin::TsanTakeOver(pMsg);
        // A handler that runs a nested loop holds the rest of its batch
        // back until it returns: the batch keeps its order whatever the
        // nested loop handles meanwhile.
        for (const SPosted& posted : pMsg->m_batch)
        {
            try
            {
                (void)DeliverMessage(posted.hWnd, posted.message, posted.wParam, posted.lParam);
            }
            catch (...)
            {
                ReportPostedFailure(posted.message);
            }
        }
        if (!pMsg->m_fnCall && !pMsg->m_hWnd)
            return true; // a batch alone
        try
        {
            LRESULT lResult = pMsg->m_fnCall ? pMsg->m_fnCall()
                                             : DeliverMessage(pMsg->m_hWnd, pMsg->m_message, pMsg->m_wParam, pMsg->m_lParam);
            if (pMsg->m_pState)
                pMsg->m_pState->Complete(lResult);
        }
        catch (...)
        {
            if (pMsg->m_pState)
                pMsg->m_pState->Complete(0, std::current_exception()); // rethrown to the sender
            else
                ReportPostedFailure(pMsg->m_message);
        }
        return true;
    }

    // ---- Timers (UI thread) ----

    UINT_PTR SetTimer(HWND hWnd, UINT_PTR nID, UINT nElapse)
    {
        CTimerKey key{hWnd, nID};
        RemoveTimer(key);
        CTimer timer;
        timer.nElapse = std::max(nElapse, 1u);
        if (m_bManualClock)
            timer.nDueMs = m_nManualNowMs + timer.nElapse;
        else
        {
            timer.nQtTimerId = startTimer(static_cast<int>(timer.nElapse), Qt::PreciseTimer);
            m_mapQtTimers[timer.nQtTimerId] = key;
        }
        m_mapTimers[key] = timer;
        return nID;
    }

    bool RemoveTimer(const CTimerKey& key)
    {
        auto it = m_mapTimers.find(key);
        if (it == m_mapTimers.end())
            return false;
        if (it->second.nQtTimerId)
        {
            killTimer(it->second.nQtTimerId);
            m_mapQtTimers.erase(it->second.nQtTimerId);
        }
        m_mapTimers.erase(it);
        return true;
    }

    void RemoveWindowTimers(HWND hWnd)
    {
        auto it = m_mapTimers.lower_bound(CTimerKey{hWnd, 0});
        while (it != m_mapTimers.end() && it->first.first == hWnd)
        {
            CTimerKey key = it->first;
            ++it;
            RemoveTimer(key);
        }
    }

    void UseManualClock(bool bManual)
    {
        if (bManual == m_bManualClock)
            return;
        m_bManualClock = bManual;
        for (auto& [key, timer] : m_mapTimers)
        {
            if (bManual)
            {
                killTimer(timer.nQtTimerId);
                m_mapQtTimers.erase(timer.nQtTimerId);
                timer.nQtTimerId = 0;
                timer.nDueMs = m_nManualNowMs + timer.nElapse;
            }
            else
            {
                timer.nQtTimerId = startTimer(static_cast<int>(timer.nElapse), Qt::PreciseTimer);
                m_mapQtTimers[timer.nQtTimerId] = key;
            }
        }
    }
    bool IsManualClock() const { return m_bManualClock; }

    unsigned AdvanceManualClock(DWORD ms)
    {
        if (!m_bManualClock)
            return 0;
        const qint64 nTarget = m_nManualNowMs + ms;
        unsigned nDelivered = 0;
        for (;;)
        {
            // The earliest tick due by the target; ties go by (window, id).
            auto itNext = m_mapTimers.end();
            for (auto it = m_mapTimers.begin(); it != m_mapTimers.end(); ++it)
                if (it->second.nDueMs <= nTarget && (itNext == m_mapTimers.end() || it->second.nDueMs < itNext->second.nDueMs))
                    itNext = it;
            if (itNext == m_mapTimers.end())
                break;
            CTimerKey key = itNext->first;
            m_nManualNowMs = itNext->second.nDueMs;
            itNext->second.nDueMs += itNext->second.nElapse;
            // The handler may set or kill timers, so nothing is held across it.
            Tick(key);
            ++nDelivered;
        }
        m_nManualNowMs = nTarget;
        return nDelivered;
    }

protected:
    void timerEvent(QTimerEvent* pEvent) override
    {
        auto it = m_mapQtTimers.find(pEvent->timerId());
        if (it == m_mapQtTimers.end())
            return;
        Tick(it->second);
    }

private:
    void Tick(const CTimerKey& key)
    {
        CWnd* pWnd = CWnd::FromHandle(key.first);
        if (!pWnd)
        {
            RemoveWindowTimers(key.first); // the window went without DestroyWindow on this thread
            return;
        }
        try
        {
            pWnd->WindowProc(WM_TIMER, key.second, 0);
        }
        catch (...)
        {
            ReportPostedFailure(WM_TIMER);
        }
    }

    // Nobody waits for a posted message's answer, so an exception out of its
    // handler can only be reported; Qt's loop must not see it.
    static void ReportPostedFailure(UINT message)
    {
        try
        {
            throw;
        }
        catch (const std::exception& e)
        {
            qCritical("kel: handling window message 0x%04x failed: %s", message, e.what());
        }
        catch (...)
        {
            qCritical("kel: handling window message 0x%04x failed with an unknown exception", message);
        }
    }

    std::map<CTimerKey, CTimer> m_mapTimers;
    std::unordered_map<int, CTimerKey> m_mapQtTimers; // Qt timer id -> timer
    bool m_bManualClock = false;
    qint64 m_nManualNowMs = 0; // the manual clock, ms since it was first used
};

std::mutex g_dispatcherMutex;       // guards g_pDispatcher
QPointer<CDispatcher> g_pDispatcher; // lives on the UI thread, child of the application

// The dispatcher of the running application, made on first use; null when
// there is no application.
CDispatcher* Dispatcher()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp)
        return nullptr;
    std::lock_guard lock(g_dispatcherMutex);
    if (!g_pDispatcher)
    {
        auto* pDispatcher = new CDispatcher;
        if (pDispatcher->thread() != pApp->thread())
            pDispatcher->moveToThread(pApp->thread());
        if (QThread::currentThread() == pApp->thread())
            pDispatcher->setParent(pApp);
        else
            QObject::connect(pApp, &QObject::destroyed, pDispatcher, [pDispatcher] { delete pDispatcher; }, Qt::DirectConnection);
        g_pDispatcher = pDispatcher;
    }
    return g_pDispatcher.data();
}

} // namespace

bool IsUIThread()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    return pApp && QThread::currentThread() == pApp->thread();
}

namespace
{
// The posts this thread has deferred, oldest first. Whatever is left when
// the thread ends goes out then.
struct SDeferred
{
    std::vector<SPosted> posts;
    ~SDeferred() { FlushPostedMessages(); }
};
thread_local SDeferred t_deferred;
} // namespace

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hWnd))
        return FALSE;
    CDispatcher* pDispatcher = Dispatcher();
    if (!pDispatcher)
        return FALSE;
    if (!IsUIThread())
        CountThreadHandOff();
    if (t_deferred.posts.empty())
    {
        QCoreApplication::postEvent(pDispatcher, new CMessageEvent(hWnd, message, wParam, lParam));
        return TRUE;
    }
    // The deferred messages and this one in one event: one wake-up.
    std::vector<SPosted> batch;
    batch.swap(t_deferred.posts);
    batch.push_back({hWnd, message, wParam, lParam});
    QCoreApplication::postEvent(pDispatcher, new CMessageEvent(std::move(batch)));
    return TRUE;
}

BOOL PostMessageDeferred(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsUIThread())
        return PostMessage(hWnd, message, wParam, lParam);
    if (!IsWindow(hWnd) || !Dispatcher())
        return FALSE;
    t_deferred.posts.push_back({hWnd, message, wParam, lParam});
    return TRUE;
}

void FlushPostedMessages()
{
    if (t_deferred.posts.empty())
        return;
    std::vector<SPosted> batch;
    batch.swap(t_deferred.posts);
    if (CDispatcher* pDispatcher = Dispatcher())
    {
        CountThreadHandOff(); // only another thread than the UI thread defers
        QCoreApplication::postEvent(pDispatcher, new CMessageEvent(std::move(batch)));
    }
}

LRESULT kelwin::CallOnUIThread(const std::function<LRESULT()>& fn)
{
    if (IsUIThread())
        return fn();
    CDispatcher* pDispatcher = Dispatcher();
    if (!pDispatcher)
        return 0;
    // What this thread deferred comes first, as its posts would have.
    FlushPostedMessages();
    kelwin::BeforeBlocking();
    auto pState = std::make_shared<CCallState>();
    // There, and the answer back to this thread.
    CountThreadHandOff();
    CountThreadHandOff();
    QCoreApplication::postEvent(pDispatcher, new CMessageEvent(fn, pState));
    std::unique_lock lock(pState->mutex);
    pState->cv.wait(lock, [&] { return pState->bDone; });
    if (pState->pError)
        std::rethrow_exception(pState->pError);
    return pState->lResult;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hWnd))
        return 0;
    if (IsUIThread())
        return DeliverMessage(hWnd, message, wParam, lParam);
    // The window may go before the UI thread comes to the message; the
    // lookup is repeated there.
    return kelwin::CallOnUIThread([=] { return DeliverMessage(hWnd, message, wParam, lParam); });
}

void kelwin::WakeUIThread()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp)
        return;
    if (QAbstractEventDispatcher* pEventDispatcher = QAbstractEventDispatcher::instance(pApp->thread()))
        pEventDispatcher->wakeUp();
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse)
{
    if (!IsWindow(hWnd))
        return 0;
    return static_cast<UINT_PTR>(kelwin::CallOnUIThread([=]() -> LRESULT {
        CDispatcher* pDispatcher = Dispatcher();
        return pDispatcher ? static_cast<LRESULT>(pDispatcher->SetTimer(hWnd, nIDEvent, nElapse)) : 0;
    }));
}

BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent)
{
    if (!hWnd)
        return FALSE;
    return static_cast<BOOL>(kelwin::CallOnUIThread([=]() -> LRESULT {
        CDispatcher* pDispatcher = Dispatcher();
        return pDispatcher && pDispatcher->RemoveTimer(CTimerKey{hWnd, nIDEvent}) ? TRUE : FALSE;
    }));
}

void kelwin::KillWindowTimers(HWND hWnd)
{
    if (!IsUIThread())
        return; // dropped when they next fire
    if (CDispatcher* pDispatcher = Dispatcher())
        pDispatcher->RemoveWindowTimers(hWnd);
}

void UseManualTimerClock(bool bManual)
{
    if (CDispatcher* pDispatcher = IsUIThread() ? Dispatcher() : nullptr)
        pDispatcher->UseManualClock(bManual);
}

bool IsManualTimerClock()
{
    CDispatcher* pDispatcher = IsUIThread() ? Dispatcher() : nullptr;
    return pDispatcher && pDispatcher->IsManualClock();
}

unsigned AdvanceTimerClock(DWORD ms)
{
    CDispatcher* pDispatcher = IsUIThread() ? Dispatcher() : nullptr;
    return pDispatcher ? pDispatcher->AdvanceManualClock(ms) : 0;
}

bool PumpWaitingMessages()
{
    if (IsUIThread())
    {
        // Handles what is queued now and returns; QCoreApplication::exit and
        // quit only mark the running loops, so no quit request is consumed
        // here.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return !IsUserSessionEnded();
}

void KeepWindowsPainted()
{
    if (!IsUIThread() || !QCoreApplication::instance())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

bool PumpMessagesUntil(const std::function<bool()>& done, unsigned timeoutMs)
{
    QDeadlineTimer deadline = timeoutMs == INFINITE ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                    : QDeadlineTimer(static_cast<qint64>(timeoutMs));
    if (!IsUIThread())
    {
        for (;;)
        {
            if (done())
                return true;
            if (deadline.hasExpired())
                return false;
            kelwin::BeforeBlocking();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Dispatcher(); // so that messages posted from now on have their receiver
    // Each pass blocks until something arrives, but no longer than the poll
    // slice, cut short by the deadline: the timer wakes the loop even when
    // nothing else does. One timer serves the whole wait and is started
    // again only once it has fired: a wait that answers a message for every
    // record of a report wakes once a message, and arming a timer at every
    // wake-up cost more than the answer.
    QTimer slice;
    slice.setSingleShot(true);
    for (;;)
    {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        if (!slice.isActive())
        {
            const qint64 nRemainingMs = deadline.remainingTime(); // -1: no deadline
            slice.start(static_cast<int>(nRemainingMs < 0 ? kPumpPollMs : std::min<qint64>(nRemainingMs, kPumpPollMs)));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void Sleep(DWORD ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void KeepPainting()
{
    if (!IsUIThread() || !QCoreApplication::instance())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

bool WaitRepainting(const std::function<bool()>& done, unsigned timeoutMs)
{
    // Short enough that a lock let go is taken at once, long enough that
    // the holder is not kept from its work by the asking.
    constexpr auto kStep = std::chrono::milliseconds(5);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        kelwin::BeforeBlocking();
        KeepPainting();
        std::this_thread::sleep_for(kStep);
    }
}

UINT RegisterWindowMessage(const char* pszName)
{
    if (!pszName || !*pszName)
        return 0;
    static std::mutex mutex;
    static std::unordered_map<std::string, UINT> mapNames; // lower-case name -> number
    static UINT nNext = 0xC000;
    std::string strKey(pszName);
    std::transform(strKey.begin(), strKey.end(), strKey.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::lock_guard lock(mutex);
    auto [it, bNew] = mapNames.try_emplace(strKey, nNext);
    if (bNew)
        ++nNext;
    return it->second;
}
