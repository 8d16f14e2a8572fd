// CBorrowerAuditPage: the Other page's "Other" sub-page: who added the
// borrower and when, read-only. UI thread.
#pragma once

#include "borrowers/BorrowerSubPage.h"

#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"

class CBorrowerAuditPage : public CBorrowerSubPage
{
public:
    static constexpr int IDC_OPERATOR = 1028;
    static constexpr int IDC_DATE_ADDED = 1224;

    CBorrowerAuditPage(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerAuditPage() override;

    void Refresh() override;
    // Nothing here is ever edited.
    void SetEditable(bool) override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdateDate() { m_editDate.OnUpdate(); }

    CEdit m_editOperator;
    CDateEdit m_editDate;
};
