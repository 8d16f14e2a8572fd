// CDailyReconciliationDlg: the daily reconciliation report (template 135,
// layouts "DRECOR"): the payments in the fines log by the user who took
// them, within a range of days and a daily time window, with each user's
// totals by cost type and by payment method.
//
// The report database: "USER" yields each user once, "FINELOG" that
// user's payments (each REPORTDB->AMOUNT counts the payment into the
// user's totals; a payment whose receipt has been deleted prints "Deleted"
// and counts nowhere), then "COSTTYPE" and "PAYMETHOD" with their totals,
// "NO_PAYMENT_TYPE" and "TOTAL_AMOUNT".
//
// Users are told apart on the whole width of their code, so "AB" and "ABC"
// are two users. UI thread.
#pragma once

#include "KelDlg/LookUpCombo.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <map>

class CFineLogByUser;
class CUserView;

class CDailyReconciliationDlg : public CReportDlg
{
public:
    CDailyReconciliationDlg(CWnd* pParent, CPermission* pPermission);
    ~CDailyReconciliationDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;

    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;
    bool OpenViews() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnUpdateFrom();
    void OnUpdateTo();
    void EnableRange(bool bEnable);
    void ClearRestrictions();
    CText UserText() const;

    CFineLogByUser* m_pEntries;
    CFineLogByUser* m_pUsers;
    CUserView* m_pOperators;
    std::map<CText, double> m_mapCostTypeTotals;
    std::map<CText, double> m_mapPayMethodTotals;
    double m_dTotal = 0;

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CLookUpCombo m_cUser;
    CDateEdit m_cFrom;
    CEdit m_cFromTime;
    CDateEdit m_cTo;
    CEdit m_cToTime;
};
