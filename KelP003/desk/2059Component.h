// C2059Component: the menu component of the circulation desk in reservation
// mode. The host owns it and runs it on the UI thread; its main dialog is
// not part of this version, so NewDialog gives none and the run fails with
// "Unable to run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C2059Component : public CDlgComponent
{
public:
    explicit C2059Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C2059Component() override;

protected:
    CQorDlg* NewDialog() override;
};
