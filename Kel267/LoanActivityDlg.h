// CLoanActivityDlg: the report dialog of the loan activity (template 26701,
// layouts "LNACTR"). The user picks a layout, all call numbers or a range,
// all loan dates or a range, and may limit the report by years of
// publication, GMD, resource loan category, topic and a range of the
// average loans per copy. PreReport hands the criteria to the views
// (CopyCallActivity.h, ResBRLKActivity.h, LoanHisResActivity.h,
// LoanBarcodeActivity.h); the layouts loop over "LOANACTIVITY" - the copy
// view, or with a topic the topic table (LoanActivityTemp.h), filled from
// the topic's titles when the layout asks for it - and print "CRITERIA".
// After each report the dialog is back in its opening state and the views'
// criteria are switched off.
//
// One call-number range, one answer: a copy is in the range when its
// call-number key (three-part Key of the copy view) is not below the key of
// the From fields and, cut to the length of the To fields' key without its
// trailing blanks, not above that key - as the copy view's restriction
// compares, so a topic lists the same call numbers as the report without one.
// The dialog's thread; during a run the printer's threads ask GetDBFile and
// Retrieve directly, answered from the choices PreReport fixed for the run.
#pragma once

#include "LoanDateGroup.h"

#include "KelDlg/CallRangeDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportCombos.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>

class CLoanActivityTemp;

class CLoanActivityDlg : public CCallRangeDlg
{
public:
    CLoanActivityDlg(CWnd* pParent, CPermission* pPermission);
    ~CLoanActivityDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    // The registered views; "LOANACTIVITY" the copy view, or with a topic
    // the topic table, filled and on its first record.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "CRITERIA": the restrictions text; every other name the base's.
    // During a run the texts PreReport fixed.
    CText Retrieve(const char* pszName) override;

    // The topic table; owned by the dialog.
    CLoanActivityTemp* GetTopicTable() { return m_pTopicTable.get(); }

    // Handlers of the loan-date radios and the loans-per-copy From field.
    void OnAllDatesRadio() { m_dates.OnAllRadio(); }
    void OnRangeDatesRadio() { m_dates.OnRangeRadio(); }
    void OnKillFocusAverageFrom();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnUpdateFromDate() { m_dates.DateFrom().OnUpdate(); }
    void OnUpdateToDate() { m_dates.DateTo().OnUpdate(); }
    // Switches the criteria of the four views off and lifts the copy
    // view's call-number restriction.
    void UndoCriteria();
    // Fills the topic table from the topic view's current record on.
    void FillTopicTable();
    // True when the call-number key lies in the range PreReport set.
    bool InCallRange(const CText& strKey) const;
    bool IsAllCalls() const { return m_cAllCall.GetCheck() == BST_CHECKED; }
    // The base's PreReport; when it lets the run go on, fixes the run's
    // answers.
    bool StartRun();
    // The choices the answers depend on: during a run as PreReport fixed
    // them, otherwise as the controls stand.
    bool HasTopic();
    bool AllCalls() const { return InRun() ? m_bRunAllCalls : IsAllCalls(); }

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    int m_nCallRadio = -1;
    CLoanDateGroup m_dates;
    CEdit m_cYearFrom;
    CEdit m_cYearTo;
    CEdit m_cAverageFrom;
    CEdit m_cAverageTo;
    CTopicCombo m_cTopic;
    CRLCatCombo m_cLoanCategory;
    CGMDCombo m_cGMD;
    std::unique_ptr<CLoanActivityTemp> m_pTopicTable;
    CText m_strLowerKey;  // the From fields' call-number key (48 characters)
    CText m_strUpperKey;  // the To fields' key without trailing blanks; empty: no end

    // The answers of the running report, fixed by PreReport.
    bool m_bRunTopic = false;
    bool m_bRunAllCalls = false;
};
