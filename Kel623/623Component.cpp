#include "623Component.h"

#include "BatchedWalk.h"
#include "QORDB32/Progress.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LTmploan.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr unsigned IDS_UPGRADING = 62301;
constexpr unsigned IDS_STOPPED = 62302;
constexpr unsigned IDS_CAPTION = 62303;
constexpr unsigned kPosition = 104;
constexpr long kProgressStep = 100;

bool Is(const char* psz, const char* pszName)
{
    return psz && std::strcmp(psz, pszName) == 0;
}
} // namespace

C623Component::C623Component(int nFlags)
    : CQorComponent("623", nFlags, false)
{
}

C623Component::~C623Component() = default;

void* C623Component::ConvertTo(const char* pszName)
{
    if (Is(pszName, "ISTAProcess"))
        return static_cast<ISTAProcess*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText C623Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (Is(pszAlias, "ISTAProcess") && nIndex == 0 && nPart == 0)
        return CText(IDS_CAPTION, true);
    return CText();
}

unsigned C623Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    return Is(pszAlias, "ISTAProcess") && nIndex == 0 ? kPosition : 0xFFFFFFFF;
}

CText C623Component::PlaceholderKey(long nRecNo)
{
    char sz[16];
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
            if (m_pProgress && history.RecNo() % kProgressStep == 0)
                m_pProgress->Step(1, 0);
            return bWritten;
        });
    }
    if (m_pProgress)
        m_pProgress->Reset(0);
    return bCompleted;
}
