// CCancelOrderRptDlg: the dialog the cancelled orders (mode 2, layouts
// "CANCOR") and the ordering statistics (mode 1, layouts "ORDSTR") share,
// template 19203.
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorButton.h"

class CCancelOrderRptDlg : public CReportDlg
{
public:
    CCancelOrderRptDlg(CWnd* pParent, CPermission* pPermission, int nMode);
    ~CCancelOrderRptDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    int m_nMode;
};
