// The advance bookings component; see 234Component.h.
#include "234Component.h"

#include "BookingsDlg.h"
#include "Kel234Ids.h"

#include "QORDB32/QorControl.h"
#include "win/Sync.h"

#include <cstring>
#include <new>

C234Component::C234Component(CQorDlg* pOwner, int n) : CDlgComponent("234", 66, pOwner, n, true)
{
    m_Permission.Add(kEditRight);
    m_nDialog = 1;
    m_nBuildMask = 0x202;
}

C234Component::~C234Component() = default;

CText C234Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // The component has one alias, index 0; any other index gives empty text here and NoPosition
    // in GetAliasPosition.
    if (nIndex != 0)
        return {};
    switch (nPart)
    {
    case 0:
        return CText(IDS_234_MENU, true);
    case 1:
        return CText(IDS_234_SUBMENU, true);
    case 2:
        return CText(IDS_234_ITEM, true);
    default:
        return {};
    }
}

unsigned C234Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? 5 : NoPosition;
}

bool C234Component::IsPrevented()
{
    if (CDlgComponent::IsPrevented())
        return true;
    const int nMajor = CQorControl::m_sParams.GetVersionMajor();
    const int nMinor = CQorControl::m_sParams.GetVersionMinor();
    // The minor number counts only when the majors are equal: 4.70 is prevented, 4.71 runs, and
    // 5.0 runs although 0 is below 71.
    return nMajor < kMinVersionMajor || (nMajor == kMinVersionMajor && nMinor < kMinVersionMinor);
}

void* C234Component::ConvertTo(const char* pszName)
{
    // The cast must come before the pointer turns into void*: with two bases the interface part
    // has its own address, and the receiver casts back to IAdvanceBooking*.
    if (pszName && std::strcmp(pszName, "IAdvanceBooking") == 0)
        return static_cast<IAdvanceBooking*>(this);
    return CDlgComponent::ConvertTo(pszName);
}

CQorDlg* C234Component::NewDialog()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_vecCriticalSections.push_back(std::make_unique<CCriticalSection>());
    }
    // Null when memory runs out; the critical section added above then stays in the list.
    return new (std::nothrow) CBookingsDlg(static_cast<IAdvanceBooking*>(this), nullptr, &m_DlgPermission);
}

CBarcode C234Component::GetBarcode() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_barcode;
}

void C234Component::SetBarcode(const char* pszBarcode)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_barcode = CBarcode(pszBarcode);
}

CCriticalSection* C234Component::GetCriticalSection() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Null until the first NewDialog. A pointer given out survives later growth of the vector,
    // which moves the owners and not the sections themselves.
    return m_vecCriticalSections.empty() ? nullptr : m_vecCriticalSections.back().get();
}
