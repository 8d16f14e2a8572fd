// CBookingsPanel: the booking mode's page, a child page of the circulation desk
// (CCirculateDlg), which creates it, fills it and shows it. UI thread only.
// The page so far is its frame: what it lists and offers comes with its own
// work.
#pragma once

#include "QORDB32/QorDlg.h"

class CPermission;
class CThumbButton;

class CBookingsPanel : public CQorDlg
{
public:
    CBookingsPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission);
    ~CBookingsPanel() override;

    // The template of the desk's layout (the larger one with build bit 2).
    static UINT TemplateId();

    // The borrower the page works for; ten blanks for none.
    virtual void SetBorrower(const char* pszBorrower) { m_sBorrower = pszBorrower; }
    CText GetBorrower() const { return m_sBorrower; }

private:
    CText m_sBorrower;
};
