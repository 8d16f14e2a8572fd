/*
 * Puts the fine schedule dialog in the menu under one place, index 0, with three texts running
 * from the outer menu down to the item. The constructor sets the rights and the build mask, and
 * NewDialog makes the dialog when asked.
 */
#include "circfiles/153Component.h"

#include "circfiles/FineScheduleDlg.h"

#include "ComponentIds.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition153 = 10;
constexpr unsigned IDS_MENU_CIRCULATION = 15310;
constexpr unsigned IDS_MENU_FILE = 15311;
constexpr unsigned IDS_MENU_FINE_SCHEDULE = 15312;
} // namespace

C153Component::C153Component(CQorDlg* pOwner, int n)
    : CDlgComponent("153", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C153Component::~C153Component() = default;

// Part 2 of place 0 gives text 15312; part 3, or place 1, gives a default CText.
CText C153Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_MENU_CIRCULATION, true);
    case 1: return CText(IDS_MENU_FILE, true);
    case 2: return CText(IDS_MENU_FINE_SCHEDULE, true);
    default: return CText();
    }
}

unsigned C153Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition153 : NoPosition;
}

CQorDlg* C153Component::NewDialog()
{
    // Returns null when memory runs out.
    return new (std::nothrow) CFineScheduleDlg(nullptr, &m_DlgPermission);
}
