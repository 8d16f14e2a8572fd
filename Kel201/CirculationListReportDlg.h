// CCirculationListReportDlg: offered after a receive run, prints the
// periodical's circulation lists (layouts "PDRECL"): each list with its
// borrowers in place order, paired with the barcodes given to the copies
// just received ("ASSIGNED_BARCODE", the n-th asking the n-th barcode). It
// closes after one printing. Modal over the receive dialog; UI thread
// (the base carries the printer's questions over to it).
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <vector>

class CDBViewOuter;

class CCirculationListReportDlg : public CReportDlg
{
public:
    CCirculationListReportDlg(CWnd* pParent, CPermission* pPermission);
    ~CCirculationListReportDlg() override;

    // Before DoModal; each returns the text it replaces.
    CText SetTitle(const char* pszTitle);
    CText SetMessage(const char* pszMessage);
    // The barcodes given to the received copies, in order; null: none.
    void SetAssignedBarcodes(const std::vector<CText>* pAssigned) { m_pAssigned = pAssigned; }
    // The receive dialog's periodical view, standing on the periodical.
    void SetPeriodical(CDBViewOuter* pPeriodical) { m_pPeriodical = pPeriodical; }

    // ---- CReportDlg ----
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;
    bool PreReport() override;
    void PostReport() override;
    void Check() override;
    void EnableWindow(int bEnable) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;

    CText m_sMessage;
    CText m_sTitle;
    CDBViewOuter* m_pPeriodical = nullptr;           // not owned
    const std::vector<CText>* m_pAssigned = nullptr; // not owned
    std::size_t m_nNextAssigned = 0;
    bool m_bPrinting = false;                        // between PreReport and PostReport
};
