/*
 * Places the foreign-system import in the host's menu and makes its dialog on request. There is
 * one menu entry, index 0, with three name parts and position 9; other indices get an empty text
 * and NoPosition.
 */
#include "228Component.h"

#include "Kel228Ids.h"
#include "SQLImportDlg.h"

#include <new>

namespace {
constexpr unsigned kMenuPosition = 9;
}

C228Component::C228Component(CQorDlg* pOwner, int n) : CDlgComponent(kComponent228, 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightView);
    m_nDialog = 1;
}

C228Component::~C228Component() = default;

CText C228Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return {};
    switch (nPart)
    {
    case 0:
        return CText(IDS_228_MENU, true);
    case 1:
        return CText(IDS_228_SUBMENU, true);
    case 2:
        return CText(IDS_228_ITEM, true);
    default:
        return {};
    }
}

unsigned C228Component::GetAliasPosition(unsigned nIndex) { return nIndex == 0 ? kMenuPosition : NoPosition; }

// Gives null when memory runs out, as the allocation does not throw.
CQorDlg* C228Component::NewDialog() { return new (std::nothrow) CSQLImportDlg(nullptr, &m_DlgPermission); }
