// CEditMembershipDlg: the membership type and the three membership dates
// of one borrower, corrected together. The Borrower page fills it with its
// current values and takes them back after OK; the dialog touches no
// table. "Since" is the initial membership date (MEMBSTART), "Start" the
// start of the current period (MEMSINCE); both blank on OK become today.
// UI thread.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"

constexpr UINT IDD_EDIT_MEMBERSHIP = 15130;

class CEditMembershipDlg : public CQorDlg
{
public:
    static constexpr int IDC_MEMTYPE = 1218;
    static constexpr int IDC_SINCE = 1038;
    static constexpr int IDC_START = 1054;
    static constexpr int IDC_EXPIRY = 1052;
    static constexpr int IDC_HELP = 57670;

    CEditMembershipDlg(CWnd* pParent, CPermission* pPermission);
    ~CEditMembershipDlg() override;

    // Each setter answers the value it replaces.
    CDate SetStart(const CDate& date);
    CDate GetStart() const { return m_start; }
    CDate SetSince(const CDate& date);
    CDate GetSince() const { return m_since; }
    CDate SetExpiry(const CDate& date);
    CDate GetExpiry() const { return m_expiry; }

    // The membership type combo's selected index (-1 none), set before the
    // run and read after it.
    int m_nSelected = -1;

    CMemtypeCombo& GetMemtypeCombo() { return m_cmbMemtype; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostInitDialog() override;
    void OnOK() override;

private:
    void OnUpdateSince() { m_editSince.OnUpdate(); }
    void OnUpdateStart() { m_editStart.OnUpdate(); }
    void OnUpdateExpiry() { m_editExpiry.OnUpdate(); }

    CButton m_btnOK;
    CDateEdit m_editStart;
    CDateEdit m_editSince;
    CDateEdit m_editExpiry;
    CMemtypeCombo m_cmbMemtype;
    CDate m_start;
    CDate m_since;
    CDate m_expiry;
};
