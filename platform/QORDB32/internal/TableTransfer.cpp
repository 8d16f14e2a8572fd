// An export file has the library database's layout (internal/TableFile.h)
// for the tables chosen: their SQL tables and indexes, their rows of the
// catalogue and of sqlite_sequence (so numbering goes on where it stood).
// The export reads the library through a connection of its own, attached
// to the new file; the import attaches the file to the thread's library
// connection and replaces the tables in one write transaction.
//
// A pack comes from outside (another site, a disk): the import runs none of
// its SQL. Each table is made from the pack's catalogue (_qor_field,
// _qor_index), whose names and kinds must obey the engine's rules, by the
// statements the engine writes for any table; the rows are copied column by
// named column, their keys computed again from their fields, their
// deletion marks 0 or 1 and their record numbers whole, unique and from 1
// to a bound (a pack with any other is refused whole). A pack
// holding anything else - a view, a trigger, an index
// the catalogue does not declare, a table whose columns disagree with its
// catalogue - is refused whole, naming the pack and the object.
#include "QORDB32/internal/TableTransfer.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>

namespace qordb {

namespace {

[[noreturn]] void TableTransferFail(const std::string& strMessage)
{
    throw CQorException(kErrorCode, strMessage.c_str(), "Database");
}

// Runs strSql with the text parameters given; false with strError set on
// failure. Rows, when wanted, go to fnRow.
bool Run(sqlite3* db, const std::string& strSql, const std::vector<std::string>& aArgs, std::string& strError,
         const std::function<void(sqlite3_stmt*)>& fnRow = nullptr)
{
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(db, strSql.c_str(), -1, &p, nullptr) != SQLITE_OK)
    {
        strError = sqlite3_errmsg(db);
        return false;
    }
    for (size_t i = 0; i < aArgs.size(); ++i)
        sqlite3_bind_text(p, static_cast<int>(i) + 1, aArgs[i].c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(p)) == SQLITE_ROW)
        if (fnRow)
            fnRow(p);
    if (rc != SQLITE_DONE)
        strError = sqlite3_errmsg(db);
    sqlite3_finalize(p);
    return rc == SQLITE_DONE;
}

std::string TableTransferKeyColumn(int nIndex) { return "_k" + std::to_string(nIndex + 1); }

std::string TableTransferQuote(const std::string& s)
{
    std::string str = "\"";
    for (char c : s)
        str += c == '"' ? std::string("\"\"") : std::string(1, c);
    return str + "\"";
}

// Copies table strTable from schema "from" into schema "to" of db, which
// must not hold it yet. False with strError set when it cannot.
bool CopyTable(sqlite3* db, const std::string& strFrom, const std::string& strTo, const std::string& strTable,
               std::string& strError)
{
    std::vector<std::string> aSql;
    bool bTable = false;
    // The table first, then its indexes.
    if (!Run(db,
             "SELECT type, sql FROM " + strFrom +
                 ".sqlite_schema WHERE tbl_name=? AND sql IS NOT NULL ORDER BY type='index'",
             {strTable}, strError, [&](sqlite3_stmt* p) {
                 const char* pszType = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
                 const char* pszSql = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
                 if (pszType && std::string(pszType) == "table")
                     bTable = true;
                 aSql.emplace_back(pszSql ? pszSql : "");
             }))
        return false;
    if (!bTable)
    {
        strError = "there is no table " + strTable;
        return false;
    }
    for (std::string strSql : aSql)
    {
        // "CREATE TABLE "X"(...)" and "CREATE INDEX "X#k1" ON "X"(...)": the
        // object's own name takes the target schema.
        const size_t nName = strSql.find('"');
        if (nName == std::string::npos)
        {
            strError = "the table " + strTable + " is not one of this system's";
            return false;
        }
        strSql.insert(nName, strTo + ".");
        if (!Run(db, strSql, {}, strError))
            return false;
    }
    const std::string strSrc = strFrom + "." + TableTransferQuote(strTable);
    return Run(db, "INSERT INTO " + strTo + "." + TableTransferQuote(strTable) + " SELECT * FROM " + strSrc, {},
               strError) &&
           Run(db, "INSERT INTO " + strTo + "._qor_field SELECT * FROM " + strFrom + "._qor_field WHERE tbl=?",
               {strTable}, strError) &&
           Run(db, "INSERT INTO " + strTo + "._qor_index SELECT * FROM " + strFrom + "._qor_index WHERE tbl=?",
               {strTable}, strError) &&
           Run(db, "DELETE FROM " + strTo + ".sqlite_sequence WHERE name=?", {strTable}, strError) &&
           Run(db, "INSERT INTO " + strTo + ".sqlite_sequence SELECT * FROM " + strFrom + ".sqlite_sequence WHERE name=?",
               {strTable}, strError);
}

bool DropTable(sqlite3* db, const std::string& strSchema, const std::string& strTable, std::string& strError)
{
    return Run(db, "DROP TABLE IF EXISTS " + strSchema + "." + TableTransferQuote(strTable), {}, strError) &&
           Run(db, "DELETE FROM " + strSchema + "._qor_field WHERE tbl=?", {strTable}, strError) &&
           Run(db, "DELETE FROM " + strSchema + "._qor_index WHERE tbl=?", {strTable}, strError) &&
           Run(db, "DELETE FROM " + strSchema + ".sqlite_sequence WHERE name=?", {strTable}, strError);
}

const char* const kCatalogue[] = {
    "CREATE TABLE IF NOT EXISTS %s._qor_field(tbl TEXT NOT NULL, pos INTEGER NOT NULL, name TEXT, type TEXT, "
    "width INTEGER, decimals INTEGER, PRIMARY KEY(tbl, pos))",
    "CREATE TABLE IF NOT EXISTS %s._qor_index(tbl TEXT NOT NULL, num INTEGER NOT NULL, expression TEXT, "
    "keylen INTEGER, PRIMARY KEY(tbl, num))",
    // sqlite_sequence appears with the first AUTOINCREMENT table.
    "CREATE TABLE IF NOT EXISTS %s._qor_seq_maker(x INTEGER PRIMARY KEY AUTOINCREMENT)",
    "DROP TABLE %s._qor_seq_maker",
};

bool MakeCatalogue(sqlite3* db, const std::string& strSchema, std::string& strError)
{
    for (const char* psz : kCatalogue)
    {
        std::string strSql = psz;
        strSql.replace(strSql.find("%s"), 2, strSchema);
        if (!Run(db, strSql, {}, strError))
            return false;
    }
    return true;
}

}  // namespace

void ExportTables(const std::vector<std::string>& aTables, const std::string& strFile)
{
    const std::string strLibrary = DataDirectory() + kLibraryFile;
    for (const char* pszSuffix : {"", "-journal", "-wal", "-shm"})
        ::unlink((strFile + pszSuffix).c_str());
    sqlite3* db = nullptr;
    std::string strError;
    bool bOk = sqlite3_open_v2(strFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (!bOk)
        strError = db ? sqlite3_errmsg(db) : "out of memory";
    if (bOk)
    {
        sqlite3_busy_timeout(db, CConnection::BusyTimeout());
        bOk = Run(db, "ATTACH DATABASE ? AS lib", {strLibrary}, strError) && Run(db, "BEGIN", {}, strError) &&
              MakeCatalogue(db, "main", strError);
        for (size_t i = 0; bOk && i < aTables.size(); ++i)
            bOk = CopyTable(db, "lib", "main", aTables[i], strError);
        bOk = bOk && Run(db, "COMMIT", {}, strError);
    }
    sqlite3_close_v2(db);
    if (!bOk)
    {
        ::unlink(strFile.c_str());
        TableTransferFail(LibraryLabel() + ": the tables cannot be exported to " + strFile + ": " + strError);
    }
}

// The connection a CTableCheckScope shares, with the file it was opened on:
// an open descriptor of that file tells whether the path still names it.
struct CTableCheckScope::SShared
{
    std::string strPath;
    sqlite3* db = nullptr;
    int fd = -1;

    ~SShared() { Close(); }
    void Close()
    {
        sqlite3_close_v2(db);
        db = nullptr;
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Still the file strLibrary names now.
    bool Fits(const std::string& strLibrary) const
    {
        struct stat held{}, named{};
        return db && strPath == strLibrary && ::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
               ::stat(strLibrary.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    }
};

namespace {
thread_local CTableCheckScope* t_pCheckScope = nullptr;
thread_local std::unique_ptr<CTableCheckScope::SShared> t_pShared;
}  // namespace

CTableCheckScope::CTableCheckScope() : m_pOuter(t_pCheckScope)
{
    t_pCheckScope = this;
}

CTableCheckScope::~CTableCheckScope()
{
    t_pCheckScope = m_pOuter;
    if (!t_pCheckScope)
        t_pShared.reset();
}

namespace {

// A read-only connection to strLibrary: the scope's when one is open on
// this thread (made or made again as needed), else one of its own that
// the caller closes (bOwn).
bool OpenForCheck(const std::string& strLibrary, sqlite3*& db, bool& bOwn, std::string& strError)
{
    bOwn = !t_pCheckScope;
    if (!bOwn && t_pShared && t_pShared->Fits(strLibrary))
    {
        db = t_pShared->db;
        return true;
    }
    db = nullptr;
    const bool bOk = sqlite3_open_v2(strLibrary.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (!bOk)
    {
        strError = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db, CConnection::BusyTimeout());
    if (!bOwn)
    {
        if (!t_pShared)
            t_pShared = std::make_unique<CTableCheckScope::SShared>();
        t_pShared->Close();
        t_pShared->strPath = strLibrary;
        t_pShared->db = db;
        t_pShared->fd = ::open(strLibrary.c_str(), O_RDONLY | O_CLOEXEC);
    }
    return true;
}

}  // namespace

bool CheckTable(const std::string& strTable, std::string& strProblem, bool* pbHasRecords)
{
    if (pbHasRecords)
        *pbHasRecords = false;
    const std::string strLibrary = DataDirectory() + kLibraryFile;
    if (::access(strLibrary.c_str(), F_OK) != 0)
        return true;
    sqlite3* db = nullptr;
    bool bOwn = true;
    std::string strError;
    bool bOk = OpenForCheck(strLibrary, db, bOwn, strError);
    bool bExists = false;
    std::vector<std::string> aProblems;
    if (bOk)
    {
        bOk = Run(db, "SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?", {strTable}, strError,
                  [&](sqlite3_stmt*) { bExists = true; });
        // The table's name goes in as a quoted identifier: the pragma takes
        // no parameters.
        if (bOk && bExists)
            bOk = Run(db, "PRAGMA main.integrity_check(" + TableTransferQuote(strTable) + ")", {}, strError,
                      [&](sqlite3_stmt* p) {
                          const char* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
                          const std::string strRow = psz ? psz : "";
                          if (strRow != "ok")
                              aProblems.push_back(strRow);
                      });
        if (bOk && bExists && aProblems.empty() && pbHasRecords)
            bOk = Run(db, "SELECT 1 FROM main." + TableTransferQuote(strTable) + " LIMIT 1", {}, strError,
                      [&](sqlite3_stmt*) { *pbHasRecords = true; });
    }
    if (bOwn)
        sqlite3_close_v2(db);
    else if (!bOk && t_pShared)
        t_pShared->Close();
    if (!bOk)
    {
        strProblem = strTable + ": the integrity check could not run: " + strError;
        return false;
    }
    if (!aProblems.empty())
    {
        strProblem = strTable + ": " + aProblems.front();
        return false;
    }
    return true;
}

namespace {

// A table of a pack as its catalogue declares it, checked against the
// engine's rules and against what the pack holds.
struct SPackTable
{
    std::string strName;
    std::vector<SFieldInfo> aFields;
    std::vector<std::pair<std::string, int>> aIndexes;  // expression, key length
    long long nSequence = 0;                            // sqlite_sequence: the highest number given
};

// Reads and checks the catalogue of table strTable in the attached pack
// "imp": its fields and indexes obey the engine's rules, the pack's table
// has exactly the columns they make, and nothing else in the pack belongs
// to the table. False with strWhy saying what is wrong.
bool ReadPackTable(sqlite3* db, const std::string& strTable, SPackTable& t, std::string& strWhy)
{
    std::string strError;
    t.strName = strTable;
    if (!IsEngineName(strTable))
    {
        strWhy = "the table name \"" + strTable + "\" is not one the library can hold";
        return false;
    }
    bool bBad = false;
    long long nPos = 0;
    if (!Run(db, "SELECT pos, name, type, width, decimals, typeof(name), typeof(type) FROM imp._qor_field WHERE tbl=? "
                 "ORDER BY pos",
             {strTable}, strError, [&](sqlite3_stmt* p) {
                 SFieldInfo f;
                 const auto* pszName = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
                 const auto* pszType = reinterpret_cast<const char*>(sqlite3_column_text(p, 2));
                 f.strName = pszName ? pszName : "";
                 f.cType = pszType && pszType[0] && !pszType[1] ? pszType[0] : '?';
                 f.nWidth = sqlite3_column_int(p, 3);
                 f.nDecimals = sqlite3_column_int(p, 4);
                 const bool bTexts = std::string(reinterpret_cast<const char*>(sqlite3_column_text(p, 5))) == "text" &&
                                     std::string(reinterpret_cast<const char*>(sqlite3_column_text(p, 6))) == "text";
                 if (bBad)
                     return;
                 if (sqlite3_column_int64(p, 0) != nPos++ || !bTexts)
                 {
                     bBad = true;
                     strWhy = "the field list of " + strTable + " is damaged";
                 }
                 else if (!IsEngineField(f, strWhy))
                 {
                     bBad = true;
                     strWhy = "table " + strTable + ": " + strWhy;
                 }
                 t.aFields.push_back(std::move(f));
             }))
    {
        strWhy = strError;
        return false;
    }
    if (bBad)
        return false;
    if (t.aFields.empty())
    {
        strWhy = "there is no table " + strTable;
        return false;
    }
    SSchema probe;
    probe.aFields = t.aFields;
    probe.Rebuild();
    if (probe.pFieldMap->size() != t.aFields.size())
    {
        strWhy = "table " + strTable + " names a field twice";
        return false;
    }
    long long nNum = 0;
    if (!Run(db, "SELECT num, expression, keylen, typeof(expression) FROM imp._qor_index WHERE tbl=? ORDER BY num",
             {strTable}, strError, [&](sqlite3_stmt* p) {
                 const auto* pszExpression = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
                 const std::string strExpression = pszExpression ? pszExpression : "";
                 const long long nKeyLength = sqlite3_column_int64(p, 2);
                 if (bBad)
                     return;
                 if (sqlite3_column_int64(p, 0) != nNum++ ||
                     std::string(reinterpret_cast<const char*>(sqlite3_column_text(p, 3))) != "text" ||
                     nKeyLength < 1 || nKeyLength > CExpression::kMaxWidth)
                 {
                     bBad = true;
                     strWhy = "the index list of " + strTable + " is damaged";
                     return;
                 }
                 try
                 {
                     probe.AddIndex(strExpression, static_cast<int>(nKeyLength));
                 }
                 catch (const CException& e)
                 {
                     bBad = true;
                     strWhy = "table " + strTable + ": " + e.what();
                     return;
                 }
                 t.aIndexes.emplace_back(strExpression, static_cast<int>(nKeyLength));
             }))
    {
        strWhy = strError;
        return false;
    }
    if (bBad)
        return false;

    // The pack's own objects of the table: the table, and the index of each
    // catalogue index under the engine's name for it. Nothing else.
    std::set<std::string> aExpected{"table " + strTable};
    for (size_t i = 0; i < t.aIndexes.size(); ++i)
        aExpected.insert("index " + strTable + "#k" + std::to_string(i + 1));
    std::set<std::string> aFound;
    if (!Run(db, "SELECT type, name FROM imp.sqlite_schema WHERE tbl_name=? COLLATE NOCASE OR name=? COLLATE NOCASE",
             {strTable, strTable}, strError, [&](sqlite3_stmt* p) {
                 const auto* pszType = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
                 const auto* pszName = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
                 const std::string strObject = std::string(pszType ? pszType : "") + " " + (pszName ? pszName : "");
                 if (!aExpected.count(strObject) && strWhy.empty())
                     strWhy = "it holds the " + strObject + " for table " + strTable + ", which a table pack never carries";
                 aFound.insert(strObject);
             }))
    {
        strWhy = strError;
        return false;
    }
    if (!strWhy.empty())
        return false;
    if (aFound != aExpected)
    {
        strWhy = "the catalogue of " + strTable + " does not match its table";
        return false;
    }
    std::set<std::string> aColumns{"_recno", "_del"}, aHeld;
    for (const SFieldInfo& f : t.aFields)
        aColumns.insert(f.strName);
    for (size_t i = 0; i < t.aIndexes.size(); ++i)
        aColumns.insert(TableTransferKeyColumn(static_cast<int>(i)));
    bool bKey = false;
    if (!Run(db, "SELECT name, pk FROM pragma_table_info(?, 'imp')", {strTable}, strError, [&](sqlite3_stmt* p) {
            const auto* pszName = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
            const std::string strColumn = pszName ? pszName : "";
            aHeld.insert(strColumn);
            if (sqlite3_column_int(p, 1) != 0)
                bKey = bKey || strColumn == "_recno";
        }))
    {
        strWhy = strError;
        return false;
    }
    if (aHeld != aColumns || !bKey)
    {
        strWhy = "the catalogue of " + strTable + " does not match its table";
        return false;
    }
    (void)Run(db, "SELECT seq FROM imp.sqlite_sequence WHERE name=? AND typeof(seq)='integer'", {strTable}, strError,
              [&](sqlite3_stmt* p) { t.nSequence = sqlite3_column_int64(p, 0); });
    return true;
}

// Views and triggers are SQL that would run in the library: a pack made
// by ExportTables has none, so one that has any is refused whole.
bool PackHoldsNoCode(sqlite3* db, std::string& strWhy)
{
    std::string strError;
    const bool bRead = Run(db,
                           "SELECT type, name FROM imp.sqlite_schema WHERE type NOT IN ('table', 'index') OR "
                           "(name IN ('_qor_field', '_qor_index', 'sqlite_sequence') AND type<>'table') LIMIT 1",
                           {}, strError, [&](sqlite3_stmt* p) {
                               strWhy = std::string("it holds the ") +
                                        reinterpret_cast<const char*>(sqlite3_column_text(p, 0)) + " " +
                                        reinterpret_cast<const char*>(sqlite3_column_text(p, 1)) +
                                        ", which a table pack never carries";
                           });
    if (!bRead)
        strWhy = strError;
    return bRead && strWhy.empty();
}

// A record is live (0) or deleted (1): any other mark would be a record
// that walks by an index see and counts do not. False with strWhy set when
// a row of the pack's table t carries another.
bool PackMarksAreSound(sqlite3* db, const SPackTable& t, std::string& strWhy)
{
    std::string strError;
    long long nRecNo = 0;
    bool bBad = false;
    if (!Run(db,
             "SELECT _recno FROM imp." + TableTransferQuote(t.strName) +
                 " WHERE typeof(_del)<>'integer' OR _del NOT IN (0, 1) LIMIT 1",
             {}, strError, [&](sqlite3_stmt* p) {
                 bBad = true;
                 nRecNo = sqlite3_column_int64(p, 0);
             }))
    {
        strWhy = strError;
        return false;
    }
    if (bBad)
        strWhy = "record " + std::to_string(nRecNo) + " of table " + t.strName + " is marked neither live nor deleted";
    return !bBad;
}

// The highest record number a table of a pack may carry: more than a
// library numbers in its life, and far enough below the end of SQLite's
// numbering (2^63-1, past which every append fails as "database or disk is
// full") that numbering goes on after any pack for good.
constexpr long long kMostPackRecNo = 2147483647;

// Every record of the pack's table t is numbered by a whole number from 1
// to kMostPackRecNo, no two alike: a record numbered 0 or below gets no
// keys (a loan no seek finds), and one past the range stops the table's
// numbering; two alike would merge. Its numbering (sqlite_sequence) goes
// on from within the range too. False with strWhy naming the record.
bool PackNumbersAreSound(sqlite3* db, const SPackTable& t, std::string& strWhy)
{
    if (t.nSequence > kMostPackRecNo)
    {
        strWhy = "table " + t.strName + " numbers its next record after " + std::to_string(t.nSequence) +
                 ", past the highest record number a table can hold (" + std::to_string(kMostPackRecNo) + ")";
        return false;
    }
    std::string strError;
    bool bPrevious = false;
    long long nPrevious = 0;
    // In order of number: two alike come one after the other. A pack's
    // record number column need not be SQLite's row number, so that it may
    // hold anything.
    if (!Run(db, "SELECT _recno, typeof(_recno) FROM imp." + TableTransferQuote(t.strName) + " ORDER BY _recno", {},
             strError, [&](sqlite3_stmt* p) {
                 if (!strWhy.empty())
                     return;
                 const auto* pszType = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
                 if (!pszType || std::string(pszType) != "integer")
                 {
                     const auto* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
                     strWhy = "a record of table " + t.strName + " is numbered \"" + (psz ? psz : "") +
                              "\", not by a whole number";
                     return;
                 }
                 const long long n = sqlite3_column_int64(p, 0);
                 const std::string strRecord = "record " + std::to_string(n) + " of table " + t.strName;
                 if (n < 1 || n > kMostPackRecNo)
                     strWhy = strRecord + " is numbered outside 1 to " + std::to_string(kMostPackRecNo);
                 else if (bPrevious && n == nPrevious)
                     strWhy = strRecord + " is there twice";
                 bPrevious = true;
                 nPrevious = n;
             }))
    {
        strWhy = strError;
        return false;
    }
    return strWhy.empty();
}

// Replaces the library's table t.strName with the pack's: made from the
// checked catalogue by the engine's own statements, the rows copied by
// named columns. The keys the pack stores are not taken: each is computed
// again from its record's fields by the table's own key expressions, as
// every write computes it, so that a seek or walk by an index finds each
// record where its fields put it. Inside the import's write transaction.
bool PutPackTable(sqlite3* db, const SPackTable& t, std::string& strError)
{
    if (!DropTable(db, "main", t.strName, strError))
        return false;
    CTableFile::Create(DataDirectory(), t.strName, t.strName, t.aFields, t.aIndexes);
    std::string strColumns = "_recno, _del";
    for (const SFieldInfo& f : t.aFields)
        strColumns += ", " + TableTransferQuote(f.strName);
    const std::string strName = TableTransferQuote(t.strName);
    if (!Run(db, "INSERT INTO main." + strName + "(" + strColumns + ") SELECT " + strColumns + " FROM imp." + strName,
             {}, strError) ||
        !Run(db, "DELETE FROM main.sqlite_sequence WHERE name=?", {t.strName}, strError) ||
        !Run(db,
             "INSERT INTO main.sqlite_sequence(name, seq) SELECT ?, max(" + std::to_string(t.nSequence) +
                 ", ifnull((SELECT max(_recno) FROM main." + strName + "), 0))",
             {t.strName}, strError))
        return false;
    if (!t.aIndexes.empty())
    {
        // The live records' keys from their fields; a deleted record keeps none.
        CTableFile table(DataDirectory(), t.strName, t.strName);
        table.Open(nullptr);
        table.ReIndex(-1);
    }
    return true;
}

}  // namespace

void ImportTables(const std::string& strFile, const std::vector<std::string>& aTables)
{
    if (::access(strFile.c_str(), R_OK) != 0)
        TableTransferFail(LibraryLabel() + ": there is no file " + strFile + " to import");
    std::shared_ptr<CConnection> pConn = LibraryConnection();
    CConnection& c = *pConn;
    c.EndKeptRead();  // a read kept between reads is no transaction
    if (c.nTxDepth > 0 || !sqlite3_get_autocommit(c.Db()))
        TableTransferFail(LibraryLabel() + ": tables cannot be imported inside a transaction");
    sqlite3* db = c.Db();
    std::string strError;
    if (!Run(db, "ATTACH DATABASE ? AS imp", {strFile}, strError))
        TableTransferFail(LibraryLabel() + ": " + strFile + " cannot be imported: " + strError);
    bool bOk = false;
    try
    {
        // A pack is outside input: nothing of it reaches SQL but checked
        // names and values, and nothing of it runs.
        std::vector<std::string> aWhich = aTables;
        bOk = PackHoldsNoCode(db, strError);
        if (bOk && aWhich.empty())
            bOk = Run(db, "SELECT DISTINCT tbl FROM imp._qor_field ORDER BY tbl", {}, strError, [&](sqlite3_stmt* p) {
                const auto* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
                aWhich.emplace_back(psz ? psz : "");
            });
        std::vector<SPackTable> aPack(aWhich.size());
        for (size_t i = 0; bOk && i < aWhich.size(); ++i)
            bOk = ReadPackTable(db, aWhich[i], aPack[i], strError) && PackMarksAreSound(db, aPack[i], strError) &&
                  PackNumbersAreSound(db, aPack[i], strError);
        if (bOk)
        {
            c.BeginWrite(LibraryLabel());
            bOk = MakeCatalogue(db, "main", strError);
            for (size_t i = 0; bOk && i < aPack.size(); ++i)
                bOk = PutPackTable(db, aPack[i], strError);
            if (bOk)
                c.CommitWrite(LibraryLabel());
        }
    }
    catch (...)
    {
        c.RollbackWrite();
        Run(db, "DETACH DATABASE imp", {}, strError);
        CConnection::LayoutChangedEverywhere();
        throw;
    }
    if (!bOk)
        c.RollbackWrite();
    std::string strDetach;
    Run(db, "DETACH DATABASE imp", {}, strDetach);
    CConnection::LayoutChangedEverywhere();
    if (!bOk)
        TableTransferFail(LibraryLabel() + ": " + strFile + " cannot be imported: " + strError);
}

}  // namespace qordb
