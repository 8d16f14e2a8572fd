// C165Component: the menu component of the global change of loan and renewal limits (LimitsChangeDlg.h).
// The host owns it and runs it on the UI thread; its only work is to open
// its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C165Component : public CDlgComponent
{
public:
    explicit C165Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C165Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
