// CBorrCatChangeDlg: the loan category global change (component 166,
// template 16601; 16602 in the build without scholastic years, where the
// year controls are hidden). Sets the borrower loan category of the
// borrowers of the chosen types, optionally only students of one year and
// only borrowers with no loan activity since a date; the choosing is the
// filter of CBorrCatChangeView. The controls stay disabled after a change:
// the dialog is closed to start another. UI thread.
#pragma once

#include "circfiles/BorrCatChangeView.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBorrCat.h"

class CBorrCatChangeDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 16601;
    static constexpr UINT IDD_NO_YEAR = 16602;
    enum : int
    {
        IDC_YEAR_ALL = 1001,
        IDC_YEAR_SELECT = 1002,
        IDC_ACTIVITY_ALL = 1003,
        IDC_ACTIVITY_RESTRICT = 1004,
        IDC_DATE = 1005,
        IDC_YEAR = 1041,
        IDC_YEAR_LABEL = 1070,
        IDC_DATE_LABEL = 1071,
        IDC_CATEGORY = 1121,
        IDC_STUDENTS = 1450,
        IDC_STAFF = 1451,
        IDC_INSTITUTION = 1452,
        IDC_EXTERNAL = 1453,
        IDC_YEAR_GROUP = 1456,
    };

    CBorrCatChangeDlg(CWnd* pParent, CPermission* pPermission, UINT nTemplate = IDD);
    ~CBorrCatChangeDlg() override;

    // ---- Own virtual operations ------------------------------------------------
    // "&Set": a type chosen, a year chosen (or none to choose), a date that
    // reads as a date while "Restrict" is checked, and a category.
    virtual void UpdateButton();

    CBorrCatChangeView& GetView() { return m_view; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void OnOK() override;

private:
    void OnStudents();
    void OnYearRadio();
    void OnActivityRadio();
    void OnDateUpdate();

    CBorrCatChangeView m_view;
    CLBorrCat m_categories;
    CSchYrCombo m_cYear;
    CBorrLoanCatCombo m_cCategory;
    CDateEdit m_cDate;
};
