/*
 * Registers the dialog's template, binds its date field to m_edDate and lets OK end the dialog
 * only with a date. DoDataExchange has to attach the field before OnOK reads it, and the result
 * reaches GetDate through m_date.
 */
#include "AddIssueDlg.h"

#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "QORDB32/DateEdit.h"
#include "QORDB32/DlgTemplate.h"
#include "win/Wnd.h"

namespace
{
const DLGITEM s_aItemsAddIssue[] = {
    {.nID = IDC_ADD_ISSUE_DATE, .nKind = DLG_DATEEDIT, .pszText = "Issue date"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_regAddIssue(IDD_ADD_ISSUE, "Add Issue: Periodicals: Kel", s_aItemsAddIssue);
} // namespace

CAddIssueDlg::CAddIssueDlg(CWnd* pParent) : CQorDlg(IDD_ADD_ISSUE, pParent) {}

void CAddIssueDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADD_ISSUE_DATE, m_edDate);
}

void CAddIssueDlg::OnOK()
{
    // A text that is no date counts as none.
    CDate date;
    // The two tests cover different input: text that does not read as a date, and a field left
    // empty. In both cases m_date stays as it was.
    if (!m_edDate.GetWindowText(date) || date.IsEmpty())
    {
        MessageBoxA(CText(IDS_201_NO_ISSUE_DATE, true).c_str(), CText(IDS_201_ADD, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_ADD_ISSUE_DATE));
        return;
    }
    m_date = date;
    EndDialog(IDOK);
}
