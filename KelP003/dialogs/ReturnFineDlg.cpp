/*
 * Lets the operator confirm or change the fine preset in m_dblFine. InitDialog shows it and
 * applies the two restrictions the caller may have set, and OnOK replaces the preset with the
 * amount in the field. After Cancel the preset still stands.
 */
#include "dialogs/ReturnFineDlg.h"

#include "QORDB32/DlgTemplate.h"

namespace {

const DLGITEM s_itemsReturnFine[] = {
    {.nID = CReturnFineDlg::IDC_AMOUNT, .nKind = DLG_CURRENCYEDIT, .pszText = "Fine amount", .pszTip = "The amount of the fine"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the modified fine amount", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel",
     .pszTip = "Do not modify fine amount, accept the default fine amount"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_regReturnFine(CReturnFineDlg::IDD, "Fine: Return: Circulate: Kel", s_itemsReturnFine);

} // namespace

CReturnFineDlg::CReturnFineDlg(CWnd* pParent) : CQorDlg(IDD, pParent) {}

CReturnFineDlg::~CReturnFineDlg() = default;

void CReturnFineDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_AMOUNT, m_editAmount);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

int CReturnFineDlg::InitDialog()
{
    int nResult = CQorDlg::InitDialog();
    m_editAmount.SetAmount(m_dblFine);
    // The setters merely store flags, since the controls exist only once the dialog is built;
    // calling them later has no effect on a dialog already shown.
    if (m_bReadOnly)
        m_editAmount.SetReadOnly(TRUE);
    if (!m_bCancelEnabled)
        m_btnCancel.EnableWindow(FALSE);
    return nResult;
}

void CReturnFineDlg::OnOK()
{
    // Takes the focus off the amount field before its value is read.
    m_btnOK.SetFocus();
    m_dblFine = m_editAmount.GetAmount();
    m_bAccepted = 1;
    EndDialog(IDOK);
}
