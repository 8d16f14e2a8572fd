// C1152Component: the menu component of periodical binders, "Periodicals" | "Binder":
// the resource box dialog in binder mode. The host owns it and runs it on the UI thread.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C1152Component : public CDlgComponent
{
public:
    explicit C1152Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1152Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
