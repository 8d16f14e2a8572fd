// CBorrowerLoanCategoryDlg: the file dialog of the borrower loan categories
// (CLBorrCat), opened by component 155. One category at a time: its code,
// description, master due date, fine limit, reservation settings and the
// default loan limits of the limit categories the library names (the rows
// of unnamed ones are hidden and take no room). "Loans" and "Contract" open
// the category's loan rules (LoanRuleDlg.h) and contract fee rules
// (ContractFeeRuleDlg.h) modally while the category's record is locked.
// UI thread; the dialog owns its views.
#pragma once

#include "circfiles/CodeFileDlg.h"

#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorButton.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LFineSch.h"

class CBorrowerLoanCategoryDlg : public CCodeFileDlg
{
public:
    enum : UINT
    {
        IDD = 15502,
        IDD_FIND = 15503,
    };
    enum : int
    {
        IDC_CODE = 1135,
        IDC_DESC = 1122,
        IDC_MASTERDUE = 1136,
        IDC_FINELIMIT = 1137,
        IDC_ENABLE_RES = 1015,
        IDC_MAXRESDAYS = 1013,
        IDC_MAXRES = 1014,
        IDC_MAXRESDAYS_HINT = 1016,
        IDC_MAXRES_HINT = 1017,
        IDC_DEFLIMITS = 1012,
        IDC_LIMITS_GROUP = 1011,
        IDC_LIMIT_LABEL1 = 1006, // to 1010
        IDC_LIMIT1 = 1138,       // to 1142
        IDC_LOANS = 1031,
        IDC_CONTRACT = 1034,
    };
    static constexpr int kLimitCategories = 5;

    CBorrowerLoanCategoryDlg(CWnd* pParent, CPermission* pPermission);
    ~CBorrowerLoanCategoryDlg() override;

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    int ValidRecord() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool) override {}
    void EnableFields(bool bEditing);
    void EnableButtons(bool bEnable);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnLoans();
    void OnContract();
    void OnApplyDefaults();
    void OnEnableReservations();
    // Runs the rule dialog of nWhich (IDC_LOANS or IDC_CONTRACT) while the
    // category's record is locked; nothing opens when it cannot be.
    void OpenRules(int nWhich);
    void EnableReservationEdits(bool bEditable);
    void EnableLimitEdits(bool bEditable);

    CLBorrCat m_borrCats; // the index view
    CLType m_types;
    CLDueDate m_dueDates;
    CLFineSch m_fineSchedules;
    CLCalendr m_calendar;
    CDateEdit m_editMasterDue;
    CCurrencyEdit m_editFineLimit;
    CQorButton m_btnLoans;
    CQorButton m_btnContract;
    bool m_abInUse[kLimitCategories] = {}; // the library names limit category i + 1
};

// The add dialog of the borrower loan categories: a one-character code,
// refused when blank.
class CAddBorrowerLoanCategoryDlg : public CAddCodeDlg
{
public:
    enum : UINT { IDD = 15501 };
    explicit CAddBorrowerLoanCategoryDlg(CWnd* pParent);
};
