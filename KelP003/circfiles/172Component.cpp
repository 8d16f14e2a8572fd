/*
 * Gives the setting of loan statistics its menu place and makes its dialog. No right is added in
 * the constructor, so m_Permission stays as the base class left it.
 */
#include "circfiles/172Component.h"

#include "circfiles/CircFilesTexts.h"
#include "circfiles/SetStatisticsDlg.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition172 = 20;
} // namespace

C172Component::C172Component(CQorDlg* pOwner, int n)
    : CDlgComponent("172", 66, pOwner, n, true)
{
    m_nDialog = 1;
    // Two bits are joined here, 0x100 and 0x20; keep both when changing the mask.
    m_nBuildMask = 0x120;
}

C172Component::~C172Component() = default;

CText C172Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_172_MENU, true);
    case 1: return CText(IDS_172_SUBMENU, true);
    case 2: return CText(IDS_172_ITEM, true);
    default: return CText();
    }
}

unsigned C172Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition172 : NoPosition;
}

CQorDlg* C172Component::NewDialog()
{
    return new (std::nothrow) CSetStatisticsDlg(nullptr, &m_DlgPermission);
}
