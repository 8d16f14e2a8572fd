/*
 * Asks for a from date and a to date and hands them back through the stored range. SetRange has to
 * come before the dialog opens, because InitDialog copies the range into the two boxes; OnOK
 * checks the boxes and copies them back.
 */
#include "PurgeIssuesDlg.h"

#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "QORDB32/DateEdit.h"
#include "QORDB32/DlgTemplate.h"
#include "win/Wnd.h"

#include <tuple>

namespace
{
const DLGITEM s_aItems[] = {
    {.nID = IDC_PURGE_FROM, .nKind = DLG_DATEEDIT, .pszText = "Date from", .pszTip = "The first issue date to purge"},
    {.nID = IDC_PURGE_TO, .nKind = DLG_DATEEDIT, .pszText = "Date to", .pszTip = "The last issue date to purge"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg(IDD_PURGE_ISSUES, "Purge Issues: Periodicals: Kel", s_aItems);

// The box's date; empty when it holds none or no date.
CDate BoxDate(const CDateEdit& edit)
{
    CDate date;
    // A failed read is turned into an empty date, so OnOK needs only one test for both missing and
    // unreadable input.
    if (!edit.GetWindowText(date))
        date.Clear();
    return date;
}
} // namespace

CPurgeIssuesDlg::CPurgeIssuesDlg(CWnd* pParent) : CQorDlg(IDD_PURGE_ISSUES, pParent) {}

void CPurgeIssuesDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PURGE_FROM, m_edFrom);
    DDX_Control(pDX, IDC_PURGE_TO, m_edTo);
}

int CPurgeIssuesDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_edFrom.SetWindowText(m_from);
    m_edTo.SetWindowText(m_to);
    return 1;
}

void CPurgeIssuesDlg::OnOK()
{
    const CDate from = BoxDate(m_edFrom);
    const CDate to = BoxDate(m_edTo);
    // Tested in screen order, and the first missing date ends the loop: with both empty, only the
    // from date is reported and gets the focus.
    for (auto [bEmpty, nText, nID] : {std::tuple{from.IsEmpty(), IDS_201_NO_DATE_FROM, IDC_PURGE_FROM},
                                      std::tuple{to.IsEmpty(), IDS_201_NO_DATE_TO, IDC_PURGE_TO}})
        if (bEmpty)
        {
            MessageBoxA(CText(nText, true).c_str(), CText(IDS_201_PURGE, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(nID));
            return;
        }
    // Stored only after both checks pass, so a refused OK leaves the offered range unchanged.
    m_from = from;
    m_to = to;
    EndDialog(IDOK);
}
