// C1192Component: the menu component of the cancelled orders. Its only work is to
// open the report dialog (CancelOrderRptDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C1192Component : public CDlgComponent
{
public:
    explicit C1192Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1192Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
