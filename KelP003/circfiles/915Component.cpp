/*
 * Opens the roll class and department file from one menu place, next to the scholastic year file
 * of component 914 and under the same two upper texts.
 */
#include "circfiles/915Component.h"

#include "circfiles/GroupFileDlg.h"
#include "circfiles/GlobalChangeTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition915 = 55;
} // namespace

C915Component::C915Component(CQorDlg* pOwner, int n)
    : CDlgComponent("915", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
}

C915Component::~C915Component() = default;

CText C915Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_164_MENU, true);
    case 1: return CText(IDS_914_SUBMENU, true);
    case 2: return CText(IDS_915_ITEM, true);
    default: return CText();
    }
}

unsigned C915Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition915 : NoPosition;
}

CQorDlg* C915Component::NewDialog()
{
    // This dialog class and the one of component 914 come from the same header, so take care to
    // name the right one. The result is null if memory cannot be had.
    return new (std::nothrow) CRollClassFileDlg(nullptr, &m_DlgPermission);
}
