// The statistics report dialogs' shared part.
#include "DateRangeRptDlg.h"

#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"

// Runs what the statistics report dialogs have in common: choosing a format and a date range,
// starting a report and resetting the fields after it. The constructor routes button and edit
// messages to their handlers and stores pointers to the dialog's own controls, which
// DoDataExchange binds to their windows later. Enabling and clearing go through the virtual
// Groups(), so a derived dialog that returns more groups has them handled by the same code.
CDateRangeRptDlg::CDateRangeRptDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix, CPermission* pPermission)
    : CReportDlg(nIDTemplate, pParent, pszPrefix, "", 1, pPermission)
{
    MapCommand(IDC_CLASSSTAT_OK, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_CLASSSTAT_DATE_ALL, BN_CLICKED, &CDateRangeRptDlg::OnGroupClicked);
    MapCommand(IDC_CLASSSTAT_DATE_RANGE, BN_CLICKED, &CDateRangeRptDlg::OnGroupClicked);
    MapCommand(IDC_CLASSSTAT_DATE_FROM, EN_UPDATE, &CDateRangeRptDlg::OnUpdateDateFrom);
    MapCommand(IDC_CLASSSTAT_DATE_TO, EN_UPDATE, &CDateRangeRptDlg::OnUpdateDateTo);

    m_cOK.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
    m_date = {&m_cDateAll, &m_cDateRange, nullptr, {&m_cDateFromLabel, &m_cDateFrom, &m_cDateToLabel, &m_cDateTo}, {}};
}

CText CDateRangeRptDlg::EditText(const CEdit& edit)
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

void CDateRangeRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CLASSSTAT_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_CLASSSTAT_OK, m_cOK);
    DDX_Control(pDX, IDC_CLASSSTAT_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_CLASSSTAT_DATE_ALL, m_cDateAll);
    DDX_Control(pDX, IDC_CLASSSTAT_DATE_RANGE, m_cDateRange);
    DDX_Control(pDX, IDC_CLASSSTAT_DATE_FROM_LABEL, m_cDateFromLabel);
    DDX_Control(pDX, IDC_CLASSSTAT_DATE_TO_LABEL, m_cDateToLabel);
    DDX_Control(pDX, IDC_CLASSSTAT_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_CLASSSTAT_DATE_TO, m_cDateTo);
}

int CDateRangeRptDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    // The image is sent to the button's window, so this stands after the base class's InitDialog.
    m_cOK.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

void CDateRangeRptDlg::OnGroupClicked()
{
    for (SRangeGroup* pGroup : Groups())
        pGroup->Enable(true);
}

void CDateRangeRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    // The qualified call runs CWnd's own version and passes by any override in CReportCombo.
    m_cReportCombo.CWnd::EnableWindow(b);
    for (SRangeGroup* pGroup : Groups())
        pGroup->Enable(b);
    if (m_cOK.IsWindowEnabled())
        m_cOK.Enable(!m_bBusy);
}

void CDateRangeRptDlg::PostReport()
{
    // Index -1 takes the selection away; the formats themselves stay in the list.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    for (SRangeGroup* pGroup : Groups())
        pGroup->Clear();
    m_cDateFrom.SetWindowText(CDate());
    m_cDateTo.SetWindowText(CDate());
    // A derived dialog's fields are emptied before the base class's PostReport runs.
    ClearOwnLimits();
    CReportDlg::PostReport();
    EndWaitCursor();
}
