/*
 * Turns a component number and an interface name into a usable pointer, or throws with the
 * caller's own texts.
 */
#include "circulation/SatelliteBinding.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorException.h"

void* BindComponent(std::unique_ptr<CQorComponent>& pComponent, const char* pszNumber, const char* pszInterface,
                    const CText& strNoComponent, const CText& strNoInterface, const CText& strCaption)
{
    pComponent.reset(CMenuComponents().GetComponent(pszNumber));
    if (!pComponent)
        throw CQorException(4, strNoComponent, strCaption);
    void* pInterface = pComponent->ConvertTo(pszInterface);
    if (!pInterface)
    {
        // Cleared before the throw, so that the caller is not left owning a component it has no
        // interface to.
        pComponent.reset();
        throw CQorException(4, strNoInterface, strCaption);
    }
    return pInterface;
}
