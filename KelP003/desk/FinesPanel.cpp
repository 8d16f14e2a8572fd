#include "desk/FinesPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "FINES", .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5706(5706, "Fines", s_items);
} // namespace

CFinesPanel::CFinesPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CQorDlg(TemplateId(), pParent, 2, pPermission, nMode, pButton)
{
}

CFinesPanel::~CFinesPanel() = default;

UINT CFinesPanel::TemplateId()
{
    return 5706;
}

void CFinesPanel::SetBorrower(const char* pszBorrower, const char* pszMaster, double dblTotal)
{
    m_sBorrower = pszBorrower;
    m_sMaster = pszMaster;
    m_dblTotal = dblTotal;
}
