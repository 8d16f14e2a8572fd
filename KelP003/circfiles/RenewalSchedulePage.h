// CRenewalSchedulePage: the page of the membership renewal schedules on the
// fine schedule dialog (kind "M"): the controls of template 15305.
#pragma once

#include "circfiles/FineSchedulePage.h"

constexpr UINT IDD_FINESCH_RENEWAL = 15305;

class CRenewalSchedulePage : public CFineSchedulePage
{
public:
    CRenewalSchedulePage(CWnd* pParent, int nTab, CThumbButton* pButton, CPermission* pPermission);
    ~CRenewalSchedulePage() override;

protected:
    const std::vector<SField>& Fields() const override;
};
