// C078Component: the menu component of deleting a receipt. The host owns it
// and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C078Component : public CDlgComponent
{
public:
    explicit C078Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C078Component() override;

protected:
    CQorDlg* NewDialog() override;
};
