/*
 * Ties one menu place to the borrower loan category dialog and registers the modify, delete and
 * add rights for it. The texts are looked up by number at each call, so no menu text is kept in
 * the object.
 */
#include "circfiles/155Component.h"

#include "circfiles/BorrowerLoanCategoryDlg.h"
#include "circfiles/CircFilesTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition155 = 20;
} // namespace

C155Component::C155Component(CQorDlg* pOwner, int n)
    : CDlgComponent("155", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
}

C155Component::~C155Component() = default;

// The parts go from menu to item: 0, 1, 2. Part 3 falls to the default and gives a CText without a
// resource.
CText C155Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_155_MENU, true);
    case 1: return CText(IDS_155_SUBMENU, true);
    case 2: return CText(IDS_155_ITEM, true);
    default: return CText();
    }
}

unsigned C155Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition155 : NoPosition;
}

CQorDlg* C155Component::NewDialog()
{
    return new (std::nothrow) CBorrowerLoanCategoryDlg(nullptr, &m_DlgPermission);
}
