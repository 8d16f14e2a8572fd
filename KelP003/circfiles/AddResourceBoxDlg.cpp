// The add dialog of resource boxes; see AddResourceBoxDlg.h.
#include "circfiles/AddResourceBoxDlg.h"

#include "circfiles/FieldLabel.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"

namespace
{
constexpr unsigned IDS_PERIODICALS = 15214;
constexpr unsigned IDS_BINDER = 15220;
constexpr unsigned IDS_KEL = 15225;
constexpr unsigned IDS_BINDER_LABEL = 15233;
constexpr unsigned IDS_ADD = 15240;
constexpr unsigned IDS_BARCODE_BLANK = 15241;

const DLGITEM s_items15201[] = {
    {.nID = CAddResourceBoxDlg::IDC_LABEL, .nKind = DLG_STATIC,
     .pszText = "Resource box barcode", .pszTip = "The barcode of the new resource box"},
    {.nID = CAddResourceBoxDlg::IDC_BARCODE, .nKind = DLG_EDIT, .pszTip = "The barcode of the new resource box",
     .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Make the item into a box",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = CAddResourceBoxDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg15201(IDD_ADD_RESOURCE_BOX, "Add: Resource Box: Circulation: Kel", s_items15201);

CText Text(unsigned nID) { return CText(nID, true); }
} // namespace

CAddResourceBoxDlg::CAddResourceBoxDlg(CWnd* pParent, bool bBinder)
    : CQorDlg(IDD_ADD_RESOURCE_BOX, pParent), m_bBinder(bBinder)
{
}

// The template carries the wording for a resource box. For a binder the caption and the label of
// the barcode edit are replaced here, after the base class has set the dialog up; the controls and
// OnOK are the same for both.
int CAddResourceBoxDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    if (m_bBinder)
    {
        SetWindowText((Text(IDS_ADD) + ": " + Text(IDS_BINDER) + ": " + Text(IDS_PERIODICALS) + ": " + Text(IDS_KEL))
                          .c_str());
        SetFieldLabel(*this, IDC_LABEL, IDC_BARCODE, Text(IDS_BINDER_LABEL));
    }
    return 1;
}

void CAddResourceBoxDlg::OnOK()
{
    // AllTrim cannot change this const text, so it only serves the blank test: a text of spaces
    // alone is refused, while any other goes to Rearrange with its spaces as typed.
    const CText strTyped = GetDlgItemText(IDC_BARCODE);
    if (strTyped.AllTrim().IsEmpty())
    {
        MessageBoxA(Text(IDS_BARCODE_BLANK).c_str(), Text(IDS_ADD).c_str(), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_BARCODE));
        return;
    }
    // GetBarcode hands out this rearranged form and not the typed one, so a caller that looks the
    // copy up must not rearrange it again.
    m_strBarcode = CQorControl::m_sParams.Rearrange(strTyped.c_str());
    SetDlgItemText(IDC_BARCODE, m_strBarcode.c_str());
    // Set only after the blank test has passed; Cancel leaves it false and the barcode empty.
    m_bAccepted = true;
    EndDialog(IDOK);
}
