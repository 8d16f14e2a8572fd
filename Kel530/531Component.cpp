/*
 * Drains the periodical queue through SaveQueueInBatches, which is handed DoSavePeriodical as its
 * save step. A held record comes back from that step as true, while a refused or failed one leaves
 * it as an exception. Run then turns the counts of held and refused records into the reason for
 * failure. The queue must be set before Pre, which fails without one.
 */
#include "531Component.h"

#include "BatchedSaver.h"
#include "Kel530Ids.h"
#include "KelPeriodical500.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorException.h"

#include <cstring>
#include <memory>

C531Component::C531Component(int nFlags) : CQorComponent("531", nFlags, false) {}

C531Component::~C531Component() = default;

void* C531Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IReadPeriodicalBuffer") == 0)
        return static_cast<IReadPeriodicalBuffer*>(this);
    return CQorComponent::ConvertTo(pszName);
}

bool C531Component::Pre() { return CQorComponent::Pre() && m_pQueue; }

void C531Component::Run()
{
    CQorComponent::Run();
    if (!m_pQueue)
    {
        m_bSucceeded = 0;
        return;
    }
    SHeldRecords held;
    // Stays true when the batches end in an exception, since Run then returns before the count of
    // held records is looked at.
    m_bLoadAgain = true;
    struct CDropSaver
    {
        // Refers to m_pSaver itself, so the saver is released on any way out of Run from here on,
        // even by an exception.
        std::unique_ptr<CQorComponent>& pSaver;
        ~CDropSaver() { pSaver.reset(); }
    } dropSaver{m_pSaver};
    if (!RunCatching([&] {
            held = SaveQueueInBatches<CKelPeriodical500>(
                *m_pQueue, [this](CKelPeriodical500& p) { return DoSavePeriodical(&p); },
                [](const CKelPeriodical500& p) {
                    return p.GetItemCode().IsEmpty() ? p.GetTitle() : p.GetItemCode();
                });
        }))
        return;
    m_bLoadAgain = held.nCount > 0;
    CText strReason;
    if (held.nCount > 0)
        strReason.Format(CText(IDS_531_LOCKED, true).c_str(), static_cast<int>(held.nCount), held.strFirst.c_str());
    if (held.nRefused > 0)
    {
        CText strRefused;
        strRefused.Format(CText(IDS_531_REFUSED, true).c_str(), static_cast<int>(held.nRefused),
                          held.strFirstRefused.c_str());
        strReason += (strReason.IsEmpty() ? "" : "; ") + strRefused;
    }
    if (!strReason.IsEmpty())
    {
        m_bSucceeded = 0;
        SetReason(strReason);
    }
}

bool C531Component::DoSavePeriodical(CKelPeriodical500* pPeriodical)
{
    auto Fail = [this](const CText& strMessage) {
        // Drops the saver before throwing, so that a later call makes a new one.
        m_pSaver.reset();
        throw CQorException(4, strMessage, CText(IDS_528_SAVE_ERROR, true));
    };
    if (!m_pSaver)
        m_pSaver.reset(CMenuComponents().GetComponent("528"));
    CQorComponent* pSaver = m_pSaver.get();
    if (!pSaver)
        Fail(CText(IDS_530_PSAVER_NOT_STARTED, true));
    auto* pDB = static_cast<IPeriodicalDB*>(pSaver->ConvertTo("IPeriodicalDB"));
    if (!pDB)
        Fail(CText(IDS_528_NO_INTERFACE, true));
    pDB->SetPeriodical(pPeriodical);
    pDB->SetOperation(IPeriodicalDB::Save);
    if (!pSaver->Do(true))
        Fail(CText(IDS_530_PSAVER_NOT_STARTED, true));
    if (!pSaver->m_bSucceeded)
    {
        const CText strReason = pSaver->GetReason();
        // Read before the reset below, because pDB points into the saver that the reset destroys.
        const bool bRefused = pDB->WasRefused();
        m_pSaver.reset();
        if (bRefused)
            throw CRecordRefused(strReason, CText(IDS_528_SAVE_ERROR, true));
        Fail(strReason);
    }
    return pDB->WasHeld();
}
