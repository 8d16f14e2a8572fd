// The checkpointer (Checkpointer.h): one thread a process that copies a
// library's WAL back and grows it ahead of need, off the committing
// threads.
//
// Checkpoints, mostly off the writers' path: a library connection's commits
// that pass the WAL's limit tell this thread, which copies the WAL back into
// the database with a connection of its own (PASSIVE: it never waits for,
// nor holds up, a reader or a writer), so that no commit pays for the copy
// and its two syncs. The connection is kept for the next checkpoint of the
// same file: opening one reads the library's whole schema, which cost as
// much as the copy itself.
//
// The WAL starts over only once it has been copied back to its last frame,
// and a copy that runs while commits go on never gets there: with commits
// close upon one another (a desk's busy hour, a run of replaces) the log
// grew without end, each commit writing into new parts of the file, growing
// it and contending with its growth for the write lock. So a commit that
// syncs and finds the log at twice the limit copies back what the thread
// has left (the last frames, a few pages) itself, as SQLite's own automatic
// checkpoint would copy all of it, and the next write starts the log over.
//
// The same thread grows a library's WAL ahead of need when the WAL layer
// asks (GatheringVfs.h, GrowLogAhead): a growth before a copy back, since
// a commit may soon need the room; one that failed is tried again after a
// pause. Around a fork the thread's work is done and none begins until the
// fork is over; a child process starts a thread of its own when it first
// asks.
#include "QORDB32/internal/Checkpointer.h"

#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/GatheringVfs.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace qordb {

namespace {

constexpr int kCheckpointFrames = 1000;  // SQLite's own automatic limit
constexpr int kFinishCheckpointFrames = 2 * kCheckpointFrames;
// A WAL this long was left by a bulk write (an import, a rebuild, commits
// of a batch that leave their sync), not by a desk: that commit copies it
// back itself, as SQLite would, rather than have every desk's commits
// contend with the copy for the disk.
constexpr int kInlineCheckpointFrames = 20 * kCheckpointFrames;

struct SCheckpointer
{
    unsigned nPid = 0;  // the fork generation whose thread serves it
    std::mutex mutex;   // guards the rest
    std::condition_variable cv;
    std::string strPath;  // the library whose WAL passed the limit
    int nAskedAt = 0;     // its WAL's length (frames) when it was asked last
    bool bPending = false;
    bool bStarted = false;
    // A library whose WAL is to be grown ahead of need (GatheringVfs.h),
    // to nGrowTo bytes; bGrowing while the thread grows it.
    std::string strGrowPath;
    sqlite3_int64 nGrowTo = 0;
    bool bGrowPending = false;
    bool bGrowing = false;
    std::condition_variable cvGrown;
    // The last growth failed (a full disk, a busy library): it is tried
    // again at growRetryAt, after a pause that doubles up to a bound, until
    // it is done, its library is gone or a commit asks anew.
    bool bGrowOwed = false;
    std::chrono::steady_clock::time_point growRetryAt;
    std::chrono::milliseconds growRetryPause{0};
    // Held by the thread while it works in SQLite (a checkpoint, a growth),
    // and by a thread that forks, around the fork: a child process, which
    // may use SQLite itself, never starts with one of SQLite's locks held
    // by a thread it does not have.
    std::mutex workMutex;
};

// The pauses before a growth that failed is tried again: the first, and
// the most they double to (a disk that stays full costs a failed write that
// often).
constexpr std::chrono::milliseconds kGrowRetryFirst{250};
constexpr std::chrono::milliseconds kGrowRetryMost{4000};

// The checkpointer's thread name: tools that count a desk's syncs tell the
// background copy-back apart from the commits by it.
constexpr const char* kCheckpointThreadName = "kel-checkpoint";

// The checkpointer's connection to one library file, as it was when opened:
// a file replaced at the same path (a restore) gets a new one.
struct SCheckpointFile
{
    sqlite3* pDb = nullptr;
    std::string strPath;
    dev_t nDevice = 0;
    ino_t nInode = 0;

    ~SCheckpointFile() { Close(); }
    void Close()
    {
        sqlite3_close_v2(pDb);
        pDb = nullptr;
        strPath.clear();
    }
    bool Open(const std::string& strFile)
    {
        struct stat st{};
        if (::stat(strFile.c_str(), &st) != 0)
        {
            Close();
            return false;
        }
        if (pDb && strPath == strFile && st.st_dev == nDevice && st.st_ino == nInode)
            return true;
        Close();
        if (sqlite3_open_v2(strFile.c_str(), &pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        {
            Close();
            return false;
        }
        sqlite3_db_config(pDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(pDb, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // Growing the WAL takes the write lock, a desk's commit at a time.
        sqlite3_busy_timeout(pDb, 2000);
        strPath = strFile;
        nDevice = st.st_dev;
        nInode = st.st_ino;
        return true;
    }
};

void CheckpointLoop(SCheckpointer* pc)
{
    pthread_setname_np(pthread_self(), kCheckpointThreadName);
    SCheckpointFile file;
    std::unique_lock<std::mutex> lock(pc->mutex);
    for (;;)
    {
        const auto asked = [pc] { return pc->bPending || pc->bGrowPending; };
        if (!pc->bGrowOwed)
            pc->cv.wait(lock, asked);
        else if (!pc->cv.wait_until(lock, pc->growRetryAt, asked))
            pc->bGrowPending = true;  // the failed growth's turn again, as it was asked
        // A commit may soon need the room: before the copy back.
        if (pc->bGrowPending)
        {
            pc->bGrowPending = false;
            pc->bGrowing = true;
            const std::string strPath = pc->strGrowPath;
            const sqlite3_int64 nTo = pc->nGrowTo;
            lock.unlock();
            bool bOpen = false;
            bool bGrown = false;
            {
                std::lock_guard<std::mutex> work(pc->workMutex);
                bOpen = file.Open(strPath);
                bGrown = bOpen && GrowLogAhead(file.pDb, nTo);
            }
            lock.lock();
            pc->bGrowing = false;
            if (bGrown || !bOpen)
            {
                pc->bGrowOwed = false;
                pc->growRetryPause = std::chrono::milliseconds(0);
            }
            else if (!pc->bGrowPending)
            {
                pc->bGrowOwed = true;
                pc->growRetryPause = std::clamp(pc->growRetryPause * 2, kGrowRetryFirst, kGrowRetryMost);
                pc->growRetryAt = std::chrono::steady_clock::now() + pc->growRetryPause;
            }
            pc->cvGrown.notify_all();
            continue;
        }
        pc->bPending = false;
        const std::string strPath = pc->strPath;
        lock.unlock();
        {
            std::lock_guard<std::mutex> work(pc->workMutex);
            if (file.Open(strPath))
                (void)sqlite3_wal_checkpoint_v2(file.pDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        lock.lock();
    }
}

// The checkpointer of the process's current fork generation.
std::atomic<SCheckpointer*> g_pCheckpointer{nullptr};
// The one whose work a fork waits for (ForkWaitsForCheckpointer).
SCheckpointer* g_pForkHeld = nullptr;

// Around a fork: the checkpointer's work done and none begun until the
// fork is over, in the parent and in the child alike.
void ForkWaitsForCheckpointer()
{
    static const bool s_bRegistered = [] {
        ::pthread_atfork(
            [] {
                SCheckpointer* p = g_pCheckpointer.load();
                if (p)
                {
                    p->workMutex.lock();
                    g_pForkHeld = p;
                }
            },
            [] {
                if (SCheckpointer* p = std::exchange(g_pForkHeld, nullptr))
                    p->workMutex.unlock();
            },
            [] {
                if (SCheckpointer* p = std::exchange(g_pForkHeld, nullptr))
                    p->workMutex.unlock();
            });
        return true;
    }();
    (void)s_bRegistered;
}

SCheckpointer& Checkpointer()
{
    // Kept for the process's life (its thread may outlive main); a child
    // after fork() has no such thread and starts its own.
    ForkWaitsForCheckpointer();
    std::atomic<SCheckpointer*>& s_p = g_pCheckpointer;
    SCheckpointer* p = s_p.load();
    const unsigned nPid = ForkGeneration();
    while (!p || p->nPid != nPid)
    {
        auto* pNew = new SCheckpointer;
        pNew->nPid = nPid;
        if (s_p.compare_exchange_strong(p, pNew))
            p = pNew;
        else
            delete pNew;
    }
    return *p;
}

// The thread started, under c.mutex; false when no thread can be had now.
bool StartCheckpointer(SCheckpointer& c)
{
    if (c.bStarted)
        return true;
    try
    {
        std::thread(CheckpointLoop, &c).detach();
        c.bStarted = true;
    }
    catch (const std::system_error&)
    {
    }
    return c.bStarted;
}

}  // namespace

// Asked by the WAL layer inside a commit, and by a library connection as it
// opens (GatheringVfs.h): notes the wish for the checkpointer's thread.
void AskLogGrowth(const char* pszDatabase, sqlite3_int64 nSize)
{
    if (!pszDatabase || !*pszDatabase)
        return;
    try
    {
        SCheckpointer& c = Checkpointer();
        std::lock_guard<std::mutex> guard(c.mutex);
        if (c.bGrowPending && c.strGrowPath == pszDatabase)
            c.nGrowTo = std::max(c.nGrowTo, nSize);
        else
        {
            c.strGrowPath = pszDatabase;
            c.nGrowTo = nSize;
        }
        c.bGrowPending = true;
        // No thread now: a commit that needs the room grows the log itself.
        if (StartCheckpointer(c))
            c.cv.notify_one();
    }
    catch (const std::exception&)
    {
        // Only a wish: the commit grows the log itself if it must.
    }
}

int AskCheckpoint(sqlite3* pDb, const char* pszDb, int nFrames)
{
    const char* pszFile = sqlite3_db_filename(pDb, pszDb);
    if (!pszFile || !*pszFile)
        return SQLITE_OK;
    SCheckpointer& c = Checkpointer();
    std::lock_guard<std::mutex> guard(c.mutex);
    // A checkpoint that ran while desks went on writing leaves the WAL as
    // long as it was (it restarts only when a checkpoint got to its end):
    // ask again only once the WAL has grown by a good part of the limit, or
    // every commit would start one.
    if (c.strPath == pszFile && nFrames >= c.nAskedAt && nFrames < c.nAskedAt + kCheckpointFrames / 4)
        return SQLITE_OK;
    c.nAskedAt = nFrames;
    c.strPath = pszFile;
    c.bPending = true;
    // No thread now: the next commit asks again; meanwhile the WAL grows.
    if (StartCheckpointer(c))
        c.cv.notify_one();
    return SQLITE_OK;
}

bool WaitForLogGrowth()
{
    SCheckpointer& c = Checkpointer();
    std::unique_lock<std::mutex> lock(c.mutex);
    return c.cvGrown.wait_for(lock, std::chrono::minutes(1), [&] { return !c.bGrowPending && !c.bGrowing; });
}

int CConnection::OnWalCommit(void* pArg, sqlite3* pDb, const char* pszDb, int nFrames)
{
    auto* pThis = static_cast<CConnection*>(pArg);
    if (nFrames < kCheckpointFrames)
    {
        pThis->m_nFinishAt = -1;
        return SQLITE_OK;
    }
    const int nFinishAt = pThis->m_nFinishAt >= 0 ? pThis->m_nFinishAt : kFinishCheckpointFrames;
    const bool bSynced = !pThis->m_bSyncDeferred;
    if (nFrames >= kInlineCheckpointFrames || (bSynced && nFrames >= nFinishAt))
    {
        int nLog = 0;
        int nCopied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(pDb, pszDb, SQLITE_CHECKPOINT_PASSIVE, &nLog, &nCopied);
        // Not to its end (the thread's copy runs, a reader holds an older
        // snapshot): tried again some frames later, not at every commit.
        if (rc != SQLITE_OK || nCopied < nLog)
            pThis->m_nFinishAt = nFrames + kCheckpointFrames / 8;
        return SQLITE_OK;
    }
    return AskCheckpoint(pDb, pszDb, nFrames);
}

}  // namespace qordb
