// A write transaction's log frames gathered into one write call
// (internal/GatheringVfs.h): what another workstation reads right after a
// commit, rollbacks, and how many calls a commit makes.
#include "QORDB32/internal/GatheringVfs.h"
#include "QORDB32/internal/Checkpointer.h"
#include "QORDB32/internal/Connection.h"

#include "QORDB32/CommitBatch.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"
#include "testing/TempRuntime.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

const STableDef& GatherDef()
{
    static const STableDef def{"TGather", {{"CODE", 'C', 8}, {"NOTE", 'C', 200}}, {{"CODE"}, {"NOTE"}}, {}};
    return def;
}

class CGather : public CDBViewOuter
{
public:
    CGather() : CDBViewOuter(GatherDef()) { SetOrderTo(1); }
};

// Another workstation's connection, through the default file system.
class CElsewhere
{
public:
    explicit CElsewhere(const std::string& strPath)
    {
        sqlite3_open_v2(strPath.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~CElsewhere() { sqlite3_close_v2(m_db); }
    CElsewhere(const CElsewhere&) = delete;
    CElsewhere& operator=(const CElsewhere&) = delete;
    std::string Text(const std::string& strSql)
    {
        sqlite3_stmt* p = nullptr;
        std::string s = "?";
        if (sqlite3_prepare_v2(m_db, strSql.c_str(), -1, &p, nullptr) == SQLITE_OK && sqlite3_step(p) == SQLITE_ROW)
        {
            const char* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
            s = psz ? psz : "";
        }
        sqlite3_finalize(p);
        return s;
    }
    long Count(const std::string& strSql) { return std::stol("0" + Text(strSql)); }

private:
    sqlite3* m_db = nullptr;
};

class CGatheringVfsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_home.emplace();
        ASSERT_FALSE(Home().empty());
        ASSERT_TRUE(m_view.MustUse(1, 1));
    }
    void TearDown() override
    {
        m_view.Close();
        m_home.reset();
    }
    std::string Library() const { return Home() + "/LZEMAR/library.db"; }
    // nRecords records, codes strPrefix + number, in one transaction.
    void Add(const std::string& strPrefix, int nRecords, bool bCommit = true)
    {
        CDBTransaction tx("add");
        for (int n = 0; n < nRecords; ++n)
        {
            ASSERT_TRUE(m_view.AppendBlank());
            m_view.Replace("CODE", (strPrefix + std::to_string(n)).c_str());
            m_view.Replace("NOTE", (strPrefix + std::string(150, 'n') + std::to_string(n)).c_str());
            m_view.ReplaceRecord();
        }
        if (bCommit)
            tx.Commit();
    }
    long Stored(CElsewhere& db, const std::string& strPrefix)
    {
        return db.Count("SELECT count(*) FROM TGATHER WHERE CODE LIKE '" + strPrefix + "%' AND _del=0");
    }

    const std::string& Home() const { return m_home->Home(); }
    std::optional<CTempLibraryHome> m_home;
    CGather m_view;
};

// Whatever a commit went through, another workstation reads all of it the
// moment Commit returns, and the file stays sound.
TEST_F(CGatheringVfsTest, ACommitIsReadElsewhereWholeTheMomentItReturns)
{
    struct SCase
    {
        const char* pszWhat;
        std::function<void(CGatheringVfsTest&)> fn;
        const char* pszPrefix;
        long nExpected;
    };
    const SCase aCases[] = {
        {"a commit that syncs", [](CGatheringVfsTest& t) { t.Add("S", 40); }, "S", 40},
        {"commits that leave their sync to a batch",
         [](CGatheringVfsTest& t) {
             CCommitBatch batch(3600 * 1000);
             for (int n = 0; n < 5; ++n)
             {
                 t.Add("B" + std::to_string(n) + "-", 8);
                 CElsewhere db(t.Library());
                 EXPECT_EQ(t.Stored(db, "B" + std::to_string(n) + "-"), 8) << "commit " << n;
             }
         },
         "B", 40},
        {"a transaction larger than the page cache, rolled back",
         [](CGatheringVfsTest& t) { t.Add("R", 30000, false); }, "R", 0},
        {"a commit after it", [](CGatheringVfsTest& t) { t.Add("A", 3); }, "A", 3},
        {"a transaction larger than the page cache", [](CGatheringVfsTest& t) { t.Add("L", 30000); }, "L", 30000},
        {"a commit after the log was copied back",
         [](CGatheringVfsTest& t) {
             CElsewhere(t.Library()).Text("PRAGMA wal_checkpoint(PASSIVE)");
             t.Add("C", 20);
         },
         "C", 20},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        c.fn(*this);
        CElsewhere db(Library());
        EXPECT_EQ(Stored(db, c.pszPrefix), c.nExpected);
        EXPECT_EQ(db.Text("PRAGMA quick_check"), "ok");
    }
    CElsewhere db(Library());
    EXPECT_EQ(db.Count("SELECT count(*) FROM TGATHER"), 40 + 40 + 3 + 30000 + 20);
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
}

// Once the log has been copied back and is written again from its start, a
// commit of many pages reaches the file in a call or two, not two a page.
TEST_F(CGatheringVfsTest, ACommitsPagesReachTheLogInOneCall)
{
    ASSERT_NE(qordb::GatheringVfsName(), nullptr);
    Add("G", 400);
    CElsewhere db(Library());
    ASSERT_EQ(db.Text("PRAGMA wal_checkpoint(PASSIVE)").empty(), false);
    const qordb::SGatheringCounts before = qordb::GatheringCounts();
    Add("H", 120);
    const qordb::SGatheringCounts after = qordb::GatheringCounts();
    EXPECT_GE(after.nAsked - before.nAsked, 20) << "SQLite writes a frame in two calls";
    EXPECT_LE(after.nCalls - before.nCalls, 2);
    EXPECT_EQ(Stored(db, "H"), 120);
}

// A commit that follows this connection's own asks the log's length of its
// file no more: asking stamps the file, and its next sync then writes the
// file's metadata too, a second wait for the disk at every commit. Once
// another workstation has committed, or cut the log short, the next commit
// asks again, and the library stays sound.
TEST_F(CGatheringVfsTest, ACommitAfterItsOwnAsksTheLogsLengthNoMore)
{
    ASSERT_NE(qordb::GatheringVfsName(), nullptr);
    Add("A", 1);
    ASSERT_TRUE(qordb::WaitForLogGrowth());
    ASSERT_TRUE(m_view.GoTo(1));
    int nNote = 0;
    const auto asked = [&](int nCommits) {
        const long nBefore = qordb::GatheringCounts().nSizeAsked;
        for (int n = 0; n < nCommits; ++n)
        {
            m_view.Replace("NOTE", ("note " + std::to_string(++nNote)).c_str());
            m_view.ReplaceRecord();
        }
        return qordb::GatheringCounts().nSizeAsked - nBefore;
    };
    EXPECT_EQ(asked(1), 0) << "the first commit after the append's";
    EXPECT_EQ(asked(30), 0) << "one commit after another of this connection's";
    {
        CElsewhere db(Library());
        db.Text("INSERT INTO TGATHER(_del, CODE, NOTE) VALUES(0, 'X', 'x')");
    }
    EXPECT_EQ(asked(2), 1) << "after another workstation's commit";
    {
        CElsewhere db(Library());
        ASSERT_EQ(db.Text("PRAGMA wal_checkpoint(TRUNCATE)"), "0");
    }
    EXPECT_EQ(asked(2), 1) << "after the log was cut short";
    // The log grown again from nothing asked for more ahead of need: done
    // before the next test, whose file system it would meet.
    ASSERT_TRUE(qordb::WaitForLogGrowth());
    CElsewhere db(Library());
    EXPECT_EQ(db.Text("SELECT NOTE FROM TGATHER WHERE _recno=1"), "note " + std::to_string(nNote));
    EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
}

// ---- a file system under the gathering one that checks each commit as it
// is shown: at the barrier between the WAL-index header's two copies, the
// last frame the new copy names must be in the WAL file already ----------

sqlite3_vfs* g_pSpyBase = nullptr;
sqlite3_vfs g_spy;
sqlite3_io_methods g_spyMethods;
std::atomic<long> g_nShown{0};    // barriers that found a commit to check
std::atomic<long> g_nMissing{0};  // ... whose last frame was not in the file
std::atomic<sqlite3_file*> g_pSpyLog{nullptr};  // the real WAL file of the library
// The name its database was opened with: a barrier of another database (a
// library of an earlier test, copied back late by the checkpointer) is not
// checked against it.
std::atomic<const char*> g_pszSpyDatabase{nullptr};
std::atomic<bool> g_bDiskFull{false};
// Holds of a library's write lock in which its WAL was made longer with
// zeros, and those of them let go of while zeros were not yet synced.
std::atomic<long> g_nZeroHolds{0};
std::atomic<long> g_nZeroHoldsUnsynced{0};

struct SSpyFile
{
    sqlite3_file base;
    sqlite3_file* pReal;
    bool bDatabase;
    bool bLibraryLog;  // the library's WAL, whoever opened it
    const char* pszDatabase;  // the database's name as SQLite opened it
    // A library WAL's growth: zeros written past its end under the write
    // lock held now, and zeros written that no sync has reached since. Its
    // connection's thread alone changes them.
    bool bZerosThisHold;
    bool bZerosUnsynced;
};
sqlite3_file* SpyReal(sqlite3_file* p) { return reinterpret_cast<SSpyFile*>(p)->pReal; }

// The library WALs open through the spy, for their database file to find
// when its connection lets go of the write lock.
std::mutex g_spyLogsMutex;
std::vector<SSpyFile*>& SpyLogs()
{
    static auto* s_p = new std::vector<SSpyFile*>;
    return *s_p;
}

void SpyBarrier(sqlite3_file* pFile)
{
    sqlite3_file* pReal = SpyReal(pFile);
    volatile void* pRegion = nullptr;
    sqlite3_file* pLog = g_pSpyLog.load();
    if (reinterpret_cast<SSpyFile*>(pFile)->bDatabase && pLog &&
        reinterpret_cast<SSpyFile*>(pFile)->pszDatabase == g_pszSpyDatabase.load() &&
        pReal->pMethods->xShmMap(pReal, 0, 32768, 0, &pRegion) == SQLITE_OK && pRegion)
    {
        // The second copy of the header (48 bytes on): page size, last frame, salts.
        unsigned char aHdr[48];
        std::memcpy(aHdr, const_cast<const unsigned char*>(static_cast<volatile unsigned char*>(pRegion)) + 48, 48);
        std::uint16_t nPage16 = 0;
        std::uint32_t nFrame = 0;
        std::memcpy(&nPage16, aHdr + 14, 2);
        std::memcpy(&nFrame, aHdr + 16, 4);
        const sqlite3_int64 nPage = nPage16 == 1 ? 65536 : nPage16;
        if (nFrame > 0 && nPage > 0)
        {
            ++g_nShown;
            unsigned char aFrame[24] = {};
            const sqlite3_int64 nOff = 32 + (static_cast<sqlite3_int64>(nFrame) - 1) * (24 + nPage);
            if (pLog->pMethods->xRead(pLog, aFrame, 24, nOff) != SQLITE_OK || std::memcmp(aFrame + 8, aHdr + 32, 8) != 0)
                ++g_nMissing;
        }
    }
    pReal->pMethods->xShmBarrier(pReal);
}

int SpyClose(sqlite3_file* p)
{
    if (reinterpret_cast<SSpyFile*>(p)->bLibraryLog)
    {
        std::lock_guard<std::mutex> lock(g_spyLogsMutex);
        std::erase(SpyLogs(), reinterpret_cast<SSpyFile*>(p));
    }
    sqlite3_file* pReal = SpyReal(p);
    sqlite3_file* pExpected = pReal;
    g_pSpyLog.compare_exchange_strong(pExpected, nullptr);
    return pReal->pMethods->xClose(pReal);
}

#define SPY_R(p) SpyReal(p)->pMethods
int SpyRead(sqlite3_file* p, void* b, int n, sqlite3_int64 o) { return SPY_R(p)->xRead(SpyReal(p), b, n, o); }
int SpyWrite(sqlite3_file* p, const void* b, int n, sqlite3_int64 o)
{
    // A full disk for the library's WAL: any write that would make it
    // longer fails, through whichever connection.
    auto* pSpy = reinterpret_cast<SSpyFile*>(p);
    sqlite3_int64 nSize = 0;
    const bool bLonger =
        pSpy->bLibraryLog && SPY_R(p)->xFileSize(SpyReal(p), &nSize) == SQLITE_OK && o + n > nSize;
    if (g_bDiskFull && bLonger)
        return SQLITE_FULL;
    const int rc = SPY_R(p)->xWrite(SpyReal(p), b, n, o);
    // A frame is never all zeros: these grow the log.
    const auto* pBytes = static_cast<const unsigned char*>(b);
    if (rc == SQLITE_OK && bLonger && std::all_of(pBytes, pBytes + n, [](unsigned char c) { return c == 0; }))
        pSpy->bZerosThisHold = pSpy->bZerosUnsynced = true;
    return rc;
}
int SpyTruncate(sqlite3_file* p, sqlite3_int64 n) { return SPY_R(p)->xTruncate(SpyReal(p), n); }
int SpySync(sqlite3_file* p, int f)
{
    const int rc = SPY_R(p)->xSync(SpyReal(p), f);
    if (rc == SQLITE_OK)
        reinterpret_cast<SSpyFile*>(p)->bZerosUnsynced = false;
    return rc;
}
int SpyFileSize(sqlite3_file* p, sqlite3_int64* pn) { return SPY_R(p)->xFileSize(SpyReal(p), pn); }
int SpyLock(sqlite3_file* p, int n) { return SPY_R(p)->xLock(SpyReal(p), n); }
int SpyUnlock(sqlite3_file* p, int n) { return SPY_R(p)->xUnlock(SpyReal(p), n); }
int SpyCheckReserved(sqlite3_file* p, int* pn) { return SPY_R(p)->xCheckReservedLock(SpyReal(p), pn); }
int SpyFileControl(sqlite3_file* p, int n, void* a) { return SPY_R(p)->xFileControl(SpyReal(p), n, a); }
int SpySectorSize(sqlite3_file* p) { return SPY_R(p)->xSectorSize(SpyReal(p)); }
int SpyDevice(sqlite3_file* p) { return SPY_R(p)->xDeviceCharacteristics(SpyReal(p)); }
int SpyShmMap(sqlite3_file* p, int i, int n, int b, void volatile** pp)
{
    return SPY_R(p)->xShmMap(SpyReal(p), i, n, b, pp);
}
int SpyShmLock(sqlite3_file* p, int o, int n, int f)
{
    // The write lock (slot 0) let go of: how the log's growth in the hold
    // stands.
    auto* pSpy = reinterpret_cast<SSpyFile*>(p);
    if (pSpy->bDatabase && o == 0 && (f & SQLITE_SHM_UNLOCK) && (f & SQLITE_SHM_EXCLUSIVE))
    {
        std::lock_guard<std::mutex> lock(g_spyLogsMutex);
        for (SSpyFile* pLog : SpyLogs())
            if (pLog->pszDatabase == pSpy->pszDatabase && pLog->bZerosThisHold)
            {
                pLog->bZerosThisHold = false;
                ++g_nZeroHolds;
                if (pLog->bZerosUnsynced)
                    ++g_nZeroHoldsUnsynced;
            }
    }
    return SPY_R(p)->xShmLock(SpyReal(p), o, n, f);
}
int SpyShmUnmap(sqlite3_file* p, int b) { return SPY_R(p)->xShmUnmap(SpyReal(p), b); }
#undef SPY_R

int SpyOpen(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* pFile, int nFlags, int* pnOut)
{
    auto* p = reinterpret_cast<SSpyFile*>(pFile);
    p->pReal = reinterpret_cast<sqlite3_file*>(p + 1);
    p->pReal->pMethods = nullptr;
    p->bDatabase = (nFlags & SQLITE_OPEN_MAIN_DB) != 0;
    p->bLibraryLog = (nFlags & SQLITE_OPEN_WAL) && zName && std::string(zName).ends_with("library.db-wal");
    p->pszDatabase = !zName ? nullptr : (nFlags & SQLITE_OPEN_WAL) ? sqlite3_filename_database(zName) : zName;
    p->bZerosThisHold = false;
    p->bZerosUnsynced = false;
    const int rc = g_pSpyBase->xOpen(g_pSpyBase, zName, p->pReal, nFlags, pnOut);
    if (!p->pReal->pMethods)
    {
        p->base.pMethods = nullptr;
        return rc;
    }
    p->base.pMethods = &g_spyMethods;
    if (p->bLibraryLog)
    {
        std::lock_guard<std::mutex> lock(g_spyLogsMutex);
        SpyLogs().push_back(p);
    }
    // The first to open it is the engine's connection; later ones (a
    // reader's) are not watched.
    sqlite3_file* pNone = nullptr;
    if ((nFlags & SQLITE_OPEN_WAL) && zName && std::string(zName).ends_with("library.db-wal"))
        if (g_pSpyLog.compare_exchange_strong(pNone, p->pReal))
            g_pszSpyDatabase = p->pszDatabase;
    return rc;
}

// Puts the spy over the default file system, as the new default, for the
// library connections opened while it lives.
class CSpyInstalled
{
public:
    CSpyInstalled()
    {
        g_pSpyBase = sqlite3_vfs_find(nullptr);
        g_pSpyLog = nullptr;  // a connection of an earlier test may keep its WAL open
        g_pszSpyDatabase = nullptr;
        g_spyMethods = {};
        g_spyMethods.iVersion = 2;  // no mapping of the file: the library maps it only in walks
        g_spyMethods.xClose = SpyClose;
        g_spyMethods.xRead = SpyRead;
        g_spyMethods.xWrite = SpyWrite;
        g_spyMethods.xTruncate = SpyTruncate;
        g_spyMethods.xSync = SpySync;
        g_spyMethods.xFileSize = SpyFileSize;
        g_spyMethods.xLock = SpyLock;
        g_spyMethods.xUnlock = SpyUnlock;
        g_spyMethods.xCheckReservedLock = SpyCheckReserved;
        g_spyMethods.xFileControl = SpyFileControl;
        g_spyMethods.xSectorSize = SpySectorSize;
        g_spyMethods.xDeviceCharacteristics = SpyDevice;
        g_spyMethods.xShmMap = SpyShmMap;
        g_spyMethods.xShmLock = SpyShmLock;
        g_spyMethods.xShmBarrier = SpyBarrier;
        g_spyMethods.xShmUnmap = SpyShmUnmap;
        g_spy = *g_pSpyBase;
        g_spy.zName = "kel-test-spy";
        g_spy.pNext = nullptr;
        g_spy.szOsFile = static_cast<int>(sizeof(SSpyFile)) + g_pSpyBase->szOsFile;
        g_spy.xOpen = SpyOpen;
        m_bInstalled = sqlite3_vfs_register(&g_spy, 1) == SQLITE_OK;
    }
    ~CSpyInstalled()
    {
        // The default again; the spy's files go on as they are, and it is
        // out of the list before a next test fills it in anew.
        if (m_bInstalled)
        {
            sqlite3_vfs_register(g_pSpyBase, 1);
            sqlite3_vfs_unregister(&g_spy);
        }
    }
    CSpyInstalled(const CSpyInstalled&) = delete;
    CSpyInstalled& operator=(const CSpyInstalled&) = delete;
    bool m_bInstalled = false;
};

// nRecords records, codes strPrefix + number, of some 150 bytes of note
// each, in one transaction.
void AddTo(CGather& view, const std::string& strPrefix, int nRecords)
{
    CDBTransaction tx("add");
    for (int n = 0; n < nRecords; ++n)
    {
        ASSERT_TRUE(view.AppendBlank());
        view.Replace("CODE", (strPrefix + std::to_string(n)).c_str());
        view.Replace("NOTE", std::string(150, 'x').c_str());
        view.ReplaceRecord();
    }
    tx.Commit();
}

long long FileSize(const std::string& strPath)
{
    struct stat st{};
    return ::stat(strPath.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1LL;
}

}  // namespace

// Checked at the moment SQLite shows each commit to readers, for commits
// that sync and for a batch's that leave their sync for later: the frames
// the commit adds are in the WAL file by then.
TEST(CGatheringVfsShownTest, EveryCommitsFramesAreInTheFileWhenItIsShown)
{
    const CTempLibraryHome home;
    ASSERT_FALSE(home.Home().empty());
    const std::string& strHome = home.Home();
    {
        CSpyInstalled spy;
        ASSERT_TRUE(spy.m_bInstalled);
        // A thread of its own: a connection of its own, opened over the spy.
        std::thread([&] {
            CGather view;
            ASSERT_TRUE(view.MustUse(1, 1));
            auto add = [&](const std::string& strCode) {
                CDBTransaction tx("add");
                for (int n = 0; n < 6; ++n)
                {
                    ASSERT_TRUE(view.AppendBlank());
                    view.Replace("CODE", (strCode + std::to_string(n)).c_str());
                    view.Replace("NOTE", std::string(150, 'x').c_str());
                    view.ReplaceRecord();
                }
                tx.Commit();
            };
            for (int n = 0; n < 40; ++n)
                add("S" + std::to_string(n) + "-");
            CCommitBatch batch(3600 * 1000);
            for (int n = 0; n < 40; ++n)
                add("B" + std::to_string(n) + "-");
        }).join();
        CElsewhere db(strHome + "/LZEMAR/library.db");
        EXPECT_EQ(db.Count("SELECT count(*) FROM TGATHER"), 80 * 6);
    }
    EXPECT_GE(g_nShown.load(), 80) << "the spy saw the commits";
    EXPECT_EQ(g_nMissing.load(), 0);
}

// A transaction whose log must grow on a full disk fails where SQLite can
// still refuse it, also when it is small enough to be gathered whole and
// leaves its sync to a batch: it is
// rolled back whole, the process goes on, and the next commit that fits is
// written. (A reader holding an old snapshot keeps the log from starting
// over, so that it must grow.)
TEST(CGatheringVfsShownTest, ALogThatCannotGrowFailsTheTransactionWhole)
{
    const CTempLibraryHome home;
    ASSERT_FALSE(home.Home().empty());
    const std::string& strHome = home.Home();
    {
        CSpyInstalled spy;
        ASSERT_TRUE(spy.m_bInstalled);
        int nCommitted = 0;
        bool bRefused = false;
        std::thread([&] {
            CGather view;
            ASSERT_TRUE(view.MustUse(1, 1));
            auto add = [&](const std::string& strPrefix, int nRecords) {
                CDBTransaction tx("add");
                for (int n = 0; n < nRecords; ++n)
                {
                    ASSERT_TRUE(view.AppendBlank());
                    view.Replace("CODE", (strPrefix + std::to_string(n)).c_str());
                    view.Replace("NOTE", std::string(150, 'x').c_str());
                    view.ReplaceRecord();
                }
                tx.Commit();
            };
            add("A", 10);
            CElsewhere reader(strHome + "/LZEMAR/library.db");
            ASSERT_EQ(reader.Text("BEGIN"), "?");
            ASSERT_EQ(reader.Count("SELECT count(*) FROM TGATHER"), 10);
            g_bDiskFull = true;
            // Commits that leave their sync to a batch: the first write
            // that cannot be refused any more is the one before they are shown.
            CCommitBatch batch(3600 * 1000);
            for (int n = 0; n < 200 && !bRefused; ++n)
            {
                try
                {
                    add("F" + std::to_string(n) + "-", 400);
                    ++nCommitted;
                }
                catch (const CQorException&)
                {
                    bRefused = true;
                }
            }
            g_bDiskFull = false;
            reader.Text("COMMIT");
            add("B", 10);
        }).join();
        EXPECT_TRUE(bRefused) << "the log had to grow";
        CElsewhere db(strHome + "/LZEMAR/library.db");
        EXPECT_EQ(db.Count("SELECT count(*) FROM TGATHER WHERE CODE LIKE 'F%'"), 400 * nCommitted);
        EXPECT_EQ(db.Count("SELECT count(*) FROM TGATHER"), 20 + 400 * nCommitted);
        EXPECT_EQ(db.Text("PRAGMA integrity_check"), "ok");
    }
}

// The log is grown ahead of need on a thread of its own: from the library's
// opening on, commit after commit, no committing thread writes the zeros
// that grow it, and it is long enough for each commit before it comes. (A
// reader holding an old snapshot keeps the log from starting over, so that
// it must grow; each commit is waited on until the growth it asked for is
// done, as a desk's next loan comes long after.)
TEST_F(CGatheringVfsTest, NoCommitGrowsTheLogItself)
{
    ASSERT_TRUE(qordb::WaitForLogGrowth());
    Add("A", 10);
    ASSERT_TRUE(qordb::WaitForLogGrowth());
    CElsewhere reader(Library());
    ASSERT_EQ(reader.Text("BEGIN"), "?");
    ASSERT_EQ(reader.Count("SELECT count(*) FROM TGATHER"), 10);
    const qordb::SGatheringCounts before = qordb::GatheringCounts();
    const auto logSize = [&] {
        struct stat st{};
        return ::stat((Library() + "-wal").c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1LL;
    };
    const long long nStart = logSize();
    ASSERT_GE(nStart, qordb::kLogGrowStep) << "grown as the library opened";
    // Some 100 KB a commit, till the log is two steps longer.
    for (int n = 0; n < 300 && logSize() < nStart + 2 * qordb::kLogGrowStep; ++n)
    {
        Add("C" + std::to_string(n) + "-", 200);
        ASSERT_TRUE(qordb::WaitForLogGrowth());
    }
    const qordb::SGatheringCounts after = qordb::GatheringCounts();
    EXPECT_GE(logSize(), nStart + 2 * qordb::kLogGrowStep) << "the log had to grow";
    EXPECT_EQ(after.nGrownInline - before.nGrownInline, 0);
    EXPECT_GE(after.nGrownAhead - before.nGrownAhead, 2 * qordb::kLogGrowStep);
    reader.Text("COMMIT");
    EXPECT_EQ(reader.Text("PRAGMA integrity_check"), "ok");
}

// The log grown as the library opens and ahead of need after: the zeros
// of each hold of the write lock are on disk before the lock is let go, so
// that a commit coming between two holds has none of them to sync with its
// own frames. (A reader holding an old snapshot keeps the log from
// starting over, so that it must grow; each commit is waited on until the
// growth it asked for is done.)
TEST(CGatheringVfsShownTest, EachHoldOfALogsGrowthIsOnDiskBeforeTheLockIsLetGo)
{
    const CTempLibraryHome home;
    ASSERT_FALSE(home.Home().empty());
    const std::string strLibrary = home.Home() + "/LZEMAR/library.db";
    const long nHolds = g_nZeroHolds.load();
    const long nUnsynced = g_nZeroHoldsUnsynced.load();
    {
        CSpyInstalled spy;
        ASSERT_TRUE(spy.m_bInstalled);
        std::thread([&] {
            CGather view;
            ASSERT_TRUE(view.MustUse(1, 1));
            AddTo(view, "A", 10);
            ASSERT_TRUE(qordb::WaitForLogGrowth());
            CElsewhere reader(strLibrary);
            ASSERT_EQ(reader.Text("BEGIN"), "?");
            ASSERT_EQ(reader.Count("SELECT count(*) FROM TGATHER"), 10);
            const long long nStart = FileSize(strLibrary + "-wal");
            for (int n = 0; n < 300 && FileSize(strLibrary + "-wal") < nStart + 2 * qordb::kLogGrowStep; ++n)
            {
                AddTo(view, "C" + std::to_string(n) + "-", 200);
                ASSERT_TRUE(qordb::WaitForLogGrowth());
            }
            EXPECT_GE(FileSize(strLibrary + "-wal"), nStart + 2 * qordb::kLogGrowStep) << "the log had to grow";
            reader.Text("COMMIT");
        }).join();
    }
    // Four holds a step: as it opened, and twice after.
    EXPECT_GE(g_nZeroHolds.load() - nHolds, 12);
    EXPECT_EQ(g_nZeroHoldsUnsynced.load() - nUnsynced, 0);
}

// A growth ahead of need that failed on a full disk is asked for and tried
// again: once there is room, the log is grown ahead of need again, and no
// commit grows it itself.
TEST(CGatheringVfsShownTest, AGrowthThatFailedOnAFullDiskIsDoneAheadOfNeedOnceThereIsRoom)
{
    const CTempLibraryHome home;
    ASSERT_FALSE(home.Home().empty());
    const std::string strLibrary = home.Home() + "/LZEMAR/library.db";
    {
        CSpyInstalled spy;
        ASSERT_TRUE(spy.m_bInstalled);
        std::thread([&] {
            CGather view;
            ASSERT_TRUE(view.MustUse(1, 1));
            AddTo(view, "A", 10);
            ASSERT_TRUE(qordb::WaitForLogGrowth());
            CElsewhere reader(strLibrary);
            ASSERT_EQ(reader.Text("BEGIN"), "?");
            ASSERT_EQ(reader.Count("SELECT count(*) FROM TGATHER"), 10);
            // Commits that fit in the log as it is, till the growth one of
            // them asks for fails.
            const qordb::SGatheringCounts before = qordb::GatheringCounts();
            g_bDiskFull = true;
            for (int n = 0; n < 300 && qordb::GatheringCounts().nAheadFailed == before.nAheadFailed; ++n)
            {
                AddTo(view, "F" + std::to_string(n) + "-", 200);
                ASSERT_TRUE(qordb::WaitForLogGrowth());
            }
            g_bDiskFull = false;
            ASSERT_GT(qordb::GatheringCounts().nAheadFailed, before.nAheadFailed) << "the growth met the full disk";
            const qordb::SGatheringCounts room = qordb::GatheringCounts();
            const long long nStart = FileSize(strLibrary + "-wal");
            for (int n = 0; n < 300 && FileSize(strLibrary + "-wal") < nStart + 2 * qordb::kLogGrowStep; ++n)
            {
                AddTo(view, "C" + std::to_string(n) + "-", 200);
                ASSERT_TRUE(qordb::WaitForLogGrowth());
            }
            const qordb::SGatheringCounts after = qordb::GatheringCounts();
            EXPECT_GE(FileSize(strLibrary + "-wal"), nStart + 2 * qordb::kLogGrowStep) << "the log had to grow";
            EXPECT_EQ(after.nGrownInline - room.nGrownInline, 0);
            EXPECT_GE(after.nGrownAhead - room.nGrownAhead, 2 * qordb::kLogGrowStep);
            reader.Text("COMMIT");
            EXPECT_EQ(reader.Text("PRAGMA integrity_check"), "ok");
        }).join();
    }
}
