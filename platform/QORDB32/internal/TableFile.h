// CTableFile: one connection to one table file, and the file's layout.
// Private to the engine; CDBView holds one per open view.
//
// A table is one SQLite database file "<name>.d" (any case) holding:
//
//   data          the records
//     _recno      INTEGER PRIMARY KEY AUTOINCREMENT: the record number.
//                 Stable: Pack removes deleted records and leaves every
//                 other number as it was; numbers are never reused, except
//                 that Zap empties the table and numbering starts at 1
//                 again. The change log and the log applier rely on an
//                 append receiving the next number after the highest ever
//                 given (so a replica replays to the same numbers).
//     _del        1 while the record is marked deleted
//     "<FIELD>"   one column per field, in declaration order: C as TEXT cut
//                 to the width and stored without trailing blanks (padded
//                 again when read), N as REAL rounded to its decimals, D as
//                 TEXT YYYYMMDD or '', L as INTEGER 0/1, M as TEXT
//     _k<n>       the key of index n (1..), the index expression evaluated
//                 in C++ and fitted to the key length; NULL while the record
//                 is deleted, so that deleted records are outside every
//                 index walk without a test
//   index data_k<n> ON data(_k<n>): a plain index; SQLite appends the rowid,
//                 so it orders by (key, record number). Never an index on an
//                 expression: that turns walking forward into a scan.
//   _qor_field(pos, name, type, width, decimals)   the fields
//   _qor_index(num, expression, keylen)            the indexes
//
// A file is created from the declaration on first use; a field or index
// declared later is added (ALTER TABLE ADD COLUMN, new key column filled)
// without touching the records. The connection runs in WAL mode with
// synchronous=FULL, so a write is on disk when its statement returns and a
// killed process leaves the file readable; busy_timeout lets several desks
// share the directory.
//
// Every SQLite failure becomes a CQorException naming the table and the
// operation (Check()).
#pragma once

#include "QORDB32/Expression.h"
#include "QORDB32/TableDef.h"

#include <sqlite3.h>

#include <array>
#include <map>
#include <memory>
#include <string>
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
    std::unique_ptr<CExpression> pExpression;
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
    std::vector<std::pair<std::string, std::string>> aAliasNames;  // upper case: second name, field
    std::vector<std::pair<std::string, int>> aAliases;  // the second names of fields present, with the position
    std::unordered_map<std::string, int> mapField;  // upper-case name or second name -> position

    int FindField(const std::string& strUpperName) const
    {
        auto it = mapField.find(strUpperName);
        return it == mapField.end() ? -1 : it->second;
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
    void AddIndex(const std::string& strExpression, int nKeyLength);  // throws on a bad expression
    void Rebuild();  // mapField and aAliases from aFields and aAliasNames
};

// One record as held in memory: text values for C, D, M (C at full width),
// numbers for N, L as a number 0/1.
struct SRecord
{
    long nRecNo = -1;
    bool bDeleted = false;
    std::vector<std::string> aText;
    std::vector<double> aNumber;
    std::vector<std::string> aKey;  // the stored keys ([0] is index 1)
};

class CStatement
{
public:
    CStatement() = default;
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;
    ~CStatement() { sqlite3_finalize(m_p); }
    sqlite3_stmt* m_p = nullptr;
};

// RAII: a write transaction (BEGIN IMMEDIATE) that rolls back unless
// Commit() ran.
class CTransaction
{
public:
    CTransaction(class CTableFile& file, const char* pszWhat);
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;
    ~CTransaction();
    void Commit();

private:
    CTableFile& m_file;
    const char* m_pszWhat;
    bool m_bOpen = false;
};

// RAII: a read transaction, so that a long walk sees one snapshot and pays
// for the transaction once. Nested uses are harmless. BEGIN is issued only
// when a statement runs, so a step served from the read-ahead touches no
// lock; BEGIN and COMMIT are prepared once per connection.
class CReadTransaction
{
public:
    explicit CReadTransaction(CTableFile& file);
    CReadTransaction(const CReadTransaction&) = delete;
    CReadTransaction& operator=(const CReadTransaction&) = delete;
    ~CReadTransaction();

private:
    CTableFile& m_file;
    bool m_bOpen = false;
};

class CTableFile
{
public:
    // strPath: the file's full path; strTable: the name errors use.
    CTableFile(std::string strPath, std::string strTable);
    CTableFile(const CTableFile&) = delete;
    CTableFile& operator=(const CTableFile&) = delete;
    ~CTableFile();

    // Finds pszFile (with extension) in strDir without regard to case;
    // answers the existing path, or strDir + pszFile when there is none.
    static std::string Locate(const std::string& strDir, const std::string& strFile);
    static bool Exists(const std::string& strPath);
    // Creates a new, empty table file (replacing one that exists).
    static void Create(const std::string& strPath, const std::string& strTable, const std::vector<SFieldInfo>& aFields,
                       const std::vector<std::pair<std::string, int>>& aIndexes);
    // Removes the file and its WAL companions; false when it still exists.
    static bool Erase(const std::string& strPath);

    // Opens the file; with pDef creates it when missing and adds declared
    // fields and indexes it lacks, and answers its second names. Without
    // pDef the file must exist.
    void Open(const STableDef* pDef);
    const SSchema& Schema() const { return m_schema; }
    const std::string& Table() const { return m_strTable; }
    const std::string& Path() const { return m_strPath; }
    sqlite3* Db() const { return m_pDb; }

    // Throws the engine's exception when rc is not one of the good codes.
    void Check(int rc, const char* pszWhat) const;
    [[noreturn]] void Fail(const std::string& strMessage) const;

    // Navigation: each fills rec and returns true, or returns false.
    // nOrder 0 is record order (deleted records passed over).
    bool ReadRecNo(long nRecNo, SRecord& rec);
    bool First(int nOrder, SRecord& rec);
    bool Last(int nOrder, SRecord& rec);
    bool Next(int nOrder, const SRecord& from, SRecord& rec);
    bool Prev(int nOrder, const SRecord& from, SRecord& rec);
    bool SeekGE(int nOrder, const std::string& strKey, SRecord& rec);  // first key >= strKey
    bool SeekLT(int nOrder, const std::string& strKey, SRecord& rec);  // last key < strKey
    long CountLive();

    // Writing. Keys are computed here from the record's values.
    long Insert(SRecord& rec);  // returns the new number, sets rec.nRecNo and keys
    void Update(SRecord& rec);  // values and keys of rec.nRecNo
    void SetDeleted(SRecord& rec, bool bDeleted);
    void Pack();
    void Zap();
    // Recomputes index nIndex (-1 every index) in one transaction, reading
    // the records in batches; pProgress, when given, counts the records.
    void ReIndex(int nIndex, ::IProgress* pProgress = nullptr);
    void AddIndex(const std::string& strExpression, int nKeyLength, int nNumber);

    // A blank record of this table.
    SRecord Blank() const;
    std::string ComputeKey(int nIndex, const SRecord& rec) const;  // nIndex from 0
    // The value of field nField as the expression language sees it; a
    // variable of Schema().VariablesWithAliases() may be given for nField.
    SExprValue Value(const SRecord& rec, int nField) const;

    int nReadDepth = 0;  // open CReadTransaction guards

    // Forgets the read-ahead: called by every write of this connection
    // (other connections' writes show in data_version).
    void InvalidateReadAhead() { m_ahead.nCount = 0; }

private:
    // Statements run on every navigation step: prepared once per order and
    // found by position, without building their text.
    enum EStatement
    {
        kReadRecNo,
        kFirst,
        kLast,
        kNextSameKey,
        kNextKey,
        kPrevSameKey,
        kPrevKey,
        kSeekGE,
        kSeekLT,
        kInsert,
        kUpdate,
        kSetDeleted,
        kStatementKinds
    };
    sqlite3_stmt* Statement(EStatement e, int nOrder);
    sqlite3_stmt* Once(CStatement& st, const char* pszSql);
    std::string StatementSql(EStatement e, int nOrder) const;

    // The WAL-index header (the first 48 bytes of the "-shm" file, a layout
    // every SQLite version sharing a database must keep): every commit by
    // any connection changes it. Reading it from a mapping costs no system
    // call, where data_version costs a read transaction (a few locks and a
    // stat, several microseconds on these machines).
    using SWalHeader = std::array<unsigned char, 48>;
    bool ReadWalHeader(SWalHeader& h) const;  // false when unmapped or being written
    void MapWalIndex();
    void BeginReadIfNeeded();  // the deferred BEGIN of an open CReadTransaction

    // The rows that follow (or precede) a record in one order, read in one
    // batch: a walk then costs one query per batch instead of one per step.
    // Valid while data_version is unchanged and this connection has not
    // written.
    struct SReadAhead
    {
        int nOrder = -1;
        bool bForward = true;
        std::vector<SRecord> aRows;  // [0, nCount) hold rows; the rest keep their buffers
        size_t nCount = 0;
        size_t nPos = 0;         // the row the walk last returned
        bool bEnd = false;       // nothing lies beyond the last row
        size_t nBatch = 0;       // rows asked for by the last fill
        long long nVersion = -1; // data_version when filled
        unsigned nSerial = 0;    // read transaction the rows were confirmed in
        bool bHeader = false;    // aHeader holds the WAL-index header from before the rows' snapshot
        SWalHeader aHeader{};
    };
    bool Step(int nOrder, bool bForward, const SRecord& from, SRecord& rec);
    bool FillReadAhead(int nOrder, bool bForward, long nRecNo, const std::string& strKey, size_t nBatch);
    long long DataVersion();
    void ReadRow(sqlite3_stmt* p, SRecord& rec);  // the current row of a stepped statement

    sqlite3_stmt* Prepare(const std::string& strSql);
    void Exec(const char* pszSql, const char* pszWhat);
    void LoadSchema();
    void ApplyDefinition(const STableDef& def);
    void BindValues(sqlite3_stmt* p, const SRecord& rec, int nFirst);
    bool StepRecord(sqlite3_stmt* p, SRecord& rec, const char* pszWhat);
    std::string SelectList() const;

    std::string m_strPath;
    std::string m_strTable;
    sqlite3* m_pDb = nullptr;
    SSchema m_schema;
    std::map<std::string, std::unique_ptr<CStatement>> m_mapStatements;  // prepared once, by SQL text
    std::vector<std::unique_ptr<CStatement>> m_aStatements;               // by EStatement and order
    CStatement m_begin, m_commit, m_version;
    SReadAhead m_ahead;
    unsigned m_nReadSerial = 0;  // counts outermost read transactions
    bool m_bReadBegun = false;   // the outermost CReadTransaction has issued BEGIN
    bool m_bHeaderAtStart = false;
    SWalHeader m_aHeaderAtStart{};  // read when the outermost CReadTransaction began
    const unsigned char* m_pWalIndex = nullptr;  // read-only mapping of the "-shm" file
    unsigned m_nVersionSerial = 0;
    long long m_nVersion = -1;   // data_version as read in read transaction m_nVersionSerial

    friend class CReadTransaction;
};

// Right-trimmed text of a field value as stored.
std::string StoreText(const std::string& s);
// A number rounded to nDecimals.
double RoundTo(double d, int nDecimals);
std::string Upper(std::string s);

}  // namespace qordb
