/*
 * Shows a periodical's ordering figures and derives the yearly cost from the issue cost.
 * ShowRecord and Refresh load the controls from the current row of the details dialog's view, and
 * SetControls opens them for editing. Changes to the issue cost, or leaving the issues box, lead
 * to OnCostChange, which overwrites the yearly cost. No value is written back to the view here;
 * the getters expose what the controls hold.
 */
#include "PricingPage.h"

#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"

#include <string>

namespace
{

// The labels share IDC_STATIC and so cannot be looked up one by one. Each is placed 2 units below
// the top of its control, as with 8 for the label and 6 for the issues box.
#define KEL201_PRICE_LABEL(text, yy) {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = text, .x = 10, .y = yy, .cx = 110, .cy = 10}

const DLGITEM s_aItemsPricing[] = {
    KEL201_PRICE_LABEL("Issues per year", 8),
    {.nID = IDC_PRICE_ISSUES_YEAR, .nKind = DLG_COMBO, .pszTip = "The number of issues a year",
     .dwStyle = CBS_DROPDOWN, .x = 124, .y = 6, .cx = 60, .cy = 12},
    KEL201_PRICE_LABEL("Cost per issue", 24),
    {.nID = IDC_PRICE_COST_ISSUE, .nKind = DLG_CURRENCYEDIT, .pszTip = "The cost of one issue", .x = 124, .y = 22,
     .cx = 60, .cy = 12},
    KEL201_PRICE_LABEL("Cost per year", 40),
    {.nID = IDC_PRICE_COST_YEAR, .nKind = DLG_CURRENCYEDIT, .pszTip = "The cost of a year's subscription", .x = 124,
     .y = 38, .cx = 60, .cy = 12},
    KEL201_PRICE_LABEL("Delivery lead time (days)", 56),
    {.nID = IDC_PRICE_LEADTIME, .nKind = DLG_EDIT, .pszTip = "Days between ordering and delivery",
     .dwStyle = ES_NUMBER, .x = 124, .y = 54, .cx = 30, .cy = 12},
    KEL201_PRICE_LABEL("ISSN", 72),
    {.nID = IDC_PRICE_ISSN, .nKind = DLG_EDIT, .pszTip = "The periodical's standard serial number", .x = 124,
     .y = 70, .cx = 60, .cy = 12},
    KEL201_PRICE_LABEL("Comment", 88),
    {.nID = IDC_PRICE_COMMENT, .nKind = DLG_EDIT, .pszTip = "A comment on the ordering", .dwStyle = ES_AUTOHSCROLL,
     .x = 124, .y = 86, .cx = 260, .cy = 12},
};
const CDlgTemplateReg s_regPricing(IDD_PRICING_PAGE, "Pricing", s_aItemsPricing, 410, 190);

} // namespace

// The base class is built before m_pDetails, so its permission argument has to come from the
// parameter. A null pDetails gives a null permission.
CPricingPage::CPricingPage(CWnd* pParent, CPeriodicalDetailsDlg* pDetails, int nTab, CThumbButton* pButton)
    : CQorDlg(IDD_PRICING_PAGE, pParent, 2, pDetails ? pDetails->GetPermission() : nullptr, nTab, pButton),
      m_pDetails(pDetails)
{
    // The yearly cost has no handler of its own, so a figure typed there stands until one of these
    // events recalculates it.
    MapCommand(IDC_PRICE_COST_ISSUE, EN_KILLFOCUS, &CPricingPage::OnCostChange);
    MapCommand(IDC_PRICE_COST_ISSUE, EN_CHANGE, &CPricingPage::OnCostChange);
    MapCommand(IDC_PRICE_ISSUES_YEAR, CBN_KILLFOCUS, &CPricingPage::OnCostChange);
}

void CPricingPage::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PRICE_COST_ISSUE, m_edCostIssue);
    DDX_Control(pDX, IDC_PRICE_COST_YEAR, m_edCostYear);
    DDX_Control(pDX, IDC_PRICE_ISSUES_YEAR, m_cbIssues);
    DDX_Control(pDX, IDC_PRICE_LEADTIME, m_edLeadTime);
    DDX_Control(pDX, IDC_PRICE_ISSN, m_edISSN);
    DDX_Control(pDX, IDC_PRICE_COMMENT, m_edComment);
}

int CPricingPage::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_cbIssues.Fill();
    if (CDBViewOuter* pView = m_pDetails ? m_pDetails->GetView() : nullptr)
    {
        // The two amounts are limited to one character less than their field, so a length of 10
        // allows 9; the other limits use the full length.
        m_edCostIssue.LimitText(pView->GetFieldLength("COSTISSUE") - 1);
        m_cbIssues.LimitText(pView->GetFieldLength("SUBNO"));
        m_edCostYear.LimitText(pView->GetFieldLength("SUBSCOST") - 1);
        m_edLeadTime.LimitText(pView->GetFieldLength("LEADTIME"));
        m_edISSN.LimitText(pView->GetFieldLength("ISSN"));
        m_edComment.LimitText(pView->GetFieldLength("COMMENT"));
    }
    return 1;
}

void CPricingPage::ShowRecord(long nRecNo, bool bForce)
{
    if (!bForce && nRecNo == m_nShownRecNo)
        return;
    m_nShownRecNo = nRecNo;
    Refresh();
}

void CPricingPage::Refresh()
{
    if (!IsOpen())
        return;
    ++m_nRefreshes;
    CDBViewOuter* pView = m_pDetails ? m_pDetails->GetView() : nullptr;
    // No record or no view blanks the page, with zero amounts and a lead time of "0", and returns
    // before a field is read.
    if (m_nShownRecNo < 1 || !pView)
    {
        m_cbIssues.ClearSelection();
        m_cbIssues.SetWindowText("");
        m_edCostIssue.SetAmount(0);
        m_edCostYear.SetAmount(0);
        SetDlgItemText(IDC_PRICE_LEADTIME, "0");
        SetDlgItemText(IDC_PRICE_ISSN, "");
        SetDlgItemText(IDC_PRICE_COMMENT, "");
        return;
    }
    const CText strIssues = pView->GetString("SUBNO");
    // An issue count that the list does not offer is still shown, as plain text in the box.
    if (!m_cbIssues.SelectCode(strIssues.c_str()))
        m_cbIssues.SetWindowText(strIssues.c_str());
    m_edCostYear.SetAmount(pView->GetDouble("SUBSCOST"));
    m_edCostIssue.SetAmount(pView->GetDouble("COSTISSUE"));
    SetDlgItemText(IDC_PRICE_LEADTIME, pView->GetString("LEADTIME").c_str());
    SetDlgItemText(IDC_PRICE_ISSN, pView->GetString("ISSN").c_str());
    SetDlgItemText(IDC_PRICE_COMMENT, pView->GetString("COMMENT").c_str());
}

void CPricingPage::SetControls(int nMode)
{
    if (!IsOpen())
        return;
    const bool bEdit = nMode == CFileMainDlg::StateEdit;
    m_cbIssues.EnableWindow(bEdit);
    // A braced list in a range-for needs one common type, hence the casts of the two currency
    // edits to CEdit.
    for (CEdit* pEdit : {static_cast<CEdit*>(&m_edCostIssue), static_cast<CEdit*>(&m_edCostYear), &m_edLeadTime,
                         &m_edISSN, &m_edComment})
        pEdit->SetReadOnly(!bEdit);
    // Leaves the button untouched in the empty state; otherwise asks for it subject to the right
    // to modify.
    if (m_pDetails && nMode != CFileMainDlg::StateEmpty)
        m_pDetails->EnableButton(IDC_FM_EDITSAVE, true, CPermission::RightModify);
}

long CPricingPage::IssuesPerYear()
{
    if (m_cbIssues.GetCurSel() >= 0)
        return m_cbIssues.GetCode().AllTrim().AsLong();
    CText strTyped = CText(m_cbIssues.GetWindowTextString()).AllTrim();
    std::string strCode = strTyped.str();
    // List codes are looked up at a width of three, so "4" becomes "4" and two spaces, and "12"
    // becomes "12" and one space. Longer text is passed as it is.
    if (strCode.size() < 3)
        strCode.append(3 - strCode.size(), ' ');
    // When the list has no such code, the trimmed text is put back, so the box keeps the user's
    // number.
    if (!m_cbIssues.SelectCode(strCode.c_str()))
        m_cbIssues.SetWindowText(strTyped.c_str());
    return strTyped.AsLong();
}

// Reads the issue count as IssuesPerYear does but without selecting or rewriting anything in the
// box, as it also runs while the cost is being typed. With 12 issues at 4.50 the yearly cost
// becomes 54.00; if either value is 0 the existing yearly cost stays.
void CPricingPage::OnCostChange()
{
    const long nIssues = m_cbIssues.GetCurSel() >= 0 ? m_cbIssues.GetCode().AllTrim().AsLong()
                                                     : CText(m_cbIssues.GetWindowTextString()).AllTrim().AsLong();
    const double fIssue = m_edCostIssue.GetAmount();
    if (nIssues > 0 && fIssue > 0)
        m_edCostYear.SetAmount(static_cast<double>(nIssues) * fIssue);
}
