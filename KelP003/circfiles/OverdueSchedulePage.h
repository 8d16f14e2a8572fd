// COverdueSchedulePage: the page of the overdue loan schedules on the fine
// schedule dialog (kind "O"): the controls of template 15300 over them.
#pragma once

#include "circfiles/FineSchedulePage.h"

constexpr UINT IDD_FINESCH_OVERDUE = 15300;

class COverdueSchedulePage : public CFineSchedulePage
{
public:
    COverdueSchedulePage(CWnd* pParent, int nTab, CThumbButton* pButton, CPermission* pPermission);
    ~COverdueSchedulePage() override;

protected:
    const std::vector<SField>& Fields() const override;
};
