// CConnection: one SQLite connection, kept open for as long as its thread
// (or the last view that uses it) lives. Private to the engine; the layout
// of the databases it opens is in internal/TableFile.h.
//
// A thread has one connection per database it uses: the library database of
// a data directory (kept while the thread lives, with its prepared
// statements and the layout of every table it has read; then kept in a
// small pool for the next thread), and the file of each temporary table
// (kept while a view of it is open). Opening a view
// therefore costs no SQL at all once the thread has used its table; the
// pragmas run once per connection. A connection closes without a
// checkpoint, and nothing but SQLite touches SQLite's files.
//
// Writing: every write runs between BEGIN IMMEDIATE and COMMIT (CWriteScope);
// while a CDBTransaction is open on the thread its connection stays inside
// one write transaction that every write joins. BEGIN IMMEDIATE that meets
// another workstation's write waits a bounded time (SetBusyTimeout), keeping
// the UI thread's windows painted, then fails with "<table> is being updated
// at another workstation; try again".
#pragma once

#include "QORDB32/internal/GatheringVfs.h"
#include "QORDB32/internal/TableFile.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qordb {

class CWriteBehind;
struct SViewState;

// A table's stored layout as one connection last read it.
struct STableCache
{
    std::string strName;  // the SQL table name (upper-case stem)
    bool bLoaded = false;
    std::vector<SFieldInfo> aFields;
    std::vector<std::pair<std::string, int>> aIndexes;  // expression, key length
    bool bTrimmedKeys = false;  // its file's user_version says so (internal/TrimmedKeys.h)
    unsigned nGeneration = 1;  // changes whenever the layout above does
    // aIndexes compiled, filled by the first view to open the table:
    // compiling them for every view opened cost more than the view's reads.
    std::vector<std::shared_ptr<const CExpression>> aCompiled;
    // Statements of the navigation and the writes, by kind and order; made
    // for the layout of nGeneration.
    std::vector<std::unique_ptr<CStatement>> aStatements;
    std::map<std::string, std::unique_ptr<CStatement>> mapStatements;  // other statements, by SQL text
    std::vector<std::unique_ptr<CStatement>> aInserts;  // INSERTs of n rows, by n (CTableFile::InsertBound)
    // UPDATEs by the columns they set (CTableFile::Update): a flag a field,
    // then a flag a key.
    std::unordered_map<std::string, std::unique_ptr<CStatement>> mapUpdates;
    // The one of them used last and its columns: a record written again and
    // again changes the same fields each time.
    std::string strLastUpdateSet;
    CStatement* pLastUpdate = nullptr;
    // The schemas views opened with a declaration (or none) built from the
    // layout of nGeneration: a view opened again and again (a worker's, at
    // every run) takes a copy rather than building it and checking its
    // declaration against the layout once more. strDeclaration tells
    // apart two declarations that came to the same address.
    struct SBuilt
    {
        const STableDef* pDef = nullptr;
        std::string strDeclaration;
        SSchema schema;
    };
    std::vector<std::unique_ptr<SBuilt>> aBuilt;
    // Files of views that closed, bound to no connection, for views opened
    // after them with the same declaration (CTableFile::TakeSpare): a
    // worker's views, opened and closed at every run, are made once. Made
    // for the layout of nGeneration, so they go with it.
    std::vector<std::unique_ptr<CTableFile>> aSpare;
    // This connection's writes to the table's rows: rows of it read before
    // one are stale, while a write to another table leaves them as they are.
    unsigned long long nWrites = 0;
    // Per index (from 0), whether its search structure is in the file
    // (kSearch...; absent: not asked yet). Forgotten with the layout, and
    // whenever this connection drops or makes one (CTableFile::
    // DropKeySearch, EnsureKeySearch).
    std::vector<signed char> aSearch;
};
inline constexpr signed char kSearchUnknown = -1;
inline constexpr signed char kSearchMissing = 0;  // a fill left it to build
inline constexpr signed char kSearchThere = 1;
inline constexpr signed char kSearchFailed = 2;   // missing, and this connection's build of it failed

// A view written inside an open CDBTransaction, as it stood before.
struct STxParticipant
{
    SViewState* pView = nullptr;
    SRecord rec;
    bool bOnRecord = false;
};

// Rows a write transaction leaves to just before its COMMIT (the change
// log's, LogFile.cpp): one statement then rather than one a change. A
// statement on the table they go to, or any change of a layout, writes them
// first (CTableFile::Conn, CConnection::Exec), so that nothing on this
// connection reads the table without them; a rollback drops them.
class CDeferredRows
{
public:
    explicit CDeferredRows(const STableCache* pTable) : m_pTable(pTable) {}
    virtual ~CDeferredRows() = default;
    CDeferredRows(const CDeferredRows&) = delete;
    CDeferredRows& operator=(const CDeferredRows&) = delete;
    const STableCache* Table() const { return m_pTable; }
    // Writes them inside the open write transaction; throws when it cannot.
    virtual void Write(CConnection& conn) = 0;

private:
    const STableCache* m_pTable;
};

class CConnection
{
public:
    // The thread's connection to strPath (opened on first use). bLibrary:
    // strPath is a library database, kept for the thread's life; otherwise a
    // temporary table's file, kept while someone holds the answer.
    static std::shared_ptr<CConnection> ForThread(const std::string& strPath, bool bLibrary);
    // The connection of this thread to strPath when one is open, else null.
    static std::shared_ptr<CConnection> Existing(const std::string& strPath);
    // Closes this thread's connection to strPath when nothing else uses it.
    static void Release(const std::string& strPath);
    // True while the calling thread uses a stand-in for a library
    // connection it lent to a run: a view bound to either asks ForThread
    // which one holds now.
    static bool ThreadHasStandIn();
    // What a view's binding rests on, now, on the calling thread
    // (SBindingMark, TableFile.h); BindingStands: nothing of it moved since.
    static SBindingMark BindingMark();
    static bool BindingStands(const SBindingMark& mark);
    // Any connection (of any thread) must reread the layout of its tables:
    // a table was dropped, replaced or imported.
    static void LayoutChangedEverywhere();

    // How long a write waits for another workstation (ms; default 2000).
    static void SetBusyTimeout(int nMilliseconds);
    static int BusyTimeout();

    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;
    ~CConnection();

    sqlite3* Db() const { return m_pDb; }
    const std::string& Path() const { return m_strPath; }
    bool IsLibrary() const { return m_bLibrary; }
    // True when this object may be used by the calling thread (it belongs
    // to it, and not to the process before a fork).
    bool IsCurrent() const;
    // Nothing is open on it: it may pass to another thread.
    bool IsIdle() const;
    // Nothing is open on it nor kept between reads (no walk, no run's read,
    // no statement part-way): it may pass to another thread and back.
    bool IsAtRest() const;

    // ---- lent to a run (ThreadConnections.h) ----
    enum ELoan : int
    {
        LOAN_HOME,  // its thread's, not lent
        LOAN_OUT,   // lent: a run uses it, its thread may not
        LOAN_BACK,  // the run is over: its thread takes it back when it next needs it
        LOAN_LOST,  // the run left it open: its thread takes another
    };
    std::atomic<int> nLoan{LOAN_HOME};
    // Hands it to the thread that calls: used from now on by it alone.
    void MoveToThisThread();
    // Nobody may use it until a thread takes it (MoveToThisThread).
    void MoveToNobody();
    long long SchemaVersion();  // -1 when it cannot be read
    long long nPooledSchema = -1;  // schema_version when it went to the pool
    // The schema_version its layouts are known to be current at: when it
    // was opened or last taken from the pool, moved on by its own layout
    // changes as they commit (Exec, CommitWrite) while no other connection
    // changed one since. A connection whose schema moved past it keeps the
    // layouts it read and is not lent (ThreadConnections.h).
    long long nFetchedSchema = -1;
    // The schema is nSchema now, changed by another connection: every
    // layout this one keeps is read again.
    void LayoutsChangedElsewhere(long long nSchema);

    // Throws the engine's exception naming strTable unless rc is good.
    void Check(int rc, const std::string& strTable, const char* pszWhat) const;
    void Exec(const std::string& strSql, const std::string& strTable, const char* pszWhat);
    // A statement prepared once for this connection, reset, by its text.
    sqlite3_stmt* Prepare(const std::string& strSql, const std::string& strTable);

    // The layout cache of table strName (empty until loaded).
    STableCache& Table(const std::string& strName);
    // Reads the stored layout of the table; false when it does not exist.
    bool LoadTable(STableCache& t);
    // Forgets the layout and statements of one table (this connection
    // changed it).
    void TableChanged(STableCache& t);
    // Whether the table exists now (asked of the database).
    bool TableExists(const std::string& strName);
    // The catalogue tables exist (made in a write when missing).
    void EnsureCatalogue();

    // BEGIN IMMEDIATE, waiting for another workstation up to the bound;
    // strWho names what is busy in the message.
    void BeginWrite(const std::string& strWho);
    void CommitWrite(const std::string& strWho);
    void RollbackWrite();

    // data_version: changes when another connection commits.
    long long DataVersion();
    // The WAL-index header as it stands in shared memory: every commit, of
    // any connection in any process, rewrites it, so an unchanged header
    // means nothing was committed meanwhile. Reading it costs no lock and no
    // statement, where data_version is a read transaction of its own. False
    // when the database has no shared WAL index to read.
    using CommitMark = std::array<unsigned char, kCommitMarkSize>;
    bool ReadCommitMark(CommitMark& mark);
    // ReadCommitMark gives mark (true) again now: nothing was committed
    // since it was read on this connection. A walk asks at every step.
    bool CommitMarkStands(const CommitMark& mark);
    // This connection's hold of the WAL write lock (GatheringVfs.h); false
    // when its file system does not tell.
    bool WriteLockEnds(SWriteLockEnds& ends);
    // A temporary table filled fresh in one transaction is written with a
    // rollback journal: each page goes to the file once, not to the WAL and
    // then into the file. ApartFromLog switches the file out of WAL mode,
    // outside any transaction, when this connection alone has it open
    // (false: it stays in WAL mode); BackToLog switches it back. A run
    // killed meanwhile leaves its journal, which the next connection to
    // open the file plays back before it switches the file to WAL. While
    // apart, the pages it writes go to the file on a thread of their own
    // (WriteBehind.h).
    bool ApartFromLog();
    void BackToLog();
    void BeginReadIfNeeded();  // the deferred BEGIN of an open CReadTransaction

    // ---- read transactions (CReadTransaction) ----
    int nReadDepth = 0;
    bool bReadBegun = false;  // a read transaction (BEGIN) is open
    int nReadStatements = 0;  // run under the outermost guard before BEGIN
    unsigned nReadSerial = 0;
    unsigned nVersionSerial = 0;
    long long nVersion = -1;
    // Counts this connection's rollbacks and layout changes: rows read ahead
    // before one are stale even though data_version (which counts other
    // connections only) stays. Its writes to rows count per table
    // (STableCache::nWrites).
    unsigned long long nLocalChanges = 0;

    // ---- rows deferred to the commit (CDeferredRows) ----
    std::unique_ptr<CDeferredRows> pDeferred;
    // Writes pDeferred now, when there is one.
    void WriteDeferred()
    {
        if (pDeferred)
            WriteDeferredNow();
    }

    // ---- CDBTransaction ----
    int nTxDepth = 0;          // open CDBTransaction objects on this connection
    bool bTxAborted = false;   // an inner one rolled everything back
    // SQLite rolled the open CDBTransaction's write back by itself (after a
    // full disk, an I/O error, a lack of memory): nothing more is written
    // in it, and it cannot commit (OnRollback).
    bool bTxUndone = false;
    bool bTxLayoutChanged = false;  // a table was replaced inside (a rollback changes layouts back)
    std::vector<STxParticipant> aParticipants;
    void Join(SViewState& s);   // records how s stands, once per transaction
    void Leave(SViewState& s);  // s closes: nothing to put back

    // ---- CDBWalk: one read transaction kept across the reads of a walk ----
    // The library connection counts the walks of its thread; a temporary
    // table's connection (its file belongs to this process alone) keeps its
    // reads while any walk lives on the thread, the tables a report filled
    // being read over and over as it prints.
    int nWalkDepth = 0;
    [[nodiscard]] bool InWalk() const;
    bool bWalkMark = false;  // walkMark holds the WAL-index header read as the walk's read began
    CommitMark walkMark{};
    // The walk's read still sees everything committed: nothing was since
    // it began.
    bool WalkReadStands();
    // Reads the library through a mapping of its file while a walk lives.
    void SetWalkMapping(bool bOn);
    // Ends an open read transaction (not a write); the next read begins
    // another.
    void EndRead();
    // Ends the read a walk keeps open between reads, when no read is under
    // way: before a write, a CDBTransaction, the end of the walk.
    void EndKeptRead();

    // ---- CRunReadScope: the read kept across a framework run's seeks ----
    bool bKeptForRun = false;   // this thread's run scope keeps its read open
    long long nKeptSinceMs = 0; // when the kept read began
    // A read is kept open between reads: a walk's or a run's.
    bool KeepsRead() const { return InWalk() || bKeptForRun; }
    // The kept read may serve the next read: nothing committed since it
    // began, and a run's read is younger than its bound.
    bool KeptReadStands();

    // Forgets every table's layout when a table was replaced anywhere.
    void CheckLayoutEpoch();

private:
    CConnection(std::string strPath, bool bLibrary);
    void Open();
    // A library's WAL grown to a step as its connection opens, so that no
    // first commit grows it (GatheringVfs.h).
    void GrowLogAsItOpens();
    // The deleter of a library connection: to the pool when idle, else closed.
    static void Recycle(CConnection* p);
    static int BusyHandler(void* p, int nCount);
    // SQLite's WAL hook of a library connection: asks for the WAL to be
    // copied back, or finishes the copy itself (Checkpointer.cpp).
    static int OnWalCommit(void* pArg, sqlite3* pDb, const char* pszDb, int nFrames);
    // SQLite's rollback hook: called for every rollback of a transaction,
    // RollbackWrite's and the ones SQLite makes by itself alike.
    static void OnRollback(void* pArg);
    // The WAL's length (frames) at which a commit that syncs next finishes
    // the copy back itself; -1: at the usual length.
    int m_nFinishAt = -1;

    std::string m_strPath;
    bool m_bLibrary;
    sqlite3* m_pDb = nullptr;
    std::atomic<unsigned long> m_pThread{0};  // the thread it belongs to (changes when pooled)
    unsigned m_nPid = 0;  // fork generation
    unsigned m_nLayoutEpoch = 0;
    bool m_bCatalogue = false;
    bool m_bMapped = false;  // the file is read through a mapping (SetWalkMapping)
    const volatile unsigned char* m_pWalIndex = nullptr;  // region 0 of the WAL index, once mapped (ReadCommitMark)
    sqlite3_file* m_pMainFile = nullptr;  // the main database's file, once asked for (WriteLockEnds)
    bool m_bNoWait = false;  // the busy handler answers at once (BeginWrite waits itself)
    bool m_bApart = false;   // the file is in rollback-journal mode (ApartFromLog)
    // While apart, its pages go to the file on a thread of their own.
    std::unique_ptr<CWriteBehind> m_pWriteBehind;
    bool m_bBeginning = false;  // BeginWrite is under way
    bool m_bSyncDeferred = false;  // synchronous=NORMAL: commits leave their sync to the batch (BeginWrite)
    void SetSyncDeferred(bool bDeferred, const std::string& strWho);
    // The open write transaction changes the schema itself (Exec): the
    // schema_version before its first change, read inside it.
    bool m_bOwnSchemaChange = false;
    long long m_nSchemaBeforeOwn = -1;
    long long SchemaVersionInTransaction();
    void WriteDeferredNow();
    long long m_nBusyStartMs = 0;
    std::map<std::string, std::unique_ptr<STableCache>> m_mapTables;
    std::map<std::string, std::unique_ptr<CStatement>> m_mapStatements;
    CStatement m_begin, m_beginWrite, m_commit, m_rollback, m_version, m_schemaVersion;
};

// RAII: a write. Joins the write transaction the connection is in (an open
// CDBTransaction, or an outer scope); otherwise begins one, committed by
// Commit and rolled back when the scope is left without it.
class CWriteScope
{
public:
    CWriteScope(class CTableFile& file, const char* pszWhat);
    // The same, on conn, the connection file.Conn() gave the caller just
    // before; strWho names the table in messages.
    CWriteScope(CConnection& conn, const std::string& strWho);
    CWriteScope(const CWriteScope&) = delete;
    CWriteScope& operator=(const CWriteScope&) = delete;
    ~CWriteScope();
    void Commit();

private:
    CConnection& m_conn;
    std::string m_strWho;
    bool m_bBegan = false;
};

// A walk begins or ends on the calling thread (CDBWalk): the count the
// thread's temporary tables' connections follow. The last walk's end ends
// the reads they kept.
void ThreadWalkBegins();
void ThreadWalkEnds();

// The library database of a directory, and whether a directory holds one.
inline constexpr const char* kLibraryFile = "library.db";
bool IsLibraryDirectory(const std::string& strDir);
// The calling thread's connection to the current data directory's library.
std::shared_ptr<CConnection> LibraryConnection();
// How messages name the current library.
std::string LibraryLabel();
// Bumped in a child process after fork(): a connection, or anything else
// kept per process, made in another generation is not this one's to use.
unsigned ForkGeneration();

// What is wrong with a folder that a table's files cannot be made in, from
// the errno of the failure: "the folder <path> does not exist" or "... cannot
// be written", so that a missing or read-only library is not taken for a
// table in use elsewhere.
std::string FolderProblem(const std::string& strFolder, int nErrno);

}  // namespace qordb
