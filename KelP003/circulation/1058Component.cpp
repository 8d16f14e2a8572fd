/*
 * Places one entry in the menu by giving its path and position, and creates the satellite update
 * dialog when asked for it.
 */
#include "circulation/1058Component.h"

#include "circulation/SatelliteUpdateDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 15;
constexpr unsigned IDS_MENU = 5901;       // "Circulation"
constexpr unsigned IDS_SUBMENU = 5902;    // "Satellite"
constexpr unsigned IDS_ITEM = 5913;
} // namespace

C1058Component::C1058Component(CQorDlg* pOwner, int n)
    : CDlgComponent("1058", 2, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(8);
    m_nDialog = 1;
    OfferOnlyWhen("MCMobile", true);
}

C1058Component::~C1058Component() = default;

CText C1058Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // One alias with three parts: 0 is the menu, 1 the submenu, 2 the item. Other indexes get an
    // empty text, which also keeps nPart inside aIDs.
    if (nIndex != 0 || nPart > 2)
        return CText();
    const unsigned aIDs[] = {IDS_MENU, IDS_SUBMENU, IDS_ITEM};
    return CText(aIDs[nPart], true);
}

unsigned C1058Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C1058Component::NewDialog()
{
    return new (std::nothrow) CSatelliteUpdateDlg(false, nullptr, &m_DlgPermission);
}
