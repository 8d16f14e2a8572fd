// CFineReceiptDlg: the fine receipt report dialog (template 7605). From the
// menu (layouts "RECPTN") the staff choose the receipts by number, by
// borrower (with an optional range of days) or by a range of days, a
// layout and the copies, and print; the dialog stays open. Given a receipt
// number (direct mode, layouts "RECPTD") it prints that receipt at once on
// the default printer through output "406" alone and closes itself.
//
// The report database: "RECEIPT" loops the receipts chosen, "RECEIPTLINE"
// the lines of the current receipt (each REPORTDB->BALANCE adds the line's
// amount received to its cost type's total), "COSTTYPE" the cost types,
// whose REPORTDB->COSTTYPE and COSTTYPE_AMOUNT are empty unless the current
// receipt paid something of that type.
//
// Selections go through key prefixes, which are padded to the key's width:
// receipt "12" is receipt 12 alone, never 120. UI thread.
#pragma once

#include "borrowers/FingerprintBorrowerEdit.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <map>

class CReceiptsByBorrower;
class CReceiptsByDate;

class CFineReceiptDlg : public CReportDlg
{
public:
    // pszReceipt not empty: direct mode for that receipt.
    CFineReceiptDlg(CWnd* pParent, CPermission* pPermission, const char* pszReceipt, int nCopies);
    ~CFineReceiptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    bool RetrieveOutputs() override;

    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;
    bool OpenViews() override;

    bool IsDirect() const { return !m_sReceipt.IsEmpty(); }
    // How the last report chose its receipts: 0 number, 1 date, 2 borrower.
    int GetSelectionMode() const { return m_nMode; }
    CFingerprintBorrowerEdit& GetBorrowerEdit() { return m_cBorrower; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnReceiptChange();
    void OnUpdateDateFrom();
    void OnUpdateDateTo() { m_cDateTo.OnUpdate(); }
    void OnUpdateBorrower() { m_cBorrower.OnUpdate(this); }
    void OnSearch() { m_cBorrower.OnButton(this); }
    // The borrower, search and date controls by the receipt-number rule.
    void EnableSelection(bool bEnable);
    void ClearRestrictions();
    CDBViewOuter* CurrentReceipts();
    CText TotalText(const CText& strCostType) const;

    CText m_sReceipt;
    int m_nCopies;
    int m_nMode = 0;
    CReceiptsByDate* m_pReceiptsByDate;
    CReceiptsByBorrower* m_pReceiptsByBorrower;
    std::map<CText, double> m_mapCostTypeTotals;

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CEdit m_cReceipt;
    CFingerprintBorrowerEdit m_cBorrower;
    CQorButton m_cSearch;
    CDateEdit m_cDateFrom;
    CDateEdit m_cDateTo;
    CEdit m_cCopies;
};
