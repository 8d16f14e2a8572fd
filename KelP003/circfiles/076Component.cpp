/*
 * Puts the cost types dialog into the host's menu. The constructor sets the rights, the alias
 * methods supply the menu texts and position, and NewDialog makes the dialog, handing it the
 * component's own permission object.
 */
#include "circfiles/076Component.h"

#include "circfiles/CostTypeDlg.h"
#include "circfiles/ReceiptTexts.h"
#include "QORDB32/Permission.h"

#include <new>

C076Component::C076Component(CQorDlg* pOwner, int n)
    : CDlgComponent("076", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightModify);
    m_Permission.Add(CPermission::RightDelete);
    m_Permission.Add(CPermission::RightAdd);
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C076Component::~C076Component() = default;

CText C076Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    // Alias 0 is the only one; GetAliasPosition answers NoPosition for the others to match.
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_RECEIPT_CIRCULATION, true);
    case 1: return CText(IDS_RECEIPT_FILE, true);
    case 2: return CText(IDS_RECEIPT_COST_TYPE, true);
    default: return CText();
    }
}

unsigned C076Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? 100 : NoPosition;
}

CQorDlg* C076Component::NewDialog()
{
    return new (std::nothrow) CCostTypeDlg(nullptr, &m_DlgPermission);
}
