// CSubsDueRptDlg: the subscriptions due report (template 20201, layouts
// "SBDUER"). The user picks a layout and either all renewal dates or a
// range; PreReport fills LSUBSDUE.D with the subscriptions due (their
// periodical on file), and the layouts loop over the suppliers
// ("SUBSCRIPTIONSDUE") and, inside, over each supplier's subscriptions in
// renewal order ("SUPPLIERPERIODICALS"). After each run the scope is
// cleared. The table lives as long as the dialog. UI thread.
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>

class CSubsDueView;

class CSubsDueRptDlg : public CReportDlg
{
public:
    CSubsDueRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CSubsDueRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    CSubsDueView& GetMainView() { return *m_pMain; }
    void OnAll();
    void OnRange();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnUpdateFrom() { m_cFrom.OnUpdate(); }
    void OnUpdateTo() { m_cTo.OnUpdate(); }
    void ShowRadio();
    void EnableDates(bool bEnable);

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CButton m_cAll;
    CButton m_cRange;
    CStatic m_cFromLabel;
    CStatic m_cToLabel;
    CDateEdit m_cFrom;
    CDateEdit m_cTo;
    int m_nRadio = -1;  // 0 All, 1 Range, -1 none chosen
    std::unique_ptr<CSubsDueView> m_pMain;
    std::unique_ptr<CDBViewOuter> m_pSupplierLines;
};
