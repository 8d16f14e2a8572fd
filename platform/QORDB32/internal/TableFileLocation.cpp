// CTableFile, where tables live: a table's database file and SQL name
// (Resolve), whether it exists, making, dropping, moving and erasing it, and
// the library tables made together on first use. Apart from the rest of the
// class: it touches files and layouts, never rows.
#include "QORDB32/internal/TableFile.h"

#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/TableFileSql.h"
#include "QORDB32/internal/ThreadConnections.h"
#include "QORDB32/internal/TrimmedKeys.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <set>

namespace qordb {

namespace {

// Finds strFile in strDir without regard to case; the existing path, or
// strDir + strFile when there is none.
std::string Locate(const std::string& strDir, const std::string& strFile)
{
    const std::string strExact = strDir + strFile;
    struct stat st;
    // The exact spelling wins, so the directory is read only when no file has it. Of several files
    // that differ from strFile in case alone, the first that readdir gives is taken.
    if (::stat(strExact.c_str(), &st) == 0)
        return strExact;
    if (DIR* pDir = ::opendir(strDir.empty() ? "." : strDir.c_str()))
    {
        std::string strFound;
        while (dirent* pEntry = ::readdir(pDir))
        {
            if (::strcasecmp(pEntry->d_name, strFile.c_str()) == 0)
            {
                strFound = strDir + pEntry->d_name;
                break;
            }
        }
        ::closedir(pDir);
        if (!strFound.empty())
            return strFound;
    }
    // Nothing there yet: a table made now gets the spelling the caller gave.
    return strExact;
}

bool FileExists(const std::string& strPath)
{
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0;
}

std::string Stem(const std::string& strFile)
{
    // Cuts at the last dot only: "a.b.dat" gives "a.b", and a name without a dot stays whole.
    const size_t nDot = strFile.rfind('.');
    return nDot == std::string::npos ? strFile : strFile.substr(0, nDot);
}

}  // namespace

// ---- where tables live -------------------------------------------------

STableLocation CTableFile::Resolve(const std::string& strDir, const std::string& strFile, bool bDataDirectory)
{
    STableLocation loc;
    const std::string strStem = Stem(strFile);
    loc.strSqlName = Upper(strStem);
    if (bDataDirectory || IsLibraryDirectory(strDir))
    {
        // Library tables share one database file and are told apart by strSqlName alone, so each
        // needs a lock file named after the table and not after the database.
        loc.bLibrary = true;
        loc.strDbPath = strDir + kLibraryFile;
        loc.strLockFile = strDir + loc.strSqlName + ".lck";
    }
    else
    {
        // Built from the path as found on disk, so that callers who spell the name in different
        // case get the same database and the same lock file: orders.dat gives orders.lck, also
        // when asked for as ORDERS.DAT.
        loc.strDbPath = Locate(strDir, strFile);
        loc.strLockFile = Stem(loc.strDbPath) + ".lck";
    }
    return loc;
}

bool CTableFile::Exists(const std::string& strDir, const std::string& strFile)
{
    const STableLocation loc = Resolve(strDir, strFile);
    if (!loc.bLibrary)
        return FileExists(loc.strDbPath);
    // That the library file exists says nothing of one table in it, so the database itself is
    // asked.
    CTableFile probe(strDir, strFile, Stem(strFile));
    return probe.Conn().TableExists(loc.strSqlName);
}

void CTableFile::Create(const std::string& strDir, const std::string& strFile, const std::string& strTable,
                        const std::vector<SFieldInfo>& aFields, const std::vector<std::pair<std::string, int>>& aIndexes,
                        bool bTrimKeys)
{
    CTableFile file(strDir, strFile, strTable);
    CConnection& c = file.Conn();
    {
        // Dropping the old table and making the new one share one write scope: if the making
        // fails, the old table is not lost.
        CWriteScope tx(file, "create");
        c.EnsureCatalogue();
        if (c.TableExists(file.m_loc.strSqlName))
            file.DropHere();
        file.CreateHere(aFields, aIndexes, bTrimKeys);
        tx.Commit();
    }
    // Only after the commit, when the new layout can be read by other connections. A table with a
    // file of its own changes no layout that other tables share.
    if (file.m_loc.bLibrary)
        CConnection::LayoutChangedEverywhere();
}

bool CTableFile::Move(const std::string& strDir, const std::string& strFrom, const std::string& strTo)
{
    // Moves only a table with its own file, and only within strDir: a '/' in strTo is refused. The
    // steps keep a strict order: let go of the connection, fold the WAL in, sync the file, rename
    // it, sync the directory. A false return leaves the table under its old name.
    const STableLocation loc = Resolve(strDir, strFrom);
    if (loc.bLibrary || !FileExists(loc.strDbPath) || strTo.empty() || strTo.find('/') != std::string::npos)
        return false;
    const std::string strTarget = strDir + strTo;
    // An early answer that spares the work below; the rename tests again, as a file may appear in
    // between.
    if (FileExists(strTarget))
        return false;
    CConnection::Release(loc.strDbPath);
    if (CConnection::Existing(loc.strDbPath))
        return false;  // a view of this thread still has it open
    // One file that holds every record, on disk: the WAL copied in and
    // gone, so that the file can move (and be moved again) on its own.
    sqlite3* pDb = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a file that has vanished meanwhile is a failure and
    // not a new empty database.
    bool bSealed = sqlite3_open_v2(loc.strDbPath.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (bSealed)
    {
        sqlite3_busy_timeout(pDb, CConnection::BusyTimeout());
        bSealed = sqlite3_exec(pDb, "PRAGMA synchronous=FULL; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                               nullptr) == SQLITE_OK;
        sqlite3_stmt* p = nullptr;
        bSealed = bSealed && sqlite3_prepare_v2(pDb, "PRAGMA journal_mode=DELETE", -1, &p, nullptr) == SQLITE_OK &&
                  sqlite3_step(p) == SQLITE_ROW &&
                  ::strcasecmp(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)), "delete") == 0;
        // Finalized before the close, as an open statement would keep the connection alive.
        // Finalizing a null p does nothing.
        sqlite3_finalize(p);
    }
    // Also after a failed open, which can still hand out a handle that must be closed.
    sqlite3_close_v2(pDb);
    if (!bSealed)
        return false;
    // The contents must be on disk before the new name is, or a crash could leave the new name on
    // an incomplete file.
    const int fd = ::open(loc.strDbPath.c_str(), O_RDONLY | O_CLOEXEC);
    const bool bSynced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    // RENAME_NOREPLACE makes the test for the target and the rename one step, so a file that
    // another process has just made there is never overwritten.
    if (!bSynced || ::renameat2(AT_FDCWD, loc.strDbPath.c_str(), AT_FDCWD, strTarget.c_str(), RENAME_NOREPLACE) != 0)
        return false;
    // Syncing the directory makes the new name last through a crash. Its result is ignored because
    // the move has already happened.
    const int fdDir = ::open(strDir.empty() ? "." : strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir >= 0)
    {
        (void)::fsync(fdDir);
        ::close(fdDir);
    }
    // Nobody holds the lock file now; a view of the new name makes its own.
    ::unlink(loc.strLockFile.c_str());
    return true;
}

bool CTableFile::Erase(const std::string& strDir, const std::string& strFile, const std::string& strTable)
{
    // A table that is not there counts as erased, so erasing twice returns true both times.
    const STableLocation loc = Resolve(strDir, strFile);
    if (!loc.bLibrary)
    {
        if (!FileExists(loc.strDbPath))
            return true;
        CConnection::Release(loc.strDbPath);
        // The side files go as well: SQLite could take a leftover log or journal for that of a new
        // database with the same name.
        for (const char* pszSuffix : {"-wal", "-shm", "-journal"})
            ::unlink((loc.strDbPath + pszSuffix).c_str());
        // ENOENT means that someone else removed the file first, which is the result wanted here.
        if (::unlink(loc.strDbPath.c_str()) != 0 && errno != ENOENT)
            return false;
        return !FileExists(loc.strDbPath);
    }
    CTableFile file(strDir, strFile, strTable);
    CConnection& c = file.Conn();
    if (!c.TableExists(loc.strSqlName))
        return true;
    try
    {
        CWriteScope tx(file, "erase");
        file.DropHere();
        tx.Commit();
    }
    catch (const CException&)
    {
        return false;
    }
    // Reached only after the commit; a failed drop has returned false above and changed no layout.
    CConnection::LayoutChangedEverywhere();
    return true;
}

void CTableFile::DropHere()
{
    CConnection& c = Conn();
    const std::string& n = m_loc.strSqlName;
    // SQLite drops the table's indexes along with it, so the "#k" indexes need no statement of
    // their own. The rows that describe the fields and keys are ordinary data and are deleted
    // below.
    Exec("DROP TABLE IF EXISTS " + Name(), "erase");
    for (const char* pszTable : {"_qor_field", "_qor_index"})
    {
        sqlite3_stmt* p = c.Prepare(std::string("DELETE FROM ") + pszTable + " WHERE tbl=?", n);
        sqlite3_bind_text(p, 1, n.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(p);
        sqlite3_reset(p);
        Check(rc, "erase");
    }
    {
        // Without its counter row, a new table of this name numbers its records from 1 again.
        sqlite3_stmt* p = c.Prepare("DELETE FROM sqlite_sequence WHERE name=?", n);
        sqlite3_bind_text(p, 1, n.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(p);
        sqlite3_reset(p);
        Check(rc, "erase");
    }
    c.TableChanged(*m_pCache);
}

void CTableFile::CreateHere(const std::vector<SFieldInfo>& aFields,
                            const std::vector<std::pair<std::string, int>>& aIndexes, bool bTrimKeys)
{
    // Compile the indexes first: a bad expression makes nothing.
    SSchema probe;
    // Only the compiled indexes of probe are used later, for their key lengths; the table's own
    // schema stays untouched until SyncSchema.
    probe.aFields = aFields;
    for (const auto& [strExpression, nKeyLength] : aIndexes)
        probe.AddIndex(strExpression, nKeyLength);
    CConnection& c = Conn();
    // The file of a table of its own says how its keys are stored: set
    // either way, as the file may have held a table made otherwise.
    if (!m_loc.bLibrary)
        Exec("PRAGMA user_version=" + std::to_string(bTrimKeys ? kTrimmedKeysVersion : 0), "create");
    // user_version holds one value for a whole file, so it cannot speak for a single library
    // table: those get plain TEXT keys whatever bTrimKeys says.
    const std::string strKeyType = !m_loc.bLibrary && bTrimKeys
                                       ? std::string("TEXT COLLATE ") + kTrimmedKeyCollation
                                       : std::string("TEXT");
    // One statement with the key columns, no ALTER TABLE: each ALTER makes
    // SQLite read the whole schema again, which a new library, making all
    // its tables at once, would pay for once per index.
    std::string strSql = "CREATE TABLE " + Name() + "(_recno INTEGER PRIMARY KEY AUTOINCREMENT, _del INTEGER NOT NULL DEFAULT 0";
    // Fields are declared without a type, so SQLite converts no value to suit the column; the type
    // letter, width and decimals are kept in _qor_field instead.
    for (const auto& f : aFields)
        strSql += ", " + TableFileQuote(f.strName);
    for (size_t i = 0; i < aIndexes.size(); ++i)
        strSql += ", " + KeyColumn(static_cast<int>(i)) + " " + strKeyType;
    strSql += ")";
    Exec(strSql, "create");
    for (size_t i = 0; i < aFields.size(); ++i)
    {
        sqlite3_stmt* p = c.Prepare("INSERT INTO _qor_field VALUES(?,?,?,?,?,?)", m_loc.strSqlName);
        sqlite3_bind_text(p, 1, m_loc.strSqlName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 2, static_cast<int>(i));
        sqlite3_bind_text(p, 3, aFields[i].strName.c_str(), -1, SQLITE_TRANSIENT);
        // A single letter with its terminating zero, since the bind below takes -1 and looks for
        // the end itself.
        const char sz[2] = {aFields[i].cType, 0};
        sqlite3_bind_text(p, 4, sz, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 5, aFields[i].nWidth);
        sqlite3_bind_int(p, 6, aFields[i].nDecimals);
        const int rc = sqlite3_step(p);
        sqlite3_reset(p);
        Check(rc, "create");
    }
    for (size_t i = 0; i < aIndexes.size(); ++i)
    {
        // Index names count from 1 and columns from 0: the first key of ORDERS is searched by
        // "ORDERS#k1" on KeyColumn(0). HasKeySearch and DropKeySearch build the same names, so the
        // pattern must change in all places together.
        Exec("CREATE INDEX " + TableFileQuote(m_loc.strSqlName + "#k" + std::to_string(i + 1)) + " ON " + Name() + "(" +
                 KeyColumn(static_cast<int>(i)) + ")",
             "create an index");
        sqlite3_stmt* p = c.Prepare("INSERT OR REPLACE INTO _qor_index VALUES(?,?,?,?)", m_loc.strSqlName);
        sqlite3_bind_text(p, 1, m_loc.strSqlName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 2, static_cast<int>(i));
        sqlite3_bind_text(p, 3, aIndexes[i].first.c_str(), -1, SQLITE_TRANSIENT);
        // The length that probe holds, not the one passed in, which is 0 for tables made from an
        // STableDef.
        sqlite3_bind_int(p, 4, probe.aIndexes[i].nKeyLength);
        const int rc = sqlite3_step(p);
        sqlite3_reset(p);
        Check(rc, "create an index");
    }
    c.TableChanged(*m_pCache);
    // Last, once the table and its rows in _qor_field and _qor_index are all written.
    SyncSchema();
}

void CTableFile::CreateHere(const STableDef& def)
{
    std::vector<SFieldInfo> aFields;
    // D and L fields get widths of 8 and 1 whatever the declaration says; the other types keep the
    // declared width.
    for (const auto& f : def.aFields)
        aFields.push_back({Upper(f.pszName), f.cType, f.cType == 'D' ? 8 : f.cType == 'L' ? 1 : f.nWidth, f.nDecimals});
    std::vector<std::pair<std::string, int>> aIndexes;
    for (const auto& x : def.aIndexes)
        aIndexes.emplace_back(x.pszExpression, 0);
    CreateHere(aFields, aIndexes);
}

namespace {
// Atomic, as one thread may set the function while another opens a library. Until it is set,
// CreateMissingLibraryTables does nothing.
std::atomic<std::vector<const STableDef*> (*)()> s_pfnLibraryTables{nullptr};
}  // namespace

void CTableFile::SetLibraryTables(std::vector<const STableDef*> (*pfnTables)()) { s_pfnLibraryTables = pfnTables; }

void CTableFile::CreateMissingLibraryTables()
{
    const auto pfnTables = s_pfnLibraryTables.load();
    if (!pfnTables)
        return;
    CConnection& c = Conn();
    // Names are kept in upper case because Resolve makes every strSqlName so. The one query
    // replaces a lookup for each declared table.
    std::set<std::string> aHeld;
    {
        sqlite3_stmt* p = c.Prepare("SELECT name FROM sqlite_schema WHERE type='table'", m_strTable);
        int rc;
        while ((rc = sqlite3_step(p)) == SQLITE_ROW)
            aHeld.insert(Upper(reinterpret_cast<const char*>(sqlite3_column_text(p, 0))));
        sqlite3_reset(p);
        Check(rc, "look for the library's tables");
    }
    // Keeps the final slash: "data/x.db" gives "data/". Without a slash, npos + 1 wraps to 0 and
    // the directory is empty, meaning the current one.
    const std::string strDir = m_loc.strDbPath.substr(0, m_loc.strDbPath.rfind('/') + 1);
    for (const STableDef* pDef : pfnTables())
    {
        // Declarations without a file name or without fields cannot be made into a table and are
        // passed over.
        if (!pDef || !pDef->pszFile || pDef->aFields.empty())
            continue;
        CTableFile table(strDir, pDef->pszFile, pDef->pszFile);
        // The table being opened is made from its opener's declaration.
        if (!table.m_loc.bLibrary || aHeld.count(table.m_loc.strSqlName) || table.m_loc.strSqlName == m_loc.strSqlName)
            continue;
        table.Conn();
        table.CreateHere(*pDef);
        // Read when the table is first used, as any table's layout is.
        c.TableChanged(*table.m_pCache);
        // A table declared twice in the list is made only once.
        aHeld.insert(table.m_loc.strSqlName);
    }
}

}  // namespace qordb
