// The membership edit dialog; see EditMembershipDlg.h.
#include "borrowers/EditMembershipDlg.h"

#include "QORDB32/DlgTemplate.h"

#include <utility>

namespace
{
// Edits a membership type and three dates held as plain members. The setters and m_nSelected are
// loaded before the dialog runs, PostInitDialog copies them into the controls, and OnOK copies the
// controls back. Nothing else here writes the dates, so after Cancel the getters still answer what
// was set.
const DLGITEM s_itemsEditMembership[] = {
    {.nID = CEditMembershipDlg::IDC_MEMTYPE, .nKind = DLG_COMBO, .pszText = "Membership type",
     .pszTip = "Borrower membership type", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = CEditMembershipDlg::IDC_SINCE, .nKind = DLG_DATEEDIT, .pszText = "Since",
     .pszTip = "Initial membership date"},
    {.nID = CEditMembershipDlg::IDC_START, .nKind = DLG_DATEEDIT, .pszText = "Start",
     .pszTip = "The start of the current membership period"},
    {.nID = CEditMembershipDlg::IDC_EXPIRY, .nKind = DLG_DATEEDIT, .pszText = "Expiry",
     .pszTip = "The date on which the borrower will no longer be a member of the library"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Accept as membership details",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel",
     .pszTip = "Cancel - membership details will not be altered"},
    {.nID = CEditMembershipDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help"},
};
// Constructing this object registers the items under the dialog's id; the array it is given has
// static storage and lasts as long as the program.
const CDlgTemplateReg s_regEditMembership(IDD_EDIT_MEMBERSHIP,
                                          "Edit membership details: Borrower: Files: Circulation: Kel",
                                          s_itemsEditMembership);
} // namespace

CEditMembershipDlg::CEditMembershipDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_EDIT_MEMBERSHIP, pParent, 1, pPermission)
{
    MapCommand(IDC_SINCE, EN_UPDATE, &CEditMembershipDlg::OnUpdateSince);
    MapCommand(IDC_START, EN_UPDATE, &CEditMembershipDlg::OnUpdateStart);
    MapCommand(IDC_EXPIRY, EN_UPDATE, &CEditMembershipDlg::OnUpdateExpiry);
}

CEditMembershipDlg::~CEditMembershipDlg() = default;

// std::exchange stores the new date and returns the old one. The edit is not touched, so a date
// set while the dialog is open does not show.
CDate CEditMembershipDlg::SetStart(const CDate& date) { return std::exchange(m_start, date); }
CDate CEditMembershipDlg::SetSince(const CDate& date) { return std::exchange(m_since, date); }
CDate CEditMembershipDlg::SetExpiry(const CDate& date) { return std::exchange(m_expiry, date); }

void CEditMembershipDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_START, m_editStart);
    DDX_Control(pDX, IDC_SINCE, m_editSince);
    DDX_Control(pDX, IDC_EXPIRY, m_editExpiry);
    DDX_Control(pDX, IDC_MEMTYPE, m_cmbMemtype);
}

void CEditMembershipDlg::PostInitDialog()
{
    // The list has to be filled before the selection is set, since an index means nothing in an
    // empty combo; -1 leaves no type selected.
    m_cmbMemtype.SetOption(1);
    m_cmbMemtype.Fill();
    m_cmbMemtype.SetCurSel(m_nSelected);
    m_editStart.SetWindowText(m_start);
    m_editSince.SetWindowText(m_since);
    m_editExpiry.SetWindowText(m_expiry);
    CQorDlg::PostInitDialog();
}

void CEditMembershipDlg::OnOK()
{
    // Moving the focus to OK makes a date edit that is still being typed in lose it before the
    // values are read.
    m_btnOK.SetFocus();
    m_editStart.GetWindowText(m_start);
    m_editSince.GetWindowText(m_since);
    m_editExpiry.GetWindowText(m_expiry);
    m_nSelected = m_cmbMemtype.GetCurSel();
    // Since and Start fall back to today independently: a blank Since with a given Start changes
    // only Since. Expiry gets no default and may stay empty.
    if (m_since.IsEmpty())
        m_since = CDate::GetSysDate();
    if (m_start.IsEmpty())
        m_start = CDate::GetSysDate();
    CQorDlg::OnOK();
}
