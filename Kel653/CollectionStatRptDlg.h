// CCollectionStatRptDlg: the collection statistics by classification
// (template 8701, layouts "COLLSR"). The operator may limit the copies by
// accession date, barcode and one supplier or a range of supplier names;
// PreReport counts titles, copies and cost per class letter over the copies
// in title order into the class table, which the layouts read as
// "COLLSTAT", with "CRITERIA" describing the limits. PreReport shows the
// wait cursor for the pass; every way out of the run ends it again.
// UI thread.
#pragma once

#include "ClassStatistics.h"

#include "KelDlg/LookUpEdit.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>

class CCollectionStatTempView;

class CCollectionStatRptDlg : public CReportDlg
{
public:
    CCollectionStatRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CCollectionStatRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    CCollectionStatTempView* GetTable() { return m_pTable.get(); }
    const SClassBuckets& GetBuckets() const { return m_buckets; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnGroupClicked();
    void OnFindSupplier() { m_cSupplier.OnButton(); }
    void OnUpdateSupplier() { m_cSupplier.OnUpdate(nullptr); }
    void OnUpdateDateFrom() { m_cDateFrom.OnUpdate(); }
    void OnUpdateDateTo() { m_cDateTo.OnUpdate(); }
    // Whether the copy the view stands on passes the limits.
    bool Passes(CDBViewOuter& copy);
    // The table and the accumulators emptied, the wait cursor ended: a run
    // that prints nothing.
    bool RefuseRun();
    CText EditText(const CEdit& edit) const;

    CReportCombo m_cReportCombo;
    CQorButton m_cOK;
    CAnimateCtrl m_cAnimate;
    CButton m_cDateAll, m_cDateRange;
    CStatic m_cDateFromLabel, m_cDateToLabel;
    CDateEdit m_cDateFrom, m_cDateTo;
    CButton m_cSupplierAll, m_cSupplierOne, m_cSupplierRange;
    CStatic m_cSupplierLabel;
    CLookUpEdit m_cSupplier;
    CButton m_cSupplierFind;
    CStatic m_cSupplierFromLabel, m_cSupplierToLabel;
    CEdit m_cSupplierFrom, m_cSupplierTo;
    CButton m_cBarcodeAll, m_cBarcodeRange;
    CStatic m_cBarcodeFromLabel, m_cBarcodeToLabel;
    CEdit m_cBarcodeFrom, m_cBarcodeTo;
    SRangeGroup m_date;
    SRangeGroup m_supplier;
    SRangeGroup m_barcode;

    std::unique_ptr<CCollectionStatTempView> m_pTable;  // from InitDialog to the dialog's end
    SClassBuckets m_buckets;
    // The limits of the run, read by PreReport.
    CDate m_dateFrom, m_dateTo;
    CText m_strBarcodeFrom, m_strBarcodeTo;
    CText m_strSupplierFrom, m_strSupplierTo;
    CText m_strSupplierCode;
};
