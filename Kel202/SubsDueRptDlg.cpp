// The subscriptions due report dialog and its template.
#include "SubsDueRptDlg.h"

#include "Kel202Ids.h"
#include "SubsDueView.h"

#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LSupplr.h"

namespace
{

// Used both as the group box's text and as the pszGroup of the radios and date controls, so the
// two must stay the same string.
constexpr const char* kGroup = "Subscription renewal dates";

// The date controls and Print start disabled because no scope is chosen yet: m_nRadio begins at
// -1.
const DLGITEM s_aItems20201[] = {
    {.nID = IDC_202_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_202_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_202_GROUP, .nKind = DLG_GROUPBOX, .pszText = kGroup},
    {.nID = IDC_202_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Report for all dates", .pszGroup = kGroup},
    {.nID = IDC_202_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Report for a range of dates only",
     .pszGroup = kGroup},
    {.nID = IDC_202_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From\nStart of date range", .dwStyle = WS_DISABLED,
     .pszGroup = kGroup},
    {.nID = IDC_202_FROM, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kGroup},
    {.nID = IDC_202_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To\nEnd of date range", .dwStyle = WS_DISABLED,
     .pszGroup = kGroup},
    {.nID = IDC_202_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kGroup},
    {.nID = IDC_202_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print: Output report now",
     .dwStyle = BS_DEFPUSHBUTTON | BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
    {.nID = IDC_202_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg20201(IDD_SUBSDUE, "Subscriptions Due: Report: Periodicals: Kel", s_aItems20201);

CDate DateOf(const CDateEdit& edit)
{
    CDate date;
    (void)edit.GetWindowText(date);
    return date;
}

} // namespace

// The view names given to AddView are the ones PreReport later asks GetView for. The main view
// gets the one-per-supplier flag, so the outer loop of a layout meets each supplier once. The last
// two lines point the base class at this dialog's own combo and animation.
CSubsDueRptDlg::CSubsDueRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_SUBSDUE, pParent, kSubsDuePrefix, "", 1, pPermission)
{
    MapCommand(IDC_202_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_202_ALL, BN_CLICKED, &CSubsDueRptDlg::OnAll);
    MapCommand(IDC_202_RANGE, BN_CLICKED, &CSubsDueRptDlg::OnRange);
    MapCommand(IDC_202_FROM, EN_UPDATE, &CSubsDueRptDlg::OnUpdateFrom);
    MapCommand(IDC_202_TO, EN_UPDATE, &CSubsDueRptDlg::OnUpdateTo);
    AddView("LLOCATN", new CLLocatn);
    AddView("SUPPCODE", new CSuppCode);
    AddView("LOVERFLW", new CLOverFlw);
    AddView("LPERIOD", new CLPeriod);
    AddView("LPERSUB", new CLPersub);
    AddView("PERIODCODE", new CPeriodCode);
    m_pMain = std::make_unique<CSubsDueView>(true);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CSubsDueRptDlg::~CSubsDueRptDlg()
{
    // Both views work on the same table, so the supplier copy and then the main view are closed
    // before the table is erased.
    if (m_pSupplierLines)
        m_pSupplierLines->Close();
    m_pMain->Close();
    m_pMain->EraseTable(1);
}

void CSubsDueRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_202_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_202_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_202_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_202_ALL, m_cAll);
    DDX_Control(pDX, IDC_202_RANGE, m_cRange);
    DDX_Control(pDX, IDC_202_FROM_LABEL, m_cFromLabel);
    DDX_Control(pDX, IDC_202_TO_LABEL, m_cToLabel);
    DDX_Control(pDX, IDC_202_FROM, m_cFrom);
    DDX_Control(pDX, IDC_202_TO, m_cTo);
}

int CSubsDueRptDlg::InitDialog()
{
    // The table has to exist before the base class sets up the dialog. On failure the user is
    // told, the dialog ends with result 3 and the base set-up is not run.
    if (!m_pMain->Create())
    {
        MessageBoxA(CText(IDS_202_NOTABLE, true), CText(IDS_202_NOTABLE_CAPTION, true), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
        return 0;
    }
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

void CSubsDueRptDlg::EnableDates(bool bEnable)
{
    // The qualified call runs CWnd's own EnableWindow and bypasses any override in the control
    // classes.
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cFromLabel, &m_cFrom, &m_cToLabel, &m_cTo})
        pControl->CWnd::EnableWindow(bEnable);
}

void CSubsDueRptDlg::ShowRadio()
{
    // With m_nRadio at -1 neither test holds, so both buttons are cleared; PostReport uses this to
    // show that nothing is chosen.
    m_cAll.SetCheck(m_nRadio == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_cRange.SetCheck(m_nRadio == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CSubsDueRptDlg::OnAll()
{
    m_nRadio = 0;
    ShowRadio();
    EnableDates(false);
    Check();
}

void CSubsDueRptDlg::OnRange()
{
    m_nRadio = 1;
    ShowRadio();
    EnableDates(true);
    m_cFrom.SetFocus();
    Check();
}

void CSubsDueRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    m_cAll.CWnd::EnableWindow(b);
    m_cRange.CWnd::EnableWindow(b);
    // Enabling the dialog again must not open the date fields under "All", so they also need the
    // range choice.
    EnableDates(b && m_nRadio == 1);
    // Print is only ever turned off here: an enabled button is greyed while m_bBusy is set, and
    // one that Check has greyed is left alone.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

void CSubsDueRptDlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    // The dates are looked at only once a scope is chosen and it is the range. One date out of the
    // two is enough, since PreReport can complete the range from its start.
    if (needs.Need(m_nRadio == 0 || m_nRadio == 1, {IDC_202_ALL, IDC_202_RANGE}) && m_nRadio == 1)
        (void)needs.Need(!DateOf(m_cFrom).IsEmpty() || !DateOf(m_cTo).IsEmpty(), {IDC_202_FROM, IDC_202_TO});
    EnablePrint(m_cPrint, needs);
}

// Rebuilds the temporary table from the subscriptions on file before the base class goes on with
// the report. Returning false stops the run, either because a view is missing or because no
// subscription fits the scope.
bool CSubsDueRptDlg::PreReport()
{
    CDBViewOuter* pPeriods = GetView("LPERIOD");
    CDBViewOuter* pSubs = GetView("LPERSUB");
    CDBViewOuter* pPeriodCode = GetView("PERIODCODE");
    if (!pPeriods || !pSubs || !pPeriodCode)
        return false;
    const CDate dateFrom = DateOf(m_cFrom);
    CDate dateTo = DateOf(m_cTo);
    // A range with only a start covers that single day: From 01/04/2026 with an empty To becomes
    // 01/04/2026 to 01/04/2026. The date is also written back to the control because Retrieve
    // reads it from there for the criteria line.
    if (m_nRadio == 1 && dateTo.IsEmpty())
    {
        dateTo = dateFrom;
        m_cTo.SetWindowText(dateTo);
    }
    CSubsDueView& lines = *m_pMain;
    // The table is reused for each run of the dialog, so the lines of the previous run must go
    // first.
    lines.Zap();
    for (int bOn = pSubs->GoTop(); bOn; bOn = pSubs->Skip(1))
    {
        const CText strPerCode = pSubs->GetString("PERCODE", 0);
        // The seek also positions the periodical view, from which supplier, title and item code
        // are read below. A subscription whose periodical is not on file gets no line.
        if (!pPeriodCode->Seek(pPeriodCode->Key(strPerCode.c_str())))
            continue;
        const CDate renewal = pSubs->GetDate("RENEWDATE");
        // Both ends count as inside the range: with 01/04/2026 to 10/04/2026, renewals on those
        // two days are kept and one on 31/03/2026 is dropped.
        if (m_nRadio == 1 && (renewal < dateFrom || dateTo < renewal))
            continue;
        if (!lines.AppendBlank())
            break;
        lines.Replace("SUPCODE", pPeriodCode->GetString("SUPCODE", 0));
        lines.Replace("RENEWAL", renewal);
        lines.Replace("PERCODE", strPerCode);
        lines.Replace("TITLE", pPeriodCode->GetString("TITLE", 0));
        lines.Replace("SUBNO", pPeriodCode->GetLong("SUBNO"));
        lines.Replace("SUBCOPIES", pSubs->GetLong("COPIES"));
        lines.Replace("SUBSCOST", pSubs->GetDouble("COST"));
        lines.Replace("ITEMCODE", pPeriodCode->GetString("ITEMCODE", 0));
        lines.ReplaceRecord();
    }
    lines.SetAbortPtr(GetAbortPtr());
    // GoTop both tests for an empty table and puts the view on the first supplier. The base class
    // is called only when there is a line to print.
    if (lines.GoTop())
        return CReportDlg::PreReport();
    MessageBoxA(CText(IDS_202_NOTHING, true), CText(IDS_202_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CSubsDueRptDlg::PostReport()
{
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    // An index of -1 makes the combo box drop its selection, so the next run needs a new layout as
    // well as a new scope.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_nRadio = -1;
    ShowRadio();
    EnableDates(false);
    CReportDlg::PostReport();
}

// Finds the views a layout loops over. Names known to the base class win; the two aliases of this
// report are tried after that, and anything else gives null. The returned views stay owned by the
// dialog.
CDBViewOuter* CSubsDueRptDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    const CText strName(pszName ? pszName : "");
    if (strName == kSubsDueAlias)
        return m_pMain.get();
    if (strName != kSupplierPeriodicalsAlias)
        return nullptr;
    if (!m_pSupplierLines)
    {
        // The inner loop needs a position of its own, so it runs on a copy made at first use and
        // kept until the dialog goes. Its flag is turned off so that Skip stops at each line of
        // the supplier.
        m_pSupplierLines.reset(m_pMain->Copy());
        if (!m_pSupplierLines)
            return nullptr;
        static_cast<CSubsDueView*>(m_pSupplierLines.get())->SetOnePerSupplier(false);
    }
    // Done on each request, because the outer loop has moved on since the last one: while the main
    // view stands on S1 the inner view is limited to S1, and later to S2.
    static_cast<CSubsDueView*>(m_pSupplierLines.get())->SetSupplier(m_pMain->GetString("SUPCODE", 0).c_str());
    return m_pSupplierLines.get();
}

// Answers "CRITERIA" with the scope in words and leaves other names to the base class. Anything
// but the range choice reads as all dates. The range is taken from the controls, so it must be
// asked for before PostReport clears them.
CText CSubsDueRptDlg::Retrieve(const char* pszName)
{
    if (!pszName || CText(pszName) != "CRITERIA")
        return CReportDlg::Retrieve(pszName);
    if (m_nRadio != 1)
        return CText(IDS_202_ALLDATES, true);
    return CText(IDS_202_FROM, true) + " " + DateOf(m_cFrom).Export(-2) + " " + CText(IDS_202_TO, true) + " " +
           DateOf(m_cTo).Export(-2);
}
