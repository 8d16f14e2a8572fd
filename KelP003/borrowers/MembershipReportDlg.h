// CMembershipReportDlg: the report dialog of component 1007 (template
// 17904, layouts "MEMBER"): per membership type and value of a chosen
// user-defined borrower field, how many borrowers joined and how many
// renewed in the From-To range. The counts are built into the temporary
// table (MembershipTable.h) when the layout asks for "MEMBERTYPE" (one row
// per membership type, in description order); "SPECIAL" then gives that
// type's rows. "CRITERIA" is the range, "SPECIALPROMPT" the field's prompt.
// Borrowers without a membership type or a value in the field are left
// out. After each report the dates and the format choice are cleared
// (DateRangeReportDlg.h). UI thread (the base carries the report's
// questions over to it).
#pragma once

#include "borrowers/DateRangeReportDlg.h"
#include "borrowers/MembershipTable.h"

#include "KelDlg/LookUpCombos.h"

#include <memory>

constexpr UINT IDD_MEMBERSHIP_REPORT = 17904;

class CMembershipReportDlg : public CDateRangeReportDlg
{
public:
    static constexpr int IDC_SPECIAL = 4019;

    CMembershipReportDlg(CWnd* pParent, CPermission* pPermission);
    ~CMembershipReportDlg() override;

    bool PreReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;
    virtual void BuildMembershipTable();

    CUDPromptCombo m_cSpecial;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostInitDialog() override;
    void PostEndDialog() override;
    void EnableOwn(bool bEnable) override;
    void NeedsOwn(CPrintNeeds& needs) override;

private:
    void EraseTables();

    std::unique_ptr<CMembershipTable> m_pTable;
    std::unique_ptr<CDBViewOuter> m_pRows; // the type rows view
};
