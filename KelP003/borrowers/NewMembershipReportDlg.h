// CNewMembershipReportDlg: the report dialog of component 1006 (template
// 17903, layouts "NEWMER"): the borrowers whose initial membership date
// lies in the From-To range. The layouts loop over "BORROWER" (a
// CNewMemberView) and may read "LMEMTYPE" and "LBORRCAT"; "CRITERIA" is the
// range, "BARCODEFIRST" the first borrower's barcode and "BARCODELAST" the
// barcode of the borrower current when the layout last asked for
// "BORROWERRECORD" (the first's until then). Nothing in the range: "Nothing
// to report" and no printing. After each report the dates and the format
// choice are cleared. UI thread (the base carries the report's questions
// over to it).
#pragma once

#include "borrowers/NewMemberView.h"

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>

constexpr UINT IDD_NEW_MEMBERSHIP_REPORT = 17903;

class CNewMembershipReportDlg : public CReportDlg
{
public:
    static constexpr int IDC_FORMAT = 4012;
    static constexpr int IDC_PRINT = 4013;
    static constexpr int IDC_ANIMATE = 4014;
    static constexpr int IDC_FROM = 4017;
    static constexpr int IDC_TO = 4018;
    static constexpr int IDC_HELP = 57670;

    CNewMembershipReportDlg(CWnd* pParent, CPermission* pPermission);
    ~CNewMembershipReportDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    CNewMemberView* MemberView();

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CDateEdit m_cFrom, m_cTo;
    std::unique_ptr<CNewMemberView::SDateRange> m_pRange;
    CText m_strFirst, m_strLast;
};
