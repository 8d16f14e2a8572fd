/*
 * Takes one payment against the debt in m_dblOwing, which the caller sets before running the
 * dialog. InitDialog proposes the full debt and a receipt count that depends on the receipt
 * layout. OnOK reads the controls into the members, checks the amount and either reports the
 * problem and stays open or marks the payment accepted. The copy count is kept as text and turned
 * into a number by GetCopies.
 */
#include "dialogs/PaymentDlg.h"

#include "desk/FinesPanel.h"

#include "LocaleTextFile.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorFile.h"

#include <cstdlib>

namespace
{

const DLGITEM s_aItems5713[] = {
    {.nID = CPaymentDlg::IDC_AMOUNT, .nKind = DLG_CURRENCYEDIT, .pszText = "Payment amount",
     .pszTip = "The amount of this payment", .dwStyle = WS_TABSTOP},
    {.nID = CPaymentDlg::IDC_METHOD, .nKind = DLG_COMBO, .pszText = "Payment method",
     .pszTip = "The method used to make the payment", .dwStyle = CBS_DROPDOWNLIST | WS_TABSTOP},
    {.nID = CPaymentDlg::IDC_COPIES_LABEL, .nKind = DLG_STATIC, .pszText = "Copies",
     .pszTip = "The number of copies of reciepts for this payment"},
    {.nID = CPaymentDlg::IDC_COPIES, .nKind = DLG_EDIT, .pszTip = "The number of copies of reciepts for this payment",
     .dwStyle = ES_NUMBER | WS_TABSTOP, .nLimit = 2},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the payment amount",
     .dwStyle = BS_DEFPUSHBUTTON | WS_TABSTOP},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel the payment", .dwStyle = WS_TABSTOP},
    {.nID = CPaymentDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .dwStyle = WS_TABSTOP},
};
const CDlgTemplateReg s_reg5713(CPaymentDlg::IDD, "Payment: Fine: Circulate: Kel", s_aItems5713);

CText Text(unsigned nID) { return CText(nID, true); }

// Amounts compare to the nearest half cent.
constexpr double kMoneyTolerance = 0.005;
constexpr double kLeastPayment = 0.01;

// The receipt layout's title line asks for two copies with this marker.
constexpr const char* kTwoCopiesMarker = "(BC)";

// The first line of the receipt layout; empty when it cannot be read.
CText LayoutTitleLine()
{
    CText strLine;
    try
    {
        // Opened without denying access to others, so reading the title does not lock the layout
        // against them.
        CLocaleTextFile file(CFinesPanel::kReceiptLayout, CLocaleTextFile::modeRead | CLocaleTextFile::shareDenyNone,
                             0);
        (void)file.ReadLine(strLine);
        file.Close();
    }
    catch (CException* pEx)
    {
        // The exception is caught by pointer and has to be deleted here. Emptying the line drops
        // anything read before the failure, so the marker is not found and one copy is proposed.
        pEx->Delete();
        strLine.Empty();
    }
    return strLine;
}

} // namespace

CPaymentDlg::CPaymentDlg(CWnd* pParent) : CQorDlg(IDD, pParent) {}

CPaymentDlg::~CPaymentDlg() = default;

// The text is filled in by an accepted OK, so before that the answer is 0. A text of "2" gives 2,
// and an emptied field gives 0.
int CPaymentDlg::GetCopies() const
{
    return std::atoi(m_sCopies.AllTrim().c_str());
}

void CPaymentDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_AMOUNT, m_editAmount);
    DDX_Control(pDX, IDC_METHOD, m_cbPayMethod);
    DDX_Control(pDX, IDC_COPIES, m_editCopies);
    DDX_Control(pDX, IDC_COPIES_LABEL, m_stCopies);
}

int CPaymentDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_editAmount.SetAmount(m_dblOwing);
    (void)m_cbPayMethod.Fill();
    // Set even when the field is hidden below: OnOK reads it either way, so without a layout the
    // count is 1.
    m_editCopies.SetWindowText("1");
    if (CQorFile::Exists(CFinesPanel::kReceiptLayout))
    {
        m_stCopies.ShowWindow(SW_SHOW);
        m_editCopies.ShowWindow(SW_SHOW);
        if (LayoutTitleLine().Find(kTwoCopiesMarker) >= 0)
            m_editCopies.SetWindowText("2");
    }
    else
    {
        m_stCopies.ShowWindow(SW_HIDE);
        m_editCopies.ShowWindow(SW_HIDE);
    }
    return 1;
}

void CPaymentDlg::OnOK()
{
    GotoDlgCtrl(&m_btnOK);
    // Overwritten even if the checks below refuse the amount, so m_dblPayment counts as a payment
    // only once IsAccepted() is 1.
    m_dblPayment = m_editAmount.GetAmount();
    m_sPayMethod = m_cbPayMethod.GetCode();
    CText strMessage;
    // With 10.00 owing, 10.004 still passes as rounding noise, while 10.01 is refused and the
    // message ends in "(10.00).".
    if (m_dblPayment > m_dblOwing + kMoneyTolerance)
    {
        CText strOwing;
        strOwing.Format("%.2f", m_dblOwing);
        strMessage = Text(IDS_PAYMENT_ABOVE_DEBT) + " (" + strOwing + ").";
    }
    else if (m_dblPayment < kLeastPayment)
    {
        // Nothing paid is no payment: it would take a receipt number and
        // print a receipt on which every fine received 0.
        strMessage = Text(IDS_PAYMENT_NOT_SET);
    }
    if (!strMessage.IsEmpty())
    {
        MessageBoxA(strMessage.c_str(), Text(IDS_PAYMENT_CAPTION).c_str(), MB_OK | MB_ICONINFORMATION);
        GotoDlgCtrl(&m_editAmount);
        return;
    }
    m_bAccepted = 1;
    // Read from the window directly, because DoDataExchange attaches the copies control but
    // transfers no text.
    m_sCopies = m_editCopies.GetWindowTextString();
    EndDialog(IDOK);
}
