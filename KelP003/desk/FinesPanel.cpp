// The fines page; the account, the payment and its receipt are described in
// FinesPanel.h.
#include "desk/FinesPanel.h"

#include "circfiles/PrintFineReceipt.h"
#include "desk/CirculateDlg.h"
#include "dialogs/PaymentDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/Clock.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/L2Appl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LReceipt.h"
#include "VUMAX32/LReceiptLine.h"
#include "win/User.h"

#include <chrono>
#include <iterator>
#include <memory>

namespace
{

// The date, description, debit and credit controls start hidden; ShowDetails swaps them with the
// total while a fine is being edited.
const DLGITEM s_items[] = {
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new fine for this borrower"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",
     .pszTip = "Edit the selected fine's data:Save the fine data"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the selected fine"},
    {.nID = CFinesPanel::IDC_PAYMENT, .nKind = DLG_BUTTON, .pszText = "&Payment",
     .pszTip = "Record a Payment by this borrower"},
    {.nID = CFinesPanel::IDC_TOTAL_LABEL, .nKind = DLG_STATIC, .pszText = "Total",
     .pszTip = "The total amount owing in fines"},
    {.nID = CFinesPanel::IDC_TOTAL, .nKind = DLG_EDIT, .pszTip = "The total amount owing in fines",
     .dwStyle = ES_READONLY | ES_RIGHT},
    {.nID = CFinesPanel::IDC_DATE_LABEL, .nKind = DLG_STATIC, .pszText = "Date", .pszTip = "The date of the selected fine",
     .dwStyle = CTS_HIDDEN},
    {.nID = CFinesPanel::IDC_DATE, .nKind = DLG_DATEEDIT, .pszTip = "The date of the selected fine",
     .dwStyle = CTS_HIDDEN | WS_TABSTOP},
    {.nID = CFinesPanel::IDC_DESCRIPTION_LABEL, .nKind = DLG_STATIC, .pszText = "Fine description",
     .pszTip = "The description of the selected fine", .dwStyle = CTS_HIDDEN},
    {.nID = CFinesPanel::IDC_DESCRIPTION, .nKind = DLG_EDIT, .pszTip = "The description of the selected fine",
     .dwStyle = CTS_HIDDEN | ES_AUTOHSCROLL | WS_TABSTOP},
    {.nID = CFinesPanel::IDC_DEBIT_LABEL, .nKind = DLG_STATIC, .pszText = "Debit", .pszTip = "The amount of the selected fine",
     .dwStyle = CTS_HIDDEN},
    {.nID = CFinesPanel::IDC_DEBIT, .nKind = DLG_CURRENCYEDIT, .pszTip = "The amount of the selected fine",
     .dwStyle = CTS_HIDDEN | WS_TABSTOP},
    {.nID = CFinesPanel::IDC_CREDIT_LABEL, .nKind = DLG_STATIC, .pszText = "Credit",
     .pszTip = "The amount of the fine which has been paid ", .dwStyle = CTS_HIDDEN},
    {.nID = CFinesPanel::IDC_CREDIT, .nKind = DLG_CURRENCYEDIT, .pszTip = "The amount of the fine which has been paid ",
     .dwStyle = CTS_HIDDEN | WS_TABSTOP},
    {.nID = CFinesPanel::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg5706(5706, "Fines", s_items);

const DLGITEM s_listItems[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Date\tAmount\tFine description"},
    {.nID = CFinesPanel::IDC_LIST, .nKind = DLG_LISTBOX, .pszTip = "Outstanding fines for this borrower",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    // The list scrolls itself; this bar is kept for the id alone.
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5707(5707, "Fines", s_listItems);

// The key of no borrower: nothing is listed under it.
constexpr const char* kNoBorrower = "          ";
constexpr int s_anTabStops[] = {47, 128};
constexpr int kListLines = 7;
// Amounts compare to the nearest half cent.
constexpr double kMoneyTolerance = 0.005;
// ValidRecord refuses a smaller debit, so a fine of 0.00 cannot be saved while one of 0.01 can.
constexpr double kLeastDebit = 0.01;
constexpr const char* kReceiptNumberLog = "Saving next receipt number parameter";
// Another desk holds the receipts' logical lock only while it takes a
// number; one still held after this long is taken as held for good.
constexpr auto kLogicalLockWait = std::chrono::milliseconds(5000);

CText Text(unsigned nID) { return CText(nID, true); }

CText Money(double dblAmount, const char* pszFormat = "%.2f")
{
    CText str;
    str.Format(pszFormat, dblAmount);
    return str;
}

// The local time with leading zeros, such as 09:05:07, or an empty text when the clock value
// cannot be converted.
CText TimeText()
{
    int nDay = 0;
    int nMonth = 0;
    int nYear = 0;
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    CText str;
    // "%X" of the C locale: the only locale there is.
    if (CClock::ToLocal(CClock::Now(), nDay, nMonth, nYear, nHour, nMinute, nSecond))
        str.Format("%02d:%02d:%02d", nHour, nMinute, nSecond);
    return str;
}

} // namespace

// The cast gives null when the parent is not the desk; SetEditState checks for that before it
// reports to the desk.
CFinesPanel::CFinesPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CFileMainDlg(TemplateId(), pParent, 2, nMode, pButton, pPermission),
      m_pDesk(dynamic_cast<CCirculateDlg*>(pParent))
{
    m_pLedger = std::make_unique<CLFineled>();
    // A second view of the same table: OnPayment and Pay walk the whole account on it, so the
    // record the list and the edit boxes stand on does not move under them.
    m_pLedger2 = std::make_unique<CLFineled>();
    m_pAppParams = std::make_unique<CL2Appl>();
    m_pPayMethods = std::make_unique<CALUCodes>('Q');
    m_pReceipts = std::make_unique<CLReceipt>();
    m_pReceiptNumbers = std::make_unique<CReceiptNo>();
    m_pReceiptLines = std::make_unique<CLReceiptLine>();
    m_btnEdit.SetType(16);

    MapCommand(IDC_PAYMENT, BN_CLICKED, &CFinesPanel::OnPayment);
    MapCommand(IDC_DATE, EN_UPDATE, &CFinesPanel::OnDateUpdate);
}

CFinesPanel::~CFinesPanel() = default;

UINT CFinesPanel::TemplateId()
{
    return 5706;
}

UINT CFinesPanel::ListTemplateId()
{
    return 5707;
}

int CFinesPanel::GetLineCount() const
{
    // Null until the list has been created, so the page then counts as having no lines.
    return m_pFindDlg ? m_pFindDlg->GetLineCount() : 0;
}

CText CFinesPanel::GetLineText(int nLine) const
{
    return m_pFindDlg ? m_pFindDlg->GetLineText(nLine) : CText();
}

void CFinesPanel::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FM_EDITSAVE, m_btnEdit);
    DDX_Control(pDX, IDC_TOTAL_LABEL, m_stTotal);
    DDX_Control(pDX, IDC_TOTAL, m_editTotal);
    DDX_Control(pDX, IDC_DESCRIPTION_LABEL, m_stDescription);
    DDX_Control(pDX, IDC_DEBIT_LABEL, m_stDebit);
    DDX_Control(pDX, IDC_DATE_LABEL, m_stDate);
    DDX_Control(pDX, IDC_CREDIT_LABEL, m_stCredit);
    DDX_Control(pDX, IDC_DESCRIPTION, m_editDescription);
    DDX_Control(pDX, IDC_DATE, m_editDate);
    DDX_Control(pDX, IDC_DEBIT, m_editDebit);
    DDX_Control(pDX, IDC_CREDIT, m_editCredit);
    DDX_Control(pDX, IDC_PAYMENT, m_btnPayment);
    // Only the description and the total travel through UpdateData. The date, debit and credit are
    // read from and written to their controls directly, in Redraw, ValidRecord and Save.
    DDX_Text(pDX, IDC_DESCRIPTION, m_sDescription);
    DDX_Text(pDX, IDC_TOTAL, m_sTotal);
}

int CFinesPanel::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // Equal to neither 0 nor 1, so the next SetEditState call is passed on to the desk whichever
    // state it brings.
    m_nEditState = -1;
    m_editDate.LimitText(10);
    m_editDebit.LimitText(m_pLedger->GetFieldLength("DEBIT") - 1);
    m_editCredit.LimitText(m_pLedger->GetFieldLength("CREDIT") - 1);
    m_editDescription.LimitText(m_pLedger->GetFieldLength("DESC"));
    m_btnPayment.SetType(4);
    m_btnPayment.SetIconName("IDI_BAR_MONEY");
    return 1;
}

int CFinesPanel::OpenFiles()
{
    // One failure fails the whole page: it is reported here and 0 is returned, before the key
    // prefix and index below are set.
    try
    {
        m_pLedger->MustUseIfOpen(1, 1);
        m_pLedger2->MustUseIfOpen(1, 1);
        m_pPayMethods->MustUse(1, 1);
        m_pReceipts->MustUse(1, 1);
        m_pReceiptNumbers->MustUseIfOpen(1, 1);
        m_pReceiptLines->MustUse(1, 1);
        m_pAppParams->MustUseIfOpen(1, 1);
        // Places the view on the parameter record, if there is one; NextReceiptNumber goes to the
        // top again before it reads.
        m_pAppParams->GoTop();
    }
    catch (const CException& e)
    {
        e.ReportError();
        return 0;
    }
    // Without a borrower the ledger is narrowed to the blank key, so the list starts empty instead
    // of showing everybody's fines.
    m_pLedger->SetKeyPrefix(0, kNoBorrower);
    SetIndex(0, m_pLedger.get());
    return 1;
}

CWnd* CFinesPanel::CreateFindDlg()
{
    auto* pFind = new CFindDlg(ListTemplateId(), this, 0, nullptr);
    // The list runs on m_pLedger itself, the same view that Redraw, Save and PreDelete use, so
    // they work on the fine chosen in the list.
    pFind->SetIndex(0, m_pLedger.get());
    pFind->SetListField("BORR_FINES");
    pFind->SetNumLines(kListLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStops)), s_anTabStops);
    pFind->SetCommandID(IDC_FM_ADD);
    pFind->Create(this);
    return pFind;
}

// A borrower with a master shares the master's account. For borrower B2 under master B1 the key is
// B1, and the fines of both are listed together; the MEMBER field tells whose each one is.
CText CFinesPanel::AccountKey() const
{
    return m_sMaster.IsEmpty() ? m_sBorrower : m_sMaster;
}

void CFinesPanel::SetBorrower(const char* pszBorrower, const char* pszMaster, double dblTotal)
{
    const CText strBorrower = CText(pszBorrower).AllTrim();
    const CText strMaster = CText(pszMaster).AllTrim();
    // Without a borrower the master is dropped too, even if one was passed, since AccountKey would
    // otherwise still return the master's account.
    if (strBorrower.IsEmpty())
    {
        m_sBorrower.Empty();
        m_sMaster.Empty();
    }
    else
    {
        m_sBorrower = strBorrower;
        m_sMaster = strMaster;
    }
    // The total is taken from the caller as given. OnPayment later replaces it with a sum over the
    // ledger, while Save and PreDelete only adjust it by the fine they change.
    m_dblTotal = dblTotal;
    // Before the files are open only the values are kept; the prefix and the list need an open
    // ledger.
    if (!m_pLedger->IsOpen())
        return;
    m_pLedger->SetKeyPrefix(0, m_sBorrower.IsEmpty() ? kNoBorrower : AccountKey().c_str());
    m_pLedger->GoTop();
    Refresh();
    PositionFindDlg(0);
}

void CFinesPanel::SetControls(int nState)
{
    // The base class sets its own buttons first; the page's rules below then have the last word.
    CFileMainDlg::SetControls(nState);
    switch (nState)
    {
    case StateEmpty:
        EnablePayment(0);
        ShowDetails(0);
        SetEditState(0);
        break;
    case StateBrowse:
        EnablePayment(1);
        ShowDetails(0);
        SetEditState(0);
        break;
    case StateEdit:
        SetEditState(1);
        EnablePayment(0);
        ShowDetails(1);
        break;
    default:
        break;
    }
    // A fine needs a borrower to be filed under, so Add is disabled in every state while there is
    // none. This must stay after the base call, which could enable the button again.
    if (m_sBorrower.IsEmpty())
        if (CWnd* pAdd = GetDlgItem(IDC_FM_ADD))
            pAdd->EnableWindow(FALSE);
}

// The total and the detail boxes take turns: one group is hidden whenever the other is shown.
// SW_SHOWNA shows a control without activating it, so the swap itself does not activate anything.
void CFinesPanel::ShowDetails(int bShow)
{
    const int nDetails = bShow ? SW_SHOWNA : SW_HIDE;
    m_stTotal.ShowWindow(bShow ? SW_HIDE : SW_SHOWNA);
    m_editTotal.ShowWindow(bShow ? SW_HIDE : SW_SHOWNA);
    for (CWnd* pLabel : {static_cast<CWnd*>(&m_stDate), static_cast<CWnd*>(&m_stDescription),
                         static_cast<CWnd*>(&m_stDebit), static_cast<CWnd*>(&m_stCredit)})
        pLabel->ShowWindow(nDetails);
    for (CEdit* pBox : {static_cast<CEdit*>(&m_editDate), &m_editDescription, static_cast<CEdit*>(&m_editDebit),
                        static_cast<CEdit*>(&m_editCredit)})
    {
        pBox->ShowWindow(nDetails);
        // Hidden boxes are also made read-only and become writable again when shown.
        pBox->SetReadOnly(bShow ? FALSE : TRUE);
    }
}

void CFinesPanel::EnablePayment(int bEnable)
{
    m_btnPayment.EnableWindow(bEnable ? TRUE : FALSE);
}

// Tells the desk whether the page is busy with a fine. Repeated calls with the same state stop
// here, so the desk hears of changes only, and SetControls may call this freely.
void CFinesPanel::SetEditState(int nState)
{
    if (nState == m_nEditState)
        return;
    if (m_pDesk)
        m_pDesk->SetFineEditState(nState);
    m_nEditState = nState;
}

void CFinesPanel::OnDateUpdate()
{
    (void)m_editDate.OnUpdate();
}

void CFinesPanel::Redraw()
{
    IncNoClose();
    // Fetches the box texts into the members first; otherwise the UpdateData(FALSE) below would
    // overwrite the description box with an older m_sDescription when the page is not editing.
    UpdateData(TRUE);
    // Eleven characters wide with two decimals: 12.5 becomes 12.50 with six blanks before it.
    m_sTotal = Money(m_dblTotal, "%11.2f");
    if (GetState() == StateEdit)
    {
        m_editDate.SetWindowText(m_pLedger->GetDate("DATE"));
        m_editDebit.SetAmount(m_pLedger->GetDouble("DEBIT"));
        m_editCredit.SetAmount(m_pLedger->GetDouble("CREDIT"));
        m_sDescription = m_pLedger->GetString("DESC");
    }
    UpdateData(FALSE);
    DecNoClose();
}

int CFinesPanel::ValidRecord()
{
    CDate date;
    (void)m_editDate.GetWindowText(date);
    GotoDlgCtrl(&m_btnEdit);
    const double dblDebit = m_editDebit.GetAmount();
    const double dblCredit = m_editCredit.GetAmount();
    unsigned nMessage = 0;
    CWnd* pFocus = nullptr;
    if (date.IsEmpty())
    {
        nMessage = IDS_FINES_DATE_NOT_SET;
        pFocus = &m_editDate;
    }
    else if (dblDebit < kLeastDebit)
    {
        nMessage = IDS_FINES_DEBIT_NOT_SET;
        pFocus = &m_editDebit;
    }
    else if (dblCredit < 0)
    {
        nMessage = IDS_FINES_CREDIT_NEGATIVE;
        pFocus = &m_editCredit;
    }
    else if (dblCredit > dblDebit)
    {
        nMessage = IDS_FINES_CREDIT_ABOVE;
        pFocus = &m_editCredit;
    }
    if (nMessage == 0)
        return 1;
    MessageBoxA(Text(nMessage).c_str(), Text(IDS_FINES_CAPTION).c_str(), MB_OK | MB_ICONINFORMATION);
    GotoDlgCtrl(pFocus);
    return 0;
}

// Adds the record to the ledger before the operator has typed anything, so that the boxes edit a
// real, locked record. If the log, the append or the lock fails, 0 is returned and the boxes are
// not entered.
int CFinesPanel::PreAdd()
{
    BeginWaitCursor();
    bool bAdded = false;
    try
    {
        CLogFileScope log(*m_pLedger, m_sBorrower.c_str());
        if (log.IsOpen() && m_pLedger->AppendBlank() && m_pLedger->Lock(1, -1))
        {
            // BORRCODE takes the account the fine is listed under, MEMBER the borrower who owes
            // it; they differ only when there is a master.
            m_pLedger->Replace("BORRCODE", AccountKey());
            m_pLedger->Replace("MEMBER", m_sBorrower);
            m_pLedger->Replace("DATE", CDate::GetSysDate());
            // Marks a fine added by hand. Save leaves this mark alone and writes E on a record
            // with another one, so later edits do not hide how the fine came about.
            m_pLedger->Replace("CONTEXT", "A");
            m_pLedger->ReplaceRecord();
            bAdded = true;
        }
    }
    catch (...)
    {
        // Each BeginWaitCursor needs its EndWaitCursor, so the cursor is restored before the
        // exception goes on.
        EndWaitCursor();
        throw;
    }
    EndWaitCursor();
    if (!bAdded)
        return 0;
    m_btnEdit.SetType(4);
    GotoDlgCtrl(&m_editDate);
    return 1;
}

void CFinesPanel::Save()
{
    BeginWaitCursor();
    try
    {
        CLFineled& fine = *m_pLedger;
        // Built before any field is replaced, so the log entry is titled with the date the fine
        // had before this edit.
        const CText strTitle = fine.GetString("BORRCODE") + m_sBorrower + fine.GetDate("DATE").Export(-2);
        CLogFileScope log(fine, strTitle.c_str());
        if (log.IsOpen())
        {
            UpdateData(TRUE);
            // The old balance leaves the total before the fields change and the new one joins it
            // afterwards. With a total of 20.00, a fine edited from debit 5.00, credit 0.00 to
            // debit 8.00, credit 2.00 gives 20 - 5 + 6 = 21.00.
            m_dblTotal -= fine.GetDouble("DEBIT") - fine.GetDouble("CREDIT");
            if (fine.GetString("CONTEXT") != "A")
                fine.Replace("CONTEXT", "E");
            CDate date;
            (void)m_editDate.GetWindowText(date);
            fine.Replace("DATE", date);
            fine.Replace("DEBIT", m_editDebit.GetAmount());
            fine.Replace("CREDIT", m_editCredit.GetAmount());
            fine.Replace("DESC", m_sDescription);
            fine.ReplaceRecord();
            m_dblTotal += fine.GetDouble("DEBIT") - fine.GetDouble("CREDIT");
            m_sTotal = Money(m_dblTotal, "%11.2f");
            // Writes the one box directly; no full UpdateData is needed for it.
            m_editTotal.SetWindowText(m_sTotal.c_str());
        }
    }
    catch (...)
    {
        m_btnEdit.SetType(16);
        EndWaitCursor();
        throw;
    }
    m_btnEdit.SetType(16);
    EndWaitCursor();
}

int CFinesPanel::PreDelete()
{
    // The desk is told of the edit state before the question is asked and released from it on
    // every way out, including refusal and exception.
    SetEditState(1);
    bool bDeleted = false;
    if (AskDelete())
    {
        BeginWaitCursor();
        try
        {
            CLFineled& fine = *m_pLedger;
            CRecordLock lock(fine, 0);
            // Looked at only once the lock is held, because another desk may have deleted the fine
            // while the question stood on the screen.
            if (lock.IsLocked() && !fine.IsDeleted())
            {
                const CText strTitle = fine.GetString("BORRCODE") + m_sBorrower + fine.GetDate("DATE").Export(-2);
                CLogFileScope log(fine, strTitle.c_str());
                if (log.IsOpen())
                {
                    // Read before the deletion: a fine of 5.00 with 2.00 paid lowers the total by
                    // 3.00.
                    const double dblOutstanding = fine.GetDouble("DEBIT") - fine.GetDouble("CREDIT");
                    fine.Delete();
                    m_dblTotal -= dblOutstanding;
                    bDeleted = true;
                }
            }
        }
        catch (...)
        {
            EndWaitCursor();
            SetEditState(0);
            throw;
        }
        EndWaitCursor();
    }
    SetEditState(0);
    return bDeleted ? 1 : 0;
}

// Adds up the account afresh from the ledger, because other desks may have changed it since the
// borrower was set, and offers the payment dialog only if something is owed. Pay runs only when
// the dialog was accepted. Errors are reported here and go no further, so the edit state is
// released and the list repositioned after them too.
void CFinesPanel::OnPayment()
{
    BeginWaitCursor();
    SetEditState(1);
    try
    {
        if (!m_sBorrower.IsEmpty())
        {
            CLFineled& fines = *m_pLedger2;
            fines.SetKeyPrefix(0, AccountKey().c_str());
            double dblOwing = 0;
            for (int bOn = fines.GoTop(); bOn; bOn = fines.Skip(1))
                dblOwing += fines.GetDouble("DEBIT") - fines.GetDouble("CREDIT");
            m_dblTotal = dblOwing;
            // Sums of doubles can miss zero by a tiny fraction; a balance of up to half a cent
            // counts as nothing owing.
            if (dblOwing > kMoneyTolerance)
            {
                CPaymentDlg dlg(this);
                dlg.m_dblOwing = dblOwing;
                (void)dlg.DoModal();
                if (dlg.IsAccepted())
                    Pay(dlg.m_dblPayment, dlg.GetPayMethod(), dlg.GetCopies());
            }
        }
    }
    catch (const CException& e)
    {
        e.ReportError();
    }
    catch (CException* pEx)
    {
        // The class library also throws exceptions by pointer; the handler that catches one must
        // delete it after use.
        pEx->ReportError();
        pEx->Delete();
    }
    SetEditState(0);
    PositionFindDlg(0);
    EndWaitCursor();
}

// Spreads the payment over the account's fines in the view's order, records a receipt with one
// line per fine, and prints it. It relies on OnPayment having set the key prefix of m_pLedger2 and
// m_dblTotal just before.
void CFinesPanel::Pay(double dblPayment, const CText& strPayMethod, int nCopies)
{
    CLFineled& fines = *m_pLedger2;
    // With no fine in the account nothing is written and no receipt number is used up.
    if (!fines.GoTop())
        return;
    CText strNumber;
    {
        // Held for this block only, so other desks wait just while the number is taken and not for
        // the whole payment.
        CHeldLogicalLock numbering(*m_pReceipts, kLogicalLockWait);
        if (!numbering.IsHeld())
            throw CQorException(4, Text(IDS_FINES_NO_RECEIPT_NUMBER).c_str(), Text(IDS_FINES_CAPTION).c_str());
        // Already committed when this returns. If the payment below fails, the number stays used
        // and the receipts show a gap, but it is not given out twice.
        strNumber = NextReceiptNumber();
    }

    const CDate today = CDate::GetSysDate();
    double dblRemaining = dblPayment;
    // Worked on as a copy: m_dblTotal changes only after Commit, so an exception on the way leaves
    // the page's total as it was.
    double dblTotal = m_dblTotal;
    bool bComplete = true;
    {
        // The receipt, its lines and the credits on the fines belong to one change, and any throw
        // in this block leaves it before Commit is reached.
        CDBTransaction transaction("record the payment");
        const CText strReceiptTitle =
            fines.GetString("MEMBER") + m_sBorrower + fines.GetDate("DATE").Export(-2);
        const CText strBLC = m_pLedger->GetString("BorrBarcode->BORRCAT");
        // A receipt or line that cannot be appended does not stop the payment. It only clears
        // bComplete, the rest is still committed, and the operator gets a message instead of a
        // printed receipt.
        if (!AppendLogged(*m_pReceipts, strReceiptTitle.c_str(), [&] {
                m_pReceipts->Replace("RECEIPT", strNumber);
                m_pReceipts->Replace("DATE", today);
                m_pReceipts->Replace("TIME", TimeText());
                m_pReceipts->Replace("BORRCODE", m_sBorrower);
                m_pReceipts->Replace("PAYMETHOD", strPayMethod);
                m_pReceipts->Replace("PAYMENT", dblPayment);
                m_pReceipts->Replace("BLC", strBLC);
            }))
            bComplete = false;

        // One line per fine: what it was, what it owed before, what it got.
        auto addLine = [&](const CText& strTitle, double dblOriginal, double dblOpening, double dblReceived) {
            // Copies from the fine that fines stands on, so it has to run before the next Skip.
            // The amounts are passed in because CREDIT has already been raised by then, and the
            // line must show what was owed before.
            CLReceiptLine& lines = *m_pReceiptLines;
            if (!AppendLogged(lines, strTitle.c_str(), [&] {
                    lines.Replace("RECEIPT", strNumber);
                    lines.Replace("DATE", fines.GetDate("DATE"));
                    lines.Replace("DESC", fines.GetString("DESC"));
                    lines.Replace("ITEM", fines.GetString("ITEM"));
                    lines.Replace("EVENT", fines.GetString("EVENT"));
                    lines.Replace("DUEDATE", fines.GetDate("DUEDATE"));
                    lines.Replace("ORIGINAL", dblOriginal);
                    lines.Replace("OPENING", dblOpening);
                    lines.Replace("RECEIVED", dblReceived);
                }))
                bComplete = false;
        };

        // Shared by both loops: the second goes on from the fine where the first stopped, so each
        // fine gets one line.
        int bOn = 1;
        for (; bOn && dblRemaining > kMoneyTolerance; bOn = fines.Skip(1))
        {
            CRecordLock lock(fines, 0);
            // Tested under the lock. A fine that another desk holds or has deleted ends the whole
            // payment, not just its own share.
            if (!lock.IsLocked() || fines.IsDeleted())
                throw CQorException(4, Text(IDS_FINES_FINE_IN_USE).c_str(), Text(IDS_FINES_CAPTION).c_str());
            const double dblDebit = fines.GetDouble("DEBIT");
            const double dblOutstanding = dblDebit - fines.GetDouble("CREDIT");
            // A payment of 10.00 on fines of 4.00 and 8.00 pays the first in full, since 4 is not
            // above 9.995, leaving 6.00. The second is above 5.995, so it takes the remaining 6.00
            // and keeps 2.00 owing. When the two amounts are equal within the tolerance the
            // remainder is used, which leaves exactly nothing over.
            const double dblAmount =
                dblOutstanding <= dblRemaining - kMoneyTolerance ? dblOutstanding : dblRemaining;
            const CText strTitle = fines.GetString("MEMBER") + m_sBorrower + fines.GetDate("DATE").Export(-2);
            // Stays 0 when the log cannot be opened: the fine is left unpaid, its line says so,
            // and the money goes on to the next fine.
            double dblReceived = 0;
            {
                CLogFileScope log(fines, strTitle.c_str());
                if (log.IsOpen())
                {
                    fines.Replace("CONTEXT", "P");
                    fines.Replace("CREDIT", fines.GetDouble("CREDIT") + dblAmount);
                    fines.Replace("RECEIPT", strNumber);
                    fines.ReplaceRecord();
                    dblReceived = dblAmount;
                    dblRemaining -= dblAmount;
                    dblTotal -= dblAmount;
                }
                else
                    bComplete = false;
            }
            addLine(strTitle, dblDebit, dblOutstanding, dblReceived);
        }
        // What the payment did not reach is still owed: the receipt says so.
        for (; bOn; bOn = fines.Skip(1))
        {
            const CText strTitle = fines.GetString("MEMBER") + m_sBorrower + fines.GetDate("DATE").Export(-2);
            // Opening balance as it stands and nothing received: a third fine of 5.00 after the
            // example above is listed with 5.00 and 0.
            addLine(strTitle, fines.GetDouble("DEBIT"), fines.GetDouble("DEBIT") - fines.GetDouble("CREDIT"), 0);
        }
        transaction.Commit();
    }
    m_dblTotal = dblTotal;

    if (bComplete)
        PrintReceipt(dblPayment, dblRemaining, nCopies);
    else
        MessageBoxA(Text(IDS_FINES_RECEIPT_INCOMPLETE).c_str(), Text(IDS_FINES_CAPTION).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
    OnGoTop();
}

CText CFinesPanel::NextReceiptNumber()
{
    // A change of its own; a library busy elsewhere says so here, before
    // the log would fail for that reason unsaid.
    CDBTransaction transaction("take the next receipt number");
    CL2Appl& params = *m_pAppParams;
    // Opened before the record is looked for, so that adding a first parameter record falls within
    // the log as well.
    CLogFileScope log(params, kReceiptNumberLog);
    if (!log.IsOpen())
        throw CQorException(4, Text(IDS_FINES_NO_RECEIPT_NUMBER).c_str(), Text(IDS_FINES_CAPTION).c_str());
    // A new library has no parameter record: the first number adds it.
    if (!params.GoTop())
    {
        if (!params.AppendBlank())
            throw CQorException(4, Text(IDS_FINES_NO_RECEIPT_NUMBER).c_str(), Text(IDS_FINES_CAPTION).c_str());
    }
    // The number is read only after the record is locked, so no other holder of that lock can
    // change it between the read and the Replace below.
    CRecordLock lock(params, 0);
    if (!lock.IsLocked() || params.IsDeleted())
        throw CQorException(4, Text(IDS_FINES_NO_RECEIPT_NUMBER).c_str(), Text(IDS_FINES_CAPTION).c_str());
    // The field holds the next number to give out, not the last one used.
    CText strNumber = params.GetString("RECEIPTNO").AllTrim();
    // Not set yet: numbering goes on from the last receipt in the view's order, or starts at 1
    // when there are no receipts.
    if (strNumber.IsEmpty())
    {
        CReceiptNo& numbers = *m_pReceiptNumbers;
        if (numbers.GoBottom())
            strNumber = numbers.GetString("RECEIPT").AllTrim().Inc();
        else
            strNumber = "1";
    }
    // A copy, so that strNumber stays the number for this payment while the one after it is stored
    // for the next.
    CText strNext = strNumber;
    params.Replace("RECEIPTNO", strNext.Inc());
    params.ReplaceRecord();
    // Closed by hand to come before Commit; left to its destructor, the log would close only at
    // the end of the function, after the transaction was committed.
    log.Close();
    transaction.Commit();
    return strNumber;
}

// Runs after the payment is committed, so whatever goes wrong here costs only the paper: a failure
// is answered with a beep and no exception of the class library leaves the method.
void CFinesPanel::PrintReceipt(double, double, int nCopies)
{
    // Without a layout file no receipt is printed, and this is not treated as an error.
    if (!CQorFile::Exists(kReceiptLayout))
        return;
    std::unique_ptr<CQorComponent> pComponent;
    auto fail = [this] {
        ::MessageBeep(MB_ICONEXCLAMATION);
        m_pLedger2->GoTop();
    };
    try
    {
        CMenuComponents menu;
        // The component is owned from here on, so each return and each caught exception deletes
        // it.
        pComponent.reset(menu.GetComponent("077"));
        auto* pPrint = pComponent ? static_cast<IPrintFineReceipt*>(pComponent->ConvertTo("IPrintFineReceipt")) : nullptr;
        if (!pPrint)
        {
            fail();
            return;
        }
        pPrint->SetCopies(nCopies);
        // Taken from the receipt record Pay has just appended, on which m_pReceipts still stands.
        pPrint->SetReceipt(m_pReceipts->GetString("RECEIPT").AllTrim().c_str());
        pComponent->UpdateState(nullptr);
        // Printed here and now: the component is deleted once it returns.
        (void)pComponent->Do(true);
    }
    catch (CException* pEx)
    {
        pEx->Delete();
        fail();
    }
    catch (const CException&)
    {
        fail();
    }
}
