// C165Component: the menu component of the global change of limits. The
// host owns it and runs it on the UI thread; its main dialog is not part of
// this version, so NewDialog gives none and the run fails with "Unable to
// run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C165Component : public CDlgComponent
{
public:
    explicit C165Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C165Component() override;

protected:
    CQorDlg* NewDialog() override;
};
