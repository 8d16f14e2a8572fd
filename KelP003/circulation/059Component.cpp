/*
 * Puts the satellite update into the menu under one entry, index 0, and creates its dialog on
 * request.
 */
#include "circulation/059Component.h"

#include "circulation/SatelliteUpdateDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition059 = 10;
constexpr unsigned IDS_MENU = 5901;       // "Circulation"
constexpr unsigned IDS_SUBMENU = 5902;    // "Satellite"
constexpr unsigned IDS_ITEM = 5910;
} // namespace

C059Component::C059Component(CQorDlg* pOwner, int n)
    : CDlgComponent("059", 2, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(8);
    m_nDialog = 1;
    // The 1055 component names the same setting with true, so the two conditions are opposites.
    OfferOnlyWhen("MCMobile", false);
}

C059Component::~C059Component() = default;

CText C059Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0 || nPart > 2)
        return CText();
    // The ids are not consecutive: adding the part to 5901 would give 5903 for part 2, not 5910.
    const unsigned aIDs[] = {IDS_MENU, IDS_SUBMENU, IDS_ITEM};
    return CText(aIDs[nPart], true);
}

unsigned C059Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition059 : NoPosition;
}

CQorDlg* C059Component::NewDialog()
{
    return new (std::nothrow) CSatelliteUpdateDlg(true, nullptr, &m_DlgPermission);
}
