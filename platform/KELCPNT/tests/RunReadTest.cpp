// A framework run's reads of the library share one read kept open across
// its seeks (QORDB32/internal/ThreadConnections.h): the read ends before the
// run waits for a SendMessage's answer (an operator's prompt never holds it
// open), a seek after the wait sees what was committed meanwhile, the next
// run sees what was committed between runs, and a run that throws leaves no
// read open, even with its views still held.
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBView.h"
#include "QORDB32/TableDef.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/ViewState.h"
#include "testing/TempRuntime.h"
#include "testing/TestWindow.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace
{

constexpr UINT WM_RENAME = WM_USER + 81; // sent by the run: the window renames A1 elsewhere

const STableDef& PooledReaderDef()
{
    static const STableDef def{"TPooled", {{"BARCODE", 'C', 6}, {"SURNAME", 'C', 12}}, {{"BARCODE"}}, {}};
    return def;
}

class CPooledReader : public CDBViewOuter
{
public:
    CPooledReader() : CDBViewOuter(PooledReaderDef()) { SetOrderTo(1); }
    std::string Surname(const char* pszCode)
    {
        return Seek(pszCode) ? GetString("SURNAME").str() : std::string("(none)");
    }
    bool ReadOpen() { return !sqlite3_get_autocommit(qordb::ConnectionOf(*this)->Db()); }
};

// Seeks A1, asks the window (which renames A1 meanwhile), seeks again; the
// test owns it, and its view outlives the run.
class CReadingRun : public CQorComponent
{
public:
    CReadingRun(HWND hWnd, bool bThrow) : CQorComponent("9102", 1, false), m_hWnd(hWnd), m_bThrow(bThrow) {}

    void Run() override
    {
        if (!m_view.MustUse(0, 1))
            return;
        strBefore = m_view.Surname("A1");
        bOpenBefore = m_view.ReadOpen();
        (void)::SendMessage(m_hWnd, WM_RENAME, 0, 0);
        bOpenAfterWait = m_view.ReadOpen();
        strAfter = m_view.Surname("A1");
        if (m_bThrow)
            throw std::runtime_error("the run broke");
        m_bSucceeded = 1;
    }

    std::string strBefore, strAfter;
    bool bOpenBefore = false;
    bool bOpenAfterWait = true;
    CPooledReader m_view;

private:
    HWND m_hWnd;
    bool m_bThrow;
};

class CRunReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home.emplace();
        ASSERT_FALSE(Home().empty());
        CPooledReader v;
        ASSERT_TRUE(v.MustUse(1, 1));
        ASSERT_TRUE(v.AppendBlank());
        v.Replace("BARCODE", "A1");
        v.Replace("SURNAME", "NAME0");
        v.ReplaceRecord();
    }
    void TearDown() override
    {
        (void)CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs);
        m_home.reset();
    }

    // Opens a connection of its own, as another workstation.
    sqlite3* Elsewhere()
    {
        sqlite3* pDb = nullptr;
        EXPECT_EQ(sqlite3_open((Home() + "/LZEMAR/library.db").c_str(), &pDb), SQLITE_OK);
        sqlite3_busy_timeout(pDb, 5000);
        // Read first: the connection takes to the WAL when it first reads.
        EXPECT_EQ(sqlite3_exec(pDb, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr), SQLITE_OK);
        return pDb;
    }
    void Rename(int n)
    {
        sqlite3* pDb = Elsewhere();
        const std::string strSql = "UPDATE TPOOLED SET SURNAME = 'NAME" + std::to_string(n) + "'";
        EXPECT_EQ(sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
        sqlite3_close(pDb);
    }
    // Copies the whole WAL back and empties it without waiting: false while
    // a read uses it.
    bool WalCanBeEmptied()
    {
        sqlite3* pDb = Elsewhere();
        sqlite3_busy_timeout(pDb, 0);
        int nLog = -1;
        const int rc = sqlite3_wal_checkpoint_v2(pDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &nLog, nullptr);
        sqlite3_close(pDb);
        return rc == SQLITE_OK && nLog == 0;
    }

    const std::string& Home() const { return m_home->Home(); }
    std::optional<CTempLibraryHome> m_home;
};

TEST_F(CRunReadTest, ARunsReadEndsBeforeItWaitsAndEveryRunSeesWhatWasCommittedBefore)
{
    CTestWindow window;
    int nName = 0;
    bool bEmptiedDuringWait = false;
    window.OnMessage(WM_RENAME, [&](WPARAM, LPARAM) -> LRESULT {
        // The run waits for this answer: its read must not hold the WAL.
        bEmptiedDuringWait = WalCanBeEmptied();
        Rename(++nName);
        return 0;
    });
    for (bool bThrow : {false, true})
    {
        SCOPED_TRACE(bThrow ? "a run that throws" : "a run that ends");
        ASSERT_TRUE(WalCanBeEmptied());
        Rename(++nName); // between runs: the read begins on frames of the WAL
        const std::string strBefore = "NAME" + std::to_string(nName);
        auto pRun = std::make_unique<CReadingRun>(window.GetSafeHwnd(), bThrow);
        pRun->UpdateState(nullptr);
        ASSERT_TRUE(pRun->Invoke());
        ASSERT_TRUE(window.WaitFor([&] { return !pRun->IsRunning(); }));
        ASSERT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
        EXPECT_EQ(pRun->strBefore, strBefore) << "a commit made between runs";
        EXPECT_TRUE(pRun->bOpenBefore) << "the read is kept after the seek";
        EXPECT_FALSE(pRun->bOpenAfterWait) << "the read ended before the wait";
        EXPECT_TRUE(bEmptiedDuringWait);
        EXPECT_EQ(pRun->strAfter, "NAME" + std::to_string(nName)) << "a commit made during the wait";
        EXPECT_EQ(pRun->m_bSucceeded, bThrow ? 0 : 1);
        // The run is over and its view still held: no read is left open.
        EXPECT_TRUE(WalCanBeEmptied());
    }
}

} // namespace
