// CAddHolidayDlg: asks for a new holiday period of a borrower: the first
// and the last day he is unavailable. OK refuses a blank date, or a start
// after the end, and stays open; a one-day period (start equal to end) is
// accepted. UI thread.
#pragma once

#include "borrowers/BorrowerSubPage.h"

#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"

class CAddHolidayDlg : public CQorDlg
{
public:
    static constexpr int IDC_START = 1038;
    static constexpr int IDC_END = 1182;
    static constexpr int IDC_HELP = 57670;

    explicit CAddHolidayDlg(CWnd* pParent);
    ~CAddHolidayDlg() override;

    virtual CDate GetStart() const { return m_dStart; }
    virtual CDate GetEnd() const { return m_dEnd; }
    virtual int IsAccepted() const { return m_bAccepted; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CDateEdit m_editStart, m_editEnd;
    CDate m_dStart, m_dEnd;
    int m_bAccepted = 0;
};
