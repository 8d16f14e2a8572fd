/*
 * Places import circulation in the menu and creates its dialog on request. The alias methods know
 * a single entry, index 0, whose three path parts are consecutive string resources; another index
 * gets an empty text or NoPosition.
 */
#include "circulation/058Component.h"

#include "circulation/ImportCirculationDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition = 100;
constexpr unsigned IDS_ALIAS_FIRST = 5801; // 5801 to 5803: the menu path
} // namespace

C058Component::C058Component(CQorDlg* pOwner, int n)
    : CDlgComponent("058", 66, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(8);
    m_nDialog = 1;
}

C058Component::~C058Component() = default;

CText C058Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0 || nPart > 2)
        return CText();
    // Part 2, for example, loads 5801 + 2 = 5803.
    return CText(IDS_ALIAS_FIRST + nPart, true);
}

unsigned C058Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition : NoPosition;
}

CQorDlg* C058Component::NewDialog()
{
    return new (std::nothrow) CImportCirculationDlg(nullptr, &m_DlgPermission);
}
