/*
 * Opens the global delete of borrowers from the menu. It registers print and delete, where its
 * neighbours 164 to 167 register modify.
 */
#include "circfiles/168Component.h"

#include "circfiles/DeleteBorrowerDlg.h"
#include "circfiles/GlobalChangeTexts.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition168 = 25;
} // namespace

C168Component::C168Component(CQorDlg* pOwner, int n)
    : CDlgComponent("168", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightPrint);
    m_Permission.Add(CPermission::RightDelete);
    m_nDialog = 1;
    m_nBuildMask = 0x20;
}

C168Component::~C168Component() = default;

CText C168Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_164_MENU, true);
    case 1: return CText(IDS_164_SUBMENU, true);
    case 2: return CText(IDS_168_ITEM, true);
    default: return CText();
    }
}

unsigned C168Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition168 : NoPosition;
}

// Makes a new dialog at each call and keeps no pointer to it, so the caller has the one reference.
// The caller must also be ready for null, which the nothrow form gives when memory is short.
CQorDlg* C168Component::NewDialog()
{
    return new (std::nothrow) CDeleteBorrowerDlg(nullptr, &m_DlgPermission);
}
