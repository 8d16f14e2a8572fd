// Starting a chain's head; see ChainStart.h.
#include "circulation/ChainStart.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Text.h"

namespace
{
constexpr unsigned IDS_UNABLE_TO_CREATE_COMPONENT = 510;
constexpr unsigned IDS_UNABLE_TO_CREATE_INTERFACE = 511;
constexpr unsigned IDS_UNABLE_TO_RUN_COMPONENT = 512;
} // namespace

void ThrowStartFailure(unsigned nText, const char* pszWhat, unsigned nCaption)
{
    throw CQorException(4, (CText(nText, true) + ": " + pszWhat).c_str(), CText(nCaption, true).c_str());
}

std::unique_ptr<CQorComponent> GetWorker(const char* pszNumber, const char* pszInterface, void*& pInterface,
                                         unsigned nCaption)
{
    // From GetComponent on, the unique_ptr owns the component, so the throw for a missing
    // interface deletes it too.
    CMenuComponents menu;
    std::unique_ptr<CQorComponent> pComponent(menu.GetComponent(pszNumber));
    if (!pComponent)
        ThrowStartFailure(IDS_UNABLE_TO_CREATE_COMPONENT, pszNumber, nCaption);
    // The interface is part of the component, not a separate object: pInterface is good only while
    // the returned component lives.
    pInterface = pComponent->ConvertTo(pszInterface);
    if (!pInterface)
        ThrowStartFailure(IDS_UNABLE_TO_CREATE_INTERFACE, pszInterface, nCaption);
    return pComponent;
}

void StartChainHead(const char* pszNumber, const char* pszInterface, const std::function<void(void*)>& fnBind,
                    unsigned nCaption)
{
    void* pInterface = nullptr;
    std::unique_ptr<CQorComponent> pComponent = GetWorker(pszNumber, pszInterface, pInterface, nCaption);
    // The transaction must be bound before Invoke, since the chain may run on its own thread from
    // then on.
    fnBind(pInterface);
    pComponent->UpdateState(nullptr);
    // pComponent stays the owner until Invoke has succeeded, so each throw up to here deletes the
    // head. Releasing it afterwards avoids a second delete.
    if (!pComponent->Invoke())
        ThrowStartFailure(IDS_UNABLE_TO_RUN_COMPONENT, pszNumber, nCaption);
    (void)pComponent.release();
}
