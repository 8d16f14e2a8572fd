/*
 * Shows the loans of one visit and how many more the borrower may take in each limit category.
 * DoDataExchange ties the controls to the members, InitDialog then names the categories and puts
 * away what is not in use, and after that the owner drives the page through SetRemaining and the
 * public list and button. The arrays of boxes, labels, counts and used marks share one index, the
 * category number. A click on Date due is handed on to the parent window.
 */
#include "desk/LoansPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"

namespace
{
constexpr int IDC_LOANS = 1049;
constexpr int IDC_DATE_DUE = CLoansPanel::IDC_DATE_DUE;
constexpr int IDC_NUMBER = 1028;
// Entry i of this table and of s_anLabels belong to the same category: category 1 is box 1006
// under label 1034, both at x = 50 in the template. Reordering one table alone would put counts
// under the wrong names.
constexpr int s_anBoxes[CLoansPanel::kCategories] = {1002, 1006, 1010, 1004, 1008};
constexpr int s_anLabels[CLoansPanel::kCategories] = {1033, 1034, 1035, 1036, 1037};

constexpr const char* kRemainingTip = "The number of additional loans which can be made in this category";
// The list over the page, the remaining allowances in a row beneath it.
const DLGITEM s_itemsLoansPanel[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "LOANS", .dwStyle = CTS_HIDDEN, .x = 0, .y = 0, .cx = 40, .cy = 9},
    {.nID = IDC_NUMBER, .nKind = DLG_STATIC, .pszText = "#", .dwStyle = CTS_HIDDEN, .x = 0, .y = 0, .cx = 10, .cy = 9},
    {.nID = IDC_LOANS, .nKind = DLG_LISTBOX, .pszText = "Barcode\tDate due\tCall No.\t#\tRLC\tTitle",
     .pszTip = "Loans made to this borrower at this time", .dwStyle = LBS_USETABSTOPS | WS_VSCROLL, .x = 0, .y = 0,
     .cx = 278, .cy = 122},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Remaining", .x = 0, .y = 124, .cx = 278, .cy = 45},
    {.nID = 1033, .nKind = DLG_STATIC, .pszText = "Fiction", .pszTip = kRemainingTip, .x = 6, .y = 132, .cx = 42, .cy = 16},
    {.nID = 1002, .nKind = DLG_EDIT, .pszText = "", .dwStyle = ES_READONLY, .x = 6, .y = 150, .cx = 30, .cy = 13},
    {.nID = 1034, .nKind = DLG_STATIC, .pszText = "Audio Vis.", .pszTip = kRemainingTip, .x = 50, .y = 132, .cx = 42,
     .cy = 16},
    {.nID = 1006, .nKind = DLG_EDIT, .pszText = "", .dwStyle = ES_READONLY, .x = 50, .y = 150, .cx = 30, .cy = 13},
    {.nID = 1035, .nKind = DLG_STATIC, .pszText = "Art", .pszTip = kRemainingTip, .x = 94, .y = 132, .cx = 42, .cy = 16},
    {.nID = 1010, .nKind = DLG_EDIT, .pszText = "", .dwStyle = ES_READONLY, .x = 94, .y = 150, .cx = 30, .cy = 13},
    {.nID = 1036, .nKind = DLG_STATIC, .pszText = "Periodicals", .pszTip = kRemainingTip, .x = 138, .y = 132, .cx = 42,
     .cy = 16},
    {.nID = 1004, .nKind = DLG_EDIT, .pszText = "", .dwStyle = ES_READONLY, .x = 138, .y = 150, .cx = 30, .cy = 13},
    {.nID = 1037, .nKind = DLG_STATIC, .pszText = "Other", .pszTip = kRemainingTip, .x = 182, .y = 132, .cx = 42, .cy = 16},
    {.nID = 1008, .nKind = DLG_EDIT, .pszText = "", .dwStyle = ES_READONLY, .x = 182, .y = 150, .cx = 30, .cy = 13},
    {.nID = IDC_DATE_DUE, .nKind = DLG_BUTTON, .pszText = "Date due",
     .pszTip = "Change the Date due for the selected loan", .dwStyle = CTS_HIDDEN | WS_DISABLED, .x = 228, .y = 149,
     .cx = 46, .cy = 15},
};
const CDlgTemplateReg s_reg5709(5709, "Loans", s_itemsLoansPanel);
const CDlgTemplateReg s_reg5734(5734, "Loans", s_itemsLoansPanel);
} // namespace

CLoansPanel::CLoansPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CQorDlg(TemplateId(), pParent, 2, pPermission, nMode, pButton)
{
    m_btnDueDate.SetType(4);
    MapCommand(IDC_DATE_DUE, BN_CLICKED, &CLoansPanel::OnDateDue);
}

// The click goes on with the same command id and button handle that a real notification carries.
// It is sent, not posted, so the desk has finished with it when this returns.
void CLoansPanel::OnDateDue()
{
    if (CWnd* pDesk = GetParent())
        pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DATE_DUE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_btnDueDate.GetSafeHwnd()));
}

CLoansPanel::~CLoansPanel() = default;

UINT CLoansPanel::TemplateId()
{
    // Static, because the constructor needs the number before its base is built. The test is on
    // one bit: build 3 gives 5734, build 4 gives 5709.
    return (CQorComponent::m_nCurrentBuild & 2) ? 5734 : 5709;
}

void CLoansPanel::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_LOANS, m_lbLoans);
    DDX_Control(pDX, IDC_DATE_DUE, m_btnDueDate);
    for (int i = 0; i < kCategories; ++i)
    {
        DDX_Control(pDX, s_anBoxes[i], m_editRemaining[i]);
        DDX_Control(pDX, s_anLabels[i], m_stCategory[i]);
        // The count travels with the controls, so one that SetRemaining stored while the page was
        // closed is not lost when the window opens.
        DDX_Text(pDX, s_anBoxes[i], m_nRemaining[i]);
    }
}

int CLoansPanel::InitDialog()
{
    const int nResult = CQorDlg::InitDialog();
    if (CQorComponent::m_nCurrentBuild & 0x20)
    {
        if (CWnd* pNumber = GetDlgItem(IDC_NUMBER))
        {
            pNumber->ShowWindow(SW_HIDE);
            pNumber->EnableWindow(FALSE);
        }
    }
    // Five stops serve six columns, since the barcode column starts at the left edge. The count
    // passed below must match this array.
    const int anStops[] = {67, 119, 188, 207, 227};
    m_lbLoans.SetTabStops(5, anStops);
    m_lbLoans.SetHorizontalExtent(2000);
    m_btnDueDate.EnableWindow(FALSE);
    m_btnDueDate.ShowWindow(SW_HIDE);
    for (int i = 0; i < kCategories; ++i)
        SetCategory(&m_editRemaining[i], &m_stCategory[i], &m_bCategoryUsed[i], i);
    return nResult;
}

// The name is trimmed first, so a term of blanks counts as no name. The box is disabled as well as
// hidden, which keeps the keyboard focus out of it. None of the pointers may be null.
void CLoansPanel::SetCategory(CEdit* pBox, CStatic* pLabel, int* pUsed, int nIndex)
{
    CText strName = CQorControl::m_sParams.GetSpecTerm(nIndex);
    strName.MakeAllTrim();
    // The label keeps its tip (the template gives it apart from the text).
    pLabel->SetWindowText(strName.c_str());
    *pUsed = strName.IsEmpty() ? 0 : 1;
    if (!*pUsed)
    {
        pBox->EnableWindow(FALSE);
        pBox->ShowWindow(SW_HIDE);
    }
}

void CLoansPanel::SetRemaining(int nIndex, int nCount)
{
    if (nIndex < 0 || nIndex >= kCategories)
        return;
    // Stored before the window is looked at, so GetRemaining is right even while the page is
    // closed.
    m_nRemaining[nIndex] = nCount;
    // Shown after every loan for every category; only a count that changed
    // is written to its box, rather than each box laid out again.
    if (const std::string strCount = std::to_string(nCount);
        IsOpen() && m_editRemaining[nIndex].GetWindowTextString() != strCount)
        m_editRemaining[nIndex].SetWindowText(strCount);
}

int CLoansPanel::GetRemaining(int nIndex) const
{
    // An index outside 0 to 4 gives 0, which a caller cannot tell from a category with no loans
    // left.
    return nIndex >= 0 && nIndex < kCategories ? m_nRemaining[nIndex] : 0;
}
