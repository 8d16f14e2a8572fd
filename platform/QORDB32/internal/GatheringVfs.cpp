#include "QORDB32/internal/GatheringVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace qordb {

namespace {

constexpr const char* kVfsName = "kel-gathering";
// A transaction larger than this goes to the file a bound's worth at a
// time: a load in one transaction holds no more than this for it.
constexpr size_t kMostGathered = size_t{1} << 20;
// The most the default file system writes in one call: it cuts a write's
// length to 17 bits (a write of 128 KiB and more fails as a full disk).
// A loan's or a return's commit of up to thirty-one 4 KiB pages fits.
constexpr size_t kMostAtOnce = (size_t{1} << 17) - 1;
// Zeros a growth writes: storage without a destructor, since the
// checkpointer's thread may be growing the log while the process runs its
// exit handlers.
unsigned char g_aZeros[kMostAtOnce];
constexpr sqlite3_int64 kGrowBy = kLogGrowStep;
// A commit's frames this near the log's end ask for it to be grown ahead.
constexpr sqlite3_int64 kGrowAhead = kGrowBy / 2;
// What a growth ahead writes under one hold of the write lock.
constexpr sqlite3_int64 kGrowAheadAtOnce = sqlite3_int64{1} << 20;
// Room in each file object for a default file system put over this one's
// own later (tests count syncs through such a layer) whose objects are a
// little larger.
constexpr int kRoomForLaterDefault = 256;

std::atomic<long> g_nCalls{0};
std::atomic<long> g_nAsked{0};
std::atomic<long> g_nFrames{0};
std::atomic<long long> g_nGrownInline{0};
std::atomic<long long> g_nGrownAhead{0};
std::atomic<long> g_nSizeAsked{0};
// Growths ahead of need that failed (GrowLogAhead): a log whose growth was
// asked for asks again after one (AskAhead).
std::atomic<long> g_nAheadFailed{0};
// Growths ahead of need that began to write, and those of them that ended.
std::atomic<long> g_nAheadBegun{0};
std::atomic<long> g_nAheadEnded{0};
std::atomic<FGrowLogAhead> g_pfnGrowAhead{nullptr};
// SQLite writes a frame as its header and then its page; the log's own
// header (32 bytes) comes first in the file.
constexpr int kFrameHeader = 24;
constexpr sqlite3_int64 kLogHeader = 32;

sqlite3_vfs g_vfs;
sqlite3_vfs* g_pFirstBase = nullptr;  // the default when this one was registered
bool g_bRegistered = false;
sqlite3_io_methods g_aLogMethods[4];  // by the real file's iVersion

struct SDbFile;

// A WAL file: this header, then the real file's object. Used by one
// connection, so by one thread at a time, as its database file is.
struct SLogFile
{
    sqlite3_file base;
    sqlite3_file* pReal;
    SDbFile* pDb;          // its database's file, while both are open (under g_linkMutex to change)
    sqlite3_int64 nStart;  // the gathered bytes' offset
    sqlite3_int64 nKnownSize;  // the file's length as last learned, -1 unknown
    std::vector<unsigned char>* pBytes;
    sqlite3_filename zName;    // as SQLite opened it
    sqlite3_int64 nAskedAhead; // the length last asked for ahead of need
    long nFailedWhenAsked;     // g_nAheadFailed when it was asked for
    // nKnownSize was carried over from this connection's last write
    // transaction (DbShmLock), not asked of the file: the log may have been
    // grown ahead of need since, so that it is asked before the log is
    // grown or growth is asked for (LogWrite).
    bool bSizeCarried;
};

// A database file is the real file's object, in place, so that its reads,
// mapped pages and locks go straight to the default file system; this
// follows it, at the end of the object SQLite made (DbExtra), and its
// methods are the real ones but for the close, the WAL-index locks and the
// barrier (DbMethodsFor).
struct SDbFile
{
    const sqlite3_io_methods* pRealMethods;
    SLogFile* pLog;     // its WAL's file, while both are open
    const char* pszName;  // as SQLite passed it: the key its WAL finds it by
    // Its connection's hold of the WAL's write lock (WriteLockEnds).
    const volatile unsigned char* pIndex;  // region 0 of the WAL-index, while mapped
    bool bWriteHeld;
    unsigned long nWriteEnds;
    bool bEndMark;
    unsigned char aEndMark[kCommitMarkSize];
    // The WAL's length as its file knew it when the write lock was last let
    // go (-1 unknown), for the next write transaction while nobody else has
    // committed since (DbShmLock).
    sqlite3_int64 nEndSize;
};

// Database files by the name SQLite opened them with: SQLite names a WAL
// within the same allocation, and sqlite3_filename_database gives back the
// very pointer its database was opened with.
std::mutex g_linkMutex;
std::map<const char*, SDbFile*>& Databases()
{
    static auto* s_p = new std::map<const char*, SDbFile*>;
    return *s_p;
}

template <typename T>
constexpr size_t RealOffset()
{
    return (sizeof(T) + 7) / 8 * 8;
}
constexpr size_t kMostHeader = RealOffset<SLogFile>() > RealOffset<SDbFile>() ? RealOffset<SLogFile>() : RealOffset<SDbFile>();

SDbFile* DbExtra(sqlite3_file* p)
{
    const size_t nAt = (static_cast<size_t>(g_vfs.szOsFile) - RealOffset<SDbFile>()) / 8 * 8;
    return reinterpret_cast<SDbFile*>(reinterpret_cast<char*>(p) + nAt);
}

// The file system under this one: the default of now (a test may have put
// a counting layer over it since), when its files fit ours.
sqlite3_vfs* Base()
{
    sqlite3_vfs* p = sqlite3_vfs_find(nullptr);
    if (!p || p == &g_vfs || static_cast<size_t>(p->szOsFile) + kMostHeader > static_cast<size_t>(g_vfs.szOsFile))
        return g_pFirstBase;
    return p;
}

SLogFile* Log(sqlite3_file* p) { return reinterpret_cast<SLogFile*>(p); }

int RealWrite(SLogFile* p, const void* pBuf, int n, sqlite3_int64 nOff)
{
    g_nCalls.fetch_add(1, std::memory_order_relaxed);
    const int rc = p->pReal->pMethods->xWrite(p->pReal, pBuf, n, nOff);
    if (rc == SQLITE_OK && p->nKnownSize >= 0 && nOff + n > p->nKnownSize)
        p->nKnownSize = nOff + n;
    return rc;
}

// Hands what is gathered to the file. What could not be written is
// dropped, as a failed write call leaves it.
int Flush(SLogFile* p)
{
    std::vector<unsigned char>& a = *p->pBytes;
    int rc = SQLITE_OK;
    for (size_t nDone = 0; nDone < a.size() && rc == SQLITE_OK; nDone += kMostAtOnce)
    {
        const size_t n = std::min(kMostAtOnce, a.size() - nDone);
        rc = RealWrite(p, a.data() + nDone, static_cast<int>(n), p->nStart + static_cast<sqlite3_int64>(nDone));
    }
    a.clear();
    return rc;
}

// Makes the file at least nSize long, in steps of kGrowBy, with zeros:
// past the last frame SQLite reads a frame that does not check and stops,
// as it does at the leftovers of earlier rounds of the log.
int Grow(SLogFile* p, sqlite3_int64 nSize)
{
    const sqlite3_int64 nTo = (nSize + kGrowBy - 1) / kGrowBy * kGrowBy;
    for (sqlite3_int64 nAt = p->nKnownSize; nAt < nTo;)
    {
        const int n = static_cast<int>(std::min<sqlite3_int64>(static_cast<sqlite3_int64>(kMostAtOnce), nTo - nAt));
        if (const int rc = RealWrite(p, g_aZeros, n, nAt); rc != SQLITE_OK)
            return rc;
        g_nGrownInline.fetch_add(n, std::memory_order_relaxed);
        nAt += n;
    }
    return SQLITE_OK;
}

// A write that ends at nEnd near the end of the file asks for the log to be
// grown a step past it, off this thread, once for each length.
void AskAhead(SLogFile* p, sqlite3_int64 nEnd)
{
    const FGrowLogAhead pfn = g_pfnGrowAhead.load(std::memory_order_acquire);
    if (!pfn || !p->zName || p->nKnownSize < 0 || nEnd + kGrowAhead <= p->nKnownSize)
        return;
    const sqlite3_int64 nTo = (std::max(nEnd, p->nKnownSize) + kGrowBy + kGrowBy - 1) / kGrowBy * kGrowBy;
    // Asked for once, unless a growth failed since (a full disk, a busy
    // library): then again, so that the log is grown ahead of need once
    // there is room, not by the commit that needs it.
    const long nFailed = g_nAheadFailed.load(std::memory_order_relaxed);
    if (nTo <= p->nAskedAhead && nFailed == p->nFailedWhenAsked)
        return;
    p->nAskedAhead = nTo;
    p->nFailedWhenAsked = nFailed;
    pfn(sqlite3_filename_database(p->zName), nTo);
}

// ---- the WAL file ----------------------------------------------------

sqlite3_file* LogReal(sqlite3_file* p) { return Log(p)->pReal; }

int LogWrite(sqlite3_file* pFile, const void* pBuf, int n, sqlite3_int64 nOff)
{
    SLogFile* p = Log(pFile);
    g_nAsked.fetch_add(1, std::memory_order_relaxed);
    if (n == kFrameHeader && nOff >= kLogHeader)
        g_nFrames.fetch_add(1, std::memory_order_relaxed);
    std::vector<unsigned char>& a = *p->pBytes;
    const size_t nBytes = n > 0 ? static_cast<size_t>(n) : 0;
    const sqlite3_int64 nEnd = p->nStart + static_cast<sqlite3_int64>(a.size());
    // A frame written again inside the same transaction.
    if (!a.empty() && nOff >= p->nStart && nOff + n <= nEnd)
    {
        std::memcpy(a.data() + (nOff - p->nStart), pBuf, nBytes);
        return SQLITE_OK;
    }
    bool bGather = p->pDb != nullptr && nBytes > 0 && nBytes <= kMostGathered;
    // A carried length is asked again before the write passes it, and
    // before growth is asked for near it (once: then it is being grown).
    const bool bNearCarriedEnd =
        p->bSizeCarried && (nOff + n > p->nKnownSize ||
                            (nOff + n + kGrowAhead > p->nKnownSize && p->nAskedAhead <= p->nKnownSize));
    if (bGather && (p->nKnownSize < 0 || bNearCarriedEnd))
    {
        sqlite3_int64 nSize = 0;
        if (const int rc = Flush(p); rc != SQLITE_OK)
            return rc;
        g_nSizeAsked.fetch_add(1, std::memory_order_relaxed);
        p->nKnownSize = -1;
        p->bSizeCarried = false;
        if (p->pReal->pMethods->xFileSize(p->pReal, &nSize) == SQLITE_OK)
            p->nKnownSize = nSize;
    }
    // Only inside the file's length: growing it can fail (a full disk),
    // and must fail here, not where nothing can be refused. A log that
    // grows is grown here ahead of its frames, by a step at a time, when
    // the growth asked for ahead of need has not come yet.
    bGather = bGather && p->nKnownSize >= 0;
    if (bGather)
        AskAhead(p, nOff + n);
    if (bGather && nOff + n > p->nKnownSize)
    {
        if (const int rc = Flush(p); rc != SQLITE_OK)
            return rc;
        if (const int rc = Grow(p, nOff + n); rc != SQLITE_OK)
            return rc;
    }
    if (!bGather || a.empty() || nOff != nEnd || a.size() + nBytes > kMostGathered)
    {
        if (const int rc = Flush(p); rc != SQLITE_OK)
            return rc;
        if (!bGather)
            return RealWrite(p, pBuf, n, nOff);
        p->nStart = nOff;
    }
    try
    {
        const auto* pFrom = static_cast<const unsigned char*>(pBuf);
        a.insert(a.end(), pFrom, pFrom + nBytes);
    }
    catch (const std::bad_alloc&)
    {
        if (const int rc = Flush(p); rc != SQLITE_OK)
            return rc;
        return RealWrite(p, pBuf, n, nOff);
    }
    return SQLITE_OK;
}

int LogClose(sqlite3_file* pFile)
{
    SLogFile* p = Log(pFile);
    (void)Flush(p);
    {
        std::lock_guard<std::mutex> lock(g_linkMutex);
        if (p->pDb)
            p->pDb->pLog = nullptr;
        p->pDb = nullptr;
    }
    delete p->pBytes;
    p->pBytes = nullptr;
    return p->pReal->pMethods->xClose(p->pReal);
}
int LogRead(sqlite3_file* p, void* pBuf, int n, sqlite3_int64 nOff)
{
    if (const int rc = Flush(Log(p)); rc != SQLITE_OK)
        return rc;
    return LogReal(p)->pMethods->xRead(LogReal(p), pBuf, n, nOff);
}
int LogTruncate(sqlite3_file* p, sqlite3_int64 n)
{
    if (const int rc = Flush(Log(p)); rc != SQLITE_OK)
        return rc;
    Log(p)->nKnownSize = -1;
    Log(p)->bSizeCarried = false;
    Log(p)->nAskedAhead = 0;
    return LogReal(p)->pMethods->xTruncate(LogReal(p), n);
}
int LogSync(sqlite3_file* p, int nFlags)
{
    if (const int rc = Flush(Log(p)); rc != SQLITE_OK)
        return rc;
    return LogReal(p)->pMethods->xSync(LogReal(p), nFlags);
}
int LogFileSize(sqlite3_file* p, sqlite3_int64* pn)
{
    if (const int rc = Flush(Log(p)); rc != SQLITE_OK)
        return rc;
    return LogReal(p)->pMethods->xFileSize(LogReal(p), pn);
}
int LogLock(sqlite3_file* p, int n) { return LogReal(p)->pMethods->xLock(LogReal(p), n); }
int LogUnlock(sqlite3_file* p, int n) { return LogReal(p)->pMethods->xUnlock(LogReal(p), n); }
int LogCheckReservedLock(sqlite3_file* p, int* pn)
{
    return LogReal(p)->pMethods->xCheckReservedLock(LogReal(p), pn);
}
int LogFileControl(sqlite3_file* p, int n, void* pArg)
{
    if (const int rc = Flush(Log(p)); rc != SQLITE_OK)
        return rc;
    return LogReal(p)->pMethods->xFileControl(LogReal(p), n, pArg);
}
int LogSectorSize(sqlite3_file* p) { return LogReal(p)->pMethods->xSectorSize(LogReal(p)); }
int LogDeviceCharacteristics(sqlite3_file* p) { return LogReal(p)->pMethods->xDeviceCharacteristics(LogReal(p)); }
int LogShmMap(sqlite3_file* p, int i, int n, int b, void volatile** pp)
{
    return LogReal(p)->pMethods->xShmMap(LogReal(p), i, n, b, pp);
}
int LogShmLock(sqlite3_file* p, int o, int n, int f) { return LogReal(p)->pMethods->xShmLock(LogReal(p), o, n, f); }
void LogShmBarrier(sqlite3_file* p) { LogReal(p)->pMethods->xShmBarrier(LogReal(p)); }
int LogShmUnmap(sqlite3_file* p, int b) { return LogReal(p)->pMethods->xShmUnmap(LogReal(p), b); }
int LogFetch(sqlite3_file* p, sqlite3_int64 nOff, int n, void** pp)
{
    if (const int rc = Flush(Log(p)); rc != SQLITE_OK)
        return rc;
    return LogReal(p)->pMethods->xFetch(LogReal(p), nOff, n, pp);
}
int LogUnfetch(sqlite3_file* p, sqlite3_int64 nOff, void* pv)
{
    return LogReal(p)->pMethods->xUnfetch(LogReal(p), nOff, pv);
}

// ---- the database file -------------------------------------------------

int DbClose(sqlite3_file* pFile)
{
    SDbFile* p = DbExtra(pFile);
    {
        std::lock_guard<std::mutex> lock(g_linkMutex);
        if (p->pLog)
        {
            (void)Flush(p->pLog);
            p->pLog->pDb = nullptr;
        }
        p->pLog = nullptr;
        auto it = Databases().find(p->pszName);
        if (it != Databases().end() && it->second == p)
            Databases().erase(it);
    }
    return p->pRealMethods->xClose(pFile);
}
// The write lock was just taken. While the WAL-index header is the one
// this connection's last commit left as it let go of the lock, nobody has
// committed since, nor started the log over or cut it short (each rewrites
// the header): the log's frames end where they ended, inside the length the
// file knew then, and asking it again would cost a call that stamps the
// file, whose next sync then also writes its metadata out (on file systems
// that record a change's time finely once it has been looked at). The log
// may have been made longer meanwhile (a growth ahead of need, a writer
// that rolled back), never shorter: the length is asked before it counts
// for growing (LogWrite).
void CarrySize(SDbFile* p)
{
    if (!p->pLog || p->nEndSize < 0 || !p->bEndMark || !p->pIndex)
        return;
    if (!WalIndexHeaderIs(p->pIndex, p->aEndMark))
        return;
    p->pLog->nKnownSize = p->nEndSize;
    p->pLog->bSizeCarried = true;
}

int DbShmLock(sqlite3_file* pFile, int o, int n, int f)
{
    SDbFile* p = DbExtra(pFile);
    // Slot 0 is the WAL's write lock. While it is held nobody else can
    // commit, so the header as it stands when it is let go is the one this
    // connection's own last commit (if it made one) left.
    const bool bWriteSlot = o == 0 && n >= 1 && (f & SQLITE_SHM_EXCLUSIVE) != 0;
    const bool bWriteEnds = bWriteSlot && (f & SQLITE_SHM_UNLOCK) != 0 && p->bWriteHeld;
    if (p->pLog)
    {
        // Frames left gathered here were never shown (a transaction rolled
        // back): what is lost by a failed write is lost as it would be.
        if (!p->pLog->pBytes->empty())
            (void)Flush(p->pLog);
        if (bWriteEnds)
            p->nEndSize = p->pLog->nKnownSize;
        // Another connection may change the WAL's length once the lock
        // moves; while this one holds the write lock, only it does (the
        // read locks it moves when it starts the log over).
        if (!p->bWriteHeld || bWriteEnds)
        {
            p->pLog->nKnownSize = -1;
            p->pLog->bSizeCarried = false;
        }
    }
    if (bWriteEnds)
    {
        p->bEndMark = false;
        if (p->pIndex)
        {
            ReadWalIndexHeader(p->pIndex, p->aEndMark);
            p->bEndMark = true;
        }
        p->bWriteHeld = false;
        ++p->nWriteEnds;
    }
    const int rc = p->pRealMethods->xShmLock(pFile, o, n, f);
    if (bWriteSlot && (f & SQLITE_SHM_LOCK) != 0 && rc == SQLITE_OK)
    {
        p->bWriteHeld = true;
        CarrySize(p);
    }
    return rc;
}
int DbShmMap(sqlite3_file* pFile, int iRegion, int szRegion, int bExtend, void volatile** pp)
{
    SDbFile* p = DbExtra(pFile);
    const int rc = p->pRealMethods->xShmMap(pFile, iRegion, szRegion, bExtend, pp);
    if (rc == SQLITE_OK && iRegion == 0 && pp && *pp)
        p->pIndex = static_cast<const volatile unsigned char*>(*pp);
    return rc;
}
int DbShmUnmap(sqlite3_file* pFile, int deleteFlag)
{
    SDbFile* p = DbExtra(pFile);
    p->pIndex = nullptr;
    return p->pRealMethods->xShmUnmap(pFile, deleteFlag);
}
void DbShmBarrier(sqlite3_file* pFile)
{
    SDbFile* p = DbExtra(pFile);
    if (p->pLog && Flush(p->pLog) != SQLITE_OK)
    {
        // The commit is about to be shown and its frames are not in the
        // file; nothing here can refuse it. Stopping now leaves the library
        // as a killed process does: whole transactions only.
        std::fputs("kel: the library's write-ahead log could not be written; stopping before a commit "
                   "without its pages is shown\n",
                   stderr);
        std::abort();
    }
    p->pRealMethods->xShmBarrier(pFile);
}

// The methods of a database file: the real file's, but for the three
// above. One table for each kind of real file (the default file system
// has one kind for a database), kept for the process's life.
const sqlite3_io_methods* DbMethodsFor(const sqlite3_io_methods* pReal)
{
    struct SKind
    {
        const sqlite3_io_methods* pReal = nullptr;
        sqlite3_io_methods methods{};
    };
    static SKind s_aKinds[8];
    std::lock_guard<std::mutex> lock(g_linkMutex);
    for (SKind& k : s_aKinds)
    {
        if (k.pReal == pReal)
            return &k.methods;
        if (!k.pReal)
        {
            k.methods = *pReal;
            k.methods.xClose = DbClose;
            k.methods.xShmLock = DbShmLock;
            k.methods.xShmBarrier = DbShmBarrier;
            k.methods.xShmMap = DbShmMap;
            k.methods.xShmUnmap = DbShmUnmap;
            k.pReal = pReal;
            return &k.methods;
        }
    }
    return nullptr;
}

void BuildMethods()
{
    for (int v = 1; v <= 3; ++v)
    {
        sqlite3_io_methods& m = g_aLogMethods[v];
        m = {};
        m.iVersion = v;
        m.xClose = LogClose;
        m.xRead = LogRead;
        m.xWrite = LogWrite;
        m.xTruncate = LogTruncate;
        m.xSync = LogSync;
        m.xFileSize = LogFileSize;
        m.xLock = LogLock;
        m.xUnlock = LogUnlock;
        m.xCheckReservedLock = LogCheckReservedLock;
        m.xFileControl = LogFileControl;
        m.xSectorSize = LogSectorSize;
        m.xDeviceCharacteristics = LogDeviceCharacteristics;
        if (v >= 2)
        {
            m.xShmMap = LogShmMap;
            m.xShmLock = LogShmLock;
            m.xShmBarrier = LogShmBarrier;
            m.xShmUnmap = LogShmUnmap;
        }
        if (v >= 3)
        {
            m.xFetch = LogFetch;
            m.xUnfetch = LogUnfetch;
        }
    }
}

int MethodsVersion(const sqlite3_io_methods* p) { return p->iVersion < 1 ? 1 : (p->iVersion > 3 ? 3 : p->iVersion); }

int OpenDatabase(sqlite3_vfs* pBase, sqlite3_filename zName, sqlite3_file* pFile, int nFlags, int* pnOutFlags)
{
    const int rc = pBase->xOpen(pBase, zName, pFile, nFlags, pnOutFlags);
    const sqlite3_io_methods* pReal = pFile->pMethods;
    // Without a barrier to hook there is nothing to gather for: the real
    // file as it is.
    if (rc != SQLITE_OK || !pReal || !zName || pReal->iVersion < 2 || !pReal->xShmBarrier || !pReal->xShmLock ||
        !pReal->xShmMap || !pReal->xShmUnmap)
        return rc;
    const sqlite3_io_methods* pMethods = DbMethodsFor(pReal);
    if (!pMethods)
        return rc;
    SDbFile* p = DbExtra(pFile);
    p->pRealMethods = pReal;
    p->pLog = nullptr;
    p->pszName = zName;
    p->pIndex = nullptr;
    p->bWriteHeld = false;
    p->nWriteEnds = 0;
    p->bEndMark = false;
    p->nEndSize = -1;
    pFile->pMethods = pMethods;
    std::lock_guard<std::mutex> lock(g_linkMutex);
    Databases()[zName] = p;
    return rc;
}

int OpenLog(sqlite3_vfs* pBase, sqlite3_filename zName, sqlite3_file* pFile, int nFlags, int* pnOutFlags)
{
    SLogFile* p = Log(pFile);
    p->base.pMethods = nullptr;
    p->pReal = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(pFile) + RealOffset<SLogFile>());
    p->pReal->pMethods = nullptr;
    p->pDb = nullptr;
    p->nStart = 0;
    p->nKnownSize = -1;
    p->zName = zName;
    p->nAskedAhead = 0;
    p->nFailedWhenAsked = g_nAheadFailed.load(std::memory_order_relaxed);
    p->bSizeCarried = false;
    p->pBytes = new (std::nothrow) std::vector<unsigned char>;
    if (!p->pBytes)
        return SQLITE_NOMEM;
    const int rc = pBase->xOpen(pBase, zName, p->pReal, nFlags, pnOutFlags);
    if (!p->pReal->pMethods)
    {
        delete p->pBytes;
        p->pBytes = nullptr;
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    p->base.pMethods = &g_aLogMethods[MethodsVersion(p->pReal->pMethods)];
    // Gathered only once linked to its database's file, whose barrier and
    // locks write it out; unlinked, every write goes through.
    if (rc == SQLITE_OK && zName)
    {
        std::lock_guard<std::mutex> lock(g_linkMutex);
        auto it = Databases().find(sqlite3_filename_database(zName));
        if (it != Databases().end() && !it->second->pLog)
        {
            p->pDb = it->second;
            it->second->pLog = p;
        }
    }
    return rc;
}

int Open(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* pFile, int nFlags, int* pnOutFlags)
{
    sqlite3_vfs* pBase = Base();
    if (nFlags & SQLITE_OPEN_WAL)
        return OpenLog(pBase, zName, pFile, nFlags, pnOutFlags);
    if (nFlags & SQLITE_OPEN_MAIN_DB)
        return OpenDatabase(pBase, zName, pFile, nFlags, pnOutFlags);
    // Journals and temporary files are the default's own objects, in place.
    return pBase->xOpen(pBase, zName, pFile, nFlags, pnOutFlags);
}

int Delete(sqlite3_vfs*, const char* z, int b) { return Base()->xDelete(Base(), z, b); }
int Access(sqlite3_vfs*, const char* z, int n, int* pn) { return Base()->xAccess(Base(), z, n, pn); }
int FullPathname(sqlite3_vfs*, const char* z, int n, char* pz) { return Base()->xFullPathname(Base(), z, n, pz); }
void* DlOpen(sqlite3_vfs*, const char* z) { return Base()->xDlOpen(Base(), z); }
void DlError(sqlite3_vfs*, int n, char* z) { Base()->xDlError(Base(), n, z); }
void (*DlSym(sqlite3_vfs*, void* p, const char* z))(void) { return Base()->xDlSym(Base(), p, z); }
void DlClose(sqlite3_vfs*, void* p) { Base()->xDlClose(Base(), p); }
int Randomness(sqlite3_vfs*, int n, char* z) { return Base()->xRandomness(Base(), n, z); }
int Sleep(sqlite3_vfs*, int n) { return Base()->xSleep(Base(), n); }
int CurrentTime(sqlite3_vfs*, double* p) { return Base()->xCurrentTime(Base(), p); }
int GetLastError(sqlite3_vfs*, int n, char* z) { return Base()->xGetLastError(Base(), n, z); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* p)
{
    sqlite3_vfs* pBase = Base();
    if (pBase->iVersion >= 2 && pBase->xCurrentTimeInt64)
        return pBase->xCurrentTimeInt64(pBase, p);
    double d = 0;
    const int rc = pBase->xCurrentTime(pBase, &d);
    *p = static_cast<sqlite3_int64>(d * 86400000.0);
    return rc;
}

void Register()
{
    if (sqlite3_initialize() != SQLITE_OK)
        return;
    g_pFirstBase = sqlite3_vfs_find(nullptr);
    if (!g_pFirstBase || !g_pFirstBase->xOpen)
        return;
    BuildMethods();
    g_vfs = {};
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(kMostHeader) + g_pFirstBase->szOsFile + kRoomForLaterDefault;
    g_vfs.mxPathname = g_pFirstBase->mxPathname;
    g_vfs.zName = kVfsName;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    g_bRegistered = sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK;
}

}  // namespace

const char* GatheringVfsName()
{
    static std::once_flag s_once;
    std::call_once(s_once, Register);
    return g_bRegistered ? kVfsName : nullptr;
}

SGatheringCounts GatheringCounts()
{
    return {g_nCalls.load(std::memory_order_relaxed),       g_nAsked.load(std::memory_order_relaxed),
            g_nFrames.load(std::memory_order_relaxed),      g_nGrownInline.load(std::memory_order_relaxed),
            g_nGrownAhead.load(std::memory_order_relaxed), g_nSizeAsked.load(std::memory_order_relaxed),
            g_nAheadFailed.load(std::memory_order_relaxed),  g_nAheadBegun.load(std::memory_order_acquire),
            g_nAheadEnded.load(std::memory_order_acquire)};
}

void SetLogGrowthAhead(FGrowLogAhead pfn) { g_pfnGrowAhead.store(pfn, std::memory_order_release); }

namespace {

// pDb's log file, once its connection has read in WAL mode; null before.
// A log of this file system's own is written beneath its gathering.
sqlite3_file* LogOf(sqlite3* pDb)
{
    sqlite3_file* pFile = nullptr;
    if (sqlite3_file_control(pDb, "main", SQLITE_FCNTL_JOURNAL_POINTER, &pFile) != SQLITE_OK || !pFile ||
        !pFile->pMethods)
        return nullptr;
    for (const sqlite3_io_methods& m : g_aLogMethods)
        if (pFile->pMethods == &m)
        {
            // Nothing is gathered outside a write transaction; its length
            // is learned again.
            Log(pFile)->nKnownSize = -1;
            Log(pFile)->bSizeCarried = false;
            return Log(pFile)->pReal;
        }
    return pFile;
}

// The log's length, or -1.
sqlite3_int64 LogSize(sqlite3_file* pLog)
{
    sqlite3_int64 n = -1;
    return pLog && pLog->pMethods->xFileSize(pLog, &n) == SQLITE_OK ? n : -1;
}

// Runs a statement of no rows; false when it fails.
bool Run(sqlite3* pDb, const char* pszSql) { return sqlite3_exec(pDb, pszSql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

bool WriteLockEnds(sqlite3_file* pFile, SWriteLockEnds& ends)
{
    if (!pFile || !pFile->pMethods || pFile->pMethods->xShmLock != DbShmLock)
        return false;
    const SDbFile* p = DbExtra(pFile);
    ends.bHeld = p->bWriteHeld;
    ends.nEnds = p->nWriteEnds;
    ends.bMark = p->bEndMark;
    std::memcpy(ends.mark.data(), p->aEndMark, kCommitMarkSize);
    return true;
}

bool GrowLogAhead(sqlite3* pDb, sqlite3_int64 nSize)
{
    sqlite3_file* pLog = LogOf(pDb);
    // Long enough already, asked without a lock: the log never shrinks
    // while a connection has it open, but by a truncation of the whole.
    if (pLog && LogSize(pLog) >= nSize)
        return true;
    g_nAheadBegun.fetch_add(1, std::memory_order_relaxed);
    bool bDone = false;
    while (!bDone)
    {
        // The write lock: no frame is written into the log meanwhile, by
        // any connection of any process, and none has been past its length.
        if (!Run(pDb, "BEGIN IMMEDIATE"))
            break;
        pLog = LogOf(pDb);
        const sqlite3_int64 nFrom = LogSize(pLog);
        sqlite3_int64 nAt = nFrom;
        bool bFailed = nAt < 0;
        const sqlite3_int64 nTo = std::min(nSize, nAt + kGrowAheadAtOnce);
        while (!bFailed && nAt < nTo)
        {
            const int n = static_cast<int>(std::min<sqlite3_int64>(static_cast<sqlite3_int64>(kMostAtOnce), nTo - nAt));
            bFailed = pLog->pMethods->xWrite(pLog, g_aZeros, n, nAt) != SQLITE_OK;
            if (!bFailed)
            {
                g_nGrownAhead.fetch_add(n, std::memory_order_relaxed);
                nAt += n;
            }
        }
        // The hold's zeros reach the disk before the lock is let go: a
        // commit that comes between two holds syncs the log, and would
        // wait for the zeros still in the page cache with its own frames.
        // What was written before a failure is synced too.
        if (nAt > nFrom && pLog->pMethods->xSync(pLog, SQLITE_SYNC_NORMAL) != SQLITE_OK)
            bFailed = true;
        // Nothing of the database was written: the end of the transaction
        // writes nothing either.
        (void)Run(pDb, "ROLLBACK");
        if (bFailed)
            break;
        bDone = nAt >= nSize;
    }
    if (!bDone)
        g_nAheadFailed.fetch_add(1, std::memory_order_relaxed);
    g_nAheadEnded.fetch_add(1, std::memory_order_release);
    return bDone;
}

}  // namespace qordb
