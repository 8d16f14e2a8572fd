// CPerSubscriptionOrderDlg: the subscription ordering report (template
// 21501, layouts "PSORDN"). The operator chooses all suppliers or one, an
// optional range of start dates ("Order By") and, in the ordering build (bit
// 0x200), magazines or newspapers; "Generate" lists the subscriptions due
// for ordering; rows may be deleted, selected and sorted. Print fills the
// order table (SubOrderView.h) from every row of the list and prints one
// order form per supplier that has lines.
//
// Report database: the registered views, and for "SUPPLIER_SUBSCRIPTIONS"
// (one line per supplier, code, start and finish), "..._DEL", "..._FIN"
// (every line of the supplier) and "SUBSCRIPTIONS" the order table
// restricted to the current supplier or periodical. Retrieve answers the
// supplier names, the per-supplier and combined sums and the operator.
// UI thread (the base carries the report's questions over to it).
#pragma once

#include "KelDlg/LookUpEdit.h"
#include "KelDlg/QorListCtrl.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>
#include <vector>

class CSubOrderView;
class CSubRenewalView;
class CLPersub;

class CPerSubscriptionOrderDlg : public CReportDlg
{
public:
    CPerSubscriptionOrderDlg(CWnd* pParent, CPermission* pPermission);
    ~CPerSubscriptionOrderDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // Rebuilds the order table from the list's rows.
    virtual void FillOrderTable();
    // After the order forms: checks every listed subscription; true when
    // faults were found and shown.
    virtual bool ValidateSubscriptions();
    // Renews every listed subscription it can, in list order, each in one
    // transaction: its issues, its periodical's numbering, its payment.
    // A row whose renewal cannot be made (its records in use elsewhere, the
    // issue table's lock refused, a change log not opened) changes nothing
    // and stays; a subscription or periodical no longer on file stops the
    // pass. Renewed rows leave the list; one message names the rest and
    // any payment that could not be posted.
    virtual void ProcessSubscriptions();
    // Order history for the renewed library subscriptions (record numbers).
    virtual void PostOrderHistory(const std::vector<long>& vecRenewed);

    void OnGenerate();
    void OnAllSuppliers();
    void OnOneSupplier();
    void OnOrderBy();
    void OnDelete();
    void OnSelectAll();
    void OnInvert();
    // A click on heading nCol: its ascending order, or descending when the
    // ascending one was the last used.
    void OnSortColumn(int nCol);

    CQorListCtrl& List() { return m_cList; }
    CSubOrderView* GetOrderView() { return m_pOrderView.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    void OnUpdateSupplier() { m_cSupplier.OnUpdate(this); }
    void OnSearchSupplier() { m_cSupplier.OnButton(this); }
    void OnUpdateDateFrom() { m_cDateFrom.OnUpdate(); }
    void OnUpdateDateTo() { m_cDateTo.OnUpdate(); }
    bool IsOrderingBuild() const;
    // Sum of a field over the order lines of the current line's supplier
    // (and, bCombined, its periodical, start and finish).
    double SumLines(const char* pszField, bool bCombined);
    CText SupplierName(const char* pszAlias);

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CButton m_cAllSuppliers;
    CButton m_cOneSupplier;
    CLookUpEdit m_cSupplier;
    CButton m_cSearch;
    CButton m_cOrderBy;
    CDateEdit m_cDateFrom;
    CDateEdit m_cDateTo;
    CButton m_cTypeGroup;
    CButton m_cAllTypes;
    CButton m_cMagazines;
    CButton m_cNewspapers;
    CButton m_cGenerate;
    CQorListCtrl m_cList;
    CButton m_cDelete;
    CButton m_cSelectAll;
    CButton m_cInvert;
    CListBox m_cDescriptions;

    std::unique_ptr<CSubOrderView> m_pOrderView;   // the report's lines
    std::unique_ptr<CSubOrderView> m_pOrderView2;  // the supplier views' look-ups
    std::unique_ptr<CLPersub> m_pPersub;
    // Renews one row; false when it made no change. bStop is raised when
    // its subscription or periodical is gone.
    bool ProcessRow(int nRow, bool& bStop, CText& strNotPosted);
    void ResetInputs();

    std::unique_ptr<CDBViewOuter> m_pPeriod;    // periodicals by code
    std::unique_ptr<CDBViewOuter> m_pPervar;
    std::unique_ptr<CDBViewOuter> m_pIssues;
    std::unique_ptr<CDBViewOuter> m_pSubdis;
    std::unique_ptr<CDBViewOuter> m_pFineled;
    std::unique_ptr<CDBViewOuter> m_pOrdhist;
    PFNLVCOMPARE m_pfnSort = nullptr;
};
