// The expired issues report dialog and its template.
#include "ExpiredIssuesRptDlg.h"

#include "ExpiredIssueView.h"
#include "ExpiredPeriodicalView.h"
#include "Kel213Ids.h"

#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBibjnl.h"
#include "QORDB32/LOverFlw.h"

namespace
{

// Print starts disabled; Check decides when it becomes available.
const DLGITEM s_aItems21300[] = {
    {.nID = IDC_213_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_213_ASAT, .nKind = DLG_DATEEDIT, .pszText = "Expired as at",
     .pszTip = "Date on which to report expired issues"},
    {.nID = IDC_213_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_213_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print: Output report now",
     .dwStyle = BS_DEFPUSHBUTTON | BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close", .pszTip = "Cancel"},
    {.nID = IDC_213_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg21300(IDD_EXPIREDISSUES, "Expired issues: Reports: Periodicals: Kel", s_aItems21300);

} // namespace

CExpiredIssuesRptDlg::CExpiredIssuesRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_EXPIREDISSUES, pParent, kExpiredPrefix, "", 1, pPermission)
{
    MapCommand(IDC_213_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_213_ASAT, EN_UPDATE, &CExpiredIssuesRptDlg::OnUpdateAsAt);
    AddView(kExpiredIssuesAlias, new CExpiredIssueView);
    AddView(kExpiredPeriodicalsAlias, new CExpiredPeriodicalView);
    AddView("LBIBJNL", new CLBibjnl);
    AddView("LOVERFLW", new CLOverFlw);
    m_cPrint.SetType(CPermission::RightPrint);
    // The base class reaches the layout combo and the animation through these pointers. Both
    // controls are members of this dialog, so the pointers hold as long as the dialog object does.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CExpiredIssuesRptDlg::~CExpiredIssuesRptDlg() = default;

// Gives null when the alias has no view or one of another type; the callers test for that.
CExpiredIssueView* CExpiredIssuesRptDlg::GetIssueView()
{
    return dynamic_cast<CExpiredIssueView*>(GetView(kExpiredIssuesAlias));
}

CExpiredPeriodicalView* CExpiredIssuesRptDlg::GetPeriodicalView()
{
    return dynamic_cast<CExpiredPeriodicalView*>(GetView(kExpiredPeriodicalsAlias));
}

void CExpiredIssuesRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_213_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_213_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_213_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_213_ASAT, m_cAsAt);
}

int CExpiredIssuesRptDlg::InitDialog()
{
    CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return 1;
}

void CExpiredIssuesRptDlg::PostInitDialog()
{
    // Today's date goes in before the base class does its part, so the base already finds the
    // field filled.
    m_cAsAt.SetWindowText(CDate::GetSysDate());
    CReportDlg::PostInitDialog();
}

void CExpiredIssuesRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    m_cAsAt.CWnd::EnableWindow(b);
    // Print is touched only while it is enabled, so this call can switch it off during a run but
    // cannot switch on a button that Check has left disabled.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// Adds the as-at date to the needs the base class has for the layout; an empty date keeps Print
// disabled.
void CExpiredIssuesRptDlg::Check()
{
    CDate date;
    (void)m_cAsAt.GetWindowText(date);
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(!date.IsEmpty(), {IDC_213_ASAT});
    EnablePrint(m_cPrint, needs);
}

bool CExpiredIssuesRptDlg::PreReport()
{
    CExpiredIssueView* pIssues = GetIssueView();
    CExpiredPeriodicalView* pPeriodicals = GetPeriodicalView();
    if (!pIssues || !pPeriodicals)
        return false;
    CDate dateAsAt;
    (void)m_cAsAt.GetWindowText(dateAsAt);
    // Everything the two filters read must be set before GoTop below, which already tests
    // periodicals and, through them, their issues. A date set later would leave the first
    // periodical chosen by the previous one.
    pIssues->SetAsAtDate(dateAsAt);
    pIssues->SetFilter(true);
    pPeriodicals->SetAsAtDate(dateAsAt);
    pPeriodicals->SetIssueView(pIssues);
    pPeriodicals->SetFilter(true);
    pPeriodicals->SetAbortPtr(GetAbortPtr());
    // Finding a first periodical is enough to go on, since one passes only when it has an expired
    // issue.
    if (pPeriodicals->GoTop())
        return CReportDlg::PreReport();
    MessageBoxA(CText(IDS_213_NOTHING, true), CText(IDS_213_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    // A run that stops here also leaves both views unfiltered.
    SwitchFiltersOff();
    return false;
}

// Shared by PreReport and PostReport. Only the switches are cleared; the date, the months and the
// link to the issue view stay as they were.
void CExpiredIssuesRptDlg::SwitchFiltersOff()
{
    if (CExpiredIssueView* pIssues = GetIssueView())
        pIssues->SetFilter(false);
    if (CExpiredPeriodicalView* pPeriodicals = GetPeriodicalView())
        pPeriodicals->SetFilter(false);
}

void CExpiredIssuesRptDlg::PostReport()
{
    SwitchFiltersOff();
    // Index -1 clears the selection, so a layout has to be picked again before the next run.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_cAsAt.SetWindowText(CDate::GetSysDate());
    CReportDlg::PostReport();
}

CDBViewOuter* CExpiredIssuesRptDlg::GetDBFile(const char* pszName)
{
    return CReportDlg::GetDBFile(pszName);
}

CText CExpiredIssuesRptDlg::Retrieve(const char* pszName)
{
    // The null test comes first so that no text is built from a null name; null goes on to the
    // base class like any other name.
    if (!pszName || CText(pszName) != "CRITERIA")
        return CReportDlg::Retrieve(pszName);
    CDate dateAsAt;
    (void)m_cAsAt.GetWindowText(dateAsAt);
    // The date is read from the field at the time of the call, so 16/03/2026 gives "Expired as at
    // 16/03/2026", and after PostReport the answer names today.
    return CText(IDS_213_ASAT, true) + " " + dateAsAt.Export(-2);
}
