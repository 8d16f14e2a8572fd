// C176Component: the menu component of the textbook global change. The host
// owns it and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C176Component : public CDlgComponent
{
public:
    explicit C176Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C176Component() override;

protected:
    CQorDlg* NewDialog() override;
};
