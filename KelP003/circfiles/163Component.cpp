/*
 * Places the change of resource category in the menu and makes its dialog, with modify as the one
 * right registered.
 */
#include "circfiles/163Component.h"

#include "circfiles/ChangeResourceCategoryDlg.h"

#include "ComponentIds.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition163 = 10;
} // namespace

C163Component::C163Component(CQorDlg* pOwner, int n)
    : CDlgComponent("163", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_nDialog = 1;
}

C163Component::~C163Component() = default;

CText C163Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    // The text numbers are written out here and follow the part: 0 gives 16306, 1 gives 16307 and
    // 2 gives 16308. Keep that order, since the part number is the menu level.
    switch (nPart)
    {
    case 0: return CText(16306, true);
    case 1: return CText(16307, true);
    case 2: return CText(16308, true);
    default: return CText();
    }
}

unsigned C163Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition163 : NoPosition;
}

CQorDlg* C163Component::NewDialog()
{
    return new (std::nothrow) CChangeResourceCategoryDlg(nullptr, &m_DlgPermission);
}
