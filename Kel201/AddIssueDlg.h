// CAddIssueDlg: asks the Issues tab for the date of an issue to add. OK
// needs a date: an empty or unreadable one is refused with a message and
// the dialog stays open. Modal; UI thread.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"

class CAddIssueDlg : public CQorDlg
{
public:
    explicit CAddIssueDlg(CWnd* pParent);

    // After OK: the date given.
    const CDate& GetDate() const { return m_date; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CDateEdit m_edDate;
    CDate m_date;
};
