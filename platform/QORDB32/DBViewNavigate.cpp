// CDBView, seeking and moving: Seek and its kin, Skip, GoTo and the walks
// by record numbers, each through the view's navigation (internal/
// ViewNav.h), which keeps to the view's key range, record range, filter
// and unique setting. Apart from the rest because a walk's every step
// passes here.
#include "QORDB32/DBView.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/LockTable.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableTransfer.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/ViewNav.h"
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
using namespace qordb::dbview;

// ---- seeking and moving ---------------------------------------------------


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
    while (bFound && nav.KeyOf(r).starts_with(strKey))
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
    if (nav.Backward(bFound, r) && nav.KeyOf(s.rec).starts_with(strKey))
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
    // The first step follows the guard above; a later one may follow a
    // filter, which may have done anything.
    for (bool bFirst = true; nCount > 0; --nCount, bFirst = false)
        if (!nav.StepForward(bFirst))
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
