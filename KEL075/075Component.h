// C075Component: the Plugin Manager, a dialog component that lets a user
// pick plug-ins from the download site by hand, download them and start the
// applier. Exported for a caller that creates it; the module's entry does
// not list it.
#pragma once

#include "KELCPNT/DlgComponent.h"

class C075Component : public CDlgComponent
{
public:
    explicit C075Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C075Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;

protected:
    CQorDlg* NewDialog() override;
};
