/*
 * Takes the first barcode and the number of copies from the operator and returns them once they
 * pass its checks. The values set by the caller are put into the edits by InitDialog, and each
 * edit change recomputes whether OK is enabled. OnOK then makes the checks that need the copies
 * table, the caller's maximum or a system setting. A failed check keeps the dialog open with the
 * box at fault selected, and an accepted pair replaces the caller's values in the same members.
 */
#include "InitiateReceiveDlg.h"

#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "win/Wnd.h"

#include <cctype>

namespace
{
// The barcode box has no limit here because its length comes from the table; InitDialog sets it.
const DLGITEM s_aItemsInitiateReceive[] = {
    {.nID = IDC_INIT_BARCODE, .nKind = DLG_EDIT, .pszText = "First barcode",
     .pszTip = "The barcode to allocate to the first copy", .dwStyle = ES_AUTOHSCROLL},
    {.nID = IDC_INIT_NUMBER, .nKind = DLG_EDIT, .pszText = "Number to receive",
     .pszTip = "The number of copies to receive", .nLimit = 4},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_regInitiateReceive(IDD_INITIATE_RECEIVE, "Initiate: Receive: Issues: Periodicals: Kel",
                                           s_aItemsInitiateReceive);
} // namespace

CInitiateReceiveDlg::CInitiateReceiveDlg(CWnd* pParent) : CQorDlg(IDD_INITIATE_RECEIVE, pParent)
{
    // Both boxes share one handler because OK depends on the two together.
    MapCommand(IDC_INIT_BARCODE, EN_CHANGE, &CInitiateReceiveDlg::OnEntryChange);
    MapCommand(IDC_INIT_NUMBER, EN_CHANGE, &CInitiateReceiveDlg::OnEntryChange);
}

// Spaces around the number are dropped, so " 12 " gives 12, while "", "-5" and "1.5" give -1. "0"
// gives 0, which callers must refuse themselves. Nine digits at most keeps the value within a
// 32-bit long.
long CInitiateReceiveDlg::ParseNumber(const CText& strText)
{
    const CText strTrimmed = strText.AllTrim();
    if (strTrimmed.IsEmpty() || strTrimmed.GetLength() > 9)
        return -1;
    // The cast matters: isdigit is undefined for a negative char, which an accented letter can be.
    for (char c : strTrimmed.str())
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
    return strTrimmed.AsLong();
}

int CInitiateReceiveDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // OnOK seeks in this view, so the dialog does not start without it.
    if (!m_copies.Use(0, 1))
        return 0;
    auto* pBarcode = GetDlgItemAs<CEdit>(this, IDC_INIT_BARCODE);
    pBarcode->LimitText(m_copies.GetFieldLength("BARCODE"));
    SetDlgItemText(IDC_INIT_NUMBER, m_sNumber.c_str());
    SetDlgItemText(IDC_INIT_BARCODE, m_sBarcode.c_str());
    GotoDlgCtrl(pBarcode);
    pBarcode->SetSel(0, -1);
    // Sets the first state of OK directly, whether or not filling the boxes sent EN_CHANGE.
    OnEntryChange();
    return 1;
}

void CInitiateReceiveDlg::OnEntryChange()
{
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(!GetDlgItemText(IDC_INIT_BARCODE).AllTrim().IsEmpty() &&
                          ParseNumber(GetDlgItemText(IDC_INIT_NUMBER)) > 0);
}

void CInitiateReceiveDlg::OnOK()
{
    CSystemParameters& params = CQorControl::m_sParams;
    // The rearranged form, not the typed one, is what gets checked and handed back.
    const CText strBarcode = params.Rearrange(GetDlgItemText(IDC_INIT_BARCODE).c_str());
    const long nNumber = ParseNumber(GetDlgItemText(IDC_INIT_NUMBER));
    auto* pBarcode = GetDlgItemAs<CEdit>(this, IDC_INIT_BARCODE);
    auto* pNumber = GetDlgItemAs<CEdit>(this, IDC_INIT_NUMBER);
    // The whole barcode: Key pads it, so a longer barcode that only begins
    // with it is no match.
    if (m_copies.Seek(m_copies.Key(strBarcode.c_str())))
    {
        MessageBoxA(CText(IDS_201_BARCODE_IN_USE, true).c_str(), CText(IDS_201_RECEIVE_COPIES, true).c_str(), MB_OK);
        GotoDlgCtrl(pBarcode);
        pBarcode->SetSel(0, -1);
        return;
    }
    if (nNumber > m_nMaximum)
    {
        MessageBoxA(CText(IDS_201_TOO_MANY_COPIES, true).c_str(), CText(IDS_201_COPIES_RECEIVED, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        // With a maximum of 5, typing 8 puts 5 in the box; the operator must press OK again to
        // accept it.
        SetDlgItemText(IDC_INIT_NUMBER, CText().FromLong(m_nMaximum).c_str());
        GotoDlgCtrl(pNumber);
        pNumber->SetSel(0, -1);
        return;
    }
    if (!params.GetOInBarcode() && strBarcode.Find('O') >= 0)
    {
        MessageBoxA(CText(IDS_201_LETTER_O, true).c_str(), CText(IDS_201_BARCODE_ERROR, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(pBarcode);
        pBarcode->SetSel(0, -1);
        return;
    }
    // Written after the last check, so a refusal or Cancel leaves the caller's values as they
    // were.
    m_sBarcode = strBarcode;
    m_sNumber.FromLong(nNumber);
    EndDialog(IDOK);
}
