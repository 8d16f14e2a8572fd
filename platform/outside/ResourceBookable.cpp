// The stand-in booking check "954"; see ResourceBookable.h.
#include "outside/ResourceBookable.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBView.h"

#include <cstring>

namespace
{
// The one static object of this type registers "954" from its constructor, while the program's
// static objects are being initialised.
struct CResourceBookableRegistration
{
    CResourceBookableRegistration() { CResourceBookableStandIn::Register(); }
} s_registrationResourceBookable;
} // namespace

CResourceBookableStandIn::CResourceBookableStandIn() : CQorComponent("954", 1, false) {}

void CResourceBookableStandIn::Register()
{
    CMenuComponents::RegisterFactory("954", [] { return new CResourceBookableStandIn; });
}

void* CResourceBookableStandIn::ConvertTo(const char* pszName)
{
    // The cast comes before the loss of type: the interface is a second base, so its address
    // differs from that of the component, and callers use the void pointer as it stands.
    if (pszName && std::strcmp(pszName, "IResourceBookable") == 0)
        return static_cast<IResourceBookable*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CResourceBookableStandIn::Run()
{
    CQorComponent::Run();
    // Cleared ahead of the input check, so a refused run cannot leave the previous title's answer
    // standing.
    m_bBookable = false;
    if (m_strBrlk.IsEmpty() || !m_pCopies || !m_pCopies->IsOpen())
    {
        m_bSucceeded = 0;
        SetReason("No title or no copies were given to the booking check");
        return;
    }
    // The title's copies lie together in the view's order (BRLK first).
    for (int bOn = m_pCopies->Seek(m_pCopies->Key(m_strBrlk.c_str())); bOn; bOn = m_pCopies->Skip(1))
    {
        if (m_pCopies->GetString("BRLK") != m_strBrlk)
            break;
        if (m_pCopies->GetBool("LType->ADVBOOK"))
        {
            m_bBookable = true;
            break;
        }
    }
    // Without a find the walk may have stopped on the next title's copy, which the caller must not
    // take for a result.
    if (!m_bBookable)
        m_pCopies->GoTo(-1);
    m_bSucceeded = 1;
}
