// C2071Component: the menu component of the self-circulation desk. The host
// owns it and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C2071Component : public CDlgComponent
{
public:
    explicit C2071Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C2071Component() override;

protected:
    CQorDlg* NewDialog() override;
};
