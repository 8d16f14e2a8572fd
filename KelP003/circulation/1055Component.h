// C1055Component: the menu component of the circulation export,
// "Circulation" | "Satellite" | "Export circulation". Offered only at a
// satellite site; the host owns it and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C1055Component : public CDlgComponent
{
public:
    explicit C1055Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1055Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
