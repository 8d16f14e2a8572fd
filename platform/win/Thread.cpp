// Thread priority levels on QThread, and the count of hand-offs between
// threads; see Thread.h.
#include "win/Thread.h"

#include <QThread>

#include <atomic>

namespace
{

QThread::Priority ToQt(int nPriority)
{
    switch (nPriority)
    {
    case THREAD_PRIORITY_LOWEST: return QThread::LowestPriority;
    case THREAD_PRIORITY_BELOW_NORMAL: return QThread::LowPriority;
    case THREAD_PRIORITY_ABOVE_NORMAL: return QThread::HighPriority;
    case THREAD_PRIORITY_HIGHEST: return QThread::HighestPriority;
    default: return QThread::NormalPriority;
    }
}

} // namespace

int GetCurrentThreadPriority()
{
    switch (QThread::currentThread()->priority())
    {
    // Idle and time-critical have no level of their own and fold into the nearest one, so a thread
    // that saves and restores its level through these calls comes back from idle as Lowest.
    case QThread::IdlePriority:
    case QThread::LowestPriority: return THREAD_PRIORITY_LOWEST;
    case QThread::LowPriority: return THREAD_PRIORITY_BELOW_NORMAL;
    case QThread::HighPriority: return THREAD_PRIORITY_ABOVE_NORMAL;
    case QThread::HighestPriority:
    case QThread::TimeCriticalPriority: return THREAD_PRIORITY_HIGHEST;
    default: return THREAD_PRIORITY_NORMAL; // also a thread that inherits its level
    }
}

BOOL SetCurrentThreadPriority(int nPriority)
{
    // Checked here because ToQt turns an unknown level into normal: without this, 7 would set
    // normal priority and report TRUE.
    if (nPriority < THREAD_PRIORITY_LOWEST || nPriority > THREAD_PRIORITY_HIGHEST)
        return FALSE;
    QThread::currentThread()->setPriority(ToQt(nPriority));
    return TRUE;
}

namespace
{
std::atomic<long> g_nThreadHandOffs{0};
} // namespace

// Relaxed order is enough for a bare count: no increment is lost, but reading it says nothing
// about other memory the threads wrote.
long GetThreadHandOffs() { return g_nThreadHandOffs.load(std::memory_order_relaxed); }

void CountThreadHandOff() { g_nThreadHandOffs.fetch_add(1, std::memory_order_relaxed); }
