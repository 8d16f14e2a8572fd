/*
 * Puts the change of loan and renewal limits in the menu beside the other global changes, and
 * makes its dialog with the modify right registered.
 */
#include "circfiles/165Component.h"

#include "circfiles/LimitsChangeDlg.h"
#include "circfiles/GlobalChangeTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 10;
} // namespace

C165Component::C165Component(CQorDlg* pOwner, int n)
    : CDlgComponent("165", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_nDialog = 1;
}

C165Component::~C165Component() = default;

CText C165Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    // The first two texts are those of component 164, which keeps both items under the same menu
    // path; the third text is this component's own.
    case 0: return CText(IDS_164_MENU, true);
    case 1: return CText(IDS_164_SUBMENU, true);
    case 2: return CText(IDS_165_ITEM, true);
    default: return CText();
    }
}

unsigned C165Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C165Component::NewDialog()
{
    return new (std::nothrow) CLimitsChangeDlg(nullptr, &m_DlgPermission);
}
