/*
 * Places the membership type file in the menu under one alias and creates its dialog. The path is
 * given out level by level, while the position and the rights are fixed in the code.
 */
#include "borrowers/179Component.h"

#include "borrowers/MembershipTypeDlg.h"

#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition179 = 40;
constexpr unsigned IDS_179_MENU_CIRCULATION = 17900;
constexpr unsigned IDS_179_MENU_FILE = 17901;
constexpr unsigned IDS_MENU_MEMBERSHIP_TYPE = 17902;
} // namespace

C179Component::C179Component(CQorDlg* pOwner, int n)
    : CDlgComponent("179", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
}

C179Component::~C179Component() = default;

CText C179Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // Must agree with GetAliasPosition: both know index 0 alone, and index 1 gives an empty text
    // here and NoPosition there.
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_179_MENU_CIRCULATION, true);
    case 1: return CText(IDS_179_MENU_FILE, true);
    case 2: return CText(IDS_MENU_MEMBERSHIP_TYPE, true);
    default: return CText();
    }
}

unsigned C179Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition179 : NoPosition;
}

CQorDlg* C179Component::NewDialog()
{
    // A failed allocation comes back as null rather than as an exception.
    return new (std::nothrow) CMembershipTypeDlg(nullptr, &m_DlgPermission);
}
