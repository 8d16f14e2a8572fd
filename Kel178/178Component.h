// C178Component: the menu component of the catalogue update notices. The
// host places it by its two aliases and runs it on the UI thread; its only
// work is to open the notice dialog (SDINoticeDlg.h).
#pragma once

#include "KELCPNT/DlgComponent.h"

struct SReportComponent;

class C178Component : public CDlgComponent
{
public:
    explicit C178Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C178Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

    // The component's number and menu places.
    static const SReportComponent& Definition();

protected:
    CQorDlg* NewDialog() override;
};
