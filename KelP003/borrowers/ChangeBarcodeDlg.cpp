// The change-barcode dialog; see ChangeBarcodeDlg.h.
#include "borrowers/ChangeBarcodeDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"

namespace
{
// Lets the operator replace a borrower's barcode and closes with OK only once the text passes the
// check shared with the other barcode dialog. OnOK copies the edit into m_strBarcode and passes
// that by reference to CheckTypedBorrowerBarcode, which rearranges it in place. Only a true answer
// sets m_bAccepted and ends the dialog, so IsAccepted has to be tested before GetBarcode is used.
constexpr unsigned IDS_CHANGE_BARCODE = 15124; // "Change Barcode"
constexpr unsigned IDS_BARCODE_BLANK = 15127;  // "Barcode must be non-blank."
constexpr unsigned IDS_BARCODE_O = 15128;      // "Barcode entered contains the letter 'O'."
constexpr unsigned IDS_BARCODE = 15106;        // "Barcode"

const DLGITEM s_itemsChangeBarcode[] = {
    {.nID = CChangeBarcodeDlg::IDC_BARCODE, .nKind = DLG_EDIT, .pszText = "New barcode",
     .pszTip = "The new barcode for the borrower must be unique", .dwStyle = ES_AUTOHSCROLL, .nLimit = 14},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the new barcode",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = CChangeBarcodeDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_regChangeBarcode(IDD_CHANGE_BARCODE, "Change Barcode: Borrower: Circulation: Kel",
                                         s_itemsChangeBarcode);
} // namespace

// The blank test comes before the rearranging and the letter O test after it, so the latter judges
// the barcode in the form the caller receives. nBlankCaption titles the blank message for the
// calling dialog, while the O message has a fixed caption.
bool CheckTypedBorrowerBarcode(CQorDlg& dlg, CEdit& edit, CText& strBarcode, unsigned nBlankCaption)
{
    if (strBarcode.AllTrim().IsEmpty())
    {
        dlg.MessageBoxA(CText(IDS_BARCODE_BLANK, true).c_str(), CText(nBlankCaption, true).c_str(),
                        MB_OK | MB_ICONEXCLAMATION);
        dlg.GotoDlgCtrl(&edit);
        return false;
    }
    strBarcode = CQorControl::m_sParams.Rearrange(strBarcode.c_str());
    edit.SetWindowText(strBarcode.c_str());
    // Both cases of the letter count: where it is not allowed, AO12 and ao12 are refused alike,
    // while A012 with a zero passes.
    if (!CQorControl::m_sParams.GetOInBarcode() &&
        (strBarcode.str().find('O') != std::string::npos || strBarcode.str().find('o') != std::string::npos))
    {
        dlg.MessageBoxA(CText(IDS_BARCODE_O, true).c_str(), CText(IDS_BARCODE, true).c_str(),
                        MB_OK | MB_ICONINFORMATION);
        dlg.GotoDlgCtrl(&edit);
        return false;
    }
    return true;
}

CChangeBarcodeDlg::CChangeBarcodeDlg(CWnd* pParent) : CQorDlg(IDD_CHANGE_BARCODE, pParent) {}

CChangeBarcodeDlg::~CChangeBarcodeDlg() = default;

void CChangeBarcodeDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BARCODE, m_editBarcode);
    DDX_Text(pDX, IDC_BARCODE, m_strBarcode);
}

void CChangeBarcodeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A refused barcode stays in m_strBarcode, so a non-empty GetBarcode does not prove
    // acceptance; m_bAccepted does.
    if (!CheckTypedBorrowerBarcode(*this, m_editBarcode, m_strBarcode, IDS_CHANGE_BARCODE))
        return;
    m_bAccepted = 1;
    EndDialog(IDOK);
}
