// CTableFile (internal/TableFile.h): the rules for names and values, the
// schema, read transactions, and a table bound to the calling thread's
// connection and to the layout that connection knows. The rest of the class
// lives beside this file by concern: where tables live and how they are
// made (TableFileLocation.cpp), opening with a declaration
// (TableFileOpen.cpp), keys and their search structures
// (TableFileKeys.cpp), statements and steps of navigation
// (TableFileWalk.cpp), reading ahead and the stamps that tell whether rows
// read still hold (TableFileReadAhead.cpp), the write path
// (TableFileWrite.cpp), and reads of a few fields of many records
// (TableFileFields.cpp).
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
    // Nothing a binding rests on moved since the connection last proved the
    // thread's: every read of a walk finds it so.
    if (m_pConn && CConnection::BindingStands(m_bound))
    {
        m_pConn->CheckLayoutEpoch();
        return *m_pConn;
    }
    // Taken before the looks below: a change meanwhile only makes the next
    // read look again.
    const SBindingMark mark = CConnection::BindingMark();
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
    {
        m_pConn->CheckLayoutEpoch();
        m_bound = mark;
    }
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

}  // namespace qordb
