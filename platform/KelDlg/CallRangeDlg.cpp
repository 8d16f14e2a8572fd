// The call-number range dialog base; see the header.
#include "KelDlg/CallRangeDlg.h"

namespace
{
// Controls enabled and disabled along with the group; EnableCallNumber skips an ID the dialog
// lacks.
const int s_aLabels[] = {1098, 1099, 1100, 1101, 1156, 1157};
} // namespace

CCallRangeDlg::CCallRangeDlg(int nIDTemplate, CWnd* pParent, const char* pszPrefix, const char* pszLayoutFile,
                             int nMode, CPermission* pPermission)
    : CReportDlg(static_cast<UINT>(nIDTemplate), pParent, pszPrefix, pszLayoutFile, nMode, pPermission)
{
}

void CCallRangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    const std::pair<int, CEdit*> aEdits[] = {
        {IDC_CALL_LOC_FROM, &m_cLocFrom}, {IDC_CALL_CLAS_FROM, &m_cClasFrom}, {IDC_CALL_SUFFIX_FROM, &m_cSuffixFrom},
        {IDC_CALL_LOC_TO, &m_cLocTo},     {IDC_CALL_CLAS_TO, &m_cClasTo},     {IDC_CALL_SUFFIX_TO, &m_cSuffixTo}};
    // An edit that is neither attached already nor found in the template is passed over, so one
    // class serves templates with fewer controls.
    for (auto [nID, pEdit] : aEdits)
        if (pEdit->GetNative() || GetDlgItem(nID))
            DDX_Control(pDX, nID, *pEdit);
    // Both radios must be present: with only one of them, m_bRadios stays false and the range
    // counts as chosen.
    m_bRadios = (m_cAllCall.GetNative() || GetDlgItem(IDC_CALL_ALL)) &&
                (m_cRangeCall.GetNative() || GetDlgItem(IDC_CALL_RANGE));
    if (m_bRadios)
    {
        DDX_Control(pDX, IDC_CALL_ALL, m_cAllCall);
        DDX_Control(pDX, IDC_CALL_RANGE, m_cRangeCall);
    }
}

bool CCallRangeDlg::IsCallRangeOn() const
{
    if (!m_bGroupEnabled)
        return false;
    return !m_bRadios || m_cRangeCall.GetCheck() == BST_CHECKED;
}

void CCallRangeDlg::EnableEdits(bool bEnable)
{
    for (CEdit* pEdit : {&m_cLocFrom, &m_cClasFrom, &m_cSuffixFrom, &m_cLocTo, &m_cClasTo, &m_cSuffixTo})
        pEdit->CWnd::EnableWindow(bEnable);
}

// The group flag is stored first because IsCallRangeOn reads it at the end: enabling the group
// with All checked turns the labels and radios on but leaves the edits disabled.
void CCallRangeDlg::EnableCallNumber(int bEnable)
{
    m_bGroupEnabled = bEnable != 0;
    for (int nID : s_aLabels)
        if (CWnd* pLabel = GetDlgItem(nID))
            pLabel->EnableWindow(bEnable != 0);
    if (m_bRadios)
    {
        m_cAllCall.CWnd::EnableWindow(bEnable != 0);
        m_cRangeCall.CWnd::EnableWindow(bEnable != 0);
    }
    EnableEdits(IsCallRangeOn());
}

void CCallRangeDlg::PreReportCallNumber()
{
    // The run locks the group before PreReport: only All empties the bounds.
    const bool bOn = !m_bRadios || m_cRangeCall.GetCheck() == BST_CHECKED;
    // With the range on, " ab1 " becomes "AB1"; with All, strText stays empty and clears the edit.
    // Text already in form is not set again.
    for (CEdit* pEdit : {&m_cLocFrom, &m_cClasFrom, &m_cSuffixFrom, &m_cLocTo, &m_cClasTo, &m_cSuffixTo})
    {
        CText strText;
        if (bOn)
        {
            pEdit->GetWindowText(strText);
            strText.MakeAllTrim();
            strText.MakeUpper();
        }
        if (pEdit->GetWindowTextString() != strText.str())
            pEdit->SetWindowText(strText);
    }
}

void CCallRangeDlg::OnAllCallRadio()
{
    if (!m_bRadios)
        return;
    m_cAllCall.SetCheck(BST_CHECKED);
    m_cRangeCall.SetCheck(BST_UNCHECKED);
    // The bounds are wiped, not kept: going back to Range starts with empty edits.
    for (CEdit* pEdit : {&m_cLocFrom, &m_cClasFrom, &m_cSuffixFrom, &m_cLocTo, &m_cClasTo, &m_cSuffixTo})
        pEdit->SetWindowText("");
    EnableEdits(false);
    UpdateControls();
}

void CCallRangeDlg::OnRangeCallRadio()
{
    if (!m_bRadios)
        return;
    m_cRangeCall.SetCheck(BST_CHECKED);
    m_cAllCall.SetCheck(BST_UNCHECKED);
    // Choosing Range in a disabled group moves the checks only; edits and focus wait for
    // EnableCallNumber.
    EnableEdits(m_bGroupEnabled);
    if (m_bGroupEnabled)
        m_cLocFrom.SetFocus();
    UpdateControls();
}

// Sets the text only when it differs. SetWindowText can raise EN_UPDATE again, and that second
// call finds upper case and stops, so the handlers do not recurse without end.
void CCallRangeDlg::KeepUpper(CEdit& edit)
{
    CText strText;
    edit.GetWindowText(strText);
    CText strUpper = strText;
    strUpper.MakeUpper();
    if (strUpper != strText)
        edit.SetWindowText(strUpper);
}
