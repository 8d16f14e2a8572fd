// CChangeBorrowerTypeDlg: asks for a borrower's new type from the list of
// borrower types. OK without a type chosen says one must be and stays
// open; otherwise the type letter is kept. The frame applies the change
// (CBorrowerDetailsDlg::OnChangeType). UI thread.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

constexpr UINT IDD_CHANGE_BORROWER_TYPE = 15119;

class CChangeBorrowerTypeDlg : public CQorDlg
{
public:
    static constexpr int IDC_TYPE = 1014;
    static constexpr int IDC_HELP = 57670;

    explicit CChangeBorrowerTypeDlg(CWnd* pParent);
    ~CChangeBorrowerTypeDlg() override;

    // The new type letter ("D", "F", "E", "I"), empty until a valid OK.
    virtual CText GetBorrowerType() const { return m_strType; }
    virtual int IsAccepted() const { return m_bAccepted; }

    CBorrowerTypeCombo m_cmbType;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    int m_bAccepted = 0;
    CText m_strType;
};
