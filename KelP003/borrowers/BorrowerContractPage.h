// CBorrowerContractPage: the frame's Contract page, a page without
// controls whose thumb the frame keeps disabled. It answers the page
// protocol and shows nothing. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

class CBorrowerContractPage : public CBorrowerDataPage
{
public:
    CBorrowerContractPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerContractPage() override;

    virtual void Refresh();
    void Load(long nRecNo, bool bForce) override;
    // Nothing to make editable.
    void SetEditable(bool) override {}
};
