// CBorrowerAddressPage: the frame's Address page (the
// borrower's family or non-student address). Until its fields come it
// answers the page protocol and shows nothing. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

class CBorrowerAddressPage : public CBorrowerDataPage
{
public:
    CBorrowerAddressPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerAddressPage() override;
};
