/*
 * Connects the calendar dialog to one menu place, registering the modify, delete and add rights
 * when the component is built.
 */
#include "circfiles/156Component.h"

#include "circfiles/CalendarDlg.h"
#include "circfiles/CircFilesTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition156 = 25;
} // namespace

C156Component::C156Component(CQorDlg* pOwner, int n)
    : CDlgComponent("156", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
}

C156Component::~C156Component() = default;

CText C156Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_156_MENU, true);
    case 1: return CText(IDS_156_SUBMENU, true);
    case 2: return CText(IDS_156_ITEM, true);
    default: return CText();
    }
}

unsigned C156Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition156 : NoPosition;
}

CQorDlg* C156Component::NewDialog()
{
    // The dialog gets the address of a member of this component, not a copy, so the component must
    // outlive every use the dialog makes of it. Null comes back if the allocation fails.
    return new (std::nothrow) CCalendarDlg(nullptr, &m_DlgPermission);
}
