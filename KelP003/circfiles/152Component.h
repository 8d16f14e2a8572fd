// C152Component: the menu component of resource boxes, "Circulation" | "Utilities" |
// "Resource Box": the resource box dialog in resource box mode. The host owns it and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C152Component : public CDlgComponent
{
public:
    explicit C152Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C152Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
