// The report dialogs with range groups that gather their figures first.
#include "RangeReportDlg.h"

#include "QORDB32/DBWalk.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "win/Wnd.h"

namespace
{

// A smaller value lets a Cancel click through sooner but pumps messages more often during the
// scan.
constexpr long kRecordsPerPump = 200; // records between two looks at the queue

const DLGITEM s_aTop[] = {
    {.nID = IDC_RANGE_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_RANGE_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
};
// Print starts disabled; Check decides when it may be used.
const DLGITEM s_aBottom[] = {
    {.nID = IDC_RANGE_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Output report now",
     .dwStyle = BS_ICON | BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDC_RANGE_CLEAR, .nKind = DLG_BUTTON, .pszText = "Clear"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = IDC_RANGE_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};

} // namespace

CRangeReportTemplateReg::CRangeReportTemplateReg(UINT nID, const char* pszCaption, const char* pszDateGroup)
    : CReportRangeTemplateReg(nID, pszCaption, s_aTop, pszDateGroup, s_aBottom)
{
}

CRangeReportDlg::CRangeReportDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix, CPermission* pPermission,
                                 const CReportRanges::STexts& texts, const CStringTable* pTexts)
    : CReportDlg(nIDTemplate, pParent, pszPrefix, "", 1, pPermission), m_ranges(texts, pTexts)
{
    // The click goes straight to the base's OnReport, which this class does not override here; the
    // class adds its part through Check, Retrieve and PostReport.
    MapCommand(IDC_RANGE_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_RANGE_CLEAR, BN_CLICKED, &CRangeReportDlg::OnClear);
    MapCommand(IDC_RANGE_DATE_FROM, EN_UPDATE, &CRangeReportDlg::OnUpdateDateFrom);
    MapCommand(IDC_RANGE_DATE_TO, EN_UPDATE, &CRangeReportDlg::OnUpdateDateTo);
    m_cPrint.SetType(CPermission::RightPrint);
    // The base reaches the format list and the animation through these pointers. They point at
    // members of this object, so they hold as long as the dialog does.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CRangeReportDlg::~CRangeReportDlg() = default;

void CRangeReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RANGE_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_RANGE_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_RANGE_ANIMATE, m_cAnimate);
    m_ranges.Exchange(pDX);
}

int CRangeReportDlg::InitDialog()
{
    // The base goes first because the icon is sent as a message to the Print button, which needs
    // its window by then.
    const int nResult = CReportDlg::InitDialog();
    SetPrintIcon();
    return nResult;
}

void CRangeReportDlg::SetPrintIcon()
{
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
}

void CRangeReportDlg::OnClear()
{
    m_ranges.Clear();
}

void CRangeReportDlg::EnableWindow(int bEnable)
{
    // The qualified call takes CWnd's own version, whatever CReportCombo may declare under that
    // name.
    m_cReportCombo.CWnd::EnableWindow(bEnable != 0);
    m_ranges.Enable(bEnable != 0);
    // A Print button that is already disabled is left alone, so enabling the dialog does not light
    // a button that Check has turned off. For an enabled one the busy flag decides, not bEnable.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

void CRangeReportDlg::Check()
{
    EnablePrint(m_cPrint, FormatNeeds());
}

void CRangeReportDlg::PostReport()
{
    // Index -1 takes the selection out of the list, so the next run needs a fresh choice of
    // format.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    OnClear();
    CReportDlg::PostReport();
}

CText CRangeReportDlg::Retrieve(const char* pszName)
{
    // The null test comes first, so no text is built from a null name; such a name goes on to the
    // base.
    if (pszName && CText(pszName) == "CRITERIA")
        return m_ranges.Criteria();
    return CReportDlg::Retrieve(pszName);
}

// The caller owns nRecords and passes the same counter for each record of a scan. Started at 0, it
// lets messages through at calls 200, 400 and so on; a counter reset for each record would never
// reach the pump.
bool CRangeScanRptDlg::KeepScanning(long& nRecords)
{
    if (m_bAbort)
        return false;
    // The scan runs on the dialog's thread: a Cancel click waits in the
    // queue until it is let through here.
    if (++nRecords % kRecordsPerPump == 0 && !PumpWaitingMessages())
        m_bAbort = true; // the program is asked to end: as Cancel
    // The flag is read again because a Cancel handled while messages were pumped may have set it
    // since the test at the top.
    return !m_bAbort;
}

// Gathers the figures first and lets the base prepare the run only when that succeeded. The wait
// cursor begun here has to be ended exactly once: here on failure or exception, in PostReport
// after success.
bool CRangeScanRptDlg::PreReport()
{
    BeginWaitCursor();
    // PostReport ends the cursor only when the run gets there.
    bool bRun = false;
    try
    {
        bool bGathered = false;
        {
            // One read of the library for the whole collection.
            CDBWalk walk;
            bGathered = Gather();
        }
        // The walk's scope has closed by now, so it covers the gathering and not the base's
        // preparation. A cancelled gathering skips the base call altogether.
        bRun = bGathered && CRangeReportDlg::PreReport();
    }
    catch (...)
    {
        EndWaitCursor();
        // The exception goes on to the caller; only the cursor is put right on the way.
        throw;
    }
    if (!bRun)
        EndWaitCursor();
    return bRun;
}

void CRangeScanRptDlg::PostReport()
{
    // The cursor is ended last, after the base class has cleared the format and the ranges.
    CRangeReportDlg::PostReport();
    EndWaitCursor();
}
