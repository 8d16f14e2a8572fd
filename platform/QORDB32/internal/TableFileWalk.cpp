// CTableFile, navigation: the statements of every step, prepared once per
// connection, table, order and column set; the columns a walk reads; record
// buffers; a row read into a record; reads by number and the first, last,
// next and previous record of an order; counts. Reading ahead, which most
// steps are served from, is in TableFileReadAhead.cpp.
#include "QORDB32/internal/TableFile.h"

#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/TableFileSql.h"

#include <algorithm>
#include <cstring>

namespace qordb {

// Builds the SQL of each kind of step, keeps the prepared statements, and turns their rows into
// records. A read picks its statement through Statement (every column) or ReadStatement (the set
// chosen by ReadColumns), binds it, and hands it to StepRecord, which steps it, lets ReadRow copy
// the row, and resets it. SelectList and ReadRow must agree on the order of the columns, as
// ReadRow goes by position. Order 0 is that of the record numbers, and order n that of the n-th
// index. Next and Prev pass on to Step, which is in TableFileReadAhead.cpp.
std::string CTableFile::StatementSql(EStatement e, int nOrder, unsigned nColumnSet) const
{
    const std::string strSelect = "SELECT " + SelectList(nColumnSet, nOrder) + " FROM " + Name() + " WHERE ";
    // Orders count from 1 and indexes from 0: order 2 gives KeyColumn(1), which is "_k2". In order
    // 0 there is no key column and k is empty, so the kinds without a branch for order 0, such as
    // kNextSameKey or kSeekGE, are for orders above 0.
    const std::string k = nOrder > 0 ? KeyColumn(nOrder - 1) : std::string();
    // Every live record's key (a deleted one's is NULL): trimmed keys
    // may sort below the empty text.
    const std::string strLive = m_schema.bTrimmedKeys ? k + " IS NOT NULL" : k + ">=''";
    // The record number settles the order of equal keys, so that each record has one place, and
    // the descending form is the exact reverse of this one.
    const std::string strUp = " ORDER BY " + k + ", _recno LIMIT ";
    const std::string strDown = " ORDER BY " + k + " DESC, _recno DESC LIMIT ";
    switch (e)
    {
    // There is no condition on _del here: a read by number finds deleted records too, and the
    // caller tells them by bDeleted.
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
    // Going back, the nearest record comes first: with one key on records 3, 7 and 9, a step back
    // from 9 reads 7, then 3.
    case kPrevSameKey: return strSelect + k + "=?1 AND _recno<?2" + strDown + "?3";
    case kPrevKey:
        return nOrder == 0 ? strSelect + "_recno<?1 AND _del=0 ORDER BY _recno DESC LIMIT ?2"
                           : strSelect + k + "<?1" + strDown + "?2";
    // Both in one, for a record whose key's records before it are known
    // and few: the statement counts them off, and a step that reads on
    // costs one statement and one read of the library, not two.
    case kNextFromKey: return strSelect + k + ">=?1" + strUp + "?3 OFFSET ?2";
    // The offset counts the record itself as well. With key B on records 3, 7 and 9, a step back
    // from 7 meets 9, 7, 3 and then the lower keys, so an offset of 2 makes 3 the first row
    // returned.
    case kPrevFromKey: return strSelect + k + "<=?1" + strDown + "?3 OFFSET ?2";
    case kSeekGE: return strSelect + k + ">=?1" + strUp + "?2";
    case kSeekLT: return strSelect + k + "<?" + strDown + "1";
    case kInsert:
    {
        // The parameters are the fields and then the keys, in the order of the schema, as
        // BindValues and BindStored bind them; _del is a plain 0. Two fields and one index end in
        // " VALUES(0,?,?,?)", the part that InsertSql looks for and repeats for each further row.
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
    // The row count comes from the place of the kind: kInsert2 gives 1 << 1 = 2 and kInsert256,
    // seven places on, 1 << 8 = 256. The kinds must therefore stay next to each other and in this
    // order; InsertRows also steps down one kind for each halving.
    case kInsert256: return InsertSql(size_t{1} << (e - kInsert2 + 1));
    case kSetDeleted:
    {
        // The mark and all keys change in one statement, since a deleted record has NULL keys and
        // so drops out of every index order. SetDeleted binds the mark as parameter 1, the keys
        // from 2 on and the record number last.
        std::string strSql = "UPDATE " + Name() + " SET _del=?";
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
    // Whoever asks for the bare statement binds it as it likes.
    CStatement& st = StatementObject(e, nOrder);
    // BindKept skips its bind when a parameter's remembered length is unchanged. Once someone
    // binds the parameter directly, that memory is wrong, and a later text of the same length
    // would not reach the statement.
    st.UnkeptAll();
    return st.m_p;
}

// Statements are prepared on first use and kept in one flat list, with a place for each order
// under each kind. With one index there are two orders, so kind 3 in order 1 is at 3 * 2 + 1 = 7.
CStatement& CTableFile::StatementObject(EStatement e, int nOrder)
{
    CConnection& c = Conn();
    c.BeginReadIfNeeded();
    auto& a = m_pCache->aStatements;
    const size_t nOrders = m_schema.aIndexes.size() + 1;
    // Another number of indexes moves every place in the list, so all of it is dropped. A
    // reference obtained earlier must not be used after that.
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
        // The place is filled after Check, so that an exception from there leaves it empty and the
        // next call prepares again.
        p = std::move(pNew);
    }
    return *p;
}

// Has two levels for a narrowed column set: mapStatements owns the statements by their SQL text,
// and m_aSetStatements holds bare pointers to them by kind and order, so that a repeated step need
// not build the text again.
sqlite3_stmt* CTableFile::ReadStatement(EStatement e, int nOrder)
{
    if (m_nColumnSet == 0)
        return Statement(e, nOrder);
    CConnection& c = Conn();
    c.BeginReadIfNeeded();
    const size_t nOrders = m_schema.aIndexes.size() + 1;
    // The bare pointers hold for one cache, one generation of it, one column set and one number of
    // orders. If any of these differs they are all forgotten, as they might point to statements
    // that are gone or that select other columns.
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

// Turns one flag per field into the number of a column set, which later reads use and each record
// read carries. An empty list or one with all flags set means every column, number 0. Flags that
// are all zero make a real set without fields, for a walk that needs the record numbers.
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
    // A list shorter than the fields leaves the rest unread, and flags past the last field are
    // ignored: with four fields, {1, 0} becomes {1, 0, 0, 0}.
    for (size_t i = 0; i < aSet.size() && i < aFields.size(); ++i)
        aSet[i] = aFields[i] ? 1 : 0;
    // An equal set gets its old number back, and with it its prepared statements. Place 0 stands
    // for every column and is not compared; it must exist already, or the first set added would be
    // numbered 0.
    for (size_t n = 1; n < m_aColumnSets.size(); ++n)
        if (m_aColumnSets[n] == aSet)
        {
            m_nColumnSet = static_cast<unsigned>(n);
            return;
        }
    m_aColumnSets.push_back(std::move(aSet));
    m_nColumnSet = static_cast<unsigned>(m_aColumnSets.size() - 1);
}

// Lists the columns in the order ReadRow counts them. For fields A, B and C with set {1, 0, 1} in
// order 2 this is _recno, _del, "A", "C", _k2, so ReadRow finds C at 3 and the key at 4. A change
// here needs the same change there.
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

// Takes back the buffers left by KeepBuffers, so that a new walk reuses their memory. The flag
// keeps a second caller from taking them again before they are returned.
void CTableFile::MakeBlank(SRecord& rec, SRecord& candidate)
{
    if (m_bKeptBuffers)
    {
        rec.Swap(m_keptRecord);
        candidate.Swap(m_keptCandidate);
        m_bKeptBuffers = false;
    }
    // A buffer taken back still holds an old record. The candidate is not blanked, so its contents
    // mean nothing until a row is read into it.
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
        // A C text is as wide as its field even when blank, the same form in which ReadRow returns
        // a stored one.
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
    // The swap copies no text and cannot fail for want of memory; the caller is left with whatever
    // was kept before.
    rec.Swap(m_keptRecord);
    candidate.Swap(m_keptCandidate);
    m_bKeptBuffers = true;
}

namespace {

// t becomes the n bytes at psz, padded with blanks to nWidth when shorter.
void AssignPaddedText(std::string& t, const char* psz, size_t n, size_t nWidth)
{
    // A text at or over the width is taken whole, not cut. A shorter one is filled up: "ab" for
    // width 5 becomes "ab" and three blanks.
    if (n >= nWidth)
    {
        AssignBytes(t, psz, n);
        return;
    }
    if (t.size() != nWidth)
        t.resize(nWidth);
    char* p = t.data();
    std::memcpy(p, psz, n);
    std::memset(p + n, ' ', nWidth - n);
}

}  // namespace

// The statement must stand on a row and have been made for the same column set and order. Fields
// and keys outside the set keep what rec held before, so nColumnSet and nKeyOrder, noted here,
// tell which values belong to this record.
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
        // nCol stays where it is: a field left out of the set has no column in the row.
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
            // The text is asked for before its length, since asking may convert the value and the
            // length must be that of the converted text. NULL gives a null pointer and length 0,
            // so a C field becomes all blanks.
            const char* psz = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const size_t nBytes = static_cast<size_t>(sqlite3_value_bytes(v));
            if (f.cType == 'C' && f.nWidth > 0)
                AssignPaddedText(rec.aText[i], psz ? psz : "", nBytes, static_cast<size_t>(f.nWidth));
            else
                AssignBytes(rec.aText[i], psz ? psz : "", nBytes);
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
            AssignBytes(rec.aKey[i], psz ? psz : "", nBytes);
        ++nCol;
    };
    if (pSet)
    {
        // The one key selected goes to its usual place, aKey[1] for order 2, so that callers find
        // it as in a full record.
        if (nOrder > 0)
            readKey(static_cast<size_t>(nOrder - 1));
        return;
    }
    for (size_t i = 0; i < m_schema.aIndexes.size(); ++i)
        readKey(i);
}

// Copies just what was read for a narrowed record, sparing the texts outside its set. Those in the
// target stay as they were and do not belong to the copied record.
void CTableFile::CopyRecord(const SRecord& from, SRecord& to) const
{
    if (&from == &to)
        return;
    const size_t nFields = from.aText.size();
    // A full record, an unknown set or a target of another shape is copied whole; the copying by
    // field below relies on equal sizes.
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

// Returns false, with rec untouched, when there is no row. A negative order says that the
// statement selects every column, whatever set is in force.
bool CTableFile::StepRecord(sqlite3_stmt* p, SRecord& rec, const char* pszWhat, int nOrder)
{
    const int rc = sqlite3_step(p);
    if (rc != SQLITE_ROW)
    {
        // The reset comes on both paths, so that the statement neither holds its read open nor
        // refuses new bindings. The code of the step is kept in rc, so an error is still reported
        // after it.
        sqlite3_reset(p);
        Check(rc, pszWhat);
        return false;
    }
    ReadRow(p, rec, nOrder < 0 ? 0 : m_nColumnSet, nOrder < 0 ? 0 : nOrder);
    // Only after ReadRow has copied the values: a reset ends the life of the row's texts.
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
    // Forgotten first, so that a read that fails or finds nothing leaves no claim that a record is
    // known as stored.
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

// Reads the chosen columns and the key of the order. With every column in force, or a set without
// fields, it reads the whole record and notes it as known; a partial read makes no such note, as
// it could not vouch for the fields left out.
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

// Among records that share the highest key this is the one with the highest number, the reverse of
// First.
bool CTableFile::Last(int nOrder, SRecord& rec)
{
    EnsureKeySearch(nOrder);
    return StepRecord(ReadStatement(kLast, nOrder), rec, "go to the last record", nOrder);
}

bool CTableFile::Next(int nOrder, const SRecord& from, SRecord& rec, const std::string* pStop)
{
    return Step(nOrder, true, from, rec, pStop);
}

bool CTableFile::NextInGuard(int nOrder, const SRecord& from, SRecord& rec, const std::string* pStop)
{
    return Step(nOrder, true, from, rec, pStop, true);
}

bool CTableFile::Prev(int nOrder, const SRecord& from, SRecord& rec, const std::string* pStop)
{
    return Step(nOrder, false, from, rec, pStop);
}

long CTableFile::CountLive()
{
    sqlite3_stmt* p = Prepare("SELECT count(*) FROM " + Name() + " WHERE _del=0");
    const int rc = sqlite3_step(p);
    // A count without GROUP BY yields a row even for an empty table, so no row here means an
    // error.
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

// Numbers are not used again: if records 1 to 5 existed and a pack removed 5, the sequence still
// says 5 and the result is 6. After Zap both sources are empty and it is 1. Nothing is reserved,
// so another connection may take the number first unless the write lock is held.
long CTableFile::NextRecNo()
{
    // Each part needs its coalesce: max with two arguments is NULL if either is, and both a table
    // without a sequence row and an empty table give NULL.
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

}  // namespace qordb
