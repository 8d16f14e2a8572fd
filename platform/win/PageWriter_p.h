// The thread a page surface's pages are written on. The surface records
// each page's drawing (glyphs already shaped, positions in device pixels)
// and hands the page over; the writer replays it on a thread of its own
// (into a PDF file, or through Qt's painter onto a print job) while the
// report lays out the pages that follow. Pages are written in the order
// handed over, exactly as the surface would have drawn them itself.
#pragma once

#include "win/PageOp_p.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kelwin
{
class CPageWriter
{
public:
    CPageWriter() = default;
    // A writer still running is finished by the class that writes (its
    // Replay and End are gone by the time this runs).
    virtual ~CPageWriter() = default;
    CPageWriter(const CPageWriter&) = delete;
    CPageWriter& operator=(const CPageWriter&) = delete;

    bool IsActive() const { return m_thread.joinable(); }
    // Hands over drawing to be done in order; waits while the writer is
    // kMaxQueued hand-overs behind, until it is half as far behind. A
    // writer waiting for work starts once kWakeAt hand-overs wait (or at
    // Finish).
    void Draw(CPageOps&& ops);
    // Whether the output refused a page (a new sheet, or the file's bytes).
    bool Failed() const { return m_bFailed.load(std::memory_order_relaxed); }
    // Waits until everything handed over is written (bDrop: drops what the
    // writer has not begun), then calls fnBeforeEnd (if any) and ends the
    // document on the writer's thread, and stops the thread.
    void Finish(bool bDrop, std::function<void()> fnBeforeEnd = {});

    // The drawing threads finish pages out of order, and the pages behind
    // a slow one come all at once: a queue that holds several such bursts
    // keeps the surface from waiting for room while the writer, woken,
    // has not yet come. (A page queued holds its drawing calls, glyphs
    // and their places: a queue full of dense pages costs some megabytes
    // more at peak than one of 24.)
    static constexpr size_t kMaxQueued = 96;
    // Hand-overs waiting when a waiting writer is woken: each wake costs
    // the surface's thread, which sets the pace, a system call and often
    // its processor for a while, and the writer writes whatever waits.
    static constexpr size_t kWakeAt = 8;

    // Glyph lists a written page no longer needs, emptied, their room kept:
    // the surface gathers its next glyphs in them rather than in new ones
    // (false: none to take).
    bool TakeGlyphLists(QList<quint32>& listGlyphs, QList<QPointF>& listPositions);

protected:
    // Starts the writer's thread once the output is open.
    void StartThread();
    void SetFailed() { m_bFailed.store(true, std::memory_order_relaxed); }
    // The writer's thread: one hand-over, in order. A writer that keeps
    // the hand-over's drawing past its return moves it out of ops, and
    // gives it to Recycle once done with it.
    virtual void Replay(CPageOps& ops) = 0;
    // The glyph lists of drawing done with go back to the surface
    // (TakeGlyphLists); any thread.
    void Recycle(CPageOps& ops);
    // The writer's thread, after the last hand-over: ends the document.
    virtual void End() = 0;

private:
    void Loop();

    std::thread m_thread;
    std::mutex m_mutex;  // guards the queue and m_bClosing
    std::condition_variable m_cvWork;
    std::condition_variable m_cvRoom;
    std::deque<CPageOps> m_queue;
    bool m_bClosing = false;
    bool m_bWriterWaits = false;  // the writer waits on m_cvWork
    bool m_bWakeAsked = false;    // m_cvWork notified, the writer not woken since
    bool m_bRoomWaits = false;    // Draw waits on m_cvRoom, not notified yet
    std::function<void()> m_fnBeforeEnd;
    std::atomic<bool> m_bFailed{false};
    // Kept after their page is written (TakeGlyphLists); guarded by
    // m_mutex. As many as the pages in flight use, about.
    static constexpr size_t kMaxSpares = 48;
    std::vector<std::pair<QList<quint32>, QList<QPointF>>> m_vecSpares;
};
} // namespace kelwin
