// C265Component: the menu component of the accession register. The host
// places it by its two aliases and runs it on the UI thread; its only work
// is to open the report dialog (AccessionRptDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C265Component : public CDlgComponent
{
public:
    explicit C265Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C265Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number, menu places and build mask.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
