// C059Component: the menu component of "Satellite update" under "Circulation" |
// "Satellite", offered only at a central site. The host owns it and runs it on the UI
// thread; it only makes the dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C059Component : public CDlgComponent
{
public:
    explicit C059Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C059Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
