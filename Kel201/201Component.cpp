/*
 * Supplies one menu entry and creates its dialog on request: index 0 has a two-part name and
 * position 5, while other indexes give an empty text or NoPosition.
 */
#include "201Component.h"

#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"

#include <new>

C201Component::C201Component(CQorDlg* pOwner, int n) : CDlgComponent("201", 66, pOwner, n, true)
{
    for (unsigned nBit : kPermissionBits)
        m_Permission.Add(nBit);
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C201Component::~C201Component() = default;

CText C201Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return {};
    if (nPart == 0)
        return CText(IDS_201_MENU, true);
    if (nPart == 1)
        return CText(IDS_201_ITEM, true);
    return {};
}

unsigned C201Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? 5 : NoPosition;
}

CQorDlg* C201Component::NewDialog()
{
    // A failed allocation of the dialog gives null instead of an exception.
    return new (std::nothrow) CPeriodicalDetailsDlg(nullptr, &m_DlgPermission);
}
