/*
 * Gives every loan history record with an empty BRLK a key, where it can lock the record: the BRLK
 * of the copy with the same barcode, or else a placeholder made from the record number. Upgrade
 * walks the history in batches, and its callback reports whether it wrote. Records that have a key
 * are left alone, so a run after a stop takes up only those still empty.
 */
#include "623Component.h"

#include "BatchedWalk.h"
#include "QORDB32/Progress.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LTmploan.h"

#include <cstdio>

namespace
{
constexpr unsigned IDS_UPGRADING = 62301;
constexpr unsigned IDS_STOPPED = 62302;
constexpr unsigned IDS_CAPTION = 62303;
constexpr unsigned kPosition = 104;
constexpr long kProgressStep = 100;
} // namespace

C623Component::C623Component(int nFlags)
    : CStartProcess("623", nFlags, CText(IDS_CAPTION, true), kPosition)
{
}

C623Component::~C623Component() = default;

CText C623Component::PlaceholderKey(long nRecNo)
{
    char sz[16];
    // Record 7 gives "ZZ00007" and record 123456 gives "ZZ23456"; the remainder keeps the key at
    // seven characters, so records 100000 apart share one.
    std::snprintf(sz, sizeof sz, "ZZ%05ld", nRecNo % 100000);
    return sz;
}

void C623Component::Run()
{
    CQorComponent::Run();
    bool bCompleted = true;
    if (RunCatching([&] { bCompleted = Upgrade(); }) && !bCompleted)
    {
        m_bSucceeded = 2;
        SetReason(CText(IDS_STOPPED, true));
    }
}

bool C623Component::Upgrade()
{
    CCopyBarcode copies;
    copies.MustUse(1, 1);
    CLTmploan temporaryLoans;
    temporaryLoans.MustUse(1, 1);
    CLLoanhis history;
    history.MustUse(1, 1);
    const long nCount = history.RecCount();
    if (m_pProgress)
    {
        m_pProgress->SetCaption(CText(IDS_UPGRADING, true), 0);
        m_pProgress->SetRange(nCount, 0);
        m_pProgress->SetStep(kProgressStep, 0);
    }
    bool bCompleted = true;
    if (nCount > 0)
    {
        bCompleted = WalkInBatches(history, static_cast<IAbortable*>(this), [&] {
            bool bWritten = false;
            if (history.GetString("BRLK").IsEmpty())
            {
                CText strKey;
                if (copies.Seek(copies.Key(history.GetString("BARCODE"))))
                    strKey = copies.GetString("BRLK");
                // Covers both a barcode with no copy and a copy whose own BRLK is empty.
                if (strKey.IsEmpty())
                    strKey = PlaceholderKey(history.RecNo());
                // Read again under the lock: another desk may have given
                // the record its key, or deleted it, meanwhile.
                CRecordLock lock(history);
                if (lock.IsLocked() && !history.IsDeleted() && history.GetString("BRLK").IsEmpty())
                {
                    history.Replace("BRLK", strKey);
                    history.ReplaceRecord();
                    bWritten = true;
                }
            }
            // Goes by record number, not by records visited: numbers 1 to 250 give steps at 100
            // and 200.
            if (m_pProgress && history.RecNo() % kProgressStep == 0)
                m_pProgress->Step(1, 0);
            return bWritten;
        });
    }
    if (m_pProgress)
        m_pProgress->Reset(0);
    return bCompleted;
}
