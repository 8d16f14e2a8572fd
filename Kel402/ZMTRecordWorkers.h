// CZMTRecordWorkers: threads that build the lines of an INSERT's block for
// the records the layout thread walks. The layout thread walks the view and
// hands the record numbers over in batches; each worker stands a reader of
// its own (CDBView::NewReader) on them and builds the block's lines
// (CZMTLine::Fill, shared); the layout thread then takes the batches back
// in the order it handed them over and puts the units, as it would have
// built them itself. A line that throws ends its batch there: the
// exception waits in the batch for the layout thread to reach that record.
//
// The workers live as long as the object: made and opened by Start, told
// to stop and joined by the destructor, however the run ends. Each opens,
// reads and closes its reader on its own thread, inside a walk of its own
// (QORDB32/DBWalk.h). A worker stops a batch at the user's abort.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <atomic>

class CDBViewOuter;
class CLLineCommand;
class CZMTFile;
class CZMTLine;

class CZMTRecordWorkers
{
public:
    // The records of one batch and what the workers made of them.
    struct SBatch
    {
        std::vector<long> vecRecNos;
        // Per record, the lines in the order given to the workers: the
        // line built, or null when it has no data.
        std::vector<std::unique_ptr<CLLineCommand>> vecLines;
        // Lines passed by the queue's readers, for the worker to use again;
        // what it does not use stays here.
        std::vector<std::unique_ptr<CLLineCommand>> vecSpares;
        // Records built, all their lines; less than the batch when a line
        // threw (at nFailedRecord, nFailedLine: pError) or the run stopped.
        size_t nBuilt = 0;
        size_t nFailedRecord = static_cast<size_t>(-1);
        size_t nFailedLine = 0;
        std::exception_ptr pError;
        bool bDone = false;  // guarded by the workers' lock

        // Becomes as a new batch is, keeping its vectors' room; once
        // Wait has seen it done, or before it is submitted.
        void Clear();
    };

    // vecReaders: one for each worker, closed (NewReader's); vecLines: the
    // lines each record builds, indented by nIndent.
    CZMTRecordWorkers(CZMTFile& file, std::vector<std::unique_ptr<CDBViewOuter>> vecReaders,
                      std::vector<CZMTLine*> vecLines, int nIndent);
    ~CZMTRecordWorkers();
    CZMTRecordWorkers(const CZMTRecordWorkers&) = delete;
    CZMTRecordWorkers& operator=(const CZMTRecordWorkers&) = delete;

    // Starts the workers and waits until each has opened its reader; false
    // when one could not (the layout thread then builds the lines itself).
    bool Start();
    // Queues pBatch for the next free worker.
    void Submit(const std::shared_ptr<SBatch>& pBatch);
    // Waits until batch is done.
    void Wait(const SBatch& batch);
    size_t LinesPerRecord() const { return m_vecLines.size(); }

private:
    void Work(size_t nWorker);
    void Build(SBatch& batch, CDBViewOuter& reader);
    void Stop();

    CZMTFile& m_file;
    std::vector<std::unique_ptr<CDBViewOuter>> m_vecReaders;
    std::vector<CZMTLine*> m_vecLines;
    const int m_nIndent;

    std::mutex m_mutex;
    std::condition_variable m_cvWork;   // a batch queued, or the stop
    std::condition_variable m_cvDone;   // a batch done, or a worker ready
    std::deque<std::shared_ptr<SBatch>> m_queue;  // guarded by m_mutex
    size_t m_nReady = 0;                // workers that tried to open; guarded
    bool m_bOpenFailed = false;         // guarded
    std::atomic<bool> m_bStop{false};
    std::vector<std::thread> m_vecThreads;
};
