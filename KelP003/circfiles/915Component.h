// C915Component: the menu component of roll classes and departments. The
// host owns it and runs it on the UI thread; its main dialog is not part of
// this version, so NewDialog gives none and the run fails with "Unable to
// run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C915Component : public CDlgComponent
{
public:
    explicit C915Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C915Component() override;

protected:
    CQorDlg* NewDialog() override;
};
