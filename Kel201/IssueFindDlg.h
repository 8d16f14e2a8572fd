// CIssueFindDlg: the Issues tab's find list, with a date box: the search
// goes to the first issue of the periodical on or after the date typed.
// A page of the Issues tab; UI thread.
#pragma once

#include "KelDlg/FindDlg.h"
#include "QORDB32/DateEdit.h"

class CIssueFindDlg : public CFindDlg
{
public:
    explicit CIssueFindDlg(CWnd* pParent);

    // Searches for the date in box 1061; false when no issue is listed.
    bool SearchDate();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CDateEdit m_edDate;
};
