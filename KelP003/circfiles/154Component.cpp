/*
 * Offers the resource loan category dialog at one menu place, with modify, delete and add rights
 * named in the constructor. The place is answered in two halves, its texts and its position, and
 * both accept index 0 alone.
 */
#include "circfiles/154Component.h"

#include "circfiles/ResourceLoanCategoryDlg.h"
#include "circfiles/CircFilesTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition154 = 15;
} // namespace

C154Component::C154Component(CQorDlg* pOwner, int n)
    : CDlgComponent("154", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
}

C154Component::~C154Component() = default;

CText C154Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_154_MENU, true);
    case 1: return CText(IDS_154_SUBMENU, true);
    case 2: return CText(IDS_154_ITEM, true);
    default: return CText();
    }
}

// Place 0 gives 15 and place 1 gives NoPosition; a second place would need a matching change in
// GetAliasPart.
unsigned C154Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition154 : NoPosition;
}

CQorDlg* C154Component::NewDialog()
{
    return new (std::nothrow) CResourceLoanCategoryDlg(nullptr, &m_DlgPermission);
}
