// CLimitsChangeDlg: the limits global change (component 165, template
// 16501). Writes the five loan limits, or the renewal limit and the
// renewal restriction, into the records of the borrowers chosen by type,
// scholastic year and borrower loan category. The five limit edits are
// labelled with the library's special terms; an edit whose term is blank
// is hidden, yet its field is written with what it holds. UI thread.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"

class CLimitsChangeDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 16501;
    enum : int
    {
        IDC_CATEGORY = 1000,
        IDC_LIMIT1 = 1002,
        IDC_LIMIT4 = 1003,
        IDC_LIMIT2 = 1004,
        IDC_OTHER = 1005,
        IDC_LIMIT3 = 1006,
        IDC_RENEWAL_LIMITS = 1007,
        IDC_LOAN_LIMITS = 1008,
        IDC_RESTRICTION = 1010,
        IDC_RENEWAL = 1011,
        IDC_YEAR = 1041,
        IDC_LABEL1 = 1061,
        IDC_YEAR_LABEL = 1070,
        IDC_STUDENTS = 1450,
        IDC_STAFF = 1451,
        IDC_INSTITUTION = 1452,
        IDC_EXTERNAL = 1453,
        IDC_YEAR_GROUP = 1456,
    };
    // The limit edits in term order (Category 1 to 4, Other) and the
    // borrower fields they write.
    static constexpr int s_anLimitEdits[5] = {IDC_LIMIT1, IDC_LIMIT2, IDC_LIMIT3, IDC_LIMIT4, IDC_OTHER};
    static constexpr const char* s_apszLimitFields[5] = {"FICTION", "LIMITCAT2", "LIMITCAT3", "LIMITCAT4",
                                                         "NONFICTION"};

    CLimitsChangeDlg(CWnd* pParent, CPermission* pPermission);
    ~CLimitsChangeDlg() override;

    // ---- Own virtual operations, in this order ------------------------------
    // Labels limit edit nTerm (0 to 4) with the special term and the tip of
    // its label; a blank term disables and hides the edit.
    virtual void LabelLimit(int nTerm);
    // The change button: a type chosen, a year chosen (or no year to
    // choose) and a limit to write.
    virtual void UpdateButton();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    // Runs the change; the dialog stays open.
    void OnOK() override;

private:
    void OnStudents();
    void OnCategory();
    void OnLoanLimits();
    void OnRenewalLimits();
    // Loan limits or renewal limits editable (the other set not).
    void ApplyMode(bool bLoanLimits);
    bool IsYearShown() const;

    CLBorrow m_borrowers;
    CLBorrCat m_categories;
    CSchYrCombo m_cYear;
    CBorrLoanCatCombo m_cCategory;
    CEdit m_cRenewal;
};
