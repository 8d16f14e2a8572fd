// C153Component: the menu component of fine schedules. The host owns it and
// runs it on the UI thread; its main dialog is not part of this version, so
// NewDialog gives none and the run fails with "Unable to run component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C153Component : public CDlgComponent
{
public:
    explicit C153Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C153Component() override;

protected:
    CQorDlg* NewDialog() override;
};
