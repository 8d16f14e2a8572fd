// CBorrowerContractPage: the frame's Contract page, a page
// without controls whose thumb the frame keeps disabled. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

class CBorrowerContractPage : public CBorrowerDataPage
{
public:
    CBorrowerContractPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerContractPage() override;
};
