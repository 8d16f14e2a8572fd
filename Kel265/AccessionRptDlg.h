// CAccessionRptDlg: the accession register (template 26501, layouts
// "ACCSNR"). The copies in accession-number order ("ACCESSIONREGISTER"),
// limited by ranges of accession numbers, accession dates and barcodes; a
// layout that asks for "ACCESSIONDATE" gets the same copies in order of
// accession date, in a table built on that first request and erased by
// PostReport. "CRITERIA" describes the limits. Each run starts with no
// radio chosen and the edits empty. UI thread.
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>

class CAccessionDateTable;
class CAccessionRegisterView;

class CAccessionRptDlg : public CReportDlg
{
public:
    CAccessionRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CAccessionRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    CAccessionDateTable* GetDateTable() { return m_pDateTable.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnNumberAll() { EnableNumberRange(false); }
    void OnNumberRange();
    void OnDateAll() { EnableDateRange(false); }
    void OnDateRange();
    void OnBarcodeAll() { EnableBarcodeRange(false); }
    void OnBarcodeRange();
    void OnUpdateDateFrom() { m_cDateFrom.OnUpdate(); }
    void OnUpdateDateTo() { m_cDateTo.OnUpdate(); }
    void EnableNumberRange(bool b);
    void EnableDateRange(bool b);
    void EnableBarcodeRange(bool b);
    void EnableIds(std::initializer_list<int> ids, bool b);
    CAccessionRegisterView* Register();
    // Lifts the accession-number restriction: Key("") with no upper end.
    void LiftRestriction();
    // Builds the date table from the register as it stands; null on failure.
    CAccessionDateTable* BuildDateTable();
    CText ItemText(int nID);
    bool IsChecked(int nID);

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CDateEdit m_cDateFrom, m_cDateTo;
    int m_nNumbers = -1;   // 0 All, 1 Range, -1 none
    int m_nDates = -1;
    int m_nBarcodes = -1;
    std::unique_ptr<CAccessionDateTable> m_pDateTable;  // from the first request to PostReport
};
