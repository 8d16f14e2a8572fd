// CAddBorrowerDlg: the modal "Add" dialog of the borrower file: the new
// borrower's barcode (preset with the library's next automatic number, when
// it gives one), type, membership type and membership start. OK checks the
// barcode's form as the change-barcode dialog does; the frame checks that
// it is free and adds the borrower. Enter alone does not accept: the
// default button is a hidden one that does nothing. Without membership
// types the membership fields are hidden. UI thread.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

constexpr UINT IDD_ADD_BORROWER = 15101;

class CAddBorrowerDlg : public CQorDlg
{
public:
    static constexpr int IDC_BARCODE = 1000;
    static constexpr int IDC_ATTRACT_DEFAULT = 1005;
    static constexpr int IDC_BORROWER_TYPE = 1014;
    static constexpr int IDC_MEMBERSHIP_TYPE = 1037;
    static constexpr int IDC_START = 1038;
    static constexpr int IDC_MEMBERSHIP_TYPE_LABEL = 1039;
    static constexpr int IDC_START_LABEL = 1040;
    static constexpr int IDC_HELP = 57670;

    explicit CAddBorrowerDlg(CWnd* pParent = nullptr);
    ~CAddBorrowerDlg() override;

    virtual CText GetBarcode() const { return m_strBarcode; }
    // The type letter ("D", "F", "E", "I").
    virtual CText GetBorrowerType() const { return m_strBorrowerType; }
    // 1 once OK took the details.
    virtual int IsAccepted() const { return m_bAccepted; }
    CText GetMembershipType() const { return m_strMembershipType; }
    CDate GetStartDate() const { return m_dStart; }

    CEdit m_editBarcode;
    CBorrowerTypeCombo m_cmbBorrowerType;
    CMemtypeCombo m_cmbMembershipType;
    CDateEdit m_editStart;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    void OnUpdateStart() { m_editStart.OnUpdate(); }

    CText m_strBarcode;
    int m_bAccepted = 0;
    CText m_strBorrowerType;
    CText m_strMembershipType;
    CDate m_dStart;
};
