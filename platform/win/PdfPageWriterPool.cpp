// The PDF page writer's workers (see PdfPageWriterPool_p.h).
#include "win/PdfPageWriterPool_p.h"

#include <algorithm>

#include <pthread.h>
#include <sched.h>

namespace kelwin
{
CPdfPageWriterPool::~CPdfPageWriterPool()
{
    Stop();
}

void CPdfPageWriterPool::Start(int nThreads)
{
    Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStopping = false;
    for (int n = 0; n < nThreads; ++n)
        m_threads.emplace_back([this] { Loop(); });
}

void CPdfPageWriterPool::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
        // Those not begun go at once; those begun go when done.
        m_jobs.resize(m_nBegun);
    }
    m_cvWork.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.clear();
    m_nBegun = 0;
}

int CPdfPageWriterPool::ThreadsFor(unsigned nCores)
{
    // Three keep up with a report's drawing; on two cores one, which the
    // writer's thread helps.
    return std::clamp(static_cast<int>(nCores) - 2, 1, 3);
}

int CPdfPageWriterPool::ThreadsForMachine()
{
    // The cores the process is given (a container's, a pinned run's), not
    // the machine's.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return ThreadsFor(static_cast<unsigned>(CPU_COUNT(&set)));
    return ThreadsFor(std::thread::hardware_concurrency());
}

void CPdfPageWriterPool::Add(std::unique_ptr<CJob> pJob)
{
    CJob* p = pJob.get();
    bool bHere = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(pJob));
        if (m_threads.empty())
        {
            bHere = true;
            ++m_nBegun;
        }
    }
    if (bHere)
    {
        p->Run();
        Finished(p);
        return;
    }
    m_cvWork.notify_one();
}

size_t CPdfPageWriterPool::InFlight() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.size();
}

std::unique_ptr<CPdfPageWriterPool::CJob> CPdfPageWriterPool::TakeOldest(bool bWait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        if (m_jobs.empty())
            return nullptr;
        if (m_jobs.front()->m_bDone)
        {
            std::unique_ptr<CJob> p = std::move(m_jobs.front());
            m_jobs.pop_front();
            --m_nBegun;
            return p;
        }
        if (!bWait)
            return nullptr;
        // Rather than wait idle, the caller does the next job itself.
        if (CJob* p = NextToRun())
        {
            lock.unlock();
            p->Run();
            Finished(p);
            lock.lock();
            continue;
        }
        m_cvDone.wait(lock);
    }
}

void CPdfPageWriterPool::Loop()
{
    // Named for profiles, which tell them from the writer's own thread.
    pthread_setname_np(pthread_self(), "kel-pdf-pages");
    for (;;)
    {
        CJob* p = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cvWork.wait(lock, [&] { return m_bStopping || (p = NextToRun()) != nullptr; });
            if (!p)
                return;
        }
        p->Run();
        Finished(p);
    }
}

CPdfPageWriterPool::CJob* CPdfPageWriterPool::NextToRun()
{
    if (m_bStopping || m_nBegun >= m_jobs.size())
        return nullptr;
    return m_jobs[m_nBegun++].get();
}

void CPdfPageWriterPool::Finished(CJob* pJob)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pJob->m_bDone = true;
    }
    // Only the writer waits for a job.
    m_cvDone.notify_one();
}
} // namespace kelwin
