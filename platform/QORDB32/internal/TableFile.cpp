#include "QORDB32/internal/TableFile.h"

#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/TextWidth.h"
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

std::string TableFileQuote(const std::string& strName) { return "\"" + strName + "\""; }

std::string KeyColumn(int nIndex) { return "_k" + std::to_string(nIndex + 1); }

// Finds strFile in strDir without regard to case; the existing path, or
// strDir + strFile when there is none.
std::string Locate(const std::string& strDir, const std::string& strFile)
{
    const std::string strExact = strDir + strFile;
    struct stat st;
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
    return strExact;
}

bool FileExists(const std::string& strPath)
{
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0;
}

std::string Stem(const std::string& strFile)
{
    const size_t nDot = strFile.rfind('.');
    return nDot == std::string::npos ? strFile : strFile.substr(0, nDot);
}

}  // namespace

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool IsEngineName(const std::string& strName)
{
    if (strName.empty() || strName.size() > kMaxNameLength || !(strName[0] >= 'A' && strName[0] <= 'Z'))
        return false;
    for (const char c : strName)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return strName.compare(0, 7, "SQLITE_") != 0;
}

bool IsEngineField(const SFieldInfo& f, std::string& strWhy)
{
    if (!IsEngineName(f.strName))
    {
        strWhy = "the field name \"" + f.strName + "\" is not one the library can hold";
        return false;
    }
    // Widths in bytes: the widest text field of any library table is 254;
    // numbers keep to what a double holds exactly.
    bool bFits = false;
    switch (f.cType)
    {
    case 'C': bFits = f.nWidth >= 1 && f.nWidth <= 254 && f.nDecimals == 0; break;
    case 'N': bFits = f.nWidth >= 1 && f.nWidth <= 20 && f.nDecimals >= 0 && f.nDecimals <= 15 && f.nDecimals < f.nWidth; break;
    case 'D': bFits = f.nWidth == 8 && f.nDecimals == 0; break;
    case 'L': bFits = f.nWidth == 1 && f.nDecimals == 0; break;
    case 'M': bFits = f.nWidth >= 0 && f.nWidth <= 10 && f.nDecimals == 0; break;
    default: break;
    }
    if (!bFits)
        strWhy = "field " + f.strName + " has a kind or width the library cannot hold";
    return bFits;
}

std::string StoreText(const std::string& s)
{
    std::string r;
    AppendStoreText(r, s);
    return r;
}

void AppendStoreText(std::string& strTo, const std::string& s)
{
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0'))
        --n;
    strTo.append(s, 0, n);
}

double RoundTo(double d, int nDecimals)
{
    const double f = std::pow(10.0, nDecimals);
    return std::round(d * f) / f;
}

std::vector<CExpression::SVariable> SSchema::Variables() const
{
    std::vector<CExpression::SVariable> a;
    a.reserve(aFields.size());
    for (const auto& f : aFields)
        a.push_back({f.strName, f.cType, f.nWidth, f.nDecimals});
    return a;
}

void SSchema::AddIndex(const std::string& strExpression, int nKeyLength, std::shared_ptr<const CExpression> pCompiled)
{
    SIndexInfo info;
    info.strExpression = strExpression;
    info.pExpression = pCompiled ? std::move(pCompiled) : std::make_shared<CExpression>(strExpression.c_str(), Variables());
    if (info.pExpression->GetType() != 'C')
        throw CQorException(kErrorCode, ("Index expression \"" + strExpression + "\" does not give a text").c_str(),
                            "Index");
    info.nKeyLength = nKeyLength > 0 ? nKeyLength : info.pExpression->GetWidth();
    aIndexes.push_back(std::move(info));
}

std::vector<CExpression::SVariable> SSchema::VariablesWithAliases() const
{
    std::vector<CExpression::SVariable> a = Variables();
    for (const auto& [strAlias, nField] : aAliases)
    {
        const SFieldInfo& f = aFields[static_cast<size_t>(nField)];
        a.push_back({strAlias, f.cType, f.nWidth, f.nDecimals});
    }
    return a;
}

void SSchema::Rebuild()
{
    auto pMap = std::make_shared<FieldMap>();
    FieldMap& mapField = *pMap;
    aAliases.clear();
    for (size_t i = 0; i < aFields.size(); ++i)
        mapField[aFields[i].strName] = static_cast<int>(i);
    for (const auto& [strAlias, strField] : aAliasNames)
    {
        auto it = mapField.find(strField);
        const int n = it != mapField.end() && aFields[static_cast<size_t>(it->second)].strName == strField ? it->second : -1;
        if (n < 0 || mapField.count(strAlias))
            continue;  // no such field in this file, or the name is taken
        mapField[strAlias] = n;
        aAliases.emplace_back(strAlias, n);
    }
    pFieldMap = std::move(pMap);
}

// ---- read transactions ------------------------------------------------

CReadTransaction::CReadTransaction(CTableFile& file)
{
    CConnection& c = file.Conn();
    m_pConn = &c;
    if (c.nReadDepth == 0)
    {
        m_pKeep = file.m_pConn;
        KeepForRun(m_pKeep);
    }
    if (c.nReadDepth++ != 0)
        return;
    if (c.bReadBegun)
    {
        // A walk's or a run's read, kept from its last read: it goes on
        // while nothing has been committed since it began, else a new one
        // begins.
        if (c.KeepsRead() && c.KeptReadStands())
            return;
        c.EndRead();
    }
    ++c.nReadSerial;
    c.bReadBegun = false;
    c.nReadStatements = 0;
}

CReadTransaction::CReadTransaction(CTableFile& file, bool bOneState) : CReadTransaction(file)
{
    // The first statement begins the transaction too, not only the second.
    if (bOneState && !m_pConn->bReadBegun)
        m_pConn->nReadStatements = std::max(m_pConn->nReadStatements, 1);
}

CReadTransaction::~CReadTransaction()
{
    if (!m_pConn)
        return;
    CConnection& c = *m_pConn;
    if (--c.nReadDepth != 0 || !c.bReadBegun)
        return;
    if (c.KeepsRead() && c.nTxDepth == 0)
        return;  // kept for the next read (CDBWalk, CRunReadScope)
    c.bReadBegun = false;
    if (!sqlite3_get_autocommit(c.Db()))
    {
        try
        {
            c.CommitWrite(c.Path());
        }
        catch (const CException&)
        {
            c.RollbackWrite();
        }
    }
    if (c.nWalkDepth == 0)
        c.SetWalkMapping(false);  // a walk that ended inside this read
}

// ---- where tables live -------------------------------------------------

STableLocation CTableFile::Resolve(const std::string& strDir, const std::string& strFile, bool bDataDirectory)
{
    STableLocation loc;
    const std::string strStem = Stem(strFile);
    loc.strSqlName = Upper(strStem);
    if (bDataDirectory || IsLibraryDirectory(strDir))
    {
        loc.bLibrary = true;
        loc.strDbPath = strDir + kLibraryFile;
        loc.strLockFile = strDir + loc.strSqlName + ".lck";
    }
    else
    {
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
        CWriteScope tx(file, "create");
        c.EnsureCatalogue();
        if (c.TableExists(file.m_loc.strSqlName))
            file.DropHere();
        file.CreateHere(aFields, aIndexes, bTrimKeys);
        tx.Commit();
    }
    if (file.m_loc.bLibrary)
        CConnection::LayoutChangedEverywhere();
}

bool CTableFile::Move(const std::string& strDir, const std::string& strFrom, const std::string& strTo)
{
    const STableLocation loc = Resolve(strDir, strFrom);
    if (loc.bLibrary || !FileExists(loc.strDbPath) || strTo.empty() || strTo.find('/') != std::string::npos)
        return false;
    const std::string strTarget = strDir + strTo;
    if (FileExists(strTarget))
        return false;
    CConnection::Release(loc.strDbPath);
    if (CConnection::Existing(loc.strDbPath))
        return false;  // a view of this thread still has it open
    // One file that holds every record, on disk: the WAL copied in and
    // gone, so that the file can move (and be moved again) on its own.
    sqlite3* pDb = nullptr;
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
        sqlite3_finalize(p);
    }
    sqlite3_close_v2(pDb);
    if (!bSealed)
        return false;
    const int fd = ::open(loc.strDbPath.c_str(), O_RDONLY | O_CLOEXEC);
    const bool bSynced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!bSynced || ::renameat2(AT_FDCWD, loc.strDbPath.c_str(), AT_FDCWD, strTarget.c_str(), RENAME_NOREPLACE) != 0)
        return false;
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
    const STableLocation loc = Resolve(strDir, strFile);
    if (!loc.bLibrary)
    {
        if (!FileExists(loc.strDbPath))
            return true;
        CConnection::Release(loc.strDbPath);
        for (const char* pszSuffix : {"-wal", "-shm", "-journal"})
            ::unlink((loc.strDbPath + pszSuffix).c_str());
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
    CConnection::LayoutChangedEverywhere();
    return true;
}

void CTableFile::DropHere()
{
    CConnection& c = Conn();
    const std::string& n = m_loc.strSqlName;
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
    probe.aFields = aFields;
    for (const auto& [strExpression, nKeyLength] : aIndexes)
        probe.AddIndex(strExpression, nKeyLength);
    CConnection& c = Conn();
    // The file of a table of its own says how its keys are stored: set
    // either way, as the file may have held a table made otherwise.
    if (!m_loc.bLibrary)
        Exec("PRAGMA user_version=" + std::to_string(bTrimKeys ? kTrimmedKeysVersion : 0), "create");
    const std::string strKeyType = !m_loc.bLibrary && bTrimKeys
                                       ? std::string("TEXT COLLATE ") + kTrimmedKeyCollation
                                       : std::string("TEXT");
    // One statement with the key columns, no ALTER TABLE: each ALTER makes
    // SQLite read the whole schema again, which a new library, making all
    // its tables at once, would pay for once per index.
    std::string strSql = "CREATE TABLE " + Name() + "(_recno INTEGER PRIMARY KEY AUTOINCREMENT, _del INTEGER NOT NULL DEFAULT 0";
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
        Exec("CREATE INDEX " + TableFileQuote(m_loc.strSqlName + "#k" + std::to_string(i + 1)) + " ON " + Name() + "(" +
                 KeyColumn(static_cast<int>(i)) + ")",
             "create an index");
        sqlite3_stmt* p = c.Prepare("INSERT OR REPLACE INTO _qor_index VALUES(?,?,?,?)", m_loc.strSqlName);
        sqlite3_bind_text(p, 1, m_loc.strSqlName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 2, static_cast<int>(i));
        sqlite3_bind_text(p, 3, aIndexes[i].first.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 4, probe.aIndexes[i].nKeyLength);
        const int rc = sqlite3_step(p);
        sqlite3_reset(p);
        Check(rc, "create an index");
    }
    c.TableChanged(*m_pCache);
    SyncSchema();
}

void CTableFile::CreateHere(const STableDef& def)
{
    std::vector<SFieldInfo> aFields;
    for (const auto& f : def.aFields)
        aFields.push_back({Upper(f.pszName), f.cType, f.cType == 'D' ? 8 : f.cType == 'L' ? 1 : f.nWidth, f.nDecimals});
    std::vector<std::pair<std::string, int>> aIndexes;
    for (const auto& x : def.aIndexes)
        aIndexes.emplace_back(x.pszExpression, 0);
    CreateHere(aFields, aIndexes);
}

namespace {
std::atomic<std::vector<const STableDef*> (*)()> s_pfnLibraryTables{nullptr};
}  // namespace

void CTableFile::SetLibraryTables(std::vector<const STableDef*> (*pfnTables)()) { s_pfnLibraryTables = pfnTables; }

void CTableFile::CreateMissingLibraryTables()
{
    const auto pfnTables = s_pfnLibraryTables.load();
    if (!pfnTables)
        return;
    CConnection& c = Conn();
    std::set<std::string> aHeld;
    {
        sqlite3_stmt* p = c.Prepare("SELECT name FROM sqlite_schema WHERE type='table'", m_strTable);
        int rc;
        while ((rc = sqlite3_step(p)) == SQLITE_ROW)
            aHeld.insert(Upper(reinterpret_cast<const char*>(sqlite3_column_text(p, 0))));
        sqlite3_reset(p);
        Check(rc, "look for the library's tables");
    }
    const std::string strDir = m_loc.strDbPath.substr(0, m_loc.strDbPath.rfind('/') + 1);
    for (const STableDef* pDef : pfnTables())
    {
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
        aHeld.insert(table.m_loc.strSqlName);
    }
}

// ---- the table --------------------------------------------------------------

CTableFile::CTableFile(const std::string& strDir, const std::string& strFile, std::string strTable)
    : m_loc(Resolve(strDir, strFile)), m_strTable(std::move(strTable))
{
}

CTableFile::CTableFile(STableLocation loc, std::string strTable) : m_loc(std::move(loc)), m_strTable(std::move(strTable))
{
}

CTableFile::~CTableFile() = default;

std::string CTableFile::Name() const { return TableFileQuote(m_loc.strSqlName); }

CConnection& CTableFile::Conn()
{
    CConnection& c = Current();
    // Whatever runs on the table next sees the rows left to the commit.
    if (c.pDeferred && c.pDeferred->Table() == m_pCache)
        c.WriteDeferred();
    return c;
}

CConnection& CTableFile::Current()
{
    Bind();
    if (m_nGeneration != m_pCache->nGeneration && m_pCache->bLoaded)
        SyncSchema();
    return *m_pConn;
}

CConnection& CTableFile::Bind()
{
    // While the thread's library connection is lent to a run, the view may
    // be bound to the stand-in that ForThread has since let go for it.
    if (!m_pConn || !m_pConn->IsCurrent() || (m_loc.bLibrary && CConnection::ThreadHasStandIn()))
    {
        std::shared_ptr<CConnection> p = CConnection::ForThread(m_loc.strDbPath, m_loc.bLibrary);
        if (p == m_pConn)
        {
            // Its own connection, back from a run, or the stand-in still.
            m_pConn->CheckLayoutEpoch();
            return *m_pConn;
        }
        m_pConn = std::move(p);
        if (m_pKeep && std::find(m_pKeep->begin(), m_pKeep->end(), m_pConn) == m_pKeep->end())
            m_pKeep->push_back(m_pConn);
        m_pCache = &m_pConn->Table(m_loc.strSqlName);
        m_nGeneration = 0;
        m_pSetCache = nullptr;
        InvalidateReadAhead();
    }
    else
        m_pConn->CheckLayoutEpoch();
    return *m_pConn;
}

namespace {

bool SameLayout(const STableCache& t, const SSchema& schema)
{
    if (t.aFields.size() != schema.aFields.size() || t.aIndexes.size() != schema.aIndexes.size() ||
        t.bTrimmedKeys != schema.bTrimmedKeys)
        return false;
    for (size_t i = 0; i < t.aFields.size(); ++i)
    {
        const SFieldInfo& a = t.aFields[i];
        const SFieldInfo& b = schema.aFields[i];
        if (a.strName != b.strName || a.cType != b.cType || a.nWidth != b.nWidth || a.nDecimals != b.nDecimals)
            return false;
    }
    for (size_t i = 0; i < t.aIndexes.size(); ++i)
    {
        if (t.aIndexes[i].first != schema.aIndexes[i].strExpression ||
            (t.aIndexes[i].second > 0 && t.aIndexes[i].second != schema.aIndexes[i].nKeyLength) ||
            !schema.aIndexes[i].pExpression)
            return false;
    }
    return true;
}

}  // namespace

void CTableFile::SyncSchema()
{
    CConnection& c = *m_pConn;
    if (!c.LoadTable(*m_pCache))
        Fail("the table does not exist");
    if (m_nSchemaSyncs > 0 && SameLayout(*m_pCache, m_schema))
    {
        // The layout this view was built for, read by another connection
        // (a worker's view bound again on the thread of its next run): what
        // was built from it stands, the compiled indexes included.
        if (m_pCache->aCompiled.size() != m_pCache->aIndexes.size())
        {
            m_pCache->aCompiled.clear();
            for (const SIndexInfo& ix : m_schema.aIndexes)
                m_pCache->aCompiled.push_back(ix.pExpression);
        }
        m_nGeneration = m_pCache->nGeneration;
        InvalidateReadAhead();
        return;
    }
    std::vector<std::pair<std::string, std::string>> aAliasNames = std::move(m_schema.aAliasNames);
    m_schema = SSchema();
    m_schema.aAliasNames = std::move(aAliasNames);
    m_schema.aFields = m_pCache->aFields;
    m_schema.bTrimmedKeys = m_pCache->bTrimmedKeys;
    m_schema.Rebuild();
    const bool bCompiled = m_pCache->aCompiled.size() == m_pCache->aIndexes.size();
    for (size_t i = 0; i < m_pCache->aIndexes.size(); ++i)
    {
        const auto& [strExpression, nKeyLength] = m_pCache->aIndexes[i];
        try
        {
            m_schema.AddIndex(strExpression, nKeyLength, bCompiled ? m_pCache->aCompiled[i] : nullptr);
        }
        catch (const CException& e)
        {
            Fail("the stored index \"" + strExpression + "\" cannot be used: " + e.what());
        }
    }
    if (!bCompiled)
    {
        m_pCache->aCompiled.clear();
        for (const SIndexInfo& ix : m_schema.aIndexes)
            m_pCache->aCompiled.push_back(ix.pExpression);
    }
    m_nGeneration = m_pCache->nGeneration;
    ++m_nSchemaSyncs;
    // A field added since is read by no column set (a record read so reads
    // it again when asked).
    for (size_t n = 1; n < m_aColumnSets.size(); ++n)
        m_aColumnSets[n].resize(m_schema.aFields.size(), 0);
    InvalidateReadAhead();
}

void CTableFile::Check(int rc, const char* pszWhat)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return;
    m_pConn->Check(rc, m_strTable, pszWhat);
}

void CTableFile::Fail(const std::string& strMessage) const
{
    const std::string msg = "Table " + m_strTable + ": " + strMessage;
    throw CQorException(kErrorCode, msg.c_str(), "Database");
}

void CTableFile::Exec(const std::string& strSql, const char* pszWhat) { Conn().Exec(strSql, m_strTable, pszWhat); }

sqlite3_stmt* CTableFile::Prepare(const std::string& strSql)
{
    CConnection& c = Conn();
    c.BeginReadIfNeeded();
    auto& p = m_pCache->mapStatements[strSql];
    if (!p)
    {
        auto pNew = std::make_unique<CStatement>();
        Check(sqlite3_prepare_v3(c.Db(), strSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &pNew->m_p, nullptr), "prepare");
        p = std::move(pNew);
    }
    else
        sqlite3_reset(p->m_p);
    return p->m_p;
}

void CTableFile::Changed()
{
    ++m_pCache->nWrites;
    InvalidateReadAhead();
}

std::string CTableFile::StatementSql(EStatement e, int nOrder, unsigned nColumnSet) const
{
    const std::string strSelect = "SELECT " + SelectList(nColumnSet, nOrder) + " FROM " + Name() + " WHERE ";
    const std::string k = nOrder > 0 ? KeyColumn(nOrder - 1) : std::string();
    // Every live record's key (a deleted one's is NULL): trimmed keys
    // may sort below the empty text.
    const std::string strLive = m_schema.bTrimmedKeys ? k + " IS NOT NULL" : k + ">=''";
    const std::string strUp = " ORDER BY " + k + ", _recno LIMIT ";
    const std::string strDown = " ORDER BY " + k + " DESC, _recno DESC LIMIT ";
    switch (e)
    {
    case kReadRecNo: return strSelect + "_recno=?";
    case kFirst:
        return nOrder == 0 ? strSelect + "_del=0 ORDER BY _recno LIMIT 1" : strSelect + strLive + strUp + "1";
    case kLast:
        return nOrder == 0 ? strSelect + "_del=0 ORDER BY _recno DESC LIMIT 1" : strSelect + strLive + strDown + "1";
    // Same key after the record, then the keys after it, as two statements:
    // SQLite walks a row-value range (key, recno) > (?, ?) by the key alone
    // and so crawls through long runs of equal keys.
    case kNextSameKey: return strSelect + k + "=?1 AND _recno>?2" + strUp + "?3";
    case kNextKey:
        return nOrder == 0 ? strSelect + "_recno>?1 AND _del=0 ORDER BY _recno LIMIT ?2" : strSelect + k + ">?1" + strUp + "?2";
    case kPrevSameKey: return strSelect + k + "=?1 AND _recno<?2" + strDown + "?3";
    case kPrevKey:
        return nOrder == 0 ? strSelect + "_recno<?1 AND _del=0 ORDER BY _recno DESC LIMIT ?2"
                           : strSelect + k + "<?1" + strDown + "?2";
    case kSeekGE: return strSelect + k + ">=?1" + strUp + "?2";
    case kSeekLT: return strSelect + k + "<?" + strDown + "1";
    case kInsert:
    {
        std::string strSql = "INSERT INTO " + Name() + "(_del";
        for (const auto& f : m_schema.aFields)
            strSql += ", " + TableFileQuote(f.strName);
        for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
            strSql += ", " + KeyColumn(static_cast<int>(i));
        strSql += ") VALUES(0";
        for (size_t i = 0; i < m_schema.aFields.size() + m_schema.aIndexes.size(); ++i)
            strSql += ",?";
        return strSql + ")";
    }
    case kInsert2:
    case kInsert4:
    case kInsert8:
    case kInsert16:
    case kInsert32:
    case kInsert64:
    case kInsert128:
    case kInsert256: return InsertSql(size_t{1} << (e - kInsert2 + 1));
    case kSetDeleted:
    {
        std::string strSql = "UPDATE " + Name() + " SET _del=?";
        for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
            strSql += ", " + KeyColumn(static_cast<int>(i)) + "=?";
        return strSql + " WHERE _recno=?";
    }
    case kStatementKinds: break;
    }
    return {};
}

std::string CTableFile::InsertSql(size_t nRows) const
{
    std::string strSql = StatementSql(kInsert, 0);
    const std::string strRow = strSql.substr(strSql.rfind(" VALUES(") + 7);
    for (size_t n = 1; n < nRows; ++n)
        strSql += "," + strRow;
    // A statement of many rows that may abort halfway keeps a journal of
    // its own, so that it can be undone alone: every page it changes,
    // copied out through a temporary file, a run that fills a table of its
    // own file with millions of records in one transaction writing several
    // times the table. No constraint of the table can fail such an insert
    // (_del is given, _recno is numbered, the key indexes take any key), and
    // a run that fails rolls back its whole transaction, so the insert
    // needs none.
    if (nRows > 1 && !m_loc.bLibrary)
        strSql.replace(0, std::string("INSERT INTO").size(), "INSERT OR FAIL INTO");
    return strSql;
}

sqlite3_stmt* CTableFile::Statement(EStatement e, int nOrder)
{
    // Whoever asks for the bare statement binds it as it likes.
    CStatement& st = StatementObject(e, nOrder);
    st.UnkeptAll();
    return st.m_p;
}

CStatement& CTableFile::StatementObject(EStatement e, int nOrder)
{
    CConnection& c = Conn();
    c.BeginReadIfNeeded();
    auto& a = m_pCache->aStatements;
    const size_t nOrders = m_schema.aIndexes.size() + 1;
    if (a.size() != kStatementKinds * nOrders)
    {
        a.clear();
        a.resize(kStatementKinds * nOrders);
    }
    auto& p = a[static_cast<size_t>(e) * nOrders + static_cast<size_t>(nOrder)];
    if (!p)
    {
        auto pNew = std::make_unique<CStatement>();
        Check(sqlite3_prepare_v3(c.Db(), StatementSql(e, nOrder).c_str(), -1, SQLITE_PREPARE_PERSISTENT, &pNew->m_p,
                                 nullptr),
              "prepare");
        p = std::move(pNew);
    }
    return *p;
}

sqlite3_stmt* CTableFile::ReadStatement(EStatement e, int nOrder)
{
    if (m_nColumnSet == 0)
        return Statement(e, nOrder);
    CConnection& c = Conn();
    c.BeginReadIfNeeded();
    const size_t nOrders = m_schema.aIndexes.size() + 1;
    if (m_pSetCache != m_pCache || m_nSetGeneration != m_pCache->nGeneration || m_nSetStatementsSet != m_nColumnSet ||
        m_aSetStatements.size() != kStatementKinds * nOrders)
    {
        m_aSetStatements.assign(kStatementKinds * nOrders, nullptr);
        m_pSetCache = m_pCache;
        m_nSetGeneration = m_pCache->nGeneration;
        m_nSetStatementsSet = m_nColumnSet;
    }
    sqlite3_stmt*& p = m_aSetStatements[static_cast<size_t>(e) * nOrders + static_cast<size_t>(nOrder)];
    if (!p)
    {
        auto& pStatement = m_pCache->mapStatements[StatementSql(e, nOrder, m_nColumnSet)];
        if (!pStatement)
        {
            auto pNew = std::make_unique<CStatement>();
            Check(sqlite3_prepare_v3(c.Db(), StatementSql(e, nOrder, m_nColumnSet).c_str(), -1,
                                     SQLITE_PREPARE_PERSISTENT, &pNew->m_p, nullptr),
                  "prepare");
            pStatement = std::move(pNew);
        }
        p = pStatement->m_p;
    }
    return p;
}

void CTableFile::ReadColumns(const std::vector<char>& aFields)
{
    bool bAll = aFields.size() == m_schema.aFields.size();
    for (size_t i = 0; bAll && i < aFields.size(); ++i)
        bAll = aFields[i] != 0;
    if (aFields.empty() || bAll)
    {
        m_nColumnSet = 0;
        return;
    }
    std::vector<char> aSet(m_schema.aFields.size(), 0);
    for (size_t i = 0; i < aSet.size() && i < aFields.size(); ++i)
        aSet[i] = aFields[i] ? 1 : 0;
    for (size_t n = 1; n < m_aColumnSets.size(); ++n)
        if (m_aColumnSets[n] == aSet)
        {
            m_nColumnSet = static_cast<unsigned>(n);
            return;
        }
    m_aColumnSets.push_back(std::move(aSet));
    m_nColumnSet = static_cast<unsigned>(m_aColumnSets.size() - 1);
}

namespace {

// What of a declaration the schema built from it depends on, as text,
// handed to sink: names as text (Text), the rest as bytes (Bytes).
template <typename Sink>
void WriteDeclaration(const STableDef* pDef, Sink& sink)
{
    if (!pDef)
        return;
    const auto mark = [&](char c) { sink.Bytes(&c, 1); };
    for (const SFieldDef& f : pDef->aFields)
    {
        sink.Text(f.pszName);
        mark('\x01');
        mark(f.cType);
        sink.Bytes(reinterpret_cast<const char*>(&f.nWidth), sizeof f.nWidth);
        sink.Bytes(reinterpret_cast<const char*>(&f.nDecimals), sizeof f.nDecimals);
    }
    mark('\x03');
    for (const SIndexDef& ix : pDef->aIndexes)
    {
        sink.Text(ix.pszExpression);
        mark('\x02');
    }
    mark('\x03');
    for (const SFieldAlias& a : pDef->aAliases)
    {
        sink.Text(a.pszAlias);
        mark('\x01');
        sink.Text(a.pszField);
        mark('\x02');
    }
}

std::string DeclarationText(const STableDef* pDef)
{
    struct SAppend
    {
        std::string str;
        void Text(const char* psz)
        {
            if (psz)
                str += psz;
        }
        void Bytes(const char* p, size_t n) { str.append(p, n); }
    } append;
    if (!pDef)
        return append.str;
    append.str.reserve(16 * (pDef->aFields.size() + pDef->aIndexes.size() + pDef->aAliases.size()));
    WriteDeclaration(pDef, append);
    return std::move(append.str);
}

// The declaration's text is strDeclaration: a view opened again and again
// compares its declaration with the one its schema was built from without
// writing it out.
bool IsDeclaration(const STableDef* pDef, const std::string& strDeclaration)
{
    struct SCompare
    {
        const char* p;
        const char* pEnd;
        bool bSame = true;
        void Text(const char* psz)
        {
            for (; psz && *psz && bSame; ++psz)
                bSame = p != pEnd && *p++ == *psz;
        }
        void Bytes(const char* pBytes, size_t n)
        {
            bSame = bSame && n <= static_cast<size_t>(pEnd - p) && std::memcmp(p, pBytes, n) == 0;
            if (bSame)
                p += n;
        }
    } compare{strDeclaration.data(), strDeclaration.data() + strDeclaration.size()};
    WriteDeclaration(pDef, compare);
    return compare.bSame && compare.p == compare.pEnd;
}

// Where a declaration's parts are: the address of each name and
// expression with the kind, width and decimals of each field. The same
// shape means the same declaration without reading its text, for the
// strings a declaration points to are never written over while it lives
// (a declaration changes by pointing elsewhere); another shape may still
// be the same text (a copy of a declaration), which IsDeclaration tells.
template <typename Sink>
void WriteShape(const STableDef& def, Sink&& sink)
{
    sink(def.aFields.size());
    for (const SFieldDef& f : def.aFields)
    {
        sink(reinterpret_cast<std::uintptr_t>(f.pszName));
        sink(static_cast<std::uintptr_t>(static_cast<unsigned char>(f.cType)));
        sink(static_cast<std::uintptr_t>(static_cast<unsigned>(f.nWidth)));
        sink(static_cast<std::uintptr_t>(static_cast<unsigned>(f.nDecimals)));
    }
    sink(def.aIndexes.size());
    for (const SIndexDef& ix : def.aIndexes)
        sink(reinterpret_cast<std::uintptr_t>(ix.pszExpression));
    sink(def.aAliases.size());
    for (const SFieldAlias& a : def.aAliases)
    {
        sink(reinterpret_cast<std::uintptr_t>(a.pszAlias));
        sink(reinterpret_cast<std::uintptr_t>(a.pszField));
    }
}

std::vector<std::uintptr_t> Shape(const STableDef* pDef)
{
    std::vector<std::uintptr_t> aShape;
    if (pDef)
    {
        aShape.reserve(3 + 4 * pDef->aFields.size() + pDef->aIndexes.size() + 2 * pDef->aAliases.size());
        WriteShape(*pDef, [&](std::uintptr_t n) { aShape.push_back(n); });
    }
    return aShape;
}

bool IsShape(const STableDef* pDef, const std::vector<std::uintptr_t>& aShape)
{
    if (!pDef)
        return aShape.empty();
    size_t n = 0;
    bool bSame = true;
    WriteShape(*pDef, [&](std::uintptr_t v) { bSame = bSame && n < aShape.size() && aShape[n++] == v; });
    return bSame && n == aShape.size();
}

}  // namespace

bool CTableFile::TakeBuiltSchema(const STableDef* pDef)
{
    if (m_nSchemaSyncs != 0 || !m_pCache->bLoaded)
        return false;
    for (const auto& pBuilt : m_pCache->aBuilt)
    {
        if (pBuilt->pDef != pDef || !IsDeclaration(pDef, pBuilt->strDeclaration))
            continue;
        m_pOpenDef = pDef;
        m_strOpenDeclaration = pBuilt->strDeclaration;
        m_aOpenShape = Shape(pDef);
        m_schema = pBuilt->schema;
        m_nGeneration = m_pCache->nGeneration;
        ++m_nSchemaSyncs;
        InvalidateReadAhead();
        return true;
    }
    return false;
}

void CTableFile::KeepBuiltSchema(const STableDef* pDef, std::string strDeclaration)
{
    if (m_nGeneration != m_pCache->nGeneration || !m_pCache->bLoaded)
        return;
    // A few declarations open a table (a view, its subclasses); more would
    // be a program that makes them on the fly, which gains nothing here.
    constexpr size_t kMostBuilt = 8;
    auto& aBuilt = m_pCache->aBuilt;
    for (const auto& pBuilt : aBuilt)
        if (pBuilt->pDef == pDef && pBuilt->strDeclaration == strDeclaration)
            return;
    if (aBuilt.size() >= kMostBuilt)
        aBuilt.erase(aBuilt.begin());
    auto pBuilt = std::make_unique<STableCache::SBuilt>();
    pBuilt->pDef = pDef;
    pBuilt->strDeclaration = std::move(strDeclaration);
    pBuilt->schema = m_schema;
    aBuilt.push_back(std::move(pBuilt));
}

void CTableFile::Open(const STableDef* pDef)
{
    Bind();
    if (TakeBuiltSchema(pDef))
        return;
    std::string strDeclaration = DeclarationText(pDef);
    CConnection& c = Conn();
    if (!c.LoadTable(*m_pCache))
    {
        if (!pDef)
            Fail("the table does not exist");
        CWriteScope tx(*this, "create");
        c.EnsureCatalogue();
        // Another desk may have made it meanwhile: the write sees the latest.
        if (!c.TableExists(m_loc.strSqlName))
        {
            if (m_loc.bLibrary)
                CreateMissingLibraryTables();
            if (!c.TableExists(m_loc.strSqlName))
                CreateHere(*pDef);
        }
        tx.Commit();
        c.TableChanged(*m_pCache);
    }
    if (m_nGeneration != m_pCache->nGeneration || !m_pCache->bLoaded)
        SyncSchema();
    if (pDef)
    {
        ApplyDefinition(*pDef);
        m_schema.aAliasNames.clear();
        for (const SFieldAlias& a : pDef->aAliases)
            m_schema.aAliasNames.emplace_back(Upper(a.pszAlias), Upper(a.pszField));
        m_schema.Rebuild();
    }
    m_pOpenDef = pDef;
    m_strOpenDeclaration = strDeclaration;
    m_aOpenShape = Shape(pDef);
    KeepBuiltSchema(pDef, std::move(strDeclaration));
}

namespace {

// Spare files kept of one table on one connection: a few views of a table
// are open at once in a chain's run.
constexpr size_t kMostSpare = 4;

}  // namespace

std::unique_ptr<CTableFile> CTableFile::TakeSpare(const STableLocation& loc, const std::string& strTable,
                                                  const STableDef* pDef)
{
    if (!loc.bLibrary)
        return nullptr;
    std::shared_ptr<CConnection> pConn = CConnection::ForThread(loc.strDbPath, true);
    STableCache& t = pConn->Table(loc.strSqlName);  // a layout changed meanwhile takes the spares with it
    for (auto it = t.aSpare.rbegin(); it != t.aSpare.rend(); ++it)
    {
        CTableFile& f = **it;
        if (f.m_pOpenDef != pDef || f.m_strTable != strTable)
            continue;
        if (!IsShape(pDef, f.m_aOpenShape))
        {
            if (!IsDeclaration(pDef, f.m_strOpenDeclaration))
                continue;
            f.m_aOpenShape = Shape(pDef);
        }
        std::unique_ptr<CTableFile> pFile = std::move(*it);
        t.aSpare.erase(std::next(it).base());
        pFile->m_pConn = std::move(pConn);
        return pFile;
    }
    return nullptr;
}

void CTableFile::Spare(std::unique_ptr<CTableFile> pFile) noexcept
{
    if (!pFile)
        return;
    std::shared_ptr<CConnection> pConn = std::move(pFile->m_pConn);
    // Only the thread that uses the connection touches its caches; a file
    // made for another layout, or of a temporary table, goes.
    if (!pConn || !pConn->IsCurrent() || !pFile->m_loc.bLibrary || pFile->m_pKeep || !pFile->m_pCache ||
        !pFile->m_pCache->bLoaded || pFile->m_nGeneration != pFile->m_pCache->nGeneration)
        return;
    std::vector<std::unique_ptr<CTableFile>>& aSpare = pFile->m_pCache->aSpare;
    if (aSpare.size() >= kMostSpare)
        return;
    // As a file just opened: every column read, no walk, nothing read ahead.
    pFile->m_aColumnSets.resize(1);
    pFile->m_nColumnSet = 0;
    pFile->m_aSetStatements.clear();
    pFile->m_pSetCache = nullptr;
    pFile->m_nWalkOrder = -1;
    pFile->m_strWalkLow.clear();
    pFile->m_strWalkEnd.clear();
    pFile->m_ahead = SReadAhead();
    pFile->m_known.nRecNo = -1;
    try
    {
        aSpare.push_back(std::move(pFile));
    }
    catch (const std::bad_alloc&)
    {
        // Not kept: the next view makes its own.
    }
}

void CTableFile::ApplyDefinition(const STableDef& def)
{
    bool bNewField = false;
    bool bWider = false;
    for (const auto& f : def.aFields)
    {
        const int n = m_schema.FindStoredField(Upper(f.pszName));
        if (n < 0)
            bNewField = true;
        else if (f.cType == 'C' && m_schema.aFields[static_cast<size_t>(n)].cType == 'C' &&
                 m_schema.aFields[static_cast<size_t>(n)].nWidth < f.nWidth)
            bWider = true;
    }
    bool bIndexChanged = def.aIndexes.size() > m_schema.aIndexes.size();
    for (size_t i = 0; !bIndexChanged && i < def.aIndexes.size(); ++i)
        bIndexChanged = m_schema.aIndexes[i].strExpression != def.aIndexes[i].pszExpression;
    if (!bNewField && !bWider && !bIndexChanged)
        return;

    CConnection& c = Conn();
    CWriteScope tx(*this, "add declared fields");
    c.TableChanged(*m_pCache);  // another desk may have done it meanwhile
    SyncSchema();
    for (const auto& f : def.aFields)
    {
        const std::string strName = Upper(f.pszName);
        const int nStored = m_schema.FindStoredField(strName);
        if (nStored >= 0)
        {
            // A text field declared wider than a library made before holds
            // it: the stored values stay, longer ones fit from now on.
            const SFieldInfo& stored = m_schema.aFields[static_cast<size_t>(nStored)];
            if (f.cType == 'C' && stored.cType == 'C' && stored.nWidth < f.nWidth)
            {
                sqlite3_stmt* p = c.Prepare("UPDATE _qor_field SET width=? WHERE tbl=? AND name=?", m_loc.strSqlName);
                sqlite3_bind_int(p, 1, f.nWidth);
                sqlite3_bind_text(p, 2, m_loc.strSqlName.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(p, 3, strName.c_str(), -1, SQLITE_TRANSIENT);
                const int rc = sqlite3_step(p);
                sqlite3_reset(p);
                Check(rc, "widen a field");
                c.TableChanged(*m_pCache);
                SyncSchema();
            }
            continue;
        }
        const int nWidth = f.cType == 'D' ? 8 : f.cType == 'L' ? 1 : f.nWidth;
        Exec("ALTER TABLE " + Name() + " ADD COLUMN " + TableFileQuote(strName), "add a field");
        sqlite3_stmt* p = c.Prepare("INSERT INTO _qor_field VALUES(?,?,?,?,?,?)", m_loc.strSqlName);
        sqlite3_bind_text(p, 1, m_loc.strSqlName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 2, static_cast<int>(m_schema.aFields.size()));
        sqlite3_bind_text(p, 3, strName.c_str(), -1, SQLITE_TRANSIENT);
        const char sz[2] = {f.cType, 0};
        sqlite3_bind_text(p, 4, sz, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 5, nWidth);
        sqlite3_bind_int(p, 6, f.nDecimals);
        const int rc = sqlite3_step(p);
        sqlite3_reset(p);
        Check(rc, "add a field");
        c.TableChanged(*m_pCache);
        SyncSchema();
    }
    for (size_t i = 0; i < def.aIndexes.size(); ++i)
    {
        if (i < m_schema.aIndexes.size() && m_schema.aIndexes[i].strExpression == def.aIndexes[i].pszExpression)
            continue;
        AddIndex(def.aIndexes[i].pszExpression, 0, static_cast<int>(i));
    }
    tx.Commit();
}

void CTableFile::AddIndex(const std::string& strExpression, int nKeyLength, int nNumber)
{
    // Compile first: a bad expression changes nothing.
    SSchema probe;
    probe.aFields = m_schema.aFields;
    probe.AddIndex(strExpression, nKeyLength);

    CConnection& c = Conn();
    CWriteScope tx(*this, "create an index");
    while (static_cast<int>(m_schema.aIndexes.size()) < nNumber)
    {
        // A gap in the numbering (".X3" before ".X2"): hold the place with
        // the record-number key.
        AddIndex("STR(0,1)", 1, static_cast<int>(m_schema.aIndexes.size()));
    }
    const std::string strColumn = KeyColumn(nNumber);
    bool bHasColumn = false;
    {
        sqlite3_stmt* p = c.Prepare("SELECT 1 FROM pragma_table_info(?) WHERE name=?", m_loc.strSqlName);
        sqlite3_bind_text(p, 1, m_loc.strSqlName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(p, 2, strColumn.c_str(), -1, SQLITE_TRANSIENT);
        bHasColumn = sqlite3_step(p) == SQLITE_ROW;
        sqlite3_reset(p);
    }
    if (!bHasColumn)
    {
        Exec("ALTER TABLE " + Name() + " ADD COLUMN " + strColumn + " " + KeyColumnType(), "create an index");
        Exec("CREATE INDEX " + TableFileQuote(m_loc.strSqlName + "#k" + std::to_string(nNumber + 1)) + " ON " + Name() +
                 "(" + strColumn + ")",
             "create an index");
    }
    {
        sqlite3_stmt* p = c.Prepare("INSERT OR REPLACE INTO _qor_index VALUES(?,?,?,?)", m_loc.strSqlName);
        sqlite3_bind_text(p, 1, m_loc.strSqlName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 2, nNumber);
        sqlite3_bind_text(p, 3, strExpression.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 4, probe.aIndexes[0].nKeyLength);
        const int rc = sqlite3_step(p);
        sqlite3_reset(p);
        Check(rc, "create an index");
    }
    c.TableChanged(*m_pCache);
    SyncSchema();
    ReIndex(nNumber);
    tx.Commit();
}

void CTableFile::DropKeySearch(int nKeep)
{
    CWriteScope tx(*this, "drop the key search");
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        if (static_cast<int>(i) + 1 != nKeep)
            Exec("DROP INDEX IF EXISTS " + TableFileQuote(m_loc.strSqlName + "#k" + std::to_string(i + 1)),
                 "drop the key search");
    tx.Commit();
    m_pCache->aSearch.clear();
}

void CTableFile::MakeKeySearch()
{
    CWriteScope tx(*this, "make the key search");
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        Exec("CREATE INDEX IF NOT EXISTS " + TableFileQuote(m_loc.strSqlName + "#k" + std::to_string(i + 1)) + " ON " +
                 Name() + "(" + KeyColumn(static_cast<int>(i)) + ")",
             "make the key search");
    tx.Commit();
    m_pCache->aSearch.clear();
}

// DBView.cpp: the test hook of a failing index creation.
bool ConsumeIndexFaultForTest(const std::string& strTable, int nIndex);

bool CTableFile::HasKeySearch(int nOrder)
{
    CConnection& c = Conn();
    const size_t i = static_cast<size_t>(nOrder - 1);
    std::vector<signed char>& aSearch = m_pCache->aSearch;
    if (aSearch.size() <= i)
        aSearch.resize(i + 1, kSearchUnknown);
    if (aSearch[i] == kSearchUnknown)
    {
        sqlite3_stmt* p = c.Prepare("SELECT 1 FROM sqlite_schema WHERE type='index' AND name=?", m_loc.strSqlName);
        const std::string strName = m_loc.strSqlName + "#k" + std::to_string(nOrder);
        sqlite3_bind_text(p, 1, strName.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(p);
        sqlite3_reset(p);
        if (rc != SQLITE_ROW)
            Check(rc, "look for the key search");
        aSearch[i] = rc == SQLITE_ROW ? kSearchThere : kSearchMissing;
    }
    return aSearch[i] == kSearchThere;
}

void CTableFile::EnsureKeySearch(int nOrder, bool bRetry)
{
    if (nOrder <= 0 || static_cast<size_t>(nOrder) > m_schema.aIndexes.size())
        return;
    const size_t i = static_cast<size_t>(nOrder - 1);
    // The common case, a structure known to be there, asks nothing.
    if (m_pCache && m_pConn && m_pConn->IsCurrent() && m_nGeneration == m_pCache->nGeneration &&
        i < m_pCache->aSearch.size() && m_pCache->aSearch[i] == kSearchThere)
        return;
    if (HasKeySearch(nOrder))
        return;
    // A build that failed is tried again by the next walk or seek, not at
    // every step of the walk that reads on without it.
    if (m_pCache->aSearch[i] == kSearchFailed && !bRetry)
        return;
    CConnection& c = Conn();
    // Inside a write of this connection (a fill that dropped it): built
    // there, it would be kept in step for the rest of the fill.
    if (c.nTxDepth > 0 || (!sqlite3_get_autocommit(c.Db()) && !c.bReadBegun))
        return;
    try
    {
        CWriteScope tx(*this, "make the key search");
        if (ConsumeIndexFaultForTest(m_loc.strSqlName, nOrder))
            throw CQorException(kErrorCode, "the key search could not be made (test fault)");
        Exec("CREATE INDEX IF NOT EXISTS " + TableFileQuote(m_loc.strSqlName + "#k" + std::to_string(nOrder)) + " ON " +
                 Name() + "(" + KeyColumn(nOrder - 1) + ")",
             "make the key search");
        tx.Commit();
    }
    catch (const CQorException&)
    {
        // Read without it: right, only slower. (The rollback may have
        // forgotten what was known of the table's structures.)
        Changed();
        std::vector<signed char>& aSearch = m_pCache->aSearch;
        if (aSearch.size() <= i)
            aSearch.resize(i + 1, kSearchUnknown);
        aSearch[i] = kSearchFailed;
        return;
    }
    m_pCache->aSearch.clear();
    Changed();
}

std::string CTableFile::SelectList(unsigned nColumnSet, int nOrder) const
{
    std::string s = "_recno, _del";
    if (nColumnSet != 0)
    {
        const std::vector<char>& aSet = m_aColumnSets[nColumnSet];
        // A walk of record numbers in an order (CReadNumbersOnly) finds
        // only live records there, a deleted record's key being NULL: the
        // mark is known, and the order's index answers without the rows.
        if (nOrder > 0 && std::none_of(aSet.begin(), aSet.end(), [](char c) { return c != 0; }))
            s = "_recno, 0";
        for (size_t i = 0; i < m_schema.aFields.size(); ++i)
            if (aSet[i])
                s += ", " + TableFileQuote(m_schema.aFields[i].strName);
        if (nOrder > 0)
            s += ", " + KeyColumn(nOrder - 1);
        return s;
    }
    for (const auto& f : m_schema.aFields)
        s += ", " + TableFileQuote(f.strName);
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        s += ", " + KeyColumn(static_cast<int>(i));
    return s;
}

SRecord CTableFile::Blank() const
{
    SRecord rec;
    FillBlank(rec);
    return rec;
}

void CTableFile::MakeBlank(SRecord& rec, SRecord& candidate)
{
    if (m_bKeptBuffers)
    {
        std::swap(rec, m_keptRecord);
        std::swap(candidate, m_keptCandidate);
        m_bKeptBuffers = false;
    }
    FillBlank(rec);
}

void CTableFile::FillBlank(SRecord& rec) const
{
    rec.nRecNo = -1;
    rec.bDeleted = false;
    rec.bStored = false;
    rec.nColumnSet = 0;
    rec.nKeyOrder = 0;
    const size_t n = m_schema.aFields.size();
    rec.aText.resize(n);
    rec.aNumber.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i)
    {
        const auto& f = m_schema.aFields[i];
        if (f.cType == 'C')
            rec.aText[i].assign(static_cast<size_t>(f.nWidth), ' ');
        else
            rec.aText[i].clear();
    }
    rec.aKey.resize(m_schema.aIndexes.size());
    for (std::string& strKey : rec.aKey)
        strKey.clear();
}

void CTableFile::KeepBuffers(SRecord& rec, SRecord& candidate) noexcept
{
    std::swap(rec, m_keptRecord);
    std::swap(candidate, m_keptCandidate);
    m_bKeptBuffers = true;
}

namespace {

// t becomes the n bytes at psz, padded with blanks to nWidth when shorter.
// A walk reads each field into the buffer of the same field of a record
// read before, already at the width: the text is copied over it.
void AssignPaddedText(std::string& t, const char* psz, size_t n, size_t nWidth)
{
    if (n >= nWidth)
    {
        t.assign(psz, n);
        return;
    }
    t.resize(nWidth);
    std::memcpy(t.data(), psz, n);
    std::memset(t.data() + n, ' ', nWidth - n);
}

}  // namespace

void CTableFile::ReadRow(sqlite3_stmt* p, SRecord& rec, unsigned nColumnSet, int nOrder)
{
    const size_t nFields = m_schema.aFields.size();
    rec.nRecNo = static_cast<long>(sqlite3_column_int64(p, 0));
    rec.bDeleted = sqlite3_column_int(p, 1) != 0;
    rec.aText.resize(nFields);
    rec.aNumber.resize(nFields);
    rec.aKey.resize(m_schema.aIndexes.size());
    rec.nColumnSet = nColumnSet;
    rec.nKeyOrder = nOrder;
    const std::vector<char>* pSet = nColumnSet != 0 ? &m_aColumnSets[nColumnSet] : nullptr;
    int nCol = 2;
    for (size_t i = 0; i < nFields; ++i)
    {
        if (pSet && !(*pSet)[i])
            continue;
        const auto& f = m_schema.aFields[i];
        switch (f.cType)
        {
        case 'N':
        case 'L':
            rec.aNumber[i] = sqlite3_column_double(p, nCol);
            break;
        default:
        {
            // One look-up of the column, not one for its text and one more
            // for its length.
            sqlite3_value* v = sqlite3_column_value(p, nCol);
            const char* psz = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const size_t nBytes = static_cast<size_t>(sqlite3_value_bytes(v));
            if (f.cType == 'C' && f.nWidth > 0)
                AssignPaddedText(rec.aText[i], psz ? psz : "", nBytes, static_cast<size_t>(f.nWidth));
            else
                rec.aText[i].assign(psz ? psz : "", nBytes);
        }
        }
        ++nCol;
    }
    auto readKey = [&](size_t i) {
        sqlite3_value* v = sqlite3_column_value(p, nCol);
        const char* psz = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const size_t nBytes = static_cast<size_t>(sqlite3_value_bytes(v));
        // A trimmed key comes back padded; a deleted record's (NULL) empty.
        if (m_schema.bTrimmedKeys && psz)
            AssignPaddedText(rec.aKey[i], psz, nBytes, static_cast<size_t>(m_schema.aIndexes[i].nKeyLength));
        else
            rec.aKey[i].assign(psz ? psz : "", nBytes);
        ++nCol;
    };
    if (pSet)
    {
        if (nOrder > 0)
            readKey(static_cast<size_t>(nOrder - 1));
        return;
    }
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        readKey(i);
}

void CTableFile::CopyRecord(const SRecord& from, SRecord& to) const
{
    if (&from == &to)
        return;
    const size_t nFields = from.aText.size();
    if (from.nColumnSet == 0 || from.nColumnSet >= m_aColumnSets.size() || to.aText.size() != nFields ||
        to.aNumber.size() != from.aNumber.size() || to.aKey.size() != from.aKey.size())
    {
        to = from;
        return;
    }
    const std::vector<char>& aSet = m_aColumnSets[from.nColumnSet];
    for (size_t i = 0; i < nFields && i < aSet.size(); ++i)
    {
        if (!aSet[i])
            continue;
        to.aText[i] = from.aText[i];
        to.aNumber[i] = from.aNumber[i];
    }
    if (from.nKeyOrder > 0 && static_cast<size_t>(from.nKeyOrder) <= from.aKey.size())
        to.aKey[static_cast<size_t>(from.nKeyOrder - 1)] = from.aKey[static_cast<size_t>(from.nKeyOrder - 1)];
    to.nRecNo = from.nRecNo;
    to.bDeleted = from.bDeleted;
    to.nColumnSet = from.nColumnSet;
    to.nKeyOrder = from.nKeyOrder;
}

bool CTableFile::StepRecord(sqlite3_stmt* p, SRecord& rec, const char* pszWhat, int nOrder)
{
    const int rc = sqlite3_step(p);
    if (rc != SQLITE_ROW)
    {
        sqlite3_reset(p);
        Check(rc, pszWhat);
        return false;
    }
    ReadRow(p, rec, nOrder < 0 ? 0 : m_nColumnSet, nOrder < 0 ? 0 : nOrder);
    sqlite3_reset(p);
    return true;
}

bool CTableFile::ReadRecNo(long nRecNo, SRecord& rec)
{
    sqlite3_stmt* p = Statement(kReadRecNo, 0);
    sqlite3_bind_int64(p, 1, nRecNo);
    return StepRecord(p, rec, "read a record", -1);  // every column
}

bool CTableFile::ReadRecNoKnown(long nRecNo, SRecord& rec)
{
    m_known.nRecNo = -1;
    // Taken before the row is read: a commit in between only makes it
    // look stale.
    SCommitStamp stamp = Stamp();
    if (!ReadRecNo(nRecNo, rec))
        return false;
    stamp.nSerial = m_pConn->nReadSerial;
    m_known.stamp = stamp;
    m_known.nRecNo = nRecNo;
    return true;
}

bool CTableFile::ReadRecNoColumns(long nRecNo, int nOrder, SRecord& rec)
{
    if (m_nColumnSet == 0 || std::none_of(m_aColumnSets[m_nColumnSet].begin(), m_aColumnSets[m_nColumnSet].end(),
                                          [](char c) { return c != 0; }))
        return ReadRecNoKnown(nRecNo, rec);
    sqlite3_stmt* p = ReadStatement(kReadRecNo, nOrder);
    sqlite3_bind_int64(p, 1, nRecNo);
    return StepRecord(p, rec, "read a record", nOrder);
}

bool CTableFile::First(int nOrder, SRecord& rec)
{
    EnsureKeySearch(nOrder);
    return StepRecord(ReadStatement(kFirst, nOrder), rec, "go to the first record", nOrder);
}

bool CTableFile::Last(int nOrder, SRecord& rec)
{
    EnsureKeySearch(nOrder);
    return StepRecord(ReadStatement(kLast, nOrder), rec, "go to the last record", nOrder);
}

bool CTableFile::Next(int nOrder, const SRecord& from, SRecord& rec, const std::string* pStop)
{
    EnsureKeySearch(nOrder, false);
    return Step(nOrder, true, from, rec, pStop);
}

bool CTableFile::Prev(int nOrder, const SRecord& from, SRecord& rec, const std::string* pStop)
{
    EnsureKeySearch(nOrder, false);
    return Step(nOrder, false, from, rec, pStop);
}

namespace {

// Rows read ahead by a walk: the first fill is small, so that a seek
// followed by a step or two pays little; each further fill of the same walk
// takes four times as many, up to the largest. Chosen with
// BM_EngineSkip1000 (bench/engine.cpp).
constexpr size_t kFirstBatch = 8;
constexpr size_t kLargestBatch = 256;

}  // namespace

SCommitStamp CTableFile::Stamp()
{
    CConnection& c = Conn();
    SCommitStamp st;
    // Read before the rows: a commit in between only makes them look stale.
    // Inside a transaction the rows come from its snapshot, which may be
    // older than the header: no mark then.
    st.bMark = sqlite3_get_autocommit(c.Db()) && c.ReadCommitMark(st.mark);
    // data_version is asked only without a mark: a statement of its own,
    // as dear as the seek that one row answers.
    st.bVersion = !st.bMark;
    if (st.bVersion)
        st.nVersion = c.DataVersion();
    st.nLocal = c.nLocalChanges;
    st.pTable = m_pCache;
    st.nTableWrites = m_pCache->nWrites;
    st.nSerial = c.nReadSerial;
    st.pConn = &c;
    return st;
}

bool CTableFile::StampStands(SCommitStamp& st)
{
    CConnection& c = Conn();
    // The rows stand while nobody has committed since they were read and
    // this connection has neither written the table nor rolled back. Inside
    // a write transaction nobody else can commit: a chain's write to one
    // table leaves what it read of the others standing.
    if (st.pConn != &c || st.nLocal != c.nLocalChanges || st.pTable != m_pCache ||
        st.nTableWrites != m_pCache->nWrites)
        return false;
    if (st.nSerial == c.nReadSerial && !sqlite3_get_autocommit(c.Db()))
        return true;  // the same snapshot
    // The header unchanged since the stamp: no commit since, without the
    // cost of asking for data_version.
    CConnection::CommitMark mark;
    const bool bMark = c.ReadCommitMark(mark);
    if (bMark && st.bMark && mark == st.mark)
    {
        st.nSerial = c.nReadSerial;
        return true;
    }
    if (st.bVersion && c.DataVersion() == st.nVersion)
    {
        // Outside a transaction data_version was read after the header, so
        // the header now marks the rows; a transaction's snapshot may be
        // older than it.
        if (sqlite3_get_autocommit(c.Db()))
        {
            st.bMark = bMark;
            st.mark = mark;
        }
        st.nSerial = c.nReadSerial;
        return true;
    }
    return false;
}

const SCommitStamp* CTableFile::StandingStamp(const SRecord& rec)
{
    if (rec.nColumnSet != 0 || !m_pConn)
        return nullptr;
    // A record known by its number: whatever the view holds of that number
    // was taken then or read after.
    if (m_known.nRecNo == rec.nRecNo && m_known.stamp.pConn == m_pConn.get() && StampStands(m_known.stamp))
        return &m_known.stamp;
    // (kBefore: the record was read before the rows, not with them.)
    if (m_ahead.nCount > 0 && m_ahead.nPos != SReadAhead::kBefore && m_ahead.nPosRecNo == rec.nRecNo &&
        m_ahead.stamp.pConn == m_pConn.get() && StampStands(m_ahead.stamp))
        return &m_ahead.stamp;
    return nullptr;
}

bool CTableFile::LendRecord(const SRecord& rec, CTableFile& other)
{
    if (&other == this || rec.nColumnSet != 0 || rec.nRecNo < 1 || !m_pConn || !m_pCache)
        return false;
    other.Conn();
    // The same table of the same connection, both at the layout it has now.
    if (other.m_pConn != m_pConn || other.m_pCache != m_pCache)
        return false;
    Conn();
    if (m_nGeneration != m_pCache->nGeneration || other.m_nGeneration != m_pCache->nGeneration ||
        rec.aText.size() != other.m_schema.aFields.size() || rec.aKey.size() != other.m_schema.aIndexes.size())
        return false;
    const SCommitStamp* pStamp = StandingStamp(rec);
    if (!pStamp)
        return false;
    other.m_known.stamp = *pStamp;
    other.m_known.nRecNo = rec.nRecNo;
    return true;
}

bool CTableFile::AheadStands(CConnection&)
{
    if (!StampStands(m_ahead.stamp))
        m_ahead.nCount = 0;
    return m_ahead.nCount > 0;
}

bool CTableFile::Step(int nOrder, bool bForward, const SRecord& from, SRecord& rec, const std::string* pStop)
{
    CReadTransaction read(*this);
    CConnection& c = *m_pConn;
    SReadAhead& a = m_ahead;
    if (nOrder == 0 || (pStop && pStop->empty()))
        pStop = nullptr;
    const size_t nKey = static_cast<size_t>(nOrder - 1);
    const auto refused = [&](size_t nRow) {
        return pStop && (bForward ? a.aRows[nRow].aKey[nKey] >= *pStop : a.aRows[nRow].aKey[nKey] < *pStop);
    };
    size_t nBatch = kFirstBatch;
    if (a.nCount > 0 && a.stamp.pConn == &c && a.nOrder == nOrder && a.bForward == bForward && AheadFollows())
    {
        if (a.nPosRecNo == from.nRecNo && (nOrder == 0 || a.strPosKey == from.aKey[nKey]))
        {
            const bool bMore = a.nPos + 1 < a.nCount;
            if (bMore || a.bEnd)
            {
                if (AheadStands(c))
                {
                    if (!bMore || refused(a.nPos + 1))
                        return false;
                    HandOut(++a.nPos, nOrder, rec);
                    return true;
                }
            }
            else
                nBatch = std::min(a.nBatch * 4, kLargestBatch);  // the walk goes on
        }
    }
    // from may be rec itself.
    const long nRecNo = from.nRecNo;
    const std::string strKey = nOrder > 0 ? from.aKey[nKey] : std::string();
    if (!FillReadAhead(nOrder, bForward, nRecNo, strKey, nBatch))
        return false;
    if (refused(0))
    {
        // Nothing handed out: the walk still stands on from.
        a.nPos = SReadAhead::kBefore;
        a.nPosRecNo = nRecNo;
        a.strPosKey = strKey;
        return false;
    }
    HandOut(0, nOrder, rec);
    return true;
}

void CTableFile::HandOut(size_t nRow, int nOrder, SRecord& rec)
{
    SReadAhead& a = m_ahead;
    std::swap(rec, a.aRows[nRow]);
    a.nPosRecNo = rec.nRecNo;
    if (nOrder > 0)
        a.strPosKey = rec.aKey[static_cast<size_t>(nOrder - 1)];
}

bool CTableFile::FillReadAhead(int nOrder, bool bForward, long nRecNo, const std::string& strKey, size_t nBatch,
                                bool bSeek)
{
    CConnection& c = Conn();
    SReadAhead& a = m_ahead;
    // A temporary table walked at length inside a walk reads its pages
    // through a mapping, as the library does for the whole walk (the
    // walk's end takes it down).
    if (nBatch >= kLargestBatch && !c.IsLibrary() && c.InWalk())
        c.SetWalkMapping(true);
    a.nCount = 0;
    a.stamp = Stamp();
    a.nOrder = nOrder;
    a.bForward = bForward;
    a.nPos = 0;
    a.nBatch = nBatch;
    if (a.aRows.size() < nBatch)
        a.aRows.resize(nBatch);
    const char* pszWhat = bSeek ? "seek" : bForward ? "skip" : "skip back";
    // The first row outside the walk's range is read (its caller decides
    // about it as before), the rows past it are not.
    const std::string* pStop = nullptr;
    if (nOrder > 0 && nOrder == m_nWalkOrder && !a.bSeeksForward)
    {
        if (bForward && !m_strWalkEnd.empty())
            pStop = &m_strWalkEnd;
        else if (!bForward && !m_strWalkLow.empty())
            pStop = &m_strWalkLow;
    }
    const size_t nKey = static_cast<size_t>(nOrder - 1);
    bool bStopped = false;
    auto run = [&](sqlite3_stmt* p) {
        int rc;
        while ((rc = sqlite3_step(p)) == SQLITE_ROW)
        {
            SRecord& row = a.aRows[a.nCount++];
            ReadRow(p, row, m_nColumnSet, nOrder);
            if (pStop && (bForward ? row.aKey[nKey] >= *pStop : row.aKey[nKey] < *pStop))
            {
                bStopped = true;
                rc = SQLITE_DONE;
                break;
            }
        }
        sqlite3_reset(p);
        if (rc != SQLITE_DONE)
            a.nCount = 0;
        Check(rc, pszWhat);
    };
    const auto nLimit = [&] { return static_cast<sqlite3_int64>(nBatch - a.nCount); };
    if (bSeek)
    {
        // The rows from the first key >= strKey.
        sqlite3_stmt* p = ReadStatement(kSeekGE, nOrder);
        BindSearchKey(p, 1, nOrder, strKey);
        sqlite3_bind_int64(p, 2, nLimit());
        run(p);
    }
    else if (nOrder == 0)
    {
        sqlite3_stmt* p = ReadStatement(bForward ? kNextKey : kPrevKey, 0);
        sqlite3_bind_int64(p, 1, nRecNo);
        sqlite3_bind_int64(p, 2, nLimit());
        run(p);
    }
    else
    {
        sqlite3_stmt* p = ReadStatement(bForward ? kNextSameKey : kPrevSameKey, nOrder);
        BindSearchKey(p, 1, nOrder, strKey);
        sqlite3_bind_int64(p, 2, nRecNo);
        sqlite3_bind_int64(p, 3, nLimit());
        run(p);
        if (a.nCount < nBatch && !bStopped)
        {
            p = ReadStatement(bForward ? kNextKey : kPrevKey, nOrder);
            BindSearchKey(p, 1, nOrder, strKey);
            sqlite3_bind_int64(p, 2, nLimit());
            run(p);
        }
    }
    a.stamp.nSerial = c.nReadSerial;
    a.bEnd = a.nCount < nBatch && !bStopped;
    return a.nCount > 0;
}

bool CTableFile::SeekGE(int nOrder, const std::string& strKey, SRecord& rec, bool bWalkStart)
{
    EnsureKeySearch(nOrder);
    CReadTransaction read(*this);
    CConnection& c = *m_pConn;
    SReadAhead& a = m_ahead;
    if (nOrder > 0 && nOrder == m_end.nOrder && m_end.strFrom <= strKey && m_end.stamp.pConn == &c &&
        StampStands(m_end.stamp))
    {
        // Nothing lies at or after a key below this one, and nothing was
        // committed since: a day-by-day look for bookings of a copy, say.
        a.nCount = 0;
        a.bSeeksForward = false;
        return false;
    }
    // A seek reads one row, unless seeks go forward through the order (a
    // link followed along a walk in the same order, say): a seek past the
    // rows read ahead that had served others reads more ahead each time.
    size_t nBatch = bWalkStart && nOrder > 0 && nOrder == m_nWalkOrder && !m_strWalkEnd.empty() ? kFirstBatch : 1;
    const size_t nKey = static_cast<size_t>(nOrder - 1);
    if (nOrder > 0 && a.nCount > 0 && a.stamp.pConn == &c && a.nOrder == nOrder && a.bForward && AheadFollows() &&
        a.strPosKey < strKey && AheadStands(c))
    {
        // The rows follow the one handed out last, whose key is below
        // strKey: the first of them with a key >= strKey is the answer.
        for (size_t i = a.nPos + 1; i < a.nCount; ++i)
        {
            if (a.aRows[i].aKey[nKey] >= strKey)
            {
                a.nPos = i;
                a.bSeeksForward = true;
                HandOut(i, nOrder, rec);
                return true;
            }
        }
        if (a.bEnd)
            return false;
        nBatch = std::max(nBatch, a.nPos > 0 ? std::min(std::max(a.nBatch * 4, kFirstBatch), kLargestBatch) : size_t{2});
    }
    a.bSeeksForward = false;
    if (!FillReadAhead(nOrder, true, 0, strKey, nBatch, true))
    {
        if (nOrder > 0)
        {
            m_end.nOrder = nOrder;
            m_end.strFrom = strKey;
            m_end.stamp = a.stamp;
        }
        return false;
    }
    HandOut(0, nOrder, rec);
    return true;
}

bool CTableFile::SeekLT(int nOrder, const std::string& strKey, SRecord& rec)
{
    EnsureKeySearch(nOrder);
    sqlite3_stmt* p = ReadStatement(kSeekLT, nOrder);
    BindSearchKey(p, 1, nOrder, strKey);
    return StepRecord(p, rec, "seek", nOrder);
}

long CTableFile::CountLive()
{
    sqlite3_stmt* p = Prepare("SELECT count(*) FROM " + Name() + " WHERE _del=0");
    const int rc = sqlite3_step(p);
    if (rc != SQLITE_ROW)
    {
        sqlite3_reset(p);
        Check(rc, "count the records");
        return 0;
    }
    const long n = static_cast<long>(sqlite3_column_int64(p, 0));
    sqlite3_reset(p);
    return n;
}

long CTableFile::NextRecNo()
{
    sqlite3_stmt* p = Conn().Prepare("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name=?1), 0), "
                                     "coalesce((SELECT max(_recno) FROM " + Name() + "), 0))",
                                     m_loc.strSqlName);
    sqlite3_bind_text(p, 1, m_loc.strSqlName.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(p);
    if (rc != SQLITE_ROW)
    {
        sqlite3_reset(p);
        Check(rc, "read the record numbering");
        return 1;
    }
    const long n = static_cast<long>(sqlite3_column_int64(p, 0)) + 1;
    sqlite3_reset(p);
    return n;
}

SExprValue CTableFile::Value(const SRecord& rec, int nVariable) const
{
    const int nField = m_schema.VariableField(nVariable);
    const auto& f = m_schema.aFields[static_cast<size_t>(nField)];
    switch (f.cType)
    {
    case 'N': return SExprValue::Number(rec.aNumber[static_cast<size_t>(nField)]);
    case 'L': return SExprValue::Logical(rec.aNumber[static_cast<size_t>(nField)] != 0);
    case 'D': return SExprValue::Date(rec.aText[static_cast<size_t>(nField)]);
    default: return SExprValue::Text(rec.aText[static_cast<size_t>(nField)]);
    }
}

std::string CTableFile::ComputeKey(int nIndex, const SRecord& rec) const
{
    std::string strKey;
    ComputeKeyInto(nIndex, rec, strKey);
    return strKey;
}

namespace {

// The key of a joined index ix of schema: each field's text fitted to its
// width, as the evaluation fits a variable, without making a value of every
// field and a new text of every join. A C text may be padded or not: the
// blanks that end it are put back.
void JoinKeyInto(const SSchema& schema, const SIndexInfo& ix, const SRecord& rec, std::string& strKey)
{
    strKey.clear();
    for (const CExpression::SJoinedPart& part : ix.pExpression->JoinedParts())
    {
        const std::string& strText = rec.aText[static_cast<size_t>(schema.VariableField(part.nVariable))];
        const size_t nWidth = static_cast<size_t>(part.nWidth);
        const size_t n = WholeCharacters(strText, nWidth);
        strKey.append(strText, 0, n);
        strKey.append(nWidth - n, ' ');
    }
    FitTextInPlace(strKey, static_cast<size_t>(ix.nKeyLength));
}

}  // namespace

void CTableFile::ComputeKeyInto(int nIndex, const SRecord& rec, std::string& strKey) const
{
    const SIndexInfo& ix = m_schema.aIndexes[static_cast<size_t>(nIndex)];
    if (ix.pExpression->JoinedParts().empty())
    {
        strKey = FitText(ix.pExpression->Evaluate([&](int nVar) { return Value(rec, nVar); }).str,
                         static_cast<size_t>(ix.nKeyLength));
        return;
    }
    // Text fields joined, the most common key.
    JoinKeyInto(m_schema, ix, rec, strKey);
}

bool CTableFile::CanStoreApart(const SSchema& schema)
{
    return std::all_of(schema.aIndexes.begin(), schema.aIndexes.end(), [](const SIndexInfo& ix) {
        return ix.pExpression && !ix.pExpression->JoinedParts().empty();
    });
}

void CTableFile::MakeStoredKeys(const SSchema& schema, SRecord& rec)
{
    rec.aKey.resize(schema.aIndexes.size());
    for (size_t i = 0; i < schema.aIndexes.size(); ++i)
    {
        std::string& strKey = rec.aKey[i];
        JoinKeyInto(schema, schema.aIndexes[i], rec, strKey);
        if (schema.bTrimmedKeys)
            strKey.resize(TrimmedKeySize(strKey));
    }
}

// The values are bound without a copy: every caller steps the statement
// while rec lives, and binds every parameter again before the next step.
namespace {

// A whole number of a table of the process's own file goes in as an
// integer, in the few bytes it needs rather than eight: read back as a
// number (the engine reads no other way) it is the same. Not -0, which an
// integer would make 0, nor one beyond the integers a double holds exactly. A
// logical field goes in as 1 or 0.
void BindNumber(sqlite3_stmt* p, int nCol, char cType, double d, bool bIntegers)
{
    if (cType == 'L')
        sqlite3_bind_int(p, nCol, d != 0 ? 1 : 0);
    else if (bIntegers && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0 && !(d == 0 && std::signbit(d)))
        sqlite3_bind_int64(p, nCol, static_cast<sqlite3_int64>(d));
    else
        sqlite3_bind_double(p, nCol, d);
}

}  // namespace

void CTableFile::BindField(sqlite3_stmt* p, int nCol, const SRecord& rec, size_t i)
{
    const auto& f = m_schema.aFields[i];
    switch (f.cType)
    {
    case 'N':
    case 'L':
        BindNumber(p, nCol, f.cType, rec.aNumber[i], m_schema.bTrimmedKeys);
        break;
    case 'C':
    {
        const std::string& s = rec.aText[i];
        const size_t n = WithoutTrailingBlanks(s.data(), WholeCharacters(s, static_cast<size_t>(f.nWidth)));
        sqlite3_bind_text(p, nCol, s.data(), static_cast<int>(n), SQLITE_STATIC);
        break;
    }
    default:
        sqlite3_bind_text(p, nCol, rec.aText[i].data(), static_cast<int>(rec.aText[i].size()), SQLITE_STATIC);
    }
}

void CTableFile::BindValues(sqlite3_stmt* p, const SRecord& rec, int nFirst)
{
    int nCol = nFirst;
    for (size_t i = 0; i < m_schema.aFields.size(); ++i, ++nCol)
        BindField(p, nCol, rec, i);
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i, ++nCol)
    {
        if (rec.bDeleted)
            sqlite3_bind_null(p, nCol);
        else
            BindKey(p, nCol, rec.aKey[i], SQLITE_STATIC);
    }
}

// A record in its stored form, made apart: a plain hand-over of its
// values, the texts kept bound from run to run.
void CTableFile::BindStored(CStatement& st, const SRecord& rec, int nFirst)
{
    if (rec.aText.size() != m_schema.aFields.size() || rec.aNumber.size() != m_schema.aFields.size() ||
        rec.aKey.size() != m_schema.aIndexes.size())
        Fail("a record made for another layout");
    int nCol = nFirst;
    for (size_t i = 0; i < m_schema.aFields.size(); ++i, ++nCol)
    {
        const char cType = m_schema.aFields[i].cType;
        switch (cType)
        {
        case 'N':
        case 'L':
            st.Unkept(nCol);
            BindNumber(st.m_p, nCol, cType, rec.aNumber[i], m_schema.bTrimmedKeys);
            break;
        default:
            Check(st.BindKept(nCol, rec.aText[i].data(), rec.aText[i].size()), "append");
        }
    }
    for (const std::string& strKey : rec.aKey)
        Check(st.BindKept(nCol++, strKey.data(), strKey.size()), "append");
}

int CStatement::BindKept(int nParam, const char* pText, size_t nLength)
{
    if (nParam <= 0)
        return SQLITE_RANGE;
    if (nLength > 0x7FFFFFFF)
        return SQLITE_TOOBIG;
    const auto n = static_cast<size_t>(nParam);
    if (m_aKept.size() <= n)
        m_aKept.resize(std::max<size_t>(n + 1, static_cast<size_t>(sqlite3_bind_parameter_count(m_p)) + 1));
    SKept& k = m_aKept[n];
    // An empty text is bound to a buffer too: a null one would be NULL.
    if (!k.pBytes || nLength > k.nCapacity)
    {
        // The parameter is bound again below, to the new buffer: nothing
        // points into the old one then.
        const size_t nCapacity = std::max<size_t>(nLength, 16);
        auto pBytes = std::make_unique<char[]>(nCapacity);
        k.nLength = -1;
        k.pBytes = std::move(pBytes);
        k.nCapacity = nCapacity;
    }
    if (nLength > 0)
        std::memcpy(k.pBytes.get(), pText, nLength);
    if (k.nLength == static_cast<long>(nLength))
        return SQLITE_OK;
    k.nLength = -1;
    const int rc = sqlite3_bind_text(m_p, nParam, k.pBytes.get(), static_cast<int>(nLength), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        k.nLength = static_cast<long>(nLength);
    return rc;
}

bool CTableFile::IsStoredForm(const SRecord& rec) const
{
    if (rec.nColumnSet != 0 || rec.bDeleted || rec.aText.size() != m_schema.aFields.size() ||
        rec.aNumber.size() != m_schema.aFields.size() || rec.aKey.size() != m_schema.aIndexes.size())
        return false;
    for (size_t i = 0; i < m_schema.aFields.size(); ++i)
    {
        const auto& f = m_schema.aFields[i];
        const double d = rec.aNumber[i];
        switch (f.cType)
        {
        case 'N':
            if (std::isnan(d) || (d == 0 && std::signbit(d)))
                return false;  // read back as 0
            break;
        case 'L':
            if (d != 0 && d != 1)
                return false;
            break;
        case 'C':
        {
            // Read back blank-padded to the width, whole characters.
            const std::string& t = rec.aText[i];
            const size_t nWidth = static_cast<size_t>(f.nWidth);
            if (t.size() != nWidth || WholeCharacters(t, nWidth) != nWidth)
                return false;
            break;
        }
        default: break;
        }
    }
    return true;
}

void CTableFile::KnowWritten(const SRecord& rec)
{
    m_known.nRecNo = -1;
    CConnection& c = *m_pConn;
    // Only inside the write transaction: the stamp has neither mark nor
    // version, so that it stands in that transaction alone.
    if (sqlite3_get_autocommit(c.Db()) || !IsStoredForm(rec))
        return;
    SCommitStamp st;
    st.nLocal = c.nLocalChanges;
    st.pTable = m_pCache;
    st.nTableWrites = m_pCache->nWrites;
    st.nSerial = c.nReadSerial;
    st.pConn = &c;
    m_known.stamp = st;
    m_known.nRecNo = rec.nRecNo;
}

void CTableFile::BindKey(sqlite3_stmt* p, int nParam, const std::string& strKey, sqlite3_destructor_type pfnKeep)
{
    const size_t n = m_schema.bTrimmedKeys ? TrimmedKeySize(strKey) : strKey.size();
    sqlite3_bind_text(p, nParam, strKey.data(), static_cast<int>(n), pfnKeep);
}

void CTableFile::BindSearchKey(sqlite3_stmt* p, int nParam, int nOrder, const std::string& strKey)
{
    if (!m_schema.bTrimmedKeys || nOrder <= 0)
    {
        sqlite3_bind_text(p, nParam, strKey.data(), static_cast<int>(strKey.size()), SQLITE_STATIC);
        return;
    }
    std::string strBuffer;
    const std::string& strSearch =
        SearchKey(strKey, static_cast<size_t>(m_schema.aIndexes[static_cast<size_t>(nOrder - 1)].nKeyLength), strBuffer);
    sqlite3_bind_text(p, nParam, strSearch.data(), static_cast<int>(strSearch.size()),
                      &strSearch == &strKey ? SQLITE_STATIC : SQLITE_TRANSIENT);
}

std::string CTableFile::KeyColumnType() const
{
    return m_schema.bTrimmedKeys ? std::string("TEXT COLLATE ") + kTrimmedKeyCollation : std::string("TEXT");
}

long CTableFile::Insert(SRecord& rec)
{
    CWriteScope tx(*this, "append");
    Changed();
    rec.aKey.resize(m_schema.aIndexes.size());
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        rec.aKey[i] = ComputeKey(static_cast<int>(i), rec);
    sqlite3_stmt* p = Statement(kInsert, 0);
    rec.bDeleted = false;
    BindValues(p, rec, 1);
    const int rc = sqlite3_step(p);
    sqlite3_reset(p);
    Check(rc, "append");
    rec.nRecNo = static_cast<long>(sqlite3_last_insert_rowid(m_pConn->Db()));
    KnowWritten(rec);
    tx.Commit();
    return rec.nRecNo;
}

void CTableFile::InsertMany(std::vector<SRecord>& aRecords, size_t nCount)
{
    InsertRows(nCount, [&](CStatement& st, size_t nRow, int nFirst) {
        SRecord& rec = aRecords[nRow];
        if (rec.bStored)
        {
            BindStored(st, rec, nFirst);
            return;
        }
        rec.aKey.resize(m_schema.aIndexes.size());
        for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
            ComputeKeyInto(static_cast<int>(i), rec, rec.aKey[i]);
        rec.bDeleted = false;
        const int nColumns = static_cast<int>(m_schema.aFields.size() + m_schema.aIndexes.size());
        for (int n = 0; n < nColumns; ++n)
            st.Unkept(nFirst + n);
        BindValues(st.m_p, rec, nFirst);
    });
}

void CTableFile::InsertBound(size_t nCount, const std::function<void(sqlite3_stmt*, size_t, int)>& fnBind)
{
    const int nColumns = static_cast<int>(m_schema.aFields.size() + m_schema.aIndexes.size());
    InsertRows(nCount, [&](CStatement& st, size_t nRow, int nFirst) {
        for (int n = 0; n < nColumns; ++n)
            st.Unkept(nFirst + n);
        fnBind(st.m_p, nRow, nFirst);
    });
}

void CTableFile::InsertRows(size_t nCount, const std::function<void(CStatement&, size_t, int)>& fnBind)
{
    if (nCount == 0)
        return;
    CWriteScope tx(*this, "append");
    Changed();
    const size_t nColumns = m_schema.aFields.size() + m_schema.aIndexes.size();
    const size_t nVariables = static_cast<size_t>(sqlite3_limit(m_pConn->Db(), SQLITE_LIMIT_VARIABLE_NUMBER, -1));
    for (size_t nFirst = 0; nFirst < nCount;)
    {
        // Rows of one statement: the largest power of two up to 256 that
        // fits, and whose parameters the engine takes, so that a handful
        // of statements serve every count; rows that fit one statement go
        // in one, as a statement on a table numbered by AUTOINCREMENT looks
        // its table up in sqlite_sequence and writes it back (a change
        // log's records of a transaction, a dozen or so, cost one
        // statement rather than four; a fill of millions, a statement
        // every 256 rows).
        const size_t nLeft = nCount - nFirst;
        int nKind = kInsert256;
        size_t nRows = 256;
        while (nRows > nLeft || (nRows > 1 && nRows * nColumns > nVariables))
        {
            nRows /= 2;
            nKind = nRows == 1 ? kInsert : nKind - 1;
        }
        CStatement* pStatement = nullptr;
        if (nRows < nLeft && nLeft < 32 && nLeft * nColumns <= nVariables)
        {
            nRows = nLeft;
            auto& a = m_pCache->aInserts;
            if (a.size() <= nRows)
                a.resize(nRows + 1);
            if (!a[nRows])
            {
                auto pNew = std::make_unique<CStatement>();
                Check(sqlite3_prepare_v3(m_pConn->Db(), InsertSql(nRows).c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                                         &pNew->m_p, nullptr),
                      "prepare");
                a[nRows] = std::move(pNew);
            }
            pStatement = a[nRows].get();
        }
        else
            pStatement = &StatementObject(static_cast<EStatement>(nKind), 0);
        for (size_t r = 0; r < nRows; ++r)
            fnBind(*pStatement, nFirst + r, static_cast<int>(r * nColumns) + 1);
        const int rc = sqlite3_step(pStatement->m_p);
        sqlite3_reset(pStatement->m_p);
        Check(rc, "append");
        nFirst += nRows;
    }
    tx.Commit();
}

namespace {

// A field's value as the table stores it, for telling whether a write
// changes it: a C text cut at a whole character within its width and
// without its trailing blanks, a number as a number (0 and -0 are stored
// alike), a logical as true or false, other texts as they are.
bool SameStored(const SFieldInfo& f, const SRecord& a, const SRecord& b, size_t i)
{
    switch (f.cType)
    {
    case 'N': return a.aNumber[i] == b.aNumber[i];  // NaN never equals: written
    case 'L': return (a.aNumber[i] != 0) == (b.aNumber[i] != 0);
    case 'C':
    {
        const std::string& s = a.aText[i];
        const std::string& t = b.aText[i];
        const size_t nWidth = static_cast<size_t>(f.nWidth);
        const size_t n = WithoutTrailingBlanks(s.data(), WholeCharacters(s, nWidth));
        const size_t m = WithoutTrailingBlanks(t.data(), WholeCharacters(t, nWidth));
        return n == m && std::memcmp(s.data(), t.data(), n) == 0;
    }
    default: return a.aText[i] == b.aText[i];
    }
}

}  // namespace

bool CTableFile::SameStoredKey(const SRecord& rec, const SRecord& stored, size_t i) const
{
    // A deleted record's keys are NULL.
    if (rec.bDeleted || stored.bDeleted)
        return rec.bDeleted == stored.bDeleted;
    const std::string& a = rec.aKey[i];
    const std::string& b = stored.aKey[i];
    if (!m_schema.bTrimmedKeys)
        return a == b;
    const size_t n = TrimmedKeySize(a);
    return n == TrimmedKeySize(b) && std::memcmp(a.data(), b.data(), n) == 0;
}

const SRecord* CTableFile::StoredRow(const SRecord& rec, const SRecord& before)
{
    const bool bShape = before.nRecNo == rec.nRecNo && before.aText.size() == m_schema.aFields.size() &&
                        before.aNumber.size() == m_schema.aFields.size() &&
                        before.aKey.size() == m_schema.aIndexes.size();
    // Read since the last commit anywhere and the last write of this
    // connection to the table: as stored, without asking the table.
    if (bShape && StandingStamp(before))
        return &before;
    if (!ReadRecNo(rec.nRecNo, m_stored))
        Fail("record " + std::to_string(rec.nRecNo) + " no longer exists");
    return &m_stored;
}

void CTableFile::Update(SRecord& rec, const SRecord& before)
{
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        rec.aKey[i] = ComputeKey(static_cast<int>(i), rec);
    if (m_schema.aFields.empty() && m_schema.aIndexes.empty())
        return;
    CWriteScope tx(*this, "write a record");
    // Only what changes is set: SQLite rewrites the entry of every key
    // column a statement sets, its value changed or not, and a record has
    // up to a handful of keys. The row as the table holds it now tells
    // what changes, so that the record ends as a write of all of it
    // would leave it.
    const SRecord& stored = *StoredRow(rec, before);
    const size_t nFields = m_schema.aFields.size();
    const size_t nKeys = m_schema.aIndexes.size();
    std::string& strSet = m_strUpdateSet;
    strSet.assign(nFields + nKeys, '\0');
    bool bAny = false;
    for (size_t i = 0; i < nFields; ++i)
        if (!SameStored(m_schema.aFields[i], rec, stored, i))
            strSet[i] = bAny = true;
    for (size_t i = 0; i < nKeys; ++i)
        if (!SameStoredKey(rec, stored, i))
            strSet[nFields + i] = bAny = true;
    Changed();
    if (bAny)
    {
        sqlite3_stmt* p = UpdateStatement(strSet);
        int nCol = 1;
        for (size_t i = 0; i < nFields; ++i)
            if (strSet[i])
                BindField(p, nCol++, rec, i);
        for (size_t i = 0; i < nKeys; ++i)
            if (strSet[nFields + i])
            {
                if (rec.bDeleted)
                    sqlite3_bind_null(p, nCol++);
                else
                    BindKey(p, nCol++, rec.aKey[i], SQLITE_STATIC);
            }
        sqlite3_bind_int64(p, nCol, rec.nRecNo);
        const int rc = sqlite3_step(p);
        sqlite3_reset(p);
        Check(rc, "write a record");
        if (sqlite3_changes(m_pConn->Db()) == 0)
            Fail("record " + std::to_string(rec.nRecNo) + " no longer exists");
    }
    KnowWritten(rec);
    tx.Commit();
}

sqlite3_stmt* CTableFile::UpdateStatement(const std::string& strSet)
{
    CConnection& c = Conn();
    c.BeginReadIfNeeded();
    std::unique_ptr<CStatement>& p = m_pCache->mapUpdates[strSet];
    if (!p)
    {
        std::string strSql;
        const size_t nFields = m_schema.aFields.size();
        for (size_t i = 0; i < strSet.size(); ++i)
            if (strSet[i])
                strSql += (strSql.empty() ? "" : ", ") +
                          (i < nFields ? TableFileQuote(m_schema.aFields[i].strName)
                                       : KeyColumn(static_cast<int>(i - nFields))) +
                          "=?";
        strSql = "UPDATE " + Name() + " SET " + strSql + " WHERE _recno=?";
        auto pNew = std::make_unique<CStatement>();
        Check(sqlite3_prepare_v3(c.Db(), strSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &pNew->m_p, nullptr),
              "prepare");
        p = std::move(pNew);
    }
    return p->m_p;
}

void CTableFile::SetDeleted(SRecord& rec, bool bDeleted)
{
    CWriteScope tx(*this, bDeleted ? "delete" : "recall");
    Changed();
    sqlite3_stmt* p = Statement(kSetDeleted, 0);
    sqlite3_bind_int(p, 1, bDeleted ? 1 : 0);
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
    {
        if (bDeleted)
            sqlite3_bind_null(p, static_cast<int>(i) + 2);
        else
        {
            rec.aKey[i] = ComputeKey(static_cast<int>(i), rec);
            BindKey(p, static_cast<int>(i) + 2, rec.aKey[i], SQLITE_TRANSIENT);
        }
    }
    sqlite3_bind_int64(p, static_cast<int>(m_schema.aIndexes.size()) + 2, rec.nRecNo);
    const int rc = sqlite3_step(p);
    sqlite3_reset(p);
    Check(rc, bDeleted ? "delete" : "recall");
    tx.Commit();
    rec.bDeleted = bDeleted;
}

void CTableFile::Pack()
{
    CWriteScope tx(*this, "pack");
    Changed();
    Exec("DELETE FROM " + Name() + " WHERE _del=1", "pack");
    tx.Commit();
}

void CTableFile::Zap()
{
    CWriteScope tx(*this, "zap");
    Changed();
    Exec("DELETE FROM " + Name(), "zap");
    sqlite3_stmt* p = Conn().Prepare("DELETE FROM sqlite_sequence WHERE name=?", m_loc.strSqlName);
    sqlite3_bind_text(p, 1, m_loc.strSqlName.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(p);
    sqlite3_reset(p);
    Check(rc, "zap");
    tx.Commit();
}

void CTableFile::ReIndex(int nIndex, IProgress* pProgress)
{
    if (m_schema.aIndexes.empty())
        return;
    CWriteScope tx(*this, "re-index");
    Changed();
    std::vector<size_t> aWhich;
    std::string strSet;
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
    {
        if (nIndex >= 0 && static_cast<int>(i) != nIndex)
            continue;
        aWhich.push_back(i);
        strSet += (strSet.empty() ? "" : ", ") + KeyColumn(static_cast<int>(i)) + "=?";
    }
    if (pProgress)
    {
        pProgress->SetRange(CountLive());
        pProgress->SetStep(1);
    }
    // A batch of records is read, then its keys written: a statement must not
    // step over rows that the same connection is changing, and holding every
    // record in memory at once does not scale.
    constexpr size_t kBatch = 1000;
    std::vector<SRecord> aBatch(kBatch);
    sqlite3_stmt* pRead = Prepare("SELECT " + SelectList() + " FROM " + Name() + " WHERE _recno>? AND _del=0 ORDER BY _recno LIMIT ?");
    sqlite3_stmt* pWrite = Prepare("UPDATE " + Name() + " SET " + strSet + " WHERE _recno=?");
    long nAfter = 0;
    for (;;)
    {
        size_t n = 0;
        sqlite3_reset(pRead);
        sqlite3_bind_int64(pRead, 1, nAfter);
        sqlite3_bind_int64(pRead, 2, static_cast<sqlite3_int64>(kBatch));
        int rc;
        while ((rc = sqlite3_step(pRead)) == SQLITE_ROW)
            ReadRow(pRead, aBatch[n++]);
        sqlite3_reset(pRead);
        Check(rc, "re-index");
        for (size_t r = 0; r < n; ++r)
        {
            const SRecord& rec = aBatch[r];
            std::vector<std::string> aKeys;
            aKeys.reserve(aWhich.size());
            int nCol = 1;
            for (size_t i : aWhich)
            {
                aKeys.push_back(ComputeKey(static_cast<int>(i), rec));
                BindKey(pWrite, nCol++, aKeys.back(), SQLITE_STATIC);
            }
            sqlite3_bind_int64(pWrite, nCol, rec.nRecNo);
            rc = sqlite3_step(pWrite);
            sqlite3_reset(pWrite);
            Check(rc, "re-index");
        }
        if (pProgress && n > 0)
            pProgress->Step(static_cast<long>(n));
        if (n < kBatch)
            break;
        nAfter = aBatch[n - 1].nRecNo;
    }
    for (size_t i : aWhich)
        Exec("UPDATE " + Name() + " SET " + KeyColumn(static_cast<int>(i)) + "=NULL WHERE _del=1", "re-index");
    tx.Commit();
    if (pProgress)
        pProgress->Reset();
}

}  // namespace qordb
