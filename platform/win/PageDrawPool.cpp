// Pages drawn on a few threads (see PageDrawPool_p.h).
#include "win/PageDrawPool_p.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <pthread.h>

namespace kelwin
{
namespace
{
std::atomic<int> s_nDrawThreads{-1};
// A few threads: the report's layout, the surface's own and the page
// writer's already run beside them.
constexpr int kMaxDrawThreads = 3;
// Pages in flight a thread: each holds a page's texts. Room for threads
// that are woken late to catch up before the surface has to wait.
constexpr size_t kPagesPerThread = 8;
// The surface wakes a thread, when none is being woken already, once this
// many pages wait to be drawn (one drawn while the next is laid out would wake a
// thread for every page, and the waking costs both sides a good part of
// drawing it); a page that waits alone is drawn by a thread still at
// work, or once the next is given, or once it is asked for (Take).
constexpr size_t kWakeAt = 2;
} // namespace

void SetPageDrawThreads(int nThreads)
{
    s_nDrawThreads.store(nThreads, std::memory_order_relaxed);
}

int PageDrawThreads()
{
    const int n = s_nDrawThreads.load(std::memory_order_relaxed);
    if (n >= 0)
        return n;
    // The processors the process may use (its affinity), less those of the
    // layout and the writer: on two, the surface draws its own pages.
    return std::clamp(QThread::idealThreadCount() - 2, 0, kMaxDrawThreads);
}

CPageDrawPool::CPageDrawPool(int nThreads, CMakeDrawer fnMake)
    : m_nMaxInFlight(kPagesPerThread * static_cast<size_t>(std::max(1, nThreads)))
{
    m_vecSpent.reserve(kMaxSpent);
    for (int i = 0; i < std::max(1, nThreads); ++i)
        m_threads.emplace_back([this, fnMake] { Loop(fnMake); });
}

CPageDrawPool::~CPageDrawPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
    }
    m_cvWork.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::unique_ptr<CPageWork> CPageDrawPool::Give(std::unique_ptr<CPageWork> pWork)
{
    auto pPage = std::make_shared<CPage>();
    pPage->pWork = std::move(pWork);
    std::unique_ptr<CPageWork> pSpent;
    bool bWake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pages.push_back(std::move(pPage));
        bWake = WakeDrawer(kWakeAt);
        if (!m_vecSpent.empty())
        {
            pSpent = std::move(m_vecSpent.back());
            m_vecSpent.pop_back();
        }
    }
    if (bWake)
        m_cvWork.notify_one();
    return pSpent;
}

size_t CPageDrawPool::InFlight() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pages.size();
}

bool CPageDrawPool::Take(CPageOps& ops, bool& bFailed, bool bWait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_pages.empty())
        return false;
    if (bWait && !m_pages.front()->bDone)
    {
        // Pages that wait alone are drawn now (a thread awake comes to
        // them; one woken wakes others for the rest).
        if (m_nSleeping == m_threads.size() && WakeDrawer(1))
            m_cvWork.notify_one();
        m_bTakeWaits = true;
        m_cvDone.wait(lock, [this] { return m_pages.front()->bDone; });
        m_bTakeWaits = false;
    }
    else if (!m_pages.front()->bDone)
        return false;
    ops = std::move(m_pages.front()->ops);
    bFailed = m_pages.front()->bFailed;
    m_pages.pop_front();
    --m_nNext;
    return true;
}

void CPageDrawPool::Drop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Pages being drawn hold their work: they finish first.
    m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(m_nNext), m_pages.end());
    m_bDropWaits = true;
    m_cvDone.wait(lock, [this] { return m_nDrawing == 0; });
    m_bDropWaits = false;
    m_pages.clear();
    m_nNext = 0;
}

bool CPageDrawPool::WakeDrawer(size_t nWaiting)
{
    if (m_nSleeping == 0 || m_bWakeAsked || m_pages.size() - m_nNext < nWaiting)
        return false;
    m_bWakeAsked = true;
    return true;
}

void CPageDrawPool::Loop(CMakeDrawer fnMake)
{
    // Named for profiles and debuggers, which tell it from the report's
    // own threads.
    pthread_setname_np(pthread_self(), "kel-page-drawer");
    std::unique_ptr<CPageDrawer> pDrawer;
    for (;;)
    {
        std::shared_ptr<CPage> pPage;
        std::unique_ptr<CPageWork> pWork;
        bool bWakeNext = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_bStopping && m_nNext >= m_pages.size())
            {
                ++m_nSleeping;
                m_cvWork.wait(lock);
                --m_nSleeping;
                m_bWakeAsked = false;
            }
            if (m_bStopping)
                break;
            pPage = m_pages[m_nNext++];
            pWork = std::move(pPage->pWork);
            ++m_nDrawing;
            bWakeNext = WakeDrawer(1);
        }
        if (bWakeNext)
            m_cvWork.notify_one();
        CPageOps ops;
        bool bFailed = false;
        try
        {
            if (!pDrawer)
                pDrawer = fnMake();
            ops = pDrawer->Draw(*pWork);
        }
        catch (...)
        {
            ops.clear();
            bFailed = true;
        }
        // Emptied here, not by the surface's thread, which sets the pace.
        const bool bKeep = !bFailed;
        if (bKeep)
            pWork->Clear();
        bool bWakeTaker = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            pPage->ops = std::move(ops);
            pPage->bFailed = bFailed;
            pPage->bDone = true;
            --m_nDrawing;
            if (bKeep && m_vecSpent.size() < kMaxSpent)
                m_vecSpent.push_back(std::move(pWork));
            bWakeTaker = (m_bTakeWaits && !m_pages.empty() && m_pages.front() == pPage) ||
                         (m_bDropWaits && m_nDrawing == 0);
        }
        pWork.reset();
        pPage.reset();
        if (bWakeTaker)
            m_cvDone.notify_one();
    }
    // The drawer's fonts go on the thread that made them.
    pDrawer.reset();
}
} // namespace kelwin
