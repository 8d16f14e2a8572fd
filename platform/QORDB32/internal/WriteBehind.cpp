#include "QORDB32/internal/WriteBehind.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace qordb {

namespace {

// Pages on their way at most: the connection waits for room beyond.
constexpr size_t kMostOnTheWay = size_t{16} << 20;
// The thread is woken once this much waits for it, not at every page: a
// wake-up is a system call, which for a page each cost what the writes
// going behind saved.
constexpr size_t kWakeAt = size_t{1} << 20;

std::atomic<long> g_nWrites{0};
std::atomic<long> g_nWaits{0};

}  // namespace

struct CWriteBehind::SState
{
    struct SWrite
    {
        sqlite3_int64 nOffset = 0;
        std::vector<unsigned char> aBytes;
    };

    sqlite3_file* pFile = nullptr;
    const sqlite3_io_methods* pReal = nullptr;
    sqlite3_io_methods methods{};

    std::mutex mutex;
    std::condition_variable cvWork;  // a write waits, or stop
    std::condition_variable cvDone;  // a write is done
    std::deque<SWrite> qWrites;
    std::vector<std::vector<unsigned char>> aSpare;
    size_t nOnTheWay = 0;  // bytes queued or being written
    bool bWriting = false;
    bool bAsleep = false;  // the thread waits for bWake
    bool bWake = false;
    bool bStop = false;
    bool bHandedBack = false;  // the file has its own methods again (closed, or the object went)
    int rcFailed = SQLITE_OK;  // the first write that failed
    std::thread thread;

    void Work();
    // Under mutex: wakes the thread when it sleeps with writes waiting.
    void Wake();
    // Waits until every write handed over is in the file; the first
    // failure of one, or SQLITE_OK.
    int Wait();
    int Write(const void* pBuf, int n, sqlite3_int64 nOffset);
    // Stops the thread and gives the file its own methods back.
    void HandBack();
};

namespace {

std::mutex g_filesMutex;
std::map<sqlite3_file*, std::shared_ptr<CWriteBehind::SState>>& Files()
{
    static auto* s_p = new std::map<sqlite3_file*, std::shared_ptr<CWriteBehind::SState>>;
    return *s_p;
}

std::shared_ptr<CWriteBehind::SState> Find(sqlite3_file* pFile)
{
    std::lock_guard<std::mutex> lock(g_filesMutex);
    auto it = Files().find(pFile);
    return it == Files().end() ? nullptr : it->second;
}

// ---- the file's methods while its writes go behind ----------------------

int WbWrite(sqlite3_file* p, const void* pBuf, int n, sqlite3_int64 nOffset)
{
    return Find(p)->Write(pBuf, n, nOffset);
}

// A method that waits for the writes before the file's own.
template <typename F>
int AfterWrites(sqlite3_file* p, F fn)
{
    const std::shared_ptr<CWriteBehind::SState> pState = Find(p);
    if (const int rc = pState->Wait(); rc != SQLITE_OK)
        return rc;
    return fn(*pState->pReal);
}

int WbClose(sqlite3_file* p)
{
    const std::shared_ptr<CWriteBehind::SState> pState = Find(p);
    const int rcWrites = pState->Wait();
    const sqlite3_io_methods* pReal = pState->pReal;
    pState->HandBack();
    const int rc = pReal->xClose(p);
    return rcWrites != SQLITE_OK ? rcWrites : rc;
}
int WbRead(sqlite3_file* p, void* pBuf, int n, sqlite3_int64 nOffset)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xRead(p, pBuf, n, nOffset); });
}
int WbTruncate(sqlite3_file* p, sqlite3_int64 nSize)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xTruncate(p, nSize); });
}
int WbSync(sqlite3_file* p, int nFlags)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xSync(p, nFlags); });
}
int WbFileSize(sqlite3_file* p, sqlite3_int64* pnSize)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xFileSize(p, pnSize); });
}
int WbLock(sqlite3_file* p, int nLevel)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xLock(p, nLevel); });
}
int WbUnlock(sqlite3_file* p, int nLevel)
{
    // The lock goes down whatever a write did: SQLite asks this on its way
    // out of a failed transaction too.
    const std::shared_ptr<CWriteBehind::SState> pState = Find(p);
    const int rcWrites = pState->Wait();
    const int rc = pState->pReal->xUnlock(p, nLevel);
    return rcWrites != SQLITE_OK ? rcWrites : rc;
}
int WbCheckReservedLock(sqlite3_file* p, int* pnOut)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xCheckReservedLock(p, pnOut); });
}
int WbFileControl(sqlite3_file* p, int nOp, void* pArg)
{
    // Every page spilled halfway through a transaction comes with the hint
    // of the file's length to be: it changes nothing the writes are about.
    if (nOp == SQLITE_FCNTL_SIZE_HINT)
    {
        const std::shared_ptr<CWriteBehind::SState> pState = Find(p);
        return pState->pReal->xFileControl(p, nOp, pArg);
    }
    // The rest, a commit's sync and its second phase (before the journal
    // goes) among them, after the writes.
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xFileControl(p, nOp, pArg); });
}
int WbSectorSize(sqlite3_file* p) { return Find(p)->pReal->xSectorSize(p); }
int WbDeviceCharacteristics(sqlite3_file* p) { return Find(p)->pReal->xDeviceCharacteristics(p); }
int WbShmMap(sqlite3_file* p, int nRegion, int nSize, int bExtend, void volatile** pp)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xShmMap(p, nRegion, nSize, bExtend, pp); });
}
int WbShmLock(sqlite3_file* p, int nOffset, int n, int nFlags)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xShmLock(p, nOffset, n, nFlags); });
}
void WbShmBarrier(sqlite3_file* p)
{
    const std::shared_ptr<CWriteBehind::SState> pState = Find(p);
    (void)pState->Wait();
    pState->pReal->xShmBarrier(p);
}
int WbShmUnmap(sqlite3_file* p, int bDelete)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xShmUnmap(p, bDelete); });
}
// No page is read through the mapping meanwhile (SQLite reads it instead):
// the thread's writes would change mapped pages under a reader.
int WbFetch(sqlite3_file*, sqlite3_int64, int, void** pp)
{
    *pp = nullptr;
    return SQLITE_OK;
}
int WbUnfetch(sqlite3_file* p, sqlite3_int64 nOffset, void* pPage)
{
    return AfterWrites(p, [&](const sqlite3_io_methods& m) { return m.xUnfetch(p, nOffset, pPage); });
}

}  // namespace

void CWriteBehind::SState::Work()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;)
    {
        if (qWrites.empty())
        {
            if (bStop)
                return;
            bAsleep = true;
            cvWork.wait(lock, [&] { return bStop || bWake; });
            bAsleep = false;
            bWake = false;
            continue;
        }
        SWrite w = std::move(qWrites.front());
        qWrites.pop_front();
        bWriting = true;
        lock.unlock();
        const int rc = pReal->xWrite(pFile, w.aBytes.data(), static_cast<int>(w.aBytes.size()), w.nOffset);
        lock.lock();
        bWriting = false;
        nOnTheWay -= w.aBytes.size();
        if (rc != SQLITE_OK && rcFailed == SQLITE_OK)
            rcFailed = rc;
        try
        {
            aSpare.push_back(std::move(w.aBytes));
        }
        catch (const std::bad_alloc&)
        {
            // The page's memory goes back to the system instead.
        }
        cvDone.notify_all();
    }
}

void CWriteBehind::SState::Wake()
{
    if (bAsleep && !bWake && !qWrites.empty())
    {
        bWake = true;
        cvWork.notify_one();
    }
}

int CWriteBehind::SState::Wait()
{
    std::unique_lock<std::mutex> lock(mutex);
    if (!qWrites.empty() || bWriting)
    {
        g_nWaits.fetch_add(1, std::memory_order_relaxed);
        Wake();
        cvDone.wait(lock, [&] { return qWrites.empty() && !bWriting; });
    }
    return rcFailed;
}

int CWriteBehind::SState::Write(const void* pBuf, int n, sqlite3_int64 nOffset)
{
    const size_t nBytes = n > 0 ? static_cast<size_t>(n) : 0;
    std::vector<unsigned char> aBytes;
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (rcFailed != SQLITE_OK)
            return rcFailed;
        if (nOnTheWay != 0 && nOnTheWay + nBytes > kMostOnTheWay)
        {
            Wake();
            cvDone.wait(lock, [&] { return nOnTheWay == 0 || nOnTheWay + nBytes <= kMostOnTheWay; });
        }
        if (!aSpare.empty())
        {
            aBytes = std::move(aSpare.back());
            aSpare.pop_back();
        }
    }
    try
    {
        const auto* pFrom = static_cast<const unsigned char*>(pBuf);
        aBytes.assign(pFrom, pFrom + nBytes);
    }
    catch (const std::bad_alloc&)
    {
        // Straight to the file, after those before it.
        if (const int rc = Wait(); rc != SQLITE_OK)
            return rc;
        return pReal->xWrite(pFile, pBuf, n, nOffset);
    }
    std::unique_lock<std::mutex> lock(mutex);
    try
    {
        qWrites.push_back({nOffset, std::move(aBytes)});
    }
    catch (const std::bad_alloc&)
    {
        lock.unlock();
        if (const int rc = Wait(); rc != SQLITE_OK)
            return rc;
        return pReal->xWrite(pFile, pBuf, n, nOffset);
    }
    nOnTheWay += nBytes;
    g_nWrites.fetch_add(1, std::memory_order_relaxed);
    if (nOnTheWay >= kWakeAt)
        Wake();
    return SQLITE_OK;
}

void CWriteBehind::SState::HandBack()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (bHandedBack)
            return;
        bHandedBack = true;
        bStop = true;
    }
    cvWork.notify_all();
    if (thread.joinable())
        thread.join();
    pFile->pMethods = pReal;
    std::lock_guard<std::mutex> lock(g_filesMutex);
    Files().erase(pFile);
}

CWriteBehind::CWriteBehind(sqlite3* pDb)
{
    sqlite3_file* pFile = nullptr;
    if (!pDb || sqlite3_file_control(pDb, "main", SQLITE_FCNTL_FILE_POINTER, &pFile) != SQLITE_OK || !pFile ||
        !pFile->pMethods || pFile->pMethods->iVersion > 3 || Find(pFile))
        return;
    auto pState = std::make_shared<SState>();
    pState->pFile = pFile;
    pState->pReal = pFile->pMethods;
    sqlite3_io_methods& m = pState->methods;
    m = *pFile->pMethods;
    m.xClose = WbClose;
    m.xRead = WbRead;
    m.xWrite = WbWrite;
    m.xTruncate = WbTruncate;
    m.xSync = WbSync;
    m.xFileSize = WbFileSize;
    m.xLock = WbLock;
    m.xUnlock = WbUnlock;
    m.xCheckReservedLock = WbCheckReservedLock;
    m.xFileControl = WbFileControl;
    m.xSectorSize = WbSectorSize;
    m.xDeviceCharacteristics = WbDeviceCharacteristics;
    if (m.iVersion >= 2)
    {
        m.xShmMap = m.xShmMap ? WbShmMap : nullptr;
        m.xShmLock = m.xShmLock ? WbShmLock : nullptr;
        m.xShmBarrier = m.xShmBarrier ? WbShmBarrier : nullptr;
        m.xShmUnmap = m.xShmUnmap ? WbShmUnmap : nullptr;
    }
    if (m.iVersion >= 3)
    {
        m.xFetch = m.xFetch ? WbFetch : nullptr;
        m.xUnfetch = m.xUnfetch ? WbUnfetch : nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(g_filesMutex);
        Files()[pFile] = pState;
    }
    try
    {
        pState->thread = std::thread([p = pState.get()] { p->Work(); });
    }
    catch (const std::system_error&)
    {
        std::lock_guard<std::mutex> lock(g_filesMutex);
        Files().erase(pFile);
        return;
    }
    pFile->pMethods = &pState->methods;
    m_pState = std::move(pState);
}

CWriteBehind::~CWriteBehind()
{
    if (!m_pState)
        return;
    (void)m_pState->Wait();
    m_pState->HandBack();
}

CWriteBehind::SCounts CWriteBehind::Counts()
{
    return {g_nWrites.load(std::memory_order_relaxed), g_nWaits.load(std::memory_order_relaxed)};
}

}  // namespace qordb
