// The new membership report dialog; see NewMembershipReportDlg.h.
#include "borrowers/NewMembershipReportDlg.h"

#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LMemtype.h"

namespace
{

constexpr unsigned IDS_NOTHING = 17942;
constexpr unsigned IDS_REPORT = 17943;
constexpr unsigned IDS_DATES_ADDED = 17944;

const DLGITEM s_itemsNewMembershipReport[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Range of dates in which to report added borrowers"},
    {.nID = CNewMembershipReportDlg::IDC_FROM, .nKind = DLG_DATEEDIT, .pszText = "From",
     .pszTip = "Start of initial membership date range"},
    {.nID = CNewMembershipReportDlg::IDC_TO, .nKind = DLG_DATEEDIT, .pszText = "To",
     .pszTip = "End of initial membership date range"},
};
const CDateRangeReportTemplateReg s_regNewMembershipReport(IDD_NEW_MEMBERSHIP_REPORT,
                                                           "New membership: Reports: Circulation: Kel",
                                                           s_itemsNewMembershipReport);
} // namespace

CNewMembershipReportDlg::CNewMembershipReportDlg(CWnd* pParent, CPermission* pPermission)
    : CDateRangeReportDlg(IDD_NEW_MEMBERSHIP_REPORT, pParent, "NEWMER", pPermission, IDS_DATES_ADDED)
{
    // Registering a CNewMemberView under this name makes the layout's own loop over "BORROWER"
    // skip borrowers outside the range.
    AddView("BORROWER", new CNewMemberView);
    AddView("LMEMTYPE", new CLMemtype);
    AddView("LBORRCAT", new CLBorrCat);
}

CNewMembershipReportDlg::~CNewMembershipReportDlg() = default;

// Null when there is no such view or it has another class, so callers test the result.
CNewMemberView* CNewMembershipReportDlg::MemberView() { return dynamic_cast<CNewMemberView*>(GetView("BORROWER")); }

void CNewMembershipReportDlg::PostInitDialog()
{
    // The view keeps only a pointer to this pair, so the dialog owns it and must keep it while the
    // filter is on.
    m_pRange = std::make_unique<CNewMemberView::SDateRange>();
    CDateRangeReportDlg::PostInitDialog();
}

bool CNewMembershipReportDlg::PreReport()
{
    CNewMemberView* pView = MemberView();
    if (!pView || !m_pRange)
        return false;
    (void)m_cFrom.GetWindowText(m_pRange->first);
    (void)m_cTo.GetWindowText(m_pRange->second);
    // Range, filter and abort pointer are set before GoTop, so that it stops at the first borrower
    // within the range.
    pView->SetDateRange(m_pRange.get());
    pView->SetFilterOn(true);
    pView->SetAbortPtr(GetAbortPtr());
    // A view still open from an earlier report is used again.
    if (!pView->IsOpen() && !pView->Use(0, 1))
        return false;
    // No borrower lies in the range. The filter is switched off here because no report follows.
    if (!pView->GoTop())
    {
        MessageBoxA(CText(IDS_NOTHING, true).c_str(), CText(IDS_REPORT, true).c_str(), MB_OK | MB_ICONINFORMATION);
        pView->SetFilterOn(false);
        return false;
    }
    // Both barcodes start at the first borrower; GetDBFile moves the last one on as the report
    // proceeds.
    m_strFirst = m_strLast = pView->GetString("BARCODE").AllTrim();
    return CDateRangeReportDlg::PreReport();
}

void CNewMembershipReportDlg::PostReport()
{
    // From here on the view passes every borrower again; the pair stays set for the next report to
    // overwrite.
    if (CNewMemberView* pView = MemberView())
        pView->SetFilterOn(false);
    CDateRangeReportDlg::PostReport();
}

CDBViewOuter* CNewMembershipReportDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CDateRangeReportDlg::GetDBFile(pszName))
        return pView;
    // The request serves only as a signal to note the current barcode, and the answer is still
    // null. Without a current record the last barcode noted is kept.
    if (IsName(pszName, "BORROWERRECORD"))
        if (CNewMemberView* pView = MemberView(); pView && pView->RecNo() > 0)
            m_strLast = pView->GetString("BARCODE").AllTrim();
    return nullptr;
}

CText CNewMembershipReportDlg::Retrieve(const char* pszName)
{
    if (IsName(pszName, "BARCODEFIRST"))
        return m_strFirst;
    if (IsName(pszName, "BARCODELAST"))
        return m_strLast;
    return CDateRangeReportDlg::Retrieve(pszName);
}
