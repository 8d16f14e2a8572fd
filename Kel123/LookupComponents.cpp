/*
 * Builds twelve menu components from one class and a table of constant rows. A row supplies the
 * component number, the menu text ids, the menu position, the type letter and the build mask; the
 * small derived constructors only pick a row. NewLookupComponent turns an index into one of them,
 * after which the alias methods answer from the row and NewDialog hands the same ids and letter to
 * the dialog. Each component keeps a reference to its row, so a row must outlive it, as these
 * static constants do.
 */
#include "LookupComponents.h"

#include "LookupFileDlg.h"

#include "QORDB32/Permission.h"

#include <new>

namespace
{
// The build-mask words 0 leave the framework's own.
constexpr SLookupKind s_kCountry{"123", 12323, 12324, 12325, 'B', 5, 2};
constexpr SLookupKind s_kArea{"124", 12326, 12327, 12328, 'C', 10, 0x20};
constexpr SLookupKind s_kReason{"125", 12329, 12330, 12331, 'H', 15, 2};
constexpr SLookupKind s_kRecommendation{"126", 12332, 12333, 12334, 'I', 20, 2};
constexpr SLookupKind s_kContractFrc{"127", 12335, 12336, 12337, 'A', 25, 0x222};
constexpr SLookupKind s_kDeliveryMode{"128", 12338, 12339, 12340, 'D', 30, 0x202};
constexpr SLookupKind s_kStatus{"129", 12341, 12342, 12343, 'J', 35, 0};
constexpr SLookupKind s_kSite{"133", 12347, 12348, 12349, 'P', 40, 2};
constexpr SLookupKind s_kCurrency{"134", 12351, 12352, 12353, 'M', 45, 0};
constexpr SLookupKind s_kGroups{"315", 12344, 12345, 12346, 'K', 10, 0};
constexpr SLookupKind s_kBoxStatus{"890", 12354, 12355, 12356, 'N', 50, 0};
constexpr SLookupKind s_kPayment{"891", 12357, 12358, 12359, 'Q', 110, 0};
} // namespace

CLookupComponent::CLookupComponent(const SLookupKind& kind, CQorDlg* pOwner, int n)
    : CDlgComponent(kind.pszNumber, 66, pOwner, n, true), m_kind(kind)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
    // Row 129 has mask 0 and keeps what the base constructor set, while row 127 replaces it with
    // 0x222.
    if (kind.nBuildMask != 0)
        m_nBuildMask = kind.nBuildMask;
}

CLookupComponent::~CLookupComponent() = default;

CText CLookupComponent::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // Index 0 is the one alias. GetAliasPosition must accept and refuse the same indexes, or an
    // alias would have texts without a position.
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(m_kind.nMenuText, true);
    case 1: return CText(m_kind.nSubmenuText, true);
    case 2: return CText(m_kind.nItemText, true);
    default: return CText();
    }
}

unsigned CLookupComponent::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? m_kind.nPosition : NoPosition;
}

CQorDlg* CLookupComponent::NewDialog()
{
    // The ids become int because the dialog reserves -1 for a caption part to be left out; no row
    // here uses that.
    return new (std::nothrow)
        CLookupFileDlg(m_kind.nMenuText, static_cast<int>(m_kind.nSubmenuText), static_cast<int>(m_kind.nItemText),
                       m_kind.cType, nullptr, &m_DlgPermission);
}

C123Component::C123Component() : CLookupComponent(s_kCountry) {}
C124Component::C124Component() : CLookupComponent(s_kArea) {}
C125Component::C125Component() : CLookupComponent(s_kReason) {}
C126Component::C126Component() : CLookupComponent(s_kRecommendation) {}
C127Component::C127Component() : CLookupComponent(s_kContractFrc) {}
C128Component::C128Component() : CLookupComponent(s_kDeliveryMode) {}
C129Component::C129Component() : CLookupComponent(s_kStatus) {}
C133Component::C133Component() : CLookupComponent(s_kSite) {}
C134Component::C134Component() : CLookupComponent(s_kCurrency) {}
C315Component::C315Component() : CLookupComponent(s_kGroups) {}
C890Component::C890Component() : CLookupComponent(s_kBoxStatus) {}
C891Component::C891Component() : CLookupComponent(s_kPayment) {}

CLookupComponent* NewLookupComponent(unsigned nIndex)
{
    // The order follows neither component numbers nor menu positions: index 0 is 129 and index 4
    // is 123. The test pairs every index with its number, so a reordered case fails there.
    switch (nIndex)
    {
    case 0: return new (std::nothrow) C129Component;
    case 1: return new (std::nothrow) C315Component;
    case 2: return new (std::nothrow) C134Component;
    case 3: return new (std::nothrow) C890Component;
    case 4: return new (std::nothrow) C123Component;
    case 5: return new (std::nothrow) C125Component;
    case 6: return new (std::nothrow) C126Component;
    case 7: return new (std::nothrow) C128Component;
    case 8: return new (std::nothrow) C133Component;
    case 9: return new (std::nothrow) C124Component;
    case 10: return new (std::nothrow) C127Component;
    case 11: return new (std::nothrow) C891Component;
    default: return nullptr;
    }
}
