// CTableFile: one view's table, read and written through the calling
// thread's connection (internal/Connection.h). Private to the engine;
// CDBView holds one per open view.
//
// Where tables live. Every table of a library's data directory is a table
// of one SQLite database in that directory, "library.db", together with the
// change log (LCHGLOG): a change and its log record are written in one
// transaction. A directory that is not the data directory and holds no
// library.db (the process's temporary folder) keeps each table in a
// database file of its own, "<name>.d", laid out the same way. Lock files
// ("<NAME>.lck", internal/LockTable.h) stay beside the tables either way.
//
// Layout of a database:
//
//   "<NAME>"      the records of table NAME (the file stem, upper case)
//     _recno      INTEGER PRIMARY KEY AUTOINCREMENT: the record number.
//                 Stable: Pack removes deleted records and leaves every
//                 other number as it was; numbers are never reused (an
//                 append rolled back was never given its number, in the
//                 table or the log), except that Zap empties the table and
//                 numbering starts at 1 again.
//                 The change log and the log applier rely on an append
//                 receiving the next number after the highest ever given
//                 (so a replica replays to the same numbers).
//     _del        1 while the record is marked deleted
//     "<FIELD>"   one column per field, in declaration order: C as TEXT cut
//                 to the width and stored without trailing blanks (padded
//                 again when read), N as REAL rounded to its decimals, D as
//                 TEXT YYYYMMDD or '', L as INTEGER 0/1, M as TEXT
//     _k<n>       the key of index n (1..), the index expression evaluated
//                 in C++ and fitted to the key length; NULL while the record
//                 is deleted, so that deleted records are outside every
//                 index walk without a test. A temporary table's file may
//                 say (user_version) that its keys are stored without their
//                 trailing blanks, under a collation that compares them as
//                 padded (internal/TrimmedKeys.h)
//   index "<NAME>#k<n>" ON "<NAME>"(_k<n>): a plain index; SQLite appends
//                 the rowid, so it orders by (key, record number). Never an
//                 index on an expression: that turns walking forward into a
//                 scan.
//   _qor_field(tbl, pos, name, type, width, decimals)   the fields of each table
//   _qor_index(tbl, num, expression, keylen)            the indexes of each table
//
// A table is created from the declaration on first use; a field or index
// declared later is added (ALTER TABLE ADD COLUMN, new key column filled)
// without touching the records. Connections run in WAL mode with
// synchronous=FULL: a commit is on disk when it returns (one sync) and a
// killed process leaves only whole transactions.
//
// Every SQLite failure becomes a CQorException naming the table and the
// operation (Check()); a write that finds another workstation writing
// fails, after a bounded wait, with "<table> is being updated at another
// workstation; try again".
#pragma once

#include "QORDB32/Expression.h"
#include "QORDB32/TableDef.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

class IProgress;

namespace qordb {

inline constexpr int kErrorCode = 4;  // CQorException code of every engine failure

struct SFieldInfo
{
    std::string strName;  // upper case
    char cType = 'C';
    int nWidth = 0;
    int nDecimals = 0;
};

struct SIndexInfo
{
    std::string strExpression;
    int nKeyLength = 0;  // bytes of the key column's values
    // Immutable once compiled, so the views of one table share it.
    std::shared_ptr<const CExpression> pExpression;
};

// The fields and indexes of one table, with the index expressions compiled.
//
// Second names (STableDef::aAliases) are not stored in the file: they live
// in the schema of the connection that opened the file with the
// declaration. FindField answers them, so every accessor that resolves a
// name through it takes them; index expressions, which the file keeps and a
// view without the declaration must compile, see the stored fields only.
struct SSchema
{
    std::vector<SFieldInfo> aFields;
    std::vector<SIndexInfo> aIndexes;  // [0] is index 1
    // The keys are stored without trailing blanks (internal/TrimmedKeys.h).
    bool bTrimmedKeys = false;
    std::vector<std::pair<std::string, std::string>> aAliasNames;  // upper case: second name, field
    std::vector<std::pair<std::string, int>> aAliases;  // the second names of fields present, with the position
    // upper-case name or second name -> position; made by Rebuild and never
    // changed after, so that copies of the schema share it
    using FieldMap = std::unordered_map<std::string, int>;
    std::shared_ptr<const FieldMap> pFieldMap = std::make_shared<const FieldMap>();

    int FindField(const std::string& strUpperName) const
    {
        auto it = pFieldMap->find(strUpperName);
        return it == pFieldMap->end() ? -1 : it->second;
    }
    // As FindField, but a second name is not a field.
    int FindStoredField(const std::string& strUpperName) const
    {
        const int n = FindField(strUpperName);
        return n >= 0 && aFields[static_cast<size_t>(n)].strName == strUpperName ? n : -1;
    }
    // The stored fields, variable n being field n.
    std::vector<CExpression::SVariable> Variables() const;
    // The stored fields, then the second names; VariableField maps a
    // variable of that list to its field.
    std::vector<CExpression::SVariable> VariablesWithAliases() const;
    int VariableField(int nVariable) const
    {
        const size_t nFields = aFields.size();
        const size_t n = static_cast<size_t>(nVariable);
        return n < nFields ? nVariable : aAliases[n - nFields].second;
    }
    // Throws on a bad expression. pCompiled, when given, is strExpression
    // already compiled over these fields.
    void AddIndex(const std::string& strExpression, int nKeyLength,
                  std::shared_ptr<const CExpression> pCompiled = nullptr);
    void Rebuild();  // mapField and aAliases from aFields and aAliasNames
};

// One record as held in memory: text values for C, D, M (C at full width),
// numbers for N, L as a number 0/1.
//
// A record read by a walk that reads only some columns (CTableFile::
// ReadColumns) holds the fields of its column set and the key of the order
// it was read in; the other fields and keys hold whatever the buffer held
// before and must not be used (CTableFile::HasField, HasKey).
struct SRecord
{
    long nRecNo = -1;
    bool bDeleted = false;
    // Made in the form its row is stored in (CTableFile::MakeStoredKeys):
    // InsertMany binds it as it is.
    bool bStored = false;
    std::vector<std::string> aText;
    std::vector<double> aNumber;
    std::vector<std::string> aKey;  // the stored keys ([0] is index 1)
    unsigned nColumnSet = 0;  // 0: every field and key was read
    int nKeyOrder = 0;        // with a column set: the order whose key was read

    // Buffers change hands at every step of a walk: a member at a time,
    // not by three moves of the whole.
    void Swap(SRecord& other) noexcept
    {
        std::swap(nRecNo, other.nRecNo);
        std::swap(bDeleted, other.bDeleted);
        std::swap(bStored, other.bStored);
        aText.swap(other.aText);
        aNumber.swap(other.aNumber);
        aKey.swap(other.aKey);
        std::swap(nColumnSet, other.nColumnSet);
        std::swap(nKeyOrder, other.nKeyOrder);
    }
    friend void swap(SRecord& a, SRecord& b) noexcept { a.Swap(b); }
};

class CStatement
{
public:
    CStatement() = default;
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;
    ~CStatement() { sqlite3_finalize(m_p); }
    sqlite3_stmt* m_p = nullptr;

    // Text nLength at pText for parameter nParam, kept in a buffer of the
    // statement's own that stays bound from run to run: a text of the
    // length bound before is only copied over it, with no call into the
    // engine. An INSERT of many rows, run for every few hundred of
    // millions, then binds again only what changed in length. The buffers
    // live as long as the statement. The engine's result code.
    int BindKept(int nParam, const char* pText, size_t nLength);
    // Parameter nParam was bound apart from BindKept.
    void Unkept(int nParam)
    {
        if (static_cast<size_t>(nParam) < m_aKept.size())
            m_aKept[static_cast<size_t>(nParam)].nLength = -1;
    }
    // Every parameter may be bound apart from BindKept.
    void UnkeptAll()
    {
        for (SKept& k : m_aKept)
            k.nLength = -1;
    }

private:
    struct SKept
    {
        std::unique_ptr<char[]> pBytes;
        size_t nCapacity = 0;
        long nLength = -1;  // as bound; -1: the parameter is bound elsewhere
    };
    std::vector<SKept> m_aKept;  // by parameter number
};

class CConnection;
struct STableCache;

// Whether anything was committed to a database since a moment: taken by
// CTableFile::Stamp, tested by CTableFile::StampStands. No commit of any
// connection (the WAL-index header, else data_version, unchanged), no
// write of this connection to the table and no rollback of it means rows
// of the table read before the stamp still hold.
struct SCommitStamp
{
    bool bVersion = false;   // nVersion was read
    long long nVersion = -1; // data_version when taken
    bool bMark = false;      // mark holds the WAL-index header read when taken
    std::array<unsigned char, 48> mark{};
    unsigned nSerial = 0;    // read transaction the rows were confirmed in
    unsigned long long nLocal = 0;  // the connection's rollbacks and layout changes when taken
    unsigned long long nTableWrites = 0;  // its writes to the table when taken
    const STableCache* pTable = nullptr;
    const CConnection* pConn = nullptr;
    // Rows this connection wrote under the WAL write lock, let go of that
    // lock nWriteEnds times before: they stand after the commit that lets
    // go of it next while the header is the one that commit left.
    bool bOwnWrite = false;
    unsigned long nWriteEnds = 0;
};

// What a table's binding to a connection rests on, on a thread
// (CConnection::BindingMark): every lend, borrow, return, release, stand-in
// taken or dropped, connection moved to or from a thread, and fork moves a
// process-wide count. While the count and the thread are those of a mark
// taken before a table bound, the connection it bound to is the one binding
// again would give, so a read need not look for it (CTableFile::Bind).
struct SBindingMark
{
    unsigned nBindings = 0;  // 0: none taken
    unsigned long nThread = 0;
};

// RAII: a read transaction on the thread's connection, so that a long walk
// pays for the transaction once. Nested uses are harmless. BEGIN is issued
// only when a second statement runs: a step or seek served from the
// read-ahead costs a look at the WAL-index header (data_version where there
// is none), a seek that one statement answers just it.
class CReadTransaction
{
public:
    explicit CReadTransaction(class CTableFile& file);
    // bOneState: every statement inside reads one state of the library, the
    // first statement's included, as a read in several statements must
    // that may not see part of a commit made between them.
    CReadTransaction(class CTableFile& file, bool bOneState);
    CReadTransaction(const CReadTransaction&) = delete;
    CReadTransaction& operator=(const CReadTransaction&) = delete;
    ~CReadTransaction();

private:
    CConnection* m_pConn = nullptr;
    // The outermost guard of its connection keeps it: it outlives the guard
    // even if the view closes inside it, and the guards nested in it (a
    // step inside a skip, every read of a walk) need not count it again.
    std::shared_ptr<CConnection> m_pKeep;
};

// Where a table named in a directory lives.
struct STableLocation
{
    std::string strDbPath;   // the database file
    bool bLibrary = false;   // the library database of a data directory
    std::string strSqlName;  // the table in it (upper-case stem)
    std::string strLockFile; // its lock file
};

class CTableFile
{
public:
    // strDir: native, with a trailing '/'; strFile: the file name as the
    // code gives it (with extension); strTable: the name errors use.
    CTableFile(const std::string& strDir, const std::string& strFile, std::string strTable);
    // The same, where the caller resolved the table's location already.
    CTableFile(STableLocation loc, std::string strTable);
    CTableFile(const CTableFile&) = delete;
    CTableFile& operator=(const CTableFile&) = delete;
    ~CTableFile();

    // bDataDirectory: strDir is the library's data directory, as the caller
    // knows already.
    static STableLocation Resolve(const std::string& strDir, const std::string& strFile, bool bDataDirectory = false);
    // The table exists (in its library, or as its own file).
    static bool Exists(const std::string& strDir, const std::string& strFile);
    // Creates a new, empty table (replacing one that exists). bTrimKeys: a
    // table of its own file, made fresh by this process, which stores its
    // keys without trailing blanks (internal/TrimmedKeys.h); ignored for a
    // table of the library.
    static void Create(const std::string& strDir, const std::string& strFile, const std::string& strTable,
                       const std::vector<SFieldInfo>& aFields, const std::vector<std::pair<std::string, int>>& aIndexes,
                       bool bTrimKeys = false);
    // Drops the table (a temporary table's file goes with it); false when
    // it is still there.
    static bool Erase(const std::string& strDir, const std::string& strFile, const std::string& strTable);
    // Renames a table of its own file (not one of a library database) that
    // no connection has open: the file is made self-contained (its WAL
    // copied in, rollback journal mode) and durable, then renamed, never
    // over an existing file. False when it cannot be.
    static bool Move(const std::string& strDir, const std::string& strFrom, const std::string& strTo);

    // A file of the library table at loc that a view with declaration pDef
    // closed on the connection the calling thread uses now, as a new one
    // opened with pDef would be; null when there is none.
    static std::unique_ptr<CTableFile> TakeSpare(const STableLocation& loc, const std::string& strTable,
                                                 const STableDef* pDef);
    // A view is done with pFile: kept for the next view of its table on its
    // connection when it may be (TakeSpare), else gone.
    static void Spare(std::unique_ptr<CTableFile> pFile) noexcept;

    // Opens the table; with pDef creates it when missing and adds declared
    // fields and indexes it lacks, and answers its second names. Without
    // pDef the table must exist. A library table that is missing is made
    // together with every declared library table the library lacks
    // (SetLibraryTables), in one write.
    void Open(const STableDef* pDef);
    // See CDBView::SetLibraryTables.
    static void SetLibraryTables(std::vector<const STableDef*> (*pfnTables)());
    const SSchema& Schema() const { return m_schema; }
    // Changes whenever Schema() is made again from the stored layout.
    unsigned SchemaGeneration() const { return m_nSchemaSyncs; }
    const std::string& Table() const { return m_strTable; }
    const STableLocation& Location() const { return m_loc; }
    // The connection's layout cache of the table (bound by Conn).
    const STableCache* Cache() const { return m_pCache; }
    // The calling thread's connection, with this table's layout current.
    CConnection& Conn();
    // Conn, leaving rows deferred to the commit (CDeferredRows) unwritten:
    // for the one who defers more of them.
    CConnection& Current();
    const std::shared_ptr<CConnection>& Connection()
    {
        Conn();
        return m_pConn;
    }
    // pKeep (the view's, which outlives this object) keeps every connection
    // this table is used through, one per thread, open: a temporary table
    // filled on one thread and printed on another then opens neither again.
    void KeepConnections(std::vector<std::shared_ptr<CConnection>>* pKeep) { m_pKeep = pKeep; }
    bool IsLibrary() const { return m_loc.bLibrary; }

    // Throws the engine's exception when rc is not one of the good codes.
    void Check(int rc, const char* pszWhat);
    [[noreturn]] void Fail(const std::string& strMessage) const;

    // Navigation: each fills rec and returns true, or returns false.
    // nOrder 0 is record order (deleted records passed over).
    bool ReadRecNo(long nRecNo, SRecord& rec);
    // ReadRecNo, for a record the caller's view stands on as read: the
    // table then knows it as standing (RecordStands) until anyone commits
    // or this connection writes.
    bool ReadRecNoKnown(long nRecNo, SRecord& rec);
    // ReadRecNo reading what the navigation reads now (ReadColumns): the
    // fields of the current column set and the key of order nOrder, as a
    // step of a walk in that order reads them. Every column when the set
    // is every column, or holds no field (a walk of numbers, whose rows do
    // not tell a deleted record).
    bool ReadRecNoColumns(long nRecNo, int nOrder, SRecord& rec);
    bool First(int nOrder, SRecord& rec);
    bool Last(int nOrder, SRecord& rec);
    // pStop, when given (index orders): the key a caller refuses and every
    // one beyond it (Next: keys at or after it; Prev: keys before it), the
    // end of a view's key range. A record there answers false as if none
    // followed, and stays read ahead: the seek that a walk of the next range
    // begins with (a report printing the records of one key after another)
    // then finds it there instead of asking the table again.
    bool Next(int nOrder, const SRecord& from, SRecord& rec, const std::string* pStop = nullptr);
    // Next, for a caller that holds a read guard of this table made just
    // before, with nothing run since but reads: the connection the guard
    // found is the table's, and is not looked for again.
    bool NextInGuard(int nOrder, const SRecord& from, SRecord& rec, const std::string* pStop);
    bool Prev(int nOrder, const SRecord& from, SRecord& rec, const std::string* pStop = nullptr);
    // First key >= strKey. bWalkStart: the seek begins a walk of a view
    // kept to a key range (SetWalkRange), which reads a few rows at once,
    // up to the first past the range, rather than one row and then a
    // second batch for the step that finds the range's end.
    bool SeekGE(int nOrder, const std::string& strKey, SRecord& rec, bool bWalkStart = false);
    bool SeekLT(int nOrder, const std::string& strKey, SRecord& rec);  // last key < strKey
    long CountLive();
    // The number the next insert will receive: one after the highest ever
    // given (1 on a new or zapped table).
    long NextRecNo();

    // Writing, each in its own write transaction unless one is open.
    // Keys are computed here from the record's values.
    long Insert(SRecord& rec);  // returns the new number, sets rec.nRecNo and keys
    // Appends aRecords[0, nCount) in order, many rows to a statement: what
    // the change log writes for one change costs a statement or two rather
    // than one a row. Keys are computed here, and each record's number set.
    void InsertMany(std::vector<SRecord>& aRecords, size_t nCount);
    // A record with bStored set is bound as it is: C texts cut at a whole
    // character within their width and without trailing blanks, other
    // texts as stored, keys made by MakeStoredKeys.
    // As InsertMany, for a writer that holds its rows in a form of its own:
    // fnBind(statement, row, first parameter) binds row's fields and then
    // its keys, in the schema's order, to stay bound until the next call.
    void InsertBound(size_t nCount, const std::function<void(sqlite3_stmt*, size_t, int)>& fnBind);
    // Writes rec (its values and keys) over record rec.nRecNo, setting only
    // the fields and keys whose stored values change. before: the record
    // as the caller read it, taken for what the table holds when that
    // still stands (RecordStands); else the row is read again inside the
    // write.
    void Update(SRecord& rec, const SRecord& before);
    void SetDeleted(SRecord& rec, bool bDeleted);
    void Pack();
    void Zap();
    // Recomputes index nIndex (-1 every index) in one transaction, reading
    // the records in batches; pProgress, when given, counts the records.
    void ReIndex(int nIndex, ::IProgress* pProgress = nullptr);
    void AddIndex(const std::string& strExpression, int nKeyLength, int nNumber);
    // The search structures of the key columns: dropped while a fill of
    // many records runs (the keys are still computed and stored with every
    // record, and reads by an index order stay right, only slower), then
    // made again from the stored keys, sorted once, which costs far less
    // than keeping them in step record by record. Each in a write scope.
    // nKeep (1..): that index's structure stays and is kept in step, for a
    // fill that appends in its order, which costs no search.
    void DropKeySearch(int nKeep = 0);
    void MakeKeySearch();
    // A search structure left unbuilt is built on first use: before a read
    // in its order (First, Last, Next, Prev, SeekGE, SeekLT) the order's
    // structure is made, synchronously, when the file lacks it, so that a
    // seek or walk costs what it costs on a table whose indexes were kept.
    // A fill that dropped it, inside this connection's write transaction,
    // reads on without it (right, only slower), and so does a read whose
    // build cannot take the write lock (another connection builds or
    // fills): never from half an index, as a build is one transaction.
    // bRetry: a build that failed before is tried again (a walk's first
    // read or a seek); a step of a walk reads on without it.
    void EnsureKeySearch(int nOrder, bool bRetry = true);
    // Whether the file holds order nOrder's search structure now.
    bool HasKeySearch(int nOrder);

    // A blank record of this table.
    SRecord Blank() const;
    // rec made a blank record of this table and candidate a buffer for its
    // reads, in the buffers the last view of this file left (KeepBuffers)
    // when there are any: a chain's views, opened and closed at every
    // transaction, then allocate no record.
    void MakeBlank(SRecord& rec, SRecord& candidate);
    // A view that goes leaves its record buffers to the next one.
    void KeepBuffers(SRecord& rec, SRecord& candidate) noexcept;
    std::string ComputeKey(int nIndex, const SRecord& rec) const;  // nIndex from 0
    // ComputeKey into strKey, whose room it keeps.
    void ComputeKeyInto(int nIndex, const SRecord& rec, std::string& strKey) const;
    // Whether records of schema can be made in their stored form apart from
    // the table, on a thread of their own: every key joins text fields.
    static bool CanStoreApart(const SSchema& schema);
    // rec's keys made as its row stores them (trimmed where the schema
    // trims its keys), from C texts in their stored form or padded; for
    // a schema that CanStoreApart. Reads nothing but schema and rec.
    static void MakeStoredKeys(const SSchema& schema, SRecord& rec);
    // The value of field nField as the expression language sees it; a
    // variable of Schema().VariablesWithAliases() may be given for nField.
    SExprValue Value(const SRecord& rec, int nField) const;

    // rec, a whole record the navigation handed out, still holds what the
    // table holds: it was read after the read-ahead's stamp, which stands.
    // False when that cannot be told cheaply.
    bool RecordStands(const SRecord& rec) { return StandingStamp(rec) != nullptr; }
    // rec, a whole record this table's navigation handed out that still
    // holds what the table holds, may be taken by other, a file of the same
    // table bound to the same connection with the same layout, as if other
    // had read it now: other then knows it as standing too (RecordStands).
    bool LendRecord(const SRecord& rec, CTableFile& other);
    // Forgets the read-ahead.
    void InvalidateReadAhead()
    {
        m_ahead.nCount = 0;
        m_end.nOrder = -1;
        m_known.nRecNo = -1;
    }
    // The keys a walk in order nOrder can use: from strLow on, below strEnd
    // (empty: no end). A read-ahead stops after the first row outside them
    // instead of reading a whole batch past the end of a view's range. Only
    // the size of what is read ahead depends on it: a walk that goes past
    // the stop reads on from there.
    void SetWalkRange(int nOrder, const std::string& strLow, const std::string& strEnd)
    {
        m_nWalkOrder = nOrder;
        if (m_strWalkLow != strLow)
            m_strWalkLow = strLow;
        if (m_strWalkEnd != strEnd)
            m_strWalkEnd = strEnd;
    }

    // The columns the navigation reads from now on: the fields flagged in
    // aFields (by position) and the key of the order walked; an empty
    // vector reads every column again. A record read so carries its set
    // (SRecord::nColumnSet); ReadRecNo always reads every column.
    void ReadColumns(const std::vector<char>& aFields);
    // Some text and date fields of many records, read in one statement
    // without record buffers: for each record its number, and the fields'
    // texts one after the other in strText, a C field cut as a read of
    // the record cuts it (at a whole character within the width), a D
    // field as stored.
    struct SFieldBatch
    {
        std::vector<long> aRecNo;
        std::vector<uint32_t> aEnd;  // row r, field i ends at aEnd[r * fields + i]
        std::string strText;
    };
    // The records after record nAfter in record order that are not
    // deleted, at most nMost, with fields aFields (by position; C or D)
    // into batch, replacing what it held; answers how many.
    size_t ReadFieldsAfter(long nAfter, size_t nMost, const std::vector<int>& aFields, SFieldBatch& batch);
    // Each field's width for AddFieldsRow: a text field's, 0 for a date.
    [[nodiscard]] std::vector<size_t> FieldWidths(const std::vector<int>& aFields) const;
    // Adds the row p stands on (its record number, then the fields) to
    // batch, a text cut to its field's width; strLong: room for that cut.
    static void AddFieldsRow(sqlite3_stmt* p, const std::vector<size_t>& aWidths, SFieldBatch& batch,
                             std::string& strLong);
    [[nodiscard]] bool ReadsAllColumns() const { return m_nColumnSet == 0; }
    [[nodiscard]] bool HasField(const SRecord& rec, int nField) const
    {
        if (rec.nColumnSet == 0)
            return true;
        const std::vector<char>& aSet = m_aColumnSets[rec.nColumnSet];
        return static_cast<size_t>(nField) < aSet.size() && aSet[static_cast<size_t>(nField)] != 0;
    }
    [[nodiscard]] bool HasKey(const SRecord& rec, int nOrder) const
    {
        return rec.nColumnSet == 0 || nOrder == 0 || rec.nKeyOrder == nOrder;
    }
    // to = from, for a record of this table's navigation: one read with a
    // column set copies only the fields of its set and the key it was read
    // by (the rest of a record so read is never used), so that standing a
    // view on a record a walk read costs the fields it reads, not all.
    void CopyRecord(const SRecord& from, SRecord& to) const;

    // A stamp of the moment (see SCommitStamp), on the calling thread's
    // connection; StampStands: nothing was committed since it was taken.
    SCommitStamp Stamp();
    bool StampStands(SCommitStamp& stamp);

private:
    // rec made blank in place: its buffers keep their room.
    void FillBlank(SRecord& rec) const;
    // Statements run on every navigation step: prepared once per connection,
    // table and order, and found by position without building their text.
    enum EStatement
    {
        kReadRecNo,
        kFirst,
        kLast,
        kNextSameKey,
        kNextKey,
        kPrevSameKey,
        kPrevKey,
        kNextFromKey,
        kPrevFromKey,
        kSeekGE,
        kSeekLT,
        kInsert,
        kSetDeleted,
        // kInsert of 2, 4, ... 256 rows (InsertMany)
        kInsert2,
        kInsert4,
        kInsert8,
        kInsert16,
        kInsert32,
        kInsert64,
        kInsert128,
        kInsert256,
        kStatementKinds
    };
    sqlite3_stmt* Statement(EStatement e, int nOrder);
    std::string InsertSql(size_t nRows) const;  // an INSERT of nRows rows
    // The navigation statement of kind e and order nOrder that reads the
    // current column set.
    sqlite3_stmt* ReadStatement(EStatement e, int nOrder);
    sqlite3_stmt* Prepare(const std::string& strSql);
    std::string StatementSql(EStatement e, int nOrder, unsigned nColumnSet = 0) const;
    std::string Name() const;  // the quoted SQL name

    // The rows that follow (or precede) a record in one order, read in one
    // batch: a walk, or seeks going forward, then cost one query per batch
    // instead of one per step. Valid while no connection has committed
    // (the WAL-index header, else data_version, unchanged) and this
    // connection has not written.
    struct SReadAhead
    {
        int nOrder = -1;
        bool bForward = true;
        // [nPos + 1, nCount) hold rows still to come; a row handed out is
        // swapped with the caller's buffer, so every slot keeps a buffer.
        std::vector<SRecord> aRows;
        size_t nCount = 0;
        // The row the walk last returned; kBefore when that was the record
        // the rows were read after (none of them handed out yet).
        size_t nPos = 0;
        static constexpr size_t kBefore = static_cast<size_t>(-1);  // nPos + 1 is row 0
        long nPosRecNo = -1;     // its number and its key in the walk's order
        std::string strPosKey;
        bool bEnd = false;       // nothing lies beyond the last row
        // (a fill that stopped at the walk's range is not at the end)
        size_t nBatch = 0;       // rows asked for by the last fill
        // The last seek found its row among those read ahead: seeks go
        // forward through the order (a report's range after range), so
        // fills read on past the walk's range for the seeks to come.
        bool bSeeksForward = false;
        // The rows at the end that share the last row's key, when a row of
        // another key comes before them (so that they are all the records
        // of that key up to the last row) and they are few; 0 otherwise.
        size_t nLastKeyRun = 0;
        SCommitStamp stamp;      // taken before the rows were read
    };
    // The stamp under which rec, a record of this table's navigation, was
    // read, when it stands; null when that cannot be told cheaply.
    const SCommitStamp* StandingStamp(const SRecord& rec);
    bool Step(int nOrder, bool bForward, const SRecord& from, SRecord& rec, const std::string* pStop,
              bool bInGuard = false);
    // The rows still to come follow the record the walk last returned.
    bool AheadFollows() const { return m_ahead.nPos + 1 <= m_ahead.nCount; }
    // Fills the read-ahead with the rows after (bForward) or before the
    // record (nRecNo, strKey); with bSeek, the rows from the first key
    // >= strKey. nOfKeyBefore: the records of the record's key up to it in
    // the walk's direction, the record included, when they are known
    // (nLastKeyRun of rows that still stand); 0 when not.
    bool FillReadAhead(int nOrder, bool bForward, long nRecNo, const std::string& strKey, size_t nBatch,
                       bool bSeek = false, size_t nOfKeyBefore = 0);
    // The read-ahead still holds what the table holds; forgets it if not.
    // c: the connection Conn() gave the caller just before, within the
    // same call (a step asks once).
    bool AheadStands(CConnection& c);
    bool StampStandsOn(CConnection& c, SCommitStamp& stamp);
    // The current row of a stepped statement that read column set
    // nColumnSet in order nOrder.
    void ReadRow(sqlite3_stmt* p, SRecord& rec, unsigned nColumnSet = 0, int nOrder = 0);
    void HandOut(size_t nRow, int nOrder, SRecord& rec);  // row nRow of the read-ahead into rec

    void Exec(const std::string& strSql, const char* pszWhat);
    void SyncSchema();  // m_schema from the connection's cache of the layout
    // The thread's connection bound, the schema not yet synchronised.
    CConnection& Bind();
    // A view just made takes the schema another view opened with the same
    // declaration built from the current layout; false when there is none.
    bool TakeBuiltSchema(const STableDef* pDef);
    void KeepBuiltSchema(const STableDef* pDef, std::string strDeclaration);
    void CreateHere(const std::vector<SFieldInfo>& aFields, const std::vector<std::pair<std::string, int>>& aIndexes,
                    bool bTrimKeys = false);
    void CreateHere(const STableDef& def);
    // Inside a write: every declared library table the database lacks
    // (but this table, which its opener's declaration makes).
    void CreateMissingLibraryTables();
    void DropHere();
    void ApplyDefinition(const STableDef& def);
    void BindValues(sqlite3_stmt* p, const SRecord& rec, int nFirst);
    void BindField(sqlite3_stmt* p, int nCol, const SRecord& rec, size_t nField);
    // Update's pieces: the row as stored (before, or read again into
    // m_stored), whether key i stores alike in rec and stored, and the
    // statement that sets the columns flagged in strSet (the fields by
    // position, then the keys), kept for the connection's life.
    const SRecord* StoredRow(const SRecord& rec, const SRecord& before);
    bool SameStoredKey(const SRecord& rec, const SRecord& stored, size_t nKey) const;
    sqlite3_stmt* UpdateStatement(CConnection& c, const std::string& strSet);
    void BindStored(CStatement& st, const SRecord& rec, int nFirst);
    // InsertBound, binding through the statement object; fnNumbered, when
    // given, is told the number of each row written.
    void InsertRows(size_t nCount, const std::function<void(CStatement&, size_t, int)>& fnBind,
                    const std::function<void(size_t, long)>& fnNumbered = nullptr);
    CStatement& StatementObject(EStatement e, int nOrder);
    // Binds a record's key as the table stores it.
    void BindKey(sqlite3_stmt* p, int nParam, const std::string& strKey, sqlite3_destructor_type pfnKeep);
    // Binds strKey, asked of order nOrder, for a comparison with its keys.
    void BindSearchKey(sqlite3_stmt* p, int nParam, int nOrder, const std::string& strKey);
    // The declared type of a key column of this table.
    std::string KeyColumnType() const;
    bool StepRecord(sqlite3_stmt* p, SRecord& rec, const char* pszWhat, int nOrder = 0);
    std::string SelectList(unsigned nColumnSet = 0, int nOrder = 0) const;
    void Changed();  // a write of this connection: read-aheads are stale

    STableLocation m_loc;
    std::string m_strTable;
    // The declaration it was opened with, and its text (TakeSpare).
    const STableDef* m_pOpenDef = nullptr;
    std::string m_strOpenDeclaration;
    std::vector<std::uintptr_t> m_aOpenShape;  // where its parts were (TakeSpare)
    std::shared_ptr<CConnection> m_pConn;
    SBindingMark m_bound;             // taken as m_pConn last proved the thread's
    STableCache* m_pCache = nullptr;  // in *m_pConn
    std::vector<std::shared_ptr<CConnection>>* m_pKeep = nullptr;
    unsigned m_nGeneration = 0;       // of the layout m_schema was made from
    unsigned m_nSchemaSyncs = 0;      // SyncSchema calls
    SSchema m_schema;
    SReadAhead m_ahead;
    // A seek found no key at or after strFrom in order nOrder (-1: none
    // known). Holds while the stamp stands, so a seek to a key at or after
    // it finds nothing without asking the table: a view that closes leaves
    // it to the next view of its table on the connection.
    struct SEnd
    {
        int nOrder = -1;
        std::string strFrom;
        SCommitStamp stamp;
    } m_end;
    // A record read by its number (ReadRecNoKnown) or lent by another file
    // of the table (LendRecord): as stored while the stamp it was read
    // under stands.
    // rec, just written inside the connection's write transaction, is as
    // stored (RecordStands) until the connection writes the table again or
    // the transaction ends: a lock taken on it right after reads nothing.
    void KnowWritten(const SRecord& rec);
    // rec reads back as it is: every text at its field's width.
    bool IsStoredForm(const SRecord& rec) const;
    struct SKnown
    {
        long nRecNo = -1;
        SCommitStamp stamp;
    } m_known;
    // Record buffers a view that went left (KeepBuffers).
    bool m_bKeptBuffers = false;
    SRecord m_keptRecord, m_keptCandidate;
    SRecord m_stored;            // Update's row read again
    std::string m_strUpdateSet;  // Update's columns to set
    // Update's key of index nIndex into rec.aKey (UpdateKey).
    void UpdateKey(size_t nIndex, SRecord& rec);
    // The last key Update evaluated for an index that is more than joined
    // fields: the expression, the fields it read with their values, and
    // the key. An expression's value depends on the values it reads alone,
    // so the same values give the same key without evaluating it again.
    struct SKeyMemo
    {
        std::shared_ptr<const CExpression> pExpression;  // null: nothing kept
        unsigned nSchemaSyncs = 0;
        int nKeyLength = 0;
        std::vector<int> aFields;  // by position, in the order read
        std::vector<std::string> aTexts;
        std::vector<double> aNumbers;
        std::string strKey;
    };
    std::vector<SKeyMemo> m_aKeyMemos;  // by index (from 0)
    int m_nWalkOrder = -1;  // SetWalkRange
    std::string m_strWalkLow, m_strWalkEnd;

    // Column sets, by number: [0] stands for every column; each set flags
    // the fields it reads. Sets are only added, so a record's number keeps
    // its meaning while the view lives.
    std::vector<std::vector<char>> m_aColumnSets{std::vector<char>()};
    unsigned m_nColumnSet = 0;  // the set navigation reads now
    // The statements of the current set, by kind and order: prepared in the
    // connection's cache (by their text) and found here without building it.
    std::vector<sqlite3_stmt*> m_aSetStatements;
    const STableCache* m_pSetCache = nullptr;  // what m_aSetStatements were made for
    unsigned m_nSetGeneration = 0;
    unsigned m_nSetStatementsSet = 0;

    friend class CReadTransaction;
};

// The engine's rules for the names of tables and fields that come from
// outside (a table pack): upper-case letters, digits and underscores,
// beginning with a letter, at most kMaxNameLength bytes, and not a name
// SQLite keeps for itself.
inline constexpr size_t kMaxNameLength = 32;
bool IsEngineName(const std::string& strName);
// A field the engine can hold: its name by the rules above, a kind it knows
// (C N D L M) and a width and decimals within that kind's bounds. False
// with strWhy saying which rule the field breaks.
bool IsEngineField(const SFieldInfo& f, std::string& strWhy);

// Right-trimmed text of a field value as stored; AppendStoreText appends it
// to strTo.
std::string StoreText(const std::string& s);
void AppendStoreText(std::string& strTo, const std::string& s);
// A number rounded to nDecimals.
double RoundTo(double d, int nDecimals);
std::string Upper(std::string s);

// t becomes the n bytes at p (which lie outside t). A walk copies texts and
// keys into buffers that held the same field of another record, mostly of
// the same length: then the bytes are only copied over, without the
// general replace.
inline void AssignBytes(std::string& t, const char* p, size_t n)
{
    if (t.size() == n)
    {
        if (n > 0)
            std::memcpy(t.data(), p, n);
        return;
    }
    t.assign(p, n);
}
inline void AssignBytes(std::string& t, const std::string& s) { AssignBytes(t, s.data(), s.size()); }

}  // namespace qordb
