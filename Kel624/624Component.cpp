#include "624Component.h"

#include "BatchedWalk.h"
#include "QORDB32/Date.h"
#include "QORDB32/Progress.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LLoanhis.h"

#include <cstring>

namespace
{
constexpr unsigned IDS_CAPTION = 62400;
constexpr unsigned IDS_STOPPED = 62402;
constexpr unsigned kPosition = 104;
constexpr long kProgressStep = 100;

bool Is(const char* psz, const char* pszName)
{
    return psz && std::strcmp(psz, pszName) == 0;
}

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
    : CQorComponent("624", nFlags, false)
{
}

C624Component::~C624Component() = default;

void* C624Component::ConvertTo(const char* pszName)
{
    if (Is(pszName, "ISTAProcess"))
        return static_cast<ISTAProcess*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText C624Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (Is(pszAlias, "ISTAProcess") && nIndex == 0 && nPart == 0)
        return CText(IDS_CAPTION, true);
    return CText();
}

unsigned C624Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    return Is(pszAlias, "ISTAProcess") && nIndex == 0 ? kPosition : 0xFFFFFFFF;
}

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
        m_pProgress->SetCaption(CText(IDS_CAPTION, true), 0);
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
