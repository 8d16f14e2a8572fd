/*
 * Opens the fine rule dialog from one menu place, with modify and delete registered but not add.
 */
#include "circfiles/892Component.h"

#include "circfiles/FineRuleDlg.h"

#include "ComponentIds.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
// One more than the 10 of the fine schedules, component 153, which sits under the same two menu
// names. No number is free between them.
constexpr unsigned kPosition = 11;
// These numbers are separate from the 15310 to 15312 of component 153, so the wording of each path
// is changed on its own.
constexpr unsigned IDS_MENU_CIRCULATION = 15315;
constexpr unsigned IDS_MENU_FILE = 15316;
constexpr unsigned IDS_MENU_FINE_RULE = 15317;
} // namespace

C892Component::C892Component(CQorDlg* pOwner, int n)
    : CDlgComponent("892", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C892Component::~C892Component() = default;

CText C892Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_MENU_CIRCULATION, true);
    case 1: return CText(IDS_MENU_FILE, true);
    case 2: return CText(IDS_MENU_FINE_RULE, true);
    default: return CText();
    }
}

unsigned C892Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C892Component::NewDialog()
{
    return new (std::nothrow) CFineRuleDlg(nullptr, &m_DlgPermission);
}
