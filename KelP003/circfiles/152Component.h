// C152Component: the menu component of the resource box. The host owns it
// and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C152Component : public CDlgComponent
{
public:
    explicit C152Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C152Component() override;

protected:
    CQorDlg* NewDialog() override;
};
