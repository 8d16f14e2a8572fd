// CExpiredIssuesRptDlg: the expired issues report (template 21300, layouts
// "PDEXPR"). The user picks a layout and an as-at date (today when the
// dialog opens and again after every run); PreReport switches on the
// filters of "EXPIREDPERIODICALS" and "EXPIREDISSUES" and stops with
// "Nothing to print" when no periodical has an issue kept past its months
// by that date. "CRITERIA" names the date. Builds no temporary table.
// UI thread.
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

class CExpiredIssueView;
class CExpiredPeriodicalView;

class CExpiredIssuesRptDlg : public CReportDlg
{
public:
    CExpiredIssuesRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CExpiredIssuesRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "CRITERIA": "Expired as at" and the date; every other name the base's.
    CText Retrieve(const char* pszName) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnUpdateAsAt() { m_cAsAt.OnUpdate(); }
    CExpiredIssueView* GetIssueView();
    CExpiredPeriodicalView* GetPeriodicalView();
    void SwitchFiltersOff();

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CDateEdit m_cAsAt;
};
