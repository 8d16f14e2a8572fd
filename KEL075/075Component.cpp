/*
 * Gives the dialog component its menu texts and position, and creates its window on request. Only
 * menu entry 0 exists: a higher index gets empty text and the position 0xFFFFFFFF.
 */
#include "075Component.h"

#include "AutoPluginDlg.h"
#include "Kel075Ids.h"

#include <new>

namespace
{
constexpr int DialogComponentFlags = 66;
constexpr unsigned MenuPosition = 5;
} // namespace

C075Component::C075Component(CQorDlg* pOwner, int n) : CDlgComponent("075", DialogComponentFlags, pOwner, n, true) {}

C075Component::~C075Component() = default;

CText C075Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_075_MENU, true);
    case 1: return CText(IDS_075_SUBMENU, true);
    case 2: return CText(IDS_075_ITEM, true);
    default: return CText();
    }
}

unsigned C075Component::GetAliasPosition(unsigned nIndex) { return nIndex == 0 ? MenuPosition : 0xFFFFFFFF; }

// Running out of memory gives a null pointer here, not a bad_alloc exception.
CQorDlg* C075Component::NewDialog() { return new (std::nothrow) CAutoPluginDlg(nullptr, &m_DlgPermission); }
