// C2058Component: the menu component of the circulation desk in booking
// mode. The host owns it and runs it on the UI thread; its main dialog is
// not part of this version, so NewDialog gives none and the run fails with
// "Unable to run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C2058Component : public CDlgComponent
{
public:
    explicit C2058Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C2058Component() override;

protected:
    CQorDlg* NewDialog() override;
};
