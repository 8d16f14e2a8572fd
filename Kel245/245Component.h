// C245Component: the menu component of the stocktake purge. The host
// places it by its alias and runs it on the UI thread; its only work
// is to open the report dialog (StocktakePurgeRptDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C245Component : public CDlgComponent
{
public:
    explicit C245Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C245Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
