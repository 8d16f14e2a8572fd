// CNewMembershipReportDlg: the report dialog of component 1006 (template
// 17903, layouts "NEWMER"): the borrowers whose initial membership date
// lies in the From-To range. The layouts loop over "BORROWER" (a
// CNewMemberView) and may read "LMEMTYPE" and "LBORRCAT"; "CRITERIA" is the
// range, "BARCODEFIRST" the first borrower's barcode and "BARCODELAST" the
// barcode of the borrower current when the layout last asked for
// "BORROWERRECORD" (the first's until then). Nothing in the range: "Nothing
// to report" and no printing. After each report the dates and the format
// choice are cleared (DateRangeReportDlg.h). UI thread (the base carries
// the report's questions over to it).
#pragma once

#include "borrowers/DateRangeReportDlg.h"
#include "borrowers/NewMemberView.h"

#include <memory>

constexpr UINT IDD_NEW_MEMBERSHIP_REPORT = 17903;

class CNewMembershipReportDlg : public CDateRangeReportDlg
{
public:
    CNewMembershipReportDlg(CWnd* pParent, CPermission* pPermission);
    ~CNewMembershipReportDlg() override;

    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

protected:
    void PostInitDialog() override;

private:
    CNewMemberView* MemberView();

    std::unique_ptr<CNewMemberView::SDateRange> m_pRange;
    CText m_strFirst, m_strLast;
};
