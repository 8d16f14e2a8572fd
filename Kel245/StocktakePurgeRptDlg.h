// CStocktakePurgeRptDlg: the stocktake purge (template 24501, layouts
// "SPURGR"). The operator picks the copies to purge (missing before a date,
// and the copies marked for disposal unless kept) in the whole library or
// one call-number range; Print prints the purge report over them, or no
// report when the empty format entry is chosen, and then, on the operator's
// Yes, removes each copy, leaves a write-off record for it and deletes a
// title left with no copy and no wish entry. The write-off table is locked
// as a whole from PreReport to the end of the purge, so that two desks
// never purge at once; every way out of the purge releases it and takes the
// filters and restrictions off the copy views. UI thread.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

class CStocktakeCopyView;

class CStocktakePurgeRptDlg : public CReportDlg
{
public:
    CStocktakePurgeRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CStocktakePurgeRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CText Retrieve(const char* pszName) override;

    // The Print button: a report and then the purge, or the purge alone
    // with the empty format entry.
    void OnPrint();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnAll();
    void OnRange();
    void OnUpdateDate() { m_cDate.OnUpdate(); }
    void EnableIds(std::initializer_list<int> ids, bool b);
    CText ItemText(int nID) const { return GetDlgItemText(nID); }
    CStocktakeCopyView* CopyView(const char* pszAlias);
    // The filters off, the restrictions lifted on the copy views there are,
    // and the write-off table released.
    void EndPurgeState();
    // Removes one copy; false when it stays.
    bool PurgeCopy(CStocktakeCopyView& copy, CDBViewOuter& writoff, CDBViewOuter* pCopyBRLK,
                   CDBViewOuter* pWish, CDBViewOuter* pTitles, const CDate& today);
    void DeleteTitleIfUnused(const CText& strBrlk, CDBViewOuter* pCopyBRLK, CDBViewOuter* pWish,
                             CDBViewOuter* pTitles);

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CDateEdit m_cDate;
    CLocnCombo m_cLocation;
    CLocnCombo m_cLocation2;
    int m_nCallNumbers = -1;  // 0 All, 1 Range, -1 none
    int m_nDisposed = 0;      // 0 purge disposed items, 1 keep them
    bool m_bTableLocked = false;
};
