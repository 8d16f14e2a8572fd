// CTableFile, opening: a table opened with its declaration, the schema
// built from it kept for the next view of the same declaration, files of
// closed views kept spare for the next, and the fields and indexes a
// declaration adds to a table that lacks them. Apart: it runs once a view,
// not once a record.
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
        pFile->m_bound = {};  // proved on this thread before its next read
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

}  // namespace qordb
