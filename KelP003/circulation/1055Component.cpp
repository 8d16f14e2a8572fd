/*
 * Puts the circulation export into the menu under one entry, index 0, and creates its dialog on
 * request.
 */
#include "circulation/1055Component.h"

#include "circulation/CirculationExportDlg.h"

#include <new>

namespace
{
constexpr unsigned kPosition1055 = 20;
constexpr unsigned IDS_1055_ALIAS_FIRST = 5901; // 5901 to 5903: the menu path
} // namespace

C1055Component::C1055Component(CQorDlg* pOwner, int n)
    : CDlgComponent("1055", 2, pOwner, n, true)
{
    m_Permission.Add(2);
    m_Permission.Add(8);
    m_nDialog = 1;
    // The opposite of the condition that the 059 component sets.
    OfferOnlyWhen("MCMobile", true);
}

C1055Component::~C1055Component() = default;

CText C1055Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0 || nPart > 2)
        return CText();
    // Parts 0 to 2 load 5901, 5902 and 5903.
    return CText(IDS_1055_ALIAS_FIRST + nPart, true);
}

unsigned C1055Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition1055 : NoPosition;
}

CQorDlg* C1055Component::NewDialog()
{
    // If memory runs out this returns null instead of throwing.
    return new (std::nothrow) CCirculationExportDlg(nullptr, &m_DlgPermission);
}
