// The walk shared by the global changes to borrowers: every chosen borrower
// of a view is locked, written and unlocked, in one transaction under one
// change log of the view. A borrower whose record another holder has locked
// is passed over and the walk goes on with the next (a lock is tried once
// and never waited for); one deleted meanwhile is left alone. UI thread of
// the dialog that runs the change.
#pragma once

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/RecordLock.h"

// Walks view from its first record (those its filter lets through), under
// a change log titled pszTitle and one transaction named pszAction. Each
// record for which fnChosen answers true is locked and asked again as now
// stored; fnWrite then changes it (Replace ...), and the record is written.
// False, with nothing written, when the view has no record or its change
// log cannot be opened; the log is closed on every way out, and a failure
// inside throws with everything rolled back.
template <typename TChosen, typename TWrite>
bool ChangeEachBorrower(CDBViewOuter& view, const char* pszTitle, const char* pszAction, TChosen fnChosen,
                        TWrite fnWrite)
{
    if (!view.GoTop())
        return false;
    CDBTransaction transaction(pszAction);
    CLogFileScope log(view, pszTitle);
    if (!log.IsOpen())
        return false;
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
    {
        if (!fnChosen())
            continue;
        CRecordLock lock(view);
        if (!lock.IsLocked() || view.IsDeleted() || !fnChosen())
            continue;
        fnWrite();
        view.ReplaceRecord();
    }
    log.Close();
    transaction.Commit();
    return true;
}
