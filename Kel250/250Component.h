// C250Component: the menu component of the monthly loan statistics. The
// host places it by its two aliases and runs it on the UI thread; its only
// work is to open the report dialog (MonthStatisticDlg.h), on the short
// template in the build with flag 0x20.
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C250Component : public CDlgComponent
{
public:
    explicit C250Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C250Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number and menu places.
    static const SReportComponent& Definition();
    // The dialog template of the current build: 25000, or 25001 with 0x20.
    static UINT DialogTemplate();

protected:
    CQorDlg* NewDialog() override;
};
