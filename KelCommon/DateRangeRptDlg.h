// CDateRangeRptDlg: the part the statistics report dialogs share (the class
// statistics, ClassStatRptDlg.h, and the disposal statistics): the format
// list, OK with its print icon, the animation and the date group (All or a
// Range of dates) under the IDC_CLASSSTAT_ ids. The radios of every group
// enable their fields; EnableWindow follows the groups; PostReport empties
// the format list, the groups and the date fields, then the dialog's own
// fields, and ends the wait cursor the run began. UI thread.
#pragma once

#include "ClassStatistics.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <vector>

// Controls every such template has under these ids.
constexpr int IDC_CLASSSTAT_FORMAT = 2000;
constexpr int IDC_CLASSSTAT_OK = 2001;
constexpr int IDC_CLASSSTAT_ANIMATE = 2002;
constexpr int IDC_CLASSSTAT_DATE_FROM = 2006;
constexpr int IDC_CLASSSTAT_DATE_TO = 2007;
constexpr int IDC_CLASSSTAT_DATE_ALL = 2008;
constexpr int IDC_CLASSSTAT_DATE_RANGE = 2009;
constexpr int IDC_CLASSSTAT_DATE_FROM_LABEL = 2010;
constexpr int IDC_CLASSSTAT_DATE_TO_LABEL = 2011;
constexpr int IDC_CLASSSTAT_HELP = 57670;

class CDateRangeRptDlg : public CReportDlg
{
public:
    CDateRangeRptDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix, CPermission* pPermission);

    void EnableWindow(int bEnable) override;
    void PostReport() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

    // Every range group of the dialog, the date's first.
    virtual std::vector<SRangeGroup*> Groups() { return {&m_date}; }
    // Empties the dialog's own fields after a run.
    virtual void ClearOwnLimits() {}

    static CText EditText(const CEdit& edit);
    // A click on a radio of any group: the fields follow the selections.
    void OnGroupClicked();

    CReportCombo m_cReportCombo;
    CQorButton m_cOK;
    CAnimateCtrl m_cAnimate;
    CButton m_cDateAll, m_cDateRange;
    CStatic m_cDateFromLabel, m_cDateToLabel;
    CDateEdit m_cDateFrom, m_cDateTo;
    SRangeGroup m_date;

private:
    void OnUpdateDateFrom() { m_cDateFrom.OnUpdate(); }
    void OnUpdateDateTo() { m_cDateTo.OnUpdate(); }
};
