// An export file has the library database's layout (internal/TableFile.h)
// for the tables chosen: their SQL tables and indexes, their rows of the
// catalogue and of sqlite_sequence (so numbering goes on where it stood).
// The export reads the library through a connection of its own, attached
// to the new file; the import attaches the file to the thread's library
// connection and replaces the tables in one write transaction.
#include "QORDB32/internal/TableTransfer.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/Paths.h"

#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace qordb {

namespace {

[[noreturn]] void Fail(const std::string& strMessage)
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

std::string Quote(const std::string& s)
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
    const std::string strSrc = strFrom + "." + Quote(strTable);
    return Run(db, "INSERT INTO " + strTo + "." + Quote(strTable) + " SELECT * FROM " + strSrc, {}, strError) &&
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
    return Run(db, "DROP TABLE IF EXISTS " + strSchema + "." + Quote(strTable), {}, strError) &&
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
        Fail(LibraryLabel() + ": the tables cannot be exported to " + strFile + ": " + strError);
    }
}

bool CheckTable(const std::string& strTable, std::string& strProblem)
{
    const std::string strLibrary = DataDirectory() + kLibraryFile;
    if (::access(strLibrary.c_str(), F_OK) != 0)
        return true;
    sqlite3* db = nullptr;
    std::string strError;
    bool bOk = sqlite3_open_v2(strLibrary.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (!bOk)
        strError = db ? sqlite3_errmsg(db) : "out of memory";
    bool bExists = false;
    std::vector<std::string> aProblems;
    if (bOk)
    {
        sqlite3_busy_timeout(db, CConnection::BusyTimeout());
        bOk = Run(db, "SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?", {strTable}, strError,
                  [&](sqlite3_stmt*) { bExists = true; });
        // The table's name goes in as a quoted identifier: the pragma takes
        // no parameters.
        if (bOk && bExists)
            bOk = Run(db, "PRAGMA main.integrity_check(" + Quote(strTable) + ")", {}, strError,
                      [&](sqlite3_stmt* p) {
                          const char* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
                          const std::string strRow = psz ? psz : "";
                          if (strRow != "ok")
                              aProblems.push_back(strRow);
                      });
    }
    sqlite3_close_v2(db);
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

void ImportTables(const std::string& strFile, const std::vector<std::string>& aTables)
{
    if (::access(strFile.c_str(), R_OK) != 0)
        Fail(LibraryLabel() + ": there is no file " + strFile + " to import");
    std::shared_ptr<CConnection> pConn = LibraryConnection();
    CConnection& c = *pConn;
    if (c.nTxDepth > 0 || !sqlite3_get_autocommit(c.Db()))
        Fail(LibraryLabel() + ": tables cannot be imported inside a transaction");
    sqlite3* db = c.Db();
    std::string strError;
    if (!Run(db, "ATTACH DATABASE ? AS imp", {strFile}, strError))
        Fail(LibraryLabel() + ": " + strFile + " cannot be imported: " + strError);
    bool bOk = false;
    try
    {
        std::vector<std::string> aWhich = aTables;
        bOk = aWhich.empty() ? Run(db, "SELECT DISTINCT tbl FROM imp._qor_field ORDER BY tbl", {}, strError,
                                   [&](sqlite3_stmt* p) {
                                       aWhich.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)));
                                   })
                             : true;
        if (bOk)
        {
            c.BeginWrite(LibraryLabel());
            bOk = MakeCatalogue(db, "main", strError);
            for (size_t i = 0; bOk && i < aWhich.size(); ++i)
                bOk = DropTable(db, "main", aWhich[i], strError) && CopyTable(db, "imp", "main", aWhich[i], strError);
            if (bOk)
                c.CommitWrite(LibraryLabel());
        }
    }
    catch (...)
    {
        c.RollbackWrite();
        Run(db, "DETACH DATABASE imp", {}, strError);
        throw;
    }
    if (!bOk)
        c.RollbackWrite();
    std::string strDetach;
    Run(db, "DETACH DATABASE imp", {}, strDetach);
    CConnection::LayoutChangedEverywhere();
    if (!bOk)
        Fail(LibraryLabel() + ": " + strFile + " cannot be imported: " + strError);
}

}  // namespace qordb
