/*
 * Empties the supplier queue into the database inside the transactions that SaveQueueInBatches
 * opens. Run passes each copied record to DoSaveSupplier, which makes component 529 when there is
 * none and throws on failure, and that throw is what rolls a batch back. SetReadBuffer has to come
 * first, since Pre and Run both fail without a queue.
 */
#include "534Component.h"

#include "BatchedSaver.h"
#include "Kel530Ids.h"
#include "KelSupplier500.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorException.h"

#include <cstring>
#include <memory>

C534Component::C534Component(int nFlags) : CQorComponent("534", nFlags, false) {}

C534Component::~C534Component() = default;

void* C534Component::ConvertTo(const char* pszName)
{
    // The caller casts the void* straight back to the interface, so it must hold the address of
    // that base, not of the whole object.
    if (pszName && std::strcmp(pszName, "IReadSupplierBuffer") == 0)
        return static_cast<IReadSupplierBuffer*>(this);
    return CQorComponent::ConvertTo(pszName);
}

bool C534Component::Pre() { return CQorComponent::Pre() && m_pQueue; }

void C534Component::Run()
{
    CQorComponent::Run();
    if (!m_pQueue)
    {
        m_bSucceeded = 0;
        return;
    }
    SHeldRecords held;
    struct CDropSaver
    {
        std::unique_ptr<CQorComponent>& pSaver;
        ~CDropSaver() { pSaver.reset(); }
    } dropSaver{m_pSaver};
    if (!RunCatching([&] {
            held = SaveQueueInBatches<CKelSupplier500>(
                *m_pQueue, [this](CKelSupplier500& s) { return DoSaveSupplier(&s); },
                [](const CKelSupplier500& s) { return s.GetSupName(); });
        }))
        return;
    if (held.nCount > 0)
    {
        // Held records fail the run although the others are written: with 2 of 10 held, 8 are
        // saved and the reason gives 2 and the first name.
        m_bSucceeded = 0;
        CText strReason;
        strReason.Format(CText(IDS_534_LOCKED, true).c_str(), static_cast<int>(held.nCount), held.strFirst.c_str());
        SetReason(strReason);
    }
}

// Can meet the same supplier twice, first in a batch and then alone after that batch was rolled
// back.
bool C534Component::DoSaveSupplier(CKelSupplier500* pSupplier)
{
    auto Fail = [this](const CText& strMessage) {
        m_pSaver.reset();
        throw CQorException(4, strMessage, CText(IDS_534_SAVE_ERROR, true));
    };
    if (!m_pSaver)
        m_pSaver.reset(CMenuComponents().GetComponent("529"));
    CQorComponent* pSaver = m_pSaver.get();
    if (!pSaver)
        Fail(CText(IDS_534_NOT_STARTED, true));
    auto* pDB = static_cast<ISupplierDB*>(pSaver->ConvertTo("ISupplierDB"));
    if (!pDB)
        Fail(CText(IDS_534_NO_INTERFACE, true));
    pDB->SetSupplier(pSupplier);
    pDB->SetOperation(ISupplierDB::Save);
    if (!pSaver->Do(true))
        Fail(CText(IDS_534_NOT_RUN, true));
    if (!pSaver->m_bSucceeded)
    {
        // Copied out first, because dropping the component would take its reason with it.
        const CText strReason = pSaver->GetReason();
        m_pSaver.reset();
        Fail(strReason);
    }
    return pDB->WasHeld();
}
