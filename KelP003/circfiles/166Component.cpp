/*
 * Offers the global change of borrower loan category at one menu place, and picks the dialog
 * template by the current build when the dialog is made.
 */
#include "circfiles/166Component.h"

#include "circfiles/BorrCatChangeDlg.h"
#include "circfiles/GlobalChangeTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition166 = 15;
} // namespace

C166Component::C166Component(CQorDlg* pOwner, int n)
    : CDlgComponent("166", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_nDialog = 1;
}

C166Component::~C166Component() = default;

CText C166Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_164_MENU, true);
    case 1: return CText(IDS_164_SUBMENU, true);
    case 2: return CText(IDS_166_ITEM, true);
    default: return CText();
    }
}

unsigned C166Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition166 : NoPosition;
}

CQorDlg* C166Component::NewDialog()
{
    // The build without scholastic years has its own template.
    const UINT nTemplate = (m_nCurrentBuild & 0x20) ? CBorrCatChangeDlg::IDD_NO_YEAR : CBorrCatChangeDlg::IDD;
    // The template goes to the constructor because it must be known before the window exists. A
    // build value of 0x22 has bit 0x20 set and takes IDD_NO_YEAR; 0x02 does not and takes IDD.
    return new (std::nothrow) CBorrCatChangeDlg(nullptr, &m_DlgPermission, nTemplate);
}
