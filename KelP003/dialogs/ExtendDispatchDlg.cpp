/*
 * Asks for a number of days and ends with OK only when it is above zero. OnOK reads the field
 * directly and sets m_nDays and m_bAccepted together, so after a Cancel they still hold 0 and
 * false.
 */
#include "dialogs/ExtendDispatchDlg.h"

namespace {

const DLGITEM s_aItems5727[] = {
    {.nID = CExtendDispatchDlg::IDC_DAYS, .nKind = DLG_EDIT, .pszText = "Days to extend by",
     .pszTip = "The number of days by which to extend the dispatched advance booking",
     .dwStyle = ES_NUMBER | WS_TABSTOP},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Accept the days to extend by",
     .dwStyle = BS_DEFPUSHBUTTON | WS_TABSTOP},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel", .dwStyle = WS_TABSTOP},
    {.nID = CExtendDispatchDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help", .dwStyle = WS_TABSTOP},
};
const CDlgTemplateReg s_reg5727(CExtendDispatchDlg::IDD, "Extend: Circulate: Circulation: Kel", s_aItems5727, 170, 50);

} // namespace

CExtendDispatchDlg::CExtendDispatchDlg(CWnd* pParent) : CQorDlg(IDD, pParent) {}

CExtendDispatchDlg::~CExtendDispatchDlg() = default;

void CExtendDispatchDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DAYS, m_editDays);
}

void CExtendDispatchDlg::OnOK()
{
    // An entry of 7 stores 7 and closes the dialog; 0 brings up the message and returns the focus
    // to the field, with the dialog still open.
    int nDays = GetDlgItemText(IDC_DAYS).AsInt();
    if (nDays > 0)
    {
        m_bAccepted = true;
        m_nDays = nDays;
        EndDialog(IDOK);
        return;
    }
    MessageBoxA(CText(IDS_EXTEND_DAYS_REQUIRED, true), CText(IDS_EXTEND_CAPTION, true), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(&m_editDays);
}
