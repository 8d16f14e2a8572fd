// CTop100Dlg: the report dialog of the top 100 (template 27001, layouts
// "TP100R"). The user picks a layout, all loan dates or a range, the number
// of ranks, and may restrict the loans by GMD, sex, scholastic years and
// three lists of categories. PreReport hands the restrictions to the loan
// views (LoanHisResTop100.h, LoanBarcodeTop100.h) and to the title view
// (ResBRLKActivity.h); the layout's request for "TOP100" (titles) or
// "LOANSTOP100" (borrowers) counts the passing loans into the ranking table
// (LTop100.h) and answers it in rank order, limited to the number of ranks.
// After each report the dialog is back in its opening state and the views'
// selections are off.
//
// Build bit 0x20 hides the sex and scholastic-year restrictions. With a
// database version of 5 or less the GMD restricts the titles (so only the
// title ranking), above 5 the loans themselves.
//
// The count runs on the dialog's thread inside the layout's request; it
// lets waiting messages through every few hundred loans, so that Cancel
// (which raises the abort flag the loan views watch) ends a long count.
#pragma once

#include "LoanDateGroup.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportCombos.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>
#include <optional>
#include <string>

class CLTop100;
class CLoanHisResTop100;
class CRankCounter;

class CTop100Dlg : public CReportDlg
{
public:
    CTop100Dlg(CWnd* pParent, CPermission* pPermission);
    ~CTop100Dlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    // The registered views; "TOP100" and "LOANSTOP100" count anew.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "CRITERIA": the restrictions text; every other name the base's.
    CText Retrieve(const char* pszName) override;
    // Counts the borrower ranking and answers it in rank order.
    virtual CDBViewOuter* BuildBorrowerRanking();

    // The dialog's own view of the ranking table (record order).
    CLTop100* GetRankingTable() { return m_pRanking.get(); }

    void OnAllDatesRadio() { m_dates.OnAllRadio(); }
    void OnRangeDatesRadio() { m_dates.OnRangeRadio(); }

    // Loans counted between two looks at the message queue.
    static constexpr long kPumpEvery = 256;
    // The threads that read the history.
    static constexpr int kHistoryParts = 4;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnUpdateFromDate() { m_dates.DateFrom().OnUpdate(); }
    void OnUpdateToDate() { m_dates.DateTo().OnUpdate(); }
    void OnGMDFocus() {}
    // The whole ranking table's lock for a scope (every view of it but the
    // holder's is refused while it lasts).
    class CTableLockScope
    {
    public:
        explicit CTableLockScope(CDBViewOuter& table);
        ~CTableLockScope();
        CTableLockScope(const CTableLockScope&) = delete;
        CTableLockScope& operator=(const CTableLockScope&) = delete;
        [[nodiscard]] bool IsLocked() const { return m_bLocked; }

    private:
        CDBViewOuter& m_table;
        bool m_bLocked;
    };
    // Empties the ranking table and counts one ranking into it; then sets
    // the rank limit and counter of "Top100Count" and answers it.
    CDBViewOuter* CountRanking(bool bTitles);
    // Counts the loans view lets through into counter by the key in
    // pszKeyField: the history (bHistory) or the current loans.
    void CountView(CDBViewOuter& loans, const char* pszKeyField, bool bHistory, bool bTitles, CRankCounter& counter);
    // CountView of the history by a read in parts of only the fields the
    // count needs, in the same order.
    void CountHistory(CLoanHisResTop100& history, bool bTitles, CRankCounter& counter);
    // Appends one entry to the ranking when the filter view finds its key;
    // the table's lock is taken into lock before the first is written, and
    // a refused lock throws.
    void WriteEntry(const std::string& strKey, long nCount, CDBViewOuter& filter, CDBViewOuter& target,
                    const char* pszTargetField, std::optional<CTableLockScope>& lock);

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CEdit m_cNumber;
    CLoanDateGroup m_dates;
    CGMDCombo m_cGMD;
    CComboBox m_cSex;
    CEdit m_cYearFrom;
    CEdit m_cYearTo;
    CListBox m_cLimitCategories;
    CListBox m_cBorrowerCategories;
    CListBox m_cResourceCategories;
    std::unique_ptr<CLTop100> m_pRanking;
};
