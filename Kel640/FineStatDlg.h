// CFineStatDlg: the report dialog of the fine statistics (template 8101,
// layouts "FSTATR"). The user picks a layout and an output (the base's
// output list) and may limit the report by roll class, fine date, borrower
// barcode and borrower name; PreReport hands
// the eight bounds to the "FINESTAT" view (FineStatView.h) and stops with
// "Nothing to print." when no ledger entry passes; the layouts loop over
// that view and print "CRITERIA", the restrictions as the fields show them.
// After each report the fields and the format choice are cleared and the
// view's filter is switched off (RangeReportDlg.h). Builds no temporary
// table. UI thread, except during a run: PreReport fixes the answers to the
// report's questions ("CRITERIA", "PREFIX", "LAYOUT"), and the printer's
// threads take them and the view without waiting on this thread (the
// heading asks for the restrictions again on every page).
#pragma once

#include "RangeReportDlg.h"

class CFineStatView;

class CFineStatDlg : public CRangeReportDlg
{
public:
    CFineStatDlg(CWnd* pParent, CPermission* pPermission);
    ~CFineStatDlg() override;

    bool PreReport() override;
    void PostReport() override;
    // During a run the answers PreReport fixed; otherwise the base's.
    CText Retrieve(const char* pszName) override;

protected:
    void PostInitDialog() override;

private:
    CFineStatView* GetFineStatView();
};
