/*
 * Gives one expiry date to every borrower that passes the selection. Change walks the whole
 * borrower view and tests each record with IsSelected, first without a lock and again under one,
 * so that only candidates are locked. Writes go through a batch that is ticked on each record and
 * committed at the end, also after an abort.
 */
#include "circfiles/1001Component.h"

#include "circfiles/CircFilesTexts.h"
#include "circfiles/WriteBatch.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBorrow.h"

#include <cstring>

namespace
{
const CText kLogTitle(IDS_1001_LOG_TITLE, true);
const CText kAborted(IDS_1001_ABORTED, true);
const CText kTitle(IDS_1001_TITLE, true);
constexpr long kRecordsPerStep = 100;
} // namespace

C1001Component::C1001Component() : CGlobalChangeWorker("1001") {}

C1001Component::~C1001Component() = default;

void* C1001Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IExpiryDate") == 0)
        return static_cast<IExpiryDate*>(this);
    return CGlobalChangeWorker::ConvertTo(pszName);
}

// The modes rank: all beats blank only, which beats the date range. The category filter then
// narrows whichever applied, so even "all" respects a filled map.
bool C1001Component::IsSelected(const CDate& expiry, const CText& strCategory) const
{
    bool bSelected = false;
    if (GetAll())
        bSelected = true;
    else if (GetBlankOnly())
        bSelected = expiry.IsEmpty();
    else
    {
        const CDate from = GetFromDate();
        const CDate to = GetToDate();
        // In range mode a borrower without an expiry date is never selected, and two blank limits
        // select nobody.
        if (expiry.IsEmpty() || (from.IsEmpty() && to.IsEmpty()))
            bSelected = false;
        else if (from.IsEmpty())
            bSelected = expiry <= to;
        else if (to.IsEmpty())
            bSelected = expiry == from;
        else
            bSelected = expiry >= from && expiry <= to;
    }
    const CBLCMap* pMap = GetBLCMap();
    if (bSelected && pMap && !pMap->empty())
        bSelected = pMap->count(strCategory) != 0;
    return bSelected;
}

void C1001Component::Change()
{
    if (!m_pLBorrow)
    {
        auto pBorrow = std::make_unique<CLBorrow>();
        pBorrow->MustUse(1, 1);
        m_pLBorrow = std::move(pBorrow);
    }
    CLBorrow& borrowers = *GetLBorrow();
    IProgress* pProgress = GetProgress();
    if (pProgress)
    {
        pProgress->SetRange(borrowers.RecCount(), 0);
        pProgress->SetStep(kRecordsPerStep, 0);
    }
    // Written in short batches beside working desks. A log that cannot be
    // opened does not stop the run by itself: the view then refuses the
    // first write, which ends the run with the engine's reason and nothing
    // changed unlogged.
    CWriteBatch batch(borrowers, kLogTitle);
    const CDate expiry = GetExpiryDate();
    long nVisited = 0;
    for (int bRecord = borrowers.GoTop(); bRecord; bRecord = borrowers.Skip(1))
    {
        if (IsAborting())
            break;
        if (IsSelected(borrowers.GetDate("EXPIRY"), borrowers.GetString("BORRCAT", 0)))
        {
            CRecordLock lock(borrowers, 1);
            if (!lock.IsLocked())
                PassOver(borrowers.GetString("BARCODE"));
            // Read again under the lock: changed or deleted meanwhile.
            else if (!borrowers.IsDeleted() &&
                     IsSelected(borrowers.GetDate("EXPIRY"), borrowers.GetString("BORRCAT", 0)))
            {
                batch.Open();
                borrowers.Replace("EXPIRY", expiry);
                borrowers.ReplaceRecord();
            }
        }
        batch.Tick();
        // Progress moves once per hundred records: 250 borrowers give two steps.
        if (pProgress && ++nVisited % kRecordsPerStep == 0)
            pProgress->Step(1, 0);
    }
    batch.Commit();
    if (pProgress)
        pProgress->Reset(0);
    // Thrown only after the commit, so an abort still reports failure but does not skip committing
    // the changes already made.
    if (IsAborting())
        throw CQorException(4, kAborted, kTitle);
}
