// CDBView, locks: a record's lock, read again under it when another
// workstation may have changed it; the table's lock; the numbered logical
// lock; and a temporary table's locks, which this process alone sees.
// Apart: locks touch the lock table (internal/LockTable.h), not rows, but
// to read a locked record again.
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

namespace qordb::dbview {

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

}  // namespace qordb::dbview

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
