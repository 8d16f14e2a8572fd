// CBorrowerLimitsPage: the frame's Limits page (the
// borrower's special borrowing limits). Until its fields come it answers
// the page protocol and shows nothing. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

class CBorrowerLimitsPage : public CBorrowerDataPage
{
public:
    CBorrowerLimitsPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CBorrowerLimitsPage() override;
};
