// CCollectionStatRptDlg: the collection statistics by classification
// (template 8701, layouts "COLLSR"). The operator may limit the copies by
// accession date, barcode and one supplier or a range of supplier names;
// PreReport counts titles, copies and cost per class letter over the copies
// in title order into the class table, which the layouts read as
// "COLLSTAT", with "CRITERIA" describing the limits (ClassStatRptDlg.h).
// UI thread.
#pragma once

#include "ClassStatRptDlg.h"

#include "KelDlg/LookUpEdit.h"

class CCollectionStatTempView;

class CCollectionStatRptDlg : public CClassStatRptDlg
{
public:
    CCollectionStatRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CCollectionStatRptDlg() override;

    CCollectionStatTempView* GetTable();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

    std::unique_ptr<CClassStatTempView> NewTable() override;
    std::vector<SRangeGroup*> Groups() override { return {&m_date, &m_barcode, &m_supplier}; }
    void NeedOwnLimits(CPrintNeeds& needs) override;
    void ReadOwnLimits() override;
    bool Passes(CDBViewOuter& copy) override;
    void ClearOwnLimits() override;
    void AddOwnCriteria(CText& strText) override;

private:
    void OnFindSupplier() { m_cSupplier.OnButton(); }
    void OnUpdateSupplier() { m_cSupplier.OnUpdate(nullptr); }

    CButton m_cSupplierAll, m_cSupplierOne, m_cSupplierRange;
    CStatic m_cSupplierLabel;
    CLookUpEdit m_cSupplier;
    CButton m_cSupplierFind;
    CStatic m_cSupplierFromLabel, m_cSupplierToLabel;
    CEdit m_cSupplierFrom, m_cSupplierTo;
    CButton m_cBarcodeAll, m_cBarcodeRange;
    CStatic m_cBarcodeFromLabel, m_cBarcodeToLabel;
    CEdit m_cBarcodeFrom, m_cBarcodeTo;
    SRangeGroup m_supplier;
    SRangeGroup m_barcode;

    // The limits of the run, read by PreReport.
    CText m_strBarcodeFrom, m_strBarcodeTo;
    CText m_strSupplierFrom, m_strSupplierTo;
    CText m_strSupplierCode;
};
