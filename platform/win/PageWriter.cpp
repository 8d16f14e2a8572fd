// The page writers' thread (see PageWriter_p.h).
#include "win/PageWriter_p.h"

#include <pthread.h>

namespace kelwin
{
void CPageWriter::StartThread()
{
    m_bClosing = false;
    m_bWriterWaits = false;
    m_bWakeAsked = false;
    m_bRoomWaits = false;
    m_bFailed = false;
    m_thread = std::thread([this] { Loop(); });
}

void CPageWriter::Draw(CPageOps&& ops)
{
    if (ops.empty() || !m_thread.joinable())
        return;
    bool bWake = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Woken once the writer is half way through what waits, not for
        // each hand-over it takes: this thread then hands over several
        // before it waits again.
        while (m_queue.size() >= kMaxQueued)
        {
            m_bRoomWaits = true;
            m_cvRoom.wait(lock);
        }
        m_bRoomWaits = false;
        m_queue.push_back(std::move(ops));
        bWake = m_bWriterWaits && !m_bWakeAsked && m_queue.size() >= kWakeAt;
        if (bWake)
            m_bWakeAsked = true;
    }
    // A writer that waits is woken once a few hand-overs wait for it (or
    // by Finish), once, and not while this thread holds the lock it must
    // take: woken for each page, a writer that keeps up would sleep and
    // wake again between most pages, each time at the cost of a system
    // call here.
    if (bWake)
        m_cvWork.notify_one();
}

void CPageWriter::Finish(bool bDrop, std::function<void()> fnBeforeEnd)
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (bDrop)
            m_queue.clear();
        m_bClosing = true;
        m_fnBeforeEnd = std::move(fnBeforeEnd);
        m_cvWork.notify_one();
    }
    m_thread.join();
    m_fnBeforeEnd = nullptr;
}

bool CPageWriter::TakeGlyphLists(QList<quint32>& listGlyphs, QList<QPointF>& listPositions)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_vecSpares.empty())
        return false;
    listGlyphs = std::move(m_vecSpares.back().first);
    listPositions = std::move(m_vecSpares.back().second);
    m_vecSpares.pop_back();
    return true;
}

void CPageWriter::Recycle(CPageOps& ops)
{
    // The page's glyph lists go back to the surface for its next pages,
    // emptied: a page's lists are large and each is made and let go on
    // different threads otherwise.
    if (ops.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (CPageOp& op : ops)
    {
        if (m_vecSpares.size() >= kMaxSpares)
            break;
        // (Lists shared with a text's shaped glyphs, or a copy's, stay.)
        if (op.eKind != CPageOp::kGlyphs || !op.listGlyphs.isDetached() || !op.listPositions.isDetached())
            continue;
        op.listGlyphs.clear();
        op.listPositions.clear();
        m_vecSpares.emplace_back(std::move(op.listGlyphs), std::move(op.listPositions));
    }
}

void CPageWriter::Loop()
{
    // Named for profiles and debuggers, which tell it from the report's
    // own threads.
    pthread_setname_np(pthread_self(), "kel-page-writer");
    for (;;)
    {
        CPageOps ops;
        bool bRoom = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (m_queue.empty() && !m_bClosing)
            {
                m_bWriterWaits = true;
                m_cvWork.wait(lock);
                m_bWriterWaits = false;
                m_bWakeAsked = false;
            }
            if (m_queue.empty())
                break;
            ops = std::move(m_queue.front());
            m_queue.pop_front();
            bRoom = m_bRoomWaits && m_queue.size() <= kMaxQueued / 2;
            if (bRoom)
                m_bRoomWaits = false;
        }
        if (bRoom)
            m_cvRoom.notify_one();
        Replay(ops);
        Recycle(ops);
    }
    if (m_fnBeforeEnd)
        m_fnBeforeEnd();
    End();
}
} // namespace kelwin
