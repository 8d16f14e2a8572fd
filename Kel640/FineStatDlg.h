// CFineStatDlg: the report dialog of the fine statistics (template 8101,
// layouts "FSTATR"). The user picks a layout and an output (the base's
// output list) and may limit the report by roll class, fine date, borrower
// barcode and borrower name; PreReport hands
// the eight bounds to the "FINESTAT" view (FineStatView.h) and stops with
// "Nothing to print." when no ledger entry passes; the layouts loop over
// that view and print "CRITERIA", the restrictions as the fields show them.
// After each report the fields and the format choice are cleared and the
// view's filter is switched off. Builds no temporary table.
// UI thread (the base carries the report's questions over to it).
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"
#include "ReportRanges.h"

class CFineStatView;

class CFineStatDlg : public CReportDlg
{
public:
    CFineStatDlg(CWnd* pParent, CPermission* pPermission);
    ~CFineStatDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    // "CRITERIA": the restrictions text; every other name the base's.
    CText Retrieve(const char* pszName) override;

    // Empties the eight restriction fields; the format choice stays.
    void OnClear();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnUpdateDateFrom() { m_ranges.DateFrom().OnUpdate(); }
    void OnUpdateDateTo() { m_ranges.DateTo().OnUpdate(); }
    CFineStatView* GetFineStatView();

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    // The four range groups and Clear; the fields are read as they stand
    // and handed to the view.
    CReportRanges m_ranges;
};
