// The loan-date group of the loan report dialogs.
#include "LoanDateGroup.h"

#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorDlg.h"

#include <initializer_list>

// Ties the two radios to the date fields and turns their state into a from/to pair. The tests and
// results read the live controls, not m_nRadio, so they are current without a data exchange. The
// radio handlers enable or disable the dates, and Reset clears the choice.
void CLoanDateGroup::Exchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_LOANDATE_ALL, m_cAll);
    DDX_Control(pDX, IDC_LOANDATE_RANGE, m_cRange);
    DDX_Control(pDX, IDC_LOANDATE_FROM_LABEL, m_cFromLabel);
    DDX_Control(pDX, IDC_LOANDATE_TO_LABEL, m_cToLabel);
    DDX_Control(pDX, IDC_LOANDATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_LOANDATE_TO, m_cDateTo);
    DDX_Radio(pDX, IDC_LOANDATE_ALL, m_nRadio);
}

void CLoanDateGroup::EnableDates(bool bEnable)
{
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cFromLabel, &m_cToLabel, &m_cDateFrom, &m_cDateTo})
        pControl->CWnd::EnableWindow(bEnable);
}

void CLoanDateGroup::OnAllRadio()
{
    EnableDates(false);
}

void CLoanDateGroup::OnRangeRadio()
{
    EnableDates(true);
    // After the enabling, because a disabled window cannot take the focus.
    m_cDateFrom.SetFocus();
}

void CLoanDateGroup::Reset()
{
    // Reset along with the buttons, or the next exchange to the controls would check the old radio
    // again.
    m_nRadio = -1;
    m_cAll.SetCheck(BST_UNCHECKED);
    m_cRange.SetCheck(BST_UNCHECKED);
    EnableDates(false);
}

CDate CLoanDateGroup::From() const
{
    CDate date;
    (void)m_cDateFrom.GetWindowText(date);
    return date;
}

CDate CLoanDateGroup::To() const
{
    CDate date;
    (void)m_cDateTo.GetWindowText(date);
    return date;
}

bool CLoanDateGroup::IsComplete() const
{
    return IsAll() || (IsRange() && (!From().IsEmpty() || !To().IsEmpty()));
}

bool CLoanDateGroup::NeedComplete(CPrintNeeds& needs) const
{
    if (IsAll())
        return true;
    return needs.Need(IsRange(), {IDC_LOANDATE_ALL, IDC_LOANDATE_RANGE}) &&
           needs.Need(!From().IsEmpty() || !To().IsEmpty(), {IDC_LOANDATE_FROM, IDC_LOANDATE_TO});
}

void CLoanDateGroup::GetRange(CDate& from, CDate& to) const
{
    // Both are overwritten first, so that with All none of the caller's earlier values stay
    // behind.
    from.Import(-1);
    to.Import(-1);
    if (!IsAll())
    {
        from = From();
        to = To();
    }
}
