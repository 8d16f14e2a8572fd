// Copying a table inside the library database. The copy runs in the
// caller's write transaction (BEGIN IMMEDIATE), so it reads the source as
// committed when the transaction began and no other workstation writes
// until it ends: the copy holds every record committed before it and none
// of a write that was under way. The destination is made by the engine's
// own statements from the source's catalogue, so its layout, key columns
// and indexes are what the engine makes for any table.
#include "QORDB32/internal/TableCopy.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableFile.h"
#include "win/Path.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

namespace qordb {

namespace {

[[noreturn]] void Fail(const std::string& strMessage)
{
    throw CQorException(kErrorCode, strMessage.c_str(), "Database");
}

std::string Quote(const std::string& s)
{
    std::string str = "\"";
    for (char c : s)
        str += c == '"' ? std::string("\"\"") : std::string(1, c);
    return str + "\"";
}

// Runs strSql with text parameters on c; rows go to fnRow. Throws naming
// strTable on failure.
void Run(CConnection& c, const std::string& strTable, const std::string& strSql,
         const std::vector<std::string>& aArgs, const std::function<void(sqlite3_stmt*)>& fnRow = nullptr)
{
    c.WriteDeferred();  // the statement may read any table
    sqlite3_stmt* p = c.Prepare(strSql, strTable);
    for (size_t i = 0; i < aArgs.size(); ++i)
        sqlite3_bind_text(p, static_cast<int>(i) + 1, aArgs[i].c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(p)) == SQLITE_ROW)
        if (fnRow)
            fnRow(p);
    sqlite3_reset(p);
    if (rc != SQLITE_DONE)
        c.Check(rc, strTable, "copy");
}

// Asked without making the data folder: whether a table exists changes
// nothing in a home that has no library yet.
bool LibraryFileExists()
{
    std::string strDir = CPath::GetDataDirectory();
    if (!strDir.empty() && strDir.back() != '/')
        strDir += '/';
    return ::access((strDir + kLibraryFile).c_str(), F_OK) == 0;
}

std::string Text(sqlite3_stmt* p, int nColumn)
{
    const auto* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, nColumn));
    return psz ? psz : "";
}

}  // namespace

bool LibraryHasTable(const std::string& strTable)
{
    if (strTable.empty() || !LibraryFileExists())
        return false;
    return LibraryConnection()->TableExists(strTable);
}

std::vector<std::string> LibraryTablesBeginning(const std::string& strPrefix)
{
    std::vector<std::string> aTables;
    if (!LibraryFileExists())
        return aTables;
    std::shared_ptr<CConnection> pConn = LibraryConnection();
    if (!pConn->TableExists("_qor_field"))
        return aTables;
    // Only the engine's tables: those its catalogue describes.
    Run(*pConn, LibraryLabel(),
        "SELECT name FROM sqlite_schema WHERE type='table' AND name IN (SELECT tbl FROM _qor_field) ORDER BY name", {},
        [&](sqlite3_stmt* p) {
            std::string strName = Text(p, 0);
            if (strName.compare(0, strPrefix.size(), strPrefix) == 0)
                aTables.push_back(std::move(strName));
        });
    return aTables;
}

void CopyLibraryTable(const std::string& strFrom, const std::string& strTo)
{
    if (!IsEngineName(strTo))
        Fail(LibraryLabel() + ": \"" + strTo + "\" is not a name the library can give a table");
    if (strFrom == strTo)
        Fail(LibraryLabel() + ": table " + strFrom + " cannot be copied onto itself");
    std::shared_ptr<CConnection> pConn = LibraryConnection();
    CConnection& c = *pConn;
    if (c.nTxDepth == 0 || sqlite3_get_autocommit(c.Db()))
        Fail(LibraryLabel() + ": a table is copied only inside a transaction");
    if (!c.TableExists(strFrom))
        Fail(LibraryLabel() + ": there is no table " + strFrom + " to copy");

    std::vector<SFieldInfo> aFields;
    Run(c, strFrom, "SELECT name, type, width, decimals FROM _qor_field WHERE tbl=? ORDER BY pos", {strFrom},
        [&](sqlite3_stmt* p) {
            SFieldInfo f;
            f.strName = Text(p, 0);
            const std::string strType = Text(p, 1);
            f.cType = strType.empty() ? 'C' : strType[0];
            f.nWidth = sqlite3_column_int(p, 2);
            f.nDecimals = sqlite3_column_int(p, 3);
            aFields.push_back(std::move(f));
        });
    std::vector<std::pair<std::string, int>> aIndexes;
    Run(c, strFrom, "SELECT expression, keylen FROM _qor_index WHERE tbl=? ORDER BY num", {strFrom},
        [&](sqlite3_stmt* p) { aIndexes.emplace_back(Text(p, 0), sqlite3_column_int(p, 1)); });
    if (aFields.empty())
        Fail(LibraryLabel() + ": table " + strFrom + " is not one of this system's");

    // The transaction's rollback must make every connection read layouts
    // again, since the destination's returns to what it was.
    c.bTxLayoutChanged = true;
    // Create drops the destination when it exists and joins the open write.
    CTableFile::Create(DataDirectory(), strTo, strTo, aFields, aIndexes);
    std::string strColumns = "_recno, _del";
    for (const SFieldInfo& f : aFields)
        strColumns += ", " + Quote(f.strName);
    for (size_t i = 0; i < aIndexes.size(); ++i)
        strColumns += ", _k" + std::to_string(i + 1);
    Run(c, strTo,
        "INSERT INTO " + Quote(strTo) + "(" + strColumns + ") SELECT " + strColumns + " FROM " + Quote(strFrom), {});
    // Numbering goes on where the source's stood, deleted records included.
    Run(c, strTo, "DELETE FROM sqlite_sequence WHERE name=?", {strTo});
    Run(c, strTo,
        "INSERT INTO sqlite_sequence(name, seq) SELECT ?, max(ifnull((SELECT seq FROM sqlite_sequence WHERE name=?), 0), "
        "ifnull((SELECT max(_recno) FROM " + Quote(strTo) + "), 0))",
        {strTo, strFrom});
    CConnection::LayoutChangedEverywhere();
}

}  // namespace qordb
