// CAdvanceBookingPage: the Other page's "Advance Booking" sub-page: how
// resources booked in advance reach the borrower: the scheduled delivery
// (day code, route, drop order) and up to three delivery modes with the
// days each needs for delivery and for return. The frame's SaveOtherPage
// writes the values. UI thread.
#pragma once

#include "borrowers/BorrowerSubPage.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"

class CAdvanceBookingPage : public CBorrowerSubPage
{
public:
    CAdvanceBookingPage(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CAdvanceBookingPage() override;

    void Refresh() override;
    void SetEditable(bool bEditable) override;
    // As the Limits page's: editable and allowed writable, editable only
    // disabled, else read-only.
    virtual void SetFieldAccess(CWnd* pControl, bool bEditable, bool bAllowed);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

    CEdit m_aEdits[9];
    CALUCodesCombo m_cmbMode1{'D'};
    CALUCodesCombo m_cmbMode2{'D'};
    CALUCodesCombo m_cmbMode3{'D'};
};
