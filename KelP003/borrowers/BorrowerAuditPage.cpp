// The Other page's audit sub-page; see BorrowerAuditPage.h.
#include "borrowers/BorrowerAuditPage.h"

#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
// Shows the operator and the date stored with the borrower's record. The frame's view supplies
// both, and Refresh copies them into two read-only edits. There is no path back from the controls
// to the record.
const DLGITEM s_itemsBorrowerAudit[] = {
    {.nID = CBorrowerAuditPage::IDC_OPERATOR, .nKind = DLG_EDIT, .pszText = "Operator",
     .pszTip = "The operator who added this borrower", .dwStyle = ES_READONLY, .x = 60, .y = 8, .cx = 50, .cy = 12,
     .nLabelCx = 52},
    {.nID = CBorrowerAuditPage::IDC_DATE_ADDED, .nKind = DLG_DATEEDIT, .pszText = "Date added",
     .pszTip = "The date this borrower was added", .dwStyle = ES_READONLY, .x = 60, .y = 26, .cx = 60, .cy = 12,
     .nLabelCx = 52},
};
const CDlgTemplateReg s_regBorrowerAudit(IDD_BORROWER_AUDIT_PAGE, "Other", s_itemsBorrowerAudit, 400, 110);
} // namespace

CBorrowerAuditPage::CBorrowerAuditPage(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerSubPage(IDD_BORROWER_AUDIT_PAGE, pParent, pFrame, nTab, pButton)
{
    // Hands the date edit's EN_UPDATE notice to the control's own OnUpdate by way of OnUpdateDate.
    MapCommand(IDC_DATE_ADDED, EN_UPDATE, &CBorrowerAuditPage::OnUpdateDate);
}

CBorrowerAuditPage::~CBorrowerAuditPage() = default;

void CBorrowerAuditPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerSubPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPERATOR, m_editOperator);
    DDX_Control(pDX, IDC_DATE_ADDED, m_editDate);
}

void CBorrowerAuditPage::Refresh()
{
    IncNoClose();
    CDBViewOuter* pView = FrameView();
    const bool bRecord = m_nRecNo >= 1 && pView;
    // Any temporary text behind c_str() lives until the whole call has ended, so the pointer holds
    // while SetWindowText copies it. The same goes for the date below.
    m_editOperator.SetWindowText(bRecord ? pView->GetString("OPERATOR").c_str() : "");
    m_editDate.SetWindowText(bRecord ? pView->GetDate("DATEADDED").Export(-2).AllTrim().c_str() : "");
    DecNoClose();
}
