// C168Component: the menu component of the global delete. The host owns it
// and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C168Component : public CDlgComponent
{
public:
    explicit C168Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C168Component() override;

protected:
    CQorDlg* NewDialog() override;
};
