// The membership renewal dialog; see RenewMembershipDlg.h.
#include "dialogs/RenewMembershipDlg.h"

#include "QORDB32/DlgTemplate.h"

namespace
{

constexpr unsigned IDS_RENEW = 5787;                // "Renew"
constexpr unsigned IDS_ENTER_VALID_EXPIRY = 10261;  // "Enter a valid membership expiry date."

const DLGITEM s_items5714[] = {
    {.nID = IDC_RENEW_EXPIRY, .nKind = DLG_DATEEDIT, .pszText = "Membership expiry\nThe new membership expiry date"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the membership renewal date",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = IDC_RENEW_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg5714(IDD_RENEW_MEMBERSHIP, "Renew: Circulate: Circulation: Kel", s_items5714);

} // namespace

CRenewMembershipDlg::CRenewMembershipDlg(const CDate& expiry, CWnd* pParent)
    : CQorDlg(IDD_RENEW_MEMBERSHIP, pParent), m_sExpiry(expiry.IsEmpty() ? CText() : expiry.Export(-2))
{
    MapCommand(IDC_RENEW_EXPIRY, EN_UPDATE, &CRenewMembershipDlg::OnUpdateExpiry);
}

CRenewMembershipDlg::~CRenewMembershipDlg() = default;

CDate CRenewMembershipDlg::GetExpiry() const
{
    CDate date;
    return date.Make(m_sExpiry.c_str(), -2);
}

void CRenewMembershipDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_RENEW_EXPIRY, m_editExpiry);
    DDX_Text(pDX, IDC_RENEW_EXPIRY, m_sExpiry);
}

int CRenewMembershipDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_editExpiry.SetFocus();
    // Nonzero: here a zero would end the dialog instead of keeping the focus.
    return 1;
}

void CRenewMembershipDlg::OnUpdateExpiry() { m_editExpiry.OnUpdate(); }

void CRenewMembershipDlg::OnOK()
{
    // Moving the focus lets the date field finish its own editing first.
    GotoDlgCtrl(&m_btnOK);
    if (!UpdateData(TRUE))
        return;
    CDate date;
    if (!date.Import(m_sExpiry.c_str(), -2) || date.IsEmpty())
    {
        MessageBox(CText(IDS_ENTER_VALID_EXPIRY, true).c_str(), CText(IDS_RENEW, true).c_str(),
                   MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(&m_editExpiry);
        return;
    }
    m_sExpiry = date.Export(-2);
    m_bAccepted = 1;
    // Ends without reading the field again, so the date stays in the form
    // just checked.
    EndDialog(IDOK);
}
