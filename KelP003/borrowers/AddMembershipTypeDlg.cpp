// The add-membership-type dialog; see AddMembershipTypeDlg.h.
#include "borrowers/AddMembershipTypeDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "win/User.h"

namespace
{
// Asks for one membership type code and keeps it for the caller. InitDialog caps the length of the
// edit, and OnOK either turns a blank code away or stores the tidied text in m_strCode and then
// ends the dialog. The code is stored only on the way out through IDOK, so a cancelled dialog
// leaves m_strCode empty.
constexpr unsigned IDS_CODE_REQUIRED = 17911; // "A code must be entered"
constexpr unsigned IDS_ADD = 17912;           // "Add"
constexpr int kCodeLength = 3;

const DLGITEM s_items[] = {
    {.nID = CAddMembershipTypeDlg::IDC_CODE, .nKind = DLG_EDIT, .pszText = "Code",
     .pszTip = "Unique code for new membership type", .dwStyle = ES_UPPERCASE, .nLimit = kCodeLength},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add the membership type",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = CAddMembershipTypeDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg(IDD_ADD_MEMBERSHIP_TYPE, "Add: Membership type: File: Circulation: Kel", s_items);
} // namespace

CAddMembershipTypeDlg::CAddMembershipTypeDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_ADD_MEMBERSHIP_TYPE, pParent, 1, pPermission)
{
}

CAddMembershipTypeDlg::~CAddMembershipTypeDlg() = default;

int CAddMembershipTypeDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    if (auto* pEdit = GetDlgItemAs<CEdit>(this, IDC_CODE))
        pEdit->LimitText(kCodeLength);
    return 1;
}

void CAddMembershipTypeDlg::OnOK()
{
    CText strTyped = GetDlgItemText(IDC_CODE);
    // AllTrim works on a copy, so strTyped keeps its blanks for the step below that cuts only the
    // leading ones.
    if (CText(strTyped).AllTrim().IsEmpty())
    {
        MessageBeep(MB_ICONHAND);
        MessageBoxA(CText(IDS_CODE_REQUIRED, true).c_str(), CText(IDS_ADD, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
        if (auto* pEdit = GetDlgItemAs<CEdit>(this, IDC_CODE))
        {
            pEdit->SetFocus();
            // Selects the whole text, so the next key typed replaces the blanks.
            pEdit->SetSel(0, -1);
        }
        return;
    }
    // Leading blanks go; the edit has made the code upper case as it was
    // typed (and pasted text is made so here).
    const std::string& str = strTyped.str();
    // Only the front is cut: " ab" starts at index 1 and gives "AB", while a blank after the code
    // is not removed by this line.
    m_strCode = CText(str.substr(str.find_first_not_of(" \t"))).Upper();
    EndDialog(IDOK);
}
