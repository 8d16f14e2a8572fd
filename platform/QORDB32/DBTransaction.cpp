#include "QORDB32/DBTransaction.h"
#include "QORDB32/CommitBatch.h"

#include "QORDB32/DBView.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/CommitPacing.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/ViewState.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>

using qordb::CConnection;

namespace {

[[noreturn]] void Fail(const std::string& strMessage)
{
    throw CQorException(qordb::kErrorCode, strMessage.c_str(), "Database");
}

}  // namespace

CDBTransaction::CDBTransaction(const char* pszWhat) : m_pszWhat(pszWhat)
{
    Begin(qordb::LibraryConnection(), qordb::LibraryLabel());
}

CDBTransaction::CDBTransaction(CDBView& table, const char* pszWhat) : m_pszWhat(pszWhat)
{
    std::shared_ptr<CConnection> p = qordb::ConnectionOf(table);
    const std::string strWho = p->IsLibrary() ? qordb::LibraryLabel() : "Table " + table.GetName().str();
    Begin(std::move(p), strWho);
}

void CDBTransaction::Begin(std::shared_ptr<CConnection> p, const std::string& strWho)
{
    CConnection& c = *p;
    if (c.nTxDepth > 0)
    {
        ++c.nTxDepth;  // joins the outer one
        m_pConnection = std::move(p);
        return;
    }
    // A walk's read kept between reads is no walk under way.
    c.EndKeptRead();
    if (!sqlite3_get_autocommit(c.Db()))
        Fail(strWho + ": a transaction cannot begin in the middle of a walk through a table");
    c.BeginWrite(strWho);
    c.nTxDepth = 1;
    c.bTxAborted = false;
    c.bTxUndone = false;
    c.bTxLayoutChanged = false;
    c.aParticipants.clear();
    m_pConnection = std::move(p);
}

std::string CDBTransaction::Who() const
{
    return m_pConnection && !m_pConnection->IsLibrary() ? "Table " + m_pConnection->Path() : qordb::LibraryLabel();
}

CDBTransaction::~CDBTransaction()
{
    if (!m_pConnection)
        return;
    CConnection& c = *m_pConnection;
    if (!m_bCommitted && !c.bTxAborted)
        RollBack();
    if (--c.nTxDepth == 0)
    {
        c.bTxAborted = false;
        c.bTxUndone = false;
        c.aParticipants.clear();
    }
}

void CDBTransaction::RollBack()
{
    CConnection& c = *m_pConnection;
    c.RollbackWrite();
    c.bTxAborted = true;
    // A table replaced inside is back as it was: layouts read since are stale.
    if (c.bTxLayoutChanged)
    {
        c.bTxLayoutChanged = false;
        CConnection::LayoutChangedEverywhere();
    }
    std::vector<qordb::STxParticipant> aParticipants = std::move(c.aParticipants);
    c.aParticipants.clear();
    for (const qordb::STxParticipant& part : aParticipants)
        qordb::RestoreView(*part.pView, part);
}

void CDBTransaction::Commit()
{
    if (!m_pConnection || m_bCommitted)
        return;
    CConnection& c = *m_pConnection;
    const std::string strWhat = m_pszWhat ? m_pszWhat : "the change";
    if (c.bTxAborted)
        Fail(Who() + ": " + strWhat + " was rolled back");
    // SQLite rolled it back by itself: its views go back to where they stood.
    if (c.bTxUndone)
    {
        RollBack();
        Fail(Who() + ": " + strWhat + " was rolled back");
    }
    if (c.nTxDepth > 1)
    {
        m_bCommitted = true;  // the outermost one writes
        return;
    }
    try
    {
        // Record buffers changed inside and not yet written belong to it.
        for (size_t i = 0; i < c.aParticipants.size(); ++i)
            qordb::FlushView(*c.aParticipants[i].pView);
        c.CommitWrite(Who());
    }
    catch (...)
    {
        RollBack();
        throw;
    }
    c.aParticipants.clear();
    c.nTxDepth = 0;
    m_bCommitted = true;
    m_pConnection.reset();  // done: the thread may begin the next one
}

bool CDBTransaction::IsActive()
{
    std::shared_ptr<CConnection> p = CConnection::Existing(qordb::DataDirectory() + qordb::kLibraryFile);
    return p && p->nTxDepth > 0;
}

void CDBTransaction::SetBusyTimeout(int nMilliseconds) { CConnection::SetBusyTimeout(nMilliseconds); }

// ---- CCommitBatch ----------------------------------------------------------

namespace {

using BatchClock = std::chrono::steady_clock;

struct SBatchState
{
    std::mutex mutex;
    int nDepth = 0;
    std::chrono::milliseconds interval{CCommitBatch::kDefaultIntervalMs};
    BatchClock::time_point lastSync;
    std::set<std::string> setUnsynced;  // write-ahead logs with commits not yet synced
};

SBatchState& BatchState()
{
    // Kept for the process's life: a framework thread may commit while the
    // process exits.
    static SBatchState* s_p = new SBatchState;
    return *s_p;
}

// Makes what the log of a library database holds durable; false when the
// disk did not. A log that is gone was copied back into the database and
// synced there.
bool SyncLibraryLog(const std::string& strPath)
{
    const int fd = ::open((strPath + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool bSynced = ::fdatasync(fd) == 0;
    ::close(fd);
    return bSynced;
}

}  // namespace

CCommitBatch::CCommitBatch(int nIntervalMs)
{
    SBatchState& s = BatchState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.nDepth++ == 0)
    {
        s.interval = std::chrono::milliseconds(nIntervalMs < 0 ? 0 : nIntervalMs);
        s.lastSync = BatchClock::now();
    }
}

CCommitBatch::~CCommitBatch()
{
    if (!m_bEnded)
        (void)End();
}

bool CCommitBatch::End()
{
    SBatchState& s = BatchState();
    std::set<std::string> setUnsynced;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!m_bEnded && --s.nDepth > 0)
        {
            m_bEnded = true;
            // Another guard lives on: what was committed so far is made
            // durable all the same, for this one's caller.
            setUnsynced = s.setUnsynced;
        }
        else
        {
            m_bEnded = true;
            setUnsynced.swap(s.setUnsynced);
        }
    }
    bool bSynced = true;
    for (const std::string& strPath : setUnsynced)
        bSynced = SyncLibraryLog(strPath) && bSynced;
    return bSynced;
}

bool CCommitBatch::IsActive()
{
    SBatchState& s = BatchState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.nDepth > 0;
}

namespace qordb {

bool CommitMustSync()
{
    SBatchState& s = BatchState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.nDepth == 0)
        return true;
    const BatchClock::time_point now = BatchClock::now();
    if (now - s.lastSync < s.interval)
        return false;
    s.lastSync = now;
    return true;
}

void CommittedWithoutSync(const std::string& strPath)
{
    SBatchState& s = BatchState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.nDepth > 0)
        s.setUnsynced.insert(strPath);
    else
        (void)SyncLibraryLog(strPath);  // the batch ended while this commit ran
}

}  // namespace qordb
