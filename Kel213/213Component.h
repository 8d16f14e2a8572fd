// C213Component: the menu component of the expired issues report. Its only
// work is to open the report dialog (ExpiredIssuesRptDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C213Component : public CDlgComponent
{
public:
    explicit C213Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C213Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
