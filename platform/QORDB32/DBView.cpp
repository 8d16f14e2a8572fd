// CDBView: opening, navigation, reading, writing, locks and change logging
// over CTableFile. Storage layout: internal/TableFile.h; locks:
// internal/LockTable.h; change log: LogFile.h.
//
// Navigation invariant: the view stands on a record (bOnRecord, rec holds it)
// or on none (RecNo -1). Every move first writes a changed record buffer.
// A candidate record is accepted when it lies in the key range (restriction
// and prefixes), in the record-number range, and passes the filter; the
// unique setting then jumps over the rest of a key group. Every step is one
// indexed seek; the walk stops at the first key beyond the range.
#include "QORDB32/DBView.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/LockTable.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableTransfer.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/ViewState.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <strings.h>

using qordb::CLockTable;
using qordb::CTableFile;
using qordb::SRecord;
using qordb::SViewState;

namespace {

// The table locks taken on temporary tables of this process. Such a table
// bypasses the lock table (nobody else sees it), but two views of it in this
// process still exclude each other: a table lock one of them holds refuses
// the other's locks.
std::mutex g_privateTableLocksMutex;
std::map<std::string, const void*> g_privateTableLocks;
std::atomic<int> g_nPrivateTableLocks{0};

// Whether a view other than pOwner holds the table lock of the temporary
// table strFile.
bool PrivateTableLockedByOther(const std::string& strFile, const void* pOwner)
{
    if (g_nPrivateTableLocks.load(std::memory_order_relaxed) == 0)
        return false;
    std::lock_guard<std::mutex> guard(g_privateTableLocksMutex);
    const auto it = g_privateTableLocks.find(strFile);
    return it != g_privateTableLocks.end() && it->second != pOwner;
}

bool TakePrivateTableLock(const std::string& strFile, const void* pOwner)
{
    std::lock_guard<std::mutex> guard(g_privateTableLocksMutex);
    const auto [it, bNew] = g_privateTableLocks.emplace(strFile, pOwner);
    if (bNew)
        ++g_nPrivateTableLocks;
    return it->second == pOwner;
}

void ReleasePrivateTableLock(const std::string& strFile, const void* pOwner)
{
    std::lock_guard<std::mutex> guard(g_privateTableLocksMutex);
    const auto it = g_privateTableLocks.find(strFile);
    if (it != g_privateTableLocks.end() && it->second == pOwner)
    {
        g_privateTableLocks.erase(it);
        --g_nPrivateTableLocks;
    }
}

} // namespace

namespace qordb {

std::string SViewState::Directory() const { return strDir.empty() ? DataDirectory() : strDir; }

std::string SViewState::FileName() const
{
    std::string s = strName;
    if (s.empty() && pDef && pDef->pszFile)
        s = pDef->pszFile;
    if (s.find('.') == std::string::npos)
        s += strExtension.empty() ? ".d" : strExtension;
    return s;
}

std::string SViewState::TableName() const
{
    std::string s = FileName();
    const size_t nDot = s.rfind('.');
    if (nDot != std::string::npos)
        s.resize(nDot);
    return s;
}

CTableFile& SViewState::File() const
{
    if (!pFile)
        Fail("the table is not open");
    return *pFile;
}

void SViewState::JournalWritten(bool bAppended) const { pView->OnRecordWritten(bAppended); }

void SViewState::JournalDeleted() const { pView->OnRecordDeleted(); }

void SViewState::Fail(const std::string& strMessage) const
{
    const std::string msg = "Table " + TableName() + ": " + strMessage;
    throw CQorException(kErrorCode, msg.c_str(), "Database");
}

}  // namespace qordb

namespace {

// The smallest text greater than every text beginning with s; empty when
// there is none (s all 0xFF or empty).
std::string Successor(std::string s)
{
    while (!s.empty() && static_cast<unsigned char>(s.back()) == 0xFF)
        s.pop_back();
    if (!s.empty())
        s.back() = static_cast<char>(static_cast<unsigned char>(s.back()) + 1);
    return s;
}

bool StartsWith(const std::string& s, const std::string& strPrefix)
{
    return s.size() >= strPrefix.size() && s.compare(0, strPrefix.size(), strPrefix) == 0;
}

std::string AllTrim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\0'))
        --e;
    return s.substr(b, e - b);
}

std::string FormatNumber(double d, int nWidth, int nDecimals)
{
    char sz[128];
    std::snprintf(sz, sizeof sz, "%*.*f", nWidth, nDecimals, d);
    std::string s(sz);
    if (static_cast<int>(s.size()) > nWidth && nWidth > 0)
        s.assign(static_cast<size_t>(nWidth), '*');
    return s;
}

// Reads a whole number text ("12", " -3.50 "); false when it is not one.
bool ParseNumber(const char* psz, double& d)
{
    while (*psz == ' ')
        ++psz;
    if (!*psz)
    {
        d = 0;
        return true;
    }
    char* pEnd = nullptr;
    d = std::strtod(psz, &pEnd);
    if (pEnd == psz)
        return false;
    while (*pEnd == ' ')
        ++pEnd;
    return *pEnd == '\0' && std::isfinite(d);
}

}  // namespace

// A view's navigation, kept out of the header.
struct CViewNav
{
    SViewState& s;
    CDBView& view;

    bool Keyed() const { return s.nOrder > 0; }
    const std::string& KeyOf(const SRecord& r) const { return r.aKey[static_cast<size_t>(s.nOrder - 1)]; }

    std::string PrefixKey() const
    {
        bool bAny = false;
        for (const auto& p : s.aPrefix)
            bAny = bAny || p.has_value();
        return bAny ? view.Key().str() : std::string();
    }

    void MakeBounds() const
    {
        if (s.bBoundsValid)
            return;
        const std::string strPrefix = PrefixKey();
        // Lowest key the range admits.
        const std::string strLow = s.strLower.value_or(std::string());
        s.strLowBound = strPrefix > strLow ? strPrefix : strLow;
        // Exclusive upper end: keys must be below it; empty when unbounded.
        std::string strEnd;
        if (s.strUpper && !s.strUpper->empty())
            strEnd = Successor(*s.strUpper);
        if (!strPrefix.empty())
        {
            const std::string strPrefixEnd = Successor(strPrefix);
            if (strEnd.empty() || (!strPrefixEnd.empty() && strPrefixEnd < strEnd))
                strEnd = strPrefixEnd;
        }
        s.strEndBound = strEnd;
        s.bBoundsValid = true;
    }

    const std::string& Lower() const
    {
        MakeBounds();
        return s.strLowBound;
    }

    const std::string& UpperExclusive() const
    {
        MakeBounds();
        return s.strEndBound;
    }

    // Tells the table the view's key range, so that what it reads ahead
    // ends where the view's walk ends.
    void WalkRange() const
    {
        if (Keyed())
            s.File().SetWalkRange(s.nOrder, Lower(), UpperExclusive());
    }

    bool BelowUpper(const SRecord& r) const
    {
        if (!Keyed())
            return true;
        const std::string& strEnd = UpperExclusive();
        return strEnd.empty() || KeyOf(r) < strEnd;
    }

    bool AboveLower(const SRecord& r) const { return !Keyed() || KeyOf(r) >= Lower(); }

    // The range's ends as the table's steps take them (null: none).
    const std::string* End() const { return Keyed() && !UpperExclusive().empty() ? &UpperExclusive() : nullptr; }
    const std::string* Low() const { return Keyed() && !Lower().empty() ? &Lower() : nullptr; }

    // Range of record numbers, filter; the key range is the caller's. True
    // with bStanding set when the view already stands on an untouched copy
    // of r (the filter saw it there and left it).
    bool Accepts(const SRecord& r, bool& bStanding)
    {
        bStanding = false;
        if (s.bRecRange && (r.nRecNo < s.nRecFrom || r.nRecNo > s.nRecTo))
            return false;
        if (!s.bFilterActive || s.nInFilter > 0)
            return true;
        // The filter sees the candidate as the current record and may move
        // the view itself; the candidate is put back afterwards.
        Stand(r);
        const unsigned nStand = s.nStands;
        ++s.nInFilter;
        int bPass = 0;
        try
        {
            bPass = view.PassFilter();
        }
        catch (...)
        {
            --s.nInFilter;
            throw;
        }
        --s.nInFilter;
        if (!s.bOnRecord || s.rec.nRecNo != r.nRecNo)
            Stand(r);
        bStanding = s.nStands == nStand && s.bOnRecord && !s.bDirty;
        return bPass != 0;
    }

    bool Accepts(const SRecord& r)
    {
        bool bStanding;
        return Accepts(r, bStanding);
    }

    // As Accepts, for a walk's candidate buffer r, which the filter sees as
    // the current record by the view taking r's buffers rather than a copy
    // of them: a walk's step then copies no record. True with bStanding set
    // when the view stands on the candidate as read; refused, r holds the
    // candidate again. A filter that moved the view or changed its record
    // leaves r the candidate read again by its number (as it is stored
    // now), or refused when it is packed away since.
    bool AcceptsTaking(SRecord& r, bool& bStanding)
    {
        bStanding = false;
        if (s.bRecRange && (r.nRecNo < s.nRecFrom || r.nRecNo > s.nRecTo))
            return false;
        if (!s.bFilterActive || s.nInFilter > 0)
            return true;
        const long nRecNo = r.nRecNo;
        if (Keyed())
            s.strCandidateKey = KeyOf(r);
        StandTaking(r);
        const unsigned nStand = s.nStands;
        ++s.nInFilter;
        int bPass = 0;
        try
        {
            bPass = view.PassFilter();
        }
        catch (...)
        {
            --s.nInFilter;
            throw;
        }
        --s.nInFilter;
        if (s.nStands == nStand && s.bOnRecord && !s.bDirty && s.rec.nRecNo == nRecNo)
        {
            bStanding = bPass != 0;
            if (!bStanding)
                std::swap(s.rec, r);
            return bStanding;
        }
        if (!s.File().ReadRecNoColumns(nRecNo, s.nOrder, r) || r.bDeleted ||
            (Keyed() && KeyOf(r) != s.strCandidateKey))
        {
            // Gone from where it stood: the walk goes on from there.
            r.nRecNo = nRecNo;
            if (Keyed())
                r.aKey[static_cast<size_t>(s.nOrder - 1)] = s.strCandidateKey;
            return false;
        }
        return bPass != 0;
    }

    void Stand(const SRecord& r)
    {
        ++s.nStands;
        s.File().CopyRecord(r, s.rec);
        s.OrigIsRec();
        s.bOnRecord = true;
        s.bDirty = false;
    }

    // As Stand, taking r's buffers (r is a candidate buffer no longer wanted):
    // a walk then copies no record.
    void StandTaking(SRecord& r)
    {
        ++s.nStands;
        std::swap(s.rec, r);
        s.OrigIsRec();
        s.bOnRecord = true;
        s.bDirty = false;
    }

    void StandNowhere()
    {
        ++s.nStands;
        s.bOnRecord = false;
        s.bDirty = false;
        s.rec.nRecNo = -1;
    }

    // The candidate buffer of this level of navigation.
    SRecord& Candidate() const { return s.aCandidate[s.nInFilter > 0 ? 1 : 0]; }

    std::string Group(const SRecord& r) const { return KeyOf(r).substr(0, static_cast<size_t>(s.nUnique)); }
    bool Unique() const { return Keyed() && s.nUnique > 0; }

    // From candidate r (already read), forward to the first acceptable
    // record; stands on it or on none.
    int Forward(bool bFound, SRecord& r)
    {
        CTableFile& f = s.File();
        while (bFound)
        {
            if (!BelowUpper(r))
                break;
            bool bStanding = false;
            if (AboveLower(r) && AcceptsTaking(r, bStanding))
            {
                if (!bStanding)
                    StandTaking(r);
                return 1;
            }
            bFound = f.Next(s.nOrder, r, r, End());
        }
        StandNowhere();
        return 0;
    }

    // A step of a walk by record numbers (GoTopOverRecords), from
    // candidate r (already read in record order) on: the first record up to
    // the walk's last that the filter lets through; stands on it or on none.
    int ForwardInRecords(bool bFound, SRecord& r)
    {
        CTableFile& f = s.File();
        while (bFound && r.nRecNo <= s.nRecWalkTo)
        {
            bool bStanding = false;
            if (Accepts(r, bStanding))
            {
                if (!bStanding)
                    StandTaking(r);
                s.nRecWalkAt = s.rec.nRecNo;
                return 1;
            }
            bFound = f.Next(0, r, r);
        }
        StandNowhere();
        s.nRecWalkAt = -1;
        return 0;
    }

    int Backward(bool bFound, SRecord& r)
    {
        CTableFile& f = s.File();
        while (bFound)
        {
            if (!AboveLower(r))
                break;
            bool bStanding = false;
            if (BelowUpper(r) && Accepts(r, bStanding))
            {
                if (Unique())
                    return FirstOfGroupBackward(r);
                if (!bStanding)
                    Stand(r);
                return 1;
            }
            bFound = f.Prev(s.nOrder, r, r, Low());
        }
        StandNowhere();
        return 0;
    }

    // With unique on, a group is represented by its first acceptable
    // record: having found an acceptable one going backward, settle on the
    // group's first acceptable record.
    int FirstOfGroupBackward(const SRecord& found)
    {
        CTableFile& f = s.File();
        const std::string strGroup = Group(found);
        SRecord r;
        bool bFound = f.SeekGE(s.nOrder, std::max(strGroup, Lower()), r);
        while (bFound && StartsWith(KeyOf(r), strGroup))
        {
            if (r.nRecNo == found.nRecNo || (AboveLower(r) && BelowUpper(r) && Accepts(r)))
            {
                Stand(r);
                return 1;
            }
            bFound = f.Next(s.nOrder, r, r);
        }
        Stand(found);
        return 1;
    }

    int Top()
    {
        WalkRange();
        CTableFile& f = s.File();
        SRecord& r = Candidate();
        bool bFound;
        if (!Keyed())
            bFound = f.First(0, r);
        else
        {
            const std::string strLow = Lower();
            bFound = strLow.empty() ? f.First(s.nOrder, r) : f.SeekGE(s.nOrder, strLow, r, true);
        }
        return Forward(bFound, r);
    }

    int Bottom()
    {
        WalkRange();
        CTableFile& f = s.File();
        SRecord& r = Candidate();
        bool bFound;
        if (!Keyed())
            bFound = f.Last(0, r);
        else
        {
            const std::string strEnd = UpperExclusive();
            bFound = strEnd.empty() ? f.Last(s.nOrder, r) : f.SeekLT(s.nOrder, strEnd, r);
        }
        return Backward(bFound, r);
    }

    int StepForward()
    {
        WalkRange();
        CTableFile& f = s.File();
        SRecord& r = Candidate();
        bool bFound;
        if (Unique())
        {
            const std::string strNext = Successor(Group(s.rec));
            bFound = !strNext.empty() && f.SeekGE(s.nOrder, strNext, r);
        }
        else
            bFound = f.Next(s.nOrder, s.rec, r, End());
        return Forward(bFound, r);
    }

    int StepBackward()
    {
        WalkRange();
        CTableFile& f = s.File();
        SRecord& r = Candidate();
        bool bFound;
        if (Unique())
            bFound = f.SeekLT(s.nOrder, Group(s.rec), r);
        else
            bFound = f.Prev(s.nOrder, s.rec, r, Low());
        return Backward(bFound, r);
    }
};

// ---- construction and opening -------------------------------------------

CDBView::CDBView(const STableDef* pDef) : m_pState(std::make_unique<SViewState>())
{
    m_pState->pView = this;
    m_pState->pDef = pDef;
    m_pState->nPackTable = pDef && pDef->bPack ? 1 : 0;
    m_pState->aPrefix.resize(4);
}

CDBView::~CDBView()
{
    try
    {
        State().bGoing = true;
        Close();
    }
    catch (const CException&)
    {
        // A destructor cannot report; the record buffer's last change is lost
        // only when the table itself failed.
    }
}

CDBViewOuter* CDBView::Outer() { return dynamic_cast<CDBViewOuter*>(this); }

static void WritePending(SViewState& s);

namespace {

// ---- the fields a view reads ----------------------------------------------
//
// A view reads every field of the records it moves to until it knows which
// it needs: a read-only view learns them from what it is asked (a report's
// layout and filter), a view given SetFieldList starts from those. From its
// next move on it reads only those fields (and the key of its order). A
// record read so holds nothing else: asking it for another field reads the
// whole record again and adds the field to the view's list (so the walk
// reads it from then on), and so does anything that needs every field (a
// change, a key computed from the fields, another order).

// Field n was asked for.
void Asked(SViewState& s, int n)
{
    if (!s.bLearnFields && !s.bToldFields)
        return;
    if (static_cast<size_t>(n) >= s.aAsked.size())
        s.aAsked.resize(static_cast<size_t>(n) + 1, 0);  // a field added since the view opened
    char& c = s.aAsked[static_cast<size_t>(n)];
    if (!c)
    {
        c = 1;
        ++s.nAskedCount;
        ++s.nAskedChanges;
    }
}

// The current record with every field and key, read again when it was read
// without some.
void LoadWhole(SViewState& s)
{
    if (!s.bOnRecord || s.rec.nColumnSet == 0 || s.bAppendPending || !s.pFile)
        return;
    qordb::CReadTransaction read(*s.pFile);
    SRecord r;
    if (s.pFile->ReadRecNoKnown(s.rec.nRecNo, r))
    {
        s.rec = std::move(r);
        s.OrigIsRec();
        return;
    }
    // Packed away since: what was not read reads blank.
    const SRecord blank = s.pFile->Blank();
    for (size_t i = 0; i < blank.aText.size(); ++i)
        if (!s.pFile->HasField(s.rec, static_cast<int>(i)))
        {
            s.rec.aText[i] = blank.aText[i];
            s.rec.aNumber[i] = blank.aNumber[i];
        }
    s.rec.bDeleted = true;
    s.rec.nColumnSet = 0;
    s.OrigIsRec();
}

// Field n of the current record, read if the record was read without it.
void EnsureField(SViewState& s, int n)
{
    Asked(s, n);
    if (s.bOnRecord && !s.pFile->HasField(s.rec, n))
    {
        // The rows read ahead lack it too: read them again with it.
        s.pFile->InvalidateReadAhead();
        LoadWhole(s);
    }
}

// Before a move: the file reads the fields the view knows it needs.
void ApplyFields(SViewState& s)
{
    if (s.nAskedChanges == s.nAskedApplied || !s.pFile)
        return;
    s.nAskedApplied = s.nAskedChanges;
    if (s.nAskedCount > 0 || s.bNumbersOnly)
        s.pFile->ReadColumns(s.aAsked);
    else if (!s.pFile->ReadsAllColumns())
        s.pFile->ReadColumns({});  // the walk of numbers is over
}

// After opening: the asked fields fit the file's fields; told names are
// resolved now.
void PrepareFields(SViewState& s, int nMode)
{
    const qordb::SSchema& schema = s.pFile->Schema();
    s.bLearnFields = nMode == 0;
    if (s.aAsked.size() != schema.aFields.size())
    {
        s.aAsked.assign(schema.aFields.size(), 0);
        s.nAskedCount = 0;
    }
    for (const std::string& strName : s.aToldNames)
    {
        const int n = schema.FindField(strName);
        if (n >= 0 && !s.aAsked[static_cast<size_t>(n)])
        {
            s.aAsked[static_cast<size_t>(n)] = 1;
            ++s.nAskedCount;
        }
    }
    s.aToldNames.clear();
    // The new file reads every column until told otherwise. The mark is one
    // no asked field can reach: a field asked bumps nAskedChanges by one,
    // and that single field must be applied at the next move too.
    s.nAskedApplied = s.nAskedChanges - 1;
}

}  // namespace

void qordb::SetReadNumbersOnly(SViewState& s, bool bOn)
{
    if (s.bNumbersOnly == bOn)
        return;
    if (bOn)
    {
        // Asks are noted meanwhile, as for a view told its fields, so that
        // a field asked along the walk is read with the records after.
        std::vector<char> aNone(s.aAsked.size(), 0);
        s.aAskedBefore.swap(s.aAsked);
        s.aAsked.swap(aNone);
        s.nAskedCountBefore = s.nAskedCount;
        s.bToldBefore = s.bToldFields;
        s.bToldFields = true;
        s.nAskedCount = 0;
    }
    else
    {
        s.aAsked = std::move(s.aAskedBefore);
        s.aAskedBefore.clear();
        s.nAskedCount = s.nAskedCountBefore;
        s.bToldFields = s.bToldBefore;
    }
    s.bNumbersOnly = bOn;
    // Applied at the next move. The record the view stands on keeps what
    // it was read with: a field it lacks is read with it when asked.
    ++s.nAskedChanges;
}

int CDBView::MustUse(int nMode, int bIndexes)
{
    SViewState& s = State();
    Close();
    const std::string strDir = s.Directory();
    const std::string strFile = s.FileName();
    const qordb::STableLocation loc = CTableFile::Resolve(strDir, strFile, s.strDir.empty());
    const std::string& strLock = loc.strLockFile;
    const bool bExclusive = nMode >= 2;
    // A temporary table of this process: no other process ever sees its
    // folder, so it is opened, locked and written without the lock table.
    s.bPrivate = !loc.bLibrary && strDir == qordb::SessionTempDirectory();
    if (!s.bPrivate && !CLockTable::Instance().TryLock(strLock, CLockTable::kOpenByte, bExclusive, this))
    {
        if (const int nErrno = CLockTable::Instance().OpenError(strLock))
            s.Fail(qordb::FolderProblem(strLock.substr(0, strLock.rfind('/')), nErrno));
        s.Fail(bExclusive ? "the table is in use and cannot be opened exclusively"
                          : "the table is opened exclusively elsewhere");
    }
    try
    {
        const STableDef* pDef = s.pDef && !s.pDef->aFields.empty() ? s.pDef : nullptr;
        std::string strTable = s.TableName();
        auto pFile = CTableFile::TakeSpare(loc, strTable, pDef);
        if (!pFile)
        {
            pFile = std::make_unique<CTableFile>(loc, std::move(strTable));
            if (s.bPrivate)
                pFile->KeepConnections(&s.aKeep);
            pFile->Open(pDef);
        }
        s.pFile = std::move(pFile);
    }
    catch (...)
    {
        if (!s.bPrivate)
            CLockTable::Instance().Unlock(strLock, CLockTable::kOpenByte, bExclusive, this);
        throw;
    }
    PrepareFields(s, nMode);
    ++s.nOpening;
    s.strLockFile = strLock;
    s.nMode = nMode;
    s.InvalidateBounds();
    if (s.nOrder > static_cast<int>(s.pFile->Schema().aIndexes.size()))
        s.nOrder = 0;
    s.pFile->MakeBlank(s.rec, s.aCandidate[0]);
    s.OrigIsRec();
    s.bOnRecord = false;
    s.bDirty = false;
    s.bAppendPending = false;
    (void)bIndexes;
    return 1;
}

int CDBView::Use(int nMode, int bIndexes)
{
    try
    {
        return MustUse(nMode, bIndexes);
    }
    catch (const CException&)
    {
        return 0;
    }
}

int CDBView::UseIfOpen(int nMode, int bIndexes) { return Use(nMode, bIndexes); }
int CDBView::MustUseIfOpen(int nMode, int bIndexes) { return MustUse(nMode, bIndexes); }

void CDBView::Close()
{
    SViewState& s = State();
    if (!s.pFile)
        return;
    // Release everything even when the last write fails, then report it.
    std::exception_ptr pError;
    try
    {
        WritePending(s);
    }
    catch (...)
    {
        pError = std::current_exception();
    }
    try
    {
        s.pFile->Conn().Leave(s);
    }
    catch (const CException&)
    {
    }
    s.mapLinks.clear();
    s.log.Close();
    s.bLogOpen = s.bLogRefused = false;
    if (!s.bPrivate)
        CLockTable::Instance().UnlockAll(this, s.strLockFile);
    else if (s.bTableLock)
        ReleasePrivateTableLock(s.strLockFile, this);
    s.setRecordLocks.clear();
    s.bTableLock = s.bLogicalLock = false;
    if (s.bGoing)
        s.pFile->KeepBuffers(s.rec, s.aCandidate[0]);
    CTableFile::Spare(std::move(s.pFile));
    s.nMode = -1;
    s.InvalidateBounds();
    s.bOnRecord = false;
    if (pError)
        std::rethrow_exception(pError);
}

bool CDBView::IsOpen() const { return State().pFile != nullptr; }

void CDBView::SetName(const char* pszFile) { State().strName = pszFile ? pszFile : ""; }

CText CDBView::GetName() const { return CText(State().FileName()); }

void CDBView::SetPath(const char* pszPath, int)
{
    std::string s = pszPath ? qordb::NativeDirectory(pszPath) : std::string();
    State().strDir = s;
}

CText CDBView::GetPath() const { return CText(State().Directory()); }

void CDBView::SetAlias(const char* pszAlias) { State().strAlias = pszAlias ? pszAlias : ""; }

CText CDBView::GetAlias() const
{
    const SViewState& s = State();
    return CText(s.strAlias.empty() ? qordb::Upper(s.TableName()) : s.strAlias);
}

void CDBView::SetExtension(const char* pszExtension) { State().strExtension = pszExtension ? pszExtension : ""; }

CText CDBView::GetExtension() const
{
    const std::string s = State().FileName();
    const size_t nDot = s.rfind('.');
    return CText(nDot == std::string::npos ? std::string() : s.substr(nDot));
}

int CDBView::GetOpenMode() const { return State().nMode; }
const STableDef* CDBView::GetTableDef() const { return State().pDef; }

// ---- order and keys -------------------------------------------------------

void CDBView::SetOrderTo(int nOrder)
{
    SViewState& s = State();
    if (s.pFile && (nOrder < 0 || nOrder > static_cast<int>(s.pFile->Schema().aIndexes.size())))
        s.Fail("there is no index " + std::to_string(nOrder));
    s.nOrder = nOrder < 0 ? 0 : nOrder;
    s.InvalidateBounds();
    if (s.pFile && s.bOnRecord && !s.pFile->HasKey(s.rec, s.nOrder))
        LoadWhole(s);
}

int CDBView::GetOrder() const { return State().nOrder; }

CText CDBView::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    SViewState& s = State();
    const char* apszGiven[] = {pszPart1, pszPart2, pszPart3, pszPart4};
    std::array<const std::string*, 8> aParts{};
    std::array<std::string, 4> aGiven;
    size_t nGiven = 0;
    size_t nNext = 0;
    for (size_t i = 0; i < s.aPrefix.size(); ++i)
        if (s.aPrefix[i])
        {
            aParts[i] = &*s.aPrefix[i];
            nNext = i + 1;
        }
    for (const char* psz : apszGiven)
    {
        if (!psz)
            break;
        while (nNext < aParts.size() && aParts[nNext])
            ++nNext;
        if (nNext >= aParts.size())
            break;
        aGiven[nGiven] = psz;
        aParts[nNext++] = &aGiven[nGiven++];
    }
    if (!s.pFile || s.nOrder == 0)
    {
        std::string r;
        for (const auto* p : aParts)
            if (p)
                r += *p;
        return CText(r);
    }
    const qordb::SIndexInfo& ix = s.pFile->Schema().aIndexes[static_cast<size_t>(s.nOrder - 1)];
    std::string r;
    for (size_t i = 0; i < aParts.size() && aParts[i]; ++i)
    {
        if (static_cast<int>(i) < ix.pExpression->GetTermCount())
            r += ix.pExpression->EvaluateTermFor(static_cast<int>(i), *aParts[i]);
        else
            r += *aParts[i];
    }
    qordb::CutText(r, static_cast<size_t>(ix.nKeyLength));
    return CText(r);
}

int CDBView::GetKeyLength() const
{
    const SViewState& s = State();
    if (!s.pFile || s.nOrder == 0)
        return 0;
    return s.pFile->Schema().aIndexes[static_cast<size_t>(s.nOrder - 1)].nKeyLength;
}

CText CDBView::GetKey() const
{
    SViewState& s = State();
    if (!s.bOnRecord || s.nOrder == 0)
        return CText();
    // A record as stored carries its key: no need to read every field to
    // compute it again.
    const std::string& strStored = s.rec.aKey[static_cast<size_t>(s.nOrder - 1)];
    if (!s.bDirty && !s.rec.bDeleted && s.pFile->HasKey(s.rec, s.nOrder) && !strStored.empty())
        return CText(strStored);
    LoadWhole(s);
    return CText(s.pFile->ComputeKey(s.nOrder - 1, s.rec));
}

// ---- seeking and moving ---------------------------------------------------

static CViewNav Nav(CDBView& v, SViewState& s) { return CViewNav{s, v}; }

int CDBView::Seek(const char* pszKey)
{
    SViewState& s = State();
    WritePending(s);
    CTableFile& f = s.File();
    ApplyFields(s);
    if (s.nOrder == 0)
        s.Fail("Seek needs an index order");
    const std::string strKey = pszKey ? pszKey : "";
    CViewNav nav = Nav(*this, s);
    qordb::CReadTransaction read(f);
    nav.WalkRange();
    SRecord& r = nav.Candidate();
    bool bFound = f.SeekGE(s.nOrder, std::max(strKey, nav.Lower()), r);
    while (bFound && StartsWith(nav.KeyOf(r), strKey))
    {
        if (!nav.BelowUpper(r))
            break;
        bool bStanding = false;
        if (nav.AboveLower(r) && nav.Accepts(r, bStanding))
        {
            if (!bStanding)
                nav.Stand(r);
            return 1;
        }
        bFound = f.Next(s.nOrder, r, r);
    }
    nav.StandNowhere();
    return 0;
}

int CDBView::SeekSoft(const char* pszKey)
{
    SViewState& s = State();
    WritePending(s);
    CTableFile& f = s.File();
    ApplyFields(s);
    if (s.nOrder == 0)
        s.Fail("SeekSoft needs an index order");
    CViewNav nav = Nav(*this, s);
    qordb::CReadTransaction read(f);
    nav.WalkRange();
    SRecord& r = nav.Candidate();
    const bool bFound = f.SeekGE(s.nOrder, std::max(std::string(pszKey ? pszKey : ""), nav.Lower()), r);
    return nav.Forward(bFound, r);
}

int CDBView::SeekLast(const char* pszKey)
{
    SViewState& s = State();
    WritePending(s);
    CTableFile& f = s.File();
    ApplyFields(s);
    if (s.nOrder == 0)
        s.Fail("SeekLast needs an index order");
    const std::string strKey = pszKey ? pszKey : "";
    CViewNav nav = Nav(*this, s);
    qordb::CReadTransaction read(f);
    SRecord& r = nav.Candidate();
    const std::string strEnd = Successor(strKey);
    bool bFound = strEnd.empty() ? f.Last(s.nOrder, r) : f.SeekLT(s.nOrder, strEnd, r);
    if (nav.Backward(bFound, r) && StartsWith(nav.KeyOf(s.rec), strKey))
        return 1;
    nav.StandNowhere();
    return 0;
}

int CDBView::SeekLess(const char* pszKey)
{
    SViewState& s = State();
    WritePending(s);
    CTableFile& f = s.File();
    ApplyFields(s);
    if (s.nOrder == 0)
        s.Fail("SeekLess needs an index order");
    CViewNav nav = Nav(*this, s);
    qordb::CReadTransaction read(f);
    SRecord& r = nav.Candidate();
    const bool bFound = f.SeekLT(s.nOrder, pszKey ? pszKey : "", r);
    return nav.Backward(bFound, r);
}

int CDBView::GoTop()
{
    SViewState& s = State();
    WritePending(s);
    qordb::CReadTransaction read(s.File());
    ApplyFields(s);
    return Nav(*this, s).Top();
}

int CDBView::GoBottom()
{
    SViewState& s = State();
    WritePending(s);
    qordb::CReadTransaction read(s.File());
    ApplyFields(s);
    return Nav(*this, s).Bottom();
}

int CDBView::Skip(long nCount)
{
    SViewState& s = State();
    // A walk by record numbers goes on from the record it left untouched.
    const bool bInRecords = nCount == 1 && s.nRecWalkAt >= 1 && s.bOnRecord && !s.bDirty && !s.bAppendPending &&
                            s.rec.nRecNo == s.nRecWalkAt;
    if (!bInRecords)
        s.nRecWalkAt = -1;
    WritePending(s);
    CViewNav nav = Nav(*this, s);
    qordb::CReadTransaction read(s.File());
    ApplyFields(s);
    if (bInRecords)
    {
        SRecord& r = nav.Candidate();
        return nav.ForwardInRecords(s.File().Next(0, s.rec, r), r);
    }
    if (nCount == 0)
        return s.bOnRecord ? 1 : 0;
    if (!s.bOnRecord)
    {
        // From past the end, going back starts at the last record.
        if (nCount > 0 || !nav.Bottom())
            return 0;
        ++nCount;
    }
    // A record a walk by numbers read lacks the key of the order: the
    // order's own walk goes on from its key.
    if (s.nOrder > 0 && !s.pFile->HasKey(s.rec, s.nOrder))
        LoadWhole(s);
    // A deleted current record (just deleted, or reached by GoTo) has no key:
    // continue from the key it had.
    if (s.rec.bDeleted && s.nOrder > 0)
    {
        LoadWhole(s);
        s.KeepOrig();
        s.rec.aKey[static_cast<size_t>(s.nOrder - 1)] = s.pFile->ComputeKey(s.nOrder - 1, s.rec);
    }
    for (; nCount > 0; --nCount)
        if (!nav.StepForward())
            return 0;
    for (; nCount < 0; ++nCount)
        if (!nav.StepBackward())
            return 0;
    return 1;
}

int CDBView::GoTo(long nRecNo)
{
    SViewState& s = State();
    WritePending(s);
    CViewNav nav = Nav(*this, s);
    // Read again where the view stands on it untouched: as stored while
    // nothing was committed since it was read.
    if (nRecNo >= 1 && s.bOnRecord && s.rec.nRecNo == nRecNo && !s.bDirty && !s.bAppendPending &&
        s.File().RecordStands(s.rec))
    {
        nav.Stand(s.rec);
        return 1;
    }
    SRecord& r = nav.Candidate();
    qordb::CReadTransaction read(s.File());
    if (nRecNo >= 1 && s.File().ReadRecNoKnown(nRecNo, r))
    {
        nav.Stand(r);
        return 1;
    }
    nav.StandNowhere();
    return 0;
}

int CDBView::GoToAsWalked(long nRecNo)
{
    SViewState& s = State();
    WritePending(s);
    ApplyFields(s);
    CTableFile& f = s.File();
    // The record the view holds whole and as stored needs no read at all.
    if (nRecNo < 1 || f.ReadsAllColumns() || (s.bOnRecord && s.rec.nRecNo == nRecNo && s.rec.nColumnSet == 0))
        return GoTo(nRecNo);
    CViewNav nav = Nav(*this, s);
    SRecord& r = nav.Candidate();
    qordb::CReadTransaction read(f);
    // Without the order's key: it is stored after every field, so reading
    // it costs the whole row's header, and a walk over noted numbers seldom
    // asks for it (GetKey, a step or a change of order reads it then).
    if (f.ReadRecNoColumns(nRecNo, 0, r))
    {
        nav.StandTaking(r);
        return 1;
    }
    nav.StandNowhere();
    return 0;
}

int CDBView::GoTopOverRecords(long nFrom, long nTo)
{
    SViewState& s = State();
    WritePending(s);
    CViewNav nav = Nav(*this, s);
    qordb::CReadTransaction read(s.File());
    ApplyFields(s);
    s.nRecWalkAt = -1;
    // With unique on, the walk is one record a key, which numbers do not
    // tell.
    if (nav.Unique())
        return nav.Top();
    s.nRecWalkTo = nTo;
    SRecord& r = nav.Candidate();
    // The rows after the one before nFrom: the first of them read ahead
    // with those that follow.
    SRecord before;
    before.nRecNo = std::max(nFrom, 1L) - 1;
    return nav.ForwardInRecords(nFrom <= nTo && s.File().Next(0, before, r), r);
}

int CDBView::GoToRecordOf(CDBView& from)
{
    const long nRecNo = from.RecNo();
    SViewState& s = State();
    WritePending(s);
    const SViewState& f = from.State();
    // A record the chain just found, handed to the next view of its table:
    // while nothing was committed since it was read, it is what GoTo reads.
    if (&from != this && nRecNo >= 1 && s.pFile && f.pFile && f.bOnRecord && !f.bDirty && !f.bAppendPending &&
        !f.rec.bDeleted && f.rec.nRecNo == nRecNo && f.pFile->LendRecord(f.rec, *s.pFile))
    {
        Nav(*this, s).Stand(f.rec);
        return 1;
    }
    return GoTo(nRecNo);
}

long CDBView::RecNo() const
{
    SViewState& s = State();
    // An append not yet written gets its number now.
    if (s.bOnRecord && s.bAppendPending)
        WritePending(s);
    return s.bOnRecord ? s.rec.nRecNo : -1;
}

long CDBView::RecCount()
{
    CTableFile& f = State().File();
    qordb::CReadTransaction read(f);
    return f.CountLive();
}

long CDBView::GetNextRecNo()
{
    SViewState& s = State();
    if (s.bOnRecord && s.bAppendPending)
        WritePending(s);
    return s.File().NextRecNo();
}

bool CDBView::IsEof() const { return !State().bOnRecord; }

bool CDBView::IsDeleted() const
{
    const SViewState& s = State();
    return s.bOnRecord && s.rec.bDeleted;
}

// ---- reading ----------------------------------------------------------------

namespace {

// Splits "Link->REST" at the first arrow; false when there is none. Asked
// of every name read, nearly all without a dash: a search for the dash
// alone costs less than one for the two characters.
bool SplitLink(const char* pszName, std::string& strLink, std::string& strRest)
{
    const char* p = pszName ? std::strchr(pszName, '-') : nullptr;
    while (p && p[1] != '>')
        p = std::strchr(p + 1, '-');
    if (!p)
        return false;
    strLink.assign(pszName, static_cast<size_t>(p - pszName));
    strRest = p + 2;
    return true;
}

int FieldOrThrow(const SViewState& s, const char* pszName)
{
    if (pszName)
    {
        // The slots are probed from one picked by a hash of the name's
        // address: the names a layout asks on every record lie in objects
        // of one size, whose addresses share their low bits, and names that
        // took turns in one slot were looked up every time.
        auto& aSlots = const_cast<SViewState&>(s).aNameSlots;
        const size_t nMask = aSlots.size() - 1;
        const size_t nHome =
            static_cast<size_t>((reinterpret_cast<std::uintptr_t>(pszName) * 0x9E3779B97F4A7C15ull) >> 59) & nMask;
        SViewState::SNameSlot* pTarget = nullptr;
        for (size_t k = 0; k <= nMask; ++k)
        {
            SViewState::SNameSlot& slot = aSlots[(nHome + k) & nMask];
            if (!slot.psz)
            {
                if (!pTarget)
                    pTarget = &slot;
                break;
            }
            const auto current = [&] {
                return slot.nOpening == s.nOpening && s.pFile && slot.nSchema == s.pFile->SchemaGeneration();
            };
            if (slot.psz == pszName)
            {
                // The text as asked, compared exactly: the same text at the
                // same address is the same name.
                if (current() && std::strcmp(pszName, slot.strAsked.c_str()) == 0)
                    return slot.nField;
                pTarget = &slot;  // another name at this address, or another opening
                break;
            }
            if (!pTarget && !current())
                pTarget = &slot;
        }
        // Every slot holds another name of this opening: the one found
        // longest ago gives way (a block of a layout done with, say).
        if (!pTarget)
        {
            pTarget = &aSlots[0];
            for (SViewState::SNameSlot& slot : aSlots)
                if (slot.nFill < pTarget->nFill)
                    pTarget = &slot;
        }
        SViewState::SNameSlot& slot = *pTarget;
        const int n = s.File().Schema().FindField(qordb::Upper(pszName));
        if (n < 0)
            s.Fail(std::string("unknown field ") + pszName);
        slot.psz = pszName;
        slot.strAsked = pszName;
        slot.nField = n;
        slot.nOpening = s.nOpening;
        slot.nSchema = s.pFile->SchemaGeneration();
        slot.nFill = ++const_cast<SViewState&>(s).nNameFills;
        return n;
    }
    s.Fail("unknown field (none)");
}

// A field to be read from the current record: its position, the field read
// when the record was read without it.
int ReadField(SViewState& s, const char* pszName)
{
    const int n = FieldOrThrow(s, pszName);
    EnsureField(s, n);
    return n;
}

// The target view of link strLink positioned for the current record.
CDBViewOuter* LinkTarget(SViewState& s, const std::string& strLink)
{
    const std::string strUpper = qordb::Upper(strLink);
    auto it = s.mapLinks.find(strUpper);
    if (it == s.mapLinks.end())
    {
        const SLinkDef* pDef = nullptr;
        if (s.pDef)
            for (const auto& l : s.pDef->aLinks)
                if (qordb::Upper(l.pszName) == strUpper)
                    pDef = &l;
        if (!pDef)
            s.Fail("unknown link " + strLink);
        qordb::SLink link;
        link.pKey = std::make_unique<CExpression>(pDef->pszKeyExpression, s.File().Schema().VariablesWithAliases());
        link.pTarget.reset(pDef->pfnNewTarget());
        if (!link.pTarget)
            s.Fail("link " + strLink + " has no target view");
        // Only read through the link: read only, so it learns its fields.
        link.pTarget->MustUse(0, 1);
        it = s.mapLinks.emplace(strUpper, std::move(link)).first;
    }
    qordb::SLink& link = it->second;
    CDBViewOuter* pTarget = link.pTarget.get();
    if (!s.bOnRecord)
    {
        // No record here: the target stands on none either.
        pTarget->GoTo(-1);
        link.nLastTargetRecNo = -2;
        return pTarget;
    }
    const qordb::SSchema& schema = s.pFile->Schema();
    std::string strKey = link.pKey->EvaluateText([&](int n) {
        EnsureField(s, schema.VariableField(n));
        return s.pFile->Value(s.rec, n);
    });
    const int nKeyLength = pTarget->GetKeyLength();
    if (nKeyLength > 0)
        qordb::CutText(strKey, static_cast<size_t>(nKeyLength));
    SViewState& t = SViewState::Of(*pTarget);
    CTableFile& target = t.File();
    // The targets read before stand only while nobody has committed since:
    // the same key as last time reads again after a commit as another does.
    const bool bStands = !link.aRecent.empty() && !t.bDirty && target.StampStands(link.stamp);
    if (bStands && strKey == link.strLastKey && pTarget->RecNo() == link.nLastTargetRecNo)
        return pTarget;
    if (bStands)
    {
        for (const qordb::SLink::SRecent& recent : link.aRecent)
            if (recent.strKey == strKey)
            {
                CViewNav nav{t, *pTarget};
                if (recent.bFound)
                    nav.Stand(recent.rec);
                else
                    nav.StandNowhere();
                link.strLastKey = strKey;
                link.nLastTargetRecNo = pTarget->RecNo();
                return pTarget;
            }
    }
    else
    {
        link.aRecent.clear();
        link.nNextRecent = 0;
    }
    if (link.aRecent.empty())
        link.stamp = target.Stamp();  // before the seek: a commit after it only makes them look stale
    (void)pTarget->Seek(strKey.c_str());
    link.strLastKey = strKey;
    link.nLastTargetRecNo = pTarget->RecNo();
    constexpr size_t kRecentTargets = 8;
    if (link.aRecent.size() < kRecentTargets)
        link.aRecent.emplace_back();
    qordb::SLink::SRecent& slot = link.aRecent[link.nNextRecent];
    link.nNextRecent = (link.nNextRecent + 1) % kRecentTargets;
    slot.strKey = strKey;
    slot.bFound = t.bOnRecord;
    if (t.bOnRecord)
        slot.rec = t.rec;
    return pTarget;
}

}  // namespace

CText CDBView::GetString(const char* pszName, int nTrim)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetString(strRest.c_str(), nTrim);
    const int n = ReadField(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    std::string v;
    const size_t i = static_cast<size_t>(n);
    const bool bOn = s.bOnRecord;
    // A text field as read (at its width): trimmed without copies, the
    // common case of a walk's every record.
    if (f.cType == 'C' && bOn && nTrim && s.rec.aText[i].size() == static_cast<size_t>(f.nWidth))
    {
        const std::string& t = s.rec.aText[i];
        size_t b = 0, e = t.size();
        while (b < e && (t[b] == ' ' || t[b] == '\t'))
            ++b;
        // A wide field (a name) holds mostly the blanks it is padded with:
        // passed over eight at a time.
        e = b + qordb::WithoutTrailingBlanks(t.data() + b, e - b);
        while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t' || t[e - 1] == '\0'))
            --e;
        return CText(t.substr(b, e - b));
    }
    switch (f.cType)
    {
    case 'N':
        v = FormatNumber(bOn ? s.rec.aNumber[i] : 0.0, f.nWidth, f.nDecimals);
        break;
    case 'L':
        v = bOn && s.rec.aNumber[i] != 0 ? "T" : "F";
        break;
    case 'D':
        v = bOn ? s.rec.aText[i] : std::string();
        v.resize(8, ' ');
        break;
    case 'C':
        v = qordb::FitText(bOn ? s.rec.aText[i] : std::string(), static_cast<size_t>(f.nWidth));
        break;
    default:
        v = bOn ? s.rec.aText[i] : std::string();
    }
    return CText(nTrim ? AllTrim(v) : v);
}

long CDBView::GetLong(const char* pszName) { return std::lround(GetDouble(pszName)); }

double CDBView::GetDouble(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetDouble(strRest.c_str());
    const int n = ReadField(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    if (!s.bOnRecord)
        return 0;
    if (f.cType == 'N' || f.cType == 'L')
        return s.rec.aNumber[static_cast<size_t>(n)];
    return std::strtod(s.rec.aText[static_cast<size_t>(n)].c_str(), nullptr);
}

bool CDBView::GetBool(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetBool(strRest.c_str());
    const int n = ReadField(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    if (!s.bOnRecord)
        return false;
    if (f.cType == 'N' || f.cType == 'L')
        return s.rec.aNumber[static_cast<size_t>(n)] != 0;
    const std::string v = AllTrim(s.rec.aText[static_cast<size_t>(n)]);
    return v == "T" || v == "Y" || v == ".T.";
}

CDate CDBView::GetDate(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetDate(strRest.c_str());
    const int n = ReadField(s, pszName);
    return s.bOnRecord ? CDate::FromStored(s.rec.aText[static_cast<size_t>(n)]) : CDate();
}

int CDBView::GetFieldLength(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetFieldLength(strRest.c_str());
    const int n = s.File().Schema().FindField(qordb::Upper(pszName ? pszName : ""));
    return n < 0 ? 0 : s.pFile->Schema().aFields[static_cast<size_t>(n)].nWidth;
}

int CDBView::GetFieldDecimals(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetFieldDecimals(strRest.c_str());
    const int n = s.File().Schema().FindField(qordb::Upper(pszName ? pszName : ""));
    return n < 0 ? 0 : s.pFile->Schema().aFields[static_cast<size_t>(n)].nDecimals;
}

char CDBView::GetFieldType(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetFieldType(strRest.c_str());
    const int n = s.File().Schema().FindField(qordb::Upper(pszName ? pszName : ""));
    return n < 0 ? '\0' : s.pFile->Schema().aFields[static_cast<size_t>(n)].cType;
}

int CDBView::GetFieldCount() const { return static_cast<int>(State().File().Schema().aFields.size()); }

CText CDBView::GetFieldName(int nField) const
{
    const auto& a = State().File().Schema().aFields;
    return nField >= 0 && nField < static_cast<int>(a.size()) ? CText(a[static_cast<size_t>(nField)].strName) : CText();
}

// ---- writing ------------------------------------------------------------------

namespace {

void RequireWritable(SViewState& s)
{
    s.File();
    if (s.nMode == 0)
        s.Fail("the table is open read only");
    if (s.bLogRefused)
        s.Fail("the change log could not be opened, so nothing may be written");
}

void RequireRecord(SViewState& s, const char* pszWhat)
{
    if (!s.bOnRecord)
        s.Fail(std::string(pszWhat) + ": there is no current record");
}

bool Logging(const SViewState& s) { return s.bLogEnabled && s.bLogOpen; }

// The text the change log shows for field n of r.
std::string LogValue(const SViewState& s, const SRecord& r, size_t n)
{
    const auto& f = s.pFile->Schema().aFields[n];
    switch (f.cType)
    {
    case 'N': return AllTrim(FormatNumber(r.aNumber[n], f.nWidth, f.nDecimals));
    case 'L': return r.aNumber[n] != 0 ? "T" : "F";
    default: return qordb::StoreText(r.aText[n]);
    }
}

}  // namespace

// A view about to change while a CDBTransaction is open on its connection
// joins it, so that a rollback can put it back.
static void Participate(SViewState& s)
{
    if (!s.pFile)
        return;
    qordb::CConnection& c = s.pFile->Conn();
    if (c.nTxDepth > 0)
        c.Join(s);
}

static void WritePending(SViewState& s)
{
    if (!s.bDirty || !s.bOnRecord || !s.pFile)
        return;
    RequireWritable(s);
    Participate(s);
    // The change and its log records: one transaction.
    qordb::CWriteScope tx(*s.pFile, "write");
    std::vector<CChangeLog::SEntry> aEntries;
    if (s.bAppendPending)
    {
        try
        {
            s.pFile->Insert(s.rec);
        }
        catch (...)
        {
            s.rec.nRecNo = 0;
            throw;
        }
        if (Logging(s))
            aEntries.push_back({'A', s.rec.nRecNo, {}, {}, {}});
    }
    if (Logging(s))
    {
        const SRecord& orig = s.Orig();
        for (size_t i = 0; i < s.pFile->Schema().aFields.size(); ++i)
        {
            // A value as it was shows as it was: only a changed one is formatted.
            if (orig.aText[i] == s.rec.aText[i] && orig.aNumber[i] == s.rec.aNumber[i])
                continue;
            const std::string strOld = LogValue(s, orig, i), strNew = LogValue(s, s.rec, i);
            if (strOld != strNew)
                aEntries.push_back({'E', s.rec.nRecNo, s.pFile->Schema().aFields[i].strName, strOld, strNew});
        }
    }
    try
    {
        if (!aEntries.empty())
            s.log.Write(s.TableName(), aEntries);
        if (!s.bAppendPending)
            s.pFile->Update(s.rec, s.Orig());
        s.JournalWritten(s.bAppendPending);
        tx.Commit();
    }
    catch (...)
    {
        if (s.bAppendPending)
            s.rec.nRecNo = 0;
        throw;
    }
    s.OrigIsRec();
    s.bDirty = false;
    s.bAppendPending = false;
}

void qordb::FlushView(SViewState& s) { WritePending(s); }

std::shared_ptr<qordb::CConnection> qordb::ConnectionOf(CDBView& view)
{
    SViewState& s = SViewState::Of(view);
    if (s.pFile)
        return s.pFile->Connection();
    const qordb::STableLocation loc = CTableFile::Resolve(s.Directory(), s.FileName());
    std::shared_ptr<qordb::CConnection> p = qordb::CConnection::ForThread(loc.strDbPath, loc.bLibrary);
    // A temporary table's connection made now stays with its view.
    if (!loc.bLibrary && s.Directory() == qordb::SessionTempDirectory() &&
        std::find(s.aKeep.begin(), s.aKeep.end(), p) == s.aKeep.end())
        s.aKeep.push_back(p);
    return p;
}

void qordb::RestoreView(SViewState& s, const STxParticipant& p)
{
    ++s.nStands;
    s.rec = p.rec;
    s.OrigIsRec();
    s.bOnRecord = p.bOnRecord;
    s.bDirty = false;
    s.bAppendPending = false;
    if (!s.bOnRecord)
        s.rec.nRecNo = -1;
    if (s.pFile)
        s.pFile->InvalidateReadAhead();
}

namespace
{
std::mutex s_testFaultMutex;
// Upper-case table name -> calls still to fail, for the tests' refused
// appends and refused change logs.
std::map<std::string, int> s_mapAppendFaults;
std::map<std::string, int> s_mapLogFaults;
// Upper-case table name -> appends still to pass before one throws.
std::map<std::string, int> s_mapAppendThrows;
// Upper-case table name -> the index number whose next creation fails.
std::map<std::string, int> s_mapIndexFaults;

// The table's name, upper case, without folder or extension.
std::string UpperName(const char* psz)
{
    std::string str = psz ? psz : "";
    if (const auto nSlash = str.find_last_of("/\\"); nSlash != std::string::npos)
        str.erase(0, nSlash + 1);
    if (const auto nDot = str.find('.'); nDot != std::string::npos)
        str.erase(nDot);
    for (char& c : str)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return str;
}

bool ConsumeFault(std::map<std::string, int>& mapFaults, const CText& strTable)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    if (mapFaults.empty())
        return false;
    auto it = mapFaults.find(UpperName(strTable.c_str()));
    if (it == mapFaults.end())
        return false;
    if (--it->second <= 0)
        mapFaults.erase(it);
    return true;
}

bool ConsumeIndexFault(const CText& strTable, int nIndex)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    auto it = s_mapIndexFaults.find(UpperName(strTable.c_str()));
    if (it == s_mapIndexFaults.end() || it->second != nIndex)
        return false;
    s_mapIndexFaults.erase(it);
    return true;
}

void SetFault(std::map<std::string, int>& mapFaults, const char* pszTable, int nCount)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    if (nCount > 0)
        mapFaults[UpperName(pszTable)] = nCount;
    else
        mapFaults.erase(UpperName(pszTable));
}
} // namespace

bool qordb::ConsumeIndexFaultForTest(const std::string& strTable, int nIndex)
{
    return ConsumeIndexFault(CText(strTable.c_str()), nIndex);
}

void CDBView::FailIndexCreationForTest(const char* pszTable, int nIndex)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    if (nIndex > 0)
        s_mapIndexFaults[UpperName(pszTable)] = nIndex;
    else
        s_mapIndexFaults.erase(UpperName(pszTable));
}

void CDBView::FailAppendsForTest(const char* pszTable, int nCount)
{
    SetFault(s_mapAppendFaults, pszTable, nCount);
}


void CDBView::ThrowOnAppendForTest(const char* pszTable, int nPassing)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    if (nPassing >= 0)
        s_mapAppendThrows[UpperName(pszTable)] = nPassing;
    else
        s_mapAppendThrows.erase(UpperName(pszTable));
}

void CDBView::SetLibraryTables(std::vector<const STableDef*> (*pfnTables)())
{
    qordb::CTableFile::SetLibraryTables(pfnTables);
}

void CDBView::FailLogOpensForTest(const char* pszTable, int nCount)
{
    SetFault(s_mapLogFaults, pszTable, nCount);
}

bool CDBView::AppendBlank()
{
    SViewState& s = State();
    if (ConsumeFault(s_mapAppendFaults, GetName()))
        return false;
    {
        std::lock_guard<std::mutex> lock(s_testFaultMutex);
        if (!s_mapAppendThrows.empty())
            if (auto it = s_mapAppendThrows.find(UpperName(GetName().c_str())); it != s_mapAppendThrows.end())
            {
                if (it->second-- <= 0)
                {
                    s_mapAppendThrows.erase(it);
                    throw CQorException(4, (GetName() + ": append failed (test fault)").c_str());
                }
            }
    }
    WritePending(s);
    RequireWritable(s);
    Participate(s);
    // Written with the fields given next (ReplaceRecord, a move, Unlock,
    // Close, RecNo), as one commit.
    SRecord r = s.pFile->Blank();
    r.nRecNo = 0;
    Nav(*this, s).Stand(r);
    s.bAppendPending = true;
    s.bDirty = true;
    return true;
}

bool CDBView::AppendRecords(std::vector<SRecord>& aRecords, size_t nCount)
{
    SViewState& s = State();
    nCount = std::min(nCount, aRecords.size());
    if (nCount == 0)
        return true;
    if (ConsumeFault(s_mapAppendFaults, GetName()))
        return false;
    // The records before the one a test fault throws on are written, as
    // they would be one by one.
    size_t nBeforeThrow = nCount;
    {
        std::lock_guard<std::mutex> lock(s_testFaultMutex);
        if (!s_mapAppendThrows.empty())
            if (auto it = s_mapAppendThrows.find(UpperName(GetName().c_str())); it != s_mapAppendThrows.end())
            {
                if (static_cast<size_t>(std::max(it->second, 0)) < nCount)
                {
                    nBeforeThrow = static_cast<size_t>(std::max(it->second, 0));
                    s_mapAppendThrows.erase(it);
                }
                else
                    it->second -= static_cast<int>(nCount);
            }
    }
    WritePending(s);
    RequireWritable(s);
    if (Logging(s))
        s.Fail("a table that logs its changes takes its records one by one");
    Participate(s);
    s.pFile->InsertMany(aRecords, nBeforeThrow);
    if (nBeforeThrow < nCount)
        throw CQorException(4, (GetName() + ": append failed (test fault)").c_str());
    return true;
}

void CDBView::Replace(const char* pszName, const char* pszValue)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    RequireRecord(s, "Replace");
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    const size_t i = static_cast<size_t>(n);
    const std::string v = pszValue ? pszValue : "";
    auto refuse = [&](const char* pszKind) {
        s.Fail("field " + f.strName + " takes " + pszKind + ", not \"" + v + "\"");
    };
    LoadWhole(s);
    s.KeepOrig();
    switch (f.cType)
    {
    case 'C':
        s.rec.aText[i] = qordb::FitText(v, static_cast<size_t>(f.nWidth));
        break;
    case 'N':
    {
        double d;
        if (!ParseNumber(v.c_str(), d))
            refuse("a number");
        s.rec.aNumber[i] = qordb::RoundTo(d, f.nDecimals);
        break;
    }
    case 'D':
    {
        const std::string t = AllTrim(v);
        CDate date;
        if (t.empty())
            s.rec.aText[i].clear();
        else if (t.size() == 8 && date.Import(t.c_str(), -1) && date.IsValid())
            s.rec.aText[i] = t;
        else
            refuse("a date (YYYYMMDD or blank)");
        break;
    }
    case 'L':
    {
        const std::string t = qordb::Upper(AllTrim(v));
        if (t == "T" || t == ".T." || t == "Y" || t == "1" || t == "TRUE")
            s.rec.aNumber[i] = 1;
        else if (t == "F" || t == ".F." || t == "N" || t == "0" || t == "FALSE" || t.empty())
            s.rec.aNumber[i] = 0;
        else
            refuse("\"T\" or \"F\"");
        break;
    }
    default:
        s.rec.aText[i] = v;
    }
    if (!s.bDirty)
        Participate(s);
    s.bDirty = true;
}

void CDBView::Replace(const char* pszName, int nValue) { Replace(pszName, static_cast<long>(nValue)); }

void CDBView::Replace(const char* pszName, long nValue)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    const char cType = s.pFile->Schema().aFields[static_cast<size_t>(n)].cType;
    if (cType == 'L')
        Replace(pszName, nValue != 0);
    else
        Replace(pszName, std::to_string(nValue).c_str());
}

void CDBView::Replace(const char* pszName, double dValue)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    RequireRecord(s, "Replace");
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    if (f.cType == 'N')
    {
        if (!s.bDirty)
            Participate(s);
        LoadWhole(s);
        s.KeepOrig();
        s.rec.aNumber[static_cast<size_t>(n)] = qordb::RoundTo(dValue, f.nDecimals);
        s.bDirty = true;
    }
    else if (f.cType == 'L')
        Replace(pszName, dValue != 0);
    else
    {
        char sz[64];
        std::snprintf(sz, sizeof sz, "%.10g", dValue);
        Replace(pszName, sz);
    }
}

void CDBView::Replace(const char* pszName, bool bValue)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    if (f.cType == 'N' || f.cType == 'D')
        s.Fail("field " + f.strName + " does not take a logical value");
    Replace(pszName, bValue ? "T" : "F");
}

void CDBView::Replace(const char* pszName, const CDate& date)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    if (f.cType != 'D' && f.cType != 'C')
        s.Fail("field " + f.strName + " does not take a date");
    Replace(pszName, date.IsEmpty() ? "" : date.DtoS().c_str());
}

void CDBView::ReplaceRecord() { WritePending(State()); }

void CDBView::Delete()
{
    SViewState& s = State();
    WritePending(s);
    RequireWritable(s);
    RequireRecord(s, "Delete");
    if (s.rec.bDeleted)
        return;
    Participate(s);
    qordb::CWriteScope tx(*s.pFile, "delete");
    if (Logging(s))
        s.log.Write(s.TableName(), {{'D', s.rec.nRecNo, {}, {}, {}}});
    s.pFile->SetDeleted(s.rec, true);
    try
    {
        s.JournalDeleted();
    }
    catch (...)
    {
        s.rec.bDeleted = false;
        throw;
    }
    tx.Commit();
    s.OrigIsRec();
}

int CDBView::Recall(long nRecNo)
{
    SViewState& s = State();
    WritePending(s);
    RequireWritable(s);
    if (nRecNo < 0)
        nRecNo = s.bOnRecord ? s.rec.nRecNo : -1;
    SRecord r;
    if (nRecNo < 1 || !s.pFile->ReadRecNo(nRecNo, r))
        return 0;
    if (r.bDeleted)
    {
        Participate(s);
        qordb::CWriteScope tx(*s.pFile, "recall");
        if (Logging(s))
            s.log.Write(s.TableName(), {{'R', nRecNo, {}, {}, {}}});
        s.pFile->SetDeleted(r, false);
        tx.Commit();
    }
    if (s.bOnRecord && s.rec.nRecNo == nRecNo)
        Nav(*this, s).Stand(r);
    return 1;
}

void CDBView::Pack()
{
    SViewState& s = State();
    WritePending(s);
    RequireWritable(s);
    Participate(s);
    qordb::CWriteScope tx(*s.pFile, "pack");
    if (Logging(s))
        s.log.Write(s.TableName(), {{'P', 0, {}, {}, {}}});
    s.pFile->Pack();
    tx.Commit();
    if (s.bOnRecord && s.rec.bDeleted)
        Nav(*this, s).StandNowhere();
}

void CDBView::Zap()
{
    SViewState& s = State();
    s.bDirty = false;
    s.bAppendPending = false;
    RequireWritable(s);
    Participate(s);
    qordb::CWriteScope tx(*s.pFile, "zap");
    if (Logging(s))
        s.log.Write(s.TableName(), {{'Z', 0, {}, {}, {}}});
    s.pFile->Zap();
    tx.Commit();
    Nav(*this, s).StandNowhere();
}

void CDBView::ReIndex(int nIndex, IProgress* pProgress)
{
    SViewState& s = State();
    WritePending(s);
    s.File().ReIndex(nIndex < 0 ? -1 : nIndex - 1, pProgress);
    if (s.bOnRecord)
    {
        SRecord r;
        if (s.pFile->ReadRecNo(s.rec.nRecNo, r))
            Nav(*this, s).Stand(r);
    }
}

void CDBView::Rebuild(IProgress* pProgress)
{
    if (State().nPackTable)
        Pack();
    ReIndex(-1, pProgress);
}

int CDBView::EraseTable(int)
{
    SViewState& s = State();
    Close();
    s.aKeep.clear();
    const std::string strDir = s.Directory(), strFile = s.FileName();
    ::unlink(CTableFile::Resolve(strDir, strFile).strLockFile.c_str());
    return CTableFile::Erase(strDir, strFile, s.TableName()) ? 1 : 0;
}

void CDBView::Flush() { WritePending(State()); }

int CDBView::CreateTable(const std::vector<CDBField*>& aFields)
{
    std::vector<CDBField> a;
    for (const CDBField* p : aFields)
        if (p)
            a.push_back(*p);
    return CreateTable(a);
}

int CDBView::CreateTable(const std::vector<CDBField>& aFields)
{
    SViewState& s = State();
    Close();
    std::vector<qordb::SFieldInfo> aInfo;
    for (const CDBField& f : aFields)
    {
        const char c = f.GetType();
        if (c != 'C' && c != 'N' && c != 'D' && c != 'L' && c != 'M')
            s.Fail("field " + f.GetName().str() + " has an unknown kind");
        aInfo.push_back({f.GetName().str(), c, c == 'D' ? 8 : c == 'L' ? 1 : f.GetWidth(), f.GetDecimals()});
    }
    try
    {
        CTableFile::Create(s.Directory(), s.FileName(), s.TableName(), aInfo, {}, s.bTrimKeys);
    }
    catch (const CException&)
    {
        return 0;
    }
    return 1;
}

int CDBView::CreateIndex(const char* pszIndexFile, char cKeyType, const char* pszExpression, int nKeyLength)
{
    SViewState& s = State();
    if (cKeyType != 'C' && cKeyType != 'c')
        s.Fail("index keys are texts ('C')");
    // ".X1" .. ".X9" name the index number; otherwise the next one.
    int nNumber = -1;
    const std::string strFile = pszIndexFile ? pszIndexFile : "";
    const size_t nDot = strFile.rfind('.');
    if (nDot != std::string::npos && nDot + 3 == strFile.size() && (strFile[nDot + 1] == 'X' || strFile[nDot + 1] == 'x') &&
        std::isdigit(static_cast<unsigned char>(strFile[nDot + 2])))
        nNumber = strFile[nDot + 2] - '1';
    std::unique_ptr<CTableFile> pOwn;
    CTableFile* pFile = s.pFile.get();
    if (!pFile)
    {
        pOwn = std::make_unique<CTableFile>(s.Directory(), s.FileName(), s.TableName());
        pOwn->Open(nullptr);
        pFile = pOwn.get();
    }
    if (nNumber < 0)
        nNumber = static_cast<int>(pFile->Schema().aIndexes.size());
    if (ConsumeIndexFault(GetName(), nNumber + 1))
        s.Fail("the index " + strFile + " could not be created (test fault)");
    pFile->AddIndex(pszExpression ? pszExpression : "", nKeyLength, nNumber);
    s.InvalidateBounds();  // a replaced index has other terms
    return 1;
}

void CDBView::SetNumberOfIndices(int nCount) { State().nIndexCount = nCount; }

int CDBView::GetNumberOfIndices() const
{
    const SViewState& s = State();
    if (s.pFile)
        return static_cast<int>(s.pFile->Schema().aIndexes.size());
    return s.nIndexCount >= 0 ? s.nIndexCount : (s.pDef ? static_cast<int>(s.pDef->aIndexes.size()) : 0);
}

void CDBView::SetPackTable(int bPack) { State().nPackTable = bPack; }
int CDBView::GetPackTable() const { return State().nPackTable; }

// ---- locks ----------------------------------------------------------------------

int CDBView::Lock(int, long nRecord)
{
    SViewState& s = State();
    s.File();
    CLockTable& locks = CLockTable::Instance();
    if (s.bPrivate)
    {
        // Nobody else writes a temporary table of this process: the lock is
        // the view's own note, and the record as read stays as stored.
        if (nRecord == -2)
        {
            if (!s.bTableLock && !TakePrivateTableLock(s.strLockFile, this))
                return 0;
            s.bTableLock = true;
            return 1;
        }
        if (nRecord == -1)
            nRecord = RecNo();
        if (nRecord < 1 || PrivateTableLockedByOther(s.strLockFile, this))
            return 0;
        s.setRecordLocks.insert(nRecord);
        return 1;
    }
    if (nRecord == -2)
    {
        if (s.bTableLock)
            return 1;
        s.bTableLock = locks.TryLock(s.strLockFile, CLockTable::kTableByte, true, this);
        return s.bTableLock ? 1 : 0;
    }
    if (nRecord == -1)
        nRecord = RecNo();
    if (nRecord < 1)
        return 0;
    if (s.setRecordLocks.count(nRecord))
        return 1;
    if (!locks.TryLock(s.strLockFile, CLockTable::kTableByte, false, this))
        return 0;
    if (!locks.TryLock(s.strLockFile, CLockTable::kRecordBase + nRecord, true, this))
    {
        locks.Unlock(s.strLockFile, CLockTable::kTableByte, false, this);
        return 0;
    }
    s.setRecordLocks.insert(nRecord);
    // What was read before the lock may be old: another workstation may have
    // changed or deleted the record meanwhile. Read it again.
    // A record read since the last commit anywhere and the last write of
    // this connection (inside a batch's transaction, say) is as stored.
    if (s.bOnRecord && s.rec.nRecNo == nRecord && !s.bDirty && !s.pFile->RecordStands(s.rec))
    {
        qordb::CReadTransaction read(*s.pFile);
        SRecord r;
        if (s.pFile->ReadRecNoKnown(nRecord, r))
            Nav(*this, s).Stand(r);
        else
        {
            s.rec.bDeleted = true;  // packed away
            if (!s.bOrigIsRec)
                s.orig.bDeleted = true;
        }
    }
    return 1;
}

void CDBView::Unlock(long nRecord)
{
    SViewState& s = State();
    if (!s.pFile)
        return;
    WritePending(s);
    CLockTable& locks = CLockTable::Instance();
    if (s.bPrivate)
    {
        if (nRecord == -2)
        {
            if (s.bTableLock)
                ReleasePrivateTableLock(s.strLockFile, this);
            s.bTableLock = false;
        }
        else if (nRecord == -1)
            s.setRecordLocks.clear();
        else
            s.setRecordLocks.erase(nRecord);
        return;
    }
    if (nRecord == -2)
    {
        if (s.bTableLock)
            locks.Unlock(s.strLockFile, CLockTable::kTableByte, true, this);
        s.bTableLock = false;
        return;
    }
    std::vector<long> aRelease;
    if (nRecord == -1)
    {
        // The current record's lock; when the view has moved off the record
        // it locked, the locks it holds (so a lock is never stranded).
        if (s.bOnRecord && s.setRecordLocks.count(s.rec.nRecNo))
            aRelease.push_back(s.rec.nRecNo);
        else
            aRelease.assign(s.setRecordLocks.begin(), s.setRecordLocks.end());
    }
    else if (s.setRecordLocks.count(nRecord))
        aRelease.push_back(nRecord);
    for (long n : aRelease)
    {
        locks.Unlock(s.strLockFile, CLockTable::kRecordBase + n, true, this);
        locks.Unlock(s.strLockFile, CLockTable::kTableByte, false, this);
        s.setRecordLocks.erase(n);
    }
}

int CDBView::LogicalLock(int)
{
    SViewState& s = State();
    s.File();
    if (!s.bLogicalLock)
        s.bLogicalLock =
            s.bPrivate || CLockTable::Instance().TryLock(s.strLockFile, CLockTable::kLogicalByte, true, this);
    return s.bLogicalLock ? 1 : 0;
}

void CDBView::LogicalUnlock()
{
    SViewState& s = State();
    if (s.bLogicalLock && !s.bPrivate)
        CLockTable::Instance().Unlock(s.strLockFile, CLockTable::kLogicalByte, true, this);
    s.bLogicalLock = false;
}

// ---- change log -------------------------------------------------------------------

bool CDBView::OpenLogFile(const char* pszTitle)
{
    SViewState& s = State();
    if (!s.bLogEnabled)
        return true;
    WritePending(s);
    bool bOk = !CChangeLog::IsOpenRefusedForTesting(s.TableName()) && !ConsumeFault(s_mapLogFaults, GetName()) &&
               s.log.Open(s.Directory());
    if (bOk)
    {
        try
        {
            s.log.Write(s.TableName(), {{'O', 0, {}, {}, pszTitle ? pszTitle : ""}});
        }
        catch (const CException&)
        {
            bOk = false;
        }
    }
    s.bLogOpen = bOk;
    s.bLogRefused = !bOk;
    s.strLogTitle = bOk && pszTitle ? pszTitle : "";
    return bOk;
}

void CDBView::CloseLogFile()
{
    SViewState& s = State();
    if (!s.bLogOpen && !s.bLogRefused)
        return;
    std::exception_ptr pError;
    try
    {
        if (s.bLogOpen)
        {
            WritePending(s);
            s.log.Write(s.TableName(), {{'C', 0, {}, {}, {}}});
        }
    }
    catch (...)
    {
        pError = std::current_exception();
    }
    s.bLogOpen = false;
    s.bLogRefused = false;
    s.strLogTitle.clear();
    s.log.Close();
    if (pError)
        std::rethrow_exception(pError);
}

void CDBView::SetLogFile(int bLog) { State().bLogEnabled = bLog; }
int CDBView::GetLogFile() const { return State().bLogEnabled; }

void CDBView::SetOperatorProvider(std::function<long()> fnOperator)
{
    CChangeLog::SetOperatorProvider(std::move(fnOperator));
}

// ---- hooks --------------------------------------------------------------------------

int CDBView::PassFilter() { return 1; }

void CDBView::OnRecordWritten(bool) {}

void CDBView::OnRecordDeleted() {}

double CDBView::GetDoubleBeforeWrite(const char* pszName) const
{
    const SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    const SRecord& r = s.Orig();
    return static_cast<size_t>(n) < r.aNumber.size() ? r.aNumber[static_cast<size_t>(n)] : 0;
}

bool CDBView::GetLogTitle(CText& strTitle) const
{
    const SViewState& s = State();
    if (!Logging(s))
        return false;
    strTitle = CText(s.strLogTitle);
    return true;
}

CDBViewOuter* CDBView::NewView()
{
    const SViewState& s = State();
    CDBViewOuter* p = s.pDef ? new CDBViewOuter(*s.pDef) : new CDBViewOuter();
    CopyViewSettingsTo(*p);
    return p;
}

CDBViewOuter* CDBView::NewReader()
{
    return nullptr;
}

void CDBView::CopyViewSettingsTo(CDBView& target) const
{
    const SViewState& s = State();
    SViewState& t = target.State();
    if (&s == &t)
        return;
    t.strName = s.strName;
    t.strDir = s.strDir;
    t.strAlias = s.strAlias;
    t.strExtension = s.strExtension;
    t.nIndexCount = s.nIndexCount;
    t.nPackTable = s.nPackTable;
    t.bLogEnabled = s.bLogEnabled;
    // An open target keeps its order only when its file has the index.
    if (t.pFile && s.nOrder > static_cast<int>(t.pFile->Schema().aIndexes.size()))
        t.Fail("there is no index " + std::to_string(s.nOrder));
    t.nOrder = s.nOrder;
    t.aPrefix = s.aPrefix;
    t.strLower = s.strLower;
    t.strUpper = s.strUpper;
    t.bFilterActive = s.bFilterActive;
    t.bRecRange = s.bRecRange;
    t.nRecFrom = s.nRecFrom;
    t.nRecTo = s.nRecTo;
    t.nUnique = s.nUnique;
    t.pbAbort = s.pbAbort;
    t.InvalidateBounds();
}

int CDBView::HookView(CDBView* pLinkView, const char* pszKey, long* pnPositions)
{
    if (!pLinkView)
        return 0;
    const long nHere = RecNo();
    if (pnPositions && pnPositions[0] == nHere && nHere != -1 && pnPositions[1] > 0)
    {
        if (pLinkView->RecNo() == pnPositions[1])
            return 1;
        return pLinkView->GoTo(pnPositions[1]);
    }
    const int bFound = pLinkView->Seek(pszKey ? pszKey : "");
    if (pnPositions)
    {
        pnPositions[0] = nHere;
        pnPositions[1] = bFound ? pLinkView->RecNo() : -1;
    }
    return bFound;
}

void CDBView::SetFieldList(const std::vector<CText>& aNames)
{
    SViewState& s = State();
    s.bToldFields = !aNames.empty();
    for (const CText& strName : aNames)
        s.aToldNames.push_back(qordb::Upper(strName.str()));
    if (!s.pFile)
        return;
    const qordb::SSchema& schema = s.pFile->Schema();
    if (!s.bToldFields)
    {
        // Every field again.
        s.aAsked.assign(schema.aFields.size(), 0);
        s.nAskedCount = 0;
        s.pFile->ReadColumns({});
        s.nAskedApplied = ++s.nAskedChanges;
        return;
    }
    for (const std::string& strName : s.aToldNames)
        if (const int n = schema.FindField(strName); n >= 0)
            Asked(s, n);
    s.aToldNames.clear();
}

void CDBView::SetAbortPtr(bool* pbAbort) { State().pbAbort = pbAbort; }

bool CDBView::IsAborting() const
{
    const bool* p = State().pbAbort;
    return p && *p;
}

// ---- CDBViewOuter ---------------------------------------------------------------------

CText CDBViewOuter::AddItem(const char*)
{
    return {};
}

CDBViewOuter* CDBViewOuter::Copy()
{
    const SViewState& s = State();
    std::unique_ptr<CDBViewOuter> p(NewView());
    if (s.pFile)
    {
        p->MustUse(s.nMode >= 2 ? 1 : s.nMode, 1);
        p->SetOrderTo(s.nOrder);
        if (s.bOnRecord)
            (void)p->GoTo(RecNo());
    }
    return p.release();
}

CText CDBViewOuter::GetPathPrefix() { return CText(".\\LZEMAR"); }

namespace {

std::string SqlName(const CText& strTable)
{
    std::string s = strTable.str();
    const size_t nSlash = s.find_last_of("/\\");
    if (nSlash != std::string::npos)
        s.erase(0, nSlash + 1);
    const size_t nDot = s.rfind('.');
    if (nDot != std::string::npos)
        s.resize(nDot);
    return qordb::Upper(s);
}

}  // namespace

void CDBViewOuter::ExportTables(const std::vector<CText>& aTables, const char* pszFile)
{
    std::vector<std::string> a;
    for (const CText& s : aTables)
        a.push_back(SqlName(s));
    qordb::ExportTables(a, pszFile ? pszFile : "");
}

bool CDBViewOuter::CheckTable(const char* pszTable, CText& strProblem)
{
    std::string strText;
    const bool bOk = qordb::CheckTable(SqlName(pszTable ? CText(pszTable) : CText()), strText);
    strProblem = strText;
    return bOk;
}

void CDBViewOuter::ImportTables(const char* pszFile, const std::vector<CText>& aTables)
{
    std::vector<std::string> a;
    for (const CText& s : aTables)
        a.push_back(SqlName(s));
    qordb::ImportTables(pszFile ? pszFile : "", a);
}
