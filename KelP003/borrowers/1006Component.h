// C1006Component: the menu component of the new membership report. The host
// owns it and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C1006Component : public CDlgComponent
{
public:
    explicit C1006Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C1006Component() override;

protected:
    CQorDlg* NewDialog() override;
};
