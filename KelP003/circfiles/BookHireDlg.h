// CBookHireDlg: textbook control (component 167, template 16701). Includes
// borrowers in the book-hire scheme or removes them from it (BHMEMBER), by
// borrower type and, for students, by scholastic year. The controls stay
// disabled after a change: the dialog is closed to start another. UI
// thread.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBorrow.h"

class CBookHireDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 16701;
    enum : int
    {
        IDC_YEAR = 1041,
        IDC_YEAR_LABEL = 1070,
        IDC_STUDENTS = 1450,
        IDC_STAFF = 1451,
        IDC_INSTITUTION = 1452,
        IDC_EXTERNAL = 1453,
        IDC_YEAR_GROUP = 1456,
        IDC_INCLUDE = 1457,
        IDC_REMOVE = 1458,
    };

    CBookHireDlg(CWnd* pParent, CPermission* pPermission);
    ~CBookHireDlg() override;

    // ---- Own virtual operations ------------------------------------------------
    // The button: a type chosen, and a year chosen unless the year combo is
    // disabled.
    virtual void UpdateButton();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    void OnStudents();
    void OnInclude();
    void OnRemove();

    CLBorrow m_borrowers;
    CSchYrCombo m_cYear;
};
