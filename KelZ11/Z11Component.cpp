/*
 * Offers the host one menu entry, index 0: the constructor grants the rights and sets the build
 * mask, the alias methods answer for the menu place, and NewDialog makes the translation dialog
 * with the component's own dialog permission.
 */
#include "Z11Component.h"

#include "KelZ11Ids.h"
#include "TranslateDlg.h"

#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kMenuPosition = 45;
constexpr int kFlags = 2;
constexpr unsigned kBuildMask = 2;
} // namespace

CZ11Component::CZ11Component(CQorDlg* pOwner, int n) : CDlgComponent("Z11", kFlags, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
    m_nBuildMask = kBuildMask;
}

CZ11Component::~CZ11Component() = default;

CText CZ11Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_Z11_MENU, true);
    case 1: return CText(IDS_Z11_SUBMENU, true);
    case 2: return CText(IDS_Z11_ITEM, true);
    default: return CText();
    }
}

unsigned CZ11Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kMenuPosition : NoPosition;
}

CQorDlg* CZ11Component::NewDialog()
{
    // The nothrow form gives null when memory runs out, so the caller must expect a null dialog.
    return new (std::nothrow) CTranslateDlg(nullptr, &m_DlgPermission);
}
