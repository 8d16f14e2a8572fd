/*
 * Puts the dialog that deletes a fine receipt into the host's menu. The constructor adds the print
 * right, the alias methods answer for the single menu entry, and NewDialog makes the dialog with
 * the component's permission object.
 */
#include "circfiles/078Component.h"

#include "circfiles/DeleteFineReceiptDlg.h"
#include "circfiles/ReceiptTexts.h"
#include "QORDB32/Permission.h"

#include <new>

C078Component::C078Component(CQorDlg* pOwner, int n)
    : CDlgComponent("078", 66, pOwner, n, true)
{
    m_Permission.Add(CPermission::RightPrint);
    m_nDialog = 1;
}

C078Component::~C078Component() = default;

CText C078Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    if (nIndex != 0)
        return CText();
    switch (nPart)
    {
    case 0: return CText(IDS_RECEIPT_CIRCULATION, true);
    case 1: return CText(IDS_RECEIPT_UTILITIES, true);
    case 2: return CText(IDS_RECEIPT_DELETE_RECEIPT, true);
    default: return CText();
    }
}

unsigned C078Component::GetAliasPosition(unsigned nIndex)
{
    return nIndex == 0 ? 105 : NoPosition;
}

CQorDlg* C078Component::NewDialog()
{
    // Without memory this returns null instead of throwing.
    return new (std::nothrow) CDeleteFineReceiptDlg(nullptr, &m_DlgPermission);
}
