/*
 * Opens the book hire dialog from a menu place shared in its upper two levels with component 164;
 * the item text and position 20 are its own.
 */
#include "circfiles/167Component.h"

#include "circfiles/BookHireDlg.h"
#include "circfiles/GlobalChangeTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition167 = 20;
} // namespace

C167Component::C167Component(CQorDlg* pOwner, int n)
    : CDlgComponent("167", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_nDialog = 1;
    // The mask combines three bits, 0x200, 0x20 and 0x02, so a change to one build must leave the
    // other two bits as they are.
    m_nBuildMask = 0x222;
}

C167Component::~C167Component() = default;

CText C167Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_164_MENU, true);
    case 1: return CText(IDS_164_SUBMENU, true);
    case 2: return CText(IDS_167_ITEM, true);
    default: return CText();
    }
}

unsigned C167Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition167 : NoPosition;
}

CQorDlg* C167Component::NewDialog()
{
    return new (std::nothrow) CBookHireDlg(nullptr, &m_DlgPermission);
}
