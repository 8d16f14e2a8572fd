// C1006Component: the menu component of the new membership report. The host
// places it by its two aliases and runs it on the UI thread; its only work
// is to open the report dialog (NewMembershipReportDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C1006Component : public CDlgComponent
{
public:
    explicit C1006Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1006Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number and menu places.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
