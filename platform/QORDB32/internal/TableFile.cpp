#include "QORDB32/internal/TableFile.h"

#include "QORDB32/QorException.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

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

void SSchema::Rebuild()
{
    mapField.clear();
    for (size_t i = 0; i < aFields.size(); ++i)
        mapField[aFields[i].strName] = static_cast<int>(i);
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
        sqlite3_exec(m_file.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void CTransaction::Commit()
{
    m_file.Check(sqlite3_exec(m_file.Db(), "COMMIT", nullptr, nullptr, nullptr), m_pszWhat);
    m_bOpen = false;
}

CReadTransaction::CReadTransaction(CTableFile& file) : m_file(file)
{
    if (m_file.nReadDepth++ == 0 && sqlite3_get_autocommit(m_file.Db()))
    {
        m_file.Check(sqlite3_exec(m_file.Db(), "BEGIN", nullptr, nullptr, nullptr), "read");
        m_bOpen = true;
    }
}

CReadTransaction::~CReadTransaction()
{
    --m_file.nReadDepth;
    if (m_bOpen)
        sqlite3_exec(m_file.Db(), "COMMIT", nullptr, nullptr, nullptr);
}

// ---- the file ---------------------------------------------------------

CTableFile::CTableFile(std::string strPath, std::string strTable)
    : m_strPath(std::move(strPath)), m_strTable(std::move(strTable))
{
}

CTableFile::~CTableFile()
{
    m_mapStatements.clear();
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
        ApplyDefinition(*pDef);
}

void CTableFile::LoadSchema()
{
    m_schema = SSchema();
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
        if (m_schema.FindField(Upper(f.pszName)) < 0)
            bNewField = true;
    bool bIndexChanged = def.aIndexes.size() != m_schema.aIndexes.size();
    for (size_t i = 0; !bIndexChanged && i < def.aIndexes.size(); ++i)
        bIndexChanged = m_schema.aIndexes[i].strExpression != def.aIndexes[i].pszExpression;
    if (!bNewField && !bIndexChanged)
        return;

    CTransaction tx(*this, "add declared fields");
    LoadSchema();  // another desk may have done it meanwhile
    for (const auto& f : def.aFields)
    {
        const std::string strName = Upper(f.pszName);
        if (m_schema.FindField(strName) >= 0)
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

bool CTableFile::StepRecord(sqlite3_stmt* p, SRecord& rec, const char* pszWhat)
{
    const int rc = sqlite3_step(p);
    if (rc != SQLITE_ROW)
    {
        sqlite3_reset(p);
        Check(rc, pszWhat);
        return false;
    }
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
        rec.aKey[i].assign(psz ? psz : "");
    }
    sqlite3_reset(p);
    return true;
}

bool CTableFile::ReadRecNo(long nRecNo, SRecord& rec)
{
    sqlite3_stmt* p = Prepare("SELECT " + SelectList() + " FROM data WHERE _recno=?");
    sqlite3_bind_int64(p, 1, nRecNo);
    return StepRecord(p, rec, "read a record");
}

bool CTableFile::First(int nOrder, SRecord& rec)
{
    if (nOrder == 0)
        return StepRecord(Prepare("SELECT " + SelectList() + " FROM data WHERE _del=0 ORDER BY _recno LIMIT 1"), rec,
                          "go to the first record");
    const std::string k = KeyColumn(nOrder - 1);
    return StepRecord(Prepare("SELECT " + SelectList() + " FROM data WHERE " + k + ">='' ORDER BY " + k +
                              ", _recno LIMIT 1"),
                      rec, "go to the first record");
}

bool CTableFile::Last(int nOrder, SRecord& rec)
{
    if (nOrder == 0)
        return StepRecord(Prepare("SELECT " + SelectList() + " FROM data WHERE _del=0 ORDER BY _recno DESC LIMIT 1"),
                          rec, "go to the last record");
    const std::string k = KeyColumn(nOrder - 1);
    return StepRecord(Prepare("SELECT " + SelectList() + " FROM data WHERE " + k + ">='' ORDER BY " + k +
                              " DESC, _recno DESC LIMIT 1"),
                      rec, "go to the last record");
}

// Next and Prev seek in two steps, the same key after this record, then the
// next key: SQLite walks a row-value range (key, recno) > (?, ?) by the key
// alone and so crawls through long runs of equal keys.
bool CTableFile::Next(int nOrder, const SRecord& from, SRecord& rec)
{
    if (nOrder == 0)
    {
        sqlite3_stmt* p = Prepare("SELECT " + SelectList() + " FROM data WHERE _recno>? AND _del=0 ORDER BY _recno LIMIT 1");
        sqlite3_bind_int64(p, 1, from.nRecNo);
        return StepRecord(p, rec, "skip");
    }
    const std::string k = KeyColumn(nOrder - 1);
    const std::string& strKey = from.aKey[static_cast<size_t>(nOrder - 1)];
    sqlite3_stmt* p = Prepare("SELECT " + SelectList() + " FROM data WHERE " + k + "=? AND _recno>? ORDER BY " + k +
                              ", _recno LIMIT 1");
    sqlite3_bind_text(p, 1, strKey.data(), static_cast<int>(strKey.size()), SQLITE_STATIC);
    sqlite3_bind_int64(p, 2, from.nRecNo);
    if (StepRecord(p, rec, "skip"))
        return true;
    p = Prepare("SELECT " + SelectList() + " FROM data WHERE " + k + ">? ORDER BY " + k + ", _recno LIMIT 1");
    sqlite3_bind_text(p, 1, strKey.data(), static_cast<int>(strKey.size()), SQLITE_STATIC);
    return StepRecord(p, rec, "skip");
}

bool CTableFile::Prev(int nOrder, const SRecord& from, SRecord& rec)
{
    if (nOrder == 0)
    {
        sqlite3_stmt* p =
            Prepare("SELECT " + SelectList() + " FROM data WHERE _recno<? AND _del=0 ORDER BY _recno DESC LIMIT 1");
        sqlite3_bind_int64(p, 1, from.nRecNo);
        return StepRecord(p, rec, "skip back");
    }
    const std::string k = KeyColumn(nOrder - 1);
    const std::string& strKey = from.aKey[static_cast<size_t>(nOrder - 1)];
    sqlite3_stmt* p = Prepare("SELECT " + SelectList() + " FROM data WHERE " + k + "=? AND _recno<? ORDER BY " + k +
                              " DESC, _recno DESC LIMIT 1");
    sqlite3_bind_text(p, 1, strKey.data(), static_cast<int>(strKey.size()), SQLITE_STATIC);
    sqlite3_bind_int64(p, 2, from.nRecNo);
    if (StepRecord(p, rec, "skip back"))
        return true;
    return SeekLT(nOrder, strKey, rec);
}

bool CTableFile::SeekGE(int nOrder, const std::string& strKey, SRecord& rec)
{
    const std::string k = KeyColumn(nOrder - 1);
    sqlite3_stmt* p = Prepare("SELECT " + SelectList() + " FROM data WHERE " + k + ">=? ORDER BY " + k + ", _recno LIMIT 1");
    sqlite3_bind_text(p, 1, strKey.data(), static_cast<int>(strKey.size()), SQLITE_STATIC);
    return StepRecord(p, rec, "seek");
}

bool CTableFile::SeekLT(int nOrder, const std::string& strKey, SRecord& rec)
{
    const std::string k = KeyColumn(nOrder - 1);
    sqlite3_stmt* p =
        Prepare("SELECT " + SelectList() + " FROM data WHERE " + k + "<? ORDER BY " + k + " DESC, _recno DESC LIMIT 1");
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

SExprValue CTableFile::Value(const SRecord& rec, int nField) const
{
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
    rec.aKey.resize(m_schema.aIndexes.size());
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        rec.aKey[i] = ComputeKey(static_cast<int>(i), rec);
    const size_t nCols = m_schema.aFields.size() + m_schema.aIndexes.size();
    std::string strSql = "INSERT INTO data(_del";
    for (const auto& f : m_schema.aFields)
        strSql += ", " + Quote(f.strName);
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        strSql += ", " + KeyColumn(static_cast<int>(i));
    strSql += ") VALUES(0";
    for (size_t i = 0; i < nCols; ++i)
        strSql += ",?";
    strSql += ")";
    sqlite3_stmt* p = Prepare(strSql);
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
    std::string strSql = "UPDATE data SET ";
    bool bFirst = true;
    for (const auto& f : m_schema.aFields)
    {
        strSql += (bFirst ? "" : ", ") + Quote(f.strName) + "=?";
        bFirst = false;
    }
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
    {
        strSql += (bFirst ? "" : ", ") + KeyColumn(static_cast<int>(i)) + "=?";
        bFirst = false;
    }
    if (bFirst)
        return;
    strSql += " WHERE _recno=?";
    sqlite3_stmt* p = Prepare(strSql);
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
    std::string strSql = "UPDATE data SET _del=?";
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        strSql += ", " + KeyColumn(static_cast<int>(i)) + "=?";
    strSql += " WHERE _recno=?";
    sqlite3_stmt* p = Prepare(strSql);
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
    Exec("DELETE FROM data WHERE _del=1", "pack");
}

void CTableFile::Zap()
{
    CTransaction tx(*this, "zap");
    Exec("DELETE FROM data", "zap");
    Exec("DELETE FROM sqlite_sequence WHERE name='data'", "zap");
    tx.Commit();
}

void CTableFile::ReIndex(int nIndex)
{
    if (m_schema.aIndexes.empty())
        return;
    const bool bOwnTx = sqlite3_get_autocommit(m_pDb) != 0;
    std::unique_ptr<CTransaction> pTx;
    if (bOwnTx)
        pTx = std::make_unique<CTransaction>(*this, "re-index");
    // Read every live record first, then write the keys: a statement must not
    // step over rows that the same connection is changing.
    std::vector<SRecord> aRecords;
    {
        sqlite3_stmt* p = Prepare("SELECT " + SelectList() + " FROM data WHERE _del=0");
        SRecord rec;
        int rc;
        while ((rc = sqlite3_step(p)) == SQLITE_ROW)
        {
            // StepRecord resets the statement; read the columns here instead.
            const size_t nFields = m_schema.aFields.size();
            rec = Blank();
            rec.nRecNo = static_cast<long>(sqlite3_column_int64(p, 0));
            for (size_t i = 0; i < nFields; ++i)
            {
                const int nCol = static_cast<int>(i) + 2;
                const auto& f = m_schema.aFields[i];
                if (f.cType == 'N' || f.cType == 'L')
                    rec.aNumber[i] = sqlite3_column_double(p, nCol);
                else
                {
                    const char* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, nCol));
                    rec.aText[i].assign(psz ? psz : "");
                    if (f.cType == 'C' && static_cast<int>(rec.aText[i].size()) < f.nWidth)
                        rec.aText[i].resize(static_cast<size_t>(f.nWidth), ' ');
                }
            }
            aRecords.push_back(std::move(rec));
        }
        sqlite3_reset(p);
        Check(rc, "re-index");
    }
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
    {
        if (nIndex >= 0 && static_cast<int>(i) != nIndex)
            continue;
        const std::string k = KeyColumn(static_cast<int>(i));
        sqlite3_stmt* p = Prepare("UPDATE data SET " + k + "=? WHERE _recno=?");
        for (const SRecord& r : aRecords)
        {
            const std::string strKey = ComputeKey(static_cast<int>(i), r);
            sqlite3_bind_text(p, 1, strKey.data(), static_cast<int>(strKey.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(p, 2, r.nRecNo);
            const int rc = sqlite3_step(p);
            sqlite3_reset(p);
            Check(rc, "re-index");
        }
        Exec(("UPDATE data SET " + k + "=NULL WHERE _del=1").c_str(), "re-index");
    }
    if (pTx)
        pTx->Commit();
}

}  // namespace qordb
