// C169Component: the menu component of the overdue messages file (OverdueMessageDlg.h).
// The host owns it and runs it on the UI thread; its only work is to open
// its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C169Component : public CDlgComponent
{
public:
    explicit C169Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C169Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
