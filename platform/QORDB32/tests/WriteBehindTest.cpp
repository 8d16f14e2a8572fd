// A connection's pages written to its file by a thread of their own
// (internal/WriteBehind.h), as a large fill in rollback-journal mode writes
// them: the file ends as though each write had gone straight there, a
// rollback and a killed process leave it as it was, and a write that fails
// fails the commit rather than losing pages.
#include "QORDB32/internal/WriteBehind.h"

#include "testing/ChildProcess.h"
#include "testing/TempRuntime.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using qordb::CWriteBehind;

class CWriteBehindTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_strPath = (m_folder.Path() / "behind.db").string();
        m_db = Open();
        // A cache of a few pages, so that a transaction spills most of its
        // pages halfway, as a fill of millions of records does.
        Exec(m_db, "PRAGMA page_size=16384; PRAGMA synchronous=OFF; PRAGMA journal_mode=DELETE;"
                   "PRAGMA cache_size=8; CREATE TABLE t(n INTEGER PRIMARY KEY, k TEXT, v TEXT);"
                   "CREATE INDEX t_k ON t(k);");
    }
    void TearDown() override
    {
        if (m_db)
            sqlite3_close_v2(m_db);
    }

    sqlite3* Open() const
    {
        sqlite3* pDb = nullptr;
        EXPECT_EQ(sqlite3_open_v2(m_strPath.c_str(), &pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        return pDb;
    }
    static int Exec(sqlite3* pDb, const std::string& strSql)
    {
        return sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, nullptr);
    }
    // nRows rows of about a kilobyte, numbered from nFirst, keys out of order.
    static int Fill(sqlite3* pDb, int nFirst, int nRows)
    {
        return Exec(pDb, "WITH RECURSIVE c(i) AS (SELECT " + std::to_string(nFirst) + " UNION ALL SELECT i+1 FROM c "
                         "WHERE i<" + std::to_string(nFirst + nRows - 1) + ") INSERT INTO t SELECT i, "
                         "printf('%08d', (i*7919)%100003), hex(zeroblob(500)) FROM c");
    }
    // What a connection of its own finds in the file: the rows and their
    // sum, "ok" when the file checks.
    std::string Found() const
    {
        sqlite3* pDb = Open();
        sqlite3_stmt* p = nullptr;
        std::string s = "?";
        if (sqlite3_prepare_v2(pDb,
                               "SELECT count(*) || ' ' || total(n) || ' ' || total(length(v)) || ' ' ||"
                               " (SELECT group_concat(integrity_check) FROM pragma_integrity_check) FROM t",
                               -1, &p, nullptr) == SQLITE_OK &&
            sqlite3_step(p) == SQLITE_ROW)
            s = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
        sqlite3_finalize(p);
        sqlite3_close_v2(pDb);
        return s;
    }

    CTempTestFolder m_folder;
    std::string m_strPath;
    sqlite3* m_db = nullptr;
};

TEST_F(CWriteBehindTest, ACommitAndARollbackLeaveTheFileAsWritesStraightToItWould)
{
    ASSERT_EQ(Fill(m_db, 1, 100), SQLITE_OK);
    const std::string strBefore = Found();
    ASSERT_EQ(strBefore, "100 5050.0 100000.0 ok");

    const CWriteBehind::SCounts before = CWriteBehind::Counts();
    {
        CWriteBehind behind(m_db);
        ASSERT_TRUE(behind.IsOn());
        // Rolled back, after pages of it went into the file.
        ASSERT_EQ(Exec(m_db, "BEGIN"), SQLITE_OK);
        ASSERT_EQ(Fill(m_db, 101, 3000), SQLITE_OK);
        ASSERT_EQ(Exec(m_db, "ROLLBACK"), SQLITE_OK);
        EXPECT_EQ(Found(), strBefore);
        // Committed, and read by this connection too before the end.
        ASSERT_EQ(Exec(m_db, "BEGIN"), SQLITE_OK);
        ASSERT_EQ(Fill(m_db, 101, 3000), SQLITE_OK);
        ASSERT_EQ(Exec(m_db, "COMMIT"), SQLITE_OK);
        EXPECT_EQ(Found(), "3100 4806550.0 3100000.0 ok");
        ASSERT_EQ(Exec(m_db, "BEGIN; DELETE FROM t WHERE n%2=0; UPDATE t SET v='x' WHERE n%3=0; COMMIT"), SQLITE_OK);
    }
    const CWriteBehind::SCounts after = CWriteBehind::Counts();
    EXPECT_GT(after.nWrites - before.nWrites, 200) << "the pages went behind";
    const std::string strAfter = Found();
    EXPECT_EQ(strAfter, "1550 2402500.0 1033517.0 ok");
    // The connection goes on with the file's own methods.
    ASSERT_EQ(Fill(m_db, 5000, 10), SQLITE_OK);
    EXPECT_EQ(Found(), "1560 2452545.0 1043517.0 ok");
}

TEST_F(CWriteBehindTest, AProcessKilledHalfWayLeavesTheFileAsItWas)
{
    ASSERT_EQ(Fill(m_db, 1, 100), SQLITE_OK);
    const std::string strBefore = Found();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    ASSERT_TRUE(KillForkedChildWhenReady([&](const std::function<void()>& fnReady) {
        sqlite3* pDb = Open();
        (void)Exec(pDb, "PRAGMA cache_size=8; PRAGMA synchronous=OFF");
        CWriteBehind behind(pDb);
        // Pages on their way when it dies: its journal vouches for them.
        if (behind.IsOn() && Exec(pDb, "BEGIN") == SQLITE_OK && Fill(pDb, 101, 3000) == SQLITE_OK &&
            Exec(pDb, "DELETE FROM t WHERE n<50") == SQLITE_OK)
            fnReady();
    })) << "the child filled half its table";
    EXPECT_EQ(Found(), strBefore);
}

TEST_F(CWriteBehindTest, AWriteThatFailsFailsTheCommit)
{
    ASSERT_EQ(Fill(m_db, 1, 100), SQLITE_OK);
    const std::string strBefore = Found();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // In a process of its own, whose file size is bounded: the writes past
    // the bound fail on the thread.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::alarm(60);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4 << 20, 4 << 20};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        sqlite3* pDb = Open();
        // Nothing but the database file grows past the bound.
        (void)Exec(pDb, "PRAGMA cache_size=8; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY");
        int rc = SQLITE_OK;
        {
            CWriteBehind behind(pDb);
            if (!behind.IsOn() || Exec(pDb, "BEGIN") != SQLITE_OK)
                ::_exit(255);
            rc = Fill(pDb, 101, 8000);
            if (rc == SQLITE_OK)
                rc = Exec(pDb, "COMMIT");
            if (rc != SQLITE_OK)
                (void)Exec(pDb, "ROLLBACK");
        }
        sqlite3_close_v2(pDb);
        ::_exit(rc & 0xFF);
    }
    int nStatus = -1;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus));
    const int rc = WEXITSTATUS(nStatus);
    EXPECT_TRUE(rc == SQLITE_IOERR || rc == SQLITE_FULL) << "the fill or its commit failed, as a write: " << rc;
    EXPECT_EQ(Found(), strBefore);
}

}  // namespace
