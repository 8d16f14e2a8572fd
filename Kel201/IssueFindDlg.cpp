/*
 * Moves a find list to an issue by date. When the date box loses the focus, its handler calls
 * SearchDate, which turns the date into a key for the list's own view, seeks it softly and passes
 * the record found to GoTo. The handler ignores the result, so a failed search shows the operator
 * nothing.
 */
#include "IssueFindDlg.h"

#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/DlgTemplate.h"
#include "win/Wnd.h"

namespace
{
const DLGITEM s_aItemsIssueFind[] = {
    {.nID = IDC_ISS_FIND_DATE, .nKind = DLG_DATEEDIT, .pszTip = "Find the issue of this date", .x = 0, .y = 0,
     .cx = 56, .cy = 12},
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select an issue",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL, .x = 60, .y = 0, .cx = 340, .cy = 38},
};
const CDlgTemplateReg s_regIssueFind(IDD_ISSUE_FIND, "Issues", s_aItemsIssueFind, 400, 38);
} // namespace

CIssueFindDlg::CIssueFindDlg(CWnd* pParent) : CFindDlg(IDD_ISSUE_FIND, pParent, 0, nullptr)
{
    AddCommand(IDC_ISS_FIND_DATE, IDC_ISS_FIND_DATE, EN_KILLFOCUS, [this](UINT) { (void)SearchDate(); });
}

void CIssueFindDlg::DoDataExchange(CDataExchange* pDX)
{
    CFindDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ISS_FIND_DATE, m_edDate);
}

bool CIssueFindDlg::SearchDate()
{
    CDBViewOuter* pView = GetIndexView();
    if (!pView || !pView->IsOpen())
        return false;
    CDate date;
    // A blank date ends the search before the view is moved.
    if (!m_edDate.GetWindowText(date) || date.IsEmpty())
        return false;
    // The issue key: the periodical (the view's prefix) and DTOS of the date.
    if (!pView->SeekSoft(pView->Key(date.DtoS().c_str())) && !pView->GoBottom())
        return false;
    // With issues of 1 and 8 March, 5 March lands on the 8th; 20 March finds nothing later, so
    // GoBottom also gives the 8th.
    return GoTo(pView->RecNo(), 1) != 0;
}
