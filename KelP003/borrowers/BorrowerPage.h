// CBorrowerPage: the frame's main Borrower page: the borrower's identity,
// type, names, master (the head of his group), comment and desk message,
// the personal data his type has, loan category, membership and the five
// special loan limits. It shows the frame's current record and is editable
// while the frame edits; the frame writes its values when it saves. The
// page writes only for Renew (the renewal calculation "1005" and the
// renewal charge) and Edit (the membership dialog, a recalculated expiry
// and the new-membership or renewal charge), each as one transaction.
//
// Reset PIN draws four digits from the secure random source and shows them
// once; the pending PIN is held here in memory only until the frame saves
// it (TakePendingPin) or the page goes, and is wiped then. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"
#include "borrowers/FingerprintBorrowerEdit.h"
#include "circulation/MembershipCharge.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>
#include <string>

class CLFineled;

class CBorrowerPage : public CBorrowerDataPage
{
public:
    static constexpr int IDC_BARCODE = 1000;
    static constexpr int IDC_CHANGE_BARCODE = 1032;
    static constexpr int IDC_TYPE = 1014;
    static constexpr int IDC_CHANGE_TYPE = 1017;
    static constexpr int IDC_SURNAME = 1059;
    static constexpr int IDC_SURNAME_LABEL = 1061;
    static constexpr int IDC_INSTITUTION = 1001;
    static constexpr int IDC_GIVENNAME = 1060;
    static constexpr int IDC_GIVENNAME_LABEL = 1062;
    static constexpr int IDC_MASTER = 1035;
    static constexpr int IDC_MASTER_LABEL = 1074;
    static constexpr int IDC_SEARCH = 1198;
    static constexpr int IDC_COMMENT = 1011;
    static constexpr int IDC_COMMENT_LABEL = 1063;
    static constexpr int IDC_SEX = 1046;
    static constexpr int IDC_SEX_LABEL = 1080;
    static constexpr int IDC_STUDENT_CODE = 1043;
    static constexpr int IDC_STUDENT_CODE_LABEL = 1071;
    static constexpr int IDC_DEPARTMENT = 1023;
    static constexpr int IDC_DEPARTMENT_LABEL = 1079;
    static constexpr int IDC_DOB = 1058;
    static constexpr int IDC_DOB_LABEL = 1072;
    static constexpr int IDC_SCHYEAR = 1045;
    static constexpr int IDC_SCHYEAR_LABEL = 1075;
    static constexpr int IDC_ROLLCLASS = 1022;
    static constexpr int IDC_ROLLCLASS_LABEL = 1076;
    static constexpr int IDC_RESET_PIN = 1021;
    static constexpr int IDC_HOUSEBOUND = 1047;
    static constexpr int IDC_HOUSEBOUND_LABEL = 1123;
    static constexpr int IDC_MESSAGE = 1012;
    static constexpr int IDC_LOANCAT = 1199;
    static constexpr int IDC_MEMTYPE = 1037;
    static constexpr int IDC_SINCE = 1051;
    static constexpr int IDC_START = 1054;
    static constexpr int IDC_EXPIRY = 1052;
    static constexpr int IDC_RENEW = 1090;
    static constexpr int IDC_EDIT_MEMBERSHIP = 1217;
    static constexpr int IDC_LIMIT1 = 1002, IDC_LIMIT2 = 1006, IDC_LIMIT3 = 1010, IDC_LIMIT4 = 1004, IDC_LIMIT5 = 1009;
    static constexpr int IDC_LIMIT1_LABEL = 1066, IDC_LIMIT2_LABEL = 1067, IDC_LIMIT3_LABEL = 1068,
                         IDC_LIMIT4_LABEL = 1069, IDC_LIMIT5_LABEL = 1070;

    CBorrowerPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerPage() override;

    // ---- own operations, in this order --------------------------------------
    virtual void SetLimitCaption(CWnd* pEdit, CWnd* pLabel, int* pInUse, int nIndex);
    virtual void ShowInstitution(bool bShow);
    virtual void ShowSex(bool bShow);
    virtual void ShowStudentCode(bool bShow);
    virtual void ShowDepartment(bool bShow);
    virtual void ShowDateOfBirth(bool bShow);
    virtual void ShowScholasticYear(bool bShow);
    virtual void ShowRollClass(bool bShow);
    virtual void Refresh();
    // The master of the borrower shown, or "Self" when he heads a group.
    virtual void ShowMaster();
    void Load(long nRecNo, bool bForce) override;
    void SetEditable(bool bEditable) override;
    // The barcode and type Change buttons follow the frame's browsing;
    // Edit follows its editing.
    virtual void EnableChangeButtons(bool bEnable);

    // The charge of a new membership (bNew) or of a renewal: its fine event,
    // ledger context and texts.
    static SMembershipCharge MembershipCharge(bool bNew);

    // ---- the pending PIN ------------------------------------------------------
    bool HasPendingPin() const { return !m_strPendingPin.empty(); }
    // Hands the pending PIN to the frame's save and wipes the page's copy;
    // the caller wipes the one it gets once it has written it.
    bool TakePendingPin(CText& strPin) override;
    // Wipes the pending PIN (the page closes, the edit is abandoned).
    void ClearPendingPin();

    CFingerprintBorrowerEdit& GetMasterEdit() { return m_editMaster; }
    CLFineled* GetLedgerView() const { return m_pFineled.get(); }

    // Button handlers.
    void OnResetPin();
    void OnRenew();
    void OnEditMembership();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void PostEndDialog() override;

private:
    bool IsEditing() const;
    bool MasterIsSelf() const;
    void ShowGroup(std::initializer_list<int> ids, bool bShow, bool bCombo);
    void OnSearch() { m_editMaster.OnButton(this); }
    void OnUpdateMaster() { m_editMaster.OnUpdate(this); }

    // Values exchanged with the controls.
    CText m_strBarcode, m_strStudentCode, m_strComment, m_strGivenName;
    int m_nHousebound = 0;
    CText m_strInstitution;
    int m_nLimit[5] = {};
    CText m_strMessage, m_strSurname;

    int m_nForceLayout = 1;
    int m_nInUse[5] = {};
    std::string m_strPendingPin;
    std::unique_ptr<CLFineled> m_pFineled;

    CFingerprintBorrowerEdit m_editMaster{0};
    CQorButton m_btnChangeBarcode, m_btnChangeType, m_btnEdit, m_btnRenew, m_btnSearch, m_btnResetPin;
    CBorrowerTypeCombo m_cmbType;
    CComboBox m_cmbSex;
    CRollClassCombo m_cmbDepartment;
    CRollClassCombo m_cmbRollClass;
    CSchYrCombo m_cmbSchYear;
    CBorrLoanCatCombo m_cmbLoanCat;
    CMemtypeCombo m_cmbMemtype;
    CDateEdit m_editDob, m_editSince, m_editStart, m_editExpiry;
};
