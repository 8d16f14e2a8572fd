// The new membership report dialog; see NewMembershipReportDlg.h.
#include "borrowers/NewMembershipReportDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LMemtype.h"
#include "win/User.h"

#include <strings.h>

namespace
{
using D = CNewMembershipReportDlg;

constexpr unsigned IDS_NOTHING = 17942;
constexpr unsigned IDS_REPORT = 17943;
constexpr unsigned IDS_DATES_ADDED = 17944;

const DLGITEM s_items[] = {
    {.nID = D::IDC_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = D::IDC_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Range of dates in which to report added borrowers"},
    {.nID = D::IDC_FROM, .nKind = DLG_DATEEDIT, .pszText = "From", .pszTip = "Start of initial membership date range"},
    {.nID = D::IDC_TO, .nKind = DLG_DATEEDIT, .pszText = "To", .pszTip = "End of initial membership date range"},
    {.nID = D::IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Output report now",
     .dwStyle = BS_ICON | BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = D::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg(IDD_NEW_MEMBERSHIP_REPORT, "New membership: Reports: Circulation: Kel", s_items);

bool IsName(const char* pszName, const char* pszWanted) { return pszName && strcasecmp(pszName, pszWanted) == 0; }

CText DateText(const CDateEdit& edit)
{
    CDate date;
    (void)edit.GetWindowText(date);
    return date.IsEmpty() ? CText() : date.Export(-2).AllTrim();
}
} // namespace

CNewMembershipReportDlg::CNewMembershipReportDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_NEW_MEMBERSHIP_REPORT, pParent, "NEWMER", "", 1, pPermission)
{
    MapCommand(IDC_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    AddCommand(IDC_FROM, IDC_FROM, EN_UPDATE, [this](UINT) { m_cFrom.OnUpdate(); });
    AddCommand(IDC_TO, IDC_TO, EN_UPDATE, [this](UINT) { m_cTo.OnUpdate(); });
    AddView("BORROWER", new CNewMemberView);
    AddView("LMEMTYPE", new CLMemtype);
    AddView("LBORRCAT", new CLBorrCat);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CNewMembershipReportDlg::~CNewMembershipReportDlg() = default;

CNewMemberView* CNewMembershipReportDlg::MemberView() { return dynamic_cast<CNewMemberView*>(GetView("BORROWER")); }

void CNewMembershipReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_FROM, m_cFrom);
    DDX_Control(pDX, IDC_TO, m_cTo);
}

int CNewMembershipReportDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

void CNewMembershipReportDlg::PostInitDialog()
{
    m_pRange = std::make_unique<CNewMemberView::SDateRange>();
    CReportDlg::PostInitDialog();
}

void CNewMembershipReportDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    m_cFrom.SetReadOnly(b ? FALSE : TRUE);
    m_cTo.SetReadOnly(b ? FALSE : TRUE);
    if (m_cPrint.GetNative())
        m_cPrint.Enable(!m_bBusy);
}

void CNewMembershipReportDlg::Check()
{
    m_cPrint.Enable(m_cReportCombo.GetCurSel() >= 0 && !DateText(m_cFrom).IsEmpty() && !DateText(m_cTo).IsEmpty());
}

bool CNewMembershipReportDlg::PreReport()
{
    CNewMemberView* pView = MemberView();
    if (!pView || !m_pRange)
        return false;
    (void)m_cFrom.GetWindowText(m_pRange->first);
    (void)m_cTo.GetWindowText(m_pRange->second);
    pView->SetDateRange(m_pRange.get());
    pView->SetFilterOn(true);
    pView->SetAbortPtr(GetAbortPtr());
    if (!pView->IsOpen() && !pView->Use(0, 1))
        return false;
    if (!pView->GoTop())
    {
        MessageBoxA(CText(IDS_NOTHING, true).c_str(), CText(IDS_REPORT, true).c_str(), MB_OK | MB_ICONINFORMATION);
        pView->SetFilterOn(false);
        return false;
    }
    m_strFirst = m_strLast = pView->GetString("BARCODE").AllTrim();
    return CReportDlg::PreReport();
}

void CNewMembershipReportDlg::PostReport()
{
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    m_cReportCombo.SetCurSel(-1);
    m_cReportCombo.SetFocus();
    if (CNewMemberView* pView = MemberView())
        pView->SetFilterOn(false);
    CReportDlg::PostReport();
}

CDBViewOuter* CNewMembershipReportDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    if (IsName(pszName, "BORROWERRECORD"))
        if (CNewMemberView* pView = MemberView(); pView && pView->RecNo() > 0)
            m_strLast = pView->GetString("BARCODE").AllTrim();
    return nullptr;
}

CText CNewMembershipReportDlg::Retrieve(const char* pszName)
{
    if (IsName(pszName, "CRITERIA"))
        return CText(IDS_DATES_ADDED, true) + ": " + DateText(m_cFrom) + " - " + DateText(m_cTo);
    if (IsName(pszName, "BARCODEFIRST"))
        return m_strFirst;
    if (IsName(pszName, "BARCODELAST"))
        return m_strLast;
    return CReportDlg::Retrieve(pszName);
}
