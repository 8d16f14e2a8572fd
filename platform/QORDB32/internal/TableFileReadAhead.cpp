// CTableFile, reading ahead: a walk's or forward seeks' rows read in
// batches, and handed out while nothing has been committed since
// (SCommitStamp), so that a step costs no statement; the stamps also tell a
// view whether a record it read still holds. Apart from the statements
// (TableFileWalk.cpp) because this is where a step's time goes.
#include "QORDB32/internal/TableFile.h"

#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/GatheringVfs.h"
#include "QORDB32/internal/TrimmedKeys.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace qordb {

namespace {

// Rows read ahead by a walk: the first fill is small, so that a seek
// followed by a step or two pays little; each further fill of the same walk
// takes twice as many, up to the largest. A walk's last fill reads rows
// nobody visits: growing by two, they are never more than the walk read
// before it. Chosen with BM_EngineSkip1000 (bench/engine.cpp), by the
// instructions of a step.
constexpr size_t kFirstBatch = 8;
constexpr size_t kLargestBatch = 256;
constexpr size_t kGrowth = 2;
// A walk reads on in one statement that counts off the records of the key
// it stands on up to it when the last fill showed them all, still standing,
// and at most this many; a longer run of equal keys (a field most records
// leave blank) would be stepped through again at every fill.
constexpr size_t kFewOfKey = 64;

// a == b, for the short texts a key is, without a call: a step compares
// the key it stands on with the one it handed out at every step.
inline bool SameBytes(const std::string& a, const std::string& b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    if (n < sizeof(std::uint64_t))
        return std::memcmp(a.data(), b.data(), n) == 0;
    // Word by word, the last word overlapping the one before.
    const auto word = [](const std::string& s, size_t i) {
        std::uint64_t x;
        std::memcpy(&x, s.data() + i, sizeof x);
        return x;
    };
    for (size_t i = 0; i + sizeof(std::uint64_t) < n; i += sizeof(std::uint64_t))
        if (word(a, i) != word(b, i))
            return false;
    return word(a, n - sizeof(std::uint64_t)) == word(b, n - sizeof(std::uint64_t));
}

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

bool CTableFile::StampStands(SCommitStamp& st) { return StampStandsOn(Conn(), st); }

bool CTableFile::StampStandsOn(CConnection& c, SCommitStamp& st)
{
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
    if (st.bMark && c.CommitMarkStands(st.mark))
    {
        st.nSerial = c.nReadSerial;
        return true;
    }
    // The header has moved: the mark is this connection's own, so the
    // comparison above was made on the index it was read from (or that
    // index went with the log, and the mark vouches for nothing now).
    CConnection::CommitMark mark;
    const bool bMark = c.ReadCommitMark(mark);
    // Rows this connection wrote: the commit that let go of the write lock
    // next left the header that is still there, and nobody could commit
    // between the write and that commit. From then on, the header marks
    // them.
    SWriteLockEnds ends;
    if (st.bOwnWrite && bMark && c.WriteLockEnds(ends) && ends.nEnds == st.nWriteEnds + 1 && ends.bMark &&
        ends.mark == mark)
    {
        st.bOwnWrite = false;
        st.bMark = true;
        st.mark = mark;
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

bool CTableFile::AheadStands(CConnection& c)
{
    if (!StampStandsOn(c, m_ahead.stamp))
        m_ahead.nCount = 0;
    return m_ahead.nCount > 0;
}

bool CTableFile::Step(int nOrder, bool bForward, const SRecord& from, SRecord& rec, const std::string* pStop,
                      bool bInGuard)
{
    // Inside a read of the connection (a view's move holds one) a guard of
    // the step's own would only count itself in and out again.
    CConnection& c = bInGuard && m_pConn && m_pConn->nReadDepth > 0 ? *m_pConn : Conn();
    std::optional<CReadTransaction> read;
    if (c.nReadDepth == 0)
        read.emplace(*this);
    SReadAhead& a = m_ahead;
    if (nOrder == 0 || (pStop && pStop->empty()))
        pStop = nullptr;
    const size_t nKey = static_cast<size_t>(nOrder - 1);
    const auto refused = [&](size_t nRow) {
        return pStop && (bForward ? a.aRows[nRow].aKey[nKey] >= *pStop : a.aRows[nRow].aKey[nKey] < *pStop);
    };
    size_t nBatch = kFirstBatch;
    size_t nOfKeyBefore = 0;
    if (a.nCount > 0 && a.stamp.pConn == &c && a.nOrder == nOrder && a.bForward == bForward && AheadFollows())
    {
        if (a.nPosRecNo == from.nRecNo && (nOrder == 0 || SameBytes(a.strPosKey, from.aKey[nKey])))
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
            {
                // The walk goes on (after a seek's one row, at the first
                // fill's size).
                nBatch = std::min(std::max(a.nBatch * kGrowth, kFirstBatch), kLargestBatch);
                if (nOrder > 0 && a.nLastKeyRun > 0 && AheadStands(c))
                    nOfKeyBefore = a.nLastKeyRun;
            }
        }
    }
    // The order's search structure is looked for only by a step that reads:
    // the rows read ahead came through it.
    EnsureKeySearch(nOrder, false);
    // from may be rec itself.
    const long nRecNo = from.nRecNo;
    const std::string strKey = nOrder > 0 ? from.aKey[nKey] : std::string();
    if (!FillReadAhead(nOrder, bForward, nRecNo, strKey, nBatch, false, nOfKeyBefore))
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
    rec.Swap(a.aRows[nRow]);
    a.nPosRecNo = rec.nRecNo;
    if (nOrder > 0)
        AssignBytes(a.strPosKey, rec.aKey[static_cast<size_t>(nOrder - 1)]);
}

bool CTableFile::FillReadAhead(int nOrder, bool bForward, long nRecNo, const std::string& strKey, size_t nBatch,
                                bool bSeek, size_t nOfKeyBefore)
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
    else if (nOfKeyBefore > 0)
    {
        sqlite3_stmt* p = ReadStatement(bForward ? kNextFromKey : kPrevFromKey, nOrder);
        BindSearchKey(p, 1, nOrder, strKey);
        sqlite3_bind_int64(p, 2, static_cast<sqlite3_int64>(nOfKeyBefore));
        sqlite3_bind_int64(p, 3, nLimit());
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
    a.nLastKeyRun = 0;
    if (nOrder > 0 && a.nCount > 1)
    {
        const std::string& strLast = a.aRows[a.nCount - 1].aKey[nKey];
        size_t n = 1;
        while (n < a.nCount && n <= kFewOfKey && SameBytes(a.aRows[a.nCount - 1 - n].aKey[nKey], strLast))
            ++n;
        if (n < a.nCount && n <= kFewOfKey)
            a.nLastKeyRun = n;  // a row of another key comes before them
    }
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

}  // namespace qordb
