// C1193Component: the menu component of the ordering statistics. Its only work is to
// open the report dialog (CancelOrderRptDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C1193Component : public CDlgComponent
{
public:
    explicit C1193Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1193Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
