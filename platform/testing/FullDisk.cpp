/*
 * Registers a VFS over SQLite's default one that forwards the calls on a file, except that a write
 * which would lengthen a library file gets SQLITE_FULL while a process-wide flag is on. Its open
 * routine places the base file object behind its own in one allocation, and later calls reach the
 * base through that. A CFullDisk first opens a reader and a writer, then sets the flag and fills
 * the log's spare room with ever smaller commits. Its destructor clears the flag before it lets
 * the reader go.
 */
#include "testing/FullDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

std::atomic<bool> g_bFullDiskOn{false};
std::atomic<long> g_nFullDiskRefused{0};
sqlite3_vfs* g_pFullDiskBase = nullptr;
// SQLite keeps the pointers to this object and the method table, so both have static storage.
sqlite3_vfs g_fullDiskVfs;
sqlite3_io_methods g_fullDiskMethods;

struct SFullDiskFile
{
    // Must stay first: SQLite knows the file by its sqlite3_file pointer, which the functions
    // below cast back to SFullDiskFile.
    sqlite3_file base;
    sqlite3_file* pReal;  // the base file system's object, right after this
    bool bLibrary;        // the library's database, log or journal
};

sqlite3_file* Real(sqlite3_file* p) { return reinterpret_cast<SFullDiskFile*>(p)->pReal; }

bool IsLibraryFile(const char* pszName)
{
    // SQLite opens its temporary files without a name; they are never refused.
    if (!pszName)
        return false;
    const std::string strName = pszName;
    // The slash makes the whole file name count: "/tmp/a/library.db-wal" matches,
    // "/tmp/a/old-library.db" does not.
    for (const char* pszEnd : {"/library.db", "/library.db-wal", "/library.db-journal"})
        if (strName.ends_with(pszEnd))
            return true;
    return false;
}

int FullDiskClose(sqlite3_file* p) { return Real(p)->pMethods->xClose(Real(p)); }
int FullDiskRead(sqlite3_file* p, void* pBuf, int n, sqlite3_int64 nOff)
{
    return Real(p)->pMethods->xRead(Real(p), pBuf, n, nOff);
}
int FullDiskWrite(sqlite3_file* p, const void* pBuf, int n, sqlite3_int64 nOff)
{
    // A full disk refuses the writes that need room: those that make a
    // file longer. What a file already holds can be written over.
    sqlite3_int64 nSize = 0;
    // With 8192 bytes in the file, 4096 bytes at offset 4096 end at 8192 and pass; at offset 8192
    // they would end at 12288 and are refused. When the size cannot be read, the write goes on to
    // the base.
    if (g_bFullDiskOn && reinterpret_cast<SFullDiskFile*>(p)->bLibrary &&
        Real(p)->pMethods->xFileSize(Real(p), &nSize) == SQLITE_OK && nOff + n > nSize)
    {
        ++g_nFullDiskRefused;
        return SQLITE_FULL;
    }
    return Real(p)->pMethods->xWrite(Real(p), pBuf, n, nOff);
}
int FullDiskTruncate(sqlite3_file* p, sqlite3_int64 n) { return Real(p)->pMethods->xTruncate(Real(p), n); }
int FullDiskSync(sqlite3_file* p, int nFlags) { return Real(p)->pMethods->xSync(Real(p), nFlags); }
int FullDiskFileSize(sqlite3_file* p, sqlite3_int64* pn) { return Real(p)->pMethods->xFileSize(Real(p), pn); }
int FullDiskLock(sqlite3_file* p, int n) { return Real(p)->pMethods->xLock(Real(p), n); }
int FullDiskUnlock(sqlite3_file* p, int n) { return Real(p)->pMethods->xUnlock(Real(p), n); }
int FullDiskCheckReserved(sqlite3_file* p, int* pn) { return Real(p)->pMethods->xCheckReservedLock(Real(p), pn); }
int FullDiskFileControl(sqlite3_file* p, int n, void* pArg)
{
    return Real(p)->pMethods->xFileControl(Real(p), n, pArg);
}
int FullDiskSectorSize(sqlite3_file* p) { return Real(p)->pMethods->xSectorSize(Real(p)); }
int FullDiskDevice(sqlite3_file* p) { return Real(p)->pMethods->xDeviceCharacteristics(Real(p)); }
int FullDiskShmMap(sqlite3_file* p, int i, int n, int b, void volatile** pp)
{
    return Real(p)->pMethods->xShmMap(Real(p), i, n, b, pp);
}
int FullDiskShmLock(sqlite3_file* p, int nOff, int n, int nFlags)
{
    return Real(p)->pMethods->xShmLock(Real(p), nOff, n, nFlags);
}
void FullDiskShmBarrier(sqlite3_file* p) { Real(p)->pMethods->xShmBarrier(Real(p)); }
int FullDiskShmUnmap(sqlite3_file* p, int b) { return Real(p)->pMethods->xShmUnmap(Real(p), b); }

int FullDiskOpen(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* pFile, int nFlags, int* pnOut)
{
    auto* p = reinterpret_cast<SFullDiskFile*>(pFile);
    p->pReal = reinterpret_cast<sqlite3_file*>(p + 1);
    // Cleared first, so that a base open which fails before setting its methods is seen as not
    // open below.
    p->pReal->pMethods = nullptr;
    p->bLibrary = IsLibraryFile(zName);
    const int rc = g_pFullDiskBase->xOpen(g_pFullDiskBase, zName, p->pReal, nFlags, pnOut);
    // SQLite calls xClose after a failed open too if pMethods is set, so this follows the base:
    // methods only when the base object has some to forward to.
    p->base.pMethods = p->pReal->pMethods ? &g_fullDiskMethods : nullptr;
    return rc;
}

bool InstallLayer()
{
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    g_pFullDiskBase = sqlite3_vfs_find(nullptr);
    if (!g_pFullDiskBase)
        return false;
    g_fullDiskMethods = {};
    // Version 2: the shared memory of the log, but no mapping of the
    // database file, whose writes would pass by xWrite.
    g_fullDiskMethods.iVersion = 2;
    g_fullDiskMethods.xClose = FullDiskClose;
    g_fullDiskMethods.xRead = FullDiskRead;
    g_fullDiskMethods.xWrite = FullDiskWrite;
    g_fullDiskMethods.xTruncate = FullDiskTruncate;
    g_fullDiskMethods.xSync = FullDiskSync;
    g_fullDiskMethods.xFileSize = FullDiskFileSize;
    g_fullDiskMethods.xLock = FullDiskLock;
    g_fullDiskMethods.xUnlock = FullDiskUnlock;
    g_fullDiskMethods.xCheckReservedLock = FullDiskCheckReserved;
    g_fullDiskMethods.xFileControl = FullDiskFileControl;
    g_fullDiskMethods.xSectorSize = FullDiskSectorSize;
    g_fullDiskMethods.xDeviceCharacteristics = FullDiskDevice;
    g_fullDiskMethods.xShmMap = FullDiskShmMap;
    g_fullDiskMethods.xShmLock = FullDiskShmLock;
    g_fullDiskMethods.xShmBarrier = FullDiskShmBarrier;
    g_fullDiskMethods.xShmUnmap = FullDiskShmUnmap;
    // The copy keeps the base's routines and data for what is not replaced below, such as deleting
    // files and completing paths.
    g_fullDiskVfs = *g_pFullDiskBase;
    g_fullDiskVfs.zName = "kel-test-full-disk";
    g_fullDiskVfs.pNext = nullptr;
    // SQLite allocates this many bytes per open file, room for both objects. On a 64-bit build the
    // struct takes 24, so a base size of 120 gives 144.
    g_fullDiskVfs.szOsFile = static_cast<int>(sizeof(SFullDiskFile)) + g_pFullDiskBase->szOsFile;
    g_fullDiskVfs.xOpen = FullDiskOpen;
    // The 1 makes it the default, so connections that name no VFS go through it.
    return sqlite3_vfs_register(&g_fullDiskVfs, 1) == SQLITE_OK;
}

}  // namespace

bool CFullDisk::Install()
{
    // The static keeps the first result, a failure included: later calls do not try again.
    static const bool s_bInstalled = InstallLayer();
    return s_bInstalled;
}

namespace {

int Exec(sqlite3* pDb, const char* pszSql) { return sqlite3_exec(pDb, pszSql, nullptr, nullptr, nullptr); }

}  // namespace

CFullDisk::CFullDisk(const std::string& strLibraryFile)
{
    // A reader on the snapshot of now: the log cannot start over from its
    // beginning, where a commit would find room.
    if (sqlite3_open_v2(strLibraryFile.c_str(), &m_pReader, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    {
        // BEGIN alone takes no snapshot; the SELECT after it does, and the transaction stays open
        // until the destructor.
        sqlite3_busy_timeout(m_pReader, 5000);
        (void)Exec(m_pReader, "BEGIN; SELECT count(*) FROM sqlite_master");
    }
    sqlite3* pWriter = nullptr;
    if (sqlite3_open_v2(strLibraryFile.c_str(), &pWriter, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    {
        // The table is made while the flag is still off, since its own commit may need room.
        sqlite3_busy_timeout(pWriter, 5000);
        (void)Exec(pWriter, "CREATE TABLE IF NOT EXISTS _full_disk(x)");
    }
    g_bFullDiskOn = true;
    // The room the log was grown ahead by is taken up: commits of a
    // megabyte until one finds no room, then smaller ones, down to a
    // commit of one page.
    for (const char* pszBytes : {"1000000", "100000", "10000", "100"})
    {
        const std::string strFill =
            std::string("BEGIN; INSERT INTO _full_disk VALUES (zeroblob(") + pszBytes + ")); COMMIT";
        // Reset for each size, so the final value speaks for the smallest commits alone. It stays
        // false when the writer could not be opened.
        m_bFull = false;
        for (int n = 0; pWriter && n < kMostFillCommits && !m_bFull; ++n)
        {
            const long nRefused = g_nFullDiskRefused;
            if (Exec(pWriter, strFill.c_str()) != SQLITE_OK)
            {
                (void)Exec(pWriter, "ROLLBACK");
                // Another error, such as a busy database, leaves the refusal count as it was and
                // does not pass for a full disk; the loop then tries again.
                m_bFull = g_nFullDiskRefused != nRefused;
            }
        }
    }
    sqlite3_close_v2(pWriter);
}

CFullDisk::~CFullDisk()
{
    // Comes before the close, because closing the last connection can copy the log into the
    // database file and make that longer.
    g_bFullDiskOn = false;
    if (m_pReader)
    {
        (void)Exec(m_pReader, "COMMIT");
        sqlite3_close_v2(m_pReader);
    }
}

long CFullDisk::RefusedWrites() { return g_nFullDiskRefused; }
