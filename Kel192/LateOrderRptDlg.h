// CLateOrderRptDlg: claims for late orders (template 19201, layouts
// "ACLATN").
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorButton.h"

class CLateOrderRptDlg : public CReportDlg
{
public:
    CLateOrderRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CLateOrderRptDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
};
