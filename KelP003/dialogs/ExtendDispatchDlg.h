// CExtendDispatchDlg: the small modal dialog in which the operator says by
// how many days a dispatched advance booking that is lent again is
// extended. Loan worker "2081" opens it from its own thread with the desk as
// parent and reads m_nDays after an accepted run.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"

// Texts of this dialog (KelP003.str).
constexpr unsigned IDS_EXTEND_DAYS_REQUIRED = 9370; // "The number of days to extend the booking needs to be entered"
constexpr unsigned IDS_EXTEND_CAPTION = 9371;       // "Extend booking"

class CExtendDispatchDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5727;
    static constexpr int IDC_DAYS = 1023;
    static constexpr int IDC_HELP = 57670;

    explicit CExtendDispatchDlg(CWnd* pParent);
    ~CExtendDispatchDlg() override;

    bool IsAccepted() const { return m_bAccepted; }

    CEdit m_editDays;
    int m_nDays = 0;           // days to extend by, once accepted
    bool m_bAccepted = false;  // only a valid OK sets it

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
