#include "desk/DispatchPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "DISPATCH", .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5739(5739, "Dispatch", s_items);
} // namespace

CDispatchPanel::CDispatchPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CQorDlg(TemplateId(), pParent, 2, pPermission, nMode, pButton)
{
}

CDispatchPanel::~CDispatchPanel() = default;

UINT CDispatchPanel::TemplateId()
{
    return 5739;
}
