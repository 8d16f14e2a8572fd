// CDisposalStatRptDlg: the disposal statistics (template 8601, layouts
// "DISPSR"). Lists the disposed copies in accession order through the view
// "DISPSTAT" (CDisposedCopyAccession), limited by disposal date, accession
// number and barcode; it builds no table and counts nothing itself.
// PreReport shows the wait cursor; every way out of the run ends it again.
// UI thread.
#pragma once

#include "ClassStatistics.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

class CDisposedCopyAccession;

class CDisposalStatRptDlg : public CReportDlg
{
public:
    CDisposalStatRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CDisposalStatRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CText Retrieve(const char* pszName) override;

    CDisposedCopyAccession* GetDisposedView();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnGroupClicked();
    void OnUpdateDateFrom() { m_cDateFrom.OnUpdate(); }
    void OnUpdateDateTo() { m_cDateTo.OnUpdate(); }
    CText EditText(const CEdit& edit) const;

    CReportCombo m_cReportCombo;
    CQorButton m_cOK;
    CAnimateCtrl m_cAnimate;
    CButton m_cDateAll, m_cDateRange;
    CStatic m_cDateFromLabel, m_cDateToLabel;
    CDateEdit m_cDateFrom, m_cDateTo;
    CButton m_cAccAll, m_cAccRange;
    CStatic m_cAccFromLabel, m_cAccToLabel;
    CEdit m_cAccFrom, m_cAccTo;
    CButton m_cBarcodeAll, m_cBarcodeRange;
    CStatic m_cBarcodeFromLabel, m_cBarcodeToLabel;
    CEdit m_cBarcodeFrom, m_cBarcodeTo;
    SRangeGroup m_date;
    SRangeGroup m_accession;
    SRangeGroup m_barcode;
};
