/*
 * Collects a folder barcode and an item count, and keeps them only when both pass OnOK. The two
 * focus handlers decide what Enter does: in the folder field it presses a hidden button, in the
 * count field it presses OK. The results are stored together just before the dialog ends, so after
 * a Cancel the getters still return their initial values.
 */
#include "dialogs/ContainerLoanDlg.h"

namespace {

// The hidden button, not OK, carries BS_DEFPUSHBUTTON, so Enter does not accept the dialog even
// before a focus handler has run.
const DLGITEM s_aItems5728[] = {
    {.nID = CContainerLoanDlg::IDC_FOLDER, .nKind = DLG_EDIT, .pszText = "Folder barcode",
     .pszTip = "Barcode of the folder containing the items to be lent", .dwStyle = ES_UPPERCASE | WS_TABSTOP},
    {.nID = CContainerLoanDlg::IDC_COUNT, .nKind = DLG_EDIT, .pszText = "No. of items",
     .pszTip = "The number of items being lent", .dwStyle = WS_TABSTOP, .nLimit = CContainerLoanDlg::kCountLength},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Accept folder details to loan as a container",
     .dwStyle = WS_TABSTOP},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel", .dwStyle = WS_TABSTOP},
    {.nID = CContainerLoanDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help", .dwStyle = WS_TABSTOP},
    {.nID = CContainerLoanDlg::IDC_ATTRACT_DEFAULT, .nKind = DLG_BUTTON, .pszText = "Attract default",
     .dwStyle = BS_DEFPUSHBUTTON | CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5728(CContainerLoanDlg::IDD, "Container: Loans: Circulate: Circulation: Kel", s_aItems5728,
                                190, 70);

} // namespace

CContainerLoanDlg::CContainerLoanDlg(CWnd* pParent) : CQorDlg(IDD, pParent)
{
    MapCommand(IDC_COUNT, EN_SETFOCUS, &CContainerLoanDlg::OnCountFocus);
    MapCommand(IDC_FOLDER, EN_SETFOCUS, &CContainerLoanDlg::OnFolderFocus);
}

CContainerLoanDlg::~CContainerLoanDlg() = default;

void CContainerLoanDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COUNT, m_editCount);
    DDX_Control(pDX, IDC_FOLDER, m_editFolder);
}

int CContainerLoanDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_editCount.LimitText(kCountLength);
    return 1;
}

void CContainerLoanDlg::OnCountFocus() { SetDefID(IDOK); }

void CContainerLoanDlg::OnFolderFocus() { SetDefID(IDC_ATTRACT_DEFAULT); }

void CContainerLoanDlg::OnOK()
{
    CText strFolder = GetDlgItemText(IDC_FOLDER);
    CText strCount = GetDlgItemText(IDC_COUNT);
    const CText strCaption(IDS_CONTAINER_LOAN_CAPTION, true);
    // The folder is checked first, so with both fields unusable only the folder is reported.
    // Blanks alone count as empty.
    if (strFolder.AllTrim().IsEmpty())
    {
        MessageBoxA(CText(IDS_CONTAINER_FOLDER_REQUIRED, true), strCaption, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(&m_editFolder);
        return;
    }
    // The six-character limit on the field keeps the value at 999999 or less, so the cast to int
    // below loses nothing. A count of 0 or less is refused.
    long nCount = strCount.AsLong();
    if (nCount > 0)
    {
        m_bAccepted = true;
        m_nItemCount = static_cast<int>(nCount);
        m_sFolderBarcode = strFolder;
        EndDialog(IDOK);
        return;
    }
    MessageBoxA(CText(IDS_CONTAINER_COUNT_REQUIRED, true), strCaption, MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(&m_editCount);
}
