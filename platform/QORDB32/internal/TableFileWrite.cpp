// CTableFile, the write path: values bound as the table stores them,
// appends of one record or many to a statement, a replace that sets only
// the fields and keys whose stored values change, deletion marks, pack and
// zap, and the note that a record just written is as stored. Each write in
// its own transaction unless one is open (CWriteScope).
#include "QORDB32/internal/TableFile.h"

#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/GatheringVfs.h"
#include "QORDB32/internal/TableFileSql.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/TrimmedKeys.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qordb {

std::string CTableFile::InsertSql(size_t nRows) const
{
    std::string strSql = StatementSql(kInsert, 0);
    const std::string strRow = strSql.substr(strSql.rfind(" VALUES(") + 7);
    for (size_t n = 1; n < nRows; ++n)
        strSql += "," + strRow;
    // A statement of many rows that may abort halfway keeps a journal of
    // its own, so that it can be undone alone: every page it changes,
    // copied out (through a temporary file past 64 KB), a run that fills a
    // table with millions of records in one transaction writing several
    // times the table, a load's batch of new copies with their scattered
    // index pages as much again. No constraint of a table can fail such an
    // insert (_del is given, _recno is numbered, the key indexes take any
    // key); a disk that fails it makes SQLite roll back the whole
    // transaction, which the engine takes as its own rollback (nothing of
    // the transaction is trusted or written after it). So no insert needs
    // one.
    if (nRows > 1)
        strSql.replace(0, std::string("INSERT INTO").size(), "INSERT OR FAIL INTO");
    return strSql;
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
    // Inside the write transaction: the stamp has neither mark nor
    // version, so that it stands in that transaction, and after its commit
    // only while nobody else has committed since (StampStands).
    if (sqlite3_get_autocommit(c.Db()) || !IsStoredForm(rec))
        return;
    SCommitStamp st;
    SWriteLockEnds ends;
    if (c.WriteLockEnds(ends) && ends.bHeld)
    {
        st.bOwnWrite = true;
        st.nWriteEnds = ends.nEnds;
    }
    st.nLocal = c.nLocalChanges;
    st.pTable = m_pCache;
    st.nTableWrites = m_pCache->nWrites;
    st.nSerial = c.nReadSerial;
    st.pConn = &c;
    m_known.stamp = st;
    m_known.nRecNo = rec.nRecNo;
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
    }, [&](size_t nRow, long nRecNo) { aRecords[nRow].nRecNo = nRecNo; });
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

void CTableFile::InsertRows(size_t nCount, const std::function<void(CStatement&, size_t, int)>& fnBind,
                            const std::function<void(size_t, long)>& fnNumbered)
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
        // A statement's rows are numbered one after another, in order,
        // whatever it appends to: the write lock is this connection's.
        if (fnNumbered)
        {
            const auto nLast = static_cast<long>(sqlite3_last_insert_rowid(m_pConn->Db()));
            for (size_t r = 0; r < nRows; ++r)
                fnNumbered(nFirst + r, nLast - static_cast<long>(nRows - 1 - r));
        }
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

void CTableFile::UpdateKey(size_t nIndex, SRecord& rec)
{
    const SIndexInfo& ix = m_schema.aIndexes[nIndex];
    std::string& strKey = rec.aKey[nIndex];
    // Joined fields cost less to join than to look up.
    if (!ix.pExpression || !ix.pExpression->JoinedParts().empty())
    {
        ComputeKeyInto(static_cast<int>(nIndex), rec, strKey);
        return;
    }
    if (m_aKeyMemos.size() <= nIndex)
        m_aKeyMemos.resize(m_schema.aIndexes.size());
    SKeyMemo& m = m_aKeyMemos[nIndex];
    const auto same = [&] {
        if (m.pExpression != ix.pExpression || m.nSchemaSyncs != m_nSchemaSyncs || m.nKeyLength != ix.nKeyLength)
            return false;
        for (size_t n = 0; n < m.aFields.size(); ++n)
        {
            const auto nField = static_cast<size_t>(m.aFields[n]);
            // Bit for bit: -0 and 0 may print apart.
            if (rec.aText[nField] != m.aTexts[n] ||
                std::memcmp(&rec.aNumber[nField], &m.aNumbers[n], sizeof(double)) != 0)
                return false;
        }
        return true;
    };
    if (same())
    {
        strKey = m.strKey;
        return;
    }
    m.pExpression.reset();
    m.aFields.clear();
    m.aTexts.clear();
    m.aNumbers.clear();
    const SExprValue value = ix.pExpression->Evaluate([&](int nVariable) {
        const int nField = m_schema.VariableField(nVariable);
        m.aFields.push_back(nField);
        m.aTexts.push_back(rec.aText[static_cast<size_t>(nField)]);
        m.aNumbers.push_back(rec.aNumber[static_cast<size_t>(nField)]);
        return Value(rec, nVariable);
    });
    strKey = FitText(value.str, static_cast<size_t>(ix.nKeyLength));
    m.strKey = strKey;
    m.nKeyLength = ix.nKeyLength;
    m.nSchemaSyncs = m_nSchemaSyncs;
    m.pExpression = ix.pExpression;
}

void CTableFile::Update(SRecord& rec, const SRecord& before)
{
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        UpdateKey(i, rec);
    if (m_schema.aFields.empty() && m_schema.aIndexes.empty())
        return;
    CConnection& c = Conn();
    CWriteScope tx(c, m_strTable);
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
        sqlite3_stmt* p = UpdateStatement(c, strSet);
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
        if (sqlite3_changes(c.Db()) == 0)
            Fail("record " + std::to_string(rec.nRecNo) + " no longer exists");
    }
    KnowWritten(rec);
    tx.Commit();
}

sqlite3_stmt* CTableFile::UpdateStatement(CConnection& c, const std::string& strSet)
{
    STableCache& t = *m_pCache;
    if (t.pLastUpdate && t.strLastUpdateSet == strSet)
        return t.pLastUpdate->m_p;
    t.pLastUpdate = nullptr;
    std::unique_ptr<CStatement>& p = t.mapUpdates[strSet];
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
    t.strLastUpdateSet = strSet;
    t.pLastUpdate = p.get();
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

}  // namespace qordb
