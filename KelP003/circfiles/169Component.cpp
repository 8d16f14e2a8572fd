/*
 * Opens the overdue messages file from one menu place, with modify, add and delete rights
 * registered in the constructor.
 */
#include "circfiles/169Component.h"

#include "circfiles/OverdueMessageDlg.h"
#include "circfiles/GlobalChangeTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition169 = 35;
} // namespace

C169Component::C169Component(CQorDlg* pOwner, int n)
    : CDlgComponent("169", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightAdd);
    m_Permission.Add(CPermission::RightDelete);
    m_nDialog = 1;
}

C169Component::~C169Component() = default;

// Uses three texts of its own, not the shared ones of component 164, so its path can change
// without moving the global change items. An index above 0 or a part above 2 gives a default
// CText.
CText C169Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_169_MENU, true);
    case 1: return CText(IDS_169_SUBMENU, true);
    case 2: return CText(IDS_169_ITEM, true);
    default: return CText();
    }
}

unsigned C169Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition169 : NoPosition;
}

CQorDlg* C169Component::NewDialog()
{
    return new (std::nothrow) COverdueMessageDlg(nullptr, &m_DlgPermission);
}
