// The change-of-borrower-type dialog; see ChangeBorrowerTypeDlg.h.
#include "borrowers/ChangeBorrowerTypeDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "win/User.h"

namespace
{
// Asks for one borrower type from a drop-down list and keeps its single letter. InitDialog fills
// the combo, OnOK reads it directly, and m_strType and m_bAccepted are set together just before
// the dialog ends. Until then GetBorrowerType is empty and IsAccepted is 0.
constexpr unsigned IDS_TYPE_REQUIRED = 15153;
constexpr unsigned IDS_CHANGE_TYPE = 15154;

const DLGITEM s_itemsChangeBorrowerType[] = {
    {.nID = CChangeBorrowerTypeDlg::IDC_TYPE, .nKind = DLG_COMBO, .pszText = "New borrower type",
     .pszTip = "Select the new borrower type", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the new borrower type",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = CChangeBorrowerTypeDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_regChangeBorrowerType(IDD_CHANGE_BORROWER_TYPE,
                                              "Change Borrower Type: Borrower: Circulation: Kel",
                                              s_itemsChangeBorrowerType);
} // namespace

CChangeBorrowerTypeDlg::CChangeBorrowerTypeDlg(CWnd* pParent) : CQorDlg(IDD_CHANGE_BORROWER_TYPE, pParent, 1, nullptr)
{
}

CChangeBorrowerTypeDlg::~CChangeBorrowerTypeDlg() = default;

void CChangeBorrowerTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TYPE, m_cmbType);
}

int CChangeBorrowerTypeDlg::InitDialog()
{
    // When the base refuses to initialise, its failure is passed on and the list is not filled.
    if (!CQorDlg::InitDialog())
        return 0;
    m_cmbType.Fill();
    return 1;
}

void CChangeBorrowerTypeDlg::OnOK()
{
    // The combo answers a negative index when nothing is selected. The list style allows no
    // typing, so this is the one input check needed.
    if (m_cmbType.GetCurSel() < 0)
    {
        MessageBoxA(CText(IDS_TYPE_REQUIRED, true).c_str(), CText(IDS_CHANGE_TYPE, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        m_cmbType.SetFocus();
        return;
    }
    // Trimming comes before the cut, so a code padded as " D" gives "D" and not a blank.
    m_strType = m_cmbType.GetCode().AllTrim().Left(1);
    m_bAccepted = 1;
    EndDialog(IDOK);
}
