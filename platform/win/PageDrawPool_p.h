// A few threads that draw a document's pages for its page surface, each
// page whole on one of them, while the surface lays out the pages that
// follow; the pages drawn come back in the order they were given, to be
// handed to the page writer (PageWriter_p.h) as the surface would have
// drawn them itself.
//
// A page's work is what the surface recorded of it (CPageWork, the
// surface's own); each thread draws with a drawer of its own, made on that
// thread (Qt's fonts belong to the thread that made them). A work drawn is
// emptied on its drawing thread and kept (a few) for the surface to record
// a later page in: memory the surface wrote a few pages before and that is
// still mapped and near at hand, where a new page's recording in memory
// new to it would have every write wait for the memory.
//
// Wakes: waking a sleeping thread costs the waker a system call and, as
// often as not, its processor for a while, and the surface's thread sets
// the pace of a report. So the surface wakes one drawing thread at a time,
// and none while one it woke has not yet come: a thread that takes a page
// while more wait wakes the next itself. A thread that draws a page wakes
// the surface only when the surface waits for that page.
#pragma once

#include "win/PageOp_p.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kelwin
{
// What a surface recorded of a page, to be drawn by a drawer.
class CPageWork
{
public:
    virtual ~CPageWork() = default;
    // Becomes as a new work is, keeping the room it has; on the drawing
    // thread, once the page is drawn.
    virtual void Clear() noexcept {}
};

// Draws pages on one thread.
class CPageDrawer
{
public:
    virtual ~CPageDrawer() = default;
    // The page's drawing calls; may throw (the page then fails).
    virtual CPageOps Draw(CPageWork& work) = 0;
};

class CPageDrawPool
{
public:
    using CMakeDrawer = std::function<std::unique_ptr<CPageDrawer>()>;
    // nThreads threads (at least one), each with a drawer fnMake makes.
    CPageDrawPool(int nThreads, CMakeDrawer fnMake);
    // Stops the threads; pages not taken are dropped.
    ~CPageDrawPool();
    CPageDrawPool(const CPageDrawPool&) = delete;
    CPageDrawPool& operator=(const CPageDrawPool&) = delete;

    // Gives a page to be drawn after those given before. The caller takes
    // pages back (Take) so that no more than MaxInFlight wait. A page given
    // while every thread sleeps may wait to be begun until the next is
    // given, or until Take waits for it. Returns the work of a page drawn
    // already, emptied (CPageWork::Clear), for the caller to record a later
    // page in; null when none is kept.
    std::unique_ptr<CPageWork> Give(std::unique_ptr<CPageWork> pWork);
    // Pages given and not taken back.
    size_t InFlight() const;
    size_t MaxInFlight() const { return m_nMaxInFlight; }
    // The next page in order once drawn (bWait: waits for it); false when
    // there is none given, or (not bWait) it is not drawn yet. bFailed:
    // its drawing threw, and ops are empty.
    bool Take(CPageOps& ops, bool& bFailed, bool bWait);
    // Drops every page given: those not begun are not drawn, those being
    // drawn are waited for.
    void Drop();

private:
    struct CPage
    {
        std::unique_ptr<CPageWork> pWork;  // null once a thread took it
        bool bDone = false;
        bool bFailed = false;
        CPageOps ops;
    };
    void Loop(CMakeDrawer fnMake);
    // Whether a sleeping thread is to be woken to draw the pages waiting
    // to be begun, at least nWaiting of them (a wake already asked for and
    // not yet taken up counts as a thread awake); if so, notes the wake
    // (for the caller to notify m_cvWork once it lets go of m_mutex).
    // m_mutex held.
    bool WakeDrawer(size_t nWaiting);

    const size_t m_nMaxInFlight;
    mutable std::mutex m_mutex;  // guards what follows
    std::condition_variable m_cvWork;  // a page to draw, or stopping
    std::condition_variable m_cvDone;  // a page drawn
    // Pages given and not taken, in order; m_nNext the first not begun.
    std::deque<std::shared_ptr<CPage>> m_pages;
    size_t m_nNext = 0;
    size_t m_nDrawing = 0;  // pages being drawn
    bool m_bStopping = false;
    size_t m_nSleeping = 0;        // threads waiting on m_cvWork
    bool m_bWakeAsked = false;     // m_cvWork notified, no thread woken since
    bool m_bTakeWaits = false;     // Take waits for the first page
    bool m_bDropWaits = false;     // Drop waits for the pages being drawn
    // Works drawn and emptied, the last drawn at the back, for Give to hand
    // back; at most kMaxSpent.
    static constexpr size_t kMaxSpent = 4;
    std::vector<std::unique_ptr<CPageWork>> m_vecSpent;
    std::vector<std::thread> m_threads;
};

// The threads a page surface made now draws its pages on: 0 draws them on
// the surface's own thread, as it lays them out; -1 (the start) as many as
// the processors the process may use allow.
void SetPageDrawThreads(int nThreads);
int PageDrawThreads();
} // namespace kelwin
