// The read a framework run keeps open across its seeks (CRunReadScope): the
// seeks share it while nothing is committed, every commit made before a
// seek is seen by it, a write of the run's own still works and is durable
// at once, and the read ends before the thread blocks waiting for another,
// when it grows old, and when the scope ends, an exception included. Each
// case runs on a thread of its own, as a framework run does (the test's main
// thread is the UI thread).
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/TableDef.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/ThreadConnections.h"
#include "QORDB32/internal/ViewState.h"
#include "testing/TempRuntime.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

const STableDef& RunReaderDef()
{
    static const STableDef def{"TReader", {{"BARCODE", 'C', 6}, {"SURNAME", 'C', 12}}, {{"BARCODE"}}, {}};
    return def;
}

class CRunReader : public CDBViewOuter
{
public:
    CRunReader() : CDBViewOuter(RunReaderDef()) { SetOrderTo(1); }

    // The surname of barcode pszCode, or "(none)".
    std::string Surname(const char* pszCode)
    {
        return Seek(pszCode) ? GetString("SURNAME").str() : std::string("(none)");
    }
    qordb::CConnection& Conn() { return *qordb::ConnectionOf(*this); }
    // A read transaction is open on the view's connection.
    bool ReadOpen() { return !sqlite3_get_autocommit(Conn().Db()); }
};

// A fresh library with reader A1 FIRST; the data directory is home/LZEMAR.
class CRunReadScopeTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_home.emplace();
        ASSERT_FALSE(Home().empty());
        CRunReader v;
        ASSERT_TRUE(v.MustUse(1, 1));
        ASSERT_TRUE(v.AppendBlank());
        v.Replace("BARCODE", "A1");
        v.Replace("SURNAME", "FIRST");
        v.ReplaceRecord();
    }
    void TearDown() override
    {
        m_home.reset();
    }

    std::string LibraryFile() const { return Home() + "/LZEMAR/library.db"; }

    // Commits strSql from a connection of its own, as another workstation.
    void Elsewhere(const std::string& strSql)
    {
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open(LibraryFile().c_str(), &pDb), SQLITE_OK);
        sqlite3_busy_timeout(pDb, 5000);
        EXPECT_EQ(sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
        sqlite3_close(pDb);
    }

    // Copies the whole WAL back and empties it, without waiting: false when
    // a read still uses it, as a read left open would hold the checkpointer.
    bool WalCanBeEmptied()
    {
        sqlite3* pDb = nullptr;
        if (sqlite3_open(LibraryFile().c_str(), &pDb) != SQLITE_OK)
            return false;
        // Read first: the connection takes to the WAL when it first reads.
        int nLog = -1;
        const int rc = sqlite3_exec(pDb, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK
                           ? sqlite3_wal_checkpoint_v2(pDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &nLog, nullptr)
                           : SQLITE_ERROR;
        sqlite3_close(pDb);
        return rc == SQLITE_OK && nLog == 0;
    }

    // Runs fn on a thread of its own and waits for it.
    static void OnRunThread(const std::function<void()>& fn)
    {
        std::thread thread(fn);
        thread.join();
    }

    const std::string& Home() const { return m_home->Home(); }
    std::optional<CTempLibraryHome> m_home;
};

struct SBetween
{
    const char* pszWhat;
    // Done between two seeks of A1, on the run's thread.
    std::function<void(CRunReadScopeTest&, CRunReader&)> fn;
    bool bEndedAtOnce;     // the read is gone before the next seek
    bool bNewRead;         // the next seek reads in a new read transaction
    const char* pszAfter;  // A1's surname that seek reads
};

void Rename(CRunReader& v, const char* pszSurname)
{
    ASSERT_TRUE(v.Seek("A1"));
    ASSERT_TRUE(v.Lock(0, -1));
    v.Replace("SURNAME", pszSurname);
    v.ReplaceRecord();
    v.Unlock(-1);
}

TEST_F(CRunReadScopeTest, ARunsSeeksShareOneReadUntilSomethingMakesItStaleOrWaits)
{
    const SBetween aCases[] = {
        {"nothing", [](CRunReadScopeTest&, CRunReader&) {}, false, false, "FIRST"},
        {"a commit elsewhere",
         [](CRunReadScopeTest& t, CRunReader&) { t.Elsewhere("UPDATE TREADER SET SURNAME = 'SECOND'"); }, false, true,
         "SECOND"},
        {"a write of the run's own", [](CRunReadScopeTest&, CRunReader& v) { Rename(v, "OWN"); }, true, true, "OWN"},
        {"a transaction of the run's own",
         [](CRunReadScopeTest&, CRunReader& v) {
             CDBTransaction transaction("rename");
             Rename(v, "TRANSACTION");
             transaction.Commit();
         },
         true, true, "TRANSACTION"},
        {"the read's time running out",
         [](CRunReadScopeTest&, CRunReader&) {
             std::this_thread::sleep_for(std::chrono::milliseconds(qordb::kRunReadMs + 20));
         },
         false, true, "FIRST"},
        {"a wait for an event",
         [](CRunReadScopeTest&, CRunReader&) {
             CEvent never;
             EXPECT_FALSE(never.Lock(1));
         },
         true, true, "FIRST"},
        {"a wait for a condition",
         [](CRunReadScopeTest&, CRunReader&) {
             int nAsked = 0;
             EXPECT_TRUE(PumpMessagesUntil([&] { return nAsked++ > 0; }, 60000));
         },
         true, true, "FIRST"},
    };
    for (const SBetween& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        Elsewhere("UPDATE TREADER SET SURNAME = 'FIRST'");
        OnRunThread([&] {
            qordb::CRunReadScope scope;
            CRunReader v;
            ASSERT_TRUE(v.MustUse(1, 1));
            EXPECT_EQ(v.Surname("A1"), "FIRST");
            ASSERT_TRUE(v.ReadOpen()) << "the read stays open after the seek";
            const unsigned nRead = v.Conn().nReadSerial;
            c.fn(*this, v);
            EXPECT_EQ(!v.ReadOpen(), c.bEndedAtOnce);
            EXPECT_EQ(v.Surname("A1"), c.pszAfter);
            EXPECT_EQ(v.Conn().nReadSerial != nRead, c.bNewRead);
            EXPECT_TRUE(v.ReadOpen()) << "the next read is kept again";
        });
        // What the run wrote was committed when it wrote it.
        CRunReader v;
        ASSERT_TRUE(v.MustUse(0, 1));
        EXPECT_EQ(v.Surname("A1"), c.pszAfter);
    }
}

// A row another workstation adds between two seeks is found by the second;
// a statement the run makes outside a seek sees it too.
TEST_F(CRunReadScopeTest, ARowAddedElsewhereIsFoundByTheNextSeek)
{
    OnRunThread([&] {
        qordb::CRunReadScope scope;
        CRunReader v;
        ASSERT_TRUE(v.MustUse(0, 1));
        EXPECT_EQ(v.Surname("B2"), "(none)");
        Elsewhere("INSERT INTO TREADER(_del, BARCODE, SURNAME, _k1) VALUES (0, 'B2', 'ADDED', 'B2    ')");
        EXPECT_EQ(v.Surname("B2"), "ADDED");
        EXPECT_EQ(v.RecCount(), 2);
    });
}

// The read the scope kept ends with it, also when the run throws: the WAL
// can be emptied then, where the open read held it.
TEST_F(CRunReadScopeTest, TheReadEndsWithTheScopeAlsoWhenTheRunThrows)
{
    for (bool bThrow : {false, true})
    {
        SCOPED_TRACE(bThrow ? "the run throws" : "the run ends");
        // The read begins on frames of the WAL, which it then holds.
        const std::string strHeld = bThrow ? "HELD1" : "HELD0";
        ASSERT_TRUE(WalCanBeEmptied());
        Elsewhere("UPDATE TREADER SET SURNAME = '" + strHeld + "'");
        OnRunThread([&] {
            CRunReader v;
            ASSERT_TRUE(v.MustUse(0, 1));
            try
            {
                qordb::CRunReadScope scope;
                {
                    qordb::CRunReadScope inner;
                    EXPECT_EQ(v.Surname("A1"), strHeld);
                }
                EXPECT_TRUE(v.ReadOpen()) << "an inner scope's end leaves the outer one's read";
                EXPECT_FALSE(WalCanBeEmptied()) << "the open read holds the WAL";
                if (bThrow)
                    throw std::runtime_error("the run broke");
            }
            catch (const std::runtime_error&)
            {
            }
            EXPECT_FALSE(v.ReadOpen());
            EXPECT_TRUE(WalCanBeEmptied());
            // Without a scope a seek is a read of its own again.
            EXPECT_EQ(v.Surname("A1"), strHeld);
            EXPECT_FALSE(v.ReadOpen());
        });
    }
}

// A thread's connection goes to the engine's pool when the thread ends (or
// a framework run does), and the next thread takes it: a layout another
// workstation changed while the connection was in use, after it had read
// it, is read again by the next taker.
TEST_F(CRunReadScopeTest, ALayoutChangedElsewhereWhileAConnectionWasInUseIsReadAgainByItsNextTaker)
{
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        SCOPED_TRACE(nRun == 0 ? "a connection opened for the thread" : "a connection taken from the pool");
        const std::string strField = "NOTE" + std::to_string(nRun);
        const int nFields = 2 + nRun;
        OnRunThread([&] {
            CRunReader v;
            ASSERT_TRUE(v.MustUse(0, 1));
            EXPECT_EQ(v.GetFieldCount(), nFields);
            Elsewhere("ALTER TABLE TREADER ADD COLUMN \"" + strField + "\"; INSERT INTO _qor_field VALUES('TREADER', " +
                      std::to_string(nFields) + ", '" + strField + "', 'C', 6, 0)");
        });
        OnRunThread([&] {
            CRunReader v;
            ASSERT_TRUE(v.MustUse(0, 1));
            EXPECT_EQ(v.GetFieldCount(), nFields + 1);
            EXPECT_EQ(v.GetFieldLength(strField.c_str()), 6);
        });
    }
}

} // namespace
