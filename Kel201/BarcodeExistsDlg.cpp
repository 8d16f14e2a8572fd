/*
 * Shows a barcode that is already taken and turns the button pressed into a code for the receive
 * run. SetBarcode must come before Ask, because InitDialog copies the stored text into the dialog
 * while DoModal starts it.
 */
#include "BarcodeExistsDlg.h"

#include "IssuesIds.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_aItemsBarcodeExists[] = {
    {.nKind = DLG_STATIC, .pszText = "Kel is about to generate the following barcode which already exists."},
    {.nID = IDC_EXISTS_BARCODE, .nKind = DLG_STATIC, .pszText = ""},
    {.nKind = DLG_STATIC, .pszText = "Do you wish to ..."},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "Abort", .pszTip = "Cancel receiving", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDC_EXISTS_IGNORE, .nKind = DLG_BUTTON, .pszText = "Ignore", .pszTip = "Use this duplicate barcode"},
    {.nID = IDC_EXISTS_IGNORE_ALL, .nKind = DLG_BUTTON, .pszText = "Ignore all", .pszTip = "Use all duplicate barcodes"},
};
const CDlgTemplateReg s_regBarcodeExists(IDD_BARCODE_EXISTS, "Receive Copies:Periodicals: Kel", s_aItemsBarcodeExists);
} // namespace

// Ignore all closes the dialog with its own control id as the result, which is what Ask compares
// against.
CBarcodeExistsDlg::CBarcodeExistsDlg(CWnd* pParent) : CQorDlg(IDD_BARCODE_EXISTS, pParent)
{
    // Ignore is the Cancel button, so Escape ignores too.
    AddCommand(IDC_EXISTS_IGNORE_ALL, IDC_EXISTS_IGNORE_ALL, BN_CLICKED, [this](UINT) { EndDialog(IDC_EXISTS_IGNORE_ALL); });
}

int CBarcodeExistsDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    SetDlgItemText(IDC_EXISTS_BARCODE, m_sBarcode.c_str());
    return 1;
}

int CBarcodeExistsDlg::Ask()
{
    switch (DoModal())
    {
    case IDC_EXISTS_IGNORE:
        return 1;
    case IDC_EXISTS_IGNORE_ALL:
        return 2;
    // Abort carries IDOK and has no case of its own, so it ends here with any other result: an
    // unexpected value stops the run rather than accepting the duplicate.
    default:
        return 0;
    }
}
