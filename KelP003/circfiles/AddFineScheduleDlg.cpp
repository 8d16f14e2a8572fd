// The add dialog of the fine schedules; see AddFineScheduleDlg.h.
#include "circfiles/AddFineScheduleDlg.h"

#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/DlgTemplate.h"

namespace
{

const DLGITEM s_aItems[] = {
    {.nID = IDC_FINESCH_ADD_CODE, .nKind = DLG_EDIT, .pszText = "Code", .pszTip = "The code of the new fine schedule",
     .dwStyle = ES_UPPERCASE, .nLimit = 1},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
};
const CDlgTemplateReg s_reg(IDD_FINESCH_ADD, "Add: Fine Schedule: Circulation: Kel", s_aItems);

} // namespace

CAddFineScheduleDlg::CAddFineScheduleDlg(CWnd* pParent) : CQorDlg(IDD_FINESCH_ADD, pParent) {}

CAddFineScheduleDlg::~CAddFineScheduleDlg() = default;

void CAddFineScheduleDlg::OnOK()
{
    // The template allows one character, so a single space can be typed; trimming before the test
    // turns it into an empty text, which is refused. A typed "a" is kept as "A".
    CText strCode = GetDlgItemText(IDC_FINESCH_ADD_CODE);
    strCode.MakeAllTrim();
    strCode.MakeUpper();
    if (strCode.IsEmpty())
    {
        MessageBoxA(KelDlgText(IDS_FM_CODE_BLANK), KelDlgText(IDS_FM_ADD), MB_OK | MB_ICONEXCLAMATION);
        // The caret goes back to the edit, and the return skips EndDialog, so the user can correct
        // the code at once.
        GotoDlgCtrl(GetDlgItem(IDC_FINESCH_ADD_CODE));
        return;
    }
    m_sCode = strCode;
    // Set on this path only: after Cancel the flag is still 0 and GetCode is empty.
    m_bAccepted = 1;
    EndDialog(IDOK);
}
