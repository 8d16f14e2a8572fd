// A run works on the library connection of the thread that started it, lent
// for the run (QORDB32/internal/ThreadConnections.h): runs on different
// pool threads share the starter's connection and see what was committed
// elsewhere before them; the starter reads through a stand-in while a run
// has it and takes it back afterwards, seeing what the run wrote; a run that
// throws gives it back at rest, one that leaves it open loses it; and two
// chains at once never have one connection in two threads' hands.
#include "KELCPNT/ComponentMessages.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/TableDef.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/ViewState.h"
#include "testing/TempRuntime.h"
#include "testing/TestWindow.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{

constexpr UINT WM_PEEK = WM_USER + 91; // sent by a run: the window reads meanwhile

const STableDef& LentDef()
{
    static const STableDef def{"TLent", {{"BARCODE", 'C', 6}, {"SURNAME", 'C', 12}}, {{"BARCODE"}}, {}};
    return def;
}

// The same table declared with one more field: opening it adds the field.
const STableDef& WiderDef()
{
    static const STableDef def{
        "TLent", {{"BARCODE", 'C', 6}, {"SURNAME", 'C', 12}, {"NOTE", 'C', 10}}, {{"BARCODE"}}, {}};
    return def;
}

class CLentView : public CDBViewOuter
{
public:
    explicit CLentView(const STableDef& def = LentDef()) : CDBViewOuter(def) { SetOrderTo(1); }
    std::string Surname(const char* pszCode) { return Seek(pszCode) ? GetString("SURNAME").str() : "(none)"; }
    void Rename(const char* pszCode, const std::string& strSurname)
    {
        CDBTransaction transaction("rename");
        ASSERT_TRUE(Seek(pszCode));
        ASSERT_TRUE(Lock(0, -1));
        Replace("SURNAME", strSurname.c_str());
        ReplaceRecord();
        Unlock(-1);
        transaction.Commit();
    }
    qordb::CConnection* Conn() { return qordb::ConnectionOf(*this).get(); }
};

// A run whose work the test gives; the test owns it (it outlives its run).
class CLentRun : public CQorComponent
{
public:
    explicit CLentRun(std::function<void(CLentRun&)> fn) : CQorComponent("9103", 1, false), m_fn(std::move(fn)) {}
    void Run() override
    {
        thread = std::this_thread::get_id();
        if (!view.MustUse(1, 1))
            return;
        pConn = view.Conn();
        nFields = view.GetFieldCount();
        m_fn(*this);
        m_bSucceeded = 1;
    }

    CLentView view;
    qordb::CConnection* pConn = nullptr;
    int nFields = 0; // of the table, as the run's view found it
    std::thread::id thread;
    std::string strRead;
    sqlite3_stmt* pOpen = nullptr; // a statement left part-way past the run

private:
    std::function<void(CLentRun&)> m_fn;
};

class CLentConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home.emplace();
        ASSERT_FALSE(Home().empty());
        ASSERT_TRUE(m_view.MustUse(1, 1));
        for (const char* pszCode : {"A1", "B1", "B2"})
        {
            ASSERT_TRUE(m_view.AppendBlank());
            m_view.Replace("BARCODE", pszCode);
            m_view.Replace("SURNAME", "0");
            m_view.ReplaceRecord();
        }
        m_pOwn = m_view.Conn();
    }
    void TearDown() override
    {
        (void)CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs);
        m_view.Close();
        m_home.reset();
    }

    // Commits strSql from a connection of its own, as another workstation.
    void Elsewhere(const std::string& strSql)
    {
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open((Home() + "/LZEMAR/library.db").c_str(), &pDb), SQLITE_OK);
        sqlite3_busy_timeout(pDb, 5000);
        EXPECT_EQ(sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
        sqlite3_close(pDb);
    }

    // Starts run from this (the window's) thread and waits for the window
    // to hear of its end.
    bool RunToEnd(CLentRun& run)
    {
        const size_t nDone = m_window.Count(WM_COMPONENT_DONE);
        run.UpdateState(nullptr);
        if (!run.Invoke(m_window.GetSafeHwnd()))
            return false;
        return m_window.WaitFor([&] { return m_window.Count(WM_COMPONENT_DONE) > nDone; });
    }

    const std::string& Home() const { return m_home->Home(); }
    std::optional<CTempLibraryHome> m_home;
    CTestWindow m_window;
    CLentView m_view;                     // the window thread's view
    qordb::CConnection* m_pOwn = nullptr; // the window thread's connection
};

bool AtRest(qordb::CConnection& c)
{
    return c.nReadDepth == 0 && c.nTxDepth == 0 && sqlite3_txn_state(c.Db(), nullptr) == SQLITE_TXN_NONE;
}

TEST_F(CLentConnectionTest, RunsOnDifferentPoolThreadsUseTheStartersConnectionAndSeeCommitsMadeBefore)
{
    CLentRun first([](CLentRun& r) { r.strRead = r.view.Surname("A1"); });
    Elsewhere("UPDATE TLENT SET SURNAME = 'ELSE1' WHERE BARCODE = 'A1'");
    ASSERT_TRUE(RunToEnd(first));

    // A run started from a thread with no library connection takes the
    // pool's waiting thread and keeps it busy: the next run gets another.
    CEvent release;
    std::atomic<bool> bHolding{false};
    auto* pHolder = new CLentRun([&](CLentRun&) {
        bHolding = true;
        (void)release.Lock(CTestWindow::kDefaultWaitMs);
    });
    std::thread([pHolder] {
        pHolder->UpdateState(nullptr);
        ASSERT_TRUE(pHolder->Invoke());
    }).join();
    ASSERT_TRUE(m_window.WaitFor([&] { return bHolding.load(); }));

    Elsewhere("UPDATE TLENT SET SURNAME = 'ELSE2' WHERE BARCODE = 'A1'");
    CLentRun second([](CLentRun& r) { r.strRead = r.view.Surname("A1"); });
    ASSERT_TRUE(RunToEnd(second));
    release.SetEvent();
    ASSERT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));

    // The thread that ran the first may not have been waiting again yet (a
    // busy machine), and then the holder took a new one and the second may
    // have taken the first's: the threads differ when the holder has the
    // first's.
    if (pHolder->thread == first.thread)
    {
        EXPECT_NE(first.thread, second.thread);
    }
    EXPECT_NE(pHolder->thread, second.thread);
    EXPECT_EQ(first.pConn, m_pOwn);
    EXPECT_EQ(second.pConn, m_pOwn);
    EXPECT_NE(pHolder->pConn, m_pOwn) << "lent to one run at a time";
    EXPECT_EQ(first.strRead, "ELSE1");
    EXPECT_EQ(second.strRead, "ELSE2");
    EXPECT_EQ(m_view.Conn(), m_pOwn) << "taken back";
    delete pHolder;
}

TEST_F(CLentConnectionTest, WhileARunHasItTheStarterReadsThroughAStandInAndThenTakesItBack)
{
    qordb::CConnection* pDuring = nullptr;
    std::string strDuring;
    m_window.OnMessage(WM_PEEK, [&](WPARAM, LPARAM) -> LRESULT {
        pDuring = m_view.Conn();
        strDuring = m_view.Surname("A1");
        return 0;
    });
    m_view.Rename("A1", "BEFORE");
    const HWND hWnd = m_window.GetSafeHwnd();
    CLentRun run([hWnd](CLentRun& r) {
        r.strRead = r.view.Surname("A1");
        (void)::SendMessage(hWnd, WM_PEEK, 0, 0);
        r.view.Rename("A1", "RUN");
    });
    ASSERT_TRUE(RunToEnd(run));
    EXPECT_EQ(run.pConn, m_pOwn);
    EXPECT_EQ(run.strRead, "BEFORE");
    ASSERT_NE(pDuring, nullptr);
    EXPECT_NE(pDuring, m_pOwn) << "a stand-in while the run had it";
    EXPECT_EQ(strDuring, "BEFORE");
    EXPECT_EQ(m_view.Surname("A1"), "RUN");
    EXPECT_EQ(m_view.Conn(), m_pOwn) << "taken back once the run was over";
    EXPECT_FALSE(qordb::CConnection::ThreadHasStandIn());
    // The window's own writes go on through it.
    m_view.Rename("A1", "AFTER");
    EXPECT_EQ(m_view.Surname("A1"), "AFTER");
}

// Who adds a field to the table decides whether the window's connection,
// which keeps the layouts it read, may be lent: its own change keeps them
// current; after another connection's, the run takes a connection of its
// own and reads the layout afresh, and the window goes on as without loans.
class CLentLayoutTest;
struct SLayoutChange
{
    const char* pszWho;
    void (*pfnChange)(CLentLayoutTest& test);
    bool bLent;
    friend void PrintTo(const SLayoutChange& c, std::ostream* pOut) { *pOut << c.pszWho; }
};

class CLentLayoutTest : public CLentConnectionTest, public ::testing::WithParamInterface<SLayoutChange>
{
public:
    // Opens the table with the wider declaration on the calling thread.
    static void Widen()
    {
        CLentView wider(WiderDef());
        ASSERT_TRUE(wider.MustUse(1, 1));
    }
    void AddFieldElsewhere()
    {
        Elsewhere("ALTER TABLE TLENT ADD COLUMN NOTE; INSERT INTO _qor_field VALUES('TLENT', 2, 'NOTE', 'C', 10, 0)");
    }
};

TEST_P(CLentLayoutTest, ARunSeesALayoutChangedBeforeItWhoeverChangedIt)
{
    CLentRun before([](CLentRun&) {});
    ASSERT_TRUE(RunToEnd(before));
    ASSERT_EQ(before.pConn, m_pOwn);
    ASSERT_EQ(before.nFields, 2);

    GetParam().pfnChange(*this);
    CLentRun run([](CLentRun& r) { r.strRead = r.view.Surname("A1"); });
    ASSERT_TRUE(RunToEnd(run));
    EXPECT_EQ(run.nFields, 3);
    EXPECT_EQ(run.strRead, "0");
    EXPECT_EQ(run.pConn == m_pOwn, GetParam().bLent);
    // The window reads and writes on through its own connection.
    m_view.Rename("A1", "AFTER");
    EXPECT_EQ(m_view.Surname("A1"), "AFTER");
    EXPECT_EQ(m_view.Conn(), m_pOwn);
}

INSTANTIATE_TEST_SUITE_P(
    Who, CLentLayoutTest,
    ::testing::Values(
        SLayoutChange{"TheWindowItself", [](CLentLayoutTest&) { CLentLayoutTest::Widen(); }, true},
        SLayoutChange{"AnotherWorkstation", [](CLentLayoutTest& t) { t.AddFieldElsewhere(); }, false},
        SLayoutChange{"AnotherThreadOfTheProcess", [](CLentLayoutTest&) { std::thread(&CLentLayoutTest::Widen).join(); },
                      false}),
    [](const ::testing::TestParamInfo<SLayoutChange>& info) { return std::string(info.param.pszWho); });

struct SEnding
{
    const char* pszWhat;
    std::function<void(CLentRun&)> fn;
    bool bBack; // the starter has its connection back; else it took another
};

TEST_F(CLentConnectionTest, HowARunEndsDecidesWhetherTheStarterGetsItsConnectionBack)
{
    const SEnding aCases[] = {
        {"a run that ends", [](CLentRun& r) { r.view.Rename("A1", "ENDS"); }, true},
        {"a run that throws after its write and a seek",
         [](CLentRun& r) {
             r.view.Rename("A1", "THROWS");
             r.strRead = r.view.Surname("B1");
             throw std::runtime_error("the run broke");
         },
         true},
        {"a run that throws inside a transaction",
         [](CLentRun& r) {
             r.view.Rename("A1", "COMMITTED");
             CDBTransaction transaction("rename");
             ASSERT_TRUE(r.view.Seek("A1"));
             ASSERT_TRUE(r.view.Lock(0, -1));
             r.view.Replace("SURNAME", "ROLLED BACK");
             r.view.ReplaceRecord();
             r.view.Unlock(-1);
             throw std::runtime_error("the run broke");
         },
         true},
        {"a run that leaves a read open",
         [](CLentRun& r) {
             r.view.Rename("A1", "LEFT OPEN");
             ASSERT_EQ(sqlite3_prepare_v2(r.pConn->Db(), "SELECT SURNAME FROM TLENT", -1, &r.pOpen, nullptr),
                       SQLITE_OK);
             ASSERT_EQ(sqlite3_step(r.pOpen), SQLITE_ROW);
         },
         false},
    };
    const char* aExpected[] = {"ENDS", "THROWS", "COMMITTED", "LEFT OPEN"};
    for (size_t i = 0; i < std::size(aCases); ++i)
    {
        const SEnding& c = aCases[i];
        SCOPED_TRACE(c.pszWhat);
        qordb::CConnection* pOwn = m_view.Conn();
        CLentRun run(c.fn);
        ASSERT_TRUE(RunToEnd(run));
        EXPECT_EQ(run.pConn, pOwn) << "the run had the starter's";
        EXPECT_EQ(m_view.Surname("A1"), aExpected[i]);
        EXPECT_EQ(m_view.Conn() == pOwn, c.bBack);
        EXPECT_TRUE(AtRest(*m_view.Conn()));
        // The window's own writes go on through whichever it has now.
        m_view.Rename("B2", c.pszWhat);
        EXPECT_EQ(m_view.Surname("B2"), std::string(c.pszWhat).substr(0, 12));
        // Nobody uses a connection lost so: its statement ends here, and
        // it closes or goes to the pool with the run's view.
        sqlite3_finalize(run.pOpen);
    }
}

// Two chains of two links each, started over and over from the window's
// thread without waiting, while that thread reads: one chain has the
// window's connection, the other one of its own; no connection is ever in
// two threads' hands, and every count is right.
TEST_F(CLentConnectionTest, TwoChainsAtOnceNeverShareAConnectionBetweenThreads)
{
    std::mutex mutex;
    std::map<qordb::CConnection*, std::thread::id> mapInUse; // guarded by mutex
    std::atomic<int> nClashes{0};
    const auto take = [&](qordb::CConnection* p) {
        std::lock_guard lock(mutex);
        if (!mapInUse.emplace(p, std::this_thread::get_id()).second)
            ++nClashes;
    };
    const auto give = [&](qordb::CConnection* p) {
        std::lock_guard lock(mutex);
        mapInUse.erase(p);
    };
    // One link: counts its chain's record up by one in a transaction.
    struct SLink : CLentRun
    {
        SLink(const char* pszCode, int nStep, std::function<void(qordb::CConnection*)>& fnTake,
              std::function<void(qordb::CConnection*)>& fnGive)
            : CLentRun([this](CLentRun& r) { Work(r); }), m_pszCode(pszCode), m_nStep(nStep), m_take(fnTake),
              m_give(fnGive)
        {
        }
        void Work(CLentRun& r)
        {
            m_take(r.pConn);
            const int n = std::atoi(r.view.Surname(m_pszCode).c_str());
            r.view.Rename(m_pszCode, std::to_string(n + 1));
            m_give(r.pConn);
            if (m_nStep == 0)
            {
                auto* pNext = new SLink(m_pszCode, 1, m_take, m_give);
                pNext->UpdateState(nullptr);
                if (!pNext->InvokeNext())
                    delete pNext;
            }
        }
        void Post() override { delete this; }
        const char* m_pszCode;
        int m_nStep;
        std::function<void(qordb::CConnection*)>& m_take;
        std::function<void(qordb::CConnection*)>& m_give;
    };
    std::function<void(qordb::CConnection*)> fnTake = take;
    std::function<void(qordb::CConnection*)> fnGive = give;
    constexpr int kRounds = 40;
    for (int i = 0; i < kRounds; ++i)
    {
        for (const char* pszCode : {"B1", "B2"})
        {
            auto* pHead = new SLink(pszCode, 0, fnTake, fnGive);
            pHead->UpdateState(nullptr);
            ASSERT_TRUE(pHead->Invoke());
        }
        // The window reads meanwhile, through whichever connection it has.
        qordb::CConnection* p = m_view.Conn();
        take(p);
        (void)m_view.Surname("A1");
        give(p);
        ASSERT_TRUE(m_window.WaitFor([] { return CQorComponent::WaitForInvoked(0); }));
    }
    EXPECT_EQ(nClashes.load(), 0);
    EXPECT_EQ(m_view.Surname("B1"), std::to_string(2 * kRounds));
    EXPECT_EQ(m_view.Surname("B2"), std::to_string(2 * kRounds));
    EXPECT_TRUE(AtRest(*m_view.Conn()));
}

} // namespace
