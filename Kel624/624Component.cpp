#include "624Component.h"

#include "BatchedWalk.h"
#include "QORDB32/Date.h"
#include "QORDB32/Progress.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LLoanhis.h"

namespace
{
constexpr unsigned IDS_CAPTION = 62400;
constexpr unsigned IDS_STOPPED = 62402;
constexpr unsigned kPosition = 104;
constexpr long kProgressStep = 100;

// Whether the record has a date to fill: no renewal date, an empty sent or
// actual date, and a due date to fill it with.
bool NeedsFilling(CLLoanhis& history)
{
    return history.GetDate("RENEWDATE").IsEmpty() &&
           (history.GetDate("SENT").IsEmpty() || history.GetDate("ACTUAL").IsEmpty()) &&
           !history.GetDate("DUEDATE").IsEmpty();
}
} // namespace

C624Component::C624Component(int nFlags)
    : CStartProcess("624", nFlags, CText(IDS_CAPTION, true), kPosition)
{
}

C624Component::~C624Component() = default;

void C624Component::Run()
{
    CQorComponent::Run();
    bool bCompleted = true;
    if (RunCatching([&] { bCompleted = Fix(); }) && !bCompleted)
    {
        m_bSucceeded = 2;
        SetReason(CText(IDS_STOPPED, true));
    }
}

bool C624Component::Fix()
{
    CLLoanhis history;
    history.MustUse(1, 1);
    const long nCount = history.RecCount();
    if (m_pProgress)
    {
        m_pProgress->SetCaption(Caption(), 0);
        m_pProgress->SetRange(nCount, 0);
        m_pProgress->SetStep(kProgressStep, 0);
    }
    bool bCompleted = true;
    if (nCount > 0)
    {
        bCompleted = WalkInBatches(history, static_cast<IAbortable*>(this), [&] {
            bool bWritten = false;
            if (NeedsFilling(history))
            {
                // Read again under the lock: a desk may have changed it. A
                // record whose lock is refused is left for the next start.
                CRecordLock lock(history);
                if (lock.IsLocked() && !history.IsDeleted() && NeedsFilling(history))
                {
                    const CDate due = history.GetDate("DUEDATE");
                    if (history.GetDate("ACTUAL").IsEmpty())
                        history.Replace("ACTUAL", due);
                    if (history.GetDate("SENT").IsEmpty())
                        history.Replace("SENT", due);
                    history.ReplaceRecord();
                    bWritten = true;
                }
            }
            if (m_pProgress && history.RecNo() % kProgressStep == 0)
                m_pProgress->Step(1, 0);
            return bWritten;
        });
    }
    if (m_pProgress)
        m_pProgress->Reset(0);
    return bCompleted;
}
