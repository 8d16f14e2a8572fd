#include "QORDB32/internal/Connection.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/Checkpointer.h"
#include "QORDB32/internal/CommitPacing.h"
#include "QORDB32/internal/GatheringVfs.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/SqliteMemory.h"
#include "QORDB32/internal/ThreadConnections.h"
#include "QORDB32/internal/TrimmedKeys.h"
#include "QORDB32/internal/ViewState.h"
#include "QORDB32/internal/WriteBehind.h"
#include "win/Path.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <chrono>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

namespace qordb {

namespace {

std::atomic<int> s_nBusyMs{2000};
std::atomic<unsigned> s_nLayoutEpoch{1};

// Moves at every change that can change which connection a thread's view
// binds to (CConnection::BindingMark).
std::atomic<unsigned> s_nBindings{1};
void BindingsChanged() { s_nBindings.fetch_add(1, std::memory_order_acq_rel); }

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Bumped in a child after fork(): the parent's connections are not the
// child's to use.
std::atomic<unsigned> s_nForks{0};

}  // namespace

unsigned ForkGeneration()
{
    static const bool s_bRegistered = [] {
        ::pthread_atfork(nullptr, nullptr, [] {
            ++s_nForks;
            BindingsChanged();
        });
        return true;
    }();
    (void)s_bRegistered;
    return s_nForks;
}

namespace {

// A number of its own for every thread that ever uses the engine (the
// address of a thread-local variable comes back for a later thread).
std::atomic<unsigned long> s_nThreads{0};

thread_local unsigned long t_nThreadKey = 0;  // 0 until the thread first asks

thread_local int t_nThreadWalks = 0;  // CDBWalk objects alive on the thread

// The thread uses a stand-in for a library connection it lent (SRegistry).
thread_local bool t_bStandIn = false;

unsigned long ThreadKey()
{
    if (t_nThreadKey == 0)
        t_nThreadKey = ++s_nThreads;
    return t_nThreadKey;
}

// Library connections nobody holds any more, ready for the next thread: a
// desk runs each worker on a thread of its own, and a new connection would
// parse the schema and prepare every statement again. A connection comes
// here when its last holder lets it go, which is often not its thread (the
// views of a worker's component outlive the worker's thread).
struct SPool
{
    static constexpr size_t kMost = 8;
    std::mutex mutex;  // guards aIdle
    std::vector<std::unique_ptr<CConnection>> aIdle;
};

SPool& Pool()
{
    static SPool* s_pPool = new SPool;  // connections may come back from threads still running at exit
    return *s_pPool;
}

// How many connections of this process have each file open, over every
// thread and the pool: a file's journal mode may change only while one
// connection alone has it (ApartFromLog).
struct SOpenFiles
{
    std::mutex mutex;
    unsigned nPid = 0;
    std::map<std::string, int> mapCount;
};

SOpenFiles& OpenFiles()
{
    static SOpenFiles* s_p = new SOpenFiles;
    return *s_p;
}

int CountOpen(const std::string& strPath, int nBy)
{
    SOpenFiles& files = OpenFiles();
    std::lock_guard<std::mutex> guard(files.mutex);
    if (files.nPid != ForkGeneration())
    {
        files.mapCount.clear();  // the parent's connections are not this process's
        files.nPid = ForkGeneration();
    }
    int& n = files.mapCount[strPath];
    n += nBy;
    const int nNow = n;
    if (nNow <= 0)
        files.mapCount.erase(strPath);
    return nNow;
}

// The connections of one thread. Library databases stay open for the
// thread's life (then go to the pool); temporary tables' files while
// anybody holds them. While the thread has lent its library connection to
// a run (ThreadConnections.h), mapKept still holds it and mapStandIn holds
// the connection the thread uses meanwhile, if it needed one.
struct SRegistry
{
    unsigned nPid = 0;  // the fork generation the connections belong to
    std::map<std::string, std::shared_ptr<CConnection>> mapKept;
    std::map<std::string, std::weak_ptr<CConnection>> mapHeld;
    std::map<std::string, std::shared_ptr<CConnection>> mapStandIn;

    SRegistry() : nPid(ForkGeneration()) {}
    ~SRegistry()
    {
        if (nPid != ForkGeneration())
        {
            Abandon();
            return;
        }
        mapKept.clear();  // each goes to the pool once its views let it go
        mapStandIn.clear();
        t_bStandIn = false;
        BindingsChanged();
    }
    // After fork(): the parent's connections must not be used or closed here.
    void Abandon()
    {
        for (auto* pMap : {&mapKept, &mapStandIn})
        {
            for (auto& [strPath, p] : *pMap)
                new std::shared_ptr<CConnection>(std::move(p));  // deliberately kept
            pMap->clear();
        }
        mapHeld.clear();
        t_bStandIn = false;
        nPid = ForkGeneration();
        BindingsChanged();
    }
    // The stand-in of strPath leaves: nobody's, it goes to the pool once
    // its views let it go, and they bind again before they read.
    std::shared_ptr<CConnection> DropStandIn(const std::string& strPath)
    {
        auto s = mapStandIn.find(strPath);
        if (s == mapStandIn.end())
            return nullptr;
        std::shared_ptr<CConnection> p = std::move(s->second);
        mapStandIn.erase(s);
        t_bStandIn = !mapStandIn.empty();
        BindingsChanged();
        return p;
    }
    // The library connection of strPath the thread uses now, taking back
    // the one it lent when that is back and the stand-in at rest; null when
    // it has none. bStandIn: a connection the thread takes now must be a
    // stand-in, its own being lent.
    std::shared_ptr<CConnection> CurrentLibrary(const std::string& strPath, bool& bStandIn);
};

SRegistry& Registry()
{
    static thread_local SRegistry t_registry;
    if (t_registry.nPid != ForkGeneration())
        t_registry.Abandon();
    return t_registry;
}

std::shared_ptr<CConnection> SRegistry::CurrentLibrary(const std::string& strPath, bool& bStandIn)
{
    bStandIn = false;
    auto it = mapKept.find(strPath);
    if (it == mapKept.end())
        return nullptr;
    // Its own, or the one lent to the run this thread runs.
    if (it->second->IsCurrent())
        return it->second;
    const int nLoan = it->second->nLoan.load(std::memory_order_acquire);
    if (nLoan == CConnection::LOAN_HOME)
        return it->second;
    auto s = mapStandIn.find(strPath);
    if (nLoan == CConnection::LOAN_OUT || (s != mapStandIn.end() && !s->second->IsAtRest()))
    {
        // Its own is still the run's, or the stand-in is part-way through
        // something (a transaction, a walk): the stand-in goes on.
        bStandIn = true;
        return s != mapStandIn.end() ? s->second : nullptr;
    }
    std::shared_ptr<CConnection> pStandIn = DropStandIn(strPath);
    if (nLoan == CConnection::LOAN_BACK)
    {
        if (pStandIn)
            pStandIn->MoveToNobody();
        it->second->nLoan.store(CConnection::LOAN_HOME, std::memory_order_relaxed);
        it->second->MoveToThisThread();
        return it->second;
    }
    // The run left it open: the stand-in, if any, is the thread's own now.
    mapKept.erase(it);
    if (!pStandIn)
        return nullptr;
    mapKept[strPath] = pStandIn;
    return pStandIn;
}

}  // namespace

void CConnection::OnRollback(void* pArg)
{
    // SQLite rolls a transaction back by itself after SQLITE_FULL,
    // SQLITE_IOERR or SQLITE_NOMEM, where RollbackWrite is never called:
    // every record this connection knows as written or read in it
    // (CTableFile::KnowWritten, the stamps of what it read) counts for
    // nothing from now on, as after RollbackWrite. Only counters change
    // here: SQLite is in the middle of the rollback.
    auto* pThis = static_cast<CConnection*>(pArg);
    ++pThis->nLocalChanges;
    if (pThis->nTxDepth > 0)
        pThis->bTxUndone = true;
}

namespace {

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

}  // namespace

void CConnection::SetBusyTimeout(int nMilliseconds) { s_nBusyMs = std::max(0, nMilliseconds); }
int CConnection::BusyTimeout() { return s_nBusyMs; }
void CConnection::LayoutChangedEverywhere() { ++s_nLayoutEpoch; }

std::shared_ptr<CConnection> CConnection::ForThread(const std::string& strPath, bool bLibrary)
{
    SRegistry& r = Registry();
    bool bStandIn = false;
    if (bLibrary)
    {
        if (std::shared_ptr<CConnection> p = r.CurrentLibrary(strPath, bStandIn))
            return p;
        // A process works on one library at a time: connections to others
        // that nobody uses go (tests move from library to library).
        for (auto i = r.mapKept.begin(); i != r.mapKept.end();)
        {
            if (i->first != strPath && i->second.use_count() == 1)
                i = r.mapKept.erase(i);
            else
                ++i;
        }
    }
    else
    {
        auto it = r.mapHeld.find(strPath);
        if (it != r.mapHeld.end())
        {
            if (auto p = it->second.lock())
                return p;
        }
    }
    if (bLibrary)
    {
        SPool& pool = Pool();
        std::unique_ptr<CConnection> pIdle;
        {
            std::lock_guard<std::mutex> guard(pool.mutex);
            for (auto it = pool.aIdle.rbegin(); it != pool.aIdle.rend(); ++it)
            {
                if ((*it)->Path() == strPath && (*it)->m_nPid == ForkGeneration())
                {
                    pIdle = std::move(*it);
                    pool.aIdle.erase(std::next(it).base());
                    break;
                }
            }
        }
        std::shared_ptr<CConnection> p(pIdle.release(), &CConnection::Recycle);
        if (p)
        {
            p->m_pThread = ThreadKey();
            p->nLoan.store(LOAN_HOME, std::memory_order_relaxed);
            BindingsChanged();
            // Another workstation may have changed a table's layout meanwhile
            // (which always changes the schema): read the layouts again.
            const long long nSchema = p->SchemaVersion();
            if (nSchema != p->nPooledSchema)
                p->LayoutsChangedElsewhere(nSchema);
            p->nFetchedSchema = nSchema;
            (bStandIn ? r.mapStandIn : r.mapKept)[strPath] = p;
            t_bStandIn = t_bStandIn || bStandIn;
            BindingsChanged();
            return p;
        }
    }
    std::shared_ptr<CConnection> p = bLibrary
                                         ? std::shared_ptr<CConnection>(new CConnection(strPath, true), &CConnection::Recycle)
                                         : std::shared_ptr<CConnection>(new CConnection(strPath, false));
    p->Open();
    if (bLibrary)
    {
        p->nFetchedSchema = p->SchemaVersion();  // no layout read yet: it marks those read from now on
        (bStandIn ? r.mapStandIn : r.mapKept)[strPath] = p;
        t_bStandIn = t_bStandIn || bStandIn;
    }
    else
        r.mapHeld[strPath] = p;
    BindingsChanged();
    return p;
}

void ReleaseThreadConnections()
{
    ReturnBorrowedConnection();
    SRegistry& r = Registry();
    r.mapKept.clear();  // each goes to the pool once its views let it go
    r.mapHeld.clear();
    r.mapStandIn.clear();
    t_bStandIn = false;
    // From now on the engine takes the thread for a new one: a view still
    // bound to one of its connections binds again before it reads, as on
    // another thread, and never goes on with that connection's snapshot.
    t_nThreadKey = ++s_nThreads;
    BindingsChanged();
}

// ---- the read kept across a framework run (CRunReadScope) -----------------

namespace {

// This thread's run scope: its nesting, the connection whose read it keeps
// (the first library connection to read under it), and the block hook it
// stands in for.
struct SRunReads
{
    int nDepth = 0;
    std::shared_ptr<CConnection> pConn;
    kelwin::BlockHook pOuterHook = nullptr;
};
thread_local SRunReads t_runReads;
// Threads with a run scope now: while none has, a read guard has nothing
// to keep and need not look at its thread's scope.
std::atomic<int> s_nRunScopes{0};

// The connection's kept read ends and it keeps none any more.
void LetGo(CConnection& c)
{
    c.bKeptForRun = false;
    try
    {
        c.EndKeptRead();
    }
    catch (const CException&)
    {
        // Nothing to end it with: the connection's next statement runs in
        // a transaction of its own again, and its pool rejects it.
    }
}

}  // namespace

CRunReadScope::CRunReadScope()
{
    if (t_runReads.nDepth++ == 0)
    {
        s_nRunScopes.fetch_add(1, std::memory_order_relaxed);
        t_runReads.pOuterHook = kelwin::SetBlockHook(&EndRunRead);
    }
}

CRunReadScope::~CRunReadScope()
{
    if (--t_runReads.nDepth != 0)
        return;
    s_nRunScopes.fetch_sub(1, std::memory_order_relaxed);
    (void)kelwin::SetBlockHook(t_runReads.pOuterHook);
    t_runReads.pOuterHook = nullptr;
    if (std::shared_ptr<CConnection> p = std::move(t_runReads.pConn))
        LetGo(*p);
}

void EndRunRead()
{
    CConnection* p = t_runReads.pConn.get();
    if (!p || p->nReadDepth > 0)
        return;
    try
    {
        p->EndKeptRead();
    }
    catch (const CException&)
    {
    }
}

void KeepForRun(const std::shared_ptr<CConnection>& pConn)
{
    // A scope of this thread counts itself before its reads: the thread sees
    // its own count.
    if (!pConn || pConn->bKeptForRun || !pConn->IsLibrary() || s_nRunScopes.load(std::memory_order_relaxed) == 0)
        return;
    SRunReads& r = t_runReads;
    if (r.nDepth == 0)
        return;
    // One library at a time: the one read before goes.
    if (r.pConn)
        LetGo(*r.pConn);
    pConn->bKeptForRun = true;
    r.pConn = pConn;
}

// ---- a library connection lent to a run -------------------------------------

namespace {

// What this thread borrowed for the run it runs now.
thread_local std::shared_ptr<CConnection> t_pBorrowed;

}  // namespace

std::shared_ptr<CConnection> LendLibraryConnection()
{
    SRegistry& r = Registry();
    if (r.mapKept.empty())
        return nullptr;  // the thread has no library connection: the run opens its own
    bool bStandIn = false;
    std::shared_ptr<CConnection> p = r.CurrentLibrary(DataDirectory() + kLibraryFile, bStandIn);
    if (!p || bStandIn || !p->IsCurrent() || !p->IsAtRest())
        return nullptr;
    p->nLoan.store(CConnection::LOAN_OUT, std::memory_order_relaxed);
    p->MoveToNobody();
    return p;
}

void CancelLoan(const std::shared_ptr<CConnection>& pLent)
{
    if (!pLent)
        return;
    pLent->nLoan.store(CConnection::LOAN_HOME, std::memory_order_relaxed);
    pLent->MoveToThisThread();
}

CBorrowedConnection::CBorrowedConnection(std::shared_ptr<CConnection> pLent)
{
    if (!pLent)
        return;
    ReturnBorrowedConnection();
    pLent->MoveToThisThread();
    // Another connection changed a layout since the lender's were current
    // (another workstation, another thread): the run takes a connection of
    // its own, checked as one taken from the pool is, and the lender goes
    // on with the layouts it read, as it would have without the loan.
    if (pLent->SchemaVersion() != pLent->nFetchedSchema)
    {
        pLent->MoveToNobody();
        pLent->nLoan.store(CConnection::LOAN_BACK, std::memory_order_release);
        return;
    }
    SRegistry& r = Registry();
    std::shared_ptr<CConnection>& pKept = r.mapKept[pLent->Path()];
    // One of the thread's own, left from before: no view of the thread
    // binds to it any more.
    if (pKept && pKept != pLent)
        pKept->MoveToNobody();
    pKept = pLent;
    t_pBorrowed = std::move(pLent);
}

CBorrowedConnection::~CBorrowedConnection() { ReturnBorrowedConnection(); }

void ReturnBorrowedConnection()
{
    std::shared_ptr<CConnection> p = std::move(t_pBorrowed);
    t_pBorrowed.reset();
    if (!p)
        return;
    if (t_runReads.pConn == p)
    {
        t_runReads.pConn.reset();
        LetGo(*p);
    }
    SRegistry& r = Registry();
    auto it = r.mapKept.find(p->Path());
    if (it != r.mapKept.end() && it->second == p)
        r.mapKept.erase(it);
    const bool bAtRest = p->IsAtRest();
    p->MoveToNobody();
    // Last: from here on the lender may use it.
    p->nLoan.store(bAtRest ? CConnection::LOAN_BACK : CConnection::LOAN_LOST, std::memory_order_release);
}

std::shared_ptr<CConnection> CConnection::Existing(const std::string& strPath)
{
    SRegistry& r = Registry();
    bool bStandIn = false;
    if (std::shared_ptr<CConnection> p = r.CurrentLibrary(strPath, bStandIn))
        return p;
    if (bStandIn)
        return nullptr;  // lent, and no stand-in: nothing of this thread's is open on the library
    auto h = r.mapHeld.find(strPath);
    return h == r.mapHeld.end() ? nullptr : h->second.lock();
}

void CConnection::Release(const std::string& strPath)
{
    SRegistry& r = Registry();
    auto it = r.mapKept.find(strPath);
    if (it != r.mapKept.end() && it->second.use_count() == 1)
        r.mapKept.erase(it);
    auto h = r.mapHeld.find(strPath);
    if (h != r.mapHeld.end() && h->second.expired())
        r.mapHeld.erase(h);
}

CConnection::CConnection(std::string strPath, bool bLibrary)
    : m_strPath(std::move(strPath)), m_bLibrary(bLibrary), m_pThread(ThreadKey()),
      m_nPid(ForkGeneration()), m_nLayoutEpoch(s_nLayoutEpoch)
{
}

void CConnection::Recycle(CConnection* p)
{
    if (!p)
        return;
    if (p->m_nPid != ForkGeneration())
        return;  // the parent's: neither used nor closed in a child (deliberately kept)
    std::unique_ptr<CConnection> pOwn(p);
    if (!p->IsIdle())
        return;
    // The layouts it keeps stood at the schema it was opened or taken from
    // the pool at, or were read since at a later one: that schema marks
    // them. The schema as it is now would not: a layout another workstation
    // changed while the connection was in use, after it had read it, would
    // pass for current with the next taker. A later schema only has the
    // next taker read them again, and a pooled thread's every run is
    // spared a statement at its end.
    p->nPooledSchema = p->nFetchedSchema >= 0 ? p->nFetchedSchema : p->SchemaVersion();
    if (p->nPooledSchema < 0)
        return;
    std::unique_ptr<CConnection> pOldest;  // closed outside the lock
    SPool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.mutex);
    if (pool.aIdle.size() >= SPool::kMost)
    {
        pOldest = std::move(pool.aIdle.front());
        pool.aIdle.erase(pool.aIdle.begin());
    }
    pool.aIdle.push_back(std::move(pOwn));
}

CConnection::~CConnection()
{
    // Its thread is the parent's: the child leaves the file as it is.
    if (m_nPid != ForkGeneration())
        (void)m_pWriteBehind.release();
    m_pWriteBehind.reset();
    m_mapTables.clear();
    m_mapStatements.clear();
    for (CStatement* p : {&m_begin, &m_beginWrite, &m_commit, &m_rollback, &m_version, &m_schemaVersion})
    {
        sqlite3_finalize(p->m_p);
        p->m_p = nullptr;
    }
    // A connection of the parent process is never closed in a child.
    if (m_pDb && m_nPid == ForkGeneration())
    {
        sqlite3_close_v2(m_pDb);
        (void)CountOpen(m_strPath, -1);
    }
}

bool CConnection::IsCurrent() const { return m_pThread == ThreadKey() && m_nPid == ForkGeneration(); }

bool CConnection::ThreadHasStandIn() { return t_bStandIn; }

void CConnection::LayoutsChangedElsewhere(long long nSchema)
{
    for (auto& [strName, pTable] : m_mapTables)
        TableChanged(*pTable);
    m_bCatalogue = false;
    nFetchedSchema = nSchema;
}

void CConnection::MoveToThisThread()
{
    m_pThread.store(ThreadKey(), std::memory_order_release);
    BindingsChanged();
}

void CConnection::MoveToNobody()
{
    m_pThread.store(0, std::memory_order_release);
    BindingsChanged();
}

SBindingMark CConnection::BindingMark()
{
    return {s_nBindings.load(std::memory_order_acquire), ThreadKey()};
}

bool CConnection::BindingStands(const SBindingMark& mark)
{
    return s_nBindings.load(std::memory_order_acquire) == mark.nBindings && t_nThreadKey == mark.nThread;
}

long long CConnection::SchemaVersion()
{
    try
    {
        sqlite3_stmt* p = Prepare("PRAGMA schema_version", m_strPath);
        const long long n = sqlite3_step(p) == SQLITE_ROW ? sqlite3_column_int64(p, 0) : -1;
        sqlite3_reset(p);
        return n;
    }
    catch (const CException&)
    {
        return -1;
    }
}

long long CConnection::SchemaVersionInTransaction()
{
    if (!m_schemaVersion.m_p &&
        sqlite3_prepare_v3(m_pDb, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &m_schemaVersion.m_p,
                           nullptr) != SQLITE_OK)
        return -1;
    const long long n = sqlite3_step(m_schemaVersion.m_p) == SQLITE_ROW ? sqlite3_column_int64(m_schemaVersion.m_p, 0) : -1;
    sqlite3_reset(m_schemaVersion.m_p);
    return n;
}

bool CConnection::IsIdle() const
{
    return nTxDepth == 0 && nReadDepth == 0 && m_pDb && sqlite3_get_autocommit(m_pDb);
}

bool CConnection::IsAtRest() const
{
    // A statement stepped part-way holds a read open without a BEGIN: the
    // transaction state tells.
    return IsIdle() && nWalkDepth == 0 && !bKeptForRun && !bReadBegun && !m_bBeginning &&
           sqlite3_txn_state(m_pDb, nullptr) == SQLITE_TXN_NONE;
}

void CConnection::Open()
{
    const size_t nSlash = m_strPath.rfind('/');
    const std::string strWho = m_bLibrary ? LibraryLabel() : m_strPath;
    if (nSlash != std::string::npos)
    {
        const std::string strFolder = m_strPath.substr(0, nSlash);
        ::mkdir(strFolder.c_str(), 0777);
        // SQLite would answer "unable to open database file" or "readonly
        // database"; a WAL database needs its folder writable even to read.
        if (::access(strFolder.c_str(), W_OK | X_OK) != 0)
            throw CQorException(kErrorCode, (strWho + ": " + FolderProblem(strFolder, errno)).c_str(), "Database");
    }
    ConfigureSqliteMemory();
    // A library commit's log frames go to the file in one write (GatheringVfs.h).
    Check(sqlite3_open_v2(m_strPath.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                          m_bLibrary ? GatheringVfsName() : nullptr),
          strWho, "open");
    (void)CountOpen(m_strPath, 1);
    // Before any statement reads the layout: a temporary table's key
    // columns name it.
    RegisterTrimmedKeyCollation(m_pDb);
    // The last connection of a process to close leaves the WAL as it is:
    // another desk, or this process's next connection, goes on from it.
    sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_handler(m_pDb, &CConnection::BusyHandler, this);
    sqlite3_rollback_hook(m_pDb, &CConnection::OnRollback, this);
    // Temporary tables die with the process: no sync is worth its time,
    // the switch of a new file to WAL included (before, it synced the file,
    // its journal and the folder: four waits for the disk a table).
    Exec(m_bLibrary ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF", strWho, "open");
    Exec("PRAGMA journal_mode=WAL", strWho, "open");
    // A run fills a temporary table in one transaction (a report's events,
    // two a loan of the history): room for its pages, so that the
    // transaction does not write them out and read them back halfway.
    if (!m_bLibrary)
        Exec("PRAGMA cache_size=-32768", strWho, "open");
    // Every table of the library shares this one connection's page cache
    // (where each table had a connection and a cache of its own). A desk's
    // connection now stays warm across its chains' runs, so the cache fills
    // to its bound: 4 MB holds what a loan or a return reads again (16 MB
    // measured no faster) and keeps a desk's memory flat after its first loans.
    if (m_bLibrary)
    {
        Exec("PRAGMA cache_size=-4096", strWho, "open");
        // No mapping of the file outside a walk (SetWalkMapping).
        // In place of the automatic checkpoint (see OnWalCommit).
        sqlite3_wal_hook(m_pDb, &CConnection::OnWalCommit, this);
        // The WAL a step long before the first commit needs it, and longer
        // whenever commits come near its end, off the committing thread.
        SetLogGrowthAhead(&AskLogGrowth);
        GrowLogAsItOpens();
    }
}

void CConnection::GrowLogAsItOpens()
{
    // Only a log shorter than a step: a new one, or one truncated. Asked of
    // its name, which opens nothing of it.
    struct stat st{};
    if (::stat((m_strPath + "-wal").c_str(), &st) == 0 && st.st_size >= kLogGrowStep)
        return;
    // Without waiting: a connection writing now grows it as it must.
    sqlite3_busy_handler(m_pDb, nullptr, nullptr);
    (void)GrowLogAhead(m_pDb, kLogGrowStep);
    sqlite3_busy_handler(m_pDb, &CConnection::BusyHandler, this);
}

int CConnection::BusyHandler(void* p, int nCount)
{
    auto* pThis = static_cast<CConnection*>(p);
    if (pThis->m_bNoWait)
        return 0;
    if (nCount == 0)
        pThis->m_nBusyStartMs = NowMs();
    if (NowMs() - pThis->m_nBusyStartMs >= s_nBusyMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(nCount < 10 ? 1 : 5));
    return 1;
}

void CConnection::Check(int rc, const std::string& strTable, const char* pszWhat) const
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return;
    if (IsBusy(rc))
        throw CQorException(kErrorCode, (strTable + " is being updated at another workstation; try again").c_str(),
                            "Database");
    const char* pszError = m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(rc);
    const std::string msg = "Table " + strTable + ": " + pszWhat + ": " + pszError;
    throw CQorException(kErrorCode, msg.c_str(), "Database");
}

void CConnection::WriteDeferredNow()
{
    // Taken first: the rows' own statements run through here.
    std::unique_ptr<CDeferredRows> p = std::move(pDeferred);
    p->Write(*this);
}

void CConnection::Exec(const std::string& strSql, const std::string& strTable, const char* pszWhat)
{
    WriteDeferred();
    // The engine changes a layout through here, inside a write: the schema
    // as it stood before, for CommitWrite to tell its own changes from
    // another connection's. Nobody else writes meanwhile.
    if (m_bLibrary && !m_bOwnSchemaChange && !sqlite3_get_autocommit(m_pDb))
    {
        m_nSchemaBeforeOwn = SchemaVersionInTransaction();
        m_bOwnSchemaChange = true;
    }
    // A statement that commits by itself syncs as any commit outside a batch.
    if (m_bSyncDeferred && sqlite3_get_autocommit(m_pDb))
        SetSyncDeferred(false, strTable);
    Check(sqlite3_exec(m_pDb, strSql.c_str(), nullptr, nullptr, nullptr), strTable, pszWhat);
}

sqlite3_stmt* CConnection::Prepare(const std::string& strSql, const std::string& strTable)
{
    BeginReadIfNeeded();
    auto& p = m_mapStatements[strSql];
    if (!p)
    {
        auto pNew = std::make_unique<CStatement>();
        Check(sqlite3_prepare_v3(m_pDb, strSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &pNew->m_p, nullptr), strTable,
              "prepare");
        p = std::move(pNew);
    }
    else
    {
        sqlite3_reset(p->m_p);
        sqlite3_clear_bindings(p->m_p);
    }
    return p->m_p;
}

void CConnection::CheckLayoutEpoch()
{
    const unsigned n = s_nLayoutEpoch.load(std::memory_order_relaxed);
    if (n == m_nLayoutEpoch)
        return;
    m_nLayoutEpoch = n;
    for (auto& [strName, pTable] : m_mapTables)
        TableChanged(*pTable);
    m_mapStatements.clear();
}

STableCache& CConnection::Table(const std::string& strName)
{
    CheckLayoutEpoch();
    auto& p = m_mapTables[strName];
    if (!p)
    {
        p = std::make_unique<STableCache>();
        p->strName = strName;
    }
    return *p;
}

void CConnection::TableChanged(STableCache& t)
{
    t.bLoaded = false;
    t.aFields.clear();
    t.aIndexes.clear();
    t.aCompiled.clear();
    t.aStatements.clear();
    t.mapStatements.clear();
    t.aInserts.clear();
    t.mapUpdates.clear();
    t.pLastUpdate = nullptr;
    t.aBuilt.clear();
    t.aSpare.clear();
    t.aSearch.clear();
    ++t.nGeneration;
    ++nLocalChanges;
}

bool CConnection::TableExists(const std::string& strName)
{
    sqlite3_stmt* p = Prepare("SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?", strName);
    sqlite3_bind_text(p, 1, strName.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(p);
    sqlite3_reset(p);
    if (rc != SQLITE_ROW)
        Check(rc, strName, "look for the table");
    return rc == SQLITE_ROW;
}

void CConnection::EnsureCatalogue()
{
    if (m_bCatalogue)
        return;
    if (!TableExists("_qor_index"))
    {
        Exec("CREATE TABLE IF NOT EXISTS _qor_field(tbl TEXT NOT NULL, pos INTEGER NOT NULL, name TEXT, type TEXT, "
             "width INTEGER, decimals INTEGER, PRIMARY KEY(tbl, pos))",
             m_strPath, "create");
        Exec("CREATE TABLE IF NOT EXISTS _qor_index(tbl TEXT NOT NULL, num INTEGER NOT NULL, expression TEXT, "
             "keylen INTEGER, PRIMARY KEY(tbl, num))",
             m_strPath, "create");
    }
    m_bCatalogue = true;
}

bool CConnection::LoadTable(STableCache& t)
{
    if (t.bLoaded)
        return true;
    if (!TableExists(t.strName))
        return false;
    t.aFields.clear();
    t.aIndexes.clear();
    t.aCompiled.clear();
    {
        sqlite3_stmt* p = Prepare("SELECT name, type, width, decimals FROM _qor_field WHERE tbl=? ORDER BY pos", t.strName);
        sqlite3_bind_text(p, 1, t.strName.c_str(), -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(p)) == SQLITE_ROW)
        {
            SFieldInfo f;
            const char* pszName = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
            f.strName = pszName ? pszName : "";
            const char* pszType = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
            f.cType = pszType && *pszType ? *pszType : 'C';
            f.nWidth = sqlite3_column_int(p, 2);
            f.nDecimals = sqlite3_column_int(p, 3);
            t.aFields.push_back(f);
        }
        sqlite3_reset(p);
        Check(rc, t.strName, "read the fields");
    }
    {
        sqlite3_stmt* p = Prepare("SELECT expression, keylen FROM _qor_index WHERE tbl=? ORDER BY num", t.strName);
        sqlite3_bind_text(p, 1, t.strName.c_str(), -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(p)) == SQLITE_ROW)
        {
            const char* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
            t.aIndexes.emplace_back(psz ? psz : "", sqlite3_column_int(p, 1));
        }
        sqlite3_reset(p);
        Check(rc, t.strName, "read the indexes");
    }
    t.bTrimmedKeys = false;
    if (!m_bLibrary)
    {
        sqlite3_stmt* p = Prepare("PRAGMA user_version", t.strName);
        const int rc = sqlite3_step(p);
        if (rc == SQLITE_ROW)
            t.bTrimmedKeys = sqlite3_column_int(p, 0) == kTrimmedKeysVersion;
        sqlite3_reset(p);
        Check(rc, t.strName, "read the indexes");
    }
    t.bLoaded = true;
    return true;
}

void CConnection::BeginReadIfNeeded()
{
    if (nReadDepth == 0)
    {
        // A statement outside a read guard while a read is kept would run
        // in that read: only while nothing was committed since it began.
        if (bReadBegun && nTxDepth == 0 && !KeptReadStands())
            EndRead();
        return;
    }
    if (bReadBegun || !sqlite3_get_autocommit(m_pDb))
        return;
    // The first statement is a read transaction of its own: a seek that one
    // statement answers pays for no BEGIN and COMMIT. A kept read (a
    // walk's, a run's) begins at once, so that it outlives the guard.
    if (!KeepsRead() && nReadStatements++ == 0)
        return;
    // Read before the snapshot is taken: a commit in between only makes the
    // read look stale.
    if (KeepsRead())
    {
        bWalkMark = ReadCommitMark(walkMark);
        nKeptSinceMs = NowMs();
    }
    if (!m_begin.m_p)
        Check(sqlite3_prepare_v3(m_pDb, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &m_begin.m_p, nullptr), m_strPath,
              "prepare");
    const int rc = sqlite3_step(m_begin.m_p);
    sqlite3_reset(m_begin.m_p);
    Check(rc, m_strPath, "read");
    bReadBegun = true;
}

void CConnection::SetWalkMapping(bool bOn)
{
    // A walk reads its pages through a mapping of the file, not a read call
    // each: a report that walks the loan history in an index's order
    // reaches its records all over the file, a read call and a copy for
    // every one otherwise (bench/reports_at_scale). The mapping is address
    // space only; the system's file cache holds the pages, once for every
    // connection. Outside a walk it costs more than it saves: a read
    // transaction that follows another connection's commit drops the whole
    // mapping and faults its pages in again, which for a desk's or an
    // import's short transactions, a commit of another thread's between
    // almost every two, is most of their processor time. A temporary
    // table's file is mapped by its long walks (the read-ahead turns the
    // mapping on): a report walks the table another thread's connection
    // filled, none of its pages in this connection's cache, and walked in
    // an index's order a table larger than the cache is read again and
    // again, a read call a record.
    if (!m_pDb || bOn == m_bMapped)
        return;
    (void)sqlite3_exec(m_pDb, bOn ? "PRAGMA mmap_size=1073741824" : "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    // SQLite leaves a mapping that pages of an open read still use in place
    // (the limit stays as it was): the end of that read takes it down
    // (CReadTransaction).
    sqlite3_int64 nLimit = -1;
    if (sqlite3_file_control(m_pDb, "main", SQLITE_FCNTL_MMAP_SIZE, &nLimit) == SQLITE_OK)
        m_bMapped = nLimit > 0;
}

bool CConnection::InWalk() const { return m_bLibrary ? nWalkDepth > 0 : t_nThreadWalks > 0; }

void ThreadWalkBegins() { ++t_nThreadWalks; }

void ThreadWalkEnds()
{
    if (--t_nThreadWalks > 0)
        return;
    t_nThreadWalks = 0;
    SRegistry& r = Registry();
    for (auto& [strPath, w] : r.mapHeld)
        if (std::shared_ptr<CConnection> p = w.lock(); p && p->IsCurrent())
        {
            p->EndKeptRead();
            if (!p->IsLibrary())
                p->SetWalkMapping(false);
        }
}

bool CConnection::WalkReadStands()
{
    return bWalkMark && CommitMarkStands(walkMark);
}

bool CConnection::KeptReadStands()
{
    if (!InWalk() && NowMs() - nKeptSinceMs >= kRunReadMs)
        return false;
    return WalkReadStands();
}

void CConnection::EndRead()
{
    if (!bReadBegun || nTxDepth > 0)
        return;
    bReadBegun = false;
    ++nReadSerial;  // its snapshot is gone
    if (sqlite3_get_autocommit(m_pDb))
        return;
    try
    {
        CommitWrite(m_strPath);
    }
    catch (const CException&)
    {
        RollbackWrite();
    }
}

void CConnection::EndKeptRead()
{
    if (nReadDepth == 0)
        EndRead();
}

long long CConnection::DataVersion()
{
    const bool bInTransaction = !sqlite3_get_autocommit(m_pDb);
    // Within one transaction the snapshot, and so the value, stays.
    if (bInTransaction && nVersionSerial == nReadSerial && nVersion >= 0)
        return nVersion;
    if (!m_version.m_p)
        Check(sqlite3_prepare_v3(m_pDb, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &m_version.m_p, nullptr),
              m_strPath, "prepare");
    // Outside a transaction the statement is a read transaction of its own,
    // one statement cheaper than BEGIN, it, COMMIT.
    const int rc = sqlite3_step(m_version.m_p);
    const long long n = rc == SQLITE_ROW ? sqlite3_column_int64(m_version.m_p, 0) : -1;
    sqlite3_reset(m_version.m_p);
    if (rc != SQLITE_ROW)
        Check(rc, m_strPath, "read");
    if (bInTransaction)
    {
        nVersion = n;
        nVersionSerial = nReadSerial;
    }
    return n;
}

bool CConnection::ApartFromLog()
{
    // Leaving WAL mode closes the WAL and unmaps its index: the index is
    // found again once back. Another connection of this process would keep
    // pages read through the WAL that the file's change counter does not
    // vouch for: only a connection that has the file alone leaves.
    if (m_bLibrary || m_bApart || !IsAtRest() || CountOpen(m_strPath, 0) != 1)
        return false;
    m_pWalIndex = nullptr;
    const bool bWasNoWait = m_bNoWait;
    m_bNoWait = true;
    char* pszMode = nullptr;
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(m_pDb, "PRAGMA journal_mode=DELETE", -1, &p, nullptr) == SQLITE_OK &&
        sqlite3_step(p) == SQLITE_ROW)
        pszMode = sqlite3_mprintf("%s", reinterpret_cast<const char*>(sqlite3_column_text(p, 0)));
    sqlite3_finalize(p);
    m_bNoWait = bWasNoWait;
    m_bApart = pszMode && sqlite3_stricmp(pszMode, "delete") == 0;
    sqlite3_free(pszMode);
    // The fill's pages are written out by a thread of their own as the
    // page cache spills them, the filling thread going on meanwhile.
    if (m_bApart)
    {
        try
        {
            m_pWriteBehind = std::make_unique<CWriteBehind>(m_pDb);
            if (!m_pWriteBehind->IsOn())
                m_pWriteBehind.reset();
        }
        catch (const std::exception&)
        {
            // The pages then go to the file by this thread, as they did.
            m_pWriteBehind.reset();
        }
    }
    return m_bApart;
}

void CConnection::BackToLog()
{
    if (!m_bApart)
        return;
    m_pWriteBehind.reset();
    Exec("PRAGMA journal_mode=WAL", m_strPath, "open");
    m_bApart = false;
}

bool CConnection::WriteLockEnds(SWriteLockEnds& ends)
{
    // The file stays the same object for the connection's life.
    if (!m_pMainFile &&
        (sqlite3_file_control(m_pDb, "main", SQLITE_FCNTL_FILE_POINTER, &m_pMainFile) != SQLITE_OK || !m_pMainFile))
    {
        m_pMainFile = nullptr;
        return false;
    }
    return qordb::WriteLockEnds(m_pMainFile, ends);
}

bool CConnection::CommitMarkStands(const CommitMark& mark)
{
    // The region is mapped already when mark came from this connection.
    if (m_bApart || !m_pWalIndex || mark[12] == 0)
        return false;
    return WalIndexHeaderIs(m_pWalIndex, mark.data());
}

bool CConnection::ReadCommitMark(CommitMark& mark)
{
    if (m_bApart)
        return false;
    // Region 0 of the WAL index (32 KiB) begins with the header, written by
    // every commit twice (second copy first); the first copy is read here,
    // as SQLite's own readers read it, without a lock: a copy caught
    // half-written differs from the mark taken before it and so only costs
    // a needless reread. Its change counter moves at every commit, so a
    // header never comes back to an earlier value. A connection not in WAL
    // mode, or whose index is not mapped yet, has no mark.
    //
    // A walk asks at every step: the region is found once and kept. SQLite
    // maps the index when the connection first reads in WAL mode and unmaps
    // it only when it closes the WAL, which it does when the connection
    // closes (the journal mode never changes here).
    if (!m_pWalIndex)
    {
        sqlite3_file* pFile = nullptr;
        if (sqlite3_file_control(m_pDb, "main", SQLITE_FCNTL_FILE_POINTER, &pFile) != SQLITE_OK || !pFile ||
            !pFile->pMethods || pFile->pMethods->iVersion < 2 || !pFile->pMethods->xShmMap)
            return false;
        volatile void* pRegion = nullptr;
        if (pFile->pMethods->xShmMap(pFile, 0, 32768, 0, &pRegion) != SQLITE_OK || !pRegion)
            return false;
        m_pWalIndex = static_cast<const volatile unsigned char*>(pRegion);
    }
    ReadWalIndexHeader(m_pWalIndex, mark.data());
    // The header's isInit byte: an index not yet built has nothing to mark.
    return mark[12] != 0;
}

// In a commit batch (QORDB32/CommitBatch.h) a library transaction leaves its
// sync to the one that closes the batch's period. SQLite takes the level of
// a transaction's sync from before it begins, so the level is set before
// BEGIN; the connection keeps the level it was last given, since setting it
// is a statement compiled anew each time and a batch's transactions, one
// after another, mostly want the one before's. Only BeginWrite lowers it,
// and every write of a library connection begins there (or in Exec).
void CConnection::SetSyncDeferred(bool bDeferred, const std::string& strWho)
{
    if (bDeferred == m_bSyncDeferred)
        return;
    if (bDeferred)
    {
        m_bSyncDeferred = sqlite3_exec(m_pDb, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK;
        return;
    }
    // A write left unsynced would be reported durable: failing is the only
    // sound answer.
    Check(sqlite3_exec(m_pDb, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), strWho, "begin a write");
    m_bSyncDeferred = false;
}

void CConnection::BeginWrite(const std::string& strWho)
{
    if (!m_beginWrite.m_p)
        Check(sqlite3_prepare_v3(m_pDb, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &m_beginWrite.m_p, nullptr),
              strWho, "prepare");
    SetSyncDeferred(m_bLibrary && !CommitMustSync(), strWho);
    const long long nStart = NowMs();
    // While it waits, the windows repaint: nothing lends the connection meanwhile.
    struct SBeginning
    {
        bool& b;
        explicit SBeginning(bool& bFlag) : b(bFlag) { b = true; }
        ~SBeginning() { b = false; }
    } beginning(m_bBeginning);
    for (;;)
    {
        m_bNoWait = true;
        const int rc = sqlite3_step(m_beginWrite.m_p);
        m_bNoWait = false;
        sqlite3_reset(m_beginWrite.m_p);
        if (rc == SQLITE_DONE)
        {
            ++nReadSerial;  // a new snapshot
            m_bOwnSchemaChange = false;  // nothing changed in it yet
            return;
        }
        if (!IsBusy(rc) || NowMs() - nStart >= s_nBusyMs)
            Check(rc, strWho, "begin a write");
        // On the UI thread the windows repaint meanwhile (win/Wnd.h).
        KeepPainting();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CConnection::CommitWrite(const std::string& strWho)
{
    if (!m_commit.m_p)
        Check(sqlite3_prepare_v3(m_pDb, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &m_commit.m_p, nullptr), strWho,
              "prepare");
    WriteDeferred();
    const long long nSchemaAfterOwn = m_bOwnSchemaChange ? SchemaVersionInTransaction() : -1;
    const int rc = sqlite3_step(m_commit.m_p);
    sqlite3_reset(m_commit.m_p);
    if (m_bOwnSchemaChange && sqlite3_get_autocommit(m_pDb))
    {
        // Its layouts, which its own changes keep current, stand at the
        // schema it committed, unless another connection had moved it before.
        if (rc == SQLITE_DONE && m_nSchemaBeforeOwn >= 0 && m_nSchemaBeforeOwn == nFetchedSchema)
            nFetchedSchema = nSchemaAfterOwn;
        m_bOwnSchemaChange = false;
    }
    if (m_bSyncDeferred && rc == SQLITE_DONE)
        CommittedWithoutSync(m_strPath);
    Check(rc, strWho, "commit");
}

void CConnection::RollbackWrite()
{
    pDeferred.reset();
    if (!m_rollback.m_p)
        sqlite3_prepare_v3(m_pDb, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &m_rollback.m_p, nullptr);
    if (m_rollback.m_p && !sqlite3_get_autocommit(m_pDb))
    {
        sqlite3_step(m_rollback.m_p);
        sqlite3_reset(m_rollback.m_p);
    }
    m_bOwnSchemaChange = false;
    ++nLocalChanges;
    // A rollback may take back a layout this connection changed.
    for (auto& [strName, pTable] : m_mapTables)
        TableChanged(*pTable);
    m_bCatalogue = false;
}

void CConnection::Join(SViewState& s)
{
    for (const STxParticipant& p : aParticipants)
        if (p.pView == &s)
            return;
    STxParticipant p;
    p.pView = &s;
    p.bOnRecord = s.bOnRecord && !s.bAppendPending;
    p.rec = s.Orig();  // the record as stored (the buffer may already hold the change)
    aParticipants.push_back(std::move(p));
}

void CConnection::Leave(SViewState& s)
{
    aParticipants.erase(std::remove_if(aParticipants.begin(), aParticipants.end(),
                                       [&](const STxParticipant& p) { return p.pView == &s; }),
                        aParticipants.end());
}

// ---- CWriteScope ------------------------------------------------------

CWriteScope::CWriteScope(CTableFile& file, const char* pszWhat) : CWriteScope(file.Conn(), file.Table())
{
    (void)pszWhat;
}

CWriteScope::CWriteScope(CConnection& conn, const std::string& strWho) : m_conn(conn), m_strWho(strWho)
{
    // A write after SQLite rolled the transaction back by itself would
    // begin a transaction of its own and commit at once: the changes before
    // it gone, this one kept, where the caller counts on all or nothing.
    if (m_conn.nTxDepth > 0 && (m_conn.bTxAborted || m_conn.bTxUndone))
        throw CQorException(kErrorCode,
                            ("Table " + m_strWho + ": the transaction was rolled back, so nothing more is written").c_str(),
                            "Database");
    // A read transaction open on the connection (a walk's, or a long
    // read's) ends first: the write sees the latest state and is durable
    // when it returns, not when the read ends.
    m_conn.EndRead();
    if (sqlite3_get_autocommit(m_conn.Db()))
    {
        m_conn.BeginWrite(m_strWho);
        m_bBegan = true;
    }
}

CWriteScope::~CWriteScope()
{
    if (m_bBegan)
        m_conn.RollbackWrite();
}

void CWriteScope::Commit()
{
    if (!m_bBegan)
        return;
    m_conn.CommitWrite(m_strWho);
    m_bBegan = false;
}

// ---- the library ------------------------------------------------------

bool IsLibraryDirectory(const std::string& strDir)
{
    if (strDir == DataDirectory())
        return true;
    struct stat st;
    return ::stat((strDir + kLibraryFile).c_str(), &st) == 0;
}

std::shared_ptr<CConnection> LibraryConnection()
{
    return CConnection::ForThread(DataDirectory() + kLibraryFile, true);
}

std::string FolderProblem(const std::string& strFolder, int nErrno)
{
    switch (nErrno)
    {
    case ENOENT:
    case ENOTDIR: return "the folder " + strFolder + " does not exist";
    case EACCES:
    case EPERM:
    case EROFS: return "the folder " + strFolder + " cannot be written";
    default: return "the folder " + strFolder + " cannot be used: " + std::strerror(nErrno);
    }
}

std::string LibraryLabel()
{
    std::string strHome = CPath::GetHome();
    while (!strHome.empty() && strHome.back() == '/')
        strHome.pop_back();
    const size_t nSlash = strHome.rfind('/');
    const std::string strName = nSlash == std::string::npos ? strHome : strHome.substr(nSlash + 1);
    return strName.empty() ? std::string("The library") : "The library " + strName;
}

}  // namespace qordb
