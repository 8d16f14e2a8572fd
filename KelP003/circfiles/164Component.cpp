/*
 * Brings the change of scholastic year into the menu at one place, with the modify right and a
 * build mask of its own.
 */
#include "circfiles/164Component.h"

#include "circfiles/SchYrChangeDlg.h"
#include "circfiles/GlobalChangeTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition164 = 5;
} // namespace

C164Component::C164Component(CQorDlg* pOwner, int n)
    : CDlgComponent("164", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_nDialog = 1;
    m_nBuildMask = 0x20;
}

C164Component::~C164Component() = default;

CText C164Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    // The menu and submenu texts used here also serve components 165, 166, 167 and 168, so a
    // change to either text shows in the menu path of all of them.
    switch (nPart)
    {
    case 0: return CText(IDS_164_MENU, true);
    case 1: return CText(IDS_164_SUBMENU, true);
    case 2: return CText(IDS_164_ITEM, true);
    default: return CText();
    }
}

unsigned C164Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition164 : NoPosition;
}

CQorDlg* C164Component::NewDialog()
{
    return new (std::nothrow) CSchYrChangeDlg(nullptr, &m_DlgPermission);
}
