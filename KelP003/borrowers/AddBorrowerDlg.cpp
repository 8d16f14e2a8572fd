// The add-borrower dialog; see AddBorrowerDlg.h.
#include "borrowers/AddBorrowerDlg.h"

#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/ChangeBarcodeDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/SystemParameters.h"

namespace
{
constexpr unsigned IDS_ADD = 15101;             // "Add"
constexpr unsigned IDS_NEXT_NUMBER_BUSY = 15147;

const DLGITEM s_items[] = {
    {.nID = CAddBorrowerDlg::IDC_BARCODE, .nKind = DLG_EDIT, .pszText = "Barcode",
     .pszTip = "The barcode of the new borrower", .dwStyle = ES_AUTOHSCROLL, .nLimit = 14},
    {.nID = CAddBorrowerDlg::IDC_BORROWER_TYPE, .nKind = DLG_COMBO, .pszText = "Borrower Type",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = CAddBorrowerDlg::IDC_MEMBERSHIP_TYPE_LABEL, .nKind = DLG_STATIC, .pszText = "Membership type"},
    {.nID = CAddBorrowerDlg::IDC_MEMBERSHIP_TYPE, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST},
    {.nID = CAddBorrowerDlg::IDC_START_LABEL, .nKind = DLG_STATIC, .pszText = "Start"},
    {.nID = CAddBorrowerDlg::IDC_START, .nKind = DLG_DATEEDIT, .pszTip = "Membership start date"},
    {.nID = CAddBorrowerDlg::IDC_ATTRACT_DEFAULT, .nKind = DLG_BUTTON, .pszText = "Attract default",
     .dwStyle = BS_DEFPUSHBUTTON | CTS_HIDDEN},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept these details and add the borrower"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = CAddBorrowerDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg(IDD_ADD_BORROWER, "Add: Borrower: Circulation: Kel", s_items);
} // namespace

CAddBorrowerDlg::CAddBorrowerDlg(CWnd* pParent) : CQorDlg(IDD_ADD_BORROWER, pParent)
{
    MapCommand(IDC_START, EN_UPDATE, &CAddBorrowerDlg::OnUpdateStart);
}

CAddBorrowerDlg::~CAddBorrowerDlg() = default;

void CAddBorrowerDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BARCODE, m_editBarcode);
    DDX_Control(pDX, IDC_BORROWER_TYPE, m_cmbBorrowerType);
    DDX_Control(pDX, IDC_MEMBERSHIP_TYPE, m_cmbMembershipType);
    DDX_Control(pDX, IDC_START, m_editStart);
    // Of the values, only the barcode is exchanged as text; the two combos and the start date are
    // read from their controls in OnOK.
    DDX_Text(pDX, IDC_BARCODE, m_strBarcode);
}

int CAddBorrowerDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    try
    {
        // Runs before the fields are filled, so that a failure costs just the preset number: the
        // handler blanks it, tells the operator and lets the dialog open as usual.
        CQorControl::m_sParams.GrabNextBorrower(m_strBarcode);
    }
    catch (const CException&)
    {
        // Another workstation is taking a number: the operator types one.
        m_strBarcode = "";
        MessageBoxA(CText(IDS_NEXT_NUMBER_BUSY, true).c_str(), CText(IDS_ADD, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
    }
    // The number was taken after the base class had set the dialog up, so it has to be put into
    // the edit here.
    m_editBarcode.SetWindowText(m_strBarcode.c_str());
    m_cmbBorrowerType.Fill();
    // The type is chosen by its displayed name, so the combo must be filled first; 'D' is the
    // preset type.
    m_cmbBorrowerType.SelectText(CBorrowerType::GetName('D').c_str());
    m_cmbMembershipType.Fill();
    m_editStart.SetWindowText(CDate::GetSysDate());
    // Hiding does not empty the fields: OnOK still reads them, so the start date handed on is then
    // the preset one, today's.
    if (!g_bMembershipTypes)
        for (int nID : {IDC_MEMBERSHIP_TYPE, IDC_MEMBERSHIP_TYPE_LABEL, IDC_START, IDC_START_LABEL})
            if (CWnd* pControl = GetDlgItem(nID))
                pControl->ShowWindow(SW_HIDE);
    return 1;
}

void CAddBorrowerDlg::OnOK()
{
    // The choices go into locals first and reach the members after both checks below have passed.
    // A refused OK therefore leaves the type, membership and start getters as they were;
    // m_strBarcode alone is already refreshed by UpdateData.
    const CText strMembershipType = m_cmbMembershipType.GetCode();
    CDate dStart;
    m_editStart.GetWindowText(dStart);
    if (!UpdateData(TRUE))
        return;
    if (!CheckTypedBorrowerBarcode(*this, m_editBarcode, m_strBarcode, IDS_ADD))
        return;
    // Stays 0 when the dialog is cancelled, which is how the caller tells the two endings apart.
    m_bAccepted = 1;
    // Cuts the combo's code to its letter: "D " becomes "D", and an empty code stays empty.
    m_strBorrowerType = m_cmbBorrowerType.GetCode().AllTrim().Left(1);
    m_strMembershipType = strMembershipType;
    m_dStart = dStart;
    EndDialog(IDOK);
}
