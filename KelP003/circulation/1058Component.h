// C1058Component: the menu component of "Update from central" under "Circulation" |
// "Satellite", offered only at a satellite. The host owns it and runs it on the UI
// thread; it only makes the dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C1058Component : public CDlgComponent
{
public:
    explicit C1058Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1058Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
