/*
 * Opens the membership expiry change from one menu place. The constructor adds no rights and sets
 * no build mask, so both keep what the base class gave them.
 */
#include "circfiles/175Component.h"

#include "circfiles/CircFilesTexts.h"
#include "circfiles/MembershipExpiryDlg.h"
#include "QORDB32/Permission.h"

#include <new>

namespace
{
constexpr unsigned kPosition175 = 40;
} // namespace

C175Component::C175Component(CQorDlg* pOwner, int n)
    : CDlgComponent("175", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C175Component::~C175Component() = default;

CText C175Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_175_MENU, true);
    case 1: return CText(IDS_175_SUBMENU, true);
    case 2: return CText(IDS_175_ITEM, true);
    default: return CText();
    }
}

// Place 0 gives 40. For other indexes NoPosition goes with the default CText of GetAliasPart, and
// the two must stay in step.
unsigned C175Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? kPosition175 : NoPosition;
}

CQorDlg* C175Component::NewDialog()
{
    return new (std::nothrow) CMembershipExpiryDlg(nullptr, &m_DlgPermission);
}
