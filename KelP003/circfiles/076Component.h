// C076Component: the menu component of the cost types file (CostTypeDlg.h). The host owns it and
// runs it on the UI thread; its only work is to open its dialog.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C076Component : public CDlgComponent
{
public:
    explicit C076Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C076Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
