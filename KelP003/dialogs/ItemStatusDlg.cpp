/*
 * Shows one combo of status codes. InitDialog fills it and selects the preset m_sStatus, and OnOK
 * overwrites that member with the chosen code, so after Cancel it still holds the preset.
 */
#include "dialogs/ItemStatusDlg.h"

#include "QORDB32/DlgTemplate.h"

namespace {

const DLGITEM s_itemsItemStatus[] = {
    {.nID = CItemStatusDlg::IDC_STATUS, .nKind = DLG_COMBO, .pszText = "Item status",
     .pszTip = "The new catalogue status of the item", .dwStyle = CBS_DROPDOWNLIST | CBS_SORT},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the status", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_regItemStatus(CItemStatusDlg::IDD, "Status: Circulate: Circulation: Kel", s_itemsItemStatus);

} // namespace

CItemStatusDlg::CItemStatusDlg(CWnd* pParent) : CQorDlg(IDD, pParent), m_comboStatus('J') {}

CItemStatusDlg::~CItemStatusDlg() = default;

void CItemStatusDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATUS, m_comboStatus);
}

int CItemStatusDlg::InitDialog()
{
    int nResult = CQorDlg::InitDialog();
    // The list must be filled before SelectCode, which can only find the preset among codes
    // already loaded.
    m_comboStatus.Fill();
    m_comboStatus.SelectCode(m_sStatus.c_str());
    return nResult;
}

void CItemStatusDlg::OnOK()
{
    // Callers tell OK from Cancel by this flag; it stays 0 when the dialog is cancelled.
    m_bAccepted = 1;
    UpdateData(TRUE);
    // No check: an empty selection is an empty code.
    m_sStatus = m_comboStatus.GetCode();
    EndDialog(IDOK);
}
