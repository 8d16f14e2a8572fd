// The PDF page writer's workers: a page's content (its glyph runs written
// out) and its compression depend on nothing but the page, so a few
// threads make several pages at once while the writer's thread goes on
// with the next, and the writer takes them back in the order it gave them
// (the file is written front to back, its objects numbered in page order).
// What is in flight is bounded by the writer, which takes the oldest back
// before it gives more.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kelwin
{
class CPdfPageWriterPool
{
public:
    // A piece of work, done once, on any thread.
    class CJob
    {
    public:
        virtual ~CJob() = default;
        virtual void Run() = 0;

    private:
        friend class CPdfPageWriterPool;
        bool m_bDone = false;  // guarded by the pool's mutex
    };

    CPdfPageWriterPool() = default;
    ~CPdfPageWriterPool();
    CPdfPageWriterPool(const CPdfPageWriterPool&) = delete;
    CPdfPageWriterPool& operator=(const CPdfPageWriterPool&) = delete;

    // Starts nThreads workers (0: every job is done by Add, on the caller).
    void Start(int nThreads);
    // Waits for the jobs begun, drops those not begun, and stops the
    // workers.
    void Stop();
    // The workers a machine of nCores gives a document: the report's own
    // threads keep two busy.
    static int ThreadsFor(unsigned nCores);
    // ThreadsFor the cores this process may run on.
    static int ThreadsForMachine();

    void Add(std::unique_ptr<CJob> pJob);
    // Jobs given and not yet taken back.
    size_t InFlight() const;
    // The oldest job once done, or null: when none is in flight, or (not
    // bWait) while it is not done. While it waits, the caller does the
    // jobs not begun.
    std::unique_ptr<CJob> TakeOldest(bool bWait);

private:
    void Loop();
    // The first job not begun, marked begun (null: none); the lock held.
    CJob* NextToRun();
    void Finished(CJob* pJob);

    mutable std::mutex m_mutex;
    std::condition_variable m_cvWork;  // a job to begin, or stopping
    std::condition_variable m_cvDone;  // a job done
    std::deque<std::unique_ptr<CJob>> m_jobs;  // in the order given
    size_t m_nBegun = 0;  // jobs at the front that have begun (in order)
    bool m_bStopping = false;
    std::vector<std::thread> m_threads;
};
} // namespace kelwin
