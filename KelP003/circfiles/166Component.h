// C166Component: the menu component of the global change of borrower loan category (BorrCatChangeDlg.h).
// The host owns it and runs it on the UI thread; its only work is to open
// its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C166Component : public CDlgComponent
{
public:
    explicit C166Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C166Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
