// CZMTRecordWorkers: the workers' threads, their readers and the batches.
#include "ZMTRecordWorkers.h"

#include "KelRept/ReportCommand.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DBWalk.h"
#include "QORDB32/QorException.h"
#include "ZMTFile.h"
#include "ZMTLine.h"

namespace {

// Runs fn; what it throws is dropped (a reader that cannot be opened or
// closed cleanly on a worker's thread).
template <class F>
bool Quietly(F fn)
{
    try
    {
        fn();
        return true;
    }
    catch (CException* pEx)
    {
        pEx->Delete();
    }
    catch (...)
    {
    }
    return false;
}

} // namespace

void CZMTRecordWorkers::SBatch::Clear()
{
    vecRecNos.clear();
    vecLines.clear();
    vecSpares.clear();
    nBuilt = 0;
    nFailedRecord = static_cast<size_t>(-1);
    nFailedLine = 0;
    pError = nullptr;
    bDone = false;
}

CZMTRecordWorkers::CZMTRecordWorkers(CZMTFile& file, std::vector<std::unique_ptr<CDBViewOuter>> vecReaders,
                                     std::vector<CZMTLine*> vecLines, int nIndent)
    : m_file(file), m_vecReaders(std::move(vecReaders)), m_vecLines(std::move(vecLines)), m_nIndent(nIndent)
{
}

CZMTRecordWorkers::~CZMTRecordWorkers()
{
    Stop();
}

bool CZMTRecordWorkers::Start()
{
    for (size_t n = 0; n < m_vecReaders.size(); ++n)
        m_vecThreads.emplace_back([this, n] { Work(n); });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvDone.wait(lock, [this] { return m_nReady == m_vecThreads.size(); });
    return !m_bOpenFailed && !m_vecThreads.empty();
}

void CZMTRecordWorkers::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
        m_queue.clear();
    }
    m_cvWork.notify_all();
    for (std::thread& thread : m_vecThreads)
        thread.join();
    m_vecThreads.clear();
}

void CZMTRecordWorkers::Submit(const std::shared_ptr<SBatch>& pBatch)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(pBatch);
    }
    m_cvWork.notify_one();
}

void CZMTRecordWorkers::Wait(const SBatch& batch)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvDone.wait(lock, [&batch] { return batch.bDone; });
}

void CZMTRecordWorkers::Work(size_t nWorker)
{
    std::unique_ptr<CDBViewOuter>& pReader = m_vecReaders[nWorker];
    {
        // The thread's reads, of the records and of what they link to, in
        // one read transaction for as long as it works.
        const CDBWalk walk;
        bool bOpen = false;
        (void)Quietly([&pReader, &bOpen] { bOpen = pReader->Use(0, 1) != 0; });
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_nReady;
            if (!bOpen)
                m_bOpenFailed = true;
        }
        m_cvDone.notify_all();
        for (;;)
        {
            std::shared_ptr<SBatch> pBatch;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cvWork.wait(lock, [this] { return m_bStop || !m_queue.empty(); });
                if (m_bStop)
                    break;
                pBatch = std::move(m_queue.front());
                m_queue.pop_front();
            }
            if (bOpen)
                Build(*pBatch, *pReader);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                pBatch->bDone = true;
            }
            m_cvDone.notify_all();
        }
        // The reader and the views it opened belong to this thread's
        // connections: closed here, before the walk ends.
        (void)Quietly([&pReader] { pReader.reset(); });
    }
}

void CZMTRecordWorkers::Build(SBatch& batch, CDBViewOuter& reader)
{
    const size_t nLines = m_vecLines.size();
    batch.vecLines.resize(batch.vecRecNos.size() * nLines);
    // The records of a batch follow one another in the reader's order: it
    // goes to the first and walks on from there, reading rows many at a
    // time as the layout thread's walk does, where going to each would
    // seek each. A record the walk does not come to is gone to.
    bool bOnRecord = false;
    for (size_t nRecord = 0; nRecord < batch.vecRecNos.size(); ++nRecord)
    {
        if (m_bStop || m_file.IsAborting())
            return;
        size_t nLine = 0;
        try
        {
            const long nRecNo = batch.vecRecNos[nRecord];
            if (!bOnRecord || !reader.Skip(1) || reader.RecNo() != nRecNo)
                bOnRecord = reader.GoTo(nRecNo) != 0;
            for (; nLine < nLines; ++nLine)
            {
                std::unique_ptr<CLLineCommand> pLine;
                if (batch.vecSpares.empty())
                    pLine = std::make_unique<CLLineCommand>();
                else
                {
                    pLine = std::move(batch.vecSpares.back());
                    batch.vecSpares.pop_back();
                    pLine->ClearKeepingSource();
                }
                if (m_vecLines[nLine]->Fill(m_file, &reader, m_nIndent, *pLine, true))
                    batch.vecLines[nRecord * nLines + nLine] = std::move(pLine);
                else
                    batch.vecSpares.push_back(std::move(pLine));
            }
        }
        catch (...)
        {
            batch.pError = std::current_exception();
            batch.nFailedRecord = nRecord;
            batch.nFailedLine = nLine;
            return;
        }
        batch.nBuilt = nRecord + 1;
    }
}
