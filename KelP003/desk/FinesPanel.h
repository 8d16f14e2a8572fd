// CFinesPanel: the fine mode's page, a child page of the circulation desk
// (CCirculateDlg), which creates it, fills it and shows it. UI thread only.
// The page so far is its frame: what it lists and offers comes with its own
// work.
#pragma once

#include "QORDB32/QorDlg.h"

class CPermission;
class CThumbButton;

class CFinesPanel : public CQorDlg
{
public:
    CFinesPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission);
    ~CFinesPanel() override;

    // The template of the desk's layout (the larger one with build bit 2).
    static UINT TemplateId();

    // The borrower whose fines the page shows, the payer (master) and the
    // outstanding total in currency units.
    virtual void SetBorrower(const char* pszBorrower, const char* pszMaster, double dblTotal);
    CText GetBorrower() const { return m_sBorrower; }
    double GetTotal() const { return m_dblTotal; }

private:
    CText m_sBorrower;
    CText m_sMaster;
    double m_dblTotal = 0;
};
