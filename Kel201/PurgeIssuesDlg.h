// CPurgeIssuesDlg: asks the Issues tab for the range of issue dates to
// purge, offered as the periodical's first and last issue dates. OK needs
// both dates: an empty or unreadable one is refused with a message and the
// dialog stays open. Modal; UI thread.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"

class CPurgeIssuesDlg : public CQorDlg
{
public:
    explicit CPurgeIssuesDlg(CWnd* pParent);

    // Before DoModal the dates offered; after OK the dates given.
    void SetRange(const CDate& from, const CDate& to) { m_from = from; m_to = to; }
    const CDate& GetFrom() const { return m_from; }
    const CDate& GetTo() const { return m_to; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    CDateEdit m_edFrom;
    CDateEdit m_edTo;
    CDate m_from;
    CDate m_to;
};
