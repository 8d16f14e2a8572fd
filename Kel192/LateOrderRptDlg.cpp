#include "LateOrderRptDlg.h"

#include "Kel192Ids.h"

#include "QORDB32/Permission.h"

namespace
{

const DLGITEM s_aItems19201[] = {
    {.nID = IDC_192_FORMAT, .nKind = DLG_COMBO, .pszText = "Claim format", .pszTip = "Select a claim format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_192_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_192_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = IDC_192_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg19201(IDD_LATEORDER, "Claims for Late Orders: Acquisitions: Kel", s_aItems19201);

} // namespace

CLateOrderRptDlg::CLateOrderRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_LATEORDER, pParent, kLateOrderPrefix, "", 1, pPermission)
{
    MapCommand(IDC_192_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CLateOrderRptDlg::~CLateOrderRptDlg() = default;

void CLateOrderRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_192_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_192_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_192_ANIMATE, m_cAnimate);
}
