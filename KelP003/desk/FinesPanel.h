// CFinesPanel: the fine mode's page of the circulation desk (CCirculateDlg),
// which creates it, tells it the borrower and reads its total back. It is
// the fine ledger of the borrower's account (a borrower with a master has
// his fines booked to the master's code, with his own as the member): fines
// are added, edited and deleted through the file-maintenance base, and a
// payment (CPaymentDlg) is spread over the account's fines from the first
// one on, recorded as a numbered receipt with a line per fine, and printed
// through the fine-receipt component "077" when the receipt layout is
// installed. UI thread only.
//
// A payment is one change of the library: the receipt, the credited fines
// and the receipt lines are written together or not at all. Its receipt
// number is taken before, in a change of its own (NextReceiptNumber), so a
// payment that fails leaves a gap in the numbers, never a number twice.
// A receipt or line whose change log cannot be opened is not written and a
// fine whose log cannot be opened is not credited: the receipt is then
// incomplete, the operator warned, and nothing printed.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/Text.h"

#include <memory>

class CALUCodes;
class CCirculateDlg;
class CL2Appl;
class CLFineled;
class CLReceipt;
class CLReceiptLine;
class CPermission;
class CReceiptNo;
class CThumbButton;

// Texts of the panel and the payment dialog (KelP003.str).
constexpr unsigned IDS_FINES_CAPTION = 10400;         // "Fines"
constexpr unsigned IDS_FINES_DATE_NOT_SET = 10401;    // "Fine date must be set."
constexpr unsigned IDS_FINES_DEBIT_NOT_SET = 10402;   // "Debit amount must be set."
constexpr unsigned IDS_FINES_CREDIT_NEGATIVE = 10403; // "Credit amount may not be negative."
constexpr unsigned IDS_FINES_CREDIT_ABOVE = 10404;    // "Credit must not exceed debit."
constexpr unsigned IDS_FINES_RECEIPT_INCOMPLETE = 10405;
constexpr unsigned IDS_FINES_FINE_IN_USE = 10409;
constexpr unsigned IDS_FINES_NO_RECEIPT_NUMBER = 10410;

class CFinesPanel : public CFileMainDlg
{
public:
    static constexpr int IDC_PAYMENT = 1105;
    static constexpr int IDC_DATE = 1106;
    static constexpr int IDC_DESCRIPTION = 1107;
    static constexpr int IDC_CREDIT = 1108;
    static constexpr int IDC_DEBIT = 1109;
    static constexpr int IDC_DATE_LABEL = 1111;
    static constexpr int IDC_DEBIT_LABEL = 1112;
    static constexpr int IDC_CREDIT_LABEL = 1113;
    static constexpr int IDC_DESCRIPTION_LABEL = 1114;
    static constexpr int IDC_TOTAL_LABEL = 1118;
    static constexpr int IDC_TOTAL = 1126;
    static constexpr int IDC_LIST = 2013;
    static constexpr int IDC_HELP = 57670;
    // The receipt layout; a receipt is printed only when it is installed.
    static constexpr const char* kReceiptLayout = ".\\RZEMAR\\RECPTD01.ZMT";

    CFinesPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission);
    ~CFinesPanel() override;

    // The templates of the page and of its list.
    static UINT TemplateId();
    static UINT ListTemplateId();

    // ---- overrides of the base ---------------------------------------------------
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    int ValidRecord() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool bEnable) override {}
    // The account the page shows: the borrower (blanks or empty for none),
    // his master (empty for none) and the desk's total owing.
    virtual void SetBorrower(const char* pszBorrower, const char* pszMaster, double dblTotal);

    // ---- own operations ------------------------------------------------------------
    virtual void EnablePayment(int bEnable);
    virtual void ShowDetails(int bShow);
    // Hands a change of edit state to the desk (1 holds its mode buttons
    // and data entry).
    virtual void SetEditState(int nState);
    // The next receipt number, taken under the receipts' logical lock and
    // the parameter record's lock, with RECEIPTNO moved on in a change of
    // its own. A new library's parameter record is added by the first
    // number taken. Throws CQorException when the number cannot be taken
    // (the lock held elsewhere, the record not written), with nothing
    // changed.
    virtual CText NextReceiptNumber();
    // Prints the current receipt through "077" when the layout is there;
    // only the copies are used. A failure sounds the exclamation beep and
    // is otherwise silent: the receipt is on file and can be printed again.
    virtual void PrintReceipt(double dblPaid, double dblLeft, int nCopies);

    // The Payment button.
    void OnPayment();

    CText GetBorrower() const { return m_sBorrower; }
    CText GetMaster() const { return m_sMaster; }
    double GetTotal() const { return m_dblTotal; }
    int GetLineCount() const;
    CText GetLineText(int nLine) const;

    CStatic m_stTotal;
    CEdit m_editTotal;
    CStatic m_stDescription;
    CStatic m_stDebit;
    CStatic m_stDate;
    CStatic m_stCredit;
    CEdit m_editDescription;
    CDateEdit m_editDate;
    CCurrencyEdit m_editDebit;
    CCurrencyEdit m_editCredit;
    CQorButton m_btnPayment;
    CQorButton m_btnEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnDateUpdate();

private:
    // Steps 4 to 10 of a payment: the receipt, the fines and the lines,
    // then the print or the warning.
    void Pay(double dblPayment, const CText& strPayMethod, int nCopies);
    // The account's key: the master's code, else the borrower's.
    CText AccountKey() const;

    CText m_sDescription;
    CText m_sTotal;
    std::unique_ptr<CLFineled> m_pLedger;     // the base's index 0 and the list's
    std::unique_ptr<CLFineled> m_pLedger2;    // the payment's walk
    std::unique_ptr<CL2Appl> m_pAppParams;
    std::unique_ptr<CALUCodes> m_pPayMethods;
    std::unique_ptr<CLReceipt> m_pReceipts;
    std::unique_ptr<CReceiptNo> m_pReceiptNumbers;
    std::unique_ptr<CLReceiptLine> m_pReceiptLines;
    CText m_sBorrower;        // the desk's borrower; empty: none
    CText m_sMaster;          // his master; empty: none
    CCirculateDlg* m_pDesk;   // the parent, not owned
    int m_nEditState = -1;
    double m_dblTotal = 0;    // owing on the account, currency units
};
