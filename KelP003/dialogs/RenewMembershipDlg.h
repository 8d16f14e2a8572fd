// CRenewMembershipDlg: the small modal "Renew" dialog in which the operator
// confirms or changes the new membership expiry date proposed when a
// borrower's membership is renewed at the desk (CCirculateDlg::
// RenewMembership). The dialog only reads the date and hands it back; the
// desk writes it. OK takes only a readable date: an emptied or unreadable
// one is refused with a message and the dialog stays open, since a blank
// expiry would make the membership never expire. UI thread.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

// Template and control ids.
constexpr UINT IDD_RENEW_MEMBERSHIP = 5714;
constexpr int IDC_RENEW_EXPIRY = 1029;
constexpr int IDC_RENEW_HELP = 57670;

class CRenewMembershipDlg : public CQorDlg
{
public:
    // expiry: the proposed new expiry, shown in the display form.
    explicit CRenewMembershipDlg(const CDate& expiry, CWnd* pParent = nullptr);
    ~CRenewMembershipDlg() override;

    // 1 once OK took a date; 0 otherwise (Cancel included).
    virtual int IsAccepted() const { return m_bAccepted; }
    // The date the dialog shows (after OK: the date taken).
    virtual CDate GetExpiry() const;

    CButton m_btnOK;
    CDateEdit m_editExpiry;
    CText m_sExpiry;     // the date field's text, display form
    int m_bAccepted = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    void OnUpdateExpiry();
};
