// C057Component: the menu component of the circulation desk in loan mode.
// The host owns it and runs it on the UI thread; its main dialog is not
// part of this version, so NewDialog gives none and the run fails with
// "Unable to run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C057Component : public CDlgComponent
{
public:
    explicit C057Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C057Component() override;

protected:
    CQorDlg* NewDialog() override;
};
