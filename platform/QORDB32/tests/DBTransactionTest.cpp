// The transaction object, appends written whole, busy answers, the record
// read again under its lock, and tables exported and imported, on the one
// library database.
#include "QORDB32/DBTransaction.h"

#include "QORDB32/CommitBatch.h"
#include "QORDB32/DBView.h"
#include "QORDB32/IndexesAfterFill.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/ViewState.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/TempView.h"
#include "testing/ChildProcess.h"
#include "testing/SqliteProbe.h"
#include "testing/TempRuntime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

const STableDef& ItemDef()
{
    static const STableDef def{"TItem", {{"CODE", 'C', 6}, {"STATUS", 'C', 1}}, {{"CODE"}}, {}};
    return def;
}

const STableDef& HistDef()
{
    static const STableDef def{"THist", {{"CODE", 'C', 6}, {"NOTE", 'C', 10}}, {{"CODE"}}, {}};
    return def;
}

class CItem : public CDBViewOuter
{
public:
    CItem() : CDBViewOuter(ItemDef()) { SetOrderTo(1); }
};

class CHist : public CDBViewOuter
{
public:
    CHist() : CDBViewOuter(HistDef()) { SetOrderTo(1); }
};

// A connection of its own to the library database, as another workstation
// has one.
class CDirect
{
public:
    explicit CDirect(const std::string& strPath)
    {
        sqlite3_open_v2(strPath.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~CDirect() { sqlite3_close_v2(m_db); }
    bool Exec(const char* pszSql) { return sqlite3_exec(m_db, pszSql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    long Count(const std::string& strSql)
    {
        sqlite3_stmt* p = nullptr;
        long n = -1;
        if (sqlite3_prepare_v2(m_db, strSql.c_str(), -1, &p, nullptr) == SQLITE_OK && sqlite3_step(p) == SQLITE_ROW)
            n = sqlite3_column_int(p, 0);
        sqlite3_finalize(p);
        return n;
    }
    sqlite3* m_db = nullptr;
};

class CDBTransactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home.emplace();
        ASSERT_FALSE(Home().empty());
        CDBTransaction::SetBusyTimeout(200);
        // Items A1 (record 1) and A2 (record 2), both "S"; one history record.
        CItem item;
        ASSERT_TRUE(item.MustUse(1, 1));
        for (const char* psz : {"A1", "A2"})
        {
            item.AppendBlank();
            item.Replace("CODE", psz);
            item.Replace("STATUS", "S");
            item.ReplaceRecord();
        }
        CHist hist;
        ASSERT_TRUE(hist.MustUse(1, 1));
        hist.AppendBlank();
        hist.Replace("CODE", "H0");
        hist.ReplaceRecord();
    }
    void TearDown() override
    {
        CDBTransaction::SetBusyTimeout(2000);
        m_home.reset();
    }
    std::string Library() const { return Home() + "/LZEMAR/library.db"; }
    // Imports the pack strFile; what the refusal said (empty: none).
    static std::string ImportRefusal(const std::string& strFile)
    {
        try
        {
            CDBViewOuter::ImportTables(strFile.c_str());
        }
        catch (const CException& e)
        {
            return e.what();
        }
        return {};
    }
    // The table's live codes and statuses in record order, as another
    // workstation reads them.
    std::string Stored(const char* pszTable)
    {
        CDirect db(Library());
        std::string s;
        sqlite3_stmt* p = nullptr;
        const std::string strSql = std::string("SELECT CODE, ") + (std::string(pszTable) == "TITEM" ? "STATUS" : "NOTE") +
                                   " FROM " + pszTable + " WHERE _del=0 ORDER BY _recno";
        if (sqlite3_prepare_v2(db.m_db, strSql.c_str(), -1, &p, nullptr) != SQLITE_OK)
            return "?";
        while (sqlite3_step(p) == SQLITE_ROW)
        {
            const char* a = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
            const char* b = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
            s += std::string(a ? a : "") + "/" + (b ? b : "") + " ";
        }
        sqlite3_finalize(p);
        return s;
    }
    long LogRecords() { return CDirect(Library()).Count("SELECT count(*) FROM LCHGLOG"); }
    const std::string& Home() const { return m_home->Home(); }
    std::optional<CTempLibraryHome> m_home;
};

// A return-like change: the item's status and a history record, logged.
void Change(CItem& item, CHist& hist)
{
    ASSERT_TRUE(item.Seek("A1"));
    item.Replace("STATUS", "F");
    item.ReplaceRecord();
    hist.AppendBlank();
    hist.Replace("CODE", "A1");
    hist.Replace("NOTE", "returned");
    hist.ReplaceRecord();
}

TEST_F(CDBTransactionTest, WholeOrAbsent)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(CItem&, CHist&)> fnRun;  // may throw
        bool bWritten;
    };
    const std::vector<SCase> aCases = {
        {"committed", [](CItem& i, CHist& h) {
             CDBTransaction tx("return");
             Change(i, h);
             tx.Commit();
         }, true},
        {"left by an exception", [](CItem& i, CHist& h) {
             CDBTransaction tx("return");
             Change(i, h);
             throw CQorException(4, "the desk failed", "Test");
         }, false},
        {"left without Commit", [](CItem& i, CHist& h) {
             CDBTransaction tx("return");
             Change(i, h);
         }, false},
        {"nested, both committed", [](CItem& i, CHist& h) {
             CDBTransaction outer("return");
             {
                 CDBTransaction inner("history");
                 Change(i, h);
                 inner.Commit();
             }
             outer.Commit();
         }, true},
        {"nested, the outer not committed", [](CItem& i, CHist& h) {
             CDBTransaction outer("return");
             {
                 CDBTransaction inner("history");
                 Change(i, h);
                 inner.Commit();
             }
         }, false},
        {"nested, the inner not committed", [](CItem& i, CHist& h) {
             CDBTransaction outer("return");
             {
                 CDBTransaction inner("history");
                 Change(i, h);
             }
             outer.Commit();  // throws: the whole was rolled back
         }, false},
        {"a record buffer changed inside and not yet written", [](CItem& i, CHist& h) {
             CDBTransaction tx("return");
             Change(i, h);
             ASSERT_TRUE(i.Seek("A2"));
             i.Replace("STATUS", "F");
             tx.Commit();  // writes it
         }, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        if (&c != &aCases.front())
        {
            TearDown();  // a fresh library for each case
            SetUp();
        }
        {
            CItem item;
            CHist hist;
            ASSERT_TRUE(item.MustUse(1, 1));
            ASSERT_TRUE(hist.MustUse(1, 1));
            ASSERT_TRUE(item.OpenLogFile("return"));
            ASSERT_TRUE(hist.OpenLogFile("return"));
            const long nLog = LogRecords();
            try
            {
                c.fnRun(item, hist);
            }
            catch (const CQorException&)
            {
            }
            EXPECT_FALSE(CDBTransaction::IsActive());
            if (c.bWritten)
            {
                EXPECT_EQ(Stored("THIST"), "H0/ A1/returned ");
                EXPECT_NE(Stored("TITEM").find("A1/F"), std::string::npos);
                EXPECT_EQ(LogRecords(), nLog + 4 + (std::string(c.pszName).find("buffer") != std::string::npos ? 1 : 0))
                    << "an edit, an append with its two fields";
            }
            else
            {
                EXPECT_EQ(Stored("TITEM"), "A1/S A2/S ");
                EXPECT_EQ(Stored("THIST"), "H0/ ");
                EXPECT_EQ(LogRecords(), nLog) << "the log records went with their changes";
                // The views stand where they stood, on the stored records.
                EXPECT_EQ(item.GetString("STATUS"), "S");
                EXPECT_EQ(hist.RecNo(), -1);
            }
            // Writing goes on normally after either end.
            hist.AppendBlank();
            hist.Replace("CODE", "Z9");
            hist.ReplaceRecord();
            EXPECT_NE(Stored("THIST").find("Z9/"), std::string::npos);
            item.CloseLogFile();
            hist.CloseLogFile();
        }
    }
}

TEST_F(CDBTransactionTest, ARolledBackViewStandsWhereItStoodWithItsStoredRecord)
{
    CItem item;
    ASSERT_TRUE(item.MustUse(1, 1));
    ASSERT_TRUE(item.Seek("A2"));
    {
        CDBTransaction tx("change two items");
        item.Replace("STATUS", "X");
        item.ReplaceRecord();
        ASSERT_TRUE(item.Seek("A1"));
        item.Delete();
        item.AppendBlank();
        item.Replace("CODE", "A3");
        EXPECT_GT(item.RecNo(), 2);
    }
    EXPECT_EQ(item.RecNo(), 2);
    EXPECT_EQ(item.GetString("CODE"), "A2");
    EXPECT_EQ(item.GetString("STATUS"), "S");
    EXPECT_FALSE(item.IsDeleted());
    EXPECT_TRUE(item.Skip(-1)) << "navigation goes on from there";
    EXPECT_EQ(item.GetString("CODE"), "A1");
    EXPECT_FALSE(item.IsDeleted());
    EXPECT_FALSE(item.Seek("A3"));
    EXPECT_EQ(Stored("TITEM"), "A1/S A2/S ");
    // The rolled-back append gave no number: the log never saw it either.
    item.AppendBlank();
    item.Replace("CODE", "A4");
    item.ReplaceRecord();
    EXPECT_EQ(item.RecNo(), 3);
}

TEST_F(CDBTransactionTest, AnAppendIsWrittenWithItsFieldsInOneCommit)
{
    CHist hist;
    ASSERT_TRUE(hist.MustUse(1, 1));
    ASSERT_TRUE(hist.OpenLogFile("append"));
    const long nLog = LogRecords();
    hist.AppendBlank();
    hist.Replace("CODE", "N1");
    EXPECT_EQ(Stored("THIST"), "H0/ ") << "nothing, not a blank record, before the fields are written";
    EXPECT_EQ(LogRecords(), nLog);
    hist.ReplaceRecord();
    EXPECT_EQ(Stored("THIST"), "H0/ N1/ ");
    EXPECT_EQ(LogRecords(), nLog + 2) << "A, then the field";

    // Another workstation writing: the append fails whole, with the reason.
    CDirect other(Library());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    hist.AppendBlank();
    hist.Replace("CODE", "N2");
    try
    {
        hist.ReplaceRecord();
        ADD_FAILURE() << "a busy library wrote";
    }
    catch (const CQorException& e)
    {
        EXPECT_STREQ(e.what(), "THist is being updated at another workstation; try again");
    }
    ASSERT_TRUE(other.Exec("COMMIT"));
    EXPECT_EQ(Stored("THIST"), "H0/ N1/ ");
    EXPECT_EQ(LogRecords(), nLog + 2);
    hist.ReplaceRecord();  // the buffer is still there: the same write again
    EXPECT_EQ(Stored("THIST"), "H0/ N1/ N2/ ");
    hist.CloseLogFile();
}

// Another workstation (a second connection here, another process below)
// holds a write: the object and a plain write both fail within the bound.
TEST_F(CDBTransactionTest, BusyIsAnAnswer)
{
    CItem item;
    ASSERT_TRUE(item.MustUse(1, 1));
    ASSERT_TRUE(item.Seek("A1"));
    {
        CDirect other(Library());
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
        try
        {
            CDBTransaction tx("lend");
            ADD_FAILURE() << "began while another workstation writes";
        }
        catch (const CQorException& e)
        {
            const std::string s = e.what();
            EXPECT_EQ(s.find("The library "), 0u) << s;
            EXPECT_NE(s.find(" is being updated at another workstation; try again"), std::string::npos) << s;
        }
        EXPECT_FALSE(CDBTransaction::IsActive());
        item.Replace("STATUS", "L");
        EXPECT_THROW(item.ReplaceRecord(), CQorException);
        ASSERT_TRUE(other.Exec("ROLLBACK"));
    }
    item.ReplaceRecord();  // released: the same write goes through
    {
        CDBTransaction tx("lend");
        ASSERT_TRUE(item.Seek("A2"));
        item.Replace("STATUS", "L");
        item.ReplaceRecord();
        tx.Commit();
    }
    EXPECT_EQ(Stored("TITEM"), "A1/L A2/L ");

    // Another process.
    int aPipe[2];
    ASSERT_EQ(::pipe(aPipe), 0);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(Library().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const char c = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
        (void)!::write(aPipe[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(aPipe[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_THROW(CDBTransaction("lend"), CQorException);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(aPipe[0]);
    ::close(aPipe[1]);
    CDBTransaction tx("lend");  // a killed writer holds nothing
    tx.Commit();
}

// While a write waits for another workstation on the UI thread, windows
// that ask to be repainted are repainted.
TEST_F(CDBTransactionTest, AWindowKeepsPaintingWhileAWriteWaits)
{
    class CCountingWidget : public QWidget
    {
    public:
        int m_nPaints = 0;

    protected:
        void paintEvent(QPaintEvent*) override { ++m_nPaints; }
    };
    CCountingWidget widget;
    widget.resize(100, 100);
    widget.show();
    const QDeadlineTimer deadline(5000);
    while (widget.m_nPaints == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_GT(widget.m_nPaints, 0) << "shown";
    const int nBefore = widget.m_nPaints;

    CItem item;
    ASSERT_TRUE(item.MustUse(1, 1));
    ASSERT_TRUE(item.Seek("A1"));
    CDirect other(Library());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    widget.update();
    item.Replace("STATUS", "L");
    EXPECT_THROW(item.ReplaceRecord(), CQorException);
    EXPECT_GT(widget.m_nPaints, nBefore) << "repainted during the wait, before anything else ran the event loop";
    ASSERT_TRUE(other.Exec("ROLLBACK"));
}

TEST_F(CDBTransactionTest, ALockReadsTheRecordAgain)
{
    CItem desk1, desk2;
    ASSERT_TRUE(desk1.MustUse(1, 1));
    ASSERT_TRUE(desk2.MustUse(1, 1));
    ASSERT_TRUE(desk1.Seek("A1"));
    ASSERT_TRUE(desk1.Seek("A2"));
    ASSERT_TRUE(desk2.Seek("A2"));
    // Changed elsewhere after desk1 read it: the lock brings the change.
    {
        CRecordLock lock(desk2);
        ASSERT_TRUE(lock.IsLocked());
        desk2.Replace("STATUS", "L");
    }
    {
        CRecordLock lock(desk1);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_EQ(desk1.GetString("STATUS"), "L");
        EXPECT_FALSE(desk1.IsDeleted());
    }
    // Deleted elsewhere: the lock shows it deleted.
    ASSERT_TRUE(desk1.Seek("A1"));
    ASSERT_TRUE(desk2.Seek("A1"));
    {
        CDirect other(Library());
        ASSERT_TRUE(other.Exec("UPDATE TITEM SET _del=1, _k1=NULL WHERE CODE='A1'"));
    }
    EXPECT_FALSE(desk1.IsDeleted()) << "as read before";
    ASSERT_TRUE(desk1.Lock(0, -1));
    EXPECT_TRUE(desk1.IsDeleted());
    desk1.Unlock(-1);
    // And packed away altogether.
    desk2.Pack();
    {
        CRecordLock lock(desk2);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_TRUE(desk2.IsDeleted());
    }
}

// Inside a transaction the connection holds the library's write lock:
// what a view read stays as read under its lock unless this connection
// wrote that table since, or another desk wrote before the transaction.
TEST_F(CDBTransactionTest, ALockInsideATransactionSeesEveryChangeMadeSinceTheRead)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(CItem&, CHist&)> fnBetween;  // after the read, before the lock
        const char* pszStatus;  // A1's, under the lock
    };
    const std::vector<SCase> aCases = {
        {"another table written", [](CItem&, CHist& h) {
             h.AppendBlank();
             h.Replace("CODE", "Z1");
             h.ReplaceRecord();
         }, "S"},
        {"the record written through another view", [](CItem& other, CHist&) {
             ASSERT_TRUE(other.Seek("A1"));
             other.Replace("STATUS", "L");
             other.ReplaceRecord();
         }, "L"},
        {"another record of the table written", [](CItem& other, CHist&) {
             ASSERT_TRUE(other.Seek("A2"));
             other.Replace("STATUS", "L");
             other.ReplaceRecord();
         }, "S"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        for (bool bOtherDeskFirst : {false, true})
        {
            SCOPED_TRACE(bOtherDeskFirst ? "another desk wrote A1 before the transaction" : "");
            CItem item, other;
            CHist hist;
            ASSERT_TRUE(item.MustUse(1, 1));
            ASSERT_TRUE(other.MustUse(1, 1));
            ASSERT_TRUE(hist.MustUse(1, 1));
            ASSERT_TRUE(item.Seek("A1"));
            ASSERT_EQ(item.GetString("STATUS"), "S");
            if (bOtherDeskFirst)
            {
                ASSERT_TRUE(CDirect(Library()).Exec("UPDATE TITEM SET STATUS='D' WHERE CODE='A1'"));
            }
            {
                CDBTransaction tx("check");
                c.fnBetween(other, hist);
                CRecordLock lock(item);
                ASSERT_TRUE(lock.IsLocked());
                const bool bOwnWrite = std::string(c.pszStatus) == "L";
                EXPECT_EQ(item.GetString("STATUS"), bOwnWrite ? "L" : bOtherDeskFirst ? "D" : "S");
            }  // rolled back
            ASSERT_TRUE(CDirect(Library()).Exec("UPDATE TITEM SET STATUS='S'"));
        }
    }
}

// A record the view has just written is what its lock holds: as written,
// unless the connection wrote it again through another view; after the
// commit, whatever another desk wrote since.
TEST_F(CDBTransactionTest, ALockRightAfterTheViewsOwnWriteHoldsWhatIsStored)
{
    struct SCase
    {
        const char* pszName;
        bool bAppend;                          // the view appends A3, else edits A1
        std::function<void(CItem&)> fnAfter;  // after the write, before the lock; may commit
        bool bCommit;                          // the transaction commits before the lock
        const char* pszStatus;                 // under the lock
        const char* pszCode;
    };
    const std::vector<SCase> aCases = {
        {"edited", false, nullptr, false, "F", "A1"},
        {"appended", true, nullptr, false, "F", "A3"},
        {"edited, then written through another view", false, [](CItem& other) {
             ASSERT_TRUE(other.Seek("A1"));
             other.Replace("STATUS", "L");
             other.ReplaceRecord();
         }, false, "L", "A1"},
        {"edited with a code longer than its field", false, [](CItem&) {}, false, "F", "A1"},
        {"edited, committed, then written by another desk", false, [this](CItem&) {
             ASSERT_TRUE(CDirect(Library()).Exec("UPDATE TITEM SET STATUS='D' WHERE STATUS='F'"));
         }, true, "D", "A1"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CItem item, other;
        ASSERT_TRUE(item.MustUse(1, 1));
        ASSERT_TRUE(other.MustUse(1, 1));
        {
            CDBTransaction tx("write");
            if (c.bAppend)
            {
                ASSERT_TRUE(item.AppendBlank());
                item.Replace("CODE", "A3");
            }
            else
            {
                ASSERT_TRUE(item.Seek("A1"));
                if (std::string(c.pszName).find("longer") != std::string::npos)
                    item.Replace("CODE", "A1XXXXXXXX");
            }
            item.Replace("STATUS", "F");
            if (!c.bAppend)
                item.ReplaceRecord();  // an append is written by the lock's RecNo
            if (c.bCommit)
                tx.Commit();
            if (c.fnAfter)
                c.fnAfter(other);
            CRecordLock lock(item);
            ASSERT_TRUE(lock.IsLocked());
            EXPECT_EQ(item.GetString("STATUS"), c.pszStatus);
            EXPECT_EQ(item.GetString("CODE", 1), std::string(c.pszName).find("longer") != std::string::npos
                                                     ? std::string("A1XXXX")
                                                     : std::string(c.pszCode));
        }  // rolled back unless committed
        ASSERT_TRUE(CDirect(Library()).Exec("UPDATE TITEM SET STATUS='S', CODE=substr(CODE, 1, 2)"));
    }
}

TEST_F(CDBTransactionTest, ExportedTablesImportWholeOrNotAtAll)
{
    const std::string strFile = Home() + "/transfer.db";
    CDBViewOuter::ExportTables({"TItem", "THIST.D"}, strFile.c_str());
    EXPECT_THROW(CDBViewOuter::ExportTables({"TNone"}, (Home() + "/none.db").c_str()), CQorException);
    {
        CItem item;
        ASSERT_TRUE(item.MustUse(1, 1));
        ASSERT_TRUE(item.Seek("A1"));
        item.Delete();
        item.Pack();
        item.AppendBlank();
        item.Replace("CODE", "B7");
        item.ReplaceRecord();
    }
    const std::string strChanged = Stored("TITEM");
    EXPECT_EQ(strChanged, "A2/S B7/ ");
    // A table the file lacks: nothing changes, not even the tables before it.
    EXPECT_THROW(CDBViewOuter::ImportTables(strFile.c_str(), {"TItem", "TNone"}), CQorException);
    EXPECT_EQ(Stored("TITEM"), strChanged);
    EXPECT_THROW(CDBViewOuter::ImportTables((Home() + "/missing.db").c_str()), CQorException);

    CDBViewOuter::ImportTables(strFile.c_str());
    EXPECT_EQ(Stored("TITEM"), "A1/S A2/S ");
    EXPECT_EQ(Stored("THIST"), "H0/ ");
    CItem item;
    ASSERT_TRUE(item.MustUse(1, 1));
    EXPECT_TRUE(item.Seek("A2"));
    EXPECT_EQ(item.RecNo(), 2);
    item.AppendBlank();
    item.Replace("CODE", "C1");
    item.ReplaceRecord();
    EXPECT_EQ(item.RecNo(), 3) << "numbering goes on from the exported table's";
}

TEST_F(CDBTransactionTest, PackCarryingMoreThanItsTablesIsRefusedAndChangesNothing)
{
    // Each case tampers with a pack that ExportTables made, as a pack from
    // another site could be; the import must refuse it naming the pack and
    // what it holds, and leave the library exactly as it was.
    const struct
    {
        const char* pszWhat;
        const char* pszTamper;
        const char* pszNamed;  // in the message
    } aCases[] = {
        {"a planted trigger",
         "CREATE TRIGGER evil AFTER INSERT ON TITEM BEGIN UPDATE TITEM SET STATUS='X'; END", "trigger evil"},
        {"a planted view", "CREATE VIEW peek AS SELECT * FROM TITEM", "view peek"},
        {"a view in place of the table",
         "ALTER TABLE TITEM RENAME TO T2; CREATE VIEW TITEM AS SELECT * FROM T2", "view TITEM"},
        {"an index the catalogue does not declare", "CREATE INDEX \"TITEM#k9\" ON TITEM(STATUS)", "index TITEM#k9"},
        {"a field name with a quote and a semicolon",
         "UPDATE _qor_field SET name='STATUS\"; DROP TABLE THIST; --' WHERE tbl='TITEM' AND name='STATUS'",
         "STATUS\"; DROP TABLE THIST; --"},
        {"a catalogue that names a field the table lacks",
         "INSERT INTO _qor_field VALUES('TITEM', 2, 'EXTRA', 'C', 5, 0)", "does not match its table"},
        {"a table with a column the catalogue lacks", "ALTER TABLE TITEM ADD COLUMN EXTRA", "does not match its table"},
        {"an index expression the engine cannot use", "UPDATE _qor_index SET expression='CODE+' WHERE tbl='TITEM'",
         "TITEM"},
        {"a field kind the engine does not know", "UPDATE _qor_field SET type='X' WHERE tbl='TITEM' AND pos=1",
         "STATUS"},
    };
    const std::string strBefore = Stored("TITEM");
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const std::string strFile = Home() + "/pack.db";
        CDBViewOuter::ExportTables({"TItem", "THist"}, strFile.c_str());
        {
            CDirect pack(strFile);
            ASSERT_TRUE(pack.Exec(c.pszTamper)) << sqlite3_errmsg(pack.m_db);
        }
        const std::string strMessage = ImportRefusal(strFile);
        EXPECT_NE(strMessage.find(strFile + " cannot be imported"), std::string::npos) << strMessage;
        EXPECT_NE(strMessage.find(c.pszNamed), std::string::npos) << strMessage;
        EXPECT_EQ(Stored("TITEM"), strBefore);
        EXPECT_EQ(Stored("THIST"), "H0/ ");
        CDirect library(Library());
        EXPECT_EQ(library.Count("SELECT count(*) FROM sqlite_schema WHERE type IN ('trigger', 'view')"), 0);
        EXPECT_EQ(library.Count("SELECT count(*) FROM sqlite_schema WHERE tbl_name='TITEM'"), 2);
    }

    // The same pack untouched still comes in, and a loan-like append after
    // it carries on the pack's numbering.
    const std::string strFile = Home() + "/pack.db";
    CDBViewOuter::ExportTables({"TItem"}, strFile.c_str());
    CDBViewOuter::ImportTables(strFile.c_str());
    EXPECT_EQ(Stored("TITEM"), strBefore);
    CItem item;
    ASSERT_TRUE(item.MustUse(1, 1));
    ASSERT_TRUE(item.Seek("A2"));
    item.AppendBlank();
    item.Replace("CODE", "A3");
    item.ReplaceRecord();
    EXPECT_EQ(item.RecNo(), 3);
}

TEST_F(CDBTransactionTest, APacksKeysAreComputedFromItsFieldsAndOnlyLiveOrDeletedMarksComeIn)
{
    // Items A1 to A5, A3 deleted; then the pack's stored keys tampered with
    // as a pack from elsewhere could be. Whatever they say, a seek finds
    // each live item by its code, a walk by the index meets each once and
    // in order, and the deleted one is met by neither.
    {
        CItem item;
        ASSERT_TRUE(item.MustUse(1, 1));
        for (const char* psz : {"A3", "A4", "A5"})
        {
            item.AppendBlank();
            item.Replace("CODE", psz);
            item.Replace("STATUS", "L");
            item.ReplaceRecord();
        }
        ASSERT_TRUE(item.Seek("A3"));
        item.Delete();
    }
    const struct
    {
        const char* pszWhat;
        const char* pszTamper;
    } aCases[] = {
        {"keys that do not match the fields", "UPDATE TITEM SET _k1=CASE CODE WHEN 'A1' THEN 'A4' ELSE 'A1' END"},
        {"every key blanked", "UPDATE TITEM SET _k1=''"},
        {"every key taken away", "UPDATE TITEM SET _k1=NULL"},
        {"a deleted record given a key", "UPDATE TITEM SET _k1=CODE"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const std::string strFile = Home() + "/keys.db";
        CDBViewOuter::ExportTables({"TItem"}, strFile.c_str());
        {
            CDirect pack(strFile);
            ASSERT_TRUE(pack.Exec(c.pszTamper)) << sqlite3_errmsg(pack.m_db);
        }
        CDBViewOuter::ImportTables(strFile.c_str());
        CItem item;
        ASSERT_TRUE(item.MustUse(0, 1));
        EXPECT_EQ(item.RecCount(), 4);
        for (const char* psz : {"A1", "A2", "A4", "A5"})
        {
            ASSERT_TRUE(item.Seek(psz)) << psz;
            EXPECT_EQ(item.GetString("CODE", 1), psz);
        }
        EXPECT_FALSE(item.Seek("A3"));
        std::string strWalk;
        int nSteps = 0;
        for (int bOn = item.GoTop(); bOn && nSteps < 10; bOn = item.Skip(1), ++nSteps)
            strWalk += item.GetString("CODE", 1).str() + " ";
        EXPECT_EQ(strWalk, "A1 A2 A4 A5 ");
    }
}

TEST_F(CDBTransactionTest, LoansOfAPackWithItsKeysBlankedAreFoundByTheirCopiesAsTheDeskSeeksThem)
{
    {
        CLoanBarcode loans;
        ASSERT_TRUE(loans.MustUse(1, 1));
        for (const char* pszCopy : {"C1", "C2", "C3"})
        {
            loans.AppendBlank();
            loans.Replace("BARCODE", pszCopy);
            loans.Replace("BORRCODE", "P1");
            loans.ReplaceRecord();
        }
    }
    const std::string strFile = Home() + "/loans.db";
    CDBViewOuter::ExportTables({"LLoan"}, strFile.c_str());
    {
        // Every key column of the pack blanked.
        CDirect pack(strFile);
        std::string strSet;
        sqlite3_stmt* p = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(pack.m_db, "SELECT name FROM pragma_table_info('LLOAN') WHERE name GLOB '_k*'", -1,
                                     &p, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(p) == SQLITE_ROW)
            strSet += std::string(strSet.empty() ? "" : ", ") + reinterpret_cast<const char*>(sqlite3_column_text(p, 0)) +
                      "=''";
        sqlite3_finalize(p);
        ASSERT_FALSE(strSet.empty());
        ASSERT_TRUE(pack.Exec(("UPDATE LLOAN SET " + strSet).c_str())) << sqlite3_errmsg(pack.m_db);
    }
    CDBViewOuter::ImportTables(strFile.c_str());
    CLoanBarcode loans;
    ASSERT_TRUE(loans.MustUse(0, 1));
    for (const char* pszCopy : {"C1", "C2", "C3"})
    {
        ASSERT_TRUE(loans.Seek(loans.Key(pszCopy))) << pszCopy << " is on loan";
        EXPECT_EQ(loans.GetString("BORRCODE"), "P1");
    }
    EXPECT_FALSE(loans.Seek(loans.Key("C4")));
}

TEST_F(CDBTransactionTest, APackWithADeletionMarkOtherThanZeroOrOneIsRefusedWhole)
{
    // A number other than 0 or 1, a text the column's type keeps as text, a
    // fraction.
    for (const char* pszMark : {"2", "-1", "'T'", "0.5"})
    {
        SCOPED_TRACE(pszMark);
        const std::string strFile = Home() + "/marks.db";
        CDBViewOuter::ExportTables({"TItem", "THist"}, strFile.c_str());
        {
            CDirect pack(strFile);
            ASSERT_TRUE(pack.Exec("UPDATE THIST SET NOTE='changed'"));
            ASSERT_TRUE(pack.Exec((std::string("UPDATE TITEM SET _del=") + pszMark + " WHERE CODE='A2'").c_str()))
                << sqlite3_errmsg(pack.m_db);
        }
        const std::string strMessage = ImportRefusal(strFile);
        EXPECT_NE(strMessage.find(strFile + " cannot be imported"), std::string::npos) << strMessage;
        EXPECT_NE(strMessage.find("record 2 of table TITEM"), std::string::npos) << strMessage;
        EXPECT_EQ(Stored("TITEM"), "A1/S A2/S ");
        EXPECT_EQ(Stored("THIST"), "H0/ ") << "nothing of the pack comes in";
    }
}

TEST_F(CDBTransactionTest, APackWhoseRecordNumbersAreNotWholeUniqueAndInRangeIsRefusedWhole)
{
    // Item A2 (record 2) renumbered as a pack from elsewhere could number
    // it; the pack's history changed too, so that a partial import shows.
    const struct
    {
        const char* pszWhat;
        const char* pszTamper;
        const char* pszNamed;  // in the message, with the pack's name
    } aCases[] = {
        {"below one", "UPDATE TITEM SET _recno=-5 WHERE CODE='A2'", "record -5 of table TITEM"},
        {"zero", "UPDATE TITEM SET _recno=0 WHERE CODE='A2'", "record 0 of table TITEM"},
        {"one past the highest a table holds", "UPDATE TITEM SET _recno=2147483648 WHERE CODE='A2'",
         "record 2147483648 of table TITEM"},
        {"the last SQLite gives", "UPDATE TITEM SET _recno=9223372036854775807 WHERE CODE='A2'",
         "record 9223372036854775807 of table TITEM"},
        // A table whose record number is no row number can hold one twice.
        {"the same number twice",
         "CREATE TABLE T2(_recno, _del, CODE, STATUS, _k1, PRIMARY KEY(_recno, CODE)) WITHOUT ROWID;"
         "INSERT INTO T2 SELECT _recno, _del, CODE, STATUS, _k1 FROM TITEM;"
         "UPDATE T2 SET _recno=1 WHERE CODE='A2';"
         "DROP TABLE TITEM; ALTER TABLE T2 RENAME TO TITEM; CREATE INDEX \"TITEM#k1\" ON TITEM(_k1)",
         "record 1 of table TITEM"},
        {"numbering that goes on past the highest",
         "UPDATE sqlite_sequence SET seq=9223372036854775807 WHERE name='TITEM'", "table TITEM"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const std::string strFile = Home() + "/numbers.db";
        CDBViewOuter::ExportTables({"TItem", "THist"}, strFile.c_str());
        {
            CDirect pack(strFile);
            ASSERT_TRUE(pack.Exec("UPDATE THIST SET NOTE='changed'"));
            ASSERT_TRUE(pack.Exec(c.pszTamper)) << sqlite3_errmsg(pack.m_db);
        }
        const std::string strMessage = ImportRefusal(strFile);
        EXPECT_NE(strMessage.find(strFile + " cannot be imported"), std::string::npos) << strMessage;
        EXPECT_NE(strMessage.find(c.pszNamed), std::string::npos) << strMessage;
        EXPECT_EQ(Stored("TITEM"), "A1/S A2/S ");
        EXPECT_EQ(Stored("THIST"), "H0/ ") << "nothing of the pack comes in";
    }

    // The highest number a table holds comes in, found by its key.
    const std::string strFile = Home() + "/numbers.db";
    CDBViewOuter::ExportTables({"TItem"}, strFile.c_str());
    ASSERT_TRUE(CDirect(strFile).Exec("UPDATE TITEM SET _recno=2147483647 WHERE CODE='A2'"));
    CDBViewOuter::ImportTables(strFile.c_str());
    CItem item;
    ASSERT_TRUE(item.MustUse(1, 1));
    ASSERT_TRUE(item.Seek("A2"));
    EXPECT_EQ(item.RecNo(), 2147483647L);
}

}  // namespace

namespace {

// One desk's work in a child process: n changes, each an item and its
// history record with their log, in one transaction; a busy library is
// tried again. Each change done is reported on fd (its number), then the
// child exits 0.
void Desk(int nDesk, int nChanges, int fd)
{
    CItem item;
    CHist hist;
    item.MustUse(1, 1);
    hist.MustUse(1, 1);
    for (int n = 0; n < nChanges; ++n)
    {
        const std::string strCode = std::to_string(nDesk) + "-" + std::to_string(n);
        for (;;)
        {
            try
            {
                CDBTransaction tx("desk change");
                if (!item.OpenLogFile("desk") || !hist.OpenLogFile("desk"))
                    ::_exit(2);
                item.AppendBlank();
                item.Replace("CODE", strCode.c_str());
                item.Replace("STATUS", "L");
                hist.AppendBlank();
                hist.Replace("CODE", strCode.c_str());
                hist.Replace("NOTE", "lent");
                item.CloseLogFile();
                hist.CloseLogFile();
                tx.Commit();
                break;
            }
            catch (const CQorException&)
            {
                item.CloseLogFile();
                hist.CloseLogFile();
            }
        }
        if (fd >= 0 && ::write(fd, &n, sizeof n) != sizeof n)
            ::_exit(3);
    }
}

}  // namespace

TEST_F(CDBTransactionTest, SeveralDesksWriteTogetherWithoutLosingOrDoublingAChange)
{
    constexpr int kDesks = 4, kChanges = 60;
    CDBTransaction::SetBusyTimeout(50);  // busy answers come fast; the desks try again
    std::vector<pid_t> aChildren;
    for (int d = 0; d < kDesks; ++d)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::alarm(60);  // none hangs
            Desk(d, kChanges, -1);
            ::_exit(0);
        }
        aChildren.push_back(pid);
    }
    for (pid_t pid : aChildren)
    {
        int nStatus = 0;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "a desk died: " << nStatus;
    }
    CDirect db(Library());
    EXPECT_EQ(db.Count("SELECT count(*) FROM TITEM WHERE _del=0"), 2 + kDesks * kChanges);
    EXPECT_EQ(db.Count("SELECT count(DISTINCT CODE) FROM TITEM"), 2 + kDesks * kChanges);
    EXPECT_EQ(db.Count("SELECT count(*) FROM THIST"), 1 + kDesks * kChanges);
    EXPECT_EQ(db.Count("SELECT count(*) FROM LCHGLOG WHERE TYPE='A'"), 2 * kDesks * kChanges);
    // Every logged append names the record it made, holding that code.
    EXPECT_EQ(db.Count("SELECT count(*) FROM LCHGLOG l JOIN TITEM t ON t._recno=l.RECNO "
                       "WHERE l.FNAME='TITEM' AND l.TYPE='E' AND l.FLDNAME='CODE' AND l.DATA='|' || t.CODE"),
              kDesks * kChanges);
    EXPECT_EQ(db.Count("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check='ok'"), 1);
}

TEST_F(CDBTransactionTest, AKilledDeskLeavesOnlyWholeChanges)
{
    for (int nRun = 0; nRun < 20; ++nRun)
    {
        int aPipe[2];
        ASSERT_EQ(::pipe(aPipe), 0);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::close(aPipe[0]);
            ::alarm(60);
            Desk(100 + nRun, 1000000, aPipe[1]);
            ::_exit(0);
        }
        ::close(aPipe[1]);
        // Let it get going, then kill it at some moment of its work.
        std::vector<int> aDone;
        int n = 0;
        const int nWait = 3 + (nRun * 7) % 11;
        while (static_cast<int>(aDone.size()) < nWait && ::read(aPipe[0], &n, sizeof n) == sizeof n)
            aDone.push_back(n);
        ::usleep(static_cast<useconds_t>((nRun * 1931) % 3000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        while (::read(aPipe[0], &n, sizeof n) == sizeof n)
            aDone.push_back(n);
        ::close(aPipe[0]);

        SCOPED_TRACE("run " + std::to_string(nRun));
        CDirect db(Library());
        const std::string strDesk = "'" + std::to_string(100 + nRun) + "-%'";
        const long nItems = db.Count("SELECT count(*) FROM TITEM WHERE CODE LIKE " + strDesk);
        EXPECT_GE(nItems, static_cast<long>(aDone.size())) << "every change reported done is there";
        EXPECT_LE(nItems, static_cast<long>(aDone.size()) + 1) << "at most the one being committed besides";
        EXPECT_EQ(db.Count("SELECT count(*) FROM THIST WHERE CODE LIKE " + strDesk), nItems) << "no half change";
        EXPECT_EQ(db.Count("SELECT count(*) FROM TITEM WHERE CODE='' OR STATUS IS NULL OR STATUS=''"), 0)
            << "no blank record";
        EXPECT_EQ(db.Count("SELECT count(*) FROM LCHGLOG WHERE TYPE='A' AND FNAME='TITEM' AND RECNO IN "
                           "(SELECT _recno FROM TITEM WHERE CODE LIKE " + strDesk + ")"),
                  nItems)
            << "the log agrees";
        EXPECT_EQ(db.Count("SELECT count(*) FROM LCHGLOG WHERE TYPE='A' AND FNAME='TITEM' AND RECNO NOT IN "
                           "(SELECT _recno FROM TITEM)"),
                  0);
    }
    CDirect db(Library());
    EXPECT_EQ(db.Count("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check='ok'"), 1);
}

// Commits leave the copying of the WAL back into the database to the
// engine's checkpointing thread; it must still happen, or the WAL grows
// without end and every reader walks it.
TEST_F(CDBTransactionTest, TheWalIsCopiedBackWhileTheDeskGoesOn)
{
    namespace fs = std::filesystem;
    const auto nBefore = fs::file_size(Library());
    CHist hist;
    ASSERT_TRUE(hist.MustUse(1, 1));
    // Some 1,700 pages in commits of about sixty: past the WAL's limit,
    // no commit a bulk one.
    for (int nCommit = 0; nCommit < 30; ++nCommit)
    {
        CDBTransaction tx("history");
        for (int i = 0; i < 4000; ++i)
        {
            hist.AppendBlank();
            hist.Replace("CODE", std::to_string(nCommit * 4000 + i).c_str());
            hist.Replace("NOTE", "copied");
            hist.ReplaceRecord();
        }
        tx.Commit();
    }
    QDeadlineTimer deadline(20000);
    while (fs::file_size(Library()) < nBefore + 2 * 1024 * 1024 && !deadline.hasExpired())
        ::usleep(10000);
    EXPECT_GE(fs::file_size(Library()), nBefore + 2 * 1024 * 1024) << "the WAL was copied back";
    EXPECT_EQ(CDirect(Library()).Count("SELECT count(*) FROM THIST WHERE NOTE='copied'"), 30 * 4000);
}

// A WAL starts over only once it has been copied back to its end, which the
// checkpointing thread never reaches while commits follow one another with
// no pause: the commits finish the copy themselves, so that the WAL keeps
// to its first megabytes however long the run (it grew without end, each
// commit writing into new parts of the file).
TEST_F(CDBTransactionTest, ARunOfCommitsStartsTheWalOver)
{
    CHist hist;
    ASSERT_TRUE(hist.MustUse(1, 1));
    ASSERT_TRUE(hist.AppendBlank());
    hist.Replace("CODE", "run");
    hist.ReplaceRecord();
    const long nRecNo = hist.RecNo();
    // A page a commit, some 2,300 commits: past twice SQLite's limit of
    // 1,000 pages.
    constexpr int kCommits = 2300;
    for (int n = 0; n < kCommits; ++n)
    {
        ASSERT_TRUE(hist.GoTo(nRecNo));
        hist.Replace("NOTE", std::to_string(n).c_str());
        hist.ReplaceRecord();
    }
    CDirect db(Library());
    // The pages in the WAL now (a copy back that changes nothing more).
    sqlite3_stmt* p = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.m_db, "PRAGMA wal_checkpoint(PASSIVE)", -1, &p, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(p), SQLITE_ROW);
    const int nPages = sqlite3_column_int(p, 1);
    sqlite3_finalize(p);
    EXPECT_LT(nPages, kCommits - 1000) << "the WAL started over";
    EXPECT_EQ(db.Count("SELECT count(*) FROM THIST WHERE NOTE='" + std::to_string(kCommits - 1) + "'"), 1);
}

namespace {

// In a child process, on a fresh connection that counts its syncs: nCommits
// one-record commits, inside a commit batch of nIntervalMs when it is not
// negative. Exits with the number of syncs the commits made (at most 100).
[[noreturn]] void CommitAndCountSyncs(int nIntervalMs, int nCommits)
{
    ::alarm(60);
    if (!sqliteprobe::CSyncCounter::Install())
        ::_exit(200);
    {
        std::unique_ptr<CCommitBatch> pBatch;
        if (nIntervalMs >= 0)
            pBatch = std::make_unique<CCommitBatch>(nIntervalMs);
        CHist hist;
        if (!hist.MustUse(1, 1))
            ::_exit(201);
        const long nBefore = sqliteprobe::CSyncCounter::Count();
        for (int n = 0; n < nCommits; ++n)
        {
            CDBTransaction tx("batched");
            hist.AppendBlank();
            hist.Replace("CODE", ("S" + std::to_string(n)).c_str());
            hist.ReplaceRecord();
            tx.Commit();
        }
        const long nSyncs = sqliteprobe::CSyncCounter::Count() - nBefore;
        ::_exit(static_cast<int>(std::min(nSyncs, 100L)));
    }
}

}  // namespace

// A commit batch lets the commits of its period go without a sync; without
// one, or with a period of nothing, every commit syncs.
TEST_F(CDBTransactionTest, CommitsInABatchShareTheirSyncs)
{
    struct SCase
    {
        const char* pszWhat;
        int nIntervalMs;  // -1: no batch
        bool bEverySyncs;
    };
    for (const SCase& c : {SCase{"no batch", -1, true}, SCase{"a batch of no period", 0, true},
                           SCase{"a batch of an hour", 3600 * 1000, false}})
    {
        SCOPED_TRACE(c.pszWhat);
        constexpr int kCommits = 8;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            CommitAndCountSyncs(c.nIntervalMs, kCommits);
        int nStatus = 0;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        ASSERT_TRUE(WIFEXITED(nStatus)) << nStatus;
        const int nSyncs = WEXITSTATUS(nStatus);
        ASSERT_LT(nSyncs, 200) << "the child could not count";
        if (c.bEverySyncs)
            EXPECT_GE(nSyncs, kCommits);
        else
            EXPECT_EQ(nSyncs, 0);
    }
    EXPECT_EQ(CDirect(Library()).Count("SELECT count(*) FROM THIST WHERE CODE LIKE 'S%'"), 3 * 8)
        << "every commit is there";
    EXPECT_FALSE(CCommitBatch::IsActive());
}

namespace {

// A child: a batch's commits, then commits after the batch ended, the
// latter's syncs counted (its exit status).
[[noreturn]] void CommitAfterABatchAndCountSyncs(int nCommits)
{
    ::alarm(60);
    if (!sqliteprobe::CSyncCounter::Install())
        ::_exit(200);
    CHist hist;
    if (!hist.MustUse(1, 1))
        ::_exit(201);
    auto commit = [&](const std::string& strCode) {
        CDBTransaction tx("batched");
        hist.AppendBlank();
        hist.Replace("CODE", strCode.c_str());
        hist.ReplaceRecord();
        tx.Commit();
    };
    {
        CCommitBatch batch(3600 * 1000);
        for (int n = 0; n < 3; ++n)
            commit("B" + std::to_string(n));
    }
    const long nBefore = sqliteprobe::CSyncCounter::Count();
    for (int n = 0; n < nCommits; ++n)
        commit("S" + std::to_string(n));
    const long nSyncs = sqliteprobe::CSyncCounter::Count() - nBefore;
    ::_exit(static_cast<int>(std::min(nSyncs, 100L)));
}

}  // namespace

// The connection keeps the lower sync level between a batch's commits: the
// first commit after the batch ended syncs again, as every one after it.
TEST_F(CDBTransactionTest, CommitsAfterABatchEndedSyncEachAgain)
{
    constexpr int kCommits = 4;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        CommitAfterABatchAndCountSyncs(kCommits);
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus)) << nStatus;
    const int nSyncs = WEXITSTATUS(nStatus);
    ASSERT_LT(nSyncs, 200) << "the child could not count";
    EXPECT_GE(nSyncs, kCommits);
    EXPECT_EQ(CDirect(Library()).Count("SELECT count(*) FROM THIST WHERE CODE LIKE 'S%' OR CODE LIKE 'B%'"),
              3 + kCommits);
}

// A batch ended early answers whether its commits reached the disk, once:
// its own end then changes nothing, and a guard around it lives on.
TEST_F(CDBTransactionTest, ABatchEndedEarlyAnswersForItsCommitsAndEndsOnce)
{
    CHist hist;
    ASSERT_TRUE(hist.MustUse(1, 1));
    CCommitBatch outer(3600 * 1000);
    {
        CCommitBatch inner(3600 * 1000);
        CDBTransaction tx("batched");
        ASSERT_TRUE(hist.AppendBlank());
        hist.Replace("CODE", "E1");
        hist.ReplaceRecord();
        tx.Commit();
        EXPECT_TRUE(inner.End());
        EXPECT_TRUE(inner.End()) << "a second end has nothing left to sync";
        EXPECT_TRUE(CCommitBatch::IsActive()) << "the outer guard lives on";
    }
    EXPECT_TRUE(CCommitBatch::IsActive()) << "the inner guard's end did not end the outer one too";
    EXPECT_TRUE(outer.End());
    EXPECT_FALSE(CCommitBatch::IsActive());
    EXPECT_EQ(CDirect(Library()).Count("SELECT count(*) FROM THIST WHERE CODE='E1'"), 1);
}

// The log records of a transaction's changes are written at its commit, in
// one go: they read as the same changes logged one by one do, this thread
// sees them before the commit and nobody else does.
TEST_F(CDBTransactionTest, TheLogOfATransactionReadsAsTheSameChangesLoggedOneByOne)
{
    auto logged = [&](bool bInTransaction) {
        TearDown();  // a fresh library: the same record numbers
        SetUp();
        const long nBefore = std::max(0L, LogRecords());  // -1: no log yet
        {
            CItem item;
            CHist hist;
            EXPECT_TRUE(item.MustUse(1, 1));
            EXPECT_TRUE(hist.MustUse(1, 1));
            std::optional<CDBTransaction> tx;
            if (bInTransaction)
                tx.emplace("return");
            EXPECT_TRUE(item.OpenLogFile("return"));
            EXPECT_TRUE(hist.OpenLogFile("history"));
            Change(item, hist);
            hist.CloseLogFile();
            // A text longer than a record's DATA: continuation records.
            EXPECT_TRUE(hist.OpenLogFile(std::string(150, 'T').c_str()));
            hist.Replace("NOTE", "again");
            hist.ReplaceRecord();
            hist.CloseLogFile();
            item.CloseLogFile();
            if (tx)
            {
                EXPECT_EQ(std::max(0L, LogRecords()), nBefore) << "nobody else sees them yet";
                CDBViewOuter log(CChangeLog::Definition());
                EXPECT_TRUE(log.MustUse(0, 1));
                EXPECT_EQ(log.RecCount(), nBefore + 13) << "this thread does";
                // And writes on after having read them.
                EXPECT_TRUE(item.OpenLogFile("after"));
                item.CloseLogFile();
                tx->Commit();
            }
        }
        CDirect db(Library());
        std::string s;
        sqlite3_stmt* p = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.m_db,
                                     "SELECT _recno, TYPE, RECNO, FNAME, FLDNAME, DATA FROM LCHGLOG ORDER BY _recno",
                                     -1, &p, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(p) == SQLITE_ROW)
        {
            for (int i = 0; i < 6; ++i)
            {
                const char* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, i));
                s += std::string(psz ? psz : "") + ",";
            }
            s += "\n";
        }
        sqlite3_finalize(p);
        return s;
    };
    const std::string strOneByOne = logged(false);
    std::string strInTransaction = logged(true);
    // Less the "after" bracket's two records, at the end.
    const size_t nAfter = strInTransaction.find(",TITEM,,after,\n");
    ASSERT_NE(nAfter, std::string::npos);
    strInTransaction.resize(strInTransaction.rfind('\n', nAfter) + 1);
    EXPECT_EQ(strInTransaction, strOneByOne);
    EXPECT_NE(strOneByOne.find(std::string(60, 'T')), std::string::npos);
}

// A run in a batch that is killed keeps every change it was told was done,
// though none of them was synced.
TEST_F(CDBTransactionTest, AKilledRunInABatchKeepsEveryChangeItWasToldOf)
{
    for (int nRun = 0; nRun < 5; ++nRun)
    {
        int aPipe[2];
        ASSERT_EQ(::pipe(aPipe), 0);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::close(aPipe[0]);
            ::alarm(60);
            CCommitBatch batch(3600 * 1000);
            Desk(200 + nRun, 1000000, aPipe[1]);
            ::_exit(0);
        }
        ::close(aPipe[1]);
        std::vector<int> aDone;
        int n = 0;
        while (static_cast<int>(aDone.size()) < 5 + 3 * nRun && ::read(aPipe[0], &n, sizeof n) == sizeof n)
            aDone.push_back(n);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        while (::read(aPipe[0], &n, sizeof n) == sizeof n)
            aDone.push_back(n);
        ::close(aPipe[0]);

        SCOPED_TRACE("run " + std::to_string(nRun));
        CDirect db(Library());
        const std::string strDesk = "'" + std::to_string(200 + nRun) + "-%'";
        const long nItems = db.Count("SELECT count(*) FROM TITEM WHERE CODE LIKE " + strDesk);
        EXPECT_GE(nItems, static_cast<long>(aDone.size())) << "every change reported done is there";
        EXPECT_LE(nItems, static_cast<long>(aDone.size()) + 1);
        EXPECT_EQ(db.Count("SELECT count(*) FROM THIST WHERE CODE LIKE " + strDesk), nItems) << "no half change";
    }
    EXPECT_EQ(CDirect(Library()).Count("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check='ok'"), 1);
}

namespace {

// A report's temporary table: created, indexed and filled by one run.
// Made for a large fill, it is created first, outside the run (as a
// report's dialog makes it when it opens), and the run empties it and
// fills it with its index built after the fill.
class CRunTable : public CTempView
{
public:
    explicit CRunTable(bool bLargeFill = false) : m_bLargeFill(bLargeFill)
    {
        SetName("LTMP_RUN.D");
        SetLargeFill(bLargeFill);
    }
    // Creates the table and its index and writes nRecords records; after
    // nStop of them (when given) calls fnStop, which does not return.
    void Fill(int nRecords, int nStop = -1, const std::function<void()>& fnStop = nullptr)
    {
        if (m_bLargeFill)
            ASSERT_TRUE(Make());
        std::optional<CFillApartFromLog> apart;
        if (m_bApart)
        {
            apart.emplace(*this);
            ASSERT_TRUE(apart->IsApart()) << "the run's connection alone has the file";
        }
        CDBTransaction transaction(*this, "fill the run table");
        std::optional<CIndexesAfterFill> indexes;
        if (m_bLargeFill)
        {
            Zap();
            indexes.emplace(*this);
        }
        else
            ASSERT_TRUE(Make());
        SetOrderTo(1);
        for (int i = 1; i <= nRecords; ++i)
        {
            if (i == nStop && fnStop)
                fnStop();
            ASSERT_TRUE(AppendBlank());
            Replace("CODE", ("R" + std::to_string(i)).c_str());
            Replace("N", static_cast<long>(i));
            // Locks on a table of this process cost nothing and always hold.
            ASSERT_TRUE(Lock(0, -1));
            ReplaceRecord();
            Unlock(-1);
        }
        if (indexes)
            indexes->Build();
        transaction.Commit();
    }

private:
    bool Make()
    {
        return CreateTable(std::vector<CDBField>{CDBField("CODE", 'C', 8), CDBField("N", 'N', 6, 0)}) &&
               MustUse(1, 1) && CreateIndex(GetPath() + "LTMP_RUN.X1", 'C', "CODE", 8);
    }

    bool m_bLargeFill;

public:
    bool m_bApart = false;  // the fill writes the file without its WAL
    // Writes the open transaction's pages out of the cache, into the file.
    void FlushToFile() { (void)sqlite3_db_cacheflush(State().File().Conn().Db()); }
};

// The page size of the database file strPath; 0 when it cannot be read.
int PageSize(const std::string& strPath)
{
    sqlite3* pDb = nullptr;
    int nSize = 0;
    if (sqlite3_open_v2(strPath.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* p = nullptr;
        if (sqlite3_prepare_v2(pDb, "PRAGMA page_size", -1, &p, nullptr) == SQLITE_OK && sqlite3_step(p) == SQLITE_ROW)
            nSize = sqlite3_column_int(p, 0);
        sqlite3_finalize(p);
    }
    sqlite3_close_v2(pDb);
    return nSize;
}

// A run fills its temporary table in one transaction: killed half-way, it
// leaves no table (so none the next run could take for whole); run to its
// end, the table is there with every record. A table made for a large fill
// before the run, in a file with large pages, is left empty by the killed
// run, with its index, and is whole after a run to its end.
void FillKilledThenWhole(bool bLargeFill, bool bApart = false)
{
    const std::string strTable = CRunTable().GetPath().str() + "LTMP_RUN.D";
    if (bLargeFill)
        (void)CRunTable().EraseTable(1);  // its file is made with the table
    ASSERT_TRUE(KillForkedChildWhenReady([&](const std::function<void()>& fnReady) {
        CRunTable table(bLargeFill);
        table.m_bApart = bApart;
        table.Fill(2000, 1000, [&] {
            // Written apart from the WAL, the half-done run's pages go into
            // the file itself: only its journal can put the file back.
            if (bApart)
                table.FlushToFile();
            fnReady();
        });
    })) << "the child filled half its table";

    if (bApart)
        EXPECT_TRUE(std::filesystem::exists(strTable + "-journal")) << "the killed run left its journal";
    {
        CRunTable next(bLargeFill);
        if (bLargeFill)
        {
            ASSERT_NE(next.Use(0, 1), 0) << "the table made before the run";
            EXPECT_EQ(next.RecCount(), 0) << "no record is left of the killed run";
            next.SetOrderTo(1);
            EXPECT_FALSE(next.Seek("R1"));
        }
        else
            EXPECT_EQ(next.Use(0, 1), 0) << "no table is left of the killed run";
    }
    CRunTable table(bLargeFill);
    table.m_bApart = bApart;
    table.Fill(2000);
    EXPECT_EQ(table.RecCount(), 2000);
    if (bApart)
    {
        // Another thread's connection (a printer's) reads the committed
        // table, and the file is back in WAL mode.
        std::thread([&] {
            CRunTable reader(bLargeFill);
            ASSERT_NE(reader.Use(0, 1), 0);
            EXPECT_EQ(reader.RecCount(), 2000);
            reader.SetOrderTo(1);
            ASSERT_TRUE(reader.Seek("R1500"));
            EXPECT_EQ(reader.GetLong("N"), 1500);
        }).join();
        EXPECT_FALSE(std::filesystem::exists(strTable + "-journal"));
        std::ifstream file(strTable, std::ios::binary);
        char aHeader[20] = {};
        ASSERT_TRUE(file.read(aHeader, sizeof aHeader));
        EXPECT_EQ(aHeader[18], 2) << "the file's header says WAL";
    }
    ASSERT_TRUE(table.Seek("R1999"));
    EXPECT_EQ(table.GetLong("N"), 1999);
    table.Close();
    EXPECT_EQ(PageSize(strTable), bLargeFill ? 16384 : 4096);
    EXPECT_TRUE(table.EraseTable(1));
    EXPECT_FALSE(std::filesystem::exists(strTable));
}

}  // namespace

TEST_F(CDBTransactionTest, ATemporaryTableFilledInOneTransactionIsWholeOrAbsent)
{
    FillKilledThenWhole(false);
}

TEST_F(CDBTransactionTest, ATemporaryTableMadeForALargeFillIsWholeOrAbsent)
{
    FillKilledThenWhole(true);
}

// The same fill written apart from the WAL, with a rollback journal.
TEST_F(CDBTransactionTest, ATemporaryTableFilledApartFromItsLogIsWholeOrEmpty)
{
    FillKilledThenWhole(true, true);
}
