// C202Component: the menu component of the subscriptions due report. Its only
// work is to open the report dialog (SubsDueRptDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C202Component : public CDlgComponent
{
public:
    explicit C202Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C202Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
