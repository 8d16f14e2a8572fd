// The deletion of one fine receipt; see DeleteFineReceiptDlg.h.
#include "circfiles/DeleteFineReceiptDlg.h"

#include "circfiles/ReceiptTexts.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/RecordLock.h"

namespace
{
const DLGITEM s_aItems7607[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Receipt\nThe receipt number to delete"},
    {.nID = IDC_DELETE_RECEIPT_NUMBER, .nKind = DLG_EDIT, .pszTip = "The receipt number to delete",
     .dwStyle = ES_UPPERCASE},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete this receipt",
     .dwStyle = BS_ICON | BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = IDC_DELETE_RECEIPT_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg7607(IDD_DELETE_RECEIPT, "Delete fine receipt: Utilities: Circulation", s_aItems7607);
} // namespace

CDeleteFineReceiptDlg::CDeleteFineReceiptDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_DELETE_RECEIPT, pParent, 1, pPermission)
{
    MapCommand(IDC_DELETE_RECEIPT_NUMBER, EN_CHANGE, &CDeleteFineReceiptDlg::OnReceiptChange);
}

CDeleteFineReceiptDlg::~CDeleteFineReceiptDlg() = default;

void CDeleteFineReceiptDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DELETE_RECEIPT_NUMBER, m_cReceipt);
    DDX_Control(pDX, IDOK, m_cDelete);
}

// The result of opening the receipts is not tested here: OnDelete asks IsOpen, and with the table
// closed any number is answered as invalid.
int CDeleteFineReceiptDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_cDelete.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_DELETE")));
    // The box starts empty, so the button starts disabled; OnReceiptChange turns it on with the
    // first character.
    m_cDelete.CWnd::EnableWindow(false);
    (void)m_receipts.Use(1, 1);
    return 1;
}

void CDeleteFineReceiptDlg::OnReceiptChange()
{
    m_cDelete.CWnd::EnableWindow(!m_cReceipt.GetWindowTextString().empty());
}

void CDeleteFineReceiptDlg::ShowInvalid()
{
    MessageBoxA(CText(IDS_RECEIPT_INVALID, true), CText(IDS_RECEIPT_DELETE_CAPTION, true), MB_OK | MB_ICONERROR);
}

// The number is looked up, the user is asked, and only then is the record locked, logged and
// deleted. A failed search, lock or log shows the same invalid receipt message; a No simply
// returns.
void CDeleteFineReceiptDlg::OnDelete()
{
    const CText strReceipt(m_cReceipt.GetWindowTextString());
    // Whatever happens, the number is selected again for the next one.
    struct SSelectAgain
    {
        CEdit& edit;
        ~SSelectAgain()
        {
            edit.SetSel(0, -1);
            edit.SetFocus();
        }
    } selectAgain{m_cReceipt};

    // The key is padded to the number's width, so "12" never finds "120";
    // the exact comparison keeps it so however the number was typed.
    const bool bFound = !strReceipt.IsEmpty() && m_receipts.IsOpen() &&
                        m_receipts.Seek(m_receipts.Key(strReceipt.c_str()).c_str()) &&
                        m_receipts.GetString("RECEIPT") == strReceipt;
    if (!bFound)
    {
        ShowInvalid();
        return;
    }
    const CText strAsk = CText(IDS_RECEIPT_PERMANENTLY, true) + "\n" + strReceipt + ". " + CText(IDS_RECEIPT_SURE, true);
    if (MessageBoxA(strAsk, CText(IDS_RECEIPT_DELETE_CAPTION, true), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    {
        // The lock is taken after the answer, so the record is not held while the question stands.
        // Another user can delete the receipt in that time, hence the second look with IsDeleted.
        CRecordLock lock(m_receipts);
        if (!lock.IsLocked() || m_receipts.IsDeleted())
        {
            ShowInvalid();
            return;
        }
        // The log scope must be open before the delete; if it is not, the receipt stays. Declared
        // after the lock, it is destroyed first, so it ends while the lock object still exists.
        CLogFileScope log(m_receipts, m_receipts.GetString("RECEIPT").c_str());
        if (!log.IsOpen())
        {
            ShowInvalid();
            return;
        }
        m_receipts.Delete();
    }
    (void)m_receipts.GoTop();
    // The message uses the text taken at the start, since the view has been sent to its first
    // record by now.
    MessageBoxA(strReceipt + " " + CText(IDS_RECEIPT_DELETED_OK, true), CText(IDS_RECEIPT_DELETE_CAPTION, true),
                MB_OK | MB_ICONINFORMATION);
}
