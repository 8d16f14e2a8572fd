// CTableFile, keys: each index's key computed from a record (joined text
// fields without the expression machinery), bound as the table stores it,
// the SQLite index that searches each key column (dropped for a fill, made
// again or on first use), and keys computed anew for every record
// (ReIndex).
#include "QORDB32/internal/TableFile.h"

#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/TableFileSql.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/TrimmedKeys.h"

#include <algorithm>

namespace qordb {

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
