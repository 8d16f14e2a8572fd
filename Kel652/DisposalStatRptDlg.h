// CDisposalStatRptDlg: the disposal statistics (template 8601, layouts
// "DISPSR"). Lists the disposed copies in accession order through the view
// "DISPSTAT" (CDisposedCopyAccession), limited by disposal date, accession
// number and barcode; it builds no table and counts nothing itself. The
// format list, OK and the date group are the statistics dialogs' own
// (DateRangeRptDlg.h).
// PreReport shows the wait cursor; every way out of the run ends it again.
// UI thread.
#pragma once

#include "DateRangeRptDlg.h"

class CDisposedCopyAccession;

class CDisposalStatRptDlg : public CDateRangeRptDlg
{
public:
    CDisposalStatRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CDisposalStatRptDlg() override;

    void Check() override;
    bool PreReport() override;
    CText Retrieve(const char* pszName) override;

    CDisposedCopyAccession* GetDisposedView();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    std::vector<SRangeGroup*> Groups() override { return {&m_date, &m_accession, &m_barcode}; }
    void ClearOwnLimits() override;

private:
    CButton m_cAccAll, m_cAccRange;
    CStatic m_cAccFromLabel, m_cAccToLabel;
    CEdit m_cAccFrom, m_cAccTo;
    CButton m_cBarcodeAll, m_cBarcodeRange;
    CStatic m_cBarcodeFromLabel, m_cBarcodeToLabel;
    CEdit m_cBarcodeFrom, m_cBarcodeTo;
    SRangeGroup m_accession;
    SRangeGroup m_barcode;
};
