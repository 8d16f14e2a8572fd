/*
 * Inspects SQLite database files through the SQLite library already loaded in the process, and
 * counts the file syncs SQLite asks for. Api() looks up the entry points once; IntegrityCheck and
 * Query each open a connection of their own, run one statement and close it again. For the
 * counting, CSyncCounter::Install registers a file system as SQLite's default that forwards to the
 * former default, with Sync adding to one of two counters on the way. Install must come before the
 * connections whose syncs are to be counted, since a file already open keeps its old methods.
 */
#include "testing/SqliteProbe.h"

#include <sqlite3.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace sqliteprobe {
namespace {

// The SQLite calls used here, looked up in the loaded platform library.
struct SApi
{
    // decltype takes the signatures from the header without evaluating anything, so these members
    // create no link-time reference to SQLite.
    decltype(&sqlite3_open_v2) open_v2 = nullptr;
    decltype(&sqlite3_close) close = nullptr;
    decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_column_text) column_text = nullptr;
    decltype(&sqlite3_column_count) column_count = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&sqlite3_vfs_find) vfs_find = nullptr;
    decltype(&sqlite3_vfs_register) vfs_register = nullptr;

    // One missing entry point makes the whole set unusable, so callers test once here instead of
    // before each call.
    bool IsComplete() const
    {
        return open_v2 && close && prepare_v2 && step && column_text && column_count && finalize && errmsg &&
               busy_timeout &&
               vfs_find && vfs_register;
    }
};

template <typename T>
void Find(T& fn, const char* pszName)
{
    // RTLD_DEFAULT searches the libraries in global scope; a name not found there leaves fn null,
    // which IsComplete reports.
    fn = reinterpret_cast<T>(dlsym(RTLD_DEFAULT, pszName));
}

const SApi& Api()
{
    // Filled on the first call, safely even from several threads, and then kept, including an
    // incomplete result: SQLite must be loaded before anything here is first used.
    static const SApi api = [] {
        SApi a;
        Find(a.open_v2, "sqlite3_open_v2");
        Find(a.close, "sqlite3_close");
        Find(a.prepare_v2, "sqlite3_prepare_v2");
        Find(a.step, "sqlite3_step");
        Find(a.column_text, "sqlite3_column_text");
        Find(a.column_count, "sqlite3_column_count");
        Find(a.finalize, "sqlite3_finalize");
        Find(a.errmsg, "sqlite3_errmsg");
        Find(a.busy_timeout, "sqlite3_busy_timeout");
        Find(a.vfs_find, "sqlite3_vfs_find");
        Find(a.vfs_register, "sqlite3_vfs_register");
        return a;
    }();
    return api;
}

bool IsDatabaseFile(const std::filesystem::path& path)
{
    // The array is 16 bytes long, 15 characters and the closing zero, and the zero is part of the
    // file header, so it is compared too. A file shorter than 16 bytes, even an empty one, fails
    // the read and is not taken for a database.
    static constexpr char kHeader[] = "SQLite format 3";
    std::ifstream in(path, std::ios::binary);
    char sz[sizeof kHeader] = {};
    return in.read(sz, sizeof sz) && std::memcmp(sz, kHeader, sizeof kHeader) == 0;
}

// ---- the counting file system ------------------------------------------------

std::atomic<long> g_nSyncs{0};
std::atomic<long> g_nBackgroundSyncs{0};
// The former default file system; null until Install has run, which also uses it as the mark of
// being installed.
sqlite3_vfs* g_pReal = nullptr;
// SQLite keeps the pointer it is given at registration, so this object must live as long as the
// process.
sqlite3_vfs g_counting;
sqlite3_io_methods g_aMethods[4]; // by the real file's iVersion

struct SFile
{
    // Must stay the first member: SQLite hands out a pointer to it, and Real() casts that back to
    // the whole SFile.
    sqlite3_file base;
    sqlite3_file* pReal; // follows this struct in the same allocation
};

sqlite3_file* Real(sqlite3_file* p) { return reinterpret_cast<SFile*>(p)->pReal; }

int Close(sqlite3_file* p) { return Real(p)->pMethods->xClose(Real(p)); }
int Read(sqlite3_file* p, void* pBuf, int n, sqlite3_int64 nOff)
{
    return Real(p)->pMethods->xRead(Real(p), pBuf, n, nOff);
}
int Write(sqlite3_file* p, const void* pBuf, int n, sqlite3_int64 nOff)
{
    return Real(p)->pMethods->xWrite(Real(p), pBuf, n, nOff);
}
int Truncate(sqlite3_file* p, sqlite3_int64 n) { return Real(p)->pMethods->xTruncate(Real(p), n); }
// Counts before forwarding, so a sync that then fails is counted as well. A sync on the thread
// named "kel-checkpoint" goes to the background counter; a thread whose name cannot be read counts
// as foreground.
int Sync(sqlite3_file* p, int nFlags)
{
    // Linux thread names take at most 16 bytes with the closing zero; "kel-checkpoint" needs 15.
    char szThread[16] = {};
    if (pthread_getname_np(pthread_self(), szThread, sizeof szThread) == 0 && std::strcmp(szThread, "kel-checkpoint") == 0)
        ++g_nBackgroundSyncs;
    else
        ++g_nSyncs;
    return Real(p)->pMethods->xSync(Real(p), nFlags);
}
int FileSize(sqlite3_file* p, sqlite3_int64* pn) { return Real(p)->pMethods->xFileSize(Real(p), pn); }
int Lock(sqlite3_file* p, int n) { return Real(p)->pMethods->xLock(Real(p), n); }
int Unlock(sqlite3_file* p, int n) { return Real(p)->pMethods->xUnlock(Real(p), n); }
int CheckReservedLock(sqlite3_file* p, int* pn) { return Real(p)->pMethods->xCheckReservedLock(Real(p), pn); }
int FileControl(sqlite3_file* p, int n, void* pArg) { return Real(p)->pMethods->xFileControl(Real(p), n, pArg); }
int SectorSize(sqlite3_file* p) { return Real(p)->pMethods->xSectorSize(Real(p)); }
int DeviceCharacteristics(sqlite3_file* p) { return Real(p)->pMethods->xDeviceCharacteristics(Real(p)); }
int ShmMap(sqlite3_file* p, int i, int n, int b, void volatile** pp)
{
    return Real(p)->pMethods->xShmMap(Real(p), i, n, b, pp);
}
int ShmLock(sqlite3_file* p, int o, int n, int f) { return Real(p)->pMethods->xShmLock(Real(p), o, n, f); }
void ShmBarrier(sqlite3_file* p) { Real(p)->pMethods->xShmBarrier(Real(p)); }
int ShmUnmap(sqlite3_file* p, int b) { return Real(p)->pMethods->xShmUnmap(Real(p), b); }
int Fetch(sqlite3_file* p, sqlite3_int64 nOff, int n, void** pp)
{
    return Real(p)->pMethods->xFetch(Real(p), nOff, n, pp);
}
int Unfetch(sqlite3_file* p, sqlite3_int64 nOff, void* pv) { return Real(p)->pMethods->xUnfetch(Real(p), nOff, pv); }

// Builds one table per interface version, because SQLite reads iVersion to learn which methods
// exist. Version 1 leaves the shared memory and fetch entries null, 2 adds shared memory, 3 adds
// fetch, so no call is offered that the real file lacks.
void BuildMethods()
{
    for (int v = 1; v <= 3; ++v)
    {
        sqlite3_io_methods& m = g_aMethods[v];
        m = {};
        m.iVersion = v;
        m.xClose = Close;
        m.xRead = Read;
        m.xWrite = Write;
        m.xTruncate = Truncate;
        m.xSync = Sync;
        m.xFileSize = FileSize;
        m.xLock = Lock;
        m.xUnlock = Unlock;
        m.xCheckReservedLock = CheckReservedLock;
        m.xFileControl = FileControl;
        m.xSectorSize = SectorSize;
        m.xDeviceCharacteristics = DeviceCharacteristics;
        if (v >= 2)
        {
            m.xShmMap = ShmMap;
            m.xShmLock = ShmLock;
            m.xShmBarrier = ShmBarrier;
            m.xShmUnmap = ShmUnmap;
        }
        if (v >= 3)
        {
            m.xFetch = Fetch;
            m.xUnfetch = Unfetch;
        }
    }
}

int Open(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* pFile, int nFlags, int* pnOutFlags)
{
    auto* p = reinterpret_cast<SFile*>(pFile);
    // The real file's object starts right behind SFile, in the extra room Install asks for through
    // szOsFile.
    p->pReal = reinterpret_cast<sqlite3_file*>(p + 1);
    // Cleared first, so that a null after xOpen reliably means the real file system set no
    // methods.
    p->pReal->pMethods = nullptr;
    const int rc = g_pReal->xOpen(g_pReal, zName, p->pReal, nFlags, pnOutFlags);
    const sqlite3_io_methods* pRealMethods = p->pReal->pMethods;
    // Without methods SQLite does not call xClose, which is right here as there is no real file to
    // close. If methods are set, they are passed on even when rc is an error, because SQLite then
    // does call xClose and the real file must get it.
    if (!pRealMethods)
    {
        p->base.pMethods = nullptr;
        return rc;
    }
    // Clamped to the tables that exist: a version of 4 uses table 3, and 0 uses table 1.
    const int v = pRealMethods->iVersion < 1 ? 1 : (pRealMethods->iVersion > 3 ? 3 : pRealMethods->iVersion);
    p->base.pMethods = &g_aMethods[v];
    return rc;
}

// This and the forwarders below pass g_pReal instead of the file system they were called with,
// since the real functions expect their own object.
int Delete(sqlite3_vfs*, const char* z, int b) { return g_pReal->xDelete(g_pReal, z, b); }
int Access(sqlite3_vfs*, const char* z, int n, int* pn) { return g_pReal->xAccess(g_pReal, z, n, pn); }
int FullPathname(sqlite3_vfs*, const char* z, int n, char* pz) { return g_pReal->xFullPathname(g_pReal, z, n, pz); }
void* DlOpen(sqlite3_vfs*, const char* z) { return g_pReal->xDlOpen(g_pReal, z); }
void DlError(sqlite3_vfs*, int n, char* z) { g_pReal->xDlError(g_pReal, n, z); }
void (*DlSym(sqlite3_vfs*, void* p, const char* z))(void) { return g_pReal->xDlSym(g_pReal, p, z); }
void DlClose(sqlite3_vfs*, void* p) { g_pReal->xDlClose(g_pReal, p); }
int Randomness(sqlite3_vfs*, int n, char* z) { return g_pReal->xRandomness(g_pReal, n, z); }
int Sleep(sqlite3_vfs*, int n) { return g_pReal->xSleep(g_pReal, n); }
int CurrentTime(sqlite3_vfs*, double* p) { return g_pReal->xCurrentTime(g_pReal, p); }
int GetLastError(sqlite3_vfs*, int n, char* z) { return g_pReal->xGetLastError(g_pReal, n, z); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* p) { return g_pReal->xCurrentTimeInt64(g_pReal, p); }

} // namespace

std::vector<std::string> DatabaseFiles(const std::string& strDirectory)
{
    // Errors go into the error code instead of being thrown: a folder that cannot be opened gives
    // an empty list, and a failure on the way ends the walk with what was found so far.
    std::vector<std::string> aFiles;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(strDirectory, error), end; !error && it != end;
         it.increment(error))
    {
        const std::string strName = it->path().filename().string();
        if (!it->is_regular_file(error) || strName.ends_with("-wal") || strName.ends_with("-shm") ||
            strName.ends_with("-journal"))
            continue;
        // Decided by the file's content, so the extension does not matter.
        if (IsDatabaseFile(it->path()))
            aFiles.push_back(it->path().string());
    }
    return aFiles;
}

std::string IntegrityCheck(const std::string& strFile)
{
    const SApi& api = Api();
    if (!api.IsComplete())
        return "SQLite is not loaded";
    sqlite3* pDb = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error and is not created as an empty
    // database.
    if (api.open_v2(strFile.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        // SQLite usually returns a handle even when opening fails; it holds the message and must
        // still be closed. Closing null does nothing.
        std::string strError = pDb ? api.errmsg(pDb) : "cannot open";
        api.close(pDb);
        return strFile + ": " + strError;
    }
    // Waits up to five seconds for another connection's lock before giving up with an error.
    api.busy_timeout(pDb, 5000);
    std::string strResult;
    sqlite3_stmt* pStmt = nullptr;
    if (api.prepare_v2(pDb, "PRAGMA integrity_check", -1, &pStmt, nullptr) != SQLITE_OK)
        strResult = strFile + ": " + api.errmsg(pDb);
    else
    {
        int rc;
        // A sound database gives the single row "ok", so that is the result to compare with;
        // otherwise each row is a finding, joined by line breaks.
        while ((rc = api.step(pStmt)) == SQLITE_ROW)
        {
            const auto* psz = reinterpret_cast<const char*>(api.column_text(pStmt, 0));
            if (!strResult.empty())
                strResult += "\n";
            strResult += psz ? psz : "";
        }
        // The loop also ends on an error; its message is added after the findings already read, so
        // a broken-off check cannot pass for "ok".
        if (rc != SQLITE_DONE)
            strResult += std::string(strResult.empty() ? "" : "\n") + strFile + ": " + api.errmsg(pDb);
    }
    // The statement goes first, as sqlite3_close refuses a connection that still has one.
    // Finalizing null after a failed prepare does nothing.
    api.finalize(pStmt);
    api.close(pDb);
    return strResult;
}

// Runs the first statement in strSql and returns its rows as text; anything after that statement
// is ignored. The connection is read-only, so a statement that writes to the database ends in an
// exception.
std::vector<std::vector<std::string>> Query(const std::string& strFile, const std::string& strSql)
{
    const SApi& api = Api();
    if (!api.IsComplete())
        throw std::runtime_error("SQLite is not loaded");
    sqlite3* pDb = nullptr;
    if (api.open_v2(strFile.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        const std::string strError = pDb ? api.errmsg(pDb) : "cannot open";
        api.close(pDb);
        throw std::runtime_error(strFile + ": " + strError);
    }
    api.busy_timeout(pDb, 5000);
    std::vector<std::vector<std::string>> vecRows;
    // Holds a copy of the message, since SQLite's own text does not outlive the connection; the
    // throw waits until statement and connection are closed.
    std::string strError;
    sqlite3_stmt* pStmt = nullptr;
    if (api.prepare_v2(pDb, strSql.c_str(), -1, &pStmt, nullptr) != SQLITE_OK)
        strError = api.errmsg(pDb);
    else
    {
        int rc;
        while ((rc = api.step(pStmt)) == SQLITE_ROW)
        {
            std::vector<std::string> vecRow;
            for (int i = 0; i < api.column_count(pStmt); ++i)
            {
                const auto* psz = reinterpret_cast<const char*>(api.column_text(pStmt, i));
                // A NULL value becomes an empty string and cannot be told from empty text in the
                // result.
                vecRow.emplace_back(psz ? psz : "");
            }
            vecRows.push_back(std::move(vecRow));
        }
        if (rc != SQLITE_DONE)
            strError = api.errmsg(pDb);
    }
    api.finalize(pStmt);
    api.close(pDb);
    if (!strError.empty())
        throw std::runtime_error(strFile + ": " + strError);
    return vecRows;
}

int KeySearchCount(const std::string& strFile)
{
    // count(*) gives exactly one row with one column, so both at(0) calls succeed even when the
    // count is 0. LIKE ignores ASCII case, so "#K" in an index name matches as well.
    const auto vecRows = Query(strFile, "SELECT count(*) FROM sqlite_master WHERE type='index' AND name LIKE '%#k%'");
    return std::stoi(vecRows.at(0).at(0));
}

bool CSyncCounter::Install()
{
    // Lets one thread at a time install; a later call finds g_pReal set and returns true without
    // registering twice.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (g_pReal)
        return true;
    const SApi& api = Api();
    if (!api.IsComplete())
        return false;
    sqlite3_vfs* pDefault = api.vfs_find(nullptr);
    if (!pDefault)
        return false;
    // Set, like the method tables, before registering: from then on another thread's open may
    // already arrive in Open.
    g_pReal = pDefault;
    BuildMethods();
    g_counting = {};
    g_counting.iVersion = 2;
    // SQLite allocates this many bytes per file, enough for SFile and the real file's object
    // behind it. On a 64-bit system SFile takes 16 bytes, so a default asking for 120 makes 136.
    g_counting.szOsFile = static_cast<int>(sizeof(SFile)) + pDefault->szOsFile;
    g_counting.mxPathname = pDefault->mxPathname;
    g_counting.zName = "kelcount";
    g_counting.xOpen = Open;
    g_counting.xDelete = Delete;
    g_counting.xAccess = Access;
    g_counting.xFullPathname = FullPathname;
    g_counting.xDlOpen = DlOpen;
    g_counting.xDlError = DlError;
    g_counting.xDlSym = DlSym;
    g_counting.xDlClose = DlClose;
    g_counting.xRandomness = Randomness;
    g_counting.xSleep = Sleep;
    g_counting.xCurrentTime = CurrentTime;
    g_counting.xGetLastError = GetLastError;
    g_counting.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so connections that name no file system go through it, those of
    // IntegrityCheck and Query included.
    if (api.vfs_register(&g_counting, 1) != SQLITE_OK)
    {
        // Cleared so that a later call tries again instead of reporting success.
        g_pReal = nullptr;
        return false;
    }
    return true;
}

// Neither counter is ever reset, so measure a step by the difference of two readings: 12 before
// and 15 after means 3 syncs.
long CSyncCounter::Count() { return g_nSyncs.load(); }
long CSyncCounter::BackgroundCount() { return g_nBackgroundSyncs.load(); }

} // namespace sqliteprobe
