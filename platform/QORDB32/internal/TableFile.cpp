#include "QORDB32/internal/TableFile.h"

#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace qordb {

namespace {

// How long a statement waits for another desk's write to finish before the
// operation fails as busy; a desk write takes milliseconds, so this only
// runs out when something is stuck.
constexpr int kBusyTimeoutMs = 10000;

std::string Quote(const std::string& strName) { return "\"" + strName + "\""; }

std::string KeyColumn(int nIndex) { return "_k" + std::to_string(nIndex + 1); }

}  // namespace

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string StoreText(const std::string& s)
{
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0'))
        --n;
    return s.substr(0, n);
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

void SSchema::AddIndex(const std::string& strExpression, int nKeyLength)
{
    SIndexInfo info;
    info.strExpression = strExpression;
    info.pExpression = std::make_unique<CExpression>(strExpression.c_str(), Variables());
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
    mapField.clear();
    aAliases.clear();
    for (size_t i = 0; i < aFields.size(); ++i)
        mapField[aFields[i].strName] = static_cast<int>(i);
    for (const auto& [strAlias, strField] : aAliasNames)
    {
        const int n = FindStoredField(strField);
        if (n < 0 || mapField.count(strAlias))
            continue;  // no such field in this file, or the name is taken
        mapField[strAlias] = n;
        aAliases.emplace_back(strAlias, n);
    }
}

// ---- transactions -----------------------------------------------------

CTransaction::CTransaction(CTableFile& file, const char* pszWhat) : m_file(file), m_pszWhat(pszWhat)
{
    m_file.Check(sqlite3_exec(m_file.Db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), pszWhat);
    m_bOpen = true;
}

CTransaction::~CTransaction()
{
    if (m_bOpen)
    {
        sqlite3_exec(m_file.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
        m_file.InvalidateReadAhead();  // rows read after this connection's own writes are gone
    }
}

void CTransaction::Commit()
{
    m_file.Check(sqlite3_exec(m_file.Db(), "COMMIT", nullptr, nullptr, nullptr), m_pszWhat);
    m_bOpen = false;
}

CReadTransaction::CReadTransaction(CTableFile& file) : m_file(file)
{
    if (m_file.nReadDepth++ != 0)
        return;
    ++m_file.m_nReadSerial;
    m_file.m_bReadBegun = false;
    // Before the snapshot starts: rows read in it are current while the
    // header still reads the same.
    m_file.m_bHeaderAtStart = sqlite3_get_autocommit(m_file.Db()) && m_file.ReadWalHeader(m_file.m_aHeaderAtStart);
}

CReadTransaction::~CReadTransaction()
{
    if (--m_file.nReadDepth != 0 || !m_file.m_bReadBegun)
        return;
    m_file.m_bReadBegun = false;
    sqlite3_stmt* p = m_file.Once(m_file.m_commit, "COMMIT");
    sqlite3_step(p);
    sqlite3_reset(p);
}

void CTableFile::BeginReadIfNeeded()
{
    if (nReadDepth == 0 || m_bReadBegun || !sqlite3_get_autocommit(m_pDb))
        return;
    sqlite3_stmt* p = Once(m_begin, "BEGIN");
    const int rc = sqlite3_step(p);
    sqlite3_reset(p);
    Check(rc, "read");
    m_bReadBegun = true;
}

void CTableFile::MapWalIndex()
{
    const int fd = ::open((m_strPath + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size >= 136)
    {
        void* p = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED)
            m_pWalIndex = static_cast<const unsigned char*>(p);
    }
    ::close(fd);
}

bool CTableFile::ReadWalHeader(SWalHeader& h) const
{
    if (!m_pWalIndex)
        return false;
    // SQLite writes the second copy, then the first; equal copies are a
    // whole header (the way SQLite itself reads it without a lock).
    SWalHeader h2;
    std::memcpy(h.data(), m_pWalIndex, h.size());
    std::atomic_thread_fence(std::memory_order_acquire);
    std::memcpy(h2.data(), m_pWalIndex + h.size(), h2.size());
    return h == h2 && h[12] != 0;  // isInit
}

// ---- the file ---------------------------------------------------------

CTableFile::CTableFile(std::string strPath, std::string strTable)
    : m_strPath(std::move(strPath)), m_strTable(std::move(strTable))
{
}

CTableFile::~CTableFile()
{
    if (m_pWalIndex)
        ::munmap(const_cast<unsigned char*>(m_pWalIndex), 4096);
    m_mapStatements.clear();
    m_aStatements.clear();
    for (CStatement* p : {&m_begin, &m_commit, &m_version})
    {
        sqlite3_finalize(p->m_p);
        p->m_p = nullptr;
    }
    if (m_pDb)
        sqlite3_close_v2(m_pDb);
}

std::string CTableFile::Locate(const std::string& strDir, const std::string& strFile)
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

bool CTableFile::Exists(const std::string& strPath)
{
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0;
}

bool CTableFile::Erase(const std::string& strPath)
{
    for (const char* pszSuffix : {"-wal", "-shm", "-journal"})
        ::unlink((strPath + pszSuffix).c_str());
    if (::unlink(strPath.c_str()) != 0 && errno != ENOENT)
        return false;
    return !Exists(strPath);
}

void CTableFile::Check(int rc, const char* pszWhat) const
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return;
    const char* pszError = m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(rc);
    Fail(std::string(pszWhat) + ": " + pszError);
}

void CTableFile::Fail(const std::string& strMessage) const
{
    const std::string msg = "Table " + m_strTable + ": " + strMessage;
    throw CQorException(kErrorCode, msg.c_str(), "Database");
}

void CTableFile::Exec(const char* pszSql, const char* pszWhat)
{
    Check(sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, nullptr), pszWhat);
}

sqlite3_stmt* CTableFile::Prepare(const std::string& strSql)
{
    BeginReadIfNeeded();
    auto& p = m_mapStatements[strSql];
    if (!p)
    {
        p = std::make_unique<CStatement>();
        Check(sqlite3_prepare_v3(m_pDb, strSql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &p->m_p, nullptr), "prepare");
    }
    else
        sqlite3_reset(p->m_p);
    return p->m_p;
}

sqlite3_stmt* CTableFile::Once(CStatement& st, const char* pszSql)
{
    if (!st.m_p)
        Check(sqlite3_prepare_v3(m_pDb, pszSql, -1, SQLITE_PREPARE_PERSISTENT, &st.m_p, nullptr), "prepare");
    return st.m_p;
}

std::string CTableFile::StatementSql(EStatement e, int nOrder) const
{
    const std::string strSelect = "SELECT " + SelectList() + " FROM data WHERE ";
    const std::string k = nOrder > 0 ? KeyColumn(nOrder - 1) : std::string();
    const std::string strUp = " ORDER BY " + k + ", _recno LIMIT ";
    const std::string strDown = " ORDER BY " + k + " DESC, _recno DESC LIMIT ";
    switch (e)
    {
    case kReadRecNo: return strSelect + "_recno=?";
    case kFirst:
        return nOrder == 0 ? strSelect + "_del=0 ORDER BY _recno LIMIT 1" : strSelect + k + ">=''" + strUp + "1";
    case kLast:
        return nOrder == 0 ? strSelect + "_del=0 ORDER BY _recno DESC LIMIT 1" : strSelect + k + ">=''" + strDown + "1";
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
    case kSeekGE: return strSelect + k + ">=?" + strUp + "1";
    case kSeekLT: return strSelect + k + "<?" + strDown + "1";
    case kInsert:
    {
        std::string strSql = "INSERT INTO data(_del";
        for (const auto& f : m_schema.aFields)
            strSql += ", " + Quote(f.strName);
        for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
            strSql += ", " + KeyColumn(static_cast<int>(i));
        strSql += ") VALUES(0";
        for (size_t i = 0; i < m_schema.aFields.size() + m_schema.aIndexes.size(); ++i)
            strSql += ",?";
        return strSql + ")";
    }
    case kUpdate:
    {
        std::string strSql;
        for (const auto& f : m_schema.aFields)
            strSql += (strSql.empty() ? "" : ", ") + Quote(f.strName) + "=?";
        for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
            strSql += (strSql.empty() ? "" : ", ") + KeyColumn(static_cast<int>(i)) + "=?";
        return "UPDATE data SET " + strSql + " WHERE _recno=?";
    }
    case kSetDeleted:
    {
        std::string strSql = "UPDATE data SET _del=?";
        for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
            strSql += ", " + KeyColumn(static_cast<int>(i)) + "=?";
        return strSql + " WHERE _recno=?";
    }
    case kStatementKinds: break;
    }
    return {};
}

sqlite3_stmt* CTableFile::Statement(EStatement e, int nOrder)
{
    BeginReadIfNeeded();
    const size_t nOrders = m_schema.aIndexes.size() + 1;
    if (m_aStatements.size() != kStatementKinds * nOrders)
    {
        m_aStatements.clear();
        m_aStatements.resize(kStatementKinds * nOrders);
    }
    auto& p = m_aStatements[static_cast<size_t>(e) * nOrders + static_cast<size_t>(nOrder)];
    if (!p)
    {
        p = std::make_unique<CStatement>();
        Check(sqlite3_prepare_v3(m_pDb, StatementSql(e, nOrder).c_str(), -1, SQLITE_PREPARE_PERSISTENT, &p->m_p,
                                 nullptr),
              "prepare");
    }
    return p->m_p;
}

long long CTableFile::DataVersion()
{
    // Within one read transaction the snapshot, and so the value, stays.
    if (nReadDepth > 0 && !sqlite3_get_autocommit(m_pDb) && m_nVersionSerial == m_nReadSerial && m_nVersion >= 0)
        return m_nVersion;
    BeginReadIfNeeded();
    sqlite3_stmt* p = Once(m_version, "PRAGMA data_version");
    const int rc = sqlite3_step(p);
    const long long n = rc == SQLITE_ROW ? sqlite3_column_int64(p, 0) : -1;
    sqlite3_reset(p);
    if (rc != SQLITE_ROW)
        Check(rc, "read");
    m_nVersion = n;
    m_nVersionSerial = m_nReadSerial;
    return n;
}

void CTableFile::Create(const std::string& strPath, const std::string& strTable, const std::vector<SFieldInfo>& aFields,
                        const std::vector<std::pair<std::string, int>>& aIndexes)
{
    if (Exists(strPath) && !Erase(strPath))
        throw CQorException(kErrorCode, ("Table " + strTable + ": the old file cannot be removed").c_str(), "Database");
    CTableFile file(strPath, strTable);
    file.Check(sqlite3_open_v2(strPath.c_str(), &file.m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr),
               "create");
    file.Exec("PRAGMA journal_mode=WAL", "create");
    CTransaction tx(file, "create");
    file.Exec("CREATE TABLE _qor_field(pos INTEGER PRIMARY KEY, name TEXT, type TEXT, width INTEGER, decimals INTEGER)",
              "create");
    file.Exec("CREATE TABLE _qor_index(num INTEGER PRIMARY KEY, expression TEXT, keylen INTEGER)", "create");
    std::string strSql = "CREATE TABLE data(_recno INTEGER PRIMARY KEY AUTOINCREMENT, _del INTEGER NOT NULL DEFAULT 0";
    for (const auto& f : aFields)
        strSql += ", " + Quote(f.strName);
    strSql += ")";
    file.Exec(strSql.c_str(), "create");
    for (size_t i = 0; i < aFields.size(); ++i)
    {
        sqlite3_stmt* p = file.Prepare("INSERT INTO _qor_field VALUES(?,?,?,?,?)");
        sqlite3_bind_int(p, 1, static_cast<int>(i));
        sqlite3_bind_text(p, 2, aFields[i].strName.c_str(), -1, SQLITE_TRANSIENT);
        const char sz[2] = {aFields[i].cType, 0};
        sqlite3_bind_text(p, 3, sz, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 4, aFields[i].nWidth);
        sqlite3_bind_int(p, 5, aFields[i].nDecimals);
        file.Check(sqlite3_step(p), "create");
    }
    file.m_schema.aFields = aFields;
    file.m_schema.Rebuild();
    for (size_t i = 0; i < aIndexes.size(); ++i)
        file.AddIndex(aIndexes[i].first, aIndexes[i].second, static_cast<int>(i));
    tx.Commit();
}

void CTableFile::Open(const STableDef* pDef)
{
    const bool bExists = Exists(m_strPath);
    if (!bExists)
    {
        if (!pDef)
            Fail("the file " + m_strPath + " does not exist");
        std::vector<SFieldInfo> aFields;
        for (const auto& f : pDef->aFields)
            aFields.push_back({Upper(f.pszName), f.cType, f.cType == 'D' ? 8 : f.cType == 'L' ? 1 : f.nWidth, f.nDecimals});
        std::vector<std::pair<std::string, int>> aIndexes;
        for (const auto& x : pDef->aIndexes)
            aIndexes.emplace_back(x.pszExpression, 0);
        // Another desk may create it at the same moment: build under a
        // temporary name and move it into place, so nobody opens half a file.
        const std::string strTemp = m_strPath + ".new" + std::to_string(::getpid());
        Create(strTemp, m_strTable, aFields, aIndexes);
        if (!Exists(m_strPath))
            ::rename(strTemp.c_str(), m_strPath.c_str());
        Erase(strTemp);
    }
    Check(sqlite3_open_v2(m_strPath.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), "open");
    sqlite3_busy_timeout(m_pDb, kBusyTimeoutMs);
    Exec("PRAGMA journal_mode=WAL", "open");
    Exec("PRAGMA synchronous=FULL", "open");
    LoadSchema();
    if (pDef)
    {
        ApplyDefinition(*pDef);
        for (const SFieldAlias& a : pDef->aAliases)
            m_schema.aAliasNames.emplace_back(Upper(a.pszAlias), Upper(a.pszField));
        m_schema.Rebuild();
    }
    MapWalIndex();  // the reads above made the file
}

void CTableFile::LoadSchema()
{
    std::vector<std::pair<std::string, std::string>> aAliasNames = std::move(m_schema.aAliasNames);
    m_schema = SSchema();
    m_schema.aAliasNames = std::move(aAliasNames);
    {
        sqlite3_stmt* p = Prepare("SELECT name, type, width, decimals FROM _qor_field ORDER BY pos");
        int rc;
        while ((rc = sqlite3_step(p)) == SQLITE_ROW)
        {
            SFieldInfo f;
            f.strName = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
            const char* pszType = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
            f.cType = pszType && *pszType ? *pszType : 'C';
            f.nWidth = sqlite3_column_int(p, 2);
            f.nDecimals = sqlite3_column_int(p, 3);
            m_schema.aFields.push_back(f);
        }
        Check(rc, "read the fields");
        sqlite3_reset(p);
    }
    m_schema.Rebuild();
    sqlite3_stmt* p = Prepare("SELECT expression, keylen FROM _qor_index ORDER BY num");
    int rc;
    while ((rc = sqlite3_step(p)) == SQLITE_ROW)
        m_schema.AddIndex(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)), sqlite3_column_int(p, 1));
    Check(rc, "read the indexes");
    sqlite3_reset(p);
}

void CTableFile::ApplyDefinition(const STableDef& def)
{
    bool bNewField = false;
    for (const auto& f : def.aFields)
        if (m_schema.FindStoredField(Upper(f.pszName)) < 0)
            bNewField = true;
    bool bIndexChanged = def.aIndexes.size() != m_schema.aIndexes.size();
    for (size_t i = 0; !bIndexChanged && i < def.aIndexes.size(); ++i)
        bIndexChanged = m_schema.aIndexes[i].strExpression != def.aIndexes[i].pszExpression;
    if (!bNewField && !bIndexChanged)
        return;

    CTransaction tx(*this, "add declared fields");
    m_aStatements.clear();
    InvalidateReadAhead();
    LoadSchema();  // another desk may have done it meanwhile
    for (const auto& f : def.aFields)
    {
        const std::string strName = Upper(f.pszName);
        if (m_schema.FindStoredField(strName) >= 0)
            continue;
        const int nWidth = f.cType == 'D' ? 8 : f.cType == 'L' ? 1 : f.nWidth;
        Exec(("ALTER TABLE data ADD COLUMN " + Quote(strName)).c_str(), "add a field");
        sqlite3_stmt* p = Prepare("INSERT INTO _qor_field VALUES(?,?,?,?,?)");
        sqlite3_bind_int(p, 1, static_cast<int>(m_schema.aFields.size()));
        sqlite3_bind_text(p, 2, strName.c_str(), -1, SQLITE_TRANSIENT);
        const char sz[2] = {f.cType, 0};
        sqlite3_bind_text(p, 3, sz, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 4, nWidth);
        sqlite3_bind_int(p, 5, f.nDecimals);
        Check(sqlite3_step(p), "add a field");
        m_schema.aFields.push_back({strName, f.cType, nWidth, f.nDecimals});
        m_schema.Rebuild();
    }
    for (size_t i = 0; i < def.aIndexes.size(); ++i)
    {
        if (i < m_schema.aIndexes.size() && m_schema.aIndexes[i].strExpression == def.aIndexes[i].pszExpression)
            continue;
        AddIndex(def.aIndexes[i].pszExpression, 0, static_cast<int>(i));
    }
    m_aStatements.clear();  // the select list may have grown
    tx.Commit();
}

void CTableFile::AddIndex(const std::string& strExpression, int nKeyLength, int nNumber)
{
    // Compile first: a bad expression changes nothing.
    SSchema probe;
    probe.aFields = m_schema.aFields;
    probe.AddIndex(strExpression, nKeyLength);

    const bool bOwnTx = sqlite3_get_autocommit(m_pDb) != 0;
    std::unique_ptr<CTransaction> pTx;
    if (bOwnTx)
        pTx = std::make_unique<CTransaction>(*this, "create an index");
    while (static_cast<int>(m_schema.aIndexes.size()) < nNumber)
    {
        // A gap in the numbering (".X3" before ".X2"): hold the place with
        // the record-number key.
        AddIndex("STR(0,1)", 1, static_cast<int>(m_schema.aIndexes.size()));
    }
    const std::string strColumn = KeyColumn(nNumber);
    bool bHasColumn = false;
    {
        sqlite3_stmt* p = Prepare("SELECT 1 FROM pragma_table_info('data') WHERE name=?");
        sqlite3_bind_text(p, 1, strColumn.c_str(), -1, SQLITE_TRANSIENT);
        bHasColumn = sqlite3_step(p) == SQLITE_ROW;
        sqlite3_reset(p);
    }
    if (!bHasColumn)
    {
        Exec(("ALTER TABLE data ADD COLUMN " + strColumn + " TEXT").c_str(), "create an index");
        Exec(("CREATE INDEX data" + strColumn + " ON data(" + strColumn + ")").c_str(), "create an index");
    }
    sqlite3_stmt* p = Prepare("INSERT OR REPLACE INTO _qor_index VALUES(?,?,?)");
    sqlite3_bind_int(p, 1, nNumber);
    sqlite3_bind_text(p, 2, strExpression.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(p, 3, probe.aIndexes[0].nKeyLength);
    Check(sqlite3_step(p), "create an index");
    sqlite3_reset(p);
    if (nNumber < static_cast<int>(m_schema.aIndexes.size()))
        m_schema.aIndexes[static_cast<size_t>(nNumber)] = std::move(probe.aIndexes[0]);
    else
        m_schema.aIndexes.push_back(std::move(probe.aIndexes[0]));
    m_mapStatements.clear();  // the select list grew
    m_aStatements.clear();
    InvalidateReadAhead();
    ReIndex(nNumber);
    if (pTx)
        pTx->Commit();
}

std::string CTableFile::SelectList() const
{
    std::string s = "_recno, _del";
    for (const auto& f : m_schema.aFields)
        s += ", " + Quote(f.strName);
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        s += ", " + KeyColumn(static_cast<int>(i));
    return s;
}

SRecord CTableFile::Blank() const
{
    SRecord rec;
    const size_t n = m_schema.aFields.size();
    rec.aText.resize(n);
    rec.aNumber.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i)
    {
        const auto& f = m_schema.aFields[i];
        if (f.cType == 'C')
            rec.aText[i].assign(static_cast<size_t>(f.nWidth), ' ');
    }
    rec.aKey.resize(m_schema.aIndexes.size());
    return rec;
}

void CTableFile::ReadRow(sqlite3_stmt* p, SRecord& rec)
{
    const size_t nFields = m_schema.aFields.size();
    rec.nRecNo = static_cast<long>(sqlite3_column_int64(p, 0));
    rec.bDeleted = sqlite3_column_int(p, 1) != 0;
    rec.aText.resize(nFields);
    rec.aNumber.resize(nFields);
    for (size_t i = 0; i < nFields; ++i)
    {
        const auto& f = m_schema.aFields[i];
        const int nCol = static_cast<int>(i) + 2;
        switch (f.cType)
        {
        case 'N':
        case 'L':
            rec.aNumber[i] = sqlite3_column_double(p, nCol);
            break;
        default:
        {
            const char* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, nCol));
            rec.aText[i].assign(psz ? psz : "", static_cast<size_t>(sqlite3_column_bytes(p, nCol)));
            if (f.cType == 'C' && static_cast<int>(rec.aText[i].size()) < f.nWidth)
                rec.aText[i].resize(static_cast<size_t>(f.nWidth), ' ');
        }
        }
    }
    rec.aKey.resize(m_schema.aIndexes.size());
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
    {
        const int nCol = static_cast<int>(nFields + 2 + i);
        const char* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, nCol));
        rec.aKey[i].assign(psz ? psz : "", static_cast<size_t>(sqlite3_column_bytes(p, nCol)));
    }
}

bool CTableFile::StepRecord(sqlite3_stmt* p, SRecord& rec, const char* pszWhat)
{
    const int rc = sqlite3_step(p);
    if (rc != SQLITE_ROW)
    {
        sqlite3_reset(p);
        Check(rc, pszWhat);
        return false;
    }
    ReadRow(p, rec);
    sqlite3_reset(p);
    return true;
}

bool CTableFile::ReadRecNo(long nRecNo, SRecord& rec)
{
    sqlite3_stmt* p = Statement(kReadRecNo, 0);
    sqlite3_bind_int64(p, 1, nRecNo);
    return StepRecord(p, rec, "read a record");
}

bool CTableFile::First(int nOrder, SRecord& rec) { return StepRecord(Statement(kFirst, nOrder), rec, "go to the first record"); }

bool CTableFile::Last(int nOrder, SRecord& rec) { return StepRecord(Statement(kLast, nOrder), rec, "go to the last record"); }

bool CTableFile::Next(int nOrder, const SRecord& from, SRecord& rec) { return Step(nOrder, true, from, rec); }

bool CTableFile::Prev(int nOrder, const SRecord& from, SRecord& rec) { return Step(nOrder, false, from, rec); }

namespace {

// Rows read ahead by a walk: the first fill is small, so that a seek
// followed by a step or two pays little; each further fill of the same walk
// takes four times as many, up to the largest. Chosen with
// BM_EngineSkip1000 (bench/engine.cpp).
constexpr size_t kFirstBatch = 8;
constexpr size_t kLargestBatch = 256;

}  // namespace

bool CTableFile::Step(int nOrder, bool bForward, const SRecord& from, SRecord& rec)
{
    CReadTransaction read(*this);
    SReadAhead& a = m_ahead;
    size_t nBatch = kFirstBatch;
    if (a.nCount > 0 && a.nOrder == nOrder && a.bForward == bForward && a.nPos < a.nCount)
    {
        const SRecord& here = a.aRows[a.nPos];
        if (here.nRecNo == from.nRecNo && (nOrder == 0 || here.aKey[static_cast<size_t>(nOrder - 1)] ==
                                                              from.aKey[static_cast<size_t>(nOrder - 1)]))
        {
            const bool bMore = a.nPos + 1 < a.nCount;
            if (bMore || a.bEnd)
            {
                // The rows stand while nobody has committed since they were
                // read (this connection's writes clear them).
                SWalHeader h;
                if (a.bHeader)
                {
                    if (!ReadWalHeader(h) || h != a.aHeader)
                        a.nCount = 0;
                }
                else if (a.nSerial != m_nReadSerial || sqlite3_get_autocommit(m_pDb))
                {
                    if (DataVersion() == a.nVersion)
                        a.nSerial = m_nReadSerial;
                    else
                        a.nCount = 0;
                }
                if (a.nCount > 0)
                {
                    if (!bMore)
                        return false;
                    rec = a.aRows[++a.nPos];
                    return true;
                }
            }
            else
                nBatch = std::min(a.nBatch * 4, kLargestBatch);  // the walk goes on
        }
    }
    // from may be rec itself.
    const long nRecNo = from.nRecNo;
    const std::string strKey = nOrder > 0 ? from.aKey[static_cast<size_t>(nOrder - 1)] : std::string();
    if (!FillReadAhead(nOrder, bForward, nRecNo, strKey, nBatch))
        return false;
    rec = a.aRows[0];
    return true;
}

bool CTableFile::FillReadAhead(int nOrder, bool bForward, long nRecNo, const std::string& strKey, size_t nBatch)
{
    SReadAhead& a = m_ahead;
    a.nCount = 0;
    a.bHeader = m_bHeaderAtStart && nReadDepth > 0;
    a.aHeader = m_aHeaderAtStart;
    a.nVersion = a.bHeader ? -1 : DataVersion();
    a.nSerial = m_nReadSerial;
    a.nOrder = nOrder;
    a.bForward = bForward;
    a.nPos = 0;
    a.nBatch = nBatch;
    if (a.aRows.size() < nBatch)
        a.aRows.resize(nBatch);
    const char* pszWhat = bForward ? "skip" : "skip back";
    auto run = [&](sqlite3_stmt* p) {
        int rc;
        while ((rc = sqlite3_step(p)) == SQLITE_ROW)
            ReadRow(p, a.aRows[a.nCount++]);
        sqlite3_reset(p);
        if (rc != SQLITE_DONE)
            a.nCount = 0;
        Check(rc, pszWhat);
    };
    const auto nLimit = [&] { return static_cast<sqlite3_int64>(nBatch - a.nCount); };
    if (nOrder == 0)
    {
        sqlite3_stmt* p = Statement(bForward ? kNextKey : kPrevKey, 0);
        sqlite3_bind_int64(p, 1, nRecNo);
        sqlite3_bind_int64(p, 2, nLimit());
        run(p);
    }
    else
    {
        sqlite3_stmt* p = Statement(bForward ? kNextSameKey : kPrevSameKey, nOrder);
        sqlite3_bind_text(p, 1, strKey.data(), static_cast<int>(strKey.size()), SQLITE_STATIC);
        sqlite3_bind_int64(p, 2, nRecNo);
        sqlite3_bind_int64(p, 3, nLimit());
        run(p);
        if (a.nCount < nBatch)
        {
            p = Statement(bForward ? kNextKey : kPrevKey, nOrder);
            sqlite3_bind_text(p, 1, strKey.data(), static_cast<int>(strKey.size()), SQLITE_STATIC);
            sqlite3_bind_int64(p, 2, nLimit());
            run(p);
        }
    }
    a.bEnd = a.nCount < nBatch;
    return a.nCount > 0;
}

bool CTableFile::SeekGE(int nOrder, const std::string& strKey, SRecord& rec)
{
    sqlite3_stmt* p = Statement(kSeekGE, nOrder);
    sqlite3_bind_text(p, 1, strKey.data(), static_cast<int>(strKey.size()), SQLITE_STATIC);
    return StepRecord(p, rec, "seek");
}

bool CTableFile::SeekLT(int nOrder, const std::string& strKey, SRecord& rec)
{
    sqlite3_stmt* p = Statement(kSeekLT, nOrder);
    sqlite3_bind_text(p, 1, strKey.data(), static_cast<int>(strKey.size()), SQLITE_STATIC);
    return StepRecord(p, rec, "seek");
}

long CTableFile::CountLive()
{
    sqlite3_stmt* p = Prepare("SELECT count(*) FROM data WHERE _del=0");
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
    const SIndexInfo& ix = m_schema.aIndexes[static_cast<size_t>(nIndex)];
    std::string s = ix.pExpression->Evaluate([&](int nVar) { return Value(rec, nVar); }).str;
    s.resize(static_cast<size_t>(ix.nKeyLength), ' ');
    return s;
}

void CTableFile::BindValues(sqlite3_stmt* p, const SRecord& rec, int nFirst)
{
    int nCol = nFirst;
    for (size_t i = 0; i < m_schema.aFields.size(); ++i, ++nCol)
    {
        const auto& f = m_schema.aFields[i];
        switch (f.cType)
        {
        case 'N':
            sqlite3_bind_double(p, nCol, rec.aNumber[i]);
            break;
        case 'L':
            sqlite3_bind_int(p, nCol, rec.aNumber[i] != 0 ? 1 : 0);
            break;
        case 'C':
        {
            const std::string& s = rec.aText[i];
            size_t n = std::min(s.size(), static_cast<size_t>(f.nWidth));
            while (n > 0 && s[n - 1] == ' ')
                --n;
            sqlite3_bind_text(p, nCol, s.data(), static_cast<int>(n), SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_text(p, nCol, rec.aText[i].data(), static_cast<int>(rec.aText[i].size()), SQLITE_TRANSIENT);
        }
    }
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i, ++nCol)
    {
        if (rec.bDeleted)
            sqlite3_bind_null(p, nCol);
        else
            sqlite3_bind_text(p, nCol, rec.aKey[i].data(), static_cast<int>(rec.aKey[i].size()), SQLITE_TRANSIENT);
    }
}

long CTableFile::Insert(SRecord& rec)
{
    InvalidateReadAhead();
    rec.aKey.resize(m_schema.aIndexes.size());
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        rec.aKey[i] = ComputeKey(static_cast<int>(i), rec);
    sqlite3_stmt* p = Statement(kInsert, 0);
    rec.bDeleted = false;
    BindValues(p, rec, 1);
    const int rc = sqlite3_step(p);
    sqlite3_reset(p);
    Check(rc, "append");
    rec.nRecNo = static_cast<long>(sqlite3_last_insert_rowid(m_pDb));
    return rec.nRecNo;
}

void CTableFile::Update(SRecord& rec)
{
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        rec.aKey[i] = ComputeKey(static_cast<int>(i), rec);
    if (m_schema.aFields.empty() && m_schema.aIndexes.empty())
        return;
    InvalidateReadAhead();
    sqlite3_stmt* p = Statement(kUpdate, 0);
    BindValues(p, rec, 1);
    sqlite3_bind_int64(p, static_cast<int>(m_schema.aFields.size() + m_schema.aIndexes.size() + 1), rec.nRecNo);
    const int rc = sqlite3_step(p);
    sqlite3_reset(p);
    Check(rc, "write a record");
    if (sqlite3_changes(m_pDb) == 0)
        Fail("record " + std::to_string(rec.nRecNo) + " no longer exists");
}

void CTableFile::SetDeleted(SRecord& rec, bool bDeleted)
{
    InvalidateReadAhead();
    sqlite3_stmt* p = Statement(kSetDeleted, 0);
    sqlite3_bind_int(p, 1, bDeleted ? 1 : 0);
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
    {
        if (bDeleted)
            sqlite3_bind_null(p, static_cast<int>(i) + 2);
        else
        {
            rec.aKey[i] = ComputeKey(static_cast<int>(i), rec);
            sqlite3_bind_text(p, static_cast<int>(i) + 2, rec.aKey[i].data(), static_cast<int>(rec.aKey[i].size()),
                              SQLITE_TRANSIENT);
        }
    }
    sqlite3_bind_int64(p, static_cast<int>(m_schema.aIndexes.size()) + 2, rec.nRecNo);
    const int rc = sqlite3_step(p);
    sqlite3_reset(p);
    Check(rc, bDeleted ? "delete" : "recall");
    rec.bDeleted = bDeleted;
}

void CTableFile::Pack()
{
    InvalidateReadAhead();
    Exec("DELETE FROM data WHERE _del=1", "pack");
}

void CTableFile::Zap()
{
    InvalidateReadAhead();
    CTransaction tx(*this, "zap");
    Exec("DELETE FROM data", "zap");
    Exec("DELETE FROM sqlite_sequence WHERE name='data'", "zap");
    tx.Commit();
}

void CTableFile::ReIndex(int nIndex, IProgress* pProgress)
{
    if (m_schema.aIndexes.empty())
        return;
    InvalidateReadAhead();
    const bool bOwnTx = sqlite3_get_autocommit(m_pDb) != 0;
    std::unique_ptr<CTransaction> pTx;
    if (bOwnTx)
        pTx = std::make_unique<CTransaction>(*this, "re-index");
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
    sqlite3_stmt* pRead = Prepare("SELECT " + SelectList() + " FROM data WHERE _recno>? AND _del=0 ORDER BY _recno LIMIT ?");
    sqlite3_stmt* pWrite = Prepare("UPDATE data SET " + strSet + " WHERE _recno=?");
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
                sqlite3_bind_text(pWrite, nCol++, aKeys.back().data(), static_cast<int>(aKeys.back().size()),
                                  SQLITE_STATIC);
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
        Exec(("UPDATE data SET " + KeyColumn(static_cast<int>(i)) + "=NULL WHERE _del=1").c_str(), "re-index");
    if (pTx)
        pTx->Commit();
    if (pProgress)
        pProgress->Reset();
}

}  // namespace qordb
