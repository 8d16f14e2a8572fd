#include "desk/BorrowerLoansList.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "BORROWER LOANS", .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5712(5712, "Borrower Loans", s_items);
const CDlgTemplateReg s_reg5736(5736, "Borrower Loans", s_items);
} // namespace

CBorrowerLoansList::CBorrowerLoansList(CWnd* pParent)
    : CQorDlg(TemplateId(), pParent, 2, nullptr)
{
}

CBorrowerLoansList::~CBorrowerLoansList() = default;

UINT CBorrowerLoansList::TemplateId()
{
    return (CQorComponent::m_nCurrentBuild & 2) ? 5736 : 5712;
}
