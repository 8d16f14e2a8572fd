#include "CancelOrderRptDlg.h"

#include "Kel192Ids.h"

#include "QORDB32/Permission.h"

namespace
{

const DLGITEM s_aItems19203[] = {
    {.nID = IDC_192_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_192_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_192_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_192_HELP, .nKind = DLG_BUTTON, .pszText = "Help"},
};
const CDlgTemplateReg s_reg19203(IDD_CANCELORDER, "Cancelled orders: Reports: Acquisitions", s_aItems19203);

} // namespace

CCancelOrderRptDlg::CCancelOrderRptDlg(CWnd* pParent, CPermission* pPermission, int nMode)
    : CReportDlg(IDD_CANCELORDER, pParent, kCancelOrderPrefix, "", 1, pPermission), m_nMode(nMode)
{
    MapCommand(IDC_192_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
    if (m_nMode == 1)
        SetPrefix(kOrderStatPrefix);
}

CCancelOrderRptDlg::~CCancelOrderRptDlg() = default;

void CCancelOrderRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_192_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_192_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_192_ANIMATE, m_cAnimate);
}
