#include "desk/ReturnPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "RETURNS", .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5718(5718, "Returns", s_items);
const CDlgTemplateReg s_reg5732(5732, "Returns", s_items);
} // namespace

CReturnPanel::CReturnPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CQorDlg(TemplateId(), pParent, 2, pPermission, nMode, pButton)
{
}

CReturnPanel::~CReturnPanel() = default;

UINT CReturnPanel::TemplateId()
{
    return (CQorComponent::m_nCurrentBuild & 2) ? 5732 : 5718;
}
