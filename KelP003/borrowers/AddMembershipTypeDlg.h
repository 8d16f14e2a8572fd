// CAddMembershipTypeDlg: asks for the code of a new membership type (up to
// three characters, upper case as typed). "Add" with a blank code beeps,
// says a code must be entered and stays open; otherwise the code, without
// its leading blanks, is kept and the dialog ends with OK. UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

constexpr UINT IDD_ADD_MEMBERSHIP_TYPE = 17902;

class CAddMembershipTypeDlg : public CQorDlg
{
public:
    static constexpr int IDC_CODE = 4004;
    static constexpr int IDC_HELP = 57670;

    CAddMembershipTypeDlg(CWnd* pParent, CPermission* pPermission);
    ~CAddMembershipTypeDlg() override;

    // Whether a code was entered, and the code.
    bool HasCode() const { return !m_strCode.IsEmpty(); }
    const CText& GetCode() const { return m_strCode; }

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    CText m_strCode;
};
