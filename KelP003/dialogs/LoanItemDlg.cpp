/*
 * Asks for a title and a loan category for the barcode the caller has set. DoDataExchange moves
 * the barcode and title between members and controls, while the category is read straight from its
 * combo in OnOK. OnOK keeps the dialog open until both answers are non-blank, so IsAccepted() is
 * what tells the caller that they can be used.
 */
#include "dialogs/LoanItemDlg.h"

namespace {

const DLGITEM s_aItems5721[] = {
    {.nID = CLoanItemDlg::IDC_TITLE, .nKind = DLG_EDIT, .pszText = "Title",
     .pszTip = "The title of the item to be loaned", .dwStyle = ES_AUTOHSCROLL | WS_TABSTOP,
     .nLimit = CLoanItemDlg::kTitleLength},
    {.nID = CLoanItemDlg::IDC_CATEGORY, .nKind = DLG_COMBO, .pszText = "Resource loan category",
     .pszTip = "The lending rule category to apply to the loan", .dwStyle = CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP},
    {.nID = CLoanItemDlg::IDC_BARCODE, .nKind = DLG_EDIT, .pszText = "Barcode",
     .pszTip = "The barcode to assign to the loan", .dwStyle = ES_READONLY},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the item details",
     .dwStyle = BS_DEFPUSHBUTTON | WS_TABSTOP},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .dwStyle = WS_TABSTOP},
    {.nID = CLoanItemDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .dwStyle = WS_TABSTOP},
};
const CDlgTemplateReg s_reg5721(CLoanItemDlg::IDD, "Tamsel:Circulation:Circulate:Loan:Item", s_aItems5721, 220, 80);

} // namespace

CLoanItemDlg::CLoanItemDlg(CWnd* pParent) : CQorDlg(IDD, pParent) {}

CLoanItemDlg::~CLoanItemDlg() = default;

void CLoanItemDlg::SetBarcode(const char* pszBarcode)
{
    // A std::string cannot be assigned from a null pointer, so null becomes an empty barcode.
    m_sBarcode = pszBarcode ? pszBarcode : "";
}

void CLoanItemDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE, m_editTitle);
    DDX_Control(pDX, IDC_CATEGORY, m_comboCategory);
    // The exchange runs on CText copies because the members are std::string. Copying back
    // afterwards is needed when saving and changes nothing when loading.
    CText strBarcode(m_sBarcode);
    CText strTitle(m_sTitle);
    DDX_Text(pDX, IDC_BARCODE, strBarcode);
    DDX_Text(pDX, IDC_TITLE, strTitle);
    m_sBarcode = strBarcode.str();
    m_sTitle = strTitle.str();
}

int CLoanItemDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    (void)m_comboCategory.Fill();
    m_editTitle.LimitText(kTitleLength);
    return 1;
}

void CLoanItemDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A title of blanks only becomes empty here and is refused below; "  Atlas " is kept as
    // "Atlas".
    m_sTitle = CText(m_sTitle).AllTrim().str();
    // The combo answers a single blank while nothing is chosen.
    m_sLoanCategory = m_comboCategory.GetCode().AllTrim();
    const CText strCaption(IDS_LOANITEM_CAPTION, true);
    if (m_sTitle.empty())
    {
        MessageBoxA(CText(IDS_LOANITEM_TITLE_REQUIRED, true), strCaption, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(&m_editTitle);
        // Selects the whole field, so that typing replaces any blanks still shown in it.
        m_editTitle.SetSel(0, -1, FALSE);
        return;
    }
    if (m_sLoanCategory.IsEmpty())
    {
        MessageBoxA(CText(IDS_LOANITEM_CATEGORY_REQUIRED, true), strCaption, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(&m_comboCategory);
        return;
    }
    m_bAccepted = 1;
    EndDialog(IDOK);
}
