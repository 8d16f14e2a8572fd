// CDisposalListRptDlg: the disposal list by classification (template 8501,
// layouts "DISPOR"). Counts the disposed copies (status "D") by the class
// of their titles, optionally within a range of disposal dates, into the
// class table that the layouts read as "DISPLIST". PreReport shows the wait
// cursor for the pass; every way out of the run ends it again. UI thread.
#pragma once

#include "ClassStatistics.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>

class CDisposalListTempView;

class CDisposalListRptDlg : public CReportDlg
{
public:
    CDisposalListRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CDisposalListRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    CDisposalListTempView* GetTable() { return m_pTable.get(); }
    const SClassBuckets& GetBuckets() const { return m_buckets; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnGroupClicked() { m_date.Enable(true); }
    void OnUpdateDateFrom() { m_cDateFrom.OnUpdate(); }
    void OnUpdateDateTo() { m_cDateTo.OnUpdate(); }
    bool RefuseRun();

    CReportCombo m_cReportCombo;
    CQorButton m_cOK;
    CAnimateCtrl m_cAnimate;
    CButton m_cDateAll, m_cDateRange;
    CStatic m_cDateFromLabel, m_cDateToLabel;
    CDateEdit m_cDateFrom, m_cDateTo;
    SRangeGroup m_date;
    std::unique_ptr<CDisposalListTempView> m_pTable;  // from InitDialog to the dialog's end
    SClassBuckets m_buckets;
};
