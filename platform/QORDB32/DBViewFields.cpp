// CDBView::ReadFieldsOfAll: a few fields of every record of the table, a
// batch of records a statement (internal/TableFile.h, ReadFieldsAfter);
// ReadFieldsOfAllSplit: the same read by a few threads of their own;
// ReadFieldsOfAllInParts: the records' work done on those threads too.
#include "QORDB32/DBView.h"

#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/ThreadConnections.h"
#include "QORDB32/internal/ViewState.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

// Without the blanks that pad a text to its field's width.
std::string_view Unpadded(const char* p, size_t n)
{
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return {p, n};
}

// Enough records a statement that its cost is spread thin, few enough
// that a Cancel is heard soon and the batch's texts stay in the cache.
constexpr size_t kRecordsPerBatch = 1024;

// The fields of aNames by position; throws for an unknown name or a field
// neither text nor date.
std::vector<int> FieldsToRead(qordb::SViewState& s, const std::vector<const char*>& aNames)
{
    std::vector<int> aFields;
    const qordb::SSchema& schema = s.File().Schema();
    for (const char* pszName : aNames)
    {
        const int n = pszName ? schema.FindField(qordb::Upper(pszName)) : -1;
        if (n < 0)
            s.Fail(std::string("unknown field ") + (pszName ? pszName : "(none)"));
        const char cType = schema.aFields[static_cast<size_t>(n)].cType;
        if (cType != 'C' && cType != 'D')
            s.Fail(std::string("ReadFieldsOfAll reads text and date fields; ") + pszName + " is neither");
        aFields.push_back(n);
    }
    return aFields;
}

// Gives fn the records of a batch, each field's value unpadded; false
// when fn stopped it.
template <class F>
bool ForEachRecord(const qordb::CTableFile::SFieldBatch& batch, size_t nFields, F&& fn)
{
    std::vector<std::string_view> aValues(nFields);
    const char* pText = batch.strText.data();
    size_t nEnd = 0;
    for (size_t r = 0; r < batch.aRecNo.size(); ++r)
    {
        for (size_t i = 0; i < nFields; ++i)
        {
            const size_t nStart = nEnd;
            nEnd = batch.aEnd[r * nFields + i];
            aValues[i] = Unpadded(pText + nStart, nEnd - nStart);
        }
        if (!fn(batch.aRecNo[r], aValues.data()))
            return false;
    }
    return true;
}

// Gives fn the records of a batch; false when fn or the view's abort
// stopped it.
bool GiveBatch(CDBView& view, const qordb::CTableFile::SFieldBatch& batch, size_t nFields,
               const CDBView::FRecordFields& fn)
{
    return ForEachRecord(batch, nFields, [&](long nRecNo, const std::string_view* aValues) {
        return !view.IsAborting() && fn(nRecNo, aValues);
    });
}

}  // namespace

bool CDBView::ReadFieldsOfAll(const std::vector<const char*>& aNames, const FRecordFields& fn)
{
    qordb::SViewState& s = State();
    Flush();
    const std::vector<int> aFields = FieldsToRead(s, aNames);
    GoTo(-1);
    // Every batch from one state of the library: a commit made while the
    // read goes on is seen whole or not at all.
    qordb::CReadTransaction read(s.File(), true);
    qordb::CTableFile::SFieldBatch batch;
    long nAfter = 0;
    for (;;)
    {
        const size_t nRows = s.File().ReadFieldsAfter(nAfter, kRecordsPerBatch, aFields, batch);
        if (!GiveBatch(*this, batch, aFields.size(), fn))
            return false;
        if (nRows < kRecordsPerBatch)
            return true;
        nAfter = batch.aRecNo[nRows - 1];
    }
}

namespace {

// One range of record numbers of a split read, (nAfter, nLast], read on a
// thread of its own over a library connection of that thread's, one
// statement from its first record to its last: one read transaction. The
// batches it has read wait here for the caller's thread, a bounded number
// of them, so that a range read ahead of the caller holds a few megabytes,
// not the table. Or, given fnOnThread, the thread hands each batch to it
// itself, once the caller has found the ranges' state sound (Go): no
// record of a read begun again reaches it.
class CRangeRead
{
public:
    // A batch's records for the thread's own work; false to stop.
    using FOnThread = std::function<bool(const qordb::CTableFile::SFieldBatch&, const std::atomic<bool>& bStop)>;

    CRangeRead(long nAfter, long nLast, FOnThread fnOnThread)
        : m_nAfter(nAfter), m_nLast(nLast), m_fnOnThread(std::move(fnOnThread))
    {
    }

    // The thread's work. strPath: the library; strSql: the statement, the
    // range's ends bound as ?1 and ?2; aWidths: each field's width, 0 for a
    // date.
    void Run(const std::string& strPath, const std::string& strTable, const std::string& strSql,
             const std::vector<size_t>& aWidths, const std::atomic<bool>& bStop)
    {
        try
        {
            Read(strPath, strTable, strSql, aWidths, bStop);
        }
        catch (...)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bBegun = m_bDone = true;
        m_cv.notify_all();
    }

    // Waits until the range's read has taken its state of the library (or
    // failed).
    void WaitBegun()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [&] { return m_bBegun; });
    }

    // The next batch into batch; false at the range's end. Rethrows the
    // read's failure.
    bool Take(qordb::CTableFile::SFieldBatch& batch)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [&] { return !m_aReady.empty() || m_bDone; });
        if (m_aReady.empty())
        {
            if (m_error)
                std::rethrow_exception(m_error);
            return false;
        }
        batch = std::move(m_aReady.front());
        m_aReady.pop_front();
        m_cv.notify_all();
        return true;
    }

    // Wakes the thread when it waits for room (the caller stops).
    void Wake()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cv.notify_all();
    }

    // Lets the thread give its batches to fnOnThread.
    void Go()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bGo = true;
        m_cv.notify_all();
    }

    // Whether the thread has ended, and whether it failed.
    void Ended(bool& bDone, bool& bFailed)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bDone = m_bDone;
        bFailed = m_error != nullptr;
    }

    // Rethrows the read's failure, if any.
    void Rethrow()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    static constexpr size_t kMostReady = 64;

    void Read(const std::string& strPath, const std::string& strTable, const std::string& strSql,
              const std::vector<size_t>& aWidths, const std::atomic<bool>& bStop)
    {
        // Declared first, so that it runs after the statement and the
        // connection are let go: the connection goes back to the pool.
        struct SRelease
        {
            ~SRelease() { qordb::ReleaseThreadConnections(); }
        } release;
        std::shared_ptr<qordb::CConnection> pConn = qordb::CConnection::ForThread(strPath, true);
        sqlite3_stmt* p = nullptr;
        pConn->Check(sqlite3_prepare_v2(pConn->Db(), strSql.c_str(), -1, &p, nullptr), strTable, "read fields");
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(p, &sqlite3_finalize);
        sqlite3_bind_int64(p, 1, m_nAfter);
        sqlite3_bind_int64(p, 2, m_nLast);
        // The first step takes the state of the library the whole range is
        // read in.
        int rc = sqlite3_step(p);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bBegun = true;
            m_cv.notify_all();
        }
        if (m_fnOnThread)
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [&] { return m_bGo || bStop.load(); });
            if (bStop.load())
                return;
        }
        qordb::CTableFile::SFieldBatch batch;
        std::string strLong;
        for (; rc == SQLITE_ROW; rc = sqlite3_step(p))
        {
            qordb::CTableFile::AddFieldsRow(p, aWidths, batch, strLong);
            if (batch.aRecNo.size() == kRecordsPerBatch && !Pass(batch, bStop))
                return;
        }
        pConn->Check(rc, strTable, "read fields");
        if (!batch.aRecNo.empty())
            (void)Pass(batch, bStop);
    }

    // A full batch to fnOnThread or the caller; false when either stopped.
    bool Pass(qordb::CTableFile::SFieldBatch& batch, const std::atomic<bool>& bStop)
    {
        if (!m_fnOnThread)
            return Hand(batch, bStop);
        if (bStop.load())
            return false;
        const bool bOn = m_fnOnThread(batch, bStop);
        batch.aRecNo.clear();
        batch.aEnd.clear();
        batch.strText.clear();
        return bOn;
    }

    // Hands a full batch to the caller, waiting for room; false when the
    // caller stopped.
    bool Hand(qordb::CTableFile::SFieldBatch& batch, const std::atomic<bool>& bStop)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [&] { return m_aReady.size() < kMostReady || bStop.load(); });
        if (bStop.load())
            return false;
        m_aReady.push_back(std::move(batch));
        m_cv.notify_all();
        batch = {};
        return true;
    }

    const long m_nAfter, m_nLast;
    const FOnThread m_fnOnThread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<qordb::CTableFile::SFieldBatch> m_aReady;
    bool m_bBegun = false;
    bool m_bGo = false;
    bool m_bDone = false;
    std::exception_ptr m_error;
};

// The ranges of a split read and their threads: on every ending the
// threads are told to stop and joined.
class CSplitRead
{
public:
    // fnOnThread: a range's work on its thread (null: none), by range.
    CSplitRead(const std::vector<long>& aBounds, const std::string& strPath, const std::string& strTable,
               const std::string& strSql, const std::vector<size_t>& aWidths,
               const std::function<CRangeRead::FOnThread(int nPart)>& fnOnThread)
    {
        for (size_t n = 0; n + 1 < aBounds.size(); ++n)
            m_aRanges.push_back(std::make_unique<CRangeRead>(aBounds[n], aBounds[n + 1],
                                                             fnOnThread ? fnOnThread(static_cast<int>(n)) : nullptr));
        // The threads read what this object holds: it outlives them.
        m_aThreads.reserve(m_aRanges.size());
        try
        {
            for (const auto& pRange : m_aRanges)
                m_aThreads.emplace_back([this, pRange = pRange.get(), strPath, strTable, strSql, aWidths] {
                    pRange->Run(strPath, strTable, strSql, aWidths, m_bStop);
                });
        }
        catch (...)
        {
            Stop();
            throw;
        }
    }
    CSplitRead(const CSplitRead&) = delete;
    CSplitRead& operator=(const CSplitRead&) = delete;
    ~CSplitRead() { Stop(); }

    std::vector<std::unique_ptr<CRangeRead>>& Ranges() { return m_aRanges; }

private:
    void Stop()
    {
        m_bStop = true;
        for (const auto& pRange : m_aRanges)
            pRange->Wake();
        for (std::thread& thread : m_aThreads)
            if (thread.joinable())
                thread.join();
    }

    std::atomic<bool> m_bStop{false};
    std::vector<std::unique_ptr<CRangeRead>> m_aRanges;
    std::vector<std::thread> m_aThreads;
};

// Reads fields aFields of the view's table in nParts ranges on threads of
// their own, all in one state of the library, and hands the read whose
// ranges took that state to fnRead: its answer. nullopt when the table or
// the moment allows no split read: then one read does.
std::optional<bool> ReadSplit(CDBView& view, qordb::CTableFile& file, const std::vector<int>& aFields, int nParts,
                              const std::function<CRangeRead::FOnThread(int nPart)>& fnOnThread,
                              const std::function<bool(CSplitRead&)>& fnRead)
{
    qordb::CConnection& conn = file.Conn();
    // Another connection sees neither a temporary table's file nor what an
    // open transaction of this one has written.
    if (nParts < 2 || !file.IsLibrary() || conn.nTxDepth > 0)
        return std::nullopt;
    view.GoTo(-1);
    const std::vector<size_t> aWidths = file.FieldWidths(aFields);
    std::string strSql = "SELECT _recno";
    for (const int n : aFields)
        strSql += ", \"" + file.Schema().aFields[static_cast<size_t>(n)].strName + "\"";
    strSql += " FROM \"" + file.Location().strSqlName + "\" WHERE _recno>?1 AND _recno<=?2 AND _del=0 ORDER BY _recno";
    // Ranges of about as many record numbers each; the last takes every
    // record after its start, however many were added since.
    const long nLast = std::max(view.GetNextRecNo() - 1, 0L);
    std::vector<long> aBounds;
    for (int n = 0; n < nParts; ++n)
        aBounds.push_back(static_cast<long>(static_cast<long long>(nLast) * n / nParts));
    aBounds.push_back(std::numeric_limits<long>::max());
    const std::string strPath = file.Location().strDbPath;
    // Every range must read the same state of the library. Each read takes
    // the state of its first step; every commit rewrites the WAL index's
    // header: when the header is the same after every range's first step as
    // before the first, no commit fell between them, and all read the state
    // of that moment. Else they are stopped and begin again; a library
    // committed to without pause is read by one statement after all.
    for (int nTry = 0; nTry < 3; ++nTry)
    {
        qordb::CConnection::CommitMark before, after;
        if (!conn.ReadCommitMark(before))
            break;
        CSplitRead read(aBounds, strPath, file.Location().strSqlName, strSql, aWidths, fnOnThread);
        for (const auto& pRange : read.Ranges())
            pRange->WaitBegun();
        if (!conn.ReadCommitMark(after) || after != before)
            continue;
        return fnRead(read);
    }
    return std::nullopt;
}

}  // namespace

bool CDBView::ReadFieldsOfAllSplit(const std::vector<const char*>& aNames, int nParts, const FRecordFields& fn)
{
    qordb::SViewState& s = State();
    Flush();
    const std::vector<int> aFields = FieldsToRead(s, aNames);
    const std::optional<bool> bRead = ReadSplit(*this, s.File(), aFields, nParts, nullptr, [&](CSplitRead& read) {
        qordb::CTableFile::SFieldBatch batch;
        for (const auto& pRange : read.Ranges())
            while (pRange->Take(batch))
                if (!GiveBatch(*this, batch, aFields.size(), fn))
                    return false;
        return true;
    });
    return bRead ? *bRead : ReadFieldsOfAll(aNames, fn);
}

bool CDBView::ReadFieldsOfAllInParts(const std::vector<const char*>& aNames, int nParts,
                                     const FPartRecordFields& fnPart, const FRecordsGiven& fnProgress)
{
    qordb::SViewState& s = State();
    Flush();
    const std::vector<int> aFields = FieldsToRead(s, aNames);
    const size_t nFields = aFields.size();
    std::atomic<size_t> nGiven{0};
    std::atomic<bool> bRefused{false};
    const auto onThread = [&](int nPart) -> CRangeRead::FOnThread {
        return [&, nPart](const qordb::CTableFile::SFieldBatch& batch, const std::atomic<bool>& bStop) {
            const bool bOn = ForEachRecord(batch, nFields, [&](long nRecNo, const std::string_view* aValues) {
                return !bStop.load(std::memory_order_relaxed) && fnPart(nPart, nRecNo, aValues);
            });
            nGiven += batch.aRecNo.size();
            if (!bOn && !bStop.load())
                bRefused = true;
            return bOn;
        };
    };
    const std::optional<bool> bRead = ReadSplit(*this, s.File(), aFields, nParts, onThread, [&](CSplitRead& read) {
        for (const auto& pRange : read.Ranges())
            pRange->Go();
        // This thread only tells what the parts have done, a few times a
        // millisecond's worth of records, until every part has ended.
        size_t nTold = 0;
        for (;;)
        {
            bool bAllDone = true, bFailed = false;
            for (const auto& pRange : read.Ranges())
            {
                bool bDone = false, bRangeFailed = false;
                pRange->Ended(bDone, bRangeFailed);
                bAllDone = bAllDone && bDone;
                bFailed = bFailed || bRangeFailed;
            }
            // Read after the ends: a part's records are counted before it ends.
            const size_t nNow = nGiven.load();
            if (nNow > nTold && !fnProgress(nNow - nTold))
                return false;
            nTold = nNow;
            if (bRefused.load() || IsAborting())
                return false;
            if (bFailed || bAllDone)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (const auto& pRange : read.Ranges())
            pRange->Rethrow();
        return true;
    });
    if (bRead)
        return *bRead;
    return ReadFieldsOfAll(aNames, [&](long nRecNo, const std::string_view* aValues) {
        return fnPart(0, nRecNo, aValues) && fnProgress(1);
    });
}
