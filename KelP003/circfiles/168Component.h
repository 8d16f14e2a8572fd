// C168Component: the menu component of the global delete of borrowers (DeleteBorrowerDlg.h).
// The host owns it and runs it on the UI thread; its only work is to open
// its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C168Component : public CDlgComponent
{
public:
    explicit C168Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C168Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
