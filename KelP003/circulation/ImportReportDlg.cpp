// The import error report dialog; see ImportReportDlg.h.
#include "circulation/ImportReportDlg.h"

#include "circulation/LRecirc.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"

#include <strings.h>

namespace
{
// Supplies the base report class with what it lacks for this report: the error rows and the
// session date. The base runs the print and finds both by name, through GetDBFile and Retrieve.
// The reason must be set before the dialog opens, because InitDialog copies it to the screen once.
const DLGITEM s_items5802[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "*** A Report is available ***", .dwStyle = SS_CENTER},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "for the following reason:", .dwStyle = SS_CENTER},
    {.nID = IDC_IMPORT_REPORT_REASON, .nKind = DLG_STATIC,
     .pszText = "Errors and Warnings were experienced during the session", .dwStyle = SS_CENTER},
    {.nID = IDC_IMPORT_REPORT_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Print the error report",
     .dwStyle = BS_ICON | BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&No Print", .pszTip = "Do not print the error report"},
    {.nID = IDC_IMPORT_REPORT_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg5802(IDD_IMPORT_REPORT, "Entry Report: Import Circulation: Kel", s_items5802);
} // namespace

CImportReportDlg::CImportReportDlg(CWnd* pParent, CPermission* pPermission, const char* pszLayoutFile)
    : CReportDlg(IDD_IMPORT_REPORT, pParent, pszLayoutFile, "", 1, pPermission)
{
    // The button goes straight to the base's OnReport; control comes back here in PostReport.
    MapCommand(IDC_IMPORT_REPORT_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    m_btnPrint.SetType(2);
}

CImportReportDlg::~CImportReportDlg() = default;

CDBViewOuter* CImportReportDlg::GetDBFile(const char* pszName)
{
    // The base is asked first, so a view it knows by the same name would win over the error table.
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    // Case does not matter here; without a prior SetView the answer is null, as for an unknown
    // name.
    if (pszName && strcasecmp(pszName, "REMOTECIRCULATION") == 0)
        return m_pErrors;
    return nullptr;
}

CText CImportReportDlg::Retrieve(const char* pszName)
{
    // Unlike in GetDBFile, the own name is tested before the base is asked.
    if (pszName && strcasecmp(pszName, "SESSIONDATE") == 0)
        return m_sDate;
    return CReportDlg::Retrieve(pszName);
}

void CImportReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IMPORT_REPORT_PRINT, m_btnPrint);
    DDX_Control(pDX, IDC_IMPORT_REPORT_REASON, m_stReason);
}

int CImportReportDlg::InitDialog()
{
    (void)CReportDlg::InitDialog();
    m_btnPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // This replaces the template's text even when no reason was set, which leaves the line blank.
    m_stReason.SetWindowText(m_sReason.c_str());
    return 1;
}

void CImportReportDlg::PostReport()
{
    CReportDlg::PostReport();
    // IDCANCEL is also the "No Print" button's code, so the result does not tell the caller
    // whether a report was printed.
    EndDialog(IDCANCEL);
}
