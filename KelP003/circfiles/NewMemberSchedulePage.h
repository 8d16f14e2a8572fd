// CNewMemberSchedulePage: the page of the new membership schedules on the
// fine schedule dialog (kind "N"): the controls of template 15304.
#pragma once

#include "circfiles/FineSchedulePage.h"

constexpr UINT IDD_FINESCH_NEWMEMBER = 15304;

class CNewMemberSchedulePage : public CFineSchedulePage
{
public:
    CNewMemberSchedulePage(CWnd* pParent, int nTab, CThumbButton* pButton, CPermission* pPermission);
    ~CNewMemberSchedulePage() override;

protected:
    const std::vector<SField>& Fields() const override;
};
