// C172Component: the menu component of setting the statistics. The host
// owns it and runs it on the UI thread; its main dialog is not part of this
// version, so NewDialog gives none and the run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/DlgComponent.h"

class C172Component : public CDlgComponent
{
public:
    explicit C172Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C172Component() override;

protected:
    CQorDlg* NewDialog() override;
};
