// The disposal list dialog and its template.
#include "DisposalListRptDlg.h"

#include "DisposalListTempView.h"
#include "Kel651Ids.h"

#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"

#include <cstring>

namespace
{

constexpr const char* kDateGroup = "Disposal Date";

const DLGITEM s_aItems8501[] = {
    {.nID = IDC_651_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST | CBS_SORT},
    {.nID = IDC_651_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nKind = DLG_GROUPBOX, .pszText = kDateGroup},
    {.nID = IDC_651_DATE_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP, .pszGroup = kDateGroup},
    {.nID = IDC_651_DATE_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszGroup = kDateGroup},
    {.nID = IDC_651_DATE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED,
     .pszGroup = kDateGroup},
    {.nID = IDC_651_DATE_FROM, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kDateGroup},
    {.nID = IDC_651_DATE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED,
     .pszGroup = kDateGroup},
    {.nID = IDC_651_DATE_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kDateGroup},
    {.nID = IDC_651_OK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON | BS_ICON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_651_HELP, .nKind = DLG_BUTTON, .pszText = "Button1"},
};
const CDlgTemplateReg s_reg8501(IDD_DISPLIST, "Disposal List (by classification): Reports: Management: Kel",
                                s_aItems8501);

} // namespace

CDisposalListRptDlg::CDisposalListRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_DISPLIST, pParent, kDispListPrefix, "", 1, pPermission)
{
    MapCommand(IDC_651_OK, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_651_DATE_ALL, BN_CLICKED, &CDisposalListRptDlg::OnGroupClicked);
    MapCommand(IDC_651_DATE_RANGE, BN_CLICKED, &CDisposalListRptDlg::OnGroupClicked);
    MapCommand(IDC_651_DATE_FROM, EN_UPDATE, &CDisposalListRptDlg::OnUpdateDateFrom);
    MapCommand(IDC_651_DATE_TO, EN_UPDATE, &CDisposalListRptDlg::OnUpdateDateTo);

    AddView("COPYBRLK", new CCopyBRLK);
    m_cOK.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
    m_date = {&m_cDateAll, &m_cDateRange, nullptr, {&m_cDateFromLabel, &m_cDateFrom, &m_cDateToLabel, &m_cDateTo}, {}};
}

CDisposalListRptDlg::~CDisposalListRptDlg()
{
    if (m_pTable)
    {
        m_pTable->Close();
        (void)m_pTable->EraseTable(1);
    }
}

void CDisposalListRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_651_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_651_OK, m_cOK);
    DDX_Control(pDX, IDC_651_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_651_DATE_ALL, m_cDateAll);
    DDX_Control(pDX, IDC_651_DATE_RANGE, m_cDateRange);
    DDX_Control(pDX, IDC_651_DATE_FROM_LABEL, m_cDateFromLabel);
    DDX_Control(pDX, IDC_651_DATE_TO_LABEL, m_cDateToLabel);
    DDX_Control(pDX, IDC_651_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_651_DATE_TO, m_cDateTo);
}

int CDisposalListRptDlg::InitDialog()
{
    m_pTable = std::make_unique<CDisposalListTempView>();
    if (!m_pTable->CreateTempTable())
    {
        m_pTable.reset();
        MessageBoxA(CText(IDS_651_NO_TEMP, true), CText(IDS_651_FILE_OPEN, true), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
        return 0;
    }
    const int nResult = CReportDlg::InitDialog();
    m_cOK.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

void CDisposalListRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    m_date.Enable(b);
    if (m_cOK.IsWindowEnabled())
        m_cOK.Enable(!m_bBusy);
}

void CDisposalListRptDlg::Check()
{
    CDate from, to;
    (void)m_cDateFrom.GetWindowText(from);
    (void)m_cDateTo.GetWindowText(to);
    m_cOK.Enable(m_cReportCombo.SendMessage(CB_GETCURSEL) >= 0 &&
                 (m_date.IsRange() ? IsRangeValid(from, to) : m_date.IsAll()));
}

bool CDisposalListRptDlg::RefuseRun()
{
    if (m_pTable)
        m_pTable->Empty();
    m_buckets.Clear();
    EndWaitCursor();
    return false;
}

bool CDisposalListRptDlg::PreReport()
{
    BeginWaitCursor();
    CDBViewOuter* pCopies = GetView("COPYBRLK");
    if (pCopies && m_pTable)
    {
        m_pTable->Empty();
        m_buckets.Clear();
        CDate from, to;
        (void)m_cDateFrom.GetWindowText(from);
        (void)m_cDateTo.GetWindowText(to);
        const bool bRange = m_date.IsRange();
        auto passes = [&](CDBViewOuter& copy) {
            if (copy.GetString("STATUS", 1) != "D")
                return false;
            if (!bRange)
                return true;
            const CDate disposed = copy.GetDate("DISPMISS");
            return disposed >= from && (to.IsEmpty() || disposed <= to);
        };
        // Cancel pressed during the pass: nothing is printed, and nothing said.
        if (!RunClassBucketPass(*pCopies, passes, m_buckets, GetAbortPtr()))
            return RefuseRun();
        m_pTable->Fill(m_buckets);
        if (m_buckets.bFound && m_pTable->GoTop())
            return CReportDlg::PreReport() ? true : RefuseRun();
    }
    MessageBoxA(CText(IDS_651_NOTHING, true), CText(IDS_651_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    // The wait cursor ends here: PostReport does not follow a refused run.
    EndWaitCursor();
    return false;
}

void CDisposalListRptDlg::PostReport()
{
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_date.Clear();
    m_cDateFrom.SetWindowText(CDate());
    m_cDateTo.SetWindowText(CDate());
    if (m_pTable)
        m_pTable->Empty();
    m_buckets.Clear();
    CReportDlg::PostReport();
    EndWaitCursor();
}

CDBViewOuter* CDisposalListRptDlg::GetDBFile(const char* pszName)
{
    CDBViewOuter* pView = CReportDlg::GetDBFile(pszName);
    if (!pView && pszName && std::strcmp(pszName, kDispListAlias) == 0)
        return m_pTable.get();
    return pView;
}

CText CDisposalListRptDlg::Retrieve(const char* pszName)
{
    if (!pszName || std::strcmp(pszName, "CRITERIA") != 0)
        return CReportDlg::Retrieve(pszName);
    CText strText;
    if (m_date.IsRange())
    {
        CDate from, to;
        (void)m_cDateFrom.GetWindowText(from);
        (void)m_cDateTo.GetWindowText(to);
        AddCriteriaLine(strText, CText(IDS_651_DATE, true), from.Export(-2), to.IsEmpty() ? CText() : to.Export(-2));
    }
    return strText;
}
