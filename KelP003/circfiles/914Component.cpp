/*
 * Opens the scholastic year file from one menu place, with modify, delete and add rights and a
 * build mask of its own.
 */
#include "circfiles/914Component.h"

#include "circfiles/GroupFileDlg.h"
#include "circfiles/GlobalChangeTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition914 = 50;
} // namespace

C914Component::C914Component(CQorDlg* pOwner, int n)
    : CDlgComponent("914", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
    m_nBuildMask = 0x20;
}

C914Component::~C914Component() = default;

CText C914Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    // The path mixes sources: the top menu text is shared with component 164, and the submenu text
    // is also used by component 915. Changing the submenu text therefore renames the level above
    // both items.
    case 0: return CText(IDS_164_MENU, true);
    case 1: return CText(IDS_914_SUBMENU, true);
    case 2: return CText(IDS_914_ITEM, true);
    default: return CText();
    }
}

unsigned C914Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition914 : NoPosition;
}

CQorDlg* C914Component::NewDialog()
{
    return new (std::nothrow) CSchYrFileDlg(nullptr, &m_DlgPermission);
}
